// Opening project files that cannot become the open project, and the round trip of a project
// through Save As and Open.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ProjectCommandsFixture.h"
#include "SchemeComparison.h"
#include "TreeLookup.h"
#include "app/Mainform.h"
#include "app/ProjectFile.h"
#include "app/SchemeWindow.h"
#include "drawings/DrawingState.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "platform/Bitmap.h"
#include "platform/ClientDataSet.h"
#include "platform/Image.h"
#include "platform/ProgramFolder.h"
#include "refdb/TableSchemas.h"

namespace {

using platform::mrOk;

void PutWord(std::string& bytes, size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes[offset + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

void PutSlot(std::string& bytes, size_t offset, const std::string& text) {
    bytes.replace(offset, 255, std::string(255, '\0'));
    bytes.replace(offset, text.size(), text);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Offsets in the file of the small project (one switchboard, three panels): header slots 1-5
// and the switchboard count end at 5 x 255 + 4 = 1279; one panel count; B1 and B2, 21 slots;
// three panels' four group counts; B4, 37 slots, and B5, 7 slots, for each panel; then the first
// panel's first scheme record.
constexpr size_t kSwitchboardCount = 5 * 255;
constexpr size_t kRecord3 = 2 * 255;
constexpr size_t kRecord5 = 4 * 255;
constexpr size_t kFirstLine = 1279 + 4 + 21 * 255 + 3 * 16 + 3 * 37 * 255 + 3 * 7 * 255;

struct Damage {
    const char* what;
    std::function<void(std::string&)> damage;
    std::string detail;  // "" : the size text of the damaged file
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.what;
}

class DamagedFile : public ProjectCommandsTest, public ::testing::WithParamInterface<Damage> {
protected:
    // The damaged file and the message that names it.
    std::string WriteDamaged() {
        std::string bytes = FileBytes(WriteProject(SmallProject(), ProjectPath("Малый.VPQ")));
        GetParam().damage(bytes);
        const std::string path = ProjectPath("Повреждённый.VPQ");
        WriteBytes(path, bytes);
        const std::string detail = GetParam().detail.empty()
                                       ? "его размер (" + std::to_string(bytes.size()) +
                                             " байт) не соответствует записанным в нём числам "
                                             "ГРЩ, щитов и групп"
                                       : GetParam().detail;
        message_ = "Файл \"" + path + "\" повреждён: " + detail + ".";
        return path;
    }
    std::string message_;
};

TEST_P(DamagedFile, LeavesNoProjectOpen) {
    const std::string path = WriteDamaged();
    responder_.ExpectMessage(message_, "", mrOk);
    OpenThroughMenu(path);
    EXPECT_EQ(ProjectRoot, nullptr);
    EXPECT_FALSE(Form1->SchemeWindowShown());
    EXPECT_EQ(Form1->ProjectFileName, "");
}

TEST_P(DamagedFile, LeavesThePreviousProjectAsItWas) {
    const std::string damaged = WriteDamaged();
    const std::string previous = ProjectPath("Малый.VPQ");
    OpenThroughMenu(previous);
    TGrsed* open = ProjectRoot;
    const std::string before = ProjectBytes();

    responder_.ExpectMessage(message_, "", mrOk);
    OpenThroughMenu(damaged);
    EXPECT_EQ(ProjectRoot, open);
    EXPECT_TRUE(ProjectBytes() == before);
    EXPECT_EQ(Form1->ProjectFileName, previous);
    EXPECT_EQ(Form1->SchemeCaption(), previous);
    EXPECT_EQ(Form1->StatusText(), previous);
    EXPECT_EQ(Form1->ProjectSaved, 1);
    // A damaged file is not offered again.
    for (const auto& entry : Form1->RecentFiles) EXPECT_NE(entry->Path, damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFile,
    ::testing::Values(
        Damage{"empty file", [](std::string& b) { b.clear(); }, "он обрывается на записи 1"},
        Damage{"ends in the header", [](std::string& b) { b.resize(1000); },
               "он обрывается на записи 4"},
        Damage{"a slot without its NUL",
               [](std::string& b) { b.replace(kRecord3, 255, std::string(255, 'x')); },
               "в записи 3 нет завершающего нулевого байта"},
        Damage{"a negative switchboard count",
               [](std::string& b) { PutWord(b, kSwitchboardCount, -1); },
               "в записи 6 записано отрицательное число элементов (-1)"},
        Damage{"counts the file cannot hold",
               [](std::string& b) { PutWord(b, kSwitchboardCount, 1000); }, ""},
        Damage{"a file cut in the group lines", [](std::string& b) { b.resize(kFirstLine + 300); },
               ""},
        Damage{"a number slot that is no number",
               [](std::string& b) { PutSlot(b, kRecord5, "abc"); },
               "в записи 5 вместо числа записано \"abc\""},
        Damage{"a line of seven conductors", [](std::string& b) { PutSlot(b, kFirstLine, "7"); },
               "в записи 77 (ГРЩ 1, щит 1, группа 1) недопустимое число проводников группы (7)"}));

// A file that names a reference table the program folder does not have.
struct MissingReference {
    const char* what;
    std::function<void(const std::string& path)> prepare;
    const char* message;
    const char* caption;
};

void PrintTo(const MissingReference& c, std::ostream* os) {
    *os << c.what;
}

// The table's file taken out of the program folder.
std::function<void(const std::string&)> Removed(const char* table) {
    return [table](const std::string&) {
        ASSERT_TRUE(QFile::remove(QString::fromStdString(platform::ProgramFolder() + table)));
    };
}

class MissingReferences : public ProjectCommandsTest,
                          public ::testing::WithParamInterface<MissingReference> {};

TEST_P(MissingReferences, AreReportedAndLeaveNoProjectOpen) {
    const std::string path = WriteProject(SmallProject(), ProjectPath("Малый.VPQ"));
    GetParam().prepare(path);
    responder_.ExpectMessage(GetParam().message, GetParam().caption, mrOk);
    // A box that does not say that the project was not opened is followed by one that does.
    if (std::string(GetParam().message).rfind("Проект ", 0) != 0)
        responder_.ExpectMessage("Проект Малый.VPQ не открыт.", "Предупреждение", mrOk);
    OpenThroughMenu(path);
    responder_.VerifyDone();
    EXPECT_EQ(ProjectRoot, nullptr);
    EXPECT_FALSE(Form1->SchemeWindowShown());
    EXPECT_EQ(Form1->StatusText(), "");
    for (const auto& entry : Form1->RecentFiles) EXPECT_NE(entry->Path, path);
}

INSTANTIATE_TEST_SUITE_P(
    References, MissingReferences,
    ::testing::Values(
        MissingReference{"a transformer not in the base",
                         [](const std::string& path) {
                             projectfile::LoadResult file = projectfile::LoadProjectFile(path);
                             file.Root->TransformerName = "ТМ-9999/10";
                             ASSERT_EQ(projectfile::SaveProjectFile(path, *file.Root, file.Extras),
                                       "");
                         },
                         "В базе данных отсутствует трансформатор ТМ-9999/10", "Ошибка"},
        // One box says that the project was not opened and why: the table, and the first cable
        // of the project chosen from it (switchboard 1 fed on АВВГз4; panels 1, 2 and 3 on
        // ВВГв4; line 1.1 of panel 1 on ВВГв2, 2.1 of panel 2 on ВВГв4, 3.1 of panel 3 on
        // ВВГв3).
        MissingReference{"a line's cable table not in the program folder", Removed("ВВГв3.xml"),
                         "Проект Малый.VPQ не открыт: нет таблицы ВВГв3.xml, по ней выбран "
                         "кабель группы «3.1» щита 3.",
                         "Предупреждение"},
        MissingReference{"the first line's cable table not in the program folder",
                         Removed("ВВГв2.xml"),
                         "Проект Малый.VPQ не открыт: нет таблицы ВВГв2.xml, по ней выбран "
                         "кабель группы «1.1» щита 1.",
                         "Предупреждение"},
        MissingReference{"the panel feeders' and a line's table not in the program folder",
                         Removed("ВВГв4.xml"),
                         "Проект Малый.VPQ не открыт: нет таблицы ВВГв4.xml, по ней выбран "
                         "питающий кабель щита 1.",
                         "Предупреждение"},
        MissingReference{"the switchboard feeder's table not in the program folder",
                         Removed("АВВГз4.xml"),
                         "Проект Малый.VPQ не открыт: нет таблицы АВВГз4.xml, по ней выбран "
                         "питающий кабель ГРЩ 1.",
                         "Предупреждение"},
        // Said once for the table, not once for every cable that uses it.
        MissingReference{"a cable table without rows",
                         [](const std::string&) {
                             platform::TClientDataSet table;
                             const std::string file = platform::ProgramFolder() + "ВВГв4.xml";
                             table.LoadFromFile(file);
                             while (!table.IsEmpty()) {
                                 table.First();
                                 table.Delete();
                             }
                             table.SaveToFile(file);
                         },
                         "В таблице ВВГв4.xml нет данных.", "Предупреждение."},
        // A group line's table without "Длительный ток": the cable pass of that line cannot
        // choose a section, and the project is not opened with what the passes left unfinished.
        MissingReference{
            "a cable table without its current column",
            [](const std::string&) {
                platform::TClientDataSet table;
                table.FieldDefs().Add(refdb::kCrossSection, platform::ftFloat, 0, true);
                for (const char* parameter : {"ВВГ", "В воздухе", "3", "Кабель", "Медь"})
                    table.FieldDefs().Add(parameter, platform::ftString, 10, false);
                table.CreateDataSet();
                for (double section : {1.5, 2.5, 4.0}) {
                    table.Append();
                    table.FieldByName(refdb::kCrossSection).SetAsFloat(section);
                    table.Post();
                }
                table.SaveToFile(platform::ProgramFolder() + "ВВГв3.xml");
            },
            "Ошибка E201. В базе данных поврежден файл ВВГв3.xml", ""}));

// The project open before was not changed, so nothing closed it: it stays shown, under its path.
TEST_F(ProjectCommandsTest, AProjectWithoutItsCableTableLeavesThePreviousProjectShown) {
    const std::string path = WriteProject(SmallProject(), ProjectPath("Малый.VPQ"));
    const std::string previous = ProgramFile("Project/Example1.VPQ");
    OpenThroughMenu(previous);
    TGrsed* open = ProjectRoot;
    ASSERT_TRUE(QFile::remove(QString::fromStdString(ProgramFile("ВВГв3.xml"))));

    responder_.ExpectMessage(
        "Проект Малый.VPQ не открыт: нет таблицы ВВГв3.xml, по ней выбран "
        "кабель группы «3.1» щита 3.",
        "Предупреждение", mrOk);
    OpenThroughMenu(path);
    EXPECT_EQ(ProjectRoot, open);
    EXPECT_TRUE(Form1->SchemeWindowShown());
    EXPECT_EQ(Form1->ProjectFileName, previous);
    EXPECT_EQ(Form1->SchemeCaption(), previous);
    EXPECT_EQ(Form1->StatusText(), previous);
}

TEST_F(ProjectCommandsTest, AFileThatIsGoneIsReported) {
    responder_.ExpectMessage("Невозможно открыть файл. Файл перемещен или удален.", "", mrOk);
    OpenThroughMenu(ProjectPath("Нет такого.VPQ"));
    EXPECT_EQ(ProjectRoot, nullptr);
    EXPECT_FALSE(Form1->SchemeWindowShown());
}

// ---------------------------------------------------------------------------------------------
// Round trip

// Everything the recalculation and the voltage refresh give the open project, node by node.
std::vector<double> Results() {
    std::vector<double> r;
    const TGrsed& root = *ProjectRoot;
    for (double v : {root.TotalCurrentA, root.TotalCurrentB, root.TotalCurrentC,
                     root.TotalDesignCurrent, root.TotalCosPhi})
        r.push_back(v);
    for (const TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next) {
        for (double v : {sw->SwitchboardCurrentA, sw->SwitchboardCurrentB, sw->SwitchboardCurrentC,
                         sw->SwitchboardDesignCurrent, sw->SwitchboardCosPhi, sw->SwitchboardLossA,
                         sw->SwitchboardLossB, sw->SwitchboardLossC, sw->SwitchboardSection})
            r.push_back(v);
        for (const TSitid* p = sw->Panels.First; p; p = p->Panels.Next) {
            for (double v : {p->OwnCurrentA, p->OwnCurrentB, p->OwnCurrentC, p->OwnDesignCurrent,
                             p->CascadeDesignCurrent, p->FeederCurrentA, p->FeederCurrentB,
                             p->FeederCurrentC, p->PanelCosPhi, p->VoltageLossA, p->VoltageLossB,
                             p->VoltageLossC, p->FeederSection, p->FeederSection2})
                r.push_back(v);
            for (const TCxemaGrupd* g = p->SchemeGroups.First; g; g = g->SchemeGroups.Next)
                for (double v : {g->CrossSection, g->VoltageDeviation}) r.push_back(v);
        }
    }
    return r;
}

// Panel 1 carries one single-phase line of 1.5 kW at cos 0.95, on phase A; panel 2 one
// three-phase line of 5.5 kW at cos 0.85. A phase current is P x 1000 / (380 / sqrt 3 x cos):
// 1500 / (219.393 x 0.95) = 7.197 -> 7.20 A; 1833.3 / (219.393 x 0.85) = 9.831 -> 9.83 A.
void ExpectHandWorkedCurrents() {
    const TSitid* lighting = PanelNumbered(1);
    EXPECT_NEAR(lighting->OwnCurrentA, 7.20, 1e-9);
    EXPECT_EQ(lighting->OwnCurrentB, 0.0);
    EXPECT_EQ(lighting->OwnCurrentC, 0.0);
    const TSitid* motors = PanelNumbered(2);
    EXPECT_NEAR(motors->OwnCurrentA, 9.83, 1e-9);
    EXPECT_NEAR(motors->OwnCurrentB, 9.83, 1e-9);
    EXPECT_NEAR(motors->OwnCurrentC, 9.83, 1e-9);
}

TEST_F(ProjectCommandsTest, SaveAsThenOpenRecalculatesToTheSameResults) {
    const std::string original = WriteProject(SmallProject(), ProjectPath("Малый.VPQ"));
    OpenThroughMenu(original);
    ExpectHandWorkedCurrents();
    const std::vector<double> first = Results();

    const std::string copy = ProjectPath("Копия.VPQ");
    AnswerFileDialog(copy);
    Form1->SaveAs->trigger();
    Form2->close();
    ASSERT_EQ(ProjectRoot, nullptr);
    OpenThroughMenu(copy);
    ASSERT_NE(ProjectRoot, nullptr);

    EXPECT_EQ(Results(), first);
    ExpectHandWorkedCurrents();
    // The loaded project was the finished design it was saved as: written again, it is the
    // same file.
    EXPECT_TRUE(FileBytes(copy) == FileBytes(original));
    EXPECT_TRUE(responder_.Messages().empty());
}

// The fault currents of every switchboard, panel and group line, in tree order.
std::vector<double> FaultCurrents() {
    std::vector<double> r;
    for (const TGrsed* sw = ProjectRoot->Switchboards.First; sw; sw = sw->Switchboards.Next) {
        r.insert(r.end(), {sw->SwitchboardFaultCurrent1, sw->SwitchboardFaultCurrent3,
                           sw->SwitchboardSurgeCurrent});
        for (const TSitid* p = sw->Panels.First; p; p = p->Panels.Next) {
            r.insert(r.end(), {p->PanelFaultCurrent1, p->PanelFaultCurrent3, p->PanelSurgeCurrent});
            for (const TCxemaGrupd* g = p->SchemeGroups.First; g; g = g->SchemeGroups.Next)
                r.push_back(g->SinglePhaseFaultCurrent);
        }
    }
    return r;
}

// A file written with other fault currents than this program computes (as an earlier version
// wrote them), and with the breaker of line 1.1 (8 A, C characteristic: it trips at 80 A)
// changed to the D characteristic of the same rating, which has the same coils and contacts but
// trips only at 160 A: opened, every fault current is the one the sections give, the line is
// named once, and the project stays as the file has it.
TEST_F(ProjectCommandsTest, OpeningComputesTheFaultCurrentsAgain) {
    const std::string original = WriteProject(SmallProject(), ProjectPath("Малый.VPQ"));
    OpenThroughMenu(original);
    const std::vector<double> computed = FaultCurrents();
    const TCxemaGrupd* line = PanelNumbered(1)->SchemeGroups.First;
    ASSERT_EQ(line->GroupName, "1.1");
    ASSERT_EQ(line->BreakerRating, 8);
    ASSERT_EQ(line->BreakerType, "ВА47-29 1P C");
    ASSERT_GT(line->SinglePhaseFaultCurrent, 80);
    ASSERT_LT(line->SinglePhaseFaultCurrent, 160);
    Form2->close();

    projectfile::LoadResult loaded = projectfile::LoadProjectFile(original);
    ASSERT_EQ(loaded.Status, projectfile::LoadStatus::Loaded);
    TGrsed& root = *loaded.Root;
    for (TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next) {
        sw->SwitchboardFaultCurrent1 = sw->SwitchboardFaultCurrent3 = 1;
        sw->SwitchboardSurgeCurrent = 1;
        for (TSitid* p = sw->Panels.First; p; p = p->Panels.Next) {
            p->PanelFaultCurrent1 = p->PanelFaultCurrent3 = p->PanelSurgeCurrent = 1;
            for (TCxemaGrupd* g = p->SchemeGroups.First; g; g = g->SchemeGroups.Next) {
                g->SinglePhaseFaultCurrent = 1;
                if (g->GroupName == "1.1") g->BreakerType = "ВА47-29 1P D";
            }
        }
    }
    const std::string earlier = ProjectPath("Ранний.VPQ");
    ASSERT_EQ(projectfile::SaveProjectFile(earlier, root, loaded.Extras), "");

    responder_.ExpectMessage(
        "Ток короткого замыкания в конце линии не превышает ток электромагнитного расцепителя "
        "автомата групп: 1.1.",
        "Предупреждение", mrOk);
    OpenThroughMenu(earlier);
    responder_.VerifyDone();
    ASSERT_NE(ProjectRoot, nullptr);
    EXPECT_EQ(FaultCurrents(), computed);
    EXPECT_EQ(PanelNumbered(1)->SchemeGroups.First->BreakerType, "ВА47-29 1P D");
}

// ---------------------------------------------------------------------------------------------
// Breakers that do not trip, named on opening

// The small project as designed, its supplies raised until their breakers trip: transformer
// ТМ-250/10; switchboard 1 fed through 50 m of aluminium 10 mm² (АВВГз4, its protective core
// 10 mm²) by a ВА47-29 3P C of 32 A; radial panel 1 behind a ВА47-29 3P C of 10 A, 20 m of
// copper 4 mm² (protective core 4 mm²); the cascade of head 2 and member 3 behind the trunk
// breaker ВА47-29 3P C of 20 A; line 1.1 of panel 1 behind a ВА47-29 1P C of 8 A, 25 m of copper
// 1.5 mm².
//
// Upper bounds of the fault currents, by hand. The loop |2 Z1 + Z0| / 3 holds at least each
// cable's phase and protective conductor at 65 °C, r = ρ / S × (1 + α × 45), and the current
// falls as the loop grows:
// - past the switchboard's supply, 2 × 50 × 0.02994 / 10 × 1.1953 = 357.9 mΩ: at most
//   400 / (√3 × 357.9 mΩ) × Ka = 645.3 A × 0.874 = 564 A;
// - at the end of line 1.1, with panel 1's 2 × 20 × 0.0178 / 4 × 1.1931 = 212.4 mΩ and the
//   line's 2 × 25 × 0.0178 / 1.5 × 1.1931 = 707.9 mΩ, 1278 mΩ: at most 400 / (√3 × 1278 mΩ) ×
//   0.7 = 126.5 A;
// - anywhere, the transformer's own 4.5 % × 400² / 250 kVA = 28.8 mΩ: at most 8.0 kA.
// A D characteristic trips at 20 times its rating: 32 A at 640 A, 8 A at 160 A; an Э40В 3P of
// 4000 A at 20 kA or more; a ВА47-29 1P C of 1000 A at 10 kA.
constexpr char kUntripped[] =
    "Ток короткого замыкания в конце линии не превышает ток электромагнитного расцепителя ";
constexpr char kUnprotected[] =
    " больше длительно допустимого тока наибольшего сечения кабеля в таблице, кабель не защищен "
    "от перегрузки: ";

TSitid* PanelOf(TGrsed& root, int number) {
    for (TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next)
        for (TSitid* p = sw->Panels.First; p; p = p->Panels.Next)
            if (p->PanelNumber == number) return p;
    return nullptr;
}

void SwitchboardBreaker(TGrsed& root, const std::string& series, double rating) {
    root.Switchboards.First->SwitchboardBreakerType = series;
    root.Switchboards.First->SwitchboardInputRating = rating;
}

void PanelOneFeeder(TGrsed& root) {
    PanelOf(root, 1)->PanelBreakerType = "ВА47-29 3P D";
    PanelOf(root, 1)->FeederBreakerRating = 32;
}

void TrunkOfTwo(TGrsed& root) {
    PanelOf(root, 2)->TrunkBreakerType = "ВА47-29 3P D";
    PanelOf(root, 2)->TrunkBreakerRating = 32;
}

void LineOneOne(TGrsed& root, const std::string& series, double rating) {
    TCxemaGrupd* line = PanelOf(root, 1)->SchemeGroups.First;
    line->BreakerType = series;
    line->BreakerRating = rating;
}

struct UntrippedCase {
    const char* what;
    std::function<void(TGrsed&)> edit;
    std::vector<std::string> warnings;  // in the order shown
    // Opened, the project is the file as written: nothing was raised or chosen anew.
    bool asWritten;
};

void PrintTo(const UntrippedCase& c, std::ostream* os) {
    *os << c.what;
}

class OpeningNamesBreakers : public ProjectCommandsTest,
                             public ::testing::WithParamInterface<UntrippedCase> {};

TEST_P(OpeningNamesBreakers, ThatDoNotTripOnce) {
    const std::string designed = WriteProject(SmallProject(), ProjectPath("Малый.VPQ"));
    projectfile::LoadResult loaded = projectfile::LoadProjectFile(designed);
    ASSERT_EQ(loaded.Status, projectfile::LoadStatus::Loaded);
    TGrsed& root = *loaded.Root;
    // The project the bounds above were worked for.
    ASSERT_EQ(root.TransformerName, "ТМ-250/10");
    const TGrsed& sw = *root.Switchboards.First;
    ASSERT_EQ(sw.SwitchboardFeederLength, 50);
    ASSERT_EQ(sw.SwitchboardSection, 10);
    ASSERT_EQ(sw.SwitchboardTable, "АВВГз4.xml");
    ASSERT_EQ(sw.SwitchboardBreakerType, "ВА47-29 3P C");
    ASSERT_EQ(sw.SwitchboardInputRating, 32);
    ASSERT_EQ(PanelOf(root, 1)->FeederSection, 4);
    ASSERT_EQ(PanelOf(root, 1)->FeederBreakerRating, 10);
    ASSERT_EQ(PanelOf(root, 2)->TrunkBreakerRating, 20);
    ASSERT_EQ(PanelOf(root, 1)->SchemeGroups.First->GroupName, "1.1");
    ASSERT_EQ(PanelOf(root, 1)->SchemeGroups.First->CrossSection, 1.5);
    GetParam().edit(root);
    const std::string path = ProjectPath("Изменённый.VPQ");
    ASSERT_EQ(projectfile::SaveProjectFile(path, root, loaded.Extras), "");

    for (const std::string& warning : GetParam().warnings)
        responder_.ExpectMessage(warning, "Предупреждение", mrOk);
    OpenThroughMenu(path);
    responder_.VerifyDone();
    ASSERT_NE(ProjectRoot, nullptr);
    EXPECT_EQ(Form1->ProjectFileName, path);
    // Nothing is raised: the sections, ratings and transformer stay as the file has them.
    if (GetParam().asWritten) {
        EXPECT_TRUE(ProjectBytes() == FileBytes(path));
    }
    EXPECT_EQ(ProjectRoot->TransformerName, "ТМ-250/10");
    EXPECT_EQ(ProjectRoot->Switchboards.First->SwitchboardInputRating,
              loaded.Root->Switchboards.First->SwitchboardInputRating);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningNamesBreakers,
    ::testing::Values(
        UntrippedCase{"every breaker trips", [](TGrsed&) {}, {}, true},
        // 640 A against at most 564 A at the switchboard.
        UntrippedCase{"the switchboard's feeder",
                      [](TGrsed& root) { SwitchboardBreaker(root, "ВА47-29 3P D", 32); },
                      {std::string(kUntripped) + "автомата питающей линии ГРЩ 1."},
                      true},
        UntrippedCase{"a radial panel's feeder",
                      PanelOneFeeder,
                      {std::string(kUntripped) + "автомата питающей линии щита 1."},
                      true},
        // Neither at its head nor at its member: named once.
        UntrippedCase{
            "a trunk", TrunkOfTwo, {std::string(kUntripped) + "автомата магистрали щита 2."}, true},
        // 160 A against at most 126.5 A at the line's end.
        UntrippedCase{"the feeders, the trunk and a line",
                      [](TGrsed& root) {
                          SwitchboardBreaker(root, "ВА47-29 3P D", 32);
                          PanelOneFeeder(root);
                          TrunkOfTwo(root);
                          LineOneOne(root, "ВА47-29 1P D", 8);
                      },
                      {std::string(kUntripped) +
                       "автомата групп: 1.1; автомата питающей линии ГРЩ 1, автомата питающей "
                       "линии щита 1, автомата магистрали щита 2."},
                      true},
        UntrippedCase{"a series the breaker base does not hold",
                      [](TGrsed& root) { SwitchboardBreaker(root, "ВА99-99 3P", 32); },
                      {},
                      true},
        // No section of АВВГз4 carries 4000 A (185 mm², 354 A): the switchboard's cable is the
        // largest, and the fault currents, larger, are computed with it.
        UntrippedCase{
            "the switchboard's feeder beyond its table",
            [](TGrsed& root) { SwitchboardBreaker(root, "Э40В 3P", 4000); },
            {std::string(kUntripped) + "автомата питающей линии ГРЩ 1.",
             std::string("Номинальный ток автомата питающей линии ГРЩ") + kUnprotected + "ГРЩ 1."},
            false},
        // Line 1.1 lies in air at 25 C on the shipped ВВГв2.xml, whose largest section, 185 mm²,
        // carries 405 A: named with its panel, its breaker and that section.
        UntrippedCase{
            "the switchboard's feeder and a line beyond their tables",
            [](TGrsed& root) {
                SwitchboardBreaker(root, "Э40В 3P", 4000);
                LineOneOne(root, "ВА47-29 1P C", 1000);
            },
            {std::string(kUntripped) + "автомата групп: 1.1; автомата питающей линии ГРЩ 1.",
             std::string("Номинальный ток автомата групп и питающей линии ГРЩ") + kUnprotected +
                 "1.1 (щит 1, автомат 1000 А, ВВГв2.xml: 185 мм², 405 А); ГРЩ 1."},
            false}));

// The whole picture, as the scheme window paints it.
QImage WholePicture(const platform::TBitmap& picture) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    picture.PaintRegion(image, QPoint(0, 0));
    return image;
}

// A panel whose lines bear names twice, of other kinds, loads and lengths than the first line of
// the name: a line's voltage on the scheme is that of the first line of its name (its loss is
// searched by the name). The scheme shown right after File > Open, whose rows take the losses
// from what the opening's cable walk found of each line, is the one drawn again from the tree,
// which searches each line's records by its name; the voltages of the lines differ, so a line
// given another's records shows.
TEST_F(ProjectCommandsTest, TheSchemeShownOnOpeningSearchesTheLinesAsDrawnAgain) {
    ProjectSpec project = SmallProject();
    project.switchboards[0].panels[0].lines = {
        {"1.1", 2, 1.5, 0.95, 25, "ВВГв2.xml", ""},  {"1.2", 4, 12.0, 0.85, 70, "ВВГв4.xml", ""},
        {"1.1", 4, 15.0, 0.85, 90, "ВВГв4.xml", ""}, {"1.3", 3, 4.0, 0.9, 40, "ВВГв3.xml", ""},
        {"1.2", 2, 1.0, 0.95, 10, "ВВГв2.xml", ""},  {"1.4", 2, 2.0, 0.95, 60, "ВВГв2.xml", ""}};
    // Long lines: said once, as the opening says it.
    responder_.ExpectMessage(
        "Ток короткого замыкания в конце линии не превышает ток "
        "электромагнитного расцепителя автомата групп: 1.2, 1.1, 1.4.",
        "Предупреждение", mrOk);
    OpenThroughMenu(WriteProject(project, ProjectPath("Двойные.VPQ")));
    ASSERT_NE(ProjectRoot, nullptr);
    ASSERT_EQ(Form2->PictureKind(), GeneralSchemePicture);
    responder_.VerifyDone();
    platform::TBitmap opened;
    opened.Assign(Form2->Image1->Picture());

    // Drawn whole, nothing taken over of the picture shown.
    SchemeRowsOnDemand = false;
    Form1->ShowNetworkScheme();
    SchemeRowsOnDemand = true;
    ASSERT_EQ(Form2->PictureKind(), GeneralSchemePicture);
    EXPECT_EQ(FirstDifference(WholePicture(opened), WholePicture(Form2->Image1->Picture())), "");
}

}  // namespace

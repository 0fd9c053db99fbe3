// Connecting main switchboards to the substation section in the upper box of "Щиты".
#include <gtest/gtest.h>

#include <QFile>

#include "ConnectionFixture.h"
#include "TreeLookup.h"
#include "app/Mainform.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"

namespace {

using platform::MsgIcon;
using Strings = std::vector<std::string>;
using Numbers = std::vector<double>;

using SwitchboardConnection = ConnectionTest;

// Tests connecting main switchboards in the "Щиты" dialog. Each test builds a project with
// NewProject and enters switchboard fields through ConnectSwitchboard or EnterSwitchboard. It then
// checks the project root's switchboard chain, the dialog's counter, number list and cable names,
// and the messages the responder caught. Accepted cases check the parsed length and temperature at
// the allowed edges, and refused cases each expect one message and leave everything as it was.
// Entries with two faults fix the order of the checks, since their message names the fault checked
// first.
TEST_F(SwitchboardConnection, EachSwitchboardGetsItsCreationNumberAndItsFeeder) {
    NewProject([] {
        ConnectSwitchboard({"1", "50", "В воздухе", "ВВГв4.xml", "15", "КГ1"});
        ConnectSwitchboard({"2", "12,5", "В земле", "АВВГз4.xml", "-5", "КГ2"});
    });
    // No message may appear: both entries pass every check, including the temperature -5 at the
    // lower end of the allowed range.
    EXPECT_TRUE(responder_.Messages().empty());
    ASSERT_EQ(ProjectRoot->SwitchboardCount, 2);
    // The counter and the number list grow by one per connected switchboard, and CableNames keeps
    // the cable names in connection order.
    EXPECT_EQ(Shiti->SwitchboardCounter, 2);
    EXPECT_EQ(Items(*Shiti->ComboBox2), (Strings{"1", "2"}));
    EXPECT_EQ(Shiti->CableNames, (Strings{"КГ1", "КГ2"}));

    const TGrsed* first = SwitchboardNumbered(1);
    const TGrsed* second = SwitchboardNumbered(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The chain links in connection order, with the first switchboard as head and the second as
    // its Next. SwitchboardCount holds each one's creation number (1, 2), and SchemeOrder counts
    // from zero (0, 1).
    EXPECT_EQ(ProjectRoot->Switchboards.First, first);
    EXPECT_EQ(first->Switchboards.Next, second);
    EXPECT_EQ(first->SwitchboardCount, 1);
    EXPECT_EQ(first->SchemeOrder, 0);
    EXPECT_EQ(second->SwitchboardCount, 2);
    EXPECT_EQ(second->SchemeOrder, 1);

    // "12,5", written with a decimal comma, is read as 12.5. The conductor material follows from
    // the table: copper for ВВГв4.xml, aluminium for АВВГз4.xml.
    EXPECT_EQ(first->SwitchboardFeederLength, 50.0);
    EXPECT_EQ(first->SwitchboardLaying, "В воздухе");
    EXPECT_EQ(first->SwitchboardTable, "ВВГв4.xml");
    EXPECT_EQ(first->SwitchboardConductorMaterial, "Медь");
    EXPECT_EQ(first->SwitchboardTemperature, 15);
    EXPECT_EQ(first->SwitchboardCableName, "КГ1");
    // A newly connected switchboard starts with SupplyScPower 180 and no panels.
    EXPECT_EQ(first->SupplyScPower, 180.0);
    EXPECT_EQ(first->PanelCount, 0);
    EXPECT_EQ(second->SwitchboardFeederLength, 12.5);
    EXPECT_EQ(second->SwitchboardLaying, "В земле");
    EXPECT_EQ(second->SwitchboardConductorMaterial, "Алюминий");
    EXPECT_EQ(second->SwitchboardTemperature, -5);
    // Once switchboards are connected, ToolButton4 is enabled.
    EXPECT_TRUE(Form1->ToolButton4->isEnabled());
}

// The table's rows stand in the file as 16, 4, 10, 2.5; the feeder keeps them ascending, each
// zero conductor's section beside its phase section.
TEST_F(SwitchboardConnection, CrossSectionsAreKeptInAscendingOrder) {
    // КГТв4.xml is copied into the program's table folder so the first entry can open its
    // out-of-order rows.
    AddProgramFile("editing/КГТв4.xml", "КГТв4.xml");
    AddProgramFile("editing/Пустаяв4.xml", "ПВ3в4.xml");
    NewProject([] {
        ConnectSwitchboard({"1", "50", "В воздухе", "КГТв4.xml", "15", "КГ1"});
        // Seven fields: no zero conductor column.
        ConnectSwitchboard({"2", "50", "В воздухе", "ПВ1в4.xml", "15", "КГ2"});
        // As connected.
        EXPECT_EQ(SwitchboardNumbered(1)->SwitchboardZeroSections, (Numbers{2.5, 4, 6, 10}));
        // These checks run inside the NewProject callback, before the closing refresh.
        // ZeroCoreTable 1 goes with a table that has a zero conductor column.
        EXPECT_EQ(SwitchboardNumbered(1)->SwitchboardZeroCoreTable, 1);
    });
    // After the callback the refresh has run, and the phase sections come out ascending as 2.5, 4,
    // 10, 16.
    const TGrsed* cable = SwitchboardNumbered(1);
    // The refresh of "Закрыть" keeps them for a switchboard without load.
    EXPECT_EQ(cable->SwitchboardSections, (Numbers{2.5, 4, 10, 16}));
    EXPECT_EQ(cable->SwitchboardZeroSections, (Numbers{2.5, 4, 6, 10}));
    EXPECT_EQ(cable->SwitchboardSectionCount, 4);
    EXPECT_EQ(cable->SwitchboardZeroCoreTable, 1);
    const TGrsed* wire = SwitchboardNumbered(2);
    // The seven-field table has no zero conductor column, so the zero sections stay empty and
    // ZeroCoreTable is 0. Its 18 phase sections run from 1 to 400.
    EXPECT_EQ(wire->SwitchboardSections, (Numbers{1, 1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70, 95,
                                                  120, 150, 185, 240, 300, 400}));
    EXPECT_TRUE(wire->SwitchboardZeroSections.empty());
    EXPECT_EQ(wire->SwitchboardSectionCount, 18);
    EXPECT_EQ(wire->SwitchboardZeroCoreTable, 0);
    EXPECT_EQ(wire->SwitchboardConductorMaterial, "Медь");
}

// Entries at the edges of what is allowed.
struct Accepted {
    // `what` names the case in test output through PrintTo. `length` and `temperature` are the
    // values the entry's text must be read as.
    const char* what;
    SwitchboardEntry entry;
    double length;
    int temperature;
};

void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.what;
}

class SwitchboardAccepted : public ConnectionTest,
                            public ::testing::WithParamInterface<Accepted> {};

// Each edge entry must connect with no message, giving exactly one switchboard whose length and
// temperature equal the expected parsed values.
TEST_P(SwitchboardAccepted, IsConnected) {
    const Accepted& c = GetParam();
    NewProject([&] { ConnectSwitchboard(c.entry); });
    EXPECT_TRUE(responder_.Messages().empty());
    ASSERT_EQ(ProjectRoot->SwitchboardCount, 1);
    EXPECT_EQ(ProjectRoot->Switchboards.First->SwitchboardFeederLength, c.length);
    EXPECT_EQ(ProjectRoot->Switchboards.First->SwitchboardTemperature, c.temperature);
}

// Both temperature bounds, -5 and 50, are accepted. A length of 0,5 passes while 0 and negatives
// are refused below, and both comma and point work as the decimal separator.
INSTANTIATE_TEST_SUITE_P(
    Edges, SwitchboardAccepted,
    ::testing::Values(
        Accepted{"coldest", {"1", "50", "В воздухе", "ВВГв4.xml", "-5", "КГ1"}, 50, -5},
        Accepted{"hottest", {"1", "50", "В воздухе", "ВВГв4.xml", "50", "КГ1"}, 50, 50},
        Accepted{"short length", {"1", "0,5", "В воздухе", "ВВГв4.xml", "15", "КГ1"}, 0.5, 15},
        Accepted{"length with a point",
                 {"1", "12.5", "В воздухе", "ВВГв4.xml", "15", "КГ1"},
                 12.5,
                 15}));

// A refused entry: its message, and nothing changed. Switchboard 1 with "КГ1" is connected
// before; each case changes one entry of a good switchboard 2 (two, where the order of the
// checks is what is tested).
struct Refusal {
    // Caption and icon are compared too, because some refusals show an empty caption and no icon.
    const char* what;
    SwitchboardEntry entry;
    std::string text;
    std::string caption;
    MsgIcon icon;
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.what;
}

class SwitchboardRefused : public ConnectionTest, public ::testing::WithParamInterface<Refusal> {};

// Switchboard 1 is connected first, so that a duplicate number or cable name has something to
// clash with.
TEST_P(SwitchboardRefused, ShowsItsMessageAndChangesNothing) {
    const Refusal& c = GetParam();
    NewProject([&] {
        ConnectSwitchboard({"1", "50", "В воздухе", "ВВГв4.xml", "15", "КГ1"});
        responder_.ExpectMessage(c.text, c.caption, platform::mrOk);
        ConnectSwitchboard(c.entry);
        EXPECT_EQ(LastMessage().icon, c.icon);
        // A refusal leaves the chain, the counter, the number list and the cable names exactly as
        // switchboard 1 left them.
        EXPECT_EQ(ProjectRoot->SwitchboardCount, 1);
        EXPECT_EQ(ProjectRoot->Switchboards.First, ProjectRoot->Switchboards.Last);
        EXPECT_EQ(Shiti->SwitchboardCounter, 1);
        EXPECT_EQ(Items(*Shiti->ComboBox2), (Strings{"1"}));
        EXPECT_EQ(Shiti->CableNames, (Strings{"КГ1"}));
    });
}

const std::string kLength = "Введите длину трассы.";
const std::string kRange = "Интервал температуры <от -5 до +50>";
const std::string kCable = "Введите название кабеля или провода.";
const std::string kWarning = "Предупреждение.";

// The last three cases combine two faults and expect the earlier check's message: length before
// temperature, temperature before table, table before cable name. "00" likewise shows that the
// zero-number check comes before the table check. "01" duplicates 1, but it gets a different
// message from "1" and has no caption or icon.
INSTANTIATE_TEST_SUITE_P(
    Checks, SwitchboardRefused,
    ::testing::Values(
        Refusal{"no length",
                {"2", "", "В земле", "ВВГз4.xml", "15", "КГ2"},
                kLength,
                kWarning,
                MsgIcon::Warning},
        Refusal{"length 0",
                {"2", "0", "В земле", "ВВГз4.xml", "15", "КГ2"},
                kLength,
                kWarning,
                MsgIcon::Warning},
        Refusal{"length 0,0",
                {"2", "0,0", "В земле", "ВВГз4.xml", "15", "КГ2"},
                kLength,
                kWarning,
                MsgIcon::Warning},
        Refusal{"negative length",
                {"2", "-5", "В земле", "ВВГз4.xml", "15", "КГ2"},
                kLength,
                kWarning,
                MsgIcon::Warning},
        Refusal{"length no number",
                {"2", "abc", "В земле", "ВВГз4.xml", "15", "КГ2"},
                kLength,
                kWarning,
                MsgIcon::Warning},
        Refusal{"number no integer",
                {"2,5", "50", "В земле", "ВВГз4.xml", "15", "КГ2"},
                "Введите номер ГРЩ.",
                kWarning,
                MsgIcon::Warning},
        // 0 is the "none" of the number lists; written with more zeros it is still 0.
        Refusal{"number 0",
                {"0", "50", "В земле", "ВВГз4.xml", "15", "КГ2"},
                "Введите номер ГРЩ отличный от 0.",
                kWarning,
                MsgIcon::Warning},
        Refusal{"number 00, checked before the table",
                {"00", "50", "В земле", "", "15", "КГ2"},
                "Введите номер ГРЩ отличный от 0.",
                kWarning,
                MsgIcon::Warning},
        Refusal{"no temperature",
                {"2", "50", "В земле", "ВВГз4.xml", "", "КГ2"},
                "Введите температуру среды.",
                kWarning,
                MsgIcon::Warning},
        Refusal{"too hot",
                {"2", "50", "В земле", "ВВГз4.xml", "51", "КГ2"},
                kRange,
                kWarning,
                MsgIcon::Warning},
        Refusal{"too cold",
                {"2", "50", "В земле", "ВВГз4.xml", "-6", "КГ2"},
                kRange,
                kWarning,
                MsgIcon::Warning},
        Refusal{"no table",
                {"2", "50", "В земле", "", "15", "КГ2"},
                "Откройте таблицу.",
                kWarning,
                MsgIcon::Warning},
        Refusal{"number listed",
                {"1", "50", "В земле", "ВВГз4.xml", "15", "КГ2"},
                "Название с таким номером существует. Измените номер ГРЩ.",
                kWarning,
                MsgIcon::Warning},
        Refusal{"the same number written otherwise",
                {"01", "50", "В земле", "ВВГз4.xml", "15", "КГ2"},
                "ГРЩ c таким номером подключен к ВРУ.",
                "",
                MsgIcon::None},
        Refusal{"no cable name",
                {"2", "50", "В земле", "ВВГз4.xml", "15", ""},
                kCable,
                "",
                MsgIcon::None},
        Refusal{"cable name taken",
                {"2", "50", "В земле", "ВВГз4.xml", "15", "КГ1"},
                "Название кабеля или провода с таким именим существует. Измените название.",
                "",
                MsgIcon::None},
        Refusal{"cable name a project cannot keep",
                {"2", "50", "В земле", "ВВГз4.xml", "15", "К中"},
                "Название кабеля или провода содержит символы, которые нельзя сохранить в файле "
                "проекта.",
                "",
                MsgIcon::None},
        Refusal{"length before temperature",
                {"2", "", "В земле", "ВВГз4.xml", "99", "КГ2"},
                kLength,
                kWarning,
                MsgIcon::Warning},
        Refusal{"temperature before table",
                {"2", "50", "В земле", "", "51", "КГ2"},
                kRange,
                kWarning,
                MsgIcon::Warning},
        Refusal{"table before cable name",
                {"2", "50", "В земле", "", "15", ""},
                "Откройте таблицу.",
                kWarning,
                MsgIcon::Warning}));

// The number is added to the list as the number it is.
TEST_F(SwitchboardConnection, ANumberWithLeadingZerosIsListedAsItsNumber) {
    // "07" is read as 7 and listed as "7", not as typed.
    NewProject([] { ConnectSwitchboard({"07", "50", "В воздухе", "ВВГв4.xml", "15", "КГ7"}); });
    EXPECT_EQ(Items(*Shiti->ComboBox2), (Strings{"7"}));
    EXPECT_EQ(ProjectRoot->Switchboards.First->SwitchboardNumber, 7);
}

// The table's file went away after it was listed: the loader says so and nothing is connected.
TEST_F(SwitchboardConnection, ATableThatCannotBeOpenedConnectsNothing) {
    // EnterSwitchboard only fills the fields. The table's file is removed before Button2 is
    // clicked, so the entry passes validation and then fails when the table is loaded.
    NewProject([this] {
        EnterSwitchboard({"1", "50", "В воздухе", "ВВГв4.xml", "15", "КГ1"});
        QFile::remove(QString::fromStdString(ProgramFile("ВВГв4.xml")));
        responder_.ExpectMessage("Таблица ВВГв4.xml несуществует в базе данных", "Предупреждение",
                                 platform::mrOk);
        Click(Shiti->Button2);
        // Nothing is connected: the chain head is null and every count and list stays empty.
        EXPECT_EQ(ProjectRoot->Switchboards.First, nullptr);
        EXPECT_EQ(ProjectRoot->SwitchboardCount, 0);
        EXPECT_EQ(Shiti->SwitchboardCounter, 0);
        EXPECT_EQ(Shiti->ComboBox2->count(), 0);
        EXPECT_TRUE(Shiti->CableNames.empty());
    });
}

// While a main switchboard is being edited its own number and cable name are not taken.
TEST_F(SwitchboardConnection, AnEditedSwitchboardMayKeepItsNumberAndCableName) {
    NewProject([] {
        ConnectSwitchboard({"1", "50", "В воздухе", "ВВГв4.xml", "15", "КГ1"});
        ConnectSwitchboard({"2", "50", "В воздухе", "ВВГв4.xml", "15", "КГ2"});
    });
    // Edit mode, together with a copy of switchboard 1, lets validation pass switchboard 1's own
    // number and cable name. Both are reset at the end, so later tests do not run in edit mode.
    Form3->SwitchboardEditMode = 1;
    Form3->SwitchboardCopy = std::make_unique<TGrsed>(*SwitchboardNumbered(1));
    Shiti->SetLayout(TShiti::Layout::SwitchboardEdit);
    Shiti->show();
    EnterSwitchboard({"1", "60", "В воздухе", "ВВГв4.xml", "15", "КГ1"});
    // Re-entering number 1 and cable КГ1 is accepted, because they belong to the switchboard being
    // edited.
    EXPECT_TRUE(Shiti->ValidateSwitchboardConnection());

    responder_.ExpectMessage("Название с таким номером существует. Измените номер ГРЩ.",
                             "Предупреждение.", platform::mrOk);
    // Number 2 belongs to the other switchboard and is refused. Each ExpectMessage is set before
    // the validation call that shows its message.
    Type(Shiti->Edit2, "2");
    EXPECT_FALSE(Shiti->ValidateSwitchboardConnection());
    responder_.ExpectMessage(
        "Название кабеля или провода с таким именим существует. Измените название.", "",
        platform::mrOk);
    Type(Shiti->Edit2, "1");
    // Back at number 1, cable КГ2 is refused because switchboard 2 holds it. Next, an empty cable
    // name is refused with an empty caption.
    Type(Shiti->Edit7, "КГ2");
    EXPECT_FALSE(Shiti->ValidateSwitchboardConnection());
    responder_.ExpectMessage("Введите название кабеля или провода.", "", platform::mrOk);
    Type(Shiti->Edit7, "");
    EXPECT_FALSE(Shiti->ValidateSwitchboardConnection());
    Shiti->hide();
    Form3->SwitchboardEditMode = 0;
    Form3->SwitchboardCopy.reset();
}

}  // namespace

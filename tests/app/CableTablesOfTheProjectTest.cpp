// The cable tables an open project uses: the cable table window keeps them from being deleted,
// and a table gone from the program folder behind the program's back is named once by a refresh,
// not once for every cable chosen from it.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <filesystem>

#include "ProjectCommandsFixture.h"
#include "RefdbFixture.h"
#include "ScreenCapture.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "groups/Dan12.h"
#include "platform/FileListBox.h"
#include "platform/ProgramFolder.h"
#include "refdb/BazaT.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class CableTablesOfTheProject : public ProjectCommandsTest {
protected:
    void SetUp() override {
        ProjectCommandsTest::SetUp();
        // The list as the program starts with it, over the shipped tables.
        BazaT->FileListBox1->Update();
        // SmallProject: switchboard 1 fed on АВВГз4; panels 1, 2 and 3 on ВВГв4; line 1.1 of
        // panel 1 on ВВГв2, line 2.1 of panel 2 on ВВГв4, line 3.1 of panel 3 on ВВГв3.
        OpenThroughMenu(WriteProject(SmallProject(), ProjectPath("Малый.VPQ")));
        ASSERT_NE(ProjectRoot, nullptr);
    }
    void TearDown() override {
        BazaT->hide();
        if (Dan1) Dan1->hide();
        ProjectCommandsTest::TearDown();
    }

    // "База данных" > "Создание таблиц" > "Допустимые длительные токи", a click on the table in
    // the list and on "Удалить".
    static void DeleteInTheWindow(const std::string& name) {
        Form1->N12->trigger();
        ASSERT_TRUE(BazaT->isVisible());
        TFileListBox& list = *BazaT->FileListBox1;
        const int entry = list.IndexOf(name);
        ASSERT_GE(entry, 0) << name;
        list.scrollToItem(list.item(entry));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(entry)).center());
        ASSERT_EQ(list.ItemIndex(), entry);
        QTest::mouseClick(BazaT->Button2, Qt::LeftButton);
    }
};

struct UsedTable {
    std::string name;
    std::string user;
};
void PrintTo(const UsedTable& c, std::ostream* os) {
    *os << c.name;
}

class TableOfTheOpenProject : public CableTablesOfTheProject,
                              public ::testing::WithParamInterface<UsedTable> {};

// Refused before the question, naming the table and the first cable chosen from it in the
// order of the project (a switchboard's feeder, then each of its panels' feeder and lines).
TEST_P(TableOfTheOpenProject, IsNotDeleted) {
    const UsedTable& c = GetParam();
    const std::string bytes = ReadBytes(ProgramFile(c.name));
    const std::vector<std::string> listed = Listed();
    std::string highlighted;
    responder_.ShowMessageBoxes([&](QWidget& box) {
        highlighted = BazaT->FileListBox1->Items(BazaT->FileListBox1->ItemIndex());
        if (const std::string folder = ScreenshotFolder(); !folder.empty()) {
            CaptureWindow(box, folder, "TBazaT-used-table-box.png");
            CaptureScreen(folder, "TBazaT-used-table-screen.png");
        }
    });
    responder_.ExpectMessage("Таблицу «" + c.name + "» нельзя удалить: по ней выбран " + c.user +
                                 " открытого проекта.",
                             "Предупреждение.", mrOk);
    DeleteInTheWindow(c.name);
    EXPECT_EQ(responder_.Messages().back().icon, MsgIcon::Warning);
    EXPECT_EQ(highlighted, c.name);
    EXPECT_EQ(ReadBytes(ProgramFile(c.name)), bytes);
    EXPECT_EQ(Listed(), listed);
    // The table stays open, as the user was looking at it.
    EXPECT_EQ(BazaT->FileListBox1->Items(BazaT->FileListBox1->ItemIndex()), c.name);
    ASSERT_TRUE(BazaT->ClientDataSet1.Active());
    EXPECT_TRUE(fs::equivalent(BazaT->ClientDataSet1.FileName(), ProgramFile(c.name)));
    EXPECT_GT(BazaT->DBGrid1->model()->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(CableTablesOfTheProject, TableOfTheOpenProject,
                         ::testing::Values(UsedTable{"АВВГз4.xml", "питающий кабель ГРЩ 1"},
                                           UsedTable{"ВВГв4.xml", "питающий кабель щита 1"},
                                           UsedTable{"ВВГв2.xml", "кабель группы «1.1» щита 1"},
                                           UsedTable{"ВВГв3.xml", "кабель группы «3.1» щита 3"}),
                         [](const ::testing::TestParamInfo<UsedTable>& info) {
                             return "Table" + std::to_string(info.index);
                         });

// "База данных" > "Создание таблиц" > "Допустимые длительные токи" after a calculation: the
// window opens with the table the calculation read last (the one the grid shows and an edit goes
// into) highlighted in the list and in view, and the parameters of a new table empty, whatever
// was typed into them before.
TEST_F(CableTablesOfTheProject, TheWindowOpensOnTheTableReadLastWithNoNewTableTyped) {
    Form1->N12->trigger();
    QTest::keyClicks(BazaT->Edit1, "T5");
    QTest::keyClicks(BazaT->Edit2, "VVG");
    Choose(*BazaT->ComboBox1, "Два провода в трубе");
    Choose(*BazaT->ComboBox2, "2");
    Choose(*BazaT->ComboBox3, "Провод");
    Choose(*BazaT->ComboBox4, "Медь");
    QTest::mouseClick(BazaT->Button3, Qt::LeftButton);
    ASSERT_FALSE(BazaT->isVisible());

    // File > Open of the project again: its calculation reads the cable tables.
    OpenThroughMenu(ProjectPath("Малый.VPQ"));
    ASSERT_TRUE(BazaT->ClientDataSet1.Active());
    const std::string readLast = fs::path(BazaT->ClientDataSet1.FileName()).filename().string();
    Form1->N12->trigger();
    ASSERT_TRUE(BazaT->isVisible());
    QCoreApplication::processEvents();
    if (const std::string folder = ScreenshotFolder(); !folder.empty())
        CaptureWindow(*BazaT, folder, "TBazaT-opened-after-a-calculation.png");

    TFileListBox& list = *BazaT->FileListBox1;
    ASSERT_GE(list.ItemIndex(), 0);
    EXPECT_EQ(list.Items(list.ItemIndex()), readLast);
    const QRect entry = list.visualItemRect(list.item(list.ItemIndex()));
    EXPECT_TRUE(!entry.isEmpty() && list.viewport()->rect().contains(entry));
    EXPECT_GT(list.verticalScrollBar()->value(), 0) << "the table lies below the list's top";

    EXPECT_EQ(BazaT->Edit1->text().toStdString(), "");
    EXPECT_EQ(BazaT->Edit2->text().toStdString(), "");
    for (QComboBox* combo :
         {BazaT->ComboBox1, BazaT->ComboBox2, BazaT->ComboBox3, BazaT->ComboBox4})
        EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
    EXPECT_EQ(Items(*BazaT->ComboBox3), (std::vector<std::string>{"Провод", "Кабель"}));
    EXPECT_EQ(Items(*BazaT->ComboBox2), (std::vector<std::string>{"2", "3", "4"}));
}

// A table nothing of the project uses is deleted as before; so is a used one once another
// project is open.
TEST_F(CableTablesOfTheProject, OtherTablesAreDeletedAfterTheQuestion) {
    responder_.ExpectMessage("Хотите удалить таблицу?", "Подтверждение.", mrYes);
    DeleteInTheWindow("ПВ1т2.xml");
    EXPECT_FALSE(fs::exists(ProgramFile("ПВ1т2.xml")));

    // File > New, the switchboard window closed at once: an empty project.
    BazaT->hide();
    responder_.ExpectModal("TShiti", nullptr);
    Form1->New1->trigger();
    responder_.ExpectMessage("Хотите удалить таблицу?", "Подтверждение.", mrYes);
    DeleteInTheWindow("ВВГв2.xml");
    EXPECT_FALSE(fs::exists(ProgramFile("ВВГв2.xml")));
}

// ВВГв2.xml is removed from the program folder while Example1 is open (by another program); a
// refresh of the whole project after another system power passes the five lines whose cables
// come from it, in every round of its passes, and says once that the table is missing.
TEST_F(CableTablesOfTheProject, AMissingTableIsNamedOnceByARefresh) {
    OpenThroughMenu(ProgramFile("Project/Example1.VPQ"));
    ASSERT_TRUE(fs::remove(ProgramFile("ВВГв2.xml")));
    for (const char* power : {"200", "180"}) {
        SCOPED_TRACE(power);
        responder_.ExpectModal("TPowerSystem", [&](QDialog&) {
            PowerSystem->Edit1->setText(power);
            QTest::mouseClick(PowerSystem->Button1, Qt::LeftButton);
            return mrNone;
        });
        responder_.ExpectMessage("Таблица ВВГв2.xml несуществует в базе данных", "Предупреждение",
                                 mrOk);
        Form1->N11->trigger();
        responder_.VerifyDone();
        EXPECT_EQ(ProjectRoot->SupplyScPower, std::stod(power));
        Dan1->hide();
    }
}

}  // namespace

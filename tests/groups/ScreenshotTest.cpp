// Pictures of the group line window for entering new lines and in its edit mode, and of the
// results of an unbalanced line, taken from the screen when VELTRANOVA_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "GroupsFixture.h"
#include "ScreenCapture.h"
#include "app/Mainform.h"
#include "documents/Preview.h"
#include "documents/ResultTable.h"
#include "groups/Dan12.h"
#include "groups/NotSimmetr3F.h"

namespace {

class Screenshots : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        folder_ = ScreenshotFolder();
        if (folder_.empty()) GTEST_SKIP() << "VELTRANOVA_SCREENSHOTS not set";
        Form1->show();
    }
    std::string folder_;
};

TEST_F(Screenshots, GroupLineWindow) {
    AddFirstLine();
    OpenGroupWindow();
    Entry entry;
    entry.cosPhi = "0,95";
    Fill(entry);
    CaptureWindow(*Dan1, folder_, "TDan1-entry.png");
    Click(*Dan1->ok);
    OpenGroupEditor("Гр0");
    CaptureWindow(*Dan1, folder_, "TDan1-edit.png");
    Click(*Dan1->Button1);
}

// The refusal of a line whose breaker the largest section of its table does not carry, as its
// box shows it over the group line window (211 kW on the shipped ВВГв4.xml: 320.58 A, breaker
// 400 A, 185 mm² carries 322 A).
TEST_F(Screenshots, RefusedBreakerAboveItsTable) {
    const std::string table = "ВВГв4.xml";
    // The shipped table in place of the test folder's shorter one of that name.
    std::filesystem::copy_file(std::string(PROGRAM_DATA_DIR) + "/" + table, ProgramFile(table),
                               std::filesystem::copy_options::overwrite_existing);
    AddFirstLine();
    OpenGroupWindow();
    Entry entry;
    entry.name = "Гр9";
    entry.cable = "К9";
    entry.power = "211";
    entry.conductors = "4";
    entry.table = table;
    Fill(entry);
    responder_.ShowMessageBoxes([&](QWidget& box) {
        CaptureWindow(box, folder_, "TDan1-refused-breaker-box.png");
        CaptureScreen(folder_, "TDan1-refused-breaker-screen.png");
    });
    responder_.ExpectMessage(
        "Номинальный ток автомата 400 А больше допустимого тока наибольшего сечения таблицы "
        "ВВГв4.xml: 185 мм², 322 А.",
        "Предупреждение.", platform::mrOk);
    Apply();
    responder_.VerifyDone();
}

// "Результаты" > "Группы" of a line of 2, 3 and 4 kW on its three phases: as opened, scrolled
// across to the ratings of its breaker, and the consumers table its preview shows.
TEST_F(Screenshots, ResultsOfAnUnbalancedLine) {
    OpenGroupWindow();
    Entry entry;
    entry.conductors = "4";
    entry.table = kCable4;
    Fill(entry);
    EnterUnbalancedLoad({"2", "3", "4"}, {"0,9", "0,9", "0,9"});
    ExpectBreakerDialogs(kNewProjectBreakers);
    Apply();
    Click(*Dan1->ok);
    ShowGroupResults("1");
    ASSERT_NE(Form4, nullptr);
    CaptureWindow(*Form4, folder_, "TForm4-groups-unbalanced.png");
    // From the column of the breaker type on.
    Form4->StringGrid1->horizontalScrollBar()->setValue(8);
    CaptureWindow(*Form4, folder_, "TForm4-groups-unbalanced-ratings.png");
    QTest::mouseClick(Form4->ToolBar1->widgetForAction(Form4->ToolButton1), Qt::LeftButton);
    CaptureWindow(*Form7, folder_, "TForm7-consumers-unbalanced.png");
}

// The unbalanced-load dialog of a four-conductor line, its three phases filled in.
TEST_F(Screenshots, UnbalancedLoadDialog) {
    OpenGroupWindow();
    Entry entry;
    entry.conductors = "4";
    entry.table = kCable4;
    Fill(entry);
    responder_.ExpectModal("TNotSimmetr_3F", [this](QDialog& dialog) {
        dialog.show();
        Type(*NotSimmetr_3F->Edit1, "2");
        Type(*NotSimmetr_3F->Edit2, "3");
        Type(*NotSimmetr_3F->Edit3, "4");
        CaptureWindow(dialog, folder_, "TNotSimmetr_3F.png");
        QTest::mouseClick(NotSimmetr_3F->Button1, Qt::LeftButton);
        return platform::mrNone;
    });
    Click(*Dan1->RadioButton2);
    responder_.VerifyDone();
}

}  // namespace

// Between two lines of the group line window, which stays open beside the others, an accepted
// line has run the passes of its own panel only. Whatever the user opens, previews or prints
// then must show the project as File > Save would write it: the same as the same command shows
// once "закрыть" has settled the project.
#include <QCryptographicHash>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "ProjectScript.h"
#include "SchemeOfTheTree.h"
#include "ScreenCapture.h"
#include "app/Mainform.h"
#include "documents/Kabj2.h"
#include "documents/Preview.h"
#include "documents/ResultTable.h"
#include "groups/Dan12.h"
#include "platform/Canvas.h"
#include "platform/Bitmap.h"

namespace {

using namespace script;
using Texts = std::vector<std::string>;

// An office with two panels; line 1.3 comes later, with the group line window kept open.
Project TwoPanels() {
    Switchboard sw{"1",
                   "120",
                   {Radial("1", "60", "ВВГв4.xml",
                           {{"1.1", "2", "2", "0,95", "25", "ВВГв2.xml"},
                            {"1.2", "4", "5", "0,9", "30", "ВВГв4.xml"}}),
                    Radial("2", "40", "ВВГв4.xml", {{"2.1", "2", "3", "0,95", "20", "ВВГв2.xml"}})},
                   "ВВГв4.xml"};
    return {"ТМ-250/10", {sw}, {}, {}};
}

const Line kLaterLine{"1.3", "4", "25", "0,9", "20", "ВВГв4.xml"};

Texts GridTexts(const QTableWidget* grid) {
    Texts texts;
    if (grid == nullptr) return {"no grid"};
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            texts.push_back(grid->item(r, c) ? grid->item(r, c)->text().toStdString() : "");
    return texts;
}

// The pages the preview shows, as pixels (their digest: the texts are painted into them).
Texts PreviewPixels() {
    if (Form7 == nullptr || Form7->isHidden() || !Form8->PageBitmap) return {"no preview"};
    const QImage& pages = Form8->PageBitmap->Image();
    if (pages.isNull()) return {"no pixels"};
    const QByteArray bits(reinterpret_cast<const char*>(pages.constBits()), pages.sizeInBytes());
    return {QCryptographicHash::hash(bits, QCryptographicHash::Md5).toHex().toStdString()};
}

void ShowGroupResults(const std::string& panel) {
    Form1->N22->trigger();
    ASSERT_NE(Form1->PanelChooserCombo, nullptr);
    Choose(Form1->PanelChooserCombo, panel);
    Click(Form1->PanelChooserButton);
}

// A command as the user gives it, and what its window shows afterwards. `before`, when set, is
// given before the line is applied (a window opened earlier and still open).
struct Reading {
    const char* name;
    std::function<void()> before;
    std::function<Texts()> command;
};

void PrintTo(const Reading& reading, std::ostream* out) {
    *out << reading.name;
}

const Reading kReadings[] = {
    {"GroupResults", nullptr,
     [] {
         ShowGroupResults("1");
         return Form4 ? GridTexts(Form4->StringGrid1) : Texts{"no window"};
     }},
    {"NetworkResults", nullptr,
     [] {
         Form1->N55->trigger();
         return Form4 ? GridTexts(Form4->StringGrid1) : Texts{"no window"};
     }},
    {"GeneralJournal", nullptr,
     [] {
         Form1->N47->trigger();
         return GridTexts(Form8->StringGrid1);
     }},
    {"GeneralScheme", nullptr,
     [] {
         Form1->N63->trigger();
         return SchemeTexts();
     }},
    // The results window of the network opened before the line, previewed after it.
    {"NetworkTablePreviewOfAnOpenWindow", [] { Form1->N55->trigger(); },
     [] {
         if (Form4 == nullptr || !Form4->isVisible()) Form1->N55->trigger();
         QTest::mouseClick(Form4->ToolBar1->widgetForAction(Form4->ToolButton1), Qt::LeftButton);
         return PreviewPixels();
     }},
    // The consumers' table of panel 1 from its results window opened before the line.
    {"ConsumerTablePreviewOfAnOpenWindow", [] { ShowGroupResults("1"); },
     [] {
         if (Form4 == nullptr || !Form4->isVisible()) ShowGroupResults("1");
         QTest::mouseClick(Form4->ToolBar1->widgetForAction(Form4->ToolButton1), Qt::LeftButton);
         return PreviewPixels();
     }},
};

class SettledWhileEnteringLines : public ProjectScriptTest,
                                  public ::testing::WithParamInterface<Reading> {
protected:
    platform::CanvasRecordingScope recording_;
};

TEST_P(SettledWhileEnteringLines, ShowsWhatClosingTheGroupWindowSettles) {
    const Reading& reading = GetParam();
    const Project project = TwoPanels();
    Build(project);
    ASSERT_FALSE(HasFatalFailure());
    OpenGroupWindow(project.transformer);
    ASSERT_FALSE(HasFatalFailure());
    if (reading.before) reading.before();
    ApplyLine("1", kLaterLine);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Dan1->isVisible());

    const Texts shownBetweenLines = reading.command();
    ASSERT_TRUE(Dan1->isVisible()) << "the group line window stays open";
    Click(Dan1->ok);  // "закрыть"
    ASSERT_FALSE(Dan1->isVisible());
    const Texts shownSettled = reading.command();
    EXPECT_EQ(shownBetweenLines, shownSettled);
}

INSTANTIATE_TEST_SUITE_P(Commands, SettledWhileEnteringLines, ::testing::ValuesIn(kReadings),
                         [](const ::testing::TestParamInfo<Reading>& info) {
                             return std::string(info.param.name);
                         });

// The results windows opened beside the group line window between two lines, and once more
// after "закрыть", taken from the screen when VELTRANOVA_SCREENSHOTS names a folder.
TEST_F(ProjectScriptTest, ScreenshotsOfResultsBetweenTwoLines) {
    const std::string folder = ScreenshotFolder();
    if (folder.empty()) GTEST_SKIP() << "VELTRANOVA_SCREENSHOTS not set";
    Form1->show();
    const Project project = TwoPanels();
    Build(project);
    ASSERT_FALSE(HasFatalFailure());
    OpenGroupWindow(project.transformer);
    ApplyLine("1", kLaterLine);
    ASSERT_FALSE(HasFatalFailure());
    // The grid's last columns hold the losses, deviations and fault currents.
    const auto captureResults = [&folder](const std::string& name) {
        CaptureWindow(*Form4, folder, name + ".png");
        QScrollBar& across = *Form4->StringGrid1->horizontalScrollBar();
        across.setValue(across.maximum());
        CaptureWindow(*Form4, folder, name + "-right.png");
    };
    CaptureWindow(*Dan1, folder, "between-lines-group-window.png");
    ShowGroupResults("1");
    captureResults("between-lines-groups-of-panel-1");
    Form1->N55->trigger();
    captureResults("between-lines-network");
    CaptureWindow(*Form1, folder, "between-lines-main-window.png");
    Click(Dan1->ok);
    ShowGroupResults("1");
    captureResults("closed-groups-of-panel-1");
    Form1->N55->trigger();
    captureResults("closed-network");
}

}  // namespace

// The general scheme of a project just opened, shown at another scale chosen in the scale box: the
// rows of group lines are taken over from the picture the opening drew and placed at the new
// scale, to be drawn when a view first shows them. Whatever the user scrolls to, the window shows
// what the scheme drawn whole at that scale shows, pixel for pixel, and it prints the same sheets
// under the same numbers with the same content.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "GeneratedProject.h"
#include "SchemeComparison.h"
#include "app/Mainform.h"
#include "app/SchemeWindow.h"
#include "drawings/DrawingState.h"
#include "drawings/GeneralScheme.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Image.h"

namespace {

// Every feeder and line of the project chooses its cable from a table the program ships.
void GiveShippedTable() {
    const auto give = [](std::string& table, std::string& laying, std::string& material) {
        table = "ВВГв4.xml";
        laying = "В воздухе";
        material = "Медь";
    };
    for (TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot)) {
        give(sw->SwitchboardTable, sw->SwitchboardLaying, sw->SwitchboardConductorMaterial);
        for (TSitid* panel : chains::PanelsOf(*sw)) {
            give(panel->CurrentTableName, panel->FeederLayingMethod,
                 panel->FeederConductorMaterial);
            const auto lines = [&](auto& owner, auto link, int count) {
                for (TCxemaGrupd* line : chains::Elements(owner, link, count))
                    give(line->CableTable, line->LayingMethod, line->ConductorMaterial);
            };
            lines(panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount);
            lines(panel->SinglePhaseGroups, chains::SinglePhaseLink{}, panel->SinglePhaseCount);
            lines(panel->TwoPhaseGroups, chains::TwoPhaseLink{}, panel->TwoPhaseCount);
            lines(panel->ThreePhaseGroups, chains::ThreePhaseLink{}, panel->ThreePhaseCount);
        }
    }
}

class SchemeAtAnotherScale : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        UseFasterPath(true);
        Form1->resize(1000, 800);
        Form1->show();
    }
    void TearDown() override {
        SchemeRowsOnDemand = true;
        Form1->ComboBox1->setCurrentIndex(0);
        EditTest::TearDown();
    }

    // A view of the window: where it stands on the picture and what it showed.
    struct View {
        QPoint at;
        QImage shown;
    };
    // What the window showed at one scale.
    struct Shown {
        int item = 0;
        std::vector<View> views;
        std::size_t operations = 0;
        Sheets sheets;
        std::unique_ptr<platform::TBitmap> printed;
    };

    // Scrolled with the scroll bar's keys `pages` pages from its start.
    static void Page(QScrollBar* bar, int pages) {
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Home);
        for (int i = 0; i < pages; ++i) QTest::keyClick(bar, Qt::Key_PageDown);
    }

    // The views of the window paged across and down over its picture.
    static std::vector<View> ViewsPaged() {
        auto* area = Form2->findChild<QScrollArea*>();
        EXPECT_NE(area, nullptr);
        std::vector<View> views;
        if (area == nullptr) return views;
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        for (int v = 0; v < 4; ++v)
            for (int h = 0; h < 4; ++h) {
                Page(down, v);
                Page(across, h);
                views.push_back(
                    {QPoint(across->value(), down->value()), area->viewport()->grab().toImage()});
            }
        return views;
    }
};

// Three switchboards of cascades, trunk-fed and direct panels. Lines with long names in the middle
// of some rows reach past the rows' last lines, onto sheets of their own at some scale, and so do
// the long names of the last lines of others. Opened
// from its file, the project is shown at 75 %, 50 % and 100 % again, chosen with the keys of the
// scale box, and paged over at each.
TEST_F(SchemeAtAnotherScale, ShowsAndPrintsWhatTheSchemeDrawnWholeDoes) {
    BuildGeneratedProject(3, 10, 8);
    const struct {
        int sw, panel, line;
        std::string name;
    } names[] = {
        {1, 2, 3, std::string(150, 'W')},
        {2, 4, 2, std::string(40, 'M')},
        {3, 5, 1, std::string(55, 'W')},
        {3, 9, 4, std::string(30, 'W') + "ЖЖЖЖЖЖЖЖЖЖ"},
        // The last line of a row: its name is the widest of its labels.
        {1, 7, 7, std::string(70, 'W')},
        {3, 2, 7, std::string(45, 'M')},
    };
    for (const auto& n : names) {
        const std::vector<TCxemaGrupd*> lines = SchemeLinesOf(GeneratedPanelNumber(n.sw, n.panel));
        ASSERT_GT(lines.size(), std::size_t(n.line));
        lines[n.line]->GroupName = n.name;
    }
    GiveShippedTable();
    Form1->ComboBox1->setCurrentIndex(0);
    Refresh();
    SaveAndOpenAgain();
    ASSERT_EQ(Form2->PictureKind(), GeneralSchemePicture);
    ASSERT_TRUE(SchemeDrawnForSettling::LastShowsSettledProject());

    std::vector<Shown> shown;
    Form1->ComboBox1->setFocus();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Home}) {
        const int taken = SchemeDrawnForSettling::RowsTakenOver();
        QTest::keyClick(Form1->ComboBox1, key);
        ASSERT_EQ(Form2->PictureKind(), GeneralSchemePicture);
        // The rows were taken over from the picture shown before, not read again.
        EXPECT_GE(SchemeDrawnForSettling::RowsTakenOver() - taken, 3 * 10);
        Shown at;
        at.item = Form1->ComboBox1->currentIndex();
        at.views = ViewsPaged();
        at.operations = Form2->Image1->Picture().OperationCount();
        at.sheets = SheetsOf(*Form1);
        at.printed = std::make_unique<platform::TBitmap>();
        at.printed->Assign(*Form1->PictureBitmap);
        shown.push_back(std::move(at));
        Form1->ComboBox1->setFocus();
    }

    for (const Shown& at : shown) {
        SCOPED_TRACE("scale item " + std::to_string(at.item));
        SchemeRowsOnDemand = false;
        Form1->ComboBox1->setCurrentIndex(at.item);
        Form1->ShowNetworkScheme();
        SchemeRowsOnDemand = true;
        const platform::TBitmap& whole = Form2->Image1->Picture();
        // What the print reads: the copy of the picture, as it read the one shown.
        platform::TBitmap printed;
        printed.Assign(*Form1->PictureBitmap);
        EXPECT_EQ(at.operations, whole.OperationCount());
        EXPECT_EQ(at.sheets, SheetsOf(*Form1));
        for (const View& view : at.views) {
            QImage expected(view.shown.size(), QImage::Format_RGB32);
            expected.fill(Qt::white);
            whole.PaintRegion(expected, view.at);
            EXPECT_EQ(FirstDifference(view.shown, expected), "")
                << "view at " << view.at.x() << "," << view.at.y();
        }
        for (const auto& row : Form1->PrintSheets)
            for (const TSheetCell& cell : row) {
                if (!cell.Used) continue;
                EXPECT_TRUE(PrintedSheet(*at.printed, cell.Rect) ==
                            PrintedSheet(printed, cell.Rect))
                    << "sheet " << cell.Number;
            }
    }
}

}  // namespace

// The general scheme on the scheme window records its rows of group lines only when they are first
// read. Whatever reads the picture sees what recording the whole scheme at once gives: the
// operation count, the print sheets and their numbers, the pixels of the window's views at any
// scroll position, what a print paints of every sheet, and the outcome of a picture near the
// memory budget. Drawn again, the scheme shows the lines as the tree now holds them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QRegion>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "GeneratedProject.h"
#include "SchemeComparison.h"
#include "app/Mainform.h"
#include "app/SchemeWindow.h"
#include "drawings/DrawingState.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Messages.h"

namespace {

// A view of the scheme window.
constexpr int kViewWidth = 700;
constexpr int kViewHeight = 500;

}  // namespace

class RowsOnDemand : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Form1->resize(1000, 800);
        Form2->resize(kViewWidth, kViewHeight);
    }
    void TearDown() override {
        SchemeRowsOnDemand = true;
        DrawingMemoryBudget = kDefaultDrawingMemoryBudget;
        OutOfMemoryFallbacks = 0;
        Form1->DropProject();
        AppFixture::TearDown();
    }

    // The scheme drawn at the scale item, on demand or whole.
    void Draw(int item, bool onDemand) {
        SchemeRowsOnDemand = onDemand;
        Form1->ComboBox1->setCurrentIndex(item);
        Form1->ShowNetworkScheme();
        SchemeRowsOnDemand = true;
        ASSERT_EQ(Form2->PictureKind(), GeneralSchemePicture);
    }

    // A copy of the picture as it is, which later drawings leave alone.
    static std::unique_ptr<platform::TBitmap> Kept() {
        auto kept = std::make_unique<platform::TBitmap>();
        kept->Assign(Form2->Image1->Picture());
        return kept;
    }

    // The views of the window over the whole picture, half a view apart, as the window paints
    // them, each against the same part of `whole`.
    static void ExpectViewsAsIn(const platform::TBitmap& whole) {
        platform::TImage& image = *Form2->Image1;
        const int width = image.width();
        const int height = image.height();
        for (int top = 0; top < height; top += kViewHeight / 2) {
            for (int left = 0; left < width; left += kViewWidth / 2) {
                // A view at the picture's edge shows what lies inside it.
                const QSize size(std::min(kViewWidth, width - left),
                                 std::min(kViewHeight, height - top));
                QImage shown(size, QImage::Format_RGB32);
                shown.fill(Qt::gray);
                image.render(&shown, QPoint(), QRegion(left, top, size.width(), size.height()));
                QImage expected(size, QImage::Format_RGB32);
                expected.fill(Qt::gray);
                whole.PaintRegion(expected, QPoint(left, top));
                const std::string difference = FirstDifference(shown, expected);
                ASSERT_EQ(difference, "") << "view at " << left << "," << top;
            }
        }
    }

    // Each used sheet printed from the kept picture against the same sheet of `whole`.
    static void ExpectPrintsAsIn(const platform::TBitmap& whole) {
        for (const auto& row : Form1->PrintSheets)
            for (const TSheetCell& cell : row) {
                if (!cell.Used) continue;
                const QByteArray printed = PrintedSheet(*Form1->PictureBitmap, cell.Rect);
                ASSERT_GT(printed.size(), 100) << "sheet " << cell.Number;
                ASSERT_TRUE(printed == PrintedSheet(whole, cell.Rect)) << "sheet " << cell.Number;
            }
    }

    // The scheme at the scale item, drawn whole and on demand: the same count, sheets, prints and
    // views; drawn on demand again, the same still.
    void ExpectSameAsWhole(int item) {
        Draw(item, false);
        const std::size_t operations = Form2->Image1->Picture().OperationCount();
        const std::unique_ptr<platform::TBitmap> whole = Kept();
        const Sheets sheets = SheetsOf(*Form1);
        const int pages = Form1->SheetPageCount;

        for (int time = 0; time < 2; ++time) {
            SCOPED_TRACE(time == 0 ? "drawn" : "drawn again");
            Draw(item, true);
            EXPECT_EQ(Form2->Image1->Picture().OperationCount(), operations);
            EXPECT_EQ(SheetsOf(*Form1), sheets);
            EXPECT_EQ(Form1->SheetPageCount, pages);
            // Printed first the first time: the rows are recorded by the print.
            if (time == 0) ExpectPrintsAsIn(*whole);
            ExpectViewsAsIn(*whole);
            if (time == 1) ExpectPrintsAsIn(*whole);
        }
    }
};

// Three switchboards of cascades, trunk-fed and direct panels, at each scale.
TEST_F(RowsOnDemand, GivesWhatTheWholeRecordingGives) {
    BuildGeneratedProject(3, 10, 8);
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE("scale item " + std::to_string(item));
        ExpectSameAsWhole(item);
    }
}

// The sheets a row marks are those its farthest labels reach. Lines with long names in the middle
// of a row reach past the row's last line, onto sheets of their own; names and brands the canvas
// measures whole (an arrow, Chinese) are measured so too.
TEST_F(RowsOnDemand, MarksTheSheetsOfTheFarthestLabels) {
    BuildGeneratedProject(2, 6, 8);
    const struct {
        int sw, panel, line;
        std::string name, brand;
    } changes[] = {
        {1, 2, 3, std::string(70, 'W'), ""},
        {1, 5, 0, std::string(45, 'M') + "→", ""},
        {2, 4, 5, "1-5", "ВВГнг→LS"},
        {2, 6, 6, "中文线路中文线路中文线路中文线路中文线路", "中文"},
    };
    for (const auto& c : changes) {
        const std::vector<TCxemaGrupd*> lines = SchemeLinesOf(GeneratedPanelNumber(c.sw, c.panel));
        ASSERT_GT(lines.size(), std::size_t(c.line));
        lines[c.line]->GroupName = c.name;
        if (!c.brand.empty()) lines[c.line]->CableBrand = c.brand;
    }
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE("scale item " + std::to_string(item));
        ExpectSameAsWhole(item);
    }
}

// Drawn again after its lines changed, the scheme shows them as they are now, the rows that
// changed and those that moved; the rows recorded before that stayed show as they were.
TEST_F(RowsOnDemand, DrawnAgainShowsTheLinesAsTheyAreNow) {
    BuildGeneratedProject(2, 6, 6);
    Draw(0, true);
    // Every row recorded; the picture kept while the scheme is drawn whole below, as a picture
    // shown stays while the scheme is drawn again.
    const std::unique_ptr<platform::TBitmap> before = Kept();
    ASSERT_FALSE(before->Image().isNull());

    const std::vector<TCxemaGrupd*> changed = SchemeLinesOf(GeneratedPanelNumber(1, 4));
    changed[2]->Power += 1.25L;
    changed[5]->BreakerRating = 63;
    const std::vector<TCxemaGrupd*> renamed = SchemeLinesOf(GeneratedPanelNumber(2, 1));
    renamed[0]->GroupName = "Новая";
    // A line fewer: the rest of that switchboard's rows keep their places, the picture narrows.
    TSitid* shortened = nullptr;
    for (TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot))
        for (TSitid* panel : chains::PanelsOf(*sw))
            if (panel->PanelNumber == GeneratedPanelNumber(2, 5)) shortened = panel;
    ASSERT_NE(shortened, nullptr);
    --shortened->SchemeGroupCount;

    Draw(0, false);
    const std::size_t operations = Form2->Image1->Picture().OperationCount();
    const std::unique_ptr<platform::TBitmap> whole = Kept();
    const Sheets sheets = SheetsOf(*Form1);
    Draw(0, true);
    EXPECT_EQ(Form2->Image1->Picture().OperationCount(), operations);
    EXPECT_EQ(SheetsOf(*Form1), sheets);
    ExpectViewsAsIn(*whole);
    EXPECT_EQ(FirstDifference(Form2->Image1->Picture().Image(), whole->Image()), "");
    ++shortened->SchemeGroupCount;
}

// The losses that reading each line for the scheme stores on the phase records, in tree order;
// with `clear`, set to -1 first, a loss no reading stores.
static std::vector<double> StoredLosses(bool clear = false) {
    std::vector<double> losses;
    const auto take = [&](double& loss, double& consumer) {
        if (clear) loss = consumer = -1;
        losses.insert(losses.end(), {loss, consumer});
    };
    for (TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot))
        for (TSitid* panel : chains::PanelsOf(*sw))
            for (int x = 0; x < 3; ++x) {
                for (TFasaGrup1d* r = panel->SinglePhaseByPhase[x].First; r;
                     r = r->SinglePhaseByPhase[x].Next)
                    take(r->VoltageLoss1, r->ConsumerVoltageLoss1);
                for (TFasaGrup2d* r = panel->TwoPhaseByPhase[x].First; r;
                     r = r->TwoPhaseByPhase[x].Next)
                    take(r->VoltageLoss2, r->ConsumerVoltageLoss2);
                for (TFasaGrup3d* r = panel->ThreePhaseByPhase[x].First; r;
                     r = r->ThreePhaseByPhase[x].Next)
                    take(r->VoltageLoss3, r->ConsumerVoltageLoss3);
            }
    return losses;
}

// Near the memory budget the scheme drawn on demand fails or fits exactly where the whole
// recording does: the same messages, scale, picture and sheets, and the same lines read (the
// losses their reading stores), for budgets around the least the whole scheme at 100 % needs.
// Each time on the project as generated, its lines' losses cleared: only reading them stores
// them.
TEST_F(RowsOnDemand, MeetsTheMemoryBudgetWhereTheWholeRecordingDoes) {
    struct Outcome {
        std::vector<std::string> messages;
        int kind = 0;
        int step = 0;
        std::size_t operations = 0;
        Sheets sheets;
        std::vector<double> losses;
    };
    const auto outcome = [&](std::int64_t budget, bool onDemand) {
        Outcome o;
        Form1->DropProject();
        BuildGeneratedProject(2, 4, 5);
        StoredLosses(true);
        DrawingMemoryBudget = budget;
        OutOfMemoryFallbacks = 0;
        responder_.AnswerFreely(
            [&](const platform::MessageRecord& message) {
                o.messages.push_back(message.text);
                return int(platform::mrOk);
            },
            {});
        SchemeRowsOnDemand = onDemand;
        Form1->ComboBox1->setCurrentIndex(0);
        Form1->ShowNetworkScheme();
        SchemeRowsOnDemand = true;
        responder_.AnswerFreely({}, {});
        o.kind = Form2->PictureKind();
        o.step = DrawingStep;
        o.operations = Form2->Image1->Picture().OperationCount();
        o.sheets = SheetsOf(*Form1);
        o.losses = StoredLosses();
        return o;
    };
    // The least budget the whole scheme fits in at 100 %.
    std::int64_t low = 0;
    std::int64_t high = std::int64_t(64) << 20;
    ASSERT_TRUE(outcome(high, false).messages.empty());
    while (high - low > 1) {
        const std::int64_t middle = (low + high) / 2;
        (outcome(middle, false).messages.empty() ? high : low) = middle;
    }
    const std::int64_t least = high;
    for (const std::int64_t budget : {std::int64_t(0), least / 3, least / 2, least * 3 / 4,
                                      least - 200, least - 1, least, least + 1}) {
        SCOPED_TRACE("budget " + std::to_string(budget) + " of " + std::to_string(least));
        const Outcome whole = outcome(budget, false);
        const Outcome onDemand = outcome(budget, true);
        EXPECT_EQ(onDemand.messages, whole.messages);
        EXPECT_EQ(onDemand.kind, whole.kind);
        EXPECT_EQ(onDemand.step, whole.step);
        EXPECT_EQ(onDemand.operations, whole.operations);
        EXPECT_EQ(onDemand.sheets, whole.sheets);
        EXPECT_EQ(onDemand.losses, whole.losses);
    }
}

// Drawn again and again after one line changed each time, every row recorded each time, the
// picture keeps the rows it shows and no more than a third as much again of rows it showed
// before, with the room its records keep to grow (at most the last block they took, which
// doubles): not every row recorded since it was first drawn.
TEST_F(RowsOnDemand, KeepsNoOldRowsItNoLongerShows) {
    BuildGeneratedProject(1, 8, 6);
    Draw(0, true);
    ASSERT_FALSE(Form2->Image1->Picture().Image().isNull());
    const std::int64_t whole = Form2->Image1->Picture().RecordBytes();
    std::int64_t most = whole;
    for (int change = 0; change < 24; ++change) {
        const std::vector<TCxemaGrupd*> lines =
            SchemeLinesOf(GeneratedPanelNumber(1, 1 + change % 8));
        lines[change % lines.size()]->Power += 0.5L;
        Draw(0, true);
        ASSERT_FALSE(Form2->Image1->Picture().Image().isNull());
        most = std::max(most, Form2->Image1->Picture().RecordBytes());
    }
    EXPECT_LE(most, whole * 7 / 4) << "recorded whole: " << whole;
}

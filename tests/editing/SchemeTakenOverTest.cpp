// A refresh's drawing of the general scheme takes over, unread, the switchboards it found and left
// as the last refresh left them: their rows of group lines, their own texts and figures. The
// picture after each change is the one the full path draws, reading every line; only the
// switchboards the change did not reach are taken over, and drawing them again gives what was
// taken over. The scheme drawn again with nothing changed takes over every switchboard, and at
// another scale the values of every row.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "app/SchemeWindow.h"
#include "drawings/DrawingState.h"
#include "drawings/GeneralScheme.h"
#include "editing/EditDialog.h"
#include "groups/Dan12.h"
#include "platform/Image.h"
#include "platform/PictureRecord.h"

namespace {

class SchemeTakenOver : public EditTest {
protected:
    void TearDown() override {
        SchemeDrawnForSettling::CheckRowsTakenOver(false);
        UseFasterPath(true);
        EditTest::TearDown();
    }

    // What the scheme window shows after a step, and the rows the step's refresh took over.
    struct Shown {
        std::size_t operations = 0;
        QImage image;
        // What the window's picture control paints of its top left corner.
        QImage view;
        int takenOver = 0;
        int switchboards = 0;
        int withLossesAnew = 0;
        int switchboardsWithLossesAnew = 0;
        int pictures = 0;
        // The window shows the very picture it showed before the step.
        bool samePicture = false;
    };

    using Steps = std::vector<std::function<void()>>;

    // The steps on two switchboards (the project's transformer named), after each what the window
    // shows.
    std::vector<Shown> ShownAfterEachStep(bool faster, const Steps& steps,
                                          const std::string& transformer = "") {
        UseFasterPath(faster);
        if (ProjectRoot) Form1->DropProject();
        Form1->ComboBox1->setCurrentIndex(0);
        BuildTwoSwitchboards();
        ProjectRoot->TransformerName = transformer;
        Refresh();
        std::vector<Shown> shown;
        for (const auto& step : steps) {
            const int before = SchemeDrawnForSettling::RowsTakenOver();
            const int switchboardsBefore = SchemeDrawnForSettling::SwitchboardsTakenOver();
            const int anewBefore = SchemeDrawnForSettling::RowsTakenOverWithLossesAnew();
            const int switchboardsAnewBefore =
                SchemeDrawnForSettling::SwitchboardsTakenOverWithLossesAnew();
            const int picturesBefore = SchemeDrawnForSettling::PicturesTakenOver();
            const std::shared_ptr<const platform::PictureRecord> pictureBefore =
                Form2->Image1->Picture().Record();
            step();
            EXPECT_EQ(Form2->PictureKind(), GeneralSchemePicture);
            const platform::TBitmap& picture = Form2->Image1->Picture();
            shown.push_back({picture.OperationCount(), picture.Image(),
                             Form2->Image1->grab(QRect(0, 0, 600, 400)).toImage(),
                             SchemeDrawnForSettling::RowsTakenOver() - before,
                             SchemeDrawnForSettling::SwitchboardsTakenOver() - switchboardsBefore,
                             SchemeDrawnForSettling::RowsTakenOverWithLossesAnew() - anewBefore,
                             SchemeDrawnForSettling::SwitchboardsTakenOverWithLossesAnew() -
                                 switchboardsAnewBefore,
                             SchemeDrawnForSettling::PicturesTakenOver() - picturesBefore,
                             picture.Record() == pictureBefore});
        }
        return shown;
    }

    // "Редактирование" > "Щиты": the panel deleted.
    void DeletePanel(const std::string& switchboard, const std::string& panel) {
        OpenPanels();
        ChooseLeft(switchboard);
        ChooseRight(panel);
        Delete();
        if (Form3->isVisible()) Form3->close();
    }

    // The steps on the full path, on the faster one with every take-over checked, and on the
    // faster one: each picture the full path's, nothing found different by the check.
    struct ThreeWays {
        std::vector<Shown> full;
        std::vector<Shown> checked;
        std::vector<Shown> faster;
    };
    ThreeWays ShownThreeWays(const Steps& steps, const std::string& transformer = "") {
        ThreeWays shown;
        shown.full = ShownAfterEachStep(false, steps, transformer);
        SchemeDrawnForSettling::CheckRowsTakenOver(true);
        const int different = SchemeDrawnForSettling::RowsTakenOverDifferent();
        shown.checked = ShownAfterEachStep(true, steps, transformer);
        EXPECT_EQ(SchemeDrawnForSettling::RowsTakenOverDifferent(), different);
        SchemeDrawnForSettling::CheckRowsTakenOver(false);
        shown.faster = ShownAfterEachStep(true, steps, transformer);
        EXPECT_EQ(shown.checked.size(), steps.size());
        EXPECT_EQ(shown.faster.size(), steps.size());
        for (std::size_t i = 0; i < shown.full.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            EXPECT_EQ(shown.full[i].takenOver, 0);
            EXPECT_EQ(shown.full[i].switchboards, 0);
            EXPECT_EQ(shown.full[i].withLossesAnew, 0);
            EXPECT_EQ(shown.full[i].switchboardsWithLossesAnew, 0);
            EXPECT_EQ(shown.full[i].pictures, 0);
            EXPECT_FALSE(shown.full[i].samePicture);
            for (const Shown* way : {&shown.checked[i], &shown.faster[i]}) {
                EXPECT_EQ(way->operations, shown.full[i].operations);
                EXPECT_TRUE(way->image == shown.full[i].image);
                EXPECT_TRUE(way->view == shown.full[i].view);
            }
        }
        return shown;
    }
};

TEST_F(SchemeTakenOver, TheSwitchboardsAChangeDidNotReach) {
    const Steps steps = {
        [&] { ChangeFeeder("1", "1", 25); },
        [&] { Form1->N63->trigger(); },
        [&] { Choose(Form1->ComboBox1, "75%"); },
        [&] { ChangeFeeder("2", "4", 30); },
        [&] {
            responder_.AnswerEveryMessage("", platform::mrOk);
            ChangeFeeder("1", "3", 5000);
        },
        [&] { ChangeFeeder("1", "2", 12); },
        [&] { DeletePanel("1", "2"); },
        [&] { Refresh(); },
    };
    const auto [full, checked, faster] = ShownThreeWays(steps);
    ASSERT_EQ(full.size(), 8u);
    // Panel 1's feeder: switchboard 2 with its two panels; the scheme shown again from the menu,
    // nothing changed since: both switchboards, all five rows; at the scale "75%": the five rows'
    // values, the switchboards drawn at their new places; panel 4's feeder: switchboard 1 with
    // its three; the feeder refused and panel 2's feeder: switchboard 2 again (the refusal puts
    // switchboard 1 back, and its refresh selects it again); panel 2 deleted: the project's load
    // changes every loss, and switchboard 2, its own voltages as they were, is placed again whole
    // with its two rows taken over with their voltages anew; a refresh with nothing changed leaves
    // both alone. From the menu, and by that refresh, the picture shown is shown again as it is:
    // no operation of it is recorded anew.
    const int taken[] = {2, 5, 5, 3, 2, 2, 2, 4};
    const int switchboards[] = {1, 2, 0, 1, 1, 1, 1, 2};
    const int withLossesAnew[] = {0, 0, 0, 0, 0, 0, 2, 0};
    const int switchboardsWithLossesAnew[] = {0, 0, 0, 0, 0, 0, 1, 0};
    for (std::size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        const bool shownAgain = i == 1 || i == 7;
        EXPECT_EQ(checked[i].pictures, shownAgain ? 1 : 0);
        EXPECT_FALSE(checked[i].samePicture);
        EXPECT_EQ(faster[i].pictures, shownAgain ? 1 : 0);
        EXPECT_EQ(faster[i].samePicture, shownAgain);
        for (const Shown* shown : {&checked[i], &faster[i]}) {
            EXPECT_EQ(shown->takenOver, taken[i]);
            EXPECT_EQ(shown->switchboards, switchboards[i]);
            EXPECT_EQ(shown->withLossesAnew, withLossesAnew[i]);
            EXPECT_EQ(shown->switchboardsWithLossesAnew, switchboardsWithLossesAnew[i]);
        }
    }
    // Each change but the refused one changed what the scheme shows; shown again, it is the same.
    EXPECT_TRUE(full[1].image == full[0].image);
    EXPECT_TRUE(full[7].image == full[6].image);
    for (std::size_t i : {2u, 3u, 5u, 6u}) EXPECT_FALSE(full[i].image == full[i - 1].image) << i;
}

// With the project's transformer (1000 kVA), a deletion on switchboard 1 changes the losses of
// switchboard 2 by the transformer's share. Panel 3 (52 kW) gone, switchboard 2's bus voltages,
// shown in whole volts, stay: it is placed again whole, its rows with their voltages anew. Panel 1
// (100 kW) gone, they rise: its own texts are drawn again, its rows still taken over.
TEST_F(SchemeTakenOver, ASwitchboardOnlyTheLoadReached) {
    const Steps steps = {[&] { DeletePanel("1", "3"); }, [&] { DeletePanel("1", "1"); }};
    const auto [full, checked, faster] = ShownThreeWays(steps, "ТМ-1000/10");
    ASSERT_EQ(full.size(), 2u);
    for (const std::vector<Shown>* way : {&checked, &faster}) {
        EXPECT_EQ((*way)[0].switchboards, 1);
        EXPECT_EQ((*way)[0].switchboardsWithLossesAnew, 1);
        EXPECT_EQ((*way)[1].switchboards, 0);
        EXPECT_EQ((*way)[1].switchboardsWithLossesAnew, 0);
        for (const Shown& shown : *way) EXPECT_EQ(shown.withLossesAnew, 2);
    }
    EXPECT_FALSE(full[1].image == full[0].image);
}

}  // namespace

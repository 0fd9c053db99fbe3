// The order of a switchboard whose panels hang on a trunk member: the feed repair pulls them
// behind the member, the trunk's order puts the next member back in front of them. A refresh of
// the order it left takes no panel's lines off and back again.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "EditFixture.h"
#include "TreeBuilder.h"
#include "TreeLookup.h"
#include "app/Mainform.h"

namespace {

class SettledOrder : public EditTest {
protected:
    void TearDown() override {
        if (Form1) Form1->Hooks.DistributeCurrentPanel = distribute_;
        EditTest::TearDown();
    }

    // Trunk 10 <- 13 <- 3, panels 29 and 28 hanging on member 13; the switchboard is marked as
    // changed, as the new-panel remedy leaves it.
    void BuildHangingOnAMember() {
        BuildSwitchboard(1, "10^ 13<10@10+ 3<13@10 29/13 28/13");
        AddLoads(3, {12, 8});
        LoadEveryPanel();
        SwitchboardNumbered(1)->ChangedMark = 1;
    }

    // Counts, panel by panel, the group lines distributed again by the tree edits: an exchange
    // of panels takes the lines of both off, puts them back and distributes them.
    void CountDistributions() {
        distribute_ = Form1->Hooks.DistributeCurrentPanel;
        Form1->Hooks.DistributeCurrentPanel = [this] {
            if (const TSitid* panel = ProjectRoot->CurrentPanel())
                ++distributed_[panel->PanelNumber];
            if (distribute_) distribute_();
        };
    }
    // The panels distributed more than once.
    std::map<int, int> Repeated() const {
        std::map<int, int> repeated;
        for (const auto& [panel, times] : distributed_)
            if (times > 1) repeated[panel] = times;
        return repeated;
    }

    std::map<int, int> distributed_;
    std::function<void()> distribute_;
};

TEST_F(SettledOrder, ASecondRefreshMovesNoPanel) {
    BuildHangingOnAMember();
    Refresh();
    const std::vector<int> settled = {10, 13, 3, 29, 28};
    ASSERT_EQ(PanelOrder(1), settled);
    const std::vector<std::string> lines = GroupsOf(3);

    CountDistributions();
    Refresh();
    EXPECT_EQ(Repeated(), (std::map<int, int>{})) << "panels were exchanged there and back";
    EXPECT_EQ(PanelOrder(1), settled);
    EXPECT_EQ(GroupsOf(3), lines);

    distributed_.clear();
    Refresh();
    EXPECT_EQ(Repeated(), (std::map<int, int>{})) << "panels were exchanged there and back";
    EXPECT_EQ(PanelOrder(1), settled);
}

// Appended at the end of the chain, a panel hanging on the member goes where the repair and the
// trunk's order put it, behind the trunk, with its group lines; the next refresh moves nothing
// there and back.
TEST_F(SettledOrder, APanelAppendedTakesItsPlaceOnce) {
    BuildSwitchboard(1, "10^ 13<10@10+ 3<13@10 29/13 7 28/13");
    LoadEveryPanel();
    SwitchboardNumbered(1)->ChangedMark = 1;
    CountDistributions();

    Refresh();
    EXPECT_EQ(PanelOrder(1), (std::vector<int>{10, 13, 3, 29, 28, 7}));
    for (int panel : {10, 13, 3, 29, 28, 7})
        EXPECT_EQ(GroupsOf(panel), (std::vector<std::string>{"Н1-" + std::to_string(panel)}));

    distributed_.clear();
    Refresh();
    EXPECT_EQ(Repeated(), (std::map<int, int>{})) << "panels were exchanged there and back";
    EXPECT_EQ(PanelOrder(1), (std::vector<int>{10, 13, 3, 29, 28, 7}));
}

}  // namespace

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

// Shapes whose order used to come out one refresh at a time: a trunk member standing in front of
// the panel that feeds it (its Position the lower), members fed from one panel, panels hanging on
// a member that another cascade's member passes. One refresh gives the order the next leaves
// as it is: each head with its members behind it in ascending Position, each panel hanging on a
// member right behind it.
TEST_F(SettledOrder, OneRefreshReachesTheOrderTheNextKeeps) {
    const struct {
        const char* panels;
        std::vector<int> settled;
    } cases[] = {
        // Head 1, members 6 5 4 2 by Position (6 fed from 4), 3 hanging on the last.
        {"8/7 6<4@1 5<1@1 3/2 9^ 1^ 7+ 4<1@1 2+<1@1", {7, 8, 1, 6, 5, 4, 2, 3, 9}},
        // Member 5 fed from member 2 of a higher Position; 1 and 4 hang on 2.
        {"5<2@3 1/2 2+<3@3 3^ 4/2", {3, 5, 2, 1, 4}},
        // 7 hangs on member 5 of head 2; head 6's member 4 passes it on the way to its head.
        {"3 2^ 1/4 5+<2@2 4+<6@6 7/5 6^", {3, 2, 5, 7, 6, 4, 1}},
        // Member 2 fed from member 3 of a higher Position: panel 5 leaves the trunk.
        {"2<3@1 1^ 5 3<1@1", {1, 2, 3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panels);
        if (ProjectRoot) Form1->DropProject();
        BuildSwitchboard(1, c.panels);
        LoadEveryPanel();
        SwitchboardNumbered(1)->ChangedMark = 1;
        Refresh();
        EXPECT_EQ(PanelOrder(1), c.settled);
        Refresh();
        EXPECT_EQ(PanelOrder(1), c.settled) << "the second refresh moved panels";
        for (int panel : c.settled)
            EXPECT_EQ(GroupsOf(panel), (std::vector<std::string>{"Н1-" + std::to_string(panel)}));
    }
}

}  // namespace

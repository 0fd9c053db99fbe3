// The cascade walkers of the main window, on the current switchboard.
#include <gtest/gtest.h>

#include "ModelSupport.h"

namespace {

using CascadeWalkers = ModelTest;

std::string Sequences(const TGrsed& sw) {
    std::string out;
    for (const TSitid* p = sw.Panels.First; p; p = p->Panels.Next) {
        if (!out.empty()) out += ' ';
        out += std::to_string(p->PanelNumber) + "=" + std::to_string(p->CascadeSequence) +
               (p->CascadeEnd ? "!" : "");
    }
    return out;
}

struct NumberingCase {
    const char* panels;
    int from;              // the panel the numbering starts at
    int members;           // result
    const char* numbered;  // "panel=sequence", "!" marks the cascade end
    int current;           // current panel afterwards, 0 = none
};

TEST_F(CascadeWalkers, NumberPanelCascade) {
    const std::vector<NumberingCase> cases = {
        {"1:head 2:1^1 3:2^1", 1, 2, "1=1 2=2 3=3!", 3},
        // A member standing before its feeder is missed.
        {"3:2^1 1:head 2:1^1", 1, 1, "3=0 1=1 2=2!", 2},
        // A head without members: nothing marked, no current panel.
        {"1:head 2", 1, 0, "1=1 2=0", 0},
        // Starting at a member: it is numbered 1.
        {"1:head 2:1^1 3:2^1", 2, 2, "1=0 2=1 3=2!", 3},
    };
    for (const auto& c : cases) {
        NewProject();
        TGrsed* sw = AddSwitchboard(1);
        AddPanels(1, c.panels);
        MakeCurrent(sw);
        EXPECT_EQ(editing.NumberPanelCascade(Panel(c.from)), c.members) << c.panels;
        EXPECT_EQ(Sequences(*sw), c.numbered) << c.panels;
        const TSitid* current = ProjectRoot->CurrentPanel();
        EXPECT_EQ(current ? current->PanelNumber : 0, c.current) << c.panels;
    }
}

TEST_F(CascadeWalkers, NumberingClearsTheOldEndMarksOfTheCascade) {
    TGrsed* sw = AddSwitchboard(1);
    AddPanels(1, "1:head 2:1^1 3:2^1 7:head 8:7^7");
    MakeCurrent(sw);
    editing.NumberPanelCascade(Panel(7));
    editing.NumberPanelCascade(Panel(1));
    ASSERT_EQ(Panel(3)->CascadeEnd, 1);
    // A panel connected behind the old end: only the new end is marked.
    AddPanel(1, "4:3^1");
    MakeCurrent(sw);
    EXPECT_EQ(editing.NumberPanelCascade(Panel(1)), 3);
    EXPECT_EQ(Sequences(*sw), "1=1 2=2 3=3 7=1 8=2! 4=4!");
}

TEST_F(CascadeWalkers, NumberingSpreadsTheHeadsCascadeFlag) {
    TGrsed* sw = AddSwitchboard(1);
    AddPanels(1, "1:head 2:1^1 3:2^1 5");
    Panel(1)->CascadeFlag = 1;
    Panel(5)->CascadeFlag = 0;
    MakeCurrent(sw);
    editing.NumberPanelCascade(Panel(1));
    EXPECT_EQ(Panel(2)->CascadeFlag, 1);
    EXPECT_EQ(Panel(3)->CascadeFlag, 1);
    EXPECT_EQ(Panel(5)->CascadeFlag, 0);
    EXPECT_EQ(editing.NumberPanelCascade(nullptr), 0);
}

struct HeadCase {
    const char* panels;
    int given;     // 0 = null
    int before;    // current panel before the call
    int expected;  // current panel afterwards
};

TEST_F(CascadeWalkers, SelectCascadeHead) {
    const std::vector<HeadCase> cases = {
        {"1:head 2:1^1 3:2^1", 3, 2, 1},  // a member: its head
        {"5 1:head 2:1^1", 2, 5, 1},      // found searching backwards from the tail
        {"1:head 2:1^1", 1, 2, 1},        // a head is its own head
        {"4 5 2:9^9", 2, 5, 4},           // head missing: the first panel
        {"4 5 2:1^1", 5, 4, 4},           // a plain panel: nothing changes
        {"4 5 2:1^1", 0, 5, 5},           // null: nothing changes
        // A panel with the head's number that does not head a cascade is not the head.
        {"6 1 2:1^1", 2, 1, 6},
    };
    for (const auto& c : cases) {
        NewProject();
        TGrsed* sw = AddSwitchboard(1);
        AddPanels(1, c.panels);
        MakeCurrent(sw, Panel(c.before));
        editing.SelectCascadeHead(c.given ? Panel(c.given) : nullptr);
        const TSitid* current = ProjectRoot->CurrentPanel();
        EXPECT_EQ(current ? current->PanelNumber : 0, c.expected) << c.panels << " / " << c.given;
    }
}

TEST_F(CascadeWalkers, PrevSwitchboardFlaggedPanelPos) {
    TGrsed* a = AddSwitchboard(1);
    TGrsed* b = AddSwitchboard(2);
    TGrsed* c = AddSwitchboard(3);
    a->SchemeOrder = 0;
    b->SchemeOrder = 1;
    c->SchemeOrder = 2;
    // Switchboard 1: unfed panels 10, 11, 13 (places 0, 1, 2); 12 is fed from 11 and flagged,
    // so it gives the place of 11; 13 flagged last gives 2.
    AddPanels(1, "10 11 12:11^11 13");
    AddPanels(2, "20 21");
    AddPanels(3, "30");
    Panel(12)->OnTrunk = 1;
    EXPECT_EQ(editing.PrevSwitchboardFlaggedPanelPos(1), 1);
    EXPECT_EQ(ProjectRoot->CurrentSwitchboard(), a);
    Panel(13)->OnTrunk = 1;
    EXPECT_EQ(editing.PrevSwitchboardFlaggedPanelPos(1), 2);

    EXPECT_EQ(editing.PrevSwitchboardFlaggedPanelPos(0), 0);
    EXPECT_EQ(editing.PrevSwitchboardFlaggedPanelPos(2), 0);  // switchboard 2 has no flagged panel
    EXPECT_EQ(ProjectRoot->CurrentSwitchboard(), b);
    Panel(30)->OnTrunk = 1;
    EXPECT_EQ(editing.PrevSwitchboardFlaggedPanelPos(3), 0);  // the last one is never examined
    EXPECT_EQ(editing.PrevSwitchboardFlaggedPanelPos(9), 0);  // no such order
}

// The places found in one walk answer as the walk from the first switchboard does for every
// order, and leave the root's switchboard cursor where it leaves it: with the orders as the
// scheme numbers them, with an order twice, with a count short of the chain, past it, and none.
struct FlaggedPlacesCase {
    const char* what;
    std::vector<int> orders;  // each switchboard's SchemeOrder, in chain order
    int count;                // the root's SwitchboardCount
};

TEST_F(CascadeWalkers, FlaggedPanelPlacesAnswerAsTheWalk) {
    const std::vector<FlaggedPlacesCase> cases = {
        {"numbered in order", {0, 1, 2, 3}, 4},
        {"one order twice", {0, 1, 1, 2}, 4},
        {"the count short of the chain", {0, 1, 2, 3}, 2},
        {"the count past the chain", {0, 1, 2}, 6},
        {"one switchboard counted", {0, 1, 2}, 1},
        {"none counted", {0, 1, 2}, 0},
    };
    for (const FlaggedPlacesCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewProject();
        for (std::size_t k = 0; k < c.orders.size(); ++k) {
            const int number = int(k) + 1;
            TGrsed* sw = AddSwitchboard(number);
            sw->SchemeOrder = c.orders[k];
            // Switchboard k: k + 1 unfed panels, the last of them on a trunk (its place k), and
            // one fed from it after them.
            std::string panels;
            for (int p = 0; p <= int(k); ++p) panels += std::to_string(number * 10 + p) + " ";
            panels += std::to_string(number * 10 + 9) + ":" + std::to_string(number * 10 + int(k)) +
                      "^" + std::to_string(number * 10 + int(k));
            AddPanels(number, panels);
            Panel(number * 10 + int(k))->OnTrunk = 1;
        }
        ProjectRoot->SwitchboardCount = c.count;
        TreeEditing::FlaggedPanelPlaces places;
        // Asked in the order the scheme's drawing asks, from the last switchboard back, then
        // again from the first: the answers kept are those of the walk.
        std::vector<int> asked;
        for (int order = int(c.orders.size()) + 1; order >= 0; --order) asked.push_back(order);
        for (int order = 0; order <= int(c.orders.size()) + 1; ++order) asked.push_back(order);
        for (const int order : asked) {
            ProjectRoot->Switchboards.Cursor = nullptr;
            const int walked = editing.PrevSwitchboardFlaggedPanelPos(order);
            const TGrsed* walkedTo = ProjectRoot->Switchboards.Cursor;
            ProjectRoot->Switchboards.Cursor = nullptr;
            EXPECT_EQ(places.Of(order), walked) << "order " << order;
            EXPECT_EQ(ProjectRoot->Switchboards.Cursor, walkedTo) << "order " << order;
        }
    }
    // Worked by hand, the orders as the scheme numbers them: order 3 asks for switchboard 3
    // (order 2), whose trunk panel 32 stands third among its unfed panels.
    NewProject();
    for (int number = 1; number <= 4; ++number) {
        AddSwitchboard(number)->SchemeOrder = number - 1;
        AddPanels(number, std::to_string(number * 10) + " " + std::to_string(number * 10 + 1) +
                              " " + std::to_string(number * 10 + 2));
    }
    Panel(32)->OnTrunk = 1;
    TreeEditing::FlaggedPanelPlaces places;
    EXPECT_EQ(places.Of(3), 2);
    EXPECT_EQ(ProjectRoot->Switchboards.Cursor->SwitchboardNumber, 3);
    EXPECT_EQ(places.Of(4), 0);  // the last switchboard is never examined
    EXPECT_EQ(places.Of(0), 0);
}

}  // namespace

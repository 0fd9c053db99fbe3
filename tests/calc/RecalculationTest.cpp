// The recalculation driver: sixteen passes, the current panel's distributions and the cursors
// (the steps the tree edits run through their hooks are tested with the windows).
#include <gtest/gtest.h>

#include <vector>

#include "CalcSupport.h"
#include "TreeImage.h"
#include "calc/Recalculation.h"

namespace {

using Recalculation = CalcTest;

TEST_F(Recalculation, AProjectWithoutSwitchboardsIsLeftAsItWas) {
    TGrsed& root = *ProjectRoot;
    root.TotalCurrentA = 12.5;
    root.TotalCosPhiB = 0.7;
    root.TotalPhasePowerC = 3;
    root.TotalDesignCurrent = 8;
    const TGrsedFields before = root;
    NetworkCalculation().RecalculateNetwork();
    EXPECT_TRUE(static_cast<const TGrsedFields&>(root) == before);
}

TEST_F(Recalculation, NothingHappensWithoutAProject) {
    DeleteProjectTree(ProjectRoot);
    NetworkCalculation().RecalculateNetwork();
    EXPECT_EQ(ProjectRoot, nullptr);
}

// The last pass leaves no switchboard current. A second call right after therefore distributes
// nothing (a changed line is not taken up), while passes 4-16 run as usual (a changed demand
// factor is).
TEST_F(Recalculation, TwoCallsInARow) {
    AddSwitchboard(1);
    AddPanel(1, "1");
    AddSingle(1, "g1", 6);
    MakeCurrent(1);
    NetworkCalculation calculation;
    calculation.RecalculateNetwork();
    TSitid& panel = *Panel(1);
    EXPECT_EQ(ProjectRoot->Switchboards.Cursor, nullptr);
    EXPECT_EQ(panel.SinglePhasePowerA, 6.0L);
    EXPECT_EQ(panel.DesignPower, 6.0);

    panel.SinglePhaseGroups.First->Power1 = 9;
    panel.DemandFactor = 0.5;
    calculation.RecalculateNetwork();
    EXPECT_EQ(panel.SinglePhasePowerA, 6.0L);
    EXPECT_EQ(panel.InstalledPower, 6.0);
    EXPECT_EQ(panel.DesignPower, 3.0);
    EXPECT_EQ(ProjectRoot->TotalDesignPower, 3.0);

    // With the cursors put back the line is distributed again.
    MakeCurrent(1);
    calculation.RecalculateNetwork();
    EXPECT_EQ(panel.SinglePhasePowerA, 9.0L);
    EXPECT_EQ(panel.DesignPower, 4.5);
}

// Only the current panel is distributed; another panel keeps its distribution until it is
// current, while its loads still reach the totals.
TEST_F(Recalculation, APanelThatIsNotCurrentKeepsItsDistribution) {
    AddSwitchboard(1);
    AddPanels(1, "1 2");
    AddSingle(1, "g1", 2);
    AddSingle(2, "g2", 5);
    DistributeAll();
    Panel(2)->SinglePhaseGroups.First->Power1 = 7;
    MakeCurrent(1);
    NetworkCalculation().RecalculateNetwork();
    EXPECT_EQ(Panel(2)->SinglePhasePowerA, 5.0L);
    EXPECT_EQ(SingleRecords(*Panel(2), 0)[0]->Power1, 5.0L);
    EXPECT_EQ(ProjectRoot->TotalInstalledPower, 7.0);
}

// Where the cursors of the root, its switchboards and their panels stand: the switchboards by
// their place in the chain (from 0, -1 for none), the panels by their numbers (0 for none).
struct Cursors {
    int boardCursor = -1;
    int boardWalker = -1;
    std::vector<int> panelCursors;
    std::vector<int> panelWalkers;
    bool operator==(const Cursors&) const = default;
};

Cursors CursorsOf(const TGrsed& root) {
    Cursors c;
    const auto number = [](const TSitid* p) { return p ? p->PanelNumber : 0; };
    int at = 0;
    for (const TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next, ++at) {
        if (root.Switchboards.Cursor == sw) c.boardCursor = at;
        if (root.Switchboards.Walker == sw) c.boardWalker = at;
        c.panelCursors.push_back(number(sw->Panels.Cursor));
        c.panelWalkers.push_back(number(sw->Panels.Walker));
    }
    return c;
}

// The distribution of every panel at once, switchboards side by side, with the load passes of
// each switchboard beside its distributions, against the panels made current one by one as the
// opening walked them and the load passes of the whole project after them: the same records in
// every result chain, the same loads and totals, and the cursors where those walks leave them. The
// last switchboard's panels have no lines (the root's walker stays on the switchboard before it),
// one switchboard has no panel, one panel no line, every fourth switchboard's panels form a
// cascade; the switchboards outnumber the processor's cores here, so some threads take several.
TEST_F(Recalculation, EveryPanelDistributedAtOnceAsOneByOne) {
    const auto build = [&] {
        int panel = 0;
        for (int sw = 1; sw <= 24; ++sw) {
            AddSwitchboard(sw);
            if (sw == 5) continue;
            const int head = panel + 1;
            for (int k = 0; k < 1 + sw % 3; ++k) {
                const std::string number = std::to_string(++panel);
                const std::string cascade =
                    k == 0 ? ":head" : ":" + std::to_string(panel - 1) + "^" + std::to_string(head);
                AddPanel(sw, number + (sw % 4 == 1 ? cascade : ""), k == 1 ? 0.8 : 1.0);
                if (sw == 24 || panel == 7) continue;
                for (int g = 0; g < 2 + (panel + g) % 5; ++g) {
                    const std::string name = std::to_string(panel) + "." + std::to_string(g);
                    const long double p = 1 + (panel * 7 + g * 3) % 11;
                    AddSingle(panel, name + "a", p, 0.9);
                    AddTwo(panel, name + "b", p / 2, p / 3 + g, 0.8, 0.95);
                    AddThree(panel, name + "c", {p, p / 4 + g, 2 * g + 0.5L}, {0.85, 0.9, 1.0});
                }
            }
        }
    };
    build();
    TGrsed& root = *ProjectRoot;
    for (TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next) {
        root.Switchboards.Cursor = sw;
        for (TSitid* p = sw->Panels.First; p; p = p->Panels.Next) {
            if (p->SchemeGroupCount <= 0) continue;
            sw->Panels.Cursor = p;
            RunDistributionPasses(root);
        }
    }
    const Cursors oneByOneCursors = CursorsOf(root);
    ASSERT_EQ(oneByOneCursors.boardCursor, 23);
    ASSERT_EQ(oneByOneCursors.boardWalker, 22);

    RunLoadPasses(root);
    const TreeImage loaded = ImageOf(root);
    const Cursors loadedCursors = CursorsOf(root);
    ASSERT_GT(root.TotalInstalledPower, 0.0);

    NewProject();
    build();
    RunEveryPass(*ProjectRoot);
    EXPECT_EQ(DifferencesText(loaded, ImageOf(*ProjectRoot)), "");
    EXPECT_TRUE(CursorsOf(*ProjectRoot) == loadedCursors);
}

}  // namespace

// The recalculation driver: sixteen passes, the current panel's distributions and the cursors
// (the steps the tree edits run through their hooks are tested with the windows).
#include <gtest/gtest.h>

#include "CalcSupport.h"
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

}  // namespace

// The recalculation of the current switchboard after a line was added to its panel (each panel
// on a trunk line, whose feeder carries its load): its panel's feeder carries the new load, the
// section totals count both switchboards, and every panel cursor ends past its switchboard's last
// panel, as the walk of every panel leaves it.
//   Panel 1: two balanced lines of 1 kW per phase at cos phi 1: 2000 / 219.3931 = 9.116 -> 9.12 A
//   per phase; panel 2 keeps its 1 kW: 1000 / 219.3931 = 4.558 -> 4.56 A; the section 3 kW per
//   phase: 3000 / 219.3931 = 13.674 -> 13.67 A.
TEST_F(Recalculation, TheCurrentSwitchboardsFeedersAndTheSectionTotals) {
    AddSwitchboard(1);
    AddSwitchboard(2);
    AddPanels(1, "1+trunk");
    AddPanels(2, "2+trunk");
    AddThree(1, "h1", {1, 1, 1});
    AddThree(2, "h2", {1, 1, 1});
    DistributeAll();
    RunLoadPasses(*ProjectRoot);
    EXPECT_EQ(Panel(1)->FeederCurrentA, Hundredths(4.56));
    AddThree(1, "h3", {1, 1, 1});
    MakeCurrent(1);
    Switchboard(2)->Panels.Cursor = Panel(2);
    NetworkCalculation().RecalculateCurrentSwitchboard();
    EXPECT_EQ(Panel(1)->FeederCurrentA, Hundredths(9.12));
    EXPECT_EQ(Panel(1)->FeederCurrentC, Hundredths(9.12));
    EXPECT_EQ(Panel(1)->FeederNeutralCurrent, 0.0);
    EXPECT_EQ(Panel(2)->FeederCurrentB, Hundredths(4.56));
    EXPECT_EQ(ProjectRoot->TotalCurrentA, Hundredths(13.67));
    EXPECT_EQ(Switchboard(1)->Panels.Cursor, nullptr);
    EXPECT_EQ(Switchboard(2)->Panels.Cursor, nullptr);
    EXPECT_EQ(ProjectRoot->Switchboards.Cursor, nullptr);
}

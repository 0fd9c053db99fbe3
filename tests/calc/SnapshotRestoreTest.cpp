// The project snapshot of the group-entry window and its restore after a rejected change.
#include <gtest/gtest.h>

#include "CalcSupport.h"
#include "calc/Recalculation.h"
#include "model/Chains.h"
#include "model/ChangeUnderWay.h"

namespace {

class SnapshotRestore : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddSwitchboard(1);
        AddSwitchboard(2);
        AddPanels(1, "1 2 3");
        AddPanels(2, "4");
        AddSingle(1, "g1", 4);
        AddSingle(2, "g2", 3);
        AddSingle(4, "g4", 2);
        DistributeAll();
        RunLoadPasses(*ProjectRoot);
    }

    // The snapshot's switchboard, with its second panel current, as the dialogs leave it.
    void MakeSwitchboardOneCurrent() {
        ProjectRoot->Switchboards.Cursor = Switchboard(1);
        Switchboard(1)->Panels.Cursor = Panel(2);
    }

    ChangeUnderWay change;
};

// A group line added and rejected: after the rollback the root, the switchboard and its panels
// hold the snapshot's values in every field of their level, whatever the recalculation and the
// selection wrote; other switchboards keep the recalculated values.
TEST_F(SnapshotRestore, TheRollbackPutsBackEveryNodeValue) {
    MakeSwitchboardOneCurrent();
    change.TakeProjectSnapshot();
    const TGrsedFields rootBefore = *ProjectRoot;
    const TGrsedFields switchboardBefore = *Switchboard(1);
    std::vector<TSitidFields> panelsBefore;
    for (int n : {1, 2, 3}) panelsBefore.push_back(*Panel(n));

    // The change: a line on panel 2 and one on panel 4 of the other switchboard, recalculated;
    // the selection's results written into the nodes.
    AddSingle(2, "g5", 6);
    AddSingle(4, "g6", 1);
    DistributeAll();
    RunLoadPasses(*ProjectRoot);
    ProjectRoot->TransformerBreakerRating = 250;
    Switchboard(1)->SwitchboardBreakerRating = 160;
    Panel(2)->PanelBreakerRating = 63;
    ASSERT_EQ(Panel(2)->SinglePhaseCount, 2);
    const TSitidFields otherPanel = *Panel(4);
    ASSERT_EQ(otherPanel.InstalledPower, 3.0);

    MakeSwitchboardOneCurrent();
    EXPECT_TRUE(change.RestoreProjectSnapshot());
    EXPECT_TRUE(static_cast<const TGrsedFields&>(*ProjectRoot) == rootBefore);
    EXPECT_TRUE(static_cast<const TGrsedFields&>(*Switchboard(1)) == switchboardBefore);
    // Every value of the snapshot but the group counts, which follow the chains as they are:
    // panel 2 still holds the line, so its scheme and single-phase counts are 2.
    panelsBefore[1].SchemeGroupCount = 2;
    panelsBefore[1].SinglePhaseCount = 2;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(static_cast<const TSitidFields&>(*Panel(i + 1)) == panelsBefore[i]) << i;
    EXPECT_EQ(Panel(2)->SinglePhaseCount, 2);
    EXPECT_EQ(Panel(2)->PanelBreakerRating, 0.0);
    EXPECT_TRUE(static_cast<const TSitidFields&>(*Panel(4)) == otherPanel);
    // Group records and chains are not part of the snapshot.
    EXPECT_EQ(chains::Length(Panel(2)->SinglePhaseGroups, chains::SinglePhaseLink{}), 2);
    // The switchboard cursor stays; the panel cursor stands past the last restored panel.
    EXPECT_EQ(ProjectRoot->Switchboards.Cursor, Switchboard(1));
    EXPECT_EQ(Switchboard(1)->Panels.Cursor, nullptr);

    // The snapshot is not used up: restoring again gives the same values.
    Panel(3)->OwnCurrentA = 77;
    EXPECT_TRUE(change.RestoreProjectSnapshot());
    EXPECT_TRUE(static_cast<const TSitidFields&>(*Panel(3)) == panelsBefore[2]);
}

TEST_F(SnapshotRestore, ASwitchboardWithoutPanels) {
    NewProject();
    TGrsed& sw = *AddSwitchboard(7);
    ProjectRoot->Switchboards.Cursor = &sw;
    sw.SwitchboardCosPhiA = 0.75;
    ProjectRoot->TotalCurrentB = 3;
    change.TakeProjectSnapshot();
    EXPECT_EQ(change.Taken().PanelSnapshotCount, 0);
    sw.SwitchboardCosPhiA = 0.5;
    ProjectRoot->TotalCurrentB = 9;
    change.RestoreProjectSnapshot();
    EXPECT_EQ(sw.SwitchboardCosPhiA, 0.75);
    EXPECT_EQ(ProjectRoot->TotalCurrentB, 3.0);
    EXPECT_EQ(sw.Panels.Cursor, nullptr);
}

// The restore walk ends with the shortest of the restored count, the snapshot and the chain.
TEST_F(SnapshotRestore, TheWalkIsBoundedByCountSnapshotAndChain) {
    MakeSwitchboardOneCurrent();
    change.TakeProjectSnapshot();
    ASSERT_EQ(change.Taken().PanelSnapshotCount, 3);
    TGrsed& sw = *Switchboard(1);

    // A panel connected after the snapshot, and a restored count beyond snapshot and chain: the
    // snapshot's three panels are restored, the new one is left alone.
    TSitid& added = *AddPanel(1, "9");
    added.OwnCurrentA = 55;
    Panel(3)->OwnCurrentA = 66;
    ChangeUnderWay::Snapshot altered = change.Taken();
    altered.SwitchboardSnapshots[1].PanelCount = 9;
    change.PutBackTaken(altered);
    ProjectRoot->Switchboards.Cursor = &sw;
    change.RestoreProjectSnapshot();
    EXPECT_EQ(Panel(3)->OwnCurrentA, change.Taken().PanelSnapshots[2].OwnCurrentA);
    EXPECT_EQ(added.OwnCurrentA, 55.0);
    EXPECT_EQ(added.PanelNumber, 9);
    EXPECT_EQ(sw.Panels.Cursor, &added);

    // A snapshot count beyond the snapshot's records changes nothing of that.
    altered = change.Taken();
    altered.PanelSnapshotCount = 12;
    change.PutBackTaken(altered);
    change.RestoreProjectSnapshot();
    EXPECT_EQ(added.PanelNumber, 9);

    // A chain shorter than the snapshot: only its panels are restored.
    TSitid* second = Panel(2);
    TSitid* third = Panel(3);
    Panel(1)->Panels.Next = nullptr;
    sw.Panels.Last = Panel(1);
    DestroyPanel(second);
    DestroyPanel(third);
    DestroyPanel(&added);
    Panel(1)->OwnCurrentA = 44;
    change.RestoreProjectSnapshot();
    EXPECT_EQ(sw.PanelCount, 9);
    EXPECT_EQ(Panel(1)->OwnCurrentA, change.Taken().PanelSnapshots[0].OwnCurrentA);
    EXPECT_EQ(sw.Panels.Cursor, nullptr);
}

// The values of the branch before a line are part of the restore while the command that kept
// them runs, and forgotten when it ends: a later restore puts back the node
// values only, not a group record's that the next change wrote.
TEST_F(SnapshotRestore, TheValuesBeforeALineLastAsLongAsItsCommand) {
    MakeSwitchboardOneCurrent();
    TFasaGrup1d& g1 = *Panel(1)->SinglePhaseGroups.First;
    ASSERT_EQ(g1.GroupName1, "g1");
    {
        const ChangeUnderWay::Command command(change);
        change.TakeProjectSnapshot();
        change.KeepValuesBeforeLine();
        EXPECT_FALSE(change.Ended());
        g1.VoltageLoss1 = 3.25;
        change.RestoreProjectSnapshot();
        EXPECT_EQ(g1.VoltageLoss1, 0.0);
        g1.VoltageLoss1 = 3.25;
    }
    EXPECT_TRUE(change.Ended());
    Panel(1)->OwnCurrentA = 77;
    MakeSwitchboardOneCurrent();
    change.RestoreProjectSnapshot();
    EXPECT_EQ(g1.VoltageLoss1, 3.25);
    EXPECT_EQ(Panel(1)->OwnCurrentA, change.Taken().PanelSnapshots[0].OwnCurrentA);
}

// Without a snapshot nothing is restored: the project keeps its values.
TEST_F(SnapshotRestore, WithoutASnapshotNothingChanges) {
    MakeSwitchboardOneCurrent();
    const TGrsedFields rootBefore = *ProjectRoot;
    EXPECT_TRUE(change.RestoreProjectSnapshot());
    EXPECT_TRUE(static_cast<const TGrsedFields&>(*ProjectRoot) == rootBefore);
    EXPECT_EQ(ProjectRoot->SwitchboardCount, 2);
}

// The one way back from a line being added: what PutBack does by what is left of the change.
struct PutBackCase {
    const char* name;
    bool lineInTree;      // the tracked line is still on its panel
    bool lineLeftBefore;  // it left the tree earlier in the command
    bool newPanel;        // the remedy made a panel for it, the cursors on that panel
    bool secondCall;      // PutBack already ran once in this command
    bool restored;        // the project before the line comes back
    const char* steps;    // the steps of the floors above, in order
};

class PutBackWay : public SnapshotRestore, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(PutBackWay, TakesTheLineOffDropsThePanelRestoresThenWritesTheSupply) {
    const PutBackCase& c = GetParam();
    MakeSwitchboardOneCurrent();
    ProjectRoot->TransformerName = "ТМГ-250";
    ProjectRoot->SupplyScPower = 200;
    const ChangeUnderWay::Command command(change);
    change.TakeProjectSnapshot();
    change.KeepValuesBeforeLine();
    change.KeepSupply();
    const double before = Switchboard(1)->SwitchboardInstalledPower;
    // The line's change: the switchboard's values and the supply moved.
    change.TrackLine(Panel(2)->SchemeGroups.Last);
    Switchboard(1)->SwitchboardInstalledPower = before + 6;
    ProjectRoot->TransformerName = "ТМГ-400";
    ProjectRoot->SupplyScPower = 300;
    if (c.lineLeftBefore) change.LoseLine();
    TSitid* made = c.newPanel ? AddPanel(1, "8") : nullptr;
    if (made) change.TrackNewPanel({Switchboard(1), made}, Panel(2));
    const TreeCursors at{Switchboard(1), made ? made : Panel(2)};

    std::string steps;
    ChangeUnderWay::Undo undo;
    undo.takeLineOff = [&] {
        steps += "line ";
        // Taking the line off loses it, as the checks' own step does.
        if (c.lineInTree) change.LoseLine();
        return c.lineInTree;
    };
    undo.dropPanel = [&](TGrsed* sw, TSitid* panel) {
        // The panel goes while the project still holds the change.
        EXPECT_EQ(sw, Switchboard(1));
        EXPECT_EQ(panel, made);
        EXPECT_EQ(Switchboard(1)->SwitchboardInstalledPower, before + 6);
        steps += "panel ";
    };
    undo.supplyBack = [&] {
        EXPECT_EQ(ProjectRoot->TransformerName, "ТМГ-250");
        EXPECT_EQ(ProjectRoot->SupplyScPower, 200.0);
        steps += "supply";
    };
    if (c.secondCall) {
        ChangeUnderWay::Undo first = undo;
        first.supplyBack = nullptr;
        ASSERT_TRUE(change.PutBack(first, at));
        Switchboard(1)->SwitchboardInstalledPower = before + 6;
        steps.clear();
    }
    EXPECT_EQ(change.PutBack(undo, at), c.restored);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(Switchboard(1)->SwitchboardInstalledPower, c.restored ? before : before + 6);
    // The supply stays kept for the refresh that follows; the new panel is no longer tracked.
    EXPECT_TRUE(change.SupplyKept());
    EXPECT_FALSE(change.NewPanelTracked());
    // Off a panel that went, the cursors stand on the panel the line came from.
    EXPECT_EQ(ProjectRoot->Switchboards.Cursor, Switchboard(1));
    EXPECT_EQ(Switchboard(1)->Panels.Cursor, Panel(2));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PutBackWay,
    ::testing::Values(
        PutBackCase{"LineOnItsPanel", true, false, false, false, true, "line supply"},
        PutBackCase{"LineNeverInTheTree", false, false, false, false, false, "line supply"},
        PutBackCase{"LineLeftEarlierInTheCommand", false, true, false, false, true, "supply"},
        PutBackCase{"LineOnTheNewPanel", true, false, true, false, true, "line panel supply"},
        PutBackCase{"NewPanelAfterTheLineLeft", false, true, true, false, true, "panel supply"},
        PutBackCase{"AllBackAlready", true, false, false, true, false, "supply"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

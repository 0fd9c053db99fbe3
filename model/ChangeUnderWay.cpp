/*
 * Keeps one project snapshot and the state of the command under way, and puts the project back
 * from them. TakeProjectSnapshot copies only the field levels of the root, its current switchboard
 * and that switchboard's panels, never chain pointers, so RestoreProjectSnapshot writes values
 * over the live records without relinking anything. The Keep and Track calls record anything only
 * while commandsOpen_ is above zero, and EndCommand clears what they kept. PutBack combines the
 * line's removal, the dropped new panel, the restore and the supply rewrite, in that order.
 */
#include "model/ChangeUnderWay.h"

#include <algorithm>
#include <utility>

#include "model/Chains.h"

void ChangeUnderWay::TakeProjectSnapshot() {
    // Cleared in place: the panels' copies keep their room for the next snapshot.
    snapshot_.SwitchboardSnapshots = {};
    snapshot_.PanelSnapshots.clear();
    snapshot_.PanelSnapshotCount = 0;
    // Both flags start false, so with no root here RestoreProjectSnapshot does nothing until a
    // later snapshot succeeds.
    snapshotTaken_ = switchboardTaken_ = false;
    if (!ProjectRoot) return;

    // Slot 0 holds the root's own switchboard-level fields; slot 1 holds the current
    // switchboard's, filled only when there is one.
    static_cast<TGrsedFields&>(snapshot_.SwitchboardSnapshots[0]) =
        static_cast<const TGrsedFields&>(*ProjectRoot);
    if (const TGrsed* sw = ProjectRoot->CurrentSwitchboard()) {
        static_cast<TGrsedFields&>(snapshot_.SwitchboardSnapshots[1]) =
            static_cast<const TGrsedFields&>(*sw);
        switchboardTaken_ = true;
        for (TSitid* panel : chains::PanelsOf(*sw)) {
            // Each panel becomes a fresh TSitid with only its panel-level fields copied, so the
            // copies hold no chain pointers.
            TSitid copy;
            static_cast<TSitidFields&>(copy) = static_cast<const TSitidFields&>(*panel);
            snapshot_.PanelSnapshots.push_back(std::move(copy));
        }
    }
    // The count is the number of panels copied, 0 without a current switchboard.
    snapshot_.PanelSnapshotCount = static_cast<int>(snapshot_.PanelSnapshots.size());
    snapshotTaken_ = true;
}

bool ChangeUnderWay::RestoreProjectSnapshot() {
    // Nothing to put back is not a failure: the caller gets true either way.
    if (!ProjectRoot || !snapshotTaken_) return true;
    static_cast<TGrsedFields&>(*ProjectRoot) =
        static_cast<const TGrsedFields&>(snapshot_.SwitchboardSnapshots[0]);
    // The switchboard restored is whichever is current now; the copy above does not move the
    // root's cursor, since Switchboards lies outside TGrsedFields.
    TGrsed* sw = ProjectRoot->CurrentSwitchboard();
    if (!sw || !switchboardTaken_) return true;
    static_cast<TGrsedFields&>(*sw) =
        static_cast<const TGrsedFields&>(snapshot_.SwitchboardSnapshots[1]);

    // Bounded by the restored count, the snapshot and the chain, whichever ends first.
    const int count = std::min({sw->PanelCount, snapshot_.PanelSnapshotCount,
                                static_cast<int>(snapshot_.PanelSnapshots.size())});
    std::size_t i = 0;
    // Example: restored PanelCount 5 and a snapshot of 4 panels give count 4, so the first four
    // panels of the chain get the snapshot's values in order and a fifth keeps its own.
    chains::ForEachPanelOf(*sw, count, [&](TSitid& panel) {
        static_cast<TSitidFields&>(panel) =
            static_cast<const TSitidFields&>(snapshot_.PanelSnapshots[i++]);
        // The counts follow the chains the panel holds now, not those of the snapshot's time.
        chains::CountGroupChains(panel);
    });
    // This is applied last, so wherever the kept values cover the branch they overwrite what the
    // snapshot wrote.
    valuesBeforeLine_.PutBack(*ProjectRoot);
    return true;
}

void ChangeUnderWay::EndCommand() {
    valuesBeforeLine_ = BranchValues();
    supply_.reset();
    line_ = Line();
    lineUnderWay_ = false;
    lineLeft_ = false;
    // A new panel still tracked here is only forgotten, not dropped; only PutBack drops it.
    newPanel_.reset();
}

void ChangeUnderWay::KeepValuesBeforeLine() {
    // Outside any command nothing is kept, so Ended() stays true between commands; with no project
    // the kept values are emptied.
    if (commandsOpen_ == 0) return;
    valuesBeforeLine_ = ProjectRoot
                            ? BranchValues::Of(*ProjectRoot, ProjectRoot->CurrentSwitchboard())
                            : BranchValues();
}

void ChangeUnderWay::KeepSupply() {
    if (commandsOpen_ == 0) return;
    // Without a project, a supply kept earlier is left unchanged.
    if (ProjectRoot) supply_ = Supply{ProjectRoot->TransformerName, ProjectRoot->SupplyScPower};
}

bool ChangeUnderWay::WriteSupply() const {
    // The supply stays kept after writing, so PutBack can write it and the refresh after it can
    // write it again.
    if (!supply_ || !ProjectRoot) return false;
    ProjectRoot->TransformerName = supply_->transformer;
    ProjectRoot->SupplyScPower = supply_->scPower;
    return true;
}

bool ChangeUnderWay::PutBackSupply() {
    if (!WriteSupply()) return false;
    supply_.reset();
    return true;
}

void ChangeUnderWay::TrackLine(TCxemaGrupd* group) {
    // Naming a line outside a command is ignored, but clearing with null always takes effect.
    if (group && commandsOpen_ == 0) return;
    line_ = group ? Line{group, group->GroupName, TreeCursors::Current().panel} : Line();
    lineUnderWay_ = group != nullptr;
    lineLeft_ = false;
    newPanel_.reset();
}

std::optional<ChangeUnderWay::NewPanel> ChangeUnderWay::TakeNewPanel() {
    // The tracked value is returned and nullopt left behind, so a second take gets nothing.
    return std::exchange(newPanel_, std::nullopt);
}

bool ChangeUnderWay::PutBack(const Undo& undo, const TreeCursors& at) {
    // takeLineOff runs only when a line is tracked and the callback is set; lineLeft_ is read
    // after it.
    const bool lineOff = line_.group && undo.takeLineOff && undo.takeLineOff();
    const bool leftBefore = lineLeft_;
    TreeCursors back = at;
    // The cursors go to `at` first, so the caller has them there even when nothing else comes
    // back.
    back.PutBack();
    bool panelDropped = false;
    if (const std::optional<NewPanel> made = TakeNewPanel()) {
        // When the place to return to is the panel about to be dropped, return instead to the
        // panel the line came from in the same switchboard.
        if (back.panel == made->made.panel) back = {made->made.switchboard, made->from};
        if (undo.dropPanel) undo.dropPanel(made->made.switchboard, made->made.panel);
        // The cursors are set again after the drop, whose callback may have moved them.
        back.PutBack();
        panelDropped = true;
    }
    const bool restored = lineOff || panelDropped || leftBefore;
    if (restored) {
        RestoreProjectSnapshot();
        // The restore leaves the panel cursor after the last restored panel, so `back` is set once
        // more; clearing lineLeft_ keeps a second call from restoring again.
        back.PutBack();
        lineLeft_ = false;
    }
    // supplyBack runs only when a kept supply was actually written.
    if (WriteSupply() && undo.supplyBack) undo.supplyBack();
    return restored;
}

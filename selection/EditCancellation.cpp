// The group line in progress, the cancellation of the change in progress and the rollbacks that
// the failed checks share.
#include <algorithm>

#include "model/Chains.h"
#include "model/TreeEditing.h"
#include "platform/MessageBoxes.h"
#include "selection/CheckWindows.h"
#include "selection/NetworkChecks.h"
#include "selection/SelectionSupport.h"
#include "selection/TreeEdits.h"

namespace {

constexpr char kEditCancelled[] = "Редактирование отменяется";
constexpr char kWarning[] = "Предупреждение";

// Takes the element out of the chain; the owner's cursor and walker go to the new last element
// (none when the chain is empty). False when the element is not in the chain.
template <typename T, typename Link>
bool Unlink(ChainBlock<T>& owner, Link link, T* element) {
    T* before = nullptr;
    int guard = 0;
    for (T* e = owner.First; e && guard < selection::kLongestChain; e = link(*e).Next, ++guard) {
        if (e != element) {
            before = e;
            continue;
        }
        T* after = link(*e).Next;
        if (before)
            link(*before).Next = after;
        else
            owner.First = after;
        if (owner.Last == e) owner.Last = before;
        owner.Cursor = owner.Walker = owner.Last;
        link(*e).Next = nullptr;
        return true;
    }
    return false;
}

// The last record of a chain that carries the name.
template <typename T, typename Link, typename Carries>
T* LastCarrying(const ChainBlock<T>& owner, Link link, Carries carries) {
    T* found = nullptr;
    for (T* e : chains::Elements(owner, link, selection::kLongestChain))
        if (carries(*e)) found = e;
    return found;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The group line in progress

TSitid* NetworkChecks::GroupChangePanel() const {
    const ChangeUnderWay::Line& line = Change.TrackedLine();
    if (!line.group || !ProjectRoot) return nullptr;
    // Found by identity and name, so that a record that took the place of a deleted one is
    // never mistaken for it. A record is in one chain at most: the panel it was named on, while
    // that is in the tree and holds it, is the one; only a line moved since is searched for in
    // every panel.
    const auto holds = [&](const TSitid& p) {
        for (TCxemaGrupd* g :
             chains::Elements(p.SchemeGroups, chains::SchemeLink{}, selection::kLongestChain))
            if (g == line.group && g->GroupName == line.name) return true;
        return false;
    };
    const std::vector<TGrsed*> switchboards = selection::SwitchboardsOf(*ProjectRoot);
    for (TGrsed* sw : switchboards)
        for (TSitid* p : selection::PanelsToChainEnd(*sw))
            if (p == line.panel && holds(*p)) return p;
    for (TGrsed* sw : switchboards)
        for (TSitid* p : selection::PanelsToChainEnd(*sw))
            if (holds(*p)) return p;
    return nullptr;
}

bool NetworkChecks::RemoveTrackedGroup(bool listNames) {
    TSitid* panel = GroupChangePanel();
    const ChangeUnderWay::Line line = Change.TrackedLine();
    TCxemaGrupd* group = line.group;
    const std::string& name = line.name;
    Change.LoseLine();
    if (!panel) return false;

    Unlink(panel->SchemeGroups, chains::SchemeLink{}, group);
    --panel->SchemeGroupCount;
    switch (group->PhaseKind) {
        case 2:
            if (TFasaGrup1d* r =
                    LastCarrying(panel->SinglePhaseGroups, chains::SinglePhaseLink{},
                                 [&](const TFasaGrup1d& x) { return x.GroupName1 == name; });
                r && Unlink(panel->SinglePhaseGroups, chains::SinglePhaseLink{}, r)) {
                delete r;
                --panel->SinglePhaseCount;
                if (panel->SinglePhaseCount <= 0) panel->RowsOfThree = 0;
            }
            break;
        case 3:
            if (TFasaGrup2d* r =
                    LastCarrying(panel->TwoPhaseGroups, chains::TwoPhaseLink{},
                                 [&](const TFasaGrup2d& x) { return x.GroupName2 == name; });
                r && Unlink(panel->TwoPhaseGroups, chains::TwoPhaseLink{}, r)) {
                delete r;
                --panel->TwoPhaseCount;
            }
            break;
        case 4:
            if (TFasaGrup3d* r =
                    LastCarrying(panel->ThreePhaseGroups, chains::ThreePhaseLink{},
                                 [&](const TFasaGrup3d& x) { return x.GroupName3 == name; });
                r && Unlink(panel->ThreePhaseGroups, chains::ThreePhaseLink{}, r)) {
                delete r;
                --panel->ThreePhaseCount;
            }
            break;
        default:
            break;
    }
    delete group;
    selection::RefreshGroupEntryLists(*panel, listNames);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Cursors and rollbacks

bool NetworkChecks::TakeOffTrackedLine(bool listNames) {
    TSitid* panel = GroupChangePanel();
    if (!panel) return false;
    for (TGrsed* sw : selection::SwitchboardsOf(*ProjectRoot)) {
        const std::vector<TSitid*> panels = selection::PanelsToChainEnd(*sw);
        if (std::find(panels.begin(), panels.end(), panel) != panels.end())
            TreeCursors{sw, panel}.PutBack();
    }
    return RemoveTrackedGroup(listNames);
}

bool NetworkChecks::PutBackAddedLine(const TreeCursors& at, Recalculation recalculation,
                                     bool listNames) {
    ChangeUnderWay::Undo undo;
    undo.takeLineOff = [&] {
        if (!TakeOffTrackedLine(listNames)) return false;
        // The line was on the switchboard the cursors now stand on: its loads and the project's
        // totals are all it changed.
        if (recalculation == Recalculation::Switchboard) RecalculateCurrentSwitchboard();
        if (recalculation == Recalculation::Network) RecalculateNetwork();
        return true;
    };
    undo.dropPanel = [&](TGrsed* switchboard, TSitid* added) { DropNewPanel(switchboard, added); };
    undo.supplyBack = [] {
        selection::SelectTransformerInPowerSystem(ProjectRoot->TransformerName);
    };
    return Change.PutBack(undo, at);
}

void NetworkChecks::DropNewPanel(TGrsed* switchboard, TSitid* added) {
    TGrsed* root = ProjectRoot;
    if (!root || !added) return;
    // Looked up through the tree: an undo may have rebuilt the switchboard meanwhile.
    for (TGrsed* sw : chains::SwitchboardsOf(*root)) {
        if (sw != switchboard) continue;
        const std::vector<TSitid*> linked = selection::PanelsToChainEnd(*sw);
        if (std::find(linked.begin(), linked.end(), added) == linked.end()) return;
        // A snapshot put back meanwhile counts the panels as they were before this one.
        sw->PanelCount = static_cast<int>(linked.size());
        root->Switchboards.Cursor = sw;
        selection::TreeEdits().DeletePanel(added);
        root->Switchboards.Cursor = sw;
        return;
    }
}

void NetworkChecks::RollbackAddedLine(const TreeCursors& at) {
    PutBackAddedLine(at, Recalculation::Network);
    FailureFlag = 1;
}

void NetworkChecks::RollbackLineEdit(const TreeCursors& at) {
    if (TakeOffTrackedLine()) RecalculateNetwork();
    at.PutBack();
    if (CheckHooks.RestoreEditedGroup)
        CheckHooks.RestoreEditedGroup(selection::EditSavedSwitchboard(),
                                      selection::EditSavedPanel());
    selection::DropGroupEditUndoData();
}

void NetworkChecks::RollbackPanelEdit(selection::CommandSender sender, const TreeCursors& at,
                                      bool restoredFlag) {
    if (CheckHooks.RefillEditLists) CheckHooks.RefillEditLists(sender);
    TGrsed* saved = selection::EditSavedSwitchboard();
    if (ProjectRoot) ProjectRoot->Switchboards.Cursor = saved;
    if (saved) {
        selection::SelectLastPanelInEditList(*saved);
        saved->Panels.Cursor = at.panel;
    }
    if (restoredFlag) selection::MarkPanelRestored();
    if (CheckHooks.RestorePanelFromSnapshot)
        CheckHooks.RestorePanelFromSnapshot(selection::PanelToRestore());
    TreeCursors{saved, at.panel}.PutBack();
}

// ---------------------------------------------------------------------------------------------
// Edit cancellation

void NetworkChecks::CancelEditing() {
    // Taken back once, and said so: what was put back stays.
    if (selection::EditTakenBack()) return;
    const TreeCursors at = TreeCursors::Current();
    switch (selection::CurrentChange()) {
        case selection::ChangeKind::GroupEdit: {
            platform::MessageBox(kEditCancelled, kWarning, platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
            RollbackLineEdit(at);
            return;
        }
        case selection::ChangeKind::PanelEdit:
            platform::MessageBox(kEditCancelled, kWarning, platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
            RollbackPanelEdit(nullptr, at, false);
            return;
        case selection::ChangeKind::SwitchboardEdit:
            platform::MessageBox(kEditCancelled, kWarning, platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
            if (CheckHooks.RebuildFromUndoCopy) CheckHooks.RebuildFromUndoCopy();
            return;
        case selection::ChangeKind::AddingGroup:
            // The line being added has left the tree already: nothing to do.
            if (GroupChangePanel()) RollbackAddedLine(at);
            return;
        case selection::ChangeKind::None:
            // No operation in progress: nothing to cancel.
            return;
    }
}

// The editors opened from the edit dialog: a group line in the group line window, a panel or a
// main switchboard in the connection window. Each takes the undo copies of what the edit may
// destroy before the window shows.
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "calc/PanelNumbers.h"
#include "editing/EditDialog.h"
#include "editing/EditHelpers.h"
#include "editing/EditLists.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "model/TreeCursors.h"
#include "platform/Choices.h"
#include "platform/Conversions.h"
#include "platform/Events.h"
#include "platform/Messages.h"

namespace {

using editing::InCascade;
using platform::ChooseText;

// Centres the window over the main window both before and after it is shown, then raises and
// activates it so it comes in front; without Form1 the window only shows, raises and activates
// where it is.
void ShowCentred(QWidget& window) {
    if (Form1) Form1->CentreOverMainWindow(window);
    window.show();
    window.raise();
    window.activateWindow();
    if (Form1) Form1->CentreOverMainWindow(window);
}

// The group line window's panel list: every panel of the project, one hanging on another panel
// as "feeder(number)".
void ListPanelsForGroupEntry(TDan1& dialog) {
    // Needs ProjectRoot set, which each caller checks first; the list is left with no choice, and
    // the caller picks the edited panel by its number or its "feeder(number)" form.
    platform::ReplaceItems(*dialog.ComboBox2, ProjectPanelItems(*ProjectRoot));
    dialog.ComboBox2->setCurrentIndex(-1);
}

// The power-system dialog for the edit; false when it was left with "отмена".
bool AskSupplyPower() {
    // With no power-system dialog the edit goes on as if confirmed; Cancelled is reset first so a
    // cancel from an earlier run does not carry over, and the dialog opens on the project's supply
    // short-circuit power.
    if (!PowerSystem) return true;
    PowerSystem->Cancelled = false;
    PowerSystem->ShortCircuitPowerMva = ProjectRoot->SupplyScPower;
    PowerSystem->Edit1->setText(platform::Q(platform::FloatToStr(ProjectRoot->SupplyScPower)));
    platform::ShowModal(*PowerSystem);
    return !PowerSystem->Cancelled;
}

}  // namespace

// Empties every undo copy of panels and their group lines and sets the copy index back to 0, so
// the next CopyPanelForUndo fills slot 0.
void TForm3::ClearPanelCopies() {
    PanelCopies.clear();
    GroupSnapshots.Clear();
    for (std::vector<int>& counts : GroupSnapshotCounts) counts.clear();
    PanelCopyCount = 0;
}

// Copy k of a panel and entry k of each of the four count vectors (scheme, single-, two-,
// three-phase groups) belong together; with no current panel nothing is copied and the index does
// not advance.
void TForm3::CopyPanelForUndo() {
    TSitid* p = ProjectRoot->CurrentPanel();
    if (!p) return;
    BackupPanel(PanelCopyCount);
    SnapshotPanelGroups(GroupSnapshots, PanelCopyCount);
    GroupSnapshotCounts[0].push_back(p->SchemeGroupCount);
    GroupSnapshotCounts[1].push_back(p->SinglePhaseCount);
    GroupSnapshotCounts[2].push_back(p->TwoPhaseCount);
    GroupSnapshotCounts[3].push_back(p->ThreePhaseCount);
    ++PanelCopyCount;
}

// ---------------------------------------------------------------------------------------------
// Group line

void TForm3::TakeGroupUndoCopies(TSitid* panel, const std::string& name) {
    // The two tree copies are made fresh and the panel copies cut to one slot before the backups
    // write into them, so BackupPanel(0) has its slot.
    SaveEditedGroup(panel, name);
    ProjectCopy = std::make_unique<TGrsed>();
    SwitchboardCopy = std::make_unique<TGrsed>();
    PanelCopies.assign(1, TSitid());
    PanelCopyCount = 1;
    BackupProject();
    BackupSwitchboard();
    BackupPanel(0);
}

// Opens the group line named in ComboBox3 for editing; an empty name, no project or no TDan1 opens
// nothing.
void TForm3::OpenGroupEditor(QObject*) {
    TGrsed* root = ProjectRoot;
    const std::string name = platform::Text(*ComboBox3);
    if (!root || !Dan1 || name.empty()) return;
    TDan1& d = *Dan1;

    // The group line chosen; the last of that name in the project is the one edited.
    TGrsed* sw = nullptr;
    TSitid* panel = nullptr;
    TCxemaGrupd* group = nullptr;
    // No loop stops at a match, so a later line of the same name overwrites an earlier one: with
    // "Гр1" on panels 2 and 5 in chain order, the one on panel 5 is edited.
    for (TGrsed* s : chains::SwitchboardsOf(*root))
        for (TSitid* p : chains::PanelsOf(*s))
            for (TCxemaGrupd* g :
                 chains::Elements(p->SchemeGroups, chains::SchemeLink{}, p->SchemeGroupCount))
                if (g->GroupName == name) {
                    sw = s;
                    panel = p;
                    group = g;
                }
    // No such group line any more: nothing opens.
    if (!group) {
        // The edit mode is set back to 0 so no edit counts as under way.
        GroupEditMode = 0;
        return;
    }
    rebuiltFromCopy_ = false;

    d.RadioButton1->setChecked(true);
    d.ShowEditFace();
    d.setWindowTitle("Данные (редактирование)");
    // The edit dialog closes before the group line window is filled and shown.
    close();

    // The switchboard and panel kept here are where RefuseForDeviation puts the cursors back and
    // restores the edited line.
    SavedSwitchboard = sw;
    SavedPanel = panel;
    EditGroup = group;
    TreeCursors{sw, panel}.PutBack();
    d.Edit4->setText(platform::Q(platform::FloatToStr(group->LineLength)));
    d.Edit2->setText(platform::Q(platform::FloatToStr(static_cast<double>(group->Power))));
    d.Edit6->setText(platform::Q(group->GroupName));
    d.Edit1->setText(platform::Q(platform::FloatToStr(group->CosPhi)));
    d.Edit7->setText(platform::Q(group->CableName));
    ListPanelsForGroupEntry(d);
    const std::string number = platform::IntToStr(panel->PanelNumber);
    // A panel hanging on another is listed as "feeder(number)", not by its bare number, so that
    // form is tried when the number is not found.
    if (!ChooseText(*d.ComboBox2, number)) ChooseText(*d.ComboBox2, HangingPanelItem(*panel));
    TakeGroupUndoCopies(panel, name);

    // Conductors, laying method and table as entered.
    if (group->PhaseKind >= 2 && group->PhaseKind <= 4) {
        d.ComboBox1->setCurrentIndex(group->PhaseKind - 2);
        d.ComboBox1Change();
    }
    // The loop goes on past a match, so each item with the laying method's text is chosen and its
    // handler run, the last one staying chosen.
    for (int i = 0; i < d.ComboBox3->count(); ++i) {
        if (d.ComboBox3->itemText(i).toStdString() != group->LayingMethod) continue;
        d.ComboBox3->setCurrentIndex(i);
        d.ComboBox3Change();
    }
    ChooseText(*d.ComboBox4, group->CableTable);
    if (PowerSystem) PowerSystem->ListTransformers();

    // The panel's group lines as they are.
    TreeCursors{sw, panel}.PutBack();
    // The panel's group lines are kept as snapshot 0, with each count vector cut to one entry
    // holding the panel's count; a panel on a trunk is snapshotted through SnapshotFedPanelGroups
    // instead.
    GroupSnapshots.Clear();
    for (int kind = 0; kind < 4; ++kind) GroupSnapshotCounts[kind].assign(1, 0);
    GroupSnapshotCounts[0][0] = panel->SchemeGroupCount;
    GroupSnapshotCounts[1][0] = panel->SinglePhaseCount;
    GroupSnapshotCounts[2][0] = panel->TwoPhaseCount;
    GroupSnapshotCounts[3][0] = panel->ThreePhaseCount;
    if (panel->OnTrunk)
        SnapshotFedPanelGroups(0);
    else
        SnapshotPanelGroups(GroupSnapshots, 0);
    // The edited line is made the panel's current group line again after the snapshot.
    TreeCursors{sw, panel}.PutBack();
    panel->SchemeGroups.Cursor = group;

    // The power system dialog left with "отмена": no edit is under way, and the group line
    // window, when it was entering lines, goes on entering them without the editor's buttons.
    const auto notOpened = [&] {
        EndEdit();
        if (d.isVisible()) d.ShowEntryFace();
    };

    // An unbalanced load opens with its per-phase values.
    const auto unbalanced = [&](auto& chain, auto link, int count, auto nameOf, auto kindOf,
                                auto symmetric) {
        for (auto* r : chains::Elements(chain, link, count)) {
            if (nameOf(*r) != group->GroupName) continue;
            ChooseText(*d.ComboBox1, platform::IntToStr(kindOf(*r)));
            if (symmetric(*r) != 0) continue;
            const bool go = AskSupplyPower();
            TreeCursors{sw, panel}.PutBack();
            chain.Cursor = r;
            if (go) {
                ShowCentred(d);
                d.RadioButton2->setChecked(true);
            } else {
                notOpened();
            }
            return true;
        }
        return false;
    };
    // A PhaseKind 3 line is looked up among the two-phase records, a PhaseKind 4 line among the
    // three-phase ones.
    if (group->PhaseKind == 3 &&
        unbalanced(
            panel->TwoPhaseGroups, chains::TwoPhaseLink{}, panel->TwoPhaseCount,
            [](const TFasaGrup2d& r) { return r.GroupName2; },
            [](const TFasaGrup2d& r) { return r.PhaseKind2; },
            [](const TFasaGrup2d& r) { return r.Symmetric2; }))
        return;
    if (group->PhaseKind == 4 &&
        unbalanced(
            panel->ThreePhaseGroups, chains::ThreePhaseLink{}, panel->ThreePhaseCount,
            [](const TFasaGrup3d& r) { return r.GroupName3; },
            [](const TFasaGrup3d& r) { return r.PhaseKind3; },
            [](const TFasaGrup3d& r) { return r.Symmetric3; }))
        return;
    // Every other line, or one whose records are all symmetric, opens after the power-system
    // dialog alone.
    if (AskSupplyPower())
        ShowCentred(d);
    else
        notOpened();
}

// ---------------------------------------------------------------------------------------------
// Panel

void TForm3::OpenPanelEditor(QObject*) {
    TGrsed* root = ProjectRoot;
    // A panel must be chosen; it is looked up only in the switchboard whose number ComboBox4
    // shows, and of several with that number the last in chain order is taken.
    if (!root || !Shiti || ComboBox3->currentIndex() < 0) return;
    TShiti& s = *Shiti;
    const std::string chosen = platform::Text(*ComboBox3);
    TGrsed* sw = nullptr;
    TSitid* panel = nullptr;
    for (TGrsed* x : chains::SwitchboardsOf(*root)) {
        if (platform::IntToStr(x->SwitchboardNumber) != platform::Text(*ComboBox4)) continue;
        for (TSitid* p : chains::PanelsOf(*x)) {
            if (chosen == platform::IntToStr(p->PanelNumber)) {
                sw = x;
                panel = p;
            }
        }
    }
    // A panel no longer in the project: nothing opens, nothing is copied.
    if (!panel) return;
    rebuiltFromCopy_ = false;

    s.SetLayout(TShiti::Layout::PanelEdit);
    s.Edit1->setText(platform::Q(platform::IntToStr(panel->PanelNumber)));
    // A trunk member with one section for the whole trunk follows the trunk's table.
    const bool followsTrunk = panel->FedFromPanel && panel->CascadeFlag;
    SavedSwitchboard = sw;
    SavedPanel = panel;
    TreeCursors{sw, panel}.PutBack();
    ProjectCopy = std::make_unique<TGrsed>();
    SwitchboardCopy = std::make_unique<TGrsed>();
    BackupProject();
    BackupSwitchboard();
    // The panel count and changed mark of the switchboard are kept with the tree copies.
    SavedPanelCount = sw->PanelCount;
    SavedChangedFlag = sw->ChangedMark;

    // The panel, and the panels hanging on it, in chain order with the panel first.
    std::vector<TSitid*> saved = {panel};
    // Copy 0 is always the edited panel; when PanelFlagB is set the panels hanging on it follow in
    // chain order, so panel 3 with panels 5 and 7 on it gives copies 0, 1 and 2.
    if (panel->PanelFlagB)
        for (TSitid* p : chains::PanelsOf(*sw))
            if (p != panel && p->HangsOnPanel == panel->PanelNumber) saved.push_back(p);
    ClearPanelCopies();
    for (TSitid* p : saved) {
        TreeCursors{sw, p}.PutBack();
        CopyPanelForUndo();
    }
    TreeCursors{sw, panel}.PutBack();

    s.Edit4->setText(platform::Q(platform::FloatToStr(panel->FeederLength)));
    s.Edit9->setText(platform::Q(platform::FloatToStr(panel->DemandFactor)));
    // The laying method's change handler runs only when that method is found in the list.
    if (ChooseText(*s.ComboBox5, panel->FeederLayingMethod)) s.ComboBox5Change();
    ChooseText(*s.ComboBox3, panel->CurrentTableName);
    s.Edit8->setText(platform::Q(panel->FeederCableName));
    s.Edit5->setText(platform::Q(platform::IntToStr(panel->FeederTemperature)));
    s.ComboBox3->setEnabled(!followsTrunk);
    s.ComboBox5->setEnabled(!followsTrunk);
    // RefuseForDeviation restores this panel from its snapshot when a panel edit is refused.
    s.PanelToRestore = panel;
    close();
    ShowCentred(s);
}

// ---------------------------------------------------------------------------------------------
// Main switchboard

void TForm3::TakeSwitchboardUndoCopies(TGrsed* sw) {
    // The order of switchboard numbers before the edit is kept; the switchboard is made current
    // before the backups and made current again after the panel loop so it stays current when the
    // editor opens.
    TGrsed* root = ProjectRoot;
    if (!root || !sw) return;
    rebuiltFromCopy_ = false;
    SwitchboardOrderBefore.clear();
    for (const TGrsed* x : chains::SwitchboardsOf(*root))
        SwitchboardOrderBefore.push_back(x->SwitchboardNumber);
    root->Switchboards.Cursor = sw;
    ProjectCopy = std::make_unique<TGrsed>();
    SwitchboardCopy = std::make_unique<TGrsed>();
    BackupProject();
    BackupSwitchboard();
    ClearPanelCopies();
    // One undo copy per panel of the switchboard in chain order, indexed from 0 after the copies
    // are cleared.
    for (TSitid* p : chains::PanelsOf(*sw)) {
        TreeCursors{sw, p}.PutBack();
        CopyPanelForUndo();
    }
    root->Switchboards.Cursor = sw;
}

void TForm3::OpenSwitchboardEditor(QObject*) {
    TGrsed* root = ProjectRoot;
    if (!root || !Shiti || ComboBox4->currentIndex() < 0) return;
    TShiti& s = *Shiti;
    int number = 0;
    TGrsed* sw = nullptr;
    // Text that is not a number opens nothing; of switchboards with the same number the first in
    // chain order is taken.
    if (platform::TryStrToInt(platform::Text(*ComboBox4), number))
        for (TGrsed* x : chains::SwitchboardsOf(*root))
            if (!sw && x->SwitchboardNumber == number) sw = x;
    // A switchboard no longer in the project: nothing opens, nothing is copied.
    if (!sw) return;
    s.SetLayout(TShiti::Layout::SwitchboardEdit);
    s.Edit2->setText(platform::Text(*ComboBox4).c_str());
    SavedSwitchboard = sw;
    TakeSwitchboardUndoCopies(sw);

    s.Edit3->setText(platform::Q(platform::FloatToStr(sw->SwitchboardFeederLength)));
    if (ChooseText(*s.ComboBox4, sw->SwitchboardLaying)) s.ComboBox4Change();
    ChooseText(*s.ComboBox1, sw->SwitchboardTable);
    s.Edit7->setText(platform::Q(sw->SwitchboardCableName));
    s.Edit6->setText(platform::Q(platform::IntToStr(sw->SwitchboardTemperature)));
    close();
    ShowCentred(s);
}

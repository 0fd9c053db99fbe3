// The new-panel remedy: a group line that its panel's or switchboard's breaker cannot protect
// against a short circuit moves to a new panel of its own, connected by the user in the reduced
// connection window.
#include <cmath>

#include "app/Mainform.h"
#include "app/SchemeWindow.h"
#include "calc/PanelNumbers.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Cascades.h"
#include "model/Chains.h"
#include "platform/Conversions.h"
#include "platform/Events.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "selection/CheckWindows.h"
#include "selection/SelectionSupport.h"

namespace {

using cascades::InCascade;

// Marks of the new panel and the panel it hangs on, from the old panel's marks and the offer
// answered. `origin`: the first panel of the chain of remedies the old panel belongs to.
void MarkNewPanel(TSitid& added, const TSitid& old, bool separateBreaker, int origin) {
    added.OnTrunk = separateBreaker ? 1 : 0;
    if (!separateBreaker) added.PanelFlagC = 1;
    if (!old.OnTrunk && separateBreaker) added.HangsOnPanel = origin;
    if (!old.PanelFlagC && !separateBreaker) added.HangsOnPanel = origin;
    if (old.OnTrunk || old.PanelFlagC) {
        // A panel made by an earlier remedy: the new one hangs where that one hangs, its marks
        // follow the answer.
        added.HangsOnPanel = old.HangsOnPanel;
        if (separateBreaker || old.OnTrunk) {
            added.OnTrunk = separateBreaker ? 1 : 0;
            added.PanelFlagC = separateBreaker ? 0 : 1;
        }
    }
}

}  // namespace

void TDan1::ConnectNewPanel(bool separateBreaker, TGrsed* switchboard, TCxemaGrupd scheme,
                            TFasaGrup1d single, TFasaGrup2d two, TFasaGrup3d three, TSitid* panel) {
    TGrsed* root = ProjectRoot;
    RemedyActive = 0;
    if (!root || !switchboard || !panel || !Shiti) return;
    platform::MakeProgramFolderCurrent();
    const TreeCursors at{switchboard, panel};
    // What is being done, as it stands while the line is still in the tree.
    const bool adding = selection::CurrentChange() == selection::ChangeKind::AddingGroup;
    const bool groupEdit = selection::CurrentChange() == selection::ChangeKind::GroupEdit;
    // The state before the line came, for a window closed without a new panel and for a line
    // being added that is refused on the new panel.
    const ChangeUnderWay::Snapshot beforeLine = Change.Taken();

    if (!TakeLineOffOldPanel(at, scheme.GroupName)) {
        UndoAfterFailedRecheck(at, adding);
        return;
    }
    // The old panel: a plain one becomes the origin of the split. The first panel of a chain
    // of remedies is the one new panels hang on.
    const bool plain = !panel->OnTrunk && !panel->PanelFlagB && !panel->PanelFlagC;
    if (plain) panel->PanelFlagB = 1;
    const int origin = panel->PanelFlagB ? panel->PanelNumber : panel->HangsOnPanel;
    switchboard->ChangedMark = 1;

    if (!ShowNewPanelDialog(at)) {
        // Closed without a new panel: as if the offer had been declined, but a line being added
        // is refused aloud, as the remedy's other refusals are.
        Change.PutBackTaken(beforeLine);
        DeclineNewPanelDialog(at);
        if (adding)
            platform::MessageBox(NotMadeText("Новый щит не подключен.",
                                             "Группа " + scheme.GroupName + " не добавлена."),
                                 "Предупреждение", platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
        return;
    }
    if (!(Form3 && Form3->PanelRestoredFlag)) {
        const TreeCursors atNew = PlaceLineOnNewPanel(at, {scheme, single, two, three},
                                                      separateBreaker, origin, adding || groupEdit);
        if (!atNew.panel) return;
        if (adding) {
            // Refused from here on, now or by a later check, the line takes its new panel with
            // it, and the project is as it was before the line.
            Change.PutBackTaken(beforeLine);
            Change.TrackNewPanel(atNew, at.panel);
        }
        if (!CheckLineOnNewPanel(at, atNew, adding)) return;
    }
    KeepProjectWithNewPanel(at, adding);
}

bool TDan1::TakeLineOffOldPanel(const TreeCursors& at, const std::string& groupName) {
    TGrsed* root = ProjectRoot;
    TGrsed* switchboard = at.switchboard;
    TSitid* panel = at.panel;
    // The line leaves its panel; what remains is checked again.
    at.PutBack();
    if (TCxemaGrupd* last = panel->SchemeGroups.Last;
        last && last->GroupName == groupName && GroupChangePanel() != panel)
        Change.TrackLine(last);
    RemoveLastGroup();
    RecalculateNetwork();
    at.PutBack();
    // The breakers from the old panel up to the section are chosen again, for the panel without
    // the line and then with the new panel.
    root->SectionBreakerType.clear();
    switchboard->SwitchboardBreakerType.clear();
    panel->PanelBreakerType.clear();
    panel->TrunkBreakerType.clear();
    if (Form3 && !Form3->RecalcAfterEdit(nullptr)) return false;

    // The project without the line is the state to return to.
    at.PutBack();
    Change.TakeProjectSnapshot();
    Change.RestoreProjectSnapshot();
    at.PutBack();
    return true;
}

bool TDan1::ShowNewPanelDialog(const TreeCursors& at) {
    TGrsed* switchboard = at.switchboard;
    TSitid* panel = at.panel;
    // The reduced connection window, filled for the new panel of this switchboard.
    TShiti& shiti = *Shiti;
    shiti.SetLayout(TShiti::Layout::NewPanelRemedy);
    double feederLength = panel->FeederLength;
    if (panel->FedFromPanel) {
        CascadeLength(panel);
        at.PutBack();
        feederLength = panel->CascadeLength;
    }
    shiti.Edit4->setText(platform::Q(platform::FloatToStr(feederLength)));
    shiti.Edit3->setText(platform::Q(platform::FloatToStr(switchboard->SwitchboardFeederLength)));
    shiti.ComboBox2->setCurrentIndex(shiti.ComboBox2->findText(
        platform::Q(platform::FloatToStr(switchboard->SwitchboardNumber))));
    shiti.ComboBox2Change();
    shiti.OfferFreePanelNumber();
    const int panelsBefore = switchboard->PanelCount;
    const TSitid* lastBefore = switchboard->Panels.Last;
    RemedyActive = 1;
    NewPanelDialogOpen = 1;
    if (Form1) Form1->CentreOverMainWindow(shiti);
    platform::ShowModal(shiti);
    NewPanelDialogOpen = 0;
    return switchboard->PanelCount > panelsBefore && switchboard->Panels.Last != lastBefore;
}

TreeCursors TDan1::PlaceLineOnNewPanel(const TreeCursors& at, const MovedLine& line,
                                       bool separateBreaker, int origin, bool tracked) {
    TGrsed* root = ProjectRoot;
    TGrsed* switchboard = at.switchboard;
    TSitid* panel = at.panel;
    TShiti& shiti = *Shiti;
    // The line goes to the new panel.
    ComboBox2->setCurrentIndex(ComboBox2->count() - 1);
    ComboBox2Change();
    const int number =
        static_cast<int>(std::trunc(platform::StrToFloat(platform::Text(*shiti.Edit1))));
    if (!root->FindPanel(number)) {
        EndRemedyWithFailure();
        return {};
    }
    TGrsed* sw = root->CurrentSwitchboard();
    TSitid* added = sw->Panels.Last;
    sw->Panels.Cursor = added;
    root->AddCxemaGroup(number, sw->PanelCount, line.scheme);
    sw->Panels.Cursor = added;
    Edit6->setText(platform::Q(added->SchemeGroups.Last->GroupName));
    // The phase record of the line's own kind (the kind is the record's, whatever the window
    // shows at the moment).
    switch (line.scheme.PhaseKind) {
        case 2:
            root->AddFasaGroup1(number, sw->PanelCount, line.single);
            break;
        case 3:
            root->AddFasaGroup2(number, sw->PanelCount, line.two);
            break;
        case 4:
            root->AddFasaGroup3(number, sw->PanelCount, line.three);
            break;
        default:
            break;
    }
    TreeCursors{sw, added}.PutBack();
    chains::CountGroupChains(*added);
    if (tracked) Change.TrackLine(added->SchemeGroups.Last);

    MarkNewPanel(*added, *panel, separateBreaker, origin);
    if (panel->FedFromPanel) {
        const TSitid* head = selection::CascadeHeadOf(*switchboard, panel);
        if (head && head->OnTrunk) {
            added->HangsOnPanel = origin;
            added->OnTrunk = 1;
        }
    }
    TreeCursors{sw, added}.PutBack();

    // The panel list in the tree's order (the new panel stands at the end of its own
    // switchboard, not of the list), the new panel shown as the one it hangs on, with its own
    // number.
    ComboBox2->clear();
    for (const std::string& item : ProjectPanelItems(*root)) ComboBox2->addItem(platform::Q(item));
    ComboBox2->setCurrentIndex(ComboBox2->findText(platform::Q(PanelListItem(*added))));
    ComboBox2Change();
    GroupNames.push_back(added->SchemeGroups.Last->GroupName);
    RecalculateNetwork();
    return {sw, added};
}

bool TDan1::CheckLineOnNewPanel(const TreeCursors& at, const TreeCursors& atNew, bool adding) {
    TSitid* added = atNew.panel;
    const auto refuse = [&] {
        RefuseMovedGroup(at, added);
        return false;
    };
    if (!ReselectNewPanelBreakers(atNew)) {
        // The selection has refused the line. A line being added went back with its new panel
        // to the project as it was before it, unless only a table lookup failed: then both go
        // now. In an edit the selection has taken the line back, and its panel goes here.
        if (adding) {
            PutBackAddedLine(at, Recalculation::None);
            CopyPanelCounts();
        } else {
            DropNewPanel(atNew.switchboard, added);
        }
        FillPanelNumbers();
        return false;
    }
    if (Form2) Form2->update();

    // Cables and the deviation at the line's consumer.
    atNew.PutBack();
    CheckSwitchboardCables();
    atNew.PutBack();
    CheckPanelCables();
    if (added->OnTrunk) CheckShiftedPanelCables();
    SumPanelVoltageLosses();
    if (FailureFlag) return refuse();
    TCxemaGrupd* moved = added->SchemeGroups.Last;
    const std::string name = moved->GroupName;
    const auto lineCurrent = [&] {
        atNew.PutBack();
        added->SchemeGroups.Cursor = moved;
    };
    const auto recheck = [&] {
        lineCurrent();
        CheckSwitchboardCables();
        lineCurrent();
        CheckPanelCables();
        if (added->OnTrunk) CheckShiftedPanelCables();
        SumPanelVoltageLosses();
        CheckGroupCables(name);
        lineCurrent();
        return DeviationAt(name, moved->CrossSection);
    };
    lineCurrent();
    SelectGroupCrossSection(moved);
    lineCurrent();
    CheckGroupCables(name);
    lineCurrent();
    RaiseCrossSections(kRefusedDeviation, DeviationAt(name, moved->CrossSection));
    const double deviation = recheck();
    if (FailureFlag) return refuse();
    if (deviation < kRefusedDeviation) {
        // Still beyond the limit after raising: refused as the apply command refuses a line.
        WarnVoltageRefusal();
        return refuse();
    }
    if (deviation < kAskedDeviation) {
        if (!AskToReduceDeviation(deviation, lineCurrent)) moved->VoltageDeviation = recheck();
        if (FailureFlag) return refuse();
    }
    return true;
}

void TDan1::KeepProjectWithNewPanel(const TreeCursors& at, bool adding) {
    TGrsed* root = ProjectRoot;
    TGrsed* switchboard = at.switchboard;
    at.PutBack();
    // In an edit the project with the new panel is the state later failures of the edit return
    // to; a line being added keeps the snapshot from before it.
    if (!adding) {
        Change.TakeProjectSnapshot();
        Change.RestoreProjectSnapshot();
    }
    root->Switchboards.Cursor = switchboard;
    switchboard->Panels.Cursor = switchboard->Panels.Last;
    if (TSitid* last = switchboard->Panels.Last)
        last->SchemeGroups.Cursor = last->SchemeGroups.First;
}

// ---------------------------------------------------------------------------------------------
// Steps

void TDan1::UndoAfterFailedRecheck(const TreeCursors& at, bool adding) {
    if (!adding) {
        // A refusal of the recheck that took the edit back itself is not undone twice.
        const bool undone = Form3 && (Form3->EditedGroupRestored || Form3->PanelRestoredFlag);
        at.PutBack();
        if (!undone) CancelEditing();
        FailureFlag = 1;
        return;
    }
    // The line is off already: only the state before it comes back.
    RecalculateNetwork();
    PutBackAddedLine(at, Recalculation::None);
    CopyPanelCounts();
    FailureFlag = 1;
}

void TDan1::DeclineNewPanelDialog(const TreeCursors& at) {
    RemedyActive = 0;
    at.PutBack();
    if (DeclineNewPanelInEdit(nullptr, at.switchboard, at.panel, true)) return;
    // Adding: the line stays off, the project as it was before it came.
    PutBackAddedLine(at, Recalculation::None);
    CopyPanelCounts();
    FailureFlag = 1;
}

bool TDan1::ReselectNewPanelBreakers(const TreeCursors& at) {
    // A selection that refused the line has taken it back.
    const auto refused = [&] {
        if (FailureFlag || (Form3 && Form3->EditedGroupRestored)) {
            EndRemedyWithFailure();
            return true;
        }
        at.PutBack();
        return false;
    };
    at.PutBack();
    SelectLastGroupBreaker();
    SelectGroupPanelBreaker();
    if (refused()) return false;
    ShowGroupBreakerDialog();
    at.PutBack();
    SelectPanelRating();
    if (InCascade(*at.panel)) {
        at.PutBack();
        SelectCascadeHeadRating();
        at.PutBack();
        SelectTrunkBreaker();
        if (refused()) return false;
        ShowMainBreakerDialog();
        at.PutBack();
    }
    SelectPanelBreakers();
    if (refused()) return false;
    ShowPanelBreakerDialog();
    at.PutBack();
    SelectRatingsOnSeries();
    at.PutBack();
    SelectSwitchboardBreakerRating();
    SelectSwitchboardVruBreaker();
    if (refused()) return false;
    ShowSwitchboardBreakerDialog();
    at.PutBack();
    SelectTransformerBreakerRating();
    SelectTransformerVruBreaker();
    if (refused()) return false;
    ShowSectionBreakerDialog();
    at.PutBack();
    return true;
}

void TDan1::RefuseMovedGroup(const TreeCursors& at, TSitid* added) {
    FailureFlag = 0;
    if (selection::CurrentChange() == selection::ChangeKind::AddingGroup) {
        // The line and the panel made for it go, the project before the line comes back.
        PutBackAddedLine(at, Recalculation::None);
        CopyPanelCounts();
    } else {
        // The line leaves by its tracking when it is tracked (a group edit); in a panel or
        // switchboard edit it goes with the panel, and the edit's own undo brings it back.
        TreeCursors{at.switchboard, added}.PutBack();
        RemoveLastGroup();
        // The new panel goes before anything is put back: the snapshots and copies do not know
        // it.
        DropNewPanel(at.switchboard, added);
        RecalculateNetwork();
        at.PutBack();
        if (selection::CurrentChange() == selection::ChangeKind::GroupEdit)
            RestoreEditedGroup(Form3 ? Form3->SavedSwitchboard : nullptr,
                               Form3 ? Form3->SavedPanel : nullptr);
        else
            RestoreSnapshotAt(at);
    }
    FillPanelNumbers();
    EndRemedyWithFailure();
}

void TDan1::EndRemedyWithFailure() {
    RemedyActive = 0;
    FailureFlag = 1;
}

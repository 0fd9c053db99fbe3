// "Применить": the group line entered in the window is added to its panel, the project is
// recalculated, the line's equipment is selected and checked, and the line is kept or taken back.
#include <QApplication>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/DialogForm.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "app/SchemeWindow.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Cascades.h"
#include "model/Chains.h"
#include "model/PanelListItems.h"
#include "model/ProjectSettling.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/Events.h"
#include "platform/Messages.h"
#include "selection/CheckWindows.h"
#include "selection/SelectionSupport.h"

namespace {

bool GroupEditing() {
    return selection::CurrentChange() == selection::ChangeKind::GroupEdit;
}

using cascades::InCascade;

double LargestOf(double a, double b, double c) {
    return std::max({a, b, c});
}

// What every end of the command leaves, whatever ended it, besides the end of its change: the
// names reserved for the line free unless the line is in the tree, the arrow cursor and the wait
// notice closed.
class ApplyRun {
public:
    explicit ApplyRun(TDan1& dialog) : dialog_(dialog), listings_(dialog.namesListings_) {
        dialog_.newLineOn_ = nullptr;
    }
    ~ApplyRun() {
        // A new line accepted: its names go to its place. Refused or taken back, the refresh
        // that ended the command listed the names of the project as it stays.
        const TSitid* newLine = std::exchange(dialog_.newLineOn_, nullptr);
        if (newLine ? !dialog_.PlaceNamesOfNewLine(*newLine) : dialog_.namesListings_ == listings_)
            dialog_.ListNamesFromTree();
        hourglass.reset();
        CloseWaitNotice();
    }
    ApplyRun(const ApplyRun&) = delete;
    ApplyRun& operator=(const ApplyRun&) = delete;

    std::optional<platform::WaitCursor> hourglass;

private:
    TDan1& dialog_;
    const std::size_t listings_;
};

}  // namespace

void TDan1::sledychiClick(QObject* sender) {
    if (ComboBox2->currentIndex() < 0) return;
    const bool editing = GroupEditing();
    hide();
    ShowWaitNotice(Form1);
    const std::string name = platform::Text(*Edit6);
    bool closingSteps = true;
    {
        // The line's passes, its checks and the refresh check every table file once.
        platform::FileCheckBatch batch;
        ApplyRun run(*this);
        // The change ends, whatever ends the command, before the names are placed.
        const ChangeUnderWay::Command change(Change);
        try {
            closingSteps = ApplyGroupLine(sender, run.hourglass);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            run.hourglass.reset();
            TakeBackAfterError(sender, editing);
            if (editing) throw LineTakenBack(NotMadeText(error, ""));
            throw std::runtime_error(NotMadeText(error, "Группа " + name + " не добавлена."));
        }
    }
    // The window comes back for the next line, unless a failure refreshed the project.
    if (closingSteps && !editing) show();
}

bool TDan1::ApplyGroupLine(QObject* sender, std::optional<platform::WaitCursor>& hourglass) {
    TGrsed* root = ProjectRoot;
    const std::optional<int> number = ChosenPanelNumber();
    if (!root || !number || !root->FindPanel(*number)) return true;
    // The line's switchboard, and the one an edited line came from.
    std::vector<const TGrsed*> reached{root->CurrentSwitchboard()};
    if (GroupEditing() && Form3 && Form3->SavedSwitchboard)
        reached.push_back(Form3->SavedSwitchboard);
    const ProjectRefresh::ChangeOf change(*Refresher, reached);
    if (ValidateInput()) return true;
    if (Form1) Form1->ToolButton4->setEnabled(true);
    const bool editing = GroupEditing();
    // An edit took the supply before it took the line out.
    if (!editing || !Change.SupplyKept()) Change.KeepSupply();

    // Snapshots, the names reserved, the panel chosen again.
    if (!editing) {
        Change.TakeProjectSnapshot();
        Change.KeepValuesBeforeLine();
    }
    if (Shiti) Shiti->CableNames.push_back(platform::Text(*Edit7));
    GroupNames.push_back(platform::Text(*Edit6));
    RemedyActive = 0;
    ComboBox2Change();
    TSitid* panel = root->CurrentPanel();
    if (!panel) return true;
    if (panel->SchemeGroups.Last) panel->SchemeGroups.Cursor = panel->SchemeGroups.Last;

    // The records: both are built before either is appended, so that the panel never holds a
    // scheme record without its phase record.
    const TCxemaGrupd scheme = BuildGroupRecord();
    std::optional<TFasaGrup1d> single;
    std::optional<TFasaGrup2d> two;
    std::optional<TFasaGrup3d> three;
    switch (ComboBox1->currentIndex()) {
        case 0:
            single = BuildSinglePhaseRecord();
            break;
        case 1:
            two = BuildTwoPhaseRecord();
            break;
        case 2:
            three = BuildThreePhaseRecord();
            break;
        default:
            break;
    }
    AddSchemeGroup(*number, GroupCountCopies[0], scheme);
    panel = root->CurrentPanel();
    TCxemaGrupd* group = panel->SchemeGroups.Last;
    panel->SchemeGroups.Cursor = group;
    Change.TrackLine(group);
    const TreeCursors saved = TreeCursors::Current();
    if (single) AddSinglePhaseGroup(*number, GroupCountCopies[1], *single);
    if (two) AddTwoPhaseGroup(*number, GroupCountCopies[2], *two);
    if (three) AddThreePhaseGroup(*number, GroupCountCopies[3], *three);

    if (single || two || three) {
        panel->SchemeGroups.Cursor = panel->SchemeGroups.Last;
        group->MaxPhaseCurrent = MaxGroupPhaseCurrent();
        SelectLastGroupCrossSection();
        if (CheckBreakerData(group->MaxPhaseCurrent)) {
            if (editing)
                RollbackLineEditAndRefresh(sender, false);
            else
                RollbackAddedLineAndRefresh(sender, saved);
            return false;
        }
    }
    if (!ProjectRoot || !root->CurrentSwitchboard() || !root->CurrentPanel() ||
        !root->CurrentPanel()->SchemeGroups.Cursor)
        return true;

    // The cable tables must carry the new currents of the group, the panel and the switchboard.
    // The line changes the loads of its own switchboard and the project's totals alone.
    TCxemaGrupd* savedGroup = root->CurrentPanel()->SchemeGroups.Cursor;
    saved.PutBack();
    RecalculateCurrentSwitchboard();
    saved.PutBack();
    panel->SchemeGroups.Cursor = savedGroup;
    if (CheckLineTableRow()) {
        RollbackLineAndRefresh(sender, saved);
        return false;
    }
    root->FindPanel(*number);
    TGrsed* sw = root->CurrentSwitchboard();
    double panelCurrent = 0;
    if (!InCascade(*panel)) {
        panelCurrent = MaxPanelPhaseCurrent();
    } else {
        // A trunk is tested with the current of its head when one section serves it all.
        const TSitid* head = selection::CascadeHeadOf(*sw, panel);
        const double headCurrent =
            head ? LargestOf(head->CascadeCurrentA, head->CascadeCurrentB, head->CascadeCurrentC)
                 : 0.0;
        panelCurrent =
            panel->FedFromSwitchboard || panel->CascadeFlag
                ? headCurrent
                : LargestOf(panel->CascadeCurrentA, panel->CascadeCurrentB, panel->CascadeCurrentC);
    }
    if (CheckCurrentTableRow(panel->CurrentTableName, panelCurrent) ||
        CheckCurrentTableRow(sw->SwitchboardTable, MaxSwitchboardPhaseCurrent())) {
        RollbackLineAndRefresh(sender, saved);
        return false;
    }

    // A transformer of the base must carry the project's load.
    if (PowerSystem) root->TransformerName = platform::Text(*PowerSystem->ComboBox5);
    const double p = root->TotalDesignPower;
    // Source: S = sqrt(P^2 + Q^2), Q = P tan phi (AC power triangle).
    const double q = p * std::tan(std::acos(root->TotalCosPhi));
    const double load = std::sqrt(p * p + q * q);
    const double rated = SelectTransformerForLoad(root->TransformerName, load);
    if (TransformerDataMissing(TransformerBaseRanOut(), load, rated)) {
        if (editing) RollbackLineEditAndRefresh(sender);
        ApplyAndRefresh(sender);
        return false;
    }
    selection::SelectTransformerInPowerSystem(root->TransformerName);

    if (!SelectAndCheckEquipment(sender, *number, saved, hourglass)) return false;
    if (!HoldDeviation(sender, saved)) return false;

    // Completion: the snapshots describe the project with the new line, the counters go on and
    // the window is ready for the next line.
    if (!editing) {
        Change.TakeProjectSnapshot();
        saved.PutBack();
    } else if (TGrsed* current = root->CurrentSwitchboard()) {
        current->Panels.Cursor = saved.panel;
    }
    // A line moved to a new panel: the next line goes to that panel, wherever the project's list
    // shows it.
    if (const TSitid* moved = RemedyActive ? GroupChangePanel() : nullptr) {
        ComboBox2->setCurrentIndex(ComboBox2->findText(platform::Q(PanelListItem(*moved))));
        ComboBox2Change();
    }
    // The rest of the project waits for the refresh until something reads it.
    if (!editing) settling::MarkLinesUnsettled();
    if (!editing && !RemedyActive) newLineOn_ = panel;
    ++GroupCounter;
    GroupCounterCode = 100 * GroupCounter + 700;
    Edit6->selectAll();
    if (RadioButton2->isChecked()) RadioButton1->setChecked(true);
    Edit1->setEnabled(true);
    Edit2->setEnabled(true);
    if (Form1) {
        Form1->ToolButton4->setEnabled(true);
        Form1->ProjectSaved = 0;
    }
    return true;
}

void TDan1::TakeBackAfterError(QObject* sender, bool editing) {
    if (editing) {
        RollbackLineEditAndRefresh(sender);
        return;
    }
    // The line's panel current, as the snapshot was taken on it: the line, a panel made for it,
    // the project before it and the supply all come back as after a refusal.
    TGrsed* root = ProjectRoot;
    if (const std::optional<int> number = ChosenPanelNumber(); root && number)
        root->FindPanel(*number);
    RollbackAddedLineAndRefresh(sender, TreeCursors::Current());
}

std::string TDan1::NotMadeText(std::exception_ptr error, const std::string& notMade) {
    std::string what;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    return NotMadeText(what, notMade);
}

std::string TDan1::NotMadeText(const std::string& cause, const std::string& notMade) {
    if (cause.empty()) return notMade;
    return notMade.empty() ? cause : cause + "\n" + notMade;
}

// ---------------------------------------------------------------------------------------------
// Breakers, cables and short-circuit checks

bool TDan1::SelectAndCheckEquipment(QObject* sender, int panelNumber, const TreeCursors& saved,
                                    std::optional<platform::WaitCursor>& hourglass) {
    TGrsed* root = ProjectRoot;
    // A routine that refused the line has taken it back: the edited group is back (stop R) or
    // FailureFlag is set (stop F).
    const auto stopped = [&] {
        if (Form3 && Form3->EditedGroupRestored) {
            Form3->EditedGroupRestored = 0;
            ApplyAndRefresh(sender);
            return true;
        }
        if (FailureFlag) {
            ApplyAndRefresh(sender);
            FailureFlag = 0;
            return true;
        }
        return false;
    };
    const auto lookupFailed = [&] { return RolledBackAfterLookup(sender, saved); };

    // Breakers from the group up to the substation section, each type confirmed.
    root->FindPanel(panelNumber);
    TGrsed* sw = root->CurrentSwitchboard();
    TSitid* panel = root->CurrentPanel();
    SelectLastGroupBreaker();
    SelectGroupPanelBreaker();
    if (stopped()) return false;
    ShowGroupBreakerDialog();
    SelectPanelRating();
    if (InCascade(*panel)) {
        SelectCascadeHeadRating();
        SelectTrunkBreaker();
        if (stopped()) return false;
        ShowMainBreakerDialog();
        sw->Panels.Cursor = panel;
    }
    SelectPanelBreakers();
    if (stopped()) return false;
    ShowPanelBreakerDialog();
    if (panel->PanelBreakerType.empty()) {
        // No type for the panel's breaker: the line stays, unchecked, until the next change.
        Change.ForgetSupply();
        ApplyAndRefresh(sender);
        return false;
    }
    SelectSwitchboardBreakerRating();
    SelectSwitchboardVruBreaker();
    if (stopped()) return false;
    ShowSwitchboardBreakerDialog();
    SelectTransformerBreakerRating();
    SelectTransformerVruBreaker();
    if (stopped()) return false;
    ShowSectionBreakerDialog();

    // Cables and short circuit.
    hourglass.emplace();
    SelectGroupCrossSection(panel->SchemeGroups.Cursor);
    if (lookupFailed()) return false;
    SelectCascadeFeederCables(panel, true);
    SelectSwitchboardSectionForBreaker();
    SelectPanelSectionForBreaker();
    if (lookupFailed()) return false;
    if (PowerSystem) root->SupplyScPower = PowerSystem->ShortCircuitPowerMva;
    CheckSwitchboardShortCircuit(sender);
    if (stopped()) return false;
    if (panel->OnTrunk) CheckPanelShortCircuit(sender);
    if (stopped()) return false;
    CheckCascadeShortCircuit(sender);
    if (stopped()) return false;
    // The checks may have moved the line to a new panel: they leave that one current.
    panel = root->CurrentPanel();
    if (panel && panel->SchemeGroups.Cursor) CheckGroupShortCircuit(sender);
    if (stopped()) return false;

    EnsureSwitchboardTripCurrent();
    EnsurePanelTripCurrent();
    // The check above holds the line against the best case; the line is accepted only when its
    // breaker trips on the project as the raises leave it.
    if (!EnsureGroupTripCurrent()) RefuseUntrippedGroup(sender);
    if (stopped()) return false;
    panel = root->CurrentPanel();
    if (!panel) return true;
    CheckSwitchboardCables();
    CheckPanelCables();
    if (panel->OnTrunk) CheckShiftedPanelCables();
    SumPanelVoltageLosses();
    if (lookupFailed()) return false;
    if (Form3 && Form3->EditedGroupRestored) {
        Form3->EditedGroupRestored = 0;
        return false;
    }
    if (panel->SchemeGroups.Last) CheckGroupCables(panel->SchemeGroups.Last->GroupName);
    return !lookupFailed();
}

// ---------------------------------------------------------------------------------------------
// Voltage deviation at the consumer

double TDan1::ConsumerDeviation(const TCxemaGrupd& group) {
    return DeviationAt(group.GroupName, group.CrossSection);
}

void TDan1::RunFinalPasses(const std::string& groupName) {
    TSitid* panel = ProjectRoot ? ProjectRoot->CurrentPanel() : nullptr;
    if (!panel) return;
    CheckSwitchboardCables();
    CheckPanelCables();
    if (panel->OnTrunk) CheckShiftedPanelCables();
    SumPanelVoltageLosses();
    if (panel->DeviationWork == 0) panel->DeviationWork = panel->MaxVoltageLoss;
    CheckGroupCables(groupName);
}

bool TDan1::HoldDeviation(QObject* sender, const TreeCursors& saved) {
    TSitid* panel = ProjectRoot ? ProjectRoot->CurrentPanel() : nullptr;
    TCxemaGrupd* group = panel ? panel->SchemeGroups.Last : nullptr;
    if (!group) return true;
    // The line's panel and the line current for every pass below.
    const TreeCursors at = TreeCursors::Current();
    const auto lineCurrent = [&] {
        at.PutBack();
        panel->SchemeGroups.Cursor = group;
    };
    const std::string name = group->GroupName;
    const auto refuse = [&] {
        WarnVoltageRefusal();
        if (GroupEditing())
            RollbackLineEditAndRefresh(sender);
        else
            RollbackAddedLineAndRefresh(sender, saved);
        return false;
    };
    const auto lookupFailed = [&] { return RolledBackAfterLookup(sender, saved); };

    FailureFlag = 0;
    lineCurrent();
    const double first = ConsumerDeviation(*group);
    if (first <= kRefusedDeviation) {
        // Every cable on the way at its largest section: can the line be held at all?
        lineCurrent();
        const double best = VoltageDeviation(BestCaseGroupLoss(name), 220.0);
        if (best < kRefusedDeviation) return refuse();
        lineCurrent();
        RaiseCrossSections(kRefusedDeviation, first);
        if (lookupFailed()) return false;
    }
    lineCurrent();
    const double deviation = ConsumerDeviation(*group);
    // Still beyond the limit after raising: the line is refused, never kept unchecked.
    if (deviation < kRefusedDeviation) return refuse();

    const auto finalPasses = [&] {
        lineCurrent();
        RunFinalPasses(name);
        lineCurrent();
        return !lookupFailed();
    };
    if (deviation < kAskedDeviation) {
        if (AskToReduceDeviation(deviation, lineCurrent)) {
            if (lookupFailed()) return false;
        } else {
            if (!finalPasses()) return false;
            group->VoltageDeviation = ConsumerDeviation(*group);
        }
    } else {
        group->VoltageDeviation = deviation;
        if (!finalPasses()) return false;
        group->VoltageDeviation = ConsumerDeviation(*group);
    }
    lineCurrent();
    if (Form2) Form2->update();
    return true;
}

void TDan1::WarnVoltageRefusal() {
    platform::MessageBox(GroupEditing()
                             ? "Падение напряжения на потребителе более 10 %,редактирование "
                               "отменяется"
                             : "Падение напряжения на потребителе более 10 %,группа отменяется",
                         "Предупреждение", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

bool TDan1::AskToReduceDeviation(double deviation, const std::function<void()>& lineCurrent) {
    const int answer = platform::MessageBox(
        "Отклонение напряжения на потребителе " + platform::FloatToStr(deviation) + "%." +
            " Уменьшить отклонение напряжения?",
        "Предупреждение.", platform::MsgButtons::YesNo, platform::MsgIcon::Warning);
    if (answer != platform::mrYes) return false;
    // The dialog's button reduces the deviation and stores it; the dialog closed otherwise (its
    // close box, Escape) reduces nothing, and counts as "No".
    ShowDeviationDialog();
    lineCurrent();
    return DeviationForm && platform::ShowModal(*DeviationForm) == platform::mrOk;
}

// ---------------------------------------------------------------------------------------------
// Rollbacks

void TDan1::RemoveLastGroup() {
    const TreeCursors at = TreeCursors::Current();
    TakeOffTrackedLine();
    at.PutBack();
}

void TDan1::RestoreSnapshotAt(const TreeCursors& at) {
    at.PutBack();
    Change.RestoreProjectSnapshot();
    at.PutBack();
    CopyPanelCounts();
}

void TDan1::RollbackAddedLineAndRefresh(QObject* sender, const TreeCursors& saved,
                                        bool recalculate) {
    // The refresh at the end lists the names.
    if (PutBackAddedLine(saved, recalculate ? Recalculation::Switchboard : Recalculation::None,
                         false))
        CopyPanelCounts();
    ApplyAndRefresh(sender);
    saved.PutBack();
}

void TDan1::RollbackLineEditAndRefresh(QObject* sender, bool recalculate) {
    // The refresh at the end lists the names.
    if (TakeOffTrackedLine(false) && recalculate) RecalculateNetwork();
    TGrsed* sw = Form3 ? Form3->SavedSwitchboard : nullptr;
    TSitid* panel = Form3 ? Form3->SavedPanel : nullptr;
    if (recalculate) TreeCursors{sw, panel}.PutBack();
    RestoreEditedGroup(sw, panel);
    selection::DropGroupEditUndoData();
    ApplyAndRefresh(sender);
}

bool TDan1::RolledBackAfterLookup(QObject* sender, const TreeCursors& saved) {
    if (!FailureFlag) return false;
    FailureFlag = 0;
    RollbackLineAndRefresh(sender, saved);
    return true;
}

void TDan1::RollbackLineAndRefresh(QObject* sender, const TreeCursors& saved) {
    if (GroupEditing())
        RollbackLineEditAndRefresh(sender);
    else
        RollbackAddedLineAndRefresh(sender, saved);
}

/*
 * Gives the network checks access to the program's windows (Form3, Shiti, Dan1, InsertAvtomat,
 * BazaAvt, PowerSystem, Form1), each method testing its window pointer first. The edit kind is
 * read from the editing window's mode flags, and otherwise from the group-entry window's line
 * change. SetBreakerSeriesList stores the automatic choice that RunBreakerDialog later reads, so
 * it must be called before an automatic run.
 */
#include "app/CheckWindowsOnWindows.h"

#include <QComboBox>

#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "model/Chains.h"
#include "platform/Choices.h"
#include "platform/Conversions.h"
#include "platform/Events.h"
#include "platform/Messages.h"
#include "refdb/BazaAvt.h"

// The modes are tested in the order group, panel, switchboard, so the group edit wins when several
// flags are set. A line change in the group-entry window counts as AddingGroup only when no mode
// is set.
selection::ChangeKind CheckWindowsOnWindows::CurrentChange() {
    if (Form3) {
        if (Form3->GroupEditMode) return selection::ChangeKind::GroupEdit;
        if (Form3->PanelEditMode) return selection::ChangeKind::PanelEdit;
        if (Form3->SwitchboardEditMode) return selection::ChangeKind::SwitchboardEdit;
    }
    return Dan1 && Dan1->Change.LineChangeUnderWay() ? selection::ChangeKind::AddingGroup
                                                     : selection::ChangeKind::None;
}

// Breakers are chosen automatically only during one of the three editing-window edits, never while
// a group is added or with no change. Even then, the connection window's AutoBreakers must be set.
bool CheckWindowsOnWindows::AutomaticBreakers() {
    const selection::ChangeKind change = CurrentChange();
    return change != selection::ChangeKind::AddingGroup && change != selection::ChangeKind::None &&
           Shiti && Shiti->AutoBreakers;
}

bool CheckWindowsOnWindows::EditTakenBack() {
    return Form3 && Form3->EditTakenBack();
}

void CheckWindowsOnWindows::MarkShortCircuitFailed() {
    if (Form3) Form3->ShortCircuitFailed = 1;
}

void CheckWindowsOnWindows::MarkPanelRestored() {
    if (Form3) Form3->PanelRestoredFlag = 1;
}

TGrsed* CheckWindowsOnWindows::EditSavedSwitchboard() {
    return Form3 ? Form3->SavedSwitchboard : nullptr;
}

TSitid* CheckWindowsOnWindows::EditSavedPanel() {
    return Form3 ? Form3->SavedPanel : nullptr;
}

// After this, the group edit keeps nothing to restore: the saved group, the one-, two- and
// three-phase records, and the project, switchboard and panel copies are all released.
void CheckWindowsOnWindows::DropGroupEditUndoData() {
    if (!Form3) return;
    Form3->SavedGroup.reset();
    Form3->SavedPhaseRecords.Single.reset();
    Form3->SavedPhaseRecords.Two.reset();
    Form3->SavedPhaseRecords.Three.reset();
    Form3->ProjectCopy.reset();
    Form3->SwitchboardCopy.reset();
    Form3->PanelCopies.clear();
}

void CheckWindowsOnWindows::SelectLastPanelInEditList(const TGrsed& switchboard) {
    if (!Form3 || !switchboard.Panels.Last) return;
    // The list holds panel numbers as text, so the last panel's number is converted and matched
    // exactly. A number missing from the list leaves the current item unchanged.
    const int found = Form3->ComboBox3->findText(
        platform::Q(platform::IntToStr(switchboard.Panels.Last->PanelNumber)), Qt::MatchExactly);
    if (found >= 0) Form3->ComboBox3->setCurrentIndex(found);
}

TSitid* CheckWindowsOnWindows::PanelToRestore() {
    return Shiti ? Shiti->PanelToRestore : nullptr;
}

void CheckWindowsOnWindows::CloseConnectionWindow() {
    if (Shiti && Shiti->isVisible()) Shiti->close();
}

void CheckWindowsOnWindows::RefreshGroupEntryLists(const TSitid& panel, bool names) {
    if (!Dan1) return;
    // The four counts are copied even when `names` is false; only the name list depends on it.
    Dan1->GroupCountCopies = {panel.SchemeGroupCount, panel.SinglePhaseCount, panel.TwoPhaseCount,
                              panel.ThreePhaseCount};
    if (!names) return;
    Dan1->GroupNames.clear();
    // Without a project, the name list stays empty after being cleared.
    if (!ProjectRoot) return;
    std::vector<TSitid*> panels;
    for (TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot))
        for (TSitid* p : chains::Elements(sw->Panels, chains::PanelLink{}, sw->PanelCount))
            panels.push_back(p);
    // Panels are gathered switchboard by switchboard, each in its panel chain order, before their
    // scheme groups are read.
    std::vector<std::size_t> ends;
    for (const TCxemaGrupd* g : chains::SchemeGroupsOfEach(panels, ends))
        Dan1->GroupNames.push_back(g->GroupName);
}

void CheckWindowsOnWindows::SetBreakerSeriesList(const std::vector<std::string>& series,
                                                 const std::string& automaticChoice) {
    // The choice is stored before the dialog check, so a later automatic run can still read it.
    automaticChoice_ = automaticChoice;
    if (!InsertAvtomat) return;
    QComboBox& list = *InsertAvtomat->ComboBox1;
    list.clear();
    for (const std::string& item : series) list.addItem(platform::Q(item));
    // Filling the list chooses nothing: the series is chosen in the dialog.
    list.setCurrentIndex(-1);
    // With index -1 and empty edit text, no series is shown until the user picks one.
    list.setEditText(QString());
}

void CheckWindowsOnWindows::SetBreakerDialogCaptions(const std::string& target,
                                                     const std::optional<std::string>& node,
                                                     const std::optional<std::string>& heading) {
    if (!InsertAvtomat) return;
    InsertAvtomat->GroupBox1->setTitle(platform::Q(target));
    if (node) InsertAvtomat->Label4->setText(platform::Q(*node));
    if (heading) InsertAvtomat->Label1->setText(platform::Q(*heading));
}

void CheckWindowsOnWindows::RunBreakerDialog(bool automatic) {
    if (!InsertAvtomat) return;
    TInsertAvtomat& dialog = *InsertAvtomat;
    // In the middle of the main window.
    if (Form1) {
        const QRect main = Form1->geometry();
        // For example, a main window at x 0 with width 1000 and a dialog 400 wide gives x = 0 +
        // 500 - 200 = 300.
        dialog.move(main.x() + main.width() / 2 - dialog.width() / 2,
                    main.y() + main.height() / 2 - dialog.height() / 2);
    }
    if (automatic) {
        // An empty or unmatched stored choice falls back to the first item; an empty list gives
        // index -1. Button2Click then acts as the dialog's button without the dialog ever being
        // shown.
        int chosen = automaticChoice_.empty()
                         ? -1
                         : dialog.ComboBox1->findText(platform::Q(automaticChoice_));
        if (chosen < 0 && dialog.ComboBox1->count() > 0) chosen = 0;
        dialog.ComboBox1->setCurrentIndex(chosen);
        dialog.Button2Click();
        return;
    }
    platform::ShowModal(dialog);
}

void CheckWindowsOnWindows::ShowBreakerBase() {
    if (BazaAvt) platform::ShowModal(*BazaAvt);
}

void CheckWindowsOnWindows::SelectTransformerInPowerSystem(const std::string& name) {
    if (!PowerSystem) return;
    // A list without the name would store whatever it shows instead.
    if (platform::ChooseText(*PowerSystem->ComboBox5, name)) PowerSystem->ComboBox5Change();
}

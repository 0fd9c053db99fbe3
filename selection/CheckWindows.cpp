/*
 * Forwards each window query and window action of the network checks to the CheckWindows object
 * kept in one file-local pointer. Every forwarder tests that pointer first. With nothing
 * installed, queries give ChangeKind::None, false or null, and actions do nothing. The pointer is
 * set only through SetCheckWindows.
 */
#include "selection/CheckWindows.h"

namespace selection {
namespace {

// The windows' side the program installed; none while no main window exists.
CheckWindows* installed = nullptr;

}  // namespace

// Overwrites any earlier object without deleting it; passing null uninstalls it.
void SetCheckWindows(CheckWindows* windows) {
    installed = windows;
}

ChangeKind CurrentChange() {
    // Without windows this gives None, and CancelEditing then has nothing to cancel.
    return installed ? installed->CurrentChange() : ChangeKind::None;
}

bool AutomaticBreakers() {
    // The && stops at a null pointer, so a missing object reads as false and is never
    // dereferenced.
    return installed && installed->AutomaticBreakers();
}

bool EditTakenBack() {
    return installed && installed->EditTakenBack();
}

void MarkShortCircuitFailed() {
    if (installed) installed->MarkShortCircuitFailed();
}

void MarkPanelRestored() {
    if (installed) installed->MarkPanelRestored();
}

TGrsed* EditSavedSwitchboard() {
    // Null can mean nothing is installed; RollbackPanelEdit tests for it before use.
    return installed ? installed->EditSavedSwitchboard() : nullptr;
}

TSitid* EditSavedPanel() {
    return installed ? installed->EditSavedPanel() : nullptr;
}

void DropGroupEditUndoData() {
    if (installed) installed->DropGroupEditUndoData();
}

void SelectLastPanelInEditList(const TGrsed& switchboard) {
    if (installed) installed->SelectLastPanelInEditList(switchboard);
}

TSitid* PanelToRestore() {
    return installed ? installed->PanelToRestore() : nullptr;
}

void CloseConnectionWindow() {
    if (installed) installed->CloseConnectionWindow();
}

void RefreshGroupEntryLists(const TSitid& panel, bool names) {
    // The header's default of true for names applies only to callers of this function; the object
    // always receives the flag explicitly.
    if (installed) installed->RefreshGroupEntryLists(panel, names);
}

void SetBreakerSeriesList(const std::vector<std::string>& series,
                          const std::string& automaticChoice) {
    if (installed) installed->SetBreakerSeriesList(series, automaticChoice);
}

void SetBreakerDialogCaptions(const std::string& target, const std::optional<std::string>& node,
                              const std::optional<std::string>& heading) {
    if (installed) installed->SetBreakerDialogCaptions(target, node, heading);
}

void RunBreakerDialog(bool automatic) {
    if (installed) installed->RunBreakerDialog(automatic);
}

void ShowBreakerBase() {
    if (installed) installed->ShowBreakerBase();
}

void SelectTransformerInPowerSystem(const std::string& name) {
    if (installed) installed->SelectTransformerInPowerSystem(name);
}

}  // namespace selection

/*
 * Carries the tree edits' window lists into the windows themselves: group names, count copies and
 * the panel list into Dan1, two lists into Form3, and cable names, the switchboard list and
 * counters into Shiti. Every method first tests its window's global pointer, so calls made before
 * the windows exist or after they are destroyed change nothing. Combo boxes are refilled through
 * FillComboBox.
 */
#include "app/WindowListsOnWindows.h"

#include <QComboBox>

#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "platform/Events.h"

namespace {

// Replaces the items of a fixed-list combo box and selects one (-1: none). Setting the index from
// code runs no change handler.
void FillComboBox(QComboBox& combo, const std::vector<std::string>& items, int selected) {
    platform::ReplaceItems(combo, items);
    combo.setCurrentIndex(selected);
    // With nothing selected, an editable box's text is emptied too, so no old text stays shown.
    if (combo.isEditable() && selected < 0) combo.setEditText(QString());
}

}  // namespace

void WindowListsOnWindows::SetGroupNames(const std::vector<std::string>& names) {
    if (Dan1) Dan1->GroupNames = names;
}

void WindowListsOnWindows::SetGroupCountCopy(int kind, int count) {
    // Kinds outside 0 to 3 are dropped, keeping writes within indexes 0 to 3.
    if (Dan1 && kind >= 0 && kind < 4) Dan1->GroupCountCopies[kind] = count;
}

void WindowListsOnWindows::SetGroupEntryPanelList(const std::vector<std::string>& items) {
    // Selects the last item: three items give index 2, and an empty list gives -1, selecting none.
    if (Dan1) FillComboBox(*Dan1->ComboBox2, items, static_cast<int>(items.size()) - 1);
}

void WindowListsOnWindows::SetEditDialogFirstList(const std::vector<std::string>& items) {
    if (Form3) FillComboBox(*Form3->ComboBox3, items, items.empty() ? -1 : 0);
}

void WindowListsOnWindows::ClearEditDialogSecondList() {
    if (Form3) FillComboBox(*Form3->ComboBox4, {}, -1);
}

void WindowListsOnWindows::SetCableNames(const std::vector<std::string>& names) {
    if (Shiti) Shiti->CableNames = names;
}

void WindowListsOnWindows::ListNamesOf(const TGrsed& root) {
    // The group line window lists them, keeping those of the switchboards no change reached.
    if (Dan1 && &root == ProjectRoot)
        Dan1->ListNamesFromTree();
    else
        WindowLists::ListNamesOf(root);
}

void WindowListsOnWindows::SetSwitchboardNumberList(const std::vector<std::string>& items) {
    if (Shiti) FillComboBox(*Shiti->ComboBox2, items, -1);
}

void WindowListsOnWindows::SetSwitchboardCounter(int count) {
    if (Shiti) Shiti->SwitchboardCounter = count;
}

void WindowListsOnWindows::SetPanelCounter(int count) {
    if (Shiti) Shiti->PanelCounter = count;
}

void WindowListsOnWindows::LowerPanelCounter() {
    // The counter never goes below zero: at 0 the call does nothing.
    if (Shiti && Shiti->PanelCounter > 0) --Shiti->PanelCounter;
}

// "Изменить": an existing group line is changed by taking it out and adding it again with the
// entries of the window, through the same checks as a new line.
#include <exception>
#include <stdexcept>

#include "app/DialogForm.h"
#include "app/Mainform.h"
#include "calc/PanelNumbers.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "platform/Conversions.h"
#include "platform/Events.h"
#include "selection/TreeEdits.h"

namespace {

// Each entry equal to the name goes.
void RemoveName(std::vector<std::string>& names, const std::string& name) {
    std::erase(names, name);
}

// The automatic breaker choice holds for the recalculation of the edit only, whichever way the
// command ends.
class AutomaticBreakers {
public:
    AutomaticBreakers() {
        if (Shiti) Shiti->AutoBreakers = true;
    }
    ~AutomaticBreakers() { End(); }
    AutomaticBreakers(const AutomaticBreakers&) = delete;
    AutomaticBreakers& operator=(const AutomaticBreakers&) = delete;
    static void End() {
        if (Shiti) Shiti->AutoBreakers = false;
    }
};

}  // namespace

void TDan1::cancelClick(QObject* sender) {
    ChangeEditedLine(sender);  // "Изменить"
}

void TDan1::ChangeEditedLine(QObject* sender) {
    // Whatever ends the command, the name lists follow the tree and no breaker is chosen
    // without asking any more, once the change has ended.
    struct Finish {
        TDan1& dialog;
        ~Finish() {
            AutomaticBreakers::End();
            dialog.ListNamesFromTree();
        }
    } finish{*this};
    const ChangeUnderWay::Command change(Change);
    // An error in the middle of the edit puts the line back as it was (unless the new version's
    // "Применить" has done so), ends the edit and says that the line was not changed.
    bool lineOut = false;
    std::string editedName = Form3 && Form3->EditGroup ? Form3->EditGroup->GroupName : "";
    const auto endAfterError = [&](bool putBack) {
        if (putBack) RollbackLineEditAndRefresh(sender);
        RefreshAndClose(sender);
        if (Form3) Form3->EndEdit();
        return std::runtime_error(
            NotMadeText(std::current_exception(), "Группа " + editedName + " не изменена."));
    };
    try {
        EditLine(sender, lineOut, editedName);
    } catch (const LineTakenBack&) {
        throw endAfterError(false);
    } catch (...) {
        throw endAfterError(lineOut);
    }
}

void TDan1::EditLine(QObject* sender, bool& lineOut, std::string& editedName) {
    const std::string conductors = platform::Text(*ComboBox1);
    // The panel list of the whole project.
    ComboBox2->clear();
    TGrsed* root = ProjectRoot;
    if (!root || !Form3) return;
    for (const std::string& item : ProjectPanelItems(*root)) ComboBox2->addItem(platform::Q(item));
    ComboBox2->setCurrentIndex(-1);
    TGrsed* sw = Form3->SavedSwitchboard;
    TSitid* panel = Form3->SavedPanel;
    TCxemaGrupd* group = Form3->EditGroup;
    if (!sw || !panel || !group) return;
    const TreeCursors at{sw, panel};
    at.PutBack();
    panel->SchemeGroups.Cursor = group;
    ComboBox2->setCurrentIndex(ComboBox2->findText(platform::Q(PanelListItem(*panel))));

    // The line's own names do not count as taken while its entries are checked.
    const std::string cableName = group->CableName;
    const std::string groupName = group->GroupName;
    editedName = groupName;
    if (Shiti) RemoveName(Shiti->CableNames, cableName);
    RemoveName(GroupNames, groupName);
    at.PutBack();
    panel->SchemeGroups.Cursor = group;
    if (ValidateInput()) return;

    std::optional<platform::WaitCursor> hourglass;
    hourglass.emplace();
    // The line goes; the panel without it is selected and checked again. That check may raise
    // the transformer: a refused edit puts back the supply the project had before the edit.
    Change.KeepSupply();
    Form3->GroupEditValues = BranchValues::Of(*root, sw);
    lineOut = true;
    selection::TreeEdits().DeleteGroupByName(groupName);
    Form3->EditGroup = nullptr;
    RecalculateNetwork();
    at.PutBack();
    const auto clearBreakerTypes = [&] {
        root->SectionBreakerType.clear();
        sw->SwitchboardBreakerType.clear();
        panel->PanelBreakerType.clear();
        panel->TrunkBreakerType.clear();
    };
    clearBreakerTypes();
    bool rechecked = false;
    {
        AutomaticBreakers automatic;
        rechecked = Form3->RecalcAfterEdit(sender);
    }
    if (!rechecked) {
        // Refused, and the line is back as it was: the edit ends here, as after a refused new
        // version (left open, a second "Изменить" would take the line out with no copy left to
        // put back).
        RefreshAndClose(sender);
        Form3->EndEdit();
        return;
    }

    // Short-circuit data, cables and deviations of the panel without the line.
    at.PutBack();
    EnsureSwitchboardTripCurrent();
    at.PutBack();
    EnsurePanelTripCurrent();
    for (TCxemaGrupd* g :
         chains::Elements(panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount)) {
        at.PutBack();
        panel->SchemeGroups.Cursor = g;
        EnsureGroupTripCurrent();
    }
    at.PutBack();
    CheckSwitchboardCables();
    at.PutBack();
    CheckPanelCables();
    if (panel->OnTrunk) CheckShiftedPanelCables();
    SumPanelVoltageLosses();
    if (panel->DeviationWork == 0) panel->DeviationWork = panel->MaxVoltageLoss;
    for (TCxemaGrupd* g :
         chains::Elements(panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount)) {
        at.PutBack();
        panel->SchemeGroups.Cursor = g;
        CheckGroupCables(g->GroupName);
        at.PutBack();
        g->VoltageDeviation = DeviationAt(g->GroupName, g->CrossSection);
    }

    ComboBox1->setCurrentIndex(ComboBox1->findText(platform::Q(conductors)));
    keepEditOnClose_ = true;
    CloseQuietly();
    keepEditOnClose_ = false;
    hourglass.reset();
    ShowWaitNotice(Form1);

    // The line comes back with the new entries, through every check of a new line; a refusal
    // puts it back as it was.
    at.PutBack();
    panel->SchemeGroups.Cursor = panel->SchemeGroups.Last;
    clearBreakerTypes();
    sledychiClick(sender);
    RefreshAndClose(sender);

    at.PutBack();
    Form3->EndEdit();
    if (Form1) {
        Form1->ProjectSaved = 0;
        Form1->ToolButton4->setEnabled(true);
    }
}

// The edit and delete window: its modes, its lists, "Изменить", "Удалить" and "Закрыть", and the
// selection after a panel was deleted.
#include "editing/EditDialog.h"

#include <optional>

#include "app/DialogForm.h"
#include "app/Mainform.h"
#include "app/SchemeWindow.h"
#include "editing/EditHelpers.h"
#include "editing/EditLists.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "model/TreeCursors.h"
#include "model/TreeEditing.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/Events.h"
#include "platform/Messages.h"
#include "refdb/BazaAvt.h"
#include "selection/ProjectRefresh.h"
#include "selection/SelectionSupport.h"
#include "selection/TreeEdits.h"

// The one global instance of the dialog, null until it is assigned.
TForm3* Form3 = nullptr;

namespace {

using editing::ClearBreakerTypes;
using editing::InCascade;

// The dialog's mode is read back from its window title, so a title set anywhere must equal one of
// these three strings exactly; any other title gives Mode::None, and then every command and the
// list refill do nothing.
constexpr char kGroupsCaption[] = "Группы (редактирование)";
constexpr char kPanelsCaption[] = "Щиты (редактирование)";
constexpr char kSwitchboardsCaption[] = "Грщ (редактирование)";
// Not a mode of this dialog: EditorOpen compares the group editor's title against it to tell its
// edit mode from its other uses.
constexpr char kEditedGroupCaption[] = "Данные (редактирование)";

// Parses the list's text as an integer: "12" gives 12, while empty text or text such as "12a"
// gives nullopt, which callers treat as no choice.
std::optional<int> ListedNumber(const QComboBox& list) {
    int number = 0;
    if (!platform::TryStrToInt(platform::Text(list), number)) return std::nullopt;
    return number;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    // The window stays on top of the others and keeps only a title bar, system menu and close
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(207, 196);
    // With auto-default off, Enter in a list presses none of the three command buttons.
    for (QPushButton* button : {Button3, Button4, Button5}) button->setAutoDefault(false);
    // A new choice in the left list refills the right list.
    platform::OnChoice(ComboBox4, this, [](TForm3* form) { form->ComboBox4Change(form); });
    platform::OnClick(Button5, this, &TForm3::Button5Click);
    platform::OnClick(Button3, this, &TForm3::Button3Click);
    platform::OnClick(Button4, this, &TForm3::Button4Click);
    // Clears the three edit-in-progress flags.
    FormCreate();
}

void TForm3::FormCreate() {
    SwitchboardEditMode = PanelEditMode = GroupEditMode = 0;
}

// The mode has no field of its own: it is derived on each call from the current caption.
TForm3::Mode TForm3::CurrentMode() const {
    const QString caption = windowTitle();
    if (caption == kGroupsCaption) return Mode::Groups;
    if (caption == kPanelsCaption) return Mode::Panels;
    if (caption == kSwitchboardsCaption) return Mode::Switchboards;
    return Mode::None;
}

// Either editor counts only while its window exists and is visible; the connection window counts
// only in its panel or switchboard edit layout, not in its other layouts.
bool TForm3::EditorOpen() {
    const bool groupEditor =
        Dan1 && Dan1->isVisible() && Dan1->windowTitle() == kEditedGroupCaption;
    const bool connectionEditor = Shiti && Shiti->isVisible() &&
                                  (Shiti->CurrentLayout() == TShiti::Layout::PanelEdit ||
                                   Shiti->CurrentLayout() == TShiti::Layout::SwitchboardEdit);
    return groupEditor || connectionEditor;
}

// ---------------------------------------------------------------------------------------------
// Lists

void TForm3::ComboBox4Change(QObject*) {
    // Switchboards mode uses only the left list, so the right list is left untouched there.
    TGrsed* root = ProjectRoot;
    const Mode mode = CurrentMode();
    if (!root || mode == Mode::Switchboards || mode == Mode::None) return;
    ComboBox3->clear();
    const std::optional<int> number = ListedNumber(*ComboBox4);
    // A left entry that is not a number leaves the right list empty.
    if (number) {
        for (TGrsed* sw : chains::SwitchboardsOf(*root)) {
            // Panels mode: the left list holds a switchboard number, and only that switchboard's
            // panels are listed.
            if (mode == Mode::Panels && sw->SwitchboardNumber != *number) continue;
            for (TSitid* panel : chains::PanelsOf(*sw)) {
                if (mode == Mode::Panels) {
                    // Panels hanging on another panel are edited with it.
                    if (!panel->OnTrunk && !panel->PanelFlagC)
                        ComboBox3->addItem(platform::Q(platform::IntToStr(panel->PanelNumber)));
                } else if (panel->PanelNumber == *number) {
                    // Groups mode: the left list holds a panel number, and each panel with that
                    // number, in any switchboard, adds its group names.
                    for (const TCxemaGrupd* group : chains::Elements(
                             panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount))
                        ComboBox3->addItem(platform::Q(group->GroupName));
                }
            }
        }
    }
    // Starts with no entry chosen; "Изменить" and "Удалить" do nothing until the user picks one.
    ComboBox3->setCurrentIndex(-1);
}

// ---------------------------------------------------------------------------------------------
// Commands

bool TForm3::BreakerBaseEmpty() {
    // False lets the command go on: either there is no breaker base window, or its table has rows.
    if (!BazaAvt || !BazaAvt->AVT1.IsEmpty()) return false;
    const int answer = platform::MessageBox(
        "В базе данных <Автоматы> нет данных. Открыть базу данных?", "предупреждение.",
        platform::MsgButtons::YesNo, platform::MsgIcon::Warning);
    // Closes this dialog before the base window opens modally; the caller stops because true is
    // returned.
    close();
    if (answer == platform::mrYes) platform::ShowModal(*BazaAvt);
    return true;
}

void TForm3::Button5Click() {
    if (!ProjectRoot || BreakerBaseEmpty()) return;
    // Drops copies left by an earlier edit before a new edit takes its own.
    DropUndoCopies();
    switch (CurrentMode()) {
        case Mode::Groups:
            if (ComboBox3->currentIndex() < 0) return;
            // Marks a group edit in progress before the editor opens.
            GroupEditMode = 1;
            OpenGroupEditor(this);
            return;
        case Mode::Panels: {
            if (ComboBox3->currentIndex() < 0) return;
            OpenPanelEditor(this);
            // The rest needs the cursors saved for the edited panel; without them the field keeps
            // whatever state the editor left.
            if (!Shiti || !SavedSwitchboard || !SavedPanel) return;
            // The demand factor counts only from three group lines on.
            Shiti->Edit9->setEnabled(true);
            TreeCursors{SavedSwitchboard, SavedPanel}.PutBack();
            if (SavedPanel->SchemeGroupCount < 3) Shiti->Edit9->setEnabled(false);
            return;
        }
        case Mode::Switchboards:
            if (ComboBox4->currentIndex() < 0) return;
            OpenSwitchboardEditor(this);
            return;
        case Mode::None:
            return;
    }
}

void TForm3::Button4Click() {
    DropUndoCopies();
    if (Shiti && Shiti->isVisible()) Shiti->close();
    close();
}

void TForm3::Button3Click() {
    if (!ProjectRoot || BreakerBaseEmpty()) return;
    // The deletion's checks may meet the new-panel remedy: nothing of its change stays after it.
    const std::optional<ChangeUnderWay::Command> change = CommandOfTheChecks();
    // The deletions below still read both lists after the window is closed.
    close();
    // The deletion's own passes and its refresh check every table file once.
    platform::FileCheckBatch batch;
    switch (CurrentMode()) {
        case Mode::Groups:
            if (ComboBox3->currentIndex() >= 0) DeleteChosenGroup();
            return;
        case Mode::Panels:
            if (ComboBox3->currentIndex() >= 0) DeleteChosenPanel();
            return;
        case Mode::Switchboards:
            if (ComboBox4->currentIndex() >= 0) DeleteChosenSwitchboard();
            return;
        case Mode::None:
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Deletions

void TForm3::DeleteChosenGroup() {
    TGrsed& root = *ProjectRoot;
    // The left list holds the panel's number as text, compared with each panel's number as text.
    const std::string panelText = platform::Text(*ComboBox4);
    const std::string name = platform::Text(*ComboBox3);
    TGrsed* sw = nullptr;
    TSitid* panel = nullptr;
    for (TGrsed* s : chains::SwitchboardsOf(root)) {
        for (TSitid* p : chains::PanelsOf(*s)) {
            // The first panel that has the number and holds a group of that name wins; once it is
            // found, every later panel is skipped, and the break only leaves the group loop.
            if (panel || platform::IntToStr(p->PanelNumber) != panelText) continue;
            for (const TCxemaGrupd* g :
                 chains::Elements(p->SchemeGroups, chains::SchemeLink{}, p->SchemeGroupCount)) {
                if (g->GroupName != name) continue;
                sw = s;
                panel = p;
                break;
            }
        }
    }
    // A group line no longer in the tree: nothing is deleted.
    if (!panel || !Dan1) return;
    platform::WaitCursor hourglass;
    // An error in the middle of the deletion puts the line back as a refused edit puts back the
    // edited line: from its records and the values of its branch as they were.
    TreeCursors{sw, panel}.PutBack();
    TakeGroupUndoCopies(panel, name);
    GroupEditValues = BranchValues::Of(root, sw);
    // Restoring the line on error is needed only once DeleteGroupByName has run; an error before
    // that leaves the line where it was.
    bool deleted = false;
    // FinishDeletion marks the project unsaved; an error puts the earlier mark back after that
    // call.
    const std::uint8_t saved = Form1 ? Form1->ProjectSaved : 0;
    const auto putBack = [&] {
        if (deleted) Dan1->RestoreEditedGroup(sw, panel);
        DropUndoCopies();
        // No later edit sees a group line record or a restored mark left over from this deletion.
        EditGroup = nullptr;
        EditedGroupRestored = 0;
        FinishDeletion();
        if (Form1) Form1->ProjectSaved = saved;
    };
    // The first lambda does the deletion; the second is the take-back path, and the message names
    // the group that was not deleted.
    RunOrTakeBack(
        [&] {
            // Earlier steps may have moved the cursors.
            TreeCursors{sw, panel}.PutBack();
            selection::TreeEdits().DeleteGroupByName(name);
            deleted = true;
            // Each step of the reselection works on the current node, so the cursors are set again
            // around RecalcAfterEdit. Breaker types are cleared before it runs.
            const auto selectAgain = [&] {
                Dan1->RecalculateNetwork();
                TreeCursors{sw, panel}.PutBack();
                ClearBreakerTypes(root, *sw, *panel);
                RecalcAfterEdit(this);
                TreeCursors{sw, panel}.PutBack();
            };
            selectAgain();
            RecalcSwitchboardGroups();
            TreeCursors{sw, panel}.PutBack();
            // Fewer than three group lines take no demand factor.
            if (panel->DemandFactor < 1.0 && panel->SchemeGroupCount < 3) {
                panel->DemandFactor = 1.0;
                selectAgain();
            }
            FinishDeletion();
            DropUndoCopies();
        },
        putBack, "Группа " + name + " не удалена.");
}

void TForm3::DeleteChosenPanel() {
    TGrsed& root = *ProjectRoot;
    int number = 0;
    bool found = false;
    for (TGrsed* sw : chains::SwitchboardsOf(root)) {
        for (TSitid* p : chains::PanelsOf(*sw)) {
            // The loop does not break: when several panels show the same text, the last match
            // gives the number.
            if (platform::IntToStr(p->PanelNumber) != platform::Text(*ComboBox3)) continue;
            number = p->PanelNumber;
            found = true;
        }
    }
    if (!found || !root.FindPanel(number) || !Dan1) return;
    platform::WaitCursor hourglass;
    TreeEditing& tree = selection::TreeEdits();
    // The deletion works on the current switchboard and current panel, as they stand after
    // FindPanel.
    TGrsed* sw = root.CurrentSwitchboard();
    std::optional<ProjectRefresh::ChangeOf> change;
    // Emplaced so that it can be ended early when the switchboard is rebuilt as another node.
    change.emplace(*Refresher, std::vector<const TGrsed*>{sw});
    // An error in the middle of the deletion builds the switchboard again as it was, with the
    // panel and the panels it fed.
    TakeSwitchboardUndoCopies(sw);
    // Taken before the deletion: the take-back rebuilds the switchboard by number, not by node.
    const int switchboardNumber = sw->SwitchboardNumber;
    const std::uint8_t saved = Form1 ? Form1->ProjectSaved : 0;
    // Positions on the panel again after the copies are taken, before CurrentPanel is read inside
    // the run.
    root.FindPanel(number);
    RunOrTakeBack(
        [&] {
            // The refresh that ends the deletion lists the group and cable names.
            std::optional<TreeEditing::NamesListedByRefresh> namesLater;
            if (Refresher) namesLater.emplace(tree);
            // Panels fed from this one are deleted first. Since that moves the cursors, the
            // switchboard and the panel are found again before the panel itself goes.
            if (root.CurrentPanel()->PanelFlagB) {
                tree.DeletePanelsFedFrom(root.CurrentPanel());
                root.Switchboards.Cursor = sw;
                root.FindPanel(number);
            }
            tree.DeletePanel(root.CurrentPanel());
            root.Switchboards.Cursor = sw;
            // Cleared so the section breaker is chosen anew for the reduced load.
            root.SectionBreakerType.clear();
            Dan1->SelectTransformerBreakerRating();
            // Without a breaker for the section the deletion still stands and is finished.
            if (Dan1->SelectTransformerVruBreaker()) Dan1->ShowSectionBreakerDialog();
            root.Switchboards.Cursor = sw;
            sw->SwitchboardBreakerType.clear();
            RecalcAfterPanelDeletion();
            // Ended before FinishDeletion, so its scope closes ahead of the refresh.
            namesLater.reset();
            FinishDeletion();
            DropUndoCopies();
        },
        [&] {
            // The switchboard comes back as another node, which the change did not name.
            change.reset();
            TakeBackDeletion(switchboardNumber, saved);
        },
        "Щит " + platform::IntToStr(number) + " не удален.");
}

void TForm3::DeleteChosenSwitchboard() {
    TGrsed& root = *ProjectRoot;
    close();
    // Without a number, target stays null and the method returns. So the take-back, which uses
    // *number, only runs once a numbered switchboard was found.
    const std::optional<int> number = ListedNumber(*ComboBox4);
    TGrsed* target = nullptr;
    for (TGrsed* sw : chains::SwitchboardsOf(root))
        if (!target && number && sw->SwitchboardNumber == *number) target = sw;
    if (!target) return;
    platform::WaitCursor hourglass;
    // An error in the middle of the deletion (the section's breaker dialog, the refresh) builds
    // the switchboard again as it was.
    TakeSwitchboardUndoCopies(target);
    const std::uint8_t saved = Form1 ? Form1->ProjectSaved : 0;
    RunOrTakeBack(
        [&] {
            // The deletion needs the chain's cursor on the node.
            root.Switchboards.Cursor = target;
            selection::TreeEdits().DeleteSwitchboardNode(target);
            FinishDeletion();
            DropUndoCopies();
        },
        [&] { TakeBackDeletion(*number, saved); },
        "ГРЩ " + platform::IntToStr(*number) + " не удален.");
}

void TForm3::TakeBackDeletion(int switchboardNumber, std::uint8_t saved) {
    // Rebuilds only while the copy is held. DropUndoCopies then drops it, so a second take-back
    // rebuilds nothing.
    if (SwitchboardCopy) RebuildSwitchboardFromCopies(switchboardNumber);
    DropUndoCopies();
    FinishDeletion();
    // Restores the saved mark that FinishDeletion has just cleared.
    if (Form1) Form1->ProjectSaved = saved;
}

void TForm3::FinishDeletion() {
    // The refresh lists the group and cable names as it leaves them; the group line window's
    // list of panels is filled here.
    if (Dan1) Dan1->ApplyAndRefresh(this);
    editing::RefillGroupEntryPanelList();
    editing::RefillSwitchboardList();
    // The connection window's panel counter starts from 0 again.
    if (Shiti) Shiti->PanelCounter = 0;
    if (Form1) {
        // 0 marks the project as changed and not saved.
        Form1->ProjectSaved = 0;
        Form1->ToolButton4->setEnabled(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Selection after a panel was deleted

bool TForm3::RecalcAfterPanelDeletion() {
    TGrsed* sw = ProjectRoot ? ProjectRoot->CurrentSwitchboard() : nullptr;
    if (!sw || !Dan1) return false;
    TDan1& d = *Dan1;
    // Taken once and walked twice: the breaker pass first, then the cable pass.
    const std::vector<TSitid*> panels = chains::PanelsOf(*sw);
    // The first panel whose breakers cannot be chosen ends the method with false, before any wait
    // notice is shown.
    for (TSitid* panel : panels)
        if (!SelectBreakersUpward(sw, panel)) return false;
    if (Form2) Form2->repaint();
    ShowWaitNotice(Form1);
    // The switchboard section is chosen with the cursor on the first panel.
    TreeCursors{sw, sw->Panels.First}.PutBack();
    d.SelectSwitchboardSectionForBreaker();
    TreeEditing& tree = selection::TreeEdits();
    // For each panel, this runs both before and after its group cables are checked.
    const auto cablePasses = [&](TSitid* panel) {
        TreeCursors{sw, panel}.PutBack();
        d.CheckSwitchboardCables();
        d.CheckPanelCables();
        if (panel->OnTrunk) d.CheckShiftedPanelCables();
        TreeCursors{sw, panel}.PutBack();
        d.SumPanelVoltageLosses();
    };
    for (TSitid* panel : panels) {
        TreeCursors{sw, panel}.PutBack();
        d.SelectPanelSectionForBreaker();
        // For a cascade panel, the cursor is put on the cascade head, and the cascade is numbered
        // from that head when one is found. The feeder cables are then chosen for the panel.
        if (InCascade(*panel)) {
            TreeCursors{sw, panel}.PutBack();
            tree.SelectCascadeHead(panel);
            if (TSitid* head = sw->Panels.Cursor) tree.NumberPanelCascade(head);
            d.SelectCascadeFeederCables(panel, true);
            if (panel->CascadeFlag) {
                d.SeekCascadeFeederSection(panel);
                d.CascadeMaxCrossSection(panel);
            }
        }
        cablePasses(panel);
        for (TCxemaGrupd* group :
             chains::Elements(panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount)) {
            TreeCursors{sw, panel}.PutBack();
            // The group cursor and the name both point at the line being checked.
            panel->SchemeGroups.Cursor = group;
            d.CheckGroupCables(group->GroupName);
        }
        cablePasses(panel);
    }
    // Ends on the first panel, as RecalcSwitchboardGroups expects nothing else.
    TreeCursors{sw, sw->Panels.First}.PutBack();
    RecalcSwitchboardGroups();
    CloseWaitNotice();
    return true;
}

bool TForm3::SelectBreakersUpward(TGrsed* sw, TSitid* panel) {
    // Callers have already checked Dan1 and ProjectRoot.
    TDan1& d = *Dan1;
    TreeCursors{sw, panel}.PutBack();
    // A breaker rated 0 protects no load (a trunk, or the whole project, without group lines):
    // there is no series to choose for it, and that refuses nothing.
    if (InCascade(*panel)) {
        d.SelectCascadeHeadRating();
        const TSitid* head = selection::CascadeHeadOf(*sw, panel);
        // No trunk breaker found is a refusal only when a rating is needed: the cascade head's
        // rating, or the panel's own when no head is found, must be nonzero.
        if (d.SelectTrunkBreaker())
            d.ShowMainBreakerDialog();
        else if ((head ? head : panel)->TrunkBreakerRating != 0.0)
            return false;
        // The trunk selection may move the cursors.
        TreeCursors{sw, panel}.PutBack();
    }
    d.SelectPanelRating();
    if (!d.SelectPanelBreakers()) return false;
    d.ShowPanelBreakerDialog();
    d.SelectRatingsOnSeries();
    d.SelectSwitchboardBreakerRating();
    if (!d.SelectSwitchboardVruBreaker()) return false;
    d.ShowSwitchboardBreakerDialog();
    d.SelectTransformerBreakerRating();
    // The same rule for the section: no breaker found with the project's transformer rating at 0
    // still returns true.
    if (d.SelectTransformerVruBreaker())
        d.ShowSectionBreakerDialog();
    else if (ProjectRoot->TransformerBreakerRating != 0.0)
        return false;
    return true;
}

void TForm3::RecalcSwitchboardGroups() {
    TGrsed* sw = ProjectRoot ? ProjectRoot->CurrentSwitchboard() : nullptr;
    if (!sw || !Dan1) return;
    TDan1& d = *Dan1;
    // Works from the top down: the switchboard first, then each panel, then each of its group
    // lines. The cursors are set before each call, since each call works on the current node.
    d.EnsureSwitchboardTripCurrent();
    for (TSitid* panel : chains::PanelsOf(*sw)) {
        TreeCursors{sw, panel}.PutBack();
        d.EnsurePanelTripCurrent();
        for (TCxemaGrupd* group :
             chains::Elements(panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount)) {
            TreeCursors{sw, panel}.PutBack();
            panel->SchemeGroups.Cursor = group;
            d.EnsureGroupTripCurrent();
        }
    }
    // Leaves the cursors on the first panel of the switchboard.
    TreeCursors{sw, sw->Panels.First}.PutBack();
}

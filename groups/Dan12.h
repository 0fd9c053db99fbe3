#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/NodeResets.h"
#include "model/TreeCursors.h"
#include "platform/Messages.h"
#include "refdb/CableTableLoader.h"
#include "selection/GroupSearch.h"
#include "selection/NetworkChecks.h"
#include "selection/ProjectRefresh.h"
#include "selection/ProjectWalks.h"
#include "ui_TDan1.h"

class QEvent;
class QShowEvent;

// The group line window "Параметры групповых линий": the group lines of a panel are entered here,
// added to the project tree with their selections and checks, and either kept or taken back.
// Modeless, on top, of fixed size; opened by the main window for adding and by the edit dialog
// for editing (its buttons and caption tell the mode).
class TDan1 : public QDialog,
              public Ui::TDan1,
              public NodeResets,
              public CableTableLoader,
              public NetworkChecks {
    Q_OBJECT

public:
    // A line accepted in the entry of new lines leaves the project unsettled
    // (model/ProjectSettling.h): the window stays open with its entries for the next line, and
    // whatever shows, prints or writes the project's values settles it by this window's refresh,
    // which the window installs while it exists.
    explicit TDan1(QWidget* parent = nullptr);
    ~TDan1() override;

    // Deviations at the consumer, % of 220 V: below the first a line is refused (a first
    // deviation at or below it has the cables reselected); from it up to the second the user is
    // asked whether to reduce it.
    // Source: -10 %: GOST 32144-2013's bound on slow voltage changes; -2.5 %: this program's own.
    static constexpr double kRefusedDeviation = -10.0;
    static constexpr double kAskedDeviation = -2.5;

    // --- State of group entry ---

    // Every group name of the project, in tree order.
    std::vector<std::string> GroupNames;
    // Copies of the current panel's SchemeGroupCount, SinglePhaseCount, TwoPhaseCount and
    // ThreePhaseCount: loaded when a panel is chosen, raised by the record builders and stored
    // into the panel by the adders.
    std::array<int, 4> GroupCountCopies{};
    // Records 1 and 2 of the project file: groups added so far (1 after start, never reset by
    // New) and 100 x GroupCounter + 700 after each group added (0 after New).
    int GroupCounter = 1;
    int GroupCounterCode = 0;
    // The new-panel remedy of a failed short-circuit check is under way (a new panel is connected
    // during the apply command): the connection window then closes itself after connecting the new
    // panel, without the project refresh of its "Закрыть". NewPanelDialogOpen: the remedy is
    // showing the connection window right now.
    std::uint8_t RemedyActive = 0;
    std::uint8_t NewPanelDialogOpen = 0;

    // The face of the edit mode: the layout of the entry of new lines without the panel row
    // (the edited line keeps its panel), "Изменить" and "Отменa" in the places of "Применить"
    // and "закрыть".
    void ShowEditFace();
    // The face of the entry of new lines ("Данные "): "Применить", "закрыть" and the panel row
    // shown, "Изменить" and "Отменa" hidden, power and cos phi open to typing.
    void ShowEntryFace();

    // Lists every panel of the project in ComboBox2 ("Щит №"), as the window shows a panel
    // ("3(7)" for panel 7 hanging on panel 3), the current panel chosen (none without one). The
    // cursors stay.
    void FillPanelNumbers();

    // --- Handlers ---

    // "Щит №": the chosen panel becomes current, its group counts are copied, and the power
    // system dialog lists the transformer base with the project's transformer chosen.
    void ComboBox2Change();
    // "Количество жил": the laying methods that fit, no laying method or table chosen, the load
    // kind free for 3 and 4 conductors.
    void ComboBox1Change();
    // "Способ прокладки": the cable tables that fit the laying method and the conductor count.
    void ComboBox3Change();
    // "Таблица (длительные токи)": a warning while no conductor count is chosen.
    void ComboBox4Change();
    // "Симметричная": power and cos phi can be typed again.
    void RadioButton1Click();
    // "Несимметричная": the per-phase dialog of the conductor count, filled from the edited group
    // in the edit mode.
    void RadioButton2Click();
    // "Применить": adds the group line (or the edited version), selects its equipment and checks
    // it; a refused line is taken back. The sender goes on to the refreshes it runs.
    void sledychiClick(QObject* sender = nullptr);
    // "Изменить" (edit mode): ChangeEditedLine.
    void cancelClick(QObject* sender = nullptr);
    // "закрыть": RefreshAndClose.
    void okClick(QObject* sender = nullptr);
    // The edited group line is taken out, the panel without it checked again, and the line added
    // anew from the entries through the apply command; a refused line comes back as it was. The
    // project is marked as changed.
    void ChangeEditedLine(QObject* sender);
    // Its body; `lineOut` once the edited line has left the tree, `editedName` its name.
    void EditLine(QObject* sender, bool& lineOut, std::string& editedName);
    // The project refreshed and redrawn, no conductor count, laying method or table chosen, the
    // window closed.
    void RefreshAndClose(QObject* sender);
    // "Отменa": the edit dialog's undo copy is dropped and the window closes; nothing is redrawn.
    void Button1Click();
    // The window is activated: while no conductor count is chosen, no laying method or table is
    // offered.
    void FormActivate();

    // --- Input and records ---

    // The entries of the window, the reference tables a new line needs and the uniqueness of its
    // names, in a fixed order; the first failure is said and gives true. Needs the chosen panel
    // current; the cursors end where they were.
    bool ValidateInput();
    // The scheme record and the phase record of the entries (after ValidateInput accepted them);
    // each raises the window's count copy of its chain.
    TCxemaGrupd BuildGroupRecord();
    TFasaGrup1d BuildSinglePhaseRecord();
    TFasaGrup2d BuildTwoPhaseRecord();
    TFasaGrup3d BuildThreePhaseRecord();
    // Append a copy of the record to the chain of its class of the panel with that number, store
    // `count` as the panel's count of that chain and (phase records) distribute that chain over
    // the phases. The panel is current afterwards.
    void AddSchemeGroup(int panelNumber, int count, const TCxemaGrupd& record);
    void AddSinglePhaseGroup(int panelNumber, int count, const TFasaGrup1d& record);
    void AddTwoPhaseGroup(int panelNumber, int count, const TFasaGrup2d& record);
    void AddThreePhaseGroup(int panelNumber, int count, const TFasaGrup3d& record);

    // --- Reference data for the new loads ---

    // The cable table has no row for the current: "Для данной мощности, в таблице нет данных."
    // (a table that cannot be opened counts too, said by the loader) and true. During a panel
    // connection change of a panel that others hang on, the typed route length goes into the
    // saved panel copies instead of the message.
    // `factor` corrects the table's currents for the ambient temperature.
    bool CheckCurrentTableRow(const std::string& tableName, double current, double factor = 1.0);
    // The cable table of the current panel's current group line has no section that carries the
    // line's current and the rating its breaker will have (the table corrected for the line's
    // temperature and laying, as the section is chosen): true, after the same message for the
    // current, or for the rating "Номинальный ток автомата ... А больше допустимого тока
    // наибольшего сечения таблицы ...", naming the table, its largest section and both currents.
    bool CheckLineTableRow();
    // A current above 630 A: "Для данной мощности, нет данных для автомата." and true.
    bool CheckBreakerData(double current);
    // The transformer base ran out below the load: the message, and in the add mode the group
    // line is taken back and the project refreshed (FailureFlag set); true.
    bool TransformerDataMissing(bool baseRanOut, double load, double transformerPower);

    // --- Refresh and undo ---

    // The refresh after any change of the network or its group lines: the window closes, the
    // edit states end, elements without load lose their computed values, the cables, deviations
    // and short-circuit values of the whole project are selected again and the picture the
    // scheme window shows is drawn again. The cable and group name lists follow the tree.
    void ApplyAndRefresh(QObject* sender = nullptr);
    // The project refresh (Refresher) without ending anything: the window and the edit states
    // stay as they are.
    void RefreshProject();
    // Takes the group line being added off its panel (only it, and only while it is in the
    // tree), lowers the panel's counts, copies them into the window and lists the group names of
    // the project again. The cursors stay.
    void RemoveLastGroup();
    // The name lists of the windows follow the tree: the cable names of the connection window
    // and this window's group names, in tree order. A refresh's listing (`refresh`) keeps what
    // it lists for the next and takes the names of the switchboards it found and left as the
    // last refresh left them (`leftAlone`) from what that one's listing kept.
    struct RefreshListing {
        const std::vector<const TGrsed*>& leftAlone;
    };
    void ListNamesFromTree(std::optional<RefreshListing> refresh = std::nullopt);
    // The same, when the lists were last listed so and since then a new line came last on the
    // panel with its names reserved at the lists' ends, nothing else: the two names go to the
    // line's place. False, with nothing moved, when the lists are not as that leaves them.
    bool PlaceNamesOfNewLine(const TSitid& panel);
    // The listings of the names since start.
    std::size_t namesListings_ = 0;
    // The panel the command under way put a new line on, last in its chain, once it is accepted.
    const TSitid* newLineOn_ = nullptr;

    // After a refused edit: the group line as it was before the edit goes back into the panel
    // with the values the root, the switchboard and the panel had when the edit began.
    bool RestoreEditedGroup(TGrsed* switchboard, TSitid* panel);

    // --- New-panel remedy ---

    // A group line that failed its panel's or switchboard's short-circuit check moves to a new
    // panel that the user connects in the reduced connection window: the line leaves the panel,
    // the rest is checked again, the new panel takes the line with its marks and the number of
    // the panel it hangs on, its breakers and cables are chosen and checked, and the snapshots
    // describe the project with it. `separateBreaker`: the offer was of a new cable with a
    // separate breaker. Closing the connection window without a new panel counts as declining
    // the offer.
    void ConnectNewPanel(bool separateBreaker, TGrsed* switchboard, TCxemaGrupd scheme,
                         TFasaGrup1d single, TFasaGrup2d two, TFasaGrup3d three, TSitid* panel);

    // The deviation limit dialog ("Отклонение напряжения %"), made anew by each
    // ShowDeviationDialog, with its edit box and its button (selection/DeviationDialog.cpp).
    QPointer<QDialog> DeviationForm;
    QPointer<QLineEdit> DeviationEdit;
    QPointer<QPushButton> DeviationButton;
    // Builds the dialog, centred on the main window, its button connected to
    // ReduceMaxDeviation; returns the button. The caller shows the dialog.
    QPushButton* ShowDeviationDialog();
    // The button: reads the allowed deviation and raises the cross-sections to the current group
    // for it. A limit that is not a number is refused and the dialog stays open.
    void ReduceMaxDeviation();

    // The number of the panel chosen in ComboBox2 (its plain or hanging form); nothing when no
    // panel of the project is listed so.
    std::optional<int> ChosenPanelNumber() const;

    // The error's own text (none for an error that carries none), then what was not made.
    static std::string NotMadeText(std::exception_ptr error, const std::string& notMade);
    // The cause (none when empty), then what was not made, on the next line.
    static std::string NotMadeText(const std::string& cause, const std::string& notMade);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Every closing (the close box, Escape, a command's own) in the edit mode ends the edit as
    // "Отменa" does, but the one of the edit command, which goes on with the window closed.
    void reject() override;
    // The user's closing (the close box, Escape) in the entry of new lines finishes as
    // "закрыть" does: the project refreshed and drawn again, the remedy's flag cleared.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the refresh shows on the windows while this window exists (its checks among them).
    RefreshViews ViewsOfTheRefresh();

    // The window is shown for entering new lines (not for editing one).
    bool EnteringNewLines() const;
    // The names each switchboard had when the last refresh (or the opening) listed them: its
    // cable's, then each panel's feeder cable's followed by its lines' cables', and its lines'
    // names.
    struct ListedNames {
        std::vector<std::string> cables;
        std::vector<std::string> groups;
    };
    std::map<const TGrsed*, ListedNames> listedByRefresh_;
    // The names kept for each of the switchboards (null for those to be read from the tree):
    // those of the switchboards known to be as the last refresh left them.
    std::vector<ListedNames*> NamesKeptFor(const std::vector<TGrsed*>& switchboards,
                                           const std::optional<RefreshListing>& refresh);
    // The commands' own closing, which finishes nothing.
    void CloseQuietly();
    bool closingQuietly_ = false;

    // Set while the edit command closes the window in the middle of the edit.
    bool keepEditOnClose_ = false;

    // Opens the table chosen in ComboBox4; its conductor material (the name of its last field).
    std::string OpenChosenTable();

    // The body of "Применить"; false when a failure tail refreshed the project (the window then
    // stays closed), true when the closing steps are due.
    bool ApplyGroupLine(QObject* sender, std::optional<platform::WaitCursor>& hourglass);
    // An error in the middle of a line's command: the line is taken back as a refusal takes it
    // back (the project refreshed), and the error goes on saying that the change was not made.
    // Within "Изменить" the new version's "Применить" hands the edit this, the edit already put
    // back, for the edit to say so.
    struct LineTakenBack : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    void TakeBackAfterError(QObject* sender, bool editing);
    // Breakers, cables and short-circuit checks of the line just added (the hourglass is set
    // once the breaker dialogs are done); false when the command ended.
    bool SelectAndCheckEquipment(QObject* sender, int panelNumber, const TreeCursors& saved,
                                 std::optional<platform::WaitCursor>& hourglass);
    // The voltage deviation at the consumer; false when the line was refused.
    bool HoldDeviation(QObject* sender, const TreeCursors& saved);
    // The cable and loss passes of the current switchboard, panel and named group line.
    void RunFinalPasses(const std::string& groupName);
    // "Падение напряжения на потребителе более 10 %,..." of the change in progress.
    static void WarnVoltageRefusal();
    // Asks whether to reduce the deviation at the consumer; on Yes the deviation limit dialog
    // runs with the line current (`lineCurrent` makes it so). True when its button reduced the
    // deviation; false for "No" and for the dialog closed without its button.
    bool AskToReduceDeviation(double deviation, const std::function<void()>& lineCurrent);
    // Deviation at the consumer of a group line of the current panel, 220 V.
    double ConsumerDeviation(const TCxemaGrupd& group);

    // The group line being added goes and the project as it was before it comes back, the one
    // way back (PutBackAddedLine); or the edited group comes back as it was; then the refresh.
    // `recalculate`: the loads the line changed are recalculated once it is off (a line refused
    // before its loads were summed needs none).
    void RollbackAddedLineAndRefresh(QObject* sender, const TreeCursors& saved,
                                     bool recalculate = true);
    void RollbackLineEditAndRefresh(QObject* sender, bool recalculate = true);
    // Whichever of the two the window's mode calls for.
    void RollbackLineAndRefresh(QObject* sender, const TreeCursors& saved);
    // A pass's table lookup could not be completed (it said why; FailureFlag set): the line is
    // taken back as after a refused check, and true.
    bool RolledBackAfterLookup(QObject* sender, const TreeCursors& saved);
    // The count copies from the current panel.
    void CopyPanelCounts();
    // The snapshot put back at those cursors, with the count copies of that panel (a panel or
    // switchboard edit whose moved line was refused).
    void RestoreSnapshotAt(const TreeCursors& at);

    // Steps of the new-panel remedy.
    // The line leaves its old panel and the rest is checked again; then the project without it
    // is the state to return to. False when the check again failed (nothing snapshot).
    bool TakeLineOffOldPanel(const TreeCursors& at, const std::string& groupName);
    // The reduced connection window for a new panel of the old panel's switchboard; true when
    // the user connected one.
    bool ShowNewPanelDialog(const TreeCursors& at);
    // The line's records as the remedy was offered them.
    struct MovedLine {
        const TCxemaGrupd& scheme;
        const TFasaGrup1d& single;
        const TFasaGrup2d& two;
        const TFasaGrup3d& three;
    };
    // The line appended to the new panel with the phase record of its kind, the new panel marked
    // (`tracked`: the line stays the change in progress), the lists filled and the project
    // recalculated. The new panel's cursors; none when its number is not in the project (the
    // remedy then ended with a failure).
    TreeCursors PlaceLineOnNewPanel(const TreeCursors& at, const MovedLine& line,
                                    bool separateBreaker, int origin, bool tracked);
    // The new panel's breakers, then the cables and the deviation at the moved line's consumer
    // (raised, or reduced on the user's word); false when the line was refused and taken back.
    bool CheckLineOnNewPanel(const TreeCursors& at, const TreeCursors& atNew, bool adding);
    // In an edit the project with the new panel becomes the state later failures of the edit
    // return to; a line being added keeps the state before it, which a later refusal returns to
    // with the new panel gone.
    void KeepProjectWithNewPanel(const TreeCursors& at, bool adding);
    void UndoAfterFailedRecheck(const TreeCursors& at, bool adding);
    void DeclineNewPanelDialog(const TreeCursors& at);
    bool ReselectNewPanelBreakers(const TreeCursors& at);
    // The remedy's line refused after it moved: taken off the new panel, which goes too, the
    // state before it came back (or the edited line as it was); FailureFlag set.
    void RefuseMovedGroup(const TreeCursors& at, TSitid* added);
    void EndRemedyWithFailure();
};

extern TDan1* Dan1;

// The command of an editor, a deletion or the connection window, whose checks can reach the
// new-panel remedy: it joins the group line window's command when one runs (the remedy's own
// connection window), else it ends the change when it ends.
inline std::optional<ChangeUnderWay::Command> CommandOfTheChecks() {
    if (!Dan1) return std::nullopt;
    return std::optional<ChangeUnderWay::Command>(std::in_place, Dan1->Change,
                                                  ChangeUnderWay::Within::JoinsOuter);
}

// Runs the body of a user's command. An error in its middle runs `takeBack`, the command's own
// way back (as a refusal takes the change back, the project refreshed), and goes on with the
// error's text followed by what was not made, for the standard error box.
template <class Body, class TakeBack>
void RunOrTakeBack(Body&& body, TakeBack&& takeBack, const std::string& notMade) {
    try {
        body();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        takeBack();
        throw std::runtime_error(TDan1::NotMadeText(error, notMade));
    }
}

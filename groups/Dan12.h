#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "groups/SettledSwitchboards.h"
#include "model/NodeResets.h"
#include "model/TreeCursors.h"
#include "platform/Messages.h"
#include "refdb/CableTableLoader.h"
#include "selection/GroupSearch.h"
#include "selection/NetworkChecks.h"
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
    // temperature and laying, as the section is chosen): the same message and true.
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
    // The refresh's work on the project without ending anything: the window and the edit states
    // stay as they are.
    void RefreshProject();
    // Whether a refresh leaves alone the switchboards it finds as the last refresh left them
    // (the default), or selects every switchboard each time (the reference the faster way is
    // compared with).
    static void LimitRefreshesToChanges(bool limit);

    // The project is gone: no line waits to be settled, none was told of as not tripping.
    void ForgetProject();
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

    // The switchboards a command changes, as it says, while it runs: the refreshes within it
    // compare only those, and the ones the commands since the last refresh said they changed,
    // with what the last refresh left; the others count as left as they were. A refresh outside
    // every such command compares every switchboard.
    class ChangeOf {
    public:
        ChangeOf(TDan1& dialog, const std::vector<const TGrsed*>& switchboards);
        ~ChangeOf();
        ChangeOf(const ChangeOf&) = delete;
        ChangeOf& operator=(const ChangeOf&) = delete;

    private:
        TDan1& dialog_;
        std::optional<std::vector<const TGrsed*>> outer_;
    };
    // With `on`, a refresh within a command that said what it changes compares every switchboard
    // all the same, and what a walk for the project's load alone keeps with what choosing it
    // again gives: each difference is recorded in model/UnsaidChanges.h.
    static void CheckSaidChanges(bool on);
    // After opening: the lines the opening found not tripping their breakers and those whose
    // cables their breakers do not protect, by switchboard, count as told; each switchboard's list
    // is kept for the first refresh, which takes again only those of what it changes.
    void TakeOpenedLines(selection::LinesBySwitchboard untripped,
                         selection::LinesBySwitchboard unprotected);
    // After opening: the switchboards whose every breaker trips with the sections in force are
    // as a refresh would leave them (the opening selected their cables and computed their fault
    // currents as a refresh does, and no raise would change them), so that the first change
    // selects only what it changes; the others are selected by the next refresh. False when
    // nothing is kept (refreshes select everything).
    bool KeepOpenedProject();
    // What the opening's cable walk tells of each panel it walked: what each line's loss reads of
    // the panel is found while its records are at hand, for the first change that reaches a
    // switchboard only through the project's load.
    selection::PanelWalked LineRowsFinder();
    // The warning that names those lines.
    static std::string UntrippedLinesMessage(const std::vector<std::string>& names);
    // The warning that names them.
    static std::string UnprotectedLinesMessage(const std::vector<std::string>& names);
    // The same warnings naming, after the lines, the feeder breakers that do not trip, and the
    // switchboards (by number) whose supply cable its breaker does not protect.
    static std::string UntrippedBreakersMessage(
        const std::vector<std::string>& lines,
        const std::vector<selection::UntrippedFeeder>& feeders);
    static std::string UnprotectedCablesMessage(const std::vector<std::string>& lines,
                                                const std::vector<int>& switchboards);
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
    // What the last refresh left, and which switchboards the refresh under way selects (every
    // one when it is not limited, or once a pass changed a value they all read).
    SettledSwitchboards settled_;
    bool selectingAll_ = true;
    // Only the project's load changed: the losses reach every switchboard, the fault currents
    // and the raising until the breakers trip only the switchboards that changed.
    bool lossesReachAll_ = false;
    std::vector<const TGrsed*> selecting_;
    // The switchboards the command under way changes, when it said so, and those the commands
    // since the last refresh said they changed.
    std::optional<std::vector<const TGrsed*>> changeOf_;
    std::vector<const TGrsed*> saidSinceRefresh_;
    // A later round of the refresh, or the walk again after a raising: only these switchboards.
    std::optional<std::vector<const TGrsed*>> roundSelects_;
    SettledSwitchboards::Shared selectedWith_;
    // A cable pass of the refresh under way failed somewhere.
    bool passFailed_ = false;
    // The loss of each line of the panels of the switchboards that only the project's load
    // reached, in the panels' order of lines, as the raising walk of the refresh under way took
    // them: what the drawing shows of their rows.
    std::unordered_map<const TSitid*, std::vector<double>> lossesTaken_;
    // What each line's loss reads of its panel, found once for the switchboards whose lines only
    // the project's load reaches, and kept while the switchboard is left as it is: by
    // switchboard, by panel. A switchboard that changed loses what was found of it.
    std::unordered_map<const TGrsed*, std::unordered_map<const TSitid*, selection::PanelLineRows>>
        lineRows_;
    const selection::PanelLineRows& LineRowsOf(const TGrsed& sw, TSitid& panel);
    // The switchboards the refresh under way finds changed since the last one: among those the
    // commands said they changed, when the one under way said so; else among all.
    std::vector<const TGrsed*> ChangedSinceRefresh(const TGrsed& root) const;
    // Whether the refresh under way selects that switchboard: its losses and cables, or (not
    // `losses`) its short-circuit data.
    bool Selects(const TGrsed& sw, bool losses = true) const;
    // After a switchboard was selected: a change of the values every switchboard reads (the
    // transformer raised) reaches every switchboard from then on.
    void AfterSelecting();

    // The window is shown for entering new lines (not for editing one).
    bool EnteringNewLines() const;
    // The lines the user was told do not trip their breakers, and those told their cables are
    // not protected (on opening or after a refresh).
    std::vector<std::string> untrippedTold_;
    std::vector<std::string> unprotectedTold_;
    // After a refresh: the lines that no longer trip their breakers, and those whose cables their
    // breakers no longer protect, not told of yet are named, once.
    // `leftAlone`: the switchboards the refresh found and left as the last one left them.
    void TellUntrippedLines(const std::vector<const TGrsed*>& leftAlone);
    // Each switchboard's lists of those lines as the last refresh or the opening took them.
    selection::KeptLineLists keptLists_;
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
    // The switchboards whose fault currents the refresh took.
    std::vector<const TGrsed*> faultsTaken_;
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
    // The error's own text (none for an error that carries none), then what was not made.
    static std::string NotMadeText(std::exception_ptr error, const std::string& notMade);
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

    // The group line being added goes and the project's values come back (add mode), or the
    // edited group comes back as it was (edit mode); then the refresh.
    void RollBackAdding(QObject* sender, const TreeCursors& saved, bool recalculate = true);
    void RollBackEditing(QObject* sender, bool recalculate = true);
    void RollBack(QObject* sender, const TreeCursors& saved);
    // A pass's table lookup could not be completed (it said why; FailureFlag set): the line is
    // taken back as after a refused check, and true.
    bool RolledBackAfterLookup(QObject* sender, const TreeCursors& saved);
    // Takes the group line being added off with its panel current; false when it is not in the
    // tree. Without `listNames` the group names are left for the refresh that follows to list.
    bool TakeOffPendingGroup(bool listNames = true);

    // The count copies from the current panel.
    void CopyPanelCounts();
    // The rollback snapshots put back at those cursors, with the count copies of that panel.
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

    // Steps of the refresh.
    void ResetUnloadedElements();
    // Every switchboard, panel and group line raised until its breaker trips, with the fault
    // current each line then has.
    void EnsureTripCurrents();
    // Every cross-section of each switchboard, in tree order.
    using SwitchboardSections = std::vector<std::pair<const TGrsed*, std::vector<double>>>;
    // The sections as they stand. Those of a switchboard that no pass walked since `last` was
    // taken are the ones `last` holds; without `last`, those of a switchboard the refresh found
    // as the last one left it are the ones kept of it. The rest are read from the tree.
    SwitchboardSections TakeSections(const SwitchboardSections* last);
    // The switchboards a pass walked since the sections were last taken.
    std::set<const TGrsed*> touched_;
    // Of a switchboard the raising walk took for the project's load alone: its panels as walked
    // and the lines walked of each. When the walk raised nothing in it and chose no panel's
    // cables (a panel on a trunk), its lines' sections are those the sections taken before the
    // walk hold; only its own and its panels' feeder sections are read again.
    struct LinesKept {
        std::vector<const TSitid*> panels;
        std::vector<std::size_t> lines;
        bool moved = false;
    };
    std::map<const TGrsed*, LinesKept> linesKept_;
    // The sections of a switchboard as `before` holds them with its own and its panels' feeder
    // sections read again, when the walk kept its lines' sections; nothing otherwise.
    std::optional<std::vector<double>> SectionsKeptByWalk(const TGrsed& sw,
                                                          const std::vector<double>& before) const;
    // The cable pass with each line raised towards the deviation it had; when that changed a
    // section, the pass again without raising, so that every line's deviation and every loss is
    // that of the sections as they end. Returns the sections it ends with; `last`, those taken
    // last.
    SwitchboardSections SelectCablesAndDeviations(const SwitchboardSections& last);
    // One walk of the cable pass over the switchboards the refresh selects, nothing raised; false
    // at the first lookup that failed.
    bool CablePass();
    // The same walk with each line raised towards the deviation it had before; it goes on after
    // a lookup that failed, and is false then.
    bool RaisingCablePass();
    void ComputeShortCircuitCurrents();
    void RedrawPicture();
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

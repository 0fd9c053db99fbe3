#pragma once
// The network checks that follow a change of the network, and what they do about a failure:
// the breaker series lists and the breaker dialogs, the cancellation of the change in progress,
// the short-circuit checks with their rollbacks and the new-panel remedy, the check of the supply
// system's short-circuit power, the transformer for the load, the cables and the transformer
// raised until breakers trip, the fault currents along cascades, and the cross-sections raised
// to meet a voltage deviation. The group-entry window (`TDan1`) inherits it, so that
// `Dan1->CheckSwitchboardShortCircuit(sender)` reads as designed; it touches no control itself:
// the windows it needs are reached through selection/CheckWindows.h, and the operations of the
// editing and group-entry windows that it runs through `CheckHooks`.
//
// Everything works on ProjectRoot through its cursors (the current switchboard, its current panel
// and that panel's current scheme group). A failure is told through flags (`FailureFlag` here,
// `TForm3::ShortCircuitFailed`, `TForm3::PanelRestoredFlag`), never by an exception.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/Recalculation.h"
#include "model/ChangeUnderWay.h"
#include "model/Classd.h"
#include "model/TreeCursors.h"
#include "selection/CheckSupport.h"
#include "selection/EquipmentSelection.h"
#include "selection/FaultNetwork.h"

namespace selection {
struct TransformerRow;

// The object of the windows that sent a command (a button, a window), handed on by the checks to
// the windows' operations as it came. The windows give it as a pointer to the one type they read
// it back as (their common base class of objects, never a class derived from it), so that the
// pointer read back is the one given.
class CommandSender {
public:
    CommandSender(std::nullptr_t = nullptr) {}
    template <class T>
    CommandSender(T* object) : object_(object) {}
    template <class T>
    operator T*() const {
        return static_cast<T*>(object_);
    }

private:
    void* object_ = nullptr;
};
}  // namespace selection

// Operations of the editing, connection and group-entry windows that the checks run at fixed
// points. An empty hook is skipped; see each for what then happens.
struct NetworkCheckHooks {
    // TDan1::RestoreEditedGroup: appends the group line saved when its edit began to that
    // switchboard's panel again.
    std::function<void(TGrsed*, TSitid*)> RestoreEditedGroup;
    // TDan1::ApplyAndRefresh, with the sender of the command.
    std::function<void(selection::CommandSender)> ApplyAndRefresh;
    // TDan1::ConnectNewPanel: the offer kind (true: new cable and separate breaker too), the
    // switchboard and panel saved by the check, and copies of the group line just added. Without
    // it a "Yes" to the offer counts as "No".
    std::function<void(bool, TGrsed*, TSitid*, TCxemaGrupd, TFasaGrup1d, TFasaGrup2d, TFasaGrup3d)>
        ConnectNewPanel;
    // TForm3::ComboBox4Change, with the sender.
    std::function<void(selection::CommandSender)> RefillEditLists;
    // TShiti::RestorePanelFromSnapshot of TShiti::PanelToRestore.
    std::function<void(TSitid*)> RestorePanelFromSnapshot;
    // TForm3::RebuildFromUndoCopy.
    std::function<void()> RebuildFromUndoCopy;
};

class NetworkChecks : public EquipmentSelection, public NetworkCalculation {
public:
    NetworkCheckHooks CheckHooks;

    // Series of the last switchboard and panel breakers that passed their short-circuit check.
    std::string PassedSwitchboardBreakerType;
    std::string PassedPanelBreakerType;

    // The project as it was before the change under way, and the change itself.
    ChangeUnderWay Change;

    // --- The group line in progress (named in Change) ---

    // The tracked group line is in the tree (its panel, or null).
    TSitid* GroupChangePanel() const;
    // Takes the tracked group line off its panel (its scheme record and its phase record), lowers
    // the panel's counts and refreshes the group-entry window's counts and names (its names
    // only with `listNames`: a refresh that follows lists them); the line is no longer tracked,
    // the change goes on. False when no tracked group line is in the tree: nothing changes.
    bool RemoveTrackedGroup(bool listNames = true);
    // The same with the cursors on the line's panel first (where a switchboard's chain holds it),
    // so that a recalculation that follows rebuilds that panel.
    bool TakeOffTrackedLine(bool listNames = true);
    // What follows the line's going before the project before it comes back.
    enum class Recalculation { None, Switchboard, Network };
    // The group line being added taken back the one way (ChangeUnderWay::PutBack): the line off
    // (`listNames` as RemoveTrackedGroup, then `recalculation`: of the line's switchboard, or of
    // the whole network), the panel the remedy made for it dropped, the project before it at
    // `at` (or at the panel the line came from), the supply. Whether the project before the
    // line came back.
    bool PutBackAddedLine(const TreeCursors& at, Recalculation recalculation,
                          bool listNames = true);
    // The panel the remedy made, with whatever it holds, when it is still in the switchboard.
    void DropNewPanel(TGrsed* switchboard, TSitid* added);

    // --- Edit cancellation ---

    // Undoes the change in progress: a group line edit (the new version goes, the old one comes
    // back), a panel connection change, a switchboard edit (each with "Редактирование
    // отменяется"), or the group line being added (taken off, the project as it was before the
    // line put back, FailureFlag set). Nothing happens without a change in progress.
    void CancelEditing();

    // --- Breaker series lists (into the breaker dialog's list) ---
    // Each returns false when the change was refused (and cancelled) or nothing can be listed.

    bool SelectTrunkBreaker();
    bool SelectPanelBreakers();
    bool SelectTransformerVruBreaker();
    bool SelectGroupPanelBreaker();
    bool SelectSwitchboardVruBreaker();

    // --- Breaker dialogs: keep the stored series or let one be chosen ---

    void ShowGroupBreakerDialog();
    void ShowMainBreakerDialog();
    void ShowPanelBreakerDialog();
    void ShowSwitchboardBreakerDialog();
    void ShowSectionBreakerDialog();

    // --- Short-circuit checks (the sender goes on to the window operations) ---
    // A cable table that gives no largest section ends a check: the change in progress is taken
    // back (CancelEditing) and FailureFlag is set.

    void CheckSwitchboardShortCircuit(selection::CommandSender sender);
    void CheckPanelShortCircuit(selection::CommandSender sender);
    void CheckCascadeShortCircuit(selection::CommandSender sender);
    void CheckGroupShortCircuit(selection::CommandSender sender);

    // --- The new-panel remedy ---

    static bool HasSeveralGroups(int count) { return count > 1; }
    // Rating x "Кратность тока при КЗ" of the first row of the breaker base with that series
    // (in the base's present order; an empty series is looked up like any other); unknown for a
    // series the base does not hold.
    BreakerTrip TripCurrent(const std::string& series, double rating);
    // Whether the group line just added would trip every breaker on a new panel of its own fed
    // by a new cable of the largest section from the largest transformer.
    bool CheckNewPanelShortCircuit(bool longOffer, const std::string& supplyMaterial,
                                   double supplyLength, double panelLength, double groupLength,
                                   const std::string& groupMaterial,
                                   const std::string& panelMaterial);
    // Copies of the current panel's last scheme record, and of the last phase record of its kind
    // (a record of another kind: default-constructed).
    TCxemaGrupd CopyLastCxemaGroup();
    TFasaGrup1d CopyLastFasaGroup1();
    TFasaGrup2d CopyLastFasaGroup2();
    TFasaGrup3d CopyLastFasaGroup3();
    // The new panel declined during an edit, without a further message: a switchboard edit is
    // marked failed, a panel edit put back (after the panel feeder check), the edited group line
    // put back (FailureFlag set). False while a group line is being added: the caller undoes it.
    bool DeclineNewPanelInEdit(selection::CommandSender sender, TGrsed* switchboard, TSitid* panel,
                               bool afterFeederCheck);

    // --- Supply system ---

    // Every loaded switchboard feeder, panel feeder and group line trips its breaker with the
    // project's short-circuit power; otherwise "Увеличите мощность короткого замыкания внешней
    // энергосистемы." and false.
    bool CheckSystemShortCircuitPower();

    // --- Transformer and switchboard supply ---

    // Moves the project's transformer up the base until its power exceeds the load (kVA);
    // returns the power of the row reached. When no row does, the last row is named on the root
    // and the base is left past its end (TransformerBaseRanOut).
    double SelectTransformerForLoad(const std::string& transformerName, double load);
    bool TransformerBaseRanOut() const { return transformerBaseRanOut_; }
    // Raises the switchboard's supply section, then the transformer, until its feeding breaker
    // trips at the switchboard; stores the fault current there.
    void EnsureSwitchboardTripCurrent();
    void SwitchboardFaultCurrent();

    // --- Cables and transformer raised until breakers trip ---

    // The current group line and the current panel: their cables, the switchboard's supply and,
    // where nothing else helps, the transformer are raised until the breaker trips; the fault
    // currents reached are stored. A node that cannot be brought to trip keeps everything; for
    // the group line that is false, which refuses the line (so does a series the base does not
    // hold).
    // The raises search over the values of the path (selection/FaultNetwork.h), the sections
    // tried in a fixed order, and write what they settle on once; each transformer row is tried
    // once, the end of the base ends the walk. The cursors are left where they were.
    bool EnsureGroupTripCurrent();
    void EnsurePanelTripCurrent();
    // The current group line refused as its short-circuit check refuses it (the change taken
    // back, said so): its breaker does not trip on the project as it stands.
    void RefuseUntrippedGroup(selection::CommandSender sender);
    // The line's own raise from section g, with the panel and switchboard sections p and s and
    // the transformer's power and short-circuit voltage; true when the breaker trips and the
    // section taken is written.
    bool RaiseGroupCableForTrip(double g, double p, double s, double power, double uk);

    // Stores the fault current of every cascade panel of the current switchboard (from the
    // values of its path: no cursor moves).
    void CascadeFaultCurrents();

    // Whether the breaker of the current switchboard's supply, of the current panel (its
    // cascade's trunk breaker) and of the current group line trips with the sections and the
    // transformer in force, so that the raise above of that node would change no section and no
    // transformer. A node whose raise has nothing to hold it against (no breaker of a series
    // the base holds, no transformer, no section) holds.
    bool SwitchboardTripHolds();
    bool PanelTripHolds();
    bool GroupTripHolds();
    // What GroupTripHolds reads of the transformer base and of the current panel's fault path,
    // kept for the next line of a walk that changes nothing of the project: taken at the first
    // line that needs it, the path again for each panel.
    struct LineTripValues {
        std::optional<selection::RowsOfTheBase> base;
        const TSitid* panel = nullptr;
        std::optional<selection::FaultNetwork> path;
    };
    bool GroupTripHolds(LineTripValues& kept);

    // --- Cross-sections raised to meet a deviation ---

    // Raises the cables on the path to the current group one table entry at a time until its
    // deviation (now `deviation`) reaches the target; stops when no level can step any further.
    // A pass or table lookup that fails puts every section and loss back and leaves FailureFlag
    // set (the lookup has said why).
    void RaiseCrossSections(double target, double deviation);
    // Whether a deviation is one RaiseCrossSections raises for; above it the raising only takes
    // the deviation again with the sections as they are.
    // Source: this program's own threshold of -2.4 %, not a standard's.
    static bool RaisesFor(double deviation) { return !(deviation > -2.4); }
    // One entry up the section array of the shifted panel's supply, the switchboard's supply, the
    // plain panel's feeder; true when the section already was the last entry (or is not one).
    bool StepShiftedCrossSection();
    bool StepSwitchboardCrossSection();
    bool StepPanelCrossSection();
    bool StepCascadeMemberSection(TSitid* panel);
    bool StepCascadeSections(TSitid* panel);
    // Each cascade feeder's row in its table is noted, and put back; a table that gives no
    // sections ends the walk with FailureFlag set.
    void FindCrossSectionIndex(TSitid* panel);
    void RestoreCascadeSections(TSitid* panel);
    // `use` with the sections of the panel's table, while every table walked so far gave some
    // (`ok`); a table that gives none turns `ok` false (FailureFlag set, said so).
    void WithTableSections(const TSitid& panel, bool& ok,
                           const std::function<void(const std::vector<double>&)>& use);
    double GroupLossMax();
    double PanelLossMax();
    double ShiftedLossMax();
    double SwitchboardLossMax();

    // --- Deviation limit ---

    // The current group's deviation (220 V) with its present sections; 0 without one.
    double PresentGroupDeviation();
    // Raises the cross-sections to the current group for the allowed deviation (a positive value
    // counts as negative), or gives every cable on the path its largest section and reports the
    // best deviation reachable. The cursors are put back. A pass or table lookup that fails puts
    // everything back, says nothing more and leaves FailureFlag set.
    void ReduceDeviationToLimit(double limit);

protected:
    // Deviation at the named group with line section S (220 V).
    double DeviationAt(const std::string& groupName, double section);

private:
    enum class Check { Switchboard, PanelSupply, Cascade, Group };

    // Rollbacks of a failed change (the cursors are those saved when the check began): the group
    // line being added goes and the project as it was before it comes back (PutBackAddedLine,
    // FailureFlag set); the new version of an edited group line goes and the old one comes back;
    // a panel's connection is put back.
    void RollbackAddedLine(const TreeCursors& at);
    void RollbackLineEdit(const TreeCursors& at);
    void RollbackPanelEdit(selection::CommandSender sender, const TreeCursors& at,
                           bool restoredFlag);
    // The failure of a check that offers no remedy, by the change in progress.
    void FailWithoutRemedy(Check check, selection::CommandSender sender, const TreeCursors& at);
    // The new-panel offer after a failed switchboard or panel feeder check.
    void OfferNewPanel(Check check, selection::CommandSender sender, const TreeCursors& at);
    // A check whose table lookup cannot be completed (said so by the lookup) takes the change in
    // progress back and sets FailureFlag; the largest section of a table, or nothing after that.
    void TakeBackAfterLookup(const TreeCursors& at);
    std::optional<double> LargestSectionForCheck(const std::string& tableName,
                                                 const TreeCursors& at);

    // Shared steps of the list and dialog operations.
    bool RefuseBeyondSeries(double rating);
    bool ListSeries(double low, double high, const std::vector<int>& poles,
                    const std::string& section, bool panelTexts);
    bool AskForBreakerBase(const std::string& text);
    // The dialog for a node's series unless the stored one carries the node's ratings (low and
    // high) with one of its poles; none when the node needs no choice.
    void OfferBreakerChoice(const std::string& stored, double low, double high,
                            const std::vector<int>& poles, bool noChoice);

    double FaultAtSwitchboard(double s, const selection::TransformerRow& t);
    // Trip current of the breaker that protects the current panel's feeder.
    BreakerTrip PanelTripCurrent();
    // Takes the transformer of the row: named on the root and chosen in the power-system list.
    void TakeTransformer(const selection::TransformerRow& row);
    // The sections of the switchboard and of its panels, to tell whether a raising cycle
    // changed anything.
    std::vector<double> RaisedSections();

    bool transformerBaseRanOut_ = false;
};

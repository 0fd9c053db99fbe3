#pragma once
// The refresh that settles the project after a change of the network or its group lines:
// elements without load lose their computed values, and the cables, deviations and short-circuit
// values are selected again, of every switchboard or only of those that changed since the last
// refresh when the others would come out as they are. It owns its rounds and what it keeps from
// one refresh to the next.
//
// One instance lives from start-up to the end (`Refresher`), installed there as the settle of
// model/ProjectSettling.h, so that the project is settled with or without the group line window.
// The windows are reached only through RefreshViews, which the group line window hands over while
// it exists; without them the refresh settles the project's values and shows nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/Classd.h"
#include "selection/GroupSearch.h"
#include "selection/NetworkChecks.h"
#include "selection/ProjectWalks.h"
#include "selection/SettledSwitchboards.h"

// The loss of each group line of a panel, in the panel's order of lines, by panel.
using PanelLineLosses = std::unordered_map<const TSitid*, std::vector<double>>;

// The picture a refresh drew, held until the refresh ends: Kept() says that the refresh kept the
// project as it was drawn.
class RefreshPicture {
public:
    virtual ~RefreshPicture() = default;
    virtual void Kept() = 0;
};

// What a refresh shows on the windows. An empty hook shows nothing.
struct RefreshViews {
    // The checks the passes run on (the group line window's, with its failure flag and change);
    // without them the refresh's own.
    NetworkChecks* checks = nullptr;
    // The hourglass while the passes run, until what it gives is let go.
    std::function<std::shared_ptr<void>()> Hourglass;
    // The refresh ended, however it ended: the notice asking to wait goes.
    std::function<void()> CloseWaitNotice;
    // The general scheme shown again (a project without switchboards).
    std::function<void()> ShowNetworkScheme;
    // The panels of the current switchboard that feed others put before them again.
    std::function<void()> RepairPanelFeeds;
    // The picture the scheme window shows drawn again as the refresh leaves the project: the
    // switchboards it found and left as the last refresh left them, and those only the project's
    // load reached with their lines' losses as the refresh took them.
    std::function<std::unique_ptr<RefreshPicture>(const std::vector<const TGrsed*>& leftAlone,
                                                  PanelLineLosses lossesAnew,
                                                  const std::vector<const TGrsed*>& lossesOnly)>
        RedrawPicture;
    // The name lists of the windows follow the tree; the names of the switchboards named are
    // those the last listing kept of them.
    std::function<void(const std::vector<const TGrsed*>& asLeft)> ListNames;
    // What the last listing kept is not to be taken over.
    std::function<void()> ForgetListedNames;
};

class ProjectRefresh {
public:
    // The refresh of the project: its work on the project, the windows shown it through the views.
    void RefreshProject();

    // The views of the windows (none: an empty RefreshViews).
    void SetViews(RefreshViews views);

    // Whether a refresh leaves alone the switchboards it finds as the last refresh left them
    // (the default), or selects every switchboard each time (the reference the faster way is
    // compared with).
    static void LimitRefreshesToChanges(bool limit);

    // The project is gone: no line waits to be settled, none was told of as not tripping.
    void ForgetProject();

    // The switchboards a command changes, as it says, while it runs: the refreshes within it
    // compare only those, and the ones the commands since the last refresh said they changed,
    // with what the last refresh left; the others count as left as they were. A refresh outside
    // every such command compares every switchboard.
    class ChangeOf {
    public:
        ChangeOf(ProjectRefresh& refresh, const std::vector<const TGrsed*>& switchboards);
        ~ChangeOf();
        ChangeOf(const ChangeOf&) = delete;
        ChangeOf& operator=(const ChangeOf&) = delete;

    private:
        ProjectRefresh& refresh_;
        std::optional<std::vector<const TGrsed*>> outer_;
    };
    // Within a command that says what it changes: neither it nor a command since the last
    // refresh named the switchboard, which is as that refresh left it.
    bool SaidLeftAlone(const TGrsed* sw) const;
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
    // What the opening's cable walk asks of each panel before it walks its lines: what each
    // line's loss reads of the panel, found once, which the walk takes the lines' losses from and
    // the first change that reaches a switchboard only through the project's load reads again.
    selection::PanelLinesFinder LineRowsFinder();

    // The warning that names the lines whose breakers do not trip.
    static std::string UntrippedLinesMessage(const std::vector<std::string>& names);
    // The warning that names the lines whose cables their breakers do not protect (each as
    // selection::UnprotectedLinesDescribed gives it).
    static std::string UnprotectedLinesMessage(const std::vector<std::string>& names);
    // The same warnings naming, after the lines, the feeder breakers that do not trip, and the
    // switchboards (by number) whose supply cable its breaker does not protect.
    static std::string UntrippedBreakersMessage(
        const std::vector<std::string>& lines,
        const std::vector<selection::UntrippedFeeder>& feeders);
    static std::string UnprotectedCablesMessage(const std::vector<std::string>& lines,
                                                const std::vector<int>& switchboards);

private:
    RefreshViews views_;
    NetworkChecks ownChecks_;
    NetworkChecks& Checks() { return views_.checks ? *views_.checks : ownChecks_; }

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
    PanelLineLosses lossesTaken_;
    // What each line's loss reads of its panel, found once for the switchboards whose lines only
    // the project's load reaches, and kept while the switchboard is left as it is: by
    // switchboard, by panel. A switchboard that changed loses what was found of it.
    std::unordered_map<const TGrsed*, std::unordered_map<const TSitid*, selection::PanelLineRows>>
        lineRows_;
    const selection::PanelLineRows& LineRowsOf(const TGrsed& sw, TSitid& panel);
    // The switchboards whose supply cable the last refresh's closing check passed: one the next
    // refresh leaves as it was would pass it as it did, with the values it has.
    std::unordered_set<const TGrsed*> supplyCablesPassed_;
    // The switchboards the refresh under way finds changed since the last one: among those the
    // commands said they changed, when the one under way said so; else among all.
    std::vector<const TGrsed*> ChangedSinceRefresh(const TGrsed& root) const;
    // Whether the refresh under way selects that switchboard: its losses and cables, or (not
    // `losses`) its short-circuit data.
    bool Selects(const TGrsed& sw, bool losses = true) const;
    // After a switchboard was selected: a change of the values every switchboard reads (the
    // transformer raised) reaches every switchboard from then on.
    void AfterSelecting();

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
    // The switchboards whose fault currents the refresh took.
    std::vector<const TGrsed*> faultsTaken_;

    // Steps of the refresh.
    // A project without switchboards: its values reset, the scheme and the names shown again.
    void RefreshEmptyProject(TGrsed& root);
    // Elements without load reset, panels re-created at the end of a chain put back behind the
    // panel they hang on, and every cascade's head in front of its members; the hourglass is
    // shown after the repairs (`hourglass`).
    void RepairAndReorder(TGrsed& root, std::shared_ptr<void>& hourglass);
    void ResetUnloadedElements();
    // Which switchboards the refresh selects, from what the last one left.
    void ChooseWhatToSelect(TGrsed& root);
    // The rounds of short-circuit data and cable passes until no section changes; whether they
    // ended so.
    bool RunRounds();
    // Of the switchboards this refresh did not select: those it found and left as the last one
    // left them, and those only the project's load reached with their lines' losses.
    struct LeftAsItWas {
        std::vector<const TGrsed*> leftAlone;
        std::vector<const TGrsed*> lossesOnly;
        PanelLineLosses lossesAnew;
    };
    LeftAsItWas WhatWasLeftAlone(const TGrsed& root, bool all);
    // The breakers' cable check of every switchboard, the picture drawn again, the names listed
    // and the lines that no longer trip told of; the picture drawn, held until the refresh ends.
    std::unique_ptr<RefreshPicture> DrawAndList(TGrsed& root, LeftAsItWas left);
    // What this refresh left becomes what the next one compares with (or nothing, when it did
    // not settle).
    void KeepWhatWasLeft(const TGrsed& root, bool settled, bool all,
                         const std::vector<const TGrsed*>& lossesOnly, RefreshPicture* picture);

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
};

// The refresh of the program, made and installed as the settle at start-up.
extern ProjectRefresh* Refresher;

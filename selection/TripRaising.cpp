// Cables and transformer raised until the breakers of the current group line and the current
// panel trip on a single-phase fault at the far end of what they protect, and the fault
// currents stored along cascades. Nothing here is reported: a node that cannot be brought to
// trip keeps its sections and its stored current. The raises search over the values of the
// path (selection/FaultNetwork.h), trying the sections in the order they always have, and write
// the sections they settle on once; the tree's cursors are read, never moved.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "model/Cascades.h"
#include "model/Chains.h"
#include "platform/ProgramFolder.h"
#include "selection/CheckSupport.h"
#include "selection/FaultNetwork.h"
#include "selection/NetworkChecks.h"
#include "selection/SelectionSupport.h"

namespace {

using cascades::InCascade;
using selection::FaultNetwork;
using selection::PathSections;
using selection::TransformerRow;

// The entries of a section table from the one equal to `from` to its end: the section in force
// is tried again first and nothing below it. None when it is not in the table.
std::vector<double> Candidates(const std::vector<double>& table, int count, double from) {
    const std::size_t n = std::min(table.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i)
        if (table[i] == from) return std::vector<double>(table.begin() + i, table.begin() + n);
    return {};
}

// The largest of `from` and the sections a raise may take from it on.
double LargestCandidate(const std::vector<double>& table, int count, double from) {
    const std::vector<double> candidates = Candidates(table, count, from);
    return std::max(
        from, candidates.empty() ? from : *std::max_element(candidates.begin(), candidates.end()));
}

// A transformer of rated power S and short-circuit voltage uk, its losses those of the first row
// of the base with that power.
TransformerRow TransformerOf(const std::vector<TransformerRow>& rows, double power, double uk) {
    return {"", power, uk, selection::LossesForPower(rows, power)};
}

bool Exceeds(double current, const BreakerTrip& trip, bool equalTrips = false) {
    return EquipmentSelection::CurrentExceeds(current, trip, equalTrips);
}

// The cascade sections of the switchboard's panels, neutral sections with them.
struct FeederSections {
    double section, neutral;
};

// The raises over the values of one path: the sections are tried in the order the raises take
// them, the cascade's feeders stepped in the values; nothing is written to the project.
class PathSearch {
public:
    PathSearch(FaultNetwork net, const BreakerTrip& trip, std::vector<TransformerRow> rows)
        : net_(std::move(net)), trip_(trip), rows_(std::move(rows)) {}

    TransformerRow Transformer(double power, double uk) const {
        return TransformerOf(rows_, power, uk);
    }

    // Writes the cascade's feeders as the search left them into their panels.
    void WriteFeeders() const {
        if (!net_.InCascade()) return;
        for (const selection::FeederValues& q : net_.panels) {
            selection::CascadeSection(*q.panel) = q.FeederSection2;
            q.panel->FeederNeutralSection = q.FeederNeutralSection;
        }
    }

protected:
    std::vector<FeederSections> KeepFeeders() const {
        std::vector<FeederSections> kept;
        kept.reserve(net_.panels.size());
        for (const selection::FeederValues& q : net_.panels)
            kept.push_back({q.FeederSection2, q.FeederNeutralSection});
        return kept;
    }
    void PutBackFeeders(const std::vector<FeederSections>& kept) {
        for (std::size_t i = 0; i < kept.size(); ++i) {
            net_.panels[i].FeederSection2 = kept[i].section;
            net_.panels[i].FeederNeutralSection = kept[i].neutral;
        }
    }
    // One step of the feeders of the path's cascade up to its head; false when there is none to
    // take: every feeder at the end of its table, or none that the step moves.
    bool StepCascade() {
        const std::vector<FeederSections> before = KeepFeeders();
        // Every feeder at the end of its table; or a feeder the walk cannot step (none of its
        // table's entries, a member without a section), which a step would leave as it is forever.
        if (selection::StepCascade(net_.panels, *net_.Panel(), selection::NoWalk{})) return false;
        const std::vector<FeederSections> after = KeepFeeders();
        return !std::equal(before.begin(), before.end(), after.begin(), after.end(),
                           [](const FeederSections& x, const FeederSections& y) {
                               return x.section == y.section && x.neutral == y.neutral;
                           });
    }
    // One step of the first feeder with a section on the way up from the path's panel.
    void StepCascadeMember() {
        selection::StepCascadeMember(net_.panels, *net_.Panel(), selection::NoWalk{});
    }

    FaultNetwork net_;
    BreakerTrip trip_;
    std::vector<TransformerRow> rows_;
};

// The raises of the current group line: the line's cable, the switchboard's and the panel's
// supply cables (the panel's a cascade's feeders), and the transformer.
// Source: this program's own order of raises; the trip condition is PUE 1.7.79's.
class LineSearch : public PathSearch {
public:
    using PathSearch::PathSearch;

    // The supply cables a raise goes through, from the outermost loop in; the line's own raise
    // is the innermost.
    enum class Supply { Switchboard, Panel };
    using Order = std::vector<Supply>;

    // The fault current at the line's end with the line at.line (both its conductors).
    double Fault(const PathSections& at, const TransformerRow& t) const {
        return selection::SinglePhaseFaultCurrent(net_, at, true, t);
    }

    // The fault current with every cable the raises of the line may reach at its largest: the
    // line's, the switchboard's and the radial panel's at the last sections of their tables from
    // the ones in force, a cascade's feeders at the end of their tables. A cable's impedance
    // falls as its section grows, so no raise gives more.
    double LargestFault(const PathSections& at, const TransformerRow& t) {
        const double line = LargestCandidate(net_.lineSections, net_.lineSectionCount, at.line);
        const double board = LargestCandidate(net_.switchboardSections,
                                              net_.switchboardSectionCount, at.switchboard);
        if (!net_.InCascade())
            return Fault(
                {line,
                 LargestCandidate(net_.own.FeederSections, net_.own.FeederSectionCount, at.panel),
                 board},
                t);
        // The cascade's feeders stepped to the end of their tables, as far as its raise steps
        // them, and put back.
        const std::vector<FeederSections> kept = KeepFeeders();
        while (StepCascade()) {
        }
        const double largest = Fault({line, at.panel, board}, t);
        PutBackFeeders(kept);
        return largest;
    }

    // The line's section raised until its breaker trips, from at.line on; the section taken.
    std::optional<double> RaiseLine(const PathSections& at, double power, double uk) const {
        const TransformerRow t = Transformer(power, uk);
        const std::vector<double> candidates =
            Candidates(net_.lineSections, net_.lineSectionCount, at.line);
        PathSections trial = at;
        double current = Fault(trial, t);
        // The current grows with the section: when the largest section the walk can reach does
        // not bring the current above the trip current, no section does.
        if (!Exceeds(current, trip_, true) && !candidates.empty()) {
            trial.line = *std::max_element(candidates.begin(), candidates.end());
            if (trial.line >= at.line && !Exceeds(Fault(trial, t), trip_)) return std::nullopt;
        }
        double last = at.line;
        for (double c : candidates) {
            if (Exceeds(current, trip_, true)) break;
            last = trial.line = c;
            current = Fault(trial, t);
        }
        // A current equal to the trip current ends the raising and fails.
        if (!Exceeds(current, trip_)) return std::nullopt;
        return last;
    }

    // The supply cables of `order` raised in nested loops, each section of the outer cable's
    // table from the one in force tried with every section of the inner ones, and the line's
    // raise innermost; the sections taken when the breaker trips. A cascade's feeders are raised
    // together a table entry at a time, the sections in force tried first, and come back when
    // nothing makes the breaker trip.
    std::optional<PathSections> Raise(const Order& order, const PathSections& at, double power,
                                      double uk, std::size_t from = 0) {
        if (from == order.size()) {
            const std::optional<double> line = RaiseLine(at, power, uk);
            if (!line) return std::nullopt;
            PathSections taken = at;
            taken.line = *line;
            return taken;
        }
        const bool board = order[from] == Supply::Switchboard;
        if (!board && net_.InCascade()) {
            const std::vector<FeederSections> kept = KeepFeeders();
            do {
                if (auto taken = Raise(order, at, power, uk, from + 1)) return taken;
            } while (StepCascade());
            PutBackFeeders(kept);
            return std::nullopt;
        }
        const std::vector<double> candidates =
            board
                ? Candidates(net_.switchboardSections, net_.switchboardSectionCount, at.switchboard)
                : Candidates(net_.own.FeederSections, net_.own.FeederSectionCount, at.panel);
        PathSections trial = at;
        for (double c : candidates) {
            (board ? trial.switchboard : trial.panel) = c;
            if (auto taken = Raise(order, trial, power, uk, from + 1)) return taken;
        }
        return std::nullopt;
    }

    // Whether the raises of the supply cables with that transformer can succeed: the line's
    // current with every cable at its largest is above the trip current.
    bool CablesCanTrip(const PathSections& at, double power, double uk) {
        return Exceeds(LargestFault(at, Transformer(power, uk)), trip_);
    }

    // From the project's transformer on, each row once, rows of equal power included; the end
    // of the base ends the walk. A row whose current reaches the trip current is taken as it
    // is; otherwise its cables are raised by the two orders in turn. The sections and the row
    // taken.
    std::optional<std::pair<PathSections, std::size_t>> RaiseTransformer(const PathSections& at,
                                                                         std::size_t start,
                                                                         const Order& first,
                                                                         const Order& second) {
        for (std::size_t t = start; t < rows_.size(); ++t) {
            const TransformerRow& row = rows_[t];
            if (Exceeds(Fault(at, row), trip_, true)) return std::make_pair(at, t);
            if (!CablesCanTrip(at, row.power, row.uk)) continue;
            if (auto taken = Raise(first, at, row.power, row.uk)) return std::make_pair(*taken, t);
            if (auto taken = Raise(second, at, row.power, row.uk)) return std::make_pair(*taken, t);
        }
        return std::nullopt;
    }
};

// The raises of the current panel's supply: its feeder (a cascade's feeders), the
// switchboard's, and the transformer.
// Source: this program's own order of raises; the trip condition is PUE 1.7.79's.
class PanelSearch : public PathSearch {
public:
    using PathSearch::PathSearch;

    // The fault current at the end of the panel's feeder at section p (a radial panel's).
    double Fault(double p, double s, const TransformerRow& t) const {
        return selection::SinglePhaseFaultCurrent(net_, {0.0, p, s}, false, t);
    }

    // The panel's feeder raised from p until the breaker trips; a cascade is raised in its
    // feeders, which come back when the raise fails.
    std::optional<PathSections> RaisePanel(double s, double p, double power, double uk) {
        const bool cascade = net_.InCascade();
        const std::vector<FeederSections> kept =
            cascade ? KeepFeeders() : std::vector<FeederSections>{};
        const TransformerRow t = Transformer(power, uk);
        double c = p;
        double current = Fault(c, s, t);
        for (double entry : Candidates(net_.own.FeederSections, net_.own.FeederSectionCount, p)) {
            if (Exceeds(current, trip_, true)) break;
            if (cascade)
                StepCascadeMember();
            else
                c = entry;
            current = Fault(c, s, t);
        }
        if (Exceeds(current, trip_)) return PathSections{0.0, c, s};
        PutBackFeeders(kept);
        return std::nullopt;
    }

    // Each section of the switchboard's table from s on, with the panel's raise; the
    // switchboard keeps the larger of its section in force and the one that worked.
    std::optional<PathSections> RaiseSwitchboard(double s, double p, double power, double uk) {
        for (double c : Candidates(net_.switchboardSections, net_.switchboardSectionCount, s)) {
            if (auto taken = RaisePanel(c, p, power, uk)) {
                taken->switchboard = std::max(s, c);
                return taken;
            }
        }
        return std::nullopt;
    }

    // From the project's transformer on, each row once: taken as it is when its current
    // reaches the trip current, else with the panel's or the switchboard's raise.
    std::optional<std::pair<PathSections, std::size_t>> RaiseTransformer(double s, double p,
                                                                         std::size_t start) {
        for (std::size_t t = start; t < rows_.size(); ++t) {
            const TransformerRow& row = rows_[t];
            if (Exceeds(Fault(p, s, row), trip_, true))
                return std::make_pair(PathSections{0.0, p, s}, t);
            if (auto taken = RaisePanel(s, p, row.power, row.uk)) return std::make_pair(*taken, t);
            if (auto taken = RaiseSwitchboard(s, p, row.power, row.uk))
                return std::make_pair(*taken, t);
        }
        return std::nullopt;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Group line

// Source: this program's own rule: the smallest section from the one in force that trips.
bool NetworkChecks::RaiseGroupCableForTrip(double g, double p, double s, double power, double uk) {
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* panel = selection::CurrentPanel();
    TCxemaGrupd* group = panel ? panel->SchemeGroups.Cursor : nullptr;
    if (!group) return false;
    const BreakerTrip trip = TripOf(group->BreakerType, group->BreakerRating);
    const LineSearch search(selection::NetworkOf(*ProjectRoot, *sw, *panel, group), trip,
                            selection::TransformerRows());
    const std::optional<double> line = search.RaiseLine({g, p, s}, power, uk);
    if (!line) return false;
    group->CrossSection = *line;
    return true;
}

bool NetworkChecks::EnsureGroupTripCurrent() {
    platform::KeepProgramFolderCurrent();
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* panel = selection::CurrentPanel();
    TCxemaGrupd* group = panel ? panel->SchemeGroups.Cursor : nullptr;
    if (!ProjectRoot || !group) return true;
    const auto [rows, project] = selection::RowsWithProjectTransformer();
    if (!project) return true;  // no transformer to hold the line against
    const double power = rows[*project].power;
    const double uk = rows[*project].uk;
    // A breaker whose series the base does not hold trips on nothing: nothing to raise.
    const BreakerTrip trip = TripOf(group->BreakerType, group->BreakerRating);
    if (!trip.known) return false;

    // Each raise starts from the sections in force: one that fails leaves nothing behind. The
    // line's own raise first; then, with the project's transformer, the longer supply cable
    // before the shorter one, and both, when the line's current with every cable at its largest
    // is above the trip current; then the transformer, its cables raised in the same orders.
    LineSearch search(selection::NetworkOf(*ProjectRoot, *sw, *panel, group), trip, rows);
    const PathSections at{group->CrossSection, selection::RadialSection(*panel),
                          sw->SwitchboardSection};
    using Supply = LineSearch::Supply;
    const bool supplyLonger = sw->SwitchboardFeederLength > panel->FeederLength;
    const LineSearch::Order one = {supplyLonger ? Supply::Switchboard : Supply::Panel};
    const LineSearch::Order both = supplyLonger
                                       ? LineSearch::Order{Supply::Panel, Supply::Switchboard}
                                       : LineSearch::Order{Supply::Switchboard, Supply::Panel};
    std::optional<PathSections> taken = search.Raise({}, at, power, uk);
    if (!taken && search.CablesCanTrip(at, power, uk)) {
        taken = search.Raise(one, at, power, uk);
        if (!taken) taken = search.Raise(both, at, power, uk);
    }
    std::optional<std::size_t> row;
    if (!taken) {
        if (!supplyLonger) platform::KeepProgramFolderCurrent();
        if (const auto raised = search.RaiseTransformer(at, *project, one, both)) {
            taken = raised->first;
            row = raised->second;
        }
    }
    if (!taken) return false;

    group->CrossSection = taken->line;
    if (!InCascade(*panel)) selection::RadialSection(*panel) = taken->panel;
    sw->SwitchboardSection = taken->switchboard;
    search.WriteFeeders();
    if (row) TakeTransformer(rows[*row]);

    const auto [now, current] = selection::RowsWithProjectTransformer();
    if (!current) return true;
    group->SinglePhaseFaultCurrent = search.Fault(*taken, now[*current]);
    return true;
}

bool NetworkChecks::GroupTripHolds() {
    LineTripValues once;
    return GroupTripHolds(once);
}

bool NetworkChecks::GroupTripHolds(LineTripValues& kept) {
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* panel = selection::CurrentPanel();
    TCxemaGrupd* group = panel ? panel->SchemeGroups.Cursor : nullptr;
    if (!ProjectRoot || !group) return true;
    if (!kept.base) kept.base = selection::RowsWithProjectTransformer();
    const auto& [rows, project] = *kept.base;
    if (!project) return true;
    const BreakerTrip trip = TripOf(group->BreakerType, group->BreakerRating);
    if (!trip.known) return true;
    if (!kept.path || kept.panel != panel) {
        kept.path = selection::NetworkOf(*ProjectRoot, *sw, *panel, nullptr);
        kept.panel = panel;
    }
    selection::TakeLine(*kept.path, *group);
    // The line's own raise keeps its section when the current at it is above the trip current.
    const PathSections at{group->CrossSection, selection::RadialSection(*panel),
                          sw->SwitchboardSection};
    const TransformerRow t = TransformerOf(rows, rows[*project].power, rows[*project].uk);
    return Exceeds(selection::SinglePhaseFaultCurrent(*kept.path, at, true, t), trip);
}

// ---------------------------------------------------------------------------------------------
// Panel

bool NetworkChecks::PanelTripHolds() {
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* panel = selection::CurrentPanel();
    if (!ProjectRoot || !panel) return true;
    const bool cascade = InCascade(*panel);
    if (!cascade && selection::RadialSection(*panel) == 0.0) return true;
    const double s = sw->SwitchboardSection;
    const double p = cascade ? selection::CascadeSection(*panel) : selection::RadialSection(*panel);
    const auto [rows, project] = selection::RowsWithProjectTransformer();
    const BreakerTrip trip = PanelTripCurrent();
    if (!trip.known || !project) return true;
    const PanelSearch search(selection::NetworkOf(*ProjectRoot, *sw, *panel, nullptr), trip, rows);
    return Exceeds(search.Fault(p, s, rows[*project]), trip);
}

BreakerTrip NetworkChecks::PanelTripCurrent() {
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* panel = selection::CurrentPanel();
    if (!panel) return {};
    return PanelFeederTrip(*sw, *panel);
}

void NetworkChecks::EnsurePanelTripCurrent() {
    platform::KeepProgramFolderCurrent();
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* panel = selection::CurrentPanel();
    if (!ProjectRoot || !panel) return;
    const bool cascade = InCascade(*panel);
    const double s = sw->SwitchboardSection;
    const double p = cascade ? selection::CascadeSection(*panel) : selection::RadialSection(*panel);
    if (!cascade && selection::RadialSection(*panel) == 0.0) {
        panel->PanelFaultCurrent1 = 0.0;
        return;
    }
    // A breaker whose series the base does not hold trips on nothing: nothing to raise.
    const BreakerTrip trip = PanelTripCurrent();
    if (!trip.known) return;
    const auto [rows, project] = selection::RowsWithProjectTransformer();
    if (!project) return;
    const TransformerRow& t = rows[*project];

    // The panel's feeder, then the switchboard's with it, then the transformer with both, each
    // from the sections in force: one that fails leaves nothing behind.
    PanelSearch search(selection::NetworkOf(*ProjectRoot, *sw, *panel, nullptr), trip, rows);
    std::optional<PathSections> taken;
    if (Exceeds(search.Fault(p, s, t), trip)) taken = PathSections{0.0, p, s};
    if (!taken) taken = search.RaisePanel(s, p, t.power, t.uk);
    if (!taken) taken = search.RaiseSwitchboard(s, p, t.power, t.uk);
    std::optional<std::size_t> row;
    if (!taken) {
        platform::KeepProgramFolderCurrent();
        if (const auto raised = search.RaiseTransformer(s, p, *project)) {
            taken = raised->first;
            row = raised->second;
        }
    }
    if (!taken) return;

    if (!cascade) selection::RadialSection(*panel) = taken->panel;
    sw->SwitchboardSection = taken->switchboard;
    search.WriteFeeders();
    if (row) TakeTransformer(rows[*row]);

    const auto [now, current] = selection::RowsWithProjectTransformer();
    if (!current) return;
    if (!cascade) {
        panel->PanelFaultCurrent1 = search.Fault(taken->panel, taken->switchboard, now[*current]);
    } else {
        CascadeFaultCurrents();
    }
    sw->SwitchboardFaultCurrent1 = FaultAtSwitchboard(sw->SwitchboardSection, now[*current]);
}

// ---------------------------------------------------------------------------------------------
// Cascades

void NetworkChecks::CascadeFaultCurrents() {
    TGrsed* sw = selection::CurrentSwitchboard();
    if (!ProjectRoot || !sw) return;
    const auto [rows, project] = selection::RowsWithProjectTransformer();
    if (!project) return;
    const selection::TransformerRow& t = rows[*project];
    const std::vector<TSitid*> panels =
        chains::Elements(sw->Panels, chains::PanelLink{}, sw->PanelCount);
    // The switchboard's panels are taken once; each panel's path is the walk up from it.
    std::optional<selection::FaultNetwork> net;
    const auto store = [&](TSitid& q) {
        const auto taken =
            net ? std::find_if(net->panels.begin(), net->panels.end(),
                               [&](const selection::FeederValues& v) { return v.panel == &q; })
                : std::vector<selection::FeederValues>::iterator{};
        if (net && taken != net->panels.end())
            net->MoveTo(static_cast<std::size_t>(taken - net->panels.begin()));
        else
            net = selection::NetworkOf(*ProjectRoot, *sw, q, nullptr);
        q.PanelFaultCurrent1 = selection::SinglePhaseFaultCurrent(
            *net, {0.0, selection::RadialSection(q), sw->SwitchboardSection}, false, t);
    };
    const auto listed = [&](int number) {
        return std::any_of(panels.begin(), panels.end(),
                           [&](const TSitid* q) { return q->PanelNumber == number; });
    };
    // Every member whose feeding panel is in the list, from the end of the list; then every
    // head that one of them hangs on directly. Each panel once.
    std::vector<int> fedHeads;
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        TSitid& q = **it;
        if (!q.FedFromPanel || !listed(q.FeedingPanelNumber)) continue;
        store(q);
        fedHeads.push_back(q.FeedingPanelNumber);
    }
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        TSitid& q = **it;
        if (q.FedFromSwitchboard &&
            std::find(fedHeads.begin(), fedHeads.end(), q.PanelNumber) != fedHeads.end())
            store(q);
    }
}

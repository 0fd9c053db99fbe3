/*
 * Walks the switchboard tree for the refresh and for opening. It selects each switchboard's
 * feeder, panel and group line cables and stores the lines' voltage deviations without raising any
 * section. It stores the short-circuit currents from the project's transformer down to every group
 * line, and it gathers the lines and feeders whose breakers do not trip and the cables their
 * breakers do not protect. The selection and fault calls are made only after the root's and the
 * switchboard's cursors are put back on the switchboard and panel in hand, because the calls may
 * move them. KeptLineLists keeps each switchboard's lists between refreshes, so that a refresh
 * takes again only the switchboards it has to.
 */
#include "selection/ProjectWalks.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "model/Cascades.h"
#include "platform/Conversions.h"
#include "selection/CheckSupport.h"
#include "selection/EquipmentSelection.h"
#include "selection/SelectionSupport.h"
#include "selection/TemperatureCorrection.h"

namespace selection {

// The switchboard's own feeder cable is checked first, then each panel's cable (and the shifted
// cable of a panel on a trunk), the panel's losses summed, and then each group line. It returns
// false at the first check that fails; what earlier panels and lines got stays written.
bool SelectSwitchboardCablesWithoutRaising(EquipmentSelection& selection, TGrsed& root, TGrsed& sw,
                                           const PanelLinesFinder& found) {
    root.Switchboards.Cursor = &sw;
    if (!selection.CheckSwitchboardCables()) return false;
    for (TSitid* panel : chains::Elements(sw.Panels, chains::PanelLink{}, root.CountPanels())) {
        root.Switchboards.Cursor = &sw;
        sw.Panels.Cursor = panel;
        if (!selection.CheckPanelCables()) return false;
        sw.Panels.Cursor = panel;
        if (panel->OnTrunk) {
            if (!selection.CheckShiftedPanelCables()) return false;
            sw.Panels.Cursor = panel;
        }
        selection.SumPanelVoltageLosses();
        std::optional<PanelLineRows> own;
        // Without a finder, the panel's rows are built here into `own`, which keeps them alive for
        // this panel's lines only.
        const PanelLineRows& rows = found ? found(sw, *panel) : own.emplace(*panel);
        bool ok = true;
        std::size_t at = 0;
        ForEachGroup(*panel, [&](TCxemaGrupd& group) {
            // ForEachGroup cannot be stopped from the lambda, so after a failed line the remaining
            // lines are passed over.
            if (!ok) return;
            // The line's name as it stands now (the passes may move records).
            const std::string name = group.GroupName;
            root.Switchboards.Cursor = &sw;
            sw.Panels.Cursor = panel;
            // `at` counts the lines in the order ForEachGroup gives them, so the rows must list
            // the panel's lines in that same order, one for each group.
            const PanelLine& line = rows.Lines()[at++];
            if (!selection.CheckGroupCablesBeforeLoss(line, name)) {
                ok = false;
                return;
            }
            sw.Panels.Cursor = panel;
            // The deviation is derived from the loss just computed for the line's current
            // cross-section, so a section changed by the check above is the one it reads.
            const double loss = selection.GroupVoltageLoss(line, name, group.CrossSection);
            group.VoltageDeviation = EquipmentSelection::VoltageDeviation(loss, 220.0);
        });
        if (!ok) return false;
        root.Switchboards.Cursor = &sw;
        sw.Panels.Cursor = panel;
    }
    return true;
}

// Switchboards go in tree order. The first one that fails stops the walk and leaves the
// switchboards after it untouched.
bool SelectCablesWithoutRaising(EquipmentSelection& selection, TGrsed& root,
                                const PanelLinesFinder& found) {
    for (TGrsed* sw : chains::SwitchboardsOf(root))
        if (!SelectSwitchboardCablesWithoutRaising(selection, root, *sw, found)) return false;
    return true;
}

// The supply inputs are built once. Each panel copies them and adds its feeder, and each line adds
// its own length, section and material. Without a transformer row (`t` null), every current of the
// switchboard, its panels and its lines is set to zero.
void StoreFaultCurrents(TGrsed& root, TGrsed& sw, const TransformerRow* t) {
    // The switchboard's own feeder from the transformer.
    const TGrsed::FaultInputs supply{.switchboardLength = sw.SwitchboardFeederLength,
                                     .switchboardSection = sw.SwitchboardSection,
                                     .transformerPower = t ? t->power : 0.0,
                                     .shortCircuitVoltage = t ? t->uk : 0.0,
                                     .shortCircuitLosses = t ? t->losses : 0.0,
                                     .switchboardMaterial = sw.SwitchboardConductorMaterial};
    root.Switchboards.Cursor = &sw;
    if (t) {
        sw.SwitchboardFaultCurrent1 = root.SinglePhaseFaultCurrent(supply);
        sw.SwitchboardFaultCurrent3 = root.ThreePhaseFaultCurrentAtGroup(supply);
        sw.SwitchboardSurgeCurrent = root.ThreePhaseFaultCurrent(supply);
    } else {
        sw.SwitchboardFaultCurrent1 = sw.SwitchboardFaultCurrent3 = 0.0;
        sw.SwitchboardSurgeCurrent = 0.0;
    }
    // Only the counted panels are walked.
    ForEachCountedPanel(root, sw, [&](TSitid& panel) {
        TGrsed::FaultInputs path = supply;
        path.panelLength = panel.FeederLength;
        path.panelSection = panel.FeederSection;
        path.panelMaterial = panel.FeederConductorMaterial;
        path.panel = &panel;
        // Each current with the panel current (a cascade's walk leaves the first one current).
        const auto current = [&](auto fault) {
            root.Switchboards.Cursor = &sw;
            sw.Panels.Cursor = &panel;
            const double value = t ? (root.*fault)(path) : 0.0;
            root.Switchboards.Cursor = &sw;
            sw.Panels.Cursor = &panel;
            return value;
        };
        panel.PanelFaultCurrent3 = current(&TGrsed::ThreePhaseFaultCurrentAtGroup);
        panel.PanelSurgeCurrent = current(&TGrsed::ThreePhaseFaultCurrent);
        // Without a transformer, the single-phase loop is never taken: the panel and all of its
        // lines get zero, and the lambda returns for this panel.
        if (!t) {
            panel.PanelFaultCurrent1 = 0.0;
            ForEachGroup(panel, [](TCxemaGrupd& group) { group.SinglePhaseFaultCurrent = 0.0; });
            return;
        }
        // The panel's single-phase loop is the one its group lines share: taken once, the panel's
        // current from it with no line, and each line's current at its end, for the sections in
        // force, whether its breaker trips on it or not (the checks of a change said so).
        root.Switchboards.Cursor = &sw;
        sw.Panels.Cursor = &panel;
        // The path here still carries no group fields, so the loop and the panel's own current are
        // those at the panel.
        const TGrsed::LoopWithoutLine loop = root.SinglePhaseLoopWithoutLine(path);
        panel.PanelFaultCurrent1 = root.SinglePhaseFaultCurrentOfLine(loop, path);
        ForEachGroup(panel, [&](TCxemaGrupd& group) {
            // All three group fields are overwritten for each line, so no value from the previous
            // line leaks into the next one's current.
            path.groupLength = group.LineLength;
            path.groupSection = group.CrossSection;
            path.groupMaterial = group.ConductorMaterial;
            root.Switchboards.Cursor = &sw;
            sw.Panels.Cursor = &panel;
            group.SinglePhaseFaultCurrent = root.SinglePhaseFaultCurrentOfLine(loop, path);
        });
    });
}

// The project's transformer is looked up once for the whole tree. When none is found, every stored
// current is zero. The cursors are reset afterwards, since each switchboard's walk leaves them on
// its last panel.
void StoreAllFaultCurrents(TGrsed& root) {
    const auto [rows, found] = RowsWithProjectTransformer();
    const TransformerRow* t = found ? &rows[*found] : nullptr;
    chains::ForEachSwitchboard(root, [&](TGrsed& sw) { StoreFaultCurrents(root, sw, t); });
    root.ResetCursors();
}

// Source: PUE 1.7.79: every breaker must trip on the fault at its line's end.
std::vector<std::string> UntrippedLinesOf(const TGrsed& sw) {
    // Lines with no breaker rating, or with a single-phase current of exactly zero, are never
    // counted as untripped.
    std::vector<std::string> untripped;
    // The lines of a project share a few series: the last one's trip is kept.
    std::string series;
    // This is the trip of the current series for a rating of 1; each line's trip is scaled from it
    // by its own rating.
    BreakerTrip perAmpere;
    for (const TSitid* panel : chains::PanelsOf(sw)) {
        chains::ForEachElement(
            panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount,
            [&](const TCxemaGrupd& group) {
                // No breaker, or no current computed (a supply without a section: a part of the
                // network without load).
                if (group.BreakerRating <= 0 || group.SinglePhaseFaultCurrent == 0.0) return;
                // The series' trip is looked up only when a line's breaker type differs from the
                // last one looked up. Consecutive lines of one series reuse it.
                if (series.empty() || group.BreakerType != series) {
                    series = group.BreakerType;
                    perAmpere = EquipmentSelection::TripOf(series, 1.0);
                }
                // A breaker of a series the base holds that does not trip at the line's end.
                const BreakerTrip trip{perAmpere.multiplicity,
                                       group.BreakerRating * perAmpere.multiplicity,
                                       perAmpere.known};
                if (EquipmentSelection::DoesNotTrip(group.SinglePhaseFaultCurrent, trip))
                    untripped.push_back(group.GroupName);
            });
    }
    return untripped;
}

// Reads only the flag each line already carries; nothing is computed here.
std::vector<std::string> UnprotectedLinesOf(const TGrsed& sw) {
    std::vector<std::string> unprotected;
    for (const TSitid* panel : chains::PanelsOf(sw))
        chains::ForEachElement(panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount,
                               [&](const TCxemaGrupd& group) {
                                   if (group.CableUnprotected)
                                       unprotected.push_back(group.GroupName);
                               });
    return unprotected;
}

// Each name starts as its own text. An unprotected line bearing that name is then described by its
// panel number, breaker rating and the largest row of its cable table, with that row's current
// scaled by the ambient temperature factor. A name that matches several lines keeps the text of
// the last one in tree order. The result follows the order of `names`.
std::vector<std::string> UnprotectedLinesDescribed(const TGrsed& root,
                                                   const std::vector<std::string>& names) {
    std::map<std::string, std::string> described;
    for (const std::string& name : names) described.emplace(name, name);
    std::map<std::string, std::optional<LargestCableRow>> largest;
    for (const TGrsed* sw : chains::SwitchboardsOf(root))
        for (const TSitid* panel : chains::PanelsOf(*sw))
            chains::ForEachElement(
                panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount,
                [&](const TCxemaGrupd& group) {
                    const auto entry = described.find(group.GroupName);
                    if (!group.CableUnprotected || entry == described.end()) return;
                    // The largest row is looked up once per cable table, and its absence is
                    // remembered as well.
                    auto row = largest.find(group.CableTable);
                    if (row == largest.end())
                        row = largest.emplace(group.CableTable, LargestRowOfTable(group.CableTable))
                                  .first;
                    // A table with no largest row leaves the name as given.
                    if (!row->second) return;
                    const double factor = CableCurrentCorrection::AmbientTemperatureFactor(
                        group.AmbientTemperature, InAir(group.LayingMethod));
                    entry->second = group.GroupName + " (щит " +
                                    platform::IntToStr(panel->PanelNumber) + ", автомат " +
                                    platform::FloatToStr(group.BreakerRating) + " А, " +
                                    LargestRowText(group.CableTable, row->second->section,
                                                   row->second->current * factor) +
                                    ")";
                });
    std::vector<std::string> lines;
    // Every name was put into the map above, so this lookup never adds an entry.
    for (const std::string& name : names) lines.push_back(described[name]);
    return lines;
}

// Source: PUE 1.7.79, as for the lines: the fault at the switchboard, at each panel.
std::vector<UntrippedFeeder> UntrippedFeedersOf(const TGrsed& sw) {
    using Kind = UntrippedFeeder::Kind;
    // The switchboard feeder is checked against its own trip first, then each panel against its
    // feeder trip.
    std::vector<UntrippedFeeder> untripped;
    if (EquipmentSelection::DoesNotTrip(sw.SwitchboardFaultCurrent1,
                                        EquipmentSelection::SwitchboardFeederTrip(sw)))
        untripped.push_back({Kind::Switchboard, sw.SwitchboardNumber});
    for (TSitid* panel : chains::PanelsOf(sw)) {
        const bool cascade = cascades::InCascade(*panel);
        // A radial panel without a feeder section has no current of its own.
        if (!cascade && RadialSection(*panel) == 0.0) continue;
        if (!EquipmentSelection::DoesNotTrip(panel->PanelFaultCurrent1,
                                             EquipmentSelection::PanelFeederTrip(sw, *panel)))
            continue;
        UntrippedFeeder feeder{Kind::Panel, panel->PanelNumber};
        if (cascade) {
            // Every panel of a cascade is held against its head's trunk breaker.
            const TSitid* head = CascadeHeadOf(sw, panel);
            feeder = {Kind::Trunk, head ? head->PanelNumber : 0};
        }
        // Several panels of one cascade that fail give a single Trunk entry, under the head's
        // number, or under 0 when no head is found.
        if (std::find(untripped.begin(), untripped.end(), feeder) == untripped.end())
            untripped.push_back(feeder);
    }
    return untripped;
}

// Empty when no project transformer is found, as the currents are then all zero.
std::vector<UntrippedFeeder> UntrippedFeeders(const TGrsed& root) {
    std::vector<UntrippedFeeder> untripped;
    if (!RowsWithProjectTransformer().project) return untripped;
    for (const TGrsed* sw : chains::SwitchboardsOf(root)) {
        const std::vector<UntrippedFeeder> of = UntrippedFeedersOf(*sw);
        untripped.insert(untripped.end(), of.begin(), of.end());
    }
    return untripped;
}

std::vector<int> UnprotectedSwitchboardCables(const TGrsed& root) {
    std::vector<int> numbers;
    for (const TGrsed* sw : chains::SwitchboardsOf(root))
        if (sw->SwitchboardCableUnprotected) numbers.push_back(sw->SwitchboardNumber);
    return numbers;
}

LinesBySwitchboard UntrippedLinesBySwitchboard(const TGrsed& root) {
    LinesBySwitchboard lists;
    // Without a project transformer the map stays empty, unlike the unprotected lists, which are
    // always filled for every switchboard.
    if (!RowsWithProjectTransformer().project) return lists;
    for (const TGrsed* sw : chains::SwitchboardsOf(root)) lists[sw] = UntrippedLinesOf(*sw);
    return lists;
}

LinesBySwitchboard UnprotectedLinesBySwitchboard(const TGrsed& root) {
    LinesBySwitchboard lists;
    for (const TGrsed* sw : chains::SwitchboardsOf(root)) lists[sw] = UnprotectedLinesOf(*sw);
    return lists;
}

// Lists are joined in tree order. Switchboards no longer in the tree are dropped, and switchboards
// without a list add nothing.
std::vector<std::string> InTreeOrder(const TGrsed& root, const LinesBySwitchboard& lists) {
    std::vector<std::string> lines;
    for (const TGrsed* sw : chains::SwitchboardsOf(root))
        if (const auto found = lists.find(sw); found != lists.end())
            lines.insert(lines.end(), found->second.begin(), found->second.end());
    return lines;
}

std::vector<std::string> UntrippedLines(const TGrsed& root) {
    return InTreeOrder(root, UntrippedLinesBySwitchboard(root));
}

// Without a project transformer, the kept lists are cleared and nothing is returned. Otherwise a
// switchboard's list is taken again when `all` is set, when none was kept, or when it is in
// `fresh`; any other switchboard keeps its old list. The kept map is then replaced, which drops
// switchboards no longer in the tree.
std::vector<std::string> KeptLineLists::UntrippedAfterRefresh(
    const TGrsed& root, const std::vector<const TGrsed*>& fresh, bool all) {
    std::vector<std::string> untripped;
    if (!RowsWithProjectTransformer().project) {
        untripped_.clear();
        return untripped;
    }
    LinesBySwitchboard lists;
    for (const TGrsed* sw : chains::SwitchboardsOf(root)) {
        const auto kept = untripped_.find(sw);
        std::vector<std::string>& list = lists[sw];
        if (all || kept == untripped_.end() ||
            std::find(fresh.begin(), fresh.end(), sw) != fresh.end())
            list = UntrippedLinesOf(*sw);
        else
            list = std::move(kept->second);
        untripped.insert(untripped.end(), list.begin(), list.end());
    }
    untripped_ = std::move(lists);
    return untripped;
}

// Here the list is reused only for a switchboard in `leftAlone` that has a kept list; every other
// switchboard is read again. Unlike the untripped lists, this does not depend on a transformer.
std::vector<std::string> KeptLineLists::UnprotectedAfterRefresh(
    const TGrsed& root, const std::vector<const TGrsed*>& leftAlone) {
    std::vector<std::string> unprotected;
    LinesBySwitchboard lists;
    for (const TGrsed* sw : chains::SwitchboardsOf(root)) {
        const auto kept = unprotected_.find(sw);
        std::vector<std::string>& list = lists[sw];
        if (kept != unprotected_.end() &&
            std::find(leftAlone.begin(), leftAlone.end(), sw) != leftAlone.end())
            list = std::move(kept->second);
        else
            list = UnprotectedLinesOf(*sw);
        unprotected.insert(unprotected.end(), list.begin(), list.end());
    }
    unprotected_ = std::move(lists);
    return unprotected;
}

// Both kept maps are replaced as a whole; switchboards missing from the new maps lose their lists.
void KeptLineLists::Take(LinesBySwitchboard untripped, LinesBySwitchboard unprotected) {
    untripped_ = std::move(untripped);
    unprotected_ = std::move(unprotected);
}

void KeptLineLists::Forget() {
    untripped_.clear();
    unprotected_.clear();
}

}  // namespace selection

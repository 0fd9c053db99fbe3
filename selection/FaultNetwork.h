#pragma once
// The single-phase fault loop of a panel, and of a group line on it, as values: what the loop
// reads of the switchboard's feeder, of the switchboard's panels and of the line, taken from the
// tree once; the fault current at the end of the path as a function of the sections and the
// transformer; and the steps of a cascade's feeders over the same values. The trip raising
// searches over these values and writes only what it settles on.
//
// The sections, lengths, ratings and feeds are copied. The section tables and the texts
// (materials, layings) stay the tree's, referred to: nothing changes them while the values are
// in use, and a copy of every table for every check would cost the checks their speed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "selection/SelectionSupport.h"

class TCxemaGrupd;
class TGrsed;
class TSitid;

namespace selection {

struct TransformerRow;

// A section table of the tree, referred to; an empty one by default.
using SectionTable = std::reference_wrapper<const std::vector<double>>;
inline const std::vector<double>& NoSections() {
    static const std::vector<double> none;
    return none;
}

// A panel of a switchboard as the fault loop and the cascade steps read it, under the panel's own
// names.
struct FeederValues {
    TSitid* panel = nullptr;  // the panel they were taken from
    int PanelNumber = 0;
    int FeedingPanelNumber = 0;
    int CascadeHeadNumber = 0;
    std::uint8_t FedFromPanel = 0;
    std::uint8_t FedFromSwitchboard = 0;
    double FeederLength = 0;
    std::string_view FeederConductorMaterial;
    std::string_view FeederLayingMethod;
    double PanelBreakerRating = 0;
    std::uint8_t ZeroCoreTable = 0;
    SectionTable FeederSections = NoSections();
    SectionTable FeederZeroSections = NoSections();
    int FeederSectionCount = 0;
    // The feeder's section inside a cascade and its neutral section: what the cascade steps move.
    double FeederSection2 = 0;
    double FeederNeutralSection = 0;
};

FeederValues ValuesOf(TSitid& panel);

inline FeederValues& Ref(FeederValues& q) {
    return q;
}
inline const FeederValues& Ref(const FeederValues& q) {
    return q;
}
inline double& CascadeSection(FeederValues& q) {
    return q.FeederSection2;
}
inline double CascadeSection(const FeederValues& q) {
    return q.FeederSection2;
}

// The fault path of a group line, or of a panel without one, from the supply system on: the
// switchboard's feeder, every panel of the switchboard in feed order (a cascade's feeders are
// among them), the panel and the line.
struct FaultNetwork {
    double systemPower = 0;  // MVA of the supply system (the root's)
    // The switchboard's feeder.
    double switchboardLength = 0;
    std::string_view switchboardMaterial;
    std::string_view switchboardLaying;
    double switchboardBreakerRating = 0;
    std::uint8_t switchboardZeroCoreTable = 0;
    SectionTable switchboardSections = NoSections();
    SectionTable switchboardZeroSections = NoSections();
    int switchboardSectionCount = 0;
    // The switchboard's cascade panels (heads and members) in feed order when the path's panel is
    // a cascade's: the walks and the steps of a cascade take no other panel, and a radial panel's
    // path reads none. The path's panel: its place among them, none when it is not in the list;
    // `own` holds its values in any case.
    std::vector<FeederValues> panels;
    std::ptrdiff_t place = -1;
    FeederValues own;
    // The group line, when the path goes on to one.
    bool line = false;
    double lineLength = 0;
    std::string_view lineMaterial;
    std::string_view lineLaying;
    double lineBreakerRating = 0;
    SectionTable lineSections = NoSections();
    int lineSectionCount = 0;

    // The values of the path's panel, as the cascade walks compare it.
    FeederValues* Panel() { return place < 0 ? &own : &panels[static_cast<std::size_t>(place)]; }
    const FeederValues* Panel() const {
        return place < 0 ? &own : &panels[static_cast<std::size_t>(place)];
    }
    bool InCascade() const { return own.FedFromPanel || own.FedFromSwitchboard; }
    // The path of another panel of the list, through the same switchboard.
    void MoveTo(std::size_t at) {
        place = static_cast<std::ptrdiff_t>(at);
        own = panels[at];
    }
};

// The path through the switchboard `sw` of the root, on along `panel`'s feeders, on along `line`
// when given (its material, length, laying, breaker and section table).
FaultNetwork NetworkOf(const TGrsed& root, const TGrsed& sw, TSitid& panel,
                       const TCxemaGrupd* line);
// The path goes on along `line`, in place of the line it went on along before, if any.
void TakeLine(FaultNetwork& net, const TCxemaGrupd& line);

// The sections of a path's own cables: the line (both its conductors), the radial panel's feeder
// and the switchboard's feeder. A cascade's feeders are those of the values.
struct PathSections {
    double line = 0;
    double panel = 0;
    double switchboard = 0;
};

// The single-phase fault current, A rounded to 0.1, at the end of the line (`toLine`) or of the
// panel's feeder, with the transformer of that row: TGrsed::SinglePhaseFaultCurrent of the same
// path to the last bit, reading nothing but the values.
double SinglePhaseFaultCurrent(const FaultNetwork& net, const PathSections& at, bool toLine,
                               const TransformerRow& transformer);

// ---------------------------------------------------------------------------------------------
// Cascade steps, over the tree's panels (a list of pointers) and over values alike. A walk
// policy sees the panels the walks come to (`Visit`) and where a walk ran past the first panel
// (`RanPast`): the tree's moves the switchboard's panel cursor, the values' does nothing.

struct NoWalk {
    template <typename P>
    void Visit(P&) const {}
    void RanPast() const {}
};

// Steps the stored section to the next entry of its array (the last entry stays). True when it
// already was the last entry, or is no entry at all: it cannot step.
bool StepInArray(double& stored, const std::vector<double>& sections, int count);

// One entry up a cascade feeder's own array, its neutral section following.
template <typename P>
bool StepFeeder(P& q) {
    const bool last = StepInArray(CascadeSection(q), q.FeederSections, q.FeederSectionCount);
    q.FeederNeutralSection =
        NodeTableSection(q.ZeroCoreTable, q.FeederSections, q.FeederZeroSections,
                         q.FeederSectionCount, CascadeSection(q));
    return last;
}

// One step of the first feeder with a section on the way up from `panel` (the head's when no
// member has one); true when the feeder of the panel's own kind was at its last entry.
template <typename Panels, typename P, typename Walk>
bool StepCascadeMember(Panels& panels, P& panel, const Walk& walk) {
    bool result = false;
    P* stopped = WalkUpFeeders(
        panels, &panel, [&](P& q) { walk.Visit(q); },
        [&](P& q) {
            if (CascadeSection(q) <= 0) return false;
            const bool last = StepFeeder(q);
            result = panel.FedFromPanel && last;
            return true;
        },
        [&](P& q) {
            const bool last = StepFeeder(q);
            result = panel.FedFromSwitchboard && last;
            return true;
        });
    if (!stopped) walk.RanPast();
    return result;
}

// One step of every feeder of `panel`'s cascade up to it, each from its own place; true when
// every one of them was at its last entry.
template <typename Panels, typename P, typename Walk>
bool StepCascade(Panels& panels, P& panel, const Walk& walk) {
    const int head = panel.CascadeHeadNumber;
    const auto isHead = [&](const P& q) {
        return q.FedFromSwitchboard && (q.PanelNumber == head || &q == &panel);
    };
    const auto isMember = [&](const P& q) { return q.FedFromPanel && q.CascadeHeadNumber == head; };
    int n = 0;
    for (auto& e : panels) {
        P& q = Ref(e);
        if (isHead(q) || isMember(q)) ++n;
        if (&q == &panel && !panel.FedFromSwitchboard) break;
    }
    int k = 0;
    for (auto& e : panels) {
        P& q = Ref(e);
        if ((isHead(q) || isMember(q)) && StepCascadeMember(panels, q, walk)) ++k;
        if (&q == &panel) break;
    }
    return n == k;
}

}  // namespace selection

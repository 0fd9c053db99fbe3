/*
 * Builds the consumers table cells for one panel found by its number, one row per scheme group
 * record. Each row first takes fixed cells from the scheme record. The group's kind then decides
 * where power, cos phi, current, rating and voltage drop come from: the scheme record itself, or
 * the by-phase result chains of the single-, two- or three-phase lines. Those chains are walked in
 * step, position by position. When no result element matches a group, its cells stay empty.
 */
#include "documents/ConsumerTable.h"

#include <algorithm>

#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/Conversions.h"

using platform::FloatToStr;
using platform::IntToStr;
using platform::RoundTo;

namespace {

// Cells 3, 4, 5, 7 and 11 (0-based 2, 3, 4, 6, 10) depend on the kind of the group.
enum Cell { kPower = 2, kCosPhi = 3, kCurrent = 4, kRating = 6, kDrop = 10 };

// The rating of the line's one breaker, however its load is spread over its phases.
std::string Rating(const TCxemaGrupd& group) {
    // Every phase cell a line fills gets this same rating, so a line split over phases shows one
    // breaker.
    return FloatToStr(group.BreakerRating);
}

void SchemeValues(const TCxemaGrupd& group, std::vector<std::string>& row) {
    row[kPower] = FloatToStr(group.Power);
    row[kCosPhi] = FloatToStr(group.CosPhi);
    row[kCurrent] = FloatToStr(group.DesignCurrent);
    row[kRating] = Rating(group);
}

void SinglePhaseDrop(TSitid& panel, const TCxemaGrupd& group, std::vector<std::string>& row) {
    // As many rows as the panel counts, each chain ending on its own.
    chains::ResultRow<TFasaGrup1d, chains::SinglePhaseByPhaseLink> e(panel.SinglePhaseByPhase);
    // Each pass checks the three phase chains at one position. A later match with a nonzero loss
    // overwrites an earlier one, so the last one found is kept.
    for (int n = 0; n < panel.RowsOfThree; ++n) {
        for (TFasaGrup1d* element : e.Records())
            if (element && element->GroupName1 == group.GroupName && element->VoltageLoss1 != 0)
                row[kDrop] = FloatToStr(element->ConsumerVoltageLoss1);
        e.Advance();
    }
}

// The current of a two-phase element on its own phase.
double TwoPhaseCurrent(const TFasaGrup2d& element, int phase) {
    return phase == 0 ? element.CurrentA : phase == 1 ? element.CurrentB : element.CurrentC;
}

void TwoPhaseValues(TSitid& panel, const TCxemaGrupd& group, std::vector<std::string>& row) {
    chains::ResultRow<TFasaGrup2d, chains::TwoPhaseByPhaseLink> e(panel.TwoPhaseByPhase);
    // The input chain is walked alongside the result chains, so the Symmetric2 flag is read from
    // the input line at the same position.
    TFasaGrup2d* record = panel.TwoPhaseGroups.First;
    std::array<double, 3> current{};
    for (int n = 0; n < panel.TwoPhaseCount; ++n) {
        const auto& at = e.Records();
        const bool matches = std::any_of(at.begin(), at.end(), [&](const TFasaGrup2d* x) {
            return x && x->GroupName2 == group.GroupName;
        });
        // AnyEnded guards the dereferences of all three records below. A match on a position where
        // one chain has already ended writes nothing.
        if (matches && !e.AnyEnded()) {
            row[kDrop] =
                FloatToStr(std::max({at[0]->ConsumerVoltageLoss2, at[1]->ConsumerVoltageLoss2,
                                     at[2]->ConsumerVoltageLoss2}));
            // A balanced line shows its scheme values; the shown drop is still the largest of the
            // three phases.
            if (record && record->Symmetric2) {
                SchemeValues(group, row);
            } else {
                // Each pair of loaded phases in turn; the last one found is kept.
                static constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
                for (const auto& pair : kPairs) {
                    const TFasaGrup2d& f = *at[pair[0]];
                    const TFasaGrup2d& s = *at[pair[1]];
                    // A pair that has a phase with zero power is skipped. For example, with B
                    // unloaded only the {0, 2} pair passes, and the row shows "pA / pC".
                    if (f.Power2 == 0 || s.Power2 == 0) continue;
                    const double fi = TwoPhaseCurrent(f, pair[0]);
                    const double si = TwoPhaseCurrent(s, pair[1]);
                    // Powers are rounded to 0.1 and joined by " / " with spaces; cos phi and
                    // currents are joined by "/" without spaces.
                    row[kPower] = FloatToStr(RoundTo(double(f.Power2), -1)) + " / " +
                                  FloatToStr(RoundTo(double(s.Power2), -1));
                    row[kCosPhi] = FloatToStr(f.CosPhi2) + "/" + FloatToStr(s.CosPhi2);
                    row[kCurrent] = FloatToStr(fi) + "/" + FloatToStr(si);
                    current[pair[0]] = fi;
                    current[pair[1]] = si;
                }
                // The line's one breaker, once two of its phases carry a current.
                if (std::count_if(current.begin(), current.end(),
                                  [](double i) { return i != 0; }) >= 2)
                    row[kRating] = Rating(group);
            }
        }
        if (record) record = record->TwoPhaseGroups.Next;
        e.Advance();
    }
}

void ThreePhaseValues(TSitid& panel, const TCxemaGrupd& group, std::vector<std::string>& row) {
    chains::ResultRow<TFasaGrup3d, chains::ThreePhaseByPhaseLink> e(panel.ThreePhaseByPhase);
    for (int n = 0; n < panel.ThreePhaseCount; ++n) {
        // The three elements at the same position of the A, B and C chains. Only the A element's
        // name is compared with the group.
        const TFasaGrup3d* a = e[0];
        const TFasaGrup3d* b = e[1];
        const TFasaGrup3d* c = e[2];
        if (a && b && c && a->GroupName3 == group.GroupName) {
            row[kDrop] = FloatToStr(std::max(
                {a->ConsumerVoltageLoss3, b->ConsumerVoltageLoss3, c->ConsumerVoltageLoss3}));
            if (a->Symmetric3) {
                SchemeValues(group, row);
            } else {
                // Each phase's current is read from its own chain's element: A from the first, B
                // from the second, C from the third.
                const double ia = a->CurrentA3;
                const double ib = b->CurrentB3;
                const double ic = c->CurrentC3;
                row[kPower] = FloatToStr(RoundTo(double(a->Power3), -1)) + "/" +
                              FloatToStr(RoundTo(double(b->Power3), -1)) + "/" +
                              FloatToStr(RoundTo(double(c->Power3), -1));
                row[kCosPhi] = FloatToStr(a->CosPhi3) + "/" + FloatToStr(b->CosPhi3) + "/" +
                               FloatToStr(c->CosPhi3);
                row[kRating] = Rating(group);
                // Currents are rounded to whole amperes, powers to 0.1.
                row[kCurrent] = FloatToStr(RoundTo(ia, 0)) + "/" + FloatToStr(RoundTo(ib, 0)) +
                                "/" + FloatToStr(RoundTo(ic, 0));
            }
        }
        e.Advance();
    }
}

TSitid* FoundPanel(TGrsed& root, int panelNumber) {
    // The panel is taken as the current panel only after FindPanel succeeds; otherwise the result
    // is null.
    if (!root.FindPanel(panelNumber)) return nullptr;
    return root.CurrentPanel();
}

}  // namespace

std::vector<std::vector<std::string>> ConsumerTableRows(TGrsed& root, int panelNumber) {
    std::vector<std::vector<std::string>> rows;
    TSitid* panel = FoundPanel(root, panelNumber);
    if (panel == nullptr) return rows;
    chains::StepCursor(panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount,
                       [&](TCxemaGrupd& group) {
                           std::vector<std::string> row(kConsumerTableCells);
                           row[0] = group.GroupName;
                           // A PhaseKind of 2 shows "1"; the cell holds the kind minus one.
                           row[1] = IntToStr(group.PhaseKind - 1);
                           row[5] = group.BreakerType;
                           row[7] = group.CableBrand;
                           row[8] = FloatToStr(group.LineLength);
                           row[9] =
                               IntToStr(group.PhaseKind) + " x " + FloatToStr(group.CrossSection);
                           row[11] = FloatToStr(group.SinglePhaseFaultCurrent);
                           // Kinds 2, 3 and 4 select single-, two- and three-phase results. Any
                           // other kind leaves the power, cos phi, current, rating and drop cells
                           // empty.
                           switch (group.PhaseKind) {
                               case 2:
                                   SchemeValues(group, row);
                                   SinglePhaseDrop(*panel, group, row);
                                   break;
                               case 3:
                                   TwoPhaseValues(*panel, group, row);
                                   break;
                               case 4:
                                   ThreePhaseValues(*panel, group, row);
                                   break;
                               default:
                                   break;
                           }
                           rows.push_back(std::move(row));
                       });
    return rows;
}

int ConsumerTableRowCount(TGrsed& root, int panelNumber) {
    TSitid* panel = FoundPanel(root, panelNumber);
    if (panel == nullptr) return 0;
    // Counted with Elements over the same scheme chain and count that bound the stepped rows.
    return static_cast<int>(
        chains::Elements(panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount)
            .size());
}

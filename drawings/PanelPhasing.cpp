/*
 * Draws a panel's phase-balancing picture: a header with the panel's number, powers, design
 * current and per-phase voltages, the three phase buses with a dashed neutral, then one column s
 * pixels wide per drawn group. PaintPanelPhasing runs one PhasingPainter through the header, the
 * buses, then the single-, two- and three-phase groups in that order. The three group passes share
 * the painter's column counter, so single-phase columns come first, then two-phase, then
 * three-phase. Each pass finds a group by matching names between the panel's scheme records and
 * its per-phase result chains.
 */
#include "drawings/PanelPhasing.h"

#include <array>
#include <string>

#include "calc/Recalculation.h"
#include "drawings/PictureDrawing.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/Conversions.h"
#include "selection/EquipmentSelection.h"

using picture::Dot;
using picture::Line;
using picture::Num;
using platform::IntToStr;
using platform::RoundTo;

namespace {

// Phase indices 0 to 2 select the entries of kBusY, kPhaseLetter, kCurrentLabel and kPowerLabel
// and of the per-phase arrays in the painter.
constexpr int kPhaseA = 0;
constexpr int kPhaseB = 1;
constexpr int kPhaseC = 2;

// Offsets from T of the buses A, B, C and N.
constexpr int kBusY[3] = {120, 140, 160};
// The neutral bus lies 20 pixels below the phase C bus and is drawn dashed.
constexpr int kNeutralBusY = 180;

const char* const kPhaseLetter[3] = {"A", "B", "C"};
const char* const kCurrentLabel[3] = {"IA - ", "IB - ", "IC - "};
const char* const kPowerLabel[3] = {"PAном ", "PBном ", "PCном "};

std::string Kw(long double power) {
    return Num(power) + " кВт";
}

std::string Amperes(double current) {
    return Num(current) + " A";
}

std::string Breaker(const TCxemaGrupd& group, double rating) {
    return group.BreakerType + " - " + Amperes(rating);
}

std::string CableText(const TCxemaGrupd& group) {
    return group.CableBrand + " - " + Num(group.CrossSection) + " кв.мм";
}

// Draws the groups of one picture column by column.
class PhasingPainter {
public:
    // Canvas and panel are held by reference, so both must outlive the painter; drawing starts at
    // column 0, and the step and top come from the frame.
    PhasingPainter(platform::TCanvas& canvas, const PanelPhasingFrame& frame, const TSitid& panel)
        : c_(canvas), s_(frame.step), t_(frame.top), panel_(panel) {}

    void Header();
    void Buses(SheetGrid& sheets);
    void SinglePhaseGroups();
    void TwoPhaseGroups();
    void ThreePhaseGroups();

private:
    // Left edge of the next column.
    int X() const { return column_ * s_; }
    // A group's drop at offset d from the bus at T + busY: dot, line to the breaker, blade, line
    // on to the load.
    void Drop(int d, int busY);
    // The group's neutral conductor, dashed.
    void Neutral();
    // The load box, filled white, from X + left to X + right.
    void LoadBox(int left, int right, int bottom);
    void SinglePhase(int phase, const TFasaGrup1d& row, const TCxemaGrupd& group);
    void TwoPhase(const std::array<TFasaGrup2d*, 3>& rows, const TCxemaGrupd& group);
    void TwoPhasePairing(int first, const TFasaGrup2d& r1, int second, const TFasaGrup2d& r2,
                         bool balanced, const TCxemaGrupd& group);
    void ThreePhase(const std::array<TFasaGrup3d*, 3>& rows, const TCxemaGrupd& group);
    // The scheme records of the panel that its counted walk reaches.
    std::vector<TCxemaGrupd*> SchemeRecords() const {
        return chains::Elements(panel_.SchemeGroups, chains::SchemeLink{}, panel_.SchemeGroupCount);
    }

    platform::TCanvas& c_;
    const int s_;
    const int t_;
    const TSitid& panel_;
    int column_ = 0;
};

// Voltages are computed from each phase's voltage loss at 380 and rounded to whole volts. When
// DemandFactor is at least 1, each row at T+105, T+125 and T+145 carries a phase current with its
// voltage, plus the neutral current at T+165; below 1, the rows hold only the voltages.
void PhasingPainter::Header() {
    double u[3];
    const double losses[3] = {panel_.VoltageLossA, panel_.VoltageLossB, panel_.VoltageLossC};
    for (int p = 0; p < 3; ++p)
        u[p] = RoundTo(EquipmentSelection::ConsumerVoltage(losses[p], 380), 0);
    const double own[3] = {panel_.OwnCurrentA, panel_.OwnCurrentB, panel_.OwnCurrentC};
    if (panel_.DemandFactor >= 1.0) {
        for (int p = 0; p < 3; ++p)
            c_.TextOut(35, t_ + 105 + 20 * p,
                       kCurrentLabel[p] + Amperes(own[p]) + "   U - " + Num(u[p]) + " в.");
        c_.TextOut(35, t_ + 165, "IN - " + Amperes(panel_.OwnNeutralCurrent));
    } else {
        for (int p = 0; p < 3; ++p) c_.TextOut(35, t_ + 105 + 20 * p, "U - " + Num(u[p]) + " в.");
    }
    c_.TextOut(20, t_ + 20, "Щит№ " + IntToStr(panel_.PanelNumber));
    c_.TextOut(20, t_ + 35, "Руст " + Kw(RoundTo(panel_.InstalledPower, -1)));
    c_.TextOut(20, t_ + 50, "Ррас " + Kw(RoundTo(panel_.DesignPower, -1)));
    c_.TextOut(20, t_ + 65, "Iрас " + Amperes(panel_.OwnDesignCurrent));
}

// The buses run from x = 20 to SchemeGroupCount * s, for example 12 groups at s = 100 give 1200.
// The buses do not move the column, and sheets are marked up to that end whatever columns are
// drawn later.
void PhasingPainter::Buses(SheetGrid& sheets) {
    const int end = panel_.SchemeGroupCount * s_;
    for (int p = 0; p < 3; ++p) {
        Line(c_, 20, t_ + kBusY[p], end, t_ + kBusY[p]);
        c_.TextOut(10, t_ + kBusY[p] - 10, kPhaseLetter[p]);
    }
    c_.Pen.SetStyle(platform::psDash);
    Line(c_, 20, t_ + kNeutralBusY, end, t_ + kNeutralBusY);
    c_.TextOut(10, t_ + kNeutralBusY - 10, "N");
    sheets.MarkSheetsUpTo(end);
    // Restored so that drops, boxes and texts drawn after the buses are solid.
    c_.Pen.SetStyle(platform::psSolid);
}

// The vertical line leaves a gap from T+200 to T+215, which the slanted blade from (x+5, T+200) to
// (x, T+215) bridges; below the gap the line continues to T+300, into the load box.
void PhasingPainter::Drop(int d, int busY) {
    const int x = X() + d;
    const int y = t_ + busY;
    Dot(c_, x - 3, y - 3, x + 3, y + 3);
    Line(c_, x, y, x, t_ + 200);
    Line(c_, x, t_ + 215, x, t_ + 300);
    Line(c_, x + 5, t_ + 200, x, t_ + 215);
}

// The neutral sits at X+40, left of every drop offset (50, 60, 70), and runs from the neutral bus
// to T+300; the pen is set back to solid afterwards.
void PhasingPainter::Neutral() {
    c_.Pen.SetStyle(platform::psDash);
    Line(c_, X() + 40, t_ + kNeutralBusY, X() + 40, t_ + 300);
    c_.Pen.SetStyle(platform::psSolid);
}

// The box top is always at T+290, so drops ending at T+300 enter it.
void PhasingPainter::LoadBox(int left, int right, int bottom) {
    c_.Rectangle(X() + left, t_ + 290, X() + right, t_ + bottom);
}

// The row's current is picked by phase from its three fields; the column is used up only here,
// once the group is drawn.
void PhasingPainter::SinglePhase(int phase, const TFasaGrup1d& row, const TCxemaGrupd& group) {
    const int x = X();
    const double current[3] = {row.PhaseCurrentA1, row.PhaseCurrentB1, row.PhaseCurrentC1};
    Drop(50, kBusY[phase]);
    Neutral();
    LoadBox(35, 55, 305);
    c_.TextOut(x + 30, t_ + 325, (phase == kPhaseA ? "гр  " : "гр ") + row.GroupName1);
    c_.TextOut(x + 30, t_ + 340, "Pном - " + Kw(group.Power));
    c_.TextOut(x + 60, t_ + 195, Breaker(group, group.BreakerRating));
    c_.TextOut(x + 52, t_ + 230, kCurrentLabel[phase] + Amperes(current[phase]));
    c_.TextOut(x + 52, t_ + 245, CableText(group));
    c_.TextOut(x + 52, t_ + 260, "Длина - " + Num(group.LineLength) + " м");
    ++column_;
}

// For each phase, the walk runs along that phase's single-phase chain for at most RowsOfThree
// rows, and stops early at the chain's end.
void PhasingPainter::SinglePhaseGroups() {
    const std::vector<TCxemaGrupd*> records = SchemeRecords();
    for (int phase : {kPhaseA, kPhaseB, kPhaseC}) {
        const chains::SinglePhaseByPhaseLink link{phase};
        TFasaGrup1d* row = panel_.SinglePhaseByPhase[phase].First;
        for (int i = 0; i < panel_.RowsOfThree && row != nullptr; ++i) {
            // One step of the walk per scheme record; a skipped row of phase A uses up a step
            // and its successor is compared with the same record.
            std::size_t j = 0;
            // j and step advance together, except after a skipped row; a matched row stays current
            // for the remaining records, so a name appearing twice among the records draws two
            // columns.
            for (int step = 0; step < int(records.size()) && row != nullptr; ++step) {
                const TCxemaGrupd& group = *records[j];
                if (group.GroupName == row->GroupName1) {
                    // A phase A row with zero power is passed over and never drawn.
                    if (phase == kPhaseA && row->Power1 == 0) {
                        row = link(*row).Next;
                        continue;
                    }
                    SinglePhase(phase, *row, group);
                }
                ++j;
            }
            // Moves to the next row for the next i, unless the inner loop already reached the
            // chain's end.
            if (row != nullptr) row = link(*row).Next;
        }
    }
}

// Draws two drops on the buses of the two phases, at offsets 50 and 60, and does not advance the
// column. A balanced pair gets a double bar between its drops, one breaker text and the group's
// total power; an unbalanced pair gets one power line per phase.
void PhasingPainter::TwoPhasePairing(int first, const TFasaGrup2d& r1, int second,
                                     const TFasaGrup2d& r2, bool balanced,
                                     const TCxemaGrupd& group) {
    const int x = X();
    const double currents1[3] = {r1.CurrentA, r1.CurrentB, r1.CurrentC};
    const double currents2[3] = {r2.CurrentA, r2.CurrentB, r2.CurrentC};
    const double i1 = currents1[first];
    const double i2 = currents2[second];
    Neutral();
    Drop(50, kBusY[first]);
    Drop(60, kBusY[second]);
    LoadBox(38, 63, 305);
    if (balanced) {
        Line(c_, x + 50, t_ + 205, x + 65, t_ + 205);
        Line(c_, x + 50, t_ + 207, x + 65, t_ + 207);
        c_.TextOut(x + 70, t_ + 195, Breaker(group, group.BreakerRating));
        c_.TextOut(x + 30, t_ + 340, "Pном " + Kw(group.Power));
    } else {
        // One breaker for the line, written at each of its two phases.
        c_.TextOut(x + 70, t_ + 185, Breaker(group, group.BreakerRating));
        c_.TextOut(x + 70, t_ + 200, Breaker(group, group.BreakerRating));
        c_.TextOut(x + 30, t_ + 340, kPowerLabel[first] + Kw(r1.Power2));
        c_.TextOut(x + 30, t_ + 355, kPowerLabel[second] + Kw(r2.Power2));
    }
    c_.TextOut(x + 62, t_ + 215, kCurrentLabel[first] + Amperes(i1));
    c_.TextOut(x + 62, t_ + 230, kCurrentLabel[second] + Amperes(i2));
    // The two currents at their own phases and cos phi, the third phase free.
    std::array<double, 3> current{};
    std::array<double, 3> cosPhi = {1.0, 1.0, 1.0};
    current[first] = i1;
    cosPhi[first] = r1.CosPhi2;
    current[second] = i2;
    cosPhi[second] = r2.CosPhi2;
    c_.TextOut(x + 62, t_ + 245,
               "IN - " + Amperes(NetworkCalculation::NeutralCurrent(current, cosPhi)));
}

// All three rows are dereferenced, and each pairing whose third phase is marked unused is drawn
// over the same column. Several pairings may therefore overlap in that column, while the column
// advances only once.
void PhasingPainter::TwoPhase(const std::array<TFasaGrup2d*, 3>& rows, const TCxemaGrupd& group) {
    const TFasaGrup2d& a = *rows[kPhaseA];
    const TFasaGrup2d& b = *rows[kPhaseB];
    const TFasaGrup2d& c = *rows[kPhaseC];
    // Each pairing whose third phase is unused, in this order, in the same column.
    if (!c.PhaseUsed) TwoPhasePairing(kPhaseA, a, kPhaseB, b, a.Symmetric2, group);
    if (!b.PhaseUsed) TwoPhasePairing(kPhaseA, a, kPhaseC, c, a.Symmetric2, group);
    if (!a.PhaseUsed) TwoPhasePairing(kPhaseB, b, kPhaseC, c, b.Symmetric2, group);
    const int x = X();
    c_.TextOut(x + 62, t_ + 260, CableText(group));
    c_.TextOut(x + 62, t_ + 275, "Длина - " + Num(group.LineLength) + " м");
    c_.TextOut(x + 30, t_ + 325, "гр " + group.GroupName);
    ++column_;
}

// The k-th elements of the three result chains of a kind, walked in step; the walk ends with the
// shortest chain.
template <typename Record, typename Link>
void ForEachRow(const std::array<ChainBlock<Record>, 3>& chainsByPhase, int count,
                const auto& visit) {
    // The walk stops after count rows or as soon as any chain ends, so the three pointers handed
    // to visit come from live elements.
    chains::ResultRow<Record, Link> row(chainsByPhase);
    for (int k = 0; k < count && !row.AnyEnded(); ++k) {
        visit(row.Records());
        row.Advance();
    }
}

// For each row triple, every scheme record whose name equals any of the three rows' names draws
// one column, so duplicate record names draw duplicate columns.
void PhasingPainter::TwoPhaseGroups() {
    const std::vector<TCxemaGrupd*> records = SchemeRecords();
    ForEachRow<TFasaGrup2d, chains::TwoPhaseByPhaseLink>(
        panel_.TwoPhaseByPhase, panel_.TwoPhaseCount, [&](const std::array<TFasaGrup2d*, 3>& rows) {
            for (TCxemaGrupd* group : records) {
                const std::string& name = group->GroupName;
                if (name == rows[0]->GroupName2 || name == rows[1]->GroupName2 ||
                    name == rows[2]->GroupName2)
                    TwoPhase(rows, *group);
            }
        });
}

// The phase currents are taken from each phase's own row field, for example CurrentA3 from the A
// row and CurrentB3 from the B row. The neutral current computed from them is rounded to whole
// amperes.
void PhasingPainter::ThreePhase(const std::array<TFasaGrup3d*, 3>& rows, const TCxemaGrupd& group) {
    const int x = X();
    const TFasaGrup3d& rb = *rows[kPhaseB];
    const std::array<double, 3> current = {rows[kPhaseA]->CurrentA3, rb.CurrentB3,
                                           rows[kPhaseC]->CurrentC3};
    const std::array<double, 3> cosPhi = {rows[kPhaseA]->CosPhi3, rb.CosPhi3,
                                          rows[kPhaseC]->CosPhi3};
    const double neutral = RoundTo(NetworkCalculation::NeutralCurrent(current, cosPhi), 0);
    Neutral();
    // Per-phase offsets and heights, indexed by phase, keep the three drops and their texts apart.
    constexpr int kDropOffset[3] = {50, 60, 70};
    constexpr int kPowerY[3] = {340, 355, 370};
    constexpr int kBreakerY[3] = {185, 200, 215};
    constexpr int kCurrentY[3] = {230, 245, 260};
    for (int p = 0; p < 3; ++p) {
        const TFasaGrup3d& row = *rows[p];
        // A row is drawn only on the phase its PhaseNumber names, counted from 1; a row whose
        // number differs leaves that phase without a drop.
        if (row.PhaseNumber != p + 1) continue;
        Drop(kDropOffset[p], kBusY[p]);
        // The power text follows each row's own Symmetric3 flag, while the breaker's height below
        // follows the B row's flag.
        if (row.Symmetric3)
            c_.TextOut(x + 30, t_ + 340, "Pном " + Kw(group.Power));
        else
            c_.TextOut(x + 30, t_ + kPowerY[p],
                       kPowerLabel[p] + Kw(RoundTo(double(row.Power3), -1)));
        // One breaker for the line, written at each phase when the load is uneven.
        c_.TextOut(x + 80, t_ + (rb.Symmetric3 ? 200 : kBreakerY[p]),
                   Breaker(group, group.BreakerRating));
        c_.TextOut(x + 72, t_ + kCurrentY[p], kCurrentLabel[p] + Amperes(current[p]));
    }
    c_.TextOut(x + 30, t_ + 325, "гр " + rb.GroupName3);
    LoadBox(38, 73, 310);
    // When the B row is symmetric, a double bar crosses all three drops, from 50 to 78.
    if (rb.Symmetric3) {
        Line(c_, x + 50, t_ + 205, x + 78, t_ + 205);
        Line(c_, x + 50, t_ + 208, x + 78, t_ + 208);
    }
    c_.TextOut(x + 80, t_ + 275, "IN - " + Amperes(neutral));
    c_.TextOut(x + 80, t_ + 290, CableText(group));
    c_.TextOut(x + 80, t_ + 305, "Длина- " + Num(group.LineLength) + " м");
    ++column_;
}

void PhasingPainter::ThreePhaseGroups() {
    const std::vector<TCxemaGrupd*> records = SchemeRecords();
    ForEachRow<TFasaGrup3d, chains::ThreePhaseByPhaseLink>(
        panel_.ThreePhaseByPhase, panel_.ThreePhaseCount,
        [&](const std::array<TFasaGrup3d*, 3>& rows) {
            for (TCxemaGrupd* group : records) {
                const std::string& name = group->GroupName;
                if (name == rows[0]->GroupName3 || name == rows[1]->GroupName3 ||
                    name == rows[2]->GroupName3)
                    ThreePhase(rows, *group);
            }
        });
}

}  // namespace

// Header and Buses leave the column at 0, so the first group column is drawn at x = 0, and the
// group passes must run in this order to lay their columns out one after another.
void PaintPanelPhasing(platform::TCanvas& canvas, const PanelPhasingFrame& frame,
                       const TSitid& panel, SheetGrid& sheets) {
    PhasingPainter painter(canvas, frame, panel);
    painter.Header();
    painter.Buses(sheets);
    painter.SinglePhaseGroups();
    painter.TwoPhaseGroups();
    painter.ThreePhaseGroups();
}

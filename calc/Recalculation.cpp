#include "calc/Recalculation.h"

#include <cmath>
#include <numbers>

#include "platform/Conversions.h"

void RunDistributionPasses(TGrsed& root) {
    root.CalcFasaGroups1();
    root.CalcFasaGroups2();
    root.CalcFasaGroups3();
}

void RunLoadPasses(TGrsed& root) {
    RunPanelAndSwitchboardPasses(root);
    RunSectionTotalPasses(root);
}

void RunPanelAndSwitchboardPasses(TGrsed& root) {
    root.SumPanelPhaseLoads();
    root.CalcPanelCosPhi();
    root.CalcPanelCurrents();
    root.AddCascadeLoads();
    root.AddCascadeCosPhi();
    root.AddCascadeCurrents();
    root.SumSwitchboardLoads();
    root.CalcSwitchboardCosPhi();
    root.CalcSwitchboardCurrents();
}

void RunSectionTotalPasses(TGrsed& root) {
    root.SumSwitchboardTotalLoads();
    root.CalcSwitchboardTotalCosPhi();
    root.CalcSwitchboardTotalCurrents();
    root.CalcPanelFeederCurrents();
}

void NetworkCalculation::RecalculateNetwork() {
    if (!ProjectRoot) return;
    RunDistributionPasses(*ProjectRoot);
    RunLoadPasses(*ProjectRoot);
}

namespace {
bool limitRecalculations = true;
}  // namespace

void NetworkCalculation::LimitRecalculations(bool limit) {
    limitRecalculations = limit;
}

void RunLoadPassesOfCurrentSwitchboard(TGrsed& root) {
    TGrsed* sw = root.Switchboards.Cursor;
    if (!limitRecalculations || !sw) {
        RunLoadPasses(root);
        return;
    }
    // The panel and switchboard passes read nothing of the root but its switchboards, and each
    // switchboard's results come from its own records: walked over a root holding the current
    // switchboard alone, they give it what the whole walk gives it, and the other switchboards
    // would get theirs unchanged. Their cursors end where the totals' walk below leaves them.
    TGrsed alone;
    alone.Switchboards.First = alone.Switchboards.Last = sw;
    alone.SwitchboardCount = 1;
    RunPanelAndSwitchboardPasses(alone);
    RunSectionTotalPassesKeepingShares(root);
}

void NetworkCalculation::RecalculateCurrentSwitchboard() {
    if (!ProjectRoot) return;
    RunDistributionPasses(*ProjectRoot);
    RunLoadPassesOfCurrentSwitchboard(*ProjectRoot);
}

// The neutral current of a four-wire load by Kirchhoff's current law at the star point: the
// phasor sum of the phase currents, phase B 120 degrees behind A and C 120 degrees ahead, each
// current lagging its phase voltage by its own phi. Each phase enters by its active and reactive
// parts, I cos phi and I sin phi; for equal cos phi the sum is
// sqrt(Ia^2 + Ib^2 + Ic^2 - Ia Ib - Ib Ic - Ic Ia), whatever the order of the phases.
// Fundamental only: the third harmonics of single-phase electronic loads, which add in the neutral,
// are not modelled.
// Source: Kirchhoff's current law, I_N = Ia + Ib + Ic as phasors.
double NetworkCalculation::NeutralCurrent(const std::array<double, 3>& current,
                                          const std::array<double, 3>& cosPhi) {
    std::array<double, 3> active{};
    std::array<double, 3> reactive{};
    for (int x = 0; x < 3; ++x) {
        // No load has a cos phi outside (0, 1]; a phase without current may keep a 0.0.
        const double k = cosPhi[x] > 0.0 && cosPhi[x] <= 1.0 ? cosPhi[x] : 1.0;
        active[x] = current[x] * k;
        reactive[x] = current[x] * std::sqrt(1.0 - k * k);
    }
    // (Pa - jQa) + (Pb - jQb) e^(-j120) + (Pc - jQc) e^(j120).
    constexpr double kHalfRoot3 = std::numbers::sqrt3 / 2;
    const double re =
        active[0] - (active[1] + active[2]) / 2 + kHalfRoot3 * (reactive[2] - reactive[1]);
    const double im =
        -reactive[0] + (reactive[1] + reactive[2]) / 2 + kHalfRoot3 * (active[2] - active[1]);
    return platform::RoundTo(std::hypot(re, im), -2);
}

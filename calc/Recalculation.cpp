#include "calc/Recalculation.h"

#include <cmath>
#include <new>
#include <numbers>
#include <type_traits>
#include <vector>

#include "calc/Distribution.h"
#include "calc/Parallel.h"
#include "model/Chains.h"
#include "platform/Conversions.h"

void RunDistributionPasses(TGrsed& root) {
    root.CalcFasaGroups1();
    root.CalcFasaGroups2();
    root.CalcFasaGroups3();
}

namespace {

// The new result records a switchboard's distributions take: each panel's rows of every kind,
// three records a row.
struct SwitchboardSupply {
    calc::RecordSupply<TFasaGrup1d> single;
    calc::RecordSupply<TFasaGrup2d> two;
    calc::RecordSupply<TFasaGrup3d> three;

    explicit SwitchboardSupply(const TGrsed& sw) {
        const auto make = [](auto& supply, int rows) {
            using Record = typename std::decay_t<decltype(supply)>::Made;
            for (int k = 0; k < 3 * rows; ++k) {
                void* room = ::operator new(sizeof(Record));
                try {
                    supply.room.push_back(room);
                } catch (...) {
                    ::operator delete(room);
                    throw;
                }
            }
        };
        try {
            for (const TSitid* panel : chains::PanelsOf(sw)) {
                if (panel->SchemeGroupCount <= 0) continue;
                make(single,
                     panel->SinglePhaseCount > 0 ? (panel->SinglePhaseCount - 1) / 3 + 1 : 0);
                make(two, std::max(panel->TwoPhaseCount, 0));
                make(three, std::max(panel->ThreePhaseCount, 0));
            }
        } catch (...) {
            // Out of memory: those made so far are given back.
            DropUntaken();
            throw;
        }
    }
    // Those a distribution did not take (a panel whose chain is shorter than its count).
    void DropUntaken() {
        const auto drop = [](auto& supply) {
            for (std::size_t k = supply.next; k < supply.room.size(); ++k)
                ::operator delete(supply.room[k]);
        };
        drop(single);
        drop(two);
        drop(three);
    }
    // Set for the distributions run on this thread, or cleared.
    void Use(bool use) {
        calc::recordSupply<TFasaGrup1d> = use ? &single : nullptr;
        calc::recordSupply<TFasaGrup2d> = use ? &two : nullptr;
        calc::recordSupply<TFasaGrup3d> = use ? &three : nullptr;
    }
};

// The supply set for the distributions run on this thread while it stands, cleared however
// they end: the thread goes on with other work.
struct SupplyInUse {
    SwitchboardSupply& supply;
    explicit SupplyInUse(SwitchboardSupply& s) : supply(s) { supply.Use(true); }
    ~SupplyInUse() { supply.Use(false); }
    SupplyInUse(const SupplyInUse&) = delete;
    SupplyInUse& operator=(const SupplyInUse&) = delete;
};

// Passes 1-3 on every panel with group lines and passes 4-12 of its switchboard after them,
// several switchboards at once.
void DistributeEverySwitchboard(TGrsed& root) {
    const std::vector<TGrsed*> every = chains::SwitchboardsOf(root);
    // Whether the passes ran on a panel of the switchboard (they leave it the root's walker).
    std::vector<char> distributed(every.size(), 0);
    // The records no distribution took are given back however the passes end, an exception
    // included.
    struct Supplies : std::vector<SwitchboardSupply> {
        ~Supplies() {
            for (SwitchboardSupply& supply : *this) supply.DropUntaken();
        }
    } supplies;
    supplies.reserve(every.size());
    for (const TGrsed* sw : every) supplies.emplace_back(*sw);
    calc::InParallel(every.size(), [&](std::size_t i) {
        TGrsed* sw = every[i];
        // The passes read nothing of the root but its current switchboard.
        TGrsed alone;
        alone.Switchboards.First = alone.Switchboards.Last = alone.Switchboards.Cursor = sw;
        alone.SwitchboardCount = 1;
        {
            const SupplyInUse inUse(supplies[i]);
            for (TSitid* panel : chains::PanelsOf(*sw)) {
                if (panel->SchemeGroupCount <= 0) continue;
                sw->Panels.Cursor = panel;
                RunDistributionPasses(alone);
                distributed[i] = 1;
            }
        }
        RunPanelAndSwitchboardPasses(alone);
    });
    if (every.empty()) return;
    root.Switchboards.Cursor = every.back();
    for (std::size_t i = every.size(); i-- > 0;)
        if (distributed[i]) {
            root.Switchboards.Walker = every[i];
            break;
        }
}

}  // namespace

void RunEveryPass(TGrsed& root) {
    DistributeEverySwitchboard(root);
    // Its walks step the root's cursor from the first switchboard, wherever the passes before
    // left it.
    RunSectionTotalPasses(root);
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

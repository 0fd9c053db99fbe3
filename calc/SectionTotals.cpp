// Passes 13-16: the transformer section totals on the project root (every switchboard, with the
// panels its sums leave out added back) and the feeder currents of every panel.
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "calc/Formulas.h"
#include "calc/PhaseFields.h"
#include "calc/Recalculation.h"
#include "calc/SwitchboardRollup.h"
#include "model/Chains.h"

namespace {

// A panel on a trunk line: the power its feeder carries, its whole cascade for a cascade panel.
void SetTrunkTotalPower(TSitid& p) {
    if (!p.OnTrunk) return;
    const bool cascade = p.FedFromPanel || p.FedFromSwitchboard;
    for (int x = 0; x < 3; ++x)
        p.*calc::kTotalPower[x] = cascade ? p.*calc::kCascadePower[x] : p.*calc::kPanelPower[x];
}

// The switchboard's sums and the panels they leave out, added to the section's phase powers.
void AddToTotalPhasePowers(TGrsed& root, const TGrsed& sw, const std::array<double, 3>& leftOut) {
    for (int x = 0; x < 3; ++x)
        root.*calc::kTotalPhasePower[x] = static_cast<double>(
            (static_cast<long double>(sw.*calc::kSwitchboardPower[x]) + leftOut[x]) +
            root.*calc::kTotalPhasePower[x]);
}

void SetTotalCosPhi(TGrsed& root, const std::array<CosPhiSums, 3>& sums) {
    for (int x = 0; x < 3; ++x) {
        const double magnitude = sums[x].Magnitude();
        // A phase that carries nothing has the cos phi of no load.
        // Source: the current-weighted cos phi of Formulas; unrounded by this program's rule.
        root.*calc::kTotalCosPhi[x] = magnitude != 0.0 ? sums[x].Active / magnitude : 1.0;
    }
    root.TotalCosPhi = std::min({root.TotalCosPhiA, root.TotalCosPhiB, root.TotalCosPhiC});
}

void SetFeederCurrents(TSitid& p) {
    p.FeederCurrentA = PhaseCurrent(p.TotalPowerA, p.PanelCosPhiA);
    p.FeederCurrentB = PhaseCurrent(p.TotalPowerB, p.PanelCosPhiB);
    p.FeederCurrentC = PhaseCurrent(p.TotalPowerC, p.PanelCosPhiC);
    p.FeederNeutralCurrent =
        NetworkCalculation::NeutralCurrent({p.FeederCurrentA, p.FeederCurrentB, p.FeederCurrentC},
                                           {p.PanelCosPhiA, p.PanelCosPhiB, p.PanelCosPhiC});
}

}  // namespace

void TGrsed::SumSwitchboardTotalLoads() {
    if (!Switchboards.First) return;
    TotalPhasePowerA = TotalPhasePowerB = TotalPhasePowerC = 0;
    chains::ForEachSwitchboard(*this, [this](TGrsed& sw) {
        const std::vector<TSitid*> panels = chains::PanelsOf(sw);
        // The panels the switchboard's sums leave out (on trunk lines, or under a head on one) come
        // in with their own loads: every panel once, also where the feeder of a member on a trunk
        // line carries panels the switchboard counts.
        std::array<double, 3> leftOut{};
        chains::ForEachPanelOf(sw, sw.PanelCount, [&](TSitid& p) {
            SetTrunkTotalPower(p);
            if (calc::CountedInSwitchboardPowers(sw, panels, p)) return;
            for (int x = 0; x < 3; ++x) leftOut[x] += p.*calc::kPanelPower[x];
        });
        AddToTotalPhasePowers(*this, sw, leftOut);
    });
    // Source: this program's own rule: plain sums of the panels' powers, no further factor.
    TotalInstalledPower = TotalDesignPower = 0;
    chains::ForEachSwitchboard(*this, [this](TGrsed& sw) {
        chains::ForEachPanelOf(sw, sw.PanelCount, [this](TSitid& p) {
            TotalInstalledPower += p.InstalledPower;
            TotalDesignPower += p.DesignPower;
        });
    });
}

void TGrsed::CalcSwitchboardTotalCosPhi() {
    if (!Switchboards.First) return;
    // One aggregate per phase over every switchboard and its panels on trunk lines.
    std::array<CosPhiSums, 3> sums{};
    chains::ForEachSwitchboard(*this, [&](TGrsed& sw) {
        for (int x = 0; x < 3; ++x)
            sums[x].Add(sw.*calc::kSwitchboardCurrent[x], sw.*calc::kSwitchboardCosPhi[x]);
        chains::ForEachPanelOf(sw, sw.PanelCount, [&](TSitid& p) {
            if (!p.OnTrunk) return;
            for (int x = 0; x < 3; ++x)
                sums[x].Add(p.*calc::kOwnCurrent[x], p.*calc::kPanelCosPhi[x]);
        });
    });
    SetTotalCosPhi(*this, sums);
}

void TGrsed::CalcSwitchboardTotalCurrents() {
    if (!Switchboards.First) return;
    TotalCurrentA = PhaseCurrent(TotalPhasePowerA, TotalCosPhiA);
    TotalCurrentB = PhaseCurrent(TotalPhasePowerB, TotalCosPhiB);
    TotalCurrentC = PhaseCurrent(TotalPhasePowerC, TotalCosPhiC);
    TotalNeutralCurrent = NetworkCalculation::NeutralCurrent(
        {TotalCurrentA, TotalCurrentB, TotalCurrentC}, {TotalCosPhiA, TotalCosPhiB, TotalCosPhiC});
    // Source: the three-phase current of the section's design power (AC power law).
    TotalDesignCurrent = ThreePhaseCurrent(TotalDesignPower, TotalCosPhi);
}

void TGrsed::CalcPanelFeederCurrents() {
    chains::ForEachPanel(*this, [](TGrsed&, TSitid& p) { SetFeederCurrents(p); });
}

namespace {

// What a switchboard adds to passes 13-16, as the walk of its panels finds it.
struct SectionShare {
    // What the share was taken of: a switchboard that no longer begins and ends with these
    // panels is walked again.
    int number = 0;
    int panelCount = 0;
    const TSitid* first = nullptr;
    const TSitid* last = nullptr;
    std::array<double, 3> leftOut{};
    // The installed and design power of each panel the switchboard's count reaches, in order.
    std::vector<std::array<double, 2>> powers;
    // The own current and cos phi of each phase (A, B, C, then A, B, C) of each panel on a trunk.
    std::vector<std::array<double, 6>> onTrunk;

    bool Of(const TGrsed& sw) const {
        return number == sw.SwitchboardNumber && panelCount == sw.PanelCount &&
               first == sw.Panels.First && last == sw.Panels.Last;
    }
};

std::function<bool(const TGrsed&)> sharesKeptWhile;
std::map<const TGrsed*, SectionShare> keptShares;

// Walks the switchboard's panels as passes 13-16 do, setting what they set of its panels (the
// trunk panels' total powers, every panel's feeder currents), and takes its share.
SectionShare TakeShare(TGrsed& sw) {
    SectionShare share;
    share.number = sw.SwitchboardNumber;
    share.panelCount = sw.PanelCount;
    share.first = sw.Panels.First;
    share.last = sw.Panels.Last;
    const std::vector<TSitid*> panels = chains::PanelsOf(sw);
    share.powers.reserve(panels.size());
    // One walk of the whole chain does what the passes' two do: the panels the count reaches give
    // the share, every panel its feeder currents. A panel's feeder currents come from its own
    // total power, set just before, and nothing the share reads of the panels after it.
    std::size_t counted = 0;
    chains::StepCursor(
        sw.Panels, chains::PanelLink{}, std::numeric_limits<int>::max(), [&](TSitid& p) {
            if (counted < panels.size()) {
                ++counted;
                SetTrunkTotalPower(p);
                share.powers.push_back({p.InstalledPower, p.DesignPower});
                if (p.OnTrunk)
                    share.onTrunk.push_back({p.*calc::kOwnCurrent[0], p.*calc::kOwnCurrent[1],
                                             p.*calc::kOwnCurrent[2], p.*calc::kPanelCosPhi[0],
                                             p.*calc::kPanelCosPhi[1], p.*calc::kPanelCosPhi[2]});
                if (!calc::CountedInSwitchboardPowers(sw, panels, p))
                    for (int x = 0; x < 3; ++x) share.leftOut[x] += p.*calc::kPanelPower[x];
            }
            SetFeederCurrents(p);
        });
    return share;
}

}  // namespace

void KeepSectionShares(std::function<bool(const TGrsed&)> standsAsItIs) {
    sharesKeptWhile = std::move(standsAsItIs);
    keptShares.clear();
}

void ForgetSectionShares() {
    keptShares.clear();
}

void SectionSharesStandWhile(std::function<bool(const TGrsed&)> standsAsItIs) {
    sharesKeptWhile = std::move(standsAsItIs);
}

void KeepSectionSharesOf(const std::vector<const TGrsed*>& standing) {
    std::erase_if(keptShares, [&](const auto& kept) {
        return std::find(standing.begin(), standing.end(), kept.first) == standing.end();
    });
}

void TakeSectionSharesOf(const std::vector<TGrsed*>& switchboards) {
    keptShares.clear();
    for (TGrsed* sw : switchboards) keptShares.emplace(sw, TakeShare(*sw));
}

void RunSectionTotalPassesKeepingShares(TGrsed& root) {
    if (!sharesKeptWhile || !root.Switchboards.First) {
        RunSectionTotalPasses(root);
        return;
    }
    // The switchboards as the passes walk them, each with its share: kept of one that stands as
    // it is, else taken by walking it (and kept when it stands as it is).
    std::vector<std::pair<TGrsed*, const SectionShare*>> walked;
    std::deque<SectionShare> unkept;
    chains::ForEachSwitchboard(root, [&](TGrsed& sw) {
        const bool stands = sharesKeptWhile(sw);
        auto found = keptShares.find(&sw);
        if (stands && found != keptShares.end() && found->second.Of(sw)) {
            // Its panels end as the walk of the feeder currents leaves them.
            sw.Panels.Cursor = nullptr;
            walked.emplace_back(&sw, &found->second);
            return;
        }
        if (found != keptShares.end()) keptShares.erase(found);
        if (stands) {
            walked.emplace_back(&sw, &keptShares.emplace(&sw, TakeShare(sw)).first->second);
        } else {
            unkept.push_back(TakeShare(sw));
            walked.emplace_back(&sw, &unkept.back());
        }
    });
    // The sums in the order the passes make them.
    root.TotalPhasePowerA = root.TotalPhasePowerB = root.TotalPhasePowerC = 0;
    for (const auto& [sw, share] : walked) AddToTotalPhasePowers(root, *sw, share->leftOut);
    root.TotalInstalledPower = root.TotalDesignPower = 0;
    for (const auto& [sw, share] : walked)
        for (const std::array<double, 2>& p : share->powers) {
            root.TotalInstalledPower += p[0];
            root.TotalDesignPower += p[1];
        }
    std::array<CosPhiSums, 3> sums{};
    for (const auto& [sw, share] : walked) {
        for (int x = 0; x < 3; ++x)
            sums[x].Add(sw->*calc::kSwitchboardCurrent[x], sw->*calc::kSwitchboardCosPhi[x]);
        for (const std::array<double, 6>& p : share->onTrunk)
            for (int x = 0; x < 3; ++x) sums[x].Add(p[x], p[3 + x]);
    }
    SetTotalCosPhi(root, sums);
    root.CalcSwitchboardTotalCurrents();
}

#pragma once
// The whole-project recalculation of the group-entry window. The window
// (`TDan1`) inherits NetworkCalculation, so that `Dan1->RecalculateNetwork()` reads as designed,
// while everything here stays free of widgets and is tested without windows.
#include <array>
#include <functional>
#include <vector>

#include "model/Classd.h"

// Groups of passes that other operations run on their own (all on the given root).
// Passes 1-3 on the current panel: the three phase distributions.
void RunDistributionPasses(TGrsed& root);
// Passes 1-3 on every panel with group lines (the switchboards' and panels' chains walked up to
// their counts) followed by RunLoadPasses, as making each panel current in turn and then running
// the load passes leaves the tree and its cursors. Several switchboards run at once: each
// panel's results are its own, and the panel and switchboard passes (4-12) of each switchboard,
// which read only its own records, run right after its distributions on the same thread; the
// section totals after all.
void RunEveryPass(TGrsed& root);
// Passes 4-16: every panel, cascade and switchboard, the section and the feeders.
void RunLoadPasses(TGrsed& root);
// Passes 4-12: every panel, cascade and switchboard of the root, each from its own records.
void RunPanelAndSwitchboardPasses(TGrsed& root);
// Passes 13-16: the section totals and the feeder currents (after a switchboard is deleted).
void RunSectionTotalPasses(TGrsed& root);
// Passes 13-16 as RunSectionTotalPasses gives them, walking the panels of only the switchboards
// whose share of the totals is not kept (see KeepSectionShares).
void RunSectionTotalPassesKeepingShares(TGrsed& root);
// While set, what each switchboard that `standsAsItIs` answers for adds to the section totals
// (its panels' powers, cos phi and feeder currents) is taken once and kept: the caller sets it
// only while such a switchboard stays exactly as it is. Setting it anew, or an empty function,
// drops what was kept; ForgetSectionShares drops it and keeps the function.
void KeepSectionShares(std::function<bool(const TGrsed&)> standsAsItIs);
void ForgetSectionShares();
// Sets the function as KeepSectionShares does, keeping what was kept: the caller answers that a
// switchboard the function says stands is still as it was when its share was taken.
void SectionSharesStandWhile(std::function<bool(const TGrsed&)> standsAsItIs);
// Drops what was kept of every switchboard but these, which stand as they were when their
// shares were taken.
void KeepSectionSharesOf(const std::vector<const TGrsed*>& standing);
// Takes and keeps the share of each of these switchboards, as it now is, dropping every other: the
// caller answers that their loads are those the last recalculation gave them and that each stays so
// until a command says it changes it. Their panels' trunk powers and feeder currents are set again
// as passes 13-16 set them.
void TakeSectionSharesOf(const std::vector<TGrsed*>& switchboards);
// Passes 4-16 after a change within the root's current switchboard alone (a panel deleted), the
// other switchboards as the last recalculation left them: passes 4-12 on the current switchboard,
// the project's totals from every switchboard (their kept shares where KeepSectionShares keeps
// them). The tree and its cursors end as RunLoadPasses leaves them. Without a current switchboard,
// or with NetworkCalculation's recalculations not limited, it runs RunLoadPasses.
void RunLoadPassesOfCurrentSwitchboard(TGrsed& root);

class NetworkCalculation {
public:
    // Runs the sixteen passes on ProjectRoot, in their order. Passes 1-3 work on the panel under
    // the cursors; the last pass leaves no switchboard current, so a caller notes the current
    // switchboard and panel before the call and puts both back after it. Nothing happens without
    // an open project.
    void RecalculateNetwork();
    // The same after a change within the current switchboard alone, the other switchboards as
    // the last recalculation of the project left them: passes 1-3 as above, the panel and
    // switchboard passes on the current switchboard only, the project's totals from every
    // switchboard. The tree and its cursors end as RecalculateNetwork leaves them.
    void RecalculateCurrentSwitchboard();
    // Whether RecalculateCurrentSwitchboard and RunLoadPassesOfCurrentSwitchboard limit their
    // passes (the default), or recalculate the whole project (the reference the limited passes
    // are compared with).
    static void LimitRecalculations(bool limit);

    // Current of the neutral conductor (A, rounded to 0.01 A) of the phase currents A, B, C (A),
    // each lagging its phase voltage at its own cos phi: the phasor sum of the three. A cos phi
    // outside (0, 1] counts as 1. Changes nothing.
    static double NeutralCurrent(const std::array<double, 3>& current,
                                 const std::array<double, 3>& cosPhi);
};

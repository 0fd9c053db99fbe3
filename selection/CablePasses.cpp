// The cable passes: every cable of a switchboard branch chosen by its current (a stored section
// only ever grows here, unless forced), and the voltage loss each line causes stored node by
// node; and the best case of the loss at a group with every cable on its path at its largest.
#include <algorithm>
#include <array>

#include "calc/Formulas.h"
#include "model/Cascades.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "model/TreeEditing.h"
#include "selection/EquipmentSelection.h"
#include "selection/GroupSearch.h"
#include "selection/SelectionSupport.h"
#include "selection/TreeEdits.h"

namespace {

using cascades::InCascade;

// Clears the current record of all three per-phase chains. CheckGroupCables and BestCaseGroupLoss
// call it on the two chain kinds that a group's line does not use.
template <typename Record>
void ClearCursors(std::array<ChainBlock<Record>, 3>& chains) {
    for (auto& c : chains) c.Cursor = nullptr;
}

// The first record of one result chain that carries the name, made that chain's current record
// (null when there is none).
template <typename Record, typename Link, typename Carries>
Record* SeekInChain(ChainBlock<Record>& chain, Link link, Carries carries) {
    // The cursor takes the search result even when nothing matches, so a miss leaves that chain
    // with no current record.
    chain.Cursor = chains::FindFirst(chain, link, selection::kLongestChain, carries);
    return chain.Cursor;
}

}  // namespace

// Chooses the switchboard's supply cable: the section comes from SectionForSupplyBreaker, the
// brand from the switchboard's table, then the neutral section and the loss at the switchboard
// node. With no current switchboard it returns true and does nothing. If the section lookup or the
// brand lookup fails, Fail sets FailureFlag and the method returns false, and no field of the
// switchboard has been written yet.
bool EquipmentSelection::CheckSwitchboardCables() {
    TGrsed* sw = selection::CurrentSwitchboard();
    if (!sw) return true;
    selection::SwitchboardCursorKeeper keep;
    const std::optional<double> s = SectionForSupplyBreaker(*sw);
    if (!s) return Fail();
    const std::optional<std::string> brand = FindBrand(sw->SwitchboardTable);
    if (!brand) return Fail();
    sw->SwitchboardCableBrand = *brand;
    // The stored section never shrinks. If the lookup gives 16 and the switchboard already holds
    // 25, it keeps 25.
    sw->SwitchboardSection = std::max(sw->SwitchboardSection, *s);
    // Node 0 reads the switchboard's own section arrays for the section kept, and
    // SwitchboardZeroCoreTable picks the neutral column.
    sw->SwitchboardNeutralSection =
        LookupNodeTable(sw->SwitchboardZeroCoreTable, 0, sw->SwitchboardSection);
    // The loss uses the stored section, which may be larger than the one just looked up, and an
    // empty group name.
    VoltageLossToNode(sw->SwitchboardConductorMaterial, selection::kSwitchboardNode,
                      sw->SwitchboardPowerA, sw->SwitchboardPowerB, sw->SwitchboardPowerC,
                      sw->SwitchboardFeederLength, sw->SwitchboardSection, "");
    return true;
}

// Sets head to p's cascade head and last to the member found by counting the cascade. When p has
// no head, both come back null. A current switchboard is required, as it is dereferenced without a
// check.
void EquipmentSelection::FindCascadeEnds(TSitid* p, TSitid*& head, TSitid*& last) {
    TGrsed& sw = *selection::CurrentSwitchboard();
    head = selection::CascadeHeadOf(sw, p);
    last = nullptr;
    if (!head) return;
    // The panel cursor is moved to the head before counting, and whatever panel NumberPanelCascade
    // leaves under it is taken as the last member. Callers must put the panel cursor back
    // themselves.
    sw.Panels.Cursor = head;
    const int members = selection::TreeEdits().NumberPanelCascade(head);
    // A head whose members are all gone is its own last member.
    last = members > 0 && sw.Panels.Cursor ? sw.Panels.Cursor : head;
}

// Chooses the current panel's feeder cable by its feeder breaker rating, then works the voltage
// losses. In a cascade the losses run along the whole cascade; otherwise only the panel's own
// feeder is used. On any failure the pass results taken at the start are restored, the group
// cursor is set back, and Fail is called.
bool EquipmentSelection::CheckPanelCables() {
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* p = sw ? sw->Panels.Cursor : nullptr;
    if (!p) return true;
    selection::SwitchboardCursorKeeper keep;
    // The group cursor is kept so that both the success path and failed() can put it back on this
    // group.
    TCxemaGrupd* const group = p->SchemeGroups.Cursor;
    selection::PassResults before(sw);
    const auto failed = [&] {
        before.Restore();
        p->SchemeGroups.Cursor = group;
        return Fail();
    };

    // If the table cannot be opened for the brand, the pass ends before any section lookup.
    const std::optional<std::string> brand = FindBrand(p->CurrentTableName);
    if (!brand) return failed();
    p->FeederCableBrand = *brand;
    // The switchboard/panel key turns on FindSection's smallest-feeder rule. For example, if 1.5
    // mm2 already carries a 10 A breaker, the section is raised to 4 mm2 for copper or 6 mm2 for
    // aluminium.
    const std::optional<double> s = FindSection(
        selection::kSwitchboardPanelKey, p->CurrentTableName, p->FeederBreakerRating,
        p->FeederTemperature, selection::InAir(p->FeederLayingMethod), p->FeederConductorMaterial);
    if (!s) return failed();
    // RadialSection returns a reference to the stored field, so the max below writes straight into
    // the panel.
    double& radial = selection::RadialSection(*p);
    radial = std::max(radial, *s);
    // Node 1 reads the arrays of the panel under sw->Panels.Cursor, which is still p at this
    // point.
    p->FeederNeutralSection = LookupNodeTable(p->ZeroCoreTable, 1, radial);

    if (InCascade(*p)) {
        TSitid* head = nullptr;
        TSitid* last = nullptr;
        FindCascadeEnds(p, head, last);
        if (head) {
            // Sections are chosen from the last member up the chain without force, so no member's
            // section shrinks.
            if (!SelectCascadeFeederCables(last, false)) return failed();
            CascadeVoltageLosses(head);
            // CascadeVoltageLosses leaves the panel cursor null, so it is put back on p.
            sw->Panels.Cursor = p;
            // When p has CascadeFlag set, the losses are worked again after
            // CascadeMaxCrossSection, so they match the sections it leaves.
            if (p->CascadeFlag) {
                CascadeMaxCrossSection(last);
                CascadeVoltageLosses(head);
                sw->Panels.Cursor = p;
            }
        }
    } else {
        // A panel outside a cascade gets one loss for its own feeder, using its per-phase powers
        // and the section kept.
        VoltageLossToNode(p->FeederConductorMaterial, selection::kPanelNode, p->PanelPowerA,
                          p->PanelPowerB, p->PanelPowerC, p->FeederLength, radial, "");
    }
    p->SchemeGroups.Cursor = group;
    return true;
}

// Chooses one cascade member's feeder for the given current. With force, the looked-up section
// replaces the stored one and may be smaller; without force, only a larger section is kept. It
// returns false without calling Fail, and the caller handles the failure.
bool EquipmentSelection::SelectCascadeFeeder(TSitid& q, double current, bool force) {
    const std::optional<std::string> brand = FindBrand(q.CurrentTableName);
    if (!brand) return false;
    q.FeederCableBrand = *brand;
    const std::optional<double> s = FindSection(
        selection::kSwitchboardPanelKey, q.CurrentTableName, current, q.FeederTemperature,
        selection::InAir(q.FeederLayingMethod), q.FeederConductorMaterial);
    if (!s) return false;
    double& section = selection::CascadeSection(q);
    section = force ? *s : std::max(section, *s);
    // q's own arrays are passed directly, because q need not be the panel under the cursor that
    // LookupNodeTable would read.
    q.FeederNeutralSection = selection::NodeTableSection(
        q.ZeroCoreTable, q.FeederSections, q.FeederZeroSections, q.FeederSectionCount, section);
    return true;
}

namespace {

// Whether another panel of the switchboard hangs on this one.
bool FeedsAnotherPanel(const TGrsed& sw, const TSitid& q) {
    // Scans every panel PanelsToChainEnd yields, and is true as soon as one of them is fed from a
    // panel numbered as q.
    for (const TSitid* r : selection::PanelsToChainEnd(sw))
        if (r->FedFromPanel && r->FeedingPanelNumber == q.PanelNumber) return true;
    return false;
}

}  // namespace

// Source: PUE 3.1.10-3.1.11 and IEC 60364-4-43 433.1 (In <= Iz), 433.2.2 (a device at the far end
// of a run protects it only where the run has no branch). A member's segment that feeds further
// panels has only the trunk breaker ahead of it; the last one, feeding its panel alone, is also
// protected by that panel's input breaker. With one section for the trunk every segment carries
// the trunk breaker, each at its own temperature and laying, and the largest of them is taken.
double EquipmentSelection::TrunkSegmentCurrent(const TGrsed& sw, const TSitid& head,
                                               const TSitid& q) {
    // The segment is sized for the highest phase current, raised to the breaker ahead of it.
    // Phases of 40, 55 and 30 A with a 63 A trunk breaker give 63 A. With no trunk ahead and a 50
    // A input breaker they give 55 A.
    const double load = std::max({q.CascadeCurrentA, q.CascadeCurrentB, q.CascadeCurrentC});
    // A segment that carries nothing yet has no cable chosen, as before any load.
    if (load == 0.0) return 0.0;
    // When the head's CascadeFlag is set, every segment counts as having the trunk ahead, the last
    // one included.
    const bool trunkAhead = head.CascadeFlag || FeedsAnotherPanel(sw, q);
    return std::max(load, trunkAhead ? head.TrunkBreakerRating : q.PanelBreakerRating);
}

// Walks up from panel, choosing each member's feeder for its segment current; the second callback
// sizes the head by its trunk breaker rating. The first callback returns true on failure. A null
// panel or switchboard returns true with nothing done. On failure the pass results are restored
// and Fail is called.
bool EquipmentSelection::SelectCascadeFeederCables(TSitid* panel, bool force) {
    TGrsed* sw = selection::CurrentSwitchboard();
    if (!panel || !sw) return true;
    selection::PassResults before(sw);
    const TSitid* head = selection::CascadeHeadOf(*sw, panel);
    bool ok = true;
    selection::WalkUpChain(
        *sw, panel,
        [&](TSitid& q) {
            // Without a head, the plain highest phase current is used, with no breaker as a floor.
            const double current =
                head ? TrunkSegmentCurrent(*sw, *head, q)
                     : std::max({q.CascadeCurrentA, q.CascadeCurrentB, q.CascadeCurrentC});
            ok = SelectCascadeFeeder(q, current, force);
            return !ok;
        },
        [&](TSitid& q) { ok = SelectCascadeFeeder(q, q.TrunkBreakerRating, force); });
    // The cursor is put back on panel whatever the walk did with it, before the outcome is
    // checked.
    sw->Panels.Cursor = panel;
    if (!ok) {
        before.Restore();
        return Fail();
    }
    return true;
}

// Source: this program's own rule: the feeders' losses added along the cascade, phase by phase.
void EquipmentSelection::CascadeVoltageLosses(TSitid* head) {
    TGrsed* sw = selection::CurrentSwitchboard();
    if (!head || !sw) return;
    // a, b and c add up the loss from the switchboard busbars down the cascade. The feeder fed
    // from the switchboard starts them, and each member fed from the one handled before adds its
    // own loss. Each member's LossPart fields then hold the running total. For example, phase A
    // losses of 1.2, 0.8 and 0.5 show as 1.2, 2.0 and 2.5.
    double a = 0;
    double b = 0;
    double c = 0;
    int last = head->PanelNumber;
    const auto loss = [&](TSitid& q) {
        VoltageLossToNode(q.FeederConductorMaterial, selection::kPanelNode, q.CascadePowerA,
                          q.CascadePowerB, q.CascadePowerC, q.FeederLength,
                          selection::CascadeSection(q), "");
    };
    // Each member is matched against last, the panel handled just before it. So a member is
    // reached only when PanelsInFeedOrder yields it after the panel that feeds it.
    for (TSitid* q : selection::PanelsInFeedOrder(*sw)) {
        // loss(*q) takes no panel and its result is read back from q's LossPart fields, so the
        // cursor is put on q first.
        sw->Panels.Cursor = q;
        if (q->FedFromSwitchboard && (q->PanelNumber == head->CascadeHeadNumber || q == head)) {
            loss(*q);
            a = q->LossPartA;
            b = q->LossPartB;
            c = q->LossPartC;
            SumPanelVoltageLosses();
        }
        if (q->FedFromPanel && (q->FeedingPanelNumber == last || q == head)) {
            // From the switchboard busbars to this panel; a member without a section adds
            // nothing and shows no loss.
            if (selection::CascadeSection(*q) > 0) {
                loss(*q);
                a += q->LossPartA;
                b += q->LossPartB;
                c += q->LossPartC;
                q->LossPartA = a;
                q->LossPartB = b;
                q->LossPartC = c;
            } else {
                // The running total is not reset, so the next member with a section adds onto the
                // total reached above.
                q->LossPartA = q->LossPartB = q->LossPartC = 0;
            }
            SumPanelVoltageLosses();
            // last moves to this member, so only the panel it feeds matches next.
            last = q->PanelNumber;
        }
    }
    // The cursor is left null, so callers put it back themselves.
    sw->Panels.Cursor = nullptr;
}

// Chooses the section for the panel's shifted node from the panel's table and breaker rating. The
// loss, however, uses the switchboard's material and feeder length with the panel's total powers.
// If the section lookup fails, the old brand is restored, so the panel is left as it was.
bool EquipmentSelection::CheckShiftedPanelCables() {
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* p = sw ? sw->Panels.Cursor : nullptr;
    if (!p) return true;
    const std::string brandBefore = p->FeederCableBrand;
    const std::optional<std::string> brand = FindBrand(p->CurrentTableName);
    if (!brand) return Fail();
    p->FeederCableBrand = *brand;
    const std::optional<double> s = FindSection(
        selection::kSwitchboardPanelKey, p->CurrentTableName, p->FeederBreakerRating,
        p->FeederTemperature, selection::InAir(p->FeederLayingMethod), p->FeederConductorMaterial);
    if (!s) {
        p->FeederCableBrand = brandBefore;
        return Fail();
    }
    double& shifted = selection::ShiftedSection(*p);
    shifted = std::max(shifted, *s);
    VoltageLossToNode(sw->SwitchboardConductorMaterial, selection::kShiftedNode, p->TotalPowerA,
                      p->TotalPowerB, p->TotalPowerC, sw->SwitchboardFeederLength, shifted, "");
    return true;
}

// Runs CheckGroupCables on a line found beforehand, skipping the loss step. foundLine_ and
// takeGroupLoss_ are member state that CheckGroupCables reads, and both are reset to no line and
// take loss afterwards.
bool EquipmentSelection::CheckGroupCablesBeforeLoss(const selection::PanelLine& line,
                                                    const std::string& groupName) {
    foundLine_ = &line;
    takeGroupLoss_ = false;
    const bool ok = CheckGroupCables(groupName);
    foundLine_ = nullptr;
    takeGroupLoss_ = true;
    return ok;
}

bool EquipmentSelection::CheckGroupCables(const std::string& groupName) {
    // FailureFlag is cleared on entry, so after the call it reports only on this group.
    FailureFlag = 0;
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* p = sw ? sw->Panels.Cursor : nullptr;
    // No panel, or an empty group chain, counts as success, since there is nothing to choose.
    if (!p || !p->SchemeGroups.First) return true;
    selection::SwitchboardCursorKeeper keep;
    // When a line was found beforehand, its first group is used and groupName is not searched for.
    TCxemaGrupd* g =
        foundLine_ ? foundLine_->first : selection::FirstSchemeGroupNamed(*p, groupName);
    if (!g) return true;
    p->SchemeGroups.Cursor = g;
    // The row of the line's kind: found beforehand, or searched for.
    const auto seekRow = [&]<typename Record>() {
        if (!foundLine_) return selection::SeekResultRowNamed<Record>(*p, groupName);
        // With a found line, the per-phase cursors are placed on its row, and its found flag
        // decides whether the check goes on.
        selection::PutCursorsOnRow(*p, *foundLine_);
        return foundLine_->found;
    };
    // LineSection chooses from the group's own table, and an empty result fails the group.
    const auto choose = [&](double current) { return LineSection(*g, current); };

    // PhaseKind 2, 3 and 4 work on the SinglePhaseByPhase, TwoPhaseByPhase and ThreePhaseByPhase
    // chains. Any other kind passes as success.
    switch (g->PhaseKind) {
        case 2: {
            // Here the line is sized by PhaseCurrent of the group's power and cos phi, not by a
            // row's currents.
            const std::optional<double> s = choose(PhaseCurrent(g->Power, g->CosPhi));
            if (!s) return Fail();
            g->CrossSection = std::max(g->CrossSection, *s);
            // The section copy in the first record of that name follows the section kept.
            if (TFasaGrup1d* r = selection::FirstRecordNamed<TFasaGrup1d>(*p, groupName))
                selection::SectionCopy(*r) = g->CrossSection;
            // If the row is missing, the check ends as success after the section is set, and no
            // loss is worked out.
            if (!seekRow.template operator()<TFasaGrup1d>()) return true;
            ClearCursors(p->TwoPhaseByPhase);
            ClearCursors(p->ThreePhaseByPhase);
            // Without takeGroupLoss_, as in CheckGroupCablesBeforeLoss, the section is chosen but
            // no loss is stored.
            if (!takeGroupLoss_) return true;
            const std::array<long double, 3> power = selection::OwnSinglePhasePowers(*p, groupName);
            VoltageLossToNode(g->ConductorMaterial, selection::kGroupNode, power[0], power[1],
                              power[2], g->LineLength, g->CrossSection, groupName);
            return true;
        }
        case 3: {
            // The phase record keeps the section the group had before this choice.
            TFasaGrup2d* record = selection::FirstRecordNamed<TFasaGrup2d>(*p, groupName);
            // copyBefore lets a failed lookup undo the write just below.
            const double copyBefore = record ? selection::SectionCopy(*record) : 0.0;
            if (record) selection::SectionCopy(*record) = g->CrossSection;
            if (!seekRow.template operator()<TFasaGrup2d>()) return true;
            const auto& row = p->TwoPhaseByPhase;
            // A phase with no current record counts as 0 A. The largest phase current sizes the
            // line, so 12, 18 and 0 A choose by 18 A.
            const auto current = [&](int x, double TFasaGrup2dFields::*field) {
                return row[x].Cursor ? row[x].Cursor->*field : 0.0;
            };
            const std::optional<double> s = choose(std::max(
                {current(0, &TFasaGrup2dFields::CurrentA), current(1, &TFasaGrup2dFields::CurrentB),
                 current(2, &TFasaGrup2dFields::CurrentC)}));
            if (!s) {
                if (record) selection::SectionCopy(*record) = copyBefore;
                return Fail();
            }
            g->CrossSection = std::max(g->CrossSection, *s);
            ClearCursors(p->SinglePhaseByPhase);
            ClearCursors(p->ThreePhaseByPhase);
            if (!takeGroupLoss_) return true;
            // Powers and the line length come from the row, not the group. A missing phase adds 0,
            // and if phase 0 has no record the length is 0.
            const auto power = [&](int x) { return row[x].Cursor ? row[x].Cursor->Power2 : 0.0L; };
            VoltageLossToNode(g->ConductorMaterial, selection::kGroupNode, power(0), power(1),
                              power(2), row[0].Cursor ? row[0].Cursor->LineLength2 : 0.0,
                              g->CrossSection, groupName);
            return true;
        }
        // Follows the same steps as the two-phase case, over the three-phase records and chains.
        case 4: {
            TFasaGrup3d* record = selection::FirstRecordNamed<TFasaGrup3d>(*p, groupName);
            const double copyBefore = record ? selection::SectionCopy(*record) : 0.0;
            if (record) selection::SectionCopy(*record) = g->CrossSection;
            if (!seekRow.template operator()<TFasaGrup3d>()) return true;
            const auto& row = p->ThreePhaseByPhase;
            const auto current = [&](int x, double TFasaGrup3dFields::*field) {
                return row[x].Cursor ? row[x].Cursor->*field : 0.0;
            };
            const std::optional<double> s =
                choose(std::max({current(0, &TFasaGrup3dFields::CurrentA3),
                                 current(1, &TFasaGrup3dFields::CurrentB3),
                                 current(2, &TFasaGrup3dFields::CurrentC3)}));
            if (!s) {
                if (record) selection::SectionCopy(*record) = copyBefore;
                return Fail();
            }
            g->CrossSection = std::max(g->CrossSection, *s);
            ClearCursors(p->SinglePhaseByPhase);
            ClearCursors(p->TwoPhaseByPhase);
            if (!takeGroupLoss_) return true;
            const auto power = [&](int x) { return row[x].Cursor ? row[x].Cursor->Power3 : 0.0L; };
            VoltageLossToNode(g->ConductorMaterial, selection::kGroupNode, power(0), power(1),
                              power(2), row[0].Cursor ? row[0].Cursor->LineLength3 : 0.0,
                              g->CrossSection, groupName);
            return true;
        }
        default:
            return true;
    }
}

// Works out the smallest loss the group can reach. The upstream supply, the panel feeder or
// cascade, and the group line are each worked at the last section of their arrays, and the result
// is the worst phase of the sum. It returns 0 when there is no panel, no group chain, no group of
// that name, or another PhaseKind.
double EquipmentSelection::BestCaseGroupLoss(const std::string& groupName) {
    TGrsed* sw = selection::CurrentSwitchboard();
    TSitid* p = sw ? sw->Panels.Cursor : nullptr;
    if (!p) return 0.0;
    // The last entry of the switchboard's section array serves as the supply section, whether or
    // not it is on trunk.
    const double largestSupply =
        selection::LastSection(sw->SwitchboardSections, sw->SwitchboardSectionCount);

    // Upstream of the panel: the switchboard's supply line, or the panel's own supply line when
    // it is fed past the switchboard.
    std::array<double, 3> total{};
    // On-trunk panels use the shifted node, whose loss is read back from the panel's LossPart2
    // fields.
    if (p->OnTrunk) {
        VoltageLossToNode(sw->SwitchboardConductorMaterial, selection::kShiftedNode, p->TotalPowerA,
                          p->TotalPowerB, p->TotalPowerC, sw->SwitchboardFeederLength,
                          largestSupply, "");
        total = {p->LossPart2A, p->LossPart2B, p->LossPart2C};
    } else {
        VoltageLossToNode(sw->SwitchboardConductorMaterial, selection::kSwitchboardNode,
                          sw->SwitchboardPowerA, sw->SwitchboardPowerB, sw->SwitchboardPowerC,
                          sw->SwitchboardFeederLength, largestSupply, "");
        total = {sw->SwitchboardLossA, sw->SwitchboardLossB, sw->SwitchboardLossC};
    }

    // The panel's feeder, or the cascade up to it, at the largest sections.
    if (!InCascade(*p)) {
        VoltageLossToNode(p->FeederConductorMaterial, selection::kPanelNode, p->PanelPowerA,
                          p->PanelPowerB, p->PanelPowerC, p->FeederLength,
                          selection::LastSection(p->FeederSections, p->FeederSectionCount), "");
        // The feeder loss is read back from the panel's LossPart fields and added phase by phase
        // to the upstream loss.
        total = {total[0] + p->LossPartA, total[1] + p->LossPartB, total[2] + p->LossPartC};
    } else {
        TSitid* head = nullptr;
        TSitid* last = nullptr;
        FindCascadeEnds(p, head, last);
        if (head) {
            // The cascade's own sections come back afterwards, whatever their tables hold.
            std::vector<std::pair<TSitid*, double>> sections;
            // Every panel up to the chain end is saved, not only the cascade members.
            for (TSitid* q : selection::PanelsToChainEnd(*sw))
                sections.emplace_back(q, selection::CascadeSection(*q));
            // After the largest sections are set and the losses worked, p's LossPart fields hold
            // the running total from the busbars to p.
            SetCascadeLargestSections(last);
            CascadeVoltageLosses(head);
            total = {total[0] + p->LossPartA, total[1] + p->LossPartB, total[2] + p->LossPartC};
            for (const auto& [q, section] : sections) selection::CascadeSection(*q) = section;
            // The losses are worked again with the restored sections, so the stored losses match
            // them. The CascadeFlag step repeats what CheckPanelCables does.
            CascadeVoltageLosses(head);
            if (p->CascadeFlag) {
                CascadeMaxCrossSection(last);
                CascadeVoltageLosses(head);
            }
        }
        // CascadeVoltageLosses left the cursor null.
        sw->Panels.Cursor = p;
    }

    // The group line at the largest section of its table.
    if (!p->SchemeGroups.First) return 0.0;
    // Unlike CheckGroupCables, the group is always found by name here; no line found beforehand is
    // used.
    TCxemaGrupd* g =
        chains::FindFirst(p->SchemeGroups, chains::SchemeLink{}, selection::kLongestChain,
                          [&](const TCxemaGrupd& r) { return r.GroupName == groupName; });
    if (!g) return 0.0;
    p->SchemeGroups.Cursor = g;
    // The group line is worked at the last entry of the group's allowed sections.
    const double section = selection::LastSection(g->AllowedSections, g->AllowedSectionCount);
    std::array<double, 3> line{};
    // For each phase, this finds the first record named groupName in that phase's chain. It works
    // the loss with their powers, using 0 for a missing phase, and the group's own length. It then
    // reads each phase's loss back from its record; a phase without a record has a line loss of 0.
    const auto run = [&](auto& chains, auto link, auto carries, auto powerOf, auto lossOf) {
        std::array<decltype(chains[0].Cursor), 3> found{};
        for (int x = 0; x < 3; ++x) {
            auto l = link;
            // The link is copied for each phase and only its phase is set, so each chain is
            // searched through its own phase's link.
            l.phase = x;
            found[x] = SeekInChain(chains[x], l, carries);
        }
        const auto power = [&](int x) { return found[x] ? powerOf(*found[x]) : 0.0L; };
        VoltageLossToNode(g->ConductorMaterial, selection::kGroupNode, power(0), power(1), power(2),
                          g->LineLength, section, groupName);
        for (int x = 0; x < 3; ++x) line[x] = found[x] ? lossOf(*found[x]) : 0.0;
    };
    switch (g->PhaseKind) {
        case 2:
            ClearCursors(p->TwoPhaseByPhase);
            ClearCursors(p->ThreePhaseByPhase);
            run(
                p->SinglePhaseByPhase, chains::SinglePhaseByPhaseLink{0},
                [&](const TFasaGrup1d& r) { return r.GroupName1 == groupName; },
                [](const TFasaGrup1d& r) { return r.Power1; },
                [](const TFasaGrup1d& r) { return r.VoltageLoss1; });
            break;
        case 3:
            ClearCursors(p->SinglePhaseByPhase);
            ClearCursors(p->ThreePhaseByPhase);
            run(
                p->TwoPhaseByPhase, chains::TwoPhaseByPhaseLink{0},
                [&](const TFasaGrup2d& r) { return r.GroupName2 == groupName; },
                [](const TFasaGrup2d& r) { return r.Power2; },
                [](const TFasaGrup2d& r) { return r.VoltageLoss2; });
            break;
        case 4:
            ClearCursors(p->SinglePhaseByPhase);
            ClearCursors(p->TwoPhaseByPhase);
            run(
                p->ThreePhaseByPhase, chains::ThreePhaseByPhaseLink{0},
                [&](const TFasaGrup3d& r) { return r.GroupName3 == groupName; },
                [](const TFasaGrup3d& r) { return r.Power3; },
                [](const TFasaGrup3d& r) { return r.VoltageLoss3; });
            break;
        default:
            return 0.0;
    }
    // The result is the worst phase. Upstream losses of 1.0, 1.2 and 0.9 with line losses of 2.0,
    // 1.5 and 2.4 give the max of 3.0, 2.7 and 3.3, which is 3.3.
    return std::max({line[0] + total[0], line[1] + total[1], line[2] + total[2]});
}

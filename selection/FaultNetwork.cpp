/*
 * Builds a value copy of a panel's fault path from the tree. NetworkOf reads the root's supply
 * power and the switchboard's feeder, and copies the panel's own values. For a panel in a cascade,
 * it also copies the switchboard's fed panels in the order PanelsInFeedOrder gives and records the
 * panel's place among them. TakeLine adds a group line, and StepInArray moves a stored section
 * along its table.
 */
#include "selection/FaultNetwork.h"

#include <algorithm>

#include "model/Classd.h"

namespace selection {

FeederValues ValuesOf(TSitid& p) {
    FeederValues v;
    v.panel = &p;
    v.PanelNumber = p.PanelNumber;
    v.FeedingPanelNumber = p.FeedingPanelNumber;
    v.CascadeHeadNumber = p.CascadeHeadNumber;
    v.FedFromPanel = p.FedFromPanel;
    v.FedFromSwitchboard = p.FedFromSwitchboard;
    v.FeederLength = p.FeederLength;
    v.FeederConductorMaterial = p.FeederConductorMaterial;
    v.FeederLayingMethod = p.FeederLayingMethod;
    v.PanelBreakerRating = p.PanelBreakerRating;
    v.ZeroCoreTable = p.ZeroCoreTable;
    v.FeederSections = p.FeederSections;
    v.FeederZeroSections = p.FeederZeroSections;
    v.FeederSectionCount = p.FeederSectionCount;
    v.FeederSection2 = p.FeederSection2;
    v.FeederNeutralSection = p.FeederNeutralSection;
    return v;
}

FaultNetwork NetworkOf(const TGrsed& root, const TGrsed& sw, TSitid& panel,
                       const TCxemaGrupd* line) {
    FaultNetwork net;
    net.systemPower = root.SupplyScPower;
    net.switchboardLength = sw.SwitchboardFeederLength;
    net.switchboardMaterial = sw.SwitchboardConductorMaterial;
    net.switchboardLaying = sw.SwitchboardLaying;
    net.switchboardBreakerRating = sw.SwitchboardBreakerRating;
    net.switchboardZeroCoreTable = sw.SwitchboardZeroCoreTable;
    net.switchboardSections = sw.SwitchboardSections;
    net.switchboardZeroSections = sw.SwitchboardZeroSections;
    net.switchboardSectionCount = sw.SwitchboardSectionCount;
    net.own = ValuesOf(panel);
    // Only a cascade panel's path gets the list; a radial panel keeps an empty list and place -1,
    // so Panel() returns own.
    if (net.InCascade()) {
        const std::vector<TSitid*> panels = PanelsInFeedOrder(sw);
        net.panels.reserve(panels.size());
        for (TSitid* q : panels) {
            // Panels fed neither from a panel nor from the switchboard are skipped, so place
            // counts positions in this filtered list.
            if (!q->FedFromPanel && !q->FedFromSwitchboard) continue;
            // Set before push_back, so place is the index the panel's entry is about to take.
            if (q == &panel) net.place = static_cast<std::ptrdiff_t>(net.panels.size());
            net.panels.push_back(ValuesOf(*q));
        }
    }
    // With a null line, net.line stays false.
    if (line) TakeLine(net, *line);
    return net;
}

void TakeLine(FaultNetwork& net, const TCxemaGrupd& line) {
    net.line = true;
    net.lineLength = line.LineLength;
    net.lineMaterial = line.ConductorMaterial;
    net.lineLaying = line.LayingMethod;
    net.lineBreakerRating = line.BreakerRating;
    net.lineSections = line.AllowedSections;
    net.lineSectionCount = line.AllowedSectionCount;
}

bool StepInArray(double& stored, const std::vector<double>& sections, int count) {
    // A negative count reads as zero, and a count past the table reads as its size: count 5 over 3
    // entries gives n = 3.
    const std::size_t n = std::min(sections.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        if (sections[i] != stored) continue;
        // With sections {1.5, 2.5, 4}, a stored 2.5 becomes 4 and returns false, while a stored 4
        // stays and returns true.
        if (i + 1 == n) return true;
        stored = sections[i + 1];
        return false;
    }
    // A stored value matching no entry, or an empty table, is left unchanged and counts as unable
    // to step.
    return true;
}

}  // namespace selection

#pragma once
// The walks over the whole project that the refresh after a change and the opening of a project
// run alike: the cables chosen by their currents with the losses and deviations along the
// network, the fault currents stored on every node, and the group lines whose breakers do not
// trip on them or do not protect their cables. They read and write the tree only (and the
// reference tables through the selection), so that a project opened with no window at all has
// the values a refresh would give it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/Chains.h"
#include "model/Classd.h"
#include "selection/GroupSearch.h"

class EquipmentSelection;

namespace selection {

struct TransformerRow;

// The panels of a switchboard, counted along its chain, each made current in turn.
template <typename Visit>
void ForEachCountedPanel(TGrsed& root, TGrsed& sw, Visit visit) {
    chains::ForEachPanelOf(sw, root.CountPanels(), [&](TSitid& panel) {
        root.Switchboards.Cursor = &sw;
        sw.Panels.Cursor = &panel;
        visit(panel);
    });
}

// The group lines of a panel, each its panel's current scheme record in turn, walked in place:
// the passes link and unlink nothing.
template <typename Visit>
void ForEachGroup(TSitid& panel, Visit visit) {
    chains::ForEachElement(panel.SchemeGroups, chains::SchemeLink{}, panel.SchemeGroupCount,
                           [&](TCxemaGrupd& group) {
                               panel.SchemeGroups.Cursor = &group;
                               visit(group);
                           });
}

// What is found of each line of a panel (PanelLineRows), asked for right before its lines are
// walked: one that keeps it for later walks gives it from here.
using PanelLinesFinder = std::function<const PanelLineRows&(const TGrsed& sw, TSitid& panel)>;
// The cables of a switchboard (the project's ProjectRoot), its panels and their group lines by
// their currents, with the voltage losses and deviations along the way; no section is raised.
// A line's loss is taken from what was found of the panel's lines (by `found`, or found here),
// which the walk, changing no chain, leaves as it was.
// False at the first table lookup that fails (it said why; FailureFlag of the selection set).
bool SelectSwitchboardCablesWithoutRaising(EquipmentSelection& selection, TGrsed& root, TGrsed& sw,
                                           const PanelLinesFinder& found = {});
// The same of every switchboard, as opening a project selects them; false at the first failure.
bool SelectCablesWithoutRaising(EquipmentSelection& selection, TGrsed& root,
                                const PanelLinesFinder& found = {});

// Every fault current of a switchboard, its panels and their group lines for the sections in
// force, whether the breakers trip on them or not; 0 without the project's transformer
// (`transformer` null). The cursors are left on the switchboard and its last panel.
void StoreFaultCurrents(TGrsed& root, TGrsed& sw, const TransformerRow* transformer);
// Those of every switchboard with the project's transformer; the cursors reset.
void StoreAllFaultCurrents(TGrsed& root);

// The group lines of a switchboard whose breaker (of a series the breaker base holds) does not
// trip on the fault current stored at their end, in tree order; a line with no current computed
// (0: no section on its way) is not among them.
std::vector<std::string> UntrippedLinesOf(const TGrsed& sw);
// The group lines of a switchboard whose breaker's rating is above what the largest section of
// their cable table carries, as the last cable pass marked them, in tree order.
std::vector<std::string> UnprotectedLinesOf(const TGrsed& sw);
// Those lines as the warning names them, in the order given: "1.1 (щит 1, автомат 400 А,
// ВВГв4.xml: 185 мм², 322 А)", its panel, its breaker's rating and its table's largest section
// with what that carries at the line's temperature and laying. A name no line of the project
// bears, or whose table cannot be read, stays as it is.
std::vector<std::string> UnprotectedLinesDescribed(const TGrsed& root,
                                                   const std::vector<std::string>& names);

// A feeder breaker that does not trip on the fault current stored at the far end of what it
// protects: the breaker feeding a switchboard's supply line, a radial panel's feeder breaker, or
// a cascade's trunk breaker (named by its head).
struct UntrippedFeeder {
    enum class Kind { Switchboard, Panel, Trunk };
    Kind kind = Kind::Switchboard;
    int number = 0;  // the switchboard's, the panel's or the cascade head's
    friend bool operator==(const UntrippedFeeder&, const UntrippedFeeder&) = default;
};
// Those of a switchboard, in tree order: its supply, then its panels, each trunk once. A breaker
// of a series the base does not hold, and a feeder with no current computed (a radial panel
// without a section), are not among them.
std::vector<UntrippedFeeder> UntrippedFeedersOf(const TGrsed& sw);
// Those of every switchboard; none without the project's transformer.
std::vector<UntrippedFeeder> UntrippedFeeders(const TGrsed& root);
// The numbers of the switchboards whose supply cable the last cable pass marked unprotected.
std::vector<int> UnprotectedSwitchboardCables(const TGrsed& root);

// A list of group lines, by switchboard, as a refresh keeps them so that the next one takes
// again only those of the switchboards it changes.
using LinesBySwitchboard = std::map<const TGrsed*, std::vector<std::string>>;
// The lists of every switchboard of the project, and the project's list in tree order. Without
// the project's transformer no line counts as untripped.
LinesBySwitchboard UntrippedLinesBySwitchboard(const TGrsed& root);
LinesBySwitchboard UnprotectedLinesBySwitchboard(const TGrsed& root);
std::vector<std::string> InTreeOrder(const TGrsed& root, const LinesBySwitchboard& lists);
std::vector<std::string> UntrippedLines(const TGrsed& root);

// Each switchboard's lists as the last refresh or the opening took them, so that a refresh takes
// again only those of the switchboards it reached: nothing the others' lines' trips and
// protections read changed since.
class KeptLineLists {
public:
    // The project's untripped lines, taken again of the switchboards whose fault currents the
    // refresh took (`fresh`, or every one when `all`) and of those with no list kept.
    std::vector<std::string> UntrippedAfterRefresh(const TGrsed& root,
                                                   const std::vector<const TGrsed*>& fresh,
                                                   bool all);
    // The project's unprotected lines, taken again of every switchboard but those the refresh
    // left alone that have a list kept.
    std::vector<std::string> UnprotectedAfterRefresh(const TGrsed& root,
                                                     const std::vector<const TGrsed*>& leftAlone);
    // The lists the opening took of every switchboard.
    void Take(LinesBySwitchboard untripped, LinesBySwitchboard unprotected);
    void Forget();

private:
    LinesBySwitchboard untripped_;
    LinesBySwitchboard unprotected_;
};

}  // namespace selection

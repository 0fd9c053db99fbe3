#pragma once
// A panel as the panel lists of the windows show it, and the list of the project's panels in that
// form.
#include <string>
#include <vector>

class TGrsed;
class TSitid;

// A panel as the panel lists show it: its number, or, for a panel hanging on another one (on a
// trunk line or flagged C), "feeder(number)".
std::string PanelListItem(const TSitid& panel);
// The second form whatever the panel's marks.
std::string HangingPanelItem(const TSitid& panel);
// Every panel of the project in that form, switchboard by switchboard in chain order.
std::vector<std::string> ProjectPanelItems(const TGrsed& root);

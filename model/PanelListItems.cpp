/*
 * Formats panels as text entries for the panel lists: a panel on a trunk or flagged C shows its
 * feeder number with its own number in brackets, and any other panel shows its bare number.
 */
#include "model/PanelListItems.h"

#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/Conversions.h"

std::string HangingPanelItem(const TSitid& panel) {
    // For example, panel 7 hanging on panel 3 gives "3(7)".
    return platform::IntToStr(panel.HangsOnPanel) + "(" + platform::IntToStr(panel.PanelNumber) +
           ")";
}

std::string PanelListItem(const TSitid& panel) {
    return panel.OnTrunk || panel.PanelFlagC ? HangingPanelItem(panel)
                                             : platform::IntToStr(panel.PanelNumber);
}

std::vector<std::string> ProjectPanelItems(const TGrsed& root) {
    std::vector<std::string> items;
    for (const TGrsed* sw : chains::SwitchboardsOf(root))
        for (const TSitid* panel : chains::PanelsOf(*sw)) items.push_back(PanelListItem(*panel));
    return items;
}

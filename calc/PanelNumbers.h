#pragma once
// The panel chooser of the group-line window: every panel of the project.
#include <string>
#include <vector>

#include "model/PanelListItems.h"

class TGrsed;

struct PanelNumberList {
    std::vector<std::string> Items;  // in tree order
    int Selected = -1;               // the item to choose, -1 for none
};

// One entry per panel of the project, switchboard by switchboard in chain order, as the panel
// lists show a panel (ProjectPanelItems); the current panel of the current switchboard is the one
// chosen. A window that lists the panels of one switchboard only offers no line for the others.
// Empty without a project.
PanelNumberList ListPanelNumbers(const TGrsed* root);

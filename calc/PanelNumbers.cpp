/*
 * Lists the project's panel names and marks the current switchboard's current panel as selected,
 * by its position counted over every panel of every switchboard.
 */
#include "calc/PanelNumbers.h"

#include "model/Chains.h"
#include "model/Classd.h"

PanelNumberList ListPanelNumbers(const TGrsed* root) {
    PanelNumberList list;
    if (!root) return list;
    list.Items = ProjectPanelItems(*root);
    const TSitid* current = root->CurrentPanel();
    int place = 0;
    for (const TGrsed* sw : chains::SwitchboardsOf(*root)) {
        for (const TSitid* panel : chains::PanelsOf(*sw)) {
            // Both checks are needed because the current panel pointer alone is compared only
            // within the current switchboard.
            if (panel == current && sw == root->CurrentSwitchboard()) list.Selected = place;
            ++place;
        }
    }
    return list;
}

#pragma once
// Small helpers of the edits that read a panel's feed and reset its breaker choices.
#include "model/Cascades.h"
#include "model/Classd.h"

namespace editing {

// The panel heads a trunk or is a member of one.
using cascades::InCascade;

// The four breaker types above a panel, chosen again when its group lines change.
inline void ClearBreakerTypes(TGrsed& root, TGrsed& sw, TSitid& panel) {
    root.SectionBreakerType.clear();
    sw.SwitchboardBreakerType.clear();
    panel.PanelBreakerType.clear();
    panel.TrunkBreakerType.clear();
}

}  // namespace editing

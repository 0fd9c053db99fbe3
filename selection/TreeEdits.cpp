#include "selection/TreeEdits.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "model/Chains.h"
#include "model/Classd.h"
#include "model/TreeEditing.h"

namespace selection {
namespace {

TreeEditing* installed = nullptr;

// What the edits run on while no main window installed its own: the tree edits alone, with no
// window lists to rebuild and no hooks into the calculation.
TreeEditing& PlainTreeEdits() {
    static TreeEditing plain;
    return plain;
}

}  // namespace

TreeEditing& TreeEdits() {
    return installed ? *installed : PlainTreeEdits();
}

void SetTreeEdits(TreeEditing* edits) {
    installed = edits;
}

void ForgetTreeEdits(const TreeEditing* edits) {
    if (installed == edits) installed = nullptr;
}

namespace {

ExchangeTrial* trial = nullptr;

}  // namespace

void ExchangePanels(TGrsed& switchboard, TSitid* first, TSitid* second) {
    if (!trial) {
        TreeEdits().SwapPanels(&switchboard, first, second);
        return;
    }
    if (!TreeEdits().ExchangePanelFields(&switchboard, first, second)) return;
    trial->made_.push_back({&switchboard, first, second});
}

ExchangeTrial::ExchangeTrial() {
    if (!trial) trial = this;
}

ExchangeTrial::~ExchangeTrial() {
    // Left by an exception: the panels' group lines still go with their fields.
    try {
        MakeFinal();
    } catch (...) {
    }
}

std::vector<const TGrsed*> ExchangeTrial::Switchboards() const {
    std::vector<const TGrsed*> switchboards;
    for (const Exchange& e : made_)
        if (std::find(switchboards.begin(), switchboards.end(), e.switchboard) ==
            switchboards.end())
            switchboards.push_back(e.switchboard);
    return switchboards;
}

void ExchangeTrial::MakeFinal() {
    if (trial != this || final_) return;
    trial = nullptr;
    final_ = true;
    if (made_.empty()) return;
    TGrsed* root = ProjectRoot;
    if (!root) return;
    TreeEditing& edits = TreeEdits();

    // Whose fields each node holds after the trial, in the order the nodes were first met.
    std::vector<std::pair<TGrsed*, TSitid*>> nodes;
    std::unordered_map<const TSitid*, TSitid*> holds;
    for (const Exchange& e : made_) {
        for (TSitid* node : {e.first, e.second})
            if (holds.emplace(node, node).second) nodes.emplace_back(e.switchboard, node);
        std::swap(holds[e.first], holds[e.second]);
    }
    TGrsed* current = root->Switchboards.Cursor;
    std::vector<std::pair<TGrsed*, TSitid*>> cursors;
    for (TGrsed* sw : chains::SwitchboardsOf(*root)) cursors.emplace_back(sw, sw->Panels.Cursor);

    // Where every panel came back to its place with its group lines as an exchange leaves them,
    // nothing is moved or taken off; else back to where the trial started, each panel moved once
    // to its place, and the lines of the others taken off and put back.
    const bool moved = std::any_of(nodes.begin(), nodes.end(),
                                   [&](const auto& n) { return holds[n.second] != n.second; });
    const bool relisted = std::all_of(nodes.begin(), nodes.end(), [](const auto& n) {
        return TreeEditing::GroupLinesAsRelisted(*n.second);
    });
    if (moved || !relisted) {
        for (auto e = made_.rbegin(); e != made_.rend(); ++e)
            edits.ExchangePanelFields(e->switchboard, e->first, e->second);
        std::unordered_map<const TSitid*, TSitid*> at;     // where each node's own fields stand
        std::unordered_map<const TSitid*, TSitid*> owner;  // whose fields each node holds
        for (const auto& [sw, node] : nodes) at[node] = owner[node] = node;
        for (const auto& [sw, node] : nodes) {
            TSitid* wanted = holds[node];
            TSitid* from = at[wanted];
            if (from == node) continue;
            TSitid* displaced = owner[node];
            edits.SwapPanels(sw, node, from);
            at[wanted] = node;
            owner[node] = wanted;
            at[displaced] = from;
            owner[from] = displaced;
        }
        for (const auto& [sw, node] : nodes) edits.RelistGroupLines(sw, node);
    }
    // Every panel exchanged has its lines distributed again, the last exchange's first panel
    // last, and the window lists are as that exchange leaves them.
    const Exchange& last = made_.back();
    for (const auto& [sw, node] : nodes)
        if (node != last.first) edits.DistributePanel(sw, node);
    edits.EndPanelExchanges(last.switchboard, last.first);

    for (const auto& [sw, cursor] : cursors) sw->Panels.Cursor = cursor;
    root->Switchboards.Cursor = current;
}

}  // namespace selection

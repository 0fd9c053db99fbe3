/*
 * Holds the open project's root and builds, walks and frees its record tree. Every append copies
 * just one field level of the given record into a new heap record and links it at a chain tail
 * through the chains helpers, so no chain block of the source is shared. The walks steer by the
 * Cursor and Walker of the root's and current switchboard's chain blocks and leave them where each
 * walk ends; callers read results from there and keep the count fields themselves. Destruction
 * goes bottom up: a panel's group and result chains, then the panel, then its switchboard, then
 * the root.
 */
#include "model/Classd.h"

#include "model/Chains.h"
#include "model/ProjectSettling.h"

TGrsed* ProjectRoot = nullptr;

namespace {

// Appends a copy of the record's own level to every panel with this number among the first
// `panelsToScan` panels of the current switchboard (the group appends share this walk).
template <typename Record, typename Level, typename Link, typename Adjust>
void AppendGroup(TGrsed& root, int panelNumber, int panelsToScan, const Record& record, Link link,
                 Adjust adjust) {
    // Only the root's current switchboard is searched.
    TGrsed* sw = root.Switchboards.Cursor;
    if (!sw) return;
    root.Switchboards.Walker = sw;
    sw->Panels.Cursor = sw->Panels.First;
    // Stops after panelsToScan panels or at the chain's end. Example: panels numbered 7, 9, 7, 12
    // and a call for 7 with panelsToScan 3: the first and third panels each get their own copy,
    // and the cursor ends on the fourth.
    for (int i = 0; i < panelsToScan && sw->Panels.Cursor; ++i) {
        TSitid* panel = sw->Panels.Cursor;
        if (panel->PanelNumber == panelNumber) {
            sw->Panels.Walker = panel;
            auto* stored = new Record;
            // Only Level's fields are copied: the new record's chain blocks stay null and its
            // lower levels keep their defaults.
            static_cast<Level&>(*stored) = static_cast<const Level&>(record);
            // adjust runs after the copy so it can reset fields the copy brought in.
            adjust(*stored);
            chains::AppendWalking(link(*panel), stored, link);
        }
        sw->Panels.Cursor = panel->Panels.Next;
    }
}

}  // namespace

void DestroyGroupChains(TSitid& panel) {
    chains::DestroyAll(panel.SchemeGroups, chains::SchemeLink{});
    chains::DestroyAll(panel.SinglePhaseGroups, chains::SinglePhaseLink{});
    chains::DestroyAll(panel.TwoPhaseGroups, chains::TwoPhaseLink{});
    chains::DestroyAll(panel.ThreePhaseGroups, chains::ThreePhaseLink{});
}

void DestroyResultChains(TSitid& panel) {
    // One result chain of each kind per phase: indices 0, 1 and 2 for A, B and C.
    for (int phase = 0; phase < 3; ++phase) {
        chains::DestroyAll(panel.SinglePhaseByPhase[phase], chains::SinglePhaseByPhaseLink{phase});
        chains::DestroyAll(panel.TwoPhaseByPhase[phase], chains::TwoPhaseByPhaseLink{phase});
        chains::DestroyAll(panel.ThreePhaseByPhase[phase], chains::ThreePhaseByPhaseLink{phase});
    }
}

void TGrsed::AddSwitchboard(const TGrsed& record) {
    auto* sw = new TGrsed;
    static_cast<TGrsedFields&>(*sw) = static_cast<const TGrsedFields&>(record);
    // The three total cos phi values take a fresh TGrsedFields' default, 1.0, whatever the record
    // held.
    sw->TotalCosPhiA = sw->TotalCosPhiB = sw->TotalCosPhiC = TGrsedFields{}.TotalCosPhiA;
    // An empty chain gets the new switchboard as its head; otherwise it follows the old tail.
    if (Switchboards.Last)
        Switchboards.Last->Switchboards.Next = sw;
    else
        Switchboards.First = sw;
    Switchboards.Walker = Switchboards.Last = sw;
    Switchboards.Cursor = Switchboards.First;
}

void TGrsed::AddPanel(int switchboardNumber, const TSitid& record) {
    Switchboards.Cursor = Switchboards.Walker = Switchboards.First;
    // Each matching switchboard gets its own panel copy; the loop also stops at the chain's end
    // when SwitchboardCount is larger.
    for (int i = 0; i < SwitchboardCount && Switchboards.Cursor; ++i) {
        TGrsed* sw = Switchboards.Cursor;
        if (sw->SwitchboardNumber == switchboardNumber) {
            auto* panel = new TSitid;
            static_cast<TSitidFields&>(*panel) = static_cast<const TSitidFields&>(record);
            panel->SparePanelValues = TSitidFields{}.SparePanelValues;
            chains::AppendWalking(sw->Panels, panel, chains::PanelLink{});
        }
        // Cursor and Walker move together, so after the loop both stand past the last switchboard
        // examined.
        Switchboards.Cursor = Switchboards.Walker = sw->Switchboards.Next;
    }
}

void TGrsed::AddCxemaGroup(int panelNumber, int panelsToScan, const TCxemaGrupd& record) {
    AppendGroup<TCxemaGrupd, TCxemaGrupdFields>(
        *this, panelNumber, panelsToScan, record, chains::SchemeLink{},
        [](TCxemaGrupd& r) { r.SpareValue = TCxemaGrupdFields{}.SpareValue; });
}

void TGrsed::AddFasaGroup1(int panelNumber, int panelsToScan, const TFasaGrup1d& record) {
    AppendGroup<TFasaGrup1d, TFasaGrup1dFields>(*this, panelNumber, panelsToScan, record,
                                                chains::SinglePhaseLink{}, [](TFasaGrup1d&) {});
}

void TGrsed::AddFasaGroup2(int panelNumber, int panelsToScan, const TFasaGrup2d& record) {
    AppendGroup<TFasaGrup2d, TFasaGrup2dFields>(*this, panelNumber, panelsToScan, record,
                                                chains::TwoPhaseLink{}, [](TFasaGrup2d&) {});
}

void TGrsed::AddFasaGroup3(int panelNumber, int panelsToScan, const TFasaGrup3d& record) {
    AppendGroup<TFasaGrup3d, TFasaGrup3dFields>(*this, panelNumber, panelsToScan, record,
                                                chains::ThreePhaseLink{}, [](TFasaGrup3d&) {});
}

void TGrsed::ResetCursors() {
    Switchboards.Cursor = Switchboards.First;
    TGrsed* sw = Switchboards.Cursor;
    // An empty project leaves Cursor null and touches no panel cursor; Walker is never moved here.
    if (!sw) return;
    sw->Panels.Cursor = sw->Panels.First;
    if (TSitid* panel = sw->Panels.Cursor) panel->SchemeGroups.Cursor = panel->SchemeGroups.First;
}

int TGrsed::CountPanels() {
    TGrsed* sw = Switchboards.Cursor;
    if (!sw) return 0;
    const int n = chains::Length(sw->Panels, chains::PanelLink{});
    // The cursor is set to the head after counting, wherever Length left it.
    sw->Panels.Cursor = sw->Panels.First;
    return n;
}

bool TGrsed::FindPanel(int panelNumber) {
    // Walker stays on the first switchboard; only Cursor advances.
    Switchboards.Walker = Switchboards.Cursor = Switchboards.First;
    for (int i = 0; i < SwitchboardCount && Switchboards.Cursor; ++i) {
        TGrsed* sw = Switchboards.Cursor;
        // On a miss, each examined switchboard's panel cursor is left null.
        for (sw->Panels.Cursor = sw->Panels.First; sw->Panels.Cursor;
             sw->Panels.Cursor = sw->Panels.Cursor->Panels.Next) {
            if (sw->Panels.Cursor->PanelNumber == panelNumber) return true;
        }
        Switchboards.Cursor = sw->Switchboards.Next;
    }
    return false;
}

int TGrsed::CxemaGroupCount() {
    TSitid* panel = CurrentPanel();
    // An empty chain returns 0 without moving the cursor.
    if (!panel || !panel->SchemeGroups.First) return 0;
    const int n = chains::Length(panel->SchemeGroups, chains::SchemeLink{});
    panel->SchemeGroups.Cursor = panel->SchemeGroups.First;
    return n;
}

void TGrsed::SeekPanelAt(TSitid* panel) {
    TGrsed* sw = Switchboards.Cursor;
    if (!sw || !panel) return;
    sw->Panels.Cursor = panel;
    if (panel->Position < 1) return;
    sw->Panels.Cursor = sw->Panels.First;
    // Walks Position - 2 steps from the head. Example: Position 4 gives 2 steps and the third
    // panel; Position 1 or 2 gives no steps and the first panel.
    for (int i = 0; i < panel->Position - 2 && sw->Panels.Cursor; ++i)
        sw->Panels.Cursor = sw->Panels.Cursor->Panels.Next;
}

TSitid* TGrsed::CurrentPanel() const {
    return Switchboards.Cursor ? Switchboards.Cursor->Panels.Cursor : nullptr;
}

void DestroyPanel(TSitid* panel) {
    if (!panel) return;
    DestroyGroupChains(*panel);
    DestroyResultChains(*panel);
    delete panel;
}

void DestroySwitchboard(TGrsed* switchboard) {
    if (!switchboard) return;
    TSitid* panel = switchboard->Panels.First;
    // Next is read before each panel is freed.
    while (panel) {
        TSitid* next = panel->Panels.Next;
        DestroyPanel(panel);
        panel = next;
    }
    // A switchboard is a TSitid too, so its own group and result chains are freed as well; its
    // Switchboards link is not followed.
    DestroyGroupChains(*switchboard);
    DestroyResultChains(*switchboard);
    delete switchboard;
}

void DeleteProjectTree(TGrsed*& root) {
    if (!root) return;
    // Runs before anything is freed.
    settling::BeforeChange();
    TGrsed* sw = root->Switchboards.First;
    while (sw) {
        TGrsed* next = sw->Switchboards.Next;
        DestroySwitchboard(sw);
        sw = next;
    }
    // The root is cleared of its switchboard pointers, then freed by DestroySwitchboard, which
    // also frees any panels chained directly on the root.
    root->Switchboards.First = root->Switchboards.Last = nullptr;
    DestroySwitchboard(root);
    // The pointer is taken by reference, so DeleteProjectTree(ProjectRoot) nulls the global
    // itself.
    root = nullptr;
}

// The undo copies of an edit, and the group lines of a panel taken off and put back one by one.
#include <algorithm>

#include "editing/EditDialog.h"
#include "editing/EditLists.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "model/TreeCursors.h"

namespace {

// A record of a phase class holding only that class's own level of `source`.
template <typename Record, typename Fields>
Record OwnLevel(const Fields& source) {
    Record record;
    // Assigning through a reference to the Fields base copies only that base part of the source,
    // so the new record's chain links stay as default construction left them.
    static_cast<Fields&>(record) = source;
    return record;
}

// A scheme record with its fields and no chain links.
TCxemaGrupd Detached(const TCxemaGrupd& source) {
    TCxemaGrupd record;
    // Only the TCxemaGrupdFields part is copied, so the returned record is linked to no chain even
    // when the source was.
    static_cast<TCxemaGrupdFields&>(record) = source;
    return record;
}

// Element i of the entry, the entry grown to hold it.
template <typename T>
T& Slot(std::vector<T>& entry, std::size_t i) {
    // Grows the vector to just hold index i. With size 2 and i = 4 it becomes size 5, and elements
    // 2 to 4 are default-constructed. A smaller i never shrinks it.
    if (entry.size() <= i) entry.resize(i + 1);
    return entry[i];
}

// The last record of the chain whose name (by `nameOf`) is `name`.
template <typename T, typename Link, typename Name>
const T* LastNamed(const ChainBlock<T>& owner, Link link, int count, const std::string& name,
                   Name nameOf) {
    const T* found = nullptr;
    // Every match overwrites found, so with duplicate names the last one in the chain wins. Only
    // the first count records are walked, and with no match the result is null.
    for (const T* r : chains::Elements(owner, link, count))
        if (nameOf(*r) == name) found = r;
    return found;
}

// The first record of the chain with that name, the chain's cursor on it (on none without one).
template <typename T, typename Link, typename Name>
T* CursorOnFirstNamed(ChainBlock<T>& owner, Link link, const std::string& name, Name nameOf) {
    // The cursor is cleared first, so a name that no record carries leaves the chain with no
    // cursor rather than on a stale record.
    owner.Cursor = nullptr;
    for (T* r = owner.First; r; r = link(*r).Next) {
        if (nameOf(*r) != name) continue;
        owner.Cursor = r;
        return r;
    }
    return nullptr;
}

void KeepSwitchboardLevel(TGrsed& copy, const TGrsed& source) {
    // Only the TGrsedFields level is copied. The three section cos phi factors are then set back
    // to those of a freshly constructed TGrsed, so a copy never carries the source's values for
    // them.
    static_cast<TGrsedFields&>(copy) = source;
    // The three section cos phi factors are not part of the copy.
    const TGrsed fresh;
    copy.TotalCosPhiA = fresh.TotalCosPhiA;
    copy.TotalCosPhiB = fresh.TotalCosPhiB;
    copy.TotalCosPhiC = fresh.TotalCosPhiC;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Buffers

void SavedGroupTables::Ensure(int p) {
    // The tables only ever grow, and all four keep the same size. With 3 entries, p = 1 keeps size
    // 3 and p = 5 makes it 6.
    const std::size_t size = static_cast<std::size_t>(std::max(p + 1, Entries()));
    Scheme.resize(size);
    Single.resize(size);
    Two.resize(size);
    Three.resize(size);
}

int SavedGroupTables::Records(int p) const {
    // A position that is negative or past the last entry counts as holding no records, so callers
    // may ask for any p.
    return p >= 0 && p < Entries() ? static_cast<int>(Scheme[p].size()) : 0;
}

void SavedGroupTables::Clear() {
    Scheme.clear();
    Single.clear();
    Two.clear();
    Three.clear();
}

void TForm3::DropUndoCopies() {
    // Every undo copy of the edit goes, including the saved group, the root and switchboard
    // copies, the panel copies and the group snapshots with their counts.
    SavedGroup.reset();
    SavedPhaseRecords = {};
    ProjectCopy.reset();
    SwitchboardCopy.reset();
    SwitchboardOrderBefore.clear();
    GroupEditValues = BranchValues();
    PanelEditValues = BranchValues();
    PanelCopies.clear();
    PanelCopyCount = 0;
    GroupSnapshots.Clear();
    for (std::vector<int>& counts : GroupSnapshotCounts) counts.clear();
}

bool TForm3::EditTakenBack() const {
    // True only when the undo of the edit mode that is on has already run: the group put back, the
    // panel restored, or the switchboard rebuilt from its copies.
    return (GroupEditMode && EditedGroupRestored) || (PanelEditMode && PanelRestoredFlag) ||
           (SwitchboardEditMode && rebuiltFromCopy_);
}

void TForm3::EndEdit() {
    // The mode flags are cleared before the copies are dropped, and Shiti no longer names a panel
    // to restore, so a later close or undo finds no edit to take back.
    GroupEditMode = PanelEditMode = SwitchboardEditMode = 0;
    ShortCircuitFailed = PanelRestoredFlag = 0;
    EditedGroupRestored = 0;
    DropUndoCopies();
    if (Shiti) Shiti->PanelToRestore = nullptr;
    editing::UpdateEditCommands();
}

// ---------------------------------------------------------------------------------------------
// Copies of the root, the switchboard and the panels

void TForm3::PutSwitchboardLevelBack(TGrsed& target, const TGrsed& copy) {
    // This is the counterpart of KeepSwitchboardLevel. The target keeps its own three section cos
    // phi factors across the field copy, since the copy holds only defaults for them.
    const double a = target.TotalCosPhiA, b = target.TotalCosPhiB, c = target.TotalCosPhiC;
    static_cast<TGrsedFields&>(target) = copy;
    target.TotalCosPhiA = a;
    target.TotalCosPhiB = b;
    target.TotalCosPhiC = c;
}

void TForm3::BackupProject() {
    if (!ProjectRoot) return;
    // The copy is allocated on first use and overwritten by later backups.
    if (!ProjectCopy) ProjectCopy = std::make_unique<TGrsed>();
    KeepSwitchboardLevel(*ProjectCopy, *ProjectRoot);
}

void TForm3::BackupSwitchboard() {
    TGrsed* sw = ProjectRoot ? ProjectRoot->CurrentSwitchboard() : nullptr;
    if (!sw) return;
    if (!SwitchboardCopy) SwitchboardCopy = std::make_unique<TGrsed>();
    KeepSwitchboardLevel(*SwitchboardCopy, *sw);
}

void TForm3::BackupPanel(int n) {
    TSitid* panel = ProjectRoot ? ProjectRoot->CurrentPanel() : nullptr;
    if (!panel || n < 0) return;
    // PanelCopies grows to hold index n, and only the panel's own fields are copied into that
    // element, not its chains.
    static_cast<TSitidFields&>(Slot(PanelCopies, static_cast<std::size_t>(n))) = *panel;
}

// ---------------------------------------------------------------------------------------------
// Copies of the group lines

void TForm3::SnapshotPanelGroups(GroupTables& tables, int p) {
    // With no current panel or a negative position, nothing is saved.
    TSitid* panel = ProjectRoot ? ProjectRoot->CurrentPanel() : nullptr;
    if (!panel || p < 0) return;
    tables.Ensure(p);
    const std::vector<TCxemaGrupd*> schemes =
        chains::Elements(panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount);
    // Each scheme record at place i gets element i in all three phase tables, so the tables stay
    // parallel by index. The panel's scheme cursor is moved along and ends on its last scheme
    // record.
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        const TCxemaGrupd& scheme = *schemes[i];
        panel->SchemeGroups.Cursor = schemes[i];
        Slot(tables.Scheme[p], i) = Detached(scheme);
        // Every entry holds an element for each scheme record, defaults where no phase record
        // of that class carries the name.
        TFasaGrup1d& single = Slot(tables.Single[p], i);
        TFasaGrup2d& two = Slot(tables.Two[p], i);
        TFasaGrup3d& three = Slot(tables.Three[p], i);
        const std::string& name = scheme.GroupName;
        // The phase record saved is the last one of that class whose name equals the scheme's
        // name. When none has it, the element stays default-constructed.
        if (const TFasaGrup1d* r =
                LastNamed(panel->SinglePhaseGroups, chains::SinglePhaseLink{},
                          panel->SinglePhaseCount, name, [](auto& x) { return x.GroupName1; }))
            single = OwnLevel<TFasaGrup1d, TFasaGrup1dFields>(*r);
        if (const TFasaGrup2d* r =
                LastNamed(panel->TwoPhaseGroups, chains::TwoPhaseLink{}, panel->TwoPhaseCount, name,
                          [](auto& x) { return x.GroupName2; }))
            two = OwnLevel<TFasaGrup2d, TFasaGrup2dFields>(*r);
        if (const TFasaGrup3d* r =
                LastNamed(panel->ThreePhaseGroups, chains::ThreePhaseLink{}, panel->ThreePhaseCount,
                          name, [](auto& x) { return x.GroupName3; }))
            three = OwnLevel<TFasaGrup3d, TFasaGrup3dFields>(*r);
    }
}

void TForm3::SnapshotFedPanelGroups(int p) {
    TGrsed* sw = ProjectRoot ? ProjectRoot->CurrentSwitchboard() : nullptr;
    TSitid* start = ProjectRoot ? ProjectRoot->CurrentPanel() : nullptr;
    // Needs both a current switchboard and a current panel. The walk starts at that panel and runs
    // to the end of its switchboard's chain.
    if (!sw || !start || p < 0) return;
    GroupSnapshots.Ensure(p);
    const int number = start->PanelNumber;
    std::vector<TSitid*> taken;
    for (TSitid* q = start; q; q = q->Panels.Next) {
        // A panel is taken when it feeds without being on a trunk, or when it hangs on the start
        // panel. A start panel numbered 0 matches no hanging panel.
        const bool feeds = q->PanelFlagB && !q->OnTrunk;
        const bool hangs = number != 0 && q->HangsOnPanel == number;
        // A panel that does both is taken once.
        if (feeds || hangs) taken.push_back(q);
    }
    // Each class keeps its own running index k. The records of all taken panels are appended one
    // after another in panel order, starting again at element 0 of entry p.
    std::size_t k = 0;
    for (TSitid* q : taken)
        for (const TCxemaGrupd* r :
             chains::Elements(q->SchemeGroups, chains::SchemeLink{}, q->SchemeGroupCount))
            Slot(GroupSnapshots.Scheme[p], k++) = Detached(*r);
    k = 0;
    for (TSitid* q : taken)
        for (const TFasaGrup1d* r :
             chains::Elements(q->SinglePhaseGroups, chains::SinglePhaseLink{}, q->SinglePhaseCount))
            Slot(GroupSnapshots.Single[p], k++) = OwnLevel<TFasaGrup1d, TFasaGrup1dFields>(*r);
    k = 0;
    for (TSitid* q : taken)
        for (const TFasaGrup2d* r :
             chains::Elements(q->TwoPhaseGroups, chains::TwoPhaseLink{}, q->TwoPhaseCount))
            Slot(GroupSnapshots.Two[p], k++) = OwnLevel<TFasaGrup2d, TFasaGrup2dFields>(*r);
    k = 0;
    for (TSitid* q : taken)
        for (const TFasaGrup3d* r :
             chains::Elements(q->ThreePhaseGroups, chains::ThreePhaseLink{}, q->ThreePhaseCount))
            Slot(GroupSnapshots.Three[p], k++) = OwnLevel<TFasaGrup3d, TFasaGrup3dFields>(*r);
    // The walk does not move the cursor, but it is set back on the start panel so the caller keeps
    // working on it.
    sw->Panels.Cursor = start;
}

// ---------------------------------------------------------------------------------------------
// Group lines taken off a panel and put back

void TForm3::DeletePanelGroups(TSitid* panel, bool refillLists) {
    TGrsed* root = ProjectRoot;
    TGrsed* sw = root ? root->CurrentSwitchboard() : nullptr;
    if (!sw || !panel) return;
    // The cursors and walkers are pointed at the panel so that DestroyGroupChains and the later
    // PutBack act on this panel and switchboard.
    sw->Panels.Cursor = panel;
    root->Switchboards.Walker = sw;
    sw->Panels.Walker = panel;
    // The saved cursor of a group edit must not point at a record that goes.
    for (const TCxemaGrupd* r = panel->SchemeGroups.First; r; r = r->SchemeGroups.Next)
        if (r == EditGroup) EditGroup = nullptr;
    DestroyGroupChains(*panel);
    // The rows of three are cleared only when the panel had single-phase lines. All four counts
    // then drop to zero to match the emptied chains.
    if (panel->SinglePhaseCount > 0) panel->RowsOfThree = 0;
    panel->SchemeGroupCount = panel->SinglePhaseCount = panel->TwoPhaseCount =
        panel->ThreePhaseCount = 0;
    // Restoring starts numbering the lines again from 1, because RestoreGroupRecord pre-increments
    // these counts.
    if (Dan1) Dan1->GroupCountCopies = {0, 0, 0, 0};
    if (refillLists) editing::RefillGroupEntryLists();
    TreeCursors{sw, panel}.PutBack();
}

void TForm3::RestoreGroupRecord(int panelPosition, int groupIndex, const GroupTables& tables) {
    TGrsed* root = ProjectRoot;
    TGrsed* sw = root ? root->CurrentSwitchboard() : nullptr;
    TSitid* panel = root ? root->CurrentPanel() : nullptr;
    // An index outside the saved records of that position, or no current panel, does nothing.
    if (!Dan1 || !panel || groupIndex < 0 || groupIndex >= tables.Records(panelPosition)) return;
    const auto at = [&](const auto& table) -> const auto& {
        return table[panelPosition][static_cast<std::size_t>(groupIndex)];
    };
    const TCxemaGrupd& scheme = at(tables.Scheme);
    const int number = panel->PanelNumber;
    std::array<int, 4>& counts = Dan1->GroupCountCopies;

    // Each call adds one scheme record with the next number. After three calls for one panel,
    // counts[0] is 3.
    Dan1->GroupNames.push_back(scheme.GroupName);
    Dan1->AddSchemeGroup(number, ++counts[0], scheme);
    // Phase kinds 2, 3 and 4 pick combo entries 0, 1 and 2, so a three-phase line (4) selects
    // index 2. Other kinds leave the combo as it was.
    if (scheme.PhaseKind >= 2 && scheme.PhaseKind <= 4)
        Dan1->ComboBox1->setCurrentIndex(scheme.PhaseKind - 2);
    // The cursor goes on the record just appended, which AddSchemeGroup placed last in the chain.
    if (TSitid* added = root->CurrentPanel()) added->SchemeGroups.Cursor = added->SchemeGroups.Last;
    const auto phaseAt = [&](const auto& table) -> const auto* {
        // A phase table shorter than the index yields no record, and then only the scheme line
        // comes back.
        return static_cast<std::size_t>(groupIndex) < table[panelPosition].size()
                   ? &table[panelPosition][static_cast<std::size_t>(groupIndex)]
                   : nullptr;
    };
    switch (scheme.PhaseKind) {
        case 2:
            if (const TFasaGrup1d* r = phaseAt(tables.Single))
                Dan1->AddSinglePhaseGroup(number, ++counts[1], *r);
            break;
        case 3:
            if (const TFasaGrup2d* r = phaseAt(tables.Two))
                Dan1->AddTwoPhaseGroup(number, ++counts[2], *r);
            break;
        case 4:
            if (const TFasaGrup3d* r = phaseAt(tables.Three))
                Dan1->AddThreePhaseGroup(number, ++counts[3], *r);
            break;
        default:
            break;
    }
    // The lines of a panel come back one after the other, each with a recalculation of the
    // switchboard they come back to and the project's totals: what the edit changed lies in that
    // switchboard, and every other one is as its last recalculation left it.
    Dan1->RecalculateCurrentSwitchboard();
    // The cursors go back to the switchboard and panel in use before the call, because the
    // additions and the recalculation may move them.
    TreeCursors{sw, panel}.PutBack();
}

void TForm3::SaveEditedGroup(TSitid* panel, const std::string& groupName) {
    TGrsed* sw = ProjectRoot ? ProjectRoot->CurrentSwitchboard() : nullptr;
    if (!sw || !panel) return;
    sw->Panels.Cursor = panel;
    // Fresh records are allocated on every call, and the places start at -1, which marks a name
    // not found.
    SavedGroup = std::make_unique<TCxemaGrupd>();
    SavedPhaseRecords.Single = std::make_unique<TFasaGrup1d>();
    SavedPhaseRecords.Two = std::make_unique<TFasaGrup2d>();
    SavedPhaseRecords.Three = std::make_unique<TFasaGrup3d>();
    SavedGroupPlace = SavedPhasePlace = -1;
    const auto named = [&](auto& owner, auto link, auto nameOf) {
        // Each chain's cursor ends on its first record with the name, or on none.
        auto* found = CursorOnFirstNamed(owner, link, groupName, nameOf);
        return found;
    };
    if (const TCxemaGrupd* r =
            named(panel->SchemeGroups, chains::SchemeLink{}, [](auto& x) { return x.GroupName; })) {
        // SpareValue is not taken from the found record. It keeps the value of the newly
        // constructed SavedGroup.
        const double spare = SavedGroup->SpareValue;
        static_cast<TCxemaGrupdFields&>(*SavedGroup) = *r;
        SavedGroup->SpareValue = spare;
        SavedGroupPlace = chains::PlaceOf(panel->SchemeGroups, chains::SchemeLink{}, r);
    }
    if (const TFasaGrup1d* r = named(panel->SinglePhaseGroups, chains::SinglePhaseLink{},
                                     [](auto& x) { return x.GroupName1; })) {
        static_cast<TFasaGrup1dFields&>(*SavedPhaseRecords.Single) = *r;
        // All three phase records are copied when found, but SavedPhasePlace records only the
        // place in the chain that matches the scheme's phase kind. With no scheme record found,
        // the kind is that of a default record.
        if (SavedGroup->PhaseKind == 2)
            SavedPhasePlace =
                chains::PlaceOf(panel->SinglePhaseGroups, chains::SinglePhaseLink{}, r);
    }
    if (const TFasaGrup2d* r = named(panel->TwoPhaseGroups, chains::TwoPhaseLink{},
                                     [](auto& x) { return x.GroupName2; })) {
        static_cast<TFasaGrup2dFields&>(*SavedPhaseRecords.Two) = *r;
        if (SavedGroup->PhaseKind == 3)
            SavedPhasePlace = chains::PlaceOf(panel->TwoPhaseGroups, chains::TwoPhaseLink{}, r);
    }
    if (const TFasaGrup3d* r = named(panel->ThreePhaseGroups, chains::ThreePhaseLink{},
                                     [](auto& x) { return x.GroupName3; })) {
        static_cast<TFasaGrup3dFields&>(*SavedPhaseRecords.Three) = *r;
        if (SavedGroup->PhaseKind == 4)
            SavedPhasePlace = chains::PlaceOf(panel->ThreePhaseGroups, chains::ThreePhaseLink{}, r);
    }
}

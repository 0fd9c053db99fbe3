// Loading a project file: the tree is read and checked whole, its reference tables attached, and
// only then it replaces the open project; everything the file does not carry is recalculated and
// the windows are filled from it.
#include <QComboBox>
#include <climits>
#include <filesystem>
#include <map>
#include <optional>

#include "app/Mainform.h"
#include "app/ProjectFile.h"
#include "app/SchemeWindow.h"
#include "calc/Recalculation.h"
#include "documents/AdjustmentProject.h"
#include "drawings/GeneralScheme.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/Events.h"
#include "platform/Messages.h"
#include "refdb/BazaT.h"
#include "refdb/BazaTran.h"
#include "refdb/CableTableLoader.h"
#include "refdb/ProjectTables.h"
#include "refdb/TableSchemas.h"
#include "selection/EquipmentSelection.h"
#include "selection/ProjectRefresh.h"
#include "selection/ProjectWalks.h"

namespace {

// The transformer base has a row of that name.
bool TransformerInBase(const std::string& name) {
    if (!BazaTran) return false;
    platform::TClientDataSet& base = BazaTran->ClientDataSet2;
    if (!base.Active()) return false;
    for (base.First(); !base.Eof(); base.Next())
        if (base.FieldByName("Трансформатор").AsString() == name) return true;
    return false;
}

// What the records of a loaded project keep of a cable current table: its cross-sections in
// ascending order and, from a table of 8 fields, the zero-conductor sections beside them (7
// fields: none).
using TableSections = refdb::CableSections;

void AttachSections(const projectfile::CableTableRequest& request, const TableSections& t) {
    const int count = static_cast<int>(t.sections.size());
    const std::uint8_t zeroCore = t.fieldCount != 7 ? 1 : 0;
    if (TGrsed* sw = request.Switchboard) {
        sw->SwitchboardSectionCount = count;
        sw->SwitchboardSections = t.sections;
        if (t.fieldCount == 8) sw->SwitchboardZeroSections = t.zeroSections;
        sw->SwitchboardZeroCoreTable = zeroCore;
    } else if (TSitid* panel = request.Panel) {
        panel->FeederSectionCount = count;
        panel->FeederSections = t.sections;
        if (t.fieldCount == 8) panel->FeederZeroSections = t.zeroSections;
        panel->ZeroCoreTable = zeroCore;
    } else if (TCxemaGrupd* group = request.Group) {
        group->AllowedSectionCount = count;
        group->AllowedSections = t.sections;
    }
}

// Replaces a fixed list's items, put in at once; none is chosen afterwards.
void FillNumberList(QComboBox* combo, const std::vector<std::string>& items) {
    if (combo) platform::FillItems(*combo, items);
}

std::vector<TGrsed*> SwitchboardsOf(const TGrsed& root) {
    return chains::Elements(root.Switchboards, chains::SwitchboardLink{}, root.SwitchboardCount);
}

std::vector<TSitid*> PanelsOf(const TGrsed& sw) {
    return chains::Elements(sw.Panels, chains::PanelLink{}, sw.PanelCount);
}

// "Проект <file> не открыт", and after it the reason when one is given.
void SayNotOpened(const std::string& path, const std::string& reason = "") {
    const std::string project = std::filesystem::path(path).filename().string();
    platform::MessageBox(
        "Проект " + project + " не открыт" + (reason.empty() ? "." : ": " + reason),
        "Предупреждение", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

// The project is not opened without a table its cables are chosen from: the user is told which
// table it needs and the first cable of the project chosen from it.
void RefuseMissingTable(const std::string& path, const projectfile::CableTableRequest& request) {
    const std::string user = refdb::FirstUserOfTable(*request.Root, request.Name);
    SayNotOpened(path, "нет таблицы " + request.Name + ", по ней выбран " + user + ".");
}

// The opening's hooks into the reference tables the file names: the transformer must be in the
// base, and every cable table is opened once and its cross-sections given to each record that
// uses it. A refusal closes the wait cursor before it says why.
projectfile::LoadHooks OpeningHooks(const std::string& path, bool& toldNotOpened,
                                    std::map<std::string, TableSections>& tables,
                                    std::optional<platform::WaitCursor>& wait) {
    projectfile::LoadHooks hooks;
    hooks.CheckTransformer = [&wait](const std::string& name) {
        if (TransformerInBase(name)) return true;
        wait.reset();
        platform::MessageBox("В базе данных отсутствует трансформатор " + name, "Ошибка",
                             platform::MsgButtons::Ok, platform::MsgIcon::None);
        return false;
    };
    // Records in a row mostly name the table the one before named.
    hooks.OpenCableTable = [&path, &toldNotOpened, &tables, &wait, last = tables.end()](
                               const projectfile::CableTableRequest& request) mutable {
        if (last == tables.end() || last->first != request.Name) last = tables.find(request.Name);
        auto table = last;
        if (table == tables.end()) {
            if (!BazaT) return false;
            if (request.Root && refdb::CableTableMissing(request.Name)) {
                wait.reset();
                RefuseMissingTable(path, request);
                toldNotOpened = true;
                return false;
            }
            // The opener reports a table that is damaged.
            if (!refdb::OpenCableTable(request.Name)) return false;
            TableSections sections = refdb::ReadOpenCableSections();
            // A table without rows gives no cable a section: said once, naming it, and the
            // project is not opened, as for a missing table.
            if (sections.sections.empty()) {
                wait.reset();
                platform::MessageBox("В таблице " + request.Name + " нет данных.",
                                     "Предупреждение.", platform::MsgButtons::Ok,
                                     platform::MsgIcon::Warning);
                return false;
            }
            table = tables.emplace(request.Name, std::move(sections)).first;
            last = table;
        }
        AttachSections(request, table->second);
        return true;
    };
    return hooks;
}

// What the windows list of the project, in tree order: the switchboard and panel numbers, the
// group names, and the cable names (each switchboard's, then each of its panels' feeder followed
// by its lines').
struct ProjectLists {
    std::vector<std::string> switchboardNumbers;
    std::vector<std::string> panelNumbers;
    std::vector<std::string> groupNames;
    std::vector<std::string> cableNames;
};

// The lists in one walk of the tree.
ProjectLists ListsOf(const TGrsed& root) {
    ProjectLists lists;
    for (const TGrsed* sw : SwitchboardsOf(root)) {
        lists.switchboardNumbers.push_back(platform::IntToStr(sw->SwitchboardNumber));
        lists.cableNames.push_back(sw->SwitchboardCableName);
        for (const TSitid* panel : PanelsOf(*sw)) {
            lists.panelNumbers.push_back(platform::IntToStr(panel->PanelNumber));
            lists.cableNames.push_back(panel->FeederCableName);
            chains::ForEachElement(panel->SchemeGroups, chains::SchemeLink{},
                                   panel->SchemeGroupCount, [&](const TCxemaGrupd& group) {
                                       lists.groupNames.push_back(group.GroupName);
                                       lists.cableNames.push_back(group.CableName);
                                   });
        }
    }
    return lists;
}

// Number lists of the switchboard, group entry and edit dialogs; the group names.
void FillNumberLists(const TGrsed& root, ProjectLists& lists) {
    if (Shiti) {
        FillNumberList(Shiti->ComboBox2, lists.switchboardNumbers);
        Shiti->SwitchboardCounter = root.SwitchboardCount;
    }
    if (Dan1) {
        FillNumberList(Dan1->ComboBox2, lists.panelNumbers);
        Dan1->GroupNames = std::move(lists.groupNames);
    }
    if (Form3) FillNumberList(Form3->ComboBox4, lists.panelNumbers);
}

// The cable names of the connection window, in tree order.
void FillCableNames(ProjectLists& lists) {
    if (Shiti) Shiti->CableNames = std::move(lists.cableNames);
}

// The project's stamp in the stamp window, its fields and its boxes.
void ShowProjectStamp(const projectfile::ProjectStamp& stamp) {
    if (!AdjustmentProjectForm) return;
    AdjustmentProjectForm->DocumentCode = stamp.DocumentCode;
    AdjustmentProjectForm->DevelopedBy = stamp.DevelopedBy;
    AdjustmentProjectForm->CheckedBy = stamp.CheckedBy;
    AdjustmentProjectForm->ApprovedBy = stamp.ApprovedBy;
    AdjustmentProjectForm->NormControl = stamp.NormControl;
    AdjustmentProjectForm->Edit1->setText(QString::fromStdString(stamp.DocumentCode));
    AdjustmentProjectForm->Edit2->setText(QString::fromStdString(stamp.DevelopedBy));
    AdjustmentProjectForm->Edit3->setText(QString::fromStdString(stamp.CheckedBy));
    AdjustmentProjectForm->Edit4->setText(QString::fromStdString(stamp.ApprovedBy));
    AdjustmentProjectForm->Edit5->setText(QString::fromStdString(stamp.NormControl));
}

}  // namespace

void TForm1::TakeProjectSnapshots() {
    const TGrsed& root = *ProjectRoot;
    SnapshotSwitchboardCount = root.SwitchboardCount;
    SnapshotPanelCounts.clear();
    SnapshotGroupCounts.clear();
    for (const TGrsed* sw : SwitchboardsOf(root)) {
        SnapshotPanelCounts.push_back(sw->PanelCount);
        std::vector<int> groups;
        for (const TSitid* panel : PanelsOf(*sw)) groups.push_back(panel->SchemeGroupCount);
        SnapshotGroupCounts.push_back(std::move(groups));
    }
}

bool TForm1::LoadProject(const std::string& path) {
    std::optional<platform::WaitCursor> wait(std::in_place);
    // Every table file is checked once for the whole opening.
    platform::FileCheckBatch batch;
    std::map<std::string, TableSections> tables;
    bool toldNotOpened = false;
    projectfile::LoadResult loaded =
        projectfile::LoadProjectFile(path, OpeningHooks(path, toldNotOpened, tables, wait));
    switch (loaded.Status) {
        case projectfile::LoadStatus::Loaded:
            break;
        case projectfile::LoadStatus::CannotOpen:
            wait.reset();
            platform::MessageBox(projectfile::CannotOpenMessage, "", platform::MsgButtons::Ok,
                                 platform::MsgIcon::None);
            ForgetRecentProject(path);
            return false;
        case projectfile::LoadStatus::Damaged:
            wait.reset();
            platform::MessageBox(loaded.Message, "", platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
            return false;
        case projectfile::LoadStatus::Stopped:
            // The reference data refused the file and said why; that the project did not open
            // is said once more where that box did not say it.
            wait.reset();
            if (!toldNotOpened) SayNotOpened(path);
            return false;
    }

    // The file is whole: it becomes the open project.
    DropProject();
    ProjectRoot = loaded.Root.release();
    TGrsed& root = *ProjectRoot;
    // The phase distribution of every panel with group lines, then the loads of the network.
    RunEveryPass(root);
    // The cables by their currents and the voltage losses and deviations along the network. A
    // pass whose table lookup fails has said why; the project is not opened with the values it
    // left unfinished. The refresh finds and keeps what the lines' losses read of each panel,
    // for the walk and for its first run after the opening.
    EquipmentSelection selecting;
    if (!selection::SelectCablesWithoutRaising(
            selecting, root,
            Refresher ? Refresher->LineRowsFinder() : selection::PanelLinesFinder{})) {
        DropProject();
        wait.reset();
        SayNotOpened(path);
        return false;
    }
    // The fault currents are computed again, not read back: those of a file saved with other
    // data or by an earlier version would show until something changed them.
    selection::StoreAllFaultCurrents(root);
    selection::LinesBySwitchboard untrippedOf = selection::UntrippedLinesBySwitchboard(root);
    selection::LinesBySwitchboard unprotectedOf = selection::UnprotectedLinesBySwitchboard(root);
    const std::vector<std::string> untripped = selection::InTreeOrder(root, untrippedOf);
    const std::vector<std::string> unprotected = selection::InTreeOrder(root, unprotectedOf);
    // Named with them, by the opening only: the switchboard and panel feeders and the trunks
    // whose breakers do not trip, and the switchboards whose supply cables their breakers do not
    // protect.
    const std::vector<selection::UntrippedFeeder> untrippedFeeders =
        selection::UntrippedFeeders(root);
    const std::vector<int> unprotectedSupplies = selection::UnprotectedSwitchboardCables(root);
    // The refresh tells of them again only when a change adds to them.
    if (Refresher) Refresher->TakeOpenedLines(std::move(untrippedOf), std::move(unprotectedOf));
    root.ResetCursors();
    if (Dan1) {
        Dan1->GroupCounter = loaded.Extras.GroupCounter;
        Dan1->GroupCounterCode = loaded.Extras.GroupCounterCode;
    }
    ProjectLists lists = ListsOf(root);
    FillNumberLists(root, lists);
    TakeProjectSnapshots();
    FillCableNames(lists);
    ShowProjectStamp(loaded.Extras.Stamp);
    RegisterRecentProject(path);

    wait.reset();
    {
        SchemeDrawnForSettling drawing({});
        // The lines' losses as the cable walk found them: nothing linked or unlinked since.
        if (Refresher) drawing.ReadLinesAsFound(Refresher->LineRowsFinder());
        ShowNetworkScheme();
        // What the next refresh compares with: the project as opened, with the places its
        // drawing gave the switchboards.
        if (Refresher && Refresher->KeepOpenedProject()) drawing.Kept();
    }
    Form2->setWindowTitle(QString::fromStdString(path));
    Form2->ShowOverMainWindow();
    SetStatusText(path);
    // Said once; the project stays as the file has it.
    if (!untripped.empty() || !untrippedFeeders.empty())
        platform::MessageBox(ProjectRefresh::UntrippedBreakersMessage(untripped, untrippedFeeders),
                             "Предупреждение", platform::MsgButtons::Ok,
                             platform::MsgIcon::Warning);
    if (!unprotected.empty() || !unprotectedSupplies.empty())
        platform::MessageBox(
            ProjectRefresh::UnprotectedCablesMessage(
                selection::UnprotectedLinesDescribed(root, unprotected), unprotectedSupplies),
            "Предупреждение", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    return true;
}

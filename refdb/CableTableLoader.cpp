#include "refdb/CableTableLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/ClientDataSet.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "refdb/ReferenceTables.h"
#include "refdb/TableSchemas.h"
#include "refdb/TableWriteBack.h"

bool CableTableLoader::OpenCurrentTable(const std::string& tableName) {
    return refdb::OpenCableTable(tableName);
}

std::string CableTableBrandOf(const std::string& tableName) {
    if (!refdb::OpenCableTable(tableName)) return std::string();
    return refdb::BrandFieldName(refdb::Cables().DataSet().FieldDefs());
}

namespace refdb {

namespace {

// Whether the table was found missing before in the same pass over the project (a
// FileCheckBatch): a refresh asks for a table at every line whose cable comes from it, and is
// told once. Outside a pass every ask is told.
bool MissingToldInThisPass(const std::string& tableName) {
    static std::uint64_t pass = 0;
    static std::vector<std::string> told;
    const std::uint64_t now = platform::FileCheckBatch::Pass();
    if (now == 0) return false;
    if (now != pass) {
        pass = now;
        told.clear();
    }
    if (std::find(told.begin(), told.end(), tableName) != told.end()) return true;
    told.push_back(tableName);
    return false;
}

}  // namespace

bool OpenCableTable(const std::string& tableName) {
    CableTable& table = Cables();
    platform::KeepProgramFolderCurrent();
    const std::string path = platform::ProgramFolder() + tableName;
    // The table open already, as it was read, from a file unchanged since: opening it again
    // reads and writes nothing.
    if (table.ReopenUnchanged(path)) return true;
    if (!platform::TClientDataSet::IsRegularFile(path) && !HasKeptRows(path)) {
        if (!MissingToldInThisPass(tableName))
            platform::MessageBox("Таблица " + tableName + " несуществует в базе данных",
                                 "Предупреждение", platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
        return false;
    }
    table.Close();
    try {
        OpenTable(table.DataSet(), path);
    } catch (const platform::EDatabaseError&) {
        // The dataset is closed and empty; callers that read it find no rows.
        table.Opened();
        platform::MessageBox("Ошибка E201. В базе данных поврежден файл " + tableName, "",
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return false;
    }
    table.Opened();
    return true;
}

CableSections ReadOpenCableSections() {
    CableSections t;
    platform::TClientDataSet& ds = Cables().DataSet();
    if (!ds.Active()) return t;
    ds.SetIndexFieldNames(kCrossSection);
    t.fieldCount = ds.FieldCount();
    const platform::TFieldDefs& defs = ds.FieldDefs();
    if (defs.Count() > 0) t.material = defs[defs.Count() - 1].Name();
    t.zeroColumn = ds.FieldDefs().IndexOf(kZeroCrossSection) >= 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        t.sections.push_back(ds.FieldByName(kCrossSection).AsFloat());
        if (t.zeroColumn) t.zeroSections.push_back(ds.FieldByName(kZeroCrossSection).AsFloat());
    }
    return t;
}

namespace {

struct KeptTable {
    std::string version;
    CableRows rows;
};

// Reads the rows of the file at `path` as a cable table; false when the table is one the lookups
// must open as before (they report it).
bool ReadCableRows(const std::string& path, CableRows& rows) {
    std::unique_ptr<platform::TClientDataSet> ds = NewCableTableDataSet();
    try {
        OpenTable(*ds, path);
        if (ds->IsEmpty()) return false;
        ds->SetIndexFieldNames(kCrossSection);
        const platform::TFieldDefs& defs = ds->FieldDefs();
        // A row without a value where one is required cannot be scaled; a section or a current
        // stored as anything but a number is read otherwise than as a number.
        std::vector<platform::TField> required;
        for (int f = 0; f < defs.Count(); ++f)
            if (defs[f].Required()) required.push_back(ds->Fields(f));
        const platform::TField section = ds->FieldByName(kCrossSection);
        const platform::TField current = ds->FieldByName(kContinuousCurrent);
        if (section.DataType() != platform::ftFloat || current.DataType() != platform::ftFloat)
            return false;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (section.IsNull() || current.IsNull()) return false;
            for (const platform::TField& field : required)
                if (field.IsNull()) return false;
            rows.sections.push_back(section.AsFloat());
            rows.currents.push_back(current.AsFloat());
            rows.largestCurrent = std::max(rows.largestCurrent, std::fabs(rows.currents.back()));
        }
        rows.brand = BrandFieldName(defs);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

const CableRows* KeptCableRows(const std::string& tableName) {
    static std::map<std::string, KeptTable, std::less<>> kept;
    platform::KeepProgramFolderCurrent();
    const std::string path = platform::ProgramFolder() + tableName;
    const auto found = kept.find(path);
    // Rows kept apart after a failed write are not those of the file; a change in the window is
    // written back by opening the table.
    const std::string version = HasKeptRows(path) || Cables().HoldsChangesTo(path)
                                    ? std::string()
                                    : platform::TClientDataSet::FileVersion(path);
    if (found != kept.end()) {
        if (!version.empty() && found->second.version == version) return &found->second.rows;
        kept.erase(found);
    }
    if (version.empty() || !platform::TClientDataSet::IsRegularFile(path)) return nullptr;
    CableRows rows;
    if (!ReadCableRows(path, rows)) return nullptr;
    // Read after the version was taken: a file replaced meanwhile is read again next time.
    const auto [at, added] = kept.emplace(path, KeptTable{version, std::move(rows)});
    return &at->second.rows;
}

}  // namespace refdb

#include "refdb/CableTableLoader.h"

#include <algorithm>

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

}  // namespace refdb

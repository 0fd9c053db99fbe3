#include "refdb/ReferenceTables.h"

#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "refdb/TableSchemas.h"
#include "refdb/TableWriteBack.h"

namespace refdb {
namespace {

// A dataset for a reference table: a file without the fields the program reads is reported as
// damaged when it is opened, and a number the table cannot hold is refused where it is typed.
std::unique_ptr<platform::TClientDataSet> NewDataSet(
    std::vector<platform::TExpectedField> fieldsRead) {
    auto ds = std::make_unique<platform::TClientDataSet>();
    ds->SetExpectedFields(std::move(fieldsRead));
    ds->SetValueCheck(CheckTableValue);
    return ds;
}

}  // namespace

BaseTable::BaseTable(const Schema& schema)
    : schema_(schema), ds_(NewDataSet(schema.fieldsRead())) {}

platform::TClientDataSet& BaseTable::Reset() {
    ds_ = NewDataSet(schema_.fieldsRead());
    return *ds_;
}

void BaseTable::Open() {
    platform::MakeProgramFolderCurrent();
    OpenBaseTable(*ds_, schema_.path(), schema_.define, schema_.order);
}

void BaseTable::Close() {
    CloseTable(*ds_);
}

std::unique_ptr<platform::TClientDataSet> NewCableTableDataSet() {
    return NewDataSet(CableTableFieldsRead());
}

CableTable::CableTable() : ds_(NewCableTableDataSet()) {}

platform::TClientDataSet& CableTable::Reset() {
    ds_ = NewCableTableDataSet();
    windowChanges_ = 0;
    return *ds_;
}

void CableTable::Close(bool tellDroppedRow) {
    platform::TClientDataSet& ds = *ds_;
    if (ds.Active()) {
        const platform::TDataSetState state = ds.State();
        if (state == platform::dsEdit || state == platform::dsInsert) {
            // The row the user was editing: posted when it can be, as closing does. One that
            // cannot be posted (another command opens a table while the window holds it) is
            // dropped, and the user told so.
            try {
                if (ds.Modified())
                    ds.Post();
                else
                    ds.Cancel();
            } catch (const platform::EDatabaseError& error) {
                ds.Cancel();
                if (tellDroppedRow)
                    platform::MessageBox("Строка таблицы «" + ShownTableName(ds.FileName()) +
                                             "» не занесена в базу.\n" + error.what(),
                                         "Предупреждение.", platform::MsgButtons::Ok,
                                         platform::MsgIcon::Warning);
            }
            NoteWindowChanges();
        }
        DropForeignChanges();
        CloseTable(ds);
    }
    Opened();
}

void CableTable::Opened() {
    windowChanges_ = ds_->Active() ? ds_->ChangeCount() : 0;
    if (view_) view_->ShowOpenTable();
}

bool CableTable::ReopenUnchanged(const std::string& path) {
    if (ds_->FileName() != path || !ds_->ReopenUnchanged()) return false;
    Opened();
    return true;
}

void CableTable::ListTablesOf(const std::string& folder) {
    if (view_) view_->ListTablesOf(folder);
}

bool CableTable::HoldsChangesTo(const std::string& path) const {
    const platform::TClientDataSet& ds = *ds_;
    if (!ds.Active() || ds.FileName() != path) return false;
    return ds.State() != platform::dsBrowse || ds.ChangeCount() > 0;
}

void CableTable::NoteWindowChanges() {
    if (ds_->Active()) windowChanges_ = ds_->ChangeCount();
}

void CableTable::DropForeignChanges() {
    platform::TClientDataSet& ds = *ds_;
    if (!ds.Active() || ds.State() != platform::dsBrowse) return;
    if (ds.ChangeCount() > windowChanges_) ds.SetSavePoint(windowChanges_);
    windowChanges_ = ds.ChangeCount();
}

// The tables live as long as the program: nothing of them is written back at its very end (the
// windows close them before).
BaseTable& Breakers() {
    static BaseTable* const table =
        new BaseTable({[] { return platform::ProgramFolder() + kBreakerFile; }, DefineBreakerTable,
                       kBreakerOrder, BreakerFieldsRead});
    return *table;
}

BaseTable& Transformers() {
    // The folder already ends in a separator; the doubled one names the same file.
    static BaseTable* const table =
        new BaseTable({[] { return platform::ProgramFolder() + "/" + kTransformerFile; },
                       DefineTransformerTable, kTransformerOrder, TransformerFieldsRead});
    return *table;
}

CableTable& Cables() {
    static CableTable* const table = new CableTable;
    return *table;
}

}  // namespace refdb

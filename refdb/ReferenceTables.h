#pragma once
// The three kinds of reference table as the program holds them from its start on, without any
// window: the breaker table, the transformer table and the open cable current table. Each exists
// for the whole run (the code that reads them needs no window for it); the reference windows are
// views over them, and their creation reads the tables anew, as at the program's start.
#include <memory>
#include <string>
#include <vector>

#include "platform/ClientDataSet.h"

namespace refdb {

// A reference table open from the program's start on: the breaker table "Avtomat.xml", in
// ascending order of "Мак. ном. ток А", or the transformer table "tranform.xml", in ascending
// order of "Мощность кВА".
class BaseTable {
public:
    struct Schema {
        // The table's file in the program folder.
        std::string (*path)();
        // The field and index definitions of an empty table.
        void (*define)(platform::TClientDataSet&);
        const char* order;
        // The fields the program reads of it.
        std::vector<platform::TExpectedField> (*fieldsRead)();
    };
    explicit BaseTable(const Schema& schema);
    platform::TClientDataSet& DataSet() { return *ds_; }
    // A new, closed dataset in place of the table's (its window is created): the fields the
    // program reads are expected of its file and the numbers typed into it checked.
    platform::TClientDataSet& Reset();
    // Creates the file empty when it is missing, then opens it.
    void Open();
    // Closes the table, writing the changed rows back.
    void Close();

private:
    Schema schema_;
    std::unique_ptr<platform::TClientDataSet> ds_;
};

// What the cable table window shows of the open cable table; told by the table.
class CableTableView {
public:
    virtual ~CableTableView() = default;
    // A table has just been opened (or failed to open, or closed): the view shows it.
    virtual void ShowOpenTable() = 0;
    // The tables are about to be read from that folder: the view lists it.
    virtual void ListTablesOf(const std::string& folder) = 0;
};

// The open cable current table: the one last opened by name, or created or picked in its
// window. It tells the changes made through its window from those other code makes (the
// temperature-scaled currents), so that only the window's are written back to the file.
class CableTable {
public:
    CableTable();
    platform::TClientDataSet& DataSet() { return *ds_; }
    // As BaseTable::Reset.
    platform::TClientDataSet& Reset();
    // The window that shows the table; null: none.
    void SetView(CableTableView* view) { view_ = view; }

    // Closes the open table. Only the changes made in the window are written back to its file;
    // changes made by other code are dropped first. A row being typed is posted; one that cannot
    // be is dropped, and the user told so when `tellDroppedRow`.
    void Close(bool tellDroppedRow = true);
    // A table has just been opened (or failed to open, or closed) in the dataset.
    void Opened();
    // Opens the table at `path` again when it is the open one, holds no change and its file has
    // not changed: as closing and opening it, without reading or writing. False when that is
    // not so; nothing has happened then.
    bool ReopenUnchanged(const std::string& path);
    // The tables are about to be read from that folder (the window lists it).
    void ListTablesOf(const std::string& folder);
    // The table at `path` is the open one and holds a change not yet written to its file (a
    // row being typed, or changes made in the window).
    bool HoldsChangesTo(const std::string& path) const;

    // The changes made so far are the window's own.
    void NoteWindowChanges();
    // Returns the table to the window's last change, dropping those other code made since.
    void DropForeignChanges();

private:
    std::unique_ptr<platform::TClientDataSet> ds_;
    CableTableView* view_ = nullptr;
    // The dataset's change count after the last change made in the window: changes beyond it
    // were made by other code.
    int windowChanges_ = 0;
};

// An empty dataset for a cable table, read as the open cable table reads one.
std::unique_ptr<platform::TClientDataSet> NewCableTableDataSet();

// The tables of the program.
BaseTable& Breakers();
BaseTable& Transformers();
CableTable& Cables();

}  // namespace refdb

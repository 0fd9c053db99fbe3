#pragma once
#include <string>
#include <vector>

// Opens a cable current table by name as the open cable table (used through the group-entry
// window).
class CableTableLoader {
public:
    // Makes the table named by its file name (with ".xml", relative to the program folder) the
    // open cable table; false when it is not open afterwards.
    bool OpenCurrentTable(const std::string& tableName);
};

// The brand of a cable table: the name of its brand field; "" when the table cannot be opened.
std::string CableTableBrandOf(const std::string& tableName);

namespace refdb {

// What OpenCurrentTable does, for callers that have no group-entry window at hand.
//
// A missing file is reported (once for the table in a pass over the project, a FileCheckBatch)
// and leaves the open table as it was. Otherwise the open table is
// closed (the changes made to it in the cable table window are written back; changes made by
// other code, such as temperature-scaled currents, are dropped) and the named one is opened. A
// table that cannot be read, or lacks the numbers read from it ("Сечение", "Длительный ток"), is
// reported as damaged and leaves the dataset closed and empty; the program goes on.
bool OpenCableTable(const std::string& tableName);

// The rows of the open cable table in ascending order of "Сечение" (the dataset is left ordered
// so): each cross-section and, where the table has the field "Сечение 0 жилы", the zero
// conductor's section beside it; the conductor material, the name of its last field. Nothing
// from a closed table.
struct CableSections {
    std::vector<double> sections;
    std::vector<double> zeroSections;
    bool zeroColumn = false;
    int fieldCount = 0;
    std::string material;
};
CableSections ReadOpenCableSections();

// A cable table's rows as its file holds them, read once and kept by name for the lookups of the
// cable passes (a refresh asks for a section at every line, in tables that neighbouring lines name
// in turn): kept while the file stays as it was read, dropped when it is written, replaced or
// deleted. Reading them opens nothing that the reference window shows.
struct CableRows {
    // "Сечение" in ascending order (rows of equal sections in the order of the file) and the
    // "Длительный ток" of the same rows as stored.
    std::vector<double> sections;
    std::vector<double> currents;
    // The largest current stored, as its magnitude.
    double largestCurrent = 0.0;
    // The name of the brand field (BrandFieldName).
    std::string brand;
};

// The kept rows of the table named by its file name; null when the table is missing, cannot be
// read, holds no row or a value that is not a plain number, has rows kept apart because its file
// could not be written, or is the open cable table holding a change not yet written. The caller
// then opens the table as before, which reports what is wrong.
const CableRows* KeptCableRows(const std::string& tableName);

}  // namespace refdb

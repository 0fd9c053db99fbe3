#pragma once
// The cable current tables a project's cables are chosen from, as the program folder has them.
#include <string>

class TGrsed;

namespace refdb {

// The table's file is neither in the program folder nor kept in this session: opening it would
// report it missing.
bool CableTableMissing(const std::string& tableName);

// What of the project has its cable chosen from the table (the file name as the project keeps
// it), the first in the tree's order (a switchboard's feeder, then each of its panels' feeder
// and lines), as the messages name it: "питающий кабель ГРЩ 1", "питающий кабель щита 2",
// "кабель группы «2.1» щита 2"; "" when nothing does.
std::string FirstUserOfTable(const TGrsed& root, const std::string& fileName);

}  // namespace refdb

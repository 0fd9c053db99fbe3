/*
 * Finds whether a cable table's file can still be opened, and which part of the project first
 * takes its cable from a given table, by walking each switchboard, its panels and their lines.
 */
#include "refdb/ProjectTables.h"

#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/ProgramFolder.h"
#include "refdb/TableWriteBack.h"

namespace refdb {

bool CableTableMissing(const std::string& tableName) {
    const std::string path = platform::ProgramFolder() + tableName;
    // A table whose rows could not be written back is opened from its kept copy, so it does not
    // count as missing even when its file is gone.
    return !platform::TClientDataSet::IsRegularFile(path) && !HasKeptRows(path);
}

std::string FirstUserOfTable(const TGrsed& root, const std::string& fileName) {
    for (const TGrsed* sw : chains::SwitchboardsOf(root)) {
        // The name is compared exactly as the project stores it, with no path normalising, so only
        // the identical file name matches.
        if (sw->SwitchboardTable == fileName)
            return "питающий кабель ГРЩ " + platform::IntToStr(sw->SwitchboardNumber);
        for (const TSitid* panel : chains::PanelsOf(*sw)) {
            const std::string ofPanel = "щита " + platform::IntToStr(panel->PanelNumber);
            if (panel->CurrentTableName == fileName) return "питающий кабель " + ofPanel;
            // The panel's feeder is checked before its lines, so a table used by both is named as
            // the feeder.
            const TCxemaGrupd* line = chains::FindFirst(
                panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount,
                [&](const TCxemaGrupd& group) { return group.CableTable == fileName; });
            if (line) return "кабель группы «" + line->GroupName + "» " + ofPanel;
        }
    }
    return {};
}

}  // namespace refdb

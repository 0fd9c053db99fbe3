// Whether the reference tables can supply the loads of a new group line: the cable table, the
// breaker range and the transformer base.
#include <algorithm>
#include <exception>

#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/Events.h"
#include "platform/Messages.h"
#include "refdb/BazaT.h"
#include "refdb/TableSchemas.h"
#include "selection/CheckSupport.h"
#include "selection/CheckWindows.h"
#include "selection/SelectionSupport.h"
#include "selection/TemperatureCorrection.h"

namespace {

constexpr char kCaption[] = "Предупреждение.";
// The largest breaker the program has data for, A.
constexpr double kLargestBreakerCurrent = 630.0;

void Warn(const std::string& text) {
    platform::MessageBox(text, kCaption, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
}

// A current or a breaker that a cable table does not carry: the message, and true. During a
// panel connection change of a panel that others hang on, the typed route length goes into the
// saved panel copies instead.
bool RefuseTableRow(const std::string& text) {
    TSitid* panel = ProjectRoot ? ProjectRoot->CurrentPanel() : nullptr;
    if (panel && Form3 && Form3->PanelEditMode && panel->PanelFlagB) {
        // A panel that others hang on keeps the route length typed in the connection window.
        double length = 0;
        const QLineEdit* typed = Shiti ? Shiti->Edit4 : nullptr;
        if (typed && platform::TryStrToFloat(platform::Text(*typed), length))
            for (TSitid& copy : Form3->PanelCopies) copy.FeederLength = length;
        return true;
    }
    Warn(text);
    return true;
}

}  // namespace

bool TDan1::CheckCurrentTableRow(const std::string& tableName, double current, double factor) {
    // The last row of the table in ascending order of sections carries the most.
    double largest = 0;
    try {
        if (!OpenCurrentTable(tableName) || !BazaT) return true;
        platform::TClientDataSet& table = BazaT->ClientDataSet1;
        table.Last();
        if (table.IsEmpty()) return true;
        largest = table.FieldByName(refdb::kContinuousCurrent).AsFloat();
    } catch (const std::exception&) {
        return true;
    }
    if (largest * factor >= current) return false;
    return RefuseTableRow("Для данной мощности, в таблице нет данных.");
}

bool TDan1::CheckLineTableRow() {
    const TSitid* panel = ProjectRoot ? ProjectRoot->CurrentPanel() : nullptr;
    const TCxemaGrupd* line = panel ? panel->SchemeGroups.Cursor : nullptr;
    if (!line) return false;
    const double current = LineDesignCurrent();
    const double factor = CableCurrentCorrection::AmbientTemperatureFactor(
        line->AmbientTemperature, selection::InAir(line->LayingMethod));
    if (CheckCurrentTableRow(line->CableTable, current, factor)) return true;
    // The table carries the current, but its largest section may not carry the breaker's rating,
    // which must protect the cable against overload: said with the numbers, the rating against
    // what that section carries at the line's temperature and laying.
    const double rating = StandardRatingAbove(current);
    const std::optional<selection::LargestCableRow> largest =
        selection::LargestRowOfTable(line->CableTable);
    if (!largest || largest->current * factor >= rating) return false;
    return RefuseTableRow(
        "Номинальный ток автомата " + platform::FloatToStr(rating) +
        " А больше допустимого тока наибольшего сечения таблицы " +
        selection::LargestRowText(line->CableTable, largest->section, largest->current * factor) +
        ".");
}

bool TDan1::CheckBreakerData(double current) {
    if (!(current > kLargestBreakerCurrent)) return false;
    Warn("Для данной мощности, нет данных для автомата.");
    return true;
}

bool TDan1::TransformerDataMissing(bool baseRanOut, double load, double transformerPower) {
    if (!baseRanOut || load <= transformerPower) return false;
    Warn("Для данной мощности нагрузки, для трансформатора нет данных.");
    const std::optional<int> number = ChosenPanelNumber();
    if (ProjectRoot && number) ProjectRoot->FindPanel(*number);
    const TreeCursors at = TreeCursors::Current();
    // An edited group is put back by the apply command itself.
    if (selection::CurrentChange() != selection::ChangeKind::GroupEdit) {
        RollbackAddedLineAndRefresh(nullptr, at);
        at.PutBack();
        FailureFlag = 1;
    }
    return true;
}

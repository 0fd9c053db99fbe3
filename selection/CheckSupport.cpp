/*
 * Reads the transformer and breaker reference datasets into plain row vectors, reloads their files
 * from the program folder, and builds fault paths from the tree's lengths and materials.
 * TransformerRows can hand back rows kept from an earlier scan, but only while lookups are kept
 * within passes and the FileCheckBatch generation is unchanged. ReloadTransformerBase drops that
 * kept copy, so the next call scans the reloaded dataset. The readers catch exceptions thrown by
 * the dataset and answer with no rows or nothing. FaultCurrent copies the path, adds the
 * transformer's values and leaves the computation to ProjectRoot.
 */
#include "selection/CheckSupport.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>

#include "model/Classd.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/ProgramFolder.h"
#include "refdb/CableTableLoader.h"
#include "refdb/ReferenceTables.h"
#include "refdb/TableSchemas.h"
#include "refdb/TableWriteBack.h"

namespace selection {
namespace {

// A reference file that can be opened: on disk, or kept in this session because it could not be
// written back.
bool TableFileExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload keeps is_regular_file from throwing; on an error it gives false, and
    // then the kept rows decide.
    return std::filesystem::is_regular_file(path, ec) || refdb::HasKeptRows(path);
}

// Closes the dataset and opens it again from the file; false (dataset closed) when the file
// cannot be read.
bool ReloadFrom(platform::TClientDataSet& ds, const std::string& path, const char* order) {
    // Any exception from reopening, setting the index or moving to the first row becomes false.
    try {
        refdb::ReopenTable(ds, path);
        ds.SetIndexFieldNames(order);
        ds.First();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

namespace {

// The rows as one whole scan of the base found them, for the rest of a pass over the project in
// which no table file changes and the base is not loaded again.
struct KeptTransformerRows {
    // Generation 0 means nothing is kept; otherwise it is compared with
    // FileCheckBatch::Generation.
    std::uint64_t generation = 0;
    std::vector<TransformerRow> rows;
};

KeptTransformerRows& KeptTransformers() {
    static KeptTransformerRows kept;
    return kept;
}

}  // namespace

std::vector<TransformerRow> TransformerRows() {
    std::vector<TransformerRow> rows;
    platform::TClientDataSet& ds = refdb::Transformers().DataSet();
    // With keeping off this is 0, so the kept rows never match below and nothing is stored at the
    // end.
    const std::uint64_t generation =
        LookupsKeptWithinPasses() ? platform::FileCheckBatch::Generation() : 0;
    KeptTransformerRows& kept = KeptTransformers();
    try {
        if (!ds.Active()) return rows;
        ds.SetIndexFieldNames(refdb::kTransformerOrder);
        if (generation != 0 && kept.generation == generation) {
            // The base's cursor past its last row, as the scan leaves it.
            ds.Last();
            ds.Next();
            return kept.rows;
        }
        // The kept rows are cleared before scanning, so a scan that throws leaves nothing kept.
        kept = KeptTransformerRows{};
        ds.First();
        // Both RecordCount and Eof bound the loop, so whichever ends first stops it.
        for (int row = 0, count = ds.RecordCount(); row < count && !ds.Eof(); ++row) {
            rows.push_back({ds.FieldByName("Трансформатор").AsString(),
                            ds.FieldByName("Мощность кВА").AsFloat(),
                            ds.FieldByName("Напряжение к.з. %").AsFloat(),
                            ds.FieldByName("Потери к.з. Вт").AsFloat()});
            ds.Next();
        }
    } catch (const std::exception&) {
        // A table without the transformer fields has no rows to offer.
        rows.clear();
        return rows;
    }
    if (generation != 0) kept = KeptTransformerRows{generation, rows};
    return rows;
}

void ReloadTransformerBase() {
    // Cleared first, so a reload within the same generation is never hidden by rows of the old
    // dataset.
    KeptTransformers() = KeptTransformerRows{};
    platform::MakeProgramFolderCurrent();
    const std::string path = platform::ProgramFolder() + refdb::kTransformerFile;
    if (!TableFileExists(path)) return;
    // The result is not checked; on failure ReloadFrom leaves the dataset closed.
    ReloadFrom(refdb::Transformers().DataSet(), path, refdb::kTransformerOrder);
}

std::optional<std::size_t> FindTransformer(const std::vector<TransformerRow>& rows,
                                           const std::string& name) {
    // A linear search that stops at the first match: two rows named alike at places 2 and 5 give
    // 2.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return i;
    return std::nullopt;
}

RowsOfTheBase RowsWithProjectTransformer() {
    RowsOfTheBase base{TransformerRows(), std::nullopt};
    if (ProjectRoot) base.project = FindTransformer(base.rows, ProjectRoot->TransformerName);
    return base;
}

double LossesForPower(const std::vector<TransformerRow>& rows, double power) {
    // An exact comparison of doubles: power 400 finds a row of 400, while 399.99 finds none and
    // gives 0.
    for (const TransformerRow& row : rows)
        if (row.power == power) return row.losses;
    return 0.0;
}

void PlaceTransformerBase(std::size_t index) {
    platform::TClientDataSet& ds = refdb::Transformers().DataSet();
    try {
        if (!ds.Active()) return;
        ds.SetIndexFieldNames(refdb::kTransformerOrder);
        ds.First();
        // With 5 rows, index 5 leaves the cursor past the last row; index 2 goes First and then
        // MoveBy(2) to the third row.
        if (index >= static_cast<std::size_t>(ds.RecordCount())) {
            ds.Last();
            ds.Next();
            return;
        }
        ds.MoveBy(static_cast<int>(index));
    } catch (const std::exception&) {
        // Nothing to place on.
    }
}

std::optional<std::vector<BreakerRow>> LoadBreakerRows() {
    platform::MakeProgramFolderCurrent();
    const std::string path = platform::ProgramFolder() + refdb::kBreakerFile;
    if (!TableFileExists(path)) return std::nullopt;
    // A missing file gives nothing, while an unreadable one gives an empty vector, so callers can
    // tell the two apart.
    if (!ReloadFrom(refdb::Breakers().DataSet(), path, refdb::kBreakerOrder))
        return std::vector<BreakerRow>{};
    return BreakerRows();
}

std::vector<BreakerRow> BreakerRows() {
    std::vector<BreakerRow> rows;
    platform::TClientDataSet& ds = refdb::Breakers().DataSet();
    try {
        if (!ds.Active()) return rows;
        ds.First();
        // No index is set here, so the rows come in whatever order the dataset was last given.
        for (int row = 0, count = ds.RecordCount(); row < count && !ds.Eof(); ++row) {
            rows.push_back({ds.FieldByName("Серии").AsString(),
                            ds.FieldByName("Мин. ном. ток. А").AsFloat(),
                            ds.FieldByName("Мак. ном. ток А").AsFloat(),
                            ds.FieldByName("Число полюсов").AsInteger(),
                            ds.FieldByName("Кратность тока при КЗ").AsFloat()});
            ds.Next();
        }
    } catch (const std::exception&) {
        // A table without the breaker fields offers no breaker.
        rows.clear();
    }
    return rows;
}

std::vector<std::string> BreakerSeriesInBaseOrder() {
    std::vector<std::string> series;
    platform::TClientDataSet& ds = refdb::Breakers().DataSet();
    try {
        if (!ds.Active()) return series;
        // The order it is seen in comes back whatever happens on the way.
        struct OrderKept {
            platform::TClientDataSet& ds;
            const std::string order;
            ~OrderKept() {
                try {
                    ds.SetIndexFieldNames(order);
                    ds.First();
                } catch (const std::exception&) {
                    // Seen in the order of the base until the next load.
                }
            }
        } kept{ds, ds.IndexFieldNames()};
        // An empty index name shows the rows in the dataset's stored order.
        ds.SetIndexFieldNames("");
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const std::string name = ds.FieldByName("Серии").AsString();
            // Only the first sighting is kept: the series A, B, A give A, B.
            if (std::find(series.begin(), series.end(), name) == series.end())
                series.push_back(name);
        }
    } catch (const std::exception&) {
        // A table without the breaker fields offers no breaker.
        series.clear();
    }
    return series;
}

std::optional<LargestCableRow> LargestRowOfTable(const std::string& tableName) {
    if (!refdb::OpenCableTable(tableName)) return std::nullopt;
    platform::TClientDataSet& ds = refdb::Cables().DataSet();
    try {
        if (ds.IsEmpty()) return std::nullopt;
        // Ordering by section and taking the last row gives the largest section.
        ds.SetIndexFieldNames(refdb::kCrossSection);
        ds.Last();
        return LargestCableRow{ds.FieldByName(refdb::kCrossSection).AsFloat(),
                               ds.FieldByName(refdb::kContinuousCurrent).AsFloat()};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string LargestRowText(const std::string& tableName, double section, double current) {
    // The current is rounded to hundredths: 321.456 A is shown as 321.46 A.
    return tableName + ": " + platform::FloatToStr(section) + " мм², " +
           platform::FloatToStr(platform::RoundTo(current, -2)) + " А";
}

FaultPath FaultPathThrough(const TGrsed& sw, double s, TSitid* panel, double p,
                           const TCxemaGrupd* group, double g) {
    FaultPath path;
    path.switchboardLength = sw.SwitchboardFeederLength;
    path.switchboardSection = s;
    path.switchboardMaterial = sw.SwitchboardConductorMaterial;
    // Without a panel, the panel and group segments keep their defaults, and a group given without
    // a panel is ignored.
    if (!panel) return path;
    path.panelLength = panel->FeederLength;
    path.panelSection = p;
    path.panelMaterial = panel->FeederConductorMaterial;
    path.panel = panel;
    if (!group) return path;
    path.groupLength = group->LineLength;
    path.groupSection = g;
    path.groupMaterial = group->ConductorMaterial;
    return path;
}

double FaultCurrent(const FaultPath& path, const TransformerRow& transformer) {
    if (!ProjectRoot) return 0.0;
    // The path is copied so that the caller's path keeps no transformer values.
    FaultPath through = path;
    through.transformerPower = transformer.power;
    through.shortCircuitVoltage = transformer.uk;
    through.shortCircuitLosses = transformer.losses;
    return ProjectRoot->SinglePhaseFaultCurrent(through);
}

double FaultCurrentOfLineAt(const FaultPath& path, TCxemaGrupd& line,
                            const TransformerRow& transformer) {
    // The line's own section is swapped for the path's group section during the call and then
    // restored.
    const double stored = line.CrossSection;
    line.CrossSection = path.groupSection;
    const double current = FaultCurrent(path, transformer);
    line.CrossSection = stored;
    return current;
}

}  // namespace selection

#pragma once
// Searches of a panel's group lines and of their phase records by name, each walking its chains
// from their first records. The walks over a panel's lines search line after line: a search that
// finds its record asks the memory for the one after it in the same chain (the next line's, as
// a rule), so that the next search finds it in the cache instead of waiting for it. Asking
// changes no value.
#include <array>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/Classd.h"

namespace selection {

// The first of the panel's first SchemeGroupCount scheme records named so; null when none.
TCxemaGrupd* FirstSchemeGroupNamed(TSitid& panel, const std::string& name);

// For the three kinds of phase records (TFasaGrup1d, TFasaGrup2d, TFasaGrup3d), each within its
// panel's count of that kind:
// the first record of the kind's record chain named so; null when none.
template <typename Record>
Record* FirstRecordNamed(TSitid& panel, const std::string& name);
// The kind's three result chains walked in step from their first records, at most the count of
// rows, until a row holds a record named so: true, their cursors on that row; false, the cursors
// past the rows walked (the walk ends early at a row where all three have ended).
template <typename Record>
bool SeekResultRowNamed(TSitid& panel, const std::string& name);
// The row of the three result chains in step with the last record of the kind's record chain
// named so (a chain shorter than that row gives null); nothing when no record is named so.
template <typename Record>
std::optional<std::array<Record*, 3>> RowOfLastRecordNamed(TSitid& panel, const std::string& name);

// The phase powers a single-phase line of that name loses by, from the row of three under the
// panel's single-phase result cursors: its own copy's power on its phase and nothing on the
// others. The lines beside it in its row have cables, lengths and breakers of their own.
std::array<long double, 3> OwnSinglePhasePowers(const TSitid& panel, const std::string& name);

// The searches above for every line of a panel at once, each answered as the search answers it:
// the panel's chains walked once, each name's first scheme record and the row of each kind's
// result chains where a line's search stops (a row holding the name, or where the walk ends).
// Made for a walk over the panel's lines that changes none of its chains.
class PanelLineIndex {
public:
    explicit PanelLineIndex(TSitid& panel);
    // FirstSchemeGroupNamed.
    TCxemaGrupd* FirstSchemeGroup(const std::string& name) const;
    // SeekResultRowNamed: whether a row holds the name, and the row the cursors end on.
    template <typename Record>
    std::pair<bool, std::array<Record*, 3>> Row(const std::string& name) const;
    // Whether every name is that of one scheme record and every row of three-phase records
    // carries one name: a line's search then finds its own records alone.
    bool OneRecordAName() const { return oneRecordAName_; }

private:
    // A name with what it stands for; a key made of it is compared before its text, so that a
    // search among a panel's names compares the text of the one it finds alone, as a rule.
    template <typename Value>
    struct Entry {
        std::size_t key;
        const std::string* name;
        Value value;
    };
    template <typename Value>
    using Entries = std::vector<Entry<Value>>;
    template <typename Record>
    struct Rows {
        Entries<std::array<Record*, 3>> named;
        std::array<Record*, 3> end{};
    };
    template <typename Record>
    void Walk(TSitid& panel, Rows<Record>& rows);
    template <typename Record>
    const Rows<Record>& RowsOf() const;

    Entries<TCxemaGrupd*> scheme_;
    Rows<TFasaGrup1d> single_;
    Rows<TFasaGrup2d> two_;
    Rows<TFasaGrup3d> three_;
    bool oneRecordAName_ = true;
};

// What a line's loss reads of its panel, as the searches above answer for its name: the first
// scheme record of the name, that record's kind and the row of the kind's result chains where the
// kind's search stops (whether a row holds the name), and which records of that row carry the
// name (of a single- or two-phase line; the others of the row are other lines').
struct PanelLine {
    TCxemaGrupd* first = nullptr;
    int kind = 0;
    bool found = false;
    std::array<bool, 3> named{};
    // The row's records by phase when they are of this record type (the line's kind: 2 single-,
    // 3 two-, 4 three-phase), none otherwise.
    template <typename Record>
    std::array<Record*, 3> Row() const {
        std::array<Record*, 3> records{};
        if (kind == KindOf<Record>())
            for (int x = 0; x < 3; ++x) records[x] = static_cast<Record*>(row_[x]);
        return records;
    }
    template <typename Record>
    void SetRow(const std::array<Record*, 3>& records) {
        for (int x = 0; x < 3; ++x) row_[x] = records[x];
    }
    friend bool operator==(const PanelLine&, const PanelLine&) = default;

private:
    template <typename Record>
    static constexpr int KindOf() {
        if constexpr (std::is_same_v<Record, TFasaGrup1d>) return 2;
        if constexpr (std::is_same_v<Record, TFasaGrup2d>) return 3;
        return 4;
    }
    // One row of the line's kind: a panel keeps this of every line, and three rows of which two
    // stay empty would take more than twice the memory.
    std::array<void*, 3> row_{};
};

// The result cursors of the line's kind put on the row its search stops at, as the search puts
// them; false (nothing put) for a line of no kind with result chains.
bool PutCursorsOnRow(TSitid& panel, const PanelLine& line);

// Which records of a kind's result row carry the name: of a single- or two-phase line (kind 2
// or 3), whose row also holds other lines' records; none of another kind.
std::array<bool, 3> RecordsNamed(int kind, const std::array<TFasaGrup1d*, 3>& single,
                                 const std::array<TFasaGrup2d*, 3>& two, const std::string& name);

// Asks the memory for what a line's loss reads and writes of the records found for it, and for
// its scheme record's link to the next line, ahead of a walk that comes to it. Changes nothing.
void FetchPanelLine(const PanelLine& line);

// That of every line of a panel in the order of its scheme records, found once by the index
// above and kept for walks over the panel's lines while none of its chains changes.
class PanelLineRows {
public:
    explicit PanelLineRows(TSitid& panel);
    // As the index's: each line's search finds its own records alone.
    bool OneRecordAName() const { return oneRecordAName_; }
    const std::vector<PanelLine>& Lines() const { return lines_; }
    friend bool operator==(const PanelLineRows&, const PanelLineRows&) = default;

private:
    std::vector<PanelLine> lines_;
    bool oneRecordAName_ = true;
};

// Asks the memory for what the searches above read of the panel, ahead of a walk that searches
// each of its lines: the records of its scheme chain, of its three phase-record chains and of its
// nine result chains as far as the searches walk them, with the fields a line's loss and largest
// phase current read there. Changes nothing. A chain's next record is known only once the one
// before it has come from memory, so a chain walked alone waits for its records one at a time;
// walked a step each in turn, the thirteen chains have several records on their way at once.
void FetchPanelLines(const TSitid& panel);

}  // namespace selection

#pragma once
// The cable journals: one row per cable of the network, walked from the project tree. The same
// walk gives the journal window's grid, the painted journal pages and the rows of the Word report;
// their texts differ only where each form has its own wording.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TGrsed;
class TSitid;
class TCxemaGrupd;

// Which journal: 0 general, 1 substation section to main switchboards, 2 the panels of one main
// switchboard, 3 the group lines of one panel.
enum JournalKindValue {
    GeneralJournal = 0,
    SectionJournal = 1,
    SwitchboardJournal = 2,
    PanelJournal = 3
};

// One cable of a journal, with where its route starts.
struct JournalEntry {
    enum Cable { SwitchboardFeeder, PanelFeeder, GroupLine };
    enum Start { FromSection, FromSwitchboard, FromPanel };

    Cable cable = SwitchboardFeeder;
    const TGrsed* switchboard = nullptr;  // the switchboard walked (feeder rows) or the panel's
    const TSitid* panel = nullptr;        // panel feeder and group line rows
    const TCxemaGrupd* group = nullptr;   // group line rows
    // Panel feeders: the route starts at the substation section, at the switchboard or at the
    // panel numbered `startPanel` that feeds it in a cascade.
    Start start = FromSwitchboard;
    int startPanel = 0;
};

// The cables of the journal of that kind, in journal order; `number` is the switchboard (kind 2)
// or panel (kind 3) whose cables are listed. Switchboards in chain order, their panels in chain
// order, each panel's group lines in chain order; the tree's cursors end past the end. A cascade
// member starts at the panel that feeds it (its FeedingPanelNumber), wherever that panel stands
// in the chain; the grid, the pages and the report all take their starts from here.
std::vector<JournalEntry> JournalEntries(TGrsed& root, int journalKind, int number);

// The rows of a journal as one walk of JournalEntries lays them out (the tree's cursors left as
// it leaves them), without keeping an entry for each group line: any row's entry is found again
// from the walk's panels as long as the tree stays as it was.
class JournalLayout {
public:
    JournalLayout(TGrsed& root, int journalKind, int number);
    // The same walk also gives the entries of every row (the journal window's grid).
    JournalLayout(TGrsed& root, int journalKind, int number, std::vector<JournalEntry>& entries);
    std::size_t Rows() const { return rows_; }
    // Whether the tree still stands as the walk left it: the switchboard chain, and the panels
    // whose lines are rows, with their first records, stored counts and cursors where the walk
    // put them. Any walk or change of those since moves one of them; a change that moves none
    // is not seen here.
    bool StandsAsWalked(const TGrsed& root) const;
    // Calls `visit` with the entries of the rows from `first` up to `end` (not included), in
    // order, as JournalEntries gives them.
    void Visit(std::size_t first, std::size_t end,
               const std::function<void(const JournalEntry&)>& visit) const;

    // A panel's group lines among the rows: the walk took the first `count` of its chain.
    struct PanelLines {
        TGrsed* switchboard = nullptr;
        TSitid* panel = nullptr;
        std::size_t firstRow = 0;
        std::size_t count = 0;
    };

private:
    void Walk(TGrsed& root, int journalKind, int number, std::vector<JournalEntry>* entries);

    // The feeders' rows, which come before every group line.
    std::vector<JournalEntry> feeders_;
    std::vector<PanelLines> lines_;
    std::size_t rows_ = 0;
    // How the walk left the tree.
    struct PanelStand {
        const TCxemaGrupd* first = nullptr;
        const TCxemaGrupd* cursor = nullptr;
        int count = 0;
    };
    std::vector<PanelStand> stands_;
    const TGrsed* firstSwitchboard_ = nullptr;
    const TGrsed* switchboardCursor_ = nullptr;
    int switchboardCount_ = 0;
};

// The cells of a row in each form of the journal: the grid, the painted page and the Word report
// (the columns of the journal template's table). Every view takes as many as its row has.
inline constexpr int kJournalGridCells = 7;
inline constexpr int kJournalPageCells = 7;
inline constexpr int kJournalReportCells = 10;

// What the texts of a row on the painted page and in the report are made of, copied out of the
// tree: the row as it stood then, whatever becomes of the tree since.
struct JournalRowValues {
    JournalEntry::Cable cable = JournalEntry::SwitchboardFeeder;
    JournalEntry::Start start = JournalEntry::FromSwitchboard;
    int startPanel = 0;
    int switchboardNumber = 0;
    int panelNumber = 0;  // panel feeder and group line rows
    std::string cableName;
    std::string cableBrand;
    std::string groupName;  // group line rows
    int phaseKind = 0;      // group line rows: conductors
    // mm²: a panel feeder's the cascade's for a cascade head or member; 0 for a panel feeder
    // without a phase section.
    double phaseSection = 0;
    double neutralSection = 0;
    double length = 0;  // m
};
JournalRowValues JournalValuesOf(const JournalEntry& entry);
// The values of the rows of that journal, walked as JournalEntries walks them.
std::vector<JournalRowValues> JournalValues(TGrsed& root, int journalKind, int number);

// The cells of a row as the journal window's grid shows them: the running number `rowNumber`,
// designation, start, end, mark, cross-section, length.
std::vector<std::string> JournalGridRow(const JournalEntry& entry, int rowNumber);
// The texts of a row on the painted page: designation, start, end, route, mark, cross-section,
// length. Group lines are written as in the general journal or, for kind 3, as in the panel
// journal.
std::vector<std::string> JournalPageRow(const JournalEntry& entry, int journalKind);
std::vector<std::string> JournalPageRow(const JournalRowValues& row, int journalKind);
// The cells of a row of the Word report: the page texts and empty cells to the template's width.
std::vector<std::string> JournalReportRow(const JournalEntry& entry, int journalKind);

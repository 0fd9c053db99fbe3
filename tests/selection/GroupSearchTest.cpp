// The index of a panel's lines answers each search of a line's records as the searches walking
// the panel's chains answer it, whatever the order of the searches: names held once and names
// held twice, lines of every kind.
#include <string>
#include <vector>

#include "SelectionFixture.h"
#include "selection/GroupSearch.h"

namespace {

class PanelLineIndexTest : public SelectionTest {
protected:
    // A panel of a switchboard of its own.
    TSitid* PanelOf(int number, const std::vector<GroupLine>& lines) {
        TGrsed* sw = AddSwitchboard(number);
        TSitid* panel = AddPanel(sw, number, kCopperCable, kCopperCableRows, true);
        for (const GroupLine& line : lines) AddGroup(panel, line, kCopperCableRows);
        return panel;
    }

    // The search of the kind's result rows for the name, on the panel's cursors, against the
    // index's answer.
    template <typename Record>
    void ExpectSameRow(TSitid& panel, const std::array<ChainBlock<Record>, 3>& rows,
                       const selection::PanelLineIndex& index, const std::string& name) {
        const auto [found, row] = index.Row<Record>(name);
        EXPECT_EQ(found, selection::SeekResultRowNamed<Record>(panel, name)) << name;
        for (int x = 0; x < 3; ++x) EXPECT_EQ(row[x], rows[x].Cursor) << name << " " << x;
    }
};

GroupLine Line(const std::string& name, int kind, int phase = 0) {
    GroupLine line;
    line.name = name;
    line.kind = kind;
    line.power = 2;
    line.length = 20;
    line.phase = phase;
    return line;
}

TEST_F(PanelLineIndexTest, AnswersAsTheSearchesInAnyOrder) {
    struct Case {
        const char* what;
        std::vector<GroupLine> lines;
        bool oneRecordAName;
    };
    const Case cases[] = {
        {"every name once",
         {Line("А", 4), Line("Б", 2, 0), Line("В", 3), Line("Г", 2, 1), Line("Д", 4)},
         true},
        {"names twice",
         {Line("А", 4), Line("Б", 2, 0), Line("А", 4), Line("В", 3), Line("Б", 2, 2), Line("В", 3)},
         false},
    };
    const std::vector<std::string> forward = {"А", "Б", "В", "Г", "Д", "Е"};
    const std::vector<std::vector<std::string>> orders = {
        forward,
        {"Е", "Д", "Г", "В", "Б", "А"},
        {"В", "А", "В", "Д", "А", "Б", "Б", "Е", "Г"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSitid& panel = *PanelOf(++number, c.lines);
        const selection::PanelLineIndex index(panel);
        EXPECT_EQ(index.OneRecordAName(), c.oneRecordAName);
        for (const std::vector<std::string>& order : orders)
            for (const std::string& name : order) {
                EXPECT_EQ(index.FirstSchemeGroup(name),
                          selection::FirstSchemeGroupNamed(panel, name))
                    << name;
                ExpectSameRow(panel, panel.SinglePhaseByPhase, index, name);
                ExpectSameRow(panel, panel.TwoPhaseByPhase, index, name);
                ExpectSameRow(panel, panel.ThreePhaseByPhase, index, name);
            }
    }
}

}  // namespace

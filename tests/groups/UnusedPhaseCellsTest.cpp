// "Результаты" > "Группы": a phase that a line does not load shows nothing in any of its cells
// (current, breaker rating, loss, deviation, cos phi), whichever phase it is and whatever the
// line's kind; a "0" would read as a current measured on it.

#include "GroupsFixture.h"
#include "groups/Dan12.h"

namespace {

using Cells = std::vector<std::string>;

// The first cell of each phase's five: current, rating, loss, deviation, cos phi.
constexpr int kPhaseCells[] = {4, 9, 12, 15, 19};

class UnusedPhaseCellsTest : public GroupDialogTest {};

TEST_F(UnusedPhaseCellsTest, AreEmptyOnEveryLineKind) {
    TakeTheFirstSeriesEveryTime();
    OpenGroupWindow();
    // Three single-phase lines of 3, 2 and 1 kW on the empty panel: the largest goes to A, the
    // next to B, the last to C.
    for (const auto& [name, power] : {std::pair{"Гр1", "3"}, {"Гр2", "2"}, {"Гр3", "1"}}) {
        Entry line;
        line.name = name;
        line.cable = std::string("К") + name;
        line.power = power;
        EnterLine(line, {});
    }
    // A two-phase line on three conductors: one phase stays free.
    Entry two;
    two.name = "Гр4";
    two.cable = "К4";
    two.conductors = "3";
    two.table = kCable3;
    two.power = "4";
    EnterLine(two, {});
    responder_.VerifyDone();
    Click(*Dan1->ok);

    const std::vector<Cells> rows = ShowGroupResults("1");
    ASSERT_EQ(rows.size(), 5u);
    std::vector<int> loadedBy = {0, 0, 0};
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Cells& row = rows[r];
        SCOPED_TRACE(row[0]);
        ASSERT_EQ(row.size(), 23u);
        int loaded = 0;
        for (int phase = 0; phase < 3; ++phase) {
            const bool used = !row[4 + phase].empty();
            loaded += used;
            if (used && r < 4) ++loadedBy[phase];
            for (int first : kPhaseCells)
                EXPECT_EQ(row[first + phase].empty(), !used)
                    << "cell " << first + phase << " \"" << row[first + phase] << "\"";
        }
        EXPECT_EQ(loaded, r < 4 ? 1 : 2);
    }
    // The single-phase lines are one on each phase.
    EXPECT_EQ(loadedBy, (std::vector<int>{1, 1, 1}));
}

}  // namespace

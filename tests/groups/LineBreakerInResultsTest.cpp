// A two- or three-phase line has one breaker, chosen for its largest phase current: "Результаты"
// > "Группы" shows that breaker in the rating cell of every phase the line loads, however
// unevenly its load is spread over them.

#include "GroupsFixture.h"
#include "groups/Dan12.h"
#include "platform/Conversions.h"

namespace {

using Cells = std::vector<std::string>;

struct LineCase {
    const char* what;
    const char* conductors;
    const char* power;  // typed into the group window when the load is balanced
    const char* cosPhi;
    Cells phasePowers;  // typed into the unbalanced-load dialog; none: balanced
    Cells phaseCosPhi;
    Cells currents;  // "IA", "IB", "IC"
    Cells ratings;   // "Ном. ток авт. A", "B", "C"
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.what;
}

// A phase current is P x 1000 / (380 / sqrt 3 x cos phi), 380 / sqrt 3 = 219.393 V, to 0.01 A;
// the breaker the first rating of the series above the largest of them. On the empty panel the
// largest part goes to phase A, the next to B.
const LineCase kLines[] = {
    // 2, 3 and 4 kW at 0.9, placed 4, 3 and 2 kW on A, B and C: 4000 / 197.454 = 20.26 A,
    // 15.19 A and 10.13 A; one breaker of 25 A, not 25, 16 and 12.5 A.
    {"ThreePhasesUnbalanced",
     "4",
     "",
     "",
     {"2", "3", "4"},
     {"0,9", "0,9", "0,9"},
     {"20,26", "15,19", "10,13"},
     {"25", "25", "25"}},
    // 2 kW at 0.9 and 4 kW at 0.8, placed on B and A: 2000 / 197.454 = 10.13 A on B and
    // 4000 / 175.515 = 22.79 A on A, C free; one two-pole breaker of 25 A, not 25 and 12.5 A.
    {"TwoPhasesUnbalanced",
     "3",
     "",
     "",
     {"2", "4"},
     {"0,9", "0,8"},
     {"22,79", "10,13", ""},
     {"25", "25", ""}},
    // 6.582 kW in three equal parts at cos phi 1: 2194 / 219.393 = 10.0003 -> 10 A, a rating of
    // the series; the breaker is the one above it, 12.5 A, not 10 A.
    {"ThreePhasesBalancedOnARating",
     "4",
     "6,582",
     "1",
     {},
     {},
     {"10", "10", "10"},
     {"12,5", "12,5", "12,5"}},
};

class LineBreakerInResultsTest : public GroupDialogTest,
                                 public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineBreakerInResultsTest, EveryLoadedPhaseShowsTheLinesBreaker) {
    const LineCase& c = GetParam();
    OpenGroupWindow();
    Entry line;
    line.conductors = c.conductors;
    line.table = std::string(c.conductors) == "4" ? kCable4 : kCable3;
    if (c.phasePowers.empty()) {
        line.power = c.power;
        line.cosPhi = c.cosPhi;
    }
    Fill(line);
    if (!c.phasePowers.empty()) EnterUnbalancedLoad(c.phasePowers, c.phaseCosPhi);
    ExpectBreakerDialogs(kNewProjectBreakers);
    Apply();
    responder_.VerifyDone();
    Click(*Dan1->ok);

    const std::vector<Cells> rows = ShowGroupResults("1");
    ASSERT_EQ(rows.size(), 2u);
    const Cells& row = rows[1];
    ASSERT_EQ(row.size(), 23u);
    EXPECT_EQ(row[0], "Гр1");
    EXPECT_EQ((Cells{row[4], row[5], row[6]}), c.currents);
    EXPECT_EQ((Cells{row[9], row[10], row[11]}), c.ratings);
    // The breaker the line was given, and the one its cells show.
    const TCxemaGrupd* added = SchemeRecord("Гр1");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(platform::FloatToStr(added->BreakerRating), c.ratings[0]);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineBreakerInResultsTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace

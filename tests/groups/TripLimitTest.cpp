// A new line held against its breaker as the group line window takes it, at the limit the
// phase-zero loop sets: the single-phase current at the line's end is a third of |2 Z1 + Z0|,
// where the line's phase conductor and breaker stand in Z1 and its phase, three times its return
// conductor and its breaker in Z0. And the fault currents the results windows then show.
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "GroupsFixture.h"
#include "app/Mainform.h"
#include "documents/ResultTable.h"
#include "groups/Dan12.h"

namespace {

// A ТМ-630/10 (630 kVA, uk 5.5 %, Pk 7600 W) behind the default 180 MVA, breakers of a series
// tripping at 10 times their rating.
class ProjectTransformerTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        WriteTransformerBase({{"ТМ-630/10", 630, 5.5, 7600}});
        ProjectRoot->TransformerName = "ТМ-630/10";
        WriteBreakerBase(BreakerSeries({1600, 1600, 1600, 1600}, 10));
    }
};

struct LimitCase {
    const char* length;  // m
    double section;      // mm2 the line ends on
    double current;      // A at its end
};

// A ТМ-630/10 (RT 3.0637, XT 13.6281 mOhm) behind 180 MVA (Xs 0.8889); the switchboard and the
// panel on feeders of no length, each behind a breaker of under 63 A (the 50 A row: 7 + j4.5)
// and the switchboard's contacts (0.3 + j0.14). A line of 2.2 kW on one phase (10 A, breaker
// 12.5 A of a series tripping at 10 times its rating: 125 A) on wire in air, copper at 65 C:
// 1.5 mm2 14.157527 + j0.113, 2.5 mm2 8.494516 + j0.104 mOhm/m.
//   Z1 = 24.3637 + 14.1575 L + j(28.1570 + 0.113 L), Z0 = 54.3637 + 56.6301 L + j(27.2681 +
//   0.452 L); Z = |2 Z1 + Z0| / 3, above 700 mOhm the arc factor 0.7: I = 400 / (sqrt 3 Z) x 0.7.
//   44 m on 1.5 mm2: Z = 1280.78, 126.2 A > 125 A, kept;
//   45 m on 1.5 mm2: Z = 1309.09, 123.5 A, too little: raised to 2.5 mm2, Z = 799.74, 202.1 A.
class TripLimitTest : public ProjectTransformerTest,
                      public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TripLimitTest, TheLineTripsItsBreakerAtItsEnd) {
    const LimitCase& c = GetParam();
    OpenGroupWindow();
    Entry line;
    line.length = c.length;
    EnterLine(line, kNewProjectBreakers);
    const TCxemaGrupd* added = SchemeRecord("Гр1");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->BreakerRating, 12.5);
    EXPECT_EQ(added->CrossSection, c.section);
    EXPECT_DOUBLE_EQ(added->SinglePhaseFaultCurrent, c.current);
}

INSTANTIATE_TEST_SUITE_P(Lengths, TripLimitTest,
                         ::testing::Values(LimitCase{"44", 1.5, 126.2},
                                           LimitCase{"45", 2.5, 202.1}));

// The single-phase current, the smallest, by the phase-zero loop with the conductors at 65 C and
// the arc factor; the three-phase and surge currents, the largest, bolted with the conductors at
// 20 C; breakers below 50 A with the 50 A row of coils and contacts.
// The ТМ-630/10 (RT 3.0637, XT 13.6281 mOhm) behind 180 MVA (Xs 0.8889); switchboard 1 on 50 m and
// panel 1 on 30 m of the copper feeder cable in air, a line of 2.2 kW on one phase (10 A) of 20 m
// of copper wire in air. The program takes 4 mm2 (protective 4 mm2) for both feeders, 16 A for the
// switchboard's breaker, 12.5 A for the panel's and the line's (a series tripping at 10 times its
// rating), and raises the line to 2.5 mm2 for its breaker. Every breaker takes the 50 A row
// (7 + j4.5), the switchboard's supply the contacts (0.3 + j0.14). Copper: 4 mm2 at 65 C 5.309073,
// at 20 C 4.45, x0 0.095; 2.5 mm2 at 65 C 8.494516, x0 0.104 mOhm/m.
//   Single-phase, a third of |2 Z1 + Z0|, the arc factor (0.7 above 700 mOhm):
//     switchboard Z1 = 3.0637 + 265.4536 + 7.3 + j(0.8889 + 13.6281 + 4.75 + 4.64),
//       Z0 = 3.0637 + 30 + 4 x 265.4536 + 7.3 + j(13.6281 + 4 x 4.75 + 4.64): Z = 552.000,
//       arc factor 0.55 - 1.104 + 2.34947 - 0.12 x 8.2031 = 0.81109, I = 400 / (sqrt 3 x 552.0)
//       x 0.81109 = 339.3 A;
//     panel 1 adds 2 Z1 + Z0 = 6 x 159.2722 + 3 x 7 + j(6 x 2.85 + 3 x 4.5) to the loop:
//       Z = 877.663, I = 400 / (sqrt 3 x 877.663) x 0.7 = 184.2 A;
//     the line adds 6 x 169.8903 + 3 x 7 + j(6 x 2.08 + 3 x 4.5): Z = 1224.507, 132.0 A.
//   Three-phase, |Z1| at 20 C with system, breakers and contacts, no arc:
//     switchboard |232.8637 + j23.9070| = 234.088, I = 400 / (sqrt 3 x 234.088) = 986.6 A;
//     panel 1 |373.3637 + j31.2570| = 374.670, 616.4 A.
//   Surge, conductors and transformer only: switchboard R = 225.5637, X = 18.3781, 1.02045 kA,
//     Ta = 0.00026 s, k = 1.0000: sqrt 2 x 1.02045 = 1.44 kA; panel 1 R = 359.0637, X = 21.2281,
//     0.64205 kA: 0.91 kA.
class FaultCurrentsShownTest : public ProjectTransformerTest {
protected:
    void SetUp() override {
        ProjectTransformerTest::SetUp();
        sw->SwitchboardFeederLength = 50;
        panel->FeederLength = 30;
    }
};

TEST_F(FaultCurrentsShownTest, TheResultsWindowsShowTheSmallestAndTheLargestCurrents) {
    OpenGroupWindow();
    Entry line;
    line.length = "20";
    EnterLine(line, kNewProjectBreakers);
    Click(*Dan1->ok);
    const TCxemaGrupd* added = SchemeRecord("Гр1");
    ASSERT_NE(added, nullptr);
    // What the currents below are worked for.
    ASSERT_EQ(sw->SwitchboardSection, 4);
    ASSERT_EQ(sw->SwitchboardBreakerRating, 16);
    ASSERT_EQ(panel->FeederSection, 4);
    ASSERT_EQ(panel->PanelBreakerRating, 12.5);
    ASSERT_EQ(added->CrossSection, 2.5);
    ASSERT_EQ(added->BreakerRating, 12.5);

    // "Результаты" > "Щиты": the single-phase, three-phase and surge currents.
    Form1->N55->trigger();
    ASSERT_NE(Form4, nullptr);
    const QTableWidget& network = *Form4->StringGrid1;
    ASSERT_EQ(network.rowCount(), 3);
    const std::vector<std::string> board = RowOf(network, 1);
    const std::vector<std::string> panel1 = RowOf(network, 2);
    ASSERT_EQ(board.size(), 15u);
    EXPECT_EQ(board[0], "Грщ-1");
    EXPECT_EQ((std::vector<std::string>{board[12], board[13], board[14]}),
              (std::vector<std::string>{"339,3", "986,6", "1,44"}));
    EXPECT_EQ(panel1[0], "Щит-1");
    EXPECT_EQ((std::vector<std::string>{panel1[12], panel1[13], panel1[14]}),
              (std::vector<std::string>{"184,2", "616,4", "0,91"}));

    // "Результаты" > "Группы", panel 1: the line's single-phase current at its end.
    const std::vector<std::vector<std::string>> groups = ShowGroupResults("1");
    ASSERT_EQ(groups.size(), 2u);
    const std::vector<std::string>& row = groups[1];
    EXPECT_EQ(row[0], "Гр1");
    EXPECT_EQ(row[22], "132");
}

}  // namespace

// The shared current and cos phi formulas and the neutral current.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "CalcSupport.h"
#include "calc/Formulas.h"
#include "calc/Recalculation.h"

namespace {

// U = 380 / sqrt(3) = 219.39310229205...
TEST(Formulas, PhaseVoltage) {
    EXPECT_NEAR(PhaseVoltage(), 219.3931022920578, 1e-12);
}

struct CurrentCase {
    const char* what;
    bool threePhase;
    long double power;
    double cosPhi;
    double expected;
    double tolerance;  // 0: rounded to hundredths
};

TEST(Formulas, PhaseAndThreePhaseCurrents) {
    const std::vector<CurrentCase> cases = {
        // 10000 / (219.3931 * 0.9) = 50.6448 -> 50.64
        {"phase, 10 kW at 0.9", false, 10.0L, 0.9, 50.64, 0},
        // 10000 / (sqrt(3) * 380 * 0.9) = 16.8816 -> 16.88
        {"three-phase, 10 kW at 0.9", true, 10.0L, 0.9, 16.88, 0},
        // 5 / (219.3931 * 0.8) = 0.0284877, below 0.01 kW: not rounded
        {"phase, 0.005 kW at 0.8", false, 0.005L, 0.8, 0.02848767775606706, 1e-15},
        // 5 / 219.3931 = 0.022790142...
        {"phase, 0.005 kW at 1", false, 0.005L, 1.0, 0.022790142204853647, 1e-15},
        // 10 / 219.3931 = 0.04558, at 0.01 kW: rounded
        {"phase, 0.01 kW at 1", false, 0.01L, 1.0, 0.05, 0},
        {"phase, 1 kW at 1", false, 1.0L, 1.0, 4.56, 0},
        {"phase, 4 kW at 1", false, 4.0L, 1.0, 18.23, 0},
        // 6000 / 658.1793 = 9.116
        {"three-phase, 6 kW at 1", true, 6.0L, 1.0, 9.12, 0},
        {"phase, cos phi 0", false, 25.0L, 0.0, 0.0, 0},
        {"three-phase, cos phi 0", true, 25.0L, 0.0, 0.0, 0},
        {"phase, no power", false, 0.0L, 0.8, 0.0, 0},
        // 4 / 219.3931 = 0.0182321...
        {"phase, 0.004 kW at 1", false, 0.004L, 1.0, 0.01823211376388292, 1e-15},
    };
    for (const CurrentCase& c : cases) {
        const double current =
            c.threePhase ? ThreePhaseCurrent(c.power, c.cosPhi) : PhaseCurrent(c.power, c.cosPhi);
        if (c.tolerance == 0)
            EXPECT_EQ(current, Hundredths(c.expected)) << c.what;
        else
            EXPECT_NEAR(current, c.expected, c.tolerance) << c.what;
    }
}

TEST(Formulas, PhaseCurrentOfANonNumberIsNotRounded) {
    const double current = PhaseCurrent(std::numeric_limits<long double>::quiet_NaN(), 1.0);
    EXPECT_TRUE(std::isnan(current));
}

struct AggregateCase {
    const char* what;
    std::vector<std::pair<double, double>> contributions;  // weight, cos phi
    double before;
    ZeroCosPhi zero;
    double expected;
};

TEST(Formulas, AggregateCosPhi) {
    const std::vector<AggregateCase> cases = {
        // Pa = 10 + 6 = 16, Pr = 0 + 8 = 8, S = 17.8885, 16 / 17.8885 = 0.894 -> 0.89
        {"10 at 1.0 and 10 at 0.6", {{10, 1.0}, {10, 0.6}}, 1.0, ZeroCosPhi::BecomesOne, 0.89},
        {"one load at 0.004 rounds to 0.00: 1.0", {{5, 0.004}}, 0.7, ZeroCosPhi::BecomesOne, 1.0},
        {"the switchboard rule keeps the 0.0", {{5, 0.004}}, 0.7, ZeroCosPhi::StaysZero, 0.0},
        // A phase without current has the cos phi of no load, whatever it had before.
        {"no weight gives the cos phi of no load",
         {{0, 0.5}, {0, 0.8}},
         0.75,
         ZeroCosPhi::BecomesOne,
         1.0},
        // Pa = 3 * 0.8 = 2.4, Pr = 1.8, ratio 0.8 exactly enough: 0.80
        {"a zero weight after a load changes nothing",
         {{3, 0.8}, {0, 0.1}},
         1.0,
         ZeroCosPhi::BecomesOne,
         0.8},
        // Pa = 20 * 0.85 + 10 * 0.5 = 22, Pr = 20 * 0.52678 + 10 * 0.86603 = 19.196,
        // S = 29.197, 22 / 29.197 = 0.7535 -> 0.75
        {"currents as weights", {{20, 0.85}, {10, 0.5}}, 1.0, ZeroCosPhi::BecomesOne, 0.75},
    };
    for (const AggregateCase& c : cases) {
        CosPhiSums sums;
        double target = c.before;
        for (const auto& [weight, cosPhi] : c.contributions)
            AggregateCosPhi(sums, weight, cosPhi, target, c.zero);
        EXPECT_EQ(target, Hundredths(c.expected)) << c.what;
    }
}

// Each contribution adds weight x cos and weight x sin(acos(cos)) to the last bit, whatever the
// contributions before it: the same few cos values again and again, and many different ones.
TEST(Formulas, CosPhiSumsAddTheSineOfEachValueToTheLastBit) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> few(75, 100);
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    CosPhiSums sums;
    double active = 0;
    double reactive = 0;
    for (int i = 0; i < 50000; ++i) {
        const double cosPhi = i % 3 ? few(random) / 100.0 : any(random);
        const double weight = 1 + i % 7;
        sums.Add(weight, cosPhi);
        active += weight * cosPhi;
        reactive += weight * std::sin(std::acos(cosPhi));
        ASSERT_EQ(sums.Active, active) << i;
        ASSERT_EQ(sums.Reactive, reactive) << i;
    }
}

// The passes add their contributions with CosPhiAggregate, which rounds once at the end: the
// stored value must be the one the shared rule leaves after the same contributions (and the
// cos phi of no load, 1.0, after none).
TEST(Formulas, RoundingOnceAtTheEndLeavesTheSameValue) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> weights(0, 4);  // many zero weights
    std::uniform_int_distribution<int> hundredths(0, 100);
    for (int round = 0; round < 2000; ++round) {
        const ZeroCosPhi zero = round % 2 ? ZeroCosPhi::BecomesOne : ZeroCosPhi::StaysZero;
        CosPhiSums sums;
        CosPhiAggregate aggregate;
        double stepwise = round % 5 ? 0.42 : 1.0;
        double atTheEnd = 0.42;
        for (int i = round % 5; i > 0; --i) {
            const double weight = weights(random) * 3.7;
            const double cosPhi = hundredths(random) / 100.0;
            AggregateCosPhi(sums, weight, cosPhi, stepwise, zero);
            aggregate.Add(weight, cosPhi);
        }
        aggregate.StoreInto(atTheEnd, zero);
        ASSERT_EQ(atTheEnd, stepwise) << "round " << round;
    }
}

struct NeutralCase {
    std::array<double, 3> current;
    std::array<double, 3> cosPhi;
    double expected;
};

// The neutral current is the phasor sum of the phase currents, B at -120 and C at +120 degrees
// from A, each lagging by its own phi. At equal cos phi: sqrt(a^2 + b^2 + c^2 - ab - bc - ca),
// whatever the order of the phases.
TEST(Formulas, NeutralCurrent) {
    const std::array<double, 3> one = {1, 1, 1};
    const std::vector<NeutralCase> cases = {
        {{10, 10, 10}, one, 0},
        {{4.56, 4.56, 4.56}, one, 0},
        {{0, 0, 0}, one, 0},
        // One phase alone: that phase's current.
        {{10, 0, 0}, one, 10},
        {{0, 0, 10}, one, 10},
        {{0, 7.5, 0}, one, 7.5},
        // 100 + 100 + 400 - 100 - 200 - 200 = 100.
        {{10, 10, 20}, one, 10},
        {{20, 20, 10}, one, 10},
        {{10, 20, 20}, one, 10},
        // 100 + 400 + 900 - 200 - 600 - 300 = 300: 17.32 in either order.
        {{10, 20, 30}, one, 17.32},
        {{30, 20, 10}, one, 17.32},
        // Two phases: 100 + 400 - 200 = 300.
        {{0, 10, 20}, one, 17.32},
        {{20, 10, 0}, one, 17.32},
        // 144 + 100 + 64 - 120 - 80 - 96 = 12.
        {{12, 10, 8}, one, 3.46},
        // 1024 + 900 + 324 - 960 - 540 - 576 = 172.
        {{32, 30, 18}, one, 13.11},
        // Equal cos phi other than 1 turns the whole sum and leaves its size.
        {{30, 20, 10}, {0.8, 0.8, 0.8}, 17.32},
        // A two-phase line, A 22.79 A at 0.8 (P 18.232, Q 13.674) and B 10.13 A at 0.9 (P 9.117,
        // Q 4.416): Re = 18.232 - 4.559 - 3.824 = 9.849, Im = -13.674 + 2.208 - 7.896 = -19.362.
        {{22.79, 10.13, 0}, {0.8, 0.9, 1}, 21.72},
        // The same on B and C: C 120 degrees behind B as B is behind A.
        {{0, 22.79, 10.13}, {1, 0.8, 0.9}, 21.72},
        // On A and C, C ahead of A: Re = 18.232 - 4.559 + 3.824 = 17.497,
        // Im = -13.674 + 2.208 + 7.896 = -3.570.
        {{22.79, 0, 10.13}, {0.8, 1, 0.9}, 17.86},
        // Equal currents at unequal cos phi do not cancel: P 10, 8, 6 and Q 0, 6, 8,
        // Re = 10 - 7 + 1.732 = 4.732, Im = 7 - 1.732 = 5.268.
        {{10, 10, 10}, {1, 0.8, 0.6}, 7.08},
        // A cos phi outside (0, 1] counts as 1; that of a phase without current changes nothing.
        {{10, 0, 0}, {1, 0, 0}, 10},
        {{10, 10, 20}, {1.2, -1, 0}, 10},
    };
    for (const NeutralCase& c : cases)
        EXPECT_EQ(NetworkCalculation::NeutralCurrent(c.current, c.cosPhi), Hundredths(c.expected))
            << c.current[0] << ", " << c.current[1] << ", " << c.current[2] << " at " << c.cosPhi[0]
            << ", " << c.cosPhi[1] << ", " << c.cosPhi[2];
}

}  // namespace

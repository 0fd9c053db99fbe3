// A trunk built as a user builds it (the connection window's "Магистральная", the lines in the
// group line window): each segment carries the breaker that protects it, and the trunk breaker
// is graded above every breaker it feeds, the head's own input breaker included.
//
// The supply of every case: ТМ-400/10, switchboard 1 on 20 m of ВВГз4 in the ground at 15 °C,
// the panels on ВВГв4 in air. ВВГв4's allowed currents: 4 mm² 32 A, 6 mm² 38 A, 10 mm² 50 A,
// 16 mm² 69 A, 25 mm² 87 A; at 45 °C in air they are taken by 0,71.
#include <gtest/gtest.h>

#include "ProjectScript.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "selection/SelectionSupport.h"

namespace {

using namespace script;

// A line of four wires at cos 0,85 on 10 m of ВВГв4: 2 kW is 2000 / (√3 · 380 · 0,85) = 3,57 A
// (C4), 9 kW is 16,09 A (C20).
Line FourWires(const std::string& name, const std::string& power) {
    return {name, "4", power, "0,85", "10", "ВВГв4.xml"};
}

Project Trunk(std::vector<Panel> panels) {
    return {"ТМ-400/10", {{"1", "20", std::move(panels), "ВВГз4.xml"}}, {}, {}};
}

// Head 1 (15 m) with 2 kW, member 2 behind it (10 m) and member 3 behind 2 (10 m) with 9 kW
// each; the members' feeders at `memberTemperature`.
Project ThreePanelTrunk(bool sectionByLoad, const std::string& memberTemperature) {
    Panel head = Radial("1", "15", "ВВГв4.xml", {FourWires("1.1", "2")});
    Panel second = Member(Radial("2", "10", "ВВГв4.xml", {FourWires("2.1", "9")}), "1");
    Panel third = Member(Radial("3", "10", "ВВГв4.xml", {FourWires("3.1", "9")}), "2");
    for (Panel* p : {&second, &third}) {
        p->sectionByLoad = sectionByLoad;
        p->temperature = memberTemperature;
    }
    return Trunk({head, second, third});
}

class TrunkProtection : public ProjectScriptTest {
protected:
    TSitid& PanelNumbered(int number) {
        TSitid* found = nullptr;
        for (TSitid* p : chains::PanelsOf(*ProjectRoot->Switchboards.First))
            if (p->PanelNumber == number) found = p;
        EXPECT_NE(found, nullptr) << "panel " << number;
        return found ? *found : *ProjectRoot->Switchboards.First->Panels.First;
    }
    // The segment a panel is fed by along the trunk.
    double Segment(int number) { return selection::CascadeSection(PanelNumbered(number)); }
};

// With "Сечение в зависимости от нагрузки" the segment 1 -> 2 carries 2 · 16,09 = 32,2 A, for
// which 6 mm² (38 A) would do, but it feeds panels 2 and 3 and the only breaker ahead of it is
// the trunk breaker: 3,57 + 2 · 16,09 = 35,75 A gives C40, so it needs 10 mm² (50 A >= 40).
// The segment 2 -> 3 feeds panel 3 alone, whose input breaker C20 protects it: 4 mm² (32 A).
TEST_F(TrunkProtection, ASegmentFeedingFurtherPanelsCarriesTheTrunkBreaker) {
    Build(ThreePanelTrunk(true, "25"));
    responder_.VerifyDone();
    ASSERT_EQ(PanelNumbered(1).TrunkBreakerRating, 40);
    ASSERT_EQ(PanelNumbered(3).PanelBreakerRating, 20);
    EXPECT_GE(Segment(2), 10);
    EXPECT_EQ(Segment(3), 4);
}

// Head 1 (15 m) with 30 kW at cos 0,85 (53,62 A, 63 A), members 2 (40 m) and 3 behind it (30 m)
// with 5 kW (8,94 A, C10) each: the trunk breaker is 80 A, and the segment 1 -> 2, which carries
// 17,9 A, needs 25 mm² (87 A >= 80; 16 mm² carries 69 A).
TEST_F(TrunkProtection, ASegmentBehindAnEightyAmpereTrunkBreakerCarriesIt) {
    Panel head = Radial("1", "15", "ВВГв4.xml", {FourWires("1.1", "30")});
    Panel second = Member(Radial("2", "40", "ВВГв4.xml", {FourWires("2.1", "5")}), "1");
    Panel third = Member(Radial("3", "30", "ВВГв4.xml", {FourWires("3.1", "5")}), "2");
    second.sectionByLoad = third.sectionByLoad = true;
    Build(Trunk({head, second, third}));
    responder_.VerifyDone();
    ASSERT_EQ(PanelNumbered(1).TrunkBreakerRating, 80);
    EXPECT_GE(Segment(2), 25);
}

// With one cross-section for the trunk every segment carries the trunk breaker C40 at its own
// temperature: the head's at 25 °C needs 10 mm² (50 A); members at 45 °C need 16 mm²
// (10 mm²: 50 · 0,71 = 35,5 A < 40; 16 mm²: 69 · 0,71 = 49,0 A). All at 25 °C the one section
// stays the head's 10 mm².
struct OneSectionCase {
    const char* memberTemperature;
    double section;
};

class OneSectionForTheTrunk : public TrunkProtection,
                              public ::testing::WithParamInterface<OneSectionCase> {};

TEST_P(OneSectionForTheTrunk, IsTheLargestAnySegmentNeedsForTheTrunkBreaker) {
    Build(ThreePanelTrunk(false, GetParam().memberTemperature));
    responder_.VerifyDone();
    ASSERT_EQ(PanelNumbered(1).TrunkBreakerRating, 40);
    for (int panel : {1, 2, 3}) EXPECT_EQ(Segment(panel), GetParam().section) << panel;
}

INSTANTIATE_TEST_SUITE_P(Temperatures, OneSectionForTheTrunk,
                         ::testing::Values(OneSectionCase{"25", 10}, OneSectionCase{"45", 16}));

// The trunk breaker stands ahead of the head's own input breaker as well as the members'.
struct GradingCase {
    const char* name;
    std::vector<Line> headLines;
    Line memberLine;
    double trunk;
};

class TrunkBreakerGrading : public TrunkProtection,
                            public ::testing::WithParamInterface<GradingCase> {};

TEST_P(TrunkBreakerGrading, IsAStepAboveTheHeadsOwnInputBreakerAndEveryMembers) {
    const GradingCase& c = GetParam();
    Panel head = Radial("1", "15", "ВВГв4.xml", c.headLines);
    Panel member = Member(Radial("2", "40", "ВВГв4.xml", {c.memberLine}), "1");
    member.sectionByLoad = true;
    Build(Trunk({head, member}));
    responder_.VerifyDone();
    const TSitid& h = PanelNumbered(1);
    const TSitid& m = PanelNumbered(2);
    EXPECT_GT(h.TrunkBreakerRating, h.PanelBreakerRating);
    EXPECT_GT(h.TrunkBreakerRating, m.PanelBreakerRating);
    EXPECT_EQ(h.TrunkBreakerRating, c.trunk);
}

INSTANTIATE_TEST_SUITE_P(
    Trunks, TrunkBreakerGrading,
    ::testing::Values(
        // 11,6 kW at cos 0,8 is 22,03 A (C25) and 0,2 kW at cos 1 on one phase 0,91 A (1 A): the
        // head's input is a step above its largest line, C32; the trunk's load, 22,94 + 0,91 A,
        // alone gives C25, under the head's C32. Sound: 40 A.
        GradingCase{"TwoLinesOnTheHead",
                    {{"1.1", "4", "11,6", "0,8", "10", "ВВГв4.xml"},
                     {"1.2", "2", "0,2", "1", "10", "ВВГв2.xml"}},
                    {"2.1", "2", "0,2", "1", "10", "ВВГв2.xml"},
                    40},
        // 30 kW at cos 0,85 is 53,62 A (63 A, and the head's input 63 A by the one-line rule);
        // 2 kW at cos 0,95 on one phase is 9,57 A (C10). The trunk's load gives 63 A, equal to
        // the head's input. Sound: 80 A.
        GradingCase{"OneLineOnTheHead",
                    {{"1.1", "4", "30", "0,85", "10", "ВВГв4.xml"}},
                    {"2.1", "2", "2", "0,95", "10", "ВВГв2.xml"},
                    80}),
    [](const ::testing::TestParamInfo<GradingCase>& info) { return info.param.name; });

}  // namespace

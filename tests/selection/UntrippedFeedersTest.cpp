// Which feeder breakers count as not tripping on the fault currents stored on a switchboard and
// its panels: the breaker feeding the switchboard at the switchboard, a radial panel's feeder
// breaker at the panel, and a cascade's trunk breaker at every panel of the cascade.
#include <functional>
#include <vector>

#include "ChecksFixture.h"
#include "selection/ProjectWalks.h"

namespace {

using Kind = selection::UntrippedFeeder::Kind;

struct FeederCase {
    const char* what;
    std::function<void(TGrsed& sw, TSitid& radial, TSitid& head, TSitid& member)> change;
    std::vector<selection::UntrippedFeeder> untripped;
};

void PrintTo(const FeederCase& c, std::ostream* os) {
    *os << c.what;
}

// Switchboard 1 behind a "B3" of 160 A (multiplicity 10: trips above 1600 A); radial panel 1
// behind a "B3" of 100 A (above 1000 A); the cascade of head 2 and member 3 behind the head's
// trunk breaker "B3" of 80 A (above 800 A). Every stored current is above its trip current.
class UntrippedFeeders : public ChecksTest, public ::testing::WithParamInterface<FeederCase> {
protected:
    void SetUp() override {
        ChecksTest::SetUp();
        BuildProject();
        sw->SwitchboardFaultCurrent1 = 1600.1;
        panel->PanelBreakerType = "B3";
        panel->FeederBreakerRating = 100;
        panel->PanelFaultCurrent1 = 1000.1;
        head = AddPanel(sw, 2, kCopperCable, kCopperCableRows, true, 0, true);
        head->TrunkBreakerType = "B3";
        head->TrunkBreakerRating = 80;
        head->FeederSection2 = 25;
        head->PanelFaultCurrent1 = 900;
        member = AddPanel(sw, 3, kCopperCable, kCopperCableRows, true, 2, false, 2);
        member->FeederSection2 = 25;
        member->PanelFaultCurrent1 = 800.1;
    }
    TSitid* head = nullptr;
    TSitid* member = nullptr;
};

TEST_P(UntrippedFeeders, AreThoseWhoseTripCurrentTheFaultDoesNotExceed) {
    GetParam().change(*sw, *panel, *head, *member);
    EXPECT_EQ(selection::UntrippedFeedersOf(*sw), GetParam().untripped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UntrippedFeeders,
    ::testing::Values(
        FeederCase{"every one trips", [](TGrsed&, TSitid&, TSitid&, TSitid&) {}, {}},
        FeederCase{
            "the switchboard's at its trip current",
            [](TGrsed& sw, TSitid&, TSitid&, TSitid&) { sw.SwitchboardFaultCurrent1 = 1600; },
            {{Kind::Switchboard, 1}}},
        FeederCase{"the switchboard's without a current computed",
                   [](TGrsed& sw, TSitid&, TSitid&, TSitid&) { sw.SwitchboardFaultCurrent1 = 0; },
                   {}},
        FeederCase{"a series the base does not hold",
                   [](TGrsed& sw, TSitid&, TSitid&, TSitid&) {
                       sw.SwitchboardBreakerType = "X9";
                       sw.SwitchboardFaultCurrent1 = 10;
                   },
                   {}},
        FeederCase{
            "the radial panel's at its trip current",
            [](TGrsed&, TSitid& radial, TSitid&, TSitid&) { radial.PanelFaultCurrent1 = 1000; },
            {{Kind::Panel, 1}}},
        FeederCase{"the radial panel's without a feeder section",
                   [](TGrsed&, TSitid& radial, TSitid&, TSitid&) {
                       radial.FeederSection = 0;
                       radial.PanelFaultCurrent1 = 500;
                   },
                   {}},
        FeederCase{
            "the trunk at its member",
            [](TGrsed&, TSitid&, TSitid&, TSitid& member) { member.PanelFaultCurrent1 = 800; },
            {{Kind::Trunk, 2}}},
        FeederCase{"the trunk at its head and its member, named once",
                   [](TGrsed&, TSitid&, TSitid& head, TSitid& member) {
                       head.PanelFaultCurrent1 = 700;
                       member.PanelFaultCurrent1 = 600;
                   },
                   {{Kind::Trunk, 2}}},
        FeederCase{"every one, in tree order",
                   [](TGrsed& sw, TSitid& radial, TSitid&, TSitid& member) {
                       sw.SwitchboardFaultCurrent1 = 1500;
                       radial.PanelFaultCurrent1 = 900;
                       member.PanelFaultCurrent1 = 700;
                   },
                   {{Kind::Switchboard, 1}, {Kind::Panel, 1}, {Kind::Trunk, 2}}}));

}  // namespace

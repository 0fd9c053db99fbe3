// The series of a cascade's trunk breaker is asked for when the series stored cannot carry the
// trunk's rating, and then kept: the breaker base lists most series in two rows (16-63 A and
// 80-160 A, say), and a series carries a rating when any of its rows does.
#include <QTest>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "TreeLookup.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "model/Classd.h"

namespace {

// Example3: panel 2 hangs on panel 1, the head of the cascade, whose trunk breaker ВА88-32 3P
// carries up to 125 A. Three lines of 6 kW are added to panel 2 in the group line window; the
// first takes the trunk past 125 A, and the breaker dialog asks for the trunk's series, where the
// user takes ВА88-33 3P (16-63 A and 80-160 A). The same line takes panel 2's own breaker from
// 63 A to 80 A, past its ВА47-29 3P C (16-63 A): its series is asked for too, and the first one
// listed, ВА47-100 3P C (50-100 A), carries the 80 A and the 100 A of the third line. The next two
// lines ask for their own breakers only.
TEST_F(EditTest, TheTrunkBreakerIsAskedForOnce) {
    OpenProject("Example3.VPQ");
    ASSERT_EQ(PanelNumbered(1)->TrunkBreakerType, "ВА88-32 3P");
    ASSERT_EQ(PanelNumbered(1)->TrunkBreakerRating, 125);
    ASSERT_EQ(PanelNumbered(2)->PanelBreakerType, "ВА47-29 3P C");
    ASSERT_EQ(PanelNumbered(2)->PanelBreakerRating, 63);
    const std::size_t lines = GroupsOf(2).size();
    std::vector<std::string> asked;
    responder_.AnswerEvery("TInsertAvtomat", [&asked](QDialog&) {
        const std::string target = InsertAvtomat->GroupBox1->title().toStdString();
        asked.push_back(target);
        QComboBox& list = *InsertAvtomat->ComboBox1;
        const int at = target == "Магистральный автомат" ? list.findText("ВА88-33 3P") : 0;
        EXPECT_GE(at, 0) << target;
        list.setCurrentIndex(at);
        QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
        return platform::mrNone;
    });
    responder_.ExpectModal("TPowerSystem", [](QDialog&) {
        Click(PowerSystem->Button1);
        return platform::mrNone;
    });
    Form1->N11->trigger();
    ASSERT_TRUE(Dan1->isVisible());

    const std::vector<std::vector<std::string>> expected = {
        {"Группы", "Магистральный автомат", "Щит"}, {"Группы"}, {"Группы"}};
    // Panel 2's most loaded phases (the two of its two-phase line) after each line, 2 kW more at
    // cos φ 0.9: 10.67, 12.67 and 14.67 kW at the aggregate cos φ 0.77, 0.79 and 0.81, so 63.14,
    // 73.08 and 82.53 A.
    const double panelRatings[] = {80, 80, 100};
    for (std::size_t n = 0; n < expected.size(); ++n) {
        const std::string name = "Н" + std::to_string(n + 1);
        SCOPED_TRACE(name);
        asked.clear();
        EnterThreePhaseLine("2", name, "6");
        EXPECT_EQ(asked, expected[n]);
        EXPECT_TRUE(responder_.Messages().empty()) << responder_.Messages().front().text;
        const TSitid& head = *PanelNumbered(1);
        EXPECT_EQ(head.TrunkBreakerType, "ВА88-33 3P");
        // Beyond the series' first row (16-63 A), within its second.
        EXPECT_GT(head.TrunkBreakerRating, 125);
        EXPECT_LE(head.TrunkBreakerRating, 160);
        EXPECT_EQ(PanelNumbered(2)->PanelBreakerType, "ВА47-100 3P C");
        EXPECT_EQ(PanelNumbered(2)->PanelBreakerRating, panelRatings[n]);
    }
    EXPECT_EQ(GroupsOf(2).size(), lines + expected.size());
    responder_.VerifyDone();
}

}  // namespace

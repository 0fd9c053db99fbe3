// A breaker whose rating leaves the rows of its stored series is asked for a series again, as a
// breaker without one is: a panel's breaker that grows past its series, wherever the panel stands
// (on its own feeder, at the head of a trunk or behind it), and a trunk breaker whose rating falls
// below its series. A series whose rows still carry the rating stays without a question.
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "ProjectScript.h"
#include "TreeLookup.h"
#include "app/Mainform.h"
#include "editing/EditDialog.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "model/Classd.h"

namespace {

using namespace script;

struct OutgrownCase {
    const char* name;
    // Panel 1 on the switchboard's bus; panel 2 behind it on a trunk, or absent.
    bool trunk;
    // The panel that takes the lines.
    int loaded;
    // Whether each line asks for the panel's series, and the series the panel has after it.
    std::vector<bool> asked;
    std::vector<std::string> series;
    // The breaker that feeds a radial panel from the switchboard, at the end (0 for the others).
    double feeder;
};

std::ostream& operator<<(std::ostream& out, const OutgrownCase& c) {
    return out << c.name;
}

// Three four-conductor lines at cos φ 1: 20, 20 and 5 kW, a third of each on every phase. A phase
// carries 6.67, 13.33 and 15 kW: 30.39, 60.77 and 68.37 A at 380/√3 V, so the panel's own
// breaker goes 32, 63 and 80 A (the next rating above the current, and above the 32 A of the
// first line once there are two). A panel on the switchboard's bus is fed through a breaker one
// step above: 40, 80 and 100 A.
//
// The user takes ВА47-29 3P C (16-63 A) whenever it is offered, else the first series offered.
// At 32 A (and 40 A) it is offered and taken. A trunk panel keeps it at 63 A and is asked again
// at 80 A, where the first series offered is ВА47-100 3P C (50-100 A). A panel on its own feeder
// is asked at 63/80 A already; of the series offered there only ВА47-100 3P C has a row that
// takes in both, and it carries 80/100 A as well.
const char kSmall[] = "ВА47-29 3P C";
const char kLarge[] = "ВА47-100 3P C";
const OutgrownCase kCases[] = {
    {"radial panel", false, 1, {true, true, false}, {kSmall, kLarge, kLarge}, 100},
    {"trunk head", true, 1, {true, false, true}, {kSmall, kSmall, kLarge}, 0},
    {"trunk member", true, 2, {true, false, true}, {kSmall, kSmall, kLarge}, 0},
};

class PanelBreakerSeriesOutgrown : public ProjectScriptTest,
                                   public ::testing::WithParamInterface<OutgrownCase> {};

TEST_P(PanelBreakerSeriesOutgrown, AsksOnceTheRatingLeavesTheSeries) {
    const OutgrownCase& c = GetParam();
    std::vector<std::string> asked;
    responder_.AnswerEvery("TInsertAvtomat", [&asked](QDialog&) {
        asked.push_back(InsertAvtomat->GroupBox1->title().toStdString());
        QComboBox& list = *InsertAvtomat->ComboBox1;
        const int preferred = list.findText(kSmall);
        list.setCurrentIndex(preferred >= 0 ? preferred : 0);
        QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
        return platform::mrNone;
    });
    std::vector<Panel> panels = {Radial("1", "10", "ВВГв4.xml", {})};
    if (c.trunk) panels.push_back(Member(Radial("2", "10", "ВВГв4.xml", {}), "1"));
    const Project project{"ТМ-250/10", {{"1", "20", panels}}, {}, {}};
    Connect(project);
    OpenGroupWindow(project.transformer);
    ASSERT_FALSE(HasFatalFailure());

    const std::string panel = std::to_string(c.loaded);
    const std::vector<Line> lines = {{"Л1", "4", "20", "1", "10", "ВВГв4.xml"},
                                     {"Л2", "4", "20", "1", "10", "ВВГв4.xml"},
                                     {"Л3", "4", "5", "1", "10", "ВВГв4.xml"}};
    const double ratings[] = {32, 63, 80};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        SCOPED_TRACE(lines[n].name);
        asked.clear();
        ApplyLine(panel, lines[n]);
        ASSERT_FALSE(HasFatalFailure());
        const TSitid& p = *PanelNumbered(c.loaded);
        EXPECT_EQ(p.PanelBreakerRating, ratings[n]);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "Щит"), c.asked[n] ? 1 : 0);
        EXPECT_EQ(p.PanelBreakerType, c.series[n]);
    }
    if (!c.trunk) {
        EXPECT_EQ(PanelNumbered(c.loaded)->FeederBreakerRating, c.feeder);
    }
    responder_.VerifyDone();
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelBreakerSeriesOutgrown, ::testing::ValuesIn(kCases));

// A trunk whose rating falls below the first row of its series is asked for a series too. Panel 2
// hangs on panel 1, which has no lines of its own; panel 2 takes three four-conductor lines of
// 20 kW at cos φ 1: 30.39, 60.77 and 91.16 A on each phase, panel 2's breaker 32, 63 and 100 A.
// The trunk takes the rating above the cascade's current, and as that is not above panel 2's
// breaker, the step above that breaker: 40, 80 and 125 A. For the trunk the user takes ВА88-35 3P (100-250 A) whenever it is offered, else
// ВА47-29 3P C (16-63 A), else the first offered: ВА47-29 3P C at 40 A, ВА47-100 3P C
// (50-100 A) at 80 A, ВА88-35 3P at 125 A. Deleting the third line takes the trunk back to 80 A,
// below ВА88-35 3P, and the series is asked for again.
using TrunkBreakerSeries = ProjectScriptTest;

TEST_F(TrunkBreakerSeries, FallingBelowItsSeriesAsksForAnother) {
    std::vector<std::string> asked;
    responder_.AnswerEvery("TInsertAvtomat", [&asked](QDialog&) {
        const std::string target = InsertAvtomat->GroupBox1->title().toStdString();
        asked.push_back(target);
        QComboBox& list = *InsertAvtomat->ComboBox1;
        int at = target == "Магистральный автомат" ? list.findText("ВА88-35 3P") : -1;
        if (at < 0) at = list.findText(kSmall);
        list.setCurrentIndex(at >= 0 ? at : 0);
        QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
        return platform::mrNone;
    });
    const Project project{"ТМ-630/10",
                          {{"1",
                            "20",
                            {Radial("1", "10", "ВВГв4.xml", {}),
                             Member(Radial("2", "10", "ВВГв4.xml", {}), "1")}}},
                          {},
                          {}};
    Connect(project);
    OpenGroupWindow(project.transformer);
    ASSERT_FALSE(HasFatalFailure());
    const TSitid& head = *PanelNumbered(1);
    const struct {
        double trunk;
        const char* series;
    } steps[] = {{40, kSmall}, {80, kLarge}, {125, "ВА88-35 3P"}};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ApplyLine("2", {"Л" + std::to_string(n), "4", "20", "1", "10", "ВВГв4.xml"});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(head.TrunkBreakerRating, steps[n - 1].trunk);
        EXPECT_EQ(head.TrunkBreakerType, steps[n - 1].series);
    }
    Click(Dan1->ok);

    asked.clear();
    Form1->N25->trigger();
    Choose(Form3->ComboBox4, "2");
    Choose(Form3->ComboBox3, "Л3");
    Click(Form3->Button3);
    EXPECT_EQ(head.TrunkBreakerRating, 80);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Магистральный автомат"), 1);
    EXPECT_EQ(head.TrunkBreakerType, kLarge);
    responder_.VerifyDone();
}

}  // namespace

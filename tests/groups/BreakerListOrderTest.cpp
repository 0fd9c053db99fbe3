// The breaker series question ("Установка автоматов") lists the series that fit in one order, the
// order of the breaker base, each once, whatever rating it is asked for and whichever row of a
// series carries it.
#include <QTest>

#include "GroupsFixture.h"
#include "WindowChecks.h"
#include "groups/InsertAvtomat.h"

namespace {

class BreakerListOrderTest : public GroupDialogTest {
protected:
    // The group breaker dialog answered with its first series, the series it offered kept.
    void ExpectGroupBreakerDialog(std::vector<std::string>& offered) {
        responder_.ExpectModal("TInsertAvtomat", [&offered](QDialog&) {
            EXPECT_EQ(InsertAvtomat->GroupBox1->title().toStdString(), "Группы");
            offered = Items(*InsertAvtomat->ComboBox1);
            InsertAvtomat->ComboBox1->setCurrentIndex(0);
            QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
            return platform::mrNone;
        });
    }
};

// Single-pole series in the base's order: "Б" from 6 A to 63 A and from 16 A to 100 A, "В" from
// 0.32 A to 25 A and from 31.5 A to 100 A. A line of 2.2 kW on one phase (10.03 A) takes a
// breaker of 12.5 A, which "Б" carries by its first row (up to 63 A) and "В" by its first (up to
// 25 A); a line of 8 kW (36.5 A) one of 40 A, carried by both rows of "Б" (up to 63 A and 100 A)
// and by the second of "В" (up to 100 A). Ordered by the largest current of the row that carries
// the rating, the first question would list "В" before "Б" and the second "Б" twice; both list
// "Б", "В".
TEST_F(BreakerListOrderTest, TheQuestionListsTheSeriesInTheOrderOfTheBase) {
    WriteBreakerBase({{"Б", 6, 63, 1, 0},
                      {"В", 0.32, 25, 1, 0},
                      {"Б", 16, 100, 1, 0},
                      {"В", 31.5, 100, 1, 0},
                      {"A3", 0.32, 1600, 3, 0}});
    OpenGroupWindow();
    std::vector<std::string> first;
    std::vector<std::string> second;

    Entry small;
    Fill(small);
    ExpectGroupBreakerDialog(first);
    ExpectBreakerDialogs({"Щит", "Грщ", "Секция КТП"});
    Apply();
    responder_.VerifyDone();

    Entry large;
    large.name = "Гр2";
    large.cable = "К2";
    large.power = "8";
    Fill(large);
    ExpectGroupBreakerDialog(second);
    Apply();
    responder_.VerifyDone();

    const std::vector<std::string> base = {"Б", "В"};
    EXPECT_EQ(first, base);
    EXPECT_EQ(second, base);
    EXPECT_EQ(SchemeRecord("Гр1")->BreakerRating, 12.5);
    EXPECT_EQ(SchemeRecord("Гр2")->BreakerRating, 40);
}

}  // namespace

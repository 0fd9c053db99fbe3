// A change after which a group line's breaker no longer trips at the line's end, whatever the
// raises of sections and transformer try, keeps the project as the change left it and names the
// line once, as opening a project does; a later change that leaves it so says nothing new.
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "TreeLookup.h"
#include "groups/Dan12.h"
#include "model/Classd.h"

namespace {

TCxemaGrupd* LineNamed(int panel, const std::string& name) {
    TSitid* p = PanelNumbered(panel);
    for (TCxemaGrupd* g = p ? p->SchemeGroups.First : nullptr; g; g = g->SchemeGroups.Next)
        if (g->GroupName == name) return g;
    return nullptr;
}

class UntrippedLinesTold : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        BuildSwitchboard(1, "1 2");
        AddLoads(1, {5, 3});
        AddLoads(2, {4});
        PanelNumbered(1)->FeederCableName = "КЩ1";
        PanelNumbered(2)->FeederCableName = "КЩ2";
        ProjectRoot->TransformerName = "ТМ-400/10";
        Refresh();
        ASSERT_TRUE(responder_.Messages().empty());
    }

    // "Редактирование" > "Группы", a line of a panel, "Удалить": the deletion and the refresh
    // of the project after it; `said`: the warning the refresh gives.
    void DeleteLine(int panel, const std::string& line, const std::string& said = "") {
        OpenGroups();
        ChooseLeft(std::to_string(panel));
        ChooseRight(line);
        if (!said.empty()) responder_.ExpectMessage(said, "Предупреждение", platform::mrOk);
        Delete();
        responder_.VerifyDone();
    }

    // A breaker of 1000 A on the line, then a line of another panel deleted: the refresh names
    // the line in both warnings, the second with its panel, its breaker and the largest section
    // of its table with what it carries (the shipped ВВГв4.xml ends at 185 mm² with 322 A; the
    // line lies in air at 25 C, where the table's currents hold as they are).
    void BreakerBeyondEveryTrip(int panel, const std::string& name, int otherPanel,
                                const std::string& deleted) {
        TCxemaGrupd* line = LineNamed(panel, name);
        ASSERT_NE(line, nullptr);
        line->BreakerType = "ВА47-29 3P C";
        line->BreakerRating = 1000;
        responder_.ExpectMessage(
            "Ток короткого замыкания в конце линии не превышает ток "
            "электромагнитного расцепителя автомата групп: " +
                name + ".",
            "Предупреждение", platform::mrOk);
        DeleteLine(otherPanel, deleted,
                   "Номинальный ток автомата групп больше длительно допустимого тока "
                   "наибольшего сечения кабеля в таблице, кабель не защищен от перегрузки: " +
                       name + " (щит " + std::to_string(panel) +
                       ", автомат 1000 А, ВВГв4.xml: 185 мм², 322 А).");
    }
};

TEST_F(UntrippedLinesTold, ALineNoRaiseBringsToTripIsNamedOnce) {
    // A breaker of 1000 A on line Г1-2 trips at 10000 A or more, beyond any current the base's
    // transformers drive through its cables; and no section of the line's table carries 1000 A,
    // so its cable is not protected against overload either.
    BreakerBeyondEveryTrip(2, "Г1-2", 1, "Г2-1");
    EXPECT_EQ(LineNamed(2, "Г1-2")->BreakerRating, 1000) << "the project stays as it is";
    // Still so after the next change: nothing more is said (an unscripted message fails).
    DeleteLine(1, "Г1-1");
}

// The same on a project of two switchboards: a change on the other switchboard, which its
// refresh leaves alone, says nothing new, nor does a later change of the line's switchboard.
class UntrippedLinesToldOfTwo : public UntrippedLinesTold {
protected:
    void SetUp() override {
        EditTest::SetUp();
        BuildTwoSwitchboards();
        ProjectRoot->TransformerName = "ТМ-400/10";
        Refresh();
        ASSERT_TRUE(responder_.Messages().empty());
    }
};

TEST_F(UntrippedLinesToldOfTwo, TheOtherSwitchboardChangedSaysNothingNew) {
    BreakerBeyondEveryTrip(4, "Г1-4", 5, "Г2-5");
    // Panel 2's feeder, on switchboard 1: the refresh leaves switchboard 2 alone.
    ChangeFeeder("1", "2", 12);
    // Panel 5's feeder, on switchboard 2.
    ChangeFeeder("2", "5", 14);
    EXPECT_EQ(LineNamed(4, "Г1-4")->BreakerRating, 1000);
}

}  // namespace

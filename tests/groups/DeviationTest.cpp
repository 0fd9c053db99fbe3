// The voltage deviation at the consumer of a new line (220 V, source 400 / sqrt 3 = 230.94 V).
// The feeders here have no length and the transformer no loss, so the loss at the consumer is
// the line's own: P x l / (12.8 x S) % for a copper wire of one phase (C = 12.8), to 0.001, and
// the deviation 230.94 x (1 - loss / 100) / 220 x 100 - 100 %, to 0.01.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

#include "GroupsFixture.h"
#include "groups/Dan12.h"

using platform::mrNo;
using platform::mrYes;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

std::string Question(const std::string& deviation) {
    return "Отклонение напряжения на потребителе " + deviation + "%." +
           " Уменьшить отклонение напряжения?";
}

Entry Line(const std::string& power, const std::string& length) {
    Entry entry;
    entry.power = power;
    entry.length = length;
    return entry;
}

}  // namespace

// 4.3 kW on 53 m: 4300 / 219.393 = 19.60 A on 2.5 mm2 (27 A); loss 4.3 x 53 / 32 = 7.122 %;
// 230.94 x 0.92878 / 220 = 97.497 %: -2.50, not asked about.
TEST_F(GroupDialogTest, DeviationOf2_5IsNotAskedAbout) {
    OpenGroupWindow();
    Fill(Line("4,3", "53"));
    ExpectBreakerDialogs(kNewProjectBreakers);
    Apply();
    ExpectShown({});
    const TCxemaGrupd* line = SchemeRecord("Гр1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->CrossSection, 2.5);
    EXPECT_DOUBLE_EQ(line->VoltageDeviation, -2.5);
}

// 1.8 kW on 76 m: 8.20 A on 1.5 mm2; loss 1.8 x 76 / 19.2 = 7.125 %; 230.94 x 0.92875 / 220 =
// 97.494 %: -2.51, asked about; "No" keeps it.
TEST_F(GroupDialogTest, DeviationOf2_51IsAskedAbout) {
    OpenGroupWindow();
    Fill(Line("1,8", "76"));
    ExpectBreakerDialogs(kNewProjectBreakers);
    responder_.ExpectMessage(Question("-2,51"), "Предупреждение.", mrNo);
    Apply();
    ExpectShown({{Question("-2,51"), "Предупреждение.", MsgIcon::Warning, MsgButtons::YesNo}});
    const TCxemaGrupd* line = SchemeRecord("Гр1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->CrossSection, 1.5);
    EXPECT_DOUBLE_EQ(line->VoltageDeviation, -2.51);
    EXPECT_TRUE(Dan1->isVisible());
}

// "Yes" offers the limit: with "-2,5" the line's wire is raised until it is held.
TEST_F(GroupDialogTest, DeviationReducedToTheLimitTyped) {
    OpenGroupWindow();
    Fill(Line("1,8", "76"));
    ExpectBreakerDialogs(kNewProjectBreakers);
    responder_.ExpectMessage(Question("-2,51"), "Предупреждение.", mrYes);
    responder_.ExpectModal("QDialog", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Отклонение напряжения %");
        EXPECT_EQ(Dan1->DeviationEdit->text().toStdString(), "-2,5");
        QTest::mouseClick(Dan1->DeviationButton, Qt::LeftButton);
        return platform::mrNone;
    });
    Apply();
    responder_.VerifyDone();
    const TCxemaGrupd* line = SchemeRecord("Гр1");
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->CrossSection, 1.5);
    EXPECT_GE(line->VoltageDeviation, -2.5);
}

// "Yes", and the limit dialog closed without its button: as "No", the line keeps its -2.51 %
// on 1.5 mm2, and "закрыть" leaves it so (a deviation never stored would read as a limit of 0 %
// for the refresh, which would raise the line's wire to reach it).
struct ClosingCase {
    const char* how;
    std::function<void(QDialog&)> close;
};

class LimitDialogClosedTest : public GroupDialogTest,
                              public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(LimitDialogClosedTest, CountsAsNo) {
    OpenGroupWindow();
    Fill(Line("1,8", "76"));
    ExpectBreakerDialogs(kNewProjectBreakers);
    responder_.ExpectMessage(Question("-2,51"), "Предупреждение.", mrYes);
    responder_.ExpectModal("QDialog", [](QDialog& dialog) {
        dialog.show();
        GetParam().close(dialog);
        EXPECT_FALSE(dialog.isVisible());
        return platform::mrNone;
    });
    Apply();
    responder_.VerifyDone();
    const TCxemaGrupd* line = SchemeRecord("Гр1");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->CrossSection, 1.5);
    EXPECT_DOUBLE_EQ(line->VoltageDeviation, -2.51);
    Click(*Dan1->ok);
    EXPECT_EQ(line->CrossSection, 1.5);
    EXPECT_DOUBLE_EQ(line->VoltageDeviation, -2.51);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LimitDialogClosedTest,
    ::testing::Values(
        ClosingCase{"Escape", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
        ClosingCase{"CloseBox", [](QDialog& dialog) { dialog.windowHandle()->close(); }}),
    [](const ::testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.how); });

// A first deviation of exactly -10 % has every cable on the way tried at its largest section
// before the user is asked. The panel's feeder of 50 m (4 mm2 for its 16 A breaker) takes part
// in the loss: a load on one phase over 4 mm2 of copper at 25 degrees C, r0 = 1.02145 x 17.8 / 4
// = 4.5455 mOhm/m, loses 4.5455 x 600000 x P x 0.05 / 400^2 (2.173 % for 2.55 kW, 1.875 % for
// 2.2 kW); on the largest feeder of 240 mm2, r0 = 0.0758, 2.55 kW would lose 0.036 %, and the
// trial leaves that in the panel.
//   2.55 kW over 91 m: 11.59 A on 1.5 mm2, line loss 2.55 x 91 / 19.2 = 12.086 %, with the
//          feeder 14.259 %, 230.94 x 0.85741 / 220 = 90.0005 %: -10.00, tried;
//   2.2 kW over 100 m: line loss 11.458 %, with the feeder 13.333 %: -9.02, not tried.
struct FirstDeviationCase {
    std::string power, length, deviation;
    double feederLoss;
};

class FirstDeviationTest : public GroupDialogTest,
                           public ::testing::WithParamInterface<FirstDeviationCase> {};

TEST_P(FirstDeviationTest, AtMinus10TheLargestSectionsAreTried) {
    const FirstDeviationCase& c = GetParam();
    panel->FeederLength = 50;
    OpenGroupWindow();
    Fill(Line(c.power, c.length));
    ExpectBreakerDialogs(kNewProjectBreakers);
    // "Yes": the limit dialog shows the panel as the question found it; it is closed without a
    // limit.
    double lossAsked = -1;
    responder_.ExpectMessage(Question(c.deviation), "Предупреждение.", mrYes);
    responder_.ExpectModal("QDialog", [this, &lossAsked](QDialog&) {
        EXPECT_EQ(panel->FeederSection, 4.0);
        lossAsked = panel->LossPartA;
        return platform::mrCancel;
    });
    Apply();
    responder_.VerifyDone();
    EXPECT_DOUBLE_EQ(lossAsked, c.feederLoss);
}

INSTANTIATE_TEST_SUITE_P(Deviation, FirstDeviationTest,
                         ::testing::Values(FirstDeviationCase{"2,55", "91", "-10", 0.036},
                                           FirstDeviationCase{"2,2", "100", "-9,02", 1.875}));

// The neutral current as the user reads it after entering lines in the group line window: the
// phasor sum of the phase currents shown beside it, each phase at its own cos phi,
// I_N = |Ia e^(-j phi_a) + Ib e^(-j(120 + phi_b)) + Ic e^(j(120 - phi_c))|, which for equal cos
// phi is sqrt(Ia^2 + Ib^2 + Ic^2 - Ia Ib - Ib Ic - Ic Ia). Read on the phase-balancing picture
// (its header for the panel, a line's column for the line) and in "Результаты" > "Группы".
//
// A phase current is P x 1000 / (380 / sqrt 3 x cos phi), 380 / sqrt 3 = 219.393 V, to 0.01 A.
#include <algorithm>

#include "GroupsFixture.h"
#include "app/Mainform.h"
#include "app/SchemeWindow.h"
#include "drawings/DrawingState.h"
#include "drawings/PanelChooser.h"
#include "groups/Dan12.h"
#include "platform/Canvas.h"

namespace {

using Texts = std::vector<std::string>;

long Occurrences(const Texts& texts, const std::string& text) {
    return static_cast<long>(std::count(texts.begin(), texts.end(), text));
}

bool AnyStartsWith(const Texts& texts, const std::string& prefix) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.starts_with(prefix); });
}

}  // namespace

class NeutralCurrentTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        TakeTheFirstSeriesEveryTime();
    }

    // In the open window: a line of three or four conductors whose phases are loaded unevenly,
    // the powers and cos phi typed into the unbalanced-load dialog, then "Применить".
    void EnterUnbalancedLine(const std::string& name, const std::vector<std::string>& powers,
                             const std::vector<std::string>& cosines) {
        Entry line;
        line.name = name;
        line.cable = "К" + name;
        line.conductors = powers.size() == 3 ? "4" : "3";
        line.table = powers.size() == 3 ? kCable4 : kCable3;
        Fill(line);
        EnterUnbalancedLoad(powers, cosines);
        Apply();
        responder_.VerifyDone();
    }

    // "Документы" > "Схемы" > "Схема распределения нагрузок", panel 1 chosen: the texts of the
    // phase-balancing picture.
    Texts PhasingPicture() {
        responder_.ExpectModal("TForm5", [](QDialog& dialog) {
            dialog.show();
            Choose(*Form5->ComboBox1, "1");
            Click(*Form5->Button1);
            return platform::mrNone;
        });
        Form1->N65->trigger();
        responder_.VerifyDone();
        EXPECT_EQ(Form2->PictureKind(), PanelPhasingPicture);
        return SchemeTexts();
    }

    // The neutral cell ("IN   А.") of the line's row in "Результаты" > "Группы" of panel 1.
    std::string NeutralInGroupResults(const std::string& name) {
        for (const std::vector<std::string>& row : ShowGroupResults("1"))
            if (row.size() > 7 && row[0] == name) return row[7];
        ADD_FAILURE() << name << " is not in the results";
        return "";
    }

    platform::CanvasRecordingScope recording_;
};

// A four-conductor line at cos phi 1, its powers typed for A, B, C, placed largest first: the
// panel's phase currents and neutral in the picture's header, the line's neutral in whole amperes
// on its column and to hundredths in the results.
namespace {

struct ThreePhaseLineCase {
    const char* what;
    std::vector<std::string> powers;
    Texts currents;  // the header's "IA - ..." to "IC - ..."
    std::string neutral;
    std::string wholeAmperes;
    std::string inResults;
};

const ThreePhaseLineCase kThreePhaseLines[] = {
    // 30.00, 20.00 and 10.00 A (6582 / 219.393 = 30.001, 4388 / 219.393 = 20.001,
    // 2194 / 219.393 = 10.000): sqrt(900 + 400 + 100 - 600 - 200 - 300) = sqrt(300) = 17.32 A
    // (the program gave 17.07).
    {"30_20_10",
     {"2,194", "4,388", "6,582"},
     {"IA - 30 A", "IB - 20 A", "IC - 10 A"},
     "IN - 17,32 A",
     "IN - 17 A",
     "17,32"},
    // 12.00, 10.00 and 8.00 A (2633 / 219.393 = 12.001, 1755 / 219.393 = 7.9993):
    // sqrt(144 + 100 + 64 - 120 - 80 - 96) = sqrt(12) = 3.46 A (the program gave 3.77, 4 in
    // whole amperes).
    {"12_10_8",
     {"2,633", "2,194", "1,755"},
     {"IA - 12 A", "IB - 10 A", "IC - 8 A"},
     "IN - 3,46 A",
     "IN - 3 A",
     "3,46"},
};

void PrintTo(const ThreePhaseLineCase& c, std::ostream* out) {
    *out << c.what;
}

}  // namespace

class NeutralOfAThreePhaseLine : public NeutralCurrentTest,
                                 public ::testing::WithParamInterface<ThreePhaseLineCase> {};

TEST_P(NeutralOfAThreePhaseLine, InThePictureAndTheResults) {
    const ThreePhaseLineCase& c = GetParam();
    OpenGroupWindow();
    EnterUnbalancedLine("Гр1", c.powers, {"1", "1", "1"});
    Click(*Dan1->ok);

    const Texts texts = PhasingPicture();
    for (const std::string& current : c.currents)
        EXPECT_TRUE(AnyStartsWith(texts, current + "   U - ")) << current;
    EXPECT_EQ(Occurrences(texts, c.neutral), 1);
    EXPECT_EQ(Occurrences(texts, c.wholeAmperes), 1);
    EXPECT_EQ(NeutralInGroupResults("Гр1"), c.inResults);
}

INSTANTIATE_TEST_SUITE_P(Lines, NeutralOfAThreePhaseLine, ::testing::ValuesIn(kThreePhaseLines),
                         [](const auto& info) { return std::string(info.param.what); });

// The unbalanced two-phase entry: 2 kW at cos phi 0.9 and 4 kW at 0.8, the larger part on A:
// 4000 / (219.393 x 0.8) = 22.79 A at -36.87 deg, 2000 / (219.393 x 0.9) = 10.13 A at
// -120 - 25.84 = -145.84 deg. Re = 22.79 x 0.8 + 10.13 x cos 145.84 = 18.232 - 8.383 = 9.849,
// Im = -22.79 x 0.6 - 10.13 x sin 145.84 = -13.674 - 5.687 = -19.361: |I_N| = 21.72 A (the
// program gave 19.78, as if both were at one cos phi). The panel carries this line alone, so its
// own neutral in the header is the same.
TEST_F(NeutralCurrentTest, TwoPhaseLineEachPhaseAtItsOwnCosPhi) {
    OpenGroupWindow();
    EnterUnbalancedLine("Гр1", {"2", "4"}, {"0,9", "0,8"});
    Click(*Dan1->ok);

    const Texts texts = PhasingPicture();
    EXPECT_EQ(Occurrences(texts, "IA - 22,79 A"), 1);
    EXPECT_EQ(Occurrences(texts, "IB - 10,13 A"), 1);
    EXPECT_TRUE(AnyStartsWith(texts, "IA - 22,79 A   U - "));
    EXPECT_TRUE(AnyStartsWith(texts, "IB - 10,13 A   U - "));
    // The line's column and the panel's header.
    EXPECT_EQ(Occurrences(texts, "IN - 21,72 A"), 2);
    EXPECT_EQ(NeutralInGroupResults("Гр1"), "21,72");
}

// A panel of two lines at cos phi 1: a balanced four-conductor line of 11.85 kW, 3.95 kW and
// 18.00 A a phase (3950 / 219.393 = 18.004), and an unbalanced two-phase line of 3.071 and 2.632
// kW, 14.00 A on A and 12.00 A on B (13.998, 11.997). The panel: A 7.021 kW 32.00 A (7021 /
// 219.393 = 32.002), B 6.582 kW 30.00 A, C 3.95 kW 18.00 A; sqrt(1024 + 900 + 324 - 960 - 540 -
// 576) = sqrt(172) = 13.11 A (the program gave 13.82). The balanced line adds nothing to the
// neutral: the panel's is that of the two-phase line, sqrt(196 + 144 - 168) = sqrt(172) = 13.11 A,
// on its column too.
TEST_F(NeutralCurrentTest, PanelOf32_30_18Amperes) {
    OpenGroupWindow();
    Entry balanced;
    balanced.conductors = "4";
    balanced.table = kCable4;
    balanced.power = "11,85";
    balanced.cosPhi = "1";
    EnterLine(balanced, {});
    EnterUnbalancedLine("Гр2", {"3,071", "2,632"}, {"1", "1"});
    Click(*Dan1->ok);

    const Texts texts = PhasingPicture();
    EXPECT_TRUE(AnyStartsWith(texts, "IA - 32 A   U - "));
    EXPECT_TRUE(AnyStartsWith(texts, "IB - 30 A   U - "));
    EXPECT_TRUE(AnyStartsWith(texts, "IC - 18 A   U - "));
    // The panel's header and the two-phase line's column; the balanced line's column none.
    EXPECT_EQ(Occurrences(texts, "IN - 13,11 A"), 2);
    EXPECT_EQ(Occurrences(texts, "IN - 0 A"), 1);
    EXPECT_EQ(NeutralInGroupResults("Гр2"), "13,11");
}

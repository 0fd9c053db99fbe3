// A line that a data check, a breaker, a short-circuit check or the voltage deviation refuses is
// taken back: after "закрыть" the project and the window's lists are those before the command,
// and the names it reserved are free again.
#include <QTest>
#include <filesystem>

#include "GroupsFixture.h"
#include "TreeLookup.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"

using platform::mrNo;
using platform::mrOk;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

constexpr char kCaption[] = "Предупреждение.";

}  // namespace

class RollbackTest : public GroupDialogTest {
public:
    // For the cases' set-ups.
    using GroupDialogTest::WriteBreakerBase;
    using GroupDialogTest::WriteTransformerBase;

protected:
    // The project and the lists the window keeps, taken after a "закрыть" refresh.
    struct State {
        TreeImage tree;
        std::vector<std::string> groups, cables;
        std::array<int, 4> counts{};
        bool operator==(const State&) const = default;
    };
    State Closed() {
        OpenGroupWindow();
        Click(*Dan1->ok);
        return {ImageWithoutResultSectionCopies(*ProjectRoot), Dan1->GroupNames, Shiti->CableNames,
                Dan1->GroupCountCopies};
    }

    // A refused entry: the window stays closed, the project is as before, the names are free.
    void ExpectTakenBack(const State& before, const char* what) {
        EXPECT_FALSE(Dan1->isVisible()) << what;
        EXPECT_EQ(SchemeRecord("Гр9"), nullptr) << what;
        EXPECT_EQ(Dan1->GroupCounter, 2) << what;
        const State after = Closed();
        EXPECT_EQ(FirstDifference(after.tree, before.tree), "") << what;
        EXPECT_EQ(after.groups, before.groups) << what;
        EXPECT_EQ(after.cables, before.cables) << what;
        EXPECT_EQ(after.counts, before.counts) << what;
    }

    // The line that the checks below refuse.
    static Entry Refused(const std::string& power, const std::string& conductors = "2",
                         const std::string& table = kWire2) {
        Entry entry;
        entry.name = "Гр9";
        entry.cable = "К9";
        entry.power = power;
        entry.conductors = conductors;
        entry.table = table;
        return entry;
    }
};

// The line's cable table ends at 100 A, which must carry the line's breaker too: 21.93 kW on one
// phase draws 21930 / 219.393 = 99.958 -> 99.96 A, breaker 100 A, and passes; 21.94 kW draws
// 21940 / 219.393 = 100.003 -> 100.00 A, within the table, but its breaker of 125 A is not, and
// the line is refused. The cable name it reserved is free for the next entry.
TEST_F(RollbackTest, TheCableTableOfTheLineCarriesTheCurrent) {
    AddFirstLine();
    const State before = Closed();
    OpenGroupWindow();
    Fill(Refused("21,94"));
    const std::string refused =
        "Номинальный ток автомата 125 А больше допустимого тока наибольшего сечения таблицы "
        "Провод2.xml: 16 мм², 100 А.";
    responder_.ExpectMessage(refused, kCaption, mrOk);
    Apply();
    ExpectShown({{refused, kCaption, MsgIcon::Warning}});
    ExpectTakenBack(before, "above the table");

    OpenGroupWindow();
    Fill(Refused("21,93"));
    ExpectBreakerDialogs({"Группы"});
    Apply();
    const TCxemaGrupd* accepted = SchemeRecord("Гр9");
    ASSERT_NE(accepted, nullptr);
    EXPECT_DOUBLE_EQ(accepted->DesignCurrent, 99.96);
    EXPECT_EQ(accepted->BreakerRating, 100);
    EXPECT_EQ(accepted->CableName, "К9");
    EXPECT_EQ(Dan1->GroupCounter, 3);
    EXPECT_EQ(Dan1->GroupCounterCode, 1000);
}

// At 40 C in air the same table carries 0.79 of its currents, 79 A at its largest section, and
// that is what the line's breaker is held against: 15.36 kW draws 15360 / 219.393 = 70.01 A,
// which the warm table carries, but its breaker of 80 A is above it and the line is refused;
// 13.6 kW draws 61.99 A, breaker 63 A, and takes 16 mm2 (10 mm2 carries 70 x 0.79 = 55.3 A).
TEST_F(RollbackTest, TheWarmCableCarriesTheLinesBreaker) {
    AddFirstLine();
    const State before = Closed();
    Entry hot = Refused("15,36");
    hot.temperature = "40";
    OpenGroupWindow();
    Fill(hot);
    responder_.ExpectMessage(
        "Номинальный ток автомата 80 А больше допустимого тока наибольшего сечения таблицы "
        "Провод2.xml: 16 мм², 79 А.",
        kCaption, mrOk);
    Apply();
    ExpectTakenBack(before, "breaker above the warm table");

    hot.power = "13,6";
    OpenGroupWindow();
    Fill(hot);
    ExpectBreakerDialogs({"Группы"});
    Apply();
    const TCxemaGrupd* accepted = SchemeRecord("Гр9");
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->BreakerRating, 63);
    EXPECT_EQ(accepted->CrossSection, 16);
}

// A line that the shipped ВВГв4.xml carries but whose breaker it does not: the refusal names the
// breaker's rating, the table, its largest section and what that section carries; a current the
// table does not carry keeps its own text. The table ends at 185 mm² with 322 A; balanced lines
// of four conductors at cos phi 1 draw P / (sqrt 3 x 380) = P / 658.18 A a phase, the breaker is
// the first rating of the series strictly above:
// - 211 kW: 320.58 A, carried by 185 mm², but its breaker of 400 A is not;
// - at 40 C in air the table carries 0.79 of its currents, 322 x 0.79 = 254.38 A at 185 mm²:
//   166 kW draws 252.21 A, carried, breaker 320 A, not carried;
// - 215 kW: 326.66 A, above the table.
TEST_F(RollbackTest, TheRefusedBreakerIsNamedWithTheTable) {
    const std::string table = "ВВГв4.xml";
    // The shipped table in place of the test folder's shorter one of that name.
    std::filesystem::copy_file(std::string(PROGRAM_DATA_DIR) + "/" + table, ProgramFile(table),
                               std::filesystem::copy_options::overwrite_existing);
    const struct {
        const char* power;
        const char* temperature;
        std::string message;
    } cases[] = {
        {"211", "25",
         "Номинальный ток автомата 400 А больше допустимого тока наибольшего сечения таблицы "
         "ВВГв4.xml: 185 мм², 322 А."},
        {"166", "40",
         "Номинальный ток автомата 320 А больше допустимого тока наибольшего сечения таблицы "
         "ВВГв4.xml: 185 мм², 254,38 А."},
        {"215", "25", "Для данной мощности, в таблице нет данных."},
    };
    AddFirstLine();
    for (const auto& c : cases) {
        const State before = Closed();
        Entry entry = Refused(c.power, "4", table);
        entry.cosPhi = "1";
        entry.temperature = c.temperature;
        OpenGroupWindow();
        Fill(entry);
        responder_.ExpectMessage(c.message, kCaption, mrOk);
        Apply();
        responder_.VerifyDone();
        EXPECT_EQ(responder_.Messages().back().icon, MsgIcon::Warning) << c.power;
        ExpectTakenBack(before, c.power);
    }
}

// The data checks before any breaker is chosen: the breaker range (630 A: 140 kW on one phase
// draws 140000 / 219.393 = 638.1 A), the panel's feeder table (79 kW on three phases draws
// 79000 / (sqrt 3 x 380) = 120.03 A a phase, within the line's table of 145 A but not the
// panel's of 100 A) and the transformer base (52.2 kVA of load with nothing above 40 kVA).
TEST_F(RollbackTest, DataRefusals) {
    const struct {
        const char* what;
        void (*prepare)(RollbackTest&);
        Entry entry;
        std::string message;
    } cases[] = {
        {"breaker range", [](RollbackTest&) {}, Refused("140"),
         "Для данной мощности, нет данных для автомата."},
        {"panel table", [](RollbackTest&) { PanelNumbered(1)->CurrentTableName = kWire2; },
         Refused("79", "4", kCable4), "Для данной мощности, в таблице нет данных."},
        {"transformer base",
         [](RollbackTest& t) {
             t.WriteTransformerBase({{"ТМ-25/10", 25, 0, 0}, {"ТМ-40/10", 40, 0, 0}});
             ProjectRoot->TransformerName = "ТМ-25/10";
         },
         Refused("50", "4", kCable4),
         "Для данной мощности нагрузки, для трансформатора нет данных."},
    };
    AddFirstLine();
    for (const auto& c : cases) {
        c.prepare(*this);
        const State before = Closed();
        OpenGroupWindow();
        Fill(c.entry);
        responder_.ExpectMessage(c.message, kCaption, mrOk);
        const std::size_t shown = responder_.Messages().size();
        Apply();
        responder_.VerifyDone();
        ASSERT_EQ(responder_.Messages().size(), shown + 1) << c.what;
        EXPECT_EQ(responder_.Messages().back().icon, MsgIcon::Warning) << c.what;
        ExpectTakenBack(before, c.what);
    }
}

// Refusals after the breakers are chosen: no single-pole breaker for 80 A (15.4 kW on one phase
// draws 15400 / 219.393 = 70.19 A, the breaker above it is 80 A, the base's single-pole series
// ends at 63 A), a short circuit at the end of 700 m that the group breaker (12.5 A, trip
// multiplicity 10: 125 A) does not see even on the largest wire (both conductors of 16 mm2,
// 1.327268 + j0.0675 mOhm/m at 65 C, behind the breakers of 50 A and under, 7 + j4.5 each, the
// contacts and the system: |2 Z1 + Z0| / 3 = |5668.43 + j326.20| / 3 = 1892.6 mOhm, 85.4 A), and
// a voltage drop that no cross-section brings within
// 10 %: 5 kW on 600 m has, on the largest wire of 16 mm2, 5 x 600 / (12.8 x 16) = 14.648 % of
// loss, 400 / sqrt 3 x (1 - 0.14648) / 220 x 100 - 100 = -10.40 %.
TEST_F(RollbackTest, RefusalsAfterTheBreakers) {
    const std::string noBreaker =
        "Номинальный ток автомата 80 A. На участке группа - щит. В базе данных нет такого "
        "автомата. Открыть базу данных для редактирования?";
    const std::string shortCircuit =
        "Ток короткого замыкания превышает ток электромагнитного расцепителя. Данная группа "
        "отменяется";
    const std::string voltage = "Падение напряжения на потребителе более 10 %,группа отменяется";
    const struct {
        const char* what;
        std::vector<BreakerSeriesRow> base;
        Entry entry;
        Shown message;
        int answer;
        bool groupBreakerDialog;
    } cases[] = {
        // Refused before the group breaker's type is asked for.
        {"no breaker",
         {{"A1", 0.32, 63, 1, 0}, {"A3", 0.32, 1600, 3, 0}},
         Refused("15,4"),
         {noBreaker, "Предупреждение", MsgIcon::Warning, MsgButtons::YesNo},
         mrNo,
         false},
        {"short circuit",
         {{"A1", 0.32, 1600, 1, 10}, {"A3", 0.32, 1600, 3, 0}},
         [] {
             Entry e = Refused("2,2");
             e.length = "700";
             return e;
         }(),
         {shortCircuit, "Предупреждение", MsgIcon::Warning},
         mrOk,
         true},
        {"voltage",
         {{"A1", 0.32, 1600, 1, 0}, {"A3", 0.32, 1600, 3, 0}},
         [] {
             Entry e = Refused("5");
             e.length = "600";
             return e;
         }(),
         {voltage, "Предупреждение", MsgIcon::Warning},
         mrOk,
         true},
    };
    AddFirstLine();
    for (const auto& c : cases) {
        WriteBreakerBase(c.base);
        const State before = Closed();
        OpenGroupWindow();
        Fill(c.entry);
        if (c.groupBreakerDialog) ExpectBreakerDialogs({"Группы"});
        responder_.ExpectMessage(c.message.text, c.message.caption, c.answer);
        const std::size_t shown = responder_.Messages().size();
        Apply();
        responder_.VerifyDone();
        const std::vector<platform::MessageRecord> messages = responder_.Messages();
        ASSERT_EQ(messages.size(), shown + 1) << c.what;
        EXPECT_EQ(messages.back().icon, c.message.icon) << c.what;
        EXPECT_EQ(messages.back().buttons, c.message.buttons) << c.what;
        ExpectTakenBack(before, c.what);
    }
}

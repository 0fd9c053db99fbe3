// A group line as the group line window takes it and the results show it: its cable carries
// its breaker's rating, so that the breaker protects it against overload, and a single-phase
// line loses voltage on its own two wires, whatever lines share its row of three.
#include <algorithm>
#include <filesystem>

#include "GroupsFixture.h"
#include "groups/Dan12.h"
#include "refdb/TableSchemas.h"

namespace {

struct ProtectedCase {
    const char* conductors;
    const char* power;  // kW
    const char* cosPhi;
    const char* table;  // a shipped table, in air at 25 C (factor 1.00)
    double rating;      // A
    double section;     // mm2
    const char* why;
};

class ProtectedLineTest : public GroupDialogTest,
                          public ::testing::WithParamInterface<ProtectedCase> {};

TEST_P(ProtectedLineTest, TheCableCarriesTheBreaker) {
    const ProtectedCase& c = GetParam();
    std::filesystem::copy_file(std::string(PROGRAM_DATA_DIR) + "/" + c.table, ProgramFile(c.table),
                               std::filesystem::copy_options::overwrite_existing);
    OpenGroupWindow();
    Entry line;
    line.conductors = c.conductors;
    line.power = c.power;
    line.cosPhi = c.cosPhi;
    line.table = c.table;
    EnterLine(line, kNewProjectBreakers);
    const TCxemaGrupd* added = SchemeRecord("Гр1");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->BreakerRating, c.rating) << c.why;
    EXPECT_EQ(added->CrossSection, c.section) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProtectedLineTest,
    ::testing::Values(ProtectedCase{"4", "11,6", "0,8", "ВВГв4.xml", 25, 4,
                                    "11600 / 3 / (219.393 x 0.8) = 22.03 A; 2.5 mm2 carries "
                                    "23 A, less than 25 A; 4 mm2 32 A"},
                      ProtectedCase{"2", "3,9", "0,95", "ВВГв2.xml", 20, 2.5,
                                    "3900 / (219.393 x 0.95) = 18.71 A; 1.5 mm2 carries 19 A, "
                                    "less than 20 A; 2.5 mm2 27 A"}));

// Copper wire whose smallest section is 2.5 mm2.
constexpr char kWire25[] = "Провод25.xml";

class OwnLossTest : public GroupDialogTest {};

// Three single-phase lines of 2 kW (9.12 A, breaker 10 A) of copper 2.5 mm2, of 50, 20 and 80 m,
// one on each phase of a row of three. The feeders have no length and the transformer no loss of
// its own, so a line's total loss is its line's: P x L / (12.8 x S) = 100 / 32 = 3.125 %,
// 40 / 32 = 1.25 % and 160 / 32 = 5 %, each on its own phase; at the consumer
// U = 400 / sqrt 3 x (1 - loss / 100) = 223.72, 228.05 and 219.39 V, deviations against 220 V of
// U x 100 / 220 - 100 = 1.69, 3.66 and -0.28 %.
TEST_F(OwnLossTest, EachSinglePhaseLineOfARowShowsItsOwnLoss) {
    WriteCableTable(kWire25, "ПВ1", "2", refdb::kWire, {{2.5, 27}, {4, 38}, {6, 46}});
    OpenGroupWindow();
    const struct {
        const char* name;
        const char* length;
        const char* loss;
        const char* deviation;
    } lines[] = {{"Л50", "50", "3,125 %", "1,69    (223,7 вольт)"},
                 {"Л20", "20", "1,25 %", "3,66    (228,1 вольт)"},
                 {"Л80", "80", "5 %", "-0,28    (219,4 вольт)"}};
    bool first = true;
    for (const auto& l : lines) {
        Entry line;
        line.name = l.name;
        line.length = l.length;
        line.power = "2";
        line.table = kWire25;
        line.cable = std::string("К") + l.name;
        EnterLine(line, first ? kNewProjectBreakers : std::vector<std::string>{"Группы"});
        first = false;
    }
    Click(*Dan1->ok);
    ASSERT_EQ(panel->RowsOfThree, 1);

    const std::vector<std::vector<std::string>> rows = ShowGroupResults("1");
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& l : lines) {
        const auto row =
            std::find_if(rows.begin(), rows.end(),
                         [&](const std::vector<std::string>& r) { return r[0] == l.name; });
        ASSERT_NE(row, rows.end()) << l.name;
        // Its own phase's cells; the others of the row are empty.
        std::vector<std::string> losses, deviations;
        for (int x = 0; x < 3; ++x) {
            if (!(*row)[12 + x].empty()) losses.push_back((*row)[12 + x]);
            if (!(*row)[15 + x].empty()) deviations.push_back((*row)[15 + x]);
        }
        EXPECT_EQ(losses, std::vector<std::string>{l.loss}) << l.name;
        EXPECT_EQ(deviations, std::vector<std::string>{l.deviation}) << l.name;
    }
}

}  // namespace

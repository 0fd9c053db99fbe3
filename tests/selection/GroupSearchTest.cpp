// The index of a panel's lines answers each search of a line's records as the searches walking
// the panel's chains answer it, whatever the order of the searches: names held once and names
// held twice, names alike, lines of every kind. The cable walk that takes its lines' records from
// the index gives what searching them line by line gives.
#include <algorithm>
#include <string>
#include <vector>

#include "SelectionFixture.h"
#include "selection/GroupSearch.h"
#include "selection/ProjectWalks.h"

namespace {

class PanelLineIndexTest : public SelectionTest {
protected:
    // A panel of a switchboard of its own.
    TSitid* PanelOf(int number, const std::vector<GroupLine>& lines) {
        TGrsed* sw = AddSwitchboard(number);
        TSitid* panel = AddPanel(sw, number, kCopperCable, kCopperCableRows, true);
        for (const GroupLine& line : lines) AddGroup(panel, line, kCopperCableRows);
        return panel;
    }

    // The search of the kind's result rows for the name, on the panel's cursors, against the
    // index's answer.
    template <typename Record>
    void ExpectSameRow(TSitid& panel, const std::array<ChainBlock<Record>, 3>& rows,
                       const selection::PanelLineIndex& index, const std::string& name) {
        const auto [found, row] = index.Row<Record>(name);
        EXPECT_EQ(found, selection::SeekResultRowNamed<Record>(panel, name)) << name;
        for (int x = 0; x < 3; ++x) EXPECT_EQ(row[x], rows[x].Cursor) << name << " " << x;
    }
};

GroupLine Line(const std::string& name, int kind, int phase = 0) {
    GroupLine line;
    line.name = name;
    line.kind = kind;
    line.power = 2;
    line.length = 20;
    line.phase = phase;
    return line;
}

TEST_F(PanelLineIndexTest, AnswersAsTheSearchesInAnyOrder) {
    struct Case {
        const char* what;
        std::vector<GroupLine> lines;
        bool oneRecordAName;
    };
    const Case cases[] = {
        {"every name once",
         {Line("А", 4), Line("Б", 2, 0), Line("В", 3), Line("Г", 2, 1), Line("Д", 4)},
         true},
        {"names twice",
         {Line("А", 4), Line("Б", 2, 0), Line("А", 4), Line("В", 3), Line("Б", 2, 2), Line("В", 3)},
         false},
        // Names of one length that differ only in their first letters.
        {"names alike but for their beginning",
         {Line("Первая линия", 2, 0), Line("Вторая линия", 3), Line("Третья линия", 2, 0),
          Line("Четвёртая линия", 4)},
         true},
    };
    // The letters, then the names alike (the last of them no line's).
    std::vector<std::string> forward = {"А", "Б", "В", "Г", "Д", "Е"};
    for (const char* alike : {"Первая линия", "Вторая линия", "Третья линия", "Шестая линия"})
        forward.push_back(alike);
    const std::vector<std::vector<std::string>> orders = {
        forward,
        {"Шестая линия", "Третья линия", "Вторая линия", "Первая линия", "Е", "Д", "Г", "В", "Б",
         "А"},
        {"В", "Третья линия", "А", "В", "Д", "Первая линия", "А", "Б", "Вторая линия", "Б", "Е",
         "Шестая линия", "Г", "Третья линия"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSitid& panel = *PanelOf(++number, c.lines);
        const selection::PanelLineIndex index(panel);
        EXPECT_EQ(index.OneRecordAName(), c.oneRecordAName);
        for (const std::vector<std::string>& order : orders)
            for (const std::string& name : order) {
                EXPECT_EQ(index.FirstSchemeGroup(name),
                          selection::FirstSchemeGroupNamed(panel, name))
                    << name;
                ExpectSameRow(panel, panel.SinglePhaseByPhase, index, name);
                ExpectSameRow(panel, panel.TwoPhaseByPhase, index, name);
                ExpectSameRow(panel, panel.ThreePhaseByPhase, index, name);
            }
    }
}

// The cable walk of a switchboard against the same walk with each line's first scheme record and
// result row searched by its name (as every line was walked before the panel's lines were found
// at once): two switchboards of one panel each with the same lines, names held twice among them,
// the loads unequal so that each line's own records decide its section and loss. Every value of
// the lines' records is the same on both.
TEST_F(PanelLineIndexTest, TheCableWalkGivesWhatTheSearchesGive) {
    std::vector<GroupLine> lines = {Line("А", 4),    Line("Б", 2, 0), Line("А", 4), Line("В", 3),
                                    Line("Б", 2, 2), Line("Г", 2, 1), Line("В", 3), Line("Д", 4)};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].power = 3.0 + 7.0 * double(i);
        lines[i].length = 15.0 + 10.0 * double(i % 3);
    }
    TSitid& searched = *PanelOf(1, lines);
    TSitid& walked = *PanelOf(2, lines);
    TGrsed& root = *ProjectRoot;
    TGrsed& first = *root.Switchboards.First;

    // The walk with searches, line by line.
    NetworkChecks& c = checks();
    MakeCurrent(&first, &searched);
    ASSERT_TRUE(c.CheckSwitchboardCables());
    MakeCurrent(&first, &searched);
    ASSERT_TRUE(c.CheckPanelCables());
    first.Panels.Cursor = &searched;
    c.SumPanelVoltageLosses();
    for (TCxemaGrupd* g = searched.SchemeGroups.First; g; g = g->SchemeGroups.Next) {
        const std::string name = g->GroupName;
        MakeCurrent(&first, &searched);
        searched.SchemeGroups.Cursor = g;
        ASSERT_TRUE(c.CheckGroupCables(name));
        first.Panels.Cursor = &searched;
        g->VoltageDeviation =
            EquipmentSelection::VoltageDeviation(c.GroupVoltageLoss(name, g->CrossSection), 220.0);
    }
    ASSERT_TRUE(selection::SelectSwitchboardCablesWithoutRaising(c, root, *root.Switchboards.Last));

    const auto schemeOf = [](const TSitid& p) {
        std::vector<TCxemaGrupdFields> records;
        for (const TCxemaGrupd* g = p.SchemeGroups.First; g; g = g->SchemeGroups.Next)
            records.push_back(*g);
        return records;
    };
    EXPECT_TRUE(schemeOf(walked) == schemeOf(searched));
    const auto lossesOf = [](const TSitid& p) {
        std::vector<double> losses;
        for (int x = 0; x < 3; ++x) {
            for (const TFasaGrup1d* r = p.SinglePhaseByPhase[x].First; r;
                 r = r->SinglePhaseByPhase[x].Next)
                losses.insert(losses.end(), {r->VoltageLoss1, r->ConsumerVoltageLoss1});
            for (const TFasaGrup2d* r = p.TwoPhaseByPhase[x].First; r;
                 r = r->TwoPhaseByPhase[x].Next)
                losses.insert(losses.end(), {r->VoltageLoss2, r->ConsumerVoltageLoss2});
            for (const TFasaGrup3d* r = p.ThreePhaseByPhase[x].First; r;
                 r = r->ThreePhaseByPhase[x].Next)
                losses.insert(losses.end(), {r->VoltageLoss3, r->ConsumerVoltageLoss3});
        }
        return losses;
    };
    EXPECT_EQ(lossesOf(walked), lossesOf(searched));
    // The lines' losses were taken: not all of them are nothing.
    const std::vector<double> losses = lossesOf(walked);
    EXPECT_GT(*std::max_element(losses.begin(), losses.end()), 0.0);
}

}  // namespace

// A line on a member of a trunk is held against its breaker on the project as the raises leave it,
// not only in the best case of the check before them. The trunk's head is fed by a cable of a
// smaller table than the member's: the check's best case takes the member's largest section for
// every feeder of the trunk, which the head's cable cannot reach.
#include <QTest>

#include "GroupsFixture.h"
#include "ProjectFileDiff.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "selection/CheckSupport.h"

namespace {

constexpr char kRefusedGroup[] =
    "Ток короткого замыкания превышает ток электромагнитного расцепителя. Данная группа "
    "отменяется";

class TrunkLineTripTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        WriteTransformerBase({{"ТМ-400/10", 400, 4.5, 5500}, {"ТМ-630/10", 630, 5.5, 7600}});
        // Head 2 on 100 m of "Кабель4.xml" (50 mm2 at most), member 3 behind it on 20 m of the
        // feeder table (240 mm2 at most).
        head = AddPanel(sw, 2);
        head->FedFromSwitchboard = 1;
        head->CascadeHeadNumber = 2;
        head->FeederLength = 100;
        head->CurrentTableName = kCable4;
        head->FeederSections.clear();
        for (const TableRow& row : kCable4Rows) head->FeederSections.push_back(row.section);
        head->FeederZeroSections = head->FeederSections;
        head->FeederSectionCount = static_cast<int>(kCable4Rows.size());
        member = AddPanel(sw, 3);
        member->FedFromPanel = 1;
        member->FeedingPanelNumber = 2;
        member->CascadeHeadNumber = 2;
        member->FeederLength = 20;
    }

    static Entry LineOnTheMember(const std::string& name) {
        Entry line;
        line.panel = "3";
        line.name = name;
        line.cable = "К" + name;
        return line;
    }

    // The single-phase current at the end of `line` laid at `lineSection`, the trunk's head and
    // member fed at those sections, the switchboard at `supply`, behind `transformer`.
    double CurrentAt(TCxemaGrupd* line, double headSection, double memberSection, double supply,
                     double lineSection, const selection::TransformerRow& transformer) {
        const double head2 = head->FeederSection2;
        const double member2 = member->FeederSection2;
        head->FeederSection2 = headSection;
        member->FeederSection2 = memberSection;
        ProjectRoot->Switchboards.Cursor = sw;
        sw->Panels.Cursor = member;
        member->SchemeGroups.Cursor = line;
        const selection::FaultPath path =
            selection::FaultPathThrough(*sw, supply, member, memberSection, line, lineSection);
        const double current = selection::FaultCurrentOfLineAt(path, *line, transformer);
        head->FeederSection2 = head2;
        member->FeederSection2 = member2;
        return current;
    }

    // The single-phase current at the end of `line`, everything on its path at the largest
    // section of its table (the head at `headSection`, every other feeder of the trunk at the
    // member's), behind the largest transformer.
    double LargestCurrent(TCxemaGrupd* line, double headSection) {
        const double largest = kFeederRows.back().section;
        return CurrentAt(line, headSection, largest, largest, kWire2Rows.back().section,
                         selection::TransformerRows().back());
    }

    // The project's transformer.
    static selection::TransformerRow ProjectTransformer() {
        const auto [rows, project] = selection::RowsWithProjectTransformer();
        return rows.at(project.value());
    }

    TSitid* head = nullptr;
    TSitid* member = nullptr;
};

// With the single-pole series tripping between what the raises can reach (the head at 50 mm2)
// and the best case (the head at 240 mm2), the check lets the line pass and no raise makes its
// breaker trip: it is refused, and the project is as before it.
TEST_F(TrunkLineTripTest, ALineWhoseBreakerTheRaisesCannotBringToTripIsRefused) {
    AddLine(LineOnTheMember("Т1"), {"Группы", "Магистральный автомат", "Щит", "Грщ", "Секция КТП"});
    TCxemaGrupd* first = SchemeRecord("Т1");
    ASSERT_NE(first, nullptr);
    const double reachable = LargestCurrent(first, kCable4Rows.back().section);
    const double best = LargestCurrent(first, kFeederRows.back().section);
    ASSERT_LT(reachable, best);
    // A single-pole series "B1" of that multiplicity, which the second line takes.
    const double multiplicity = (reachable + best) / 2 / first->BreakerRating;
    std::vector<BreakerSeriesRow> base = BreakerSeries({1600, 1600, 1600, 1600});
    base.push_back({"B1", 0.32, 1600, 1, multiplicity});
    WriteBreakerBase(base);
    const std::string before = ProjectBytes();

    OpenGroupWindow();
    Fill(LineOnTheMember("Т2"));
    responder_.ExpectModal("TInsertAvtomat", [](QDialog&) {
        EXPECT_EQ(InsertAvtomat->GroupBox1->title().toStdString(), "Группы");
        InsertAvtomat->ComboBox1->setCurrentIndex(InsertAvtomat->ComboBox1->findText("B1"));
        QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
        return platform::mrNone;
    });
    responder_.ExpectMessage(kRefusedGroup, "Предупреждение", platform::mrOk);
    Apply();
    responder_.VerifyDone();
    EXPECT_EQ(SchemeRecord("Т2"), nullptr);
    EXPECT_EQ(ProjectFileDifferences(ProjectBytes(), before), "");
}


// With the single-pole series tripping between the current at the line's end with the line at
// the largest section of its table and the trunk's feeders as they are, and that with the feeders
// at the largest sections of their tables, the line is accepted: its raises step the trunk's
// feeders, which its fault path reads, and the current stored for it is the one of the sections
// they leave. The lines draw too little for their current to raise any section.
TEST_F(TrunkLineTripTest, ALineWhoseBreakerTripsOnceTheTrunkIsRaisedIsAccepted) {
    Entry small = LineOnTheMember("Т1");
    small.power = "0,2";
    AddLine(small, {"Группы", "Магистральный автомат", "Щит", "Грщ", "Секция КТП"});
    TCxemaGrupd* first = SchemeRecord("Т1");
    ASSERT_NE(first, nullptr);
    const double supply = sw->SwitchboardSection;
    const double headBefore = head->FeederSection2;
    const double memberBefore = member->FeederSection2;
    const double largestLine = kWire2Rows.back().section;
    const double asTheyAre =
        CurrentAt(first, headBefore, memberBefore, supply, largestLine, ProjectTransformer());
    const double raised = CurrentAt(first, kCable4Rows.back().section, kFeederRows.back().section,
                                    supply, largestLine, ProjectTransformer());
    ASSERT_LT(asTheyAre, raised);
    const double multiplicity = (asTheyAre + raised) / 2 / first->BreakerRating;
    std::vector<BreakerSeriesRow> base = BreakerSeries({1600, 1600, 1600, 1600});
    base.push_back({"B1", 0.32, 1600, 1, multiplicity});
    WriteBreakerBase(base);

    OpenGroupWindow();
    Entry second = LineOnTheMember("Т2");
    second.power = "0,2";
    Fill(second);
    responder_.ExpectModal("TInsertAvtomat", [](QDialog&) {
        InsertAvtomat->ComboBox1->setCurrentIndex(InsertAvtomat->ComboBox1->findText("B1"));
        QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
        return platform::mrNone;
    });
    Apply();
    responder_.VerifyDone();
    EXPECT_TRUE(responder_.Messages().empty());
    TCxemaGrupd* line = SchemeRecord("Т2");
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->BreakerRating, first->BreakerRating);
    EXPECT_GT(head->FeederSection2, headBefore);
    EXPECT_GT(member->FeederSection2, memberBefore);
    EXPECT_EQ(sw->SwitchboardSection, supply);
    EXPECT_EQ(ProjectRoot->TransformerName, "ТМ-400/10");
    const double stored = line->SinglePhaseFaultCurrent;
    EXPECT_GT(stored, line->BreakerRating * multiplicity);
    EXPECT_EQ(stored, CurrentAt(line, head->FeederSection2, member->FeederSection2, supply,
                                line->CrossSection, ProjectTransformer()));
}
}  // namespace

// The faster path of the edits against the full path: the same edits, deletions and refusals
// through the windows, once as the program runs (what a pass over the project read of the
// reference tables kept for its later lookups, a refresh leaving alone the switchboards a change
// did not reach) and once with every lookup reading the table and every refresh selecting every
// switchboard, give the same project file, byte for byte, and the same tree after every step.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EditFixture.h"
#include "ProjectFileDiff.h"
#include "TreeBuilder.h"
#include "TreeImage.h"
#include "TreeLookup.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "model/ProjectSettling.h"
#include "model/TreeEditing.h"
#include "selection/TreeEdits.h"

namespace {

class FasterPathIdentity : public EditTest {
protected:
    void TearDown() override {
        UseFasterPath(true);
        EditTest::TearDown();
    }

    // The project file and the tree after a step.
    void Take(std::vector<std::string>& bytes) {
        bytes.push_back(ProjectBytes());
        trees_.push_back(ImageOf(*ProjectRoot));
    }
    std::vector<TreeImage> trees_;

    // Every message answered with OK, every breaker dialog with the first series offered.
    void AnswerEveryQuestion() {
        responder_.AnswerEveryMessage("", platform::mrOk);
        responder_.AnswerEvery("TInsertAvtomat", [](QDialog& dialog) {
            auto& chooser = static_cast<TInsertAvtomat&>(dialog);
            chooser.ComboBox1->setCurrentIndex(0);
            chooser.Button2Click();
            return dialog.result();
        });
    }

    // The panel of the switchboard deleted through the edit window.
    void DeletePanel(const std::string& sw, const std::string& panel) {
        OpenPanels();
        ChooseLeft(sw);
        ChooseRight(panel);
        Delete();
    }

    // The trees after the steps of the two runs, the full path's first, equal step by step.
    void ExpectSameTrees() {
        ASSERT_EQ(trees_.size() % 2, 0u);
        const std::size_t n = trees_.size() / 2;
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(DifferencesText(trees_[i], trees_[n + i]), "") << "after step " << i;
        trees_.clear();
    }

    // The files after the steps of the two runs, equal step by step.
    static void ExpectSameFiles(const std::vector<std::string>& faster,
                                const std::vector<std::string>& full) {
        ASSERT_EQ(faster.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i)
            EXPECT_TRUE(faster[i] == full[i]) << "the files differ after step " << i << ":\n"
                                              << ProjectFileDifferences(faster[i], full[i], 20);
    }

    // The project file after each step of the sequence, on the faster path or the full one.
    std::vector<std::string> BytesAfterEachStep(bool keep) {
        UseFasterPath(keep);
        if (ProjectRoot) Form1->DropProject();
        BuildTwoSwitchboards();
        std::vector<std::string> bytes;
        const std::vector<std::pair<const char*, std::function<void()>>> steps = {
            {"refresh", [&] { Refresh(); }},
            {"a longer feeder of panel 1",
             [&] {
                 OpenPanel("1");
                 Type(Shiti->Edit4, "25");
                 ExpectBreakerQuestion(platform::mrYes);
                 Click(Shiti->Button6);
             }},
            {"a feeder of panel 3 too long for its deviation",
             [&] {
                 OpenPanel("3");
                 Type(Shiti->Edit4, "5000");
                 responder_.AnswerEveryMessage("", platform::mrOk);
                 ExpectBreakerQuestion(platform::mrYes);
                 Click(Shiti->Button6);
             }},
            {"a group line of panel 3 deleted",
             [&] {
                 OpenGroups();
                 ChooseLeft("3");
                 ChooseRight("Г2-3");
                 Delete();
             }},
            {"panel 2 deleted", [&] { DeletePanel("1", "2"); }},
            {"switchboard 2 deleted",
             [&] {
                 OpenSwitchboards();
                 ChooseLeft("2");
                 Delete();
             }},
        };
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(what);
            step();
            if (Shiti->isVisible()) Shiti->close();
            if (Form3->isVisible()) Form3->close();
            Take(bytes);
        }
        return bytes;
    }

    // The same for an example project: opened, its first panel's feeder lengthened, the last
    // line of its last panel deleted, its first panel deleted.
    std::vector<std::string> ExampleBytesAfterEachStep(const std::string& name, bool keep) {
        UseFasterPath(keep);
        if (ProjectRoot) Form1->DropProject();
        std::vector<std::string> bytes;
        const bool loaded = Form1->LoadProject(ProgramFile("Project") + "/" + name);
        if (!loaded || !ProjectRoot) {
            ADD_FAILURE() << "not opened: " << name;
            return bytes;
        }
        Take(bytes);
        const TSitid* first = ProjectRoot->Switchboards.First->Panels.First;
        const std::string firstPanel = std::to_string(first->PanelNumber);
        const std::string firstSwitchboard =
            std::to_string(ProjectRoot->Switchboards.First->SwitchboardNumber);
        AnswerEveryQuestion();
        OpenPanels();
        ChooseLeft(firstSwitchboard);
        ChooseRight(firstPanel);
        Edit();
        Type(Shiti->Edit4, std::to_string(int(first->FeederLength) + 40));
        Click(Shiti->Button6);
        if (Shiti->isVisible()) Shiti->close();
        Take(bytes);
        const TGrsed* lastSwitchboard = ProjectRoot->Switchboards.Last;
        const TSitid* last = lastSwitchboard->Panels.Last;
        OpenGroups();
        ChooseLeft(std::to_string(last->PanelNumber));
        ChooseRight(last->SchemeGroups.Last->GroupName);
        Delete();
        Take(bytes);
        OpenPanels();
        ChooseLeft(firstSwitchboard);
        ChooseRight(firstPanel);
        Delete();
        Take(bytes);
        return bytes;
    }
};

TEST_F(FasterPathIdentity, TheExamplesEditedGiveTheFilesOfTheFullPath) {
    for (const std::string name : {"Example1.VPQ", "Example2.VPQ", "Example3.VPQ"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> full = ExampleBytesAfterEachStep(name, false);
        const std::vector<std::string> faster = ExampleBytesAfterEachStep(name, true);
        ASSERT_EQ(full.size(), 4u);
        ExpectSameFiles(faster, full);
        for (std::size_t i = 1; i < full.size(); ++i)
            EXPECT_TRUE(full[i] != full[i - 1]) << "step " << i << " changed nothing";
        ExpectSameTrees();
    }
}

TEST_F(FasterPathIdentity, EditsDeletionsAndRefusalsGiveTheFileOfTheFullPath) {
    const std::vector<std::string> full = BytesAfterEachStep(false);
    const std::vector<std::string> faster = BytesAfterEachStep(true);
    ExpectSameFiles(faster, full);
    for (const std::string& file : full) EXPECT_FALSE(file.empty());
    // Each step changed the project, but the refused one.
    ASSERT_EQ(full.size(), 6u);
    for (std::size_t i : {1u, 3u, 4u, 5u}) EXPECT_TRUE(full[i] != full[i - 1]) << "step " << i;
    EXPECT_TRUE(full[2] == full[1]) << "the feeder of 5000 m was not refused";
    ExpectSameTrees();
}

// Every line long enough to lie below the deviation at which sections are raised: a refresh of
// nothing new, a deletion that eases every line and a feeder lengthened, which worsens the lines
// of its panel, give the files of the full path.
TEST_F(FasterPathIdentity, LinesBelowTheRaisingLimitGiveTheFilesOfTheFullPath) {
    const auto run = [&](bool keep) {
        UseFasterPath(keep);
        if (ProjectRoot) Form1->DropProject();
        BuildTwoSwitchboards();
        for (TGrsed* sw = ProjectRoot->Switchboards.First; sw; sw = sw->Switchboards.Next)
            for (TSitid* p = sw->Panels.First; p; p = p->Panels.Next)
                for (TCxemaGrupd* g = p->SchemeGroups.First; g; g = g->SchemeGroups.Next)
                    g->LineLength = 150;
        AnswerEveryQuestion();
        std::vector<std::string> bytes;
        Refresh();
        Take(bytes);
        int below = 0;
        for (const TSitid* p = ProjectRoot->Switchboards.Last->Panels.First; p; p = p->Panels.Next)
            for (const TCxemaGrupd* g = p->SchemeGroups.First; g; g = g->SchemeGroups.Next)
                if (g->VoltageDeviation <= -2.4) ++below;
        EXPECT_EQ(below, 3) << "the lines of switchboard 2 are not all below the limit";
        Refresh();
        Take(bytes);
        DeletePanel("1", "2");
        Take(bytes);
        ChangeFeeder("2", "4", 60);
        Take(bytes);
        return bytes;
    };
    const std::vector<std::string> full = run(false);
    const std::vector<std::string> faster = run(true);
    ASSERT_EQ(full.size(), 4u);
    ExpectSameFiles(faster, full);
    EXPECT_TRUE(full[2] != full[1]) << "the deletion changed nothing";
    EXPECT_TRUE(full[3] != full[2]) << "the feeder changed nothing";
    ExpectSameTrees();
}

// Panels 29 and 28 hang on member 13 of trunk 10 <- 13 <- 3: every refresh the repair pulls them
// behind 13 and the trunk's order brings 3 back in front of them. Panel 3's three-phase records
// stand in the other order than its lines, as an exchange of panels would not leave them. The
// refreshes and a deletion on the other switchboard give the files and trees of the full path,
// which exchanges the panels there and back.
TEST_F(FasterPathIdentity, PanelsHangingOnATrunkMemberGiveTheFilesOfTheFullPath) {
    const auto run = [&](bool keep) {
        UseFasterPath(keep);
        if (ProjectRoot) Form1->DropProject();
        BuildSwitchboard(1, "10^ 13<10@10+ 3<13@10 29/13 28/13");
        BuildSwitchboard(2, "4 5");
        AddLoads(3, {12, 8, 5});
        LoadEveryPanel();
        TSitid* three = PanelNumbered(3);
        TFasaGrup3d* first = three->ThreePhaseGroups.First;
        TFasaGrup3d* second = first->ThreePhaseGroups.Next;
        std::swap(static_cast<TFasaGrup3dFields&>(*first),
                  static_cast<TFasaGrup3dFields&>(*second));
        SwitchboardNumbered(1)->ChangedMark = 1;
        AnswerEveryQuestion();
        std::vector<std::string> bytes;
        Refresh();
        Take(bytes);
        Refresh();
        Take(bytes);
        DeletePanel("2", "5");
        Take(bytes);
        return bytes;
    };
    const std::vector<std::string> full = run(false);
    const std::vector<std::string> faster = run(true);
    ASSERT_EQ(full.size(), 3u);
    ExpectSameFiles(faster, full);
    ExpectSameTrees();
}

// Lines entered on switchboard 2 wait for the refresh; a feeder of switchboard 1 lengthened while
// the window stays open then refreshes the project: the waiting lines are settled as the full path
// settles them (the feeder's own command changed only switchboard 1).
class LinesWaiting : public FasterPathIdentity {
protected:
    // The transformer stays: the refreshes leave alone what the changes did not reach.
    static constexpr char kTransformer[] = "ТМ-400/10";
    // "Подключение групп" with the project's transformer applied in the power system dialog.
    void OpenLineWindow() {
        responder_.ExpectModal("TPowerSystem", [](QDialog&) {
            Choose(PowerSystem->ComboBox5, kTransformer);
            Click(PowerSystem->Button1);
            return platform::mrNone;
        });
        Form1->N11->trigger();
        responder_.VerifyDone();
    }
    std::string BytesAfterTheFeeder(bool keep) {
        UseFasterPath(keep);
        if (ProjectRoot) Form1->DropProject();
        BuildTwoSwitchboards();
        ProjectRoot->TransformerName = kTransformer;
        Refresh();
        // The window's line counters as the first run found them: the lines are numbered alike.
        if (!counters_) counters_ = {Dan1->GroupCounter, Dan1->GroupCounterCode};
        std::tie(Dan1->GroupCounter, Dan1->GroupCounterCode) = *counters_;
        AnswerEveryQuestion();
        OpenLineWindow();
        EnterThreePhaseLine("4", "Л1", "15");
        EnterThreePhaseLine("5", "Л2", "9");
        EXPECT_EQ(GroupsOf(4).back(), "Л1");
        EXPECT_EQ(GroupsOf(5).back(), "Л2");
        EXPECT_TRUE(settling::LinesUnsettled());
        ChangeFeeder("1", "2", 12);
        EXPECT_FALSE(settling::LinesUnsettled());
        return ProjectBytes();
    }
    std::optional<std::pair<int, int>> counters_;
};

TEST_F(LinesWaiting, SettleWithAChangeOfTheOtherSwitchboard) {
    const std::string full = BytesAfterTheFeeder(false);
    const std::string faster = BytesAfterTheFeeder(true);
    EXPECT_TRUE(faster == full) << ProjectFileDifferences(faster, full, 20);
}

// With the project's transformer, a long line of switchboard 2 on a short feeder lies below the
// deviation at which sections are raised. A line entered on switchboard 1 adds to the project's
// load: the refresh finds it worse by the transformer's share alone and raises its feeder and its
// own section, as the full path does, though nothing else of switchboard 2 changed.
TEST_F(LinesWaiting, ALoadAddedElsewhereRaisesTheLinesBelowTheLimit) {
    struct Run {
        std::string bytes;
        // Switchboard 2's supply, its panels' feeders and its lines' sections, before the line
        // and after it.
        std::vector<double> before, after;
    };
    const auto linesOfSwitchboard2 = [] {
        std::vector<TCxemaGrupd*> lines;
        for (TSitid* p = ProjectRoot->Switchboards.Last->Panels.First; p; p = p->Panels.Next)
            for (TCxemaGrupd* g = p->SchemeGroups.First; g; g = g->SchemeGroups.Next)
                lines.push_back(g);
        return lines;
    };
    const auto sections = [&] {
        const TGrsed& sw = *ProjectRoot->Switchboards.Last;
        std::vector<double> all{sw.SwitchboardSection};
        for (const TSitid* p = sw.Panels.First; p; p = p->Panels.Next)
            all.push_back(p->FeederSection);
        for (const TCxemaGrupd* g : linesOfSwitchboard2()) all.push_back(g->CrossSection);
        return all;
    };
    const auto run = [&](bool keep) {
        UseFasterPath(keep);
        if (ProjectRoot) Form1->DropProject();
        BuildTwoSwitchboards();
        ProjectRoot->TransformerName = kTransformer;
        for (TCxemaGrupd* g : linesOfSwitchboard2()) g->LineLength = 150;
        Refresh();
        if (!counters_) counters_ = {Dan1->GroupCounter, Dan1->GroupCounterCode};
        std::tie(Dan1->GroupCounter, Dan1->GroupCounterCode) = *counters_;
        AnswerEveryQuestion();
        ChangeFeeder("2", "4", 5);
        ChangeFeeder("2", "5", 5);
        Run run;
        run.before = sections();
        int below = 0;
        for (const TCxemaGrupd* g : linesOfSwitchboard2())
            if (g->VoltageDeviation <= -2.4) ++below;
        EXPECT_GE(below, 1);
        OpenLineWindow();
        EnterThreePhaseLine("2", "Л1", "20");
        EXPECT_EQ(GroupsOf(2).back(), "Л1");
        Refresh();
        run.bytes = ProjectBytes();
        run.after = sections();
        return run;
    };
    const Run full = run(false);
    const Run faster = run(true);
    ASSERT_EQ(full.after.size(), full.before.size());
    EXPECT_NE(full.after.back(), full.before.back()) << "the last line's own section stayed";
    EXPECT_EQ(faster.after, full.after);
    EXPECT_TRUE(faster.bytes == full.bytes) << ProjectFileDifferences(faster.bytes, full.bytes, 20);
}

// Four switchboards, the lines of switchboard 3 long enough to lie below the deviation at which
// sections are raised. A line entered on switchboard 2 adds to the project's load: switchboard 1
// before it and switchboards 3 and 4 after it are reached through that load alone; switchboard 3
// has its lines raised, the others only their deviations taken again. The files and trees are
// those of the full path, after the line and after a deletion on switchboard 4 that eases them.
TEST_F(LinesWaiting, ALoadAddedAmongSwitchboardsTheLoadAloneReaches) {
    const auto linesOf = [](int sw) {
        std::vector<TCxemaGrupd*> lines;
        for (TSitid* p = SwitchboardNumbered(sw)->Panels.First; p; p = p->Panels.Next)
            for (TCxemaGrupd* g = p->SchemeGroups.First; g; g = g->SchemeGroups.Next)
                lines.push_back(g);
        return lines;
    };
    const auto sectionsOf3 = [&] {
        std::vector<double> all;
        for (const TCxemaGrupd* g : linesOf(3)) all.push_back(g->CrossSection);
        return all;
    };
    std::vector<double> raisedBefore, raisedAfter;
    const auto run = [&](bool keep) {
        UseFasterPath(keep);
        if (ProjectRoot) Form1->DropProject();
        BuildSwitchboard(1, "1 2");
        BuildSwitchboard(2, "3 4");
        BuildSwitchboard(3, "5 6");
        BuildSwitchboard(4, "7 8 9");
        AddLoads(1, {20, 10});
        AddLoads(2, {15, 5, 5});
        AddLoads(3, {12});
        AddLoads(4, {9, 9});
        AddLoads(5, {25, 4});
        AddLoads(6, {12, 12});
        AddLoads(7, {8, 6});
        AddLoads(8, {10});
        AddLoads(9, {7, 7, 3});
        for (int panel = 1; panel <= 9; ++panel)
            PanelNumbered(panel)->FeederCableName = "КЩ" + std::to_string(panel);
        ProjectRoot->TransformerName = kTransformer;
        for (TCxemaGrupd* g : linesOf(3)) g->LineLength = 150;
        Refresh();
        if (!counters_) counters_ = {Dan1->GroupCounter, Dan1->GroupCounterCode};
        std::tie(Dan1->GroupCounter, Dan1->GroupCounterCode) = *counters_;
        AnswerEveryQuestion();
        ChangeFeeder("3", "5", 5);
        ChangeFeeder("3", "6", 5);
        int below = 0;
        for (const TCxemaGrupd* g : linesOf(3))
            if (g->VoltageDeviation <= -2.4) ++below;
        EXPECT_GE(below, 1);
        std::vector<std::string> bytes;
        Take(bytes);
        if (keep) raisedBefore = sectionsOf3();
        OpenLineWindow();
        EnterThreePhaseLine("3", "Л1", "20");
        EXPECT_EQ(GroupsOf(3).back(), "Л1");
        Refresh();
        Take(bytes);
        if (keep) raisedAfter = sectionsOf3();
        if (Dan1->isVisible()) Dan1->close();
        DeletePanel("4", "8");
        Take(bytes);
        return bytes;
    };
    const std::vector<std::string> full = run(false);
    const std::vector<std::string> faster = run(true);
    ASSERT_EQ(full.size(), 3u);
    EXPECT_NE(raisedAfter, raisedBefore) << "no line of switchboard 3 was raised";
    ExpectSameFiles(faster, full);
    EXPECT_TRUE(full[1] != full[0]) << "the line changed nothing";
    EXPECT_TRUE(full[2] != full[1]) << "the deletion changed nothing";
    ExpectSameTrees();
}

// Example2 saved with a line of its last switchboard lengthened by hand after its last refresh,
// so that its breaker no longer trips on the current at its end: opened, the first change, on
// the first switchboard, raises a section on that line's way, as a refresh of everything does,
// and the files are those of the full path.
class OpenedUnsettled : public FasterPathIdentity {
protected:
    struct Run {
        std::vector<std::string> bytes;
        // The line's way: its switchboard's supply, its panel's feeder and its own section, after
        // the opening and after the change.
        std::vector<std::vector<double>> sections;
    };
    static TCxemaGrupd& Line() {
        return *ProjectRoot->Switchboards.Last->Panels.Last->SchemeGroups.First;
    }
    static std::vector<double> SectionsOnTheWay() {
        const TGrsed& sw = *ProjectRoot->Switchboards.Last;
        return {sw.SwitchboardSection, sw.Panels.Last->FeederSection, Line().CrossSection};
    }
    Run OpenedThenChanged(bool keep) {
        UseFasterPath(keep);
        if (ProjectRoot) Form1->DropProject();
        Run run;
        if (!Form1->LoadProject(ProgramFile("Project") + "/Example2.VPQ")) {
            ADD_FAILURE() << "Example2 not opened";
            return run;
        }
        Line().LineLength = 400;
        AnswerEveryQuestion();
        SaveAndOpenAgain();
        run.bytes.push_back(ProjectBytes());
        run.sections.push_back(SectionsOnTheWay());
        const TSitid* first = ProjectRoot->Switchboards.First->Panels.First;
        OpenPanels();
        ChooseLeft(std::to_string(ProjectRoot->Switchboards.First->SwitchboardNumber));
        ChooseRight(std::to_string(first->PanelNumber));
        Edit();
        Type(Shiti->Edit4, std::to_string(int(first->FeederLength) + 10));
        Click(Shiti->Button6);
        if (Shiti->isVisible()) Shiti->close();
        if (Form3->isVisible()) Form3->close();
        run.bytes.push_back(ProjectBytes());
        run.sections.push_back(SectionsOnTheWay());
        return run;
    }
};

TEST_F(OpenedUnsettled, TheFirstChangeRaisesTheUntrippedLineOfTheOtherSwitchboard) {
    const Run full = OpenedThenChanged(false);
    const Run faster = OpenedThenChanged(true);
    ASSERT_EQ(full.sections.size(), 2u);
    ASSERT_EQ(faster.sections.size(), 2u);
    EXPECT_NE(full.sections[1], full.sections[0]) << "nothing on the line's way was raised";
    EXPECT_EQ(faster.sections, full.sections);
    ExpectSameFiles(faster.bytes, full.bytes);
}

// A project saved with a trunk that stands apart, panel 15 between its members (as an older
// version left a member standing in front of its feeder): the first change after opening puts the
// trunk together, in switchboard 3, which no command named. A line entered on switchboard 1 adds
// to the project's load, so that the losses of switchboard 3 are walked again with its panels'
// records made anew by the exchange; the files are those of the full path.
TEST_F(LinesWaiting, ATrunkPutTogetherAfterOpeningInAnotherSwitchboard) {
    const auto bytes = [this](bool keep) {
        UseFasterPath(keep);
        if (ProjectRoot) Form1->DropProject();
        BuildTwoSwitchboards();
        BuildSwitchboard(3, "11^ 12<13@11 13<11@11 15");
        AddLoads(11, {10});
        AddLoads(12, {8, 4});
        AddLoads(13, {6});
        AddLoads(15, {9});
        for (int panel : {11, 12, 13, 15})
            PanelNumbered(panel)->FeederCableName = "КЩ" + std::to_string(panel);
        ProjectRoot->TransformerName = kTransformer;
        Refresh();
        EXPECT_EQ(PanelOrder(3), (std::vector<int>{11, 12, 13, 15}));
        ProjectRoot->Switchboards.Cursor = SwitchboardNumbered(3);
        selection::TreeEdits().SwapPanels(SwitchboardNumbered(3), PanelNumbered(13),
                                          PanelNumbered(15));
        SaveAndOpenAgain();
        EXPECT_EQ(PanelOrder(3), (std::vector<int>{11, 12, 15, 13}));
        if (!counters_) counters_ = {Dan1->GroupCounter, Dan1->GroupCounterCode};
        std::tie(Dan1->GroupCounter, Dan1->GroupCounterCode) = *counters_;
        AnswerEveryQuestion();
        OpenLineWindow();
        EnterThreePhaseLine("2", "Л1", "20");
        ChangeFeeder("1", "2", 12);
        EXPECT_EQ(PanelOrder(3), (std::vector<int>{11, 12, 13, 15}));
        return ProjectBytes();
    };
    const std::string full = bytes(false);
    const std::string faster = bytes(true);
    EXPECT_TRUE(faster == full) << ProjectFileDifferences(faster, full, 20);
}

}  // namespace

/*
 * Drives the edit and delete window and its editors for the tests built on EditTest, through the
 * main window's menu actions, list choices and button clicks. SetUp answers every breaker dialog
 * for the whole test. TearDown checks, while a project is open, that each panel's counts agree
 * with its chains and that the window lists agree with the tree. The free helpers build loads,
 * enter lines in the group line window and gather the tree in order for those checks.
 * UseFasterPath switches four module settings together.
 */
#include "EditFixture.h"

#include <QDir>
#include <QTest>

#include "TreeLookup.h"
#include "app/Mainform.h"
#include "editing/EditDialog.h"
#include "editing/EditLists.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "model/Chains.h"
#include "model/TreeEditing.h"
#include "platform/Conversions.h"
#include "platform/FileDialogs.h"
#include "selection/CheckSupport.h"
#include "selection/ProjectRefresh.h"

void EditTest::SetUp() {
    ConnectionTest::SetUp();
    // Every breaker dialog gets the first series if its list has any entries (index -1, nothing
    // chosen, if it is empty) and is left with Button2; the handler itself returns mrNone.
    responder_.AnswerEvery("TInsertAvtomat", [](QDialog&) {
        InsertAvtomat->ComboBox1->setCurrentIndex(InsertAvtomat->ComboBox1->count() > 0 ? 0 : -1);
        QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
        return platform::mrNone;
    });
}

void EditTest::TearDown() {
    // Only with a project open, since the check dereferences ProjectRoot; a test that dropped its
    // project skips it.
    if (ProjectRoot) ExpectListsAgreeWithTree();
    // Clears the path set by OpenProject or SaveAndOpenAgain so that it cannot answer a file
    // dialog of a later test.
    platform::SetFileDialogAnswer(nullptr);
    ConnectionTest::TearDown();
}

void EditTest::Refresh() {
    Dan1->RecalculateNetwork();
    Dan1->ApplyAndRefresh(nullptr);
    // The lists as loading a project fills them.
    editing::RefillGroupEntryLists();
    editing::RefillSwitchboardList();
}

void EditTest::OpenGroups() {
    Form1->N25->trigger();
}

void EditTest::OpenPanels() {
    Form1->N4->trigger();
}

void EditTest::OpenSwitchboards() {
    Form1->N30->trigger();
}

void EditTest::ChooseLeft(const std::string& item) {
    Choose(Form3->ComboBox4, item);
}

void EditTest::ChooseRight(const std::string& item) {
    Choose(Form3->ComboBox3, item);
}

void EditTest::Delete() {
    Click(Form3->Button3);
}

void EditTest::Edit() {
    Click(Form3->Button5);
}

// The left list is always set to switchboard "1", so only panels of that switchboard can be opened
// this way.
void EditTest::OpenPanel(const std::string& number) {
    OpenPanels();
    ChooseLeft("1");
    ChooseRight(number);
    Edit();
}

void EditTest::OpenSwitchboard(const std::string& number) {
    OpenSwitchboards();
    ChooseLeft(number);
    Edit();
}

void EditTest::ChangeFeeder(const std::string& sw, const std::string& panel, int length) {
    OpenPanels();
    ChooseLeft(sw);
    ChooseRight(panel);
    Edit();
    Type(Shiti->Edit4, std::to_string(length));
    // The breaker question must be expected before Button6 is clicked, because the click asks it;
    // Yes lets the breakers be set automatically.
    ExpectBreakerQuestion(platform::mrYes);
    Click(Shiti->Button6);
    // The windows are closed only if the command left them open, so the next step starts from the
    // menu again.
    if (Shiti->isVisible()) Shiti->close();
    if (Form3->isVisible()) Form3->close();
}

void EditTest::ExpectBreakerQuestion(int answer) {
    responder_.ExpectMessage(
        "Автоматы можно установить автоматически или вручную.\nУстановить автоматически?",
        "Установка автоматов.", answer);
}

void EditTest::OpenProject(const std::string& name) {
    const std::string path = ProgramFile("Project") + "/" + name;
    platform::SetFileDialogAnswer([path](const platform::FileDialogRequest&) { return path; });
    Form1->Open1->trigger();
    // A fatal assertion here returns only from this helper; the calling test goes on unless it
    // checks for the failure.
    ASSERT_NE(ProjectRoot, nullptr) << path;
    ASSERT_EQ(Form1->ProjectFileName, path);
}

void EditTest::SaveAndOpenAgain() {
    // The folder is created first so that Save As can write into it on a fresh program folder.
    QDir().mkpath(QString::fromStdString(ProgramFile("Project")));
    const std::string path = ProgramFile("Project") + "/Сохранённый.VPQ";
    platform::SetFileDialogAnswer([path](const platform::FileDialogRequest&) { return path; });
    Form1->SaveAs->trigger();
    ASSERT_EQ(Form1->ProjectSaved, 1);
    // The file dialog answer set above still holds, so Open reads back the file just saved.
    Form1->Open1->trigger();
    responder_.VerifyDone();
    ASSERT_EQ(Form1->ProjectFileName, path);
}

// Names are prefix, position from 1, "-" and panel: AddLoads(3, {40, 7}) gives "Г1-3" and "Г2-3".
void AddLoads(int panel, const std::vector<double>& powers, const std::string& prefix) {
    for (std::size_t i = 0; i < powers.size(); ++i)
        AddLoad(
            panel,
            prefix + platform::IntToStr(static_cast<int>(i) + 1) + "-" + platform::IntToStr(panel),
            powers[i]);
}

void LoadEveryPanel() {
    // Numbers are gathered first and loaded after the walk, so the chains are not changed while
    // they are being traversed.
    std::vector<int> unloaded;
    for (const TGrsed* sw = ProjectRoot->Switchboards.First; sw; sw = sw->Switchboards.Next)
        for (const TSitid* p = sw->Panels.First; p; p = p->Panels.Next)
            if (p->SchemeGroupCount == 0) unloaded.push_back(p->PanelNumber);
    for (int number : unloaded) AddLoads(number, {5}, "Н");
}

void EnterThreePhaseLine(const std::string& panel, const std::string& name,
                         const std::string& power) {
    TDan1& d = *Dan1;
    Choose(d.ComboBox2, panel);
    Choose(d.ComboBox1, "4");
    Type(d.Edit4, "20");
    Type(d.Edit2, power);
    Type(d.Edit1, "0,9");
    Type(d.Edit6, name);
    Type(d.Edit5, "25");
    Choose(d.ComboBox3, "В воздухе");
    Choose(d.ComboBox4, "ВВГв4.xml");
    Type(d.Edit7, "К" + name);
    Click(d.sledychi);
}

void BuildTwoSwitchboards() {
    BuildSwitchboard(1, "1 2 3");
    BuildSwitchboard(2, "4 5");
    AddLoads(1, {60, 20, 20});
    AddLoads(2, {15, 5});
    AddLoads(3, {40, 7, 3, 2});
    AddLoads(4, {25});
    AddLoads(5, {12, 12});
    // The names "КЩ1" to "КЩ5" are set after the loads; the cable list check then expects them in
    // tree order.
    for (int panel = 1; panel <= 5; ++panel)
        PanelNumbered(panel)->FeederCableName = "КЩ" + std::to_string(panel);
}

std::vector<std::string> GroupsOf(int panel) {
    const TSitid* p = PanelNumbered(panel);
    // An unknown panel number gives an empty list instead of dereferencing null.
    return p ? GroupNames(*p) : std::vector<std::string>{};
}

namespace {

// A panel of the group line window's list: "7", or "3(7)" for panel 7 hanging on panel 3.
int ListedPanel(const std::string& item) {
    // For "3(7)" the bracket is at 1, so substr(2, 4 - 1 - 2) gives "7"; without a bracket the
    // whole item is the number.
    const std::size_t open = item.find('(');
    return platform::StrToInt(
        open == std::string::npos ? item : item.substr(open + 1, item.size() - open - 2));
}

}  // namespace

void ExpectCountsAgreeWithChains() {
    const TGrsed& root = *ProjectRoot;
    int switchboardCount = 0;
    for (const TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next) {
        ++switchboardCount;
        int panelCount = 0;
        for (const TSitid* p = sw->Panels.First; p; p = p->Panels.Next) {
            ++panelCount;
            // The recount runs on a copy, so the panel's stored counts are compared with fresh
            // ones without being overwritten.
            TSitid counted = *p;
            chains::CountGroupChains(counted);
            EXPECT_EQ(p->SchemeGroupCount, counted.SchemeGroupCount) << "panel " << p->PanelNumber;
            EXPECT_EQ(p->SinglePhaseCount, counted.SinglePhaseCount) << "panel " << p->PanelNumber;
            EXPECT_EQ(p->TwoPhaseCount, counted.TwoPhaseCount) << "panel " << p->PanelNumber;
            EXPECT_EQ(p->ThreePhaseCount, counted.ThreePhaseCount) << "panel " << p->PanelNumber;
        }
        EXPECT_EQ(sw->PanelCount, panelCount) << "switchboard " << sw->SwitchboardNumber;
    }
    EXPECT_EQ(root.SwitchboardCount, switchboardCount);
}

void ExpectListsAgreeWithTree(bool groupWindowPanels) {
    ExpectCountsAgreeWithChains();
    const TGrsed& root = *ProjectRoot;
    std::vector<std::string> cables;
    std::vector<std::string> groups;
    std::vector<std::string> switchboards;
    std::vector<int> panels;
    int switchboardCount = 0;
    // Cables follow the tree: each switchboard's cable, then for each of its panels the feeder and
    // then the cables of that panel's lines.
    for (const TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next) {
        ++switchboardCount;
        cables.push_back(sw->SwitchboardCableName);
        switchboards.push_back(platform::IntToStr(sw->SwitchboardNumber));
        for (const TSitid* p = sw->Panels.First; p; p = p->Panels.Next) {
            panels.push_back(p->PanelNumber);
            cables.push_back(p->FeederCableName);
            for (const TCxemaGrupd* g = p->SchemeGroups.First; g; g = g->SchemeGroups.Next) {
                cables.push_back(g->CableName);
                groups.push_back(g->GroupName);
            }
        }
    }
    EXPECT_EQ(Shiti->CableNames, cables);
    EXPECT_EQ(Dan1->GroupNames, groups);
    EXPECT_EQ(Items(*Shiti->ComboBox2), switchboards);
    EXPECT_EQ(Shiti->SwitchboardCounter, switchboardCount);
    // The group line window's panel list is compared only on request, because the window refills
    // it each time it opens.
    if (!groupWindowPanels) return;
    std::vector<int> listed;
    // Each entry is reduced to its own panel, so "3(7)" counts as panel 7 and is compared against
    // the panels in tree order.
    for (const std::string& item : Items(*Dan1->ComboBox2)) listed.push_back(ListedPanel(item));
    EXPECT_EQ(listed, panels);
}

void UseFasterPath(bool on) {
    selection::KeepLookupsWithinPasses(on);
    ProjectRefresh::LimitRefreshesToChanges(on);
    NetworkCalculation::LimitRecalculations(on);
    TreeEditing::SettleSwitchboardDeletionsOnce(on);
}

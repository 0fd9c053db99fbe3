// While an editor is open no other edit, deletion or connection can start, from the main
// window's menu or the scheme window's popup: a refusal met in it would take back the edit under
// way (its line put back a second time, its copy of the project's supply put back) while its own
// change stood. And a group editor whose opening the user cancels leaves no editor behind.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "EditFixture.h"
#include "ProjectFileDiff.h"
#include "TreeLookup.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "app/SchemeWindow.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"

namespace {

constexpr char kCaseProject[] = "ПередУдалением.VPQ";

class EditUnderWay : public EditTest {
protected:
    // The power system dialog that "Подключение групп" and the group editor show first, left
    // with "Применить" or "отмена".
    void ExpectPowerSystem(bool apply) {
        responder_.ExpectModal("TPowerSystem", [apply](QDialog&) {
            QTest::mouseClick(apply ? PowerSystem->Button1 : PowerSystem->Button2, Qt::LeftButton);
            return platform::mrNone;
        });
        if (apply && !powerSystemSays_.empty())
            responder_.ExpectMessage(powerSystemSays_, "Предупреждение", platform::mrOk);
    }
    // What "Применить" of the power system dialog says of the open project, if anything.
    std::string powerSystemSays_;
    // "Подключение групп": the group line window entering lines.
    void OpenLineWindow() {
        ExpectPowerSystem(true);
        Form1->N11->trigger();
        responder_.VerifyDone();
        ASSERT_TRUE(Dan1->isVisible());
    }
    // "Редактирование" > "Группы", the line of the switchboard's panel, "Изменить", the power
    // system dialog left as given; a line of SmallProject then shows its per-phase loads.
    void OpenGroupEditor(const std::string& panel, const std::string& line, bool apply = true,
                         bool perPhase = false) {
        OpenGroups();
        ChooseLeft(panel);
        ChooseRight(line);
        ExpectPowerSystem(apply);
        if (perPhase) responder_.ExpectModal("TNotSimmetr_3F", nullptr);
        Edit();
        responder_.VerifyDone();
    }

    // Two panels with lines "Г1-1", "Г2-1" and "Г1-2" on switchboard 1, refreshed.
    void SmallProject() {
        BuildSwitchboard(1, "1 2");
        AddLoads(1, {10, 5});
        AddLoads(2, {5});
        Refresh();
    }

public:
    // The editors of the table below, opened over SmallProject.
    void OpenLineWindowAndGroupEditor() {
        OpenLineWindow();
        OpenGroupEditor("1", "Г1-1", true, true);
    }
    void OpenGroupEditorAlone() { OpenGroupEditor("1", "Г1-1", true, true); }
    void OpenPanelEditor() { OpenPanel("2"); }
    void OpenSwitchboardEditor() { OpenSwitchboard("1"); }
};

// ---------------------------------------------------------------------------------------------
// The project of a run of random operations, saved just before the step that went wrong:
// ГРЩ 1 with panels 1, 3 and 4, ГРЩ 3 with panel 8 (one line) and the unloaded panels 9 and
// 9999. Deleting panel 8 leaves ГРЩ 3 without load; its breaker is sought for the input rating
// of 63 A it had, the base holds none for it, and the question is answered No: the deletion
// stands. The step came while the group editor held the group line window that was entering
// lines: the deletion then said "Редактирование отменяется" and put line 3.3 back into panel 3
// a second time. The group editor over that window leaves "Редактирование" closed until it
// ends; after it the deletion is what it is with nothing else under way.
TEST_F(EditUnderWay, NoDeletionWhileTheGroupEditorHoldsTheLineWindow) {
    AddProgramFile("editing/" + std::string(kCaseProject), "Project/" + std::string(kCaseProject));
    const std::string path = ProgramFile("Project") + "/" + kCaseProject;
    const std::string question =
        "Номинальный ток автомата 63 A. На участке Грщ - Вру. В базе данных нет такого автомата. "
        "Открыть базу данных для редактирования?";
    const auto deletePanel8 = [&] {
        OpenPanels();
        ChooseLeft("3");
        ChooseRight("8");
        responder_.ExpectMessage(question, "Предупреждение", platform::mrNo);
        Delete();
        responder_.VerifyDone();
    };

    // Recorded against a breaker base that gave the ВА88 series 10 times their rating, the
    // project has a switchboard feeder breaker that does not trip at the 12 times at which they
    // are sure to: opening names it, and the power system dialog's "Применить" says so.
    const std::string untripped =
        "Ток короткого замыкания в конце линии не превышает ток электромагнитного расцепителя "
        "автомата питающей линии ГРЩ 1.";

    // The deletion with nothing else under way.
    responder_.ExpectMessage(untripped, "Предупреждение", platform::mrOk);
    OpenProject(kCaseProject);
    const std::vector<std::string> panel3 = GroupsOf(3);
    ASSERT_EQ(panel3.size(), 5u);
    deletePanel8();
    EXPECT_EQ(PanelNumbered(8), nullptr);
    EXPECT_EQ(GroupsOf(3), panel3);
    EXPECT_EQ(ProjectRoot->TransformerName, "ТМ-630/10");
    const std::string deletedAlone = ProjectBytes();

    // The same project again, the group editor over the group line window.
    responder_.ExpectMessage("Сохранить изменения в файле?" + path, platform::mrNo);
    responder_.ExpectMessage(untripped, "Предупреждение", platform::mrOk);
    OpenProject(kCaseProject);
    powerSystemSays_ = "Увеличите мощность короткого замыкания внешней энергосистемы.";
    const std::string opened = ProjectBytes();
    OpenLineWindow();
    OpenGroupEditor("3", "3.3");
    ASSERT_EQ(Dan1->windowTitle().toStdString(), "Данные (редактирование)");
    EXPECT_FALSE(Form1->N4->isEnabled());
    Form1->N4->trigger();
    ASSERT_FALSE(Form3->isVisible()) << "the panels opened for editing during the group edit";

    // "Отменa": the project as it was; then the deletion.
    Click(Dan1->Button1);
    EXPECT_EQ(ProjectFileDifferences(ProjectBytes(), opened), "");
    deletePanel8();
    EXPECT_EQ(ProjectFileDifferences(ProjectBytes(), deletedAlone), "");
}

// ---------------------------------------------------------------------------------------------
// Every open editor closes the commands that start another change, wherever they are offered;
// the scheme window's popup offers them as the main window's menu does.
struct OpenEditor {
    const char* what;
    void (EditUnderWay::*open)();
    // How the user leaves it: the group editor's "Отменa", the connection window's "Отменить".
    void (*leave)();
};

void PrintTo(const OpenEditor& c, std::ostream* os) {
    *os << c.what;
}

class OtherChangesWait : public EditUnderWay, public ::testing::WithParamInterface<OpenEditor> {};

TEST_P(OtherChangesWait, UntilTheEditorIsLeft) {
    SmallProject();
    (this->*GetParam().open)();
    ASSERT_TRUE(TForm3::EditorOpen());
    const std::string before = ProjectBytes();
    const std::vector<std::pair<std::string, QAction*>> commands = {
        {"Установка щитов", Form1->N21},
        {"Подключение групп", Form1->N11},
        {"Редактирование > Грщ", Form1->N30},
        {"Редактирование > Щиты", Form1->N4},
        {"Редактирование > Группы", Form1->N25},
        {"scheme popup: Установка щитов", Form2->N9},
        {"scheme popup: Подключение групп", Form2->N10},
        {"scheme popup: Редактирование > Группы", Form2->N24},
        {"scheme popup: Редактирование > Щиты", Form2->N25},
        {"scheme popup: Редактирование > Грщ", Form2->N26}};
    for (const auto& [name, command] : commands) EXPECT_FALSE(command->isEnabled()) << name;
    // The edit window's commands, tried anyway: nothing opens.
    for (QAction* command : {Form1->N4, Form2->N24, Form2->N25, Form2->N26}) command->trigger();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(TForm3::EditorOpen());
    EXPECT_EQ(ProjectFileDifferences(ProjectBytes(), before), "");

    GetParam().leave();
    EXPECT_FALSE(TForm3::EditorOpen());
    for (const auto& [name, command] : commands) EXPECT_TRUE(command->isEnabled()) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Editors, OtherChangesWait,
    ::testing::Values(
        // The window entering lines becomes the editor without being shown anew.
        OpenEditor{"the group editor over the group line window",
                   &EditUnderWay::OpenLineWindowAndGroupEditor, [] { Click(Dan1->Button1); }},
        OpenEditor{"the group editor", &EditUnderWay::OpenGroupEditorAlone,
                   [] { Click(Dan1->Button1); }},
        OpenEditor{"the panel editor", &EditUnderWay::OpenPanelEditor,
                   [] { Click(Shiti->Button5); }},
        OpenEditor{"the switchboard editor", &EditUnderWay::OpenSwitchboardEditor,
                   [] { Click(Shiti->Button3); }}));

// ---------------------------------------------------------------------------------------------
// The group editor asked for over the group line window, its power system dialog left with
// "отмена": no edit is under way, and the window goes on entering lines. Left with the editor's
// "Изменить", it took the line out and treated its new version as a line being added, whose
// refusal lost the line.
TEST_F(EditUnderWay, AGroupEditorNotOpenedLeavesTheLineWindowEnteringLines) {
    SmallProject();
    OpenLineWindow();
    const std::string before = ProjectBytes();
    OpenGroupEditor("1", "Г1-1", false);

    EXPECT_TRUE(Dan1->isVisible());
    EXPECT_EQ(Dan1->windowTitle().toStdString(), "Данные ");
    for (QWidget* entry : {static_cast<QWidget*>(Dan1->sledychi), static_cast<QWidget*>(Dan1->ok),
                           static_cast<QWidget*>(Dan1->ComboBox2)})
        EXPECT_TRUE(entry->isVisible()) << entry->objectName().toStdString();
    EXPECT_FALSE(Dan1->cancel->isVisible());
    EXPECT_FALSE(Dan1->Button1->isVisible());
    EXPECT_EQ(Form3->GroupEditMode, 0);
    EXPECT_TRUE(Form1->N4->isEnabled());
    EXPECT_EQ(ProjectFileDifferences(ProjectBytes(), before), "");

    Click(Dan1->ok);
    EXPECT_EQ(GroupsOf(1), (std::vector<std::string>{"Г1-1", "Г2-1"}));
}

}  // namespace

// New, Open, Save, Save As and the close questions, driven as the user drives them: menu items,
// answers to the messages and file dialogs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <cerrno>
#include <functional>
#include <optional>

#include "ProjectCommandsFixture.h"
#include "TreeLookup.h"
#include "WindowChecks.h"
#include "app/Mainform.h"
#include "app/ProjectFile.h"
#include "app/SchemeWindow.h"
#include "documents/AdjustmentProject.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "refdb/BazaAvt.h"
#include "refdb/BazaTran.h"

namespace {

using platform::mrCancel;
using platform::mrNo;
using platform::mrOk;
using platform::mrYes;

// The save question is followed directly by the project name, with no separator: kQuestion + path,
// or kQuestion + "Untitled".
constexpr char kQuestion[] = "Сохранить изменения в файле?";

// Adds the steps most tests repeat on top of ProjectCommandsTest: opening the small project,
// starting a new one, listing the project folder.
class ProjectCommands : public ProjectCommandsTest {
protected:
    // The files of the program folder's "Project" folder.
    QStringList ProjectFiles() const {
        // ProjectPath("") gives the project folder itself. The listing is taken before and after a
        // command and compared whole, so any file written or removed shows.
        return QDir(QString::fromStdString(ProjectPath(""))).entryList(QDir::Files);
    }

    // The small project, written to "Малый.VPQ" and opened through File > Open.
    std::string OpenSmallProject() {
        // Writes a fresh copy on every call and opens it through the menu, so the file dialog
        // answer is recorded in dialogs_.
        const std::string path = WriteProject(SmallProject(), ProjectPath("Малый.VPQ"));
        OpenThroughMenu(path);
        EXPECT_NE(ProjectRoot, nullptr);
        return path;
    }

    // File > New with the switchboard dialog closed at once.
    void NewThroughMenu() {
        // File > New always ends in the TShiti dialog; a null handler closes it at once.
        responder_.ExpectModal("TShiti", nullptr);
        Form1->New1->trigger();
    }
};

TEST_F(ProjectCommands, OpenShowsTheProjectUnderItsPath) {
    const std::string path = OpenSmallProject();
    // The only dialog recorded is the open dialog of OpenSmallProject.
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].kind, platform::FileDialogKind::Open);
    EXPECT_EQ(dialogs_[0].folder, platform::ProgramFolder() + "Project");
    // The filter uses the "description|pattern" form; Save As below adds an all-files pair to it.
    EXPECT_EQ(dialogs_[0].filter, "(*.VPQ)|*.VPQ");

    EXPECT_TRUE(Form1->SchemeWindowShown());
    EXPECT_EQ(Form1->SchemeCaption(), path);
    EXPECT_EQ(Form1->StatusText(), path);
    EXPECT_EQ(Form1->ProjectFileName, path);
    // DocumentKind and ProjectSaved are compared with the numbers an opened, unchanged project
    // has.
    EXPECT_EQ(Form1->DocumentKind, 1);
    EXPECT_EQ(Form1->ProjectSaved, 1);
    // No message came: opening with no project before asks nothing.
    EXPECT_TRUE(responder_.Messages().empty());
}

TEST_F(ProjectCommands, OpenFillsTheDialogsFromTheFile) {
    OpenSmallProject();
    // The small project has one switchboard, "1", with three panels, each holding one line; hence
    // a single item in Shiti's list and three in the other two.
    EXPECT_EQ(Items(*Shiti->ComboBox2), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Items(*Dan1->ComboBox2), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Items(*Form3->ComboBox4), (std::vector<std::string>{"1", "2", "3"}));
    // No panel is selected after loading, so the index is -1.
    EXPECT_EQ(Dan1->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(Dan1->GroupNames, (std::vector<std::string>{"1.1", "2.1", "3.1"}));
    // The cable names follow the tree: the switchboard's cable, then each panel's cable followed
    // by its lines' cables.
    EXPECT_EQ(Shiti->CableNames,
              (std::vector<std::string>{"КГ1", "КЩ1", "К1.1", "КЩ2", "К2.1", "КЩ3", "К3.1"}));
    EXPECT_EQ(Shiti->SwitchboardCounter, 1);
    // Three lines: the counter went from 1 to 4, its code is 100 x 4 + 700.
    EXPECT_EQ(Dan1->GroupCounter, 4);
    EXPECT_EQ(Dan1->GroupCounterCode, 1100);
    EXPECT_EQ(AdjustmentProjectForm->DevelopedBy, "Иванов");
    EXPECT_EQ(AdjustmentProjectForm->Edit1->text().toStdString(), "ВП-01-ЭМ");
    EXPECT_EQ(AdjustmentProjectForm->Edit5->text().toStdString(), "Смирнова");
    // These counts, recorded at load, are what later detects changes that never marked the project
    // unsaved.
    EXPECT_EQ(Form1->SnapshotSwitchboardCount, 1);
    EXPECT_EQ(Form1->SnapshotPanelCounts, (std::vector<int>{3}));
    EXPECT_EQ(Form1->SnapshotGroupCounts, (std::vector<std::vector<int>>{{1, 1, 1}}));
}

TEST_F(ProjectCommands, OpenThenCloseWithoutEditsAsksNothing) {
    OpenSmallProject();
    // An unchanged project can close without a question; FormCloseQuery reports through its
    // reference argument and leaves canClose true.
    EXPECT_TRUE(Form1->QueryCloseProject());
    bool canClose = true;
    Form1->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    // Closing the scheme window closes the project, without a question.
    EXPECT_TRUE(Form2->close());
    EXPECT_EQ(ProjectRoot, nullptr);
    EXPECT_FALSE(Form1->SchemeWindowShown());
    // With no project the caption falls back to "Untitled", while the status text goes empty.
    EXPECT_EQ(Form1->SchemeCaption(), "Untitled");
    EXPECT_EQ(Form1->StatusText(), "");
    EXPECT_TRUE(responder_.Messages().empty());
}

TEST_F(ProjectCommands, NewBeginsAnUntitledProject) {
    OpenSmallProject();
    // Moved to 50% so the reset to the first scale by New shows below.
    Form1->ComboBox1->setCurrentIndex(2);
    // The handler checks the dialog's size and minimum size, then cancels. The new project exists
    // whatever the dialog answers.
    responder_.ExpectModal("TShiti", [](QDialog& dialog) {
        EXPECT_EQ(dialog.size(), QSize(402, 393));
        EXPECT_EQ(dialog.minimumSize(), QSize(402, 393));
        return mrCancel;
    });
    Form1->New1->trigger();

    ASSERT_NE(ProjectRoot, nullptr);
    EXPECT_EQ(ProjectRoot->Switchboards.First, nullptr);
    // A new project starts with no switchboards and a supply short-circuit power of 180.
    EXPECT_EQ(ProjectRoot->SupplyScPower, 180.0);
    EXPECT_EQ(Form1->SchemeCaption(), "Untitled");
    EXPECT_EQ(Form1->StatusText(), "Untitled");
    EXPECT_EQ(Form1->ProjectFileName, "Untitled");
    EXPECT_EQ(Form1->ProjectSaved, 0);
    // A new project is unsaved, so the save button is enabled.
    EXPECT_TRUE(Form1->ToolButton4->isEnabled());
    EXPECT_EQ(Form1->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(Shiti->ComboBox2->count(), 0);
    EXPECT_EQ(Dan1->ComboBox2->count(), 0);
    EXPECT_EQ(Form3->ComboBox4->count(), 0);
    EXPECT_TRUE(Dan1->GroupNames.empty());
    EXPECT_TRUE(Shiti->CableNames.empty());
    EXPECT_EQ(Shiti->SwitchboardCounter, 0);
    EXPECT_EQ(Dan1->GroupCounterCode, 0);
    // The project before was saved: no question.
    EXPECT_TRUE(responder_.Messages().empty());
}

TEST_F(ProjectCommands, NewTwiceAsksTheSecondTime) {
    NewThroughMenu();
    ProjectRoot->TransformerName = "ТМ-250/10";  // the first new project has a transformer
    // The New question's caption is "Veltranovaplanir 1.2"; Open and the main window's close use
    // "1.1", and the scheme window's close uses "2.1". No drops the first project, so the second
    // starts with an empty transformer name.
    responder_.ExpectMessage(std::string(kQuestion) + "Untitled", "Veltranovaplanir 1.2", mrNo);
    NewThroughMenu();
    EXPECT_EQ(ProjectRoot->TransformerName, "");
    EXPECT_EQ(Form1->ProjectSaved, 0);
}

// An edit marked the open project unsaved; New asks, and the answer decides.
struct NewAnswer {
    const char* what;
    // One of the platform's modal results, given as the answer to the question.
    int answer;
    bool replaced;  // a new project is open afterwards
    bool written;   // the project was written to its file first
};

// gtest prints the parameter through this overload, so failures name the case by its description.
void PrintTo(const NewAnswer& c, std::ostream* os) {
    *os << c.what;
}

class NewAfterAChange : public ProjectCommands, public ::testing::WithParamInterface<NewAnswer> {};

TEST_P(NewAfterAChange, AsksTheSaveQuestion) {
    const NewAnswer& c = GetParam();
    const std::string path = OpenSmallProject();
    TGrsed* edited = ProjectRoot;
    // Changing the stamp makes a write visible when the file is read back; clearing ProjectSaved
    // marks the project unsaved.
    AdjustmentProjectForm->DevelopedBy = "Новиков";
    Form1->ProjectSaved = 0;
    // The file as it was, to show below whether it was rewritten.
    const std::string before = FileBytes(path);

    responder_.ExpectMessage(kQuestion + path, "Veltranovaplanir 1.2", c.answer);
    // Only when the answer lets New go on does it reach its TShiti dialog.
    if (c.replaced) responder_.ExpectModal("TShiti", nullptr);
    Form1->New1->trigger();

    if (c.replaced) {
        EXPECT_EQ(ProjectRoot->Switchboards.First, nullptr);
        EXPECT_EQ(Form1->SchemeCaption(), "Untitled");
    } else {
        // Cancel keeps the very same tree: the pointer is unchanged, so nothing was reloaded.
        EXPECT_EQ(ProjectRoot, edited);
        EXPECT_EQ(Form1->SchemeCaption(), path);
        EXPECT_EQ(Form1->ProjectSaved, 0);
    }
    if (c.written) {
        // Yes wrote the project before replacing it: reading the file back gives the new stamp.
        EXPECT_EQ(projectfile::LoadProjectFile(path).Extras.Stamp.DevelopedBy, "Новиков");
    } else {
        // EXPECT_TRUE keeps the raw file bytes out of the failure message.
        EXPECT_TRUE(FileBytes(path) == before);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, NewAfterAChange,
                         ::testing::Values(NewAnswer{"Cancel keeps the project", mrCancel, false,
                                                     false},
                                           NewAnswer{"No drops it unsaved", mrNo, true, false},
                                           NewAnswer{"Yes saves it first", mrYes, true, true}));

// Edits found by the counts recorded at loading, although nothing marked the project unsaved.
struct TreeEdit {
    const char* what;
    // Changes the tree directly, as an edit that leaves ProjectSaved alone would.
    std::function<void()> edit;
};

void PrintTo(const TreeEdit& c, std::ostream* os) {
    *os << c.what;
}

class ChangeTest : public ProjectCommands, public ::testing::WithParamInterface<TreeEdit> {};

TEST_P(ChangeTest, OpenAsksAndCancelKeepsTheProject) {
    const std::string path = OpenSmallProject();
    TGrsed* edited = ProjectRoot;
    GetParam().edit();
    // Disabled here so the test can show that Open enables it again when it finds the change.
    Form1->ToolButton4->setEnabled(false);
    // The edit alone left the project marked saved, so any question must come from the counts
    // recorded at loading.
    ASSERT_EQ(Form1->ProjectSaved, 1);

    // Open's question uses the "1.1" caption; Cancel ends the command before its file dialog.
    responder_.ExpectMessage(kQuestion + path, "Veltranovaplanir 1.1", mrCancel);
    Form1->Open1->trigger();

    // Only the first open's dialog is recorded, so Cancel stopped Open before it asked for a file.
    EXPECT_EQ(dialogs_.size(), 1u);  // only the first open
    EXPECT_EQ(ProjectRoot, edited);
    EXPECT_EQ(Form1->SchemeCaption(), path);
    // Finding the change marked the project unsaved and enabled the save button, even though the
    // answer was Cancel.
    EXPECT_EQ(Form1->ProjectSaved, 0);
    EXPECT_TRUE(Form1->ToolButton4->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Edits, ChangeTest,
                         ::testing::Values(TreeEdit{"a switchboard added",
                                                    [] {
                                                        // A second switchboard, with the count raised from
                                                        // the recorded 1 to 2.
                                                        TGrsed record;
                                                        record.SwitchboardNumber = 2;
                                                        ProjectRoot->AddSwitchboard(record);
                                                        ++ProjectRoot->SwitchboardCount;
                                                    }},
                                           TreeEdit{
                                               "a panel added",
                                               [] {
                                                   // A fourth panel for switchboard 1, its count going
                                                   // from the recorded 3 to 4.
                                                   TSitid record;
                                                   record.PanelNumber = 4;
                                                   ProjectRoot->AddPanel(1, record);
                                                   ++ProjectRoot->Switchboards.First->PanelCount;
                                               }},
                                           TreeEdit{"a line added",
                                                    [] {
                                                        // ResetCursors comes before CountPanels, whose
                                                        // result picks the panel that gets the new line
                                                        // "1.2".
                                                        ProjectRoot->ResetCursors();
                                                        TCxemaGrupd line;
                                                        line.GroupName = "1.2";
                                                        line.PhaseKind = 2;
                                                        ProjectRoot->AddCxemaGroup(
                                                            1, ProjectRoot->CountPanels(), line);
                                                    }},
                                           TreeEdit{"a line deleted", [] {
                                                        // An ASSERT inside the lambda only leaves the
                                                        // lambda, but its failure still fails the test.
                                                        // Deleting "2.1" leaves panel 2 with no lines,
                                                        // against the recorded count of 1.
                                                        ASSERT_TRUE(ProjectRoot->FindPanel(2));
                                                        Form1->DeleteGroupByName("2.1");
                                                    }}));

// A project saved after a change is compared with what it saved: the next Open asks nothing.
struct SaveAfterAChange {
    const char* what;
    // True: the project is new and saved through Save As; false: it is opened and saved through
    // Save.
    bool untitled;  // a new project saved through Save As; else an opened one through Save
};

void PrintTo(const SaveAfterAChange& c, std::ostream* os) {
    *os << c.what;
}

class SavedChange : public ProjectCommands,
                    public ::testing::WithParamInterface<SaveAfterAChange> {};

TEST_P(SavedChange, IsNotAskedAboutAgain) {
    const SaveAfterAChange& c = GetParam();
    // The second file is opened at the end; opening it must ask nothing.
    const std::string other = WriteProject(SmallProject(), ProjectPath("Другой.VPQ"));
    if (c.untitled)
        NewThroughMenu();
    else
        OpenSmallProject();
    // Adding switchboard 7 and clearing ProjectSaved changes the project, so the save must record
    // the new counts.
    TGrsed record;
    record.SwitchboardNumber = 7;
    ProjectRoot->AddSwitchboard(record);
    ++ProjectRoot->SwitchboardCount;
    Form1->ProjectSaved = 0;
    if (c.untitled) {
        // The name has no extension; Save As adds ".VPQ".
        AnswerFileDialog(ProjectPath("Новый"));
        Form1->SaveAs->trigger();
    } else {
        Form1->Save1->trigger();
    }
    // The save must have succeeded before the open is checked.
    ASSERT_EQ(Form1->ProjectSaved, 1);

    // No save question: the responder fails the test on any message.
    OpenThroughMenu(other);
    EXPECT_EQ(Form1->SchemeCaption(), other);
    // The other file's own single switchboard shows that it really replaced the saved project.
    EXPECT_EQ(ProjectRoot->SwitchboardCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedChange,
                         ::testing::Values(SaveAfterAChange{"a new project through Save As", true},
                                           SaveAfterAChange{"an opened project through Save",
                                                            false}));

// "Yes" to the save question followed by no save: the project stays open, as with "Cancel".
enum class Caller { New, Open, CloseMainWindow, ToolbarExit, CloseSchemeWindow };

struct YesWithoutSave {
    const char* what;
    Caller caller;
    const char* caption;
    // True: the Save As dialog returns a path in a folder that does not exist; false: the dialog
    // is cancelled.
    bool failedWrite;  // the Save As dialog chose a file that cannot be written; else Cancel
};

void PrintTo(const YesWithoutSave& c, std::ostream* os) {
    *os << c.what;
}

class YesWithoutASave : public ProjectCommands,
                        public ::testing::WithParamInterface<YesWithoutSave> {};

TEST_P(YesWithoutASave, KeepsTheProjectOpen) {
    const YesWithoutSave& c = GetParam();
    // Shown, so that afterwards the main window can be seen to stay visible.
    Form1->show();
    NewThroughMenu();
    TGrsed* untitled = ProjectRoot;
    const QStringList files = ProjectFiles();
    // Its folder does not exist, so the write fails with ENOENT.
    const std::string unwritable = ProjectPath("Нет такой папки/Проект");

    responder_.ExpectMessage(std::string(kQuestion) + "Untitled", c.caption, mrYes);
    // An empty answer means the Save As dialog was cancelled.
    AnswerFileDialog(c.failedWrite ? unwritable : "");
    // The error names the path with ".VPQ" added, followed by the system's text for ENOENT and a
    // full stop.
    if (c.failedWrite)
        responder_.ExpectMessage("Не удалось записать файл \"" + unwritable +
                                     ".VPQ\": " + platform::SystemErrorText(ENOENT) + ".",
                                 "Ошибка", mrOk);
    switch (c.caller) {
        case Caller::New:
            Form1->New1->trigger();
            break;
        case Caller::Open:
            Form1->Open1->trigger();
            break;
        case Caller::CloseMainWindow:
            // close() returns false when the close question refuses the close.
            EXPECT_FALSE(Form1->close());
            break;
        case Caller::ToolbarExit:
            Form1->ToolButton8Click();
            break;
        case Caller::CloseSchemeWindow:
            EXPECT_FALSE(Form2->close());
            break;
    }

    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(ProjectRoot, untitled);
    EXPECT_TRUE(Form1->SchemeWindowShown());
    EXPECT_EQ(Form1->SchemeCaption(), "Untitled");
    EXPECT_EQ(Form1->StatusText(), "Untitled");
    EXPECT_EQ(Form1->ProjectFileName, "Untitled");
    EXPECT_EQ(Form1->ProjectSaved, 0);
    // Only the Save As dialog was shown; Open never reached its own dialog.
    EXPECT_EQ(dialogs_.size(), 1u);  // the save dialog, no open dialog after it
    // The folder listing is the same as before, so no file was written, not even a partial one.
    EXPECT_EQ(ProjectFiles(), files);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, YesWithoutASave,
    ::testing::Values(
        YesWithoutSave{"New, Save As cancelled", Caller::New, "Veltranovaplanir 1.2", false},
        YesWithoutSave{"New, file not written", Caller::New, "Veltranovaplanir 1.2", true},
        YesWithoutSave{"Open, Save As cancelled", Caller::Open, "Veltranovaplanir 1.1", false},
        YesWithoutSave{"Open, file not written", Caller::Open, "Veltranovaplanir 1.1", true},
        YesWithoutSave{"closing the main window, Save As cancelled", Caller::CloseMainWindow,
                       "Veltranovaplanir 1.1", false},
        YesWithoutSave{"closing the main window, file not written", Caller::CloseMainWindow,
                       "Veltranovaplanir 1.1", true},
        YesWithoutSave{"toolbar exit, Save As cancelled", Caller::ToolbarExit,
                       "Veltranovaplanir 1.1", false},
        YesWithoutSave{"toolbar exit, file not written", Caller::ToolbarExit,
                       "Veltranovaplanir 1.1", true},
        YesWithoutSave{"closing the scheme window, Save As cancelled", Caller::CloseSchemeWindow,
                       "Veltranovaplanir 2.1", false},
        YesWithoutSave{"closing the scheme window, file not written", Caller::CloseSchemeWindow,
                       "Veltranovaplanir 2.1", true}));

// "Да" saved and dropped the project, "Нет" dropped it unsaved and closed its window; then the
// open dialog was cancelled: no project is left, nor its path in the status bar, and the next
// Open works.
class CancelledOpenAfterTheSaveQuestion : public ProjectCommands,
                                          public ::testing::WithParamInterface<int> {};

// The parameter is the answer to the question, mrYes or mrNo.
TEST_P(CancelledOpenAfterTheSaveQuestion, LeavesNoProjectWindowNorItsPath) {
    const std::string path = OpenSmallProject();
    AdjustmentProjectForm->DevelopedBy = "Новиков";
    Form1->ProjectSaved = 0;
    // The project has a path, so Yes saves to it with no dialog; the only dialog answered is the
    // open dialog, which is cancelled.
    responder_.ExpectMessage(kQuestion + path, "Veltranovaplanir 1.1", GetParam());
    AnswerFileDialog("");
    Form1->Open1->trigger();
    EXPECT_EQ(ProjectRoot, nullptr);
    EXPECT_FALSE(Form1->SchemeWindowShown());
    EXPECT_EQ(Form1->StatusText(), "");

    // After the cancelled open the same file opens normally.
    OpenThroughMenu(path);
    EXPECT_NE(ProjectRoot, nullptr);
    EXPECT_EQ(Form1->SchemeCaption(), path);
    EXPECT_EQ(Form1->StatusText(), path);
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelledOpenAfterTheSaveQuestion, ::testing::Values(mrYes, mrNo),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The names become part of the test names, so they must be plain
                             // identifiers.
                             return info.param == mrYes ? "Yes" : "No";
                         });

// An unchanged project is not closed by the question: after a cancelled open dialog it is still
// shown, under its path.
TEST_F(ProjectCommands, ACancelledOpenKeepsTheProjectShownAndItsPath) {
    // The project is unchanged, so Open asks nothing before its dialog; cancelling that dialog
    // leaves the project as it was.
    const std::string path = OpenSmallProject();
    AnswerFileDialog("");
    Form1->Open1->trigger();
    EXPECT_NE(ProjectRoot, nullptr);
    EXPECT_TRUE(Form1->SchemeWindowShown());
    EXPECT_EQ(Form1->StatusText(), path);
}

TEST_F(ProjectCommands, NoToTheQuestionOfTheSchemeWindowDropsTheProject) {
    NewThroughMenu();
    // Closing the scheme window asks with the "2.1" caption.
    responder_.ExpectMessage(std::string(kQuestion) + "Untitled", "Veltranovaplanir 2.1", mrNo);
    EXPECT_TRUE(Form2->close());
    EXPECT_EQ(ProjectRoot, nullptr);
    // With no project left, ProjectSaved is back to 1 and the save button is disabled.
    EXPECT_EQ(Form1->ProjectSaved, 1);
    EXPECT_FALSE(Form1->ToolButton4->isEnabled());
    EXPECT_EQ(Form1->SchemeCaption(), "Untitled");
    EXPECT_EQ(Form1->StatusText(), "");
}

TEST_F(ProjectCommands, ClosingTheMainWindowWithNoAsksAndWritesNothing) {
    Form1->show();
    NewThroughMenu();
    const QStringList files = ProjectFiles();
    responder_.ExpectMessage(std::string(kQuestion) + "Untitled", "Veltranovaplanir 1.1", mrNo);
    // close() returns true: No lets the main window close.
    EXPECT_TRUE(Form1->close());
    // No writes nothing: the folder listing is unchanged.
    EXPECT_EQ(ProjectFiles(), files);
}

// Save As: the name the dialog returns gets the project extension once.
struct SaveAsName {
    const char* chosen;
    const char* written;
};

void PrintTo(const SaveAsName& c, std::ostream* os) {
    *os << c.chosen;
}

class SaveAsNames : public ProjectCommands, public ::testing::WithParamInterface<SaveAsName> {};

TEST_P(SaveAsNames, WritesTheFileUnderTheNameWithOneExtension) {
    NewThroughMenu();
    QStringList files = ProjectFiles();
    const std::string chosen = ProjectPath(GetParam().chosen);
    const std::string written = ProjectPath(GetParam().written);
    // The callback runs while the dialog is open and sees SaveAsPending set; it is cleared again
    // once the save is done.
    AnswerFileDialog(chosen, [] { EXPECT_EQ(Form1->SaveAsPending, 1); });
    Form1->SaveAs->trigger();

    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].kind, platform::FileDialogKind::Save);
    // The dialog is offered the untitled name.
    EXPECT_EQ(dialogs_[0].fileName, "Untitled");
    EXPECT_EQ(dialogs_[0].folder, platform::ProgramFolder() + "Project");
    EXPECT_EQ(dialogs_[0].filter, "(*.VPQ)|*.VPQ|(*.*)|*.*");
    EXPECT_EQ(Form1->SaveAsPending, 0);
    // The expected listing is the old one plus the written name, sorted to match the directory
    // listing.
    files << QString::fromStdString(GetParam().written);
    files.sort();
    EXPECT_EQ(ProjectFiles(), files);
    // The file holds exactly the bytes of the current project.
    EXPECT_TRUE(FileBytes(written) == ProjectBytes());
    EXPECT_EQ(Form1->ProjectFileName, written);
    EXPECT_EQ(Form1->SchemeCaption(), written);
    EXPECT_EQ(Form1->StatusText(), written);
    EXPECT_EQ(Form1->ProjectSaved, 1);
    // A saved project disables the save button.
    EXPECT_FALSE(Form1->ToolButton4->isEnabled());
}

// ".VPQ" is added unless the name already ends with it in any case: "проект.vpq" is kept, while
// "Проект.v2" becomes "Проект.v2.VPQ".
INSTANTIATE_TEST_SUITE_P(Names, SaveAsNames,
                         ::testing::Values(SaveAsName{"Проект", "Проект.VPQ"},
                                           SaveAsName{"Проект.VPQ", "Проект.VPQ"},
                                           SaveAsName{"проект.vpq", "проект.vpq"},
                                           SaveAsName{"Проект.v2", "Проект.v2.VPQ"}));

// An untitled project has no file to save to, so Save opens the Save As dialog; the empty answer
// cancels it.
TEST_F(ProjectCommands, SaveOfAnUntitledProjectGoesThroughSaveAs) {
    NewThroughMenu();
    const QStringList files = ProjectFiles();
    AnswerFileDialog("");
    Form1->Save1->trigger();
    EXPECT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(Form1->SaveAsPending, 0);
    // The cancelled save leaves the project unsaved and writes no file.
    EXPECT_EQ(Form1->ProjectSaved, 0);
    EXPECT_EQ(Form1->SchemeCaption(), "Untitled");
    EXPECT_EQ(ProjectFiles(), files);
}

// The phasing picture names its panel in the scheme window's caption: the project is untitled
// all the same, and Save asks for a name.
TEST_F(ProjectCommands, SaveOfAnUntitledProjectShowingAPhasingPictureGoesThroughSaveAs) {
    NewThroughMenu();
    // Switchboard 1 with panel 1 is the least tree that DrawPanelPhasing(1) can draw.
    TGrsed board;
    board.SwitchboardNumber = 1;
    ProjectRoot->AddSwitchboard(board);
    ++ProjectRoot->SwitchboardCount;
    TSitid panel;
    panel.PanelNumber = 1;
    ProjectRoot->AddPanel(1, panel);
    ++ProjectRoot->Switchboards.First->PanelCount;
    Form1->DrawPanelPhasing(1);
    // The caption now shows the panel, so Save must decide by the file name and not by the
    // caption.
    ASSERT_EQ(Form1->SchemeCaption(), "Фазировка групп. Щит № 1");

    const std::string chosen = ProjectPath("Новый");
    AnswerFileDialog(chosen);
    Form1->Save1->trigger();
    EXPECT_EQ(dialogs_.size(), 1u);
    // The chosen name gets ".VPQ" as in Save As.
    EXPECT_EQ(Form1->ProjectFileName, chosen + ".VPQ");
    EXPECT_EQ(Form1->SchemeCaption(), chosen + ".VPQ");
    EXPECT_EQ(Form1->StatusText(), chosen + ".VPQ");
    EXPECT_EQ(Form1->ProjectSaved, 1);
    EXPECT_TRUE(ProjectFiles().contains("Новый.VPQ"));
    // Nothing was written under "Untitled" in the program folder.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ProgramFile("Untitled"))));
}

// A text the file cannot hold: the save is refused with the writer's reason, the old file stays
// and the project stays unsaved.
struct SpoiledText {
    const char* what;
    std::function<void()> spoil;
    std::string message;
};

void PrintTo(const SpoiledText& c, std::ostream* os) {
    *os << c.what;
}

class FailedSave : public ProjectCommands, public ::testing::WithParamInterface<SpoiledText> {};

TEST_P(FailedSave, KeepsTheOldFileAndTheProjectUnsaved) {
    const std::string path = OpenSmallProject();
    const std::string before = FileBytes(path);
    GetParam().spoil();
    // Marked unsaved with the button enabled, as after an ordinary edit.
    Form1->ProjectSaved = 0;
    Form1->ToolButton4->setEnabled(true);

    // The save fails with the writer's reason in an "Ошибка" box.
    responder_.ExpectMessage(GetParam().message, "Ошибка", mrOk);
    Form1->Save1->trigger();
    EXPECT_EQ(Form1->ProjectSaved, 0);
    EXPECT_TRUE(Form1->ToolButton4->isEnabled());
    // The old file is byte for byte unchanged, so nothing was written in part.
    EXPECT_TRUE(FileBytes(path) == before);

    // Nor does the close question take a failed save for a saved project.
    responder_.ExpectMessage(kQuestion + path, "Veltranovaplanir 1.1", mrYes);
    // Yes to the close question tries the save again, which fails with the same message, so the
    // close is refused.
    responder_.ExpectMessage(GetParam().message, "Ошибка", mrOk);
    bool canClose = true;
    Form1->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_TRUE(FileBytes(path) == before);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FailedSave,
    ::testing::Values(
        SpoiledText{"a line's cable name with a snowman",
                    [] { PanelNumbered(1)->SchemeGroups.First->CableName = "Кабель ☃"; },
                    "Проект не сохранён: текст поля «название кабеля» группы «1.1» щита 1 "
                    "нельзя записать в кодировке Windows-1251."},
        SpoiledText{"a feeder cable name of 255 letters",
                    [] {
                        // Each "Ж" is one byte in Windows-1251, so 255 of them make 255 bytes, one
                        // more than the 254 allowed.
                        std::string name;
                        for (int i = 0; i < 255; ++i) name += "Ж";
                        PanelNumbered(2)->FeederCableName = name;
                    },
                    "Проект не сохранён: текст поля «название кабеля» щита 2 длиннее 254 байт."},
        SpoiledText{"the stamp with a snowman",
                    [] { AdjustmentProjectForm->DevelopedBy = "Иванов ☃"; },
                    "Проект не сохранён: текст поля «разработал» проекта нельзя записать в "
                    "кодировке Windows-1251."}));

TEST_F(ProjectCommands, ToolbarExitWithNoWritesNothingAndCloses) {
    Form1->show();
    NewThroughMenu();
    const QStringList files = ProjectFiles();
    responder_.ExpectMessage(std::string(kQuestion) + "Untitled", "Veltranovaplanir 1.1", mrNo);
    Form1->ToolButton8Click();
    // With No the main window closes and the project is dropped.
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(ProjectRoot, nullptr);
    EXPECT_EQ(ProjectFiles(), files);
}

// An empty breaker or transformer table stops the commands that begin a project, and offers the
// table's window.
enum class Command { New, Open, RecentItem };

struct EmptyTable {
    const char* what;
    const char* file;
    const char* text;
    const char* window;
    Command command;
};

void PrintTo(const EmptyTable& c, std::ostream* os) {
    *os << c.what;
}

class EmptyReferenceTable : public ProjectCommands,
                            public ::testing::WithParamInterface<EmptyTable> {};

TEST_P(EmptyReferenceTable, StopsTheCommandAndOffersTheTable) {
    const EmptyTable& c = GetParam();
    // ASSERT checks that the table file existed and was removed. The reload then finds that table
    // empty.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(ProgramFile(c.file))));
    ReloadReferenceTables();
    // Yes to the warning opens the table's window, which the null handler closes at once.
    responder_.ExpectMessage(c.text, "предупреждение.", mrYes);
    responder_.ExpectModal(c.window, nullptr);
    switch (c.command) {
        case Command::New:
            Form1->New1->trigger();
            break;
        case Command::Open:
            Form1->Open1->trigger();
            break;
        case Command::RecentItem:
            // Index 9 is the first entry after the nine fixed items of the File menu, a recent
            // project.
            Form1->File1->actions()[9]->trigger();
            break;
    }
    // The command stopped before it made a project or asked for a file.
    EXPECT_EQ(ProjectRoot, nullptr);
    EXPECT_FALSE(Form1->SchemeWindowShown());
    EXPECT_TRUE(dialogs_.empty());
}

constexpr char kNoBreakers[] = "В базе данных <Автоматы> нет данных. Открыть базу данных?";
constexpr char kNoTransformers[] =
    "В базе данных <Трансформаторы> нет данных. Открыть базу данных?";

INSTANTIATE_TEST_SUITE_P(Tables, EmptyReferenceTable,
                         ::testing::Values(EmptyTable{"no breakers, New", "Avtomat.xml",
                                                      kNoBreakers, "TBazaAvt", Command::New},
                                           EmptyTable{"no breakers, Open", "Avtomat.xml",
                                                      kNoBreakers, "TBazaAvt", Command::Open},
                                           EmptyTable{"no breakers, recent item", "Avtomat.xml",
                                                      kNoBreakers, "TBazaAvt", Command::RecentItem},
                                           EmptyTable{"no transformers, Open", "tranform.xml",
                                                      kNoTransformers, "TBazaTran",
                                                      Command::Open}));

}  // namespace

// A closed project leaves nothing pointing into its deleted tree: neither the group change the
// group-entry window tracks nor the edit dialog's undo data.
TEST_F(ProjectCommands, ClosingTheProjectForgetsEverythingThatPointedIntoIt) {
    OpenSmallProject();
    TGrsed* sw = ProjectRoot->Switchboards.First;
    ASSERT_NE(sw, nullptr);
    TSitid* panel = sw->Panels.First;
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->SchemeGroups.First, nullptr);
    // A line tracked by a command under way when the project closes.
    std::optional<ChangeUnderWay::Command> command(std::in_place, Dan1->Change);
    // The command object is still alive when the project closes, and it tracks the first line of
    // the first panel.
    Dan1->Change.TrackLine(panel->SchemeGroups.First);
    // The edit dialog's undo data points into the tree that is about to be deleted.
    Form3->SavedSwitchboard = sw;
    Form3->SavedPanel = panel;
    Form3->PanelCopies.assign(2, TSitid{});

    // Closing the scheme window closes the project, as an unchanged project closes with no
    // question.
    EXPECT_TRUE(Form2->close());
    ASSERT_EQ(ProjectRoot, nullptr);
    // Both the group-entry window's tracked change and the edit dialog's saved pointers and copies
    // are cleared, so nothing refers to the deleted tree.
    EXPECT_EQ(Dan1->GroupChangePanel(), nullptr);
    EXPECT_FALSE(Dan1->RemoveTrackedGroup());
    EXPECT_EQ(Form3->SavedSwitchboard, nullptr);
    EXPECT_EQ(Form3->SavedPanel, nullptr);
    EXPECT_TRUE(Form3->PanelCopies.empty());
}

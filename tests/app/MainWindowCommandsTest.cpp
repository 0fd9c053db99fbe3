// Every command of the main window reaches its handler, whichever way the user starts it: the
// main menu, the toolbar, the main window's pop-up menu or the scheme window's pop-up menu. Each
// route is triggered with the small project open and the command's own effect is looked for. The
// main menu's keys the same way, in every state the main window is left in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintDialog>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "MainWindowFixture.h"
#include "WindowManager.h"
#include "app/About.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "app/SchemeWindow.h"
#include "documents/AdjustmentProject.h"
#include "documents/Kabj2.h"
#include "documents/Preview.h"
#include "documents/ResultTable.h"
#include "drawings/DrawingState.h"
#include "drawings/PanelChooser.h"
#include "editing/EditDialog.h"
#include "editing/NumberChooser.h"
#include "groups/Dan12.h"
#include "model/Classd.h"
#include "platform/Bitmap.h"
#include "platform/Help.h"
#include "platform/Image.h"
#include "refdb/BazaAvt.h"
#include "refdb/BazaT.h"
#include "refdb/BazaTran.h"

namespace {

using platform::mrCancel;

// The start of the save question's text; the close command's arrange appends the open project's
// path, so the scripted message must name exactly the file that OpenSmallProject wrote.
constexpr char kQuestion[] = "Сохранить изменения в файле?";

// What a command is seen to do: `arrange` scripts the user's part before the route is
// triggered, `check` looks for the effect afterwards.
struct Effect {
    // Runs before the route is triggered, so the responder's scripted modal runs, messages and
    // file dialog answers are already queued when the handler asks for them.
    std::function<void(MainWindowTest&)> arrange;
    // Runs after trigger() or the key press returns, so it sees whatever state the handler left
    // behind.
    std::function<void(MainWindowTest&)> check;
};

// A menu item or button of the main window, or an item of the scheme window's pop-up menu.
struct Route {
    // Also becomes the gtest test name through the instantiation's name lambda, so each entry's
    // name must be unique and use only letters, digits and underscores.
    const char* name;
    // In every entry of kRoutes exactly one of main and scheme is set; the other is nullptr.
    QAction* Ui_TForm1::*main;
    QAction* Ui_TForm2::*scheme;
    // A key into EffectOf rather than a function that is called; several routes share one key, so
    // one effect serves all of them.
    const char* command;  // the effect looked for, by the main window's handler

    // Reads the action from the global main window when main is set, and otherwise from the scheme
    // window through the scheme member.
    QAction* Item() const { return main != nullptr ? Form1->*main : Form2->*scheme; }
};

// gtest calls this to print a parameter in failure messages, so a failing case shows the route's
// name instead of the struct's raw bytes.
void PrintTo(const Route& route, std::ostream* out) {
    *out << route.name;
}

}  // namespace

// The small project open, and the effect of every command to look for.
class CommandEffects : public MainWindowTest {
protected:
    using MainWindowTest::dialogs_;
    using MainWindowTest::responder_;
    using MainWindowTest::shell_;

    // A modal run of that window class, closed without a choice; `seen` looks at it first.
    void ExpectModalRun(const std::string& window, std::function<void(QDialog&)> seen = nullptr) {
        // The dialog stays open while seen runs, so seen can read its title or page range;
        // returning mrCancel then ends the run as if the user closed it without a choice.
        responder_.ExpectModal(window, [seen](QDialog& dialog) {
            if (seen) seen(dialog);
            return mrCancel;
        });
    }
    // The ASSERT_NE returns only from this helper, so a null window skips the two checks below
    // while the calling test carries on.
    static void ExpectShown(QWidget* window, const std::string& caption) {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle().toStdString(), caption);
    }

    // Maps a command key to its arrange and check pair; the lambdas capture this and read path_
    // only when they run, so path_ must be set first.
    Effect EffectOf(const std::string& command);

    // Set by each test, from OpenSmallProject or Enter, before EffectOf is called; used for the
    // save question and the expected scheme caption.
    std::string path_;
};

Effect CommandEffects::EffectOf(const std::string& command) {
    // A no-op for either half of an Effect, for commands with nothing to script or nothing to look
    // for.
    auto none = [](MainWindowTest&) {};
    // The TShiti run is cancelled, and the check still expects the scheme caption to read
    // "Untitled".
    if (command == "New1Click")
        return {[this](MainWindowTest&) { ExpectModalRun("TShiti"); },
                [](MainWindowTest&) { EXPECT_EQ(Form1->SchemeCaption(), "Untitled"); }};
    // The file dialog is answered with an empty name; dialogs_ was cleared when the project was
    // opened, so a count of 1 means this command asked exactly once.
    if (command == "Open1Click")
        return {[this](MainWindowTest&) { AnswerFileDialog(""); },
                [this](MainWindowTest&) { EXPECT_EQ(dialogs_.size(), 1u); }};
    // ProjectSaved is set to 0 first so that the 1 the check expects can only come from the
    // handler; the project already has a path, so no file dialog is expected.
    if (command == "Save1Click")
        return {[](MainWindowTest&) { Form1->ProjectSaved = 0; },
                [this](MainWindowTest&) {
                    EXPECT_EQ(Form1->ProjectSaved, 1);
                    EXPECT_TRUE(dialogs_.empty());
                }};
    // Unlike Save, Save As is expected to ask for a file name even though the project already has
    // a path.
    if (command == "SaveAsClick")
        return {[this](MainWindowTest&) { AnswerFileDialog(""); },
                [this](MainWindowTest&) { EXPECT_EQ(dialogs_.size(), 1u); }};
    if (command == "Print1Click")
        // The scheme picture of one sheet, whatever document the preview shows.
        return {[this](MainWindowTest&) {
                    // The document kind says journal but SheetPageCount is 1, so a maxPage of 1
                    // shows the print took the sheet count and not the journal's pages.
                    Form1->DocumentKind = CableJournalDocument;
                    Form1->PictureBitmap = std::make_unique<platform::TBitmap>();
                    // Gives the handler a 900 by 1200 picture to print, so it reaches the print
                    // dialog instead of stopping with nothing to print.
                    Form1->PictureBitmap->SetSize(900, 1200);
                    Form1->SheetPageCount = 1;
                    ExpectModalRun("QPrintDialog", [](QDialog& dialog) {
                        EXPECT_EQ(static_cast<QPrintDialog&>(dialog).maxPage(), 1);
                    });
                },
                none};
    // The File menu's Exit and the toolbar's Exit button share this effect: with ProjectSaved at 0
    // closing asks the save question, and Cancel must leave ProjectRoot set.
    if (command == "Exit1Click" || command == "ToolButton8Click")
        // The save question of closing the main window; Cancel keeps everything.
        return {[this](MainWindowTest&) {
                    Form1->ProjectSaved = 0;
                    responder_.ExpectMessage(kQuestion + path_, "Veltranovaplanir 1.1", mrCancel);
                },
                [](MainWindowTest&) { EXPECT_NE(ProjectRoot, nullptr); }};
    // The scheme window's own Exit scripts no question; the check expects the project closed and
    // the scheme window hidden.
    if (command == "SchemeWindowExit")
        return {none, [](MainWindowTest&) {
                    EXPECT_EQ(ProjectRoot, nullptr);
                    EXPECT_FALSE(Form2->isVisible());
                }};
    if (command == "N59Click")
        return {[this](MainWindowTest&) { ExpectModalRun("TAdjustmentProjectForm"); }, none};
    if (command == "N21Click")
        return {[this](MainWindowTest&) { ExpectModalRun("TShiti"); },
                [this](MainWindowTest&) { EXPECT_EQ(Form1->SchemeCaption(), path_); }};
    // Inside the modal run the test presses PowerSystem's Button2 as the user would and then
    // cancels; the check expects Dan1 hidden afterwards.
    if (command == "N11Click")
        return {[this](MainWindowTest&) {
                    responder_.ExpectModal("TPowerSystem", [](QDialog&) {
                        PowerSystem->Button2Click();
                        return mrCancel;
                    });
                },
                [](MainWindowTest&) { EXPECT_FALSE(Dan1->isVisible()); }};
    // Commands whose whole effect is a window shown with a given caption; Form3 serves three
    // commands that differ only in caption, and two databases share one caption but are different
    // windows.
    const struct {
        const char* command;
        QWidget* window;
        const char* caption;
    } shown[] = {
        {"N30Click", Form3, "Грщ (редактирование)"},
        {"N4Click", Form3, "Щиты (редактирование)"},
        {"N25Click", Form3, "Группы (редактирование)"},
        {"N12Click", BazaT, "Сечение и длительные токи"},
        {"N13Click", BazaTran, "База данных"},
        {"N14Click", BazaAvt, "База данных"},
        {"N18Click", BazaT, "Справочник"},
        {"N19Click", BazaTran, "Справочник"},
        {"N20Click", BazaAvt, "Справочник"},
        {"About1Click", AboutBox, "О программе"},
    };
    // The first matching entry wins; window and caption are copied into the lambda because shown
    // is local to EffectOf and gone by the time check runs.
    for (const auto& s : shown) {
        if (command != s.command) continue;
        QWidget* window = s.window;
        const std::string caption = s.caption;
        return {none, [window, caption](MainWindowTest&) { ExpectShown(window, caption); }};
    }
    // The general journal is kind 0 and the section journal kind 1; with the small project both
    // are expected to show the same text in row 1, column 2.
    if (command == "N47Click" || command == "N48Click") {
        const int kind = command == "N47Click" ? 0 : 1;
        return {none, [this, kind](MainWindowTest&) {
                    EXPECT_TRUE(Form8->isVisible());
                    EXPECT_EQ(Form8->JournalKind(), kind);
                    // The journal is in the grid: its first row is a switchboard feeder.
                    ASSERT_NE(Form8->StringGrid1->item(1, 2), nullptr);
                    EXPECT_EQ(Form8->StringGrid1->item(1, 2)->text().toStdString(), "Секция КТП");
                }};
    }
    // Both open the same TForm9 chooser modally; only its title tells the switchboard journal from
    // the panel journal.
    if (command == "N49Click" || command == "N50Click") {
        const std::string caption = command == "N49Click" ? "Грщ №" : "Щит №";
        return {[this, caption](MainWindowTest&) {
                    ExpectModalRun("TForm9", [caption](QDialog& chooser) {
                        EXPECT_EQ(chooser.windowTitle().toStdString(), caption);
                    });
                },
                none};
    }
    // The picture is freed and DocumentKind zeroed first, so the 1 and 1 the check expects can
    // only come from the handler.
    if (command == "N63Click")
        return {[](MainWindowTest&) {
                    Form2->FreePicture();
                    Form1->DocumentKind = 0;
                },
                [](MainWindowTest&) {
                    EXPECT_EQ(Form2->PictureKind(), 1);
                    EXPECT_EQ(Form1->DocumentKind, 1);
                }};
    // Both run TForm5 and cancel it; the check then expects PanelPictureMode 1 after N64 and 0
    // after N65.
    if (command == "N64Click" || command == "N65Click") {
        const int mode = command == "N64Click" ? 1 : 0;
        return {[this](MainWindowTest&) { ExpectModalRun("TForm5"); },
                [mode](MainWindowTest&) { EXPECT_EQ(Form1->PanelPictureMode, mode); }};
    }
    // Uses the same chooser title as N49, but is told apart by the document kind the check expects
    // afterwards.
    if (command == "N66Click")
        return {[this](MainWindowTest&) {
                    ExpectModalRun("TForm9", [](QDialog& chooser) {
                        EXPECT_EQ(chooser.windowTitle().toStdString(), "Грщ №");
                    });
                },
                [](MainWindowTest&) { EXPECT_EQ(Form1->DocumentKind, SupplySchemeDocument); }};
    // The results chooser is not run modally, so nothing is scripted; the check looks for the
    // visible window and its title.
    if (command == "N22Click")
        return {none, [](MainWindowTest&) {
                    ASSERT_NE(Form1->PanelChooserForm, nullptr);
                    EXPECT_TRUE(Form1->PanelChooserForm->isVisible());
                    EXPECT_EQ(Form1->PanelChooserForm->windowTitle().toStdString(), "Щит №");
                }};
    if (command == "N55Click")
        return {none, [](MainWindowTest&) {
                    ASSERT_NE(Form4, nullptr);
                    ExpectShown(Form4, "(Результаты) Щиты");
                }};
    // shell_ records every URL handed to the desktop, so the check expects exactly one, the help
    // URL for index 0.
    if (command == "Contents1Click")
        return {none, [this](MainWindowTest&) {
                    EXPECT_EQ(shell_.urls, std::vector<std::string>{platform::HelpUrl(0)});
                }};
    // Installs a fresh picture with tag 3 as the scheme window's Image1 before the preview button
    // is triggered; the check expects Form7 no longer hidden and the scheme picture as the
    // document.
    if (command == "ToolButton43Click")
        return {[](MainWindowTest&) {
                    Form2->Image1 = new platform::TImage(Form2);
                    Form2->Image1->SetTag(3);
                },
                [](MainWindowTest&) {
                    EXPECT_FALSE(Form7->isHidden());
                    EXPECT_EQ(Form1->DocumentKind, SchemePictureDocument);
                }};
    // Here the journal's page count of 3, not a sheet count, is expected as the print dialog's
    // last page.
    if (command == "ToolButton6Click")
        // The journal previewed last, of three pages.
        return {[this](MainWindowTest&) {
                    Form1->DocumentKind = CableJournalDocument;
                    Form8->JournalPageCount = 3;
                    Form8->PageBitmap = std::make_unique<platform::TBitmap>();
                    Form8->PageBitmap->SetSize(800, 3105);
                    ExpectModalRun("QPrintDialog", [](QDialog& dialog) {
                        EXPECT_EQ(static_cast<QPrintDialog&>(dialog).maxPage(), 3);
                    });
                },
                none};
    // After one trigger the check expects preview zoom 1 and 119 in the button's ImageIndex
    // property.
    if (command == "ToolButton44Click")
        return {none, [](MainWindowTest&) {
                    EXPECT_EQ(Form1->PreviewZoom, 1);
                    EXPECT_EQ(Form1->ToolButton44->property("ImageIndex").toInt(), 119);
                }};
    // ADD_FAILURE rather than an ASSERT, so the caller still triggers the route with no-op halves
    // and the failure names the unknown key.
    ADD_FAILURE() << "no effect known for " << command;
    return {none, none};
}

// Combining the fixture with WithParamInterface lets TEST_P use the protected helpers and GetParam
// together.
class CommandRoutes : public CommandEffects, public ::testing::WithParamInterface<Route> {};

TEST_P(CommandRoutes, ReachTheirHandler) {
    const Route& route = GetParam();
    // The project must be open before EffectOf, since the effect's lambdas read path_ when they
    // run.
    path_ = OpenSmallProject();
    const Effect effect = EffectOf(route.command);
    effect.arrange(*this);
    QAction* item = route.Item();
    ASSERT_NE(item, nullptr);
    // QAction::trigger runs the action as a click would, without the menu or button having to be
    // shown.
    item->trigger();
    effect.check(*this);
    // Ends the responder's script after the check, once every command has had its chance to use
    // what arrange queued.
    responder_.VerifyDone();
}

namespace {

// One entry per visible route; the same key recurs across routes, so New1Click, for example, is
// reached from the menu, the toolbar and both pop-up menus, four tests in all.
const Route kRoutes[] = {
    // Main menu.
    {"menu_New", &Ui_TForm1::New1, nullptr, "New1Click"},
    {"menu_Open", &Ui_TForm1::Open1, nullptr, "Open1Click"},
    {"menu_Save", &Ui_TForm1::Save1, nullptr, "Save1Click"},
    {"menu_SaveAs", &Ui_TForm1::SaveAs, nullptr, "SaveAsClick"},
    {"menu_Print", &Ui_TForm1::Print1, nullptr, "Print1Click"},
    {"menu_Exit", &Ui_TForm1::Exit1, nullptr, "Exit1Click"},
    {"menu_Stamp", &Ui_TForm1::N59, nullptr, "N59Click"},
    {"menu_Switchboards", &Ui_TForm1::N21, nullptr, "N21Click"},
    {"menu_Groups", &Ui_TForm1::N11, nullptr, "N11Click"},
    {"menu_EditSwitchboard", &Ui_TForm1::N30, nullptr, "N30Click"},
    {"menu_EditPanels", &Ui_TForm1::N4, nullptr, "N4Click"},
    {"menu_EditGroups", &Ui_TForm1::N25, nullptr, "N25Click"},
    {"menu_CableTables", &Ui_TForm1::N12, nullptr, "N12Click"},
    {"menu_TransformerBase", &Ui_TForm1::N13, nullptr, "N13Click"},
    {"menu_BreakerBase", &Ui_TForm1::N14, nullptr, "N14Click"},
    {"menu_JournalGeneral", &Ui_TForm1::N47, nullptr, "N47Click"},
    {"menu_JournalSection", &Ui_TForm1::N48, nullptr, "N48Click"},
    {"menu_JournalSwitchboard", &Ui_TForm1::N49, nullptr, "N49Click"},
    {"menu_JournalPanel", &Ui_TForm1::N50, nullptr, "N50Click"},
    {"menu_GeneralScheme", &Ui_TForm1::N63, nullptr, "N63Click"},
    {"menu_PanelScheme", &Ui_TForm1::N64, nullptr, "N64Click"},
    {"menu_LoadDistribution", &Ui_TForm1::N65, nullptr, "N65Click"},
    {"menu_SupplyScheme", &Ui_TForm1::N66, nullptr, "N66Click"},
    {"menu_GroupResults", &Ui_TForm1::N22, nullptr, "N22Click"},
    {"menu_PanelResults", &Ui_TForm1::N55, nullptr, "N55Click"},
    {"menu_Cables", &Ui_TForm1::N18, nullptr, "N18Click"},
    {"menu_Transformers", &Ui_TForm1::N19, nullptr, "N19Click"},
    {"menu_Breakers", &Ui_TForm1::N20, nullptr, "N20Click"},
    {"menu_Help", &Ui_TForm1::Contents1, nullptr, "Contents1Click"},
    {"menu_About", &Ui_TForm1::About1, nullptr, "About1Click"},
    // Main toolbar and preview bar.
    {"button_New", &Ui_TForm1::ToolButton1, nullptr, "New1Click"},
    {"button_Open", &Ui_TForm1::ToolButton2, nullptr, "Open1Click"},
    {"button_Save", &Ui_TForm1::ToolButton4, nullptr, "Save1Click"},
    {"button_SaveAs", &Ui_TForm1::ToolButton5, nullptr, "SaveAsClick"},
    {"button_Printer", &Ui_TForm1::ToolButton41, nullptr, "Print1Click"},
    {"button_Exit", &Ui_TForm1::ToolButton8, nullptr, "ToolButton8Click"},
    {"button_Switchboards", &Ui_TForm1::ToolButton15, nullptr, "N21Click"},
    {"button_Groups", &Ui_TForm1::ToolButton17, nullptr, "N11Click"},
    {"button_EditSwitchboard", &Ui_TForm1::ToolButton32, nullptr, "N30Click"},
    {"button_EditPanels", &Ui_TForm1::ToolButton35, nullptr, "N4Click"},
    {"button_EditGroups", &Ui_TForm1::ToolButton37, nullptr, "N25Click"},
    {"button_JournalGeneral", &Ui_TForm1::ToolButton12, nullptr, "N47Click"},
    {"button_JournalSection", &Ui_TForm1::ToolButton26, nullptr, "N48Click"},
    {"button_JournalSwitchboard", &Ui_TForm1::ToolButton31, nullptr, "N49Click"},
    {"button_JournalPanel", &Ui_TForm1::ToolButton40, nullptr, "N50Click"},
    {"button_GeneralScheme", &Ui_TForm1::ToolButton10, nullptr, "N63Click"},
    {"button_PanelScheme", &Ui_TForm1::ToolButton29, nullptr, "N64Click"},
    {"button_LoadDistribution", &Ui_TForm1::ToolButton14, nullptr, "N65Click"},
    {"button_SupplyScheme", &Ui_TForm1::ToolButton53, nullptr, "N66Click"},
    {"button_GroupResults", &Ui_TForm1::ToolButton39, nullptr, "N22Click"},
    {"button_PanelResults", &Ui_TForm1::ToolButton11, nullptr, "N55Click"},
    {"button_Cables", &Ui_TForm1::ToolButton21, nullptr, "N18Click"},
    {"button_Transformers", &Ui_TForm1::ToolButton23, nullptr, "N19Click"},
    {"button_Breakers", &Ui_TForm1::ToolButton25, nullptr, "N20Click"},
    {"button_Help", &Ui_TForm1::ToolButton9, nullptr, "Contents1Click"},
    {"button_Preview", &Ui_TForm1::ToolButton43, nullptr, "ToolButton43Click"},
    {"button_PreviewPrint", &Ui_TForm1::ToolButton6, nullptr, "ToolButton6Click"},
    {"button_PreviewZoom", &Ui_TForm1::ToolButton44, nullptr, "ToolButton44Click"},
    // The main window's pop-up menu.
    {"popup_New", &Ui_TForm1::PopupNew1, nullptr, "New1Click"},
    {"popup_Open", &Ui_TForm1::PopupOpen1, nullptr, "Open1Click"},
    {"popup_Exit", &Ui_TForm1::PopupExit1, nullptr, "Exit1Click"},
    // The scheme window's pop-up menu.
    {"scheme_New", nullptr, &Ui_TForm2::N2, "New1Click"},
    {"scheme_Open", nullptr, &Ui_TForm2::N3, "Open1Click"},
    {"scheme_Save", nullptr, &Ui_TForm2::N4, "Save1Click"},
    {"scheme_SaveAs", nullptr, &Ui_TForm2::N5, "SaveAsClick"},
    {"scheme_Print", nullptr, &Ui_TForm2::N6, "Print1Click"},
    {"scheme_Exit", nullptr, &Ui_TForm2::N7, "SchemeWindowExit"},
    {"scheme_Switchboards", nullptr, &Ui_TForm2::N9, "N21Click"},
    {"scheme_Groups", nullptr, &Ui_TForm2::N10, "N11Click"},
    {"scheme_GroupResults", nullptr, &Ui_TForm2::N20, "N22Click"},
    {"scheme_PanelResults", nullptr, &Ui_TForm2::N22, "N55Click"},
    {"scheme_LoadDistribution", nullptr, &Ui_TForm2::N12, "N65Click"},
    {"scheme_PanelScheme", nullptr, &Ui_TForm2::N18, "N64Click"},
    {"scheme_GeneralScheme", nullptr, &Ui_TForm2::N13, "N63Click"},
    {"scheme_SupplyScheme", nullptr, &Ui_TForm2::N32, "N66Click"},
    {"scheme_EditGroups", nullptr, &Ui_TForm2::N24, "N25Click"},
    {"scheme_EditPanels", nullptr, &Ui_TForm2::N25, "N4Click"},
    {"scheme_EditSwitchboard", nullptr, &Ui_TForm2::N26, "N30Click"},
    {"scheme_CableTables", nullptr, &Ui_TForm2::N15, "N12Click"},
    {"scheme_TransformerBase", nullptr, &Ui_TForm2::N16, "N13Click"},
    {"scheme_BreakerBase", nullptr, &Ui_TForm2::N17, "N14Click"},
    {"scheme_JournalGeneral", nullptr, &Ui_TForm2::N28, "N47Click"},
    {"scheme_JournalSection", nullptr, &Ui_TForm2::N29, "N48Click"},
    {"scheme_JournalSwitchboard", nullptr, &Ui_TForm2::N30, "N49Click"},
    {"scheme_JournalPanel", nullptr, &Ui_TForm2::N31, "N50Click"},
};

// Names each test after its route, e.g. AllRoutes/CommandRoutes.ReachTheirHandler/menu_New.
INSTANTIATE_TEST_SUITE_P(AllRoutes, CommandRoutes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// The keys of the main menu work in every state the main window is left in, whatever the
// windows inside it bring: the scheme window and the preview are sub-windows whose system menus
// have keys of their own, and a key that two commands claim runs neither.
namespace {

// A key of the main menu with its modifiers; command is an EffectOf key, so each key is checked by
// the same effect as its menu item.
struct MenuKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* command;
};

void PrintTo(const MenuKey& key, std::ostream* out) {
    *out << key.name;
}

// The states Enter leaves the main window in before the key is pressed; the two preview states
// differ only in whether the preview was closed again.
enum class MainWindowState {
    OpenedThroughFileOpen,
    OpenedFromTheRecentList,
    SchemeClicked,
    PreviewShown,
    PreviewClosed,
};

// Serves both PrintTo and the test names; the trailing return covers a value that none of the
// cases names.
const char* NameOf(MainWindowState state) {
    switch (state) {
        case MainWindowState::OpenedThroughFileOpen:
            return "OpenedThroughFileOpen";
        case MainWindowState::OpenedFromTheRecentList:
            return "OpenedFromTheRecentList";
        case MainWindowState::SchemeClicked:
            return "SchemeClicked";
        case MainWindowState::PreviewShown:
            return "PreviewShown";
        case MainWindowState::PreviewClosed:
            return "PreviewClosed";
    }
    return "";
}

void PrintTo(MainWindowState state, std::ostream* out) {
    *out << NameOf(state);
}

}  // namespace

// Each of the 18 keys runs in each of the 5 states, 90 tests in all.
class MainMenuKeys : public CommandEffects,
                     public ::testing::WithParamInterface<std::tuple<MenuKey, MainWindowState>> {
protected:
    // Leaves the main window, with the small project open, in that state; the project's path.
    std::string Enter(MainWindowState state) {
        // The main window is shown first because the states below reach it through real clicks on
        // its widgets.
        Form1->show();
        std::string path = OpenSmallProject();
        switch (state) {
            case MainWindowState::OpenedThroughFileOpen:
                break;
            // Restart brings the program up again, so the main window is shown anew before the
            // File menu is searched.
            case MainWindowState::OpenedFromTheRecentList: {
                // The program started again, the project chosen among the File menu's recent
                // items.
                Restart();
                Form1->show();
                QAction* item = nullptr;
                // The recent item is found by its text equalling the project's path exactly; when
                // several match, the last one wins.
                for (QAction* action : Form1->File1->actions())
                    if (action->text().toStdString() == path) item = action;
                EXPECT_NE(item, nullptr) << "no recent item for " << path;
                // Without a recent item the EXPECT above has already failed and nothing is
                // triggered, so the caption check also fails.
                if (item != nullptr) item->trigger();
                EXPECT_EQ(Form1->SchemeCaption(), path);
                break;
            }
            case MainWindowState::SchemeClicked: {
                QWidget* picture = Form2->Image1;
                EXPECT_NE(picture, nullptr);
                // A click at 10, 10 inside the scheme picture, as the user would make one.
                if (picture != nullptr) ClickAsTheUser(*picture, QPoint(10, 10));
                break;
            }
            case MainWindowState::PreviewShown:
            case MainWindowState::PreviewClosed:
                // ToolbarButton returns nullptr and records a failure when the preview has no
                // button, and then no click is made.
                if (QWidget* preview = ToolbarButton(Form1->ToolButton43)) ClickAsTheUser(*preview);
                EXPECT_TRUE(Form1->PreviewShown());
                if (state == MainWindowState::PreviewShown) break;
                // Only PreviewClosed gets here: BitBtn1 closes the preview that was just opened.
                ClickAsTheUser(*Form1->BitBtn1);
                EXPECT_FALSE(Form1->PreviewShown());
                break;
        }
        return path;
    }
};

TEST_P(MainMenuKeys, RunTheirCommand) {
    const auto& [key, state] = GetParam();
    path_ = Enter(state);
    // Brings the main window back to the front after Enter, since a state can leave a sub-window
    // active and the key must reach the main window.
    ComeBackToTheMainWindow();
    const Effect effect = EffectOf(key.command);
    effect.arrange(*this);
    PressAsTheUser(key.key, key.modifiers);
    effect.check(*this);
    responder_.VerifyDone();
}

namespace {

// Every item of the main menu that has a key.
const MenuKey kMenuKeys[] = {
    {"New", Qt::Key_N, Qt::ControlModifier, "New1Click"},
    {"Open", Qt::Key_O, Qt::ControlModifier, "Open1Click"},
    {"Save", Qt::Key_S, Qt::ControlModifier, "Save1Click"},
    {"Print", Qt::Key_P, Qt::ControlModifier, "Print1Click"},
    {"Exit", Qt::Key_A, Qt::ControlModifier, "Exit1Click"},
    {"Switchboards", Qt::Key_B, Qt::ControlModifier, "N21Click"},
    {"Groups", Qt::Key_C, Qt::ControlModifier, "N11Click"},
    {"EditSwitchboard", Qt::Key_F, Qt::ControlModifier, "N30Click"},
    {"EditPanels", Qt::Key_G, Qt::ControlModifier, "N4Click"},
    {"EditGroups", Qt::Key_W, Qt::ControlModifier, "N25Click"},
    {"CableTables", Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, "N12Click"},
    {"TransformerBase", Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, "N13Click"},
    {"BreakerBase", Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, "N14Click"},
    {"Cables", Qt::Key_K, Qt::ControlModifier, "N18Click"},
    {"Transformers", Qt::Key_T, Qt::ControlModifier, "N19Click"},
    {"Breakers", Qt::Key_J, Qt::ControlModifier, "N20Click"},
    {"Help", Qt::Key_X, Qt::ControlModifier, "Contents1Click"},
    {"About", Qt::Key_Y, Qt::ControlModifier, "About1Click"},
};

// Ctrl+A, Ctrl+B and Ctrl+C also appear with Alt added for three other commands, so every key
// combination in the table is distinct.
INSTANTIATE_TEST_SUITE_P(
    AllKeys, MainMenuKeys,
    ::testing::Combine(::testing::ValuesIn(kMenuKeys),
                       ::testing::Values(MainWindowState::OpenedThroughFileOpen,
                                         MainWindowState::OpenedFromTheRecentList,
                                         MainWindowState::SchemeClicked,
                                         MainWindowState::PreviewShown,
                                         MainWindowState::PreviewClosed)),
    [](const ::testing::TestParamInfo<std::tuple<MenuKey, MainWindowState>>& info) {
        // Joins key and state names, e.g. Exit_PreviewShown.
        return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param));
    });

}  // namespace

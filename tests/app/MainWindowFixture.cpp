/*
 * Implements the main window fixture on top of ProjectCommandsTest, plus helpers that find a
 * command's toolbar button and bring the main window back to the front.
 */
#include "MainWindowFixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "ExampleProjects.h"
#include "WindowManager.h"
#include "app/Mainform.h"
#include "drawings/DrawingState.h"

void MainWindowTest::SetUp() {
    ProjectCommandsTest::SetUp();
}

void MainWindowTest::TearDown() {
    // The drawing step is one program-wide value.
    DrawingStep = 160;
    ProjectCommandsTest::TearDown();
}

std::string MainWindowTest::OpenSmallProject() {
    const std::string path = WriteProject(SmallProject(), ProjectPath("Малый.VPQ"));
    OpenThroughMenu(path);
    EXPECT_NE(ProjectRoot, nullptr);
    // Cleared so checks count only dialogs the command opens.
    dialogs_.clear();
    return path;
}

QWidget* ToolbarButton(QAction* command) {
    // Searches every toolbar under ControlBar1; the first button showing that action wins.
    for (QToolBar* bar : Form1->ControlBar1->findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(command))) return button;
    ADD_FAILURE() << "no toolbar button for " << command->objectName().toStdString();
    return nullptr;
}

void ClickToolbarButton(QAction* command) {
    if (QWidget* button = ToolbarButton(command)) QTest::mouseClick(button, Qt::LeftButton);
}

void ComeBackToTheMainWindow() {
    QMenuBar& bar = *Form1->menuBar();
    // Clicks 5 pixels inside the menu bar's right end.
    ClickAsTheUser(bar, QPoint(bar.width() - 5, bar.height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }))
        << "the main window is not the active one";
}

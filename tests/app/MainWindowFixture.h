#pragma once
// The application with the small project open through File > Open, every operation of the
// drawings and documents that the main window calls noted, and the desktop's shell recorded.
#include <QAction>
#include <QComboBox>
#include <QWidget>
#include <string>
#include <vector>

#include "ProjectCommandsFixture.h"
#include "ShellRecorder.h"
#include "WindowChecks.h"

class MainWindowTest : public ProjectCommandsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the small project (one switchboard 1; panels 1, 2 and 3, panel 3 fed from panel 2;
    // group lines "1.1", "2.1" and "3.1", one per panel) and opens it through the menu.
    std::string OpenSmallProject();

    ShellRecorder shell_;
};

// The toolbar button of a main window command; nullptr, and the test fails, when it has none.
QWidget* ToolbarButton(QAction* command);
// Clicks the toolbar button of a main window command.
void ClickToolbarButton(QAction* command);

// The user comes back to the main window: a click at the end of its menu bar, where no menu is;
// the main window is then the active one.
void ComeBackToTheMainWindow();

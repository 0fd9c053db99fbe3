// The panel chooser of the group-entry window, filled from the panels of the whole project.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "CalcSupport.h"
#include "calc/PanelNumbers.h"
#include "groups/Dan12.h"

namespace {

using PanelNumbersInTheWindow = AppFixture;

TEST_F(PanelNumbersInTheWindow, FillsTheChooserOfTheGroupEntryWindow) {
    ProjectRoot = new TGrsed;
    ProjectBuilder project;
    project.AddSwitchboard(1);
    project.AddSwitchboard(2);
    project.AddPanels(1, "1 2 5:2^2+trunk");
    project.AddPanels(2, "8");
    project.MakeCurrent(5);
    Dan1->ComboBox2->addItem("old");
    Dan1->FillPanelNumbers();
    ASSERT_EQ(Dan1->ComboBox2->count(), 4);
    EXPECT_EQ(Dan1->ComboBox2->itemText(0), "1");
    EXPECT_EQ(Dan1->ComboBox2->itemText(2), "2(5)");
    EXPECT_EQ(Dan1->ComboBox2->itemText(3), "8");
    EXPECT_EQ(Dan1->ComboBox2->currentIndex(), 2);

    // Panel 8 of switchboard 2 current: it is chosen.
    project.MakeCurrent(8);
    Dan1->FillPanelNumbers();
    EXPECT_EQ(Dan1->ComboBox2->count(), 4);
    EXPECT_EQ(Dan1->ComboBox2->currentText(), "8");
    DeleteProjectTree(ProjectRoot);
}

}  // namespace

// The panel list of the group-entry window's chooser: every panel of the project, the current one
// chosen.
#include <gtest/gtest.h>

#include "CalcSupport.h"
#include "calc/PanelNumbers.h"

namespace {

using PanelNumbers = CalcTest;

struct ListCase {
    const char* what;
    const char* panels;
    int current;  // the current panel of switchboard 2, 0 for none
    std::vector<std::string> items;
    int selected;
};

TEST_F(PanelNumbers, ListsThePanelsOfTheWholeProject) {
    const std::vector<ListCase> cases = {
        // Panel 5 hangs on panel 2 through a trunk line.
        {"a trunk panel", "1 2 5:2^2+trunk", 5, {"90", "1", "2", "2(5)"}, 3},
        {"flag C", "3 4:3^3+flagc", 3, {"90", "3", "3(4)"}, 1},
        // A panel fed from a panel but without either flag is listed by its number.
        {"fed from a panel without a flag", "1:head 2:1^1", 2, {"90", "1", "2"}, 2},
        {"no current panel", "1 2", 0, {"90", "1", "2"}, -1},
        {"no panels", "", 0, {"90"}, -1},
    };
    for (const ListCase& c : cases) {
        NewProject();
        AddSwitchboard(1);
        AddSwitchboard(2);
        AddPanels(1, "90");  // another switchboard's panel is listed too, before
        AddPanels(2, c.panels);
        ProjectRoot->Switchboards.Cursor = Switchboard(2);
        TSitid* current = c.current ? Panel(c.current) : nullptr;
        Switchboard(2)->Panels.Cursor = current;
        const PanelNumberList list = ListPanelNumbers(ProjectRoot);
        EXPECT_EQ(list.Items, c.items) << c.what;
        EXPECT_EQ(list.Selected, c.selected) << c.what;
        EXPECT_EQ(ProjectRoot->CurrentSwitchboard(), Switchboard(2)) << c.what;
        EXPECT_EQ(Switchboard(2)->Panels.Cursor, current) << c.what;
    }
}

TEST_F(PanelNumbers, WithoutACurrentSwitchboardNothingIsChosen) {
    AddSwitchboard(1);
    AddPanels(1, "1 2");
    Switchboard(1)->Panels.Cursor = Panel(2);
    ProjectRoot->Switchboards.Cursor = nullptr;
    const PanelNumberList list = ListPanelNumbers(ProjectRoot);
    EXPECT_EQ(list.Items, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(list.Selected, -1);
    EXPECT_TRUE(ListPanelNumbers(nullptr).Items.empty());
}

}  // namespace

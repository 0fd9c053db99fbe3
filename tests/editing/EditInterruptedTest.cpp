// An error in the middle of an editor's "Изменить" (a window that fails as it opens): the panel
// or switchboard goes back as a refused edit puts it back, the error box says that it was not
// changed, and the project is byte for byte as before the edit.
#include <gtest/gtest.h>

#include <stdexcept>

#include "EditFixture.h"
#include "ProjectFileDiff.h"
#include "app/Mainform.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"

namespace {

struct Interrupted {
    const char* name;
    bool panel;  // the panel editor, else the switchboard editor
    const char* told;
};

class EditInterrupted : public EditTest, public ::testing::WithParamInterface<Interrupted> {
protected:
    // Switchboards 1 and 2, each with two loaded panels.
    void SetUp() override {
        EditTest::SetUp();
        BuildSwitchboard(1, "11 12");
        BuildSwitchboard(2, "21 22");
        LoadEveryPanel();
        AddLoads(12, {20, 10});
        int n = 0;
        for (TGrsed* sw = ProjectRoot->Switchboards.First; sw; sw = sw->Switchboards.Next) {
            sw->SwitchboardCableName = "КГ" + std::to_string(sw->SwitchboardNumber);
            for (TSitid* p = sw->Panels.First; p; p = p->Panels.Next)
                p->FeederCableName = "КЩ" + std::to_string(++n);
        }
        Refresh();
        Form1->ProjectSaved = 1;
    }
};

TEST_P(EditInterrupted, PutsThePanelOrSwitchboardBack) {
    const Interrupted& c = GetParam();
    const std::string before = ProjectBytes();
    if (c.panel) {
        OpenPanel("12");
        Type(Shiti->Edit4, "25");
    } else {
        OpenSwitchboard("1");
        Type(Shiti->Edit3, "15");
    }
    // Breakers by hand: the first breaker dialog of the lines put on again fails.
    ExpectBreakerQuestion(platform::mrNo);
    responder_.ExpectModal("TInsertAvtomat", [](QDialog&) -> int {
        throw std::runtime_error("Окно не открылось.");
    });
    responder_.ExpectMessage(c.told, platform::mrOk);
    Click(c.panel ? Shiti->Button6 : Shiti->Button7);
    responder_.VerifyDone();

    EXPECT_EQ(ProjectFileDifferences(ProjectBytes(), before), "");
    EXPECT_EQ(Form3->PanelEditMode, 0);
    EXPECT_EQ(Form3->SwitchboardEditMode, 0);
    EXPECT_TRUE(Form3->PanelCopies.empty());
    EXPECT_FALSE(Form3->SwitchboardCopy);
    EXPECT_TRUE(Dan1->Change.Ended());
    EXPECT_EQ(Form1->ProjectSaved, 1);
    EXPECT_FALSE(Shiti->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Editors, EditInterrupted,
    ::testing::Values(Interrupted{"PanelRebuilt", true, "Окно не открылось.\nЩит 12 не изменен."},
                      Interrupted{"SwitchboardConnectedAnew", false,
                                  "Окно не открылось.\nГРЩ 1 не изменен."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

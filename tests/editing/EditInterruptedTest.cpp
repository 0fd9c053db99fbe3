// An error in the middle of an editor's "Изменить" or of a deletion (a breaker dialog that fails
// as it opens): the panel, switchboard or line goes back as a refused edit puts it back, the
// error box says that it was not changed or deleted, and the project is byte for byte as before.
#include <gtest/gtest.h>

#include <stdexcept>

#include "EditFixture.h"
#include "ProjectFileDiff.h"
#include "app/Mainform.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"

namespace {

enum class Command { PanelEdit, SwitchboardEdit, LineDeletion };

struct Interrupted {
    const char* name;
    Command command;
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

TEST_P(EditInterrupted, PutsTheChangedPartBack) {
    const Interrupted& c = GetParam();
    const std::string before = ProjectBytes();
    switch (c.command) {
        case Command::PanelEdit:
            OpenPanel("12");
            Type(Shiti->Edit4, "25");
            break;
        case Command::SwitchboardEdit:
            OpenSwitchboard("1");
            Type(Shiti->Edit3, "15");
            break;
        case Command::LineDeletion:
            OpenGroups();
            ChooseLeft("12");
            ChooseRight("Г1-12");
            break;
    }
    // Breakers by hand: the first breaker dialog of the command fails.
    if (c.command != Command::LineDeletion) ExpectBreakerQuestion(platform::mrNo);
    responder_.ExpectModal("TInsertAvtomat",
                           [](QDialog&) -> int { throw std::runtime_error("Окно не открылось."); });
    responder_.ExpectMessage(c.told, platform::mrOk);
    switch (c.command) {
        case Command::PanelEdit:
            Click(Shiti->Button6);
            break;
        case Command::SwitchboardEdit:
            Click(Shiti->Button7);
            break;
        case Command::LineDeletion:
            Delete();
            break;
    }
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
    ::testing::Values(Interrupted{"PanelRebuilt", Command::PanelEdit,
                                  "Окно не открылось.\nЩит 12 не изменен."},
                      Interrupted{"SwitchboardConnectedAnew", Command::SwitchboardEdit,
                                  "Окно не открылось.\nГРЩ 1 не изменен."},
                      Interrupted{"LineDeleted", Command::LineDeletion,
                                  "Окно не открылось.\nГруппа Г1-12 не удалена."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Every way a change of a group line ends, driven through the group line window: afterwards
// nothing of the change is kept (no line named, no supply, no values before the line, no new
// panel that a later refusal would take away), and a change that was refused or cancelled leaves
// the project byte for byte as it was before it.
#include <functional>
#include <stdexcept>

#include "GroupsFixture.h"
#include "ProjectFileDiff.h"
#include "app/Mainform.h"
#include "groups/Dan12.h"

using platform::mrNo;
using platform::mrOk;

namespace {

class ChangeEndsTest;

struct Ending {
    const char* name;
    // Drives the change to its end; the project is back as before when `putBack`.
    std::function<void(ChangeEndsTest&)> drive;
    bool putBack;
};

class ChangeEndsTest : public GroupDialogTest, public ::testing::WithParamInterface<Ending> {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        AddFirstLine();
        TakeTheFirstSeriesEveryTime();
    }

public:
    // A second line on panel 1, its power and length typed, "Применить"; the message told, if
    // any, answered. With `windowFails` the first breaker dialog of the command fails.
    void AddSecondLine(const std::string& power, const std::string& length,
                       const char* told = nullptr, int answer = mrOk, bool windowFails = false) {
        OpenGroupWindow();
        Entry entry;
        entry.power = power;
        entry.length = length;
        Fill(entry);
        if (windowFails) FailTheBreakerDialog();
        if (told) responder_.ExpectMessage(told, answer);
        Apply();
    }
    // "Гр0" opened in the edit mode, its power and length typed, "Изменить".
    void EditFirstLine(const std::string& power, const std::string& length,
                       const char* told = nullptr, bool windowFails = false) {
        OpenGroupEditor("Гр0");
        Type(*Dan1->Edit2, power);
        Type(*Dan1->Edit4, length);
        if (windowFails) FailTheBreakerDialog();
        if (told) responder_.ExpectMessage(told, mrOk);
        Click(*Dan1->cancel);
    }
    // The next breaker dialog fails as it opens, an error thrown from a window in the middle of
    // the command: the line is in its panel, the project recalculated with it.
    void FailTheBreakerDialog() {
        responder_.ExpectModal("TInsertAvtomat", [](QDialog&) -> int {
            throw std::runtime_error("Окно не открылось.");
        });
    }
    void CancelEditMode() {
        OpenGroupEditor("Гр0");
        Click(*Dan1->Button1);
    }
};

// 12 kW on 999 m loses more than 10 % on the largest wire; 1.8 kW on 76 m deviates -2.51 %.
constexpr char kLineRefused[] = "Падение напряжения на потребителе более 10 %,группа отменяется";
constexpr char kEditRefused[] =
    "Падение напряжения на потребителе более 10 %,редактирование отменяется";
constexpr char kErrorAdding[] = "Окно не открылось.\nГруппа Гр1 не добавлена.";
constexpr char kErrorEditing[] = "Окно не открылось.\nГруппа Гр0 не изменена.";
constexpr char kAsked[] =
    "Отклонение напряжения на потребителе -2,51%. Уменьшить отклонение напряжения?";

TEST_P(ChangeEndsTest, NothingOfTheChangeIsLeftBehind) {
    const std::string before = ProjectBytes();
    GetParam().drive(*this);
    responder_.VerifyDone();
    EXPECT_TRUE(Dan1->Change.Ended());
    if (GetParam().putBack) {
        EXPECT_EQ(ProjectFileDifferences(ProjectBytes(), before), "");
    } else {
        EXPECT_NE(ProjectBytes(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ChangeEndsTest,
    ::testing::Values(
        Ending{"LineAccepted", [](ChangeEndsTest& t) { t.AddSecondLine("2,2", "10"); }, false},
        Ending{"LineRefusedByTheDeviation",
               [](ChangeEndsTest& t) { t.AddSecondLine("12", "999", kLineRefused); }, true},
        Ending{"ReductionAnsweredNo",
               [](ChangeEndsTest& t) { t.AddSecondLine("1,8", "76", kAsked, mrNo); }, false},
        Ending{"EditAccepted", [](ChangeEndsTest& t) { t.EditFirstLine("1,1", "10"); }, false},
        Ending{"EditRefusedByTheDeviation",
               [](ChangeEndsTest& t) { t.EditFirstLine("12", "999", kEditRefused); }, true},
        Ending{"EditCancelled", [](ChangeEndsTest& t) { t.CancelEditMode(); }, true},
        // The error box says that the change was not made, and it was not.
        Ending{"ErrorInTheMiddleOfApply",
               [](ChangeEndsTest& t) { t.AddSecondLine("2,2", "10", kErrorAdding, mrOk, true); },
               true},
        Ending{"ErrorInTheMiddleOfEdit",
               [](ChangeEndsTest& t) { t.EditFirstLine("1,1", "10", kErrorEditing, true); }, true}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace

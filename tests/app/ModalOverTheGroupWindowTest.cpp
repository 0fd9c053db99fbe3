// A message box or a modal window that comes while the group line window ("Данные", which stays
// on top of the other windows) is open stays above it whatever the user clicks: after a click on
// the group window the box is still the topmost window, and it answers a click. Under a window
// manager (QT_QPA_PLATFORM=xcb on Xvfb with openbox, as for the screenshots) the clicks are real
// ones and the order of the windows is the window manager's; the screen is captured after the
// click on the group window when VELTRANOVA_SCREENSHOTS names a folder. Offscreen, where nothing
// raises a clicked window, the box is seen to belong to the group window: a window manager keeps
// a window above the one it belongs to.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "MainWindowFixture.h"
#include "ScreenCapture.h"
#include "WindowManager.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "groups/Dan12.h"
#include "model/Classd.h"
#include "platform/Help.h"

namespace {

constexpr char kQuestion[] = "Сохранить изменения в файле?";

// The button of a message box that shows that caption.
QAbstractButton* BoxButton(QWidget& modal, const char* caption) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    if (box == nullptr) return nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QString::fromUtf8(caption)) return button;
    return nullptr;
}

// A point of the window's client area that the other window does not cover, on the screen.
QPoint UncoveredPoint(const QWidget& window, const QWidget& over) {
    const QRect inside = window.rect().adjusted(10, 10, -10, -10);
    for (const QPoint& local :
         {QPoint(inside.center().x(), inside.top()), QPoint(inside.center().x(), inside.bottom()),
          inside.topLeft(), inside.bottomRight()}) {
        const QPoint global = window.mapToGlobal(local);
        if (!over.frameGeometry().contains(global)) return global;
    }
    ADD_FAILURE() << "the box covers the whole group window";
    return window.mapToGlobal(inside.topLeft());
}

struct ModalCase {
    const char* name;
    // The main menu's command that brings the modal window, the group window open.
    QAction* Ui_TForm1::*command;
    // The modal window: a message box whose text begins so, or a window of that class.
    const char* text;
    const char* window;
    // The button the user answers with.
    std::function<QAbstractButton*(QWidget& modal)> answer;
};

void PrintTo(const ModalCase& c, std::ostream* out) {
    *out << c.name;
}

const ModalCase kCases[] = {
    {"HelpWarning", &Ui_TForm1::Contents1, "Файл справки не найден", "QMessageBox",
     [](QWidget& modal) { return BoxButton(modal, "OK"); }},
    {"SaveQuestionOfNew", &Ui_TForm1::New1, kQuestion, "QMessageBox",
     [](QWidget& modal) { return BoxButton(modal, "Отмена"); }},
    {"SaveQuestionOfExit", &Ui_TForm1::Exit1, kQuestion, "QMessageBox",
     [](QWidget& modal) { return BoxButton(modal, "Отмена"); }},
    {"PowerSystemDialog", &Ui_TForm1::N11, "", "TPowerSystem",
     [](QWidget&) { return static_cast<QAbstractButton*>(PowerSystem->Button2); }},
};

}  // namespace

class ModalOverTheGroupWindow : public MainWindowTest,
                                public ::testing::WithParamInterface<ModalCase> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Form1->show();
        path_ = ProjectPath("Example1.VPQ");
        OpenThroughMenu(path_);
        ASSERT_NE(ProjectRoot, nullptr);
        // "Подключение групп" with another power of the system: the project is changed, the
        // group window shown.
        responder_.ExpectModal("TPowerSystem", [](QDialog&) {
            QLineEdit& power = *PowerSystem->Edit1;
            power.setFocus();
            QTest::keyClick(&power, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(&power, "200");
            QTest::mouseClick(PowerSystem->Button1, Qt::LeftButton);
            return platform::mrNone;
        });
        Form1->N11->trigger();
        responder_.VerifyDone();
        ASSERT_TRUE(Dan1->isVisible());
        ASSERT_EQ(Form1->ProjectSaved, 0);
        // No help beside the program: its command warns.
        QFile::remove(QString::fromStdString(platform::HelpFilePath()));
        // The user goes back to the main window's menu.
        ComeBackToTheMainWindow();
    }

    // Looks at the modal window as it runs, clicks the group window, then answers.
    void ClickTheGroupWindowThenAnswer(const ModalCase& c) {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no modal window came";
        // Whatever fails, the modal window does not stay waiting.
        const std::unique_ptr<QWidget, void (*)(QWidget*)> closer(modal, [](QWidget* window) {
            if (window->isVisible()) qobject_cast<QDialog*>(window)->reject();
        });
        EXPECT_EQ(std::string(modal->metaObject()->className()), c.window);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            EXPECT_TRUE(box->text().startsWith(QString::fromUtf8(c.text)))
                << box->text().toStdString();
        }
        QAbstractButton* answer = c.answer(*modal);
        ASSERT_NE(answer, nullptr);
        ASSERT_NE(modal->windowHandle(), nullptr);
        EXPECT_EQ(modal->windowHandle()->transientParent(), Dan1->windowHandle())
            << "the modal window does not belong to the group window";
        if (WindowManagerRunning()) {
            const WId id = modal->winId();
            auto onTop = [id] {
                const std::vector<WId> order = StackingOrder();
                return !order.empty() && order.back() == id;
            };
            ASSERT_TRUE(QTest::qWaitFor(onTop, 5000)) << "the modal window never came on top";
            ClickOnScreen(UncoveredPoint(*Dan1, *modal));
            // A click that raised the group window over the box shows within a second.
            EXPECT_FALSE(QTest::qWaitFor([&onTop] { return !onTop(); }, 1000))
                << "the group window came over the modal window";
            const std::string folder = ScreenshotFolder();
            if (!folder.empty())
                CaptureScreen(folder, std::string("GroupWindowClicked-") + c.name + ".png");
            ClickOnScreen(answer->mapToGlobal(answer->rect().center()));
            // Answered, the modal window goes.
            EXPECT_TRUE(QTest::qWaitFor([modal] { return !modal->isVisible(); }, 5000))
                << "the modal window did not answer the click";
        } else {
            // The group window takes no click while the modal window runs.
            QTest::mouseClick(Dan1, Qt::LeftButton);
            QTest::mouseClick(answer, Qt::LeftButton);
            EXPECT_FALSE(modal->isVisible()) << "the modal window did not answer the click";
        }
    }

    std::string path_;
};

TEST_P(ModalOverTheGroupWindow, StaysTheTopmostWindowAndAnswersAClick) {
    const ModalCase& c = GetParam();
    TGrsed* project = ProjectRoot;
    // The modal window comes for real, nobody answers for the user.
    platform::SetResponder(nullptr);
    QTimer::singleShot(0, [this, &c] { ClickTheGroupWindowThenAnswer(c); });
    (Form1->*c.command)->trigger();
    platform::SetResponder(&responder_);
    // Every answer leaves the project and the group window as they were.
    EXPECT_EQ(ProjectRoot, project);
    EXPECT_EQ(Form1->SchemeCaption(), path_);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Dan1->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Modals, ModalOverTheGroupWindow, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModalCase>& info) {
                             return std::string(info.param.name);
                         });

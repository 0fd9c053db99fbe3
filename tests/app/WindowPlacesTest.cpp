// Where the reference and journal windows open: centred over the main window every time, as the
// program's other windows (the group line window, the edit dialogs, the choosers) are, wherever
// the user left them when they were closed. Under a window manager the frame of a window shown
// again is not known at once.
#include <gtest/gtest.h>

#include <QTest>

#include "MainWindowFixture.h"
#include "ScreenCapture.h"
#include "WindowManager.h"
#include "app/Mainform.h"
#include "documents/Kabj2.h"
#include "refdb/BazaAvt.h"
#include "refdb/BazaT.h"
#include "refdb/BazaTran.h"

namespace {

struct PlaceCase {
    std::string label;
    QAction* TForm1::*command;
    QWidget* (*window)();
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.label;
}

class WindowPlaces : public MainWindowTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void TearDown() override {
        for (QWidget* window : std::initializer_list<QWidget*>{BazaT, BazaTran, BazaAvt, Form8})
            if (window != nullptr) window->hide();
        MainWindowTest::TearDown();
    }
};

// The window's frame, once the window manager has framed it.
QRect FrameOf(QWidget& window) {
    if (WindowManagerRunning()) {
        QTest::qWaitFor([&] { return window.frameGeometry().size() != window.size(); }, 2000);
        QTest::qWait(300);
    }
    QCoreApplication::processEvents();
    return window.frameGeometry();
}

TEST_P(WindowPlaces, OpenCentredOverTheMainWindowEachTime) {
    const PlaceCase& c = GetParam();
    // The main window as the program shows it: maximised once it is active, and framed.
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::qWaitFor([] { return Form1->isMaximized(); }, 2000);
    FrameOf(*Form1);
    OpenSmallProject();
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        (Form1->*c.command)->trigger();
        QWidget& window = *c.window();
        ASSERT_TRUE(window.isVisible());
        const QPoint offset = FrameOf(window).center() - FrameOf(*Form1).center();
        EXPECT_LE(std::abs(offset.x()), 1);
        EXPECT_LE(std::abs(offset.y()), 1);
        if (const std::string folder = ScreenshotFolder(); !folder.empty() && time == 1)
            CaptureScreen(folder, "window-place-" + c.label + ".png");
        // The user drags it aside and closes it.
        window.move(window.pos() + QPoint(120, 70));
        window.close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reference, WindowPlaces,
    ::testing::Values(
        PlaceCase{"CableTablesToEdit", &TForm1::N12, []() -> QWidget* { return BazaT; }},
        PlaceCase{"TransformersToEdit", &TForm1::N13, []() -> QWidget* { return BazaTran; }},
        PlaceCase{"BreakersToEdit", &TForm1::N14, []() -> QWidget* { return BazaAvt; }},
        PlaceCase{"CableTables", &TForm1::N18, []() -> QWidget* { return BazaT; }},
        PlaceCase{"Transformers", &TForm1::N19, []() -> QWidget* { return BazaTran; }},
        PlaceCase{"Breakers", &TForm1::N20, []() -> QWidget* { return BazaAvt; }},
        PlaceCase{"GeneralJournal", &TForm1::N47, []() -> QWidget* { return Form8; }}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.label; });

}  // namespace

#include "WindowManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

namespace {

// The standard output of a tool; empty when it cannot run.
QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Notes when the program has had an event that `arrived` takes for the one awaited.
class Arrival : public QObject {
public:
    using Test = std::function<bool(QObject*, QEvent*)>;
    explicit Arrival(Test arrived) : arrived_(std::move(arrived)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Arrival() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && arrived_(watched, event)) seen_ = true;
        return false;
    }
    bool Seen() const { return seen_; }

private:
    Test arrived_;
    bool seen_ = false;
};

}  // namespace

bool WindowManagerRunning() {
    static const bool running =
        QGuiApplication::platformName() == "xcb" &&
        // The window manager names its own window on the root window.
        Output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
    return running;
}

std::vector<WId> StackingOrder() {
    const QString list = Output("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    EXPECT_FALSE(list.isEmpty()) << "xprop gives no stacking order";
    std::vector<WId> order;
    const QRegularExpression id("0x[0-9a-fA-F]+");
    for (const QRegularExpressionMatch& match : id.globalMatch(list))
        order.push_back(match.captured().toULongLong(nullptr, 16));
    return order;
}

void ClickOnScreen(const QPoint& global) {
    EXPECT_EQ(QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(global.x()),
                                            QString::number(global.y()), "click", "1"}),
              0)
        << "xdotool cannot click";
}

void ClickAsTheUser(QWidget& widget, QPoint local) {
    if (local == QPoint(-1, -1)) local = widget.rect().center();
    if (!WindowManagerRunning()) {
        widget.window()->activateWindow();
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, local);
        return;
    }
    const Arrival released([&widget](QObject* watched, QEvent* event) {
        return event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() &&
               (watched == &widget || widget.isAncestorOf(static_cast<QWidget*>(watched)));
    });
    // Clicked again where the widget is now until the click comes: a window just shown or
    // resized is laid out by the window manager a little later.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            ClickOnScreen(widget.mapToGlobal(local));
            return QTest::qWaitFor([&released] { return released.Seen(); }, 500);
        },
        10000))
        << "the click never came to " << widget.objectName().toStdString();
}

void PressAsTheUser(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (!WindowManagerRunning()) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) focus = QApplication::activeWindow();
        ASSERT_NE(focus, nullptr) << "no window has the keyboard";
        QTest::keyClick(focus, key, modifiers);
        return;
    }
    const Arrival released([key](QObject*, QEvent* event) {
        return event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == key;
    });
    // xdotool's names: "ctrl+alt+a".
    const QString keys = QKeySequence(QKeyCombination(modifiers, key))
                             .toString(QKeySequence::PortableText)
                             .toLower();
    EXPECT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", keys}), 0)
        << "xdotool cannot press " << keys.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&released] { return released.Seen(); }, 5000))
        << "the keys never came: " << keys.toStdString();
}

void CloseByTheCloseBox(QWidget& window) {
    const Arrival closed([&window](QObject* watched, QEvent* event) {
        return event->type() == QEvent::Close && watched == &window;
    });
    if (!WindowManagerRunning()) {
        ASSERT_NE(window.windowHandle(), nullptr) << "the window is not shown";
        window.windowHandle()->close();
        EXPECT_TRUE(closed.Seen()) << "the window had no close event";
        return;
    }
    // The frame is known once the window manager has drawn it round the window.
    ASSERT_TRUE(QTest::qWaitFor(
        [&window] { return window.frameGeometry().top() < window.geometry().top(); }, 5000))
        << "the window manager drew no frame round " << window.objectName().toStdString();
    // The title bar is the frame above the window; its buttons are square, the close button
    // the last one at the right.
    const QRect frame = window.frameGeometry();
    const int title = window.geometry().top() - frame.top();
    ClickOnScreen(QPoint(frame.right() - title / 2, frame.top() + title / 2));
    EXPECT_TRUE(QTest::qWaitFor([&closed] { return closed.Seen(); }, 5000))
        << "the click on the close box did not close " << window.objectName().toStdString();
}

// The windows as a window manager stacks them, and clicks and keys as the user makes them. Under
// a window manager on an X display (QT_QPA_PLATFORM=xcb on Xvfb with openbox, as for the
// screenshots; scripts/install-deps --screenshot-tools installs xdotool and xprop) they are real
// ones, which the window manager sees as well; offscreen, where there is none, they are Qt's.
#pragma once

#include <QPoint>
#include <QWidget>
#include <vector>

// True on an X display whose window manager says it runs.
bool WindowManagerRunning();

// The windows the window manager manages, bottom first: the topmost is the last.
std::vector<WId> StackingOrder();

// Moves the pointer to that point of the screen and clicks the left button there.
void ClickOnScreen(const QPoint& global);

// Clicks the widget at that point of it (its middle when none is given) as the user does, and
// returns once the program has had the click. A window clicked becomes the active one: offscreen,
// where no window manager makes it so, it is activated first.
void ClickAsTheUser(QWidget& widget, QPoint local = QPoint(-1, -1));

// Presses the keys as the user does, where the keyboard is: the focus widget of the active
// window; returns once the program has had them.
void PressAsTheUser(Qt::Key key, Qt::KeyboardModifiers modifiers);

// Closes the window by its close box as the user does, and returns once the program has had the
// close event: under a window manager a click on the close button of the frame it draws (the
// rightmost button of the title bar); offscreen, where there is no frame, the platform's request
// to close the window, which is what the window manager sends on that click.
void CloseByTheCloseBox(QWidget& window);

#pragma once
// Message boxes, modal runs and the error box, all routed through one place so that tests can
// answer them from a script instead of blocking in a real modal loop. The message boxes and the
// error box are declared in MessageBoxes.h, for code without windows too; their windows are here.
#include <functional>
#include <string>

#include "platform/MessageBoxes.h"

class QDialog;
class QWidget;

namespace platform {

// Stands in for the user in tests: answers every message box and drives every modal window.
class Responder {
public:
    virtual ~Responder() = default;
    virtual int OnMessage(const MessageRecord& message) = 0;
    virtual int OnModal(QDialog& dialog) = 0;
    virtual void OnTerminate() = 0;
};

// Installs a responder (nullptr returns to real windows). The caller keeps ownership.
void SetResponder(Responder* responder);
Responder* CurrentResponder();

// Runs a window modally and returns its modal result. While it runs, the window offers no
// minimise button (nor maximise when its size is fixed) and is shown again at once when a window
// manager minimises it anyway. While a window that stays on top of the others is shown, it stays
// on top as well and belongs to the one of them that came to the top last, so that no click puts
// it beneath. Message boxes run the same way.
int ShowModal(QDialog& dialog);

// Told when a modal window or a message box starts waiting for the user's answer (true) and when
// the wait is over (false); a run inside another one tells nothing more. An empty function: nobody
// is told.
void SetModalWaitObserver(std::function<void(bool waiting)> observer);

// The application title: the caption of the standard error box, and what a window or a message
// box without a caption of its own shows in its title bar.
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

// Asks the application to end as soon as control returns to its event loop.
void Terminate();

// Hourglass cursor for the lifetime of the guard; restores the arrow on every path.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform

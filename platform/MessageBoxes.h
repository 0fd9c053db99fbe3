#pragma once
// Message boxes and the standard error box for code without windows (the reference tables, the
// selection and the checks): they are asked for here and shown by the platform's windows, which
// install their side before the program shows anything (Messages.h).
#include <exception>
#include <functional>
#include <string>

namespace platform {

// Answers of message boxes and results of modal windows, numbered as the classic modal results.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

enum class MsgIcon { None, Warning, Error, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

struct MessageRecord {
    std::string text;
    std::string caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

// Shows a message box and returns the button pressed (mrOk, mrCancel, mrYes, mrNo). The box is
// wide enough for a window manager to show its caption whole.
int MessageBox(const std::string& text, const std::string& caption,
               MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

// The standard error box for an exception that escaped an event handler.
void ShowException(const std::exception& error);

// Runs a handler, showing any exception that escapes it in the standard error box; the
// program goes on. Returns false when an exception was caught.
bool RunGuarded(const std::function<void()>& handler);

// The windows' side of the functions above. Without it nothing is shown: a message box is
// answered as one closed without a choice (mrNone).
class MessageWindows {
public:
    virtual ~MessageWindows() = default;
    virtual int MessageBox(const MessageRecord& message) = 0;
    virtual void ShowException(const std::exception& error) = 0;
};
// Installs the windows' side; null takes it away.
void SetMessageWindows(MessageWindows* windows);

}  // namespace platform

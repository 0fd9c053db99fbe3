/*
 * Stands in for the user at the program's message boxes and modal dialogs during tests, answering
 * each from a fixed order of sources. The front scripted step is used if it matches; otherwise
 * standing answers, chosen by message text prefix or dialog class, and then free handlers.
 * Anything else fails the test and is answered with cancel. Each message, modal and termination
 * request is appended to a log, and VerifyDone fails once for every scripted step left unused.
 * After ShowMessageBoxes, scripted and unexpected messages are answered by clicking a real box.
 */
#include "ScriptedResponder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

using platform::mrCancel;
using platform::mrNone;

void ScriptedResponder::ExpectMessage(const std::string& text, int answer) {
    script_.push_back(Step{Event::Kind::Message, text, std::nullopt, answer, {}, {}});
}

void ScriptedResponder::ExpectMessage(const std::string& text, const std::string& caption,
                                      int answer) {
    script_.push_back(Step{Event::Kind::Message, text, caption, answer, {}, {}});
}

void ScriptedResponder::ExpectModal(const std::string& windowClass, ModalAction action) {
    script_.push_back(
        Step{Event::Kind::Modal, {}, std::nullopt, mrNone, windowClass, std::move(action)});
}

// Keeps one action per window class: a second call for the same class replaces the earlier action
// instead of adding a new one.
void ScriptedResponder::AnswerEvery(const std::string& windowClass, ModalAction action) {
    for (auto& [known, standing] : standing_) {
        if (known != windowClass) continue;
        standing = std::move(action);
        return;
    }
    standing_.emplace_back(windowClass, std::move(action));
}

void ScriptedResponder::AnswerEveryMessage(const std::string& textStart, int answer) {
    // Appended, not replaced: the first stored prefix that matches wins, and an empty prefix
    // matches every message.
    standingMessages_.emplace_back(textStart, answer);
}

void ScriptedResponder::AnswerFreely(MessageAction onMessage, ModalAction onModal) {
    freeMessage_ = std::move(onMessage);
    freeModal_ = std::move(onModal);
}

// The answers a box with these buttons can give. YesNoCancel breaks out to the final return, and
// so would any value not listed.
std::vector<int> ScriptedResponder::AnswersOf(platform::MsgButtons buttons) {
    switch (buttons) {
        case platform::MsgButtons::Ok:
            return {platform::mrOk};
        case platform::MsgButtons::OkCancel:
            return {platform::mrOk, mrCancel};
        case platform::MsgButtons::YesNo:
            return {platform::mrYes, platform::mrNo};
        case platform::MsgButtons::YesNoCancel:
            break;
    }
    return {platform::mrYes, platform::mrNo, mrCancel};
}

void ScriptedResponder::ShowMessageBoxes(std::function<void(QWidget& box)> whileShown) {
    showBoxes_ = true;
    whileShown_ = std::move(whileShown);
}

int ScriptedResponder::ShowAndAnswer(const platform::MessageRecord& message, int answer) {
    // The captions of the program's buttons, as the user reads them.
    const char* caption = answer == platform::mrOk    ? "OK"
                          : answer == platform::mrYes ? "Да"
                          : answer == platform::mrNo  ? "Нет"
                                                      : "Отмена";
    // Any answer other than OK, Yes or No clicks the cancel caption. The poll runs every 10 ms
    // from the event loop of the real box, and it waits at most 5000 ms for that box to become
    // active.
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        // The window manager makes the box active some time after it is shown; a platform
        // that never does is not waited for long.
        if (QApplication::activeWindow() != box && waited.elapsed() < 5000) return;
        poll.stop();
        if (whileShown_) whileShown_(*box);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QString::fromUtf8(caption)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        // If no button has that caption, the box is rejected so the call returns instead of
        // waiting on a user.
        ADD_FAILURE() << "No button \"" << caption << "\" on the box \"" << message.text << '"';
        box->reject();
    });
    poll.start(10);
    // A QPointer becomes null if the window is destroyed while the box is up, so it is never
    // activated after it is gone.
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();
    // The box the program shows when nobody stands in for the user.
    platform::SetResponder(nullptr);
    // The responder is taken off for this call so the real box is shown instead of the call coming
    // back here; it is put back before returning.
    const int clicked = platform::MessageBox(message.text, message.caption, message.buttons,
                                             message.icon);
    platform::SetResponder(this);
    // A window manager makes the window the box was over active again once the box is gone,
    // by the time the program is back in its event loop; without one (the offscreen platform)
    // no window would be.
    if (QGuiApplication::platformName() == "offscreen" && activeBefore)
        QTimer::singleShot(0, activeBefore, [activeBefore] {
            if (activeBefore && QApplication::activeWindow() == nullptr)
                QApplication::setActiveWindow(activeBefore);
        });
    return clicked;
}

// Includes messages answered by standing answers and free handlers, in the order they came.
std::vector<platform::MessageRecord> ScriptedResponder::Messages() const {
    std::vector<platform::MessageRecord> messages;
    for (const Event& e : log_) {
        if (e.kind == Event::Kind::Message) messages.push_back(e.message);
    }
    return messages;
}

// Clearing the script means a second call does not report the same steps again.
void ScriptedResponder::VerifyDone() {
    for (const Step& step : script_) {
        ADD_FAILURE() << "Scripted "
                      << (step.kind == Event::Kind::Modal ? "modal window " : "message ") << '"'
                      << (step.kind == Event::Kind::Modal ? step.window : step.text)
                      << "\" never appeared";
    }
    script_.clear();
}

int ScriptedResponder::OnMessage(const platform::MessageRecord& message) {
    // The answer starts as cancel, which is what an unexpected message returns. A scripted step
    // matches only at the front, on exact text, and on the caption too when the step has one.
    Event event{Event::Kind::Message, message, {}, mrCancel};
    const bool scriptedNext =
        !script_.empty() && script_.front().kind == Event::Kind::Message &&
        script_.front().text == message.text &&
        (!script_.front().caption || *script_.front().caption == message.caption);
    if (!scriptedNext) {
        // Standing and free answers return before showBoxes_ is checked, so those messages are
        // never shown as real boxes.
        for (const auto& [textStart, answer] : standingMessages_) {
            if (message.text.compare(0, textStart.size(), textStart) != 0) continue;
            event.answer = answer;
            event.standing = true;
            log_.push_back(event);
            return answer;
        }
    }
    if (freeMessage_ && !scriptedNext) {
        // The standard error box is still answered by the free handler, but it also fails the
        // test.
        if (message.caption == platform::ApplicationTitle() &&
            message.icon == platform::MsgIcon::Error)
            ADD_FAILURE() << "The standard error box: \"" << message.text << "\"";
        event.answer = freeMessage_(message);
        log_.push_back(event);
        return event.answer;
    }
    if (!scriptedNext) {
        ADD_FAILURE() << "Unexpected message \"" << message.text << "\" (caption \""
                      << message.caption << "\")"
                      << (script_.empty() ? std::string(", nothing scripted")
                                          : ", scripted next: \"" +
                                                (script_.front().kind == Event::Kind::Modal
                                                     ? script_.front().window
                                                     : script_.front().text) +
                                                "\"");
    } else {
        event.answer = script_.front().answer;
        script_.pop_front();
    }
    if (showBoxes_) event.answer = ShowAndAnswer(message, event.answer);
    log_.push_back(event);
    return event.answer;
}

int ScriptedResponder::Drive(QDialog& dialog, const ModalAction& action) {
    // The log keeps an index and not a reference, because the action may show further boxes that
    // append to log_ and move its storage. The entry is logged first, so those nested events
    // follow it in the log.
    const size_t at = log_.size();
    log_.push_back(Event{Event::Kind::Modal, {}, dialog.metaObject()->className(), mrNone});
    int result = action ? action(dialog) : mrNone;
    // The action's result wins; otherwise the dialog's own result, and mrNone from both counts as
    // cancel.
    if (result == mrNone) result = dialog.result();
    if (result == mrNone) result = mrCancel;  // closed without a choice
    log_[at].answer = result;
    return result;
}

int ScriptedResponder::OnModal(QDialog& dialog) {
    const std::string window = dialog.metaObject()->className();
    if (script_.empty() || script_.front().kind != Event::Kind::Modal ||
        script_.front().window != window) {
        for (const auto& [windowClass, action] : standing_)
            if (windowClass == window) return Drive(dialog, action);
        if (freeModal_) return Drive(dialog, freeModal_);
        // An unexpected dialog is not driven at all: it is logged with cancel and cancel is
        // returned.
        ADD_FAILURE() << "Unexpected modal window " << window;
        log_.push_back(Event{Event::Kind::Modal, {}, window, mrCancel});
        return mrCancel;
    }
    ModalAction action = std::move(script_.front().action);
    script_.pop_front();
    return Drive(dialog, action);
}

void ScriptedResponder::OnTerminate() {
    // Only records the request; the flag and the log entry are all this call changes.
    terminateRequested_ = true;
    log_.push_back(Event{Event::Kind::Terminate, {}, {}, mrNone});
}

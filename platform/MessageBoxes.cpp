/*
 * Forwards message boxes and exception reports to whatever MessageWindows was last installed
 * through the shared `installed` pointer; with none installed, boxes answer mrNone and exceptions
 * go unshown. RunGuarded uses ShowException so escaping exceptions are reported instead of
 * propagating.
 */
#include "platform/MessageBoxes.h"

#include <stdexcept>

namespace platform {
namespace {

// The windows' side the platform installed.
MessageWindows* installed = nullptr;

}  // namespace

void SetMessageWindows(MessageWindows* windows) {
    installed = windows;
}

int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
               MsgIcon icon) {
    return installed ? installed->MessageBox(MessageRecord{text, caption, icon, buttons}) : mrNone;
}

void ShowException(const std::exception& error) {
    if (installed) installed->ShowException(error);
}

bool RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        // Exceptions not derived from std::exception still reach the error box, wrapped in a
        // runtime_error built from an empty string; the call still returns false.
        ShowException(std::runtime_error(""));
    }
    return false;
}

}  // namespace platform

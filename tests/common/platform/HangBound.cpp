#include "HangBound.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The message of the innermost bound, written ready before its timer is set: the handler may
// only write and end.
const char* volatile message = nullptr;
volatile std::size_t messageLength = 0;
const HangBound* innermost = nullptr;
struct sigaction previous;

void Expired(int) {
    const ssize_t written = write(STDERR_FILENO, message, messageLength);
    static_cast<void>(written);
    _exit(1);
}

}  // namespace

HangBound::HangBound(int seconds, const std::string& what) : seconds_(seconds), outer_(innermost) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    message_ = "\nFAILED: ";
    if (test) message_ += std::string(test->test_suite_name()) + "." + test->name() + ": ";
    message_ += what + " did not end within " + std::to_string(seconds) +
                " s; the test program ends here\n";
    if (!outer_) {
        struct sigaction action {};
        action.sa_handler = Expired;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &previous);
    }
    innermost = this;
    Arm();
}

HangBound::~HangBound() {
    alarm(0);
    innermost = outer_;
    if (outer_)
        outer_->Arm();
    else
        sigaction(SIGALRM, &previous, nullptr);
}

void HangBound::Arm() const {
    // The timer is off while the message changes.
    alarm(0);
    message = message_.data();
    messageLength = message_.size();
    alarm(static_cast<unsigned>(seconds_));
}

#include "HangBound.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Written ready while the bound is set: the handler may only write and end.
char message[1024];
std::size_t messageLength = 0;
struct sigaction previous;

void Expired(int) {
    const ssize_t written = write(STDERR_FILENO, message, messageLength);
    static_cast<void>(written);
    _exit(1);
}

}  // namespace

HangBound::HangBound(int seconds, const std::string& what) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string text = "\nFAILED: ";
    if (test) text += std::string(test->test_suite_name()) + "." + test->name() + ": ";
    text += what + " did not end within " + std::to_string(seconds) +
            " s; the test program ends here\n";
    messageLength = std::min(text.size(), sizeof message);
    std::memcpy(message, text.data(), messageLength);
    struct sigaction action {};
    action.sa_handler = Expired;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previous);
    alarm(static_cast<unsigned>(seconds));
}

HangBound::~HangBound() {
    alarm(0);
    sigaction(SIGALRM, &previous, nullptr);
}

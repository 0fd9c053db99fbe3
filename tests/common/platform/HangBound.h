#pragma once
// A bound on what a test guards against hanging. While it stands, a call that has not returned
// within its seconds ends the test program with a message naming the test and what did not end;
// a hang then fails within the test's own bound, with its cause, and not only when the time limit
// of the whole run stops the program without a word. It is a timer of the process (SIGALRM), not
// a thread, so that a test that forks its process may use it: the child does not inherit the
// timer. Bounds nest: an inner one stands in for the outer while it lasts, and when it ends the
// outer one is set again for its full time, so that the outer names a hang after the inner ended.
#include <string>

class HangBound {
public:
    HangBound(int seconds, const std::string& what);
    ~HangBound();
    HangBound(const HangBound&) = delete;
    HangBound& operator=(const HangBound&) = delete;

private:
    void Arm() const;

    int seconds_;
    std::string message_;
    const HangBound* outer_;
};

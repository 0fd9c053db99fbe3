/*
 * Keeps a file-wide unsettled flag and two installed callbacks, the settling refresh and the
 * before-change reader, which SettledProject uses together.
 */
#include "model/ProjectSettling.h"

#include <utility>

#include "model/Classd.h"

namespace settling {

namespace {

bool linesUnsettled = false;

// The callbacks are function-local statics, so each exists on its first use whatever the order of
// static initialisation.
std::function<void()>& Settling() {
    static std::function<void()> settle;
    return settle;
}

std::function<void()>& TakeRest() {
    static std::function<void()> takeRest;
    return takeRest;
}

}  // namespace

void MarkLinesUnsettled() {
    linesUnsettled = true;
}

void MarkSettled() {
    linesUnsettled = false;
}

bool LinesUnsettled() {
    return linesUnsettled;
}

void SetSettling(std::function<void()> settle) {
    Settling() = std::move(settle);
}

TGrsed* SettledProject() {
    if (!ProjectRoot) return nullptr;
    // Nothing here clears the flag, so each call settles again until MarkSettled runs.
    if (linesUnsettled && Settling()) {
        // The reader is told first, so it can take the rest of what it needs before the refresh
        // changes values.
        BeforeChange();
        Settling()();
    }
    return ProjectRoot;
}

void SetBeforeChange(std::function<void()> takeRest) {
    TakeRest() = std::move(takeRest);
}

void BeforeChange() {
    if (TakeRest()) TakeRest()();
}

}  // namespace settling

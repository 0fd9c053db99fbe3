#pragma once
// The open project as whatever shows, prints or writes its values reads it. A line accepted in
// the entry of new lines runs the passes of its own panel only; the rest of the project (the
// losses and deviations of the other lines, the fault currents of the switchboards) is brought up
// to date by the refresh that closing the group line window runs. Until then the project is
// unsettled. Whatever reads its values takes it through SettledProject where it reads, which
// settles it first, once after each accepted line: the row builders of the journals, tables and
// reports, and the drawing of each picture, so that no caller needs to settle before them. The
// refresh draws the picture shown again: a command that previews or prints that picture settles
// first.
#include <functional>

class TGrsed;

namespace settling {

// Lines were accepted since the project was last refreshed.
void MarkLinesUnsettled();
// A refresh began (whatever it meets, the lines accepted before it are as settled as they get),
// or the project is gone.
void MarkSettled();
bool LinesUnsettled();
// The refresh that settles the project, installed at start-up; none before.
void SetSettling(std::function<void()> settle);
// The open project (null when none is open), settled first when lines wait to be settled.
TGrsed* SettledProject();

// A reader that takes parts of the project later, as they are shown (a preview's rows), takes the
// rest of what it needs when told that the project is about to change or go: the settling above,
// the commands that change the project and the deletion of a tree tell it first. The one reader
// is installed by the documents.
void SetBeforeChange(std::function<void()> takeRest);
void BeforeChange();

}  // namespace settling

#pragma once
// The generated project of the selection and editing benchmarks: switchboards of kPanels panels of
// kGroups group lines, the last three panels of each switchboard a cascade, with the reference
// tables of the edits in the program folder, and the windows filled as a user fills them.
#include <string>

#include "platform/Messages.h"

class QDialog;

constexpr int kPanels = 30;
constexpr int kGroups = 30;
// The cable table of every cable of the one-table project.
constexpr char kTable[] = "Кабель.xml";

// Which cable tables the project's cables are chosen from: one table for every cable, or tables
// of copper and aluminium, of two, three and four cores, laid in air and in ground, assigned to
// switchboards, panels and lines by a fixed pattern, as real projects mix them.
enum class CableTables { One, Mixed };

// The application with the cable table in its program folder, written once, its bases open on it.
void StartWithTables();
// The application with the tables of the edits in its program folder: the cable table and the
// apply command's breaker and transformer bases.
void StartForEdits();

// The number of panel `panel` (from 1) of switchboard `sw` (from 1).
int PanelNumber(int sw, int panel);
// The switchboards of the project built last.
int ProjectSwitchboards();
// The switchboard and panel the edits work on: panel 15 of switchboard 5 (of the last switchboard
// of the open project when it has fewer).
int EditedSwitchboard();
int EditedPanelNumber();

// Builds and recalculates the project of that many switchboards, then selects breakers and
// sections as the group dialog does once for every line. A project of more than 10 switchboards
// has its lines' powers scaled down so that the whole load, and with it the section breaker,
// stays that of 10 switchboards. The mixed project writes its tables into the program folder
// once.
void BuildProject(int switchboards = 10, CableTables tables = CableTables::One);
// Every breaker of the project with a type of the base: no breaker dialog is shown.
void GiveBreakerTypes();
// The project of that many switchboards with every breaker typed, and the lists of the group
// line window and the power system dialog filled from it; refreshed once, as a project is after
// any change made to it.
void BuildTypedProject(int switchboards = 10);

// The group line window filled as a user fills it for a line of four conductors named `name`
// on the edited panel, with a four-core copper table laid in air (kTable in the one-table
// project).
void FillGroupWindow(const std::string& name);
// The edit window in the mode its caption names, with the edited switchboard and panel chosen.
void ChooseInEditWindow(const char* caption);

// The user of the apply command: the new line's breaker type (the only one not set yet) is
// confirmed at once with the first series offered; every message is answered with OK.
// It stands in for the benchmark's silent user while it lives.
class FirstSeries : public platform::Responder {
public:
    FirstSeries();
    ~FirstSeries() override;
    FirstSeries(const FirstSeries&) = delete;
    FirstSeries& operator=(const FirstSeries&) = delete;

    int OnMessage(const platform::MessageRecord&) override { return platform::mrOk; }
    void OnTerminate() override {}
    int OnModal(QDialog& dialog) override;

private:
    platform::Responder* before_;
};

// What one change or one view costs as the project grows: each operation on the generated
// project of 10 switchboards x 30 panels x 30 group lines ("1x", 9,000 lines) and on that of 40
// ("4x", 36,000 lines, its lines a quarter as strong), side by side in one run, with their ratio,
// and on a project of one switchboard, which shows what the operation costs when it touches
// little more than what it changes. Beside them the same at 1x and 4x on a project whose cables
// are chosen from tables of copper and aluminium, two to four cores, laid in air and in ground
// ("mixed"). Each project is saved once and opened as File > Open opens it; the first change
// right after the opening is timed apart from a change made later.
//
// Every figure is the least of its runs, in milliseconds, as counters: "one" (1 x 30 x 30), "x1",
// "x4" and "ratio" (x4 / x1) of the one-table project, "mixedX1", "mixedX4" and "mixedRatio" of
// the mixed one. The benchmark's own time is that of the whole round and means nothing. Beside
// them, File > Open of the 1x and the 4x project and the file layer alone reading each into a
// tree.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "BenchApplication.h"
#include "EditedProject.h"
#include "ProcessMemory.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "app/ProjectFile.h"
#include "app/SchemeWindow.h"
#include "documents/Kabj2.h"
#include "documents/Preview.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Classd.h"
#include "platform/Conversions.h"
#include "platform/Image.h"
#include "platform/ProgramFolder.h"

namespace {

// A project by its switchboards and cable tables.
using Project = std::pair<int, CableTables>;

constexpr Project kOne{1, CableTables::One};
constexpr Project kX1{10, CableTables::One};
constexpr Project kX4{40, CableTables::One};
constexpr Project kMixedX1{10, CableTables::Mixed};
constexpr Project kMixedX4{40, CableTables::Mixed};
constexpr Project kProjects[] = {kOne, kX1, kX4, kMixedX1, kMixedX4};

// The project, its breakers typed, saved once in the program folder as it was built: its
// sections those of the currents alone, its deviations as they come out of them.
const std::string& SavedProject(const Project& project) {
    static std::map<Project, std::string> saved;
    auto found = saved.find(project);
    if (found != saved.end()) return found->second;
    StartForEdits();
    PowerSystem->ShortCircuitPowerMva = 180;
    BuildProject(project.first, project.second);
    GiveBreakerTypes();
    const std::string file = platform::ProgramFolder() + "Проект-" +
                             platform::IntToStr(project.first) +
                             (project.second == CableTables::Mixed ? "-смеш" : "") + ".VPQ";
    if (!projectfile::SaveProjectFile(file, *ProjectRoot, {}).empty()) std::abort();
    DeleteProjectTree(ProjectRoot);
    return saved.emplace(project, file).first->second;
}

// Opens the project as File > Open does.
void Open(const Project& project) {
    const std::string& path = SavedProject(project);
    if (!Form1->LoadProject(path)) std::abort();
    // The transformers of the base, as the power system dialog lists them at the start.
    PowerSystem->ListTransformers();
    PowerSystem->ShortCircuitPowerMva = ProjectRoot->SupplyScPower;
}

template <typename Run>
double Milliseconds(Run run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// "Применить" for a line of 20,000 kW on the edited panel: the checks refuse it.
void RefusedLine() {
    FillGroupWindow("Б0");
    Dan1->Edit2->setText("20000");
}

// One more line of the group window, its name new to the project.
void AnotherLine(int run) {
    FillGroupWindow("Б" + platform::IntToStr(run + 1));
}

// The feeder length a panel edit types: never the one the panel has (the edited panel is built
// with 35 m), so that every edit changes the feeder.
double EditedLength(int run) {
    return run % 2 ? 45 : 40;
}

// The panel editor opened for the edited panel with another feeder length and a cable name of
// its own, ready for "Изменить".
void PanelEdit(int run) {
    ChooseInEditWindow("Щиты (редактирование)");
    Form3->OpenPanelEditor(nullptr);
    if (Shiti->Edit4->text().toDouble() == EditedLength(run)) std::abort();
    Shiti->Edit4->setText(QString::fromStdString(platform::FloatToStr(EditedLength(run))));
    Shiti->Edit8->setText(QString::fromStdString("КЩ" + platform::IntToStr(run)));
}

// The operations: the change or view made ready (not timed) and made (timed).
enum class Operation {
    FirstRefusedLine,
    FirstPanelEdit,
    FirstPanelDeletion,
    OneMoreLine,
    RefusedLineLater,
    PanelEditLater,
    Scheme,
    SchemeAtAnotherScale,
    JournalFirstPage,
    JournalFirstPageView
};

// The first change after the opening is made once a run; a later one after a first change like
// it, several times.
bool First(Operation operation) {
    return operation == Operation::FirstRefusedLine || operation == Operation::FirstPanelEdit ||
           operation == Operation::FirstPanelDeletion;
}

// A change made later, after a first change like it.
bool Later(Operation operation) {
    return operation == Operation::OneMoreLine || operation == Operation::RefusedLineLater ||
           operation == Operation::PanelEditLater;
}

// The lines of the edited panel, or -1 without it.
int EditedPanelLines() {
    if (!ProjectRoot->FindPanel(EditedPanelNumber())) return -1;
    return ProjectRoot->CurrentPanel()->SchemeGroupCount;
}

// Whether the operation did what it is timed for: the line added or refused, the panel rebuilt
// with its new length or gone.
bool Done(Operation operation, int run, int linesBefore) {
    const int lines = EditedPanelLines();
    switch (operation) {
        case Operation::FirstRefusedLine:
        case Operation::RefusedLineLater:
            return lines == linesBefore;
        case Operation::OneMoreLine:
            return lines == linesBefore + 1;
        case Operation::FirstPanelEdit:
        case Operation::PanelEditLater:
            return lines == linesBefore &&
                   ProjectRoot->CurrentPanel()->FeederLength == EditedLength(run);
        case Operation::FirstPanelDeletion:
            return lines == -1;
        default:
            return true;
    }
}

double Timed(Operation operation, int run) {
    switch (operation) {
        case Operation::FirstRefusedLine:
        case Operation::RefusedLineLater:
            RefusedLine();
            return Milliseconds([] { Dan1->sledychiClick(); });
        case Operation::OneMoreLine:
            AnotherLine(run);
            return Milliseconds([] { Dan1->sledychiClick(); });
        case Operation::FirstPanelEdit:
        case Operation::PanelEditLater:
            PanelEdit(run);
            return Milliseconds([] { Shiti->Button6Click(); });
        case Operation::FirstPanelDeletion:
            ChooseInEditWindow("Щиты (редактирование)");
            return Milliseconds([] { Form3->Button3Click(); });
        case Operation::Scheme:
            return Milliseconds([] {
                Form1->ComboBox1->setCurrentIndex(0);
                Form1->ShowNetworkScheme();
                // The window's first view of 1600 x 1000 px painted.
                static QImage view(1600, 1000, QImage::Format_RGB32);
                Form2->Image1->render(&view, QPoint(), QRegion(0, 0, 1600, 1000));
            });
        case Operation::SchemeAtAnotherScale:
            // Shown at 100 % first, then at 75 % or 50 % through the scale box, in turn.
            Form1->ComboBox1->setCurrentIndex(0);
            Form1->ShowNetworkScheme();
            Form1->ComboBox1->setCurrentIndex(run % 2 ? 2 : 1);
            return Milliseconds([] {
                Form1->ComboBox1Change();
                static QImage view(1600, 1000, QImage::Format_RGB32);
                Form2->Image1->render(&view, QPoint(), QRegion(0, 0, 1600, 1000));
            });
        case Operation::JournalFirstPage:
        case Operation::JournalFirstPageView: {
            Form1->FillCableJournal(0, 0);
            // The preview's pages made: the journal taken for them.
            double ms = Milliseconds([] { Form8->PreviewJournal(); });
            if (operation == Operation::JournalFirstPageView)
                ms = Milliseconds([] {
                    // The preview's first view of 800 x 1000 px painted.
                    static QImage view(800, 1000, QImage::Format_RGB32);
                    if (Form7->PageImage)
                        Form7->PageImage->render(&view, QPoint(), QRegion(0, 0, 800, 1000));
                });
            Form7->close();
            return ms;
        }
    }
    return 0;
}

// Runs of a later operation after each opening.
constexpr int kLaterRuns = 3;

void Scale(benchmark::State& state, Operation operation) {
    StartForEdits();
    FirstSeries user;
    std::map<Project, double> least;
    for (const Project& project : kProjects)
        least[project] = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        for (const Project& project : kProjects) {
            Open(project);
            int run = 0;
            // A later change comes after a first one like it.
            if (Later(operation)) Timed(operation, run++);
            const int runs = First(operation) ? 1 : kLaterRuns;
            for (int i = 0; i < runs; ++i, ++run) {
                const int lines = EditedPanelLines();
                least[project] = std::min(least[project], Timed(operation, run));
                if (!Done(operation, run, lines)) {
                    state.SkipWithError("the operation did not do what it is timed for");
                    return;
                }
            }
            Form1->DropProject();
        }
    }
    state.counters["one"] = least[kOne];
    state.counters["x1"] = least[kX1];
    state.counters["x4"] = least[kX4];
    state.counters["ratio"] = least[kX4] / least[kX1];
    state.counters["mixedX1"] = least[kMixedX1];
    state.counters["mixedX4"] = least[kMixedX4];
    state.counters["mixedRatio"] = least[kMixedX4] / least[kMixedX1];
}

// File > Open of the 1x and the 4x project beside what the file layer alone takes to read each
// into a tree: "x1", "x4" the opening, "fileX1", "fileX4" the file layer, "ratio" x1 / fileX1;
// the same of the mixed project with "mixed" before them. "heldX4", "mixedHeldX4": the memory
// the program's allocations hold more once the 4x project is open (its tree, what the refresh
// keeps of it, the scheme), in MB.
void BM_OpeningBesideFileLayer(benchmark::State& state) {
    StartForEdits();
    FirstSeries user;
    const Project projects[] = {kX1, kX4, kMixedX1, kMixedX4};
    std::map<Project, double> open;
    std::map<Project, double> file;
    std::map<Project, double> held;
    for (const Project& project : projects) {
        open[project] = file[project] = std::numeric_limits<double>::infinity();
        SavedProject(project);
    }
    for (auto _ : state) {
        for (const Project& project : projects) {
            const std::string& path = SavedProject(project);
            const double before = HeapInUseMegabytes();
            projectfile::LoadResult read;
            file[project] = std::min(
                file[project], Milliseconds([&] { read = projectfile::LoadProjectFile(path); }));
            if (read.Status != projectfile::LoadStatus::Loaded) state.SkipWithError("not read");
            read.Root.reset();
            open[project] =
                std::min(open[project], Milliseconds([&] { Form1->LoadProject(path); }));
            held[project] = HeapInUseMegabytes() - before;
            Form1->DropProject();
        }
    }
    state.counters["x1"] = open[kX1];
    state.counters["x4"] = open[kX4];
    state.counters["fileX1"] = file[kX1];
    state.counters["fileX4"] = file[kX4];
    state.counters["ratio"] = open[kX1] / file[kX1];
    state.counters["mixedX1"] = open[kMixedX1];
    state.counters["mixedX4"] = open[kMixedX4];
    state.counters["mixedFileX1"] = file[kMixedX1];
    state.counters["mixedFileX4"] = file[kMixedX4];
    state.counters["mixedRatio"] = open[kMixedX1] / file[kMixedX1];
    state.counters["heldX4"] = held[kX4];
    state.counters["mixedHeldX4"] = held[kMixedX4];
}
BENCHMARK(BM_OpeningBesideFileLayer)->Iterations(5)->Unit(benchmark::kSecond);

BENCHMARK_CAPTURE(Scale, FirstRefusedLineAfterOpening, Operation::FirstRefusedLine)
    ->Iterations(6)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Scale, FirstPanelEditAfterOpening, Operation::FirstPanelEdit)
    ->Iterations(6)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Scale, FirstPanelDeletionAfterOpening, Operation::FirstPanelDeletion)
    ->Iterations(6)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Scale, OneMoreLine, Operation::OneMoreLine)
    ->Iterations(4)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Scale, RefusedLineLater, Operation::RefusedLineLater)
    ->Iterations(4)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Scale, PanelEditLater, Operation::PanelEditLater)
    ->Iterations(4)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Scale, SchemeAt100, Operation::Scheme)->Iterations(4)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Scale, SchemeAtAnotherScale, Operation::SchemeAtAnotherScale)
    ->Iterations(4)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Scale, JournalFirstPage, Operation::JournalFirstPage)
    ->Iterations(4)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Scale, JournalFirstPageView, Operation::JournalFirstPageView)
    ->Iterations(4)
    ->Unit(benchmark::kSecond);

}  // namespace

// What one change or one view costs as the project grows: each operation on the generated
// project of 10 switchboards x 30 panels x 30 group lines ("1x", 9,000 lines) and on that of 40
// ("4x", 36,000 lines, its lines a quarter as strong), side by side in one run, with their ratio,
// and on a project of one switchboard, which shows what the operation costs when it touches
// little more than what it changes. Each project is saved once and opened as File > Open opens
// it; the first change right after the opening is timed apart from a change made later.
//
// Every figure is the least of its runs, in milliseconds, as counters: "one" (1 x 30 x 30), "x1",
// "x4" and "ratio" (x4 / x1). The benchmark's own time is that of the whole round and means
// nothing. Beside them, File > Open of the 1x and the 4x project and the file layer alone reading
// each into a tree.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

#include "BenchApplication.h"
#include "EditedProject.h"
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

// The sizes, by their switchboards.
constexpr int kSizes[] = {1, 10, 40};

// The project of that many switchboards, its breakers typed, saved once in the program folder as
// it was built: its sections those of the currents alone, its deviations as they come out of
// them.
const std::string& SavedProject(int switchboards) {
    static std::map<int, std::string> saved;
    auto found = saved.find(switchboards);
    if (found != saved.end()) return found->second;
    StartForEdits();
    PowerSystem->ShortCircuitPowerMva = 180;
    BuildProject(switchboards);
    GiveBreakerTypes();
    const std::string file =
        platform::ProgramFolder() + "Проект-" + platform::IntToStr(switchboards) + ".VPQ";
    if (!projectfile::SaveProjectFile(file, *ProjectRoot, {}).empty()) std::abort();
    DeleteProjectTree(ProjectRoot);
    return saved.emplace(switchboards, file).first->second;
}

// Opens the project of that many switchboards as File > Open does.
void Open(int switchboards) {
    const std::string& path = SavedProject(switchboards);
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

// The panel editor opened for the edited panel with another feeder length and a cable name of
// its own, ready for "Изменить".
void PanelEdit(int run) {
    ChooseInEditWindow("Щиты (редактирование)");
    Form3->OpenPanelEditor(nullptr);
    Shiti->Edit4->setText(run % 2 ? "40" : "35");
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
    JournalFirstPage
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
                   ProjectRoot->CurrentPanel()->FeederLength == (run % 2 ? 40.0 : 35.0);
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
        case Operation::JournalFirstPage: {
            Form1->FillCableJournal(0, 0);
            const double ms = Milliseconds([] {
                Form8->PreviewJournal();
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
    std::map<int, double> least;
    for (int size : kSizes) least[size] = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        for (int size : kSizes) {
            Open(size);
            int run = 0;
            // A later change comes after a first one like it.
            if (Later(operation)) Timed(operation, run++);
            const int runs = First(operation) ? 1 : kLaterRuns;
            for (int i = 0; i < runs; ++i, ++run) {
                const int lines = EditedPanelLines();
                least[size] = std::min(least[size], Timed(operation, run));
                if (!Done(operation, run, lines)) {
                    state.SkipWithError("the operation did not do what it is timed for");
                    return;
                }
            }
            Form1->DropProject();
        }
    }
    state.counters["one"] = least[1];
    state.counters["x1"] = least[10];
    state.counters["x4"] = least[40];
    state.counters["ratio"] = least[40] / least[10];
}

// File > Open of the 1x and the 4x project beside what the file layer alone takes to read each
// into a tree: "x1", "x4" the opening, "fileX1", "fileX4" the file layer, "ratio" x1 / fileX1.
void BM_OpeningBesideFileLayer(benchmark::State& state) {
    StartForEdits();
    FirstSeries user;
    std::map<int, double> open;
    std::map<int, double> file;
    for (int size : {10, 40}) {
        open[size] = file[size] = std::numeric_limits<double>::infinity();
        SavedProject(size);
    }
    for (auto _ : state) {
        for (int size : {10, 40}) {
            const std::string& path = SavedProject(size);
            projectfile::LoadResult read;
            file[size] = std::min(file[size],
                                  Milliseconds([&] { read = projectfile::LoadProjectFile(path); }));
            if (read.Status != projectfile::LoadStatus::Loaded) state.SkipWithError("not read");
            read.Root.reset();
            open[size] = std::min(open[size], Milliseconds([&] { Form1->LoadProject(path); }));
            Form1->DropProject();
        }
    }
    state.counters["x1"] = open[10];
    state.counters["x4"] = open[40];
    state.counters["fileX1"] = file[10];
    state.counters["fileX4"] = file[40];
    state.counters["ratio"] = open[10] / file[10];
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
BENCHMARK_CAPTURE(Scale, JournalFirstPage, Operation::JournalFirstPage)
    ->Iterations(4)
    ->Unit(benchmark::kSecond);

}  // namespace

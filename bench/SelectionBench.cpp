// The selection passes over a large project: 10 switchboards x 30 panels x 30 group lines, the
// last three panels of each switchboard a cascade. The cable pass (every supply, panel and group
// cable chosen from its table, with the losses), the loss pass (the total loss and deviation at
// every group) and the fault-current pass (the single-phase fault current at every group). Then
// the same project saved and opened as the main window opens it, beside only reading its bytes,
// and one more group line added to it through the group line window ("Применить").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchApplication.h"
#include "EditedProject.h"
#include "FileBytes.h"
#include "ProcessMemory.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "app/ProjectFile.h"
#include "calc/Recalculation.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "selection/CheckSupport.h"

namespace {

template <typename Visit>
void ForEveryGroup(Visit visit) {
    for (TGrsed* sw : chains::Elements(ProjectRoot->Switchboards, chains::SwitchboardLink{},
                                       ProjectSwitchboards())) {
        ProjectRoot->Switchboards.Cursor = sw;
        for (TSitid* p : chains::Elements(sw->Panels, chains::PanelLink{}, kPanels)) {
            sw->Panels.Cursor = p;
            for (TCxemaGrupd* g : chains::Elements(p->SchemeGroups, chains::SchemeLink{}, kGroups))
                visit(*sw, *p, *g);
        }
    }
}

// Every cable of the project chosen from its table, with its losses: the voltage refresh of
// every switchboard, panel and group line.
void CablePass() {
    // As the refresh and the opening of a project run it.
    platform::FileCheckBatch batch;
    for (TGrsed* sw : chains::Elements(ProjectRoot->Switchboards, chains::SwitchboardLink{},
                                       ProjectSwitchboards())) {
        ProjectRoot->Switchboards.Cursor = sw;
        Dan1->CheckSwitchboardCables();
        for (TSitid* p : chains::Elements(sw->Panels, chains::PanelLink{}, kPanels)) {
            sw->Panels.Cursor = p;
            Dan1->CheckPanelCables();
            Dan1->SumPanelVoltageLosses();
        }
    }
    ForEveryGroup([](TGrsed&, TSitid&, TCxemaGrupd& g) { Dan1->CheckGroupCables(g.GroupName); });
}

void BM_CablePass(benchmark::State& state) {
    StartWithTables();
    BuildProject();
    for (auto _ : state) CablePass();
    DeleteProjectTree(ProjectRoot);
}
BENCHMARK(BM_CablePass)->Unit(benchmark::kMillisecond);

// The total loss and the deviation at every group line.
void BM_LossPass(benchmark::State& state) {
    StartWithTables();
    BuildProject();
    for (auto _ : state) {
        ForEveryGroup([](TGrsed&, TSitid&, TCxemaGrupd& g) {
            g.VoltageDeviation =
                Dan1->VoltageDeviation(Dan1->GroupVoltageLoss(g.GroupName, g.CrossSection), 220);
        });
    }
    DeleteProjectTree(ProjectRoot);
}
BENCHMARK(BM_LossPass)->Unit(benchmark::kMillisecond);

// The single-phase fault current at the far end of every group line.
void BM_FaultCurrentPass(benchmark::State& state) {
    StartWithTables();
    BuildProject();
    for (auto _ : state) {
        ForEveryGroup([](TGrsed& sw, TSitid& p, TCxemaGrupd& g) {
            p.SchemeGroups.Cursor = &g;
            const bool cascade = p.FedFromPanel || p.FedFromSwitchboard;
            g.SinglePhaseFaultCurrent = ProjectRoot->SinglePhaseFaultCurrent(
                {.groupLength = g.LineLength,
                 .panelLength = p.FeederLength,
                 .switchboardLength = sw.SwitchboardFeederLength,
                 .groupSection = g.CrossSection,
                 .panelSection = cascade ? p.FeederSection2 : p.FeederSection,
                 .switchboardSection = sw.SwitchboardSection,
                 .transformerPower = 1000,
                 .shortCircuitVoltage = 5.5,
                 .shortCircuitLosses = 12200,
                 .groupMaterial = g.ConductorMaterial,
                 .panelMaterial = p.FeederConductorMaterial,
                 .switchboardMaterial = sw.SwitchboardConductorMaterial,
                 .panel = &p});
        });
    }
    DeleteProjectTree(ProjectRoot);
}
BENCHMARK(BM_FaultCurrentPass)->Unit(benchmark::kMillisecond);

// The project built and selected once, saved in the program folder.
const std::string& SavedProject() {
    static const std::string path = [] {
        StartWithTables();
        BuildProject();
        const std::string file = platform::ProgramFolder() + "Проект.VPQ";
        if (!projectfile::SaveProjectFile(file, *ProjectRoot, {}).empty()) std::abort();
        DeleteProjectTree(ProjectRoot);
        return file;
    }();
    return path;
}

// Opening the project as File > Open does: the file read and checked, the cable tables attached,
// the loads recalculated, the cables and voltage losses of every line refreshed (deleting the
// project afterwards is not timed).
void BM_LoadProject(benchmark::State& state) {
    const std::string& path = SavedProject();
    double added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ResidentMegabytes();
        RestartPeak();
        state.ResumeTiming();
        if (!Form1->LoadProject(path)) state.SkipWithError("not loaded");
        state.PauseTiming();
        added = std::max(added, PeakMegabytes() - before);
        Form1->DropProject();
        state.ResumeTiming();
    }
    // The most memory the opening adds to what the process held before it, the project included.
    state.counters["peakAddedMB"] = added;
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

// Only reading the same file's bytes into memory, for comparison with the load.
void BM_ReadProjectBytes(benchmark::State& state) {
    const std::string& path = SavedProject();
    for (auto _ : state) ReadFileBytes(path);
}
BENCHMARK(BM_ReadProjectBytes)->Unit(benchmark::kMillisecond);

// "Применить" for one more line on the generated project, whose breakers all have their types.
// Between two runs the line is taken off again (not timed), so that every run adds to the same
// project.
void BM_ApplyGroupLine(benchmark::State& state) {
    StartForEdits();
    BuildTypedProject();
    PowerSystem->ShortCircuitPowerMva = 180;
    FirstSeries user;
    TSitid* panel = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        FillGroupWindow("Б1");
        state.ResumeTiming();
        Dan1->sledychiClick();
        state.PauseTiming();
        ProjectRoot->FindPanel(EditedPanelNumber());
        panel = ProjectRoot->CurrentPanel();
        if (!panel || panel->SchemeGroupCount != kGroups + 1 || !panel->SchemeGroups.Last ||
            panel->SchemeGroups.Last->GroupName != "Б1") {
            state.SkipWithError("the line was not added");
            break;
        }
        {
            const ChangeUnderWay::Command command(Dan1->Change);
            Dan1->Change.TrackLine(panel->SchemeGroups.Last);
            Dan1->RemoveLastGroup();
        }
        Dan1->RecalculateNetwork();
        Dan1->ListNamesFromTree();
        state.ResumeTiming();
    }
    DeleteProjectTree(ProjectRoot);
}
BENCHMARK(BM_ApplyGroupLine)->Unit(benchmark::kMillisecond);

// "Изменить" of the panel editor with another feeder length for panel 15 of switchboard 5 (30
// group lines): the panel is rebuilt and every group line added again with the whole-project
// recalculation and the checks, then the project is refreshed. The editor's opening (the undo
// copies taken) is not timed; the lengths alternate so that every run rebuilds.
void BM_PanelFeederLengthEdit(benchmark::State& state) {
    StartForEdits();
    BuildTypedProject(int(state.range(0)));
    FirstSeries user;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChooseInEditWindow("Щиты (редактирование)");
        Form3->OpenPanelEditor(nullptr);
        Shiti->Edit4->setText(++run % 2 ? "40" : "35");
        // A cable name of its own: the generated panels have none.
        Shiti->Edit8->setText(QString::fromStdString("КЩ" + platform::IntToStr(run)));
        state.ResumeTiming();
        Shiti->Button6Click();
        state.PauseTiming();
        ProjectRoot->FindPanel(EditedPanelNumber());
        const TSitid* panel = ProjectRoot->CurrentPanel();
        if (!panel || panel->SchemeGroupCount != kGroups ||
            panel->FeederLength != (run % 2 ? 40.0 : 35.0)) {
            state.SkipWithError("the panel was not rebuilt");
            break;
        }
        state.ResumeTiming();
    }
    DeleteProjectTree(ProjectRoot);
}
BENCHMARK(BM_PanelFeederLengthEdit)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

// "Удалить" in the edit window for panel 15 of switchboard 5, and for switchboard 5 with its 30
// panels: the tree changed, the breakers chosen again and the project refreshed. Each run deletes
// from a project built anew (not timed).
void DeleteThroughEditWindow(benchmark::State& state, bool switchboard) {
    StartForEdits();
    FirstSeries user;
    for (auto _ : state) {
        state.PauseTiming();
        if (ProjectRoot) DeleteProjectTree(ProjectRoot);
        BuildTypedProject();
        ChooseInEditWindow(switchboard ? "Грщ (редактирование)" : "Щиты (редактирование)");
        state.ResumeTiming();
        Form3->Button3Click();
        state.PauseTiming();
        const bool gone = switchboard ? ProjectRoot->SwitchboardCount == ProjectSwitchboards() - 1
                                      : !ProjectRoot->FindPanel(EditedPanelNumber());
        if (!gone) {
            state.SkipWithError("nothing was deleted");
            break;
        }
        state.ResumeTiming();
    }
    if (ProjectRoot) DeleteProjectTree(ProjectRoot);
}

void BM_DeletePanelThroughEditWindow(benchmark::State& state) {
    DeleteThroughEditWindow(state, false);
}
BENCHMARK(BM_DeletePanelThroughEditWindow)->Unit(benchmark::kMillisecond);

void BM_DeleteSwitchboardThroughEditWindow(benchmark::State& state) {
    DeleteThroughEditWindow(state, true);
}
BENCHMARK(BM_DeleteSwitchboardThroughEditWindow)->Unit(benchmark::kMillisecond);

// "Применить" for a line of 20,000 kW on panel 15 of switchboard 5: the checks refuse it and the
// project is put back as it was.
void BM_RefusedGroupLine(benchmark::State& state) {
    StartForEdits();
    BuildTypedProject(int(state.range(0)));
    PowerSystem->ShortCircuitPowerMva = 180;
    FirstSeries user;
    for (auto _ : state) {
        state.PauseTiming();
        FillGroupWindow("Б1");
        Dan1->Edit2->setText("20000");
        state.ResumeTiming();
        Dan1->sledychiClick();
        state.PauseTiming();
        ProjectRoot->FindPanel(EditedPanelNumber());
        const TSitid* panel = ProjectRoot->CurrentPanel();
        int panels = 0;
        for (const TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot)) panels += sw->PanelCount;
        if (!panel || panel->SchemeGroupCount != kGroups ||
            panels != ProjectSwitchboards() * kPanels) {
            state.SkipWithError("the line was not refused");
            break;
        }
        state.ResumeTiming();
    }
    DeleteProjectTree(ProjectRoot);
}
BENCHMARK(BM_RefusedGroupLine)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

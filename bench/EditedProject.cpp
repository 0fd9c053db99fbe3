// The generated project of the selection and editing benchmarks: switchboards of 30 panels of 30
// group lines, the last three panels of each switchboard a cascade, its reference tables in the
// program folder, and the group line and edit windows filled as a user fills them.
#include "EditedProject.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BenchApplication.h"
#include "app/PowerSystem.h"
#include "calc/Recalculation.h"
#include "editing/EditDialog.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/ProgramFolder.h"
#include "refdb/TableSchemas.h"
#include "selection/CheckSupport.h"

namespace {

// Switchboards of the project BuildProject made last.
int projectSwitchboards = 10;

struct Row {
    double section, zero, current;
};
const std::vector<Row> kRows = {{2.5, 2.5, 27}, {4, 4, 36},     {6, 6, 46},     {10, 10, 63},
                                {16, 16, 84},   {25, 16, 112},  {35, 16, 137},  {50, 25, 167},
                                {70, 35, 211},  {95, 50, 255},  {120, 70, 295}, {150, 70, 335},
                                {185, 95, 385}, {240, 120, 460}};

void WriteTables(const std::string& folder) {
    platform::TClientDataSet cable;
    refdb::DefineCableTable(cable, {"ВВГ", "В воздухе", "4", "Кабель", "Медь"});
    cable.CreateDataSet();
    for (const Row& r : kRows) {
        cable.Append();
        cable.FieldByName("Сечение").SetAsFloat(r.section);
        cable.FieldByName("Сечение 0 жилы").SetAsFloat(r.zero);
        cable.FieldByName("Длительный ток").SetAsFloat(r.current);
        cable.Post();
    }
    cable.SaveToFile(folder + kTable);

    platform::TClientDataSet transformers;
    refdb::DefineTransformerTable(transformers);
    transformers.CreateDataSet();
    transformers.Append();
    transformers.FieldByName("Трансформатор").SetAsString("ТМ-1000/10");
    transformers.FieldByName("Мощность кВА").SetAsFloat(1000);
    transformers.FieldByName("Потери к.з. Вт").SetAsFloat(12200);
    transformers.FieldByName("Напряжение к.з. %").SetAsFloat(5.5);
    transformers.Post();
    transformers.SaveToFile(folder + "tranform.xml");
}

// The tables of the mixed project: every brand (copper ВВГ, aluminium АВВГ), laying (air, ground)
// and core count (2, 3, 4), named as the shipped tables are ("АВВГз4.xml"), over the sections of
// kRows. Their currents are those of kRows scaled as the shipped tables differ: aluminium carries
// about 0.77 of copper, a cable in ground 1.25 of one in air, two loaded cores 1.15 of three or
// four.
struct MixedTable {
    bool aluminium;
    bool ground;
    int cores;
};

std::string MixedTableName(const MixedTable& t) {
    return std::string(t.aluminium ? "АВВГ" : "ВВГ") + (t.ground ? "з" : "в") +
           platform::IntToStr(t.cores) + ".xml";
}

void WriteMixedTables(const std::string& folder) {
    for (const bool aluminium : {false, true})
        for (const bool ground : {false, true})
            for (const int cores : {2, 3, 4}) {
                const refdb::CableTableParameters parameters{
                    aluminium ? "АВВГ" : "ВВГ", ground ? refdb::kInGround : refdb::kInAir,
                    platform::IntToStr(cores), refdb::kCable,
                    aluminium ? refdb::kAluminium : refdb::kCopper};
                const bool zero = refdb::HasZeroConductorField(parameters);
                const double scale =
                    (aluminium ? 0.77 : 1.0) * (ground ? 1.25 : 1.0) * (cores == 2 ? 1.15 : 1.0);
                platform::TClientDataSet cable;
                refdb::DefineCableTable(cable, parameters);
                cable.CreateDataSet();
                for (const Row& r : kRows) {
                    cable.Append();
                    cable.FieldByName("Сечение").SetAsFloat(r.section);
                    if (zero) cable.FieldByName("Сечение 0 жилы").SetAsFloat(r.zero);
                    cable.FieldByName("Длительный ток").SetAsFloat(std::round(r.current * scale));
                    cable.Post();
                }
                cable.SaveToFile(folder + MixedTableName({aluminium, ground, cores}));
            }
}

// The mixed project's tables by a fixed pattern: a switchboard's feeder in ground, copper and
// aluminium in turn; a panel's feeder of four cores in air, every fifth in ground, its metal
// alternating; a line of as many cores as conductors, every fourth aluminium, every fifth in
// ground. Neighbouring lines name different tables.
MixedTable SwitchboardTable(int sw) {
    return {sw % 2 == 0, true, 4};
}

MixedTable PanelTable(int sw, int panel) {
    return {(sw + panel) % 2 == 1, panel % 5 == 0, 4};
}

MixedTable LineTable(int panel, int group, int conductors) {
    return {(panel + group) % 4 == 0, group % 5 == 4, conductors};
}

// The table of the project BuildProject made last: kTable in the one-table project.
CableTables projectTables = CableTables::One;

struct Cable {
    std::string table;
    const char* laying;
    const char* material;
};

Cable CableOf(const MixedTable& t) {
    if (projectTables == CableTables::One) return {kTable, refdb::kInAir, refdb::kCopper};
    return {MixedTableName(t), t.ground ? refdb::kInGround : refdb::kInAir,
            t.aluminium ? refdb::kAluminium : refdb::kCopper};
}

}  // namespace

// The application with the tables in its program folder, written once, its bases open on them.
void StartWithTables() {
    static const bool written = [] {
        const std::string& folder = StartApplication();
        WriteTables(folder);
        OpenBaseTables(folder);
        return true;
    }();
    (void)written;
}

int PanelNumber(int sw, int panel) {
    return sw * 100 + panel;
}

int ProjectSwitchboards() {
    return projectSwitchboards;
}

int EditedSwitchboard() {
    return std::min(5, ProjectRoot ? ProjectRoot->SwitchboardCount : projectSwitchboards);
}

int EditedPanelNumber() {
    return PanelNumber(EditedSwitchboard(), 15);
}

// Builds and recalculates the project of that many switchboards, then selects breakers and
// sections as the group dialog does once for every line. A larger project has its lines' powers
// scaled down so that the whole load, and with it the section breaker, stays that of 10
// switchboards.
void BuildProject(int switchboards, CableTables tables) {
    if (tables == CableTables::Mixed) {
        static const bool written = [] {
            WriteMixedTables(platform::ProgramFolder());
            return true;
        }();
        (void)written;
    }
    projectSwitchboards = switchboards;
    projectTables = tables;
    ProjectRoot = new TGrsed;
    ProjectRoot->TransformerName = "ТМ-1000/10";
    std::vector<double> sections;
    std::vector<double> zeros;
    for (const Row& r : kRows) {
        sections.push_back(r.section);
        zeros.push_back(r.zero);
    }
    for (int s = 1; s <= projectSwitchboards; ++s) {
        TGrsed sw;
        const Cable cable = CableOf(SwitchboardTable(s));
        sw.SwitchboardNumber = s;
        sw.SwitchboardTable = cable.table;
        sw.SwitchboardLaying = cable.laying;
        sw.SwitchboardTemperature = 25;
        sw.SwitchboardConductorMaterial = cable.material;
        sw.SwitchboardFeederLength = 120;
        sw.SwitchboardSections = sections;
        sw.SwitchboardZeroSections = zeros;
        sw.SwitchboardSectionCount = static_cast<int>(sections.size());
        sw.SwitchboardZeroCoreTable = 1;
        ProjectRoot->AddSwitchboard(sw);
        ++ProjectRoot->SwitchboardCount;
    }
    for (TGrsed* sw = ProjectRoot->Switchboards.First; sw; sw = sw->Switchboards.Next) {
        for (int p = 1; p <= kPanels; ++p) {
            TSitid panel;
            panel.PanelNumber = PanelNumber(sw->SwitchboardNumber, p);
            const Cable cable = CableOf(PanelTable(sw->SwitchboardNumber, p));
            panel.Position = p;
            panel.CurrentTableName = cable.table;
            panel.FeederLayingMethod = cable.laying;
            panel.FeederTemperature = 25;
            panel.FeederConductorMaterial = cable.material;
            panel.FeederLength = 20 + p;
            panel.FeederSections = sections;
            panel.FeederZeroSections = zeros;
            panel.FeederSectionCount = static_cast<int>(sections.size());
            panel.ZeroCoreTable = 1;
            const int head = PanelNumber(sw->SwitchboardNumber, kPanels - 2);
            if (panel.PanelNumber == head) {
                panel.FedFromSwitchboard = 1;
                panel.CascadeHeadNumber = head;
            } else if (panel.PanelNumber > head) {
                panel.FedFromPanel = 1;
                panel.FeedingPanelNumber = panel.PanelNumber - 1;
                panel.CascadeHeadNumber = head;
            }
            ProjectRoot->AddPanel(sw->SwitchboardNumber, panel);
            ++sw->PanelCount;
        }
    }
    for (int s = 1; s <= projectSwitchboards; ++s) {
        for (int p = 1; p <= kPanels; ++p) {
            const int number = PanelNumber(s, p);
            ProjectRoot->FindPanel(number);
            const int scan = ProjectRoot->CountPanels();
            for (int g = 0; g < kGroups; ++g) {
                const std::string name = std::to_string(number) + "-" + std::to_string(g);
                const long double base = 0.03L * (1 + g % 7);
                const long double power = switchboards <= 10 ? base : base * 10 / switchboards;
                TCxemaGrupd scheme;
                scheme.GroupName = name;
                scheme.PhaseKind = 2 + g % 3;
                const Cable cable = CableOf(LineTable(p, g, scheme.PhaseKind));
                scheme.Power = power;
                scheme.CosPhi = 0.9;
                scheme.LineLength = 15 + g;
                scheme.CableTable = cable.table;
                scheme.LayingMethod = cable.laying;
                scheme.AmbientTemperature = 25;
                scheme.ConductorMaterial = cable.material;
                scheme.AllowedSections = sections;
                scheme.AllowedSectionCount = static_cast<int>(sections.size());
                ProjectRoot->AddCxemaGroup(number, scan, scheme);
                if (g % 3 == 0) {
                    TFasaGrup1d record;
                    record.GroupName1 = name;
                    record.Power1 = power;
                    record.CosPhi1 = 0.9;
                    record.LineLength1 = 15 + g;
                    ProjectRoot->AddFasaGroup1(number, scan, record);
                } else if (g % 3 == 1) {
                    TFasaGrup2d record;
                    record.GroupName2 = name;
                    record.Power2 = power;
                    record.PartPowers = {power / 2, power / 2};
                    record.PartCosPhi = {0.9, 0.9};
                    record.LineLength2 = 15 + g;
                    ProjectRoot->AddFasaGroup2(number, scan, record);
                } else {
                    TFasaGrup3d record;
                    record.GroupName3 = name;
                    record.Power3 = power;
                    record.PhasePowers = {power / 3, power / 3, power / 3};
                    record.PhaseCosPhi = {0.9, 0.9, 0.9};
                    record.LineLength3 = 15 + g;
                    ProjectRoot->AddFasaGroup3(number, scan, record);
                }
            }
            ProjectRoot->FindPanel(number);
            TSitid* panel = ProjectRoot->CurrentPanel();
            panel->SchemeGroupCount = kGroups;
            panel->SinglePhaseCount = panel->TwoPhaseCount = panel->ThreePhaseCount = kGroups / 3;
            RunDistributionPasses(*ProjectRoot);
        }
    }
    RunLoadPasses(*ProjectRoot);

    // Breakers and sections, once.
    for (TGrsed* sw : chains::Elements(ProjectRoot->Switchboards, chains::SwitchboardLink{},
                                       projectSwitchboards)) {
        ProjectRoot->Switchboards.Cursor = sw;
        for (TSitid* p : chains::Elements(sw->Panels, chains::PanelLink{}, kPanels)) {
            sw->Panels.Cursor = p;
            for (TCxemaGrupd* g :
                 chains::Elements(p->SchemeGroups, chains::SchemeLink{}, kGroups)) {
                g->BreakerRating = Dan1->StandardRatingAbove(g->DesignCurrent + 1);
                Dan1->SelectGroupCrossSection(g);
            }
            Dan1->SelectPanelRating();
            Dan1->SelectPanelSectionForBreaker();
        }
        Dan1->SelectSwitchboardBreakerRating();
        Dan1->SelectSwitchboardSectionForBreaker();
    }
    Dan1->SelectTransformerBreakerRating();
}

// The reference tables of the apply command: a breaker base with a series of each pole count for
// every rating, none held against a short circuit, so that every breaker keeps the type the
// project gives it, and a transformer base that carries the project's load.
namespace {

constexpr char kSeries[] = "ВА";

void WriteApplyTables() {
    platform::TClientDataSet breakers;
    refdb::DefineBreakerTable(breakers);
    breakers.CreateDataSet();
    for (int poles = 1; poles <= 4; ++poles) {
        breakers.Append();
        breakers.FieldByName("Серии").SetAsString(kSeries + platform::IntToStr(poles));
        breakers.FieldByName("Мин. ном. ток. А").SetAsFloat(0.32);
        breakers.FieldByName("Мак. ном. ток А").SetAsFloat(4000);
        breakers.FieldByName("Число полюсов").SetAsInteger(poles);
        breakers.FieldByName("Кратность тока при КЗ").SetAsFloat(0);
        breakers.Post();
    }
    breakers.SaveToFile(platform::ProgramFolder() + refdb::kBreakerFile);
    selection::LoadBreakerRows();

    // The project's load is above the 1000 kVA of its transformer: the apply command takes the
    // next one of the base.
    platform::TClientDataSet transformers;
    refdb::DefineTransformerTable(transformers);
    transformers.CreateDataSet();
    const struct {
        const char* name;
        double power, uk, losses;
    } rows[] = {{"ТМ-1000/10", 1000, 5.5, 12200}, {"ТМ-1600/10", 1600, 6, 18000}};
    for (const auto& row : rows) {
        transformers.Append();
        transformers.FieldByName("Трансформатор").SetAsString(row.name);
        transformers.FieldByName("Мощность кВА").SetAsFloat(row.power);
        transformers.FieldByName("Потери к.з. Вт").SetAsFloat(row.losses);
        transformers.FieldByName("Напряжение к.з. %").SetAsFloat(row.uk);
        transformers.Post();
    }
    transformers.SaveToFile(platform::ProgramFolder() + refdb::kTransformerFile);
    selection::ReloadTransformerBase();
}

}  // namespace

// Every breaker of the project with a type of the base: no breaker dialog is shown.
void GiveBreakerTypes() {
    TGrsed& root = *ProjectRoot;
    root.SectionBreakerType = kSeries + platform::IntToStr(3);
    for (TGrsed* sw : chains::SwitchboardsOf(root)) {
        sw->SwitchboardBreakerType = root.SectionBreakerType;
        for (TSitid* p : chains::PanelsOf(*sw)) {
            p->PanelBreakerType = p->TrunkBreakerType = root.SectionBreakerType;
            for (TCxemaGrupd* g : chains::Elements(p->SchemeGroups, chains::SchemeLink{}, kGroups))
                g->BreakerType = kSeries + platform::IntToStr(g->PhaseKind == 2   ? 1
                                                              : g->PhaseKind == 3 ? 2
                                                                                  : 3);
        }
    }
}

// The group line window filled as a user fills it for a line of four conductors on a panel in
// the middle of the project (switchboard 5, panel 15).
void FillGroupWindow(const std::string& name) {
    TDan1& d = *Dan1;
    d.ComboBox2->clear();
    d.ComboBox2->addItem(QString::fromStdString(platform::IntToStr(EditedPanelNumber())));
    d.ComboBox2->setCurrentIndex(0);
    d.ComboBox1->setCurrentIndex(2);
    d.ComboBox1Change();
    d.ComboBox3->setCurrentIndex(0);
    d.ComboBox4->clear();
    d.ComboBox4->addItem(QString::fromStdString(CableOf({false, false, 4}).table));
    d.ComboBox4->setCurrentIndex(0);
    d.Edit4->setText("20");
    d.Edit2->setText("1");
    d.Edit1->setText("0,9");
    d.Edit6->setText(QString::fromStdString(name));
    d.Edit5->setText("25");
    d.Edit7->setText(QString::fromStdString(name));
}

// The application with the tables of the edits in its program folder: the cable table and the
// apply command's breaker and transformer bases.
void StartForEdits() {
    StartWithTables();
    WriteApplyTables();
}

// The generated project of that many switchboards with every breaker typed, and the lists of the
// group line window and the power system dialog filled from it; refreshed once, as a project is
// after any change made to it (the generator's sections are those of the currents alone, and a
// first refresh raises some of them for their deviations).
void BuildTypedProject(int switchboards) {
    BuildProject(switchboards);
    GiveBreakerTypes();
    Dan1->ListNamesFromTree();
    PowerSystem->ListTransformers();
    Dan1->RefreshProject();
}

// The edit window in the mode its caption names, with the edited switchboard and panel chosen.
void ChooseInEditWindow(const char* caption) {
    Form3->setWindowTitle(caption);
    Form3->ComboBox4->clear();
    Form3->ComboBox4->addItem(QString::fromStdString(platform::IntToStr(EditedSwitchboard())));
    Form3->ComboBox4->setCurrentIndex(0);
    Form3->ComboBox3->clear();
    Form3->ComboBox3->addItem(QString::fromStdString(platform::IntToStr(EditedPanelNumber())));
    Form3->ComboBox3->setCurrentIndex(0);
}
FirstSeries::FirstSeries() : before_(platform::CurrentResponder()) {
    platform::SetResponder(this);
}

FirstSeries::~FirstSeries() {
    platform::SetResponder(before_);
}

int FirstSeries::OnModal(QDialog& dialog) {
    if (&dialog != InsertAvtomat) return platform::mrOk;
    InsertAvtomat->ComboBox1->setCurrentIndex(0);
    InsertAvtomat->Button2Click();
    return dialog.result();
}

/*
 * Builds test projects through the application's windows, as a user types them. Connect fills File
 * > New's connection window with every switchboard first and then their panels, sending trunk
 * members through the trunk dialog. EnterLines opens the group line window through the power
 * system dialog and applies each line. EnterDemandFactors then edits every panel that has a
 * factor. Build runs these three in that order, while SetUp and TakeForGroupLines decide how every
 * breaker dialog is answered. DifferencesAfterReopening saves the project, loads it back and
 * compares tree images.
 */
#include "ProjectScript.h"

#include <QDir>
#include <QTest>

#include "EditFixture.h"
#include "TreeImage.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "documents/AdjustmentProject.h"
#include "editing/EditDialog.h"
#include "editing/Magistral.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "platform/FileDialogs.h"

namespace script {

Panel Radial(const std::string& number, const std::string& length, const std::string& table,
             std::vector<Line> lines) {
    Panel p;
    p.number = number;
    p.length = length;
    p.table = table;
    p.lines = std::move(lines);
    return p;
}

Panel Member(Panel p, const std::string& behind) {
    p.behind = behind;
    return p;
}

std::string LayingOf(const std::string& table, const std::string& conductors) {
    // Takes the table name up to its first '.', drops the last character (the conductor count) and
    // keeps the one before it: "АВВГз4.xml" gives "АВВГз4", then "АВВГз", then "з", which is "В
    // земле".
    const std::string kind =
        QString::fromStdString(table).section('.', 0, 0).chopped(1).right(1).toStdString();
    if (kind == "з") return "В земле";
    // Only "2" and "3" have their own wording; any other count, "4" included, gives four
    // conductors.
    if (kind == "т")
        return conductors == "2"   ? "Два провода в трубе"
               : conductors == "3" ? "Три провода в трубе"
                                   : "Четыре провода в трубе";
    return "В воздухе";
}

}  // namespace script

namespace {

using namespace script;

// The series a designer takes for each breaker: the smallest of these that the dialog offers
// (it offers only those that fit the rating and the poles), else the first offered.
const std::vector<std::string> kPreferredSeries = {
    "ВА47-29 1P C", "ВА47-29 2P C", "ВА47-100 1P C", "ВА47-100 2P C", "ВА47-29 3P C",
    "ВА88-32 3P",   "ВА88-33 3P",   "ВА88-35 3P",    "ВА88-37 3P",    "ВА88-40 3P",
    "Э06В 3P",      "Э16В 3P",      "Э25В 3P",       "Э40В 3P"};

// `forGroupLines`, when the dialog of a group line's breaker offers it, comes first.
ScriptedResponder::ModalAction TakePreferredSeries(const std::string& forGroupLines = "") {
    return [forGroupLines](QDialog&) {
        QComboBox& list = *InsertAvtomat->ComboBox1;
        // Starts at the first offered entry, or -1 (no selection) when the list is empty; the
        // first preferred series the list holds overrides this.
        int chosen = list.count() > 0 ? 0 : -1;
        std::vector<std::string> preferred = kPreferredSeries;
        // The group-line series goes ahead of the defaults only in a dialog whose group box is
        // titled "Группы".
        if (!forGroupLines.empty() && InsertAvtomat->GroupBox1->title() == "Группы")
            preferred.insert(preferred.begin(), forGroupLines);
        for (const std::string& series : preferred) {
            const int at = list.findText(QString::fromStdString(series));
            if (at >= 0) {
                chosen = at;
                break;
            }
        }
        list.setCurrentIndex(chosen);
        QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
        return platform::mrNone;
    };
}

}  // namespace

void ProjectScriptTest::SetUp() {
    ConnectionTest::SetUp();
    // Registered for every breaker dialog, so no step has to expect them one by one.
    responder_.AnswerEvery("TInsertAvtomat", TakePreferredSeries());
}

void ProjectScriptTest::TakeForGroupLines(const std::string& series) {
    responder_.AnswerEvery("TInsertAvtomat", TakePreferredSeries(series));
}

void ProjectScriptTest::TearDown() {
    // Clears the answer SaveAs installs, so a later test does not receive this test's path.
    platform::SetFileDialogAnswer(nullptr);
    ConnectionTest::TearDown();
}

void ProjectScriptTest::Connect(const Project& project) {
    NewProject([this, &project] {
        // Every switchboard is connected before any panel, so each panel's switchboard is already
        // listed when the panel is entered.
        for (const Switchboard& s : project.switchboards)
            ConnectSwitchboard(
                {s.number, s.length, LayingOf(s.table, "4"), s.table, "15", "КГ" + s.number});
        for (const Switchboard& s : project.switchboards) {
            for (const Panel& p : s.panels) {
                const std::string cable = "КЩ" + p.number;
                // A panel with nothing behind it is connected radially to its switchboard.
                if (p.behind.empty()) {
                    ConnectPanel({s.number, p.number, p.length, LayingOf(p.table, "4"), p.table,
                                  p.temperature, cable});
                    continue;
                }
                if (!Shiti->RadioButton2->isChecked()) Click(Shiti->RadioButton2);
                Choose(Shiti->ComboBox2, s.number);
                const std::string behind = p.behind;
                const bool byLoad = p.sectionByLoad;
                // Registered before the click on RadioGroup1Item1, since that click opens the
                // trunk dialog.
                responder_.ExpectModal("TFormMagistral", [behind, byLoad](QDialog&) {
                    Choose(FormMagistral->ComboBox1, behind);
                    // A trunk already started keeps its option, and the window shows it locked.
                    if (byLoad && FormMagistral->RadioGroup1->isEnabled())
                        Click(FormMagistral->RadioGroup1Item1);
                    Click(FormMagistral->Button1);
                    return platform::mrNone;
                });
                // The switchboard field is left empty for a trunk member: its place comes from the
                // trunk it joins.
                Click(Shiti->RadioGroup1Item1);
                // With one cross-section the trunk's head's laying and table are taken and locked;
                // by load the member's own are chosen.
                ConnectPanel({"", p.number, p.length, LayingOf(p.table, "4"), p.table,
                              p.temperature, cable});
            }
        }
    });
}

void ProjectScriptTest::OpenGroupWindow(const std::string& transformer) {
    // Registered before N11 fires, because the menu command opens the power system dialog modally.
    responder_.ExpectModal("TPowerSystem", [transformer](QDialog&) {
        Choose(PowerSystem->ComboBox5, transformer);
        Click(PowerSystem->Button1);
        return platform::mrNone;
    });
    Form1->N11->trigger();
    // A failed assertion leaves only this helper; EnterLines checks HasFatalFailure after calling
    // it.
    ASSERT_TRUE(Dan1->isVisible());
}

void ProjectScriptTest::ApplyLine(const std::string& panel, const Line& line) {
    TDan1& d = *Dan1;
    Choose(d.ComboBox2, panel);
    Choose(d.ComboBox1, line.conductors);
    Type(d.Edit4, line.length);
    Type(d.Edit2, line.power);
    Type(d.Edit1, line.cosPhi);
    // The field keeps four characters at most, so this confirms the value was taken whole.
    ASSERT_EQ(d.Edit1->text().toStdString(), line.cosPhi);
    Type(d.Edit6, line.name);
    Type(d.Edit5, "25");
    Choose(d.ComboBox3, LayingOf(line.table, line.conductors));
    Choose(d.ComboBox4, line.table);
    Type(d.Edit7, "К" + line.name);
    Click(d.sledychi);
    // Every message logged so far, not only this line's, must be a standing one; the failure names
    // the line and the message.
    for (const ScriptedResponder::Event& e : responder_.Log())
        ASSERT_TRUE(e.kind != ScriptedResponder::Event::Kind::Message || e.standing)
            << line.name << ": " << e.message.text;
}

void ProjectScriptTest::EnterLines(const Project& project) {
    OpenGroupWindow(project.transformer);
    if (HasFatalFailure()) return;
    // Each panel's own lines go in switchboard and panel order, then the project's later lines.
    std::vector<LaterLine> lines;
    for (const Switchboard& s : project.switchboards)
        for (const Panel& p : s.panels)
            for (const Line& line : p.lines) lines.push_back({p.number, line});
    lines.insert(lines.end(), project.laterLines.begin(), project.laterLines.end());
    for (const auto& [panel, line] : lines) {
        ApplyLine(panel, line);
        if (HasFatalFailure()) return;
    }
    Click(Dan1->ok);
}

void ProjectScriptTest::EnterDemandFactors(const Project& project) {
    for (const Switchboard& s : project.switchboards) {
        for (const Panel& p : s.panels) {
            // Panels without a factor are skipped and keep the default of 1.
            if (p.demandFactor.empty()) continue;
            Form1->N4->trigger();
            Choose(Form3->ComboBox4, s.number);
            Choose(Form3->ComboBox3, p.number);
            Click(Form3->Button5);
            ASSERT_TRUE(Shiti->isVisible());
            Type(Shiti->Edit9, p.demandFactor);
            ASSERT_EQ(Shiti->Edit9->text().toStdString(), p.demandFactor);
            // Expected before Button6 is clicked and answered Yes, so the breakers are set
            // automatically; VerifyDone fails if the question never came.
            responder_.ExpectMessage(
                "Автоматы можно установить автоматически или "
                "вручную.\nУстановить автоматически?",
                "Установка автоматов.", platform::mrYes);
            Click(Shiti->Button6);
            responder_.VerifyDone();
            EXPECT_FALSE(Shiti->isVisible());
            // Closes the edit window if it is still showing, before the next panel's menu command.
            if (Form3->isVisible()) Form3->close();
        }
    }
}

void ProjectScriptTest::Build(const Project& project) {
    Connect(project);
    // Connecting may raise no message; the failure shows the first one (the operand is read only
    // on failure).
    ASSERT_TRUE(responder_.Messages().empty()) << responder_.Messages()[0].text;
    EnterLines(project);
    EnterDemandFactors(project);
}

void ProjectScriptTest::WriteStamp(const Project& project) {
    TAdjustmentProjectForm& stamp = *AdjustmentProjectForm;
    stamp.DocumentCode = project.stamp[0];
    stamp.DevelopedBy = project.stamp[1];
    stamp.CheckedBy = project.stamp[2];
    stamp.ApprovedBy = project.stamp[3];
    stamp.NormControl = project.stamp[4];
}

std::string ProjectScriptTest::SaveAs(const std::string& name) {
    // Creates the folder first, and the file dialog hook answers any request with this path.
    QDir().mkpath(QString::fromStdString(ProgramFile("Project")));
    const std::string path = ProgramFile("Project") + "/" + name;
    platform::SetFileDialogAnswer([path](const platform::FileDialogRequest&) { return path; });
    Form1->SaveAs->trigger();
    return path;
}

std::string ProjectScriptTest::DifferencesAfterReopening(const std::string& name) {
    if (!ProjectRoot) return "no project";
    // The image is taken before saving, so the tree as built is compared with the tree as
    // reopened.
    const TreeImage built = ReopeningImage(*ProjectRoot);
    const std::string path = SaveAs(name);
    // A matching file name shows the save went through; each early return names the stage that
    // failed.
    if (Form1->ProjectFileName != path) return "not saved";
    // What File > Open does with the file once the question about the open project is answered.
    if (!Form1->LoadProject(path)) return "not opened";
    return ReopeningDifferences(built, ReopeningImage(*ProjectRoot));
}

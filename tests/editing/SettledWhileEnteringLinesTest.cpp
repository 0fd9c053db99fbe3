// Between two lines of the group line window, which stays open beside the others, an accepted
// line has run the passes of its own panel only. Whatever the user opens, previews, prints or
// writes then must show the project as File > Save would write it: the same as the same command
// shows once "закрыть" has settled the project.
#include <QCryptographicHash>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProjectScript.h"
#include "SchemeOfTheTree.h"
#include "ScreenCapture.h"
#include "TreeLookup.h"
#include "WordPackage.h"
#include "app/Mainform.h"
#include "app/SchemeWindow.h"
#include "documents/Kabj2.h"
#include "documents/PageGeometry.h"
#include "documents/Preview.h"
#include "documents/ResultTable.h"
#include "documents/WordReports.h"
#include "drawings/DrawingState.h"
#include "drawings/PanelChooser.h"
#include "editing/NumberChooser.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Printer.h"
#include "platform/Shell.h"

namespace {

using namespace script;
using Texts = std::vector<std::string>;

// What a command gives when it shows, prints or writes nothing.
Texts Nothing(const std::string& what) {
    return {"(nothing) " + what};
}

bool ShowsSomething(const Texts& texts) {
    return !texts.empty() && texts[0].rfind("(nothing)", 0) != 0;
}

// Where what a command showed between two lines parts from what it shows settled; "" where
// nowhere.
std::string FirstDifference(const Texts& between, const Texts& settled) {
    for (std::size_t i = 0; i < between.size() && i < settled.size(); ++i)
        if (between[i] != settled[i])
            return "text " + std::to_string(i + 1) + ": \"" + between[i] +
                   "\" between two lines, \"" + settled[i] + "\" settled";
    if (between.size() != settled.size())
        return std::to_string(between.size()) + " texts between two lines, " +
               std::to_string(settled.size()) + " settled";
    return "";
}

// Two main switchboards. Lines 1.1 and 3.1, single-phase on aluminium in the ground behind
// B-curve breakers, lose so much that the user is asked whether to reduce their deviations and
// answers "Нет". Line 1.3 comes later, with the group line window kept open: it loads
// switchboard 1 and the transformer more, and only the passes of panel 1 run. Settling then
// raises the supply of ГРЩ 1, line 1.1 and the feeder of panel 3 (on ГРЩ 2) until those lines
// are back at their deviations, and computes the fault currents again: every result, journal,
// scheme, preview, print and report below shows other values once settled.
Project TwoSwitchboards() {
    Switchboard first{
        "1",
        "100",
        {Radial("1", "40", "ВВГв4.xml",
                {{"1.1", "2", "12", "0,9", "60", "АВВГз2.xml"},
                 {"1.2", "4", "5", "0,9", "30", "ВВГв4.xml"}}),
         Radial("2", "40", "ВВГв4.xml", {{"2.1", "2", "3", "0,95", "20", "ВВГв2.xml"}})},
        "ВВГв4.xml"};
    Switchboard second{
        "2",
        "20",
        {Radial("3", "100", "ВВГв4.xml", {{"3.1", "2", "12", "0,9", "50", "АВВГз2.xml"}})},
        "ВВГв4.xml"};
    return {"ТМ-250/10", {first, second}, {}, {}};
}

const Line kLaterLine{"1.3", "4", "4", "0,9", "20", "ВВГв4.xml"};

Texts GridTexts(const QTableWidget* grid) {
    Texts texts;
    if (grid == nullptr) return Nothing("no grid");
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            texts.push_back(grid->item(r, c) ? grid->item(r, c)->text().toStdString() : "");
    return texts;
}

// The pages the preview shows, as pixels (their digest: the texts are painted into them).
Texts PreviewPixels() {
    if (Form7 == nullptr || Form7->isHidden() || !Form8->PageBitmap) return Nothing("no preview");
    const QImage& pages = Form8->PageBitmap->Image();
    if (pages.isNull()) return Nothing("no pixels");
    const QByteArray bits(reinterpret_cast<const char*>(pages.constBits()), pages.sizeInBytes());
    return {QCryptographicHash::hash(bits, QCryptographicHash::Md5).toHex().toStdString()};
}

Texts ResultsGrid() {
    return Form4 ? GridTexts(Form4->StringGrid1) : Nothing("no window");
}

Texts JournalGrid() {
    return Form8->isVisible() ? GridTexts(Form8->StringGrid1) : Nothing("no journal");
}

bool ResultsShown() {
    return Form4 != nullptr && Form4->isVisible();
}

void ShowGroupResults(const std::string& panel) {
    Form1->N22->trigger();
    ASSERT_NE(Form1->PanelChooserCombo, nullptr);
    Choose(Form1->PanelChooserCombo, panel);
    Click(Form1->PanelChooserButton);
}

// The general scheme in the scheme window, unless it is there.
void ShowGeneralScheme() {
    if (Form1->PreviewShown()) Click(Form1->BitBtn1);
    if (!Form1->SchemeWindowShown() || Form2->PictureKind() != GeneralSchemePicture)
        Form1->N63->trigger();
}

class SettledWhileEnteringLines;

// A command as the user gives it, and what its window, print or report shows afterwards.
// `before`, when set, is given before the line is applied (a window opened earlier and still
// open).
struct Reading {
    const char* name;
    std::function<void(SettledWhileEnteringLines&)> before;
    std::function<Texts(SettledWhileEnteringLines&)> command;
};

void PrintTo(const Reading& reading, std::ostream* out) {
    *out << reading.name;
}

class SettledWhileEnteringLines : public ProjectScriptTest,
                                  public ::testing::WithParamInterface<Reading> {
public:
    // The next modal chooser of that class: `number` chosen in its list, then its OK.
    void ChooseInNext(const std::string& windowClass, QComboBox* list, QAbstractButton* ok,
                      const std::string& number) {
        responder_.ExpectModal(windowClass, [list, ok, number](QDialog& dialog) {
            dialog.show();
            Choose(list, number);
            Click(ok);
            return platform::mrNone;
        });
    }

    // What the print dialog's OK prints, as the texts of the file it prints to.
    Texts Printed(const std::function<void()>& print) {
        QFile::remove(PrintFile());
        responder_.ExpectModal("QPrintDialog", [](QDialog&) { return platform::mrOk; });
        print();
        QProcess pdftotext;
        pdftotext.start("pdftotext", {PrintFile(), "-"});
        if (!pdftotext.waitForFinished(30000))
            return Nothing("pdftotext (poppler-utils) is needed");
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        Texts lines;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            lines.push_back(line.toStdString());
        return lines.empty() ? Nothing("printed") : lines;
    }

    // The texts of the Word document the click writes and opens.
    Texts Reported(QAbstractButton* report) {
        opened_.clear();
        Click(report);
        if (opened_.size() != 1) return Nothing("no report opened");
        return WordBodyTexts(QUrl(QString::fromStdString(opened_[0])).toLocalFile().toStdString());
    }

protected:
    void SetUp() override {
        ProjectScriptTest::SetUp();
        // The lines that lose the most keep their deviations as entered; the single-phase lines
        // take B-curve breakers, which small sections bring to trip.
        responder_.AnswerEveryMessage("Отклонение напряжения на потребителе", platform::mrNo);
        TakeForGroupLines("ВА47-29 1P B");
        CopyFolder(REPORT_TEMPLATE_DIR, ProgramFile("Template"));
        reports::SetReportFolder(outputs_.path().toStdString());
        platform::SetShellOpenHook([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        QPrinter& printer = platform::Printer().Device();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintFile());
    }
    void TearDown() override {
        platform::Printer().Device().setOutputFileName(QString());
        platform::SetShellOpenHook(nullptr);
        reports::SetReportFolder("");
        ProjectScriptTest::TearDown();
    }

    QString PrintFile() const { return outputs_.filePath("printed.pdf"); }

    // The project built and the group line window opened; `beforeLine` given, then line 1.3
    // applied, which waits there to be settled.
    void EnterTheLaterLine(const std::function<void()>& beforeLine = {}) {
        const Project project = TwoSwitchboards();
        Build(project);
        ASSERT_FALSE(HasFatalFailure());
        OpenGroupWindow(project.transformer);
        ASSERT_FALSE(HasFatalFailure());
        if (beforeLine) beforeLine();
        ApplyLine("1", kLaterLine);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Dan1->isVisible());
    }

    platform::CanvasRecordingScope recording_;
    QTemporaryDir outputs_;
    std::vector<std::string> opened_;
};

using Session = SettledWhileEnteringLines;

// A journal command; the switchboard or panel `number` when it asks for one.
Texts Journal(Session& session, QAction* command, const std::string& number = "") {
    if (!number.empty()) session.ChooseInNext("TForm9", Form9->ComboBox1, Form9->Button1, number);
    command->trigger();
    return JournalGrid();
}

// A picture of panel 1.
Texts PanelPicture(Session& session, QAction* command) {
    session.ChooseInNext("TForm5", Form5->ComboBox1, Form5->Button1, "1");
    command->trigger();
    return SchemeTexts();
}

// The results window that `show` opens, unless one is open: the one opened before the line.
void KeepResults(void (*show)()) {
    if (!ResultsShown()) show();
}
void ShowNetworkResults() {
    Form1->N55->trigger();
}
void ShowGroupResultsOfPanel1() {
    ShowGroupResults("1");
}

// "Предварительный просмотр" of the results window.
Texts ResultsPreviewed() {
    QTest::mouseClick(Form4->ToolBar1->widgetForAction(Form4->ToolButton1), Qt::LeftButton);
    return PreviewPixels();
}

const Reading kReadings[] = {
    {"GroupResults", nullptr,
     [](Session&) {
         ShowGroupResults("1");
         return ResultsGrid();
     }},
    // The panel chooser of "Группы" opened before the line, its OK after it.
    {"GroupResultsOfAnOpenChooser", [](Session&) { Form1->N22->trigger(); },
     [](Session&) {
         if (!Form1->PanelChooserForm || !Form1->PanelChooserForm->isVisible())
             Form1->N22->trigger();
         Choose(Form1->PanelChooserCombo, "1");
         Click(Form1->PanelChooserButton);
         return ResultsGrid();
     }},
    {"NetworkResults", nullptr,
     [](Session&) {
         ShowNetworkResults();
         return ResultsGrid();
     }},
    {"GeneralJournal", nullptr, [](Session& s) { return Journal(s, Form1->N47); }},
    {"SectionJournal", nullptr, [](Session& s) { return Journal(s, Form1->N48); }},
    {"SwitchboardJournal", nullptr, [](Session& s) { return Journal(s, Form1->N49, "2"); }},
    {"PanelJournal", nullptr, [](Session& s) { return Journal(s, Form1->N50, "1"); }},
    {"GeneralScheme", nullptr,
     [](Session&) {
         Form1->N63->trigger();
         return SchemeTexts();
     }},
    {"PanelDiagram", nullptr, [](Session& s) { return PanelPicture(s, Form1->N64); }},
    {"PanelPhasing", nullptr, [](Session& s) { return PanelPicture(s, Form1->N65); }},
    {"SupplyNetworkSchematic", nullptr,
     [](Session& session) {
         session.ChooseInNext("TForm9", Form9->ComboBox1, Form9->Button1, "1");
         Form1->N66->trigger();
         return PreviewPixels();
     }},
    // The general scheme shown before the line, drawn again at another scale after it.
    {"SchemeAtAnotherScale", [](Session&) { Form1->N63->trigger(); },
     [](Session&) {
         if (Form1->ComboBox1->currentText() == "100%") Choose(Form1->ComboBox1, "75%");
         Choose(Form1->ComboBox1, "100%");
         return SchemeTexts();
     }},
    // The preview of the general scheme shown before the line.
    {"SchemePreview", [](Session&) { Form1->N63->trigger(); },
     [](Session&) {
         ShowGeneralScheme();
         Form1->ToolButton43->trigger();
         return PreviewPixels();
     }},
    // File > Print of the general scheme shown before the line.
    {"SchemePrinted", [](Session&) { Form1->N63->trigger(); },
     [](Session& session) {
         ShowGeneralScheme();
         return session.Printed([] { Form1->Print1->trigger(); });
     }},
    // "Печать" of the preview bar, the preview of the general scheme shown before the line.
    {"SchemePrintedFromItsPreview",
     [](Session&) {
         Form1->N63->trigger();
         Form1->ToolButton43->trigger();
     },
     [](Session& session) {
         if (!Form1->PreviewShown()) {
             ShowGeneralScheme();
             Form1->ToolButton43->trigger();
         }
         return session.Printed([] { Form1->ToolButton6->trigger(); });
     }},
    // The results windows opened before the line, previewed after it: the network's table and
    // the consumers' table of panel 1.
    {"NetworkTablePreviewOfAnOpenWindow", [](Session&) { ShowNetworkResults(); },
     [](Session&) {
         KeepResults(ShowNetworkResults);
         return ResultsPreviewed();
     }},
    {"ConsumerTablePreviewOfAnOpenWindow", [](Session&) { ShowGroupResultsOfPanel1(); },
     [](Session&) {
         KeepResults(ShowGroupResultsOfPanel1);
         return ResultsPreviewed();
     }},
    // The general journal opened before the line, previewed and reported after it.
    {"JournalPreviewOfAnOpenWindow", [](Session&) { Form1->N47->trigger(); },
     [](Session&) {
         if (!Form8->isVisible()) Form1->N47->trigger();
         Form8->N2->trigger();
         return PreviewPixels();
     }},
    {"JournalReportOfAnOpenWindow", [](Session&) { Form1->N47->trigger(); },
     [](Session& session) {
         if (!Form8->isVisible()) Form1->N47->trigger();
         return session.Reported(Form8->BitBtn2);
     }},
    // "Отчет" of the results windows opened before the line.
    {"NetworkTableReportOfAnOpenWindow", [](Session&) { ShowNetworkResults(); },
     [](Session& session) {
         KeepResults(ShowNetworkResults);
         return session.Reported(Form4->BitBtn3);
     }},
    {"ConsumerTableReportOfAnOpenWindow", [](Session&) { ShowGroupResultsOfPanel1(); },
     [](Session& session) {
         KeepResults(ShowGroupResultsOfPanel1);
         return session.Reported(Form4->BitBtn3);
     }},
    // The pictures drawn by a caller that does not settle the project first: each picture
    // takes it settled all the same.
    {"GeneralSchemeDrawnByAnyCaller", nullptr,
     [](Session&) {
         Form1->ShowNetworkScheme();
         return SchemeTexts();
     }},
    {"PanelDiagramDrawnByAnyCaller", nullptr,
     [](Session&) {
         if (!ProjectRoot->FindPanel(1)) return Nothing("no panel 1");
         Form1->DrawPanelScheme(ProjectRoot->CurrentPanel()->SchemeGroupCount);
         return SchemeTexts();
     }},
    {"PanelPhasingDrawnByAnyCaller", nullptr,
     [](Session&) {
         Form1->DrawPanelPhasing(1);
         return SchemeTexts();
     }},
    {"SupplyNetworkSchematicDrawnByAnyCaller", nullptr,
     [](Session&) {
         ProjectRoot->Switchboards.Cursor = SwitchboardNumbered(1);
         Form1->ShowSupplyNetworkScheme(pages::kPageWidth, 1);
         return PreviewPixels();
     }},
};

TEST_P(SettledWhileEnteringLines, ShowsWhatClosingTheGroupWindowSettles) {
    const Reading& reading = GetParam();
    EnterTheLaterLine([&] {
        if (reading.before) reading.before(*this);
    });
    ASSERT_FALSE(HasFatalFailure());

    const Texts shownBetweenLines = reading.command(*this);
    ASSERT_TRUE(ShowsSomething(shownBetweenLines))
        << (shownBetweenLines.empty() ? "(nothing)" : shownBetweenLines[0]);
    ASSERT_TRUE(Dan1->isVisible()) << "the group line window stays open";
    Click(Dan1->ok);  // "закрыть"
    ASSERT_FALSE(Dan1->isVisible());
    const Texts shownSettled = reading.command(*this);
    responder_.VerifyDone();
    EXPECT_EQ(FirstDifference(shownBetweenLines, shownSettled), "");
}

INSTANTIATE_TEST_SUITE_P(Commands, SettledWhileEnteringLines, ::testing::ValuesIn(kReadings),
                         [](const ::testing::TestParamInfo<Reading>& info) {
                             return std::string(info.param.name);
                         });

// What the commands above show changes on settling: "закрыть" raises the sections that hold the
// deviations of lines 1.1 and 3.1, on both switchboards.
TEST_F(SettledWhileEnteringLines, SettlingRaisesSectionsOnBothSwitchboards) {
    EnterTheLaterLine();
    ASSERT_FALSE(HasFatalFailure());
    const auto line = [](const std::string& name) -> const TCxemaGrupd& {
        const TSitid& panel = *PanelNumbered(1);
        for (const TCxemaGrupd* g :
             chains::Elements(panel.SchemeGroups, chains::SchemeLink{}, panel.SchemeGroupCount))
            if (g->GroupName == name) return *g;
        throw std::runtime_error("no line " + name);
    };
    const double supply = SwitchboardNumbered(1)->SwitchboardSection;
    const double line11 = line("1.1").CrossSection;
    const double feeder3 = PanelNumbered(3)->FeederSection;
    Click(Dan1->ok);
    EXPECT_GT(SwitchboardNumbered(1)->SwitchboardSection, supply);
    EXPECT_GT(line("1.1").CrossSection, line11);
    EXPECT_GT(PanelNumbered(3)->FeederSection, feeder3);
}

// The results windows opened beside the group line window between two lines, and once more
// after "закрыть", taken from the screen when VELTRANOVA_SCREENSHOTS names a folder.
TEST_F(SettledWhileEnteringLines, ScreenshotsOfResultsBetweenTwoLines) {
    const std::string folder = ScreenshotFolder();
    if (folder.empty()) GTEST_SKIP() << "VELTRANOVA_SCREENSHOTS not set";
    Form1->show();
    EnterTheLaterLine();
    ASSERT_FALSE(HasFatalFailure());
    // The grid's last columns hold the losses, deviations and fault currents.
    const auto captureResults = [&folder](const std::string& name) {
        CaptureWindow(*Form4, folder, name + ".png");
        QScrollBar& across = *Form4->StringGrid1->horizontalScrollBar();
        across.setValue(across.maximum());
        CaptureWindow(*Form4, folder, name + "-right.png");
    };
    CaptureWindow(*Dan1, folder, "between-lines-group-window.png");
    ShowGroupResults("1");
    captureResults("between-lines-groups-of-panel-1");
    Form1->N55->trigger();
    captureResults("between-lines-network");
    CaptureWindow(*Form1, folder, "between-lines-main-window.png");
    Click(Dan1->ok);
    ShowGroupResults("1");
    captureResults("closed-groups-of-panel-1");
    Form1->N55->trigger();
    captureResults("closed-network");
}

}  // namespace

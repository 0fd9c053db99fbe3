// The previews of the cable journals and the calculation tables lay out their pages at once and
// paint what a page shows only when it is shown, printed or written out, from the document as it
// stood when it was previewed. Every page, at both zooms and on paper, is what the same pages cut
// out of the whole document painted at once give, whatever becomes of the project afterwards.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "app/Mainform.h"
#include "documents/ConsumerTable.h"
#include "documents/JournalRows.h"
#include "documents/Kabj2.h"
#include "documents/PageGeometry.h"
#include "documents/Preview.h"
#include "documents/TablePainters.h"
#include "drawings/DrawingState.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "model/ProjectSettling.h"
#include "platform/Bitmap.h"
#include "platform/Conversions.h"
#include "platform/Image.h"
#include "platform/Printer.h"

namespace {

// A painter whose document is painted whole when the preview takes it, by the painter it stands
// for: the pages that pages painted on demand must equal.
class PaintedWhole : public PagePainter {
public:
    explicit PaintedWhole(PagePainter& painter) : painter_(painter) {}
    void Paint(platform::TBitmap& page, const PageRequest& request) override {
        painter_.Paint(page, request);
    }

private:
    PagePainter& painter_;
};

// Keeps every page printed as the drawing commands a printer's painter receives.
class PaperBackEnd : public platform::PrintBackEnd {
public:
    bool Begin(QPrinter&) override {
        pages.clear();
        StartPage();
        return true;
    }
    void NewPage() override {
        EndPage();
        StartPage();
    }
    void End() override { EndPage(); }
    platform::TCanvas& Canvas() override { return *canvas_; }
    // A4 at 600 dots per inch, less the margins.
    QSize PageSize() const override { return QSize(4760, 6736); }

    std::vector<QByteArray> pages;

private:
    void StartPage() {
        picture_ = std::make_unique<QPicture>();
        painter_ = std::make_unique<QPainter>(picture_.get());
        canvas_ = platform::TCanvas::CreateOnPainter(*painter_);
    }
    void EndPage() {
        canvas_.reset();
        painter_->end();
        pages.emplace_back(picture_->data(), int(picture_->size()));
    }

    std::unique_ptr<QPicture> picture_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<platform::TCanvas> canvas_;
};

// What a preview shows and prints.
struct Shown {
    int pages = 0;
    // The pages at full width, whole and as strips painted one by one, as a scrolled window
    // paints them; the pages at the reduced zoom.
    QImage full;
    QImage strips;
    QImage reduced;
    // Every page as printed.
    std::vector<QByteArray> printed;
};

// The first row where two images differ, or "" when they are the same.
std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull()) return "no picture";
    if (a.size() != b.size()) return "sizes differ";
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row)
        if (!std::equal(x.constScanLine(row), x.constScanLine(row) + x.bytesPerLine(),
                        y.constScanLine(row)))
            return "row " + std::to_string(row);
    return "";
}

enum Document { Journal, NetworkTable, ConsumersTable };

class PagesOnDemand : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        platform::SetPrintBackEnd(&paper_);
    }
    void TearDown() override {
        platform::SetPrintBackEnd(nullptr);
        TablesTest::TearDown();
    }

    // One switchboard: `panels` panels, the first with `groups` group lines.
    void Build(int panels, int groups) {
        TGrsed& sw = AddSwitchboard(1);
        for (int number = 1; number <= panels; ++number) {
            TSitid& panel = AddPanel(sw, number);
            if (number != 1) continue;
            for (int g = 1; g <= groups; ++g) {
                TCxemaGrupd& group = AddGroup(panel, "1." + platform::IntToStr(g), 2 + g % 3);
                // Values that differ from row to row, so that no row looks like its neighbour.
                group.LineLength = 10 + g;
                group.CrossSection = 1.5 + g % 4;
            }
        }
    }

    // The document previewed with that painter, as its command shows it.
    void Preview(Document document, PagePainter& painter) {
        Form1->PreviewZoom = 0;
        switch (document) {
            case Journal: {
                Form8->CableJournalPainter = &painter;
                Form8->JournalNumber = 0;
                Form1->DocumentKind = CableJournalDocument;
                const int rows = int(JournalEntries(*ProjectRoot, GeneralJournal, 0).size());
                Form8->PreviewCableJournal(GeneralJournal, rows, TForm8::JournalTitle(0, 0));
                break;
            }
            case NetworkTable: {
                Form8->NetworkTablePainter = &painter;
                Form1->DocumentKind = CalculationTablesDocument;
                int rows = 1 + ProjectRoot->SwitchboardCount;
                chains::ForEachSwitchboard(*ProjectRoot,
                                           [&](TGrsed& sw) { rows += sw.PanelCount; });
                Form8->PreviewCalcTables(0, rows,
                                         "Таблица расчетных данных распределительной сети.", 0, 0);
                break;
            }
            case ConsumersTable:
                Form8->ConsumerTablePainter = &painter;
                Form1->DocumentKind = CalculationTablesDocument;
                Form8->PreviewCalcTables(0, ConsumerTableRowCount(*ProjectRoot, 1), "Щит №1", 1, 1);
                break;
        }
    }

    // What the preview shows and prints: the pages at full width, then reduced by the preview
    // bar's zoom button, then every page printed through the print dialog.
    Shown Look() {
        Shown shown;
        shown.pages = Form1->DocumentPageCount(Form1->DocumentKind);
        EXPECT_NE(Form7->PageImage, nullptr);
        if (Form7->PageImage == nullptr) return shown;
        const platform::TBitmap& pages = Form7->PageImage->Picture();
        shown.full = pages.Image().copy();
        shown.strips = QImage(pages.Width(), pages.Height(), QImage::Format_Grayscale8);
        for (int top = 0; top < pages.Height(); top += 287) {
            QImage strip(pages.Width(), 287, QImage::Format_Grayscale8);
            pages.PaintRegion(strip, QPoint(0, top));
            QPainter onto(&shown.strips);
            onto.drawImage(QPoint(0, top), strip);
        }
        Click(Form1->ToolButton44);
        if (Form7->PageImage != nullptr) shown.reduced = Form7->PageImage->Picture().Image().copy();
        Click(Form1->ToolButton44);
        AnswerPrintDialog(shown.pages, 0, 0, 1, true);
        Click(Form1->ToolButton6);
        shown.printed = paper_.pages;
        return shown;
    }

    static void Click(QAction* action) {
        QTest::mouseClick(Form1->ToolBar11->widgetForAction(action), Qt::LeftButton);
    }

    static void ExpectSame(const Shown& onDemand, const Shown& whole) {
        EXPECT_EQ(onDemand.pages, whole.pages);
        EXPECT_EQ(FirstDifference(onDemand.full, whole.full), "");
        EXPECT_EQ(FirstDifference(onDemand.strips, whole.full), "");
        EXPECT_EQ(FirstDifference(onDemand.reduced, whole.reduced), "");
        ASSERT_EQ(onDemand.printed.size(), whole.printed.size());
        for (std::size_t page = 0; page < whole.printed.size(); ++page) {
            SCOPED_TRACE("printed page " + std::to_string(page + 1));
            EXPECT_FALSE(whole.printed[page].isEmpty());
            EXPECT_TRUE(onDemand.printed[page] == whole.printed[page]);
        }
    }

    static PagePainter& PainterOf(Document document) {
        return document == Journal        ? *Form8->CableJournalPainter
               : document == NetworkTable ? *Form8->NetworkTablePainter
                                          : *Form8->ConsumerTablePainter;
    }

    PaperBackEnd paper_;
};

struct DocumentCase {
    const char* name;
    Document document;
    int panels;
    int groups;
    int pages;
};

// Pages hold 33 rows. The general journal has a row for the switchboard, one for each panel and
// one for each group line; the consumers table one for each group line of its panel; the network
// table one for the switchboard and one for each panel.
const DocumentCase kDocuments[] = {
    {"journal of 33 rows, one page exactly", Journal, 1, 31, 1},
    {"journal of 34 rows, one row on page 2", Journal, 1, 32, 2},
    {"journal of 70 rows, 4 rows on page 3", Journal, 2, 66, 3},
    {"consumers table of 66 rows, two pages exactly", ConsumersTable, 1, 66, 2},
    {"consumers table of 67 rows, one row on page 3", ConsumersTable, 1, 67, 3},
    {"network table of 100 rows, one row on page 4", NetworkTable, 99, 0, 4},
};

}  // namespace

TEST_F(PagesOnDemand, EveryPageIsThatPageOfTheWholeDocument) {
    for (const DocumentCase& c : kDocuments) {
        SCOPED_TRACE(c.name);
        DeleteProjectTree(ProjectRoot);
        ProjectRoot = new TGrsed;
        Build(c.panels, c.groups);
        PagePainter& painter = PainterOf(c.document);
        PaintedWhole whole(painter);
        Preview(c.document, whole);
        const Shown expected = Look();
        EXPECT_EQ(expected.pages, c.pages);
        Preview(c.document, painter);
        ExpectSame(Look(), expected);
        Form7->close();
    }
}

// A line entered in the group line window while the preview stays open, or the project closed
// and another one started, leaves the pages as they were previewed: what a page shows later is
// painted from the rows as they stood then.
TEST_F(PagesOnDemand, PagesShownLaterShowTheDocumentAsPreviewed) {
    for (Document document : {Journal, NetworkTable, ConsumersTable}) {
        SCOPED_TRACE(int(document));
        DeleteProjectTree(ProjectRoot);
        ProjectRoot = new TGrsed;
        Build(40, 40);
        PagePainter& painter = PainterOf(document);
        PaintedWhole whole(painter);
        Preview(document, whole);
        const Shown expected = Look();
        Preview(document, painter);
        // The user turns to the group line window and enters a line there.
        QTest::mouseClick(Dan1, Qt::LeftButton);
        // Every value the pages show changed, and a line more on the first panel.
        chains::ForEachSwitchboard(*ProjectRoot, [&](TGrsed& sw) {
            sw.SwitchboardCableName = "Ж";
            sw.SwitchboardInstalledPower = 99;
            chains::ForEachPanelOf(sw, sw.PanelCount, [&](TSitid& panel) {
                panel.PanelNumber += 100;
                panel.FeederCableName = "Ж";
                panel.InstalledPower = 77;
                chains::StepCursor(panel.SchemeGroups, chains::SchemeLink{}, panel.SchemeGroupCount,
                                   [](TCxemaGrupd& group) {
                                       group.CableName = "Ж";
                                       group.CrossSection = 240;
                                   });
            });
        });
        AddGroup(*ProjectRoot->Switchboards.First->Panels.First, "9.9", 4);
        const Shown changed = Look();
        ExpectSame(changed, expected);
        // The project closed and another one started.
        DeleteProjectTree(ProjectRoot);
        ProjectRoot = new TGrsed;
        AddSwitchboard(5);
        ExpectSame(Look(), expected);
        Form7->close();
    }
}

// A journal of 40 pages, its pages past the first laid out a few at a time as they are read,
// gives at both zooms, as strips read from the end and whole, the pixels of the same pages laid out
// at once on a picture that keeps its pixels. One switchboard, one panel of 1,300 lines: 1,302
// rows, 39 full pages of 33 and 15 rows on page 40.
TEST_F(PagesOnDemand, PagesLaidOutAsReadAreThePagesLaidOutAtOnce) {
    Build(1, 1300);
    const auto look = [&](bool keepPixels) {
        platform::TBitmap::KeepPixels(keepPixels);
        Form1->PreviewZoom = 0;
        Form1->DocumentKind = CableJournalDocument;
        Form8->JournalNumber = 0;
        Form8->PreviewCableJournal(GeneralJournal, 1302, TForm8::JournalTitle(0, 0));
        Shown shown;
        shown.pages = Form8->JournalPageCount;
        // As strips from the last page up, as a user who turns to the end first sees them; then
        // whole.
        const platform::TBitmap& pages = Form7->PageImage->Picture();
        shown.strips = QImage(pages.Width(), pages.Height(), QImage::Format_Grayscale8);
        for (int top = pages.Height() / 287 * 287; top >= 0; top -= 287) {
            QImage strip(pages.Width(), 287, QImage::Format_Grayscale8);
            pages.PaintRegion(strip, QPoint(0, top));
            QPainter onto(&shown.strips);
            onto.drawImage(QPoint(0, top), strip);
        }
        shown.full = pages.Image().copy();
        Click(Form1->ToolButton44);
        shown.reduced = Form7->PageImage->Picture().Image().copy();
        Click(Form1->ToolButton44);
        Form7->close();
        platform::TBitmap::KeepPixels(false);
        return shown;
    };
    const Shown atOnce = look(true);
    const Shown asRead = look(false);
    EXPECT_EQ(atOnce.pages, 40);
    EXPECT_EQ(asRead.pages, 40);
    EXPECT_EQ(FirstDifference(asRead.full, atOnce.full), "");
    EXPECT_EQ(FirstDifference(asRead.strips, atOnce.full), "");
    EXPECT_EQ(FirstDifference(asRead.reduced, atOnce.reduced), "");
}

namespace {

// The whole view of the preview's first page, 800 x 1000 px, painted as a window paints it.
QImage FirstView() {
    QImage view(800, 1000, QImage::Format_Grayscale8);
    Form7->PageImage->Picture().PaintRegion(view, QPoint(0, 0));
    return view;
}

struct JournalCase {
    const char* name;
    int kind;
    int number;
};

// Each kind of journal, and the panel journals of a panel whose stored line count is below its
// chain's length and of one whose count is above it.
const JournalCase kJournals[] = {
    {"general journal", GeneralJournal, 0},
    {"section journal", SectionJournal, 0},
    {"journal of switchboard 1", SwitchboardJournal, 1},
    {"journal of panel 2, count below its chain", PanelJournal, 2},
    {"journal of panel 3, count above its chain", PanelJournal, 3},
    {"journal of panel 7", PanelJournal, 7},
};

}  // namespace

// The rows of a journal are read from the project as the preview's pages first show them, for
// as long as the project is the one the preview opened on. Shown first: the first page; then the
// user turns to another window and the project changes; every page shown, reduced or printed
// after that is the journal as it stood when the preview opened. The project's stored line
// counts differ from its chains in places, and panels without lines stand between others:
// switchboard 1 has panels 1 to 5 with 0, 40 (30 counted), 70 (80 counted), 3 and 66 lines,
// switchboard 2 panels 6 and 7 with 50 lines each. The general journal has 2 + 7 + 30 + 70 + 3 +
// 66 + 50 + 50 = 278 rows on 9 pages.
TEST_F(PagesOnDemand, JournalPagesReadAsShownAreTheJournalAsPreviewed) {
    const auto build = [this] {
        DeleteProjectTree(ProjectRoot);
        ProjectRoot = new TGrsed;
        const int lines[] = {0, 40, 70, 3, 66, 50, 50};
        TGrsed* sw = &AddSwitchboard(1);
        for (int number = 1; number <= 7; ++number) {
            if (number == 6) sw = &AddSwitchboard(2);
            TSitid& panel = AddPanel(*sw, number);
            for (int g = 1; g <= lines[number - 1]; ++g) {
                TCxemaGrupd& group = AddGroup(
                    panel, platform::IntToStr(number) + "." + platform::IntToStr(g), 2 + g % 3);
                group.LineLength = 10 + g;
            }
        }
        ProjectRoot->FindPanel(2);
        ProjectRoot->CurrentPanel()->SchemeGroupCount = 30;
        ProjectRoot->FindPanel(3);
        ProjectRoot->CurrentPanel()->SchemeGroupCount = 80;
    };
    PagePainter& painter = *Form8->CableJournalPainter;
    PaintedWhole whole(painter);
    for (const JournalCase& c : kJournals) {
        SCOPED_TRACE(c.name);
        build();
        Form8->CableJournalPainter = &whole;
        Form1->FillCableJournal(c.kind, c.number);
        Form8->ToolButton1->trigger();
        const Shown expected = Look();
        const QImage expectedView = FirstView();
        if (c.kind == GeneralJournal) {
            EXPECT_EQ(expected.pages, 9);
        }
        Form7->close();

        build();
        Form8->CableJournalPainter = &painter;
        Form1->FillCableJournal(c.kind, c.number);
        Form8->ToolButton1->trigger();
        EXPECT_EQ(FirstDifference(FirstView(), expectedView), "");
        QTest::mouseClick(Dan1, Qt::LeftButton);
        // Every text of every row changed, and a line more on panel 5.
        chains::ForEachSwitchboard(*ProjectRoot, [](TGrsed& sw) {
            sw.SwitchboardCableName = "Ж";
            chains::ForEachPanelOf(sw, sw.PanelCount, [](TSitid& panel) {
                panel.FeederCableName = "Ж";
                for (TCxemaGrupd* group = panel.SchemeGroups.First; group != nullptr;
                     group = group->SchemeGroups.Next) {
                    group->CableName = "Ж";
                    group->LineLength = 999;
                }
            });
        });
        ProjectRoot->FindPanel(5);
        AddGroup(*ProjectRoot->CurrentPanel(), "5.99", 4);
        ExpectSame(Look(), expected);
        Form7->close();
    }
    Form8->CableJournalPainter = &painter;
}

namespace {

// A change made between the filling of the journal window and its preview, and the rows of the
// general journal after it.
struct ChangeBeforePreview {
    const char* name;
    std::function<void()> change;
    int rows;
};

// Panel 2's last group line leaves its chain; its stored count moves with it when `counted`. No
// cursor of the tree moves.
void CutLastLineOfPanel2(bool counted) {
    TSitid& panel = *ProjectRoot->Switchboards.First->Panels.First->Panels.Next;
    TCxemaGrupd* before = panel.SchemeGroups.First;
    while (before->SchemeGroups.Next != panel.SchemeGroups.Last) before = before->SchemeGroups.Next;
    delete panel.SchemeGroups.Last;
    before->SchemeGroups.Next = nullptr;
    panel.SchemeGroups.Last = before;
    if (counted) --panel.SchemeGroupCount;
}

}  // namespace

// The journal window's grid is filled from the project as it stands; its preview, made later,
// shows the project as it stands then, whatever changed since and however. Switchboard 1 has
// panel 1 with 20 group lines and panel 2 with 11: 1 + 2 + 31 = 34 rows, two pages of
// (1029 - 181) / 25 = 33 rows. Each change below takes one line off panel 2: 33 rows, one page.
// Cut off silently, a line is seen only because something was done first that changes a
// project: a command tells the readers first, a user turns to another window, the project is
// closed.
TEST_F(PagesOnDemand, AChangeBetweenTheJournalWindowAndItsPreviewIsInThePreview) {
    const auto build = [this] {
        DeleteProjectTree(ProjectRoot);
        ProjectRoot = new TGrsed;
        TGrsed& sw = AddSwitchboard(1);
        for (auto [number, lines] : {std::pair{1, 20}, {2, 11}}) {
            TSitid& panel = AddPanel(sw, number);
            for (int g = 1; g <= lines; ++g)
                AddGroup(panel, platform::IntToStr(number) + "." + platform::IntToStr(g), 4);
        }
    };
    const ChangeBeforePreview changes[] = {
        {"the line and its count taken off without a word", [] { CutLastLineOfPanel2(true); }, 33},
        {"a command under way, then the line cut off",
         [] {
             settling::BeforeChange();
             CutLastLineOfPanel2(false);
         },
         33},
        {"a click in the main window, then the line cut off",
         [] {
             QTest::mouseClick(Form1, Qt::LeftButton);
             CutLastLineOfPanel2(false);
         },
         33},
        {"the project closed and opened again without the line",
         [&build] {
             build();
             CutLastLineOfPanel2(true);
         },
         33},
        {"nothing", [] {}, 34},
    };
    for (const ChangeBeforePreview& c : changes) {
        SCOPED_TRACE(c.name);
        // The journal filled after the change: the preview the others must show.
        build();
        c.change();
        Form1->FillCableJournal(GeneralJournal, 0);
        EXPECT_EQ(Form8->TableRowCount, c.rows);
        Form8->ToolButton1->trigger();
        EXPECT_EQ(Form8->JournalPageCount, c.rows > 33 ? 2 : 1);
        const Shown expected = Look();
        Form7->close();

        build();
        Form1->FillCableJournal(GeneralJournal, 0);
        EXPECT_EQ(Form8->TableRowCount, 34);
        c.change();
        Form8->ToolButton1->trigger();
        EXPECT_EQ(Form8->JournalPageCount, c.rows > 33 ? 2 : 1);
        ExpectSame(Look(), expected);
        Form7->close();
    }
}

namespace {

// RowsPainter's document taken as its rows: each part is painted when a page shows it, and the
// rows asked for are kept.
class RowsOnDemand : public RowsPainter {
public:
    std::unique_ptr<TakenDocument> Take(const PageRequest& request) override {
        const int rows = request.rows;
        return TakeRows(rows, [this, rows](platform::TCanvas& canvas, RowSpan span) {
            spans.push_back(span);
            for (std::size_t row = span.From(); row < span.To(rows); ++row) {
                canvas.MoveTo(0, 181 + 25 * int(row));
                canvas.LineTo(800, 181 + 25 * int(row));
            }
            if (rows > 0 && span.To(rows) == std::size_t(rows) && span.From() < span.To(rows)) {
                canvas.Brush.SetColor(platform::clBlack);
                canvas.FillRect(platform::Rect(0, 181 + 25 * (rows - 1), 800, 181 + 25 * rows));
            }
        });
    }

    // Whether the rows painted since the last look lie on those pages, or among the three rows
    // beside each that a page's part holds; and whether every row of the pages `whole` was
    // painted. Each look starts afresh.
    bool PaintedOnly(std::vector<int> on, std::vector<int> whole, int rows) {
        std::vector<bool> painted(std::size_t(rows), false);
        bool inside = true;
        for (const RowSpan& span : spans) {
            for (std::size_t row = span.From(); row < span.To(std::size_t(rows)); ++row) {
                painted[row] = true;
                const int page = int(row) / pages::RowsPerPage() + 1;
                const int place = int(row) % pages::RowsPerPage();
                const auto listed = [&](int p) {
                    return std::find(on.begin(), on.end(), p) != on.end();
                };
                if (!listed(page) && !(place < 3 && listed(page - 1)) &&
                    !(place >= pages::RowsPerPage() - 3 && listed(page + 1)))
                    inside = false;
            }
        }
        spans.clear();
        for (int page : whole)
            for (int row = pages::FirstRowOfPage(page);
                 row < pages::FirstRowOfPage(page) + pages::RowsOnPage(page, rows); ++row)
                if (!painted[std::size_t(row)]) return false;
        return inside;
    }

    std::vector<RowSpan> spans;
};

}  // namespace

// The general journal of a project of 40 switchboards x 30 panels x 30 lines: 37,240 rows on
// 1,129 pages. Previewing it paints none of them; the window paints the pages it shows as the
// user pages through them, and printing paints the pages it prints.
TEST_F(PagesOnDemand, OnlyThePagesShownOrPrintedArePainted) {
    const int rows = 37240;
    Form1->resize(1024, 1300);
    Form1->show();
    RowsOnDemand painter;
    Form8->CableJournalPainter = &painter;
    Form1->DocumentKind = CableJournalDocument;
    Form8->PreviewCableJournal(0, rows, "Кабельный журнал (общий). ");
    ASSERT_EQ(Form8->JournalPageCount, 1129);
    EXPECT_TRUE(painter.spans.empty());

    auto* area = Form7->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    const auto shown = [&] {
        return area->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The window, about a page high, shows page 1, and of page 2 the heading block that it
    // repeats from page 1.
    shown();
    EXPECT_TRUE(painter.PaintedOnly({1}, {1}, rows));

    // To the end: the last page, and the heading block of page 1 that it repeats. Its last row,
    // filled black, is at page rows 556 to 581 of the last page, whose content starts at
    // trunc(1128 x 1035.294 + 12) = 1,167,823 and is 1012 px high for 1029.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_End);
    const QImage end = shown();
    EXPECT_TRUE(painter.PaintedOnly({1, 1128, 1129}, {1129}, rows));
    const QPoint image = Form7->PageImage->mapTo(area->viewport(), QPoint(0, 0));
    const int rowMiddle = 1167823 + (556 + 12) * 1012 / 1029;
    EXPECT_EQ(end.pixel(image.x() + 400, image.y() + rowMiddle), qRgb(0, 0, 0));
    EXPECT_EQ(end.pixel(image.x() + 400, image.y() + rowMiddle + 40), qRgb(255, 255, 255));

    // Three pages back.
    for (int key = 0; key < 3; ++key) QTest::keyClick(bar, Qt::Key_PageUp);
    shown();
    EXPECT_TRUE(painter.PaintedOnly({1, 1124, 1125, 1126, 1127, 1128, 1129}, {1126}, rows));

    // Pages 500 and 501 printed: their rows, and the heading block they repeat.
    AnswerPrintDialog(1129, 500, 501, 1, true);
    QTest::mouseClick(Form1->ToolBar11->widgetForAction(Form1->ToolButton6), Qt::LeftButton);
    responder_.VerifyDone();
    EXPECT_EQ(paper_.pages.size(), 2u);
    EXPECT_TRUE(painter.PaintedOnly({1, 500, 501}, {500, 501}, rows));
}

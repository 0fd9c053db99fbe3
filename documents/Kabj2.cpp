#include "documents/Kabj2.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidgetItem>
#include <algorithm>
#include <iterator>
#include <string_view>

#include "app/Mainform.h"
#include "documents/ConsumerTable.h"
#include "documents/JournalRows.h"
#include "documents/NetworkTable.h"
#include "documents/PageGeometry.h"
#include "documents/PagePainter.h"
#include "documents/Preview.h"
#include "documents/ResultTable.h"
#include "documents/TablePainters.h"
#include "drawings/DrawingState.h"
#include "model/Classd.h"
#include "model/ProjectSettling.h"
#include "platform/Conversions.h"
#include "platform/Events.h"
#include "platform/Image.h"
#include "platform/PictureRecord.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(725, 310);
    setProperty("Tag", 0);
    // The heading keeps its whole text in the desktop's font; the journal's kind follows it.
    Label1->ensurePolished();
    Label1->resize(Label1->sizeHint().width(), Label1->height());
    Label2->move(std::max(Label2->x(), Label1->geometry().right() + 5), Label2->y());
    // "&Закрыть" closes the window by its kind.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    networkTablePainter_ = std::make_unique<NetworkTablePages>();
    consumerTablePainter_ = std::make_unique<ConsumerTablePages>();
    cableJournalPainter_ = std::make_unique<CableJournalPages>(JournalNumber);
    NetworkTablePainter = networkTablePainter_.get();
    ConsumerTablePainter = consumerTablePainter_.get();
    CableJournalPainter = cableJournalPainter_.get();
    struct Command {
        QAction* item;
        void (TForm8::*handler)();
    };
    const Command commands[] = {
        {N2, &TForm8::N2Click},   {ToolButton1, &TForm8::N2Click},
        {N3, &TForm8::N3Click},   {ToolButton3, &TForm8::N3Click},
        {N6, &TForm8::N6Click},   {ToolButton5, &TForm8::N6Click},
        {N7, &TForm8::N7Click},   {ToolButton7, &TForm8::N7Click},
        {N10, &TForm8::N10Click}, {ToolButton9, &TForm8::N10Click},
    };
    for (const Command& command : commands) platform::OnClick(command.item, this, command.handler);
    platform::OnClick(BitBtn2, this, &TForm8::BitBtn2Click);
}

TForm8::~TForm8() = default;

int TForm8::JournalKind() const {
    return property("Tag").toInt();
}

void TForm8::SetJournalHeader() {
    static const char* const headings[] = {
        "№", "Обозначение кабеля", "Начало.", "Конец.", "Марка.", "Сечение.", "Длина.",
    };
    static_assert(std::size(headings) == kJournalGridCells);
    if (StringGrid1->rowCount() < 1) StringGrid1->setRowCount(1);
    for (int column = 0; column < kJournalGridCells; ++column)
        StringGrid1->setItem(0, column, new QTableWidgetItem(QString::fromUtf8(headings[column])));
}

void TForm8::FillGeneralJournal() {
    FillJournal(GeneralJournal, 0);
}

void TForm8::FillSectionJournal() {
    FillJournal(SectionJournal, 0);
}

void TForm8::FillSwitchboardJournal(int switchboardNumber) {
    FillJournal(SwitchboardJournal, switchboardNumber);
}

void TForm8::FillPanelJournal(int panelNumber) {
    FillJournal(PanelJournal, panelNumber);
}

void TForm8::FillJournal(int journalKind, int number) {
    JournalNumber = number;
    std::vector<JournalEntry> entries;
    // The walk that fills the grid lays out the pages of the preview that may follow.
    if (TGrsed* project = settling::SettledProject())
        cableJournalPainter_->Keep(*project, journalKind,
                                   JournalLayout(*project, journalKind, number, entries), *this);
    else
        cableJournalPainter_->ForgetLayout();
    const int n = static_cast<int>(entries.size());
    StringGrid1->setUpdatesEnabled(false);
    // An empty journal keeps one data row, its cells empty.
    StringGrid1->setRowCount(std::max(n, 1) + 1);
    for (int column = 0; column < kJournalGridCells; ++column)
        StringGrid1->setItem(1, column, new QTableWidgetItem());
    for (int row = 1; row <= n; ++row) {
        const std::vector<std::string> cells = JournalGridRow(entries[row - 1], row);
        for (int column = 0; column < kJournalGridCells; ++column)
            StringGrid1->setItem(row, column,
                                 new QTableWidgetItem(QString::fromStdString(cells[column])));
    }
    // Each journal starts from the designed widths; a column is widened where its texts need it.
    for (int column = 0; column < kJournalGridCells; ++column)
        StringGrid1->setColumnWidth(column, StringGrid1->horizontalHeader()->defaultSectionSize());
    WidenColumnsToTexts(*StringGrid1);
    // A journal starts at its first row and column, without the cell the last one was left on.
    StringGrid1->setCurrentItem(nullptr);
    StringGrid1->clearSelection();
    StringGrid1->horizontalScrollBar()->setValue(0);
    StringGrid1->verticalScrollBar()->setValue(0);
    StringGrid1->setUpdatesEnabled(true);
    TableRowCount = n;
}

std::string TForm8::JournalTitle(int journalKind, int number) {
    switch (journalKind) {
        case GeneralJournal:
            return "Кабельный журнал (общий). ";
        case SectionJournal:
            return "Кабельный журнал (Секция КТП - Грщ). ";
        case SwitchboardJournal:
            return "Кабельный журнал (Грщ №" + platform::IntToStr(number) + ")";
        case PanelJournal:
            return "Кабельный журнал (Щит №" + platform::IntToStr(number) + ")";
        default:
            return "";
    }
}

void TForm8::N2Click() {
    PreviewJournal();  // "Предварительный просмотр"
}

void TForm8::PreviewJournal() {
    close();
    // The journal as the project stands now, a line entered since the window opened included.
    // The project this journal was made from may have been closed since.
    TGrsed* project = settling::SettledProject();
    if (project == nullptr || Form1 == nullptr) return;
    const int kind = JournalKind();
    PreviewTitle = JournalTitle(kind, JournalNumber);
    // The rows as the tree holds them now: panels or lines may have gone since the grid was
    // filled. The journal's painter takes the pages from the same layout.
    const int rows = static_cast<int>(cableJournalPainter_->LayOut(*project, kind));
    Form1->SetZoomButtonImage(121);
    Form1->PreviewZoom = 0;
    Form1->DocumentKind = CableJournalDocument;
    try {
        PreviewCableJournal(kind, rows, PreviewTitle);
    } catch (...) {
        cableJournalPainter_->ForgetLayout();
        throw;
    }
    // Another painter in its place took the journal without it.
    cableJournalPainter_->ForgetLayout();
}

void TForm8::N3Click() {
    close();  // "Выход"
}

void TForm8::N6Click() {
    if (Form1 != nullptr) Form1->N18Click();  // "Провода и кабели"
}

void TForm8::N7Click() {
    if (Form1 != nullptr) Form1->N19Click();  // "Трансформаторы"
}

void TForm8::N10Click() {
    if (Form1 != nullptr) Form1->N20Click();  // "Автоматы"
}

void TForm8::BuildNetworkTableRows(std::vector<std::string>& cells) {
    TGrsed* project = settling::SettledProject();
    if (project == nullptr) return;
    for (const NetworkTableEntry& entry : NetworkTableEntries(*project)) {
        const std::vector<std::string> row = NetworkReportRow(entry);
        cells.insert(cells.end(), row.begin(), row.end());
    }
}

void TForm8::BuildCableJournalRows(std::vector<std::string>& cells, int journalKind, int number) {
    TGrsed* project = settling::SettledProject();
    if (project == nullptr) return;
    for (const JournalEntry& entry : JournalEntries(*project, journalKind, number)) {
        const std::vector<std::string> row = JournalReportRow(entry, journalKind);
        cells.insert(cells.end(), row.begin(), row.end());
    }
}

void TForm8::BuildConsumerTableRows(std::vector<std::string>& cells, int panelNumber) {
    TGrsed* project = settling::SettledProject();
    if (project == nullptr) return;
    for (const std::vector<std::string>& row : ConsumerTableRows(*project, panelNumber))
        cells.insert(cells.end(), row.begin(), row.end());
}

void TForm8::PreviewCalcTables(int painterArgument, int rows, const std::string& title,
                               std::uint8_t tableKind, int panelNumber) {
    PagePainter* painter = tableKind == 0   ? NetworkTablePainter
                           : tableKind == 1 ? ConsumerTablePainter
                                            : nullptr;
    // The network table's rows count its heading row as well.
    const int dataRows = tableKind == 0 ? rows - 1 : rows;
    PreviewPaintedPages(painter, PageRequest{painterArgument, rows, title, 1, panelNumber},
                        dataRows, TablePageCount);
}

void TForm8::PreviewCableJournal(int journalKind, int rows, const std::string& title) {
    PreviewPaintedPages(CableJournalPainter, PageRequest{journalKind, rows, title, 1, 0}, rows,
                        JournalPageCount);
}

namespace {

// Pages laid into the preview's picture as one part, painted when something first reads it.
constexpr int kPagesAPart = 16;

// What the pages of a preview are cut from, kept for as long as a page may still be painted.
struct PagesSource {
    std::unique_ptr<TakenDocument> document;
    mutable platform::TBitmap blank;
    const platform::TCanvas& Canvas() const {
        return document != nullptr ? document->Canvas() : *blank.Canvas();
    }
};

constexpr std::string_view kPageNumberLead = "Лист № ";

std::string PageNumberText(int n) {
    return std::string(kPageNumberLead) + platform::IntToStr(n);
}

// Pages `first` to `last` of `count`, each its whole rows of `dataRows` under the heading block,
// cut out of the document.
void DrawPages(platform::TCanvas& canvas, const platform::TCanvas& source, int first, int last,
               int count, int dataRows) {
    for (int n = first; n <= last; ++n) {
        for (const pages::TableBand& band : pages::TablePageBands(n, dataRows))
            canvas.CopyRect(pages::BandInPage(n, band), source, band.source);
        if (n > 1) DrawPageGap(canvas, pages::PageRow(n - 1), pages::kPageWidth);
        if (count > 1)
            canvas.TextOut(2, pages::PageRow(n - 1, pages::kPageWidth, 2), PageNumberText(n));
    }
}

// Lays pages `first` to `last` into the picture as a part painted when first read; false when
// the picture takes no parts.
bool PlacePages(platform::TBitmap& picture, platform::TCanvas& canvas,
                const std::shared_ptr<const PagesSource>& source,
                const std::shared_ptr<platform::PictureRecord>& store, int first, int last,
                int count, int dataRows) {
    platform::PartSize most;
    for (int n = first; n <= last; ++n) {
        const std::size_t copies = pages::TablePageBandCount(n, dataRows);
        most.operations += copies + (n > 1 ? 1 : 0) + (count > 1 ? 1 : 0);
        most.copies += copies;
        if (count > 1) most.textBytes += kPageNumberLead.size() + platform::IntToStr(n).size();
    }
    // The gap's band reaches half its pen above and below the pages' bounds.
    const int top = pages::PageRow(first - 1) - pages::kGapPenWidth;
    const int bottom = pages::PageRow(last) + pages::kGapPenWidth;
    const platform::DeferredPart::Start start{canvas.Pen, canvas.Brush, canvas.Font,
                                              canvas.PenPos()};
    auto part = std::make_shared<const platform::DeferredPart>(
        QRect(0, top, pages::kPageWidth, bottom - top), most.operations, most, start,
        [source, first, last, count, dataRows](platform::TCanvas& c) {
            DrawPages(c, source->Canvas(), first, last, count, dataRows);
        },
        store);
    if (!picture.AppendPart(std::move(part))) return false;
    // The canvas as drawing the pages leaves it: the pen put back after a gap, the pen's place
    // after the last page's number.
    if (last > 1) canvas.Pen = platform::TPen();
    if (count > 1)
        canvas.SetPenPos(platform::TPoint{2 + canvas.TextWidth(PageNumberText(last)),
                                          pages::PageRow(last - 1, pages::kPageWidth, 2)});
    return true;
}

}  // namespace

void TForm8::PreviewPaintedPages(PagePainter* painter, const PageRequest& request, int dataRows,
                                 int& pageCount) {
    if (Form1 == nullptr || Form7 == nullptr) return;
    Form7->RestoreCaption();
    const int count = pages::TablePageCount(dataRows);
    pageCount = count;
    Form1->ComposePreview(
        pages::kPageWidth, pages::ImageHeight(count),
        [&](platform::TCanvas& canvas) {
            // Every page is cut out of the document as the painter takes it now; what a page
            // shows of it is painted when the page is shown, printed or written out. The first
            // page is laid out at once, the others a few at a time when first read. Without a
            // painter the pages stay blank.
            auto source = std::make_shared<PagesSource>();
            source->blank.SetPixelFormat(platform::pfGray8);
            if (painter != nullptr) source->document = painter->Take(request);
            DrawPages(canvas, source->Canvas(), 1, 1, count, dataRows);
            platform::TBitmap& picture = Form7->PageImage->Picture();
            auto store = std::make_shared<platform::PictureRecord>();
            for (int first = 2; first <= count; first += kPagesAPart) {
                const int last = std::min(count, first + kPagesAPart - 1);
                if (!PlacePages(picture, canvas, source, store, first, last, count, dataRows))
                    DrawPages(canvas, source->Canvas(), first, last, count, dataRows);
            }
        },
        platform::pfGray8);
}

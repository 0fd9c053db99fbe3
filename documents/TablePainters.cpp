#include "documents/TablePainters.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "documents/ConsumerTable.h"
#include "documents/JournalRows.h"
#include "documents/NetworkTable.h"
#include "documents/PageGeometry.h"
#include "documents/Preview.h"
#include "model/Classd.h"
#include "model/ProjectSettling.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Cp1251.h"
#include "platform/PictureRecord.h"

using platform::TCanvas;

namespace {

constexpr int kBodyTop = 180;
constexpr int kRowPitch = 25;

int RowLine(int i) {
    return kBodyTop + kRowPitch * i;
}

int RowText(int i) {
    return 185 + kRowPitch * i;
}

void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

struct Label {
    int x, y;
    const char* text;
};

void Labels(TCanvas& c, std::initializer_list<Label> labels) {
    for (const Label& l : labels) c.TextOut(l.x, l.y, l.text);
}

// What every table page starts with: white brush, the title in size 14, the heading frame, then
// size 8 for the rest.
void Frame(TCanvas& c, const std::string& title, int frameLeft, int frameRight) {
    c.Brush.SetColor(platform::clWhite);
    c.Font.SetSize(14);
    c.TextOut(50, 50, title);
    c.Rectangle(frameLeft, 100, frameRight, kBodyTop);
    c.Font.SetSize(8);
}

void SizePage(platform::TBitmap& page, int rows) {
    page.SetSize(pages::kPageWidth, PaintedDocumentHeight(rows));
}

constexpr RowSpan kAllRows{};

// Appends what a canvas draws to a picture record.
class RecordDevice : public platform::TCanvasDevice {
public:
    explicit RecordDevice(platform::PictureRecord& record) : record_(record) {}
    void Execute(const platform::CanvasOp& op, const platform::CopySource& source) override {
        record_.Append(op, source);
    }
    void ExecuteView(const platform::OpView& view) override { record_.Append(view); }
    int PixelsPerInchY() const override { return 96; }

private:
    platform::PictureRecord& record_;
};

// A document whose rows are painted a few pages at a time, when a copy reads them: the part for
// an area holds the title, heading block and frame and the rows of the pages the area reaches,
// with rows beside them whose texts and lines may reach into those pages, each operation as the
// whole document paints it and in its order. The parts painted last are kept, since the preview
// reads the first page's heading block again for every page it shows.
class RowParts : public platform::PictureParts {
public:
    using PaintRows = std::function<void(TCanvas&, RowSpan)>;
    explicit RowParts(PaintRows paint) : paint_(std::move(paint)) {}

    platform::CopySource PartFor(const platform::TRect& area) const override {
        // A copy to paper reads a pixel or two around what it copies; the rows beside cover
        // them, and the neighbouring page is not painted for them.
        const std::int64_t top = area.Top;
        const std::int64_t bottom = std::int64_t(area.Bottom) - 1;
        const std::int64_t inset = std::clamp<std::int64_t>((bottom - top) / 2, 0, kEdge);
        const std::int64_t firstPage = PageAt(top + inset);
        const std::int64_t lastPage = PageAt(bottom - inset);
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            if (kept_[i].firstPage != firstPage || kept_[i].lastPage != lastPage) continue;
            std::rotate(kept_.begin(), kept_.begin() + std::ptrdiff_t(i),
                        kept_.begin() + std::ptrdiff_t(i) + 1);
            return kept_.front().source;
        }
        auto record = std::make_shared<platform::PictureRecord>();
        {
            TCanvas canvas(std::make_unique<RecordDevice>(*record));
            const std::int64_t rowsPerPage = pages::RowsPerPage();
            paint_(canvas, RowSpan{(firstPage - 1) * rowsPerPage - kBesideRows,
                                   lastPage * rowsPerPage + kBesideRows});
        }
        platform::CopySource part;
        part.count = record->Count();
        part.record = std::move(record);
        kept_.insert(kept_.begin(), Part{firstPage, lastPage, part});
        if (kept_.size() > kKeptParts) kept_.pop_back();
        return part;
    }

private:
    // A row's lines and texts reach less than two rows above and below it.
    static constexpr std::int64_t kBesideRows = 3;
    static constexpr std::int64_t kEdge = 2;
    static constexpr std::size_t kKeptParts = 4;

    // The page whose rows hold the picture's row y (the first page above the first row).
    static std::int64_t PageAt(std::int64_t y) {
        const std::int64_t row = std::max<std::int64_t>(y - pages::kFirstRowTop, 0) / kRowPitch;
        return row / pages::RowsPerPage() + 1;
    }

    struct Part {
        std::int64_t firstPage;
        std::int64_t lastPage;
        platform::CopySource source;
    };

    PaintRows paint_;
    // The latest first.
    mutable std::vector<Part> kept_;
};

// The document the preview cuts its pages from: a picture as high as the whole document, painted
// a part at a time.
class PartlyPaintedDocument : public TakenDocument {
public:
    PartlyPaintedDocument(int rows, RowParts::PaintRows paint)
        : canvas_(platform::CreatePartsDevice(std::make_shared<RowParts>(std::move(paint)),
                                              pages::kPageWidth, PaintedDocumentHeight(rows),
                                              true)) {}
    const TCanvas& Canvas() const override { return canvas_; }

private:
    TCanvas canvas_;
};

// The document as taken, kept for its parts to be painted by `paint` when they are shown.
template <typename Document>
std::unique_ptr<TakenDocument> Keep(Document document, int rows,
                                    void (*paint)(TCanvas&, const Document&, RowSpan)) {
    auto kept = std::make_shared<const Document>(std::move(document));
    return TakeRows(rows, [kept, paint](TCanvas& c, RowSpan span) { paint(c, *kept, span); });
}

}  // namespace

int PaintedDocumentHeight(int rows) {
    const double pageHeight = pages::PageHeight();
    const double needed = double(kRowPitch) * std::max(rows, 0) + 100;
    const std::int64_t byRows = std::int64_t(needed / pageHeight + 1.0);
    // The rows start at y 180, lower than the 100 px counted above: the picture is made as many
    // whole pages high as its last row's bottom line needs, so that every row the preview cuts
    // out is on it.
    const double bottom = pages::kFirstRowTop + double(kRowPitch) * std::max(rows, 0);
    const std::int64_t byLastRow = std::int64_t(std::ceil(bottom / pageHeight));
    const std::int64_t count = std::max(byRows, byLastRow);
    return int(std::min<double>(count * pageHeight, 2147483647.0));
}

std::size_t RowSpan::From() const {
    return std::size_t(std::max<std::int64_t>(first, 0));
}

std::size_t RowSpan::To(std::size_t count) const {
    return std::size_t(std::clamp<std::int64_t>(end, 0, std::int64_t(count)));
}

std::unique_ptr<TakenDocument> TakeRows(int rows,
                                        std::function<void(platform::TCanvas&, RowSpan)> paint) {
    return std::make_unique<PartlyPaintedDocument>(rows, std::move(paint));
}

// ---------------------------------------------------------------------------------------------
// Network table

namespace {

// The network table as it stood when taken: its rows' values, and whether the project had a
// switchboard (without one the table has neither texts nor headings).
struct NetworkDocument {
    PageRequest request;
    bool filled = false;
    std::vector<NetworkTableEntry> entries;
};

NetworkDocument TakeNetworkTable(const PageRequest& request) {
    NetworkDocument document;
    document.request = request;
    TGrsed* project = settling::SettledProject();
    document.filled = project != nullptr && project->Switchboards.First != nullptr;
    if (document.filled) document.entries = NetworkTableEntries(*project);
    return document;
}

void PaintNetworkTable(TCanvas& c, const NetworkDocument& document, RowSpan span) {
    const int rows = document.request.rows;
    Frame(c, document.request.title, 50, 751);
    const int bottom = RowLine(rows - 1);
    for (int x : {98, 143, 188, 245, 282, 342, 376, 433, 470, 527, 564, 626, 688}) {
        Line(c, x, 100, x, kBodyTop);
        Line(c, x, kBodyTop, x, bottom);
    }
    Line(c, 50, kBodyTop, 50, bottom);
    Line(c, 750, kBodyTop, 750, bottom);
    for (std::size_t i = span.From(), end = span.To(std::max(rows, 0)); i < end; ++i)
        Line(c, 50, RowLine(int(i)), 750, RowLine(int(i)));
    if (!document.filled) return;

    static constexpr int kTextX[] = {51,  101, 146, 193, 247, 283, 343,
                                     377, 437, 475, 531, 569, 629, 693};
    static_assert(std::size(kTextX) == kNetworkPageCells);
    const std::vector<NetworkTableEntry>& entries = document.entries;
    for (std::size_t i = span.From(), end = span.To(entries.size()); i < end; ++i) {
        const std::vector<std::string> texts = NetworkPageRow(entries[i]);
        for (int col = 0; col < kNetworkPageCells; ++col)
            c.TextOut(kTextX[col], RowText(int(i)), texts[col]);
    }
    // The headings last, inside the frame. "Iрас" begins with the Latin I; " Руст" and " Ррас"
    // with a blank and the Cyrillic Р.
    Labels(c, {{52, 130, " Щит"},      {99, 130, " Руст"},     {99, 145, " кВт"},
               {146, 130, " Ррас"},    {146, 145, " кВт"},     {193, 115, "Марка"},
               {193, 130, "кабеля"},   {193, 145, "или"},      {193, 160, "провода"},
               {247, 130, "Длина"},    {257, 145, "м"},        {287, 130, "Сечение"},
               {287, 145, "кв. мм"},   {345, 130, "Iрас"},     {352, 145, "А"},
               {381, 130, " Марка"},   {381, 145, " авто"},    {381, 160, " мата"},
               {437, 115, "Ном."},     {437, 130, "ток А"},    {437, 145, "авто"},
               {437, 160, "мата"},     {475, 115, "Падение"},  {475, 130, "напряж."},
               {475, 145, "до щита"},  {489, 160, "%"},        {531, 130, "Cos f"},
               {569, 130, "Однофаз."}, {569, 145, "ток К.З."}, {583, 160, "А"},
               {629, 130, "Трехфаз."}, {629, 145, "ток К.З."}, {646, 160, "А"},
               {693, 130, "Ударный"},  {693, 145, "ток К.З."}, {712, 160, "кА"}});
}

}  // namespace

void NetworkTablePages::Paint(platform::TBitmap& page, const PageRequest& request) {
    SizePage(page, request.rows);
    PaintOn(*page.Canvas(), request);
}

void NetworkTablePages::PaintOn(TCanvas& c, const PageRequest& request) {
    PaintNetworkTable(c, TakeNetworkTable(request), kAllRows);
}

std::unique_ptr<TakenDocument> NetworkTablePages::Take(const PageRequest& request) {
    return Keep(TakeNetworkTable(request), request.rows, PaintNetworkTable);
}

// ---------------------------------------------------------------------------------------------
// Consumers table

namespace {

// The consumers table as it stood when taken: the cells of its rows.
struct ConsumerDocument {
    PageRequest request;
    std::vector<std::vector<std::string>> rows;
};

ConsumerDocument TakeConsumerTable(const PageRequest& request) {
    ConsumerDocument document;
    document.request = request;
    if (TGrsed* project = settling::SettledProject())
        document.rows = ConsumerTableRows(*project, request.panelNumber);
    return document;
}

void PaintConsumerTable(TCanvas& c, const ConsumerDocument& document, RowSpan span) {
    const PageRequest& request = document.request;
    const int rows = std::max(request.rows, 0);
    c.Brush.SetColor(platform::clWhite);
    c.Font.SetSize(14);
    c.TextOut(50, 50, request.title);
    c.Rectangle(25, 100, 778, kBodyTop);
    c.Font.SetSize(8);
    const int bottom = RowLine(rows);
    for (int x : {75, 125, 204, 283, 362, 423, 498, 555, 595, 665, 715}) {
        Line(c, x, 100, x, kBodyTop);
        Line(c, x, kBodyTop, x, bottom);
    }
    Line(c, 25, kBodyTop, 25, bottom);
    Line(c, 777, kBodyTop, 777, bottom);
    // The line above each row and the bottom line.
    for (std::size_t r = span.From(), end = span.To(std::size_t(rows) + 1); r < end; ++r)
        Line(c, 25, RowLine(int(r)), 777, RowLine(int(r)));

    static constexpr int kTextX[] = {30, 80, 130, 209, 288, 367, 428, 503, 560, 610, 670, 720};
    static_assert(std::size(kTextX) == kConsumerTableCells);
    const auto& table = document.rows;
    for (std::size_t r = span.From(), end = span.To(table.size()); r < end; ++r) {
        std::vector<std::string> cells = table[r];
        cells[5] = platform::Utf8Left(cells[5], 8);
        for (int col = 0; col < kConsumerTableCells; ++col)
            if (!cells[col].empty()) c.TextOut(kTextX[col], RowText(int(r)), cells[col]);
    }
    // "     Iном" begins with the Latin I; "Cos f" is Latin.
    Labels(c, {{30, 130, " Группы"},      {80, 115, " Коли"},        {80, 130, " чество"},
               {80, 145, " фаз"},         {130, 115, " Мощность"},   {130, 130, " потребителя"},
               {130, 145, "      кВт"},   {209, 130, "      Cos f"}, {288, 130, "Номинальный"},
               {288, 145, "      Ток А"}, {367, 130, "   Тип"},      {367, 145, "автомата"},
               {428, 115, "     Iном"},   {425, 130, "   автомата"}, {428, 145, "        А"},
               {503, 115, " Марка"},      {503, 130, " кабеля"},     {503, 145, "   или"},
               {503, 160, " провода"},    {557, 130, "Длина"},       {560, 145, "   м"},
               {607, 130, "Сечение"},     {610, 145, " кв. мм"},     {670, 115, "Падение"},
               {670, 130, "напря"},       {670, 145, "жения"},       {670, 160, "     %"},
               {720, 115, "Ток"},         {717, 130, "короткого"},   {716, 145, "замыкания"},
               {720, 160, "      А"}});
}

}  // namespace

void ConsumerTablePages::Paint(platform::TBitmap& page, const PageRequest& request) {
    SizePage(page, request.rows);
    PaintOn(*page.Canvas(), request);
}

void ConsumerTablePages::PaintOn(TCanvas& c, const PageRequest& request) {
    PaintConsumerTable(c, TakeConsumerTable(request), kAllRows);
}

std::unique_ptr<TakenDocument> ConsumerTablePages::Take(const PageRequest& request) {
    return Keep(TakeConsumerTable(request), request.rows, PaintConsumerTable);
}

// ---------------------------------------------------------------------------------------------
// Cable journals

namespace {

// A cable journal as it stood when taken: its rows' values. Taken for the preview, the rows are
// read from the tree a stretch at a time as the pages first paint them, while the project is the
// one the preview opened on; the moment it is about to change, the rows not read yet are read at
// once, so that every page shown later is the journal as it stood when the preview opened.
class JournalDocument {
public:
    // The whole journal at once.
    JournalDocument(const PageRequest& request, std::vector<JournalRowValues> rows)
        : request_(request), rows_(std::move(rows)) {}
    // The journal laid out, its rows read when asked for.
    JournalDocument(const PageRequest& request, JournalLayout layout);
    ~JournalDocument();
    JournalDocument(const JournalDocument&) = delete;
    JournalDocument& operator=(const JournalDocument&) = delete;

    const PageRequest& Request() const { return request_; }
    std::size_t RowCount() const { return layout_ ? layout_->Rows() : rows_.size(); }
    const JournalRowValues& Row(std::size_t row);
    // Every row not read yet read now; the tree is not looked at again.
    void TakeRest();

private:
    static constexpr std::size_t kStretch = 64;
    std::vector<JournalRowValues> Read(std::size_t stretch) const;

    PageRequest request_;
    // The rows, all of them, once none waits to be read.
    std::vector<JournalRowValues> rows_;
    // While rows wait to be read: the layout and the stretches of kStretch rows read so far.
    std::optional<JournalLayout> layout_;
    std::vector<std::vector<JournalRowValues>> stretches_;
};

// The journals whose rows wait to be read.
std::vector<JournalDocument*>& Unread() {
    // Never destroyed: a preview's pages may outlive it at the program's end.
    static auto* unread = new std::vector<JournalDocument*>;
    return *unread;
}

void TakeEveryRest() {
    // Each leaves the list as it reads its rest.
    while (!Unread().empty()) Unread().back()->TakeRest();
}

// Whether a journal layout is kept for the preview that follows (see CableJournalPages::Keep):
// dropped before every change of the project. The window of the journal it was kept for.
bool layoutKept = false;
QPointer<const QWidget>& KeptFor() {
    static QPointer<const QWidget> window;
    return window;
}

void WatchUserActions();

void DropKeptLayout() {
    if (!layoutKept) return;
    layoutKept = false;
    WatchUserActions();
}

// What every reader of the tree that waits does before the project changes.
void BeforeProjectChange() {
    TakeEveryRest();
    DropKeptLayout();
}

// Whether a user's action may run a command that changes the project: a shortcut, and whatever
// a user does outside the window `apart` (a click, a key, a wheel turned, a window closed, a file
// dropped). Scrolling or clicking the preview's pages changes nothing, nor does what the journal
// window does itself; a key there that is a shortcut reaches its command as a shortcut. Events
// aimed at a window reach its widget next and are judged there.
bool MayChangeProject(QObject* receiver, const QEvent& event, const QWidget* apart) {
    switch (event.type()) {
        case QEvent::Shortcut:
            return true;
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: {
            const auto* widget = qobject_cast<const QWidget*>(receiver);
            if (widget == nullptr) return false;
            return apart == nullptr || (widget != apart && !apart->isAncestorOf(widget));
        }
        default:
            return false;
    }
}

// Makes the journals read their rest, and drops a kept layout, before a user's action that may
// change the project reaches its window: whatever a user does to change the project starts with
// one.
class UserActionWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!Unread().empty() && MayChangeProject(receiver, *event, Form7)) TakeEveryRest();
        if (layoutKept && MayChangeProject(receiver, *event, KeptFor().data())) DropKeptLayout();
        return false;
    }
};

// Watches while a journal waits for its rows or a layout is kept.
void WatchUserActions() {
    static QPointer<UserActionWatch> watcher;
    static bool watching = false;
    const bool watch = !Unread().empty() || layoutKept;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || watch == watching) return;
    if (watcher.isNull()) watcher = new UserActionWatch(application);
    if (watch)
        application->installEventFilter(watcher);
    else
        application->removeEventFilter(watcher);
    watching = watch;
}

JournalDocument::JournalDocument(const PageRequest& request, JournalLayout layout)
    : request_(request), layout_(std::move(layout)) {
    stretches_.resize((layout_->Rows() + kStretch - 1) / kStretch);
    if (layout_->Rows() == 0) {
        layout_.reset();
        return;
    }
    settling::SetBeforeChange(BeforeProjectChange);
    Unread().push_back(this);
    WatchUserActions();
}

JournalDocument::~JournalDocument() {
    if (!layout_) return;
    std::erase(Unread(), this);
    WatchUserActions();
}

std::vector<JournalRowValues> JournalDocument::Read(std::size_t stretch) const {
    std::vector<JournalRowValues> rows;
    rows.reserve(kStretch);
    layout_->Visit(stretch * kStretch, (stretch + 1) * kStretch,
                   [&](const JournalEntry& entry) { rows.push_back(JournalValuesOf(entry)); });
    return rows;
}

const JournalRowValues& JournalDocument::Row(std::size_t row) {
    if (!layout_) return rows_[row];
    std::vector<JournalRowValues>& stretch = stretches_[row / kStretch];
    if (stretch.empty()) stretch = Read(row / kStretch);
    return stretch[row % kStretch];
}

void JournalDocument::TakeRest() {
    if (!layout_) return;
    rows_.reserve(layout_->Rows());
    for (std::size_t s = 0; s < stretches_.size(); ++s) {
        std::vector<JournalRowValues> stretch =
            stretches_[s].empty() ? Read(s) : std::move(stretches_[s]);
        std::move(stretch.begin(), stretch.end(), std::back_inserter(rows_));
    }
    stretches_.clear();
    layout_.reset();
    std::erase(Unread(), this);
    WatchUserActions();
}

void PaintJournal(TCanvas& c, JournalDocument& document, RowSpan span) {
    const PageRequest& request = document.Request();
    const int rows = std::max(request.rows, 0);
    Frame(c, request.title, 50, 751);
    // "Обозначение " ends in a blank; "       Марка." and "       Длина (м)." begin with seven.
    Labels(c, {{55, 110, "Обозначение "},
               {55, 125, "провода или"},
               {55, 140, "кабеля"},
               {55, 155, "(на плане)."},
               {200, 110, "Трасса."},
               {150, 145, "Начало."},
               {235, 145, "Конец."},
               {305, 130, "Участок трассы провода"},
               {305, 145, "или кабеля."},
               {555, 110, "Кабель или провод."},
               {455, 145, "       Марка."},
               {555, 135, "Количество жил и"},
               {555, 150, "сечение(кв.мм)."},
               {655, 145, "       Длина (м)."}});
    for (int x : {130, 300, 450}) Line(c, x, 100, x, kBodyTop);
    Line(c, 130, 125, 300, 125);
    Line(c, 215, 125, 215, kBodyTop);
    Line(c, 450, 125, 750, 125);
    Line(c, 550, 125, 550, kBodyTop);
    Line(c, 650, 125, 650, kBodyTop);

    const int bottom = RowLine(rows);
    for (int x : {50, 130, 215, 300, 450, 550, 650, 750}) Line(c, x, kBodyTop, x, bottom);
    Line(c, 50, bottom, 750, bottom);

    static constexpr int kTextX[] = {55, 135, 220, 305, 455, 555, 655};
    static_assert(std::size(kTextX) == kJournalPageCells);
    const int kind = request.argument;
    for (std::size_t i = span.From(), end = span.To(document.RowCount()); i < end; ++i) {
        if (i > 0) Line(c, 50, RowLine(int(i)), 750, RowLine(int(i)));
        const std::vector<std::string> texts = JournalPageRow(document.Row(i), kind);
        for (int col = 0; col < kJournalPageCells; ++col)
            c.TextOut(kTextX[col], RowText(int(i)), texts[col]);
    }
}

}  // namespace

void CableJournalPages::Paint(platform::TBitmap& page, const PageRequest& request) {
    SizePage(page, request.rows);
    PaintOn(*page.Canvas(), request);
}

void CableJournalPages::PaintOn(TCanvas& c, const PageRequest& request) {
    TGrsed* project = settling::SettledProject();
    JournalDocument document(request, project != nullptr
                                          ? JournalValues(*project, request.argument, number_)
                                          : std::vector<JournalRowValues>());
    PaintJournal(c, document, kAllRows);
}

// A journal laid out before it is taken, with what it was laid out from.
struct CableJournalPages::LaidOut {
    const TGrsed* project;
    int kind;
    int number;
    JournalLayout layout;
};

CableJournalPages::CableJournalPages(const int& number) : number_(number) {}

CableJournalPages::~CableJournalPages() = default;

void CableJournalPages::Keep(TGrsed& project, int journalKind, JournalLayout layout,
                             const QWidget& window) {
    kept_ = std::make_unique<LaidOut>(LaidOut{&project, journalKind, number_, std::move(layout)});
    settling::SetBeforeChange(BeforeProjectChange);
    KeptFor() = &window;
    layoutKept = true;
    WatchUserActions();
}

std::size_t CableJournalPages::LayOut(TGrsed& project, int journalKind) {
    laidOut_.reset();
    if (kept_ != nullptr && layoutKept && kept_->project == &project &&
        kept_->kind == journalKind && kept_->number == number_ &&
        kept_->layout.StandsAsWalked(project))
        laidOut_ = std::move(kept_);
    ForgetKept();
    if (laidOut_ == nullptr)
        laidOut_ = std::make_unique<LaidOut>(
            LaidOut{&project, journalKind, number_, JournalLayout(project, journalKind, number_)});
    return laidOut_->layout.Rows();
}

void CableJournalPages::ForgetLayout() {
    laidOut_.reset();
    ForgetKept();
}

void CableJournalPages::ForgetKept() {
    kept_.reset();
    DropKeptLayout();
}

std::unique_ptr<TakenDocument> CableJournalPages::Take(const PageRequest& request) {
    TGrsed* project = settling::SettledProject();
    const std::unique_ptr<LaidOut> laidOut = std::move(laidOut_);
    std::shared_ptr<JournalDocument> document;
    if (project == nullptr)
        document = std::make_shared<JournalDocument>(request, std::vector<JournalRowValues>());
    else if (laidOut != nullptr && laidOut->project == project &&
             laidOut->kind == request.argument && laidOut->number == number_)
        document = std::make_shared<JournalDocument>(request, std::move(laidOut->layout));
    else
        document = std::make_shared<JournalDocument>(
            request, JournalLayout(*project, request.argument, number_));
    return TakeRows(request.rows,
                    [document](TCanvas& c, RowSpan span) { PaintJournal(c, *document, span); });
}

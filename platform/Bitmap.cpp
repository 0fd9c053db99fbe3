/*
 * Implements the bitmap, which draws either onto a QImage kept at its size or into a shared
 * picture record of operations; a process-wide switch read at construction picks which.
 * RecordDevice feeds the canvas's operations into whatever record_ holds at the time, so replacing
 * the record (Shrink, Assign, TakePicture) sends later drawing to the new one. Pixels come from
 * PaintRegion, which paints the record onto part of an image. Image and Pixel keep their last
 * result and reuse it while generation_ and the record's operation count stay unchanged.
 */
#include "platform/Bitmap.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <new>
#include <utility>

#include "platform/CanvasEngine.h"
#include "platform/PictureRecord.h"

namespace platform {

namespace {

constexpr int kDotsPerMeter = 3780;  // 96 pixels per inch
constexpr int kBlock = 128;          // side of the block a probe pixel is painted in
// Read only when a bitmap is constructed: KeepPixels affects bitmaps made afterwards, not existing
// ones.
bool keepPixels = false;

// Keeps the operations on the bitmap's record.
class RecordDevice : public TCanvasDevice {
public:
    // Holds a reference to the bitmap's record_ pointer itself, not to the record it points to, so
    // each Append goes to the record current at that moment.
    RecordDevice(TBitmap& bitmap, std::shared_ptr<PictureRecord>& record)
        : bitmap_(bitmap), record_(record) {}

    void Execute(const CanvasOp& op, const CopySource& source) override {
        record_->Append(op, source);
    }
    void ExecuteView(const OpView& view) override { record_->Append(view); }
    int PixelsPerInchY() const override { return 96; }
    TColor Pixel(int x, int y) const override { return bitmap_.Pixel(x, y); }
    CopySource Source() const override { return bitmap_.Snapshot(); }

private:
    TBitmap& bitmap_;
    std::shared_ptr<PictureRecord>& record_;
};

QImage::Format FormatOf(TPixelFormat format) {
    return format == pfGray8 ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

// A copy of all of `source` at 1:1 onto (0, 0).
CanvasOp WholeCopy(int width, int height) {
    CanvasOp op;
    op.Kind = CanvasOpKind::CopyRect;
    op.Rect = Rect(0, 0, width, height);
    op.SourceRect = op.Rect;
    return op;
}

}  // namespace

// keepsPixels_ and record_ are declared before canvas_, so both are set by the time the device is
// chosen here. In keep-pixels mode the record is never drawn into and stays empty.
TBitmap::TBitmap()
    : keepsPixels_(keepPixels),
      record_(std::make_shared<PictureRecord>()),
      canvas_(std::make_unique<TCanvas>(
          keepsPixels_
              ? CreateImageDevice([this] { return Raster(); })
              : std::unique_ptr<TCanvasDevice>(std::make_unique<RecordDevice>(*this, record_)))) {}

void TBitmap::KeepPixels(bool keep) {
    keepPixels = keep;
}

// Rebuilds the image lazily when the size or format has changed. The old pixels are converted and
// drawn at the top-left of a white image: 100x50 grown to 200x50 keeps the left 100 columns, and a
// shrink just crops. Either size 0 gives a null image.
QImage* TBitmap::Raster() const {
    const QImage::Format format = FormatOf(format_);
    if (raster_.width() == width_ && raster_.height() == height_ &&
        (raster_.isNull() || raster_.format() == format))
        return &raster_;
    QImage grown = width_ == 0 || height_ == 0 ? QImage() : QImage(width_, height_, format);
    if (!grown.isNull()) {
        grown.setDotsPerMeterX(kDotsPerMeter);
        grown.setDotsPerMeterY(kDotsPerMeter);
        grown.fill(Qt::white);
        const QImage kept = raster_.isNull() ? raster_ : raster_.convertToFormat(format);
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), kept);
    }
    raster_ = std::move(grown);
    return &raster_;
}

TBitmap::~TBitmap() = default;

// Returns at once when nothing has been recorded, which always holds in keep-pixels mode, where
// Raster crops instead. Otherwise the new record holds one copy of the old picture, clipped:
// 300x200 cut to width 100 keeps a 100x200 copy. A 0 width or height keeps an empty record.
void TBitmap::Shrink(int width, int height) {
    if (record_->Count() == 0) return;
    const CopySource before = Snapshot();
    auto kept = std::make_shared<PictureRecord>();
    if (width > 0 && height > 0)
        kept->Append(WholeCopy(std::min(width, width_), std::min(height, height_)), before);
    kept->SetByteLimit(record_->ByteLimit());
    record_ = std::move(kept);
    ++generation_;
}

// Shrink runs before width_ changes, so its snapshot still has the old size. Growing leaves the
// record as it is, and the new area paints white.
void TBitmap::SetWidth(int width) {
    width = std::max(width, 0);
    if (width < width_) Shrink(width, height_);
    width_ = width;
}

void TBitmap::SetHeight(int height) {
    height = std::max(height, 0);
    if (height < height_) Shrink(width_, height);
    height_ = height;
}

void TBitmap::SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    // A new format makes the cached pixels out of date.
    if (format != format_) ++generation_;
    format_ = format;
}

TCanvas* TBitmap::Canvas() {
    return canvas_.get();
}

void TBitmap::SetByteLimit(std::int64_t bytes) {
    record_->SetByteLimit(bytes);
}

std::int64_t TBitmap::RoomForParts() const {
    // A bitmap that keeps pixels, or whose canvas also records, takes no parts.
    if (keepsPixels_ || canvas_->Recorder() != nullptr) return -1;
    return record_->RoomForParts();
}

bool TBitmap::AppendPart(std::shared_ptr<const DeferredPart> part) {
    // A null part counts as placed without touching the record.
    if (part == nullptr) return true;
    if (RoomForParts() < 0) return false;
    return record_->AppendPart(std::move(part));
}

bool TBitmap::BeginDrawnPart(std::shared_ptr<PictureRecord> store) {
    if (RoomForParts() < 0) return false;
    record_->BeginDrawnPart(std::move(store));
    return true;
}

std::shared_ptr<const DeferredPart> TBitmap::EndDrawnPart(bool* drawnHere) {
    return record_->EndDrawnPart(drawnHere);
}

void TBitmap::AbandonDrawnPart() {
    record_->AbandonDrawnPart();
}

std::int64_t TBitmap::RecordBytes() const {
    return record_->Bytes();
}

std::size_t TBitmap::OperationCount() const {
    return record_->Count();
}

// A recorded snapshot shares the record together with its current count. Operations appended later
// lie past that count and are not read, so the copy sees the picture as it is now.
CopySource TBitmap::Snapshot() const {
    CopySource source;
    if (keepsPixels_) {
        source.image = Raster();
        source.width = source.image->width();
        source.height = source.image->height();
        return source;
    }
    source.record = record_;
    source.count = record_->Count();
    source.width = width_;
    source.height = height_;
    source.gray = format_ == pfGray8;
    return source;
}

// In keep-pixels mode the pixels themselves are copied: from the source's raster, or painted from
// its record when the source records. Otherwise this bitmap keeps its own byte limit, and an empty
// source leaves an empty record.
void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    if (keepsPixels_) {
        format_ = source.format_;
        width_ = source.width_;
        height_ = source.height_;
        raster_ = source.keepsPixels_ ? *source.Raster() : source.Image();
        return;
    }
    auto copy = std::make_shared<PictureRecord>();
    copy->SetByteLimit(record_->ByteLimit());
    if (source.record_->Count() > 0)
        copy->Append(WholeCopy(source.width_, source.height_), source.Snapshot());
    record_ = std::move(copy);
    ++generation_;
    width_ = source.width_;
    height_ = source.height_;
    format_ = source.format_;
}

// When the two bitmaps store pictures in different ways, this falls back to copying and then
// emptying the source. Otherwise the record and raster move over, and the source gets an empty
// record with its own byte limit. Both generations are bumped so that neither reuses cached
// pixels.
void TBitmap::TakePicture(TBitmap& source) {
    if (&source == this) return;
    if (keepsPixels_ != source.keepsPixels_) {
        Assign(source);
        source.SetSize(0, 0);
        return;
    }
    auto empty = std::make_shared<PictureRecord>();
    empty->SetByteLimit(source.record_->ByteLimit());
    record_ = std::exchange(source.record_, std::move(empty));
    raster_ = std::exchange(source.raster_, QImage());
    width_ = std::exchange(source.width_, 0);
    height_ = std::exchange(source.height_, 0);
    format_ = source.format_;
    ++generation_;
    ++source.generation_;
}

bool TBitmap::SaveToFile(const std::string& fileName) const {
    const QString suffix = QFileInfo(QString::fromStdString(fileName)).suffix().toLower();
    // The suffix is lower-cased first, so "plan.PNG" is saved as PNG.
    const char* format = suffix == "png" ? "PNG" : suffix == "bmp" ? "BMP" : nullptr;
    if (!format) return false;
    const QImage& image = Image();
    if (image.isNull()) return false;
    return image.save(QString::fromStdString(fileName), format);
}

void TBitmap::PaintRegion(QImage& target, QPoint origin) const {
    // Example: a 128x128 target at (0,100) over a 200x150 picture gives area (0,100)-(127,149),
    // 128x50.
    const QRect area = QRect(origin, target.size()).intersected(QRect(0, 0, width_, height_));
    if (area.isEmpty() || target.isNull()) return;
    if (keepsPixels_) {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft() - origin, Raster()->convertToFormat(target.format()),
                          area);
        return;
    }
    // The part of the target inside the picture, as an image of its own over the same pixels.
    const int depth = target.depth() / 8;
    uchar* first = target.bits() + qsizetype(area.top() - origin.y()) * target.bytesPerLine() +
                   qsizetype(area.left() - origin.x()) * depth;
    QImage inside(first, area.width(), area.height(), target.bytesPerLine(), target.format());
    inside.fill(Qt::white);
    RasterTarget raster(inside, area.topLeft());
    record_->Paint(raster, record_->Count());
}

// A fresh Painted has a count of -1 and a null image, so it is never current.
bool TBitmap::Current(const Painted& painted) const {
    return !painted.image.isNull() && painted.generation == generation_ &&
           painted.count == record_->Count();
}

void TBitmap::Keep(Painted& painted, QImage image, QPoint origin) const {
    painted.image = std::move(image);
    painted.origin = origin;
    painted.generation = generation_;
    painted.count = record_->Count();
}

const QImage& TBitmap::Image() const noexcept {
    if (keepsPixels_) return *Raster();
    // The size is checked as well, because growing a bitmap changes neither the generation nor the
    // count.
    if (Current(whole_) && whole_.image.width() == width_ && whole_.image.height() == height_)
        return whole_.image;
    whole_ = Painted{};
    const std::int64_t bytes = std::int64_t(width_) * height_ * (format_ == pfGray8 ? 1 : 4);
    // Example: 10000x20000 in 32 bits is 800,000,000 bytes, more than kMaxBytes (536,870,912), so
    // a null image is returned.
    if (width_ == 0 || height_ == 0 || bytes > kMaxBytes) return whole_.image;
    try {
        QImage image(width_, height_, FormatOf(format_));
        if (image.isNull()) return whole_.image;
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        PaintRegion(image, QPoint(0, 0));
        Keep(whole_, std::move(image), QPoint(0, 0));
    } catch (const std::bad_alloc&) {
        whole_ = Painted{};
    }
    return whole_.image;
}

TColor TBitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
    if (keepsPixels_) return FromQColor(QColor(Raster()->pixel(x, y)));
    // Pixels are painted a 128x128 block at a time: (300,50) lies in the block at (256,0) and is
    // read from it at (44,50). Probes within one block reuse it until the picture changes.
    const QPoint origin((x / kBlock) * kBlock, (y / kBlock) * kBlock);
    if (!Current(block_) || block_.origin != origin) {
        block_ = Painted{};
        QImage image(kBlock, kBlock, FormatOf(format_));
        if (image.isNull()) return clNone;
        // The fill makes the part of the block outside the picture white, since PaintRegion leaves
        // that part alone.
        image.fill(Qt::white);
        PaintRegion(image, origin);
        Keep(block_, std::move(image), origin);
    }
    return FromQColor(QColor(block_.image.pixel(x - origin.x(), y - origin.y())));
}

}  // namespace platform

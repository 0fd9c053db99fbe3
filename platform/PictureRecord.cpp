#include "platform/PictureRecord.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cassert>
#include <limits>
#include <new>

#include "platform/CanvasEngine.h"

namespace platform {

namespace {

// Tiles of the index, px square; an operation over more tiles than kWideTiles is kept apart and
// tried against every area painted.
constexpr int kTileShift = 9;
constexpr std::int64_t kWideTiles = 64;
// Operations of a range that are looked at one by one rather than found through the index.
constexpr std::size_t kFewOperations = 4096;

std::uint64_t TileKey(int column, int row) {
    return (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(column);
}

int TileOf(int coordinate) {
    return coordinate >> kTileShift;
}

// Widens `box` to take in `added`, as QRect's union does for the boxes PaintedBounds gives (each
// null or with its corners in order); done in place, as it is for every operation of a part
// drawn at once.
void Unite(QRect& box, const QRect& added) {
    if (added.isNull()) return;
    if (box.isNull()) {
        box = added;
        return;
    }
    box.setCoords(std::min(box.left(), added.left()), std::min(box.top(), added.top()),
                  std::max(box.right(), added.right()), std::max(box.bottom(), added.bottom()));
}

// Keeps a deferred part's operations on its own record.
class PartDevice : public TCanvasDevice {
public:
    explicit PartDevice(PictureRecord& record) : record_(record) {}
    void Execute(const CanvasOp& op, const CopySource& source) override {
        record_.Append(op, source);
    }
    void ExecuteView(const OpView& view) override { record_.Append(view); }
    int PixelsPerInchY() const override { return 96; }

private:
    PictureRecord& record_;
};

}  // namespace

DeferredPart::DeferredPart(const QRect& bounds, std::size_t count, const PartSize& most,
                           const Start& start, std::function<void(TCanvas&)> draw,
                           std::shared_ptr<PictureRecord> store)
    : bounds_(bounds),
      count_(count),
      most_(most),
      start_(start),
      draw_(std::move(draw)),
      store_(std::move(store)) {}

DeferredPart::DeferredPart(Drawn, const QRect& bounds, const PartSize& size,
                           std::shared_ptr<PictureRecord> store, std::size_t first,
                           std::size_t count, std::int64_t bytes)
    : bounds_(bounds),
      count_(count),
      most_(size),
      store_(std::move(store)),
      recorded_(true),
      first_(first),
      bytes_(bytes) {}

DeferredPart::~DeferredPart() = default;

void DeferredPart::Record() const {
    if (recorded_) return;
    PictureRecord& store = *store_;
    // What the part takes was counted against its picture's limit when it was placed.
    store.SetByteLimit(std::numeric_limits<std::int64_t>::max());
    const std::size_t first = store.Count();
    // Nothing is indexed while the part is drawn: what its operations add is theirs.
    const std::int64_t before = store.OwnUsedBytes();
    {
        TCanvas canvas(std::make_unique<PartDevice>(store));
        canvas.Pen = start_.pen;
        canvas.Brush = start_.brush;
        canvas.Font = start_.font;
        canvas.SetPenPos(start_.penPos);
        draw_(canvas);
    }
    assert(store.Count() - first == count_);
    first_ = first;
    bytes_ = store.OwnUsedBytes() - before;
    recorded_ = true;
}

std::shared_ptr<const DeferredPart> DeferredPart::MovedTo(
    std::shared_ptr<PictureRecord> store) const {
    if (draw_ != nullptr)
        return std::make_shared<const DeferredPart>(bounds_, count_, most_, start_, draw_,
                                                    std::move(store));
    store->SetByteLimit(std::numeric_limits<std::int64_t>::max());
    const std::size_t first = store->Count();
    const std::int64_t before = store->OwnUsedBytes();
    store->AppendOperationsOf(*store_, first_, count_);
    const std::int64_t bytes = store->OwnUsedBytes() - before;
    return std::make_shared<const DeferredPart>(Drawn(), bounds_, most_, std::move(store), first,
                                                count_, bytes);
}

std::uint32_t PictureRecord::StyleOf(const OpView& op) {
    // Drawings use few styles, one after the other: the last ones are looked at first.
    const std::size_t look = std::min<std::size_t>(styles_.size(), 64);
    for (std::size_t i = 0; i < look; ++i) {
        const std::size_t at = styles_.size() - 1 - i;
        const Style& s = styles_[at];
        if (s.pen == *op.pen && s.brush == *op.brush && s.font == *op.font)
            return std::uint32_t(at);
    }
    styles_.push_back(Style{*op.pen, *op.brush, *op.font});
    return std::uint32_t(styles_.size() - 1);
}

std::int64_t PictureRecord::Bytes() const {
    // The stores of the parts recorded, each once.
    std::int64_t stores = 0;
    std::vector<const PictureRecord*> counted;
    for (const Placed& placed : parts_) {
        if (!placed.part->Recorded()) continue;
        const PictureRecord* store = &placed.part->Store();
        if (std::find(counted.begin(), counted.end(), store) != counted.end()) continue;
        counted.push_back(store);
        stores += store->Bytes();
    }
    return std::int64_t(ops_.capacity() * sizeof(Packed) + styles_.capacity() * sizeof(Style) +
                        points_.capacity() * sizeof(TPoint) + texts_.capacity() +
                        copies_.capacity() * sizeof(Copy) + parts_.capacity() * sizeof(Placed)) +
           indexBytes_ + stores;
}

std::int64_t PictureRecord::OwnUsedBytes() const {
    return std::int64_t(ops_.size() * sizeof(Packed) + pointCount_ * sizeof(TPoint) + textBytes_ +
                        copies_.size() * sizeof(Copy)) +
           indexBytes_;
}

std::int64_t PictureRecord::BytesAtMost(const PartSize& most) {
    return std::int64_t(most.operations * sizeof(Packed) + most.points * sizeof(TPoint) +
                        most.textBytes + most.copies * sizeof(Copy));
}

std::int64_t PictureRecord::BytesOfPart(const DeferredPart& part) {
    // A part's operations count as they would had they been appended to the picture; no index
    // is kept of them while the picture is drawn.
    return part.Recorded() ? part.RecordedBytes() : BytesAtMost(part.AtMost());
}

std::int64_t PictureRecord::PartBytes() const {
    std::int64_t bytes = 0;
    for (const Placed& placed : parts_) bytes += BytesOfPart(*placed.part);
    return bytes;
}

std::int64_t PictureRecord::RoomForParts() const {
    return byteLimit_ - OwnUsedBytes() - partBytes_;
}

bool PictureRecord::AppendPart(std::shared_ptr<const DeferredPart> part) {
    if (part == nullptr) return true;
    if (BytesAtMost(part->AtMost()) > RoomForParts()) return false;
    parts_.push_back(Placed{ops_.size(), Count(), part});
    partOps_ += part->Count();
    partBytes_ += BytesOfPart(*part);
    return true;
}

void PictureRecord::Append(const CanvasOp& op, const CopySource& source) {
    Append(ViewOf(op, source));
}

void PictureRecord::BeginDrawnPart(std::shared_ptr<PictureRecord> store) {
    assert(!drawn_ && store != nullptr && store.get() != this);
    // What the part takes counts against this record's limit once it is placed.
    store->SetByteLimit(std::numeric_limits<std::int64_t>::max());
    drawn_.emplace();
    drawn_->first = store->Count();
    drawn_->bytesBefore = store->OwnUsedBytes();
    drawn_->store = std::move(store);
}

std::shared_ptr<const DeferredPart> PictureRecord::EndDrawnPart(bool* drawnHere) {
    if (drawnHere != nullptr) *drawnHere = false;
    if (!drawn_) return nullptr;
    const std::optional<DrawnPart> drawn = std::move(drawn_);
    drawn_.reset();
    PictureRecord& store = *drawn->store;
    const std::size_t count = store.Count() - drawn->first;
    if (count == 0) return nullptr;
    std::shared_ptr<const DeferredPart> part = std::make_shared<const DeferredPart>(
        DeferredPart::Drawn(), drawn->bounds, drawn->size, drawn->store, drawn->first, count,
        store.OwnUsedBytes() - drawn->bytesBefore);
    if (AppendPart(part)) return part;
    if (drawnHere != nullptr) *drawnHere = true;
    AppendOperationsOf(store, drawn->first, count);
    return nullptr;
}

void PictureRecord::AppendOperationsOf(const PictureRecord& from, std::size_t first,
                                       std::size_t count) {
    for (std::size_t i = first; i < first + count; ++i) {
        TPoint ends[2];
        Append(from.ViewAt(i, ends));
    }
}

std::vector<CanvasOp> PictureRecord::Operations(std::size_t first, std::size_t count) const {
    std::vector<CanvasOp> operations;
    for (std::size_t i = first; i < first + count && i < ops_.size(); ++i) {
        TPoint ends[2];
        operations.push_back(OpOf(ViewAt(i, ends)));
    }
    return operations;
}

void PictureRecord::Append(const OpView& op) {
    if (drawn_) {
        assert(op.kind != CanvasOpKind::CopyRect);
        drawn_->store->Append(op);
        Unite(drawn_->bounds, PaintedBounds(op));
        ++drawn_->size.operations;
        if (op.kind == CanvasOpKind::Polyline) drawn_->size.points += op.points.size();
        if (op.kind == CanvasOpKind::TextOut) drawn_->size.textBytes += op.text.size();
        return;
    }
    // What the operation adds, as the containers grow.
    std::int64_t adds = std::int64_t(sizeof(Packed));
    if (op.kind == CanvasOpKind::Polyline) adds += std::int64_t(op.points.size() * sizeof(TPoint));
    if (op.kind == CanvasOpKind::TextOut) adds += std::int64_t(op.text.size());
    if (op.kind == CanvasOpKind::CopyRect) adds += std::int64_t(sizeof(Copy));
    const std::int64_t used = OwnUsedBytes();
    if (used + adds > byteLimit_) throw std::bad_alloc();
    if (used + partBytes_ + adds > byteLimit_) {
        // The parts placed count as much as they may take: near the limit they are recorded,
        // so that the limit is met exactly where drawing everything at once would meet it.
        for (const Placed& placed : parts_) placed.part->Record();
        partBytes_ = PartBytes();
        if (used + partBytes_ + adds > byteLimit_) throw std::bad_alloc();
    }

    // Filled in place; it counts as appended only at the end, once all it refers to is kept.
    Packed& packed = ops_.Next();
    packed = Packed{};
    packed.kind = op.kind;
    packed.style = StyleOf(op);
    switch (op.kind) {
        case CanvasOpKind::LineTo:
            packed.rect = TRect{op.points[0].X, op.points[0].Y, op.points[1].X, op.points[1].Y};
            break;
        case CanvasOpKind::Polyline:
            packed.first = std::uint32_t(points_.AppendRun(op.points.data(), op.points.size()));
            packed.size = std::uint32_t(op.points.size());
            pointCount_ += op.points.size();
            break;
        case CanvasOpKind::Rectangle:
        case CanvasOpKind::Ellipse:
        case CanvasOpKind::FillRect:
            packed.rect = op.rect;
            break;
        case CanvasOpKind::TextOut:
            packed.rect = TRect{op.points[0].X, op.points[0].Y, 0, 0};
            packed.first = std::uint32_t(texts_.AppendRun(op.text.data(), op.text.size()));
            packed.size = std::uint32_t(op.text.size());
            textBytes_ += op.text.size();
            break;
        case CanvasOpKind::CopyRect: {
            packed.rect = op.rect;
            packed.first = std::uint32_t(copies_.size());
            static const CopySource none;
            Copy copy{op.sourceRect, op.source != nullptr ? *op.source : none};
            // A copy within the picture itself reads the record without owning it: the record
            // must not keep itself alive.
            if (copy.source.record.get() == this)
                copy.source.record = std::shared_ptr<const PictureRecord>(
                    std::shared_ptr<const PictureRecord>(), this);
            copies_.push_back(std::move(copy));
            break;
        }
        case CanvasOpKind::SetPixel:
            packed.rect = TRect{op.points[0].X, op.points[0].Y, 0, 0};
            packed.size = std::uint32_t(op.color);
            break;
    }
    ops_.Commit();
}

OpView PictureRecord::ViewAt(std::size_t index, TPoint (&ends)[2]) const {
    const Packed& p = ops_[index];
    const Style& style = styles_[p.style];
    OpView view;
    view.kind = p.kind;
    view.pen = &style.pen;
    view.brush = &style.brush;
    view.font = &style.font;
    switch (p.kind) {
        case CanvasOpKind::LineTo:
            ends[0] = TPoint{p.rect.Left, p.rect.Top};
            ends[1] = TPoint{p.rect.Right, p.rect.Bottom};
            view.points = std::span<const TPoint>(ends, 2);
            break;
        case CanvasOpKind::Polyline:
            if (p.size > 0) view.points = std::span<const TPoint>(&points_[p.first], p.size);
            break;
        case CanvasOpKind::TextOut:
            ends[0] = TPoint{p.rect.Left, p.rect.Top};
            view.points = std::span<const TPoint>(ends, 1);
            if (p.size > 0) view.text = std::string_view(&texts_[p.first], p.size);
            break;
        case CanvasOpKind::SetPixel:
            ends[0] = TPoint{p.rect.Left, p.rect.Top};
            view.points = std::span<const TPoint>(ends, 1);
            view.color = TColor(p.size);
            break;
        case CanvasOpKind::CopyRect:
            view.rect = p.rect;
            view.sourceRect = copies_[p.first].sourceRect;
            view.source = &copies_[p.first].source;
            break;
        default:
            view.rect = p.rect;
            break;
    }
    return view;
}

void PictureRecord::AddToTile(Tile& tile, std::uint32_t op) const {
    Chunk* last = &chunks_[tile.last];
    if (last->count == Chunk::kOps) {
        // Blocks never move: `last` stays valid as the pool grows.
        const auto added = std::uint32_t(chunks_.size());
        chunks_.push_back(Chunk{{}, 0, Chunk::kNone});
        last->next = added;
        tile.last = added;
        last = &chunks_[added];
    }
    last->ops[last->count++] = op;
}

void PictureRecord::ExtendIndex() const {
    if (indexed_ == ops_.size()) return;
    // Operations drawn one after the other mostly touch the same tile: the last one is kept.
    std::uint64_t lastKey = 0;
    Tile* lastTile = nullptr;
    for (std::size_t i = indexed_; i < ops_.size(); ++i) {
        TPoint ends[2];
        const QRect box = PaintedBounds(ViewAt(i, ends));
        if (box.isEmpty()) continue;
        const int c0 = TileOf(box.left());
        const int c1 = TileOf(box.right());
        const int r0 = TileOf(box.top());
        const int r1 = TileOf(box.bottom());
        if ((std::int64_t(c1) - c0 + 1) * (std::int64_t(r1) - r0 + 1) > kWideTiles) {
            wide_.push_back(std::uint32_t(i));
            indexBytes_ += sizeof(std::uint32_t);
            continue;
        }
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const std::uint64_t key = TileKey(c, r);
                if (lastTile == nullptr || key != lastKey) {
                    const auto [it, added] = tiles_.try_emplace(key);
                    if (added) {
                        indexBytes_ += 64;
                        it->second.first = it->second.last = std::uint32_t(chunks_.size());
                        chunks_.push_back(Chunk{{}, 0, Chunk::kNone});
                    }
                    lastKey = key;
                    lastTile = &it->second;
                }
                AddToTile(*lastTile, std::uint32_t(i));
                indexBytes_ += sizeof(std::uint32_t);
            }
        }
    }
    // Counted as the operations' boxes once kept here took: the limit stays where it was.
    indexBytes_ += std::int64_t((ops_.size() - indexed_) * sizeof(QRect));
    indexed_ = ops_.size();
}

template <typename PaintOp>
void PictureRecord::ForEachOwnIn(const QRect& area, std::size_t first, std::size_t count,
                                 PaintOp&& paint) const {
    count = std::min(count, ops_.size());
    if (area.isEmpty() || first >= count) return;
    // The boxes are found again for the operations looked at, far fewer than all of them.
    auto paintTouching = [&](std::uint32_t i) {
        TPoint ends[2];
        const OpView view = ViewAt(i, ends);
        if (PaintedBounds(view).intersects(area)) paint(i, view);
    };
    // A few operations among many (a part's in the record the parts share) are looked at one by
    // one: the tiles of the area list those of every part there.
    if ((first > 0 || count < ops_.size()) && count - first <= kFewOperations) {
        for (std::size_t i = first; i < count; ++i) paintTouching(std::uint32_t(i));
        return;
    }
    ExtendIndex();
    const int c0 = TileOf(area.left());
    const int c1 = TileOf(area.right());
    const int r0 = TileOf(area.top());
    const int r1 = TileOf(area.bottom());
    const std::int64_t areaTiles = (std::int64_t(c1) - c0 + 1) * (std::int64_t(r1) - r0 + 1);
    if (areaTiles > std::int64_t(tiles_.size())) {
        // An area larger than what is drawn: every operation is looked at.
        for (std::size_t i = first; i < count; ++i) paintTouching(std::uint32_t(i));
        return;
    }
    std::vector<std::uint32_t> found;
    auto take = [&](std::uint32_t i) {
        if (i >= first && i < count) found.push_back(i);
    };
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const auto it = tiles_.find(TileKey(c, r));
            if (it == tiles_.end()) continue;
            for (auto k = it->second.first; k != Chunk::kNone; k = chunks_[k].next) {
                const Chunk& chunk = chunks_[k];
                for (std::uint32_t j = 0; j < chunk.count; ++j) take(chunk.ops[j]);
            }
        }
    }
    for (std::uint32_t i : wide_) take(i);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (std::uint32_t i : found) paintTouching(i);
}

template <typename PaintOp>
void PictureRecord::ForEachIn(const QRect& area, std::size_t count, PaintOp&& paint) const {
    if (parts_.empty()) {
        ForEachOwnIn(area, 0, count, [&](std::uint32_t, const OpView& view) { paint(view); });
        return;
    }
    count = std::min(count, Count());
    if (area.isEmpty() || count == 0) return;
    // Every part is painted after the own operations before it and before those after it; of
    // the first `count` operations, a part cut by the count paints its first ones.
    std::size_t next = 0;
    const auto paintPartsBefore = [&](std::size_t own) {
        for (; next < parts_.size() && parts_[next].at <= own; ++next) {
            const Placed& placed = parts_[next];
            if (placed.first >= count || !placed.part->Bounds().intersects(area)) continue;
            const DeferredPart& part = *placed.part;
            part.Record();
            const std::size_t shown = std::min(part.Count(), count - placed.first);
            part.Store().ForEachOwnIn(area, part.First(), part.First() + shown,
                                      [&](std::uint32_t, const OpView& view) { paint(view); });
        }
    };
    // Own operation i is numbered i and the operations of the parts placed up to it among all:
    // those below the count are the first `own` ones.
    std::size_t own = ops_.size();
    std::size_t partOps = 0;
    std::size_t ownStart = 0;
    for (std::size_t p = 0; p <= parts_.size(); ++p) {
        const std::size_t end = p < parts_.size() ? parts_[p].at : ops_.size();
        if (end > ownStart && end - 1 + partOps >= count) {
            own = count > partOps ? std::max(ownStart, std::min(end, count - partOps)) : ownStart;
            break;
        }
        if (p == parts_.size()) break;
        partOps += parts_[p].part->Count();
        ownStart = end;
    }
    ForEachOwnIn(area, 0, own, [&](std::uint32_t i, const OpView& view) {
        paintPartsBefore(i);
        paint(view);
    });
    paintPartsBefore(ops_.size());
}

void PictureRecord::Paint(RasterTarget& target, std::size_t count) const {
    ForEachIn(target.Area(), count, [&](const OpView& op) { target.Execute(op); });
}

void PictureRecord::Paint(QPainter& painter, const QRect& area, std::size_t count) const {
    ForEachIn(area, count, [&](const OpView& op) {
        // A text outside the area would be clipped away on paper, but a PDF still holds it: a
        // search or a copy of the page would find it there.
        if (op.kind == CanvasOpKind::TextOut && !TextCell(op).intersects(area)) return;
        PaintVector(painter, op, &area);
    });
}

}  // namespace platform

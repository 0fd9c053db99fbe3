#pragma once
// A picture kept as its drawing operations: the memory grows with what is drawn, not with the
// picture's area. Operations are only ever appended; an index by area (built when the picture is
// first painted, extended as it grows) finds those that touch the part to paint, in their order.
#include <QRect>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"

class QImage;
class QPainter;

namespace platform {

class RasterTarget;
class PictureRecord;

// What operations take at most in a record: their number, the points of their polylines and the
// bytes of their texts.
struct PartSize {
    std::size_t operations = 0;
    std::size_t points = 0;
    std::size_t textBytes = 0;
    // The operations that copy from another picture.
    std::size_t copies = 0;
};

// A part of a picture whose operations are recorded only when something first reads them (a view
// painted over it, a print, a copy made into pixels): until then its drawing is kept instead,
// with the box its operations paint in, their count and what they take at most. A large picture
// is mostly read a part at a time; recording all of it at once costs what all of it costs.
// Recorded, its operations follow those of the parts recorded before it in a record the parts of
// a picture share (its store): many small records would each keep room to grow.
class DeferredPart {
public:
    // The canvas's pen, brush, font and pen position when the part begins.
    struct Start {
        TPen pen;
        TBrush brush;
        TFont font;
        TPoint penPos;
    };
    // `draw` draws exactly `count` operations, all of them painting inside `bounds` (picture
    // co-ordinates), on a canvas set to `start`; it reads nothing that may change. `store` keeps
    // them once drawn (a record of no parts).
    DeferredPart(const QRect& bounds, std::size_t count, const PartSize& most, const Start& start,
                 std::function<void(TCanvas&)> draw, std::shared_ptr<PictureRecord> store);
    ~DeferredPart();
    DeferredPart(const DeferredPart&) = delete;
    DeferredPart& operator=(const DeferredPart&) = delete;

    const QRect& Bounds() const { return bounds_; }
    std::size_t Count() const { return count_; }
    const PartSize& AtMost() const { return most_; }
    bool Recorded() const { return recorded_; }
    // Draws the part and keeps its operations, on the first call.
    void Record() const;
    // The same part kept in another store: one drawn later draws there when first read; one
    // drawn already has its operations copied there.
    std::shared_ptr<const DeferredPart> MovedTo(std::shared_ptr<PictureRecord> store) const;
    // Once recorded: its operations are those of the store from the one numbered First(), and
    // they count that many bytes against a limit, as they would in a record of their own.
    const PictureRecord& Store() const { return *store_; }
    std::size_t First() const { return first_; }
    std::int64_t RecordedBytes() const { return bytes_; }

    // A part drawn already: the `count` operations of `store` from `first`. Only a record makes
    // one (it alone has a Drawn): public so that the part and its count share one allocation.
    class Drawn {
        friend class DeferredPart;
        friend class PictureRecord;
        Drawn() = default;
    };
    DeferredPart(Drawn, const QRect& bounds, const PartSize& size,
                 std::shared_ptr<PictureRecord> store, std::size_t first, std::size_t count,
                 std::int64_t bytes);

private:
    friend class PictureRecord;

    QRect bounds_;
    std::size_t count_;
    PartSize most_;
    Start start_;
    std::function<void(TCanvas&)> draw_;
    std::shared_ptr<PictureRecord> store_;
    mutable bool recorded_ = false;
    mutable std::size_t first_ = 0;
    mutable std::int64_t bytes_ = 0;
};

class PictureRecord {
public:
    // Bytes a record may take by default; an operation beyond its limit throws std::bad_alloc.
    static constexpr std::int64_t kDefaultByteLimit = std::int64_t(512) << 20;

    PictureRecord() = default;
    PictureRecord(const PictureRecord&) = delete;
    PictureRecord& operator=(const PictureRecord&) = delete;

    // Appends the operation (a CopyRect with what it reads). Throws std::bad_alloc when the
    // record would go past its limit; nothing is appended then.
    void Append(const CanvasOp& op, const CopySource& source);
    void Append(const OpView& op);
    // Places a part after the operations appended so far. False, and nothing placed, when what
    // the part takes at most might take the record past its limit: it is to be drawn at once.
    bool AppendPart(std::shared_ptr<const DeferredPart> part);
    // Bytes that parts placed from now on may take at most, all together.
    std::int64_t RoomForParts() const;
    // What a part taking at most that much counts against the limit.
    static std::int64_t BytesAtMost(const PartSize& most);

    // From here until EndDrawnPart, what is appended is kept in `store` (a record of no parts, the
    // one the parts of a picture share) instead, as one part drawn at once: a picture drawn again
    // can place it again as it is. Not while a part is drawn already; never a CopyRect.
    void BeginDrawnPart(std::shared_ptr<PictureRecord> store);
    // Places what was appended since BeginDrawnPart as that part and returns it; null when
    // nothing was. A part that does not fit is appended here operation by operation instead, as
    // it would have been without BeginDrawnPart, so that the limit is met at the same operation
    // (std::bad_alloc); null then too, with `drawnHere` set.
    std::shared_ptr<const DeferredPart> EndDrawnPart(bool* drawnHere = nullptr);
    // Ends a part under way without placing it: its drawing was given up.
    void AbandonDrawnPart() { drawn_.reset(); }
    // Own operations `first` to `first + count` (those of the parts kept here, for a store).
    std::vector<CanvasOp> Operations(std::size_t first, std::size_t count) const;
    // The operations appended, those of the parts placed among them included.
    std::size_t Count() const { return ops_.size() + partOps_; }
    // Memory the record holds, index included.
    std::int64_t Bytes() const;
    std::int64_t ByteLimit() const { return byteLimit_; }
    void SetByteLimit(std::int64_t limit) { byteLimit_ = limit; }

    // Paints the first `count` operations that touch the target's area, in their order.
    void Paint(RasterTarget& target, std::size_t count) const;
    // The same through a painter at its transform: only the operations touching `area` (picture
    // co-ordinates).
    void Paint(QPainter& painter, const QRect& area, std::size_t count) const;

private:
    friend class DeferredPart;

    struct Packed {
        CanvasOpKind kind;
        std::uint32_t style;
        TRect rect;  // LineTo: both ends; the figures: their rectangle; TextOut, SetPixel: point
        std::uint32_t first;  // Polyline: first point; TextOut: first byte; CopyRect: copy
        std::uint32_t size;   // Polyline: points; TextOut: bytes; SetPixel: colour
    };
    struct Style {
        TPen pen;
        TBrush brush;
        TFont font;
    };
    struct Copy {
        TRect sourceRect;
        CopySource source;
    };

    // Elements kept in blocks that never move: appending one copies none of those before it.
    // The blocks double in size, as a vector's storage grows. A record's blocks outlive it as
    // spares for the next ones (up to kSpareBytes of each kind): a picture is mostly drawn again
    // right after the last one is dropped, and memory never touched before costs far more to
    // fill than memory used already.
    template <typename T>
    class Blocks {
    public:
        Blocks() = default;
        Blocks(const Blocks&) = delete;
        Blocks& operator=(const Blocks&) = delete;
        ~Blocks() {
            Spares& spares = SparesOf();
            const std::lock_guard<std::mutex> lock(spares.mutex);
            for (std::size_t b = 0; b < blocks_.size() && b < kMostBlocks; ++b) {
                const std::size_t bytes = (kFirst << b) * sizeof(T);
                if (spares.bytes + bytes > kSpareBytes) break;
                spares.bytes += bytes;
                spares.blocks[b].push_back(std::move(blocks_[b]));
            }
        }
        std::size_t size() const { return size_; }
        std::size_t capacity() const { return capacity_; }
        const T& operator[](std::size_t i) const {
            const std::size_t b = BlockOf(i);
            return blocks_[b][i - BlockStart(b)];
        }
        T& operator[](std::size_t i) {
            const std::size_t b = BlockOf(i);
            return blocks_[b][i - BlockStart(b)];
        }
        // The place of the next element (its block made when needed), filled in place; it is
        // one of the elements once Commit is called.
        T& Next() {
            if (size_ == capacity_) {
                blocks_.push_back(MakeBlock(blocks_.size()));
                capacity_ = BlockStart(blocks_.size());
            }
            return (*this)[size_];
        }
        void Commit() { ++size_; }
        // Appends `n` elements one after the other within one block, leaving what is left of the
        // current block unused when they do not fit there; the index of the first.
        std::size_t AppendRun(const T* values, std::size_t n) {
            if (n == 0) return size_;
            for (;;) {
                if (size_ == capacity_) {
                    blocks_.push_back(MakeBlock(blocks_.size()));
                    capacity_ = BlockStart(blocks_.size());
                }
                if (capacity_ - size_ >= n) break;
                size_ = capacity_;
            }
            const std::size_t first = size_;
            std::copy_n(values, n, &(*this)[first]);
            size_ += n;
            return first;
        }
        void push_back(const T& value) {
            Next() = value;
            Commit();
        }

    private:
        static constexpr std::size_t kFirst = 64;
        // Block b holds kFirst << b elements, from kFirst * (2^b - 1) on.
        static std::size_t BlockOf(std::size_t i) { return std::bit_width(i / kFirst + 1) - 1; }
        static std::size_t BlockStart(std::size_t b) {
            return kFirst * ((std::size_t(1) << b) - 1);
        }

        static constexpr std::size_t kSpareBytes = std::size_t(16) << 20;
        static constexpr std::size_t kMostBlocks = 40;
        struct Spares {
            std::mutex mutex;
            std::size_t bytes = 0;
            std::vector<std::unique_ptr<T[]>> blocks[kMostBlocks];
        };
        // Left on the heap on purpose: records may still be dropped while the program ends.
        static Spares& SparesOf() {
            static Spares* spares = new Spares;
            return *spares;
        }
        static std::unique_ptr<T[]> MakeBlock(std::size_t b) {
            Spares& spares = SparesOf();
            {
                const std::lock_guard<std::mutex> lock(spares.mutex);
                if (b < kMostBlocks && !spares.blocks[b].empty()) {
                    std::unique_ptr<T[]> block = std::move(spares.blocks[b].back());
                    spares.blocks[b].pop_back();
                    spares.bytes -= (kFirst << b) * sizeof(T);
                    return block;
                }
            }
            return std::make_unique_for_overwrite<T[]>(kFirst << b);
        }

        std::vector<std::unique_ptr<T[]>> blocks_;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
    };

    std::uint32_t StyleOf(const OpView& op);
    // Appends the `count` own operations of `from` from `first` on, one by one.
    void AppendOperationsOf(const PictureRecord& from, std::size_t first, std::size_t count);
    // Bytes the record's own operations count against the limit, and what the placed parts
    // count: those recorded exactly, the others at most.
    std::int64_t OwnUsedBytes() const;
    std::int64_t PartBytes() const;
    static std::int64_t BytesOfPart(const DeferredPart& part);
    // The operation as the engine reads it; `ends` holds the points it has no storage for.
    OpView ViewAt(std::size_t index, TPoint (&ends)[2]) const;
    // Calls `paint` with every operation touching `area`, below `count`, in order.
    template <typename Paint>
    void ForEachIn(const QRect& area, std::size_t count, Paint&& paint) const;
    // The same over the record's own operations from `first` and below `count`, with each one's
    // index.
    template <typename Paint>
    void ForEachOwnIn(const QRect& area, std::size_t first, std::size_t count, Paint&& paint) const;
    void ExtendIndex() const;

    Blocks<Packed> ops_;
    std::vector<Style> styles_;
    // The points of the polylines and the bytes of the texts, each run within one block; with
    // the counts of what they hold (the blocks' ends may be left unused).
    Blocks<TPoint> points_;
    Blocks<char> texts_;
    std::size_t pointCount_ = 0;
    std::size_t textBytes_ = 0;
    std::vector<Copy> copies_;
    std::int64_t byteLimit_ = kDefaultByteLimit;

    // The parts placed, in their order: each before the own operation numbered `at`, its first
    // operation numbered `first` among all.
    struct Placed {
        std::size_t at;
        std::size_t first;
        std::shared_ptr<const DeferredPart> part;
    };
    std::vector<Placed> parts_;
    std::size_t partOps_ = 0;
    // The part drawn at once under way (BeginDrawnPart): where it goes, its first operation
    // there, what it takes and the box its operations paint in.
    struct DrawnPart {
        std::shared_ptr<PictureRecord> store;
        std::size_t first = 0;
        std::int64_t bytesBefore = 0;
        PartSize size;
        QRect bounds;
    };
    // Kept in place: a drawing begins and ends a part for every stretch between its rows.
    std::optional<DrawnPart> drawn_;
    // PartBytes() as last taken: never less than what the parts take.
    std::int64_t partBytes_ = 0;

    // The operations touching one tile, in their order: a chain of chunks.
    struct Chunk {
        static constexpr std::uint32_t kOps = 14;
        static constexpr std::uint32_t kNone = ~std::uint32_t(0);
        std::uint32_t ops[kOps];
        std::uint32_t count;
        std::uint32_t next;  // kNone at the tile's last chunk
    };
    struct Tile {
        std::uint32_t first;
        std::uint32_t last;
    };
    // Adds operation `op` at the end of the tile's operations.
    void AddToTile(Tile& tile, std::uint32_t op) const;

    // The index: the operations touching each tile (their chunks all in one pool).
    mutable std::unordered_map<std::uint64_t, Tile> tiles_;
    mutable Blocks<Chunk> chunks_;
    // Operations spanning too many tiles to list in each.
    mutable std::vector<std::uint32_t> wide_;
    mutable std::size_t indexed_ = 0;
    mutable std::int64_t indexBytes_ = 0;
};

}  // namespace platform

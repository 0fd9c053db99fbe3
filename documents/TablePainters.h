#pragma once
// The page painters of the calculation tables and the cable journals. Each paints its whole
// document on one picture 800 px wide: the title at (50, 50), the heading block from y 100 to
// 180, then one 25 px row per data row, the texts of row i at y 185 + 25 i. The preview cuts the
// pages out of that picture. The document each takes for the preview keeps its rows' values and
// paints a part of that picture only when a page shows, prints or writes it out: the title, the
// heading block and the frame, and the rows of the pages the part reaches.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "documents/PagePainter.h"

class JournalLayout;
class QWidget;
class TGrsed;

namespace platform {
class TCanvas;
}

// Height of the painted picture of a document of `rows` rows: whole pages of 800 x 22 / 17 px,
// as many as the rows and the 100 px above them need, and always down to the last row's bottom
// line, so that the preview finds every row it lays out.
int PaintedDocumentHeight(int rows);

// The data rows of a document that a painter paints: from `first` up to `end` (not included), of
// the rows it has; the title, the heading block and the frame whatever rows are asked for.
struct RowSpan {
    std::int64_t first = 0;
    std::int64_t end = INT64_MAX;
    // The rows of `count` in the span: from From() up to To(count).
    std::size_t From() const;
    std::size_t To(std::size_t count) const;
};

// A document of `rows` data rows taken as the values `paint` paints them from: a picture
// PaintedDocumentHeight(rows) high, each part of which is painted only when a page shows, prints
// or writes it out. `paint` paints the rows of the span as the whole document paints them, every
// operation in its order; a part holds the rows of the pages it reaches and a few rows beside
// them, whose texts and lines may reach into those pages.
std::unique_ptr<TakenDocument> TakeRows(int rows,
                                        std::function<void(platform::TCanvas&, RowSpan)> paint);

// The distribution-network table: rows of the main switchboards, then of the panels. `rows` of
// the request counts the data rows plus one heading row, as the results grid does.
class NetworkTablePages : public PagePainter {
public:
    void Paint(platform::TBitmap& page, const PageRequest& request) override;
    void PaintOn(platform::TCanvas& canvas, const PageRequest& request);
    std::unique_ptr<TakenDocument> Take(const PageRequest& request) override;
};

// The consumers table of the panel `panelNumber` of the request; `rows` is its group lines.
class ConsumerTablePages : public PagePainter {
public:
    void Paint(platform::TBitmap& page, const PageRequest& request) override;
    void PaintOn(platform::TCanvas& canvas, const PageRequest& request);
    std::unique_ptr<TakenDocument> Take(const PageRequest& request) override;
};

// The cable journal of the kind given as the request's argument; `rows` is its number of rows.
// The switchboard or panel of kinds 2 and 3 is the one numbered `number` (held by the journal
// window). The journal taken for the preview reads the rows of a page from the project when the
// page first paints them, as long as the project is the one the preview opened on: before a user
// does anything beyond scrolling the pages, and before the project changes or closes by a
// command, it reads the rows left all at once.
//
// The preview counts the journal's rows before it takes the journal: LayOut walks the project
// once for both, and the Take that follows takes the layout it keeps, as long as it asks for the
// same journal of the same project. ForgetLayout drops a layout no Take took.
class CableJournalPages : public PagePainter {
public:
    explicit CableJournalPages(const int& number);
    ~CableJournalPages() override;
    void Paint(platform::TBitmap& page, const PageRequest& request) override;
    void PaintOn(platform::TCanvas& canvas, const PageRequest& request);
    std::unique_ptr<TakenDocument> Take(const PageRequest& request) override;

    // The rows of the journal of that kind (of the switchboard or panel `number`) laid out from
    // the project as it stands now.
    std::size_t LayOut(TGrsed& project, int journalKind);
    void ForgetLayout();
    // Keeps the layout the journal window's grid was filled from, for a LayOut of the same
    // journal of the same project that follows before the project changes: the layout is
    // dropped before any change of the project (the settling, a command, the tree's deletion)
    // and before any user's action outside `window` that may change it (as above), and taken
    // only while the tree still stands as the walk left it (JournalLayout::StandsAsWalked).
    void Keep(TGrsed& project, int journalKind, JournalLayout layout, const QWidget& window);

private:
    struct LaidOut;
    void ForgetKept();
    const int& number_;
    std::unique_ptr<LaidOut> laidOut_;
    // The layout kept from the journal window's filling.
    std::unique_ptr<LaidOut> kept_;
};

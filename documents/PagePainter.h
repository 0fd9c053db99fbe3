#pragma once
// What the preview builders of the calculation tables and the cable journals ask of the page
// painters that paint those documents.
#include <memory>
#include <string>

namespace platform {
class TBitmap;
class TCanvas;
}  // namespace platform

// One request to a painter: the arguments the builder hands on.
struct PageRequest {
    int argument = 0;  // the journal kind for the journal painter, 0 for the table painters
    int rows = 0;      // data rows of the document
    std::string title;
    int page = 1;         // the page asked for, from 1
    int panelNumber = 0;  // the panel of the consumers table; read by that painter only
};

// A document as a painter took it, for the builders to cut its pages from: what they copy from.
class TakenDocument {
public:
    virtual ~TakenDocument() = default;
    virtual const platform::TCanvas& Canvas() const = 0;
};

class PagePainter {
public:
    virtual ~PagePainter() = default;
    // Paints the whole document, its title included, on `page`, which it sizes (800 px wide);
    // whatever page is asked for.
    virtual void Paint(platform::TBitmap& page, const PageRequest& request) = 0;
    // The document as it stands now, for the builders to cut its pages from: each part of it is
    // what the whole document painted now has there, whatever becomes of the project meanwhile. By
    // default the whole document is painted at once.
    virtual std::unique_ptr<TakenDocument> Take(const PageRequest& request);
};

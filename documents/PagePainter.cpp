#include "documents/PagePainter.h"

#include "platform/Bitmap.h"

namespace {

// The whole document painted when it is taken. Tables and journals are black on white: a byte a
// pixel holds them.
class PaintedDocument : public TakenDocument {
public:
    PaintedDocument(PagePainter& painter, const PageRequest& request) {
        painted_.SetPixelFormat(platform::pfGray8);
        painter.Paint(painted_, request);
    }
    const platform::TCanvas& Canvas() const override { return *painted_.Canvas(); }

private:
    mutable platform::TBitmap painted_;
};

}  // namespace

std::unique_ptr<TakenDocument> PagePainter::Take(const PageRequest& request) {
    return std::make_unique<PaintedDocument>(*this, request);
}

/*
 * Turns drawings of a scheme into values a test can compare. SheetsOf flattens the grid row by
 * row, and FirstDifference scans two images pixel by pixel. PrintedSheet records the painting of
 * one sheet as QPicture bytes. SchemeLinesOf walks the project tree to one panel's lines.
 */
#include "SchemeComparison.h"

#include <QPainter>
#include <QPicture>
#include <algorithm>

#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/Bitmap.h"

Sheets SheetsOf(const SheetGrid& grid) {
    Sheets sheets;
    for (std::size_t r = 0; r < grid.PrintSheets.size(); ++r)
        for (std::size_t c = 0; c < grid.PrintSheets[r].size(); ++c)
            sheets.emplace_back(int(r), int(c), grid.PrintSheets[r][c].Used,
                                grid.PrintSheets[r][c].Number);
    return sheets;
}

std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    // Both are converted to RGB32 first, so a difference of format alone does not count.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        const auto differ = std::mismatch(p, p + x.width(), q);
        if (differ.first != p + x.width())
            return std::to_string(differ.first - p) + "," + std::to_string(row);
    }
    return "";
}

QByteArray PrintedSheet(const platform::TBitmap& picture, const platform::TRect& sheet) {
    QPicture page;
    QPainter painter(&page);
    const auto canvas = platform::TCanvas::CreateOnPainter(painter);
    // The sheet's part of the picture is copied into a 450 x 600 page; Canvas() needs a non-const
    // bitmap.
    canvas->CopyRect(platform::Rect(0, 0, 450, 600),
                     *const_cast<platform::TBitmap&>(picture).Canvas(), sheet);
    painter.end();
    return QByteArray(page.data(), page.size());
}

std::vector<TCxemaGrupd*> SchemeLinesOf(int panelNumber) {
    // The first panel with that number, in chain order, wins; its lines stop after
    // SchemeGroupCount of them.
    for (TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot))
        for (TSitid* panel : chains::PanelsOf(*sw))
            if (panel->PanelNumber == panelNumber)
                return chains::Elements(panel->SchemeGroups, chains::SchemeLink{},
                                        panel->SchemeGroupCount);
    return {};
}

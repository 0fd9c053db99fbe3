/*
 * Turns page counts and data-row counts into pixel rectangles. Preview builders use them to cut a
 * painted table or journal into pages and place each page in a stacked image. Printing uses them
 * to cut that image back into pages. TablePageBands says which part of the painted picture a page
 * shows, and BandInPage scales that part into PageContent, the page's content rectangle. Products
 * are computed in double or 64-bit and clamped before they become int.
 */
#include "documents/PageGeometry.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace pages {

double PageHeight(int width) {
    return width * 22.0 / 17.0;
}

int PageRow(int n, int width, double offset) {
    const double row = n * PageHeight(width) + offset;
    // The clamp keeps the double-to-int conversion defined when n or the width is huge.
    return int(std::clamp(row, double(INT_MIN), double(INT_MAX)));
}

int ImageHeight(int pages, int width) {
    // A negative page count gives an empty image, not a negative height.
    return std::max(PageRow(pages, width), 0);
}

int ImageLeft(int previewWidth, int imageWidth) {
    // For example, a 900 px preview and an 800 px image give 450 - 400 - 10 = 40.
    return previewWidth / 2 - imageWidth / 2 - 10;
}

int RowsPerPage() {
    // The bottom line of the last row, 25 px below its top line, stays on the page.
    return (kStripHeight - kFirstRowTop) / kRowHeight;
}

int TablePageCount(int rows) {
    // A ceiling division: 34 rows give (34 + 32) / 33 = 2 pages. No rows, or a negative count,
    // gives 0, which the clamp raises to one page.
    const std::int64_t count =
        (std::int64_t(std::max(rows, 0)) + RowsPerPage() - 1) / RowsPerPage();
    return int(std::clamp<std::int64_t>(count, 1, INT_MAX));
}

int FirstRowOfPage(int n) {
    return int(std::clamp<std::int64_t>(std::int64_t(n - 1) * RowsPerPage(), 0, INT_MAX));
}

int RowsOnPage(int n, int rows) {
    if (n < 1) return 0;
    // For page 2 of 40 rows: 40 - 33 = 7 rows. Pages past the end give 0.
    const std::int64_t left = std::int64_t(rows) - FirstRowOfPage(n);
    return int(std::clamp<std::int64_t>(left, 0, RowsPerPage()));
}

std::vector<TableBand> TablePageBands(int n, int rows) {
    std::vector<TableBand> bands;
    if (n < 1) return bands;
    // Page 1 takes the head from the picture's top, so its title is included. Later pages take
    // only the heading block from y 100 and put it at the same height, so their top 100 px stay
    // empty.
    const int headTop = n == 1 ? 0 : kHeadingTop;
    bands.push_back({platform::Rect(0, headTop, kPageWidth, kFirstRowTop), headTop});
    const int count = RowsOnPage(n, rows);
    if (count > 0) {
        // The rows are cut where the painted picture has them but placed straight under the
        // heading. On page 2 the band starts at 181 + 33 x 25 = 1006 and goes to page row 181.
        const int top = kFirstRowTop + FirstRowOfPage(n) * kRowHeight;
        bands.push_back(
            {platform::Rect(0, top, kPageWidth, top + count * kRowHeight), kFirstRowTop});
    }
    return bands;
}

std::size_t TablePageBandCount(int n, int rows) {
    if (n < 1) return 0;
    return RowsOnPage(n, rows) > 0 ? 2 : 1;
}

platform::TRect BandInPage(int n, const TableBand& band) {
    const platform::TRect content = PageContent(n);
    const std::int64_t height = content.Height();
    const auto at = [&](std::int64_t pageRow) {
        // Scales a row of the 1029 px page to the content height. On page 1 the content runs from
        // 12 to 1023, 1011 px, so row 181 lands at 12 + trunc(181 x 1011 / 1029) = 189.
        return content.Top + int(pageRow * height / kStripHeight);
    };
    return platform::Rect(content.Left, at(band.pageTop), content.Right,
                          at(std::int64_t(band.pageTop) + band.source.Height()));
}

platform::TRect PageContent(int n) {
    // Page 1: top trunc(0 + 12) = 12, bottom trunc(1035.29 - 12) = 1023.
    return platform::Rect(kContentSide, PageRow(n - 1, kPageWidth, kContentTopBottom),
                          kPageWidth - kContentSide, PageRow(n, kPageWidth, -kContentTopBottom));
}

platform::TRect PageOfImage(int n) {
    return platform::Rect(0, PageRow(n - 1), kPageWidth, PageRow(n - 1, kPageWidth, PageHeight()));
}

platform::TRect FitInto(const platform::TRect& source, int width, int height) {
    const std::int64_t sw = source.Width();
    const std::int64_t sh = source.Height();
    if (sw <= 0 || sh <= 0 || width <= 0 || height <= 0) return platform::Rect(0, 0, 0, 0);
    // As wide as the area, unless that makes it too high.
    std::int64_t w = width;
    // For example, an 800 x 1029 source in 780 x 1011 gives w = 780 and h = 1003. That fits, so
    // top = (1011 - 1003) / 2 = 4. The result is relative to the area's own top-left corner.
    std::int64_t h = w * sh / sw;
    if (h > height) {
        h = height;
        w = h * sw / sh;
    }
    const int left = int((width - w) / 2);
    const int top = int((height - h) / 2);
    return platform::Rect(left, top, left + int(w), top + int(h));
}

}  // namespace pages

#include "drawings/PrintSheets.h"

#include <algorithm>

namespace {

// Sheets of `size` needed for `length` pixels: one more for a remainder, at least one.
int SheetsFor(int length, int size) {
    const int sheets = length / size + (length % size != 0 ? 1 : 0);
    return std::max(sheets, 1);
}

// The sheet of `width` x `height` in that row and column of a grid.
platform::TRect SheetRect(int row, int column, int width, int height) {
    return platform::Rect(column * width, row * height, (column + 1) * width, (row + 1) * height);
}

}  // namespace

void SheetGrid::ResetSheetCounters() {
    SheetPageCount = 0;
    SheetNumberCounter = 0;
}

void SheetGrid::LaySheets(int width, int height, int& imageWidth, int* imageHeight) {
    SheetColumns = SheetsFor(imageWidth, width);
    imageWidth = SheetColumns * width;
    SheetRows = 1;
    if (imageHeight != nullptr) {
        SheetRows = SheetsFor(*imageHeight, height);
        *imageHeight = SheetRows * height;
    }
    sheetWidth_ = width;
    sheetHeight_ = height;
    markedFromLeft_.assign(SheetRows, 0);
    // A row's cells are made as they become used.
    PrintSheets.assign(SheetRows, {});
}

void SheetGrid::MarkSheet(int row, int column) {
    if (row < 0 || row >= int(PrintSheets.size()) || column < 0 || column >= SheetColumns) return;
    std::vector<TSheetCell>& cells = PrintSheets[row];
    while (int(cells.size()) <= column)
        cells.push_back({0, SheetRect(row, int(cells.size()), sheetWidth_, sheetHeight_), 0});
    TSheetCell& cell = cells[column];
    if (cell.Used) return;
    cell.Used = 1;
    cell.Number = ++SheetNumberCounter;
}

void SheetGrid::MarkSheetsUpTo(int right) {
    if (PrintSheets.empty()) return;
    for (int c = 0; c < SheetColumns; ++c)
        if (c * sheetWidth_ <= right) MarkSheet(0, c);
}

void SheetGrid::MarkSheetHolding(int x) {
    if (PrintSheets.empty()) return;
    for (int c = 0; c < SheetColumns; ++c)
        if (c * sheetWidth_ < x && x < (c + 1) * sheetWidth_) MarkSheet(0, c);
}

void SheetGrid::MarkSheetsLeftOf(int x, int y) {
    // Row r spans [r * height, (r + 1) * height] and the sheets left of x are the first ones of
    // the row: the row is found by its number, and the sheets marked by an earlier call, used
    // already, are not looked at again.
    if (PrintSheets.empty() || y <= 0 || y % sheetHeight_ == 0) return;
    const int row = y / sheetHeight_;
    if (row >= SheetRows) return;
    const int left = x > 0 ? std::min(SheetColumns, (x - 1) / sheetWidth_ + 1) : 0;
    for (int c = markedFromLeft_[row]; c < left; ++c) MarkSheet(row, c);
    markedFromLeft_[row] = std::max(markedFromLeft_[row], left);
}

int SheetGrid::CountUsedSheets() const {
    int used = 0;
    for (const auto& row : PrintSheets)
        used +=
            int(std::count_if(row.begin(), row.end(), [](const TSheetCell& c) { return c.Used; }));
    return used;
}

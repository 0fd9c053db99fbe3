#pragma once
// What tells two drawings of a scheme picture apart: the print sheets of the grid, what the print
// of a sheet paints, and the first pixel where two views differ; and the lines of a panel of the
// open project, which the tests change between two drawings.
#include <QByteArray>
#include <QImage>
#include <string>
#include <tuple>
#include <vector>

#include "drawings/PrintSheets.h"
#include "platform/Canvas.h"

class TCxemaGrupd;

namespace platform {
class TBitmap;
}

// Every sheet of the grid: its row and column, used or not, and its number.
using Sheets = std::vector<std::tuple<int, int, int, int>>;
Sheets SheetsOf(const SheetGrid& grid);

// The first pixel where two images differ, or "" when they are the same.
std::string FirstDifference(const QImage& a, const QImage& b);

// What the print of a sheet paints: the painter's commands for the sheet's part of the picture
// fitted to a page, as the printer's canvas paints a copy of the kept picture (text as text).
QByteArray PrintedSheet(const platform::TBitmap& picture, const platform::TRect& sheet);

// The scheme lines of the open project's panel numbered so, in order; none without it.
std::vector<TCxemaGrupd*> SchemeLinesOf(int panelNumber);

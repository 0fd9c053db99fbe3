/*
 * Checks the platform drawing layer pixel by pixel: each test makes its own TBitmap, draws through
 * its TCanvas and reads the result back with Pixels, where unpainted pixels read white and the
 * default pen draws black. Three helpers in the anonymous namespace do the reading: ExpectProbes
 * checks single points, CountPixels counts a colour in an area, and BoundsOf finds the box around
 * a colour. Text measures are compared with Qt's QFontMetrics for the same font through ToQFont.
 * Further groups cover the recorder canvas and CanvasRecordingScope, CopyRect from bitmaps, parts
 * devices and Qt painters, MulDiv rounding, and bitmap sizing, pixel formats, memory limits and
 * saving.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"

using namespace platform;

namespace {

// One pixel to check and the colour it must have; lists of these are written inline as {x, y,
// colour}.
struct Probe {
    int x;
    int y;
    TColor expected;
};

void ExpectProbes(const TCanvas& canvas, const std::vector<Probe>& probes) {
    // Every probe is checked even after one fails, and each failure names its coordinates.
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.Pixels(p.x, p.y), p.expected) << "at (" << p.x << ", " << p.y << ")";
}

// Pixels of `color` in [left, right) x [top, bottom).
int CountPixels(const TCanvas& canvas, const TRect& area, TColor color) {
    // The area is half-open like every TRect here, so Rect(3, 0, 4, 10) counts column 3 over rows
    // 0 to 9, ten pixels in all.
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (canvas.Pixels(x, y) == color) ++n;
    return n;
}

// The smallest rectangle holding every pixel of `color`, or an empty one.
TRect BoundsOf(const TCanvas& canvas, int width, int height, TColor color) {
    // Starting with Left and Top at INT_MAX and Right and Bottom at INT_MIN lets the first match
    // set all four edges through min and max; only [0, width) x [0, height) is scanned.
    TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas.Pixels(x, y) == color) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                // Right and Bottom are one past the matching pixel, so a single match at (5, 7)
                // gives Left 5, Top 7, Right 6, Bottom 8.
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    // Left is still INT_MAX only when nothing matched; the inverted start box is then replaced by
    // an empty rectangle.
    return r.Left == INT_MAX ? TRect{} : r;
}

}  // namespace

// --- Rectangles --------------------------------------------------------------------------------

struct RectangleCase {
    // Used as the test's name suffix by the lambda given to INSTANTIATE_TEST_SUITE_P, so it must
    // be a valid identifier.
    const char* name;
    // The same two corners in three orders; every order has to give the same frame.
    TRect corners;
};

class CanvasRectangle : public ::testing::TestWithParam<RectangleCase> {};

// The table page frame: corners (50, 100) and (751, 180) cover x 50..750 and y 100..179.
TEST_P(CanvasRectangle, RightAndBottomEdgesAreExcluded) {
    TBitmap bmp;
    bmp.SetSize(800, 200);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetColor(clRed);
    // The outline uses the default black pen and the inside the red brush; (749, 178) is the last
    // inside pixel, just inside the excluded right and bottom edges.
    c->Rectangle(GetParam().corners);
    ExpectProbes(*c, {{750, 140, clBlack},
                      {751, 140, clWhite},
                      {50, 140, clBlack},
                      {49, 140, clWhite},
                      {400, 179, clBlack},
                      {400, 180, clWhite},
                      {400, 100, clBlack},
                      {400, 99, clWhite},
                      {750, 179, clBlack},
                      {400, 140, clRed},
                      {749, 178, clRed}});
}

INSTANTIATE_TEST_SUITE_P(Canvas, CanvasRectangle,
                         ::testing::Values(RectangleCase{"TopLeftFirst", {50, 100, 751, 180}},
                                           RectangleCase{"BottomRightFirst", {751, 180, 50, 100}},
                                           RectangleCase{"Mixed", {751, 100, 50, 180}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a clear brush only the outline is drawn; with a clear pen the fill loses the excluded
// edges, so corners (30, 5) and (40, 15) fill x 30..38 and y 5..13, and (39, 10) and (35, 14) keep
// the blue background.
TEST(Canvas, RectangleWithClearBrushKeepsInsideAndClearPenShrinksFill) {
    TBitmap bmp;
    bmp.SetSize(60, 30);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetColor(clBlue);
    c->FillRect(Rect(0, 0, 60, 30));
    c->Brush.SetStyle(bsClear);
    c->Rectangle(5, 5, 15, 15);
    c->Brush.SetColor(clRed);  // a colour makes the brush solid again
    EXPECT_EQ(c->Brush.Style(), bsSolid);
    c->Pen.SetStyle(psClear);
    c->Rectangle(30, 5, 40, 15);
    ExpectProbes(*c, {{5, 5, clBlack},
                      {14, 14, clBlack},
                      {10, 10, clBlue},
                      {30, 5, clRed},
                      {38, 13, clRed},
                      {39, 10, clBlue},
                      {35, 14, clBlue}});
}

// FillRect draws no pen outline, so (10, 10) takes the brush colour, and column 20 and row 20 are
// excluded as in Rectangle.
TEST(Canvas, FillRectPaintsBrushWithoutOutline) {
    TBitmap bmp;
    bmp.SetSize(30, 30);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetColor(clYellow);
    c->FillRect(Rect(10, 10, 20, 20));
    c->FillRect(Rect(25, 25, 20, 20));  // empty: nothing
    ExpectProbes(*c, {{10, 10, clYellow},
                      {19, 19, clYellow},
                      {20, 15, clWhite},
                      {15, 20, clWhite},
                      {22, 22, clWhite}});
}

// --- Lines -------------------------------------------------------------------------------------

struct LineCase {
    const char* name;
    TPoint from;
    TPoint to;
    // Pixels that must be black after the line.
    std::vector<TPoint> painted;
    // Pixels that must stay white, including the end point.
    std::vector<TPoint> unpainted;
};

class CanvasLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CanvasLine, StartIsPaintedEndIsNot) {
    const LineCase& t = GetParam();
    TBitmap bmp;
    bmp.SetSize(40, 40);
    TCanvas* c = bmp.Canvas();
    c->MoveTo(t.from.X, t.from.Y);
    c->LineTo(t.to.X, t.to.Y);
    // The pen position ends at the end point even though that pixel is never painted; ZeroLength
    // paints nothing at all.
    EXPECT_EQ(c->PenPos(), t.to);
    for (TPoint p : t.painted) EXPECT_EQ(c->Pixels(p.X, p.Y), clBlack) << p.X << "," << p.Y;
    for (TPoint p : t.unpainted) EXPECT_EQ(c->Pixels(p.X, p.Y), clWhite) << p.X << "," << p.Y;
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasLine,
    ::testing::Values(
        LineCase{"Right", {10, 10}, {20, 10}, {{10, 10}, {19, 10}}, {{20, 10}, {9, 10}}},
        LineCase{"Left", {20, 15}, {10, 15}, {{20, 15}, {11, 15}}, {{10, 15}, {21, 15}}},
        LineCase{"Down", {5, 5}, {5, 30}, {{5, 5}, {5, 29}}, {{5, 30}, {5, 4}}},
        LineCase{"Up", {7, 30}, {7, 5}, {{7, 30}, {7, 6}}, {{7, 5}}},
        LineCase{"Diagonal", {0, 0}, {10, 10}, {{0, 0}, {5, 5}, {9, 9}}, {{10, 10}}},
        // The blade of the breaker symbol at step 160: (x - 8, y + 16) to (x, y + 32).
        LineCase{"Steep", {22, 6}, {30, 22}, {{22, 6}, {26, 14}}, {{30, 22}}},
        LineCase{"ZeroLength", {12, 12}, {12, 12}, {}, {{12, 12}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Polyline ignores and keeps the pen position: nothing joins (1, 1) to the first point, and the
// last point (20, 20) is excluded like a LineTo end.
TEST(Canvas, PolylineLeavesLastPointAndPenPosition) {
    TBitmap bmp;
    bmp.SetSize(40, 40);
    TCanvas* c = bmp.Canvas();
    c->MoveTo(1, 1);
    c->Polyline({{10, 10}, {20, 10}, {20, 20}});
    EXPECT_EQ(c->PenPos(), Point(1, 1));
    ExpectProbes(*c, {{10, 10, clBlack},
                      {20, 10, clBlack},
                      {20, 19, clBlack},
                      {20, 20, clWhite},
                      {1, 1, clWhite}});
}

// Coordinates far off the bitmap are clipped, not walked pixel by pixel or overflowed.
TEST(Canvas, FarCoordinatesAreClipped) {
    TBitmap bmp;
    bmp.SetSize(20, 20);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetColor(clRed);
    // The sides are about 4000000000 apart, more than an int can hold, so the canvas has to clip
    // before taking differences; the whole 20 x 20 bitmap turns red.
    c->Rectangle(-2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(c->Pixels(10, 10), clRed);
    c->MoveTo(-2000000000, 5);
    c->LineTo(2000000000, 5);
    // The diagonal runs along x = y, so (7, 7) is on it and (8, 7) keeps the red fill.
    c->MoveTo(-1000000001, -1000000001);
    c->LineTo(1000000000, 1000000000);
    ExpectProbes(*c, {{0, 5, clBlack}, {19, 5, clBlack}, {7, 7, clBlack}, {8, 7, clRed}});
}

// A dash is 18 pixels on and 6 off, a dot 3 and 3; the gaps take the brush unless it is clear.
struct DashCase {
    const char* name;
    TPenStyle style;
    // Assigned whole to the canvas brush before drawing; its colour fills the gaps of the pattern
    // unless its style is clear.
    TBrush brush;
    std::vector<Probe> probes;
};

// A brush whose style is clear, so the gaps of the pattern show what lies beneath.
TBrush ClearBrush() {
    TBrush b;
    b.SetStyle(bsClear);
    return b;
}

// SetColor alone is enough for a solid brush, because setting a colour makes the brush solid.
TBrush SolidBrush(TColor color) {
    TBrush b;
    b.SetColor(color);
    return b;
}

class CanvasDash : public ::testing::TestWithParam<DashCase> {};

// With an 18-on, 6-off dash the period is 24, so 0..17 are ink, 18..23 are gap and 24 starts the
// next dash; a dot runs 0..2 ink, 3..5 gap, 6 ink.
TEST_P(CanvasDash, PatternAndGaps) {
    TBitmap bmp;
    bmp.SetSize(60, 10);
    TCanvas* c = bmp.Canvas();
    c->Pen.SetStyle(GetParam().style);
    c->Brush = GetParam().brush;
    c->MoveTo(0, 5);
    c->LineTo(60, 5);
    ExpectProbes(*c, GetParam().probes);
}

INSTANTIATE_TEST_SUITE_P(
    Canvas, CanvasDash,
    ::testing::Values(
        DashCase{"DashClear",
                 psDash,
                 ClearBrush(),
                 {{0, 5, clBlack},
                  {17, 5, clBlack},
                  {18, 5, clWhite},
                  {23, 5, clWhite},
                  {24, 5, clBlack}}},
        DashCase{"DashOpaque", psDash, SolidBrush(clRed), {{18, 5, clRed}, {24, 5, clBlack}}},
        DashCase{"Dot",
                 psDot,
                 ClearBrush(),
                 {{2, 5, clBlack}, {3, 5, clWhite}, {5, 5, clWhite}, {6, 5, clBlack}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A 5-pixel pen on the line y = 50 reaches rows 48 and 52, and rows 44 and 56 stay white.
TEST(Canvas, WidePenCoversItsWidth) {
    TBitmap bmp;
    bmp.SetSize(100, 100);
    TCanvas* c = bmp.Canvas();
    c->Pen.SetWidth(5);
    c->MoveTo(10, 50);
    c->LineTo(90, 50);
    ExpectProbes(*c, {{50, 48, clBlack}, {50, 52, clBlack}, {50, 44, clWhite}, {50, 56, clWhite}});
}

// --- Ellipses ----------------------------------------------------------------------------------

TEST(Canvas, EllipseFitsInsideTheExcludedEdges) {
    TBitmap bmp;
    bmp.SetSize(40, 40);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetColor(clRed);
    // Corners (10, 10) and (21, 21) give a box of 10..20; the outline touches the box at the
    // middle of each side, the box corner (10, 10) lies outside the curve, and the centre takes
    // the brush.
    c->Ellipse(10, 10, 21, 21);
    ExpectProbes(*c, {{10, 15, clBlack},
                      {20, 15, clBlack},
                      {15, 10, clBlack},
                      {15, 20, clBlack},
                      {21, 15, clWhite},
                      {15, 21, clWhite},
                      {9, 15, clWhite},
                      {15, 9, clWhite},
                      {10, 10, clWhite},
                      {15, 15, clRed}});
}

// The filled dot of the diagrams: corners (x + 2, y + 2) and (x - 2, y - 2) cover x - 2 .. x + 1.
TEST(Canvas, DotWithReversedCorners) {
    TBitmap bmp;
    bmp.SetSize(100, 100);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetColor(clBlack);
    // The corners are reversed and the right and bottom edges are still excluded after reordering,
    // so x and y cover 48..51 and neither 52 nor 47 is painted.
    c->Ellipse(52, 52, 48, 48);
    ExpectProbes(*c, {{48, 49, clBlack},
                      {51, 50, clBlack},
                      {49, 48, clBlack},
                      {50, 51, clBlack},
                      {52, 50, clWhite},
                      {47, 50, clWhite},
                      {50, 52, clWhite},
                      {50, 47, clWhite}});
}

// --- Text --------------------------------------------------------------------------------------

TEST(Canvas, TextInkLiesBelowAndRightOfItsPoint) {
    TBitmap bmp;
    bmp.SetSize(200, 100);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetStyle(bsClear);
    const std::string text = "Щит№ 12 Pном- 3,5 кВт";
    // The text is given as a UTF-8 std::string with Cyrillic letters and a numero sign, so
    // measuring and drawing have to handle more than ASCII.
    c->TextOut(50, 40, text);
    const int w = c->TextWidth(text);
    const int h = c->TextHeight(text);
    const TRect ink = BoundsOf(*c, 200, 100, clBlack);
    // Ink wider than half the measured width rules out a blank result passing the containment
    // checks below.
    EXPECT_GT(ink.Width(), w / 2);
    EXPECT_GE(ink.Left, 50);
    EXPECT_GE(ink.Top, 40);
    EXPECT_LE(ink.Right, 50 + w);
    EXPECT_LE(ink.Bottom, 40 + h);
    // TextOut advances the pen position by the text width along the baseline row given, here to
    // (50 + w, 40).
    EXPECT_EQ(c->PenPos(), Point(50 + w, 40));
}

// Turned 90 degrees counter-clockwise about the point, the text runs upwards from it and its
// cell lies to the right of it: x .. x + height, y - width .. y.
TEST(Canvas, TextTurnedUpwardsRunsAboveThePointToTheRight) {
    TBitmap bmp;
    bmp.SetSize(200, 300);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetStyle(bsClear);
    TLogFont lf;
    lf.Height = -11;
    // Escapement and Orientation are in tenths of a degree, so 900 turns the text by 90 degrees;
    // the negative Height asks for the character height rather than the cell height.
    lf.Escapement = 900;
    lf.Orientation = 900;
    lf.FaceName = "Tahoma";
    c->Font.SetHandle(lf);
    const std::string text = "Маркировка - расчетная нагрузка,";
    const int w = c->TextWidth(text);
    const int h = c->TextHeight(text);
    // The text has to be clearly longer than it is tall, so that an upright or level result could
    // not meet the bounds below.
    ASSERT_GT(w, 3 * h);
    c->TextOut(100, 250, text);
    const TRect ink = BoundsOf(*c, 200, 300, clBlack);
    EXPECT_GE(ink.Left, 100);
    EXPECT_LE(ink.Right, 100 + h);
    EXPECT_LE(ink.Bottom, 250);
    EXPECT_GE(ink.Top, 250 - w);
    // The ink has to span more than half the text width upwards, which a level drawing of the same
    // text would not.
    EXPECT_GT(ink.Height(), w / 2);
}

struct BackgroundCase {
    const char* name;
    // 0 for level text, 900 for text turned upwards.
    int orientation;
    TPoint at;
    // True paints the cell with a yellow brush; false draws with a clear brush.
    bool solid;
};

class CanvasTextBackground : public ::testing::TestWithParam<BackgroundCase> {};

// With a solid brush every pixel of the cell is either ink or brush; a clear brush leaves the
// blue underneath wherever there is no ink.
TEST_P(CanvasTextBackground, SolidBrushPaintsTheCellClearBrushKeepsIt) {
    const BackgroundCase& t = GetParam();
    TBitmap bmp;
    bmp.SetSize(200, 200);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetColor(clBlue);
    // A blue ground makes it possible to tell the text cell from untouched pixels, which would
    // otherwise both be white.
    c->FillRect(Rect(0, 0, 200, 200));
    if (t.solid)
        c->Brush.SetColor(clYellow);
    else
        c->Brush.SetStyle(bsClear);
    c->Font.SetOrientation(t.orientation);
    const std::string text = "Тест гр 1";
    const int w = c->TextWidth(text);
    const int h = c->TextHeight(text);
    c->TextOut(t.at.X, t.at.Y, text);
    // The turned cell follows the rule of the upward text test: at (100, 150) with width w and
    // height h it spans x 100..100 + h and y 150 - w..150.
    const TRect cell = t.orientation == 0 ? Rect(t.at.X, t.at.Y, t.at.X + w, t.at.Y + h)
                                          : Rect(t.at.X, t.at.Y - w, t.at.X + h, t.at.Y);
    const int area = cell.Width() * cell.Height();
    const int ink = CountPixels(*c, cell, clBlack);
    EXPECT_GT(ink, 0);
    if (t.solid) {
        EXPECT_EQ(CountPixels(*c, cell, clYellow) + ink, area);
    } else {
        EXPECT_EQ(CountPixels(*c, cell, clYellow), 0);
        EXPECT_EQ(CountPixels(*c, cell, clBlue) + ink, area);
    }
    // Around the cell nothing changes.
    const TRect around = Rect(cell.Left - 3, cell.Top - 3, cell.Right + 3, cell.Bottom + 3);
    const int aroundArea = around.Width() * around.Height();
    // In the 3-pixel ring around the cell every pixel stays blue, so the blue count over the
    // larger box is the ring area plus whatever blue is left inside the cell.
    EXPECT_EQ(CountPixels(*c, around, clBlue), aroundArea - area + CountPixels(*c, cell, clBlue));
}

INSTANTIATE_TEST_SUITE_P(Canvas, CanvasTextBackground,
                         ::testing::Values(BackgroundCase{"SolidLevel", 0, {20, 30}, true},
                                           BackgroundCase{"ClearLevel", 0, {20, 30}, false},
                                           BackgroundCase{"SolidUpwards", 900, {100, 150}, true},
                                           BackgroundCase{"ClearUpwards", 900, {100, 150}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Fonts -------------------------------------------------------------------------------------

// Texts are measured by their characters' advances; every pair of Latin and Cyrillic letters,
// digits and signs measures as the font's metrics measure the pair shaped whole, in the faces,
// sizes and styles the drawings use (no kerning, no ligatures).
TEST(Canvas, TextWidthIsTheWidthOfTheTextShapedWhole) {
    QString characters;
    // Printable ASCII, 0x20 to 0x7E, 95 characters.
    for (char16_t c = 0x20; c < 0x7F; ++c) characters += QChar(c);
    // The Cyrillic block from 0x401 to 0x451 inclusive, 81 characters.
    for (char16_t c = 0x401; c <= 0x451; ++c) characters += QChar(c);
    characters += QChar(0x2116);
    // The numero sign and the degree sign bring the set to 178 characters, so each font measures
    // 178 x 178 = 31684 pairs.
    characters += QChar(0xB0);
    const struct {
        const char* face;
        int height;
        TFontStyles style;
    } fonts[] = {{"MS Sans Serif", -11, 0}, {"Arial001", -7, 0},         {"MS Sans Serif", -19, 0},
                 {"Arial", -13, fsBold},    {"Times New Roman", -11, 0}, {"Courier New", 16, 0}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.face);
        TBitmap bmp;
        TCanvas& c = *bmp.Canvas();
        c.Font.SetName(f.face);
        c.Font.SetHeight(f.height);
        c.Font.SetStyle(f.style);
        // The reference metrics come from the same conversion of TFont to QFont that the canvas is
        // expected to measure with.
        const QFontMetrics metrics(ToQFont(c.Font));
        int differing = 0;
        for (QChar a : characters) {
            for (QChar b : characters) {
                const QString pair = QString(a) + b;
                if (c.TextWidth(pair.toStdString()) != metrics.horizontalAdvance(pair)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
        // Beyond those characters the text is measured whole.
        for (const char* text : {"Гр- 1-2-3  ВВГ   4 x 2.5 кв.мм", "IA- 12.5 A", "e\u0301t\u00e9",
                                 "\u4e2d\u6587", "\U0001F600 x"}) {
            const std::string utf8 = QString::fromUtf8(text).toStdString();
            EXPECT_EQ(c.TextWidth(utf8), metrics.horizontalAdvance(QString::fromUtf8(text)))
                << text;
        }
    }
}

// The measures of the last font are kept: fonts taking turns, each differing from the one before
// in one thing only, are each measured as their own metrics measure them.
TEST(Canvas, FontsTakingTurnsAreEachMeasuredAsThemselves) {
    const struct {
        const char* face;
        int height;
        TFontStyles style;
    } fonts[] = {{"Arial", -13, 0},       {"Arial", -13, fsBold}, {"Arial", -19, fsBold},
                 {"Arial", -19, 0},       {"Arial", 19, 0},       {"Courier New", 19, 0},
                 {"Courier New", -13, 0}, {"Arial", -13, 0}};
    const std::string text = "Pном- 12,5 кВт";
    TBitmap bmp;
    TCanvas& c = *bmp.Canvas();
    // Two rounds, so that every font is set again after a different one and any kept measures of a
    // stale font would show up.
    for (int round = 0; round < 2; ++round) {
        for (const auto& f : fonts) {
            SCOPED_TRACE(std::string(f.face) + " " + std::to_string(f.height) + " " +
                         std::to_string(f.style));
            c.Font.SetName(f.face);
            c.Font.SetHeight(f.height);
            c.Font.SetStyle(f.style);
            const QFontMetrics metrics(ToQFont(c.Font));
            EXPECT_EQ(c.TextWidth(text), metrics.horizontalAdvance(QString::fromStdString(text)));
            // TextHeight is the metrics' full line height, not only the ascent.
            EXPECT_EQ(c.TextHeight(text), metrics.height());
        }
    }
}

TEST(Canvas, FontSizeAndHeightAt96PixelsPerInch) {
    struct Case {
        int points;
        int height;
    };
    // height = -round(points * 96 / 72)
    for (Case t : {Case{5, -7}, Case{8, -11}, Case{10, -13}, Case{14, -19}}) {
        TFont f;
        // For 8 points: 8 * 96 / 72 = 10.67, which rounds to 11, so the height is -11; back again,
        // 11 * 72 / 96 = 8.25 rounds to 8.
        f.SetSize(t.points);
        EXPECT_EQ(f.Height(), t.height) << t.points;
        f.SetHeight(t.height);
        EXPECT_EQ(f.Size(), t.points) << t.points;
    }
}

TEST(Canvas, FontFromLogicalRecordKeepsColour) {
    TFont f;
    f.SetColor(clRed);
    TLogFont lf;
    lf.Height = -11;
    lf.Escapement = 900;
    lf.Orientation = 900;
    // A weight of 700 has to come back as the bold style.
    lf.Weight = 700;
    lf.CharSet = 204;
    lf.FaceName = "Tahoma";
    // The logical font record carries no colour field, so the red set before SetHandle has to
    // survive it.
    f.SetHandle(lf);
    EXPECT_EQ(f.Charset(), 204);
    EXPECT_EQ(f.Name(), "Tahoma");
    EXPECT_EQ(f.Height(), -11);
    EXPECT_EQ(f.Orientation(), 900);
    EXPECT_EQ(f.Style(), TFontStyles(fsBold));
    EXPECT_EQ(f.Color(), clRed);
}

TEST(Canvas, FacesMapToInstalledSubstitutes) {
    struct Case {
        const char* face;
        const char* family;
    };
    for (Case t :
         {Case{"Arial", "Liberation Sans"}, Case{"Arial001", "Liberation Sans"},
          Case{"Tahoma", "Liberation Sans"}, Case{"MS Sans Serif", "Liberation Sans"},
          Case{"Times New Roman", "Liberation Serif"}, Case{"Courier New", "Liberation Mono"},
          Case{"No Such Face", "Liberation Sans"}}) {
        TFont f;
        f.SetName(t.face);
        // QFontInfo reports the family actually resolved by Qt, not the one that was requested.
        EXPECT_EQ(QFontInfo(ToQFont(f)).family().toStdString(), t.family) << t.face;
    }
}

// Negative heights give the character height, positive ones the whole cell.
TEST(Canvas, NegativeHeightIsCharacterPositiveIsCell) {
    TBitmap bmp;
    bmp.SetSize(10, 10);
    TCanvas* c = bmp.Canvas();
    c->Font.SetName("Arial");
    c->Font.SetHeight(-16);
    const int characterCell = c->TextHeight("Ag");
    c->Font.SetHeight(16);
    const int cell = c->TextHeight("Ag");
    // A character height of 16 needs a cell taller than 16; a cell height of 16 gives a cell
    // between 14 and 16.
    EXPECT_GT(characterCell, 16);
    EXPECT_LE(cell, 16);
    EXPECT_GE(cell, 14);
}

// Layout code must get the same numbers whichever back end it draws on.
TEST(Canvas, RecorderMeasuresTextAsBitmap) {
    struct Case {
        const char* face;
        int height;
        int orientation;
    };
    TBitmap bmp;
    bmp.SetSize(10, 10);
    // The recorder canvas has no pixels but still has to measure text exactly as the bitmap canvas
    // does.
    auto recorder = TCanvas::CreateRecorder();
    for (Case t :
         {Case{"MS Sans Serif", -11, 0}, Case{"Arial001", -7, 0}, Case{"Times New Roman", -19, 0},
          Case{"Tahoma", -11, 900}, Case{"Arial", 16, 0}}) {
        // Both canvases get the same font settings before each comparison, including the turned
        // one.
        for (TCanvas* c : {bmp.Canvas(), recorder.get()}) {
            c->Font.SetName(t.face);
            c->Font.SetHeight(t.height);
            c->Font.SetOrientation(t.orientation);
        }
        const std::string text = "Iрас- 12,5 A";
        EXPECT_EQ(bmp.Canvas()->TextWidth(text), recorder->TextWidth(text)) << t.face;
        EXPECT_EQ(bmp.Canvas()->TextHeight(text), recorder->TextHeight(text)) << t.face;
        EXPECT_GT(recorder->TextWidth(text), 0);
    }
    // An empty text measures zero even on the recorder.
    EXPECT_EQ(recorder->TextWidth(""), 0);
}

// --- Recorder ----------------------------------------------------------------------------------

TEST(Canvas, RecorderListsOperationsWithExactCoordinatesAndState) {
    // Only the seven drawing calls become operations: MoveTo and the pen, brush and font setters
    // record nothing themselves, but their state at the time of each drawing call is stored with
    // it.
    auto c = TCanvas::CreateRecorder();
    TBitmap source;
    source.SetSize(10, 10);

    c->MoveTo(10, 20);
    c->Pen.SetStyle(psDash);
    c->LineTo(30, 40);
    c->Pen.SetStyle(psSolid);
    c->Rectangle(150, 397, 490, 403);
    c->Brush.SetColor(clBlack);
    c->Ellipse(162, 402, 158, 398);
    c->Brush.SetColor(clWhite);
    c->Polyline({{153, 373}, {152, 374}, {156, 381}, {158, 380}});
    c->Font.SetHeight(-7);
    c->Font.SetOrientation(900);
    c->TextOut(40, 400, "Щит№ 3");
    c->FillRect(Rect(1, 2, 3, 4));
    c->CopyRect(Rect(10, 12, 790, 1023), *source.Canvas(), Rect(0, 0, 800, 1029));

    const std::vector<CanvasOp>& ops = c->Recorder()->Ops();
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[0].Kind, CanvasOpKind::LineTo);
    // LineTo records both ends, the start taken from the earlier MoveTo.
    EXPECT_EQ(ops[0].Points, (std::vector<TPoint>{{10, 20}, {30, 40}}));
    EXPECT_EQ(ops[0].Pen.Style(), psDash);
    EXPECT_EQ(ops[1].Kind, CanvasOpKind::Rectangle);
    EXPECT_EQ(ops[1].Rect, Rect(150, 397, 490, 403));
    EXPECT_EQ(ops[1].Pen.Style(), psSolid);
    // The brush is still white here because it is made black only after the Rectangle call.
    EXPECT_EQ(ops[1].Brush.Color(), clWhite);
    EXPECT_EQ(ops[2].Kind, CanvasOpKind::Ellipse);
    EXPECT_EQ(ops[2].Rect, Rect(162, 402, 158, 398));  // as given, not reordered
    EXPECT_EQ(ops[2].Brush.Color(), clBlack);
    EXPECT_EQ(ops[3].Kind, CanvasOpKind::Polyline);
    EXPECT_EQ(ops[3].Points, (std::vector<TPoint>{{153, 373}, {152, 374}, {156, 381}, {158, 380}}));
    EXPECT_EQ(ops[4].Kind, CanvasOpKind::TextOut);
    EXPECT_EQ(ops[4].Points, (std::vector<TPoint>{{40, 400}}));
    EXPECT_EQ(ops[4].Text, "Щит№ 3");
    EXPECT_EQ(ops[4].Font.Height(), -7);
    EXPECT_EQ(ops[4].Font.Orientation(), 900);
    EXPECT_EQ(ops[5].Kind, CanvasOpKind::FillRect);
    EXPECT_EQ(ops[5].Rect, Rect(1, 2, 3, 4));
    EXPECT_EQ(ops[6].Kind, CanvasOpKind::CopyRect);
    EXPECT_EQ(ops[6].Rect, Rect(10, 12, 790, 1023));
    EXPECT_EQ(ops[6].SourceRect, Rect(0, 0, 800, 1029));
    // A recorder has no pixels, so reading one gives clNone.
    EXPECT_EQ(c->Pixels(40, 400), clNone);
}

// Drawings make their own images; a scope makes every canvas keep its operations while it
// still paints.
TEST(Canvas, RecordingScopeRecordsBitmapCanvasesBesidePainting) {
    TBitmap before;
    before.SetSize(20, 20);
    before.Canvas()->LineTo(5, 5);
    // A bitmap made before the scope has no recorder.
    EXPECT_EQ(before.Canvas()->Recorder(), nullptr);
    {
        CanvasRecordingScope scope;
        TBitmap bmp;
        bmp.SetSize(20, 20);
        bmp.Canvas()->MoveTo(2, 3);
        bmp.Canvas()->LineTo(12, 3);
        ASSERT_NE(bmp.Canvas()->Recorder(), nullptr);
        const auto& ops = bmp.Canvas()->Recorder()->Ops();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].Points, (std::vector<TPoint>{{2, 3}, {12, 3}}));
        // While recording, the canvas still paints: the last pixel of the line, (11, 3), is black.
        EXPECT_EQ(bmp.Canvas()->Pixels(11, 3), clBlack);
    }
    TBitmap after;
    after.SetSize(20, 20);
    after.Canvas()->LineTo(5, 5);
    // Once the scope has ended, new bitmaps go back to having no recorder.
    EXPECT_EQ(after.Canvas()->Recorder(), nullptr);
}

// --- CopyRect ----------------------------------------------------------------------------------

TEST(Canvas, CopyRectStretchesSquare) {
    TBitmap red;
    red.SetSize(10, 10);
    red.Canvas()->Brush.SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 10, 10));
    TBitmap dest;
    dest.SetSize(40, 40);
    dest.Canvas()->CopyRect(Rect(5, 5, 25, 25), *red.Canvas(), Rect(0, 0, 10, 10));
    // A 10 x 10 source stretched to 20 x 20 fills exactly 400 pixels, and the count over the whole
    // bitmap shows nothing spills outside.
    EXPECT_EQ(CountPixels(*dest.Canvas(), Rect(5, 5, 25, 25), clRed), 400);
    EXPECT_EQ(CountPixels(*dest.Canvas(), Rect(0, 0, 40, 40), clRed), 400);
}

// Shrinking a page into the preview must not lose its one-pixel lines.
TEST(Canvas, CopyRectShrinkingKeepsThinLines) {
    TBitmap page;
    page.SetSize(100, 100);
    page.Canvas()->MoveTo(37, 0);
    page.Canvas()->LineTo(37, 100);
    page.Canvas()->MoveTo(0, 51);
    page.Canvas()->LineTo(100, 51);
    TBitmap dest;
    dest.SetSize(10, 10);
    // A 10:1 shrink: a one-pixel line would be lost by plain sampling unless the thin ink is
    // carried into the pixel it falls in.
    dest.Canvas()->CopyRect(Rect(0, 0, 10, 10), *page.Canvas(), Rect(0, 0, 100, 100));
    // Source column 37 falls into destination column 3, row 51 into row 5.
    EXPECT_EQ(CountPixels(*dest.Canvas(), Rect(3, 0, 4, 10), clBlack), 10);
    EXPECT_EQ(CountPixels(*dest.Canvas(), Rect(0, 5, 10, 6), clBlack), 10);
    // The column and the row share the pixel (3, 5), so 10 + 10 - 1 = 19.
    EXPECT_EQ(CountPixels(*dest.Canvas(), Rect(0, 0, 10, 10), clBlack), 19);
}

TEST(Canvas, CopyRectBeyondTheSourceLeavesDestinationAlone) {
    TBitmap red;
    red.SetSize(10, 10);
    red.Canvas()->Brush.SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 10, 10));
    TBitmap dest;
    dest.SetSize(30, 30);
    dest.Canvas()->Brush.SetColor(clBlue);
    dest.Canvas()->FillRect(Rect(0, 0, 30, 30));
    // The source area asks for 20 x 20, but only the source's own 10 x 10 pixels exist; at 1:1
    // only dest 0..9 turns red and the rest stays blue.
    dest.Canvas()->CopyRect(Rect(0, 0, 20, 20), *red.Canvas(), Rect(0, 0, 20, 20));
    EXPECT_EQ(CountPixels(*dest.Canvas(), Rect(0, 0, 30, 30), clRed), 100);
    ExpectProbes(*dest.Canvas(), {{9, 9, clRed}, {10, 5, clBlue}, {15, 15, clBlue}});
}

// Source and destination overlap on one canvas: the source is read as it was before the copy.
TEST(Canvas, CopyRectWithinOneCanvas) {
    TBitmap bmp;
    bmp.SetSize(20, 10);
    TCanvas* c = bmp.Canvas();
    c->Brush.SetColor(clRed);
    c->FillRect(Rect(0, 0, 5, 10));
    c->Brush.SetColor(clBlue);
    c->FillRect(Rect(5, 0, 10, 10));
    // Columns 0..9, red 0..4 and blue 5..9, are copied onto 5..14; reading the already overwritten
    // columns would make 10..14 red, while the expected result is red 0..9, blue 10..14, white
    // 15..19.
    c->CopyRect(Rect(5, 0, 15, 10), *c, Rect(0, 0, 10, 10));
    EXPECT_EQ(CountPixels(*c, Rect(0, 0, 10, 10), clRed), 100);
    EXPECT_EQ(CountPixels(*c, Rect(10, 0, 15, 10), clBlue), 50);
    EXPECT_EQ(CountPixels(*c, Rect(15, 0, 20, 10), clWhite), 50);
}

namespace {

// A picture of 60 rows 10 px high, each a line along its top and a text in it.
void PaintRowsOf(TCanvas& canvas, int first, int end) {
    // Rows are clamped to 0..59, so callers may ask beyond the picture at either end.
    for (int row = std::max(first, 0); row < std::min(end, 60); ++row) {
        canvas.MoveTo(0, 10 * row);
        canvas.LineTo(200, 10 * row);
        // The text sits 2 pixels above its row's line and moves right by row % 7, so neighbouring
        // rows differ.
        canvas.TextOut(3 + row % 7, 10 * row - 2, "ряд " + std::to_string(row));
    }
}

// The same picture painted a part at a time: each part holds the rows within 3 rows of the area
// asked for; the areas asked for are kept.
class RowsByParts : public PictureParts {
public:
    CopySource PartFor(const TRect& area) const override {
        // asked is mutable because PartFor is const; the test reads and clears it after each copy.
        asked.push_back(area);
        TBitmap part;
        // For area Top 105, Bottom 470: 105 / 10 - 3 = 7 and 469 / 10 + 4 = 50, so rows 7..49 are
        // painted, three rows beyond rows 10 and 46 that the area touches.
        PaintRowsOf(*part.Canvas(), area.Top / 10 - 3, (area.Bottom - 1) / 10 + 4);
        return part.Snapshot();
    }
    mutable std::vector<TRect> asked;
};

struct PartsCopyCase {
    const char* name;
    TRect dest;
    TRect source;
};

// At the picture's own size, shrunk, enlarged, and reaching past the picture's bottom.
const PartsCopyCase kPartsCopies[] = {
    {"own size", Rect(0, 0, 200, 600), Rect(0, 0, 200, 600)},
    {"shrunk", Rect(7, 3, 180, 250), Rect(0, 105, 200, 470)},
    {"enlarged", Rect(0, 0, 300, 590), Rect(20, 290, 170, 410)},
    {"past the bottom", Rect(0, 0, 200, 300), Rect(0, 450, 200, 750)},
};

}  // namespace

// A copy from a picture drawn a part at a time reads only the part drawn for what it copies, and
// gives the pixels and the painter's commands that a copy of the whole picture gives.
TEST(Canvas, CopyRectFromAPictureDrawnAPartAtATimeIsACopyOfTheWhole) {
    TBitmap whole;
    whole.SetPixelFormat(pfGray8);
    whole.SetSize(200, 600);
    PaintRowsOf(*whole.Canvas(), 0, 60);
    auto parts = std::make_shared<RowsByParts>();
    TCanvas byParts(CreatePartsDevice(parts, 200, 600, true));
    for (const PartsCopyCase& c : kPartsCopies) {
        SCOPED_TRACE(c.name);
        for (TPixelFormat format : {pfGray8, pf32bit}) {
            TBitmap fromWhole;
            TBitmap fromParts;
            for (TBitmap* dest : {&fromWhole, &fromParts}) {
                dest->SetPixelFormat(format);
                dest->SetSize(300, 600);
            }
            fromWhole.Canvas()->CopyRect(c.dest, *whole.Canvas(), c.source);
            // The same copy is done from the whole bitmap and from the parts device, so their
            // results can be compared pixel for pixel.
            fromParts.Canvas()->CopyRect(c.dest, byParts, c.source);
            // asked is cleared after CopyRect and must be non-empty after Image() is read, so the
            // checks below need the parts to be fetched when the image is made, not during
            // CopyRect.
            parts->asked.clear();
            EXPECT_TRUE(fromParts.Image() == fromWhole.Image()) << "format " << int(format);
            ASSERT_FALSE(parts->asked.empty());
            // Nothing is read above or below what is copied, give or take a pixel.
            for (const TRect& area : parts->asked) {
                // A one-pixel margin is allowed at each end, clamped to the picture's 600 rows.
                EXPECT_GE(area.Top, std::max(c.source.Top - 1, 0));
                EXPECT_LE(area.Bottom, std::min(c.source.Bottom + 1, 600));
            }
        }
        // On paper: the same commands to the printer's painter.
        QByteArray printed[2];
        for (int i = 0; i < 2; ++i) {
            QPicture picture;
            {
                QPainter painter(&picture);
                auto paper = TCanvas::CreateOnPainter(painter);
                // The two passes differ only in the source canvas, the whole bitmap or the parts
                // device.
                paper->CopyRect(c.dest, i == 0 ? *whole.Canvas() : byParts, c.source);
            }
            // QPicture stores the painter commands it receives, so equal bytes mean the printer
            // would get the same commands from both.
            printed[i] = QByteArray(picture.data(), int(picture.size()));
        }
        EXPECT_FALSE(printed[0].isEmpty());
        EXPECT_TRUE(printed[1] == printed[0]);
    }
}

// The printer canvas draws through an active painter; pages are stretched onto it.
TEST(Canvas, PainterCanvasStretchesAndDrawsLines) {
    TBitmap sheet;
    sheet.SetSize(10, 10);
    sheet.Canvas()->Brush.SetColor(clRed);
    sheet.Canvas()->FillRect(Rect(0, 0, 10, 10));
    QImage page(60, 60, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        auto c = TCanvas::CreateOnPainter(painter);
        // A 10 x 10 red sheet stretched onto 40 x 30, four times wider and three times taller, so
        // (39, 29) is red and (40, 15) and (20, 30) are not.
        c->CopyRect(Rect(0, 0, 40, 30), *sheet.Canvas(), Rect(0, 0, 10, 10));
        c->MoveTo(50, 5);
        // The end point is excluded here too, so (50, 14) is black and (50, 15) stays white.
        c->LineTo(50, 15);
    }
    EXPECT_EQ(page.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(39, 29), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(40, 15), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(20, 30), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(50, 5), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(50, 14), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(50, 15), qRgb(255, 255, 255));
}

// --- MulDiv ------------------------------------------------------------------------------------

TEST(Canvas, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    // The results show the rule: the exact quotient is rounded to the nearest integer, with halves
    // going away from zero.
    const Case cases[] = {
        {5, 96, 72, 7},                    // 6.67: the 5-point font at 96 pixels per inch
        {8, 96, 72, 11},                   // 10.67
        {10, 96, 72, 13},                  // 13.33
        {1, 1, 2, 1},                      // 0.5
        {-1, 1, 2, -1},                    // -0.5
        {3, 1, 4, 1},                      // 0.75
        {1, 1, 4, 0},                      // 0.25
        {-3, 1, 4, -1},                    // -0.75
        {5, 96, -72, -7},                  // negative divisor
        {-5, -96, 72, 7},                  // two negative factors
        {100000, 100000, 100000, 100000},  // the product needs 64 bits
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {1, 1, 0, -1},        // division by zero
        {INT_MAX, 2, 1, -1},  // overflow
    };
    for (const Case& t : cases)
        EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << "*" << t.b << "/" << t.c;
}

// --- Bitmaps -----------------------------------------------------------------------------------

TEST(Bitmap, NewAndGrownAreasAreWhiteKeptAreaKeepsPixels) {
    TBitmap bmp;
    EXPECT_TRUE(bmp.Empty());
    bmp.SetSize(30, 20);
    EXPECT_EQ(bmp.Width(), 30);
    EXPECT_EQ(bmp.Height(), 20);
    TCanvas* c = bmp.Canvas();
    // A new bitmap reads white in all 30 x 20 = 600 pixels.
    EXPECT_EQ(CountPixels(*c, Rect(0, 0, 30, 20), clWhite), 600);
    EXPECT_EQ(c->PixelsPerInchY(), 96);
    c->Brush.SetColor(clNavy);
    c->FillRect(Rect(0, 0, 30, 20));
    bmp.SetWidth(50);
    // The width grows from 30 to 50 and the height shrinks from 20 to 10: the kept area stays
    // navy, the added columns are white, and row 10 is now outside the bitmap, so it reads clNone.
    bmp.SetHeight(10);
    EXPECT_EQ(bmp.Image().width(), 50);
    EXPECT_EQ(bmp.Image().height(), 10);
    ExpectProbes(*c, {{29, 9, clNavy}, {30, 5, clWhite}, {49, 9, clWhite}, {0, 10, clNone}});
}

// Pages of long tables are much taller than 32767 pixels.
TEST(Bitmap, TallPage) {
    TBitmap bmp;
    bmp.SetSize(800, 40000);
    TCanvas* c = bmp.Canvas();
    c->MoveTo(0, 39990);
    c->LineTo(800, 39990);
    // The line at y 39990 lands exactly on that row, which is past the 32767 limit of 16-bit
    // coordinates.
    ExpectProbes(*c, {{400, 39990, clBlack}, {400, 39991, clWhite}});
}

TEST(Bitmap, AssignCopiesPictureNotSharesIt) {
    TBitmap picture;
    picture.SetSize(20, 10);
    picture.Canvas()->SetPixel(3, 4, clRed);
    TBitmap copy;
    // Assign copies the picture: afterwards each bitmap's changes stay in that bitmap.
    copy.Assign(picture);
    EXPECT_EQ(copy.Width(), 20);
    EXPECT_EQ(copy.Height(), 10);
    EXPECT_EQ(copy.Canvas()->Pixels(3, 4), clRed);
    copy.Canvas()->SetPixel(3, 4, clGreen);
    picture.Canvas()->SetPixel(5, 5, clBlue);
    EXPECT_EQ(picture.Canvas()->Pixels(3, 4), clRed);
    // The blue pixel drawn on the source after the copy does not appear in the copy.
    EXPECT_EQ(copy.Canvas()->Pixels(5, 5), clWhite);
}

TEST(Bitmap, APictureFarLargerThanMemoryIsDrawnAndReadWhereDrawn) {
    TBitmap bmp;
    bmp.SetSize(100000, 100000);  // 40 GB as pixels
    TCanvas& c = *bmp.Canvas();
    c.SetPixel(99990, 99990, clRed);
    c.MoveTo(50000, 20);
    c.LineTo(50010, 20);
    EXPECT_EQ(c.Pixels(99990, 99990), clRed);
    EXPECT_EQ(c.Pixels(99989, 99990), clWhite);
    EXPECT_EQ(c.Pixels(50009, 20), clBlack);
    EXPECT_EQ(c.Pixels(50010, 20), clWhite);
    // What it keeps is what was drawn, not its area; it is too large to be made whole.
    EXPECT_LT(bmp.RecordBytes(), 1 << 20);
    EXPECT_TRUE(bmp.Image().isNull());
    // With no whole image to write, saving fails and returns false.
    EXPECT_FALSE(bmp.SaveToFile(QDir::temp().filePath("never.png").toStdString()));
}

TEST(Bitmap, AnOperationPastTheRecordLimitThrowsAndIsNotKept) {
    TBitmap bmp;
    bmp.SetSize(40, 30);
    bmp.Canvas()->SetPixel(1, 1, clRed);
    // The limit is set 100 bytes above what is already kept, so a handful of text operations pass
    // before one overruns it.
    bmp.SetByteLimit(bmp.RecordBytes() + 100);
    std::size_t kept = bmp.OperationCount();
    bool thrown = false;
    // kept is updated after each TextOut that succeeds, so when bad_alloc comes it holds the count
    // from before the failing call.
    for (int i = 0; i < 100 && !thrown; ++i) {
        try {
            bmp.Canvas()->TextOut(2, 10, "Недостаточно памяти для обработки команды.");
            kept = bmp.OperationCount();
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
    }
    ASSERT_TRUE(thrown);
    // The failing operation is not left half-recorded: the count is the one from before it, and
    // the earlier red pixel is still there.
    EXPECT_EQ(bmp.OperationCount(), kept);
    EXPECT_EQ(bmp.Canvas()->Pixels(1, 1), clRed);
}

TEST(Bitmap, AWholeImageIsMadeUpToTheLimitInItsPixelFormat) {
    struct Case {
        TPixelFormat format;
        int height;
        bool made;
    };
    // Each case compares the bytes of the pixel format against the 512 MB limit named in its
    // comment: 4 bytes a pixel for 32-bit, 1 for grey.
    const Case cases[] = {
        {pf32bit, 200000, false},  // 800 x 200000 x 4 = 640 MB > 512 MB
        {pfGray8, 200000, true},   // 160 MB
        {pfGray8, 700000, false},  // 560 MB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        TBitmap bmp;
        bmp.SetPixelFormat(c.format);
        bmp.SetSize(800, c.height);
        bmp.Canvas()->SetPixel(799, c.height - 2, clBlack);
        // A whole image is made only within the limit.
        EXPECT_EQ(bmp.Image().isNull(), !c.made);
        // Its parts are painted whatever its size.
        EXPECT_EQ(bmp.Canvas()->Pixels(799, c.height - 1), clWhite);
        // Even when no whole image is made, the pixel drawn at the second-to-last row reads back
        // and the last row stays white.
        EXPECT_EQ(bmp.Canvas()->Pixels(799, c.height - 2), clBlack);
    }
}

namespace {

// What the tables and journals draw: black lines and text, white and grey fills, a shrunk copy.
void DrawGreyDocument(TCanvas& c, const TCanvas& source) {
    // Only black, white and greys are drawn, the colours a byte-a-pixel grey bitmap has to keep
    // exactly.
    c.Brush.SetColor(clGrayText);
    c.FillRect(Rect(0, 0, 120, 6));
    c.Brush.SetColor(clWhite);
    c.Rectangle(Rect(5, 10, 115, 40));
    c.MoveTo(0, 45);
    c.LineTo(120, 47);
    c.Pen.SetStyle(psDash);
    c.MoveTo(0, 50);
    c.LineTo(120, 50);
    c.Pen.SetStyle(psSolid);
    c.Ellipse(Rect(60, 52, 100, 70));
    c.Font.SetSize(8);
    c.TextOut(8, 14, "Лист № 12");
    c.SetPixel(119, 79, clGray);
    // A 120 x 40 source shrunk 4:1 into 30 x 10 at y 70, so the source line at y 20 lands on row
    // 70 + 20 / 4 = 75.
    c.CopyRect(Rect(0, 70, 30, 80), source, Rect(0, 0, 120, 40));
}

}  // namespace

// The same drawing kept a byte a pixel reads back pixel for pixel as in 32-bit colour, and so do
// its copies into a 32-bit bitmap (the printer and the zoom copy from it).
TEST(Bitmap, GreyPixelFormatKeepsBlackWhiteAndGreys) {
    TBitmap source;
    source.SetSize(120, 40);
    source.Canvas()->MoveTo(0, 20);
    source.Canvas()->LineTo(120, 20);
    TBitmap colour;
    TBitmap grey;
    grey.SetPixelFormat(pfGray8);
    for (TBitmap* bmp : {&colour, &grey}) {
        bmp->SetSize(120, 80);
        DrawGreyDocument(*bmp->Canvas(), *source.Canvas());
    }
    EXPECT_EQ(colour.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(grey.Image().format(), QImage::Format_Grayscale8);
    // Not a blank picture: ink, the grey band and the copied line are there.
    EXPECT_GT(CountPixels(*colour.Canvas(), Rect(8, 14, 60, 30), clBlack), 10);
    EXPECT_EQ(colour.Canvas()->Pixels(60, 3), clGrayText);
    // The copied line fills the 30 pixels of row 75.
    EXPECT_EQ(CountPixels(*colour.Canvas(), Rect(0, 75, 30, 76), clBlack), 30);
    int differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if (colour.Canvas()->Pixels(x, y) != grey.Canvas()->Pixels(x, y)) ++differing;
    // Every pixel of the 120 x 80 drawing reads the same from the grey bitmap as from the 32-bit
    // one.
    EXPECT_EQ(differing, 0);

    TBitmap fromColour;
    TBitmap fromGrey;
    for (TBitmap* bmp : {&fromColour, &fromGrey}) bmp->SetSize(50, 40);
    fromColour.Canvas()->CopyRect(Rect(0, 0, 50, 40), *colour.Canvas(), Rect(0, 0, 120, 80));
    fromGrey.Canvas()->CopyRect(Rect(0, 0, 50, 40), *grey.Canvas(), Rect(0, 0, 120, 80));
    // The 32-bit bitmaps made by shrinking either one have to be equal as whole images.
    EXPECT_EQ(fromGrey.Image(), fromColour.Image());
}

// The memory limit counts the bytes of the bitmap's own pixel format.

// A bitmap given another pixel format keeps its picture, as when it is resized.
TEST(Bitmap, ChangedPixelFormatKeepsThePicture) {
    TBitmap bmp;
    bmp.SetSize(20, 10);
    bmp.Canvas()->MoveTo(0, 4);
    bmp.Canvas()->LineTo(20, 4);
    bmp.Canvas()->SetPixel(3, 7, clGrayText);
    // The format is changed after drawing and the height after that; the line and the grey pixel
    // survive both, and the new rows 10 and 11 are white.
    bmp.SetPixelFormat(pfGray8);
    bmp.SetHeight(12);
    EXPECT_EQ(bmp.Image().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(CountPixels(*bmp.Canvas(), Rect(0, 4, 20, 5), clBlack), 20);
    ExpectProbes(*bmp.Canvas(), {{3, 7, clGrayText}, {3, 11, clWhite}, {3, 3, clWhite}});
}

TEST(Bitmap, SaveToFileByExtension) {
    QTemporaryDir dir;
    TBitmap bmp;
    bmp.SetSize(8, 6);
    bmp.Canvas()->SetPixel(2, 3, clRed);
    struct Case {
        const char* name;
        bool saved;
    };
    // The format comes from the extension whatever its case; an unknown extension or a directory
    // that does not exist makes saving fail.
    for (Case t : {Case{"page.png", true}, Case{"page.BMP", true}, Case{"page.xyz", false},
                   Case{"missing/page.png", false}}) {
        const std::string path = dir.filePath(t.name).toStdString();
        EXPECT_EQ(bmp.SaveToFile(path), t.saved) << t.name;
        if (!t.saved) continue;
        // Each saved file is read back with Qt to check its size and two of its pixels.
        QImage read(QString::fromStdString(path));
        ASSERT_FALSE(read.isNull()) << t.name;
        EXPECT_EQ(read.size(), QSize(8, 6));
        EXPECT_EQ(read.pixel(2, 3), qRgb(255, 0, 0));
        EXPECT_EQ(read.pixel(3, 3), qRgb(255, 255, 255));
    }
    TBitmap empty;
    // A bitmap that was never sized has nothing to save, so SaveToFile returns false.
    EXPECT_FALSE(empty.SaveToFile(dir.filePath("empty.png").toStdString()));
}

#pragma once
// The general one-line scheme of the network: the supply system and the transformer on the left,
// the bus of the substation section along the top, and below it every main switchboard, from
// right to left, with its feeder, its bus, its panels (a staircase of columns, each one step lower
// than its right-hand neighbour), the cascades hanging below their heads and the group lines of
// every panel, each element labelled with its equipment and calculated values.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "drawings/PrintSheets.h"
#include "platform/Canvas.h"
#include "selection/ProjectWalks.h"

namespace platform {
class DeferredPart;
class TBitmap;
}  // namespace platform

class EquipmentSelection;
class TGrsed;
class TSitid;
class TreeEditing;

// y of the section bus, px, at every scale.
inline constexpr int kSchemeTop = 300;

// What the layout counts over the switchboards before the picture is sized and drawn.
struct SchemeColumns {
    // Columns of the section bus beyond one per switchboard, from the section-fed panels.
    int sectionPanels = 0;
    // Shift of the switchboards to the right, px, for section-fed panels of switchboards whose
    // section feed is marked.
    int shift = 0;
};

// The two counting passes over the switchboards at drawing step `step`. The first one writes each
// switchboard's SchemeOrder (its place in the chain from 0), which the search of the previous
// switchboard (TreeEditing::FlaggedPanelPlaces) relies on.
SchemeColumns CountSchemeColumns(TGrsed& root, int step);

// Width and height of the picture, px: the right end of the widest row of switchboards, panels
// and group lines, and the depth of the switchboards with their panels and cascades. Cascade
// walks follow one path and take no panel twice. They move the tree's cursors.
int GeneralSchemeWidthOf(TGrsed& root, int step, int left);
int GeneralSchemeHeightOf(TGrsed& root, int step, int top);

// The group line of the current scheme record of the current panel with its top at (x, y):
// breaker, line, load arrow, conductor strokes, and six labels (name, power, largest phase
// current, cable, least consumer voltage, breaker). The services read the record under the
// cursors; the voltage lookup leaves the scheme cursor on the record of that name. The result is
// the right and bottom edge of the texts below the line's top.
platform::TPoint DrawPanelGroupLines(platform::TCanvas& canvas, int step, int x, int y,
                                     EquipmentSelection& services);

// Draws the whole scheme of `root` and marks the sheets that its switchboard and panel buses
// reach. The canvas's brush is expected clear. Moves the cursors and numbers the cascades.
// With `later`, the bitmap whose canvas it is, the rows of group lines (nearly all that a large
// scheme draws) are laid out, their values read and the sheets they reach marked as drawing them
// does, and placed on the picture to be drawn when they are first read; a row that the last
// scheme drawn this way holds unchanged is taken over as it was recorded there.
void PaintGeneralScheme(platform::TCanvas& canvas, int step, const SchemeColumns& columns,
                        TGrsed& root, TreeEditing& walkers, SheetGrid& sheets,
                        EquipmentSelection& services, platform::TBitmap* later = nullptr);

// The project the general scheme was drawn for last is gone: nothing drawn of it is placed again
// and no drawing records into what holds its operations.
void ForgetLastScheme();

// The loss of each group line of a panel, in the panel's order of lines, by panel.
using LineLosses = std::unordered_map<const TSitid*, std::vector<double>>;

// The drawing of the general scheme by which a refresh, or the opening, leaves the project it
// keeps as settled: while it lives, the scheme drawn is that drawing. The switchboards it names
// are those it found and left as the last settling kept them; their rows of group lines show what
// they showed then, and are taken over from the last scheme drawn, unread, when that scheme was
// drawn by the last settling, which kept the project as it drew it, and none was drawn since.
// Kept() says that this settling kept the project as it was drawn.
// The switchboards that only the project's load reached (the transformer's share of every loss)
// stand as the last settling kept them but for their losses: `lossesAnew` gives their panels'
// lines' losses as the settling took them; their rows show what they showed then with the
// voltages of those losses, taken over in the same way. Such a switchboard (`lossesOnly`) whose
// own voltages are those it showed is placed again whole, its rows taken over so.
class SchemeDrawnForSettling {
public:
    explicit SchemeDrawnForSettling(const std::vector<const TGrsed*>& leftAlone,
                                    LineLosses lossesAnew = {},
                                    const std::vector<const TGrsed*>& lossesOnly = {});
    ~SchemeDrawnForSettling();
    SchemeDrawnForSettling(const SchemeDrawnForSettling&) = delete;
    SchemeDrawnForSettling& operator=(const SchemeDrawnForSettling&) = delete;

    void Kept() { kept_ = true; }
    // What the settling's walk found of each panel's lines, the chains unchanged since: the rows
    // read while it lives take each line's loss from it instead of searching the panel's chains
    // for the line's name, which finds the same records.
    void ReadLinesAsFound(selection::PanelLinesFinder found);

    // Whether no settling's drawing is under way and the scheme drawn last was drawn by the last
    // settling, which kept the project as it drew it. Every change of the project ends in a
    // settling, and lines entered to be settled later are settled before anything is drawn: the
    // project is then the one that drawing showed.
    static bool LastShowsSettledProject();

    // Whether `shown` is the picture the last settling drew and kept, at `step`, its record bound
    // by `byteLimit`, and the project `root` is still the one it drew (within a settling's
    // drawing, one that left every switchboard as the last settling kept it): the scheme drawn
    // again at that step would be that picture.
    static bool ShowsLastKept(const TGrsed& root, const platform::TBitmap& shown, int step,
                              std::int64_t byteLimit);
    // That picture placed again whole on a new picture whose canvas is `canvas`: the cursors put
    // where drawing it left them, the switchboards numbered and the canvas set as drawing it left
    // them. False, the picture to be drawn, when the canvas is set otherwise than the one it was
    // drawn on or a panel's cursors cannot be put back; with the check on, always, where the
    // cursors were put kept for CheckLastKeptDrawnAgain.
    static bool TakeOverLastKept(TGrsed& root, platform::TCanvas& canvas);
    // With the check on, the picture that would have been taken over whole (`taken`) drawn all
    // the same (`drawn`): counted as different when their pixels, or the cursors the drawing
    // left, differ.
    static void CheckLastKeptDrawnAgain(TGrsed& root, const platform::TBitmap& taken,
                                        const platform::TBitmap& drawn);

    // With `on`, every row taken over is read all the same, and counted when its values, or where
    // reading leaves the panel's cursors, differ from what was taken over.
    static void CheckRowsTakenOver(bool on);
    // The rows taken over and those of them found different (with the switchboards taken over
    // whole found different), since start; a switchboard taken over whole counts its rows.
    static int RowsTakenOver();
    static int RowsTakenOverDifferent();
    // The rows taken over with the voltages of the losses a settling took anew, since start; they
    // count among the rows taken over.
    static int RowsTakenOverWithLossesAnew();
    // The switchboards taken over whole, their own texts and figures with their rows, since
    // start; with the check on, those that would have been.
    static int SwitchboardsTakenOver();
    // Of those, the switchboards only the project's load reached, their rows taken over with the
    // voltages of the losses taken anew.
    static int SwitchboardsTakenOverWithLossesAnew();
    // The pictures taken over whole, counting their switchboards and rows among those, since
    // start; with the check on, those that would have been.
    static int PicturesTakenOver();

private:
    bool kept_ = false;
};

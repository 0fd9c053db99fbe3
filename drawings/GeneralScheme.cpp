#include "drawings/GeneralScheme.h"

#include <QRect>
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "drawings/DrawingState.h"
#include "drawings/PictureDrawing.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "model/TreeEditing.h"
#include "platform/Bitmap.h"
#include "platform/CanvasEngine.h"
#include "platform/Conversions.h"
#include "platform/PictureRecord.h"
#include "selection/EquipmentSelection.h"
#include "selection/GroupSearch.h"
#include "selection/SelectionSupport.h"

using chains::PanelsOf;
using chains::SwitchboardsOf;
using picture::BreakerText;
using picture::Line;
using picture::Num;
using picture::PhaseCurrentTexts;
using platform::IntToStr;
using platform::RoundTo;

namespace {

using Panels = std::vector<TSitid*>;
// Cascade members already taken in one switchboard.
using Taken = std::set<const TSitid*>;

bool IsDirect(const TSitid& panel) {
    return !panel.FedFromPanel;
}

int DirectCount(const Panels& panels) {
    return int(std::count_if(panels.begin(), panels.end(), [](TSitid* p) { return IsDirect(*p); }));
}

// The number of scheme records of each panel that its counted walk reaches.
std::vector<std::int64_t> SchemeRecordCounts(const std::vector<const TSitid*>& panels) {
    std::vector<std::size_t> ends;
    chains::SchemeGroupsOfEach(panels, ends);
    std::vector<std::int64_t> counts(panels.size(), 0);
    for (std::size_t i = 0; i < panels.size(); ++i)
        counts[i] = std::int64_t(ends[i] - (i == 0 ? 0 : ends[i - 1]));
    return counts;
}

// The next member of a cascade below the panel numbered `feeder`: the first panel, from the last
// one back, fed from it and not taken yet. Every panel looked at before it is shown to `seen`.
template <typename Seen>
TSitid* NextMember(const Panels& panels, int feeder, const Taken& taken, Seen seen) {
    for (auto q = panels.rbegin(); q != panels.rend(); ++q) {
        seen(**q);
        if ((*q)->FedFromPanel && (*q)->FeedingPanelNumber == feeder && !taken.count(*q)) return *q;
    }
    return nullptr;
}

TSitid* NextMember(const Panels& panels, int feeder, const Taken& taken) {
    return NextMember(panels, feeder, taken, [](const TSitid&) {});
}

// Voltage at a panel or switchboard, whole volts.
double BoardVoltage(double loss) {
    return RoundTo(EquipmentSelection::ConsumerVoltage(loss, 380), 0);
}

std::string BoardVoltageText(double loss) {
    return "U - " + Num(BoardVoltage(loss)) + " в.";
}

std::string Kw(double power) {
    return Num(RoundTo(power, -1)) + " кВт";
}

std::string CableText(const std::string& brand, double section, double neutral) {
    return brand + " 3x" + Num(section) + "+1x" + Num(neutral);
}

// What a group line shows, read from its record and the services in the order the drawing reads
// them: the conductor kind, cable brand and section first, then the largest phase current, the
// power, the voltage at the consumer, the name and the breaker.
struct GroupLineValues {
    int phaseKind = 0;
    std::string cableBrand;
    double crossSection = 0;
    double current = 0;
    double power = 0;
    double voltage = 0;
    std::string name;
    std::string breakerType;
    double breakerRating = 0;
    friend bool operator==(const GroupLineValues&, const GroupLineValues&) = default;
};

// The least consumer voltage of a group line with that loss, V, as its label writes it.
double LineVoltage(double loss) {
    return RoundTo(EquipmentSelection::ConsumerVoltage(loss, 220), 0);
}

// A group line's values; the services read the record under the cursors. With `found`, what was
// found of the line answers the searches of its loss.
void ReadGroupLineValues(const TCxemaGrupd& group, EquipmentSelection& services, GroupLineValues& v,
                         const selection::PanelLine* found = nullptr) {
    v.phaseKind = group.PhaseKind;
    v.cableBrand = group.CableBrand;
    v.crossSection = group.CrossSection;
    v.current = services.MaxGroupPhaseCurrent();
    v.power = RoundTo(double(group.Power), -2);
    v.voltage = LineVoltage(
        found != nullptr ? services.GroupVoltageLoss(*found, group.GroupName, group.CrossSection)
                         : services.GroupVoltageLoss(group.GroupName, group.CrossSection));
    v.name = group.GroupName;
    v.breakerType = group.BreakerType;
    v.breakerRating = group.BreakerRating;
}

// The five labels of a group line beside it (name, power, largest phase current, cable, least
// consumer voltage), then the breaker's above them (left empty without `breaker`: measuring the
// labels beside a line mostly needs no breaker's).
using GroupLineTexts = std::array<std::string, 6>;
GroupLineTexts TextsOf(const GroupLineValues& v, bool breaker = true) {
    return {"Гр- " + v.name,
            "Pном- " + Num(v.power) + " кВт",
            "Imax- " + Num(v.current) + " A",
            picture::GroupCableText(v.cableBrand, v.phaseKind, v.crossSection),
            "Umin - " + Num(v.voltage) + " в.",
            breaker ? BreakerText(v.breakerType, v.breakerRating) : std::string()};
}
// The numbers each text writes (the conductor count aside).
constexpr std::array<int, 6> kNumbersIn = {0, 1, 1, 1, 1, 1};

// The line with its top at (x, y): breaker, line, load arrow and conductor strokes.
void DrawGroupLineFigure(platform::TCanvas& canvas, int s, int x, int y, int phaseKind) {
    Line(canvas, x, y, x, y + s / 10);
    picture::BreakerBlade(canvas, s, x, y + s / 10, y + s / 5);
    Line(canvas, x, y + s / 5, x, y + s - s / 8);
    Line(canvas, x, y + s - s / 8, x - s / 40, y + s - s / 8 - s / 10);
    Line(canvas, x, y + s - s / 8, x + s / 40, y + s - s / 8 - s / 10);
    picture::GroupConductorMarks(canvas, s, x, y, phaseKind);
}

// The operations DrawGroupLineFigure draws.
std::size_t FigureOperations(int phaseKind) {
    return 6 + (phaseKind >= 2 && phaseKind <= 4 ? std::size_t(phaseKind) : 0);
}

int LastTextTop(int s, int y) {
    return y + s - 7 * s / 20 + s / 10;
}

void DrawGroupLineTexts(platform::TCanvas& canvas, int s, int x, int y,
                        const GroupLineTexts& texts) {
    const int xt = x + s / 20;
    canvas.TextOut(xt, y + s - 13 * s / 20, texts[0]);
    canvas.TextOut(xt, y + s - 11 * s / 20, texts[1]);
    canvas.TextOut(xt, y + s - 9 * s / 20, texts[2]);
    canvas.TextOut(xt, y + s - 7 * s / 20, texts[3]);
    canvas.TextOut(xt, LastTextTop(s, y), texts[4]);
    canvas.TextOut(xt, y + s / 20, texts[5]);
}

// The right end of the labels beside the line at x (the breaker's aside), at least x.
int LabelsRight(const platform::TCanvas& canvas, int s, int x, const GroupLineTexts& texts) {
    int right = x;
    for (std::size_t k = 0; k < 5; ++k)
        right = std::max(right, x + s / 20 + canvas.TextWidth(texts[k]));
    return right;
}

// What bounds the lines of a row wherever it stands and at any scale: the most characters of a
// name (-1 when a name or a cable brand is no plain text: only measuring tells), the distinct
// cable brands, and what the lines' operations take at most but for the bytes of their labels
// (LabelBounds::labelBytes, a line's each).
struct RowFacts {
    int nameCharacters = 0;
    std::vector<std::string> brands;
    platform::PartSize mostButLabels;
    // The bytes of the longest name, cable brand or breaker type.
    std::size_t longestString = 0;
};

// The widths of a row's labels in a font, as placing the row measures them for the sheets its
// labels reach and the pen's place after it: for each line the widest of the five beside it (-1
// while not measured), and the last line's breaker's. The texts are the same wherever the row
// stands and at any scale: the last line's, written for the first font, are kept for the others.
struct RowLabelWidths {
    platform::TFont font;
    std::vector<int> labels;
    int lastBreaker = -1;
    std::optional<GroupLineTexts> lastTexts;
};

// A row of group lines along a panel's bus, as the layout found it: the step, where the first
// line stands, the canvas's pen, brush, font and position before it, and each line's values.
// Everything the row's drawing reads: two equal rows draw the same operations.
struct GroupRow {
    int step = 0;
    int x0 = 0;
    int y = 0;
    platform::DeferredPart::Start start;
    // Shared with the row of the same lines placed elsewhere or at another scale, which takes
    // them over without a copy.
    std::shared_ptr<const std::vector<GroupLineValues>> values;
    // Of those lines; their voltages aside, so shared also with a row whose voltages are new.
    std::shared_ptr<const RowFacts> facts;
    // The widths of the lines' labels, measured as rows of these values are placed and shared
    // with the rows that share the values.
    std::shared_ptr<RowLabelWidths> labelWidths;
    // Each line's voltage as `values` has it, side by side: a row taken over with new losses
    // compares them with those of the losses, and each line's values lie far apart.
    std::shared_ptr<const std::vector<double>> voltages;
    const std::vector<GroupLineValues>& lines() const { return *values; }
};

std::shared_ptr<const std::vector<double>> VoltagesOf(const std::vector<GroupLineValues>& lines) {
    auto voltages = std::make_shared<std::vector<double>>();
    voltages->reserve(lines.size());
    for (const GroupLineValues& v : lines) voltages->push_back(v.voltage);
    return voltages;
}

// Whether the row stands where the other does, started on the same canvas.
bool SamePlace(const GroupRow& a, const GroupRow& b) {
    return a.step == b.step && a.x0 == b.x0 && a.y == b.y && a.start.pen == b.start.pen &&
           a.start.brush == b.start.brush && a.start.font == b.start.font &&
           a.start.penPos == b.start.penPos;
}

bool operator==(const GroupRow& a, const GroupRow& b) {
    return SamePlace(a, b) && (a.values == b.values || a.lines() == b.lines());
}

void Dot(platform::TCanvas& canvas, int x, int y) {
    picture::Dot(canvas, x - 2, y - 2, x + 2, y + 2);
}

// Each line of the row with its junction dot on the bus.
void DrawGroupRow(platform::TCanvas& canvas, const GroupRow& row) {
    const int s = row.step;
    const std::vector<GroupLineValues>& lines = row.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int x = row.x0 + int(i) * s;
        DrawGroupLineFigure(canvas, s, x, row.y, lines[i].phaseKind);
        DrawGroupLineTexts(canvas, s, x, row.y, TextsOf(lines[i]));
        Dot(canvas, x, row.y);
    }
}

// A Latin, Cyrillic or sign text whose width on a canvas is its characters' advances together
// (the canvas measures such texts so); its characters counted.
bool PlainText(std::string_view utf8, std::size_t& characters) {
    characters = 0;
    for (std::size_t i = 0; i < utf8.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t code = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size())
                code =
                    char32_t(lead & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            else if ((lead & 0xF0) == 0xE0 && i + 2 < utf8.size())
                code = char32_t(lead & 0x0F) << 12 |
                       char32_t(static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6 |
                       (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            else
                return false;
        }
        i += code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
        const bool plain =
            (code >= 0x20 && code < 0x0530 && !(code >= 0x0300 && code < 0x0370)) || code == 0x2116;
        if (!plain) return false;
    }
    return true;
}

// The longest text a number is written as (sign, fifteen digits, separator and exponent).
constexpr std::size_t kNumberCharacters = 24;

// What bounds a group line's labels in one font: the labels written with empty names and
// numbers 0, their widths, the widest digit or sign of a number, the widest a number can be and
// what no character is wider than (the pictures' painting bounds every text so: PaintedBounds).
// A plain text is as wide as its characters together (PlainText), so a label is at most its
// empty form with its number at the widest and its name's characters at the bound.
struct LabelBounds {
    platform::TFont font;
    GroupLineTexts empty;
    std::array<int, 6> emptyWidth{};
    int numberCharacter = 0;
    int numberWidth = 0;
    int plainCharacter = 0;
    // The most bytes a line's labels take but for its name, cable brand and breaker type.
    std::size_t labelBytes = 0;
};

const LabelBounds& LabelBoundsFor(const platform::TCanvas& canvas) {
    // Kept in place: the bounds handed out stay where they are as fonts are added.
    static std::deque<LabelBounds>* known = new std::deque<LabelBounds>;
    for (const LabelBounds& b : *known)
        if (b.font == canvas.Font) return b;
    LabelBounds b;
    b.font = canvas.Font;
    GroupLineValues empty;
    empty.phaseKind = 4;
    b.empty = TextsOf(empty);
    for (std::size_t k = 0; k < b.empty.size(); ++k) {
        b.emptyWidth[k] = canvas.TextWidth(b.empty[k]);
        b.labelBytes += b.empty[k].size() + kNumbersIn[k] * kNumberCharacters;
    }
    for (char c : std::string_view("0123456789,.-E"))
        b.numberCharacter = std::max(b.numberCharacter, canvas.TextWidth(std::string(1, c)));
    b.numberWidth = std::max({int(kNumberCharacters) * b.numberCharacter, canvas.TextWidth("NAN"),
                              canvas.TextWidth("-INF")});
    // Painted, a text of one character more reaches that much farther.
    auto reach = [&](const std::string& text) {
        const platform::TPoint at[] = {{0, 0}};
        platform::OpView op;
        op.kind = platform::CanvasOpKind::TextOut;
        op.points = at;
        op.text = text;
        op.pen = &canvas.Pen;
        op.brush = &canvas.Brush;
        op.font = &canvas.Font;
        return platform::PaintedBounds(op).right();
    };
    b.plainCharacter = std::max(reach("xx") - reach("x"), b.numberCharacter);
    known->push_back(std::move(b));
    return known->back();
}

// The widest the labels beside a line (the breaker's aside) can be with a plain name of that many
// characters and a plain cable brand of that width. A number stands in place of the 0 of the
// empty label, and the conductor count one digit in place of another. It grows with both.
int LabelsWidthAtMost(const LabelBounds& b, std::size_t nameCharacters, int brandWidth) {
    int widest = b.emptyWidth[0] + int(nameCharacters) * b.plainCharacter;
    for (std::size_t k = 1; k < 5; ++k) widest = std::max(widest, b.emptyWidth[k] + b.numberWidth);
    return std::max(widest, b.emptyWidth[3] + brandWidth + b.numberWidth + b.numberCharacter);
}

// The same for a line, with the width of its cable brand; -1 when its name or brand is no plain
// text and only measuring tells.
int LabelsWidthAtMost(const LabelBounds& b, const GroupLineValues& v, int brandWidth) {
    std::size_t name = 0;
    std::size_t brand = 0;
    if (!PlainText(v.name, name) || !PlainText(v.cableBrand, brand)) return -1;
    return LabelsWidthAtMost(b, name, brandWidth);
}

// What a group line's operations take at most, from the lengths of its strings.
// `labelBytes`: the bytes of its labels but for the names (LabelBounds::labelBytes).
void AddAtMost(platform::PartSize& most, int phaseKind, std::size_t nameBytes,
               std::size_t brandBytes, std::size_t breakerTypeBytes, std::size_t labelBytes) {
    most.operations += FigureOperations(phaseKind) + 6 + 1;
    most.points += 4;  // the breaker blade's mark
    most.textBytes += labelBytes + nameBytes + brandBytes + breakerTypeBytes;
}

RowFacts FactsOf(const std::vector<GroupLineValues>& lines) {
    RowFacts facts;
    for (const GroupLineValues& v : lines) {
        AddAtMost(facts.mostButLabels, v.phaseKind, v.name.size(), v.cableBrand.size(),
                  v.breakerType.size(), 0);
        if (std::find(facts.brands.begin(), facts.brands.end(), v.cableBrand) == facts.brands.end())
            facts.brands.push_back(v.cableBrand);
        facts.longestString = std::max(
            {facts.longestString, v.name.size(), v.cableBrand.size(), v.breakerType.size()});
        std::size_t name = 0;
        std::size_t brand = 0;
        if (facts.nameCharacters < 0 || !PlainText(v.name, name) || !PlainText(v.cableBrand, brand))
            facts.nameCharacters = -1;
        else
            facts.nameCharacters = std::max(facts.nameCharacters, int(name));
    }
    return facts;
}

// What the lines of a row with those facts take at most.
platform::PartSize AtMost(const RowFacts& facts, std::size_t lines, const LabelBounds& b) {
    platform::PartSize most = facts.mostButLabels;
    most.textBytes += lines * b.labelBytes;
    return most;
}

// The box that every operation of the row paints in (PaintedBounds), with room to spare.
QRect RowBounds(const GroupRow& row, const GroupLineTexts& empty) {
    const int s = row.step;
    const int n = int(row.lines().size());
    const int xLast = row.x0 + (n - 1) * s;
    const int pad = std::max(row.start.pen.Width(), 1) + 1 + 4;
    const QRect figures(QPoint(row.x0 - s / 10 - pad, row.y - pad),
                        QPoint(xLast + s / 10 + pad, row.y + s + pad));
    // A text paints at most in the box of any text with as many characters at its point; the
    // texts stand between the first and the last line, from the breaker's to the lowest label.
    std::size_t characters = 1;
    if (row.facts != nullptr)
        characters = std::max(characters, row.facts->longestString);
    else
        for (const GroupLineValues& v : row.lines())
            characters = std::max(
                characters, std::max({v.name.size(), v.cableBrand.size(), v.breakerType.size()}));
    std::size_t longestEmpty = 0;
    for (const std::string& text : empty) longestEmpty = std::max(longestEmpty, text.size());
    characters += longestEmpty + kNumberCharacters;
    const std::string widest(characters, 'x');
    auto textBox = [&](int x, int y) {
        const platform::TPoint at[] = {{x, y}};
        platform::OpView op;
        op.kind = platform::CanvasOpKind::TextOut;
        op.points = at;
        op.text = widest;
        op.pen = &row.start.pen;
        op.brush = &row.start.brush;
        op.font = &row.start.font;
        return platform::PaintedBounds(op);
    };
    const QRect texts = textBox(row.x0 + s / 20, row.y + s / 20)
                            .united(textBox(xLast + s / 20, LastTextTop(s, row.y)));
    return figures.united(texts).adjusted(-4, -4, 4, 4);
}

// Where reading a panel's row of group lines leaves the cursors it moves: the scheme cursor and
// the nine result cursors, each by its place in its chain (a place, not the record: a chain built
// anew with the same records has them elsewhere).
class ReadCursors {
public:
    explicit ReadCursors(const TSitid& panel) {
        std::size_t k = 0;
        EachChain(panel, [&](const auto& block, auto link) {
            places_[k] =
                block.Cursor == nullptr ? kNone : chains::PlaceOf(block, link, block.Cursor);
            atLast_[k++] = block.Cursor != nullptr && block.Cursor == block.Last;
        });
    }
    // Puts the cursors on their places; false, with nothing moved, when a place is not in its
    // chain.
    bool PutBack(TSitid& panel) const {
        // The chains are walked a step at a time together: the records of a large project lie
        // far apart in memory, and the waits for the ten chains' next records overlap.
        // A cursor that stood on the last record is put there at once: the panel's chains are
        // as long as they were when it was kept (its switchboard was left alone).
        std::array<void*, kChains> at{};
        int farthest = 0;
        std::size_t k = 0;
        EachChain(panel, [&](const auto& block, auto) {
            at[k] = places_[k] < 0 ? nullptr : atLast_[k] ? block.Last : block.First;
            if (!atLast_[k]) farthest = std::max(farthest, places_[k]);
            ++k;
        });
        for (int step = 0; step < farthest; ++step) {
            k = 0;
            EachChain(panel, [&](const auto& block, auto link) {
                using Record = std::remove_const_t<std::remove_pointer_t<decltype(block.First)>>;
                if (!atLast_[k] && step < places_[k] && at[k] != nullptr)
                    at[k] = link(*static_cast<Record*>(at[k])).Next;
                ++k;
            });
        }
        bool found = true;
        for (k = 0; k < kChains; ++k)
            found = found && places_[k] != kNotLinked && (places_[k] == kNone || at[k] != nullptr);
        if (!found) return false;
        k = 0;
        EachChain(panel, [&](auto& block, auto) {
            block.Cursor = static_cast<std::remove_pointer_t<decltype(block.Cursor)>*>(at[k++]);
        });
        return true;
    }
    friend bool operator==(const ReadCursors&, const ReadCursors&) = default;

private:
    static constexpr std::size_t kChains = 10;
    static constexpr int kNone = -2;
    static constexpr int kNotLinked = -1;
    template <typename Panel, typename Visit>
    static void EachChain(Panel& panel, Visit visit) {
        visit(panel.SchemeGroups, chains::SchemeLink{});
        for (int x = 0; x < 3; ++x) {
            visit(panel.SinglePhaseByPhase[x], chains::SinglePhaseByPhaseLink{x});
            visit(panel.TwoPhaseByPhase[x], chains::TwoPhaseByPhaseLink{x});
            visit(panel.ThreePhaseByPhase[x], chains::ThreePhaseByPhaseLink{x});
        }
    }
    std::array<int, kChains> places_{};
    std::array<bool, kChains> atLast_{};
};

// Every cursor a drawing of the scheme leaves: the current switchboard, each switchboard's current
// panel and each panel's scheme and result cursors.
struct SchemeCursors {
    explicit SchemeCursors(TGrsed& root) : switchboard(root.Switchboards.Cursor) {
        for (TGrsed* sw : SwitchboardsOf(root)) {
            currentPanels.push_back(sw->Panels.Cursor);
            for (const TSitid* panel : PanelsOf(*sw)) panels.emplace_back(*panel);
        }
    }
    const TGrsed* switchboard;
    std::vector<const TSitid*> currentPanels;
    std::vector<ReadCursors> panels;
    friend bool operator==(const SchemeCursors&, const SchemeCursors&) = default;
};

// What placing a row left: the farthest its labels reach and the lowest, which mark the sheets,
// and where the canvas's pen stands after it.
struct RowMarks {
    int right = 0;
    int bottom = 0;
    platform::TPoint penAfter;
};

// The rows of group lines of the scheme drawn last, by panel, while its picture holds them: a
// row found unchanged is taken over with what was recorded of it. A settling's drawing keeps
// where reading each row left the panel's cursors, for the next settling to take it over unread.
struct KeptRow {
    std::weak_ptr<const GroupRow> row;
    std::weak_ptr<const platform::DeferredPart> part;
    std::optional<ReadCursors> cursors;
    RowMarks marks;
};
using KeptRows = std::unordered_map<const TSitid*, KeptRow>;
KeptRows& RowsOfLastScheme() {
    static KeptRows* rows = new KeptRows;
    return *rows;
}
// Where the rows of the scheme drawn last keep their operations, while a picture holds it.
std::weak_ptr<platform::PictureRecord>& LastStore() {
    static auto* store = new std::weak_ptr<platform::PictureRecord>;
    return *store;
}

// Texts kept one after another in one buffer, each found by where it ends: a switchboard's own
// drawing writes some hundred short texts, and a string of its own for each would hold several
// times their characters.
class KeptTexts {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(chars_).substr(begin, ends_[i] - begin);
    }
    void push_back(std::string_view text) {
        chars_ += text;
        ends_.push_back(std::uint32_t(chars_.size()));
    }
    void clear() {
        chars_.clear();
        ends_.clear();
    }
    // Gives up the room kept for more texts once they are all written.
    void Fit() {
        chars_.shrink_to_fit();
        ends_.shrink_to_fit();
    }

private:
    std::string chars_;
    std::vector<std::uint32_t> ends_;
};

// A switchboard of the last scheme drawn by a settling, as its drawing placed it whole: where it
// stood and the canvas as it began, the parts it placed in their order (its own operations drawn
// at once, and its rows of group lines), the sheets it marked, and what it left: the canvas, the
// depth it adds, the switchboard's current panel and the panels with a row, by their places.
struct KeptSwitchboard {
    int step = 0;
    int xs = 0;
    int yb = 0;
    platform::DeferredPart::Start start;
    struct Piece {
        std::weak_ptr<const platform::DeferredPart> part;
        bool row = false;
        // The marks made up to it, its own last (a row makes one).
        std::size_t marksEnd = 0;
    };
    std::vector<Piece> pieces;
    std::vector<platform::TPoint> marks;
    // The voltages its own texts show, in their order, each with its panel's place (-1: the
    // switchboard's own).
    std::vector<std::pair<int, std::string>> voltages;
    // Every text of its own drawing, in their order (the rows' aside).
    KeptTexts texts;
    platform::DeferredPart::Start end;
    int pending = 0;
    int members = 0;
    int currentPanel = -1;
    std::vector<int> rowPanels;
    // Set while drawing it: panels with a row, and those whose voltage it shows (null: the
    // switchboard), by their records.
    std::vector<const TSitid*> rowPanelRecords;
    std::vector<const TSitid*> voltagePanelRecords;
    // Everything it drew went into parts: it can be placed again whole.
    bool whole = true;
};
using KeptSwitchboards = std::unordered_map<const TGrsed*, KeptSwitchboard>;
KeptSwitchboards& SwitchboardsOfLastScheme() {
    static KeptSwitchboards* kept = new KeptSwitchboards;
    return *kept;
}

// The entry at `at` moved from one map into another with its record, which neither allocates nor
// frees: a drawing takes over most of what the last one kept. An entry of that key already there
// is replaced.
template <typename Map>
typename Map::mapped_type& MovedInto(Map& to, Map& from, typename Map::iterator at) {
    auto [placed, inserted, left] = to.insert(from.extract(at));
    if (!inserted) placed->second = std::move(left.mapped());
    return placed->second;
}

// Whether two canvases draw a switchboard alike: their pen, brush and font (its drawing begins
// with a line from a point it moves to, so where the pen stood does not count).
bool SameStart(const platform::DeferredPart::Start& a, const platform::DeferredPart::Start& b) {
    return a.pen == b.pen && a.brush == b.brush && a.font == b.font;
}

// Every operation the switchboard's parts draw, in their order.
std::vector<platform::CanvasOp> OperationsOf(const KeptSwitchboard& sw) {
    std::vector<platform::CanvasOp> operations;
    for (const KeptSwitchboard::Piece& piece : sw.pieces) {
        const std::shared_ptr<const platform::DeferredPart> part = piece.part.lock();
        if (part == nullptr) return {};
        part->Record();
        const std::vector<platform::CanvasOp> ops =
            part->Store().Operations(part->First(), part->Count());
        operations.insert(operations.end(), ops.begin(), ops.end());
    }
    return operations;
}

// The marks the switchboard's own operations made, in their order (a row's are its own).
std::vector<platform::TPoint> OwnMarksOf(const KeptSwitchboard& sw) {
    std::vector<platform::TPoint> marks;
    std::size_t from = 0;
    for (const KeptSwitchboard::Piece& piece : sw.pieces) {
        const std::size_t to = std::min(piece.marksEnd, sw.marks.size());
        if (!piece.row)
            marks.insert(marks.end(), sw.marks.begin() + std::ptrdiff_t(from),
                         sw.marks.begin() + std::ptrdiff_t(to));
        from = std::max(from, to);
    }
    marks.insert(marks.end(), sw.marks.begin() + std::ptrdiff_t(from), sw.marks.end());
    return marks;
}

// Whether the two drawings of a switchboard place the same and leave the same, their rows
// aside: the same pieces, own and rows of the same panels in the same order, and the same own
// operations, marks and voltages.
bool SameOwnDrawing(const KeptSwitchboard& a, const KeptSwitchboard& b) {
    if (!(a.whole == b.whole && a.step == b.step && a.xs == b.xs && a.yb == b.yb &&
          SameStart(a.start, b.start) && SameStart(a.end, b.end) && a.end.penPos == b.end.penPos &&
          a.pending == b.pending && a.members == b.members && a.currentPanel == b.currentPanel &&
          a.rowPanels == b.rowPanels && a.voltages == b.voltages &&
          a.pieces.size() == b.pieces.size() && OwnMarksOf(a) == OwnMarksOf(b)))
        return false;
    for (std::size_t i = 0; i < a.pieces.size(); ++i)
        if (a.pieces[i].row != b.pieces[i].row) return false;
    const auto own = [](const KeptSwitchboard& sw) {
        KeptSwitchboard parts;
        for (const KeptSwitchboard::Piece& piece : sw.pieces)
            if (!piece.row) parts.pieces.push_back(piece);
        return OperationsOf(parts);
    };
    return own(a) == own(b);
}

// Whether the switchboard's own voltages are those its kept drawing shows.
bool VoltagesAsDrawn(const TGrsed& sw, const KeptSwitchboard& kept) {
    const Panels panels = PanelsOf(sw);
    for (const auto& [place, text] : kept.voltages) {
        if (place < -1 || place >= int(panels.size())) return false;
        const double loss = place < 0 ? sw.SwitchboardLossSum : panels[place]->MaxVoltageLoss;
        if (BoardVoltageText(loss) != text) return false;
    }
    return true;
}

// Whether the two drawings of a switchboard draw, mark and leave the same.
bool SameDrawing(const KeptSwitchboard& a, const KeptSwitchboard& b) {
    return SameOwnDrawing(a, b) && a.marks == b.marks && OperationsOf(a) == OperationsOf(b);
}

// The scheme records of each panel of every switchboard that the layout of the last settling's
// scheme counted, by switchboard, in its panels' order from the last one back.
using RecordCounts = std::unordered_map<const TGrsed*, std::vector<std::int64_t>>;
RecordCounts& RecordCountsOfLastScheme() {
    static RecordCounts* counts = new RecordCounts;
    return *counts;
}

// The drawing of a settling under way and what the last scheme drawn is known to show.
struct SettlingDrawing {
    // A settling's drawing is under way, leaving these switchboards as they were.
    bool active = false;
    std::unordered_set<const TGrsed*> leftAlone;
    // Those only the project's load reached.
    std::unordered_set<const TGrsed*> lossesOnly;
    // The general scheme was drawn within it, its rows placed to be drawn later.
    bool drawn = false;
    // The rows of the last scheme drawn show the project as the last settling kept it.
    bool rowsShowKept = false;
    // The panels of the switchboards only the project's load reached, with their lines' losses.
    LineLosses lossesAnew;
    // What the settling's walk found of each panel's lines.
    selection::PanelLinesFinder linesFound;
    // The picture the last scheme was drawn on, at that step, with the canvas as its drawing
    // began and as it ended.
    std::weak_ptr<const platform::PictureRecord> picture;
    int step = 0;
    // The values of the project's root it was drawn with (the supply's texts).
    std::optional<TGrsedFields> root;
    platform::DeferredPart::Start canvasBegun;
    platform::DeferredPart::Start canvasLeft;
    bool check = false;
    // With the check on, where the cursors were put for a picture that would have been taken
    // over whole, until it is drawn.
    std::optional<SchemeCursors> cursorsTakenOver;
    int picturesTakenOver = 0;
    int takenOver = 0;
    int takenWithLossesAnew = 0;
    int switchboardsTakenOver = 0;
    int switchboardsWithLossesAnew = 0;
    int different = 0;
};
SettlingDrawing& Settling() {
    static SettlingDrawing settling;
    return settling;
}

class SchemePainter {
public:
    SchemePainter(platform::TCanvas& canvas, int step, TGrsed& root, TreeEditing& walkers,
                  SheetGrid& sheets, EquipmentSelection& services, platform::TBitmap* later)
        : c_(canvas),
          s_(step),
          x0_(step),
          root_(root),
          walkers_(walkers),
          sheets_(sheets),
          services_(services),
          later_(later) {
        if (later_ != nullptr) {
            FindWornStores();
            // Most of what the last drawing kept is kept again: room for it at once.
            placed_.reserve(RowsOfLastScheme().size());
            placedSwitchboards_.reserve(SwitchboardsOfLastScheme().size());
        }
    }
    ~SchemePainter() {
        // A drawing given up (out of room) leaves no part under way on the picture.
        if (drawingPart_) later_->AbandonDrawnPart();
    }
    SchemePainter(const SchemePainter&) = delete;
    SchemePainter& operator=(const SchemePainter&) = delete;

    // The switchboards whose rows the last scheme drawn holds as they are: taken over unread.
    void TakeOverRowsOf(const std::unordered_set<const TGrsed*>* switchboards) {
        takeOver_ = switchboards;
    }
    // The panels whose rows the last scheme drawn holds as they are but for the voltages of
    // their lines, with the losses those voltages come from: taken over unread.
    void TakeOverRowsWithLossesOf(const LineLosses* panels) { lossesAnew_ = panels; }
    // The switchboards that only the project's load reached since the last scheme drawn: one
    // whose own voltages are those drawn then is placed again whole, its rows taken over with
    // their losses.
    void TakeOverWithLossesOf(const std::unordered_set<const TGrsed*>* switchboards) {
        lossesOnly_ = switchboards;
    }
    // What was found of each panel's lines, its chains unchanged since: the rows read take their
    // lines' losses from it.
    void ReadLinesAsFound(const selection::PanelLinesFinder* found) { linesFound_ = found; }

    void Supply(int sectionPanels, int switchboards);
    void Switchboards(int shift);
    // The rows of group lines placed to be drawn later, by panel, the switchboards placed whole,
    // and where they are recorded.
    KeptRows& RowsPlaced() { return placed_; }
    KeptSwitchboards& SwitchboardsPlaced() { return placedSwitchboards_; }
    const std::shared_ptr<platform::PictureRecord>& Store() const { return store_; }

private:
    // The shared symbols.
    void Dot(int x, int y) { ::Dot(c_, x, y); }
    void Breaker(int x, int top) { picture::BreakerBlade(c_, s_, x, top, top + s_ / 10); }
    void FourConductors(int x, int y) { picture::ConductorMarks(c_, s_, x, y, 4); }
    // A bus bar from x1 to x2 at y; `marking` marks the sheets it reaches.
    void Bus(int x1, int x2, int y, bool marking = true);
    // Marks the sheets left of x in the row holding y, as the switchboard drawn keeps them.
    void Mark(int x, int y);

    // The switchboard at (xs, yb) with its feeder, bus, panels and texts; the cascade members
    // drawn. A settling's drawing keeps it (KeptSwitchboard) while it draws it, its own
    // operations drawn at once into parts between its rows.
    int Switchboard(TGrsed& sw, int xs, int yb, int& pending);
    // Draws the switchboard, or, when the last settling's scheme holds it whole as it is, places
    // that again; the cascade members drawn.
    int SwitchboardDrawnOrTakenOver(TGrsed& sw, int xs, int yb, int& pending);
    // The switchboard as the last settling's scheme kept it, when it may be placed again: it was
    // left alone, stands where it stood on a canvas set as it was, and all it placed is still
    // held, in no worn record, with room for it. `withLosses`: only the project's load reached
    // it, and its own voltages are those it drew.
    KeptSwitchboard* KeptToTakeOver(const TGrsed& sw, int xs, int yb, bool& withLosses) const;
    // Places it again with what drawing it left, moving it into this drawing's; false, with
    // nothing placed, when a panel's cursors cannot be put back.
    bool TakeOverSwitchboard(TGrsed& sw, KeptSwitchboard& kept, int& pending);
    // Places again the own operations of a switchboard only the project's load reached, with its
    // marks, and each of its rows as drawing it places them (taken over with their lines'
    // losses); false, with nothing placed, when a row or a part kept is gone.
    bool TakeOverWithLosses(TGrsed& sw, KeptSwitchboard& kept, int& pending);
    // What the switchboard drawn is kept as, from what drawing it set: the panels by places.
    void Settle(KeptSwitchboard& drawing, const TGrsed& sw, const Panels& panels) const;
    // The own operations of the switchboard kept from here go into a part drawn at once, until
    // EndOwn, which places it.
    void BeginOwn();
    void EndOwn();
    // The switchboard being kept drew something outside its parts: it cannot be placed again
    // whole.
    void NotWhole() {
        if (recording_ != nullptr) recording_->whole = false;
    }
    void Text(int x, int y, const std::string& text) { c_.TextOut(x, y, text); }
    // A text of the switchboard's own drawing, made by `make`. The switchboard kept whole shows
    // the same texts wherever it stands and at any scale: while its drawing is drawn again they
    // are taken from it in their order instead of being written anew (with the check on, written
    // all the same and counted when they differ). The switchboard being kept keeps each one.
    template <typename Make>
    void OwnText(int x, int y, Make&& make) {
        if (replay_ != nullptr && replayed_ < replay_->size()) {
            const std::string_view text = (*replay_)[replayed_++];
            if (Settling().check && make() != text) ++Settling().different;
            c_.TextOut(x, y, text);
            return;
        }
        std::string text = make();
        if (recording_ != nullptr) recording_->texts.push_back(text);
        c_.TextOut(x, y, text);
    }
    // The four phase currents' texts, as picture::PhaseCurrentTexts writes them.
    void PhaseTexts(int x, const int (&y)[4], double a, double b, double c, double n);
    // The canvas set as a drawing found or left it.
    void SetCanvas(const platform::DeferredPart::Start& to) {
        c_.Pen = to.pen;
        c_.Brush = to.brush;
        c_.Font = to.font;
        c_.SetPenPos(to.penPos);
    }
    void Powers(int x, int y, double installed, double design);
    // The voltage of a switchboard's or a panel's (`of`) bus with that loss.
    void Voltage(int x, int y, double loss, const TSitid* of) {
        const std::size_t at = replayed_;
        OwnText(x, y, [&] { return BoardVoltageText(loss); });
        if (recording_ != nullptr) {
            const std::string_view text = replay_ != nullptr && at < replayed_
                                              ? (*replay_)[at]
                                              : recording_->texts[recording_->texts.size() - 1];
            recording_->voltages.push_back({-2, std::string(text)});
            recording_->voltagePanelRecords.push_back(of);
        }
    }

    // Draws the panels of the switchboard at (xs, yb); returns the cascade members drawn.
    int PanelsOfSwitchboard(TGrsed& sw, const Panels& panels, int xs, int yb, int& pending);
    void UpperPart(const TGrsed& sw, TSitid& p, int xp, int yp, int yb, int d);
    // The tap from the trunk at xp to a panel whose bus is at y.
    void Tap(int xp, int y);
    void CascadeTexts(const TSitid& p, int xp, int y, bool designCurrentOnly, const char* label);
    // The group lines of a panel from x0 along its bus at y, each with its junction dot; the
    // number drawn.
    int Groups(TGrsed& sw, TSitid& panel, int x0, int y);
    int GroupsOf(TGrsed& sw, TSitid& panel, int x0, int y);
    // The records of recorded rows of the scheme drawn last of which the rows still held use less
    // than three quarters: the rest are rows no picture shows any more. No row kept there is
    // taken over, so that such a record is given up instead of kept for the rest. The rows of
    // this drawing are recorded where those of the last one were while that is not worn.
    void FindWornStores();
    // Places the row of group lines read for the panel on the picture, to be drawn when it is
    // first read, and marks the sheets it reaches.
    // `most`: what the row's lines take at most, as AddAtMost counts them line by line.
    // `samePlace`: the row is the kept one of the last scheme, placed where it was, with what
    // placing it left then. `cursors`: where reading the row left the panel's cursors. `last`:
    // the panel's row of the last scheme, when it was found already (otherwise it is looked up).
    void PlaceRow(const TSitid& panel, const std::shared_ptr<const GroupRow>& row,
                  const platform::PartSize& most, const LabelBounds& bounds,
                  const KeptRow* samePlace, std::optional<ReadCursors> cursors,
                  const KeptRow* last = nullptr);
    // The panel's row of the last scheme taken over unread, with the panel's cursors put where
    // reading it would leave them, and placed; the number of its lines, or -1 when it cannot be
    // (none kept, another number of lines than `losses` has, or it might take the picture past
    // its limit). With `losses`, its lines' voltages are those of these losses.
    int TakeOverRow(TGrsed& sw, TSitid& panel, int x0, int y, std::int64_t room,
                    const LabelBounds& bounds, const std::vector<double>* losses = nullptr);
    // Reads the values of the panel's row of group lines as a row laid out at x0 reads them,
    // each line under the cursors.
    void ReadRow(TGrsed& sw, TSitid& panel, std::vector<GroupLineValues>& lines);
    // The widths of the row's labels in the canvas's font as far as they were measured: kept with
    // its values (those of a row that keeps none here, while it is placed).
    RowLabelWidths& LabelWidthsOf(const GroupRow& row);
    // The widest of the labels beside the row's line `i`, measured unless it was before.
    int LabelsWidth(const GroupRow& row, RowLabelWidths& widths, std::size_t i);
    void Member(TGrsed& sw, TSitid& q, int xp, int yq, bool last, bool designCurrentOnly);
    // The width of a cable brand in the canvas's font.
    int BrandWidth(const std::string& brand) {
        if (brand != brand_ || !(c_.Font == brandFont_)) {
            brand_ = brand;
            brandFont_ = c_.Font;
            brandWidth_ = c_.TextWidth(brand_);
        }
        return brandWidth_;
    }

    platform::TCanvas& c_;
    const int s_;
    const int x0_;
    TGrsed& root_;
    TreeEditing& walkers_;
    SheetGrid& sheets_;
    EquipmentSelection& services_;
    platform::TBitmap* const later_;
    KeptRows placed_;
    KeptSwitchboards placedSwitchboards_;
    // The switchboard whose drawing is kept, while it is drawn, and whether its own operations
    // go into a part now.
    KeptSwitchboard* recording_ = nullptr;
    bool drawingPart_ = false;
    // The texts of the switchboard's drawing kept whole by the last scheme, while it is drawn
    // again, and how many of them were drawn.
    const KeptTexts* replay_ = nullptr;
    std::size_t replayed_ = 0;
    const std::unordered_set<const TGrsed*>* takeOver_ = nullptr;
    const LineLosses* lossesAnew_ = nullptr;
    const std::unordered_set<const TGrsed*>* lossesOnly_ = nullptr;
    const selection::PanelLinesFinder* linesFound_ = nullptr;
    std::vector<const platform::PictureRecord*> worn_;
    // Where the rows placed by this drawing keep their operations once recorded: that of the last
    // drawing while it is not worn.
    std::shared_ptr<platform::PictureRecord> store_;
    // The bounds of the labels in the canvas's font, as found last.
    const LabelBounds* bounds_ = nullptr;
    // The cable brand of the lines measured last (most lines share a few), in that font, and its
    // width.
    std::string brand_;
    platform::TFont brandFont_;
    int brandWidth_ = 0;
    // The widths of the labels of a row that keeps none.
    RowLabelWidths unkeptWidths_;
};

void SchemePainter::FindWornStores() {
    std::vector<std::pair<const platform::PictureRecord*, std::size_t>> used;
    const auto count = [&](const std::weak_ptr<const platform::DeferredPart>& held) {
        const std::shared_ptr<const platform::DeferredPart> part = held.lock();
        if (part == nullptr || !part->Recorded()) return;
        auto it = std::find_if(used.begin(), used.end(),
                               [&](const auto& u) { return u.first == &part->Store(); });
        if (it == used.end()) it = used.insert(used.end(), {&part->Store(), 0});
        it->second += part->Count();
    };
    for (const auto& [panel, kept] : RowsOfLastScheme()) count(kept.part);
    for (const auto& [sw, kept] : SwitchboardsOfLastScheme())
        for (const KeptSwitchboard::Piece& piece : kept.pieces)
            if (!piece.row) count(piece.part);
    for (const auto& [store, operations] : used)
        if (operations * 4 < store->Count() * 3) worn_.push_back(store);
    store_ = LastStore().lock();
    if (store_ == nullptr || std::find(worn_.begin(), worn_.end(), store_.get()) != worn_.end())
        store_ = std::make_shared<platform::PictureRecord>();
}

void SchemePainter::Bus(int x1, int x2, int y, bool marking) {
    c_.Brush.SetStyle(platform::bsClear);
    const int right = x2 + s_ / 4;
    const int bottom = y + BusHalfThickness;
    c_.Rectangle(x1 - s_ / 4, y - BusHalfThickness, right, bottom);
    if (marking) Mark(right, bottom);
}

void SchemePainter::Mark(int x, int y) {
    sheets_.MarkSheetsLeftOf(x, y);
    if (recording_ != nullptr) recording_->marks.push_back({x, y});
}

void SchemePainter::BeginOwn() {
    if (recording_ == nullptr || drawingPart_) return;
    drawingPart_ = later_->BeginDrawnPart(store_);
    // Drawn on the picture itself, the operations are in no part.
    if (!drawingPart_) NotWhole();
}

void SchemePainter::EndOwn() {
    if (!drawingPart_) return;
    drawingPart_ = false;
    bool drawnHere = false;
    std::shared_ptr<const platform::DeferredPart> part = later_->EndDrawnPart(&drawnHere);
    if (drawnHere) NotWhole();
    if (part != nullptr) recording_->pieces.push_back({part, false, recording_->marks.size()});
}

void SchemePainter::Powers(int x, int y, double installed, double design) {
    OwnText(x, y + s_ / 20, [&] { return "Pуст- " + Kw(installed); });
    OwnText(x, y + s_ / 6, [&] { return "Pрас- " + Kw(design); });
}

void SchemePainter::PhaseTexts(int x, const int (&y)[4], double a, double b, double c, double n) {
    const double currents[] = {a, b, c, n};
    for (int i = 0; i < 4; ++i)
        OwnText(x, y[i], [&] { return picture::PhaseCurrentText(i, currents[i]); });
}

void SchemePainter::Supply(int sectionPanels, int switchboards) {
    const int s = s_;
    const int x0 = x0_;
    const int y0 = kSchemeTop;
    Text(x0 - s / 10, y0 - s - s / 2 - s / 8, "Энергосистема");
    const int b = y0 - s - s / 2;
    const int h = s / 5;
    Text(x0 + s / 10 + s / 25, b + h / 2, "Sкз  " + Num(root_.SupplyScPower) + "  MBA");
    // The power system: a box with a rhombus and its diagonals.
    c_.Rectangle(x0 - s / 10, b, x0 + s / 10, b + s / 5);
    c_.Polyline({{x0 - s / 10, b + h / 2},
                 {x0, b},
                 {x0 + s / 10, b + h / 2},
                 {x0, b + s / 5},
                 {x0 - s / 10, b + h / 2}});
    Line(c_, x0 - s / 10, b, x0 + s / 10, b + s / 5);
    Line(c_, x0 - s / 10, b + s / 5, x0 + s / 10, b);
    Line(c_, x0, b + s / 5, x0, y0 - s);
    // The transformer: two circles, a delta in the upper one and a star in the lower one.
    c_.Ellipse(x0 - s / 10, y0 - s, x0 + s / 10, y0 - s + s / 5);
    c_.Ellipse(x0 - s / 10, y0 - s + s / 7, x0 + s / 10, y0 - s + s / 5 + s / 7);
    c_.Polyline({{x0 - s / 10 + s / 15, y0 - s + s / 25},
                 {x0 + s / 10 - s / 15, y0 - s + s / 25},
                 {x0, y0 - s + s / 5 - s / 8},
                 {x0 - s / 10 + s / 15, y0 - s + s / 25}});
    const int ys = y0 - s + s / 7 + s / 10;
    Line(c_, x0, ys, x0 + s / 35, ys - s / 35);
    Line(c_, x0, ys, x0 - s / 35, ys - s / 35);
    Line(c_, x0, ys, x0, ys + s / 35);
    Line(c_, x0, ys, x0 + s / 20, ys);
    Line(c_, x0, y0 - s + s / 5 + s / 7, x0, y0 - s / 5);
    Breaker(x0, y0 - s / 5);
    Line(c_, x0, y0 - s / 5 + s / 10, x0, y0);

    Text(x0 - s / 2 - s / 4, y0 - s / 10, "Секция КТП");
    Text(x0 - s / 2 - s / 4, y0 - s / 10 - s / 10, "U - 400 в.");
    Text(x0 + s / 10, y0 - 15 * s / 20, root_.TransformerName);
    if (root_.TotalDesignPower >= root_.TotalInstalledPower) {
        const int y[4] = {y0 - 13 * s / 20, y0 - 11 * s / 20, y0 - 9 * s / 20, y0 - 7 * s / 20};
        PhaseCurrentTexts(c_, x0 + s / 20, y, root_.TotalCurrentA, root_.TotalCurrentB,
                          root_.TotalCurrentC, root_.TotalNeutralCurrent);
    } else {
        Text(x0 + s / 20, y0 - 7 * s / 20, "Iр- " + Num(root_.TotalDesignCurrent) + " A");
    }
    Text(x0 - 3 * s / 4, y0 + s / 40, "Pуст- " + Kw(root_.TotalInstalledPower));
    Text(x0 - 3 * s / 4, y0 + s / 8, "Pрас- " + Kw(root_.TotalDesignPower));
    Text(x0 + s / 10, y0 - 3 * s / 20,
         root_.SectionBreakerType + "  " + Num(root_.TransformerBreakerRating) + " A");
    const int right = switchboards == 0 ? x0 : std::max((sectionPanels + switchboards) * s, x0);
    Bus(x0, right, y0, false);
}

void SchemePainter::Switchboards(int shift) {
    const int s = s_;
    const int y0 = kSchemeTop;
    const std::vector<TGrsed*> switchboards = SwitchboardsOf(root_);
    const int n = int(switchboards.size());
    int row = 1;
    int above = 0;     // A: depth of the panels of the switchboards to the right
    int pending = 0;   // Bp
    int cascades = 0;  // C
    int h = shift;
    TreeEditing::FlaggedPanelPlaces places;
    for (int k = n - 1; k >= 0; --k) {
        TGrsed& sw = *switchboards[k];
        c_.Brush.SetStyle(platform::bsClear);
        if (k == 0 || n == 1) h = 0;
        const int q = places.Of(sw.SchemeOrder);
        root_.Switchboards.Cursor = &sw;
        above += pending;
        pending = 0;
        const int xs = x0_ + k * s + h;
        const int yb = y0 + above + row * s + cascades;
        const int members = SwitchboardDrawnOrTakenOver(sw, xs, yb, pending);

        ++row;
        h -= std::max(q, 0) * s;
        cascades += members * s;
    }
}

int SchemePainter::Switchboard(TGrsed& sw, int xs, int yb, int& pending) {
    const int s = s_;
    const int y0 = kSchemeTop;
    // The feeder from the section bus with its two breakers.
    Line(c_, xs, y0, xs, y0 + s / 10);
    Dot(xs, y0);
    Breaker(xs, y0 + s / 10);
    Line(c_, xs, y0 + s / 5, xs, yb - s / 5);
    Breaker(xs, yb - s / 5);
    Line(c_, xs, yb - s / 10, xs, yb);
    Dot(xs, yb);
    FourConductors(xs, yb - s / 2);

    const Panels panels = PanelsOf(sw);
    int m = DirectCount(panels);
    const int members = PanelsOfSwitchboard(sw, panels, xs, yb, pending);
    if (panels.empty()) m = 1;
    Bus(xs, xs + (m - 1) * s, yb);

    const int x1 = xs + s / 20;
    const int x2 = xs - 3 * s / 4;
    OwnText(x1, yb - s / 5,
            [&] { return BreakerText(sw.SwitchboardBreakerType, sw.SwitchboardBreakerRating); });
    OwnText(x1, y0 + s / 20,
            [&] { return BreakerText(sw.SwitchboardBreakerType, sw.SwitchboardInputRating); });
    OwnText(x2, yb - s / 15, [&] { return "ГРЩ№ " + IntToStr(sw.SwitchboardNumber); });
    Voltage(x2, yb - s / 15 - s / 10, sw.SwitchboardLossSum, nullptr);
    if (sw.SwitchboardDesignPower >= sw.SwitchboardInstalledPower) {
        const int y[4] = {yb - 15 * s / 20, yb - 13 * s / 20, yb - 11 * s / 20, yb - 9 * s / 20};
        PhaseTexts(x1, y, sw.SwitchboardCurrentA, sw.SwitchboardCurrentB, sw.SwitchboardCurrentC,
                   sw.SwitchboardNeutralCurrent);
    } else {
        OwnText(x1, yb - 9 * s / 20,
                [&] { return "Iр- " + Num(sw.SwitchboardDesignCurrent) + " A"; });
    }
    if (sw.SwitchboardSection != 0)
        OwnText(x1, yb - 7 * s / 20, [&] {
            return CableText(sw.SwitchboardCableBrand, sw.SwitchboardSection,
                             sw.SwitchboardNeutralSection);
        });
    Powers(x2, yb, sw.SwitchboardInstalledPower, sw.SwitchboardDesignPower);
    return members;
}

int SchemePainter::SwitchboardDrawnOrTakenOver(TGrsed& sw, int xs, int yb, int& pending) {
    SettlingDrawing& settling = Settling();
    bool withLosses = false;
    KeptSwitchboard* kept = KeptToTakeOver(sw, xs, yb, withLosses);
    if (kept != nullptr && !settling.check) {
        const int rows = int(kept->rowPanels.size());
        const int members = kept->members;
        // Its rows taken over with their losses count themselves.
        if (withLosses && TakeOverWithLosses(sw, *kept, pending)) {
            ++settling.switchboardsTakenOver;
            ++settling.switchboardsWithLossesAnew;
            return members;
        }
        if (!withLosses && TakeOverSwitchboard(sw, *kept, pending)) {
            ++settling.switchboardsTakenOver;
            settling.takenOver += rows;
            return members;
        }
    }
    const bool keeping = later_ != nullptr && settling.active && ProjectRoot == &root_;
    if (!keeping) return Switchboard(sw, xs, yb, pending);
    // Checked, the switchboard that could be taken over is drawn and compared with what was
    // kept, and what the walks of the cascades write with what was there.
    const bool checking = kept != nullptr && settling.check;
    std::vector<std::array<int, 3>> numbering;
    const Panels panels = PanelsOf(sw);
    if (checking)
        for (const TSitid* p : panels)
            numbering.push_back({p->CascadeSequence, p->CascadeFlag, p->CascadeEnd});
    KeptSwitchboard drawing;
    drawing.step = s_;
    drawing.xs = xs;
    drawing.yb = yb;
    drawing.start = {c_.Pen, c_.Brush, c_.Font, c_.PenPos()};
    recording_ = &drawing;
    const auto last = SwitchboardsOfLastScheme().find(&sw);
    if (last != SwitchboardsOfLastScheme().end()) {
        // Drawn again, it mostly places as much as it did: room for that at once.
        const KeptSwitchboard& before = last->second;
        drawing.pieces.reserve(before.pieces.size());
        drawing.marks.reserve(before.marks.size());
        drawing.voltages.reserve(before.voltages.size());
        drawing.voltagePanelRecords.reserve(before.voltages.size());
        drawing.rowPanelRecords.reserve(before.rowPanels.size());
        drawing.rowPanels.reserve(before.rowPanels.size());
    }
    // Left alone since the last scheme drew it whole, it shows the texts it showed then.
    KeptTexts* texts = nullptr;
    if (takeOver_ != nullptr && takeOver_->count(&sw) != 0 &&
        last != SwitchboardsOfLastScheme().end() && last->second.whole &&
        !last->second.texts.empty())
        texts = &last->second.texts;
    replay_ = texts;
    replayed_ = 0;
    BeginOwn();
    const int members = Switchboard(sw, xs, yb, pending);
    EndOwn();
    replay_ = nullptr;
    recording_ = nullptr;
    // Kept for the next drawing only when they are all its texts.
    if (texts != nullptr) {
        if (replayed_ == texts->size() && drawing.texts.empty())
            drawing.texts = std::move(*texts);
        else
            drawing.texts.clear();
    }
    drawing.texts.Fit();
    drawing.end = {c_.Pen, c_.Brush, c_.Font, c_.PenPos()};
    drawing.pending = pending;
    drawing.members = members;
    Settle(drawing, sw, panels);
    if (checking) {
        ++settling.switchboardsTakenOver;
        if (withLosses) ++settling.switchboardsWithLossesAnew;
        std::vector<std::array<int, 3>> after;
        for (const TSitid* p : panels)
            after.push_back({p->CascadeSequence, p->CascadeFlag, p->CascadeEnd});
        const bool same = withLosses ? SameOwnDrawing(*kept, drawing) : SameDrawing(*kept, drawing);
        if (!same || after != numbering) ++settling.different;
    }
    if (drawing.whole) placedSwitchboards_[&sw] = std::move(drawing);
    return members;
}

void SchemePainter::Settle(KeptSwitchboard& drawing, const TGrsed& sw, const Panels& panels) const {
    const auto placeOf = [&](const TSitid* panel) {
        const auto it = std::find(panels.begin(), panels.end(), panel);
        return it == panels.end() ? -2 : int(it - panels.begin());
    };
    drawing.currentPanel = sw.Panels.Cursor == nullptr ? -1 : placeOf(sw.Panels.Cursor);
    for (const TSitid* panel : drawing.rowPanelRecords) drawing.rowPanels.push_back(placeOf(panel));
    drawing.rowPanelRecords.clear();
    for (std::size_t i = 0; i < drawing.voltagePanelRecords.size(); ++i) {
        const TSitid* of = drawing.voltagePanelRecords[i];
        drawing.voltages[i].first = of == nullptr ? -1 : placeOf(of);
    }
    drawing.voltagePanelRecords.clear();
    drawing.whole = drawing.whole && drawing.currentPanel != -2 &&
                    std::find(drawing.rowPanels.begin(), drawing.rowPanels.end(), -2) ==
                        drawing.rowPanels.end();
}

KeptSwitchboard* SchemePainter::KeptToTakeOver(const TGrsed& sw, int xs, int yb,
                                               bool& withLosses) const {
    if (later_ == nullptr) return nullptr;
    const bool leftAlone = takeOver_ != nullptr && takeOver_->count(&sw) != 0;
    withLosses = !leftAlone && lossesOnly_ != nullptr && lossesOnly_->count(&sw) != 0;
    if (!leftAlone && !withLosses) return nullptr;
    const auto it = SwitchboardsOfLastScheme().find(&sw);
    if (it == SwitchboardsOfLastScheme().end()) return nullptr;
    KeptSwitchboard& kept = it->second;
    const platform::DeferredPart::Start here{c_.Pen, c_.Brush, c_.Font, c_.PenPos()};
    if (!kept.whole || kept.step != s_ || kept.xs != xs || kept.yb != yb ||
        !SameStart(kept.start, here))
        return nullptr;
    std::int64_t bytes = 0;
    for (const KeptSwitchboard::Piece& piece : kept.pieces) {
        const std::shared_ptr<const platform::DeferredPart> part = piece.part.lock();
        if (part == nullptr) return nullptr;
        bytes += platform::PictureRecord::BytesAtMost(part->AtMost());
    }
    if (bytes > later_->RoomForParts()) return nullptr;
    if (withLosses && !VoltagesAsDrawn(sw, kept)) return nullptr;
    return &kept;
}

bool SchemePainter::TakeOverSwitchboard(TGrsed& sw, KeptSwitchboard& kept, int& pending) {
    const Panels panels = PanelsOf(sw);
    std::vector<KeptRows::iterator> rows;
    rows.reserve(kept.rowPanels.size());
    for (int place : kept.rowPanels) {
        if (place < 0 || place >= int(panels.size())) return false;
        const auto it = RowsOfLastScheme().find(panels[place]);
        if (it == RowsOfLastScheme().end() || !it->second.cursors) return false;
        rows.push_back(it);
    }
    if (kept.currentPanel >= int(panels.size())) return false;
    // Each row is moved over once: a panel with two rows is drawn.
    std::vector<int> places = kept.rowPanels;
    std::sort(places.begin(), places.end());
    if (std::adjacent_find(places.begin(), places.end()) != places.end()) return false;
    // The panels' cursors where reading their rows left them, then the switchboard's.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i]->second.cursors->PutBack(*panels[kept.rowPanels[i]])) return false;
    sw.Panels.Cursor = kept.currentPanel < 0 ? nullptr : panels[kept.currentPanel];
    // Moved into this drawing's, record and all: what the last one kept of it is placed no
    // more.
    KeptSwitchboard& placed = MovedInto(placedSwitchboards_, SwitchboardsOfLastScheme(),
                                        SwitchboardsOfLastScheme().find(&sw));
    std::size_t row = 0;
    for (KeptSwitchboard::Piece& piece : placed.pieces) {
        std::shared_ptr<const platform::DeferredPart> part = piece.part.lock();
        // What a worn record keeps is kept again in this drawing's record.
        if (std::find(worn_.begin(), worn_.end(), &part->Store()) != worn_.end()) {
            part = part->MovedTo(store_);
            piece.part = part;
        }
        if (piece.row) {
            MovedInto(placed_, RowsOfLastScheme(), rows[row]).part = part;
            ++row;
        }
        later_->AppendPart(std::move(part));
    }
    for (const platform::TPoint& mark : placed.marks) sheets_.MarkSheetsLeftOf(mark.X, mark.Y);
    SetCanvas(placed.end);
    pending = placed.pending;
    return true;
}

bool SchemePainter::TakeOverWithLosses(TGrsed& sw, KeptSwitchboard& kept, int& pending) {
    const Panels panels = PanelsOf(sw);
    // Each row as it stood, on the canvas as it began there.
    std::vector<std::shared_ptr<const GroupRow>> rows;
    for (int place : kept.rowPanels) {
        if (place < 0 || place >= int(panels.size())) return false;
        const auto it = RowsOfLastScheme().find(panels[place]);
        if (it == RowsOfLastScheme().end()) return false;
        rows.push_back(it->second.row.lock());
        if (rows.back() == nullptr) return false;
    }
    if (kept.currentPanel >= int(panels.size())) return false;
    // The own parts still held; each row made one mark, its own, which placing it makes again.
    std::vector<std::shared_ptr<const platform::DeferredPart>> parts;
    std::size_t from = 0;
    std::size_t rowPieces = 0;
    for (const KeptSwitchboard::Piece& piece : kept.pieces) {
        if (piece.marksEnd < from || piece.marksEnd > kept.marks.size() ||
            (piece.row && piece.marksEnd != from + 1))
            return false;
        from = piece.marksEnd;
        rowPieces += piece.row ? 1 : 0;
        parts.push_back(piece.row ? nullptr : piece.part.lock());
        if (!piece.row && parts.back() == nullptr) return false;
    }
    if (rowPieces != rows.size()) return false;
    KeptSwitchboard drawing;
    drawing.step = s_;
    drawing.xs = kept.xs;
    drawing.yb = kept.yb;
    drawing.start = {c_.Pen, c_.Brush, c_.Font, c_.PenPos()};
    recording_ = &drawing;
    std::size_t mark = 0;
    std::size_t row = 0;
    for (std::size_t i = 0; i < kept.pieces.size(); ++i) {
        const KeptSwitchboard::Piece& piece = kept.pieces[i];
        if (piece.row) {
            // Placed as drawing the switchboard places it, on the canvas its own operations
            // before it left.
            const GroupRow& at = *rows[row];
            SetCanvas(at.start);
            GroupsOf(sw, *panels[kept.rowPanels[row]], at.x0, at.y);
            ++row;
            mark = piece.marksEnd;
            continue;
        }
        std::shared_ptr<const platform::DeferredPart> part = parts[i];
        // What a worn record keeps is kept again in this drawing's record.
        if (std::find(worn_.begin(), worn_.end(), &part->Store()) != worn_.end())
            part = part->MovedTo(store_);
        later_->AppendPart(part);
        for (; mark < piece.marksEnd; ++mark) Mark(kept.marks[mark].X, kept.marks[mark].Y);
        drawing.pieces.push_back({part, false, drawing.marks.size()});
    }
    for (; mark < kept.marks.size(); ++mark) Mark(kept.marks[mark].X, kept.marks[mark].Y);
    recording_ = nullptr;
    SetCanvas(kept.end);
    drawing.end = kept.end;
    drawing.pending = kept.pending;
    drawing.members = kept.members;
    sw.Panels.Cursor = kept.currentPanel < 0 ? nullptr : panels[kept.currentPanel];
    Settle(drawing, sw, panels);
    drawing.voltages = kept.voltages;
    // Its own texts are those it drew: its voltages are.
    drawing.texts = std::move(kept.texts);
    pending = kept.pending;
    if (drawing.whole) placedSwitchboards_[&sw] = std::move(drawing);
    return true;
}

void SchemePainter::UpperPart(const TGrsed& sw, TSitid& p, int xp, int yp, int yb, int d) {
    const int s = s_;
    const int y0 = kSchemeTop;
    const auto twoNumbers = [&] {
        return "Щит№ " + IntToStr(p.HangsOnPanel) + " (" + IntToStr(p.PanelNumber) + ")";
    };
    if (sw.ChangedMark && p.OnTrunk) {
        // Fed straight from the section bus, over the switchboard's bus.
        c_.Brush.SetStyle(platform::bsClear);
        Line(c_, xp, y0, xp, y0 + s / 10);
        Dot(xp, y0);
        Breaker(xp, y0 + s / 10);
        Line(c_, xp, y0 + s / 5, xp, yb - s / 25);
        Line(c_, xp, yb - s / 25, xp + 4, yb - s / 25);
        Line(c_, xp + 4, yb - s / 25, xp + 4, yb + s / 25);
        Line(c_, xp + 4, yb + s / 25, xp, yb + s / 25);
        OwnText(xp + s / 20, y0 + s / 20,
                [&] { return BreakerText(p.PanelBreakerType, p.CascadeBreakerRating); });
        OwnText(xp - 3 * s / 4, yb + d * s - s / 15, twoNumbers);
        Voltage(xp - 3 * s / 4, yb + d * s - s / 15 - 10, p.MaxVoltageLoss, &p);
        const int y[4] = {yb - 15 * s / 20, yb - 13 * s / 20, yb - 11 * s / 20, yb - 9 * s / 20};
        PhaseTexts(xp + s / 20, y, p.FeederCurrentA, p.FeederCurrentB, p.FeederCurrentC,
                   p.FeederNeutralCurrent);
        OwnText(xp + s / 20, yb - 7 * s / 20, [&] {
            return CableText(sw.SwitchboardCableBrand, selection::ShiftedSection(p),
                             p.FeederNeutralSection);
        });
        c_.MoveTo(xp, yb + 6);
        return;
    }
    if (p.PanelFlagC) {
        if (!p.FedFromSwitchboard) Dot(xp, yp);
        OwnText(xp - 3 * s / 4, yb + d * s - s / 15, twoNumbers);
        Voltage(xp - 3 * s / 4, yb + d * s - s / 15 - s / 10, p.MaxVoltageLoss, &p);
    } else {
        OwnText(xp - 3 * s / 4, yp - s / 15, [&] { return "Щит№ " + IntToStr(p.PanelNumber); });
        Voltage(xp - 3 * s / 4, yp - s / 15 - s / 10, p.MaxVoltageLoss, &p);
    }
    c_.MoveTo(xp, yb);
}

void SchemePainter::Tap(int xp, int y) {
    const int s = s_;
    Line(c_, xp - s / 10, y - s / 5 - s / 10, xp, y - s / 5 - s / 10);
    Dot(xp, y - s / 5 - s / 10);
    Line(c_, xp - s / 10, y - s / 5, xp - s / 10, y - s / 5 - s / 10);
    Breaker(xp - s / 10, y - s / 5);
    Line(c_, xp - s / 10, y - s / 10, xp - s / 10, y);
    Dot(xp - s / 10, y);
}

void SchemePainter::CascadeTexts(const TSitid& p, int xp, int y, bool designCurrentOnly,
                                 const char* label) {
    const int s = s_;
    const int x = xp + s / 20;
    if (designCurrentOnly) {
        OwnText(x, y - 9 * s / 20, [&] { return label + Num(p.CascadeDesignCurrent) + " A"; });
    } else {
        const int ys[4] = {y - 15 * s / 20, y - 13 * s / 20, y - 11 * s / 20, y - 9 * s / 20};
        PhaseTexts(x, ys, p.CascadeCurrentA, p.CascadeCurrentB, p.CascadeCurrentC,
                   p.CascadeNeutralCurrent);
    }
    const bool carries = p.CascadeCurrentA != 0 || p.CascadeCurrentB != 0 || p.CascadeCurrentC != 0;
    OwnText(x, y - 7 * s / 20, [&] {
        return carries ? CableText(p.FeederCableBrand, p.FeederSection2, p.FeederNeutralSection)
                       : "";
    });
}

int SchemePainter::Groups(TGrsed& sw, TSitid& panel, int x0, int y) {
    // Reading the lines moves the cursors: the switchboard's own operations before them are
    // placed first, and those after them go into a part of their own.
    EndOwn();
    const int drawn = GroupsOf(sw, panel, x0, y);
    BeginOwn();
    return drawn;
}

int SchemePainter::GroupsOf(TGrsed& sw, TSitid& panel, int x0, int y) {
    // The lines' texts hang below the panel's bus, possibly onto the next row of sheets: those
    // sheets are printed too. The sheets of a row lie left to right and are marked from the
    // left, one row at most holds a height, and nothing else marks sheets between the lines: so
    // lines reaching one height one after the other mark what the farthest of them marks, in the
    // same order. `reached` is that farthest point while its sheets are not marked yet.
    bool pending = false;
    platform::TPoint reached;
    const auto reach = [&](platform::TPoint to) {
        if (pending && to.Y != reached.Y) {
            Mark(reached.X, reached.Y - 1);
            pending = false;
        }
        reached = pending ? platform::TPoint{std::max(reached.X, to.X), to.Y} : to;
        pending = true;
    };
    // With a picture that takes it, the row is laid out as it is drawn, its values read in the
    // same order, and placed on the picture to be drawn when first read. The lines drawn are
    // those under the cursors of the project's tree. A line that might take the picture past its
    // byte limit is drawn at once, with those read before it, as drawing the row at once would
    // draw them: so it fails where that would.
    // Nothing is drawn while the lines are read: the room the row may take stays.
    const std::int64_t room = later_ != nullptr ? later_->RoomForParts() : -1;
    bool later = room >= 0 && ProjectRoot == &root_;
    if (later && (bounds_ == nullptr || !(bounds_->font == c_.Font))) bounds_ = &LabelBoundsFor(c_);
    const LabelBounds* bounds = later ? bounds_ : nullptr;
    if (later && takeOver_ != nullptr && takeOver_->count(&sw) != 0) {
        const int taken = TakeOverRow(sw, panel, x0, y, room, *bounds);
        if (taken >= 0) return taken;
    }
    if (later && lossesAnew_ != nullptr)
        if (const auto it = lossesAnew_->find(&panel); it != lossesAnew_->end()) {
            const int taken = TakeOverRow(sw, panel, x0, y, room, *bounds, &it->second);
            if (taken >= 0) return taken;
        }
    std::shared_ptr<GroupRow> row;
    std::shared_ptr<std::vector<GroupLineValues>> lines;
    platform::PartSize most;
    if (later) {
        // Held apart from what keeps track of it (RowsOfLastScheme), which it outlives no longer.
        row.reset(new GroupRow);
        row->step = s_;
        row->x0 = x0;
        row->y = y;
        row->start = {c_.Pen, c_.Brush, c_.Font, c_.PenPos()};
        lines = std::make_shared<std::vector<GroupLineValues>>();
        lines->reserve(std::size_t(std::max(panel.SchemeGroupCount, 0)));
        row->values = lines;
    }
    int i = 0;
    // Each line's loss and largest phase current search the panel's chains from their first
    // records: fetched together first, they are in the cache for every line.
    selection::FetchPanelLines(panel);
    const std::vector<selection::PanelLine>* found =
        later && linesFound_ != nullptr ? &(*linesFound_)(sw, panel).Lines() : nullptr;
    // Walked in place: the drawing links and unlinks nothing.
    chains::ForEachElement(
        panel.SchemeGroups, chains::SchemeLink{}, panel.SchemeGroupCount, [&](TCxemaGrupd& group) {
            // The services read the group under the cursors.
            root_.Switchboards.Cursor = &sw;
            sw.Panels.Cursor = &panel;
            panel.SchemeGroups.Cursor = &group;
            if (later) {
                // The next record is asked for while this one is read.
                if (const TCxemaGrupd* next = group.SchemeGroups.Next) {
                    __builtin_prefetch(&next->GroupName);
                    __builtin_prefetch(&next->CableBrand);
                    __builtin_prefetch(&next->SchemeGroups);
                }
                platform::PartSize with = most;
                AddAtMost(with, group.PhaseKind, group.GroupName.size(), group.CableBrand.size(),
                          group.BreakerType.size(), bounds->labelBytes);
                if (platform::PictureRecord::BytesAtMost(with) <= room) {
                    most = with;
                    ReadGroupLineValues(group, services_, lines->emplace_back(),
                                        found != nullptr && std::size_t(i) < found->size()
                                            ? &(*found)[std::size_t(i)]
                                            : nullptr);
                    ++i;
                    return;
                }
                later = false;
                for (std::size_t j = 0; j < lines->size(); ++j) {
                    const int x = x0 + int(j) * s_;
                    const GroupLineTexts texts = TextsOf((*lines)[j]);
                    DrawGroupLineFigure(c_, s_, x, y, (*lines)[j].phaseKind);
                    DrawGroupLineTexts(c_, s_, x, y, texts);
                    reach({LabelsRight(c_, s_, x, texts),
                           LastTextTop(s_, y) + c_.TextHeight(texts[4])});
                    Dot(x, y);
                }
            }
            reach(DrawPanelGroupLines(c_, s_, x0 + i * s_, y, services_));
            Dot(x0 + i * s_, y);
            ++i;
        });
    if (later && i > 0) {
        row->facts = std::make_shared<const RowFacts>(FactsOf(*lines));
        row->voltages = VoltagesOf(*lines);
        row->labelWidths = std::make_shared<RowLabelWidths>();
        PlaceRow(panel, row, most, *bounds, nullptr,
                 Settling().active ? std::optional<ReadCursors>(panel) : std::nullopt);
    } else if (i > 0) {
        NotWhole();
    }
    if (pending) Mark(reached.X, reached.Y - 1);
    return i;
}

int SchemePainter::TakeOverRow(TGrsed& sw, TSitid& panel, int x0, int y, std::int64_t room,
                               const LabelBounds& bounds, const std::vector<double>* losses) {
    const auto it = RowsOfLastScheme().find(&panel);
    if (it == RowsOfLastScheme().end() || !it->second.cursors) return -1;
    const KeptRow& kept = it->second;
    std::shared_ptr<const GroupRow> row = kept.row.lock();
    if (row == nullptr) return -1;
    // The row's values with the voltages of the losses given, copied only when a voltage is not
    // the one shown (its volts are whole: a small change of the load mostly leaves them).
    std::vector<GroupLineValues> anew;
    bool voltagesAnew = false;
    if (losses != nullptr) {
        if (losses->size() != row->lines().size()) return -1;
        const bool together = row->voltages != nullptr && row->voltages->size() == losses->size();
        for (std::size_t i = 0; i < losses->size(); ++i) {
            const double voltage = LineVoltage((*losses)[i]);
            const double shown = together ? (*row->voltages)[i] : row->lines()[i].voltage;
            if (!voltagesAnew &&
                std::bit_cast<std::uint64_t>(voltage) == std::bit_cast<std::uint64_t>(shown))
                continue;
            if (!voltagesAnew) anew = row->lines();
            voltagesAnew = true;
            anew[i].voltage = voltage;
        }
    }
    const std::vector<GroupLineValues>& lines = voltagesAnew ? anew : row->lines();
    // As reading the row finds it, line by line: the whole row fits, or reading draws at once.
    platform::PartSize most;
    if (row->facts != nullptr)
        most = AtMost(*row->facts, lines.size(), bounds);
    else
        for (const GroupLineValues& v : lines)
            AddAtMost(most, v.phaseKind, v.name.size(), v.cableBrand.size(), v.breakerType.size(),
                      bounds.labelBytes);
    if (platform::PictureRecord::BytesAtMost(most) > room) return -1;
    SettlingDrawing& settling = Settling();
    if (settling.check) {
        std::vector<GroupLineValues> read;
        ReadRow(sw, panel, read);
        if (read != lines || !(ReadCursors(panel) == *kept.cursors)) ++settling.different;
    }
    if (!kept.cursors->PutBack(panel)) return -1;
    ++settling.takenOver;
    if (losses != nullptr) ++settling.takenWithLossesAnew;
    root_.Switchboards.Cursor = &sw;
    sw.Panels.Cursor = &panel;
    GroupRow here;
    here.step = s_;
    here.x0 = x0;
    here.y = y;
    here.start = {c_.Pen, c_.Brush, c_.Font, c_.PenPos()};
    const bool samePlace = SamePlace(here, *row) && (!voltagesAnew || anew == row->lines());
    if (!samePlace) {
        here.values = voltagesAnew
                          ? std::make_shared<const std::vector<GroupLineValues>>(std::move(anew))
                          : row->values;
        here.facts = row->facts;
        here.labelWidths = voltagesAnew ? std::make_shared<RowLabelWidths>() : row->labelWidths;
        here.voltages = voltagesAnew ? VoltagesOf(*here.values) : row->voltages;
        row = std::make_shared<const GroupRow>(std::move(here));
    }
    PlaceRow(panel, row, most, bounds, samePlace ? &kept : nullptr, kept.cursors, &kept);
    return int(row->lines().size());
}

void SchemePainter::ReadRow(TGrsed& sw, TSitid& panel, std::vector<GroupLineValues>& lines) {
    chains::ForEachElement(panel.SchemeGroups, chains::SchemeLink{}, panel.SchemeGroupCount,
                           [&](TCxemaGrupd& group) {
                               root_.Switchboards.Cursor = &sw;
                               sw.Panels.Cursor = &panel;
                               panel.SchemeGroups.Cursor = &group;
                               ReadGroupLineValues(group, services_, lines.emplace_back());
                           });
}

RowLabelWidths& SchemePainter::LabelWidthsOf(const GroupRow& row) {
    RowLabelWidths& widths = row.labelWidths != nullptr ? *row.labelWidths : unkeptWidths_;
    const std::size_t n = row.lines().size();
    // Those of another row, or of lines of another count, keep no texts for it.
    const bool otherLines = row.labelWidths == nullptr || widths.labels.size() != n;
    if (otherLines || !(widths.font == c_.Font)) {
        widths.font = c_.Font;
        widths.labels.assign(n, -1);
        widths.lastBreaker = -1;
        if (otherLines) widths.lastTexts.reset();
    }
    return widths;
}

int SchemePainter::LabelsWidth(const GroupRow& row, RowLabelWidths& widths, std::size_t i) {
    if (widths.labels[i] >= 0) return widths.labels[i];
    const bool last = i + 1 == widths.labels.size();
    GroupLineTexts beside;
    if (!last)
        beside = TextsOf(row.lines()[i], false);
    else if (!widths.lastTexts)
        widths.lastTexts = TextsOf(row.lines()[i]);
    const GroupLineTexts& texts = last ? *widths.lastTexts : beside;
    int widest = 0;
    for (std::size_t k = 0; k < 5; ++k) widest = std::max(widest, c_.TextWidth(texts[k]));
    if (last) widths.lastBreaker = c_.TextWidth(texts[5]);
    return widths.labels[i] = widest;
}

void SchemePainter::PlaceRow(const TSitid& panel, const std::shared_ptr<const GroupRow>& row,
                             const platform::PartSize& most, const LabelBounds& bounds,
                             const KeptRow* samePlace, std::optional<ReadCursors> cursors,
                             const KeptRow* last) {
    const int s = s_;
    const int n = int(row->lines().size());
    const int x0 = row->x0;
    const int y = row->y;
    // The row drawn last, when it is the same, with what was recorded of it.
    std::shared_ptr<const platform::DeferredPart> part;
    std::shared_ptr<const GroupRow> kept;
    if (samePlace != nullptr) {
        kept = row;
        part = samePlace->part.lock();
    } else {
        if (last == nullptr)
            if (const auto it = RowsOfLastScheme().find(&panel); it != RowsOfLastScheme().end())
                last = &it->second;
        if (last != nullptr) {
            kept = last->row.lock();
            if (kept != nullptr && *kept == *row) part = last->part.lock();
        }
    }
    if (part != nullptr && std::find(worn_.begin(), worn_.end(), &part->Store()) != worn_.end())
        part = nullptr;
    if (part == nullptr) {
        kept = row;
        // Each line's operations were counted with what the row takes at most.
        part = std::make_shared<const platform::DeferredPart>(
            RowBounds(*row, bounds.empty), most.operations, most, row->start,
            [row](platform::TCanvas& canvas) { DrawGroupRow(canvas, *row); }, store_);
    }
    // What placing the same row at the same place left, or found now.
    RowLabelWidths* widths = nullptr;
    if (samePlace == nullptr) {
        widths = &LabelWidthsOf(*row);
        LabelsWidth(*row, *widths, std::size_t(n - 1));
    }
    RowMarks marks;
    const bool appended = later_->AppendPart(part);
    if (appended) {
        // The canvas as drawing the row leaves it: the brush of the last dot, the pen after the
        // last breaker's text.
        c_.Brush.SetColor(platform::clWhite);
        marks.penAfter =
            samePlace != nullptr
                ? samePlace->marks.penAfter
                : platform::TPoint{x0 + (n - 1) * s + s / 20 + widths->lastBreaker, y + s / 20};
        c_.SetPenPos(marks.penAfter);
    } else {
        // What it takes at most was found to fit as its values were read: not reached.
        DrawGroupRow(c_, *row);
    }

    if (samePlace != nullptr) {
        marks.right = samePlace->marks.right;
        marks.bottom = samePlace->marks.bottom;
    } else {
        // The sheets the labels reach, as Groups marks them: the farthest right end of the row.
        // Measured for the lines whose labels could reach past the farthest found so far, from
        // the last line back, until no line before it could: a line stands left of those after
        // it, and none has labels wider than the widest any line of the row can have.
        int rowWidest = -1;
        if (row->facts != nullptr && row->facts->nameCharacters >= 0) {
            int brandWidth = 0;
            for (const std::string& brand : row->facts->brands)
                brandWidth = std::max(brandWidth, BrandWidth(brand));
            rowWidest =
                LabelsWidthAtMost(bounds, std::size_t(row->facts->nameCharacters), brandWidth);
        }
        int right = INT_MIN;
        for (int i = n - 1; i >= 0; --i) {
            const int x = x0 + i * s;
            if (rowWidest >= 0 && std::max(x, x + s / 20 + rowWidest) <= right) break;
            if (widths->labels[std::size_t(i)] < 0) {
                const GroupLineValues& v = row->lines()[i];
                const int widest = LabelsWidthAtMost(bounds, v, BrandWidth(v.cableBrand));
                if (widest >= 0 && std::max(x, x + s / 20 + widest) <= right) continue;
            }
            // As LabelsRight finds it.
            right = std::max(right,
                             std::max(x, x + s / 20 + LabelsWidth(*row, *widths, std::size_t(i))));
        }
        marks.right = right;
        marks.bottom = LastTextTop(s, y) + c_.TextHeight(std::string()) - 1;
    }
    Mark(marks.right, marks.bottom);
    if (!appended) {
        NotWhole();
        return;
    }
    if (recording_ != nullptr) {
        recording_->pieces.push_back({part, true, recording_->marks.size()});
        recording_->rowPanelRecords.push_back(&panel);
    }
    placed_[&panel] = KeptRow{kept, part, std::move(cursors), marks};
}

void SchemePainter::Member(TGrsed& sw, TSitid& q, int xp, int yq, bool last,
                           bool designCurrentOnly) {
    const int s = s_;
    const int x2 = xp - 3 * s / 4;
    if (!last) {
        Line(c_, xp, yq - s, xp, yq);
        Tap(xp, yq);
        CascadeTexts(q, xp, yq, designCurrentOnly, "Ip- ");
        Powers(x2, yq, q.InstalledPower, q.DesignPower);
        OwnText(xp + s / 20, yq - s / 5,
                [&] { return BreakerText(q.PanelBreakerType, q.PanelBreakerRating); });
        const int groups = Groups(sw, q, xp + s, yq);
        OwnText(x2, yq - s / 15, [&] { return "Щит№ " + IntToStr(q.PanelNumber); });
        Voltage(x2, yq - s / 15 - s / 10, q.MaxVoltageLoss, &q);
        Bus(xp, xp + (groups > 0 ? s + (groups - 1) * s : 0), yq);
        return;
    }
    Line(c_, xp, yq - s, xp, yq - s / 5);
    Breaker(xp, yq - s / 5);
    Line(c_, xp, yq - s / 10, xp, yq);
    Dot(xp, yq);
    OwnText(x2, yq - s / 15, [&] { return "Щит№ " + IntToStr(q.PanelNumber); });
    Voltage(x2, yq - s / 15 - s / 10, q.MaxVoltageLoss, &q);
    CascadeTexts(q, xp, yq, designCurrentOnly, "Ip- ");
    Powers(x2, yq, q.InstalledPower, q.DesignPower);
    OwnText(xp + s / 20, yq - s / 5,
            [&] { return BreakerText(q.PanelBreakerType, q.PanelBreakerRating); });
    const int groups = Groups(sw, q, xp, yq);
    Bus(xp, xp + (groups > 0 ? (groups - 1) * s : 0), yq);
}

int SchemePainter::PanelsOfSwitchboard(TGrsed& sw, const Panels& panels, int xs, int yb,
                                       int& pending) {
    const int s = s_;
    const int m = DirectCount(panels);
    int j = m;
    int d = 0;
    int depth = 0;  // e: cascade members drawn so far
    int members = 0;
    Taken taken;
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        TSitid& p = **it;
        if (!IsDirect(p)) continue;
        --j;
        ++d;
        pending = m * s;
        const int xp = xs + j * s;
        const int yp = yb + depth * s + d * s;
        const bool head = p.FedFromSwitchboard != 0;
        bool designCurrentOnly = head && p.DesignPower < p.InstalledPower;

        UpperPart(sw, p, xp, yp, yb, d);
        c_.LineTo(xp, yb + s / 10);
        if (!p.OnTrunk) Dot(xp, yb);
        Breaker(xp, yb + s / 10);

        if (!head) {
            Dot(xp, yp);
            Line(c_, xp, yb + s / 5, xp, yp - s / 5);
            Breaker(xp, yp - s / 5);
            Line(c_, xp, yp - s / 10, xp, yp);
            const int groups = Groups(sw, p, xp, yp);
            Bus(xp, xp + (groups > 0 ? (groups - 1) * s : 0), yp);
        } else {
            Line(c_, xp, yb + s / 5, xp, yp);
            Tap(xp, yp);
            const int groups = Groups(sw, p, xp + s, yp);
            Bus(xp, xp + (groups > 0 ? s + (groups - 1) * s : 0), yp);
            CascadeTexts(p, xp, yp, designCurrentOnly, "Iр- ");
            OwnText(xp + s / 20, yb + s / 20,
                    [&] { return BreakerText(p.TrunkBreakerType, p.TrunkBreakerRating); });
            Powers(xp - 3 * s / 4, yp, p.InstalledPower, p.DesignPower);
            OwnText(xp + s / 20, yp - s / 5,
                    [&] { return BreakerText(p.PanelBreakerType, p.PanelBreakerRating); });
        }
        FourConductors(xp, yp - s / 2);
        if (!head) {
            const int x = xp + s / 20;
            if (p.DesignPower >= p.InstalledPower) {
                const int y[4] = {yp - 15 * s / 20, yp - 13 * s / 20, yp - 11 * s / 20,
                                  yp - 9 * s / 20};
                PhaseTexts(x, y, p.OwnCurrentA, p.OwnCurrentB, p.OwnCurrentC, p.OwnNeutralCurrent);
            } else {
                OwnText(x, yp - 9 * s / 20,
                        [&] { return "Iр- " + Num(p.OwnDesignCurrent) + " A"; });
            }
            const bool carries = p.OwnCurrentA != 0 || p.OwnCurrentB != 0 || p.OwnCurrentC != 0;
            OwnText(x, yp - 7 * s / 20, [&] {
                return carries
                           ? CableText(p.FeederCableBrand, p.FeederSection, p.FeederNeutralSection)
                           : "";
            });
            OwnText(x, yb + s / 20,
                    [&] { return BreakerText(p.PanelBreakerType, p.FeederBreakerRating); });
            Powers(xp - 3 * s / 4, yp, p.InstalledPower, p.DesignPower);
            OwnText(x, yp - s / 5,
                    [&] { return BreakerText(p.PanelBreakerType, p.PanelBreakerRating); });
        }

        // The cascade below the panel: one path, each member one step lower, none twice.
        designCurrentOnly = false;
        const int cascadeHead = p.PanelNumber;
        // The walks move the cursors and number the cascade; they draw nothing, so the
        // switchboard's own operations before and after them go on in one part.
        root_.Switchboards.Cursor = &sw;
        sw.Panels.Cursor = &p;
        walkers_.SelectCascadeHead(&p);
        // The switchboard's panels are those it is drawn with: the walks only renumber them.
        const int fed = ProjectRoot == &root_
                            ? walkers_.NumberPanelCascade(sw.Panels.Cursor, panels)
                            : walkers_.NumberPanelCascade(sw.Panels.Cursor);
        const auto belongs = [&](const TSitid& q) {
            return (q.FedFromPanel && q.CascadeHeadNumber == cascadeHead) ||
                   (q.FedFromSwitchboard && q.PanelNumber == cascadeHead);
        };
        int feeder = p.PanelNumber;
        int yq = yp;
        for (int u = 1;; ++u) {
            TSitid* q = NextMember(panels, feeder, taken, [&](const TSitid& seen) {
                if (belongs(seen) && seen.DesignPower < seen.InstalledPower)
                    designCurrentOnly = true;
            });
            if (q == nullptr) break;
            taken.insert(q);
            ++members;
            ++depth;
            yq += s;
            Member(sw, *q, xp, yq, u == fed, designCurrentOnly);
            feeder = q->PanelNumber;
        }
    }
    return members;
}

// Each switchboard's SchemeOrder: its place in the chain from 0.
void NumberSwitchboards(const std::vector<TGrsed*>& switchboards) {
    for (std::size_t k = 0; k < switchboards.size(); ++k) switchboards[k]->SchemeOrder = int(k);
}

}  // namespace

SchemeColumns CountSchemeColumns(TGrsed& root, int step) {
    SchemeColumns columns;
    const std::vector<TGrsed*> switchboards = SwitchboardsOf(root);
    const int n = int(switchboards.size());
    NumberSwitchboards(switchboards);
    for (int k = 0; k < n; ++k) {
        int c = 0;
        for (const TSitid* p : PanelsOf(*switchboards[k])) {
            if (p->FedFromPanel) --c;
            if (p->OnTrunk) {
                columns.sectionPanels += c;
                c = 0;
            }
            ++c;
        }
    }
    // The place among the direct panels of each marked switchboard's last section-fed panel (found
    // as that of the switchboard before the next one).
    TreeEditing::FlaggedPanelPlaces places;
    for (int k = 0; k < n - 1; ++k)
        if (switchboards[k]->ChangedMark) columns.shift += places.Of(k + 1) * step;
    return columns;
}

int GeneralSchemeWidthOf(TGrsed& root, int step, int left) {
    const std::vector<TGrsed*> switchboards = SwitchboardsOf(root);
    const int n = int(switchboards.size());
    const std::int64_t s = step;
    std::int64_t width = 10;
    std::vector<std::int64_t> shift(n);
    std::int64_t panelColumns = 0;
    std::int64_t shifts = 0;
    TreeEditing::FlaggedPanelPlaces places;
    for (int k = n - 1; k >= 0; --k) {
        shift[k] = places.Of(switchboards[k]->SchemeOrder) * s;
        panelColumns += DirectCount(PanelsOf(*switchboards[k])) * s;
        shifts += shift[k];
        width = n * s + left + panelColumns + shifts;
    }
    // The right end of every panel's row of groups. A settling's drawing counts the records of
    // the switchboards it left alone, and of those only the project's load reached (their lines
    // stay), as the last settling's scheme counted them.
    // Checked, they are counted all the same and compared.
    SettlingDrawing& settling = Settling();
    const bool reuse = settling.active && settling.rowsShowKept && &root == ProjectRoot;
    RecordCounts& counted = RecordCountsOfLastScheme();
    std::vector<Panels> panelsOf(n);
    std::vector<const std::vector<std::int64_t>*> countsOf(n, nullptr);
    std::vector<const TSitid*> all;
    for (int k = n - 1; k >= 0; --k) {
        panelsOf[k] = PanelsOf(*switchboards[k]);
        if (reuse && (settling.leftAlone.count(switchboards[k]) != 0 ||
                      settling.lossesOnly.count(switchboards[k]) != 0))
            if (const auto it = counted.find(switchboards[k]);
                it != counted.end() && it->second.size() == panelsOf[k].size())
                countsOf[k] = &it->second;
        if (countsOf[k] == nullptr || settling.check)
            all.insert(all.end(), panelsOf[k].rbegin(), panelsOf[k].rend());
    }
    const std::vector<std::int64_t> records = SchemeRecordCounts(all);
    RecordCounts counts;
    std::size_t next = 0;
    for (int k = n - 1; k >= 0; --k) {
        std::vector<std::int64_t>& own = counts[switchboards[k]];
        if (countsOf[k] == nullptr || settling.check) {
            own.assign(records.begin() + std::ptrdiff_t(next),
                       records.begin() + std::ptrdiff_t(next + panelsOf[k].size()));
            next += panelsOf[k].size();
            if (countsOf[k] != nullptr && own != *countsOf[k]) ++settling.different;
        } else {
            own = *countsOf[k];
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        const Panels& panels = panelsOf[k];
        const std::vector<std::int64_t>& own = counts[switchboards[k]];
        std::size_t at = 0;
        std::int64_t before = DirectCount(panels);
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
            const TSitid& p = **it;
            if (IsDirect(p)) --before;
            const bool inCascade = p.FedFromSwitchboard || p.FedFromPanel;
            const std::int64_t right =
                k * s + left + before * s + shifts + own[at++] * s + (inCascade ? s : 0);
            width = std::max(width, right);
        }
        shifts -= shift[k];
    }
    if (settling.active && &root == ProjectRoot) counted = std::move(counts);
    return picture::ClampedPixels(width);
}

int GeneralSchemeHeightOf(TGrsed& root, int step, int top) {
    const std::vector<TGrsed*> switchboards = SwitchboardsOf(root);
    const std::int64_t s = step;
    std::int64_t ordinal = 1;
    std::int64_t above = 0;
    std::int64_t previousWidth = 0;
    std::int64_t membersSoFar = 0;
    std::int64_t rows = 0;
    std::int64_t boardTop = 0;
    std::int64_t depth = 10;
    for (auto sw = switchboards.rbegin(); sw != switchboards.rend(); ++sw) {
        above += previousWidth;
        previousWidth = 0;
        boardTop = top + above + ordinal * s;
        const Panels panels = PanelsOf(**sw);
        const int direct = DirectCount(panels);
        depth = 0;
        std::int64_t seen = 0;
        std::int64_t members = 0;
        Taken taken;
        for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
            const TSitid& p = **it;
            if (IsDirect(p)) {
                ++seen;
                depth = seen * s + members * s;
                previousWidth = direct * s;
            }
            if (!IsDirect(p) && !p.FedFromSwitchboard) continue;
            for (TSitid* q = NextMember(panels, p.PanelNumber, taken); q != nullptr;
                 q = NextMember(panels, q->PanelNumber, taken)) {
                taken.insert(q);
                ++members;
                ++membersSoFar;
                depth += s;
            }
        }
        ++ordinal;
        rows += membersSoFar * s;
    }
    return picture::ClampedPixels(boardTop + depth + rows + s);
}

platform::TPoint DrawPanelGroupLines(platform::TCanvas& canvas, int step, int x, int y,
                                     EquipmentSelection& services) {
    const TSitid* panel = ProjectRoot != nullptr ? ProjectRoot->CurrentPanel() : nullptr;
    const TCxemaGrupd* group = panel != nullptr ? panel->SchemeGroups.Cursor : nullptr;
    if (group == nullptr) return {x, y};
    const int s = step;
    DrawGroupLineFigure(canvas, s, x, y, group->PhaseKind);
    GroupLineValues v;
    ReadGroupLineValues(*group, services, v);
    const GroupLineTexts texts = TextsOf(v);
    DrawGroupLineTexts(canvas, s, x, y, texts);
    return {LabelsRight(canvas, s, x, texts), LastTextTop(s, y) + canvas.TextHeight(texts[4])};
}

void PaintGeneralScheme(platform::TCanvas& canvas, int step, const SchemeColumns& columns,
                        TGrsed& root, TreeEditing& walkers, SheetGrid& sheets,
                        EquipmentSelection& services, platform::TBitmap* later) {
    SchemePainter painter(canvas, step, root, walkers, sheets, services, later);
    // A settling's drawing takes over the rows of the switchboards it left alone when the last
    // scheme was drawn by the last settling. Whatever ends a drawing that places rows, the rows
    // kept show no kept project until its settling says it kept it.
    SettlingDrawing& settling = Settling();
    const platform::DeferredPart::Start begun{canvas.Pen, canvas.Brush, canvas.Font,
                                              canvas.PenPos()};
    if (later != nullptr) {
        if (settling.active && settling.rowsShowKept && &root == ProjectRoot) {
            painter.TakeOverRowsOf(&settling.leftAlone);
            painter.TakeOverRowsWithLossesOf(&settling.lossesAnew);
            painter.TakeOverWithLossesOf(&settling.lossesOnly);
        }
        if (settling.active && settling.linesFound && &root == ProjectRoot)
            painter.ReadLinesAsFound(&settling.linesFound);
        settling.rowsShowKept = false;
        settling.drawn = false;
    }
    painter.Supply(columns.sectionPanels, int(SwitchboardsOf(root).size()));
    painter.Switchboards(columns.shift);
    if (later != nullptr) {
        RowsOfLastScheme() = std::move(painter.RowsPlaced());
        SwitchboardsOfLastScheme() = std::move(painter.SwitchboardsPlaced());
        LastStore() = painter.Store();
        settling.drawn = settling.active;
        settling.picture = later->Record();
        settling.step = step;
        settling.root = static_cast<const TGrsedFields&>(root);
        settling.canvasBegun = begun;
        settling.canvasLeft = {canvas.Pen, canvas.Brush, canvas.Font, canvas.PenPos()};
    }
}

void ForgetLastScheme() {
    RowsOfLastScheme().clear();
    SwitchboardsOfLastScheme().clear();
    RecordCountsOfLastScheme().clear();
    LastStore().reset();
    Settling().rowsShowKept = false;
}

SchemeDrawnForSettling::SchemeDrawnForSettling(const std::vector<const TGrsed*>& leftAlone,
                                               LineLosses lossesAnew,
                                               const std::vector<const TGrsed*>& lossesOnly) {
    SettlingDrawing& settling = Settling();
    settling.active = true;
    settling.drawn = false;
    settling.leftAlone.clear();
    settling.leftAlone.insert(leftAlone.begin(), leftAlone.end());
    settling.lossesAnew = std::move(lossesAnew);
    settling.lossesOnly.clear();
    settling.lossesOnly.insert(lossesOnly.begin(), lossesOnly.end());
}

SchemeDrawnForSettling::~SchemeDrawnForSettling() {
    SettlingDrawing& settling = Settling();
    settling.rowsShowKept = kept_ && settling.drawn;
    settling.active = false;
    settling.drawn = false;
    settling.leftAlone.clear();
    settling.lossesAnew.clear();
    settling.lossesOnly.clear();
    settling.linesFound = nullptr;
}

void SchemeDrawnForSettling::ReadLinesAsFound(selection::PanelLinesFinder found) {
    Settling().linesFound = std::move(found);
}

bool SchemeDrawnForSettling::LastShowsSettledProject() {
    const SettlingDrawing& settling = Settling();
    return !settling.active && settling.rowsShowKept;
}

bool SchemeDrawnForSettling::ShowsLastKept(const TGrsed& root, const platform::TBitmap& shown,
                                           int step, std::int64_t byteLimit) {
    const SettlingDrawing& settling = Settling();
    // Within a settling, the project is the one the last settling kept when this one left every
    // switchboard as that one kept it, their losses too, and the switchboards and the root's
    // values are those it drew.
    const std::vector<TGrsed*> every = SwitchboardsOf(root);
    const auto leftAsKept = [&] {
        if (&root != ProjectRoot || !settling.rowsShowKept || !settling.lossesAnew.empty())
            return false;
        return std::all_of(every.begin(), every.end(),
                           [&](const TGrsed* sw) { return settling.leftAlone.count(sw) != 0; });
    };
    const std::shared_ptr<const platform::PictureRecord> record = shown.Record();
    return (settling.active ? leftAsKept() : LastShowsSettledProject()) &&
           SwitchboardsOfLastScheme().size() == every.size() && settling.root &&
           *settling.root == static_cast<const TGrsedFields&>(root) && record != nullptr &&
           settling.picture.lock() == record && settling.step == step &&
           record->ByteLimit() == byteLimit && shown.RoomForParts() >= 0;
}

bool SchemeDrawnForSettling::TakeOverLastKept(TGrsed& root, platform::TCanvas& canvas) {
    SettlingDrawing& settling = Settling();
    settling.cursorsTakenOver.reset();
    const platform::DeferredPart::Start& begun = settling.canvasBegun;
    if (&root != ProjectRoot ||
        !SameStart(begun, {canvas.Pen, canvas.Brush, canvas.Font, canvas.PenPos()}) ||
        canvas.PenPos() != begun.penPos)
        return false;
    // Every switchboard placed whole, with the rows of its panels, as drawing it placed them, and
    // the cursors put where drawing it leaves them: each panel's where reading its row left them,
    // each switchboard's current panel, and the first switchboard, drawn last, current. (Given up
    // half way, the drawing puts every cursor again.)
    const std::vector<TGrsed*> switchboards = SwitchboardsOf(root);
    if (switchboards.empty()) return false;
    // What is put back is all found first, the switchboards' chains of panels walked several at
    // a time: the records of a large project lie far apart, and the waits for them overlap.
    std::vector<std::size_t> ends;
    const Panels panels = chains::ElementsOfEach<TSitid>(
        switchboards, [](const TGrsed& sw) -> const ChainBlock<TSitid>& { return sw.Panels; },
        [](const TGrsed& sw) { return sw.PanelCount; }, chains::PanelLink{}, ends);
    std::vector<TSitid*> current;
    std::vector<std::pair<TSitid*, const ReadCursors*>> cursors;
    for (std::size_t k = 0, from = 0; k < switchboards.size(); from = ends[k++]) {
        const auto it = SwitchboardsOfLastScheme().find(switchboards[k]);
        if (it == SwitchboardsOfLastScheme().end() || !it->second.whole ||
            it->second.step != settling.step)
            return false;
        const KeptSwitchboard& kept = it->second;
        const int count = int(ends[k] - from);
        if (kept.currentPanel >= count) return false;
        for (int place : kept.rowPanels) {
            if (place < 0 || place >= count) return false;
            TSitid* panel = panels[from + std::size_t(place)];
            const auto row = RowsOfLastScheme().find(panel);
            if (row == RowsOfLastScheme().end() || !row->second.cursors) return false;
            cursors.emplace_back(panel, &*row->second.cursors);
        }
        current.push_back(kept.currentPanel < 0 ? nullptr
                                                : panels[from + std::size_t(kept.currentPanel)]);
    }
    for (const auto& [panel, kept] : cursors)
        if (!kept->PutBack(*panel)) return false;
    for (std::size_t k = 0; k < switchboards.size(); ++k)
        switchboards[k]->Panels.Cursor = current[k];
    const int rows = int(cursors.size());
    root.Switchboards.Cursor = switchboards.front();
    // As counting its columns numbers them first.
    NumberSwitchboards(switchboards);
    ++settling.picturesTakenOver;
    if (settling.check) {
        settling.cursorsTakenOver.emplace(root);
        return false;
    }
    settling.switchboardsTakenOver += int(switchboards.size());
    settling.takenOver += rows;
    // Shown within a settling, as drawing it within one would say.
    settling.drawn = settling.active;
    const platform::DeferredPart::Start& left = settling.canvasLeft;
    canvas.Pen = left.pen;
    canvas.Brush = left.brush;
    canvas.Font = left.font;
    canvas.SetPenPos(left.penPos);
    return true;
}

void SchemeDrawnForSettling::CheckLastKeptDrawnAgain(TGrsed& root, const platform::TBitmap& taken,
                                                     const platform::TBitmap& drawn) {
    SettlingDrawing& settling = Settling();
    if (!settling.cursorsTakenOver) return;
    const bool same = *settling.cursorsTakenOver == SchemeCursors(root) &&
                      taken.Width() == drawn.Width() && taken.Height() == drawn.Height() &&
                      taken.Image() == drawn.Image();
    if (!same) ++settling.different;
    settling.cursorsTakenOver.reset();
}

int SchemeDrawnForSettling::PicturesTakenOver() {
    return Settling().picturesTakenOver;
}

void SchemeDrawnForSettling::CheckRowsTakenOver(bool on) {
    Settling().check = on;
}

int SchemeDrawnForSettling::RowsTakenOver() {
    return Settling().takenOver;
}

int SchemeDrawnForSettling::RowsTakenOverDifferent() {
    return Settling().different;
}

int SchemeDrawnForSettling::RowsTakenOverWithLossesAnew() {
    return Settling().takenWithLossesAnew;
}

int SchemeDrawnForSettling::SwitchboardsTakenOver() {
    return Settling().switchboardsTakenOver;
}

int SchemeDrawnForSettling::SwitchboardsTakenOverWithLossesAnew() {
    return Settling().switchboardsWithLossesAnew;
}

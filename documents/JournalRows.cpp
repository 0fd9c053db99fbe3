#include "documents/JournalRows.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "model/Cascades.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "platform/Conversions.h"

using platform::FloatToStr;
using platform::IntToStr;

namespace {

using cascades::InCascade;

// The phase section of a panel's feeder: the cascade's for a cascade head or member.
double PanelFeederSection(const TSitid& panel) {
    return InCascade(panel) ? panel.FeederSection2 : panel.FeederSection;
}

std::string FeederSectionText(double phase, double neutral) {
    return "3x" + FloatToStr(phase) + "+1x" + FloatToStr(neutral);
}

std::string GroupSectionText(int phaseKind, double section) {
    return IntToStr(phaseKind) + " x " + FloatToStr(section);
}

// Asks the memory for the values of a group line record, which its row is made from later.
void FetchValues(const TCxemaGrupd& group) {
    const char* bytes = reinterpret_cast<const char*>(&group);
    for (std::size_t at = 0; at < sizeof(TCxemaGrupdFields); at += 64)
        __builtin_prefetch(bytes + at);
}

// Asks the memory for what a panel's feeder row and its group lines' walk read of it.
void FetchFeederFields(const TSitid& panel) {
    __builtin_prefetch(&panel.OnTrunk);
    __builtin_prefetch(&panel.FedFromPanel);
    __builtin_prefetch(&panel.FeedingPanelNumber);
    __builtin_prefetch(&panel.SchemeGroupCount);
    __builtin_prefetch(&panel.SchemeGroups);
}

// A panel's group line records mostly lie one after another in memory, as they were made: the
// link of the record a few steps on along the chain is asked for where the spacing of the step
// from `record` to `next` puts it. A wrong guess only asks for memory nobody reads.
void AskAhead(const TCxemaGrupd* record, const TCxemaGrupd* next) {
    constexpr std::intptr_t kStepsAhead = 6;
    if (next == nullptr) return;
    const std::intptr_t step =
        reinterpret_cast<std::intptr_t>(next) - reinterpret_cast<std::intptr_t>(record);
    const std::intptr_t link = reinterpret_cast<std::intptr_t>(&next->SchemeGroups.Next);
    __builtin_prefetch(reinterpret_cast<const void*>(link + step * kStepsAhead));
}

// The row of a group line of that panel.
JournalEntry GroupLineEntry(TGrsed* switchboard, TSitid* panel, TCxemaGrupd* group) {
    JournalEntry entry;
    entry.cable = JournalEntry::GroupLine;
    entry.switchboard = switchboard;
    entry.panel = panel;
    entry.group = group;
    return entry;
}

// Walks the switchboards, their panels and the panels' group lines as the journals do, each
// chain from its first element and bounded by its stored count; each cable becomes a row made
// from its entry.
template <typename Row, typename Make>
class JournalWalk {
public:
    JournalWalk(TGrsed& root, int kind, int number, Make make)
        : root_(root), kind_(kind), number_(number), make_(make) {}

    // Each panel's number of lines walked is listed; when `counting`, the group lines are not
    // made into rows.
    void CountLinesInto(std::vector<JournalLayout::PanelLines>& lines, bool counting) {
        lines_ = &lines;
        counting_ = counting;
    }

    std::vector<Row> Run() {
        switch (kind_) {
            case GeneralJournal: {
                SwitchboardFeeders();
                std::vector<TGrsed*> switchboards;
                chains::ForEachSwitchboard(root_, [&](TGrsed& sw) { switchboards.push_back(&sw); });
                const std::vector<std::vector<TSitid*>> panels = PanelsOfEach(switchboards);
                for (std::size_t s = 0; s < switchboards.size(); ++s) {
                    for (TSitid* panel : panels[s]) {
                        PanelFeeder(*switchboards[s], *panel);
                        panels_.push_back({switchboards[s], panel});
                    }
                }
                // The group lines are most of the rows: room for as many as the panels count,
                // or for each panel's number of lines.
                if (!counting_) rows_.reserve(rows_.size() + groupBound_);
                if (lines_ != nullptr) lines_->reserve(lines_->size() + panels_.size());
                GroupLines();
                break;
            }
            case SectionJournal:
                SwitchboardFeeders();
                break;
            case SwitchboardJournal:
                chains::ForEachSwitchboard(root_, [&](TGrsed& sw) {
                    if (sw.SwitchboardNumber == number_) PanelFeeders(sw);
                });
                break;
            case PanelJournal:
                chains::ForEachSwitchboard(root_, [&](TGrsed& sw) {
                    chains::ForEachPanelOf(sw, sw.PanelCount, [&](TSitid& panel) {
                        if (panel.PanelNumber != number_) return;
                        if (!counting_)
                            rows_.reserve(rows_.size() +
                                          std::size_t(std::max(panel.SchemeGroupCount, 0)));
                        panels_.push_back({&sw, &panel});
                    });
                });
                GroupLines();
                break;
            default:
                break;
        }
        return std::move(rows_);
    }

private:
    void SwitchboardFeeders() {
        chains::ForEachSwitchboard(root_, [&](TGrsed& sw) {
            JournalEntry entry;
            entry.cable = JournalEntry::SwitchboardFeeder;
            entry.switchboard = &sw;
            rows_.push_back(make_(entry));
        });
    }

    void PanelFeeders(TGrsed& sw) {
        chains::ForEachPanelOf(sw, sw.PanelCount, [&](TSitid& panel) { PanelFeeder(sw, panel); });
    }

    void PanelFeeder(TGrsed& sw, TSitid& panel) {
        JournalEntry entry;
        entry.cable = JournalEntry::PanelFeeder;
        entry.switchboard = &sw;
        entry.panel = &panel;
        entry.start = panel.OnTrunk ? JournalEntry::FromSection : JournalEntry::FromSwitchboard;
        // A cascade member's cable comes from the panel that feeds it, wherever that panel
        // stands in the chain.
        if (panel.FedFromPanel && panel.FeedingPanelNumber != 0) {
            entry.start = JournalEntry::FromPanel;
            entry.startPanel = panel.FeedingPanelNumber;
        }
        rows_.push_back(make_(entry));
        groupBound_ += std::size_t(std::max(panel.SchemeGroupCount, 0));
    }

    // The panels of each switchboard as ForEachPanelOf walks them, its cursor left as that
    // leaves it. The switchboards' chains are walked side by side, as the group lines are below;
    // what the rows read of each panel is asked for as the walk reaches it.
    static std::vector<std::vector<TSitid*>> PanelsOfEach(const std::vector<TGrsed*>& boards) {
        constexpr std::size_t kSideBySide = 16;
        std::vector<std::vector<TSitid*>> panels(boards.size());
        for (std::size_t first = 0; first < boards.size(); first += kSideBySide) {
            const std::size_t lanes = std::min(kSideBySide, boards.size() - first);
            std::array<TSitid*, kSideBySide> at{};
            std::array<int, kSideBySide> left{};
            for (std::size_t k = 0; k < lanes; ++k) {
                at[k] = boards[first + k]->Panels.First;
                left[k] = boards[first + k]->PanelCount;
            }
            for (bool stepped = true; stepped;) {
                stepped = false;
                for (std::size_t k = 0; k < lanes; ++k) {
                    if (left[k] <= 0 || at[k] == nullptr) continue;
                    TSitid* panel = at[k];
                    FetchFeederFields(*panel);
                    panels[first + k].push_back(panel);
                    at[k] = chains::PanelLink{}(*panel).Next;
                    --left[k];
                    stepped = true;
                }
            }
            for (std::size_t k = 0; k < lanes; ++k) boards[first + k]->Panels.Cursor = at[k];
        }
        return panels;
    }

    // The group lines of the panels listed, panel by panel in their order, each panel's chain
    // from its first record and bounded by its stored count, its cursor left past the last one
    // walked. The chains of a few panels are walked side by side: the records of a large project
    // lie far apart in memory, and the steps along several chains then wait for it together
    // rather than one after the other. Counting the lines reads no more than the links.
    void GroupLines() {
        constexpr std::size_t kSideBySide = 8;
        const bool counting = counting_;
        std::array<std::vector<TCxemaGrupd*>, kSideBySide> walked;
        for (std::size_t first = 0; first < panels_.size(); first += kSideBySide) {
            const std::size_t lanes = std::min(kSideBySide, panels_.size() - first);
            std::array<TCxemaGrupd*, kSideBySide> at{};
            std::array<int, kSideBySide> left{};
            std::array<std::size_t, kSideBySide> count{};
            for (std::size_t k = 0; k < lanes; ++k) {
                const TSitid& panel = *panels_[first + k].second;
                at[k] = panel.SchemeGroups.First;
                left[k] = panel.SchemeGroupCount;
                walked[k].clear();
            }
            for (bool stepped = true; stepped;) {
                stepped = false;
                for (std::size_t k = 0; k < lanes; ++k) {
                    if (left[k] <= 0 || at[k] == nullptr) continue;
                    if (counting) {
                        ++count[k];
                    } else {
                        walked[k].push_back(at[k]);
                        // Rows made from the records' values have them asked for now, all at
                        // once.
                        if constexpr (!std::is_same_v<Row, JournalEntry>) FetchValues(*at[k]);
                    }
                    TCxemaGrupd* next = chains::SchemeLink{}(*at[k]).Next;
                    AskAhead(at[k], next);
                    at[k] = next;
                    --left[k];
                    stepped = true;
                }
            }
            for (std::size_t k = 0; k < lanes; ++k) {
                auto [sw, panel] = panels_[first + k];
                panel->SchemeGroups.Cursor = at[k];
                if (lines_ != nullptr)
                    lines_->push_back({sw, panel, 0, counting ? count[k] : walked[k].size()});
                if (counting) continue;
                for (TCxemaGrupd* group : walked[k])
                    rows_.push_back(make_(GroupLineEntry(sw, panel, group)));
            }
        }
    }

    TGrsed& root_;
    int kind_;
    int number_;
    Make make_;
    std::vector<Row> rows_;
    // The group lines the panels walked count.
    std::size_t groupBound_ = 0;
    // The panels whose group lines the journal lists, with their switchboards, in order.
    std::vector<std::pair<TGrsed*, TSitid*>> panels_;
    std::vector<JournalLayout::PanelLines>* lines_ = nullptr;
    bool counting_ = false;
};

// The start of a panel feeder's route in the page and report wording.
std::string PageStart(const JournalRowValues& row) {
    switch (row.start) {
        case JournalEntry::FromSection:
            return "Секция КТП ";
        case JournalEntry::FromPanel:
            return "Щит №" + IntToStr(row.startPanel);
        default:
            return "ГРЩ № " + IntToStr(row.switchboardNumber);
    }
}

// Section and length of a panel feeder; both empty while it has no phase section.
std::vector<std::string> PanelFeederSize(double section, double neutral, double length) {
    if (section == 0.0) return {"", ""};
    return {FeederSectionText(section, neutral), FloatToStr(length)};
}

}  // namespace

std::vector<JournalEntry> JournalEntries(TGrsed& root, int journalKind, int number) {
    const auto same = [](const JournalEntry& entry) { return entry; };
    return JournalWalk<JournalEntry, decltype(same)>(root, journalKind, number, same).Run();
}

JournalLayout::JournalLayout(TGrsed& root, int journalKind, int number) {
    Walk(root, journalKind, number, nullptr);
}

JournalLayout::JournalLayout(TGrsed& root, int journalKind, int number,
                             std::vector<JournalEntry>& entries) {
    Walk(root, journalKind, number, &entries);
}

void JournalLayout::Walk(TGrsed& root, int journalKind, int number,
                         std::vector<JournalEntry>* entries) {
    const auto same = [](const JournalEntry& entry) { return entry; };
    JournalWalk<JournalEntry, decltype(same)> walk(root, journalKind, number, same);
    walk.CountLinesInto(lines_, entries == nullptr);
    if (entries != nullptr) {
        *entries = walk.Run();
        std::size_t lines = 0;
        for (const PanelLines& panel : lines_) lines += panel.count;
        feeders_.assign(entries->begin(), entries->end() - std::ptrdiff_t(lines));
    } else {
        feeders_ = walk.Run();
    }
    rows_ = feeders_.size();
    stands_.reserve(lines_.size());
    for (PanelLines& lines : lines_) {
        lines.firstRow = rows_;
        rows_ += lines.count;
        const auto& chain = lines.panel->SchemeGroups;
        stands_.push_back({chain.First, chain.Cursor, lines.panel->SchemeGroupCount});
    }
    firstSwitchboard_ = root.Switchboards.First;
    switchboardCursor_ = root.Switchboards.Cursor;
    switchboardCount_ = root.SwitchboardCount;
}

bool JournalLayout::StandsAsWalked(const TGrsed& root) const {
    if (root.Switchboards.First != firstSwitchboard_ ||
        root.Switchboards.Cursor != switchboardCursor_ ||
        root.SwitchboardCount != switchboardCount_)
        return false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto& chain = lines_[i].panel->SchemeGroups;
        const PanelStand& stand = stands_[i];
        if (chain.First != stand.first || chain.Cursor != stand.cursor ||
            lines_[i].panel->SchemeGroupCount != stand.count)
            return false;
    }
    return true;
}

void JournalLayout::Visit(std::size_t first, std::size_t end,
                          const std::function<void(const JournalEntry&)>& visit) const {
    end = std::min(end, rows_);
    std::size_t row = first;
    for (; row < end && row < feeders_.size(); ++row) visit(feeders_[row]);
    if (row >= end) return;
    // The panel whose lines hold the row: the last one whose lines start at or before it (those
    // before it without lines start there too).
    auto panel =
        std::upper_bound(lines_.begin(), lines_.end(), row,
                         [](std::size_t r, const PanelLines& lines) { return r < lines.firstRow; });
    for (--panel; panel != lines_.end() && row < end; ++panel) {
        TCxemaGrupd* group = panel->panel->SchemeGroups.First;
        for (std::size_t skip = row - panel->firstRow; skip > 0; --skip)
            group = chains::SchemeLink{}(*group).Next;
        for (; row < end && row < panel->firstRow + panel->count; ++row) {
            visit(GroupLineEntry(panel->switchboard, panel->panel, group));
            group = chains::SchemeLink{}(*group).Next;
        }
    }
}

std::vector<JournalRowValues> JournalValues(TGrsed& root, int journalKind, int number) {
    return JournalWalk<JournalRowValues, decltype(&JournalValuesOf)>(root, journalKind, number,
                                                                     &JournalValuesOf)
        .Run();
}

std::vector<std::string> JournalGridRow(const JournalEntry& entry, int rowNumber) {
    const std::string n = IntToStr(rowNumber);
    switch (entry.cable) {
        case JournalEntry::SwitchboardFeeder: {
            const TGrsed& sw = *entry.switchboard;
            return {n,
                    sw.SwitchboardCableName,
                    "Секция КТП",
                    "Грщ №" + IntToStr(sw.SwitchboardNumber),
                    sw.SwitchboardCableBrand,
                    FeederSectionText(sw.SwitchboardSection, sw.SwitchboardNeutralSection),
                    FloatToStr(sw.SwitchboardFeederLength)};
        }
        case JournalEntry::PanelFeeder: {
            const TSitid& panel = *entry.panel;
            std::string start = "Грщ №" + IntToStr(entry.switchboard->SwitchboardNumber);
            if (entry.start == JournalEntry::FromSection) start = "Секция КТП";
            if (entry.start == JournalEntry::FromPanel)
                start = "Щит №" + IntToStr(entry.startPanel);
            const std::vector<std::string> size = PanelFeederSize(
                PanelFeederSection(panel), panel.FeederNeutralSection, panel.FeederLength);
            return {n,
                    panel.FeederCableName,
                    start,
                    "Щит №" + IntToStr(panel.PanelNumber),
                    panel.FeederCableBrand,
                    size[0],
                    size[1]};
        }
        case JournalEntry::GroupLine:
        default: {
            const TCxemaGrupd& group = *entry.group;
            return {n,
                    group.CableName,
                    "Щит№ " + IntToStr(entry.panel->PanelNumber),
                    group.GroupName,
                    group.CableBrand,
                    GroupSectionText(group.PhaseKind, group.CrossSection),
                    FloatToStr(group.LineLength)};
        }
    }
}

JournalRowValues JournalValuesOf(const JournalEntry& entry) {
    JournalRowValues row;
    row.cable = entry.cable;
    row.start = entry.start;
    row.startPanel = entry.startPanel;
    row.switchboardNumber = entry.switchboard->SwitchboardNumber;
    switch (entry.cable) {
        case JournalEntry::SwitchboardFeeder: {
            const TGrsed& sw = *entry.switchboard;
            row.cableName = sw.SwitchboardCableName;
            row.cableBrand = sw.SwitchboardCableBrand;
            row.phaseSection = sw.SwitchboardSection;
            row.neutralSection = sw.SwitchboardNeutralSection;
            row.length = sw.SwitchboardFeederLength;
            break;
        }
        case JournalEntry::PanelFeeder: {
            const TSitid& panel = *entry.panel;
            row.panelNumber = panel.PanelNumber;
            row.cableName = panel.FeederCableName;
            row.cableBrand = panel.FeederCableBrand;
            row.phaseSection = PanelFeederSection(panel);
            row.neutralSection = panel.FeederNeutralSection;
            row.length = panel.FeederLength;
            break;
        }
        case JournalEntry::GroupLine:
        default: {
            const TCxemaGrupd& group = *entry.group;
            row.panelNumber = entry.panel->PanelNumber;
            row.cableName = group.CableName;
            row.cableBrand = group.CableBrand;
            row.groupName = group.GroupName;
            row.phaseKind = group.PhaseKind;
            row.phaseSection = group.CrossSection;
            row.length = group.LineLength;
            break;
        }
    }
    return row;
}

std::vector<std::string> JournalPageRow(const JournalEntry& entry, int journalKind) {
    return JournalPageRow(JournalValuesOf(entry), journalKind);
}

std::vector<std::string> JournalPageRow(const JournalRowValues& row, int journalKind) {
    switch (row.cable) {
        case JournalEntry::SwitchboardFeeder: {
            const std::string end = "ГРЩ № " + IntToStr(row.switchboardNumber);
            return {row.cableName,
                    "Секция КТП",
                    end,
                    "Секция КТП - " + end,
                    row.cableBrand,
                    FeederSectionText(row.phaseSection, row.neutralSection),
                    FloatToStr(row.length)};
        }
        case JournalEntry::PanelFeeder: {
            const std::string start = PageStart(row);
            const std::string number = IntToStr(row.panelNumber);
            const std::vector<std::string> size =
                PanelFeederSize(row.phaseSection, row.neutralSection, row.length);
            return {row.cableName,
                    start,
                    "Щит № " + number,
                    start + " - " + "Щит№" + number,
                    row.cableBrand,
                    size[0],
                    size[1]};
        }
        case JournalEntry::GroupLine:
        default: {
            const std::string number = IntToStr(row.panelNumber);
            const bool panelJournal = journalKind == PanelJournal;
            return {row.cableName,
                    "Щит № " + number,
                    (panelJournal ? "гр " : "гр-") + row.groupName,
                    "Щит№" + number + (panelJournal ? " - гр " : " - гр.") + row.groupName,
                    row.cableBrand,
                    GroupSectionText(row.phaseKind, row.phaseSection),
                    FloatToStr(row.length)};
        }
    }
}

std::vector<std::string> JournalReportRow(const JournalEntry& entry, int journalKind) {
    std::vector<std::string> cells = JournalPageRow(entry, journalKind);
    cells.resize(kJournalReportCells);
    return cells;
}

// The group line window's side of the project refresh (selection/ProjectRefresh.h): the refresh
// after its commands, which also ends the edit states, and what the refresh shows on the windows
// while the window exists: the hourglass, the scheme window's picture and the name lists.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/DialogForm.h"
#include "app/Mainform.h"
#include "app/SchemeWindow.h"
#include "drawings/DrawingState.h"
#include "drawings/GeneralScheme.h"
#include "drawings/PanelChooser.h"
#include "editing/EditDialog.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "model/Chains.h"
#include "platform/Image.h"
#include "platform/Messages.h"
#include "selection/CheckWindows.h"
#include "selection/ProjectRefresh.h"
#include "selection/ProjectWalks.h"

namespace {

// The picture the scheme window shows drawn again.
void RedrawPicture() {
    if (!Form1 || !Form2) return;
    if (!Form2->Image1) Form2->NewPicture()->SetTag(GeneralSchemePicture);
    switch (Form2->PictureKind()) {
        case GeneralSchemePicture:
            Form1->ShowNetworkScheme();
            break;
        case PanelDiagramPicture: {
            TGrsed& root = *ProjectRoot;
            const int chosen = Form5 ? Form5->PanelNumber : 0;
            chains::ForEachSwitchboard(root, [&](TGrsed& sw) {
                selection::ForEachCountedPanel(root, sw, [&](TSitid& panel) {
                    if (panel.PanelNumber == chosen) Form1->DrawPanelScheme(panel.SchemeGroupCount);
                });
            });
            break;
        }
        case PanelPhasingPicture:
            Form1->DrawPanelPhasing(Form5 ? Form5->PanelNumber : 0);
            break;
        default:
            break;
    }
}

// The picture drawn by the refresh's drawing of the general scheme, which lives while it does.
class DrawnForSettling : public RefreshPicture {
public:
    DrawnForSettling(const std::vector<const TGrsed*>& leftAlone, PanelLineLosses lossesAnew,
                     const std::vector<const TGrsed*>& lossesOnly)
        : drawing_(leftAlone, std::move(lossesAnew), lossesOnly) {
        RedrawPicture();
    }
    void Kept() override { drawing_.Kept(); }

private:
    SchemeDrawnForSettling drawing_;
};

}  // namespace

RefreshViews TDan1::ViewsOfTheRefresh() {
    RefreshViews views;
    views.checks = this;
    views.Hourglass = [] { return std::make_shared<platform::WaitCursor>(); };
    views.CloseWaitNotice = [] { CloseWaitNotice(); };
    views.ShowNetworkScheme = [] {
        if (Form1) Form1->ShowNetworkScheme();
    };
    views.RepairPanelFeeds = [] {
        if (Form3) Form3->RepairPanelFeeds();
    };
    views.RedrawPicture = [](const std::vector<const TGrsed*>& leftAlone,
                             PanelLineLosses lossesAnew,
                             const std::vector<const TGrsed*>& lossesOnly) {
        return std::make_unique<DrawnForSettling>(leftAlone, std::move(lossesAnew), lossesOnly);
    };
    views.ListNames = [this](const std::vector<const TGrsed*>& asLeft) {
        ListNamesFromTree(RefreshListing{asLeft});
    };
    views.ForgetListedNames = [this] { listedByRefresh_.clear(); };
    return views;
}

void TDan1::ApplyAndRefresh(QObject* sender) {
    (void)sender;
    CloseQuietly();
    FailureFlag = 0;
    if (Form3) {
        Form3->ShortCircuitFailed = 0;
        Form3->PanelRestoredFlag = 0;
        Form3->EditedGroupRestored = 0;
        Form3->SwitchboardEditMode = 0;
        Form3->PanelEditMode = 0;
        Form3->GroupEditMode = 0;
    }
    RemedyActive = 0;
    // A line refused: the supply is the one the project had before it.
    if (Change.PutBackSupply())
        selection::SelectTransformerInPowerSystem(ProjectRoot->TransformerName);
    RefreshProject();
}

void TDan1::RefreshProject() {
    if (Refresher) Refresher->RefreshProject();
}

std::vector<TDan1::ListedNames*> TDan1::NamesKeptFor(const std::vector<TGrsed*>& switchboards,
                                                     const std::optional<RefreshListing>& refresh) {
    // A refresh names the switchboards it left alone. Within a command that says what it
    // changes, a switchboard neither it nor a command since the last refresh named is as that
    // refresh left it. Elsewhere nothing is known.
    const auto leftAlone = [&](const TGrsed* sw) {
        const auto in = [sw](const std::vector<const TGrsed*>& list) {
            return std::find(list.begin(), list.end(), sw) != list.end();
        };
        if (refresh) return in(refresh->leftAlone);
        return Refresher && Refresher->SaidLeftAlone(sw);
    };
    std::vector<ListedNames*> kept(switchboards.size(), nullptr);
    for (std::size_t k = 0; k < switchboards.size(); ++k) {
        const auto found = listedByRefresh_.find(switchboards[k]);
        if (found != listedByRefresh_.end() && leftAlone(switchboards[k])) kept[k] = &found->second;
    }
    return kept;
}

void TDan1::ListNamesFromTree(std::optional<RefreshListing> refresh) {
    if (!ProjectRoot) return;
    ++namesListings_;
    // In tree order: each switchboard's cable, then each of its panels' cable followed by the
    // cables of the panel's group lines. The lists are written over in place: a refresh lists
    // the same names again, and a name already in its place is left as it is.
    std::vector<std::string> unused;
    std::vector<std::string>& cables = Shiti ? Shiti->CableNames : unused;
    std::size_t groupCount = 0;
    std::size_t cableCount = 0;
    const auto put = [](std::vector<std::string>& list, std::size_t& at, const std::string& name) {
        if (at == list.size())
            list.push_back(name);
        else if (list[at] != name)
            list[at] = name;
        ++at;
    };
    // The names of a switchboard kept from the last listing stand further on when names before
    // them are gone (a panel deleted): the names between go at once, so that those after them
    // are found in place instead of each written one place back. Looked for a little way on,
    // and no more in a list where they were not found.
    const auto aligner = [](std::vector<std::string>& list) {
        return [&list, looking = true](std::size_t at,
                                       const std::vector<std::string>& names) mutable {
            constexpr std::size_t kLookAhead = 4096;
            if (!looking || names.empty() || at >= list.size() || names.size() > list.size() - at ||
                list[at] == names.front())
                return;
            const std::size_t last = std::min(list.size() - names.size(), at + kLookAhead);
            for (std::size_t from = at + 1; from <= last; ++from)
                if (list[from] == names.front() && list[from + names.size() - 1] == names.back()) {
                    list.erase(list.begin() + std::ptrdiff_t(at),
                               list.begin() + std::ptrdiff_t(from));
                    return;
                }
            looking = false;
        };
    };
    auto alignCables = aligner(cables);
    auto alignGroups = aligner(GroupNames);
    const std::vector<TGrsed*> switchboards = chains::SwitchboardsOf(*ProjectRoot);
    const std::vector<ListedNames*> kept = NamesKeptFor(switchboards, refresh);
    std::vector<std::vector<TSitid*>> panelsOf(switchboards.size());
    std::vector<TSitid*> panels;
    for (std::size_t k = 0; k < switchboards.size(); ++k) {
        if (kept[k] != nullptr) continue;
        panelsOf[k] = chains::PanelsOf(*switchboards[k]);
        panels.insert(panels.end(), panelsOf[k].begin(), panelsOf[k].end());
    }
    std::vector<std::size_t> ends;
    const std::vector<TCxemaGrupd*> lines = chains::SchemeGroupsOfEach(panels, ends);
    std::map<const TGrsed*, ListedNames> listed;
    std::size_t panel = 0;
    std::size_t line = 0;
    for (std::size_t k = 0; k < switchboards.size(); ++k) {
        if (kept[k] != nullptr) {
            alignCables(cableCount, kept[k]->cables);
            alignGroups(groupCount, kept[k]->groups);
            for (const std::string& name : kept[k]->cables) put(cables, cableCount, name);
            for (const std::string& name : kept[k]->groups) put(GroupNames, groupCount, name);
            if (refresh) listed[switchboards[k]] = std::move(*kept[k]);
            continue;
        }
        const std::size_t cablesFrom = cableCount;
        const std::size_t groupsFrom = groupCount;
        put(cables, cableCount, switchboards[k]->SwitchboardCableName);
        for (const TSitid* p : panelsOf[k]) {
            put(cables, cableCount, p->FeederCableName);
            for (; line < ends[panel]; ++line) {
                // The names of the lines a few ahead are asked for while these are written.
                if (line + 8 < lines.size()) {
                    __builtin_prefetch(&lines[line + 8]->CableName);
                    __builtin_prefetch(&lines[line + 8]->GroupName);
                }
                put(cables, cableCount, lines[line]->CableName);
                put(GroupNames, groupCount, lines[line]->GroupName);
            }
            ++panel;
        }
        if (refresh) {
            ListedNames& names = listed[switchboards[k]];
            names.cables.assign(cables.begin() + std::ptrdiff_t(cablesFrom),
                                cables.begin() + std::ptrdiff_t(cableCount));
            names.groups.assign(GroupNames.begin() + std::ptrdiff_t(groupsFrom),
                                GroupNames.begin() + std::ptrdiff_t(groupCount));
        }
    }
    GroupNames.resize(groupCount);
    cables.resize(cableCount);
    if (refresh) listedByRefresh_ = std::move(listed);
}

bool TDan1::PlaceNamesOfNewLine(const TSitid& panel) {
    if (!ProjectRoot) return false;
    const TCxemaGrupd* line = panel.SchemeGroups.Last;
    if (line == nullptr ||
        chains::Length(panel.SchemeGroups, chains::SchemeLink{}) != panel.SchemeGroupCount)
        return false;
    // Where the listing puts the line's names: after the names of everything before it in tree
    // order, each panel's lines by its count (the lists' lengths below hold the counts to the
    // chains the last listing walked).
    std::size_t groups = 0;
    std::size_t cables = 0;
    std::optional<std::size_t> groupAt;
    std::size_t cableAt = 0;
    for (const TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot)) {
        ++cables;
        for (const TSitid* p : chains::PanelsOf(*sw)) {
            ++cables;
            const auto lines = std::size_t(std::max(p->SchemeGroupCount, 0));
            if (p == &panel) {
                groupAt = groups + lines - 1;
                cableAt = cables + lines - 1;
            }
            groups += lines;
            cables += lines;
        }
    }
    std::vector<std::string>* cableNames = Shiti ? &Shiti->CableNames : nullptr;
    if (!groupAt || GroupNames.size() != groups || GroupNames.back() != line->GroupName ||
        (cableNames && (cableNames->size() != cables || cableNames->back() != line->CableName)))
        return false;
    ++namesListings_;
    // The last name moved to its place, the names after it one on: each moved once.
    const auto moveLastTo = [](std::vector<std::string>& list, std::size_t at) {
        std::string last = std::move(list.back());
        std::move_backward(list.begin() + std::ptrdiff_t(at), list.end() - 1, list.end());
        list[at] = std::move(last);
    };
    moveLastTo(GroupNames, *groupAt);
    if (cableNames) moveLastTo(*cableNames, cableAt);
    return true;
}

#include "selection/ProjectRefresh.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include "calc/Recalculation.h"
#include "model/Chains.h"
#include "model/NodeResets.h"
#include "model/ProjectSettling.h"
#include "model/UnsaidChanges.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/MessageBoxes.h"
#include "selection/CheckSupport.h"
#include "selection/TreeEdits.h"

ProjectRefresh* Refresher = nullptr;

namespace {

// Whether refreshes within a command that said what it changes compare everything all the same
// (what they find that it did not say is recorded in model/UnsaidChanges.h).
bool checkSaidChanges = false;

// Every value of a panel's record but its total losses (which the cable pass sums again for
// every panel after choosing its cables), to compare.
struct PanelParts {
    explicit PanelParts(const TSitid& p) : group(p), single(p), two(p), three(p), panel(p) {
        panel.VoltageLossA = panel.VoltageLossB = panel.VoltageLossC = 0;
        panel.MaxVoltageLoss = 0;
    }
    TCxemaGrupdFields group;
    TFasaGrup1dFields single;
    TFasaGrup2dFields two;
    TFasaGrup3dFields three;
    TSitidFields panel;
    friend bool operator==(const PanelParts&, const PanelParts&) = default;
};

// Those of every panel of a switchboard.
std::vector<PanelParts> PanelPartsOf(const TGrsed& sw) {
    std::vector<PanelParts> parts;
    for (const TSitid* p : chains::PanelsOf(sw)) parts.emplace_back(*p);
    return parts;
}

// What choosing a panel's feeder cables again found, of a switchboard whose panels' values
// were `before`: nothing when it changed none of them.
std::string FeedersChosenAgain(bool chosen, const std::vector<PanelParts>& before, const TGrsed& sw,
                               const TSitid& panel) {
    const std::string choosing =
        "choosing panel " + platform::IntToStr(panel.PanelNumber) + "'s feeder cables again ";
    if (!chosen) return choosing + "failed";
    const std::vector<TSitid*> panels = chains::PanelsOf(sw);
    const std::vector<PanelParts> after = PanelPartsOf(sw);
    if (after.size() != before.size()) return choosing + "changed the number of panels";
    for (std::size_t k = 0; k < after.size(); ++k)
        if (!(after[k] == before[k]))
            return choosing + "changed panel " + platform::IntToStr(panels[k]->PanelNumber);
    return "";
}

// "line 1.2's section kept 2,5, the tree has 4": the first of a switchboard's sections, in
// tree order, that differs from those kept.
std::string SectionsDiffering(const TGrsed& sw, const std::vector<double>& kept) {
    const std::vector<double> tree = SettledSwitchboards::SectionsOf(sw);
    std::vector<std::string> whose{"the supply's"};
    for (const TSitid* panel : chains::PanelsOf(sw)) {
        const std::string feeder = "panel " + platform::IntToStr(panel->PanelNumber) + "'s feeder";
        whose.insert(whose.end(), SettledSwitchboards::kFeederSections, feeder);
        chains::ForEachElement(
            panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount,
            [&](const TCxemaGrupd& group) { whose.push_back("line " + group.GroupName + "'s"); });
    }
    for (std::size_t i = 0; i < kept.size() && i < tree.size() && i < whose.size(); ++i)
        if (kept[i] != tree[i])
            return whose[i] + " section kept " + platform::FloatToStr(kept[i]) + ", the tree has " +
                   platform::FloatToStr(tree[i]);
    return platform::IntToStr(int(kept.size())) + " sections kept, the tree has " +
           platform::IntToStr(int(tree.size()));
}

// Rounds of the short-circuit data and the cable pass a refresh runs at most.
constexpr int kSettlingRounds = 4;

// Rounds of the feed repair and the cascade reordering a refresh runs at most on a switchboard
// whose order they keep changing (a guard: the order comes back to one it had within a few).
constexpr int kOrderRounds = 16;

// The numbers of a switchboard's panels in chain order.
std::vector<int> PanelNumbersInOrder(const TGrsed& sw) {
    std::vector<int> numbers;
    for (const TSitid* panel : chains::PanelsOf(sw)) numbers.push_back(panel->PanelNumber);
    return numbers;
}

// Whether refreshes leave alone the switchboards that did not change.
bool limitRefreshes = true;

// A section without load on any of its phases. Single-phase lines can leave phase A empty (two
// lines on a panel take phases B and C): the section is loaded all the same.
bool SectionUnloaded(const TGrsed& root) {
    return root.TotalPhasePowerA == 0.0 && root.TotalPhasePowerB == 0.0 &&
           root.TotalPhasePowerC == 0.0;
}

using selection::ForEachCountedPanel;
using selection::ForEachGroup;

using SwitchboardSections = std::vector<std::pair<const TGrsed*, std::vector<double>>>;

// The switchboards added to a list that does not hold them yet.
void AddNew(std::vector<const TGrsed*>& list, const std::vector<const TGrsed*>& switchboards) {
    for (const TGrsed* sw : switchboards)
        if (std::find(list.begin(), list.end(), sw) == list.end()) list.push_back(sw);
}

// The switchboards whose sections differ between two takes (every one of the later take when
// the switchboards themselves differ).
std::vector<const TGrsed*> RaisedBetween(const SwitchboardSections& before,
                                         const SwitchboardSections& after) {
    std::vector<const TGrsed*> raised;
    const bool same = before.size() == after.size();
    for (std::size_t i = 0; i < after.size(); ++i)
        if (!same || before[i] != after[i]) raised.push_back(after[i].first);
    return raised;
}

// Every cursor and walker of the project's chains as they are, put back by PutBack: a walk that
// only looks leaves the project's positions as it found them.
class EveryCursor {
public:
    explicit EveryCursor(TGrsed& root) {
        Take(root.Switchboards);
        for (TGrsed* sw : chains::SwitchboardsOf(root)) {
            Take(sw->Panels);
            for (TSitid* panel : chains::PanelsOf(*sw)) {
                Take(panel->SchemeGroups);
                Take(panel->SinglePhaseGroups);
                Take(panel->TwoPhaseGroups);
                Take(panel->ThreePhaseGroups);
                for (int i = 0; i < 3; ++i) {
                    Take(panel->SinglePhaseByPhase[i]);
                    Take(panel->TwoPhaseByPhase[i]);
                    Take(panel->ThreePhaseByPhase[i]);
                }
            }
        }
    }
    void PutBack() const {
        std::apply([](const auto&... kept) { (PutBackAll(kept), ...); }, kept_);
    }

private:
    template <typename T>
    struct Kept {
        ChainBlock<T>* block;
        T* cursor;
        T* walker;
    };
    template <typename T>
    void Take(ChainBlock<T>& block) {
        std::get<std::vector<Kept<T>>>(kept_).push_back({&block, block.Cursor, block.Walker});
    }
    template <typename T>
    static void PutBackAll(const std::vector<Kept<T>>& kept) {
        for (const Kept<T>& k : kept) {
            k.block->Cursor = k.cursor;
            k.block->Walker = k.walker;
        }
    }
    std::tuple<std::vector<Kept<TGrsed>>, std::vector<Kept<TSitid>>, std::vector<Kept<TCxemaGrupd>>,
               std::vector<Kept<TFasaGrup1d>>, std::vector<Kept<TFasaGrup2d>>,
               std::vector<Kept<TFasaGrup3d>>>
        kept_;
};

}  // namespace

void ProjectRefresh::SetViews(RefreshViews views) {
    views_ = std::move(views);
}

void ProjectRefresh::ForgetProject() {
    settled_.Forget();
    lineRows_.clear();
    supplyCablesPassed_.clear();
    if (views_.ForgetListedNames) views_.ForgetListedNames();
    saidSinceRefresh_.clear();
    ForgetSectionShares();
    settling::MarkSettled();
    untrippedTold_.clear();
    keptLists_.Forget();
    unprotectedTold_.clear();
}

void ProjectRefresh::RefreshProject() {
    // Whatever this refresh meets, the lines accepted before it are as settled as they get.
    settling::MarkSettled();
    lossesTaken_.clear();
    // The hourglass and the wait notice go when the refresh ends, however it ends.
    struct Run {
        const RefreshViews& views;
        std::shared_ptr<void> hourglass;
        ~Run() {
            hourglass.reset();
            if (views.CloseWaitNotice) views.CloseWaitNotice();
        }
    } run{views_, nullptr};
    // The section shares kept are those of the switchboards the refresh leaves as they were;
    // however else it ends, none.
    struct SharesLeft {
        std::optional<std::vector<const TGrsed*>> standing;
        ~SharesLeft() {
            if (standing)
                KeepSectionSharesOf(*standing);
            else
                ForgetSectionShares();
        }
    } sharesLeft;
    // Every table file is checked once for the whole refresh.
    platform::FileCheckBatch batch;
    TGrsed* root = ProjectRoot;
    if (!root) return;
    if (!root->Switchboards.First) {
        RefreshEmptyProject(*root);
        return;
    }
    RepairAndReorder(*root, run.hourglass);
    // Whatever ends the refresh, the passes select every switchboard again afterwards.
    struct SelectAllAfterwards {
        bool& all;
        bool& losses;
        ~SelectAllAfterwards() {
            all = true;
            losses = false;
        }
    } selectAllAfterwards{selectingAll_, lossesReachAll_};
    ChooseWhatToSelect(*root);
    const bool settled = RunRounds();
    const bool all = selectingAll_ || lossesReachAll_;
    ComputeShortCircuitCurrents();
    LeftAsItWas left = WhatWasLeftAlone(*root, all);
    const std::vector<const TGrsed*> lossesOnly = left.lossesOnly;
    // Those the project's load alone reached changed no power, current or cos phi.
    std::vector<const TGrsed*> standing = left.leftAlone;
    standing.insert(standing.end(), lossesOnly.begin(), lossesOnly.end());
    const std::unique_ptr<RefreshPicture> picture = DrawAndList(*root, std::move(left));
    KeepWhatWasLeft(*root, settled, all, lossesOnly, picture.get());
    saidSinceRefresh_.clear();
    // What the refresh changed is named no more: only the shares of what it left are kept.
    sharesLeft.standing = std::move(standing);
    // Nothing the passes above ran into is pending any more.
    Checks().FailureFlag = 0;
}

void ProjectRefresh::RefreshEmptyProject(TGrsed& root) {
    if (SectionUnloaded(root)) NodeResets::ResetUnloadedRoot(root);
    if (views_.ShowNetworkScheme) views_.ShowNetworkScheme();
    if (views_.ListNames) views_.ListNames({});
}

void ProjectRefresh::RepairAndReorder(TGrsed& root, std::shared_ptr<void>& hourglass) {
    // A panel left without load stops hanging on its feeder before the order is repaired, so
    // that the order this refresh leaves is the one the next refresh finds right.
    ResetUnloadedElements();
    // The feed repair and the cascade reordering disagree where panels hang on a cascade's
    // member: the one pulls them behind the member, the other the next member back in front, at
    // every refresh. Tried on the panels' fields first, only the panels whose place changes
    // move.
    std::optional<selection::ExchangeTrial> trial;
    if (limitRefreshes) trial.emplace();
    // An exchange distributes its panels again, which makes their result records anew: what was
    // found of their lines points at records that are gone. Forgotten however the walks below
    // end, an error included.
    struct ForgetExchanged {
        const std::optional<selection::ExchangeTrial>& trial;
        decltype(lineRows_)& lineRows;
        ~ForgetExchanged() {
            if (trial)
                for (const TGrsed* sw : trial->Switchboards()) lineRows.erase(sw);
        }
    } forgetExchanged{trial, lineRows_};
    // The repair and the reordering run again on a switchboard whose order they changed: the one
    // moves what the other left (panels hanging on a member stand where the member was, another
    // cascade passes them), so that one refresh would leave an order the next one moves again.
    // They end at an order they come back to, which the next refresh leaves as it is.
    std::vector<std::pair<TGrsed*, std::vector<std::vector<int>>>> moving;
    for (int round = 0; round < kOrderRounds; ++round) {
        const auto reaches = [&](const TGrsed& sw) {
            return round == 0 || std::any_of(moving.begin(), moving.end(),
                                             [&sw](const auto& m) { return m.first == &sw; });
        };
        if (round == 0)
            for (TGrsed* sw : chains::SwitchboardsOf(root))
                moving.push_back({sw, {PanelNumbersInOrder(*sw)}});
        // Panels re-created at the end of a chain go back behind the panel they hang on.
        chains::ForEachSwitchboard(root, [&](TGrsed& sw) {
            if (!reaches(sw) || !sw.ChangedMark || !views_.RepairPanelFeeds) return;
            // The repair works on the current switchboard, which the walk moves to the marked one
            // only after it: both are named as changed.
            if (const TGrsed* current = root.CurrentSwitchboard())
                AddNew(saidSinceRefresh_, {current});
            AddNew(saidSinceRefresh_, {&sw});
            views_.RepairPanelFeeds();
            root.Switchboards.Cursor = &sw;
        });
        if (round == 0 && views_.Hourglass) hourglass = views_.Hourglass();
        // Cascades: every head in front of its members.
        chains::ForEachSwitchboard(root, [&](TGrsed& sw) {
            if (!reaches(sw)) return;
            sw.Panels.Cursor = sw.Panels.First;
            TSitid* panel = sw.Panels.First;
            for (int i = 0; panel && i < sw.PanelCount; ++i) {
                if (panel->FedFromSwitchboard) {
                    root.Switchboards.Cursor = &sw;
                    sw.Panels.Cursor = panel;
                    Checks().ReorderCascade(panel);
                    // The head, wherever the reordering put it.
                    if (sw.Panels.Cursor) panel = sw.Panels.Cursor;
                }
                panel = panel->Panels.Next;
            }
        });
        // Those whose order is one they had before in this refresh are where they stay.
        std::erase_if(moving, [](auto& m) {
            std::vector<int> order = PanelNumbersInOrder(*m.first);
            if (std::find(m.second.begin(), m.second.end(), order) != m.second.end()) return true;
            m.second.push_back(std::move(order));
            return false;
        });
        if (moving.empty()) break;
    }
    if (trial) trial->MakeFinal();
}

void ProjectRefresh::ChooseWhatToSelect(TGrsed& root) {
    // Only the switchboards that changed since the last refresh are selected again, as long as
    // the values they all read and the tables are those it ended with: the others would come
    // out as they are.
    selectingAll_ = !limitRefreshes || !settled_.SameFaultShared(root);
    lossesReachAll_ = !selectingAll_ && !settled_.SameShared(root);
    selecting_.clear();
    if (!selectingAll_) selecting_ = ChangedSinceRefresh(root);
    // What was found of the lines of a switchboard that changed is found again when needed; so
    // is that of one a command said it changes, whose values may have come back while its
    // records were made anew (a line taken off again, a panel's lines put back).
    if (selectingAll_) {
        lineRows_.clear();
    } else {
        for (const TGrsed* sw : selecting_) lineRows_.erase(sw);
        for (const TGrsed* sw : saidSinceRefresh_) lineRows_.erase(sw);
        if (changeOf_)
            for (const TGrsed* sw : *changeOf_) lineRows_.erase(sw);
    }
    selectedWith_ = SettledSwitchboards::SharedOf(root);
    passFailed_ = false;
}

bool ProjectRefresh::RunRounds() {
    // Short-circuit data (the supplies raised until their breakers trip), then cables and
    // deviations. A section raised on the way changes the fault currents found before it: both
    // run again until no section changes, so that a refresh of the project refreshed changes
    // nothing. Sections only grow, so it ends; the bound is a guard.
    bool settled = false;
    std::vector<const TGrsed*> raised;
    SwitchboardSections sectionsAfter;
    for (int round = 0; round < kSettlingRounds && !settled; ++round) {
        if (round > 0 && !selectingAll_) {
            // A section raised changes the fault currents and the losses of its switchboard;
            // the switchboards whose sections stayed would come out of the round as they are.
            // After a failure the round selects what the first did (every one that the losses
            // reach), so that it reports the same again.
            if (!passFailed_)
                roundSelects_ = raised;
            else if (lossesReachAll_)
                selectingAll_ = true;
        }
        // The sections the last round ended with are those this one starts with.
        const SwitchboardSections before =
            round == 0 ? TakeSections(nullptr) : std::move(sectionsAfter);
        EnsureTripCurrents();
        sectionsAfter = SelectCablesAndDeviations(before);
        settled = sectionsAfter == before;
        raised = RaisedBetween(before, sectionsAfter);
        for (const TGrsed* sw : raised)
            if (std::find(selecting_.begin(), selecting_.end(), sw) == selecting_.end())
                selecting_.push_back(sw);
    }
    roundSelects_.reset();
    return settled;
}

ProjectRefresh::LeftAsItWas ProjectRefresh::WhatWasLeftAlone(const TGrsed& root, bool all) {
    LeftAsItWas left;
    // The switchboards that this refresh found as the last one left them and left so: the
    // drawing takes over what it read of them last time.
    if (limitRefreshes && !all && !passFailed_)
        for (const TGrsed* sw : chains::SwitchboardsOf(root))
            if (std::find(selecting_.begin(), selecting_.end(), sw) == selecting_.end())
                left.leftAlone.push_back(sw);
    // Those that only the project's load reached: their lines' losses as the raising walk took
    // them, the last they took in this refresh.
    if (limitRefreshes && !selectingAll_ && lossesReachAll_ && !passFailed_)
        for (const TGrsed* sw : chains::SwitchboardsOf(root))
            if (std::find(selecting_.begin(), selecting_.end(), sw) == selecting_.end()) {
                left.lossesOnly.push_back(sw);
                for (const TSitid* panel : chains::PanelsOf(*sw))
                    if (const auto it = lossesTaken_.find(panel); it != lossesTaken_.end())
                        left.lossesAnew.emplace(panel, std::move(it->second));
            }
    lossesTaken_.clear();
    return left;
}

std::unique_ptr<RefreshPicture> ProjectRefresh::DrawAndList(TGrsed& root, LeftAsItWas left) {
    selectingAll_ = true;
    // A switchboard left as the last refresh left it, whose check passed then, has the values
    // and the tables it passed with: the check would write what it has.
    std::unordered_set<const TGrsed*> passed;
    chains::ForEachSwitchboard(root, [&](TGrsed& sw) {
        const bool asLeft =
            supplyCablesPassed_.count(&sw) != 0 &&
            std::find(left.leftAlone.begin(), left.leftAlone.end(), &sw) != left.leftAlone.end();
        if (asLeft || Checks().CheckSwitchboardCables()) passed.insert(&sw);
        root.Switchboards.Cursor = &sw;
    });
    supplyCablesPassed_ = std::move(passed);
    std::unique_ptr<RefreshPicture> picture;
    if (views_.RedrawPicture)
        picture = views_.RedrawPicture(left.leftAlone, std::move(left.lossesAnew), left.lossesOnly);
    // The names, the breakers and the sections of those only the load reached are as the last
    // refresh left them too.
    std::vector<const TGrsed*> namesAsLeft = std::move(left.leftAlone);
    namesAsLeft.insert(namesAsLeft.end(), left.lossesOnly.begin(), left.lossesOnly.end());
    if (views_.ListNames) views_.ListNames(namesAsLeft);
    // A change can leave a line whose breaker no raise brings to trip (a smaller transformer, a
    // breaker of another rating upstream): the project stays, the user is told.
    TellUntrippedLines(namesAsLeft);
    return picture;
}

void ProjectRefresh::KeepWhatWasLeft(const TGrsed& root, bool settled, bool all,
                                     const std::vector<const TGrsed*>& lossesOnly,
                                     RefreshPicture* picture) {
    // What this refresh left, the places the drawing gave the switchboards included, is what
    // the next one compares with. After a failure, sections still moving, or a value every
    // switchboard reads changed on the way (the switchboards selected before the change keep
    // what they were selected with until the next refresh selects them), the next one selects
    // everything.
    if (settled && !passFailed_ && SettledSwitchboards::SharedOf(root) == selectedWith_) {
        // Those walked for the project's load alone changed no more than that walk changes.
        std::vector<const TGrsed*> selected = selecting_;
        if (all)
            for (const TGrsed* sw : chains::SwitchboardsOf(root))
                if (std::find(selected.begin(), selected.end(), sw) == selected.end() &&
                    std::find(lossesOnly.begin(), lossesOnly.end(), sw) == lossesOnly.end())
                    selected.push_back(sw);
        settled_.Keep(root, selected, lossesOnly);
        // Checked: what is kept of those is the switchboard whole.
        if (checkSaidChanges)
            for (const TGrsed* sw : lossesOnly)
                if (!settled_.Unchanged(*sw))
                    unsaid::Record("walk for the load alone, records kept", sw->SwitchboardNumber,
                                   "records other than its losses and deviations changed");
        // Those the passes walked whole (changed, or sections raised) and those gone.
        for (const TGrsed* sw : selecting_) lineRows_.erase(sw);
        for (auto it = lineRows_.begin(); it != lineRows_.end();)
            it = settled_.KeptSections(*it->first) ? std::next(it) : lineRows_.erase(it);
        // What the drawing read is taken over only on the way that limits refreshes: the other
        // draws everything from the tree, every time.
        if (limitRefreshes && picture) picture->Kept();
    } else {
        settled_.Forget();
        lineRows_.clear();
        if (views_.ForgetListedNames) views_.ForgetListedNames();
    }
}

ProjectRefresh::ChangeOf::ChangeOf(ProjectRefresh& refresh,
                                   const std::vector<const TGrsed*>& switchboards)
    : refresh_(refresh), outer_(refresh.changeOf_) {
    std::vector<const TGrsed*> said = outer_.value_or(std::vector<const TGrsed*>{});
    AddNew(said, switchboards);
    refresh_.changeOf_ = std::move(said);
    AddNew(refresh_.saidSinceRefresh_, switchboards);
    // A switchboard no command named stays as it is while the command runs: its share of the
    // project's totals is taken once, or kept from before when the last refresh left it so.
    SectionSharesStandWhile(
        [&refresh = refresh_](const TGrsed& sw) { return refresh.SaidLeftAlone(&sw); });
}

ProjectRefresh::ChangeOf::~ChangeOf() {
    // What the command changed after its last refresh is compared by the next one.
    if (refresh_.changeOf_) AddNew(refresh_.saidSinceRefresh_, *refresh_.changeOf_);
    refresh_.changeOf_ = outer_;
    if (outer_)
        ForgetSectionShares();
    else
        SectionSharesStandWhile(nullptr);
}

void ProjectRefresh::CheckSaidChanges(bool on) {
    checkSaidChanges = on;
}

bool ProjectRefresh::SaidLeftAlone(const TGrsed* sw) const {
    const auto in = [sw](const std::vector<const TGrsed*>& list) {
        return std::find(list.begin(), list.end(), sw) != list.end();
    };
    return changeOf_ && !in(*changeOf_) && !in(saidSinceRefresh_);
}

const selection::PanelLineRows& ProjectRefresh::LineRowsOf(const TGrsed& sw, TSitid& panel) {
    auto& ofSwitchboard = lineRows_[&sw];
    const auto found = ofSwitchboard.find(&panel);
    if (found == ofSwitchboard.end())
        return ofSwitchboard.emplace(&panel, selection::PanelLineRows(panel)).first->second;
    // Checked: what was kept is what the panel's chains give now, or the switchboard changed
    // without a command saying so.
    if (checkSaidChanges) {
        selection::PanelLineRows now(panel);
        if (!(now == found->second)) {
            unsaid::Record("lines' rows kept", sw.SwitchboardNumber,
                           "those of panel " + platform::IntToStr(panel.PanelNumber) +
                               " differ from its chains");
            found->second = std::move(now);
        }
    }
    return found->second;
}

std::vector<const TGrsed*> ProjectRefresh::ChangedSinceRefresh(const TGrsed& root) const {
    if (!changeOf_) return settled_.Changed(root);
    std::vector<const TGrsed*> said = *changeOf_;
    said.insert(said.end(), saidSinceRefresh_.begin(), saidSinceRefresh_.end());
    std::vector<const TGrsed*> changed = settled_.Changed(root, &said);
    if (checkSaidChanges)
        for (const TGrsed* sw : settled_.Changed(root))
            if (std::find(changed.begin(), changed.end(), sw) == changed.end())
                unsaid::Record("refresh within a command", sw->SwitchboardNumber,
                               "its records differ from those the last refresh left, and no "
                               "command since named it");
    return changed;
}

void ProjectRefresh::ResetUnloadedElements() {
    TGrsed& root = *ProjectRoot;
    for (TGrsed* sw : chains::SwitchboardsOf(root)) {
        root.Switchboards.Cursor = sw;
        // Every panel of its chain, the cursor on the first as counting them leaves it; walked
        // once, in place: a reset changes no link.
        sw->Panels.Cursor = sw->Panels.First;
        for (TSitid* panel = sw->Panels.First; panel; panel = panel->Panels.Next)
            if (!panel->FedFromPanel && !panel->FedFromSwitchboard &&
                panel->InstalledPower == 0.0) {
                NodeResets::ResetUnloadedPanel(*panel);
                AddNew(saidSinceRefresh_, {sw});
            }
    }
    for (TGrsed* sw : chains::SwitchboardsOf(root))
        if (sw->SwitchboardInstalledPower == 0.0) {
            NodeResets::ResetUnloadedSwitchboard(*sw);
            AddNew(saidSinceRefresh_, {sw});
        }
    if (SectionUnloaded(root)) NodeResets::ResetUnloadedRoot(root);
}

void ProjectRefresh::LimitRefreshesToChanges(bool limit) {
    limitRefreshes = limit;
}

bool ProjectRefresh::Selects(const TGrsed& sw, bool losses) const {
    if (selectingAll_) return true;
    if (roundSelects_)
        return std::find(roundSelects_->begin(), roundSelects_->end(), &sw) != roundSelects_->end();
    return (losses && lossesReachAll_) ||
           std::find(selecting_.begin(), selecting_.end(), &sw) != selecting_.end();
}

void ProjectRefresh::AfterSelecting() {
    if (ProjectRoot && !(SettledSwitchboards::SharedOf(*ProjectRoot) == selectedWith_))
        selectingAll_ = true;
}

void ProjectRefresh::EnsureTripCurrents() {
    NetworkChecks& checks = Checks();
    TGrsed& root = *ProjectRoot;
    chains::ForEachSwitchboard(root, [&](TGrsed& sw) {
        if (!Selects(sw, false)) return;
        touched_.insert(&sw);
        checks.EnsureSwitchboardTripCurrent();
        ForEachCountedPanel(root, sw, [&](TSitid& panel) {
            checks.EnsurePanelTripCurrent();
            ForEachGroup(panel, [&](TCxemaGrupd&) {
                root.Switchboards.Cursor = &sw;
                sw.Panels.Cursor = &panel;
                checks.EnsureGroupTripCurrent();
            });
        });
        AfterSelecting();
    });
}

bool ProjectRefresh::CablePass() {
    TGrsed& root = *ProjectRoot;
    for (TGrsed* sw : chains::SwitchboardsOf(root)) {
        if (!Selects(*sw)) continue;
        touched_.insert(sw);
        if (!selection::SelectSwitchboardCablesWithoutRaising(Checks(), root, *sw)) {
            passFailed_ = true;
            return false;
        }
        AfterSelecting();
    }
    return true;
}

bool ProjectRefresh::RaisingCablePass() {
    NetworkChecks& checks = Checks();
    TGrsed& root = *ProjectRoot;
    bool ok = true;
    // The walk goes on after a failure.
    const auto passed = [&](bool step) {
        if (step) return;
        ok = false;
        passFailed_ = true;
    };
    for (TGrsed* sw : chains::SwitchboardsOf(root)) {
        if (!Selects(*sw)) continue;
        touched_.insert(sw);
        // A switchboard selected only for the project's load, in the refresh's first raising
        // walk: its lines' own sections and losses, which the load does not reach, are those the
        // last refresh left; their deviations are taken again below. A walk after sections were
        // raised takes everything again.
        const bool linesAsLeft = !Selects(*sw, false);
        root.Switchboards.Cursor = sw;
        passed(checks.CheckSwitchboardCables());
        for (TSitid* panel :
             chains::Elements(sw->Panels, chains::PanelLink{}, root.CountPanels())) {
            root.Switchboards.Cursor = sw;
            sw->Panels.Cursor = panel;
            // Of a switchboard that only the load reaches, a panel fed from its busbars (alone or
            // through a cascade; not on a trunk): its feeders' cables and own losses, which the
            // load does not reach, are those the last refresh chose, and its total loss is
            // summed again below (as a cascade's walk sums those of its members).
            if (!(linesAsLeft && limitRefreshes && !panel->OnTrunk)) {
                passed(checks.CheckPanelCables());
            } else if (checkSaidChanges) {
                // Checked: choosing them again changes nothing of the switchboard's panels.
                const std::vector<PanelParts> before = PanelPartsOf(*sw);
                const bool chosen = checks.CheckPanelCables();
                if (const std::string found = FeedersChosenAgain(chosen, before, *sw, *panel);
                    !found.empty())
                    unsaid::Record("walk for the load alone, feeders kept", sw->SwitchboardNumber,
                                   found);
            }
            sw->Panels.Cursor = panel;
            if (panel->OnTrunk) {
                passed(checks.CheckShiftedPanelCables());
                sw->Panels.Cursor = panel;
            }
            checks.SumPanelVoltageLosses();
            // The lines' own losses, which the load does not reach, are as the last refresh left
            // them: only the panel's total is added to each again. Where a name could find
            // another line's records, each loss is taken whole.
            const selection::PanelLineRows* asLeft = nullptr;
            std::vector<double>* losses = nullptr;
            LinesKept* kept = nullptr;
            if (linesAsLeft && limitRefreshes) {
                kept = &linesKept_[sw];
                kept->panels.push_back(panel);
                if (panel->OnTrunk) kept->moved = true;
                asLeft = &LineRowsOf(*sw, *panel);
                if (!asLeft->OneRecordAName()) asLeft = nullptr;
                losses = &lossesTaken_[panel];
                losses->clear();
                losses->reserve(std::size_t(std::max(panel->SchemeGroupCount, 0)));
            }
            // The records of a line a few ahead are asked for while this one is walked; those
            // of the panel's first lines all at once before the walk.
            constexpr std::size_t kAhead = 4;
            if (asLeft != nullptr)
                for (std::size_t k = 0; k < kAhead && k < asLeft->Lines().size(); ++k)
                    selection::FetchPanelLine(asLeft->Lines()[k]);
            std::size_t line = 0;
            ForEachGroup(*panel, [&](TCxemaGrupd& group) {
                const std::size_t at = line++;
                if (asLeft != nullptr && at + kAhead < asLeft->Lines().size())
                    selection::FetchPanelLine(asLeft->Lines()[at + kAhead]);
                // The line's name as it stands now (the passes may move records); copied only
                // where a pass is handed it.
                std::optional<std::string> named;
                const auto name = [&]() -> const std::string& {
                    if (!named) named = group.GroupName;
                    return *named;
                };
                root.Switchboards.Cursor = sw;
                sw->Panels.Cursor = panel;
                if (linesAsLeft)
                    checks.FailureFlag = 0;  // as the line's own choice, found again, leaves it
                else
                    passed(checks.CheckGroupCables(name()));
                sw->Panels.Cursor = panel;
                // What was found of the line is its own record's (each name is one record's),
                // or the line's loss is taken whole.
                const bool ownRecord = asLeft != nullptr && at < asLeft->Lines().size() &&
                                       asLeft->Lines()[at].first == &group;
                const double lossNow = ownRecord
                                           ? checks.GroupLossAsLeft(asLeft->Lines()[at])
                                           : checks.GroupVoltageLoss(name(), group.CrossSection);
                const double deviation = checks.VoltageDeviation(lossNow, 220.0);
                // Nothing to raise: the raising and the line after it would only take the
                // same loss twice more from the same values. So too for a line no worse
                // than the last refresh left it: the raising, which clears the failure flag
                // (already clear) and puts the cursors back where they stand, steps nothing.
                if (limitRefreshes &&
                    (!NetworkChecks::RaisesFor(deviation) ||
                     (checks.FailureFlag == 0 && !(deviation < group.VoltageDeviation)))) {
                    group.VoltageDeviation = deviation;
                    if (losses) losses->push_back(lossNow);
                    return;
                }
                name();  // as it stood before the raise
                panel->SchemeGroups.Cursor = &group;
                if (kept) kept->moved = true;
                checks.RaiseCrossSections(group.VoltageDeviation, deviation);
                root.Switchboards.Cursor = sw;
                sw->Panels.Cursor = panel;
                const double loss = checks.GroupVoltageLoss(name(), group.CrossSection);
                group.VoltageDeviation = checks.VoltageDeviation(loss, 220.0);
                if (losses) losses->push_back(loss);
            });
            if (kept) kept->lines.push_back(line);
            root.Switchboards.Cursor = sw;
            sw->Panels.Cursor = panel;
        }
        AfterSelecting();
    }
    return ok;
}

ProjectRefresh::SwitchboardSections ProjectRefresh::TakeSections(const SwitchboardSections* last) {
    const std::vector<TGrsed*> every = chains::SwitchboardsOf(*ProjectRoot);
    const bool sameSwitchboards = last != nullptr && last->size() == every.size();
    SwitchboardSections all;
    all.reserve(every.size());
    for (std::size_t i = 0; i < every.size(); ++i) {
        const TGrsed* sw = every[i];
        const std::vector<double>* known = nullptr;
        if (!limitRefreshes) {
            // Every switchboard's sections are read from the tree: the reference.
        } else if (last != nullptr) {
            if (sameSwitchboards && (*last)[i].first == sw && touched_.count(sw) == 0)
                known = &(*last)[i].second;
        } else if (!selectingAll_ &&
                   std::find(selecting_.begin(), selecting_.end(), sw) == selecting_.end()) {
            known = settled_.KeptSections(*sw);
        }
        std::optional<std::vector<double>> walked;
        if (known == nullptr && last != nullptr && sameSwitchboards && (*last)[i].first == sw)
            walked = SectionsKeptByWalk(*sw, (*last)[i].second);
        if (walked && checkSaidChanges && !(*walked == SettledSwitchboards::SectionsOf(*sw))) {
            unsaid::Record("walk for the load alone, sections kept", sw->SwitchboardNumber,
                           SectionsDiffering(*sw, *walked));
            walked.reset();
        }
        if (walked)
            all.emplace_back(sw, std::move(*walked));
        else
            all.emplace_back(sw, known != nullptr ? *known : SettledSwitchboards::SectionsOf(*sw));
    }
    touched_.clear();
    linesKept_.clear();
    return all;
}

std::optional<std::vector<double>> ProjectRefresh::SectionsKeptByWalk(
    const TGrsed& sw, const std::vector<double>& before) const {
    const auto found = linesKept_.find(&sw);
    if (found == linesKept_.end() || found->second.moved) return std::nullopt;
    const LinesKept& kept = found->second;
    // The panels the sections are taken of must be those walked, each with its lines.
    const std::vector<TSitid*> panels = chains::PanelsOf(sw);
    if (panels.size() != kept.panels.size() || kept.lines.size() != kept.panels.size())
        return std::nullopt;
    std::size_t size = 1;
    for (std::size_t k = 0; k < panels.size(); ++k) {
        if (panels[k] != kept.panels[k]) return std::nullopt;
        size += SettledSwitchboards::kFeederSections + kept.lines[k];
    }
    if (size != before.size()) return std::nullopt;
    std::vector<double> sections;
    sections.reserve(size);
    sections.push_back(sw.SwitchboardSection);
    auto from = before.begin() + 1;
    for (std::size_t k = 0; k < panels.size(); ++k) {
        SettledSwitchboards::AppendFeederSections(*panels[k], sections);
        from += std::ptrdiff_t(SettledSwitchboards::kFeederSections);
        const auto to = from + std::ptrdiff_t(kept.lines[k]);
        sections.insert(sections.end(), from, to);
        from = to;
    }
    return sections;
}

ProjectRefresh::SwitchboardSections ProjectRefresh::SelectCablesAndDeviations(
    const SwitchboardSections& last) {
    const SwitchboardSections before = TakeSections(&last);
    RaisingCablePass();
    // A section raised for one line (a supply or trunk shared with others) changes the losses
    // of the lines walked before it: they are taken again with the sections as they now stand,
    // in the switchboards where a section was raised (the others would come out as they are).
    SwitchboardSections after = TakeSections(&before);
    if (after == before) return after;
    const std::optional<std::vector<const TGrsed*>> round = roundSelects_;
    if (!selectingAll_ && !passFailed_) roundSelects_ = RaisedBetween(before, after);
    CablePass();
    roundSelects_ = round;
    return TakeSections(&after);
}

void ProjectRefresh::ComputeShortCircuitCurrents() {
    NetworkChecks& checks = Checks();
    TGrsed& root = *ProjectRoot;
    // The project's transformer; without it the currents are 0, not computed from nothing.
    const auto [rows, found] = selection::RowsWithProjectTransformer();
    const selection::TransformerRow* t = found ? &rows[*found] : nullptr;
    // The switchboards that changed or were raised: the load alone reaches neither the fault
    // currents nor, once the cable pass took them, the losses of the others. After a failure,
    // every one the passes selected.
    faultsTaken_.clear();
    chains::ForEachSwitchboard(root, [&](TGrsed& sw) {
        if (!Selects(sw, passFailed_)) return;
        faultsTaken_.push_back(&sw);
        selection::StoreFaultCurrents(root, sw, t);
        // The group lines' losses on their phase records.
        ForEachCountedPanel(root, sw, [&](TSitid& panel) {
            ForEachGroup(panel, [&](TCxemaGrupd& group) {
                checks.GroupVoltageLoss(group.GroupName, group.CrossSection);
                root.Switchboards.Cursor = &sw;
                sw.Panels.Cursor = &panel;
            });
        });
    });
}

void ProjectRefresh::TakeOpenedLines(selection::LinesBySwitchboard untripped,
                                     selection::LinesBySwitchboard unprotected) {
    untrippedTold_ =
        ProjectRoot ? selection::InTreeOrder(*ProjectRoot, untripped) : std::vector<std::string>{};
    unprotectedTold_ = ProjectRoot ? selection::InTreeOrder(*ProjectRoot, unprotected)
                                   : std::vector<std::string>{};
    keptLists_.Take(std::move(untripped), std::move(unprotected));
}

selection::PanelLinesFinder ProjectRefresh::LineRowsFinder() {
    if (!limitRefreshes) return {};
    return [this](const TGrsed& sw, TSitid& panel) -> const selection::PanelLineRows& {
        return LineRowsOf(sw, panel);
    };
}

bool ProjectRefresh::KeepOpenedProject() {
    settled_.Forget();
    if (views_.ForgetListedNames) views_.ForgetListedNames();
    TGrsed* root = ProjectRoot;
    if (!limitRefreshes || !root) return false;
    NetworkChecks& checks = Checks();
    const EveryCursor cursors(*root);
    // As the refresh's first round walks them, each breaker with the sections the opening left.
    std::vector<const TGrsed*> raising;
    NetworkChecks::LineTripValues lines;
    chains::ForEachSwitchboard(*root, [&](TGrsed& sw) {
        root->Switchboards.Cursor = &sw;
        bool holds = checks.SwitchboardTripHolds();
        ForEachCountedPanel(*root, sw, [&](TSitid& panel) {
            holds = holds && checks.PanelTripHolds();
            ForEachGroup(panel, [&](TCxemaGrupd&) {
                root->Switchboards.Cursor = &sw;
                sw.Panels.Cursor = &panel;
                holds = holds && checks.GroupTripHolds(lines);
            });
        });
        if (!holds) raising.push_back(&sw);
    });
    const std::vector<TGrsed*> every = chains::SwitchboardsOf(*root);
    // The share of the project's totals of each switchboard kept: a first command, which says
    // what it changes, walks only those it changes, as a later one does.
    std::vector<TGrsed*> kept;
    for (TGrsed* sw : every)
        if (std::find(raising.begin(), raising.end(), sw) == raising.end()) kept.push_back(sw);
    TakeSectionSharesOf(kept);
    cursors.PutBack();
    settled_.Keep(*root, {every.begin(), every.end()});
    for (const TGrsed* sw : raising) settled_.Forget(*sw);
    // What the lines' losses read of their panels, for a first change that reaches the others
    // only through the project's load: found by the opening's walk (found here for a panel it
    // did not reach), kept for the switchboards kept.
    for (TGrsed* sw : every)
        if (std::find(kept.begin(), kept.end(), sw) != kept.end())
            for (TSitid* panel : chains::PanelsOf(*sw)) LineRowsOf(*sw, *panel);
        else
            lineRows_.erase(sw);
    // The names as opened, which the switchboards the next refresh leaves alone keep.
    if (views_.ListNames) views_.ListNames({});
    return true;
}

namespace {

// "1.1, 2.3": the names of the lines a warning lists, or its parts apart by another separator.
std::string Listed(const std::vector<std::string>& names, const std::string& separator = ", ") {
    std::string listed;
    for (const std::string& name : names) listed += (listed.empty() ? "" : separator) + name;
    return listed;
}

// "автомата питающей линии ГРЩ 1": which breaker, and where.
std::string FeederBreaker(const selection::UntrippedFeeder& feeder) {
    using Kind = selection::UntrippedFeeder::Kind;
    const std::string number = platform::IntToStr(feeder.number);
    switch (feeder.kind) {
        case Kind::Switchboard:
            return "автомата питающей линии ГРЩ " + number;
        case Kind::Panel:
            return "автомата питающей линии щита " + number;
        case Kind::Trunk:
            return "автомата магистрали щита " + number;
    }
    return "";
}

}  // namespace

std::string ProjectRefresh::UntrippedLinesMessage(const std::vector<std::string>& names) {
    return UntrippedBreakersMessage(names, {});
}

std::string ProjectRefresh::UnprotectedLinesMessage(const std::vector<std::string>& names) {
    return UnprotectedCablesMessage(names, {});
}

std::string ProjectRefresh::UntrippedBreakersMessage(
    const std::vector<std::string>& lines, const std::vector<selection::UntrippedFeeder>& feeders) {
    std::vector<std::string> parts;
    if (!lines.empty()) parts.push_back("автомата групп: " + Listed(lines));
    std::vector<std::string> breakers;
    for (const selection::UntrippedFeeder& feeder : feeders)
        breakers.push_back(FeederBreaker(feeder));
    if (!breakers.empty()) parts.push_back(Listed(breakers));
    return "Ток короткого замыкания в конце линии не превышает ток электромагнитного "
           "расцепителя " +
           Listed(parts, "; ") + ".";
}

std::string ProjectRefresh::UnprotectedCablesMessage(const std::vector<std::string>& lines,
                                                     const std::vector<int>& switchboards) {
    std::vector<std::string> whose;
    std::vector<std::string> parts;
    if (!lines.empty()) {
        whose.push_back("групп");
        parts.push_back(Listed(lines));
    }
    if (!switchboards.empty()) {
        whose.push_back("питающей линии ГРЩ");
        std::vector<std::string> named;
        for (int number : switchboards) named.push_back("ГРЩ " + platform::IntToStr(number));
        parts.push_back(Listed(named));
    }
    return "Номинальный ток автомата " + Listed(whose, " и ") +
           " больше длительно допустимого тока наибольшего сечения кабеля в таблице, кабель не "
           "защищен от перегрузки: " +
           Listed(parts, "; ") + ".";
}

namespace {

// The lines of a list not in the list told before; the list becomes the one told.
std::vector<std::string> NotToldBefore(std::vector<std::string> lines,
                                       std::vector<std::string>& told) {
    std::vector<std::string> fresh;
    for (const std::string& name : lines)
        if (std::find(told.begin(), told.end(), name) == told.end()) fresh.push_back(name);
    told = std::move(lines);
    return fresh;
}

}  // namespace

void ProjectRefresh::TellUntrippedLines(const std::vector<const TGrsed*>& leftAlone) {
    const std::vector<std::string> untripped =
        NotToldBefore(keptLists_.UntrippedAfterRefresh(*ProjectRoot, faultsTaken_, !limitRefreshes),
                      untrippedTold_);
    if (!untripped.empty())
        platform::MessageBox(UntrippedLinesMessage(untripped), "Предупреждение",
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    const std::vector<std::string> unprotected = NotToldBefore(
        keptLists_.UnprotectedAfterRefresh(*ProjectRoot, leftAlone), unprotectedTold_);
    if (!unprotected.empty())
        platform::MessageBox(UnprotectedLinesMessage(
                                 selection::UnprotectedLinesDescribed(*ProjectRoot, unprotected)),
                             "Предупреждение", platform::MsgButtons::Ok,
                             platform::MsgIcon::Warning);
}

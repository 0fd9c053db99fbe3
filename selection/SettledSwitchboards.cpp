#include "selection/SettledSwitchboards.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <type_traits>

#include "calc/Parallel.h"
#include "model/Chains.h"
#include "platform/ClientDataSet.h"
#include "platform/ProgramFolder.h"
#include "refdb/TableSchemas.h"
#include "refdb/TableWriteBack.h"

namespace {

// Every record of a switchboard in tree order: the switchboard, then each panel followed by its
// four group chains and its nine result chains, each chain walked to its real end and closed
// with `chainEnd(length)`.
template <typename Visit, typename ChainEnd>
void WalkRecords(const TGrsed& sw, Visit visit, ChainEnd chainEnd) {
    const auto chain = [&](const auto& owner, auto link) {
        int n = 0;
        for (auto* e = owner.First; e; e = link(*e).Next, ++n) visit(*e);
        chainEnd(n);
    };
    visit(sw);
    for (const TSitid* p = sw.Panels.First; p; p = p->Panels.Next) {
        visit(*p);
        chain(p->SchemeGroups, chains::SchemeLink{});
        chain(p->SinglePhaseGroups, chains::SinglePhaseLink{});
        chain(p->TwoPhaseGroups, chains::TwoPhaseLink{});
        chain(p->ThreePhaseGroups, chains::ThreePhaseLink{});
        for (int x = 0; x < 3; ++x) {
            chain(p->SinglePhaseByPhase[x], chains::SinglePhaseByPhaseLink{x});
            chain(p->TwoPhaseByPhase[x], chains::TwoPhaseByPhaseLink{x});
            chain(p->ThreePhaseByPhase[x], chains::ThreePhaseByPhaseLink{x});
        }
    }
}

// Every part of fields a record has: a record of each kind carries the fields of the kinds
// before it as well (a panel record those of the group records, a switchboard record those of a
// panel), and all of them are part of what a pass may read.
template <typename Record, typename Sink>
void EachPart(const Record& r, Sink sink) {
    sink(static_cast<const TCxemaGrupdFields&>(r));
    if constexpr (std::is_base_of_v<TFasaGrup1dFields, Record>)
        sink(static_cast<const TFasaGrup1dFields&>(r));
    if constexpr (std::is_base_of_v<TFasaGrup2dFields, Record>)
        sink(static_cast<const TFasaGrup2dFields&>(r));
    if constexpr (std::is_base_of_v<TFasaGrup3dFields, Record>)
        sink(static_cast<const TFasaGrup3dFields&>(r));
    if constexpr (std::is_base_of_v<TSitidFields, Record>)
        sink(static_cast<const TSitidFields&>(r));
    if constexpr (std::is_base_of_v<TGrsedFields, Record>)
        sink(static_cast<const TGrsedFields&>(r));
}

// The place of the list of Part among an image's lists.
template <typename Part, typename... Lists>
constexpr std::size_t IndexOf(const std::tuple<Lists...>&) {
    constexpr bool matches[] = {std::is_same_v<Lists, std::vector<Part>>...};
    std::size_t i = 0;
    while (!matches[i]) ++i;
    return i;
}

// The cable tables a switchboard's selection reads: its supply's, its panels' and its lines'.
std::set<std::string> TablesOf(const TGrsed& sw) {
    std::set<std::string> tables{sw.SwitchboardTable};
    for (const TSitid* p = sw.Panels.First; p; p = p->Panels.Next) {
        tables.insert(p->CurrentTableName);
        // The lines of a panel mostly name one table: a name like the one before is held.
        const std::string* last = nullptr;
        for (const TCxemaGrupd* g = p->SchemeGroups.First; g; g = g->SchemeGroups.Next)
            if (last == nullptr || *last != g->CableTable) {
                tables.insert(g->CableTable);
                last = &g->CableTable;
            }
    }
    return tables;
}

// The version of a reference table by its name in the program folder (empty for a name without
// a file: a lookup in it fails, and a refresh with a failure keeps nothing). A table whose rows
// are kept in memory only (its file could not be written) has none that could be compared.
std::optional<std::string> TableVersion(const std::string& name) {
    const std::string path = platform::ProgramFolder() + name;
    if (refdb::HasKeptRows(path)) return std::nullopt;
    return platform::TClientDataSet::FileVersion(path);
}

// Whether the table's version is the one kept.
bool SameVersion(const std::string& name, const std::optional<std::string>& kept) {
    return kept && TableVersion(name) == kept;
}

}  // namespace

class SettledSwitchboards::TableVersions {
public:
    const std::optional<std::string>& Of(const std::string& name) {
        auto found = known_.find(name);
        if (found == known_.end()) found = known_.emplace(name, TableVersion(name)).first;
        return found->second;
    }

private:
    std::map<std::string, std::optional<std::string>, std::less<>> known_;
};

void SettledSwitchboards::Forget() {
    *this = SettledSwitchboards{};
}

SettledSwitchboards::Shared SettledSwitchboards::SharedOf(const TGrsed& root) {
    return {root.TransformerName, root.SupplyScPower, root.TotalDesignPower, root.TotalCosPhi};
}

std::vector<double> SettledSwitchboards::SectionsOf(const TGrsed& sw) {
    std::vector<double> sections{sw.SwitchboardSection};
    for (const TSitid* panel : chains::PanelsOf(sw)) {
        AppendFeederSections(*panel, sections);
        chains::ForEachElement(
            panel->SchemeGroups, chains::SchemeLink{}, panel->SchemeGroupCount,
            [&](const TCxemaGrupd& group) { sections.push_back(group.CrossSection); });
    }
    return sections;
}

void SettledSwitchboards::AppendFeederSections(const TSitid& panel, std::vector<double>& sections) {
    const double feeder[kFeederSections] = {panel.FeederSection, panel.FeederSection2,
                                            panel.FeederSectionByCurrent};
    sections.insert(sections.end(), std::begin(feeder), std::end(feeder));
}

const std::vector<double>* SettledSwitchboards::KeptSections(const TGrsed& sw) const {
    const auto found = switchboards_.find(&sw);
    return found == switchboards_.end() ? nullptr : &found->second.sections;
}

bool SettledSwitchboards::SameShared(const TGrsed& root) const {
    return SameFaultShared(root) && root.TotalDesignPower == shared_.designPower &&
           root.TotalCosPhi == shared_.cosPhi;
}

bool SettledSwitchboards::SameFaultShared(const TGrsed& root) const {
    return kept_ && root.TransformerName == shared_.transformer &&
           root.SupplyScPower == shared_.supplyPower &&
           SameVersion(refdb::kBreakerFile, breakerBase_) &&
           SameVersion(refdb::kTransformerFile, transformerBase_);
}

bool SettledSwitchboards::Unchanged(const TGrsed& sw) const {
    TableVersions versions;
    const Image* image = TablesUnchanged(sw, versions);
    return image && RecordsUnchanged(*image, sw);
}

std::vector<const TGrsed*> SettledSwitchboards::Changed(
    const TGrsed& root, const std::vector<const TGrsed*>* among) const {
    const std::vector<TGrsed*> every = chains::SwitchboardsOf(root);
    // The tables are looked at here, once a file within the refresh's batch; the records, which
    // only are read, by several threads at once, each comparing switchboards of its own.
    std::vector<const Image*> images(every.size());
    std::vector<std::size_t> compared;
    TableVersions versions;
    for (std::size_t i = 0; i < every.size(); ++i) {
        images[i] = TablesUnchanged(*every[i], versions);
        if (images[i] &&
            (!among || std::find(among->begin(), among->end(), every[i]) != among->end()))
            compared.push_back(i);
    }
    std::vector<char> same(every.size(), 0);
    for (std::size_t i = 0; i < every.size(); ++i) same[i] = images[i] != nullptr;
    calc::InParallel(compared.size(), [&](std::size_t k) {
        const std::size_t i = compared[k];
        same[i] = RecordsUnchanged(*images[i], *every[i]);
    });
    std::vector<const TGrsed*> changed;
    for (std::size_t i = 0; i < every.size(); ++i)
        if (!same[i]) changed.push_back(every[i]);
    return changed;
}

const SettledSwitchboards::Image* SettledSwitchboards::TablesUnchanged(
    const TGrsed& sw, TableVersions& versions) const {
    const auto found = switchboards_.find(&sw);
    if (found == switchboards_.end()) return nullptr;
    for (const auto& [name, version] : found->second.tables)
        if (!version || versions.Of(name) != version) return nullptr;
    return &found->second;
}

namespace {

// How far a walk of a switchboard's records has come in each list of parts of an image, and in
// its chain lengths.
template <typename Parts>
struct Reached {
    std::array<std::size_t, std::tuple_size_v<Parts>> parts{};
    std::size_t lengths = 0;
};

// Walks the switchboard's records beside an image's lists: `part(list, at, part)` with the
// image's list of that kind of part and the place the part has in it, `length(at, n)` with the
// place of each chain's length. Returns how far each list was walked.
template <typename Image, typename OnPart, typename OnLength>
auto WalkBeside(Image& image, const TGrsed& sw, OnPart onPart, OnLength onLength) {
    Reached<std::decay_t<decltype(image.parts)>> reached;
    WalkRecords(
        sw,
        [&](const auto& record) {
            EachPart(record, [&](const auto& part) {
                using Part = std::decay_t<decltype(part)>;
                std::size_t& at = reached.parts[IndexOf<Part>(image.parts)];
                onPart(std::get<std::vector<Part>>(image.parts), at, part);
                ++at;
            });
        },
        [&](int n) { onLength(reached.lengths++, n); });
    return reached;
}

// `size(list, n)` with each of an image's lists (of every kind of part, and of chain lengths)
// and the count of it a walk reached.
template <typename Image, typename Reached, typename Size>
void SizeLists(Image& image, const Reached& reached, Size size) {
    std::apply(
        [&](auto&... list) {
            std::size_t i = 0;
            (size(list, reached.parts[i++]), ...);
        },
        image.parts);
    size(image.lengths, reached.lengths);
}

}  // namespace

bool SettledSwitchboards::RecordsUnchanged(const Image& image, const TGrsed& sw) {
    bool same = true;
    const auto reached = WalkBeside(
        image, sw,
        [&](const auto& kept, std::size_t at, const auto& part) {
            same = same && at < kept.size() && kept[at] == part;
        },
        [&](std::size_t at, int n) {
            same = same && at < image.lengths.size() && image.lengths[at] == n;
        });
    if (!same || reached.lengths != image.lengths.size()) return false;
    // Nothing kept is left over.
    return std::apply(
        [&](const auto&... kept) {
            std::size_t i = 0;
            return ((kept.size() == reached.parts[i++]) && ...);
        },
        image.parts);
}

void SettledSwitchboards::RetakeRecords(Image& image, const TGrsed& sw) {
    // An image that holds nothing yet (the opening's) takes its lists' sizes first: grown part
    // by part they would move every part they hold at each growth, touching fresh memory each
    // time, and keep up to twice the room their parts need.
    const bool empty =
        image.lengths.empty() &&
        std::apply([](const auto&... kept) { return (kept.empty() && ...); }, image.parts);
    if (empty) {
        const auto counted = WalkBeside(
            image, sw, [](auto&, std::size_t, const auto&) {}, [](std::size_t, int) {});
        SizeLists(image, counted, [](auto& list, std::size_t n) { list.reserve(n); });
    }
    // Written over what the image held, in place: its lists and texts keep their storage. Most
    // parts are as they were (a refresh that the load alone reaches changes a few values of each
    // line): they are only compared, which reads less than a copy writes.
    const auto overwrite = [](auto& list, std::size_t at, const auto& value) {
        if (at >= list.size())
            list.push_back(value);
        else if (!(list[at] == value))
            list[at] = value;
    };
    const auto reached = WalkBeside(
        image, sw, overwrite, [&](std::size_t at, int n) { overwrite(image.lengths, at, n); });
    SizeLists(image, reached, [](auto& list, std::size_t n) { list.resize(n); });
    image.sections = SectionsOf(sw);
}

void SettledSwitchboards::RetakeLosses(Image& image, const TGrsed& sw) {
    WalkBeside(
        image, sw,
        [](auto& list, std::size_t at, const auto& part) {
            if (at >= list.size()) return;
            auto& kept = list[at];
            using Part = std::decay_t<decltype(part)>;
            if constexpr (std::is_same_v<Part, TCxemaGrupdFields>) {
                kept.VoltageDeviation = part.VoltageDeviation;
            } else if constexpr (std::is_same_v<Part, TFasaGrup1dFields>) {
                kept.ConsumerVoltageLoss1 = part.ConsumerVoltageLoss1;
            } else if constexpr (std::is_same_v<Part, TFasaGrup2dFields>) {
                kept.ConsumerVoltageLoss2 = part.ConsumerVoltageLoss2;
            } else if constexpr (std::is_same_v<Part, TFasaGrup3dFields>) {
                kept.ConsumerVoltageLoss3 = part.ConsumerVoltageLoss3;
            } else if constexpr (std::is_same_v<Part, TSitidFields>) {
                kept.VoltageLossA = part.VoltageLossA;
                kept.VoltageLossB = part.VoltageLossB;
                kept.VoltageLossC = part.VoltageLossC;
                kept.MaxVoltageLoss = part.MaxVoltageLoss;
            } else if constexpr (std::is_same_v<Part, TGrsedFields>) {
                kept.SwitchboardLossA = part.SwitchboardLossA;
                kept.SwitchboardLossB = part.SwitchboardLossB;
                kept.SwitchboardLossC = part.SwitchboardLossC;
                kept.SwitchboardLossSum = part.SwitchboardLossSum;
                kept.SchemeOrder = part.SchemeOrder;
            }
        },
        [](std::size_t, int) {});
}

void SettledSwitchboards::RetakeSchemeOrder(Image& image, const TGrsed& sw) {
    // The switchboard's record is the first of its records.
    auto& own = std::get<Parts<TGrsedFields>>(image.parts);
    if (!own.empty()) own.front().SchemeOrder = sw.SchemeOrder;
}

void SettledSwitchboards::Keep(const TGrsed& root, const std::vector<const TGrsed*>& selected,
                               const std::vector<const TGrsed*>& lossesOnly) {
    const std::set<const TGrsed*> anew(selected.begin(), selected.end());
    const std::set<const TGrsed*> losses(lossesOnly.begin(), lossesOnly.end());
    std::set<const TGrsed*> inTree;
    for (const TGrsed* sw = root.Switchboards.First; sw; sw = sw->Switchboards.Next)
        inTree.insert(sw);
    // The images of switchboards gone serve those that have none yet.
    std::vector<Image> spare;
    for (auto it = switchboards_.begin(); it != switchboards_.end();) {
        if (inTree.count(it->first)) {
            ++it;
            continue;
        }
        spare.push_back(std::move(it->second));
        it = switchboards_.erase(it);
    }
    std::vector<std::pair<Image*, const TGrsed*>> retaken;
    std::vector<std::pair<Image*, const TGrsed*>> lossesRetaken;
    for (const TGrsed* sw : inTree) {
        auto at = switchboards_.find(sw);
        if (at == switchboards_.end()) {
            Image image;
            if (!spare.empty()) {
                image = std::move(spare.back());
                spare.pop_back();
            }
            at = switchboards_.emplace(sw, std::move(image)).first;
        } else if (!anew.count(sw)) {
            if (losses.count(sw))
                lossesRetaken.emplace_back(&at->second, sw);
            else
                RetakeSchemeOrder(at->second, *sw);
            continue;
        }
        retaken.emplace_back(&at->second, sw);
    }
    // The records and the names of the tables they name, which only are read, by several threads
    // at once, each taking switchboards of its own; the tables' versions here, once a file within
    // the refresh's batch.
    std::vector<std::set<std::string>> tables(retaken.size());
    calc::InParallel(retaken.size() + lossesRetaken.size(), [&](std::size_t i) {
        if (i >= retaken.size()) {
            RetakeLosses(*lossesRetaken[i - retaken.size()].first,
                         *lossesRetaken[i - retaken.size()].second);
            return;
        }
        tables[i] = TablesOf(*retaken[i].second);
        RetakeRecords(*retaken[i].first, *retaken[i].second);
    });
    TableVersions versions;
    for (std::size_t i = 0; i < retaken.size(); ++i) {
        Image& image = *retaken[i].first;
        image.tables.clear();
        for (const std::string& name : tables[i]) image.tables.emplace(name, versions.Of(name));
    }
    kept_ = true;
    shared_ = SharedOf(root);
    breakerBase_ = TableVersion(refdb::kBreakerFile);
    transformerBase_ = TableVersion(refdb::kTransformerFile);
}

void SettledSwitchboards::Forget(const TGrsed& sw) {
    switchboards_.erase(&sw);
}

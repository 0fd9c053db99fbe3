// Random operations through the windows, made as a user makes them and seeded so that a failure
// can be replayed: File > New with switchboards and panels (radial and trunk), "Установка
// щитов", group lines of 2, 3 and 4 conductors, balanced and not, with partly invalid entries,
// the edit window's edits and deletions, File > Save, Save As and File > Open of an earlier save,
// the main window's commands while the group line window stays open, Escape and the close box at
// random points, every message and every dialog answered at random.
//
// The run goes on with the project exactly as each step left it: between two lines of the group
// line window it stays unsettled, as it does for a user. After every step: no exception reached
// the standard error box, each panel's counts agree with its chains and every window list with
// the tree, and a refused operation left the bytes File > Save would write as they were. After
// every step the main window is back from, a copy of the process (a child forked from the run)
// checks the project as the step left it: with lines waiting to be settled, each results window
// opened then (the network's, the journal, the groups of a panel in turn), in a copy of its own,
// shows the rows of the settled project, and nothing only where the settled project has none;
// File > Save settles it and writes it; a refresh of every switchboard changes none of its
// bytes; and File > Open of them gives every value of the tree and then the same file again. The
// copy hands back the bytes, what it found and what failed in it (an error box, a check of the
// test) and ends; any of these fails the step, and so does a copy that does not end within
// half a minute. A platform with a display connection (xcb) cannot be copied: there the run goes on
// unsettled all the same, compares the bytes of the project as each step leaves it and leaves
// the checks of the copy out, which it says once. At the end the run closes its windows, saves
// as and opens the project again itself.
//
// VELTRANOVA_RANDOM_STEPS sets the steps of each seed, VELTRANOVA_RANDOM_SEEDS the seeds: a list
// ("4,9"; "7," for seed 7 alone) or a count ("20": seeds 1 to 20). A run stops at its first
// failure; with VELTRANOVA_RANDOM_GO_ON=1 it names the failing step and goes on, to gather several
// faults.
//
// The runs "NearTheLimit" also enter now and then a line near the deviation at which a refresh
// raises sections, on one switchboard, save, and enter a heavier line on another: the refresh
// after it walks the first switchboard for the project's load alone and raises sections there.
//
// Each step's command is bounded: one that has not ended within 30 s (another bound with
// VELTRANOVA_RANDOM_STEP_SECONDS) ends the test program with the seed, the step, its text and the
// replay line. What the checked refreshes find changed where no command said it changes fails
// the step that ran them, or the copy that found it, naming the switchboard and what differed.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EditFixture.h"
#include "HangBound.h"
#include "ProjectFileDiff.h"
#include "ProjectScript.h"
#include "TreeImage.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "app/ProjectFile.h"
#include "documents/AdjustmentProject.h"
#include "documents/GroupResults.h"
#include "documents/JournalRows.h"
#include "documents/Kabj2.h"
#include "documents/NetworkTable.h"
#include "documents/ResultTable.h"
#include "drawings/GeneralScheme.h"
#include "editing/EditDialog.h"
#include "editing/Magistral.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "groups/NotSimmetr2F.h"
#include "groups/NotSimmetr3F.h"
#include "model/Chains.h"
#include "model/PanelListItems.h"
#include "model/ProjectSettling.h"
#include "model/UnsaidChanges.h"
#include "platform/Conversions.h"
#include "platform/FileDialogs.h"
#include "platform/Registry.h"
#include "selection/ProjectWalks.h"

namespace {

using platform::IntToStr;
using platform::mrCancel;
using platform::mrNone;

// The default: a couple of fixed seeds, a few hundred steps in all.
constexpr int kDefaultSteps = 200;
// Seeds that once ran into faults mended since: a refused edit that moved the line, the panels
// or the switchboard, the new-panel remedy's list, an unbalanced line's power, a line refused
// on the new panel made for it, a line taken off again after the remedy's window was closed
// (what the faster way had found of its panel's records was kept).
const std::vector<unsigned> kDefaultSeeds = {1, 28, 66, 170, 273, 293, 297, 412, 1766, 1918};
// A seed that meets its fault later than the default steps, and the steps it is run for.
constexpr unsigned kLongSeed = 1766;
constexpr int kLongSeedSteps = 390;

std::vector<unsigned> Seeds() {
    const char* text = std::getenv("VELTRANOVA_RANDOM_SEEDS");
    if (!text || !*text) return kDefaultSeeds;
    const std::string seeds = text;
    std::vector<unsigned> listed;
    if (seeds.find(',') == std::string::npos) {
        const int count = std::atoi(seeds.c_str());
        for (int seed = 1; seed <= count; ++seed) listed.push_back(static_cast<unsigned>(seed));
        return listed;
    }
    std::stringstream in(seeds);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) listed.push_back(static_cast<unsigned>(std::stoul(item)));
    return listed;
}

bool GoOnAfterFailures() {
    const char* text = std::getenv("VELTRANOVA_RANDOM_GO_ON");
    return text && std::string(text) == "1";
}

int FailuresSoFar() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// The failures the running test reported from its `from`-th result on, each with where it was
// reported.
std::string FailuresReportedSince(int from) {
    const ::testing::TestResult& result =
        *::testing::UnitTest::GetInstance()->current_test_info()->result();
    std::string text;
    for (int i = from; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        if (!part.failed()) continue;
        text += std::string(part.file_name() ? part.file_name() : "") + ":" +
                std::to_string(part.line_number()) + ": " + part.message() + "\n";
    }
    return text;
}

int StepsOfEachSeed(unsigned seed) {
    const char* text = std::getenv("VELTRANOVA_RANDOM_STEPS");
    if (text && *text) return std::atoi(text);
    return seed == kLongSeed ? kLongSeedSteps : kDefaultSteps;
}

// How long a step's command may run before the test program ends, naming the step.
int StepSeconds() {
    const char* text = std::getenv("VELTRANOVA_RANDOM_STEP_SECONDS");
    const int seconds = text && *text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 30;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string AnswerName(int answer) {
    switch (answer) {
        case platform::mrOk:
            return "OK";
        case platform::mrYes:
            return "Да";
        case platform::mrNo:
            return "Нет";
        case platform::mrCancel:
            return "Отмена";
        default:
            return IntToStr(answer);
    }
}

// The message of a check that refuses an entry or takes a change back (the deviation limit
// dialog's own warning refuses only what was typed in it).
bool SaysRefused(const std::string& text) {
    if (text == "Введите допустимое отклонение напряжения.") return false;
    // The demand factor raised to what the largest line asks for: the edit goes on with it.
    if (text.rfind("Коэффициент спроса должен быть не меньше", 0) == 0) return false;
    for (const char* part :
         {"отменяется", "существует", "Нет таблиц.", "Откройте таблицу.", "нельзя сохранить",
          "подключен к ВРУ", "Коэффициент мощности не", "Коэффициент спроса"})
        if (text.find(part) != std::string::npos) return true;
    return text.rfind("Введите", 0) == 0 || text.rfind("Интервал температуры", 0) == 0;
}

bool IsNumber(const std::string& text) {
    double value = 0;
    return platform::TryStrToFloat(text, value);
}

bool IsWhole(const std::string& text, int& value) {
    return platform::TryStrToInt(text, value);
}

bool TemperatureInvalid(const std::string& text) {
    int t = 0;
    return !IsWhole(text, t) || t < -5 || t > 50;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string TextOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

bool Usable(const QWidget* control) {
    return control->isVisible() && control->isEnabled();
}

// Every record the project file carries an element for: switchboards, panels, group lines.
int RecordCount() {
    if (!ProjectRoot) return 0;
    int count = 0;
    for (const TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot)) {
        ++count;
        for (const TSitid* p : chains::PanelsOf(*sw))
            count += 1 + chains::Length(p->SchemeGroups, chains::SchemeLink{});
    }
    return count;
}

// Any group line in the project.
bool AnyGroupLine() {
    for (const TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot))
        for (const TSitid* p : chains::PanelsOf(*sw))
            if (chains::Length(p->SchemeGroups, chains::SchemeLink{}) > 0) return true;
    return false;
}

// The bytes of the open project's file as the tree holds it, or why it would be refused.
std::string FileOfTree(std::string& refusal) {
    refusal.clear();
    if (!ProjectRoot) return "";
    projectfile::ProjectFileExtras extras;
    extras.GroupCounter = Dan1->GroupCounter;
    extras.GroupCounterCode = Dan1->GroupCounterCode;
    const TAdjustmentProjectForm& stamp = *AdjustmentProjectForm;
    extras.Stamp = {stamp.DocumentCode, stamp.DevelopedBy, stamp.CheckedBy, stamp.ApprovedBy,
                    stamp.NormControl};
    std::vector<char> bytes;
    refusal = projectfile::BuildProjectFile(*ProjectRoot, extras, bytes);
    return std::string(bytes.begin(), bytes.end());
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// What the other end writes until it closes, within `seconds`; false when the time ran out.
bool ReadAllWithin(int fd, int seconds, std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? false : true;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// The threads of this process, the calling one included (0 when the count cannot be read).
int ThreadsOfTheProcess() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return 0;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

// Waits, a bounded time, until this thread is the only one. A thread that Qt's pool has let go
// (its wait has returned) is still ending for a moment, and while it ends it may hold a lock of
// the memory allocator (the sanitizers' has no fork handler): a copy forked then would wait for
// that lock forever.
void WaitUntilSingleThreaded() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ThreadsOfTheProcess() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Strings framed by their lengths, for what a copy of the process hands back.
void PutFramed(std::string& out, const std::string& text) {
    const std::uint64_t size = text.size();
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out += text;
}

bool TakeFramed(const std::string& in, std::size_t& at, std::string& text) {
    std::uint64_t size = 0;
    if (in.size() - at < sizeof size) return false;
    std::memcpy(&size, in.data() + at, sizeof size);
    at += sizeof size;
    if (in.size() - at < size) return false;
    text = in.substr(at, size);
    at += size;
    return true;
}

// A copy of the process made by fork shares the parent's connection to a display; only the
// platforms without one can be copied.
bool ProcessCanBeCopied() {
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

// How long the copy that checks a step may take before the run says so and fails the step: a
// copy takes under a second, sanitized too, and a copy that hangs fails the run well within the
// time limit of its test.
constexpr int kCopyCheckSeconds = 30;

// Taken by another element than the one of number `own`.
bool PanelNumberTaken(int number, int own) {
    if (!ProjectRoot || number == own) return false;
    for (const TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot))
        for (const TSitid* p : chains::PanelsOf(*sw))
            if (p->PanelNumber == number) return true;
    return false;
}

bool SwitchboardNumberTaken(int number, int own) {
    if (!ProjectRoot || number == own) return false;
    for (const TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot))
        if (sw->SwitchboardNumber == number) return true;
    return false;
}

}  // namespace

class RandomOperations : public ProjectScriptTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        ProjectScriptTest::SetUp();
        if (HasFatalFailure()) return;
        rng_.seed(GetParam());
        fileCommands_.seed(GetParam() ^ 0x5eed);
        schemeViews_.seed(GetParam() ^ 0x5c4e);
        nearTheLimitSteps_.seed(GetParam() ^ 0x2e4d);
        stepsWanted_ = StepsOfEachSeed(GetParam());
        unsaidSeen_ = unsaid::Found().size();
        responder_.AnswerFreely([this](const platform::MessageRecord& m) { return Answer(m); },
                                [this](QDialog& d) { return DriveModal(d); });
        responder_.AnswerEvery("TInsertAvtomat", [this](QDialog& d) { return DriveModal(d); });
        platform::SetFileDialogAnswer([this](const platform::FileDialogRequest& request) {
            std::string path;
            if (request.kind == platform::FileDialogKind::Open) {
                // One of the files this run saved, as it is now.
                std::vector<std::string> saved;
                for (const std::string& file : savedFiles_)
                    if (std::filesystem::exists(file)) saved.push_back(file);
                if (!stopped_ && !saved.empty() && Chance(85)) path = OneOf(saved);
            } else if (!stopped_ && Chance(85)) {
                path = ProgramFile("Project") + "/random" + IntToStr(++files_) + ".VPQ";
                savedFiles_.push_back(path);
            }
            Note("file dialog: " + (path.empty() ? std::string("Отмена") : path));
            return path;
        });
        QDir().mkpath(QString::fromStdString(ProgramFile("Project")));
    }

    void TearDown() override {
        stopped_ = true;
        ProjectScriptTest::TearDown();
    }

    // --- Chance ---

    unsigned Pick(std::size_t n) { return n == 0 ? 0 : static_cast<unsigned>(rng_() % n); }
    bool Chance(unsigned percent) { return rng_() % 100 < percent; }
    template <class T>
    T OneOf(const std::vector<T>& items) {
        return items[Pick(items.size())];
    }

    // --- The record of the run ---

    void Note(const std::string& line) {
        CopyResponderLog();
        log_.push_back(std::string(2 * depth_, ' ') + line);
    }

    void CopyResponderLog() {
        const std::vector<ScriptedResponder::Event>& events = responder_.Log();
        for (; seenEvents_ < events.size(); ++seenEvents_) {
            const ScriptedResponder::Event& e = events[seenEvents_];
            if (e.kind != ScriptedResponder::Event::Kind::Message) continue;
            log_.push_back(std::string(2 * depth_ + 2, ' ') + "message " + Quoted(e.message.text) +
                           " -> " + AnswerName(e.answer));
        }
    }

    // "seed 4, step 17 (replay: ...)".
    std::string SeedAndStep(int step) const {
        std::ostringstream out;
        out << "seed " << GetParam() << ", step " << step
            << " (replay: VELTRANOVA_RANDOM_SEEDS=" << GetParam()
            << ", VELTRANOVA_RANDOM_STEPS=" << step << ")";
        return out.str();
    }

    std::string Replay() const {
        std::string text = SeedAndStep(step_) + "\nsteps:\n";
        for (const std::string& line : log_) text += line + "\n";
        return text;
    }

    // What the checked refreshes found since the last look fails the step that ran them.
    void ExpectOnlySaidChanges(int step, const std::string& what) {
        const std::string found = unsaid::Described(unsaidSeen_);
        unsaidSeen_ = unsaid::Found().size();
        if (!found.empty())
            ADD_FAILURE() << "Step " << step << " " << Quoted(what)
                          << " changed what no command said it changes:\n"
                          << found;
    }

    // Stops the run at the first failure, with the steps that led to it; or, going on, names
    // the step.
    void StopOnFailure() {
        if (stopped_ || FailuresSoFar() == failuresSeen_) return;
        CopyResponderLog();
        if (goOn_ && ++failedSteps_ < 30) {
            ADD_FAILURE() << "Failed at seed " << GetParam() << ", step " << step_ << ": "
                          << lastStep_;
            failuresSeen_ = FailuresSoFar();
            return;
        }
        stopped_ = true;
        ADD_FAILURE() << "Failed at " << Replay();
    }

    // --- Steps ---

    struct Before {
        std::string bytes;
        int records = 0;
        std::size_t events = 0;
        // Lines of the group line window were waiting to be settled.
        bool linesWaiting = false;
    };
    // Whether the step was refused; a refused step leaves the project as it was.
    using Judge = std::function<bool(const Before&)>;

    static Judge Accepted() {
        return [](const Before&) { return false; };
    }
    static Judge Refused() {
        return [](const Before&) { return true; };
    }
    static Judge RefusedUnlessAdded() {
        return [](const Before& before) { return RecordCount() == before.records; };
    }
    // Refused when a check said so, or when the editor is still open.
    Judge RefusedIfSaid(std::function<bool()> stillOpen) {
        return [this, stillOpen](const Before& before) {
            return (stillOpen && stillOpen()) || RefusalSaid(before.events);
        };
    }

    // An editor's change: refused when the editor stays open (its entries were refused) or the
    // change was taken back ("... отменяется"); a refusal inside the new-panel window it may
    // open (a cable name taken there) leaves the change going on.
    Judge RefusedIfTakenBack(std::function<bool()> stillOpen) {
        return [this, stillOpen](const Before& before) {
            if (stillOpen && stillOpen()) return true;
            const std::vector<ScriptedResponder::Event>& events = responder_.Log();
            for (std::size_t i = before.events; i < events.size(); ++i)
                if (events[i].kind == ScriptedResponder::Event::Kind::Message &&
                    events[i].message.text.find("отменяется") != std::string::npos)
                    return true;
            return false;
        };
    }

    bool RefusalSaid(std::size_t from) const {
        const std::vector<ScriptedResponder::Event>& events = responder_.Log();
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i].kind == ScriptedResponder::Event::Kind::Message &&
                SaysRefused(events[i].message.text))
                return true;
        return false;
    }
    bool MessageShownSince(std::size_t from) const {
        const std::vector<ScriptedResponder::Event>& events = responder_.Log();
        for (std::size_t i = from; i < events.size(); ++i)
            if (events[i].kind == ScriptedResponder::Event::Kind::Message) return true;
        return false;
    }

    // One step: `act` as the user does it, then the checks. `invalid`: the entries hold a fault
    // that the checks must stop, so the step must be refused.
    void Run(const std::string& what, const Judge& refused, bool invalid,
             const std::function<void()>& act) {
        if (stopped_) return;
        ++step_;
        lastStep_ = what + (invalid ? "  [invalid entry]" : "");
        Note(IntToStr(step_) + ". " + lastStep_);
        Before before;
        std::string refusal;
        before.bytes = SavedBytes(refusal);
        before.records = RecordCount();
        before.events = responder_.Log().size();
        before.linesWaiting = settling::LinesUnsettled();
        messagesInStep_ = 0;
        const bool outerChanged = changedInside_;
        changedInside_ = false;
        // What the step this one runs within found before it is that step's.
        if (!running_.empty()) ExpectOnlySaidChanges(running_.back().first, running_.back().second);
        running_.emplace_back(step_, lastStep_);
        ++depth_;
        {
            const HangBound bound(StepSeconds(), SeedAndStep(step_) + ", " + Quoted(lastStep_));
            act();
        }
        --depth_;
        ExpectOnlySaidChanges(running_.back().first, running_.back().second);
        running_.pop_back();
        CopyResponderLog();
        const bool innerChanged = changedInside_;
        if (!stopped_) {
            const bool wasRefused = refused(before);
            CheckStep(before, wasRefused && !innerChanged, invalid && !wasRefused);
            if (!wasRefused) changedInside_ = true;
        }
        changedInside_ = changedInside_ || outerChanged || innerChanged;
        StopOnFailure();
    }

    void CheckStep(const Before& before, bool mustBeUnchanged, bool invalidAccepted) {
        if (!ProjectRoot) return;
        if (depth_ == 0) {
            ExpectListsAgreeWithTree(Dan1->isVisible());
            // Between commands nothing of a change is kept: no line, new panel, supply or values
            // before a line that a later check would take for a change under way.
            EXPECT_TRUE(Dan1->Change.Ended()) << "a change is kept after the step";
        } else {
            ExpectCountsAgreeWithChains();
        }
        std::string refusal;
        const std::string after = SavedBytes(refusal, true);
        fileAfterEachStep_.push_back({lastStep_, after});
        EXPECT_EQ(refusal, "") << "File > Save would refuse the project";
        // Without a copy the bytes are those of the project unsettled: a step that settled the
        // lines waiting before it compares with bytes no refusal gives back.
        const bool comparable = ProcessCanBeCopied() || depth_ > 0 || !before.linesWaiting ||
                                settling::LinesUnsettled();
        if (mustBeUnchanged && comparable && refusal.empty() && after != before.bytes)
            ADD_FAILURE() << "A refused operation changed the file:\n"
                          << ProjectFileDifferences(after, before.bytes, 20);
        if (invalidAccepted) ADD_FAILURE() << "An invalid entry was accepted";
    }

    // --- The checks made in a copy of the process ---

    // What a copy of the process found of the project as the step left it.
    struct CopyCheck {
        std::string bytes;     // what File > Save writes
        std::string refusal;   // why File > Save would refuse to write, or nothing
        std::string failures;  // what the copy found wrong, or why it could not check
    };

    // The bytes File > Save would write now, or why it would refuse. Back in the main window the
    // project is settled, saved, refreshed in full and opened again in a copy of the process
    // (`check`: each of these held against the others), so that the run goes on with the project
    // exactly as the step left it. While a modal window is open nothing can be saved, and where
    // the process cannot be copied nothing may be settled: the project is taken as it stands,
    // settling it here would change what the user has.
    std::string SavedBytes(std::string& refusal, bool check = false) {
        refusal.clear();
        if (!ProjectRoot) return "";
        if (depth_ > 0) return FileOfTree(refusal);
        if (!ProcessCanBeCopied()) {
            SayOnceThatNoCopyChecks();
            return FileOfTree(refusal);
        }
        // Nothing has changed since the last copy looked: what it found stands.
        std::string unused;
        const std::string asItStands = FileOfTree(unused);
        if (!check && lastCheck_ && asItStands == lastCheckedTree_) {
            refusal = lastCheck_->refusal;
            return lastCheck_->bytes;
        }
        const CopyCheck found = CheckInACopy();
        if (!found.failures.empty())
            ADD_FAILURE() << "The project as the step left it:\n" << found.failures;
        lastCheck_ = found;
        lastCheckedTree_ = asItStands;
        refusal = found.refusal;
        return found.bytes;
    }

    // A platform with a display connection cannot be copied.
    void SayOnceThatNoCopyChecks() {
        if (copyRefusedSaid_) return;
        copyRefusedSaid_ = true;
        std::cerr << "The platform \"" << QGuiApplication::platformName().toStdString()
                  << "\" shares a display connection that a copy of the process cannot use: the"
                     " run goes on unsettled as it does offscreen and compares the bytes of the"
                     " project as each step leaves it (not those of a refused step that settled"
                     " the lines waiting before it); neither the results windows between two"
                     " lines, nor a full refresh, nor File > Open check the steps.\n";
    }

    // What a copy of the process handed back: the text its work returned, and what failed in it
    // (the checks and answers of the test that failed there, the standard error box among them,
    // or why it handed back nothing).
    struct CopyOutcome {
        std::string handed;
        std::string failures;
    };

    // `work` run in a child process forked from this one, which hands back what it returned and
    // what failed in it and ends; the run waits for it a bounded time. The program's few worker
    // threads are joined before any command returns, and Qt's pool lets its threads go and they
    // have ended first, so that the child is forked from this thread alone. A copy may make
    // copies of its own the same way.
    CopyOutcome InACopy(const std::function<std::string()>& work) {
        QThreadPool::globalInstance()->waitForDone();
        WaitUntilSingleThreaded();
        std::fflush(nullptr);
        int channel[2];
        if (pipe(channel) != 0) return {"", "no pipe to a copy of the process\n"};
        const pid_t child = fork();
        if (child < 0) {
            close(channel[0]);
            close(channel[1]);
            return {"", "no copy of the process\n"};
        }
        if (child == 0) {
            // The child never returns into the test: whatever happens, it ends here.
            close(channel[0]);
            const int reportedBefore = FailuresSoFar();
            const std::size_t unsaidBefore = unsaid::Found().size();
            std::string handed;
            std::string failures;
            try {
                handed = work();
            } catch (const std::exception& e) {
                failures = std::string("the check threw: ") + e.what() + "\n";
            } catch (...) {
                failures = "the check threw\n";
            }
            failures += FailuresReportedSince(reportedBefore);
            if (const std::string found = unsaid::Described(unsaidBefore); !found.empty())
                failures +=
                    "Refreshes in the copy changed what no command said it changes:\n" + found;
            std::string framed;
            PutFramed(framed, handed);
            PutFramed(framed, failures);
            _exit(WriteAll(channel[1], framed) ? 0 : 1);
        }
        close(channel[1]);
        std::string framed;
        const bool ended = ReadAllWithin(channel[0], kCopyCheckSeconds, framed);
        close(channel[0]);
        if (!ended) kill(child, SIGKILL);
        int status = 0;
        const bool reaped = waitpid(child, &status, 0) == child;
        if (!ended)
            return {"", "the copy checking the step did not finish within " +
                            IntToStr(kCopyCheckSeconds) + " s\n"};
        CopyOutcome outcome;
        std::size_t at = 0;
        if (!TakeFramed(framed, at, outcome.handed) || !TakeFramed(framed, at, outcome.failures))
            outcome.failures += "the copy checking the step handed back nothing whole\n";
        if (!reaped || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            outcome.failures +=
                "the copy checking the step ended abnormally (status " + IntToStr(status) + ")\n";
        return outcome;
    }

    // The project as the step left it, checked in a copy of the process.
    CopyCheck CheckInACopy() {
        const CopyOutcome copy = InACopy([this] {
            const CopyCheck here = CheckedHere();
            std::string framed;
            PutFramed(framed, here.bytes);
            PutFramed(framed, here.refusal);
            PutFramed(framed, here.failures);
            return framed;
        });
        CopyCheck found;
        std::size_t at = 0;
        if (!TakeFramed(copy.handed, at, found.bytes) ||
            !TakeFramed(copy.handed, at, found.refusal) ||
            !TakeFramed(copy.handed, at, found.failures)) {
            found = {};
            if (copy.failures.empty())
                found.failures = "the copy checking the step handed back nothing whole\n";
        }
        found.failures += copy.failures;
        return found;
    }

    // In the child. With the group line window entering lines, the results windows first, as the
    // user opens them between two lines: they must show what the project holds once settled.
    // Then the project settled as File > Save settles it and its bytes; a refresh of every
    // switchboard must change none of them; and the bytes opened as File > Open opens them must
    // give every value of the tree and then the same file again.
    CopyCheck CheckedHere() {
        CopyCheck here;
        stopped_ = true;  // every message is declined, every window left
        if (checkSteps_ && settling::LinesUnsettled()) here.failures += ResultsShownUnsettled();
        settling::SettledProject();
        here.bytes = FileOfTree(here.refusal);
        if (!checkSteps_ || !here.refusal.empty()) return here;
        const TreeImage built = ReopeningImage(*ProjectRoot);
        // Breakers that no raise brought to trip stay, the lines' told of; opening names them
        // again, with the feeders and trunks. So it names the switchboards whose supply cables
        // their breakers do not protect.
        std::vector<std::string> warnings;
        const std::vector<std::string> lines = selection::UntrippedLines(*ProjectRoot);
        const std::vector<selection::UntrippedFeeder> feeders =
            selection::UntrippedFeeders(*ProjectRoot);
        if (!lines.empty() || !feeders.empty())
            warnings.push_back(ProjectRefresh::UntrippedBreakersMessage(lines, feeders));
        const std::vector<int> supplies = selection::UnprotectedSwitchboardCables(*ProjectRoot);
        if (!supplies.empty())
            warnings.push_back(ProjectRefresh::UnprotectedCablesMessage({}, supplies));
        here.failures += FullRefreshChanges(here.bytes);
        here.failures += ReopenedHere(here.bytes, built, warnings);
        return here;
    }

    // The results windows the user opens between two lines: the network's, the groups of a
    // panel and the general journal. Each costs a copy and a settling of its own: the groups are
    // those of one panel, each panel in turn from step to step.
    struct ResultsWindow {
        std::string name;
        std::string panel;  // whose groups
    };
    static constexpr const char* kNetworkResults = "Результаты > Щиты";
    static constexpr const char* kGroupResults = "Результаты > Группы";
    static constexpr const char* kGeneralJournal = "Кабельный журнал (общий)";

    std::vector<ResultsWindow> ResultsWindows() const {
        std::vector<ResultsWindow> windows = {{kNetworkResults, ""}};
        std::vector<std::string> panels;
        for (const TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot))
            for (const TSitid* p : chains::PanelsOf(*sw))
                panels.push_back(IntToStr(p->PanelNumber));
        if (!panels.empty()) {
            const std::size_t turn = static_cast<std::size_t>(step_) % panels.size();
            windows.push_back({kGroupResults, panels[turn]});
        }
        windows.push_back({kGeneralJournal, ""});
        return windows;
    }

    // The rows under the heading row of the window, opened by its command as the user gives it;
    // none when the command opens no window.
    using Rows = std::vector<std::vector<std::string>>;
    static Rows Opened(const ResultsWindow& window) {
        const auto rowsOf = [](const QTableWidget* grid) {
            Rows rows;
            for (int r = 1; grid != nullptr && r < grid->rowCount(); ++r) {
                std::vector<std::string>& row = rows.emplace_back();
                for (int c = 0; c < grid->columnCount(); ++c)
                    row.push_back(grid->item(r, c) ? grid->item(r, c)->text().toStdString() : "");
            }
            return rows;
        };
        const TForm4* before = Form4;
        const auto newResults = [before] {
            return Form4 != before && Form4 != nullptr ? Form4->StringGrid1 : nullptr;
        };
        if (window.name == kNetworkResults) {
            Form1->N55->trigger();
            return rowsOf(newResults());
        }
        if (window.name == kGroupResults) {
            Form1->N22->trigger();
            if (!Form1->PanelChooserCombo) return {};
            Choose(Form1->PanelChooserCombo, window.panel);
            Click(Form1->PanelChooserButton);
            return rowsOf(newResults());
        }
        Form8->close();
        Form1->N47->trigger();
        return rowsOf(Form8->isVisible() ? Form8->StringGrid1 : nullptr);
    }

    // The rows each of those windows fills from the project as it stands. The network and the
    // journal have rows once a line carries load, a panel's groups one for each of its lines.
    static Rows RowsOfTheProject(const ResultsWindow& window) {
        Rows rows;
        TGrsed& root = *ProjectRoot;
        if (window.name == kGroupResults) {
            int number = 0;
            if (platform::TryStrToInt(window.panel, number) && root.FindPanel(number))
                rows = GroupResultRows(*root.CurrentPanel());
            return rows;
        }
        if (!AnyGroupLine()) return rows;
        if (window.name == kNetworkResults) {
            for (const NetworkTableEntry& entry : NetworkTableEntries(root))
                rows.push_back(NetworkGridRow(entry));
        } else {
            const std::vector<JournalEntry> entries = JournalEntries(root, GeneralJournal, 0);
            for (std::size_t i = 0; i < entries.size(); ++i)
                rows.push_back(JournalGridRow(entries[i], static_cast<int>(i) + 1));
        }
        return rows;
    }

    // Opened between two lines, each results window shows the rows of the project settled. Each
    // is opened in a copy of its own, on the project exactly as the step left it: the first
    // window opened settles the project for those opened after it.
    std::string ResultsShownUnsettled() {
        for (const ResultsWindow& window : ResultsWindows()) {
            const CopyOutcome copy = InACopy([&window] { return ShownAgainstSettled(window); });
            if (!copy.handed.empty() || !copy.failures.empty()) return copy.handed + copy.failures;
        }
        return "";
    }

    static std::string ShownAgainstSettled(const ResultsWindow& window) {
        const Rows shown = Opened(window);
        settling::SettledProject();
        const Rows settled = RowsOfTheProject(window);
        const std::string name =
            Quoted(window.name) + (window.panel.empty() ? "" : " of panel " + window.panel);
        if (shown.empty() && !settled.empty())
            return "Between two lines " + name + " shows nothing where the settled project has " +
                   IntToStr(int(settled.size())) + " rows\n";
        if (shown.size() != settled.size())
            return "Between two lines " + name + " shows " + IntToStr(int(shown.size())) +
                   " rows where the settled project has " + IntToStr(int(settled.size())) + "\n";
        for (std::size_t r = 0; r < settled.size(); ++r)
            for (std::size_t c = 0; c < settled[r].size() && c < shown[r].size(); ++c)
                if (shown[r][c] != settled[r][c])
                    return "Between two lines " + name + " shows " + Quoted(shown[r][c]) +
                           " in row " + IntToStr(int(r) + 1) + ", column " + IntToStr(int(c) + 1) +
                           ", where the settled project holds " + Quoted(settled[r][c]) + "\n";
        return "";
    }

    // A refresh that selects every switchboard again, of the project as File > Save writes it.
    std::string FullRefreshChanges(const std::string& bytes) {
        const std::size_t events = responder_.Log().size();
        ProjectRefresh::LimitRefreshesToChanges(false);
        Dan1->RefreshProject();
        ProjectRefresh::LimitRefreshesToChanges(fasterPath_);
        std::string changes;
        const std::vector<ScriptedResponder::Event>& log = responder_.Log();
        for (std::size_t i = events; i < log.size(); ++i)
            if (log[i].kind == ScriptedResponder::Event::Kind::Message)
                changes += "A full refresh said " + Quoted(log[i].message.text) + "\n";
        std::string refusal;
        const std::string refreshed = FileOfTree(refusal);
        if (refreshed != bytes)
            changes += "A full refresh changes the project:\n" +
                       ProjectFileDifferences(refreshed, bytes, 20);
        return changes;
    }

    // The bytes written as File > Save writes them, opened as File > Open opens them, every
    // value of the tree and then the file compared with those before. Opening says nothing but
    // the warnings given, each once, in that order.
    std::string ReopenedHere(const std::string& bytes, const TreeImage& built,
                             const std::vector<std::string>& warnings) {
        platform::SetSettingsFile(settingsDir_.filePath("reopening.ini").toStdString());
        const std::string path = settingsDir_.filePath("reopening.VPQ").toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        const std::size_t events = responder_.Log().size();
        const bool opened = Form1->LoadProject(path);
        std::string changes;
        const std::vector<ScriptedResponder::Event>& log = responder_.Log();
        std::size_t warned = 0;
        for (std::size_t i = events; i < log.size(); ++i) {
            if (log[i].kind != ScriptedResponder::Event::Kind::Message) continue;
            if (warned < warnings.size() && log[i].message.text == warnings[warned])
                ++warned;
            else
                changes += "File > Open said " + Quoted(log[i].message.text) + "\n";
        }
        for (; warned < warnings.size(); ++warned)
            changes += "File > Open did not say " + Quoted(warnings[warned]) + "\n";
        if (!opened || !ProjectRoot) return changes + "File > Open refused the file\n";
        const std::string differences = ReopeningDifferences(built, ReopeningImage(*ProjectRoot));
        if (!differences.empty())
            return changes + "The project differs from its File > Save and File > Open:\n" +
                   differences;
        if (!changes.empty()) return changes;
        std::string refusal;
        const std::string reopened = FileOfTree(refusal);
        if (reopened != bytes)
            changes = "File > Open of the saved project saves otherwise:\n" +
                      ProjectFileDifferences(reopened, bytes, 20);
        return changes;
    }

    // --- The user's answers ---

    int Answer(const platform::MessageRecord& message) {
        if (++messagesInStep_ > 400) {
            // A message that comes back whatever the answer: the program would never let go.
            std::cerr << "Messages without end: " << Quoted(message.text) << "\n" << Replay();
            std::abort();
        }
        if (messagesInStep_ == 60) ADD_FAILURE() << "Messages repeat: " << Quoted(message.text);
        // The line entered to stay near the deviation limit is kept as it is.
        if (keepDeviation_ && message.text.rfind("Отклонение напряжения на потребителе", 0) == 0)
            return platform::mrNo;
        const std::vector<int> answers = ScriptedResponder::AnswersOf(message.buttons);
        // After many messages in one step, the answer that declines.
        if (messagesInStep_ >= 60 || stopped_) return answers.back();
        return OneOf(answers);
    }

    void Escape(QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); }
    // The window manager's close box.
    static bool HasCloseBox(const QWidget& window) {
        const Qt::WindowFlags flags = window.windowFlags();
        return !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowCloseButtonHint);
    }
    void CloseBox(QWidget& window) { window.close(); }

    // Escape or the close box, as the window offers them.
    std::string LeaveAtRandom(QWidget& window) {
        if (!HasCloseBox(window) || Chance(50)) {
            Escape(window);
            return "Escape";
        }
        CloseBox(window);
        return "close box";
    }

    // The user's hands, as far as the control lets them.
    std::string TypeInto(QLineEdit* edit, const std::string& text) {
        if (!Usable(edit)) return "";
        Type(edit, text);
        return " " + edit->objectName().toStdString() + "=" + Quoted(TextOf(edit));
    }
    std::string ChooseAny(QComboBox* list, unsigned skipPercent = 5) {
        if (!Usable(list) || list->count() == 0 || Chance(skipPercent)) return "";
        return ChooseItem(list,
                          list->itemText(static_cast<int>(Pick(list->count()))).toStdString());
    }
    std::string ChooseItem(QComboBox* list, const std::string& item) {
        if (!Usable(list)) return "";
        Choose(list, item);
        return " " + list->objectName().toStdString() + "=" + Quoted(item);
    }
    std::string Press(QAbstractButton* button) {
        if (!Usable(button)) return " (" + button->text().toStdString() + " not usable)";
        Click(button);
        return "";
    }

    // --- Entries, mostly valid ---

    std::string Fresh(const std::string& prefix) { return prefix + IntToStr(++fresh_); }
    std::string NameText(const std::string& prefix, const std::vector<std::string>& taken) {
        if (Chance(6)) return "";
        if (!taken.empty() && Chance(8)) return OneOf(taken);
        return Fresh(prefix);
    }
    std::string LengthText() {
        const unsigned r = Pick(100);
        if (r < 4) return "";
        if (r < 7) return "дл";
        if (r < 10) return "-" + IntToStr(1 + static_cast<int>(Pick(50)));
        if (r < 13) return "90000";
        if (r < 16) return "12,5";
        return IntToStr(1 + static_cast<int>(Pick(120)));
    }
    std::string PowerText() {
        const unsigned r = Pick(100);
        if (r < 3) return "";
        if (r < 6) return "кВт";
        if (r < 9) return "0";
        if (r < 11) return "-3";
        if (r < 14) return "5000";
        if (r < 17) return "150";
        return IntToStr(static_cast<int>(Pick(25))) + "," + IntToStr(1 + static_cast<int>(Pick(9)));
    }
    std::string CosText() {
        if (Chance(88)) return OneOf<std::string>({"1", "0,9", "0,8", "0,7", "0,6", "0,5"});
        return OneOf<std::string>({"", "1,2", "0", "а", "-0,5"});
    }
    std::string TemperatureText(const std::string& usual) {
        if (Chance(85)) return usual;
        return OneOf<std::string>({"", "t", "51", "-6", "50", "-5", "20,5"});
    }
    std::string NumberText(const std::function<bool(int)>& taken) {
        const unsigned r = Pick(100);
        if (r < 4) return "";
        if (r < 7) return "№";
        if (r < 9) return "0";
        if (r < 14) {
            for (int n = 1; n < 40; ++n)
                if (taken(n)) return IntToStr(n);
        }
        for (int tries = 0; tries < 50; ++tries) {
            const int n = 1 + static_cast<int>(Pick(30));
            if (!taken(n)) return IntToStr(n);
        }
        return IntToStr(100 + fresh_++);
    }
    std::string DemandText() {
        if (Chance(85)) return OneOf<std::string>({"1", "0,9", "0,8", "0,7", "0,5"});
        return OneOf<std::string>({"", "к", "1,5", "0", "-0,5"});
    }
    std::string PhasePowerText() {
        if (Chance(85))
            return IntToStr(static_cast<int>(Pick(8))) + "," +
                   IntToStr(1 + static_cast<int>(Pick(9)));
        return OneOf<std::string>({"", "x", "0", "-1"});
    }

    // --- Modal windows ---

    int DriveModal(QDialog& dialog) {
        const std::string kind = dialog.metaObject()->className();
        Note("window " + kind + " " + Quoted(dialog.windowTitle().toStdString()));
        if (stopped_) {
            dialog.hide();
            return mrCancel;
        }
        dialog.show();
        ++depth_;
        if (kind == "TShiti" && Shiti->CurrentLayout() == TShiti::Layout::Connection)
            DriveConnectionWindow();
        else if (kind == "TShiti")
            DriveNewPanelWindow();
        else if (kind == "TFormMagistral")
            DriveTrunkDialog();
        else if (kind == "TPowerSystem")
            DrivePowerSystem();
        else if (kind == "TInsertAvtomat")
            DriveBreakerDialog();
        else if (kind == "TNotSimmetr_2F")
            DriveUnbalanced(dialog, {NotSimmetr_2F->Edit1, NotSimmetr_2F->Edit2},
                            {NotSimmetr_2F->Edit3, NotSimmetr_2F->Edit4}, NotSimmetr_2F->Button1);
        else if (kind == "TNotSimmetr_3F")
            DriveUnbalanced(dialog,
                            {NotSimmetr_3F->Edit1, NotSimmetr_3F->Edit2, NotSimmetr_3F->Edit3},
                            {NotSimmetr_3F->Edit4, NotSimmetr_3F->Edit5, NotSimmetr_3F->Edit6},
                            NotSimmetr_3F->Button1);
        else if (Dan1->DeviationForm.data() == &dialog)
            DriveDeviationDialog(dialog);
        else
            Note("  " + LeaveAtRandom(dialog));
        --depth_;
        if (dialog.isVisible()) {
            if (!stopped_) ADD_FAILURE() << "The window " << kind << " cannot be left";
            dialog.hide();
            StopOnFailure();
        }
        return mrNone;
    }

    // The connection window of File > New and "Установка щитов": a few connections, then
    // "Закрыть", Escape or the close box.
    void DriveConnectionWindow() {
        const int connections = 2 + static_cast<int>(Pick(7));
        for (int i = 0; i < connections && !stopped_; ++i) {
            const bool anySwitchboard = Shiti->ComboBox2->count() > 0;
            if (!anySwitchboard || Chance(20))
                ConnectSwitchboardAtRandom();
            else
                ConnectPanelAtRandom();
        }
        const unsigned r = Pick(100);
        const std::string how = r < 80 ? "Закрыть" : r < 90 ? "Escape" : "close box";
        Run("connection window: " + how, Accepted(), false, [&] {
            if (how == "Закрыть")
                Press(Shiti->Button1);
            else if (how == "Escape")
                Escape(*Shiti);
            else
                CloseBox(*Shiti);
        });
    }

    void ConnectSwitchboardAtRandom() {
        std::string entered;
        if (!Shiti->RadioButton1->isChecked()) Click(Shiti->RadioButton1);
        entered += TypeInto(Shiti->Edit2, NumberText([](int n) {
                                return SwitchboardNumberTaken(n, INT_MIN) ||
                                       Listed(Items(*Shiti->ComboBox2), IntToStr(n));
                            }));
        entered += TypeInto(Shiti->Edit3, LengthText());
        entered += ChooseAny(Shiti->ComboBox4);
        entered += ChooseAny(Shiti->ComboBox1);
        entered += TypeInto(Shiti->Edit6, TemperatureText("15"));
        entered += TypeInto(Shiti->Edit7, NameText("КГ", Shiti->CableNames));
        int number = 0;
        const std::string numberText = TextOf(Shiti->Edit2);
        const bool invalid = !IsWhole(numberText, number) || number == 0 ||
                             SwitchboardNumberTaken(number, INT_MIN) ||
                             Listed(Items(*Shiti->ComboBox2), numberText) ||
                             Shiti->ComboBox1->currentIndex() < 0 ||
                             TemperatureInvalid(TextOf(Shiti->Edit6)) ||
                             LengthInvalid(Shiti->Edit3) || CableInvalid(TextOf(Shiti->Edit7), "");
        Run("switchboard:" + entered + ", Соединить", RefusedUnlessAdded(), invalid,
            [&] { Press(Shiti->Button2); });
    }

    void ConnectPanelAtRandom() {
        std::string entered;
        if (!Shiti->RadioButton2->isChecked()) Click(Shiti->RadioButton2);
        entered += ChooseAny(Shiti->ComboBox2);
        entered +=
            TypeInto(Shiti->Edit1, NumberText([](int n) { return PanelNumberTaken(n, INT_MIN); }));
        entered += TypeInto(Shiti->Edit4, LengthText());
        if (Usable(Shiti->RadioGroup1Item1) && Chance(30)) {
            entered += " Магистральная";
            Note("panel: Магистральная");
            Click(Shiti->RadioGroup1Item1);
        }
        entered += ChooseAny(Shiti->ComboBox5);
        entered += ChooseAny(Shiti->ComboBox3);
        entered += TypeInto(Shiti->Edit5, TemperatureText("25"));
        entered += TypeInto(Shiti->Edit8, NameText("КЩ", Shiti->CableNames));
        int number = 0;
        const bool invalid =
            !IsWhole(TextOf(Shiti->Edit1), number) || number == 0 ||
            PanelNumberTaken(number, INT_MIN) || Shiti->ComboBox2->currentIndex() < 0 ||
            Shiti->ComboBox3->currentIndex() < 0 || TemperatureInvalid(TextOf(Shiti->Edit5)) ||
            LengthInvalid(Shiti->Edit4) || CableInvalid(TextOf(Shiti->Edit8), "");
        Run("panel:" + entered + ", Соединить", RefusedUnlessAdded(), invalid,
            [&] { Press(Shiti->Button4); });
    }

    static bool LengthInvalid(const QLineEdit* edit) {
        const std::string text = TextOf(edit);
        return text.empty() || !IsNumber(text);
    }
    static bool CableInvalid(const std::string& name, const std::string& own) {
        return name.empty() || (name != own && Listed(Shiti->CableNames, name));
    }

    // The reduced connection window of the new-panel remedy.
    void DriveNewPanelWindow() {
        for (int attempt = 0; attempt < 3 && Shiti->isVisible() && !stopped_; ++attempt) {
            if (Chance(20)) break;
            std::string entered;
            entered += TypeInto(Shiti->Edit1,
                                NumberText([](int n) { return PanelNumberTaken(n, INT_MIN); }));
            entered += ChooseAny(Shiti->ComboBox5, 60);
            entered += ChooseAny(Shiti->ComboBox3, 60);
            entered += TypeInto(Shiti->Edit8, NameText("КЩ", Shiti->CableNames));
            Note("new panel:" + entered + ", Соединить");
            Press(Shiti->Button4);
        }
        if (Shiti->isVisible()) Note(LeaveAtRandom(*Shiti));
        if (Shiti->isVisible()) CloseBox(*Shiti);
    }

    void DriveTrunkDialog() {
        TFormMagistral& d = *FormMagistral;
        for (int attempt = 0; attempt < 4 && d.isVisible() && !stopped_; ++attempt) {
            if (attempt < 3 && Chance(15)) {
                Note(LeaveAtRandom(d));
                continue;
            }
            std::string entered = ChooseAny(d.ComboBox1, attempt < 3 ? 10 : 0);
            if (Usable(d.RadioGroup1Item0) && Chance(50)) {
                QAbstractButton* cable = Chance(50) ? d.RadioGroup1Item0 : d.RadioGroup1Item1;
                Click(cable);
                entered += " " + cable->text().toStdString();
            }
            Note("trunk:" + entered + ", OK");
            Press(d.Button1);
        }
        if (d.isVisible()) Escape(d);
    }

    void DrivePowerSystem() {
        TPowerSystem& d = *PowerSystem;
        for (int attempt = 0; attempt < 4 && d.isVisible() && !stopped_; ++attempt) {
            std::string entered;
            if (Chance(50)) entered += ChooseAny(d.ComboBox5, 0);
            if (Chance(15))
                entered +=
                    TypeInto(d.Edit1, Chance(70) ? OneOf<std::string>({"180", "50", "500", "20"})
                                                 : OneOf<std::string>({"", "мва", "0", "-5"}));
            const unsigned r = attempt == 3 ? 99 : Pick(100);
            if (r < 80) {
                Run("power system:" + entered + ", Применить",
                    RefusedIfSaid([&d] { return d.isVisible(); }), false,
                    [&] { Press(d.Button1); });
            } else {
                const std::string how = r < 90 ? "отмена" : "Escape";
                Run("power system:" + entered + ", " + how, Refused(), false, [&] {
                    if (how == "отмена")
                        Press(d.Button2);
                    else
                        Escape(d);
                });
            }
        }
    }

    void DriveBreakerDialog() {
        TInsertAvtomat& d = *InsertAvtomat;
        for (int attempt = 0; attempt < 4 && d.isVisible() && !stopped_; ++attempt) {
            if (attempt < 3 && Chance(4)) {
                Note("breaker " + Quoted(d.GroupBox1->title().toStdString()) + ": " +
                     LeaveAtRandom(d));
                continue;
            }
            std::string entered = ChooseAny(d.ComboBox1, attempt < 3 ? 5 : 0);
            Note("breaker " + Quoted(d.GroupBox1->title().toStdString()) + ":" + entered +
                 ", Установить");
            Press(d.Button2);
        }
    }

    void DriveUnbalanced(QDialog& dialog, const std::vector<QLineEdit*>& powers,
                         const std::vector<QLineEdit*>& cosines, QAbstractButton* ok) {
        for (int attempt = 0; attempt < 5 && dialog.isVisible() && !stopped_; ++attempt) {
            if (attempt == 1 && Chance(20)) {
                Note("per phase: " + LeaveAtRandom(dialog));
                continue;
            }
            const bool sure = attempt >= 3;
            std::string entered;
            for (QLineEdit* edit : powers)
                entered += TypeInto(edit, sure ? "1,5" : PhasePowerText());
            for (QLineEdit* edit : cosines) entered += TypeInto(edit, sure ? "0,9" : CosText());
            Note("per phase:" + entered + ", Ok");
            Press(ok);
        }
    }

    void DriveDeviationDialog(QDialog& dialog) {
        for (int attempt = 0; attempt < 4 && dialog.isVisible() && !stopped_; ++attempt) {
            if (attempt < 3 && Chance(15)) {
                Note("deviation limit: " + LeaveAtRandom(dialog));
                continue;
            }
            const std::string limit = attempt < 3 && Chance(15)
                                          ? OneOf<std::string>({"", "x"})
                                          : OneOf<std::string>({"-2,5", "-4", "3", "5", "-1"});
            Note("deviation limit:" + TypeInto(Dan1->DeviationEdit, limit) + ", Ok");
            Press(Dan1->DeviationButton);
        }
    }

    // --- Windows the main window leaves open ---

    bool GroupEditorShown() const { return Dan1->isVisible() && Form3->GroupEditMode; }
    bool ConnectionEditorShown() const {
        return Shiti->isVisible() && (Shiti->CurrentLayout() == TShiti::Layout::PanelEdit ||
                                      Shiti->CurrentLayout() == TShiti::Layout::SwitchboardEdit);
    }

    void NextStep() {
        if (!ProjectRoot)
            NewProjectStep();
        else if (GroupEditorShown())
            GroupEditorStep();
        else if (Dan1->isVisible())
            GroupLineStep();
        else if (ConnectionEditorShown() && Shiti->CurrentLayout() == TShiti::Layout::PanelEdit)
            PanelEditorStep();
        else if (ConnectionEditorShown())
            SwitchboardEditorStep();
        else if (Form3->isVisible())
            EditWindowStep();
        else
            MainMenuStep();
    }

    void NewProjectStep() {
        Run("File > New", Accepted(), false, [] { Form1->New1->trigger(); });
    }

    void MainMenuStep() {
        // The general scheme shown again now and then, drawn apart like the file commands; it
        // changes nothing in the file.
        if (schemeViews_() % 100 < 8)
            return Run("Схемы > Схема сети", Refused(), false, [] { Form1->N63->trigger(); });
        const unsigned r = Pick(100);
        if (r < 4) return NewProjectStep();
        if (r < 16) return Run("Установка щитов", Accepted(), false, [] { Form1->N21->trigger(); });
        if (r < 55)
            return Run("Подключение групп", Refused(), false, [] { Form1->N11->trigger(); });
        if (r < 72)
            return Run("Редактирование > Группы", Refused(), false, [] { Form1->N25->trigger(); });
        if (r < 85)
            return Run("Редактирование > Щиты", Refused(), false, [] { Form1->N4->trigger(); });
        if (r < 94)
            return Run("Редактирование > Грщ", Refused(), false, [] { Form1->N30->trigger(); });
        // Which of the file commands: drawn apart, so that a run goes as it went before these
        // commands came in until the first of them.
        const unsigned f = fileCommands_() % 100;
        FileCommandStep(f);
    }

    // File > Save (f below 50), Save As (below 75) or Open.
    void FileCommandStep(unsigned f) {
        if (f < 50) return Run("File > Save", Accepted(), false, [] { Form1->Save1->trigger(); });
        if (f < 75)
            return Run("File > Save As", Accepted(), false, [] { Form1->SaveAs->trigger(); });
        Run("File > Open", Accepted(), false, [] { Form1->Open1->trigger(); });
    }

    // The group line window entering new lines.
    void GroupLineStep() {
        TDan1& d = *Dan1;
        // The main window's commands while the window stays open beside it: the file commands
        // mostly, now and then any other.
        const unsigned f = fileCommands_() % 100;
        if (f < 6) return FileCommandStep(f * 100 / 6);
        if (f < 9) return MainMenuStep();
        const unsigned r = Pick(100);
        if (r >= 84) {
            const std::string how = r < 90 ? "закрыть" : r < 95 ? "Escape" : "close box";
            return Run("group lines: " + how, Accepted(), false, [&] {
                if (how == "закрыть")
                    Press(d.ok);
                else if (how == "Escape")
                    Escape(d);
                else
                    CloseBox(d);
            });
        }
        if (nearTheLimit_ && nearTheLimitSteps_() % 100 < 20 && LinesNearTheLimit()) return;
        EnterGroupLine({});
    }

    // What a group line's entries take in place of a random choice, where set.
    struct LineChoices {
        std::string what = "group line";
        std::optional<std::string> panel, conductors, length, power, cosPhi;
    };

    // A new line entered in the group line window, "Применить".
    void EnterGroupLine(const LineChoices& choices) {
        TDan1& d = *Dan1;
        std::string entered;
        entered += choices.panel ? ChooseItem(d.ComboBox2, *choices.panel) : ChooseAny(d.ComboBox2);
        entered += choices.conductors ? ChooseItem(d.ComboBox1, *choices.conductors)
                                      : ChooseAny(d.ComboBox1);
        entered += TypeInto(d.Edit4, choices.length ? *choices.length : LengthText());
        if (Usable(d.RadioButton2) && Chance(30)) {
            // Already chosen, the choice opens no per-phase dialog.
            const std::string again = d.RadioButton2->isChecked() ? " (already chosen)" : "";
            Note("group line: Несимметричная" + again);
            entered += " Несимметричная" + again;
            Click(d.RadioButton2);
        } else if (d.RadioButton2->isChecked() && Usable(d.RadioButton1)) {
            entered += " Симметричная";
            Click(d.RadioButton1);
        }
        entered += TypeInto(d.Edit2, choices.power ? *choices.power : PowerText());
        entered += TypeInto(d.Edit1, choices.cosPhi ? *choices.cosPhi : CosText());
        entered += TypeInto(d.Edit6, NameText("Л", d.GroupNames));
        entered += TypeInto(d.Edit5, TemperatureText("25"));
        entered += ChooseAny(d.ComboBox3);
        entered += ChooseAny(d.ComboBox4);
        entered += TypeInto(d.Edit7, NameText("К", Shiti->CableNames));
        const bool invalid = d.ComboBox2->currentIndex() < 0 || LineEntriesInvalid("", "");
        const std::size_t from = responder_.Log().size();
        Run(choices.what + ":" + entered + ", Применить", RefusedUnlessAdded(), invalid, [&] {
            Press(d.sledychi);
            if (invalid && !stopped_ && d.ComboBox2->currentIndex() >= 0) {
                // The user is told why, and the window stays for the next try.
                EXPECT_TRUE(MessageShownSince(from))
                    << "An invalid line was refused without a word";
                EXPECT_TRUE(d.isVisible()) << "The group line window closed on an invalid line";
            }
        });
    }

    // A single-phase line long and loaded enough to come out near the deviation at which a
    // refresh raises sections, on a panel of one switchboard, kept as it is ("Нет" to reducing
    // its deviation); File > Save, which settles the project; then a heavier line on a panel of
    // another switchboard. The load it adds worsens the first line by the transformer's share of
    // the loss alone, in a refresh that walks the first line's switchboard for the project's
    // load. False, and nothing done, when the window lists no panels of two switchboards.
    bool LinesNearTheLimit() {
        const std::vector<std::string> listed = Items(*Dan1->ComboBox2);
        std::vector<std::vector<std::string>> bySwitchboard;
        for (const TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot)) {
            std::vector<std::string> panels;
            for (const TSitid* p : chains::PanelsOf(*sw))
                if (Listed(listed, PanelListItem(*p))) panels.push_back(PanelListItem(*p));
            if (!panels.empty()) bySwitchboard.push_back(panels);
        }
        if (bySwitchboard.size() < 2) return false;
        const std::size_t near = Pick(bySwitchboard.size());
        std::size_t other = Pick(bySwitchboard.size() - 1);
        if (other >= near) ++other;
        LineChoices nearLine;
        nearLine.what = "group line near the limit";
        nearLine.panel = OneOf(bySwitchboard[near]);
        nearLine.conductors = "2";
        nearLine.length = IntToStr(50 + static_cast<int>(Pick(81)));
        nearLine.power =
            IntToStr(2 + static_cast<int>(Pick(4))) + "," + IntToStr(static_cast<int>(Pick(10)));
        nearLine.cosPhi = OneOf<std::string>({"1", "0,9"});
        keepDeviation_ = true;
        EnterGroupLine(nearLine);
        keepDeviation_ = false;
        if (stopped_ || !Dan1->isVisible() || GroupEditorShown()) return true;
        FileCommandStep(0);
        if (stopped_ || !Dan1->isVisible() || GroupEditorShown()) return true;
        LineChoices elsewhere;
        elsewhere.what = "group line elsewhere";
        elsewhere.panel = OneOf(bySwitchboard[other]);
        elsewhere.power = IntToStr(8 + static_cast<int>(Pick(15)));
        EnterGroupLine(elsewhere);
        return true;
    }

    // The checks of a group line's entries that need no calculation; `ownName` and `ownCable`
    // are the edited line's own.
    bool LineEntriesInvalid(const std::string& ownName, const std::string& ownCable) const {
        const TDan1& d = *Dan1;
        double cosPhi = 0;
        double power = 0;
        int length = 0;
        const std::string name = TextOf(d.Edit6);
        const bool cosInvalid =
            !platform::TryStrToFloat(TextOf(d.Edit1), cosPhi) || cosPhi > 1 || cosPhi <= 0;
        // A negative power is no load: refused like none. An unbalanced line of three or four
        // conductors has the power of its phases, which their dialog checks, whatever is typed.
        const bool unbalanced = d.RadioButton2->isChecked() && d.ComboBox1->currentIndex() > 0;
        const bool powerInvalid =
            !unbalanced && (!platform::TryStrToFloat(TextOf(d.Edit2), power) || power <= 0);
        return d.ComboBox1->currentIndex() < 0 || cosInvalid || !IsWhole(TextOf(d.Edit4), length) ||
               TemperatureInvalid(TextOf(d.Edit5)) || powerInvalid ||
               d.ComboBox3->currentIndex() < 0 || d.ComboBox4->currentIndex() < 0 || name.empty() ||
               (name != ownName && Listed(d.GroupNames, name)) ||
               CableInvalid(TextOf(d.Edit7), ownCable);
    }

    // The edit window: a choice in its lists, then one of its buttons, Escape or the close box.
    void EditWindowStep() {
        TForm3& f = *Form3;
        std::string chosen = ChooseAny(f.ComboBox4, 3);
        if (Usable(f.ComboBox3)) chosen += ChooseAny(f.ComboBox3, 3);
        const std::string window = f.windowTitle().toStdString();
        const unsigned r = Pick(100);
        if (r < 55) {
            Run(window + ":" + chosen + ", Изменить", Refused(), false, [&] {
                Press(f.Button5);
                RememberEdited();
            });
        } else if (r < 72) {
            Run(window + ":" + chosen + ", Удалить", Accepted(), false, [&] { Press(f.Button3); });
        } else {
            const std::string how = r < 85 ? "Закрыть" : r < 93 ? "Escape" : "close box";
            Run(window + ":" + chosen + ", " + how, Refused(), false, [&] {
                if (how == "Закрыть")
                    Press(f.Button4);
                else if (how == "Escape")
                    Escape(f);
                else
                    CloseBox(f);
            });
        }
    }

    // The edited element's own number and names, which the edit may keep.
    void RememberEdited() {
        ownName_ = TextOf(Dan1->Edit6);
        ownCable_ = GroupEditorShown() ? TextOf(Dan1->Edit7) : "";
        ownPanel_ = INT_MIN;
        ownSwitchboard_ = INT_MIN;
        if (!ConnectionEditorShown()) return;
        if (Shiti->CurrentLayout() == TShiti::Layout::PanelEdit) {
            ownPanel_ = Form3->SavedPanel ? Form3->SavedPanel->PanelNumber : INT_MIN;
            ownCable_ = TextOf(Shiti->Edit8);
        } else {
            ownSwitchboard_ =
                Form3->SavedSwitchboard ? Form3->SavedSwitchboard->SwitchboardNumber : INT_MIN;
            ownCable_ = TextOf(Shiti->Edit7);
        }
    }

    // How an editor is left: mostly its "Изменить", else its "Отменить", Escape or the close
    // box.
    template <class Change>
    void LeaveEditor(const std::string& editor, const std::string& entered, bool invalid,
                     QAbstractButton* apply, QAbstractButton* cancel, QWidget& window,
                     Change stillOpen) {
        const unsigned r = Pick(100);
        if (r < 72)
            return Run(editor + ":" + entered + ", Изменить", RefusedIfTakenBack(stillOpen),
                       invalid, [&] { Press(apply); });
        const std::string how = r < 84   ? cancel->text().toStdString()
                                : r < 92 ? "Escape"
                                         : "close box";
        Run(editor + ":" + entered + ", " + how, Refused(), false, [&] {
            if (r < 84)
                Press(cancel);
            else if (r < 92)
                Escape(window);
            else
                CloseBox(window);
        });
    }

    void GroupEditorStep() {
        TDan1& d = *Dan1;
        std::string entered;
        if (Chance(10)) entered += ChooseAny(d.ComboBox1, 0);
        if (Chance(30)) entered += TypeInto(d.Edit4, LengthText());
        if (Usable(d.RadioButton2) && Chance(15)) {
            // Already chosen, the choice opens no per-phase dialog.
            const std::string again = d.RadioButton2->isChecked() ? " (already chosen)" : "";
            Note("group editor: Несимметричная" + again);
            entered += " Несимметричная" + again;
            Click(d.RadioButton2);
        } else if (Usable(d.RadioButton1) && d.RadioButton2->isChecked() && Chance(15)) {
            entered += " Симметричная";
            Click(d.RadioButton1);
        }
        if (Chance(35)) entered += TypeInto(d.Edit2, PowerText());
        if (Chance(20)) entered += TypeInto(d.Edit1, CosText());
        if (Chance(20)) entered += TypeInto(d.Edit6, NameText("Л", d.GroupNames));
        if (Chance(10)) entered += TypeInto(d.Edit5, TemperatureText("25"));
        if (Chance(15) || d.ComboBox3->currentIndex() < 0) entered += ChooseAny(d.ComboBox3);
        if (Chance(15) || d.ComboBox4->currentIndex() < 0) entered += ChooseAny(d.ComboBox4);
        if (Chance(20)) entered += TypeInto(d.Edit7, NameText("К", Shiti->CableNames));
        const bool invalid = LineEntriesInvalid(ownName_, ownCable_);
        LeaveEditor("group editor", entered, invalid, d.cancel, d.Button1, d,
                    [this] { return GroupEditorShown(); });
    }

    void PanelEditorStep() {
        TShiti& s = *Shiti;
        std::string entered;
        if (Chance(25))
            entered += TypeInto(
                s.Edit1, NumberText([this](int n) { return PanelNumberTaken(n, ownPanel_); }));
        if (Chance(30)) entered += TypeInto(s.Edit4, LengthText());
        if (Chance(30)) entered += TypeInto(s.Edit9, DemandText());
        if (Chance(15)) entered += ChooseAny(s.ComboBox5);
        if (Chance(15) || s.ComboBox3->currentIndex() < 0) entered += ChooseAny(s.ComboBox3);
        if (Chance(10)) entered += TypeInto(s.Edit5, TemperatureText("25"));
        if (Chance(20)) entered += TypeInto(s.Edit8, NameText("КЩ", s.CableNames));
        int number = 0;
        double factor = 0;
        const std::string length = TextOf(s.Edit4);
        const bool invalid =
            LengthInvalid(s.Edit4) || length == "0" ||
            !platform::TryStrToFloat(TextOf(s.Edit9), factor) || factor > 1 || factor <= 0 ||
            s.ComboBox3->currentIndex() < 0 || !IsWhole(TextOf(s.Edit1), number) || number == 0 ||
            PanelNumberTaken(number, ownPanel_) || TemperatureInvalid(TextOf(s.Edit5)) ||
            CableInvalid(TextOf(s.Edit8), ownCable_);
        LeaveEditor("panel editor", entered, invalid, s.Button6, s.Button5, s,
                    [this] { return ConnectionEditorShown(); });
    }

    void SwitchboardEditorStep() {
        TShiti& s = *Shiti;
        std::string entered;
        if (Chance(25))
            entered += TypeInto(s.Edit2, NumberText([this](int n) {
                                    return SwitchboardNumberTaken(n, ownSwitchboard_);
                                }));
        if (Chance(30)) entered += TypeInto(s.Edit3, LengthText());
        if (Chance(15)) entered += ChooseAny(s.ComboBox4);
        if (Chance(15) || s.ComboBox1->currentIndex() < 0) entered += ChooseAny(s.ComboBox1);
        if (Chance(10)) entered += TypeInto(s.Edit6, TemperatureText("15"));
        if (Chance(20)) entered += TypeInto(s.Edit7, NameText("КГ", s.CableNames));
        int number = 0;
        const bool invalid = LengthInvalid(s.Edit3) || !IsWhole(TextOf(s.Edit2), number) ||
                             number == 0 || SwitchboardNumberTaken(number, ownSwitchboard_) ||
                             TemperatureInvalid(TextOf(s.Edit6)) ||
                             s.ComboBox1->currentIndex() < 0 ||
                             CableInvalid(TextOf(s.Edit7), ownCable_);
        LeaveEditor("switchboard editor", entered, invalid, s.Button7, s.Button3, s,
                    [this] { return ConnectionEditorShown(); });
    }

    // The windows left open are closed as the user closes them before the last save.
    void CloseOpenWindows() {
        for (int i = 0; i < 6 && !stopped_; ++i) {
            if (GroupEditorShown())
                Run("group editor: Отменa", Refused(), false, [] { Click(Dan1->Button1); });
            else if (Dan1->isVisible())
                Run("group lines: закрыть", Accepted(), false, [] { Click(Dan1->ok); });
            else if (ConnectionEditorShown())
                Run("editor: Отменить", Refused(), false, [] {
                    Click(Shiti->CurrentLayout() == TShiti::Layout::PanelEdit ? Shiti->Button5
                                                                              : Shiti->Button3);
                });
            else if (Form3->isVisible())
                Run("edit window: Закрыть", Refused(), false, [] { Click(Form3->Button4); });
            else
                return;
        }
    }

    std::mt19937 rng_;
    std::mt19937 fileCommands_;
    std::mt19937 schemeViews_;
    // Whether the group line window now and then enters lines near the deviation limit (see
    // LinesNearTheLimit), drawn apart so that the runs without them go as they went.
    bool nearTheLimit_ = false;
    std::mt19937 nearTheLimitSteps_;
    // "Нет" to reducing the deviation of the line being entered.
    bool keepDeviation_ = false;
    int stepsWanted_ = 0;
    int step_ = 0;
    int depth_ = 0;
    int fresh_ = 0;
    int files_ = 0;
    // The files this run's save dialogs were answered with.
    std::vector<std::string> savedFiles_;
    int messagesInStep_ = 0;
    bool stopped_ = false;
    const bool goOn_ = GoOnAfterFailures();
    int failuresSeen_ = 0;
    int failedSteps_ = 0;
    std::string lastStep_;
    bool changedInside_ = false;
    std::size_t seenEvents_ = 0;
    std::vector<std::string> log_;
    // The steps running, the outermost first: their numbers and texts.
    std::vector<std::pair<int, std::string>> running_;
    // What the checked refreshes found that the steps have looked at.
    std::size_t unsaidSeen_ = 0;
    std::string ownName_;
    std::string ownCable_;
    int ownPanel_ = INT_MIN;
    int ownSwitchboard_ = INT_MIN;
    // The step and the bytes File > Save would write after it, for each step.
    struct FileAfterStep {
        std::string step;
        std::string bytes;
    };
    std::vector<FileAfterStep> fileAfterEachStep_;
    // What the last copy found, and the file of the tree as it stood then (unsettled).
    std::optional<CopyCheck> lastCheck_;
    std::string lastCheckedTree_;
    bool copyRefusedSaid_ = false;
    // The refreshes as the run makes them: limited to the changes (the program's way) or not.
    bool fasterPath_ = true;
    // Whether the copy holds each step against the results windows, a full refresh and File >
    // Open, or only settles and saves it.
    bool checkSteps_ = true;

    // The run made again from its first step, with the same seed, on a fresh application.
    void StartAgain() {
        TearDown();
        SetUp();
        step_ = depth_ = fresh_ = files_ = messagesInStep_ = failedSteps_ = 0;
        stopped_ = changedInside_ = false;
        failuresSeen_ = FailuresSoFar();
        lastStep_.clear();
        seenEvents_ = responder_.Log().size();
        log_.clear();
        running_.clear();
        ownName_.clear();
        ownCable_.clear();
        ownPanel_ = ownSwitchboard_ = INT_MIN;
        fileAfterEachStep_.clear();
        savedFiles_.clear();
        lastCheck_.reset();
        lastCheckedTree_.clear();
    }

public:
    void RunAll() {
        while (step_ < stepsWanted_ && !stopped_) NextStep();
        CloseOpenWindows();
        if (goOn_ && failedSteps_ > 0 && !stopped_) ADD_FAILURE() << "All " << Replay();
        if (stopped_ || !ProjectRoot) return;
        Note("save as, open again");
        const std::string differences = DifferencesAfterReopening("reopened.VPQ");
        EXPECT_EQ(differences, "") << "The project differs from its save-and-reopen"
                                   << (goOn_ ? "\nafter " + Replay() : "");
        StopOnFailure();
    }
};

TEST_P(RandomOperations, KeepTheProjectWhole) {
    RunAll();
}

namespace {

// "seed4".
std::string SeedName(const ::testing::TestParamInfo<unsigned>& info) {
    return "seed" + std::to_string(info.param);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Seeds, RandomOperations, ::testing::ValuesIn(Seeds()), SeedName);

// The same seeded run twice: once the way every refresh selected every switchboard and every
// lookup read its table, once as the program runs now, leaving alone what a change did not
// reach and keeping what a pass read. The file File > Save would write is the same after every
// step (its copy only settles and saves: the run of the seed above checks the rest).
class FasterPathOfRandomOperations : public RandomOperations {
protected:
    // The files are compared here; the runs of the same seeds above check each step.
    FasterPathOfRandomOperations() { checkSteps_ = false; }
    void TearDown() override {
        UseFasterPath(true);
        RandomOperations::TearDown();
    }
    void CompareWithTheFullPath();
};

TEST_P(FasterPathOfRandomOperations, GivesTheFilesOfTheFullPath) {
    CompareWithTheFullPath();
}

void FasterPathOfRandomOperations::CompareWithTheFullPath() {
    UseFasterPath(false);
    fasterPath_ = false;
    RunAll();
    const std::vector<FileAfterStep> full = fileAfterEachStep_;
    ASSERT_FALSE(HasFailure());
    // A run may end with no project open (its last File > New or Open declined).
    const bool projectOpen = ProjectRoot != nullptr;
    const TreeImage fullTree = projectOpen ? ImageOf(*ProjectRoot) : TreeImage{};
    StartAgain();
    UseFasterPath(true);
    fasterPath_ = true;
    // Every row of the scheme taken over unread is read all the same and compared.
    SchemeDrawnForSettling::CheckRowsTakenOver(true);
    const int differentBefore = SchemeDrawnForSettling::RowsTakenOverDifferent();
    RunAll();
    SchemeDrawnForSettling::CheckRowsTakenOver(false);
    EXPECT_EQ(SchemeDrawnForSettling::RowsTakenOverDifferent(), differentBefore)
        << "rows or switchboards of the scheme taken over differ from what drawing them gives";
    const std::vector<FileAfterStep>& faster = fileAfterEachStep_;
    ASSERT_EQ(faster.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i)
        ASSERT_EQ(ProjectFileDifferences(faster[i].bytes, full[i].bytes, 20), "")
            << "the files differ after check " << i + 1 << " of seed " << GetParam() << ", "
            << full[i].step;
    // The reopened project at the end, every value of its tree.
    ASSERT_EQ(ProjectRoot != nullptr, projectOpen);
    if (projectOpen) {
        EXPECT_EQ(DifferencesText(fullTree, ImageOf(*ProjectRoot)), "");
    }
}

// The runs whose group line window now and then enters a line near the deviation limit on one
// switchboard and, after a save, a line on another: a refresh then walks the first switchboard
// for the project's load alone and raises sections there.
class RandomOperationsNearTheLimit : public RandomOperations {
protected:
    RandomOperationsNearTheLimit() { nearTheLimit_ = true; }
};

TEST_P(RandomOperationsNearTheLimit, KeepTheProjectWhole) {
    RunAll();
}

class FasterPathOfRandomOperationsNearTheLimit : public FasterPathOfRandomOperations {
protected:
    FasterPathOfRandomOperationsNearTheLimit() { nearTheLimit_ = true; }
};

TEST_P(FasterPathOfRandomOperationsNearTheLimit, GivesTheFilesOfTheFullPath) {
    CompareWithTheFullPath();
}

// The run waits for the copy that checks a step a bounded time: a copy that neither writes nor
// ends is given up, and what it wrote before is kept.
TEST(CopyOfTheProcess, ThatNeverEndsIsGivenUp) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    ASSERT_TRUE(WriteAll(channel[1], "begun"));
    std::string text;
    {
        const HangBound bound(10, "the wait for a copy that neither writes nor ends");
        EXPECT_FALSE(ReadAllWithin(channel[0], 1, text));
    }
    EXPECT_EQ(text, "begun");
    close(channel[1]);
    text.clear();
    EXPECT_TRUE(ReadAllWithin(channel[0], 1, text));
    close(channel[0]);
}

// Seeds whose runs change, delete and refuse in projects of several switchboards, unless
// VELTRANOVA_RANDOM_SEEDS names others.
std::vector<unsigned> FasterPathSeeds() {
    const char* text = std::getenv("VELTRANOVA_RANDOM_SEEDS");
    if (text && *text) return Seeds();
    return {28u, 293u, 1766u};
}

INSTANTIATE_TEST_SUITE_P(Seeds, FasterPathOfRandomOperations,
                         ::testing::ValuesIn(FasterPathSeeds()), SeedName);

// Seeds whose runs raise sections of a switchboard walked for the project's load alone, unless
// VELTRANOVA_RANDOM_SEEDS names others.
std::vector<unsigned> NearTheLimitSeeds() {
    const char* text = std::getenv("VELTRANOVA_RANDOM_SEEDS");
    if (text && *text) return Seeds();
    return {3u, 44u, 59u, 69u, 82u};
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomOperationsNearTheLimit,
                         ::testing::ValuesIn(NearTheLimitSeeds()), SeedName);

INSTANTIATE_TEST_SUITE_P(Seeds, FasterPathOfRandomOperationsNearTheLimit,
                         ::testing::ValuesIn(NearTheLimitSeeds()), SeedName);

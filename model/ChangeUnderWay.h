#pragma once
// The project as it was before the change under way, in one object: what a refused group line,
// edit or connection change puts back, and what the change itself is (the line being added, the
// panel the new-panel remedy made for it, the supply before it). The group-entry window holds
// the one instance (NetworkChecks::Change); every command that can reach the checks ("Применить",
// "Изменить", the panel and switchboard editors, the deletions, the connection window) opens a
// Command for the time it runs, so that whatever path ends it (accepted, refused by a check,
// answered No, cancelled, an error) nothing of its change is left behind.
//
// Two lifetimes live here. The snapshot is the project to return to: taken when a change starts
// and taken again when one is accepted, it outlives the command (a later refusal returns to the
// last accepted project). Everything else belongs to one command and is forgotten when it ends.
//
// The way back from a group line being added is one: PutBack below, which every refusal of the
// line and every error in the middle of its command calls. Edits of an existing line, panel or
// switchboard go back by their own undo copies (the edit dialog's), not by this object.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/BranchValues.h"
#include "model/Classd.h"
#include "model/ProjectSettling.h"
#include "model/TreeCursors.h"

class ChangeUnderWay {
public:
    // --- The project to return to ---

    // Copies of the switchboard-level fields of ProjectRoot (first) and of the switchboard that
    // was current when the snapshot was taken (second), and of the panel-level fields of that
    // switchboard's panels, in chain order.
    struct Snapshot {
        std::array<TGrsed, 2> SwitchboardSnapshots;
        std::vector<TSitid> PanelSnapshots;
        int PanelSnapshotCount = 0;
    };

    // Releases the previous snapshot and takes a new one from ProjectRoot, its current
    // switchboard and that switchboard's panels. Moves no cursor.
    void TakeProjectSnapshot();
    // Puts back the snapshot's values into ProjectRoot, the current switchboard and its panels
    // (from the first panel on, as many as the smallest of the restored PanelCount, the snapshot
    // and the chain). Group records and chains are not touched; each restored panel's four group
    // counts are those of its chains. Afterwards the panel cursor stands after the last restored
    // panel. While values before a line are kept (below) and the switchboard's branch has the
    // shape it had then (its panels and group lines, the refused line taken off again), every
    // value of the branch comes back as it was before the line: its group records' too, and
    // whatever else the refused line left behind there (a section or breaker raised for a trip).
    // Without a snapshot nothing changes. Always true.
    bool RestoreProjectSnapshot();
    const Snapshot& Taken() const { return snapshot_; }
    // Makes a snapshot kept aside the one to return to (whether one was taken stays as it is).
    void PutBackTaken(const Snapshot& snapshot) { snapshot_ = snapshot; }

    // --- The command under way ---
    // What follows is kept only while a Command is open: outside every command nothing of a
    // change is kept (no values, supply, line or new panel), since nothing would end it.

    // Forgets everything of the command (not the snapshot). The Command below does it whatever
    // ends the command.
    void EndCommand();
    // Nothing of a command is kept (so between commands).
    bool Ended() const {
        return valuesBeforeLine_.Empty() && !supply_ && !line_.group && !lineUnderWay_ &&
               !lineLeft_ && !newPanel_;
    }
    // A command of the group line window ends the change when it ends, also one run within
    // another (the new version's "Применить" within "Изменить"). A command that can also run
    // within one of them (the connection window, which the new-panel remedy opens within
    // "Применить") joins it instead: the change then ends with the outer command.
    enum class Within { Ends, JoinsOuter };
    class Command {
    public:
        explicit Command(ChangeUnderWay& change, Within within = Within::Ends)
            : change_(change), ends_(within == Within::Ends || change.commandsOpen_ == 0) {
            settling::BeforeChange();
            ++change_.commandsOpen_;
        }
        ~Command() {
            --change_.commandsOpen_;
            if (ends_) change_.EndCommand();
        }
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;

    private:
        ChangeUnderWay& change_;
        const bool ends_;
    };

    // The values of the current switchboard's branch before a group line is added, for the
    // restore above.
    void KeepValuesBeforeLine();

    // The project's transformer and system short-circuit power before the line (an edit: before
    // the edited line was taken out); a refusal of the line puts them back before the project is
    // refreshed (the line, or the check of its panel without it, may have raised the
    // transformer).
    struct Supply {
        std::string transformer;
        double scPower = 0;
    };
    void KeepSupply();
    bool SupplyKept() const { return supply_.has_value(); }
    // The line stays: the supply it brought stays too.
    void ForgetSupply() { supply_.reset(); }
    // The kept supply back on the root, forgotten; false (nothing changed) when none is kept or
    // there is no project.
    bool PutBackSupply();

    // The group line being added, or the new version of the one being edited: its scheme record,
    // just appended, its name then, and the project's current panel when it was named (where it
    // is looked for first). Naming one forgets a new panel made for the one before; naming none
    // ends the line change.
    struct Line {
        TCxemaGrupd* group = nullptr;
        std::string name;
        const TSitid* panel = nullptr;
    };
    void TrackLine(TCxemaGrupd* group);
    const Line& TrackedLine() const { return line_; }
    // The line left the tree; the change goes on.
    void LoseLine() {
        line_ = Line();
        lineLeft_ = lineUnderWay_;
    }
    // A line change is under way from the line's naming until the command ends (its line may
    // have left the tree since: the checks that follow still belong to the change).
    bool LineChangeUnderWay() const { return lineUnderWay_; }

    // The panel the new-panel remedy made for the group line being added (where it stands), and
    // the panel the line came from: a refusal of the line from then on takes that panel with it.
    struct NewPanel {
        TreeCursors made;
        TSitid* from = nullptr;
    };
    void TrackNewPanel(const TreeCursors& made, TSitid* from) {
        if (commandsOpen_ > 0) newPanel_ = NewPanel{made, from};
    }
    bool NewPanelTracked() const { return newPanel_.has_value(); }
    // The new panel, no longer tracked.
    std::optional<NewPanel> TakeNewPanel();

    // --- The way back ---

    // What putting back needs of the floors above the project's records.
    struct Undo {
        // Takes the tracked line off its panel with whatever its going changes recalculated, the
        // cursors on that panel; false (nothing changed) when the line is not in the tree.
        std::function<bool()> takeLineOff;
        // Deletes a panel the remedy made, with whatever it holds, when it is still in that
        // switchboard.
        std::function<void(TGrsed*, TSitid*)> dropPanel;
        // The kept supply was written back on the root: the windows that show it follow.
        std::function<void()> supplyBack;
    };
    // The project as it was before the group line being added, in this order:
    //  1. the line off its panel (when it is in the tree);
    //  2. the panel the new-panel remedy made for it dropped (when one is tracked): the snapshot
    //     and the values before the line know the switchboard without it;
    //  3. the snapshot, with the values kept before the line, at `at` (or, when `at` stood on the
    //     panel that went, at the panel the line came from);
    //  4. the supply the project had before the line, which stays kept for the refresh that
    //     follows (it puts it back again after whatever its checks raised).
    // Steps 2 and 3 belong to a change still in the project: the line came off now, or a new
    // panel went now, or the line left the tree earlier in this command and nothing was put
    // back since. A second call after all came back writes only the supply again. Afterwards the
    // cursors stand where step 3 put them back. Whether the project before the line came back.
    bool PutBack(const Undo& undo, const TreeCursors& at);

private:
    // The kept supply on the root (kept still); false when none is kept or there is no project.
    bool WriteSupply() const;

    Snapshot snapshot_;
    bool snapshotTaken_ = false;
    bool switchboardTaken_ = false;  // a switchboard was current when it was taken
    BranchValues valuesBeforeLine_;
    std::optional<Supply> supply_;
    Line line_;
    bool lineUnderWay_ = false;
    // The line left the tree during the command and the project was not put back since.
    bool lineLeft_ = false;
    std::optional<NewPanel> newPanel_;
    int commandsOpen_ = 0;
};

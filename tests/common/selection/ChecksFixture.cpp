/*
 * Sets up the network checks on a small hand-built project: each SetUp writes the breaker base to
 * the program folder, BuildProject makes one switchboard with one panel, and BeginAdding repeats
 * the first steps of the group-adding command. BeginAdding snapshots the project, opens one
 * command that lasts until TearDown, adds and tracks the line, then recalculates. Recalculate and
 * BeginAdding both make the panel current first, so the checks always run on the panel given.
 */
#include "ChecksFixture.h"

#include "model/Chains.h"
#include "platform/ClientDataSet.h"
#include "refdb/BazaTran.h"
#include "refdb/TableSchemas.h"

const std::vector<BreakerSeriesRow> kBreakerRows = {
    {"A1", 0.32, 63, 1, 10}, {"A2", 0.32, 63, 2, 10}, {"A3", 16, 63, 3, 10},
    {"A4", 16, 63, 4, 10},   {"B3", 80, 250, 3, 10},  {"C3", 320, 1600, 3, 5},
};

void ChecksTest::SetUp() {
    SelectionTest::SetUp();
    WriteBreakerBase(kBreakerRows);
}

void ChecksTest::WriteBreakerBase(const std::vector<BreakerSeriesRow>& rows) {
    WriteBreakerBaseFile(ProgramFile("Avtomat.xml"), rows);
}

void ChecksTest::WriteTransformerBase(const std::vector<TransformerBaseRow>& rows) {
    WriteTransformerBaseFile(ProgramFile("tranform.xml"), rows);
    // Reloaded at once, so the selection's transformer rows come from the file just written.
    selection::ReloadTransformerBase();
}

void ChecksTest::BuildProject() {
    sw = AddSwitchboard(1);
    sw->SwitchboardFeederLength = 20;
    sw->SwitchboardSection = 50;
    sw->SwitchboardBreakerType = "B3";
    sw->SwitchboardInputRating = 160;
    panel = AddPanel(sw, 1, kCopperCable, kCopperCableRows, true);
    panel->FeederLength = 30;
    panel->FeederSection = 25;
    MakeCurrent(sw, panel);
}

void ChecksTest::Recalculate(TSitid* p) {
    MakeCurrent(sw, p);
    checks().RecalculateNetwork();
    // Made current again after the recalculation, so the cursors end on this panel whatever the
    // recalculation left them on.
    MakeCurrent(sw, p);
}

TCxemaGrupd* ChecksTest::BeginAdding(TSitid* p, const GroupLine& line) {
    MakeCurrent(sw, p);
    // The snapshot is taken before the line exists, so a rollback brings back the project without
    // it.
    checks().Change.TakeProjectSnapshot();
    // The line's change lasts as the command of its window would, until the test ends.
    if (!command_) command_.emplace(checks().Change);
    TCxemaGrupd* group =
        AddGroup(p, line, line.table == kCopperWire ? kCopperWireRows : kCopperCableRows);
    checks().Change.TrackLine(group);
    Recalculate(p);
    // Set after the recalculation, so the new line stays the panel's current group.
    p->SchemeGroups.Cursor = group;
    return group;
}

platform::MessageRecord ChecksTest::LastMessage() const {
    const std::vector<platform::MessageRecord> messages = responder_.Messages();
    if (messages.empty()) {
        ADD_FAILURE() << "No message was shown";
        return {};
    }
    return messages.back();
}

double ChecksTest::BestCaseCurrent(const selection::FaultPath& path) {
    const std::vector<selection::TransformerRow> rows = selection::TransformerRows();
    // The last row of the base stands for the largest transformer.
    return selection::FaultCurrent(path, rows.back());
}

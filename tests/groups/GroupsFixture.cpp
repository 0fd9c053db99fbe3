/*
 * Builds the world the group tests run in and the hands that drive it. SetUp writes the breaker
 * and transformer bases and four cable tables into program files, reloads them, and makes a
 * project of one switchboard with one panel, kept in `sw` and `panel`. The helpers then act as the
 * user would, by key presses and clicks on the group window, the group editor and the result
 * table. Every modal dialog or message that a click opens is answered by a `responder_`
 * expectation, so it has to be set up before that click. The record lookups search all
 * switchboards and panels by group name, and TearDown deletes the tree that SetUp made.
 */
#include "GroupsFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "TreeLookup.h"
#include "app/Mainform.h"
#include "app/PowerSystem.h"
#include "app/SchemeWindow.h"
#include "documents/ResultTable.h"
#include "drawings/DrawingState.h"
#include "editing/EditDialog.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "groups/NotSimmetr2F.h"
#include "groups/NotSimmetr3F.h"
#include "model/Chains.h"
#include "platform/Canvas.h"
#include "platform/ClientDataSet.h"
#include "platform/Conversions.h"
#include "platform/Image.h"
#include "platform/Messages.h"
#include "refdb/TableSchemas.h"
#include "selection/CheckSupport.h"

// Each row is a section in mm2 and its continuous current in A, written into the table by
// WriteCableTable (for example 2.5 mm2 carries 27 A).
const std::vector<TableRow> kWire2Rows = {{1.5, 19}, {2.5, 27}, {4, 38},
                                          {6, 46},   {10, 70},  {16, 100}};
const std::vector<TableRow> kCable3Rows = {{1.5, 19}, {2.5, 25}, {4, 35},  {6, 42},
                                           {10, 55},  {16, 75},  {25, 95}, {35, 120}};
const std::vector<TableRow> kCable4Rows = {{1.5, 19}, {2.5, 25}, {4, 35},   {6, 42},  {10, 55},
                                           {16, 75},  {25, 95},  {35, 120}, {50, 145}};
// Used for the feeders of both the switchboards and the panels, from 4 mm2 up to the largest, 240
// mm2.
const std::vector<TableRow> kFeederRows = {{4, 38},    {6, 46},    {10, 70},  {16, 90},  {25, 115},
                                           {35, 140},  {50, 175},  {70, 215}, {95, 260}, {120, 300},
                                           {150, 340}, {185, 390}, {240, 465}};

void GroupDialogTest::SetUp() {
    AppFixture::SetUp();
    // One series for each pole count from 1 to 4, each with 1600 as its largest value (see
    // BreakerSeries below).
    WriteBreakerBase(BreakerSeries({1600, 1600, 1600, 1600}));
    // An ideal transformer: no voltage loss of its own.
    WriteTransformerBase({{"ТМ-400/10", 400, 0, 0}, {"ТМ-630/10", 630, 0, 0}});
    // kFeeder is also the table named by every switchboard and panel that the fixture adds.
    WriteCableTable(kWire2, "ПВ1", "2", refdb::kWire, kWire2Rows);
    WriteCableTable(kCable3, "ВВГ", "3", refdb::kCable, kCable3Rows);
    WriteCableTable(kCable4, "ВВГ", "4", refdb::kCable, kCable4Rows);
    WriteCableTable(kFeeder, "АВВГ", "4", refdb::kCable, kFeederRows);

    // ProjectRoot is the program's global project; this tree stays alive until TearDown deletes
    // it, and the tests reach its first board and panel through `sw` and `panel`.
    ProjectRoot = new TGrsed;
    ProjectRoot->TransformerName = "ТМ-400/10";
    sw = AddSwitchboard(1);
    panel = AddPanel(sw, 1);
}

void GroupDialogTest::TearDown() {
    DeleteProjectTree(ProjectRoot);
    AppFixture::TearDown();
}

void GroupDialogTest::WriteBreakerBase(const std::vector<BreakerSeriesRow>& rows) {
    // The file is read back at once, so the breaker rows that selection uses are the ones just
    // written.
    WriteBreakerBaseFile(ProgramFile(refdb::kBreakerFile), rows);
    selection::LoadBreakerRows();
}

void GroupDialogTest::WriteTransformerBase(const std::vector<TransformerBaseRow>& rows) {
    WriteTransformerBaseFile(ProgramFile(refdb::kTransformerFile), rows);
    selection::ReloadTransformerBase();
}

void GroupDialogTest::WriteCableTable(const std::string& fileName, const std::string& brand,
                                      const std::string& conductors, const std::string& kind,
                                      const std::vector<TableRow>& rows) {
    const refdb::CableTableParameters parameters{brand, refdb::kInAir, conductors, kind,
                                                 refdb::kCopper};
    // Only a table whose schema has a zero-conductor field gets one; its zero section is then the
    // same as its section.
    const bool zeroCore = refdb::HasZeroConductorField(parameters);
    platform::TClientDataSet ds;
    refdb::DefineCableTable(ds, parameters);
    ds.CreateDataSet();
    // Written largest first: the program orders a table by its sections itself.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        ds.Append();
        ds.FieldByName(refdb::kCrossSection).SetAsFloat(row->section);
        if (zeroCore) ds.FieldByName(refdb::kZeroCrossSection).SetAsFloat(row->section);
        ds.FieldByName(refdb::kContinuousCurrent).SetAsFloat(row->current);
        ds.Post();
    }
    ds.SaveToFile(ProgramFile(fileName));
    ds.SetFileName("");
    ds.Close();
}

TGrsed* GroupDialogTest::AddSwitchboard(int number) {
    // The switchboard is filled in as a local record and then handed to
    // ProjectRoot->AddSwitchboard; the record the project keeps is the chain's last one.
    TGrsed record;
    record.SwitchboardNumber = number;
    record.SwitchboardTable = kFeeder;
    record.SwitchboardLaying = refdb::kInAir;
    record.SwitchboardTemperature = 25;
    record.SwitchboardConductorMaterial = refdb::kCopper;
    record.SwitchboardCableName = "КГ" + platform::IntToStr(number);
    record.SwitchboardZeroCoreTable = 1;
    for (const TableRow& row : kFeederRows) {
        record.SwitchboardSections.push_back(row.section);
        record.SwitchboardZeroSections.push_back(row.section);
    }
    record.SwitchboardSectionCount = static_cast<int>(kFeederRows.size());
    ProjectRoot->AddSwitchboard(record);
    // The count is raised here by the fixture itself, after the record has been added to the
    // chain.
    ++ProjectRoot->SwitchboardCount;
    TGrsed* added = ProjectRoot->Switchboards.Last;
    // Both section lists are set again on the record in the chain, so that record holds them
    // whatever AddSwitchboard copied.
    added->SwitchboardSections = record.SwitchboardSections;
    added->SwitchboardZeroSections = record.SwitchboardZeroSections;
    // The cursor is left on the new switchboard.
    ProjectRoot->Switchboards.Cursor = added;
    return added;
}

TSitid* GroupDialogTest::AddPanel(TGrsed* board, int number) {
    TSitid record;
    record.PanelNumber = number;
    // The new panel is placed one past the board's current count, so the first panel added gets
    // position 1 and the next gets 2; PanelCount is raised once the panel is in.
    record.Position = board->PanelCount + 1;
    record.CurrentTableName = kFeeder;
    record.FeederLayingMethod = refdb::kInAir;
    record.FeederTemperature = 25;
    record.FeederConductorMaterial = refdb::kCopper;
    record.FeederCableName = "КЩ" + platform::IntToStr(number);
    record.ZeroCoreTable = 1;
    for (const TableRow& row : kFeederRows) {
        record.FeederSections.push_back(row.section);
        record.FeederZeroSections.push_back(row.section);
    }
    record.FeederSectionCount = static_cast<int>(kFeederRows.size());
    ProjectRoot->AddPanel(board->SwitchboardNumber, record);
    ++board->PanelCount;
    TSitid* added = board->Panels.Last;
    // Both cursors are moved to the new panel: the root's points to its board and the board's
    // points to the panel.
    ProjectRoot->Switchboards.Cursor = board;
    board->Panels.Cursor = added;
    return added;
}

void GroupDialogTest::OpenGroupWindow() {
    // The menu command first opens the power system dialog, and its Button1 lets the command go on
    // to the group window.
    responder_.ExpectModal("TPowerSystem", [](QDialog&) {
        QTest::mouseClick(PowerSystem->Button1, Qt::LeftButton);
        return platform::mrNone;
    });
    Form1->N11->trigger();
    // A fatal failure here ends only this helper; the test that called it carries on.
    ASSERT_TRUE(Dan1->isVisible());
}

// A missing item fails with the item's text. To reach index 2 from a list with nothing chosen
// (-1), Down is pressed three times; from index 3, Home goes to 0 and then Down is pressed twice.
void GroupDialogTest::Choose(QComboBox& list, const std::string& item) {
    const int index = list.findText(QString::fromStdString(item));
    ASSERT_GE(index, 0) << item;
    list.setFocus();
    // From the first item down to the one wanted, each step a choice of the user's; a list
    // without a choice starts above its first item.
    if (list.currentIndex() > 0) QTest::keyClick(&list, Qt::Key_Home);
    while (list.currentIndex() < index) QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(list.currentIndex(), index);
}

void GroupDialogTest::Type(QLineEdit& edit, const std::string& text) {
    // Ctrl+A followed by Delete empties the field first, so an empty `text` leaves the field
    // empty.
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Letters one by one with their text: Cyrillic letters have no key code of their own.
    for (const QChar letter : QString::fromStdString(text))
        QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(letter), Qt::NoModifier);
}

void GroupDialogTest::Click(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton);
}

void GroupDialogTest::Fill(const Entry& entry) {
    // Every field of the Entry is set, and each list must hold the item named for it.
    TDan1& d = *Dan1;
    Choose(*d.ComboBox2, entry.panel);
    Choose(*d.ComboBox1, entry.conductors);
    Type(*d.Edit4, entry.length);
    Type(*d.Edit2, entry.power);
    Type(*d.Edit1, entry.cosPhi);
    Type(*d.Edit6, entry.name);
    Type(*d.Edit5, entry.temperature);
    Choose(*d.ComboBox3, entry.laying);
    Choose(*d.ComboBox4, entry.table);
    Type(*d.Edit7, entry.cable);
}

// Each target expects one breaker dialog, in the order given. Its group box title must match the
// target, and it takes the first series with Button2.
void GroupDialogTest::ExpectBreakerDialogs(const std::vector<std::string>& targets) {
    for (const std::string& target : targets) {
        responder_.ExpectModal("TInsertAvtomat", [target](QDialog&) {
            EXPECT_EQ(InsertAvtomat->GroupBox1->title().toStdString(), target);
            InsertAvtomat->ComboBox1->setCurrentIndex(0);
            QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
            return platform::mrNone;
        });
    }
}

void GroupDialogTest::Apply() {
    Click(*Dan1->sledychi);
}

// VerifyDone checks that every dialog and message expected was used by the Apply.
void GroupDialogTest::EnterLine(const Entry& entry, const std::vector<std::string>& breakers) {
    Fill(entry);
    ExpectBreakerDialogs(breakers);
    Apply();
    responder_.VerifyDone();
}

void GroupDialogTest::AddLine(const Entry& entry, const std::vector<std::string>& breakers) {
    OpenGroupWindow();
    EnterLine(entry, breakers);
    // `ok` closes the window after the line has been applied.
    Click(*Dan1->ok);
}

void GroupDialogTest::AddFirstLine() {
    Entry first;
    first.name = "Гр0";
    first.cable = "К0";
    // The first line, Гр0 on cable К0, expects the breaker dialogs of a new project.
    AddLine(first, kNewProjectBreakers);
}

void GroupDialogTest::AddFourConductorLine() {
    Entry second;
    second.conductors = "4";
    second.table = kCable4;
    second.power = "6";
    second.cosPhi = "0,9";
    AddLine(second);
}

void GroupDialogTest::TakeTheFirstSeriesEveryTime() {
    // Answers every breaker dialog that opens, taking the first series, or none (-1) when the list
    // is empty.
    responder_.AnswerEvery("TInsertAvtomat", [](QDialog&) {
        InsertAvtomat->ComboBox1->setCurrentIndex(InsertAvtomat->ComboBox1->count() > 0 ? 0 : -1);
        QTest::mouseClick(InsertAvtomat->Button2, Qt::LeftButton);
        return platform::mrNone;
    });
}

void GroupDialogTest::EnterUnbalancedLoad(const std::vector<std::string>& powers,
                                          const std::vector<std::string>& cosines) {
    // Three powers choose the three-phase dialog; any other count chooses the two-phase one. The
    // lists are read with at(), so a list shorter than the dialog's fields throws.
    const bool three = powers.size() == 3;
    // The vectors are captured by reference; the dialog opens during the RadioButton2 click below,
    // while they still exist.
    responder_.ExpectModal(three ? "TNotSimmetr_3F" : "TNotSimmetr_2F", [&, three](QDialog&) {
        const std::vector<QLineEdit*> powerEdits =
            three ? std::vector<QLineEdit*>{NotSimmetr_3F->Edit1, NotSimmetr_3F->Edit2,
                                            NotSimmetr_3F->Edit3}
                  : std::vector<QLineEdit*>{NotSimmetr_2F->Edit1, NotSimmetr_2F->Edit2};
        const std::vector<QLineEdit*> cosPhiEdits =
            three ? std::vector<QLineEdit*>{NotSimmetr_3F->Edit4, NotSimmetr_3F->Edit5,
                                            NotSimmetr_3F->Edit6}
                  : std::vector<QLineEdit*>{NotSimmetr_2F->Edit3, NotSimmetr_2F->Edit4};
        for (std::size_t i = 0; i < powerEdits.size(); ++i) Type(*powerEdits[i], powers.at(i));
        for (std::size_t i = 0; i < cosPhiEdits.size(); ++i) Type(*cosPhiEdits[i], cosines.at(i));
        QTest::mouseClick(three ? NotSimmetr_3F->Button1 : NotSimmetr_2F->Button1, Qt::LeftButton);
        return platform::mrNone;
    });
    Click(*Dan1->RadioButton2);
    responder_.VerifyDone();
}

void GroupDialogTest::OpenGroupEditor(const std::string& name, int panelNumber) {
    Form1->N25->trigger();
    ASSERT_TRUE(Form3->isVisible());
    // A panelNumber of 0 means the fixture's own panel.
    Choose(*Form3->ComboBox4, platform::IntToStr(panelNumber ? panelNumber : panel->PanelNumber));
    Choose(*Form3->ComboBox3, name);
    // Opening the group from Form3 goes through the power system dialog first, just as the menu
    // command does.
    responder_.ExpectModal("TPowerSystem", [](QDialog&) {
        QTest::mouseClick(PowerSystem->Button1, Qt::LeftButton);
        return platform::mrNone;
    });
    Click(*Form3->Button5);
    responder_.VerifyDone();
    ASSERT_TRUE(Dan1->isVisible());
}

void GroupDialogTest::ExpectShown(const std::vector<Shown>& expected) {
    const std::vector<platform::MessageRecord> shown = responder_.Messages();
    // The messages must match in count and order; the index is streamed out to show which message
    // differs.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].text) << i;
        EXPECT_EQ(shown[i].caption, expected[i].caption) << i;
        EXPECT_EQ(shown[i].icon, expected[i].icon) << i;
        EXPECT_EQ(shown[i].buttons, expected[i].buttons) << i;
    }
}

namespace {

// The link accessor of a chain gives a panel's owner block too: a panel is a record of each kind.
template <typename Link, typename Name>
auto FindRecord(Link link, Name name, const std::string& wanted)
    -> decltype(link(std::declval<TSitid&>()).First) {
    // Returns the first record whose name matches, searching switchboards, then their panels, then
    // each panel's chain, in chain order. It gives null when there is no project or no match.
    if (!ProjectRoot) return nullptr;
    for (TGrsed* board = ProjectRoot->Switchboards.First; board; board = board->Switchboards.Next)
        for (TSitid* p = board->Panels.First; p; p = p->Panels.Next)
            for (auto* r = link(*p).First; r; r = link(*r).Next)
                if (name(*r) == wanted) return r;
    return nullptr;
}

}  // namespace

// Poles 1 to 4 are named A1 to A4, each running from 0.32 up to largest[poles - 1]; {1600, 1600,
// 1600, 1600} gives four series up to 1600.
std::vector<BreakerSeriesRow> BreakerSeries(const std::array<double, 4>& largest,
                                            double multiplicity) {
    std::vector<BreakerSeriesRow> rows;
    for (int poles = 1; poles <= 4; ++poles)
        rows.push_back(
            {"A" + platform::IntToStr(poles), 0.32, largest[poles - 1], poles, multiplicity});
    return rows;
}

std::vector<std::string> NamesOf(const TSitid& panel) {
    // The names taken are limited to the panel's SchemeGroupCount.
    return GroupNames(panel, panel.SchemeGroupCount);
}

std::vector<std::vector<std::string>> GroupDialogTest::ShowGroupResults(
    const std::string& panelNumber) {
    // N22 opens the chooser; picking the panel and pressing the chooser button brings up Form4.
    Form1->N22->trigger();
    QComboBox* chooser = Form1->PanelChooserCombo;
    EXPECT_NE(chooser, nullptr);
    if (!chooser) return {};
    Choose(*chooser, panelNumber);
    QTest::mouseClick(Form1->PanelChooserButton, Qt::LeftButton);
    // Objects queued with deleteLater are destroyed here, before Form4 is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(Form4, nullptr);
    // When the chooser or Form4 is missing, the failure is recorded and no rows are returned.
    if (!Form4) return {};
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < Form4->StringGrid1->rowCount(); ++r)
        rows.push_back(RowOf(*Form4->StringGrid1, r));
    return rows;
}

std::vector<std::string> RowOf(const QTableWidget& grid, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QTableWidgetItem* item = grid.item(row, c);
        // A cell that has no item is read as an empty string, so every row has one text for each
        // column.
        texts.push_back(item ? item->text().toStdString() : "");
    }
    return texts;
}

// The four lookups differ only in the chain they walk and the name field they compare.
TCxemaGrupd* SchemeRecord(const std::string& name) {
    return FindRecord(
        chains::SchemeLink{}, [](const TCxemaGrupd& r) { return r.GroupName; }, name);
}
TFasaGrup1d* SinglePhaseRecord(const std::string& name) {
    return FindRecord(
        chains::SinglePhaseLink{}, [](const TFasaGrup1d& r) { return r.GroupName1; }, name);
}
TFasaGrup2d* TwoPhaseRecord(const std::string& name) {
    return FindRecord(
        chains::TwoPhaseLink{}, [](const TFasaGrup2d& r) { return r.GroupName2; }, name);
}
TFasaGrup3d* ThreePhaseRecord(const std::string& name) {
    return FindRecord(
        chains::ThreePhaseLink{}, [](const TFasaGrup3d& r) { return r.GroupName3; }, name);
}

// The cable table window as a user meets it: rows and values typed into the grid's cell editors,
// ended with Tab or Return, posted with the navigator's buttons while the last editor is still
// open, and the table's file read back after the window was closed in each way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "GridUser.h"
#include "RefdbFixture.h"
#include "ScreenCapture.h"
#include "platform/DBGrid.h"
#include "platform/DBNavigator.h"
#include "platform/FileListBox.h"
#include "refdb/BazaT.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class CableTableTyping : public RefdbTest {
protected:
    void SetUp() override {
        RefdbTest::SetUp();
        AddShippedTables();
        BazaT->FileListBox1->Update();
        ShowWindow();
    }
    void TearDown() override {
        EXPECT_EQ(lost_.Texts(), std::vector<std::string>{});
        RefdbTest::TearDown();
    }

    // The window as "База данных" > "Создание таблиц" shows it, in front.
    static void ShowWindow() {
        BazaT->show();
        QApplication::setActiveWindow(BazaT);
    }
    // The user clicks the table in the list.
    static void PickByClick(const std::string& name) {
        TFileListBox& list = *BazaT->FileListBox1;
        const int entry = list.IndexOf(name);
        ASSERT_GE(entry, 0) << name;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(entry)).center());
    }
    static void ClickClose() { QTest::mouseClick(BazaT->Button3, Qt::LeftButton); }
    // The line of the grid whose first cell shows the text.
    static int LineOf(const std::string& firstCell) { return User().LineOf(firstCell); }
    static std::vector<double> FileValues(const std::string& path, const std::string& field) {
        FileTable file(path, "Сечение");
        return Floats(file.ds, field);
    }

    // The user at the grid of the window as it is now (a restart makes new windows).
    static GridUser User() { return GridUser(*BazaT->DBGrid1, BazaT->DBNavigator1); }

    LostEditorWarnings lost_;
};

}  // namespace

TEST_F(CableTableTyping, ANewTableKeepsEveryRowPostedWithTheLastValueStillInItsEditor) {
    Create({"TEST2", "VVGX", "В земле", "4", "Кабель", "Медь"});
    TClientDataSet& ds = BazaT->ClientDataSet1;
    TDBGrid& grid = *BazaT->DBGrid1;
    TDBNavigator& navigator = *BazaT->DBNavigator1;
    const std::vector<std::vector<std::string>> rows = {
        {"2,5", "2,5", "19"}, {"4", "4", "25"}, {"6", "6", "32"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        User().Click(TDBNavigator::nbInsert);
        User().ClickCell(grid.model()->rowCount() - 1, 0);
        User().TypeRow(rows[i]);
        ASSERT_NE(User().Editor(), nullptr) << "the last value is still being typed";
        User().Click(TDBNavigator::nbPost);

        // Every row posted so far stays, in ascending cross-section, and can be edited and
        // deleted.
        const int posted = static_cast<int>(i) + 1;
        ASSERT_EQ(ds.State(), dsBrowse) << i;
        EXPECT_EQ(ds.RecordCount(), posted);
        ASSERT_EQ(grid.model()->rowCount(), posted);
        for (int line = 0; line < posted; ++line)
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(grid.CellText(line, column),
                          rows[static_cast<size_t>(line)][static_cast<size_t>(column)])
                    << line << " " << column;
        EXPECT_TRUE(navigator.Button(TDBNavigator::nbDelete)->isEnabled());
        EXPECT_TRUE(navigator.Button(TDBNavigator::nbEdit)->isEnabled());
        EXPECT_EQ(grid.CellText(User().CurrentRow(), 0), rows[i][0]) << "the posted row is current";
    }

    ClickClose();
    EXPECT_FALSE(BazaT->isVisible());
    const std::string path = ProgramFile("TEST2.xml");
    EXPECT_EQ(FileValues(path, "Сечение"), (std::vector<double>{2.5, 4, 6}));
    EXPECT_EQ(FileValues(path, "Сечение 0 жилы"), (std::vector<double>{2.5, 4, 6}));
    EXPECT_EQ(FileValues(path, "Длительный ток"), (std::vector<double>{19, 25, 32}));

    // The program ends and starts again: the table is listed and opens with its three rows.
    Restart([] {});
    BazaT->FileListBox1->Update();
    EXPECT_GE(BazaT->FileListBox1->IndexOf("TEST2.xml"), 0);
    ASSERT_TRUE(OpenCurrentTable("TEST2.xml"));
    BazaT->ClientDataSet1.SetIndexFieldNames("Сечение");
    EXPECT_EQ(Floats(BazaT->ClientDataSet1, "Сечение"), (std::vector<double>{2.5, 4, 6}));
    EXPECT_EQ(Floats(BazaT->ClientDataSet1, "Длительный ток"), (std::vector<double>{19, 25, 32}));
}

// "+" while a new row is open posts it and begins the next, whose first cell the next value is
// typed into; the value still in its editor belongs to the row posted. ("1,5", Tab, "19", "+",
// "2,5" gave one row 1,5 | 192,5: "+" did nothing and the editor stayed open.)
TEST_F(CableTableTyping, PlusPostsTheOpenRowAndBeginsTheNext) {
    Create({"TEST3", "ПВ", "В воздухе", "2", "Провод", "Медь"});
    TClientDataSet& ds = BazaT->ClientDataSet1;
    TDBGrid& grid = *BazaT->DBGrid1;
    User().Click(TDBNavigator::nbInsert);
    User().ClickCell(0, 0);
    User().Type("1,5");
    User().Press(Qt::Key_Tab);
    User().Type("19");
    User().Click(TDBNavigator::nbInsert);
    User().Type("2,5");
    if (const std::string folder = ScreenshotFolder(); !folder.empty())
        CaptureWindow(*BazaT, folder, "TBazaT-plus-begins-the-next-row.png");

    EXPECT_EQ(ds.RecordCount(), 1);
    ASSERT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.CellText(0, 0), "1,5");
    EXPECT_EQ(grid.CellText(0, 1), "19");
    EXPECT_EQ(User().CurrentRow(), 1);
    EXPECT_EQ(User().CurrentColumn(), 0);
    auto* editor = qobject_cast<QLineEdit*>(User().Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "2,5");
    User().Press(Qt::Key_Tab);
    User().Type("25");
    User().Click(TDBNavigator::nbPost);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(grid.CellText(1, 0), "2,5");
    EXPECT_EQ(grid.CellText(1, 1), "25");

    // "+" twice: the untouched new row is the next one, and nothing is said.
    User().Click(TDBNavigator::nbInsert);
    User().Click(TDBNavigator::nbInsert);
    EXPECT_EQ(ds.State(), dsInsert);
    EXPECT_EQ(grid.model()->rowCount(), 3);

    // A row without its current stays open with what was typed, and the user is told why.
    User().ClickCell(2, 0);
    User().Type("4");
    responder_.ExpectMessage("Поле 'Длительный ток' должно иметь значение.", "Veltranovaplanir",
                             mrOk);
    User().Click(TDBNavigator::nbInsert);
    EXPECT_EQ(ds.State(), dsInsert);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(grid.CellText(2, 0), "4");
    User().Click(TDBNavigator::nbCancel);

    ClickClose();
    const std::string path = ProgramFile("TEST3.xml");
    EXPECT_EQ(FileValues(path, "Сечение"), (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(FileValues(path, "Длительный ток"), (std::vector<double>{19, 25}));
}

// A click on a button that is disabled while a value is typed over a stored cell ends the
// editing all the same: "✓" takes the value, "✕" drops it. The keys typed next begin a new value
// instead of going on into the old one.
struct DisabledButtonCase {
    std::string label;
    TDBNavigator::TNavigateBtn button;
    std::string shown;
};
void PrintTo(const DisabledButtonCase& c, std::ostream* os) {
    *os << c.label;
}

class DisabledButton : public CableTableTyping,
                       public ::testing::WithParamInterface<DisabledButtonCase> {};

TEST_P(DisabledButton, EndsTheCellEditing) {
    const DisabledButtonCase& c = GetParam();
    PickByClick("АВВГв2.xml");
    TDBGrid& grid = *BazaT->DBGrid1;
    const int line = LineOf("4");
    User().ClickCell(line, 1);
    User().Type("30");
    ASSERT_NE(User().Editor(), nullptr);
    ASSERT_FALSE(BazaT->DBNavigator1->Button(c.button)->isEnabled());
    User().Click(c.button);
    EXPECT_EQ(User().Editor(), nullptr);
    EXPECT_EQ(grid.CellText(line, 1), c.shown);
    EXPECT_EQ(BazaT->ClientDataSet1.State(), dsBrowse);
}

INSTANTIATE_TEST_SUITE_P(
    CableTableTyping, DisabledButton,
    ::testing::Values(DisabledButtonCase{"Post", TDBNavigator::nbPost, "30"},
                      DisabledButtonCase{"Cancel", TDBNavigator::nbCancel, "29"}),
    [](const ::testing::TestParamInfo<DisabledButtonCase>& info) { return info.param.label; });

// ---- An edit of a shipped table ----

enum class Ending { Tab, Return, EditButtonThenPost };
enum class Closing { CloseButton, CloseBoxThenReopen };

struct EditCase {
    std::string label;
    Ending ending;
    Closing closing;
};
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.label;
}

class ShippedTableEdit : public CableTableTyping, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ShippedTableEdit, IsInTheFileAfterTheWindowIsClosedAndAfterARestart) {
    const EditCase& c = GetParam();
    const std::string path = ProgramFile("АВВГв2.xml");
    ASSERT_EQ(FileValues(path, "Длительный ток")[1], 29);
    PickByClick("АВВГв2.xml");
    TDBGrid& grid = *BazaT->DBGrid1;
    const int line = LineOf("4");
    ASSERT_EQ(grid.CellText(line, 1), "29");

    // 30 typed over 29.
    User().ClickCell(line, 1);
    if (c.ending == Ending::EditButtonThenPost) User().Click(TDBNavigator::nbEdit);
    User().Type("30");
    switch (c.ending) {
        case Ending::Tab:
            User().Press(Qt::Key_Tab);
            break;
        case Ending::Return:
            User().Press(Qt::Key_Return);
            break;
        case Ending::EditButtonThenPost:
            ASSERT_NE(User().Editor(), nullptr);
            User().Click(TDBNavigator::nbPost);
            break;
    }
    EXPECT_EQ(grid.CellText(line, 1), "30");
    EXPECT_EQ(BazaT->ClientDataSet1.State(), dsBrowse);

    if (c.closing == Closing::CloseButton) {
        ClickClose();
        EXPECT_EQ(FileValues(path, "Длительный ток")[1], 30);
    } else {
        // The title bar's close box hides the window with the table open; opened again, the
        // window shows the edit.
        BazaT->close();
        EXPECT_FALSE(BazaT->isVisible());
        ShowWindow();
        EXPECT_EQ(grid.CellText(LineOf("4"), 1), "30");
    }
    // The program ends and starts again.
    Restart([] {});
    EXPECT_EQ(FileValues(path, "Длительный ток")[1], 30);
    ASSERT_TRUE(OpenCurrentTable("АВВГв2.xml"));
    BazaT->ClientDataSet1.SetIndexFieldNames("Сечение");
    EXPECT_EQ(Floats(BazaT->ClientDataSet1, "Длительный ток")[1], 30);
}

INSTANTIATE_TEST_SUITE_P(
    CableTableTyping, ShippedTableEdit,
    ::testing::Values(EditCase{"TabThenCloseButton", Ending::Tab, Closing::CloseButton},
                      EditCase{"ReturnThenCloseButton", Ending::Return, Closing::CloseButton},
                      EditCase{"EditButtonThenPostThenCloseButton", Ending::EditButtonThenPost,
                               Closing::CloseButton},
                      EditCase{"TabThenCloseBox", Ending::Tab, Closing::CloseBoxThenReopen},
                      EditCase{"ReturnThenCloseBox", Ending::Return, Closing::CloseBoxThenReopen},
                      EditCase{"EditButtonThenPostThenCloseBox", Ending::EditButtonThenPost,
                               Closing::CloseBoxThenReopen}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.label; });

TEST_F(CableTableTyping, AValueLeftInItsEditorIsTakenWhenTheWindowIsClosed) {
    const std::string path = ProgramFile("АВВГв2.xml");
    // "Закрыть" writes the table at once.
    PickByClick("АВВГв2.xml");
    User().ClickCell(LineOf("4"), 1);
    User().Type("31");
    ASSERT_NE(User().Editor(), nullptr);
    ClickClose();
    EXPECT_FALSE(BazaT->isVisible());
    EXPECT_EQ(FileValues(path, "Длительный ток")[1], 31);

    // The close box leaves the table open until the program ends.
    ShowWindow();
    PickByClick("АВВГв2.xml");
    User().ClickCell(LineOf("4"), 1);
    User().Type("32");
    ASSERT_NE(User().Editor(), nullptr);
    BazaT->close();
    EXPECT_FALSE(BazaT->isVisible());
    Restart([] {});
    EXPECT_EQ(FileValues(path, "Длительный ток")[1], 32);
}

TEST_F(CableTableTyping, CancelDropsTheValueInTheEditorAndTheFileStaysAsItWas) {
    const std::string path = ProgramFile("АВВГв2.xml");
    const std::string bytes = ReadBytes(path);
    PickByClick("АВВГв2.xml");
    const int line = LineOf("4");
    User().ClickCell(line, 1);
    User().Click(TDBNavigator::nbEdit);
    User().Type("30");
    User().Click(TDBNavigator::nbCancel);
    EXPECT_EQ(User().Editor(), nullptr);
    EXPECT_EQ(BazaT->ClientDataSet1.State(), dsBrowse);
    EXPECT_EQ(BazaT->DBGrid1->CellText(line, 1), "29");
    ClickClose();
    EXPECT_EQ(ReadBytes(path), bytes);
}

// ---- Values that cannot be a cross-section or a current ----

struct RefusedCableCase {
    std::string label;
    int column;
    std::string text;
    std::string message;
};
void PrintTo(const RefusedCableCase& c, std::ostream* os) {
    *os << c.label;
}

class RefusedCableValue : public CableTableTyping,
                          public ::testing::WithParamInterface<RefusedCableCase> {};

TEST_P(RefusedCableValue, IsNamedAndLeavesTheRowAndTheFileAsTheyWere) {
    const RefusedCableCase& c = GetParam();
    const std::string path = ProgramFile("АВВГв2.xml");
    const std::string bytes = ReadBytes(path);
    PickByClick("АВВГв2.xml");
    TDBGrid& grid = *BazaT->DBGrid1;
    const int line = LineOf("4");
    const std::string before = grid.CellText(line, c.column);

    // Typed over a stored value.
    User().ClickCell(line, c.column);
    User().Type(c.text);
    responder_.ExpectMessage(c.message, "Veltranovaplanir", mrOk);
    User().Press(Qt::Key_Return);
    EXPECT_EQ(grid.CellText(line, c.column), before);
    EXPECT_EQ(User().CurrentRow(), line);

    // Typed into a new row: the cell stays empty, the row waits for a value.
    User().Click(TDBNavigator::nbInsert);
    const int newLine = grid.model()->rowCount() - 1;
    User().ClickCell(newLine, c.column);
    User().Type(c.text);
    responder_.ExpectMessage(c.message, "Veltranovaplanir", mrOk);
    User().Press(Qt::Key_Tab);
    EXPECT_EQ(grid.CellText(newLine, c.column), "");
    EXPECT_EQ(BazaT->ClientDataSet1.State(), dsInsert);
    User().Click(TDBNavigator::nbCancel);

    ClickClose();
    EXPECT_EQ(ReadBytes(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    CableTableTyping, RefusedCableValue,
    ::testing::Values(
        RefusedCableCase{"ZeroSection", 0, "0", "Введите в поле 'Сечение' число больше нуля."},
        RefusedCableCase{"NegativeSection", 0, "-4", "Введите в поле 'Сечение' число больше нуля."},
        RefusedCableCase{"NegativeCurrent", 1, "-29",
                         "Введите в поле 'Длительный ток' число не меньше нуля."},
        RefusedCableCase{"InfiniteCurrent", 1, "1e400",
                         "'1e400' не является числом (поле 'Длительный ток')."}),
    [](const ::testing::TestParamInfo<RefusedCableCase>& info) { return info.param.label; });

TEST_F(CableTableTyping, TheZeroConductorOfAFourCoreCableCannotBeZero) {
    PickByClick("ВВГв4.xml");
    TDBGrid& grid = *BazaT->DBGrid1;
    ASSERT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString().toStdString(),
              "Сечение 0 жилы");
    User().ClickCell(0, 1);
    User().Type("0");
    responder_.ExpectMessage("Введите в поле 'Сечение 0 жилы' число больше нуля.",
                             "Veltranovaplanir", mrOk);
    User().Press(Qt::Key_Return);
    EXPECT_EQ(grid.CellText(0, 1), "1,5");
}

// ---- The correction of a refused value ----

// The refusal is a message box on the screen, which takes the keyboard focus from the cell
// editor; the window gets it back once the box is answered. The corrected value the user then
// types goes into the refused cell, however the editor was left (Return, Tab, a click on
// "Название таблицы"), and not into another control.
struct CorrectionCase {
    std::string label;
    bool newRow;
    Qt::Key ending;  // Qt::Key_unknown: a click on "Название таблицы"
};
void PrintTo(const CorrectionCase& c, std::ostream* os) {
    *os << c.label;
}

class RefusedValueCorrection : public CableTableTyping,
                               public ::testing::WithParamInterface<CorrectionCase> {
protected:
    // The user types where the keyboard focus is, once the window is active again.
    static void TypeWhereTheFocusIs(const std::string& keys) {
        for (const char key : keys) {
            QWidget* focus = Focus();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, key);
        }
        QCoreApplication::processEvents();
    }
    static void PressWhereTheFocusIs(Qt::Key key) {
        QWidget* focus = Focus();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        QCoreApplication::processEvents();
    }
    static QWidget* Focus() {
        EXPECT_TRUE(QTest::qWaitForWindowActive(BazaT));
        return QApplication::focusWidget();
    }
};

TEST_P(RefusedValueCorrection, IsTypedIntoTheRefusedCell) {
    const CorrectionCase& c = GetParam();
    const std::string folder = ScreenshotFolder();
    const std::string path = ProgramFile("АВВГв2.xml");
    // The window is the active one, as the user works in it: the cell editor has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(BazaT));
    PickByClick("АВВГв2.xml");
    TDBGrid& grid = *BazaT->DBGrid1;
    int line = LineOf("4");
    if (c.newRow) {
        User().Click(TDBNavigator::nbInsert);
        line = grid.model()->rowCount() - 1;
        User().ClickCell(line, 0);
        User().Type("300");
        User().Press(Qt::Key_Tab);
    } else {
        User().ClickCell(line, 1);
    }
    ASSERT_EQ(User().CurrentColumn(), 1);
    User().Type("-5");
    responder_.ShowMessageBoxes([&](QWidget& box) {
        if (folder.empty()) return;
        CaptureWindow(box, folder, "TBazaT-refused-value-" + c.label + "-box.png");
        CaptureScreen(folder, "TBazaT-refused-value-" + c.label + "-screen.png");
    });
    responder_.ExpectMessage("Введите в поле 'Длительный ток' число не меньше нуля.",
                             "Veltranovaplanir", mrOk);
    if (c.ending == Qt::Key_unknown) {
        QTest::mouseClick(BazaT->Edit1, Qt::LeftButton);
        QCoreApplication::processEvents();
    } else {
        User().Press(c.ending);
    }

    EXPECT_EQ(Focus(), BazaT->DBGrid1);
    TypeWhereTheFocusIs("30");
    EXPECT_EQ(User().CurrentRow(), line);
    EXPECT_EQ(User().CurrentColumn(), 1);
    ASSERT_NE(User().Editor(), nullptr);
    if (!folder.empty())
        CaptureWindow(*BazaT, folder, "TBazaT-refused-value-" + c.label + "-corrected.png");
    PressWhereTheFocusIs(Qt::Key_Return);
    EXPECT_EQ(BazaT->Edit1->text().toStdString(), "");
    EXPECT_EQ(grid.CellText(line, 1), "30");
    if (c.newRow) User().Click(TDBNavigator::nbPost);

    ClickClose();
    const std::vector<double> sections = FileValues(path, "Сечение");
    const std::vector<double> currents = FileValues(path, "Длительный ток");
    const double section = c.newRow ? 300 : 4;
    const auto at = std::find(sections.begin(), sections.end(), section);
    ASSERT_NE(at, sections.end());
    EXPECT_EQ(currents[static_cast<size_t>(at - sections.begin())], 30);
}

INSTANTIATE_TEST_SUITE_P(
    CableTableTyping, RefusedValueCorrection,
    ::testing::Values(CorrectionCase{"Return", false, Qt::Key_Return},
                      CorrectionCase{"Tab", false, Qt::Key_Tab},
                      CorrectionCase{"NewRowTab", true, Qt::Key_Tab},
                      CorrectionCase{"ClickElsewhere", false, Qt::Key_unknown}),
    [](const ::testing::TestParamInfo<CorrectionCase>& info) { return info.param.label; });

TEST_F(CableTableTyping, ARowThatCannotBeStoredWhenAnotherCommandOpensATableIsNamed) {
    // A row begun in the window and left without its current; meanwhile another window's
    // command opens another table.
    PickByClick("АВВГв2.xml");
    User().Click(TDBNavigator::nbInsert);
    User().ClickCell(BazaT->DBGrid1->model()->rowCount() - 1, 0);
    User().Type("300");
    User().Press(Qt::Key_Tab);
    responder_.ExpectMessage(
        "Строка таблицы «АВВГв2.xml» не занесена в базу.\n"
        "Поле 'Длительный ток' должно иметь значение.",
        "Предупреждение.", mrOk);
    ASSERT_TRUE(OpenCurrentTable("ВВГв4.xml"));
    EXPECT_EQ(BazaT->DBGrid1->CellText(0, 0), "1,5");
    BazaT->ClientDataSet1.SetIndexFieldNames("Сечение");
    ASSERT_TRUE(OpenCurrentTable("АВВГв2.xml"));
    EXPECT_EQ(Floats(BazaT->ClientDataSet1, "Сечение").back(), 185);
}

// ---- The table list ----

namespace {

std::string Highlighted() {
    return BazaT->FileListBox1->Items(BazaT->FileListBox1->ItemIndex());
}

// The user sees the whole entry in the list.
bool EntryInView(const std::string& name) {
    TFileListBox& list = *BazaT->FileListBox1;
    const int entry = list.IndexOf(name);
    if (entry < 0) return false;
    const QRect rect = list.visualItemRect(list.item(entry));
    return !rect.isEmpty() && list.viewport()->rect().contains(rect);
}

}  // namespace

// Another window's calculation read a table while the window was closed: the window opens with
// that table, which the grid shows, highlighted in the list and in view, wherever the list was
// scrolled before; with no table open the list opens at its top.
struct OpenedListCase {
    std::string label;
    std::string readLast;   // "": no table open
    bool scrolledToTheEnd;  // the list was scrolled to its end when the window was closed
};
void PrintTo(const OpenedListCase& c, std::ostream* os) {
    *os << c.label;
}

class ListOpened : public CableTableTyping, public ::testing::WithParamInterface<OpenedListCase> {};

TEST_P(ListOpened, ShowsTheOpenTableInView) {
    const OpenedListCase& c = GetParam();
    TFileListBox& list = *BazaT->FileListBox1;
    ASSERT_GT(list.verticalScrollBar()->maximum(), 0) << "the list holds more than it shows";
    if (c.readLast.empty()) {
        // The table picked is deleted: none is open.
        PickByClick("АВВГв3.xml");
        responder_.ExpectMessage("Хотите удалить таблицу?", "Подтверждение.", mrYes);
        QTest::mouseClick(BazaT->Button2, Qt::LeftButton);
        ASSERT_FALSE(BazaT->ClientDataSet1.Active());
    }
    if (c.scrolledToTheEnd) list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    BazaT->close();
    if (!c.readLast.empty()) {
        ASSERT_TRUE(OpenCurrentTable(c.readLast));
    }
    ShowWindow();
    QCoreApplication::processEvents();
    if (c.readLast.empty()) {
        EXPECT_EQ(list.ItemIndex(), -1);
        EXPECT_EQ(list.verticalScrollBar()->value(), 0);
        return;
    }
    EXPECT_EQ(Highlighted(), c.readLast);
    EXPECT_TRUE(EntryInView(c.readLast));
    if (const std::string folder = ScreenshotFolder(); !folder.empty())
        CaptureWindow(*BazaT, folder, "TBazaT-list-opened-" + c.label + ".png");

    // A click on the entry shown first picks the table named there.
    const std::string top = list.Items(list.indexAt(QPoint(4, 2)).row());
    PickByClick(top);
    EXPECT_EQ(Highlighted(), top);
    EXPECT_TRUE(fs::equivalent(BazaT->ClientDataSet1.FileName(), ProgramFile(top)));
}

INSTANTIATE_TEST_SUITE_P(
    CableTableTyping, ListOpened,
    ::testing::Values(OpenedListCase{"LastTable", "ПВ1т4.xml", false},
                      OpenedListCase{"FirstTableListAtItsEnd", "АВВГв2.xml", true},
                      OpenedListCase{"NoTable", "", true}),
    [](const ::testing::TestParamInfo<OpenedListCase>& info) { return info.param.label; });

// "Удалить" asks about the table chosen: it stays highlighted, and in view, while the question is
// on the screen, even after the user scrolled the list away from it; "Да" deletes that file,
// "Нет" leaves the table open, as the user was looking at it.
class DeleteQuestion : public CableTableTyping, public ::testing::WithParamInterface<int> {};

TEST_P(DeleteQuestion, ShowsTheTableChosen) {
    const int answer = GetParam();
    const std::string folder = ScreenshotFolder();
    TFileListBox& list = *BazaT->FileListBox1;
    PickByClick("АВВГв3.xml");
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    ASSERT_FALSE(EntryInView("АВВГв3.xml"));
    const std::vector<std::string> listed = Listed();

    std::string highlighted;
    bool inView = false;
    responder_.ShowMessageBoxes([&](QWidget& box) {
        highlighted = Highlighted();
        inView = EntryInView("АВВГв3.xml");
        if (folder.empty()) return;
        CaptureWindow(box, folder, "TBazaT-delete-question-box.png");
        CaptureScreen(folder, "TBazaT-delete-question-screen.png");
    });
    responder_.ExpectMessage("Хотите удалить таблицу?", "Подтверждение.", answer);
    QTest::mouseClick(BazaT->Button2, Qt::LeftButton);
    EXPECT_EQ(highlighted, "АВВГв3.xml");
    EXPECT_TRUE(inView);

    if (answer == mrYes) {
        EXPECT_EQ(list.ItemIndex(), -1);
        EXPECT_FALSE(BazaT->ClientDataSet1.Active());
    } else {
        EXPECT_EQ(Highlighted(), "АВВГв3.xml");
        ASSERT_TRUE(BazaT->ClientDataSet1.Active());
        EXPECT_TRUE(fs::equivalent(BazaT->ClientDataSet1.FileName(), ProgramFile("АВВГв3.xml")));
        EXPECT_EQ(BazaT->DBGrid1->CellText(0, 0), "2,5");
    }
    std::vector<std::string> left = listed;
    if (answer == mrYes) std::erase(left, "АВВГв3.xml");
    EXPECT_EQ(Listed(), left);
    EXPECT_EQ(fs::exists(ProgramFile("АВВГв3.xml")), answer != mrYes);
}

INSTANTIATE_TEST_SUITE_P(CableTableTyping, DeleteQuestion, ::testing::Values(mrNo, mrYes),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == mrYes ? std::string("Yes") : std::string("No");
                         });

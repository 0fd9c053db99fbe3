#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "platform/Events.h"

using namespace platform;

namespace {
struct Counter : QObject {
    int runs = 0;
    void Change() { ++runs; }
};
}  // namespace

TEST(Events, FixedListComboRunsItsHandlerOnlyOnAUsersChoice) {
    QComboBox combo;
    combo.addItems({"100%", "75%", "50%"});
    Counter counter;
    OnChoice(&combo, &counter, &Counter::Change);

    combo.setCurrentIndex(2);  // from code: nothing runs
    combo.setCurrentIndex(-1);
    EXPECT_EQ(counter.runs, 0);
    EXPECT_EQ(combo.currentIndex(), -1);  // ItemIndex -1: no choice

    combo.setCurrentIndex(0);
    combo.show();
    QTest::keyClick(&combo, Qt::Key_Down);  // the user picks the next item
    EXPECT_EQ(counter.runs, 1);
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(Events, EditsRunTheirHandlerOnEveryTextChangeFromCodeToo) {
    QLineEdit edit;
    QComboBox editable;
    editable.setEditable(true);
    Counter edits, combos;
    OnTextChange(&edit, &edits, &Counter::Change);
    OnTextChange(&editable, &combos, &Counter::Change);
    edit.setText("15");
    edit.setText("25");
    editable.setEditText("Медь");
    EXPECT_EQ(edits.runs, 2);
    EXPECT_EQ(combos.runs, 1);
}

TEST(Events, CheckingARadioButtonFromCodeRunsItsClickHandler) {
    QWidget box;
    QRadioButton first("Радиальная", &box), second("Магистральная", &box);
    Counter counter;
    OnChecked(&second, &counter, &Counter::Change);
    second.setChecked(true);
    EXPECT_EQ(counter.runs, 1);
    first.setChecked(true);  // unchecking `second` runs nothing
    EXPECT_EQ(counter.runs, 1);
}

TEST(Events, CellsAreAddressedColumnFirst) {
    QTableWidget grid(2, 3);
    SetCells(grid, 2, 0, "Щит 1");  // Cells[2][0]: column 2, row 0
    EXPECT_EQ(grid.item(0, 2)->text().toStdString(), "Щит 1");
    EXPECT_EQ(Cells(grid, 2, 0), "Щит 1");
    EXPECT_EQ(Cells(grid, 0, 1), "");  // an empty cell reads as empty text
    SetCells(grid, 4, 5, "x");         // grows the grid as needed
    EXPECT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(grid.columnCount(), 5);
}

// A list refilled ends as if emptied and filled anew, whatever it held and whichever item was
// chosen or typed: the new items in order, the first chosen (none in an empty list).
TEST(Events, ReplacedItemsEndAsAListFilledAnew) {
    struct Case {
        std::vector<std::string> before, after;
    };
    const Case cases[] = {
        {{"1", "2", "3", "4"}, {"1", "3", "4"}},  // one removed within
        {{"1", "2", "3"}, {"1", "2", "3"}},       // the same
        {{"1", "2"}, {"1", "2", "5(2)", "6"}},    // added at the end
        {{"3", "4"}, {"1", "2", "3", "4"}},       // added at the start
        {{"1", "1", "1"}, {"1", "1"}},            // repeated items
        {{"5(7)", "8"}, {"1", "2", "3"}},         // none kept
        {{"Щ-1", "Щ-2"}, {"Щ-1", "Щ-3", "Щ-2"}},  // UTF-8 texts
        {{"Щ-1", "Щ-2"}, {"Щ-1", "Щ-20"}},        // a text that starts as another
        {{"a", "b"}, {}},                         // emptied
        {{}, {"x", "y"}},                         // filled from empty
    };
    for (const bool editable : {false, true}) {
        for (const Case& c : cases) {
            QComboBox combo;
            combo.setEditable(editable);
            ReplaceItems(combo, c.before);
            combo.setCurrentIndex(combo.count() - 1);
            if (editable) combo.setEditText("набрано");
            ReplaceItems(combo, c.after);
            std::vector<std::string> items;
            for (int i = 0; i < combo.count(); ++i)
                items.push_back(combo.itemText(i).toStdString());
            const std::string shown = c.after.empty() ? "" : c.after.front();
            EXPECT_EQ(items, c.after) << c.before.size() << " items, editable " << editable;
            EXPECT_EQ(combo.currentIndex(), c.after.empty() ? -1 : 0);
            EXPECT_EQ(combo.currentText().toStdString(), shown);
        }
    }
}

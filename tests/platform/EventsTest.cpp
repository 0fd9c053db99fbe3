#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <functional>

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

// A list whose items something else changed after it was filled is filled from what it holds
// then: refilled with the items it was first filled with, it shows exactly those again, and it is
// not taken to hold them before.
TEST(Events, AListChangedElsewhereIsRefilledFromWhatItHolds) {
    const std::vector<std::string> filled = {"101", "102", "103"};
    struct Case {
        const char* change;
        std::function<void(QComboBox&)> make;
    };
    const Case cases[] = {
        {"an item's text set", [](QComboBox& c) { c.setItemText(1, "Щ-7"); }},
        {"an item removed and another added",
         [](QComboBox& c) {
             c.removeItem(0);
             c.addItem("104");
         }},
        {"an item inserted and the last removed",
         [](QComboBox& c) {
             c.insertItem(1, "Щ-7");
             c.removeItem(3);
         }},
        {"emptied and filled anew",
         [](QComboBox& c) {
             c.clear();
             c.addItems({"201", "202", "203"});
         }},
        {"its model replaced",
         [](QComboBox& c) {
             auto* model = new QStandardItemModel(&c);
             for (const char* text : {"101", "Щ-7", "103"})
                 model->appendRow(new QStandardItem(QString::fromUtf8(text)));
             c.setModel(model);
         }},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        ReplaceItems(combo, filled);
        ASSERT_TRUE(HoldsItems(combo, filled));
        c.make(combo);
        EXPECT_FALSE(HoldsItems(combo, filled)) << c.change;
        ReplaceItems(combo, filled);
        std::vector<std::string> items;
        for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i).toStdString());
        EXPECT_EQ(items, filled) << c.change;
        EXPECT_TRUE(HoldsItems(combo, filled)) << c.change;
    }
}

// A list filled at once holds its items with none chosen; refilled, it ends as a list filled
// anew, whether it lost an item or something else changed it after it was filled.
TEST(Events, AListFilledAtOnceIsRefilledAsAnyOther) {
    const std::vector<std::string> filled = {"101", "3(7)", "102", "103"};
    struct Case {
        const char* change;
        std::function<void(QComboBox&)> make;
        std::vector<std::string> refilled;
    };
    const Case cases[] = {
        {"nothing", [](QComboBox&) {}, {"101", "3(7)", "103"}},
        {"an item's text set", [](QComboBox& c) { c.setItemText(2, "Щ-7"); }, filled},
        {"an item removed", [](QComboBox& c) { c.removeItem(0); }, filled},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        combo.addItem("старый");
        combo.setCurrentIndex(0);
        FillItems(combo, filled);
        EXPECT_EQ(combo.currentIndex(), -1) << c.change;
        ASSERT_TRUE(HoldsItems(combo, filled)) << c.change;
        c.make(combo);
        ReplaceItems(combo, c.refilled);
        std::vector<std::string> items;
        for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i).toStdString());
        EXPECT_EQ(items, c.refilled) << c.change;
        EXPECT_EQ(combo.currentIndex(), 0) << c.change;
    }
}

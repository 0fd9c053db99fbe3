#include "platform/Events.h"

#include <QAnyStringView>
#include <QUtf8StringView>

namespace platform {

std::string Cells(const QTableWidget& grid, int col, int row) {
    const QTableWidgetItem* item = grid.item(row, col);
    return item ? item->text().toStdString() : std::string();
}

void SetCells(QTableWidget& grid, int col, int row, const std::string& text) {
    if (row >= grid.rowCount()) grid.setRowCount(row + 1);
    if (col >= grid.columnCount()) grid.setColumnCount(col + 1);
    if (QTableWidgetItem* item = grid.item(row, col)) {
        item->setText(Q(text));
    } else {
        grid.setItem(row, col, new QTableWidgetItem(Q(text)));
    }
}

void ReplaceItems(QComboBox& combo, const std::vector<std::string>& items) {
    const int before = combo.count();
    const int after = static_cast<int>(items.size());
    const auto same = [&](int at, int item) {
        return QAnyStringView::equal(combo.itemText(at), QUtf8StringView(items[std::size_t(item)]));
    };
    int head = 0;
    while (head < before && head < after && same(head, head)) ++head;
    int tail = 0;
    while (tail < before - head && tail < after - head && same(before - 1 - tail, after - 1 - tail))
        ++tail;
    if (before - tail > head) combo.model()->removeRows(head, before - tail - head);
    QStringList texts;
    texts.reserve(after - tail - head);
    for (int i = head; i < after - tail; ++i) texts.push_back(Q(items[std::size_t(i)]));
    if (!texts.isEmpty()) combo.insertItems(head, texts);
    // As filled anew: none chosen (an editable list's text cleared), then the first.
    combo.setCurrentIndex(-1);
    if (after > 0) combo.setCurrentIndex(0);
}

}  // namespace platform

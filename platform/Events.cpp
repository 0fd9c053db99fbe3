#include "platform/Events.h"

#include <QAbstractItemModel>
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

namespace {

// The texts a list was last filled with by ReplaceItems, held beside it while nothing else
// changed its items: comparing them reads no item of the list's model. Any change of the model
// made elsewhere (an item added, removed, moved or its text set, the model reset or replaced)
// lets them go, and the next fill reads the items again.
class FilledTexts : public QObject {
public:
    explicit FilledTexts(QComboBox& combo) : QObject(&combo), combo_(combo) { Watch(); }

    // The texts, when they are still those of the list; null otherwise.
    const std::vector<std::string>* Held() const {
        return held_ && combo_.model() == model_ ? &texts_ : nullptr;
    }
    // The list is being filled with these: what the fill does to the model lets nothing go.
    template <typename Fill>
    void FillWith(const std::vector<std::string>& items, Fill fill) {
        if (combo_.model() != model_) Watch();
        filling_ = true;
        fill();
        filling_ = false;
        texts_ = items;
        held_ = true;
    }

private:
    void Watch() {
        if (model_) disconnect(model_, nullptr, this, nullptr);
        model_ = combo_.model();
        held_ = false;
        const auto changed = [this] {
            if (!filling_) held_ = false;
        };
        connect(model_, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(model_, &QAbstractItemModel::rowsMoved, this, changed);
        connect(model_, &QAbstractItemModel::dataChanged, this, changed);
        connect(model_, &QAbstractItemModel::modelReset, this, changed);
        connect(model_, &QAbstractItemModel::layoutChanged, this, changed);
        connect(model_, &QObject::destroyed, this, [this] {
            model_ = nullptr;
            held_ = false;
        });
    }

    QComboBox& combo_;
    QAbstractItemModel* model_ = nullptr;
    std::vector<std::string> texts_;
    bool held_ = false;
    bool filling_ = false;
};

FilledTexts& FilledTextsOf(QComboBox& combo) {
    static const char* const kName = "platform::FilledTexts";
    if (auto* texts = combo.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
        return *static_cast<FilledTexts*>(texts);
    auto* texts = new FilledTexts(combo);
    texts->setObjectName(kName);
    return *texts;
}

}  // namespace

void ReplaceItems(QComboBox& combo, const std::vector<std::string>& items) {
    FilledTexts& filled = FilledTextsOf(combo);
    const std::vector<std::string>* held = filled.Held();
    const int before = combo.count();
    const int after = static_cast<int>(items.size());
    if (held && held->size() != std::size_t(before)) held = nullptr;
    const auto same = [&](int at, int item) {
        if (held) return (*held)[std::size_t(at)] == items[std::size_t(item)];
        return QAnyStringView::equal(combo.itemText(at), QUtf8StringView(items[std::size_t(item)]));
    };
    int head = 0;
    while (head < before && head < after && same(head, head)) ++head;
    int tail = 0;
    while (tail < before - head && tail < after - head && same(before - 1 - tail, after - 1 - tail))
        ++tail;
    filled.FillWith(items, [&] {
        if (before - tail > head) combo.model()->removeRows(head, before - tail - head);
        QStringList texts;
        texts.reserve(after - tail - head);
        for (int i = head; i < after - tail; ++i) texts.push_back(Q(items[std::size_t(i)]));
        if (!texts.isEmpty()) combo.insertItems(head, texts);
    });
    // As filled anew: none chosen (an editable list's text cleared), then the first.
    combo.setCurrentIndex(-1);
    if (after > 0) combo.setCurrentIndex(0);
}

void FillItems(QComboBox& combo, const std::vector<std::string>& items) {
    FilledTextsOf(combo).FillWith(items, [&] {
        combo.clear();
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(items.size()));
        for (const std::string& item : items) texts.push_back(Q(item));
        combo.addItems(texts);
    });
    combo.setCurrentIndex(-1);
}

bool HoldsItems(QComboBox& combo, const std::vector<std::string>& items) {
    if (combo.count() != int(items.size())) return false;
    if (const std::vector<std::string>* held = FilledTextsOf(combo).Held();
        held && held->size() == items.size())
        return *held == items;
    for (int i = 0; i < combo.count(); ++i)
        if (!QAnyStringView::equal(combo.itemText(i), QUtf8StringView(items[std::size_t(i)])))
            return false;
    return true;
}

}  // namespace platform

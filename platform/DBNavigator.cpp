/*
 * Builds the navigator's nine tool buttons and runs each button's action on the client dataset. A
 * click goes through BtnClick: the grid's open cell editor is finished first (or dropped for
 * cancel). DoAction then runs inside RunGuarded, and the buttons are updated. DataChanged follows
 * whether or not the action succeeded; Click follows only when it did. UpdateButtons derives every
 * button's enabled state from the dataset's state, record number and record count, and
 * LinkDataControls wires a grid and navigator to re-read after each other's changes.
 */
#include "platform/DBNavigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

#include "platform/ClientDataSet.h"
#include "platform/DBGrid.h"

namespace platform {
namespace {

struct ButtonLook {
    const char* name;
    const char* glyph;
    const char* hint;
};

// Indexed by TNavigateBtn, so the entries must stay in the enum's order: entry i gives button i
// its object name, glyph and tooltip.
constexpr ButtonLook kLooks[TDBNavigator::ButtonCount] = {
    {"First", "|◀", "Первая запись"},           {"Prior", "◀", "Предыдущая запись"},
    {"Next", "▶", "Следующая запись"},          {"Last", "▶|", "Последняя запись"},
    {"Insert", "+", "Вставить новую запись"},   {"Delete", "−", "Удалить запись"},
    {"Edit", "▲", "Редактировать запись"},      {"Post", "✓", "Занести в базу запись"},
    {"Cancel", "✕", "Отменить редактирование"},
};

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromUtf8(kLooks[i].name));
        button->setText(QString::fromUtf8(kLooks[i].glyph));
        button->setToolTip(QString::fromUtf8(kLooks[i].hint));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumWidth(24);
        const auto which = static_cast<TNavigateBtn>(i);
        connect(button, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        // A disabled QToolButton emits no clicked, so the filter is the only way a press on one
        // can still end the cell editor.
        button->installEventFilter(this);
        layout->addWidget(button);
        buttons_[static_cast<size_t>(i)] = button;
    }
    UpdateButtons();
}

void TDBNavigator::SetDataSet(TClientDataSet* dataSet) {
    dataSet_ = dataSet;
    UpdateButtons();
}

void TDBNavigator::SetGrid(TDBGrid* grid) {
    grid_ = grid;
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
    if (grid_ != nullptr) {
        if (button == nbCancel) {
            grid_->DiscardEditing();
        } else if (!grid_->FinishEditing()) {
            UpdateButtons();
            return;
        }
    }
    // BeforeAction is emitted inside the same guard as the action, so `done` covers both.
    const bool done = RunGuarded([&] {
        emit BeforeAction(button);
        DoAction(button);
    });
    UpdateButtons();
    // Emitted even after a failed action, so the grid linked by LinkDataControls re-reads rows
    // that a partly done action may have changed.
    emit DataChanged();
    if (done) emit Click(button);
}

bool TDBNavigator::eventFilter(QObject* watched, QEvent* event) {
    // A disabled button takes the click and does nothing: the value in the cell editor is ended
    // all the same, so that the next key typed does not go on into it. Cancel drops it.
    if (event->type() == QEvent::MouseButtonPress && grid_ != nullptr) {
        const auto* button = qobject_cast<QToolButton*>(watched);
        if (button != nullptr && !button->isEnabled()) {
            if (button == buttons_[nbCancel])
                grid_->DiscardEditing();
            else
                grid_->FinishEditing();
            UpdateButtons();
        }
    }
    // The press is not consumed; the button handles it as usual.
    return QWidget::eventFilter(watched, event);
}

void TDBNavigator::DoAction(TNavigateBtn button) {
    // With no dataset, or an inactive one, nothing is done, yet BtnClick still emits DataChanged.
    if (dataSet_ == nullptr || !dataSet_->Active()) return;
    TClientDataSet& ds = *dataSet_;
    switch (button) {
        case nbFirst:
            ds.First();
            break;
        case nbPrior:
            ds.Prior();
            break;
        case nbNext:
            ds.Next();
            break;
        case nbLast:
            ds.Last();
            break;
        case nbInsert:
            if (ds.State() == dsEdit || ds.State() == dsInsert) {
                // The pending row is posted, and shown among the rows, before the next begins.
                if (ds.Modified())
                    ds.Post();
                else
                    ds.Cancel();
                // The grid re-reads here so that the posted row is among its lines before Insert
                // begins the new one.
                if (grid_ != nullptr) grid_->Refresh();
            }
            ds.Insert();
            break;
        case nbDelete:
            // In browse state an empty dataset has nothing to delete; while inserting, Delete goes
            // on even when RecordCount is 0.
            if (ds.State() != dsInsert && ds.IsEmpty()) return;
            if (confirmDelete_ && MessageBox("Удалить запись?", "Подтверждение.", MsgButtons::YesNo,
                                             MsgIcon::Question) != mrYes)
                return;
            ds.Delete();
            break;
        case nbEdit:
            ds.Edit();
            break;
        case nbPost:
            ds.Post();
            break;
        case nbCancel:
            ds.Cancel();
            break;
    }
}

void TDBNavigator::UpdateButtons() {
    const bool active = dataSet_ != nullptr && dataSet_->Active();
    const TDataSetState state = active ? dataSet_->State() : dsInactive;
    const bool editing = state == dsEdit || state == dsInsert;
    const bool browsing = state == dsBrowse;
    const int recNo = active ? dataSet_->RecNo() : 0;
    const int count = active ? dataSet_->RecordCount() : 0;
    // Moving while a row is pending posts it, as the dataset does.
    const bool canBack = editing ? count > 0 : recNo > 1;
    const bool canForward = editing ? count > 0 : recNo > 0 && recNo < count;
    buttons_[nbFirst]->setEnabled(active && canBack);
    buttons_[nbPrior]->setEnabled(active && canBack);
    buttons_[nbNext]->setEnabled(active && canForward);
    buttons_[nbLast]->setEnabled(active && canForward);
    // Insert while a row is pending posts it and begins the next one.
    buttons_[nbInsert]->setEnabled(browsing || editing);
    // An inserted row can be deleted even when the dataset has no posted rows.
    buttons_[nbDelete]->setEnabled(state == dsInsert || (active && count > 0));
    buttons_[nbEdit]->setEnabled(browsing && count > 0);
    buttons_[nbPost]->setEnabled(editing);
    buttons_[nbCancel]->setEnabled(editing);
}

void LinkDataControls(TDBGrid* grid, TDBNavigator* navigator) {
    navigator->SetGrid(grid);
    // The navigator's changes make the grid re-read. The grid's changes and refreshes then
    // re-enable the buttons to match the dataset's new state.
    QObject::connect(navigator, &TDBNavigator::DataChanged, grid, &TDBGrid::Refresh);
    QObject::connect(grid, &TDBGrid::DataChanged, navigator, &TDBNavigator::UpdateButtons);
    QObject::connect(grid, &TDBGrid::Refreshed, navigator, &TDBNavigator::UpdateButtons);
}

}  // namespace platform

// The main window's operations of the result tables and the cable journals: the journal window
// filled, the panel chooser of the group results, and the results grids of the groups of a
// panel, of the switchboards and panels, and of the switchboards.
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "app/Mainform.h"
#include "documents/GroupResults.h"
#include "documents/JournalRows.h"
#include "documents/Kabj2.h"
#include "documents/NetworkTable.h"
#include "documents/ResultTable.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "model/ProjectSettling.h"
#include "platform/Conversions.h"
#include "platform/Events.h"

namespace {

// The grid takes ownership of the new item, as QTableWidget::setItem does.
void SetCell(QTableWidget& grid, int row, int column, const std::string& text) {
    grid.setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
}

// Cells go from column 0 onward, one per string.
void SetRow(QTableWidget& grid, int row, const std::vector<std::string>& cells) {
    for (std::size_t column = 0; column < cells.size(); ++column)
        SetCell(grid, row, int(column), cells[column]);
}

// A results window of that size, shown, with its grid.
TForm4& NewResultWindow(int width, int height) {
    // The minimum is the starting size; the maximum is lifted, so the window can be enlarged but
    // not made smaller than it opens.
    TForm4& window = *TForm4::NewResultWindow();
    window.setMinimumSize(width, height);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resize(width, height);
    window.show();
    return window;
}

}  // namespace

// The heading row is set before any kind is filled. An unknown kind leaves the grid with its
// heading only, and without the journal window nothing happens.
void TForm1::FillCableJournal(int journalKind, int number) {
    if (Form8 == nullptr) return;
    Form8->SetJournalHeader();
    switch (journalKind) {
        case GeneralJournal:
            Form8->FillGeneralJournal();
            break;
        case SectionJournal:
            Form8->FillSectionJournal();
            break;
        case SwitchboardJournal:
            Form8->FillSwitchboardJournal(number);
            break;
        case PanelJournal:
            Form8->FillPanelJournal(number);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Group results

QPushButton* TForm1::ChoosePanelDialog() {
    // Closing the previous chooser, which is deleted on close (see below), keeps at most one
    // chooser open.
    if (PanelChooserForm) PanelChooserForm->close();
    auto* chooser = new QWidget(this, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowStaysOnTopHint);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setObjectName("PanelChooserForm");
    chooser->setWindowTitle("Щиты");
    chooser->resize(200, 150);
    PanelChooserForm = chooser;

    auto* combo = new QComboBox(chooser);
    combo->setObjectName("PanelChooserCombo");
    combo->setEditable(true);
    // Centres the combo using the width it has before being shown.
    combo->move(chooser->width() / 2 - combo->width() / 2, 50);
    auto* button = new QPushButton("Ok", chooser);
    button->setObjectName("PanelChooserButton");
    button->move(chooser->width() / 2 - button->width() / 2, 90);
    PanelChooserCombo = combo;
    PanelChooserButton = button;
    // Pressing Ok runs FillGroupResults, which reads the combo and closes this window.
    platform::OnClick(button, this, &TForm1::FillGroupResults);

    // Every panel, switchboard by switchboard; a switchboard without panels lists none.
    if (ProjectRoot != nullptr) {
        for (const TGrsed* sw : chains::SwitchboardsOf(*ProjectRoot))
            for (const TSitid* panel : chains::PanelsOf(*sw))
                combo->addItem(QString::fromStdString(platform::IntToStr(panel->PanelNumber)));
        // The title turns to "Щит №" only when at least one panel was listed.
        if (combo->count() > 0) chooser->setWindowTitle("Щит №");
    }
    // Nothing is selected at first, so Ok pressed straight away chooses nothing.
    combo->setCurrentIndex(-1);
    CentreOverMainWindow(*chooser);
    chooser->show();
    return button;
}

void TForm1::FillGroupResults() {
    // The chooser stays open beside the group line window: a line may have come since.
    TGrsed* project = settling::SettledProject();
    QWidget* chooser = PanelChooserForm;
    const QComboBox* combo = PanelChooserCombo;
    int number = 0;
    // A choice needs both a selected item and text that parses as an integer.
    const bool chosen = combo != nullptr && combo->currentIndex() >= 0 &&
                        platform::TryStrToInt(combo->currentText().toStdString(), number);
    // The chooser closes whatever the outcome, before the checks below.
    if (chooser != nullptr) chooser->close();
    // The text must name a panel of the open project: anything else chooses nothing.
    if (!chosen || project == nullptr || !project->FindPanel(number) || Form8 == nullptr) return;
    // The panel is read through CurrentPanel() only after FindPanel(number) succeeded.
    TSitid& panel = *project->CurrentPanel();
    const std::vector<std::vector<std::string>> rows = GroupResultRows(panel);
    // The grid's row count comes from the panel's scheme group records, not from the number of
    // result rows. TableRowCount gets the same count, heading not included.
    const int schemeRecords = static_cast<int>(
        chains::Elements(panel.SchemeGroups, chains::SchemeLink{}, panel.SchemeGroupCount).size());

    ResultPanelNumber = number;
    // With TableKind 1 and ResultPanelNumber set, the later preview and report of the table take
    // the consumers table of this panel.
    Form8->TableKind = 1;
    Form8->TableRowCount = schemeRecords;
    TForm4& window = NewResultWindow(725, 310);
    window.TableKind = 1;
    window.PanelNumber = number;
    // One row more than the records: row 0 holds the headings.
    QTableWidget& grid = *window.AddGrid(50, 150, 715, kGroupResultCells, schemeRecords + 1);
    for (int column : {2, 3, 8, 9}) grid.setColumnWidth(column, 120);
    for (int column : {10, 11, 18}) grid.setColumnWidth(column, 100);
    for (int column : {12, 13, 14}) grid.setColumnWidth(column, 225);
    for (int column : {15, 16, 17}) grid.setColumnWidth(column, 240);
    grid.setColumnWidth(22, 150);
    SetRow(grid, 0, GroupResultHeadings());
    for (std::size_t r = 0; r < rows.size(); ++r) SetRow(grid, int(r) + 1, rows[r]);
    // Runs after every cell is set, so it sees all the texts.
    WidenColumnsToTexts(grid);
    window.setWindowTitle(
        QString::fromStdString("(Результаты) Щит № " + platform::IntToStr(number)));
}

// ---------------------------------------------------------------------------------------------
// Switchboard and panel results

void TForm1::ShowNetworkResults() {
    TGrsed* project = settling::SettledProject();
    // No results without a settled project, a non-zero total design power, at least one
    // switchboard and the journal window.
    if (project == nullptr || project->TotalDesignPower == 0 ||
        project->Switchboards.First == nullptr || Form8 == nullptr)
        return;
    static const std::vector<std::string> headings = {
        "Щиты",
        "Pуст. кВт",
        "Pрас. кВт",
        "Марка кабеля",
        "Длина м.",
        "Сечение кв.мм",
        "Ipас. А",
        "Марка автомата",
        "Ном. ток авт. A",
        "Падение напряжения до щита%",
        "Отклонение напряжения на щите%",
        "Cos f ",
        "Однофазный КЗ  А",
        "Трехфазный КЗ  А",
        "Ударный ток КЗ  кА",
    };
    const std::vector<NetworkTableEntry> entries = NetworkTableEntries(*project);
    // Here the count includes the heading row: 3 entries give 4 rows, and TableRowCount gets 4.
    const int rows = 1 + static_cast<int>(entries.size());
    // TableKind 0 makes the later preview and report use the network table.
    Form8->TableKind = 0;
    Form8->TableRowCount = rows;
    TForm4& window = NewResultWindow(725, 310);
    window.TableKind = 0;
    QTableWidget& grid = *window.AddGrid(50, 150, 715, kNetworkGridCells, rows);
    for (int column = 3; column <= 8; ++column) grid.setColumnWidth(column, 100);
    for (int column : {9, 10}) grid.setColumnWidth(column, 180);
    for (int column = 11; column <= 14; ++column) grid.setColumnWidth(column, 110);
    window.setWindowTitle("(Результаты) Щиты");
    SetRow(grid, 0, headings);
    for (std::size_t r = 0; r < entries.size(); ++r)
        SetRow(grid, int(r) + 1, NetworkGridRow(entries[r]));
    WidenColumnsToTexts(grid);
}

// ---------------------------------------------------------------------------------------------
// Switchboard results

void TForm1::N33Click() {
    TGrsed* project = settling::SettledProject();
    // Without switchboards no window opens.
    if (project == nullptr || project->SwitchboardCount == 0) return;
    const std::vector<TGrsed*> switchboards = chains::SwitchboardsOf(*project);
    TForm4& window = NewResultWindow(620, 240);
    QTableWidget& grid =
        *window.AddGrid(50, 120, 590, kSwitchboardResultCells, int(switchboards.size()) + 1);
    grid.setColumnWidth(4, 100);
    grid.setColumnWidth(5, 90);
    for (int column = 10; column <= 14; ++column) grid.setColumnWidth(column, 100);
    window.setWindowTitle("Секция КТП");
    SetRow(grid, 0, SwitchboardResultHeadings());
    for (std::size_t r = 0; r < switchboards.size(); ++r)
        SetRow(grid, int(r) + 1, SwitchboardResultRow(*switchboards[r]));
    WidenColumnsToTexts(grid);
    // The project's switchboard cursor is left null once the grid is built.
    project->Switchboards.Cursor = nullptr;
}

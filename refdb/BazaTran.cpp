#include "refdb/BazaTran.h"

#include "platform/Events.h"
#include "platform/Help.h"
#include "refdb/ReferenceTables.h"
#include "refdb/TableWriteBack.h"

TBazaTran* BazaTran = nullptr;

TBazaTran::TBazaTran(QWidget* parent)
    : QDialog(parent), ClientDataSet2(refdb::Transformers().Reset()) {
    setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(507, 257);
    DBGrid1->SetDataSet(&ClientDataSet2);
    DBNavigator1->SetDataSet(&ClientDataSet2);
    platform::LinkDataControls(DBGrid1, DBNavigator1);
    platform::OnClick(Button1, this, &TBazaTran::Button1Click);
    platform::OnClick(BitBtn1, this, &TBazaTran::BitBtn1Click);
    platform::OnNavigate(DBNavigator1, this, &TBazaTran::DBNavigator1Click);
    FormCreate();
}

TBazaTran::~TBazaTran() {
    DBGrid1->SetDataSet(nullptr);
    DBNavigator1->SetDataSet(nullptr);
    refdb::Transformers().Close();
}

void TBazaTran::FormCreate() {
    refdb::Transformers().Open();
    DBGrid1->Refresh();
}

void TBazaTran::Button1Click() {
    done(QDialog::Rejected);
}

void TBazaTran::DBNavigator1Click(platform::TDBNavigator::TNavigateBtn) {
    for (int i = 0; i < ClientDataSet2.FieldDefs().Count(); ++i)
        ClientDataSet2.FieldDefs()[i].SetRequired(true);
}

void TBazaTran::done(int result) {
    // A value still in its cell editor is taken first (the title bar's close box leaves it
    // there). A refused value or a row that cannot be posted keeps the window open, so that it
    // can be put right.
    if (!DBGrid1->FinishEditing()) return;
    if (!refdb::FinishPendingRow(ClientDataSet2)) {
        DBGrid1->Refresh();
        return;
    }
    platform::RunGuarded([this] { refdb::WriteBackTable(ClientDataSet2); });
    DBGrid1->Refresh();
    QDialog::done(result);
}

void TBazaTran::BitBtn1Click() {
    platform::ShowHelpContext(BitBtn1->property("HelpContext").toInt());
}

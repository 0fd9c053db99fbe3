#include "refdb/BazaAvt.h"

#include "platform/DBNavigator.h"
#include "platform/Events.h"
#include "platform/Help.h"
#include "refdb/ReferenceTables.h"
#include "refdb/TableWriteBack.h"

TBazaAvt* BazaAvt = nullptr;

TBazaAvt::TBazaAvt(QWidget* parent) : QDialog(parent), AVT1(refdb::Breakers().Reset()) {
    setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(477, 245);
    DBGrid3->SetDataSet(&AVT1);
    DBNavigator1->SetDataSet(&AVT1);
    platform::LinkDataControls(DBGrid3, DBNavigator1);
    platform::OnClick(Button1, this, &TBazaAvt::Button1Click);
    platform::OnClick(BitBtn1, this, &TBazaAvt::BitBtn1Click);
    FormCreate();
}

TBazaAvt::~TBazaAvt() {
    DBGrid3->SetDataSet(nullptr);
    DBNavigator1->SetDataSet(nullptr);
    refdb::Breakers().Close();
}

void TBazaAvt::FormCreate() {
    refdb::Breakers().Open();
    DBGrid3->Refresh();
}

void TBazaAvt::Button1Click() {
    done(QDialog::Rejected);
}

void TBazaAvt::done(int result) {
    // A value still in its cell editor is taken first (the title bar's close box leaves it
    // there). A refused value or a row that cannot be posted keeps the window open, so that it
    // can be put right.
    if (!DBGrid3->FinishEditing()) return;
    if (!refdb::FinishPendingRow(AVT1)) {
        DBGrid3->Refresh();
        return;
    }
    platform::RunGuarded([this] { refdb::WriteBackTable(AVT1); });
    DBGrid3->Refresh();
    QDialog::done(result);
}

void TBazaAvt::BitBtn1Click() {
    platform::ShowHelpContext(BitBtn1->property("HelpContext").toInt());
}

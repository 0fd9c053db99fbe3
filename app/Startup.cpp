/*
 * Creates the project refresher and every application window, and tears them all down again.
 * CreateAllWindows first points the settling hook at a new ProjectRefresh, then creates the
 * windows one by one into their globals, recording each window's class name in order.
 * DestroyAllWindows deletes the windows in exact reverse of that order and nulls each global. Only
 * afterwards does it clear the hook, mark the project settled and delete the refresher.
 * WindowCreationOrder returns the names recorded by the latest CreateAllWindows.
 */
#include "app/Startup.h"

#include "app/About.h"
#include "app/DialogForm.h"
#include "app/Mainform.h"
#include "app/SchemeWindow.h"
#include "documents/AdjustmentProject.h"
#include "documents/Kabj2.h"
#include "documents/Preview.h"
#include "documents/ResultTable.h"
#include "drawings/PanelChooser.h"
#include "editing/EditDialog.h"
#include "editing/Magistral.h"
#include "editing/NumberChooser.h"
#include "editing/Shiti12.h"
#include "groups/Dan12.h"
#include "groups/InsertAvtomat.h"
#include "groups/NotSimmetr2F.h"
#include "groups/NotSimmetr3F.h"
#include "model/ProjectSettling.h"
#include "refdb/BazaAvt.h"
#include "refdb/BazaT.h"
#include "refdb/BazaTran.h"
#include "selection/ProjectRefresh.h"
#include "app/PowerSystem.h"

namespace {

// Filled by Create and emptied only at the start of CreateAllWindows, so it still lists the last
// run's windows after DestroyAllWindows.
std::vector<std::string> creationOrder;

template <typename Window>
Window* Create() {
    Window* window = new Window;
    // Window must be a QObject type; the name recorded is its meta-object's class name, so
    // TForm1's comes first in a full run.
    creationOrder.push_back(window->metaObject()->className());
    return window;
}

}  // namespace

const std::vector<std::string>& WindowCreationOrder() {
    return creationOrder;
}

void CreateAllWindows() {
    creationOrder.clear();
    // The refresh that settles the project, before the windows that show it what it does.
    Refresher = new ProjectRefresh;
    // The lambda reads the Refresher global each time it runs rather than capturing the object it
    // points to now.
    settling::SetSettling([] { Refresher->RefreshProject(); });
    // The order is fixed: the main window first, so that it is the application's main window.
    Form1 = Create<TForm1>();
    AboutBox = Create<TAboutBox>();
    BazaAvt = Create<TBazaAvt>();
    BazaT = Create<TBazaT>();
    BazaTran = Create<TBazaTran>();
    Dan1 = Create<TDan1>();
    Form2 = Create<TForm2>();
    Form3 = Create<TForm3>();
    Form4 = Create<TForm4>();
    Form5 = Create<TForm5>();
    Form7 = Create<TForm7>();
    Form8 = Create<TForm8>();
    Form9 = Create<TForm9>();
    InsertAvtomat = Create<TInsertAvtomat>();
    NotSimmetr_2F = Create<TNotSimmetr_2F>();
    NotSimmetr_3F = Create<TNotSimmetr_3F>();
    Shiti = Create<TShiti>();
    FormMagistral = Create<TFormMagistral>();
    DialogForm = Create<TDialogForm>();
    PowerSystem = Create<TPowerSystem>();
    AdjustmentProjectForm = Create<TAdjustmentProjectForm>();
}

void DestroyAllWindows() {
    // Windows go in reverse of creation order, Form1 last; nulling each global lets the pointer
    // checks in WindowListsOnWindows skip windows already gone.
    delete AdjustmentProjectForm;
    AdjustmentProjectForm = nullptr;
    delete PowerSystem;
    PowerSystem = nullptr;
    delete DialogForm;
    DialogForm = nullptr;
    delete FormMagistral;
    FormMagistral = nullptr;
    delete Shiti;
    Shiti = nullptr;
    delete NotSimmetr_3F;
    NotSimmetr_3F = nullptr;
    delete NotSimmetr_2F;
    NotSimmetr_2F = nullptr;
    delete InsertAvtomat;
    InsertAvtomat = nullptr;
    delete Form9;
    Form9 = nullptr;
    delete Form8;
    Form8 = nullptr;
    delete Form7;
    Form7 = nullptr;
    delete Form5;
    Form5 = nullptr;
    delete Form4;
    Form4 = nullptr;
    delete Form3;
    Form3 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete Dan1;
    Dan1 = nullptr;
    delete BazaTran;
    BazaTran = nullptr;
    delete BazaT;
    BazaT = nullptr;
    delete BazaAvt;
    BazaAvt = nullptr;
    delete AboutBox;
    AboutBox = nullptr;
    delete Form1;
    Form1 = nullptr;
    // No line waits for a refresh that is gone.
    settling::SetSettling({});
    settling::MarkSettled();
    delete Refresher;
    Refresher = nullptr;
}

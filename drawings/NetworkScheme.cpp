// The main window's general scheme on the scheme window: the picture made at the scale chosen,
// sized by the layout, cut into sheets and drawn, or, when it cannot be had in memory, the
// fallback to the scale "50%".
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "app/Mainform.h"
#include "app/SchemeWindow.h"
#include "drawings/DrawingState.h"
#include "drawings/GeneralScheme.h"
#include "editing/Magistral.h"
#include "model/Chains.h"
#include "model/Classd.h"
#include "model/ProjectSettling.h"
#include "platform/Image.h"
#include "platform/Messages.h"

int TForm1::GeneralSchemeWidth(int step, int left) {
    if (ProjectRoot == nullptr) return 10;
    return GeneralSchemeWidthOf(*ProjectRoot, step, left);
}

int TForm1::GeneralSchemeHeight(int step, int top) {
    if (ProjectRoot == nullptr) return 10 + step;
    return GeneralSchemeHeightOf(*ProjectRoot, step, top);
}

void TForm1::ShowNetworkScheme() {
    // Whoever asks for it, the scheme shows the settled project.
    TGrsed* project = settling::SettledProject();
    if (project == nullptr || Form2 == nullptr) return;
    const bool settled = SchemeDrawnForSettling::LastShowsSettledProject();
    // The picture shown, held while it is replaced: the parts of it found unchanged are taken
    // over.
    const std::shared_ptr<const platform::PictureRecord> shown =
        Form2->Image1 != nullptr ? Form2->Image1->Picture().Record() : nullptr;
    PictureBitmap = std::make_unique<platform::TBitmap>();
    Form2->ShowOverMainWindow();
    ShowProjectCaption();
    ApplyScale();
    const int s = DrawingStep;
    // The picture shown is the one drawing it again would draw: it is shown again as it is.
    std::unique_ptr<platform::TBitmap> taken;
    if (SchemeRowsOnDemand && Form2->Image1 != nullptr &&
        Form2->Image1->Tag() == GeneralSchemePicture &&
        SchemeDrawnForSettling::ShowsLastKept(*project, Form2->Image1->Picture(), s,
                                              DrawingMemoryBudget)) {
        taken = TakeOverShownScheme();
        if (taken == nullptr) return;
    }
    const SchemeColumns columns = CountSchemeColumns(*project, s);
    ResetSheetCounters();
    // Drawn again for the project the last settling drew and kept, the scheme is drawn as that
    // settling drew it: what it read is taken over, and the project stays the one it kept.
    std::optional<SchemeDrawnForSettling> again;
    if (settled) {
        const std::vector<TGrsed*> every = chains::SwitchboardsOf(*project);
        again.emplace(std::vector<const TGrsed*>(every.begin(), every.end()));
    }

    platform::TImage* image = Form2->NewPicture();
    int width = GeneralSchemeWidth(s, s);
    int height = GeneralSchemeHeight(s, kSchemeTop);
    LaySheets(kSchemeSheetWidth, kSchemeSheetHeight, width, &height);
    image->SetSize(width, height);
    platform::TCanvas& canvas = ProvidePictureSurface(*image);
    canvas.Brush.SetStyle(platform::bsClear);
    // The picture is kept as its drawing operations: what can run out is their record, which
    // reaches its bound while the scheme is drawn.
    const bool drawn = DrawWithinBudget(*image, [&] {
        PaintGeneralScheme(canvas, s, columns, *project, *this, *this, PictureServices(),
                           SchemeRowsOnDemand ? &image->Picture() : nullptr);
    });
    if (!drawn) {
        LaySheets(kSchemeSheetWidth, kSchemeSheetHeight, width, &height);
        NetworkSchemeSurfaceFailed(*image);
        return;
    }
    FinishPicture(*image, GeneralSchemePicture);
    if (again) again->Kept();
    if (taken != nullptr)
        SchemeDrawnForSettling::CheckLastKeptDrawnAgain(*project, *taken, image->Picture());
    ForgetTrunkChoice();
}

std::unique_ptr<platform::TBitmap> TForm1::TakeOverShownScheme() {
    auto taken = std::make_unique<platform::TBitmap>();
    taken->TakePicture(Form2->Image1->Picture());
    // A new picture, as every scheme shown is: the window shows its top left corner.
    platform::TImage* image = Form2->NewPicture();
    platform::TCanvas& canvas = ProvidePictureSurface(*image);
    canvas.Brush.SetStyle(platform::bsClear);
    // Its canvas set otherwise, a cursor that cannot be put back, or the check on: drawn.
    if (!SchemeDrawnForSettling::TakeOverLastKept(*ProjectRoot, canvas)) return taken;
    const int width = taken->Width();
    const int height = taken->Height();
    image->Picture().TakePicture(*taken);
    image->SetSize(width, height);
    // Its sheets, their numbers and their count stand as its drawing left them: no other picture
    // was made since.
    PictureBitmap->Assign(image->Picture());
    image->SetTag(GeneralSchemePicture);
    ForgetTrunkChoice();
    return nullptr;
}

void TForm1::ForgetTrunkChoice() {
    if (FormMagistral) {
        FormMagistral->TrunkChosen = false;
        FormMagistral->UpstreamPanelNo = 0;
    }
}

void TForm1::NetworkSchemeSurfaceFailed(platform::TImage& image) {
    if (DrawingStep == 80) ++OutOfMemoryFallbacks;
    if (OutOfMemoryFallbacks > 1) {
        // The picture stays empty, with no kind: a change of scale draws nothing.
        platform::MessageBox("Недостаточно памяти для обработки команды.", "Предупреждение",
                             platform::MsgButtons::Ok, platform::MsgIcon::Warning);
        return;
    }
    platform::MessageBox("Недостаточно памяти для обработки команды. Масштаб устанавливается в 50%",
                         "Предупреждение", platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    // Drawn again at "50%" through the scale box, which redraws the general scheme.
    image.SetTag(GeneralSchemePicture);
    ComboBox1->setCurrentIndex(2);
    ComboBox1Change();
}

/// \file The display-properties page of the roof-window sheet.
#include "ZevaRoofUi/JnUiRWDispPropPage.h"

#include <memory>

#include "RWSheetSupport.h"
#include "ZevaBaseUi/QzUiDispPropGrid.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRWOthersSheet.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"

namespace {
using SourceCombo = QzUiEnumCombo<QzDispPropSourceData::Source>;
}

JnUiRWDispPropPage::JnUiRWDispPropPage() : QzUiDispPropPage(L"ROOFWINDOW", ZevaDbRoofWindow::desc()) {
    // The components keep the names the drawing code finds them by; the grid shows the user's words.
    if (auto* grid = zeva::roofui::rw::child<QzUiDispPropGrid>(this, kGrid))
        grid->setComponentTexts({{L"Frame", zeva::roofui::text(5059)},
                                 {L"Sash", zeva::roofui::text(5060)},
                                 {L"Glass", zeva::roofui::text(5061)}});
    auto* sources = zeva::roofui::rw::child<SourceCombo>(this, kSourceCombo);
    if (sources == nullptr) return;
    sources->registerString(zeva::ui::text(10549), QzDispPropSourceData::kSysDef);
    sources->registerString(zeva::roofui::text(5047), QzDispPropSourceData::kStyle);
    // The object's own level exists only for roof windows already in the drawing.
    if (JnUiDormexDialogManager::instance().editMode() != 0)
        sources->registerString(zeva::roofui::text(5058), QzDispPropSourceData::kEntity);
    sources->setVal(QzDispPropSourceData::kSysDef);
}

JnUiRWDispPropPage::~JnUiRWDispPropPage() = default;

bool JnUiRWDispPropPage::saveDialogSettings() {
    zeva::roofui::rw::saveGridLayout(zeva::roofui::rw::child<QzUiGridCtrl>(this, kGrid), kGrid);
    return true;
}

bool JnUiRWDispPropPage::restoreDialogSettings() {
    zeva::roofui::rw::restoreGridLayout(zeva::roofui::rw::child<QzUiGridCtrl>(this, kGrid), kGrid);
    return true;
}

bool JnUiRWDispPropPage::hasOthers(const CString& representation) {
    return JnDbRoofWindowDisplayManager::instance().prepareConfigurationNode(representation.GetString());
}

bool JnUiRWDispPropPage::showOthersDialog(const CString& representation, QzDbPropsData* data) {
    auto* sheet = dynamic_cast<JnUiRWPropertySheet*>(getContainer());
    if (sheet == nullptr || data == nullptr) return false;
    int shape = 0, windowType = 0;
    // False only for a sheet without its style page's combos: the shape and type stay 0, a plain rectangle.
    (void)sheet->getShapeAndWindowType(shape, windowType);
    bool confirmed = false;
    try {
        auto made = std::make_unique<JnUiRWOthersSheet>(shape, windowType, representation, this, 0, kOthersSheetId);
        // Without muntins there is no preview: the nested sheet keeps plain buttons below its page.
        if (!JnUiRWOthersSheet::isModelRepresentation(representation)) made->enableMruAndPreview(false);
        (void)made->setData(data);
        JnUiRWOthersSheet* others = made.release();
        (void)addProperty(others);
        if (others->DoModal() == IDOK) {
            if (others->getData(data)) saveCurrentContent();
            confirmed = true;
        }
    } catch (...) {
        confirmed = false;
    }
    (void)removeProperty(kOthersSheetId);
    return confirmed;
}

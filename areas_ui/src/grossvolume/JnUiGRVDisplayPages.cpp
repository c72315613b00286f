/// \file The sketch and display-properties pages of the gross-volume sheet.
#include "ZevaAreasUi/JnUiGRVDispProps.h"
#include "ZevaAreasUi/JnUiGRVSketchPage.h"

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiGridCtrl.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiTransparentBitmap.h"
#include "qelarch/QelDbMassElem.h"

namespace {
const unsigned kPicture = 1338, kPictureBitmap = 1508;
const wchar_t kGrvSection[] = L"GRV\\Dialog";
} // namespace

// ---- sketch ----

JnUiGRVSketchPage::JnUiGRVSketchPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, templateId, 0, resizeLayoutId), mModule(moduleName) {
    const unsigned texts[3][2] = {{1381, 8061}, {1382, 8062}, {1383, 8063}};
    for (const auto& t : texts) {
        auto* text = new QzUiStringStatic(t[0]);
        text->setVal(zeva::areas::text(t[1]));
        addProperty(text);
    }
}

JnUiGRVSketchPage::~JnUiGRVSketchPage() = default;

BOOL JnUiGRVSketchPage::OnInitDialog() {
    const BOOL result = QzUiPropertyPage::OnInitDialog();
    // The picture takes over the template's place holder; white is transparent.
    if (!mPicture)
        if (CWnd* place = GetDlgItem(static_cast<int>(kPicture))) {
            mPicture = std::make_unique<QzUiTransparentBitmap>(kPicture, kPictureBitmap, mModule, RGB(255, 255, 255));
            mPicture->SubclassWindow(place->GetSafeHwnd());
        }
    return result;
}

// ---- display properties ----

JnUiGRVDispProps::JnUiGRVDispProps() : QzUiDispPropPage(QelDbMassGroup::desc()->name(), QelDbMassGroup::desc()) {
    using SourceCombo = QzUiEnumCombo<QzDispPropSourceData::Source>;
    if (auto* source = dynamic_cast<SourceCombo*>(getProperty(kSourceCombo))) {
        source->registerString(zeva::areas::baseUiText(10549), QzDispPropSourceData::kSysDef);
        if (JnUiAreasDialogManager::instance().isModifying())
            source->registerString(zeva::areas::text(8042), QzDispPropSourceData::kEntity);
        source->setVal(QzDispPropSourceData::kSysDef);
    }
}

JnUiGRVDispProps::~JnUiGRVDispProps() = default;

bool JnUiGRVDispProps::saveDialogSettings() {
    if (auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(kGrid))) {
        grid->saveColumnSizesToReg(kGrid, kGrvSection);
        if (grid->allowSorting()) grid->saveSortOrderToReg(kGrid, kGrvSection);
    }
    return true;
}

bool JnUiGRVDispProps::restoreDialogSettings() {
    if (auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(kGrid))) {
        grid->restoreColumnSizesFromReg(kGrid, kGrvSection);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kGrid, kGrvSection);
    }
    return true;
}

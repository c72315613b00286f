/// \file The roof-window Others sheet.
#include "ZevaRoofUi/JnUiRWOthersSheet.h"

#include "RWSheetSupport.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "ZevaRoofUi/JnUiRWOthersMain.h"
#include "ZevaRoofUi/JnUiRWOthersMuntin.h"
#include "ZevaRoofUi/JnUiRWPreviewGroup.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "qelarch/QelDbOpeningStyles.h"

using namespace zeva::roofui;

namespace {
constexpr unsigned kOthersSheetTitle = 10586;

void othersSheetAddPage(JnUiRWOthersSheet& sheet, QzUiPropertyPage* page) {
    if (sheet.addProperty(page)) sheet.AddPage(page);
    else delete page;
}
} // namespace

JnUiRWOthersSheet::JnUiRWOthersSheet(int shapeType, int windowType, const CString& representation, CWnd* parent,
                                     UINT selectPage, UINT id)
    : QzUiPropertySheet(parent, selectPage, id, 3, CString(), 12044), mRepresentation(representation),
      mModel(isModelRepresentation(representation)) {
    othersSheetAddPage(*this, new JnUiRWOthersMain(1, representation, kOthersPage, 1066));
    if (mModel) othersSheetAddPage(*this, new JnUiRWOthersMuntin(shapeType, windowType, kMuntinsPage, 1071));
}

JnUiRWOthersSheet::~JnUiRWOthersSheet() {
    if (JnUiMuntinPreviewGroup* preview = mModel ? previewGroup() : nullptr) preview->resetPreview();
}

bool JnUiRWOthersSheet::isModelRepresentation(const CString& representation) {
    return rw::representationIsA(representation, ZevaDbDispRepRoofWindowModel::desc());
}

JnUiRWOthersMain* JnUiRWOthersSheet::othersPage() const { return rw::child<JnUiRWOthersMain>(this, kOthersPage); }
JnUiRWOthersMuntin* JnUiRWOthersSheet::muntinsPage() const { return rw::child<JnUiRWOthersMuntin>(this, kMuntinsPage); }
JnUiMuntinPreviewGroup* JnUiRWOthersSheet::previewGroup() const {
    return rw::child<JnUiMuntinPreviewGroup>(this, JnUiMuntinPreviewGroup::kGroupId);
}

bool JnUiRWOthersSheet::setData(QzDbPropsData* data) {
    if (data == nullptr) return false;
    if (JnUiRWOthersMain* page = othersPage()) (void)page->setDispPropsData(data);
    if (JnUiRWOthersMuntin* page = muntinsPage()) (void)page->setDispPropsData(data);
    return true;
}

bool JnUiRWOthersSheet::getData(QzDbPropsData* data) {
    if (data == nullptr) return false;
    // Each page writes what it shows; a page's false only says the record was null, checked above.
    if (JnUiRWOthersMain* page = othersPage()) (void)page->getDispPropsData(data);
    if (JnUiRWOthersMuntin* page = muntinsPage()) (void)page->getDispPropsData(data);
    return true;
}

BOOL JnUiRWOthersSheet::OnInitDialog() {
    const BOOL result = QzUiPropertySheet::OnInitDialog();
    SetWindowText(zeva::ui::text(kOthersSheetTitle));
    if (JnUiMuntinPreviewGroup* preview = mModel ? previewGroup() : nullptr) {
        preview->resetPreview();
        preview->updatePreview();
    }
    EnableSaveRestore(rw::kDialogSection, L"WindowOthersSheet Position", 0);
    return result;
}

QelRmCString JnUiRWOthersSheet::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

void JnUiRWOthersSheet::addPreviewGroup() {
    JnDbRoofWindowData data;
    QzDbFillingStyleData style;
    if (JnUiRWPropertySheet* sheet = rw::sheetOf(this)) {
        QzDbMaterialData materials;
        (void)sheet->getData(data, materials); // a control the sheet lacks leaves the record's value
        CString name;
        QzUiStyleManager& styles = QzUiStyleManager::instance();
        if (!styles.getStyleName(QelDbWindowStyle::desc(), data.styleId(), name, nullptr)) name.Empty();
        (void)styles.removeNamePrefix(name);
        style.styleName = name;
        // A style that cannot be read leaves the defaults shown.
        (void)JnDbRoofWindowManager::instance().getWindowStyleData(style);
    }
    (void)addProperty(new JnUiMuntinPreviewGroup(data, style, this, JnUiMuntinPreviewGroup::kGroupId, 0, 0,
                                                 QzUiMainPreviewGroup::kThirdButton,
                                                 JnUiMuntinPreviewGroup::kPreviewFrame));
}

void JnUiRWOthersSheet::childWasChanged(QzUiAbstractProperty* changed, unsigned int code) {
    (void)changed;
    (void)code;
    // The group reports its own redraw here; only the pages' changes build the preview again.
    JnUiMuntinPreviewGroup* preview = mModel ? previewGroup() : nullptr;
    if (preview != nullptr && changed != preview) preview->updatePreview();
    if (GetSafeHwnd()) (void)UpdateData(FALSE);
}

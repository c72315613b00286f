/// \file The material definition sheet: it starts on one definition, follows
/// the style chooser of its main page, and gives the chosen definition back.
#include "ZevaBaseUi/QzUiMaterialDefPropSheet.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialDisplayManager.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiMaterialMainPage.h"
#include "ZevaBaseUi/QzUiMaterialOtherPage.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelStyleSupport.h"

QzUiMaterialDefPropSheet::QzUiMaterialDefPropSheet(CWnd* parent, UINT selectPage, UINT sheetId)
    : QzUiPropertySheet(parent, selectPage, sheetId, 3, CString(), kResizeLayout) {
    auto* main = new QzUiMaterialMainPage(zeva::ui::kResourceModule, QzUiMaterialMainPage::kTemplate,
                                          QzUiMaterialMainPage::kResizeLayout, 0);
    if (addProperty(main)) AddPage(main);
    auto* other = new QzUiMaterialOtherPage(zeva::ui::kResourceModule, QzUiMaterialOtherPage::kTemplate,
                                            QzUiMaterialOtherPage::kResizeLayout, 0);
    if (addProperty(other)) AddPage(other);
}

QzUiMaterialDefPropSheet::~QzUiMaterialDefPropSheet() = default;

QzUiMaterialMainPage* QzUiMaterialDefPropSheet::mainPage() const {
    return dynamic_cast<QzUiMaterialMainPage*>(getProperty(QzUiMaterialMainPage::kTemplate));
}

QzUiMaterialOtherPage* QzUiMaterialDefPropSheet::otherPage() const {
    return dynamic_cast<QzUiMaterialOtherPage*>(getProperty(QzUiMaterialOtherPage::kTemplate));
}

KvDbObjectId QzUiMaterialDefPropSheet::standardDefinitionId() {
    KvDbObjectId id;
    if (!QzUiStyleManager::instance().getStyleId(QelDbMaterialDef::desc(), qelarch::standardStyleName(), id, nullptr))
        return KvDbObjectId();
    return id;
}

void QzUiMaterialDefPropSheet::setStyleId(const KvDbObjectId& id) {
    const KvDbObjectId shown = id.isNull() || !id.isValid() ? standardDefinitionId() : id;
    CString name;
    // A definition that cannot be named shows an empty name in the chooser.
    (void)QzUiStyleManager::instance().getStyleName(QelDbMaterialDef::desc(), shown, name, nullptr);
    QzUiMaterialMainPage* main = mainPage();
    if (!main) return;
    if (auto* combo = dynamic_cast<QzUiStyleCombo*>(main->getProperty(QzUiMaterialMainPage::kStyleCombo)))
        combo->getVal() = name;
    main->saveCurrentContent();
}

bool QzUiMaterialDefPropSheet::getSelectedStyleId(KvDbObjectId& id) const {
    QzUiMaterialMainPage* main = mainPage();
    auto* combo = main ? dynamic_cast<QzUiStyleCombo*>(main->getProperty(QzUiMaterialMainPage::kStyleCombo)) : nullptr;
    if (!combo) return false;
    KvDbObjectId found;
    if (QzUiStyleManager::instance().getStyleId(QelDbMaterialDef::desc(), combo->getVal(), found, nullptr) &&
        !found.isNull() && found.isValid())
        id = found;
    return true;
}

bool QzUiMaterialDefPropSheet::selectStyle(const CString& name) {
    QzUiMaterialMainPage* main = mainPage();
    return main ? main->selectStyle(name, true) : false;
}

BOOL QzUiMaterialDefPropSheet::OnInitDialog() {
    const BOOL result = QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"BaseUi\\Dialog", L"MaterialDefPropertySheet Position", 0);
    SetWindowText(zeva::ui::text(kCaption));
    return result;
}

bool QzUiMaterialDefPropSheet::initialize() {
    // Made here so that the page finds the working copy; the pointer is not needed.
    (void)QzDbMaterialDisplayManager::baseInstance().getCurrentContent(QelDbMaterialDef::desc(), true);
    QzUiMaterialMainPage* main = mainPage();
    auto* combo = main ? dynamic_cast<QzUiStyleCombo*>(main->getProperty(QzUiMaterialMainPage::kStyleCombo)) : nullptr;
    // False when the style cannot be shown: the page keeps what it shows.
    if (combo) (void)selectStyle(combo->getVal());
    return true;
}

void QzUiMaterialDefPropSheet::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    // Only the style chooser of the main page matters here (an other-page
    // check box shares its id).
    auto* group = dynamic_cast<QzUiCatalogGroup*>(child);
    if (!group) return;
    switch (code) {
    // False when the style cannot be shown: the page keeps what it shows.
    case QzUiCatalogGroup::kSelectionChanged: (void)selectStyle(group->getSelectedName()); break;
    case QzUiCatalogGroup::kSavedAs:
    case QzUiCatalogGroup::kImportExport:
        (void)group->rescanStyleList();
        // False when the style cannot be shown: the page keeps what it shows.
        (void)selectStyle(group->getSelectedName());
        break;
    case QzUiCatalogGroup::kDeleted: {
        // False only for a name the list lacks.
        (void)group->remove(group->getSelectedName());
        CString standard;
        // A definition that cannot be named shows an empty name in the chooser.
        (void)QzUiStyleManager::instance().getStyleName(QelDbMaterialDef::desc(), standardDefinitionId(), standard,
                                                        nullptr);
        (void)selectStyle(standard);
        break;
    }
    default: break;
    }
    UpdateData(FALSE);
}

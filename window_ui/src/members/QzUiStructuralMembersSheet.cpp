/// \file The member-style sheet and its style page: the style selection kept
/// between the chooser and the recently used buttons, the buttons' names in
/// the registry, and the member record carried into the sheet and back.
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiMRUButton.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbStyles.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersComponents.h"
#include "ZevaWindowUi/QzUiStructuralMembersMaterialPage.h"
#include "ZevaWindowUi/QzUiStructuralMembersStyleGrid.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"

namespace {

const wchar_t kDialogSection[] = L"StructuralMembers\\Dialog";
const wchar_t kMruSection[] = L"StructuralMembers\\Dialog\\MRU";

CString entryName(int i) {
    CString name;
    name.Format(L"Entry%d", i);
    return name;
}

// The caption of a member type: beam, column, brace; 0 for any other type.
unsigned captionOf(int memberType) {
    switch (memberType) {
    case 0: return 11502;
    case 1: return 11501;
    case 2: return 11535;
    default: return 0;
    }
}

bool sheetStyleUsable(const KvDbObjectId& id) { return !id.isNull() && id.isValid() && !id.isErased(); }

} // namespace

// ---- the style page --------------------------------------------------------------

QzUiStructuralMembersStylePage::QzUiStructuralMembersStylePage()
    : QzUiPropertyPage(L"ZevaWindowUi", kPageId, 0, 13002) {
    (void)addProperty(new QzUiCatalogGroup(kChooserId, kStyleListId, 12029, 12051, 12052, 12053, 0,
                                           QelsDbMemberStyle::desc(), nullptr, false));
    (void)addProperty(new QzUiStructuralMembersStyleGrid(kGridId));
    (void)addProperty(new QzUiStructuralMembersComponentsButton(QzUiStructuralMembersComponentsButton::kButtonId));
}

QzUiStructuralMembersStyleGrid* QzUiStructuralMembersStylePage::grid() const {
    return dynamic_cast<QzUiStructuralMembersStyleGrid*>(getProperty(kGridId));
}

int QzUiStructuralMembersStylePage::layoutFor(int memberType, int shape) {
    using S = QzDbStructureStyleData::Shape;
    using G = QzUiStructuralMembersStyleGrid;
    switch (memberType) {
    case QzDbStructureStyleData::kCapitel: return G::kCapitel;
    case QzDbStructureStyleData::kConsole: return G::kConsole;
    case QzDbStructureStyleData::kPolygonal: return G::kPolygonal;
    case QzDbStructureStyleData::kY: return G::kY;
    case QzDbStructureStyleData::kFreeComponents: return G::kComponents;
    default: break;
    }
    switch (shape) {
    case S::kCustom: return G::kRegularProfile;
    case S::kIBeam: return G::kRegularIBeam;
    case S::kCircular: return G::kRegularCircular;
    case S::kRectangular: return G::kRegularRectangular;
    default: return G::kRegularElliptical;
    }
}

void QzUiStructuralMembersStylePage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    // While the components dialog runs, its working list is the style's: the preview follows it.
    if (child != nullptr && child->getId() == QzUiStructuralMembersComponentsButton::kButtonId)
        if (auto* dialog = dynamic_cast<QzUiStructuralMembersComponentsDialog*>(
                getProperty(QzUiStructuralMembersComponentsDialog::kDialogId)))
            if (auto* button = dynamic_cast<QzUiStructuralMembersComponentsButton*>(child))
                button->setVal(dialog->components());
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

bool QzUiStructuralMembersStylePage::loadStyle(const CString& name, unsigned) {
    KvDbObjectId id;
    if (name.IsEmpty() || !QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), name, id, nullptr))
        return false;
    if (auto* list = dynamic_cast<QzUiStyleCombo*>(getProperty(kStyleListId))) list->setVal(name);
    QzDbStrStyleData style;
    style.name = name;
    (void)QzUiStructureStyleManager::instance().getStyleData(style, QelsDbMemberStyle::desc());
    if (QzUiStructuralMembersStyleGrid* values = grid()) {
        QzUiStructuralMembersStyleGridContent content;
        content.regular = style.regular;
        content.capitel = style.capitel;
        content.console = style.console;
        content.polygonal = style.polygonal;
        content.y = style.y;
        content.designation = style.extraText;
        values->setVal(content);
        values->setLayout(layoutFor(style.memberType, style.shapeKind));
    }
    if (auto* button = dynamic_cast<QzUiStructuralMembersComponentsButton*>(
            getProperty(QzUiStructuralMembersComponentsButton::kButtonId)))
        button->setVal(style.components);
    return true;
}

// ---- the sheet -------------------------------------------------------------------

QzUiStructuralMembersSheet::QzUiStructuralMembersSheet(int memberType, CWnd* parent, UINT selectPage)
    : QzUiPropertySheet(parent, selectPage, kSheetId, 3), mMemberType(memberType) {
    addMRUButtons(QelsDbMemberStyle::desc());
    auto* page = new QzUiStructuralMembersStylePage();
    if (QzUiStructuralMembersStyleGrid* values = page->grid()) values->setMemberType(memberType);
    if (addProperty(page)) AddPage(page);
    else delete page;
    auto* materials = new QzUiStructuralMembersMaterialPage();
    if (addProperty(materials)) AddPage(materials);
    else delete materials;
}

QzUiStructuralMembersSheet::~QzUiStructuralMembersSheet() { delete mBaseCurve; }

void QzUiStructuralMembersSheet::setTitle(const wchar_t* title) {
    if (title != nullptr) mTitle = title;
}

QzUiStructuralMembersStylePage* QzUiStructuralMembersSheet::stylePage() const {
    return dynamic_cast<QzUiStructuralMembersStylePage*>(getProperty(QzUiStructuralMembersStylePage::kPageId));
}
QzUiMRUButtonCollection* QzUiStructuralMembersSheet::mruButtons() const {
    return dynamic_cast<QzUiMRUButtonCollection*>(getProperty(kMruCollectionId));
}
QzUiCatalogGroup* QzUiStructuralMembersSheet::chooser() const {
    return dynamic_cast<QzUiCatalogGroup*>(getProperty(QzUiStructuralMembersStylePage::kChooserId));
}
QzUiStyleCombo* QzUiStructuralMembersSheet::styleList() const {
    return dynamic_cast<QzUiStyleCombo*>(getProperty(QzUiStructuralMembersStylePage::kStyleListId));
}

BOOL QzUiStructuralMembersSheet::OnInitDialog() {
    const BOOL result = QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(kDialogSection, L"StructuralMembersSheet Position", 0);
    CString caption;
    if (const unsigned id = captionOf(mMemberType)) caption = zeva::window::text(id);
    if (!mTitle.IsEmpty()) caption = mTitle;
    if (!caption.IsEmpty()) SetWindowText(caption);
    return result;
}

QelRmCString QzUiStructuralMembersSheet::getHelpFileName() {
    CPropertyPage* active = GetActivePage();
    if (active != nullptr && dynamic_cast<QzUiAbstractProperty*>(active) != nullptr &&
        dynamic_cast<QzUiAbstractProperty*>(active)->getId() == kMaterialPageId)
        return QzUiPropertySheet::getHelpFileName();
    return QzUiUtils::getHelpFileNameUtilities();
}

bool QzUiStructuralMembersSheet::initialize() {
    if (QzUiStyleCombo* list = styleList()) (void)activateStyle(list->getVal(), 1);
    return true;
}

bool QzUiStructuralMembersSheet::activateStyle(const CString& name, unsigned source) {
    if (source != kMruCollectionId) {
        if (QzUiMRUButtonCollection* buttons = mruButtons()) {
            if (!buttons->select(name)) (void)buttons->add(name);
            buttons->refresh();
        }
    }
    QzUiStructuralMembersStylePage* page = stylePage();
    if (page == nullptr || !page->loadStyle(name, source)) return false;
    if (isInit())
        if (auto* materials = dynamic_cast<QzUiStructuralMembersMaterialPage*>(getProperty(kMaterialPageId)))
            (void)materials->selectStyle(name);
    return true;
}

bool QzUiStructuralMembersSheet::removeStyle(const CString& name) {
    QzUiStyleCombo* list = styleList();
    if (list == nullptr || !list->remove(name)) return false;
    QzUiMRUButtonCollection* buttons = mruButtons();
    if (buttons == nullptr) return false;
    (void)buttons->remove(name);
    QzUiCatalogGroup* group = chooser();
    if (group == nullptr) return false;
    (void)group->remove(name);
    return activateStyle(buttons->getSelectedName(), kMruCollectionId);
}

void QzUiStructuralMembersSheet::refreshStyleList() {
    if (QzUiStyleCombo* list = styleList()) (void)list->initialize();
}

void QzUiStructuralMembersSheet::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == QzUiStructuralMembersStylePage::kChooserId) {
        if (auto* group = dynamic_cast<QzUiCatalogGroup*>(child)) {
            const CString name = group->getSelectedName();
            switch (code) {
            case QzUiCatalogGroup::kSelectionChanged: (void)activateStyle(name, child->getId()); break;
            case QzUiCatalogGroup::kSavedAs:
                refreshStyleList();
                (void)activateStyle(name, child->getId());
                break;
            case QzUiCatalogGroup::kDeleted: (void)removeStyle(name); break;
            case QzUiCatalogGroup::kImportExport:
                refreshStyleList();
                (void)activateStyle(name, 0);
                break;
            default: break;
            }
        }
    } else if (child != nullptr && child->getId() == kMruCollectionId) {
        if (QzUiMRUButtonCollection* buttons = mruButtons()) (void)activateStyle(buttons->getSelectedName(), kMruCollectionId);
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
}

bool QzUiStructuralMembersSheet::restoreDialogSettings() {
    QzArray<CString> names;
    (void)QzUiStyleManager::instance().getStyleNames(QelsDbMemberStyle::desc(), names, nullptr);
    QzUiMRUButtonCollection* buttons = mruButtons();
    QzRegistry_ reg(kMruSection, KvDb::kForWrite, CString(), false);
    for (int i = 0; i <= 8 && buttons != nullptr; ++i) {
        CString name;
        if (!reg.getString(entryName(i), name) || name.IsEmpty()) continue;
        bool known = false;
        for (INT_PTR k = 0; k < names.GetSize() && !known; ++k) known = names[k] == name;
        if (!known) continue;  // a style the drawing no longer has
        if (!buttons->select(name)) (void)buttons->add(name);
    }
    return true;
}

bool QzUiStructuralMembersSheet::saveDialogSettings() {
    QzUiMRUButtonCollection* buttons = mruButtons();
    if (buttons == nullptr) return true;
    QzRegistry_ reg(kMruSection, KvDb::kForWrite, CString(), false);
    int counter = 0;
    for (UINT id = kFirstMruButtonId; id <= kLastMruButtonId; ++id) {
        auto* button = dynamic_cast<QzUiMRUButton*>(buttons->getProperty(id));
        if (button == nullptr) continue;
        (void)reg.setString(entryName(counter++), button->getVal());
    }
    return true;
}

bool QzUiStructuralMembersSheet::readMemberData(const QzDbStrData& member, const QzDbMaterialData& materials) {
    if (member.baseCurve() != nullptr) {
        KvRxObject* copy = member.baseCurve()->clone();
        delete mBaseCurve;
        mBaseCurve = KvDbCurve::cast(copy);
        if (mBaseCurve == nullptr) delete copy;
    }
    mGeomType = member.geomType();
    bool result = true;
    QzUiStyleCombo* list = styleList();
    if (list != nullptr && sheetStyleUsable(member.styleId())) {
        CString name;
        result = QzUiStyleManager::instance().getStyleName(QelsDbMemberStyle::desc(), member.styleId(), name, nullptr);
        if (result) list->setVal(name);
    }
    setMaterialData(const_cast<QzDbMaterialData*>(&materials));
    return result;
}

bool QzUiStructuralMembersSheet::writeMemberData(QzDbStrData& member, QzDbMaterialData& materials, bool) {
    member.setBaseCurve(mBaseCurve);
    member.setGeomType(mGeomType);
    member.setType(mMemberType);
    bool result = false;
    if (QzUiStyleCombo* list = styleList()) {
        result = true;
        KvDbObjectId id;
        if (QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), list->getVal(), id, nullptr) &&
            sheetStyleUsable(id))
            member.setStyleId(id);
    }
    if (const QzDbMaterialData* edited = getMaterialData()) materials = *edited;
    double height = 3.0;
    QzDbUtils::transfFromMetersInDWGUnit(height);
    member.setHeight(height);
    member.setStoryConnectionInfo(0.0, QelRmCString(), 2.5, QelRmCString());
    member.setJustification(5);
    member.setNotes(QelRmCString());
    return result;
}

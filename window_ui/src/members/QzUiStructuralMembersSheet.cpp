/// \file The member-style sheet and its style page: the style selection kept
/// between the chooser and the recently used buttons, the buttons' names in
/// the registry, and the member record carried into the sheet and back.
#include "ZevaWindowUi/QzUiStructuralMembersSheet.h"

#include <algorithm>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiMRUButton.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowUi/JnUiCmdWindow.h"
#include "ZevaWindowUi/QzUiStructuralMembersComponents.h"
#include "ZevaWindowUi/QzUiStructuralMembersDispPropsPage.h"
#include "ZevaWindowUi/QzUiStructuralMembersMaterialPage.h"
#include "ZevaWindowUi/QzUiStructuralMembersPreview.h"
#include "ZevaWindowUi/QzUiStructuralMembersStyleGrid.h"
#include "ZevaWindowUi/QzUiStructureDialogManager.h"
#include "kvbase/WriteFailure.h"
#include "kvdb/KvDbEntity.h"
#include "kvwin/user.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelResMgr.h"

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

namespace {

using TypeList = QzUiEnumCombo<int32_t>;
using ShapeList = QzUiEnumCombo<int32_t>;

template <class T>
T* childOf(const QzUiCompositeProperty& owner, unsigned id) {
    return dynamic_cast<T*>(owner.getProperty(id));
}

void enableStylePageControl(CWnd* control, bool on) {
    if (control != nullptr && control->GetSafeHwnd()) control->EnableWindow(on ? TRUE : FALSE);
}

// The shape list carries the custom entry exactly while a profile definition
// gives the section; true when the list changed.
bool showCustomShapeEntry(ShapeList& shapes, bool show) {
    const CString text = zeva::window::text(QzUiStructuralMembersStylePage::kCustomShapeText);
    if (shapes.hasString(text) == show) return false;
    if (show) shapes.registerString(text, QzDbStructureStyleData::kCustom);
    else shapes.removeValue(QzDbStructureStyleData::kCustom);
    (void)shapes.initialize();
    return true;
}

} // namespace

QzUiStructuralMembersStylePage::QzUiStructuralMembersStylePage()
    : QzUiPropertyPage(L"ZevaWindowUi", kPageId, 0, 13002) {
    (void)addProperty(new QzUiCatalogGroup(kChooserId, kStyleListId, kDescriptionId, 12051, 12052, 12053, 0,
                                           QelsDbMemberStyle::desc(), nullptr, false));
    auto* priority = new QzUiIntEdit(kPriorityId);
    priority->setRangeLimits(0, 10000);
    priority->enableRange(true);
    (void)addProperty(priority);
    auto* types = new TypeList(kTypeListId);
    using T = QzDbStructureStyleData::Type;
    for (const auto& [value, text] : {std::pair<T, unsigned>{T::kCapitel, 5144u},
                                      {T::kConsole, 5145u},
                                      {T::kPolygonal, 5146u},
                                      {T::kRegular, 5143u},
                                      {T::kY, 5147u},
                                      {T::kFreeComponents, 5196u}})
        types->registerString(zeva::window::text(text), value);
    types->setVal(T::kRegular);
    (void)addProperty(types);
    auto* shapes = new ShapeList(kShapeListId);
    using S = QzDbStructureStyleData::Shape;
    for (const auto& [value, text] : {std::pair<S, unsigned>{S::kCircular, 5148u},
                                      {S::kElliptical, 5149u},
                                      {S::kIBeam, 5150u},
                                      {S::kRectangular, 5151u}})
        shapes->registerString(zeva::window::text(text), value);
    shapes->setVal(S::kCircular);
    (void)addProperty(shapes);
    (void)addProperty(new QzUiStyleCombo(kProfileListId, QelDbProfileDef::desc()));
    auto* shapeChoice = new QzUiButton(kShapeChoiceId, false);
    shapeChoice->setVal(1);
    (void)addProperty(shapeChoice);
    (void)addProperty(new QzUiButton(kProfileChoiceId, false));
    (void)addProperty(new QzUiStructuralMembersComponentsButton(QzUiStructuralMembersComponentsButton::kButtonId));
    (void)addProperty(new QzUiStructuralMembersStyleGrid(kGridId));
}

QzUiStructuralMembersStyleGrid* QzUiStructuralMembersStylePage::grid() const {
    return childOf<QzUiStructuralMembersStyleGrid>(*this, kGridId);
}

QzUiStructuralMembersSheet* QzUiStructuralMembersStylePage::sheet() const {
    return dynamic_cast<QzUiStructuralMembersSheet*>(getContainer());
}

bool QzUiStructuralMembersStylePage::initialize() {
    updateControls(getGridLayout());
    if (QzUiStructuralMembersSheet* owner = sheet())
        if (QzUiStructuralMembersStyleGrid* values = grid()) values->setMemberType(owner->memberType());
    return true;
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

int QzUiStructuralMembersStylePage::getGridLayout() const {
    using G = QzUiStructuralMembersStyleGrid;
    const auto* types = childOf<TypeList>(*this, kTypeListId);
    if (types == nullptr) return G::kCapitel;
    if (types->getVal() != QzDbStructureStyleData::kRegular) return layoutFor(types->getVal(), 0);
    const auto* shapeChoice = childOf<QzUiButton>(*this, kShapeChoiceId);
    if (shapeChoice == nullptr) return G::kRegularElliptical;
    if (shapeChoice->getVal() != 1) return G::kRegularProfile;
    const auto* shapes = childOf<ShapeList>(*this, kShapeListId);
    if (shapes == nullptr || shapes->getVal() == QzDbStructureStyleData::kCustom) return G::kRegularElliptical;
    return layoutFor(QzDbStructureStyleData::kRegular, shapes->getVal());
}

void QzUiStructuralMembersStylePage::updateControls(int layout) {
    auto* button =
        childOf<QzUiStructuralMembersComponentsButton>(*this, QzUiStructuralMembersComponentsButton::kButtonId);
    auto* types = childOf<TypeList>(*this, kTypeListId);
    auto* shapes = childOf<ShapeList>(*this, kShapeListId);
    auto* profiles = childOf<QzUiStyleCombo>(*this, kProfileListId);
    auto* shapeChoice = childOf<QzUiButton>(*this, kShapeChoiceId);
    auto* profileChoice = childOf<QzUiButton>(*this, kProfileChoiceId);
    QzUiStructuralMembersStyleGrid* values = grid();
    if (button == nullptr || types == nullptr || shapes == nullptr || profiles == nullptr || shapeChoice == nullptr ||
        profileChoice == nullptr || values == nullptr)
        return;
    using G = QzUiStructuralMembersStyleGrid;
    const bool regular = layout == G::kRegularProfile || layout == G::kRegularElliptical ||
                         layout == G::kRegularIBeam || layout == G::kRegularCircular ||
                         layout == G::kRegularRectangular;
    const bool anyProfile = profiles->GetSafeHwnd() != nullptr && profiles->GetCount() > 0;
    enableStylePageControl(button, layout == G::kComponents);
    enableStylePageControl(types, true);
    enableStylePageControl(shapes, regular && layout != G::kRegularProfile);
    enableStylePageControl(profiles, layout == G::kRegularProfile);
    enableStylePageControl(shapeChoice, regular);
    enableStylePageControl(profileChoice, regular && anyProfile);
    values->setLayout(layout);
}

void QzUiStructuralMembersStylePage::setStyleData(const QzDbStrStyleData& record) {
    if (auto* types = childOf<TypeList>(*this, kTypeListId)) types->setVal(record.memberType);
    const bool custom = record.shapeKind == QzDbStructureStyleData::kCustom;
    if (auto* shapes = childOf<ShapeList>(*this, kShapeListId)) {
        (void)showCustomShapeEntry(*shapes, custom);
        shapes->setVal(record.shapeKind);
    }
    if (auto* profiles = childOf<QzUiStyleCombo>(*this, kProfileListId)) {
        CString profile;
        if (!record.customProfileId.isNull() &&
            QzUiStyleManager::instance().getStyleName(QelDbProfileDef::desc(), record.customProfileId, profile,
                                                      nullptr) &&
            !profile.IsEmpty())
            profiles->setVal(profile);
    }
    if (auto* shapeChoice = childOf<QzUiButton>(*this, kShapeChoiceId)) shapeChoice->setVal(custom ? 0 : 1);
    if (auto* profileChoice = childOf<QzUiButton>(*this, kProfileChoiceId)) profileChoice->setVal(custom ? 1 : 0);
    if (QzUiStructuralMembersStyleGrid* values = grid()) {
        QzUiStructuralMembersStyleGridContent& content = values->getVal();
        content.designation = record.extraText;
        content.regular = record.regular;
        content.capitel = record.capitel;
        content.console = record.console;
        content.polygonal = record.polygonal;
        content.y = record.y;
        values->setLayout(layoutFor(record.memberType, record.shapeKind));
    }
    if (auto* button =
            childOf<QzUiStructuralMembersComponentsButton>(*this, QzUiStructuralMembersComponentsButton::kButtonId))
        button->setVal(record.components);
    if (auto* priority = childOf<QzUiIntEdit>(*this, kPriorityId)) {
        priority->setVal(static_cast<int16_t>(record.priority));
        priority->save();
    }
}

void QzUiStructuralMembersStylePage::getStyleData(QzDbStrStyleData& record) const {
    if (const auto* chooser = childOf<QzUiCatalogGroup>(*this, kChooserId)) {
        record.name = mSwitching ? chooser->getOldName() : chooser->getSelectedName();
        record.description = mSwitching ? chooser->getOldDescription() : chooser->getSelectedDescription();
    }
    if (const auto* types = childOf<TypeList>(*this, kTypeListId)) record.memberType = types->getVal();
    if (const auto* shapes = childOf<ShapeList>(*this, kShapeListId)) record.shapeKind = shapes->getVal();
    const auto* profiles = childOf<QzUiStyleCombo>(*this, kProfileListId);
    const auto* profileChoice = childOf<QzUiButton>(*this, kProfileChoiceId);
    if (record.memberType == QzDbStructureStyleData::kRegular && profiles != nullptr && profileChoice != nullptr &&
        profileChoice->getVal() == 1) {
        record.shapeKind = QzDbStructureStyleData::kCustom;
        record.customProfileId = KvDbObjectId();
        if (!QzUiStyleManager::instance().getStyleId(QelDbProfileDef::desc(), profiles->getVal(),
                                                     record.customProfileId, nullptr))
            record.customProfileId = KvDbObjectId();
    }
    if (const QzUiStructuralMembersStyleGrid* values = grid()) {
        const QzUiStructuralMembersStyleGridContent content = values->getVal();
        record.extraText = content.designation;
        // Only the chosen type's record comes from the grid; the others stay as the record held them.
        switch (record.memberType) {
        case QzDbStructureStyleData::kCapitel: record.capitel = content.capitel; break;
        case QzDbStructureStyleData::kConsole: record.console = content.console; break;
        case QzDbStructureStyleData::kPolygonal: record.polygonal = content.polygonal; break;
        case QzDbStructureStyleData::kY: record.y = content.y; break;
        case QzDbStructureStyleData::kRegular: record.regular = content.regular; break;
        default: break;
        }
    }
    if (const auto* button =
            childOf<QzUiStructuralMembersComponentsButton>(*this, QzUiStructuralMembersComponentsButton::kButtonId))
        record.components = button->getVal();
    if (const auto* priority = childOf<QzUiIntEdit>(*this, kPriorityId))
        record.priority = static_cast<uint16_t>(static_cast<int16_t>(priority->getVal()));
}

CString QzUiStructuralMembersStylePage::storeStyle() {
    QzDbStrStyleData record;
    getStyleData(record);
    QzUiStructuralMembersSheet* owner = sheet();
    record.flag = owner != nullptr && owner->memberType() == 1;
    Korv::ErrorStatus status = Korv::eOk;
    if (!QzUiStructureStyleManager::instance().saveStyle(record, QelsDbMemberStyle::desc(), &status)) {
        refuseStore(record.name, status);
        return CString();
    }
    setModified(false);
    if (owner == nullptr) return record.name;
    owner->setDispPropsModified(false);
    if (const QzDbMaterialData* materials = owner->getMaterialData()) {
        QzDbMaterialData copy = *materials;
        KvDbObjectId id;
        QelsDbMemberStyle* style = nullptr;
        status = Korv::eNothingThere;
        if (QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), record.name, id, nullptr))
            status = kvdbOpenObject(style, id, KvDb::kForWrite);
        if (status == Korv::eOk && style != nullptr) {
            status = QzDbMaterialManager::instance().setMaterialData(nullptr, style, copy);
            const bool editable = copy.sourceEditable;
            // A read it refuses shows what was written.
            (void)QzDbMaterialManager::instance().getMaterialData(nullptr, style, copy);
            copy.sourceEditable = editable;
            owner->setMaterialData(&copy);
            style->close();
        }
        if (status != Korv::eOk) {
            refuseStore(record.name, status);
            return CString();
        }
        owner->setMaterialPageModified(false);
    }
    return record.name;
}

void QzUiStructuralMembersStylePage::refuseStore(const CString& name, Korv::ErrorStatus status) {
    // The edits stay on the page, so that the user can store them again or under another name.
    setModified(true);
    CString message;
    message.Format(zeva::window::text(5021).GetString(), name.GetString(), static_cast<int>(status),
                   QelResMgr::statusText(status));
    kv::reportCommandRefused(message.GetString()); // a script run ends with status 1
    QzUiStructuralMembersSheet* owner = sheet();
    (void)::MessageBoxW(owner != nullptr ? owner->GetSafeHwnd() : GetSafeHwnd(), message.GetString(),
                        zeva::window::text(5020).GetString(), MB_OK | MB_ICONWARNING);
}

bool QzUiStructuralMembersStylePage::askSaveChanges() {
    QzUiStructuralMembersSheet* owner = sheet();
    const bool pending =
        isModified() || (owner != nullptr && (owner->isDispPropsModified() || owner->isMaterialPageModified()));
    if (!pending) return true;
    CString caption;
    if (owner != nullptr) {
        if (const unsigned id = captionOf(owner->memberType())) caption = zeva::window::text(id);
        if (!owner->title().IsEmpty()) caption = owner->title();
    }
    const int answer =
        ::MessageBoxW(owner != nullptr ? owner->GetSafeHwnd() : nullptr, zeva::window::baseUiText(10429).GetString(),
                      caption.GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) {
        setModified(true);
        return false;
    }
    // A style that could not be stored keeps its edits on the page, which stays.
    if (answer == IDYES && storeStyle().IsEmpty()) return false;
    setModified(false);
    if (owner != nullptr) {
        owner->setDispPropsModified(false);
        owner->setMaterialPageModified(false);
    }
    reloadSelectedStyle();
    return true;
}

void QzUiStructuralMembersStylePage::reloadSelectedStyle() {
    auto* chooser = childOf<QzUiCatalogGroup>(*this, kChooserId);
    if (chooser == nullptr) return;
    const bool switching = mSwitching;
    mSwitching = false; // the values stored under the old name are read back under the chosen one
    // False only when the user cancels the question, and then the previous selection is back.
    (void)loadStyle(chooser->getSelectedName(), 1);
    mSwitching = switching;
    chooser->getKeynoteFromCurrentStyle();
    if (QzUiStructuralMembersSheet* owner = sheet()) owner->childWasChanged(this, 5);
}

bool QzUiStructuralMembersStylePage::loadStyle(const CString& name, unsigned askFlag) {
    auto* chooser = childOf<QzUiCatalogGroup>(*this, kChooserId);
    QzUiStructuralMembersSheet* owner = sheet();
    if (askFlag != 0 && !askSaveChanges()) {
        if (owner != nullptr)
            if (QzUiMRUButtonCollection* buttons = owner->mruButtons()) {
                buttons->restoreLastSelection();
                // A name the list lacks leaves its selection as it is.
                if (chooser != nullptr) (void)chooser->selectStyle(buttons->getSelectedName(), false);
            }
        if (chooser != nullptr) chooser->getKeynoteFromCurrentStyle();
        return false;
    }
    KvDbObjectId id;
    if (name.IsEmpty() || !QzUiStyleManager::instance().getStyleId(QelsDbMemberStyle::desc(), name, id, nullptr))
        return false;
    // A style whose values cannot be read is not shown: its defaults would be saved over it.
    QzDbStrStyleData record;
    record.flag = owner != nullptr && owner->memberType() == 1;
    record.name = name;
    if (!QzUiStructureStyleManager::instance().getStyleData(record, QelsDbMemberStyle::desc())) return false;
    if (chooser != nullptr) {
        (void)chooser->selectStyle(name, true);
        chooser->getKeynoteFromCurrentStyle();
    } else if (auto* list = childOf<QzUiStyleCombo>(*this, kStyleListId)) {
        list->setVal(name);
    }
    setStyleData(record);
    updateControls(getGridLayout());
    setModified(false);
    return true;
}

void QzUiStructuralMembersStylePage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    bool notStored = false; // a "save as" that failed: the sheet does not switch to the new name
    switch (id) {
    case kTypeListId:
    case kShapeListId:
    case kProfileListId:
    case kGridId:
    case kPriorityId: setModified(true); break;
    case kShapeChoiceId:
    case kProfileChoiceId: {
        const bool profile = id == kProfileChoiceId;
        if (auto* shapes = childOf<ShapeList>(*this, kShapeListId)) {
            (void)showCustomShapeEntry(*shapes, profile);
            shapes->setVal(profile ? QzDbStructureStyleData::kCustom : QzDbStructureStyleData::kCircular);
        }
        // The radio pair is one choice: the bound values follow the click at once.
        if (auto* shapeChoice = childOf<QzUiButton>(*this, kShapeChoiceId)) shapeChoice->setVal(profile ? 0 : 1);
        if (auto* profileChoice = childOf<QzUiButton>(*this, kProfileChoiceId)) profileChoice->setVal(profile ? 1 : 0);
        setModified(true);
        break;
    }
    case kChooserId:
        if (code == QzUiCatalogGroup::kSelectionChanged) mSwitching = true;
        if (code == QzUiCatalogGroup::kSavedAs) {
            const CString name = storeStyle();
            auto* chooser = dynamic_cast<QzUiCatalogGroup*>(child);
            if (name.IsEmpty()) {
                // Not stored: the chooser goes back to the style whose edits the page still holds.
                notStored = true;
                // A name the list lacks leaves its selection as it is.
                if (chooser != nullptr) (void)chooser->selectStyle(chooser->getOldName(), false);
                break;
            }
            if (chooser != nullptr) (void)chooser->rescanStyleList();
            (void)loadStyle(name, 0);
            setModified(false);
        }
        if (code == QzUiCatalogGroup::kDeleted) {
            setModified(false);
            if (QzUiStructuralMembersSheet* owner = sheet()) owner->setDispPropsModified(false);
        }
        if (code == QzUiCatalogGroup::kKeynote) setModified(true);
        break;
    default: break;
    }
    // While the components dialog runs, its working list is the style's: the preview follows it.
    if (id == QzUiStructuralMembersComponentsButton::kButtonId || id == kChooserId)
        if (auto* dialog =
                childOf<QzUiStructuralMembersComponentsDialog>(*this, QzUiStructuralMembersComponentsDialog::kDialogId))
            if (auto* button = childOf<QzUiStructuralMembersComponentsButton>(
                    *this, QzUiStructuralMembersComponentsButton::kButtonId))
                button->setVal(dialog->components());
    updateControls(getGridLayout());
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiStructuralMembersSheet* owner = sheet(); owner != nullptr && !notStored)
        owner->childWasChanged(child, code);
    mSwitching = false;
}

BOOL QzUiStructuralMembersStylePage::OnKillActive() {
    auto* priority = childOf<QzUiIntEdit>(*this, kPriorityId);
    if (QzUiStructuralMembersStyleGrid* values = grid(); values != nullptr && priority != nullptr) {
        // An open cell editor is ended as if Return was pressed; refused text keeps the page.
        if (values->isEditControlCreated() && !values->endInPlaceEdit(values->currentCell(), VK_RETURN)) return FALSE;
        if (GetSafeHwnd() && !UpdateData(TRUE)) return FALSE;
        if (priority->getVal() != priority->getOldVal()) setModified(true);
    }
    if (isModified() && !askSaveChanges()) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

bool QzUiStructuralMembersStylePage::saveDialogSettings() {
    if (QzUiStructuralMembersStyleGrid* values = grid(); values != nullptr && values->GetSafeHwnd()) {
        values->saveColumnSizesToReg(kGridId, kDialogSection);
        if (values->allowSorting()) values->saveSortOrderToReg(kGridId, kDialogSection);
    }
    return true;
}

bool QzUiStructuralMembersStylePage::restoreDialogSettings() {
    if (QzUiStructuralMembersStyleGrid* values = grid(); values != nullptr && values->GetSafeHwnd()) {
        values->restoreColumnSizesFromReg(kGridId, kDialogSection);
        if (values->allowSorting()) values->restoreSortOrderFromReg(kGridId, kDialogSection);
    }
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
    // The display page starts with the layer key of the member type; other types have none.
    const int layerKeyNumber = memberType == 0 ? 72 : memberType == 1 ? 74 : memberType == 2 ? 76 : 0;
    if (const wchar_t* key = layerKeyNumber != 0 ? qelarch::layerKeyOfNumber(layerKeyNumber) : nullptr) {
        // The page lists the representations when it is built: the member class is
        // read from the drawing first, so that a first sheet lists them too.
        QzDbTree* classNode = nullptr;
        (void)QzDbDispPropsManager::instance().readClassFromDwg(QelsDbMember::desc(), classNode, false);
        auto* display = new QzUiStructuralMembersDispPropsPage(key);
        if (addProperty(display)) AddPage(display);
        else delete display;
    }
}

QzUiStructuralMembersSheet::~QzUiStructuralMembersSheet() { delete mBaseCurve; }

void QzUiStructuralMembersSheet::setTitle(const wchar_t* title) {
    if (title != nullptr) mTitle = title;
}

QzUiStructuralMembersStylePage* QzUiStructuralMembersSheet::stylePage() const {
    return dynamic_cast<QzUiStructuralMembersStylePage*>(getProperty(QzUiStructuralMembersStylePage::kPageId));
}
QzUiStructuralMembersDispPropsPage* QzUiStructuralMembersSheet::displayPage() const {
    return dynamic_cast<QzUiStructuralMembersDispPropsPage*>(getProperty(kDisplayPropertiesPageId));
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

QzUiStructuralMembersPreview* QzUiStructuralMembersSheet::preview() const {
    return dynamic_cast<QzUiStructuralMembersPreview*>(getProperty(QzUiStructuralMembersPreview::kGroupId));
}

void QzUiStructuralMembersSheet::addPreviewGroup() {
    // The framework's side panel ends with the recently used buttons: the mode buttons and
    // the preview place follow below them, as wide as the buttons' rows.
    if (GetSafeHwnd() && GetDlgItem(QzUiStructuralMembersPreview::kPlaceholderId) == nullptr) {
        CRect first(7, 7, 150, 7), last(7, 7, 150, 7);
        if (CWnd* button = GetDlgItem(kFirstMruButtonId)) button->GetWindowRect(&first), ScreenToClient(&first);
        if (CWnd* button = GetDlgItem(kLastMruButtonId)) button->GetWindowRect(&last), ScreenToClient(&last);
        const int x = first.left, width = std::max(30, static_cast<int>(last.right - first.left));
        int y = static_cast<int>(last.bottom) + 6;
        const UINT modes[] = {QzUiMainPreviewGroup::kFirstButton, QzUiMainPreviewGroup::kSecondButton,
                              QzUiMainPreviewGroup::kThirdButton};
        for (int i = 0; i < 3; ++i)
            (void)::CreateWindowExW(0, L"BUTTON", zeva::window::text(11555 + static_cast<unsigned>(i)).GetString(),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                                    x + i * width / 3, y, width / 3, 16, GetSafeHwnd(),
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(modes[i])), nullptr, nullptr);
        y += 20;
        CRect client;
        GetClientRect(&client);
        const int height = std::max(20, std::min(width, static_cast<int>(client.bottom) - y - 7));
        (void)::CreateWindowExW(
            0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, width, height, GetSafeHwnd(),
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(QzUiStructuralMembersPreview::kPlaceholderId)), nullptr,
            nullptr);
    }
    auto* group = new QzUiStructuralMembersPreview(
        this, QzUiStructuralMembersPreview::kGroupId, QzUiMainPreviewGroup::kFirstButton,
        QzUiMainPreviewGroup::kSecondButton, QzUiMainPreviewGroup::kThirdButton,
        QzUiStructuralMembersPreview::kPlaceholderId);
    if (!addProperty(group)) delete group;
}

void QzUiStructuralMembersSheet::updatePreview() {
    if (QzUiStructuralMembersPreview* group = preview()) group->updatePreview();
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
    // False when the page refuses (edits the user keeps): the shown style stays.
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
    if (isInit()) {
        if (auto* materials = dynamic_cast<QzUiStructuralMembersMaterialPage*>(getProperty(kMaterialPageId)))
            (void)materials->selectStyle(name);
        if (QzUiStructuralMembersDispPropsPage* display = displayPage()) (void)display->selectStyle(name);
        updatePreview();
    }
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
            // False when the page refuses (edits the user keeps): the shown style stays, here and below.
            case QzUiCatalogGroup::kSelectionChanged: (void)activateStyle(name, child->getId()); break;
            case QzUiCatalogGroup::kSavedAs:
                refreshStyleList();
                (void)activateStyle(name, child->getId()); // as above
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
        if (QzUiMRUButtonCollection* buttons = mruButtons())
            // False when the page refuses (edits the user keeps): the shown style stays.
            (void)activateStyle(buttons->getSelectedName(), kMruCollectionId);
    } else if (child != nullptr && isInit() && stylePage() != nullptr &&
               (child == stylePage() || child->getContainer() == stylePage())) {
        // Every edit on the style page shows at once: the previews read its unsaved values.
        updatePreview();
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
}

bool QzUiStructuralMembersSheet::restoreDialogSettings() {
    QzArray<CString> names;
    // No styles give an empty list: the buttons then keep no names.
    (void)QzUiStyleManager::instance().getStyleNames(QelsDbMemberStyle::desc(), names, nullptr);
    QzUiMRUButtonCollection* buttons = mruButtons();
    QzRegistry_ reg(kMruSection, KvDb::kForWrite, CString(), false);
    for (int i = 0; i <= 8 && buttons != nullptr; ++i) {
        CString name;
        if (!reg.getString(entryName(i), name) || name.IsEmpty()) continue;
        bool known = false;
        for (INT_PTR k = 0; k < names.GetSize() && !known; ++k) known = names[k] == name;
        if (!known) continue; // a style the drawing no longer has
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
        zeva::remembered(reg.setString(entryName(counter++), button->getVal()));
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
    if (QzUiStructuralMembersDispPropsPage* display = displayPage()) {
        display->setLayerName(CString(member.layer().GetString()));
        display->saveCurrentContent();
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
    if (QzUiStructuralMembersDispPropsPage* display = displayPage()) {
        CString layer;
        display->getLayerName(layer);
        member.setLayer(layer.GetString());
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

/// \file The style page of the roof-window sheet, its dimensions grid and the opening-shape group.
#include "ZevaRoofUi/JnUiRWStylePage.h"

#include "../dormer/DormerDialogSupport.h"
#include "RWSheetSupport.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiMRUButton.h"
#include "ZevaBaseUi/QzUiMaterialPage.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiRWMainPage.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "ZevaRoofUi/JnUiSizesDlg.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelOpenShape.h"
#include "qelbase/QelRmCString.h"

using namespace zeva::roofui;

namespace {
using ShapeCombo = QzUiEnumCombo<QelOpenShape::ShapeType>;
using TypeCombo = QzUiEnumCombo<QelArch::WindowType>;

// A stored custom shape shows as the plain rectangle: the list has no entry for it.
int shownShape(int shape) { return shape == QelOpenShape::kCustom ? 0 : shape; }

CString profileNameOf(const KvDbObjectId& id) {
    CString name;
    // A style that cannot be named (erased, or of another class) shows an empty name.
    if (!id.isNull()) (void)QzUiStyleManager::instance().getStyleName(QelDbProfileDef::desc(), id, name, nullptr);
    return name;
}

// Rows 1 to 5 show the third, second, fifth, fourth and first dimension.
double& dimension(QzDbFillingStyleData& style, int row) {
    switch (row) {
    case 1: return style.frameWidth;
    case 2: return style.frameDepth;
    case 3: return style.styleLength3;
    case 4: return style.styleLength2;
    default: return style.styleLength1;
    }
}
} // namespace

// ---- shape group ---------------------------------------------------------------------------

JnUiShapeGroup::JnUiShapeGroup(unsigned groupId, unsigned shapeComboId, unsigned profileComboId, unsigned shapeRadioId,
                               unsigned profileRadioId)
    : QzUiCompositeProperty(groupId), mShapeCombo(shapeComboId), mProfileCombo(profileComboId),
      mShapeRadio(shapeRadioId), mProfileRadio(profileRadioId) {
    auto* shapes = new ShapeCombo(shapeComboId);
    const struct {
        unsigned text;
        int value;
    } items[] = {{5101, 0}, {5108, 1}, {5097, 2}, {5098, 3},  {5099, 4},  {5100, 5}, {5109, 6},
                 {5102, 7}, {5103, 8}, {5104, 9}, {5038, 10}, {5106, 11}, {5107, 12}};
    for (const auto& item : items)
        shapes->registerString(item.value == 10 ? text(item.text) : roofDbText(item.text),
                               static_cast<QelOpenShape::ShapeType>(item.value));
    shapes->setVal(static_cast<QelOpenShape::ShapeType>(12));
    addProperty(shapes);
    addProperty(new QzUiStyleCombo(profileComboId, QelDbProfileDef::desc(), false));
    addProperty(new QzUiButton(shapeRadioId, false));
    addProperty(new QzUiButton(profileRadioId, false));
}

JnUiShapeGroup::~JnUiShapeGroup() = default;

bool JnUiShapeGroup::initialize() {
    auto* shapes = rw::child<ShapeCombo>(this, mShapeCombo);
    auto* profiles = rw::child<QzUiStyleCombo>(this, mProfileCombo);
    QzUiAbstractProperty* shapeRadio = getProperty(mShapeRadio);
    QzUiAbstractProperty* profileRadio = getProperty(mProfileRadio);
    if (shapes == nullptr || profiles == nullptr || shapeRadio == nullptr || profileRadio == nullptr) return false;
    (void)profiles->initialize();
    QzArray<CString> names;
    // A drawing without the style dictionary lists no names.
    (void)QzUiStyleManager::instance().getStyleNames(QelDbProfileDef::desc(), names, nullptr);
    if (names.GetSize() > 0) {
        rw::enableWindow(profileRadio, true);
        if (profiles->getVal().IsEmpty()) {
            profiles->setVal(names[0]);
            if (profiles->GetSafeHwnd()) (void)profiles->SetCurSel(0);
            rw::setButton(shapeRadio, 1);
            rw::setButton(profileRadio, 0);
        }
        const bool standard = rw::isSet(shapeRadio);
        rw::enableWindow(standard ? static_cast<QzUiAbstractProperty*>(profiles) : shapes, false);
    } else {
        rw::setButton(shapeRadio, 1);
        rw::setButton(profileRadio, 0);
        rw::enableWindow(profileRadio, false);
    }
    return true;
}

void JnUiShapeGroup::childWasChanged(QzUiAbstractProperty* changed, unsigned int code) {
    const unsigned id = changed != nullptr ? changed->getId() : 0;
    if (id == mShapeRadio || id == mProfileRadio) {
        const bool standard = rw::isSet(getProperty(mShapeRadio));
        rw::enableWindow(getProperty(mShapeCombo), standard);
        rw::enableWindow(getProperty(mProfileCombo), !standard);
    }
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(changed, code);
}

int JnUiShapeGroup::shapeType() const {
    const auto* shapes = rw::child<ShapeCombo>(this, mShapeCombo);
    return shapes != nullptr ? static_cast<int>(shapes->getVal()) : 0;
}

CString JnUiShapeGroup::profileName() const {
    const auto* profiles = rw::child<QzUiStyleCombo>(this, mProfileCombo);
    return profiles != nullptr ? profiles->getVal() : CString();
}

bool JnUiShapeGroup::usesProfile() const { return rw::isSet(getProperty(mProfileRadio)); }

void JnUiShapeGroup::setShape(int shape) {
    if (auto* shapes = rw::child<ShapeCombo>(this, mShapeCombo))
        shapes->setVal(static_cast<QelOpenShape::ShapeType>(shape));
    setProfileMode(false);
}

void JnUiShapeGroup::setProfile(const CString& name) {
    if (auto* profiles = rw::child<QzUiStyleCombo>(this, mProfileCombo)) profiles->setVal(name);
    setProfileMode(true);
}

void JnUiShapeGroup::setProfileMode(bool profile) {
    rw::enableWindow(getProperty(mProfileCombo), profile);
    rw::enableWindow(getProperty(mShapeCombo), !profile);
    rw::setButton(getProperty(mShapeRadio), profile ? 0 : 1);
    rw::setButton(getProperty(mProfileRadio), profile ? 1 : 0);
}

// ---- dimensions grid -----------------------------------------------------------------------

JnUiRWStyleGrid::JnUiRWStyleGrid(unsigned id)
    : QzUiGridProperty<QzDbFillingStyleData>(L"ZevaRoofUi", id, 1, 2, 1, 0, CString(), true) {
    dlg::setTwoColumnHeader(*this);
}

JnUiRWStyleGrid::~JnUiRWStyleGrid() = default;

void JnUiRWStyleGrid::updateGridFromValue() {
    setRowCount(6, false);
    QzDbFillingStyleData style = getVal();
    for (int row = 1; row <= 5; ++row) {
        (void)setItemText(QzCellID(row, 0), text(1859u + static_cast<unsigned>(row)));
        (void)setItemEditType(QzCellID(row, 0), dlg::kEditNone);
        (void)setItemDistValue(QzCellID(row, 1), dimension(style, row));
        (void)setItemEditType(QzCellID(row, 1), dlg::kEditBox);
    }
}

void JnUiRWStyleGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.row > 5 || cell.col != 1) return;
    QzCellData read;
    read.cell = cell;
    read.mask = maskDistValue;
    if (!getItemData(&read)) {
        invalidFormatMessage(pDX);
        dlg::failExchange(pDX);
    }
    if (read.doubleValue < 0.0) {
        noNegativeMessage(pDX);
        dlg::failExchange(pDX);
    }
    dimension(getVal(), cell.row) = read.doubleValue;
}

// ---- page ----------------------------------------------------------------------------------

JnUiRWStylePage::JnUiRWStylePage(const CString& moduleName, UINT pageId, UINT resizeLayoutId, UINT captionId)
    : QzUiPropertyPage(moduleName, pageId, captionId, resizeLayoutId), mPageId(pageId) {
    addProperty(new QzUiCatalogGroup(kCatalog, kStyleCombo, kDescription, kSaveAs, kDelete, kImportExport, kKeynote,
                                     QelDbWindowStyle::desc(), nullptr, false));
    addProperty(new QzUiButton(kSizesButton, false));
    addProperty(new JnUiShapeGroup(kShapeGroup, kShapeCombo, kProfileCombo, kShapeRadio, kProfileRadio));
    auto* types = new TypeCombo(kWindowType);
    const struct {
        unsigned text;
        int value;
    } items[] = {{5110, 1}, {5115, 2},  {5111, 3},  {5112, 4},  {5113, 5},  {5114, 6},  {5117, 7}, {5116, 8},
                 {5197, 9}, {5198, 10}, {5199, 11}, {5200, 12}, {5201, 13}, {5208, 14}, {5209, 15}};
    for (const auto& item : items)
        types->registerString(roofDbText(item.text), static_cast<QelArch::WindowType>(item.value));
    types->setVal(static_cast<QelArch::WindowType>(1));
    addProperty(types);
    addProperty(new JnUiRWStyleGrid(kGrid));
    setModified(false);
}

JnUiRWStylePage::~JnUiRWStylePage() = default;

BOOL JnUiRWStylePage::OnKillActive() {
    if (!rw::commitCellEdit(rw::child<JnUiRWStyleGrid>(this, kGrid))) return FALSE;
    if (isModified() && !confirmLeaveStyle()) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

bool JnUiRWStylePage::saveDialogSettings() {
    rw::saveGridLayout(rw::child<JnUiRWStyleGrid>(this, kGrid), kGrid);
    return true;
}

bool JnUiRWStylePage::restoreDialogSettings() {
    rw::restoreGridLayout(rw::child<JnUiRWStyleGrid>(this, kGrid), kGrid);
    return true;
}

void JnUiRWStylePage::showStyle(const QzDbFillingStyleData& style) {
    if (auto* types = rw::child<TypeCombo>(this, kWindowType))
        types->setVal(static_cast<QelArch::WindowType>(style.windowType));
    if (auto* group = rw::child<JnUiShapeGroup>(this, kShapeGroup)) {
        group->setShape(shownShape(style.shape));
        if (!style.profileId.isNull()) group->setProfile(profileNameOf(style.profileId));
    }
    if (auto* grid = rw::child<JnUiRWStyleGrid>(this, kGrid)) grid->setVal(style);
}

bool JnUiRWStylePage::initialize() {
    QzDbFillingStyleData style;
    if (auto* combo = rw::child<QzUiStyleCombo>(this, kStyleCombo)) style.styleName = combo->getVal();
    (void)QzUiStyleManager::instance().removeNamePrefix(style.styleName);
    style.frameType = 0;
    const bool read = JnDbRoofWindowManager::instance().getWindowStyleData(style);
    if (auto* group = rw::child<JnUiShapeGroup>(this, kShapeGroup); group != nullptr && isInit())
        (void)group->initialize();
    showStyle(style);
    return read;
}

CString JnUiRWStylePage::currentStyleName() const {
    const auto* group = rw::child<QzUiCatalogGroup>(this, kCatalog);
    return group != nullptr ? group->getSelectedName() : CString();
}

bool JnUiRWStylePage::removeStyleFromList(const CString& name) {
    auto* group = rw::child<QzUiCatalogGroup>(this, kCatalog);
    return group != nullptr && group->remove(name);
}

void JnUiRWStylePage::childWasChanged(QzUiAbstractProperty* changed, unsigned int code) {
    auto* group = rw::child<QzUiCatalogGroup>(this, kCatalog);
    if (group == nullptr) return;
    const unsigned id = changed != nullptr ? changed->getId() : 0;
    unsigned report = kEdited;
    switch (id) {
    case kSizesButton: editSizes(); break;
    case kShapeRadio:
    case kProfileRadio:
    case kShapeCombo:
    case kProfileCombo:
    case kWindowType: setModified(true); break;
    case kGrid:
        setModified(true);
        report = kGridEdited;
        break;
    case kCatalog:
        switch (code) {
        case QzUiCatalogGroup::kSelectionChanged:
            mSwitchingStyle = true;
            // False when leaving the style is declined: the chooser then goes back to the style before.
            (void)changeStyle(group->getSelectedName());
            report = kStyleChosen;
            break;
        case QzUiCatalogGroup::kSavedAs: {
            const CString name = saveStyle();
            if (!name.IsEmpty()) setModified(false);
            if (JnUiRWPropertySheet* sheet = rw::sheetOf(this)) {
                sheet->refreshStyleLists();
                sheet->selectStyle(name);
            }
            report = kSavedAs;
            break;
        }
        case QzUiCatalogGroup::kDeleted:
            report = kDeleted;
            setModified(false);
            if (JnUiRWPropertySheet* sheet = rw::sheetOf(this)) sheet->setDispPropsModified(false);
            break;
        case QzUiCatalogGroup::kImportExport: report = kImported; break;
        case QzUiCatalogGroup::kKeynote: setModified(true); break;
        default: break;
        }
        break;
    default: break;
    }
    if (id == kShapeCombo || id == kWindowType) checkSizes();
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, report);
    mSwitchingStyle = false;
}

void JnUiRWStylePage::getStyleData(QzDbFillingStyleData& style) {
    auto* group = rw::child<QzUiCatalogGroup>(this, kCatalog);
    if (group == nullptr) return;
    if (auto* grid = rw::child<JnUiRWStyleGrid>(this, kGrid)) style = grid->getVal();
    if (auto* shapes = rw::child<JnUiShapeGroup>(this, kShapeGroup)) {
        style.shape = shapes->shapeType();
        style.profileId = KvDbObjectId();
        if (shapes->usesProfile()) {
            CString profile = shapes->profileName();
            QzUiStyleManager& manager = QzUiStyleManager::instance();
            (void)manager.removeNamePrefix(profile);
            KvDbObjectId id;
            if (!profile.IsEmpty() && manager.getStyleId(QelDbProfileDef::desc(), profile, id, nullptr) && !id.isNull())
                style.profileId = id;
            else style.shape = 0; // a profile the drawing lacks: the plain shape, no profile
        }
    }
    // The combo answers -1 while it shows no entry of its list (before its first exchange, or
    // while a change elsewhere on the page asks for the sizes): the style keeps its type then.
    if (auto* types = rw::child<TypeCombo>(this, kWindowType))
        if (const int type = static_cast<int>(types->getVal()); type >= 0) style.windowType = type;
    style.styleName = mSwitchingStyle ? group->getOldName() : group->getSelectedName();
    style.description = mSwitchingStyle ? group->getOldDescription() : group->getSelectedDescription();
    (void)QzUiStyleManager::instance().removeNamePrefix(style.styleName);
    style.frameType = 0;
}

CString JnUiRWStylePage::saveStyle() {
    QzDbFillingStyleData style;
    getStyleData(style);
    JnUiRWPropertySheet* sheet = rw::sheetOf(this);
    if (sheet == nullptr) return style.styleName;
    (void)writeStyle(style);
    sheet->setDispPropsModified(false);
    setModified(false);
    if (auto* materials = rw::child<QzUiMaterialPage>(sheet, QzUiPropertySheet::kMaterialPageId))
        if (QzDbMaterialData* data = materials->GetData()) {
            QelDbWindowStyle* host = nullptr;
            const KvDbObjectId id = rw::windowStyleId(style.styleName);
            if (!id.isNull() && kvdbOpenObject(host, id, KvDb::kForWrite) == Korv::eOk) {
                QzDbMaterialManager& manager = QzDbMaterialManager::instance();
                const bool editable = data->sourceEditable;
                QzDbMaterialData stored(*data);
                (void)manager.setMaterialData(nullptr, host, stored);
                (void)manager.getMaterialData(nullptr, host, stored); // unread: the grid shows what was written
                stored.sourceEditable = editable;
                materials->SetData(&stored);
                host->close();
            }
        }
    if (getProperty(kProfileRadio) != nullptr && sheet->getProperty(JnUiRWMainPage::kProfileSize) != nullptr)
        sheet->enableProfileSize(rw::isSet(getProperty(kProfileRadio)));
    if (auto* group = rw::child<QzUiCatalogGroup>(this, kCatalog)) group->setKeynoteToCurrentStyle(style.styleName);
    return style.styleName;
}

bool JnUiRWStylePage::writeStyle(const QzDbFillingStyleData& style) {
    if (style.styleName.IsEmpty()) return false;
    KvDbDatabase* drawing = kvdbHostApplicationServices()->workingDatabase();
    if (drawing == nullptr) return false;
    QelDictWindowStyle dictionary(drawing);
    if (dictionary.openDictionary() != Korv::eOk || !dictionary.isPresent()) return false;
    KvDbObjectId id;
    const Korv::ErrorStatus found = dictionary.getIdExact(style.styleName.GetString(), id);
    QelDbWindowStyle* host = nullptr;
    if (found == Korv::eOk) {
        if (kvdbOpenObject(host, id, KvDb::kForWrite) != Korv::eOk) return false;
    } else if (found == Korv::eKeyAbsent) {
        // A new style starts from the values every window style of the drawing starts from.
        auto* made = new QelDbWindowStyle;
        if (dictionary.addNewRecord(style.styleName.GetString(), made, id) != Korv::eOk) {
            delete made;
            return false;
        }
        made->close();
        if (kvdbOpenObject(host, id, KvDb::kForWrite) != Korv::eOk) return false;
    } else {
        return false;
    }
    (void)JnDbRoofWindowManager::instance().applyWindowStyleData(host, style);
    QzDbDispPropsManager& display = JnDbRoofWindowDisplayManager::baseInstance();
    (void)display.saveCurrentContent();
    KvDbObject* object = host;
    (void)display.applyToStyle(ZevaDbRoofWindow::desc(), object, false);
    if (object != nullptr) object->close();
    return true;
}

void JnUiRWStylePage::revertStyle() {
    auto* group = rw::child<QzUiCatalogGroup>(this, kCatalog);
    if (group == nullptr) return;
    QzDbFillingStyleData style;
    style.styleName = group->getSelectedName();
    (void)QzUiStyleManager::instance().removeNamePrefix(style.styleName);
    // A style that cannot be read leaves the defaults shown.
    (void)JnDbRoofWindowManager::instance().getWindowStyleData(style);
    showStyle(style);
    group->getKeynoteFromCurrentStyle();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, kGridEdited);
}

bool JnUiRWStylePage::confirmLeaveStyle() {
    if (!isModified()) return true;
    JnUiRWPropertySheet* sheet = rw::sheetOf(this);
    HWND owner = sheet != nullptr ? sheet->GetSafeHwnd() : GetSafeHwnd();
    const int answer = ::MessageBoxW(owner, dlg::baseUiText(10429).GetString(), text(5046).GetString(),
                                     MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDYES) (void)saveStyle();
    else if (answer == IDNO) revertStyle();
    else return false;
    setModified(false);
    QzDbFillingStyleData style;
    getStyleData(style);
    if (sheet != nullptr) sheet->selectStyle(style.styleName);
    return true;
}

bool JnUiRWStylePage::changeStyle(const CString& name) {
    JnUiRWPropertySheet* sheet = rw::sheetOf(this);
    auto* group = rw::child<QzUiCatalogGroup>(this, kCatalog);
    if (confirmLeaveStyle()) {
        if (sheet != nullptr) sheet->selectStyle(name);
        if (group != nullptr) group->getKeynoteFromCurrentStyle();
        return true;
    }
    if (sheet != nullptr)
        if (QzUiMRUButtonCollection* buttons = sheet->mruButtons()) {
            buttons->restoreLastSelection();
            const CString previous = buttons->getSelectedName();
            if (group != nullptr) (void)group->selectStyle(previous, false);
            if (auto* combo = rw::child<QzUiStyleCombo>(sheet, JnUiRWMainPage::kStyleCombo)) combo->setVal(previous);
        }
    return false;
}

void JnUiRWStylePage::editSizes() {
    QzDbFillingStyleData style;
    getStyleData(style);
    JnUiSizesDlg dialog(10010, 1076, this);
    (void)dialog.setStyleData(style);
    if (dialog.DoModal() != IDOK) return;
    // Always true: the edited sizes are copied into the record.
    (void)dialog.getSizes(style);
    if (auto* grid = rw::child<JnUiRWStyleGrid>(this, kGrid)) grid->setVal(style);
    checkSizes();
    setModified(true);
}

void JnUiRWStylePage::checkSizes() {
    QzDbFillingStyleData style;
    getStyleData(style);
    if (!validateSizes(style)) return;
    ::MessageBoxW(GetSafeHwnd(), text(4016).GetString(), text(5046).GetString(), MB_OK);
    if (auto* grid = rw::child<JnUiRWStyleGrid>(this, kGrid)) grid->setVal(style);
}

bool JnUiRWStylePage::isSizeValid(const QzDbFillingStyleData& style, const QzSizeData& size) {
    if (style.shape == 3 && size.height < size.width) return false;
    if (style.shape == 2 && size.height < size.width / 2.0) return false;
    if (style.rise() && size.rise > size.height) return false;
    return true;
}

bool JnUiRWStylePage::validateSizes(QzDbFillingStyleData& style) {
    QzArray<QzSizeData> kept;
    bool changed = false;
    for (INT_PTR i = 0; i < style.standardSizes.GetSize(); ++i) {
        QzSizeData size = style.standardSizes[i];
        if (!isSizeValid(style, size)) {
            changed = true;
            continue;
        }
        if (style.rise() && (size.rise == 0.0 || size.rise >= size.height)) {
            size.rise = size.height / 2.0;
            changed = true;
        }
        kept.Add(size);
    }
    style.standardSizes = kept;
    if (changed && kept.GetSize() == 0) {
        QzSizeData fallback;
        rw::readLastUsedSize(fallback, L"0", L"0", L"0");
        style.standardSizes.Add(fallback);
    }
    return changed;
}

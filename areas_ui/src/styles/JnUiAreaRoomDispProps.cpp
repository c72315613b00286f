/// \file The display-properties page of area styles: every read and write of
/// display properties goes to the display-properties manager's tree.
#include "ZevaAreasUi/JnUiAreaRoomDispProps.h"

#include "JnUiStampRows.h"

#include "ZevaAreasUi/JnUiAreaDispPropGrid.h"
#include "ZevaAreasUi/JnUiAreaFloorStyleManager.h"
#include "ZevaAreasUi/JnUiAreaRoomPropSheet.h"
#include "ZevaAreasUi/JnUiAreaRoomStyleManager.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiRoomGroupStyleManager.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiLayerGroup.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbObject.h"
#include "kvwin/msgbox.h"
#include "qeldisplay/QelDbDispProps.h"

namespace {

using SourceCombo = QzUiEnumCombo<QzDispPropSourceData::Source>;

// What the style dictionary class decides.
struct Kind {
    const KvRxClass* entity = nullptr;
    const wchar_t* layerKey = L"";
    unsigned styleText = 0, objectText = 0, caption = 0;
    bool hatchColumns = false;
    JnDbAreaDisplayOperations* (*display)() = [] { return static_cast<JnDbAreaDisplayOperations*>(nullptr); };
};

Kind kindOf(const KvRxClass* dictionary) {
    if (dictionary == ZevaDictAreaRoomStyle::desc())
        return {ZevaDbAreaRoom::desc(), L"ROOM", 5005, 5006, 5037, true, [] {
                    return static_cast<JnDbAreaDisplayOperations*>(&JnDbAreaRoomDisplayManager::instance());
                }};
    if (dictionary == ZevaDictAreaRoomGroupStyle::desc())
        return {ZevaDbRoomGroup::desc(), L"ROOMGROUP", 5007, 5008, 5038, true, [] {
                    return static_cast<JnDbAreaDisplayOperations*>(&JnDbAreaRoomGroupDisplayManager::instance());
                }};
    if (dictionary == ZevaDictAreaFloorStyle::desc())
        return {ZevaDbFloorArea::desc(), L"FLOORAREA", 5009, 5010, 5036, false, [] {
                    return static_cast<JnDbAreaDisplayOperations*>(&JnDbAreaFloorDisplayManager::instance());
                }};
    return {};
}

QzDbDispPropsManager& manager() { return QzDbDispPropsManager::instance(); }

void enableControl(QzUiAbstractProperty* property, bool on) {
    if (auto* window = dynamic_cast<CWnd*>(property); window != nullptr && window->GetSafeHwnd() != nullptr)
        window->EnableWindow(on ? TRUE : FALSE);
}

} // namespace

JnUiAreaRoomDispProps::JnUiAreaRoomDispProps(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                             const KvRxClass* styleDictionaryClass)
    : QzUiPropertyPage(moduleName, templateId, 0, resizeLayoutId), mStyleDictionaryClass(styleDictionaryClass) {
    const Kind kind = kindOf(styleDictionaryClass);
    addProperty(new QzUiCatalogGroup(kCatalogGroup, kStyleList, kDescription, kSaveAs, kDelete, kImportExport, 0,
                                     styleDictionaryClass, nullptr, true));
    addProperty(new QzUiLayerGroup(kLayerGroup, kLayerList, kLayerButton, kind.layerKey));
    auto* reps = new QzUiDispRepsCombo1(kRepresentations);
    reps->prepareComboContent(kind.entity);
    addProperty(reps);
    auto* source = new SourceCombo(kSource);
    source->registerString(zeva::areas::baseUiText(10549), QzDispPropSourceData::kSysDef);
    if (kind.entity != nullptr) {
        source->registerString(zeva::areas::text(kind.styleText), QzDispPropSourceData::kStyle);
        // Objects have their own level only while existing objects are edited.
        if (JnUiAreasDialogManager::instance().editMode != 0)
            source->registerString(zeva::areas::text(kind.objectText), QzDispPropSourceData::kEntity);
    }
    source->setVal(QzDispPropSourceData::kSysDef);
    addProperty(source, kSingleObjectOnly);
    addProperty(new JnUiAreaDispPropGrid(kGrid, kind.hatchColumns), kSingleObjectOnly);
}

JnUiAreaRoomDispProps::~JnUiAreaRoomDispProps() = default;

const KvRxClass* JnUiAreaRoomDispProps::entityClass() const { return kindOf(mStyleDictionaryClass).entity; }

QzUiCatalogGroup* JnUiAreaRoomDispProps::catalogGroup() const {
    return dynamic_cast<QzUiCatalogGroup*>(getProperty(kCatalogGroup));
}
QzUiLayerGroup* JnUiAreaRoomDispProps::layerGroup() const {
    return dynamic_cast<QzUiLayerGroup*>(getProperty(kLayerGroup));
}
JnUiAreaDispPropGrid* JnUiAreaRoomDispProps::grid() const {
    return dynamic_cast<JnUiAreaDispPropGrid*>(getProperty(kGrid));
}

CString JnUiAreaRoomDispProps::currentRepresentation() const {
    auto* reps = dynamic_cast<QzUiDispRepsCombo1*>(getProperty(kRepresentations));
    return reps != nullptr ? reps->getVal() : CString();
}

int JnUiAreaRoomDispProps::currentSource() const {
    auto* source = dynamic_cast<SourceCombo*>(getProperty(kSource));
    return source != nullptr ? static_cast<int>(source->getVal()) : 1;
}

bool JnUiAreaRoomDispProps::initialize() {
    // The class's working copy first: the level look-ups below go to the class's
    // tree. A sheet opened without one (a new object's settings) reads the
    // class's representations from the drawing, with the kind's further data.
    if (const KvRxClass* cls = entityClass()) {
        QzArray<QzDbTree*> views;
        JnDbAreaDisplayOperations* display = kindOf(mStyleDictionaryClass).display();
        if (display != nullptr && manager().getViewNodes(cls, nullptr, views, true) <= 0) {
            QzDbTree* tree = nullptr;
            (void)display->buildDispPropsTree(tree);
            manager().clearCurrentContent();
            // The representation list was made before the tree knew the class.
            if (auto* reps = dynamic_cast<QzUiDispRepsCombo1*>(getProperty(kRepresentations))) {
                reps->prepareComboContent(cls);
                if (reps->GetSafeHwnd() != nullptr) {
                    reps->ResetContent();
                    (void)reps->initialize();
                }
            }
        }
        // Made here so that the representation and source below find it; the pointer is not needed.
        (void)manager().getCurrentContent(cls, true);
    }
    (void)changeRepresentation();
    (void)changeSource();
    if (!setGridContent()) return false;
    if (QzUiCatalogGroup* group = catalogGroup()) {
        const CString name = group->getSelectedName();
        updateStyleDescription(name);
        (void)changeStyle(name);
    }
    if (isMultiSelectModeEnabled()) multipleSelectionCheck();
    return true;
}

void JnUiAreaRoomDispProps::multipleSelectionCheck() {
    const KvArray<KvDbObjectId>& ids = JnUiAreasDialogManager::instance().selectedRooms();
    const KvRxClass* cls = entityClass();
    if (cls != nullptr && ids.length() > 0) {
        QzArray<CString> names;
        QzArray<bool> active;
        CString tested;
        if (manager().getViewNames(cls, names, active) == Korv::eOk) {
            for (INT_PTR i = 0; i < names.GetSize() && tested.IsEmpty(); ++i)
                if (active[i]) tested = names[i];
            if (tested.IsEmpty() && names.GetSize() > 0) tested = names[0];
        }
        KvDbObjectId rep;
        CString repName;
        KvRxClass* viewClass = nullptr;
        KvRxClass* objectClass = nullptr;
        if (!tested.IsEmpty() && manager().findDispRepId(tested, cls, rep) == Korv::eOk && !rep.isNull() &&
            manager().getDispRepInfo(rep, repName, viewClass, objectClass) == Korv::eOk && viewClass != nullptr) {
            bool someHave = false, someLack = false;
            for (int i = 0; i < ids.length() && !(someHave && someLack); ++i) {
                KvDbObjectPointer<KvDbObject> object(ids[i], KvDb::kForRead);
                if (object.openStatus() != Korv::eOk) continue;
                QelDbDispProps* props = nullptr;
                const bool has = manager().openOverrideDispProps(object.object(), viewClass, tested, props,
                                                                 KvDb::kForRead) == Korv::eOk &&
                                 props != nullptr;
                if (props != nullptr) props->close();
                (has ? someHave : someLack) = true;
            }
            auto* source = dynamic_cast<SourceCombo*>(getProperty(kSource));
            if (source != nullptr && someHave && someLack) source->setMultiSelect();
        }
    }
    updateMultipleSelectionEnables(true);
}

void JnUiAreaRoomDispProps::updateMultipleSelectionEnables(bool withRepresentations) {
    QzUiCatalogGroup* group = catalogGroup();
    auto* source = dynamic_cast<SourceCombo*>(getProperty(kSource));
    const bool styleVaries = group != nullptr && group->combo() != nullptr && group->combo()->isMultiSelect();
    const bool dataVaries = styleVaries || (source != nullptr && source->isMultiSelect());
    enableControl(source, !styleVaries);
    enableControl(grid(), !dataVaries);
    enableControl(getProperty(kRoomOthers), !dataVaries);
    if (withRepresentations) enableControl(getProperty(kRepresentations), false);
}

bool JnUiAreaRoomDispProps::changeRepresentation() {
    auto* source = dynamic_cast<SourceCombo*>(getProperty(kSource));
    if (source == nullptr || getProperty(kRepresentations) == nullptr) return false;
    const QzDispPropSourceData::Source level = manager().getCurrentSource(currentRepresentation(), false);
    source->setVal(level == QzDispPropSourceData::kEntity || level == QzDispPropSourceData::kStyle
                       ? level
                       : QzDispPropSourceData::kSysDef);
    return true;
}

bool JnUiAreaRoomDispProps::changeSource() {
    auto* source = dynamic_cast<SourceCombo*>(getProperty(kSource));
    if (source != nullptr && getProperty(kRepresentations) != nullptr) {
        if (isMultiSelectModeEnabled()) {
            CString shown;
            if (source->GetSafeHwnd() != nullptr) {
                const int selected = source->GetCurSel();
                if (selected >= 0) source->GetLBText(selected, shown);
                else source->GetWindowText(shown);
            }
            if (!shown.IsEmpty() && shown == QzUiUtils::getMultipleSelectionString()) {
                source->setMultiSelect();
                return true;
            }
            source->resetMultiSelect();
        }
        if (source->getVal() == source->getOldVal()) return false;
        // False only for a view the settings tree lacks: the grid below shows the source it holds.
        (void)manager().changeSource(currentRepresentation(), source->getVal());
    }
    // A change of level goes into the style at once, once the page is up.
    if (isInit()) (void)saveStyle();
    return true;
}

bool JnUiAreaRoomDispProps::setGridContent() {
    JnUiAreaDispPropGrid* g = grid();
    auto* source = dynamic_cast<SourceCombo*>(getProperty(kSource));
    if (g == nullptr || source == nullptr || getProperty(kRepresentations) == nullptr) return false;
    QzDbPropsData* data = nullptr;
    manager().getSourceDispProps(currentRepresentation(), source->getVal(), data, false);
    if (data == nullptr) return false;
    QzArray<JnUiAreaDispPropsGridUsedComp> rows;
    if (getComponentRows(rows)) {
        g->setUsedComponents(rows);
        g->setVal(QzDbPropsDataPtr(data));
    }
    (void)showOtherData(data);
    return true;
}

bool JnUiAreaRoomDispProps::selectDisplayStyle(const CString& name) {
    (void)manager().saveCurrentContent();
    (void)manager().selectStyle(name);
    (void)changeRepresentation();
    return setGridContent();
}

void JnUiAreaRoomDispProps::callDialog() {
    JnUiAreaDispPropGrid* g = grid();
    QzDbPropsData* data = g != nullptr ? g->getVal().get() : nullptr;
    if (data == nullptr || !callOthersDialog(data)) return;
    (void)manager().restoreContent();
    setModified(currentSource() == QzDispPropSourceData::kStyle);
}

void JnUiAreaRoomDispProps::updateStyleDescription(const CString& name) {
    CString description;
    if (mStyleDictionaryClass == ZevaDictAreaRoomStyle::desc()) {
        JnDbAreaRoomStyleData style;
        style.name = name.GetString();
        if (JnUiAreaRoomStyleManager::instance().getStyleData(style)) description = style.description;
    } else if (mStyleDictionaryClass == ZevaDictAreaRoomGroupStyle::desc()) {
        JnDbAreaRoomGroupStyleData style;
        style.name = name.GetString();
        if (JnUiRoomGroupStyleManager::instance().getStyleData(style)) description = style.description;
    } else if (mStyleDictionaryClass == ZevaDictAreaFloorStyle::desc()) {
        JnDbAreaFloorStyleData style;
        style.name = name;
        if (JnUiAreaFloorStyleManager::instance()->getStyleData(style, mStyleDictionaryClass))
            description = style.description;
    }
    if (QzUiCatalogGroup* group = catalogGroup())
        if (QzUiStringStatic* text = group->description()) text->getVal() = description;
}

bool JnUiAreaRoomDispProps::confirmStyleChange() {
    QzUiCatalogGroup* group = catalogGroup();
    if (mReloading) return true;
    auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer());
    const bool nameChanged =
        sheet != nullptr && sheet->isModified() && group != nullptr && group->getSelectedName() != group->getOldName();
    if (!isModified() && !nameChanged && sheet != nullptr && !sheet->isDispPropsModified()) return true;
    setModified(false);
    if (sheet != nullptr) sheet->setModified(false);
    const Kind kind = kindOf(mStyleDictionaryClass);
    const CString caption = kind.caption != 0 ? zeva::areas::text(kind.caption) : CString();
    HWND owner = sheet != nullptr ? sheet->GetSafeHwnd() : nullptr;
    const int answer = ::MessageBoxW(owner, zeva::areas::baseUiText(10429).GetString(), caption.GetString(),
                                     MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
        (void)saveStyle();
    } else if (answer == IDNO) {
        // The stored style again; the reload asks nothing more.
        mReloading = true;
        // False when the change is declined (the chooser goes back to the style before) or the grid cannot show the
        // style; the page shows what it holds either way.
        (void)changeStyle(group != nullptr ? group->getSelectedName() : CString());
        mReloading = false;
    } else {
        setModified(true);
        if (sheet != nullptr) sheet->setModified(true);
        return false;
    }
    if (sheet != nullptr) sheet->setDispPropsModified(false);
    return true;
}

bool JnUiAreaRoomDispProps::changeStyle(const CString& name) {
    QzUiCatalogGroup* group = catalogGroup();
    if (confirmStyleChange()) {
        if (group != nullptr) (void)group->selectStyle(name, isInit());
        (void)manager().saveCurrentContent();
        (void)manager().selectStyle(name);
        updateStyleDescription(name);
        (void)changeRepresentation();
        return setGridContent();
    }
    if (group != nullptr) {
        // Back to the style shown before; false only for a name the list lacks.
        (void)group->selectStyle(group->getOldName(), false);
        updateStyleDescription(group->getSelectedName());
    }
    return false;
}

void JnUiAreaRoomDispProps::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    switch (child != nullptr ? child->getId() : 0u) {
    case kGrid:
        if (currentSource() == QzDispPropSourceData::kStyle) setModified(true);
        break;
    case kRepresentations:
        (void)changeRepresentation();
        (void)setGridContent();
        break;
    case kSource:
        (void)changeSource();
        (void)setGridContent();
        if (isMultiSelectModeEnabled()) updateMultipleSelectionEnables(false);
        break;
    case kRoomOthers:
    case kFloorOthers:
        callDialog();
        (void)setGridContent();
        break;
    case kCatalogGroup: handleCatalogGroup(code); break;
    default: break;
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, code);
    styleChanging = false;
}

void JnUiAreaRoomDispProps::handleCatalogGroup(unsigned int code) {
    QzUiCatalogGroup* group = catalogGroup();
    if (group == nullptr) return;
    auto* roomSheet = dynamic_cast<JnUiAreaRoomPropSheet*>(getContainer());
    switch (code) {
    case QzUiCatalogGroup::kSelectionChanged:
        styleChanging = true;
        // False when the change is declined (the chooser goes back to the style before) or the grid cannot show the
        // style; the page shows what it holds either way.
        (void)changeStyle(group->getSelectedName());
        if (roomSheet != nullptr) {
            // The chosen style's free attributes come into the sheet at once.
            JnDbAreaRoomData record;
            QzArray<JnDbAreaRoomData::FreeAttr> attributes;
            if (roomSheet->getRoomData(record)) {
                (void)JnDbAreaRoomManager::instance().applyStyleFreeAttributes(record, attributes);
                roomSheet->setRoomData(record);
            }
        }
        if (isMultiSelectModeEnabled()) updateMultipleSelectionEnables(false);
        break;
    case QzUiCatalogGroup::kSavedAs: {
        const CString name = saveStyle();
        if (name.IsEmpty()) break;
        setModified(false);
        if (roomSheet != nullptr) roomSheet->setModified(false);
        (void)group->rescanStyleList();
        (void)changeStyle(name);
        break;
    }
    case QzUiCatalogGroup::kDeleted: {
        // False only for a name the list lacks.
        (void)group->remove(group->getSelectedName());
        setModified(false);
        CString first;
        if (QzUiStyleCombo* list = group->combo();
            list != nullptr && list->GetSafeHwnd() != nullptr && list->GetCount() > 0)
            list->GetLBText(0, first);
        (void)changeStyle(first);
        break;
    }
    case QzUiCatalogGroup::kImportExport: {
        (void)group->rescanStyleList();
        // Room styles whatever the page's kind: their attributes travel with the rooms.
        zeva::areas::renumberImportedStyleAttributes<ZevaDbAreaRoomStyle>(ZevaDictAreaRoomStyle::desc(), true);
        const CString name = group->getSelectedName();
        (void)group->selectStyle(name, true);
        (void)manager().saveCurrentContent();
        updateStyleDescription(name);
        (void)changeRepresentation();
        (void)setGridContent();
        break;
    }
    default: break;
    }
}

BOOL JnUiAreaRoomDispProps::OnKillActive() {
    (void)QzUiPropertyPage::OnKillActive();
    (void)manager().saveCurrentContent();
    if (JnUiAreaDispPropGrid* g = grid(); g != nullptr && g->isEditControlCreated())
        if (!g->endInPlaceEdit(g->currentCell(), VK_RETURN)) return FALSE;
    if (QzUiCatalogGroup* group = catalogGroup())
        if (!changeStyle(group->getSelectedName())) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiAreaRoomDispProps::getLayerData(QzDbData& record) {
    QzUiLayerGroup* group = layerGroup();
    if (group == nullptr) return;
    if (isMultiSelectModeEnabled() && !group->isLayerControlMultiSelect())
        record.modifyMultipleSelState(QzDbData::layerMod(), false);
    record.setLayer(group->getSelectedLayer().GetString());
}

void JnUiAreaRoomDispProps::setLayerData(const QzDbData& record) {
    QzUiLayerGroup* group = layerGroup();
    if (group == nullptr) return;
    if (isMultiSelectModeEnabled() && (record.multipleSelState() & QzDbData::layerMod()) != 0)
        group->setToLayer(QzUiUtils::getMultipleSelectionString());
    else group->setToLayer(record.layer());
}

/// \file Building the selection tree: the criteria branch from the working drawing,
/// the ticks of a stored selection style carried over, and objects picked by hand.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "kvdb/KvDbEntity.h"
#include "SelectionTreeRules.h"

#include <cwctype>

namespace tr = zg::tree;

namespace {

using St = JnDbExtCatalogDataStatus;

/// Ticks an item directly: nothing is passed on and no previous status is kept.
void tickDirectly(JnDbTreeItem& item) { item.getStatus().setModified(St::kSelected, true); }

const std::list<int>* buildingPartKinds() { return QzDbDefinesManager::instance().objectList(0); }

/// The kind of an object the catalogue does not know: an area room or roof window of a
/// module that is not loaded, told by the class name its proxy keeps.
int proxyKind(const KvDbObjectId& id) {
    KvDbProxyEntity* proxy = nullptr;
    if (kvdbOpenObject(proxy, id, KvDb::kForRead) != Korv::eOk) return -1;
    std::wstring name = proxy->originalClassName();
    proxy->close();
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    if (name.size() <= 8) return -1;
    if (name.find(L"AREAROOM", 8) != std::wstring::npos) return 67;
    if (name.find(L"ROOFWINDOW", 8) != std::wstring::npos) return 66;
    return -1;
}

} // namespace

// ---- criteria branch ----

void JnDbSelectionDataObjects::init() {
    JnDbExtMatSelectionManager& engine = JnDbExtMatSelectionManager::instance();
    engine.getAllDwgStories(mStoryArray);
    engine.getAllDwgLayers(mLayerArray);
    engine.getAllRefurbishClassifications(mRefurbishArray);
    (void)mBuildPartsArray.init();
}

Korv::ErrorStatus JnDbSelectionDataBP::init() {
    const std::list<int>* kinds = buildingPartKinds();
    propsArray.RemoveAll();
    if (kinds == nullptr) return Korv::eNothingThere;
    const QzDbDefinesManager& defines = QzDbDefinesManager::instance();
    for (int kind : *kinds) {
        if (kind == QzDbDefinesManager::k2dElements) continue;
        JnDbSelectionDataBPProps props;
        props.setType(kind);
        props.setName(defines.objectName(kind));
        if (const JnDbObjectBPPropData_Array* table = defines.objectProperties(kind)) {
            for (int i = 0; i < table->count; ++i) {
                const JnDbBPPropData& data = defines.propertyData(table->data[i].property);
                JnDbSelectionDataBPProp prop;
                prop.property = data.property;
                prop.setName(defines.resourceString(QzDbDefinesManager::kPropertyNames, data.property));
                prop.setValueList(table->data[i].valueList);
                prop.setOperatorList(data.operatorList);
                prop.valueKind = data.valueType;
                const JnDbResourceData_Array* operators = defines.propertyDataOperators(data);
                prop.propOperator = operators != nullptr && operators->count > 0 ? operators->data[0].value : 0;
                props.propArray.Add(prop);
            }
        }
        propsArray.Add(props);
    }
    return Korv::eOk;
}

// ---- ticks of a stored selection style ----

Korv::ErrorStatus JnDbExtMatSelectionData::markForSelection(const JnDbExtMatSelectionData& stored) {
    (void)mStyleSelection.markForSelection(stored.mStyleSelection);
    return mObjectSelection.markForSelection(stored.mObjectSelection);
}

Korv::ErrorStatus JnDbSelectionDataObjects::markForSelection(const JnDbSelectionDataObjects& stored) {
    setStatus(St::kSelected, tr::isSelected(stored), true);
    if (!tr::isSelected(stored)) {
        (void)mStoryArray.markForSelection(stored.mStoryArray);
        (void)mLayerArray.markForSelection(stored.mLayerArray);
        (void)mRefurbishArray.markForSelection(stored.mRefurbishArray);
    }
    return mBuildPartsArray.markForSelection(stored.mBuildPartsArray);
}

Korv::ErrorStatus JnDbSelectionDataStrings::markForSelection(const JnDbSelectionDataStrings& stored) {
    if (stringArray.GetSize() == 0) return Korv::eBadInput;
    setStatus(St::kSelected, tr::isSelected(stored), true);
    if (tr::isSelected(stored)) return Korv::eOk;
    const bool byClass = stringArray[0].getName().IsEmpty();
    for (INT_PTR i = 0; i < stringArray.GetSize(); ++i) {
        const JnDbSelectionDataString& entry = stringArray[i];
        const bool held = byClass ? stored.containsRefurbishClasification(entry.getRefurbishClassification()) >= 0
                                  : stored.containsString(entry.getName()) >= 0;
        if (held) tickDirectly(stringArray[i]);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbSelectionDataBP::markForSelection(const JnDbSelectionDataBP& stored) {
    setStatus(St::kSelected, tr::isSelected(stored), true);
    INT_PTR s = 0;
    for (INT_PTR i = 0; i < propsArray.GetSize() && s < stored.propsArray.GetSize(); ++i) {
        JnDbSelectionDataBPProps& kind = propsArray[i];
        const JnDbSelectionDataBPProps& storedKind = stored.propsArray[s];
        if (kind.getType() != storedKind.getType()) continue;
        tickDirectly(kind);
        for (INT_PTR p = 0; p < kind.propArray.GetSize(); ++p) {
            JnDbSelectionDataBPProp& prop = kind.propArray[p];
            for (INT_PTR q = 0; q < storedKind.propArray.GetSize(); ++q) {
                if (storedKind.propArray[q].property != prop.property) continue;
                static_cast<JnDbSelectionCriterion&>(prop) =
                    static_cast<const JnDbSelectionCriterion&>(storedKind.propArray[q]);
                tickDirectly(prop);
                break;
            }
        }
        ++s;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbSelectionData_::markForSelection(const JnDbSelectionData_& stored) {
    setStatus(St::kSelected, tr::isSelected(stored), true);
    if (tr::isSelected(stored)) return Korv::eOk;
    INT_PTR s = 0;
    for (INT_PTR i = 0; i < objectTypeArray.GetSize() && s < stored.objectTypeArray.GetSize(); ++i) {
        if (objectTypeArray[i].getType() != stored.objectTypeArray[s].getType()) continue;
        (void)objectTypeArray[i].markForSelection(stored.objectTypeArray[s]);
        ++s;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbSelectionDataObjectType::markForSelection(const JnDbSelectionDataObjectType& stored) {
    setStatus(St::kSelected, tr::isSelected(stored), true);
    if (tr::isSelected(stored)) return Korv::eOk;
    for (INT_PTR i = 0; i < styleArray.GetSize(); ++i) {
        for (INT_PTR s = 0; s < stored.styleArray.GetSize(); ++s) {
            if (stored.styleArray[s].getName() == styleArray[i].getName()) {
                tickDirectly(styleArray[i]);
                break;
            }
        }
    }
    return Korv::eOk;
}

// ---- objects picked by hand ----

Korv::ErrorStatus JnDbSelectionData_::addManualEntities(const KvDbObjectIdArray& ids) {
    const std::list<int>* kinds = buildingPartKinds();
    if (kinds == nullptr) return Korv::eNothingThere;
    for (int i = 0; i < ids.length(); ++i) {
        int kind = QzDbDefinesManager::instance().objectFromKvDbObject(ids[i], true);
        if (kind == -1) kind = proxyKind(ids[i]);
        if (kind == -1) continue;
        // The object type of the kind, found by its kind: a branch built without some
        // kinds (their module not loaded) has its types at other positions than the list's.
        for (INT_PTR t = 0; t < objectTypeArray.GetSize(); ++t) {
            if (objectTypeArray[t].getType() == kind) {
                objectTypeArray[t].addEntity(ids[i]);
                break;
            }
        }
    }
    return Korv::eOk;
}

void JnDbSelectionDataObjectType::addEntity(const KvDbObjectId& id) {
    JnDbSelectionDataObject entry;
    entry.setId(id);
    entry.setType(JnDbSelectionDataObject::kObjectEntry);
    if (styleArray.GetSize() == 0) {
        JnDbSelectionDataStyle style;
        style.setSelectionDataType(mSelectionDataType);
        style.objectArray.Add(entry);
        styleArray.Add(style);
        return;
    }
    QzArray<JnDbSelectionDataObject>& entries = styleArray[0].objectArray;
    INT_PTR at = entries.GetSize();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        if (entries[i].getId() == id) return;
        if (at == entries.GetSize() && id < entries[i].getId()) at = i;
    }
    entries.InsertAt(at, entry);
}

Korv::ErrorStatus JnDbSelectionData_::deleteManualEntities() {
    for (INT_PTR t = 0; t < objectTypeArray.GetSize(); ++t) {
        for (INT_PTR s = 0; s < objectTypeArray[t].styleArray.GetSize(); ++s) {
            QzArray<JnDbSelectionDataObject>& entries = objectTypeArray[t].styleArray[s].objectArray;
            for (INT_PTR e = entries.GetSize() - 1; e >= 0; --e)
                if (entries[e].getType() == JnDbSelectionDataObject::kObjectEntry) entries.RemoveAt(e);
        }
    }
    return Korv::eOk;
}

/// \file Room mode: editing the materials of the room-material model in memory (taking
/// over a style's materials, marking edits, override states, formula parameters,
/// currencies) and the drawing objects that carry or lack materials.
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbDataRMM.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbSelectionDataObject.h"

namespace {

using EditSt = JnDbExtCatalogDataStatus;

void addIdOnce(KvDbObjectIdArray& ids, const KvDbObjectId& id) {
    if (!ids.contains(id)) ids.append(id);
}

/// Whether the style of the object `id` carries `material` (any material with `any`).
bool styleCarries(const KvDbObjectId& id, const JnDbExtCatalogData* material, bool any) {
    JnDbSelectionDataObject probe;
    probe.setId(id);
    probe.setType(JnDbSelectionDataObject::kObjectEntry);
    return probe.styleHasMaterial(material, any);
}

/// Index of the first material with that code; -1 when none (exact, case-sensitive).
INT_PTR firstWithCode(const QzArray<JnDbExtCatalogData>& list, const CString& code, INT_PTR count) {
    for (INT_PTR i = 0; i < count; ++i)
        if (list[i].getCode() == code) return i;
    return -1;
}

/// A material given again over itself: added again when it was removed, else changed.
void markReassigned(JnDbExtCatalogData& m) {
    const bool removed = m.getStatus().isModified(EditSt::kRemove);
    m.getStatus().setModified(removed ? EditSt::kApplied : EditSt::kBit16, true);
    m.getStatus().setModified(removed ? EditSt::kBit16 : EditSt::kApplied, false);
}

template <class Item>
void checkEditedChildren(Item& item, const Item& before) {
    if (item.children.GetSize() != before.children.GetSize()) return;
    for (INT_PTR i = 0; i < item.children.GetSize(); ++i) item.children[i].checkIfEdited(before.children[i]);
}

template <class Item>
void setOverrideChildren(Item& item) {
    for (auto& child : item.children) child.setOverride();
}

template <class Item>
bool checkOverrideChildren(Item& item) {
    bool any = false;
    for (auto& child : item.children)
        if (child.checkAndSetOverride()) any = true; // every child is asked
    item.setStatus(EditSt::kOverridden, any, false);
    return any;
}

template <class Item>
void colectChildren(const Item& item, JnDbDataParameters& into) {
    for (const auto& child : item.children) child.colectParams(into);
}

template <class Item>
void setParamsChildren(Item& item, const JnDbDataParameters& values) {
    for (auto& child : item.children) child.setParamValues(values);
}

template <class Item>
void convertChildren(Item& item, const CString& currency) {
    for (auto& child : item.children) child.convertCurrencyTo(currency);
}

template <class Item>
bool differentChildren(const Item& item, const CString& currency) {
    for (const auto& child : item.children)
        if (child.hasDifferentCurrency(currency)) return true;
    return false;
}

template <class Item, class Arg>
void entitiesChildren(Item& item, KvDbObjectIdArray& ids, const Arg& arg) {
    for (auto& child : item.children) child.getAllEntities(ids, arg);
}

} // namespace

// The levels from the root to the style hand everything down to their children.
#define ZG_RMM_HAND_DOWN(Level)                                                                                        \
    void Level::checkIfEdited(const Level& before) { checkEditedChildren(*this, before); }                             \
    void Level::setOverride() { setOverrideChildren(*this); }                                                          \
    bool Level::checkAndSetOverride() { return checkOverrideChildren(*this); }                                         \
    void Level::colectParams(JnDbDataParameters& into) const { colectChildren(*this, into); }                          \
    void Level::setParamValues(const JnDbDataParameters& values) { setParamsChildren(*this, values); }                 \
    void Level::convertCurrencyTo(const CString& currency) { convertChildren(*this, currency); }                       \
    bool Level::hasDifferentCurrency(const CString& currency) const { return differentChildren(*this, currency); }

ZG_RMM_HAND_DOWN(JnDbDataRMM)
ZG_RMM_HAND_DOWN(JnDbDataRMMRoomDescription)
ZG_RMM_HAND_DOWN(JnDbDataRMMRoom)
ZG_RMM_HAND_DOWN(JnDbDataRMMQuantityType)
ZG_RMM_HAND_DOWN(JnDbDataRMMObjectType)
ZG_RMM_HAND_DOWN(JnDbDataRMMStyle)
#undef ZG_RMM_HAND_DOWN

Korv::ErrorStatus JnDbDataRMM::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    entitiesChildren(*this, ids, material);
    return Korv::eOk;
}
Korv::ErrorStatus JnDbDataRMM::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    entitiesChildren(*this, ids, withoutMaterials);
    return Korv::eOk;
}
void JnDbDataRMMRoomDescription::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    entitiesChildren(*this, ids, material);
}
void JnDbDataRMMRoomDescription::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    entitiesChildren(*this, ids, withoutMaterials);
}
void JnDbDataRMMRoom::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    entitiesChildren(*this, ids, material);
}
void JnDbDataRMMRoom::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    entitiesChildren(*this, ids, withoutMaterials);
}
void JnDbDataRMMQuantityType::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    entitiesChildren(*this, ids, material);
}
void JnDbDataRMMQuantityType::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    entitiesChildren(*this, ids, withoutMaterials);
}
void JnDbDataRMMObjectType::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    entitiesChildren(*this, ids, material);
}
void JnDbDataRMMObjectType::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    entitiesChildren(*this, ids, withoutMaterials);
}
void JnDbDataRMMStyle::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    entitiesChildren(*this, ids, material);
}
void JnDbDataRMMStyle::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    entitiesChildren(*this, ids, withoutMaterials);
}

// ---- object ----

int JnDbDataRMMObject::overrideState() const {
    if (mType == JnDbSelectionDataObject::kStyleEntry) return JnDbExtCatalogData::kOverriddenType0;
    if (mType == JnDbSelectionDataObject::kObjectEntry) return JnDbExtCatalogData::kOverriddenType1;
    return -1;
}

void JnDbDataRMMObject::checkIfEdited(const JnDbDataRMMObject& before) { checkEditedChildren(*this, before); }

void JnDbDataRMMObject::setOverride() {
    for (auto& place : children) place.setOverride(overrideState());
}

bool JnDbDataRMMObject::checkAndSetOverride() {
    bool any = false;
    for (auto& place : children)
        if (place.checkAndSetOverride(overrideState())) any = true;
    setStatus(EditSt::kOverridden, any, false);
    return any;
}

void JnDbDataRMMObject::colectParams(JnDbDataParameters& into) const { colectChildren(*this, into); }
void JnDbDataRMMObject::setParamValues(const JnDbDataParameters& values) { setParamsChildren(*this, values); }

void JnDbDataRMMObject::convertCurrencyTo(const CString& currency) {
    for (auto& place : children) place.convertCurrencyTo(currency, overrideState());
}

bool JnDbDataRMMObject::hasDifferentCurrency(const CString& currency) const {
    return differentChildren(*this, currency);
}

void JnDbDataRMMObject::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    entitiesChildren(*this, ids, material);
}

void JnDbDataRMMObject::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    if (mType != JnDbSelectionDataObject::kObjectEntry) return;
    entitiesChildren(*this, ids, withoutMaterials);
}

void JnDbDataRMMObject::assignFrom(const JnDbDataRMMObject& source, JnDbMatToEquivalentMatsPairs& pairs) {
    if (children.GetSize() != source.children.GetSize()) return;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].assignFrom(source.children[i], pairs);
}

void JnDbDataRMMObject::removeFound(const JnDbDataRMMObject& other) {
    if (children.GetSize() != other.children.GetSize()) return;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) children[i].removeFound(other.children[i]);
}

// ---- sub-area ----

void JnDbDataRMMSubArea::checkIfEdited(const JnDbDataRMMSubArea& before) {
    if (materialArray.GetSize() != before.materialArray.GetSize()) return;
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i)
        if (!(materialArray[i] == before.materialArray[i]))
            materialArray[i].getStatus().setModified(EditSt::kBit16, true);
}

void JnDbDataRMMSubArea::setOverride(int state) {
    for (auto& m : materialArray) m.setOverride(state);
}

bool JnDbDataRMMSubArea::checkAndSetOverride(int state) {
    setStatus(EditSt::kOverridden, false, false);
    for (const auto& m : materialArray)
        if (m.checkAndSetOverride(state)) {
            setStatus(EditSt::kOverridden, true, false);
            return true;
        }
    return false;
}

void JnDbDataRMMSubArea::colectParams(JnDbDataParameters& into) const {
    for (const auto& m : materialArray) m.getFormParams().colectParams(into);
}

void JnDbDataRMMSubArea::setParamValues(const JnDbDataParameters& values) {
    for (auto& m : materialArray) m.getFormParams().setParamValues(values);
}

void JnDbDataRMMSubArea::convertCurrencyTo(const CString& currency, int state) {
    for (auto& m : materialArray) (void)m.convertCurrencyTo(currency, state);
}

bool JnDbDataRMMSubArea::hasDifferentCurrency(const CString& currency) const {
    for (const auto& m : materialArray)
        if (m.getCurrency() != currency) return true;
    return false;
}

void JnDbDataRMMSubArea::getAllEntities(KvDbObjectIdArray& ids, const JnDbExtCatalogData& material) {
    JnDbDataCacheObject* entry = JnDbExtCatalogsManager::instance().objects().getObject(mId);
    if (entry == nullptr) return;
    const bool counts = entry->materials().first() == nullptr ? styleCarries(mId, &material, false)
                                                              : entry->getMaterial(material.getMatId()) != nullptr;
    if (counts) addIdOnce(ids, mId);
}

void JnDbDataRMMSubArea::getAllEntities(KvDbObjectIdArray& ids, bool withoutMaterials) {
    const bool own = materialArray.GetSize() > 0;
    const bool fromStyle = !own && styleCarries(mId, nullptr, true);
    const bool counts = withoutMaterials ? !own && !fromStyle : own || fromStyle;
    if (counts && !mId.isNull()) addIdOnce(ids, mId);
}

void JnDbDataRMMSubArea::assignFrom(const JnDbDataRMMSubArea& source, JnDbMatToEquivalentMatsPairs& pairs) {
    const INT_PTR n = materialArray.GetSize();
    // Grown to the final size before any pair is taken, so the pairs keep pointing at
    // their materials.
    QzArray<const JnDbExtCatalogData*> missing;
    for (const auto& f : source.materialArray)
        if (firstWithCode(materialArray, f.getCode(), n) < 0) missing.Add(&f);
    materialArray.SetSize(n + missing.GetSize());
    for (const auto& f : source.materialArray) {
        const INT_PTR j = firstWithCode(materialArray, f.getCode(), n);
        if (j < 0 || materialArray[j].getStatus().isModified(EditSt::kApplied)) continue;
        JnDbExtCatalogData& t = materialArray[j];
        pairs.push_front(JnDbMatToEquivalentMatsPair{&t, {}});
        pairs.front().equivalents.Add(const_cast<JnDbExtCatalogData*>(&f));
        markReassigned(t);
    }
    for (INT_PTR k = 0; k < missing.GetSize(); ++k) {
        JnDbExtCatalogData& m = materialArray[n + k];
        m = *missing[k];
        m.getStatus().setNoneModified();
        m.getStatus().setModified(EditSt::kApplied, true);
    }
}

void JnDbDataRMMSubArea::removeFound(const JnDbDataRMMSubArea& other) {
    const INT_PTR count = other.materialArray.GetSize();
    for (INT_PTR i = materialArray.GetSize() - 1; i >= 0; --i) {
        JnDbExtCatalogData& m = materialArray[i];
        if (firstWithCode(other.materialArray, m.getCode(), count) < 0) continue;
        m.getStatus().setModified(EditSt::kBit16, false);
        m.getStatus().setModified(EditSt::kApplied, false);
        m.getStatus().setModified(EditSt::kRemove, true);
    }
}

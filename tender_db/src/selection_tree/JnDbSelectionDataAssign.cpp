/// \file Assigning materials in the selection tree: collisions with materials already
/// there, the style entry's materials handed to its objects, copies between objects,
/// removal marks, aliases within one object, and the walks over all materials.
#include "ZevaGaebExportDb/JnDbExtMatSelectionData.h"

#include "ZevaGaebExportDb/JnDbDataRMMRoom.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"

namespace {

using St = JnDbExtCatalogDataStatus;

bool has(const JnDbExtCatalogData& m, int bit) { return m.getStatus().isModified(bit); }

/// Appends `m` to the equivalents unless an equal one is listed.
void addEquivalent(JnDbMatToEquivalentMatsPair& pair, JnDbExtCatalogData* m) {
    if (m != nullptr && !JnDbExtCatalogData::containsMat(*m, pair.equivalents)) pair.equivalents.Add(m);
}

/// A material assigned again: its tick is re-applied (its aliases follow); unless it was
/// added in this run it becomes added again when it was marked for removal, else changed.
void reassigned(JnDbExtCatalogData& m) {
    const JnDbExtCatalogDataStatus before = m.getStatus();
    m.setStatus(St::kSelected, before.isModified(St::kSelected), false);
    if (before.isModified(St::kApplied)) return;
    const bool removed = before.isModified(St::kRemove);
    m.setStatus(St::kApplied, removed, false);
    m.setStatus(St::kBit16, !removed, false);
}

void markAdded(JnDbExtCatalogData& m) {
    m.getStatus().setNoneModified();
    m.getStatus().setModified(St::kApplied, true);
}

template <class List, class F>
void eachChild(List& list, F&& f) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) f(list[i]);
}

/// Walks two children lists position by position, only when they are as long.
template <class List>
void editedAgainst(List& own, const List& reference) {
    if (own.GetSize() != reference.GetSize()) return;
    for (INT_PTR i = 0; i < own.GetSize(); ++i) own[i].checkIfEdited(reference[i]);
}

/// Asks every child; sets or clears the own override bit by the answer.
template <class List>
bool overrideOfChildren(JnDbTreeItem& item, List& children) {
    bool any = false;
    for (INT_PTR i = 0; i < children.GetSize(); ++i) any = children[i].checkAndSetOverride() || any;
    item.getStatus().setModified(St::kOverridden, any);
    return any;
}

} // namespace

// ---- alias list ----

bool JnFastListMaterialAliases::Key::operator<(const Key& o) const {
    if (id.asOldId() != o.id.asOldId()) return id.asOldId() < o.id.asOldId();
    return code.Compare(o.code) < 0;
}

void JnFastListMaterialAliases::add(const KvDbObjectId& id, JnDbExtCatalogData* material) {
    QzArray<JnDbExtCatalogData*>& group = mGroups[Key{id, material->getCode()}];
    if (!group.contains(material)) group.Add(material);
}

void JnFastListMaterialAliases::distribute() {
    for (auto& [key, group] : mGroups) {
        for (INT_PTR i = 0; i < group.GetSize(); ++i) group[i]->clearAliases();
        for (INT_PTR i = 0; i < group.GetSize(); ++i)
            for (INT_PTR j = i + 1; j < group.GetSize(); ++j) group[i]->addAlias(group[j]);
    }
}

// ---- component ----

Korv::ErrorStatus JnDbSelectionDataComponent::assign(QzArray<JnDbExtCatalogData>& target,
                                                     const QzArray<JnDbExtCatalogData>& source,
                                                     JnDbMatToEquivalentMatsPairs& pairs,
                                                     const QzArray<JnDbExtCatalogData*>& replacements, int kind) {
    const INT_PTR n = target.GetSize();
    const auto replacement = [&](INT_PTR i) -> JnDbExtCatalogData* {
        return replacements.GetSize() > i ? replacements[i] : nullptr;
    };
    const auto existing = [&](const JnDbExtCatalogData& m) -> INT_PTR {
        for (INT_PTR j = 0; j < n; ++j)
            if (target[j].getCode() == m.getCode()) return j;
        return -1;
    };
    // The pairs point into `target`: it grows to its final size before the first pair is
    // taken, so appending the new materials cannot move what the pairs point at.
    INT_PTR added = 0;
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
        if (existing(source[i]) < 0) ++added;
    target.SetSize(n + added);

    INT_PTR next = n;
    for (INT_PTR i = 0; i < source.GetSize(); ++i) {
        const JnDbExtCatalogData& s = source[i];
        const INT_PTR j = existing(s);
        if (j < 0) {
            const JnDbExtCatalogData* from = replacement(i) != nullptr ? replacement(i) : &s;
            target[next++] = *from;
            continue;
        }
        JnDbExtCatalogData& t = target[j];
        if (has(s, St::kApplied) && has(t, St::kApplied)) continue;
        auto found = pairs.begin();
        while (found != pairs.end() && found->material != &t) ++found;
        if (found == pairs.end()) {
            pairs.push_front(JnDbMatToEquivalentMatsPair{&t, {}});
            found = pairs.begin();
            found->equivalents.Add(const_cast<JnDbExtCatalogData*>(&s));
        } else {
            addEquivalent(*found, const_cast<JnDbExtCatalogData*>(&s));
        }
        addEquivalent(*found, replacement(i));
        reassigned(t);
    }

    const JnDbMatId& room = JnDbDataRMMRoom::mContextMaterialId;
    for (INT_PTR k = n; k < target.GetSize(); ++k) {
        JnDbExtCatalogData& m = target[k];
        markAdded(m);
        JnDbMatId key = m.getMatId();
        if (kind == -1) {
            key.setApplySrc(JnDbMatId::kRoom);
            key.setRoomId(room.getRoomId());
            key.setRoomQntType(room.getRoomQntType());
            key.setAutomatic(room.getAutomatic());
            key.setQntId(room.getQntId());
        } else {
            key.setApplySrc(JnDbMatId::kObjectSelection);
            key.setObjectType(kind);
        }
        m.setMatId(key);
        JnDbExtMaterialStyleManager::instance().getUnknownParams(&m, true);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbSelectionDataComponent::assign(const QzArray<JnDbExtCatalogData>& source,
                                                     JnDbMatToEquivalentMatsPairs& pairs,
                                                     const QzArray<JnDbExtCatalogData*>& replacements, int kind) {
    const Korv::ErrorStatus es = assign(materialArray, source, pairs, replacements, kind);
    mStatus.setNoneModified();
    return es;
}

void JnDbSelectionDataComponent::assignFrom(const JnDbSelectionDataComponent& other,
                                            JnDbMatToEquivalentMatsPairs& pairs) {
    const INT_PTR n = materialArray.GetSize();
    const auto own = [&](const JnDbExtCatalogData& f) -> INT_PTR {
        for (INT_PTR j = 0; j < n; ++j)
            if (materialArray[j].getMatId() == f.getMatId()) return j;
        return -1;
    };
    // Grown to the final size first, so the pairs taken below keep pointing at their materials.
    QzArray<const JnDbExtCatalogData*> missing;
    for (INT_PTR i = 0; i < other.materialArray.GetSize(); ++i)
        if (own(other.materialArray[i]) < 0) missing.Add(&other.materialArray[i]);
    materialArray.SetSize(n + missing.GetSize());
    for (INT_PTR i = 0; i < other.materialArray.GetSize(); ++i) {
        const JnDbExtCatalogData& f = other.materialArray[i];
        const INT_PTR j = own(f);
        if (j < 0 || has(materialArray[j], St::kApplied)) continue;
        JnDbExtCatalogData& t = materialArray[j];
        pairs.push_front(JnDbMatToEquivalentMatsPair{&t, {}});
        pairs.front().equivalents.Add(const_cast<JnDbExtCatalogData*>(&f));
        reassigned(t);
    }
    for (INT_PTR k = 0; k < missing.GetSize(); ++k) {
        materialArray[n + k] = *missing[k];
        markAdded(materialArray[n + k]);
    }
}

void JnDbSelectionDataComponent::removeFound(const JnDbSelectionDataComponent& other) {
    for (INT_PTR i = materialArray.GetSize() - 1; i >= 0; --i) {
        JnDbExtCatalogData& m = materialArray[i];
        for (INT_PTR j = 0; j < other.materialArray.GetSize(); ++j) {
            if (other.materialArray[j].getMatId() == m.getMatId()) {
                m.setStatus(St::kBit16, false, false);
                m.setStatus(St::kApplied, false, false);
                m.setStatus(St::kRemove, true, false);
                break;
            }
        }
    }
}

void JnDbSelectionDataComponent::removeMaterial(const wchar_t* name) {
    if (name == nullptr) return;
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i) {
        if (materialArray[i].getName() == name) {
            materialArray.RemoveAt(i);
            return;
        }
    }
}

bool JnDbSelectionDataComponent::checkAndSetOverride(int state) {
    mStatus.setModified(St::kOverridden, false);
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i) {
        if (materialArray[i].checkAndSetOverride(state)) {
            mStatus.setModified(St::kOverridden, true);
            return true;
        }
    }
    return false;
}

void JnDbSelectionDataComponent::setOverride(int state) {
    eachChild(materialArray, [&](JnDbExtCatalogData& m) { m.setOverride(state); });
}

void JnDbSelectionDataComponent::checkIfEdited(const JnDbSelectionDataComponent& reference) {
    if (materialArray.GetSize() != reference.materialArray.GetSize()) return;
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i)
        if (!(materialArray[i] == reference.materialArray[i])) materialArray[i].setStatus(St::kBit16, true, false);
}

void JnDbSelectionDataComponent::colectParams(JnDbDataParameters& params) const {
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i) materialArray[i].getFormParams().colectParams(params);
}

void JnDbSelectionDataComponent::setParamValues(const JnDbDataParameters& params) {
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i) {
        JnDbDataParameters own = materialArray[i].getFormParams();
        own.setParamValues(params);
        materialArray[i].setFormParams(own);
    }
}

void JnDbSelectionDataComponent::convertCurrencyTo(const CString& currency, int state) {
    eachChild(materialArray, [&](JnDbExtCatalogData& m) { m.convertCurrencyTo(currency, state); });
}

bool JnDbSelectionDataComponent::hasDifferentCurrency(const CString& currency) const {
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i)
        if (materialArray[i].hasDifferentCurrency(currency)) return true;
    return false;
}

void JnDbSelectionDataComponent::setAliases(JnFastListMaterialAliases& aliases, const KvDbObjectId& entryId) {
    for (INT_PTR i = 0; i < materialArray.GetSize(); ++i) aliases.add(entryId, &materialArray[i]);
}

// ---- entry ----

Korv::ErrorStatus JnDbSelectionDataObject::assign(const QzArray<JnDbExtCatalogData>& source,
                                                  JnDbMatToEquivalentMatsPairs& pairs,
                                                  const QzArray<JnDbExtCatalogData*>& replacements, int kind) {
    Korv::ErrorStatus es = Korv::eOk;
    for (INT_PTR i = 0; i < componentArray.GetSize(); ++i)
        if (componentArray[i].getStatus().isModified(St::kSelected))
            es = componentArray[i].assign(source, pairs, replacements, kind);
    mStatus.setNoneModified();
    return es;
}

void JnDbSelectionDataObject::assignFrom(const JnDbSelectionDataObject& other, JnDbMatToEquivalentMatsPairs& pairs) {
    if (componentArray.GetSize() != other.componentArray.GetSize()) return;
    for (INT_PTR i = 0; i < componentArray.GetSize(); ++i) componentArray[i].assignFrom(other.componentArray[i], pairs);
}

void JnDbSelectionDataObject::removeFound(const JnDbSelectionDataObject& other) {
    if (componentArray.GetSize() != other.componentArray.GetSize()) return;
    for (INT_PTR i = 0; i < componentArray.GetSize(); ++i) componentArray[i].removeFound(other.componentArray[i]);
}

bool JnDbSelectionDataObject::checkAndSetOverride() {
    bool any = false;
    for (INT_PTR i = 0; i < componentArray.GetSize(); ++i)
        any = componentArray[i].checkAndSetOverride(overrideState()) || any;
    mStatus.setModified(St::kOverridden, any);
    return any;
}

void JnDbSelectionDataObject::setOverride() {
    eachChild(componentArray, [&](JnDbSelectionDataComponent& c) { c.setOverride(overrideState()); });
}

void JnDbSelectionDataObject::checkIfEdited(const JnDbSelectionDataObject& reference) {
    editedAgainst(componentArray, reference.componentArray);
}

void JnDbSelectionDataObject::colectParams(JnDbDataParameters& params) const {
    for (INT_PTR i = 0; i < componentArray.GetSize(); ++i) componentArray[i].colectParams(params);
}

void JnDbSelectionDataObject::setParamValues(const JnDbDataParameters& params) {
    eachChild(componentArray, [&](JnDbSelectionDataComponent& c) { c.setParamValues(params); });
}

void JnDbSelectionDataObject::convertCurrencyTo(const CString& currency) {
    eachChild(componentArray, [&](JnDbSelectionDataComponent& c) { c.convertCurrencyTo(currency, overrideState()); });
}

bool JnDbSelectionDataObject::hasDifferentCurrency(const CString& currency) const {
    for (INT_PTR i = 0; i < componentArray.GetSize(); ++i)
        if (componentArray[i].hasDifferentCurrency(currency)) return true;
    return false;
}

void JnDbSelectionDataObject::setAliases(JnFastListMaterialAliases& aliases) {
    eachChild(componentArray, [&](JnDbSelectionDataComponent& c) { c.setAliases(aliases, mId); });
}

// ---- style, kind and branch: the same walks one level up ----

Korv::ErrorStatus JnDbSelectionDataStyle::assign(const QzArray<JnDbExtCatalogData>& source,
                                                 JnDbMatToEquivalentMatsPairs& pairs, int kind) {
    QzArray<JnDbExtCatalogData*> replacements;
    Korv::ErrorStatus es = Korv::eOk;
    for (INT_PTR e = 0; e < objectArray.GetSize(); ++e) {
        JnDbSelectionDataObject& entry = objectArray[e];
        es = entry.assign(source, pairs, replacements, kind);
        if (replacements.GetSize() != 0 || entry.getType() != JnDbSelectionDataObject::kStyleEntry) continue;
        // The entries after the style entry take its material of each code.
        replacements.SetSize(source.GetSize());
        for (INT_PTR j = 0; j < source.GetSize(); ++j) {
            replacements[j] = nullptr;
            for (INT_PTR c = 0; c < entry.componentArray.GetSize() && replacements[j] == nullptr; ++c) {
                QzArray<JnDbExtCatalogData>& mats = entry.componentArray[c].materialArray;
                for (INT_PTR m = 0; m < mats.GetSize(); ++m) {
                    if (mats[m].getCode() == source[j].getCode()) {
                        replacements[j] = &mats[m];
                        break;
                    }
                }
            }
        }
    }
    mStatus.setNoneModified();
    return es;
}

Korv::ErrorStatus JnDbSelectionDataObjectType::assign(const QzArray<JnDbExtCatalogData>& source,
                                                      JnDbMatToEquivalentMatsPairs& pairs) {
    Korv::ErrorStatus es = Korv::eOk;
    for (INT_PTR i = 0; i < styleArray.GetSize(); ++i) es = styleArray[i].assign(source, pairs, mType);
    mStatus.setNoneModified();
    return es;
}

Korv::ErrorStatus JnDbSelectionData_::assign(QzArray<JnDbExtCatalogData>& source, JnDbMatToEquivalentMatsPairs& pairs) {
    for (INT_PTR i = 0; i < source.GetSize(); ++i) {
        JnDbMatId key = source[i].getMatId();
        key.setApplySrc(JnDbMatId::kObjectSelection);
        source[i].setMatId(key);
    }
    Korv::ErrorStatus es = Korv::eOk;
    for (INT_PTR i = 0; i < objectTypeArray.GetSize(); ++i) es = objectTypeArray[i].assign(source, pairs);
    return es;
}

void JnDbSelectionData_::setAliases() {
    JnFastListMaterialAliases aliases;
    setAliases(aliases);
    aliases.distribute();
}

#define ZG_MATERIAL_WALKS(CLS, CHILDREN, OVERRIDE_FIRST)                                                               \
    bool CLS::checkAndSetOverride() {                                                                                  \
        if (OVERRIDE_FIRST) mStatus.setModified(St::kOverridden, false);                                               \
        return overrideOfChildren(*this, CHILDREN);                                                                    \
    }                                                                                                                  \
    void CLS::setOverride() {                                                                                          \
        eachChild(CHILDREN, [](auto& c) { c.setOverride(); });                                                         \
    }                                                                                                                  \
    void CLS::checkIfEdited(const CLS& reference) { editedAgainst(CHILDREN, reference.CHILDREN); }                     \
    void CLS::colectParams(JnDbDataParameters& params) const {                                                         \
        for (INT_PTR i = 0; i < CHILDREN.GetSize(); ++i) CHILDREN[i].colectParams(params);                             \
    }                                                                                                                  \
    void CLS::setParamValues(const JnDbDataParameters& params) {                                                       \
        eachChild(CHILDREN, [&](auto& c) { c.setParamValues(params); });                                               \
    }                                                                                                                  \
    void CLS::convertCurrencyTo(const CString& currency) {                                                             \
        eachChild(CHILDREN, [&](auto& c) { c.convertCurrencyTo(currency); });                                          \
    }                                                                                                                  \
    bool CLS::hasDifferentCurrency(const CString& currency) const {                                                    \
        for (INT_PTR i = 0; i < CHILDREN.GetSize(); ++i)                                                               \
            if (CHILDREN[i].hasDifferentCurrency(currency)) return true;                                               \
        return false;                                                                                                  \
    }                                                                                                                  \
    void CLS::setAliases(JnFastListMaterialAliases& aliases) {                                                         \
        eachChild(CHILDREN, [&](auto& c) { c.setAliases(aliases); });                                                  \
    }

ZG_MATERIAL_WALKS(JnDbSelectionDataStyle, objectArray, false)
ZG_MATERIAL_WALKS(JnDbSelectionDataObjectType, styleArray, true)
ZG_MATERIAL_WALKS(JnDbSelectionData_, objectTypeArray, false)

#undef ZG_MATERIAL_WALKS

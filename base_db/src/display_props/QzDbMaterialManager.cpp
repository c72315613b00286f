// The material manager: materials of objects and styles as names, texts,
// identifiers and material data.
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "MaterialDictionary.h"

#include "kvdb/KvDbDatabase.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbOverride.h"
#include "qelbase/QelDict.h"

std::unique_ptr<QzDbMaterialManager> QzDbMaterialManager::mInstance;

QzDbMaterialManager::~QzDbMaterialManager() = default;

// ---- material data --------------------------------------------------------------------

QzDbMaterialData& QzDbMaterialData::operator=(const QzDbMaterialData& other) {
    if (this == &other) return *this;
    compNames.Copy(other.compNames);
    materialNames.Copy(other.materialNames);
    compIndices = other.compIndices;
    sources.Copy(other.sources);
    sourceEditable = other.sourceEditable;
    return *this;
}

void QzDbMaterialData::clear() {
    compNames.RemoveAll();
    materialNames.RemoveAll();
    compIndices.removeAll();
    sources.RemoveAll();
    sourceEditable = true;
}

namespace {
bool within(const QzDbMaterialData& d, int i) {
    return i >= 0 && i < d.compNames.GetSize() && i < d.materialNames.GetSize() && i < d.compIndices.length() &&
           i < d.sources.GetSize();
}
} // namespace

void QzDbMaterialData::getComponent(int i, QzDbMaterialCompData& comp) const {
    if (!within(*this, i)) return;
    comp.compName = compNames[i];
    comp.materialName = materialNames[i];
    comp.compIndex = compIndices[i];
    comp.source = sources[i];
}

void QzDbMaterialData::setComponent(int i, const QzDbMaterialCompData& comp) {
    if (!within(*this, i)) return;
    compNames[i] = comp.compName;
    materialNames[i] = comp.materialName;
    compIndices[i] = comp.compIndex;
    sources[i] = comp.source;
}

// ---- manager ----------------------------------------------------------------------------

namespace {

using zeva::display_props::dictionaryThere;
using zeva::display_props::materialDict;

// The material overrides of an object, in its order.
template <class Visit>
void forEachMaterialOverride(const QelDbGeo* object, Visit visit) {
    for (int i = 0; i < object->numOverrides(); ++i)
        if (auto* o = QelDbMaterialOverride::cast(object->overrideAt(i))) visit(o);
}

void removeMaterialOverrides(QelDbGeo* object) {
    for (int i = object->numOverrides() - 1; i >= 0; --i)
        if (QelDbMaterialOverride::cast(object->overrideAt(i))) (void)object->removeOverrideAt(i);
}

// Adds a switched-on material override; false when it cannot be made.
bool addMaterialOverride(QelDbGeo* object, int index, const KvDbObjectId& material) {
    auto* o = new QelDbMaterialOverride();
    if (o->setMaterialId(material) != Korv::eOk || o->setComponentIndex(static_cast<Korv::Int16>(index)) != Korv::eOk ||
        o->setIsMaterialOverridden(true) != Korv::eOk || object->addOverride(o) != Korv::eOk) {
        // A refused override is not kept.
        delete o;
    }
    return true;
}

// Material names are compared as users read them: "Stahlbeton" already names "Beton".
bool containsNoCase(const CString& text, const CString& part) {
    CString t(text), p(part);
    t.MakeLower();
    p.MakeLower();
    return t.Find(p) >= 0;
}

bool openForRead(const KvDbObject* o) { return o->isReadEnabled() || o->isWriteEnabled(); }

class QzDbMaterialManagerImp : public QzDbMaterialManager {
public:
    Korv::ErrorStatus getMaterial(QelDbGeo* object, QelRmCStringArray& names, QelRmCStringArray& materials) override {
        if (!object) return Korv::eBadInput;
        names.RemoveAll();
        materials.RemoveAll();
        KvArray<int> indices;
        KvDbObjectIdArray ids;
        Korv::ErrorStatus es = object->getMaterialComponents(indices, names, ids);
        if (es != Korv::eOk) return es;
        if (ids.length() > 0 && (es = getMaterialNames(object->database(), ids, materials)) != Korv::eOk) {
            names.RemoveAll();
            materials.RemoveAll();
            return es;
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus getStyleMaterials(QelDbGeo* object, QelDbStyle* style, QelRmCStringArray& names,
                                        QelRmCStringArray& materials) override {
        names.RemoveAll();
        materials.RemoveAll();
        KvArray<int> indices;
        KvDbObjectIdArray ids;
        Korv::ErrorStatus es = styleWithOverrides(object, style, indices, names, ids);
        if (es != Korv::eOk) return es;
        if (ids.length() == 0 || ids.length() != indices.length()) return Korv::eOk;
        es = getMaterialNames(style->database(), ids, materials);
        if (es != Korv::eOk) {
            names.RemoveAll();
            materials.RemoveAll();
        }
        return es;
    }

    Korv::ErrorStatus getStyleMaterialIds(QelDbGeo* object, QelDbStyle* style, KvArray<int>& indices,
                                          KvArray<KvDbObjectId>& ids) override {
        indices.removeAll();
        ids.removeAll();
        QelRmCStringArray names;
        return styleWithOverrides(object, style, indices, names, ids);
    }

    Korv::ErrorStatus getMaterialText(QelDbGeo* object, QelDbStyle* style, CString& text, bool withNames) override {
        text.Empty();
        QelRmCStringArray names, materials;
        Korv::ErrorStatus es = getComponentMaterials(object, style, names, materials);
        if (es != Korv::eOk) return es;
        if (names.GetSize() != materials.GetSize()) return Korv::eDataMissing;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            if (withNames) {
                text += names[i] + L": " + materials[i];
                if (i + 1 < names.GetSize()) text += L"\n";
            } else if (text.IsEmpty() || !containsNoCase(text, materials[i])) {
                text += materials[i];
            }
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus getMaterialData(QelDbGeo* object, QelDbStyle* style, QzDbMaterialData& data) override {
        QzDbMaterialData before(data);
        data.clear();
        if (!object && !style) return Korv::eBadInput;
        KvDbObjectIdArray ids;
        if (!style) {
            if (!openForRead(object)) return Korv::eNeedsReadOpen;
            Korv::ErrorStatus es = object->getMaterialComponents(data.compIndices, data.compNames, ids);
            if (es != Korv::eOk) return es;
            if (ids.length() == 0) return Korv::eOk;
            if (getMaterialNames(object->database(), ids, data.materialNames) != Korv::eOk) {
                data.clear();
                return Korv::eOk;
            }
            for (int i = 0; i < data.compIndices.length(); ++i) data.sources.Add(QzDbMaterialCompData::kObject);
            return Korv::eOk;
        }
        if (!openForRead(style)) return Korv::eNeedsReadOpen;
        Korv::ErrorStatus es = style->getMaterialComponents(data.compIndices, data.compNames, ids);
        if (es != Korv::eOk) return es;
        if (ids.length() == 0 || ids.length() != data.compIndices.length()) {
            data.clear();
            return Korv::eOk;
        }
        for (int i = 0; i < ids.length(); ++i) data.sources.Add(QzDbMaterialCompData::kStyle);
        if (object)
            forEachMaterialOverride(object, [&](const QelDbMaterialOverride* o) {
                int k = 0;
                if (data.compIndices.find(o->componentIndex(), k)) {
                    ids[k] = o->materialId();
                    data.sources[k] = QzDbMaterialCompData::kObject;
                }
            });
        if (getMaterialNames(style->database(), ids, data.materialNames) != Korv::eOk) {
            data.clear();
            return Korv::eOk;
        }
        // Editing a style keeps the object-level choices the page made before.
        if (!object)
            for (INT_PTR k = 0; k < before.sources.GetSize() && k < data.sources.GetSize(); ++k)
                if (before.sources[k] == QzDbMaterialCompData::kObject && k < before.materialNames.GetSize()) {
                    data.materialNames[k] = before.materialNames[k];
                    data.sources[k] = QzDbMaterialCompData::kObject;
                }
        return Korv::eOk;
    }

    Korv::ErrorStatus setMaterialData(QelDbGeo* object, QelDbStyle* style, const QzDbMaterialData& data) override {
        if (!object && !style) return Korv::eBadInput;
        KvArray<KvDbObjectId> ids;
        if (!style) {
            if (!object->isWriteEnabled()) return Korv::eNeedsWriteOpen;
            Korv::ErrorStatus es = getMaterialIds(object->database(), data.materialNames, ids);
            if (es != Korv::eOk) return es;
            return object->setMaterialComponents(data.compIndices, ids);
        }
        if (!style->isWriteEnabled()) return Korv::eNeedsWriteOpen;
        Korv::ErrorStatus es = getMaterialIds(style->database(), data.materialNames, ids);
        if (es != Korv::eOk) return es;
        KvArray<int> styleIndices;
        QelRmCStringArray styleNames;
        KvDbObjectIdArray styleIds;
        es = style->getMaterialComponents(styleIndices, styleNames, styleIds);
        if (es != Korv::eOk) return es;
        KvArray<int> objIdx, styIdx;
        KvArray<KvDbObjectId> objMat, styMat;
        for (int i = 0; i < ids.length(); ++i) {
            if (ids[i].isNull()) continue;
            int index =
                i < styleIndices.length() ? styleIndices[i] : (i < data.compIndices.length() ? data.compIndices[i] : i);
            QzDbMaterialCompData::Source source =
                i < data.sources.GetSize() ? data.sources[i] : QzDbMaterialCompData::kNone;
            if (source == QzDbMaterialCompData::kObject) {
                objIdx.append(index);
                objMat.append(ids[i]);
            } else if (source == QzDbMaterialCompData::kStyle) {
                styIdx.append(index);
                styMat.append(ids[i]);
            }
        }
        // The style's own answer is not reported: the overrides below still apply.
        if (styIdx.length() > 0) (void)style->setMaterialComponents(styIdx, styMat);
        if (object) {
            removeMaterialOverrides(object);
            for (int i = 0; i < objIdx.length(); ++i)
                if (!addMaterialOverride(object, objIdx[i], objMat[i])) break;
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus getMaterialIds(KvDbDatabase* db, const QelRmCStringArray& names,
                                     KvArray<KvDbObjectId>& ids) override {
        ids.removeAll();
        QelDict dict = materialDict(db);
        if (!db || !dictionaryThere(dict)) return Korv::eDataMissing;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) ids.append(dict.getAt(names[i].GetString()));
        return Korv::eOk;
    }

    Korv::ErrorStatus setMaterialOverrides(QelDbGeo* object, const KvArray<int>& indices,
                                           const KvArray<KvDbObjectId>& ids) override {
        if (!object) return Korv::eNothingThere;
        removeMaterialOverrides(object);
        for (int i = 0; i < ids.length(); ++i)
            if (!addMaterialOverride(object, i < indices.length() ? indices[i] : i, ids[i])) return Korv::eNothingThere;
        return Korv::eOk;
    }

private:
    // The names of material definitions ("" for an id the dictionary does not name).
    static Korv::ErrorStatus getMaterialNames(KvDbDatabase* db, const KvDbObjectIdArray& ids,
                                              QelRmCStringArray& names) {
        names.RemoveAll();
        QelDict dict = materialDict(db);
        if (!db || !dictionaryThere(dict)) return Korv::eDataMissing;
        for (int i = 0; i < ids.length(); ++i) {
            std::wstring name;
            if (ids[i].isNull() || dict.nameOf(ids[i], name) != Korv::eOk) name.clear();
            names.append(name.c_str());
        }
        return Korv::eOk;
    }

    // The style's components with the object's material overrides applied (a later
    // override of the same component wins).
    static Korv::ErrorStatus styleWithOverrides(QelDbGeo* object, QelDbStyle* style, KvArray<int>& indices,
                                                QelRmCStringArray& names, KvDbObjectIdArray& ids) {
        if (!object || !style) return Korv::eBadInput;
        Korv::ErrorStatus es = style->getMaterialComponents(indices, names, ids);
        if (es != Korv::eOk) return es;
        if (ids.length() > 0 && ids.length() == indices.length())
            forEachMaterialOverride(object, [&](const QelDbMaterialOverride* o) {
                int j = 0;
                if (indices.find(o->componentIndex(), j)) ids[j] = o->materialId();
            });
        return Korv::eOk;
    }
};

} // namespace

QzDbMaterialManager& QzDbMaterialManager::instance() {
    if (!mInstance) mInstance.reset(new QzDbMaterialManagerImp());
    return *mInstance;
}

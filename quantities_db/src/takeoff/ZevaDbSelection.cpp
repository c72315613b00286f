/// \file The stored selection: construction, standard contents, copies and
/// filing, with the conversions of selections that older releases wrote.
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"

#include <string>

#include "ZevaQuantitiesDb/JnDbSelectionManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelFilingScope.h"

namespace {
using Classification = JnDbSelectionData::RefurbishClassification;

// Version-1 selections numbered the building-part types without the ones added since.
int renumberVersion1Type(int type) {
    static const int renumbered[] = {0, 3, 4, 5, 7, 8, 9, 10, 12, 13, 15, 16, 18};
    return type >= 0 && type <= 12 ? renumbered[type] : type;
}

void writeLabels(KvDbDwgFiler* filer, const QzArray<QelRmCString>& labels) {
    if (zq::writeCount16(filer, static_cast<size_t>(labels.GetSize())) != Korv::eOk) return;
    for (INT_PTR i = 0; i < labels.GetSize(); ++i) filer->writeString(labels[i].GetString());
}

Korv::ErrorStatus readLabels(KvDbDwgFiler* filer, QzArray<QelRmCString>& labels) {
    labels.RemoveAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount16(filer, n, 1); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n; ++i) {
        std::wstring text;
        filer->readString(text);
        labels.Add(QelRmCString(text.c_str()));
    }
    return filer->filerStatus();
}

void writeCriterion(KvDbDwgFiler* filer, const JnBPProp& p) {
    filer->writeUInt16(static_cast<Korv::UInt16>(p.property));
    filer->writeUInt16(static_cast<Korv::UInt16>(p.comparison));
    filer->writeUInt16(static_cast<Korv::UInt16>(p.valueType));
    switch (p.valueType) {
    case JnBPProp::kBool: filer->writeBool(p.value.boolValue); break;
    case JnBPProp::kInt16: filer->writeInt16(static_cast<Korv::Int16>(p.value.intValue)); break;
    case JnBPProp::kInt32: filer->writeInt32(p.value.longValue); break;
    case JnBPProp::kDouble: filer->writeDouble(p.value.doubleValue); break;
    case JnBPProp::kString: filer->writeString(p.stringValue.GetString()); break;
    default: break;
    }
}

void readCriterion(KvDbDwgFiler* filer, JnBPProp& p) {
    Korv::UInt16 property = 0, comparison = 0, valueType = 0;
    filer->readUInt16(&property);
    filer->readUInt16(&comparison);
    filer->readUInt16(&valueType);
    p.property = JnBPProp::BPProperty(property);
    p.comparison = JnBPProp::BPOperator(comparison);
    p.valueType = valueType;
    switch (p.valueType) {
    case JnBPProp::kBool: filer->readBool(&p.value.boolValue); break;
    case JnBPProp::kInt16: {
        Korv::Int16 v = 0;
        filer->readInt16(&v);
        p.value.intValue = v;
        break;
    }
    case JnBPProp::kInt32: filer->readInt32(&p.value.longValue); break;
    case JnBPProp::kDouble: filer->readDouble(&p.value.doubleValue); break;
    case JnBPProp::kString: {
        std::wstring text;
        filer->readString(text);
        p.stringValue = text.c_str();
        break;
    }
    default: break;
    }
}

// Whether the record is its dictionary's standard entry.
bool isStandardEntry(const KvDbObject* record) {
    KvDbDictionary* owner = nullptr;
    if (kvdbOpenObject(owner, record->ownerId(), KvDb::kForRead) != Korv::eOk) return false;
    std::wstring name;
    const bool named = owner->nameAt(record->objectId(), name) == Korv::eOk;
    owner->close();
    return named && name == QelDict::standardEntryName();
}

QzArray<Classification> allClassifications() {
    QzArray<Classification> all;
    JnDbSelectionManager::instance().getAllRefurbishClassifications(all);
    return all;
}

// The fields a read fills, committed to the record only when the read succeeds.
struct SelectionFields {
    QzArray<QelRmCString> stories, layers;
    QzArray<JnBPSelection> parts;
    QzArray<Classification> classes;
    bool storyAll, layerAll, classAll;
};
} // namespace

ZevaDbSelection::ZevaDbSelection() = default;
ZevaDbSelection::~ZevaDbSelection() = default;

void ZevaDbSelection::setToStandard(KvDbDatabase*) {
    assertWriteEnabled();
    JnDbSelectionManager& manager = JnDbSelectionManager::instance();
    QzArray<CString> texts;
    manager.getAllDwgStories(texts);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) mStories.Add(QelRmCString(texts[i].GetString()));
    mStoryAll = true;
    texts.RemoveAll();
    manager.getAllDwgLayers(texts);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) mLayers.Add(QelRmCString(texts[i].GetString()));
    mLayerAll = true;
    manager.getAllRefurbishClassifications(mRefurbish);
    mRefurbishAll = true;
    for (int t = 0; t < ZevaDbBuildPartsRange::kTypes; ++t) {
        JnBPSelection entry;
        entry.bpType = t;
        mBuildParts.Add(entry);
    }
}

Korv::ErrorStatus ZevaDbSelection::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const auto* record = QelDbDictRecord::cast(other);
    if (record != nullptr && (database() == nullptr || database() == record->database()))
        if (Korv::ErrorStatus es = setDescription(record->description().c_str()); es != Korv::eOk) return es;
    const ZevaDbSelection* o = ZevaDbSelection::cast(other);
    if (o == nullptr) return Korv::eBadInput;
    mStories = o->mStories;
    mLayers = o->mLayers;
    mBuildParts = o->mBuildParts;
    mRefurbish = o->mRefurbish;
    mStoryAll = o->mStoryAll;
    mLayerAll = o->mLayerAll;
    mRefurbishAll = o->mRefurbishAll;
    return Korv::eOk;
}

void ZevaDbSelection::displayName(QelRmCString& name) const { name = L"Quantities Selection"; }

Korv::ErrorStatus ZevaDbSelection::open(ZevaDbSelection*& out, KvDbObjectId id, KvDb::OpenMode mode, bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& o) { return kvdbOpenObject(o, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbSelection::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zq::writeVersions(filer, kVersion); es != Korv::eOk) return es;
    writeLabels(filer, mStories);
    writeLabels(filer, mLayers);
    if (zq::writeCount16(filer, static_cast<size_t>(mBuildParts.GetSize())) != Korv::eOk) return filer->filerStatus();
    for (INT_PTR i = 0; i < mBuildParts.GetSize(); ++i) {
        const JnBPSelection& entry = mBuildParts[i];
        filer->writeUInt16(static_cast<Korv::UInt16>(entry.bpType));
        if (zq::writeCount16(filer, static_cast<size_t>(entry.propArray.GetSize())) != Korv::eOk)
            return filer->filerStatus();
        for (INT_PTR k = 0; k < entry.propArray.GetSize(); ++k) writeCriterion(filer, entry.propArray[k]);
    }
    filer->writeBool(mStoryAll);
    filer->writeBool(mLayerAll);
    filer->writeBool(mRefurbishAll);
    if (zq::writeCount16(filer, static_cast<size_t>(mRefurbish.GetSize())) != Korv::eOk) return filer->filerStatus();
    for (INT_PTR i = 0; i < mRefurbish.GetSize(); ++i) filer->writeUInt16(static_cast<Korv::UInt16>(mRefurbish[i]));
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbSelection::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = Korv::eOk;
    QelFilingScope scope(filer, this, desc(), es);
    es = QelDbDictRecord::dwgInFields(filer);
    if (es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if ((es = zq::readVersions(filer, framework, version, kVersion)) != Korv::eOk) {
        if (framework != 0) setQelVersion(framework);
        return es;
    }
    setQelVersion(framework);
    ZevaDbVarsAreasQuantities::migrateVars(database() != nullptr ? database() : filer->database());

    SelectionFields f{mStories, mLayers, mBuildParts, mRefurbish, mStoryAll, mLayerAll, mRefurbishAll};
    if ((es = readLabels(filer, f.stories)) != Korv::eOk) return es;
    if ((es = readLabels(filer, f.layers)) != Korv::eOk) return es;
    f.parts.RemoveAll();
    unsigned b = 0;
    if ((es = zq::readCount16(filer, b, 1)) != Korv::eOk) return es;
    for (unsigned i = 0; i < b; ++i) {
        JnBPSelection entry;
        Korv::UInt16 type = 0;
        filer->readUInt16(&type);
        entry.bpType = version == 1 ? renumberVersion1Type(type) : type;
        unsigned c = 0;
        if ((es = zq::readCount16(filer, c, 1)) != Korv::eOk) return es;
        for (unsigned k = 0; k < c; ++k) {
            JnBPProp p;
            readCriterion(filer, p);
            entry.propArray.Add(p);
        }
        f.parts.Add(entry);
    }
    if (version >= 2) {
        filer->readBool(&f.storyAll);
        filer->readBool(&f.layerAll);
    }
    if (version <= 2) {
        if (isStandardEntry(this)) {
            f.classes = allClassifications();
            f.classAll = true;
        }
    } else {
        filer->readBool(&f.classAll);
        unsigned k = 0;
        if ((es = zq::readCount16(filer, k, 1)) != Korv::eOk) return es;
        f.classes.RemoveAll();
        for (unsigned i = 0; i < k; ++i) {
            Korv::UInt16 v = 0;
            filer->readUInt16(&v);
            f.classes.Add(Classification(v));
        }
    }
    if (version <= 3 && isStandardEntry(this))
        for (int type : {20, 21}) {
            JnBPSelection entry;
            entry.bpType = type;
            f.parts.Add(entry);
        }
    if ((es = filer->filerStatus()) != Korv::eOk) return es;
    mStories = f.stories;
    mLayers = f.layers;
    mBuildParts = f.parts;
    mRefurbish = f.classes;
    mStoryAll = f.storyAll;
    mLayerAll = f.layerAll;
    mRefurbishAll = f.classAll;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbSelection::dxfOutFields(KvDbDxfFiler* filer) const { return dxfOutRecordFields(filer); }
Korv::ErrorStatus ZevaDbSelection::dxfInFields(KvDbDxfFiler* filer) { return dxfInRecordFields(filer); }

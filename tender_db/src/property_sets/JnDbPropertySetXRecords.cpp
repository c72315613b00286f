/// \file The work-position xrecords "QZ_WORK_POSITION" of property sets and of their
/// definitions: writers of the present layouts and readers of every older one.
#include "JnDbPropertySetsImpl.h"

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbStyles.h"
#include "qelproject/QelPropertySets.h"

namespace zgps {

namespace {

constexpr short kSetVersion = 6;
constexpr short kDefinitionVersion = 5;

/// A chain being built: its head and tail; released unless handed over.
struct Chain {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    bool ok = true;
    ~Chain() {
        if (head != nullptr) kvutRelRb(head);
    }
    void step(Korv::ErrorStatus es) {
        if (es != Korv::eOk || tail == nullptr) ok = false;
        if (head == nullptr) head = tail;
    }
};

QzVoDRecordManager& records() { return QzVoDRecordManager::instance(); }

void writeKeyBlock(Chain& c, const JnDbExtCatalogData& material) {
    QzVoDRecordManager& r = records();
    const JnDbMatId& key = material.getMatId();
    c.step(r.appendInt8(c.tail, key.getApplySrc()));
    if (key.getApplySrc() == JnDbMatId::kObjectSelection) c.step(r.appendInt16(c.tail, key.getObjectType()));
    if (key.getApplySrc() == JnDbMatId::kRoom) {
        c.step(r.appendObjectId(c.tail, key.getRoomId(), KvDbObjectId()));
        c.step(r.appendInt8(c.tail, key.getRoomQntType()));
        c.step(r.appendBool(c.tail, key.getAutomatic()));
        c.step(r.appendInt32(c.tail, static_cast<int32_t>(key.getQntId())));
    }
    c.step(r.appendString(c.tail, material.getExtraCode()));
    c.step(r.appendString(c.tail, material.getUICode()));
}

Korv::ErrorStatus store(KvDbObject* object, Chain& c) {
    if (!c.ok || c.head == nullptr) return Korv::eDataMissing;
    return records().setXRecordAt(object, 0, c.head, kWorkPositionKey);
}

/// Reads a text item whole (no buffer limit): 15 at the end, 50 another code.
Korv::ErrorStatus readText(resbuf*& cursor, CString& text) {
    if (cursor == nullptr) return Korv::eNothingThere;
    if (cursor->restype != 1) return Korv::eWrongItemType;
    text = cursor->resval.rstring != nullptr ? cursor->resval.rstring : L"";
    cursor = cursor->rbnext;
    return Korv::eOk;
}

/// A reader that stops at its first failure and remembers it.
struct Reader {
    resbuf* cursor;
    Korv::ErrorStatus status = Korv::eOk;
    bool good() const { return status == Korv::eOk; }
    void check(Korv::ErrorStatus es) {
        if (status == Korv::eOk) status = es;
    }
    int int8() {
        short v = 0;
        if (good()) check(records().readInt8(cursor, v));
        return v;
    }
    int int16() {
        int v = 0;
        if (good()) check(records().readInt16(cursor, v));
        return v;
    }
    int32_t int32() {
        int32_t v = 0;
        if (good()) check(records().readInt32(cursor, v));
        return v;
    }
    bool boolean() {
        bool v = false;
        if (good()) check(records().readBool(cursor, v));
        return v;
    }
    double real() {
        double v = 0;
        if (good()) check(records().readDouble(cursor, v));
        return v;
    }
    CString text() {
        CString v;
        if (good()) check(readText(cursor, v));
        return v;
    }
    KvDbObjectId id() {
        KvDbObjectId v;
        if (good()) check(records().readObjectId(cursor, v, KvDbObjectId()));
        return v;
    }
};

void readKeyBlock(Reader& r, JnDbExtCatalogData& material, int version) {
    JnDbMatId key = material.getMatId();
    key.setApplySrc(r.int8());
    if (key.getApplySrc() == JnDbMatId::kObjectSelection) key.setObjectType(r.int16());
    if (key.getApplySrc() == JnDbMatId::kRoom) {
        key.setRoomId(r.id());
        key.setRoomQntType(r.int8());
        key.setAutomatic(r.boolean());
        key.setQntId(static_cast<unsigned>(r.int32()));
    }
    if (!r.good()) return;
    material.setMatId(key);
    if (version > 2) material.setExtraCode(r.text());
    if (version > 4 && r.good()) material.setUICode(r.text());
}

/// The key of a set of an older version, rebuilt from the object that carries it.
void keyFromOwner(const QelDbPropertySet* set, JnDbExtCatalogData& material) {
    JnDbMatId key = material.getMatId();
    key.setApplySrc(JnDbMatId::kObjectSelection);
    int candidate = -1;
    KvDbObjectId owner;
    if (ownerOfSet(set->objectId(), owner) == Korv::eOk) {
        KvRxClass* cls = QzDbUtils::getClass(owner, false);
        KvRxClass* room = kvrxFindKvRxClass(L"ZevaDbAreaRoom");
        const QzDbDefinesManager& kinds = QzDbDefinesManager::instance();
        if (cls != nullptr && room != nullptr && cls == room) {
            key.setApplySrc(JnDbMatId::kRoom);
            key.setRoomId(owner);
            key.setRoomQntType(4);
            key.setAutomatic(true);
            key.setQntId(0);
        } else if (cls != nullptr && cls->isDerivedFrom(QelDbStyle::desc())) {
            candidate = kinds.objectFromStyleClass(cls);
        } else if (cls != nullptr) {
            candidate = kinds.objectFromKvDbObject(owner, true);
        }
    }
    if (key.getApplySrc() == JnDbMatId::kObjectSelection) key.setObjectType(candidate);
    material.setMatId(key);
}

struct FetchedChain {
    resbuf* head = nullptr;
    ~FetchedChain() {
        if (head != nullptr) kvutRelRb(head);
    }
};

} // namespace

Korv::ErrorStatus writeSetXRecord(QelDbPropertySet* set, const JnDbExtCatalogData& material) {
    if (set == nullptr) return Korv::eNothingThere;
    QzVoDRecordManager& r = records();
    Chain c;
    c.step(r.appendInt16(c.tail, kSetVersion));
    c.step(r.appendInt8(c.tail, material.getCatalogType()));
    c.step(r.appendInt8(c.tail, material.getState()));
    c.step(r.appendString(c.tail, material.getInternalCode()));
    const auto& params = material.getFormParams().getParams();
    c.step(r.appendInt32(c.tail, static_cast<int32_t>(params.GetSize())));
    for (const auto& p : params) {
        c.step(r.appendString(c.tail, p.mName));
        c.step(r.appendString(c.tail, p.mDescription));
        c.step(r.appendBool(c.tail, p.mbUndefined));
        if (!p.mbUndefined) c.step(r.appendDouble(c.tail, p.mValue));
    }
    c.step(r.appendDouble(c.tail, material.getQuantity()));
    const QzArray<int>& plies = material.getPlies().getPlyIds();
    c.step(r.appendInt8(c.tail, static_cast<int>(plies.GetSize())));
    for (int ply : plies) c.step(r.appendInt16(c.tail, ply));
    writeKeyBlock(c, material);
    c.step(r.appendString(c.tail, material.getCode()));
    KvDbObject* object = set;
    return store(object, c);
}

Korv::ErrorStatus writeDefinitionXRecord(QelDbPropertySetDef* definition, const JnDbExtCatalogData& material) {
    if (definition == nullptr) return Korv::eNothingThere;
    QzVoDRecordManager& r = records();
    Chain c;
    c.step(r.appendInt16(c.tail, kDefinitionVersion));
    c.step(r.appendString(c.tail, material.getCode()));
    c.step(r.appendString(c.tail, material.getInternalCode()));
    writeKeyBlock(c, material);
    KvDbObject* object = definition;
    return store(object, c);
}

Korv::ErrorStatus readSetXRecord(const QelDbPropertySet* set, JnDbExtCatalogData& material, bool switchCodes) {
    if (set == nullptr) return Korv::eNothingThere;
    FetchedChain chain;
    KvDbObject* object = const_cast<QelDbPropertySet*>(set);
    if (records().getXRecord(object, 0, chain.head, kWorkPositionKey) != Korv::eOk || chain.head == nullptr)
        return Korv::eDataMissing;
    Reader r{chain.head};
    int version = -1;
    if (records().readInt16(r.cursor, version) != Korv::eOk) version = -1;
    material.setCatalogType(r.int8());
    material.setState(r.int8());
    material.setInternalCode(r.text());
    if (!r.good()) return Korv::eBadInput;
    JnDbDataParameters params;
    const int32_t count = r.int32();
    // Each parameter takes at least three items: a count beyond the chain is damage.
    for (int32_t i = 0; r.good() && i < count; ++i) {
        JnDbDataParameters::JnDbParamData p;
        p.mName = r.text();
        p.mDescription = r.text();
        p.mbUndefined = version == -1 ? r.int8() != 0 : r.boolean();
        p.mValue = p.mbUndefined ? 0.0 : r.real();
        if (r.good()) params.add(p);
    }
    material.setFormParams(params);
    material.setQuantity(r.real());
    if (!r.good()) return Korv::eBadInput;
    if (version >= 0) {
        JnDbDataPlies plies = material.getPlies();
        QzArray<int> ids;
        const int m = r.int8();
        for (int i = 0; r.good() && i < m; ++i) ids.Add(r.int16());
        plies.setPlyIds(ids);
        material.setPlies(plies);
    }
    if (!r.good()) return Korv::eBadInput;
    if (version < 2) keyFromOwner(set, material);
    else readKeyBlock(r, material, version);
    if (!r.good()) return Korv::eBadInput;
    if (version < 4 && switchCodes) material.switchCodes(true);
    if (version > 5) material.setCode(r.text());
    return r.good() ? Korv::eOk : Korv::eBadInput;
}

Korv::ErrorStatus readDefinitionXRecord(const QelDbPropertySetDef* definition, JnDbExtCatalogData& material,
                                        bool switchCodes) {
    if (definition == nullptr) return Korv::eNothingThere;
    FetchedChain chain;
    KvDbObject* object = const_cast<QelDbPropertySetDef*>(definition);
    if (Korv::ErrorStatus es = records().getXRecord(object, 0, chain.head, kWorkPositionKey); es != Korv::eOk)
        return es;
    if (chain.head == nullptr) return Korv::eDataMissing;
    Reader r{chain.head};
    const int version = r.int16();
    material.setCode(r.text());
    material.setInternalCode(r.text());
    if (!r.good()) return Korv::eDataMissing;
    if (version < 2) {
        JnDbMatId key = material.getMatId();
        key.setApplySrc(JnDbMatId::kObjectSelection);
        material.setMatId(key);
    } else {
        readKeyBlock(r, material, version);
    }
    if (!r.good()) return Korv::eDataMissing;
    if (version < 4 && switchCodes) material.switchCodes(false);
    return Korv::eOk;
}

} // namespace zgps

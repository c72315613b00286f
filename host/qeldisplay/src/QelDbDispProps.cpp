// Display components, display properties and override records.
#include "qeldisplay/QelDbDispProps.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDispComp, KvRxObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispCompEnt, QelDispComp, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispCompHatch, QelDispComp, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispProps, QelDbObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsOverride, QelDbObject, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kPropsVersion = 1;
constexpr Korv::Int16 kOverrideVersion = 1;
// Upper bound on filed component counts (a damaged count is refused, not allocated).
constexpr Korv::Int32 kMaxComponents = 100000;

std::wstring readText(KvDbDwgFiler* f) {
    std::wstring s;
    f->readString(s);
    return s;
}
} // namespace

// ---- components --------------------------------------------------------------------------

QelDispComp::QelDispComp() = default;
QelDispComp::QelDispComp(const wchar_t* n, int color) : name(n ? n : L""), colorIndex(color) {}
QelDispComp::~QelDispComp() = default;

void QelDispComp::dwgOut(KvDbDwgFiler* f) const {
    f->writeString(name);
    f->writeBool(visible);
    f->writeString(layer);
    f->writeInt32(colorIndex);
    f->writeString(linetype);
    f->writeInt32(lineWeight);
    f->writeDouble(linetypeScale);
}

void QelDispComp::dwgIn(KvDbDwgFiler* f) {
    name = readText(f);
    f->readBool(&visible);
    layer = readText(f);
    Korv::Int32 v = 0;
    f->readInt32(&v);
    colorIndex = v;
    linetype = readText(f);
    f->readInt32(&v);
    lineWeight = v;
    f->readDouble(&linetypeScale);
}

void QelDispCompEnt::dwgOut(KvDbDwgFiler* f) const {
    QelDispComp::dwgOut(f);
    f->writeBool(byMaterial);
    f->writeBool(materialHatch);
}

void QelDispCompEnt::dwgIn(KvDbDwgFiler* f) {
    QelDispComp::dwgIn(f);
    f->readBool(&byMaterial);
    f->readBool(&materialHatch);
}

void QelDispCompHatch::dwgOut(KvDbDwgFiler* f) const {
    QelDispComp::dwgOut(f);
    f->writeInt32(patternType);
    f->writeString(patternName);
    f->writeDouble(scale);
    f->writeDouble(angle);
    f->writeInt32(orientation);
}

void QelDispCompHatch::dwgIn(KvDbDwgFiler* f) {
    QelDispComp::dwgIn(f);
    Korv::Int32 v = 0;
    f->readInt32(&v);
    patternType = v;
    patternName = readText(f);
    f->readDouble(&scale);
    f->readDouble(&angle);
    f->readInt32(&v);
    orientation = v;
}

QelDispComp* QelDispComp::createByKind(const std::wstring& kind) {
    KvRxClass* cls = kvrxFindKvRxClass(kind.c_str());
    if (cls == nullptr || !cls->isDerivedFrom(QelDispComp::desc())) return nullptr;
    KvRxObject* o = cls->create();
    QelDispComp* c = QelDispComp::cast(o);
    if (c == nullptr) delete o;
    return c;
}

// ---- component lists -------------------------------------------------------------------

QelDispCompList::QelDispCompList() = default;
QelDispCompList::~QelDispCompList() = default;
QelDispCompList::QelDispCompList(const QelDispCompList& o) : mOwner(o.mOwner) { *this = o; }

QelDispCompList& QelDispCompList::operator=(const QelDispCompList& o) {
    if (this == &o) return *this;
    mComps.clear();
    for (const auto& c : o.mComps) mComps.emplace_back(c->clone());
    return *this;
}

QelDispComp* QelDispCompList::at(int i) const {
    return i >= 0 && i < length() ? mComps[static_cast<size_t>(i)].get() : nullptr;
}

void QelDispCompList::insertAt(int index, QelDispComp* comp) {
    if (comp == nullptr) return;
    if (index < 0 || index > length()) index = length();
    mComps.insert(mComps.begin() + index, std::unique_ptr<QelDispComp>(comp));
}

void QelDispCompList::removeAt(int index) {
    if (index >= 0 && index < length()) mComps.erase(mComps.begin() + index);
}

void QelDispCompList::dwgOut(KvDbDwgFiler* f) const {
    f->writeInt32(length());
    for (const auto& c : mComps) f->writeString(c->kindName());
    for (const auto& c : mComps) c->dwgOut(f);
}

Korv::ErrorStatus QelDispCompList::dwgIn(KvDbDwgFiler* f) {
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxComponents) return Korv::eFileCorrupt;
    std::vector<std::unique_ptr<QelDispComp>> comps;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<QelDispComp> c(QelDispComp::createByKind(readText(f)));
        if (!c) return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eFileCorrupt;
        comps.push_back(std::move(c));
    }
    for (auto& c : comps) c->dwgIn(f);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mComps = std::move(comps);
    return Korv::eOk;
}

// ---- properties ---------------------------------------------------------------------------

QelDbDispProps::QelDbDispProps() { mComps.setOwner(this); }
QelDbDispProps::~QelDbDispProps() = default;

int QelDbDispProps::numComponents() const { return mComps.length(); }

QelDispComp* QelDbDispProps::componentAt(int i) const { return mComps.at(i); }

QelDispComp* QelDbDispProps::findComponent(const wchar_t* name) const {
    for (int i = 0; i < mComps.length(); ++i)
        if (name && mComps.at(i)->name == name) return mComps.at(i);
    return nullptr;
}

Korv::ErrorStatus QelDbDispProps::insertComponentAt(int index, QelDispComp* comp) {
    if (comp == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    mComps.insertAt(index, comp);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::removeComponentAt(int index) {
    if (index < 0 || index >= numComponents()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mComps.removeAt(index);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::copyFrom(const KvRxObject* other) {
    const QelDbDispProps* o = QelDbDispProps::cast(other);
    if (o == nullptr) return Korv::eWrongClass;
    assertWriteEnabled();
    mComps = o->mComps;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kPropsVersion);
    mComps.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispProps::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kPropsVersion) return Korv::eNewerVersion;
    return mComps.dwgIn(f);
}

// ---- overrides ------------------------------------------------------------------------------

QelDbDispPropsOverride::QelDbDispPropsOverride() = default;
QelDbDispPropsOverride::~QelDbDispPropsOverride() = default;

Korv::ErrorStatus QelDbDispPropsOverride::setDispRepId(KvDbObjectId rep) {
    assertWriteEnabled();
    mRep = rep;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsOverride::setDispPropsId(KvDbObjectId props) {
    assertWriteEnabled();
    mProps = props;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsOverride::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kOverrideVersion);
    f->writeSoftPointerId(KvDbSoftPointerId(mRep));
    f->writeHardOwnershipId(KvDbHardOwnershipId(mProps));
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsOverride::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kOverrideVersion) return Korv::eNewerVersion;
    KvDbSoftPointerId rep;
    KvDbHardOwnershipId props;
    f->readSoftPointerId(&rep);
    f->readHardOwnershipId(&props);
    mRep = rep;
    mProps = props;
    return f->filerStatus();
}

namespace qeldisplay {

namespace {
// Key of a representation's override: its handle as upper-case hex.
std::wstring overrideKey(KvDbObjectId rep) {
    return rep.handle().ascii();
}

[[nodiscard]] Korv::ErrorStatus openOverrides(const KvDbObject* object, KvDbDictionary*& dict, KvDb::OpenMode mode) {
    dict = nullptr;
    KvDbObjectId ext = object->extensionDictionary();
    if (ext.isNull()) return Korv::eKeyAbsent;
    KvDbDictionary* xd = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(xd, ext, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObjectId id;
    es = xd->getAt(L"QEL_OVERRIDES", id);
    xd->close();
    if (es != Korv::eOk) return es;
    return kvdbOpenObject(dict, id, mode);
}
} // namespace

[[nodiscard]] Korv::ErrorStatus setOverride(KvDbObject* object, KvDbObjectId rep, const QelDbDispProps& props) {
    if (object == nullptr || rep.isNull()) return Korv::eBadInput;
    KvDbDatabase* db = object->database();
    if (db == nullptr) return Korv::eNotInDatabase;
    if (object->extensionDictionary().isNull()) {
        Korv::ErrorStatus es = object->createExtensionDictionary();
        if (es != Korv::eOk) return es;
    }
    KvDbDictionary* xd = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(xd, object->extensionDictionary(), KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    KvDbObjectId ovId;
    if (xd->getAt(L"QEL_OVERRIDES", ovId) != Korv::eOk) {
        KvDbDictionary* nd = new KvDbDictionary();
        es = xd->setAt(L"QEL_OVERRIDES", nd, ovId);
        if (es != Korv::eOk) {
            delete nd;
            xd->close();
            return es;
        }
        nd->close();
    }
    xd->close();
    KvDbDictionary* ov = nullptr;
    es = kvdbOpenObject(ov, ovId, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    std::wstring key = overrideKey(rep);
    KvDbObjectId recId;
    if (ov->getAt(key.c_str(), recId) == Korv::eOk) {
        ov->close();
        QelDbDispPropsOverride* rec = nullptr;
        es = kvdbOpenObject(rec, recId, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        KvDbObjectId propsId = rec->dispPropsId();
        rec->close();
        QelDbDispProps* p = nullptr;
        es = kvdbOpenObject(p, propsId, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        es = p->copyFrom(&props);
        p->close();
        return es;
    }
    QelDbDispPropsOverride* rec = new QelDbDispPropsOverride();
    (void)rec->setDispRepId(rep);  // a new record, open for write: cannot fail
    es = ov->setAt(key.c_str(), rec, recId);
    ov->close();
    if (es != Korv::eOk) {
        delete rec;
        return es;
    }
    QelDbDispProps* p = new QelDbDispProps();
    (void)p->copyFrom(&props);  // a new object of the same class: cannot fail
    KvDbObjectId propsId;
    es = db->addKvDbObject(propsId, p);
    if (es != Korv::eOk) {
        delete p;
        rec->close();
        return es;
    }
    (void)p->setOwnerId(recId);  // the record was just filed: a valid owner
    p->close();
    es = rec->setDispPropsId(propsId);
    rec->close();
    return es;
}

[[nodiscard]] Korv::ErrorStatus getOverride(const KvDbObject* object, KvDbObjectId rep, KvDbObjectId& props) {
    props = KvDbObjectId();
    if (object == nullptr) return Korv::eBadInput;
    KvDbDictionary* ov = nullptr;
    Korv::ErrorStatus es = openOverrides(object, ov, KvDb::kForRead);
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    KvDbObjectId recId;
    es = ov->getAt(overrideKey(rep).c_str(), recId);
    ov->close();
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    QelDbDispPropsOverride* rec = nullptr;
    es = kvdbOpenObject(rec, recId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    props = rec->dispPropsId();
    rec->close();
    return props.isNull() ? Korv::eKeyAbsent : Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus removeOverride(KvDbObject* object, KvDbObjectId rep) {
    if (object == nullptr) return Korv::eBadInput;
    KvDbDictionary* ov = nullptr;
    Korv::ErrorStatus es = openOverrides(object, ov, KvDb::kForWrite);
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    std::wstring key = overrideKey(rep);
    KvDbObjectId recId;
    es = ov->remove(key.c_str(), recId);
    ov->close();
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    KvDbObject* rec = nullptr;
    if (kvdbOpenObject(rec, recId, KvDb::kForWrite) == Korv::eOk) {
        QelDbDispPropsOverride* o = QelDbDispPropsOverride::cast(rec);
        if (o) {
            KvDbObject* p = nullptr;
            if (kvdbOpenObject(p, o->dispPropsId(), KvDb::kForWrite) == Korv::eOk) {
                (void)p->erase();  // an object already erased needs nothing more
                p->close();
            }
        }
        (void)rec->erase();  // an object already erased needs nothing more
        rec->close();
    }
    return Korv::eOk;
}

} // namespace qeldisplay

// Zones.
#include "qelarch/QelDbZone.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbSpace.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbZone, QelDbGeo, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kZoneVersion = 1;
constexpr Korv::Int32 kMaxZoneMembers = 1000000;

Korv::ErrorStatus addIds(KvArray<KvDbObjectId>& held, const KvArray<KvDbObjectId>& ids) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i].isNull()) return Korv::eBadInput;
    for (int i = 0; i < ids.length(); ++i)
        if (!held.contains(ids[i])) held.append(ids[i]);
    return Korv::eOk;
}

void writeIds(KvDbDwgFiler* f, const KvArray<KvDbObjectId>& ids) {
    f->writeInt32(ids.length());
    for (int i = 0; i < ids.length(); ++i) f->writeHardPointerId(KvDbHardPointerId(ids[i]));
}

Korv::ErrorStatus readIds(KvDbDwgFiler* f, KvArray<KvDbObjectId>& ids) {
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxZoneMembers) return Korv::eFileCorrupt;
    for (Korv::Int32 i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        KvDbHardPointerId id;
        f->readHardPointerId(&id);
        ids.append(id);
    }
    return f->filerStatus();
}
} // namespace

QelDbZone::QelDbZone() = default;
QelDbZone::~QelDbZone() = default;

bool QelDbZone::layerKey(std::wstring& key) const {
    key = L"ZONE";
    return true;
}

Korv::ErrorStatus QelDbZone::setName(const wchar_t* name) {
    assertWriteEnabled();
    mName = name ? name : L"";
    return Korv::eOk;
}

double QelDbZone::rotation() const { return qelarch::rotationOf(getEcs()); }

Korv::ErrorStatus QelDbZone::setRotation(double angle) {
    if (!std::isfinite(angle)) return Korv::eBadInput;
    return setEcs(qelarch::placement(location(), angle));
}

Korv::ErrorStatus QelDbZone::setIncludeSpaces(bool on) {
    assertWriteEnabled();
    mIncludeSpaces = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbZone::setIncludeZones(bool on) {
    assertWriteEnabled();
    mIncludeZones = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbZone::addSpaces(const KvArray<KvDbObjectId>& spaces) {
    assertWriteEnabled();
    return addIds(mSpaces, spaces);
}

Korv::ErrorStatus QelDbZone::addZones(const KvArray<KvDbObjectId>& zones) {
    assertWriteEnabled();
    return addIds(mZones, zones);
}

bool QelDbZone::containsSpace(KvDbObjectId id) const {
    assertReadEnabled();
    return mSpaces.contains(id);
}

bool QelDbZone::containsZone(KvDbObjectId id) const {
    assertReadEnabled();
    return mZones.contains(id);
}

Korv::ErrorStatus QelDbZone::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kZoneVersion);
    f->writeString(mName);
    f->writeBool(mIncludeSpaces);
    f->writeBool(mIncludeZones);
    writeIds(f, mSpaces);
    writeIds(f, mZones);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbZone::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    if (es != Korv::eOk) return es;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kZoneVersion); ves != Korv::eOk) return ves;
    std::wstring name;
    bool spaces = false, zones = false;
    KvArray<KvDbObjectId> s, z;
    f->readString(name);
    f->readBool(&spaces);
    f->readBool(&zones);
    if (Korv::ErrorStatus rs = readIds(f, s); rs != Korv::eOk) return rs;
    if (Korv::ErrorStatus rs = readIds(f, z); rs != Korv::eOk) return rs;
    mName = name;
    mIncludeSpaces = spaces;
    mIncludeZones = zones;
    mSpaces = s;
    mZones = z;
    return Korv::eOk;
}

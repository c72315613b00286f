// Wall, slab and roof-slab styles with component geometry.
#include "qelarch/QelDbComponentStyles.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbWallStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbSlabStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbRoofSlabStyle, QelDbStyle, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kComponentsVersion = 1;
constexpr int kMaxFiledComponents = 10000;

bool finiteNonNegative(double v) { return std::isfinite(v) && v >= 0.0; }
} // namespace

// ---- wall styles --------------------------------------------------------------------------------

QelDbWallStyle::QelDbWallStyle() = default;
QelDbWallStyle::~QelDbWallStyle() = default;

Korv::ErrorStatus QelDbWallStyle::setWallComponents(const std::vector<QelWallComponent>& comps) {
    for (const QelWallComponent& c : comps)
        if (!finiteNonNegative(c.width) || !std::isfinite(c.edgeOffset)) return Korv::eBadInput;
    std::vector<QelWallComponent> next = comps;
    Korv::UInt16 nextId = mNextId;
    if (!qelarch::assignComponentIds(next, nextId)) return Korv::eBadInput;
    assertWriteEnabled();
    mWallComps = std::move(next);
    mNextId = nextId;
    return Korv::eOk;
}

int QelDbWallStyle::componentIndexOfId(Korv::UInt16 id) const {
    assertReadEnabled();
    return qelarch::componentIndexOfId(mWallComps, id);
}

Korv::ErrorStatus QelDbWallStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kComponentsVersion);
    f->writeUInt16(mNextId);
    f->writeInt32(static_cast<Korv::Int32>(mWallComps.size()));
    for (const QelWallComponent& c : mWallComps) {
        f->writeString(c.name);
        f->writeDouble(c.width);
        f->writeDouble(c.edgeOffset);
        f->writeUInt16(c.id);
        f->writeString(c.material);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbWallStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kComponentsVersion); es != Korv::eOk) return es;
    Korv::UInt16 nextId = 1;
    Korv::Int32 n = 0;
    f->readUInt16(&nextId);
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxFiledComponents) return Korv::eFileCorrupt;
    std::vector<QelWallComponent> comps(static_cast<size_t>(n));
    for (QelWallComponent& c : comps) {
        f->readString(c.name);
        f->readDouble(&c.width);
        f->readDouble(&c.edgeOffset);
        f->readUInt16(&c.id);
        f->readString(c.material);
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mWallComps = std::move(comps);
    mNextId = nextId;
    return Korv::eOk;
}

// ---- slab and roof-slab styles ------------------------------------------------------------------

Korv::ErrorStatus QelSlabComponentTable::set(const std::vector<QelSlabComponent>& comps) {
    for (const QelSlabComponent& c : comps)
        if (!finiteNonNegative(c.thickness)) return Korv::eBadInput;
    std::vector<QelSlabComponent> next = comps;
    Korv::UInt16 nextId = mNextId;
    if (!qelarch::assignComponentIds(next, nextId)) return Korv::eBadInput;
    mComps = std::move(next);
    mNextId = nextId;
    return Korv::eOk;
}

void QelSlabComponentTable::dwgOut(KvDbDwgFiler* f) const {
    f->writeInt16(kComponentsVersion);
    f->writeUInt16(mNextId);
    f->writeInt32(static_cast<Korv::Int32>(mComps.size()));
    for (const QelSlabComponent& c : mComps) {
        f->writeString(c.name);
        f->writeDouble(c.thickness);
        f->writeUInt16(c.id);
        f->writeString(c.material);
    }
}

Korv::ErrorStatus QelSlabComponentTable::dwgIn(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kComponentsVersion); es != Korv::eOk) return es;
    Korv::UInt16 nextId = 1;
    Korv::Int32 n = 0;
    f->readUInt16(&nextId);
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxFiledComponents) return Korv::eFileCorrupt;
    std::vector<QelSlabComponent> comps(static_cast<size_t>(n));
    for (QelSlabComponent& c : comps) {
        f->readString(c.name);
        f->readDouble(&c.thickness);
        f->readUInt16(&c.id);
        f->readString(c.material);
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mComps = std::move(comps);
    mNextId = nextId;
    return Korv::eOk;
}

#define QELARCH_DEFINE_SLAB_STYLE(NAME)                                                      \
    NAME::NAME() = default;                                                                  \
    NAME::~NAME() = default;                                                                 \
    Korv::ErrorStatus NAME::setSlabComponents(const std::vector<QelSlabComponent>& comps) {  \
        QelSlabComponentTable next = mTable;                                                 \
        if (Korv::ErrorStatus es = next.set(comps); es != Korv::eOk) return es;              \
        assertWriteEnabled();                                                                \
        mTable = next;                                                                       \
        return Korv::eOk;                                                                    \
    }                                                                                        \
    int NAME::componentIndexOfId(Korv::UInt16 id) const {                                    \
        return qelarch::componentIndexOfId(slabComponents(), id);                            \
    }                                                                                        \
    Korv::ErrorStatus NAME::dwgOutFields(KvDbDwgFiler* f) const {                            \
        if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;  \
        mTable.dwgOut(f);                                                                    \
        return f->filerStatus();                                                             \
    }                                                                                        \
    Korv::ErrorStatus NAME::dwgInFields(KvDbDwgFiler* f) {                                   \
        if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;   \
        return mTable.dwgIn(f);                                                              \
    }
QELARCH_DEFINE_SLAB_STYLE(QelDbSlabStyle)
QELARCH_DEFINE_SLAB_STYLE(QelDbRoofSlabStyle)
#undef QELARCH_DEFINE_SLAB_STYLE

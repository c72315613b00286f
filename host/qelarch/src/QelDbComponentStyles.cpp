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

// What differs between the component kinds: the check and the geometry fields.
bool valid(const QelWallComponent& c) { return finiteNonNegative(c.width) && std::isfinite(c.edgeOffset); }
bool valid(const QelSlabComponent& c) { return finiteNonNegative(c.thickness); }
void writeGeometry(KvDbDwgFiler* f, const QelWallComponent& c) {
    f->writeDouble(c.width);
    f->writeDouble(c.edgeOffset);
}
void writeGeometry(KvDbDwgFiler* f, const QelSlabComponent& c) { f->writeDouble(c.thickness); }
void readGeometry(KvDbDwgFiler* f, QelWallComponent& c) {
    f->readDouble(&c.width);
    f->readDouble(&c.edgeOffset);
}
void readGeometry(KvDbDwgFiler* f, QelSlabComponent& c) { f->readDouble(&c.thickness); }
} // namespace

// ---- component tables ---------------------------------------------------------------------------

template <class Comp>
Korv::ErrorStatus QelComponentTable<Comp>::set(const std::vector<Comp>& comps) {
    for (const Comp& c : comps)
        if (!valid(c)) return Korv::eBadInput;
    std::vector<Comp> next = comps;
    Korv::UInt16 nextId = mNextId;
    if (!qelarch::assignComponentIds(next, nextId)) return Korv::eBadInput;
    mComps = std::move(next);
    mNextId = nextId;
    return Korv::eOk;
}

template <class Comp>
void QelComponentTable<Comp>::dwgOut(KvDbDwgFiler* f) const {
    f->writeInt16(kComponentsVersion);
    f->writeUInt16(mNextId);
    f->writeInt32(static_cast<Korv::Int32>(mComps.size()));
    for (const Comp& c : mComps) {
        f->writeString(c.name);
        writeGeometry(f, c);
        f->writeUInt16(c.id);
        f->writeString(c.material);
    }
}

template <class Comp>
Korv::ErrorStatus QelComponentTable<Comp>::dwgIn(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kComponentsVersion); es != Korv::eOk) return es;
    Korv::UInt16 nextId = 1;
    Korv::Int32 n = 0;
    f->readUInt16(&nextId);
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxFiledComponents) return Korv::eFileCorrupt;
    std::vector<Comp> comps(static_cast<size_t>(n));
    for (Comp& c : comps) {
        f->readString(c.name);
        readGeometry(f, c);
        f->readUInt16(&c.id);
        f->readString(c.material);
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mComps = std::move(comps);
    mNextId = nextId;
    return Korv::eOk;
}

template class QelComponentTable<QelWallComponent>;
template class QelComponentTable<QelSlabComponent>;

// ---- styles -------------------------------------------------------------------------------------

#define QELARCH_DEFINE_COMPONENT_STYLE(NAME, COMP, SETTER, GETTER)                                                     \
    NAME::NAME() = default;                                                                                            \
    NAME::~NAME() = default;                                                                                           \
    Korv::ErrorStatus NAME::SETTER(const std::vector<COMP>& comps) {                                                   \
        QelComponentTable<COMP> next = mTable;                                                                         \
        if (Korv::ErrorStatus es = next.set(comps); es != Korv::eOk) return es;                                        \
        assertWriteEnabled();                                                                                          \
        mTable = next;                                                                                                 \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
    int NAME::componentIndexOfId(Korv::UInt16 id) const { return qelarch::componentIndexOfId(GETTER(), id); }          \
    Korv::ErrorStatus NAME::dwgOutFields(KvDbDwgFiler* f) const {                                                      \
        if (Korv::ErrorStatus es = QelDbStyle::dwgOutFields(f); es != Korv::eOk) return es;                            \
        mTable.dwgOut(f);                                                                                              \
        return f->filerStatus();                                                                                       \
    }                                                                                                                  \
    Korv::ErrorStatus NAME::dwgInFields(KvDbDwgFiler* f) {                                                             \
        if (Korv::ErrorStatus es = QelDbStyle::dwgInFields(f); es != Korv::eOk) return es;                             \
        return mTable.dwgIn(f);                                                                                        \
    }
QELARCH_DEFINE_COMPONENT_STYLE(QelDbWallStyle, QelWallComponent, setWallComponents, wallComponents)
QELARCH_DEFINE_COMPONENT_STYLE(QelDbSlabStyle, QelSlabComponent, setSlabComponents, slabComponents)
QELARCH_DEFINE_COMPONENT_STYLE(QelDbRoofSlabStyle, QelSlabComponent, setSlabComponents, slabComponents)
#undef QELARCH_DEFINE_COMPONENT_STYLE

#define QELARCH_DEFINE_SLAB_STYLE_LAYERS(NAME)                                                                         \
    int NAME::numComponentsFor(double baseThickness) const {                                                           \
        return static_cast<int>(qelarch::effectiveSlabComponents(slabComponents(), baseThickness).size());             \
    }                                                                                                                  \
    double NAME::componentThickness(int index, double baseThickness) const {                                           \
        return qelarch::slabComponentThickness(slabComponents(), index, baseThickness);                                \
    }                                                                                                                  \
    double NAME::componentOffsetFromLocation(int index, double baseThickness) const {                                  \
        return qelarch::slabComponentOffsetFromLocation(slabComponents(), index, baseThickness);                       \
    }
QELARCH_DEFINE_SLAB_STYLE_LAYERS(QelDbSlabStyle)
QELARCH_DEFINE_SLAB_STYLE_LAYERS(QelDbRoofSlabStyle)
#undef QELARCH_DEFINE_SLAB_STYLE_LAYERS

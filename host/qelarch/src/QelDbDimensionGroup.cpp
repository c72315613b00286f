// Architecture dimensions and their overrides.
#include "qelarch/QelDbDimensionGroup.h"

#include <algorithm>
#include <cmath>

#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelScaleInfo.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDimensionGroup, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDimensionGroupOverride, QelDbObject, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kDimVersion = 1;
constexpr Korv::Int16 kOverrideVersion = 1;
constexpr Korv::Int32 kMaxItems = 1000000;

[[nodiscard]] Korv::ErrorStatus readCount(KvDbDwgFiler* f, Korv::Int32& n) {
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    return n < 0 || n > kMaxItems ? Korv::eFileCorrupt : Korv::eOk;
}

// The points an object gives a dimension.
void measuredPoints(const KvDbObjectId& id, std::vector<KvGePoint3d>& out) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return;
    if (auto* point = KvDbPoint::cast(obj)) {
        out.push_back(point->position());
    } else if (auto* line = KvDbLine::cast(obj)) {
        out.push_back(line->startPoint());
        out.push_back(line->endPoint());
    } else if (auto* geo = QelDbGeo::cast(obj)) {
        out.push_back(geo->location());
    }
    obj->close();
}

using qelarch::scaled;
} // namespace

QelDbDimensionGroup::QelDbDimensionGroup() = default;
QelDbDimensionGroup::~QelDbDimensionGroup() = default;

bool QelDbDimensionGroup::layerKey(std::wstring& key) const {
    key = L"DIMENSION";
    return true;
}

void QelDbDimensionGroup::updateEcs() {
    KvGeMatrix3d m;
    m.setCoordSystem(mLocation, mDirection, mNormal.crossProduct(mDirection), mNormal);
    (void)QelDbGeo::setEcs(m); // write-enabled by every caller
}

Korv::ErrorStatus QelDbDimensionGroup::setDimLocation(const KvGePoint3d& location) {
    assertWriteEnabled();
    mLocation = location;
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::setAxis(KvGeVector3d& axis, const KvGeVector3d& value,
                                               const KvGeVector3d& other) {
    if (value.isZeroLength() || value.isParallelTo(other)) return Korv::eBadInput;
    assertWriteEnabled();
    axis = value.normal();
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::setDirection(const KvGeVector3d& direction) {
    return setAxis(mDirection, direction, mNormal);
}

Korv::ErrorStatus QelDbDimensionGroup::setNormal(const KvGeVector3d& normal) {
    return setAxis(mNormal, normal, mDirection);
}

Korv::ErrorStatus QelDbDimensionGroup::setChainSpacing(double spacing) {
    if (!(spacing > 0.0) || !std::isfinite(spacing)) return Korv::eBadInput;
    assertWriteEnabled();
    mSpacing = spacing;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::chainFor(int chain, std::vector<ChainPoint>*& points) {
    points = nullptr;
    if (chain < 0 || chain > numChains()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    if (chain == numChains()) mChains.emplace_back();
    points = &mChains[static_cast<size_t>(chain)];
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::addMeasuredObject(int chain, const KvDbObjectId& object) {
    if (object.isNull()) return Korv::eBadInput;
    std::vector<ChainPoint>* points = nullptr;
    if (Korv::ErrorStatus es = chainFor(chain, points); es != Korv::eOk) return es;
    points->push_back({object, KvGePoint3d()});
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::addManualPoint(int chain, const KvGePoint3d& point) {
    std::vector<ChainPoint>* points = nullptr;
    if (Korv::ErrorStatus es = chainFor(chain, points); es != Korv::eOk) return es;
    points->push_back({KvDbObjectId(), point});
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::finishChains() {
    assertWriteEnabled();
    if (mChains.empty()) mChains.emplace_back();
    mChains.erase(
        std::remove_if(mChains.begin() + 1, mChains.end(), [](const std::vector<ChainPoint>& c) { return c.empty(); }),
        mChains.end());
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::getChainExtensionLinePoints(
    int chain, std::vector<QelDimensionBasicTypes::ExtensionLinePoints>& records) const {
    assertReadEnabled();
    records.clear();
    if (chain < 0 || chain >= numChains()) return Korv::eInvalidIndex;
    const KvGeVector3d across = mNormal.crossProduct(mDirection).normal();
    const KvGePoint3d base = mLocation + across * (mSpacing * chain);
    std::vector<KvGePoint3d> measured;
    for (const ChainPoint& p : mChains[static_cast<size_t>(chain)]) {
        if (p.object.isNull()) measured.push_back(p.point);
        else measuredPoints(p.object, measured);
    }
    std::stable_sort(measured.begin(), measured.end(), [&](const KvGePoint3d& a, const KvGePoint3d& b) {
        return (a - base).dotProduct(mDirection) < (b - base).dotProduct(mDirection);
    });
    for (const KvGePoint3d& p : measured) {
        QelDimensionBasicTypes::ExtensionLinePoints r;
        r.points[0] = p;
        r.points[1] = p;
        r.points[2] = base + mDirection * (p - base).dotProduct(mDirection);
        records.push_back(r);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::getMeasuredObjects(KvDbObjectIdArray& objects) const {
    assertReadEnabled();
    objects.removeAll();
    for (const std::vector<ChainPoint>& chain : mChains)
        for (const ChainPoint& p : chain)
            if (!p.object.isNull() && !objects.contains(p.object)) objects.append(p.object);
    return Korv::eOk;
}

bool QelDbDimensionGroup::isLeftUnchangedByManualConversion() const {
    std::vector<QelDimensionBasicTypes::ExtensionLinePoints> records;
    (void)getExtensionLinePoints(records);
    for (const auto& record : records)
        if (!record.first().isEqualTo(records.front().first())) return false;
    return true;
}

Korv::ErrorStatus
QelDbDimensionGroup::getExtensionLinePoints(std::vector<QelDimensionBasicTypes::ExtensionLinePoints>& records) const {
    records.clear();
    std::vector<QelDimensionBasicTypes::ExtensionLinePoints> chain;
    for (int c = 0; c < numChains(); ++c) {
        (void)getChainExtensionLinePoints(c, chain); // in range
        records.insert(records.end(), chain.begin(), chain.end());
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::setToStandard(KvDbDatabase* db) {
    assertWriteEnabled();
    mSpacing = 0.5;
    QelDict styles(L"QEL_DIM_STYLES", QelDbDimensionStyle::desc(), db ? db : database());
    const KvDbObjectId standard = styles.isUsable() ? styles.getAt(L"Standard") : KvDbObjectId();
    if (!standard.isNull()) return setStyleId(standard);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::setAnnotative(bool annotative) {
    assertWriteEnabled();
    mAnnotative = annotative;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::setAnnotationScale(double scale) {
    if (!(scale > 0.0) || !std::isfinite(scale)) return Korv::eBadInput;
    assertWriteEnabled();
    mAnnotationScale = scale;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::explode(KvArray<void*>& entitySet) const {
    std::vector<QelDimensionBasicTypes::ExtensionLinePoints> records;
    for (int c = 0; c < numChains(); ++c) {
        (void)getChainExtensionLinePoints(c, records); // in range
        for (size_t i = 0; i < records.size(); ++i) {
            if (!records[i].first().isEqualTo(records[i].third()))
                entitySet.append(new KvDbLine(records[i].first(), records[i].third()));
            if (i > 0)
                entitySet.append(
                    new KvDbAlignedDimension(records[i - 1].third(), records[i].third(), records[i].third()));
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::transformBy(const KvGeMatrix3d& xform) {
    assertWriteEnabled();
    mLocation.transformBy(xform);
    mDirection.transformBy(xform);
    mNormal.transformBy(xform);
    mDirection.normalize();
    mNormal.normalize();
    for (auto& chain : mChains)
        for (ChainPoint& p : chain)
            if (p.object.isNull()) p.point.transformBy(xform);
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    const double f = scale.scaleFactor();
    mLocation = scaled(mLocation, f);
    mSpacing *= f;
    for (auto& chain : mChains)
        for (ChainPoint& p : chain)
            if (p.object.isNull()) p.point = scaled(p.point, f);
    updateEcs();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroup::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kDimVersion);
    f->writePoint3d(mLocation);
    f->writeVector3d(mDirection);
    f->writeVector3d(mNormal);
    f->writeDouble(mSpacing);
    f->writeBool(mAnnotative);
    f->writeDouble(mAnnotationScale);
    f->writeInt32(static_cast<Korv::Int32>(mChains.size()));
    for (const auto& chain : mChains) {
        f->writeInt32(static_cast<Korv::Int32>(chain.size()));
        for (const ChainPoint& p : chain) {
            f->writeSoftPointerId(KvDbSoftPointerId(p.object));
            f->writePoint3d(p.point);
        }
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDimensionGroup::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kDimVersion); es != Korv::eOk) return es;
    f->readPoint3d(&mLocation);
    f->readVector3d(&mDirection);
    f->readVector3d(&mNormal);
    f->readDouble(&mSpacing);
    f->readBool(&mAnnotative);
    f->readDouble(&mAnnotationScale);
    Korv::Int32 chains = 0;
    if (Korv::ErrorStatus es = readCount(f, chains); es != Korv::eOk) return es;
    mChains.assign(static_cast<size_t>(chains), {});
    for (auto& chain : mChains) {
        Korv::Int32 n = 0;
        if (Korv::ErrorStatus es = readCount(f, n); es != Korv::eOk) return es;
        chain.resize(static_cast<size_t>(n));
        for (ChainPoint& p : chain) {
            KvDbSoftPointerId id;
            f->readSoftPointerId(&id);
            p.object = id;
            f->readPoint3d(&p.point);
        }
    }
    return f->filerStatus();
}

// ---- overrides ------------------------------------------------------------------------------

QelDbDimensionGroupOverride::QelDbDimensionGroupOverride() = default;
QelDbDimensionGroupOverride::~QelDbDimensionGroupOverride() = default;

std::vector<QelDbDimensionGroupOverride::Entry> QelDbDimensionGroupOverride::entries(int chain) const {
    assertReadEnabled();
    if (chain < 0 || chain >= numChains()) return {};
    return mChains[static_cast<size_t>(chain)];
}

Korv::ErrorStatus QelDbDimensionGroupOverride::addEntry(int chain, const Entry& entry) {
    if (chain < 0) return Korv::eInvalidIndex;
    assertWriteEnabled();
    if (chain >= numChains()) mChains.resize(static_cast<size_t>(chain) + 1);
    mChains[static_cast<size_t>(chain)].push_back(entry);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDimensionGroupOverride::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbObject::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kOverrideVersion);
    f->writeInt32(static_cast<Korv::Int32>(mChains.size()));
    for (const auto& chain : mChains) {
        f->writeInt32(static_cast<Korv::Int32>(chain.size()));
        for (const Entry& e : chain) {
            f->writeInt32(e.kind);
            f->writeInt32(static_cast<Korv::Int32>(e.points.size()));
            for (const QelDimensionPoint& p : e.points) f->writePoint3d(p.position());
        }
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDimensionGroupOverride::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbObject::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kOverrideVersion); es != Korv::eOk) return es;
    Korv::Int32 chains = 0;
    if (Korv::ErrorStatus es = readCount(f, chains); es != Korv::eOk) return es;
    mChains.assign(static_cast<size_t>(chains), {});
    for (auto& chain : mChains) {
        Korv::Int32 n = 0;
        if (Korv::ErrorStatus es = readCount(f, n); es != Korv::eOk) return es;
        chain.resize(static_cast<size_t>(n));
        for (Entry& e : chain) {
            Korv::Int32 kind = 0, points = 0;
            f->readInt32(&kind);
            e.kind = kind;
            if (Korv::ErrorStatus es = readCount(f, points); es != Korv::eOk) return es;
            for (Korv::Int32 i = 0; i < points; ++i) {
                KvGePoint3d p;
                f->readPoint3d(&p);
                e.points.emplace_back(p);
            }
        }
    }
    return f->filerStatus();
}

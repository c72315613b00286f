// Stairs: a straight path with its flight, the plan outline, filing; the stair query.
#include "qelarch/QelDbStair.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelbase/QelScaleInfo.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbStair, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelQueryQelDbStair, QelQuery, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kStairVersion = 2; // 2: the body lists

void writeCurve(KvDbDwgFiler* f, const QelGePolyline2d& c) {
    f->writeInt32(c.numSegments());
    for (int i = 0; i < c.numSegments(); ++i) {
        const QelGeSegment2d* seg = c.segmentAt(i);
        f->writePoint2d(seg->startPoint());
        f->writePoint2d(seg->endPoint());
        f->writeDouble(seg->bulge());
    }
}

Korv::ErrorStatus readCurve(KvDbDwgFiler* f, QelGePolyline2d& c) {
    c.removeAllSegments();
    Korv::Int32 n = 0;
    if (f->readInt32(&n) != Korv::eOk) return f->filerStatus();
    if (n < 0) return Korv::eFileCorrupt;
    if (Korv::ErrorStatus es = kvdbCheckCount(f, static_cast<uint64_t>(n), 40); es != Korv::eOk) return es;
    for (Korv::Int32 i = 0; i < n; ++i) {
        KvGePoint2d a, b;
        double bulge = 0.0;
        f->readPoint2d(&a);
        f->readPoint2d(&b);
        if (f->readDouble(&bulge) != Korv::eOk) return f->filerStatus();
        (void)c.appendSegment(QelGeSegment2d(a, b, bulge)); // a filed segment has its curve
    }
    return f->filerStatus();
}
} // namespace

namespace qelarch {
void initStairClasses() {
    // The class catalogue may have named the stair before this library loaded.
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbStair::className(), QelQueryQelDbStair::className()});
    }
    QelDbStair::rxInit();
    QelQueryQelDbStair::rxInit();
    if (QelQueryRegistry* registry = QelQueryRegistry::instance())
        if (!registry->isRegistered(QelQueryQelDbStair::desc()))
            (void)registry->registerQuery(QelQueryQelDbStair::desc());
}
} // namespace qelarch

QelDbStair::QelDbStair() = default;
QelDbStair::~QelDbStair() = default;

bool QelDbStair::layerKey(std::wstring& key) const {
    key = L"STAIR";
    return true;
}

Korv::ErrorStatus QelDbStair::setStraight(const KvGePoint3d& start, const KvGePoint3d& end, double width, int risers,
                                          double riserHeight) {
    const double dx = end.x - start.x, dy = end.y - start.y, len = std::hypot(dx, dy);
    if (!std::isfinite(len) || len < 1e-9 || !(width > 0) || !std::isfinite(width) || risers < 1 ||
        !(riserHeight > 0) || !std::isfinite(riserHeight) || !std::isfinite(start.z))
        return Korv::eBadInput;
    assertWriteEnabled();
    KvGeMatrix3d ecs;
    ecs(0, 3) = start.x;
    ecs(1, 3) = start.y;
    ecs(2, 3) = start.z;
    (void)QelDbGeo::setEcs(ecs); // a translation is a valid coordinate system
    const KvGePoint2d a(start.x, start.y), b(end.x, end.y);
    const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    mPath.removeAllSegments();
    (void)mPath.appendSegment(QelGeSegment2d(a, b)); // two points apart
    // The flight's boundaries are its first and last edge across the path.
    Flight f;
    for (int s = 0; s < 2; ++s) {
        const KvGePoint2d& at = s == 0 ? a : b;
        QelGePolyline2d edge;
        (void)edge.appendSegment(
            QelGeSegment2d(KvGePoint2d(at.x + nx, at.y + ny), KvGePoint2d(at.x - nx, at.y - ny))); // two points apart
        f.side[s] = edge;
    }
    mFlights.assign(1, f);
    mWidth = width;
    mRisers = risers;
    mRiserHeight = riserHeight;
    mTreadDepth = risers > 1 ? len / (risers - 1) : len;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbStair::setWidth(double width) {
    if (!(width >= 0) || !std::isfinite(width)) return Korv::eBadInput;
    assertWriteEnabled();
    mWidth = width;
    return Korv::eOk;
}

QelStairPath QelDbStair::path() const {
    assertReadEnabled();
    return QelStairPath(mPath.isEmpty() ? nullptr : &mPath);
}

const QelGePolyline2d* QelDbStair::flightBoundary(int flight, int which) const {
    assertReadEnabled();
    if (flight < 0 || flight >= static_cast<int>(mFlights.size()) || which < 0 || which > 1) return nullptr;
    const auto& side = mFlights[static_cast<size_t>(flight)].side[which];
    return side ? &*side : nullptr;
}

Korv::ErrorStatus QelDbStair::setFlightBoundary(int flight, int which, const QelGePolyline2d* curve) {
    if (flight < 0 || flight >= static_cast<int>(mFlights.size()) || which < 0 || which > 1) return Korv::eInvalidIndex;
    assertWriteEnabled();
    auto& side = mFlights[static_cast<size_t>(flight)].side[which];
    if (curve) side = *curve;
    else side.reset();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbStair::planOutline(QelGeProfile& profile) const {
    assertReadEnabled();
    profile = QelGeProfile();
    for (const Flight& f : mFlights) {
        if (!f.side[0] || !f.side[1]) continue;
        // The first boundary as it runs, then the second one backwards, each segment kept as
        // it is (arcs stay arcs); straight pieces join their ends where they are apart.
        QelGeRing ring;
        const auto join = [&ring](const KvGePoint2d& from, const KvGePoint2d& to) {
            if (!from.isEqualTo(to)) (void)ring.appendSegment(new QelGeSegment2d(from, to));
        };
        const QelGePolyline2d& first = *f.side[0];
        const QelGePolyline2d& second = *f.side[1];
        for (int i = 0; i < first.numSegments(); ++i) (void)ring.appendSegment(*first.segmentAt(i));
        join(first.endPoint(), second.endPoint());
        for (int i = second.numSegments() - 1; i >= 0; --i) {
            auto* back = second.segmentAt(i)->clone();
            back->reverse();
            (void)ring.appendSegment(back);
        }
        join(second.startPoint(), first.startPoint());
        if (ring.area() < 0) ring.reverse();
        profile.takeRing(ring); // a ring of a flight's boundaries
    }
    return profile.numRings() > 0 ? Korv::eOk : Korv::eBadInput;
}

KvGeVector3d QelDbStair::normal() const {
    assertReadEnabled();
    return KvGeVector3d(0, 0, 1);
}

Korv::ErrorStatus QelDbStair::transformBy(const KvGeMatrix3d& xform) {
    if (Korv::ErrorStatus es = QelDbGeo::transformBy(xform); es != Korv::eOk) return es;
    mPath.transformBy(xform);
    for (Flight& f : mFlights)
        for (auto& side : f.side)
            if (side) side->transformBy(xform);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbStair::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbGeo::scaleBy(scale); es != Korv::eOk) return es;
    mPath.transformBy(scale.matrix());
    for (Flight& f : mFlights)
        for (auto& side : f.side)
            if (side) side->transformBy(scale.matrix());
    const double k = scale.scaleFactor();
    mWidth *= k;
    mRiserHeight *= k;
    mTreadDepth *= k;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbStair::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kStairVersion);
    f->writeDouble(mWidth);
    f->writeInt32(mRisers);
    f->writeDouble(mRiserHeight);
    f->writeDouble(mTreadDepth);
    writeCurve(f, mPath);
    f->writeInt32(static_cast<Korv::Int32>(mFlights.size()));
    for (const Flight& fl : mFlights)
        for (const auto& side : fl.side) {
            f->writeBool(side.has_value());
            if (side) writeCurve(f, *side);
        }
    for (const QelBodyPartList& list : mBodyParts) qelarch::writeBodyParts(f, list);
    return f->filerStatus();
}

const QelBodyPartList& QelDbStair::bodyParts(int list) const {
    static const QelBodyPartList kNone;
    assertReadEnabled();
    return list >= 0 && list < kBodyLists ? mBodyParts[list] : kNone;
}

Korv::ErrorStatus QelDbStair::addBodyPart(int list, int opCode, const Volumod::Body& body) {
    if (list < 0 || list >= kBodyLists) return Korv::eBadInput;
    assertWriteEnabled();
    return qelarch::addBodyPart(mBodyParts[list], opCode, body);
}

Korv::ErrorStatus QelDbStair::bodyLocal(Volumod::Body& body) const {
    assertReadEnabled();
    body.init(true);
    // The own bodies are all added, whatever code they carry.
    for (int list = 0; list < 6; ++list)
        if (Korv::ErrorStatus es = qelarch::applyBodyParts(mBodyParts[list], true, -1, body); es != Korv::eOk)
            return es;
    if (Korv::ErrorStatus es = qelarch::applyBodyParts(mBodyParts[6], false, 0, body); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::applyBodyParts(mBodyParts[7], true, 2, body); es != Korv::eOk) return es;
    return body.isNull() ? QelDbGeo::bodyLocal(body) : Korv::eOk;
}

Korv::ErrorStatus QelDbStair::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kStairVersion, version); es != Korv::eOk) return es;
    f->readDouble(&mWidth);
    f->readInt32(&mRisers);
    f->readDouble(&mRiserHeight);
    f->readDouble(&mTreadDepth);
    if (Korv::ErrorStatus es = readCurve(f, mPath); es != Korv::eOk) return es;
    Korv::Int32 n = 0;
    if (f->readInt32(&n) != Korv::eOk) return f->filerStatus();
    if (n < 0) return Korv::eFileCorrupt;
    if (Korv::ErrorStatus es = kvdbCheckCount(f, static_cast<uint64_t>(n), 2); es != Korv::eOk) return es;
    std::vector<Flight> flights(static_cast<size_t>(n));
    for (Flight& fl : flights)
        for (auto& side : fl.side) {
            bool has = false;
            if (f->readBool(&has) != Korv::eOk) return f->filerStatus();
            if (!has) continue;
            QelGePolyline2d c;
            if (Korv::ErrorStatus es = readCurve(f, c); es != Korv::eOk) return es;
            side = c;
        }
    QelBodyPartList lists[kBodyLists];
    if (version >= 2)
        for (QelBodyPartList& list : lists)
            if (Korv::ErrorStatus es = qelarch::readBodyParts(f, list); es != Korv::eOk) return es;
    mFlights = std::move(flights);
    for (int i = 0; i < kBodyLists; ++i) mBodyParts[i] = std::move(lists[i]);
    return f->filerStatus();
}

// ---- the stair query ---------------------------------------------------------------------------
QelQueryQelDbStair::QelQueryQelDbStair() = default;
QelQueryQelDbStair::~QelQueryQelDbStair() = default;
KvRxClass* QelQueryQelDbStair::appliesTo() const { return QelDbStair::desc(); }

Korv::ErrorStatus QelQueryQelDbStair::initProperties() {
    if (Korv::ErrorStatus es = QelQuery::initProperties(); es != Korv::eOk) return es;
    for (const auto& p :
         {std::pair<int, const wchar_t*>{500, L"Width"}, {505, L"RiserHeight"}, {506, L"TreadDepth"}, {507, L"Risers"}})
        if (Korv::ErrorStatus es = registerProperty(p.first, p.second); es != Korv::eOk) return es;
    return Korv::eOk;
}

Korv::ErrorStatus QelQueryQelDbStair::getValue(const KvDbObject* object, int number, VARIANT& value,
                                               QelUnitDesc& unit) {
    VariantClear(&value);
    unit = QelUnitDesc();
    const QelDbStair* stair = QelDbStair::cast(object);
    if (stair == nullptr) return Korv::eDataMissing;
    switch (number) {
    case 500:
        if (stair->width() <= 0) return Korv::eOk; // left to the flights: no value
        V_VT(&value) = VT_R8;
        V_R8(&value) = stair->width();
        break;
    case 505:
        V_VT(&value) = VT_R8;
        V_R8(&value) = stair->riserHeight();
        break;
    case 506:
        V_VT(&value) = VT_R8;
        V_R8(&value) = stair->treadDepth();
        break;
    case 507:
        V_VT(&value) = VT_I4;
        V_I4(&value) = stair->risers();
        return Korv::eOk;
    default: return Korv::eDataMissing;
    }
    unit = QelUnitDesc(2, 1);
    return Korv::eOk;
}

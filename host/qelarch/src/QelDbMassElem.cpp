// Mass elements and mass groups.
#include "qelarch/QelDbMassElem.h"

#include <algorithm>
#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostHooks.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbStair.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbMassElem, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbMassGroup, QelDbGeo, 0, 0, 0, nullptr, nullptr)

namespace {
// 2: the displacement, 3: the rise, 4: the description, 5: the description filed by the framework object
constexpr Korv::Int16 kElemVersion = 5;
constexpr Korv::Int16 kGroupVersion = 3; // 2: the description, 3: the description filed by the framework object

// Versions of an element or group that filed the description themselves: theirs is the object's.
void readOwnDescription(KvDbDwgFiler* f, QelDbGeo* object) {
    std::wstring text;
    f->readString(text);
    object->setDescription(text);
}
bool pos(double v) { return std::isfinite(v) && v > 0; }
double verticalExtent(const Volumod::Body& body) {
    if (body.isNull()) return 0.0;
    const Volumod::Interval3d box = body.interval();
    return box.upper().z - box.lower().z;
}
} // namespace

namespace qelarch {
// A stair without a body of its own takes the box of its flights' boundaries in plan, a railing
// that of its path, from their foot up to their height: a stair's risers times their
// height above its location, a railing's height in its own coordinate system.
static Korv::ErrorStatus pathExtents(const KvDbEntity* entity, KvDbExtents& extents) {
    KvGePoint2d lo, hi;
    if (const QelDbStair* stair = QelDbStair::cast(entity)) {
        extents = KvDbExtents();
        const double foot = stair->location().z, top = foot + stair->risers() * stair->riserHeight();
        const auto addPath = [&](const QelGePolyline2d& path) {
            if (path.isEmpty()) return;
            path.getExtents(lo, hi);
            extents.addPoint(KvGePoint3d(lo.x, lo.y, foot));
            extents.addPoint(KvGePoint3d(hi.x, hi.y, top));
        };
        for (int f = 0; f < stair->numFlights(); ++f)
            for (int side = 0; side < 2; ++side)
                if (const QelGePolyline2d* boundary = stair->flightBoundary(f, side)) addPath(*boundary);
        return extents.isEmpty() ? Korv::eNotApplicable : Korv::eOk;
    }
    if (const QelDbRailing* railing = QelDbRailing::cast(entity);
        railing != nullptr && !railing->pathPolyline().isEmpty()) {
        extents = KvDbExtents();
        railing->pathPolyline().getExtents(lo, hi);
        const KvGeMatrix3d ecs = railing->getEcs();
        for (int i = 0; i < 8; ++i)
            extents.addPoint(ecs *
                             KvGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? railing->height() : 0.0));
        return Korv::eOk;
    }
    return Korv::eNotApplicable;
}

// The extents of a mass element, a mass group (what its members make: their union less what they
// take away), a slab, a roof slab, a roof, a member and a stair are the box of the body in the
// world, whatever their displays draw: a plan display draws at one height, a mass element's height
// lines above the body, a roof slab's plan its cut, a member's plan its cut and nothing at all
// where a plan cut finds no section. Walls and openings keep the box of their plan at its cut
// height. A picture of the plan is fitted to what it draws, not to these boxes.
Korv::ErrorStatus massBodyExtents(const KvDbEntity* entity, KvDbExtents& extents) {
    const bool byBody = QelDbMassElem::cast(entity) != nullptr || QelDbMassGroup::cast(entity) != nullptr ||
                        QelDbSlabBase::cast(entity) != nullptr || QelDbRoof::cast(entity) != nullptr ||
                        QelsDbMember::cast(entity) != nullptr || QelDbStair::cast(entity) != nullptr;
    const QelDbGeo* mass = byBody ? QelDbGeo::cast(entity) : nullptr;
    Volumod::Body body;
    if (mass == nullptr || mass->bodyWorld(body) != Korv::eOk || body.isNull()) return pathExtents(entity, extents);
    const Volumod::Interval3d box = body.interval();
    if (box.isEmpty()) return Korv::eNotApplicable;
    extents = KvDbExtents();
    extents.addPoint(KvGePoint3d(box.lower().x, box.lower().y, box.lower().z));
    extents.addPoint(KvGePoint3d(box.upper().x, box.upper().y, box.upper().z));
    return Korv::eOk;
}
} // namespace qelarch

QelDbMassElem::QelDbMassElem() = default;
QelDbMassElem::~QelDbMassElem() = default;

Korv::ErrorStatus QelDbMassElem::setBox(double w, double d, double h) {
    if (!pos(w) || !pos(d) || !pos(h)) return Korv::eBadInput;
    assertWriteEnabled();
    mShape = kBox;
    mW = w;
    mD = d;
    mH = h;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMassElem::setCylinder(double r, double h) {
    if (!pos(r) || !pos(h)) return Korv::eBadInput;
    assertWriteEnabled();
    mShape = kCylinder;
    mW = mD = 2 * r;
    mH = h;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMassElem::setExtrusion(const QelGeProfile& profile, double h) {
    if (profile.isEmpty() || !profile.isValid() || !pos(h)) return Korv::eBadInput;
    assertWriteEnabled();
    mShape = kExtrusion;
    mProfile = profile;
    mH = h;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMassElem::setGable(double w, double d, double h, double rise) {
    if (!pos(w) || !pos(d) || !pos(h) || !pos(rise) || rise > h) return Korv::eBadInput;
    assertWriteEnabled();
    mShape = kGable;
    mW = w;
    mD = d;
    mH = h;
    mRise = rise;
    return Korv::eOk;
}

KvGeVector3d QelDbMassElem::xAxis() const {
    KvGePoint3d o;
    KvGeVector3d x, y, z;
    getEcs().getCoordSystem(o, x, y, z);
    return x;
}

KvGeVector3d QelDbMassElem::yAxis() const {
    KvGePoint3d o;
    KvGeVector3d x, y, z;
    getEcs().getCoordSystem(o, x, y, z);
    return y;
}

Korv::ErrorStatus QelDbMassElem::setBody(const Volumod::Body& body) {
    if (body.isNull() || !body.isValid(-1)) return Korv::eBadInput;
    assertWriteEnabled();
    mShape = kFreeForm;
    mBody = body;
    mH = verticalExtent(mBody);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMassElem::setHeight(double h) {
    if (!pos(h)) return Korv::eBadInput;
    assertWriteEnabled();
    if (mShape == kFreeForm && !mBody.isNull() && mH > 0.0) {
        const double low = mBody.interval().lower().z;
        KvGeMatrix3d scale;
        scale.setToIdentity();
        scale(2, 2) = h / mH;
        scale(2, 3) = low - low * h / mH;
        mBody.transform(Volumod::Transf3d(scale));
    }
    mH = h;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMassElem::bodyLocal(Volumod::Body& body) const {
    body.init(true);
    switch (mShape) {
    case kBox: body = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(mW, mD, mH)); break;
    case kCylinder:
        // Faceted as the other curved bodies of a drawing: no side more than r / 1000 inside the circle.
        body = Volumod::Body::cylinder(Volumod::Line3d(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(0, 0, mH)), mW / 2,
                                       qelarch::curvedWallChordsPerTurn(database()));
        break;
    case kExtrusion: return qelarch::extrudeProfile(mProfile, mH, body, database());
    case kGable: {
        const Volumod::Point3d pts[5] = {Volumod::Point3d(0, 0, 0), Volumod::Point3d(mW, 0, 0),
                                         Volumod::Point3d(mW, 0, mH - mRise), Volumod::Point3d(mW / 2, 0, mH),
                                         Volumod::Point3d(0, 0, mH - mRise)};
        const bool apex = mH - mRise <= 0.0; // a triangle when the rise is the whole height
        const Volumod::Point3d tri[3] = {pts[0], pts[1], pts[3]};
        body = apex ? Volumod::Body::extrusion(tri, nullptr, 3, Volumod::Vector3d(0, mD, 0))
                    : Volumod::Body::extrusion(pts, nullptr, 5, Volumod::Vector3d(0, mD, 0));
        break;
    }
    case kFreeForm: body = mBody; break;
    default: return Korv::eNotApplicable;
    }
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

Korv::ErrorStatus QelDbMassElem::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kElemVersion);
    f->writeInt16(static_cast<Korv::Int16>(mShape));
    f->writeDouble(mW);
    f->writeDouble(mD);
    f->writeDouble(mH);
    if (mShape == kExtrusion) qelarch::writeProfile(f, mProfile);
    if (mShape == kFreeForm) qelbase::writeBody(f, mBody);
    f->writeDouble(mDisplacement);
    f->writeDouble(mRise);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbMassElem::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kElemVersion, version); ves != Korv::eOk) return ves;
    Korv::Int16 shape = 0;
    f->readInt16(&shape);
    mShape = shape;
    f->readDouble(&mW);
    f->readDouble(&mD);
    f->readDouble(&mH);
    if (mShape == kExtrusion) qelarch::readProfile(f, mProfile);
    if (mShape == kFreeForm) qelbase::readBody(f, mBody);
    mDisplacement = 0.0;
    if (version >= 2) f->readDouble(&mDisplacement);
    mRise = 0.0;
    if (version >= 3) f->readDouble(&mRise);
    if (version == 4) readOwnDescription(f, this);
    if (version < 4 && mShape == kFreeForm) mH = verticalExtent(mBody); // older files kept 1 for free forms
    return f->filerStatus();
}

Korv::ErrorStatus QelDbMassElem::setDisplacement(double value) {
    if (!std::isfinite(value)) return Korv::eBadInput;
    assertWriteEnabled();
    mDisplacement = value;
    return Korv::eOk;
}

// ---- groups ---------------------------------------------------------------------------------

QelDbMassGroup::QelDbMassGroup() = default;
QelDbMassGroup::~QelDbMassGroup() = default;

Korv::ErrorStatus QelDbMassGroup::addMember(KvDbObjectId member, int operation) {
    if (member.isNull()) return Korv::eNullId;
    assertWriteEnabled();
    mMembers.emplace_back(member, operation);
    return Korv::eOk;
}

KvDbObjectIdArray QelDbMassGroup::memberIds() const {
    KvDbObjectIdArray ids;
    for (const auto& m : mMembers) ids.append(m.first);
    return ids;
}

Korv::ErrorStatus QelDbMassGroup::removeMember(KvDbObjectId member) {
    for (auto it = mMembers.begin(); it != mMembers.end(); ++it)
        if (it->first == member) {
            assertWriteEnabled();
            mMembers.erase(it);
            return Korv::eOk;
        }
    return Korv::eBadInput;
}

Korv::ErrorStatus QelDbMassGroup::setMemberOperation(KvDbObjectId member, int operation) {
    for (auto& m : mMembers)
        if (m.first == member) {
            assertWriteEnabled();
            m.second = operation;
            return Korv::eOk;
        }
    return Korv::eBadInput;
}

Korv::ErrorStatus QelDbMassGroup::moveMemberAfter(KvDbObjectId member, KvDbObjectId reference) {
    if (member == reference) return Korv::eBadInput;
    auto it = std::find_if(mMembers.begin(), mMembers.end(), [&](const auto& m) { return m.first == member; });
    if (it == mMembers.end() || memberOperation(reference) < 0) return Korv::eBadInput;
    assertWriteEnabled();
    const auto moved = *it;
    mMembers.erase(it);
    auto ref = std::find_if(mMembers.begin(), mMembers.end(), [&](const auto& m) { return m.first == reference; });
    mMembers.insert(ref + 1, moved);
    return Korv::eOk;
}

bool QelDbMassGroup::isValidGroup() const {
    if (mMembers.empty()) return false;
    for (const auto& m : mMembers) {
        QelDbMassElem* e = nullptr;
        if (m.first.isNull() || kvdbOpenObject(e, m.first, KvDb::kForRead) != Korv::eOk) return false;
        e->close();
    }
    return true;
}

int QelDbMassGroup::memberOperation(KvDbObjectId member) const {
    for (const auto& m : mMembers)
        if (m.first == member) return m.second;
    return -1;
}

Korv::ErrorStatus QelDbMassGroup::bodyWorldFromMembers(Volumod::Body& body) const {
    body.init(true);
    bool first = true;
    for (const auto& m : mMembers) {
        QelDbMassElem* e = nullptr;
        if (kvdbOpenObject(e, m.first, KvDb::kForRead) != Korv::eOk) {
            first = false;
            continue;
        }
        Volumod::Body b;
        (void)e->bodyWorld(b); // a member without a body adds nothing (b stays empty)
        e->close();
        try {
            if (first) body = b;
            else if (m.second == kAdd) {
                if (body.isNull()) body = b;
                else body += b;
            } else if (body.isNull()) {
                // Subtracting from or intersecting with nothing leaves nothing.
            } else if (m.second == kSubtract) body -= b;
            else if (m.second == kIntersect) body *= b;
        } catch (...) {
            // A refused boolean keeps the body as it was.
        }
        first = false;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbMassGroup::bodyLocal(Volumod::Body& body) const {
    Korv::ErrorStatus es = bodyWorldFromMembers(body);
    if (es == Korv::eOk && !body.isNull()) body.transform(Volumod::Transf3d(getEcs().inverse()));
    return body.isNull() ? Korv::eNotApplicable : es;
}

Korv::ErrorStatus QelDbMassGroup::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kGroupVersion);
    f->writeInt32(static_cast<Korv::Int32>(mMembers.size()));
    for (const auto& m : mMembers) {
        f->writeSoftPointerId(KvDbSoftPointerId(m.first));
        f->writeInt16(static_cast<Korv::Int16>(m.second));
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbMassGroup::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kGroupVersion, version); ves != Korv::eOk) return ves;
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    mMembers.clear();
    for (int i = 0; i < n; ++i) {
        KvDbSoftPointerId id;
        Korv::Int16 op = 0;
        f->readSoftPointerId(&id);
        f->readInt16(&op);
        mMembers.emplace_back(id, op);
    }
    if (version == 2) readOwnDescription(f, this);
    return f->filerStatus();
}

bool QelDbMassElem::layerKey(std::wstring& key) const {
    key = L"MASSELEM";
    return true;
}

bool QelDbMassGroup::layerKey(std::wstring& key) const {
    key = L"MASSGROUP";
    return true;
}

namespace qelarch {
const wchar_t* compositeRoofPropsKey() { return L"ZINTARELX2000_PROPS"; }
} // namespace qelarch

// The filling adapter's frame and attribute queries: sizes, types, hand, style texts,
// outline, profile definition and wall depth of doors, windows and openings.
#include "ZevaQuantitiesDb/ZevaIfFilling.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "AdapterObjectWatch.h"
#include "QzAdapterMeasure.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelObjectNotes.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Body.h"

QzAutoPtr<ZevaIfFilling> ZevaIfFilling::mInstance;
ZevaIfFilling::ZevaIfFilling() : mWatch(std::make_unique<qzadapters::AdapterObjectWatch>(mObject)) {}
ZevaIfFilling::~ZevaIfFilling() = default;

void ZevaIfFilling::setObject(KvRxObject* object) { mWatch->point(object); }

ZevaIfFilling* ZevaIfFilling::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfFilling());
    return mInstance.get();
}

namespace {
// The window's or door's style opened for read as the framed style it is; null otherwise.
template <class Style>
Korv::ErrorStatus openStyle(const QelDbOpeningBase* object, Style*& style) {
    style = nullptr;
    return kvdbOpenObject(style, object->styleId(), KvDb::kForRead);
}

// Runs `use` on the window's or door's style: 46 for anything else, 3 when it does not open.
template <class Use>
Korv::ErrorStatus withFramedStyle(KvDbObject* object, Use use) {
    if (object == nullptr) return Korv::eBadInput;
    if (const QelDbWindow* w = QelDbWindow::cast(object)) {
        QelDbWindowStyle* s = nullptr;
        if (openStyle(w, s) != Korv::eOk) return Korv::eBadInput;
        const Korv::ErrorStatus es = use(static_cast<QelDbFramedOpeningStyle*>(s));
        s->close();
        return es;
    }
    if (const QelDbDoor* d = QelDbDoor::cast(object)) {
        QelDbDoorStyle* s = nullptr;
        if (openStyle(d, s) != Korv::eOk) return Korv::eBadInput;
        const Korv::ErrorStatus es = use(static_cast<QelDbFramedOpeningStyle*>(s));
        s->close();
        return es;
    }
    return Korv::eWrongClass;
}

// The largest signed ring measure, starting from 0.
template <class Measure>
double largest(const QelGeProfile& profile, Measure measure) {
    double best = 0.0;
    for (int i = 0; i < profile.numRings(); ++i) best = std::max(best, measure(*profile.ringAt(i)));
    return best;
}
} // namespace

Korv::ErrorStatus ZevaIfFilling::getArea(KvDbObject* object, double& area) {
    area = 0.0;
    if (QelDbOpeningBase::cast(object) == nullptr) return Korv::eWrongClass;
    QelGeProfile profile;
    if (Korv::ErrorStatus es = getProfile(object, profile); es != Korv::eOk) return es;
    if (!profile.isValid()) return Korv::eNotApplicable;
    area = largest(profile, [](const QelGeRing& r) { return r.area(); });
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (!cornerProfile(object, profile) && trueOval(object)) area = qzadapters::ellipseArea(o->width(), o->height());
    if (double whole = 0.0; wholeCornerMeasure(object, false, whole)) area = whole;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getPerimeter(KvDbObject* object, double& perimeter) {
    perimeter = 0.0;
    if (QelDbOpeningBase::cast(object) == nullptr) return Korv::eWrongClass;
    QelGeProfile profile;
    if (Korv::ErrorStatus es = getProfile(object, profile); es != Korv::eOk) return es;
    if (!profile.isValid()) return Korv::eDataMissing;
    perimeter = largest(profile, [](const QelGeRing& r) { return r.isClockwise() ? 0.0 : r.length(); });
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (!cornerProfile(object, profile) && trueOval(object))
        perimeter = qzadapters::ellipseLength(o->width(), o->height());
    if (double whole = 0.0; wholeCornerMeasure(object, true, whole)) perimeter = whole;
    return Korv::eOk;
}

namespace {
// How far a ring's straight edges run on the line x = at: a leg's jamb at the joint.
double jambOn(const QelGeRing& ring, double at) {
    double length = 0.0;
    for (int k = 0; k < ring.numSegments(); ++k) {
        const QelGeSegment2d* seg = ring.segmentAt(k);
        const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
        if (seg->isLine() && std::fabs(a.x - at) <= 1e-9 && std::fabs(b.x - at) <= 1e-9) length += std::fabs(b.y - a.y);
    }
    return length;
}

// The ring a filling's figures come from: the one of the largest area.
const QelGeRing* mainRing(const QelGeProfile& profile) {
    const QelGeRing* best = nullptr;
    for (int i = 0; i < profile.numRings(); ++i)
        if (best == nullptr || profile.ringAt(i)->area() > best->area()) best = profile.ringAt(i);
    return best;
}
} // namespace

bool ZevaIfFilling::wholeCornerMeasure(KvDbObject* object, bool perimeter, double& value) {
    auto* window = QelDbWindow::cast(object);
    if (window == nullptr || !window->isCornerWindow() || !mOwnerId.isNull()) return false;
    const QelCornerWindowRecord& r = window->cornerRecord();
    // Without its connected wall the window is its first leg alone, as the host builds it.
    QelDbWall* connected = nullptr;
    if (!(r.connectedLegLength > 0.0) || kvdbOpenObject(connected, r.connectedWallId, KvDb::kForRead) != Korv::eOk)
        return false;
    connected->close();
    std::unique_ptr<QelDbWindow> leg(QelDbWindow::cast(window->clone()));
    if (leg == nullptr || leg->setSize(r.connectedLegLength, window->height()) != Korv::eOk) return false;
    // Each leg's own outline: the window's at its width and the copy's at the connected leg's
    // length. Both run on from the joint at the same end of their own x (the copy is laid as
    // the window would run on past the joint), so their jambs there stand on one line once the
    // window is unfolded, and the glass turns over the shorter of the two.
    QelGeProfile first, second;
    if (plainProfile(window, first) != Korv::eOk || plainProfile(leg.get(), second) != Korv::eOk) return false;
    const QelGeRing* a = mainRing(first);
    const QelGeRing* b = mainRing(second);
    if (a == nullptr || b == nullptr) return false;
    const bool atEnd = r.jointPoint.x > window->width() / 2.0;
    if (!perimeter) {
        const double legA = trueOval(window) ? qzadapters::ellipseArea(window->width(), window->height()) : a->area();
        const double legB = trueOval(leg.get()) ? qzadapters::ellipseArea(leg->width(), leg->height()) : b->area();
        value = std::max(0.0, legA) + std::max(0.0, legB);
        return true;
    }
    const double legA = trueOval(window) ? qzadapters::ellipseLength(window->width(), window->height())
                                         : (a->isClockwise() ? 0.0 : a->length());
    const double legB = trueOval(leg.get()) ? qzadapters::ellipseLength(leg->width(), leg->height())
                                            : (b->isClockwise() ? 0.0 : b->length());
    const double shared = std::min(jambOn(*a, atEnd ? window->width() : 0.0), jambOn(*b, atEnd ? leg->width() : 0.0));
    value = legA + legB - 2.0 * shared;
    return true;
}

Korv::ErrorStatus ZevaIfFilling::getMaterial(KvDbObject* object, QelRmCString& text, bool withComponents) {
    text = L"";
    auto* geo = QelDbGeo::cast(object);
    return withFramedStyle(object, [&](QelDbFramedOpeningStyle* style) {
        CString material;
        (void)QzDbMaterialManager::instance().getMaterialText(geo, style, material,
                                                              withComponents); // no material: empty text
        text = material;
        return Korv::eOk;
    });
}

Korv::ErrorStatus ZevaIfFilling::getStyleName(KvDbObject* object, QelRmCString& text) {
    return withFramedStyle(
        object, [&](QelDbFramedOpeningStyle* style) { return qzadapters::entryName(style->objectId(), text); });
}

Korv::ErrorStatus ZevaIfFilling::getDescription(KvDbObject* object, QelRmCString& text) {
    return withFramedStyle(object, [&](QelDbFramedOpeningStyle* style) {
        text = style->description().c_str();
        return Korv::eOk;
    });
}

Korv::ErrorStatus ZevaIfFilling::getNotes(KvDbObject* object, QelRmCString& text) {
    std::wstring notes;
    const Korv::ErrorStatus es = qelarch::getNotes(object, notes);
    text = notes.c_str();
    return es;
}

Korv::ErrorStatus ZevaIfFilling::getShape(KvDbObject* object, QelOpenShape::ShapeType& type) {
    type = QelOpenShape::kRectangular;
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (o == nullptr || (QelDbWindow::cast(object) == nullptr && QelDbDoor::cast(object) == nullptr &&
                         QelDbOpening::cast(object) == nullptr))
        return Korv::eWrongClass;
    type = static_cast<QelOpenShape::ShapeType>(o->shapeCode()); // 0 when a style does not open
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getWindowType(KvDbObject* object, QelArch::WindowType& type) {
    const QelDbWindow* w = QelDbWindow::cast(object);
    if (w == nullptr) return Korv::eWrongClass;
    QelDbWindowStyle* s = nullptr;
    if (openStyle(w, s) != Korv::eOk) return Korv::eBadInput;
    type = s->windowType();
    s->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getDoorType(KvDbObject* object, QelArch::DoorType& type) {
    const QelDbDoor* d = QelDbDoor::cast(object);
    if (d == nullptr) return Korv::eWrongClass;
    QelDbDoorStyle* s = nullptr;
    if (openStyle(d, s) != Korv::eOk) return Korv::eBadInput;
    type = s->doorType();
    s->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getHeight(KvDbObject* object, double& height) {
    height = 0.0;
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (o == nullptr) return Korv::eWrongClass;
    height = o->height();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getWidth(KvDbObject* object, double& width) {
    width = 0.0;
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (o == nullptr) return Korv::eWrongClass;
    width = o->width();
    QelGeProfile leg;
    if (cornerProfile(object, leg) && !leg.isEmpty()) {
        // A corner window measured in one of its walls: the extent of its leg there.
        KvGePoint2d lo, hi;
        leg.getExtents(lo, hi);
        width = hi.x - lo.x;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getRise(KvDbObject* object, double& rise) {
    rise = 0.0;
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (o == nullptr) return Korv::eWrongClass;
    rise = o->rise();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getDepth(KvDbObject* object, double& depth) {
    if (QelDbWindow::cast(object) == nullptr && QelDbDoor::cast(object) == nullptr) return Korv::eWrongClass;
    return withFramedStyle(object, [&](QelDbFramedOpeningStyle* style) {
        depth = style->frameDepth();
        return Korv::eOk;
    });
}

double ZevaIfFilling::area(const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c) {
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

Korv::ErrorStatus ZevaIfFilling::getDinLeftOrDinRight(KvDbObject* object, QelRmCString& text) {
    const QelDbDoor* d = QelDbDoor::cast(object);
    if (d == nullptr) return Korv::eWrongClass;
    KvGePoint3d L;
    KvGeVector3d X, Y, Z;
    d->getEcs().getCoordSystem(L, X, Y, Z);
    X.normalize();
    Y.normalize();
    const KvGePoint3d P = L + Y * d->height();
    const KvGePoint3d Q = L + X * d->width();
    text = area(L, Q, P) - 1e-6 >= 1e-6 ? L"Right" : L"Left";
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFilling::getProfileId(KvDbObject* object, KvDbObjectId& id) {
    id = KvDbObjectId();
    // The shape code decides the outline, as it decides the hole the filling cuts: a profile
    // definition left on a style or opening of another shape is no outline of it.
    const bool filling = QelDbOpening::cast(object) != nullptr || QelDbWindow::cast(object) != nullptr ||
                         QelDbDoor::cast(object) != nullptr;
    if (filling && QelDbOpeningBase::cast(object)->shapeCode() != QelOpenShape::kCustom) return Korv::eOk;
    if (QelDbOpening::cast(object) != nullptr) {
        id = QelDbOpening::cast(object)->ownProfileId();
        return Korv::eOk;
    }
    const Korv::ErrorStatus es = withFramedStyle(object, [&](QelDbFramedOpeningStyle* style) {
        id = style->profileId();
        return Korv::eOk;
    });
    return es == Korv::eWrongClass ? es : Korv::eOk; // a style that does not open leaves the id null
}

Korv::ErrorStatus ZevaIfFilling::getProfile(KvDbObject* object, QelRmCString& name) {
    KvDbObjectId id;
    if (getProfileId(object, id) != Korv::eOk || id.isNull() || !id.isValid()) return Korv::eBadInput;
    return qzadapters::entryName(id, name);
}

QelOpenShape* ZevaIfFilling::getShape(KvDbObject* object) {
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    QelOpenShape::ShapeType type = QelOpenShape::kRectangular;
    if (o == nullptr || getShape(object, type) != Korv::eOk) return nullptr;
    double frameWidth = 0.0, frameDepth = 0.0;
    if (const QelDbWindow* w = QelDbWindow::cast(object)) {
        const QelOpeningFrame f = w->frameData(&frameDepth);
        frameWidth = f.frameWidth;
    } else if (const QelDbDoor* d = QelDbDoor::cast(object)) {
        const QelOpeningFrame f = d->frameData(&frameDepth);
        frameWidth = f.frameWidth;
    }
    return new QelOpenShape(type, o->width(), o->height(), o->rise(), frameWidth, frameDepth, 0.0, 0.0);
}

Korv::ErrorStatus ZevaIfFilling::getProfile(KvDbObject* object, QelGeProfile& profile) {
    profile.removeAllRings();
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (object == nullptr) return Korv::eBadInput;
    if (o == nullptr) return Korv::eWrongClass;
    if (cornerProfile(object, profile)) return Korv::eOk;
    return plainProfile(object, profile);
}

Korv::ErrorStatus ZevaIfFilling::plainProfile(KvDbObject* object, QelGeProfile& profile) {
    profile.removeAllRings();
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (o == nullptr) return Korv::eWrongClass;
    KvDbObjectId id;
    (void)getProfileId(object, id); // a shape without a profile leaves the id null
    std::unique_ptr<QelOpenShape> shape(getShape(object));
    if (shape == nullptr) return Korv::eDataMissing;
    if (id.isNull()) return shape->profile(profile) == Korv::eOk ? Korv::eOk : Korv::eDataMissing;
    // A profile definition's outline fitted to the object's width and height.
    QelDbProfileDef* def = nullptr;
    if (kvdbOpenObject(def, id, KvDb::kForRead) != Korv::eOk) return Korv::eNotApplicable;
    QelOpenShape custom(QelOpenShape::kCustom, o->width(), o->height(), 0.0, 0.0, 0.0);
    custom.setCustomProfile(def->profile());
    def->close();
    return custom.profile(profile) == Korv::eOk ? Korv::eOk : Korv::eNotApplicable;
}

bool ZevaIfFilling::trueOval(KvDbObject* object, QelGeProfile* onArcs) {
    QelOpenShape::ShapeType type = QelOpenShape::kRectangular;
    KvDbObjectId id;
    const QelDbOpeningBase* o = QelDbOpeningBase::cast(object);
    if (o == nullptr || getShape(object, type) != Korv::eOk || !QelOpenShape::isEllipse(type) ||
        getProfileId(object, id) != Korv::eOk || !id.isNull() || !(o->width() > 0.0) || !(o->height() > 0.0))
        return false;
    if (onArcs != nullptr) qzadapters::ellipseOnArcs(o->width(), o->height(), *onArcs);
    return true;
}

KvDbObjectId ZevaIfFilling::wallIdOf(const QelDbOpeningBase* opening) const {
    if (!mOwnerId.isNull()) return mOwnerId;
    return opening == nullptr ? KvDbObjectId() : opening->wallId();
}

Korv::ErrorStatus ZevaIfFilling::getWallDepth(const QelDbOpeningBase* opening, double& depth) {
    depth = 0.0;
    if (opening == nullptr) return Korv::eBadInput;
    QelDbAnchor* anchor = nullptr;
    if (opening->anchorId().isNull() || kvdbOpenObject(anchor, opening->anchorId(), KvDb::kForRead) != Korv::eOk)
        return Korv::eDataMissing;
    const bool toWall = QelDbAnchorOpeningToWall::cast(anchor) != nullptr;
    const KvDbObjectId anchored = toWall ? QelDbAnchorOpeningToWall::cast(anchor)->wallId() : KvDbObjectId();
    anchor->close();
    if (!toWall) return Korv::eOk;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, mOwnerId.isNull() ? anchored : mOwnerId, KvDb::kForRead) != Korv::eOk)
        return Korv::eDataMissing;
    depth = qzadapters::wallDepthOf(wall);
    wall->close();
    return Korv::eOk;
}

namespace {
// A corner window measured in its owner wall, in world coordinates: the joint point, the
// owner wall's face plane through the owner location, the plane the two walls meet in (through
// the point where their faces inside the corner meet and the one where those outside meet, which
// halves the corner of two walls of one thickness; oriented so that a section keeps the owner
// wall's leg) and a point of it, and the leg's direction and length from the joint.
struct Corner {
    KvGePoint3d joint, onBisector;
    KvGeVector3d up, faceNormal, leg, d1, d2;
    double legLength = 0.0;
    bool ownerIsFirst = true;
    Volumod::Plane face, bisector;
};

// Along the window's leg from the joint: the wall's end - start direction, reversed when flipped.
KvGeVector3d legDirection(const QelDbWall* wall, bool flipped) {
    const KvGeVector3d d = (wall->endPoint() - wall->startPoint()).normal();
    return flipped ? -d : d;
}

Volumod::Plane planeOf(const KvGePoint3d& p, const KvGeVector3d& n) {
    return Volumod::Plane(Volumod::Point3d(p.x, p.y, p.z), Volumod::Vector3d(n.x, n.y, n.z));
}

bool cornerOf(const QelDbWindow* window, const KvDbObjectId& owner, const KvGePoint3d& ownerLocation, Corner& out) {
    const QelCornerWindowRecord& r = window->cornerRecord();
    QelDbWall *first = nullptr, *second = nullptr;
    if (kvdbOpenObject(first, r.currentWallId, KvDb::kForRead) != Korv::eOk) return false;
    if (kvdbOpenObject(second, r.connectedWallId, KvDb::kForRead) != Korv::eOk) {
        first->close();
        return false;
    }
    out.d1 = legDirection(first, r.currentWallFlipped);
    out.d2 = legDirection(second, r.connectedWallFlipped);
    // The faces of each wall, in plan: a point of each and the wall's direction; the face
    // towards the other leg is inside the corner.
    KvGePoint3d inside[2], outside[2];
    KvGeVector3d along[2];
    const QelDbWall* walls[2] = {first, second};
    const KvGeVector3d towards[2] = {out.d2, out.d1};
    for (int k = 0; k < 2; ++k) {
        double f = 0.0, s = 0.0;
        walls[k]->faceOffsets(f, s);
        const KvGeMatrix3d wallEcs = walls[k]->getEcs();
        const bool secondInside = (wallEcs * KvGeVector3d::kYAxis).dotProduct(towards[k]) > 0.0;
        inside[k] = wallEcs * KvGePoint3d(0.0, secondInside ? s : f, 0.0);
        outside[k] = wallEcs * KvGePoint3d(0.0, secondInside ? f : s, 0.0);
        along[k] = wallEcs * KvGeVector3d::kXAxis;
    }
    first->close();
    second->close();
    out.ownerIsFirst = r.currentWallId == owner;
    const KvGeMatrix3d ecs = window->getEcs();
    out.up = (ecs * KvGeVector3d(0, 0, 1)).normal();
    out.joint = ecs * r.jointPoint;
    out.onBisector = out.joint;
    out.leg = out.ownerIsFirst ? out.d1 : out.d2;
    out.legLength = out.ownerIsFirst ? r.currentLegLength : r.connectedLegLength;
    out.faceNormal = out.leg.perpVector();
    out.face = planeOf(ownerLocation, out.faceNormal);
    KvGeVector3d n = (out.ownerIsFirst ? out.d1 : -out.d1).perpVector();
    n.rotateBy(out.d1.angleTo(out.d2, out.up) / 2.0, out.up);
    // Where the walls' faces meet in plan, inside and outside the corner: the walls are joined
    // on the line through both, also where they differ in thickness. Without both points (faces
    // in one line) the plane halving the corner stands.
    auto meet = [&](const KvGePoint3d& a, const KvGePoint3d& b, KvGePoint3d& at) {
        const double cross = along[0].x * along[1].y - along[0].y * along[1].x;
        if (std::fabs(cross) < 1e-9) return false;
        const double t = ((b.x - a.x) * along[1].y - (b.y - a.y) * along[1].x) / cross;
        at = KvGePoint3d(a.x + t * along[0].x, a.y + t * along[0].y, out.joint.z);
        return true;
    };
    KvGePoint3d in, outer;
    if (meet(inside[0], inside[1], in) && meet(outside[0], outside[1], outer) && in.distanceTo(outer) > 1e-9) {
        const KvGeVector3d joined = (outer - in).normal();
        n = out.up.crossProduct(joined).normal();
        out.onBisector = in;
    }
    if (n.dotProduct(out.leg) > 0.0) n = -n; // a section keeps the side against the normal
    out.bisector = planeOf(out.onBisector, n);
    return true;
}
} // namespace

bool ZevaIfFilling::cornerProfile(const KvDbObject* object, QelGeProfile& profile) const {
    profile.removeAllRings();
    const QelDbWindow* window = QelDbWindow::cast(object);
    if (window == nullptr || !window->isCornerWindow() || mOwnerId.isNull()) return false;
    Corner c;
    if (!cornerOf(window, mOwnerId, mOwnerLocation, c)) return false;
    // The leg: from the joint along the owner wall for its length (and as far back, to be
    // cut at the corner), deep across the wall, the window's height up from its base.
    const double depth = 2.0 * (c.legLength + window->width()) + 1.0;
    const KvGeVector3d across = c.up.crossProduct(c.leg);
    const KvGeMatrix3d toWorld =
        KvGeMatrix3d::alignCoordSys(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis,
                                    KvGeVector3d::kZAxis, c.joint, c.leg, across, c.up);
    Volumod::Body body = Volumod::Body::box(Volumod::Point3d(-depth, -depth / 2.0, 0.0),
                                            Volumod::Vector3d(depth + c.legLength, depth, window->height()));
    try {
        body.transform(Volumod::Transf3d(toWorld));
        body.section(c.face, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        body.section(c.bisector, Volumod::keepInputBodiesWhenBooleanOperationsFail());
    } catch (const Volumod::ErrorCode&) {
        return true; // a refused cut leaves no leg outline
    }
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d n = f->plane().normal();
        if (KvGeVector3d(n.x, n.y, n.z).isCodirectionalTo(c.faceNormal))
            QzDbBodyUtils::bodyFaceToProfile(f, mOwnerLocation, profile, true, false, nullptr);
    }
    return true;
}

namespace {
// Measured in the connected wall, the window's body turns round the corner into it.
void turnInto(const Corner& c, Volumod::Body& body) {
    if (c.ownerIsFirst) return;
    body.rotate(
        Volumod::Line3d(Volumod::Point3d(c.joint.x, c.joint.y, c.joint.z), Volumod::Vector3d(c.up.x, c.up.y, c.up.z)),
        c.d1.angleTo(c.d2, c.up));
}
} // namespace

void ZevaIfFilling::turnAtCorner(const QelDbOpeningBase* opening, Volumod::Body& body) const {
    const QelDbWindow* window = QelDbWindow::cast(opening);
    if (window == nullptr || body.isNull() || !window->isCornerWindow() || mOwnerId.isNull()) return;
    Corner c;
    if (!cornerOf(window, mOwnerId, mOwnerLocation, c)) return;
    turnInto(c, body);
}

bool ZevaIfFilling::inConnectedWall(const QelDbOpeningBase* opening) const {
    const QelDbWindow* window = QelDbWindow::cast(opening);
    if (window == nullptr || !window->isCornerWindow() || mOwnerId.isNull()) return false;
    Corner c;
    return cornerOf(window, mOwnerId, mOwnerLocation, c) && !c.ownerIsFirst;
}

std::unique_ptr<QelDbWindow> ZevaIfFilling::connectedLeg(const QelDbOpeningBase* opening) const {
    const QelDbWindow* window = QelDbWindow::cast(opening);
    if (window == nullptr || !window->isCornerWindow() || mOwnerId.isNull()) return nullptr;
    Corner c;
    if (!cornerOf(window, mOwnerId, mOwnerLocation, c) || c.ownerIsFirst) return nullptr;
    std::unique_ptr<QelDbWindow> leg(QelDbWindow::cast(window->clone()));
    if (leg == nullptr || leg->setSize(c.legLength, window->height()) != Korv::eOk) return nullptr;
    // Along the window's own X the current leg runs from the joint either way: the copy
    // ends at the joint where the window does, and reaches the connected leg's length
    // from it before it is turned.
    const KvGeMatrix3d ecs = window->getEcs();
    const KvGeVector3d along = ecs.inverse() * c.d1;
    const double jointX = window->cornerRecord().jointPoint.x;
    const double start = along.x < 0.0 ? jointX - c.legLength : jointX;
    if (leg->setEcs(ecs * KvGeMatrix3d::translation(KvGeVector3d(start, 0.0, 0.0))) != Korv::eOk) return nullptr;
    return leg;
}

bool ZevaIfFilling::legCutOnFace(const QelDbOpeningBase* opening, const QelDbWall* wall, double faceY, double& x,
                                 bool& keepBelow) const {
    const QelDbWindow* window = QelDbWindow::cast(opening);
    if (window == nullptr || wall == nullptr || !window->isCornerWindow() || mOwnerId.isNull()) return false;
    Corner c;
    if (!cornerOf(window, mOwnerId, mOwnerLocation, c)) return false;
    // The measured leg's own coordinates in the drawing: the window's, or for the connected wall
    // its copy's (moved along the current wall, then turned round the corner).
    KvGeMatrix3d legToWorld = window->getEcs();
    if (!c.ownerIsFirst) {
        const std::unique_ptr<QelDbWindow> leg = connectedLeg(opening);
        if (leg == nullptr) return false;
        legToWorld = KvGeMatrix3d::rotation(c.d1.angleTo(c.d2, c.up), c.up, c.joint) * leg->getEcs();
    }
    const KvGeMatrix3d worldToLeg = legToWorld.inverse();
    const KvGeVector3d n(c.bisector.normal().x, c.bisector.normal().y, c.bisector.normal().z);
    // The face's line in plan, from (0, faceY) along the wall's x, meets the plane at t.
    const KvGeMatrix3d wallToWorld = wall->getEcs();
    const KvGePoint3d from = wallToWorld * KvGePoint3d(0.0, faceY, 0.0);
    const KvGeVector3d along = wallToWorld * KvGeVector3d::kXAxis;
    const double rate = n.dotProduct(along);
    if (std::fabs(rate) < 1e-12) return false;
    const double t = -n.dotProduct(from - c.onBisector) / rate;
    x = (worldToLeg * (from + along * t)).x;
    // The cut keeps the side against the plane's normal: the side the leg's own x falls to when
    // the normal points along it.
    keepBelow = n.dotProduct(legToWorld * KvGeVector3d::kXAxis) > 0.0;
    return true;
}

bool ZevaIfFilling::secondFaceInsideCorner(const QelDbOpeningBase* opening, const QelDbWall* wall, bool& inside) const {
    const QelDbWindow* window = QelDbWindow::cast(opening);
    if (window == nullptr || wall == nullptr || !window->isCornerWindow() || mOwnerId.isNull()) return false;
    Corner c;
    if (!cornerOf(window, mOwnerId, mOwnerLocation, c)) return false;
    // The other leg runs from the joint to the inner side of this wall.
    const KvGeVector3d other = wall->objectId() == window->cornerRecord().currentWallId ? c.d2 : c.d1;
    const double towards = (wall->getEcs() * KvGeVector3d::kYAxis).dotProduct(other);
    if (std::fabs(towards) < 1e-9) return false;
    inside = towards > 0.0;
    return true;
}

bool ZevaIfFilling::cutAtCorner(const QelDbOpeningBase* opening, Volumod::Body& body) const {
    const QelDbWindow* window = QelDbWindow::cast(opening);
    if (window == nullptr || body.isNull() || !window->isCornerWindow() || mOwnerId.isNull()) return false;
    Corner c;
    if (!cornerOf(window, mOwnerId, mOwnerLocation, c)) return false;
    const Volumod::Body kept(body);
    try {
        turnInto(c, body);
        body.section(c.bisector, Volumod::keepInputBodiesWhenBooleanOperationsFail());
    } catch (const Volumod::ErrorCode&) {
        body = kept; // a refused cut keeps the whole body
        return false;
    }
    return true;
}

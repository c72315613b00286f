// Walls and openings.
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelOpenShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelbase/QelDbVarsFaceting.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbWall, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS(QelDbOpeningBase, QelDbGeo)
KV_DEFINE_MEMBERS_CREATABLE(QelDbOpening, QelDbOpeningBase, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kWallVersion = 8; // 4: the clean-up radius; 5: normal, justification, graph line, interferences,
                                        // floor line; 7: the second body-part list; 8: the roof line
// 6: the cutting references
constexpr Korv::Int16 kOpeningVersion = 4; // 2: rise, frame flag, own shape and profile; 3: splay; 4: its depth, rebate

using qelarch::finitePositive;

// Centre and radius of the arc start -> end with the bulge.
void arcCentre(const KvGePoint3d& a, const KvGePoint3d& b, double bulge, KvGePoint3d& c, double& r) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double d = std::hypot(dx, dy);
    double h = (d / 2.0) * (1.0 - bulge * bulge) / (2.0 * bulge);
    c.set((a.x + b.x) / 2.0 - dy / d * h, (a.y + b.y) / 2.0 + dx / d * h, a.z);
    r = std::hypot(a.x - c.x, a.y - c.y);
}
} // namespace

QelDbWall::QelDbWall() { mComps.push_back({L"Wall", mWidth, -mWidth / 2.0, 1, L""}); }
QelDbWall::~QelDbWall() = default;

Korv::ErrorStatus QelDbWall::set(const KvGePoint3d& start, const KvGePoint3d& end, double width, double height,
                                 double bulge) {
    if (std::hypot(end.x - start.x, end.y - start.y) < 1e-9 || !finitePositive(width) || !finitePositive(height) ||
        !std::isfinite(bulge))
        return Korv::eBadInput;
    assertWriteEnabled();
    bool defaultComps = mComps.size() == 1 && mComps[0].name == L"Wall" && mComps[0].width == mWidth;
    mStart = start;
    mEnd = KvGePoint3d(end.x, end.y, start.z);
    mWidth = width;
    mHeight = height;
    mBulge = bulge;
    if (defaultComps) mComps = {{L"Wall", width, -width / 2.0, 1, L""}};
    updateEcs();
    return Korv::eOk;
}

void QelDbWall::updateEcs() {
    KvGeVector3d x = direction();
    KvGeVector3d z(0, 0, 1);
    KvGeMatrix3d m;
    m.setCoordSystem(mStart, x, z.crossProduct(x), z);
    // Refused only for a wall of no length, which keeps its former system.
    (void)QelDbGeo::setEcs(m);
}

KvGeVector3d QelDbWall::direction() const {
    KvGeVector3d d(mEnd.x - mStart.x, mEnd.y - mStart.y, 0);
    double l = d.length();
    return l > 0 ? d / l : KvGeVector3d(1, 0, 0);
}

double QelDbWall::length() const {
    double chord = std::hypot(mEnd.x - mStart.x, mEnd.y - mStart.y);
    if (mBulge == 0.0) return chord;
    KvGePoint3d c;
    double r = 0;
    arcCentre(mStart, mEnd, mBulge, c, r);
    return r * std::fabs(4.0 * std::atan(mBulge));
}

KvGeCircArc3d* QelDbWall::getBaselineArc() const {
    if (mBulge == 0.0) return nullptr;
    double dx = mEnd.x - mStart.x, dy = mEnd.y - mStart.y;
    double d = std::hypot(dx, dy);
    double s = mBulge * d / 2.0;
    KvGePoint3d mid((mStart.x + mEnd.x) / 2.0 + dy / d * s, (mStart.y + mEnd.y) / 2.0 - dx / d * s, mStart.z);
    return new KvGeCircArc3d(mStart, mid, mEnd);
}

Korv::ErrorStatus QelDbWall::setComponents(const std::vector<QelWallComponent>& comps) {
    if (comps.empty()) return Korv::eBadInput;
    for (const QelWallComponent& c : comps)
        if (!std::isfinite(c.width) || c.width < 0.0 || !std::isfinite(c.edgeOffset)) return Korv::eBadInput;
    std::vector<QelWallComponent> next = comps;
    Korv::UInt16 nextId = 1;
    if (!qelarch::assignComponentIds(next, nextId)) return Korv::eBadInput;
    assertWriteEnabled();
    mComps = std::move(next);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::addOpening(KvDbObjectId opening) {
    if (opening.isNull()) return Korv::eNullId;
    for (const KvDbObjectId& o : mOpenings)
        if (o == opening) return Korv::eOk;
    assertWriteEnabled();
    mOpenings.push_back(opening);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::removeOpening(KvDbObjectId opening) {
    for (size_t i = 0; i < mOpenings.size(); ++i)
        if (mOpenings[i] == opening) {
            assertWriteEnabled();
            mOpenings.erase(mOpenings.begin() + static_cast<long>(i));
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}

std::vector<KvDbObjectId> QelDbWall::anchoredOpenings() const {
    assertReadEnabled();
    std::vector<KvDbObjectId> ids;
    auto once = [&ids](const KvDbObjectId& o) {
        if (!o.isNull() && std::find(ids.begin(), ids.end(), o) == ids.end()) ids.push_back(o);
    };
    for (const KvDbObjectId& o : mOpenings) {
        once(o);
        // The doors, windows and openings in the cells of an assembly in the wall follow it.
        KvDbObjectPointer<QelDbGridAssembly> assembly(o, KvDb::kForRead);
        if (assembly.openStatus() != Korv::eOk) continue;
        for (const QelGridCell& cell : assembly->cells()) {
            KvDbObjectPointer<QelDbOpeningBase> held(cell.infillId, KvDb::kForRead);
            if (held.openStatus() == Korv::eOk) once(cell.infillId);
        }
    }
    return ids;
}

Korv::ErrorStatus QelDbWall::getAttachedItem(int index, QelWallAttachedItem& item) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mItems.size())) return Korv::eInvalidIndex;
    item = mItems[static_cast<size_t>(index)];
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::addAttachedItem(int kind, KvDbObjectId object) {
    if (object.isNull()) return Korv::eNullId;
    if (kind < 0) return Korv::eBadInput;
    assertWriteEnabled();
    mItems.push_back({kind, object});
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::removeAttachedItem(int index) {
    if (index < 0 || index >= static_cast<int>(mItems.size())) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mItems.erase(mItems.begin() + index);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::grossBodyLocal(Volumod::Body& body) const {
    body.init(true);
    if (mBulge == 0.0) {
        // Justification 0 puts the body on the base line's left, 2 and 3 on its right.
        const double left = mJustification == 0 ? 0.0 : mJustification == 1 ? -mWidth / 2.0 : -mWidth;
        if ((mFloorLine || mRoofLine) && cutLineBody(body, left, mWidth)) return Korv::eOk;
        body = Volumod::Body::box(Volumod::Point3d(0, left, 0), Volumod::Vector3d(length(), mWidth, mHeight));
        return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
    }
    KvGePoint3d c;
    double r = 0;
    arcCentre(mStart, mEnd, mBulge, c, r);
    if (r <= mWidth / 2.0) return Korv::eBadInput;
    auto at = [&](const KvGePoint3d& p, double rr) {
        return KvGePoint2d(c.x + (p.x - c.x) * rr / r, c.y + (p.y - c.y) * rr / r);
    };
    double ro = r + mWidth / 2.0, ri = r - mWidth / 2.0;
    std::vector<KvGePoint2d> poly;
    const int chords = qelarch::curvedWallChordsPerTurn(database());
    qelarch::sampleSegment(at(mStart, ro), at(mEnd, ro), mBulge, chords, poly);
    poly.push_back(at(mEnd, ro));
    qelarch::sampleSegment(at(mEnd, ri), at(mStart, ri), -mBulge, chords, poly);
    poly.push_back(at(mStart, ri));
    Volumod::Body world = qelarch::prism(poly, mStart.z, mHeight);
    if (world.isNull()) return Korv::eModelerFailed;
    world.transform(Volumod::Transf3d(getEcs().inverse()));
    body = world;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::getBottomAndTopElevation(double& bottom, double& top) const {
    bottom = top = 0.0;
    Volumod::Body body;
    if (bodyLocal(body) != Korv::eOk || body.isNull()) return Korv::eBadInput;
    const Volumod::Interval3d box = body.interval();
    if (box.isEmpty()) return Korv::eBadInput;
    bottom = box.lower().z;
    top = box.upper().z;
    return Korv::eOk;
}

namespace {
struct WallBodyMemo {
    int scopes = 0;
    int framedScopes = 0;                                   // framed-body memos alone (QelFramedBodyMemo)
    std::map<int64_t, Volumod::Body> bodies;                // by the wall's object id
    std::map<qelarch::FramedBodyKey, Volumod::Body> framed; // openings' bodies by their sizes
};
WallBodyMemo& wallBodyMemo() {
    static WallBodyMemo memo;
    return memo;
}

QelOpenShape outlineShape(const QelDbOpeningBase& o, double width, double height, double rise);
std::vector<KvGePoint2d> holeOutline(const QelOpenShape& shape, double width, double height);
bool steppedConnectedLeg(const QelDbWall& wall, const QelDbWindow& window, const KvGeMatrix3d& legToWorld,
                         double length, bool jointAtEnd, bool sameSecond, Volumod::Body& hole);

// The leg a corner window has in the wall it turns into (the wall lists the window, anchored in
// the other), in the wall's own coordinates: the window's outline at the leg's length, through
// the whole wall, turned round the corner into it. The leg is laid along the window's own x
// where it ends at the joint, so that it takes the outline the window would have there, then
// turned from the first wall's direction into the second's. It is not cut at the plane halving
// the corner: the wall's mitred end lies in that plane, so the wall keeps nothing beyond it to
// lose, and a hole ending in the wall's own end face would leave the modeler coplanar faces.
// False for any other opening anchored elsewhere.
bool connectedLegHole(const QelDbWall& wall, const QelDbOpeningBase& opening, Volumod::Body& hole) {
    const QelDbWindow* window = QelDbWindow::cast(&opening);
    if (window == nullptr || !window->isCornerWindow() || wall.baselineKind() != 1) return false;
    const QelCornerWindowRecord& r = window->cornerRecord();
    if (r.connectedWallId != wall.objectId() || !(r.connectedLegLength > 0.0)) return false;
    QelDbWall* first = nullptr;
    if (kvdbOpenObject(first, r.currentWallId, KvDb::kForRead) != Korv::eOk) return false;
    const KvGeVector3d d1 = r.currentWallFlipped ? -first->direction() : first->direction();
    const KvGeVector3d firstSide = first->getEcs() * KvGeVector3d::kYAxis;
    first->close();
    const KvGeVector3d d2 = r.connectedWallFlipped ? -wall.direction() : wall.direction();
    const KvGeMatrix3d ecs = window->getEcs();
    const KvGeVector3d up = (ecs * KvGeVector3d::kZAxis).normal();
    const KvGePoint3d joint = ecs * r.jointPoint;
    const double length = r.connectedLegLength, height = window->height();
    const double start = (ecs.inverse() * d1).x < 0.0 ? r.jointPoint.x - length : r.jointPoint.x;
    const double turn = d1.angleTo(d2, up);
    const KvGeMatrix3d toWorld =
        KvGeMatrix3d::rotation(turn, up, joint) * ecs * KvGeMatrix3d::translation(KvGeVector3d(start, 0.0, 0.0));
    // A splay or rebate stands at the leg's free jamb, on the face on the same side of the corner
    // as the window's in its own wall (turning the leg round the corner swaps the sides).
    const bool sameSecond =
        (firstSide.dotProduct(d2) > 0.0) == ((wall.getEcs() * KvGeVector3d::kYAxis).dotProduct(d1) > 0.0);
    if (steppedConnectedLeg(wall, *window, toWorld, length, start < r.jointPoint.x, sameSecond, hole)) return true;
    const std::vector<KvGePoint2d> outline =
        holeOutline(outlineShape(opening, length, height, opening.rise()), length, height);
    // The outline's prism along z, stood up so that its depth runs across the window's x.
    const double reach = 2.0 * wall.width() + 1.0;
    hole = qelarch::prism(outline, -reach, 2.0 * reach);
    if (hole.isNull()) return false;
    KvGeMatrix3d standUp;
    standUp.setCoordSystem(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kZAxis, -KvGeVector3d::kYAxis);
    hole.transform(Volumod::Transf3d(toWorld * standUp));
    hole.transform(Volumod::Transf3d(wall.worldToWall()));
    return true;
}

// Where the walls cross at a corner window, the window's opening runs on past the joint to the
// wall's mitred end, so that no post of wall stands in the corner between sill and head: the
// leg's outline where it meets the joint (its edge on the joint's line), swept away from the
// leg through the whole wall. A wall's body holds nothing beyond the joint but its mitred end,
// so this takes exactly that end's part there; a wall that ends square on the joint loses
// nothing to it. False for any other opening, or an outline that has no edge at the joint.
bool openCornerBox(const QelDbWall& wall, const QelDbOpeningBase& opening, Volumod::Body& box) {
    const QelDbWindow* window = QelDbWindow::cast(&opening);
    if (window == nullptr || !window->isCornerWindow() || wall.baselineKind() != 1) return false;
    const QelCornerWindowRecord& r = window->cornerRecord();
    const bool current = r.currentWallId == wall.objectId();
    if (!current && r.connectedWallId != wall.objectId()) return false;
    const double length = current ? window->width() : r.connectedLegLength;
    if (!(length > 0.0)) return false;
    const KvGeMatrix3d ecs = window->getEcs();
    KvGeMatrix3d legToWorld = ecs;
    bool jointAtEnd = r.jointPoint.x > length / 2.0;
    double otherWidth = 0.0;
    QelDbWall* other = nullptr;
    if (kvdbOpenObject(other, current ? r.connectedWallId : r.currentWallId, KvDb::kForRead) != Korv::eOk) return false;
    otherWidth = other->width();
    if (!current) {
        // As connectedLegHole lays the leg: along the window's own x, then turned into the wall.
        const KvGeVector3d d1 = r.currentWallFlipped ? -other->direction() : other->direction();
        const KvGeVector3d d2 = r.connectedWallFlipped ? -wall.direction() : wall.direction();
        const KvGeVector3d up = (ecs * KvGeVector3d::kZAxis).normal();
        const double start = (ecs.inverse() * d1).x < 0.0 ? r.jointPoint.x - length : r.jointPoint.x;
        jointAtEnd = start < r.jointPoint.x;
        legToWorld = KvGeMatrix3d::rotation(d1.angleTo(d2, up), up, ecs * r.jointPoint) * ecs *
                     KvGeMatrix3d::translation(KvGeVector3d(start, 0.0, 0.0));
    }
    other->close();
    const double jointX = jointAtEnd ? length : 0.0;
    const std::vector<KvGePoint2d> outline =
        holeOutline(outlineShape(opening, length, window->height(), opening.rise()), length, window->height());
    double low = 1e300, high = -1e300;
    for (const KvGePoint2d& p : outline)
        if (std::fabs(p.x - jointX) <= 1e-9 * std::max(1.0, length)) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
    if (!(high > low)) return false;
    const double reach = 2.0 * (wall.width() + otherWidth) + 1.0;
    box = Volumod::Body::box(Volumod::Point3d(jointAtEnd ? jointX : jointX - reach, -reach, low),
                             Volumod::Vector3d(reach, 2.0 * reach, high - low));
    box.transform(Volumod::Transf3d(wall.worldToWall() * legToWorld));
    return true;
}

// The corner box past a corner window's joint, taken from the wall body the window's leg has
// just been cut from (a refused cut leaves that part standing, as a refused hole does).
void openCorner(const QelDbWall& wall, const KvDbObjectId& id, Volumod::Body& body) {
    QelDbOpeningBase* o = nullptr;
    if (body.isNull() || kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) return;
    Volumod::Body box;
    const bool opens = openCornerBox(wall, *o, box);
    o->close();
    if (!opens) return;
    // The box starts on the plane the leg's hole ends in, turned there by the same rotation but
    // a rounding off it: such faces are put on each other, so no sliver of the hole's end is left.
    Volumod::BoolOptions options;
    options.snapNearlyCoincidentFaces = true;
    try {
        Volumod::Body rest = body.boolOper(box, Volumod::kBoolOperSubtract, options, true);
        body = std::move(rest);
    } catch (...) {
        // The mitred end stays.
    }
}
} // namespace

QelWallBodyMemo::QelWallBodyMemo() { ++wallBodyMemo().scopes; }

QelWallBodyMemo::~QelWallBodyMemo() {
    WallBodyMemo& memo = wallBodyMemo();
    if (--memo.scopes == 0) {
        memo.bodies.clear();
        if (memo.framedScopes == 0) memo.framed.clear();
    }
}

QelFramedBodyMemo::QelFramedBodyMemo() { ++wallBodyMemo().framedScopes; }

QelFramedBodyMemo::~QelFramedBodyMemo() {
    WallBodyMemo& memo = wallBodyMemo();
    if (--memo.framedScopes == 0 && memo.scopes == 0) memo.framed.clear();
}

bool qelarch::FramedBodyKey::operator<(const FramedBodyKey& o) const {
    return std::tie(width, height, frameWidth, sashWidth, depth, frame, sash, glass) <
           std::tie(o.width, o.height, o.frameWidth, o.sashWidth, o.depth, o.frame, o.sash, o.glass);
}

bool qelarch::keptFramedBody(const FramedBodyKey& key, Volumod::Body& body) {
    const WallBodyMemo& memo = wallBodyMemo();
    if (memo.scopes == 0 && memo.framedScopes == 0) return false;
    const auto it = memo.framed.find(key);
    if (it == memo.framed.end()) return false;
    body = it->second;
    return true;
}

void qelarch::keepFramedBody(const FramedBodyKey& key, const Volumod::Body& body) {
    WallBodyMemo& memo = wallBodyMemo();
    if (memo.scopes > 0 || memo.framedScopes > 0) memo.framed.emplace(key, body);
}

Korv::ErrorStatus QelDbWall::bodyLocal(Volumod::Body& body) const {
    WallBodyMemo& memo = wallBodyMemo();
    const bool kept = memo.scopes > 0 && !objectId().isNull();
    if (kept) {
        const auto it = memo.bodies.find(objectId().asOldId());
        if (it != memo.bodies.end()) {
            body = it->second;
            return Korv::eOk;
        }
    }
    const Korv::ErrorStatus es = ownBodyLocal(body);
    if (kept && es == Korv::eOk) memo.bodies.emplace(objectId().asOldId(), body);
    return es;
}

Korv::ErrorStatus QelDbWall::ownBodyLocal(Volumod::Body& body) const {
    Korv::ErrorStatus es = Korv::eOk;
    if (qelarch::joinedGrossBody(*this, body)) {
        // A joined wall keeps its corners; its roof line cuts the top, run on past its ends.
        Volumod::Body under;
        const double left = mJustification == 0 ? 0.0 : mJustification == 1 ? -mWidth / 2.0 : -mWidth;
        const double beyond = 10.0 * mWidth + 1.0; // past any corner a join reaches into
        if (mRoofLine && cutLineBody(under, left - beyond, mWidth + 2.0 * beyond, beyond)) {
            try {
                body *= under;
            } catch (...) {
                es = grossBodyLocal(body);
            }
        }
    } else {
        es = grossBodyLocal(body);
    }
    if (es == Korv::eOk) es = qelarch::applyWallParts(*this, body);
    if (es != Korv::eOk || !mOpeningSwitch) return es;
    for (const KvDbObjectId& id : mOpenings) {
        QelDbWindowAssembly* assembly = nullptr;
        if (baselineKind() == 1 && kvdbOpenObject(assembly, id, KvDb::kForRead) == Korv::eOk) {
            Volumod::Body hole;
            const bool cuts = assembly->holeInWall(mWidth, hole) == Korv::eOk;
            assembly->close();
            if (cuts) {
                try {
                    body -= hole;
                } catch (...) {
                    // As for an opening: the wall stays whole.
                }
            }
            continue;
        }
        QelDbOpeningBase* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) continue;
        Volumod::Body hole;
        if (o->wallId() != objectId() && connectedLegHole(*this, *o, hole)) {
            o->close();
            try {
                body -= hole;
            } catch (...) {
                // As for an opening: the wall stays whole.
            }
            openCorner(*this, id, body);
            continue;
        }
        double first = 0.0, second = 0.0;
        faceOffsets(first, second);
        Korv::ErrorStatus hs = o->holeInWall(mWidth, first, second, hole, qelarch::holeBeyondFaces(*this, *o));
        if (hs == Korv::eOk) qelarch::placeHoleInWall(*this, *o, hole);
        o->close();
        if (hs != Korv::eOk || hole.isNull()) continue;
        try {
            body -= hole;
        } catch (...) {
            // A refused subtraction leaves the wall without that opening.
        }
        openCorner(*this, id, body);
    }
    return Korv::eOk;
}

namespace {
// A cut line as filed: whether there is one, then its base height, length and vertices.
void writeCutLine(KvDbDwgFiler* f, const QelWallCutLine* line) {
    f->writeBool(line != nullptr);
    if (line == nullptr) return;
    f->writeDouble(line->baseHeight());
    f->writeDouble(line->length());
    f->writeInt32(line->numVertices());
    for (int i = 0; i < line->numVertices(); ++i) {
        QelWallCutLineVertex v;
        (void)line->getVertex(i, v);
        f->writeDouble(v.position);
        f->writeInt16(static_cast<Korv::Int16>(v.positionReference));
        f->writeDouble(v.height);
        f->writeInt16(static_cast<Korv::Int16>(v.heightReference));
    }
}

// The line writeCutLine filed (null when none); a line the wall would not take is corrupt.
Korv::ErrorStatus readCutLine(KvDbDwgFiler* f, QelWallCutLine::Kind kind, std::unique_ptr<QelWallCutLine>& line) {
    line.reset();
    bool has = false;
    f->readBool(&has);
    if (f->filerStatus() != Korv::eOk || !has) return f->filerStatus();
    double base = 0.0, len = 0.0;
    Korv::Int32 n = 0;
    f->readDouble(&base);
    f->readDouble(&len);
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    auto read = std::make_unique<QelWallCutLine>(kind);
    if (n < 2 || n > 100000 || read->initialize(base, len) != Korv::eOk) return Korv::eFileCorrupt;
    for (int i = 0; i < n; ++i) {
        QelWallCutLineVertex v;
        Korv::Int16 posRef = 0, heightRef = 2;
        f->readDouble(&v.position);
        f->readInt16(&posRef);
        f->readDouble(&v.height);
        f->readInt16(&heightRef);
        v.positionReference = posRef;
        v.heightReference = heightRef;
        const Korv::ErrorStatus es = i < 2 ? read->setVertex(i, v) : read->insertVertexAt(i, v);
        if (es != Korv::eOk || !read->isVertexValid(i)) return Korv::eFileCorrupt;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    line = std::move(read);
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus QelDbWall::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kWallVersion);
    f->writePoint3d(mStart);
    f->writePoint3d(mEnd);
    f->writeDouble(mBulge);
    f->writeDouble(mWidth);
    f->writeDouble(mHeight);
    f->writeInt32(static_cast<Korv::Int32>(mComps.size()));
    for (const QelWallComponent& c : mComps) {
        f->writeString(c.name);
        f->writeDouble(c.width);
        f->writeDouble(c.edgeOffset);
        f->writeUInt16(c.id);
        f->writeString(c.material);
    }
    f->writeInt32(static_cast<Korv::Int32>(mOpenings.size()));
    for (const KvDbObjectId& o : mOpenings) f->writeHardPointerId(KvDbHardPointerId(o));
    f->writeBool(mCleanupOff);
    f->writeSoftPointerId(KvDbSoftPointerId(mCleanupGroup));
    f->writeInt32(static_cast<Korv::Int32>(mConnections.size()));
    for (const QelWallConnection& c : mConnections) {
        f->writeSoftPointerId(KvDbSoftPointerId(c.other));
        f->writeInt16(static_cast<Korv::Int16>(c.position));
        f->writeInt16(static_cast<Korv::Int16>(c.otherPosition));
    }
    f->writeInt32(static_cast<Korv::Int32>(mModifiers.size()));
    for (const QelBodyModifier& m : mModifiers) {
        f->writeInt16(static_cast<Korv::Int16>(m.opCode));
        f->writeUInt16(m.componentId);
        f->writeSoftPointerId(KvDbSoftPointerId(m.profileDef));
        if (!m.isSweep()) qelbase::writeBody(f, m.body);
    }
    f->writeInt32(static_cast<Korv::Int32>(mItems.size()));
    for (const QelWallAttachedItem& item : mItems) {
        f->writeInt32(item.kind);
        f->writeSoftPointerId(KvDbSoftPointerId(item.object));
    }
    f->writeDouble(mCleanupRadius);
    f->writeVector3d(mNormal);
    f->writeInt16(static_cast<Korv::Int16>(mJustification));
    f->writeBool(mGraphLine);
    f->writeInt32(static_cast<Korv::Int32>(mInterferences.size()));
    for (const QelWallInterference& i : mInterferences) f->writeSoftPointerId(KvDbSoftPointerId(i.object));
    writeCutLine(f, mFloorLine.get());
    writeCutReferences(f);
    qelarch::writeBodyParts(f, mJoinParts);
    writeCutLine(f, mRoofLine.get());
    return f->filerStatus();
}

Korv::ErrorStatus QelDbWall::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kWallVersion, version); ves != Korv::eOk) return ves;
    mCutReferences.clear();
    mJoinParts.clear();
    mRoofLine.reset();
    f->readPoint3d(&mStart);
    f->readPoint3d(&mEnd);
    f->readDouble(&mBulge);
    f->readDouble(&mWidth);
    f->readDouble(&mHeight);
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 10000) return Korv::eFileCorrupt;
    mComps.clear();
    for (int i = 0; i < n; ++i) {
        QelWallComponent c;
        f->readString(c.name);
        f->readDouble(&c.width);
        f->readDouble(&c.edgeOffset);
        if (version >= 2) {
            f->readUInt16(&c.id);
            f->readString(c.material);
        } else {
            c.id = static_cast<Korv::UInt16>(i + 1);
        }
        mComps.push_back(c);
    }
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    mOpenings.clear();
    for (int i = 0; i < n; ++i) {
        KvDbHardPointerId o;
        f->readHardPointerId(&o);
        mOpenings.push_back(o);
    }
    mConnections.clear();
    mModifiers.clear();
    mItems.clear();
    mCleanupRadius = 0.0;
    mCleanupOff = false;
    mCleanupGroup = KvDbObjectId();
    if (version < 2) return f->filerStatus();
    f->readBool(&mCleanupOff);
    KvDbSoftPointerId group;
    f->readSoftPointerId(&group);
    mCleanupGroup = group;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    for (int i = 0; i < n; ++i) {
        KvDbSoftPointerId other;
        Korv::Int16 pos = 0, otherPos = 0;
        f->readSoftPointerId(&other);
        f->readInt16(&pos);
        f->readInt16(&otherPos);
        mConnections.push_back({other, pos, otherPos});
    }
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    for (int i = 0; i < n; ++i) {
        QelBodyModifier m;
        Korv::Int16 op = 0;
        KvDbSoftPointerId def;
        f->readInt16(&op);
        f->readUInt16(&m.componentId);
        f->readSoftPointerId(&def);
        m.opCode = op;
        m.profileDef = def;
        if (!m.isSweep()) qelbase::readBody(f, m.body);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        mModifiers.push_back(std::move(m));
    }
    if (version < 3) return f->filerStatus();
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    for (int i = 0; i < n; ++i) {
        Korv::Int32 kind = 0;
        KvDbSoftPointerId object;
        f->readInt32(&kind);
        f->readSoftPointerId(&object);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        mItems.push_back({kind, object});
    }
    if (version < 4) return f->filerStatus();
    double radius = 0.0;
    f->readDouble(&radius);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (!std::isfinite(radius) || radius < 0.0) return Korv::eFileCorrupt;
    mCleanupRadius = radius;
    mNormal = KvGeVector3d(0, 0, 1);
    mJustification = 1;
    mGraphLine = false;
    mInterferences.clear();
    mFloorLine.reset();
    if (version < 5) return Korv::eOk;
    KvGeVector3d normal;
    Korv::Int16 justification = 1;
    bool graphLine = false;
    f->readVector3d(&normal);
    f->readInt16(&justification);
    f->readBool(&graphLine);
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (justification < 0 || justification > 3 || n < 0 || n > 100000 || !(normal.length() > 1e-12))
        return Korv::eFileCorrupt;
    std::vector<QelWallInterference> interferences;
    for (int i = 0; i < n; ++i) {
        KvDbSoftPointerId object;
        f->readSoftPointerId(&object);
        interferences.push_back({object});
    }
    std::unique_ptr<QelWallCutLine> floor;
    if (Korv::ErrorStatus ls = readCutLine(f, QelWallCutLine::kFloorLine, floor); ls != Korv::eOk) return ls;
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mNormal = normal;
    mJustification = justification;
    mGraphLine = graphLine;
    mInterferences = std::move(interferences);
    mFloorLine = std::move(floor);
    if (version < 6) return Korv::eOk;
    if (Korv::ErrorStatus rs = readCutReferences(f); rs != Korv::eOk || version < 7) return rs;
    if (Korv::ErrorStatus bs = qelarch::readBodyParts(f, mJoinParts); bs != Korv::eOk || version < 8) return bs;
    return readCutLine(f, QelWallCutLine::kRoofLine, mRoofLine);
}

Korv::ErrorStatus QelDbWall::setCleanupRadius(double radius) {
    if (!std::isfinite(radius) || radius < 0.0) return Korv::eBadInput;
    assertWriteEnabled();
    mCleanupRadius = radius;
    return Korv::eOk;
}

// ---- openings -----------------------------------------------------------------------------------

QelDbOpeningBase::QelDbOpeningBase() = default;
QelDbOpeningBase::~QelDbOpeningBase() = default;
QelDbOpening::QelDbOpening() = default;
QelDbOpening::~QelDbOpening() = default;

Korv::ErrorStatus QelDbOpeningBase::setSize(double width, double height) {
    if (!finitePositive(width) || !finitePositive(height)) return Korv::eBadInput;
    assertWriteEnabled();
    mWidth = width;
    mHeight = height;
    return Korv::eOk;
}

namespace qelarch {
KvGePoint3d baselinePointAt(const QelDbWall& wall, double length) {
    const KvGePoint3d start = wall.startPoint();
    if (wall.baselineKind() == 1) return start + wall.direction() * length;
    KvGePoint3d c;
    double r = 0;
    arcCentre(start, wall.endPoint(), wall.bulge(), c, r);
    const double a = std::atan2(start.y - c.y, start.x - c.x) + (wall.bulge() > 0.0 ? 1.0 : -1.0) * length / r;
    return KvGePoint3d(c.x + r * std::cos(a), c.y + r * std::sin(a), start.z);
}

Korv::ErrorStatus placeInWall(const QelDbWall& wall, double offset, double width, double sill, KvGeMatrix3d& ecs) {
    if (wall.baselineKind() == 1) {
        ecs = wall.getEcs() * KvGeMatrix3d::translation(KvGeVector3d(offset, 0, sill));
        return Korv::eOk;
    }
    // In a curved wall the left edge stands on the baseline at the arc length `offset`;
    // the object runs along the chord to the point one width further on.
    KvGeVector3d wx, wy, wz;
    wall.getAxes(wx, wy, wz);
    const KvGePoint3d left = baselinePointAt(wall, offset);
    KvGeVector3d x = baselinePointAt(wall, offset + width) - left;
    x -= wz * wz.dotProduct(x);
    if (x.isZeroLength()) return Korv::eBadInput;
    x.normalize();
    ecs.setCoordSystem(left + wz * sill, x, wz.crossProduct(x), wz);
    return Korv::eOk;
}

double holeBeyondFaces(const QelDbWall& wall, const QelDbOpeningBase& opening) {
    if (wall.baselineKind() == 1) return 0.0;
    const std::unique_ptr<KvGeCircArc3d> arc(wall.getBaselineArc());
    if (arc == nullptr) return 0.0;
    double first = 0.0, second = 0.0;
    wall.faceOffsets(first, second);
    // The farthest face's circle stands off the plane across the chord by at most its sagitta
    // over the hole's width, the splay at both jambs included.
    const double r = arc->radius() + std::max(std::fabs(first), std::fabs(second));
    const double span = opening.width() + 2.0 * opening.splay();
    return r * (1.0 - std::cos(std::min(M_PI / 2.0, span / r)));
}

void placeHoleInWall(const QelDbWall& wall, const QelDbOpeningBase& opening, Volumod::Body& hole) {
    if (wall.baselineKind() == 1 || hole.isNull()) return;
    const KvGeMatrix3d toWall = wall.getEcs().inverse() * opening.getEcs() *
                                KvGeMatrix3d::translation(KvGeVector3d(-opening.offset(), 0, -opening.sill()));
    hole.transform(Volumod::Transf3d(toWall));
}
} // namespace qelarch

Korv::ErrorStatus QelDbOpeningBase::anchorTo(QelDbWall* wall, double offset, double sill) {
    if (wall == nullptr || !std::isfinite(offset) || !std::isfinite(sill)) return Korv::eBadInput;
    if (objectId().isNull()) return Korv::eNotInDatabase;
    assertWriteEnabled();
    Korv::ErrorStatus es = wall->addOpening(objectId());
    if (es != Korv::eOk) return es;
    mWall = wall->objectId();
    mOffset = offset;
    mSill = sill;
    mWallWidth = wall->width();
    es = qelarch::tieToWall(this, wall);
    if (es != Korv::eOk) return es;
    KvGeMatrix3d ecs;
    es = qelarch::placeInWall(*wall, offset, mWidth, sill, ecs);
    if (es != Korv::eOk) return es;
    return setEcs(ecs);
}

namespace {
// The shape of the opening's outline: its code, and for a custom one the profile definition
// (a plain opening's own, a window's or door's that of its style) fitted to W x H; the box's
// shape for a custom code without a definition.
QelOpenShape outlineShape(const QelDbOpeningBase& o, double width, double height, double rise) {
    const int code = o.shapeCode();
    QelOpenShape shape(code, width, height, rise, 0.0, 0.0);
    if (code != QelOpenShape::kCustom) return shape;
    KvDbObjectId id;
    if (const QelDbOpening* plain = QelDbOpening::cast(&o)) id = plain->ownProfileId();
    else {
        KvDbObject* style = nullptr;
        if (!o.styleId().isNull() && kvdbOpenObject(style, o.styleId(), KvDb::kForRead) == Korv::eOk) {
            if (style->isKindOf(QelDbFramedOpeningStyle::desc()))
                id = static_cast<const QelDbFramedOpeningStyle*>(style)->profileId();
            style->close();
        }
    }
    QelDbProfileDef* def = nullptr;
    if (!id.isNull() && kvdbOpenObject(def, id, KvDb::kForRead) == Korv::eOk) {
        shape.setCustomProfile(def->profile());
        def->close();
        QelGeProfile check;
        if (shape.profile(check) == Korv::eOk && !check.isEmpty()) return shape;
    }
    return QelOpenShape(QelOpenShape::kRectangular, width, height, rise, 0.0, 0.0);
}

// The outline of the hole (x along the wall from the opening's left edge, z up from its
// sill), counter-clockwise, with its arcs faceted as the straight hole's body facets them;
// the W x H rectangle for the box's shape and for an outline that fails.
std::vector<KvGePoint2d> holeOutline(const QelOpenShape& shape, double width, double height) {
    if (shape.type() != QelOpenShape::kRectangular) {
        QelGeProfile profile;
        if (shape.profile(profile) == Korv::eOk && profile.numRings() == 1 && profile.ringAt(0) != nullptr) {
            std::vector<KvGePoint2d> poly =
                qelarch::ringPolygon(*profile.ringAt(0), qelbase::facetChordsPerTurn(nullptr));
            if (qelarch::signedArea(poly) < 0.0) std::reverse(poly.begin(), poly.end());
            if (poly.size() >= 3 && qelarch::signedArea(poly) > 0.0) return poly;
        }
    }
    return {KvGePoint2d(0, 0), KvGePoint2d(width, 0), KvGePoint2d(width, height), KvGePoint2d(0, height)};
}

// Whether the counter-clockwise polygon turns left (or runs straight) at every corner.
bool isConvex(const std::vector<KvGePoint2d>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const KvGePoint2d& a = poly[i];
        const KvGePoint2d& b = poly[(i + 1) % n];
        const KvGePoint2d& c = poly[(i + 2) % n];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-12) return false;
    }
    return true;
}

// The jambs a splay or rebate takes: the one at the outline's low x, the one at its high x, or
// both (a corner window's leg has a jamb only at its free end: at the joint the glass turns).
constexpr int kLowJamb = 1, kHighJamb = 2, kBothJambs = kLowJamb | kHighJamb;

// The part of a splayed hole between the wall planes y0 and y1 whose jambs stand out by
// c0 and c1 beyond the outline there (0 <= c0, c1): at every depth the outline widened
// along the wall by the same amount at each splayed jamb, so that every outline point keeps
// its height. For a convex outline that widening is the hull of the outline shifted each
// way, and the part is the hull of the two sections.
Volumod::Body splayedPart(const std::vector<KvGePoint2d>& outline, double x0, double z0, double y0, double c0,
                          double y1, double c1, int jambs = kBothJambs) {
    std::vector<Volumod::Point3d> pts;
    pts.reserve(outline.size() * 4);
    for (const auto& [y, c] : {std::pair<double, double>(y0, c0), std::pair<double, double>(y1, c1)})
        for (const KvGePoint2d& p : outline) {
            pts.emplace_back(x0 + p.x - ((jambs & kLowJamb) != 0 ? c : 0.0), y, z0 + p.y);
            if (c > 0.0) pts.emplace_back(x0 + p.x + ((jambs & kHighJamb) != 0 ? c : 0.0), y, z0 + p.y);
        }
    return Volumod::Body::convexHull(pts.data(), static_cast<int>(pts.size()));
}

// The splayed hole of the outline placed at (x0, z0) between the plain face and the splayed
// one, wider by the splay at each of its `jambs` on the splayed face.
Korv::ErrorStatus splayedHole(const std::vector<KvGePoint2d>& outline, double x0, double z0, double plain,
                              double splayed, double splay, double splayDepth, double beyondFaces, Volumod::Body& body,
                              int jambs = kBothJambs) {
    const double span = std::fabs(splayed - plain);
    const double out = splayed > plain ? 1.0 : -1.0;
    // The splay runs from the splayed face over its depth into the wall (the whole wall
    // without a depth); the rest of the wall keeps the outline. The hole goes on a little
    // beyond both faces: with the splay's slope beyond the splayed face, straight beyond
    // the plain one.
    const double depth = splayDepth > 0.0 && splayDepth < span ? splayDepth : span;
    const double beyond = std::max(0.25 * std::min(span, depth), beyondFaces);
    const double start = splayed - out * depth;
    const double yPlain = plain - out * beyond, yEnd = splayed + out * beyond;
    try {
        body = splayedPart(outline, x0, z0, start, 0.0, yEnd, splay * (depth + beyond) / depth, jambs);
        body += splayedPart(outline, x0, z0, yPlain, 0.0, start, 0.0);
    } catch (const Volumod::ErrorCode&) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

// The wall material a rebate leaves standing inside the outline between the wall planes y0
// and y1: the outline's prism less the outline moved in by the width from each side that has
// the rebate (the `jambs`; from 3 sides the sill, at 4 the head too). Empty when the narrowed
// outline closes.
Volumod::Body rebateRing(const std::vector<KvGePoint2d>& outline, double x0, double z0, double y0, double y1,
                         double width, int sides, int jambs = kBothJambs) {
    std::vector<std::pair<double, double>> shifts{{width, 0.0}, {-width, 0.0}};
    if (jambs == kLowJamb) shifts = {{0.0, 0.0}, {width, 0.0}};
    else if (jambs == kHighJamb) shifts = {{0.0, 0.0}, {-width, 0.0}};
    if (sides >= 3) shifts.emplace_back(0.0, width);
    if (sides >= 4) shifts.emplace_back(0.0, -width);
    // The narrowed prism reaches a little beyond the ring at both ends, so the two leave no
    // sliver where they end together.
    const double reach = 0.25 * std::fabs(y1 - y0);
    const double ya = std::min(y0, y1) - reach, yb = std::max(y0, y1) + reach;
    Volumod::Body narrowed;
    for (const auto& [dx, dz] : shifts) {
        Volumod::Body moved = splayedPart(outline, x0 + dx, z0 + dz, ya, 0.0, yb, 0.0);
        if (narrowed.isNull()) narrowed = moved;
        else narrowed *= moved;
        if (narrowed.isNull()) return Volumod::Body();
    }
    Volumod::Body ring = splayedPart(outline, x0, z0, y0, 0.0, y1, 0.0);
    ring -= narrowed;
    return ring;
}

// The splay and rebate of a hole, each on the wall's second face (+y) or its first.
struct HoleSteps {
    double splay = 0.0, splayDepth = 0.0;
    bool splayOnSecond = true;
    double rebateWidth = 0.0, rebateDepth = 0.0;
    bool rebateOnSecond = false;
    int rebateSides = 4;
};

// Narrows the hole `body` of the convex outline placed at (x0, z0) by its rebate: from its face
// over its depth into the wall. Where the rebate would meet the splay, or where it closes the
// outline, the hole keeps none.
void cutRebate(const std::vector<KvGePoint2d>& outline, double x0, double z0, double firstFace, double secondFace,
               double beyondFaces, const HoleSteps& s, int jambs, Volumod::Body& body) {
    const double span = std::fabs(secondFace - firstFace);
    if (!(s.rebateWidth > 0.0) || !(s.rebateDepth > 0.0) || !(span > 0.0) || !std::isfinite(span)) return;
    const double face = s.rebateOnSecond ? secondFace : firstFace;
    const double out = (s.rebateOnSecond ? secondFace - firstFace : firstFace - secondFace) > 0.0 ? 1.0 : -1.0;
    const double depth = std::min(s.rebateDepth, span);
    if (s.splay > 0.0) {
        const double splayDepth = s.splayDepth > 0.0 && s.splayDepth < span ? s.splayDepth : span;
        if (s.rebateOnSecond == s.splayOnSecond || splayDepth + depth > span + 1e-9) return;
    }
    if (!isConvex(outline)) return;
    try {
        const Volumod::Body ring = rebateRing(outline, x0, z0, face + out * std::max(0.25 * depth, beyondFaces),
                                              face - out * depth, s.rebateWidth, s.rebateSides, jambs);
        if (ring.isNull()) return;
        Volumod::Body narrowed = body - ring;
        if (!narrowed.isNull()) body = std::move(narrowed);
    } catch (const Volumod::ErrorCode&) {
        // A refused boolean leaves the hole without its rebate.
    }
}

// The jambs of an opening's hole in the wall it is anchored in: a corner window's leg there
// has one only, at its free end; its other end runs to the joint.
int ownJambs(const QelDbOpeningBase& o) {
    const QelDbWindow* window = QelDbWindow::cast(&o);
    if (window == nullptr || !window->isCornerWindow()) return kBothJambs;
    const QelCornerWindowRecord& r = window->cornerRecord();
    if (r.currentWallId != o.wallId() || r.connectedWallId.isNull()) return kBothJambs;
    return r.jointPoint.x > o.width() / 2.0 ? kLowJamb : kHighJamb;
}

// The leg of a splayed or rebated corner window in the wall it turns into, in that wall's
// coordinates: `legToWorld` places the leg's outline (x along it from 0 to `length`, z up from
// the sill, y across the wall) as connectedLegHole lays it; the joint is at its end x = length
// or at x = 0. The splay and rebate are the window's, at the leg's free jamb only, each on this
// wall's face on the same side of the corner as the window's in its own wall (`sameSecond`:
// this wall's second face stands for the window's second). False where the leg does not lie
// along the wall, its outline is not convex, or the window is neither splayed nor rebated.
bool steppedConnectedLeg(const QelDbWall& wall, const QelDbWindow& window, const KvGeMatrix3d& legToWorld,
                         double length, bool jointAtEnd, bool sameSecond, Volumod::Body& hole) {
    HoleSteps s;
    s.splay = window.splay();
    s.splayDepth = window.splayDepth();
    s.splayOnSecond = window.splayOnSecondFace() == sameSecond;
    s.rebateWidth = window.rebateWidth();
    s.rebateDepth = window.rebateDepth();
    s.rebateOnSecond = window.rebateOnSecondFace() == sameSecond;
    s.rebateSides = window.rebateSides();
    const bool rebated = s.rebateWidth > 0.0 && s.rebateDepth > 0.0;
    if (!(s.splay > 0.0) && !rebated) return false;
    const KvGeMatrix3d legToWall = wall.worldToWall() * legToWorld;
    const KvGePoint3d p0 = legToWall * KvGePoint3d::kOrigin, p1 = legToWall * KvGePoint3d(length, 0.0, 0.0);
    const KvGeVector3d up = legToWall * KvGeVector3d::kZAxis;
    const double eps = 1e-9 * std::max(1.0, length);
    if (std::fabs(p1.y - p0.y) > eps || std::fabs(p1.z - p0.z) > eps || up.z < 1.0 - 1e-9) return false;
    std::vector<KvGePoint2d> outline =
        holeOutline(outlineShape(window, length, window.height(), window.rise()), length, window.height());
    if (p1.x < p0.x) {
        // The leg runs against the wall's x: its outline mirrored, still counter-clockwise.
        for (KvGePoint2d& p : outline) p.x = length - p.x;
        std::reverse(outline.begin(), outline.end());
    }
    if (!isConvex(outline)) return false;
    const double x0 = std::min(p0.x, p1.x);
    const double jointX = jointAtEnd ? p1.x : p0.x;
    const int jambs = jointX > x0 + length / 2.0 ? kLowJamb : kHighJamb;
    double first = 0.0, second = 0.0;
    wall.faceOffsets(first, second);
    const double span = std::fabs(second - first);
    if (s.splay > 0.0 && span > 0.0 && std::isfinite(span)) {
        if (splayedHole(outline, x0, p0.z, s.splayOnSecond ? first : second, s.splayOnSecond ? second : first, s.splay,
                        s.splayDepth, 0.0, hole, jambs) != Korv::eOk)
            return false;
    } else {
        const double reach = 2.0 * wall.width() + 1.0;
        try {
            hole = splayedPart(outline, x0, p0.z, -reach, 0.0, reach, 0.0);
        } catch (const Volumod::ErrorCode&) {
            return false;
        }
        if (hole.isNull()) return false;
    }
    cutRebate(outline, x0, p0.z, first, second, 0.0, s, jambs, hole);
    return true;
}
} // namespace

Korv::ErrorStatus QelDbOpeningBase::holeInWall(double wallWidth, double firstFace, double secondFace,
                                               Volumod::Body& body, double beyondFaces) const {
    Korv::ErrorStatus es = throughHole(wallWidth, firstFace, secondFace, body, beyondFaces);
    if (es != Korv::eOk || !(mRebateWidth > 0.0) || !(mRebateDepth > 0.0)) return es;
    HoleSteps s;
    s.splay = mSplay;
    s.splayDepth = mSplayDepth;
    s.splayOnSecond = mSplayOnSecondFace;
    s.rebateWidth = mRebateWidth;
    s.rebateDepth = mRebateDepth;
    s.rebateOnSecond = mRebateOnSecondFace;
    s.rebateSides = mRebateSides;
    const std::vector<KvGePoint2d> outline = holeOutline(outlineShape(*this, mWidth, mHeight, mRise), mWidth, mHeight);
    cutRebate(outline, mOffset, mSill, firstFace, secondFace, beyondFaces, s, ownJambs(*this), body);
    return es;
}

Korv::ErrorStatus QelDbOpeningBase::throughHole(double wallWidth, double firstFace, double secondFace,
                                                Volumod::Body& body, double beyondFaces) const {
    body.init(true);
    const QelOpenShape shape = outlineShape(*this, mWidth, mHeight, mRise);
    const double span = std::fabs(secondFace - firstFace);
    if (mSplay > 0.0 && span > 0.0 && std::isfinite(span)) {
        const std::vector<KvGePoint2d> outline = holeOutline(shape, mWidth, mHeight);
        if (isConvex(outline))
            return splayedHole(outline, mOffset, mSill, mSplayOnSecondFace ? firstFace : secondFace,
                               mSplayOnSecondFace ? secondFace : firstFace, mSplay, mSplayDepth, beyondFaces, body,
                               ownJambs(*this));
    }
    if (shape.type() != QelOpenShape::kRectangular) {
        if (shape.body(2.0 * wallWidth, body) == Korv::eOk && !body.isNull()) {
            body.transform(Volumod::Transf3d::translation(Volumod::Vector3d(mOffset, 0.0, mSill)));
            return Korv::eOk;
        }
    }
    body = Volumod::Body::box(Volumod::Point3d(mOffset, -wallWidth, mSill),
                              Volumod::Vector3d(mWidth, 2 * wallWidth, mHeight));
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

Korv::ErrorStatus QelDbOpeningBase::setSplay(double splay, bool onSecondFace, double depth) {
    if (!std::isfinite(splay) || splay < 0.0 || !std::isfinite(depth) || depth < 0.0) return Korv::eBadInput;
    assertWriteEnabled();
    mSplay = splay;
    mSplayOnSecondFace = onSecondFace;
    mSplayDepth = depth;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbOpeningBase::setRebate(double width, double depth, bool onSecondFace, int sides) {
    if (!std::isfinite(width) || width < 0.0 || !std::isfinite(depth) || depth < 0.0 || sides < 2 || sides > 4)
        return Korv::eBadInput;
    assertWriteEnabled();
    mRebateWidth = width;
    mRebateDepth = depth;
    mRebateOnSecondFace = onSecondFace;
    mRebateSides = sides;
    return Korv::eOk;
}

KvDbLine* QelDbOpeningBase::planLine() const {
    assertReadEnabled();
    const KvGeMatrix3d ecs = getEcs();
    return new KvDbLine(KvGePoint3d(0, 0, 0).transformBy(ecs), KvGePoint3d(mWidth, 0, 0).transformBy(ecs));
}

Korv::ErrorStatus QelDbOpeningBase::setRise(double rise) {
    if (!std::isfinite(rise) || rise < 0.0) return Korv::eBadInput;
    assertWriteEnabled();
    mRise = rise;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbOpeningBase::setMeasuredToFrameOutside(bool outside) {
    assertWriteEnabled();
    mToFrameOutside = outside;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbOpeningBase::setOwnShapeType(int shape) {
    if (shape < 0 || shape > QelOpenShape::kLastShape) return Korv::eBadInput;
    assertWriteEnabled();
    mOwnShape = shape;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbOpeningBase::bodyLocal(Volumod::Body& body) const {
    double w = mWallWidth > 0 ? mWallWidth : 0.1;
    body = Volumod::Body::box(Volumod::Point3d(0, -w / 2.0, 0), Volumod::Vector3d(mWidth, w, mHeight));
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

Korv::ErrorStatus QelDbOpeningBase::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kOpeningVersion);
    f->writeDouble(mWidth);
    f->writeDouble(mHeight);
    f->writeDouble(mOffset);
    f->writeDouble(mSill);
    f->writeDouble(mWallWidth);
    f->writeSoftPointerId(KvDbSoftPointerId(mWall));
    f->writeDouble(mRise);
    f->writeBool(mToFrameOutside);
    f->writeInt32(mOwnShape);
    f->writeSoftPointerId(KvDbSoftPointerId(mOwnProfile));
    f->writeDouble(mSplay);
    f->writeBool(mSplayOnSecondFace);
    f->writeDouble(mSplayDepth);
    f->writeDouble(mRebateWidth);
    f->writeDouble(mRebateDepth);
    f->writeBool(mRebateOnSecondFace);
    f->writeInt16(static_cast<Korv::Int16>(mRebateSides));
    return f->filerStatus();
}

Korv::ErrorStatus QelDbOpeningBase::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kOpeningVersion, version); ves != Korv::eOk) return ves;
    f->readDouble(&mWidth);
    f->readDouble(&mHeight);
    f->readDouble(&mOffset);
    f->readDouble(&mSill);
    f->readDouble(&mWallWidth);
    KvDbSoftPointerId w;
    f->readSoftPointerId(&w);
    mWall = w;
    if (version >= 2) {
        double rise = 0.0;
        bool outside = false;
        Korv::Int32 shape = 0;
        KvDbSoftPointerId profile;
        f->readDouble(&rise);
        f->readBool(&outside);
        f->readInt32(&shape);
        f->readSoftPointerId(&profile);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (!std::isfinite(rise) || rise < 0.0 || shape < 0 || shape > QelOpenShape::kLastShape)
            return Korv::eFileCorrupt;
        mRise = rise;
        mToFrameOutside = outside;
        mOwnShape = shape;
        mOwnProfile = profile;
    }
    mSplay = 0.0;
    mSplayOnSecondFace = true;
    mSplayDepth = 0.0;
    mRebateWidth = mRebateDepth = 0.0;
    mRebateOnSecondFace = false;
    mRebateSides = 4;
    if (version >= 3) {
        double splay = 0.0;
        bool second = true;
        f->readDouble(&splay);
        f->readBool(&second);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (!std::isfinite(splay) || splay < 0.0) return Korv::eFileCorrupt;
        mSplay = splay;
        mSplayOnSecondFace = second;
    }
    if (version >= 4) {
        double depth = 0.0, rebateWidth = 0.0, rebateDepth = 0.0;
        bool rebateSecond = false;
        Korv::Int16 rebateSides = 4;
        f->readDouble(&depth);
        f->readDouble(&rebateWidth);
        f->readDouble(&rebateDepth);
        f->readBool(&rebateSecond);
        f->readInt16(&rebateSides);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        auto length = [](double v) { return std::isfinite(v) && v >= 0.0; };
        if (!length(depth) || !length(rebateWidth) || !length(rebateDepth) || rebateSides < 2 || rebateSides > 4)
            return Korv::eFileCorrupt;
        mSplayDepth = depth;
        mRebateWidth = rebateWidth;
        mRebateDepth = rebateDepth;
        mRebateOnSecondFace = rebateSecond;
        mRebateSides = rebateSides;
    }
    return f->filerStatus();
}

bool QelDbWall::layerKey(std::wstring& key) const {
    key = L"WALL";
    return true;
}

bool QelDbOpening::layerKey(std::wstring& key) const {
    key = L"OPENING";
    return true;
}

void QelDbWall::associatedObjects(KvDbObjectIdArray& ids, bool) const {
    for (const KvDbObjectId& id : anchoredOpenings()) ids.append(id);
}

Korv::ErrorStatus QelDbWall::planGeometryPieces(std::vector<QelGeProfile>& pieces) const {
    pieces.clear();
    Volumod::Body body;
    if (grossBodyLocal(body) != Korv::eOk || body.isNull()) return Korv::eBadInput;
    if (mBulge != 0.0) {
        // The body of a curved wall is faceted; its plan keeps the true arcs of both faces.
        KvGePoint3d c;
        double r = 0;
        arcCentre(mStart, mEnd, mBulge, c, r);
        const auto asIs = [](const KvGePoint2d& p) { return p; };
        QelGeProfile plan;
        if (plan.appendRing(qelarch::arcBand(KvGePoint2d(c.x, c.y), r, KvGePoint2d(mStart.x, mStart.y),
                                             KvGePoint2d(mEnd.x, mEnd.y), mBulge, r + mWidth / 2.0, r - mWidth / 2.0,
                                             asIs)) != Korv::eOk)
            return Korv::eBadInput;
        plan.transformBy(getEcs().inverse());
        pieces.push_back(plan);
        return Korv::eOk;
    }
    QelGeProfile plan;
    if (QelSectionTool::section(body, mHeight / 2.0, plan) != Korv::eOk || plan.isEmpty()) return Korv::eBadInput;
    pieces.push_back(plan);
    return Korv::eOk;
}

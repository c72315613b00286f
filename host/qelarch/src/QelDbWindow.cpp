// Windows, doors, door/window assemblies and the window model representation.
#include "qelarch/QelDbWindow.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "kvdb/KvDbDwgFiler.h"
#include "kvge/KvGeCircArc3d.h"
#include "qelprofile/QelGeProfile.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelarch/QelDoorDisplay.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbWindow, QelDbOpeningBase, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDoor, QelDbOpeningBase, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepWindowModel, QelDbDispRepGeoModel, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepDoorModel, QelDbDispRepGeoModel, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepGridAssemblyModel, QelDbDispRepGeoModel, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbWindowAssembly, QelDbGridAssembly, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbWindowBlockLegacy, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepOpeningPlan, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

QelDbWindowBlockLegacy::QelDbWindowBlockLegacy() = default;
QelDbWindowBlockLegacy::~QelDbWindowBlockLegacy() = default;

namespace {
constexpr Korv::Int16 kWindowVersion = 3;   // 2: the corner record; 3: the prototype and real-window switches
constexpr Korv::Int16 kAssemblyVersion = 3; // 2: the rise; 3: the wall, offset, sill, hole setting
const wchar_t* const kFrame = L"Frame";
const wchar_t* const kSash = L"Sash";
const wchar_t* const kGlass = L"Glass";
const wchar_t* const kLeaf = L"Leaf";

// A corner record's numbers are finite and its legs not negative; with
// `needWalls` its current wall id is set (a file may name a wall since erased).
bool validCorner(const QelCornerWindowRecord& r, bool needWalls) {
    const KvGePoint3d& p = r.jointPoint;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    for (double len : {r.currentLegLength, r.connectedLegLength})
        if (!std::isfinite(len) || len < 0.0) return false;
    return !needWalls || !r.currentWallId.isNull();
}

// The ring between the rectangle of corner (x0, z0) and size sx x sz and the same rectangle
// inset by `inset`, from y = -depth/2 to depth/2; the whole rectangle when the inset leaves
// nothing inside. A part set into the ring's hole takes the hole's corner and size as they are
// computed here: a box reaches corner + size, and a far side reached by another sum (w - fw
// against fw + (w - 2 fw)) can lie an ulp off, which leaves a gap of rounding width between
// faces meant to touch that no later union of the parts gets through.
Volumod::Body rectRing(double x0, double sx, double z0, double sz, double inset, double depth) {
    if (!(sx > 0.0) || !(sz > 0.0) || !(depth > 0.0)) return Volumod::Body();
    Volumod::Body outer = Volumod::Body::box(Volumod::Point3d(x0, -depth / 2.0, z0), Volumod::Vector3d(sx, depth, sz));
    if (2.0 * inset >= std::min(sx, sz)) return outer;
    Volumod::Body inner = Volumod::Body::box(Volumod::Point3d(x0 + inset, -depth, z0 + inset),
                                             Volumod::Vector3d(sx - 2.0 * inset, 2.0 * depth, sz - 2.0 * inset));
    outer -= inner;
    return outer;
}

void unite(Volumod::Body& into, Volumod::Body part) {
    if (part.isNull()) return;
    if (into.isNull()) into = part;
    else into += part;
}

// The boolean of two parts laid out apart that are meant to touch: a face of one can lie a
// rounding off the other's (a leg turned round the corner against one built in place), so such
// faces are put on each other first, else they cross at a sliver the modeler refuses.
void flushBoolean(Volumod::Body& into, Volumod::Body part, Volumod::BoolOperType type) {
    if (part.isNull()) return;
    if (into.isNull()) {
        if (type == Volumod::kBoolOperUnite) into = part;
        return;
    }
    Volumod::BoolOptions options;
    options.snapNearlyCoincidentFaces = true;
    into = into.boolOper(part, type, options, true);
}
// The parts the properties show; `inner` names the ring inside the frame (the window's sash,
// the door's leaf). Without properties frame and inner ring are shown and the glass is not.
QelWindowParts partsShown(const QelDbDispProps* props, const wchar_t* inner) {
    QelWindowParts parts;
    if (props == nullptr) return parts;
    auto shown = [&](const wchar_t* name, bool fallback) {
        const QelDispComp* c = props->findComponent(name);
        return c ? c->isVisible() : fallback;
    };
    return {shown(kFrame, true), shown(inner, true), shown(kGlass, false)};
}

// Frame, inner ring and glass of an opening `w` x `h` (see QelDbWindow.h), `depth` deep.
Korv::ErrorStatus framedBody(double w, double h, const QelOpeningFrame& frame, double depth,
                             const QelWindowParts& parts, Volumod::Body& body) {
    body.init(true);
    if (!(depth > 0.0)) depth = std::min(w, h) / 10.0;
    // The body follows from these sizes alone: a run over many openings of one kind (the
    // shadows of a building) makes it once. Sizes that are no numbers are never kept.
    const qelarch::FramedBodyKey key{w,     h,           frame.frameWidth, frame.sashWidth,
                                     depth, parts.frame, parts.sash,       parts.glass};
    const bool keyable = std::isfinite(w) && std::isfinite(h) && std::isfinite(frame.frameWidth) &&
                         std::isfinite(frame.sashWidth) && std::isfinite(depth);
    if (keyable && qelarch::keptFramedBody(key, body)) return Korv::eOk;
    // A frame that leaves no hole is one block, as the plan draws it (qelarch::frameFillsOpening).
    const double fw = qelarch::frameFillsOpening(w, h, frame.frameWidth) ? std::min(w, h) / 2.0 : frame.frameWidth;
    const double sw = std::min(frame.sashWidth, std::min(w, h) / 2.0 - fw);
    try {
        // Each part inside the one around it by that one's hole, corner and size alike.
        const double sashW = w - 2.0 * fw, sashH = h - 2.0 * fw;
        if (parts.frame && fw > 0.0) unite(body, rectRing(0.0, w, 0.0, h, fw, depth));
        if (parts.sash && sw > 0.0) unite(body, rectRing(fw, sashW, fw, sashH, sw, depth / 2.0));
        const double ring = std::max(sw, 0.0);
        const double in = fw + ring, glassW = sashW - 2.0 * ring, glassH = sashH - 2.0 * ring;
        if (parts.glass && glassW > 0.0 && glassH > 0.0)
            unite(body, Volumod::Body::box(Volumod::Point3d(in, -depth / 20.0, in),
                                           Volumod::Vector3d(glassW, depth / 10.0, glassH)));
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    if (keyable) qelarch::keepFramedBody(key, body);
    return Korv::eOk;
}

// How deep a corner window's leg in the connected wall is: that wall's width where the style's
// frame follows the wall or gives no depth, else the style's depth; without a wall a tenth of the
// leg's smaller side.
double connectedLegDepth(const QelOpeningFrame& frame, double wallWidth, double length, double height) {
    double depth = frame.frameDepthFollowsWall && wallWidth > 0.0 ? wallWidth : frame.frameDepth;
    if (!(depth > 0.0) && wallWidth > 0.0) depth = wallWidth;
    if (!(depth > 0.0)) depth = std::min(length, height) / 10.0;
    return depth;
}

// A 2D direction in the window's plan, unit length; zero when it has none.
KvGeVector2d planDirection(const KvGeVector3d& v) {
    const KvGeVector2d d(v.x, v.y);
    return d.length() > 1e-12 ? d / d.length() : KvGeVector2d(0.0, 0.0);
}

// The half plane on `side`'s side of the line through a and b, as a prism from z0 up by
// `height` that reaches `reach` along and off the line, counter-clockwise in plan.
Volumod::Body halfPlaneCutter(const KvGePoint2d& a, const KvGePoint2d& b, const KvGePoint2d& side, double reach,
                              double z0, double height) {
    const KvGeVector2d t = (b - a) / (b - a).length();
    KvGeVector2d m(-t.y, t.x);
    if (m.dotProduct(side - a) < 0.0) m = -m;
    std::vector<KvGePoint2d> quad{a - t * reach, a + t * reach, a + t * reach + m * reach, a - t * reach + m * reach};
    // Counter-clockwise: t then m turns left or the order is reversed.
    if (t.x * m.y - t.y * m.x < 0.0) std::reverse(quad.begin(), quad.end());
    return qelarch::prism(quad, z0, height);
}

// One leg of a corner window's body in the window's coordinates: its frame, its sash and glass,
// the width of its frame member at the joint along the leg (half the leg where the frame fills
// it) and whether that member is mitred.
struct CornerLeg {
    Volumod::Body frame, rest, inside;
    double member = 0.0;
    bool mitred = false;
};

// The two legs meet at the joint as their plan draws them. Where a leg's member at the joint
// reaches the line the two frames meet in (through the corner where their inner faces cross and
// the one where their outer faces cross), the member runs on past the joint to that line and is
// cut there, so that the two frames close the corner with no overlap and no gap. Where it is
// narrower, the line would run through the leg's sash and glass: the member then ends square at
// the joint, as any jamb, and only behind the joint does it run on up to the line. Either way each
// leg's frame fills its half of the outer corner, the box between the joint and the two frames'
// outer faces, so that the corner is closed by frame the whole window high. Each leg's piece there
// is so one outline in plan, drawn by the same rule; a post of its own would be a third piece the
// plan would have to draw over both legs' ends. Sash and glass are never cut by that line. `legs`
// are laid out from the joint `joint` along their directions `u` (unit, in plan) with their depths.
Korv::ErrorStatus mitreLegs(CornerLeg (&legs)[2], const KvGePoint2d& joint, const KvGeVector2d (&u)[2],
                            const double (&depth)[2], double height) {
    // Each leg's normal towards the other leg; the faces' corners solve n0.(p - j) = o0, n1.(p - j) = o1.
    KvGeVector2d n[2];
    for (int i = 0; i < 2; ++i) {
        n[i] = KvGeVector2d(-u[i].y, u[i].x);
        if (n[i].dotProduct(u[1 - i]) < 0.0) n[i] = -n[i];
    }
    const double det = n[0].x * n[1].y - n[0].y * n[1].x;
    if (std::fabs(det) < 1e-9) return Korv::eNotApplicable;
    auto corner = [&](double side) {
        const double o0 = side * depth[0] / 2.0, o1 = side * depth[1] / 2.0;
        return joint + KvGeVector2d((o0 * n[1].y - o1 * n[0].y) / det, (n[0].x * o1 - n[1].x * o0) / det);
    };
    const KvGePoint2d inner = corner(1.0), outer = corner(-1.0);
    const double reach = 4.0 * (depth[0] + depth[1] + 1.0);
    for (int i = 0; i < 2; ++i) {
        // The plan's test: both crossings lie within the member, measured along the leg.
        const double m = legs[i].member;
        legs[i].mitred = !legs[i].frame.isNull() && m > 0.0 && (inner - joint).dotProduct(u[i]) <= m + 1e-12 &&
                         (outer - joint).dotProduct(u[i]) <= m + 1e-12;
    }
    try {
        for (int i = 0; i < 2; ++i) {
            if (legs[i].frame.isNull() || !(legs[i].member > 0.0)) continue;
            if (legs[i].mitred) {
                // The frame past the joint, the leg's whole depth and height, as far as the far
                // corner, cut on the line with the member.
                const double past = depth[0] + depth[1];
                const KvGeVector2d a = -u[i] * past, c = n[i] * (depth[i] / 2.0);
                std::vector<KvGePoint2d> box{joint - c, joint + a - c, joint + a + c, joint + c};
                if (a.x * c.y - a.y * c.x < 0.0) std::reverse(box.begin(), box.end());
                unite(legs[i].frame, qelarch::prism(box, 0.0, height));
                legs[i].frame -= halfPlaneCutter(inner, outer, joint + u[1 - i] * reach, reach, -1.0, height + 2.0);
            } else {
                // A narrower member keeps its square end and gains behind the joint what the run
                // on would keep there: the triangle from the joint to its outer face and along
                // that face to the outer corner (the line runs through the joint, both legs being
                // centred on it). Its corners are taken as they are rather than cut out of a larger
                // prism, which beside a mitred leg gave a body the later unions refused.
                const KvGePoint2d face = joint - n[i] * (depth[i] / 2.0);
                std::vector<KvGePoint2d> half{joint, face, outer};
                const KvGeVector2d e1 = face - joint, e2 = outer - joint;
                if (e1.x * e2.y - e1.y * e2.x < 0.0) std::reverse(half.begin(), half.end());
                flushBoolean(legs[i].frame, qelarch::prism(half, 0.0, height), Volumod::kBoolOperUnite);
            }
        }
    } catch (...) {
        return Korv::eModelerFailed;
    }
    return Korv::eOk;
}

// Draws an opening's framed body under its coordinates.
void drawFramed(const QelDbOpeningBase* opening, const Volumod::Body& body, QelStreamKorv* stream) {
    if (body.isNull()) return;
    stream->pushTransform(opening->getEcs());
    stream->pushDisplayComponent(0);
    stream->stream(body, nullptr);
    stream->popDisplayComponent();
    stream->popTransform();
}

// Frame and inner ring visible, glass hidden.
Korv::ErrorStatus framedDefaults(QelDbDispProps* props, const wchar_t* inner) {
    if (props == nullptr) return Korv::eBadInput;
    // Index 0 of a non-empty list, and new components: none of these can fail.
    while (props->numComponents() > 0) (void)props->removeComponentAt(0);
    (void)props->appendComponent(new QelDispCompEnt(kFrame, 256));
    (void)props->appendComponent(new QelDispCompEnt(inner, 256));
    QelDispCompEnt* glass = new QelDispCompEnt(kGlass, 256);
    (void)glass->setIsVisible(false);
    (void)props->appendComponent(glass);
    return Korv::eOk;
}
} // namespace

// ---- windows ---------------------------------------------------------------------------------

QelDbWindow::QelDbWindow() = default;
QelDbWindow::~QelDbWindow() = default;

bool QelDbWindow::layerKey(std::wstring& key) const {
    key = L"WINDOW";
    return true;
}

int QelDbWindow::shapeCode() const { return frameData().shapeType; }

QelOpeningFrame QelDbWindow::frameData(double* frameDepth) const {
    // Without a style the built-in frame, whose sizes are millimetres, in the drawing\'s units.
    QelOpeningFrame frame = qelarch::standardFrameIn(database());
    bool follows = false;
    QelDbWindowStyle* style = nullptr;
    if (!styleId().isNull() && kvdbOpenObject(style, styleId(), KvDb::kForRead) == Korv::eOk) {
        frame.frameWidth = style->frameWidth();
        frame.frameDepth = style->frameDepth();
        frame.sashWidth = style->sashWidth();
        frame.shapeType = style->shapeType();
        follows = style->autoAdjustFrameDepthToWallWidth();
        frame.frameDepthFollowsWall = follows;
        style->close();
    }
    if (frameDepth != nullptr)
        *frameDepth = follows && anchoredWallWidth() > 0.0 ? anchoredWallWidth() : frame.frameDepth;
    return frame;
}

QelWindowParts QelDbWindow::visibleParts() const {
    QelWindowParts parts;
    KvDbDatabase* db = database();
    if (db == nullptr) return parts;
    const KvDbObjectId rep = QelDispRepManager::getDispRep(db, QelDbDispRepWindowModel::desc());
    if (rep.isNull()) return parts;
    // Object override, then the style's, then the representation's defaults.
    KvDbObjectId propsId;
    if (qeldisplay::getOverride(this, rep, propsId) != Korv::eOk) {
        KvDbObject* style = nullptr;
        if (!styleId().isNull() && kvdbOpenObject(style, styleId(), KvDb::kForRead) == Korv::eOk) {
            if (qeldisplay::getOverride(style, rep, propsId) != Korv::eOk) propsId = KvDbObjectId();
            style->close();
        }
        if (propsId.isNull()) propsId = QelDispRepManager::dispPropsFor(nullptr, rep);
    }
    QelDbDispProps* props = nullptr;
    if (propsId.isNull() || kvdbOpenObject(props, propsId, KvDb::kForRead) != Korv::eOk) return parts;
    parts = partsShown(props, kSash);
    props->close();
    return parts;
}

Korv::ErrorStatus QelDbWindow::partsBody(const QelWindowParts& parts, Volumod::Body& body) const {
    double depth = 0.0;
    const QelOpeningFrame frame = frameData(&depth);
    // A style that gives its frame no depth has it as deep as the wall, as the plan draws it;
    // only a window outside a wall falls back to a tenth of its smaller side.
    if (!(depth > 0.0) && anchoredWallWidth() > 0.0) depth = anchoredWallWidth();
    return framedBody(width(), height(), frame, depth, parts, body);
}

Korv::ErrorStatus QelDbWindow::modelBody(const QelWindowParts& parts, Volumod::Body& body) const {
    const Korv::ErrorStatus es = partsBody(parts, body);
    if (es != Korv::eOk || !mIsCorner) return es;
    double depth = 0.0;
    const QelOpeningFrame frame = frameData(&depth);
    if (!(depth > 0.0) && anchoredWallWidth() > 0.0) depth = anchoredWallWidth();
    return withConnectedLeg(frame, depth, parts, body);
}

Korv::ErrorStatus QelDbWindow::connectedLegBody(const QelWindowParts& parts, Volumod::Body& body) const {
    body.init(true);
    const QelCornerWindowRecord& r = mCorner;
    const double length = r.connectedLegLength, h = height();
    if (!mIsCorner || r.connectedWallId.isNull() || !(length > 0.0) || !(h > 0.0)) return Korv::eOk;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, r.connectedWallId, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const double wallWidth = wall->width();
    wall->close();
    const QelOpeningFrame frame = frameData();
    return framedBody(length, h, frame, connectedLegDepth(frame, wallWidth, length, h), parts, body);
}

Korv::ErrorStatus QelDbWindow::withConnectedLeg(const QelOpeningFrame& frame, double depth, const QelWindowParts& parts,
                                                Volumod::Body& body) const {
    // The leg in the wall the window turns into takes the same frame, sash and glass on its own
    // length, as deep as its style makes it in that wall. Without that wall (erased, or none
    // named) the window keeps its first leg alone, as its plan does.
    const QelCornerWindowRecord& r = mCorner;
    const double w = width(), h = height(), length = r.connectedLegLength;
    if (r.connectedWallId.isNull() || !(length > 0.0) || !(w > 0.0) || !(h > 0.0)) return Korv::eOk;
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, r.connectedWallId, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const KvGeVector3d d2 = r.connectedWallFlipped ? -wall->direction() : wall->direction();
    const double wallWidth = wall->width();
    wall->close();
    const double depth2 = connectedLegDepth(frame, wallWidth, length, h);
    const double depth1 = depth > 0.0 ? depth : std::min(w, h) / 10.0;
    const KvGePoint2d joint(r.jointPoint.x, r.jointPoint.y);
    const KvGeVector2d u[2] = {KvGeVector2d(r.jointPoint.x > w / 2.0 ? -1.0 : 1.0, 0.0),
                               planDirection(getEcs().inverse() * d2)};
    if (u[1].length() == 0.0) return Korv::eOk;
    // Each leg's frame is built whether or not it is shown: it bounds the other leg's sash and glass.
    const QelWindowParts frameOnly{true, false, false}, inside{false, parts.sash, parts.glass},
        sashAndGlass{false, true, true};
    const double lengths[2] = {w, length}, depths[2] = {depth1, depth2};
    CornerLeg legs[2];
    for (int i = 0; i < 2; ++i) {
        if (Korv::ErrorStatus es = framedBody(lengths[i], h, frame, depths[i], frameOnly, legs[i].frame);
            es != Korv::eOk)
            return es;
        if (Korv::ErrorStatus es = framedBody(lengths[i], h, frame, depths[i], inside, legs[i].rest); es != Korv::eOk)
            return es;
        // The first leg's sash and glass, shown or not, bound the second's.
        if (i == 0)
            if (Korv::ErrorStatus es = framedBody(lengths[i], h, frame, depths[i], sashAndGlass, legs[i].inside);
                es != Korv::eOk)
                return es;
        // A frame that fills a leg is a block, which reaches the joint as the frame does.
        legs[i].member =
            qelarch::frameFillsOpening(lengths[i], h, frame.frameWidth) ? lengths[i] / 2.0 : frame.frameWidth;
    }
    // Laid from the joint along the leg: the body is the same seen from either end or face.
    KvGeMatrix3d place;
    place.setCoordSystem(KvGePoint3d(joint.x, joint.y, 0.0), KvGeVector3d(u[1].x, u[1].y, 0.0),
                         KvGeVector3d(-u[1].y, u[1].x, 0.0), KvGeVector3d::kZAxis);
    for (Volumod::Body* b : {&legs[1].frame, &legs[1].rest})
        if (!b->isNull()) b->transform(Volumod::Transf3d(place));
    if (Korv::ErrorStatus es = mitreLegs(legs, joint, u, depths, h); es != Korv::eOk) return es;
    try {
        // Each leg's sash and glass end at its own frame, and a square-ended leg's also where the
        // other leg's frame stands across them: with the frames shown their union takes that part
        // in, without them it is cut away. Where the frame is so narrow that the two sashes reach
        // across each other in the inner corner, the second leg's stops at the first's, as one
        // stile butts against the other (only where they overlap: faces that merely touch are left).
        body.init(true);
        if (parts.frame)
            for (const CornerLeg& leg : legs) flushBoolean(body, leg.frame, Volumod::kBoolOperUnite);
        for (int i = 0; i < 2; ++i) {
            if (!parts.frame && !legs[i].mitred)
                flushBoolean(legs[i].rest, legs[1 - i].frame, Volumod::kBoolOperSubtract);
            if (i == 1 && !legs[i].rest.isNull() && !legs[0].inside.isNull() &&
                legs[i].rest.interfere(legs[0].inside) == 2)
                flushBoolean(legs[i].rest, legs[0].inside, Volumod::kBoolOperSubtract);
            flushBoolean(body, legs[i].rest, Volumod::kBoolOperUnite);
        }
        if (body.isNull()) body.init(true);
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindow::bodyLocal(Volumod::Body& body) const { return modelBody(visibleParts(), body); }

Korv::ErrorStatus QelDbWindow::cutBody(Volumod::Body& body, double depth, bool, KvDbObjectId) const {
    body.init(true);
    const double w = width(), h = height();
    if (!std::isfinite(depth) || !(depth > 0.0)) return Korv::eBadInput;
    body = Volumod::Body::box(Volumod::Point3d(0.0, 0.0, 0.0), Volumod::Vector3d(w, depth, h));
    return Korv::eOk;
}

QelGeProfile* QelDbWindow::cutProfile(double, bool, bool) const {
    KvArray<KvGePoint2d> points;
    const double w = width(), h = height();
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(w, 0), KvGePoint2d(w, h), KvGePoint2d(0, h)})
        points.append(p);
    auto profile = std::make_unique<QelGeProfile>();
    if (profile->appendRing(QelGeRing(points)) != Korv::eOk) return nullptr;
    return profile.release();
}

Korv::ErrorStatus QelDbWindow::mirror(const KvGePlane& plane) {
    assertWriteEnabled();
    KvGePoint3d origin;
    KvGeVector3d axes[3];
    (KvGeMatrix3d::mirroring(plane) * getEcs()).getCoordSystem(origin, axes[0], axes[1], axes[2]);
    // The axis the mirror reversed is turned round again, so the system stays right-handed; the
    // window keeps the place of its image: along x (from its left edge) and z (from its sill) the
    // origin moves to the image's other end, across y the window is centred on its origin.
    const KvGeVector3d n = plane.normal();
    int reversed = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(axes[i].dotProduct(n)) > std::fabs(axes[reversed].dotProduct(n))) reversed = i;
    axes[reversed] = -axes[reversed];
    const double extent[3] = {width(), 0.0, height()};
    origin = origin - axes[reversed] * extent[reversed];
    KvGeMatrix3d m;
    m.setCoordSystem(origin, axes[0], axes[1], axes[2]);
    return setEcs(m);
}

Korv::ErrorStatus QelDbWindow::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbOpeningBase::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kWindowVersion);
    f->writeDouble(rise());
    f->writeBool(measuredToFrameOutside());
    f->writeBool(mIsCorner);
    f->writeBool(mPrototype);
    f->writeBool(mRealWindow);
    if (mIsCorner) {
        f->writeSoftPointerId(KvDbSoftPointerId(mCorner.currentWallId));
        f->writeSoftPointerId(KvDbSoftPointerId(mCorner.connectedWallId));
        f->writePoint3d(mCorner.jointPoint);
        f->writeBool(mCorner.currentWallFlipped);
        f->writeBool(mCorner.connectedWallFlipped);
        f->writeDouble(mCorner.currentLegLength);
        f->writeDouble(mCorner.connectedLegLength);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbWindow::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbOpeningBase::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kWindowVersion, version); es != Korv::eOk) return es;
    double rise = 0.0;
    bool outside = false;
    f->readDouble(&rise);
    f->readBool(&outside);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (!std::isfinite(rise) || rise < 0.0) return Korv::eFileCorrupt;
    bool corner = false;
    QelCornerWindowRecord record;
    if (version >= 2) f->readBool(&corner);
    bool prototype = false, real = true;
    if (version >= 3) {
        f->readBool(&prototype);
        f->readBool(&real);
    }
    if (corner) {
        KvDbSoftPointerId cur, con;
        f->readSoftPointerId(&cur);
        f->readSoftPointerId(&con);
        f->readPoint3d(&record.jointPoint);
        f->readBool(&record.currentWallFlipped);
        f->readBool(&record.connectedWallFlipped);
        f->readDouble(&record.currentLegLength);
        f->readDouble(&record.connectedLegLength);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        record.currentWallId = cur;
        record.connectedWallId = con;
        if (!validCorner(record, false)) return Korv::eFileCorrupt;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mIsCorner = corner;
    mCorner = record;
    mPrototype = prototype;
    mRealWindow = real;
    // The window's own section stays authoritative for files written before the
    // opening base kept these two values.
    (void)setRise(rise);
    (void)setMeasuredToFrameOutside(outside);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindow::setCornerRecord(const QelCornerWindowRecord& record) {
    if (!validCorner(record, true)) return Korv::eBadInput;
    // A corner window turns between two straight walls' directions: a curved wall has none.
    for (const KvDbObjectId& id : {record.currentWallId, record.connectedWallId}) {
        QelDbWall* wall = nullptr;
        if (id.isNull() || kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) continue;
        const bool curved = wall->baselineKind() != 1;
        wall->close();
        if (curved) return Korv::eNotApplicable;
    }
    assertWriteEnabled();
    mIsCorner = true;
    mCorner = record;
    return Korv::eOk;
}

void QelDbWindow::clearCornerRecord() {
    assertWriteEnabled();
    mIsCorner = false;
    mCorner = QelCornerWindowRecord();
}

Korv::ErrorStatus QelDbWindow::legBody(double depth, Volumod::Body& body) const {
    if (!std::isfinite(depth) || depth <= 0.0 || !(width() > 0.0) || !(height() > 0.0)) return Korv::eBadInput;
    body = Volumod::Body::box(Volumod::Point3d(0.0, -depth / 2.0, 0.0), Volumod::Vector3d(width(), depth, height()));
    return Korv::eOk;
}

// ---- doors -----------------------------------------------------------------------------------

QelDbDoor::QelDbDoor() = default;
QelDbDoor::~QelDbDoor() = default;

bool QelDbDoor::layerKey(std::wstring& key) const {
    key = L"DOOR";
    return true;
}

Korv::ErrorStatus QelDbDoor::partsBody(const QelWindowParts& parts, Volumod::Body& body) const {
    double depth = 0.0;
    const QelOpeningFrame frame = frameData(&depth);
    // The style's frame depth, as the plan draws it; a frame given no depth is as deep as the
    // wall, and a door outside any wall falls back to a tenth of a unit.
    if (!(depth > 0.0)) depth = anchoredWallWidth() > 0.0 ? anchoredWallWidth() : 0.1;
    return framedBody(width(), height(), frame, depth, parts, body);
}

// ---- window model representation --------------------------------------------------------------

QelDbDispRepOpeningPlan::QelDbDispRepOpeningPlan() = default;
QelDbDispRepOpeningPlan::~QelDbDispRepOpeningPlan() = default;

Korv::ErrorStatus QelDbDispRepOpeningPlan::applyOpeningDefaults(QelDbDispProps* props) const {
    if (props == nullptr) return Korv::eBadInput;
    auto* opening = QelDbDispPropsOpeningBase::cast(props);
    if (opening == nullptr) return Korv::eWrongClass;
    if (Korv::ErrorStatus es = opening->setCustomBlocksDisabled(false); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = opening->setRespectsContainerCutPlane(true); es != Korv::eOk) return es;
    if (auto* window = QelDbDispPropsWindow::cast(props)) return window->setMuntinsDisabled(false);
    return Korv::eOk;
}

QelDbDispRepWindowModel::QelDbDispRepWindowModel() = default;
QelDbDispRepWindowModel::~QelDbDispRepWindowModel() = default;

KvRxClass* QelDbDispRepWindowModel::displayPropsClass() const { return QelDbDispPropsWindow::desc(); }

QelDbDispProps* QelDbDispRepWindowModel::createNewDispProps() const {
    QelDbDispProps* p = new QelDbDispPropsWindow();
    (void)setOverriddenDispPropsDefaults(p); // refused only for a null object
    return p;
}

Korv::ErrorStatus QelDbDispRepWindowModel::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    return framedDefaults(props, kSash);
}

void QelDbDispRepWindowModel::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    const QelDbWindow* window = QelDbWindow::cast(object);
    if (window == nullptr || stream == nullptr) return;
    Volumod::Body body;
    if (window->modelBody(partsShown(props, kSash), body) == Korv::eOk) drawFramed(window, body, stream);
}

// ---- door model representation ----------------------------------------------------------------

QelDbDispRepDoorModel::QelDbDispRepDoorModel() = default;
QelDbDispRepDoorModel::~QelDbDispRepDoorModel() = default;

KvRxClass* QelDbDispRepDoorModel::displayPropsClass() const { return QelDbDispPropsDoorPlan50::desc(); }

QelDbDispProps* QelDbDispRepDoorModel::createNewDispProps() const {
    QelDbDispProps* p = new QelDbDispPropsDoorPlan50();
    (void)setOverriddenDispPropsDefaults(p); // refused only for a null object
    return p;
}

Korv::ErrorStatus QelDbDispRepDoorModel::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    return framedDefaults(props, kLeaf);
}

void QelDbDispRepDoorModel::draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const {
    const QelDbDoor* door = QelDbDoor::cast(object);
    if (door == nullptr || stream == nullptr) return;
    Volumod::Body body;
    if (door->partsBody(partsShown(props, kLeaf), body) == Korv::eOk) drawFramed(door, body, stream);
}

// ---- grid-assembly model representation ------------------------------------------------------

QelDbDispRepGridAssemblyModel::QelDbDispRepGridAssemblyModel() = default;
QelDbDispRepGridAssemblyModel::~QelDbDispRepGridAssemblyModel() = default;

Korv::ErrorStatus QelDbDispRepGridAssemblyModel::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (props == nullptr) return Korv::eBadInput;
    // Index 0 of a non-empty list, and a new component: neither can fail. The model draws
    // the body while its first component is visible.
    while (props->numComponents() > 0) (void)props->removeComponentAt(0);
    (void)props->appendComponent(new QelDispCompEnt(kGlass, 256));
    return Korv::eOk;
}

// ---- assemblies ------------------------------------------------------------------------------

QelDbWindowAssembly::QelDbWindowAssembly() = default;
QelDbWindowAssembly::~QelDbWindowAssembly() = default;

bool QelDbWindowAssembly::layerKey(std::wstring& key) const {
    key = L"WINASSEMBLY";
    return true;
}

Korv::ErrorStatus QelDbWindowAssembly::anchorTo(QelDbWall* wall, double offset, double sill) {
    if (wall == nullptr || !std::isfinite(offset) || !std::isfinite(sill)) return Korv::eBadInput;
    if (objectId().isNull()) return Korv::eNotInDatabase;
    assertWriteEnabled();
    // In a curved wall it stands on the arc as a window does: from the baseline point at the
    // arc length `offset` along the chord of its width.
    KvGeMatrix3d ecs;
    if (Korv::ErrorStatus es = qelarch::placeInWall(*wall, offset, width(), sill, ecs); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::tieToWall(this, wall); es != Korv::eOk) return es;
    mWall = wall->objectId();
    mOffset = offset;
    mSill = sill;
    return setEcs(ecs);
}

Korv::ErrorStatus QelDbWindowAssembly::setSize(double width, double height) {
    if (!(std::isfinite(width) && width > 0.0 && std::isfinite(height) && height > 0.0)) return Korv::eBadInput;
    if (Korv::ErrorStatus es = setChordLength(width); es != Korv::eOk) return es;
    return setHeight(height);
}

Korv::ErrorStatus QelDbWindowAssembly::holeInWall(double wallWidth, Volumod::Body& body) const {
    assertReadEnabled();
    if (!mCutsHole || mWall.isNull()) return Korv::eNotApplicable;
    const double w = std::max(std::fabs(wallWidth), 1e-3);
    body = Volumod::Body::box(Volumod::Point3d(mOffset, -w, mSill), Volumod::Vector3d(width(), 2.0 * w, height()));
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindowAssembly::setElements(const std::vector<int>& elementDefs) {
    for (int e : elementDefs)
        if (e < -1) return Korv::eBadInput;
    assertWriteEnabled();
    mElements = elementDefs;
    return Korv::eOk;
}

bool QelDbWindowAssembly::isDefinedElement(int index) const {
    assertReadEnabled();
    return index >= 0 && index < static_cast<int>(mElements.size()) && mElements[static_cast<size_t>(index)] >= 0;
}

Korv::ErrorStatus QelDbWindowAssembly::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbGridAssembly::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kAssemblyVersion);
    f->writeInt32(static_cast<Korv::Int32>(mElements.size()));
    for (int e : mElements) f->writeInt32(e);
    f->writeDouble(mRise);
    f->writeSoftPointerId(KvDbSoftPointerId(mWall));
    f->writeDouble(mOffset);
    f->writeDouble(mSill);
    f->writeBool(mCutsHole);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbWindowAssembly::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbGridAssembly::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kAssemblyVersion, version); es != Korv::eOk) return es;
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 1000000) return Korv::eFileCorrupt;
    std::vector<int> elements(static_cast<size_t>(n), -1);
    for (int& e : elements) {
        Korv::Int32 v = -1;
        f->readInt32(&v);
        e = v;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (std::any_of(elements.begin(), elements.end(), [](int e) { return e < -1; })) return Korv::eFileCorrupt;
    double rise = 0.0;
    if (version >= 2) f->readDouble(&rise);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (!std::isfinite(rise) || rise < 0.0) return Korv::eFileCorrupt;
    KvDbSoftPointerId wall;
    double offset = 0.0, sill = 0.0;
    bool hole = false;
    if (version >= 3) {
        f->readSoftPointerId(&wall);
        f->readDouble(&offset);
        f->readDouble(&sill);
        f->readBool(&hole);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (!std::isfinite(offset) || !std::isfinite(sill)) return Korv::eFileCorrupt;
    }
    mElements = std::move(elements);
    mRise = rise;
    mWall = wall;
    mOffset = offset;
    mSill = sill;
    mCutsHole = hole;
    return Korv::eOk;
}

// ---- wall component bodies -------------------------------------------------------------------

namespace qelarch {

Korv::ErrorStatus wallComponentBodies(const QelDbWall* wall, std::vector<Volumod::Body>& bodies) {
    bodies.clear();
    if (wall == nullptr) return Korv::eBadInput;
    std::vector<Volumod::Body> out(wall->components().size());
    try {
        for (size_t k = 0; k < out.size(); ++k)
            if (Korv::ErrorStatus es = wallComponentBody(wall, wall->components()[k], out[k]); es != Korv::eOk)
                return es;
    } catch (...) {
        return Korv::eModelerFailed;
    }
    bodies = std::move(out);
    return Korv::eOk;
}

void initWindowClasses() {
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelDbWindow::className(), QelDbDoor::className(),
                                        QelDbDispRepWindowModel::className(), QelDbWindowBlockLegacy::className()});
    }
    QelDbWindow::rxInit();
    QelDbDoor::rxInit();
    QelDbWindowBlockLegacy::rxInit();
    QelDbDispRepWindowModel::rxInit();
    QelDbDispRepDoorModel::rxInit();
    QelDbDispRepGridAssemblyModel::rxInit();
    QelDbDispRepOpeningPlan::rxInit();
    initMemberClasses(); // the grid-assembly class the representation works with
    qeldisplay::registerDispRepClass(QelDbDispRepWindowModel::desc(), QelDbWindow::desc(), qeldisplay::kModelView);
    qeldisplay::registerDispRepClass(QelDbDispRepDoorModel::desc(), QelDbDoor::desc(), qeldisplay::kModelView);
    qeldisplay::registerDispRepClass(QelDbDispRepGridAssemblyModel::desc(), QelDbGridAssembly::desc(),
                                     qeldisplay::kModelView);
    initDoorDisplayClasses();
}

} // namespace qelarch

Korv::ErrorStatus QelDbWindow::getCornerAngle(double& angle) const {
    assertReadEnabled();
    if (!mIsCorner) return Korv::eBadInput;
    KvGeVector3d legs[2];
    const KvDbObjectId walls[2] = {mCorner.currentWallId, mCorner.connectedWallId};
    const bool flipped[2] = {mCorner.currentWallFlipped, mCorner.connectedWallFlipped};
    for (int i = 0; i < 2; ++i) {
        QelDbWall* wall = nullptr;
        const Korv::ErrorStatus es = kvdbOpenObject(wall, walls[i], KvDb::kForRead);
        if (es != Korv::eOk) return es;
        legs[i] = flipped[i] ? -wall->direction() : wall->direction();
        wall->close();
    }
    const double cosine = std::clamp(legs[0].dotProduct(legs[1]), -1.0, 1.0);
    angle = std::acos(cosine);
    return Korv::eOk;
}

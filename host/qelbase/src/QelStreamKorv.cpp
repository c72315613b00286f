// The base graphics stream, the extents stream and the body-collecting stream.
#include "qelbase/QelStreamKorv.h"

#include <algorithm>
#include <utility>

#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbVarsFaceting.h"

#include <cmath>
#include <map>

#include "kvdb/KvDbBlockNesting.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbXline.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGePlane.h"
#include "qelprofile/QelGeFaceting.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

KV_DEFINE_MEMBERS_CREATABLE(QelStreamKorv, KvRxObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelStreamExtent, QelStreamKorv, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelStreamCollectBodies, QelStreamKorv, 0, 0, 0, nullptr, nullptr)

#define QEL_SPECIAL_STREAM_DEFINE(NAME)                                                                                \
    KV_DEFINE_MEMBERS_CREATABLE(NAME, QelStreamKorv, 0, 0, 0, nullptr, nullptr)                                        \
    NAME::NAME() = default;                                                                                            \
    NAME::~NAME() = default;
QEL_SPECIAL_STREAM_DEFINE(QelStreamIntersect)
QEL_SPECIAL_STREAM_DEFINE(QelStreamOSnap)
QEL_SPECIAL_STREAM_DEFINE(QelStreamOSnapCache)
#undef QEL_SPECIAL_STREAM_DEFINE
KV_DEFINE_MEMBERS_CREATABLE(QelStreamCurves, QelStreamKorv, 0, 0, 0, nullptr, nullptr)

QelStreamColorToPropsMap::~QelStreamColorToPropsMap() = default;

namespace {

QelStreamKorv::DispRepHook gHook = nullptr;
// Drawers of module entity classes by class name.
std::map<std::wstring, QelStreamKorv::ClassDrawer>& classDrawers() {
    static std::map<std::wstring, QelStreamKorv::ClassDrawer> drawers;
    return drawers;
}
QelStreamKorv::RepComponentsHook gComponentsHook = nullptr;
QelStreamKorv::MaterialPropsHook gMaterialPropsHook = nullptr;
QelStreamKorv::MaterialHatchHook gMaterialHatchHook = nullptr;

// Chords of a full turn when arcs are sampled into points; a hatch's boundary follows its arcs
// as closely as the bodies of curved objects do (its area is measured: no chord more than
// r / 1000 inside its arc), or the drawing's faceting where that is finer.
constexpr int kChordsPerTurn = 16;
int hatchChordsPerTurn(const KvDbDatabase* db) {
    static const int chords =
        qelprofile::chordsPerTurn(qelprofile::kMeasuredArcDeviation, qelprofile::kStandardMaxSegments);
    return db != nullptr ? std::max(chords, qelbase::facetChordsPerTurn(db)) : chords;
}

KvGePoint3d toPoint(const KvGeMatrix3d& m, const KvGePoint3d& p) { return m * p; }

// Sampled points of a segment from its start (end excluded).
void sampleSegment(const KvGePoint2d& a, const KvGePoint2d& b, double bulge, std::vector<KvGePoint2d>& out,
                   int chordsPerTurn = kChordsPerTurn) {
    out.push_back(a);
    if (std::fabs(bulge) < 1e-12) return;
    double sweep = 4.0 * std::atan(bulge);
    double dx = b.x - a.x, dy = b.y - a.y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < 1e-12) return;
    // Centre: from the chord's middle along its left normal (for a positive bulge).
    double h = (d / 2.0) * (1.0 - bulge * bulge) / (2.0 * bulge);
    double mx = (a.x + b.x) / 2.0 - dy / d * h, my = (a.y + b.y) / 2.0 + dx / d * h;
    double r = std::sqrt((a.x - mx) * (a.x - mx) + (a.y - my) * (a.y - my));
    double a0 = std::atan2(a.y - my, a.x - mx);
    // A sweep a rounding above its share of the turn takes no extra chord.
    const int n = qelprofile::chordsOfArc(sweep, chordsPerTurn);
    for (int i = 1; i < n; ++i) {
        double t = a0 + sweep * i / n;
        out.push_back(KvGePoint2d(mx + r * std::cos(t), my + r * std::sin(t)));
    }
}

std::vector<KvGePoint2d> ringPoints(const QelGeRing& ring, int chordsPerTurn = kChordsPerTurn) {
    std::vector<KvGePoint2d> pts;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        if (s) sampleSegment(s->startPoint(), s->endPoint(), s->bulge(), pts, chordsPerTurn);
    }
    return pts;
}

} // namespace

QelStreamKorv::QelStreamKorv() { mTransforms.push_back(KvGeMatrix3d()); }
QelStreamKorv::~QelStreamKorv() = default;

void QelStreamKorv::pushTransform(const KvGeMatrix3d& m) { mTransforms.push_back(mTransforms.back() * m); }
void QelStreamKorv::popTransform() {
    if (mTransforms.size() > 1) mTransforms.pop_back();
}
void QelStreamKorv::pushLayer(KvDbObjectId layer) { mLayers.push_back(layer); }
void QelStreamKorv::popLayer() {
    if (!mLayers.empty()) mLayers.pop_back();
}
KvDbObjectId QelStreamKorv::currentLayer() const { return mLayers.empty() ? KvDbObjectId() : mLayers.back(); }
void QelStreamKorv::pushColor(int c) { mColors.push_back(c); }
void QelStreamKorv::popColor() {
    if (!mColors.empty()) mColors.pop_back();
}
int QelStreamKorv::currentColor() const { return mColors.empty() ? 256 : mColors.back(); }
void QelStreamKorv::pushLinetype(KvDbObjectId linetype) { mLinetypes.push_back(linetype); }
void QelStreamKorv::popLinetype() {
    if (!mLinetypes.empty()) mLinetypes.pop_back();
}
KvDbObjectId QelStreamKorv::currentLinetype() const { return mLinetypes.empty() ? KvDbObjectId() : mLinetypes.back(); }
void QelStreamKorv::pushLineweight(int weight) { mLineweights.push_back(weight); }
void QelStreamKorv::popLineweight() {
    if (!mLineweights.empty()) mLineweights.pop_back();
}
int QelStreamKorv::currentLineweight() const { return mLineweights.empty() ? -1 : mLineweights.back(); }
void QelStreamKorv::pushDisplayComponent(int i) { mComponents.push_back(i); }
void QelStreamKorv::popDisplayComponent() {
    if (!mComponents.empty()) mComponents.pop_back();
}
int QelStreamKorv::currentDisplayComponent() const { return mComponents.empty() ? -1 : mComponents.back(); }
void QelStreamKorv::pushObject(const KvDbEntity* o) { mObjects.push_back(o); }
void QelStreamKorv::popObject() {
    if (!mObjects.empty()) mObjects.pop_back();
}
const KvDbEntity* QelStreamKorv::currentObject() const { return mObjects.empty() ? nullptr : mObjects.back(); }
void QelStreamKorv::pushSelectionMarker(long m) { mMarkers.push_back(m); }
void QelStreamKorv::popSelectionMarker() {
    if (!mMarkers.empty()) mMarkers.pop_back();
}
long QelStreamKorv::currentSelectionMarker() const { return mMarkers.empty() ? 0 : mMarkers.back(); }
void QelStreamKorv::pushDisplaySet(KvDbObjectId s) { mSets.push_back(s); }
void QelStreamKorv::popDisplaySet() {
    if (!mSets.empty()) mSets.pop_back();
}
KvDbObjectId QelStreamKorv::currentDisplaySet() const { return mSets.empty() ? KvDbObjectId() : mSets.back(); }
void QelStreamKorv::pushPrivateDisplaySet(const KvDbObject* set) {
    if (set != nullptr) mPrivateSets.emplace_back(set, mSets.size());
}
void QelStreamKorv::popPrivateDisplaySet() {
    if (!mPrivateSets.empty()) mPrivateSets.pop_back();
}
const KvDbObject* QelStreamKorv::currentPrivateDisplaySet() const {
    if (mPrivateSets.empty() || mPrivateSets.back().second != mSets.size()) return nullptr;
    return mPrivateSets.back().first;
}

void QelStreamKorv::pushDisplayConfiguration(const KvDbObject* configuration) {
    if (configuration != nullptr) mConfigurations.emplace_back(configuration, mSets.size());
}
void QelStreamKorv::popDisplayConfiguration() {
    if (!mConfigurations.empty()) mConfigurations.pop_back();
}
const KvDbObject* QelStreamKorv::currentDisplayConfiguration() const {
    if (mConfigurations.empty() || mConfigurations.back().second != mSets.size()) return nullptr;
    return mConfigurations.back().first;
}

void QelStreamKorv::pushDispRepKey(int key) { mDispRepKeys.push_back(key); }
void QelStreamKorv::popDispRepKey() {
    if (!mDispRepKeys.empty()) mDispRepKeys.pop_back();
}
int QelStreamKorv::currentDispRepKey() const { return mDispRepKeys.empty() ? -1 : mDispRepKeys.back(); }
void QelStreamKorv::pushDrawState(int state) { mDrawStates.push_back(state); }
void QelStreamKorv::popDrawState() {
    if (!mDrawStates.empty()) mDrawStates.pop_back();
}
int QelStreamKorv::currentDrawState() const { return mDrawStates.empty() ? -1 : mDrawStates.back(); }

void QelStreamKorv::pushComponent(const KvDbObject* c) { mComponentObjects.push_back(c); }
void QelStreamKorv::popComponent() {
    if (!mComponentObjects.empty()) mComponentObjects.pop_back();
}

std::vector<KvDbObject*> QelStreamKorv::currentRepComponents() const {
    std::vector<KvDbObject*> out;
    if (gComponentsHook == nullptr || mDispRep.isNull()) return out;
    for (const KvDbObjectId& id : gComponentsHook(mDispRep)) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForRead) == Korv::eOk) out.push_back(o);
    }
    return out;
}

void QelStreamKorv::setRepComponentsHook(RepComponentsHook hook) { gComponentsHook = hook; }

int QelStreamKorv::stackDepth() const {
    return static_cast<int>(mTransforms.size() - 1 + mLayers.size() + mSets.size() + mColors.size() +
                            mComponents.size() + mObjects.size() + mMarkers.size() + mComponentObjects.size() +
                            mDispComps.size() + mLinetypes.size() + mLineweights.size() + mFillModes.size() +
                            mLinetypeScales.size() + mScales.size() + mConfigurations.size() + mMaterials.size() +
                            mDispRepKeys.size() + mDrawStates.size());
}

bool QelStreamKorv::isStreamClass(const wchar_t* className) const {
    KvRxClass* cls = className ? kvrxFindKvRxClass(className) : nullptr;
    return cls != nullptr && isKindOf(cls);
}

QelStreamKorv* QelStreamKorv::createStream(const wchar_t* className) {
    KvRxClass* cls = className ? kvrxFindKvRxClass(className) : nullptr;
    if (cls == nullptr || !cls->isDerivedFrom(QelStreamKorv::desc())) return nullptr;
    KvRxObject* o = cls->create();
    QelStreamKorv* s = QelStreamKorv::cast(o);
    if (s == nullptr) delete o;
    return s;
}

void QelStreamKorv::setDispRepHook(DispRepHook hook) { gHook = hook; }
void QelStreamKorv::setClassDrawer(const wchar_t* className, ClassDrawer drawer) {
    if (className == nullptr) return;
    if (drawer == nullptr) classDrawers().erase(className);
    else classDrawers()[className] = drawer;
}
QelStreamKorv::DispRepHook QelStreamKorv::dispRepHook() { return gHook; }

// ---- local primitives -----------------------------------------------------------------

void QelStreamKorv::stream(const KvGePoint3d& a, const KvGePoint3d& b) {
    streamWcs(toPoint(currentTransform(), a), toPoint(currentTransform(), b));
}

void QelStreamKorv::streamPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) {
    KvArray<KvGePoint3d> w;
    for (int i = 0; i < points.length(); ++i) w.append(toPoint(currentTransform(), points[i]));
    streamWcsPolyline(w, closed, kind);
}

bool QelStreamKorv::streamEllipseImage(const KvDbEllipse& ellipse, bool unevenOnly) {
    KvDbEllipse image(ellipse.center(), ellipse.normal(), ellipse.majorAxis(), ellipse.radiusRatio(),
                      ellipse.startAngle(), ellipse.endAngle());
    if (image.transformBy(currentTransform()) != Korv::eOk) return false;
    if (unevenOnly && image.radiusRatio() > 1.0 - 1e-9) return false;
    streamWcsEllipse(image.center(), image.normal(), image.majorAxis(), image.radiusRatio(), image.startAngle(),
                     image.endAngle());
    return true;
}

void QelStreamKorv::streamCircle(const KvGePoint3d& c, double r, const KvGeVector3d& n) {
    const KvGeMatrix3d& m = currentTransform();
    KvGeVector3d x = KvGePlane(c, n).normal().perpVector();
    // Under an uneven scale the circle is drawn as the ellipse it becomes.
    if (streamEllipseImage(KvDbEllipse(c, KvGePlane(c, n).normal(), x * r, 1.0), true)) return;
    double scale = (m * x).length();
    KvGeVector3d wn = m * n;
    if (wn.length() > 0) wn.normalize();
    streamWcsCircle(m * c, r * scale, wn);
}

void QelStreamKorv::streamArc(const KvGePoint3d& c, double r, const KvGeVector3d& n, double a0, double a1) {
    KvGePoint3d o;
    KvGeVector3d u, v;
    KvGePlane(c, n).getCoordSystem(o, u, v);
    if (streamEllipseImage(KvDbEllipse(c, u.crossProduct(v), u * r, 1.0, a0, a1 < a0 ? a1 + 2.0 * M_PI : a1), true))
        return;
    KvGePoint3d s = c + u * (r * std::cos(a0)) + v * (r * std::sin(a0));
    KvGePoint3d e = c + u * (r * std::cos(a1)) + v * (r * std::sin(a1));
    const KvGeMatrix3d& m = currentTransform();
    KvGeVector3d wn = m * n;
    if (wn.length() > 0) wn.normalize();
    streamWcsArc(m * c, r * (m * u).length(), wn, m * s, m * e);
}

void QelStreamKorv::streamArc(const KvGePoint3d& start, const KvGePoint3d& through, const KvGePoint3d& end) {
    const KvGeCircArc3d arc(start, through, end);
    if (!(arc.radius() > 0.0)) {
        stream(start, end);
        return;
    }
    // The angles count from the x axis of the arc's plane, as in the arc by centre and angles.
    KvGePoint3d o;
    KvGeVector3d u, v;
    KvGePlane(arc.center(), arc.normal()).getCoordSystem(o, u, v);
    const KvGeVector3d s = start - arc.center();
    const double a0 = std::atan2(s.dotProduct(v), s.dotProduct(u));
    streamArc(arc.center(), arc.radius(), arc.normal(), a0, a0 + (arc.endAng() - arc.startAng()));
}

void QelStreamKorv::streamText(const KvGePoint3d& p, const wchar_t* text, double height, double rotation) {
    const KvGeMatrix3d& m = currentTransform();
    KvGeVector3d dir(std::cos(rotation), std::sin(rotation), 0);
    streamWcsText(m * p, text, height, m * dir);
}

void QelStreamKorv::streamShell(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList,
                                KvGiVisibility edges) {
    KvArray<KvGePoint3d> w;
    for (int i = 0; i < points.length(); ++i) w.append(toPoint(currentTransform(), points[i]));
    KvGiEdgeData data;
    std::vector<unsigned char> vis(static_cast<size_t>(faceList.length()), static_cast<unsigned char>(edges));
    data.visibility = vis.data();
    streamShellWcs(w.length(), w.asArrayPtr(), faceList.length(), faceList.asArrayPtr(), &data);
}

void QelStreamKorv::stream(const Volumod::Body& body, QelStreamColorToPropsMap* map) {
    if (body.isNull()) return;
    const KvGeMatrix3d& m = currentTransform();
    bool identity = true;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.entry[r][c] != (r == c ? 1.0 : 0.0)) identity = false;
    if (identity) {
        streamWcs(body, map);
        return;
    }
    Volumod::Body w(body);
    w.transform(Volumod::Transf3d(m));
    streamWcsOwned(std::move(w), map);
}

void QelStreamKorv::streamProfile(const QelGeProfile& profile, double elevation) {
    for (int i = 0; i < profile.numRings(); ++i) {
        const QelGeRing* ring = profile.ringAt(i);
        if (!ring) continue;
        KvArray<KvGePoint3d> pts;
        for (const KvGePoint2d& p : ringPoints(*ring)) pts.append(KvGePoint3d(p.x, p.y, elevation));
        if (pts.length() >= 2) streamPolyline(pts, true, 0);
    }
}

void QelStreamKorv::streamProfileShell(const QelGeProfile& profile, KvGiVisibility edges, double elevation) {
    // Outer rings (counter-clockwise) with the clockwise rings inside them as holes.
    std::vector<int> outers, holes;
    for (int i = 0; i < profile.numRings(); ++i) {
        const QelGeRing* r = profile.ringAt(i);
        if (!r) continue;
        (r->area() >= 0 ? outers : holes).push_back(i);
    }
    for (int o : outers) {
        KvArray<KvGePoint3d> pts;
        KvArray<int> faces;
        auto addLoop = [&](const QelGeRing& ring, bool hole) {
            std::vector<KvGePoint2d> p = ringPoints(ring);
            if (p.size() < 3) return;
            faces.append(hole ? -static_cast<int>(p.size()) : static_cast<int>(p.size()));
            for (const KvGePoint2d& q : p) {
                faces.append(pts.length());
                pts.append(KvGePoint3d(q.x, q.y, elevation));
            }
        };
        const QelGeRing* outer = profile.ringAt(o);
        addLoop(*outer, false);
        if (faces.isEmpty()) continue;
        for (int h : holes) {
            const QelGeRing* hr = profile.ringAt(h);
            std::vector<KvGePoint2d> hp = ringPoints(*hr);
            if (!hp.empty() && outer->pointLocation(hp.front()) != QelGeRing::kOutside) addLoop(*hr, true);
        }
        streamShell(pts, faces, edges);
    }
}

void QelStreamKorv::streamHatch(const QelGeProfile& profile, const wchar_t* pattern, double scale, double angle,
                                double elevation) {
    // The drawing of the object drawn, else the stream's.
    const KvDbEntity* object = currentObject();
    const KvDbDatabase* drawing = object != nullptr && object->database() != nullptr ? object->database() : database();
    std::vector<std::vector<KvGePoint3d>> loops;
    for (int i = 0; i < profile.numRings(); ++i) {
        const QelGeRing* r = profile.ringAt(i);
        if (!r) continue;
        std::vector<KvGePoint3d> loop;
        for (const KvGePoint2d& p : ringPoints(*r, hatchChordsPerTurn(drawing)))
            loop.push_back(toPoint(currentTransform(), KvGePoint3d(p.x, p.y, elevation)));
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    if (!loops.empty()) streamWcsHatch(loops, pattern ? pattern : L"SOLID", scale, angle);
}

void QelStreamKorv::stream(const KvDbEntity* entity) {
    if (entity == nullptr) return;
    pushObject(entity);
    if (gHook != nullptr && gHook(entity, this)) {
        popObject();
        return;
    }
    if (!classDrawers().empty() && entity->isA() != nullptr) {
        const auto drawer = classDrawers().find(entity->isA()->name());
        if (drawer != classDrawers().end()) {
            (void)drawer->second(entity, this);
            popObject();
            return;
        }
    }
    // A picture of one object shows a framework object that has no representation
    // in the set by its solid.
    if (currentDrawingMode() == 1) {
        if (const QelDbGeo* geo = QelDbGeo::cast(entity)) {
            Volumod::Body body;
            if (geo->bodyLocal(body) == Korv::eOk && !body.isNull()) {
                pushTransform(geo->getEcs());
                stream(body, nullptr);
                popTransform();
            }
            popObject();
            return;
        }
    }
    if (const KvDbLine* l = KvDbLine::cast(entity)) {
        stream(l->startPoint(), l->endPoint());
    } else if (const KvDbArc* a = KvDbArc::cast(entity)) {
        streamArc(a->center(), a->radius(), a->normal(), a->startAngle(), a->endAngle());
    } else if (const KvDbCircle* c = KvDbCircle::cast(entity)) {
        streamCircle(c->center(), c->radius(), c->normal());
    } else if (const KvDbPolyline* p = KvDbPolyline::cast(entity)) {
        std::vector<KvGePoint2d> pts;
        unsigned n = p->numVerts();
        for (unsigned i = 0; i < n; ++i) {
            KvGePoint2d a2, b2;
            double bulge = 0;
            (void)p->getPointAt(i, a2);                         // an index below the count: cannot fail
            (void)p->getBulgeAt(i, bulge);                      // an index below the count: cannot fail
            if (i + 1 < n) (void)p->getPointAt(i + 1, b2);      // an index below the count: cannot fail
            else if (p->isClosed()) (void)p->getPointAt(0, b2); // an index below the count: cannot fail
            else {
                pts.push_back(a2);
                break;
            }
            sampleSegment(a2, b2, bulge, pts);
        }
        // Sampled in the polyline's own axes, then put where its normal puts them.
        const KvGeMatrix3d toWorld = p->ownToWorld();
        KvArray<KvGePoint3d> w;
        for (const KvGePoint2d& q : pts) w.append(toWorld * KvGePoint3d(q.x, q.y, p->elevation()));
        streamPolyline(w, p->isClosed(), 0);
    } else if (const KvDb2dPolyline* p2 = KvDb2dPolyline::cast(entity)) {
        // Its pieces lie where its normal puts them.
        KvArray<void*> pieces;
        if (p2->explode(pieces) == Korv::eOk)
            for (void* piece : pieces) {
                const KvDbEntity* e = static_cast<KvDbEntity*>(piece);
                if (const KvDbLine* line = KvDbLine::cast(e)) stream(line->startPoint(), line->endPoint());
                else if (const KvDbArc* arc = KvDbArc::cast(e))
                    streamArc(arc->center(), arc->radius(), arc->normal(), arc->startAngle(), arc->endAngle());
            }
        for (void* piece : pieces) delete static_cast<KvDbEntity*>(piece);
    } else if (const KvDbText* t = KvDbText::cast(entity)) {
        streamText(t->position(), t->textStringConst(), t->height(), t->rotation());
    } else if (const KvDbMText* m = KvDbMText::cast(entity)) {
        // A multiline text draws its contents at its location; an invisible one nothing.
        if (m->visibility() == 0) streamText(m->location(), m->contents().c_str(), m->textHeight(), m->rotation());
    } else if (const KvDbHatch* h = KvDbHatch::cast(entity)) {
        // Loop points are coordinates in the plane of the hatch's normal (the arbitrary-axis
        // rule) at its elevation: a hatch on a sloped face (a shadow on a roof) lies on that face.
        const KvGeVector3d normal = h->normal();
        const bool flat = normal == KvGeVector3d::kZAxis || !(normal.length() > 0.0);
        KvGePoint3d origin;
        KvGeVector3d u, v;
        if (!flat) KvGePlane(KvGePoint3d::kOrigin, normal).getCoordSystem(origin, u, v);
        const KvGeVector3d lift = flat ? KvGeVector3d() : normal.normal() * h->elevation();
        const auto onPlane = [&](const KvGePoint2d& q) {
            return flat ? KvGePoint3d(q.x, q.y, h->elevation()) : origin + u * q.x + v * q.y + lift;
        };
        std::vector<std::vector<KvGePoint3d>> loops;
        for (int i = 0; i < h->numLoops(); ++i) {
            int type = 0;
            KvArray<KvGePoint2d> v;
            KvArray<double> b;
            std::vector<KvGePoint2d> pts;
            if ((h->loopTypeAt(i) & KvDbHatchDefs::kPolyline) != 0) {
                (void)h->getLoopAt(i, type, v, b); // an index below the count: cannot fail
                for (int k = 0; k < v.length(); ++k)
                    sampleSegment(v[k], v[(k + 1) % v.length()], k < b.length() ? b[k] : 0.0, pts);
            } else {
                KvArray<void*> edges;
                KvArray<int> types;
                (void)h->getLoopAt(i, type, edges, types); // an index below the count: cannot fail
                for (int k = 0; k < edges.length(); ++k) {
                    const KvGeCurve2d* cv = static_cast<const KvGeCurve2d*>(edges[k]);
                    KvArray<KvGePoint2d> s;
                    if (cv) cv->getSamplePoints(types[k] == KvDbHatchDefs::kLine ? 2 : 5, s);
                    for (int j = 0; j + 1 < s.length(); ++j) pts.push_back(s[j]);
                }
            }
            std::vector<KvGePoint3d> loop;
            for (const KvGePoint2d& q : pts) loop.push_back(toPoint(currentTransform(), onPlane(q)));
            if (loop.size() >= 3) loops.push_back(std::move(loop));
        }
        if (!loops.empty()) streamWcsHatch(loops, h->patternName(), h->patternScale(), h->patternAngle());
    } else if (const KvDbEllipse* el = KvDbEllipse::cast(entity)) {
        if (streamEllipseImage(*el, false)) {
            popObject();
            return;
        }
        const KvGeMatrix3d& m = currentTransform();
        KvGeVector3d n = m * el->normal();
        if (n.length() > 0) n.normalize();
        streamWcsEllipse(m * el->center(), n, m * el->majorAxis(), el->radiusRatio(), el->startAngle(), el->endAngle());
    } else if (const KvDbRay* ray = KvDbRay::cast(entity)) {
        const KvGeMatrix3d& m = currentTransform();
        streamRayWcs(m * ray->basePoint(), m * (ray->basePoint() + ray->unitDir()));
    } else if (const KvDbXline* xl = KvDbXline::cast(entity)) {
        const KvGeMatrix3d& m = currentTransform();
        streamXlineWcs(m * xl->basePoint(), m * (xl->basePoint() + xl->unitDir()));
    } else if (const KvDbBlockReference* br = KvDbBlockReference::cast(entity)) {
        // A block on the way down already (one that contains itself) or nested too deep is not drawn again.
        const kvdb::BlockNestingGuard guard(br->blockTableRecord());
        KvDbBlockTableRecord* block = nullptr;
        if (guard.entered() && kvdbOpenObject(block, br->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
            std::vector<const KvDbEntity*> contents;
            for (const KvDbObjectId& id : block->entityIds()) {
                KvDbEntity* e = nullptr;
                if (kvdbOpenObject(e, id, KvDb::kForRead) == Korv::eOk) contents.push_back(e);
            }
            pushTransform(br->blockTransform());
            pushScale(currentScale() * br->scaleFactors());
            streamBlockContents(br, contents);
            popScale();
            popTransform();
            for (const KvDbEntity* e : contents) const_cast<KvDbEntity*>(e)->close();
            block->close();
        }
    }
    popObject();
}

void QelStreamKorv::streamBlockContents(const KvDbEntity*, const std::vector<const KvDbEntity*>& entities) {
    for (const KvDbEntity* e : entities) stream(e);
}

// ---- further traits and options ---------------------------------------------------------------

void QelStreamKorv::pushFillMode(bool fill) {
    mFillModes.push_back(mFill);
    mFill = fill;
}
void QelStreamKorv::popFillMode() {
    if (mFillModes.empty()) return;
    mFill = mFillModes.back();
    mFillModes.pop_back();
}
void QelStreamKorv::pushLinetypeScale(double scale) { mLinetypeScales.push_back(scale); }
void QelStreamKorv::popLinetypeScale() {
    if (!mLinetypeScales.empty()) mLinetypeScales.pop_back();
}
double QelStreamKorv::linetypeScaleInForce() const {
    const KvDbEntity* object = currentObject();
    return (object != nullptr ? object->linetypeScale() : 1.0) * currentLinetypeScale();
}
void QelStreamKorv::pushScale(const KvGeScale3d& scale) { mScales.push_back(scale); }
void QelStreamKorv::popScale() {
    if (!mScales.empty()) mScales.pop_back();
}
bool QelStreamKorv::hasTraits() const {
    return !mColors.empty() || !mLayers.empty() || !mLinetypes.empty() || !mLineweights.empty() ||
           !mLinetypeScales.empty() || !mTrueColors.empty();
}
void QelStreamKorv::setDrawingOption(int index, bool on) {
    if (index == 0 || index == 1) mDrawingOptions[index] = on;
}
bool QelStreamKorv::drawingOption(int index) const { return (index == 0 || index == 1) && mDrawingOptions[index]; }
void QelStreamKorv::streamWcsEllipse(const KvGePoint3d&, const KvGeVector3d&, const KvGeVector3d&, double, double,
                                     double) {}
void QelStreamKorv::streamXlineWcs(const KvGePoint3d&, const KvGePoint3d&) {}
void QelStreamKorv::streamRayWcs(const KvGePoint3d&, const KvGePoint3d&) {}
void QelStreamKorv::pushClipBoundary(KvGiClipBoundary* boundary) {
    if (boundary != nullptr) mClips.push(*boundary);
}
void QelStreamKorv::popClipBoundary() { mClips.pop(); }

void QelStreamKorv::clipLine(const KvGePoint3d& start, const KvGePoint3d& end, const LineSink& draw) const {
    if (mClips.empty()) {
        draw(start, end);
        return;
    }
    for (const KvGiClipStack::Segment& piece : mClips.clipSegment(start, end)) draw(piece.start, piece.end);
}

void QelStreamKorv::clipArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                            const KvGePoint3d& start, const KvGePoint3d& end, const ArcSink& draw) const {
    if (mClips.empty()) {
        draw(start, end, false);
        return;
    }
    for (const KvGiClipStack::ArcPiece& piece : mClips.clipArc(centre, radius, normal, start, end))
        draw(piece.start, piece.end, piece.full);
}

void QelStreamKorv::clipCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                               const ArcSink& draw) const {
    if (mClips.empty()) {
        draw(centre, centre, true);
        return;
    }
    for (const KvGiClipStack::ArcPiece& piece : mClips.clipCircle(centre, radius, normal))
        draw(piece.start, piece.end, piece.full);
}

// ---- world primitives ---------------------------------------------------------------------

void QelStreamKorv::streamWcs(const KvGePoint3d&, const KvGePoint3d&) {}

void QelStreamKorv::streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int) {
    for (int i = 0; i + 1 < points.length(); ++i) streamWcs(points[i], points[i + 1]);
    if (closed && points.length() > 2) streamWcs(points.last(), points.first());
}

void QelStreamKorv::streamWcsCircle(const KvGePoint3d&, double, const KvGeVector3d&) {}
void QelStreamKorv::streamWcsArc(const KvGePoint3d&, double, const KvGeVector3d&, const KvGePoint3d&,
                                 const KvGePoint3d&) {}
void QelStreamKorv::streamWcsText(const KvGePoint3d&, const wchar_t*, double, const KvGeVector3d&) {}

void QelStreamKorv::streamWcsShell(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList, KvGiVisibility) {
    // One call per outer loop together with the holes that follow it.
    int i = 0;
    while (i < faceList.length()) {
        KvArray<KvGePoint3d> pts;
        KvArray<int> list;
        bool first = true;
        while (i < faceList.length()) {
            int n = faceList[i];
            if (!first && n > 0) break;
            first = false;
            list.append(n);
            int count = n < 0 ? -n : n;
            for (int k = 1; k <= count && i + k < faceList.length(); ++k) {
                int idx = faceList[i + k];
                list.append(pts.length());
                if (idx >= 0 && idx < points.length()) pts.append(points[idx]);
                else pts.append(KvGePoint3d());
            }
            i += count + 1;
        }
        streamWcs(pts, list, 1);
    }
}

void QelStreamKorv::streamWcs(const KvArray<KvGePoint3d>&, const KvArray<int>&, int) {}
void QelStreamKorv::streamWcs(const Volumod::Body&, QelStreamColorToPropsMap*) {}
void QelStreamKorv::streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t*, double, double) {}

double QelStreamKorv::planArea(const std::vector<KvGePoint3d>& loop) {
    double twice = 0.0;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        twice += loop[j].x * loop[i].y - loop[i].x * loop[j].y;
    return std::fabs(twice) / 2.0;
}

void QelStreamKorv::patternLines(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern,
                                 double scale, double angle, const LineSink& draw) {
    KvDbHatch hatch;
    if (hatch.setPattern(KvDbHatchDefs::kPreDefined, pattern) != Korv::eOk ||
        hatch.setPatternScale(scale) != Korv::eOk || hatch.setPatternAngle(angle) != Korv::eOk)
        return;
    for (const std::vector<KvGePoint3d>& loop : loops) {
        KvArray<KvGePoint2d> vertices;
        for (const KvGePoint3d& p : loop) vertices.append(KvGePoint2d(p.x, p.y));
        if (hatch.appendLoop(KvDbHatchDefs::kPolyline | KvDbHatchDefs::kExternal, vertices, KvArray<double>()) !=
            Korv::eOk)
            return;
    }
    if (hatch.evaluateHatch() != Korv::eOk) return;
    for (int i = 0; i < hatch.numHatchLines(); ++i) {
        KvGePoint2d a, b;
        if (hatch.getHatchLineDataAt(i, a, b) == Korv::eOk)
            draw(KvGePoint3d(a.x, a.y, 0.0), KvGePoint3d(b.x, b.y, 0.0));
    }
}

// ---- extents ---------------------------------------------------------------------------------

QelStreamExtent::QelStreamExtent() = default;
QelStreamExtent::~QelStreamExtent() = default;

bool QelStreamExtent::configurationViewDirection(KvGeVector3d& direction) const {
    direction = KvGeVector3d(0, -1, 0);
    return true;
}

void QelStreamExtent::addPoint(const KvGePoint3d& p) {
    if (mEmpty) {
        mMin = mMax = p;
        mEmpty = false;
        return;
    }
    mMin.set(std::min(mMin.x, p.x), std::min(mMin.y, p.y), std::min(mMin.z, p.z));
    mMax.set(std::max(mMax.x, p.x), std::max(mMax.y, p.y), std::max(mMax.z, p.z));
}

void QelStreamExtent::streamWcs(const KvGePoint3d& a, const KvGePoint3d& b) {
    addPoint(a);
    addPoint(b);
}

void QelStreamExtent::streamWcsCircle(const KvGePoint3d& c, double r, const KvGeVector3d&) {
    addPoint(c + KvGeVector3d(-r, -r, 0));
    addPoint(c + KvGeVector3d(r, r, 0));
}

void QelStreamExtent::streamWcsArc(const KvGePoint3d& c, double r, const KvGeVector3d& n, const KvGePoint3d& s,
                                   const KvGePoint3d& e) {
    addPoint(s);
    addPoint(e);
}

void QelStreamExtent::streamWcsText(const KvGePoint3d& p, const wchar_t*, double, const KvGeVector3d&) { addPoint(p); }

void QelStreamExtent::streamWcs(const KvArray<KvGePoint3d>& points, const KvArray<int>&, int) {
    for (int i = 0; i < points.length(); ++i) addPoint(points[i]);
}

void QelStreamExtent::streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap*) {
    for (Volumod::Vertex* v = body.vertexList(); v; v = v->next())
        addPoint(KvGePoint3d(v->point().x, v->point().y, v->point().z));
}

void QelStreamExtent::streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t*, double,
                                     double) {
    for (const auto& l : loops)
        for (const KvGePoint3d& p : l) addPoint(p);
}

// ---- collected bodies ---------------------------------------------------------------------------

QelStreamCollectBodies::QelStreamCollectBodies() = default;
QelStreamCollectBodies::~QelStreamCollectBodies() = default;

void QelStreamCollectBodies::streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap*) {
    if (!body.isNull()) mBodies.push_back(body);
}

// ---- curves stream -----------------------------------------------------------------------
QelStreamCurves::QelStreamCurves() = default;
QelStreamCurves::~QelStreamCurves() = default;

void QelStreamCurves::streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) {
    QelStreamCurve c;
    c.start = start;
    c.end = end;
    c.component = currentDisplayComponent();
    c.object = currentObject();
    mCurves.push_back(c);
}

void QelStreamCurves::streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) {
    KvGeVector3d x = normal.perpVector();
    x.normalize();
    const KvGePoint3d p = centre + x * radius;
    streamWcsArc(centre, radius, normal, p, p);
}

void QelStreamCurves::streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                   const KvGePoint3d& start, const KvGePoint3d& end) {
    QelStreamCurve c;
    c.kind = QelStreamCurve::kArc;
    c.start = start;
    c.end = end;
    c.centre = centre;
    c.radius = radius;
    c.normal = normal;
    c.component = currentDisplayComponent();
    c.object = currentObject();
    mCurves.push_back(c);
}

void QelStreamKorv::pushMaterial(KvDbObjectId material) { mMaterials.push_back(material); }

void QelStreamKorv::popMaterials(int count) {
    for (; count > 0 && !mMaterials.empty(); --count) mMaterials.pop_back();
}

KvDbObjectId QelStreamKorv::currentMaterial() const { return mMaterials.empty() ? KvDbObjectId() : mMaterials.back(); }

KvDbObjectId QelStreamKorv::materialDisplayProps() const {
    const KvDbObjectId material = currentMaterial();
    return material.isNull() || gMaterialPropsHook == nullptr ? KvDbObjectId() : gMaterialPropsHook(material);
}

void QelStreamKorv::setMaterialPropsHook(MaterialPropsHook hook) { gMaterialPropsHook = hook; }

void QelStreamKorv::setMaterialHatchHook(MaterialHatchHook hook) { gMaterialHatchHook = hook; }

void QelStreamKorv::streamHatchByMaterial(const QelGeProfile& profile, KvDbObjectId material, const wchar_t* pattern,
                                          double scale, double angle, double elevation) {
    std::wstring materialPattern;
    double materialScale = scale, materialAngle = angle;
    const bool own = !material.isNull() && gMaterialHatchHook != nullptr &&
                     gMaterialHatchHook(material, materialPattern, materialScale, materialAngle);
    pushMaterial(material);
    if (own) streamHatch(profile, materialPattern.c_str(), materialScale, materialAngle, elevation);
    else streamHatch(profile, pattern, scale, angle, elevation);
    popMaterials(1);
}

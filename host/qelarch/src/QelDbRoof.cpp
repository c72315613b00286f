// Simple roofs.
#include "qelarch/QelDbRoof.h"

#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "kvdb/KvDbChangeCount.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelScaleInfo.h"
#include "qelprofile/QelGeRing.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbSlab.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbRoof, QelDbGeo, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kRoofVersion = 6; // 2: edge kinds and explicit faces; 3: overhangs, thickness; 4: mode;
                                        // 5: thickness-measurement mode; 6: the roof's material
// A roof without material is filed as before it could have one, so its record (and the DXF that
// carries it) stays as it was.
constexpr Korv::Int16 kRoofVersionWithoutMaterial = 5;
constexpr double kHalfPi = M_PI / 2.0;
const double kMaxSlope = 89.0 * M_PI / 180.0;

} // namespace

QelDbRoof::QelDbRoof() = default;
QelDbRoof::~QelDbRoof() = default;

Korv::ErrorStatus QelDbRoof::set(const std::vector<KvGePoint2d>& outline, const std::vector<QelRoofEdge>& edges,
                                 double plateHeight) {
    if (outline.size() < 3 || edges.size() != outline.size() || !std::isfinite(plateHeight) ||
        !(qelarch::signedArea(outline) > 1e-9))
        return Korv::eBadInput;
    for (const QelRoofEdge& e : edges)
        if (!e.gable && !(e.slope > 0.0 && e.slope <= kMaxSlope)) return Korv::eBadInput;
    assertWriteEnabled();
    mOutline = outline;
    mEdges = edges;
    mPlate = plateHeight;
    return Korv::eOk;
}

double QelDbRoof::edgeElevation(int index) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mOutline.size())) return 0.0;
    KvGePoint3d start(mOutline[index].x, mOutline[index].y, mPlate);
    return start.transformBy(getEcs()).z;
}

std::vector<KvGePlane> QelDbRoof::facePlanes() const {
    std::vector<KvGePlane> planes;
    size_t n = mOutline.size();
    for (size_t i = 0; i < n && i < mEdges.size(); ++i) {
        if (mEdges[i].gable) continue;
        const KvGePoint2d& a = mOutline[i];
        const KvGePoint2d& b = mOutline[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len < 1e-12) continue;
        // Inward normal of a counter-clockwise outline: the left normal.
        double ix = -dy / len, iy = dx / len, t = std::tan(mEdges[i].slope);
        KvGeVector3d normal(-t * ix, -t * iy, 1.0);
        normal.normalize();
        planes.emplace_back(KvGePoint3d(a.x, a.y, mPlate), normal);
    }
    return planes;
}

namespace {

// Unites solids that stand side by side (roof faces over a hip, pieces over the skeleton's
// faces) into `body`, in the pieces' order; false (body empty) when the modeler refuses some
// piece in every round.
bool uniteInOrder(std::vector<Volumod::Body> pieces, Volumod::Body& body) {
    body.init(true);
    // Neighbouring pieces share their sides, computed from one corner each but cut by
    // different planes: they are put on one another, else the union may fail on a sliver.
    // A piece the union refuses either way waits until the others are in (its neighbours
    // then met in another order), as long as each round takes in one more.
    for (bool took = true; !pieces.empty() && took;) {
        took = false;
        std::vector<Volumod::Body> waiting;
        for (Volumod::Body& piece : pieces) {
            if (body.isNull()) {
                body = std::move(piece);
                took = true;
                continue;
            }
            bool united = false;
            for (int snap = 1; snap >= 0 && !united; --snap) {
                try {
                    Volumod::BoolOptions flush;
                    flush.snapNearlyCoincidentFaces = snap == 1;
                    body = body.boolOper(piece, Volumod::kBoolOperUnite, flush, true);
                    united = true;
                } catch (...) {
                    // Refused: tried once more without snapping, else the piece waits for the next round.
                }
            }
            if (united) took = true;
            else waiting.push_back(std::move(piece));
        }
        pieces = std::move(waiting);
    }
    if (!pieces.empty()) {
        body.init(true);
        return false;
    }
    return !body.isNull();
}

// As uniteInOrder; where the last piece closing a ring of faces round a corner is refused (four
// faces of two pitches round a ridge's end), the ring is started at another piece, and then
// run the other way round.
bool uniteSideBySide(const std::vector<Volumod::Body>& pieces, Volumod::Body& body) {
    const size_t n = pieces.size();
    for (size_t start = 0; start < 2 * n; ++start) {
        std::vector<Volumod::Body> order;
        for (size_t k = 0; k < n; ++k)
            order.push_back(pieces[start < n ? (start + k) % n : (start + n - k) % n].copy()); // then the other way
        if (uniteInOrder(std::move(order), body)) return true;
    }
    body.init(true);
    return false;
}

} // namespace

Korv::ErrorStatus QelDbRoof::bodyUnderFaces(Volumod::Body& body) const {
    body.init(true);
    std::vector<KvGePlane> planes = facePlanes();
    if (mOutline.size() < 3 || planes.empty()) return Korv::eNotApplicable;
    // Prism tall enough for every plane to cut it: the outline's extent times the
    // steepest slope, plus one.
    double minX = mOutline[0].x, maxX = minX, minY = mOutline[0].y, maxY = minY, maxT = 0;
    for (const KvGePoint2d& p : mOutline) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (const QelRoofEdge& e : mEdges)
        if (!e.gable) maxT = std::max(maxT, std::tan(e.slope));
    double h = std::hypot(maxX - minX, maxY - minY) * maxT + 1.0;
    if (qelarch::roofTakesSkeleton(mOutline, mEdges) || qelarch::roofTakesWeightedSkeleton(mOutline, mEdges)) {
        // Over a concave outline a plane cuts off more than its own face: the body is the prisms
        // over the skeleton's faces, each under its own edge's plane, united (a gable has none).
        std::vector<std::vector<KvGePoint2d>> plans;
        if (!qelarch::roofSkeletonPlans(mOutline, mEdges, plans)) return Korv::eModelerFailed;
        // With gables or mixed pitches the solid is put together from its faces; where they do
        // not close, the pieces are united as below.
        if (qelarch::roofTakesWeightedSkeleton(mOutline, mEdges) &&
            qelarch::roofSkeletonSolid(mOutline, mEdges, mPlate, plans, body))
            return Korv::eOk;
        std::vector<Volumod::Body> pieces;
        try {
            for (size_t i = 0, plane = 0; i < plans.size(); ++i) {
                if (mEdges[i].gable) continue;
                const KvGePlane& under = planes[plane++];
                if (plans[i].empty()) continue; // on its neighbour's plane, in that one's face
                Volumod::Body piece = qelarch::prism(qelarch::withoutStraightCorners(plans[i]), mPlate, h);
                piece.section(Volumod::Plane(under), true);
                if (!piece.isNull()) pieces.push_back(std::move(piece));
            }
        } catch (...) {
            return Korv::eModelerFailed;
        }
        return uniteSideBySide(pieces, body) ? Korv::eOk : Korv::eModelerFailed;
    }
    try {
        body = qelarch::prism(mOutline, mPlate, h);
        for (const KvGePlane& p : planes) {
            if (body.isNull()) break;
            body.section(Volumod::Plane(p), true);
        }
    } catch (...) {
        body.init(true);
        return Korv::eModelerFailed;
    }
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

namespace {
QelRoofOpeningCutter gOpeningCutter = nullptr;
// Above 0 while the cutter works (what it asks of a roof's body then is the body alone) and
// while a body whole over the openings is asked for (bodyWithoutOpenings).
thread_local int tWhole = 0;
struct WholeBodies {
    WholeBodies() { ++tWhole; }
    ~WholeBodies() { --tWhole; }
    WholeBodies(const WholeBodies&) = delete;
    WholeBodies& operator=(const WholeBodies&) = delete;
};

// The body of a roof or roof slab before any opening is cut.
Korv::ErrorStatus plainBody(const QelDbGeo& object, Volumod::Body& body) {
    if (const QelDbRoof* roof = QelDbRoof::cast(&object)) return roof->bodyOfFaces(body);
    if (const QelDbRoofSlab* slab = QelDbRoofSlab::cast(&object)) return slab->bodyOfOutline(body);
    return object.bodyLocal(body);
}

// The cut bodies kept, by roof: each with the stamps it was made under.
struct KeptCut {
    double thickness = 0.0;
    std::vector<std::pair<KvDbObjectId, uint64_t>> stamps;
    Volumod::Body body;
};
struct KeptCuts {
    std::mutex lock;
    std::unordered_map<KvDbObjectId, KeptCut> byRoof;
};
KeptCuts& keptCuts() {
    static KeptCuts* kept = new KeptCuts; // roofs deleted at exit may still ask: never destroyed
    return *kept;
}
// Roofs of drawings long closed are not told apart from live ones: past this many, all go.
constexpr size_t kMostKeptCuts = 512;

bool stampsStand(const std::vector<std::pair<KvDbObjectId, uint64_t>>& stamps) {
    for (const auto& [id, stamp] : stamps)
        if (kvdbModificationStamp(id) != stamp) return false;
    return true;
}
} // namespace

void qelarch::setRoofOpeningCutter(QelRoofOpeningCutter cutter) {
    KeptCuts& kept = keptCuts();
    std::lock_guard<std::mutex> hold(kept.lock);
    gOpeningCutter = cutter;
    kept.byRoof.clear(); // cut by another cutter, or by none
}

Korv::ErrorStatus qelarch::bodyLessStandingOpenings(const QelDbGeo& roof, double thickness, Volumod::Body& body) {
    if (gOpeningCutter == nullptr || tWhole > 0) return plainBody(roof, body);
    const KvDbObjectId id = roof.objectId();
    KvDbDatabase* db = roof.database();
    const bool keepable = !id.isNull() && db != nullptr;
    KeptCuts& kept = keptCuts();
    if (keepable) {
        std::lock_guard<std::mutex> hold(kept.lock);
        const auto it = kept.byRoof.find(id);
        if (it != kept.byRoof.end() && it->second.thickness == thickness && stampsStand(it->second.stamps)) {
            body = it->second.body.copy();
            // What the kept body was made from, for whoever records what this query read.
            for (const auto& stamped : it->second.stamps) KvDbOpenRecord::note(stamped.first);
            return Korv::eOk;
        }
    }
    KvDbOpenRecord record;
    const Korv::ErrorStatus es = plainBody(roof, body);
    if (es != Korv::eOk || body.isNull()) return es;
    // The dormers' and roof windows' openings come off the body the model, the shadow and the
    // pictures show, as the take-off takes them off: a cut the modeler refuses leaves the body
    // as it was.
    const Volumod::Body whole = body.copy();
    bool cut = true;
    try {
        WholeBodies measuring;
        gOpeningCutter(roof, thickness, body);
    } catch (...) {
        body = whole.copy();
        cut = false;
    }
    // An object open for write may be half changed, or was passed over by the cutter (it cannot
    // be read): nothing is kept from such a moment.
    if (!keepable || !cut || kvdbObjectsOpenForWrite(db) > 0) return Korv::eOk;
    KeptCut entry;
    entry.thickness = thickness;
    entry.stamps.emplace_back(id, kvdbModificationStamp(id));
    for (const KvDbObjectId& read : record.opened())
        if (read != id) entry.stamps.emplace_back(read, kvdbModificationStamp(read));
    entry.body = body.copy();
    std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.byRoof.size() >= kMostKeptCuts) kept.byRoof.clear();
    kept.byRoof[id] = std::move(entry);
    return Korv::eOk;
}

Korv::ErrorStatus qelarch::bodyWithoutOpenings(const QelDbGeo& object, Volumod::Body& body, bool world) {
    // Through the object's own body query, which answers whole within this scope.
    WholeBodies whole;
    return world ? object.bodyWorld(body) : object.bodyLocal(body);
}

Korv::ErrorStatus QelDbRoof::bodyLocal(Volumod::Body& body) const {
    return qelarch::bodyLessStandingOpenings(*this, thickness(), body);
}

Korv::ErrorStatus QelDbRoof::bodyOfFaces(Volumod::Body& body) const {
    body.init(true);
    // The roof is its faces with their thickness, out to the eaves and verges: what the take-off
    // measures is what the model shows, throws shadows with and has cut.
    const std::vector<QelRoofFaceGeometry> faces = roofFaces();
    std::vector<Volumod::Body> pieces;
    for (const QelRoofFaceGeometry& face : faces) {
        Volumod::Body piece;
        if (face.buildBody(piece) == 1 && !piece.isNull()) pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) return Korv::eNotApplicable;
    if (uniteSideBySide(pieces, body)) return Korv::eOk;
    // Where the hulls of the faces' corners do not unite (a side computed twice, a rounding
    // apart), each face is taken as the prism over its plan between its underside and its top:
    // neighbours then stand on the very same plan line.
    pieces.clear();
    for (const QelRoofFaceGeometry& face : faces) {
        const QelRoofSection* under = face.section(0);
        const QelRoofSection* top = face.section(1);
        if (!face.isValid() || under == nullptr || top == nullptr) continue;
        double low = under->baseHeight(), high = low;
        for (const KvGePoint3d& p : top->vertexLoop()) high = std::max(high, p.z);
        try {
            Volumod::Body piece =
                qelarch::prism(qelarch::withoutStraightCorners(face.planPolygon()), low - 1.0, high - low + 2.0);
            piece.section(top->plane());
            piece.section(-under->plane());
            if (!piece.isNull()) pieces.push_back(std::move(piece));
        } catch (...) {
            return Korv::eModelerFailed;
        }
    }
    return uniteSideBySide(pieces, body) ? Korv::eOk : Korv::eModelerFailed;
}

Korv::ErrorStatus QelDbRoof::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbGeo::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    const bool material = !mMaterial.isNull();
    f->writeInt16(material ? kRoofVersion : kRoofVersionWithoutMaterial);
    f->writeDouble(mPlate);
    f->writeInt32(static_cast<Korv::Int32>(mOutline.size()));
    for (size_t i = 0; i < mOutline.size(); ++i) {
        f->writePoint2d(mOutline[i]);
        f->writeDouble(mEdges[i].slope);
        f->writeBool(mEdges[i].gable);
        f->writeInt16(static_cast<Korv::Int16>(mEdges[i].kind));
        f->writeDouble(mEdges[i].overhang);
    }
    f->writeDouble(mThickness);
    f->writeInt32(static_cast<Korv::Int32>(mFaces.size()));
    for (const QelRoofFace& face : mFaces) {
        f->writeInt32(static_cast<Korv::Int32>(face.edges.size()));
        for (const QelRoofFaceEdge& e : face.edges) f->writeDouble(e.slopeAngle);
    }
    f->writeInt32(mMode);
    f->writeInt16(static_cast<Korv::Int16>(mThicknessMode));
    if (material) f->writeHardPointerId(mMaterial);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbRoof::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbGeo::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus ves = qelarch::readVersion(f, kRoofVersion, version); ves != Korv::eOk) return ves;
    f->readDouble(&mPlate);
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    mOutline.assign(static_cast<size_t>(n), KvGePoint2d());
    mEdges.assign(static_cast<size_t>(n), QelRoofEdge());
    for (int i = 0; i < n; ++i) {
        f->readPoint2d(&mOutline[static_cast<size_t>(i)]);
        f->readDouble(&mEdges[static_cast<size_t>(i)].slope);
        f->readBool(&mEdges[static_cast<size_t>(i)].gable);
        if (version >= 2) {
            Korv::Int16 kind = 0;
            f->readInt16(&kind);
            mEdges[static_cast<size_t>(i)].kind = kind;
        }
        if (version >= 3) f->readDouble(&mEdges[static_cast<size_t>(i)].overhang);
    }
    mThickness = 0.2;
    if (version >= 3) f->readDouble(&mThickness);
    mFaces.clear();
    mMode = 0;
    mThicknessMode = 0;
    mMaterial = KvDbObjectId();
    if (version < 2) return f->filerStatus();
    Korv::Int32 faces = 0;
    f->readInt32(&faces);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (faces < 0 || faces > 100000) return Korv::eFileCorrupt;
    for (Korv::Int32 i = 0; i < faces && f->filerStatus() == Korv::eOk; ++i) {
        Korv::Int32 edges = 0;
        f->readInt32(&edges);
        if (f->filerStatus() != Korv::eOk) break;
        if (edges < 0 || edges > 100000) return Korv::eFileCorrupt;
        QelRoofFace face;
        face.edges.resize(static_cast<size_t>(edges));
        for (QelRoofFaceEdge& e : face.edges) f->readDouble(&e.slopeAngle);
        mFaces.push_back(std::move(face));
    }
    if (version >= 4) {
        Korv::Int32 mode = 0;
        f->readInt32(&mode);
        mMode = mode;
    }
    if (version >= 5) {
        Korv::Int16 thicknessMode = 0;
        f->readInt16(&thicknessMode);
        mThicknessMode = thicknessMode;
    }
    if (version >= 6) {
        KvDbHardPointerId material;
        f->readHardPointerId(&material);
        mMaterial = material;
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbRoof::setRoofMaterialId(KvDbObjectId material) {
    if (!material.isNull()) {
        QelDbMaterialDef* definition = nullptr;
        if (kvdbOpenObject(definition, material, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
        definition->close();
    }
    assertWriteEnabled();
    mMaterial = material;
    return Korv::eOk;
}

bool QelRoofEdge::isGable(double tol) const { return gable || slope >= kHalfPi - tol; }

int QelDbRoof::numFaces() const {
    assertReadEnabled();
    if (!mFaces.empty()) return static_cast<int>(mFaces.size());
    int n = 0;
    for (const QelRoofEdge& e : mEdges) n += e.gable ? 0 : 1;
    return n;
}

Korv::ErrorStatus QelDbRoof::getFace(int index, QelRoofFace& face) const {
    assertReadEnabled();
    face.edges.clear();
    if (!mFaces.empty()) {
        if (index < 0 || index >= static_cast<int>(mFaces.size())) return Korv::eInvalidIndex;
        face = mFaces[static_cast<size_t>(index)];
        return Korv::eOk;
    }
    int seen = -1;
    for (size_t i = 0; i < mEdges.size(); ++i) {
        if (mEdges[i].gable || ++seen != index) continue;
        // The face's plane rises from edge i; every outline edge bounds it at its slope.
        for (size_t k = 0; k < mEdges.size(); ++k) face.edges.push_back({mEdges[i].slope});
        return Korv::eOk;
    }
    return Korv::eInvalidIndex;
}

Korv::ErrorStatus QelDbRoof::setFaces(const std::vector<QelRoofFace>& faces) {
    for (const QelRoofFace& face : faces)
        for (const QelRoofFaceEdge& e : face.edges)
            if (!std::isfinite(e.slopeAngle)) return Korv::eBadInput;
    assertWriteEnabled();
    mFaces = faces;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::getRoofEdges(std::vector<QelRoofEdge>& edges) const {
    assertReadEnabled();
    edges = mEdges;
    return mEdges.empty() ? Korv::eNotApplicable : Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::setEdgeKind(int index, int kind) {
    if (index < 0 || index >= static_cast<int>(mEdges.size())) return Korv::eInvalidIndex;
    if (kind < 0 || kind > 2) return Korv::eBadInput;
    assertWriteEnabled();
    mEdges[static_cast<size_t>(index)].kind = kind;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbGeo::scaleBy(scale); es != Korv::eOk) return es;
    const double f = scale.scaleFactor();
    for (KvGePoint2d& p : mOutline) p = KvGePoint2d(p.x * f, p.y * f);
    for (QelRoofEdge& e : mEdges) e.overhang *= f;
    mPlate *= f;
    mThickness *= f;
    return Korv::eOk;
}

bool QelDbRoof::layerKey(std::wstring& key) const {
    key = L"ROOF";
    return true;
}

Korv::ErrorStatus QelDbRoof::setThicknessMode(int mode) {
    assertWriteEnabled();
    if (mode != 0 && mode != 1) return Korv::eBadInput;
    mThicknessMode = mode;
    return Korv::eOk;
}

bool QelDbRoof::getRoofFaceOverEdge(int edgeIndex, bool, QelRoofFaceGeometry& face) const {
    assertReadEnabled();
    for (const QelRoofFaceGeometry& f : roofFaces())
        if (f.edgeIndex() == edgeIndex && f.isValid()) {
            face = f;
            return true;
        }
    return false;
}

Korv::ErrorStatus QelDbRoof::getGripPoints(KvArray<KvGePoint3d>& gripPoints, KvArray<int>& osnapModes,
                                           KvArray<int>& geomIds) const {
    assertReadEnabled();
    const KvGeMatrix3d toWorld = getEcs();
    for (size_t i = 0; i < mOutline.size(); ++i) {
        KvGePoint3d p(mOutline[i].x, mOutline[i].y, mPlate);
        gripPoints.append(p.transformBy(toWorld));
        osnapModes.append(0);
        geomIds.append(static_cast<int>(i));
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::moveGripPointsAt(const KvArray<int>& indices, const KvGeVector3d& offset) {
    for (int k = 0; k < indices.length(); ++k)
        if (indices[k] < 0 || indices[k] >= static_cast<int>(mOutline.size())) return Korv::eInvalidIndex;
    assertWriteEnabled();
    KvGeVector3d local = offset;
    local.transformBy(getEcs().inverse());
    for (int k = 0; k < indices.length(); ++k) {
        mOutline[indices[k]].x += local.x;
        mOutline[indices[k]].y += local.y;
    }
    refresh();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::updateRoof() {
    if (!isValidRoof()) return Korv::eBadInput;
    assertWriteEnabled();
    refresh();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbRoof::getOutlineCurve(int index, KvGeLineSeg3d& curve) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mOutline.size())) return Korv::eInvalidIndex;
    const KvGePoint2d& a = mOutline[static_cast<size_t>(index)];
    const KvGePoint2d& b = mOutline[(static_cast<size_t>(index) + 1) % mOutline.size()];
    const KvGeMatrix3d toWorld = getEcs();
    curve.set(KvGePoint3d(a.x, a.y, mPlate).transformBy(toWorld), KvGePoint3d(b.x, b.y, mPlate).transformBy(toWorld));
    return Korv::eOk;
}

bool QelDbRoof::isValidRoof() const {
    assertReadEnabled();
    if (mOutline.size() < 3 || !(qelarch::signedArea(mOutline) > 1e-9)) return false;
    KvArray<KvGePoint2d> points;
    for (const KvGePoint2d& p : mOutline) points.append(p);
    return !QelGeRing(points).isSelfIntersecting();
}

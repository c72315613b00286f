/// \file The composite-roof manager: the instance, and the bodies, outlines, ridges and upper
/// faces of host roofs and composite roofs.
#include "ZevaRoofDb/JnDbCompRoofManager.h"

#include <cmath>
#include <limits>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "comproof/JnCompRoofSupport.h"
#include "core/ZevaEpsAbsScope.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

QzAutoPtr<JnDbCompRoofManager> JnDbCompRoofManager::mInstance;

JnDbCompRoofManager::JnDbCompRoofManager() : mSlabIds(0, 8) {}
JnDbCompRoofManager::~JnDbCompRoofManager() = default;

JnDbCompRoofManager& JnDbCompRoofManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbCompRoofManager);
    return *mInstance;
}

bool JnDbCompRoofManager::getQelRoofBody(const QelDbRoof* roof, Volumod::Body& body) {
    body.init(true);
    if (roof == nullptr || roof->edges().empty()) return false;
    const zr::CompRoofTolerance tolerance;
    // The pieces come in world coordinates already (one per roof face).
    std::vector<Volumod::Body> pieces;
    KvArray<int> indices;
    if (roof->getPieceBodies(pieces, indices) != Korv::eOk || pieces.empty()) {
        body.init(true);
        return false;
    }
    // The pieces are united beside the origin: in site coordinates the modeler left faces of the
    // roof split in two, and the roof slabs converted from a join of it were split with them (a
    // roof zone picked on such a face covered only one of its slabs).
    const Volumod::Vector3d home =
        pieces.front().isNull() ? Volumod::Vector3d(0, 0, 0) : QzDbBodyUtils::homeShift(pieces.front());
    for (Volumod::Body& piece : pieces) {
        if (piece.isNull()) {
            body.init(true);
            return false;
        }
        try {
            piece.translate(home);
            body += piece;
        } catch (...) {
            return false;
        }
    }
    body.translate(-home);
    return true;
}

bool JnDbCompRoofManager::getRoofBody(const KvDbObjectId& id, Volumod::Body& body) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    bool result = false;
    if (const QelDbRoof* roof = QelDbRoof::cast(object)) {
        result = getQelRoofBody(roof, body);
    } else if (const QelDbMassElem* element = QelDbMassElem::cast(object)) {
        Volumod::Body own;
        if (element->bodyLocal(own) == Korv::eOk && !own.isNull()) {
            own.transform(Volumod::Transf3d(element->getEcs()));
            body = own;
            result = true;
        }
    }
    object->close();
    return result;
}

bool JnDbCompRoofManager::getRoofProfile(const KvDbObjectId& id, QelGeProfile& profile) {
    QelDbRoof* roof = nullptr;
    if (kvdbOpenObject(roof, id, KvDb::kForRead) != Korv::eOk) return false;
    profile.removeAllRings();
    QelRoofOutline outline;
    if (roof->getOutline(outline) == Korv::eOk) profile = outline.profile();
    if (QelGeRing* ring = profile.ringAt(0)) {
        // A segment met twice the same way round stays once.
        std::vector<KvGePoint2d> starts, ends;
        for (int i = ring->numSegments() - 1; i >= 0; --i) {
            const KvGePoint2d s = ring->segmentAt(i)->startPoint();
            const KvGePoint2d e = ring->segmentAt(i)->endPoint();
            size_t m = 0;
            while (m < starts.size() && !starts[m].isEqualTo(s)) ++m;
            if (m < starts.size() && ends[m].isEqualTo(e)) {
                (void)ring->removeSegmentAt(i);
            } else {
                starts.push_back(s);
                ends.push_back(e);
            }
        }
        ring->setOrientation(true);
    }
    profile.transformBy(roof->getEcs());
    roof->close();
    return true;
}

bool JnDbCompRoofManager::getShedYDir(const KvDbObjectId& id, KvGeVector3d& dir) {
    QelDbRoof* roof = nullptr;
    if (kvdbOpenObject(roof, id, KvDb::kForRead) != Korv::eOk) return false;
    const Korv::Int16 shape = roof->shapeCode();
    dir = zr::shedDirection(*roof);
    roof->close();
    if (shape == 4) return true;
    dir = KvGeVector3d(0, 0, 0);
    return false;
}

Korv::ErrorStatus JnDbCompRoofManager::getRoofRidge(const QelDbRoof* roof, double& height) {
    height = 0.0;
    if (roof == nullptr) return Korv::eBadInput;
    double zmax = std::numeric_limits<double>::lowest();
    std::vector<Volumod::Body> pieces;
    KvArray<int> indices;
    if (roof->getPieceBodies(pieces, indices) == Korv::eOk)
        for (const Volumod::Body& piece : pieces)
            for (Volumod::Face* f = piece.faceList(); f != nullptr; f = f->next())
                zr::forEachLoopPoint(f, [&](const Volumod::Point3d& p) { zmax = std::max(zmax, p.z); });
    // The pieces are in the world already: without any, the roof's location answers.
    height = zmax < std::numeric_limits<double>::lowest() / 10.0 ? roof->location().z : zmax;
    return Korv::eOk;
}

bool JnDbCompRoofManager::components(const QelDbMassElem* massElem, QzArray<Volumod::Body*>& bodies,
                                     KvArray<int>& indices) {
    const zr::EpsAbsScope eps(1e-12);
    if (massElem == nullptr) return false;
    auto* body = new Volumod::Body;
    if (massElem->bodyLocal(*body) != Korv::eOk || body->isNull()) {
        delete body;
        return false;
    }
    bodies.Add(body);
    indices.append(0);
    // The priorities service may replace the body by the pieces it shows.
    QzDbBodyUtils::updateDisplayedGeometry(massElem, bodies, indices, nullptr);
    QzDbBodyUtils::transformBy(bodies, massElem->getEcs());
    return true;
}

Korv::ErrorStatus JnDbCompRoofManager::getExteriorFaces(const Volumod::Body& body, KvArray<void*>& faces) {
    faces.setLogicalLength(0);
    if (!body.isValid(-1)) return Korv::eBadInput;
    const Volumod::Vector3d up(0, 0, 1);
    KvArray<Volumod::Face*> upward;
    int count = 0;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        ++count;
        const Volumod::Vector3d& n = f->plane().normal();
        // A normal a hair off +Z counts at once (one exactly +Z does not: it comes in as an
        // upward face below).
        if (std::fabs(n.dist(up) - 1e-6) < 1e-6) faces.append(f);
        const double length = n.length();
        if (length > 0.0 && n.z / length >= 1e-5) upward.append(f);
    }
    if (count == 5 && upward.length() == 2) {
        // A wedge: its larger upper face (the second on equal areas).
        faces.append(upward[0]->area() > upward[1]->area() ? upward[0] : upward[1]);
        return Korv::eOk;
    }
    if (upward.length() > 2) {
        for (int k = 0; k < upward.length(); ++k) {
            bool kept = false;
            for (int j = 0; j < upward.length() && !kept; ++j)
                kept = j != k && zr::facesMeetInPlan(upward[k], upward[j], 1e-6);
            if (!kept) upward.removeAt(k--);
        }
    }
    faces.setLogicalLength(0);
    for (int k = 0; k < upward.length(); ++k) faces.append(upward[k]);
    return Korv::eOk;
}

void JnDbCompRoofManager::getFaceVertices(Volumod::Face* face, KvArray<KvGePoint3d>& points) {
    points.setLogicalLength(0);
    if (face == nullptr || face->edgeLoop() == nullptr) return;
    zr::forEachLoopPoint(face, [&](const Volumod::Point3d& p) { points.append(KvGePoint3d(p.x, p.y, p.z)); });
    const zr::CompRoofTolerance tolerance;
    points.reverse();
    const int n = points.length();
    double lowest = points[0].z + 1.0;
    int start = 0;
    for (int i = 0; i + 1 < n; ++i) {
        if (points[i].z < lowest) {
            lowest = points[i].z;
            start = i;
        }
    }
    // The last point closes the lowest edge with the first: the edge comes first.
    if (points[n - 1].z == lowest && start == 0) start = n - 1;
    for (int i = 0; i < start; ++i) {
        points.append(points[0]);
        points.removeFirst();
    }
}

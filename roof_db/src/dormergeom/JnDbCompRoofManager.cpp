/// \file The composite-roof manager: the composite-roof mark, the component bodies of a
/// composite roof and its upper faces.
#include "ZevaRoofDb/JnDbCompRoofManager.h"

#include <cmath>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "core/ZevaEpsAbsScope.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "volumod/Body.h"

JnDbCompRoofManager& JnDbCompRoofManager::instance() {
    static JnDbCompRoofManager manager;
    return manager;
}

Korv::ErrorStatus JnDbCompRoofManager::applyToEntity(int kind, int type, KvDbEntity* entity) {
    if (entity == nullptr) return Korv::eBadInput;
    // Record version, kind, type: the readers of the mark take the type from the third item.
    resbuf* chain = kvutBuildList(170, 1, 70, kind, 70, type, 0);
    KvDbObject* object = entity;
    const Korv::ErrorStatus es =
        QzVoDRecordManager::instance().setXRecord(object, chain, L"ZINTARELX2000_PROPS");
    kvutRelRb(chain);
    return es;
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

namespace {
// Whether the two faces share a vertex point (within 1e-6).
bool touch(const Volumod::Face* a, const Volumod::Face* b) {
    const Volumod::Edge* first = a->edgeLoop();
    const Volumod::Edge* e = first;
    do {
        const Volumod::Edge* firstB = b->edgeLoop();
        const Volumod::Edge* f = firstB;
        do {
            if (e->point().isEqual(f->point(), 1e-6)) return true;
            f = f->next();
        } while (f != nullptr && f != firstB);
        e = e->next();
    } while (e != nullptr && e != first);
    return false;
}
} // namespace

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
            for (int j = 0; j < upward.length() && !kept; ++j) kept = j != k && touch(upward[k], upward[j]);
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
    const Volumod::Edge* first = face->edgeLoop();
    const Volumod::Edge* e = first;
    do {
        const Volumod::Point3d p = e->point();
        points.append(KvGePoint3d(p.x, p.y, p.z));
        e = e->next();
    } while (e != nullptr && e != first);
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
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

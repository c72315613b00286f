// Wall area, body height, mass-group bodies and displayed geometry; the wall
// side faces of straight walls.
#include <functional>
#include "kvdb/KvDbDictionary.h"
#include <cmath>
#include <memory>

#include "../body/BodyUtilsInternal.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeLine3d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

// Side directions of a straight wall: S1 the perpendicular of its direction in XY.
void sideDirections(const QelDbWall* wall, KvGeVector3d& s1, KvGeVector3d& s2) {
    s1 = wall->direction().perpVector();
    s1.z = 0;
    s1.normalize();
    s2 = -s1;
}

double sumAreas(const KvArray<void*>& faces) {
    double a = 0;
    for (int i = 0; i < faces.length(); ++i)
        if (faces[i]) a += static_cast<Volumod::Face*>(faces[i])->area();
    return a;
}

// Members of a mass group combined in the group's order; `marked` filters them, `adjust`
// (when given) changes each one's world body first.
template <class Filter>
void combineMembers(const QelDbMassGroup* group, Volumod::Body& body, Filter marked,
                    const std::function<void(const QelDbMassElem*, Volumod::Body&)>* adjust = nullptr) {
    body.init(true);
    if (group == nullptr) return;
    KvDbObjectIdArray ids = group->memberIds();
    for (int i = 0; i < ids.length(); ++i) {
        QelDbMassElem* member = nullptr;
        if (kvdbOpenObject(member, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (!marked(member)) {
            member->close();
            continue;
        }
        Volumod::Body copy;
        (void)member->bodyLocal(copy); // a member without a body adds nothing (copy stays empty)
        int op = group->memberOperation(ids[i]);
        copy.transform(Volumod::Transf3d(member->getEcs()));
        if (adjust != nullptr && *adjust) (*adjust)(member, copy);
        try {
            if (i == 0) {
                body = copy;
            } else if (op == 0) {
                if (body.isNull()) body = copy;
                else body += copy;
            } else if (op == 1 && !body.isNull()) {
                body -= copy;
            }
        } catch (...) {
            // A refused boolean leaves the body as it was.
        }
        member->close();
    }
}

} // namespace

Korv::ErrorStatus QzDbBodyUtils::getConvexLinearFaces(QelDbWall* wall, const Volumod::Body* body, KvArray<void*>& side1,
                                                      KvArray<void*>& side2) {
    if (wall == nullptr || body == nullptr) return Korv::eBadInput;
    if (wall->baselineKind() != 1) return Korv::eNotApplicable;
    KvGeVector3d s1, s2;
    sideDirections(wall, s1, s2);
    QzBodyInternal::linearFacesBySide(body, s1, s2, side1, side2);
    return Korv::eOk;
}

Korv::ErrorStatus QzDbBodyUtils::getConcavLinearFaces(const QelDbWall* wall, Volumod::Body* body, KvArray<void*>& side1,
                                                      KvArray<void*>& side2) {
    if (wall == nullptr || body == nullptr) return Korv::eBadInput;
    KvGeVector3d s1, s2;
    sideDirections(wall, s1, s2);
    return QzBodyInternal::concavFacesBySide(body, s1, s2, side1, side2);
}

Korv::ErrorStatus QzDbBodyUtils::getWallArea(QelDbWall* wall, Volumod::Body& body, double& area) {
    area = 0;
    if (wall == nullptr || body.isNull() || !body.isValid(-1)) return Korv::eBadInput;
    KvArray<void*> side1, side2;
    Korv::ErrorStatus es = Korv::eOk;
    int kind = wall->baselineKind();
    if (kind == 1) {
        bool convex = false;
        try {
            Volumod::Body hull = body.convexHull();
            convex = std::fabs(hull.volume() - body.volume()) <= 1e-6;
        } catch (...) {
            convex = false;
        }
        es = convex ? getConvexLinearFaces(wall, &body, side1, side2) : getConcavLinearFaces(wall, &body, side1, side2);
    } else if (kind == 2) {
        std::unique_ptr<KvGeCircArc3d> arc(wall->getBaselineArc());
        if (!arc) return Korv::eDataMissing;
        KvGePoint3d c = arc->center(), s = arc->startPoint(), e = arc->endPoint();
        KvGeVector3d d = e - s;
        d.normalize();
        KvGeVector3d p = d.perpVector();
        KvGePoint3d m(s.x + (e.x - s.x) / 2, s.y + (e.y - s.y) / 2, s.z + (e.z - s.z) / 2);
        KvGeTol tol(1e-6, 1e-6);
        KvGeLine3d line(m, p);
        int n = 0;
        KvGePoint3d p1, p2;
        if (arc->intersectWith(line, n, p1, p2, tol) && n > 0) p = -p;
        es = getArcFaces(&body, c, p, tol, side1, side2);
    }
    area = std::max(sumAreas(side1), sumAreas(side2));
    return es;
}

double QzDbBodyUtils::height(const Volumod::Body& body) {
    if (body.isNull() || !body.isValid(-1)) return 0.0;
    Volumod::Interval3d box = body.interval();
    double lo = box.upper().z, hi = box.lower().z;
    for (Volumod::Vertex* v = body.vertexList(); v; v = v->next()) {
        lo = std::min(lo, v->point().z);
        hi = std::max(hi, v->point().z);
    }
    return hi - lo;
}

void QzDbBodyUtils::getGRVBody(const QelDbMassGroup* group, Volumod::Body& body) {
    QzDbAreasBodyOps* ops = areasBodyOps(queryIfAreas());
    combineMembers(group, body,
                   [ops](const QelDbMassElem* member) { return (ops ? ops->getLegacyProps(member) : -1) == 0; });
}

void QzDbBodyUtils::getBodyFromMassGroup(const QelDbMassGroup* group, Volumod::Body& body) {
    combineMembers(group, body, [](const QelDbMassElem*) { return true; });
}

void QzDbBodyUtils::getBodyFromMassGroup(const QelDbMassGroup* group, Volumod::Body& body,
                                         const std::function<void(const QelDbMassElem*, Volumod::Body&)>& adjust) {
    combineMembers(
        group, body, [](const QelDbMassElem*) { return true; }, &adjust);
}

namespace {
bool hasDisplaySystem(KvDbDatabase* db) {
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return false;
    const bool has = nod->has(L"QEL_DISP_REP_CONFIGURATIONS");
    nod->close();
    return has;
}

void displayedGeometry(ZevaIfPriorities* service, const QelDbGeo* object, QzArray<Volumod::Body*>& bodies,
                       const QzArray<KvRxClass*>& classes, const CString& text) {
    if (service == nullptr || object == nullptr) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    // A drawing without display system shows no priority representation; asking for its
    // current configuration would give it one.
    if (db == nullptr || !hasDisplaySystem(db)) return;
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, QelDispRepManager::currentConfiguration(db), KvDb::kForRead) != Korv::eOk) return;
    static const KvGeVector3d kModelDirection(1, 1, 1);
    static KvGeVector3d viewDirection;
    viewDirection = QelDispRepManager::currentViewDirection();
    KvDbObjectId set = config->getDisplayRepSet(kModelDirection, viewDirection);
    config->close();
    if (service->hasPriorityModelRep(set, object->isA())) service->subtractCuttingBody(object, bodies, classes, text);
}
} // namespace

void QzDbBodyUtils::updateDisplayedGeometry(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies, KvArray<int>&,
                                            QelStreamKorv*) {
    // Looked up at every call: a pointer kept from an earlier call dangles once the
    // priorities module is unloaded.
    ZevaIfPriorities* priorities = queryIfPriorities();
    if (object == nullptr) return;
    displayedGeometry(priorities, object, bodies, QzArray<KvRxClass*>(), CString());
}

void QzDbBodyUtils::updateDisplayedGeometry(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies, KvArray<int>&,
                                            QzArray<KvRxClass*> classes, QelStreamKorv*, CString text) {
    // Looked up at every call: a pointer kept from an earlier call dangles once the
    // priorities module is unloaded.
    ZevaIfPriorities* priorities = queryIfPriorities();
    displayedGeometry(priorities, object, bodies, classes, text);
}

// The slab adapter against walls and rooms: where each ply of a wall meets one ply of the
// slab (contact areas on both sides, volume, length and width along the wall), the coplanar
// overlapping faces of two bodies, and the part of a slab's surface inside a room.
#include "ZevaQuantitiesDb/ZevaIfSlab.h"

#include "QuantityRequestBits.h"
#include "QzAdapterMeasure.h"
#include "SlabMeasures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {


bool nearlyEqual(double a, double b, double eps = 1e-6) { return std::fabs(a - b) < eps; }

// Bodies owned by a list that frees them on every path.
struct BodyList {
    QzArray<Volumod::Body*> list;
    KvArray<int> numbers;
    BodyList() = default;
    BodyList(const BodyList&) = delete;
    BodyList& operator=(const BodyList&) = delete;
    ~BodyList() { QzDbBodyUtils::killBodyArray(list); }
};

struct Outlines {
    QzArray<QelGeProfile*> list;
    Outlines() = default;
    Outlines(const Outlines&) = delete;
    Outlines& operator=(const Outlines&) = delete;
    ~Outlines() { clear(); }
    void clear() {
        for (INT_PTR k = 0; k < list.GetSize(); ++k) delete list[k];
        list.RemoveAll();
    }
};

KvGePoint3d toKvPoint(const Volumod::Point3d& p) { return KvGePoint3d(p.x, p.y, p.z); }

// The middle of the face's box, projected onto its plane.
Volumod::Point3d faceCentre(const Volumod::Face& face) {
    const Volumod::Point3d mid = face.interval().mid();
    const Volumod::Vector3d& n = face.plane().normal();
    const double d = face.plane().dist(mid);
    return Volumod::Point3d(mid.x - n.x * d, mid.y - n.y * d, mid.z - n.z * d);
}

// The faces of the list whose centre does not lie inside the wall body.
double areaOutside(const QzArray<Volumod::Face*>& faces, const Volumod::Body& wall) {
    double area = 0.0;
    for (INT_PTR k = 0; k < faces.GetSize(); ++k)
        if (faces[k] != nullptr && wall.contains(faceCentre(*faces[k])) != Volumod::kPointInside)
            area += faces[k]->area();
    return area;
}

// The area an overlap covers: its areas less the holes in them (holes run clockwise).
double ringsArea(const QelGeProfile& profile) {
    double area = 0.0;
    for (int r = 0; r < profile.numRings(); ++r)
        if (const QelGeRing* ring = profile.ringAt(r)) area += ring->area();
    return std::max(area, 0.0);
}

// The body-list position of the record's slab ply: the position of its component's number,
// since the refurbishment filter may have left components out of the record before it. -1
// for a ply the record or the body list does not reach.
int bodyOfPly(const QzQntSlabData& data, int slabPly, const KvArray<int>& numbers) {
    if (slabPly < 0 || slabPly >= data.plies.GetSize()) return -1;
    const int component = data.plies[slabPly].index;
    for (int k = 0; k < numbers.length(); ++k)
        if (numbers[k] == component) return k;
    return -1;
}

// The wall's baseline in its own coordinates.
std::unique_ptr<KvGeCurve3d> baselineInWall(const QelDbWall& wall) {
    if (wall.baselineKind() == 2) return std::unique_ptr<KvGeCurve3d>(wall.getArc(true));
    const KvGeMatrix3d toWall = wall.worldToWall();
    KvGePoint3d start = wall.startPoint(), end = wall.endPoint();
    start.transformBy(toWall);
    end.transformBy(toWall);
    return std::make_unique<KvGeLineSeg3d>(start, end);
}

Korv::ErrorStatus pairFaces(Volumod::Body* a, Volumod::Body* b, bool sameOrientation, bool touching,
                            QzArray<Volumod::Face*>& facesA, QzArray<Volumod::Face*>& facesB,
                            QzArray<QelGeProfile*>& overlaps);

} // namespace

void ZevaIfSlab::addPolyToModelSpace(KvArray<KvGePoint3d>&, const QelRmCString&, const unsigned short&) {}

Korv::ErrorStatus ZevaIfSlab::getSlabQuantities(QelDbWall* wall, const QzDbObjectId& wallId, const QzDbObjectId& slabId,
                                                const QzArray<QzQntWallPlyData>& wallPlies, const uint64_t& word1,
                                                const uint64_t& word2, QzQuantitiesData*& record,
                                                const QzArray<unsigned short>& refurbishStates, int slabPly,
                                                bool diagnostics) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    if (mObject == nullptr) return Korv::eDataMissing;
    if (wall == nullptr || wallPlies.GetSize() == 0) return Korv::eBadInput;
    KvRxObject* slabObject = mObject;
    const KvGeMatrix3d wallMatrix = wall->worldToWall();

    if (Korv::ErrorStatus es = getQuantities(word1, word2, record, false, refurbishStates); es != Korv::eOk) return es;
    auto* data = dynamic_cast<QzQntSlabData*>(record);
    if (data == nullptr || data->plies.GetSize() == 0) return Korv::eDataMissing;
    for (INT_PTR k = 0; k < data->plies.GetSize(); ++k) {
        // The record keeps the whole slab's values and gets the ply sums added.
        if (word1 >= 0x80000000ull) data->area += data->plies[k].surface;
        if (word1 & qzadapters::kSideArea) data->sideArea += data->plies[k].sideArea;
    }

    BodyList wallBodies, slabBodies;
    ZevaIfWall* wallAdapter = ZevaIfWall::instance();
    wallAdapter->setObject(wall);
    const bool wallOk = wallAdapter->componentsWithoutOpenings(wallBodies.list, wallBodies.numbers, true, false, true);
    mObject = slabObject;
    if (!wallOk || !components(slabBodies.list, slabBodies.numbers, true, false)) return Korv::eDataMissing;
    // A slab ply whose component the body list does not reach is a missing part of the slab.
    const int slabBodyAt = bodyOfPly(*data, slabPly, slabBodies.numbers);
    if (slabBodyAt < 0 || slabBodyAt >= slabBodies.list.GetSize()) return Korv::eBadInput;

    // One body position per wall ply: plies the wall gives no body for get a missing one.
    if (wallBodies.list.GetSize() != wallPlies.GetSize()) {
        for (INT_PTR p = 0; p < wallPlies.GetSize(); ++p) {
            const int index = wallPlies[p].index;
            int at = 0;
            bool known = false;
            for (; at < wallBodies.numbers.length(); ++at) {
                if (wallBodies.numbers[at] == index) known = true;
                if (wallBodies.numbers[at] >= index) break;
            }
            if (known) continue;
            wallBodies.list.InsertAt(static_cast<INT_PTR>(at), static_cast<Volumod::Body*>(nullptr));
            wallBodies.numbers.insertAt(at, index);
        }
    }

    KvGeMatrix3d wallToDrawing;
    if (wallId.getId().database() != slabId.getId().database()) {
        wallToDrawing = ZevaDbApp::getMatFor(wallId);
        const Volumod::Transf3d toWorldWall(wallToDrawing), toWorldSlab(ZevaDbApp::getMatFor(slabId));
        for (INT_PTR k = 0; k < wallBodies.list.GetSize(); ++k)
            if (qzadapters::present(wallBodies.list[k])) wallBodies.list[k]->transform(toWorldWall);
        for (INT_PTR k = 0; k < slabBodies.list.GetSize(); ++k)
            if (qzadapters::present(slabBodies.list[k])) slabBodies.list[k]->transform(toWorldSlab);
    }

    data->wallPlys.plies.RemoveAll();
    data->wallPlys.plies.SetSize(wallBodies.list.GetSize());
    data->wallPlys.index = slabPly;
    const Volumod::Body* slabBody = slabBodies.list[slabBodyAt];
    if (!qzadapters::present(slabBody)) return Korv::eDataMissing;

    int contacts = 0;
    Korv::ErrorStatus status = Korv::eOk;
    try {
        for (INT_PTR i = 0; i < wallBodies.list.GetSize(); ++i) {
            Volumod::Body* wallBody = wallBodies.list[i];
            if (!qzadapters::present(wallBody) || !qzadapters::boxesMeet(*wallBody, *slabBody)) continue;
            // The modeler answers its interference test with this very intersection: bodies that
            // only touch, or whose boolean fails, leave no volume, so the intersection alone
            // decides whether the two overlap.
            Volumod::Body contact(*slabBody);
            const bool cut = QzDbBodyUtils::safeBodyBoolOperation(contact, *wallBody, Volumod::kBoolOperIntersect);
            const double volume = cut && contact.isValid() ? contact.volume() : 0.0;
            if (nearlyEqual(volume, 0.0)) continue;
            ++contacts;

            const int component = static_cast<int>(i);
            QzArray<Volumod::Face*> first, second, wallFaces, contactFaces;
            Outlines overlaps;
            Volumod::Body sweptCopy(contact);
            bool swept = wallAdapter->getFacesSweeps(&sweptCopy, component, first, second, true);
            Volumod::Body faceCopy(contact);
            if (!swept) {
                // The contact lies inside the wall body with a volume: the two overlap, never
                // merely touch.
                (void)pairFaces(wallBody, &faceCopy, true, false, wallFaces, contactFaces, overlaps.list);
                first.RemoveAll();
                second.RemoveAll();
                (void)wallAdapter->getFaces(wallFaces, component, first,
                                            second); // a ply without faces on either side touches nothing
                if (first.GetSize() == 0 || second.GetSize() == 0) {
                    first.RemoveAll();
                    second.RemoveAll();
                    swept = wallAdapter->getFacesSweeps(&sweptCopy, component, first, second, false);
                }
            }
            double firstArea = 0.0, secondArea = 0.0;
            if (swept) {
                firstArea = areaOutside(first, *wallBody);
                secondArea = areaOutside(second, *wallBody);
            } else {
                first.RemoveAll();
                second.RemoveAll();
                (void)wallAdapter->getFaces(wallFaces, component, first,
                                            second); // a ply without faces on either side touches nothing
                for (INT_PTR j = 0; j < wallFaces.GetSize() && j < overlaps.list.GetSize(); ++j) {
                    const double area = overlaps.list[j] != nullptr ? ringsArea(*overlaps.list[j]) : 0.0;
                    const bool onFirst = first.contains(wallFaces[j]);
                    if (!onFirst && !second.contains(wallFaces[j])) continue;
                    (onFirst ? firstArea : secondArea) += area;
                    if (diagnostics && j < contactFaces.GetSize() && contactFaces[j] != nullptr) {
                        KvArray<KvGePoint3d> corners;
                        const Volumod::Edge* e = contactFaces[j]->edgeLoop();
                        for (int n = 0; e != nullptr && n < contactFaces[j]->edgeCount(); ++n, e = e->next())
                            corners.append(toKvPoint(e->point()));
                        addPolyToModelSpace(corners, QelRmCString(L"MaxEFace"), 6);
                    }
                }
            }
            QzQntSlabPlyWallPlyData& pair = data->wallPlys.plies[i];
            pair.areaSideA = firstArea;
            pair.areaSideB = secondArea;
            pair.area = firstArea - secondArea >= 1e-6 ? firstArea : secondArea;
            pair.volume = volume;

            std::unique_ptr<KvGeCurve3d> baseline = baselineInWall(*wall);
            Volumod::Body inWall(contact);
            inWall.transform(Volumod::Transf3d(wallMatrix * wallToDrawing.inverse()));
            status = QzDbBodyUtils::getBodyLengthWidth(inWall, baseline.get(), pair.length, pair.width,
                                                       KvGeVector3d(0, 0, 1));
        }
    } catch (...) {
        status = Korv::eDataMissing;
    }
    if (contacts == 0) return Korv::eDataMissing;
    return status;
}

Korv::ErrorStatus ZevaIfSlab::getIntersectionFaces(Volumod::Body* a, Volumod::Body* b, const bool& sameOrientation,
                                                   QzArray<Volumod::Face*>& facesA, QzArray<Volumod::Face*>& facesB,
                                                   QzArray<QelGeProfile*>& overlaps) {
    facesA.RemoveAll();
    facesB.RemoveAll();
    overlaps.RemoveAll();
    if (a == nullptr || b == nullptr) return Korv::eBadInput;
    return pairFaces(a, b, sameOrientation, a->interfere(*b) == 1, facesA, facesB, overlaps);
}

namespace {

// The coplanar, overlapping faces of a and b, with the interference answer already known:
// bodies that only touch pair faces of either orientation.
Korv::ErrorStatus pairFaces(Volumod::Body* a, Volumod::Body* b, bool sameOrientation, bool touching,
                            QzArray<Volumod::Face*>& facesA, QzArray<Volumod::Face*>& facesB,
                            QzArray<QelGeProfile*>& overlaps) {
    facesA.RemoveAll();
    facesB.RemoveAll();
    overlaps.RemoveAll();
    const KvGeTol tol(1e-6, 1e-6);
    std::vector<Volumod::Face*> bFaces;
    for (Volumod::Face* f = b->faceList(); f != nullptr; f = f->next()) bFaces.push_back(f);
    std::vector<std::unique_ptr<QelGeProfile>> bOutlines(bFaces.size());

    for (Volumod::Face* fa = a->faceList(); fa != nullptr; fa = fa->next()) {
        std::unique_ptr<QelGeProfile> aOutline;
        const Volumod::Point3d centre = fa->interval().mid();
        const Volumod::Interval3d boxA = fa->interval();
        for (size_t k = 0; k < bFaces.size(); ++k) {
            Volumod::Face* fb = bFaces[k];
            const bool same = fa->plane().isEqual(fb->plane());
            const bool reversed = fa->plane().isEqual(-fb->plane());
            if (!(sameOrientation ? same : reversed) && !(touching && (same || reversed))) continue;
            if (!boxA.intersects(fb->interval())) continue;
            if (fb->plane().absDist(centre) > 2e-6) continue;
            KvGeVector3d normal(fa->plane().normal().x, fa->plane().normal().y, fa->plane().normal().z);
            const KvGePoint3d origin = toKvPoint(centre);
            if (aOutline == nullptr) {
                aOutline = std::make_unique<QelGeProfile>();
                QzDbBodyUtils::bodyFaceToProfile(fa, origin, *aOutline, true, true, &normal);
            }
            if (bOutlines[k] == nullptr) {
                bOutlines[k] = std::make_unique<QelGeProfile>();
                QzDbBodyUtils::bodyFaceToProfile(fb, origin, *bOutlines[k], true, true, &normal);
            }
            std::unique_ptr<QelGeProfile> overlap;
            try {
                overlap.reset(aOutline->intersect(*bOutlines[k], tol));
            } catch (...) {
                overlap.reset();
            }
            bool counts = false;
            for (int r = 0; overlap != nullptr && r < overlap->numRings() && !counts; ++r)
                counts = overlap->ringAt(r) != nullptr && std::fabs(overlap->ringAt(r)->area()) > 2e-6;
            if (!counts) continue;
            facesA.Add(fa);
            facesB.Add(fb);
            overlaps.Add(overlap.release());
            break;
        }
    }
    return Korv::eOk;
}

} // namespace

namespace {

// Whether the ring has an arc: the room prism then meets the slab on the arc's chords.
bool hasArc(const QelGeRing& ring) {
    for (int i = 0; i < ring.numSegments(); ++i)
        if (ring.segmentAt(i)->isArc()) return true;
    return false;
}

// The area, in plan, of the level face inside the room's outline (its arcs as arcs); false where
// the face's loops make no ring or the intersection fails.
bool levelFaceAreaInRoom(const Volumod::Face& face, const QelGeProfile& room, double& area) {
    std::vector<std::vector<Volumod::Edge*>> loops;
    if (face.extractAllLoops(loops) <= 0) return false;
    QelGeProfile plan;
    for (size_t l = 0; l < loops.size(); ++l) {
        KvArray<KvGePoint2d> points;
        for (const Volumod::Edge* e : loops[l]) points.append(KvGePoint2d(e->point().x, e->point().y));
        if (points.length() < 3) continue;
        auto ring = std::make_unique<QelGeRing>(points);
        ring->setOrientation(l == 0); // the outer loop counter-clockwise, the holes clockwise
        if (plan.appendRing(ring.release()) != Korv::eOk) return false;
    }
    if (plan.numRings() == 0) return false;
    std::unique_ptr<QelGeProfile> inside;
    try {
        inside.reset(plan.intersect(room, KvGeTol(1e-6, 1e-6)));
    } catch (...) {
        return false;
    }
    if (inside == nullptr) return false;
    area = std::fabs(inside->area());
    return true;
}

} // namespace

Korv::ErrorStatus ZevaIfSlab::getAreaRoom(const KvDbObject*, const QelGeProfile* roomProfile, bool upper,
                                          QzArray<Volumod::Plane>& planes, double& area, bool cutBody, bool,
                                          const KvGeMatrix3d& toRoom, const bool& clipToRoom) {
    area = 0.0;
    if (mObject == nullptr) return Korv::eDataMissing;
    QelDbSlab* slab = QelDbSlab::cast(mObject);
    if (slab == nullptr) return Korv::eWrongClass;
    QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-5, 1e-6, 1e-5);

    Volumod::Body body;
    auto clip = [&](Volumod::Body& target) {
        if (!clipToRoom || roomProfile == nullptr || roomProfile->ringAt(0) == nullptr) return;
        const Volumod::Interval3d box = target.interval(10 * Volumod::gEpsAbs);
        if (box.isEmpty()) return;
        Volumod::Body prism;
        const double low = box.lower().z, high = box.upper().z;
        const double depth = low < 0.0 ? -low : high;
        if (!(depth > 0.0)) return;
        if (qelprofile::extrudeRing(*roomProfile->ringAt(0), KvGeVector3d(0, 0, depth), 128, false, prism) != Korv::eOk)
            return;
        if (low < 0.0) prism.translate(Volumod::Vector3d(0, 0, low));
        Volumod::Body a(target), b(prism);
        target = a.boolOper(b, Volumod::kBoolOperIntersect);
    };
    Volumod::Body reached;
    try {
        if (!QzDbBodyUtils::getBody(slab, body, cutBody)) body.init(true);
        body.transform(Volumod::Transf3d(toRoom));
        try {
            for (INT_PTR k = 0; k < planes.GetSize(); ++k) body.section(planes[k]);
        } catch (...) {
            // what was sectioned so far stays
        }
        reached = body;
        clip(body);
    } catch (...) {
        if (!clipToRoom) return Korv::eModelerFailed;
        const double before = Volumod::gEpsAbs;
        Volumod::gEpsAbs = 1e-12;
        try {
            body = reached;
            clip(body);
        } catch (...) {
            Volumod::gEpsAbs = before;
            return Korv::eModelerFailed;
        }
        Volumod::gEpsAbs = before;
    }

    KvGeVector3d normal = slab->normal();
    normal.transformBy(toRoom);
    normal.normalize();
    const Volumod::Vector3d up(normal.x, normal.y, normal.z);
    std::set<const Volumod::Face*> upperFaces, lowerFaces;
    double upperTotal = 0.0, lowerTotal = 0.0;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d& n = f->plane().normal();
        const double dot = n.x * up.x + n.y * up.y + n.z * up.z;
        if (dot > 1.0 - 1e-6) {
            upperFaces.insert(f);
            upperTotal += f->area();
        } else if (dot < -1.0 + 1e-6) {
            lowerFaces.insert(f);
            lowerTotal += f->area();
        }
    }
    // Step faces: the neighbours of a surface that are no part of it; a face next to both
    // surfaces (an edge face of the slab) counts to neither.
    auto neighbours = [](const std::set<const Volumod::Face*>& faces) {
        std::set<const Volumod::Face*> found;
        for (const Volumod::Face* f : faces) {
            const Volumod::Edge* e = f->edgeLoop();
            for (int n = 0; e != nullptr && n < f->edgeCount(); ++n, e = e->next()) {
                const Volumod::Edge* across = e->partner();
                if (across == nullptr || across->face() == nullptr || faces.count(across->face()) != 0) continue;
                found.insert(across->face());
            }
        }
        return found;
    };
    // A room bounded by arcs is clipped on their chords; a level slab's faces towards the room
    // are then measured in plan on the room's own outline, so that a flat ceiling over a room is
    // its floor's area.
    if (clipToRoom && roomProfile != nullptr && roomProfile->ringAt(0) != nullptr && hasArc(*roomProfile->ringAt(0)) &&
        std::fabs(up.z) > 1.0 - 1e-9) {
        QelGeProfile room;
        if (room.appendRing(*roomProfile->ringAt(0)) == Korv::eOk) {
            double levelUpper = 0.0, levelLower = 0.0;
            bool measured = true;
            for (const Volumod::Face* f = reached.faceList(); f != nullptr && measured; f = f->next()) {
                const Volumod::Vector3d& n = f->plane().normal();
                const double dot = n.x * up.x + n.y * up.y + n.z * up.z;
                if (std::fabs(dot) < 1.0 - 1e-6) continue;
                double inRoom = 0.0;
                measured = levelFaceAreaInRoom(*f, room, inRoom);
                (dot > 0 ? levelUpper : levelLower) += inRoom;
            }
            if (measured) {
                double upperFaceSum = 0.0, lowerFaceSum = 0.0;
                for (const Volumod::Face* f : upperFaces) upperFaceSum += f->area();
                for (const Volumod::Face* f : lowerFaces) lowerFaceSum += f->area();
                upperTotal += levelUpper - upperFaceSum;
                lowerTotal += levelLower - lowerFaceSum;
            }
        }
    }
    std::set<const Volumod::Face*> upperSteps = neighbours(upperFaces), lowerSteps = neighbours(lowerFaces);
    for (const Volumod::Face* f : upperSteps)
        if (lowerSteps.count(f) == 0) upperTotal += f->area();
    for (const Volumod::Face* f : lowerSteps)
        if (upperSteps.count(f) == 0) lowerTotal += f->area();
    area = upper ? upperTotal : lowerTotal;
    return Korv::eOk;
}

/// \file The roof plan's height lines (where the underside of the roof passes a height above its
/// plate or the slab below) and the regions below them for the roof-line collector.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpHeightLines.h"
#include "ZpStreamSupport.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbRoof.h"
#include "qeldisplay/QelDispComp.h"
#include "volumod/Epsilon.h"

namespace zp {
double lowestPlateHeight(const QelDbRoof* roof);
}

namespace {

// Unites the bodies of the roof's faces (own coordinates); a failing union is tried once more
// with a coarser modeler tolerance, then the face is left out. `normals` gets the upper ring's
// normal of every face taken. The faces are first united half by half; only where one of those
// unions fails are they united one after the other as said.
void roofLineUnion(const QelDbRoof* roof, Volumod::Body& body, std::vector<KvGeVector3d>* normals) {
    body.init();
    {
        std::vector<Volumod::Body> pieces;
        std::vector<KvGeVector3d> taken;
        for (const QelRoofFaceGeometry& face : roof->roofFaces()) {
            Volumod::Body piece;
            if (face.buildBody(piece) != 1 || piece.isNull()) continue;
            pieces.push_back(piece);
            if (face.section(1) != nullptr) {
                KvGeVector3d n = face.section(1)->normal();
                taken.push_back(n.normalize());
            }
        }
        if (pieces.empty()) return;
        if (QzDbBodyUtils::uniteHalves(pieces, body)) {
            if (normals != nullptr) normals->insert(normals->end(), taken.begin(), taken.end());
            return;
        }
        body.init();
    }
    for (const QelRoofFaceGeometry& face : roof->roofFaces()) {
        Volumod::Body piece;
        if (face.buildBody(piece) != 1 || piece.isNull()) continue;
        bool taken = false;
        for (int attempt = 0; attempt < 2 && !taken; ++attempt) {
            const double saved = Volumod::gEpsAbs;
            if (attempt == 1) Volumod::setEpsAbs(1e-5);
            try {
                Volumod::Body working = body.copy();
                if (working.isNull()) working = piece;
                else working += piece;
                body = working;
                taken = true;
            } catch (...) {
                taken = false;
            }
            Volumod::setEpsAbs(saved);
        }
        if (taken && normals != nullptr && face.section(1) != nullptr) {
            KvGeVector3d n = face.section(1)->normal();
            normals->push_back(n.normalize());
        }
    }
}

Volumod::PointInBodyLocation roofLineLocate(const Volumod::Body& body, const KvGePoint3d& p) {
    try {
        return body.contains(p);
    } catch (...) {
        return Volumod::kPointOutside;
    }
}

// The segments of the body's faces at the plane that lie on the roof's underside, in plan.
void drawFaceHeightSegments(const Volumod::Body& body, double h, const std::vector<const Volumod::Face*>& sideFaces,
                            QelStreamKorv* stream) {
    double probe = 0.005;
    QzDbUtils::transfFromMetersInDWGUnit(probe);
    const KvGePlane plane(KvGePoint3d(0, 0, h), KvGeVector3d::kZAxis);
    const KvGeTol tol(1e-6, 1e-6);
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        KvArray<KvGePoint3d> points;
        if (!QzDbGeometryUtils::getIntersectionPnts(f, plane, tol, points)) continue;
        for (int i = 0; i + 1 < points.length(); ++i) {
            const KvGePoint3d m((points[i].x + points[i + 1].x) / 2, (points[i].y + points[i + 1].y) / 2, h);
            if (!f->isPointInside(m, true)) continue;
            if (std::any_of(sideFaces.begin(), sideFaces.end(),
                            [&](const Volumod::Face* s) { return s->isPointInside(m, true); }))
                continue;
            const KvGePoint3d below(m.x, m.y, h - probe), above(m.x, m.y, h + probe);
            bool draw = false;
            if (roofLineLocate(body, m) == Volumod::kPointOnEdge)
                draw = roofLineLocate(body, below) == Volumod::kPointOutside ||
                       roofLineLocate(body, above) == Volumod::kPointInside;
            else draw = roofLineLocate(body, above) == Volumod::kPointInside;
            if (draw)
                stream->stream(KvGePoint3d(points[i].x, points[i].y, 0.0),
                               KvGePoint3d(points[i + 1].x, points[i + 1].y, 0.0));
        }
    }
}

// Whether a ray straight down from the middle of the box meets the body.
bool roofHeightRayHits(const Volumod::Body& body, const Volumod::Interval3d& box) {
    const Volumod::Point3d middle((box.lower().x + box.upper().x) / 2.0, (box.lower().y + box.upper().y) / 2.0,
                                  (box.lower().z + box.upper().z) / 2.0);
    Volumod::Entity* entity = nullptr;
    return body.rayIntersection(Volumod::Line3d(middle, Volumod::Vector3d(0, 0, -1)), Volumod::gEpsAbs, entity) !=
           Volumod::kRayMisses;
}

// The sections of the dormers' volumes at the height (world), in plan.
void drawDormerHeightSections(const QzArray<Volumod::Body>& volumes, double height, QelStreamKorv* stream) {
    if (volumes.GetSize() == 0 || stream == nullptr) return;
    const QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-8, 1e-8, 1e-8);
    const Volumod::Plane plane(Volumod::Point3d(0, 0, height), Volumod::Vector3d(0, 0, -1));
    const KvGeMatrix3d toStream = stream->currentTransform().inverse();
    for (INT_PTR i = 0; i < volumes.GetSize(); ++i) {
        try {
            const Volumod::Interval3d box = volumes[i].interval(10.0 * Volumod::gEpsAbs);
            if (box.isEmpty() || !(box.lower().z < height - 1e-6 && box.upper().z > height + 1e-6)) continue;
            Volumod::Body cut = volumes[i].copy();
            cut.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
            for (const Volumod::Face* f = cut.faceList(); f != nullptr; f = f->next()) {
                if (f->plane().normal().z < -1.0 + 1e-6) continue;
                const Volumod::Edge* first = f->edgeLoop();
                const Volumod::Edge* e = first;
                do {
                    if (e == nullptr || e->next() == nullptr) break;
                    const KvGePoint3d a = e->point(), b = e->next()->point();
                    if (std::fabs(a.z - height) <= 2e-6 && std::fabs(b.z - height) <= 2e-6) {
                        KvGePoint3d pa = a, pb = b;
                        pa.transformBy(toStream);
                        pb.transformBy(toStream);
                        pa.z = pb.z = 0.0;
                        stream->stream(pa, pb);
                    }
                    e = e->next();
                } while (e != first);
            }
        } catch (...) {
            // that volume is left out
        }
    }
}

// The base of the height lines in world coordinates: the slab below (absolute) or the roof's
// lowest plate.
double roofLineBase(const QelDbRoof* roof, ZevaDbDispPropsRoof* props) {
    (void)props->readExtendedData();
    double slabTop = 0.0;
    if (props->elevationFromSlab() && JnDbRoofReprDataManager::instance().getClosestSlabTopElevation(roof, slabTop))
        return slabTop;
    return roof->location().z + zp::lowestPlateHeight(roof);
}

} // namespace

Korv::ErrorStatus ZevaDbDispRepRoofPlan::drawHeightLines(QelDispRepTData* data) const {
    const QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-8, 1e-8, 1e-8);
    const auto* roofData = QelDispRepTDataRoof::cast(data);
    if (data == nullptr || roofData == nullptr || data->stream() == nullptr || data->dispProps() == nullptr ||
        roofData->roof() == nullptr)
        return Korv::eDataMissing;
    auto* props = const_cast<ZevaDbDispPropsRoof*>(ZevaDbDispPropsRoof::cast(data->dispProps()));
    if (props == nullptr) return Korv::eWrongClass;
    const QelDispComp* first = roofData->firstHeightLineComponent();
    if (first == nullptr) first = props->heightLineProps();
    const QelDispComp* second = props->secondHeightLineProps();
    const bool firstOn = first != nullptr && first->isVisible(), secondOn = second != nullptr && second->isVisible();
    if (!firstOn && !secondOn) return Korv::eOk;
    const QelDbRoof* roof = roofData->roof();
    const double base = roofLineBase(roof, props);

    // One union of the faces gives the body and the normals of the faces it took.
    Volumod::Body roofBody;
    std::vector<KvGeVector3d> normals;
    roofLineUnion(roof, roofBody, &normals);
    if (roofBody.isNull()) return Korv::eModelerFailed;
    if (zp::isNearZero(std::fabs(roofBody.volume()))) return Korv::eOk;
    // The side faces: neither top nor interior faces.
    std::vector<const Volumod::Face*> sideFaces;
    {
        KvArray<void*> top, interior;
        for (const Volumod::Face* f = roofBody.faceList(); f != nullptr; f = f->next()) {
            KvGeVector3d n(f->plane().normal().x, f->plane().normal().y, f->plane().normal().z);
            n.normalize();
            for (const KvGeVector3d& r : normals)
                if ((n - r).length() <= 1e-6) {
                    top.append(const_cast<Volumod::Face*>(f));
                    break;
                }
        }
        if (top.length() > 0 && QzDbBodyUtils::getInteriorFaces(roofBody, top, interior) == Korv::eOk &&
            interior.length() > 0)
            for (const Volumod::Face* f = roofBody.faceList(); f != nullptr; f = f->next()) {
                const void* key = f;
                bool listed = false;
                for (int i = 0; !listed && i < top.length(); ++i) listed = top[i] == key;
                for (int i = 0; !listed && i < interior.length(); ++i) listed = interior[i] == key;
                if (!listed) sideFaces.push_back(f);
            }
    }

    QelStreamKorv* stream = data->stream();
    const KvGeMatrix3d toWorld = roof->getEcs(), toOwn = toWorld.inverse();
    const auto* own = ZevaDispRepTDataRoofPlan::cast(data);
    const std::pair<const QelDispComp*, double> lines[] = {
        {firstOn ? first : nullptr, props->cutPlaneElevation()},
        {secondOn ? second : nullptr, props->secondCutPlaneElevation()}};
    // The height lines meet the roof without what the dormers take with only their walls on top,
    // where the roof service gives such bodies.
    QzArray<Volumod::Body> dormerBodies;
    if (own != nullptr) {
        for (INT_PTR i = 0; i < own->dormerBodies.GetSize(); ++i) dormerBodies.Add(own->dormerBodies[i]);
        KvDbObjectIdArray dormers;
        QzArray<unsigned short> scratch;
        ZevaIfDormex* service = queryIfDormex();
        if (service != nullptr && service->getDormersOfRoof(roof, dormers, false, false, false, false, scratch))
            (void)zp::takeWallsOnTopBodies(
                *service, dormers, dormerBodies,
                [roof](ZevaIfDormex& roofs, const KvDbObjectIdArray& ids, QzArray<Volumod::Body>& out) {
                    QzArray<bool> flags;
                    // The roof module's bodies (lists emptied first): none, and the roof is drawn without them.
                    (void)roofs.getDormerBodiesForObject(roof, ids, out, flags, true, true, false);
                });
    }
    stream->pushTransform(toWorld);
    for (const auto& [component, offset] : lines) {
        if (component == nullptr) continue;
        KvGePoint3d point = roof->location();
        point.z = base + offset;
        point.transformBy(toOwn);
        const double h = point.z;
        Volumod::Body cut = roofBody.copy();
        for (INT_PTR i = 0; i < dormerBodies.GetSize(); ++i) {
            const Volumod::Body& dormer = dormerBodies[i];
            if (dormer.isNull() || zp::isNearZero(std::fabs(dormer.volume()))) continue;
            try {
                Volumod::Body moved = dormer.copy();
                moved.transform(Volumod::Transf3d(toOwn));
                const Volumod::Interval3d box = moved.interval(10.0 * Volumod::gEpsAbs);
                if (std::fabs(box.lower().z - h) <= 1e-6 || std::fabs(box.upper().z - h) <= 1e-6) continue;
                Volumod::Body working = cut.copy();
                working -= moved;
                // A dormer whose cut leaves roof straight below its middle has not cut through
                // (a face it only touches); moved down a little it may. One that still does not
                // is left out rather than leave a pocket.
                if (roofHeightRayHits(working, box)) {
                    moved.transform(Volumod::Transf3d::translation(Volumod::Vector3d(0, 0, -1e-5)));
                    working -= moved;
                    if (roofHeightRayHits(working, box)) continue;
                }
                cut = working;
            } catch (...) {
                // the roof stays as it was before that dormer
            }
        }
        const zp::ComponentTraits traits(stream, component);
        drawFaceHeightSegments(cut, h, sideFaces, stream);
        if (own != nullptr) drawDormerHeightSections(own->dormerVolumeBodies, base + offset, stream);
    }
    stream->popTransform();
    return Korv::eOk;
}

void ZevaDbDispRepRoofPlan::drawRoofLinesForCollector(QelDispRepTData* data) const {
    const auto* roofData = QelDispRepTDataRoof::cast(data);
    if (roofData == nullptr || roofData->roof() == nullptr || data->stream() == nullptr) return;
    auto* props = const_cast<ZevaDbDispPropsRoof*>(ZevaDbDispPropsRoof::cast(data->dispProps()));
    if (props == nullptr) return;
    const QelDbRoof* roof = roofData->roof();
    QelStreamKorv* stream = data->stream();
    const auto* own = ZevaDispRepTDataRoofPlan::cast(data);
    const double firstOffset = own != nullptr ? own->firstHeightLineElevation : props->cutPlaneElevation();
    const double secondOffset = own != nullptr ? own->secondHeightLineElevation : props->secondCutPlaneElevation();
    const QelDispComp* first = roofData->firstHeightLineComponent();
    if (first == nullptr) first = props->heightLineProps();
    const QelDispComp* second = own != nullptr && own->secondHeightLineComponent != nullptr
                                    ? own->secondHeightLineComponent
                                    : props->secondHeightLineProps();
    struct Line {
        double offset;
        bool visible;
        double height = 0.0;
    };
    Line lines[2] = {{firstOffset, first != nullptr && first->isVisible()},
                     {secondOffset, second != nullptr && second->isVisible()}};
    if (secondOffset <= firstOffset) std::swap(lines[0], lines[1]);
    const double base = roofLineBase(roof, props);
    const KvGePoint3d location = roof->location();
    const KvGeMatrix3d toOwn = roof->getEcs().inverse();
    for (Line& line : lines) {
        KvGePoint3d p(location.x, location.y, base + line.offset);
        p.transformBy(toOwn);
        line.height = p.z;
    }
    for (const Line& line : lines)
        if (line.visible) zp::streamHeightMarker(stream, line.height + location.z);
    for (Line& line : lines) line.height += location.z;

    const KvGeVector3d shift(0, 0, location.z);
    for (const QelRoofFaceGeometry& face : roof->roofFaces()) {
        const QelRoofSection* lower = face.section(0);
        if (lower == nullptr || lower->vertexLoop().empty() || std::fabs(std::fabs(lower->normal().z) - 1.0) <= 1e-6)
            continue;
        const std::vector<KvGePoint3d>& v = lower->vertexLoop();
        for (const Line& line : lines) {
            const double h = line.height;
            KvArray<KvGePoint3d> outline;
            const bool counts = line.visible && std::any_of(v.begin(), v.end(), [&](const KvGePoint3d& q) {
                                    return (q + shift).z < h - 1e-6;
                                });
            if (counts)
                for (size_t j = 0; j < v.size(); ++j) {
                    const KvGePoint3d a = v[j] + shift, b = v[(j + 1) % v.size()] + shift;
                    const bool crosses = (a.z - h) * (b.z - h) < 0.0;
                    if (crosses) {
                        const double t = (h - a.z) / (b.z - a.z);
                        const KvGePoint3d x = a + (b - a) * t;
                        if (b.z > a.z) {
                            if (outline.length() == 0) outline.append(a);
                            outline.append(x);
                        } else {
                            if (outline.length() == 0 || !outline.last().isEqualTo(x)) outline.append(x);
                            outline.append(b);
                        }
                    } else {
                        if (outline.length() == 0 && a.z < h - 1e-6) outline.append(a);
                        if (b.z < h - 1e-6) outline.append(b);
                    }
                }
            for (int i = 0; i < outline.length(); ++i) outline[i].z = 0.0;
            stream->streamPolyline(outline, true, 0);
        }
    }
}

/// \file The roof slab's height lines: where its underside lies at the two distances above the
/// slab below (or its location raised by its overhang), drawn in plan or handed to the roof-line
/// collector as height markers and the underside's regions below each line.
#include <cmath>
#include <vector>

#include "../roof_rep/JnRoofPlanGeometry.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpHeightLines.h"
#include "ZpStreamSupport.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qeldisplay/QelDispComp.h"

namespace {

// The base of the height lines (world): the top of the slab below, or the location raised by
// the overhang.
double slabLineBase(const QelDbRoofSlab* slab, ZevaDbDispPropsRoofSlabPlan* props) {
    (void)props->readExtendedData();
    double top = 0.0;
    if (props->elevationFromSlab() && JnDbRoofReprDataManager::instance().getClosestSlabTopElevation(slab, top))
        return top;
    return slab->location().z + jnroof::roofSlabOverhang(slab);
}

KvGeVector3d slabTopNormal(const QelDbRoofSlab* slab) {
    KvGeVector3d n(0, 0, 1);
    n.transformBy(slab->getEcs());
    return n.normalize();
}

bool slabNormalIs(const Volumod::Vector3d& v, const KvGeVector3d& n) {
    return std::fabs(v.x - n.x) <= 1e-6 && std::fabs(v.y - n.y) <= 1e-6 && std::fabs(v.z - n.z) <= 1e-6;
}

// One height line at the height: the section's edges that lie on one underside plane.
void slabDrawHeightLine(const Volumod::Body& body, double h, const std::vector<Volumod::Plane>& undersides,
                        const QelDispComp* component, QelStreamKorv* stream) {
    for (const double sign : {-1.0, 1.0}) {
        const Volumod::Plane plane(Volumod::Point3d(0, 0, h), Volumod::Vector3d(0, 0, sign));
        Volumod::Body cut = body.copy();
        bool done = false;
        try {
            const QzTolerance fine(kvdbHostApplicationServices()->workingDatabase(), 1e-8, 1e-8, 1e-8);
            if (cut.planeIntersectsBody(plane)) {
                cut.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
                done = true;
            }
        } catch (...) {
            done = false;
        }
        if (!done) continue;
        if (!cut.isValid()) return;
        const zp::ComponentTraits traits(stream, component);
        for (const Volumod::Face* f = cut.faceList(); f != nullptr; f = f->next()) {
            if (!f->plane().isEqual(plane, 1e-6, 1e-6)) continue;
            const Volumod::Edge* first = f->edgeLoop();
            const Volumod::Edge* e = first;
            do {
                if (e == nullptr || e->next() == nullptr) break;
                const Volumod::Point3d a = e->point(), b = e->next()->point();
                for (const Volumod::Plane& u : undersides)
                    if (u.absDist(a) < 1e-6 && u.absDist(b) < 1e-6) {
                        stream->stream(a, b);
                        break;
                    }
                e = e->next();
            } while (e != first);
        }
        return;
    }
}

} // namespace

Korv::ErrorStatus ZevaDbDispRepRoofSlabPlan::drawHeightLines(const Volumod::Body& slabBody,
                                                             const Volumod::Body& heightLineBody,
                                                             QelDispRepTData* data) const {
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    if (data == nullptr || data->stream() == nullptr || data->dispProps() == nullptr || data->entity() == nullptr)
        return Korv::eDataMissing;
    auto* props = const_cast<ZevaDbDispPropsRoofSlabPlan*>(ZevaDbDispPropsRoofSlabPlan::cast(data->dispProps()));
    if (props == nullptr) return Korv::eWrongClass;
    const QelDispCompEnt* first = props->firstHeightLineProps();
    const QelDispCompEnt* second = props->secondHeightLineProps();
    const bool firstOn = first != nullptr && first->isVisible(), secondOn = second != nullptr && second->isVisible();
    if (!firstOn && !secondOn) return Korv::eOk;
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(data->entity());
    if (slab == nullptr) return Korv::eDataMissing;
    Volumod::Body body = slabBody.copy(), lines = heightLineBody.copy();
    if (body.isNull()) return Korv::eModelerFailed;
    if (zp::isNearZero(std::fabs(body.volume()))) return Korv::eOk;
    const Volumod::Transf3d toWorld(slab->getEcs());
    body.transform(toWorld);
    lines.transform(toWorld);
    const double base = slabLineBase(slab, props);
    const KvGeVector3d down = -slabTopNormal(slab);
    std::vector<Volumod::Plane> undersides;
    for (const Volumod::Face* f = lines.faceList(); f != nullptr; f = f->next())
        if (slabNormalIs(f->plane().normal(), down)) undersides.push_back(f->plane());
    if (firstOn) slabDrawHeightLine(lines, base + props->firstHeightLine(), undersides, first, data->stream());
    if (secondOn) slabDrawHeightLine(lines, base + props->secondHeightLine(), undersides, second, data->stream());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepRoofSlabPlan::streamHeightLineRegions(QelDispRepTData* data) const {
    auto* props = data != nullptr
                      ? const_cast<ZevaDbDispPropsRoofSlabPlan*>(ZevaDbDispPropsRoofSlabPlan::cast(data->dispProps()))
                      : nullptr;
    const QelDbRoofSlab* slab = data != nullptr ? QelDbRoofSlab::cast(data->entity()) : nullptr;
    QelStreamKorv* stream = data != nullptr ? data->stream() : nullptr;
    if (props == nullptr || slab == nullptr || stream == nullptr || slab->slabComponents().empty())
        return Korv::eDataMissing;
    const double base = slabLineBase(slab, props);
    const auto* own = ZevaDispRepTDataRoofSlabPlan::cast(data);
    const double firstDistance = own != nullptr ? own->firstHeightLineDistance : props->firstHeightLine();
    const double secondDistance = own != nullptr ? own->secondHeightLineDistance : props->secondHeightLine();
    const QelDispCompEnt* first = props->firstHeightLineProps();
    const QelDispCompEnt* second = props->secondHeightLineProps();
    struct Entry {
        double distance;
        bool visible;
    };
    Entry entries[2] = {{firstDistance, first != nullptr && first->isVisible()},
                        {secondDistance, second != nullptr && second->isVisible()}};
    if (!(secondDistance > firstDistance)) std::swap(entries[0], entries[1]);
    double heights[2];
    for (int k = 0; k < 2; ++k) {
        heights[k] = entries[k].visible ? base + entries[k].distance : entries[k].distance;
        if (entries[k].visible) zp::streamHeightMarker(stream, heights[k]);
    }
    Volumod::Body whole;
    if (qelarch::bodyWithoutOpenings(*slab, whole, true) != Korv::eOk) return Korv::eDataMissing;
    const KvGeVector3d down = -slabTopNormal(slab);
    const Volumod::Face* face = whole.faceList();
    for (const Volumod::Face* f = whole.faceList(); f != nullptr; f = f->next())
        if (slabNormalIs(f->plane().normal(), down)) {
            face = f;
            break;
        }
    std::vector<KvGePoint3d> points;
    if (face != nullptr) {
        const Volumod::Edge* e = face->edgeLoop();
        const Volumod::Edge* start = e;
        do {
            if (e == nullptr) break;
            points.push_back(e->point());
            e = e->next();
        } while (e != start);
    }
    if (points.empty()) return Korv::eDataMissing;
    const size_t n = points.size();
    for (int k = 0; k < 2; ++k) {
        const double h = heights[k];
        KvArray<KvGePoint3d> region;
        if (entries[k].visible)
            for (size_t j = 0; j < n; ++j) {
                const KvGePoint3d a = points[j], c = points[(j + 1) % n];
                if ((a.z - h) * (c.z - h) < 0.0) {
                    const KvGePoint3d x = a + (c - a) * ((h - a.z) / (c.z - a.z));
                    if (c.z > a.z) {
                        if (region.length() == 0) region.append(a);
                        region.append(x);
                    } else {
                        if (region.length() == 0 || !region.last().isEqualTo(x)) region.append(x);
                        region.append(c);
                    }
                } else {
                    if (region.length() == 0 && h > a.z) region.append(a);
                    if (h > c.z) region.append(c);
                }
            }
        for (int i = 0; i < region.length(); ++i) region[i].z = 0.0;
        stream->streamPolyline(region, true, 0);
    }
    return Korv::eOk;
}

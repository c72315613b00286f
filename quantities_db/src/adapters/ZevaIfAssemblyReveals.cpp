// The reveal adapter of window assemblies: per component of the wall the area of the
// surfaces that line the hole the assembly cuts, without the part its frame covers, split
// at the wall's middle into an inner and an outer half. The wall's component bodies come
// with this assembly's hole cut alone, so nothing in the drawing changes while measuring.
#include "ZevaQuantitiesDb/ZevaIfAssemblyReveals.h"

#include <cmath>
#include <memory>

#include "QzAdapterMeasure.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelOpenShape.h"
#include "qelbase/QelDbAnchor.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"
#include "MissingMeasures.h"

namespace {

// The tolerances of the whole measurement; the modeler's epsilon in metres.
constexpr double kAssemblyRevealTol = 1e-8;

// Overlap outlines, deleted with the list.
struct AssemblyOverlaps {
    QzArray<Volumod::Face*> wallFaces, bodyFaces;
    QzArray<QelGeProfile*> outlines;
    ~AssemblyOverlaps() {
        for (INT_PTR i = 0; i < outlines.GetSize(); ++i) delete outlines[i];
    }
};

// The bodies of two lists, deleted on every path.
struct AssemblyBodyLists {
    KvArray<void*> withHole, withoutOpenings;
    ~AssemblyBodyLists() {
        for (KvArray<void*>* list : {&withHole, &withoutOpenings})
            for (int i = 0; i < list->length(); ++i) delete static_cast<Volumod::Body*>((*list)[i]);
    }
};

Volumod::Body* assemblyBodyAt(const KvArray<void*>& list, int i) { return static_cast<Volumod::Body*>(list[i]); }

// Takes `piece` into the result: the piece itself while the result is empty, else the union.
void collectPiece(Volumod::Body& result, Volumod::Body& piece) {
    if (piece.isNull()) return;
    if (result.isNull()) result = piece;
    else result += piece;
}

// What the measurement reads of the assembly: its size, frame and placement.
struct AssemblyData {
    double width = 0, height = 0, rise = 0, frameWidth = 0, frameDepth = 0;
    int shape = 0;
    KvGeMatrix3d ecs;
};

} // namespace

QzAutoPtr<ZevaIfAssemblyReveals> ZevaIfAssemblyReveals::mInstance;
ZevaIfAssemblyReveals::ZevaIfAssemblyReveals() = default;
ZevaIfAssemblyReveals::~ZevaIfAssemblyReveals() = default;

ZevaIfAssemblyReveals* ZevaIfAssemblyReveals::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfAssemblyReveals());
    return mInstance.get();
}

void ZevaIfAssemblyReveals::clearBodyArray(KvArray<void*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) {
        delete static_cast<Volumod::Body*>(bodies[i]);
        bodies[i] = nullptr;
    }
}

Korv::ErrorStatus ZevaIfAssemblyReveals::getFrameMaxDepth(const QelDbWindowAssembly* assembly, double& depth) {
    depth = 0.0;
    if (assembly == nullptr) return Korv::eBadInput;
    KvDbObjectPointer<QelDbWindowAssemblyStyle> style(assembly->styleId(), KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return style.openStatus();
    // The frame members of an assembly are its style's frame definitions; without
    // definitions there is none.
    if (style->hasDefinitions()) depth = style->frameDepth();
    return Korv::eOk;
}

namespace {
// Size, frame, shape code and placement of the assembly: the open statuses of the
// assembly and its style.
template <class DepthOf>
Korv::ErrorStatus readAssembly(const KvDbObjectId& id, AssemblyData& data, DepthOf depthOf) {
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    KvDbObjectPointer<QelDbWindowAssembly> assembly(id, KvDb::kForRead);
    if (assembly.openStatus() != Korv::eOk) return assembly.openStatus();
    qzadapters::MissingMeasures::take(adapter->getLength(assembly.object(), data.width), assembly.object(),
                                      qzadapters::Measure::kWidth);
    qzadapters::MissingMeasures::take(adapter->getHeight(assembly.object(), data.height), assembly.object(),
                                      qzadapters::Measure::kHeight);
    qzadapters::MissingMeasures::take(adapter->getRise(assembly.object(), data.rise), assembly.object(),
                                      qzadapters::Measure::kRise);
    adapter->setObject(assembly.object());
    (void)adapter->getFrameWidth(data.frameWidth); // without frame members the reveal starts at the opening's edge
    adapter->setObject(nullptr);
    (void)depthOf(assembly.object(), data.frameDepth);
    data.ecs = assembly->getEcs();
    const KvDbObjectId styleId = assembly->styleId();
    assembly.close();
    KvDbObjectPointer<QelDbWindowAssemblyStyle> style(styleId, KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return style.openStatus();
    data.shape = style->shapeType();
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus ZevaIfAssemblyReveals::getFrameBody(const KvDbObjectId& id, Volumod::Body& body) {
    body.init(true);
    if (ZevaIfAssembly::instance() == nullptr) return Korv::eDataMissing;
    AssemblyData data;
    if (Korv::ErrorStatus es =
            readAssembly(id, data, [this](const QelDbWindowAssembly* a, double& d) { return getFrameMaxDepth(a, d); });
        es != Korv::eOk)
        return es;
    // The host's factory draws a frame inside its outline: the frame round the clear
    // opening (two frame widths narrower and lower) is the ring inside the whole outline.
    if (Korv::ErrorStatus es =
            QelOpenShape(data.shape, data.width, data.height, data.rise, data.frameWidth, data.frameDepth)
                .frameBody(body);
        es != Korv::eOk)
        return es;
    if (body.isNull()) return Korv::eOk;
    body.translate(Volumod::Vector3d(0, -data.frameDepth / 2.0, 0));
    body.transform(Volumod::Transf3d(data.ecs));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssemblyReveals::getShapeBody(const KvDbObjectId& id, Volumod::Body& body,
                                                      const KvDbObjectId& wallId) {
    body.init(true);
    if (ZevaIfAssembly::instance() == nullptr) return Korv::eDataMissing;
    AssemblyData data;
    if (Korv::ErrorStatus es =
            readAssembly(id, data, [this](const QelDbWindowAssembly* a, double& d) { return getFrameMaxDepth(a, d); });
        es != Korv::eOk)
        return es;
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
    if (wall.openStatus() != Korv::eOk) return wall.openStatus();
    const double depth = 2.0 * wall->width();
    wall.close();
    const double F = data.frameWidth;
    if (Korv::ErrorStatus es =
            QelOpenShape(data.shape, data.width - 2 * F, data.height - 2 * F, data.rise, F, data.frameDepth)
                .body(depth, body);
        es != Korv::eOk)
        return es;
    double area = 0, volume = 0;
    Volumod::Point3d centroid;
    body.massProperties(area, centroid, &volume);
    // Centred on the assembly's plane, the clear opening inside the frame.
    body.translate(Volumod::Vector3d(F, -centroid.y, F));
    body.transform(Volumod::Transf3d(data.ecs));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssemblyReveals::getMidPoint(const KvDbObjectId& id, KvGePoint3d& midPoint) {
    midPoint = KvGePoint3d::kOrigin;
    KvDbObjectPointer<QelDbGridAssembly> assembly(id, KvDb::kForRead);
    if (assembly.openStatus() != Korv::eOk) return Korv::eBadInput;
    const std::unique_ptr<KvDbCurve> plan(assembly->planLine());
    // Only a straight plan line has a middle of its own; an arc leaves the origin.
    if (const KvDbLine* line = KvDbLine::cast(plan.get())) {
        const KvGePoint3d a = line->startPoint(), b = line->endPoint();
        midPoint = a + (b - a) * 0.5;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssemblyReveals::getOuterDirection(const KvDbObjectId& id, KvGeVector3d& direction,
                                                           const KvDbObjectId& wallId) {
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
    if (wall.openStatus() != Korv::eOk) return wall.openStatus();
    if (wall->baselineKind() == 1) {
        direction = wall->direction().normal().perpVector();
    } else if (wall->baselineKind() == 2) {
        const std::unique_ptr<KvGeCircArc3d> arc(wall->getBaselineArc());
        KvGePoint3d mid;
        (void)getMidPoint(id, mid); // an unreadable assembly leaves the mid point at the origin, off the arc
        if (arc != nullptr) direction = (mid - arc->center()).normal();
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssemblyReveals::getWallBodies(const KvDbObjectId& id, const KvDbObjectId& wallId,
                                                       KvArray<void*>& withHole, KvArray<void*>& withoutOpenings) {
    withHole.removeAll();
    withoutOpenings.removeAll();
    // The hole this assembly cuts: its elevation through the wall.
    Volumod::Body hole;
    {
        KvDbObjectPointer<QelDbWindowAssembly> assembly(id, KvDb::kForRead);
        if (assembly.openStatus() != Korv::eOk) return assembly.openStatus();
        ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
        adapter->setObject(assembly.object());
        const Korv::ErrorStatus es = adapter->getBody(hole);
        adapter->setObject(nullptr);
        if (es != Korv::eOk) return es;
    }
    return qzadapters::wallComponentsCutBy(wallId, hole, withHole, withoutOpenings);
}

Korv::ErrorStatus ZevaIfAssemblyReveals::getWallOpeningBodyMethod1(Volumod::Body& body, const KvArray<void*>& withHole,
                                                                   const KvArray<void*>& withoutOpenings) {
    qzadapters::unitedDifference(withoutOpenings, withHole, body);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssemblyReveals::getWallOpeningBodyMethod2(Volumod::Body& body, const KvArray<void*>& withHole,
                                                                   const KvArray<void*>& withoutOpenings) {
    if (withHole.length() != withoutOpenings.length()) return Korv::eDataMissing;
    for (int i = 0; i < withoutOpenings.length(); ++i) {
        const Volumod::Body *w = assemblyBodyAt(withoutOpenings, i), *h = assemblyBodyAt(withHole, i);
        if (w == nullptr || h == nullptr) continue;
        try {
            Volumod::Body piece(*w);
            piece -= *h;
            collectPiece(body, piece);
        } catch (...) {
            break;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssemblyReveals::getOpeningBody(const KvDbObjectId& id, Volumod::Body& body,
                                                        const KvDbObjectId& wallId, const KvArray<void*>& withHole,
                                                        const KvArray<void*>& withoutOpenings) {
    body.init(true);
    if (id.isNull()) return Korv::eBadInput;
    Volumod::Body shape, first, second;
    if (Korv::ErrorStatus es = getShapeBody(id, shape, wallId); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = getWallOpeningBodyMethod1(first, withHole, withoutOpenings); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = getWallOpeningBodyMethod2(second, withHole, withoutOpenings); es != Korv::eOk) return es;
    const double v1 = first.isNull() ? 0.0 : first.volume(), v2 = second.isNull() ? 0.0 : second.volume();
    body = first;
    // Where the two ways disagree the hole goes no further than the assembly's shape.
    if (std::fabs(v1 - v2) > 1e-6 && !body.isNull() && !shape.isNull()) body *= shape;
    return Korv::eOk;
}

void ZevaIfAssemblyReveals::area(Volumod::Body* wallBody, Volumod::Body* shapeBody, const Volumod::Plane* cutPlane,
                                 double& area) {
    area = 0.0;
    AssemblyOverlaps pairs;
    if (qzadapters::coplanarOverlaps(wallBody, shapeBody, false, pairs.wallFaces, pairs.bodyFaces, pairs.outlines) !=
        Korv::eOk)
        return;
    for (INT_PTR i = 0; i < pairs.outlines.GetSize(); ++i) {
        const Volumod::Plane& plane = pairs.bodyFaces[i]->plane();
        if (cutPlane != nullptr &&
            (plane.isEqual(*cutPlane) || (plane.normal() + cutPlane->normal()).lengthSqrd() <= Volumod::gEpsNorSqrd))
            continue; // made by the cut: inside the hole, not on the wall
        area += pairs.outlines[i]->area();
    }
}

Korv::ErrorStatus ZevaIfAssemblyReveals::getReveals(KvDbObject* object, QzArray<double>& innerReveals,
                                                    QzArray<double>& outerReveals) {
    QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), kAssemblyRevealTol, kAssemblyRevealTol,
                          kAssemblyRevealTol);
    innerReveals.RemoveAll();
    outerReveals.RemoveAll();
    if (object == nullptr) return Korv::eOk;
    ZevaIfAssembly* adapter = ZevaIfAssembly::instance();
    if (adapter == nullptr) return Korv::eDataMissing;
    QelOpenShape::ShapeType shape = QelOpenShape::kRectangular;
    if (Korv::ErrorStatus es = adapter->getShape(object, shape); es != Korv::eOk) return es;
    if (shape == QelOpenShape::kCustom) return Korv::eNotImplemented;

    const KvDbObjectId id = object->objectId();
    KvDbObjectId wallId;
    if (const QelDbGeo* geo = QelDbGeo::cast(object)) {
        QelDbAnchor* anchor = nullptr;
        if (kvdbOpenObject(anchor, geo->anchorId(), KvDb::kForRead) == Korv::eOk) {
            wallId = anchor->referencedElementId();
            anchor->close();
        }
    }
    AssemblyBodyLists lists;
    if (Korv::ErrorStatus es = getWallBodies(id, wallId, lists.withHole, lists.withoutOpenings); es != Korv::eOk)
        return es;

    Volumod::Body opening, frame;
    KvGePoint3d mid;
    KvGeVector3d outer;
    try {
        Korv::ErrorStatus es = getOpeningBody(id, opening, wallId, lists.withHole, lists.withoutOpenings);
        if (es == Korv::eOk) es = getFrameBody(id, frame);
        if (es == Korv::eOk) es = getMidPoint(id, mid);
        if (es == Korv::eOk) es = getOuterDirection(id, outer, wallId);
        if (es != Korv::eOk) return es;
    } catch (...) {
        // A modeler that throws while the hole is measured gives no reveals, and says so.
        return Korv::eModelerFailed;
    }
    outer.z = 0.0;
    try {
        if (!frame.isNull() && !opening.isNull()) opening -= frame;
    } catch (...) {
        return Korv::eModelerFailed;
    }
    auto halfOf = [&](const KvGeVector3d& normal, QzArray<double>& out) {
        const Volumod::Plane plane(Volumod::Point3d(mid.x, mid.y, mid.z),
                                   Volumod::Vector3d(normal.x, normal.y, normal.z));
        Volumod::Body half(opening);
        try {
            half.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        } catch (...) {
            // measured on what the section left
        }
        for (int i = 0; i < lists.withHole.length(); ++i) {
            Volumod::Body* wallBody = assemblyBodyAt(lists.withHole, i);
            if (wallBody == nullptr) continue;
            double a = 0.0;
            area(wallBody, &half, &plane, a);
            out.Add(a);
        }
    };
    halfOf(-outer, outerReveals);
    halfOf(outer, innerReveals);
    return Korv::eOk;
}

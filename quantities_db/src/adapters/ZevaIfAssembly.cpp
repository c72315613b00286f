// The grid-assembly adapter: what the contour engines ask of curtain walls, curtain-wall
// units and window assemblies.
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "AdapterObjectWatch.h"
#include "contours/QzGeBodies.h"
#include "kvdb/KvDbCurveOffsets.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "qelprofile/QelGeProfile.h"

ZevaIfAssembly::ZevaIfAssembly() : mWatch(std::make_unique<qzadapters::AdapterObjectWatch>(mObject)) {}
ZevaIfAssembly::~ZevaIfAssembly() = default;

ZevaIfAssembly* ZevaIfAssembly::instance() {
    static std::unique_ptr<ZevaIfAssembly> adapter(new ZevaIfAssembly());
    return adapter.get();
}

void ZevaIfAssembly::setObject(KvRxObject* object) { mWatch->point(object); }

Korv::ErrorStatus ZevaIfAssembly::current(const QelDbGridAssembly*& assembly) const {
    assembly = nullptr;
    if (mObject == nullptr) return Korv::eNothingThere;
    assembly = QelDbGridAssembly::cast(mObject);
    return assembly == nullptr ? Korv::eWrongClass : Korv::eOk;
}

namespace {
// Curves made by the host's offset, deleted with the list.
struct OwnedCurves {
    KvArray<void*> list;
    OwnedCurves() = default;
    ~OwnedCurves() {
        for (int i = 0; i < list.length(); ++i) delete static_cast<KvDbEntity*>(list[i]);
    }
    OwnedCurves(const OwnedCurves&) = delete;
    OwnedCurves& operator=(const OwnedCurves&) = delete;
    template <class Curve>
    const Curve* first() const {
        return list.length() > 0 ? Curve::cast(static_cast<KvDbEntity*>(list[0])) : nullptr;
    }
};

// The ring between the two sides: the +o side R as it runs, across to the end of the -o
// side, that side S backwards, and across to the start of R. Each side comes as its
// vertices with the bulge of the piece that starts at each (the last one's unused).
struct Side {
    std::vector<KvGePoint2d> points;
    std::vector<double> bulges;
    void add(const KvGePoint2d& p, double bulge) {
        points.push_back(p);
        bulges.push_back(bulge);
    }
};

void addRing(const Side& r, const Side& s, QelGeProfile& profile) {
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    for (size_t i = 0; i < r.points.size(); ++i) {
        points.append(r.points[i]);
        bulges.append(i + 1 < r.points.size() ? r.bulges[i] : 0.0);
    }
    for (size_t i = s.points.size(); i-- > 0;) {
        points.append(s.points[i]);
        bulges.append(i > 0 ? -s.bulges[i - 1] : 0.0);
    }
    profile.takeRing(QelGeRing(points, bulges));
}

KvGePoint2d onCircle(const KvGePoint3d& c, double r, double a) {
    return KvGePoint2d(c.x + r * std::cos(a), c.y + r * std::sin(a));
}

// An arc from a to b counter-clockwise round c as one side.
Side arcSide(const KvGePoint3d& c, double r, double a, double b) {
    double sweep = std::fmod(b - a, 2.0 * M_PI);
    if (sweep <= 0.0) sweep += 2.0 * M_PI;
    Side side;
    side.add(onCircle(c, r, a), std::tan(sweep / 4.0));
    side.add(onCircle(c, r, a + sweep), 0.0);
    return side;
}

// A polyline's vertices and bulges as one side (a closed one ends at its start again).
Side polylineSide(const KvDbPolyline& pl) {
    Side side;
    const unsigned int n = pl.numVerts();
    for (unsigned int i = 0; i < n; ++i) {
        KvGePoint2d p;
        double bulge = 0.0;
        (void)pl.getPointAt(i, p);     // i runs below the polyline's vertex count
        (void)pl.getBulgeAt(i, bulge); // i runs below the polyline's vertex count
        side.add(p, bulge);
    }
    if (pl.isClosed() && n > 0) side.add(side.points.front(), 0.0);
    return side;
}

// The outline between the offset curves of the baseline entity (drawing coordinates): 335
// when a side is missing; nothing for a curve class without outline.
Korv::ErrorStatus entityOutline(const KvDbCurve* curve, double o, QelGeProfile& profile) {
    OwnedCurves plus, minus;
    if (kvdbGetOffsetCurves(curve, o, plus.list) != Korv::eOk ||
        kvdbGetOffsetCurves(curve, -o, minus.list) != Korv::eOk || plus.list.length() == 0 || minus.list.length() == 0)
        return KvDbArc::cast(curve) != nullptr || KvDbCircle::cast(curve) != nullptr ||
                       KvDbLine::cast(curve) != nullptr || KvDbPolyline::cast(curve) != nullptr
                   ? Korv::eDataMissing
                   : Korv::eOk;
    if (const KvDbArc* r = plus.first<KvDbArc>(); r != nullptr && minus.first<KvDbArc>() != nullptr) {
        const KvDbArc* s = minus.first<KvDbArc>();
        addRing(arcSide(r->center(), r->radius(), r->startAngle(), r->endAngle()),
                arcSide(s->center(), s->radius(), s->startAngle(), s->endAngle()), profile);
    } else if (const KvDbCircle* rc = plus.first<KvDbCircle>(); rc != nullptr && minus.first<KvDbCircle>() != nullptr) {
        const KvDbCircle* sc = minus.first<KvDbCircle>();
        for (double a : {0.0, M_PI})
            addRing(arcSide(rc->center(), rc->radius(), a, a + M_PI), arcSide(sc->center(), sc->radius(), a, a + M_PI),
                    profile);
    } else if (const KvDbLine* rl = plus.first<KvDbLine>(); rl != nullptr && minus.first<KvDbLine>() != nullptr) {
        const KvDbLine* sl = minus.first<KvDbLine>();
        Side r, s;
        r.add(KvGePoint2d(rl->startPoint().x, rl->startPoint().y), 0.0);
        r.add(KvGePoint2d(rl->endPoint().x, rl->endPoint().y), 0.0);
        s.add(KvGePoint2d(sl->startPoint().x, sl->startPoint().y), 0.0);
        s.add(KvGePoint2d(sl->endPoint().x, sl->endPoint().y), 0.0);
        addRing(r, s, profile);
    } else if (const KvDbPolyline* rp = plus.first<KvDbPolyline>(); rp != nullptr && minus.first<KvDbPolyline>()) {
        addRing(polylineSide(*rp), polylineSide(*minus.first<KvDbPolyline>()), profile);
    }
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus ZevaIfAssembly::getAssemblyProfile(const QelDbGridAssembly* assembly, QelGeProfile& profile) {
    if (assembly == nullptr) return Korv::eBadInput;
    const bool curtain = QelDbCurtainWallLayout::cast(assembly) != nullptr;
    if (!curtain && QelDbWindowAssembly::cast(assembly) == nullptr && QelDbCurtainWallUnit::cast(assembly) == nullptr)
        return Korv::eWrongClass;
    double o = 0.0;
    (void)getOffset(const_cast<QelDbGridAssembly*>(assembly), o); // no offset: 0, replaced below
    if (!curtain) return Korv::eOk; // window assemblies and units have no outline of their own here
    // Without a style there are no frame members to give the band its width; a band of no
    // width bounds no room, so the assembly's own depth stands for them.
    if (o == 0.0) o = assembly->depth() / 2.0;
    QelGeProfile made;
    if (assembly->baselineType() == 2) {
        // The reference curve is a drawing entity: its offsets lie in the drawing already.
        KvDbCurve* curve = nullptr;
        if (kvdbOpenObject(curve, assembly->baselineCurveId(), KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
        const Korv::ErrorStatus es = entityOutline(curve, o, made);
        curve->close();
        if (es != Korv::eOk) return es;
    } else {
        // The straight or arc baseline in the assembly's own coordinates, carried by E.
        KvDbPolyline baseline;
        if (baseline.addVertexAt(0, KvGePoint2d(0, 0), assembly->bulge()) != Korv::eOk ||
            baseline.addVertexAt(1, KvGePoint2d(assembly->chordLength(), 0)) != Korv::eOk)
            return Korv::eDataMissing;
        if (Korv::ErrorStatus es = entityOutline(&baseline, o, made); es != Korv::eOk) return es;
        made.transformBy(assembly->getEcs());
    }
    profile.appendRings(made);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getBodyWithoutHoles(Volumod::Body& body) {
    const QelDbGridAssembly* assembly = nullptr;
    if (Korv::ErrorStatus es = current(assembly); es != Korv::eOk) return es;
    auto* geo = const_cast<QelDbGridAssembly*>(assembly);
    if (!qzcontour::objectBody(geo, body)) return Korv::eModelerFailed;
    // Cells that hold an infill or that the grid closes with a panel are closed by plates
    // a millimetre thin standing on the baseline: the outline's y becomes the height, the
    // plate's thickness runs across the assembly.
    KvGePoint3d origin;
    KvGeVector3d xAxis, yAxis, zAxis;
    assembly->getEcs().getCoordSystem(origin, xAxis, yAxis, zAxis);
    const KvGeMatrix3d place =
        KvGeMatrix3d::alignCoordSys(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kZAxis,
                                    KvGeVector3d::kYAxis, origin, xAxis.normal(), yAxis.normal(), zAxis.normal());
    const std::vector<QelGridCell>& cells = assembly->cells();
    for (auto cell = cells.rbegin(); cell != cells.rend(); ++cell) {
        if (!cell->inGrid || (!cell->panel && cell->infillId.isNull())) continue;
        // The cell's own outline, else the rectangle of its bounds (counter-clockwise: the
        // extrusion takes clockwise rings away).
        QelGeProfile outline;
        outline.takeRing(cell->outlineRing());
        Volumod::Body plate;
        try {
            if (qelprofile::extrudeProfile(outline, 0.001, plate) != Korv::eOk || plate.isNull()) continue;
            plate.transform(Volumod::Transf3d(place));
            body += plate;
        } catch (...) {
            // A plate the modeler refuses is left out; the body keeps the plates so far.
        }
    }
    return Korv::eOk;
}

namespace {
// The frame definition of the style that sizes the edge's member (null: none).
const QelAssemblyFrameDef* memberOf(const QelDbWindowAssemblyStyle* style, const QelGridFrameEdge& edge) {
    return style != nullptr && style->hasDefinitions() ? style->frameDefOf(edge.elementDef) : nullptr;
}
} // namespace

Korv::ErrorStatus ZevaIfAssembly::getFrameWidth(double& width) {
    width = 0.0;
    const QelDbGridAssembly* assembly = nullptr;
    if (Korv::ErrorStatus es = current(assembly); es != Korv::eOk) return es;
    // Without a style that opens there are no frame members to measure.
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, assembly->styleId(), KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const std::vector<QelGridFrameEdge>& edges = assembly->frameEdges();
    if (edges.empty()) {
        // An assembly without a frame layout of its own is framed by its own frame width.
        style->close();
        width = assembly->frameWidth();
        return Korv::eOk;
    }
    const auto first = std::find_if(edges.begin(), edges.end(), [](const QelGridFrameEdge& e) { return !e.excluded; });
    const QelAssemblyFrameDef* member =
        first == edges.end() ? nullptr : memberOf(QelDbWindowAssemblyStyle::cast(style), *first);
    if (member != nullptr) width = member->width;
    style->close();
    return member != nullptr ? Korv::eOk : Korv::eDataMissing;
}

Korv::ErrorStatus ZevaIfAssembly::getOffset(QelDbGridAssembly* assembly, double& offset) {
    offset = 0.0;
    if (assembly == nullptr) return Korv::eBadInput;
    // An assembly whose style does not open has no frame members: no offset at all.
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, assembly->styleId(), KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    if (assembly->frameEdges().empty()) {
        // Without a frame layout of its own the assembly is as thick as its depth.
        offset = assembly->depth() / 2.0;
    } else {
        // The widest member, unless a member lies on the line half its depth up: that one.
        const auto* assemblyStyle = QelDbWindowAssemblyStyle::cast(style);
        for (const QelGridFrameEdge& edge : assembly->frameEdges()) {
            const QelAssemblyFrameDef* member = edge.excluded ? nullptr : memberOf(assemblyStyle, edge);
            if (member == nullptr) continue;
            const double half = member->width / 2.0, line = member->depth / 2.0;
            if (std::fabs(edge.start.y - line) < 1e-5 && std::fabs(edge.end.y - line) < 1e-5) {
                offset = half;
                break;
            }
            offset = std::max(offset, half);
        }
    }
    style->close();
    if (std::fabs(offset) < 1e-5) offset = 1e-5;
    return Korv::eOk;
}

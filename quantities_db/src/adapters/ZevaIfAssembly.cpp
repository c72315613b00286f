// The grid-assembly adapter: what the contour engines ask of curtain walls, curtain-wall
// units and window assemblies.
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "contours/QzGeBodies.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "qelprofile/QelGeProfile.h"

ZevaIfAssembly::ZevaIfAssembly() = default;
ZevaIfAssembly::~ZevaIfAssembly() = default;

ZevaIfAssembly* ZevaIfAssembly::instance() {
    static std::unique_ptr<ZevaIfAssembly> adapter(new ZevaIfAssembly());
    return adapter.get();
}

void ZevaIfAssembly::setObject(KvRxObject* object) { mObject = object; }

Korv::ErrorStatus ZevaIfAssembly::current(const QelDbGridAssembly*& assembly) const {
    assembly = nullptr;
    if (mObject == nullptr) return Korv::eNothingThere;
    assembly = QelDbGridAssembly::cast(mObject);
    return assembly == nullptr ? Korv::eWrongClass : Korv::eOk;
}

Korv::ErrorStatus ZevaIfAssembly::getAssemblyProfile(const QelDbGridAssembly* assembly, QelGeProfile& profile) {
    profile.removeAllRings();
    if (assembly == nullptr) return Korv::eBadInput;
    return assembly->planOutline(profile);
}

namespace {
// The outline of a cell in the assembly's elevation: its own, else the rectangle of its bounds.
void cellOutline(const QelGridCell& cell, QelGeProfile& outline) {
    outline.removeAllRings();
    std::vector<KvGePoint2d> points = cell.outline;
    if (points.empty())
        points = {cell.lower, KvGePoint2d(cell.upper.x, cell.lower.y), cell.upper, KvGePoint2d(cell.lower.x, cell.upper.y)};
    KvArray<KvGePoint2d> ring;
    for (const KvGePoint2d& p : points) ring.append(p);
    auto made = std::make_unique<QelGeRing>(ring);
    if (made->isClockwise()) {
        // The extrusion takes clockwise rings away: the plate's ring runs counter-clockwise.
        KvArray<KvGePoint2d> back;
        for (auto p = points.rbegin(); p != points.rend(); ++p) back.append(*p);
        made = std::make_unique<QelGeRing>(back);
    }
    (void)outline.appendRing(*made);
}
} // namespace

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
        QelGeProfile outline;
        cellOutline(*cell, outline);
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

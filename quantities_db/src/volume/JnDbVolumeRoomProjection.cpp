/// \file Roof and floor projections: the part of a roof or floor construction
/// over a room's footprint, cut from mass elements, roofs, roof slabs and
/// roof or floor lines.
#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "JnDbVolumeRoomManagerImp.h"
#include "VolumeRoomSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"

namespace {
using Body = Volumod::Body;

// The height of a body made the way the room's members are: a free-form
// element scaled about its lowest point.
Body withHeight(const Body& body, double height) {
    QelDbMassElem element;
    if (element.setBody(body) != Korv::eOk || element.setHeight(height) != Korv::eOk) return body;
    Body out;
    (void)element.bodyLocal(out);
    return out;
}

Body lifted(const Body& source, const KvGeVector3d& direction, double height) {
    Body out;
    (void)QzDbBodyUtils::getLiftedBody(source, out, height, direction); // nothing to lift leaves it empty
    return out;
}

// a - b, where an empty b takes nothing away.
Body difference(const Body& a, const Body& b) {
    if (a.isNull() || b.isNull()) return a;
    return a - b;
}

// The bottom centre of the body's own box, without the modeler's tolerance.
KvGePoint3d exactBottomCentre(const Body& body) {
    const Volumod::Interval3d box = body.interval();
    return KvGePoint3d((box.lower().x + box.upper().x) / 2.0, (box.lower().y + box.upper().y) / 2.0, box.lower().z);
}

// Out of the room's orientation, the bottom centre kept where it was.
Body undoFrame(Body body, const KvGeMatrix3d& frame) {
    const KvGePoint3d before = zqvol::bottomCentre(body);
    zqvol::transformBody(body, frame.inverse());
    zqvol::moveBody(body, before - zqvol::bottomCentre(body));
    return body;
}

void uniteInto(Body& into, const Body& piece) {
    if (piece.isNull()) return;
    if (into.isNull()) into = piece;
    else into = into + piece;
}

struct Suppressed {
    Suppressed() { ZevaDbApp::pushSuppressNotification(true); }
    ~Suppressed() { ZevaDbApp::popSuppressNotification(); }
    Suppressed(const Suppressed&) = delete;
    Suppressed& operator=(const Suppressed&) = delete;
};

} // namespace

bool JnDbVolumeRoomDataManagerImp::getRoofSlabBody(const QelDbRoofSlab* slab, Body& body) {
    body.init(true);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || slab == nullptr) return false;
    const Suppressed quiet;
    try {
        KvDbBlockTable* table = nullptr;
        if (db->getBlockTable(table, KvDb::kForWrite) != Korv::eOk) return false;
        auto* block = new KvDbBlockTableRecord;
        KvDbObjectId blockId;
        if (block->setName(L"*U") != Korv::eOk || table->add(blockId, block) != Korv::eOk) {
            table->close();
            delete block;
            return false;
        }
        table->close();
        auto* copy = new QelDbRoofSlab;
        copy->setDatabaseDefaults(db);
        // The openings of the outline do not count: its first ring only.
        QelGeProfile outline(slab->outline());
        while (outline.numRings() > 1) (void)outline.removeRingAt(outline.numRings() - 1);
        bool ok = copy->setOutline(outline) == Korv::eOk && copy->setThickness(slab->thickness()) == Korv::eOk &&
                  copy->setEcs(slab->getEcs()) == Korv::eOk;
        KvDbObjectId copyId;
        if (ok && block->appendKvDbEntity(copyId, copy) == Korv::eOk) {
            ok = copy->bodyWorld(body) == Korv::eOk && !body.isNull();
            (void)copy->erase();
            copy->close();
        } else {
            delete copy;
            ok = false;
        }
        (void)block->erase();
        block->close();
        return ok;
    } catch (...) {
        body.init(true);
        return false;
    }
}

void JnDbVolumeRoomDataManagerImp::buildProfilePrism(const VolumePlaneLine& source, const Body& roomBody,
                                                     const KvGePoint3d& roomLocation, bool isRoof, Body& prism,
                                                     KvGePoint3d& reference, const KvGeMatrix3d& matrix) {
    prism.init(true);
    VolumePlaneLine line = source;
    if (line.points.size() < 2) return;
    line.planeToWorld = matrix * line.planeToWorld;

    // From left to right in the line's own coordinates.
    const size_t n = line.points.size();
    if (line.points.front().x > line.points.back().x) {
        std::vector<KvGePoint2d> points(line.points.rbegin(), line.points.rend());
        std::vector<double> bulges(n, 0.0);
        for (size_t j = 0; j + 1 < n; ++j) bulges[j] = -line.bulges[n - 2 - j];
        line.points = points;
        line.bulges = bulges;
    }
    size_t low = 0, high = 0;
    for (size_t i = 1; i < n; ++i) {
        const double z = line.worldAt(i).z;
        if (z < line.worldAt(low).z) low = i;
        if (z > line.worldAt(high).z) high = i;
    }
    const double yLow = line.points[low].y;
    const double yHigh = line.points[high].y;
    // A vertex right of a later one is left behind: x never decreases.
    std::vector<KvGePoint2d> kept;
    std::vector<double> keptBulges;
    double minLater = line.points.back().x;
    std::vector<bool> keep(n, false);
    for (size_t i = n; i-- > 0;) {
        if (line.points[i].x <= minLater) {
            keep[i] = true;
            minLater = line.points[i].x;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (!keep[i]) continue;
        kept.push_back(line.points[i]);
        const bool nextKept = i + 1 < n && keep[i + 1];
        keptBulges.push_back(nextKept ? line.bulges[i] : 0.0);
    }
    // The outline closes on the room's side of the line, beyond the room's far face: what lies
    // under a roof line (over a floor line) and inside the room's footprint is the projection
    // together with the room, so the closing only has to clear the room.
    const Volumod::Interval3d roomBox = zqvol::boxOf(roomBody);
    const double beyond = (yHigh - yLow) + roomBox.length() + 1.0 +
                          (isRoof ? std::max(0.0, line.worldAt(low).z - roomBox.lower().z)
                                  : std::max(0.0, roomBox.upper().z - line.worldAt(high).z));
    const double closing = isRoof ? yLow - beyond : yHigh + beyond;
    line.points.clear();
    line.bulges.clear();
    line.points.emplace_back(kept.front().x, closing);
    line.bulges.push_back(0.0);
    for (size_t i = 0; i < kept.size(); ++i) {
        line.points.push_back(kept[i]);
        line.bulges.push_back(i + 1 < kept.size() ? keptBulges[i] : 0.0);
    }
    line.points.emplace_back(kept.back().x, closing);
    line.bulges.push_back(0.0);
    line.closed = true;

    VolumePolygon polygon;
    if (polylineToPolygon(line, polygon) != Korv::eOk) return;
    const double length = roomBody.isNull() ? 0.0 : zqvol::boxOf(roomBody).length();
    prism = polygon.extrude(polygon.normal * length);
    if (prism.isNull()) return;

    // Centred on the room across the line, kept where it is along it.
    const KvGePoint3d base = zqvol::bottomCentre(prism);
    const KvGeVector3d across = polygon.normal;
    const KvGeVector3d along = across.crossProduct(KvGeVector3d(0, 0, 1));
    // base + s * across = location + t * along, in plan.
    const double det = across.x * (-along.y) - across.y * (-along.x);
    if (std::fabs(det) > 1e-12) {
        const double rx = roomLocation.x - base.x, ry = roomLocation.y - base.y;
        const double s = (rx * (-along.y) - ry * (-along.x)) / det;
        zqvol::moveBody(prism, KvGeVector3d(across.x * s, across.y * s, 0.0));
    }
    reference = zqvol::bottomCentre(prism);
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::buildProjectionBody(JnDbVolumeRoomData& data, KvDbObjectIdArray ids,
                                                                    bool isRoof, bool subtractCutter,
                                                                    KvArray<KvGeMatrix3d> matrices) {
    // Every picked object needs its transformation.
    if (ids.isEmpty() || matrices.length() < ids.length()) return Korv::eBadInput;
    KvDbEntity* first = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(first, ids[0], KvDb::kForWrite); es != Korv::eOk) return es;
    struct Closer {
        KvDbEntity*& object;
        ~Closer() {
            if (object != nullptr) object->close();
        }
    } closer{first};
    try {
        KvGeMatrix3d frame;
        if (mCurrent != nullptr) frame = mCurrent->getEcs();
        Body room = data.body();
        zqvol::transformBody(room, frame);
        room = roomWhereItStands(data, room);

        Body cutter;
        // A mass element is a piece of the building the user modelled: its body counts with the
        // room unless the user asked for it to be taken away. Roof slabs and roofs are shells:
        // the room reaches their inner face.
        bool withCutter = false;
        bool gap = false;
        const KvRxClass* kind = first->isA();
        if (kind == QelDbMassElem::desc()) {
            const auto* element = QelDbMassElem::cast(first);
            (void)element->bodyLocal(cutter);
            zqvol::transformBody(cutter, matrices[0]);
            zqvol::transformBody(cutter, element->getEcs());
            withCutter = subtractCutter == isRoof;
            gap = true;
        } else if (first->isKindOf(KvDbPolyline::desc())) {
            // A symbol line (or any other polyline that draws something along its path) is a
            // polyline to the user who picks it: its path is the roof or floor line.
            const VolumePlaneLine line = planeLineOf(KvDbPolyline::cast(first));
            VolumePlaneLine placedLine = line;
            placedLine.planeToWorld = matrices[0] * line.planeToWorld;
            // The line is a section through the roof or floor: only in an upright plane does it
            // say how high the construction stands over each point of the footprint.
            if (std::fabs(placedLine.normal().z) > 1e-9) return kLineInNoSection;
            return sectionProjection(data, line, room, isRoof, matrices[0], frame);
        } else if (kind == QelDbRoofSlab::desc()) {
            for (int i = 0; i < ids.length(); ++i) {
                QelDbRoofSlab* slab = i == 0 ? QelDbRoofSlab::cast(first) : nullptr;
                if (i > 0) {
                    if (Korv::ErrorStatus es = kvdbOpenObject(slab, ids[i], KvDb::kForRead); es != Korv::eOk) return es;
                }
                Body piece;
                const bool got = getRoofSlabBody(slab, piece);
                if (i > 0) slab->close();
                if (!got) continue;
                zqvol::transformBody(piece, matrices[i]);
                uniteInto(cutter, piece);
            }
        } else if (kind == QelDbRoof::desc()) {
            const auto* roof = QelDbRoof::cast(first);
            for (int i = 0; i < roof->numRoofFaces(); ++i) {
                QelRoofFaceGeometry face;
                Body part;
                if (roof->getRoofFace(i, face) != Korv::eOk || face.buildBody(part) != 1) continue;
                zqvol::transformBody(part, matrices[0]);
                uniteInto(cutter, part);
            }
            zqvol::transformBody(cutter, roof->getEcs());
            gap = true;
        } else {
            return Korv::eBadInput;
        }
        if (cutter.isNull() || room.isNull()) return Korv::eNotApplicable;

        // Swept from its inner face away from the room (up for a roof), the cutter covers what
        // lies beyond the construction; swept from its outer face towards the room, what lies on
        // the room's side of it. Both only over the cutter's own plan.
        const KvGeVector3d away(0, 0, isRoof ? 1.0 : -1.0);
        const Volumod::Interval3d a = zqvol::boxOf(room), c = zqvol::boxOf(cutter);
        const double reach = 2.0 * (std::max(a.upper().z, c.upper().z) - std::min(a.lower().z, c.lower().z)) + 1.0;
        const Body outward = lifted(cutter, away, reach);
        const Body inward = lifted(cutter, -away, reach);
        const Body roomSide = withCutter ? inward : difference(inward, outward);
        const Body beyond = withCutter ? difference(outward, inward) : outward;
        return boundedProjection(data, room, roomSide, beyond, isRoof, gap, frame);
    } catch (...) {
        return Korv::eModelerFailed;
    }
}

Body JnDbVolumeRoomDataManagerImp::roomWhereItStands(const JnDbVolumeRoomData& data, Body room) {
    if (room.isNull()) return room;
    if (data.height() > 0.0) room = withHeight(room, data.height());
    // Placed by its true box: what it takes away must meet the main volume face to face.
    zqvol::moveBody(room, data.location() - exactBottomCentre(room));
    return room;
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::boundedProjection(JnDbVolumeRoomData& data, const Body& room,
                                                                  const Body& roomSide, const Body& beyond, bool isRoof,
                                                                  bool gap, const KvGeMatrix3d& frame) {
    if (room.isNull()) return Korv::eNotApplicable;
    // Pieces thinner than the modeler can tell from touching faces are nothing.
    const double least = 1e-9 * room.volume();
    const auto something = [least](const Body& body) { return !body.isNull() && body.volume() > least; };

    // Added: over the room's top (under its bottom) within its footprint, on the room's side of
    // the construction. The faces looking away from the room are swept outwards (a negative
    // height sweeps against the direction), so the piece only touches the room.
    Body projection;
    if (!roomSide.isNull()) {
        const Volumod::Interval3d a = zqvol::boxOf(room), s = zqvol::boxOf(roomSide);
        const double reach = isRoof ? s.upper().z - a.lower().z : a.upper().z - s.lower().z;
        const Body column = reach > 0.0 ? lifted(room, KvGeVector3d(0, 0, isRoof ? -1.0 : 1.0), -reach) : Body();
        if (!column.isNull()) projection = column * roomSide;
    }
    if (gap && something(projection)) {
        // Mass elements and roofs keep a hair's breadth from the room, the side towards it.
        double d = 1e-5;
        QzDbUtils::transfFromMetersInDWGUnit(d);
        if (isRoof) {
            const Volumod::Interval3d box = projection.interval();
            const KvGePoint3d at = exactBottomCentre(projection);
            projection = withHeight(projection, box.upper().z - box.lower().z - d);
            zqvol::moveBody(projection, at + KvGeVector3d(0, 0, d) - exactBottomCentre(projection));
        } else {
            zqvol::moveBody(projection, KvGeVector3d(0, 0, -d));
        }
    }
    // Taken away: the part of the room beyond the construction.
    Body cut;
    if (!beyond.isNull()) cut = room * beyond;

    const bool adds = something(projection), cuts = something(cut);
    if (!adds && !cuts) return Korv::eNotApplicable;
    const Body parts[2] = {adds ? undoFrame(projection, frame) : Body(), cuts ? undoFrame(cut, frame) : Body()};
    if (isRoof) {
        data.setRoofProj(parts[0]);
        data.setRoofCut(parts[1]);
    } else {
        data.setFloorProj(parts[0]);
        data.setFloorCut(parts[1]);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::sectionProjection(JnDbVolumeRoomData& data, const VolumePlaneLine& line,
                                                                  const Body& room, bool isRoof,
                                                                  const KvGeMatrix3d& matrix,
                                                                  const KvGeMatrix3d& frame) {
    if (room.isNull()) return Korv::eNotApplicable;
    // The line closed on the room's side (under a roof line, over a floor line) and the same
    // line closed on the other side, each across the whole room.
    Body roomSide, beyond;
    KvGePoint3d reference;
    buildProfilePrism(line, room, data.location(), isRoof, roomSide, reference, matrix);
    buildProfilePrism(line, room, data.location(), !isRoof, beyond, reference, matrix);
    if (roomSide.isNull()) return Korv::eNotApplicable;
    return boundedProjection(data, room, roomSide, beyond, isRoof, false, frame);
}

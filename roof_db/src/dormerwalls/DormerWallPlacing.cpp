/// \file Putting an existing dormer wall where its path runs, and telling whether it is there
/// already: base height, base line, floor line and the anchor to the dormer's node.
#include <cmath>
#include <memory>

#include "DormerWallSupport.h"
#include "JnDbDormerWallManagerImp.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelEcsData.h"

namespace dormerwalls {

const KvGeTol& tolerance() {
    static const KvGeTol tol(1e-6, 1e-6);
    return tol;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-6; }

bool nodeAtPoint(QelDbGeo* dormer, const KvGePoint3d& point, int& index, KvGePoint3d& position) {
    index = -1;
    const QelDbLayoutGrid2d* grid = QelDbLayoutGrid2d::cast(dormer);
    if (grid == nullptr) return false;
    double best = 0.0;
    for (int i = 0; i < grid->numNodes(); ++i) {
        KvGeMatrix3d m;
        if (grid->nodeMatrix(i, m) != Korv::eOk) continue;
        KvGePoint3d p = KvGePoint3d::kOrigin;
        p.transformBy(m);
        const double d = p.distanceTo(point);
        if (index < 0 || d < best) {
            index = i;
            best = d;
            position = p;
        }
    }
    return index >= 0;
}

bool nodeCheck(QelDbGeo* dormer, const KvGePoint3d& first, bool withZ, int& index) {
    KvGePoint3d at = first;
    at.z = dormer->location().z;
    KvGePoint3d position;
    if (!nodeAtPoint(dormer, at, index, position)) return false;
    return near(position.x, at.x) && near(position.y, at.y) && (!withZ || near(position.z, at.z));
}

void baseLine(const KvArray<KvGePoint3d>& path, bool roofRule, double zD, KvGePoint3d& start, KvGePoint3d& end) {
    const KvGePoint3d& F = path.first();
    const KvGePoint3d& E = path.last();
    if (!roofRule) {
        start.set(F.x, F.y, zD);
        end.set(E.x, E.y, zD);
    } else if (E.z > F.z) {
        start = F;
        end.set(E.x, E.y, F.z);
    } else {
        start.set(F.x, F.y, E.z);
        end = E;
    }
}

bool baseLineMatches(const QelDbWall* wall, const KvArray<KvGePoint3d>& path, bool roofRule, double zD) {
    KvGePoint3d start, end;
    baseLine(path, roofRule, zD, start, end);
    return wall->startPoint().isEqualTo(start, tolerance()) && wall->endPoint().isEqualTo(end, tolerance()) &&
           wall->normal().isEqualTo(KvGeVector3d::kZAxis, tolerance());
}

Korv::ErrorStatus setBaseLine(QelDbWall* wall, const KvArray<KvGePoint3d>& path, bool roofRule, double zD) {
    KvGePoint3d start, end;
    baseLine(path, roofRule, zD, start, end);
    return wall->setBaseLine(start, end, KvGeVector3d::kZAxis);
}

// The values an anchor's state is compared with or set to.
bool anchorMatches(const ZevaDbAnchorWallToDormer* anchor, const DormerWallAnchorValues& v,
                   bool compareFlagsAndRotation) {
    if (!anchor->offset().isEqualTo(v.offset, tolerance())) return false;
    if (!compareFlagsAndRotation) return true;
    return anchor->flagA() == v.flagA && anchor->flagB() == v.flagB && near(anchor->rotation(), v.rotation);
}

Korv::ErrorStatus setAnchorValues(ZevaDbAnchorWallToDormer* anchor, const DormerWallAnchorValues& v) {
    anchor->setFlagA(v.flagA);
    anchor->setFlagB(v.flagB);
    if (Korv::ErrorStatus es = anchor->setRotation(v.rotation); es != Korv::eOk) return es;
    return anchor->setOffset(v.offset);
}

Korv::ErrorStatus attachNewAnchor(QelDbWall* wall, QelDbGeo* dormer, int node, const DormerWallAnchorValues& v) {
    auto* anchor = new ZevaDbAnchorWallToDormer;
    Korv::ErrorStatus es = setAnchorValues(anchor, v);
    if (es == Korv::eOk) es = anchor->setReferenceId(dormer->objectId());
    if (es == Korv::eOk) es = anchor->setIndex(node);
    if (es == Korv::eOk) es = wall->setAnchor(anchor);
    if (es != Korv::eOk) {
        delete anchor;
        return es;
    }
    // The wall takes the anchor's placement at once.
    QelEcsData record(wall->objectId(), wall->getEcs());
    anchor->updateEcs(record);
    anchor->close();
    return Korv::eOk;
}

} // namespace dormerwalls

using namespace dormerwalls;

DormerWallAnchorValues JnDbDormerWallManagerImp::anchorValues(bool isFront, bool isFirst, bool reversed,
                                                              int justification, double length, double width) {
    DormerWallAnchorValues v;
    const double across = justification == 0                           ? -width / 2.0
                          : (justification == 2 || justification == 3) ? width / 2.0
                                                                       : 0.0;
    if (isFront) {
        if (reversed) {
            v.rotation = KvGe::kPi;
            v.offset.set(-length / 2.0, across, 0.0);
        } else {
            v.flagB = false;
        }
        return v;
    }
    const bool quarter = isFirst == reversed; // rotation pi/2, the offset towards +y
    v.rotation = quarter ? KvGe::kHalfPi : 3.0 * KvGe::kHalfPi;
    v.offset.set(isFirst ? across : -across, quarter ? length / 2.0 : -length / 2.0, 0.0);
    return v;
}

namespace {
DormerWallAnchorValues tableFor(const QelDbWall* wall, bool isFront, bool isFirst, const JnDbDormerWallData& data) {
    return JnDbDormerWallManagerImp::anchorValues(isFront, isFirst, data.wallIsReversed(),
                                                  static_cast<int>(data.justifyType()), wall->length(), wall->width());
}

bool hasDrawing() { return kvdbHostApplicationServices()->workingDatabase() != nullptr; }

std::unique_ptr<QelWallCutLine> newFloorLine(const QelDbWall* wall) {
    auto line = std::make_unique<QelWallCutLine>(QelWallCutLine::kFloorLine);
    if (line->initialize(wall->baseHeight(), wall->length()) != Korv::eOk) return nullptr;
    return line;
}

std::unique_ptr<QelWallCutLine> flatFloorLine(const QelDbWall* wall, double z) {
    std::unique_ptr<QelWallCutLine> line = newFloorLine(wall);
    if (!line) return nullptr;
    for (int i = 0; i < line->numVertices(); ++i) {
        QelWallCutLineVertex v;
        (void)line->getVertex(i, v); // i is below numVertices()
        v.height = z - wall->startPoint().z;
        (void)line->setVertex(i, v);
    }
    return line;
}

bool resolvesValid(const QelWallCutLine& line, int index) {
    double d = 0.0, h = 0.0;
    return line.resolveVertex(index, QelWallCutLine::kFromBaseLine, d, h) == Korv::eOk && line.isVertexValid(index);
}

// The floor line climbing with the path: the lower end on the base line, every inner point and
// the higher end at their heights above it.
std::unique_ptr<QelWallCutLine> pathFloorLine(const QelDbWall* wall, const KvArray<KvGePoint3d>& path) {
    std::unique_ptr<QelWallCutLine> line = newFloorLine(wall);
    if (!line) return nullptr;
    const KvGePoint3d& F = path.first();
    const KvGePoint3d& E = path.last();
    double zRef = F.z;
    if (F.z > E.z) {
        if (line->setVertex(0, {0.0, QelWallCutLine::kFromStart, F.z - E.z, QelWallCutLine::kFromBaseLine}) !=
                Korv::eOk ||
            !resolvesValid(*line, 0))
            return nullptr;
        zRef = E.z;
    }
    for (int i = 1; i + 1 < path.length(); ++i) {
        const double along = std::hypot(path[i].x - F.x, path[i].y - F.y);
        (void)line->insertVertexAt(
            i, {along, QelWallCutLine::kFromStart, path[i].z - zRef, QelWallCutLine::kFromBaseLine});
    }
    if (!resolvesValid(*line, line->numVertices() - 1)) return nullptr;
    if (E.z > F.z) {
        const int last = line->numVertices() - 1;
        if (line->setVertex(last, {0.0, QelWallCutLine::kFromEnd, E.z - F.z, QelWallCutLine::kFromBaseLine}) !=
                Korv::eOk ||
            !resolvesValid(*line, last))
            return nullptr;
    }
    for (int i = 0; i < line->numVertices(); ++i)
        if (!line->isVertexValid(i)) return nullptr;
    return line;
}

bool giveFloorLine(QelDbWall* wall, std::unique_ptr<QelWallCutLine> line) {
    if (!line) return false;
    if (wall->setFloorLine(line.get()) != Korv::eOk) return false;
    (void)line.release();
    return true;
}
} // namespace

bool JnDbDormerWallManagerImp::setFlatFloorLine(const double& z, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (wall == nullptr || !wall->isWriteEnabled()) return false;
    return giveFloorLine(wall, flatFloorLine(wall, z));
}

bool JnDbDormerWallManagerImp::isFlatFloorLineDifferent(const double& z, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (wall == nullptr || !wall->isReadEnabled()) return false;
    const std::unique_ptr<QelWallCutLine> wanted = flatFloorLine(wall, z);
    const QelWallCutLine* own = wall->floorLine();
    if (own == nullptr || !wanted || own->numVertices() != wanted->numVertices()) return true;
    for (int i = own->numVertices() - 1; i >= 0; --i) {
        QelWallCutLineVertex a, b;
        if (own->getVertex(i, a) != Korv::eOk || wanted->getVertex(i, b) != Korv::eOk) return true;
        if (!near(a.position, b.position) || !near(a.height, b.height) || a.positionReference != b.positionReference ||
            a.heightReference != b.heightReference)
            return true;
    }
    return false;
}

bool JnDbDormerWallManagerImp::setFloorLineAlongPath(const KvArray<KvGePoint3d>& path, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (wall == nullptr || !wall->isWriteEnabled() || path.length() < 2) return false;
    return giveFloorLine(wall, pathFloorLine(wall, path));
}

bool JnDbDormerWallManagerImp::isFloorLineAlongPathDifferent(const KvArray<KvGePoint3d>& path, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (wall == nullptr || !wall->isReadEnabled() || path.length() < 2) return false;
    const std::unique_ptr<QelWallCutLine> wanted = pathFloorLine(wall, path);
    if (!wanted) return false;
    const QelWallCutLine* own = wall->floorLine();
    if (own == nullptr) return true;
    for (int i = own->numEvaluatedPoints() - 1; i >= 0; --i) {
        if (i >= wanted->numEvaluatedPoints()) continue;
        double d1 = 0.0, h1 = 0.0, d2 = 0.0, h2 = 0.0;
        (void)own->evaluatedPoint(i, d1, h1);
        (void)wanted->evaluatedPoint(i, d2, h2);
        if (!near(d1, d2) || !near(h1, h2)) return true;
    }
    return false;
}

bool JnDbDormerWallManagerImp::isWallDifferentFromData(const JnDbDormerWallData& data, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (wall == nullptr || !wall->isReadEnabled()) return false;
    if (wall->styleId() != data.wallStyleId()) return true;
    if (!near(wall->baseWidth(), data.baseWidth())) return true;
    if (wall->justification() != static_cast<int>(data.justifyType())) return true;
    if (wall->isGraphLine() != (data.graphlinePosition() == 0)) return true;
    if (wall->isCleanupOff() != !data.doCleanup()) return true;
    if (!near(wall->cleanupRadius(), data.cleanupRadius())) return true;
    if (wall->cleanupGroupId() != data.cleanupGroup()) return true;
    // The layer the standard gives a new wall.
    QelDbWall probe;
    KvDbObjectId standard;
    KvDbDatabase* db =
        wall->database() != nullptr ? wall->database() : kvdbHostApplicationServices()->workingDatabase();
    if (qelarch::layerForKey(db, L"WALL", standard) == Korv::eOk && probe.setLayer(standard) == Korv::eOk)
        return probe.layerId() != wall->layerId();
    return false;
}

bool JnDbDormerWallManagerImp::sideWallNeedsUpdate(const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& path,
                                                   const double& height, const bool& isFirst, const bool& wallsOnTop,
                                                   const bool& geometryOnly, QelDbGeo* dormer, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (dormer == nullptr || !dormer->isReadEnabled() || wall == nullptr || !wall->isReadEnabled() || !hasDrawing() ||
        path.isEmpty())
        return false;
    const double zD = dormer->location().z;
    int node = -1;
    if (!geometryOnly) {
        if (!nodeCheck(dormer, path.first(), true, node)) return true;
    }
    if (!near(wall->baseHeight(), height)) return true;
    if (!geometryOnly && isWallDifferentFromData(data, wall)) return true;
    if (!baseLineMatches(wall, path, wallsOnTop, zD)) return true;
    if (wallsOnTop ? isFloorLineAlongPathDifferent(path, wall) : isFlatFloorLineDifferent(path.first().z, wall))
        return true;
    ZevaDbAnchorWallToDormer* anchor = nullptr;
    if (ZevaDbAnchorWallToDormer::open(anchor, wall->anchorId(), KvDb::kForRead) != Korv::eOk || anchor == nullptr)
        return !geometryOnly;
    const DormerWallAnchorValues v = tableFor(wall, false, isFirst, data);
    bool differs = !anchorMatches(anchor, v, !geometryOnly);
    if (!geometryOnly) differs = differs || anchor->referenceId() != dormer->objectId() || anchor->index() != node;
    anchor->close();
    return differs;
}

bool JnDbDormerWallManagerImp::placeSideWall(const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& path,
                                             const double& height, const bool& isFirst, const bool& wallsOnTop,
                                             const bool& geometryOnly, QelDbGeo* dormer, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (dormer == nullptr || !dormer->isReadEnabled() || wall == nullptr || !wall->isWriteEnabled() || !hasDrawing() ||
        path.isEmpty())
        return false;
    const double zD = dormer->location().z;
    int node = -1;
    if (!geometryOnly && !nodeCheck(dormer, path.first(), true, node)) return false;
    if (wall->setBaseHeight(height) != Korv::eOk) return false;
    if (!geometryOnly && !applyWallData(data, wall)) return false;
    if (setBaseLine(wall, path, wallsOnTop, zD) != Korv::eOk) return false;
    if (wallsOnTop) {
        if (!setFloorLineAlongPath(path, wall)) return false;
    } else {
        (void)setFlatFloorLine(path.first().z, wall);
    }
    const DormerWallAnchorValues v = tableFor(wall, false, isFirst, data);
    ZevaDbAnchorWallToDormer* anchor = nullptr;
    const Korv::ErrorStatus opened = ZevaDbAnchorWallToDormer::open(anchor, wall->anchorId(), KvDb::kForWrite);
    if (opened == Korv::eOk && anchor != nullptr) {
        Korv::ErrorStatus es = geometryOnly ? anchor->setOffset(v.offset) : setAnchorValues(anchor, v);
        if (!geometryOnly && es == Korv::eOk) es = anchor->setReferenceId(dormer->objectId());
        if (!geometryOnly && es == Korv::eOk) es = anchor->setIndex(node);
        if (es != Korv::eOk) (void)anchor->cancel();
        else anchor->close();
    } else if (!geometryOnly) {
        if (opened == Korv::eWrongClass) wall->setAnchorState(true);
        if (attachNewAnchor(wall, dormer, node, v) != Korv::eOk) return false;
    }
    if (!geometryOnly) wall->recordGraphicsModified(true);
    return true;
}

bool JnDbDormerWallManagerImp::frontWallNeedsUpdate(const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& path,
                                                    const double& height, const KvDbObjectId& roofId,
                                                    const bool& geometryOnly, QelDbGeo* dormer, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (path.isEmpty() || !hasDrawing() || dormer == nullptr || !dormer->isReadEnabled() || wall == nullptr ||
        !wall->isReadEnabled())
        return false;
    const double zD = dormer->location().z;
    int node = -1;
    if (!geometryOnly && !nodeCheck(dormer, path.first(), true, node)) return false;
    const double wanted = !geometryOnly && height < 1e-4 ? 1e-4 : height;
    if (!near(wall->baseHeight(), wanted)) return true;
    if (!baseLineMatches(wall, path, false, zD)) return true;
    if (isFlatFloorLineDifferent(path.first().z, wall)) return true;
    if (!geometryOnly) {
        if (isWallDifferentFromData(data, wall)) return true;
        if (!roofId.isNull())
            for (const QelWallInterference& i : wall->interferences())
                if (i.object == roofId) return true;
    }
    ZevaDbAnchorWallToDormer* anchor = nullptr;
    if (ZevaDbAnchorWallToDormer::open(anchor, wall->anchorId(), KvDb::kForRead) != Korv::eOk || anchor == nullptr)
        return !geometryOnly;
    const DormerWallAnchorValues v = tableFor(wall, true, false, data);
    bool differs = anchor->flagB() != v.flagB || !near(anchor->rotation(), v.rotation) ||
                   !anchor->offset().isEqualTo(v.offset, tolerance());
    if (!geometryOnly)
        differs = differs || !anchor->flagA() || anchor->referenceId() != dormer->objectId() || anchor->index() != node;
    anchor->close();
    return differs;
}

bool JnDbDormerWallManagerImp::placeFrontWall(const JnDbDormerWallData& data, const KvArray<KvGePoint3d>& path,
                                              const double& height, const KvDbObjectId& roofId,
                                              const bool& geometryOnly, QelDbGeo* dormer, KvDbObject* object) {
    QelDbWall* wall = QelDbWall::cast(object);
    if (path.isEmpty() || !hasDrawing() || dormer == nullptr || !dormer->isReadEnabled() || wall == nullptr ||
        !wall->isWriteEnabled())
        return false;
    const double zD = dormer->location().z;
    bool answer = true;
    int node = -1;
    if (geometryOnly) {
        if (wall->setBaseHeight(height) != Korv::eOk) return false;
        (void)setBaseLine(wall, path, false, zD);
        answer = setFlatFloorLine(path.first().z, wall);
    } else {
        if (!nodeCheck(dormer, path.first(), true, node)) return false;
        if (wall->setBaseHeight(height < 1e-4 ? 1e-4 : height) == Korv::eOk) {
            (void)setBaseLine(wall, path, false, zD);
            (void)setFlatFloorLine(path.first().z, wall);
            if (applyWallData(data, wall) && !roofId.isNull()) {
                KvDbObjectIdArray removed;
                (void)wall->removeInterference(roofId, removed);
            }
        }
    }
    const DormerWallAnchorValues v = tableFor(wall, true, false, data);
    ZevaDbAnchorWallToDormer* anchor = nullptr;
    const Korv::ErrorStatus opened = ZevaDbAnchorWallToDormer::open(anchor, wall->anchorId(), KvDb::kForWrite);
    if (opened == Korv::eOk && anchor != nullptr) {
        anchor->setFlagB(v.flagB);
        Korv::ErrorStatus es = anchor->setRotation(v.rotation);
        if (es == Korv::eOk) es = anchor->setOffset(v.offset);
        if (!geometryOnly) {
            anchor->setFlagA(true);
            if (es == Korv::eOk) es = anchor->setReferenceId(dormer->objectId());
            if (es == Korv::eOk) es = anchor->setIndex(node);
        }
        if (es != Korv::eOk) (void)anchor->cancel();
        else anchor->close();
    } else if (!geometryOnly) {
        if (opened == Korv::eWrongClass) wall->setAnchorState(true);
        if (attachNewAnchor(wall, dormer, node, v) != Korv::eOk) return false;
    }
    if (!geometryOnly) wall->recordGraphicsModified(true);
    return answer;
}

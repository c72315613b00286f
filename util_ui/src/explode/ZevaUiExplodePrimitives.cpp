/// \file The explode stream's geometric primitives: which plain entities lines, point lists,
/// shells, meshes, arcs and texts become. Every entity goes through postEntity.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaUtilUi/ZevaUiExplodeStream.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXline.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbPolygon.h"
#include "qelarch/QelDbWindow.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelbase/KvGiTextStyle.h"

namespace {

// The axes a host entity of the normal measures its angles in (the arbitrary-axis rule).
void planeAxes(const KvGeVector3d& normal, KvGeVector3d& x, KvGeVector3d& y) {
    KvGePoint3d origin;
    KvGePlane(KvGePoint3d::kOrigin, normal).getCoordSystem(origin, x, y);
}

double angleAbout(const KvGeVector3d& normal, const KvGeVector3d& v) {
    KvGeVector3d x, y;
    planeAxes(normal, x, y);
    return std::atan2(v.dotProduct(y), v.dotProduct(x));
}

constexpr const wchar_t* kFallbackStyle = L"TrelvoARIAL";

bool explIsPolygon(const KvDbEntity* object) { return object != nullptr && object->isA() == QelDbPolygon::desc(); }

// The (x, y) of the points without consecutive repeats closer than 1e-5, closed by the first.
KvArray<KvGePoint2d> explPolygonLoop(const KvGePoint3d* points, int count) {
    KvArray<KvGePoint2d> loop;
    for (int i = 0; i < count; ++i) {
        const KvGePoint2d q(points[i].x, points[i].y);
        if (loop.isEmpty() || q.distanceTo(loop.last()) >= 1e-5) loop.append(q);
    }
    if (!loop.isEmpty()) loop.append(loop.first());
    return loop;
}

// A hatch of the pattern in the XY plane of the loops (the first the outer one); null when a
// loop is refused.
KvDbHatch* explHatch(const std::vector<KvArray<KvGePoint2d>>& loops, const wchar_t* pattern, int colorIndex,
                     KvDbObjectId layer) {
    auto* hatch = new KvDbHatch();
    (void)hatch->setNormal(KvGeVector3d::kZAxis); // a unit normal
    (void)hatch->setElevation(0.0);
    (void)hatch->setPattern(KvDbHatchDefs::kPreDefined, pattern != nullptr && *pattern != 0 ? pattern : L"SOLID");
    (void)hatch->setHatchStyle(0);
    for (size_t i = 0; i < loops.size(); ++i) {
        KvArray<double> bulges;
        for (int k = 0; k < loops[i].length(); ++k) bulges.append(0.0);
        const int type = KvDbHatchDefs::kPolyline | (i == 0 ? KvDbHatchDefs::kOutermost : 0);
        if (hatch->appendLoop(type, loops[i], bulges) != Korv::eOk) {
            delete hatch;
            return nullptr;
        }
    }
    (void)hatch->setColorIndex(static_cast<unsigned short>(colorIndex));
    if (!layer.isNull() && layer.isValid()) (void)hatch->setLayer(layer, true);
    return hatch;
}

KvDbHatch* explSolidHatch(const std::vector<KvArray<KvGePoint2d>>& loops, int colorIndex, KvDbObjectId layer) {
    return explHatch(loops, L"SOLID", colorIndex, layer);
}

// Whether polygon shells are filled: the last representation the current configuration uses
// for polygons that is a fill representation decides (any one does).
bool explPolygonShellsFill(KvDbDatabase* db) {
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return false;
    KvDbObjectIdArray reps;
    if (QelDispRepManager::getDispReps(db, QelDbPolygon::desc(), reps) != Korv::eOk) return false;
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, QelDispRepManager::currentConfiguration(db), KvDb::kForRead) != Korv::eOk) return false;
    bool fills = false;
    for (int i = reps.length() - 1; i >= 0 && !fills; --i) {
        if (!config->usesDispRep(reps[i])) continue;
        KvDbObject* rep = nullptr;
        if (kvdbOpenObject(rep, reps[i], KvDb::kForRead) != Korv::eOk) continue;
        fills = rep->isKindOf(QelDbDispRepPolygonFill::desc());
        rep->close();
    }
    config->close();
    return fills;
}

} // namespace

void ZevaUiExplodeStream::streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) {
    postEntity(new KvDbLine(start, end));
}

void ZevaUiExplodeStream::streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) {
    postEntity(new KvDbCircle(centre, normal, radius));
}

void ZevaUiExplodeStream::streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                       const KvGePoint3d& start, const KvGePoint3d& end) {
    QzTolerance scope(nullptr, 1e-5, 1e-6, 1e-5);
    KvGeVector3d n = normal;
    if (n.length() <= 0) n = KvGeVector3d::kZAxis;
    n.normalize();
    if (start.isEqualTo(end)) {
        postEntity(new KvDbCircle(centre, n, radius));
        return;
    }
    const double a0 = angleAbout(n, start - centre);
    double a1 = angleAbout(n, end - centre);
    if (a1 <= a0) a1 += 2.0 * M_PI;
    postEntity(new KvDbArc(centre, n, radius, a0, a1));
}

void ZevaUiExplodeStream::streamWcsEllipse(const KvGePoint3d& centre, const KvGeVector3d& normal,
                                           const KvGeVector3d& majorAxis, double radiusRatio, double startAngle,
                                           double endAngle) {
    if (majorAxis.length() <= 0 || normal.length() <= 0) return;
    KvGeVector3d n = normal;
    n.normalize();
    postEntity(new KvDbEllipse(centre, n, majorAxis, radiusRatio, startAngle, endAngle));
}

void ZevaUiExplodeStream::streamXlineWcs(const KvGePoint3d& first, const KvGePoint3d& second) {
    if (!first.isEqualTo(second)) postEntity(new KvDbXline(first, second - first));
}

void ZevaUiExplodeStream::streamRayWcs(const KvGePoint3d& first, const KvGePoint3d& second) {
    if (!first.isEqualTo(second)) postEntity(new KvDbRay(first, second - first));
}

void ZevaUiExplodeStream::streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) {
    switch (kind) {
    case 0: outputPolyline(points, closed); break;
    case 1: outputSegments(points, closed); break;
    case 2:
    case 3:
    case 4: QelStreamKorv::streamWcsPolyline(points, closed, kind); break;
    default: break; // no receiver for other types
    }
}

void ZevaUiExplodeStream::streamPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) {
    if (!(closed && kind == 4 && explIsPolygon(currentObject()))) {
        QelStreamKorv::streamPolyline(points, closed, kind);
        return;
    }
    const KvArray<KvGePoint2d> loop = explPolygonLoop(points.asArrayPtr(), points.length());
    if (loop.length() <= 3) return; // fewer than three distinct points enclose nothing
    KvDbHatch* hatch = explSolidHatch({loop}, currentColor(), currentLayer());
    if (hatch == nullptr) return;
    (void)hatch->transformBy(currentTransform()); // a plain transform
    postEntity(hatch);
}

void ZevaUiExplodeStream::outputPolyline(const KvArray<KvGePoint3d>& input, bool closed) {
    KvArray<KvGePoint3d> points;
    for (int i = 0; i < input.length(); ++i)
        if (points.isEmpty() || !input[i].isEqualTo(points.last())) points.append(input[i]);
    if (points.length() >= 2 && points.first().isEqualTo(points.last())) {
        points.removeLast();
        closed = true;
    }
    if (points.length() == 2) {
        postEntity(new KvDbLine(points[0], points[1]));
        return;
    }
    if (points.length() < 2) return;
    QzTolerance scope(nullptr, 1e-5, 1e-6, 1e-5);
    const int n = QzDbGeometryUtils::cleanColinearElements(points);
    if (n == 2) {
        postEntity(new KvDbLine(points[0], points[1]));
        return;
    }
    if (n < 2) return;
    KvGeVector3d normal = (points[1] - points[0]).crossProduct(points[2] - points[1]);
    if (normal.length() <= 0) return;
    normal.normalize();
    // A plan polyline keeps the Z axis as its normal whichever way it runs round, so its
    // vertices are its world x and y.
    if (normal.isParallelTo(KvGeVector3d::kZAxis)) normal = KvGeVector3d::kZAxis;
    const KvGeMatrix3d toPlane = KvGeMatrix3d::worldToPlane(normal);
    auto* polyline = new KvDbPolyline(static_cast<unsigned>(n));
    for (int i = 0; i < n; ++i) {
        const KvGePoint3d p = toPlane * points[i];
        (void)polyline->addVertexAt(static_cast<unsigned>(i), KvGePoint2d(p.x, p.y)); // appended in order
    }
    (void)polyline->setNormal(normal); // a unit normal
    polyline->setElevation((toPlane * points[0]).z);
    polyline->setClosed(closed);
    postEntity(polyline);
}

void ZevaUiExplodeStream::outputSegments(const KvArray<KvGePoint3d>& points, bool closed) {
    // The legs of a corner window run open; every other chain is closed, so one point gives a
    // line of no length from the point to itself.
    const KvDbEntity* object = currentObject();
    const bool cornerLegs = !closed && object != nullptr && object->isA() == QelDbWindow::desc() &&
                            QelDbWindow::cast(object)->isCornerWindow();
    const int count = points.length();
    const int lines = cornerLegs ? count - 1 : count;
    for (int i = 0; i < lines; ++i) postEntity(new KvDbLine(points[i], points[(i + 1) % count]));
}

void ZevaUiExplodeStream::postEdgeLine(const KvGiEdgeData* edgeData, const KvGePoint3d* vertices, int from, int to,
                                       int edge) {
    if (vertices == nullptr) return;
    if (edgeData != nullptr && edgeData->visibility != nullptr && edgeData->visibility[edge] == kKvGiInvisible) return;
    auto* line = new KvDbLine(vertices[from], vertices[to]);
    if (!currentLayer().isNull()) (void)line->setLayer(currentLayer());
    if (!currentLinetype().isNull()) (void)line->setLinetype(currentLinetype());
    (void)line->setColorIndex(currentColor());
    postEntity(line);
}

void ZevaUiExplodeStream::streamShellWcs(int numVertices, const KvGePoint3d* vertices, int faceListSize,
                                         const int* faceList, const KvGiEdgeData* edgeData, const KvGiFaceData*,
                                         const KvGiVertexData*, const resbuf*, bool) {
    if (explIsPolygon(currentObject())) {
        if (vertices == nullptr || faceList == nullptr || !explPolygonShellsFill(database())) return;
        std::vector<KvArray<KvGePoint2d>> loops;
        std::vector<KvGePoint3d> face;
        for (int at = 0; at < faceListSize;) {
            const int count = std::abs(faceList[at]);
            if (count == 0 || at + count >= faceListSize) break;
            face.clear();
            for (int k = 1; k <= count; ++k)
                if (faceList[at + k] >= 0 && faceList[at + k] < numVertices) face.push_back(vertices[faceList[at + k]]);
            if (static_cast<int>(face.size()) < count) break; // a face list that runs past the vertices ends here
            at += count + 1;
            KvArray<KvGePoint2d> loop = explPolygonLoop(face.data(), count);
            if (loop.length() >= 4) loops.push_back(loop);
        }
        if (loops.empty()) return;
        if (KvDbHatch* hatch = explSolidHatch(loops, currentColor(), KvDbObjectId())) postEntity(hatch);
        return;
    }
    if (edgeData == nullptr || vertices == nullptr || faceList == nullptr) return;
    int edge = 0;
    int i = 0;
    while (i < faceListSize) {
        const int count = std::abs(faceList[i]);
        if (count == 0 || i + count >= faceListSize) break;
        bool inside = true;
        for (int k = 1; k <= count; ++k) inside = inside && faceList[i + k] >= 0 && faceList[i + k] < numVertices;
        if (!inside) break; // a face list that runs past the vertices ends here
        for (int k = 1; k <= count; ++k) {
            const int from = faceList[i + k];
            const int to = faceList[i + (k < count ? k + 1 : 1)];
            postEdgeLine(edgeData, vertices, from, to, edge++);
        }
        i += count + 1;
    }
}

void ZevaUiExplodeStream::streamMeshWcs(int rows, int columns, const KvGePoint3d* vertices,
                                        const KvGiEdgeData* edgeData, const KvGiFaceData*, const KvGiVertexData*) {
    if (edgeData == nullptr || vertices == nullptr || rows < 1 || columns < 1) return;
    int edge = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c)
            postEdgeLine(edgeData, vertices, r * columns + c, r * columns + c + 1, edge++);
    // Every column edge has an index of its own, so the visibility of each is its own.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r + 1 < rows; ++r)
            postEdgeLine(edgeData, vertices, r * columns + c, (r + 1) * columns + c, edge++);
}

void ZevaUiExplodeStream::streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern,
                                         double scale, double angle) {
    std::vector<KvArray<KvGePoint2d>> rings;
    for (const std::vector<KvGePoint3d>& loop : loops) {
        KvArray<KvGePoint2d> ring = explPolygonLoop(loop.data(), static_cast<int>(loop.size()));
        if (ring.length() < 4) continue; // fewer than three distinct points enclose nothing
        ring.removeLast();               // a hatch loop closes itself
        if (ring.last().distanceTo(ring.first()) < 1e-5) ring.removeLast();
        if (ring.length() >= 3) rings.push_back(ring);
    }
    if (rings.empty()) return;
    KvDbHatch* hatch = explHatch(rings, pattern, currentColor(), currentLayer());
    if (hatch == nullptr) return;
    if (!hatch->isSolidFill()) {
        if (std::isfinite(scale) && scale > 0.0) (void)hatch->setPatternScale(scale);
        if (std::isfinite(angle)) (void)hatch->setPatternAngle(angle);
    }
    (void)hatch->setElevation(loops.front().empty() ? 0.0 : loops.front().front().z);
    postEntity(hatch);
}

KvDbObjectId ZevaUiExplodeStream::textStyleFor(const std::wstring& name) { return textStyleIn(database(), name); }

KvDbObjectId ZevaUiExplodeStream::textStyleIn(KvDbDatabase* db, const std::wstring& name) {
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId id;
    KvDbTextStyleTable* table = nullptr;
    if (db == nullptr || db->getTextStyleTable(table, KvDb::kForRead) != Korv::eOk) return id;
    if ((!name.empty() && table->getAt(name.c_str(), id) == Korv::eOk) ||
        table->getAt(kFallbackStyle, id) == Korv::eOk) {
        table->close();
        return id;
    }
    if (table->upgradeOpen() == Korv::eOk) {
        auto* style = new KvDbTextStyleTableRecord;
        if (style->setName(kFallbackStyle) == Korv::eOk && style->setFileName(L"Arial.ttf") == Korv::eOk) {
            style->setTextSize(200.0);
            if (table->add(id, style) == Korv::eOk) style->close();
            else {
                delete style;
                id = KvDbObjectId();
            }
        } else {
            delete style;
        }
    }
    table->close();
    return id;
}

void ZevaUiExplodeStream::streamWcsText(const KvGePoint3d& position, const wchar_t* text, double height,
                                        const KvGeVector3d& direction) {
    streamWcsStyledText(position, KvGeVector3d::kZAxis, direction, text, true, KvGiTextStyle(nullptr, height));
}

void ZevaUiExplodeStream::streamWcsStyledText(const KvGePoint3d& position, const KvGeVector3d& normal,
                                              const KvGeVector3d& direction, const wchar_t* text, bool,
                                              const KvGiTextStyle& style) {
    if (currentObject() == nullptr) return;
    KvGeVector3d n = normal;
    if (n.length() <= 0) n = KvGeVector3d::kZAxis;
    n.normalize();
    const double rotation = angleAbout(n, direction);
    auto* entity = new KvDbText(position, text != nullptr ? text : L"", textStyleFor(style.styleName()),
                                style.textSize(), rotation);
    (void)entity->setNormal(n);
    (void)entity->setWidthFactor(style.xScale());
    (void)entity->setOblique(style.obliquingAngle());
    postEntity(entity);
}

// ---- bodies and 3D faces ------------------------------------------------------------------------

namespace {

KvGePoint3d toGe(const Volumod::Point3d& p) { return KvGePoint3d(p.x, p.y, p.z); }

} // namespace

void ZevaUiExplodeStream::postFacePoints(const KvGePoint3d* corners, const bool* visible, int count,
                                         const KvDbEntity* props) {
    if (count != 3 && count != 4) return;
    if (mFacesAsLines) {
        for (int i = 0; i < count; ++i) {
            if (!visible[i]) continue;
            auto* line = new KvDbLine(corners[i], corners[(i + 1) % count]);
            if (props != nullptr) takeProperties(line, props);
            postEntity(line);
        }
        return;
    }
    auto* face = count == 4 ? new KvDbFace(corners[0], corners[1], corners[2], corners[3])
                            : new KvDbFace(corners[0], corners[1], corners[2]);
    int hidden = count == 3 ? 8 : 0;
    for (int i = 0; i < count; ++i)
        if (!visible[i]) hidden |= 1 << i;
    (void)face->setInvisibleEdges(hidden); // 0 to 15
    postEntity(face);
}

void ZevaUiExplodeStream::postFace(KvDbFace* face) {
    KvGePoint3d corners[4];
    for (int i = 0; i < 4; ++i) (void)face->getVertexAt(i, corners[i]); // indexes 0 to 3
    const int count = corners[2].isEqualTo(corners[3]) ? 3 : 4;
    bool visible[4];
    for (int i = 0; i < 4; ++i) visible[i] = (face->invisibleEdges() & (1 << i)) == 0;
    postFacePoints(corners, visible, count, face);
    delete face;
}

void ZevaUiExplodeStream::postBodyFace(const Volumod::Face* face) {
    const int count = face->edgeCount();
    if (count < 3) return;
    KvGePoint3d corners[4];
    bool visible[4] = {false, false, false, false};
    const Volumod::Edge* edge = face->edgeLoop();
    for (int i = 0; i < count && i < 4 && edge != nullptr; ++i, edge = edge->next()) {
        corners[i] = toGe(edge->point());
        visible[i] = !edge->isBridge();
    }
    postFacePoints(corners, visible, count, nullptr);
}

void ZevaUiExplodeStream::streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap*) {
    // A plan shows a body as seen from above: its faces turned up, which cover its plan once. The
    // faces turned down lie under them and those on edge have no area in plan.
    const double up = QelDispRepManager::currentViewDirection().z >= 0 ? 1.0 : -1.0;
    try {
        for (const Volumod::Face* face = body.faceList(); face != nullptr; face = face->next()) {
            if (mPlanView && face->plane().normal().z * up <= 1e-9) continue;
            if (face->edgeCount() < 5) {
                postBodyFace(face);
            } else {
                Callback callback(this, static_cast<unsigned short>(currentColor()));
                face->triangulate(&callback, 1);
            }
        }
    } catch (...) {
        // A body that cannot be walked ends its output; what was posted stays.
    }
}

ZevaUiExplodeStream::Callback::Callback(ZevaUiExplodeStream* stream, unsigned short colorIndex)
    : mStream(stream), mColorIndex(colorIndex) {}
ZevaUiExplodeStream::Callback::~Callback() = default;

void ZevaUiExplodeStream::Callback::outputTriangle(Volumod::Edge* edges[], int numEdges) {
    if (mStream == nullptr || edges == nullptr || (numEdges != 3 && numEdges != 4)) return;
    KvGePoint3d corners[4];
    bool visible[4] = {false, false, false, false};
    for (int i = 0; i < numEdges; ++i) {
        const Volumod::Edge* edge = edges[i];
        const Volumod::Edge* following = edges[(i + 1) % numEdges];
        corners[i] = toGe(edge->point());
        visible[i] = !edge->isBridge() && edge->next() != nullptr && following != nullptr &&
                     edge->next()->vertex() == following->vertex();
    }
    mStream->postFacePoints(corners, visible, numEdges, nullptr);
}

void ZevaUiExplodeStream::takeProperties(KvDbEntity* to, const KvDbEntity* from) {
    (void)to->setLayer(from->layerId());
    to->setColor(from->color());
    if (!from->linetypeId().isNull()) (void)to->setLinetype(from->linetypeId());
    to->setLinetypeScale(from->linetypeScale());
    to->setLineWeight(from->lineWeight());
}

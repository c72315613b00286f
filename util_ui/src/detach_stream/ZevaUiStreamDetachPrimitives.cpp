/// \file The detach stream's primitives: lines clipped at the innermost clip ring, solid hatches
/// of polygon outlines and shells, arcs in the view plane, texts, and the bodies kept for the
/// hidden-line pass with the attributes of their faces.
#include "ZevaUtilUi/ZevaUiStreamDetach.h"

#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaUtilUi/ZevaUiExplodeStream.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/KvGiTextStyle.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Epsilon.h"

namespace {

bool sdpIsExactly(const KvRxObject* object, KvRxClass* cls) {
    return object != nullptr && cls != nullptr && object->isA() == cls;
}

// The host architecture class whose closed outlines become solid hatches.
bool sdpIsPolygonObject(const KvDbEntity* object) {
    return object != nullptr && sdpIsExactly(object, kvrxFindKvRxClass(L"QelDbPolygon"));
}

bool sdpIsIdentity(const KvGeMatrix3d& m) { return m.isEqualTo(KvGeMatrix3d::kIdentity); }

KvGePoint2d sdpFlat(const KvGePoint3d& p) { return KvGePoint2d(p.x, p.y); }

bool sdpOutside(const QelGeRing& ring, const KvGePoint2d& p) { return ring.pointLocation(p) == QelGeRing::kOutside; }

} // namespace

bool ZevaUiStreamDetach::hasArea(const KvArray<KvGePoint2d>& points) {
    if (points.length() <= 2) return false;
    try {
        const QelGeRing ring(points);
        const double a = ring.area();
        return std::fabs(a - 1e-6) > 1e-6;
    } catch (...) {
        return false;
    }
}

// ---- traits ------------------------------------------------------------------------------

void ZevaUiStreamDetach::setColourTraits(KvDbEntity* entity) const {
    if (currentColor() == KVDB_COLOR_BYBLOCK) {
        // A block's "by block" entity shows the colour its reference was pushed with; the host's
        // current colour would make it colour 7.
        const std::vector<int>& colours = colorStack();
        for (size_t i = colours.size(); i-- > 0;)
            if (colours[i] > 0) {
                (void)entity->setColorIndex(colours[i]); // 1..256 from the stack
                return;
            }
    }
    (void)entity->setColorIndex(currentColor()); // indexes of the stream's stack are valid
    entity->setColor(currentCmColor());
}

void ZevaUiStreamDetach::setLineTraits(KvDbEntity* entity) const {
    setColourTraits(entity);
    const KvDbObjectId layer = currentLayer();
    if (!layer.isNull() && layer.isValid()) (void)entity->setLayer(layer, true);
    const KvDbObjectId linetype = currentLinetype();
    if (!linetype.isNull() && linetype.isValid()) (void)entity->setLinetype(linetype, true);
    entity->setLinetypeScale(currentLinetypeScale());
    entity->setLineWeight(currentLineweight());
}

void ZevaUiStreamDetach::setFillTraits(KvDbEntity* entity) const {
    setColourTraits(entity);
    const KvDbObjectId layer = currentLayer();
    if (!layer.isNull() && layer.isValid()) (void)entity->setLayer(layer, true);
}

KvDbEntity* ZevaUiStreamDetach::makeHatch(const std::vector<KvArray<KvGePoint2d>>& loops) const {
    auto* hatch = new KvDbHatch();
    (void)hatch->setNormal(KvGeVector3d::kZAxis);
    (void)hatch->setElevation(0.0);
    (void)hatch->setPattern(1, L"SOLID");
    (void)hatch->setHatchStyle(0);
    const KvArray<double> noBulges;
    for (size_t i = 0; i < loops.size(); ++i) {
        KvArray<KvGePoint2d> loop = loops[i];
        if (loop.length() > 0) loop.append(loop[0]); // the first point closes the loop
        const int type = KvDbHatchDefs::kPolyline | (i == 0 ? KvDbHatchDefs::kOutermost : 0);
        if (hatch->appendLoop(type, loop, noBulges) != Korv::eOk) {
            delete hatch;
            return nullptr;
        }
    }
    setFillTraits(hatch);
    return hatch;
}

void ZevaUiStreamDetach::addClippedFill(KvDbEntity* hatch, bool shifted) {
    if (hatch == nullptr) return;
    if (!mClipActive || mClipRings.empty() || mClipRings.back() == nullptr || !sdpIsIdentity(mViewMatrix)) {
        addOutput(hatch);
        return;
    }
    // A fill that ran on past the detail window would cover what the window leaves out.
    QelGeProfile window;
    if (window.appendRing(*mClipRings.back()) != Korv::eOk) {
        delete hatch;
        return;
    }
    if (shifted) {
        KvGeMatrix3d shift;
        shift.setToTranslation(-mBasePoint.asVector());
        window.transformBy(shift);
    }
    KvArray<void*> pieces;
    if (QzDbProfileUtils::clipEntity(hatch, &window, pieces) != Korv::eOk || hatch == nullptr) {
        delete hatch; // nothing of it lies inside
        for (int i = 0; i < pieces.length(); ++i) delete static_cast<KvDbEntity*>(pieces[i]);
        return;
    }
    addOutput(hatch);
    for (int i = 0; i < pieces.length(); ++i) addOutput(static_cast<KvDbEntity*>(pieces[i]));
}

// ---- lines and clipping ------------------------------------------------------------------

ZevaUiStreamDetach::Clip ZevaUiStreamDetach::clipSegment(const KvGePoint3d& w1, const KvGePoint3d& w2,
                                                         bool objectCoordinates) {
    if (!mClipActive || mClipRings.empty() || mClipRings.back() == nullptr || !sdpIsIdentity(mViewMatrix))
        return Clip::kKeep;
    const QelGeRing& ring = *mClipRings.back();
    const KvGePoint2d p1 = sdpFlat(w1), p2 = sdpFlat(w2);
    if (p1.isEqualTo(p2)) return sdpOutside(ring, p1) || sdpOutside(ring, p2) ? Clip::kDropped : Clip::kKeep;
    KvArray<KvGePoint2d> cuts;
    (void)ring.crossings(QelGeSegment2d(p1, p2), cuts);
    if (cuts.length() == 0) return sdpOutside(ring, p1) && sdpOutside(ring, p2) ? Clip::kDropped : Clip::kKeep;
    if (cuts.length() > 1 && cuts[cuts.length() - 1].distanceTo(p1) < cuts[0].distanceTo(p1)) cuts.reverse();
    KvArray<KvGePoint2d> points;
    points.append(p1);
    for (int i = 0; i < cuts.length(); ++i) points.append(cuts[i]);
    points.append(p2);
    mClipActive = false;
    const KvGeMatrix3d back = currentTransform().inverse();
    for (int i = 0; i + 1 < points.length(); ++i) {
        const KvGePoint2d& a = points[i];
        const KvGePoint2d& b = points[i + 1];
        if (a.isEqualTo(b)) continue;
        if (sdpOutside(ring, KvGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2))) continue;
        const KvGePoint3d qa(a.x, a.y, 0.0), qb(b.x, b.y, 0.0);
        if (objectCoordinates) stream(back * qa, back * qb);
        else streamWcs(qa, qb);
    }
    mClipActive = true;
    return Clip::kCut;
}

void ZevaUiStreamDetach::addLine(const KvGePoint3d& a, const KvGePoint3d& b) {
    auto* line = new KvDbLine(KvGePoint3d(a.x, a.y, 0.0), KvGePoint3d(b.x, b.y, 0.0));
    setLineTraits(line);
    addOutput(line);
}

void ZevaUiStreamDetach::stream(const KvGePoint3d& start, const KvGePoint3d& end) {
    const KvDbEntity* object = currentObject();
    if (sdpIsExactly(object, QelDbWindow::desc()) && QelDbWindow::cast(object)->isCornerWindow()) {
        QelStreamKorv::stream(start, end);
        return;
    }
    const KvGeMatrix3d& m = currentTransform();
    if (clipSegment(m * start, m * end, true) != Clip::kKeep) return;
    selectSourceGroup();
    const KvGeVector3d shift = mBasePoint.asVector();
    addLine(mViewMatrix * (m * start) - shift, mViewMatrix * (m * end) - shift);
}

void ZevaUiStreamDetach::streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) {
    if (clipSegment(start, end, false) != Clip::kKeep) return;
    selectSourceGroup();
    const KvGeVector3d shift = mBasePoint.asVector();
    if (mGroupBySource) addLine(start - shift, end - shift);
    else addLine(mViewMatrix * start - shift, mViewMatrix * end - shift);
}

// ---- point lists and shells --------------------------------------------------------------

void ZevaUiStreamDetach::streamPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) {
    const KvDbEntity* object = currentObject();
    if (closed && kind == 4 && sdpIsPolygonObject(object)) {
        KvArray<KvGePoint2d> loop;
        for (int i = 0; i < points.length(); ++i) loop.append(sdpFlat(mViewMatrix * (currentTransform() * points[i])));
        KvArray<KvGePoint2d> ring = loop;
        if (ring.length() > 0) ring.append(ring[0]);
        if (hasArea(ring)) {
            addClippedFill(makeHatch({loop}), false);
            return;
        }
    }
    // Doors, windows and openings draw their swings and sills beyond the wall: not clipped.
    const bool opening = QelDbOpeningBase::cast(object) != nullptr;
    const bool saved = mClipActive;
    if (opening) mClipActive = false;
    QelStreamKorv::streamPolyline(points, closed, kind);
    mClipActive = saved;
}

void ZevaUiStreamDetach::streamShellWcs(int numVertices, const KvGePoint3d* vertices, int faceListSize,
                                        const int* faceList, const KvGiEdgeData*, const KvGiFaceData*,
                                        const KvGiVertexData*, const resbuf*, bool) {
    if (vertices == nullptr || faceList == nullptr) return;
    const bool polygon = sdpIsPolygonObject(currentObject());
    const KvGeVector3d shift = mBasePoint.asVector();
    std::vector<KvArray<KvGePoint2d>> loops;
    for (int at = 0; at < faceListSize;) {
        const int n = std::abs(faceList[at]);
        if (at + n >= faceListSize) break;
        std::vector<KvGePoint3d> face;
        bool inRange = true;
        for (int k = 1; k <= n; ++k) {
            const int index = faceList[at + k];
            if (index < 0 || index >= numVertices) {
                inRange = false;
                break;
            }
            face.push_back(mViewMatrix * vertices[index] - shift);
        }
        at += n + 1;
        if (!inRange) break; // a broken face list ends the shell
        if (polygon) {
            KvArray<KvGePoint2d> loop;
            for (const KvGePoint3d& p : face) loop.append(sdpFlat(p));
            KvArray<KvGePoint2d> ring = loop;
            if (ring.length() > 0) ring.append(ring[0]);
            // A face without area leaves the hatch of the faces before it as it is.
            if (hasArea(ring)) loops.push_back(loop);
            continue;
        }
        KvGePoint3d previous = face.empty() ? KvGePoint3d() : face.back();
        for (const KvGePoint3d& p : face) {
            auto* line = new KvDbLine(KvGePoint3d(p.x, p.y, 0.0), KvGePoint3d(previous.x, previous.y, 0.0));
            const KvDbObjectId layer = currentLayer();
            if (!layer.isNull() && layer.isValid()) (void)line->setLayer(layer, true);
            addOutput(line);
            previous = p;
        }
    }
    if (polygon && !loops.empty()) addClippedFill(makeHatch(loops), true);
}

// ---- arcs and circles --------------------------------------------------------------------

void ZevaUiStreamDetach::streamArcInPlane(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                          const KvGeVector3d& reference, double startAngle, double endAngle,
                                          bool closed) {
    const KvGeVector3d v = QelDispRepManager::currentViewDirection();
    KvGePoint3d c = mGroupBySource ? centre : mViewMatrix * centre;
    c = c - mBasePoint.asVector();
    c.z = 0.0;
    KvGeVector3d r = reference;
    if (r.length() > 0) r.normalize();
    QzDbGeometryUtils::checkEps(r, 1e-6);
    KvGeVector3d p = normal.crossProduct(r);
    if (p.length() > 0) p.normalize();
    const KvGeMatrix3d align = KvGeMatrix3d::alignCoordSys(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis,
                                                           KvGeVector3d::kYAxis, normal, c, r, p, v);
    KvDbEntity* entity = nullptr;
    if (closed) entity = new KvDbCircle(KvGePoint3d::kOrigin, v, radius);
    else entity = new KvDbArc(KvGePoint3d::kOrigin, v, radius, startAngle, endAngle);
    (void)entity->transformBy(align);
    setLineTraits(entity);
    addOutput(entity);
}

// The base draws no pieces of a world arc, so a tilted arc would be lost: its chords come
// through the line operation instead (projected and clipped like every line).
void ZevaUiStreamDetach::streamChords(const KvGePoint3d& centre, double radius, const KvGeVector3d& x,
                                      const KvGeVector3d& y, double sweep) {
    const int pieces = std::max(1, static_cast<int>(std::ceil(32.0 * sweep / (2 * M_PI) - 1e-9)));
    KvGePoint3d previous = centre + x * radius;
    for (int i = 1; i <= pieces; ++i) {
        const double t = sweep * i / pieces;
        const KvGePoint3d p = centre + (x * std::cos(t) + y * std::sin(t)) * radius;
        streamWcs(previous, p);
        previous = p;
    }
}

void ZevaUiStreamDetach::streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                      const KvGePoint3d& start, const KvGePoint3d& end) {
    const KvGeVector3d v = QelDispRepManager::currentViewDirection();
    KvGeVector3d n = normal;
    if (n.length() > 0) n.normalize();
    // The arc's reference is its start; the sweep runs counter-clockwise about its normal.
    const KvGeVector3d s = start - centre;
    const KvGeVector3d e = end - centre;
    const bool closed = start.isEqualTo(end);
    KvGeVector3d x = s;
    if (x.length() > 0) x.normalize();
    const KvGeVector3d y = n.crossProduct(x);
    double sweep = std::atan2(e.dotProduct(y), e.dotProduct(x));
    if (sweep <= 0) sweep += 2 * M_PI;
    if (!n.isParallelTo(v)) {
        streamChords(centre, radius, x, y, sweep);
        return;
    }
    streamArcInPlane(centre, radius, n, s, 0.0, sweep, closed);
}

void ZevaUiStreamDetach::streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) {
    const KvGeVector3d v = QelDispRepManager::currentViewDirection();
    KvGeVector3d n = normal;
    if (n.length() > 0) n.normalize();
    if (!n.isParallelTo(v)) {
        KvGeVector3d x = n.perpVector();
        if (x.length() > 0) x.normalize();
        streamChords(centre, radius, x, n.crossProduct(x), 2 * M_PI);
        return;
    }
    streamArcInPlane(centre, radius, n, n.perpVector(), 0.0, 2 * M_PI, true);
}

// ---- texts -------------------------------------------------------------------------------

void ZevaUiStreamDetach::streamWcsText(const KvGePoint3d& position, const wchar_t* text, double height,
                                       const KvGeVector3d& direction) {
    // Without a current object the styled text hands over to the base text, which ends here.
    if (currentObject() == nullptr) {
        QelStreamKorv::streamWcsText(position, text, height, direction);
        return;
    }
    streamWcsStyledText(position, KvGeVector3d::kZAxis, direction, text, true, KvGiTextStyle(nullptr, height));
}

void ZevaUiStreamDetach::streamWcsStyledText(const KvGePoint3d& position, const KvGeVector3d& normal,
                                             const KvGeVector3d& direction, const wchar_t* text, bool raw,
                                             const KvGiTextStyle& style) {
    if (currentObject() == nullptr) {
        QelStreamKorv::streamText(position, text, style.textSize(), 0.0);
        return;
    }
    const KvDbObjectId styleId = ZevaUiExplodeStream::textStyleIn(database(), style.styleName());
    double size = style.textSize();
    KvDbTextStyleTableRecord* record = nullptr;
    if (kvdbOpenObject(record, styleId, KvDb::kForRead) == Korv::eOk) {
        // A style without a fixed height would make the text vanish: the drawn height holds then.
        if (record->textSize() > 0.0) size = record->textSize();
        record->close();
    }
    KvGeVector3d n = normal;
    if (n.length() > 0) n.normalize();
    const double rotation = n.perpVector().angleTo(direction, n);
    auto* entity = new KvDbText(position, text != nullptr ? text : L"", styleId, size, rotation);
    (void)entity->setNormal(n);
    (void)entity->setHeight(size);
    (void)entity->setWidthFactor(style.xScale());
    (void)entity->setOblique(style.obliquingAngle());
    setColourTraits(entity);
    const KvDbObjectId layer = currentLayer();
    if (!layer.isNull() && layer.isValid()) (void)entity->setLayer(layer, true);
    (void)raw;
    (void)entity->transformBy(mViewMatrix);
    KvGePoint3d p = entity->position();
    p.z = 0.0;
    (void)entity->setPosition(p);
    addOutput(entity);
}

// ---- bodies ------------------------------------------------------------------------------

resbuf* ZevaUiStreamDetach::faceAttributeChain() const {
    const KvDbObjectId layer = currentLayer();
    const KvDbEntity* object = currentObject();
    resbuf* first = kvutNewRb(RTINT64);
    first->resval.mnInt64 = layer.isValid() ? layer.asOldId() : 0;
    resbuf* linetype = kvutNewRb(RTINT64);
    linetype->resval.mnInt64 = currentLinetype().asOldId();
    first->rbnext = linetype;
    resbuf* scale = kvutNewRb(RTREAL);
    scale->resval.rreal = currentLinetypeScale();
    linetype->rbnext = scale;
    resbuf* source = kvutNewRb(RTINT64);
    source->resval.mnInt64 = object != nullptr ? object->objectId().asOldId() : 0;
    scale->rbnext = source;
    CString colour;
    (void)QzDbUtils::KvCmColorToString(currentCmColor(), colour);
    resbuf* text = kvutNewRb(RTSTR);
    const std::wstring value = static_cast<const wchar_t*>(colour);
    text->resval.rstring = new wchar_t[value.size() + 1];
    std::wcscpy(text->resval.rstring, value.c_str());
    source->rbnext = text;
    return first;
}

void ZevaUiStreamDetach::stream(const Volumod::Body& body, QelStreamColorToPropsMap* map) {
    if (body.isNull()) return;
    Volumod::Body copy = body.copy();
    copy.transform(Volumod::Transf3d(currentTransform()));
    streamWcs(copy, map);
}

void ZevaUiStreamDetach::streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) {
    mColorMap = map;
    if (body.isNull()) return;
    Volumod::Body* target = nullptr;
    if (mBodies.isNull()) {
        mBodies = body; // keeps the chain's own (empty) link
        target = &mBodies;
    } else {
        target = new Volumod::Body(body);
        target->setNext(nullptr);
        mLastBody->setNext(target);
    }
    mLastBody = target;
    for (Volumod::Face* f = target->faceList(); f != nullptr; f = f->next()) f->setColor(currentColor());
    const Volumod::Interval3d box = target->interval(10.0 * Volumod::gEpsAbs);
    if (mBodyExtents.isEmpty()) mBodyExtents = box;
    else mBodyExtents.extend(box);
    if (mLastBody->faceList() != nullptr) {
        resbuf* chain = faceAttributeChain();
        for (Volumod::Face* f = mLastBody->faceList(); f != nullptr; f = f->next()) f->setAttribute(chain);
    }
}

void ZevaUiStreamDetach::releaseBodies() {
    for (Volumod::Body* b = &mBodies; b != nullptr;) {
        Volumod::Body* next = b->next();
        if (Volumod::Face* f = b->faceList()) {
            resbuf* chain = f->attribute();
            for (Volumod::Face* g = f; g != nullptr; g = g->next()) g->setAttribute(nullptr);
            if (chain != nullptr) (void)kvutRelRb(chain);
        }
        if (b != &mBodies) delete b;
        b = next;
    }
    mBodies.init();
    mLastBody = &mBodies;
}

// ---- clip boundaries ---------------------------------------------------------------------

void ZevaUiStreamDetach::pushClipBoundary(KvGiClipBoundary* boundary) {
    QelStreamKorv::pushClipBoundary(boundary);
    if (boundary == nullptr) return;
    KvArray<KvGePoint2d> points;
    for (const KvGePoint2d& p : boundary->points) points.append(p);
    std::unique_ptr<QelGeRing> ring;
    try {
        ring = std::make_unique<QelGeRing>(points);
    } catch (...) {
        ring.reset();
    }
    if (ring != nullptr) {
        if (ring->area() < 0) ring->reverse();
        ring->closeGaps();
    }
    mClipRings.push_back(std::move(ring));
    mClipActive = true;
}

void ZevaUiStreamDetach::popClipBoundary() {
    QelStreamKorv::popClipBoundary();
    if (!mClipRings.empty()) mClipRings.pop_back();
    if (mClipRings.empty()) mClipActive = false;
}

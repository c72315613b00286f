// Free muntins: projection contours, temporary muntin walls, the muntin body,
// pane picking and the ring order of window projections.
#include "ZevaBaseDb/JnDbFreeMuntins.h"
#include "../utils/WorkingDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "volumod/Body.h"
#include "ZevaBaseDb/JnDbWindowDisplay.h"
#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "qeldisplay/QelDbDispProps.h"
#include "ZevaBaseDb/QzTolerance.h"

namespace {

const wchar_t* const kTempStyle = L"temp_style";
const wchar_t* const kWallStyles = L"QEL_WALL_STYLES";
constexpr double kMinMuntinLength = 0.001;

using zevadb::workingDb;

double round9(double v) { return std::round(v * 1e9) / 1e9; }

// A share of a muntin's volume below which what the window leaves of it is rounding.
constexpr double kSliverShare = 1e-6;

double zMid(const Volumod::Body& b) {
    const Volumod::Interval3d i = b.interval(10.0 * Volumod::gEpsAbs);
    return round9((i.lower().z + i.upper().z) / 2.0);
}

void moveZ(Volumod::Body& b, double dz) {
    if (!b.isNull() && dz != 0.0) b.transform(Volumod::Transf3d::translation(Volumod::Vector3d(0, 0, dz)));
}

// A boolean that leaves `target` as it was when the modeler refuses it.
void boolKeep(Volumod::Body& target, Volumod::Body tool, Volumod::BoolOperType type) {
    if (target.isNull() || tool.isNull()) return;
    try {
        target = target.boolOper(tool, type, true, nullptr, true);
    } catch (...) {
        // The modeler keeps the inputs: the operand stays as it was.
    }
}

// The ring of a closed polyline (vertices with their bulges); null when it cannot be opened.
std::unique_ptr<QelGeRing> ringOf(KvDbObjectId id) {
    KvDbPolyline* pl = nullptr;
    if (kvdbOpenObject(pl, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvArray<KvGePoint2d> pts;
    KvArray<double> bulges;
    for (unsigned int i = 0; i < pl->numVerts(); ++i) {
        KvGePoint2d p;
        double b = 0.0;
        // i is a vertex of the polyline.
        (void)pl->getPointAt(i, p);
        (void)pl->getBulgeAt(i, b);
        pts.append(p);
        bulges.append(b);
    }
    pl->close();
    if (pts.length() < 3) return nullptr;
    return std::make_unique<QelGeRing>(pts, bulges);
}

// The prism of the ring from z = 0 up by `height`.
Volumod::Body prismOf(const QelGeRing& ring, double height) {
    Volumod::Body b;
    if (qelprofile::extrudeRing(ring, KvGeVector3d(0, 0, height), 128, false, b) != Korv::eOk) b.init(true);
    return b;
}

// One wall of the temporary style along a segment; its id is appended when it is in the drawing.
void addMuntinWall(KvDbDatabase* db, KvDbObjectId styleId, const KvGePoint3d& a, const KvGePoint3d& b, double bulge,
                   double width, double depth, KvDbObjectIdArray& walls, int& made) {
    if (a.distanceTo(b) < kMinMuntinLength) return;
    auto wall = std::make_unique<QelDbWall>();
    wall->setDatabaseDefaults(db);
    if (wall->set(a, b, width, depth, bulge) != Korv::eOk || wall->setStyleId(styleId) != Korv::eOk ||
        wall->setVisibility(1) != Korv::eOk)
        return;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) return;
    KvDbObjectId id;
    const Korv::ErrorStatus es = ms->appendKvDbEntity(id, wall.get());
    ms->close();
    if (es != Korv::eOk) return;
    wall.release()->close();
    walls.append(id);
    ++made;
}

void removeTempStyle(KvDbDatabase* db) {
    KvDbObjectId dictId;
    if (QelDict(kWallStyles, QelDbWallStyle::desc(), db).dictionaryId(dictId) != Korv::eOk) return;
    KvDbDictionary* dict = nullptr;
    if (kvdbOpenObject(dict, dictId, KvDb::kForWrite) != Korv::eOk) return;
    KvDbObjectId styleId;
    if (dict->remove(kTempStyle, styleId) == Korv::eOk) {
        KvDbObject* style = nullptr;
        if (kvdbOpenObject(style, styleId, KvDb::kForWrite) == Korv::eOk) {
            zeva::eraseOpened(style);
            style->close();
        }
    }
    dict->close();
}

// Opens the entity for write; when its layer is locked, unlocks the layer for
// the upgrade and locks it again. Null when that does not work.
KvDbEntity* openForWriteUnlocking(KvDbObjectId id) {
    KvDbEntity* e = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(e, id, KvDb::kForWrite);
    if (es == Korv::eOk) return e;
    if (es != Korv::eNotOwner || kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvDbLayerTableRecord* layer = nullptr;
    if (kvdbOpenObject(layer, e->layerId(), KvDb::kForWrite) == Korv::eOk) {
        if (layer->isLocked()) {
            layer->setIsLocked(false);
            if (e->upgradeOpen() != Korv::eOk) { /* stays read-only */
            }
            layer->setIsLocked(true);
        }
        layer->close();
    }
    if (e->isWriteEnabled()) return e;
    e->close();
    return nullptr;
}

// Notifications stay suppressed while a temporary window lives.
struct SuppressNotifications {
    SuppressNotifications() { ZevaDbApp::pushSuppressNotification(true); }
    ~SuppressNotifications() { ZevaDbApp::popSuppressNotification(); }
    SuppressNotifications(const SuppressNotifications&) = delete;
    SuppressNotifications& operator=(const SuppressNotifications&) = delete;
};

void eraseEntity(KvDbObjectId id) {
    KvDbEntity* e = nullptr;
    if (kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) return;
    zeva::eraseOpened(e);
    e->close();
}

// A temporary host window that shows the picked host window or roof window
// (a roof window through the roof service's host window); its style in `styleId`.
Korv::ErrorStatus newTemporaryWindow(const KvDbEntity* object, std::unique_ptr<QelDbWindow>& temp,
                                     KvDbObjectId& styleId) {
    if (object->isA() == QelDbWindow::desc()) {
        const QelDbWindow* source = QelDbWindow::cast(object);
        if (source == nullptr) return Korv::eDataMissing;
        temp = std::make_unique<QelDbWindow>();
        temp->setDatabaseDefaults(object->database());
        styleId = source->styleId();
        (void)temp->setStyleId(styleId);
        (void)temp->setSize(source->width(), source->height());
        (void)temp->setRise(source->rise());
        (void)temp->setMeasuredToFrameOutside(source->measuredToFrameOutside());
        return Korv::eOk;
    }
    ZevaIfDormex* roof = QzDbUtils::queryIfDormex();
    if (roof == nullptr) return Korv::eDataMissing;
    temp.reset(roof->getHostWindow(object));
    if (!temp) return Korv::eNotCreated;
    styleId = roof->getRoofWindowStyleId(object);
    return Korv::eOk;
}

// The temporary window of the picked object, in the drawing (notifications
// suppressed by the caller), with a copy of the object's display properties in
// the model view as override; `copy` open for write on success. Every failure
// after the append leaves `tempId` set for the caller to erase.
Korv::ErrorStatus showTemporaryWindow(const KvDbEntity* object, KvDbObjectId& tempId, KvDbObjectId& styleId,
                                      QelDbDispProps*& copy) {
    std::unique_ptr<QelDbWindow> temp;
    Korv::ErrorStatus es = newTemporaryWindow(object, temp, styleId);
    if (es != Korv::eOk) return es;
    KvDbDatabase* db = object->database();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr) return Korv::eDataMissing;
    es = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite);
    if (es == Korv::eOk) {
        es = ms->appendKvDbEntity(tempId, temp.get());
        ms->close();
    }
    if (es != Korv::eOk) return es; // the temporary window goes with its pointer
    QelDbWindow* tw = temp.release();
    // The properties the object shows in the model view: its own, its style's, the defaults.
    const KvGeVector3d model = jnwindow::viewDirections()[0];
    KvDbObjectId propsId;
    bool found = jnwindow::findDisplayProps(object->isA(), object, propsId, KvDbObjectId(), model);
    if (!found) {
        KvDbObject* style = nullptr;
        if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) {
            tw->close();
            return Korv::eDataMissing;
        }
        found = jnwindow::findDisplayProps(QelDbWindow::desc(), style, propsId, KvDbObjectId(), model);
        style->close();
    }
    if (!found) found = jnwindow::findDisplayProps(QelDbWindow::desc(), nullptr, propsId, KvDbObjectId(), model);
    QelDbDispProps* src = nullptr;
    if (!found || propsId.isNull()) es = Korv::eDataMissing;
    else if (kvdbOpenObject(src, propsId, KvDb::kForRead) != Korv::eOk) es = Korv::eNothingThere;
    else {
        es = jnwindow::createDisplayPropsOverride(QelDbWindow::desc(), tw, src, copy, KvDbObjectId(), model);
        src->close();
    }
    tw->close();
    return es;
}

struct EraseOnExit {
    KvDbObjectId id;
    ~EraseOnExit() {
        if (!id.isNull()) eraseEntity(id);
    }
};

void setComponentVisible(QelDbDispProps* props, const wchar_t* name, bool on) {
    if (QelDispComp* c = props->findComponent(name)) (void)c->setIsVisible(on);
}

// The elevation of the (unplaced) temporary window seen along its depth: the
// body flattened onto the plane of its width (X) and height (Z), rings ordered
// for the pass and laid so that the top corner of the window's maximum-X side
// is the origin, the width running along +x and the height down along -y.
Korv::ErrorStatus projectWindowBody(KvDbObjectId windowId, bool panePass, bool keep, QelGeProfile& profile) {
    KvDbDatabase* db = workingDb();
    QzTolerance tol(db, 1e-8, 1e-8, 1e-8);
    Volumod::Body body;
    // The body comes placed by the window's coordinate system (the default one: the window is never placed).
    if (!QzDbBodyUtils::getBody(windowId, body, false) || body.isNull()) return Korv::eDataMissing;
    QelGeProfile flat;
    const KvGePlane zx(KvGePoint3d(0, 0, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 0, 1));
    if (!QzDbBodyUtils::getBodyProjection(body, flat, zx)) return Korv::eDataMissing;
    // Faces seen edge-on flatten to rings without area: they are no outline of the elevation.
    QelGeProfile outlines;
    for (int i = 0; i < flat.numRings(); ++i)
        if (std::fabs(flat.ringAt(i)->area()) > 1e-8) outlines.takeRing(*flat.ringAt(i));
    if (outlines.isEmpty()) outlines.appendRings(flat);
    QelGeProfile ordered;
    const Korv::ErrorStatus es = panePass ? jnwindow::addLargestRingFirstDropSecond(outlines, keep, ordered)
                                          : jnwindow::addLargestRingFirst(outlines, ordered);
    if (es != Korv::eOk) return es;
    KvGePoint2d lo, hi;
    ordered.getExtents(lo, hi);
    for (int i = 0; i < ordered.numRings(); ++i) {
        KvArray<KvGePoint2d> points;
        KvArray<double> bulges;
        ordered.ringAt(i)->getVertices(points, bulges);
        KvArray<KvGePoint2d> moved;
        KvArray<double> mirrored;
        for (int k = 0; k < ordered.ringAt(i)->numSegments(); ++k) {
            moved.append(KvGePoint2d(hi.x - points[k].x, points[k].y - hi.y));
            mirrored.append(k < bulges.length() ? -bulges[k] : 0.0); // a mirror turns every arc
        }
        profile.takeRing(new QelGeRing(moved, mirrored));
    }
    return Korv::eOk;
}

// One ring of a pass as a closed lightweight polyline at `at`, tagged; 0 or the failing step's status.
Korv::ErrorStatus drawProjectionRing(KvDbDatabase* db, const QelGeRing& ring, const KvGePoint3d& at,
                                     const JnDbFreeMuntinsData& tag, bool invisible) {
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    ring.getVertices(points, bulges);
    KvArray<KvGePoint3d> vertices;
    KvArray<double> segmentBulges;
    for (int i = 0; i < ring.numSegments(); ++i) {
        vertices.append(KvGePoint3d(points[i].x, points[i].y, 0.0));
        segmentBulges.append(i < bulges.length() ? bulges[i] : 0.0);
    }
    KvDbEntity* pl = new KvDb2dPolyline(KvDb::k2dSimplePoly, vertices, 0.0, true, 0.0, 0.0, &segmentBulges);
    KvDbBlockTableRecord* space = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite);
    KvDbObjectId id;
    if (es == Korv::eOk) {
        es = space->appendKvDbEntity(id, pl);
        space->close();
    }
    if (es != Korv::eOk) {
        delete pl;
        return es;
    }
    auto* light = new KvDbPolyline();
    es = light->convertFrom(pl, true);
    if (es != Korv::eOk) {
        delete light;
        pl->close(); // stays in the drawing as the 2D polyline
        return es;
    }
    (void)light->transformBy(KvGeMatrix3d::translation(at - KvGePoint3d(0, 0, 0)));
    if (invisible) (void)light->setVisibility(1);
    (void)jnwindow::writeFreeMuntinsData(light, tag);
    light->close();
    return Korv::eOk;
}

} // namespace

namespace jnwindow {

Korv::ErrorStatus getWindowBodyInProjection(KvDbObjectId windowId, const KvGePoint3d& point, Volumod::Body& body) {
    KvDbEntity* source = nullptr;
    if (kvdbOpenObject(source, windowId, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput;
    KvDbDatabase* db = source->database();
    SuppressNotifications quiet;
    EraseOnExit erase;
    KvDbObjectId styleId;
    QelDbDispProps* copy = nullptr;
    Korv::ErrorStatus es = showTemporaryWindow(source, erase.id, styleId, copy);
    source->close();
    if (es != Korv::eOk) return es;
    // Every part of the window shows, so the body holds frame, sash and glass.
    for (int i = 0; i < copy->numComponents(); ++i) (void)copy->componentAt(i)->setIsVisible(true);
    copy->close();
    {
        QzTolerance tol(db, 1e-8, 1e-8, 1e-8);
        QelDbGeo* geo = nullptr;
        if (kvdbOpenObject(geo, erase.id, KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
        const bool ok = QzDbBodyUtils::getBody(geo, body, false);
        geo->close();
        if (!ok || body.isNull()) return Korv::eDataMissing;
    }
    const Volumod::Point3d p(point.x, point.y, point.z);
    body.transform(Volumod::Transf3d::translation(Volumod::Vector3d(p.x, p.y, p.z)));
    body.transform(Volumod::Transf3d::rotation(Volumod::Line3d(p, Volumod::Vector3d(1, 0, 0)), -std::acos(-1.0) / 2.0));
    const Volumod::Interval3d box = body.interval(10.0 * Volumod::gEpsAbs);
    moveZ(body, point.z - (box.lower().z + box.upper().z) / 2.0);
    return Korv::eOk;
}

Korv::ErrorStatus getProjectionContours(KvDbObjectId windowId, int projectionNumber, KvDbObjectIdArray& outer,
                                        KvDbObjectIdArray& panes) {
    KvDbDatabase* db = workingDb();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return Korv::eDataMissing;
    KvDbBlockTableRecordIterator* it = nullptr;
    std::vector<KvDbObjectId> ids;
    if (ms->newIterator(it) == Korv::eOk && it) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getEntityId(id) == Korv::eOk) ids.push_back(id);
        }
        delete it;
    }
    ms->close();
    std::vector<int> paneIndex;
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        JnDbFreeMuntinsData tag;
        const bool ours = e->isA() == KvDbPolyline::desc() &&
                          JnDbWindowManager::instance().readFreeMuntinsData(e, tag) == Korv::eOk &&
                          tag.windowId == windowId && tag.projectionNumber == projectionNumber;
        const bool visible = e->visibility() == 0;
        e->close();
        if (!ours) continue;
        if (visible) {
            outer.append(id);
            continue;
        }
        // Before the first entry with a greater index: equal indexes keep their order.
        size_t at = 0;
        while (at < paneIndex.size() && paneIndex[at] <= tag.contourIndex) ++at;
        paneIndex.insert(paneIndex.begin() + static_cast<long>(at), tag.contourIndex);
        panes.insertAt(static_cast<int>(at), id);
    }
    return outer.isEmpty() || panes.isEmpty() ? Korv::eDataMissing : Korv::eOk;
}

double getSegmentWidth(const KvDbPolyline* polyline, unsigned int index) {
    double s = 0.0, e = 0.0;
    if (polyline == nullptr || polyline->getWidthsAt(index, s, e) != Korv::eOk) return 500.0;
    return std::fabs(s - e) <= 1e-6 ? s : std::fabs(s + e) / 2.0;
}

bool createMuntinWalls(const KvDbObjectIdArray& lines, double width, double depth, KvDbObjectIdArray& walls) {
    if (lines.isEmpty()) return false;
    KvDbDatabase* db = workingDb();
    if (db == nullptr) return false;
    auto style = std::make_unique<QelDbWallStyle>();
    KvDbObjectId styleId;
    if (QelDict(kWallStyles, QelDbWallStyle::desc(), db).addNewRecord(kTempStyle, style.get(), styleId) != Korv::eOk)
        return false; // the style is still ours and goes with the pointer
    style.release();
    walls.setLogicalLength(0);
    int made = 0;
    for (int i = 0; i < lines.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, lines[i], KvDb::kForRead) != Korv::eOk) continue;
        if (const KvDbLine* line = KvDbLine::cast(e)) {
            addMuntinWall(db, styleId, line->startPoint(), line->endPoint(), 0.0, width, depth, walls, made);
        } else if (const KvDbPolyline* pl = KvDbPolyline::cast(e)) {
            const unsigned int n = pl->numVerts();
            const unsigned int segs = pl->isClosed() ? n : (n > 0 ? n - 1 : 0);
            for (unsigned int k = 0; k < segs; ++k) {
                KvGePoint3d a, b;
                double bulge = 0.0;
                if (pl->getPointAt(k, a) != Korv::eOk || pl->getPointAt((k + 1) % n, b) != Korv::eOk) continue;
                // k is a segment whose points were read just above.
                (void)pl->getBulgeAt(k, bulge);
                const double w = getSegmentWidth(pl, k);
                addMuntinWall(db, styleId, a, b, bulge, std::fabs(w) < 1e-6 ? width : w, depth, walls, made);
            }
        }
        e->close();
    }
    if (made == 0) {
        // Nothing to erase later: the temporary style goes now, so the next run
        // can make it again and it is never saved.
        removeTempStyle(db);
        return false;
    }
    return true;
}

bool createMuntinBody(const KvDbObjectIdArray& walls, const KvDbObjectIdArray& paneContours,
                      const Volumod::Body& windowBody, Volumod::Body& body) {
    if (walls.isEmpty() || paneContours.isEmpty()) return false;
    QzTolerance tol(workingDb(), 1e-8, 1e-8, 1e-8);
    const std::unique_ptr<QelGeRing> pane = ringOf(paneContours[0]);
    double h0 = 0.0;
    if (QelDbWall* w = nullptr; kvdbOpenObject(w, walls[0], KvDb::kForRead) == Korv::eOk) {
        h0 = w->baseHeight();
        w->close();
    }
    Volumod::Body window;
    if (!windowBody.isNull() && pane) {
        window = windowBody;
        Volumod::Body prism = prismOf(*pane, h0);
        if (!prism.isNull()) {
            moveZ(prism, zMid(window) - zMid(prism));
            boolKeep(window, prism, Volumod::kBoolOperIntersect);
        }
    }
    body.init(true);
    for (int i = 0; i < walls.length(); ++i) {
        QelDbWall* w = nullptr;
        if (kvdbOpenObject(w, walls[i], KvDb::kForRead) != Korv::eOk) continue;
        const double hi = w->baseHeight();
        std::vector<Volumod::Body> parts;
        const Korv::ErrorStatus es = qelarch::wallComponentBodies(w, parts);
        const KvGeMatrix3d ecs = w->getEcs();
        w->close();
        if (es != Korv::eOk || parts.empty()) continue;
        Volumod::Body wb = parts[0];
        for (size_t k = 1; k < parts.size(); ++k) boolKeep(wb, parts[k], Volumod::kBoolOperUnite);
        wb.transform(Volumod::Transf3d(ecs));
        if (pane) {
            Volumod::Body prism = prismOf(*pane, hi);
            if (!prism.isNull()) {
                moveZ(prism, zMid(wb) - zMid(prism));
                boolKeep(wb, prism, Volumod::kBoolOperIntersect);
            }
        }
        if (!window.isNull()) {
            moveZ(wb, zMid(window) - zMid(wb));
            // The window's glass, sash and frame are taken out of the muntin. A muntin no deeper
            // than the glass lies wholly in it: what is left is nothing, or slivers of the
            // rounding that are no muntin, so it stays in the glass as it stands.
            Volumod::Body cut = wb;
            boolKeep(cut, window, Volumod::kBoolOperSubtract);
            if (!cut.isNull() && std::fabs(cut.volume()) > kSliverShare * std::fabs(wb.volume())) wb = cut;
        }
        if (wb.isNull()) continue;
        if (body.isNull()) body = wb;
        else boolKeep(body, wb, Volumod::kBoolOperUnite);
    }
    return true;
}

void eraseMuntinWalls(const KvDbObjectIdArray& walls) {
    for (int i = 0; i < walls.length(); ++i) {
        KvDbEntity* e = openForWriteUnlocking(walls[i]);
        if (e == nullptr) continue; // stays invisible in the drawing
        zeva::eraseOpened(e);
        e->close();
    }
    if (KvDbDatabase* db = workingDb()) removeTempStyle(db);
}

bool pickPaneContour(const KvGePoint2d& point, const KvDbObjectIdArray& paneContours, const QelGeProfile* shape,
                     int& paneNumber, KvDbObjectIdArray& picked) {
    struct Pane {
        KvDbObjectId id;
        std::unique_ptr<QelGeRing> ring;
    };
    std::vector<Pane> panes;
    KvGePoint2d lo(0, 0), hi(0, 0);
    bool any = false;
    for (int i = 1; i < paneContours.length(); ++i) {
        std::unique_ptr<QelGeRing> r = ringOf(paneContours[i]);
        if (!r) continue;
        KvGePoint2d a, b;
        r->getExtents(a, b);
        if (!any) {
            lo = a;
            hi = b;
            any = true;
        } else {
            lo.set(std::min(lo.x, a.x), std::min(lo.y, a.y));
            hi.set(std::max(hi.x, b.x), std::max(hi.y, b.y));
        }
        panes.push_back({paneContours[i], std::move(r)});
    }
    auto holds = [&](const QelGeRing& r) { return r.pointLocation(point) != QelGeRing::kOutside; };
    const Pane* hit = nullptr;
    for (const Pane& p : panes)
        if (holds(*p.ring)) {
            hit = &p;
            break;
        }
    const KvGePoint2d corner = hi.x - lo.x > 0.0 && hi.y - lo.y > 0.0 ? lo : KvGePoint2d(0, 0);
    paneNumber = 1;
    if (shape != nullptr) {
        for (int i = 0; i < shape->numRings(); ++i)
            if (const QelGeRing* r = shape->ringAt(i); r && holds(*r)) {
                paneNumber = i;
                break;
            }
    } else if (hit != nullptr) {
        auto rounded = [](KvGePoint2d c) {
            return KvGePoint2d(std::round(c.x * 1e5) / 1e5, std::round(c.y * 1e5) / 1e5);
        };
        const double mine = rounded(hit->ring->centroid()).distanceTo(corner);
        for (const Pane& p : panes)
            if (&p != hit && rounded(p.ring->centroid()).distanceTo(corner) < mine) ++paneNumber;
    }
    if (hit == nullptr) return false;
    picked.append(hit->id);
    return true;
}

Korv::ErrorStatus addLargestRingFirstDropSecond(const QelGeProfile& profile, bool keep, QelGeProfile& target) {
    if (profile.isEmpty()) return Korv::eBadInput;
    if (workingDb() == nullptr) return Korv::eDataMissing;
    int first = -1, second = -1;
    double a1 = 0.0, a2 = 0.0;
    for (int i = 0; i < profile.numRings(); ++i) {
        const double a = std::fabs(profile.ringAt(i)->area());
        if (a > a1) {
            second = first;
            a2 = a1;
            first = i;
            a1 = a;
        } else if (a > a2) {
            second = i;
            a2 = a;
        }
    }
    if (first < 0) return Korv::eInvalidKey; // 24: no ring with an area
    const bool drop = !keep && profile.numRings() > 2;
    if (drop && second < 0) return Korv::eInvalidKey;
    target.takeRing(*profile.ringAt(first));
    for (int i = 0; i < profile.numRings(); ++i)
        if (i != first && !(drop && i == second)) target.takeRing(*profile.ringAt(i));
    return Korv::eOk;
}

Korv::ErrorStatus addLargestRingFirst(const QelGeProfile& profile, QelGeProfile& target) {
    return addLargestRingFirstDropSecond(profile, true, target);
}

Korv::ErrorStatus projectWindow(KvDbEntity* object, const KvGePoint3d& point, const int32_t* number) {
    if (object == nullptr || number == nullptr) return Korv::eBadInput;
    KvDbDatabase* db = object->database();
    if (db == nullptr) return Korv::eDataMissing;
    SuppressNotifications quiet;
    EraseOnExit erase;
    KvDbObjectId styleId;
    QelDbDispProps* copy = nullptr;
    Korv::ErrorStatus es = showTemporaryWindow(object, erase.id, styleId, copy);
    if (es != Korv::eOk) return es;
    // The contour pass sees frame and sash.
    setComponentVisible(copy, L"Frame", true);
    setComponentVisible(copy, L"Sash", true);
    const KvDbObjectId copyId = copy->objectId();
    copy->close();

    JnDbFreeMuntinsData tag;
    tag.windowId = object->objectId();
    tag.projectionNumber = *number;
    tag.contourIndex = -1;
    QelGeProfile profile;
    es = projectWindowBody(erase.id, false, false, profile);
    if (es != Korv::eOk) return es;
    for (int i = 0; i < profile.numRings(); ++i) {
        if (profile.ringAt(i)->numSegments() < 3) continue;
        es = drawProjectionRing(db, *profile.ringAt(i), point, tag, false);
        if (es != Korv::eOk) return es;
    }
    profile.removeAllRings();

    // The pane pass: without a frame every ring but the outline is a pane;
    // with frame and sash, the glass shows instead of the sash.
    bool keep = true;
    {
        QelDbDispProps* props = nullptr;
        if (kvdbOpenObject(props, copyId, KvDb::kForWrite) != Korv::eOk) return Korv::eNothingThere;
        KvDbObject* opened = nullptr;
        const QelDbWindowStyle* style = nullptr;
        if (kvdbOpenObject(opened, styleId, KvDb::kForRead) == Korv::eOk) style = QelDbWindowStyle::cast(opened);
        if (style == nullptr) {
            if (opened) opened->close();
            props->close();
            return Korv::eNothingThere;
        }
        const QelDispComp* frame = props->findComponent(L"Frame");
        keep = std::fabs(style->frameWidth()) < 1e-5 || std::fabs(style->frameDepth()) < 1e-5 || frame == nullptr ||
               !frame->isVisible();
        if (!keep && std::fabs(style->sashWidth()) >= 1e-5) {
            setComponentVisible(props, L"Sash", false);
            setComponentVisible(props, L"Glass", true);
        }
        opened->close();
        props->close();
    }
    es = projectWindowBody(erase.id, true, keep, profile);
    if (es != Korv::eOk) return es;
    QzTolerance tol(db, 1e-8, 1e-8, 1e-8);
    for (int i = 0; i < profile.numRings(); ++i) {
        if (profile.ringAt(i)->numSegments() <= 2) continue;
        tag.contourIndex = i; // skipped rings leave gaps
        es = drawProjectionRing(db, *profile.ringAt(i), point, tag, true);
        if (es != Korv::eOk) return es;
    }
    return Korv::eOk;
}

} // namespace jnwindow

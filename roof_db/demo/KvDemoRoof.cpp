// Sample module of the main job: the command ROOFDORMER puts a gable dormer on the south face of
// the current drawing's roof through the dormer manager, as the dormer dialog does, and prints
// the record the manager worked out, the ids of the dormer and its elements and the dormer's
// anchor on the roof. ROOFDORMERSHOW prints every dormer of the drawing with its anchor, and the
// version history of the drawing's roof settings. ROOFCOMPOSITE joins a shed porch roof with the
// drawing's roof into a composite roof, prints its volume and mark, converts it back into roof
// slabs and prints their thicknesses and "OVERHANG" values. ROOFDORMERSHAPES puts a dormer with a
// 45-degree roof low on the south face, as a gable, a hip, a round and a shed dormer, and prints
// each roof's location, extents and volume, and for the round one the area of its front wall's
// face up to the arch.
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbAnchorWindowToRoof.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "KvDemoPlanPicture.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbQueries.h"
#include "qelprofile/QelGeProfile.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "volumod/Body.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbQueries.h"
#include "qelprofile/QelGeProfile.h"

namespace {

// The dormer of the sample: a gable dormer with its walls and window, its base line picked from
// (3.0, 0.5) to (5.0, 0.5) on the south face, 1.2 high and 1.5 deep, its base line 0.5 above the
// eave (a new dormer's insertion height), its roof at the house's slope.
constexpr double kBaseY = 0.5, kBaseStartX = 3.0, kBaseEndX = 5.0;
constexpr double kHeight = 1.2, kWidth = 1.5, kInsertionHeight = 0.5;

std::wstring handle(const KvDbObjectId& id) { return id.isNull() ? L"(none)" : L"h:" + id.handle().ascii(); }

std::wstring handles(const KvArray<KvDbObjectId>& ids) {
    std::wstring out;
    for (int i = 0; i < ids.length(); ++i) out += (i ? L" " : L"") + handle(ids[i]);
    return out.empty() ? L"(none)" : out;
}

// Four decimals, and no "-0.0000" for what rounds to zero.
double shown(double v) { return std::fabs(v) < 5e-5 ? 0.0 : v; }

std::wstring point(const KvGePoint3d& p) {
    wchar_t text[96];
    swprintf(text, 96, L"(%.4f, %.4f, %.4f)", shown(p.x), shown(p.y), shown(p.z));
    return text;
}

std::wstring vector(const KvGeVector3d& v) { return point(KvGePoint3d(v.x, v.y, v.z)); }

// The first roof of the drawing (the sample house has one).
KvDbObjectId firstRoof() {
    KvDbObjectIdArray roofs;
    if (qelbase::getAllObjectsOfClass(QelDbRoof::desc(), roofs) != Korv::eOk || roofs.isEmpty()) return KvDbObjectId();
    return roofs[0];
}

void printRecord(const JnDbDormerData& data) {
    const KvGePoint2d& a = data.firstPoint();
    const KvGePoint2d& b = data.secondPoint();
    kvutPrintf(L"Dormer record: shape %d, first point (%.4f, %.4f) on the roof %s, second point (%.4f, %.4f) on "
               L"the roof %s\n",
               static_cast<int>(data.shape()), a.x, a.y, point(data.firstPointTransf()).c_str(), b.x, b.y,
               point(data.secondPointTransf()).c_str());
    kvutPrintf(L"  length %.4f, width %.4f, height %.4f, insertion height %.4f, direction %s\n", data.length(),
               data.width(), data.height(), data.insertionHeight(), vector(data.directionX()).c_str());
    kvutPrintf(L"  master roof %s, elevation %.4f, roof edge distance %.4f, ridge height %.4f, %d face(s) under "
               L"it\n",
               handle(data.masterRoofId()).c_str(), data.masterRoofElevation(), data.roofEdgeDistance(),
               data.roofData().ridgeHeight(), static_cast<int>(data.selectedFaces().GetSize()));
}

void printAnchor(const KvDbObjectId& anchorId) {
    QelDbAnchorToRef* anchor = nullptr;
    if (kvdbOpenObject(anchor, anchorId, KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"Anchor: none\n");
        return;
    }
    kvutPrintf(L"Anchor %s %ls: master roof %s\n", handle(anchorId).c_str(), anchor->isA()->name(),
               handle(anchor->referenceId()).c_str());
    if (const ZevaDbAnchorDormerToRoof* toRoof = ZevaDbAnchorDormerToRoof::cast(anchor)) {
        const ZevaDormerAnchorState& s = toRoof->state();
        kvutPrintf(L"  face %d, offset %s, roof mode %d\n", static_cast<int>(s.faceIndex), vector(s.offset).c_str(),
                   toRoof->roofMode());
        // The face's anchor point and axes are not filed: an anchor has them once it placed its
        // dormer since the drawing was opened.
        if (s.edgeDirection.length() > 0.0)
            kvutPrintf(L"  anchor point %s, edge direction %s, slope direction %s\n", point(s.anchorPoint).c_str(),
                       vector(s.edgeDirection).c_str(), vector(s.slopeDirection).c_str());
    }
    anchor->close();
}

void printDormer(const KvDbObjectId& id) {
    ZevaDbDormer* d = nullptr;
    if (ZevaDbDormer::open(d, id, KvDb::kForRead) != Korv::eOk) return;
    kvutPrintf(L"Dormer %s: shape %d, start point %s, end point %s, clockwise %ls\n", handle(id).c_str(),
               static_cast<int>(d->shapeType()), point(d->startPoint()).c_str(), point(d->endPoint()).c_str(),
               d->isClockWise() ? L"yes" : L"no");
    kvutPrintf(L"  length %.4f, width %.4f, height %.4f, insertion height %.4f, master roof %s\n", d->length(),
               d->width(), d->height(), d->insertionHeight(), handle(d->masterRoofId()).c_str());
    kvutPrintf(L"  roof %s, walls %s, window %s\n", handle(d->roofId()).c_str(), handles(d->wallIds()).c_str(),
               handles(d->windowIds()).c_str());
    const KvDbObjectId anchorId = d->anchorId();
    d->close();
    printAnchor(anchorId);
}

void printHistory() {
    ZevaDbVarsRoof* vars = ZevaDbVarsRoof::get(KvDb::kForRead);
    if (vars == nullptr) {
        kvutPrintf(L"Roof settings: none\n");
        return;
    }
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    vars->close();
    kvutPrintf(L"Roof settings history: %d entry(ies)\n", static_cast<int>(history.GetSize()));
    for (INT_PTR i = 0; i < history.GetSize(); ++i) {
        const QzVarsVersionData& v = history[i];
        kvutPrintf(L"  %ls %ls %ls %ls %ls %ls\n", v.symbolicVersion.GetString(), v.majorVersion.GetString(),
                   v.minorVersion.GetString(), v.buildNumber.GetString(), v.patchNumber.GetString(),
                   v.comment.GetString());
    }
}

// The dormer's window as the window manager reads it back: its size and the sill its anchor got.
void printWindow(const JnDbDormerData& made, const KvDbObjectId& dormerId) {
    if (made.windowsId().isEmpty()) {
        kvutPrintf(L"Window: none\n");
        return;
    }
    QelDbGeo* window = nullptr;
    if (kvdbOpenObject(window, made.windowsId()[0], KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"Window: does not open\n");
        return;
    }
    JnDbDormerWindowAssemblyManager& windows = JnDbDormerWindowAssemblyManager::instance();
    ZevaDbDormer* dormer = nullptr;
    if (ZevaDbDormer::open(dormer, dormerId, KvDb::kForRead) == Korv::eOk) windows.setOwnerObject(dormer);
    JnDbDormerData back(made);
    const Korv::ErrorStatus es = windows.getEntityData(window, back);
    windows.setOwnerObject(nullptr);
    if (dormer != nullptr) dormer->close();
    const QelDbWindow* plain = QelDbWindow::cast(window);
    const KvDbObjectId wall = plain != nullptr ? plain->wallId() : QelDbWindowAssembly::cast(window)->wallId();
    window->close();
    if (es != Korv::eOk) {
        kvutPrintf(L"Window: not read back (%ls)\n", Korv::korvErrorStatusText(es));
        return;
    }
    const JnDbDormerWindowAssemblyData& w = back.windowData();
    kvutPrintf(L"Window %s: %ls in wall %s, size %.4f x %.4f, rise %.4f, sill %.4f\n",
               handle(made.windowsId()[0]).c_str(), plain != nullptr ? L"window" : L"window assembly",
               handle(wall).c_str(), w.length(), w.height(), w.rise(), w.parapetHeight());
}

// The dormer's walls, front wall and side walls A and B, with their base heights.
void printWalls(const KvArray<KvDbObjectId>& ids) {
    static const wchar_t* const kNames[] = {L"front", L"side A", L"side B"};
    for (int i = 0; i < ids.length() && i < 3; ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, ids[i], KvDb::kForRead) != Korv::eOk) {
            kvutPrintf(L"Wall %ls: (none)\n", kNames[i]);
            continue;
        }
        kvutPrintf(L"Wall %ls %ls: base height %.4f\n", kNames[i], handle(ids[i]).c_str(), wall->baseHeight());
        wall->close();
    }
}

// Makes the dormer of the record through the manager, files and finishes it; its id, or null
// after a message.
KvDbObjectId makeDormer(KvDbDatabase* db, JnDbDormerData& data, const wchar_t* command, KvDbObjectId& anchorId) {
    JnDbDormerManager& manager = JnDbDormerManager::instance();
    ZevaDbDormer* dormer = nullptr;
    if (Korv::ErrorStatus es = manager.createEntity(data, dormer); es != Korv::eOk) {
        kvutPrintf(L"%ls: the dormer was not made (%ls, %d).\n", command, Korv::korvErrorStatusText(es),
                   static_cast<int>(es));
        return KvDbObjectId();
    }
    KvDbBlockTableRecord* ms = nullptr;
    KvDbObjectId id;
    Korv::ErrorStatus es = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite);
    if (es == Korv::eOk) {
        es = ms->appendKvDbEntity(id, dormer);
        ms->close();
    }
    if (es != Korv::eOk) {
        delete dormer;
        kvutPrintf(L"%ls: the dormer was not added (%ls).\n", command, Korv::korvErrorStatusText(es));
        return KvDbObjectId();
    }
    es = manager.finalizeEntity(data, dormer);
    anchorId = dormer->anchorId();
    dormer->close();
    if (es != Korv::eOk)
        kvutPrintf(L"%ls: the dormer was not finished (%ls, %d).\n", command, Korv::korvErrorStatusText(es),
                   static_cast<int>(es));
    return id;
}

void addDormer() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId roofId = db ? firstRoof() : KvDbObjectId();
    if (roofId.isNull()) {
        kvutPrintf(L"ROOFDORMER: no roof in the drawing.\n");
        return;
    }
    JnDbDormerManager& manager = JnDbDormerManager::instance();
    JnDbDormerData data;
    data.setMasterRoofId(roofId);
    data.setShape(ZevaDbDormer::kGable);
    data.setFirstPoint(KvGePoint2d(kBaseStartX, kBaseY));
    data.setSecondPoint(KvGePoint2d(kBaseEndX, kBaseY));
    data.setWallsDirection(KvGeVector2d(0, 1)); // the walls run up the south face
    data.setInsertionHeight(kInsertionHeight);
    data.setWidth(kWidth);
    data.setHeight(kHeight);
    // Its roof at the house's 30 degrees, the eaves 0.6 above the base line.
    JnDbDormerRoofData roof = data.roofData();
    roof.setFrontElevation(0.6);
    roof.setFront1stAngle(std::atan(1.0) * 2 / 3);
    roof.setSide1stAngle(std::atan(1.0) * 2 / 3);
    data.setRoofData(roof);
    data.setCreateWalls(true);
    data.setCreateWindows(true);
    JnDbDormerWindowAssemblyData window = data.windowData();
    (void)static_cast<JnDbDormerManagerImp&>(manager).initWindowDataFromReg(window);
    data.setWindowData(window);

    KvDbObjectId anchorId;
    const KvDbObjectId id = makeDormer(db, data, L"ROOFDORMER", anchorId);
    if (id.isNull()) return;
    printRecord(data);
    kvutPrintf(L"Element ids: dormer %s, roof %s, walls %s, window %s\n", handle(id).c_str(),
               handle(data.roofData().roofId()).c_str(), handles(data.wallsId()).c_str(),
               handles(data.windowsId()).c_str());
    printWindow(data, id);
    printWalls(data.wallsId());
    printAnchor(anchorId);
}

void showDormers() {
    KvDbObjectIdArray dormers;
    if (qelbase::getAllObjectsOfClass(ZevaDbDormer::desc(), dormers) != Korv::eOk) {
        kvutPrintf(L"ROOFDORMERSHOW: no drawing.\n");
        return;
    }
    kvutPrintf(L"Dormers: %d\n", dormers.length());
    for (int i = 0; i < dormers.length(); ++i) printDormer(dormers[i]);
    printHistory();
}

// ---- ROOFCOMPOSITE: a porch roof joined with the house roof, then converted into slabs -------

// The porch of the sample: a shed roof over (3, -2.5)-(7, 0.5) at plate 2.2, rising north at 15
// degrees from its south edge, so that its north part runs under the house roof's south face.
constexpr double kPorchPlate = 2.2, kPorchSlopeDegrees = 15.0;

KvDbObjectId appendToModelSpace(KvDbEntity* entity) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    KvDbObjectId id;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete entity;
        return id;
    }
    if (ms->appendKvDbEntity(id, entity) != Korv::eOk) delete entity;
    ms->close();
    if (!id.isNull()) entity->close();
    return id;
}

KvDbObjectId addPorch() {
    auto* porch = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (int i = 0; i < 4; ++i) {
        edges[i].slope = kPorchSlopeDegrees * 3.14159265358979323846 / 180.0;
        edges[i].gable = i != 0;
    }
    if (porch->set({{3.0, -2.5}, {7.0, -2.5}, {7.0, 0.5}, {3.0, 0.5}}, edges, kPorchPlate) != Korv::eOk) {
        delete porch;
        return KvDbObjectId();
    }
    return appendToModelSpace(porch);
}

// The mark as it was written, item by item.
std::wstring markText(const KvDbObjectId& id) {
    resbuf* chain = nullptr;
    if (QzVoDRecordManager::instance().getXRecord(id, 0, chain, L"ZINTARELX2000_PROPS") != Korv::eOk) return L"(none)";
    std::wstring text;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        wchar_t item[64];
        if (rb->restype == 40) swprintf(item, 64, L"%d:%.1f", rb->restype, rb->resval.rreal);
        else if (rb->restype == 290) swprintf(item, 64, L"%d:%ls", rb->restype, rb->resval.rint ? L"true" : L"false");
        else swprintf(item, 64, L"%d:%d", rb->restype, static_cast<int>(rb->resval.rint));
        text += (text.empty() ? L"[" : L", ") + std::wstring(item);
    }
    kvutRelRb(chain);
    return text + L"]";
}

void printSlabs(const KvDbObjectIdArray& before, double compositeVolume) {
    KvDbObjectIdArray slabs;
    if (qelbase::getAllObjectsOfClass(QelDbRoofSlab::desc(), slabs) != Korv::eOk) return;
    int count = 0;
    double sum = 0.0;
    for (int i = 0; i < slabs.length(); ++i) {
        if (before.contains(slabs[i])) continue;
        QelDbRoofSlab* slab = nullptr;
        if (kvdbOpenObject(slab, slabs[i], KvDb::kForRead) != Korv::eOk) continue;
        double overhang = 0.0;
        resbuf* xdata = slab->xData(L"ZintarelXData");
        const bool has = QzDbXdata::readDouble(xdata, L"OVERHANG", overhang);
        kvutRelRb(xdata);
        Volumod::Body body;
        const double volume = slab->bodyWorld(body) == Korv::eOk ? body.volume() : 0.0;
        wchar_t overhangText[32] = L"(none)";
        if (has) swprintf(overhangText, 32, L"%.4f", shown(overhang));
        kvutPrintf(L"  slab %s: thickness %.4f, slope %.2f degrees, OVERHANG %ls, volume %.4f\n",
                   handle(slabs[i]).c_str(), slab->thickness(), slab->slope() * 180.0 / 3.14159265358979323846,
                   overhangText, volume);
        slab->close();
        ++count;
        sum += volume;
    }
    kvutPrintf(L"Roof slabs made: %d\n", count);
    kvutPrintf(L"  together the slabs hold %.4f, the composite roof %.4f\n", sum, compositeVolume);
}

void joinAndConvert() {
    const KvDbObjectId house = firstRoof();
    const KvDbObjectId porch = addPorch();
    if (house.isNull() || porch.isNull()) {
        kvutPrintf(L"ROOFCOMPOSITE: no roofs to join.\n");
        return;
    }
    JnDbCompRoofManager& roofs = JnDbCompRoofManager::instance();
    QelDbMassElem* element = nullptr;
    (void)roofs.createEntity(element);
    const KvDbObjectId id = element != nullptr ? appendToModelSpace(element) : KvDbObjectId();
    if (id.isNull() || kvdbOpenObject(element, id, KvDb::kForWrite) != Korv::eOk) {
        kvutPrintf(L"ROOFCOMPOSITE: no mass element.\n");
        return;
    }
    const QzDbFreeformData::ErrorStatus status = roofs.completeRoof(element, house, porch);
    element->close();
    Volumod::Body body;
    double volume = 0.0;
    if (kvdbOpenObject(element, id, KvDb::kForRead) == Korv::eOk) {
        if (element->bodyWorld(body) == Korv::eOk) volume = body.volume();
        kvutPrintf(L"Composite roof %s of %s and %s: status %d, location %s, volume %.4f, mark %ls\n",
                   handle(id).c_str(), handle(house).c_str(), handle(porch).c_str(), static_cast<int>(status),
                   point(element->location()).c_str(), volume, markText(id).c_str());
        element->close();
    }
    Volumod::Body houseBody, porchBody;
    if (roofs.getRoofBody(house, houseBody) && roofs.getRoofBody(porch, porchBody))
        kvutPrintf(L"  house roof volume %.4f, porch roof volume %.4f\n", houseBody.volume(), porchBody.volume());
    KvDbObjectIdArray before;
    // The demo's drawing is the working one: the list of its slabs.
    (void)qelbase::getAllObjectsOfClass(QelDbRoofSlab::desc(), before);
    if (kvdbOpenObject(element, id, KvDb::kForRead) != Korv::eOk) return;
    const Korv::ErrorStatus converted = roofs.convertComplexRoof(element, KvDbObjectId(), KvDbObjectId());
    element->close();
    kvutPrintf(L"Converted into roof slabs: status %d\n", static_cast<int>(converted));
    printSlabs(before, volume);
}

// The dormer roofs of the shapes: a dormer 2.0 long on the south face, x 4.0 to 6.0, its base
// line 0.25 above the eave (about the lowest the roof's top surface reaches there), its roof at 45
// degrees with the front 1.2 above the base and 0.1 thick, so that the gable's ridge stays under
// the house's ridge; the hip's side eaves 0.3 above the base. With walls and a window.
void dormerShapes() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId roofId = db ? firstRoof() : KvDbObjectId();
    if (roofId.isNull()) {
        kvutPrintf(L"ROOFDORMERSHAPES: no roof in the drawing.\n");
        return;
    }
    const double slope = std::atan(1.0);
    const struct {
        ZevaDbDormer::DormerShape shape;
        const wchar_t* name;
        double front;
    } shapes[] = {{ZevaDbDormer::kGable, L"gable", slope},
                  {ZevaDbDormer::kHip, L"hip", slope},
                  {ZevaDbDormer::kRound, L"round", slope},
                  {ZevaDbDormer::kShaded, L"shed", 0.2}}; // a shed's slab rises less than the roof
    for (const auto& s : shapes) {
        JnDbDormerData data;
        data.setMasterRoofId(roofId);
        data.setShape(s.shape);
        data.setFirstPoint(KvGePoint2d(4.0, kBaseY));
        data.setSecondPoint(KvGePoint2d(6.0, kBaseY));
        data.setWallsDirection(KvGeVector2d(0, 1));
        data.setInsertionHeight(0.25);
        data.setWidth(kWidth);
        data.setHeight(kHeight);
        data.setCreateWalls(true);
        data.setCreateWindows(true);
        JnDbDormerRoofData roof = data.roofData();
        roof.setFrontElevation(kHeight);
        roof.setSideElevation(s.shape == ZevaDbDormer::kHip ? 0.3 : kHeight);
        roof.setFront1stAngle(s.front);
        roof.setSide1stAngle(slope);
        roof.setThickness(0.1);
        data.setRoofData(roof);
        KvDbObjectId anchorId;
        kvutPrintf(L"Dormer roof, %ls:\n", s.name);
        if (makeDormer(db, data, L"ROOFDORMERSHAPES", anchorId).isNull()) continue;
        QelDbMassElem* element = nullptr;
        if (kvdbOpenObject(element, data.roofData().roofId(), KvDb::kForRead) != Korv::eOk) {
            kvutPrintf(L"  no roof\n");
            continue;
        }
        Volumod::Body body;
        (void)element->bodyWorld(body);
        const KvGePoint3d at = element->location();
        element->close();
        const Volumod::Interval3d box = body.interval();
        kvutPrintf(L"  location %s, extents %s to %s, volume %.4f\n", point(at).c_str(), point(box.lower()).c_str(),
                   point(box.upper()).c_str(), body.volume());
        if (s.shape != ZevaDbDormer::kRound || data.wallsId().isEmpty()) continue;
        // The round dormer's front wall reaches up into its arch: its face, seen from the front.
        QelGeProfile face;
        const KvGeVector2d outward = -data.wallsDirection();
        if (JnDbDormerWallManager::instance().getWallFaceProfile(data, data.wallsId()[0], outward, face))
            kvutPrintf(L"  front wall face up to the arch: area %.4f\n", std::fabs(face.area()));
        else kvutPrintf(L"  front wall face up to the arch: none\n");
    }
}

// ---- ROOFSERVICE: what other modules learn of the house roof through the roof service -------

void showRoofService() {
    ZevaIfDormex* service = queryIfDormex();
    KvDbObjectIdArray roofs, slabs;
    if (service == nullptr || qelbase::getAllObjectsOfClass(QelDbRoof::desc(), roofs) != Korv::eOk) {
        kvutPrintf(L"ROOFSERVICE: no roof service or no drawing.\n");
        return;
    }
    // Roof slabs too (those a composite roof was converted into), after the roofs.
    if (qelbase::getAllObjectsOfClass(QelDbRoofSlab::desc(), slabs) == Korv::eOk)
        for (int i = 0; i < slabs.length(); ++i) roofs.append(slabs[i]);
    for (int i = 0; i < roofs.length(); ++i) {
        KvDbObject* roof = nullptr;
        if (kvdbOpenObject(roof, roofs[i], KvDb::kForRead) != Korv::eOk) continue;
        KvDbObjectIdArray dormers, windows;
        const bool listed =
            service->getDormersOfRoof(roof, dormers, false, false, false, false, QzArray<unsigned short>());
        const Korv::ErrorStatus windowStatus =
            service->getRoofWindowsOfRoof(roof, windows, false, false, false, false, QzArray<unsigned short>());
        kvutPrintf(L"Roof %s: dormers %ls (%d), roof windows %s (%d, status %d)\n", handle(roofs[i]).c_str(),
                   listed ? handles(dormers).c_str() : L"(failed)", dormers.length(), handles(windows).c_str(),
                   windows.length(), static_cast<int>(windowStatus));
        QzArray<Volumod::Body> bodies;
        QzArray<bool> interruptsEave;
        const bool cut = service->getDormerBodiesForObject(roof, dormers, bodies, interruptsEave, true, true, true);
        roof->close();
        kvutPrintf(L"  dormer bodies: %d (%ls)\n", static_cast<int>(bodies.GetSize()), cut ? L"cut" : L"none");
        for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
            const Volumod::Interval3d box = bodies[k].interval();
            kvutPrintf(L"  body %d: volume %.4f, extents %s to %s, interrupts eave %ls\n", static_cast<int>(k),
                       bodies[k].volume(), point(box.lower()).c_str(), point(box.upper()).c_str(),
                       interruptsEave[k] ? L"yes" : L"no");
        }
    }
}

// The roof window of the sample: 0.78 x 1.40 on the north face, its parapet 1.0 above the eave,
// picked at (6.0, 7.0) in plan, centred there; a window style of frame depth 0.1.
constexpr double kRoofWindowWidth = 0.78, kRoofWindowHeight = 1.40, kRoofWindowParapet = 1.0;
const KvGePoint3d kRoofWindowPick(6.0, 7.0, 0.0);
const wchar_t* const kRoofPreview = L"C:\\out\\house-roof-preview.bmp";

KvDbObjectId roofWindowStyle(KvDbDatabase* db) {
    KvDbObjectId id;
    if (QelDbStyle::create(db, QelDbWindowStyle::desc(), L"Roof window", id) != Korv::eOk) return KvDbObjectId();
    QelDbWindowStyle* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForWrite) == Korv::eOk) {
        (void)style->setFrameDepth(0.1);
        (void)style->setFrameWidth(0.05);
        (void)style->setSashWidth(0.04);
        style->close();
    }
    return id;
}

// Location, the system the host window stands in, the volume it cuts and its plan outline.
void printRoofWindow(const KvDbObjectId& id) {
    ZevaDbRoofWindow* window = nullptr;
    if (ZevaDbRoofWindow::open(window, id, KvDb::kForWrite) != Korv::eOk) {
        kvutPrintf(L"Roof window %s: does not open.\n", handle(id).c_str());
        return;
    }
    KvGeMatrix3d ecs;
    window->getUpdatedEcs(ecs);
    KvGePoint3d origin;
    KvGeVector3d x, y, z;
    ecs.getCoordSystem(origin, x, y, z);
    kvutPrintf(L"Roof window %s: %.2f x %.2f, master roof %s\n", handle(id).c_str(), window->width(), window->height(),
               handle(window->masterRoofId()).c_str());
    kvutPrintf(L"  location %s\n", point(window->location()).c_str());
    kvutPrintf(L"  coordinate system origin %s, x %s, z %s\n", point(origin).c_str(), vector(x).c_str(),
               vector(z).c_str());
    QelGeProfile outline;
    (void)ZevaDbRoofWindow::getRoofWindowPlanOutline(window, outline); // a roof window: an empty outline shows as none
    double volume = 0.0;
    const Korv::ErrorStatus es = ZevaDbRoofWindow::getRoofWindowCutVolume(window, volume);
    kvutPrintf(L"  cut volume %.4f (status %d), plan outline area %.4f\n", volume, static_cast<int>(es),
               std::fabs(outline.area()));
    if (window != nullptr) window->close();
}

void addRoofWindow() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId roofId = db ? firstRoof() : KvDbObjectId();
    if (roofId.isNull()) {
        kvutPrintf(L"ROOFWINDOW: no roof in the drawing.\n");
        return;
    }
    auto* window = new ZevaDbRoofWindow;
    (void)window->setStyleId(roofWindowStyle(db));
    (void)window->setWidth(kRoofWindowWidth);
    (void)window->setHeight(kRoofWindowHeight);
    window->setParapetDist(kRoofWindowParapet);
    window->setJustify(1);
    KvDbBlockTableRecord* ms = nullptr;
    KvDbObjectId id;
    Korv::ErrorStatus es = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite);
    if (es == Korv::eOk) {
        es = ms->appendKvDbEntity(id, window);
        ms->close();
    }
    if (es != Korv::eOk) {
        delete window;
        kvutPrintf(L"ROOFWINDOW: the roof window was not added (%ls).\n", Korv::korvErrorStatusText(es));
        return;
    }
    auto* anchor = new ZevaDbAnchorWindowToRoof;
    QelDbGeo* roof = nullptr;
    es = anchor->setReferenceId(roofId, QelDbAnchorToRef::kFollowReference);
    if (es == Korv::eOk) es = kvdbOpenObject(roof, roofId, KvDb::kForRead);
    if (es == Korv::eOk) {
        es = anchor->initialize(roof);
        roof->close();
    }
    if (es == Korv::eOk) es = window->setAnchor(anchor);
    if (es == Korv::eOk) {
        anchor->close();
        es = qel::setAnchoredLocation(window, kRoofWindowPick);
    } else {
        delete anchor;
    }
    window->close();
    if (es != Korv::eOk)
        kvutPrintf(L"ROOFWINDOW: the roof window was not anchored (%ls, %d).\n", Korv::korvErrorStatusText(es),
                   static_cast<int>(es));
    printRoofWindow(id);
}

void showRoofWindows() {
    KvDbObjectIdArray ids;
    // The demo's drawing is the working one: the list of its roof windows.
    (void)qelbase::getAllObjectsOfClass(ZevaDbRoofWindow::desc(), ids);
    kvutPrintf(L"Roof windows: %d\n", ids.length());
    for (int i = 0; i < ids.length(); ++i) printRoofWindow(ids[i]);
}

// The plan of the house: walls, roof, dormers and roof windows through the device-context stream.
void roofPreview() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"ROOFPREVIEW: no drawing.\n");
        return;
    }
    KvArray<KvDbObject*> objects;
    // The roof windows first: the picture is fitted to what the objects report as their extents,
    // and the stream takes the answer of the last one.
    for (KvRxClass* cls : {ZevaDbRoofWindow::desc(), QelDbWall::desc(), QelDbRoof::desc(), ZevaDbDormer::desc()}) {
        KvDbObjectIdArray ids;
        (void)qelbase::getAllObjectsOfClass(cls, ids); // the demo's drawing is the working one: its list
        for (int i = 0; i < ids.length(); ++i) {
            KvDbEntity* o = nullptr;
            if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            objects.append(o);
        }
    }
    const kvdemo::PlanPicture picture = kvdemo::writePlanPicture(db, objects, 320, 260, kRoofPreview);
    for (KvDbObject* o : objects) o->close();
    kvutPrintf(L"Roof preview: %d object(s)\n", objects.length());
    if (picture.drawn)
        kvutPrintf(L"Drawn box: left %d, top %d, right %d, bottom %d\n", picture.left, picture.top, picture.right,
                   picture.bottom);
    else
        kvutPrintf(picture.hasPlanSet ? L"Roof preview: nothing to draw (no extents).\n"
                                      : L"Roof preview: nothing to draw (no plan display set).\n");
    kvutPrintf(picture.written ? L"Written: %ls\n" : L"Not written: %ls\n", kRoofPreview);
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        Korv::ErrorStatus es =
            commands.addCommand(L"KVDEMOROOF", L"ROOFDORMER", L"ROOFDORMER", KvEd::kModal, &addDormer);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOF", L"ROOFDORMERSHOW", L"ROOFDORMERSHOW", KvEd::kModal, &showDormers);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOF", L"ROOFCOMPOSITE", L"ROOFCOMPOSITE", KvEd::kModal, &joinAndConvert);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOF", L"ROOFDORMERSHAPES", L"ROOFDORMERSHAPES", KvEd::kModal,
                                     &dormerShapes);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOF", L"ROOFSERVICE", L"ROOFSERVICE", KvEd::kModal, &showRoofService);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOF", L"ROOFWINDOW", L"ROOFWINDOW", KvEd::kModal, &addRoofWindow);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOF", L"ROOFWINDOWSHOW", L"ROOFWINDOWSHOW", KvEd::kModal,
                                     &showRoofWindows);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOF", L"ROOFPREVIEW", L"ROOFPREVIEW", KvEd::kModal, &roofPreview);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOROOF"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}

// Sample module of the main job: the command ROOFDORMER puts a gable dormer on the south face of
// the current drawing's roof through the dormer manager, as the dormer dialog does, and prints
// the record the manager worked out, the ids of the dormer and its elements and the dormer's
// anchor on the roof. ROOFDORMERSHOW prints every dormer of the drawing with its anchor, and the
// version history of the drawing's roof settings. ROOFDORMERSHAPES puts a dormer with a 45-degree
// roof low on the south face, as a gable, a hip, a round and a shed dormer, and prints each
// roof's location, extents and volume.
#include <cmath>
#include <cwchar>
#include <string>

#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbVarsRoof.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelDbQueries.h"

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
    if (qelbase::getAllObjectsOfClass(QelDbRoof::desc(), roofs) != Korv::eOk || roofs.isEmpty())
        return KvDbObjectId();
    return roofs[0];
}

void printRecord(const JnDbDormerData& data) {
    const KvGePoint2d& a = data.firstPoint();
    const KvGePoint2d& b = data.secondPoint();
    kvutPrintf(
        L"Dormer record: shape %d, first point (%.4f, %.4f) on the roof %s, second point (%.4f, %.4f) on "
        L"the roof %s\n",
        static_cast<int>(data.shape()), a.x, a.y, point(data.firstPointTransf()).c_str(), b.x, b.y,
        point(data.secondPointTransf()).c_str());
    kvutPrintf(L"  length %.4f, width %.4f, height %.4f, insertion height %.4f, direction %s\n",
               data.length(), data.width(), data.height(), data.insertionHeight(),
               vector(data.directionX()).c_str());
    kvutPrintf(
        L"  master roof %s, elevation %.4f, roof edge distance %.4f, ridge height %.4f, %d face(s) under "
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
        kvutPrintf(L"  face %d, offset %s, roof mode %d\n", static_cast<int>(s.faceIndex),
                   vector(s.offset).c_str(), toRoof->roofMode());
        // The face's anchor point and axes are not filed: an anchor has them once it placed its
        // dormer since the drawing was opened.
        if (s.edgeDirection.length() > 0.0)
            kvutPrintf(L"  anchor point %s, edge direction %s, slope direction %s\n",
                       point(s.anchorPoint).c_str(), vector(s.edgeDirection).c_str(),
                       vector(s.slopeDirection).c_str());
    }
    anchor->close();
}

void printDormer(const KvDbObjectId& id) {
    ZevaDbDormer* d = nullptr;
    if (ZevaDbDormer::open(d, id, KvDb::kForRead) != Korv::eOk) return;
    kvutPrintf(L"Dormer %s: shape %d, start point %s, end point %s, clockwise %ls\n", handle(id).c_str(),
               static_cast<int>(d->shapeType()), point(d->startPoint()).c_str(), point(d->endPoint()).c_str(),
               d->isClockWise() ? L"yes" : L"no");
    kvutPrintf(L"  length %.4f, width %.4f, height %.4f, insertion height %.4f, master roof %s\n",
               d->length(), d->width(), d->height(), d->insertionHeight(), handle(d->masterRoofId()).c_str());
    kvutPrintf(L"  roof %s, walls %s, window %s\n", handle(d->roofId()).c_str(),
               handles(d->wallIds()).c_str(), handles(d->windowIds()).c_str());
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

// Makes the dormer of the record through the manager, files and finishes it; its id, or null
// after a message.
KvDbObjectId makeDormer(KvDbDatabase* db, JnDbDormerData& data, const wchar_t* command,
                        KvDbObjectId& anchorId) {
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
        kvutPrintf(L"  location %s, extents %s to %s, volume %.4f\n", point(at).c_str(),
                   point(box.lower()).c_str(), point(box.upper()).c_str(), body.volume());
    }
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        Korv::ErrorStatus es =
            commands.addCommand(L"KVDEMOROOF", L"ROOFDORMER", L"ROOFDORMER", KvEd::kModal, &addDormer);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOF", L"ROOFDORMERSHOW", L"ROOFDORMERSHOW", KvEd::kModal,
                                     &showDormers);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOROOF", L"ROOFDORMERSHAPES", L"ROOFDORMERSHAPES", KvEd::kModal,
                                     &dormerShapes);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(
            L"KVDEMOROOF"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}

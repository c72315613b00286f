// Test-driver module of the main job for the drawing utilities: UTILFOREIGN cleans the working
// drawing as the import dialog would with "one Z level", "move to 0", "join with 0.01",
// "2 decimals" and "delete proxies", saving the proxy-free copy under the path asked for. It
// then lists the model space's polylines and reads the copy back, printing its proxies and
// its "LUNITS" and "LUPREC". UTILHOUSE, on the sample house, draws a field text
// "<dwgname>, <layoutname>" and prints it as drawn, and lays a symbol line along the south
// wall, printing where its repetitions meet and what its explode gives; UTILREAD prints the same
// of a drawing read back.
#include <map>
#include <memory>

#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaUtilDb/JnDbImportAlienDwgManager.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "kvrx/KvRxApp.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelStreamKorv.h"

namespace {

// Prints the model space's lightweight polylines; answers the number of proxies there.
int listModelSpace(KvDbDatabase* db, bool print) {
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return 0;
    int proxies = 0;
    for (const KvDbObjectId& id : ms->entityIds()) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        if (KvDbProxyEntity::cast(e) != nullptr) ++proxies;
        if (auto* poly = KvDbPolyline::cast(e); poly != nullptr && print) {
            CString line;
            line.Format(L"polyline %s, elevation %.2f:", poly->isClosed() ? L"closed" : L"open", poly->elevation());
            for (unsigned i = 0; i < poly->numVerts(); ++i) {
                KvGePoint2d p;
                if (poly->getPointAt(i, p) != Korv::eOk) continue;
                CString point;
                point.Format(L" (%.2f,%.2f)", p.x, p.y);
                line += point;
            }
            kvutPrintf(L"%s\n", line.GetString());
        }
        e->close();
    }
    ms->close();
    return proxies;
}

void utilForeign() {
    wchar_t copyPath[512] = {0};
    if (kvedGetString(1, L"\nSave the proxy-free copy as: ", copyPath, 512) != RTNORM) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    JnDbImportData data;
    data.doCreateZ = 1;
    data.doMoveZ = 1;
    data.moveZValue = 0;
    data.doConnect = 1;
    data.connectValue = 0.01;
    data.doDigitsAfter = 1;
    data.digitsAfterValue = 2;
    data.doDeleteProxy = 1;
    data.cleanCopyFileName = copyPath;
    QzProgressMeter meter;
    JnDbImportAlienDwgManager& manager = JnDbImportAlienDwgManager::instance();
    manager.m_progressMeter = &meter;
    manager.setImportData(data);
    manager.processDwg();
    manager.m_progressMeter = nullptr;
    (void)listModelSpace(db, true);

    KvDbDatabase* copy = nullptr;
    bool reject = false;
    if (!QelAppServices::readDrawing(copyPath, copy, reject, 64)) {
        kvutPrintf(L"UTILFOREIGN: the copy %s does not open.\n", copyPath);
        return;
    }
    std::unique_ptr<KvDbDatabase> owned(copy);
    kvutPrintf(L"copy %s: %d proxies, LUNITS %d, LUPREC %d (source %d, %d)\n", copyPath, listModelSpace(copy, false),
               copy->lunits(), copy->luprec(), db->lunits(), db->luprec());
}

// The field texts' values straight from the host's text-valued system variables (the
// plug-in's own provider is not loaded by the main job).
class HostVariables : public JnDbSystemVariable {
public:
    void getVariable(const wchar_t* name, CString& value) override {
        resbuf rb{};
        value.Empty();
        if (kvedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR || rb.resval.rstring == nullptr) return;
        value = rb.resval.rstring;
        kvutDelString(rb.resval.rstring);
    }
};

KvDbObjectId appendToModelSpace(KvDbDatabase* db, KvDbEntity* e) {
    KvDbBlockTableRecord* ms = nullptr;
    KvDbObjectId id;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete e;
        return id;
    }
    if (ms->appendKvDbEntity(id, e) == Korv::eOk) e->close();
    else delete e;
    ms->close();
    return id;
}

// The wall whose centre line lies furthest south, as start and end points.
bool southWall(KvDbDatabase* db, KvGePoint3d& start, KvGePoint3d& end) {
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return false;
    bool found = false;
    for (const KvDbObjectId& id : ms->entityIds()) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        if (auto* wall = QelDbWall::cast(e)) {
            const KvGePoint3d a = wall->startPoint(), b = wall->endPoint();
            if (!found || a.y + b.y < start.y + end.y) start = a, end = b, found = true;
        }
        e->close();
    }
    ms->close();
    return found;
}

// A field text "<dwgname>, <layoutname>" below the house, drawn once so that it shows its values.
void fieldText(KvDbDatabase* db) {
    auto* text = new ZevaDbMText;
    text->setDatabaseDefaults(db);
    (void)text->setLocation(KvGePoint3d(0, -1, 0));
    (void)text->setTextHeight(0.25);
    (void)text->setContents(L"<dwgname>, <layoutname>");
    const KvDbObjectId id = appendToModelSpace(db, text);
    ZevaDbMText* open = nullptr;
    if (ZevaDbMText::open(open, id, KvDb::kForRead) != Korv::eOk) return;
    QelStreamKorv stream;
    stream.stream(open);
    open->close();
}

void symbolLine(KvDbDatabase* db) {
    KvGePoint3d start, end;
    if (!southWall(db, start, end)) {
        kvutPrintf(L"UTILHOUSE: the drawing has no wall.\n");
        return;
    }
    // A dash and a dot every metre.
    JnDbSymLineStyleData data;
    data.mName = L"Dash and dot";
    data.mDescription = L"dash 0.4, dot at 0.7";
    KvDbLine dash(KvGePoint3d(0, 0, 0), KvGePoint3d(0.4, 0, 0));
    KvDbPoint dot(KvGePoint3d(0.7, 0, 0));
    data.addPattern(&dash);
    data.addPattern(&dot);
    data.setPatBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    KvDbObjectId styleId;
    (void)JnDbSymLineStyleManager::instance()->createStyle(data, styleId);
    auto* line = new ZevaDbSymLine;
    line->setDatabaseDefaults(db);
    (void)line->addVertexAt(0, KvGePoint2d(start.x, start.y));
    (void)line->addVertexAt(1, KvGePoint2d(end.x, end.y));
    line->setElevation(start.z);
    line->setStyle(QelRmCString(data.mName.GetString()));
    line->setFactor(1);
    (void)appendToModelSpace(db, line);
}

// Prints the model space's field texts as they are filed and, for each symbol line drawn, where
// its repetitions meet and what its explode gives.
void report(KvDbDatabase* db) {
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    for (const KvDbObjectId& id : ids) {
        ZevaDbMText* text = nullptr;
        if (ZevaDbMText::open(text, id, KvDb::kForRead) == Korv::eOk) {
            kvutPrintf(L"field text \"%s\" drawn as \"%s\"\n", text->variableForm().GetString(),
                       text->contents().c_str());
            text->close();
        }
        ZevaDbSymLine* open = nullptr;
        if (ZevaDbSymLine::open(open, id, KvDb::kForRead) != Korv::eOk) continue;
        QelStreamKorv stream;
        stream.stream(open);
        KvGePoint3d start, end;
        // A symbol line always has its two ends.
        (void)open->getStartPoint(start);
        (void)open->getEndPoint(end);
        const std::vector<KvGePoint3d> points = open->digitPoly(open->getRealGrowFactor());
        CString where;
        for (const KvGePoint3d& p : points) {
            CString point;
            point.Format(L" (%.2f,%.2f)", p.x, p.y);
            where += point;
        }
        kvutPrintf(L"symbol line \"%s\" (%.2f,%.2f)-(%.2f,%.2f): %d repetitions, meeting at%s\n",
                   open->getStyle().GetString(), start.x, start.y, end.x, end.y,
                   points.empty() ? 0 : static_cast<int>(points.size()) - 1, where.GetString());
        KvArray<void*> parts;
        std::map<std::wstring, int> kinds;
        if (open->explode(parts) == Korv::eOk)
            for (void* part : parts) {
                auto* e = static_cast<KvDbEntity*>(part);
                ++kinds[e->isA()->name()];
                delete e;
            }
        open->close();
        CString counts;
        for (const auto& [kind, count] : kinds) {
            CString item;
            item.Format(L" %d %s", count, kind.c_str());
            counts += item;
        }
        kvutPrintf(L"symbol line exploded:%s\n", counts.GetString());
    }
}

void utilHouse() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    if (ZevaDbMText::svInstance() == nullptr) {
        auto* provider = new HostVariables;
        if (!ZevaDbMText::setSVInstance(provider)) delete provider;
    }
    fieldText(db);
    symbolLine(db);
    report(db);
}

void utilRead() {
    if (KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase()) report(db);
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOUTILITIES", L"UTILFOREIGN", L"UTILFOREIGN", KvEd::kModal, &utilForeign) !=
            Korv::eOk)
            return KvRx::kRetError;
        if (commands.addCommand(L"KVDEMOUTILITIES", L"UTILHOUSE", L"UTILHOUSE", KvEd::kModal, &utilHouse) !=
                Korv::eOk ||
            commands.addCommand(L"KVDEMOUTILITIES", L"UTILREAD", L"UTILREAD", KvEd::kModal, &utilRead) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOUTILITIES");
        // The field texts must not call a provider whose code goes with this module.
        if (dynamic_cast<HostVariables*>(ZevaDbMText::svInstance()) != nullptr) ZevaDbMText::deleteSVInstance();
    }
    return KvRx::kRetOK;
}

// Sample module of the main job: PRIOSHOW prints the priorities module's demand-load record, the
// 1:50 display configuration of the current drawing with its direction entries, the three 1:50
// display sets with their descriptions, the number of scale copies of the module's
// representations and the version history of the drawing's priorities settings. PRIONAMES prints
// the keys of the drawing's display sets, configurations and layer key styles and the texture files of its
// render materials (also those filed the earlier product's way). PRIOEARLIER gives a drawing on disk the
// priorities settings a drawing of the earlier product carries (settings migrated from its
// 2009 release, format version 46), which only this module can file. PRIOCUT prints the
// priority and umbrella flag of the first wall, the slab, the roof and the mass element of the
// drawing, the cutters of the first (south) wall, the slab's cutters after the wall style is set
// to 60 through the service, and the roof's slab-top elevation. PRIOROOFREP writes the German
// roof record on the roof (cut height 1.0) when it has none and prints what reads back.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaDbVarsPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbMaterial.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxApp.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRep.h"
#include <cmath>
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

std::wstring setName(const KvDbObjectId& id) {
    QelDbDispRepSet* set = nullptr;
    if (id.isNull() || kvdbOpenObject(set, id, KvDb::kForRead) != Korv::eOk) return L"(none)";
    const std::wstring name = set->name();
    set->close();
    return L"\"" + name + L"\"";
}

// Entries of "QEL_DISP_REPS" whose key names a scale copy of the module's representations.
int scaleCopies(KvDbDatabase* db) {
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return 0;
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus es = nod->getAt(L"QEL_DISP_REPS", obj, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return 0;
    int n = 0;
    const std::wstring model = L"$" + zp::moduleText(8224) + L" 1-", plan = L"$" + zp::moduleText(8223) + L" 1-";
    if (auto* reps = KvDbDictionary::cast(obj)) {
        KvDbDictionaryIterator* it = reps->newIterator();
        for (; !it->done(); it->next()) {
            const std::wstring key = it->name();
            if (key.find(model) != std::wstring::npos || key.find(plan) != std::wstring::npos) ++n;
        }
        delete it;
    }
    obj->close();
    return n;
}

void show() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"PRIOSHOW: no drawing.\n");
        return;
    }
    KorvAppInfo info(L"ZevaPrioritiesDb", nullptr);
    if (info.readFromRegistry() == KorvAppInfo::eOk)
        kvutPrintf(L"Demand load: %ls, reasons %d\n", info.appName(), static_cast<int>(info.loadReason()));
    const std::wstring configName = zp::moduleText(8242) + L" 1-50";
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, QelDispRepManager::getConfiguration(db, configName.c_str()), KvDb::kForRead) ==
        Korv::eOk) {
        kvutPrintf(L"Configuration \"%ls\": \"%ls\", cut plane %.1f, limits %.1f and %.1f, default set %ls\n",
                   config->name().c_str(), config->description().c_str(), config->cutPlaneHeight(),
                   config->upperDisplayLimit(), config->lowerDisplayLimit(), setName(config->defaultSet()).c_str());
        for (int i = 0; i < config->numViewDirections(); ++i) {
            KvGeVector3d dir;
            KvDbObjectId set;
            if (config->getViewDirection(i, dir, set) != Korv::eOk) continue;
            kvutPrintf(L"  view %d: %ls\n", QelDbDispRepConfig::viewDirectionCode(dir), setName(set).c_str());
        }
        config->close();
    } else {
        kvutPrintf(L"Configuration \"%ls\": none\n", configName.c_str());
    }
    for (unsigned id : {8238u, 8234u, 8237u}) {
        const std::wstring name = zp::moduleText(id) + L" 1-50";
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, QelDispRepManager::getDisplaySet(db, name.c_str()), KvDb::kForRead) != Korv::eOk) {
            kvutPrintf(L"Display set \"%ls\": none\n", name.c_str());
            continue;
        }
        kvutPrintf(L"Display set \"%ls\": \"%ls\"\n", name.c_str(), set->description().c_str());
        set->close();
    }
    kvutPrintf(L"Scale copies: %d\n", scaleCopies(db));
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForRead, db);
    if (vars == nullptr) {
        kvutPrintf(L"Priorities settings: none\n");
        return;
    }
    QzArray<QzVarsVersionData> history;
    vars->getVersionHistory(history);
    vars->close();
    kvutPrintf(L"Priorities settings history: %d entry(ies)\n", static_cast<int>(history.GetSize()));
    for (INT_PTR i = 0; i < history.GetSize(); ++i) {
        const QzVarsVersionData& e = history[i];
        kvutPrintf(L"  %ls %ls %ls %ls %ls %ls\n", e.symbolicVersion.GetString(), e.majorVersion.GetString(),
                   e.minorVersion.GetString(), e.buildNumber.GetString(), e.patchNumber.GetString(),
                   e.comment.GetString());
    }
}

// The image files of the render materials' channels, material by material, and the strings of
// the "ZUP_MATERIAL" data of the references of "RM_SDB" (the earlier product's render materials).
void textures(KvDbDatabase* db) {
    static const wchar_t* const channels[] = {L"diffuse", L"reflection", L"opacity",
                                              L"bump",    L"specular",   L"refraction"};
    KvDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) return;
    KvDbObject* obj = nullptr;
    const Korv::ErrorStatus es = nod->getAt(KvDbMaterial::dictionaryName(), obj, KvDb::kForRead);
    nod->close();
    if (es == Korv::eOk) {
        if (auto* dict = KvDbDictionary::cast(obj)) {
            KvDbDictionaryIterator* it = dict->newIterator();
            for (; !it->done(); it->next()) {
                KvDbMaterial* material = nullptr;
                if (kvdbOpenObject(material, it->objectId(), KvDb::kForRead) != Korv::eOk) continue;
                for (int c = 0; c < KvDbMaterial::kChannelCount; ++c) {
                    const KvDbMaterialChannel channel = material->channel(static_cast<KvDbMaterial::Channel>(c));
                    if (channel.map.texture.kind == KvDbMaterialTexture::kImageFile)
                        kvutPrintf(L"Material %ls, %ls: %ls\n", it->name(), channels[c],
                                   channel.map.texture.sourceFileName.c_str());
                }
                material->close();
            }
            delete it;
        }
        obj->close();
    }
    KvDbBlockTable* blocks = nullptr;
    if (db->getBlockTable(blocks, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectId blockId;
    const Korv::ErrorStatus found = blocks->getAt(L"RM_SDB", blockId);
    blocks->close();
    KvDbBlockTableRecord* block = nullptr;
    if (found != Korv::eOk || kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectIdArray refs;
    const Korv::ErrorStatus listed = block->getBlockReferenceIds(refs, true);
    block->close();
    if (listed != Korv::eOk) return;
    for (int i = 0; i < refs.length(); ++i) {
        KvDbEntity* ref = nullptr;
        if (kvdbOpenObject(ref, refs[i], KvDb::kForRead) != Korv::eOk) continue;
        resbuf* chain = ref->xData(L"ZUP_MATERIAL");
        ref->close();
        std::wstring line;
        for (resbuf* rb = chain != nullptr ? chain->rbnext : nullptr; rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 1000 && rb->resval.rstring != nullptr)
                line += (line.empty() ? L"" : L" | ") + std::wstring(rb->resval.rstring);
        if (chain != nullptr) kvutRelRb(chain);
        kvutPrintf(L"Earlier render material: %ls\n", line.c_str());
    }
}

// The keys of the drawing's display sets, configurations and layer key styles, in key order.
void names() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbDictionary* nod = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(nod, KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"PRIONAMES: no drawing.\n");
        return;
    }
    for (const wchar_t* key : {L"QEL_DISP_REP_SETS", L"QEL_DISP_REP_CONFIGURATIONS", L"QEL_LAYERKEY_STYLES"}) {
        KvDbObject* obj = nullptr;
        if (nod->getAt(key, obj, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring line;
        if (auto* dict = KvDbDictionary::cast(obj)) {
            KvDbDictionaryIterator* it = dict->newIterator();
            for (; !it->done(); it->next()) line += (line.empty() ? L"\"" : L", \"") + std::wstring(it->name()) + L"\"";
            delete it;
        }
        obj->close();
        kvutPrintf(L"%ls: %ls\n", key, line.c_str());
    }
    nod->close();
    textures(db);
}

// The earlier product's settings: its 2009 release's entry and the migration's, format 46.
void fileEarlierSettings() {
    wchar_t source[512] = {0}, target[512] = {0};
    if (kvedGetString(1, L"\nDrawing of the earlier product: ", source, 512) != RTNORM ||
        kvedGetString(1, L"\nSave it as: ", target, 512) != RTNORM)
        return;
    KvDbDatabase side(false, true);
    if (side.readDwgFile(source, KvDb::kForReadAndWriteNoShare, false, nullptr) != Korv::eOk) {
        kvutPrintf(L"PRIOEARLIER: %ls cannot be read.\n", source);
        return;
    }
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForWrite, &side);
    if (vars == nullptr) {
        kvutPrintf(L"PRIOEARLIER: no settings can be filed.\n");
        return;
    }
    QzArray<QzVarsVersionData> history;
    history.Add(QzVarsVersionData{L"2009", L"19", L"0", L"101", L"00", L""});
    history.Add(QzVarsVersionData{L"2010", L"20", L"0", L"000", L"00", L"MIGRATED"});
    QzVarsMigrationData migration;
    migration.migrated = true;
    migration.lastVersion = history[0];
    migration.persistentVersion = 46;
    vars->setMigrationData(migration, history);
    const int version = vars->getVersion();
    vars->close();
    if (side.saveAs(target) != Korv::eOk) {
        kvutPrintf(L"PRIOEARLIER: %ls cannot be written.\n", target);
        return;
    }
    kvutPrintf(L"Earlier product's settings filed: version %d\n", version);
}

// The first object of the exact class in the model space.
KvDbObjectId firstOf(KvDbDatabase* db, const KvRxClass* cls) {
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool match = o->isA() == cls;
        o->close();
        if (match) return ids[i];
    }
    return KvDbObjectId();
}

std::wstring className(const KvDbObjectId& id) {
    KvDbObject* o = nullptr;
    if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) return L"?";
    const std::wstring name = o->isA()->name();
    o->close();
    return name;
}

void printCutters(const wchar_t* what, const KvDbObjectId& id) {
    ZevaDbRelManager* rel = ZevaDbRelManager::get(nullptr, KvDb::kForRead);
    if (rel == nullptr) {
        kvutPrintf(L"Cutters of %ls: no relation engine\n", what);
        return;
    }
    KvDbObjectIdArray ids;
    std::vector<bool> flags;
    rel->getEntitiesThatCutMe(id, ids, &flags);
    rel->close();
    std::wstring line;
    for (int i = 0; i < ids.length(); ++i)
        line += L" " + className(ids[i]) + (flags[static_cast<size_t>(i)] ? L" (umbrella)" : L"");
    kvutPrintf(L"Cutters of %ls:%ls\n", what, line.empty() ? L" none" : line.c_str());
}

void cutters() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaIfPriorities* service = queryIfPriorities();
    if (db == nullptr || service == nullptr) {
        kvutPrintf(L"PRIOCUT: no drawing or no priorities service.\n");
        return;
    }
    const KvDbObjectId wall = firstOf(db, QelDbWall::desc()), slab = firstOf(db, QelDbSlab::desc()),
                       roof = firstOf(db, QelDbRoof::desc()), mass = firstOf(db, QelDbMassElem::desc());
    for (const auto& [what, id] : {std::pair{L"wall", wall}, std::pair{L"slab", slab}, std::pair{L"roof", roof},
                                   std::pair{L"mass element", mass}})
        kvutPrintf(L"Priority of the %ls: %u, umbrella %ls\n", what,
                   static_cast<unsigned>(ZevaDbRelManager::objPriority(id)),
                   ZevaDbRelManager::hasUmbrella(id) ? L"on" : L"off");
    printCutters(L"the south wall", wall);
    KvDbObject* w = nullptr;
    if (kvdbOpenObject(w, wall, KvDb::kForRead) == Korv::eOk) {
        const Korv::ErrorStatus es = service->setObjPriority(w, 60);
        w->close();
        kvutPrintf(L"Wall style set to 60: status %d\n", static_cast<int>(es));
    }
    service->processMessages(0);
    printCutters(L"the slab", slab);
    ZevaDbElevManager* elev = ZevaDbElevManager::get(nullptr, KvDb::kForRead);
    double top = 0;
    const bool found = elev != nullptr && elev->getClosestSlabTopElevation(roof, top);
    if (elev != nullptr) elev->close();
    if (found) kvutPrintf(L"Slab top under the roof: %.2f\n", top);
    else kvutPrintf(L"Slab top under the roof: none\n");
}

// Writes the German roof record on the roof (cut height 1.0) unless it has one, then reads the
// record back from the drawing.
void roofRecord() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaIfPriorities* service = queryIfPriorities();
    const KvDbObjectId roof = db != nullptr ? firstOf(db, QelDbRoof::desc()) : KvDbObjectId();
    if (service == nullptr || roof.isNull()) {
        kvutPrintf(L"PRIOROOFREP: no roof or no priorities service.\n");
        return;
    }
    JnDbRoofReprDataManager& rep = JnDbRoofReprDataManager::instance();
    if (!rep.hasRoofRepData(roof)) {
        std::unique_ptr<QelDbDispProps> props(service->createGermanRoofPlanDispProps());
        if (props != nullptr) (void)props->subSetDatabaseDefaults(db);
        KvDbObjectIdArray ids;
        ids.append(roof);
        kvutPrintf(L"German record written on the roof: status %d\n",
                   static_cast<int>(service->writeRoofRepData(ids, 1.0, props.get())));
    }
    resbuf* chain = nullptr;
    int items = 0;
    if (QzVoDRecordManager::instance().getXRecord(roof, 0, chain, L"GERMAN_ROOF_REP_DATA") == Korv::eOk)
        for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) ++items;
    kvutRelRb(chain);
    KvDbObjectPointer<KvDbObject> object(roof, KvDb::kForRead);
    ZevaDbDispPropsGermanRoofPlan back;
    double cut = 0.0;
    bool fromSlab = false;
    const Korv::ErrorStatus es = object.openStatus() == Korv::eOk
                                     ? rep.readRoofRepData(object.object(), cut, fromSlab, &back)
                                     : object.openStatus();
    kvutPrintf(L"German record of the roof: status %d, %d items, cut height %.2f, elevation from slab %ls, "
               L"walls above linetype scale %.2f, roof hatch %ls\n",
               static_cast<int>(es), items, cut, fromSlab ? L"on" : L"off", back.wallAboveProps()->linetypeScale(),
               back.roofHatchProps()->patternName().c_str());
}

// Counts what a roof's German plan draws: contour lines (single lines and the sides of closed
// outlines) and hatches with their angles.
class CountingStream : public QelStreamKorv {
public:
    int lines = 0;
    std::vector<double> hatchAngles;
    void streamWcs(const KvGePoint3d&, const KvGePoint3d&) override { ++lines; }
    void streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int) override {
        lines += points.length() - (closed ? 0 : 1);
    }
    void streamWcsArc(const KvGePoint3d&, double, const KvGeVector3d&, const KvGePoint3d&,
                      const KvGePoint3d&) override {
        ++lines;
    }
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t*, double, double angle) override {
        hatchAngles.push_back(angle);
    }
};

std::vector<KvDbObjectId> allOf(KvDbDatabase* db, const KvRxClass* cls) {
    std::vector<KvDbObjectId> found;
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return found;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (o->isA() == cls) found.push_back(ids[i]);
        o->close();
    }
    return found;
}

// The roof's German plan (with its record) drawn into a counting stream; per wall its normal,
// below, above and uncovered boundaries; per window and door its boundaries outside the roofs.
void roofPlan() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId roofId = db != nullptr ? firstOf(db, QelDbRoof::desc()) : KvDbObjectId();
    if (roofId.isNull()) {
        kvutPrintf(L"PRIOROOFPLAN: no roof.\n");
        return;
    }
    auto& rep = static_cast<JnDbRoofReprDataMgrImp&>(JnDbRoofReprDataManager::instance());
    {
        KvDbObjectPointer<QelDbRoof> roof(roofId, KvDb::kForRead);
        ZevaDbDispPropsGermanRoofPlan props;
        (void)props.setToStandard(db);
        (void)rep.loadRoofRepData(roof.object(), &props);
        QelGeProfile rings;
        (void)rep.computeRoofPlanLines(roof.object(), rings, false);
        QelDbDispRep dispRep;
        CountingStream stream;
        rep.drawRoofPlan(roof.object(), &dispRep, &stream);
        kvutPrintf(L"Roof plan: %d face rings, %d contour lines, %d hatches", rings.numRings(), stream.lines,
                   static_cast<int>(stream.hatchAngles.size()));
        for (double a : stream.hatchAngles) {
            double deg = a * 180.0 / 3.141592653589793;
            deg = std::fmod(std::fmod(deg, 360.0) + 360.0, 360.0);
            kvutPrintf(L" %.1f", std::fabs(deg - 360.0) < 0.05 ? 0.0 : deg);
        }
        kvutPrintf(L"\n");
    }
    int number = 0;
    for (const KvDbObjectId& wallId : allOf(db, QelDbWall::desc())) {
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        JnClipBoundaries normal, below, above, uncovered;
        JnRoofPlanPropsList belowProps, aboveProps;
        QzArray<JnClipLines> lines;
        QzArray<QelDispCompEnt*> components;
        const Korv::ErrorStatus es = rep.computeWallClipBoundaries(wall.object(), normal, below, above, uncovered,
                                                                   belowProps, aboveProps, lines, components);
        kvutPrintf(L"Wall %d: status %d, normal %d, below %d, above %d, uncovered %d\n", ++number, static_cast<int>(es),
                   static_cast<int>(normal.GetSize()), static_cast<int>(below.GetSize()),
                   static_cast<int>(above.GetSize()), static_cast<int>(uncovered.GetSize()));
        rep.deleteObjectList(belowProps);
        rep.deleteObjectList(aboveProps);
        for (INT_PTR i = 0; i < components.GetSize(); ++i) delete components[i];
    }
    JnClipBoundaries roofs;
    JnRoofPlanPropsList roofProps;
    // The demo's drawing: the boundaries found are listed.
    (void)rep.getAllRoofClipBoundaries(roofs, roofProps);
    rep.deleteObjectList(roofProps);
    for (const KvRxClass* cls : {QelDbWindow::desc(), QelDbDoor::desc()}) {
        number = 0;
        for (const KvDbObjectId& id : allOf(db, cls)) {
            KvDbObjectPointer<KvDbEntity> opening(id, KvDb::kForRead);
            JnClipBoundaries outside;
            rep.computeClipBoundariesOutsideRoofs(opening.object(), roofs, outside);
            kvutPrintf(L"%ls %d: %d boundaries outside the roof\n", cls == QelDbWindow::desc() ? L"Window" : L"Door",
                       ++number, static_cast<int>(outside.GetSize()));
        }
    }
}


// Sums the lengths of the lines drawn per display component, and counts the hatches; it wants
// the representations' own primitives.
class PlanLineStream : public QelStreamKorv {
public:
    std::vector<std::pair<const KvRxObject*, double>> lengths;
    int hatches = 0;
    bool leavesDrawingToHost() const override { return false; }
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override {
        for (auto& entry : lengths)
            if (entry.first == currentDispComp()) {
                entry.second += start.distanceTo(end);
                return;
            }
        lengths.emplace_back(currentDispComp(), start.distanceTo(end));
    }
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t*, double, double) override {
        ++hatches;
        // The hatched area: the loops' signed areas together (holes run the other way).
        double area = 0.0;
        for (const auto& loop : loops)
            for (size_t i = 0; i < loop.size(); ++i) {
                const KvGePoint3d& a = loop[i];
                const KvGePoint3d& b = loop[(i + 1) % loop.size()];
                area += (a.x * b.y - b.x * a.y) / 2.0;
            }
        hatchArea += std::fabs(area);
    }
    double hatchArea = 0.0;
    double totalLength() const {
        double sum = 0.0;
        for (const auto& entry : lengths) sum += entry.second;
        return sum;
    }
    double lengthOf(const KvRxObject* component) const {
        for (const auto& entry : lengths)
            if (entry.first == component) return entry.second;
        return 0.0;
    }
};

// The hip roof's two height lines (offsets 1.00 and 2.00 above its plate) through the roof plan
// representation, and the mass element's cut at its own cut plane through the plan X one.
void heightLines() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId roofId = db != nullptr ? firstOf(db, QelDbRoof::desc()) : KvDbObjectId();
    if (!roofId.isNull()) {
        KvDbObjectPointer<QelDbRoof> roof(roofId, KvDb::kForRead);
        ZevaDbDispRepRoofPlan rep;
        ZevaDbDispPropsRoof props;
        (void)props.setToStandard(db);
        (void)rep.setOverriddenDispPropsDefaults(&props);
        props.setCutPlaneElevation(1.0);
        props.setSecondCutPlaneElevation(2.0);
        props.setElevationFromSlab(false);
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        PlanLineStream stream;
        data->setEntity(roof.object());
        data->setStream(&stream);
        data->setDispProps(&props);
        stream.pushObject(roof.object());
        if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
            const auto* own = ZevaDispRepTDataRoofPlan::cast(data.get());
            static_cast<const QelDbDispRep&>(rep).draw(&stream, data.get());
            kvutPrintf(L"Roof height lines: %.2f (%.2f), %.2f (%.2f)\n", own->firstHeightLineElevation,
                       stream.lengthOf(props.heightLineProps()), own->secondHeightLineElevation,
                       stream.lengthOf(props.secondHeightLineProps()));
            rep.postDraw(&stream, data.get());
        }
        stream.popObject();
    }
    const KvDbObjectId massId = db != nullptr ? firstOf(db, QelDbMassElem::desc()) : KvDbObjectId();
    if (!massId.isNull()) {
        KvDbObjectPointer<QelDbMassElem> mass(massId, KvDb::kForRead);
        ZevaDbDispRepMassElemPlanX rep;
        std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
        auto* own = ZevaDbDispPropsMassElemPlanX::cast(props.get());
        if (own == nullptr) return;
        own->setCutPlaneHeight(1.0);
        std::unique_ptr<QelDispRepTData> data(rep.createTransientData());
        PlanLineStream stream;
        data->setEntity(mass.object());
        data->setStream(&stream);
        data->setDispProps(own);
        stream.pushObject(mass.object());
        if (rep.preDraw(&stream, data.get()) == Korv::eOk) {
            const bool drawn = rep.drawWithDataX(&stream, data.get());
            // The lines it drew are measured below, by the component that drew them.
            kvutPrintf(L"Mass element plan: %ls, %d hatch(es)\n", drawn ? L"drawn" : L"not drawn", stream.hatches);
            kvutPrintf(L"Mass element cut: lines %.2f, hatched area %.2f;", stream.totalLength(), stream.hatchArea);
            for (const auto& [component, length] : stream.lengths)
                kvutPrintf(L" %ls %.2f",
                           component == own->cutPlaneProps() ? L"cut plane"
                           : component != nullptr            ? component->isA()->name()
                                                             : L"no component",
                           length);
            kvutPrintf(L"\n");
            rep.postDraw(&stream, data.get());
        }
        stream.popObject();
    }
}
} // namespace

// PRIOPLANREPS (KvDemoPrioritiesPlan.cpp).
void priorityPlanReps();
// PRIOPLANPICTURE (KvDemoPrioritiesPicture.cpp).
void priorityPlanPicture();

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIOSHOW", L"PRIOSHOW", KvEd::kModal,
                                                    &show) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIONAMES", L"PRIONAMES", KvEd::kModal,
                                                    &names) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIOEARLIER", L"PRIOEARLIER", KvEd::kModal,
                                                    &fileEarlierSettings) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIOCUT", L"PRIOCUT", KvEd::kModal,
                                                    &cutters) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIOROOFREP", L"PRIOROOFREP", KvEd::kModal,
                                                    &roofRecord) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIOROOFPLAN", L"PRIOROOFPLAN", KvEd::kModal,
                                                    &roofPlan) != Korv::eOk ||
            KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIOHEIGHTLINES", L"PRIOHEIGHTLINES",
                                                    KvEd::kModal, &heightLines) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIOPLANREPS", L"PRIOPLANREPS", KvEd::kModal,
                                                    &priorityPlanReps) != Korv::eOk)
            return KvRx::kRetError;
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOPRIORITIES", L"PRIOPLANPICTURE", L"PRIOPLANPICTURE",
                                                    KvEd::kModal, &priorityPlanPicture) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOPRIORITIES"); // a group gone is as good as removed
    }
    return KvRx::kRetOK;
}

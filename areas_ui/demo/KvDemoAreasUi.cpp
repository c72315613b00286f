// Test-driver module of the main job for the areas plug-in: AREASCOMMANDS prints
// the plug-in's commands (identifier, global and local name), AREASSTART asks for
// the next room number and stores it in the drawing's areas settings, AREASNUMBERS
// prints the next room and group numbers of the drawing, AREASGROUPS the room groups
// with their areas and members, AREASXMLFOLDER asks for the folder of the XML output and
// stores it as the user's "XMLPath", AREASOPTIONS prints the drawing's calculation settings,
// AREASOUTLINE draws a closed rectangle between two corners (AREASARCOUTLINE one whose
// east side is a half circle), AREASVOLUMES lists the drawing's gross volumes with
// their sub-volumes and AREASFLOORS its floor areas, AREASROOMTABLE names the
// room-parameter table of the 2016 edition, AREASROOMRECORD prints the record of a room
// by its number and the rows of its sub-areas as the room sheet's grid computes them.
#include <cstdio>

#include "ZevaAreasUi/JnUiAreaEvalOutputs.h"
#include "ZevaAreasUi/JnUiRoomShape.h"
#include "ZevaAreasUi/ZevaUiAppAreas.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/WinPath.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvrx/KvRxApp.h"

namespace {

void areasCommands() {
    ZevaUiAppAreas* app = ZevaUiAppAreas::getApp();
    if (app == nullptr || app->cmdObjects().empty()) {
        kvutPrintf(L"AREASCOMMANDS: the areas plug-in is not loaded.\n");
        return;
    }
    const auto& entries = app->cmdObjects().front()->commandEntries();
    kvutPrintf(L"Commands of ZevaAreasUi: %d\n", static_cast<int>(entries.size()));
    for (const auto& e : entries) kvutPrintf(L"  %5d %-30s %s\n", e->id, e->globalName.c_str(), e->localName.c_str());
}

void areasStart() {
    wchar_t text[256] = {0};
    if (kvedGetString(0, L"\nStart room number: ", text, 256) != RTNORM) return;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    if (vars == nullptr) {
        kvutPrintf(L"AREASSTART: the drawing's areas settings cannot be written.\n");
        return;
    }
    vars->setRoomNumber(text);
    vars->close();
}

void areasNumbers() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) {
        kvutPrintf(L"AREASNUMBERS: no areas settings.\n");
        return;
    }
    kvutPrintf(L"Next room number: %s, next group number: %s\n", vars->roomNumber().GetString(),
               vars->groupNumber().GetString());
    vars->close();
}

void areasGroups() {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, false, false, ids);
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        kvutPrintf(L"Room group %s %s: area %.2f, %d member(s):", group->roomGroupNumber().GetString(),
                   group->description().GetString(), group->area(), static_cast<int>(group->subRooms().GetSize()));
        for (INT_PTR m = 0; m < group->subRooms().GetSize(); ++m)
            kvutPrintf(L" %s", group->subRooms()[m].number.GetString());
        kvutPrintf(L"\n");
        group->close();
    }
}

void areasXmlFolder() {
    wchar_t text[256] = {0};
    if (kvedGetString(0, L"\nFolder of the XML output: ", text, 256) != RTNORM) return;
    QzRegistry_ reg(CString(L"Area_Eval"), KvDb::kForWrite, CString(), false);
    if (!reg.setString(L"XMLPath", text)) kvutPrintf(L"AREASXMLFOLDER: the setting cannot be written.\n");
}

void areasRoomTable() {
    wchar_t text[512] = {0};
    if (kvedGetString(1, L"\nRoom-parameter table: ", text, 512) != RTNORM) return;
    QzRegistry_ reg(CString(L"General"), KvDb::kForWrite, CString(), false);
    if (!reg.setString(L"Room parameters file", text)) kvutPrintf(L"AREASROOMTABLE: the setting cannot be written.\n");
}

KvDbObjectId roomByNumber(const wchar_t* number) {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool same = room->roomNumber() == number;
        room->close();
        if (same) return ids[i];
    }
    return KvDbObjectId();
}

void areasRoomRecord() {
    wchar_t number[64] = {0};
    if (kvedGetString(0, L"\nRoom number: ", number, 64) != RTNORM) return;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomByNumber(number), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"AREASROOMRECORD: no room %s.\n", number);
        return;
    }
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    JnDbAreaRoomData data;
    const Korv::ErrorStatus es = manager.readRoomData(room, data);
    room->close();
    if (es != Korv::eOk) {
        kvutPrintf(L"AREASROOMRECORD: room %s cannot be read.\n", number);
        return;
    }
    kvutPrintf(L"Room record %s: description %s, room type %s, usage %s, sector %c, accountability %d %%, "
               L"%s reduction %.2f %%, area %.2f m2, living area %.2f m2\n",
               data.roomNo().GetString(), data.description().GetString(), data.roomType().GetString(),
               data.usageType().GetString(), static_cast<wchar_t>(data.sector()),
               static_cast<int>(data.accountability()), data.isFixedReduction() ? L"fixed" : L"proportional",
               data.propReduction(), data.area(), data.livingArea());
    // The rows of the sheet's sub-areas grid: the main area first, then the sub-areas.
    JnDbAreaRoomData::SubAreaData main;
    main.name = data.mainAreaName();
    main.sign = '+';
    main.accountability = data.accountability();
    main.heightLimit = data.height();
    main.areaValue = data.area();
    main.livingAreaValue = data.livingArea();
    data.subAreas().InsertAt(0, main);
    manager.calculateRoomData(data);
    for (INT_PTR i = 0; i < data.subAreas().GetSize(); ++i) {
        const JnDbAreaRoomData::SubAreaData& row = data.subAreas()[i];
        kvutPrintf(L"  sub-areas grid row %d %s: %c %d %%, area %.2f, living area %.2f\n", static_cast<int>(i + 1),
                   row.name.GetString(), static_cast<wchar_t>(row.sign), static_cast<int>(row.accountability),
                   row.areaValue, row.livingAreaValue);
    }
}

// The picture of one room of the working drawing, by its number, as a Windows metafile file.
void areasRoomPicture() {
    wchar_t number[64] = {0}, path[512] = {0};
    if (kvedGetString(0, L"\nRoom number: ", number, 64) != RTNORM) return;
    if (kvedGetString(1, L"\nMetafile: ", path, 512) != RTNORM) return;
    const KvDbObjectId found = roomByNumber(number);
    if (found.isNull()) {
        kvutPrintf(L"AREASROOMPICTURE: no room %s.\n", number);
        return;
    }
    const int status = writeRoomShapeMetafile(found, path, nullptr, false, 0.0);
    long size = -1;
    if (FILE* f = std::fopen(kv::WinPath::toNative(path).c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        size = std::ftell(f);
        std::fclose(f);
    }
    kvutPrintf(L"Room picture %s: status %d, %ld bytes\n", number, status, size);
}

// The calculation settings of the working drawing as the options sheet stores them.
void areasOptions() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) {
        kvutPrintf(L"AREASOPTIONS: no areas settings.\n");
        return;
    }
    kvutPrintf(L"Calculation options: precisions %g/%g/%g, collection type %d, calculation type %d, negligible "
               L"area %g (%s), rounding %s type %d value %g, minimum wall area %g, wall volume %g, slab area %g, "
               L"slab volume %g, wall width %g, VOB 2006 %s\n",
               vars->lengthPrecision(), vars->areaPrecision(), vars->volumePrecision(),
               static_cast<int>(vars->collectionType()), static_cast<int>(vars->calculationType()),
               vars->negligibleArea(), vars->neglectBelowFlag() ? L"on" : L"off",
               vars->useAreaRounding() ? L"on" : L"off", static_cast<int>(vars->areaRoundingType()),
               vars->areaRoundingValue(), vars->minWallArea(), vars->minWallVolume(), vars->minFloorSlabArea(),
               vars->minFloorSlabVolume(), vars->minWallWidth(), vars->getVOB2006() ? L"on" : L"off");
    vars->close();
}

// A closed polyline between two corners, in the current space; `eastBulge` bends
// its east side (1: a half circle bulging outwards). Prints the outline's handle.
void addCornerOutline(double eastBulge, const wchar_t* label) {
    ads_point a = {0, 0, 0}, b = {0, 0, 0};
    if (kvedGetPoint(nullptr, L"\nFirst corner: ", a) != RTNORM) return;
    if (kvedGetPoint(nullptr, L"\nOpposite corner: ", b) != RTNORM) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    auto* outline = new KvDbPolyline;
    if (db != nullptr) outline->setDatabaseDefaults(db);
    const KvGePoint2d corners[4] = {{a[0], a[1]}, {b[0], a[1]}, {b[0], b[1]}, {a[0], b[1]}};
    for (unsigned i = 0; i < 4; ++i) (void)outline->addVertexAt(i, corners[i], i == 1 ? eastBulge : 0.0);
    outline->setClosed(true);
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId id;
    if (db == nullptr || kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete outline;
        return;
    }
    if (space->appendKvDbEntity(id, outline) == Korv::eOk) outline->close();
    else delete outline;
    space->close();
    wchar_t handle[32] = {0};
    id.handle().getIntoAsciiBuffer(handle);
    kvutPrintf(L"%s h:%s\n", label, handle);
}

// A closed rectangular polyline between two corners.
void areasOutline() { addCornerOutline(0.0, L"Outline"); }

// A closed outline between two corners whose east side is a half circle
// bulging outwards.
void areasArcOutline() { addCornerOutline(1.0, L"Arced outline"); }

// The floor areas of the drawing: the three areas with their mode and entries.
void areasFloors() {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbFloorArea::desc(), true, false, false, false, false, ids);
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbFloorArea* floor = nullptr;
        if (kvdbOpenObject(floor, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        JnDbAreaFloorData data;
        if (JnDbAreaFloorManager::instance().getFloorData(floor, data) == Korv::eOk) {
            const struct {
                const wchar_t* name;
                const JnDbAreaFloorData::FloorArea* area;
            } areas[] = {{L"GFA", &data.getGFA()}, {L"CFA", &data.getCFA()}};
            for (const auto& a : areas) {
                kvutPrintf(L"Floor area %s: %s,", a.name, a.area->byDifference ? L"computed" : L"list");
                for (INT_PTR k = 0; k < a.area->dwgData.GetSize(); ++k)
                    kvutPrintf(L" %s %c%.2f", a.area->dwgData[k].name.GetString(), a.area->dwgData[k].sign,
                               a.area->dwgData[k].area);
                kvutPrintf(L"\n");
            }
            const JnDbAreaFloorData::FloorAreaNFA& nfa = data.getNFA();
            kvutPrintf(L"Floor area NFA: %s,", nfa.byDifference ? L"computed" : L"list");
            for (INT_PTR k = 0; k < nfa.dwgData.GetSize(); ++k)
                kvutPrintf(L" %s %.2f", nfa.dwgData[k].roomNumber.GetString(), nfa.dwgData[k].area);
            kvutPrintf(L"\n");
        }
        floor->close();
    }
}

// The gross volumes of the drawing: each volume room's record and members.
void areasVolumes() {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(QelDbMassGroup::desc(), true, false, false, false, false, ids);
    for (int i = 0; i < ids.length(); ++i) {
        QelDbMassGroup* group = nullptr;
        if (kvdbOpenObject(group, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        resbuf* xdata = group->xData(QzDbUtils::qzAppName());
        short grv = 0;
        const bool tagged = QzDbXdata::readInt16(xdata, L"GRV", grv);
        if (xdata != nullptr) kvutRelRb(xdata);
        JnDbVolumeRoomData data;
        const bool read = JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, data) == Korv::eOk;
        if (read) {
            const Volumod::Body body = data.body();
            kvutPrintf(L"Gross volume %s: GRV %d, sector %c, story \"%s\", height %.2f, finishing %.2f %s, "
                       L"%d member(s), %d sub-volume(s), volume %.3f\n",
                       data.description().GetString(), tagged ? grv : 0, data.sector(), data.story().GetString(),
                       data.height(), data.fixedFinishing() ? data.fixedFinishingVal() : data.finishing(),
                       data.fixedFinishing() ? L"fixed" : L"%", group->elementCount(),
                       static_cast<int>(data.subVolumes().GetSize()), body.isNull() ? 0.0 : body.volume());
            // Each sub-volume member with its own body's volume.
            const KvDbObjectIdArray members = group->memberIds();
            for (int m = 0; m < members.length(); ++m) {
                QelDbMassElem* element = nullptr;
                if (kvdbOpenObject(element, members[m], KvDb::kForRead) != Korv::eOk) continue;
                resbuf* tag = nullptr;
                KvDbObject* asObject = element;
                const bool sub =
                    QzVoDRecordManager::instance().getXRecord(asObject, 0, tag, L"ZINTARELX2000_PROPS") == Korv::eOk &&
                    tag != nullptr && tag->restype == 70 && tag->resval.rint >= 3;
                if (tag != nullptr) kvutRelRb(tag);
                Volumod::Body own;
                if (sub && element->bodyLocal(own) == Korv::eOk)
                    kvutPrintf(L"  sub-volume %s: %c, height %.2f, volume %.3f\n", element->description().c_str(),
                               group->memberOperation(members[m]) == QelDbMassGroup::kSubtract ? L'-' : L'+',
                               element->height(), own.isNull() ? 0.0 : own.volume());
                element->close();
            }
        }
        group->close();
    }
}

// Prints what the area evaluation hands to its outputs instead of writing workbooks.
struct PrintingEvalOutputs : JnUiAreaEvalOutputs {
    static void print(const wchar_t* name, const CString& templatePath, const CString& outputPath, INT_PTR rooms,
                      INT_PTR groups) {
        kvutPrintf(L"Evaluation output %s: template %s, output %s, %d room(s), %d group(s)\n", name,
                   templatePath.GetString(), outputPath.GetString(), static_cast<int>(rooms), static_cast<int>(groups));
    }
    bool formWofl(const CString& t, const CString& o, const QzArray<AreaEvalData>& r,
                  const QzArray<AreaEvalData>& g) override {
        print(L"living-area form", t, o, r.GetSize(), g.GetSize());
        return true;
    }
    bool nfaDin277(const CString& t, const CString& o, const QzArray<AreaEvalData>& r, const QzArray<AreaEvalData>& g,
                   CWnd*) override {
        print(L"DIN 277 net floor area", t, o, r.GetSize(), g.GetSize());
        return true;
    }
    bool gfaDin277(const CString& t, const CString& o) override {
        print(L"DIN 277 gross floor area", t, o, 0, 0);
        return true;
    }
    bool tableColumns(const CString& t, const CString& o, const QzArray<AreaEvalData>& r,
                      const QzArray<AreaEvalData>& g) override {
        print(L"table columns", t, o, r.GetSize(), g.GetSize());
        return true;
    }
    bool grossVolume(const CString& t, const CString& o, const QzArray<VolumeEvalData>& own,
                     const QzArray<VolumeEvalData>& others) override {
        print(L"gross volume", t, o, own.GetSize(), others.GetSize());
        return true;
    }
};

void areasEvalOutputs() {
    static PrintingEvalOutputs outputs;
    JnUiAreaEvalOutputs::setInstance(&outputs);
    kvutPrintf(L"The area evaluation prints its outputs.\n");
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        Korv::ErrorStatus es =
            commands.addCommand(L"KVDEMOAREAS", L"AREASCOMMANDS", L"AREASCOMMANDS", KvEd::kModal, &areasCommands);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASSTART", L"AREASSTART", KvEd::kModal, &areasStart);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASNUMBERS", L"AREASNUMBERS", KvEd::kModal, &areasNumbers);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASGROUPS", L"AREASGROUPS", KvEd::kModal, &areasGroups);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASXMLFOLDER", L"AREASXMLFOLDER", KvEd::kModal,
                                     &areasXmlFolder);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASROOMPICTURE", L"AREASROOMPICTURE", KvEd::kModal,
                                     &areasRoomPicture);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASOPTIONS", L"AREASOPTIONS", KvEd::kModal, &areasOptions);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASOUTLINE", L"AREASOUTLINE", KvEd::kModal, &areasOutline);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASVOLUMES", L"AREASVOLUMES", KvEd::kModal, &areasVolumes);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASARCOUTLINE", L"AREASARCOUTLINE", KvEd::kModal,
                                     &areasArcOutline);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASFLOORS", L"AREASFLOORS", KvEd::kModal, &areasFloors);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASEVALOUTPUTS", L"AREASEVALOUTPUTS", KvEd::kModal,
                                     &areasEvalOutputs);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASROOMTABLE", L"AREASROOMTABLE", KvEd::kModal,
                                     &areasRoomTable);
        if (es == Korv::eOk)
            es = commands.addCommand(L"KVDEMOAREAS", L"AREASROOMRECORD", L"AREASROOMRECORD", KvEd::kModal,
                                     &areasRoomRecord);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        JnUiAreaEvalOutputs::setInstance(nullptr);
        (void)commands.removeGroup(L"KVDEMOAREAS");
    }
    return KvRx::kRetOK;
}

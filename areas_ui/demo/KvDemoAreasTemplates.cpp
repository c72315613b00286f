// Test-driver module of the main job for the template outputs of the areas plug-in:
// AREASTABCOL gives the first room of the working drawing (by number) the sub-area
// "Kamin" (taken off at 50 %, 2.00 x 1.00), groups all rooms once without and once
// with a global reduction of 10 %, runs the table-column output on the template
// (a path below the evaluation folder) and saves the workbook it leaves open under
// the path asked for.
#include <algorithm>
#include <vector>

#include "ZevaAreasUi/JnOutputTabColTemplate.h"
#include "ZevaAreasUi/JnUiAreaEvalTableColPage.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qelprofile/QelGeRing.h"

namespace {

struct DemoRoom {
    KvDbObjectId id;
    CString number, level;
};

std::vector<DemoRoom> roomsByNumber() {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(ZevaDbAreaRoom::desc(), true, false, false, false, false, ids);
    std::vector<DemoRoom> rooms;
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        rooms.push_back({ids[i], room->roomNumber().GetString(), room->level().c_str()});
        room->close();
    }
    std::sort(rooms.begin(), rooms.end(), [](const DemoRoom& a, const DemoRoom& b) { return a.number < b.number; });
    return rooms;
}

// "Kamin", 2 x 1, half a metre inside the room's lower left corner.
bool addKamin(const KvDbObjectId& roomId) {
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite) != Korv::eOk) return false;
    KvGePoint2d lo, hi;
    room->profile().getExtents(lo, hi);
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(lo.x + 0.5, lo.y + 0.5), KvGePoint2d(lo.x + 2.5, lo.y + 0.5),
                                 KvGePoint2d(lo.x + 2.5, lo.y + 1.5), KvGePoint2d(lo.x + 0.5, lo.y + 1.5)})
        corners.append(p);
    JnDbAreaRoomData::SubAreaData kamin;
    kamin.name = L"Kamin";
    kamin.sign = '-';
    kamin.accountability = 50;
    (void)kamin.profile.appendRing(QelGeRing(corners));
    QzArray<JnDbAreaRoomData::SubAreaData> subs = room->subAreas();
    subs.Add(kamin);
    room->setSubAreas(subs);
    room->close();
    return true;
}

KvDbObjectId newGroup(const wchar_t* number, const std::vector<DemoRoom>& rooms, bool reduced) {
    auto* group = new ZevaDbRoomGroup;
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    for (const DemoRoom& r : rooms) {
        JnDbAreaRoomGroupData::SubRoom m;
        m.roomId = r.id;
        m.handle = r.id.handle();
        members.Add(m);
    }
    group->setSubRooms(members);
    group->setRoomGroupNumber(number);
    (void)group->setLevel(rooms.front().level.GetString());
    group->setIsGlobalReduction(reduced);
    group->setGlobalReduction(reduced ? 10.0 : 0.0);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId id;
    if (kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete group;
        return id;
    }
    if (space->appendKvDbEntity(id, group) != Korv::eOk) {
        delete group;
        space->close();
        return KvDbObjectId();
    }
    group->updateData();
    group->close();
    space->close();
    return id;
}

AreaEvalData entryOf(const KvDbObjectId& id, const CString& number, const CString& level) {
    AreaEvalData e;
    e.objectId = id;
    e.handle = id.handle();
    e.number = number;
    e.level = level;
    return e;
}

// The cells holding a value from the first written row on, sheet by sheet.
void printFilledRows(IDispatch* book) {
    const JnXl::Ref sheets = JnXl::object(book, JnXl::disp::Sheets);
    const long count = static_cast<long>(JnXl::get(sheets.get(), JnXl::disp::Count));
    for (long i = 1; i <= count; ++i) {
        const JnXl::Ref sheet = JnXl::object(sheets.get(), JnXl::disp::Item, {_variant_t(i)});
        const _bstr_t name(JnXl::get(sheet.get(), JnXl::disp::Name));
        for (int row = 6; row <= 40; ++row) {
            CString line;
            for (int column = 0; column <= 20; ++column) {
                const CString address = JnOutputTemplate::cellAddress(column, row);
                const JnXl::Ref cell = JnXl::object(sheet.get(), JnXl::disp::Range, {_variant_t(address.GetString())});
                const _variant_t value = JnXl::get(cell.get(), JnXl::disp::Value);
                CString text;
                if (value.vt == VT_BSTR) text.Format(L" %s=\"%s\"", address.GetString(), value.bstrVal);
                else if (value.vt == VT_R8 || value.vt == VT_I4)
                    text.Format(L" %s=%.2f", address.GetString(), static_cast<double>(value));
                line += text;
            }
            if (!line.IsEmpty()) kvutPrintf(L"  %s:%s\n", static_cast<const wchar_t*>(name), line.GetString());
        }
    }
}

void areasTabCol() {
    wchar_t relative[512] = {0}, saveAs[512] = {0};
    if (kvedGetString(1, L"\nTemplate below the evaluation folder: ", relative, 512) != RTNORM) return;
    if (kvedGetString(1, L"\nSave the workbook as: ", saveAs, 512) != RTNORM) return;
    const std::vector<DemoRoom> rooms = roomsByNumber();
    if (rooms.empty() || !addKamin(rooms.front().id)) {
        kvutPrintf(L"AREASTABCOL: the drawing has no area room.\n");
        return;
    }
    const KvDbObjectId plain = newGroup(L"G1", rooms, false), reduced = newGroup(L"G2", rooms, true);
    QzArray<AreaEvalData> roomList, groupList;
    for (const DemoRoom& r : rooms) roomList.Add(entryOf(r.id, r.number, r.level));
    groupList.Add(entryOf(plain, L"G1", rooms.front().level));
    groupList.Add(entryOf(reduced, L"G2", rooms.front().level));
    const CString templatePath = zeva::areas::evaluationOutputRoot() + L"\\" + relative;
    CString outputPath = templatePath.Left(templatePath.GetLength() - 1) + L"s";
    {
        JnOutputTabColTemplate output(templatePath, &outputPath, roomList, groupList);
        output.writeToWorkbook();
    }
    kvutPrintf(L"Table columns: %d room(s), groups G1 and G2 (10 %%) from %s\n", static_cast<int>(rooms.size()),
               relative);
    // The output leaves its workbook open and unsaved; the job keeps a copy.
    JnXl::Ref app = JnXl::attachApplication();
    try {
        const JnXl::Ref books = JnXl::object(app.get(), JnXl::disp::Workbooks);
        const long count = static_cast<long>(JnXl::get(books.get(), JnXl::disp::Count));
        const JnXl::Ref book = JnXl::object(books.get(), JnXl::disp::Item, {_variant_t(count)});
        JnXl::call(book.get(), JnXl::disp::SaveAs, {_variant_t(saveAs)});
        kvutPrintf(L"Workbook saved: %s\n", saveAs);
        printFilledRows(book.get());
    } catch (const _com_error& error) {
        kvutPrintf(L"AREASTABCOL: the workbook was not saved: %s\n", error.Description().c_str());
    }
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOAREASTEMPLATES", L"AREASTABCOL", L"AREASTABCOL", KvEd::kModal, &areasTabCol) !=
            Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOAREASTEMPLATES");
    }
    return KvRx::kRetOK;
}

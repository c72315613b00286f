/// \file The template output run and the collection of the groups and rooms it
/// writes.
#include "ZevaAreasUi/JnOutputTemplate.h"

#include "JnOutputRoomEntries.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/JnDbDwgManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/msgbox.h"
#include "qelbase/QelGeTol.h"

namespace {

// Messages of a run that did not complete (the caption is the evaluation's).
constexpr unsigned kTextCaption = 5040;
constexpr unsigned kTextNoApplication = 37200;
constexpr unsigned kTextSideDrawing = 37202;

KvDbDatabase* workingDatabase() { return kvdbHostApplicationServices()->workingDatabase(); }


// The sheet of that name, else a new one given the name.
JnXl::Ref sheetNamed(IDispatch* sheets, unsigned textId) {
    try {
        return JnUiExcelAutomation::sheetByText(sheets, textId);
    } catch (const _com_error&) {
        // The template lacks the sheet: it is added below.
    }
    JnXl::Ref added = JnXl::object(sheets, JnXl::disp::Add, {}, DISPATCH_METHOD);
    JnUiExcelAutomation::rename(added.get(), zeva::areas::text(textId));
    return added;
}

} // namespace

JnOutputTemplate::JnOutputTemplate(const CString& templatePath, CString* outputPath, const QzArray<AreaEvalData>& rooms,
                                   const QzArray<AreaEvalData>& groups)
    : m_groups(groups), m_rooms(rooms), m_templatePath(templatePath), m_outputPath(outputPath) {
    ZevaIfRefurbish* refurbish = queryIfRefurbish();

    KvDbDatabase* db = workingDatabase();
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        m_negligibleArea = vars->negligibleArea();
        if (QelUnit::unitMode(db) == 1) {
            const double f = QelUnit::lengthFactor(db, 2, 0, 0);
            m_negligibleArea *= f * f;
        }
        m_neglectBelow = vars->neglectBelowFlag();
        if (refurbish != nullptr) {
            m_considerRefurbish = vars->considerRFBToContour();
            m_ignoreDemolished = vars->ignoreDemolishedToContour();
        }
        vars->close();
    }

    // One identity per selected room, in list order, found or not, so that a
    // flag always belongs to its own room.
    for (INT_PTR i = 0; i < m_rooms.GetSize(); ++i) {
        m_roomUsed.Add(false);
        SubRoomGroup identity;
        KvDbObject* object = nullptr;
        if (m_drawings.resolveEntry(m_rooms[i], identity, object)) object->close();
        (void)m_roomIdentities.add(identity);
    }
}

JnOutputTemplate::~JnOutputTemplate() = default;

void JnOutputTemplate::showFailure(unsigned textId) {
    JnDbDwgManager* manager = ZevaDbApp::getDwgManager();
    if (manager == nullptr) return;
    (void)manager->messageBox(zeva::areas::text(textId), zeva::areas::text(kTextCaption), MB_OK | MB_ICONERROR);
}

void JnOutputTemplate::writeToWorkbook() {
    JnXl::Ref app = JnXl::attachApplication();
    if (!app) {
        if (m_reportMissingApplication) showFailure(kTextNoApplication);
        return;
    }
    int status = 0;
    try {
        JnXl::Ref book, sheets;
        JnUiExcelAutomation::showAndOpen(app.get(), m_templatePath, book, sheets);
        int firstId = 0, secondId = 0;
        getSheetNameIds(firstId, secondId);

        JnXl::Ref first = sheetNamed(sheets.get(), static_cast<unsigned>(firstId));
        JnXl::call(first.get(), JnXl::disp::Activate);
        writeDrawingHeader(first.get());
        prepareSheet(first.get());
        int row1 = 0;
        const int status1 = fillSheet(first.get(), row1);

        JnXl::Ref second = sheetNamed(sheets.get(), static_cast<unsigned>(secondId));
        JnXl::call(second.get(), JnXl::disp::Activate);
        writeDrawingHeader(second.get());
        prepareSheet(second.get());
        int row2 = 0;
        const int status2 = fillSheet(second.get(), row2);
        writeTotals(second.get(), row2);
        status = status1 != 0 ? status1 : status2;

        JnXl::call(first.get(), JnXl::disp::Activate);
        fillUngroupedRooms(first.get(), row1);
        writeTotals(first.get(), row1);

        const JnUiExcelAutomation::QuietAlerts quiet(app.get());
        // Both limits use the row the last preparation (the second sheet's) found.
        if (row2 < m_firstRow + 3) JnXl::call(second.get(), JnXl::disp::Delete);
        // A workbook keeps at least one sheet.
        if (row1 < m_firstRow + 4 && static_cast<long>(JnXl::get(sheets.get(), JnXl::disp::Count)) > 1)
            JnXl::call(first.get(), JnXl::disp::Delete);
    } catch (const _com_error& error) {
        JnUiExcelAutomation::reportAndShow(error);
        return;
    }
    if (status == kSideDrawingUnreadable) showFailure(kTextSideDrawing);
}

bool JnOutputTemplate::markRoomUsed(const SubRoomGroup& identity) {
    const INT_PTR i = m_roomIdentities.find(identity);
    if (i < 0) return false;
    m_roomUsed[i] = true;
    return true;
}

KvDbDatabase* JnOutputTemplate::databaseOf(const SubRoomGroup& identity, KvDbObjectId& objectId) {
    objectId = identity.objectId;
    if (identity.dwgPath.IsEmpty()) return workingDatabase();
    return openSideDatabase(identity.dwgPath, identity.handle, objectId);
}

void JnOutputTemplate::collectGroups(SubRoomGroupList& groups) {
    for (INT_PTR i = 0; i < m_groups.GetSize(); ++i) {
        AreaEvalData& e = m_groups[i];
        if (!e.xrefName.IsEmpty()) {
            if (e.xrefMissing) continue;
            KvDbObjectId found;
            if (openSideDatabase(e.xrefName, e.handle, found) == nullptr) continue;
            e.objectId = found;
        }
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, e.objectId, KvDb::kForRead) != Korv::eOk) continue;
        const SubRoomGroup identity =
            SubRoomGroup::make(e.objectId, group->objectId().handle(), e.xrefName, e.xrefId, e.refPath, e.xrefHandle);
        if (groups.contains(identity)) {
            group->close();
            continue;
        }
        (void)groups.add(identity);
        SubRoomGroupList nested;
        QzArray<KvDbObjectId> chain;
        chain.Add(group->objectId());
        collectSubGroups(group, nullptr, groups, nested, chain);
        for (INT_PTR n = 0; n < nested.size(); ++n) (void)groups.add(nested[n]);
        group->close();
    }
    const QzArray<SubRoomGroup> copy(groups.items());
    QzArray<SubRoomGroup> sorted;
    sortGroupsByNumber(copy, sorted);
    groups.assign(sorted);
}

void JnOutputTemplate::collectSubGroups(ZevaDbRoomGroup* group, KvDbDatabase* db, const SubRoomGroupList& written,
                                        SubRoomGroupList& list, QzArray<KvDbObjectId>& chain) {
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
    KvDbDatabase* working = workingDatabase();
    const CString current = ZevaDbApp::getCurDwgPathAndName();
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        JnDbAreaRoomGroupData::SubRoom m = members[i];
        if (m.xrefId.isNull()) {
            if (const xref* x = ZevaDbApp::firstXRefFor(m.roomId)) {
                m.xrefId = x->defId;
                bool selected = false;
                for (INT_PTR g = 0; g < m_groups.GetSize() && !selected; ++g)
                    selected = m_groups[g].objectId == m.roomId;
                if (!selected) m.xrefName = JnOutputDrawings::xrefPath(m.xrefId);
            }
        }
        KvDbObject* object = nullptr;
        KvDbDatabase* next = nullptr;
        CString path;
        KvDbObjectId id = m.roomId;
        bool byId = false; // opened by id or handle: a failure ends the walk of this group
        if (db == nullptr) {
            path = m.xrefName;
            next = working;
            if (!m.xrefName.IsEmpty() && m.xrefId.isNull()) {
                if (m.xrefMissing) continue;
                next = openSideDatabase(m.xrefName, m.handle, id);
                if (next == nullptr) continue;
            }
            byId = true;
        } else {
            KvDbDatabase* home = working;
            if (m.xrefName.IsEmpty()) {
                home = db;
            } else if (m.xrefName != current && m.xrefId.isNull()) {
                if (m.xrefMissing) continue;
                KvDbObjectId unused;
                home = openSideDatabase(m.xrefName, KvDbHandle(), unused);
                if (home == nullptr) continue;
            }
            next = home;
            if (!m.xrefId.isNull()) {
                KvDbDatabase* x = openXrefDatabase(m.xrefId, m.handle, object);
                if (x == nullptr) continue;
                id = object->objectId();
                path = JnOutputDrawings::xrefPath(m.xrefId);
                if (!m.xrefName.IsEmpty()) next = x; // a member without path keeps the group's drawing
            } else {
                byId = true;
                if (home != working) {
                    if (home->getKvDbObjectId(id, false, m.handle) != Korv::eOk) id = KvDbObjectId();
                    path = m.xrefName.IsEmpty() ? JnOutputDrawings::attachedPathOf(home) : m.xrefName;
                }
            }
        }
        if (byId && kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) break;
        if (object == nullptr) continue;
        if (object->isA() == ZevaDbRoomGroup::desc()) {
            const SubRoomGroup identity = SubRoomGroup::make(id, m.handle, path, m.xrefId, m.refPath, m.xrefHandle);
            if (!list.contains(identity) && !written.contains(identity)) (void)list.add(identity);
            // Membership that leads back to a group on the way down stops there.
            if (!chain.contains(object->objectId())) {
                chain.Add(object->objectId());
                collectSubGroups(static_cast<ZevaDbRoomGroup*>(object), next, written, list, chain);
                chain.RemoveAt(chain.GetSize() - 1);
            }
        }
        object->close();
    }
}

Korv::ErrorStatus JnOutputTemplate::collectGroupRooms(ZevaDbRoomGroup* group, INT_PTR groupIndex,
                                                      QzArray<SubRoomGroup>& rooms) {
    const int collectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    const SubRoomGroup& owner = m_writtenGroups[groupIndex];
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
    Korv::ErrorStatus status = Korv::eOk;
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        JnDbAreaRoomGroupData::SubRoom m = members[i];
        if (m.xrefId.isNull())
            if (const xref* x = ZevaDbApp::firstXRefFor(m.roomId)) m.xrefId = x->defId;
        // Members of a group of another drawing file live in that file.
        if (!owner.dwgPath.IsEmpty() && owner.xrefBlockId.isNull() && m.xrefName.IsEmpty()) m.xrefName = owner.dwgPath;
        KvDbObject* object = nullptr;
        CString path;
        status = Korv::eOk;
        if (!m.xrefId.isNull()) {
            if (!m.xrefName.IsEmpty() && m.xrefMissing) continue;
            if (openXrefDatabase(m.xrefId, m.handle, object) == nullptr) continue;
            path = JnOutputDrawings::xrefPath(m.xrefId);
        } else {
            KvDbObjectId id = m.roomId;
            if (!m.xrefName.IsEmpty()) {
                if (m.xrefMissing) continue;
                KvDbObjectId found;
                KvDbDatabase* side = openSideDatabase(m.xrefName, KvDbHandle(), found);
                if (side == nullptr) continue;
                if (side->getKvDbObjectId(id, false, m.handle) != Korv::eOk) continue;
                path = JnOutputDrawings::fileNameOf(side);
            }
            status = kvdbOpenObject(object, id, KvDb::kForRead);
            if (status != Korv::eOk) {
                object = nullptr;
                continue;
            }
        }
        if (object->isA() == ZevaDbAreaRoom::desc()) {
            const auto* room = static_cast<ZevaDbAreaRoom*>(object);
            if (static_cast<int>(room->collectionType()) == collectionType)
                rooms.Add(SubRoomGroup::make(object->objectId(), m.handle, path, m.xrefId, m.refPath, m.xrefHandle));
        }
        object->close();
    }
    return status;
}

CString JnOutputTemplate::numberOf(const SubRoomGroup& identity, bool& readable) {
    readable = true;
    KvDbObjectId id;
    if (databaseOf(identity, id) == nullptr) {
        readable = false;
        return CString();
    }
    CString number;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return number;
    if (object->isA() == ZevaDbRoomGroup::desc()) number = static_cast<ZevaDbRoomGroup*>(object)->roomGroupNumber();
    else if (object->isA() == ZevaDbAreaRoom::desc()) number = static_cast<ZevaDbAreaRoom*>(object)->roomNumber();
    object->close();
    return number;
}

void JnOutputTemplate::sortGroupsByNumber(const QzArray<SubRoomGroup>& input, QzArray<SubRoomGroup>& output) {
    if (input.IsEmpty()) return;
    output.RemoveAll();
    // Each number is read once; an element whose drawing cannot be read has none.
    QzArray<CString> numbers;
    QzArray<bool> comparable;
    for (INT_PTR i = 0; i < input.GetSize(); ++i) {
        bool readable = true;
        const CString number = numberOf(input[i], readable);
        if (i > 0 && !readable) continue; // dropped
        INT_PTR at = output.GetSize();
        if (i > 0) {
            for (INT_PTR k = 0; k < output.GetSize(); ++k) {
                if (!comparable[k]) continue;
                if (wcscmp(numbers[k].GetString(), number.GetString()) > 0) {
                    at = k;
                    break;
                }
            }
        }
        output.InsertAt(at, input[i]);
        numbers.InsertAt(at, number);
        comparable.InsertAt(at, readable);
    }
}

bool JnOutputTemplate::belongsOnSheet(ZevaDbRoomGroup* group, bool firstSheet, bool secondSheet) {
    const bool reduced = group->isGlobalReduction() && group->globalReduction() != 0.0;
    return !(firstSheet && reduced) && !(secondSheet && !reduced);
}

void JnOutputTemplate::writeGroupHeading(IDispatch* sheet, ZevaDbRoomGroup* group, int row) {
    JnUiExcelAutomation::putText(sheet, cellAddress(0, row), group->roomGroupNumber().GetString());
    JnUiExcelAutomation::putText(sheet, cellAddress(1, row), group->description().GetString());
    // A group's name longer than its column prints on as many lines as it needs.
    JnUiExcelAutomation::wrap(sheet, cellAddress(1, row));
    frameRange(sheet, 0, row, m_lastColumn, row);
    JnUiExcelAutomation::bold(sheet, rangeAddress(0, row, m_lastColumn, row));
}

bool JnOutputTemplate::groupRoomsToWrite(ZevaDbRoomGroup* group, INT_PTR index, QzArray<SubRoomGroup>& sorted) {
    QzArray<SubRoomGroup> rooms;
    // A member that cannot be opened is left out by the collection; its status must
    // not end the sheet and leave the rows after it unwritten.
    (void)collectGroupRooms(group, index, rooms);
    if (!m_writtenGroups[index].dwgPath.IsEmpty() && rooms.IsEmpty()) return false;
    sortGroupsByNumber(rooms, sorted);
    return true;
}

SubRoomGroup JnOutputTemplate::asSelected(const SubRoomGroup& group, SubRoomGroup room) {
    QzArray<KvDbHandle> path(group.handlePath);
    path.Append(room.handlePath);
    for (INT_PTR h = path.GetSize(); h-- > 0;)
        if (path[h].isNull()) path.RemoveAt(h);
    room.handlePath = path;
    return room;
}

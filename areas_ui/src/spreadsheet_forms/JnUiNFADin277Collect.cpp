/// \file The collection of the net-floor-area form: room references from the
/// evaluated groups and rooms, one row per room with its sub-areas and numbered
/// dissection formulas, the drawing paths and the ordered story list.
#include <cmath>
#include <memory>

#include "ZevaAreasUi/JnUiNFADin277Output.h"
#include "ZevaAreasUi/JnUiRoomShape.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeProfile.h"
#include "../spreadsheet_templates/JnOutputRoomEntries.h"

namespace {

constexpr double kNfaZero = 1e-6;

KvDbDatabase* nfaWorkingDb() { return kvdbHostApplicationServices()->workingDatabase(); }

// Length factor of a drawing: its factor in unit mode 1, else 1.
double nfaLengthFactor(const KvDbDatabase* db) {
    int mode = 0;
    double f = 1.0;
    (void)QelUnit::conversionToMeters(db, mode, f);
    return mode == 1 ? f : 1.0;
}

CString nfaHeightText(int heightClass) {
    return heightClass == 0 ? JnUiNFADin277Output::kLow : JnUiNFADin277Output::kHigh;
}

QzArray<double> nfaEdgeValues(const QzArray<double>& values, double f) {
    QzArray<double> out;
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        if (std::fabs(values[i]) >= kNfaZero) out.Add(values[i] * f);
    return out;
}

// One shape of a ring: numbered, signed, with its area. `sign` is 0 for the
// main area, else the sub-area's operation.
// `noArea`: the ring belongs to a contour that a reduction left without area; its
// shape then counts nothing.
SubAreaDissection nfaDissection(KvDbDatabase* db, const QelGeRing& ring, char sign, bool noArea, int& running) {
    SubAreaDissection d;
    d.number.Format(L"%d", running++);
    CString formula;
    double a = 0.0;
    QelGeRing shape(ring);
    if (noArea) JnDbAreaDissection::clearShapeRing(shape);
    const bool found = JnDbAreaDissection::getShapeFormula(db, shape, formula, a);
    if (sign == 0) {
        d.formula = CString(found && a < 0.0 ? L"- " : L"+ ") + formula;
        d.area = found ? a : 0.0;
        return d;
    }
    const wchar_t own = sign == '-' ? L'-' : L'+';
    const wchar_t other = own == L'-' ? L'+' : L'-';
    d.formula = CString(found && a < 0.0 ? other : own) + L" " + formula;
    d.area = found ? (sign == '-' ? -a : a) : 0.0;
    return d;
}

} // namespace

const wchar_t* const JnUiNFADin277Output::kHigh = L"H>=1,50 m";
const wchar_t* const JnUiNFADin277Output::kLow = L"H<1,50 m";

JnUiNFADin277Output::JnUiNFADin277Output(const CString& templatePath, const CString& outputPath,
                                         const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups,
                                         CWnd* evalSheet)
    : m_templatePath(templatePath), m_outputPath(outputPath), m_roomEntries(rooms), m_groupEntries(groups),
      m_evalSheet(evalSheet) {
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        const double f = nfaLengthFactor(nfaWorkingDb());
        m_minArea = vars->negligibleArea() * f * f;
        m_neglectSmall = vars->neglectBelowFlag();
        m_calculationType = static_cast<int>(vars->calculationType());
        if (queryIfRefurbish() != nullptr) {
            m_refurbishFilter = vars->considerRFBToContour();
            m_ignoreDemolished = vars->ignoreDemolishedToContour();
        }
        vars->close();
    }
    collectRows(m_roomEntries, m_groupEntries, m_rows);
    collectDrawingPaths(m_rows, m_drawingPaths);
    collectStories(m_rows, m_stories);
}

JnUiNFADin277Output::~JnUiNFADin277Output() = default;

KvDbDatabase* JnUiNFADin277Output::openDrawingOfPath(const CString& path, const KvDbHandle& handle, KvDbObjectId& id) {
    return m_drawings.openSideDatabase(path, handle, id);
}

KvDbDatabase* JnUiNFADin277Output::openThroughXRef(const KvDbObjectId& xrefId, const KvDbHandle& handle,
                                                   KvDbObject*& object) {
    return JnOutputDrawings::openXrefDatabase(xrefId, handle, object);
}

void JnUiNFADin277Output::collectRows(QzArray<AreaEvalData> roomEntries, QzArray<AreaEvalData> groupEntries,
                                      QzArray<NFADin277Output>& rows) {
    SubRoomGroupList rooms;
    for (INT_PTR g = 0; g < groupEntries.GetSize(); ++g) {
        AreaEvalData& e = groupEntries[g];
        KvDbDatabase* db = nfaWorkingDb();
        if (!e.xrefName.IsEmpty()) {
            if (e.xrefMissing) continue;
            KvDbObjectId id = e.objectId;
            db = openDrawingOfPath(e.xrefName, e.handle, id);
            if (db == nullptr) continue;
            e.objectId = id;
        }
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, e.objectId, KvDb::kForRead) != Korv::eOk) continue;
        m_handlePath = e.refPath;
        if (!e.xrefHandle.isNull()) m_handlePath.Add(e.xrefHandle);
        std::vector<KvDbObjectId> chain{group->objectId()};
        collectGroupRooms(group, db, rooms, chain);
        group->close();
        m_handlePath.RemoveAll();
    }

    for (INT_PTR k = 0; k < roomEntries.GetSize(); ++k) {
        AreaEvalData& e = roomEntries[k];
        KvDbObject* object = nullptr;
        CString path;
        if (e.xrefName.IsEmpty()) {
            if (!e.xrefId.isNull()) {
                if (openThroughXRef(e.xrefId, e.handle, object) == nullptr) continue;
                path = JnOutputDrawings::xrefPath(e.xrefId);
            }
        } else {
            if (e.xrefMissing) continue;
            if (e.xrefId.isNull()) {
                KvDbObjectId id = e.objectId;
                KvDbDatabase* db = openDrawingOfPath(e.xrefName, e.handle, id);
                if (db == nullptr) continue;
                e.objectId = id;
                path = JnOutputDrawings::fileNameOf(db);
            } else {
                if (openThroughXRef(e.xrefId, e.handle, object) == nullptr) continue;
                path = JnOutputDrawings::xrefPath(e.xrefId);
            }
        }
        if (object == nullptr && kvdbOpenObject(object, e.objectId, KvDb::kForRead) != Korv::eOk) continue;
        const SubRoomGroup reference =
            SubRoomGroup::make(e.objectId, object->objectId().handle(), path, e.xrefId, e.refPath, e.xrefHandle);
        object->close();
        // A room of an evaluated group keeps the group's place.
        if (!rooms.contains(reference)) (void)rooms.add(reference);
    }

    for (INT_PTR i = 0; i < rooms.size(); ++i) {
        NFADin277Output row;
        // A room that cannot be read is left out; the others are still collected.
        if (collectRow(rooms[i], row)) rows.Add(row);
    }
}

void JnUiNFADin277Output::collectGroupRooms(ZevaDbRoomGroup* group, KvDbDatabase* db, SubRoomGroupList& rooms,
                                            std::vector<KvDbObjectId>& chain) {
    KvDbDatabase* working = nfaWorkingDb();
    const CString current = ZevaDbApp::getCurDwgPathAndName();
    const int collectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        const JnDbAreaRoomGroupData::SubRoom& m = members[i];
        KvDbObject* object = nullptr;
        KvDbDatabase* memberDb = db;
        KvDbObjectId id = m.roomId;
        CString path;
        bool viaXref = false;
        KvDbDatabase* home = db; // the database the member's reference is resolved in
        if (!m.xrefName.IsEmpty()) {
            if (m.xrefName != current) {
                if (m.xrefMissing) continue;
                KvDbObjectId ignored;
                home = openDrawingOfPath(m.xrefName, KvDbHandle(), ignored);
                if (home == nullptr) continue;
            } else {
                home = working;
            }
        }
        if (!m.xrefId.isNull()) {
            // Seen through an attached reference: opened in the reference's drawing.
            memberDb = openThroughXRef(m.xrefId, m.handle, object);
            if (memberDb == nullptr) continue;
            path = JnOutputDrawings::xrefPath(m.xrefId);
            viaXref = true;
        } else if (home == working) {
            memberDb = working;
        } else {
            memberDb = home;
            path = m.xrefName.IsEmpty() ? JnOutputDrawings::attachedPathOf(home) : m.xrefName;
            if (home->getKvDbObjectId(id, false, m.handle) != Korv::eOk) continue;
        }
        // A member that cannot be opened (erased, stale) is skipped; the rest of the group still counts.
        if (!viaXref && kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;

        if (object->isA() == ZevaDbAreaRoom::desc()) {
            if (static_cast<int>(static_cast<ZevaDbAreaRoom*>(object)->collectionType()) == collectionType) {
                QzArray<KvDbHandle> handlePath = m_handlePath;
                for (INT_PTR h = 0; h < m.refPath.GetSize(); ++h) handlePath.Add(m.refPath[h]);
                const SubRoomGroup reference =
                    SubRoomGroup::make(m.roomId, m.handle, path, m.xrefId, handlePath, m.xrefHandle);
                if (!rooms.contains(reference)) (void)rooms.add(reference);
            }
        } else if (object->isA() == ZevaDbRoomGroup::desc()) {
            bool cyclic = false;
            for (const KvDbObjectId& c : chain) cyclic = cyclic || c == object->objectId();
            if (!cyclic) {
                const QzArray<KvDbHandle> saved = m_handlePath;
                for (INT_PTR h = 0; h < m.refPath.GetSize(); ++h) m_handlePath.Add(m.refPath[h]);
                if (!m.xrefHandle.isNull()) m_handlePath.Add(m.xrefHandle);
                chain.push_back(object->objectId());
                collectGroupRooms(static_cast<ZevaDbRoomGroup*>(object),
                                  m.xrefName.IsEmpty() && !viaXref ? db : memberDb, rooms, chain);
                chain.pop_back();
                m_handlePath = saved;
            }
        }
        object->close();
    }
}

bool JnUiNFADin277Output::collectRow(const SubRoomGroup& reference, NFADin277Output& row) {
    KvDbDatabase* db = nfaWorkingDb();
    KvDbObjectId id = reference.objectId;
    if (!reference.dwgPath.IsEmpty()) {
        db = openDrawingOfPath(reference.dwgPath, reference.handle, id);
        if (db == nullptr) return false;
    }
    const double f = nfaLengthFactor(db);
    const double f2 = f * f;
    bool toName = false, toNumber = false;
    // A room whose style cannot be read is written without its story in front, as one whose style adds none.
    (void)JnDbAreaRoomManager::instance().getStoryNamingOfObject(id, toName, toNumber);
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return false;

    const CString level = room->level().c_str();
    row.roomNumber = toNumber ? level + L"-" + room->roomNumber() : CString(room->roomNumber());
    row.description = toName ? level + L"-" + room->description() : CString(room->description());
    row.description.Replace(L'|', L' ');
    row.usageType = room->usageType();
    row.detailedUsage = room->detailedUsage();
    row.nfaDivision = room->NFADivision();
    row.sector = room->sector();
    row.roomId = reference.objectId;
    const bool fixed = room->isFixedReduction();
    const bool perEdge = fixed && !room->isGlobalFixedReduction();
    if (fixed) {
        row.fixedReduction = room->fixedReduction() * f;
        row.reductionArea = (room->unfinishedArea() - room->area()) * f2;
        if (perEdge) {
            row.edgeReductions = nfaEdgeValues(room->fixedReductionByEdgesArray(), f);
            row.fixedReduction = 0.0;
        }
    } else {
        row.propReduction = room->propReduction();
    }
    row.story = level;
    row.roomHandle = room->objectId().handle();
    row.drawingPath = reference.dwgPath;

    // The shapes come from the reduced contours when the room has a fixed reduction.
    std::unique_ptr<ZevaDbAreaRoom> reduced;
    if (fixed) {
        reduced.reset(ZevaDbAreaRoom::cast(room->clone()));
        // Fails only for a room without fixed reduction, ruled out above.
        if (reduced != nullptr) (void)updateFixedReductionProfiles(reduced.get());
    }
    const ZevaDbAreaRoom* source = reduced != nullptr ? reduced.get() : room;
    int running = 1;
    SubArea main;
    main.name = room->mainAreaName();
    const QelGeRing* outer = source->profile().ringAt(0);
    const bool mainNoArea = source->profile().name() == JnOutputRooms::kNoAreaTag;
    main.area = outer != nullptr && !mainNoArea ? std::fabs(outer->area()) * f2 : 0.0;
    main.heightClass = nfaHeightText(static_cast<int>(room->height()));
    if (m_calculationType == 0) {
        const QelGeProfile& rings = source->dissectProfile();
        for (int i = 0; i < rings.numRings(); ++i)
            main.dissections.Add(nfaDissection(db, *rings.ringAt(i), 0, mainNoArea, running));
    }
    main.edgeReductions = row.edgeReductions;
    row.subAreas.Add(main);

    const QzArray<JnDbAreaRoomData::SubAreaData> subs = source->subAreas();
    for (INT_PTR j = 0; j < subs.GetSize(); ++j) {
        const JnDbAreaRoomData::SubAreaData& s = subs[j];
        if (m_refurbishFilter && queryIfRefurbish() != nullptr) {
            if (s.refurbishClassification == 1 && m_ignoreDemolished) continue;
            if (s.refurbishClassification == 2 && !m_ignoreDemolished) continue;
        }
        // Only what takes floor away is listed: a deduction that counts for the living area
        // alone (part of it, or a low-ceiling zone under a roof) leaves the net floor area whole.
        if (s.sign == '-' && !s.lowersFloorArea()) continue;
        const double a = std::fabs(s.profile.area()) * f2;
        if (m_neglectSmall && m_minArea > a) continue;
        SubArea sub;
        sub.name = s.name;
        const bool subNoArea = s.profile.name() == JnOutputRooms::kNoAreaTag;
        sub.area = subNoArea ? 0.0 : s.sign == '-' ? -a : a;
        sub.heightClass = nfaHeightText(static_cast<int>(s.heightLimit));
        if (m_calculationType == 0)
            for (int i = 0; i < s.dissectProfile.numRings(); ++i)
                sub.dissections.Add(
                    nfaDissection(db, *s.dissectProfile.ringAt(i), s.sign == '-' ? '-' : '+', subNoArea, running));
        if (perEdge) sub.edgeReductions = nfaEdgeValues(s.fixedReductionByEdgesArray, f);
        row.subAreas.Add(sub);
    }
    room->close();
    return true;
}

void JnUiNFADin277Output::collectDrawingPaths(const QzArray<NFADin277Output>& rows, QzArray<CString>& paths) {
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        bool known = false;
        for (INT_PTR p = 0; p < paths.GetSize() && !known; ++p) known = paths[p] == rows[i].drawingPath;
        if (!known) paths.Add(rows[i].drawingPath);
    }
}

void JnUiNFADin277Output::collectStories(const QzArray<NFADin277Output>& rows, QzArray<Story>& stories) {
    const CString current = ZevaDbApp::getCurDwgPathAndName();
    for (INT_PTR i = 0; i < m_drawingPaths.GetSize(); ++i) {
        const CString& path = m_drawingPaths[i];
        std::vector<CString> used;
        bool seenThroughReference = false;
        for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
            if (rows[r].drawingPath != path) continue;
            bool known = false;
            for (const CString& u : used) known = known || u == rows[r].story;
            if (!known) used.push_back(rows[r].story);
            if (seenThroughReference || rows[r].drawingPath.IsEmpty()) continue;
            // A room whose owner is an attached reference is read through the current drawing.
            KvDbObjectId id;
            KvDbDatabase* db = openDrawingOfPath(rows[r].drawingPath, rows[r].roomHandle, id);
            KvDbObject* room = nullptr;
            if (db == nullptr || kvdbOpenObject(room, id, KvDb::kForRead) != Korv::eOk) continue;
            KvDbBlockTableRecord* owner = nullptr;
            if (kvdbOpenObject(owner, room->ownerId(), KvDb::kForRead) == Korv::eOk) {
                const int status = owner->xrefStatus();
                seenThroughReference = status != 0 && status != 2;
                owner->close();
            }
            room->close();
        }
        std::vector<std::wstring> names;
        const wchar_t* listed = path.IsEmpty()         ? nullptr
                                : seenThroughReference ? current.GetString()
                                                       : path.GetString();
        // The drawing's list only orders the stories: the rows' own stories still get their blocks below.
        (void)JnDbAreaStoryManager::instance().getStories(listed, names);
        struct Keyed {
            CString name;
            unsigned key;
        };
        std::vector<Keyed> remaining;
        const unsigned base = static_cast<unsigned>(stories.GetSize());
        for (size_t j = 0; j < names.size(); ++j) {
            const CString name(names[j].c_str());
            bool isUsed = false;
            for (const CString& u : used) isUsed = isUsed || u == name;
            if (isUsed) remaining.push_back({name, base + static_cast<unsigned>(j)});
        }
        // Stories the rows name but the drawing's list lacks still get their block, after the listed ones.
        unsigned extra = base + static_cast<unsigned>(names.size());
        for (const CString& u : used) {
            bool listed = false;
            for (const Keyed& k : remaining) listed = listed || k.name == u;
            if (!listed) remaining.push_back({u, extra++});
        }
        for (const Keyed& k : remaining) {
            if (i == 0) {
                stories.Add(Story{k.name, k.key, path});
                continue;
            }
            INT_PTR at = 0;
            while (at < stories.GetSize() && stories[at].index <= k.key) ++at;
            if (at > 0 && stories[at - 1].index == k.key && stories[at - 1].name == k.name) {
                stories[at - 1].drawingPath.Empty();
                continue;
            }
            stories.InsertAt(at, Story{k.name, k.key, path});
        }
    }
}

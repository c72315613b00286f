/// \file The collection of the area-evaluation XML output: settings, reaching objects
/// in the drawing, in attached references and in other drawing files, room groups
/// with their nested groups, rooms with sub-areas and dissections, paths and stories.
#include <cmath>
#include <unordered_map>

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeProfile.h"

namespace {

KvDbDatabase* workingDb() { return kvdbHostApplicationServices()->workingDatabase(); }

// Length factor of a drawing: f when its setup converts (unit mode 1), else 1.
double lengthFactorOf(const KvDbDatabase* db) {
    int mode = 0;
    double f = 1.0;
    (void)QelUnit::conversionToMeters(db, mode, f);
    return mode == 1 ? f : 1.0;
}

CString heightText(int heightClass) { return heightClass == 0 ? L"H<1,50 m" : L"H>=1,50 m"; }


// The reference list with its candidates found by handle (a reference is looked for
// once per candidate, so a scan of the whole list would grow with its square).
class RefList {
public:
    explicit RefList(QzArray<XmlSubRoomGroup>& list) : mList(list) {
        for (INT_PTR i = 0; i < mList.GetSize(); ++i) mIndex.emplace(mList[i].handle.value(), i);
    }
    bool contains(const XmlSubRoomGroup& ref) const {
        const auto range = mIndex.equal_range(ref.handle.value());
        for (auto it = range.first; it != range.second; ++it)
            if (mList[it->second].sameAs(ref)) return true;
        return false;
    }
    // Appends unless an equal reference is there; true when appended.
    bool add(const XmlSubRoomGroup& ref) {
        if (contains(ref)) return false;
        mIndex.emplace(ref.handle.value(), mList.Add(ref));
        return true;
    }

private:
    QzArray<XmlSubRoomGroup>& mList;
    std::unordered_multimap<unsigned long long, INT_PTR> mIndex;
};

XmlSubRoomGroup makeRef(const KvDbHandle& handle, const CString& path, const KvDbObjectId& id,
                        const KvDbObjectId& xrefId, const QzArray<KvDbHandle>& refPath, const KvDbHandle& inner) {
    XmlSubRoomGroup q;
    q.handle = handle;
    q.path = path;
    q.id = id;
    q.xrefId = xrefId;
    q.refPath = refPath;
    if (!inner.isNull()) q.refPath.Add(inner);
    return q;
}

} // namespace

void JnUiXMLOutput::collect() {
    collectSettings();
    collectSubRoomGroups(subRoomGroups_);
    collectRooms(roomsForAreaEval_, groupsForAreaEval_, rooms_);
    roomIndex_.clear();
    for (INT_PTR i = 0; i < rooms_.GetSize(); ++i) roomIndex_.emplace(rooms_[i].handle.value(), i);
    collectGroups(subRoomGroups_, groups_);
    collectDwgPaths(rooms_, groups_);
    collectStories(rooms_, groups_);
    (void)collectFloorAreas(rflData_);
    grvStories_ = collectGRVStories();
    collectGrossVolumes(grvData_);
    computeTotals(rooms_, groups_, rflData_, grvData_);
}

void JnUiXMLOutput::collectSettings() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return;
    const double f = lengthFactorOf(workingDb());
    negligibleArea_ = vars->negligibleArea() * f * f;
    neglectBelowFlag_ = vars->neglectBelowFlag();
    calculationType_ = static_cast<int>(vars->calculationType());
    sumDissections_ = calculationType_ != 1;
    lengthPrecision_ = vars->lengthPrecision();
    areaPrecision_ = vars->areaPrecision();
    volumePrecision_ = vars->volumePrecision();
    areaRounding_ = vars->useAreaRounding() ? static_cast<short>(vars->areaRoundingType()) : 0;
    areaStep_ = vars->areaRoundingValue();
    vars->close();
    areaDecimals_ = areaPrecision_;
    if (areaRounding_ > 0 && areaStep_ > 0.0) {
        double rounded = 0.0, decimals = areaPrecision_;
        JnUiAreasDialogManager::instance().roundArea(areaRounding_, areaStep_, 0.0, rounded, &decimals);
        if (decimals <= 9.0) areaDecimals_ = decimals;
    } else {
        areaRounding_ = 0;
    }
}

double JnUiXMLOutput::statedArea(double value) const {
    return areaRounding_ > 0 ? shownCellNumber(value, areaStep_, areaRounding_)
                             : QzDbUtils::shownValue(value, static_cast<int>(areaPrecision_));
}

KvDbDatabase* JnUiXMLOutput::getExternalDatabase(CString path, KvDbHandle handle, KvDbObjectId& id) {
    return extDrawings_.openSideDatabase(path, handle, id);
}

KvDbDatabase* JnUiXMLOutput::openXrefObject(KvDbObjectId xrefId, KvDbHandle handle, KvDbObject*& object) {
    return JnOutputDrawings::openXrefDatabase(xrefId, handle, object);
}

CString JnUiXMLOutput::xrefPathOf(KvDbObjectId xrefId) { return JnOutputDrawings::xrefPath(xrefId); }

bool JnUiXMLOutput::openReferenced(const CString& path, bool missing, const KvDbObjectId& xrefId,
                                   const KvDbHandle& handle, KvDbObjectId& id, KvDbObject*& object, CString& pathText) {
    object = nullptr;
    pathText.Empty();
    if (!path.IsEmpty() && missing) return false;
    if (!xrefId.isNull()) {
        if (openXrefObject(xrefId, handle, object) == nullptr) return false;
        pathText = xrefPathOf(xrefId);
        return true;
    }
    if (!path.IsEmpty()) {
        KvDbObjectId resolved;
        KvDbDatabase* db = getExternalDatabase(path, handle, resolved);
        if (db == nullptr) return false;
        id = resolved;
        pathText = JnOutputDrawings::fileNameOf(db);
    }
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) object = nullptr;
    return object != nullptr;
}

void JnUiXMLOutput::collectSubRoomGroups(QzArray<XmlSubRoomGroup>& refs) {
    RefList known(refs);
    for (INT_PTR i = 0; i < groupsForAreaEval_.GetSize(); ++i) {
        AreaEvalData& e = groupsForAreaEval_[i];
        if (!e.xrefName.IsEmpty()) {
            if (e.xrefMissing) continue;
            KvDbObjectId id;
            if (getExternalDatabase(e.xrefName, e.handle, id) == nullptr) continue;
            e.objectId = id;
        }
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, e.objectId, KvDb::kForRead) != Korv::eOk) continue;
        if (const xref* x = ZevaDbApp::firstXRefFor(e.objectId)) {
            e.xrefId = x->defId;
            e.xrefName = xrefPathOf(e.xrefId);
        }
        const XmlSubRoomGroup q =
            makeRef(group->objectId().handle(), e.xrefName, e.objectId, e.xrefId, e.refPath, e.xrefHandle);
        if (known.add(q)) {
            QzArray<XmlSubRoomGroup> nested;
            QzArray<KvDbObjectId> chain;
            chain.Add(e.objectId);
            collectNestedGroups(group, nullptr, nested, chain);
            for (INT_PTR n = 0; n < nested.GetSize(); ++n) (void)known.add(nested[n]);
        }
        group->close();
    }
}

void JnUiXMLOutput::collectNestedGroups(ZevaDbRoomGroup* group, KvDbDatabase* db, QzArray<XmlSubRoomGroup>& found,
                                        QzArray<KvDbObjectId>& chain) {
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
    KvDbDatabase* working = workingDb();
    const CString current = ZevaDbApp::getCurDwgPathAndName();
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        JnDbAreaRoomGroupData::SubRoom m = members[i];
        if (m.xrefId.isNull()) {
            if (const xref* x = ZevaDbApp::firstXRefFor(m.roomId)) {
                m.xrefId = x->defId;
                bool selected = false;
                for (INT_PTR g = 0; g < groupsForAreaEval_.GetSize() && !selected; ++g)
                    selected = groupsForAreaEval_[g].objectId == m.roomId;
                if (!selected) m.xrefName = xrefPathOf(m.xrefId);
            }
        }
        KvDbObject* object = nullptr;
        KvDbDatabase* next = nullptr;
        CString pathText;
        bool opened = false; // the final open was tried (its failure ends the scan)
        if (db == nullptr) {
            KvDbObjectId id = m.roomId;
            next = working;
            if (!m.xrefName.IsEmpty() && m.xrefId.isNull()) {
                if (m.xrefMissing) continue;
                next = getExternalDatabase(m.xrefName, m.handle, id);
                if (next == nullptr) continue;
            }
            opened = true;
            if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) object = nullptr;
            else m.roomId = id;
            pathText = m.xrefName;
        } else if (m.xrefName.IsEmpty() || m.xrefName == current) {
            const bool here = m.xrefName.IsEmpty();
            next = here ? db : working;
            if (!m.xrefId.isNull()) {
                KvDbDatabase* x = openXrefObject(m.xrefId, m.handle, object);
                if (x == nullptr) continue;
                if (!here) next = x;
                pathText = xrefPathOf(m.xrefId);
            } else if (!here || db == working) {
                opened = true;
                if (kvdbOpenObject(object, m.roomId, KvDb::kForRead) != Korv::eOk) object = nullptr;
            } else {
                KvDbObjectId id;
                opened = true;
                if (db->getKvDbObjectId(id, false, m.handle) == Korv::eOk &&
                    kvdbOpenObject(object, id, KvDb::kForRead) == Korv::eOk)
                    m.roomId = id;
                else object = nullptr;
                pathText = JnOutputDrawings::attachedPathOf(db);
            }
        } else if (!m.xrefId.isNull()) {
            next = openXrefObject(m.xrefId, m.handle, object);
            if (next == nullptr) continue;
            pathText = xrefPathOf(m.xrefId);
        } else {
            if (m.xrefMissing) continue;
            KvDbObjectId id;
            next = getExternalDatabase(m.xrefName, KvDbHandle(), id);
            if (next == nullptr) continue;
            opened = true;
            if (next->getKvDbObjectId(id, false, m.handle) == Korv::eOk &&
                kvdbOpenObject(object, id, KvDb::kForRead) == Korv::eOk)
                m.roomId = id;
            else object = nullptr;
            pathText = m.xrefName;
        }
        if (object == nullptr) {
            if (opened) break;
            continue;
        }
        if (object->isA() == ZevaDbRoomGroup::desc()) {
            if (db == nullptr) {
                if (const xref* x = ZevaDbApp::firstXRefFor(object->objectId())) {
                    m.xrefId = x->defId;
                    m.xrefHandle = x->refHandle;
                    m.refPath = x->path;
                    m.xrefName = xrefPathOf(m.xrefId);
                    pathText = m.xrefName;
                }
            }
            const XmlSubRoomGroup q = makeRef(m.handle, pathText, m.roomId, m.xrefId, m.refPath, m.xrefHandle);
            bool known = false;
            for (INT_PTR t = 0; t < found.GetSize() && !known; ++t) known = found[t].sameAs(q);
            for (INT_PTR t = 0; t < subRoomGroups_.GetSize() && !known; ++t) known = subRoomGroups_[t].sameAs(q);
            if (!known) found.Add(q);
            // Nesting that leads back to a group on the way down stops there.
            if (!chain.contains(object->objectId())) {
                chain.Add(object->objectId());
                collectNestedGroups(static_cast<ZevaDbRoomGroup*>(object), next, found, chain);
                chain.RemoveAt(chain.GetSize() - 1);
            }
        }
        object->close();
    }
}

void JnUiXMLOutput::collectGroupRooms(ZevaDbRoomGroup* group, int index, QzArray<XmlSubRoomGroup>& found) {
    const int collectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    const XmlSubRoomGroup& g = subRoomGroups_[index];
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        JnDbAreaRoomGroupData::SubRoom m = members[i];
        if (const xref* x = ZevaDbApp::firstXRefFor(m.roomId)) m.xrefId = x->defId;
        // Members of a group in another drawing file live in that file.
        if (!g.path.IsEmpty() && g.xrefId.isNull() && m.xrefName.IsEmpty()) m.xrefName = g.path;
        KvDbObject* object = nullptr;
        CString pathText;
        if (!openReferenced(m.xrefName, m.xrefMissing, m.xrefId, m.handle, m.roomId, object, pathText)) continue;
        if (object->isA() == ZevaDbAreaRoom::desc() &&
            static_cast<int>(static_cast<ZevaDbAreaRoom*>(object)->collectionType()) == collectionType) {
            QzArray<KvDbHandle> nesting = refPath_;
            nesting.Append(m.refPath);
            found.Add(makeRef(m.handle, pathText, m.roomId, m.xrefId, nesting, m.xrefHandle));
        }
        object->close();
    }
}

void JnUiXMLOutput::collectRooms(QzArray<AreaEvalData> rooms, QzArray<AreaEvalData> /*groups*/,
                                 QzArray<XmlRoomData>& out) {
    QzArray<XmlSubRoomGroup> all;
    RefList list(all);
    // The member rooms of the selected groups and their nested groups.
    for (INT_PTR i = 0; i < subRoomGroups_.GetSize(); ++i) {
        const XmlSubRoomGroup g = subRoomGroups_[i];
        KvDbObjectId id = g.id;
        if (!g.path.IsEmpty() && g.xrefId.isNull() && getExternalDatabase(g.path, g.handle, id) == nullptr) continue;
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, id, KvDb::kForRead) != Korv::eOk) continue;
        refPath_ = g.refPath;
        QzArray<XmlSubRoomGroup> members;
        collectGroupRooms(group, static_cast<int>(i), members);
        group->close();
        refPath_.RemoveAll();
        for (INT_PTR m = 0; m < members.GetSize(); ++m) (void)list.add(members[m]);
    }
    // The rooms chosen directly.
    RefList direct(roomRefs_);
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
        AreaEvalData& e = rooms[i];
        KvDbObject* object = nullptr;
        CString pathText;
        // An entry whose object cannot be opened gives no reference (it would be
        // listed as a room of handle 0).
        if (!openReferenced(e.xrefName, e.xrefMissing, e.xrefId, e.handle, e.objectId, object, pathText)) continue;
        const XmlSubRoomGroup q =
            makeRef(object->objectId().handle(), pathText, e.objectId, e.xrefId, e.refPath, e.xrefHandle);
        object->close();
        if (list.add(q)) (void)direct.add(q);
    }
    for (INT_PTR i = 0; i < all.GetSize(); ++i) readRoom(all[i], out);
}

void JnUiXMLOutput::readRoom(const XmlSubRoomGroup& r, QzArray<XmlRoomData>& out) {
    KvDbDatabase* db = workingDb();
    KvDbObjectId id = r.id;
    if (!r.path.IsEmpty() && r.xrefId.isNull()) {
        db = getExternalDatabase(r.path, r.handle, id);
        if (db == nullptr) return;
    }
    const double f = lengthFactorOf(db);
    const double f2 = f * f;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return;
    bool toName = false, toNumber = false;
    // A room whose style cannot be read is written without its story in front, as one whose style adds none.
    (void)JnDbAreaRoomManager::instance().getStoryNaming(room, toName, toNumber);
    XmlRoomData rec;
    const CString level = room->level().c_str();
    rec.number = toNumber ? level + L"-" + room->roomNumber().GetString() : CString(room->roomNumber().GetString());
    rec.name = toName ? level + L"-" + room->description().GetString() : CString(room->description().GetString());
    rec.name.Replace(L"|", L" ");
    rec.usageType = room->usageType().GetString();
    rec.roomType = room->roomType().GetString();
    rec.detailedUsage = room->detailedUsage().GetString();
    rec.sector = room->sector();
    rec.NFADivision = room->NFADivision().GetString();
    rec.level = level;
    rec.perimeter = room->perimeter() * f;
    rec.id = r.id;
    rec.handle = room->objectId().handle();
    rec.path = r.path;
    rec.xrefId = r.xrefId;
    rec.refPath = r.refPath;
    if (room->isFixedReduction() && std::fabs(room->fixedReduction()) > 0.00001) {
        rec.fixedReduction = room->fixedReduction() * f;
        rec.areaReduction = (room->unfinishedArea() - room->area()) * f2;
        rec.livingAreaReduction = (room->livingAreaWithoutReduction() - room->livingArea()) * f2;
    } else if (!room->isFixedReduction() && std::fabs(room->propReduction()) > 0.00001) {
        rec.propReduction = room->propReduction();
    }
    rec.freeAttributes = room->freeAttributes();
    // Dissections are listed only under calculation type 0 of the working drawing's
    // settings (read once with the other settings).
    const int calculationType = calculationType_;
    int n = 1;
    auto kText = [&](double k) {
        CString text;
        (void)QzDbUtils::round(lengthPrecision_, k, text, true);
        return text;
    };
    XmlSubArea main;
    main.name = room->mainAreaName().GetString();
    const QelGeRing* first = room->profile().ringAt(0);
    main.area = first != nullptr ? std::fabs(first->area()) * f2 : 0.0;
    main.height = heightText(static_cast<int>(room->height()));
    main.factor = room->accountability();
    if (calculationType == 0) {
        const QelGeProfile& rings = room->dissectProfile();
        const double k = main.factor / 100.0;
        for (int i = 0; i < rings.numRings(); ++i) {
            CString formula;
            double v = 0.0;
            if (!JnDbAreaDissection::getShapeFormula(db, *rings.ringAt(i), formula, v)) continue;
            const CString plain = (v >= 0 ? L"+ " : L"- ") + formula;
            const CString factorText = k == 1.0 ? plain : kText(k) + L" * (" + plain + L")";
            CString number;
            number.Format(L"%d", n++);
            main.dissections.Add(XmlSubAreaDissection{number, plain, v});
            main.factorDissections.Add(XmlSubAreaDissection{number, factorText, k * v});
        }
    }
    rec.subAreas.Add(main);
    const QzArray<JnDbAreaRoomData::SubAreaData> subs = room->subAreas();
    for (INT_PTR j = 0; j < subs.GetSize(); ++j) {
        const JnDbAreaRoomData::SubAreaData& s = subs[j];
        const double a = std::fabs(s.profile.area()) * f2;
        if (neglectBelowFlag_ && a < negligibleArea_) continue;
        XmlSubArea sub;
        sub.name = s.name;
        sub.area = s.sign == '-' ? -a : a;
        sub.height = heightText(static_cast<int>(s.heightLimit));
        sub.factor = s.accountability;
        sub.livingAreaOnly = s.isLowCeilingZone();
        if (calculationType == 0) {
            double k = s.accountability / 100.0;
            // A deduction at 0 % after the first counts fully, as the living area takes it.
            if (j > 0 && s.sign == '-' && k == 0.0) k = 1.0;
            const wchar_t own = s.sign == '-' ? L'-' : L'+';
            const wchar_t other = own == L'-' ? L'+' : L'-';
            for (int i = 0; i < s.dissectProfile.numRings(); ++i) {
                CString formula;
                double v = 0.0;
                if (!JnDbAreaDissection::getShapeFormula(db, *s.dissectProfile.ringAt(i), formula, v)) continue;
                const CString d(v >= 0 ? own : other);
                if (s.sign == '-') v = -v;
                const CString plain = d + L" " + formula;
                const CString factorText = k == 1.0 ? plain : d + kText(k) + L" * (" + plain + L")";
                CString number;
                number.Format(L"%d", n++);
                sub.dissections.Add(XmlSubAreaDissection{number, plain, v});
                sub.factorDissections.Add(XmlSubAreaDissection{number, factorText, k * v});
            }
        }
        rec.subAreas.Add(sub);
    }
    room->close();
    rec.pending = 1;
    out.Add(rec);
}

void JnUiXMLOutput::collectGroups(QzArray<XmlSubRoomGroup> refs, QzArray<XmlGroupData>& out) {
    for (INT_PTR i = 0; i < refs.GetSize(); ++i) {
        const XmlSubRoomGroup& g = refs[i];
        KvDbObjectId id = g.id;
        if (!g.path.IsEmpty() && g.xrefId.isNull() && getExternalDatabase(g.path, g.handle, id) == nullptr) continue;
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, id, KvDb::kForRead) != Korv::eOk) continue;
        XmlGroupData rec;
        rec.number = group->roomGroupNumber().GetString();
        rec.description = group->description().GetString();
        rec.id = id;
        rec.isGlobalReduction = group->isGlobalReduction();
        rec.globalReduction = group->globalReduction();
        // Stored in square drawing units: converted like the room sums they are
        // compared with, so that a reduction never mixes units.
        const double f = lengthFactorOf(group->database());
        rec.area = group->area() * f * f;
        rec.livingArea = group->livingArea() * f * f;
        rec.level = group->level().c_str();
        rec.freeAttributes = group->freeAttributes();
        rec.path = g.path;
        rec.handle = g.handle;
        const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
        for (INT_PTR j = 0; j < members.GetSize(); ++j) {
            JnDbAreaRoomGroupData::SubRoom m = members[j];
            if (const xref* x = ZevaDbApp::firstXRefFor(m.roomId)) {
                m.xrefId = x->defId;
                m.xrefHandle = x->refHandle;
                m.refPath = x->path;
            }
            if (!g.path.IsEmpty() && m.xrefName.IsEmpty()) m.xrefName = g.path;
            KvDbObject* object = nullptr;
            CString pathText;
            if (!openReferenced(m.xrefName, m.xrefMissing, m.xrefId, m.handle, m.roomId, object, pathText)) continue;
            const XmlSubRoomGroup q = makeRef(m.handle, pathText, m.roomId, m.xrefId, m.refPath, m.xrefHandle);
            if (object->isA() == ZevaDbAreaRoom::desc()) rec.rooms.Add(q);
            else if (object->isA() == ZevaDbRoomGroup::desc()) rec.subGroups.Add(q);
            object->close();
        }
        out.Add(rec);
        group->close();
    }
}

void JnUiXMLOutput::collectDwgPaths(QzArray<XmlRoomData> rooms, QzArray<XmlGroupData> groups) {
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i)
        if (!dwgPaths_.contains(rooms[i].path)) dwgPaths_.Add(rooms[i].path);
    for (INT_PTR i = 0; i < groups.GetSize(); ++i)
        if (!dwgPaths_.contains(groups[i].path)) dwgPaths_.Add(groups[i].path);
}

void JnUiXMLOutput::collectStories(QzArray<XmlRoomData> rooms, QzArray<XmlGroupData> groups) {
    // A story is one per drawing: two drawings' stories of one name stay apart, so
    // that every room finds the story it is written and summed under.
    auto take = [&](const CString& name, const CString& path) {
        for (INT_PTR i = 0; i < stories_.GetSize(); ++i)
            if (stories_[i].name == name && stories_[i].path == path) return;
        XmlStory story;
        story.name = name;
        story.path = path;
        stories_.Add(story);
    };
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) take(rooms[i].level, rooms[i].path);
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) take(groups[i].level, groups[i].path);
}

QzArray<XmlStory> JnUiXMLOutput::collectGRVStories() const {
    QzArray<XmlStory> list;
    for (INT_PTR i = 0; i < volumesForAreaEval_.GetSize(); ++i) {
        const CString name = volumesForAreaEval_[i].story.GetString();
        bool known = false;
        for (INT_PTR s = 0; s < list.GetSize() && !known; ++s) known = list[s].name == name;
        if (known) continue;
        XmlStory story;
        story.name = name;
        story.path = volumesForAreaEval_[i].xrefName;
        list.Add(story);
    }
    return list;
}

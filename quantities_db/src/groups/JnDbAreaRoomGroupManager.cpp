/// \file The room-group manager and the room-group style: records to groups
/// and back, the free attributes of groups and styles, the member filter.
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"

#include <cmath>
#include <memory>
#include <new>

#include "core/ZevaQntLists.h"
#include "core/ZevaQntDrawing.h"
#include "JnDbAreaRoomGroupHatching.h"
#include "ZevaAreaMemberTexts.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "core/ZevaQntSideDrawing.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvcore/KvEdUcs.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelObjectNotes.h"

using FreeAttrs = JnDbAreaRoomGroupManager::FreeAttrs;
using SubRoom = JnDbAreaRoomGroupData::SubRoom;

// ---- the style ------------------------------------------------------------------------------

ZevaDbAreaRoomGroupStyle::ZevaDbAreaRoomGroupStyle() = default;
ZevaDbAreaRoomGroupStyle::~ZevaDbAreaRoomGroupStyle() = default;

const QelRmCString& ZevaDbAreaRoomGroupStyle::extDescription() const {
    assertReadEnabled();
    return mExtDescription;
}
Korv::ErrorStatus ZevaDbAreaRoomGroupStyle::setExtDescription(const QelRmCString& v) {
    assertWriteEnabled();
    mExtDescription = v;
    return Korv::eOk;
}
const FreeAttrs& ZevaDbAreaRoomGroupStyle::freeAttributes() const {
    assertReadEnabled();
    return mFreeAttributes;
}
void ZevaDbAreaRoomGroupStyle::setFreeAttributes(const FreeAttrs& v) {
    assertWriteEnabled();
    mFreeAttributes = v;
}

Korv::ErrorStatus ZevaDbAreaRoomGroupStyle::open(ZevaDbAreaRoomGroupStyle*& out, const KvDbObjectId& id,
                                                 KvDb::OpenMode mode, bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbAreaRoomGroupStyle::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const auto* style = cast(other);
    if (database() == nullptr || (style != nullptr && style->database() == database()))
        (void)QelDbDictRecord::copyFrom(other);
    if (style == nullptr) return Korv::eBadInput;
    mExtDescription = style->mExtDescription;
    mFreeAttributes = style->mFreeAttributes;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbAreaRoomGroupStyle::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    return zq::writeAreaStyleFields(filer, mExtDescription, mFreeAttributes);
}

Korv::ErrorStatus ZevaDbAreaRoomGroupStyle::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(filer); es != Korv::eOk) return es;
    return zq::readAreaStyleFields(filer, database(), mExtDescription, mFreeAttributes);
}

// ---- the manager --------------------------------------------------------------------------------

namespace {

int gGroupUpdates = 0;

CString attributeText(const JnDbAreaRoomGroupData::FreeAttr& a) {
    return CString(a.name.GetString()) + L" " + a.value.GetString();
}

class JnDbAreaRoomGroupDataManagerImp : public JnDbAreaRoomGroupManager {
public:
    Korv::ErrorStatus createRoomGroup(const JnDbAreaRoomGroupData& data, ZevaDbRoomGroup*& group) override {
        if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return Korv::eNothingThere;
        if (group == nullptr) group = new ZevaDbRoomGroup;
        JnDbAreaRoomGroupData copy(data);
        FreeAttrs style;
        (void)mergeStyleFreeAttributes(copy, style);
        copy.modifyState(~uint64_t(0), true);
        (void)setRoomGroupData(group, copy);
        (void)group->setLevel(L"");
        (void)group->incrementChildsParent();
        return Korv::eOk;
    }

    Korv::ErrorStatus getRoomGroupData(const ZevaDbRoomGroup* group, JnDbAreaRoomGroupData& data) override {
        if (group == nullptr) return Korv::eBadInput;
        data.setStartPoint(group->startPoint());
        data.setRoomGroupNo(group->roomGroupNumber().GetString());
        data.setDescription(group->description().GetString());
        data.setGlobalReduction(group->globalReduction());
        data.setIsGlobalReduction(group->isGlobalReduction());
        FreeAttrs attrs;
        const Korv::ErrorStatus result = getGroupFreeAttributes(group, attrs);
        data.setFreeAttributes(attrs);
        QzArray<SubRoom> members = group->subRooms();
        zq::SideDrawings files; // each member file read once for the whole list
        for (INT_PTR i = 0; i < members.GetSize(); ++i) refreshTexts(members[i], files);
        data.setSubRooms(members);
        data.setStyleId(group->styleId());
        data.setLayer(group->layer().c_str());
        std::wstring notes;
        if (qelarch::getNotes(group, notes) == Korv::eOk) data.setNotes(notes.c_str());
        data.setRotation(group->defRotation());
        data.setLevel(group->level().c_str());
        data.resetModifiedFlag();
        return result;
    }

    Korv::ErrorStatus setRoomGroupData(ZevaDbRoomGroup* group, JnDbAreaRoomGroupData& data) override {
        if (group == nullptr) return Korv::eBadInput;
        uint64_t mask = data.state();
        data.resetModifiedFlag();
        Korv::ErrorStatus result = Korv::eOk;
        auto take = [&mask](uint64_t bit) {
            const bool set = (mask & bit) != 0;
            mask &= ~bit;
            return set;
        };
        using D = JnDbAreaRoomGroupData;
        if (take(D::kStartPoint)) group->setStartPoint(data.startPoint());
        if (mask == 0) return result;
        if (take(D::kRoomGroupNo)) group->setRoomGroupNumber(data.roomGroupNo().GetString());
        if (take(D::kDescription)) group->setDescription(data.description().GetString());
        if (take(D::kGlobalReduction)) group->setGlobalReduction(data.globalReduction());
        if (take(D::kIsGlobalReduction)) group->setIsGlobalReduction(data.isGlobalReduction());
        if (mask == 0) return result;
        if (take(D::kFreeAttributes)) result = writeFreeAttributes(group, data);
        if (take(D::kSubRooms)) {
            filterMembers(data);
            group->setSubRooms(data.subRooms());
        }
        if (take(D::kStyleId) && !data.styleId().isNull()) (void)group->setStyleId(data.styleId());
        if (take(QzDbData::kLayerMod) && !data.layer().IsEmpty()) (void)group->setLayer(data.layer().GetString());
        if (take(QzDbData::kNotesMod)) (void)qelarch::setNotes(group, data.notes().GetString());
        if (take(D::kRotation)) group->setDefRotation(data.rotation() + zq::ucsAngle());
        if (take(D::kLevel)) (void)group->setLevel(data.level().GetString());
        return result;
    }

    ZevaDbRoomGroup* currentRoomGroup() override { return mCurrent; }
    void setCurrentRoomGroup(ZevaDbRoomGroup* group) override { mCurrent = group; }

    Korv::ErrorStatus getAreaEvaluation(QzArray<AreaEvalData>& list, int& groupCount) override {
        return AreaEvalLists::getAreaEvaluation(list, groupCount);
    }
    Korv::ErrorStatus saveRoomsForAreaEval(const QzArray<AreaEvalData>& list) override {
        return AreaEvalLists::save(list, false);
    }
    Korv::ErrorStatus saveGroupsForAreaEval(const QzArray<AreaEvalData>& list) override {
        return AreaEvalLists::save(list, true);
    }
    Korv::ErrorStatus addExternalAreaEvaluation(QzArray<AreaEvalData>& rooms, QzArray<AreaEvalData>& groups,
                                                const CString& path, const CString& story) override {
        return AreaEvalLists::addExternal(rooms, groups, path, story);
    }

    Korv::ErrorStatus openGlobalAreasRecord(ZevaDbGlobalAreasRecord*& out, KvDb::OpenMode mode,
                                            KvDbDatabase* db) override {
        return zq::openGlobalAreasRecord(out, mode, db);
    }
    Korv::ErrorStatus openGroupingManager(ZevaDbAreasGroupingManager*& out, KvDb::OpenMode mode) override {
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        if (db == nullptr) return Korv::eNoDrawing;
        return zq::openGlobalAreasEntryAs(ZevaDbAreasGroupingManager::recordKey(), out, mode, db);
    }
    Korv::ErrorStatus getRoomGroupInfo(bool& out) override {
        return readSwitch(out, &ZevaDbGlobalAreasRecord::roomGroupInfo);
    }
    Korv::ErrorStatus getGroupAutoUpdate(bool& out) override {
        return readSwitch(out, &ZevaDbGlobalAreasRecord::groupAutoUpdate);
    }
    Korv::ErrorStatus getGroupHatching(bool& out) override {
        return readSwitch(out, &ZevaDbGlobalAreasRecord::groupHatching);
    }
    Korv::ErrorStatus getSelHatchAll(bool& out) override {
        return readSwitch(out, &ZevaDbGlobalAreasRecord::selHatchAll);
    }
    Korv::ErrorStatus getSelHatchGroups(QzArray<KvDbObjectId>& ids) override {
        ZevaDbGlobalAreasRecord* record = nullptr;
        if (Korv::ErrorStatus es = openGlobalAreasRecord(record, KvDb::kForRead, nullptr); es != Korv::eOk) return es;
        const bool all = record->selHatchAll();
        if (!all) ids = record->selHatchGroups();
        record->close();
        return all ? Korv::eDataMissing : Korv::eOk;
    }
    Korv::ErrorStatus getSelHatchGroupsXRefPath(QzArray<KvDbHandle>& xrefHandles,
                                                QzArray<QzArray<KvDbHandle>>& paths) override {
        ZevaDbGlobalAreasRecord* record = nullptr;
        if (Korv::ErrorStatus es = openGlobalAreasRecord(record, KvDb::kForRead, nullptr); es != Korv::eOk) return es;
        xrefHandles = record->selHatchGroupsXRefHandles();
        paths = record->selHatchGroupsXRefPath();
        record->close();
        return Korv::eOk;
    }
    Korv::ErrorStatus setGroupAutoUpdate(bool value) override {
        return changeRecord([value](ZevaDbGlobalAreasRecord* r) { r->setGroupAutoUpdate(value); });
    }
    Korv::ErrorStatus setSelHatchAll(bool value) override {
        return changeRecord([value](ZevaDbGlobalAreasRecord* r) { r->setSelHatchAll(value); });
    }
    Korv::ErrorStatus setSelHatchGroups(const QzArray<KvDbObjectId>& ids, const QzArray<KvDbObjectId>& xrefIds,
                                        const QzArray<KvDbHandle>& handles, const QzArray<KvDbHandle>& xrefHandles,
                                        const QzArray<QzArray<KvDbHandle>>& paths) override {
        return changeRecord([&](ZevaDbGlobalAreasRecord* r) {
            r->setSelHatchGroups(ids);
            r->setSelHatchGroupsXRefs(xrefIds);
            r->setSelHatchGroupsHandles(handles);
            r->setSelHatchGroupsXRefHandles(xrefHandles);
            r->setSelHatchGroupsXRefPath(paths);
        });
    }
    Korv::ErrorStatus toggleRoomGroupInfo() override {
        return changeRecord([](ZevaDbGlobalAreasRecord* r) { r->setRoomGroupInfo(!r->roomGroupInfo()); });
    }
    Korv::ErrorStatus toggleGroupHatching() override {
        bool wasOff = false;
        const Korv::ErrorStatus es = changeRecord([&wasOff](ZevaDbGlobalAreasRecord* r) {
            wasOff = !r->groupHatching();
            r->setGroupHatching(wasOff);
        });
        if (es == Korv::eOk && wasOff) updateAllRoomGroups(false);
        return es;
    }

    bool hasGroupingAtPoint(const KvGePoint2d& pick, const KvGePoint2d& reference) override {
        return zq::groupingAtPoint(pick, reference);
    }
    const QzArray<roomId_XRefHandle>& selectedRooms() override { return mSelectedRooms; }
    void setSelectedRooms(const QzArray<roomId_XRefHandle>& rooms) override { mSelectedRooms = rooms; }
    void updateRoomGroups(const QzArray<roomId_XRefHandle>& extra) override {
        zq::hatchedRooms(&extra, mSelectedRooms);
    }
    void updateAllRoomGroups(bool clearOnly) override {
        ++gGroupUpdates;
        if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return;
        mSelectedRooms.RemoveAll();
        if (!clearOnly) zq::hatchedRooms(nullptr, mSelectedRooms);
    }

    void collectFreeAttributes(QzArray<CString>& texts) override {
        texts.RemoveAll();
        for (const KvDbObjectId& id : objectsOf(ZevaDbRoomGroup::desc())) {
            ZevaDbRoomGroup* group = nullptr;
            if (ZevaDbRoomGroup::open(group, id, KvDb::kForRead) != Korv::eOk) continue;
            FreeAttrs attrs;
            // A style that cannot be read adds none of its attributes; the object's own are still there.
            (void)getGroupFreeAttributes(group, attrs);
            group->close();
            for (INT_PTR i = 0; i < attrs.GetSize(); ++i) zq::addOnce(texts, attributeText(attrs[i]));
        }
        for (const KvDbObjectId& id : objectsOf(ZevaDbAreaRoom::desc())) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) continue;
            FreeAttrs attrs;
            // A style that cannot be read adds none of its attributes; the object's own are still there.
            (void)JnDbAreaRoomManager::instance().getRoomFreeAttributes(room, attrs);
            room->close();
            for (INT_PTR i = 0; i < attrs.GetSize(); ++i) zq::addOnce(texts, attributeText(attrs[i]));
        }
    }

    Korv::ErrorStatus mergeStyleFreeAttributes(JnDbAreaRoomGroupData& data, FreeAttrs& styleList) override {
        if (Korv::ErrorStatus es = styleAttributes(data.styleId(), styleList); es != Korv::eOk) return es;
        FreeAttrs merged = data.freeAttributes();
        JnDbAreaRoomDataManagerImp::mergeFreeAttributes(merged, styleList);
        data.setFreeAttributes(merged);
        return Korv::eOk;
    }

    Korv::ErrorStatus getStyleFreeAttributes(const KvDbObject* object, FreeAttrs& out) override {
        const ZevaDbRoomGroup* group = ZevaDbRoomGroup::cast(object);
        if (group == nullptr) return Korv::eBadInput;
        return styleAttributes(group->styleId(), out);
    }

    Korv::ErrorStatus getGroupFreeAttributes(const ZevaDbRoomGroup* group, FreeAttrs& out) override {
        out.RemoveAll();
        if (group == nullptr) return Korv::eBadInput;
        out.Append(group->freeAttributes());
        FreeAttrs style;
        const Korv::ErrorStatus es = getStyleFreeAttributes(group, style);
        if (es == Korv::eOk) JnDbAreaRoomDataManagerImp::mergeFreeAttributes(out, style);
        return es;
    }

private:
    static std::vector<KvDbObjectId> objectsOf(KvRxClass* cls) {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(cls, true, true, true, false, false, ids);
        return std::vector<KvDbObjectId>(ids.begin(), ids.end());
    }

    Korv::ErrorStatus readSwitch(bool& out, bool (ZevaDbGlobalAreasRecord::*get)() const) {
        ZevaDbGlobalAreasRecord* record = nullptr;
        const Korv::ErrorStatus es = openGlobalAreasRecord(record, KvDb::kForRead, nullptr);
        if (es != Korv::eOk) return es;
        out = (record->*get)();
        record->close();
        return Korv::eOk;
    }

    // Opens the working drawing's record for write, changes it and closes it.
    template <class Change>
    Korv::ErrorStatus changeRecord(Change change) {
        ZevaDbGlobalAreasRecord* record = nullptr;
        const Korv::ErrorStatus es = openGlobalAreasRecord(record, KvDb::kForWrite, nullptr);
        if (es != Korv::eOk) return es;
        change(record);
        record->close();
        return Korv::eOk;
    }

    Korv::ErrorStatus styleAttributes(const KvDbObjectId& styleId, FreeAttrs& out) {
        ZevaDbAreaRoomGroupStyle* style = nullptr;
        if (Korv::ErrorStatus es = ZevaDbAreaRoomGroupStyle::open(style, styleId, KvDb::kForRead); es != Korv::eOk)
            return es;
        JnDbAreaRoomGroupStyleData data;
        const Korv::ErrorStatus es = JnDbAreaRoomGroupManager::instance().getStyleData(style, data);
        style->close();
        if (es != Korv::eOk) return es;
        out = data.freeAttributes;
        return Korv::eOk;
    }

    // Runs `use` on the member's object (a group or a room), reading its file
    // (once in `files`) when it lies in another drawing; false when that file
    // cannot be read.
    template <class Use>
    static bool withMember(const SubRoom& m, zq::SideDrawings& files, Use use) {
        KvDbObjectId id = m.roomId;
        if (!m.xrefName.IsEmpty()) {
            const zq::SideDrawing& side = files.get(m.xrefName.GetString(), _SH_DENYWR);
            if (side.status() != Korv::eOk) return false;
            id = side.idOf(m.handle);
        }
        use(id);
        return true;
    }

    static void refreshTexts(SubRoom& m, zq::SideDrawings& files) {
        const bool read = withMember(m, files, [&m](const KvDbObjectId& id) {
            CString number = m.number, description = m.description, level = m.level;
            double area = m.area;
            if (zq::memberTexts(id, -1.0, true, number, description, level, area)) {
                m.number = number;
                m.description = description;
                m.level = level;
            }
            m.isAreaRoom = zq::isAreaRoom(id);
        });
        if (!read) {
            m.xrefMissing = true;
            return;
        }
        m.updated = true;
    }

    void filterMembers(JnDbAreaRoomGroupData& data) {
        if (data.filter() == 0 || data.subRooms().GetSize() == 0 || data.attribute().IsEmpty()) return;
        QzArray<SubRoom> members = data.subRooms();
        zq::SideDrawings files;
        for (INT_PTR i = 0; i < members.GetSize();) {
            bool keep = true;
            const bool read = withMember(members[i], files, [&](const KvDbObjectId& id) {
                QzArray<CString> texts;
                FreeAttrs attrs;
                ZevaDbRoomGroup* group = nullptr;
                ZevaDbAreaRoom* room = nullptr;
                if (ZevaDbRoomGroup::open(group, id, KvDb::kForRead) == Korv::eOk) {
                    // A style that cannot be read adds none of its attributes; the object's own are still there.
                    (void)getGroupFreeAttributes(group, attrs);
                    group->close();
                } else if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) == Korv::eOk) {
                    // A style that cannot be read adds none of its attributes; the object's own are still there.
                    (void)JnDbAreaRoomManager::instance().getRoomFreeAttributes(room, attrs);
                    room->close();
                } else {
                    keep = false;
                    return;
                }
                for (INT_PTR k = 0; k < attrs.GetSize(); ++k) texts.Add(attributeText(attrs[k]));
                keep = texts.contains(data.attribute());
            });
            if (!read || keep) ++i;
            else members.RemoveAt(i);
        }
        data.subRooms() = members;
    }

    Korv::ErrorStatus writeFreeAttributes(ZevaDbRoomGroup* group, const JnDbAreaRoomGroupData& data) {
        const FreeAttrs& all = const_cast<JnDbAreaRoomGroupData&>(data).freeAttributes();
        FreeAttrs styleList;
        for (INT_PTR i = 0; i < all.GetSize(); ++i) {
            if (all[i].kind != 1 && all[i].kind != 2) continue;
            JnDbAreaRoomGroupData::FreeAttr a = all[i];
            if (a.kind == 2) a.value = L"";
            styleList.Add(a);
        }
        group->setFreeAttributes(all);
        ZevaDbAreaRoomGroupStyle* style = nullptr;
        Korv::ErrorStatus result = ZevaDbAreaRoomGroupStyle::open(style, data.styleId(), KvDb::kForWrite);
        if (result != Korv::eOk) return result;
        JnDbAreaRoomGroupStyleData styleData;
        result = JnDbAreaRoomGroupManager::instance().getStyleData(style, styleData);
        if (result == Korv::eOk) {
            styleData.freeAttributes = styleList;
            result = JnDbAreaRoomGroupManager::instance().setStyleData(style, styleData);
        }
        style->close();
        // Every other group of the style takes the style's definitions now.
        for (const KvDbObjectId& id : objectsOf(ZevaDbRoomGroup::desc())) {
            if (id == group->objectId()) continue;
            ZevaDbRoomGroup* other = nullptr;
            if (ZevaDbRoomGroup::open(other, id, KvDb::kForRead) != Korv::eOk) continue;
            if (other->styleId() == data.styleId() && other->upgradeOpen() == Korv::eOk) {
                FreeAttrs attrs;
                // A style that cannot be read adds none of its attributes; the object's own are still there.
                (void)getGroupFreeAttributes(other, attrs);
                other->setFreeAttributes(attrs);
            }
            other->close();
        }
        return result;
    }

    ZevaDbRoomGroup* mCurrent = nullptr;
    QzArray<roomId_XRefHandle> mSelectedRooms;
};

// The style operations and the making of new groups.
class JnDbAreaRoomGroupStyleManagerImp : public JnDbAreaRoomGroupDataManagerImp {
public:
    bool createStyle(const JnDbAreaRoomGroupStyleData& data, KvDbObjectId& id) override {
        id = KvDbObjectId();
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        if (db == nullptr) return false;
        ZevaDictAreaRoomGroupStyle dict(db);
        if (!dict.isUsable() || data.description.IsEmpty()) return false;
        const KvDbObjectId found = dict.getAt(data.description.GetString());
        if (!found.isNull()) {
            id = found;
            return false;
        }
        KvRxObject* made = dict.recordClass() != nullptr ? dict.recordClass()->create() : nullptr;
        auto* style = ZevaDbAreaRoomGroupStyle::cast(made);
        if (style == nullptr) {
            delete made;
            return false;
        }
        KvDbObjectId added;
        if (dict.addNewRecord(data.description.GetString(), style, added) != Korv::eOk) {
            delete style;
            return false;
        }
        id = added;
        ZevaDbAreaRoomGroupStyle* open = nullptr;
        if (ZevaDbAreaRoomGroupStyle::open(open, added, KvDb::kForWrite) != Korv::eOk) return false;
        const Korv::ErrorStatus es = JnDbAreaRoomGroupManager::instance().setStyleData(open, data);
        open->close();
        return es == Korv::eOk;
    }

    Korv::ErrorStatus newStyle(const JnDbAreaRoomGroupStyleData& data, ZevaDbAreaRoomGroupStyle*& out) override {
        out = new (std::nothrow) ZevaDbAreaRoomGroupStyle;
        return setStyleData(out, data);
    }

    Korv::ErrorStatus getStyleData(const ZevaDbAreaRoomGroupStyle* style, JnDbAreaRoomGroupStyleData& data) override {
        if (style == nullptr) return Korv::eBadInput;
        if (!style->isReadEnabled()) return Korv::eNeedsReadOpen;
        data.description = style->extDescription();
        data.freeAttributes = style->freeAttributes();
        return Korv::eOk;
    }

    Korv::ErrorStatus setStyleData(ZevaDbAreaRoomGroupStyle* style, const JnDbAreaRoomGroupStyleData& data) override {
        if (style == nullptr) return Korv::eBadInput;
        if (!style->isWriteEnabled()) return Korv::eNeedsWriteOpen;
        const Korv::ErrorStatus es = style->setExtDescription(data.description);
        style->setFreeAttributes(data.freeAttributes);
        return es;
    }

    ZevaDbRoomGroup* newRoomGroup(const JnDbAreaRoomGroupData& data, bool create) override {
        if (!create) return nullptr;
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        if (db == nullptr) return nullptr;
        JnDbAreaRoomGroupData copy(data);
        auto* group = new (std::nothrow) ZevaDbRoomGroup;
        if (group == nullptr) return nullptr;
        group->setDatabaseDefaults(db);
        KvDbBlockTableRecord* space = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite);
        if (es == Korv::eOk) {
            es = space->appendKvDbEntity(group);
            space->close();
        }
        if (es != Korv::eOk) {
            delete group;
            return nullptr;
        }
        if (setRoomGroupData(group, copy) != Korv::eOk) return group;
        (void)JnDbAreaRoomGroupDisplayManager::instance().removeOverrides(group);
        return group;
    }
};

} // namespace

JnDbAreaRoomGroupManager::~JnDbAreaRoomGroupManager() = default;

JnDbAreaRoomGroupManager& JnDbAreaRoomGroupManager::instance() {
    static std::unique_ptr<JnDbAreaRoomGroupManager> holder(new JnDbAreaRoomGroupStyleManagerImp);
    return *holder;
}

int JnDbAreaRoomGroupManager::updateCount() { return gGroupUpdates; }

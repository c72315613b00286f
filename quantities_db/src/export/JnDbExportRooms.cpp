// Area rooms become spaces, room groups zones, and their styles space and zone styles;
// a space whose boundary fell apart into islands with holes is split.
#include <algorithm>
#include <cmath>
#include <memory>

#include "JnDbExportManagerImp.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbZone.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qelprofile/QelGeRing.h"

namespace {
// The log line of a failed conversion, formatted once with the host's status text.
std::wstring failureLine(const wchar_t* what, const KvDbHandle& handle, int status) {
    return std::wstring(L"The ") + what + L" with handle " + jnexport::hex(handle) +
           L" was not exported correctly! The export status is \"" +
           korvErrorStatusText(static_cast<Korv::ErrorStatus>(status)) + L"\".";
}

// Area of a room the way the space should come out: the outline less every
// sub-area that does not add.
double roomArea(const ZevaDbAreaRoom* room) {
    double area = room->profile().area();
    const QzArray<ZevaDbAreaRoom::SubAreaData>& subs = room->subAreas();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i)
        if (subs[i].sign != '+') area -= subs[i].profile.area();
    return area;
}

double spaceArea(KvDbObjectId spaceId) {
    QelDbSpace* space = nullptr;
    if (kvdbOpenObject(space, spaceId, KvDb::kForRead) != Korv::eOk) return 0.0;
    QelGeProfile p;
    const double area = space->getProfile(QelDbSpace::kBaseBoundaryWorld, p) == Korv::eOk ? p.area() : 0.0;
    space->close();
    return area;
}
} // namespace

void JnDbExportManagerImp::copyEntityProperties(const KvDbEntity* source, KvDbEntity* target) {
    if (source != nullptr && target != nullptr) zq::setPropertiesFrom(target, source);
}

int JnDbExportManagerImp::findOrMake(KvDbObjectId source, KvRxClass* targetClass, KvDbObjectId owner,
                                     KvDbObjectId& target) {
    if (findExported(source, target, targetClass)) return 0;
    target = KvDbObjectId();
    KvDbEntity* made = targetClass != nullptr ? KvDbEntity::cast(targetClass->create()) : nullptr;
    if (made == nullptr) return kNotMade;
    made->setDatabaseDefaults(owner.database());
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, owner, KvDb::kForWrite) != Korv::eOk) {
        delete made;
        return kNotMade;
    }
    const Korv::ErrorStatus es = block->appendKvDbEntity(target, made);
    block->close();
    if (es != Korv::eOk) {
        delete made;
        target = KvDbObjectId();
        return kNotMade;
    }
    made->close();
    return 0;
}

int JnDbExportManagerImp::exportAreaRoom(KvDbObjectId roomId) {
    exportLogLine((L"\nStart converting room: " + jnexport::hex(roomId.handle())).c_str());
    int status = 0;
    KvDbObjectId spaceId;
    CString number, name, material;
    ZevaDbAreaRoom* room = nullptr;
    QelDbSpace* space = nullptr;
    try {
        status = ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead);
        if (status == 0) status = findOrMake(roomId, QelDbSpace::desc(), room->blockId(), spaceId);
        if (status == 0) status = kvdbOpenObject(space, spaceId, KvDb::kForWrite);
        if (status == 0) {
            copyEntityProperties(room, space);
            if (!mSpaceLayerId.isNull()) (void)space->setLayer(mSpaceLayerId, true);
            number = room->roomNumber();
            name = room->description();
            QelDbDispProps* props = nullptr;
            getPlanDisplayProps(room, props);
            if (const ZevaDbDispPropsAreaRoom* rp = ZevaDbDispPropsAreaRoom::cast(props)) {
                const CString level(room->level().c_str());
                if (rp->addStoryToNumber()) number = level + L"-" + number;
                if (rp->addStoryToName()) name = level + L"-" + name;
            }
            if (props != nullptr) props->close();
            material = room->surfMaterialStyle();
            if (mOptions.material == 0) assignCatalogMaterial(space, material);
            else if (mOptions.material == 1) assignDrawingMaterial(space, material, mOptions.catalog);
            QelGeProfile outline;
            room->getProfile(outline, true);
            const KvGePoint2d start = outline.startPoint();
            (void)space->setEcs(
                qelarch::placement(KvGePoint3d(start.x, start.y, room->location().z), jnexport::rotationOf(room)));
            (void)space->setName(name);
            (void)space->setBoundaryMode(QelDbSpace::kBoundaryFromBase);
            const bool associative = room->getIsAutomatic() && mOptions.nonAssociative == 0;
            (void)space->setAssociative(associative);
            if (associative) mOptions.updateAssociative = 1;
            // A space left without its boundary is a room not exported: logged as failed.
            status = exportSpaceBoundary(room, space);
            KvDbObjectId styleTarget;
            const KvDbObjectId roomStyle = room->styleId();
            if (!findExported(roomStyle, styleTarget, QelDbSpaceStyle::desc())) {
                (void)exportAreaRoomStyle(roomStyle); // a failure is logged there; the space goes on
                (void)findExported(roomStyle, styleTarget, QelDbSpaceStyle::desc());
            }
            if (!styleTarget.isNull()) (void)space->setStyleId(styleTarget);
            if (mOptions.display == 0) copyDisplayOverrides(room, space);
            writeExportMarker(roomId, space, {});
            space->close();
            space = nullptr;
            (void)exportProperties(spaceId, number, name);
            if (mOptions.stampRoom == 0) createStamp(roomId, spaceId);
        }
        if (room != nullptr) {
            room->close();
            room = nullptr;
        }
        if (status == 0) {
            KvArray<KvDbObjectId> extra;
            splitSpace(roomId, spaceId, extra);
            for (int i = 0; i < extra.length(); ++i) {
                QelDbSpace* more = nullptr;
                if (kvdbOpenObject(more, extra[i], KvDb::kForWrite) != Korv::eOk) continue;
                if (mOptions.material == 0) assignCatalogMaterial(more, material);
                else if (mOptions.material == 1) assignDrawingMaterial(more, material, mOptions.catalog);
                writeExportMarker(roomId, more, {});
                more->close();
                (void)exportProperties(extra[i], number, name);
            }
            status = ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead);
            if (status == 0) {
                const double expected = roomArea(room);
                room->close();
                room = nullptr;
                // Relative to the room's area: spaces are moved and rebuilt, so an
                // absolute bound in square millimetres would report float noise.
                const double tolerance = std::max(1e-6, 1e-6 * std::fabs(expected));
                if (std::fabs(spaceArea(spaceId) - expected) > tolerance) status = kAreaDiffers;
            }
        }
    } catch (...) {
        if (status == 0) status = Korv::eInternalFailure;
    }
    if (space != nullptr) space->close();
    if (room != nullptr) room->close();
    if (status == kNotMade)
        exportLogLine((L"The Area Room with handle " + jnexport::hex(roomId.handle()) + L" was not exported!").c_str());
    else if (status == kAreaDiffers) {
        exportLogLine((L"The Area Room with handle " + jnexport::hex(roomId.handle()) +
                       L" and the exported space have different areas!")
                          .c_str());
        mOptions.areaMismatch = 1;
    } else if (status != 0) exportLogLine(failureLine(L"Area Room", roomId.handle(), status).c_str());
    exportLogLine((L"Created Space with handle: " + jnexport::hex(spaceId.handle())).c_str());
    exportLogLine(L"End export room");
    return status;
}

int JnDbExportManagerImp::exportRoomGroup(KvDbObjectId groupId) {
    exportLogLine((L"\nStart converting room group: " + jnexport::hex(groupId.handle())).c_str());
    int status = 0;
    KvDbObjectId zoneId;
    ZevaDbRoomGroup* group = nullptr;
    QelDbZone* zone = nullptr;
    try {
        status = ZevaDbRoomGroup::open(group, groupId, KvDb::kForRead);
        if (status == 0) status = findOrMake(groupId, QelDbZone::desc(), group->blockId(), zoneId);
        // Members are converted first (which may reopen the group for read).
        QzArray<JnDbAreaRoomGroupData::SubRoom> members;
        KvDbObjectId groupStyle;
        if (status == 0) {
            members = group->subRooms();
            groupStyle = group->styleId();
        }
        KvArray<KvDbObjectId> spaces, zones;
        std::vector<XrefKey> unresolved;
        auto take = [&](const XrefKey& key) {
            if (mAttached.count(key) != 0) return;
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, key.id, KvDb::kForRead) != Korv::eOk) return;
            const bool isSpace = obj->isA() == QelDbSpace::desc(), isZone = obj->isA() == QelDbZone::desc();
            obj->close();
            if (!isSpace && !isZone) return;
            mAttached.insert(key);
            (isSpace ? spaces : zones).append(key.id);
        };
        for (INT_PTR i = 0; status == 0 && i < members.GetSize(); ++i) {
            const JnDbAreaRoomGroupData::SubRoom& m = members[i];
            if (m.roomId.isNull()) continue;
            if (m.roomId.database() == groupId.database()) {
                if (mExportedBySource.count(m.roomId) == 0) {
                    KvDbObject* member = nullptr;
                    KvRxClass* cls = nullptr;
                    if (kvdbOpenObject(member, m.roomId, KvDb::kForRead) == Korv::eOk) {
                        cls = member->isA();
                        member->close();
                    }
                    if (cls == ZevaDbAreaRoom::desc()) (void)exportAreaRoom(m.roomId);
                    else if (cls == ZevaDbRoomGroup::desc() && m.roomId != groupId) (void)exportRoomGroup(m.roomId);
                }
                auto it = mExportedBySource.find(m.roomId);
                if (it != mExportedBySource.end())
                    for (int k = 0; k < it->second.length(); ++k) take(XrefKey{it->second[k], {}});
            } else {
                const XrefKey key = makeXrefKey(m.roomId, m.xrefHandle, m.refPath);
                auto it = mExportedByXrefSource.find(key);
                if (it == mExportedByXrefSource.end()) unresolved.push_back(key);
                else
                    for (const XrefKey& made : it->second) take(made);
            }
        }
        if (status == 0) status = kvdbOpenObject(zone, zoneId, KvDb::kForWrite);
        if (status == 0) {
            std::vector<XrefKey> earlier;
            if (readExportXrefSources(zone, earlier))
                for (const XrefKey& key : earlier) {
                    if (std::find(unresolved.begin(), unresolved.end(), key) != unresolved.end()) continue;
                    auto it = mExportedByXrefSource.find(key);
                    if (it != mExportedByXrefSource.end())
                        for (const XrefKey& made : it->second) take(made);
                }
            KvArray<KvDbObjectId> newSpaces, newZones;
            for (int i = 0; i < spaces.length(); ++i)
                if (!zone->containsSpace(spaces[i])) newSpaces.append(spaces[i]);
            for (int i = 0; i < zones.length(); ++i)
                if (!zone->containsZone(zones[i]) && zones[i] != zoneId) newZones.append(zones[i]);
            copyEntityProperties(group, zone);
            if (!mZoneLayerId.isNull()) (void)zone->setLayer(mZoneLayerId, true);
            (void)zone->setEcs(
                qelarch::placement(KvGePoint3d(group->startPoint().x, group->startPoint().y, group->location().z),
                                   jnexport::rotationOf(group)));
            (void)zone->setName(CString(group->description()));
            (void)zone->setIncludeSpaces(true);
            (void)zone->setIncludeZones(true);
            (void)zone->addSpaces(newSpaces);
            (void)zone->addZones(newZones);
            KvDbObjectId styleTarget;
            if (!findExported(groupStyle, styleTarget, QelDbZoneStyle::desc())) {
                (void)exportRoomGroupStyle(groupStyle); // a failure is logged there; the zone goes on
                (void)findExported(groupStyle, styleTarget, QelDbZoneStyle::desc());
            }
            if (!styleTarget.isNull()) (void)zone->setStyleId(styleTarget);
            if (mOptions.display == 0) copyDisplayOverrides(group, zone);
            writeExportMarker(groupId, zone, unresolved);
            const CString number(group->roomGroupNumber()), name(group->description());
            zone->close();
            zone = nullptr;
            (void)exportProperties(zoneId, number, name);
            if (mOptions.stampGroup == 0) createStamp(groupId, zoneId);
            const int held = [&] {
                QelDbZone* z = nullptr;
                if (kvdbOpenObject(z, zoneId, KvDb::kForRead) != Korv::eOk) return -1;
                const int n = z->numSpaces() + z->numZones();
                z->close();
                return n;
            }();
            if (held != static_cast<int>(members.GetSize())) status = kContentDiffers;
        }
    } catch (...) {
        if (status == 0) status = Korv::eInternalFailure;
    }
    if (zone != nullptr) zone->close();
    if (group != nullptr) group->close();
    if (status == kNotMade)
        exportLogLine(
            (L"The Room Group with handle " + jnexport::hex(groupId.handle()) + L" was not exported!").c_str());
    else if (status == kContentDiffers) {
        exportLogLine((L"The Room Group with handle " + jnexport::hex(groupId.handle()) +
                       L" and the exported zone have different content!")
                          .c_str());
        mOptions.areaMismatch = 1;
    } else if (status != 0) exportLogLine(failureLine(L"Room Group", groupId.handle(), status).c_str());
    exportLogLine((L"Created Zone with handle: " + jnexport::hex(zoneId.handle())).c_str());
    exportLogLine(L"End export room group");
    return status;
}

namespace {
// The style conversion shared by room and group styles.
template <class Manager>
void exportStyle(Manager& manager, KvDbObjectId sourceId, KvRxClass* targetClass, int& status) {
    QelDbDictRecord* source = nullptr;
    if (kvdbOpenObject(source, sourceId, KvDb::kForRead) != Korv::eOk) return;
    KvDbObjectId targetId;
    if (!manager.findExported(sourceId, targetId, targetClass)) {
        std::wstring name;
        const KvDbObjectId owner = source->ownerId();
        KvDbDictionary* parent = nullptr;
        if (kvdbOpenObject(parent, owner, KvDb::kForRead) == Korv::eOk) {
            (void)parent->nameAt(sourceId, name);
            parent->close();
        }
        QelDict dict(qelarch::styleDictionaryName(targetClass), targetClass, source->database());
        if (!dict.isUsable() || name.empty()) {
            status = JnDbExportManagerImp::kNoStyleDictionary;
            source->close();
            return;
        }
        targetId = dict.getAt(name.c_str());
        if (targetId.isNull()) {
            QelDbDictRecord* made = QelDbDictRecord::cast(targetClass->create());
            if (made == nullptr || dict.addNewRecord(name.c_str(), made, targetId) != Korv::eOk) {
                delete made;
                status = JnDbExportManagerImp::kNotMade;
                source->close();
                return;
            }
        }
    }
    QelDbDictRecord* target = nullptr;
    if (kvdbOpenObject(target, targetId, KvDb::kForWrite) == Korv::eOk) {
        (void)target->setDescription(source->description().c_str());
        if (manager.displayOption() == 0) manager.copyDisplayOverrides(source, target);
        manager.writeExportMarker(sourceId, target, {});
        target->close();
    }
    source->close();
}
} // namespace

int JnDbExportManagerImp::exportAreaRoomStyle(KvDbObjectId styleId) {
    int status = 0;
    try {
        exportStyle(*this, styleId, QelDbSpaceStyle::desc(), status);
    } catch (...) {
        status = Korv::eInternalFailure;
    }
    // A style left unconverted leaves its objects without the style: the log names it.
    if (status != 0) exportLogLine(failureLine(L"Room Style", styleId.handle(), status).c_str());
    return status;
}

int JnDbExportManagerImp::exportRoomGroupStyle(KvDbObjectId styleId) {
    int status = 0;
    try {
        exportStyle(*this, styleId, QelDbZoneStyle::desc(), status);
    } catch (...) {
        status = Korv::eInternalFailure;
    }
    // A style left unconverted leaves its objects without the style: the log names it.
    if (status != 0) exportLogLine(failureLine(L"Room Group Style", styleId.handle(), status).c_str());
    return status;
}

void JnDbExportManagerImp::splitSpace(KvDbObjectId roomId, KvDbObjectId spaceId, KvArray<KvDbObjectId>& extra) {
    extra.setLogicalLength(0);
    auto it = mExportedBySource.find(roomId);
    if (it != mExportedBySource.end()) {
        KvArray<KvDbObjectId> keep;
        for (int i = 0; i < it->second.length(); ++i) {
            const KvDbObjectId id = it->second[i];
            KvDbObject* obj = nullptr;
            bool isOtherSpace = false;
            if (id != spaceId && kvdbOpenObject(obj, id, KvDb::kForRead) == Korv::eOk) {
                isOtherSpace = obj->isA() == QelDbSpace::desc();
                obj->close();
            }
            if (isOtherSpace) jnexport::eraseObject(id);
            else keep.append(id);
        }
        it->second = keep;
    }
    QelDbSpace* space = nullptr;
    if (kvdbOpenObject(space, spaceId, KvDb::kForRead) != Korv::eOk) return;
    QelGeProfile boundary = space->baseBoundary();
    const KvDbObjectId owner = space->blockId();
    space->close();
    if (boundary.numRings() < 3) return;
    int main = 0;
    for (int i = 1; i < boundary.numRings(); ++i)
        if (boundary.ringAt(i)->area() > boundary.ringAt(main)->area()) main = i;
    std::vector<std::unique_ptr<QelGeRing>> islands, holes;
    for (int i = boundary.numRings() - 1; i >= 0; --i)
        if (i != main && boundary.ringAt(i)->area() >= 0.0) islands.emplace_back(boundary.detachRingAt(i));
    if (islands.empty()) return;
    for (int i = boundary.numRings() - 1; i >= 0; --i)
        if (boundary.ringAt(i)->area() < 0.0) holes.emplace_back(boundary.detachRingAt(i));
    // The main island (and every island that cannot become a space of its own) stays
    // in the given space, so no part of the room is lost.
    for (auto& island : islands) {
        QelGeProfile part;
        QelDbSpace* copy = nullptr;
        if (kvdbOpenObject(space, spaceId, KvDb::kForRead) == Korv::eOk) {
            copy = QelDbSpace::cast(space->clone());
            space->close();
        }
        std::vector<std::unique_ptr<QelGeRing>> inside;
        for (auto h = holes.begin(); h != holes.end();) {
            if ((*h)->relationTo(*island) == QelGeRing::kRelInside) {
                inside.push_back(std::move(*h));
                h = holes.erase(h);
            } else ++h;
        }
        part.takeRing(*island);
        for (auto& h : inside) part.takeRing(*h);
        KvDbObjectId newId;
        bool made = false;
        if (copy != nullptr && copy->setBaseBoundary(part) == Korv::eOk) {
            KvDbBlockTableRecord* block = nullptr;
            if (kvdbOpenObject(block, owner, KvDb::kForWrite) == Korv::eOk) {
                made = block->appendKvDbEntity(newId, copy) == Korv::eOk;
                block->close();
            }
        }
        if (made) {
            copy->close();
            extra.append(newId);
        } else {
            delete copy;
            boundary.takeRing(*island);
            for (auto& h : inside) holes.push_back(std::move(h));
        }
    }
    for (auto& h : holes) boundary.takeRing(*h);
    if (kvdbOpenObject(space, spaceId, KvDb::kForWrite) == Korv::eOk) {
        (void)space->setBaseBoundary(boundary);
        space->close();
    }
}

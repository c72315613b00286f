/// \file The room and building-part quantity XML files.
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"

#include <map>
#include <string>
#include <vector>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaXmlDocument.h"
#include "qelarch/QelDbWall.h"

using zeva::areas::XmlDocument;

namespace {

KvArray<KvDbObjectId> objectsOf(KvRxClass* cls) {
    KvArray<KvDbObjectId> ids;
    if (cls != nullptr)
        QzDbCacheManager::instance().getObjectsOfType(cls, true, false, false, false, false, ids);
    return ids;
}

bool saveOrReport(XmlDocument& doc, const CString& path) {
    if (doc.save(path)) return true;
    zeva::areas::printMessage(4036);
    return false;
}

} // namespace

JnUiQuaXMLOutput::JnUiQuaXMLOutput() = default;
JnUiQuaXMLOutput::~JnUiQuaXMLOutput() = default;

bool JnUiQuaXMLOutput::writeRoomXml(const CString& path) {
    XmlDocument doc;
    _xmlNode* drawing = doc.root("Drawing");
    XmlDocument::text(drawing, "Name", ZevaDbApp::getCurDwgPathAndName());
    const KvArray<KvDbObjectId> groups = objectsOf(ZevaDbRoomGroup::desc());
    for (int i = 0; i < groups.length(); ++i) {
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, groups[i], KvDb::kForRead) != Korv::eOk) continue;
        _xmlNode* node = XmlDocument::add(drawing, "RoomGroup");
        XmlDocument::handle(node, "Handle", groups[i].handle().value());
        XmlDocument::text(node, "Name", group->roomGroupNumber());
        XmlDocument::text(node, "Description", group->description());
        for (INT_PTR m = 0; m < group->subRooms().GetSize(); ++m) {
            _xmlNode* member = XmlDocument::add(node, "SubRoom");
            XmlDocument::handle(member, "Handle", group->subRooms()[m].handle.value());
            XmlDocument::text(member, "RoomNumber", group->subRooms()[m].number);
        }
        group->close();
    }
    const KvArray<KvDbObjectId> rooms = objectsOf(ZevaDbAreaRoom::desc());
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) continue;
        _xmlNode* node = XmlDocument::add(drawing, "Room");
        XmlDocument::handle(node, "Handle", rooms[i].handle().value());
        XmlDocument::text(node, "RoomNumber", CString(room->roomNumber().GetString()));
        XmlDocument::text(node, "Description", CString(room->description().GetString()));
        _xmlNode* floor = XmlDocument::add(node, "Floor");
        XmlDocument::text(floor, "Material", CString(room->floorFinish().GetString()));
        XmlDocument::number(floor, "Area", room->area());
        room->close();
    }
    return saveOrReport(doc, path);
}

bool JnUiQuaXMLOutput::writeBuildPartXml(const CString& path) {
    XmlDocument doc;
    _xmlNode* drawing = doc.root("Drawing");
    XmlDocument::text(drawing, "Name", ZevaDbApp::getCurDwgPathAndName());
    std::map<std::wstring, _xmlNode*> stories;
    const KvArray<KvDbObjectId> walls = objectsOf(QelDbWall::desc());
    for (int i = 0; i < walls.length(); ++i) {
        QelDbWall* wall = nullptr;
        if (kvdbOpenObject(wall, walls[i], KvDb::kForRead) != Korv::eOk) continue;
        std::vector<std::wstring> names;
        KvDbObjectIdArray storyIds;
        long long index = -1;
        (void)JnDbAreaStoryManager::instance().getStoryList(wall, names, storyIds, index);
        const CString story = index >= 0 && index < static_cast<long long>(names.size())
                                  ? CString(names[index].c_str())
                                  : CString();
        const double length = wall->length(), height = wall->baseHeight(), width = wall->width();
        wall->close();
        _xmlNode*& storyNode = stories[story.GetString()];
        if (storyNode == nullptr) {
            storyNode = XmlDocument::add(drawing, "Story");
            XmlDocument::text(storyNode, "Name", story);
        }
        _xmlNode* node = XmlDocument::add(storyNode, "Wall");
        XmlDocument::handle(node, "Handle", walls[i].handle().value());
        XmlDocument::number(node, "Length", length);
        XmlDocument::number(node, "Height", height);
        XmlDocument::number(node, "Width", width);
    }
    return saveOrReport(doc, path);
}

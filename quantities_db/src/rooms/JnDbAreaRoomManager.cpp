/// \file The area-room manager's singleton, its accessors, the style
/// operations, and the story naming of rooms.
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"

#include "display/ZevaComponentDrawing.h"

#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

QzAutoPtr<JnDbAreaRoomManager> JnDbAreaRoomManager::mInstance;

JnDbAreaRoomManager& JnDbAreaRoomManager::instance() {
    if (!mInstance) mInstance = QzAutoPtr<JnDbAreaRoomManager>(new JnDbAreaRoomStyleManagerImp);
    return *mInstance;
}

JnDbAreaRoomManager::~JnDbAreaRoomManager() = default;
JnDbAreaRoomStyleManagerImp::~JnDbAreaRoomStyleManagerImp() = default;

// ---- styles -------------------------------------------------------------------

Korv::ErrorStatus JnDbAreaRoomStyleManagerImp::getStyleData(const ZevaDbAreaRoomStyle* style,
                                                            JnDbAreaRoomStyleData& data) {
    if (style == nullptr) return Korv::eBadInput;
    if (!style->isReadEnabled()) return Korv::eNeedsReadOpen;
    data.description = style->extDescription();
    data.freeAttributes = style->freeAttributes();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAreaRoomStyleManagerImp::setStyleData(ZevaDbAreaRoomStyle* style,
                                                            const JnDbAreaRoomStyleData& data) {
    if (style == nullptr) return Korv::eBadInput;
    if (!style->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    const Korv::ErrorStatus es = style->setExtDescription(data.description);
    style->setFreeAttributes(data.freeAttributes);
    return es;
}

bool JnDbAreaRoomStyleManagerImp::createStyle(const JnDbAreaRoomStyleData& data, KvDbObjectId& id) {
    id = KvDbObjectId();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || data.name.IsEmpty()) return false;
    ZevaDictAreaRoomStyle dict(db);
    const KvDbObjectId found = dict.getAt(data.name.GetString());
    if (!found.isNull()) {
        id = found;
        return false;
    }
    auto* style = new ZevaDbAreaRoomStyle;
    KvDbObjectId added;
    if (dict.addNewRecord(data.name.GetString(), style, added) != Korv::eOk) {
        delete style;
        return false;
    }
    id = added;
    ZevaDbAreaRoomStyle* open = nullptr;
    if (kvdbOpenObject(open, added, KvDb::kForWrite) != Korv::eOk) return false;
    const Korv::ErrorStatus es = setStyleData(open, data);
    open->close();
    return es == Korv::eOk;
}

Korv::ErrorStatus JnDbAreaRoomStyleManagerImp::newStyle(const JnDbAreaRoomStyleData& data,
                                                        ZevaDbAreaRoomStyle*& style) {
    style = new ZevaDbAreaRoomStyle;
    return setStyleData(style, data);
}

ZevaDbAreaRoom* JnDbAreaRoomStyleManagerImp::newAreaRoom(const JnDbAreaRoomData& data, const void* flag) {
    if (flag == nullptr) return nullptr;
    JnDbAreaRoomData copy(data);
    auto room = std::make_unique<ZevaDbAreaRoom>();
    if (KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase()) room->setDatabaseDefaults(db);
    (void)writeRoomData(room.get(), copy); // a new room, not in a drawing: nothing refuses the write
    return room.release();
}

// ---- story naming -----------------------------------------------------------------

namespace {
// The first display-properties override of an object that is room display properties.
KvDbObjectId roomPropsOverride(const KvDbObject* object) {
    const int count = qeldisplay::numDispPropsOverrides(object);
    for (int i = 0; i < count; ++i) {
        const auto record = qeldisplay::dispPropsOverrideAt(object, i);
        if (record == nullptr) continue;
        ZevaDbDispPropsAreaRoom* props = nullptr;
        if (kvdbOpenObject(props, record->dispPropsId(), KvDb::kForRead) != Korv::eOk) continue;
        props->close();
        return record->dispPropsId();
    }
    return KvDbObjectId();
}
} // namespace

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getStoryNaming(const ZevaDbAreaRoom* room, bool& toName, bool& toNumber) {
    if (room == nullptr) return Korv::eBadInput;
    Korv::ErrorStatus result = Korv::eOk;
    // The room's own override, else its style's, else the drawing's default.
    KvDbObjectId propsId = roomPropsOverride(room);
    if (propsId.isNull()) {
        ZevaDbAreaRoomStyle* style = nullptr;
        result = kvdbOpenObject(style, room->styleId(), KvDb::kForRead);
        if (result == Korv::eOk) {
            propsId = roomPropsOverride(style);
            style->close();
            KvDbDatabase* db = room->database();
            if (propsId.isNull() && db != nullptr)
                propsId = QelDispRepManager::dispPropsFor(
                    nullptr, QelDispRepManager::getDispRep(db, ZevaDbDispRepAreaRoom::desc()));
        }
    }
    if (propsId.isNull()) return result;
    ZevaDbDispPropsAreaRoom* props = nullptr;
    result = kvdbOpenObject(props, propsId, KvDb::kForRead);
    if (result != Korv::eOk) return result;
    toName = props->addStoryToName();
    toNumber = props->addStoryToNumber();
    props->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getStoryNamingOfObject(const KvDbObjectId& roomId, bool& toName,
                                                                     bool& toNumber) {
    ZevaDbAreaRoom* room = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(room, roomId, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    const Korv::ErrorStatus result = getStoryNaming(room, toName, toNumber);
    room->close();
    return result;
}

bool JnDbAreaRoomDataManagerImp::isFieldPlottable(QelStreamKorv* stream, const ZevaDbDispField* field,
                                                  const KvDbEntity* entity) {
    // Only while plotting does the layer decide: a field on a layer that is not
    // plotted is left out (its own layer, else the layer of the object drawn).
    return zq::isComponentPlottable(stream, field, entity);
}

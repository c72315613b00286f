/// \file The area-room style data by name.
#include "ZevaAreasUi/JnUiAreaRoomStyleManager.h"

#include <memory>

#include "StyleDataByName.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {
std::unique_ptr<JnUiAreaRoomStyleManager>& roomStyleManagerHolder() {
    static std::unique_ptr<JnUiAreaRoomStyleManager> holder;
    return holder;
}

struct RoomStyleKind {
    using Dict = ZevaDictAreaRoomStyle;
    using Style = ZevaDbAreaRoomStyle;
    using Data = JnDbAreaRoomStyleData;
    static JnDbAreaRoomManager& manager() { return JnDbAreaRoomManager::instance(); }
    static KvRxClass* objectClass() { return ZevaDbAreaRoom::desc(); }
    static Korv::ErrorStatus open(Style*& style, const KvDbObjectId& id, KvDb::OpenMode mode) {
        return kvdbOpenObject(style, id, mode);
    }
};
} // namespace

JnUiAreaRoomStyleManager& JnUiAreaRoomStyleManager::instance() {
    std::unique_ptr<JnUiAreaRoomStyleManager>& holder = roomStyleManagerHolder();
    if (!holder) holder.reset(new JnUiAreaRoomStyleManager());
    return *holder;
}

JnUiAreaRoomStyleManager::~JnUiAreaRoomStyleManager() = default;

bool JnUiAreaRoomStyleManager::getStyleData(JnDbAreaRoomStyleData& data, const KvRxClass*) {
    return areasui::readStyleByName<RoomStyleKind>(data);
}

bool JnUiAreaRoomStyleManager::setStyleData(const JnDbAreaRoomStyleData& data) {
    return areasui::writeStyleByName<RoomStyleKind>(data);
}

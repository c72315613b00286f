/// \file The room-group style data by name.
#include "ZevaAreasUi/JnUiRoomGroupStyleManager.h"

#include <memory>

#include "StyleDataByName.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {
std::unique_ptr<JnUiRoomGroupStyleManager>& groupStyleManagerHolder() {
    static std::unique_ptr<JnUiRoomGroupStyleManager> holder;
    return holder;
}

struct RoomGroupStyleKind {
    using Dict = ZevaDictAreaRoomGroupStyle;
    using Style = ZevaDbAreaRoomGroupStyle;
    using Data = JnDbAreaRoomGroupStyleData;
    static JnDbAreaRoomGroupManager& manager() { return JnDbAreaRoomGroupManager::instance(); }
    static KvRxClass* objectClass() { return ZevaDbRoomGroup::desc(); }
    static Korv::ErrorStatus open(Style*& style, const KvDbObjectId& id, KvDb::OpenMode mode) {
        return ZevaDbAreaRoomGroupStyle::open(style, id, mode);
    }
};
} // namespace

JnUiRoomGroupStyleManager& JnUiRoomGroupStyleManager::instance() {
    std::unique_ptr<JnUiRoomGroupStyleManager>& holder = groupStyleManagerHolder();
    if (!holder) holder.reset(new JnUiRoomGroupStyleManager());
    return *holder;
}

JnUiRoomGroupStyleManager::~JnUiRoomGroupStyleManager() = default;

bool JnUiRoomGroupStyleManager::getStyleData(JnDbAreaRoomGroupStyleData& data) {
    return areasui::readStyleByName<RoomGroupStyleKind>(data);
}

bool JnUiRoomGroupStyleManager::setStyleData(const JnDbAreaRoomGroupStyleData& data) {
    return areasui::writeStyleByName<RoomGroupStyleKind>(data);
}

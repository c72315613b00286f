/// \file The area-room style data by name.
#include "ZevaAreasUi/JnUiAreaRoomStyleManager.h"

#include <memory>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {
std::unique_ptr<JnUiAreaRoomStyleManager>& roomStyleManagerHolder() {
    static std::unique_ptr<JnUiAreaRoomStyleManager> holder;
    return holder;
}

// The display properties being edited go into the style as well.
void applyCurrentDisplay(KvDbObject*& style) {
    QzDbDispPropsManager& display = JnDbAreaDisplayOperations::baseInstance();
    (void)display.saveCurrentContent();
    (void)display.applyToStyle(ZevaDbAreaRoom::desc(), style, false);
}
} // namespace

JnUiAreaRoomStyleManager& JnUiAreaRoomStyleManager::instance() {
    std::unique_ptr<JnUiAreaRoomStyleManager>& holder = roomStyleManagerHolder();
    if (!holder) holder.reset(new JnUiAreaRoomStyleManager());
    return *holder;
}

JnUiAreaRoomStyleManager::~JnUiAreaRoomStyleManager() = default;

bool JnUiAreaRoomStyleManager::getStyleData(JnDbAreaRoomStyleData& data, const KvRxClass*) {
    if (data.name.IsEmpty()) return false;
    ZevaDictAreaRoomStyle dict(kvdbHostApplicationServices()->workingDatabase());
    if (!dict.isUsable()) return false;
    KvDbObjectId id;
    if (dict.getIdExact(data.name.GetString(), id) != Korv::eOk || id.isNull()) return false;
    ZevaDbAreaRoomStyle* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) return false;
    (void)JnDbAreaRoomManager::instance().getStyleData(style, data);
    style->close();
    return true;
}

bool JnUiAreaRoomStyleManager::setStyleData(const JnDbAreaRoomStyleData& data) {
    if (data.name.IsEmpty()) return false;
    ZevaDictAreaRoomStyle dict(kvdbHostApplicationServices()->workingDatabase());
    if (!dict.isUsable()) return false;
    KvDbObjectId id;
    const Korv::ErrorStatus found = dict.getIdExact(data.name.GetString(), id);
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    if (found == Korv::eOk) {
        ZevaDbAreaRoomStyle* style = nullptr;
        if (kvdbOpenObject(style, id, KvDb::kForWrite) != Korv::eOk) return false;
        (void)manager.setStyleData(style, data);
        (void)style->setDescription(data.description.GetString());
        KvDbObject* object = style;
        applyCurrentDisplay(object);
        if (object != nullptr) object->close();
        return true;
    }
    if (found != Korv::eKeyAbsent) return false;
    ZevaDbAreaRoomStyle* created = nullptr;
    if (manager.newStyle(data, created) != Korv::eOk || created == nullptr) return false;
    std::unique_ptr<ZevaDbAreaRoomStyle> style(created);
    (void)style->setDescription(data.description.GetString());
    if (dict.addNewRecord(data.name.GetString(), style.get(), id) != Korv::eOk) return false;
    style.release();  // filed and closed by the dictionary
    ZevaDbAreaRoomStyle* filed = nullptr;
    if (kvdbOpenObject(filed, id, KvDb::kForWrite) != Korv::eOk) return true;
    KvDbObject* object = filed;
    applyCurrentDisplay(object);
    if (object != nullptr) object->close();
    return true;
}

/// \file The floor-area styles by name.
#include "ZevaAreasUi/JnUiAreaFloorStyleManager.h"

#include <memory>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace {
std::unique_ptr<JnUiAreaFloorStyleManager>& floorStyleManagerHolder() {
    static std::unique_ptr<JnUiAreaFloorStyleManager> holder;
    return holder;
}

// The display properties being edited go with the style.
void storeFloorDisplay(KvDbObject*& style) {
    QzDbDispPropsManager& display = JnDbAreaFloorDisplayManager::baseInstance();
    (void)display.saveCurrentContent();
    (void)display.applyToStyle(ZevaDbFloorArea::desc(), style, false);
}
} // namespace

JnUiAreaFloorStyleManager* JnUiAreaFloorStyleManager::instance() {
    std::unique_ptr<JnUiAreaFloorStyleManager>& holder = floorStyleManagerHolder();
    if (!holder) holder.reset(new JnUiAreaFloorStyleManager());
    return holder.get();
}

JnUiAreaFloorStyleManager::~JnUiAreaFloorStyleManager() = default;

bool JnUiAreaFloorStyleManager::getStyleData(JnDbAreaFloorStyleData& data, const KvRxClass*) {
    if (data.name.IsEmpty()) return false;
    ZevaDictAreaFloorStyle dict(kvdbHostApplicationServices()->workingDatabase());
    if (!dict.isUsable()) return false;
    KvDbObjectId id;
    if (dict.getIdExact(data.name.GetString(), id) != Korv::eOk || id.isNull()) return false;
    ZevaDbAreaFloorStyle* style = nullptr;
    if (ZevaDbAreaFloorStyle::open(style, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool read = zeva::unlessMissing(JnDbAreaFloorManager::instance().getStyleData(style, data)) == Korv::eOk;
    style->close();
    return read;
}

bool JnUiAreaFloorStyleManager::saveStyleData(const JnDbAreaFloorStyleData& data) {
    if (data.name.IsEmpty()) return false;
    ZevaDictAreaFloorStyle dict(kvdbHostApplicationServices()->workingDatabase());
    if (!dict.isUsable()) return false;
    KvDbObjectId id;
    const Korv::ErrorStatus found = dict.getIdExact(data.name.GetString(), id);
    JnDbAreaFloorManager& manager = JnDbAreaFloorManager::instance();
    if (found == Korv::eOk) {
        ZevaDbAreaFloorStyle* style = nullptr;
        if (ZevaDbAreaFloorStyle::open(style, id, KvDb::kForWrite) != Korv::eOk) return false;
        (void)manager.setStyleData(style, data);
        (void)style->setDescription(data.description.GetString());
        KvDbObject* object = style;
        storeFloorDisplay(object);
        if (object != nullptr) object->close();
        return true;
    }
    if (found != Korv::eKeyAbsent) return false;
    ZevaDbAreaFloorStyle* created = nullptr;
    if (manager.createStyle(data, created) != Korv::eOk || created == nullptr) {
        delete created;
        return false;
    }
    std::unique_ptr<ZevaDbAreaFloorStyle> style(created);
    (void)style->setDescription(data.description.GetString());
    if (dict.addNewRecord(data.name.GetString(), style.get(), id) != Korv::eOk) return false;
    style.release(); // filed and closed by the dictionary
    ZevaDbAreaFloorStyle* filed = nullptr;
    if (ZevaDbAreaFloorStyle::open(filed, id, KvDb::kForWrite) != Korv::eOk) return true;
    KvDbObject* object = filed;
    storeFloorDisplay(object);
    if (object != nullptr) object->close();
    return true;
}

/// \file Entry of the areas and quantities module: the library's DllMain, the
/// exported kvrxEntryPoint and the classes entered into the framework's class
/// list when the library's statics are constructed.
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDbModule.h"
#include "ZevaBaseDb/ZevaModuleEntry.h"

namespace {

HINSTANCE gModuleInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaDbAppQuantities* gApp = nullptr;

#define ZQ_CLASS_RECORD(CLASS_NAME, PARENT, NAME_ID, DESC_ID)                                                          \
    const QelAppClassRegistrar gRecord##CLASS_NAME(typeid(CLASS_NAME), typeid(PARENT), &CLASS_NAME::rxInit,            \
                                                   &CLASS_NAME::desc, &gModuleInstance, NAME_ID, DESC_ID);

ZQ_CLASS_RECORD(ZevaDbAppQuantities, QelAppMox, -1, -1)
ZQ_CLASS_RECORD(ZevaDbAreaRoom, QelDbGeo, 8069, 8584)
ZQ_CLASS_RECORD(ZevaDbRoomGroupQuery, QelQuery, -1, -1)
ZQ_CLASS_RECORD(ZevaDbAreaRoomQuery, QelQuery, -1, -1)
ZQ_CLASS_RECORD(ZevaDbFloorArea, QelDbGeo, 8071, 8588)
ZQ_CLASS_RECORD(ZevaDbRoomGroup, QelDbGeo, 8070, 8692)
ZQ_CLASS_RECORD(ZevaDbVB, QelDbGeo, 8137, 8587)
ZQ_CLASS_RECORD(ZevaDbQntMText, KvDbMText, 8280, 8690)
ZQ_CLASS_RECORD(ZevaDbQuantityId, QelDbGeo, 8062, 8589)
ZQ_CLASS_RECORD(ZevaDbSurfaceId, ZevaDbQuantityId, 8067, 8693)
#undef ZQ_CLASS_RECORD

} // namespace

ZevaDbAppQuantities* ZevaDbAppQuantities::getApp() { return gApp; }
HINSTANCE zq::moduleInstance() { return gModuleInstance; }
AFX_EXTENSION_MODULE* zq::extensionModule() { return &gExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaDbAppQuantities, gModuleInstance, gExtensionModule, gApp)

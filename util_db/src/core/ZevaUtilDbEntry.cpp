/// \file Entry of the utilities module: the library's DllMain, the exported kvrxEntryPoint and
/// the classes entered into the framework's class list when the library's statics are built.
#include "ZevaBaseDb/ZevaModuleEntry.h"
#include "ZevaUtilDb/ZevaDbAppD2utilities.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "core/ZevaUtilDbModule.h"
#include "kvdb/KvDbEntities.h"

namespace {

HINSTANCE gModuleInstance = nullptr;
AFX_EXTENSION_MODULE gExtensionModule;
ZevaDbAppD2utilities* gApp = nullptr;

// The application and the three entity classes with their local-name and description texts.
const QelAppClassRegistrar gRecordApp(typeid(ZevaDbAppD2utilities), typeid(QelAppMox), &ZevaDbAppD2utilities::rxInit,
                                      &ZevaDbAppD2utilities::desc, &gModuleInstance, -1, -1);
const QelAppClassRegistrar gRecordMarker(typeid(ZevaDbDetailMarker), typeid(KvDbPolyline), &ZevaDbDetailMarker::rxInit,
                                         &ZevaDbDetailMarker::desc, &gModuleInstance, 8278, 8585);
const QelAppClassRegistrar gRecordMText(typeid(ZevaDbMText), typeid(KvDbMText), &ZevaDbMText::rxInit,
                                        &ZevaDbMText::desc, &gModuleInstance, 8277, -1);
const QelAppClassRegistrar gRecordSymLine(typeid(ZevaDbSymLine), typeid(KvDbPolyline), &ZevaDbSymLine::rxInit,
                                          &ZevaDbSymLine::desc, &gModuleInstance, 8279, 8694);

} // namespace

ZevaDbAppD2utilities* ZevaDbAppD2utilities::getApp() { return gApp; }
HINSTANCE zu::moduleInstance() { return gModuleInstance; }
AFX_EXTENSION_MODULE* zu::extensionModule() { return &gExtensionModule; }

ZEVA_DEFINE_MODULE_ENTRIES(ZevaDbAppD2utilities, gModuleInstance, gExtensionModule, gApp)

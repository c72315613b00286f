/// \file The shared part of the database modules' application objects.
#include "ZevaBaseDb/ZevaDbModuleApp.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbRx.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"

ZevaDbModuleApp::ZevaDbModuleApp(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule)
    : QelAppMox(moduleName, instance, extensionModule, ZevaDbApp::resourceDllName(moduleName, instance)) {}

ZevaDbModuleApp::ZevaDbModuleApp(const wchar_t* moduleName, HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule,
                                 const QelLanguage& language)
    : QelAppMox(moduleName, instance, extensionModule, language) {}

void ZevaDbModuleApp::getRegistryInfo(QelRmCString& group, KorvApp::LoadReasons& reasons) {
    group = L"Trelvo Extensions";
    reasons = static_cast<KorvApp::LoadReasons>(KorvApp::kOnProxyDetection | KorvApp::kOnLoadRequest);
}

void ZevaDbModuleApp::unRegisterClasses() {
    unRegisterModuleClasses();
    zeva::dropModuleClassesFromDisplayTree(moduleInstance());
    QelAppMox::unRegisterClasses();
}

Korv::ErrorStatus ZevaDbModuleApp::registerServices() {
    if (Korv::ErrorStatus es = QelAppMox::registerServices(); es != Korv::eOk) return es;
    return registerAppServices();
}

void ZevaDbModuleApp::unRegisterServices() {
    QelAppMox::unRegisterServices();
    unRegisterAppServices();
}

void ZevaDbModuleApp::registerWithHost() {
    if (KvRxDynamicLinker* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
        linker->registerModule(appPacket());
    ZevaDbApp::registerAppLoader(moduleInstance(), moduleName(), KorvApp::kOnProxyDetection);
}

void ZevaDbModuleApp::registerDbModule() {
    registerWithHost();
    ZevaDbApp::addDbApplicationInstance(this, moduleName());
}

void ZevaDbModuleApp::attachService(KvRxClass* settingsClass, KvRxClass* serviceClass, KvRxObject* service) {
    // The replaced object is not ours to delete, so the answer is not kept.
    if (settingsClass != nullptr) (void)settingsClass->addX(serviceClass, service);
}

void ZevaDbModuleApp::detachService(KvRxClass* settingsClass, KvRxClass* serviceClass, const KvRxObject* service) {
    // The object taken off is `service`, which its maker deletes.
    if (settingsClass != nullptr && settingsClass->getX(serviceClass) == service)
        (void)settingsClass->delX(serviceClass);
}

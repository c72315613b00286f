/// \file The user-interface hub: announcements of plug-ins, demand-load command
/// registration and the reactor lists.
#include "ZevaBaseUi/ZevaUiApp.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/JnUiCmdBase.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "kvrx/KorvAppInfo.h"

JnDbDtlCompManager* ZevaUiApp::mpDtlCompManager = nullptr;
JnUiRcpManager* ZevaUiApp::mpRcpManager = nullptr;

void ZevaUiApp::addUiApplicationInstance(QelAppPvx* app, const CString& moduleName) {
    ZevaUiAppBase* base = ZevaUiAppBase::getApp();
    if (base == nullptr) return;
    base->uiApplications().Add(app);
    base->uiModuleNames().Add(moduleName);
    ZevaDbApp::setLoadedUiModules(base->uiModuleNames());
    if (!base->cmdObjects().empty())
        if (auto* cmd = dynamic_cast<JnUiCmdBase*>(base->cmdObjects().front())) cmd->registerModifyCommandOnce();
}

void ZevaUiApp::removeUiApplicationInstance(QelAppPvx* app) {
    ZevaUiAppBase* base = ZevaUiAppBase::getApp();
    if (base == nullptr) return;
    for (INT_PTR i = base->uiApplications().GetSize() - 1; i >= 0; --i) {
        if (base->uiApplications().GetAt(i) != app) continue;
        base->uiApplications().RemoveAt(i);
        base->uiModuleNames().RemoveAt(i);
    }
    ZevaDbApp::setLoadedUiModules(base->uiModuleNames());
}

void ZevaUiApp::registerCommand(const wchar_t* moduleName, const wchar_t* globalName, const wchar_t* localName) {
    KorvAppInfo info;
    info.setAppName(moduleName);
    // What the module's own registration wrote (path, description, load reasons) stays.
    (void)info.readFromRegistry();
    (void)info.writeToRegistry();
    (void)info.writeCommandNameToRegistry(globalName, localName);
}

void ZevaUiApp::registerDocumentReactor(QzUiReactor* reactor) {
    ZevaUiAppBase* base = ZevaUiAppBase::getApp();
    if (base != nullptr && base->docMgrReactor() != nullptr) base->docMgrReactor()->append(reactor);
}

void ZevaUiApp::registerEditorReactor(QzUiReactor* reactor) {
    ZevaUiAppBase* base = ZevaUiAppBase::getApp();
    if (base != nullptr && base->editorReactor() != nullptr) base->editorReactor()->append(reactor);
}

void ZevaUiApp::unregisterDocumentReactor(QzUiReactor* reactor) {
    ZevaUiAppBase* base = ZevaUiAppBase::getApp();
    if (base != nullptr && base->docMgrReactor() != nullptr) base->docMgrReactor()->remove(reactor);
}

void ZevaUiApp::unregisterEditorReactor(QzUiReactor* reactor) {
    ZevaUiAppBase* base = ZevaUiAppBase::getApp();
    if (base != nullptr && base->editorReactor() != nullptr) base->editorReactor()->remove(reactor);
}

/// \file The user-interface hub: announcements of plug-ins, demand-load command
/// registration and the reactor lists.
#include "ZevaBaseUi/ZevaUiApp.h"

#include <cwctype>
#include <set>
#include <string>
#include <utility>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/JnUiCmdBase.h"
#include "ZevaBaseUi/JnUiReactors.h"
#include "ZevaBaseUi/ZevaUiAppBase.h"
#include "kvrx/KorvAppInfo.h"
#include "kvwin/registry.h"

JnDbDtlCompManager* ZevaUiApp::mpDtlCompManager = nullptr;
JnUiRcpManager* ZevaUiApp::mpRcpManager = nullptr;

namespace {
// The modules whose demand-load record this load has written back, by registry folder: the
// record is read and written once per module load, and each further command adds only itself
// (rewriting the whole record per command made k commands cost k²/2 value writes).
std::set<std::pair<std::string, std::wstring>>& recordsWritten() {
    static std::set<std::pair<std::string, std::wstring>> written;
    return written;
}

std::pair<std::string, std::wstring> recordKey(const wchar_t* moduleName) {
    std::wstring name = moduleName != nullptr ? moduleName : L"";
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return {kvwin::registryFolder(), name};
}
} // namespace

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
        // A plug-in loaded again writes its record again.
        recordsWritten().erase(recordKey(base->uiModuleNames().GetAt(i).GetString()));
        base->uiApplications().RemoveAt(i);
        base->uiModuleNames().RemoveAt(i);
    }
    ZevaDbApp::setLoadedUiModules(base->uiModuleNames());
}

void ZevaUiApp::registerCommand(const wchar_t* moduleName, const wchar_t* globalName, const wchar_t* localName) {
    KorvAppInfo info;
    info.setAppName(moduleName);
    if (recordsWritten().insert(recordKey(moduleName)).second) {
        // What the module's own registration wrote (path, description, load reasons) stays.
        (void)info.readFromRegistry();
        (void)info.writeToRegistry();
    }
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

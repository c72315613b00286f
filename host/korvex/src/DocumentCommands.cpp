// Drawing commands of the script runner over the document manager: @new,
// @open, @save, @saveas, @close, and the documents' side of start and shutdown.
// Every loaded application hears kLoadDwgMsg after a drawing is opened or
// created, kSaveMsg before it is saved and kUnloadDwgMsg before it is closed.
#include "DocumentCommands.h"

#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvHostClasses.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "qelbase/QelHostHooks.h"

namespace kvhost {

namespace {

void sendToApplications(KvRx::AppMsgCode msg, KvApDocument* doc) {
    if (KvRxDynamicLinker* dl = KvRxDynamicLinker::instance()) dl->sendToAll(msg, doc);
}

bool statusError(Korv::ErrorStatus es, const wchar_t* what, std::wstring& error) {
    if (es == Korv::eOk) return true;
    error = std::wstring(what) + L" answered status " + std::to_wstring(static_cast<int>(es));
    return false;
}

KvApDocument* current(std::wstring& error) {
    KvApDocument* doc = kvDocManager()->curDocument();
    if (doc == nullptr) error = L"no drawing is open";
    return doc;
}

// Demand loading by command: the application registered for loading on
// command invocation whose command list holds the name (global or local).
bool loadApplicationOfCommand(const std::wstring& name) {
    std::wstring bare = name;
    while (!bare.empty() && (bare[0] == L'_' || bare[0] == L'.')) bare.erase(0, 1);
    for (const std::wstring& app : KorvAppInfo::registeredApplications()) {
        KorvAppInfo info(app.c_str(), nullptr);
        if (info.readFromRegistry() != KorvAppInfo::eOk) continue;
        if ((info.loadReason() & KorvApp::kOnCommandInvocation) == 0 || *info.moduleName() == 0) continue;
        for (const auto& cmd : info.commands()) {
            if (_wcsicmp(cmd.first.c_str(), bare.c_str()) != 0 && _wcsicmp(cmd.second.c_str(), bare.c_str()) != 0)
                continue;
            KvRxDynamicLinker* dl = KvRxDynamicLinker::instance();
            return dl != nullptr && dl->loadModule(info.moduleName(), true, true);
        }
    }
    return false;
}

} // namespace

void installDocumentCommands() {
    // Every host class name module code looks up exists from the start.
    kvcore::registerHostClassCatalogue();

    // A plain script line names a registered command; an unknown one loads the
    // application registered for it first. (The editor's input handling
    // replaces this executor once prompts exist.)
    setCommandExecutor([](Host&, const std::wstring& line, std::wstring& error) {
        size_t b = line.find_first_not_of(L" \t");
        if (b == std::wstring::npos) return true;  // Enter with nothing waiting
        size_t e = line.find_first_of(L" \t", b);
        std::wstring name = line.substr(b, e == std::wstring::npos ? std::wstring::npos : e - b);
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        if (!commands.lookupCmd(name.c_str()) && !loadApplicationOfCommand(name)) {
            error = L"unknown command: " + name;
            return false;
        }
        Korv::ErrorStatus es = commands.runCommand(name.c_str());
        if (es == Korv::eOk) return true;
        error = L"command " + name + L" answered status " + std::to_wstring(static_cast<int>(es));
        return false;
    });

    // Applications started while drawings are open run initDwg (and at their
    // stop exitDwg) once per drawing, with that drawing current.
    qel::setForEachDocument([](const std::function<void(void*)>& fn) {
        KvApDocManager* dm = kvDocManager();
        KvApDocument* previous = dm->curDocument();
        for (KvApDocument* doc : dm->documents()) {
            dm->setCurDocument(doc);
            fn(doc);
        }
        if (previous != nullptr) dm->setCurDocument(previous);
    });

    registerScriptCommand(L"new", [](Host&, const std::wstring&, std::wstring& error) {
        KvApDocument* doc = nullptr;
        if (!statusError(kvDocManager()->newDocument(doc), L"new drawing", error)) return false;
        sendToApplications(KvRx::kLoadDwgMsg, doc);
        return true;
    });
    registerScriptCommand(L"open", [](Host&, const std::wstring& path, std::wstring& error) {
        if (path.empty()) {
            error = L"@open needs a drawing file";
            return false;
        }
        KvApDocManager* dm = kvDocManager();
        const int before = dm->documentCount();
        KvApDocument* doc = nullptr;
        if (!statusError(dm->openDocument(path.c_str(), doc), (L"opening " + path).c_str(), error)) return false;
        // A drawing that was open already only became current again.
        if (dm->documentCount() > before) sendToApplications(KvRx::kLoadDwgMsg, doc);
        return true;
    });
    registerScriptCommand(L"save", [](Host&, const std::wstring&, std::wstring& error) {
        KvApDocument* doc = current(error);
        if (doc == nullptr) return false;
        sendToApplications(KvRx::kSaveMsg, doc);
        return statusError(kvDocManager()->saveDocument(doc), L"saving the drawing", error);
    });
    registerScriptCommand(L"saveas", [](Host&, const std::wstring& path, std::wstring& error) {
        if (path.empty()) {
            error = L"@saveas needs a file name";
            return false;
        }
        KvApDocument* doc = current(error);
        if (doc == nullptr) return false;
        sendToApplications(KvRx::kSaveMsg, doc);
        return statusError(kvDocManager()->saveDocumentAs(doc, path.c_str()), (L"saving as " + path).c_str(), error);
    });
    registerScriptCommand(L"close", [](Host&, const std::wstring&, std::wstring& error) {
        KvApDocument* doc = current(error);
        if (doc == nullptr) return false;
        sendToApplications(KvRx::kUnloadDwgMsg, doc);
        return statusError(kvDocManager()->closeDocument(doc), L"closing the drawing", error);
    });
}

void closeAllDocuments() {
    KvApDocManager* dm = kvDocManager();
    for (KvApDocument* doc : dm->documents()) {
        dm->setCurDocument(doc);
        sendToApplications(KvRx::kUnloadDwgMsg, doc);
        dm->closeDocument(doc);
    }
    qel::setForEachDocument(nullptr);
    setCommandExecutor(nullptr);
}

} // namespace kvhost

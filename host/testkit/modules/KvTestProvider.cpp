// Test module: attaches the answer service to its settings class in initApp
// and detaches it in exitApp. Logs its life on the transcript.
#include "KvTestIf.h"
#include "kvbase/transcript.h"
#include "qelbase/QelApp.h"
#include "qelbase/QelAppClassList.h"
#include "kvrx/KorvAppInfo.h"
#include "kvwin/modules.h"
#ifdef KVTEST_HAS_COMMANDS
#include "kvcore/KvEdCommandStack.h"
#endif

namespace {

HINSTANCE gInstance = nullptr;

class KvTestVarsProvider : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvTestVarsProvider);
};
KV_DEFINE_MEMBERS(KvTestVarsProvider, KvRxObject)

class AnswerImp : public KvTestIfAnswer {
public:
    int answer() const override { return 42; }
};

class ProviderApp : public QelAppMox {
public:
    ProviderApp() : QelAppMox(L"KvTestProvider", gInstance, nullptr, QelLanguage(L"de-DE")) {}
    void registerClasses() override {
        QelAppMox::registerClasses();
        mServiceClass = newKvRxClass(L"KvTestIfAnswer", L"KvRxObject");
        kvutPrintf(L"KvTestProvider: registerClasses\n");
    }
    void unRegisterClasses() override {
        kvutPrintf(L"KvTestProvider: unRegisterClasses\n");
        if (mServiceClass && kvrxFindKvRxClass(L"KvTestIfAnswer") == mServiceClass) deleteKvRxClass(mServiceClass);
        mServiceClass = nullptr;
        QelAppMox::unRegisterClasses();
    }
    KvRx::AppRetCode initApp() override {
        kvutPrintf(L"KvTestProvider: initApp\n");
        mImp = new AnswerImp();
        KvTestVarsProvider::desc()->addX(KvTestIfAnswer::desc(), mImp);
        // Demand loading by command: the record names the command and this file.
        wchar_t file[1024] = {0};
        GetModuleFileNameW(gInstance, file, 1024);
        KorvAppInfo info(L"KvTestProvider", file);
        info.setAppDesc(L"linker test module");
        info.setLoadReason(static_cast<KorvApp::LoadReasons>(KorvApp::kOnCommandInvocation | KorvApp::kOnLoadRequest));
        info.addCommand(L"KVTEST", L"KVTESTANSWER", L"KVTESTANTWORT");
        if (info.writeToRegistry() != KorvAppInfo::eOk) return KvRx::kRetError;
#ifdef KVTEST_HAS_COMMANDS
        Korv::ErrorStatus es =
            KvEdCommandStack::instance().addCommand(L"KVTEST", L"KVTESTANSWER", L"KVTESTANTWORT", KvEd::kModal, [] {
                kvutPrintf(L"KvTestProvider: command answer %d\n",
                           queryTestAnswer() ? queryTestAnswer()->answer() : -1);
            });
        if (es != Korv::eOk) return KvRx::kRetError;
#endif
        return QelAppMox::initApp();
    }
    KvRx::AppRetCode exitApp() override {
        kvutPrintf(L"KvTestProvider: exitApp\n");
#ifdef KVTEST_HAS_COMMANDS
        (void)KvEdCommandStack::instance().removeGroup(L"KVTEST"); // a group already gone is as good as removed
#endif
        delete KvTestVarsProvider::desc()->delX(KvTestIfAnswer::desc());
        mImp = nullptr;
        return QelAppMox::exitApp();
    }

    KvRx::AppRetCode initDwg() override {
        kvutPrintf(L"KvTestProvider: initDwg\n");
        return QelAppMox::initDwg();
    }
    KvRx::AppRetCode saveDwg() override {
        kvutPrintf(L"KvTestProvider: saveDwg\n");
        return QelAppMox::saveDwg();
    }
    KvRx::AppRetCode exitDwg() override {
        kvutPrintf(L"KvTestProvider: exitDwg\n");
        return QelAppMox::exitDwg();
    }

private:
    KvRxClass* mServiceClass = nullptr;
    AnswerImp* mImp = nullptr;
};

ProviderApp* gApp = nullptr;
const QelAppClassRegistrar gRecord(typeid(KvTestVarsProvider), typeid(KvRxObject), &KvTestVarsProvider::rxInit,
                                   &KvTestVarsProvider::desc, &gInstance);

} // namespace

extern "C" KV_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        gInstance = instance;
        kvutPrintf(L"KvTestProvider: attach\n");
        gApp = new ProviderApp();
    } else if (reason == DLL_PROCESS_DETACH) {
        kvutPrintf(L"KvTestProvider: detach\n");
        delete gApp;
        gApp = nullptr;
    }
    return TRUE;
}

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void* pkt) {
    return QelAppMox::entryDispatcher(gApp, msg, pkt);
}

// Called by KvTestLinked, which links this module like a feature module links
// the framework module.
extern "C" KV_EXPORT int kvTestProviderAnswer() { return queryTestAnswer() ? queryTestAnswer()->answer() : -1; }

// Test module: attaches the answer service to its settings class in initApp
// and detaches it in exitApp. Logs its life on the transcript.
#include "KvTestIf.h"
#include "kvbase/transcript.h"
#include "qelbase/QelApp.h"
#include "qelbase/QelAppClassList.h"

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
        return QelAppMox::initApp();
    }
    KvRx::AppRetCode exitApp() override {
        kvutPrintf(L"KvTestProvider: exitApp\n");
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

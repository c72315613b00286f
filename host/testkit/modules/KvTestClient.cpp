// Test module: requires KvTestProvider (and, when KVTEST_EXTRA_REQUIRED is set,
// that module too) and finds the provider's service by class name in initApp.
#include <cstdlib>

#include "KvTestIf.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "qelbase/QelApp.h"

namespace {

HINSTANCE gInstance = nullptr;

class ClientApp : public QelAppMox {
public:
    ClientApp() : QelAppMox(L"KvTestClient", gInstance, nullptr, QelLanguage(L"de-DE")) {}
    void getRequiredModules(QelRmCStringArray& names) override {
        names.Add(L"QelBase80");
        names.Add(L"KvTestProvider");
        if (const char* extra = std::getenv("KVTEST_EXTRA_REQUIRED"); extra && *extra)
            names.Add(kv::fromUtf8(extra).c_str());
    }
    KvRx::AppRetCode initApp() override {
        if (auto* linker = KvRxDynamicLinker::cast(kvrxSysRegistry()->at(L"DynamicLinker")))
            linker->registerModule(appPacket());
        KvTestIfAnswer* service = queryTestAnswer();
        if (service) kvutPrintf(L"KvTestClient: initApp answer %d\n", service->answer());
        else kvutPrintf(L"KvTestClient: initApp no service\n");
        return QelAppMox::initApp();
    }
    KvRx::AppRetCode exitApp() override {
        kvutPrintf(L"KvTestClient: exitApp\n");
        return QelAppMox::exitApp();
    }
};

ClientApp* gApp = nullptr;

} // namespace

extern "C" KV_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        gInstance = instance;
        kvutPrintf(L"KvTestClient: attach\n");
        gApp = new ClientApp();
    } else if (reason == DLL_PROCESS_DETACH) {
        kvutPrintf(L"KvTestClient: detach\n");
        delete gApp;
        gApp = nullptr;
    }
    return TRUE;
}

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void* pkt) {
    return QelAppMox::entryDispatcher(gApp, msg, pkt);
}

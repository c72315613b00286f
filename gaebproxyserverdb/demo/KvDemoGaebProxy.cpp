// Sample module of the catalogue proxy server, for the main job:
//   GAEBPROXY  creates the proxy object in its own server process (the program must be
//              registered), loads the DBD library of the Windows folder, sends one
//              "Edit" request through ProcessXML, prints the reply, frees the library,
//              releases the object and shows that the server process has ended.
#include "ZevaGaebProxyServer/IGaebProxyServer.h"
#include "kvbase/transcript.h"
#include "kvcom/comdef.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvrx/KvRxApp.h"
#include "kvwin/files.h"

namespace {

const wchar_t* const kEditRequest =
    L"<Request xmlns=\"http://dbd.trelvo.example/ProcessXML\">    <Edit/>    </Request>";

void showProxy(IGaebProxyServer* proxy) {
    wchar_t folder[260] = {};
    const UINT n = GetWindowsDirectoryW(folder, 260);
    const std::wstring library = std::wstring(folder, n) + L"\\dbdui.redirect.dll";
    BSTR path = SysAllocString(library.c_str());
    const HRESULT loaded = proxy->LoadApiLibrary(path);
    SysFreeString(path);
    kvutPrintf(L"GAEBPROXY: LoadApiLibrary(%s) = 0x%08X\n", library.c_str(), static_cast<unsigned>(loaded));
    _variant_t catalog, list;
    if (proxy->GetBTProductList(&list) == S_OK && list.vt == VT_BSTR)
        kvutPrintf(L"GAEBPROXY: product list %s\n", list.bstrVal);
    _variant_t request(kEditRequest), first, second, third;
    const HRESULT status = proxy->ProcessXML(&catalog, &request, &first, &second, &third);
    kvutPrintf(L"GAEBPROXY: ProcessXML(Edit) = %d, reply: %s\n", static_cast<int>(status),
               second.vt == VT_BSTR && second.bstrVal ? second.bstrVal : L"(none)");
    kvutPrintf(L"GAEBPROXY: FreeApiLibrary = %d\n", static_cast<int>(proxy->FreeApiLibrary()));
}

void gaebProxy() {
    const bool initialised = SUCCEEDED(CoInitialize(nullptr));
    IGaebProxyServer* proxy = nullptr;
    const HRESULT hr = CoCreateInstance(CLSID_GaebProxyServer, nullptr, CLSCTX_LOCAL_SERVER, IID_IGaebProxyServer,
                                        reinterpret_cast<void**>(&proxy));
    if (FAILED(hr) || proxy == nullptr) {
        kvutPrintf(L"GAEBPROXY: the proxy object could not be created (0x%08X).\n", static_cast<unsigned>(hr));
    } else {
        const int pid = kvcom::lastLocalServerProcess();
        kvutPrintf(L"GAEBPROXY: proxy object created in its own server process\n");
        showProxy(proxy);
        proxy->Release();
        int code = -1;
        if (kvcom::waitLocalServerEnd(pid, 10000, &code))
            kvutPrintf(L"GAEBPROXY: the server process has ended (exit code %d)\n", code);
        else kvutPrintf(L"GAEBPROXY: the server process is still running after the last release\n");
    }
    if (initialised) CoUninitialize();
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        if (KvEdCommandStack::instance().addCommand(L"KVDEMOGAEBPROXY", L"GAEBPROXY", L"GAEBPROXY", KvEd::kModal,
                                                    &gaebProxy) != Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOGAEBPROXY");
    }
    return KvRx::kRetOK;
}

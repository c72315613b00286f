#include "mfcx/module.h"

#include <algorithm>
#include <mutex>

#include "kvbase/transcript.h"
#include "kvwin/headless.h"

namespace {

std::recursive_mutex gMutex;
std::vector<CDynLinkLibrary*> gChain; // newest first
AFX_MODULE_STATE gState;
bool gStateReady = false;
int gMessageBoxAnswer = 0;

AFX_MODULE_STATE& state() {
    if (!gStateReady) {
        HMODULE exe = GetModuleHandleW(nullptr);
        if (!gState.m_hCurrentInstanceHandle) gState.m_hCurrentInstanceHandle = exe;
        if (!gState.m_hCurrentResourceHandle) gState.m_hCurrentResourceHandle = exe;
        gStateReady = true;
    }
    return gState;
}

} // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& st, HMODULE module) {
    if (!module) return FALSE;
    st.hModule = module;
    st.hResource = module;
    st.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& st, BOOL) {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    std::vector<CDynLinkLibrary*> mine;
    for (auto* l : gChain)
        if (l->m_hModule == st.hModule) mine.push_back(l);
    for (auto* l : mine) delete l; // the destructor leaves the chain
    st.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& st, BOOL system)
    : m_hModule(st.hModule), m_hResource(st.hResource), m_bSystem(system) {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    gChain.insert(gChain.begin(), this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE module, HINSTANCE resource)
    : m_hModule(module), m_hResource(resource), m_bSystem(FALSE) {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    gChain.insert(gChain.begin(), this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    gChain.erase(std::remove(gChain.begin(), gChain.end(), this), gChain.end());
}

namespace mfcx {

std::vector<CDynLinkLibrary*> resourceChain() {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    return gChain;
}

void setMessageBoxAnswer(int answer) {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    gMessageBoxAnswer = answer;
}

int standingMessageBoxAnswer() {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    return gMessageBoxAnswer;
}

} // namespace mfcx

HINSTANCE AfxLoadLibrary(LPCWSTR fileName) { return kvwin::loadModule(fileName, __builtin_return_address(0)); }

BOOL AfxFreeLibrary(HINSTANCE module) { return FreeLibrary(module); }

HINSTANCE AfxGetResourceHandle() {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    return state().m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE resource) {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    state().m_hCurrentResourceHandle = resource;
}

HINSTANCE AfxGetInstanceHandle() {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    return state().m_hCurrentInstanceHandle;
}

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    std::lock_guard<std::recursive_mutex> g(gMutex);
    return &state();
}

AFX_MODULE_STATE* AfxGetModuleState() { return AfxGetStaticModuleState(); }
AFX_MODULE_STATE* AfxGetAppModuleState() { return AfxGetStaticModuleState(); }
void AfxEnableControlContainer() {}

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
    if (kvwin::modalDriver()) return MessageBoxW(GetActiveWindow(), text, nullptr, type);
    kv::Transcript::instance().write(std::wstring(L"[message box] ") + (text ? text : L"") + L"\n");
    std::lock_guard<std::recursive_mutex> g(gMutex);
    if (gMessageBoxAnswer) return gMessageBoxAnswer;
    UINT buttons = type & MB_TYPEMASK;
    bool second = (type & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (buttons) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return second ? IDRETRY : IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    default: return IDOK;
    }
}

int AfxMessageBox(UINT promptId, UINT type, UINT) {
    CString text;
    if (!text.LoadString(promptId)) text.Format(L"(string %u)", promptId);
    return AfxMessageBox(text.GetString(), type);
}

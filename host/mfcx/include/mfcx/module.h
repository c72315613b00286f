#pragma once
// Module plumbing of MFC extension libraries: the extension-module record, the
// resource chain that CDynLinkLibrary joins, resource and instance handles,
// module state scopes and AfxMessageBox.
#include <vector>

#include "kvwin/modules.h"
#include "kvwin/msgbox.h"
#include "mfcx/CString.h"
#include "mfcx/collections.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
};

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
};

// Records the module in the extension-module record; FALSE for a null module.
KV_EXPORT BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
// Takes every CDynLinkLibrary of the module out of the resource chain.
KV_EXPORT void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// Joins a module to the resource chain (newest first) for its lifetime.
class KV_EXPORT CDynLinkLibrary : public CObject {
public:
    CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
    CDynLinkLibrary(HINSTANCE module, HINSTANCE resource);
    ~CDynLinkLibrary() override;
    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};

namespace mfcx {
// The resource chain, newest first: where strings and dialogs are looked for
// after the current resource handle.
KV_EXPORT std::vector<CDynLinkLibrary*> resourceChain();
// A standing answer for every following message box that no driver handler
// answers; 0 takes it back.
KV_EXPORT void setMessageBoxAnswer(int answer);
KV_EXPORT int standingMessageBoxAnswer();
} // namespace mfcx

// LoadLibraryW / FreeLibrary under MFC's names; a bare name is searched from
// the calling module's folder as LoadLibraryW does.
KV_EXPORT HINSTANCE AfxLoadLibrary(LPCWSTR fileName);
KV_EXPORT BOOL AfxFreeLibrary(HINSTANCE module);

KV_EXPORT HINSTANCE AfxGetResourceHandle();
KV_EXPORT void AfxSetResourceHandle(HINSTANCE resource);
KV_EXPORT HINSTANCE AfxGetInstanceHandle();
KV_EXPORT AFX_MODULE_STATE* AfxGetStaticModuleState();
KV_EXPORT AFX_MODULE_STATE* AfxGetModuleState();
KV_EXPORT AFX_MODULE_STATE* AfxGetAppModuleState();
KV_EXPORT void AfxEnableControlContainer();

// Module state scope; the stand-in has one module state, so it changes nothing.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE*) {}
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _kvCtlState(p)


// A message box of the application: with a UI driver installed it is a
// MessageBoxW that the driver answers. Without one it writes "[message box] text"
// to the transcript and returns the standing answer (mfcx::setMessageBoxAnswer),
// else the box's default button: IDOK, IDYES for yes/no boxes, IDNO when
// MB_DEFBUTTON2 is given to a yes/no box, IDRETRY.
KV_EXPORT int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
KV_EXPORT int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = UINT(-1));

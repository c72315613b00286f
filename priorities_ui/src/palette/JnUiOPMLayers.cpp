/// \file The layer entries, the keyboard-hook entry and the key filter.
#include <cwchar>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"
#include "kvcom/oleauto.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "kvwin/registry.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

namespace {

// 0 to 3: the slab add commands' justifications; 4: read the add dialog's again.
int gSlabJustification = 3;

CString currentLayerName() {
    CString name;
    // Without a current layer the name stays empty.
    (void)QzDbLayerManager_::instance().getCurrentLayerName(name);
    return name;
}

// The outermost active command ("" when none runs).
std::wstring outerCommand() {
    resbuf rb = {};
    if (kvedGetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR || rb.resval.rstring == nullptr) return L"";
    std::wstring names = rb.resval.rstring;
    kvutDelString(rb.resval.rstring);
    const size_t quote = names.find(L'\'');
    return quote == std::wstring::npos ? names : names.substr(0, quote);
}

bool isOneOf(const std::wstring& name, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* n : names)
        if (name == n) return true;
    return false;
}

// The option and its keyword go as one text: text sent while a command runs is read before
// what was sent earlier, so two sends would reach the prompts the wrong way round.
void sendLines(const CString& option, const CString& keyword) {
    KvApDocManager& docs = KvApDocManager::instance();
    if (docs.curDocument() == nullptr) return;
    const CString lines = option + L"\r" + keyword + L"\r";
    (void)docs.sendStringToExecute(docs.curDocument(), lines.GetString(), false, true, false);
}

int currentSlabJustification(bool roofSlab) {
    if (gSlabJustification == 4) {
        gSlabJustification = 3;
        if (HKEY profile = QzRegistry_::openCurrentProfileRegistryKey(KEY_READ | KEY_WRITE)) {
            const std::wstring sub =
                std::wstring(L"Dialogs\\QelArchCore80") + (roofSlab ? L"-RoofSlabAdd" : L"-SlabAdd");
            HKEY dialog = nullptr;
            if (RegOpenKeyExW(profile, sub.c_str(), 0, KEY_READ, &dialog) == ERROR_SUCCESS) {
                DWORD value = 0;
                DWORD size = sizeof(value);
                DWORD type = 0;
                if (RegQueryValueExW(dialog, L"Justify", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                        ERROR_SUCCESS &&
                    type == REG_DWORD)
                    gSlabJustification = static_cast<int>(value);
                RegCloseKey(dialog);
            }
            RegCloseKey(profile);
        }
    }
    return gSlabJustification;
}

// Types the justification option and the keyword after the current justification.
void cycleSlabJustification(const std::wstring& command) {
    const bool roofSlab = command.find(L"ROOF", 1) != std::wstring::npos;
    const int state = currentSlabJustification(roofSlab);
    UINT keyword = 2011; // a justification of its own: the option once more
    switch (state) {
    case 0:
        keyword = 2008;
        gSlabJustification = 1;
        break;
    case 1:
        keyword = 2009;
        gSlabJustification = 2;
        break;
    case 2:
        keyword = 2010;
        gSlabJustification = 3;
        break;
    case 3:
        keyword = 2007;
        gSlabJustification = 0;
        break;
    default: break;
    }
    sendLines(zeva::priorities::text(2011), zeva::priorities::text(keyword));
}

// F1 during one of the system's commands runs its help transparently.
bool helpKey() {
    CWnd* frame = kvedGetKorvFrame();
    // While no window is active the main window has the keyboard.
    const HWND active = ::GetActiveWindow();
    if (frame == nullptr || (active != nullptr && active != frame->m_hWnd)) return true;
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return false;
    const std::wstring command = outerCommand();
    std::wstring group;
    if (command.empty() || !KvEdCommandStack::instance().lookupCmd(command.c_str(), &group)) return false;
    if (group.rfind(L"Zeva", 0) != 0) return false;
    QelRmCString helpCommand;
    (void)helpCommand.loadString(L"ZevaBaseUi", 10703);
    std::wstring text(256, L'\b');
    text += L"'";
    text += helpCommand.GetString();
    text += L"\n";
    COPYDATASTRUCT data{};
    data.dwData = 1;
    data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.c_str());
    (void)::SendMessageW(frame->m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    return true;
}

bool insertKey() {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return false;
    const std::wstring command = outerCommand();
    JnUiOPMHook* hook = zeva::priorities::hookEntry();
    if (hook == nullptr || hook->lastObject() == nullptr || !hook->inCreation()) return false;
    if (isOneOf(command, {L"QELSLABADD", L"QELROOFSLABADD", L"QELSLAB", L"QELROOFSLAB"})) {
        cycleSlabJustification(command);
        return true;
    }
    const IID* iid = nullptr;
    long last = 0; // the cycle runs 0 .. last and back to 0
    if (isOneOf(command, {L"QELWALLADD", L"QELWALL"})) {
        iid = &IID_IQelWallJustification;
        last = 3;
    } else if (isOneOf(command, {L"QELSCOLUMNADD", L"QELSBEAMADD", L"QELSBRACEADD", L"QELSMEMBER"})) {
        iid = &IID_IQelMemberJustification;
        last = 9;
    } else if (isOneOf(command, {L"QELSTAIRADD", L"QELSTAIR"})) {
        iid = &IID_IQelStairJustification;
        last = 2;
    }
    if (iid == nullptr) return false;
    // An object in the palette that does not offer the command's interface (the palette went on
    // to another object) gets the key passed on.
    IKvArchJustification* object = nullptr;
    if (FAILED(hook->lastObject()->QueryInterface(*iid, reinterpret_cast<void**>(&object))) || object == nullptr)
        return false;
    CWnd* frame = kvedGetKorvFrame();
    if (frame != nullptr) frame->SetFocus(); // the drawing
    long justification = 0;
    if (SUCCEEDED(object->get_Justification(&justification))) {
        // A value outside the cycle is written back as it is.
        if (justification >= 0 && justification <= last) justification = justification == last ? 0 : justification + 1;
        (void)object->put_Justification(justification);
    }
    object->Release();
    hook->refreshPalette();
    CWnd* commandLine = kvedGetKorvDockCmdLine();
    if (commandLine == nullptr) commandLine = frame;
    if (commandLine != nullptr) commandLine->SetFocus();
    return true;
}

} // namespace

int zeva::priorities::slabJustificationState() { return gSlabJustification; }
void zeva::priorities::setSlabJustificationState(int state) { gSlabJustification = state; }

bool zeva::priorities::filterKeyMessage(MSG* message) {
    // Every message of the host's loop comes here: anything but these key-downs leaves at once.
    if (message == nullptr || message->message != WM_KEYDOWN) return false;
    switch (message->wParam) {
    case VK_F1: return helpKey();
    case VK_INSERT: return insertKey();
    case VK_RETURN:
    case VK_SPACE:
    case VK_ESCAPE:
        if (outerCommand().empty()) gSlabJustification = 4;
        return false;
    default: return false;
    }
}

// ---- the hook entry -----------------------------------------------------------------------

JnUiOPMHook::JnUiOPMHook() : JnUiOPMEntry({kDispId, VT_I2, 2011, 0, L"Custom property", -12, 21487, 513, 513, false}) {}

JnUiOPMHook::~JnUiOPMHook() {
    if (mLast != nullptr) mLast->Release();
}

HRESULT JnUiOPMHook::IsPropertyEnabled(IUnknown* object, BOOL* enabled) {
    if (enabled == nullptr) return E_POINTER;
    *enabled = FALSE;
    // The record keeps the object alive until the palette asks about the next one.
    if (object != nullptr) object->AddRef();
    if (mLast != nullptr) mLast->Release();
    mLast = object;
    Opened opened(*this, object, KvDb::kForRead);
    if (opened.entity() != nullptr) mInCreation = opened.entity()->database() == nullptr;
    return S_OK;
}

HRESULT JnUiOPMHook::SetCurrentValueData(IUnknown* object, const VARIANT /*value*/) {
    if (IDynamicPropertyNotify2* sink = notifySink()) (void)sink->OnChanged(object);
    return S_OK;
}

void JnUiOPMHook::refreshPalette() {
    if (IDynamicPropertyNotify2* sink = notifySink()) (void)sink->OnChanged(mLast);
}

// ---- current layer ------------------------------------------------------------------------

JnUiOPMCurrentLayer::JnUiOPMCurrentLayer()
    : JnUiOPMEntry({kDispId, VT_I4, 8005, 8011, L"Custom property", -12, 21487, 511, 514, true}) {}

HRESULT JnUiOPMCurrentLayer::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    value->vt = VT_I4;
    value->lVal = 1;
    {
        Opened opened(*this, object, KvDb::kForRead);
        if (opened.entity() != nullptr && CString(opened.entity()->layer().c_str()) == currentLayerName())
            value->lVal = mJustSet ? 1 : 0;
    }
    mJustSet = false;
    return S_OK;
}

HRESULT JnUiOPMCurrentLayer::SetCurrentValueData(IUnknown* object, const VARIANT value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    mJustSet = true;
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &value, 0, VT_I4)) || number.lVal != 0) return S_OK;
    mJustSet = false;
    KvAxDocLock lock;
    Opened opened(*this, object, KvDb::kForWrite);
    if (opened.entity() != nullptr) (void)opened.entity()->setLayer(currentLayerName().GetString(), true);
    return S_OK;
}

// ---- layer at creation --------------------------------------------------------------------

JnUiOPMLayer::JnUiOPMLayer()
    : JnUiOPMEntry({kDispId, VT_BSTR, 8006, 8014, L"Custom property", -12, 21487, 511, 514, false}) {}

HRESULT JnUiOPMLayer::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (value == nullptr) return E_POINTER;
    Opened opened(*this, object, KvDb::kForRead);
    if (opened.entity() != nullptr) {
        VariantInit(value);
        value->vt = VT_BSTR;
        value->bstrVal = SysAllocString(opened.entity()->layer().c_str());
    }
    return S_OK;
}

HRESULT JnUiOPMLayer::SetCurrentValueData(IUnknown* object, const VARIANT value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    VARIANT name;
    VariantInit(&name);
    if (FAILED(VariantChangeType(&name, &value, 0, VT_BSTR)) || name.bstrVal == nullptr) return S_OK;
    {
        Opened opened(*this, object, KvDb::kForWrite);
        if (opened.entity() != nullptr) (void)opened.entity()->setLayer(name.bstrVal, true);
    }
    VariantClear(&name);
    return S_OK;
}

HRESULT JnUiOPMLayer::GetCustomPropertyCtrl(VARIANT /*id*/, LCID /*lcid*/, BSTR* progId) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (progId == nullptr) return E_POINTER;
    *progId = SysAllocString(zeva::priorities::paletteControlId(L"Layer").GetString());
    return S_OK;
}

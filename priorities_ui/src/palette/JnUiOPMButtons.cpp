/// \file The display-properties, style-manager and original-size entries.
#include "ZevaPrioritiesUi/JnUiOPMPriorities.h"
#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"
#include "kvcom/oleauto.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelDbGeo.h"

namespace {

HRESULT textValue(UINT id, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(zeva::priorities::text(id).GetString());
    return S_OK;
}

HRESULT dialogLauncher(BSTR* progId) {
    if (progId == nullptr) return E_POINTER;
    *progId = SysAllocString(zeva::priorities::paletteControlId(L"DlgLaunch").GetString());
    return S_OK;
}

// The areas module's objects have display properties of their own dialogs; a class whose module
// is not loaded excludes nothing.
bool excludedFromDisplayProperties(const KvRxObject* object) {
    for (const wchar_t* name : {L"ZevaDbQuantityId", L"ZevaDbSurfaceId", L"ZevaDbAreaRoom", L"ZevaDbRoomGroup",
                                L"ZevaDbFloorArea", L"ZevaDbVB"}) {
        KvRxClass* cls = kvrxFindKvRxClass(name);
        if (cls != nullptr && object->isKindOf(cls)) return true;
    }
    return false;
}

} // namespace

// ---- original size ------------------------------------------------------------------------

JnUiOPMOriginalSize::JnUiOPMOriginalSize()
    : JnUiOPMEntry({kDispId, VT_I4, 8015, 8017, L"Original Size", 10019, 8016, 511, 272, true}) {}

void JnUiOPMOriginalSize::setDefaultValue(const VARIANT& value) { rememberDefault(value); }

HRESULT JnUiOPMOriginalSize::IsPropertyEnabled(IUnknown* /*object*/, BOOL* enabled) {
    if (enabled == nullptr) return E_POINTER;
    *enabled = FALSE;
    return S_OK;
}

HRESULT JnUiOPMOriginalSize::GetCurrentValueData(IUnknown* /*object*/, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    *value = getDefaultVal();
    return S_OK;
}

HRESULT JnUiOPMOriginalSize::SetCurrentValueData(IUnknown* /*object*/, const VARIANT value) {
    rememberDefault(value);
    return S_OK;
}

// ---- display properties -------------------------------------------------------------------

JnUiOPMDispProps::JnUiOPMDispProps()
    : JnUiOPMEntry({kDispId, VT_I4, 8008, 8013, L"Custom property", -12, 21487, 787, 787, false}) {}

HRESULT JnUiOPMDispProps::GetCurrentValueData(IUnknown* /*object*/, VARIANT* value) { return textValue(8009, value); }

HRESULT JnUiOPMDispProps::SetCurrentValueData(IUnknown* /*object*/, const VARIANT /*value*/) { return S_OK; }

HRESULT JnUiOPMDispProps::IsPropertyEnabled(IUnknown* object, BOOL* enabled) {
    if (enabled == nullptr) return E_POINTER;
    Opened opened(*this, object, KvDb::kForRead);
    *enabled = opened.entity() != nullptr && !excludedFromDisplayProperties(opened.entity()) ? TRUE : FALSE;
    return S_OK;
}

HRESULT JnUiOPMDispProps::GetCustomPropertyCtrl(VARIANT /*id*/, LCID /*lcid*/, BSTR* progId) {
    return dialogLauncher(progId);
}

// ---- style manager ------------------------------------------------------------------------

JnUiOPMStyleMgr::JnUiOPMStyleMgr()
    : JnUiOPMEntry({kDispId, VT_BSTR, 8007, 8012, L"Custom property", -12, 21487, 786, 786, false}) {}

HRESULT JnUiOPMStyleMgr::GetCurrentValueData(IUnknown* /*object*/, VARIANT* value) { return textValue(8010, value); }

HRESULT JnUiOPMStyleMgr::SetCurrentValueData(IUnknown* /*object*/, const VARIANT /*value*/) { return S_OK; }

HRESULT JnUiOPMStyleMgr::IsPropertyEnabled(IUnknown* /*object*/, BOOL* enabled) {
    if (enabled == nullptr) return E_POINTER;
    *enabled = FALSE;
    return S_OK;
}

HRESULT JnUiOPMStyleMgr::GetCustomPropertyCtrl(VARIANT /*id*/, LCID /*lcid*/, BSTR* progId) {
    return dialogLauncher(progId);
}

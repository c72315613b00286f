/// \file Palette pictures from bitmap resources.
#include "ZevaBaseUi/JnOPMSketch.h"

#include "kvwin/gdiextra.h"
#include "mfcx/module.h"

const wchar_t* JnOPMSketch::pictureControlProgId() { return L"QelX.QelPeCtrlPicture.8.2"; }

JnOPMSketch::JnOPMSketch() = default;
JnOPMSketch::~JnOPMSketch() = default;

HRESULT JnOPMSketch::loadImage(CPictureHolder& holder, UINT resourceId, IPictureDisp** picture, bool reload) {
    if (picture == nullptr) return E_POINTER;
    *picture = nullptr;
    if (holder.IsEmpty() || reload) {
        auto* bitmap = static_cast<HBITMAP>(LoadImageW(mInstance, MAKEINTRESOURCEW(static_cast<WORD>(resourceId)),
                                                       IMAGE_BITMAP, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
        if (bitmap == nullptr || !holder.CreateFromBitmap(bitmap, nullptr, TRUE)) return E_FAIL;
    }
    *picture = holder.GetPictureDispatch();
    return *picture != nullptr ? S_OK : E_POINTER;
}

HRESULT JnOPMSketch::GetCurrentValueData(IUnknown* object, VARIANT* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (value == nullptr || object == nullptr) return E_POINTER;
    IPictureDisp* picture = nullptr;
    const HRESULT hr = loadImage(mPicture, mBitmapId, &picture, false);
    if (SUCCEEDED(hr)) {
        VariantInit(value);
        value->vt = VT_DISPATCH;
        value->pdispVal = picture; // the reference loadImage handed out
    }
    return hr;
}

HRESULT JnOPMSketch::GetCustomPropertyCtrl(VARIANT, LCID, BSTR* progId) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (progId == nullptr) return E_POINTER;
    *progId = SysAllocString(pictureControlProgId());
    return S_OK;
}

HRESULT JnOPMSketch::IsFullView(VARIANT, VARIANT_BOOL* fullView, DWORD* rows) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (fullView == nullptr || rows == nullptr) return E_POINTER;
    *fullView = VARIANT_TRUE;
    *rows = 8;
    return S_OK;
}

HRESULT JnOPMSketch::IsPropertyEnabled(IUnknown* object, BOOL* enabled) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (object == nullptr || enabled == nullptr) return E_POINTER;
    *enabled = TRUE;
    return S_OK;
}

HRESULT JnOPMSketch::IsPropertyReadOnly(BOOL* readOnly) { return IsPropertyReadOnly(nullptr, readOnly); }

HRESULT JnOPMSketch::IsPropertyReadOnly(IUnknown*, BOOL* readOnly) {
    if (readOnly == nullptr) return E_POINTER;
    *readOnly = TRUE;
    return S_OK;
}

HRESULT JnOPMSketch::IsUnspecifiedAllowed(VARIANT, VARIANT_BOOL* allowed) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (allowed == nullptr) return E_POINTER;
    *allowed = VARIANT_FALSE;
    return S_OK;
}

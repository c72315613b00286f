#pragma once
/// \file A read-only property-palette entry that shows a picture from a bitmap
/// resource across the palette's full width, in the framework's picture control.
#include "kvbase/compat.h"
#include "kvdb/KvDbObject.h"
#include "mfcx/controls.h"
#include "qelbase/CQelDynamicProperty.h"

class QelDbEntity;

class KV_EXPORT JnOPMSketch : public CQelDynamicProperty {
public:
    /// The ProgID of the framework's picture control.
    static const wchar_t* pictureControlProgId();

    JnOPMSketch();

    /// The picture (VT_DISPATCH, its own reference); E_POINTER for a null
    /// object or output; the status of loading the picture otherwise.
    HRESULT GetCurrentValueData(IUnknown* object, VARIANT* value) override;
    HRESULT GetCustomPropertyCtrl(VARIANT id, LCID lcid, BSTR* progId) override;
    /// Full width, 8 rows.
    HRESULT IsFullView(VARIANT id, VARIANT_BOOL* fullView, DWORD* rows) override;
    HRESULT IsPropertyEnabled(IUnknown* object, BOOL* enabled) override;
    HRESULT IsPropertyReadOnly(BOOL* readOnly) override;
    virtual HRESULT IsPropertyReadOnly(IUnknown* object, BOOL* readOnly);
    HRESULT IsUnspecifiedAllowed(VARIANT id, VARIANT_BOOL* allowed) override;

    /// Set by the deriving plug-in: the bitmap resource and the module it is in.
    void setBitmap(UINT resourceId, HINSTANCE instance) {
        mBitmapId = resourceId;
        mInstance = instance;
    }

protected:
    ~JnOPMSketch() override;
    /// Loads the bitmap into the holder when it holds none (or `reload`) and
    /// hands out the picture. E_POINTER for a null output; E_FAIL when the
    /// bitmap cannot be loaded.
    HRESULT loadImage(CPictureHolder& holder, UINT resourceId, IPictureDisp** picture, bool reload);

    UINT mBitmapId = 0;
    HINSTANCE mInstance = nullptr;
    CPictureHolder mPicture;
};

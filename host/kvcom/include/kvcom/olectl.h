#pragma once
// Pictures as automation objects (what a palette shows as an image).
#include "kvcom/oleauto.h"
#include "kvwin/user.h"

typedef UINT_PTR OLE_HANDLE;
#define PICTYPE_BITMAP 1

class IPictureDisp : public IDispatch {
public:
    // The bitmap handle and its size in pixels.
    virtual HRESULT get_Handle(OLE_HANDLE* handle) = 0;
    virtual HRESULT get_Type(SHORT* type) = 0;
    virtual HRESULT get_Size(LONG* width, LONG* height) = 0;

protected:
    ~IPictureDisp() = default;
};

KV_EXPORT extern const IID IID_IPictureDisp;

namespace kvcom {
// A picture over a bitmap, with one reference for the caller. `own`: the
// picture deletes the bitmap when it goes. Null for a null bitmap.
KV_EXPORT IPictureDisp* createPicture(HBITMAP bitmap, bool own);
} // namespace kvcom

#include "kvcom/olectl.h"

#include "kvwin/gdi.h"

const IID IID_IPictureDisp = {0x7BF80981, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

namespace {

class Picture final : public IPictureDisp, private kvcom::RefCount {
public:
    Picture(HBITMAP bmp, bool own) : mBitmap(bmp), mOwn(own) {}
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IPictureDisp) return E_NOINTERFACE;
        *out = static_cast<IPictureDisp*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPWSTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT get_Handle(OLE_HANDLE* handle) override {
        if (!handle) return E_POINTER;
        *handle = reinterpret_cast<OLE_HANDLE>(mBitmap);
        return S_OK;
    }
    HRESULT get_Type(SHORT* type) override {
        if (!type) return E_POINTER;
        *type = PICTYPE_BITMAP;
        return S_OK;
    }
    HRESULT get_Size(LONG* width, LONG* height) override {
        if (!width || !height) return E_POINTER;
        BITMAP bm{};
        if (!::GetObjectW(mBitmap, sizeof(bm), &bm)) return E_FAIL;
        *width = bm.bmWidth;
        *height = bm.bmHeight;
        return S_OK;
    }

private:
    ~Picture() override {
        if (mOwn) ::DeleteObject(mBitmap);
    }
    HBITMAP mBitmap;
    bool mOwn;
};

} // namespace

namespace kvcom {
IPictureDisp* createPicture(HBITMAP bitmap, bool own) { return bitmap ? new Picture(bitmap, own) : nullptr; }
} // namespace kvcom

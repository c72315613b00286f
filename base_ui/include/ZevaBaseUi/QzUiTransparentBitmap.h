#pragma once
/// \file A bitmap of a resource module shown with one colour transparent, on
/// the button-face background: a window class of its own ("QzUiTransparentBitmap")
/// that dialog templates of the module can hold as a custom control.
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/CWnd.h"
#include "mfcx/gdi.h"

class KV_EXPORT QzUiTransparentBitmap : public CWnd, public QzUiAbstractProperty {
public:
    static constexpr const wchar_t* kClassName = L"QzUiTransparentBitmap";

    // Registers the window class for the module's resources (once); a failed
    // registration throws the resource exception.
    QzUiTransparentBitmap(unsigned int id, unsigned int bitmapId, CString moduleName, COLORREF transparent);
    ~QzUiTransparentBitmap() override;

    void setBitmapId(unsigned int bitmapId, CString moduleName, COLORREF transparent);
    unsigned int getBitmapId() const { return mBitmapId; }
    bool hasBitmap() const { return mBitmap.m_hObject != nullptr; }
    HINSTANCE resourceInstance() const { return mInstance; }

    BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context = nullptr) override;
    QzUiCompositeProperty* getComposite() override { return nullptr; }
    void exchangeData(CDataExchange* pDX) override;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CBitmap mBitmap;
    unsigned int mBitmapId = 0;
    HINSTANCE mInstance = nullptr;
    COLORREF mTransparent = 0;
};

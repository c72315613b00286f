#pragma once
/// \file The picture of one component of a parametric door and window assembly
/// (door, window or nothing), drawn over the button face with white as the
/// transparent colour and stretched to the whole window.
#include "kvbase/export.h"
#include "mfcx/CWnd.h"

class KV_EXPORT JnUiParamWDAPreviewWnd : public CWnd {
public:
    /// Loads the three pictures (1041 door, 1040 window, 1042 nothing); kind 0.
    JnUiParamWDAPreviewWnd();
    ~JnUiParamWDAPreviewWnd() override;

    /// 1 door, 2 window, anything else nothing; repaints the window.
    void setKind(int kind);
    int kind() const { return mKind; }
    /// Draws the picture of the kind into `dc` over the client rectangle; true.
    virtual bool drawPicture(HDC dc, const RECT& client);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    bool drawTransparent(HDC target);

    HBITMAP mDoor = nullptr, mWindow = nullptr, mEmpty = nullptr;
    HBITMAP mCurrent = nullptr;
    int mKind = 0;
};

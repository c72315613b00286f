#pragma once
/// \file The extended tooltip of grid cells ("QzExtTitleTip"); this version
/// draws its text plain.
#include "ZevaBaseUi/QzUiGridTitleTip.h"

class KV_EXPORT QzUiExtTooltip : public QzUiTipWindow {
public:
    QzUiExtTooltip();
    virtual BOOL Create(CWnd* owner);
    using CWnd::Create;
    // Shows the text at the rectangle (owner client coordinates) unless the
    // tip is shown already; nothing for an empty rectangle.
    void Show(CRect rect, const CString& text, int xOffset = 0, const RECT* hoverRect = nullptr,
              const LOGFONTW* font = nullptr, int format = 0);
};

#pragma once
/// \file The extended tooltip of grid cells ("QzExtTitleTip"): a rich text laid
/// out by the HTML drawer, placed below the cell (or where the desktop leaves
/// room), painted once when it is shown.
#include "ZevaBaseUi/QzUiExtToolTipHTMLDrawer.h"
#include "ZevaBaseUi/QzUiGridTitleTip.h"

class KV_EXPORT QzUiExtTooltip : public QzUiTipWindow {
public:
    QzUiExtTooltip();
    virtual BOOL Create(CWnd* owner);
    using CWnd::Create;
    /// Shows the text below `rect` (owner client coordinates), left-aligned with
    /// it; too wide for the desktop it ends at the rectangle's left edge (or is
    /// wrapped to the larger side, "<td width=auto" cells getting the available
    /// width less `widthReserve`, at least 1 pixel); too tall it goes above, or
    /// is clipped to the larger room. Only the hover area changes while the tip
    /// is shown or no window has the focus; nothing for an empty rectangle.
    /// `xOffset` and `font` are not used: the drawer's style sheet decides.
    void Show(CRect rect, const CString& text, int xOffset = 0, const RECT* hoverRect = nullptr,
              const LOGFONTW* font = nullptr, int widthReserve = 0);
    /// The title rectangle of the last display, moved to the origin.
    const CRect& titleRect() const { return mTitleRect; }
    QzUiExtToolTipHTMLDrawer& drawer() { return mDrawer; }

private:
    CRect mTitleRect;
    QzUiExtToolTipHTMLDrawer mDrawer;
};

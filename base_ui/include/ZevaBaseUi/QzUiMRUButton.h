#pragma once
/// \file A row of buttons offering the style names used last. The row is a
/// bound group (QzUiMRUButtonCollection) whose children are owner-drawn
/// buttons (QzUiMRUButton), each holding one name (empty: a free place) and a
/// pressed flag; the pressed button stands for the selected name. The owner
/// fills the row each time its dialog opens: select the name; when no button
/// has it, add it; then refresh.
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"

class KvRxClass;
class QzUiMRUButton;

class KV_EXPORT QzUiMRUButtonCollection : public QzUiCompositeProperty {
public:
    QzUiMRUButtonCollection(unsigned int id, const KvRxClass* styleClass);
    ~QzUiMRUButtonCollection() override;

    // Puts the name into the first free place, or at the front when all are taken
    // (the last name drops out), and presses its button; null without buttons.
    QzUiMRUButton* add(const CString& name);
    // Presses the button holding the name (display markers ignored, case counts).
    bool select(const CString& name);
    // Takes the name out; the following names move up.
    bool remove(const CString& name);
    void removeAll();
    void releaseAll();
    // Repaints the buttons and sets their tooltips (the style's description with a style class).
    void refresh();
    // Presses the button pressed before the last change again.
    void restoreLastSelection();
    CString getSelectedName() const;
    QzUiMRUButton* getButton(const CString& name) const;
    QzUiMRUButton* getLastPressed() const;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    unsigned int lastPressedId() const { return mLastPressedId; }
    unsigned int previousPressedId() const { return mPreviousPressedId; }
    const KvRxClass* styleClass() const { return mStyleClass; }

private:
    void setLastIdPressed(unsigned int id);
    // The buttons in child order (children of other kinds are skipped).
    QzUiMRUButton* buttonAt(INT_PTR position) const;
    QzUiMRUButton* buttonWithId(unsigned int id) const;

    unsigned int mLastPressedId = 0;
    unsigned int mPreviousPressedId = 0;
    const KvRxClass* mStyleClass;
};

class KV_EXPORT QzUiMRUButton : public CButton, public QzUiLeafProperty<CString> {
public:
    enum Mode { kText = 0, kImage = 1, kImageAndText = 2 };

    QzUiMRUButton(unsigned int id, Mode mode);
    ~QzUiMRUButton() override;

    bool isPressed() const { return mPressed; }
    void press(bool pressed) { mPressed = pressed; }
    // Repaints the whole button when it has a visible window.
    void refresh();
    void setTooltipText(const CString& text);
    const CString& tooltipText() const { return mTooltipText; }
    Mode mode() const { return mMode; }

    virtual void copyData(QzUiMRUButton* from);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void exchangeData(CDataExchange* pDX) override;
    void OnClicked();

protected:
    virtual void drawCustomText(const CRect& rect, CDC& dc, COLORREF background);
    virtual void drawCustomImage(const CRect& rect, CDC& dc, COLORREF background);
    // Draws the bitmap into the button at (x, y) with the pixels of `transparent` in the button's background.
    virtual void drawTransparentBmp(int x, int y, CBitmap* bitmap, COLORREF transparent);
    DECLARE_MESSAGE_MAP()

private:
    void drawFace(HDC dc, const CRect& item, bool sunken);
    void drawContent(CDC& dc, CRect item, bool sunken);

    Mode mMode;
    bool mPressed = false;
    CToolTipCtrl* mToolTip = nullptr;
    CString mTooltipText;
};

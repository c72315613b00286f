#pragma once
// The host toolkit's controls that module dialogs subclass: bitmap buttons,
// combo boxes with a most-recently-used part (line weights, plot-style names,
// angles) and numeric edits (whole numbers, reals, distances).
#include <vector>

#include "kvdb/KvDbLimits.h"
#include "mfcx/controls.h"

// A button that draws bitmaps of the resource module: up, down, focused, disabled.
class KV_EXPORT CWqUiOwnerDrawButton : public CButton {
public:
    // Subclasses control `id` of the parent and loads the bitmaps named after
    // the button's text with "U", "D", "F" and "X" appended (up is required).
    BOOL AutoLoad(UINT id, CWnd* parent);
    BOOL LoadBitmaps(LPCWSTR up, LPCWSTR down = nullptr, LPCWSTR focus = nullptr, LPCWSTR disabled = nullptr);
    // The button takes the size of its up bitmap.
    virtual void SizeToContent();
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    CSize bitmapSize() const;
    // Whether AutoLoad sizes the button to its bitmap (on by default).
    void SetAutoSizeToBitmap(BOOL on) { m_autoSize = on != FALSE; }
    // The size of the up bitmap (empty without one).
    CSize CalcBitmapSize() const { return bitmapSize(); }
    // Where the bitmap's top-left corner sits in the button; unset, it is centred.
    void SetBitmapOffsets(int x, int y) {
        m_offset = CPoint(x, y);
        m_hasOffset = true;
    }
    CPoint bitmapOffsets() const { return m_offset; }

protected:
    CBitmap m_up, m_down, m_focus, m_disabled;
    bool m_autoSize = true;
    bool m_hasOffset = false;
    CPoint m_offset;
};

// A bitmap button with a frame: its size is the bitmap's plus the frame on each side.
class KV_EXPORT CWqUiBitmapButton : public CWqUiOwnerDrawButton {
public:
    static constexpr int kFrame = 3;
    void SizeToContent() override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
};

// The toolkit's combo box (mouse moves are its own: tooltips hook them).
class KV_EXPORT CWqUiComboBox : public CComboBox {
public:
    void OnMouseMove(UINT flags, CPoint point);
    int mouseMoves() const { return m_mouseMoves; }

protected:
    int m_mouseMoves = 0;
    DECLARE_MESSAGE_MAP()
};

// A combo box whose list starts with the entries "by layer", "by block" (when
// switched on) and the most recently used values, then the fixed values.
class KV_EXPORT CKvUiMRUComboBox : public CWqUiComboBox {
public:
    // Fills the list: the special entries switched on, then AddFixedItems.
    virtual void AddItems();
    void SetUseByLayer(bool use) { m_byLayer = use; }
    void SetUseByBlock(bool use) { m_byBlock = use; }
    void SetUseOther(bool use) { m_other = use; }
    // Puts a value at the front of the recently used part (at most 8 kept);
    // answers its position in the list.
    int AddItemToMRU(const CString& text, DWORD_PTR data);
    virtual void OnDropDown();
    virtual void OnCloseUp();
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool dropped() const { return m_dropped; }

    static constexpr DWORD_PTR kByLayerData = static_cast<DWORD_PTR>(-1);
    static constexpr DWORD_PTR kByBlockData = static_cast<DWORD_PTR>(-2);
    static constexpr DWORD_PTR kOtherData = static_cast<DWORD_PTR>(-3);

protected:
    virtual void AddFixedItems() {}
    bool m_byLayer = false, m_byBlock = false, m_other = false, m_dropped = false;
    std::vector<std::pair<CString, DWORD_PTR>> m_mru;
};

// Line weights in hundredths of a millimetre (-1 by layer, -2 by block, -3 default).
class KV_EXPORT CKvUiLineWeightComboBox : public CKvUiMRUComboBox {
public:
    int FindItemByLineWeight(int lineWeight) const;
    int GetCurrentItemLineWeight() const;
    static CString lineWeightText(int lineWeight);

protected:
    void AddFixedItems() override;
};

class KV_EXPORT CKvUiPlotStyleNamesComboBox : public CKvUiMRUComboBox {
public:
    // The plot-style names of the drawing (default: "Normal").
    void SetPlotStyleNames(const std::vector<CString>& names) { m_names = names; }
    int FindItemByName(const CString& name) const { return FindStringExact(-1, name); }
    CString GetCurrentPlotStyleName() const;

protected:
    void AddFixedItems() override;
    std::vector<CString> m_names{CString(L"Normal")};
};

// Angles in degrees; the text is the angle in the user locale, the value in radians.
class KV_EXPORT CKvUiAngleComboBox : public CWqUiComboBox {
public:
    void AddItems();
    // False when the text is no angle.
    bool GetCurrentAngle(double& radians) const;
    void SetCurrentAngle(double radians);
};

// An edit for numbers. Kinds: 1 lengths (drawing units), 2 reals, 4 distances
// (drawing units), 8 whole numbers. Keys that cannot belong to the kind are
// dropped; the value is checked against the range.
class KV_EXPORT CKvUiNumericEdit : public CEdit {
public:
    enum Kind { kLength = 1, kReal = 2, kDistance = 4, kInteger = 8 };
    explicit CKvUiNumericEdit(int kind = kReal) : m_kind(kind) {}
    void SetKind(int kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }
    void SetRange(double minValue, double maxValue) {
        m_min = minValue;
        m_max = maxValue;
    }
    // False when the text is no number of the kind or lies outside the range.
    bool GetValue(double& value) const;
    void SetValue(double value);
    // The text as a number of the kind (no range check).
    static bool parse(const std::wstring& text, int kind, double& value);
    static std::wstring format(double value, int kind);
    void OnChar(UINT ch, UINT repeat, UINT flags);

protected:
    int m_kind;
    // Without a range of its own a field takes what a drawing holds (lengths, heights and
    // coordinates alike, kvdb/KvDbLimits.h).
    double m_min = -kvdb::kCoordinateLimit, m_max = kvdb::kCoordinateLimit;
    DECLARE_MESSAGE_MAP()
};

// The distance edit: a numeric edit of kind 4.
class KV_EXPORT CKvUiDistanceEdit : public CKvUiNumericEdit {
public:
    CKvUiDistanceEdit() : CKvUiNumericEdit(kDistance) {}
};

// The framework's exchange of a numeric edit with a length of the page: loading shows the
// value (format of the edit's kind), saving takes the text; a text that is no number of the
// kind, or lies outside the edit's range, tells the user and fails the exchange (the value
// stays as it was).
KV_EXPORT void DDX_KvLength(CDataExchange* dx, int id, CKvUiNumericEdit& edit, double& value);

// An angle in degrees (a real) checked against its range, 0 to 360 until set.
class KV_EXPORT CKvUiAngleEdit : public CKvUiNumericEdit {
public:
    CKvUiAngleEdit() : CKvUiNumericEdit(kReal) { SetRange(0.0, 360.0); }
};

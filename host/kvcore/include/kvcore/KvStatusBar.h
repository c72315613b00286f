#pragma once
/// \file Drawing status bars: each document has one, an ordered row of panes that plug-ins
/// insert, append and remove. The bar does not own its panes: who adds a pane removes it before
/// deleting it.
#include <string>
#include <vector>

#include "kvbase/export.h"

class KvApDocument;

/// One pane: the text it shows, a second text (its tooltip) and three switches.
class KV_EXPORT KvPane {
public:
    void setText(const wchar_t* text) { mText = text ? text : L""; }
    const wchar_t* text() const { return mText.c_str(); }
    void setToolTipText(const wchar_t* text) { mToolTip = text ? text : L""; }
    const wchar_t* toolTipText() const { return mToolTip.c_str(); }
    /// Shown (true) or left out of the bar's row.
    void setVisible(bool on) { mVisible = on; }
    bool visible() const { return mVisible; }
    /// Clickable (true) or shown greyed.
    void setEnabled(bool on) { mEnabled = on; }
    bool enabled() const { return mEnabled; }
    /// Its width follows its text (true) or stays as set.
    void setAutoWidth(bool on) { mAutoWidth = on; }
    bool autoWidth() const { return mAutoWidth; }

private:
    std::wstring mText, mToolTip;
    bool mVisible = false, mEnabled = false, mAutoWidth = false;
};

class KV_EXPORT KvDrawingStatusBar {
public:
    int count() const { return static_cast<int>(mPanes.size()); }
    /// Null outside 0 .. count − 1.
    KvPane* pane(int index) const;
    /// The pane's position, −1 when it is not in the bar.
    int index(const KvPane* pane) const;
    /// Inserts before the pane at `index` (at the end for an index at or past the count); the
    /// position, −1 for a null pane or one already in the bar. `update` refreshes the bar.
    int insert(int index, KvPane* pane, bool update);
    int append(KvPane* pane, bool update) { return insert(count(), pane, update); }
    /// False when the pane is not in the bar.
    bool remove(KvPane* pane, bool update);
    /// Redraws the bar's row; counted for tests.
    void refresh() { ++mRefreshes; }
    int refreshCount() const { return mRefreshes; }
    /// The visible panes' texts separated by " | ", as the row shows them.
    std::wstring rowText() const;

private:
    std::vector<KvPane*> mPanes;
    int mRefreshes = 0;
};

/// The document's drawing status bar (made with the document; null for null).
KV_EXPORT KvDrawingStatusBar* kvedDrawingStatusBar(KvApDocument* doc);
// Whether the host shows them: kvedDrawingStatusBarsVisible / kvedShowDrawingStatusBars
// (KvEdDisplay.h).

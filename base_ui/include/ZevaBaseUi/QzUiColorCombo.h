#pragma once
/// \file Bound combo boxes of colours: a palette index through the host's colour
/// combo box, and a colour of any kind through its true-colour combo box; with
/// their tooltip helpers.
#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "kvdb/KvCmColor.h"
#include "kvui/ColorCombos.h"

/// Tooltips of the colour combo box: its list texts and its window text.
class KV_EXPORT QzUiColorComboHelper : public QzUiComboHelper {
public:
    using QzUiComboHelper::QzUiComboHelper;
    CString GetItemText(int index) override;
    int GetListItemSpacer(int index) override;
    CString GetEditText() override;
};

/// Tooltips of the true-colour combo box: the list texts, and the name of the
/// chosen colour, placed after the colour swatch.
class KV_EXPORT QzUiTrueColorComboHelper : public QzUiComboHelper {
public:
    using QzUiComboHelper::QzUiComboHelper;
    CString GetItemText(int index) override;
    int GetListItemSpacer(int index) override;
    CString GetEditText() override;
};

/// A palette index (0 by block, 256 by layer, 1–255); 0 at first.
class KV_EXPORT QzUiColorCombo : public CKvUiColorComboBox, public QzUiLeafProperty<int> {
public:
    explicit QzUiColorCombo(unsigned int id);
    ~QzUiColorCombo() override;

    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }

    bool initialize() override;
    void exchangeData(CDataExchange* pDX) override;
    virtual void syncronizeData(CDataExchange* pDX);

    void OnDropDown() override;
    void OnCloseUp() override;

protected:
    void PreSubclassWindow() override;
    void OnSelChange();
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    QzUiColorComboHelper mHelper;
    bool showTooltips = true;
};

/// A colour of any kind. The int value stays 0; the colour is the value.
class KV_EXPORT QzUiTrueColorCombo : public CKvUiTrueColorComboBox, public QzUiLeafProperty<int> {
public:
    explicit QzUiTrueColorCombo(unsigned int id);
    ~QzUiTrueColorCombo() override;

    KvCmColor getTrueColor() const { return mColor; }
    /// Shown at the next exchange into the window.
    void setTrueColor(const KvCmColor& color) { mColor = color; }
    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }

    bool initialize() override;
    void exchangeData(CDataExchange* pDX) override;
    virtual void syncronizeData(CDataExchange* pDX);

    void OnDropDown() override;
    void OnCloseUp() override;

protected:
    void PreSubclassWindow() override;
    void OnSelChange();
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    QzUiTrueColorComboHelper mHelper;
    bool showTooltips = true;
    KvCmColor mColor;
};

#pragma once
/// \file A bound combo box of file paths: a loaded path that is not listed yet
/// becomes the first item.
#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiPathCombo : public CComboBox, public QzUiLeafProperty<CString> {
public:
    explicit QzUiPathCombo(unsigned int id);
    ~QzUiPathCombo() override;

    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }

    /// The value becomes its own old value. Always true.
    bool initialize() override;
    void exchangeData(CDataExchange* pDX) override;
    virtual void syncronizeData(CDataExchange* pDX);

protected:
    void PreSubclassWindow() override;
    void OnSelChange();
    void OnDropDown();
    void OnCloseUp();
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnMouseOver(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    QzUiComboHelper mHelper;
    bool showTooltips = true;
};

/// A file of that path exists and opens for reading with shared reading (the
/// handle is closed at once); false for a folder or a file held without shared reading.
KV_EXPORT bool isReadableFile(const CString& path);

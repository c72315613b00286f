#pragma once
/// \file A bound combo box of the styles of one style class in a drawing (null:
/// the working drawing), optionally with the names of attached references and
/// a filter of names. The sentinel name is never listed.
#include <functional>

#include "ZevaBaseUi/QzUiComboHelper.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class KvDbDatabase;
class KvRxClass;

class KV_EXPORT QzUiStyleCombo : public CComboBox, public QzUiLeafProperty<CString> {
public:
    using NameFilter = std::function<bool(const CString&)>;

    QzUiStyleCombo(unsigned int id, const KvRxClass* styleClass, bool withXRefStyles = false,
                   KvDbDatabase* drawing = nullptr, bool notifyOnCommit = true);
    ~QzUiStyleCombo() override;

    void setDatabase(KvDbDatabase* drawing) { mDrawing = drawing; }
    KvDbDatabase* getDatabase() const { return mDrawing; }
    // A null filter keeps the previous one.
    void setCallbackValidStyleName(NameFilter filter);
    const KvRxClass* getStyleClass() const { return mStyleClass; }
    void setShowTooltips(bool show) { showTooltips = show; }
    bool getShowTooltips() const { return showTooltips; }

    bool add(const CString& name);
    // Deletes the first item beginning with the name (ignoring case).
    bool remove(const CString& name);
    bool reInitialize(const KvRxClass* styleClass);

    bool initialize() override;
    void exchangeData(CDataExchange* pDX) override;
    virtual void syncronizeData(CDataExchange* pDX);

protected:
    void informTheParent(unsigned int code);
    void PreSubclassWindow() override;
    void OnSelChange();
    void OnCBSelendOk();
    void OnCBKillfocus();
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
    const KvRxClass* mStyleClass;
    bool mWithXRefStyles;
    bool mNotifyOnCommit;
    bool mBusy = false;
    KvDbDatabase* mDrawing;
    NameFilter mFilter;
};

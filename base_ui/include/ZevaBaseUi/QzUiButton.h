#pragma once
/// \file Buttons bound to an integer: the push, check and radio button
/// (its check state) and the owner-drawn bitmap button (1 shows it pushed in).
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "kvui/HostControls.h"
#include "mfcx/controls.h"
#include "qelbase/QelRmCString.h"

class KV_EXPORT QzUiButton : public CButton, public QzUiLeafProperty<int> {
public:
    QzUiButton(unsigned int id, bool fixForVista);
    ~QzUiButton() override;

    // Handle a click only after the button's own processing of the left-button
    // release, and never one produced from the keyboard.
    void setFixForVista(bool on) { mFixForVista = on; }
    // Count a click only while a left-button release is processed.
    void setIgnoreClickFromKey(bool on) { mIgnoreClickFromKey = on; }

    void exchangeData(CDataExchange* pDX) override;

protected:
    void OnClicked();
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void syncronizeData(CDataExchange* pDX);

    bool mFixForVista;
    bool mAcceptNotification = true;
    bool mInsideButtonUp = false;
    bool mIgnoreClickFromKey = false;
};

class KV_EXPORT QzUiBitmapButton : public CWqUiBitmapButton, public QzUiLeafProperty<int> {
public:
    explicit QzUiBitmapButton(unsigned int id);
    QzUiBitmapButton(unsigned int id, const CString& moduleName);
    ~QzUiBitmapButton() override;

    // Loads a bitmap of the localized resource module of `moduleName`; non-zero on success.
    int loadBitmap(const wchar_t* bitmapName, QelRmCString moduleName);
    void exchangeData(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnClicked();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CString mModuleName;
    CToolTipCtrl* mToolTip = nullptr;
};

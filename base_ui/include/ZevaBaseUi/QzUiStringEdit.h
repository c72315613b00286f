#pragma once
/// \file Bound text fields: the plain one and the one that checks its text as a
/// name. Both tell their container on every focus loss (and on Enter) after a
/// successful exchange of the dialog.
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "mfcx/controls.h"

// Bound to an edit control of the dialog template, although a static by class.
class KV_EXPORT QzUiStringEdit : public CStatic, public QzUiLeafProperty<CString> {
public:
    explicit QzUiStringEdit(unsigned int id);
    ~QzUiStringEdit() override;

    void exchangeData(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Binding and the multiple-selection text; false when the exchange ends there.
    bool beginExchange(CDataExchange* pDX);
    // The plain exchange of the text (the validating field saves through it).
    void syncronizeText(CDataExchange* pDX);
    void OnEditKillfocus();
    DECLARE_MESSAGE_MAP()

private:
    void syncronize(CDataExchange* pDX);
};

class KV_EXPORT QzUiStringEditValidate : public QzUiStringEdit {
public:
    explicit QzUiStringEditValidate(unsigned int id);
    ~QzUiStringEditValidate() override;

    void exchangeData(CDataExchange* pDX) override;
    // The result of the last name check.
    bool isValid() const { return valid; }

protected:
    void OnEditKillfocus();
    DECLARE_MESSAGE_MAP()

private:
    void syncronize(CDataExchange* pDX);
    bool valid = true;
};

#pragma once
/// \file Gives a style a keynote: typed, or picked from the registered keynote
/// service, with the keynote's text shown underneath.
#include "ZevaBaseUi/QzUiDialog.h"

class QzUiButton;
class QzUiStringEdit;
class QzUiStringStatic;

class KV_EXPORT QzUiDialogKeynotes : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 12037;
    static constexpr UINT kKeynoteEdit = 12210;
    static constexpr UINT kBrowseButton = 12211;
    static constexpr UINT kTextStatic = 12212;

    explicit QzUiDialogKeynotes(CWnd* parent);
    ~QzUiDialogKeynotes() override;

    void setKeynoteData(const CString& keynote, const CString& keynoteText);
    void getKeynoteData(CString& keynote, CString& keynoteText) const;
    bool isKeynoteChanged() const { return mChanged; }
    void resetKeynoteChanged() { mChanged = false; }

    unsigned getHelpId() override { return kTemplate + 12000; }
    BOOL OnInitDialog() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    void browseKeynote();
    void updateKeynoteText();

    CString mKeynote;
    CString mKeynoteText;
    bool mChanged = false;
    QzUiButton* mBrowse;
    QzUiStringEdit* mKeynoteEdit;
    QzUiStringStatic* mTextStatic;
};

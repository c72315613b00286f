#pragma once
/// \file Asks for the name and description under which settings are saved as a
/// style of a class; warns before an existing style is overwritten. It saves
/// nothing itself: the caller reads the accepted name with getData.
#include "ZevaBaseUi/QzUiDialog.h"

class KvDbDatabase;
class KvRxClass;
class QzUiStringComboBox;
class QzUiStringEdit;
class QzUiStringStatic;

class KV_EXPORT QzUiSaveDlg : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 10005;
    static constexpr UINT kNameCombo = 12109;
    static constexpr UINT kDescriptionEdit = 12111;
    static constexpr UINT kMessageStatic = 12128;

    // A null drawing lists the working drawing's styles.
    QzUiSaveDlg(const KvRxClass* styleClass, CWnd* parent, KvDbDatabase* drawing);
    ~QzUiSaveDlg() override;

    void setData(const CString& name, const CString& description);
    void getData(CString& name, CString& description);

    unsigned getHelpId() override { return kTemplate + 12000; }
    bool initialize() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnSaveCBEditUpdate();
    DECLARE_MESSAGE_MAP()

private:
    bool controlsExist() const;

    const KvRxClass* mStyleClass;
    CString mName;
    CString mDescription;
    KvDbDatabase* mDrawing;
    QzUiStringComboBox* mNameCombo;
    QzUiStringEdit* mDescriptionEdit;
    QzUiStringStatic* mMessage;
};

#pragma once
/// \file The nested sheet of the roof-window display-properties page for the other settings of
/// one display representation: the Others page always, and for model representations the
/// muntins page with a preview of the roof window and its muntins.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class JnUiMuntinPreviewGroup;
class JnUiRWOthersMain;
class JnUiRWOthersMuntin;
class QzDbPropsData;

class KV_EXPORT JnUiRWOthersSheet : public QzUiPropertySheet {
public:
    static constexpr unsigned kOthersPage = 10012, kMuntinsPage = 10011;

    JnUiRWOthersSheet(int shapeType, int windowType, const CString& representation, CWnd* parent, UINT selectPage,
                      UINT id);
    ~JnUiRWOthersSheet() override;

    /// The representation is the roof window's model representation or derived from it.
    static bool isModelRepresentation(const CString& representation);
    /// The record into the pages / the pages into the record; false for a null record.
    bool setData(QzDbPropsData* data);
    bool getData(QzDbPropsData* data);

    BOOL OnInitDialog() override;
    QelRmCString getHelpFileName() override;
    bool saveDialogSettings() override { return true; }
    bool restoreDialogSettings() override { return true; }
    void addPreviewGroup() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    JnUiRWOthersMain* othersPage() const;
    JnUiRWOthersMuntin* muntinsPage() const;
    JnUiMuntinPreviewGroup* previewGroup() const;

private:
    CString mRepresentation;
    bool mModel;
};

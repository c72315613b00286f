#pragma once
/// \file The style import and export dialog: styles of one class copied between
/// the working drawing and a style catalogue drawing, name clashes resolved
/// through the collision dialog. Imports happen in a transaction that OK commits
/// and Cancel rolls back; exports go into the catalogue, whose earlier state is
/// kept until the catalogue is closed.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/controls.h"

class KvRxClass;

class KV_EXPORT QzUiImportExportDialog : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 10000, kResizeLayout = 12038;
    static constexpr UINT kDrawingList = 12102, kCatalogList = 12103, kImportButton = 12073, kExportButton = 12074,
                          kBrowseButton = 12075, kDrawingCaption = 12194, kCatalogCaption = 12195,
                          kDrawingNameEdit = 12196, kPathCombo = 12141;

    /// `drawingName` names the side drawing a caller made the working drawing
    /// (side-drawing mode, `isCurrentDrawing` false); empty with true otherwise.
    QzUiImportExportDialog(const KvRxClass* styleClass, CWnd* parent, const CString& drawingName,
                           bool isCurrentDrawing);
    ~QzUiImportExportDialog() override;

    unsigned getHelpId() override { return kTemplate + 12000; }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    bool isCatalogModified() const { return catalogModified; }
    CString getExternalCatalog() const;
    CString getOldExternalCatalog() const;
    /// The names of `candidates` that `existing` holds move to `collisions`; true when there were any.
    static bool detectCollisions(const QzArray<CString>& existing, QzArray<CString>& candidates,
                                 QzArray<CString>& collisions);

protected:
    void OnSelchangeIdcListCurent();
    void OnSelchangeIdcListExternal();
    DECLARE_MESSAGE_MAP()

private:
    KvDb::DuplicateRecordCloning callCollisionAlertDialog(const QzArray<CString>& names);
    bool closeExternalCatalog(const CString& path);
    bool copyStyles(QzArray<CString>& names, const CString& source, const CString& target,
                    KvDb::DuplicateRecordCloning mode, bool direct);
    bool openExternalCatalog(const CString& path);
    bool updateListScrollBar(unsigned id);
    void setExternalCatalog(const CString& path);
    void updateExternalList(const CString& path);
    void swapSelectionState(int which);
    void updateDrawingList();
    void restoreExternalCatalog();
    void selectNewCatalog();
    void onBrowse();
    void onChangeExternalCatalog();
    void onImport();
    void onExport();
    void enableEndButtons(bool enable);
    static QzArray<CString> listNames(const CListBox& list, bool selectedOnly);

    const KvRxClass* styleClass;
    bool catalogModified = false;
    CString drawingName;
    bool isCurrentDrawing;
    CString initialCatalogPath;
    // Whether this dialog opened the catalogue now shown (and must close it again).
    bool catalogOpen = false;
    CListBox catalogList, drawingList;
};

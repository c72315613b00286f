#pragma once
/// \file The dialog of parametric door and window assembly styles: choose,
/// create, delete and edit a style of the drawing (standard or parametric kind,
/// grid, overall height, frame, mullions and three components), with the checks
/// that keep heights, parapets and the overall height consistent.
#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnUiParamWDAComponentGroup;
class QzUiCatalogGroup;

namespace zeva::window {
/// The parametric-only filter of the assembly style lists (set by the palette).
KV_EXPORT bool& onlyParametricStyles();
/// Whether a style name passes that filter: a null name never; with the filter
/// on only the names of parametric window-assembly styles of the drawing.
KV_EXPORT bool isParametricStyleName(const CString& name);
} // namespace zeva::window

class KV_EXPORT JnUiParamWDADialog : public JnUiDlgWorksheetModal {
public:
    explicit JnUiParamWDADialog(CWnd* parent);
    ~JnUiParamWDADialog() override;

    /// Before the dialog runs: the style selected at start.
    void setStyleName(const CString& name) { mCurrentName = name; }
    /// The style list shows that the selection's assemblies use different styles.
    void setStyleVaries();
    /// After OK: the chosen style and the current style name.
    void getSelectedStyle(KvDbObjectId& id, CString& name) const;
    /// The warnings 0 and 2 to 5 and the save question 1; the message box's answer, -1 for other codes.
    int showWarning(int code);

    /// 2 unchanged (nothing loaded), 3 not found, the read's status, 0 loaded; 15 without chooser.
    Korv::ErrorStatus loadStyle(bool force);
    /// Writes the record (asking first unless it comes from the chooser); 15 without chooser.
    Korv::ErrorStatus saveStyle(bool fromChooser, bool ask);
    /// A component's change taken into the record, or refused with its warning (false).
    bool onComponentChanged(unsigned int groupId, unsigned int code);
    /// The overall height, frame or mullion width changed: the components checked, the change undone when one does not
    /// fit.
    void onDimensionChanged(unsigned int fieldId);

    const JnDbAssemblyStyleData& record() const { return mRecord; }
    int saveAnswer() const { return mSaveAnswer; }
    const CString& currentStyleName() const { return mCurrentName; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return 1051 + 24000; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    void fillControls();
    void collectControls();
    void updateKindControls(bool parametric);
    void updateFrameControls();
    void updateMullionControls();
    void checkShownStyle();
    void onStyleDeleted();
    QzUiCatalogGroup* chooser() const;
    JnUiParamWDAComponentGroup* group(int position) const;
    int buttonValue(unsigned int id) const;
    void setButtonValue(unsigned int id, int value);
    double distValue(unsigned int id) const;
    double oldDistValue(unsigned int id) const;
    void setDistValue(unsigned int id, double value);
    bool allControls() const;

    JnDbAssemblyStyleData mRecord;
    CString mCurrentName;
    CString mStandardName;
    int mSaveAnswer = 0;
    // The last save was refused by the drawing (not a No at the question).
    bool mStoreRefused = false;
    bool mWarningShown = false;
};

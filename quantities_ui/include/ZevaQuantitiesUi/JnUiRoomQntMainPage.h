#pragma once
/// \file The main page of the room sheet (1017): the stored room calculation
/// (chooser 1091), its output (list 1079: workbook templates and the fixed
/// output kinds, described in 1073) and room range (1078), the selection
/// counts (1089, 1090) and the calculate (1069) and output (1071) buttons whose
/// work the sheet does.
#include <cstdint>

#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class QzUiCatalogGroup;
class JnUiRoomQntPropSheet;

class KV_EXPORT JnUiRoomQntMainPage : public QzUiPropertyPage {
public:
    JnUiRoomQntMainPage(const CString& moduleName, UINT templateId, UINT captionId);
    ~JnUiRoomQntMainPage() override;

    unsigned getHelpId() override { return getId() + 20000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    BOOL OnKillActive() override;
    void OnOK() override;

    void loadCalculation();
    /// False when the drawing did not take the calculation (said, and the page keeps its edits).
    bool saveCalculation();
    void updateOutputInfo();
    /// The save prompt: false when the user stays (Cancel).
    bool querySaveChanges();
    void confirmCalculationRun();
    /// With false: refused (false, button unchanged) within 0.2 s of the last enabling.
    bool enableCalculateButton(bool enable);
    void enableOutputButton(bool enable);
    void getTemplatePath(CString& path) const;
    bool removeDeletedCalculation();

    const CString& templateFolder() const { return mTemplateFolder; }
    /// The output's description: the fixed kinds' texts, a template's summary comments, else text 4005.
    CString outputDescription(const CString& output) const;
    QzUiCatalogGroup* chooser() const;
    JnUiRoomQntPropSheet* sheet() const;

private:
    bool mSwitching = false;
    CString mTemplateFolder;
};

namespace zeva::quantities {
/// The template folder of the room workbooks: the parent of the application
/// folder (given with or without its trailing backslash) followed by `relative`.
KV_EXPORT CString roomTemplateFolder(const CString& applicationFolder, const CString& relative);
} // namespace zeva::quantities

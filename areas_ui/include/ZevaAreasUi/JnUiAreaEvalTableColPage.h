#pragma once
/// \file The template page of the area evaluation: the template files of the
/// evaluation's folder (combo box 1168), the chosen template's description
/// (1129) and the output button (1167), whose click reaches the sheet.
#include "ZevaAreasUi/JnUiEvalPage.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiAreaEvalTableColPage : public JnUiEvalPage {
public:
    JnUiAreaEvalTableColPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId);
    ~JnUiAreaEvalTableColPage() override;

    /// The help topic of the owning sheet's evaluation type (0 without the sheet).
    unsigned getHelpId() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The folder below the output root whose template files the page lists.
    void setTemplateFolder(const CString& folder);
    const CString& templateFolder() const { return mFolder; }
    /// The folder followed by the chosen file name (the folder alone without the combo box).
    CString templatePath() const;
    /// The description of the chosen template: text 5071 for the XML entry, the
    /// comments of the file's summary, or text 4012 when it has none or cannot be read.
    CString getTemplateDescription() const;

private:
    void listTemplates();
    void showDescription();
    CString mFolder;
};

namespace zeva::areas {
/// The folder above the plug-in's base folder, without a trailing backslash
/// (template folders and the XML folder begin with one).
KV_EXPORT CString evaluationOutputRoot();
} // namespace zeva::areas

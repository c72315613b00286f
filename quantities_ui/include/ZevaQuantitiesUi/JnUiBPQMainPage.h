#pragma once
/// \file The main page of the building-part sheet (1015): the stored
/// building-part calculation, how it selects its building parts, its take-off
/// range and its output, and the calculate and output buttons whose work the
/// sheet does.
#include <cstdint>

#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class QzUiCatalogGroup;

class KV_EXPORT JnUiBPQMainPage : public QzUiPropertyPage {
public:
    JnUiBPQMainPage();
    ~JnUiBPQMainPage() override;

    void OnOK() override;
    BOOL OnKillActive() override;
    unsigned getHelpId() override { return 1015 + 20000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// 6 yes (stored under the previous name, then the chosen one loaded), 7 no
    /// (the chosen one loaded), 2 cancel (the edits stay), -1 nothing was modified.
    int askSaveChanges();
    /// Fills the controls from the calculation chosen in the chooser.
    void loadCalculation();
    /// The output-kind text itself, or the template's full path.
    CString outputPath() const;
    /// With false: refused (false, button unchanged) within 0.2 s of the last enabling.
    bool enableCalculate(bool enable);
    void enableRunOutput(bool enable);

    /// The stored name, or empty when nothing was stored; `notStored` tells a calculation the
    /// drawing did not take (said, and the page keeps its edits) from one not stored for want of
    /// a name, range or selection.
    CString storeCalculation(bool* notStored = nullptr);
    CString outputDescription() const;

    const CString& outputName() const { return mOutputName; }
    const CString& templateFolder() const { return mTemplateFolder; }
    QzUiCatalogGroup* catalogGroup() const;

private:
    bool controlsExist() const;
    bool selectionMode(bool& criteria) const;
    void setSelectionMode(bool criteria);

    CString mOutputName;
    CString mTemplateFolder;
    bool mSwitchingCalculation = false;
    int64_t mCalculateEnabledAt = -1000000;
};

namespace zeva::quantities {
/// The parent of the plug-in's application folder, without a trailing backslash.
KV_EXPORT CString applicationParentFolder();
/// An output file proposed for the current drawing: `folder` below the parent of
/// the application folder, then the drawing's file name (without its folders)
/// cut before its last "." and followed by `ending`.
KV_EXPORT CString drawingOutputPath(const CString& folder, const wchar_t* ending);
} // namespace zeva::quantities

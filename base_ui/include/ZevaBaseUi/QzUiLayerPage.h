#pragma once
/// \file The layer page of the options sheet: the drawing's layer file and
/// layer key style, chosen among the styles of the drawing and of that file,
/// and the layer standard of the style catalogue imported into drawings.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"

class KvDbDatabase;

class KV_EXPORT QzUiLayerPage : public QzUiPropertyPage {
public:
    static constexpr UINT kTemplate = 12057, kResizeLayout = 12054;
    static constexpr UINT kLayerFileEdit = 2110, kBrowseButton = 2113, kKeyStyleCombo = 2111, kKeyStyleText = 2094,
                          kKeyStyleDescription = 2114, kImportCheck = 2112, kKeysToDefaultCheck = 2081,
                          kSetCurrentCheck = 2080, kStandardCombo = 2059, kStandardText = 2096,
                          kStandardDescription = 2115;

    QzUiLayerPage(const CString& moduleName, UINT templateId, UINT captionId);
    ~QzUiLayerPage() override;

    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    BOOL OnSetActive() override;
    void OnOK() override;
    unsigned getHelpId() override { return getId() + 12000; }

    void fillKeyStyleList();
    void fillStandardList();
    void showSelectionTexts();
    void enableStandardGroup(bool on);

    bool layerFileValid = false;
    CString layerFile;
    QzArray<CString> keyStyleNames, keyStyleTexts, keyStyleDescriptions;
    int64_t keyStyleIndex = -1;
    CString catalogPath;
    QzArray<CString> standardNames, standardTexts, standardDescriptions;
    int64_t standardIndex = -1;

private:
    void refillCombo(UINT id, const QzArray<CString>& names, int64_t index);
    CString comboText(UINT id) const;
    void setText(UINT id, const CString& text);
    int buttonValue(UINT id) const;
};

#pragma once
/// \file The roof-window property sheet: main, style, material and display-properties pages,
/// the strip of recently used window styles and the preview, on one roof-window record and
/// its materials.
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "kvbase/export.h"

class JnUiRWPreviewGroup;
class QzUiMRUButtonCollection;

class KV_EXPORT JnUiRWPropertySheet : public QzUiPropertySheet {
public:
    static constexpr UINT kSheetId = 10008, kPreviewGroup = 12127, kPreviewFrame = 12100;
    static constexpr unsigned kMainPage = 1022, kStylePage = 1023;
    /// How many recently used styles the settings keep ("Entry0" to "Entry8").
    static constexpr int kMruEntries = 9;

    JnUiRWPropertySheet(CWnd* parent, UINT selectPage);
    ~JnUiRWPropertySheet() override;

    BOOL OnInitDialog() override;
    QelRmCString getHelpFileName() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    void addPreviewGroup() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// Record and materials into the pages; missing children are skipped.
    void setData(const JnDbRoofWindowData& data, const QzDbMaterialData& materials);
    /// The pages into record and materials; false when a child it reads is missing.
    bool getData(JnDbRoofWindowData& data, QzDbMaterialData& materials);
    /// Makes the style current on every child that shows one.
    void selectStyle(const CString& name);
    /// Drops a deleted style from every list and selects the strip's next one; true when all
    /// three lists had it.
    bool removeStyle(const CString& name);
    void refreshStyleLists();
    /// The style has a shape with a rise and no profile.
    static bool styleHasRise(const CString& name);
    void enableProfileSize(bool on);
    bool getShapeAndWindowType(int& shape, int& windowType) const;
    bool noHeightRange() const { return mNoHeightRange; }

    QzUiMRUButtonCollection* mruButtons() const;
    JnUiRWPreviewGroup* previewGroup() const;

private:
    /// Parapet/head radios and distances as the free switch, the edit mode and the roof's height
    /// range allow.
    void applyPlacementEnabling(bool free, bool fromParapet);

    bool mNoHeightRange = false;
};

#pragma once
/// \file The general page of the options sheet: style catalogue, custom-style
/// import, forgetting remembered task-dialog answers, the drawing unit with
/// its area and volume details, and the drawing switches.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "qelbase/QelUnit.h"

class QelScaleInfo;
class KvRxClass;
class KvDbBlockTableRecord;
class KvDbDatabase;

class KV_EXPORT QzUiOptionsPage : public QzUiPropertyPage {
public:
    static constexpr UINT kTemplate = 12058;
    static constexpr UINT kRegisteredCatalogEdit = 2093, kDrawingCatalogEdit = 2094, kRegisteredBrowse = 2079,
                          kDrawingBrowse = 2080, kRegisteredRadio = 12276, kDrawingRadio = 12277,
                          kCustomStylesCheck = 2110, kUnitDetailsButton = 2082, kForgetAnswersButton = 12286,
                          kSetupSwitchCheck = 2078, kArchSwitchCheck = 2075, kHideRepsCheck = 2109, kUnitCombo = 2058;

    QzUiOptionsPage(const CString& moduleName, UINT templateId, UINT captionId);
    ~QzUiOptionsPage() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return getId() + 12000; }

    /// True when the priorities settings say the drawing's own catalogue is used.
    bool isDrawingCatalogInUse();
    /// The registered catalogue (its default written when missing); true when the file exists.
    bool getRegisteredCatalog(CString& path);
    /// The drawing's catalogue name; true when such a file exists.
    bool getDrawingCatalog(CString& path);
    /// A message when a named catalogue file is missing.
    void warnMissingCatalog(const CString& path);
    /// Scales the drawing for a unit change: each block's objects (collected and
    /// prepared by the host) with their anchors, then the host's finish, the
    /// styles, the end of the run and the system's area settings. Without the
    /// host's object collection it stops after the blocks.
    void scaleDrawing(const QelScaleInfo& scale);
    /// Scales the styles of one style or definition class of the drawing; a class
    /// without a dictionary, or a drawing without that dictionary, is left alone.
    void scaleStyleDictionary(KvRxClass* styleClass, const QelScaleInfo& scale, KvDbDatabase* db);

    bool useDrawingCatalog = false;
    QelUnit::BuiltinUnits initialUnit = QelUnit::kNoUnit;
    int initialUnitSystem = 1;
    bool unitDetailsChanged = false;
    QelUnit::BuiltinUnits areaUnit = QelUnit::kSquareMeter;
    int areaPrecision = 2;
    CString areaSuffix = L"m2";
    QelUnit::BuiltinUnits volumeUnit = QelUnit::kCubicMeter;
    int volumePrecision = 2;
    CString volumeSuffix = L"m3";

private:
    /// One block's part of the scaling: its objects collected, prepared and scaled
    /// with their anchors; false when the setup or the collection is missing (the
    /// run stops then).
    bool scaleBlockObjects(KvDbBlockTableRecord& record, const QelScaleInfo& scale, KvDbDatabase* db);
    void setRadios();
    void enableItem(UINT id, bool enable);
    void browse(UINT editId);
};

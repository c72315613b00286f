#pragma once
/// \file The drawing's area and volume units with their precisions and
/// suffixes; the caller sets the six fields, runs the dialog and reads them
/// back after OK.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "qelbase/QelUnit.h"

class QzUiStringEdit;

class KV_EXPORT QzUiUnitsDetailDlg : public QzUiDialog {
public:
    /// Decimals of areas and volumes.
    enum AreaPrecision : int { kPrecision0 = 0, kPrecision8 = 8 };

    static constexpr UINT kTemplate = 12060;
    static constexpr UINT kAreaUnitCombo = 2084, kVolumeUnitCombo = 2081, kAreaPrecisionCombo = 2086,
                          kVolumePrecisionCombo = 2083, kAreaSuffixEdit = 2092, kVolumeSuffixEdit = 2091;

    explicit QzUiUnitsDetailDlg(CWnd* parent = nullptr);
    ~QzUiUnitsDetailDlg() override;

    /// The suffix of an area or volume unit ("m2", " Sq.In.", "dm3" …); empty otherwise.
    static CString getUnitSuffix(QelUnit::BuiltinUnits unit);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    unsigned getHelpId() override { return kTemplate + 12000; }

    QelUnit::BuiltinUnits areaUnit = QelUnit::kSquareMeter;
    AreaPrecision areaPrecision = static_cast<AreaPrecision>(2);
    CString areaSuffix = L"m2";
    QelUnit::BuiltinUnits volumeUnit = QelUnit::kCubicMeter;
    AreaPrecision volumePrecision = static_cast<AreaPrecision>(2);
    CString volumeSuffix = L"m3";

private:
    QzUiEnumCombo<QelUnit::BuiltinUnits>* mAreaUnit;
    QzUiEnumCombo<QelUnit::BuiltinUnits>* mVolumeUnit;
    QzUiEnumCombo<AreaPrecision>* mAreaPrecision;
    QzUiEnumCombo<AreaPrecision>* mVolumePrecision;
    QzUiStringEdit* mAreaSuffix;
    QzUiStringEdit* mVolumeSuffix;
};

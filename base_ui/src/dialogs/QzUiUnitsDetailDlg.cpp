/// \file The area and volume units of the drawing, with precisions and suffixes.
#include "ZevaBaseUi/QzUiUnitsDetailDlg.h"

#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStringEdit.h"

namespace {

struct UnitEntry {
    unsigned text;
    QelUnit::BuiltinUnits unit;
};

const UnitEntry kAreaUnits[] = {{10634, QelUnit::kSquareFoot},       {10635, QelUnit::kSquareInch},
                                {10636, QelUnit::kSquareYard},       {10637, QelUnit::kSquareMillimeter},
                                {10638, QelUnit::kSquareCentimeter}, {10639, QelUnit::kSquareDecimeter},
                                {10640, QelUnit::kSquareMeter}};
const UnitEntry kVolumeUnits[] = {{10641, QelUnit::kCubicFoot},       {10642, QelUnit::kCubicInch},
                                  {10643, QelUnit::kCubicYard},       {10644, QelUnit::kCubicMillimeter},
                                  {10645, QelUnit::kCubicCentimeter}, {10647, QelUnit::kCubicMeter}};

void registerPrecisions(QzUiEnumCombo<QzUiUnitsDetailDlg::AreaPrecision>& combo) {
    CString text = L"0";
    for (int decimals = 0; decimals <= 8; ++decimals) {
        combo.registerString(text, static_cast<QzUiUnitsDetailDlg::AreaPrecision>(decimals));
        text += decimals == 0 ? L".0" : L"0";
    }
}

} // namespace

QzUiUnitsDetailDlg::QzUiUnitsDetailDlg(CWnd* parent)
    : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent, 2, false, false, 0, 0, false, 12052),
      mAreaUnit(new QzUiEnumCombo<QelUnit::BuiltinUnits>(kAreaUnitCombo)),
      mVolumeUnit(new QzUiEnumCombo<QelUnit::BuiltinUnits>(kVolumeUnitCombo)),
      mAreaPrecision(new QzUiEnumCombo<AreaPrecision>(kAreaPrecisionCombo)),
      mVolumePrecision(new QzUiEnumCombo<AreaPrecision>(kVolumePrecisionCombo)),
      mAreaSuffix(new QzUiStringEdit(kAreaSuffixEdit)), mVolumeSuffix(new QzUiStringEdit(kVolumeSuffixEdit)) {
    for (const UnitEntry& e : kAreaUnits) mAreaUnit->registerString(zeva::ui::text(e.text), e.unit);
    for (const UnitEntry& e : kVolumeUnits) mVolumeUnit->registerString(zeva::ui::text(e.text), e.unit);
    registerPrecisions(*mAreaPrecision);
    registerPrecisions(*mVolumePrecision);
    addProperty(mAreaUnit);
    addProperty(mVolumeUnit);
    addProperty(mAreaPrecision);
    addProperty(mVolumePrecision);
    addProperty(mAreaSuffix);
    addProperty(mVolumeSuffix);
}

QzUiUnitsDetailDlg::~QzUiUnitsDetailDlg() = default;

CString QzUiUnitsDetailDlg::getUnitSuffix(QelUnit::BuiltinUnits unit) {
    switch (unit) {
    case QelUnit::kSquareMeter: return L"m2";
    case QelUnit::kSquareFoot: return L"Sq.Ft.";
    case QelUnit::kSquareCentimeter: return L"cm2";
    case QelUnit::kSquareDecimeter: return L"dm2";
    case QelUnit::kSquareInch: return L" Sq.In.";
    case QelUnit::kSquareYard: return L" Sq.Yd.";
    case QelUnit::kSquareMillimeter: return L"mm2";
    case QelUnit::kCubicMeter: return L"m3";
    case QelUnit::kCubicCentimeter: return L"cm3";
    case QelUnit::kCubicFoot: return L"Cu.Ft.";
    case QelUnit::kCubicInch: return L"Cu.In.";
    case QelUnit::kCubicMillimeter: return L"mm3";
    case QelUnit::kCubicYard: return L"Cu.Yd.";
    case QelUnit::kCubicDecimeter: return L"dm3";
    default: return CString();
    }
}

BOOL QzUiUnitsDetailDlg::OnInitDialog() {
    mAreaUnit->setVal(areaUnit);
    mAreaPrecision->setVal(areaPrecision);
    mAreaSuffix->setVal(areaSuffix);
    mVolumeUnit->setVal(volumeUnit);
    mVolumePrecision->setVal(volumePrecision);
    mVolumeSuffix->setVal(volumeSuffix);
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Utilities\\Dialog", L"UnitsDetailDlg Position");
    UpdateData(FALSE);
    return TRUE;
}

void QzUiUnitsDetailDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    // A new unit brings its standard precision and suffix; a typed suffix
    // lasts until its row's unit changes again.
    if (child && child->getId() == kAreaUnitCombo) {
        mAreaPrecision->setVal(static_cast<AreaPrecision>(2));
        mAreaSuffix->setVal(getUnitSuffix(mAreaUnit->getVal()));
    } else if (child && child->getId() == kVolumeUnitCombo) {
        mVolumePrecision->setVal(static_cast<AreaPrecision>(2));
        mVolumeSuffix->setVal(getUnitSuffix(mVolumeUnit->getVal()));
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, 0);
}

void QzUiUnitsDetailDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    areaUnit = mAreaUnit->getVal();
    areaPrecision = mAreaPrecision->getVal();
    areaSuffix = mAreaSuffix->getVal();
    volumeUnit = mVolumeUnit->getVal();
    volumePrecision = mVolumePrecision->getVal();
    volumeSuffix = mVolumeSuffix->getVal();
    QzUiDialog::OnOK();
}

/// \file The window dialog manager: the reveals and parametric-assembly settings.
#include "ZevaWindowUi/JnUiWindowDialogManager.h"

#include <memory>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"

namespace {

const wchar_t* const kParamWdaSection = L"Window\\ParamWDA";
const wchar_t* const kParamWdaIni = L"WINDOW_PARAMETRIC_WDA";
const wchar_t* const kRevealsSection = L"Window\\Reveals";
const wchar_t* const kRevealsIni = L"WINDOW_REVEALS";

// The six dimensions in the order of their keys "A" to "F", with their defaults in millimetres.
struct Dimension {
    const wchar_t* key;
    const wchar_t* defaultText;
    double JnDbRevealsData::*field;
};
const Dimension kDimensions[] = {
    {L"A", L"50", &JnDbRevealsData::distance1},  {L"B", L"65", &JnDbRevealsData::distance2},
    {L"C", L"115", &JnDbRevealsData::distance3}, {L"D", L"65", &JnDbRevealsData::distance4},
    {L"E", L"115", &JnDbRevealsData::distance5}, {L"F", L"10", &JnDbRevealsData::distance6},
};

std::unique_ptr<JnUiWindowDialogManager>& managerHolder() {
    static std::unique_ptr<JnUiWindowDialogManager> holder;
    return holder;
}

short readShort(const QzRegistry_& reg, const wchar_t* key, const wchar_t* defaultText) {
    short value = 0;
    if (!reg.getShort(key, value, CString(defaultText)))
        value = static_cast<short>(std::wcstol(defaultText, nullptr, 10));
    return value;
}

} // namespace

JnUiWindowDialogManager& JnUiWindowDialogManager::instance() {
    std::unique_ptr<JnUiWindowDialogManager>& holder = managerHolder();
    if (!holder) holder.reset(new JnUiWindowDialogManager());
    return *holder;
}

JnUiWindowDialogManager::~JnUiWindowDialogManager() = default;

void JnUiWindowDialogManager::getParamWDASettings(bool& onlyParametric, CString& styleName) {
    QzRegistry_ reg(CString(kParamWdaSection), KvDb::kForRead, CString(kParamWdaIni), false);
    onlyParametric = readShort(reg, L"OnlyParametricStyles", L"0") == 1;
    styleName.Empty();
    reg.getString(L"ParametricStyleName", styleName, CString());
    // An empty ini value leaves the name empty, as the setting read it.
    if (styleName.IsEmpty()) (void)JnDbAssemblyStyleManager::getStandardParametricStyleName(styleName);
}

void JnUiWindowDialogManager::setParamWDASettings(bool onlyParametric, const wchar_t* styleName) {
    // A value the registry does not take is read back as its default next time.
    QzRegistry_ reg(CString(kParamWdaSection), KvDb::kForWrite, CString(), false);
    zeva::remembered(reg.setShort(L"OnlyParametricStyles", static_cast<short>(onlyParametric ? 1 : 0)));
    zeva::remembered(reg.setString(L"ParametricStyleName", styleName != nullptr ? styleName : L""));
}

void JnUiWindowDialogManager::getRevealsApplyTo(int& applyTo) {
    QzRegistry_ reg(CString(kRevealsSection), KvDb::kForRead, CString(kRevealsIni), false);
    applyTo = readShort(reg, L"ApplyTo", L"1");
}

void JnUiWindowDialogManager::setRevealsApplyTo(short applyTo) {
    // A value the registry does not take is read back as its default next time.
    QzRegistry_ reg(CString(kRevealsSection), KvDb::kForWrite, CString(), false);
    zeva::remembered(reg.setShort(L"ApplyTo", applyTo));
}

void JnUiWindowDialogManager::getRevealsData(JnDbRevealsData& data) {
    QzRegistry_ reg(CString(kRevealsSection), KvDb::kForRead, CString(kRevealsIni), true);
    (void)data.init();
    for (const Dimension& d : kDimensions) {
        double value = 0.0;
        if (reg.getDouble(d.key, value, CString(d.defaultText))) data.*d.field = value;
    }
    reg.setMeasurementDep(false);
    double angle = 45.0;
    if (reg.getDouble(L"Alpha", angle, CString(L"45"))) data.angle = angle;
    data.useAngle = readShort(reg, L"Check_Alpha", L"0") == 1;
    data.quoin = static_cast<JnDbRevealsData::RevealQuoin>(readShort(reg, L"Reveal_quoin", L"0"));
    data.bevel = static_cast<JnDbRevealsData::RevealBevel>(readShort(reg, L"Reveal_bevel", L"0"));
    data.finish = static_cast<JnDbRevealsData::RevealFinish>(readShort(reg, L"Reveal_finish", L"0"));
    data.side = static_cast<JnDbRevealsData::RevealSide>(readShort(reg, L"Reveal_sides", L"0"));
}

void JnUiWindowDialogManager::setRevealsData(const JnDbRevealsData& data) {
    // A value the registry does not take is read back as its default next time.
    QzRegistry_ reg(CString(kRevealsSection), KvDb::kForWrite, CString(), true);
    for (const Dimension& d : kDimensions) zeva::remembered(reg.setDouble(d.key, data.*d.field));
    reg.setMeasurementDep(false);
    zeva::remembered(reg.setDouble(L"Alpha", data.angle));
    zeva::remembered(reg.setShort(L"Check_Alpha", static_cast<short>(data.useAngle ? 1 : 0)));
    zeva::remembered(reg.setShort(L"Reveal_quoin", static_cast<short>(data.quoin)));
    zeva::remembered(reg.setShort(L"Reveal_bevel", static_cast<short>(data.bevel)));
    zeva::remembered(reg.setShort(L"Reveal_finish", static_cast<short>(data.finish)));
    zeva::remembered(reg.setShort(L"Reveal_sides", static_cast<short>(data.side)));
}

/// \file The parametric styles' settings from the defaults ini file.
#include <cwchar>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"

namespace {
constexpr const wchar_t* kSection = L"WINDOW_PARAMETRIC_WDA";
} // namespace

Korv::ErrorStatus JnDbAssemblyStyleManager::getStandardParametricStyleName(CString& name) {
    name.Empty();
    CString read;
    QzRegistry_::getStringFromIniFile(kSection, L"StandardParametricStyle", L"Standard_Parametrisch", read);
    name = read;
    return name.IsEmpty() ? Korv::eDataMissing : Korv::eOk;
}

Korv::ErrorStatus JnDbAssemblyStyleManager::getStyleInfillMinimumHeight(double& height) {
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    // Without a working drawing the metric settings hold.
    const bool metric = db == nullptr || db->measurement() == KvDb::kMetric;
    CString text;
    text.Format(L"%g", metric ? 250.0 : 250.0 / 25.4);
    // The default as the ini read sees it: six significant digits (9.84252 inches).
    const double fallback = std::wcstod(text.GetString(), nullptr);
    CString read;
    QzRegistry_::getStringFromIniFile(kSection, L"StyleInfillMinHeight", text.GetString(), read);
    if (!read.IsEmpty()) text = read;
    // A text that is not a number would let infills of height 0 through: the default holds.
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.GetString(), &end);
    height = end != text.GetString() && *end == 0 ? value : fallback;
    const int expected = metric ? QelUnit::kMillimeter : QelUnit::kInch;
    int drawing = QelUnit::linearUnitOf(db);
    if (drawing == QelUnit::kNoUnit) drawing = QelUnit::kMeter;
    if (drawing == expected || db == nullptr) return Korv::eOk;
    QelScaleInfo scale(db, expected, drawing, false, false);
    height *= scale.matrix().scale();
    return Korv::eOk;
}

QzAutoPtr<JnDbAssemblyStyleManager> JnDbAssemblyStyleManager::mInstance;

JnDbAssemblyStyleManager::JnDbAssemblyStyleManager() = default;
JnDbAssemblyStyleManager::~JnDbAssemblyStyleManager() = default;

JnDbAssemblyStyleManager& JnDbAssemblyStyleManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbAssemblyStyleManager);
    return *mInstance;
}

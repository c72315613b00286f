// The drawing setup.
#include "qelbase/QelDbVarsDwgSetup.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/registry.h"
#include "qelbase/QelUnit.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbVarsDwgSetup, QelDbVars, 0, 0, 0, nullptr, nullptr)

namespace {
// 2: the wall clean-up option; 3: area unit and precisions; 4: suffixes and the volume unit and precision
constexpr Korv::Int16 kSetupVersion = 5; // 5: the roof-plan hatching switch
constexpr const wchar_t* kSetupKey = L"QEL_VARS_DWG_SETUP";

// Insertion-unit codes of the length units the framework knows.
int insunitsOf(int unit) {
    switch (unit) {
    case QelUnit::kInch: return 1;
    case QelUnit::kFoot: return 2;
    case QelUnit::kMillimeter: return 4;
    case QelUnit::kCentimeter: return 5;
    case QelUnit::kMeter: return 6;
    case QelUnit::kDecimeter: return 14;
    default: return -1;
    }
}

// 0 (the square of the linear unit) or one of the framework's area codes.
bool isAreaUnit(int code) { return code == 0 || QelUnit::squareMetersPerUnit(code) > 0.0; }

// 0 (the cube of the linear unit) or one of the framework's volume codes.
bool isVolumeUnit(int code) {
    switch (code) {
    case 0:
    case 96:
    case 103:
    case 130:
    case 135:
    case 143:
    case 153:
    case 177: return true;
    default: return false;
    }
}

} // namespace

QelDbVarsDwgSetup::QelDbVarsDwgSetup() = default;
QelDbVarsDwgSetup::~QelDbVarsDwgSetup() = default;

Korv::ErrorStatus QelDbVarsDwgSetup::open(KvDbDatabase* db, QelDbVarsDwgSetup*& setup, KvDb::OpenMode mode,
                                          bool create) {
    return openVars(db, kSetupKey, setup, mode, create);
}

int QelDbVarsDwgSetup::linearUnit() const { return QelUnit::linearUnitOf(database()); }

Korv::ErrorStatus QelDbVarsDwgSetup::setLinearUnit(int unit) {
    if (!database()) return Korv::eNoDrawing;
    const int code = insunitsOf(unit);
    if (code < 0) return Korv::eBadInput;
    assertWriteEnabled();
    return database()->setInsunits(code);
}

int QelDbVarsDwgSetup::measurement() const { return database() ? database()->measurement() : KvDb::kMetric; }

Korv::ErrorStatus QelDbVarsDwgSetup::setMeasurement(int value) {
    if (!database()) return Korv::eNoDrawing;
    // The setup's own measurement codes: 2 metric, 4 imperial.
    if (value == 2) value = KvDb::kMetric;
    else if (value == 4) value = KvDb::kEnglish;
    if (value != KvDb::kMetric && value != KvDb::kEnglish) return Korv::eBadInput;
    assertWriteEnabled();
    return database()->setMeasurement(static_cast<KvDb::MeasurementValue>(value));
}

int QelDbVarsDwgSetup::unitSystem() const {
    const int unit = linearUnit();
    return unit == QelUnit::kInch || unit == QelUnit::kFoot ? 0 : 1;
}

Korv::ErrorStatus QelDbVarsDwgSetup::setAreaUnit(int code) {
    if (!isAreaUnit(code)) return Korv::eBadInput;
    assertWriteEnabled();
    mAreaUnit = code;
    return Korv::eOk;
}

double QelDbVarsDwgSetup::convertArea(double squareDrawingUnits) const {
    const int unit = areaUnit();
    const double perUnit = QelUnit::squareMetersPerUnit(unit);
    if (unit == 0 || perUnit <= 0.0) return squareDrawingUnits;
    const double perMetre = QelUnit::unitsPerMeter(linearUnit());
    const double metres = perMetre > 0.0 ? 1.0 / perMetre : 1.0;
    return squareDrawingUnits * metres * metres / perUnit;
}

Korv::ErrorStatus QelDbVarsDwgSetup::setLengthPrecision(int decimals) {
    if (decimals < 0 || decimals > 8) return Korv::eBadInput;
    assertWriteEnabled();
    mLengthPrecision = decimals;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsDwgSetup::setAreaPrecision(int decimals) {
    if (decimals < 0 || decimals > 8) return Korv::eBadInput;
    assertWriteEnabled();
    mAreaPrecision = decimals;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsDwgSetup::setAreaSuffix(const wchar_t* suffix) {
    assertWriteEnabled();
    mAreaSuffix = suffix ? suffix : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsDwgSetup::setVolumeUnit(int code) {
    if (!isVolumeUnit(code)) return Korv::eBadInput;
    assertWriteEnabled();
    mVolumeUnit = code;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsDwgSetup::setVolumePrecision(int decimals) {
    if (decimals < 0 || decimals > 8) return Korv::eBadInput;
    assertWriteEnabled();
    mVolumePrecision = decimals;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsDwgSetup::setVolumeSuffix(const wchar_t* suffix) {
    assertWriteEnabled();
    mVolumeSuffix = suffix ? suffix : L"";
    return Korv::eOk;
}

int QelDbVarsDwgSetup::unitFormat() const { return database() ? database()->lunits() : 2; }

Korv::ErrorStatus QelDbVarsDwgSetup::setUnitFormat(int format) {
    if (!database()) return Korv::eNoDrawing;
    assertWriteEnabled();
    return database()->setLunits(format);
}

Korv::ErrorStatus QelDbVarsDwgSetup::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbVars::setToStandard(db); es != Korv::eOk) return es;
    assertWriteEnabled();
    mLayerKeyStyle = L"AIA(256)";
    mLayerStandards = L"KorvLayerStandards.dwg";
    // The profile's layer file for new drawings of the measurement, when one is set.
    const bool metric = db == nullptr || db->measurement() == KvDb::kMetric;
    const std::wstring key = std::wstring(kvdbHostApplicationServices()->getCurrentProfileRegistryKey()) +
                             L"\\Defaults\\QelBase80\\DwgSetup\\" + (metric ? L"Metric" : L"Imperial");
    HKEY profile = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &profile) == ERROR_SUCCESS) {
        wchar_t text[1024] = {};
        DWORD size = sizeof(text) - sizeof(wchar_t), type = 0;
        if (RegQueryValueExW(profile, L"LayerFile", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ && text[0] != 0)
            mLayerStandards = text;
        RegCloseKey(profile);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsDwgSetup::setLayerKeyStyleName(const wchar_t* name) {
    assertWriteEnabled();
    mLayerKeyStyle = name ? name : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsDwgSetup::setLayerStandardsFile(const wchar_t* name) {
    assertWriteEnabled();
    mLayerStandards = name ? name : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsDwgSetup::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kSetupVersion);
    f->writeString(mLayerKeyStyle);
    f->writeString(mLayerStandards);
    f->writeBool(mNeverCleanupWalls);
    f->writeInt16(static_cast<Korv::Int16>(mAreaUnit));
    f->writeInt16(static_cast<Korv::Int16>(mLengthPrecision));
    f->writeInt16(static_cast<Korv::Int16>(mAreaPrecision));
    f->writeString(mAreaSuffix);
    f->writeInt16(static_cast<Korv::Int16>(mVolumeUnit));
    f->writeInt16(static_cast<Korv::Int16>(mVolumePrecision));
    f->writeString(mVolumeSuffix);
    f->writeBool(mHideRoofPlanHatching);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbVarsDwgSetup::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbVars::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() == Korv::eOk && version > kSetupVersion) return Korv::eNewerVersion;
    f->readString(mLayerKeyStyle);
    f->readString(mLayerStandards);
    mNeverCleanupWalls = false;
    if (version >= 2) f->readBool(&mNeverCleanupWalls);
    Korv::Int16 areaUnit = 0, lengthPrecision = 2, areaPrecision = 2;
    if (version >= 3) {
        f->readInt16(&areaUnit);
        f->readInt16(&lengthPrecision);
        f->readInt16(&areaPrecision);
    }
    Korv::Int16 volumeUnit = 0, volumePrecision = 2;
    mAreaSuffix = L"m2";
    mVolumeSuffix = L"m3";
    if (version >= 4) {
        f->readString(mAreaSuffix);
        f->readInt16(&volumeUnit);
        f->readInt16(&volumePrecision);
        f->readString(mVolumeSuffix);
    }
    mHideRoofPlanHatching = false;
    if (version >= 5) f->readBool(&mHideRoofPlanHatching);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mVolumeUnit = isVolumeUnit(volumeUnit) ? volumeUnit : 0;
    mVolumePrecision = volumePrecision >= 0 && volumePrecision <= 8 ? volumePrecision : 2;
    // Values a setter would refuse read as the defaults.
    mAreaUnit = isAreaUnit(areaUnit) ? areaUnit : 0;
    mLengthPrecision = lengthPrecision >= 0 && lengthPrecision <= 8 ? lengthPrecision : 2;
    mAreaPrecision = areaPrecision >= 0 && areaPrecision <= 8 ? areaPrecision : 2;
    return f->filerStatus();
}

Korv::ErrorStatus QelDbVarsDwgSetup::setNeverCleanupWalls(bool never) {
    assertWriteEnabled();
    mNeverCleanupWalls = never;
    return Korv::eOk;
}

namespace qelbase {
const wchar_t* metricLinetypeFile() { return L"korviso.lin"; }
const wchar_t* imperialLinetypeFile() { return L"korv.lin"; }
const wchar_t* linetypeFileFor(KvDbDatabase* db) {
    return db && db->measurement() == KvDb::kEnglish ? imperialLinetypeFile() : metricLinetypeFile();
}
} // namespace qelbase

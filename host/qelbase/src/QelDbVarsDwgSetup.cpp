// The drawing setup.
#include "qelbase/QelDbVarsDwgSetup.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelUnit.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbVarsDwgSetup, QelDbVars, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kSetupVersion = 2;  // 2: the wall clean-up option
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
    if (value != KvDb::kMetric && value != KvDb::kEnglish) return Korv::eBadInput;
    assertWriteEnabled();
    return database()->setMeasurement(static_cast<KvDb::MeasurementValue>(value));
}

Korv::ErrorStatus QelDbVarsDwgSetup::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbVars::setToStandard(db); es != Korv::eOk) return es;
    assertWriteEnabled();
    mLayerKeyStyle = L"AIA(256)";
    mLayerStandards = L"KorvLayerStandards.dwg";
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

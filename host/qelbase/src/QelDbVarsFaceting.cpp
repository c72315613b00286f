// The faceting settings of a drawing.
#include "qelbase/QelDbVarsFaceting.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelprofile/QelGeFaceting.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbVarsFaceting, QelDbVars, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kFacetingVersion = 1;
constexpr const wchar_t* kFacetingKey = L"QEL_VARS_FACETING";
} // namespace

QelDbVarsFaceting::QelDbVarsFaceting() : mDeviation(standardDeviation()), mMaxSegments(standardMaxSegments()) {}
QelDbVarsFaceting::~QelDbVarsFaceting() = default;

double QelDbVarsFaceting::standardDeviation() { return qelprofile::deviationForChords(32); }
short QelDbVarsFaceting::standardMaxSegments() { return static_cast<short>(qelprofile::kStandardMaxSegments); }

Korv::ErrorStatus QelDbVarsFaceting::open(KvDbDatabase* db, QelDbVarsFaceting*& object, KvDb::OpenMode mode,
                                          bool create) {
    return openVars(db, kFacetingKey, object, mode, create);
}

double QelDbVarsFaceting::deviation() const {
    assertReadEnabled();
    return mDeviation;
}

Korv::ErrorStatus QelDbVarsFaceting::setDeviation(double deviation) {
    assertWriteEnabled();
    mDeviation = deviation;
    return Korv::eOk;
}

short QelDbVarsFaceting::maxSegments() const {
    assertReadEnabled();
    return mMaxSegments;
}

Korv::ErrorStatus QelDbVarsFaceting::setMaxSegments(short count) {
    if (count < 1) return Korv::eBadInput;
    assertWriteEnabled();
    mMaxSegments = count;
    return Korv::eOk;
}

int QelDbVarsFaceting::chordsPerTurn() const { return qelprofile::chordsPerTurn(deviation(), maxSegments()); }

Korv::ErrorStatus QelDbVarsFaceting::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbVars::setToStandard(db); es != Korv::eOk) return es;
    assertWriteEnabled();
    mDeviation = standardDeviation();
    mMaxSegments = standardMaxSegments();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbVarsFaceting::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbVars::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kFacetingVersion);
    f->writeDouble(mDeviation);
    f->writeInt16(mMaxSegments);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbVarsFaceting::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbVars::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() == Korv::eOk && version > kFacetingVersion) return Korv::eNewerVersion;
    f->readDouble(&mDeviation);
    Korv::Int16 count = mMaxSegments;
    f->readInt16(&count);
    mMaxSegments = count < 1 ? standardMaxSegments() : count;
    return f->filerStatus();
}

namespace qelbase {

double facetAngleConstant() { return qelprofile::kFacetAngle; }

Korv::ErrorStatus facetingOf(const KvDbDatabase* db, double& deviation, short& maxSegments) {
    deviation = QelDbVarsFaceting::standardDeviation();
    maxSegments = QelDbVarsFaceting::standardMaxSegments();
    if (!db) return Korv::eNoDrawing;
    QelDbVarsFaceting* vars = nullptr;
    if (QelDbVarsFaceting::open(const_cast<KvDbDatabase*>(db), vars, KvDb::kForRead, false) == Korv::eOk) {
        deviation = vars->deviation();
        maxSegments = vars->maxSegments();
        vars->close();
    }
    return Korv::eOk;
}

int facetChordsPerTurn(const KvDbDatabase* db) {
    double deviation = 0;
    short maxSegments = 0;
    (void)facetingOf(db, deviation, maxSegments);
    return qelprofile::chordsPerTurn(deviation, maxSegments);
}

} // namespace qelbase

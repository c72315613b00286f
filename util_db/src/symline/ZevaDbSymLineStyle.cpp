/// \file The symbol-line style as a dictionary record: its filing with the embedded pattern
/// polylines and splines, and the style dictionary.
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"

#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelarch/ZevaDbVarsUtil.h"
#include "qelbase/QelFilingScope.h"

ZU_DEFINE_DB(ZevaDbSymLineStyle, L"QelDbDictRecord")
ZEVA_DEFINE_RX(ZevaDictSymLineStyle, zu::registerNoCtor(L"ZevaDictSymLineStyle", L"QelDict"))

namespace {

constexpr size_t kMaxCount = 32767;

// A filed count: false (the filer's status set) for a negative one or one past the data.
bool readCount(KvDbDwgFiler* f, Korv::Int16& n, uint64_t bytesPerItem) {
    n = 0;
    f->readInt16(&n);
    if (f->filerStatus() != Korv::eOk) return false;
    if (n < 0) {
        f->setFilerStatus(Korv::eFileCorrupt);
        return false;
    }
    return kvdbCheckCount(f, static_cast<uint64_t>(n), bytesPerItem) == Korv::eOk;
}

// Whether every count the record files fits the 16-bit items of the format.
bool countsFit(const JnDbSymLineStyleData& d) {
    if (d.mPolylines.size() > kMaxCount || d.mPoints.size() > kMaxCount || d.mSplines.size() > kMaxCount) return false;
    for (const KvDbPolyline* p : d.mPolylines)
        if (p->numVerts() > kMaxCount) return false;
    for (const KvDbSpline* s : d.mSplines) {
        if (s->isNull()) continue;
        if (s->hasFitData()) {
            if (static_cast<size_t>(s->numFitPoints()) > kMaxCount) return false;
            continue;
        }
        int degree = 0;
        bool rational = false, closed = false, periodic = false;
        KvArray<KvGePoint3d> ctrl;
        KvArray<double> knots, weights;
        double ct = 0, kt = 0;
        // The curve's own values, not a stored record: the read cannot fail on an open spline.
        (void)s->getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ct, kt);
        if (static_cast<size_t>(ctrl.length()) > kMaxCount || static_cast<size_t>(knots.length()) > kMaxCount ||
            static_cast<size_t>(weights.length()) > kMaxCount)
            return false;
    }
    return true;
}

} // namespace

ZevaDbSymLineStyle::ZevaDbSymLineStyle() = default;
ZevaDbSymLineStyle::~ZevaDbSymLineStyle() = default;

const JnDbSymLineStyleData& ZevaDbSymLineStyle::styleData() const {
    assertReadEnabled();
    return mData;
}

void ZevaDbSymLineStyle::setStyleData(const JnDbSymLineStyleData& data) {
    assertWriteEnabled();
    mData = data;
}

const QelRmCString& ZevaDbSymLineStyle::extDescription() const {
    assertReadEnabled();
    return mDescription;
}

void ZevaDbSymLineStyle::setExtDescription(const QelRmCString& text) {
    assertWriteEnabled();
    mDescription = text;
}

Korv::ErrorStatus ZevaDbSymLineStyle::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const ZevaDbSymLineStyle* style = cast(other);
    if (style == nullptr) return Korv::eBadInput;
    if (database() == nullptr || style->database() == database()) {
        if (Korv::ErrorStatus es = QelDbDictRecord::copyFrom(other); es != Korv::eOk) return es;
    }
    mDescription = style->mDescription;
    mData = style->mData;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbSymLineStyle::audit(KvDbAuditInfo* info) { return kvdbAuditObject(this, info); }

void ZevaDbSymLineStyle::displayName(QelRmCString& name) const { name = L"Symbol Line Style"; }

Korv::ErrorStatus ZevaDbSymLineStyle::setToStandard(KvDbDatabase*) {
    // The framework's record keeps no standard values of its own; the pattern stays.
    assertWriteEnabled();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbSymLineStyle::scaleBy(const QelScaleInfo& scale) {
    // The pattern is drawn in the style's own units and is not scaled.
    assertWriteEnabled();
    return QelDbDictRecord::scaleBy(scale);
}

// ---- filing ----

void ZevaDbSymLineStyle::dwgOutPoly(const KvDbPolyline* poly, KvDbDwgFiler* f) {
    const unsigned n = poly->numVerts();
    f->writeInt16(static_cast<Korv::Int16>(n));
    for (unsigned i = 0; i < n; ++i) {
        KvGePoint3d p;
        double bulge = 0, sw = 0, ew = 0;
        // i is a vertex of the polyline.
        (void)poly->getPointAt(i, p);
        (void)poly->getBulgeAt(i, bulge);
        (void)poly->getWidthsAt(i, sw, ew);
        f->writePoint3d(p);
        f->writeDouble(bulge);
        f->writeDouble(sw);
        f->writeDouble(ew);
    }
    f->writeBoolean(poly->isClosed());
}

void ZevaDbSymLineStyle::dwgInPoly(KvDbPolyline*& poly, KvDbDwgFiler* f) {
    poly = nullptr;
    Korv::Int16 n = 0;
    if (!readCount(f, n, 24)) return;
    auto* read = new KvDbPolyline(static_cast<unsigned>(n));
    for (Korv::Int16 i = 0; i < n; ++i) {
        KvGePoint3d p;
        double bulge = 0, sw = 0, ew = 0;
        f->readPoint3d(&p);
        f->readDouble(&bulge);
        f->readDouble(&sw);
        f->readDouble(&ew);
        (void)read->addVertexAt(read->numVerts(), KvGePoint2d(p.x, p.y), bulge, sw, ew);
    }
    Korv::Boolean closed = false;
    f->readBoolean(&closed);
    read->setClosed(closed != 0);
    if (f->filerStatus() != Korv::eOk) {
        delete read;
        return;
    }
    poly = read;
}

void ZevaDbSymLineStyle::dwgOutSpline(const KvDbSpline* spline, KvDbDwgFiler* f) {
    const bool null = spline == nullptr || spline->isNull();
    f->writeBoolean(null);
    if (null) return;
    f->writeBoolean(spline->hasFitData());
    if (spline->hasFitData()) {
        KvArray<KvGePoint3d> fit;
        int degree = 0;
        double tol = 0;
        bool tangents = false;
        KvGeVector3d startTangent, endTangent;
        // Fails only without fit points, which hasFitData() has ruled out.
        (void)spline->getFitData(fit, degree, tol, tangents, startTangent, endTangent);
        f->writeInt16(static_cast<Korv::Int16>(fit.length()));
        for (const KvGePoint3d& p : fit) f->writePoint3d(p);
        f->writeDouble(tol);
        f->writeVector3d(startTangent);
        f->writeVector3d(endTangent);
        return;
    }
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    KvArray<KvGePoint3d> ctrl;
    KvArray<double> knots, weights;
    double ctrlTol = 0, knotTol = 0;
    // The curve's own values, not a stored record: the read cannot fail on an open spline.
    (void)spline->getNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol);
    f->writeInt16(static_cast<Korv::Int16>(degree));
    f->writeBoolean(rational);
    f->writeBoolean(closed);
    f->writeBoolean(periodic);
    f->writeDouble(ctrlTol);
    f->writeDouble(knotTol);
    f->writeInt16(static_cast<Korv::Int16>(ctrl.length()));
    for (const KvGePoint3d& p : ctrl) f->writePoint3d(p);
    f->writeInt16(static_cast<Korv::Int16>(knots.length()));
    for (double k : knots) f->writeDouble(k);
    f->writeInt16(static_cast<Korv::Int16>(weights.length()));
    for (double w : weights) f->writeDouble(w);
}

void ZevaDbSymLineStyle::dwgInSpline(KvDbSpline*& spline, KvDbDwgFiler* f) {
    spline = nullptr;
    Korv::Boolean null = false, fit = false;
    f->readBoolean(&null);
    if (f->filerStatus() != Korv::eOk || null) return;
    f->readBoolean(&fit);
    Korv::Int16 n = 0;
    if (fit == 1) {
        if (!readCount(f, n, 24)) return;
        KvArray<KvGePoint3d> points;
        for (Korv::Int16 i = 0; i < n; ++i) {
            KvGePoint3d p;
            f->readPoint3d(&p);
            points.append(p);
        }
        double tol = 0;
        KvGeVector3d startTangent, endTangent;
        f->readDouble(&tol);
        f->readVector3d(&startTangent);
        f->readVector3d(&endTangent);
        if (f->filerStatus() == Korv::eOk) spline = new KvDbSpline(points, startTangent, endTangent, 4, tol);
        return;
    }
    Korv::Int16 degree = 0;
    Korv::Boolean rational = false, closed = false, periodic = false;
    double ctrlTol = 0, knotTol = 0;
    f->readInt16(&degree);
    f->readBoolean(&rational);
    f->readBoolean(&closed);
    f->readBoolean(&periodic);
    f->readDouble(&ctrlTol);
    f->readDouble(&knotTol);
    KvArray<KvGePoint3d> ctrl;
    KvArray<double> knots, weights;
    if (!readCount(f, n, 24)) return;
    for (Korv::Int16 i = 0; i < n; ++i) {
        KvGePoint3d p;
        f->readPoint3d(&p);
        ctrl.append(p);
    }
    for (KvArray<double>* list : {&knots, &weights}) {
        if (!readCount(f, n, 8)) return;
        for (Korv::Int16 i = 0; i < n; ++i) {
            double v = 0;
            f->readDouble(&v);
            list->append(v);
        }
    }
    if (f->filerStatus() != Korv::eOk) return;
    spline = new KvDbSpline(degree, rational != 0, closed != 0, periodic != 0, ctrl, knots, weights, ctrlTol, knotTol);
}

Korv::ErrorStatus ZevaDbSymLineStyle::dwgOutFields(KvDbDwgFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    // More than the 16-bit counts can hold would wrap and corrupt the record: refuse it whole.
    if (!countsFit(mData)) {
        f->setFilerStatus(Korv::eBadInput);
        return Korv::eBadInput;
    }
    if (Korv::ErrorStatus es = zeva::writeVersions(f, kVersion); es != Korv::eOk) return es;
    f->writeString(mData.mName.GetString());
    f->writeString(mData.mDescription.GetString());
    f->writePoint3d(mData.mBasePoint);
    f->writeDouble(mData.mAngle);
    f->writeDouble(mData.mLength);
    f->writeDouble(mData.mFactor);
    f->writeBool(mData.mAdjust);
    f->writeBool(mData.mTurn);
    f->writeInt16(static_cast<Korv::Int16>(mData.mPolylines.size()));
    for (const KvDbPolyline* p : mData.mPolylines) dwgOutPoly(p, f);
    f->writeInt16(static_cast<Korv::Int16>(mData.mPoints.size()));
    for (const KvDbPoint* p : mData.mPoints) f->writePoint3d(p->position());
    f->writeInt16(static_cast<Korv::Int16>(mData.mSplines.size()));
    for (const KvDbSpline* s : mData.mSplines) dwgOutSpline(s, f);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbSymLineStyle::dwgInFields(KvDbDwgFiler* f) {
    assertWriteEnabled();
    Korv::ErrorStatus result = Korv::eOk;
    QelFilingScope scope(f, this, desc(), result);
    if ((result = QelDbDictRecord::dwgInFields(f)) != Korv::eOk) return result;
    short frameworkVersion = 0, version = 0;
    result = zeva::readVersions(f, frameworkVersion, version, kVersion);
    if (frameworkVersion != 0) setQelVersion(frameworkVersion);
    if (result != Korv::eOk) return result;
    ZevaDbVarsUtil::migrateVars(database());
    std::wstring name, description;
    f->readString(name);
    f->readString(description);
    mData.mName = name.c_str();
    mData.mDescription = description.c_str();
    f->readPoint3d(&mData.mBasePoint);
    f->readDouble(&mData.mAngle);
    f->readDouble(&mData.mLength);
    f->readDouble(&mData.mFactor);
    f->readBool(&mData.mAdjust);
    f->readBool(&mData.mTurn);
    mData.clearPatterns();
    Korv::Int16 n = 0;
    if (!readCount(f, n, 2)) return result = f->filerStatus();
    for (Korv::Int16 i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        KvDbPolyline* poly = nullptr;
        if (version == 1) {
            // Version 1 filed each pattern entity with the host entity's own fields.
            poly = new KvDbPolyline(8);
            if (poly->dwgInFields(f) != Korv::eOk) {
                delete poly;
                poly = nullptr;
            }
        } else {
            dwgInPoly(poly, f);
        }
        if (poly != nullptr) mData.mPolylines.push_back(poly);
    }
    if (!readCount(f, n, 2)) return result = f->filerStatus();
    for (Korv::Int16 i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        auto* point = new KvDbPoint;
        if (version == 1) {
            if (point->dwgInFields(f) != Korv::eOk) {
                delete point;
                continue;
            }
        } else {
            KvGePoint3d p;
            f->readPoint3d(&p);
            (void)point->setPosition(p);
        }
        mData.mPoints.push_back(point);
    }
    if (!readCount(f, n, 2)) return result = f->filerStatus();
    for (Korv::Int16 i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        KvDbSpline* spline = nullptr;
        if (version == 1) {
            spline = new KvDbSpline;
            if (spline->dwgInFields(f) != Korv::eOk || spline->isNull()) {
                delete spline;
                spline = nullptr;
            }
        } else {
            dwgInSpline(spline, f);
        }
        if (spline != nullptr) mData.mSplines.push_back(spline);
    }
    return result = f->filerStatus();
}

// No DXF groups of its own: the style travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbSymLineStyle::dxfInFields(KvDbDxfFiler* filer) {
    assertWriteEnabled();
    return zeva::dxfInThroughBase(filer, [&] { return QelDbDictRecord::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbSymLineStyle::dxfOutFields(KvDbDxfFiler* filer) const {
    assertReadEnabled();
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbDictRecord::dxfOutFields(filer); });
}

// ---- dictionary ----

ZevaDictSymLineStyle::ZevaDictSymLineStyle(KvDbDatabase* db)
    : QelDict(dictionaryName(), ZevaDbSymLineStyle::desc(), ZevaDbSymLineStyle::desc(), true, db) {}
ZevaDictSymLineStyle::~ZevaDictSymLineStyle() = default;

KvDbObjectId ZevaDictSymLineStyle::getStandardStyle(KvDbDatabase* db) {
    if (db == nullptr) return KvDbObjectId();
    ZevaDictSymLineStyle dict(db);
    if (dict.openDictionary() != Korv::eOk) return KvDbObjectId();
    return dict.standardEntryId();
}

/// \file The symbol line's style binding, switches and filing.
#include "ZevaUtilDb/ZevaDbSymLine.h"

#include <cmath>

#include "core/DxfVersionGroup.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeTol.h"
#include "qelarch/ZevaDbVarsUtil.h"

ZU_DEFINE_DB(ZevaDbSymLine, L"KvDbPolyline")

ZevaDbSymLine::ZevaDbSymLine() = default;

ZevaDbSymLine::ZevaDbSymLine(const KvDbPolyline* source) {
    if (source == nullptr) return;
    // A polyline whose normal points down runs clockwise where its bulges say counter-clockwise
    // seen from above, and its elevation counts downwards.
    const double turn = source->normal().z < 0 ? -1.0 : 1.0;
    for (unsigned i = 0; i < source->numVerts(); ++i) {
        KvGePoint3d p;
        double bulge = 0, sw = 0, ew = 0;
        // i is a vertex of the source.
        (void)source->getPointAt(i, p);
        (void)source->getBulgeAt(i, bulge);
        (void)source->getWidthsAt(i, sw, ew);
        (void)addVertexAt(numVerts(), KvGePoint2d(p.x, p.y), turn * bulge, sw, ew);
    }
    setClosed(source->isClosed());
    setElevation(turn * source->elevation());
}

ZevaDbSymLine::~ZevaDbSymLine() = default;

bool ZevaDbSymLine::liesInPlan(const KvDbCurve* curve) {
    // A line lies in plan when its ends stand at one height: seen from above a sloped line is
    // shorter than it is, and an upright one is a point.
    if (const KvDbLine* line = KvDbLine::cast(curve))
        return std::fabs(line->endPoint().z - line->startPoint().z) <= KvGeContext::gTol.equalPoint();
    KvGeVector3d normal;
    if (const KvDbArc* arc = KvDbArc::cast(curve)) normal = arc->normal();
    else if (const KvDbCircle* circle = KvDbCircle::cast(curve)) normal = circle->normal();
    else if (const KvDbPolyline* polyline = KvDbPolyline::cast(curve)) normal = polyline->normal();
    else if (const KvDbEllipse* ellipse = KvDbEllipse::cast(curve)) normal = ellipse->normal();
    else return true;
    return normal.isZeroLength() || normal.isParallelTo(KvGeVector3d::kZAxis); // a zero normal counts as up
}

void ZevaDbSymLine::copyCurve(KvDbCurve* curve, ZevaDbSymLine*& out) {
    // Drawn in plan, an upright or tilted arc would become another curve.
    if (curve == nullptr || !liesInPlan(curve)) return;
    const KvRxClass* cls = curve->isA();
    if (cls == KvDbPolyline::desc()) {
        out = new ZevaDbSymLine(static_cast<KvDbPolyline*>(curve));
        return;
    }
    KvDbPolyline temp;
    if (cls == KvDbLine::desc()) {
        auto* line = static_cast<KvDbLine*>(curve);
        JnDbSymLineStyleData::convertToPolyline(line, &temp);
        temp.setElevation(line->startPoint().z);
    } else if (cls == KvDbCircle::desc()) {
        auto* circle = static_cast<KvDbCircle*>(curve);
        JnDbSymLineStyleData::convertToPolyline(circle, &temp);
        temp.setElevation(circle->center().z);
    } else if (cls == KvDbArc::desc()) {
        auto* arc = static_cast<KvDbArc*>(curve);
        JnDbSymLineStyleData::convertToPolyline(arc, &temp);
        temp.setElevation(arc->center().z);
    } else {
        return;
    }
    out = new ZevaDbSymLine(&temp);
}

KvDbObjectId ZevaDbSymLine::effectiveStyleId() const {
    KvDbObject* style = nullptr;
    if (!mStyleId.isNull() && kvdbOpenObject(style, mStyleId, KvDb::kForRead) == Korv::eOk) {
        const bool erased = style->isErased();
        style->close();
        if (!erased) return mStyleId;
    }
    return ZevaDictSymLineStyle::getStandardStyle(zu::drawingOf(this));
}

void ZevaDbSymLine::currentValues(bool& turn, double& factor, bool& adjust) const {
    turn = mTurn;
    factor = mFactor;
    adjust = mAdjust;
    if (!mPending) return;
    JnDbSymLineStyleData data;
    if (JnDbSymLineStyleManager::instance()->getStyleData(effectiveStyleId(), data) == Korv::eOk) {
        turn = data.mTurn;
        factor = data.mFactor;
        adjust = data.mAdjust;
    }
}

void ZevaDbSymLine::fixStyle() { mStyleId = effectiveStyleId(); }

void ZevaDbSymLine::loadStyle() {
    fixStyle();
    JnDbSymLineStyleData data;
    if (JnDbSymLineStyleManager::instance()->getStyleData(mStyleId, data) == Korv::eOk) mStyleData = data;
}

void ZevaDbSymLine::settlePending() {
    if (!mPending) return;
    currentValues(mTurn, mFactor, mAdjust);
    mPending = false;
}

bool ZevaDbSymLine::getAdjust() {
    settlePending();
    return mAdjust;
}
double ZevaDbSymLine::getFactor() {
    settlePending();
    return mFactor;
}
bool ZevaDbSymLine::getTurn() {
    settlePending();
    return mTurn;
}
void ZevaDbSymLine::setAdjust(bool on) {
    settlePending();
    mAdjust = on;
}
void ZevaDbSymLine::setFactor(double factor) {
    settlePending();
    mFactor = factor;
}
void ZevaDbSymLine::setTurn(bool on) {
    settlePending();
    mTurn = on;
}

KvDbObjectId ZevaDbSymLine::getStyleId() const {
    assertReadEnabled();
    return mStyleId;
}

void ZevaDbSymLine::setStyle(const QelRmCString& name) {
    assertWriteEnabled();
    // An unknown name leaves the null style: the line is drawn without a pattern.
    (void)JnDbSymLineStyleManager::instance()->getStyleId(CString(name.GetString()), mStyleId);
    loadStyle();
}

QelRmCString ZevaDbSymLine::getStyle() const {
    assertReadEnabled();
    if (mStyleId.isNull()) return QelRmCString(L"");
    CString name;
    // A style that does not open has no name: the standard name stands below.
    (void)JnDbSymLineStyleManager::instance()->getStyleName(mStyleId, name);
    if (name.IsEmpty()) name = QelDict::standardEntryName();
    return QelRmCString(name.GetString());
}

Korv::ErrorStatus ZevaDbSymLine::dwgOutFields(KvDbDwgFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = KvDbPolyline::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = f->writeInt16(kVersion); es != Korv::eOk) return es;
    // Values still pending come from the style; writing does not change the object.
    bool turn = false, adjust = false;
    double factor = 1;
    currentValues(turn, factor, adjust);
    f->writeHardPointerId(mStyleId);
    f->writeBool(turn);
    f->writeDouble(factor);
    f->writeBool(adjust);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbSymLine::dwgInFields(KvDbDwgFiler* f) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = KvDbPolyline::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = f->readInt16(&version); es != Korv::eOk) return es;
    if (version >= 4) return Korv::eNewerVersion;
    ZevaDbVarsUtil::migrateVars(database());
    // Ids bind in the object's own drawing (a side drawing when read into one).
    KvDbDatabase* db = f->database() != nullptr ? f->database() : zu::drawingOf(this);
    if (version == 1) {
        std::wstring name;
        f->readString(name);
        ZevaDictSymLineStyle dict(db);
        mStyleId = dict.isUsable() ? dict.getAt(name.c_str()) : KvDbObjectId();
    } else {
        KvDbHardPointerId id;
        f->readHardPointerId(&id);
        mStyleId = id;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    // A style that is missing becomes the standard style when the line is next used, not
    // while the drawing is still being read.
    if (version < 3) {
        mPending = true;
    } else {
        f->readBool(&mTurn);
        f->readDouble(&mFactor);
        f->readBool(&mAdjust);
        mPending = false;
    }
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbSymLine::dxfOutFields(KvDbDxfFiler* f) const {
    assertReadEnabled();
    // The host polyline writes no groups of its own (2); only a failure stops the writing.
    if (Korv::ErrorStatus es = KvDbPolyline::dxfOutFields(f); es != Korv::eOk && es != Korv::eNotApplicable) return es;
    if (Korv::ErrorStatus es = f->writeSubclass(L"ZevaDbSymLine"); es != Korv::eOk) return es;
    if (f->filerType() != KvDb::kBagFiler) {
        if (Korv::ErrorStatus es = f->writeInt(170, kVersion); es != Korv::eOk) return es;
    }
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbSymLine::dxfInFields(KvDbDxfFiler* f) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = KvDbPolyline::dxfInFields(f); es != Korv::eOk && es != Korv::eNotApplicable) return es;
    if (f->atSubclassData(L"ZevaDbSymLine")) {
        long long version = 0;
        if (Korv::ErrorStatus es = zu::dxfInVersionGroup(f, kVersion, version); es != Korv::eOk) return es;
    }
    ZevaDbVarsUtil::migrateVars(database());
    return f->filerStatus();
}

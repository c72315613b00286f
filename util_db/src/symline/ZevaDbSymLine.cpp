/// \file The symbol line's style binding, switches and filing.
#include "ZevaUtilDb/ZevaDbSymLine.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelarch/ZevaDbVarsUtil.h"

ZU_DEFINE_DB(ZevaDbSymLine, L"KvDbPolyline")

ZevaDbSymLine::ZevaDbSymLine() = default;
ZevaDbSymLine::~ZevaDbSymLine() = default;

void ZevaDbSymLine::fixStyle(KvDbDatabase* db) {
    KvDbObject* style = nullptr;
    bool usable = false;
    if (!mStyleId.isNull() && kvdbOpenObject(style, mStyleId, KvDb::kForRead) == Korv::eOk) {
        usable = !style->isErased();
        style->close();
    }
    if (!usable) mStyleId = ZevaDictSymLineStyle::getStandardStyle(db);
}

void ZevaDbSymLine::loadStyle() {
    fixStyle(zu::drawingOf(this));
    JnDbSymLineStyleData data;
    if (JnDbSymLineStyleManager::instance()->getStyleData(mStyleId, data) == Korv::eOk) mStyleData = data;
}

void ZevaDbSymLine::settlePending() {
    if (!mPending) return;
    mPending = false;
    loadStyle();
    mTurn = mStyleData.mTurn;
    mFactor = mStyleData.mFactor;
    mAdjust = mStyleData.mAdjust;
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
    (void)JnDbSymLineStyleManager::instance()->getStyleId(CString(name.GetString()), mStyleId);
    loadStyle();
}

QelRmCString ZevaDbSymLine::getStyle() const {
    assertReadEnabled();
    if (mStyleId.isNull()) return QelRmCString(L"");
    CString name;
    (void)JnDbSymLineStyleManager::instance()->getStyleName(mStyleId, name);
    if (name.IsEmpty()) name = QelDict::standardEntryName();
    return QelRmCString(name.GetString());
}

Korv::ErrorStatus ZevaDbSymLine::dwgOutFields(KvDbDwgFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = KvDbPolyline::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = f->writeInt16(kVersion); es != Korv::eOk) return es;
    // Values still pending come from the style; writing does not change the object.
    bool turn = mTurn, adjust = mAdjust;
    double factor = mFactor;
    if (mPending) {
        JnDbSymLineStyleData data;
        if (JnDbSymLineStyleManager::instance()->getStyleData(mStyleId, data) == Korv::eOk) {
            turn = data.mTurn;
            factor = data.mFactor;
            adjust = data.mAdjust;
        }
    }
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
    if (Korv::ErrorStatus es = KvDbPolyline::dxfOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = f->writeSubclass(L"ZevaDbSymLine"); es != Korv::eOk) return es;
    if (f->filerType() != KvDb::kBagFiler) {
        if (Korv::ErrorStatus es = f->writeInt(170, kVersion); es != Korv::eOk) return es;
    }
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbSymLine::dxfInFields(KvDbDxfFiler* f) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = KvDbPolyline::dxfInFields(f); es != Korv::eOk) return es;
    if (f->atSubclassData(L"ZevaDbSymLine")) {
        KvDbDxfFiler::Item item;
        if (f->readItem(item) == Korv::eOk) {
            if (item.first == 170) {
                if (f->toInt(item.second) > kVersion) return Korv::eNewerVersion;
            } else {
                f->pushBackItem();
            }
        }
    }
    ZevaDbVarsUtil::migrateVars(database());
    return f->filerStatus();
}

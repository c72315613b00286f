// Standard values and copies of display components.
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDispComp.h"

Korv::ErrorStatus QelDispComp::setToStandard(KvDbDatabase* /*db*/) {
    mVisible = true;
    mLayer = KvDbObjectId();
    mLinetype = KvDbObjectId();
    mLineWeight = -1;
    mLinetypeScale = 1.0;
    return setColorIndex(256);
}

Korv::ErrorStatus QelCustomMemberBlock::setToStandard(KvDbDatabase* db) {
    mBlock = KvDbObjectId();
    mMirrorX = mMirrorY = mScaleToFit = mLockAspect = false;
    mNode = 0;
    mStartOffset = mEndOffset = mRotation = 0.0;
    mJustification = 2;
    mOffset = KvGeVector3d(0, 0, 0);
    return QelDispCompEnt::setToStandard(db);
}

Korv::ErrorStatus QelDispComp::copyFrom(const KvRxObject* other) {
    const QelDispComp* source = QelDispComp::cast(other);
    if (source == nullptr) return Korv::eBadInput;
    if (source == this) return Korv::eOk;
    mName = source->mName;
    mByStyle = source->mByStyle;
    mLocked = source->mLocked;
    mVisible = source->mVisible;
    mLayer = source->mLayer;
    mLinetype = source->mLinetype;
    mLineWeight = source->mLineWeight;
    mColor = source->mColor;
    mLinetypeScale = source->mLinetypeScale;
    return Korv::eOk;
}

Korv::ErrorStatus QelDispCompEnt::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDispComp::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDispCompEnt* source = QelDispCompEnt::cast(other)) {
        mByMaterialAllowed = source->mByMaterialAllowed;
        mByMaterial = source->mByMaterial;
        mHatchByMaterial = source->mHatchByMaterial;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDispCompHatch::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDispCompEnt::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDispCompHatch* source = QelDispCompHatch::cast(other)) {
        mPatternType = source->mPatternType;
        mPatternName = source->mPatternName;
        mScale = source->mScale;
        mSpacing = source->mSpacing;
        mAngle = source->mAngle;
        mOrientedToObject = source->mOrientedToObject;
        mDouble = source->mDouble;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDispCompHeightLines::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDispCompEnt::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDispCompHeightLines* source = QelDispCompHeightLines::cast(other)) {
        mHasHeights = source->mHasHeights;
        mFirst = source->mFirst;
        mSecond = source->mSecond;
    }
    return Korv::eOk;
}

KvDbObjectId QelDispComp::layerZeroId(KvDbDatabase* db) {
    KvDbObjectId id;
    KvDbLayerTable* table = nullptr;
    if (db == nullptr || db->getLayerTable(table, KvDb::kForRead) != Korv::eOk) return id;
    if (table->getAt(L"0", id) != Korv::eOk) id = KvDbObjectId();
    table->close();
    return id;
}

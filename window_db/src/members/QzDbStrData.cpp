/// \file The record of one structural member.
#include "ZevaWindowDb/QzDbStrData.h"

#include <cmath>
#include <vector>

#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelStyleSupport.h"

namespace {
bool strDiffers(double a, double b) { return std::fabs(a - b) > 1e-6; }
} // namespace

QzDbStrData::QzDbStrData() = default;

QzDbStrData::QzDbStrData(const QzDbStrData& other) : QzDbData(other) { *this = other; }

QzDbStrData& QzDbStrData::operator=(const QzDbStrData& other) {
    if (this == &other) return *this;
    QzDbData::operator=(other);
    mJustCrossSection = other.mJustCrossSection;
    mJustComponents = other.mJustComponents;
    mJustification = other.mJustification;
    mType = other.mType;
    mStyleId = other.mStyleId;
    mDescription = other.mDescription;
    mStartPnt = other.mStartPnt;
    mEndPnt = other.mEndPnt;
    mHeight = other.mHeight;
    mStartOffset = other.mStartOffset;
    mEndOffset = other.mEndOffset;
    mRoll = other.mRoll;
    mRadius = other.mRadius;
    mGeomType = other.mGeomType;
    setBaseCurve(other.mBaseCurve);
    return *this;
}

QzDbStrData::~QzDbStrData() { delete mBaseCurve; }

void QzDbStrData::setBaseCurve(const KvDbCurve* curve) {
    delete mBaseCurve;
    mBaseCurve = nullptr;
    if (curve == nullptr) return;
    KvRxObject* copy = curve->clone();
    mBaseCurve = KvDbCurve::cast(copy);
    if (mBaseCurve == nullptr) delete copy;
}

void QzDbStrData::transformBaseCurve(const KvGeMatrix3d& m) {
    if (mBaseCurve != nullptr) (void)mBaseCurve->transformBy(m); // a curve refusing the matrix keeps its place
}

bool QzDbStrData::operator==(const QzDbStrData& other) const {
    return mStyleId == other.mStyleId && mDescription.Compare(other.mDescription) == 0 &&
           mJustCrossSection == other.mJustCrossSection && mJustComponents == other.mJustComponents &&
           mJustification == other.mJustification && mType == other.mType && mGeomType == other.mGeomType &&
           mStartPnt.isEqualTo(other.mStartPnt, KvGeContext::gTol) &&
           mEndPnt.isEqualTo(other.mEndPnt, KvGeContext::gTol) && !strDiffers(mHeight, other.mHeight) &&
           !strDiffers(mStartOffset, other.mStartOffset) && !strDiffers(mEndOffset, other.mEndOffset) &&
           !strDiffers(mRoll, other.mRoll) && !strDiffers(mRadius, other.mRadius);
}

void QzDbStrData::compare(const QzDbStrData& other) {
    QzDbData::compare(other);
    uint64_t differs = 0;
    if (mDescription.Compare(other.mDescription) != 0) differs |= kDescriptionMod;
    if (mStyleId != other.mStyleId) differs |= kStyleIdMod;
    if (mJustCrossSection != other.mJustCrossSection) differs |= kJustCrossSectionMod;
    if (mJustComponents != other.mJustComponents) differs |= kJustComponentsMod;
    if (mJustification != other.mJustification) differs |= kJustificationMod;
    if (mType != other.mType) differs |= kTypeMod;
    if (strDiffers(mStartOffset, other.mStartOffset)) differs |= kStartOffsetMod;
    if (strDiffers(mEndOffset, other.mEndOffset)) differs |= kEndOffsetMod;
    if (strDiffers(mRadius, other.mRadius)) differs |= kRadiusMod;
    modifyMultipleSelState(differs, true);
}

Korv::ErrorStatus QzDbStrData::setToStandard(KvDbDatabase* /*drawing*/) { return Korv::eOk; }

int QzDbStrData::getCustomBlocksArray(QzArray<QzDispCompCustomMemberBlockData*>& out, KvDbDatabase* drawing) {
    KvDbDatabase* db = drawing;
    if (db == nullptr && kvdbHostApplicationServices() != nullptr)
        db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectIdArray ids;
    std::vector<std::wstring> names;
    if (qelarch::listBlocks(db, qelarch::BlockListKind::kUserBlocks, ids, names) != Korv::eOk || ids.length() == 0)
        return 0;
    for (int i = 0; i < ids.length(); ++i) {
        auto* block = new QzDispCompCustomMemberBlockData(names[static_cast<size_t>(i)].c_str());
        QzDbStructuralMemberDisplayManager::instance().initCustomBlockData(*block, db);
        block->block = ids[i];
        out.Add(block);
    }
    return static_cast<int>(out.GetSize());
}

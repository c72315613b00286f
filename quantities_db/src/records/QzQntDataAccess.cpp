/// \file Field access, copies and comparison of the in-memory quantity records.
#include "ZevaQuantitiesDb/QzQntData.h"

#include <cwchar>

namespace {

// The owned quantities record: replaced by a clone of `q` (null clears it).
void replaceQuantities(QzQuantitiesData*& owned, const QzQuantitiesData* q) {
    delete owned;
    owned = nullptr;
    if (q != nullptr) q->clone(owned);
}

void setInternalId(QzQuantitiesData*& owned, const unsigned long& id) {
    if (owned != nullptr && owned->intQntId == id) return;
    if (owned == nullptr) owned = new QzQuantitiesData;
    owned->intQntId = static_cast<unsigned int>(id);
}

bool sameFlags(const QzArray<bool>& a, const QzArray<bool>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Stores a value when it differs and marks its bit.
template <class T>
void setValue(QzDbData& record, T& field, const T& value, uint64_t bit) {
    if (field == value) return;
    field = value;
    record.modifyState(bit, true);
}

void oneFalse(QzArray<bool>& flags) {
    flags.RemoveAll();
    flags.Add(false);
}

} // namespace

// ---- sub-areas ----

QzQntSubAreaData::QzQntSubAreaData() {
    oneFalse(mVobArea);
    oneFalse(mVobAreaUC);
    oneFalse(mVobVolume);
}

QzQntSubAreaData::QzQntSubAreaData(const QzQntSubAreaData& other) : QzQntSubAreaData() { *this = other; }

QzQntSubAreaData& QzQntSubAreaData::operator=(const QzQntSubAreaData& other) {
    if (this == &other) return *this;
    QzDbData::operator=(other);
    mSubtract = other.mSubtract;
    mVobArea = other.mVobArea;
    mVobAreaUC = other.mVobAreaUC;
    mVobVolume = other.mVobVolume;
    replaceQuantities(mQuantities, other.mQuantities);
    mType = other.mType;
    mSurface = other.mSurface;
    mName = other.mName;
    mSubEntity = other.mSubEntity;
    mEntityId = other.mEntityId;
    mPly = other.mPly;
    mReused = other.mReused;
    mRefType = other.mRefType;
    return *this;
}

QzQntSubAreaData::~QzQntSubAreaData() { delete mQuantities; }

bool QzQntSubAreaData::operator==(const QzQntSubAreaData& o) const {
    if (!sameFlags(mVobArea, o.mVobArea) || !sameFlags(mVobAreaUC, o.mVobAreaUC) ||
        !sameFlags(mVobVolume, o.mVobVolume))
        return false;
    if (mSubtract != o.mSubtract || mType != o.mType || mSurface != o.mSurface || mSubEntity != o.mSubEntity)
        return false;
    if (!(mEntityId == o.mEntityId)) return false;
    if (mPly != o.mPly || mReused != o.mReused || mRefType != o.mRefType) return false;
    // Two sub-areas without quantities are equal in this respect; one without is not.
    if (mQuantities == nullptr || o.mQuantities == nullptr) return mQuantities == o.mQuantities;
    return mQuantities->isEqual(o.mQuantities);
}

Korv::ErrorStatus QzQntSubAreaData::init(const SubEntity& kind) {
    delete mQuantities;
    mQuantities = nullptr;
    switch (kind) {
    // Kind 1 gets a wall record here, as the wall itself does, not a door's filling.
    case zeva::kSubAreaDoor:
    case zeva::kSubAreaWall: mQuantities = new QzQntWallData; break;
    case zeva::kSubAreaOpening: mQuantities = new QzQntOpeningData; break;
    case zeva::kSubAreaWindow: mQuantities = new QzQntWindowData; break;
    case zeva::kSubAreaBeam: mQuantities = new QzQntBeamData; break;
    case zeva::kSubAreaColumn: mQuantities = new QzQntColumnData; break;
    case zeva::kSubAreaSlab: mQuantities = new QzQntSlabData; break;
    case zeva::kSubAreaRoof: mQuantities = new QzQntRoofData; break;
    case zeva::kSubAreaRoofSlab: mQuantities = new QzQntRoofSlabData; break;
    default: break;
    }
    mType = 3;
    mSubtract = false;
    oneFalse(mVobArea);
    oneFalse(mVobAreaUC);
    oneFalse(mVobVolume);
    mSurface.Empty();
    mName.Empty();
    mSubEntity = zeva::kSubAreaNone;
    mEntityId = QzDbObjectId();
    mPly = -1;
    mReused = false;
    mRefType = -1;
    resetModifiedFlag();
    return Korv::eOk;
}

void QzQntSubAreaData::setSubtract(bool v) { setValue(*this, mSubtract, v, 0x2); }

namespace {
const bool& flagAt(const QzArray<bool>& list, int i) { return (i >= 0 && i < list.GetSize()) ? list[i] : list[0]; }

void setFlagAt(QzDbData& record, QzArray<bool>& list, const bool& v, int i, uint64_t bit) {
    if (i < 0 || i >= list.GetSize() || list[i] == v) return;
    list[i] = v;
    record.modifyState(bit, true);
}

bool setFlagLength(QzDbData& record, QzArray<bool>& list, int n, uint64_t bit) {
    if (n < 1) return false;
    const INT_PTR old = list.GetSize();
    list.SetSize(n);
    for (INT_PTR i = old; i < n; ++i) list[i] = false;
    record.modifyState(bit, true);
    return true;
}

} // namespace

const bool& QzQntSubAreaData::vobArea(int i) const { return flagAt(mVobArea, i); }
void QzQntSubAreaData::setVobArea(const bool& v, int i) { setFlagAt(*this, mVobArea, v, i, 0x4); }
bool QzQntSubAreaData::setVobAreaLength(const int& n) { return setFlagLength(*this, mVobArea, n, 0x4); }
void QzQntSubAreaData::setVobAreaUC(const bool& v, int i) { setFlagAt(*this, mVobAreaUC, v, i, 0x400); }
bool QzQntSubAreaData::setVobAreaUCLength(const int& n) { return setFlagLength(*this, mVobAreaUC, n, 0x400); }
const bool& QzQntSubAreaData::vobVolume(int i) const { return flagAt(mVobVolume, i); }
void QzQntSubAreaData::setVobVolume(const bool& v, int i) { setFlagAt(*this, mVobVolume, v, i, 0x8); }
bool QzQntSubAreaData::setVobVolumeLength(const int& n) { return setFlagLength(*this, mVobVolume, n, 0x8); }

void QzQntSubAreaData::setQuantities(const QzQuantitiesData* q) {
    replaceQuantities(mQuantities, q);
    if (q != nullptr) modifyState(0x10, true);
}

void QzQntSubAreaData::setIntQntId(const unsigned long& id) { setInternalId(mQuantities, id); }

void QzQntSubAreaData::setType(const Type& t) { setValue(*this, mType, t, 0x20); }

void QzQntSubAreaData::setSurface(const CString& s) { setValue(*this, mSurface, s, 0x40); }
void QzQntSubAreaData::setName(const CString& s) { setValue(*this, mName, s, 0x80); }

// ---- entities ----

QzQntEntityData::QzQntEntityData() = default;
QzQntEntityData::QzQntEntityData(const QzQntEntityData& other) : QzQntEntityData() { *this = other; }

QzQntEntityData& QzQntEntityData::operator=(const QzQntEntityData& other) {
    if (this == &other) return *this;
    QzDbData::operator=(other);
    mType = other.mType;
    mDescription = other.mDescription;
    replaceQuantities(mQuantities, other.mQuantities);
    mSubAreas = other.mSubAreas;
    mEntityId = other.mEntityId;
    return *this;
}

QzQntEntityData::~QzQntEntityData() { delete mQuantities; }

int QzQntEntityData::heldRecords() const {
    int held = mQuantities != nullptr ? 1 : 0;
    for (const QzQntSubAreaData& sub : mSubAreas)
        if (sub.quantities() != nullptr) ++held;
    return held;
}

void QzQntEntityData::setDescription(const CString& d) { setValue(*this, mDescription, d, 0x1); }

void QzQntEntityData::setQuantities(const QzQuantitiesData* q) {
    replaceQuantities(mQuantities, q);
    if (q != nullptr) modifyState(0x2, true);
}

void QzQntEntityData::setIntQntId(const unsigned long& id) { setInternalId(mQuantities, id); }

void QzQntEntityData::setSubAreaArray(const QzArray<QzQntSubAreaData>& list) {
    mSubAreas = list;
    modifyState(0x4, true);
}

void QzQntEntityData::addSubArea(const QzQntSubAreaData& sub) {
    mSubAreas.Add(sub);
    modifyState(0x4, true);
}

void QzQntEntityData::removeAt(int i) {
    if (i < 0 || i >= mSubAreas.GetSize() || mSubAreas[i].type() != 3) return;
    mSubAreas.RemoveAt(i);
    modifyState(0x4, true);
}

void QzQntEntityData::addMainId(const unsigned long& id) {
    switch (mType) {
    case QzQntEntityType::kWall:
    case QzQntEntityType::kColumn:
    case QzQntEntityType::kBeam:
    case QzQntEntityType::kSlab:
    case QzQntEntityType::kRoof:
    case QzQntEntityType::kRoofSlab: break;
    default: return;
    }
    if (mSubAreas.GetSize() == 0 || mSubAreas[0].quantities() == nullptr) return;
    mSubAreas[0].quantities()->mainIds.Add(static_cast<unsigned int>(id));
}

void QzQntEntityData::setEntityId(const QzDbObjectId& id) {
    mEntityId = id;
    modifyState(0x8, true);
}

// ---- room faces ----

QzQntSubEntityData::QzQntSubEntityData(const QzQntSubEntityData& other) : QzQntEntityData(other) {
    mSurface = other.mSurface;
    mSubtract = other.mSubtract;
    mCalcType = other.mCalcType;
    mRoomObjType = other.mRoomObjType;
    mNumber = other.mNumber;
    mDescState = other.mDescState;
    mRefType = other.mRefType;
}

QzQntSubEntityData& QzQntSubEntityData::operator=(const QzQntSubEntityData& other) {
    if (this == &other) return *this;
    QzQntEntityData::operator=(other);
    mSurface = other.mSurface;
    mSubtract = other.mSubtract;
    mCalcType = other.mCalcType;
    mRoomObjType = other.mRoomObjType;
    mNumber = other.mNumber;
    mDescState = other.mDescState;
    mRefType = other.mRefType;
    return *this;
}

QzQntSubEntityData::~QzQntSubEntityData() = default;

void QzQntSubEntityData::setSurface(const CString& s) { setValue(*this, mSurface, s, 0x800); }
void QzQntSubEntityData::setSubtract(bool v) { setValue(*this, mSubtract, v, 0x1000); }
void QzQntSubEntityData::setCalculationType(const calcType& t) { setValue(*this, mCalcType, t, 0x2000); }
void QzQntSubEntityData::setRoomObjType(short t) { setValue(*this, mRoomObjType, t, 0x4000); }
void QzQntSubEntityData::setNumber(short n) { setValue(*this, mNumber, n, 0x8000); }
void QzQntSubEntityData::setDescriptionState(const DescriptionState& s) { setValue(*this, mDescState, s, 0x10000); }

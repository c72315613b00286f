// Display components and component lists.
#include "qeldisplay/QelDispComp.h"

#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbObject.h"

#include <algorithm>
#include <cmath>

KV_DEFINE_MEMBERS_CREATABLE(QelDispComp, KvRxObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispCompEnt, QelDispComp, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispCompHatch, QelDispCompEnt, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDispCompHeightLines, QelDispCompEnt, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelCustomOpeningBlock, QelDispCompEnt, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelCustomOpenFillerBlock, QelCustomOpeningBlock, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelCustomWindowBlock, QelCustomOpeningBlock, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelMuntinsBlock, QelDispCompEnt, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelWindowMuntinsBlock, QelMuntinsBlock, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelCustomMemberBlock, QelDispCompEnt, 0, 0, 0, nullptr, nullptr)

namespace {
// Upper bound on filed component counts (a damaged count is refused, not allocated).
constexpr Korv::Int32 kMaxComponents = 100000;

std::wstring readText(KvDbDwgFiler* f) {
    std::wstring s;
    f->readString(s);
    return s;
}
void writeId(KvDbDwgFiler* f, KvDbObjectId id) { f->writeHardPointerId(KvDbHardPointerId(id)); }
KvDbObjectId readId(KvDbDwgFiler* f) {
    KvDbHardPointerId id;
    f->readHardPointerId(&id);
    return id;
}
int readInt(KvDbDwgFiler* f) {
    Korv::Int32 v = 0;
    f->readInt32(&v);
    return v;
}
bool readFlag(KvDbDwgFiler* f) {
    bool v = false;
    f->readBool(&v);
    return v;
}
// A muntins count; drawings filed before the counts hold a switch in its
// place, which reads as 0 or 1.
Korv::UInt8 readMuntinCount(KvDbDwgFiler* f) {
    if (f->filerStatus() != Korv::eOk) return 0;
    Korv::UInt8 n = 0;
    if (f->readUInt8(&n) == Korv::eOk) return n;
    f->resetFilerStatus(); // a filer leaves a refused item to be read again
    return readFlag(f) ? 1 : 0;
}
double readReal(KvDbDwgFiler* f) {
    double v = 0;
    f->readDouble(&v);
    return v;
}
KvGeVector3d readVector(KvDbDwgFiler* f) {
    KvGeVector3d v;
    f->readVector3d(&v);
    return v;
}
} // namespace

// Filed properties are read through their setters; values a setter refuses
// (from a damaged record) leave the default and mark the filer.
#define QEL_READ(SETTER, VALUE)                                                                                        \
    if (SETTER(VALUE) != Korv::eOk) f->setFilerStatus(Korv::eFileCorrupt)

// ---- the base -------------------------------------------------------------------------------
QelDispComp::QelDispComp() = default;
QelDispComp::QelDispComp(const wchar_t* n, int color) : mName(n ? n : L"") {
    (void)setColorIndex(color); // out of range: stays by layer
}
QelDispComp::~QelDispComp() = default;

Korv::ErrorStatus QelDispComp::setName(const wchar_t* name) {
    mName = name ? name : L"";
    return Korv::eOk;
}
Korv::ErrorStatus QelDispComp::setColorIndex(int index) {
    if (index < 0 || index > 257) return Korv::eBadInput;
    return mColor.setColorIndex(static_cast<Korv::UInt16>(index));
}
Korv::ErrorStatus QelDispComp::setColor(const KvCmColor& color) {
    mColor = color;
    return Korv::eOk;
}
Korv::ErrorStatus QelDispComp::setLinetypeScale(double scale) {
    if (!(scale > 0.0)) return Korv::eBadInput;
    mLinetypeScale = scale;
    return Korv::eOk;
}

void QelDispComp::dwgOut(KvDbDwgFiler* f) const {
    f->writeString(mName);
    f->writeBool(mByStyle);
    f->writeBool(mLocked);
    f->writeBool(mVisible);
    writeId(f, mLayer);
    mColor.dwgOut(f);
    writeId(f, mLinetype);
    f->writeInt32(mLineWeight);
    f->writeDouble(mLinetypeScale);
}

void QelDispComp::dwgIn(KvDbDwgFiler* f) {
    mName = readText(f);
    mByStyle = readFlag(f);
    mLocked = readFlag(f);
    mVisible = readFlag(f);
    mLayer = readId(f);
    mColor.dwgIn(f);
    mLinetype = readId(f);
    mLineWeight = readInt(f);
    QEL_READ(setLinetypeScale, readReal(f));
}

QelDispComp* QelDispComp::createByKind(const std::wstring& kind) {
    KvRxClass* cls = kvrxFindKvRxClass(kind.c_str());
    if (cls == nullptr || !cls->isDerivedFrom(QelDispComp::desc())) return nullptr;
    KvRxObject* o = cls->create();
    QelDispComp* c = QelDispComp::cast(o);
    if (c == nullptr) delete o;
    return c;
}

// ---- line work and hatches ---------------------------------------------------------------------
void QelDispCompEnt::dwgOut(KvDbDwgFiler* f) const {
    QelDispComp::dwgOut(f);
    f->writeBool(mByMaterialAllowed);
    f->writeBool(mByMaterial);
    f->writeBool(mHatchByMaterial);
}

void QelDispCompEnt::dwgIn(KvDbDwgFiler* f) {
    QelDispComp::dwgIn(f);
    mByMaterialAllowed = readFlag(f);
    mByMaterial = readFlag(f);
    mHatchByMaterial = readFlag(f);
}

Korv::ErrorStatus QelDispCompHatch::setPatternType(int type) {
    if (type < 0 || type > 3) return Korv::eBadInput;
    mPatternType = type;
    return Korv::eOk;
}
Korv::ErrorStatus QelDispCompHatch::setPatternName(const wchar_t* name) {
    mPatternName = name ? name : L"";
    return Korv::eOk;
}
Korv::ErrorStatus QelDispCompHatch::setPatternScale(double scale) {
    if (!(scale > 0.0)) return Korv::eBadInput;
    mScale = scale;
    return Korv::eOk;
}
Korv::ErrorStatus QelDispCompHatch::setPatternSpacing(double spacing) {
    if (!(spacing > 0.0)) return Korv::eBadInput;
    mSpacing = spacing;
    return Korv::eOk;
}

void QelDispCompHatch::dwgOut(KvDbDwgFiler* f) const {
    QelDispCompEnt::dwgOut(f);
    f->writeInt32(mPatternType);
    f->writeString(mPatternName);
    f->writeDouble(mScale);
    f->writeDouble(mAngle);
    f->writeBool(mOrientedToObject);
    f->writeDouble(mSpacing);
    f->writeBool(mDouble);
}

void QelDispCompHatch::dwgIn(KvDbDwgFiler* f) {
    QelDispCompEnt::dwgIn(f);
    QEL_READ(setPatternType, readInt(f));
    mPatternName = readText(f);
    QEL_READ(setPatternScale, readReal(f));
    mAngle = readReal(f);
    mOrientedToObject = readFlag(f);
    QEL_READ(setPatternSpacing, readReal(f));
    mDouble = readFlag(f);
}

// ---- height lines -------------------------------------------------------------------------------
namespace {
// Version 1: whether the heights are set, then the two heights.
constexpr Korv::Int16 kHeightLinesVersion = 1;
} // namespace

Korv::ErrorStatus QelDispCompHeightLines::setHeights(double first, double second) {
    if (!std::isfinite(first) || !std::isfinite(second)) return Korv::eBadInput;
    mFirst = first;
    mSecond = second;
    mHasHeights = true;
    return Korv::eOk;
}

void QelDispCompHeightLines::drawnHeights(double unitsPerMetre, double& higher, double& lower) const {
    const double first = mHasHeights ? mFirst : 2.0 * unitsPerMetre;
    const double second = mHasHeights ? mSecond : 1.0 * unitsPerMetre;
    higher = std::max(first, second);
    lower = std::min(first, second);
}

void QelDispCompHeightLines::dwgOut(KvDbDwgFiler* f) const {
    QelDispCompEnt::dwgOut(f);
    f->writeInt16(kHeightLinesVersion);
    f->writeBool(mHasHeights);
    f->writeDouble(mFirst);
    f->writeDouble(mSecond);
}

void QelDispCompHeightLines::dwgIn(KvDbDwgFiler* f) {
    QelDispCompEnt::dwgIn(f);
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return;
    if (version < 1 || version > kHeightLinesVersion) {
        f->setFilerStatus(Korv::eNewerVersion);
        return;
    }
    const bool has = readFlag(f);
    const double first = readReal(f), second = readReal(f);
    mHasHeights = false;
    if (has && setHeights(first, second) != Korv::eOk) f->setFilerStatus(Korv::eFileCorrupt);
}

// ---- blocks -------------------------------------------------------------------------------------
void QelCustomOpeningBlock::dwgOut(KvDbDwgFiler* f) const {
    QelDispCompEnt::dwgOut(f);
    writeId(f, mBlock);
    for (bool b : {mMirrorX, mMirrorY, mScaleWidth, mScaleHeight, mScaleDepth, mLockAspect, mFramePart})
        f->writeBool(b);
    for (int v : {mInsertX, mInsertY, mInsertZ}) f->writeInt32(v);
    f->writeVector3d(mOffset);
}

void QelCustomOpeningBlock::dwgIn(KvDbDwgFiler* f) {
    QelDispCompEnt::dwgIn(f);
    mBlock = readId(f);
    for (bool* b : {&mMirrorX, &mMirrorY, &mScaleWidth, &mScaleHeight, &mScaleDepth, &mLockAspect, &mFramePart})
        *b = readFlag(f);
    for (int* v : {&mInsertX, &mInsertY, &mInsertZ}) *v = readInt(f);
    mOffset = readVector(f);
}

void QelCustomOpenFillerBlock::dwgOut(KvDbDwgFiler* f) const {
    QelCustomOpeningBlock::dwgOut(f);
    f->writeInt32(mFillerPosition);
}

void QelCustomOpenFillerBlock::dwgIn(KvDbDwgFiler* f) {
    QelCustomOpeningBlock::dwgIn(f);
    mFillerPosition = readInt(f);
}

void QelCustomWindowBlock::dwgOut(KvDbDwgFiler* f) const {
    QelCustomOpeningBlock::dwgOut(f);
    f->writeInt32(mWindowPart);
    f->writeBool(mSashPart);
    f->writeInt32(mPlacement);
    f->writeInt32(mPaneNumber);
    f->writeInt32(mPaneMode);
}

void QelCustomWindowBlock::dwgIn(KvDbDwgFiler* f) {
    QelCustomOpeningBlock::dwgIn(f);
    mWindowPart = readInt(f);
    mSashPart = readFlag(f);
    mPlacement = readInt(f);
    mPaneNumber = static_cast<int8_t>(readInt(f));
    mPaneMode = readInt(f);
}

void QelMuntinsBlock::dwgOut(KvDbDwgFiler* f) const {
    QelDispCompEnt::dwgOut(f);
    f->writeInt32(mLightsHigh);
}

void QelMuntinsBlock::dwgIn(KvDbDwgFiler* f) {
    QelDispCompEnt::dwgIn(f);
    mLightsHigh = readInt(f);
}

Korv::ErrorStatus QelWindowMuntinsBlock::setBlockName(const wchar_t* name) {
    mBlockName = name ? name : L"";
    return Korv::eOk;
}

void QelWindowMuntinsBlock::dwgOut(KvDbDwgFiler* f) const {
    QelMuntinsBlock::dwgOut(f);
    for (int v : {mPattern, mLightsWide, mHubStyle}) f->writeInt32(v);
    for (Korv::UInt8 n : {mClearHub, mHubExtended, mAllPanes, mCentered}) f->writeUInt8(n);
    f->writeDouble(mWidth);
    f->writeDouble(mDepth);
    f->writeBool(mConverted);
    f->writeBool(mInPlan);
    f->writeString(mBlockName);
    f->writeDouble(mHubRadius);
}

void QelWindowMuntinsBlock::dwgIn(KvDbDwgFiler* f) {
    QelMuntinsBlock::dwgIn(f);
    for (int* v : {&mPattern, &mLightsWide, &mHubStyle}) *v = readInt(f);
    for (Korv::UInt8* n : {&mClearHub, &mHubExtended, &mAllPanes, &mCentered}) *n = readMuntinCount(f);
    mWidth = readReal(f);
    mDepth = readReal(f);
    mConverted = readFlag(f);
    mInPlan = readFlag(f);
    mBlockName = readText(f);
    mHubRadius = readReal(f);
}

void QelCustomMemberBlock::dwgOut(KvDbDwgFiler* f) const {
    QelDispCompEnt::dwgOut(f);
    writeId(f, mBlock);
    for (bool b : {mMirrorX, mMirrorY, mScaleToFit, mLockAspect}) f->writeBool(b);
    f->writeInt32(mNode);
    for (double d : {mStartOffset, mEndOffset, mRotation}) f->writeDouble(d);
    f->writeInt32(mJustification);
    f->writeVector3d(mOffset);
}

void QelCustomMemberBlock::dwgIn(KvDbDwgFiler* f) {
    QelDispCompEnt::dwgIn(f);
    mBlock = readId(f);
    for (bool* b : {&mMirrorX, &mMirrorY, &mScaleToFit, &mLockAspect}) *b = readFlag(f);
    mNode = readInt(f);
    for (double* d : {&mStartOffset, &mEndOffset, &mRotation}) *d = readReal(f);
    mJustification = readInt(f);
    mOffset = readVector(f);
}
#undef QEL_READ

// ---- component lists -------------------------------------------------------------------
QelDispCompList::QelDispCompList() = default;
QelDispCompList::~QelDispCompList() = default;
QelDispCompList::QelDispCompList(const QelDispCompList& o) : mOwner(o.mOwner) { *this = o; }

QelDispCompList& QelDispCompList::operator=(const QelDispCompList& o) {
    if (this == &o) return *this;
    mComps.clear();
    for (const auto& c : o.mComps) mComps.emplace_back(c->clone());
    return *this;
}

QelDispComp* QelDispCompList::at(int i) const {
    return i >= 0 && i < length() ? mComps[static_cast<size_t>(i)].get() : nullptr;
}

void QelDispCompList::insertAt(int index, QelDispComp* comp) {
    if (comp == nullptr) return;
    if (index < 0 || index > length()) index = length();
    mComps.insert(mComps.begin() + index, std::unique_ptr<QelDispComp>(comp));
}

void QelDispCompList::removeAt(int index) {
    if (index >= 0 && index < length()) mComps.erase(mComps.begin() + index);
}

Korv::ErrorStatus QelDispComp::audit(KvDbAuditInfo* info, const KvDbObject* owner) {
    if (info == nullptr) return Korv::eBadInput;
    const KvDbDatabase* db = owner != nullptr ? owner->database() : nullptr;
    // A component of an object in no drawing has nothing to be checked against.
    if (db == nullptr) return Korv::eOk;
    const auto dangling = [db](const KvDbObjectId& id) {
        return !id.isNull() && (!id.isValid() || id.isErased() || id.database() != db);
    };
    const struct {
        KvDbObjectId* id;
        const wchar_t* what;
    } refs[] = {{&mLayer, L"layer"}, {&mLinetype, L"linetype"}};
    for (const auto& ref : refs) {
        if (!dangling(*ref.id)) continue;
        info->errorsFound(1);
        info->printError(owner, (L"display component \"" + mName + L"\": its " + ref.what +
                                 L" is erased or lies outside the drawing")
                                    .c_str());
        if (!info->fixErrors()) continue;
        // The object's own layer and by-layer are what a component without a choice draws with.
        *ref.id = KvDbObjectId();
        info->errorsFixed(1);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDispCompList::audit(KvDbAuditInfo* info) {
    if (info == nullptr) return Korv::eBadInput;
    for (const auto& c : mComps)
        if (const Korv::ErrorStatus es = c->audit(info, mOwner); es != Korv::eOk) return es;
    return Korv::eOk;
}

void QelDispCompList::dwgOut(KvDbDwgFiler* f) const {
    f->writeInt32(length());
    for (const auto& c : mComps) f->writeString(c->kindName());
    for (const auto& c : mComps) c->dwgOut(f);
}

Korv::ErrorStatus QelDispCompList::dwgIn(KvDbDwgFiler* f) {
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxComponents) return Korv::eFileCorrupt;
    std::vector<std::unique_ptr<QelDispComp>> comps;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<QelDispComp> c(QelDispComp::createByKind(readText(f)));
        if (!c) return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eFileCorrupt;
        comps.push_back(std::move(c));
    }
    for (auto& c : comps) c->dwgIn(f);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mComps = std::move(comps);
    return Korv::eOk;
}

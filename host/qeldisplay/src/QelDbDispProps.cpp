// Display components, display properties and override records.
#include "qeldisplay/QelDbDispProps.h"

#include <cmath>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvge/KvGeMatrix3d.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispProps, QelDbObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsOpeningBase, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsWindow, QelDbDispPropsOpeningBase, 0, 0, 0, nullptr, nullptr)

namespace {
// Marks the window settings after the muntins (window properties filed before them end there).
constexpr Korv::Int16 kWindowSettingsMark = -2;
} // namespace
KV_DEFINE_MEMBERS_CREATABLE(QelsDbDispPropsMember, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelsDbDispPropsMemberPlan, QelsDbDispPropsMember, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelsDbDispPropsMemberPlanSketch, QelsDbDispPropsMemberPlan, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsMaterial, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
#define QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(NAME)                                                                        \
    KV_DEFINE_MEMBERS_CREATABLE(NAME, QelDbDispProps, 0, 0, 0, nullptr, nullptr)                                       \
    NAME::NAME() = default;                                                                                            \
    NAME::~NAME() = default;
QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(QelDbDispPropsSlab)
QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(QelDbDispPropsRoof)

QelDispCompHeightLines* QelDbDispPropsRoof::heightLineProps() const {
    for (int i = 0; i < numComponents(); ++i)
        if (auto* lines = QelDispCompHeightLines::cast(componentAt(i))) return lines;
    return nullptr;
}

Korv::ErrorStatus QelDbDispPropsRoof::ensureHeightLineProps() {
    if (heightLineProps() != nullptr) return Korv::eOk;
    auto* lines = new QelDispCompHeightLines(L"Height lines");
    const Korv::ErrorStatus es = appendComponent(lines);
    if (es != Korv::eOk) delete lines;
    return es;
}

Korv::ErrorStatus QelDbDispPropsRoof::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = ensureHeightLineProps(); es != Korv::eOk) return es;
    return QelDbDispProps::setToStandard(db);
}

Korv::ErrorStatus QelDbDispPropsRoof::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbDispProps::subSetDatabaseDefaults(db); es != Korv::eOk) return es;
    return ensureHeightLineProps();
}
QEL_DISP_PROPS_WITH_BLOCKS_DEFINE(QelDbDispPropsEntRef)
#undef QEL_DISP_PROPS_WITH_BLOCKS_DEFINE
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsSlabPlan, QelDbDispPropsSlab, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsRoofSlabPlan, QelDbDispPropsSlabPlan, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsRoofSlabModel, QelDbDispProps, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsOverride, QelDbOverride, 0, 0, 0, nullptr, nullptr)

namespace {
// Version 2 adds the representation the properties belong to; version 3 the kinds' own host
// data behind the base's (slab plans: their component families).
constexpr Korv::Int16 kPropsVersion = 4;
constexpr Korv::Int16 kOverrideVersion = 1;
constexpr Korv::Int16 kMaterialVersion = 1;

// Reads the version that opens a class's own fields: 301 when it is newer.
[[nodiscard]] Korv::ErrorStatus readVersion(KvDbDwgFiler* f, Korv::Int16 newest) {
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    return version < 1 || version > newest ? Korv::eNewerVersion : Korv::eOk;
}
} // namespace

// ---- properties ---------------------------------------------------------------------------

QelDbDispProps::QelDbDispProps() : mFiledVersion(kPropsVersion) { mComps.setOwner(this); }
QelDbDispProps::~QelDbDispProps() = default;

int QelDbDispProps::numComponents() const { return mComps.length(); }

Korv::ErrorStatus QelDbDispProps::auditComponents(KvDbAuditInfo* info) { return mComps.audit(info); }

QelDispComp* QelDbDispProps::componentAt(int i) const { return mComps.at(i); }

QelDispComp* QelDbDispProps::findComponent(const wchar_t* name) const {
    for (int i = 0; i < mComps.length(); ++i)
        if (name && mComps.at(i)->name() == name) return mComps.at(i);
    return nullptr;
}

Korv::ErrorStatus QelDbDispProps::insertComponentAt(int index, QelDispComp* comp) {
    if (comp == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    mComps.insertAt(index, comp);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::removeComponentAt(int index) {
    if (index < 0 || index >= numComponents()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mComps.removeAt(index);
    return Korv::eOk;
}

void QelDbDispProps::getDisplayComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const {
    names.clear();
    comps.clear();
    for (const QelDispCompList* list : {&mComps, &mBlocks})
        for (int i = 0; i < list->length(); ++i) {
            names.push_back(list->at(i)->name());
            comps.push_back(list->at(i));
        }
    appendExtraComponents(names, comps);
}

void QelDbDispProps::appendExtraComponents(std::vector<std::wstring>&, std::vector<QelDispComp*>&) const {}

Korv::ErrorStatus QelDbDispProps::removeCustomBlockAt(int index) {
    if (!holdsCustomBlocks()) return Korv::eNotApplicable;
    if (index < 0 || index >= mBlocks.length()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mBlocks.removeAt(index);
    return Korv::eOk;
}

bool QelDbDispProps::acceptsCustomBlock(const QelDispComp* block) const {
    return holdsCustomBlocks() && QelCustomOpeningBlock::cast(block) != nullptr;
}

Korv::ErrorStatus QelDbDispProps::addCustomBlock(QelDispComp* block) {
    if (block == nullptr) return Korv::eBadInput;
    if (!holdsCustomBlocks()) return Korv::eNotApplicable;
    if (!acceptsCustomBlock(block)) return Korv::eWrongClass;
    assertWriteEnabled();
    mBlocks.insertAt(-1, block);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::copyFrom(const KvRxObject* other) {
    const QelDbDispProps* o = QelDbDispProps::cast(other);
    if (o == nullptr) return Korv::eWrongClass;
    assertWriteEnabled();
    mComps = o->mComps;
    mBlocks = o->mBlocks;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::copyValuesFrom(const QelDbDispProps* other) {
    if (other == nullptr) return Korv::eBadInput;
    if (other->isA() != isA()) return Korv::eWrongClass;
    return copyFrom(other);
}

Korv::ErrorStatus QelDbDispProps::setDispRepId(KvDbObjectId rep) {
    assertWriteEnabled();
    mRep = rep;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::transformBy(const KvGeMatrix3d& xform) {
    const double f = xform.scale();
    if (!(f > 0.0)) return Korv::eBadInput;
    assertWriteEnabled();
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    getDisplayComponents(names, comps);
    // The setters below store any value: their statuses are always eOk.
    for (QelDispComp* c : comps) {
        if (auto* b = QelCustomOpeningBlock::cast(c)) {
            (void)b->setInsertionOffset(b->insertionOffset() * f);
        } else if (auto* m = QelCustomMemberBlock::cast(c)) {
            (void)m->setInsertionOffset(m->insertionOffset() * f);
            (void)m->setStartOffset(m->startOffset() * f);
            (void)m->setEndOffset(m->endOffset() * f);
        } else if (auto* w = QelWindowMuntinsBlock::cast(c)) {
            (void)w->setMuntinWidth(w->muntinWidth() * f);
            (void)w->setMuntinDepth(w->muntinDepth() * f);
            (void)w->setHubRadius(w->hubRadius() * f);
        } else if (auto* h = QelDispCompHatch::cast(c)) {
            // A user-defined hatch's spacing is a length; a scale factor stays a factor.
            if (h->patternType() == 0) (void)h->setPatternSpacing(h->patternSpacing() * f);
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispProps::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kPropsVersion);
    mComps.dwgOut(f);
    mBlocks.dwgOut(f);
    f->writeSoftPointerId(KvDbSoftPointerId(mRep));
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispProps::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kPropsVersion) return Korv::eNewerVersion;
    if ((es = mComps.dwgIn(f)) != Korv::eOk) return es;
    mFiledVersion = version;
    if ((es = mBlocks.dwgIn(f)) != Korv::eOk) return es;
    mRep = KvDbObjectId();
    if (version >= 2) {
        KvDbSoftPointerId rep;
        f->readSoftPointerId(&rep);
        mRep = rep;
    }
    return f->filerStatus();
}

// ---- slab plans ----------------------------------------------------------------------------

namespace {
constexpr int kAboveCutIndex = 3 * QelDbDispPropsSlabPlan::kFamilySize;
constexpr int kOlderPlanCompCount = kAboveCutIndex + 2;
constexpr int kPlanCompCount = kOlderPlanCompCount + 2;

std::wstring familyName(int family, int index) {
    static const wchar_t* const kinds[] = {L"Component ", L"Hatch ", L"Edge "};
    return kinds[family] + std::to_wstring(index);
}
} // namespace

QelDbDispPropsSlabPlan::QelDbDispPropsSlabPlan() {
    mPlanComps.setOwner(this);
    for (int family = kParts; family <= kEdges; ++family)
        for (int i = 0; i < kFamilySize; ++i) {
            const std::wstring name = familyName(family, i);
            mPlanComps.insertAt(-1, family == kHatches ? new QelDispCompHatch(name.c_str())
                                                       : new QelDispCompEnt(name.c_str()));
        }
    mPlanComps.insertAt(-1, new QelDispCompEnt(L"Above cut plane"));
    mPlanComps.insertAt(-1, new QelDispCompEnt(L"Below cut plane"));
    mPlanComps.insertAt(-1, new QelDispCompEnt(L"Overhead"));
    mPlanComps.insertAt(-1, new QelDispCompEnt(L"Boundary"));
}
QelDbDispPropsSlabPlan::~QelDbDispPropsSlabPlan() = default;

QelDispCompEnt* QelDbDispPropsSlabPlan::familyComponent(Family family, int index) const {
    if (family < kParts || family > kEdges || index < 0 || index > kMaxFamilyIndex) return nullptr;
    return QelDispCompEnt::cast(mPlanComps.at(family * kFamilySize + index));
}

QelDispCompEnt* QelDbDispPropsSlabPlan::aboveCutPlaneComponent() const {
    return QelDispCompEnt::cast(mPlanComps.at(kAboveCutIndex));
}

QelDispCompEnt* QelDbDispPropsSlabPlan::belowCutPlaneComponent() const {
    return QelDispCompEnt::cast(mPlanComps.at(kAboveCutIndex + 1));
}

QelDispCompEnt* QelDbDispPropsSlabPlan::overheadComponent() const {
    return QelDispCompEnt::cast(mPlanComps.at(kOlderPlanCompCount));
}

QelDispCompEnt* QelDbDispPropsSlabPlan::boundaryComponent() const {
    return QelDispCompEnt::cast(mPlanComps.at(kOlderPlanCompCount + 1));
}

void QelDbDispPropsSlabPlan::resetSlabPlanComponents(KvDbDatabase* db) {
    if (db == nullptr) return;
    for (int i = 0; i < mPlanComps.length(); ++i) (void)mPlanComps.at(i)->setToStandard(db);
}

Korv::ErrorStatus QelDbDispPropsSlabPlan::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbDispPropsSlab::setToStandard(db); es != Korv::eOk) return es;
    resetSlabPlanComponents(db);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsSlabPlan::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbDispPropsSlab::subSetDatabaseDefaults(db); es != Korv::eOk) return es;
    resetSlabPlanComponents(db);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsSlabPlan::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispPropsSlab::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDbDispPropsSlabPlan* o = QelDbDispPropsSlabPlan::cast(other)) mPlanComps = o->mPlanComps;
    return Korv::eOk;
}

void QelDbDispPropsSlabPlan::appendExtraComponents(std::vector<std::wstring>& names,
                                                   std::vector<QelDispComp*>& comps) const {
    QelDbDispPropsSlab::appendExtraComponents(names, comps);
    for (int i = 0; i < mPlanComps.length(); ++i) {
        names.push_back(mPlanComps.at(i)->name());
        comps.push_back(mPlanComps.at(i));
    }
}

Korv::ErrorStatus QelDbDispPropsSlabPlan::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispPropsSlab::dwgOutFields(f); es != Korv::eOk) return es;
    mPlanComps.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsSlabPlan::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispPropsSlab::dwgInFields(f); es != Korv::eOk) return es;
    // Records of older base versions end here: the constructor's components stay.
    if (filedPropsVersion() < 3) return Korv::eOk;
    QelDispCompList read;
    if (Korv::ErrorStatus es = read.dwgIn(f); es != Korv::eOk) return es;
    // The layout is fixed: a list of another length or kind is damaged, and nothing is taken.
    if (read.length() != kPlanCompCount && read.length() != kOlderPlanCompCount) return Korv::eFileCorrupt;
    for (int i = 0; i < read.length(); ++i) {
        const bool hatch = i >= kHatches * kFamilySize && i < kEdges * kFamilySize;
        if (QelDispCompEnt::cast(read.at(i)) == nullptr || (hatch && QelDispCompHatch::cast(read.at(i)) == nullptr))
            return Korv::eFileCorrupt;
    }
    // A list filed before the overhead and boundary components keeps the constructor's two.
    for (int i = read.length(); i < kPlanCompCount; ++i) read.insertAt(-1, mPlanComps.at(i)->clone());
    mPlanComps = read;
    mPlanComps.setOwner(this);
    return Korv::eOk;
}

QelDbDispPropsRoofSlabPlan::QelDbDispPropsRoofSlabPlan() = default;
QelDbDispPropsRoofSlabPlan::~QelDbDispPropsRoofSlabPlan() = default;

// ---- roof slab models ------------------------------------------------------------------------

namespace {
constexpr int kFirstFeatureIndex = QelDbDispPropsRoofSlabModel::kSlabComponents;
constexpr int kFirstAuxiliaryIndex = kFirstFeatureIndex + 2;
constexpr int kSecondAuxiliaryIndex = kFirstAuxiliaryIndex + QelDbDispPropsRoofSlabModel::kAuxiliaryComponents;
constexpr int kModelCompCount = kSecondAuxiliaryIndex + QelDbDispPropsRoofSlabModel::kAuxiliaryComponents;
} // namespace

QelDbDispPropsRoofSlabModel::QelDbDispPropsRoofSlabModel() {
    mModelComps.setOwner(this);
    for (int i = 0; i < kSlabComponents; ++i)
        mModelComps.insertAt(-1, new QelDispCompEnt((L"Slab component " + std::to_wstring(i)).c_str()));
    mModelComps.insertAt(-1, new QelDispCompEnt(L"First base feature"));
    mModelComps.insertAt(-1, new QelDispCompEnt(L"Second base feature"));
    for (const wchar_t* list : {L"First auxiliary ", L"Second auxiliary "})
        for (int i = 0; i < kAuxiliaryComponents; ++i)
            mModelComps.insertAt(-1, new QelDispCompEnt((list + std::to_wstring(i)).c_str()));
}
QelDbDispPropsRoofSlabModel::~QelDbDispPropsRoofSlabModel() = default;

QelDispCompEnt* QelDbDispPropsRoofSlabModel::slabComponent(int index) const {
    if (index < 0 || index >= kSlabComponents) return nullptr;
    return QelDispCompEnt::cast(mModelComps.at(index));
}

QelDispCompEnt* QelDbDispPropsRoofSlabModel::firstBaseFeatureComponent() const {
    return QelDispCompEnt::cast(mModelComps.at(kFirstFeatureIndex));
}

QelDispCompEnt* QelDbDispPropsRoofSlabModel::secondBaseFeatureComponent() const {
    return QelDispCompEnt::cast(mModelComps.at(kFirstFeatureIndex + 1));
}

QelDispCompEnt* QelDbDispPropsRoofSlabModel::firstAuxiliaryComponent(int index) const {
    if (index < 0 || index >= kAuxiliaryComponents) return nullptr;
    return QelDispCompEnt::cast(mModelComps.at(kFirstAuxiliaryIndex + index));
}

QelDispCompEnt* QelDbDispPropsRoofSlabModel::secondAuxiliaryComponent(int index) const {
    if (index < 0 || index >= kAuxiliaryComponents) return nullptr;
    return QelDispCompEnt::cast(mModelComps.at(kSecondAuxiliaryIndex + index));
}

Korv::ErrorStatus QelDbDispPropsRoofSlabModel::setToStandard(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbDispProps::setToStandard(db); es != Korv::eOk) return es;
    if (db != nullptr)
        for (int i = 0; i < mModelComps.length(); ++i) (void)mModelComps.at(i)->setToStandard(db);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsRoofSlabModel::subSetDatabaseDefaults(KvDbDatabase* db) {
    if (Korv::ErrorStatus es = QelDbDispProps::subSetDatabaseDefaults(db); es != Korv::eOk) return es;
    if (db != nullptr)
        for (int i = 0; i < mModelComps.length(); ++i) (void)mModelComps.at(i)->setToStandard(db);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsRoofSlabModel::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const auto* o = QelDbDispPropsRoofSlabModel::cast(other)) mModelComps = o->mModelComps;
    mModelComps.setOwner(this);
    return Korv::eOk;
}

void QelDbDispPropsRoofSlabModel::appendExtraComponents(std::vector<std::wstring>& names,
                                                        std::vector<QelDispComp*>& comps) const {
    QelDbDispProps::appendExtraComponents(names, comps);
    for (int i = 0; i < mModelComps.length(); ++i) {
        names.push_back(mModelComps.at(i)->name());
        comps.push_back(mModelComps.at(i));
    }
}

Korv::ErrorStatus QelDbDispPropsRoofSlabModel::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    mModelComps.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsRoofSlabModel::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f); es != Korv::eOk) return es;
    QelDispCompList read;
    if (Korv::ErrorStatus es = read.dwgIn(f); es != Korv::eOk) return es;
    // The layout is fixed: a list of another length or kind is damaged, and nothing is taken.
    if (read.length() != kModelCompCount) return Korv::eFileCorrupt;
    for (int i = 0; i < read.length(); ++i)
        if (QelDispCompEnt::cast(read.at(i)) == nullptr) return Korv::eFileCorrupt;
    mModelComps = read;
    mModelComps.setOwner(this);
    return Korv::eOk;
}

// ---- kinds with custom blocks ----------------------------------------------------------------

QelDbDispPropsOpeningBase::QelDbDispPropsOpeningBase() = default;
QelDbDispPropsOpeningBase::~QelDbDispPropsOpeningBase() = default;
bool QelDbDispPropsOpeningBase::acceptsCustomBlock(const QelDispComp* block) const {
    return QelCustomOpeningBlock::cast(block) != nullptr;
}

Korv::ErrorStatus QelDbDispPropsOpeningBase::setCustomBlocksDisabled(bool off) {
    assertWriteEnabled();
    mBlocksOff = off;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsOpeningBase::setRespectsContainerCutPlane(bool on) {
    assertWriteEnabled();
    mRespectCutPlane = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsOpeningBase::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const auto* o = QelDbDispPropsOpeningBase::cast(other)) {
        mBlocksOff = o->mBlocksOff;
        mRespectCutPlane = o->mRespectCutPlane;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWindow::setOverridesOpeningPercentage(bool on) {
    assertWriteEnabled();
    mOverridePercent = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWindow::setOpeningPercentage(double percent) {
    if (!std::isfinite(percent)) return Korv::eBadInput;
    assertWriteEnabled();
    mPercent = percent;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWindow::setMuntinsDisabled(bool off) {
    assertWriteEnabled();
    mMuntinsOff = off;
    return Korv::eOk;
}

QelDbDispPropsWindow::QelDbDispPropsWindow() {
    mAlternatives.setOwner(this);
    for (int set = 1; set <= 2; ++set)
        for (int k = 0; k < 3; ++k)
            mAlternatives.insertAt(
                -1, new QelDispCompEnt(
                        (L"Mode " + std::to_wstring(set + 1) + L" component " + std::to_wstring(k)).c_str()));
}
QelDbDispPropsWindow::~QelDbDispPropsWindow() = default;

QelDispCompEnt* QelDbDispPropsWindow::alternativeComponent(int set, int k) const {
    if (set < 1 || set > 2 || k < 0 || k > 2) return nullptr;
    return QelDispCompEnt::cast(mAlternatives.at((set - 1) * 3 + k));
}

QelWindowMuntinsBlock* QelDbDispPropsWindow::muntinsBlockAt(int index) const {
    return QelWindowMuntinsBlock::cast(mMuntins.at(index));
}

Korv::ErrorStatus QelDbDispPropsWindow::removeMuntinsBlockAt(int index) {
    if (index < 0 || index >= mMuntins.length()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mMuntins.removeAt(index);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWindow::addMuntinsBlock(QelWindowMuntinsBlock* block) {
    if (block == nullptr) return Korv::eBadInput;
    assertWriteEnabled();
    mMuntins.insertAt(-1, block);
    return Korv::eOk;
}

void QelDbDispPropsWindow::appendExtraComponents(std::vector<std::wstring>& names,
                                                 std::vector<QelDispComp*>& comps) const {
    for (int i = 0; i < mMuntins.length(); ++i) {
        names.push_back(mMuntins.at(i)->name());
        comps.push_back(mMuntins.at(i));
    }
}

Korv::ErrorStatus QelDbDispPropsWindow::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispPropsOpeningBase::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDbDispPropsWindow* o = QelDbDispPropsWindow::cast(other)) {
        mMuntins = o->mMuntins;
        mAlternatives = o->mAlternatives;
        mAlternatives.setOwner(this);
        mOverridePercent = o->mOverridePercent;
        mPercent = o->mPercent;
        mMuntinsOff = o->mMuntinsOff;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsWindow::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispPropsOpeningBase::dwgOutFields(f); es != Korv::eOk) return es;
    mMuntins.dwgOut(f);
    f->writeInt16(kWindowSettingsMark);
    f->writeBool(customBlocksDisabled());
    f->writeBool(respectsContainerCutPlane());
    f->writeBool(mOverridePercent);
    f->writeDouble(mPercent);
    f->writeBool(mMuntinsOff);
    mAlternatives.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsWindow::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispPropsOpeningBase::dwgInFields(f); es != Korv::eOk) return es;
    QelDispCompList muntins;
    if (Korv::ErrorStatus es = muntins.dwgIn(f); es != Korv::eOk) return es;
    for (int i = 0; i < muntins.length(); ++i)
        if (!QelWindowMuntinsBlock::cast(muntins.at(i))) return Korv::eFileCorrupt;
    // The settings follow the muntins; window properties filed before them end there.
    bool blocksOff = false, respect = false, override = false, muntinsOff = false;
    double percent = 0.0;
    if (f->bytesLeft() != 0) {
        Korv::Int16 mark = 0;
        f->readInt16(&mark);
        f->readBool(&blocksOff);
        f->readBool(&respect);
        f->readBool(&override);
        f->readDouble(&percent);
        f->readBool(&muntinsOff);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (mark != kWindowSettingsMark || !std::isfinite(percent)) return Korv::eFileCorrupt;
    }
    // The alternative components follow the settings; properties filed before them keep the
    // constructor's.
    QelDispCompList alternatives;
    const bool withAlternatives = f->bytesLeft() != 0;
    if (withAlternatives) {
        if (Korv::ErrorStatus es = alternatives.dwgIn(f); es != Korv::eOk) return es;
        if (alternatives.length() != 6) return Korv::eFileCorrupt;
        for (int i = 0; i < 6; ++i)
            if (!QelDispCompEnt::cast(alternatives.at(i))) return Korv::eFileCorrupt;
    }
    if (withAlternatives) {
        mAlternatives = alternatives;
        mAlternatives.setOwner(this);
    }
    mMuntins = muntins;
    (void)setCustomBlocksDisabled(blocksOff);
    (void)setRespectsContainerCutPlane(respect);
    mOverridePercent = override;
    mPercent = percent;
    mMuntinsOff = muntinsOff;
    return Korv::eOk;
}

QelsDbDispPropsMember::QelsDbDispPropsMember() = default;
QelsDbDispPropsMember::~QelsDbDispPropsMember() = default;
bool QelsDbDispPropsMember::acceptsCustomBlock(const QelDispComp* block) const {
    return QelCustomMemberBlock::cast(block) != nullptr;
}
Korv::ErrorStatus QelsDbDispPropsMember::setCustomBlocksDisabled(bool off) {
    assertWriteEnabled();
    mBlocksOff = off;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbDispPropsMember::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const auto* o = QelsDbDispPropsMember::cast(other)) mBlocksOff = o->mBlocksOff;
    return Korv::eOk;
}

// The member fields follow the base's; display properties filed before they had them end
// after the base's fields and keep the defaults.
Korv::ErrorStatus QelsDbDispPropsMember::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(2);
    f->writeBool(mBlocksOff);
    return f->filerStatus();
}

Korv::ErrorStatus QelsDbDispPropsMember::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f); es != Korv::eOk) return es;
    mBlocksOff = false;
    mMemberVersion = 1;
    if (f->filerStatus() != Korv::eOk || f->bytesLeft() == 0) return f->filerStatus();
    Korv::Int16 version = 0;
    f->readInt16(&version);
    f->readBool(&mBlocksOff);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version != 1 && version != 2) return Korv::eFileCorrupt;
    mMemberVersion = version;
    return Korv::eOk;
}

namespace {
constexpr int kMemberComps = QelsDbDispPropsMemberPlan::kMaxMemberComponents;
constexpr int kMemberLineIndex = 2 * kMemberComps;
constexpr int kMemberPlanCompCount = kMemberLineIndex + QelsDbDispPropsMemberPlan::kMemberLines;
} // namespace

QelsDbDispPropsMemberPlan::QelsDbDispPropsMemberPlan() {
    mPlanComps.setOwner(this);
    for (int i = 0; i < kMemberComps; ++i)
        mPlanComps.insertAt(-1, new QelDispCompEnt((L"Member component " + std::to_wstring(i)).c_str()));
    for (int i = 0; i < kMemberComps; ++i) {
        auto* hatch = new QelDispCompHatch((L"Member component hatch " + std::to_wstring(i)).c_str());
        (void)hatch->setIsVisible(false);
        mPlanComps.insertAt(-1, hatch);
    }
    for (const wchar_t* name : {L"Outline above", L"Outline below", L"Axis", L"Custom block outlines"}) {
        auto* line = new QelDispCompEnt(name);
        (void)line->setIsVisible(false);
        mPlanComps.insertAt(-1, line);
    }
}
QelsDbDispPropsMemberPlan::~QelsDbDispPropsMemberPlan() = default;

QelDispCompEnt* QelsDbDispPropsMemberPlan::componentEnt(int i) const {
    return i >= 0 && i < kMemberComps ? QelDispCompEnt::cast(mPlanComps.at(i)) : nullptr;
}

QelDispCompHatch* QelsDbDispPropsMemberPlan::componentHatch(int i) const {
    return i >= 0 && i < kMemberComps ? QelDispCompHatch::cast(mPlanComps.at(kMemberComps + i)) : nullptr;
}

QelDispCompEnt* QelsDbDispPropsMemberPlan::memberLine(int k) const {
    return k >= 0 && k < kMemberLines ? QelDispCompEnt::cast(mPlanComps.at(kMemberLineIndex + k)) : nullptr;
}

void QelsDbDispPropsMemberPlan::appendExtraComponents(std::vector<std::wstring>& names,
                                                      std::vector<QelDispComp*>& comps) const {
    QelsDbDispPropsMember::appendExtraComponents(names, comps);
    for (int i = 0; i < mPlanComps.length(); ++i) {
        names.push_back(mPlanComps.at(i)->name());
        comps.push_back(mPlanComps.at(i));
    }
}

Korv::ErrorStatus QelsDbDispPropsMemberPlan::setUsesConfigCutPlane(bool on) {
    return setFlags(on ? (mFlags | kConfigCutPlane) : (mFlags & ~kConfigCutPlane));
}

Korv::ErrorStatus QelsDbDispPropsMemberPlan::setFlags(Korv::Int32 flags) {
    if ((flags & ~(kTrueCutBody | kConfigCutPlane)) != 0) return Korv::eBadInput;
    assertWriteEnabled();
    mFlags = flags;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbDispPropsMemberPlan::setCutPlaneElevation(double elevation) {
    if (!std::isfinite(elevation)) return Korv::eBadInput;
    assertWriteEnabled();
    mElevation = elevation;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbDispPropsMemberPlan::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelsDbDispPropsMember::copyFrom(other); es != Korv::eOk) return es;
    if (const auto* o = QelsDbDispPropsMemberPlan::cast(other)) {
        mFlags = o->mFlags, mElevation = o->mElevation;
        mPlanComps = o->mPlanComps;
        mPlanComps.setOwner(this);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbDispPropsMemberPlan::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelsDbDispPropsMember::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt32(mFlags);
    f->writeDouble(mElevation);
    mPlanComps.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelsDbDispPropsMemberPlan::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelsDbDispPropsMember::dwgInFields(f); es != Korv::eOk) return es;
    // What a record does not carry reads as a new object's.
    mFlags = 0, mElevation = 0.0;
    mPlanComps = QelsDbDispPropsMemberPlan().mPlanComps;
    mPlanComps.setOwner(this);
    if (f->bytesLeft() == 0) return Korv::eOk;
    Korv::Int32 flags = 0;
    double elevation = 0.0;
    f->readInt32(&flags);
    f->readDouble(&elevation);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if ((flags & ~(kTrueCutBody | kConfigCutPlane)) != 0 || !std::isfinite(elevation)) return Korv::eFileCorrupt;
    // Records of member version 1 end without components.
    if (filedMemberVersion() >= 2) {
        QelDispCompList read;
        if (Korv::ErrorStatus es = read.dwgIn(f); es != Korv::eOk) return es;
        if (read.length() != kMemberPlanCompCount) return Korv::eFileCorrupt;
        for (int i = 0; i < kMemberPlanCompCount; ++i) {
            const bool hatch = i >= kMemberComps && i < kMemberLineIndex;
            if (QelDispCompEnt::cast(read.at(i)) == nullptr || (hatch && QelDispCompHatch::cast(read.at(i)) == nullptr))
                return Korv::eFileCorrupt;
        }
        mPlanComps = read;
        mPlanComps.setOwner(this);
    }
    mFlags = flags, mElevation = elevation;
    return Korv::eOk;
}

QelsDbDispPropsMemberPlanSketch::QelsDbDispPropsMemberPlanSketch() = default;
QelsDbDispPropsMemberPlanSketch::~QelsDbDispPropsMemberPlanSketch() = default;

Korv::ErrorStatus QelsDbDispPropsMemberPlanSketch::setSketchFlag(bool on) {
    assertWriteEnabled();
    mSketchFlag = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbDispPropsMemberPlanSketch::setSketchValue(int index, double value) {
    if (index < 0 || index >= 3 || !std::isfinite(value)) return Korv::eBadInput;
    assertWriteEnabled();
    mValues[index] = value;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbDispPropsMemberPlanSketch::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelsDbDispPropsMemberPlan::copyFrom(other); es != Korv::eOk) return es;
    if (const auto* o = QelsDbDispPropsMemberPlanSketch::cast(other)) {
        mSketchFlag = o->mSketchFlag;
        for (int i = 0; i < 3; ++i) mValues[i] = o->mValues[i];
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbDispPropsMemberPlanSketch::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelsDbDispPropsMemberPlan::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeBool(mSketchFlag);
    for (double v : mValues) f->writeDouble(v);
    return f->filerStatus();
}

Korv::ErrorStatus QelsDbDispPropsMemberPlanSketch::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelsDbDispPropsMemberPlan::dwgInFields(f); es != Korv::eOk) return es;
    f->readBool(&mSketchFlag);
    for (double& v : mValues) f->readDouble(&v);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    for (double v : mValues)
        if (!std::isfinite(v)) return Korv::eFileCorrupt;
    return Korv::eOk;
}

// ---- material display properties ---------------------------------------------------------------

QelDbDispPropsMaterial::QelDbDispPropsMaterial() = default;
QelDbDispPropsMaterial::~QelDbDispPropsMaterial() = default;

namespace {
// Stores a value into a field of properties open for write.
template <class T>
Korv::ErrorStatus store(QelDbDispProps* props, T& field, const T& value) {
    props->assertWriteEnabled();
    field = value;
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus QelDbDispPropsMaterial::setSideMask(int mask) {
    if ((mask & ~0x3F) != 0) return Korv::eBadInput;
    return store(this, mSides, mask);
}
Korv::ErrorStatus QelDbDispPropsMaterial::setMaterialId(KvDbObjectId id) { return store(this, mMaterial, id); }
Korv::ErrorStatus QelDbDispPropsMaterial::setMappingType(SurfaceMappingType type) {
    if (type < kFaceMapping || type > kSphereMapping) return Korv::eBadInput;
    return store(this, mMapping, type);
}
Korv::ErrorStatus QelDbDispPropsMaterial::setCutSurfaceMaterialId(KvDbObjectId id) {
    return store(this, mCutMaterial, id);
}
Korv::ErrorStatus QelDbDispPropsMaterial::setBodyMaterialId(KvDbObjectId id) { return store(this, mBodyMaterial, id); }
Korv::ErrorStatus QelDbDispPropsMaterial::setExcludeFrom2D(bool on) { return store(this, mExclude2D, on); }
Korv::ErrorStatus QelDbDispPropsMaterial::setDisplayHidden(bool on) { return store(this, mDisplayHidden, on); }
Korv::ErrorStatus QelDbDispPropsMaterial::setMergeCommon(bool on) { return store(this, mMergeCommon, on); }

Korv::ErrorStatus QelDbDispPropsMaterial::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDbDispPropsMaterial* o = QelDbDispPropsMaterial::cast(other)) {
        mSides = o->mSides;
        mMaterial = o->mMaterial;
        mCutMaterial = o->mCutMaterial;
        mBodyMaterial = o->mBodyMaterial;
        mMapping = o->mMapping;
        mExclude2D = o->mExclude2D;
        mDisplayHidden = o->mDisplayHidden;
        mMergeCommon = o->mMergeCommon;
    }
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsMaterial::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kMaterialVersion);
    f->writeInt32(mSides);
    for (KvDbObjectId id : {mMaterial, mCutMaterial, mBodyMaterial}) f->writeHardPointerId(KvDbHardPointerId(id));
    f->writeInt32(mMapping);
    for (bool b : {mExclude2D, mDisplayHidden, mMergeCommon}) f->writeBool(b);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsMaterial::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = readVersion(f, kMaterialVersion); es != Korv::eOk) return es;
    Korv::Int32 sides = 0, mapping = 0;
    f->readInt32(&sides);
    KvDbHardPointerId ids[3];
    for (KvDbHardPointerId& id : ids) f->readHardPointerId(&id);
    f->readInt32(&mapping);
    for (bool* b : {&mExclude2D, &mDisplayHidden, &mMergeCommon}) f->readBool(b);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if ((sides & ~0x3F) != 0 || mapping < kFaceMapping || mapping > kSphereMapping) return Korv::eFileCorrupt;
    mSides = sides;
    mMaterial = ids[0];
    mCutMaterial = ids[1];
    mBodyMaterial = ids[2];
    mMapping = static_cast<SurfaceMappingType>(mapping);
    return Korv::eOk;
}

// ---- overrides ------------------------------------------------------------------------------

QelDbDispPropsOverride::QelDbDispPropsOverride() = default;
QelDbDispPropsOverride::~QelDbDispPropsOverride() = default;

Korv::ErrorStatus QelDbDispPropsOverride::setDispRepId(KvDbObjectId rep) {
    mRep = rep;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsOverride::setDispPropsId(KvDbObjectId props) {
    mProps = props;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispPropsOverride::setDatabaseDefaults(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    mDb = db;
    return subSetDatabaseDefaults(db);
}

Korv::ErrorStatus QelDbDispPropsOverride::subSetDatabaseDefaults(KvDbDatabase*) { return Korv::eOk; }

void QelDbDispPropsOverride::dwgOut(KvDbDwgFiler* f) const {
    f->writeInt16(kOverrideVersion);
    f->writeSoftPointerId(KvDbSoftPointerId(mRep));
    f->writeHardPointerId(KvDbHardPointerId(mProps));
}

void QelDbDispPropsOverride::dwgIn(KvDbDwgFiler* f) {
    Korv::Int16 version = 0;
    f->readInt16(&version);
    KvDbSoftPointerId rep;
    KvDbHardPointerId props;
    f->readSoftPointerId(&rep);
    f->readHardPointerId(&props);
    mRep = rep;
    mProps = props;
}

void QelDbDispProps::displayName(QelRmCString& name) const { name = isA() != nullptr ? isA()->name() : L""; }

Korv::ErrorStatus QelDbDispProps::setToStandard(KvDbDatabase* db) {
    Korv::ErrorStatus result = Korv::eOk;
    for (int i = 0; i < mComps.length(); ++i) {
        QelDispComp* comp = mComps.at(i);
        if (comp == nullptr) continue;
        if (const Korv::ErrorStatus es = comp->setToStandard(db); es != Korv::eOk) result = es;
    }
    return result;
}

Korv::ErrorStatus QelDbDispProps::subSetDatabaseDefaults(KvDbDatabase*) { return Korv::eOk; }

// ---- mass elements ---------------------------------------------------------------------------

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispPropsMassElem, QelDbDispProps, 0, 0, 0, nullptr, nullptr)

QelDbDispPropsMassElem::QelDbDispPropsMassElem() {
    mPlanComps.setOwner(this);
    mPlanComps.insertAt(-1, new QelDispCompEnt(L"Outline"));
    mPlanComps.insertAt(-1, new QelDispCompHatch(L"Hatch"));
}
QelDbDispPropsMassElem::~QelDbDispPropsMassElem() = default;

QelDispCompEnt* QelDbDispPropsMassElem::outlineComponent() const { return QelDispCompEnt::cast(mPlanComps.at(0)); }

QelDispCompHatch* QelDbDispPropsMassElem::hatchComponent() const { return QelDispCompHatch::cast(mPlanComps.at(1)); }

Korv::ErrorStatus QelDbDispPropsMassElem::copyFrom(const KvRxObject* other) {
    if (Korv::ErrorStatus es = QelDbDispProps::copyFrom(other); es != Korv::eOk) return es;
    if (const QelDbDispPropsMassElem* o = QelDbDispPropsMassElem::cast(other)) {
        mPlanComps = o->mPlanComps;
        mPlanComps.setOwner(this);
    }
    return Korv::eOk;
}

void QelDbDispPropsMassElem::appendExtraComponents(std::vector<std::wstring>& names,
                                                   std::vector<QelDispComp*>& comps) const {
    QelDbDispProps::appendExtraComponents(names, comps);
    for (int i = 0; i < mPlanComps.length(); ++i) {
        names.push_back(mPlanComps.at(i)->name());
        comps.push_back(mPlanComps.at(i));
    }
}

Korv::ErrorStatus QelDbDispPropsMassElem::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
    mPlanComps.dwgOut(f);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispPropsMassElem::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDispProps::dwgInFields(f); es != Korv::eOk) return es;
    // Records filed before the plan components end here: the constructor's stay.
    if (filedPropsVersion() < 4) return Korv::eOk;
    QelDispCompList read;
    if (Korv::ErrorStatus es = read.dwgIn(f); es != Korv::eOk) return es;
    // A list of another length or kind is damaged, and nothing is taken.
    if (read.length() != 2 || QelDispCompEnt::cast(read.at(0)) == nullptr ||
        QelDispCompHatch::cast(read.at(1)) == nullptr)
        return Korv::eFileCorrupt;
    mPlanComps = read;
    mPlanComps.setOwner(this);
    return Korv::eOk;
}

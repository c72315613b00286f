// Display representation sets and configurations.
#include "qeldisplay/QelDbDispRepConfig.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qeldisplay/QelDbDispRep.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepSet, QelDbObject, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbDispRepConfig, QelDbObject, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kSetVersion = 2;    // 2: description and switches
constexpr Korv::Int16 kConfigVersion = 3; // 2: the fixed view; 3: description and display limits
constexpr Korv::Int32 kMaxEntries = 100000;
} // namespace

// ---- sets ------------------------------------------------------------------------------

QelDbDispRepSet::QelDbDispRepSet() = default;
QelDbDispRepSet::~QelDbDispRepSet() = default;

Korv::ErrorStatus QelDbDispRepSet::setName(const wchar_t* name) {
    assertWriteEnabled();
    mName = name ? name : L"";
    return Korv::eOk;
}

bool QelDbDispRepSet::isDisplayed(KvDbObjectId rep) const {
    for (const KvDbObjectId& r : mReps)
        if (r == rep) return true;
    return false;
}

Korv::ErrorStatus QelDbDispRepSet::addDispRep(KvDbObjectId rep) {
    if (rep.isNull()) return Korv::eNullId;
    assertWriteEnabled();
    if (!isDisplayed(rep)) mReps.push_back(rep);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepSet::removeDispRep(KvDbObjectId rep) {
    for (size_t i = 0; i < mReps.size(); ++i)
        if (mReps[i] == rep) {
            assertWriteEnabled();
            mReps.erase(mReps.begin() + static_cast<long>(i));
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}

KvDbObjectId QelDbDispRepSet::dispRepAt(int index) const {
    return index >= 0 && index < numDispReps() ? mReps[static_cast<size_t>(index)] : KvDbObjectId();
}

bool QelDbDispRepSet::containsDispRep(KvDbObjectId rep, int& index) const {
    for (size_t i = 0; i < mReps.size(); ++i)
        if (mReps[i] == rep) {
            index = static_cast<int>(i);
            return true;
        }
    index = -1;
    return false;
}

Korv::ErrorStatus QelDbDispRepSet::removeDispRepAt(int index) {
    if (index < 0 || index >= numDispReps()) return Korv::eInvalidIndex;
    assertWriteEnabled();
    mReps.erase(mReps.begin() + index);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepSet::setDispReps(const std::vector<KvDbObjectId>& reps) {
    assertWriteEnabled();
    mReps = reps;
    return Korv::eOk;
}

KvDbObjectIdArray QelDbDispRepSet::dispRepsWorkingWith(const KvRxClass* objectClass) const {
    KvDbObjectIdArray found;
    for (const KvDbObjectId& id : mReps) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, id, KvDb::kForRead) != Korv::eOk) continue;
        const KvRxClass* works = rep->worksWith();
        rep->close();
        for (const KvRxClass* c = objectClass; c != nullptr && works != nullptr; c = c->myParent())
            if (c == works) {
                found.append(id);
                break;
            }
    }
    return found;
}

KvDbObjectId QelDbDispRepSet::dispRepFor(const KvRxClass* objectClass) const {
    KvDbObjectId best;
    int bestDepth = -1;
    for (const KvDbObjectId& id : mReps) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, id, KvDb::kForRead) != Korv::eOk) continue;
        KvRxClass* works = rep->worksWith();
        rep->close();
        if (works == nullptr) continue;
        // Depth of the representation's class above the object class: 0 exact.
        int depth = 0;
        const KvRxClass* c = objectClass;
        while (c != nullptr && c != works) {
            c = c->myParent();
            ++depth;
        }
        if (c == nullptr) continue;
        // Of two equally close representations the one the set took up later draws: a
        // module's representation added to a set takes the class over from the host's.
        if (bestDepth < 0 || depth <= bestDepth) {
            best = id;
            bestDepth = depth;
        }
    }
    return best;
}

Korv::ErrorStatus QelDbDispRepSet::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kSetVersion);
    f->writeString(mName);
    f->writeInt32(static_cast<Korv::Int32>(mReps.size()));
    for (const KvDbObjectId& r : mReps) f->writeSoftPointerId(KvDbSoftPointerId(r));
    f->writeString(mDescription);
    for (bool on : mSwitches) f->writeBool(on);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispRepSet::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kSetVersion) return Korv::eNewerVersion;
    f->readString(mName);
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxEntries) return Korv::eFileCorrupt;
    mReps.clear();
    for (int i = 0; i < n; ++i) {
        KvDbSoftPointerId r;
        f->readSoftPointerId(&r);
        mReps.push_back(r);
    }
    mDescription.clear();
    for (bool& on : mSwitches) on = false;
    if (version >= 2) {
        f->readString(mDescription);
        for (bool& on : mSwitches) f->readBool(&on);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispRepSet::setDescription(const wchar_t* text) {
    assertWriteEnabled();
    mDescription = text != nullptr ? text : L"";
    return Korv::eOk;
}

bool QelDbDispRepSet::switchOn(Switch which) const {
    return which >= kHiddenEdges && which <= kSurfaceHatching && mSwitches[which];
}

Korv::ErrorStatus QelDbDispRepSet::setSwitch(Switch which, bool on) {
    if (which < kHiddenEdges || which > kSurfaceHatching) return Korv::eOutOfRange;
    assertWriteEnabled();
    mSwitches[which] = on;
    return Korv::eOk;
}

// ---- configurations -------------------------------------------------------------------------

QelDbDispRepConfig::QelDbDispRepConfig() = default;
QelDbDispRepConfig::~QelDbDispRepConfig() = default;

int QelDbDispRepConfig::viewDirectionCode(const KvGeVector3d& d) {
    const double eps = 1e-6;
    double len = d.length();
    if (len < eps) return -1;
    double x = d.x / len, y = d.y / len, z = d.z / len;
    auto is = [&](double a, double b, double c) {
        return std::fabs(x - a) < eps && std::fabs(y - b) < eps && std::fabs(z - c) < eps;
    };
    if (is(0, 0, 1)) return 0;
    if (is(0, 0, -1)) return 1;
    if (is(-1, 0, 0)) return 2;
    if (is(1, 0, 0)) return 3;
    if (is(0, -1, 0)) return 4;
    if (is(0, 1, 0)) return 5;
    return -1;
}

Korv::ErrorStatus QelDbDispRepConfig::setName(const wchar_t* name) {
    assertWriteEnabled();
    mName = name ? name : L"";
    return Korv::eOk;
}

KvDbObjectId QelDbDispRepConfig::getDisplayRepSet(const KvGeVector3d& viewDir, const KvGeVector3d& current) const {
    KvDbObjectId set;
    KvGeVector3d entry;
    (void)getDisplayRepSetOfView(viewDir.length() < 1e-12 ? current : viewDir, set, entry); // null when none
    return set;
}

Korv::ErrorStatus QelDbDispRepConfig::getDisplayRepSetOfView(const KvGeVector3d& viewDir, KvDbObjectId& set,
                                                             KvGeVector3d& entryDir) const {
    entryDir = KvGeVector3d(0, 0, 0);
    if (mFixedCode == kAnyView) {
        set = mFixedSet;
    } else {
        const int code = mFixedView ? mFixedCode : viewDirectionCode(viewDir);
        set = viewSet(code);
        if (!set.isNull()) entryDir = directionOfCode(code);
    }
    if (set.isNull()) set = mDefault;
    return set.isNull() ? Korv::eNullId : Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::setFixedView(bool on) {
    assertWriteEnabled();
    mFixedView = on;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::setFixedViewCode(int code) {
    if (code < 0 || code > kAnyView) return Korv::eOutOfRange;
    assertWriteEnabled();
    mFixedCode = code;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::setFixedDisplaySet(KvDbObjectId set) {
    assertWriteEnabled();
    mFixedSet = set;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::getDisplayRepSet(const KvGeVector3d& viewDir, const KvGeVector3d& second,
                                                       KvDbObjectId& set) const {
    set = getDisplayRepSet(viewDir, second);
    return set.isNull() ? Korv::eNullId : Korv::eOk;
}

bool QelDbDispRepConfig::isViewDirectionDependent() const {
    for (const auto& v : mViews)
        if (v.second != mDefault) return true;
    return false;
}

bool QelDbDispRepConfig::usesDispRep(KvDbObjectId rep) const {
    if (rep.isNull()) return false;
    std::vector<KvDbObjectId> sets;
    for (const auto& v : mViews) sets.push_back(v.second);
    sets.push_back(mDefault);
    for (const KvDbObjectId& id : sets) {
        if (id.isNull()) continue;
        QelDbDispRepSet* set = nullptr;
        if (kvdbOpenObject(set, id, KvDb::kForRead) != Korv::eOk) continue;
        int index = -1;
        const bool holds = set->containsDispRep(rep, index);
        set->close();
        if (holds) return true;
    }
    return false;
}

KvGeVector3d QelDbDispRepConfig::directionOfCode(int code) {
    switch (code) {
    case 0: return KvGeVector3d(0, 0, 1);
    case 1: return KvGeVector3d(0, 0, -1);
    case 2: return KvGeVector3d(-1, 0, 0);
    case 3: return KvGeVector3d(1, 0, 0);
    case 4: return KvGeVector3d(0, -1, 0);
    case 5: return KvGeVector3d(0, 1, 0);
    default: return KvGeVector3d(0, 0, 0);
    }
}

Korv::ErrorStatus QelDbDispRepConfig::getViewDirection(int index, KvGeVector3d& dir, KvDbObjectId& set) const {
    if (index < 0 || index >= numViewDirections()) return Korv::eInvalidIndex;
    dir = directionOfCode(mViews[static_cast<size_t>(index)].first);
    set = mViews[static_cast<size_t>(index)].second;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::setViewSet(int code, KvDbObjectId set) {
    if (code < 0 || code > 5) return Korv::eOutOfRange;
    assertWriteEnabled();
    for (auto& v : mViews)
        if (v.first == code) {
            v.second = set;
            return Korv::eOk;
        }
    mViews.emplace_back(code, set);
    return Korv::eOk;
}

KvDbObjectId QelDbDispRepConfig::viewSet(int code) const {
    for (const auto& v : mViews)
        if (v.first == code) return v.second;
    return KvDbObjectId();
}

Korv::ErrorStatus QelDbDispRepConfig::setDefaultSet(KvDbObjectId set) {
    assertWriteEnabled();
    mDefault = set;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::setCutPlaneHeight(double h) {
    if (!std::isfinite(h)) return Korv::eBadInput;
    assertWriteEnabled();
    mCut = h;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::dwgOutFields(KvDbDwgFiler* f) const {
    Korv::ErrorStatus es = QelDbObject::dwgOutFields(f);
    if (es != Korv::eOk) return es;
    f->writeInt16(kConfigVersion);
    f->writeString(mName);
    f->writeDouble(mCut);
    f->writeSoftPointerId(KvDbSoftPointerId(mDefault));
    f->writeInt32(static_cast<Korv::Int32>(mViews.size()));
    for (const auto& v : mViews) {
        f->writeInt16(static_cast<Korv::Int16>(v.first));
        f->writeSoftPointerId(KvDbSoftPointerId(v.second));
    }
    f->writeBool(mFixedView);
    f->writeInt16(static_cast<Korv::Int16>(mFixedCode));
    f->writeSoftPointerId(KvDbSoftPointerId(mFixedSet));
    f->writeString(mDescription);
    f->writeDouble(mUpper);
    f->writeDouble(mLower);
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispRepConfig::dwgInFields(KvDbDwgFiler* f) {
    Korv::ErrorStatus es = QelDbObject::dwgInFields(f);
    if (es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    f->readInt16(&version);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version < 1 || version > kConfigVersion) return Korv::eNewerVersion;
    f->readString(mName);
    f->readDouble(&mCut);
    KvDbSoftPointerId d;
    f->readSoftPointerId(&d);
    mDefault = d;
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 6) return Korv::eFileCorrupt;
    mViews.clear();
    for (int i = 0; i < n; ++i) {
        Korv::Int16 code = 0;
        KvDbSoftPointerId s;
        f->readInt16(&code);
        f->readSoftPointerId(&s);
        mViews.emplace_back(code, s);
    }
    mFixedView = false;
    mFixedCode = 0;
    mFixedSet = KvDbObjectId();
    if (version >= 2) {
        Korv::Int16 fixedCode = 0;
        KvDbSoftPointerId fixedSet;
        f->readBool(&mFixedView);
        f->readInt16(&fixedCode);
        f->readSoftPointerId(&fixedSet);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (fixedCode < 0 || fixedCode > kAnyView) return Korv::eFileCorrupt;
        mFixedCode = fixedCode;
        mFixedSet = fixedSet;
    }
    mDescription.clear();
    mUpper = mLower = 0.0;
    if (version >= 3) {
        f->readString(mDescription);
        f->readDouble(&mUpper);
        f->readDouble(&mLower);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbDispRepConfig::removeViewDirectionAt(int index) {
    if (index < 0 || index >= numViewDirections()) return Korv::eOutOfRange;
    assertWriteEnabled();
    mViews.erase(mViews.begin() + index);
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::setDescription(const wchar_t* text) {
    assertWriteEnabled();
    mDescription = text != nullptr ? text : L"";
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::setUpperDisplayLimit(double value) {
    assertWriteEnabled();
    mUpper = value;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbDispRepConfig::setLowerDisplayLimit(double value) {
    assertWriteEnabled();
    mLower = value;
    return Korv::eOk;
}

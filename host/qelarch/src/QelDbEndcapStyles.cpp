// End-cap styles, layered wall styles and the opening-to-wall anchor.
#include "qelarch/QelDbEndcapStyles.h"

#include <algorithm>
#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelDict.h"
#include "qelarch/QelDbWall.h"
#include "QelArchInternal.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbEndcapStyle, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbOpeningEndcapStyle, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbLayeredWallStyle, QelDbWallStyle, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchorOpeningToWall, QelDbAnchor, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kEndcapVersion = 1;
constexpr Korv::Int16 kOpeningEndcapVersion = 2; // 2: the referenced object
constexpr Korv::Int16 kLayeredVersion = 1;
// 2: the side the opening faces.
constexpr Korv::Int16 kAnchorVersion = 4; // 3: start and end end-cap styles, flips; 4: position settings
constexpr int kMaxComponents = 10000;
constexpr int kMaxVertices = 100000;

Korv::ErrorStatus createRecord(KvDbDatabase* db, const wchar_t* dictName, KvRxClass* cls, QelDbDictRecord* record,
                               const wchar_t* name, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (!db) {
        delete record;
        return Korv::eNoDrawing;
    }
    QelDict dict(dictName, cls, db);
    const Korv::ErrorStatus es = dict.addNewRecord(name, record, id);
    if (es != Korv::eOk) delete record;
    return es;
}

void writeChain(KvDbDwgFiler* f, const QelGePolyline2d& chain) {
    f->writeInt32(chain.numSegments());
    for (int i = 0; i < chain.numSegments(); ++i) {
        const QelGeSegment2d* s = chain.segmentAt(i);
        f->writePoint2d(s->startPoint());
        f->writePoint2d(s->endPoint());
        f->writeDouble(s->bulge());
    }
}

Korv::ErrorStatus readChain(KvDbDwgFiler* f, QelGePolyline2d& chain) {
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxVertices) return Korv::eFileCorrupt;
    chain.removeAllSegments();
    for (int i = 0; i < n; ++i) {
        KvGePoint2d a, b;
        double bulge = 0.0;
        f->readPoint2d(&a);
        f->readPoint2d(&b);
        f->readDouble(&bulge);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (Korv::ErrorStatus es = chain.appendSegment(QelGeSegment2d(a, b, bulge)); es != Korv::eOk) return es;
    }
    return Korv::eOk;
}

// Clips the segment a-b to lo <= y <= hi; false when nothing of it lies inside.
bool clipSegment(KvGePoint2d a, KvGePoint2d b, double lo, double hi, KvGePoint2d& ca, KvGePoint2d& cb) {
    double t0 = 0.0, t1 = 1.0;
    const double dy = b.y - a.y;
    if (dy == 0.0) {
        if (a.y < lo || a.y > hi) return false;
    } else {
        double ta = (lo - a.y) / dy, tb = (hi - a.y) / dy;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    const KvGeVector2d d = b - a;
    ca = a + d * t0;
    cb = a + d * t1;
    if (t0 == 0.0) ca = a;
    if (t1 == 1.0) cb = b;
    return true;
}
} // namespace

namespace qelarch {
const wchar_t* endcapStylesDictionary() { return L"QEL_ENDCAP_STYLES"; }
const wchar_t* openingEndcapStylesDictionary() { return L"QEL_OPENING_ENDCAP_STYLES"; }

void initEndcapClasses() {
    QelDbEndcapStyle::rxInit();
    QelDbOpeningEndcapStyle::rxInit();
    QelDbLayeredWallStyle::rxInit();
    QelDbAnchorOpeningToWall::rxInit();
}

void wallStyleLayersAt(const QelDbWallStyle* style, double W, std::vector<double>& widths,
                       std::vector<double>& edgeOffsets) {
    widths.clear();
    edgeOffsets.clear();
    if (!style) return;
    if (const auto* layered = QelDbLayeredWallStyle::cast(style)) {
        layered->layersAt(W, widths, edgeOffsets);
        return;
    }
    const int n = style->numComponents();
    for (int k = 0; k < n; ++k) {
        widths.push_back(W / n);
        edgeOffsets.push_back(-W / 2.0 + k * (W / n));
    }
}

Korv::ErrorStatus wallStyleOuterComponents(const QelDbWallStyle* style, double height, int& first, int& second) {
    if (!style) return Korv::eBadInput;
    if (const auto* layered = QelDbLayeredWallStyle::cast(style))
        return layered->outerComponents(height, first, second);
    if (style->numComponents() < 1) return Korv::eBadInput;
    first = 0;
    second = style->numComponents() - 1;
    return Korv::eOk;
}

KvDbObjectId standardOpeningEndcapStyle(KvDbDatabase* db) {
    if (!db) return KvDbObjectId();
    QelDict dict(openingEndcapStylesDictionary(), QelDbOpeningEndcapStyle::desc(), db);
    KvDbObjectId id = dict.getAt(QelDict::standardEntryName());
    if (id.isNull() && QelDbOpeningEndcapStyle::create(db, QelDict::standardEntryName(), id) != Korv::eOk)
        return KvDbObjectId();
    return id;
}

Korv::ErrorStatus tieToWall(QelDbGeo* object, QelDbWall* wall) {
    if (!object || !wall) return Korv::eBadInput;
    auto* anchor = new QelDbAnchorOpeningToWall;
    anchor->setWallId(wall->objectId());
    if (Korv::ErrorStatus es = object->setAnchor(anchor); es != Korv::eOk) {
        delete anchor;
        return es;
    }
    anchor->close();
    const std::vector<KvDbObjectId>& listed = wall->openings();
    if (std::find(listed.begin(), listed.end(), object->objectId()) == listed.end())
        return wall->addOpening(object->objectId());
    return Korv::eOk;
}

bool cutChainBetweenParallels(const QelGePolyline2d& chain, double y0, double y1, QelGePolyline2d& out) {
    out.removeAllSegments();
    if (!(y1 > y0)) return false;
    bool haveLast = false;
    KvGePoint2d last;
    for (int i = 0; i < chain.numSegments(); ++i) {
        const QelGeSegment2d* s = chain.segmentAt(i);
        KvGePoint2d a, b;
        if (!s || !clipSegment(s->startPoint(), s->endPoint(), y0, y1, a, b)) continue;
        if (haveLast && !last.isEqualTo(a)) (void)out.appendSegment(QelGeSegment2d(last, a));
        (void)out.appendSegment(QelGeSegment2d(a, b));
        last = b;
        haveLast = true;
    }
    return !out.isEmpty();
}
} // namespace qelarch

// ---- wall end-cap style

QelDbEndcapStyle::QelDbEndcapStyle() = default;
QelDbEndcapStyle::~QelDbEndcapStyle() = default;

void QelDbEndcapStyle::removeAllProfiles() {
    assertWriteEnabled();
    while (!mComps.empty()) mComps.pop_back();
}

Korv::ErrorStatus QelDbEndcapStyle::setComponentProfile(int k, const QelGePolyline2d& profile, double offset) {
    if (k < 0 || k > kMaxComponents || profile.isEmpty()) return Korv::eBadInput;
    assertWriteEnabled();
    if (static_cast<int>(mComps.size()) <= k) mComps.resize(static_cast<size_t>(k) + 1);
    QelEndcapComponent& c = mComps[static_cast<size_t>(k)];
    c.hasEndcap = true;
    c.profile = profile;
    c.offset = offset;
    return Korv::eOk;
}

bool QelDbEndcapStyle::hasEndcap(int k) const {
    assertReadEnabled();
    return k >= 0 && k < static_cast<int>(mComps.size()) && mComps[static_cast<size_t>(k)].hasEndcap;
}

const QelGePolyline2d* QelDbEndcapStyle::componentProfile(int k) const {
    return hasEndcap(k) ? &mComps[static_cast<size_t>(k)].profile : nullptr;
}

double QelDbEndcapStyle::componentOffset(int k) const {
    return hasEndcap(k) ? mComps[static_cast<size_t>(k)].offset : 0.0;
}

Korv::ErrorStatus QelDbEndcapStyle::create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id) {
    return createRecord(db, qelarch::endcapStylesDictionary(), desc(), new QelDbEndcapStyle, name, id);
}

Korv::ErrorStatus QelDbEndcapStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kEndcapVersion);
    f->writeDouble(mReturn);
    f->writeInt32(static_cast<Korv::Int32>(mComps.size()));
    for (const QelEndcapComponent& c : mComps) {
        f->writeBool(c.hasEndcap);
        f->writeDouble(c.offset);
        writeChain(f, c.profile);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbEndcapStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kEndcapVersion); es != Korv::eOk) return es;
    double ret = 0.0;
    Korv::Int32 n = 0;
    f->readDouble(&ret);
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxComponents) return Korv::eFileCorrupt;
    std::vector<QelEndcapComponent> comps(static_cast<size_t>(n));
    for (QelEndcapComponent& c : comps) {
        f->readBool(&c.hasEndcap);
        f->readDouble(&c.offset);
        if (Korv::ErrorStatus es = readChain(f, c.profile); es != Korv::eOk) return es;
    }
    mReturn = ret;
    mComps = std::move(comps);
    return Korv::eOk;
}

// ---- opening end-cap style

QelDbOpeningEndcapStyle::QelDbOpeningEndcapStyle() = default;
QelDbOpeningEndcapStyle::~QelDbOpeningEndcapStyle() = default;

KvDbObjectId QelDbOpeningEndcapStyle::sideStyle(Side side) const {
    assertReadEnabled();
    return side >= kLeftJamb && side <= kSill ? mSides[side] : KvDbObjectId();
}

Korv::ErrorStatus QelDbOpeningEndcapStyle::setSideStyle(int side, KvDbObjectId style) {
    if (side < kLeftJamb || side > kSill) return Korv::eBadInput;
    assertWriteEnabled();
    mSides[side] = style;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbOpeningEndcapStyle::setSides(KvDbObjectId style, int count) {
    if (count < 2 || count > 4) return Korv::eBadInput;
    assertWriteEnabled();
    for (int s = 0; s < count; ++s) mSides[s] = style;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbOpeningEndcapStyle::create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id) {
    return createRecord(db, qelarch::openingEndcapStylesDictionary(), desc(), new QelDbOpeningEndcapStyle, name, id);
}

Korv::ErrorStatus QelDbOpeningEndcapStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kOpeningEndcapVersion);
    for (const KvDbObjectId& s : mSides) f->writeSoftPointerId(KvDbSoftPointerId(s));
    f->writeSoftPointerId(KvDbSoftPointerId(mReferenced));
    return f->filerStatus();
}

Korv::ErrorStatus QelDbOpeningEndcapStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kOpeningEndcapVersion, version); es != Korv::eOk) return es;
    for (KvDbObjectId& s : mSides) {
        KvDbSoftPointerId id;
        f->readSoftPointerId(&id);
        s = id;
    }
    KvDbSoftPointerId referenced;
    if (version >= 2) f->readSoftPointerId(&referenced);
    mReferenced = referenced;
    return f->filerStatus();
}

// ---- layered wall style

QelDbLayeredWallStyle::QelDbLayeredWallStyle() = default;
QelDbLayeredWallStyle::~QelDbLayeredWallStyle() = default;

Korv::ErrorStatus QelDbLayeredWallStyle::setLayers(const std::vector<QelWallStyleLayer>& layers) {
    int remainders = 0;
    for (const QelWallStyleLayer& l : layers) {
        if (!(l.width >= 0.0) || !std::isfinite(l.width)) return Korv::eBadInput;
        if (l.width == 0.0) ++remainders;
    }
    if (remainders > 1) return Korv::eBadInput;
    assertWriteEnabled();
    mLayers = layers;
    return Korv::eOk;
}

void QelDbLayeredWallStyle::layersAt(double W, std::vector<double>& widths, std::vector<double>& edgeOffsets) const {
    assertReadEnabled();
    widths.clear();
    edgeOffsets.clear();
    double fixed = 0.0;
    for (const QelWallStyleLayer& l : mLayers) fixed += l.width;
    double edge = -W / 2.0;
    for (const QelWallStyleLayer& l : mLayers) {
        const double w = l.width > 0.0 ? l.width : std::max(0.0, W - fixed);
        widths.push_back(w);
        edgeOffsets.push_back(edge);
        edge += w;
    }
}

Korv::ErrorStatus QelDbLayeredWallStyle::outerComponents(double /*height*/, int& first, int& second) const {
    assertReadEnabled();
    if (mLayers.empty()) return Korv::eBadInput;
    first = 0;
    second = static_cast<int>(mLayers.size()) - 1;
    return Korv::eOk;
}

KvDbObjectId QelDbLayeredWallStyle::openingEndcapStyle(OpeningKind kind) const {
    assertReadEnabled();
    return kind >= kWindow && kind <= kAssembly ? mOpeningEndcaps[kind] : KvDbObjectId();
}

Korv::ErrorStatus QelDbLayeredWallStyle::setOpeningEndcapStyle(int kind, KvDbObjectId style) {
    if (kind < kWindow || kind > kAssembly) return Korv::eBadInput;
    assertWriteEnabled();
    mOpeningEndcaps[kind] = style;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbLayeredWallStyle::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbWallStyle::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kLayeredVersion);
    f->writeInt32(static_cast<Korv::Int32>(mLayers.size()));
    for (const QelWallStyleLayer& l : mLayers) {
        f->writeString(l.name);
        f->writeDouble(l.width);
    }
    for (const KvDbObjectId& s : mOpeningEndcaps) f->writeSoftPointerId(KvDbSoftPointerId(s));
    return f->filerStatus();
}

Korv::ErrorStatus QelDbLayeredWallStyle::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbWallStyle::dwgInFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kLayeredVersion); es != Korv::eOk) return es;
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > kMaxComponents) return Korv::eFileCorrupt;
    std::vector<QelWallStyleLayer> layers(static_cast<size_t>(n));
    for (QelWallStyleLayer& l : layers) {
        f->readString(l.name);
        f->readDouble(&l.width);
    }
    for (KvDbObjectId& s : mOpeningEndcaps) {
        KvDbSoftPointerId id;
        f->readSoftPointerId(&id);
        s = id;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mLayers = std::move(layers);
    return Korv::eOk;
}

// ---- opening-to-wall anchor

QelDbAnchorOpeningToWall::QelDbAnchorOpeningToWall() = default;
QelDbAnchorOpeningToWall::~QelDbAnchorOpeningToWall() = default;

void QelDbAnchorOpeningToWall::setEndcapOverride(KvDbObjectId style) {
    assertWriteEnabled();
    mEndcap = style;
    mEndcapValid = !style.isNull();
}

void QelDbAnchorOpeningToWall::clearEndcapOverride() {
    assertWriteEnabled();
    mEndcap = KvDbObjectId();
    mEndcapValid = false;
}

void QelDbAnchorOpeningToWall::copyValuesFrom(const QelDbAnchorOpeningToWall* source) {
    if (source == nullptr) return;
    assertWriteEnabled();
    mEndcap = source->mEndcap;
    mEndcapValid = source->mEndcapValid;
    mStartEndcap = source->mStartEndcap;
    mEndEndcap = source->mEndEndcap;
    mFlipX = source->mFlipX;
    mFlipY = source->mFlipY;
    mOffset = source->mOffset;
    mMode = source->mMode;
    mFlag = source->mFlag;
    mFacesLeft = source->mFacesLeft;
    for (int k = 0; k < 3; ++k) {
        mSettings[k] = source->mSettings[k];
        mHasSetting[k] = source->mHasSetting[k];
    }
}

bool QelDbAnchorOpeningToWall::hasPositionSetting(PositionKind kind) const {
    assertReadEnabled();
    return kind >= kAlongWall && kind <= kVertical && mHasSetting[kind];
}

QelAnchorPositionSetting QelDbAnchorOpeningToWall::positionSetting(PositionKind kind) const {
    return hasPositionSetting(kind) ? mSettings[kind] : QelAnchorPositionSetting();
}

Korv::ErrorStatus QelDbAnchorOpeningToWall::setPositionSetting(PositionKind kind, int wallReference,
                                                               int openingReference, double distance) {
    if (kind < kAlongWall || kind > kVertical || !std::isfinite(distance)) return Korv::eBadInput;
    assertWriteEnabled();
    mSettings[kind] = QelAnchorPositionSetting{wallReference, openingReference, distance};
    mHasSetting[kind] = true;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchorOpeningToWall::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = QelDbAnchor::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kAnchorVersion);
    f->writeHardPointerId(KvDbHardPointerId(mWall));
    f->writeSoftPointerId(KvDbSoftPointerId(mEndcap));
    f->writeBool(mEndcapValid);
    f->writeDouble(mOffset);
    f->writeInt32(mMode);
    f->writeInt32(mFlag);
    f->writeBool(mFacesLeft);
    f->writeSoftPointerId(KvDbSoftPointerId(mStartEndcap));
    f->writeSoftPointerId(KvDbSoftPointerId(mEndEndcap));
    f->writeBool(mFlipX);
    f->writeBool(mFlipY);
    for (int k = 0; k < 3; ++k) {
        f->writeBool(mHasSetting[k]);
        f->writeInt32(mSettings[k].wallReference);
        f->writeInt32(mSettings[k].openingReference);
        f->writeDouble(mSettings[k].distance);
    }
    return f->filerStatus();
}

Korv::ErrorStatus QelDbAnchorOpeningToWall::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = QelDbAnchor::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kAnchorVersion, version); es != Korv::eOk) return es;
    KvDbHardPointerId wall;
    KvDbSoftPointerId endcap;
    Korv::Int32 mode = 2, flag = 1;
    f->readHardPointerId(&wall);
    f->readSoftPointerId(&endcap);
    f->readBool(&mEndcapValid);
    f->readDouble(&mOffset);
    f->readInt32(&mode);
    f->readInt32(&flag);
    mFacesLeft = false;
    if (version >= 2) f->readBool(&mFacesLeft);
    KvDbSoftPointerId start, end;
    mFlipX = mFlipY = false;
    if (version >= 3) {
        f->readSoftPointerId(&start);
        f->readSoftPointerId(&end);
        f->readBool(&mFlipX);
        f->readBool(&mFlipY);
    }
    for (int k = 0; k < 3; ++k) {
        mHasSetting[k] = false;
        mSettings[k] = QelAnchorPositionSetting();
        if (version < 4) continue;
        Korv::Int32 wallRef = 0, openingRef = 0;
        f->readBool(&mHasSetting[k]);
        f->readInt32(&wallRef);
        f->readInt32(&openingRef);
        f->readDouble(&mSettings[k].distance);
        mSettings[k].wallReference = wallRef;
        mSettings[k].openingReference = openingRef;
    }
    mStartEndcap = start;
    mEndEndcap = end;
    mWall = wall;
    mEndcap = endcap;
    mMode = mode;
    mFlag = flag;
    return f->filerStatus();
}

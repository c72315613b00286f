// Typed values in one xrecord, read and written like filer fields.
#include "ZevaBaseDb/QzVoDRecord.h"

#include <cwchar>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbXrecord.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale2d.h"
#include "kvge/KvGeScale3d.h"
#include "kvge/KvGeVector2d.h"
#include "kvge/KvGeVector3d.h"

namespace {
const int kMaxArray = 32767;
} // namespace

// A composite value counts once: its single items do not advance the counter.
// The guard pops the counting flag also when an item fails.
struct QzVoDRecordComposite {
    QzVoDRecord& r;
    bool done = false;
    explicit QzVoDRecordComposite(QzVoDRecord& rec) : r(rec) { r.pushCounting(false); }
    void finish() {
        r.popCounting();
        done = true;
        r.advance();
    }
    ~QzVoDRecordComposite() {
        if (!done) r.popCounting();
    }
};

QzVoDRecord::QzVoDRecord(const KvDbObjectId& xrecordId) : mId(xrecordId) { mCounting.Add(true); }

QzVoDRecord::QzVoDRecord(const QzVoDRecord& other) { *this = other; }

QzVoDRecord& QzVoDRecord::operator=(const QzVoDRecord& other) {
    if (this == &other) return *this;
    releaseChain();
    mId = other.mId;
    mName = other.mName;
    mHead = kvutDupRbChain(other.mHead);
    // The end item / cursor points at the same position in the copy.
    mEnd = nullptr;
    mNew = nullptr;
    for (resbuf *p = other.mHead, *q = mHead; p; p = p->rbnext, q = q->rbnext) {
        if (p == other.mEnd) mEnd = q;
        if (p == other.mNew) mNew = q;
    }
    mEntityName[0] = other.mEntityName[0];
    mEntityName[1] = other.mEntityName[1];
    mCounting.Copy(other.mCounting);
    mCounter = other.mCounter;
    mLastStatus = other.mLastStatus;
    mNullSubstitute = other.mNullSubstitute;
    return *this;
}

QzVoDRecord::~QzVoDRecord() { releaseChain(); }

void QzVoDRecord::releaseChain() {
    if (mHead) kvutRelRb(mHead);
    mHead = mEnd = mNew = nullptr;
}

void QzVoDRecord::advance() {
    if (mCounting.GetSize() == 0 || mCounting[mCounting.GetSize() - 1]) ++mCounter;
}
void QzVoDRecord::pushCounting(bool counts) { mCounting.Add(counts); }
void QzVoDRecord::popCounting() {
    if (mCounting.GetSize() > 1) mCounting.RemoveAt(mCounting.GetSize() - 1);
}

void QzVoDRecord::append(resbuf* item) {
    if (!item) throw mCounter;
    mNew = item;
    if (mEnd) mEnd->rbnext = item;
    mEnd = item;
    if (!mHead) mHead = item;
    advance();
}

resbuf* QzVoDRecord::take(int code) {
    if (mCounter == 0 && !mEnd) mEnd = mHead;
    if (!mEnd || mEnd->restype != code) throw mCounter;
    resbuf* item = mEnd;
    mEnd = mEnd->rbnext;
    advance();
    return item;
}

Korv::ErrorStatus QzVoDRecord::getQzNullObjectId() {
    if (mNullSubstitute.isNull() || !mNullSubstitute.isValid()) {
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        mNullSubstitute = db ? db->blockTableId() : KvDbObjectId();
    }
    return mLastStatus;
}

// ---- load and save -------------------------------------------------------------------
Korv::ErrorStatus QzVoDRecord::load() {
    KvDbXrecord* xr = nullptr;
    mLastStatus = kvdbOpenObject(xr, mId, KvDb::kForRead);
    if (mLastStatus != Korv::eOk) return Korv::eNothingThere;
    releaseChain();
    Korv::ErrorStatus es = xr->rbChain(mHead);
    KvDbObjectId owner = xr->ownerId();
    xr->close();
    mEnd = nullptr;
    mCounter = 0;
    mCounting.RemoveAll();
    mCounting.Add(true);
    if (mName.IsEmpty()) {
        KvDbDictionary* dict = nullptr;
        Korv::ErrorStatus ns = kvdbOpenObject(dict, owner, KvDb::kForRead);
        if (ns != Korv::eOk) return ns;
        std::wstring key;
        ns = dict->nameAt(mId, key);
        dict->close();
        if (ns == Korv::eOk) mName = key.c_str();
        return ns;
    }
    return es;
}

Korv::ErrorStatus QzVoDRecord::save() {
    if (!mHead) return Korv::eNothingThere;
    KvDbXrecord* xr = nullptr;
    mLastStatus = kvdbOpenObject(xr, mId, KvDb::kForWrite);
    if (mLastStatus != Korv::eOk) return Korv::eNothingThere;
    Korv::ErrorStatus es = xr->setFromRbChain(mHead);
    xr->close();
    releaseChain();
    mCounter = 0;
    return es;
}

// ---- single values ---------------------------------------------------------------------
Korv::ErrorStatus QzVoDRecord::write(short v) {
    append(kvutBuildList(280, static_cast<int>(v), 0));
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(int v) {
    append(kvutBuildList(70, static_cast<int>(static_cast<short>(v)), 0));
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(unsigned long v) {
    append(kvutBuildList(90, static_cast<int>(static_cast<uint32_t>(v)), 0));
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(double v) {
    append(kvutBuildList(40, v, 0));
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(bool v) {
    append(kvutBuildList(290, v ? 1 : 0, 0));
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const wchar_t* v) {
    append(kvutBuildList(1, v ? v : L"", 0));
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const KvDbObjectId& v) {
    (void)getQzNullObjectId(); // for the substitute it fills in; its status is the last one, not its own
    const KvDbObjectId& id = v.isNull() ? mNullSubstitute : v;
    mLastStatus = kvdbGetAdsName(mEntityName, id);
    if (mLastStatus != Korv::eOk && mLastStatus != Korv::eNullId) throw mCounter;
    append(kvutBuildList(330, mEntityName, 0));
    return Korv::eOk;
}

Korv::ErrorStatus QzVoDRecord::read(short& v) {
    v = take(280)->resval.rint;
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(int& v) {
    v = take(70)->resval.rint;
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(unsigned long& v) {
    v = static_cast<uint32_t>(take(90)->resval.rlong);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(double& v) {
    v = take(40)->resval.rreal;
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(bool& v) {
    v = take(290)->resval.rint != 0;
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(wchar_t* buffer, int capacity) {
    if (!buffer || capacity <= 0) throw mCounter;
    const resbuf* item = take(1);
    const wchar_t* text = item->resval.rstring ? item->resval.rstring : L"";
    size_t n = std::min(std::wcslen(text), static_cast<size_t>(capacity - 1));
    std::wmemcpy(buffer, text, n);
    buffer[n] = 0;
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(CString& v) {
    wchar_t buffer[1024];
    read(buffer, 1024);
    v = buffer;
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(KvDbObjectId& v) {
    if (mCounter == 0 && !mEnd) mEnd = mHead;
    if (!mEnd || mEnd->restype != 330) throw mCounter;
    KvDbObjectId id;
    mLastStatus = kvdbGetObjectId(id, mEnd->resval.rlname);
    // A zero name (written without a working drawing) stands for null.
    if (mLastStatus != Korv::eOk && mLastStatus != Korv::eNullId) throw mCounter;
    take(330);
    (void)getQzNullObjectId(); // for the substitute it fills in; its status is the last one, not its own
    v = (id == mNullSubstitute) ? KvDbObjectId() : id;
    return Korv::eOk;
}

// ---- composites -----------------------------------------------------------------------
void QzVoDRecord::writeDoubles(const double* v, int n) {
    QzVoDRecordComposite c(*this);
    for (int i = 0; i < n; ++i) write(v[i]);
    c.finish();
}
void QzVoDRecord::readDoubles(double* v, int n) {
    QzVoDRecordComposite c(*this);
    for (int i = 0; i < n; ++i) read(v[i]);
    c.finish();
}

Korv::ErrorStatus QzVoDRecord::write(const KvGePoint2d& v) {
    double d[2] = {v.x, v.y};
    writeDoubles(d, 2);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const KvGeVector2d& v) {
    double d[2] = {v.x, v.y};
    writeDoubles(d, 2);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const KvGeScale2d& v) {
    double d[2] = {v.sx, v.sy};
    writeDoubles(d, 2);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const KvGePoint3d& v) {
    double d[3] = {v.x, v.y, v.z};
    writeDoubles(d, 3);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const KvGeVector3d& v) {
    double d[3] = {v.x, v.y, v.z};
    writeDoubles(d, 3);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const KvGeScale3d& v) {
    double d[3] = {v.sx, v.sy, v.sz};
    writeDoubles(d, 3);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const KvGeMatrix3d& m) {
    double d[12];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) d[r * 4 + c] = m(r, c);
    writeDoubles(d, 12);
    return Korv::eOk;
}

Korv::ErrorStatus QzVoDRecord::read(KvGePoint2d& v) {
    double d[2];
    readDoubles(d, 2);
    v.set(d[0], d[1]);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(KvGeVector2d& v) {
    double d[2];
    readDoubles(d, 2);
    v.set(d[0], d[1]);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(KvGeScale2d& v) {
    double d[2];
    readDoubles(d, 2);
    v.sx = d[0];
    v.sy = d[1];
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(KvGePoint3d& v) {
    double d[3];
    readDoubles(d, 3);
    v.set(d[0], d[1], d[2]);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(KvGeVector3d& v) {
    double d[3];
    readDoubles(d, 3);
    v.set(d[0], d[1], d[2]);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(KvGeScale3d& v) {
    double d[3];
    readDoubles(d, 3);
    v.set(d[0], d[1], d[2]);
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(KvGeMatrix3d& m) {
    double d[12];
    readDoubles(d, 12);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m(r, c) = d[r * 4 + c];
    return Korv::eOk;
}

Korv::ErrorStatus QzVoDRecord::write(KvGeCurve3d* curve) {
    if (!curve) throw mCounter;
    QzVoDRecordComposite c(*this);
    write(static_cast<short>(curve->type()));
    if (curve->type() == KvGe::kCircArc3d) {
        KvGeCircArc3d* arc = static_cast<KvGeCircArc3d*>(curve);
        KvGeInterval range;
        arc->getInterval(range);
        write(arc->startPoint());
        write(arc->endPoint());
        write(arc->evalPoint((range.lowerBound() + range.upperBound()) / 2));
    } else if (curve->type() == KvGe::kLineSeg3d) {
        KvGeLineSeg3d* seg = static_cast<KvGeLineSeg3d*>(curve);
        write(seg->startPoint());
        write(seg->endPoint());
    }
    c.finish();
    return Korv::eOk;
}

Korv::ErrorStatus QzVoDRecord::read(KvGeCurve3d*& curve) {
    if (mCounter == 0 && !mEnd) mEnd = mHead;
    if (!mEnd) return Korv::eNothingThere;
    QzVoDRecordComposite c(*this);
    short type = 0;
    read(type);
    if (type == KvGe::kCircArc3d) {
        KvGePoint3d start, end, mid;
        read(start);
        read(end);
        read(mid);
        KvGeCircArc3d* arc = new KvGeCircArc3d(start, mid, end);
        if (!(arc->radius() > 0)) {
            delete arc;
            throw mCounter;
        }
        curve = arc;
    } else if (type == KvGe::kLineSeg3d) {
        KvGePoint3d start, end;
        read(start);
        read(end);
        curve = new KvGeLineSeg3d(start, end);
    }
    c.finish();
    return Korv::eOk;
}

// ---- arrays ------------------------------------------------------------------------------
Korv::ErrorStatus QzVoDRecord::write(const KvArray<KvDbObjectId>& v) {
    if (v.length() > kMaxArray) throw mCounter;
    write(static_cast<int>(v.length()));
    for (int i = 0; i < v.length(); ++i) write(v[i]);
    advance();
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(KvArray<KvDbObjectId>& v) {
    int n = 0;
    read(n);
    v.removeAll();
    for (int i = 0; i < n; ++i) {
        KvDbObjectId id;
        read(id);
        v.append(id);
    }
    advance();
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const QzArray<int>& v) {
    if (v.GetSize() > kMaxArray) throw mCounter;
    write(static_cast<int>(v.GetSize()));
    for (INT_PTR i = 0; i < v.GetSize(); ++i) write(v[i]);
    advance();
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::read(QzArray<int>& v) {
    int n = 0;
    read(n);
    v.RemoveAll();
    for (int i = 0; i < n; ++i) {
        int x = 0;
        read(x);
        v.Add(x);
    }
    advance();
    return Korv::eOk;
}
Korv::ErrorStatus QzVoDRecord::write(const CList<int, int>& kinds) {
    QzArray<int> codes;
    for (POSITION pos = kinds.GetHeadPosition(); pos;) {
        int code = QzDbDefinesManager::instance().objectDbCode(kinds.GetNext(pos));
        if (code >= 0) codes.Add(code);
    }
    return write(codes);
}
Korv::ErrorStatus QzVoDRecord::read(CList<int, int>& kinds) {
    kinds.RemoveAll();
    QzArray<int> codes;
    read(codes);
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) {
        int kind = QzDbDefinesManager::instance().objectFromDbCode(codes[i]);
        if (kind != -1) kinds.AddTail(kind);
    }
    return Korv::eOk;
}

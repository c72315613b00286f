// Named xrecords of extension dictionaries and the typed item appends and reads.
#include "ZevaBaseDb/QzVoDRecordManager.h"

#include <cwchar>
#include <initializer_list>

#include "ZevaBaseDb/QzDbUtils.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbTransactionManager.h"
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

using Korv::ErrorStatus;

namespace {

// Locks the document of the working drawing for a change; 0 and 2 count as held.
struct ChangeLock {
    KvAxDocLock lock{kvdbHostApplicationServices()->workingDatabase()};
    ErrorStatus status() const {
        ErrorStatus es = lock.lockStatus();
        return (es == Korv::eOk || es == Korv::eNotApplicable) ? Korv::eOk : es;
    }
};

// Closes an object on every way out unless it is handed on.
struct Closer {
    KvDbObject* obj = nullptr;
    ~Closer() {
        if (obj) obj->close();
    }
};

int chainLength(const resbuf* rb) { return kvutRbLength(rb); }

// The item `position` steps from the head, stopping at the last item.
resbuf* walk(resbuf* head, int position) {
    resbuf* p = head;
    for (int i = 0; i < position && p && p->rbnext; ++i) p = p->rbnext;
    return p;
}

class QzVoDRecordManagerImp : public QzVoDRecordManager {
public:
    // Files the chain as a new xrecord in an extension dictionary open for write.
    ErrorStatus fileXRecord(KvDbDictionary* dict, const resbuf* chain, const wchar_t* key) {
        KvDbXrecord* xr = new KvDbXrecord();
        ErrorStatus es = dict->setAt(key, xr);
        if (es != Korv::eOk) {
            delete xr;
            return es;
        }
        es = xr->setFromRbChain(chain);
        xr->close();
        return es;
    }

    ErrorStatus setXRecord(KvDbObject*& object, const resbuf* chain, const wchar_t* key) override {
        if (!key) return Korv::eNothingThere;
        if (!chain) return Korv::eNotCreated;
        if (!object) return Korv::eBadInput;
        ChangeLock lock;
        if (lock.status() != Korv::eOk) return lock.status();
        if (object->extensionDictionary().isNull()) {
            bool upgraded = false;
            if (!object->isWriteEnabled()) {
                ErrorStatus es = object->upgradeOpen();
                if (es != Korv::eOk) return es;
                upgraded = true;
            }
            ErrorStatus es = object->createExtensionDictionary();
            if (upgraded) (void)object->downgradeOpen(); // open for write here: cannot fail
            if (es != Korv::eOk) return es;
        }
        KvDbDictionary* dict = nullptr;
        ErrorStatus es = kvdbOpenObject(dict, object->extensionDictionary(), KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        Closer c{dict};
        return fileXRecord(dict, chain, key);
    }

    ErrorStatus setXRecord(const KvDbObjectId& id, const resbuf* chain, const wchar_t* key) override {
        if (!key) return Korv::eNothingThere;
        if (!chain) return Korv::eNotCreated;
        KvDbDatabase* db = id.database();
        if (!db) return Korv::eNoDrawing;
        ChangeLock lock;
        if (lock.status() != Korv::eOk) return lock.status();
        KvDbTransactionManager* tm = db->transactionManager();
        if (tm && tm->numActiveTransactions() > 0) {
            KvDbObject* obj = nullptr;
            ErrorStatus es = tm->getObject(obj, id, KvDb::kForWrite);
            if (es != Korv::eOk) return es;
            if (obj->extensionDictionary().isNull()) {
                es = obj->createExtensionDictionary();
                if (es != Korv::eOk) return es;
            }
            KvDbObject* d = nullptr;
            es = tm->getObject(d, obj->extensionDictionary(), KvDb::kForWrite);
            if (es != Korv::eOk) return es;
            KvDbDictionary* dict = KvDbDictionary::cast(d);
            if (!dict) return Korv::eWrongClass;
            return fileXRecord(dict, chain, key);
        }
        KvDbObject* obj = nullptr;
        ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        Closer co{obj};
        if (obj->extensionDictionary().isNull()) {
            es = obj->upgradeOpen();
            if (es != Korv::eOk) return es;
            es = obj->createExtensionDictionary();
            if (es != Korv::eOk) return es;
        }
        KvDbDictionary* dict = nullptr;
        es = kvdbOpenObject(dict, obj->extensionDictionary(), KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        Closer cd{dict};
        return fileXRecord(dict, chain, key);
    }

    ErrorStatus xrecordIdIn(KvDbObjectId xdict, KvDbObjectId& result, const wchar_t* key) {
        if (xdict.isNull()) return Korv::eCannotAdd;
        KvDbDictionary* dict = nullptr;
        ErrorStatus es = kvdbOpenObject(dict, xdict, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        es = dict->getAt(key, result);
        dict->close();
        return es;
    }

    ErrorStatus getXRecordId(KvDbObject*& object, KvDbObjectId& result, const wchar_t* key) override {
        result.setNull();
        if (!key) return Korv::eNothingThere;
        if (!object) return Korv::eBadInput;
        return xrecordIdIn(object->extensionDictionary(), result, key);
    }

    ErrorStatus getXRecordId(const KvDbObjectId& id, KvDbObjectId& result, const wchar_t* key) override {
        result.setNull();
        if (!key) return Korv::eNothingThere;
        KvDbObject* obj = nullptr;
        ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForRead);
        if (es == Korv::eNeedsReadOpen) es = kvdbOpenObject(obj, id, KvDb::kForNotify);
        if (es != Korv::eOk) return es;
        KvDbObjectId xdict = obj->extensionDictionary();
        obj->close();
        return xrecordIdIn(xdict, result, key);
    }

    bool hasXRecord(KvDbObject*& object, const wchar_t* key) override {
        KvDbObjectId id;
        return getXRecordId(object, id, key) == Korv::eOk;
    }
    bool hasXRecord(const KvDbObjectId& id, const wchar_t* key) override {
        KvDbObjectId x;
        return getXRecordId(id, x, key) == Korv::eOk;
    }

    // Stores the chain in the found (or created) xrecord.
    template <class Target>
    ErrorStatus setAt(Target& target, const int& position, const resbuf* chain, const wchar_t* key) {
        ChangeLock lock;
        if (lock.status() != Korv::eOk) return lock.status();
        KvDbObjectId xid;
        ErrorStatus es = getXRecordId(target, xid, key);
        if (es != Korv::eOk) {
            es = setXRecord(target, chain, key);
            if (es != Korv::eOk || chainLength(chain) > 1) return es;
            es = getXRecordId(target, xid, key);
            if (es != Korv::eOk) return es;
        }
        KvDbXrecord* xr = nullptr;
        es = kvdbOpenObject(xr, xid, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        Closer c{xr};
        if (chainLength(chain) != 1) return xr->setFromRbChain(chain);
        resbuf* stored = nullptr;
        es = xr->rbChain(stored);
        if (es != Korv::eOk) return es;
        if (!stored) {
            // An xrecord without items takes the one item.
            return xr->setFromRbChain(chain);
        }
        resbuf* item = walk(stored, position);
        kvutCopyRbValue(item, chain);
        es = xr->setFromRbChain(stored);
        kvutRelRb(stored);
        return es;
    }

    ErrorStatus setXRecordAt(KvDbObject*& object, const int& position, const resbuf* chain,
                             const wchar_t* key) override {
        if (!object || !QzDbUtils::checkId(object->objectId())) return Korv::eCannotAdd;
        return setAt(object, position, chain, key);
    }
    ErrorStatus setXRecordAt(const KvDbObjectId& id, const int& position, const resbuf* chain,
                             const wchar_t* key) override {
        if (!QzDbUtils::checkId(id)) return Korv::eCannotAdd;
        KvDbObjectId target = id;
        return setAt(target, position, chain, key);
    }
    ErrorStatus setXRecord(KvDbObjectId& id, const resbuf* chain, const wchar_t* key) {
        return setXRecord(static_cast<const KvDbObjectId&>(id), chain, key);
    }
    ErrorStatus getXRecordId(KvDbObjectId& id, KvDbObjectId& result, const wchar_t* key) {
        return getXRecordId(static_cast<const KvDbObjectId&>(id), result, key);
    }

    ErrorStatus readAt(KvDbObjectId xid, const int& position, resbuf*& result) {
        KvDbXrecord* xr = nullptr;
        ErrorStatus es = kvdbOpenObject(xr, xid, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        resbuf* stored = nullptr;
        es = xr->rbChain(stored);
        xr->close();
        if (es != Korv::eOk || position <= 0) {
            result = stored;
            return es;
        }
        // A copy from the position on; the stored items are released apart.
        result = kvutDupRbChain(walk(stored, position));
        kvutRelRb(stored);
        return Korv::eOk;
    }

    ErrorStatus getXRecord(KvDbObject*& object, const int& position, resbuf*& result, const wchar_t* key) override {
        result = nullptr;
        if (!object || !QzDbUtils::checkId(object->objectId())) return Korv::eCannotAdd;
        KvDbObjectId xid;
        ErrorStatus es = getXRecordId(object, xid, key);
        if (es != Korv::eOk) return es;
        return readAt(xid, position, result);
    }
    ErrorStatus getXRecord(const KvDbObjectId& id, const int& position, resbuf*& result, const wchar_t* key) override {
        result = nullptr;
        if (!QzDbUtils::checkId(id)) return Korv::eCannotAdd;
        KvDbObjectId xid;
        ErrorStatus es = getXRecordId(id, xid, key);
        if (es != Korv::eOk) return es;
        return readAt(xid, position, result);
    }

    ErrorStatus removeIn(KvDbObjectId xdict, const wchar_t* key) {
        if (xdict.isNull()) return Korv::eOk;
        KvDbDictionary* dict = nullptr;
        ErrorStatus es = kvdbOpenObject(dict, xdict, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        KvDbObjectId xid;
        es = dict->getAt(key, xid);
        dict->close();
        if (es != Korv::eOk) return Korv::eOk;
        KvDbObject* xr = nullptr;
        es = kvdbOpenObject(xr, xid, KvDb::kForWrite);
        if (es != Korv::eOk) return es;
        (void)xr->erase(); // an object already erased needs nothing more
        xr->close();
        return Korv::eOk;
    }

    ErrorStatus removeXRecord(KvDbObject*& object, const wchar_t* key) override {
        if (!key) return Korv::eNothingThere;
        if (!object) return Korv::eBadInput;
        ChangeLock lock;
        if (lock.status() != Korv::eOk) return lock.status();
        return removeIn(object->extensionDictionary(), key);
    }

    ErrorStatus removeXRecord(const KvDbObjectId& id, const wchar_t* key) override {
        if (!key) return Korv::eNothingThere;
        if (!QzDbUtils::checkId(id)) return Korv::eBadInput;
        KvDbDatabase* db = id.database();
        if (!db) return Korv::eNoDrawing;
        ChangeLock lock;
        if (lock.status() != Korv::eOk) return lock.status();
        KvDbTransactionManager* tm = db->transactionManager();
        if (tm && tm->numActiveTransactions() > 0) {
            KvDbObject* obj = nullptr;
            ErrorStatus es = tm->getObject(obj, id, KvDb::kForRead);
            if (es != Korv::eOk) return es;
            KvDbObjectId xdict = obj->extensionDictionary();
            if (xdict.isNull()) return Korv::eOk;
            KvDbObject* d = nullptr;
            es = tm->getObject(d, xdict, KvDb::kForRead);
            if (es != Korv::eOk) return es;
            KvDbDictionary* dict = KvDbDictionary::cast(d);
            KvDbObjectId xid;
            if (!dict || dict->getAt(key, xid) != Korv::eOk) return Korv::eOk;
            KvDbObject* xr = nullptr;
            es = tm->getObject(xr, xid, KvDb::kForWrite);
            if (es != Korv::eOk) return es;
            (void)xr->erase(); // an object already erased needs nothing more
            return Korv::eOk;
        }
        KvDbObject* obj = nullptr;
        ErrorStatus es = kvdbOpenObject(obj, id, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        KvDbObjectId xdict = obj->extensionDictionary();
        obj->close();
        return removeIn(xdict, key);
    }

    // ---- appends --------------------------------------------------------------------
    ErrorStatus link(resbuf*& tail, resbuf* item) {
        if (!item) return Korv::eNothingThere;
        if (tail) tail->rbnext = item;
        tail = item;
        return Korv::eOk;
    }

    ErrorStatus appendObjectId(resbuf*& tail, const KvDbObjectId& id, const KvDbObjectId& substitute) override {
        ads_name name;
        ErrorStatus es = kvdbGetAdsName(name, id.isNull() ? substitute : id);
        if (es != Korv::eOk) return es;
        return link(tail, kvutBuildList(330, name, 0));
    }
    ErrorStatus appendObjectIds(resbuf*& tail, resbuf*& first, const KvArray<KvDbObjectId>& ids,
                                const KvDbObjectId& substitute) override {
        for (int i = 0; i < ids.length(); ++i) {
            if (appendObjectId(tail, ids[i], substitute) != Korv::eOk) return Korv::eDataMissing;
            if (i == 0) first = tail;
        }
        if (!tail) return Korv::eDataMissing;
        return Korv::eOk;
    }
    ErrorStatus appendBool(resbuf*& tail, bool v) override { return link(tail, kvutBuildList(290, v ? 1 : 0, 0)); }
    ErrorStatus appendInt32(resbuf*& tail, int32_t v) override { return link(tail, kvutBuildList(90, v, 0)); }
    ErrorStatus appendInt16(resbuf*& tail, int v) override { return link(tail, kvutBuildList(70, v, 0)); }
    ErrorStatus appendInt8(resbuf*& tail, int v) override {
        return link(tail, kvutBuildList(280, static_cast<int>(static_cast<short>(v)), 0));
    }
    ErrorStatus appendDouble(resbuf*& tail, double v) override { return link(tail, kvutBuildList(40, v, 0)); }
    ErrorStatus appendDoubles(resbuf*& tail, const double* v, int n, resbuf** first = nullptr) {
        for (int i = 0; i < n; ++i) {
            ErrorStatus es = appendDouble(tail, v[i]);
            if (es != Korv::eOk) return es;
            if (i == 0 && first) *first = tail;
        }
        return Korv::eOk;
    }
    ErrorStatus appendMatrix(resbuf*& first, resbuf*& tail, const KvGeMatrix3d& m) override {
        double v[12];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) v[r * 4 + c] = m(r, c);
        return appendDoubles(tail, v, 12, &first);
    }
    ErrorStatus appendPoint3d(resbuf*& tail, const KvGePoint3d& p, resbuf** first) override {
        double v[3] = {p.x, p.y, p.z};
        return appendDoubles(tail, v, 3, first);
    }
    ErrorStatus appendPoint2d(resbuf*& tail, const KvGePoint2d& p) override {
        double v[2] = {p.x, p.y};
        return appendDoubles(tail, v, 2);
    }
    ErrorStatus appendVector3d(resbuf*& tail, const KvGeVector3d& p) override {
        double v[3] = {p.x, p.y, p.z};
        return appendDoubles(tail, v, 3);
    }
    ErrorStatus appendVector2d(resbuf*& tail, const KvGeVector2d& p) override {
        double v[2] = {p.x, p.y};
        return appendDoubles(tail, v, 2);
    }
    ErrorStatus appendScale3d(resbuf*& tail, const KvGeScale3d& s) override {
        double v[3] = {s.sx, s.sy, s.sz};
        return appendDoubles(tail, v, 3);
    }
    ErrorStatus appendScale2d(resbuf*& tail, const KvGeScale2d& s) override {
        double v[2] = {s.sx, s.sy};
        return appendDoubles(tail, v, 2);
    }
    ErrorStatus appendCurve(resbuf*& tail, const KvGeCurve3d* curve) override {
        if (!curve) return Korv::eNothingThere;
        ErrorStatus es = appendInt8(tail, static_cast<int>(curve->type()));
        if (es != Korv::eOk) return es;
        if (curve->type() == KvGe::kCircArc3d) {
            const KvGeCircArc3d* arc = static_cast<const KvGeCircArc3d*>(curve);
            KvGeInterval range;
            arc->getInterval(range);
            KvGePoint3d mid = arc->evalPoint((range.lowerBound() + range.upperBound()) / 2);
            if ((es = appendPoint3d(tail, arc->startPoint(), nullptr)) != Korv::eOk) return es;
            if ((es = appendPoint3d(tail, arc->endPoint(), nullptr)) != Korv::eOk) return es;
            return appendPoint3d(tail, mid, nullptr);
        }
        if (curve->type() == KvGe::kLineSeg3d) {
            const KvGeLineSeg3d* seg = static_cast<const KvGeLineSeg3d*>(curve);
            if ((es = appendPoint3d(tail, seg->startPoint(), nullptr)) != Korv::eOk) return es;
            return appendPoint3d(tail, seg->endPoint(), nullptr);
        }
        return Korv::eOk;
    }
    ErrorStatus appendString(resbuf*& tail, const wchar_t* text) override {
        return link(tail, kvutBuildList(1, text ? text : L"", 0));
    }

    // ---- reads --------------------------------------------------------------------------
    ErrorStatus check(resbuf* cursor, int code) {
        if (!cursor) return Korv::eNothingThere;
        if (cursor->restype != code) return Korv::eWrongItemType;
        return Korv::eOk;
    }
    ErrorStatus readObjectId(resbuf*& cursor, KvDbObjectId& id, const KvDbObjectId& substitute) override {
        ErrorStatus es = check(cursor, 330);
        if (es != Korv::eOk) return es;
        KvDbObjectId got;
        es = kvdbGetObjectId(got, cursor->resval.rlname);
        if (es != Korv::eOk) return es;
        id = (got == substitute) ? KvDbObjectId() : got;
        cursor = cursor->rbnext;
        return Korv::eOk;
    }
    ErrorStatus readObjectIds(resbuf*& cursor, KvArray<KvDbObjectId>& ids, const KvDbObjectId& substitute) override {
        while (cursor && cursor->restype == 330) {
            KvDbObjectId id;
            if (readObjectId(cursor, id, substitute) != Korv::eOk) return Korv::eBadInput;
            ids.append(id);
        }
        return Korv::eOk;
    }
    // One item of the given code converted into v; the cursor moves past it only when it fits.
    template <typename T, typename Convert>
    ErrorStatus readItem(resbuf*& cursor, int code, T& v, Convert convert) {
        ErrorStatus es = check(cursor, code);
        if (es != Korv::eOk) return es;
        v = convert(cursor->resval);
        cursor = cursor->rbnext;
        return Korv::eOk;
    }
    ErrorStatus readBool(resbuf*& cursor, bool& v) override {
        return readItem(cursor, 290, v, [](const auto& r) { return r.rint != 0; });
    }
    ErrorStatus readInt32(resbuf*& cursor, int32_t& v) override {
        return readItem(cursor, 90, v, [](const auto& r) { return r.rlong; });
    }
    ErrorStatus readInt16(resbuf*& cursor, int& v) override {
        return readItem(cursor, 70, v, [](const auto& r) { return static_cast<int>(r.rint); });
    }
    ErrorStatus readInt8(resbuf*& cursor, short& v) override {
        return readItem(cursor, 280, v, [](const auto& r) { return r.rint; });
    }
    ErrorStatus readDouble(resbuf*& cursor, double& v) override {
        return readItem(cursor, 40, v, [](const auto& r) { return r.rreal; });
    }
    ErrorStatus readDoubles(resbuf*& cursor, double* v, int n) {
        for (int i = 0; i < n; ++i) {
            ErrorStatus es = readDouble(cursor, v[i]);
            if (es != Korv::eOk) return es;
        }
        return Korv::eOk;
    }
    // The coordinates one after the other, up to the first that cannot be read.
    ErrorStatus readEach(resbuf*& cursor, std::initializer_list<double*> coordinates) {
        for (double* c : coordinates) {
            const ErrorStatus es = readDoubles(cursor, c, 1);
            if (es != Korv::eOk) return es;
        }
        return Korv::eOk;
    }
    ErrorStatus readMatrix(resbuf*& cursor, KvGeMatrix3d& m) override {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                ErrorStatus es = readDouble(cursor, m(r, c));
                if (es != Korv::eOk) return es;
            }
        return Korv::eOk;
    }
    ErrorStatus readPoint3d(resbuf*& cursor, KvGePoint3d& p) override { return readEach(cursor, {&p.x, &p.y, &p.z}); }
    ErrorStatus readPoint2d(resbuf*& cursor, KvGePoint2d& p) override { return readEach(cursor, {&p.x, &p.y}); }
    ErrorStatus readVector3d(resbuf*& cursor, KvGeVector3d& p) override { return readEach(cursor, {&p.x, &p.y, &p.z}); }
    ErrorStatus readVector2d(resbuf*& cursor, KvGeVector2d& p) override { return readEach(cursor, {&p.x, &p.y}); }
    ErrorStatus readScale3d(resbuf*& cursor, KvGeScale3d& s) override {
        return readEach(cursor, {&s.sx, &s.sy, &s.sz});
    }
    ErrorStatus readScale2d(resbuf*& cursor, KvGeScale2d& s) override { return readEach(cursor, {&s.sx, &s.sy}); }
    ErrorStatus readCurve(resbuf*& cursor, KvGeCurve3d*& curve) override {
        if (!cursor) return Korv::eNothingThere;
        short type = 0;
        ErrorStatus es = readInt8(cursor, type);
        if (es != Korv::eOk) return es;
        if (type == KvGe::kCircArc3d) {
            KvGePoint3d start, end, mid;
            if ((es = readPoint3d(cursor, start)) != Korv::eOk) return es;
            if ((es = readPoint3d(cursor, end)) != Korv::eOk) return es;
            if ((es = readPoint3d(cursor, mid)) != Korv::eOk) return es;
            KvGeCircArc3d* arc = new KvGeCircArc3d(start, mid, end);
            if (arc->radius() <= 0) {
                delete arc;
                return Korv::eNothingThere;
            }
            curve = arc;
            return Korv::eOk;
        }
        if (type == KvGe::kLineSeg3d) {
            KvGePoint3d start, end;
            if ((es = readPoint3d(cursor, start)) != Korv::eOk) return es;
            if ((es = readPoint3d(cursor, end)) != Korv::eOk) return es;
            curve = new KvGeLineSeg3d(start, end);
            return Korv::eOk;
        }
        return Korv::eOk;
    }
    ErrorStatus readString(resbuf*& cursor, wchar_t* buffer, int capacity) override {
        if (!cursor || !buffer) return Korv::eNothingThere;
        if (capacity <= 0) return Korv::eBadInput;
        ErrorStatus es = check(cursor, 1);
        if (es != Korv::eOk) return es;
        const wchar_t* text = cursor->resval.rstring ? cursor->resval.rstring : L"";
        size_t n = std::min(std::wcslen(text), static_cast<size_t>(capacity - 1));
        std::wmemcpy(buffer, text, n);
        buffer[n] = 0;
        cursor = cursor->rbnext;
        return Korv::eOk;
    }
};

} // namespace

std::unique_ptr<QzVoDRecordManager> QzVoDRecordManager::mInstance;

QzVoDRecordManager::QzVoDRecordManager() = default;
QzVoDRecordManager::~QzVoDRecordManager() = default;

QzVoDRecordManager& QzVoDRecordManager::instance() {
    if (!mInstance) mInstance.reset(new QzVoDRecordManagerImp());
    return *mInstance;
}

#pragma once
/// \file The object cache: which objects of a run-time class exist in a drawing's
/// model space, layouts, ordinary blocks and external references, walked once
/// per class and part while the cache is on; and temporary wall copies in a
/// temporary anonymous block. Beside it two records the quantity adapters key
/// and fill their body caches with.
#include <list>
#include <map>
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvRxClass;
namespace Volumod {
class Body;
}

/// The identifiers of one class, per part of the drawing, with a flag per list
/// telling whether it was filled since the cache was last cleared.
struct ZEVA_BASEDB_API JnDbObjIdListData {
    std::list<KvDbObjectId> modelSpace;
    std::list<KvDbObjectId> layouts;
    std::list<KvDbObjectId> blocks;
    std::list<QzDbObjectId> xrefs;
    bool modelSpaceFilled = false;
    bool layoutsFilled = false;
    bool blocksFilled = false;
    bool xrefsFilled = false;
};

/// An identifier with a text qualifier, ordered by identifier, then text (case-sensitive).
class ZEVA_BASEDB_API JnCacheData {
public:
    JnCacheData() = default;
    JnCacheData(const KvDbObjectId& id, const CString& text) : mId(id), mText(text) {}
    JnCacheData(const JnCacheData& other) = default;
    JnCacheData& operator=(const JnCacheData& other);
    const KvDbObjectId& id() const { return mId; }
    const CString& text() const { return mText; }
    bool operator==(const JnCacheData& other) const;
    bool operator!=(const JnCacheData& other) const { return !(*this == other); }
    bool operator<(const JnCacheData& other) const;
    bool operator>(const JnCacheData& other) const;

private:
    KvDbObjectId mId;
    CString mText;
};

/// Solid bodies with a component number each. The constructors allocate the
/// bodies as copies; the record never deletes them (whoever keeps the records
/// does), and copies of a record share the same bodies.
class ZEVA_BASEDB_API JnDbComponentsBody {
public:
    JnDbComponentsBody();
    explicit JnDbComponentsBody(const Volumod::Body& body);
    /// A copy of each body (a null entry gives an empty body), numbered 0, 1, 2 ...
    explicit JnDbComponentsBody(const KvArray<Volumod::Body*>& bodies);
    explicit JnDbComponentsBody(const KvArray<void*>& bodies);
    JnDbComponentsBody(const QzArray<Volumod::Body*>& bodies, const KvArray<int>& components);
    JnDbComponentsBody(const JnDbComponentsBody& other);
    JnDbComponentsBody& operator=(const JnDbComponentsBody& other);
    ~JnDbComponentsBody();

    QzArray<Volumod::Body*> mBodies;
    KvArray<int> mComponents;
};

class ZEVA_BASEDB_API QzDbCacheManager {
public:
    static QzDbCacheManager& instance();
    QzDbCacheManager();
    QzDbCacheManager(const QzDbCacheManager&) = default;
    QzDbCacheManager& operator=(const QzDbCacheManager&) = default;
    ~QzDbCacheManager();

    /// Stores the switch first, then clears when asked: (true, true) starts with
    /// an empty cache, (false, true) leaves none and erases the temporary copies.
    void setActive(bool active, bool clear);
    bool isActive() const { return mActive; }
    /// Empties the class caches of every drawing and erases their temporary blocks.
    void clearCache();
    /// Appends a new object of the working drawing to the cached list of its
    /// class and part (only while the cache is on).
    void addObjectIdToCache(const KvDbObjectId& id);

    /// The objects of exactly the given class(es) in the parts switched on:
    /// model space, layouts, ordinary blocks, external references; erased ones
    /// only with `erased`. A `KvArray` output gets an object seen through
    /// several references once per reference while the cache is on, once while it
    /// is off; a `QzArray<QzDbObjectId>` output always gets each occurrence with its path.
    void getObjectsOfType(KvRxClass* cls, bool modelSpace, bool layouts, bool blocks, bool xrefs, bool erased,
                          KvArray<KvDbObjectId>& ids);
    void getObjectsOfType(KvRxClass* cls, bool modelSpace, bool layouts, bool blocks, bool xrefs, bool erased,
                          QzArray<QzDbObjectId>& ids);
    void getObjectsOfType(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks, bool xrefs,
                          bool erased, KvArray<KvDbObjectId>& ids);
    void getObjectsOfType(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks, bool xrefs,
                          bool erased, QzArray<QzDbObjectId>& ids);
    /// One output per class (same index); nothing happens when the counts differ.
    void getObjectsOfType(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks, bool xrefs,
                          bool erased, QzArray<KvArray<KvDbObjectId>*>& perClass);
    void getObjectsOfType(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks, bool xrefs,
                          bool erased, QzArray<QzArray<QzDbObjectId>*>& perClass);

    /// The working drawing's temporary block, made when missing; 16 when none can be had.
    [[nodiscard]] Korv::ErrorStatus getTmpBTRec(KvDbObjectId& id);
    /// The temporary copy of a wall of the working drawing (the same copy on every
    /// call until the cache is cleared): 335 while the cache is off, 16 for a null
    /// or foreign source or when no temporary block can be had.
    [[nodiscard]] Korv::ErrorStatus getTmpObjectFor(const KvDbObjectId& source, KvDbObjectId& copy);

private:
    /// What the cache keeps for one drawing.
    struct DrawingCache {
        std::map<KvRxClass*, JnDbObjIdListData> classes;
        KvDbObjectId tmpBlock;
        std::map<KvDbObjectId, KvDbObjectId> tmpCopies;
    };
    /// The working drawing's cache (made when missing); null without a working drawing.
    DrawingCache* currentCache();
    void createTmpBTRec();
    void deleteTmpBTRec(DrawingCache& cache);
    [[nodiscard]] Korv::ErrorStatus createTmpObjectFor(DrawingCache& cache, const KvDbObjectId& source,
                                                       KvDbObjectId& copy);
    void getObjectsFromDb(KvRxClass* cls, bool modelSpace, bool layouts, bool blocks, bool xrefs,
                          JnDbObjIdListData& data);
    template <class Out>
    void singleClass(KvRxClass* cls, bool modelSpace, bool layouts, bool blocks, bool xrefs, bool erased, Out& ids);
    template <class Out>
    void walkDrawing(const QzArray<KvRxClass*>& classes, bool modelSpace, bool layouts, bool blocks, bool xrefs,
                     bool erased, Out** perClass, bool merged);

    /// Per drawing, keyed by the drawing's block table (an identifier stays
    /// comparable after its drawing is gone, a pointer would not).
    std::map<KvDbObjectId, DrawingCache> mDrawings;
    bool mActive = false;

    static std::unique_ptr<QzDbCacheManager> mInstance;
};

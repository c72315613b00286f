#pragma once
/// \file Database objects and the open and close protocol.
///
/// Opening: many readers or one writer. Statuses (see the behaviour register):
///   80  open of an erased object (unless openErased)
///   44  read open of an object that is open for write
///   72  write open of an object that is open for write
///   94  write open or upgrade while other read opens exist
/// Closing a write open sends objectModified when the object was changed
/// (assertWriteEnabled was called). Appends and erasures notify at once.
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/HostAssertion.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxObject.h"

class KvDbDatabase;
class KvDbDwgFiler;
class KvDbDxfFiler;
class KvDbObject;
class KvDbDictionary;
class KvDbIdMapping;
struct KvDbObjectState;

/// The first fields of an object's state, which the inline part of
/// KvDbObject::assertWriteEnabled reads (host internals; the rest of the
/// state is private to the database). The other small fields of the open
/// state fill its word, as a derived state does not use a base's padding.
struct KvDbObjectStateHead {
    KvDbStub* stub = nullptr; // null while the object is not in a database
    int readers = 0;
    bool writeOpen = false;
    bool modified = false;
    bool erased = false;
    bool notifying = false;
};

/// Transient reactor on one object (not filed).
class KV_EXPORT KvDbObjectReactor : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvDbObjectReactor);
    ~KvDbObjectReactor() override;
    virtual void openedForModify(const KvDbObject* obj);
    virtual void modified(const KvDbObject* obj);
    virtual void erased(const KvDbObject* obj, bool erasing = true);
    virtual void copied(const KvDbObject* obj, const KvDbObject* newObj);
    /// The object is deleted from memory (its database goes away).
    virtual void goodbye(const KvDbObject* obj);

protected:
    KvDbObjectReactor() = default;
};

/// Reactor on one database: appends, modifications, erasures of its objects.
class KV_EXPORT KvDbDatabaseReactor : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvDbDatabaseReactor);
    ~KvDbDatabaseReactor() override;
    virtual void objectAppended(const KvDbDatabase* db, const KvDbObject* obj);
    virtual void objectUnAppended(const KvDbDatabase* db, const KvDbObject* obj);
    virtual void objectReAppended(const KvDbDatabase* db, const KvDbObject* obj);
    virtual void objectOpenedForModify(const KvDbDatabase* db, const KvDbObject* obj);
    virtual void objectModified(const KvDbDatabase* db, const KvDbObject* obj);
    /// Sent for erasure (erased true) and for un-erasure (erased false).
    virtual void objectErased(const KvDbDatabase* db, const KvDbObject* obj, bool erased = true);
    virtual void headerSysVarWillChange(const KvDbDatabase* db, const wchar_t* name);
    virtual void headerSysVarChanged(const KvDbDatabase* db, const wchar_t* name, bool success);
    virtual void proxyResurrectionCompleted(const KvDbDatabase* db, const wchar_t* appName, KvDbObjectIdArray& objects);
    /// The database is being deleted; the reactor is removed from it afterwards.
    virtual void goodbye(const KvDbDatabase* db);

protected:
    KvDbDatabaseReactor() = default;
};

class KV_EXPORT KvDbObject : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(KvDbObject);
    KvDbObject();
    ~KvDbObject() override;
    /// Objects come from the drawing database's block pool (a drawing makes
    /// and drops them by the hundred thousand); delete them as usual.
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static void operator delete(void*, void*) noexcept {}

    // ---- identity --------------------------------------------------------
    KvDbObjectId objectId() const;
    KvDbObjectId ownerId() const;
    /// Sets the owner; the object must be open for write or not yet in a database.
    [[nodiscard]] virtual Korv::ErrorStatus setOwnerId(KvDbObjectId owner);
    KvDbDatabase* database() const;
    /// The database, also while the object is being read from a file.
    KvDbDatabase* databaseToUse() const { return database(); }
    void getKvDbHandle(KvDbHandle& handle) const;
    KvDbHandle handle() const;

    // ---- open and close ----------------------------------------------------
    /// Not [[nodiscard]], unlike the other statuses: its one failure, eNotOpen
    /// (closing an object that is not open), is a caller's bug, so code that
    /// closes what it opened need not test it.
    Korv::ErrorStatus close();
    /// Ends a write open without notifications and restores the state the
    /// object had when it was opened for write.
    [[nodiscard]] Korv::ErrorStatus cancel();
    /// eOk when already open for write; 94 when other read opens exist.
    [[nodiscard]] Korv::ErrorStatus upgradeOpen();
    /// Not [[nodiscard]] either: like close, it fails only with eNotOpen, on an object that is not
    /// open for write, a caller's bug.
    Korv::ErrorStatus downgradeOpen();
    [[nodiscard]] Korv::ErrorStatus upgradeFromNotify(Korv::Boolean& wasWritable);
    [[nodiscard]] Korv::ErrorStatus downgradeToNotify(Korv::Boolean wasWritable);
    bool isReadEnabled() const;
    bool isWriteEnabled() const;
    bool isNotifyEnabled() const;
    bool isNotifying() const;
    /// Created in memory and not yet in a database.
    bool isNewObject() const;
    bool isModified() const;
    bool isErased() const;
    /// True while the object's drawing undoes a group: the recorded states are put back and
    /// their modifications told (KvDbDatabase::undo).
    bool isUndoing() const;
    /// The checks of the open protocol. Each throws kv::HostAssertion in test
    /// processes (KORVEX_TEST set) when a database-resident object lacks the
    /// access, and does nothing while objects are filed (save, read, undo, clone);
    /// elsewhere a misuse goes unnoticed.
    /// Accessors of filed data call this: any open (read, write, notify) will do.
    void assertReadEnabled() const;
    /// Marks the object modified; needs a write open. Every setter calls it, so
    /// a modified object that is new or open for write (nothing to check or
    /// record, filing or not) is answered here.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true) {
        if (mState->modified && (!mState->stub || mState->writeOpen)) return;
        assertWriteEnabledSlow(autoUndo, recordModified);
    }
    /// Sending a notification about the object needs a notify or write open.
    void assertNotifyEnabled() const;

    // ---- erase -------------------------------------------------------------
    /// Erases (true) or un-erases (false). Needs a write open.
    [[nodiscard]] Korv::ErrorStatus erase(bool erasing = true);

    // ---- extension dictionary, extended data ---------------------------------
    KvDbObjectId extensionDictionary() const;
    /// Creates the extension dictionary when there is none; needs a write open.
    [[nodiscard]] Korv::ErrorStatus createExtensionDictionary();
    /// Removes an empty extension dictionary.
    [[nodiscard]] Korv::ErrorStatus releaseExtensionDictionary();
    /// The extended data of one application (a 1001 item followed by its items),
    /// or of all applications for a null name; null when there is none. The
    /// caller releases the chain with kvutRelRb.
    virtual resbuf* xData(const wchar_t* regappName = nullptr) const;
    /// Replaces the extended data of every application named by a 1001 item of
    /// the chain; a 1001 item alone removes that application's data. Refused with
    /// 24 (invalid key) when an application is not registered in the database.
    [[nodiscard]] virtual Korv::ErrorStatus setXData(const resbuf* xdata);

    // ---- reactors ------------------------------------------------------------
    void addReactor(KvDbObjectReactor* reactor) const;
    void removeReactor(KvDbObjectReactor* reactor) const;
    /// Persistent reactors are objects; they receive modified / erased calls.
    void addPersistentReactor(KvDbObjectId reactorId);
    [[nodiscard]] Korv::ErrorStatus removePersistentReactor(KvDbObjectId reactorId);
    bool hasPersistentReactor(KvDbObjectId reactorId) const;
    KvDbObjectIdArray getPersistentReactors() const;

    // ---- notifications received as a persistent reactor ----------------------
    virtual void modified(const KvDbObject* dbObj);
    virtual void erased(const KvDbObject* dbObj, bool erasing = true);
    virtual void goodbye(const KvDbObject* dbObj);
    virtual void openedForModify(const KvDbObject* dbObj);

    // ---- filing --------------------------------------------------------------
    /// The base files nothing of its own: owner, reactors, extension dictionary
    /// and extended data travel in the object's record.
    [[nodiscard]] virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer);
    [[nodiscard]] virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const;
    /// The object's DXF form. The base answers 2 (not applicable): the object has
    /// no DXF form of its own and travels with its filed data only; an answer of 1
    /// leaves the object out of the DXF file (with a warning).
    [[nodiscard]] virtual Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const;
    /// Reads the DXF form of a file written elsewhere; 2 when there is none.
    [[nodiscard]] virtual Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer);
    /// Copies the filed state of another object of the same class.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// A new object of the same class with the same filed state, not in a drawing
    /// (the caller owns it); null when the class cannot be created or copied.
    KvRxObject* clone() const override;
    /// Replaces every reference the object files (and every id of its extended data) that is
    /// a key of `mapping` by the key's value; other references stay. Name, owner and
    /// extension dictionary are kept. 45 (needs a write open) for an object of a drawing that
    /// is not open for write; an object outside a drawing may be changed as it is.
    [[nodiscard]] Korv::ErrorStatus swapReferences(const KvDbIdMapping& mapping);

    // ---- hooks for subclasses -------------------------------------------------
    [[nodiscard]] virtual Korv::ErrorStatus subErase(bool erasing);
    /// Called on the source once a deep clone or write-block clone has made
    /// `clone` of it, its data complete and the clone closed; `primary` for the
    /// objects the caller named. The base does nothing.
    virtual void subDeepCloned(KvDbObject* clone, const KvDbIdMapping& mapping, bool primary) const;
    /// Asked by `deepCloneObjects` (not by write-block clones) for every object it is about to copy (the
    /// caller's and those they own), with the mapping's context (0 copy, 1
    /// explode, 8 object list: `mapping.deepCloneContext()`): the base makes the
    /// copy under `owner` and hands it out in `clone`. An override that answers
    /// with `clone` null leaves the object out of the copy.
    [[nodiscard]] virtual Korv::ErrorStatus subDeepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& mapping,
                                                         bool primary) const;
    [[nodiscard]] virtual Korv::ErrorStatus subOpen(KvDb::OpenMode mode);
    [[nodiscard]] virtual Korv::ErrorStatus subClose();
    /// The class name written into files (a proxy answers its original class).
    virtual const wchar_t* filedClassName() const;
    /// Called once the object was appended to a drawing (open for write): what it took over
    /// while in memory joins the drawing too. The base does nothing.
    virtual void joinedDatabase();

    /// Puts `replacement` (a new object outside any database) in this object's
    /// place: it takes the identifier, handle, owner, extension dictionary,
    /// extended data, reactors and open state; this object leaves the drawing
    /// and the caller deletes it. 3 null or resident replacement, 34 this not
    /// in a drawing, 45 this not open for write.
    [[nodiscard]] Korv::ErrorStatus handOverTo(KvDbObject* replacement);

    // Host internals. (A template only so that the conversion waits for the
    // place where the whole state is known.)
    template <class State = KvDbObjectState>
    State* state() const {
        return static_cast<State*>(mState);
    }
    /// Room for the state within the object (checked where the state is defined).
    static constexpr size_t kStateBytes = 56;

private:
    void assertWriteEnabledSlow(bool autoUndo, bool recordModified);
    // The state lives within the object: a drawing read makes objects by the
    // hundred thousand, and one block each costs less than two.
    KvDbObjectStateHead* mState;
    alignas(8) unsigned char mStateRoom[kStateBytes];
    KvDbObject(const KvDbObject&) = delete;
    KvDbObject& operator=(const KvDbObject&) = delete;
};

/// Opens the object of an identifier. Statuses: 16 null identifier, 34 database
/// gone, 80 erased (unless openErased), 44, 72, 94 (see above); eOk with the
/// object in `obj`, null otherwise.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbOpenObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                                         bool openErased = false);

/// Test hook: the next kvdbOpenObject of the id answers the status (once, opening nothing);
/// eOk withdraws a pending answer. The stand-in answers such statuses (86, 46 for an object
/// of the right class ...) only through this hook.
KV_EXPORT void kvdbTestAnswerNextOpen(KvDbObjectId id, Korv::ErrorStatus status);

/// Opens with a class check: 46 (wrong class) when the object is not of
/// class T or derived from it; the object is then closed again.
template <class T>
[[nodiscard]] Korv::ErrorStatus kvdbOpenObject(T*& obj, KvDbObjectId id, KvDb::OpenMode mode, bool openErased = false) {
    obj = nullptr;
    KvDbObject* p = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(p, id, mode, openErased);
    if (es != Korv::eOk) return es;
    T* t = T::cast(p);
    if (t == nullptr) {
        p->close();
        return Korv::eWrongClass;
    }
    obj = t;
    return Korv::eOk;
}

/// Scoped open: closes on destruction.
template <class T>
class KvDbObjectPointer {
public:
    KvDbObjectPointer() = default;
    KvDbObjectPointer(KvDbObjectId id, KvDb::OpenMode mode, bool openErased = false) {
        mStatus = kvdbOpenObject(mObj, id, mode, openErased);
    }
    ~KvDbObjectPointer() { close(); }
    [[nodiscard]] Korv::ErrorStatus open(KvDbObjectId id, KvDb::OpenMode mode, bool openErased = false) {
        close();
        return mStatus = kvdbOpenObject(mObj, id, mode, openErased);
    }
    [[nodiscard]] Korv::ErrorStatus openStatus() const { return mStatus; }
    Korv::ErrorStatus close() {
        Korv::ErrorStatus es = Korv::eOk;
        if (mObj) es = mObj->close();
        mObj = nullptr;
        return es;
    }
    /// Gives the object up without closing it.
    T* release() {
        T* p = mObj;
        mObj = nullptr;
        return p;
    }
    T* object() const { return mObj; }
    T* operator->() const { return mObj; }
    operator T*() const { return mObj; }

private:
    T* mObj = nullptr;
    Korv::ErrorStatus mStatus = Korv::eNullId;
    KvDbObjectPointer(const KvDbObjectPointer&) = delete;
    KvDbObjectPointer& operator=(const KvDbObjectPointer&) = delete;
};

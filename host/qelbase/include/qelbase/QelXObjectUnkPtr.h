#pragma once
// The object behind a palette's object pointer, opened for the length of one
// property operation. An object that an add command is still creating lives in
// memory and is used in place (and handed back afterwards); an object of a
// drawing is opened by its identifier, and opening it for write also locks the
// document that owns it, so that an edit from the palette cannot race a command.
#include <memory>

#include "kvbase/ErrorStatus.h"
#include "kvcore/KvApDocManager.h"
#include "kvcom/unknwn.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;
class KvRxClass;

class KV_EXPORT QelXObjectUnkPtrBase {
public:
    QelXObjectUnkPtrBase(const QelXObjectUnkPtrBase&) = delete;
    QelXObjectUnkPtrBase& operator=(const QelXObjectUnkPtrBase&) = delete;

    // eOk while an object is held; eNullPointer for no pointer or one that
    // is neither kind of palette object, eWrongClass when the object is
    // not of the wanted class, otherwise the status of the failed open or lock.
    [[nodiscard]] Korv::ErrorStatus openStatus() const { return mStatus; }
    // True when the object is one an add command is still creating.
    bool inCreation() const { return mInCreation; }

    // The two halves of the open, for callers that keep the object across calls
    // themselves: `open` hands out the object (null when it has none or it is not
    // of `wanted`), `close` gives it back the way it came.
    static Korv::ErrorStatus open(IUnknown* pointer, KvDb::OpenMode mode, const KvRxClass* wanted, KvDbObject*& object,
                                  bool& inCreation);
    static void close(IUnknown* pointer, KvDbObject* object, bool inCreation);

protected:
    QelXObjectUnkPtrBase(IUnknown* pointer, KvDb::OpenMode mode, const KvRxClass* wanted);
    ~QelXObjectUnkPtrBase();
    KvDbObject* held() const { return mObject; }

private:
    IUnknown* mPointer = nullptr;
    KvDbObject* mObject = nullptr;
    bool mInCreation = false;
    Korv::ErrorStatus mStatus = Korv::eNullPointer;
    std::unique_ptr<KvAxDocLock> mLock;
};

// The typed form: `QelXObjectUnkPtr<QelDbEntity> entity(pointer, KvDb::kForWrite)`.
template <class T>
class QelXObjectUnkPtr : public QelXObjectUnkPtrBase {
public:
    QelXObjectUnkPtr(IUnknown* pointer, KvDb::OpenMode mode) : QelXObjectUnkPtrBase(pointer, mode, T::desc()) {}
    T* object() const { return static_cast<T*>(held()); }
    T* operator->() const { return object(); }
};

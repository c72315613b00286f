#include "qelbase/QelXObjectUnkPtr.h"

#include "kvcore/KvOpm.h"
#include "kvdb/KvDbObject.h"

namespace {

// The two faces of a palette object; either may be missing. Released by the caller.
struct XObjectFaces {
    IKvBaseObject* byId = nullptr;
    IKvBaseObject2* inMemory = nullptr;
    explicit XObjectFaces(IUnknown* pointer) {
        if (pointer == nullptr) return;
        if (FAILED(pointer->QueryInterface(IID_IKvBaseObject, reinterpret_cast<void**>(&byId)))) byId = nullptr;
        if (FAILED(pointer->QueryInterface(IID_IKvBaseObject2, reinterpret_cast<void**>(&inMemory))))
            inMemory = nullptr;
    }
    ~XObjectFaces() {
        if (byId != nullptr) byId->Release();
        if (inMemory != nullptr) inMemory->Release();
    }
    XObjectFaces(const XObjectFaces&) = delete;
    XObjectFaces& operator=(const XObjectFaces&) = delete;
};

} // namespace

Korv::ErrorStatus QelXObjectUnkPtrBase::open(IUnknown* pointer, KvDb::OpenMode mode, const KvRxClass* wanted,
                                             KvDbObject*& object, bool& inCreation) {
    object = nullptr;
    inCreation = false;
    XObjectFaces faces(pointer);
    if (faces.byId == nullptr && faces.inMemory == nullptr) return Korv::eNullPointer;
    KvDbObject* memory = nullptr;
    if (faces.inMemory != nullptr && SUCCEEDED(faces.inMemory->GetMemoryObject(&memory)) && memory != nullptr) {
        if (wanted != nullptr && !memory->isKindOf(wanted)) {
            (void)faces.inMemory->ReturnMemoryObject(memory);
            return Korv::eWrongClass;
        }
        object = memory;
        inCreation = true;
        return Korv::eOk;
    }
    KvDbObjectId id;
    if (faces.byId == nullptr || FAILED(faces.byId->GetObjectId(&id)) || id.isNull()) return Korv::eNullId;
    KvDbObject* opened = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(opened, id, mode);
    if (es != Korv::eOk) return es;
    if (wanted != nullptr && !opened->isKindOf(wanted)) {
        opened->close();
        return Korv::eWrongClass;
    }
    object = opened;
    return Korv::eOk;
}

void QelXObjectUnkPtrBase::close(IUnknown* pointer, KvDbObject* object, bool inCreation) {
    if (object == nullptr) return;
    if (!inCreation) {
        object->close();
        return;
    }
    XObjectFaces faces(pointer);
    // The add command keeps its object: it only goes back to the palette object.
    if (faces.inMemory != nullptr) (void)faces.inMemory->ReturnMemoryObject(object);
}

QelXObjectUnkPtrBase::QelXObjectUnkPtrBase(IUnknown* pointer, KvDb::OpenMode mode, const KvRxClass* wanted)
    : mPointer(pointer) {
    mStatus = open(pointer, mode, wanted, mObject, mInCreation);
    if (mStatus != Korv::eOk || mInCreation || mode != KvDb::kForWrite) return;
    mLock = std::make_unique<KvAxDocLock>(mObject->objectId());
    if (mLock->lockStatus() == Korv::eOk) return;
    // Nothing was written yet: the object goes back untouched.
    mStatus = mLock->lockStatus();
    mLock.reset();
    close(mPointer, mObject, mInCreation);
    mObject = nullptr;
}

QelXObjectUnkPtrBase::~QelXObjectUnkPtrBase() { close(mPointer, mObject, mInCreation); }

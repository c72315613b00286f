// Opening the object behind a palette pointer: in place while it is being created,
// by identifier (with the document locked for write) once it is in a drawing, and
// refused for objects that are not framework entities.
#include <gtest/gtest.h>

#include "kvcore/KvApDocManager.h"
#include "kvcore/KvOpm.h"
#include "kvdb/kvdb.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelXObjectUnkPtr.h"

namespace {

class XObjectTestEntity : public QelDbEntity {
public:
    XObjectTestEntity() = default;
};

// A palette object with either face: an identifier or an object in memory.
class XObjectTestPointer final : public IKvBaseObject, public IKvBaseObject2 {
public:
    XObjectTestPointer(KvDbObjectId id, KvDbObject* memory) : mId(id), mMemory(memory) {}
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IKvBaseObject) *out = static_cast<IKvBaseObject*>(this);
        else if (riid == IID_IKvBaseObject2) *out = static_cast<IKvBaseObject2*>(this);
        else return E_NOINTERFACE;
        return S_OK;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetObjectId(KvDbObjectId* id) override {
        *id = mId;
        return S_OK;
    }
    HRESULT GetMemoryObject(KvDbObject** object) override {
        *object = mMemory;
        if (mMemory != nullptr) ++handedOut;
        return S_OK;
    }
    HRESULT ReturnMemoryObject(KvDbObject*) override {
        ++handedBack;
        return S_OK;
    }
    IUnknown* unknown() { return static_cast<IKvBaseObject*>(this); }
    int handedOut = 0;
    int handedBack = 0;

private:
    KvDbObjectId mId;
    KvDbObject* mMemory;
};

class QelXObjectUnkPtrTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::setAbortThrows(true);
        ASSERT_EQ(kvDocManagerPtr()->newDocument(doc), Korv::eOk);
    }
    void TearDown() override { kvDocManagerPtr()->closeAll(); }
    KvDbObjectId add(KvDbEntity* entity) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, entity), Korv::eOk);
        entity->close();
        ms->close();
        return id;
    }
    KvApDocument* doc = nullptr;
};

TEST_F(QelXObjectUnkPtrTest, DrawingObjectOpensByIdAndWriteLocksItsDocument) {
    const KvDbObjectId id = add(new XObjectTestEntity());
    XObjectTestPointer pointer(id, nullptr);
    const int locksBefore = doc->lockCount();
    {
        QelXObjectUnkPtr<QelDbEntity> entity(pointer.unknown(), KvDb::kForWrite);
        ASSERT_EQ(entity.openStatus(), Korv::eOk);
        EXPECT_FALSE(entity.inCreation());
        EXPECT_TRUE(entity->isWriteEnabled());
        EXPECT_EQ(doc->lockCount(), locksBefore + 1);
    }
    EXPECT_EQ(doc->lockCount(), locksBefore);
    // Closed again: it opens for write once more.
    KvDbObject* again = nullptr;
    ASSERT_EQ(kvdbOpenObject(again, id, KvDb::kForWrite), Korv::eOk);
    again->close();
    {
        QelXObjectUnkPtr<QelDbEntity> entity(pointer.unknown(), KvDb::kForRead);
        ASSERT_EQ(entity.openStatus(), Korv::eOk);
        EXPECT_EQ(doc->lockCount(), locksBefore); // reading locks nothing
    }
}

TEST_F(QelXObjectUnkPtrTest, ObjectInCreationIsUsedInPlaceAndHandedBack) {
    XObjectTestEntity inCreation;
    XObjectTestPointer pointer(KvDbObjectId(), &inCreation);
    {
        QelXObjectUnkPtr<QelDbEntity> entity(pointer.unknown(), KvDb::kForWrite);
        ASSERT_EQ(entity.openStatus(), Korv::eOk);
        EXPECT_TRUE(entity.inCreation());
        EXPECT_EQ(entity.object(), &inCreation);
    }
    EXPECT_EQ(pointer.handedOut, 1);
    EXPECT_EQ(pointer.handedBack, 1);
}

TEST_F(QelXObjectUnkPtrTest, WhatIsNoFrameworkEntityOrCannotOpenIsRefused) {
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbLine memoryLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    XObjectTestPointer lineById(line, nullptr);
    XObjectTestPointer lineInMemory(KvDbObjectId(), &memoryLine);
    XObjectTestPointer nothing(KvDbObjectId(), nullptr);
    struct Case {
        const char* what;
        IUnknown* pointer;
        Korv::ErrorStatus status;
    } cases[] = {
        {"no pointer", nullptr, Korv::eNullPointer},
        {"a line of the drawing", lineById.unknown(), Korv::eWrongClass},
        {"a line in creation", lineInMemory.unknown(), Korv::eWrongClass},
        {"neither face holds an object", nothing.unknown(), Korv::eNullId},
    };
    const int locksBefore = doc->lockCount();
    for (const Case& c : cases) {
        QelXObjectUnkPtr<QelDbEntity> entity(c.pointer, KvDb::kForWrite);
        EXPECT_EQ(entity.openStatus(), c.status) << c.what;
        EXPECT_EQ(entity.object(), nullptr) << c.what;
        EXPECT_EQ(doc->lockCount(), locksBefore) << c.what;
    }
    EXPECT_EQ(lineInMemory.handedBack, 1); // the refused memory object went back
    // The refused line was closed again.
    KvDbObject* again = nullptr;
    ASSERT_EQ(kvdbOpenObject(again, line, KvDb::kForWrite), Korv::eOk);
    again->close();
}

} // namespace

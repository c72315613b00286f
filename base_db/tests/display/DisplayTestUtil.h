#pragma once
// A drawing with the default display system as the working drawing, and (from
// the body tests) the shortcuts for bodies and faces.
#include <gtest/gtest.h>

#include "../body/BodyTestSupport.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Body.h"

struct DisplayDrawing : ::testing::Test {
    KvDbDatabase db{true, true};
    void SetUp() override {
        Volumod::resetEpsilons();
        kvdbHostApplicationServices()->setWorkingDatabase(&db);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        Volumod::resetEpsilons();
    }
    /// Appends to model space (or the block) and closes unless asked not to.
    KvDbObjectId append(KvDbEntity* e, bool close = true, KvDbObjectId block = KvDbObjectId()) {
        KvDbBlockTableRecord* btr = nullptr;
        EXPECT_EQ(kvdbOpenObject(btr, block.isNull() ? db.modelSpaceId() : block, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(btr->appendKvDbEntity(id, e), Korv::eOk);
        btr->close();
        if (close) e->close();
        return id;
    }
    KvDbObjectId newBlock(const wchar_t* name) {
        KvDbBlockTable* bt = nullptr;
        EXPECT_EQ(db.getBlockTable(bt, KvDb::kForWrite), Korv::eOk);
        KvDbBlockTableRecord* r = new KvDbBlockTableRecord();
        EXPECT_EQ(r->setName(name), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(bt->add(id, r), Korv::eOk);
        r->close();
        bt->close();
        return id;
    }
};

#pragma once
// The layer of a name in a drawing, made when missing (tests of display functions).
#include <gtest/gtest.h>

#include "kvdb/kvdb.h"

inline KvDbObjectId testLayer(KvDbDatabase* db, const wchar_t* name) {
    KvDbLayerTable* t = nullptr;
    EXPECT_EQ(db->getLayerTable(t, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    if (t->getAt(name, id) != Korv::eOk) {
        auto* rec = new KvDbLayerTableRecord();
        EXPECT_EQ(rec->setName(name), Korv::eOk);
        EXPECT_EQ(t->add(id, rec), Korv::eOk);
        rec->close();
    }
    t->close();
    return id;
}

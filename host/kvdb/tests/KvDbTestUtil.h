#pragma once
// Small helpers for the database tests: a temporary folder and shortcuts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbSymbolTable.h"

struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/kvdbtest-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    /// Windows form of a file in the folder (Z: is the native root).
    std::wstring file(const char* name) const { return L"Z:" + kv::fromUtf8(path + "/" + name); }
};

/// Registers an application name in a database.
inline void registerApp(KvDbDatabase* db, const wchar_t* name) {
    KvDbRegAppTable* t = nullptr;
    ASSERT_EQ(db->getRegAppTable(t, KvDb::kForWrite), Korv::eOk);
    auto* r = new KvDbRegAppTableRecord();
    r->setName(name);
    ASSERT_EQ(t->add(r), Korv::eOk);
    r->close();
    t->close();
}

/// Adds an object under a key of the named-objects dictionary; returns its id.
inline KvDbObjectId addToNod(KvDbDatabase* db, const wchar_t* key, KvDbObject* obj) {
    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(nod->setAt(key, obj, id), Korv::eOk);
    obj->close();
    nod->close();
    return id;
}

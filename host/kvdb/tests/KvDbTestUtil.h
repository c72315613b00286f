#pragma once
// Small helpers for the database tests: a temporary folder, shortcuts and a
// recorder of notifications.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbSymbolTable.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

using testkit::TempDir;

/// A Python interpreter with the ezdxf package, or empty when there is none.
inline std::string ezdxfPython() {
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(p) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0) return p;
    return std::string();
}

/// Our DXF file as another program would write it: without the filed data of our own subclass,
/// so that the reader takes every value from the standard groups.
inline std::string withoutFiledData(const std::string& text) {
    std::string out, code, value;
    size_t at = 0;
    bool filed = false;
    auto line = [&](std::string& s) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        s = text.substr(at, end - at);
        at = end + 1;
        return true;
    };
    while (line(code) && line(value)) {
        const int c = std::atoi(code.c_str());
        if (c == 100 && value == "KvDbFiledData") {
            filed = true;
            continue;
        }
        if (filed && (c == 301 || c == 90 || c == 91 || c == 310 || c == 311)) continue;
        filed = false;
        out += code + "\n" + value + "\n";
    }
    return out;
}

/// Registers an application name in a database.
inline void registerApp(KvDbDatabase* db, const wchar_t* name) {
    KvDbRegAppTable* t = nullptr;
    ASSERT_EQ(db->getRegAppTable(t, KvDb::kForWrite), Korv::eOk);
    auto* r = new KvDbRegAppTableRecord();
    EXPECT_EQ(r->setName(name), Korv::eOk);
    ASSERT_EQ(t->add(r), Korv::eOk);
    r->close();
    t->close();
}

/// Adds a layer of that colour; returns its id.
inline KvDbObjectId addLayer(KvDbDatabase* db, const wchar_t* name, int colour) {
    KvDbObjectPointer<KvDbLayerTable> t(db->layerTableId(), KvDb::kForWrite);
    auto* r = new KvDbLayerTableRecord();
    EXPECT_EQ(r->setName(name), Korv::eOk);
    r->setColorIndex(colour);
    KvDbObjectId id;
    EXPECT_EQ(t->add(id, r), Korv::eOk);
    r->close();
    return id;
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

using testkit::addEntity;

/// The notifications a database sends, as "appended:<handle>", "modified:<handle>",
/// "erased:<handle>", "unerased:<handle>" and "goodbye".
struct Recorder : KvDbDatabaseReactor {
    std::vector<std::string> events;
    void objectAppended(const KvDbDatabase*, const KvDbObject* o) override { add("appended", o); }
    void objectModified(const KvDbDatabase*, const KvDbObject* o) override { add("modified", o); }
    void objectErased(const KvDbDatabase*, const KvDbObject* o, bool e) override { add(e ? "erased" : "unerased", o); }
    void goodbye(const KvDbDatabase*) override { events.push_back("goodbye"); }
    void add(const char* what, const KvDbObject* o) {
        events.push_back(std::string(what) + ":" + std::to_string(o->handle().value()));
    }
};

// A cache of results made from one drawing, kept only while that drawing stays as it was.
#pragma once

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObject.h"

// The base of such caches: it watches one drawing at a time and tells the cache of every
// object appended, modified or erased there (changed), and of an undo or redo that brings an
// object back or takes it away, or of the drawing's end, after which nothing kept may stand
// (dropAll). Watching another drawing drops all that was kept for the first.
class QzDbKeptPerDrawing : public KvDbDatabaseReactor {
public:
    QzDbKeptPerDrawing() = default;
    QzDbKeptPerDrawing(const QzDbKeptPerDrawing&) = delete;
    QzDbKeptPerDrawing& operator=(const QzDbKeptPerDrawing&) = delete;
    // The derived cache's members are gone by now: only the reactor is taken off.
    ~QzDbKeptPerDrawing() override {
        if (mDb != nullptr) mDb->removeReactor(this);
    }

    // Stops watching and drops all that was kept.
    void forget() {
        if (mDb != nullptr) mDb->removeReactor(this);
        mDb = nullptr;
        dropAll();
    }

    void objectAppended(const KvDbDatabase*, const KvDbObject* obj) override { changed(obj); }
    void objectUnAppended(const KvDbDatabase*, const KvDbObject*) override { dropAll(); }
    void objectReAppended(const KvDbDatabase*, const KvDbObject*) override { dropAll(); }
    void objectModified(const KvDbDatabase*, const KvDbObject* obj) override { changed(obj); }
    void objectErased(const KvDbDatabase*, const KvDbObject* obj, bool) override { changed(obj); }
    void goodbye(const KvDbDatabase* db) override {
        if (db != mDb) return;
        mDb = nullptr; // the drawing drops its reactors itself
        dropAll();
    }

protected:
    KvDbDatabase* drawing() const { return mDb; }
    // Watches `db` from now on (null: none), with nothing kept.
    void watch(KvDbDatabase* db) {
        forget();
        mDb = db;
        if (mDb != nullptr) mDb->addReactor(this);
    }
    virtual void changed(const KvDbObject* obj) = 0;
    virtual void dropAll() = 0;

private:
    KvDbDatabase* mDb = nullptr;
};

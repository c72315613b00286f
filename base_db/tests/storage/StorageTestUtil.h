#pragma once
// Fixture of the storage tests: a fresh drawing that is the working drawing,
// the future-drawing test of the host installed, and a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "qelbase/QelHostHooks.h"
#include "testkit/TempDir.h"

struct StorageTest : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db;
    testkit::TempDir tmp{"zevastorage"};
    const std::string& folder = tmp.path;
    void SetUp() override {
        qel::setFutureDrawingTest([](KvDbDatabase* d) { return d->isFutureDrawing(); });
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    std::wstring file(const char* name) const { return tmp.file(name); }
    /// Saves the working drawing and reads it back as the new working drawing.
    void saveAndReopen() {
        ASSERT_EQ(db->saveAs(file("reopen.dwg").c_str()), Korv::eOk);
        std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
        ASSERT_EQ(back->readDwgFile(file("reopen.dwg").c_str(), _SH_DENYNO), Korv::eOk);
        db = std::move(back);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    std::wstring comments() const {
        KvDbDatabaseSummaryInfo* info = nullptr;
        EXPECT_EQ(kvdbGetSummaryInfo(db.get(), info), Korv::eOk);
        wchar_t* c = nullptr;
        EXPECT_EQ(info->getComments(c), Korv::eOk);
        std::wstring s = c ? c : L"<none>";
        kvutDelString(c);
        delete info;
        return s;
    }
    void setComments(const std::wstring& text) {
        KvDbDatabaseSummaryInfo* info = nullptr;
        EXPECT_EQ(kvdbGetSummaryInfo(db.get(), info), Korv::eOk);
        EXPECT_EQ(info->setComments(text.c_str()), Korv::eOk);
        EXPECT_EQ(kvdbPutSummaryInfo(info), Korv::eOk);
        delete info;
    }
};

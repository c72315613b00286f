#pragma once
// The fixture of the drawing tools' tests: the plug-in loaded through the dynamic linker and a
// new working drawing; and the entries of a combo box of a driven dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "kvbase/strings.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/resbuf.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvui/UiDriver.h"
#include "kvwin/user.h"
#include "testkit/HostFixture.h"

namespace utilui_testing {

class UtilUiDrawingTest : public testkit::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        if (withSupportFolder) {
            // The plug-in writes its linetype and pattern files there and loads the linetypes.
            const std::string support = tempDir() + "/support";
            ASSERT_EQ(::mkdir(support.c_str(), 0755), 0);
            std::wstring folder = L"Z:" + kv::fromUtf8(support);
            for (wchar_t& c : folder)
                if (c == L'/') c = L'\\';
            resbuf rb{};
            rb.restype = RTSTR;
            rb.resval.rstring = const_cast<wchar_t*>(folder.c_str());
            ASSERT_EQ(kvedSetVar(L"KORVPREFIX", &rb), RTNORM);
        }
        ASSERT_TRUE(loadModule(L"ZevaUtilUi"));
        std::wstring error;
        ASSERT_TRUE(runScriptText("@new\n", &error)) << kv::toUtf8(error);
        db = kvdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
    }
    KvDbDatabase* db = nullptr;
    bool withSupportFolder = false;
};

// How many entities a block holds; -1 when it cannot be opened.
inline int entitiesInBlock(const KvDbObjectId& blockId) {
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return -1;
    int n = 0;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) ++n;
        delete it;
    }
    block->close();
    return n;
}

inline std::vector<std::wstring> comboEntries(kvui::DialogDriver& d, int id) {
    std::vector<std::wstring> out;
    HWND combo = d.control(id);
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[256] = {0};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// The live entities of the drawing's model space, in its order.
inline std::vector<KvDbObjectId> modelSpaceIds(KvDbDatabase* db) {
    std::vector<KvDbObjectId> out;
    KvDbBlockTableRecord* model = nullptr;
    if (kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return out;
    KvDbBlockTableRecordIterator* raw = nullptr;
    if (model->newIterator(raw) == Korv::eOk) {
        for (; !raw->done(); raw->step()) {
            KvDbObjectId id;
            if (raw->getEntityId(id) == Korv::eOk && !id.isErased()) out.push_back(id);
        }
        delete raw;
    }
    model->close();
    return out;
}

} // namespace utilui_testing

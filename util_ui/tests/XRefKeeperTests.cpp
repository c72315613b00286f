// The external-reference keeper: a reference with several inserts comes back at every place and
// in the block that held it (a layout too), its bound or detached block is replaced once, and
// an unloaded reference is left alone instead of being lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZevaUtilUi/JnUiXRefKeeper.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "UtilUiDrawingTest.h"
#include "testkit/ModelSpace.h"

namespace xref_keeper_tests {

using P = KvGePoint3d;

class XRefKeeperTest : public utilui_testing::UtilUiDrawingTest {
protected:
    // A saved drawing with one line, as a Windows path.
    std::wstring drawing(const char* name) {
        KvDbDatabase source(true, true);
        auto* l = new KvDbLine(P(0, 0, 0), P(1, 0, 0));
        l->setDatabaseDefaults(&source);
        testkit::addEntity(&source, l);
        std::wstring path = L"Z:" + kv::fromUtf8(tempDir() + "/" + name);
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        EXPECT_EQ(source.saveAs(path.c_str()), Korv::eOk);
        return path;
    }
    KvDbObjectId block(const wchar_t* name) {
        KvDbBlockTable* table = nullptr;
        KvDbObjectId id;
        if (db->getBlockTable(table) == Korv::eOk) {
            (void)table->getAt(name, id);
            table->close();
        }
        return id;
    }
    KvDbObjectId reference(const KvDbObjectId& blockId, const KvDbObjectId& owner, P at, double scale,
                           double rotation) {
        auto* ref = new KvDbBlockReference(at, blockId);
        EXPECT_EQ(ref->setScaleFactors(KvGeScale3d(scale, scale, scale)), Korv::eOk);
        EXPECT_EQ(ref->setRotation(rotation), Korv::eOk);
        return testkit::addEntity(db, ref, owner);
    }
    struct Placed {
        KvDbObjectId owner;
        P at;
        double scale, rotation;
    };
    std::vector<Placed> referencesOf(const wchar_t* name) {
        std::vector<Placed> out;
        KvDbBlockTableRecord* b = nullptr;
        if (kvdbOpenObject(b, block(name), KvDb::kForRead) != Korv::eOk) return out;
        KvDbObjectIdArray refs;
        (void)b->getBlockReferenceIds(refs);
        b->close();
        for (int i = 0; i < refs.length(); ++i) {
            KvDbBlockReference* r = nullptr;
            if (kvdbOpenObject(r, refs[i], KvDb::kForRead) != Korv::eOk) continue;
            out.push_back({r->ownerId(), r->position(), r->scaleFactors().sx, r->rotation()});
            r->close();
        }
        return out;
    }
};

TEST_F(XRefKeeperTest, ADrawingWithoutReferencesKeepsNothing) {
    JnUiXRefKeeper& keeper = JnUiXRefKeeper::instance();
    EXPECT_EQ(keeper.collect(db), Korv::eOk);
    EXPECT_TRUE(keeper.names.empty());
    EXPECT_EQ(keeper.reattach(db), Korv::eOk);
    EXPECT_EQ(utilui_testing::modelSpaceIds(db).size(), 0u);
}

// Three inserts of X, one of them in the layout; an unloaded U beside it. Both the detached and
// the bound way end with one X block and its three references back where they were.
TEST_F(XRefKeeperTest, EveryReferenceComesBackWhereItWasAndUnloadedOnesStay) {
    const std::wstring x = drawing("x.dwg"), u = drawing("u.dwg");
    for (bool bind : {false, true}) {
        SCOPED_TRACE(bind ? "bound" : "detached");
        KvDbObjectId xBlock;
        const P origin(0, 0, 0);
        ASSERT_EQ(kvedXrefAttach(x.c_str(), L"X", &xBlock, nullptr, &origin, nullptr, nullptr, true, db), Korv::eOk);
        reference(xBlock, db->modelSpaceId(), P(10, 0, 0), 1, 0);
        reference(xBlock, db->paperSpaceId(), P(5, 5, 0), 2, 0.5);
        KvDbObjectId uBlock;
        ASSERT_EQ(kvedXrefAttach(u.c_str(), L"U", &uBlock, nullptr, &origin, nullptr, nullptr, true, db), Korv::eOk);
        ASSERT_EQ(kvedXrefUnload(L"U", true, db), Korv::eOk);

        JnUiXRefKeeper& keeper = JnUiXRefKeeper::instance();
        ASSERT_EQ(keeper.collect(db), Korv::eOk);
        EXPECT_EQ(keeper.names, (std::vector<std::wstring>{L"X", L"X", L"X"})) << "the unloaded U is not recorded";
        EXPECT_EQ(keeper.paths.size(), 3u);
        if (bind) EXPECT_EQ(keeper.bindAll(true, db), Korv::eOk);
        else EXPECT_EQ(keeper.detachAll(db), Korv::eOk);
        EXPECT_EQ(keeper.reattach(db), Korv::eOk);

        KvDbBlockTableRecord* b = nullptr;
        ASSERT_EQ(kvdbOpenObject(b, block(L"X"), KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(b->xrefStatus(), 1) << "attached again";
        b->close();
        const std::vector<Placed> placed = referencesOf(L"X");
        ASSERT_EQ(placed.size(), 3u);
        int inLayout = 0;
        for (const Placed& p : placed)
            if (p.owner == db->paperSpaceId()) {
                ++inLayout;
                EXPECT_TRUE(p.at.isEqualTo(P(5, 5, 0)));
                EXPECT_DOUBLE_EQ(p.scale, 2);
                EXPECT_DOUBLE_EQ(p.rotation, 0.5);
            }
        EXPECT_EQ(inLayout, 1) << "the layout's reference comes back in the layout";
        EXPECT_EQ(referencesOf(L"U").size(), 1u) << "the unloaded reference is still there";

        // Clean up for the second way.
        ASSERT_EQ(kvedXrefDetach(L"X", true, db), Korv::eOk);
        ASSERT_EQ(kvedXrefDetach(L"U", true, db), Korv::eOk);
    }
}

} // namespace xref_keeper_tests

// What the style manager asks of the framework: presence, exact look-up,
// renaming and purgeable records of a style dictionary, the standard style's
// name, and the user-block list with its filter.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDict.h"

#include "QelArchTestSupport.h"

namespace {

KvDbObjectId addStyle(KvDbDatabase& db, const wchar_t* name) {
    KvDbObjectId id;
    EXPECT_EQ(QelDbStyle::create(&db, QelDbWallStyle::desc(), name, id), Korv::eOk);
    return id;
}

using qelarchtest::addBlock;

QelDict wallStyles(KvDbDatabase& db) {
    return QelDict(qelarch::styleDictionaryName(QelDbWallStyle::desc()), QelDbWallStyle::desc(), &db);
}

} // namespace

TEST(QelStyleSupportTest, StyleDictionariesAnswerExactlyAndRenameWithoutClashes) {
    KvDbDatabase db(true, true);
    QelDict dict = wallStyles(db);
    EXPECT_FALSE(dict.isPresent());
    KvDbObjectId id;
    EXPECT_EQ(dict.getIdExact(L"Aussenwand", id), Korv::eKeyAbsent);

    const KvDbObjectId outer = addStyle(db, L"Aussenwand");
    const KvDbObjectId inner = addStyle(db, L"Innenwand");
    EXPECT_TRUE(dict.isPresent());
    EXPECT_EQ(dict.getIdExact(L"Aussenwand", id), Korv::eOk);
    EXPECT_EQ(id, outer);
    EXPECT_EQ(dict.getIdExact(L"aussenwand", id), Korv::eKeyAbsent) << "case counts";

    EXPECT_EQ(dict.rename(L"Aussenwand", L"Innenwand"), Korv::eDuplicateKey);
    EXPECT_EQ(dict.rename(L"Aussenwand", L""), Korv::eInvalidKey);
    EXPECT_EQ(dict.rename(L"Fehlt", L"Neu"), Korv::eKeyAbsent);
    EXPECT_EQ(dict.rename(L"Aussenwand", L"Fassade"), Korv::eOk);
    EXPECT_EQ(dict.getIdExact(L"Fassade", id), Korv::eOk);
    EXPECT_EQ(id, outer);
    EXPECT_FALSE(dict.has(L"Aussenwand"));

    KvDbObjectIdArray ids;
    ids.append(outer);
    ids.append(inner);
    EXPECT_EQ(dict.reduceToPurgeable(ids), Korv::eOk);
    EXPECT_EQ(ids.length(), 2) << "nothing refers to either style";
    EXPECT_STREQ(qelarch::standardStyleName(), L"Standard");
}

TEST(QelStyleSupportTest, UserBlocksLeaveOutLayoutsAndAnonymousBlocksAndTheFilterReferenceBlocks) {
    KvDbDatabase db(true, true);
    const KvDbObjectId table = addBlock(db, L"Tisch");
    addBlock(db, L"*U1");
    const KvDbObjectId dependent = addBlock(db, L"Plan|Stuhl");
    KvDbObjectIdArray ids;
    std::vector<std::wstring> names;
    ASSERT_EQ(qelarch::listBlocks(&db, qelarch::BlockListKind::kUserBlocks, ids, names), Korv::eOk);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Tisch", L"Plan|Stuhl"}));
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], table);

    KvDbObjectPointer<KvDbBlockTableRecord> own(table, KvDb::kForRead);
    KvDbObjectPointer<KvDbBlockTableRecord> fromReference(dependent, KvDb::kForRead);
    EXPECT_TRUE(qelarch::acceptsBlockRecord(own.object()));
    EXPECT_FALSE(qelarch::acceptsBlockRecord(fromReference.object()));
    EXPECT_FALSE(qelarch::acceptsBlockRecord(nullptr));
    EXPECT_EQ(qelarch::listBlocks(nullptr, qelarch::BlockListKind::kUserBlocks, ids, names), Korv::eNoDrawing);
    EXPECT_TRUE(names.empty());
}

// What the style manager asks of the framework: presence, exact look-up,
// renaming and purgeable records of a style dictionary, the standard style's
// name, and the user-block list with its filter.
#include <gtest/gtest.h>

#include <string>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbOpeningStyles.h"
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

// The exact look-up answers from the dictionary's own entry: its filed spelling
// decides, an erased record or an unusable dictionary gives nothing, and a failed
// look-up leaves the caller's id alone.
TEST(QelStyleSupportTest, ExactLookUpTakesTheFiledSpellingAndSkipsErasedRecords) {
    KvDbDatabase db(true, true);
    QelDict dict = wallStyles(db);
    const KvDbObjectId mixed = addStyle(db, L"InnenWand 11,5");
    const KvDbObjectId gone = addStyle(db, L"Alt");
    for (int i = 0; i < 20; ++i) (void)addStyle(db, (L"Wand " + std::to_wstring(i)).c_str());
    {
        KvDbObject* record = nullptr;
        ASSERT_EQ(kvdbOpenObject(record, gone, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(record->erase(), Korv::eOk);
        record->close();
    }
    const KvDbObjectId sentinel = mixed;
    struct Case {
        const wchar_t* name;
        Korv::ErrorStatus status;
    };
    const Case cases[] = {{L"InnenWand 11,5", Korv::eOk},
                          {L"innenwand 11,5", Korv::eKeyAbsent},
                          {L"INNENWAND 11,5", Korv::eKeyAbsent},
                          {L"InnenWand 11", Korv::eKeyAbsent},
                          {L"Alt", Korv::eKeyAbsent},
                          {L"", Korv::eKeyAbsent},
                          {nullptr, Korv::eKeyAbsent},
                          {L"Wand 7", Korv::eOk}};
    for (const Case& c : cases) {
        KvDbObjectId id = sentinel;
        EXPECT_EQ(dict.getIdExact(c.name, id), c.status) << (c.name ? c.name : L"(null)");
        if (c.status != Korv::eOk) {
            EXPECT_EQ(id, sentinel) << "a miss leaves the id";
        }
    }
    KvDbObjectId id;
    ASSERT_EQ(dict.getIdExact(L"Wand 7", id), Korv::eOk);
    EXPECT_EQ(id, dict.getAt(L"Wand 7"));
    ASSERT_EQ(dict.getIdExact(L"InnenWand 11,5", id), Korv::eOk);
    EXPECT_EQ(id, mixed);

    QelDict unusable(L"", QelDbWallStyle::desc(), &db);
    EXPECT_EQ(unusable.getIdExact(L"Wand 7", id), Korv::eNoDrawing);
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

// The standard style of each kind: made once under "Standard" with the class's defaults,
// found again afterwards; nothing without a drawing or for a class without a dictionary.
TEST(QelStyleSupport, StandardStyleOfEachKindIsMadeOnce) {
    KvDbDatabase db;
    for (const KvRxClass* cls : {QelDbWallStyle::desc(), QelDbWindowStyle::desc(), QelDbWindowAssemblyStyle::desc(),
                                 QelDbMassElemStyle::desc(), QelDbCleanupGroupDef::desc()}) {
        const KvDbObjectId id = qelarch::standardStyleId(&db, cls);
        ASSERT_FALSE(id.isNull()) << cls->name();
        EXPECT_EQ(qelarch::standardStyleId(&db, cls), id) << cls->name();
        const bool group = cls == QelDbCleanupGroupDef::desc();
        QelDict dict(group ? QelDbCleanupGroupDef::dictionaryKey() : qelarch::styleDictionaryName(cls),
                     const_cast<KvRxClass*>(cls), &db);
        EXPECT_EQ(dict.getAt(qelarch::standardStyleName()), id) << cls->name();
        KvDbObject* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
        EXPECT_TRUE(style->isKindOf(cls)) << cls->name();
        style->close();
    }
    EXPECT_TRUE(qelarch::standardStyleId(nullptr, QelDbWindowStyle::desc()).isNull());
    EXPECT_TRUE(qelarch::standardStyleId(&db, KvDbObject::desc()).isNull());
}

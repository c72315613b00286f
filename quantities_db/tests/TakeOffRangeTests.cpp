// Take-off ranges: the column table between switches and flag words, applying
// and decoding, ranges by name, and the filing of current and older records.
#include <functional>
#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "TapeFiler.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include <any>
#include <deque>

#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale3d.h"
#include "kvge/KvGeVector2d.h"
#include "kvge/KvGeVector3d.h"

namespace {

// A range whose filed data a test writes by hand (older or damaged streams).
class RawRange : public ZevaDbBuildPartsRange {
public:
    KV_DECLARE_MEMBERS(RawRange);
    std::function<void(KvDbDwgFiler*)> raw;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!raw) return ZevaDbBuildPartsRange::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
        raw(f);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawRange, ZevaDbBuildPartsRange, 0, 0, 0, nullptr, nullptr)

JnDbRangeManager& rangeManager() { return JnDbRangeManager::instance(); }

// Column lists with the given columns of one type switched on, all else off.
JnDbRangeData dataWith(int type, std::initializer_list<int> columns) {
    JnDbRangeData data;
    QzArray<QzArray<bool>> lists;
    for (int t = 0; t < 22; ++t) {
        QzArray<bool> list;
        for (int k = 0; k < JnDbRangeColumns::columnCount(t); ++k) list.Add(false);
        if (t == type)
            for (int c : columns) list[c] = true;
        lists.Add(list);
    }
    data.setRangeArray(lists);
    return data;
}

struct RangeTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        RawRange::rxInit();
    }
    void TearDown() override {
        deleteKvRxClass(RawRange::desc());
        QntTest::TearDown();
    }
    // Reads what `write` files into a new range (through a copy filer).
    Korv::ErrorStatus readRaw(std::function<void(KvDbDwgFiler*)> write, RawRange& target) {
        RawRange source;
        source.raw = std::move(write);
        return target.KvDbObject::copyFrom(&source);
    }
};

void writeHeader(KvDbDwgFiler* f, short version) {
    f->writeInt16(80);
    f->writeInt16(version);
}

void writeWords(KvDbDwgFiler* f, int n, unsigned int word) {
    f->writeUInt16(static_cast<Korv::UInt16>(n));
    for (int i = 0; i < n; ++i) f->writeUInt32(word);
}

TEST_F(RangeTest, ColumnsTurnIntoTheTypesFlagWordsAndBack) {
    const struct {
        int type;
        std::initializer_list<int> columns;
        unsigned int first, second;
    } cases[] = {
        {1, {1, 4, 10}, 0x44800u, 0u},  // curtain walls
        {0, {3, 4, 13}, 0x2040u, 0x2u}, // walls, with the refurbishment column
        {0, {0, 3, 13}, 0x2008u, 0x2u},
        {18, {0, 5}, 0x2040000u, 0u}, // block references
        {5, {}, 0u, 0u},              // all off
    };
    for (const auto& c : cases) {
        ZevaDbBuildPartsRange record;
        JnDbRangeData data = dataWith(c.type, c.columns);
        ASSERT_EQ(rangeManager().applyRangeData(&record, data), Korv::eOk);
        EXPECT_EQ(data.state(), 0u) << "applying clears the mask";
        EXPECT_EQ(record.rangeArray()[c.type], c.first) << "type " << c.type;
        EXPECT_EQ(record.secondRangeArray()[c.type], c.second) << "type " << c.type;
        for (int t = 0; t < 22; ++t) {
            if (t == c.type) continue;
            EXPECT_TRUE(record.rangeArray()[t] == 0 && record.secondRangeArray()[t] == 0);
        }

        JnDbRangeData back;
        ASSERT_EQ(rangeManager().getRangeData(&record, back), Korv::eOk);
        EXPECT_TRUE(back.rangeArray() == data.rangeArray()) << "type " << c.type;
        EXPECT_EQ(back.rangeArray()[c.type].GetSize(), JnDbRangeColumns::columnCount(c.type));
    }
}

TEST_F(RangeTest, AllBitsSwitchEveryColumnAndApplyingKeepsOnlyTheColumnsBits) {
    ZevaDbBuildPartsRange record;
    record.setToStandard(db.get());
    for (int t = 0; t < 22; ++t)
        ASSERT_TRUE(record.rangeArray()[t] == 0xFFFFFFFFu && record.entityCheckAllWorkPositions()[t]);
    JnDbRangeData data;
    ASSERT_EQ(rangeManager().getRangeData(&record, data), Korv::eOk);
    for (int t = 0; t < 22; ++t)
        for (int k = 0; k < data.rangeArray()[t].GetSize(); ++k) ASSERT_TRUE(data.rangeArray()[t][k]);
    ASSERT_EQ(rangeManager().applyRangeData(&record, data), Korv::eOk);
    EXPECT_EQ(record.rangeArray()[18], 0x2000000u | 0x4000000u | 0x2u | 0x1u | 0x40000u);
    EXPECT_EQ(record.secondRangeArray()[18], 0x2u);
}

TEST_F(RangeTest, ApplyWritesOnlyWhatTheMaskNamesAndRefusesShortOrClosedInput) {
    ZevaDbBuildPartsRange record;
    record.setToStandard(db.get());
    JnDbRangeData data = dataWith(0, {});
    data.setDescription(L"Rohbau");
    data.setState(JnDbRangeData::kDescription);
    ASSERT_EQ(rangeManager().applyRangeData(&record, data), Korv::eOk);
    EXPECT_EQ(record.description(), L"Rohbau");
    EXPECT_EQ(record.rangeArray()[0], 0xFFFFFFFFu) << "the column lists were not marked";
    data.setState(0);
    EXPECT_EQ(rangeManager().applyRangeData(&record, data), Korv::eOk);
    EXPECT_EQ(record.rangeArray()[0], 0xFFFFFFFFu);

    JnDbRangeData fresh; // 22 empty lists: applying them would read past their end
    fresh.setRangeArray(fresh.rangeArray());
    EXPECT_EQ(rangeManager().applyRangeData(&record, fresh), Korv::eBadInput);
    EXPECT_EQ(record.rangeArray()[5], 0xFFFFFFFFu) << "nothing written";
    EXPECT_EQ(rangeManager().applyRangeData(nullptr, data), Korv::eBadInput);
    EXPECT_EQ(rangeManager().getRangeData(nullptr, data), Korv::eBadInput);

    const KvDbObjectId id = ZevaDictBuildPartsRange::getStandardStyle(db.get());
    ZevaDbBuildPartsRange* closed = nullptr;
    ASSERT_EQ(ZevaDbBuildPartsRange::open(closed, id, KvDb::kForRead), Korv::eOk);
    closed->close();
    EXPECT_EQ(rangeManager().getRangeData(closed, data), Korv::eNeedsReadOpen);
    EXPECT_EQ(rangeManager().applyRangeData(closed, data), Korv::eNeedsWriteOpen);
}

TEST_F(RangeTest, SavingByNameMakesOneRecordAndChangesItAfterwards) {
    JnDbRangeData data = dataWith(0, {3, 4, 13});
    data.setStrRange(L"Mauerwerk");
    EXPECT_TRUE(rangeManager().saveRange(data));
    JnDbRangeData second = dataWith(0, {0});
    second.setStrRange(L"Mauerwerk");
    EXPECT_TRUE(rangeManager().saveRange(second));
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(ZevaDictBuildPartsRange(db.get()).getNameList(names, ids), Korv::eOk);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"Mauerwerk"), 1);

    JnDbRangeData read;
    read.setStrRange(L"Mauerwerk");
    ASSERT_TRUE(rangeManager().getRangeData(read));
    EXPECT_TRUE(read.rangeArray()[0][0] && !read.rangeArray()[0][3]) << "the second save changed the record";
    EXPECT_FALSE(read.rangeArray()[1][0]) << "a new record starts from the standard and takes the data";

    JnDbRangeData unnamed = dataWith(0, {0});
    EXPECT_FALSE(rangeManager().saveRange(unnamed));
    EXPECT_FALSE(rangeManager().getRangeData(unnamed));

    KvDbObjectId made;
    JnDbRangeData created = dataWith(9, {0});
    created.setStrRange(L"Decken");
    created.setDescription(L"nur Decken");
    ASSERT_TRUE(rangeManager().createRange(created, made));
    ZevaDbBuildPartsRange* record = nullptr;
    ASSERT_EQ(ZevaDbBuildPartsRange::open(record, made, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(record->rangeArray()[9], 0x8u);
    EXPECT_EQ(record->description(), L"nur Decken");
    record->close();
}

TEST_F(RangeTest, ARangeReadsBackAsWritten) {
    auto* range = new ZevaDbBuildPartsRange;
    QzArray<unsigned int> first = range->rangeArray(), second = range->secondRangeArray();
    for (int t = 0; t < 22; ++t) {
        first[t] = 0x1000u * static_cast<unsigned>(t) + 1;
        second[t] = t % 2 == 0 ? 0x2u : 0u;
    }
    range->setRangeArray(first);
    range->setSecondRangeArray(second);
    QzDbPropSetsRange ps = range->psRange();
    QzPropSetData set;
    set.name = L"Bauteil";
    set.propNames.Add(CString(L"Hersteller"));
    set.propNames.Add(CString(L"Typ"));
    ps.propSets.Add(set);
    ps.typeSelections[0].Add(-1);
    ps.typeSelections[0].Add(1);
    range->setPSRange(ps);
    QzArray<bool> checks = range->entityCheckAllWorkPositions();
    checks[4] = true;
    range->setEntityCheckAllWorkPositions(checks);
    KvDbObjectId id;
    ASSERT_EQ(ZevaDictBuildPartsRange(db.get()).addNewRecord(L"R", range, id), Korv::eOk);
    const KvDbHandle handle = id.handle();

    saveAndReopen();
    ASSERT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
    ZevaDbBuildPartsRange* back = nullptr;
    ASSERT_EQ(ZevaDbBuildPartsRange::open(back, id, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(back->rangeArray() == first && back->rangeArray().GetSize() == 22);
    for (int t = 0; t < 22; ++t) EXPECT_EQ(back->secondRangeArray()[t], second[t]);
    ASSERT_EQ(back->psRange().propSets.GetSize(), 1);
    EXPECT_EQ(back->psRange().propSets[0].propNames.GetSize(), 2);
    ASSERT_EQ(back->psRange().typeSelections.GetSize(), 22);
    EXPECT_EQ(back->psRange().typeSelections[0].GetSize(), 2);
    EXPECT_TRUE(back->entityCheckAllWorkPositions()[4] && !back->entityCheckAllWorkPositions()[3]);
    back->close();
}

TEST_F(RangeTest, AWordListOfAnotherLengthIsSavedReadably) {
    // A reader takes exactly one word per type: shorter lists read back with
    // the missing types computing nothing, longer ones without the extra words
    // (there are no such types).
    for (int length : {0, 10, 30}) {
        SCOPED_TRACE(length);
        auto* range = new ZevaDbBuildPartsRange;
        QzArray<unsigned int> words;
        for (int t = 0; t < length; ++t) words.Add(0x100u + static_cast<unsigned>(t));
        range->setRangeArray(words);
        range->setSecondRangeArray(words);
        QzArray<bool> checks;
        for (int t = 0; t < length; ++t) checks.Add(true);
        range->setEntityCheckAllWorkPositions(checks);
        KvDbObjectId id;
        ASSERT_EQ(ZevaDictBuildPartsRange(db.get()).addNewRecord((L"L" + std::to_wstring(length)).c_str(), range, id),
                  Korv::eOk);
        const KvDbHandle handle = id.handle();

        saveAndReopen();
        ASSERT_EQ(db->getKvDbObjectId(id, false, handle), Korv::eOk);
        ZevaDbBuildPartsRange* back = nullptr;
        ASSERT_EQ(ZevaDbBuildPartsRange::open(back, id, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(back->rangeArray().GetSize(), 22);
        ASSERT_EQ(back->secondRangeArray().GetSize(), 22);
        for (int t = 0; t < 22; ++t) {
            const unsigned expected = t < length ? 0x100u + static_cast<unsigned>(t) : 0u;
            EXPECT_EQ(back->rangeArray()[t], expected);
            EXPECT_EQ(back->secondRangeArray()[t], expected);
        }
        ASSERT_EQ(back->entityCheckAllWorkPositions().GetSize(), 22);
        for (int t = 0; t < 22; ++t) EXPECT_EQ(back->entityCheckAllWorkPositions()[t], t < length);
        back->close();
    }
}

TEST_F(RangeTest, OlderRecordsAreConvertedWhileTheyAreRead) {
    { // version 1: twelve words without a count, at fixed types
        RawRange r;
        ASSERT_EQ(readRaw(
                      [](KvDbDwgFiler* f) {
                          writeHeader(f, 1);
                          for (unsigned i = 1; i <= 12; ++i) f->writeUInt32(i);
                      },
                      r),
                  Korv::eOk);
        const int types[] = {0, 3, 4, 5, 7, 8, 9, 12, 14, 15, 17, 18};
        for (int k = 0; k < 12; ++k) EXPECT_EQ(r.rangeArray()[types[k]], static_cast<unsigned>(k + 1));
        EXPECT_EQ(r.rangeArray()[1], 0u);
        EXPECT_EQ(r.secondRangeArray()[0], 0u);
        EXPECT_FALSE(r.entityCheckAllWorkPositions()[0]);
    }
    { // version 2: door bit 0x1000000 follows 0x40000; missing types are all on
        RawRange r;
        ASSERT_EQ(readRaw(
                      [](KvDbDwgFiler* f) {
                          writeHeader(f, 2);
                          f->writeUInt16(5);
                          for (unsigned w : {0u, 0u, 0u, 0u, 0x40000u}) f->writeUInt32(w);
                      },
                      r),
                  Korv::eOk);
        EXPECT_EQ(r.rangeArray()[4], 0x40000u | 0x1000000u);
        EXPECT_EQ(r.rangeArray()[21], 0xFFFFFFFFu);
        EXPECT_EQ(r.secondRangeArray()[0], 0xFFFFFFFFu);
        EXPECT_TRUE(r.entityCheckAllWorkPositions()[21]);
    }
    { // version 3 with 12 per-type lists: the others get [-1]
        RawRange r;
        ASSERT_EQ(readRaw(
                      [](KvDbDwgFiler* f) {
                          writeHeader(f, 3);
                          writeWords(f, 20, 0x8u);
                          f->writeUInt16(0);  // no property sets
                          f->writeUInt16(12); // twelve lists
                          for (int i = 0; i < 12; ++i) f->writeUInt16(0);
                      },
                      r),
                  Korv::eOk);
        EXPECT_EQ(r.rangeArray()[20], 0xFFFFFFFFu);
        EXPECT_EQ(r.rangeArray()[19], 0x8u);
        ASSERT_EQ(r.psRange().typeSelections.GetSize(), 22);
        EXPECT_EQ(r.psRange().typeSelections[11].GetSize(), 0);
        ASSERT_EQ(r.psRange().typeSelections[12].GetSize(), 1);
        EXPECT_EQ(r.psRange().typeSelections[12][0], -1);
    }
    { // version 4: the break-through words are renumbered; version 5: roof-slab bits
        RawRange r;
        ASSERT_EQ(readRaw(
                      [](KvDbDwgFiler* f) {
                          writeHeader(f, 4);
                          f->writeUInt16(22);
                          for (int t = 0; t < 22; ++t)
                              f->writeUInt32(t == 20 ? 0x800u | 0x1u : t == 13 ? 0x80000000u : 0u);
                          f->writeUInt16(0);
                          f->writeUInt16(0);
                          for (int t = 0; t < 22; ++t) f->writeUInt32(0);
                      },
                      r),
                  Korv::eOk);
        EXPECT_EQ(r.rangeArray()[20], 0x1u | 0x2u);
        EXPECT_EQ(r.rangeArray()[13], 0x8000684Au | 0x20u);
    }
}

TEST_F(RangeTest, DamagedRecordsAreRefusedAndLeaveTheRecordAsItWas) {
    const struct {
        const char* what;
        std::function<void(KvDbDwgFiler*)> write;
        Korv::ErrorStatus expected;
    } cases[] = {
        {"23 words",
         [](KvDbDwgFiler* f) {
             writeHeader(f, 3);
             writeWords(f, 23, 0);
         },
         Korv::eFileCorrupt},
        {"21 words from version 4 on",
         [](KvDbDwgFiler* f) {
             writeHeader(f, 7);
             writeWords(f, 21, 0);
         },
         Korv::eFileCorrupt},
        {"a count past the data",
         [](KvDbDwgFiler* f) {
             writeHeader(f, 7);
             f->writeUInt16(22);
             f->writeUInt32(1);
         },
         Korv::eFileCorrupt},
        {"record version 8", [](KvDbDwgFiler* f) { writeHeader(f, 8); }, Korv::eNewerVersion},
    };
    for (const auto& c : cases) {
        RawRange r;
        r.setToStandard(db.get());
        EXPECT_NE(readRaw(c.write, r), Korv::eOk) << c.what;
        EXPECT_EQ(r.rangeArray()[0], 0xFFFFFFFFu) << c.what << ": nothing half-read";
    }
}

// Drawings of the settings versions 32-36 (builds below 150) and 37-38 (below 114) kept
// the refurbishment and the work-position column in each other's bit; reading such a
// drawing's file exchanges them, an undo or a copy never does.
TEST_F(RangeTest, OldSettingsExchangeTheRefurbishmentAndWorkPositionBitsOnFileReadsOnly) {
    // The drawing's settings as a version-37 drawing of build 100 filed them.
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, db.get());
    ASSERT_NE(vars, nullptr);
    QzArray<QzVarsVersionData> history;
    QzVarsVersionData build;
    build.symbolicVersion = L"100";
    history.Add(build);
    vars->setMigrationData(QzVarsMigrationData(), history);
    TapeFiler settings(KvDb::kFileFiler);
    ASSERT_EQ(vars->dwgOutFields(&settings), Korv::eOk);
    for (size_t i = 0; i + 1 < settings.tape.size(); ++i) {
        const auto* marker = std::any_cast<Korv::Int16>(&settings.tape[i]);
        if (marker != nullptr && *marker == 80 && settings.tape[i + 1].type() == typeid(Korv::Int16)) {
            settings.tape[i + 1] = Korv::Int16(37);
            break;
        }
    }
    ASSERT_EQ(vars->dwgInFields(&settings), Korv::eOk);
    EXPECT_EQ(vars->getVersion(), 37);
    vars->close();

    JnDbRangeData data = dataWith(0, {3, 4});
    data.setStrRange(L"Alt");
    KvDbObjectId made;
    ASSERT_TRUE(rangeManager().createRange(data, made));
    ZevaDbBuildPartsRange* range = nullptr;
    ASSERT_EQ(ZevaDbBuildPartsRange::open(range, made, KvDb::kForWrite), Korv::eOk);
    QzArray<unsigned int> first = range->rangeArray(), second = range->secondRangeArray();
    first[0] |= 0x40000u;
    second[0] &= ~0x2u;
    range->setRangeArray(first);
    range->setSecondRangeArray(second);
    for (KvDb::FilerType type : {KvDb::kUndoFiler, KvDb::kCopyFiler, KvDb::kFileFiler}) {
        TapeFiler tape(type);
        ASSERT_EQ(range->dwgOutFields(&tape), Korv::eOk);
        ASSERT_EQ(range->dwgInFields(&tape), Korv::eOk);
        const bool exchanged = type == KvDb::kFileFiler;
        EXPECT_EQ((range->rangeArray()[0] & 0x40000u) != 0, !exchanged) << type;
        EXPECT_EQ((range->secondRangeArray()[0] & 0x2u) != 0, exchanged) << type;
    }
    range->close();
}

} // namespace

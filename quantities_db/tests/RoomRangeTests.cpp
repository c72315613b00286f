// Room ranges: the six switches to and from the stored value under the data's mask,
// the standard value, filing (record versions 1 and 2, newer versions refused, streams
// that end early), the ranges by name and made outside a drawing.
#include <gtest/gtest.h>

#include <memory>

#include "QntTestUtil.h"
#include "TapeFiler.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {

QzArray<bool> switches(std::initializer_list<bool> on) {
    QzArray<bool> out;
    for (bool b : on) out.Add(b);
    return out;
}

using RoomRangeTest = QntTest;

TEST_F(RoomRangeTest, SwitchesBecomeTheLowSixBitsUnderTheMask) {
    JnDbRangeManager& m = JnDbRangeManager::instance();
    for (uint64_t mask :
         {uint64_t(JnDbRangeData::kRoomRange), uint64_t(JnDbRangeData::kRoomRange | JnDbRangeData::kDescription)}) {
        ZevaDbRoomRange r;
        JnDbRangeData data;
        data.setRoomRange(switches({true, false, true, false, false, true}));
        data.setDescription(L"Wohnen");
        data.setState(mask);
        ASSERT_EQ(m.applyRoomRangeData(&r, data), Korv::eOk);
        EXPECT_EQ(r.range(), 0x25) << "mask " << mask;
        EXPECT_EQ(data.state(), QzDbData::nothingMod()) << "the mask is cleared";
        JnDbRangeData back;
        ASSERT_EQ(m.getRoomRangeData(&r, back), Korv::eOk);
        ASSERT_EQ(back.roomRange().GetSize(), 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(back.roomRange()[i], data.roomRange()[i]) << i;
    }
    // The description alone changes nothing else.
    ZevaDbRoomRange r;
    r.setRange(0x7);
    JnDbRangeData only;
    only.setDescription(L"nur Text");
    only.setRoomRange(switches({false, false, false, false, false, false}));
    only.setState(JnDbRangeData::kDescription);
    ASSERT_EQ(m.applyRoomRangeData(&r, only), Korv::eOk);
    EXPECT_EQ(r.range(), 0x7);
    EXPECT_EQ(r.description(), L"nur Text");

    // Bad input: null records, too few switches (nothing written).
    JnDbRangeData shortList;
    shortList.setRoomRange(switches({true, true, true}));
    shortList.setState(JnDbRangeData::kRoomRange);
    EXPECT_EQ(m.applyRoomRangeData(&r, shortList), Korv::eBadInput);
    EXPECT_EQ(r.range(), 0x7);
    EXPECT_EQ(m.applyRoomRangeData(nullptr, shortList), Korv::eBadInput);
    EXPECT_EQ(m.getRoomRangeData(nullptr, shortList), Korv::eBadInput);
}

TEST_F(RoomRangeTest, StandardValueAndRecordsByName) {
    ZevaDbRoomRange fresh, full;
    fresh.setToStandard(db.get());
    EXPECT_EQ(fresh.range(), 0x3F);
    full.setRange(0x3F);
    full.setToStandard(db.get());
    EXPECT_EQ(full.range(), 0x3F) << "a record that retains every group keeps them";

    JnDbRangeManager& m = JnDbRangeManager::instance();
    JnDbRangeData data;
    data.setStrRange(L"Bad");
    data.setRoomRange(switches({false, true, false, false, true, false}));
    ASSERT_TRUE(m.saveRoomRange(data));
    JnDbRangeData read;
    read.setStrRange(L"Bad");
    ASSERT_TRUE(m.getRoomRangeData(read));
    ASSERT_EQ(read.roomRange().GetSize(), 6);
    EXPECT_TRUE(read.roomRange()[1]);
    EXPECT_TRUE(read.roomRange()[4]);
    EXPECT_FALSE(read.roomRange()[0]);

    // Made outside a drawing: the standard value with the data applied.
    JnDbRangeData half;
    half.setRoomRange(switches({true, true, true, false, false, false}));
    ZevaDbRoomRange* made = nullptr;
    ASSERT_EQ(m.createRoomRange(half, made), Korv::eOk);
    std::unique_ptr<ZevaDbRoomRange> owned(made);
    EXPECT_EQ(made->range(), 0x7);
    JnDbRangeData named;
    named.setStrRange(L"Flur");
    named.setRoomRange(switches({true, false, false, false, false, false}));
    KvDbObjectId id;
    ASSERT_TRUE(m.createRoomRange(named, id));
    ASSERT_FALSE(id.isNull());
    ZevaDbRoomRange* r = nullptr;
    ASSERT_EQ(ZevaDbRoomRange::open(r, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(r->range(), 0x1);
    QelRmCString name;
    r->displayName(name);
    EXPECT_STREQ(name, L"Quantities Room Range");
    r->close();

    // A value reads back after save and reopen.
    saveAndReopen("roomrange.dwg");
    JnDbRangeData again;
    again.setStrRange(L"Bad");
    ASSERT_TRUE(m.getRoomRangeData(again));
    EXPECT_TRUE(again.roomRange()[4]);
    EXPECT_FALSE(again.roomRange()[5]);
}

TEST_F(RoomRangeTest, FilingVersionsAndStreamsThatEndEarly) {
    auto readWith = [](unsigned short stored, short recordVersion, short framework, ZevaDbRoomRange& into) {
        ZevaDbRoomRange out;
        out.setRange(stored);
        TapeFiler tape(KvDb::kFileFiler);
        EXPECT_EQ(out.dwgOutFields(&tape), Korv::eOk);
        // The last three items: framework version, record version, value.
        const size_t n = tape.tape.size();
        tape.tape[n - 3] = static_cast<Korv::Int16>(framework);
        tape.tape[n - 2] = static_cast<Korv::Int16>(recordVersion);
        return into.dwgInFields(&tape);
    };
    ZevaDbRoomRange r;
    ASSERT_EQ(readWith(0x25, 2, 80, r), Korv::eOk);
    EXPECT_EQ(r.range(), 0x25);
    ASSERT_EQ(readWith(0x1F, 1, 80, r), Korv::eOk);
    EXPECT_EQ(r.range(), 0x3F) << "version 1 kept the sixth bit inverted";
    ASSERT_EQ(readWith(0x3F, 1, 80, r), Korv::eOk);
    EXPECT_EQ(r.range(), 0x1F);
    EXPECT_EQ(readWith(0x3F, 3, 80, r), Korv::eNewerVersion);
    EXPECT_EQ(readWith(0x3F, 2, 81, r), Korv::eNewerVersion);

    // Every stream cut short is refused.
    ZevaDbRoomRange out;
    out.setRange(0x25);
    TapeFiler full(KvDb::kFileFiler);
    ASSERT_EQ(out.dwgOutFields(&full), Korv::eOk);
    for (size_t keep = 0; keep < full.tape.size(); ++keep) {
        TapeFiler cut(KvDb::kFileFiler);
        cut.tape.assign(full.tape.begin(), full.tape.begin() + static_cast<std::ptrdiff_t>(keep));
        ZevaDbRoomRange in;
        EXPECT_NE(in.dwgInFields(&cut), Korv::eOk) << "cut after " << keep << " items";
    }
}

} // namespace

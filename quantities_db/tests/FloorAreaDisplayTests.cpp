// The plan representation of floor areas: the lines of the DIN 277 table,
// their order and columns, the outlines each hatch component gets, and the
// representation classes' filing and identity.
#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "../src/display/ZevaFloorAreaHatches.h"
#include "../src/display/ZevaFloorAreaTable.h"
#include "QntTestUtil.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaFloor.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbXref.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeProfile.h"
#include "testkit/RecordingStream.h"

namespace {
namespace ft = zq::floortable;
namespace fh = zq::floorhatch;

CString twoDecimals(double v) {
    CString text;
    EXPECT_EQ(QzDbUtils::round(2.0, v, text, false), Korv::eOk);
    return text;
}

ft::Labels labels2016() {
    ft::Labels l;
    l.gross = L"BGF";
    l.construction = L"KGF";
    l.net = L"NRF";
    l.suffix = L"m²";
    return l;
}

std::vector<CString> texts(const std::vector<ft::Line>& lines) {
    std::vector<CString> out;
    for (const ft::Line& l : lines) out.push_back(l.text);
    return out;
}
} // namespace

TEST(FloorAreaTable, SampleHouseUnder2016Rules) {
    // The sample house, rooms without reduction: gross 85.49, construction 11.57, net 73.92 m².
    ft::Parts parts;
    parts.gross[0] = 85.49;
    parts.construction[0] = 11.57;
    parts.net[0] = 70.0;
    parts.net[1] = 3.92;
    const std::vector<ft::Line> lines = ft::composeLines(parts, ft::Format(), labels2016(), twoDecimals);
    ASSERT_EQ(lines.size(), 15u);
    const std::vector<CString> expected = {L"BGF m²: 85.49",     L"BGF %: 100.00%",   L"KGF m²: 11.57",
                                           L"KGF %: 13.53%",     L"NRF m²: 73.92",    L"NRF %: 86.47%",
                                           L"BGF (R) m²: 85.49", L"BGF (S) m²: 0.00", L"",
                                           L"KGF (R) m²: 11.57", L"KGF (S) m²: 0.00", L"",
                                           L"NRF (R) m²: 70.00", L"NRF (S) m²: 3.92", L""};
    EXPECT_EQ(texts(lines), expected);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].field, static_cast<int>(i));
}

TEST(FloorAreaTable, TheGrossGroupSaysWhereNetAndConstructionMissTheGrossAreaAsPrinted) {
    // Each area is measured for itself and rounded for itself: the two storeys of an L house
    // print BGF 2 x 92.71 = 185.42, KGF 2 x 12.68 = 25.36, NRF 2 x 80.02 = 160.04, and
    // 160.04 + 25.36 = 185.40. The gross group's free line (field 8) says so; where the printed
    // figures add up (85.49 = 73.92 + 11.57, 0.006 + 0.006 printed 0.01 + 0.01 = 0.02 over a
    // gross 0.02) it stays empty, and the earlier rules, whose fields are all taken, print none.
    struct Case {
        double gross, construction, net;
        bool rules2016;
        const wchar_t* line;
    };
    const Case cases[] = {
        {185.42, 25.36, 160.04, true, L"NRF + KGF m²: 185.40 (measured apart)"},
        {185.41, 25.37, 160.04, true, L""},
        {85.49, 11.57, 73.92, true, L""},
        {0.02, 0.006, 0.006, true, L""},
        {10.0, 0.0, 9.994, true, L"NRF + KGF m²: 9.99 (measured apart)"},
        {185.42, 25.36, 160.04, false, L""},
    };
    ft::Labels labels = labels2016();
    labels.measuredApart = L"(measured apart)";
    for (const Case& c : cases) {
        ft::Format format;
        format.rules2016 = c.rules2016;
        ft::Parts parts;
        parts.gross[0] = c.gross;
        parts.construction[0] = c.construction;
        parts.net[0] = c.net;
        const std::vector<ft::Line> lines = ft::composeLines(parts, format, labels, twoDecimals);
        ASSERT_EQ(lines.size(), 15u);
        int notes = 0;
        for (const ft::Line& line : lines) notes += line.text.Find(L" + ") >= 0 ? 1 : 0;
        EXPECT_EQ(notes, *c.line != L'\0' ? 1 : 0) << c.gross << " " << c.rules2016;
        if (c.rules2016) {
            EXPECT_EQ(lines[8].text, CString(c.line)) << c.gross;
            EXPECT_EQ(lines[8].field, 8);
            EXPECT_TRUE(lines[11].text.IsEmpty() && lines[14].text.IsEmpty());
        }
    }
    // A value text that is no plain number (feet and inches, a written unit) gives no line.
    const CString imperial[3] = {L"1,995 sq ft", L"273 sq ft", L"1,722 sq ft"};
    EXPECT_TRUE(ft::sumLine(imperial, labels, twoDecimals).IsEmpty());
    const CString comma[3] = {L"185,42", L"25,36", L"160,04"};
    EXPECT_EQ(ft::sumLine(comma, labels, twoDecimals), CString(L"NRF + KGF m²: 185.40 (measured apart)"));
}

TEST(FloorAreaTable, PercentagesOnAHalfShowAsTheFormsRoundIt) {
    // Of a gross area 40.00: construction 5.802 is 14.505 % and net 34.198 is 85.495 %, shown
    // 14.51 % and 85.50 % as the forms round a half (printf turned the binary 14.50499... down);
    // far from the origin the areas carry the coordinates' last digits (5.802 - 3e-10 gives
    // 14.5049999992 %), and a figure truly below the half (5.8019 is 14.5048 %) stays below.
    struct Case {
        double construction, net;
        const wchar_t *constructionShare, *netShare;
    };
    const Case cases[] = {
        {5.802, 34.198, L"KGF %: 14.51%", L"NRF %: 85.50%"},
        {5.802 - 3e-10, 34.198 + 3e-10, L"KGF %: 14.51%", L"NRF %: 85.50%"},
        {5.802 + 3e-10, 34.198 - 3e-10, L"KGF %: 14.51%", L"NRF %: 85.50%"},
        {5.8019, 34.1981, L"KGF %: 14.50%", L"NRF %: 85.50%"},
    };
    for (const Case& c : cases) {
        ft::Parts parts;
        parts.gross[0] = 40.0;
        parts.construction[0] = c.construction;
        parts.net[0] = c.net;
        const std::vector<ft::Line> lines = ft::composeLines(parts, ft::Format(), labels2016(), twoDecimals);
        ASSERT_EQ(lines.size(), 15u);
        EXPECT_EQ(lines[3].text, CString(c.constructionShare)) << c.construction;
        EXPECT_EQ(lines[5].text, CString(c.netShare)) << c.net;
    }
}

TEST(FloorAreaTable, EarlierRulesZeroGrossAndUnitFactors) {
    ft::Format format;
    format.rules2016 = false;
    format.percentDecimals = 1;
    ft::Labels labels = labels2016();
    labels.net = L"NGF";
    ft::Parts parts;
    parts.construction[2] = 4.0; // no gross area at all
    parts.net[1] = 2.0;
    const std::vector<CString> got = texts(ft::composeLines(parts, format, labels, twoDecimals));
    const std::vector<CString> expected = {
        L"BGF m²: 0.00",    L"BGF %: 0.0%",     L"KGF m²: 4.00",    L"KGF %: 0.0%",     L"NGF m²: 2.00",
        L"NGF %: 0.0%",     L"BGF -a m²: 0.00", L"BGF -b m²: 0.00", L"BGF -c m²: 0.00", L"KGF -a m²: 0.00",
        L"KGF -b m²: 0.00", L"KGF -c m²: 4.00", L"NGF -a m²: 0.00", L"NGF -b m²: 2.00", L"NGF -c m²: 0.00"};
    EXPECT_EQ(got, expected);

    // A millimetre drawing: every part times f² = 1e-6 before it is written.
    format.areaFactor = 1e-6;
    parts.gross[0] = 8e6;
    parts.construction[2] = 4e6;
    const std::vector<CString> mm = texts(ft::composeLines(parts, format, labels, twoDecimals));
    EXPECT_EQ(mm[0], CString(L"BGF m²: 8.00"));
    EXPECT_EQ(mm[3], CString(L"KGF %: 50.0%"));

    // An inch drawing: 120 × 120 in reads 100 sq ft (in² to ft² by 144).
    format.metric = false;
    format.areaFactor = 1.0 / 144.0;
    ft::Parts inch;
    inch.gross[0] = 120.0 * 120.0;
    const std::vector<CString> ft2 = texts(ft::composeLines(inch, format, labels, twoDecimals));
    EXPECT_EQ(ft2[0], CString(L"BGF m²: 100.00"));
}

TEST(FloorAreaTable, LinesAreListedByOrderNumberStably) {
    // The 2016 defaults: positions 8 and 11 get 12 and 13, the rest close up.
    const std::vector<int> defaults2016 = {0, 1, 2, 3, 4, 5, 6, 7, 12, 8, 9, 13, 10, 11, 14};
    EXPECT_EQ(ft::listingOrder(defaults2016), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 8, 11, 14}));
    // Equal order numbers keep their recorded order; numbers need not fit the lines.
    EXPECT_EQ(ft::listingOrder({5, 0, 5, 40, 0}), (std::vector<int>{1, 4, 0, 2, 3}));
    EXPECT_TRUE(ft::listingOrder({}).empty());
}

TEST(FloorAreaTable, LabelAndValueSplitAtTheFirstDigit) {
    struct Case {
        const wchar_t* text;
        bool split;
        const wchar_t* label;
        const wchar_t* value;
    } cases[] = {
        {L"BGF m²: 85.49", true, L"BGF m²: ", L"85.49"},
        {L"KGF %: 13.53%", true, L"KGF %: ", L"13.53%"},
        {L"NUF 2 m²: 5.00", true, L"NUF ", L"2 m²: 5.00"}, // a digit in the label splits there
        {L"0.01 Wohnen", false, L"", L""},                 // a leading digit does not split
        {L"Wohnen", false, L"", L""},
        {L"", false, L"", L""},
    };
    for (const Case& c : cases) {
        CString label, value;
        EXPECT_EQ(ft::splitLabelValue(c.text, label, value), c.split) << c.text;
        EXPECT_EQ(label, CString(c.label)) << c.text;
        EXPECT_EQ(value, CString(c.value)) << c.text;
    }
}

// ---- hatches ----

struct FloorHatchTest : QntTest {
    void setCollectionType(int type) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(type));
        vars->close();
    }
    static QelGeProfile rect(double x0, double y0, double x1, double y1) {
        QelGeProfile p;
        EXPECT_EQ(p.appendRing(qnttest::rectRing(x0, y0, x1, y1)), Korv::eOk);
        return p;
    }
    static JnDbAreaRoomData::SubAreaData sub(char sign, unsigned short percent, const QelGeProfile& outline) {
        JnDbAreaRoomData::SubAreaData s;
        s.sign = sign;
        s.accountability = percent;
        s.profile = outline;
        return s;
    }
    // Every hatch planned: component, area and the transform's translation.
    struct Hatch {
        int component;
        double area;
        KvGeMatrix3d transform;
    };
    static std::vector<Hatch> plan(
        const ZevaDbFloorArea& floor, bool rules2016, const fh::ComponentFilter& used = [](int) { return true; }) {
        std::vector<Hatch> out;
        fh::planHatches(floor, rules2016, used, [&](int c, const QelGeProfile& p, const KvGeMatrix3d& m) {
            out.push_back({c, p.area(), m});
        });
        return out;
    }
};

TEST_F(FloorHatchTest, RoomsAreHatchedWithFullDeductionsCutOutAndOtherSubAreasOnTop) {
    for (int type : {2, 0}) {
        SCOPED_TRACE(type);
        setCollectionType(type);
        QzArray<CString> usage, divisions;
        ZevaDbFloorArea::getStandardUsageType(usage);
        ZevaDbFloorArea::getStandardNFADivision(divisions);
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(rect(0, 0, 4, 5));
        QzArray<JnDbAreaRoomData::SubAreaData> subs;
        subs.Add(sub('-', 100, rect(1, 1, 2, 2))); // a shaft: a hole in the net hatch
        subs.Add(sub('-', 50, rect(3, 3, 4, 4)));  // hatched again on top
        subs.Add(sub('+', 100, rect(5, 0, 6, 2))); // outside the room: hatched with it
        room->setSubAreas(subs);
        room->setUsageType(CString(usage[1].Left(usage[1].GetLength() - 3)).GetString());
        room->setNFADivision(CString(divisions[2].Left(divisions[2].GetLength() - 3)).GetString());
        KvGeMatrix3d at;
        at.setToTranslation(KvGeVector3d(10, 20, 0));
        ASSERT_EQ(room->setEcs(at), Korv::eOk);
        const KvDbObjectId roomId = add(room);

        auto* floor = new ZevaDbFloorArea;
        JnDbAreaFloorData::FloorArea gross;
        JnDbFloorPlanAreaDwgData outer;
        *outer.profile = rect(0, 0, 10, 8);
        gross.dwgData.Add(outer);
        floor->setGFA(gross);
        JnDbAreaFloorData::FloorAreaNFA net;
        JnDbFloorPlanAreaDwgDataNFA entry;
        entry.roomId = roomId;
        net.dwgData.Add(entry);
        JnDbFloorPlanAreaDwgDataNFA gone; // a room that does not open is skipped
        net.dwgData.Add(gone);
        floor->setNFA(net);
        const KvDbObjectId floorId = add(floor);
        ASSERT_EQ(ZevaDbFloorArea::open(floor, floorId, KvDb::kForRead), Korv::eOk);

        const std::vector<Hatch> all = plan(*floor, type == 2);
        // Gross outline, then per room component: the room less the shaft, the
        // half deduction, the addition outside.
        std::vector<std::pair<int, double>> got;
        for (const Hatch& h : all) got.push_back({h.component, h.area});
        std::vector<std::pair<int, double>> expected = {{fh::kGross, 80.0}};
        for (int component : {int(fh::kNet), fh::kUsageType + 1, fh::kDivision + 2}) {
            if (component == fh::kDivision + 2 && type == 2) continue; // no divisions under the 2016 rules
            expected.insert(expected.end(), {{component, 19.0}, {component, 1.0}, {component, 2.0}});
        }
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, expected[i].first) << i;
            EXPECT_NEAR(got[i].second, expected[i].second, 1e-9) << i;
        }
        for (size_t i = 1; i < all.size(); ++i)
            EXPECT_TRUE(all[i].transform.isEqualTo(at)) << "room hatches are drawn in the room's coordinates";

        // A component that is not used is never asked for.
        const std::vector<Hatch> netOnly = plan(*floor, type == 2, [](int c) { return c == fh::kNet; });
        EXPECT_EQ(netOnly.size(), 3u);
        floor->close();
    }
}

TEST_F(FloorHatchTest, RoomsOfAnAttachedDrawingAreHatchedAtTheirPlacement) {
    // rooms.dwg: a room with a shaft and a floor area of its own that lists it.
    KvDbHandle roomHandle, floorHandle;
    {
        KvDbDatabase part(true, true);
        kvdbHostApplicationServices()->setWorkingDatabase(&part);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, part.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(rect(0, 0, 4, 5));
        QzArray<JnDbAreaRoomData::SubAreaData> subs;
        subs.Add(sub('-', 100, rect(1, 1, 2, 2)));
        room->setSubAreas(subs);
        KvDbObjectId roomId, floorId;
        ASSERT_EQ(ms->appendKvDbEntity(roomId, room), Korv::eOk);
        room->close();
        auto* floor = new ZevaDbFloorArea;
        JnDbAreaFloorData::FloorAreaNFA net;
        JnDbFloorPlanAreaDwgDataNFA entry;
        entry.roomId = roomId;
        net.dwgData.Add(entry);
        floor->setNFA(net);
        ASSERT_EQ(ms->appendKvDbEntity(floorId, floor), Korv::eOk);
        floor->close();
        ms->close();
        roomHandle = roomId.handle();
        floorHandle = floorId.handle();
        ASSERT_EQ(part.saveAs(file("rooms.dwg").c_str()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    KvDbObjectId block, insert;
    KvGeMatrix3d placement;
    attachTurnedRooms(block, placement, insert);
    KvDbBlockTableRecord* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, block, KvDb::kForRead), Korv::eOk);
    KvDbDatabase* attached = def->xrefDatabase();
    def->close();
    ASSERT_NE(attached, nullptr);
    KvDbObjectId attachedRoom, attachedFloor;
    ASSERT_EQ(attached->getKvDbObjectId(attachedRoom, false, roomHandle), Korv::eOk);
    ASSERT_EQ(attached->getKvDbObjectId(attachedFloor, false, floorHandle), Korv::eOk);
    auto netOnly = [](int c) { return c == fh::kNet; };

    // A floor area of this drawing that lists the room seen through the reference.
    auto* floor = new ZevaDbFloorArea;
    JnDbAreaFloorData::FloorAreaNFA net;
    JnDbFloorPlanAreaDwgDataNFA entry;
    entry.roomId = attachedRoom;
    entry.xrefHandle = insert.handle();
    net.dwgData.Add(entry);
    floor->setNFA(net);
    const KvDbObjectId floorId = add(floor);
    ASSERT_EQ(ZevaDbFloorArea::open(floor, floorId, KvDb::kForRead), Korv::eOk);
    std::vector<Hatch> seen = plan(*floor, true, netOnly);
    floor->close();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].area, 19.0, 1e-9) << "the shaft cut out";
    EXPECT_TRUE(seen[0].transform.isEqualTo(placement)) << "at the reference's placement";

    // The floor area of the attached drawing itself: seen through the reference
    // as a whole, its outlines keep the identity placement.
    ZevaDbFloorArea* inPart = nullptr;
    ASSERT_EQ(ZevaDbFloorArea::open(inPart, attachedFloor, KvDb::kForRead), Korv::eOk);
    seen = plan(*inPart, true, netOnly);
    inPart->close();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].area, 19.0, 1e-9);
    EXPECT_TRUE(seen[0].transform.isEqualTo(KvGeMatrix3d::kIdentity));
}

// ---- the representation classes ----

namespace {
// A Min representation whose record after the base representation a test writes or reads by hand.
class RawFloorRepMin : public ZevaDbDispRepAreaFloorMin {
public:
    KV_DECLARE_MEMBERS(RawFloorRepMin);
    std::function<void(KvDbDwgFiler*)> rawOut, rawIn;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!rawOut) return ZevaDbDispRepAreaFloorMin::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbDispRep::dwgOutFields(f); es != Korv::eOk) return es;
        rawOut(f);
        return f->filerStatus();
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* f) override {
        if (!rawIn) return ZevaDbDispRepAreaFloorMin::dwgInFields(f);
        if (Korv::ErrorStatus es = QelDbDispRep::dwgInFields(f); es != Korv::eOk) return es;
        rawIn(f);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawFloorRepMin, ZevaDbDispRepAreaFloorMin, 0, 0, 0, nullptr, nullptr)
} // namespace

TEST_F(QntTest, FloorAreaRepresentationFilesOneVersionWordPerClassLevel) {
    RawFloorRepMin::rxInit();
    {
        RawFloorRepMin written, read;
        std::vector<short> words;
        read.rawIn = [&](KvDbDwgFiler* f) {
            for (int i = 0; i < 2; ++i) {
                short w = 0;
                (void)f->readInt16(&w);
                words.push_back(w);
            }
        };
        ASSERT_EQ(read.KvDbObject::copyFrom(&written), Korv::eOk);
        EXPECT_EQ(words, (std::vector<short>{80, 80}));
    }
    struct Case {
        std::vector<short> words; // a word from 20 to 29 is followed by a boolean
        Korv::ErrorStatus expected;
    } cases[] = {
        {{80, 80}, Korv::eOk},           {{25, 80}, Korv::eOk},           {{80, 21}, Korv::eOk},
        {{81, 80}, Korv::eNewerVersion}, {{80, 81}, Korv::eNewerVersion},
    };
    for (const Case& c : cases) {
        RawFloorRepMin written, read;
        written.rawOut = [&](KvDbDwgFiler* f) {
            for (short w : c.words) {
                f->writeInt16(w);
                if (w >= 20 && w <= 29) f->writeBool(true);
            }
        };
        EXPECT_EQ(read.KvDbObject::copyFrom(&written), c.expected) << c.words[0] << " " << c.words[1];
    }
}

TEST_F(QntTest, FloorAreaRepresentationNamesLocationsAndGrips) {
    ZevaDbDispRepAreaFloor plain;
    ZevaDbDispRepAreaFloorMin min;
    ZevaDbDispRepAreaFloorSketch sketch;
    EXPECT_STREQ(plain.displayName(), L"Area Room Floor Display Rep");
    EXPECT_STREQ(min.displayName(), L"Floor Area 2D-");
    EXPECT_STREQ(sketch.displayName(), L"Floor Area sketch");
    EXPECT_STRNE(plain.viewTypeDisplayName(), min.viewTypeDisplayName());
    EXPECT_STRNE(plain.viewTypeDisplayName(), sketch.viewTypeDisplayName());
    EXPECT_EQ(plain.worksWith(), ZevaDbFloorArea::desc());
    EXPECT_EQ(sketch.transientDataType(), ZevaDispRepTDataAreaFloor::desc());
    EXPECT_EQ(min.displayPropsClass(), ZevaDbDispPropsAreaFloor::desc());

    auto* floor = new ZevaDbFloorArea;
    const KvDbObjectId floorId = add(floor);
    ASSERT_EQ(ZevaDbFloorArea::open(floor, floorId, KvDb::kForRead), Korv::eOk);
    KvArray<KvDbObjectId> ids;
    QzArray<CString> names;
    plain.displayPropsLocations(floor, ids, names);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], floorId);
    EXPECT_EQ(ids[1], floor->styleId());
    EXPECT_EQ(names.GetSize(), 2);
    ZevaDbAreaFloorStyle* style = nullptr;
    ASSERT_EQ(ZevaDbAreaFloorStyle::open(style, floor->styleId(), KvDb::kForRead), Korv::eOk);
    ids.setLogicalLength(0);
    plain.displayPropsLocations(style, ids, names);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], floor->styleId());
    style->close();
    ids.setLogicalLength(0);
    plain.displayPropsLocations(&plain, ids, names);
    EXPECT_EQ(ids.length(), 0);

    KvArray<KvGePoint3d> points;
    KvArray<int> modes, geomIds;
    EXPECT_EQ(plain.getGripPoints(floor, points, modes, geomIds), Korv::eOk);
    EXPECT_EQ(plain.getStretchPoints(floor, points), Korv::eOk);
    EXPECT_EQ(points.length(), 0);
    floor->close();
}

// ---- drawing ----

namespace {
// Keeps the texts and hatches a drawing pass hands over, in world coordinates.
class RecordingStream : public QelStreamKorv {
public:
    struct Text {
        KvGePoint3d at;
        CString text;
        int color;
    };
    struct Hatch {
        std::vector<std::vector<KvGePoint3d>> loops;
        std::wstring pattern;
        double scale;
        int color;
    };
    std::vector<Text> texts;
    std::vector<Hatch> hatches;
    int polylines = 0;
    void streamWcsText(const KvGePoint3d& at, const wchar_t* text, double, const KvGeVector3d&) override {
        texts.push_back({at, text, currentColor()});
    }
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                        double) override {
        hatches.push_back({loops, pattern, scale, currentColor()});
    }
    void streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) override {
        ++polylines;
        QelStreamKorv::streamWcsPolyline(points, closed, kind);
    }
    using QelStreamKorv::streamWcs;
};

using Vars = ZevaDbVarsAreasQuantities;
} // namespace

struct FloorDrawTest : FloorHatchTest {
    void SetUp() override {
        FloorHatchTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // a metre drawing
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(2);
        vars->setLengthPrecision(2);
        vars->setUseAreaRounding(false);
        vars->setCollectionType(Vars::kDin277_2016);
        vars->close();
    }
    static JnDbFloorPlanAreaDwgData entry(wchar_t cls, double area, const QelGeProfile& outline) {
        JnDbFloorPlanAreaDwgData e;
        e.areaClass = cls;
        e.sign = '+';
        e.area = area;
        *e.profile = outline;
        return e;
    }
    // The sample house's figures: gross 85.49, construction 11.57, net 70.00 (R) and
    // 3.92 (S), the second room with a shaft taken out in full.
    KvDbObjectId makeFloor() {
        auto* shafted = new ZevaDbAreaRoom;
        shafted->setProfile(rect(0, 0, 4, 5));
        QzArray<JnDbAreaRoomData::SubAreaData> subs;
        subs.Add(sub('-', 100, rect(1, 1, 2, 2)));
        shafted->setSubAreas(subs);
        QzArray<CString> usage;
        ZevaDbFloorArea::getStandardUsageType(usage);
        shafted->setUsageType(CString(usage[2].Left(usage[2].GetLength() - 3)).GetString());
        const KvDbObjectId roomId = add(shafted);
        auto* floor = new ZevaDbFloorArea;
        JnDbAreaFloorData::FloorArea gross, construction;
        gross.dwgData.Add(entry('R', 85.49, rect(0, 0, 10, 8.549)));
        construction.dwgData.Add(entry('R', 11.57, rect(0, 0, 1, 11.57)));
        floor->setGFA(gross);
        floor->setCFA(construction);
        JnDbAreaFloorData::FloorAreaNFA net;
        for (auto [sector, area] : {std::pair{L'R', 70.0}, std::pair{L'S', 3.92}}) {
            JnDbFloorPlanAreaDwgDataNFA e;
            e.sector = sector;
            e.area = area;
            if (sector == L'S') e.roomId = roomId;
            net.dwgData.Add(e);
        }
        floor->setNFA(net);
        floor->setStartPoint(KvGePoint2d(20, 10));
        return add(floor);
    }
    RecordingStream draw(const KvDbObjectId& floorId) {
        RecordingStream stream;
        ZevaDbFloorArea* floor = nullptr;
        EXPECT_EQ(ZevaDbFloorArea::open(floor, floorId, KvDb::kForRead), Korv::eOk);
        if (floor == nullptr) return stream;
        ZevaDbDispRepAreaFloor rep;
        EXPECT_TRUE(rep.preDraw(floor, &stream, nullptr));
        rep.draw(floor, &stream, nullptr);
        floor->close();
        EXPECT_EQ(stream.stackDepth(), 0);
        return stream;
    }
    // The lines top down, each as its texts left to right.
    static std::vector<std::vector<RecordingStream::Text>> lines(const RecordingStream& stream) {
        std::map<double, std::vector<RecordingStream::Text>, std::greater<double>> byY;
        for (const auto& t : stream.texts) byY[t.at.y].push_back(t);
        std::vector<std::vector<RecordingStream::Text>> out;
        for (auto& [y, row] : byY) {
            std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.at.x < b.at.x; });
            out.push_back(row);
        }
        return out;
    }
};

TEST_F(FloorDrawTest, TableListsTotalsPercentagesAndPartsWithTheValuesInOneColumn) {
    const RecordingStream stream = draw(makeFloor());
    const auto rows = lines(stream);
    // Under the 2016 rules the three empty lines take no room: twelve lines.
    const std::vector<std::pair<CString, CString>> expected = {
        {L"BGF  m²: ", L"85.49"},     {L"BGF %: ", L"100.00%"},     {L"KGF  m²: ", L"11.57"},
        {L"KGF %: ", L"13.53%"},      {L"NRF  m²: ", L"73.92"},     {L"NRF %: ", L"86.47%"},
        {L"BGF (R)  m²: ", L"85.49"}, {L"BGF (S)  m²: ", L"0.00"},  {L"KGF (R)  m²: ", L"11.57"},
        {L"KGF (S)  m²: ", L"0.00"},  {L"NRF (R)  m²: ", L"70.00"}, {L"NRF (S)  m²: ", L"3.92"}};
    ASSERT_EQ(rows.size(), expected.size());
    const double labelX = rows[0][0].at.x;
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 2u) << i;
        EXPECT_EQ(rows[i][0].text, expected[i].first) << i;
        EXPECT_EQ(rows[i][1].text, expected[i].second) << i;
        EXPECT_DOUBLE_EQ(rows[i][0].at.x, labelX) << "labels start at one x";
    }
    // Equal digit counts start in the same place: a total leaves the place of the "%" empty.
    EXPECT_NEAR(rows[2][1].at.x, rows[3][1].at.x, 1e-9);
    EXPECT_NEAR(rows[0][1].at.x, rows[10][1].at.x, 1e-9);
    EXPECT_LT(rows[1][1].at.x, rows[0][1].at.x);
    // The table starts right of the start point and the frame is drawn once.
    EXPECT_GT(labelX, 20.0);
    EXPECT_EQ(stream.polylines, 1);
}

TEST_F(FloorDrawTest, HatchesAreSolidInTheirColoursCutOutShaftsAndFollowTheSwitch) {
    const KvDbObjectId floorId = makeFloor();
    JnDbAreaFloorManager& manager = JnDbAreaFloorManager::instance();
    EXPECT_TRUE(draw(floorId).hatches.empty()) << "a drawing without switches hatches nothing";
    ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    bool on = true;
    ASSERT_EQ(manager.getFloorAreaHatching(on), Korv::eOk);
    EXPECT_FALSE(on) << "a new drawing hatches no floor areas";
    EXPECT_TRUE(draw(floorId).hatches.empty());
    ASSERT_EQ(manager.toggleFloorAreaHatching(), Korv::eOk);

    RecordingStream stream = draw(floorId);
    std::map<int, std::vector<const RecordingStream::Hatch*>> byColor;
    for (const auto& h : stream.hatches) {
        EXPECT_EQ(h.pattern, L"SOLID");
        byColor[h.color].push_back(&h);
    }
    // Gross (72), construction (52) and the net room (40) with the shaft as its hole.
    ASSERT_EQ(byColor[72].size(), 1u);
    ASSERT_EQ(byColor[52].size(), 1u);
    ASSERT_EQ(byColor[40].size(), 1u);
    EXPECT_EQ(byColor[40][0]->loops.size(), 2u) << "the shaft is cut out";
    // The room once more under its usage type (the third: colour 30).
    ASSERT_EQ(byColor[30].size(), 1u);
    EXPECT_EQ(byColor[30][0]->loops.size(), 2u);
    EXPECT_EQ(stream.hatches.size(), 4u);

    ASSERT_EQ(manager.toggleFloorAreaHatching(), Korv::eOk);
    stream = draw(floorId);
    EXPECT_TRUE(stream.hatches.empty());
    EXPECT_EQ(lines(stream).size(), 12u) << "the table stays";
}

TEST_F(FloorDrawTest, HatchLayersThatAreFrozenNotPlottedOrLockedLeaveTheirHatchOut) {
    const KvDbObjectId floorId = makeFloor();
    ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    ASSERT_EQ(JnDbAreaFloorManager::instance().toggleFloorAreaHatching(), Korv::eOk);
    const bool before = ZevaDbDispField::globalLayerVisibility();
    ZevaDbDispField::setGlobalLayerVisibility(true);
    ZevaDbDispRepAreaFloor rep;
    std::unique_ptr<QelDbDispProps> owned(rep.createNewDispProps());
    auto* props = ZevaDbDispPropsAreaFloor::cast(owned.get());
    ASSERT_NE(props, nullptr);
    QelDispCompHatch* gross = props->hatchPropsAt(fh::kGross);

    struct Case {
        const wchar_t* layer;
        bool frozen, plotted, locked, plotting;
        bool grossHatched;
    } cases[] = {
        {L"G-PLAIN", false, true, false, true, true},     {L"G-FROZEN", true, true, false, false, false},
        {L"G-NOPLOT", false, false, false, true, false},  // left out of a plot
        {L"G-NOPLOT2", false, false, false, false, true}, // but shown on screen
        {L"G-LOCKED", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        const KvDbObjectId layerId = addLayer(db.get(), c.layer, c.frozen, c.plotted, c.locked);
        ASSERT_EQ(gross->setLayerId(layerId), Korv::eOk);

        testkit::RecordingStream stream;
        stream.setPlotting(c.plotting);
        ZevaDbFloorArea* floor = nullptr;
        ASSERT_EQ(ZevaDbFloorArea::open(floor, floorId, KvDb::kForRead), Korv::eOk);
        ASSERT_TRUE(rep.preDraw(floor, &stream, props));
        rep.draw(floor, &stream, props);
        floor->close();
        EXPECT_EQ(stream.stackDepth(), 0) << kv::toUtf8(c.layer);
        int grossHatches = 0, others = 0;
        for (const auto& h : stream.ofKind("hatch")) {
            EXPECT_EQ(h.plotting, c.plotting);
            if (h.dispComp != gross) {
                ++others;
                continue;
            }
            ++grossHatches;
            EXPECT_EQ(h.layer, layerId);
        }
        EXPECT_EQ(grossHatches, c.grossHatched ? 1 : 0) << kv::toUtf8(c.layer);
        EXPECT_EQ(others, 3) << kv::toUtf8(c.layer) << ": the other components are hatched as ever";
        EXPECT_EQ(stream.ofKind("text").size(), 24u) << "the table stays";
    }
    ZevaDbDispField::setGlobalLayerVisibility(before);
}

TEST_F(FloorDrawTest, NewPropertiesGetSolidHatchesAtTheRegistryScale) {
    const int colors[] = {72, 52, 40, 52, 40, 30, 22, 40, 14, 174, 152, 134, 114, 72, 52, 41, 30, 22, 14};
    struct Case {
        int insunits;
        double scale;
    } cases[] = {{4, 30.0}, {6, 0.03}, {1, 1.1811023622047243}}; // millimetre, metre, inch drawings
    for (const Case& c : cases) {
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        ZevaDbDispRepAreaFloor rep;
        std::unique_ptr<QelDbDispProps> props(rep.createNewDispProps());
        auto* floor = ZevaDbDispPropsAreaFloor::cast(props.get());
        ASSERT_NE(floor, nullptr);
        ASSERT_EQ(floor->hatchCount(), 19);
        for (int i = 0; i < 19; ++i) {
            const QelDispCompHatch* h = floor->hatchPropsAt(i);
            EXPECT_EQ(h->patternName(), L"SOLID");
            EXPECT_EQ(h->patternType(), 1);
            EXPECT_NEAR(h->patternScale(), c.scale, 1e-12) << c.insunits;
            EXPECT_EQ(h->patternAngle(), 0.0);
            EXPECT_EQ(h->colorIndex(), colors[i]) << i;
        }
    }
    // Properties of another class keep their components.
    QelDbDispProps other;
    ASSERT_EQ(other.appendComponent(new QelDispCompHatch(L"Mine", 3)), Korv::eOk);
    ZevaDbDispRepAreaFloor rep;
    EXPECT_EQ(rep.setOverriddenDispPropsDefaults(&other), Korv::eOk);
    ASSERT_EQ(other.numComponents(), 1);
    EXPECT_EQ(other.componentAt(0)->colorIndex(), 3);
}

TEST_F(FloorDrawTest, OnlyFloorAreasAreDrawn) {
    ZevaDbDispRepAreaFloor rep;
    RecordingStream stream;
    auto* room = new ZevaDbAreaRoom;
    const KvDbObjectId roomId = add(room);
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(rep.preDraw(room, &stream, nullptr));
    ZevaDispRepTDataAreaFloor data;
    EXPECT_EQ(rep.preDraw(room, &stream, nullptr, data), Korv::eBadInput);
    rep.postDraw(&stream, data);
    room->close();
    EXPECT_TRUE(stream.texts.empty());
}

TEST_F(FloorDrawTest, AnInchDrawingReadsSquareFeet) {
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(setup->setMeasurement(0), Korv::eOk);
    ASSERT_EQ(setup->setLinearUnit(QelUnit::kInch), Korv::eOk);
    setup->close();
    ft::Format format;
    ASSERT_TRUE(ft::readFormat(db.get(), format));
    EXPECT_FALSE(format.metric);
    EXPECT_DOUBLE_EQ(format.areaFactor, 1.0 / 144.0);

    // A 120 x 120 in gross area reads 100 sq ft.
    auto* floor = new ZevaDbFloorArea;
    JnDbAreaFloorData::FloorArea gross;
    gross.dwgData.Add(entry('R', 120.0 * 120.0, rect(0, 0, 120, 120)));
    floor->setGFA(gross);
    const RecordingStream stream = draw(add(floor));
    const auto rows = lines(stream);
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][1].text, CString(L"100.00"));
}

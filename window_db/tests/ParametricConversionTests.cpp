// The parametric marker on host styles, the outline of custom-shaped styles and the conversion
// between parametric records and the nested-grid record, with damaged markers.
#include <gtest/gtest.h>

#include "WindowTestUtil.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelprofile/QelGeProfile.h"

// The conversion's private steps, for the tests.
class JnDbAssemblyStyleDataAccess {
public:
    static Korv::ErrorStatus setCustomShape(JnDbAssemblyStyleData& d, QzDbAssembliesStyleData& r) {
        return d.setCustomShape(r);
    }
    static unsigned short maxId(const JnDbAssemblyStyleData& d, const QzDbAssembliesStyleData& r) {
        return d.getMaxIdAvailable(r);
    }
};

namespace {

using CStyle = JnDbAssemblyStyleData;
using CInfill = JnDbAssemblyStyleInfillData;
using CRecord = QzDbAssembliesStyleData;
using CManual = CRecord::QzDbCompSetData::QzDbAssDivision::QzDbGridDivManEdgeDef;
constexpr const wchar_t* kMarker = L"QZ_DB_ASSEMBLY_PARAMETRIC_STYLE";

struct Slot {
    CInfill::Type type;
    double width, height, parapet;
    CInfill::HeightParameter parameter;
};

} // namespace

struct ParametricConversionTest : WindowTest {
    KvDbObjectId styleId;
    void SetUp() override {
        WindowTest::SetUp();
        QelDictWindowAssemblyStyle dict;
        ASSERT_EQ(dict.openDictionary(), Korv::eOk);
        ASSERT_EQ(dict.addNewRecord(L"Tuer_Fenster", new QelDbWindowAssemblyStyle, styleId), Korv::eOk);
    }
    // A record named after the test style: frame and mullion 60, height 2010, the slots given.
    CStyle record(CStyle::GridType grid, std::initializer_list<Slot> slots) {
        CStyle style;
        style.setToStandard();
        style.setName(L"Tuer_Fenster");
        style.setGridType(grid);
        style.getInfills().RemoveAll();
        for (const Slot& s : slots) {
            CInfill infill;
            infill.setToStandard(s.type, style);
            infill.setWidth(s.width);
            if (s.parameter == CInfill::kHeight) EXPECT_EQ(infill.setHeight(s.height, style), Korv::eOk);
            else EXPECT_EQ(infill.setParapet(s.parapet, style), Korv::eOk);
            infill.setHeightParameter(s.parameter);
            style.getInfills().Add(infill);
        }
        return style;
    }
    CRecord hostRecord() {
        CRecord data;
        EXPECT_EQ(JnDbAssemblyStyleManager::instance().getStyleData(styleId, data), Korv::eOk);
        return data;
    }
    // The marker's items as (code, value) pairs; values as doubles, identifiers as 1 (set) or 0.
    std::vector<std::pair<int, double>> markerItems() {
        std::vector<std::pair<int, double>> items;
        resbuf* chain = nullptr;
        KvDbObject* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, styleId, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(QzVoDRecordManager::instance().getXRecord(style, 0, chain, kMarker), Korv::eOk);
        style->close();
        for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
            double v = 0;
            if (rb->restype == 70) v = rb->resval.rint;
            else if (rb->restype == 40) v = rb->resval.rreal;
            else if (rb->restype == 290) v = rb->resval.rint;
            else if (rb->restype == 330) v = 1;
            items.emplace_back(rb->restype, v);
        }
        kvutRelRb(chain);
        return items;
    }
    void writeMarker(resbuf* chain) {
        EXPECT_EQ(QzVoDRecordManager::instance().setXRecord(styleId, chain, kMarker), Korv::eOk);
        kvutRelRb(chain);
    }
};

TEST_F(ParametricConversionTest, TheMarkerHoldsTheSlotsAndReadsBackWithTheEmptySlotInPlace) {
    CStyle style = record(CStyle::kGridCustom, {{CInfill::kWindow, 1200, 1260, 0, CInfill::kHeight},
                                                {CInfill::kNone, 1100, 1260, 750, CInfill::kHeight},
                                                {CInfill::kDoor, 1000, 0, 0, CInfill::kParapet}});
    CRecord data = hostRecord();
    ASSERT_EQ(style.setDataToWindowAssemblyStyleData(data), Korv::eOk);
    EXPECT_EQ(style.getInfills().GetSize(), 2) << "the empty slot left the list";
    EXPECT_DOUBLE_EQ(style.getWidth(), 2200);
    const std::vector<std::pair<int, double>> expected = {{70, 4},  {70, 2}, {70, 0},    {70, 1},  {70, 1}, {40, 1260},
                                                          {40, 0},  {70, 0}, {70, 2},    {70, 1},  {70, 1}, {40, 1100},
                                                          {330, 0}, {70, 0}, {40, 1260}, {290, 1}, {290, 1}};
    const auto items = markerItems();
    ASSERT_EQ(items.size(), 17u);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].first, expected[i].first) << i;
        if (items[i].first != 330) {
            EXPECT_DOUBLE_EQ(items[i].second, expected[i].second) << i;
        }
    }
    EXPECT_TRUE(JnDbAssemblyStyleManager::instance().isParametricStyle(styleId));

    // The style is applied and read back: three slots again, the empty one in the middle.
    QelDbWindowAssemblyStyle* host = nullptr;
    ASSERT_EQ(kvdbOpenObject(host, styleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(JnDbAssemblyStyleManager::instance().applyStyleData(host, data), Korv::eOk);
    host->close();
    CStyle back;
    ASSERT_EQ(JnDbAssemblyStyleManager::instance().getStyleData(styleId, back), Korv::eOk);
    ASSERT_EQ(back.getInfills().GetSize(), 3);
    EXPECT_EQ(back.getInfills()[0].getType(), CInfill::kWindow);
    EXPECT_EQ(back.getInfills()[1].getType(), CInfill::kNone);
    EXPECT_TRUE(back.getInfills()[1].getStyle().isNull()) << "a null slot style reads back null";
    EXPECT_DOUBLE_EQ(back.getInfills()[1].getWidth(), 1100);
    EXPECT_EQ(back.getInfills()[2].getType(), CInfill::kDoor);
    EXPECT_DOUBLE_EQ(back.getInfills()[0].getHeight(), 1260);
    EXPECT_EQ(back.getInfills()[2].getHeightParameter(), CInfill::kParapet);
    EXPECT_EQ(back.getType(), CStyle::kParametric);
    EXPECT_EQ(back.getGridType(), CStyle::kGridCustom);
    EXPECT_FALSE(back.isModified());
}

TEST_F(ParametricConversionTest, AStandardGridOmitsTheRealsAndOldMarkersStopAfterTheirItems) {
    CStyle style = record(CStyle::kGridStandard, {{CInfill::kWindow, 1200, 1260, 0, CInfill::kHeight}});
    CRecord data = hostRecord();
    ASSERT_EQ(style.setDataToWindowAssemblyStyleData(data), Korv::eOk);
    const auto items = markerItems();
    ASSERT_EQ(items.size(), 8u) << "version, n, parameter, grid, index, m, two switches";
    EXPECT_EQ(items[4].first, 70);

    struct Case {
        const char* name;
        resbuf* chain;
        CInfill::HeightParameter first;
        int index;
    };
    const Case cases[] = {
        {"version 1", kvutBuildList(70, 1, 70, 1, 70, 1, 0), CInfill::kParapet, -1},
        {"version 2", kvutBuildList(70, 2, 70, 1, 70, 1, 70, 0, 0), CInfill::kParapet, -1},
        {"version 3", kvutBuildList(70, 3, 70, 1, 70, 1, 70, 0, 70, 2, 0), CInfill::kParapet, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeMarker(c.chain);
        CStyle back;
        ASSERT_EQ(JnDbAssemblyStyleManager::instance().getStyleData(styleId, back), Korv::eOk);
        EXPECT_EQ(back.getType(), CStyle::kParametric);
        EXPECT_EQ(back.getInfills()[0].getHeightParameter(), c.first);
    }
}

TEST_F(ParametricConversionTest, ADamagedOrForeignMarkerReadsAsDefaultsAndLosesNothing) {
    CStyle style = record(CStyle::kGridStandard, {{CInfill::kDoor, 1000, 0, 0, CInfill::kParapet},
                                                  {CInfill::kWindow, 1200, 0, 800, CInfill::kParapet}});
    CRecord data = hostRecord();
    ASSERT_EQ(style.setDataToWindowAssemblyStyleData(data), Korv::eOk);
    QelDbWindowAssemblyStyle* host = nullptr;
    ASSERT_EQ(kvdbOpenObject(host, styleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(JnDbAssemblyStyleManager::instance().applyStyleData(host, data), Korv::eOk);
    host->close();
    struct Case {
        const char* name;
        resbuf* chain;
    };
    const Case cases[] = {
        {"more used infills than slots", kvutBuildList(70, 4, 70, 5, 70, 0, 70, 0, 70, 0, 70, 0, 70, 0, 0)},
        {"a negative count", kvutBuildList(70, 4, 70, -1, 0)},
        {"more empty slots than are left", kvutBuildList(70, 4, 70, 1, 70, 0, 70, 0, 70, 0, 70, 3, 0)},
        {"a negative empty-slot count", kvutBuildList(70, 4, 70, 1, 70, 0, 70, 0, 70, 0, 70, -2, 0)},
        {"a slot index beyond the slots", kvutBuildList(70, 4, 70, 1, 70, 0, 70, 0, 70, 7, 70, 0, 290, 1, 290, 1, 0)},
        {"a real where a code belongs", kvutBuildList(70, 4, 40, 2.0, 0)},
        {"an unknown version", kvutBuildList(70, 9, 70, 1, 70, 0, 0)},
        {"an unknown height parameter", kvutBuildList(70, 4, 70, 1, 70, 5, 0)},
        {"missing items", kvutBuildList(70, 4, 70, 2, 70, 0, 0)},
        {"a fresh marker", kvutBuildList(280, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeMarker(c.chain);
        CStyle back;
        ASSERT_EQ(JnDbAssemblyStyleManager::instance().getStyleData(styleId, back), Korv::eOk);
        EXPECT_EQ(back.getType(), CStyle::kParametric) << "the marker exists";
        ASSERT_EQ(back.getInfills().GetSize(), 3) << "the defaults";
        EXPECT_EQ(back.getInfills()[2].getType(), CInfill::kNone);
        EXPECT_EQ(std::wstring(back.getName().GetString()), L"Tuer_Fenster");
        EXPECT_DOUBLE_EQ(back.getWidth(), 2200);
        EXPECT_FALSE(back.isModified());
        EXPECT_TRUE(JnDbAssemblyStyleManager::instance().isParametricStyle(styleId)) << "the marker stays";
    }
    ASSERT_EQ(JnDbAssemblyStyleManager::instance().setStyleTypeStandard(styleId), Korv::eOk);
    CStyle plain;
    ASSERT_EQ(JnDbAssemblyStyleManager::instance().getStyleData(styleId, plain), Korv::eOk);
    EXPECT_EQ(plain.getType(), CStyle::kStandard);
}

TEST_F(ParametricConversionTest, TheOutlineOfADoorAndAWindowOnAParapet) {
    CStyle style = record(CStyle::kGridCustom, {{CInfill::kDoor, 1000, 0, 0, CInfill::kParapet},
                                                {CInfill::kWindow, 1200, 0, 800, CInfill::kParapet}});
    EXPECT_DOUBLE_EQ(style.getInfills()[1].getHeight(), 1210);
    CRecord data;
    ASSERT_EQ(JnDbAssemblyStyleDataAccess::setCustomShape(style, data), Korv::eOk);
    EXPECT_EQ(data.shape, 13u);
    ASSERT_FALSE(data.shapeProfileId.isNull());
    QelDbProfileDef* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, data.shapeProfileId, KvDb::kForRead), Korv::eOk);
    KvGePoint2d lo, hi;
    def->profile().getExtents(lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 2200, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 2010, 1e-9);
    ASSERT_EQ(def->profile().numRings(), 1);
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    ASSERT_EQ(QzDbProfileUtils::convertRingToVertices(const_cast<QelGeRing*>(def->profile().ringAt(0)), points, bulges),
              Korv::eOk);
    const KvGePoint2d expected[] = {{-60, 1950}, {-60, -60}, {970, -60}, {970, 740}, {2140, 740}, {2140, 1950}};
    ASSERT_EQ(points.length(), 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-9) << i;
    }
    std::wstring name = def->description();
    def->close();
    std::wstring filed;
    ASSERT_EQ(QelDict::recordName(data.shapeProfileId, filed), Korv::eOk);
    CString wanted;
    CStyle::getCustomShapeProfileName(L"Tuer_Fenster", wanted);
    EXPECT_EQ(filed, std::wstring(wanted.GetString()));
    EXPECT_NE(filed.find(L"(Tuer_Fenster)"), std::wstring::npos);

    const KvDbObjectId first = data.shapeProfileId;
    ASSERT_EQ(JnDbAssemblyStyleDataAccess::setCustomShape(style, data), Korv::eOk);
    EXPECT_EQ(data.shapeProfileId, first) << "a second run reuses the definition";
    data.shapeProfileId = KvDbObjectId();
    ASSERT_EQ(JnDbAssemblyStyleDataAccess::setCustomShape(style, data), Korv::eOk);
    EXPECT_EQ(data.shapeProfileId, first) << "found by its name";

    CStyle single = record(CStyle::kGridCustom, {{CInfill::kWindow, 1200, 1210, 0, CInfill::kHeight}});
    ASSERT_EQ(single.getInfills()[0].setParapet(800, single), Korv::eOk);
    single.setName(L"Einzeln");
    CRecord one;
    ASSERT_EQ(JnDbAssemblyStyleDataAccess::setCustomShape(single, one), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(def, one.shapeProfileId, KvDb::kForRead), Korv::eOk);
    def->profile().getExtents(lo, hi);
    def->close();
    EXPECT_NEAR(hi.x - lo.x, 1200, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, 1210, 1e-9);
}

TEST_F(ParametricConversionTest, TheStandardGridLaysOutColumnsAndParapets) {
    CStyle three = record(CStyle::kGridStandard, {{CInfill::kDoor, 1000, 0, 0, CInfill::kParapet},
                                                  {CInfill::kDoor, 800, 0, 0, CInfill::kParapet},
                                                  {CInfill::kDoor, 1200, 0, 0, CInfill::kParapet}});
    CRecord data = hostRecord();
    ASSERT_EQ(three.setDataToWindowAssemblyStyleData(data), Korv::eOk);
    ASSERT_EQ(data.components.divisions[0].manualEdges.GetSize(), 2);
    EXPECT_DOUBLE_EQ(data.components.divisions[0].manualEdges[0].offset, 1000);
    EXPECT_DOUBLE_EQ(data.components.divisions[0].manualEdges[1].offset, 1800);

    CStyle window = record(CStyle::kGridStandard, {{CInfill::kWindow, 1200, 0, 900, CInfill::kParapet}});
    CRecord one = hostRecord();
    unsigned short before = JnDbAssemblyStyleDataAccess::maxId(window, one);
    ASSERT_EQ(window.setDataToWindowAssemblyStyleData(one), Korv::eOk);
    ASSERT_EQ(one.components.divisions.GetSize(), 2);
    EXPECT_EQ(one.components.divisions[0].manualEdges.GetSize(), 0);
    ASSERT_EQ(one.components.divisions[1].manualEdges.GetSize(), 1);
    EXPECT_DOUBLE_EQ(one.components.divisions[1].manualEdges[0].offset, 930);
    EXPECT_DOUBLE_EQ(one.width, 1200);
    EXPECT_EQ(one.shape, 0u);
    EXPECT_TRUE(one.shapeProfileId.isNull());
    ASSERT_EQ(one.grid.defaultCell.nestedGrids().GetSize(), 1);
    const auto& nested = one.grid.defaultCell.nestedGrids()[0];
    EXPECT_EQ(nested.defaultCell.infillId, one.components.infills[0].id);
    ASSERT_EQ(nested.cellAssignments.GetSize(), 1);
    EXPECT_TRUE(nested.cellAssignments[0].isEmpty);
    // Every new id lies above those in use before and none repeats.
    std::vector<unsigned short> ids = {one.components.divisions[1].id, nested.defaultCell.id,
                                       nested.cellAssignments[0].id};
    for (unsigned short id : ids) EXPECT_GT(id, before);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(ParametricConversionTest, FourUsedSlotsAreRefusedAndManualEdgesSortAsTheSelectionSortDoes) {
    CStyle four = record(CStyle::kGridStandard, {{CInfill::kDoor, 500, 0, 0, CInfill::kParapet},
                                                 {CInfill::kDoor, 500, 0, 0, CInfill::kParapet},
                                                 {CInfill::kDoor, 500, 0, 0, CInfill::kParapet},
                                                 {CInfill::kDoor, 500, 0, 0, CInfill::kParapet}});
    CRecord data = hostRecord();
    const CRecord before(data);
    EXPECT_EQ(four.setDataToWindowAssemblyStyleData(data), Korv::eBadInput);
    EXPECT_TRUE(data == before);
    EXPECT_FALSE(JnDbAssemblyStyleManager::instance().isParametricStyle(styleId)) << "no marker written";

    QzArray<CManual> edges;
    for (double offset : {300.0, 300.0 + 1e-7, 100.0}) {
        CManual e;
        e.offset = offset;
        e.from = static_cast<int>(edges.GetSize());
        edges.Add(e);
    }
    CStyle::sortManualEdgeArray(edges);
    EXPECT_EQ(edges[0].from, 2);
    EXPECT_EQ(edges[1].from, 1) << "the second 300 comes first: the swap moved the first one back";
    EXPECT_EQ(edges[2].from, 0);
}

TEST_F(ParametricConversionTest, ADoorAndAWindowWrittenAndReadBack) {
    CStyle style = record(CStyle::kGridStandard, {{CInfill::kDoor, 1000, 0, 0, CInfill::kParapet},
                                                  {CInfill::kWindow, 1200, 0, 800, CInfill::kParapet}});
    const KvDbObjectId door = style.getInfills()[0].getStyle(), window = style.getInfills()[1].getStyle();
    CRecord data = hostRecord();
    ASSERT_EQ(style.setDataToWindowAssemblyStyleData(data), Korv::eOk);
    QelDbWindowAssemblyStyle* host = nullptr;
    ASSERT_EQ(kvdbOpenObject(host, styleId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(JnDbAssemblyStyleManager::instance().applyStyleData(host, data), Korv::eOk);
    host->close();
    CStyle back;
    ASSERT_EQ(JnDbAssemblyStyleManager::instance().getStyleData(styleId, back), Korv::eOk);
    EXPECT_EQ(back.getGridType(), CStyle::kGridStandard);
    EXPECT_DOUBLE_EQ(back.getWidth(), 2200);
    ASSERT_EQ(back.getInfills().GetSize(), 3);
    EXPECT_DOUBLE_EQ(back.getInfills()[0].getWidth(), 1000);
    EXPECT_DOUBLE_EQ(back.getInfills()[1].getWidth(), 1200);
    EXPECT_DOUBLE_EQ(back.getInfills()[0].getParapet(), 0);
    EXPECT_DOUBLE_EQ(back.getInfills()[1].getParapet(), 800);
    EXPECT_EQ(back.getInfills()[0].getStyle(), door);
    EXPECT_EQ(back.getInfills()[1].getStyle(), window);
    EXPECT_EQ(back.getInfills()[0].getType(), CInfill::kDoor);
    EXPECT_EQ(back.getInfills()[1].getType(), CInfill::kWindow);
    EXPECT_EQ(back.getInfills()[0].getIndex(), 0);
    EXPECT_EQ(back.getInfills()[1].getIndex(), 1);
    EXPECT_EQ(back.getInfills()[1].getHeightParameter(), CInfill::kParapet);
    EXPECT_TRUE(back.getFrame().getEnabled());
    EXPECT_DOUBLE_EQ(back.getMullion().getWidth(), 60);
}

TEST_F(ParametricConversionTest, IdsNotYetGivenDoNotCountAsInUse) {
    CStyle style = record(CStyle::kGridStandard, {{CInfill::kDoor, 1000, 0, 0, CInfill::kParapet}});
    CRecord data = hostRecord();
    data.grid.defaultCell.id = CRecord::kNoId;
    data.components.infills[0].id = CRecord::kNoId;
    const unsigned short before = JnDbAssemblyStyleDataAccess::maxId(style, data);
    EXPECT_LT(before, CRecord::kNoId) << "new ids would wrap to 0 otherwise";
    ASSERT_EQ(style.setDataToWindowAssemblyStyleData(data), Korv::eOk);
    EXPECT_GT(data.components.divisions[1].id, before);
}

// The kinds of the used infills read back as they were written, whatever style the infill held:
// its own kind's, the other kind's (a type changed after the style was chosen) or none.
TEST_F(ParametricConversionTest, TheKindsOfTheInfillsReadBackAsWritten) {
    enum Held { kOwn, kOther, kNoStyle };
    struct Part {
        CInfill::Type type;
        Held held;
        CInfill::HeightParameter parameter;
    };
    struct Case {
        const char* name;
        CStyle::GridType grid;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {"window, door, window on a parapet; no styles",
         CStyle::kGridCustom,
         {{CInfill::kWindow, kNoStyle, CInfill::kHeight},
          {CInfill::kDoor, kNoStyle, CInfill::kHeight},
          {CInfill::kWindow, kNoStyle, CInfill::kParapet}}},
        {"the same, standard grid, styles of the other kind",
         CStyle::kGridStandard,
         {{CInfill::kWindow, kOther, CInfill::kHeight},
          {CInfill::kDoor, kOther, CInfill::kHeight},
          {CInfill::kWindow, kOther, CInfill::kParapet}}},
        {"door, empty slot, window; own styles",
         CStyle::kGridCustom,
         {{CInfill::kDoor, kOwn, CInfill::kHeight},
          {CInfill::kNone, kNoStyle, CInfill::kHeight},
          {CInfill::kWindow, kOwn, CInfill::kParapet}}},
        {"two doors, the second without a style",
         CStyle::kGridStandard,
         {{CInfill::kDoor, kOwn, CInfill::kHeight}, {CInfill::kDoor, kNoStyle, CInfill::kHeight}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStyle style;
        style.setToStandard();
        style.setName(L"Tuer_Fenster");
        style.setGridType(c.grid);
        ASSERT_EQ(style.setHeight(2000), Korv::eOk);
        style.getInfills().RemoveAll();
        for (const Part& p : c.parts) {
            CInfill infill;
            infill.setToStandard(p.type, style);
            if (p.held == kNoStyle) infill.setStyle(KvDbObjectId());
            if (p.held == kOther)
                infill.setStyle(
                    CInfill::getStandardInfillId(p.type == CInfill::kDoor ? CInfill::kWindow : CInfill::kDoor));
            infill.setWidth(800);
            infill.setHeightParameter(p.parameter);
            if (p.parameter == CInfill::kHeight) EXPECT_EQ(infill.setHeight(1000, style), Korv::eOk);
            else EXPECT_EQ(infill.setParapet(1000, style), Korv::eOk);
            style.getInfills().Add(infill);
        }
        CRecord data = hostRecord();
        ASSERT_EQ(style.setDataToWindowAssemblyStyleData(data), Korv::eOk);
        QelDbWindowAssemblyStyle* host = nullptr;
        ASSERT_EQ(kvdbOpenObject(host, styleId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(JnDbAssemblyStyleManager::instance().applyStyleData(host, data), Korv::eOk);
        host->close();
        CStyle back;
        ASSERT_EQ(JnDbAssemblyStyleManager::instance().getStyleData(styleId, back), Korv::eOk);
        ASSERT_GE(back.getInfills().GetSize(), static_cast<INT_PTR>(c.parts.size()));
        for (size_t i = 0; i < c.parts.size(); ++i) {
            const CInfill& read = back.getInfills()[static_cast<INT_PTR>(i)];
            EXPECT_EQ(read.getType(), c.parts[i].type) << "slot " << i;
            EXPECT_EQ(read.getHeightParameter(), c.parts[i].parameter) << "slot " << i;
            if (c.parts[i].type != CInfill::kNone) {
                EXPECT_EQ(read.getStyle(), CInfill::getStandardInfillId(c.parts[i].type)) << "slot " << i;
            }
        }
    }
}

TEST_F(ParametricConversionTest, ADoorWithoutAStyleIsRefusedWhenTheDrawingGivesNoStandardDoorStyle) {
    CStyle style = record(CStyle::kGridCustom, {{CInfill::kDoor, 800, 1000, 0, CInfill::kHeight}});
    style.getInfills()[0].setStyle(KvDbObjectId());
    const auto markerStatus = [this] {
        resbuf* chain = nullptr;
        KvDbObject* host = nullptr;
        EXPECT_EQ(kvdbOpenObject(host, styleId, KvDb::kForRead), Korv::eOk);
        const Korv::ErrorStatus es = QzVoDRecordManager::instance().getXRecord(host, 0, chain, kMarker);
        host->close();
        kvutRelRb(chain);
        return es;
    };
    const Korv::ErrorStatus before = markerStatus();
    CRecord data = hostRecord();
    // A drawing whose style dictionaries cannot be opened (the named-objects dictionary held
    // open for write elsewhere) has no standard door style to give the door.
    KvDbDictionary* named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KvDb::kForWrite), Korv::eOk);
    EXPECT_TRUE(CInfill::getStandardInfillId(CInfill::kDoor).isNull());
    EXPECT_EQ(style.setDataToWindowAssemblyStyleData(data), Korv::eBadInput);
    named->close();
    EXPECT_EQ(markerStatus(), before) << "no marker was written";
    EXPECT_TRUE(style.getInfills()[0].getStyle().isNull()) << "the door kept no style of the wrong kind";
}

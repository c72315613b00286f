// The area-evaluation XML output: file frame and templates, order and placement of
// groups and rooms, story naming, room and group totals, height classes, dissection
// formulas, and the failures that must leave no file.
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <tuple>

#include "AreasUiTestSupport.h"
#include "XmlTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcom/objbase.h"
#include "msxml/msxml6.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"
#include "volumod/Body.h"

namespace {

using RoomSubArea = JnDbAreaRoomData::SubAreaData;
using SubRoom = JnDbAreaRoomGroupData::SubRoom;

using xmltest::box;

RoomSubArea sub(char sign, unsigned short percent, double w, double h, int height = 1) {
    RoomSubArea s;
    s.sign = sign;
    s.accountability = percent;
    s.heightLimit = static_cast<RoomSubArea::HeightLimit>(height);
    s.profile = box(20, 20, w, h);
    s.dissectProfile = s.profile;
    return s;
}

// A parsed file with XPath look-ups.
class Xml {
public:
    explicit Xml(const std::string& path) : mPath(path), mDoc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET)) {}
    ~Xml() {
        if (mDoc) xmlFreeDoc(mDoc);
    }
    bool ok() const { return mDoc != nullptr; }
    int count(const std::string& xpath) const { return static_cast<int>(values(xpath).size()); }
    std::string value(const std::string& xpath) const {
        std::vector<std::string> v = values(xpath);
        return v.empty() ? std::string("<none>") : v[0];
    }
    std::vector<std::string> values(const std::string& xpath) const {
        return mDoc != nullptr ? xmltest::xpathValues(mPath, xpath) : std::vector<std::string>();
    }

private:
    std::string mPath;
    xmlDocPtr mDoc = nullptr;
};

std::string evalFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AreaEvalXmlTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        collectionType = static_cast<int>(vars->collectionType());
        vars->setNeglectBelowFlag(false);
        vars->close();
    }
    void setVars(int collection, int calculation, bool neglect = false, double negligible = 0.0) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(collection));
        vars->setCalculationType(static_cast<ZevaDbVarsAreasQuantities::CalculationType>(calculation));
        vars->setNeglectBelowFlag(neglect);
        vars->setNegligibleArea(negligible);
        vars->close();
        collectionType = collection;
    }
    KvDbObjectId room(const wchar_t* number, const wchar_t* level, double w = 4, double h = 5,
                      QzArray<RoomSubArea> subs = {}, unsigned short accountability = 100) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(box(0, 0, w, h));
        r->setRoomNumber(number);
        r->setDescription(L"Room");
        r->setUsageType(L"Office");
        r->setRoomType(L"Work");
        r->setSector(collectionType == 2 ? L'R' : L'a');
        r->setAccountability(accountability);
        r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(collectionType));
        EXPECT_EQ(r->setLevel(level), Korv::eOk);
        r->setSubAreas(subs);
        return testkit::addEntity(db, r);
    }
    KvDbObjectId group(const wchar_t* number, const wchar_t* level, std::initializer_list<KvDbObjectId> members,
                       bool reduction = false, double percent = 0.0) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<SubRoom> list;
        for (const KvDbObjectId& id : members) {
            SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            list.Add(m);
        }
        g->setSubRooms(list);
        g->setRoomGroupNumber(number);
        EXPECT_EQ(g->setLevel(level), Korv::eOk);
        g->setIsGlobalReduction(reduction);
        g->setGlobalReduction(percent);
        const KvDbObjectId id = testkit::addEntity(db, g);
        ZevaDbRoomGroup* open = nullptr;
        if (ZevaDbRoomGroup::open(open, id, KvDb::kForWrite) == Korv::eOk) {
            open->updateData();
            open->close();
        }
        return id;
    }
    static AreaEvalData entry(const KvDbObjectId& id, const wchar_t* level) {
        AreaEvalData e;
        e.objectId = id;
        e.handle = id.handle();
        e.level = level;
        return e;
    }
    static QzArray<AreaEvalData> list(std::initializer_list<AreaEvalData> entries) {
        QzArray<AreaEvalData> l;
        for (const AreaEvalData& e : entries) l.Add(e);
        return l;
    }
    // Writes an evaluation and returns the saved file's native path.
    std::string write(const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups, int templateIndex = 0,
                      const std::string& name = "Plan_Fla.xml", int* result = nullptr) {
        CString path = CString(dir.file(name).c_str());
        JnUiXMLOutput out(&path, templateIndex, rooms, groups, {}, {});
        const int rc = out.write();
        if (result != nullptr) *result = rc;
        return kv::WinPath::toNative(std::wstring(path.GetString()));
    }

    testkit::TempDir dir{"areaxml"};
    int collectionType = 0;
};

TEST_F(AreaEvalXmlTest, TemplatesNameTheirStylesheetAndSuffix) {
    EXPECT_STREQ(JnUiXMLOutput::stylesheetOf(4, L"Deu").GetString(), L"Trelvo_Flachen_DIN277_NRF.xslt");
    EXPECT_STREQ(JnUiXMLOutput::stylesheetOf(4, L"deu").GetString(), L"Trelvo_Flachen_DIN277_NRF.xslt");
    EXPECT_STREQ(JnUiXMLOutput::stylesheetOf(4, L"Eng").GetString(), L"Area_DIN277_NETFA.xslt");
    struct Case {
        int index;
        const char* file;
        std::string href; // empty: no stylesheet instruction
    } cases[] = {
        {1, "Plan_Fla_2BV.xml", "Area2BV_Template.xslt"},
        {4, "Plan_Fla_NFA.xml", kv::toUtf8(JnUiXMLOutput::stylesheetOf(4).GetString())},
        {7, "Plan_Fla.xml", "default.xslt"},
        {0, "Plan_Fla.xml", ""},
    };
    // The stylesheets lie beside the files; one that does not is named by no file.
    for (const Case& c : cases)
        if (!c.href.empty()) std::ofstream(kv::WinPath::toNative(dir.file(c.href))) << "<xsl:stylesheet/>";
    for (const Case& c : cases) {
        const std::string path = write({}, {}, c.index);
        EXPECT_EQ(std::filesystem::path(path).filename().string(), c.file) << c.index;
        const std::string text = evalFileText(path);
        const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
        ASSERT_EQ(text.rfind(declaration, 0), 0u) << c.index;
        if (!c.href.empty())
            EXPECT_EQ(text.find("<?xml-stylesheet type=\"text/xsl\" href=\"" + c.href + "\"?>"), declaration.size())
                << c.index;
        else EXPECT_EQ(text.find("xml-stylesheet"), std::string::npos);
        std::filesystem::remove(path);
    }
    std::filesystem::remove(kv::WinPath::toNative(dir.file("Area2BV_Template.xslt")));
    const std::string unshipped = write({}, {}, 1);
    EXPECT_EQ(evalFileText(unshipped).find("xml-stylesheet"), std::string::npos)
        << "no reference to a stylesheet that is not beside the file";
    std::filesystem::remove(unshipped);

    // An empty evaluation: the drawing with its attributes and nothing in it.
    Xml empty(write({}, {}));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.count("/Drawing/@Name"), 1);
    EXPECT_EQ(empty.value("/Drawing/@StoryList"), "");
    EXPECT_EQ(empty.count("/Drawing/@IsDissection"), 1);
    EXPECT_EQ(empty.count("/Drawing/*"), 0);
}

TEST_F(AreaEvalXmlTest, ALongDrawingPathIsWrittenWhole) {
    const std::string folder(130, 'f');
    std::filesystem::create_directories(driveC() + "/" + folder + "/" + folder);
    const std::string dwg = "C:\\" + folder + "\\" + folder + "\\plan.dwg";
    run("@saveas " + dwg + "\n");
    Xml xml(write({}, {}));
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(xml.value("/Drawing/@Name"), dwg);
    EXPECT_GT(dwg.size(), 255u);
}

TEST_F(AreaEvalXmlTest, OrderPlacementAndReferences) {
    const KvDbObjectId r2 = room(L"2", L"EG"), r10 = room(L"10", L"EG"), r1a = room(L"1a", L"EG");
    const KvDbObjectId member = room(L"3", L"EG");
    const KvDbObjectId g = group(L"G1", L"EG", {member, r2});
    // r2 is in the group and chosen directly as well; r10 and r1a are chosen directly.
    Xml xml(write(list({entry(r2, L"EG"), entry(r10, L"EG"), entry(r1a, L"EG")}), list({entry(g, L"EG")})));
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(xml.values("/Drawing/Story[@Name='EG']/Room/@Number"), (std::vector<std::string>{"10", "1a"}));
    EXPECT_EQ(xml.values("/Drawing/Story/Group/Room/@Number"), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(xml.count("//Room[@Number='2']"), 1) << "a member is written inside its group only";
    EXPECT_EQ(xml.count("/Drawing/NotAttached/SubRoomId"), 2) << "the group member chosen directly is no extra";
    EXPECT_EQ(xml.count("/Drawing/NotAttached/SubRoomId[@Handle='0']"), 0);

    // Rooms 2, 10, 1a on their own are written 10, 1a, 2.
    Xml alone(write(list({entry(r2, L"EG"), entry(r10, L"EG"), entry(r1a, L"EG")}), {}, 0, "alone.xml"));
    EXPECT_EQ(alone.values("/Drawing/Story/Room/@Number"), (std::vector<std::string>{"10", "1a", "2"}));
}

TEST_F(AreaEvalXmlTest, NestedGroupsOnceEachAndCyclesEnd) {
    const KvDbObjectId c = group(L"C", L"EG", {room(L"1", L"EG")});
    const KvDbObjectId b = group(L"B", L"EG", {c});
    const KvDbObjectId a = group(L"A", L"EG", {b});
    CString path = CString(dir.file("n.xml").c_str());
    JnUiXMLOutput out(&path, 0, {}, list({entry(a, L"EG"), entry(b, L"EG")}), {}, {});
    ASSERT_EQ(out.subRoomGroups().GetSize(), 3);
    EXPECT_EQ(out.subRoomGroups()[0].handle, a.handle());
    EXPECT_EQ(out.subRoomGroups()[1].handle, b.handle());
    EXPECT_EQ(out.subRoomGroups()[2].handle, c.handle());
    EXPECT_EQ(out.rooms().GetSize(), 1);

    // C holds A: the walk stops at a group already on its way down.
    ZevaDbRoomGroup* open = nullptr;
    ASSERT_EQ(ZevaDbRoomGroup::open(open, c, KvDb::kForWrite), Korv::eOk);
    QzArray<SubRoom> members = open->subRooms();
    SubRoom back;
    back.roomId = a;
    back.handle = a.handle();
    members.Add(back);
    open->setSubRooms(members);
    open->close();
    CString cyclePath = CString(dir.file("c.xml").c_str());
    JnUiXMLOutput cycle(&cyclePath, 0, {}, list({entry(a, L"EG")}), {}, {});
    EXPECT_EQ(cycle.subRoomGroups().GetSize(), 3);
    EXPECT_EQ(cycle.write(), 0);
}

TEST_F(AreaEvalXmlTest, StoryNamingOfNumberAndDescription) {
    const KvDbObjectId id = room(L"101", L"OG");
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
        r->setDescription(L"Living|Kitchen");
        r->close();
    }
    for (bool on : {true, false}) {
        xmltest::setStoryNaming(db, id, on);
        CString path = CString(dir.file("n.xml").c_str());
        JnUiXMLOutput out(&path, 0, list({entry(id, L"OG")}), {}, {}, {});
        ASSERT_EQ(out.rooms().GetSize(), 1);
        EXPECT_STREQ(out.rooms()[0].number.GetString(), on ? L"OG-101" : L"101");
        EXPECT_STREQ(out.rooms()[0].name.GetString(), on ? L"OG-Living Kitchen" : L"Living Kitchen");
    }
}

TEST_F(AreaEvalXmlTest, RoomTotalsAndReductions) {
    // Sub-areas 20 at 100 %, 10 at 50 %, -3 at 0 % (the main area is the first).
    QzArray<RoomSubArea> subs;
    subs.Add(sub('+', 50, 2, 5));
    subs.Add(sub('-', 0, 1, 3));
    const KvDbObjectId id = room(L"1", L"EG", 4, 5, subs);
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
        r->setIsFixedReduction(false);
        r->setPropReduction(3);
        r->close();
    }
    Xml xml(write(list({entry(id, L"EG")}), {}));
    ASSERT_TRUE(xml.ok());
    const std::string t = "/Drawing/Story/Room/TotalRoom/TotalArea";
    EXPECT_EQ(xml.value(t + "[@Type='Living Area']/@SubTotal"), "22");
    EXPECT_EQ(xml.value(t + "[@Type='Living Area']/@LessArea"), "-0.66");
    EXPECT_EQ(xml.value(t + "[@Type='Living Area']/@Total"), "21.34");
    EXPECT_EQ(xml.value(t + "[@Type='Real Area']/@SubTotal"), "30");
    EXPECT_EQ(xml.value(t + "[@Type='Real Area']/@LessArea"), "-0.9");
    EXPECT_EQ(xml.value(t + "[@Type='Real Area']/@Total"), "29.1");
    EXPECT_EQ(xml.value(t + "[@Type='Unfinished Area']/@Total"), "30");
    EXPECT_EQ(xml.count(t + "[@Type='Unfinished Area']/@LessArea"), 0);
    EXPECT_EQ(xml.count("/Drawing/Story/Room/TotalRoom/@Circumference"), 0);
}

TEST_F(AreaEvalXmlTest, NumbersAreWrittenToTheDrawingsDecimals) {
    // 5.80 x 7.70 less 3 %: 44.66 - 1.3398 = 43.3202, written as the forms show it: each part
    // to the precision, the total the sum of the parts written (one decimal: 44.7, 3 % of it
    // 1.341 written -1.3, so 44.7 - 1.3 = 43.4, not the rounded 43.3 under parts that add up
    // to 43.4).
    const KvDbObjectId id = room(L"1", L"EG", 5.8, 7.7);
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
        r->setIsFixedReduction(false);
        r->setPropReduction(3);
        r->close();
    }
    const std::string t = "/Drawing/Story/Room/TotalRoom/TotalArea[@Type='Real Area']";
    for (const auto& [decimals, area, less, total] :
         {std::tuple<double, const char*, const char*, const char*>{2, "44.66", "-1.34", "43.32"},
          {1, "44.7", "-1.3", "43.4"},
          {3, "44.66", "-1.34", "43.32"}}) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(decimals);
        vars->close();
        Xml xml(write(list({entry(id, L"EG")}), {}));
        ASSERT_TRUE(xml.ok());
        EXPECT_EQ(xml.value(t + "/@SubTotal"), area) << decimals;
        EXPECT_EQ(xml.value(t + "/@LessArea"), less) << decimals;
        EXPECT_EQ(xml.value(t + "/@Total"), total) << decimals;
        EXPECT_EQ(xml.value("/Drawing/Story/Room/@Circumference"), "27") << decimals;
    }
}

// The totals add the figures as the file states them: two rooms of 2.50 x 1.75 = 4.375 m2 are
// each written 4.38 (half away from zero, where a plain rounding of the double gives 4.37 or
// 4.38 by its binary rest), so the rooms' total and the story's sums by usage are 8.76, not
// the unrounded 8.75.
TEST_F(AreaEvalXmlTest, TotalsAddTheFiguresAsWritten) {
    const KvDbObjectId a = room(L"1", L"EG", 2.5, 1.75), b = room(L"2", L"EG", 2.5, 1.75);
    Xml xml(write(list({entry(a, L"EG"), entry(b, L"EG")}), {}));
    ASSERT_TRUE(xml.ok());
    const std::string real = "TotalArea[@Type='Real Area']/@Total";
    EXPECT_EQ(xml.value("/Drawing/Story/Room[1]/TotalRoom/" + real), "4.38");
    EXPECT_EQ(xml.value("/Drawing/Story/Room[2]/TotalRoom/" + real), "4.38");
    EXPECT_EQ(xml.value("/Drawing/NotAttached/TotalGroup/" + real), "8.76");
    EXPECT_EQ(xml.values("/Drawing/Story/TotalStory/TotalHeight/TotalAreaType/@Total"),
              std::vector<std::string>({"8.76", "8.76"}));
    EXPECT_EQ(xml.value("/Drawing/Story/TotalStory/TotalAreaType/@Total"), "8.76");
}

TEST_F(AreaEvalXmlTest, DeductionAtHalfCountsHalfInLivingAndNotInUnfinished) {
    QzArray<RoomSubArea> subs;
    subs.Add(sub('-', 50, 2, 2));
    const KvDbObjectId id = room(L"1", L"EG", 4, 5, subs);
    CString path = CString(dir.file("d.xml").c_str());
    JnUiXMLOutput out(&path, 0, list({entry(id, L"EG")}), {}, {}, {});
    ASSERT_EQ(out.rooms().GetSize(), 1);
    EXPECT_DOUBLE_EQ(out.rooms()[0].unfinishedAreaTotal.a, 20.0);
    EXPECT_DOUBLE_EQ(out.rooms()[0].livingAreaTotal.a, 18.0);
}

// Two zones of 1.00 x 1.03 counted half in a room of 4 x 5: 20 - 2 x 1.03 / 2 = 18.97. The
// file states each zone as 1.03, so its half is taken of that; halving first and rounding each
// half (0.515 written 0.52) took 1.04 off, 18.96. The room's stamp gives the same figure.
TEST_F(AreaEvalXmlTest, ZonesCountedHalfAreHalvedAsStatedAndTheRoomGivesOneLivingArea) {
    QzArray<RoomSubArea> subs;
    subs.Add(sub('-', 50, 1, 1.03));
    subs.Add(sub('-', 50, 1, 1.03));
    const KvDbObjectId id = room(L"1", L"EG", 4, 5, subs);
    Xml xml(write(list({entry(id, L"EG")}), {}));
    ASSERT_TRUE(xml.ok());
    const std::string living = "TotalArea[@Type='Living Area']/@Total";
    EXPECT_EQ(xml.value("/Drawing/Story/Room/TotalRoom/" + living), "18.97");
    EXPECT_EQ(xml.value("/Drawing/NotAttached/TotalGroup/" + living), "18.97");
    EXPECT_EQ(xml.values("/Drawing/Story/Room/SubArea/@Area"), std::vector<std::string>({"20", "-1.03", "-1.03"}));
    ZevaDbAreaRoom* r = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(r->livingAreaOfShownParts(1.0, 2), 18.97, 1e-9);
    EXPECT_NEAR(r->livingAreaOfShownParts(1.0, 1), 19.0, 1e-9) << "20 - 2 x 1.0 / 2";
    r->close();
}

// With the areas rounded to steps (0.25, halves up) the file states each room as its stamp does,
// and the parts it lists add up to that figure: the floor area's sub-areas to the room's area
// rounded once, each sub-area's shapes to its line, the step the parts miss by going to the part
// rounding moved furthest the other way (the first on a tie), as the forms print their rows. By
// hand (step figures in brackets):
// - A, 4 x 5 = 20 with five sub-areas: two balconies 1.00 x 1.10 in one (2.20, two shapes), three
//   of 1.00 x 1.10 (1.10 each), a shaft 0.50 x 0.50 taken off (0.25): 20 + 2.20 + 3.30 - 0.25 =
//   25.25 (101 steps). On their own the lines state 20 + 2.25 + 3 x 1.00 - 0.25 = 25.00, a step
//   short: the first 1.10 (0.10 under it, as are the other two) states 1.25. The balconies' two
//   shapes 1.00 + 1.00 miss their 2.25 by a step: the first states 1.25.
// - B, 4 x 5.10 = 20.40 (81.6 steps, 20.50) less 3 %: the stamp rounds 20.40 x 0.97 = 19.788 once,
//   79.152 steps, 19.75; the file took 3 % of the step figure, 0.615 (0.50), and stated 20.00. Now
//   20.50 less 0.75 is 19.75, and so is its living area.
// - C, 2.50 x 1.75 = 4.375 (17.5 steps, 4.50): one part, the same as before.
// The rooms add up to 25.25 + 19.75 + 4.50 = 49.50, in the rooms' total and the story's.
TEST_F(AreaEvalXmlTest, RoundedToStepsTheRoomsPartsAddUpToTheFigureOfItsStamp) {
    setVars(0, 0);
    areastest::roundAreasToSteps(0.25);
    if (HasFatalFailure()) return;
    QzArray<RoomSubArea> many;
    RoomSubArea balconies = sub('+', 100, 1, 1.1);
    QelGeProfile two = box(20, 20, 1, 1.1);
    ASSERT_EQ(two.appendRing(*box(30, 20, 1, 1.1).ringAt(0)), Korv::eOk);
    balconies.profile = two;
    many.Add(balconies);
    for (int k = 0; k < 3; ++k) many.Add(sub('+', 100, 1, 1.1));
    many.Add(sub('-', 100, 0.5, 0.5));
    const KvDbObjectId a = room(L"A", L"EG", 4, 5, many), b = room(L"B", L"EG", 4, 5.1),
                       c = room(L"C", L"EG", 2.5, 1.75);
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, b, KvDb::kForWrite), Korv::eOk);
        r->setIsFixedReduction(false);
        r->setPropReduction(3);
        r->close();
    }
    const struct {
        KvDbObjectId id;
        const char* stamp;
        std::vector<std::string> lines, shapes;
        const char *subTotal, *less, *total;
    } rooms[] = {
        {a,
         "25.25",
         {"20", "2.25", "1.25", "1", "1", "-0.25"},
         {"20", "1.25", "1", "1.25", "1", "1", "-0.25"},
         "25.25",
         "0",
         "25.25"},
        {b, "19.75", {"20.5"}, {"20.5"}, "20.5", "-0.75", "19.75"},
        {c, "4.50", {"4.5"}, {"4.5"}, "4.5", "0", "4.5"},
    };
    Xml xml(write(list({entry(a, L"EG"), entry(b, L"EG"), entry(c, L"EG")}), {}));
    ASSERT_TRUE(xml.ok());
    for (std::size_t i = 0; i < std::size(rooms); ++i) {
        SCOPED_TRACE(i);
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, rooms[i].id, KvDb::kForRead), Korv::eOk);
        CString stamp;
        // The stamp's own call: the room's area rounded once to the step.
        EXPECT_EQ(JnDbAreaRoomManager::instance().formatRoundedValue(3, 0.25, r->area(), stamp), Korv::eOk);
        r->close();
        EXPECT_EQ(std::string(kv::toUtf8(stamp.GetString())), rooms[i].stamp) << "the stamp";
        const std::string room = "/Drawing/Story/Room[" + std::to_string(i + 1) + "]";
        EXPECT_EQ(xml.values(room + "/SubArea/@Area"), rooms[i].lines) << "the sub-area lines";
        EXPECT_EQ(xml.values(room + "/SubArea/SADissection/@Area"), rooms[i].shapes) << "the shapes";
        const std::string real = room + "/TotalRoom/TotalArea[@Type='Real Area']";
        EXPECT_EQ(xml.value(real + "/@SubTotal"), rooms[i].subTotal);
        EXPECT_EQ(xml.value(real + "/@LessArea"), rooms[i].less);
        EXPECT_EQ(xml.value(real + "/@Total"), rooms[i].total) << "the stamp's figure";
        EXPECT_EQ(xml.value(room + "/TotalRoom/TotalArea[@Type='Living Area']/@Total"), rooms[i].total);
    }
    EXPECT_EQ(xml.value("/Drawing/NotAttached/TotalGroup/TotalArea[@Type='Real Area']/@Total"), "49.5");
    EXPECT_EQ(xml.value("/Drawing/Story/TotalStory[@Part='1']/TotalAreaType/@Total"), "49.5") << "the story's sum";
}

TEST_F(AreaEvalXmlTest, GlobalReductionOfAGroup) {
    const KvDbObjectId r = room(L"1", L"EG", 10, 10);
    const KvDbObjectId g = group(L"G", L"EG", {r}, true, 8.0);
    Xml xml(write({}, list({entry(g, L"EG")})));
    ASSERT_TRUE(xml.ok());
    const std::string real = "/Drawing/Story/Group/TotalGroup/TotalArea[@Type='Real Area']";
    EXPECT_EQ(xml.value(real + "/@SubTotal"), "100");
    EXPECT_EQ(xml.value(real + "/@Total"), "92");
    EXPECT_EQ(xml.value(real + "/@LessArea"), "-8");
    const std::string inner = "/Drawing/Story/Group/Room/TotalRoom/TotalArea[@Type='Real Area']";
    EXPECT_EQ(xml.value(inner + "/@Total"), "100");
    EXPECT_EQ(xml.value(inner + "/@LessArea"), "0");
}

TEST_F(AreaEvalXmlTest, GroupAreasAreConvertedLikeTheirRooms) {
    ASSERT_EQ(db->setInsunits(5), Korv::eOk); // centimetres
    const KvDbObjectId r = room(L"1", L"EG", 1000, 1000);
    const KvDbObjectId g = group(L"G", L"EG", {r}, true, 8.0);
    CString path = CString(dir.file("cm.xml").c_str());
    JnUiXMLOutput out(&path, 0, {}, list({entry(g, L"EG")}), {}, {});
    ASSERT_EQ(out.groups().GetSize(), 1);
    const XmlTotalSectors& real = out.groups()[0].totals.realArea;
    EXPECT_NEAR(real.a, 100.0, 1e-6);
    EXPECT_NEAR(real.b, 92.0, 1e-6);
    EXPECT_NEAR(real.c, 8.0, 1e-6);
}

TEST_F(AreaEvalXmlTest, HeightClassSumsAndTheOtherSectorScheme) {
    setVars(0, 1);
    QzArray<RoomSubArea> subs;
    subs.Add(sub('+', 100, 2, 3, 0));                      // 6 below 1.50 m
    const KvDbObjectId id = room(L"1", L"EG", 3, 4, subs); // main 12 above
    {
        ZevaDbAreaRoom* r = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
        r->setHeight(JnDbAreaRoomData::SubAreaData::kAbove150);
        r->setIsFixedReduction(true);
        r->setFixedReduction(0.1);
        r->close();
    }
    CString path = CString(dir.file("h.xml").c_str());
    JnUiXMLOutput out(&path, 0, list({entry(id, L"EG")}), {}, {}, {});
    ASSERT_EQ(out.rooms().GetSize(), 1);
    ASSERT_FALSE(out.sumDissections());
    // The room's reduction is applied once in each sum.
    const XmlTotalStory& t = out.stories()[0].areaTypeTotals;
    ASSERT_EQ(t.highEntries.GetSize(), 1);
    ASSERT_EQ(t.lowEntries.GetSize(), 1);
    ASSERT_EQ(t.sumEntries.GetSize(), 1);
    const double reduction = out.rooms()[0].areaReduction;
    EXPECT_NEAR(t.highEntries[0].a, 12 - reduction, 1e-9);
    EXPECT_NEAR(t.lowEntries[0].a, 6 - reduction, 1e-9);
    EXPECT_NEAR(t.sumEntries[0].a, 18 - reduction, 1e-9);
    EXPECT_EQ(std::wstring(t.highEntries[0].name.GetString()), L"Office");
    ASSERT_EQ(out.write(), 0);
    Xml xml(kv::WinPath::toNative(std::wstring(path.GetString())));
    EXPECT_EQ(xml.count("/Drawing/Story/TotalStory[@Part='1']/TotalHeight"), 3);
    EXPECT_EQ(xml.count("/Drawing/Story/TotalStory[@Part='2']"), 1);
    // One story: its totals stand once, in the story, and the drawing has one room total.
    EXPECT_EQ(xml.count("/Drawing/TotalStory"), 0);
    EXPECT_LE(xml.count("/Drawing/TotalGroup"), 1);

    // Under the 2016 rules a room of sector 'a' counts in no sum, and no c values are written.
    setVars(2, 1);
    JnUiXMLOutput rs(&path, 0, list({entry(id, L"EG")}), {}, {}, {});
    ASSERT_EQ(rs.stories().GetSize(), 1);
    EXPECT_EQ(rs.stories()[0].areaTypeTotals.sumEntries[0].a, 0.0);
    EXPECT_EQ(rs.stories()[0].areaTypeTotals.sumEntries[0].b, 0.0);
    ASSERT_EQ(rs.write(), 0);
    Xml rsXml(kv::WinPath::toNative(std::wstring(path.GetString())));
    EXPECT_EQ(rsXml.count("//@cTotal | //@cArea | //@cVolume | //@NFADivision"), 0);
    EXPECT_EQ(rsXml.count("//TotalStory[@Part='2']"), 0);
}

TEST_F(AreaEvalXmlTest, DissectionFormulasNumberedPerRoom) {
    setVars(0, 0, true, 0.5);
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setLengthPrecision(2);
    vars->close();
    QzArray<RoomSubArea> subs;
    subs.Add(sub('+', 100, 2, 1));
    subs.Add(sub('+', 100, 0.5, 0.5)); // 0.25: below the negligible area
    subs.Add(sub('-', 100, 1, 1));
    const KvDbObjectId a = room(L"1", L"EG", 4, 5, subs, 50);
    const KvDbObjectId b = room(L"2", L"EG", 4, 5, {}, 50);
    CString path = CString(dir.file("f.xml").c_str());
    JnUiXMLOutput out(&path, 0, list({entry(a, L"EG"), entry(b, L"EG")}), {}, {}, {});
    ASSERT_EQ(out.rooms().GetSize(), 2);
    const XmlRoomData& r = out.rooms()[0];
    ASSERT_EQ(r.subAreas.GetSize(), 3) << "the negligible sub-area is left out";
    ASSERT_GE(r.subAreas[0].factorDissections.GetSize(), 1);
    const XmlSubAreaDissection& main = r.subAreas[0].factorDissections[0];
    EXPECT_EQ(std::wstring(main.formula.GetString()).rfind(L"0,50 * (+ ", 0), 0u) << main.formula.GetString();
    EXPECT_NEAR(main.value, r.subAreas[0].dissections[0].value * 0.5, 1e-9);
    std::vector<std::wstring> numbers;
    for (INT_PTR s = 0; s < r.subAreas.GetSize(); ++s)
        for (INT_PTR d = 0; d < r.subAreas[s].factorDissections.GetSize(); ++d)
            numbers.push_back(r.subAreas[s].factorDissections[d].number.GetString());
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], std::to_wstring(i + 1));
    EXPECT_EQ(std::wstring(out.rooms()[1].subAreas[0].factorDissections[0].number.GetString()), L"1");
    // A deduction uses its own sign.
    ASSERT_GE(r.subAreas[2].dissections.GetSize(), 1);
    EXPECT_LT(r.subAreas[2].dissections[0].value, 0.0);
    EXPECT_EQ(std::wstring(r.subAreas[2].dissections[0].formula.GetString()).rfind(L"- ", 0), 0u);
}

TEST_F(AreaEvalXmlTest, SameStoryNameInTwoDrawingsStaysApart) {
    const KvDbObjectId own = room(L"1", L"EG");
    // A second drawing file with a room on a story of the same name.
    const std::string other = dir.native("other.dwg");
    {
        KvDbDatabase side(true, true);
        ASSERT_EQ(side.setInsunits(6), Korv::eOk) << "a metre drawing";
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(box(0, 0, 3, 3));
        r->setRoomNumber(L"9");
        r->setUsageType(L"Office");
        r->setSector(collectionType == 2 ? L'R' : L'a');
        r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(collectionType));
        EXPECT_EQ(r->setLevel(L"EG"), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(&side, r);
        AreaEvalData e;
        e.handle = id.handle();
        EXPECT_EQ(side.saveAs(kv::WinPath::toWindows(other).c_str()), Korv::eOk);
        AreaEvalData file;
        file.xrefName = kv::WinPath::toWindows(other).c_str();
        file.handle = id.handle();
        file.level = L"EG";
        CString path = CString(dir.file("s.xml").c_str());
        JnUiXMLOutput out(&path, 0, list({entry(own, L"EG"), file}), {}, {}, {});
        ASSERT_EQ(out.rooms().GetSize(), 2);
        ASSERT_EQ(out.stories().GetSize(), 2);
        EXPECT_NEAR(out.areaTypeTotals().total.a, 20 + 9, 1e-3) << "both rooms count";
        ASSERT_EQ(out.write(), 0);
        Xml xml(kv::WinPath::toNative(std::wstring(path.GetString())));
        EXPECT_EQ(xml.count("/Drawing/Story/Room"), 2);
    }
}

TEST_F(AreaEvalXmlTest, FailuresWriteNothing) {
    const KvDbObjectId id = room(L"1", L"EG");
    kv::Transcript::instance().clear();
    // No document class: message 4037, nothing written.
    msxml::unregisterClasses();
    int rc = 0;
    const std::string none = write(list({entry(id, L"EG")}), {}, 0, "none.xml", &rc);
    msxml::registerClasses();
    EXPECT_LT(rc, 0);
    EXPECT_FALSE(std::filesystem::exists(none));
    EXPECT_NE(transcript().find(zeva::areas::text(4037).GetString()), std::wstring::npos);

    // A failed insertion: message 4038, nothing saved.
    msxml::setInsertRefusal([](const std::wstring& name) { return name == L"SubArea"; });
    const std::string refused = write(list({entry(id, L"EG")}), {}, 0, "refused.xml", &rc);
    msxml::setInsertRefusal(nullptr);
    EXPECT_LT(rc, 0);
    EXPECT_FALSE(std::filesystem::exists(refused));

    // A missing folder: message 4036, 1, no file and no temporary file.
    const std::string missing = write(list({entry(id, L"EG")}), {}, 0, "missing/a.xml", &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(missing).parent_path()));

    // An erased room and an entry whose object cannot be opened are skipped.
    const KvDbObjectId gone = room(L"2", L"EG");
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, gone, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    CString path = CString(dir.file("skip.xml").c_str());
    AreaEvalData broken;
    broken.level = L"EG";
    // A drawing file that cannot be read, and a volume entry that is no volume room.
    AreaEvalData unreadable = entry(id, L"EG");
    unreadable.objectId = KvDbObjectId();
    unreadable.xrefName = dir.file("nothing.dwg").c_str();
    QzArray<VolumeEvalData> volumes;
    VolumeEvalData notAVolume;
    notAVolume.objectId = id;
    notAVolume.story = L"EG";
    volumes.Add(notAVolume);
    JnUiXMLOutput out(&path, 0, list({entry(id, L"EG"), entry(gone, L"EG"), broken, unreadable}), {}, volumes, {});
    EXPECT_EQ(out.rooms().GetSize(), 1);
    EXPECT_EQ(out.roomRefs().GetSize(), 1) << "no reference of handle 0";
    ASSERT_EQ(out.grvData().GetSize(), 1);
    EXPECT_EQ(out.grvData()[0].subVolumes.GetSize(), 0);
    EXPECT_EQ(out.write(), 0);
    Xml xml(kv::WinPath::toNative(std::wstring(path.GetString())));
    EXPECT_EQ(xml.count("/Drawing/Story/Room"), 1);
    EXPECT_EQ(xml.value("/Drawing/GRV/Story/GrossVolume/TotalGRV/@Total"), "0");
}

TEST(AreaEvalXmlCom, ComIsEndedOnlyAfterItBegan) {
    // The output begins and ends COM around its own use: the depth is restored.
    const int before = kvcom::apartmentDepth();
    {
        CString path(L"Z:\\tmp\\never.xml");
        JnUiXMLOutput out(&path, 0, {}, {}, {}, {});
        EXPECT_EQ(kvcom::apartmentDepth(), before + 1);
    }
    EXPECT_EQ(kvcom::apartmentDepth(), before);
}

} // namespace

namespace {

using FloorPlan = JnDbFloorPlanAreaDwgData;

FloorPlan plan(const wchar_t* name, wchar_t category, double area, const CString& story) {
    FloorPlan p;
    p.name = name;
    p.areaClass = category;
    p.area = area;
    p.story = story;
    return p;
}

class FloorAreaXmlTest : public AreaEvalXmlTest {
protected:
    KvDbObjectId floorArea(KvDbDatabase* in, const QzArray<FloorPlan>& gfa, const QzArray<FloorPlan>& cfa, bool autoN,
                           const QzArray<JnDbFloorPlanAreaExtData>& taken = {}) {
        auto* f = new ZevaDbFloorArea;
        JnDbAreaFloorData::FloorArea g, c;
        g.dwgData = gfa;
        g.extData = taken;
        c.dwgData = cfa;
        JnDbAreaFloorData::FloorAreaNFA n;
        n.byDifference = autoN ? 1 : 0;
        f->setGFA(g);
        f->setCFA(c);
        f->setNFA(n);
        return testkit::addEntity(in, f);
    }
    CString noStory() const { return zeva::areas::qntDbText(5039); }
    // The rooms 1 x 2.004 and 1 x 3.004 on no story, their first corners at (x, y) and (x + 2, y),
    // in `in`: they state 2 + 3 = 5, though 5.008 rounds to 5.01.
    void netRooms(KvDbDatabase* in, double x, double y) {
        for (int k = 0; k < 2; ++k) {
            auto* r = new ZevaDbAreaRoom;
            r->setProfile(box(x + 2.0 * k, y, 1.0, k == 0 ? 2.004 : 3.004));
            r->setRoomNumber(k == 0 ? L"1" : L"2");
            r->setSector(L'a');
            r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(collectionType));
            (void)testkit::addEntity(in, r);
        }
    }
};

TEST_F(FloorAreaXmlTest, ComputedNetAreaTotalsAndShares) {
    setVars(2, 0);
    QzArray<FloorPlan> gfa, cfa;
    gfa.Add(plan(L"1", L'R', 120, noStory()));
    gfa.Add(plan(L"2", L'S', 30, noStory()));
    cfa.Add(plan(L"3", L'R', 15, noStory()));
    (void)floorArea(db, gfa, cfa, true);
    const std::string file = write({}, {});
    Xml xml(file);
    ASSERT_TRUE(xml.ok());
    ASSERT_EQ(xml.count("/Drawing/RFL/Story"), 1);
    const std::string story = "/Drawing/RFL/Story";
    const std::string nfa = zeva::areas::text(1894).IsEmpty() ? "" : kv::toUtf8(zeva::areas::text(1894).GetString());
    EXPECT_EQ(xml.value(story + "/FloorArea[last()]/@Area"), "135");
    EXPECT_EQ(xml.value(story + "/FloorArea[last()]/@Sector"), "a");
    EXPECT_EQ(xml.value(story + "/TotalRFL[1]/@Type"), nfa);
    EXPECT_EQ(xml.value(story + "/TotalRFL[1]/Distribution[1]/@RArea"), "135");
    EXPECT_EQ(xml.value(story + "/TotalRFL[1]/Distribution[1]/@SArea"), "0");
    EXPECT_EQ(xml.value(story + "/TotalRFL[1]/Distribution[1]/@Total"), "135");
    EXPECT_EQ(xml.value(story + "/TotalRFL[1]/Distribution[2]/@RArea"), "90");
    EXPECT_EQ(xml.value(story + "/TotalRFL[2]/Distribution[2]/@RArea"), "10");
    EXPECT_EQ(xml.value(story + "/TotalRFL[3]/Distribution[2]/@RArea"), "80");
    EXPECT_EQ(xml.value(story + "/TotalRFL[3]/Distribution[2]/@SArea"), "20");
    EXPECT_EQ(xml.count("//@cArea"), 0);
    // GFA plans are listed by descending name.
    EXPECT_EQ(xml.values(story + "/FloorArea/@Area"), (std::vector<std::string>{"15", "30", "120", "135"}));
}

// A computed net area states the rooms' figures, as the forms print them, and the construction
// line what the gross area leaves. Rooms 1 x 2.004 and 1 x 3.004 state 2.00 and 3.00 (5.00; 5.008
// rounds to 5.01), BGF 10, KGF 10 - 5.008 = 4.992: before, KGF 4.99 and NRF 10 - 4.99 = 5.01; now
// NRF 5 and KGF 5, beside the origin and in surveyor's coordinates.
struct XmlNetCase {
    const char* name;
    double x, y;
};
void PrintTo(const XmlNetCase& c, std::ostream* os) { *os << c.name; }

class FloorAreaXmlNetTest : public FloorAreaXmlTest, public ::testing::WithParamInterface<XmlNetCase> {};

TEST_P(FloorAreaXmlNetTest, AComputedNetAreaIsTheRoomsFiguresAndConstructionTakesTheRest) {
    netRooms(db, GetParam().x, GetParam().y);
    QzArray<FloorPlan> gfa, cfa;
    gfa.Add(plan(L"1", L'a', 10, noStory()));
    cfa.Add(plan(L"2", L'a', 4.992, noStory()));
    (void)floorArea(db, gfa, cfa, true);
    Xml xml(write({}, {}));
    ASSERT_TRUE(xml.ok());
    const std::string story = "/Drawing/RFL/Story";
    EXPECT_EQ(xml.values(story + "/FloorArea/@Area"), (std::vector<std::string>{"5", "10", "5"}));
    EXPECT_EQ(xml.value(story + "/TotalRFL[1]/Distribution[1]/@Total"), "5") << "NRF";
    EXPECT_EQ(xml.value(story + "/TotalRFL[2]/Distribution[1]/@Total"), "5") << "KGF";
    EXPECT_EQ(xml.value(story + "/TotalRFL[3]/Distribution[1]/@Total"), "10") << "BGF";
}

INSTANTIATE_TEST_SUITE_P(Sites, FloorAreaXmlNetTest,
                         ::testing::Values(XmlNetCase{"Origin", 0, 0}, XmlNetCase{"FarOut", 3500000, 5800000}),
                         [](const ::testing::TestParamInfo<XmlNetCase>& info) { return info.param.name; });

// The same story read from another drawing that the working drawing's floor area lists: its
// computed NRF is that drawing's rooms as stated, 2 + 3 = 5, and its wall line states what the BGF
// leaves, 10 - 5 = 5. Before, a floor area of another drawing kept 10 - 4.99 = 5.01 and KGF 4.99.
// The working drawing's own story (BGF 20, KGF 4, no rooms) keeps its computed 16.
TEST_P(FloorAreaXmlNetTest, AComputedNetAreaOfAnotherDrawingIsThatDrawingsRooms) {
    const std::string folder = dir.native("other");
    std::filesystem::create_directories(folder);
    JnDbFloorPlanAreaExtData listed;
    listed.path = kv::WinPath::toWindows(folder + "/other.dwg").c_str();
    {
        KvDbDatabase other(true, true);
        ASSERT_EQ(other.setInsunits(6), Korv::eOk);
        netRooms(&other, GetParam().x, GetParam().y);
        QzArray<FloorPlan> gfa, cfa;
        gfa.Add(plan(L"1", L'a', 10, noStory()));
        cfa.Add(plan(L"2", L'a', 4.992, noStory()));
        listed.floorAreaHandle = floorArea(&other, gfa, cfa, true).handle();
        ASSERT_EQ(other.saveAs(listed.path.GetString()), Korv::eOk);
    }
    QzArray<FloorPlan> gfa, cfa;
    gfa.Add(plan(L"3", L'a', 20, noStory()));
    cfa.Add(plan(L"4", L'a', 4, noStory()));
    QzArray<JnDbFloorPlanAreaExtData> taken;
    taken.Add(listed);
    (void)floorArea(db, gfa, cfa, true, taken);
    Xml xml(write({}, {}));
    ASSERT_TRUE(xml.ok());
    ASSERT_EQ(xml.count("/Drawing/RFL/Story"), 2) << "the working drawing's story, then the other's";
    const std::string mine = "/Drawing/RFL/Story[1]", theirs = "/Drawing/RFL/Story[2]";
    EXPECT_EQ(xml.values(theirs + "/FloorArea/@Area"), (std::vector<std::string>{"5", "10", "5"}));
    EXPECT_EQ(xml.value(theirs + "/TotalRFL[1]/Distribution[1]/@Total"), "5") << "NRF";
    EXPECT_EQ(xml.value(theirs + "/TotalRFL[2]/Distribution[1]/@Total"), "5") << "KGF";
    EXPECT_EQ(xml.value(theirs + "/TotalRFL[3]/Distribution[1]/@Total"), "10") << "BGF";
    EXPECT_EQ(xml.value(mine + "/TotalRFL[1]/Distribution[1]/@Total"), "16") << "the working drawing's NRF";
}

TEST_F(FloorAreaXmlTest, AreasOfACentimetreDrawingAreConverted) {
    ASSERT_EQ(db->setInsunits(5), Korv::eOk);
    QzArray<FloorPlan> gfa;
    gfa.Add(plan(L"1", L'a', 250000, noStory()));
    (void)floorArea(db, gfa, {}, false);
    CString path = CString(dir.file("u.xml").c_str());
    JnUiXMLOutput out(&path, 0, {}, {}, {}, {});
    ASSERT_EQ(out.rflData().GetSize(), 1);
    ASSERT_GE(out.rflData()[0].floorAreas.GetSize(), 1);
    EXPECT_NEAR(out.rflData()[0].floorAreas[0].area, 25.0, 1e-9);
    EXPECT_NEAR(out.rflData()[0].totals[2].first.a, 25.0, 1e-9);
}

TEST_F(FloorAreaXmlTest, DrawingsAreWalkedBreadthFirstEachOnce) {
    const std::string folder = dir.native("X");
    std::filesystem::create_directories(folder);
    auto winPath = [&](const char* name) { return CString(kv::WinPath::toWindows(folder + "/" + name).c_str()); };
    // C, then B (taking from A in other letter case, and from C), then A (taking from B).
    auto side = [&](const char* name, const QzArray<JnDbFloorPlanAreaExtData>& taken) {
        KvDbDatabase other(true, true);
        EXPECT_EQ(other.setInsunits(6), Korv::eOk);
        QzArray<FloorPlan> gfa;
        gfa.Add(plan(L"1", L'a', 10, noStory()));
        const KvDbObjectId id = floorArea(&other, gfa, {}, false, taken);
        EXPECT_EQ(other.saveAs(winPath(name).GetString()), Korv::eOk);
        return id.handle();
    };
    JnDbFloorPlanAreaExtData fromC;
    fromC.path = winPath("c.dwg");
    fromC.floorAreaHandle = side("c.dwg", {});
    QzArray<FloorPlan> own;
    own.Add(plan(L"1", L'a', 10, noStory()));
    const KvDbObjectId ownArea = floorArea(db, own, {}, false);
    run("@saveas " + kv::toUtf8(winPath("a.dwg").GetString()) + "\n");
    CString upper = winPath("a.dwg");
    upper.MakeUpper();
    JnDbFloorPlanAreaExtData fromA;
    fromA.path = upper;
    fromA.floorAreaHandle = ownArea.handle();
    QzArray<JnDbFloorPlanAreaExtData> takenByB;
    takenByB.Add(fromA);
    takenByB.Add(fromC);
    JnDbFloorPlanAreaExtData fromB;
    fromB.path = winPath("b.dwg");
    fromB.floorAreaHandle = side("b.dwg", takenByB);
    {
        ZevaDbFloorArea* area = nullptr;
        ASSERT_EQ(ZevaDbFloorArea::open(area, ownArea, KvDb::kForWrite), Korv::eOk);
        JnDbAreaFloorData::FloorArea g = area->getGFA();
        g.extData.Add(fromB);
        area->setGFA(g);
        area->close();
    }
    CString path = CString(dir.file("w.xml").c_str());
    JnUiXMLOutput out(&path, 0, {}, {}, {}, {});
    ASSERT_EQ(out.rflDwgs().GetSize(), 3);
    EXPECT_TRUE(out.rflDwgs()[0].dwgName.CompareNoCase(winPath("a.dwg")) == 0);
    EXPECT_TRUE(out.rflDwgs()[1].dwgName.CompareNoCase(winPath("b.dwg")) == 0);
    EXPECT_TRUE(out.rflDwgs()[2].dwgName.CompareNoCase(winPath("c.dwg")) == 0);
    EXPECT_EQ(out.rflData().GetSize(), 3) << "one story of each drawing";
}

} // namespace

namespace {

class GrossVolumeXmlTest : public AreaEvalXmlTest {
protected:
    // A box volume room of w × d × h at the origin, with its finishing allowance.
    KvDbObjectId volumeRoom(double w, double d, double h, double finishing, bool fixed, wchar_t sector = L'a') {
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{0, 0}, {w, 0}, {w, d}, {0, d}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        outline->setClosed(true);
        const KvDbObjectId outlineId = testkit::addEntity(db, outline);
        JnDbVolumeRoomData data;
        data.setHeight(h);
        data.setStory(L"EG");
        data.setSector(sector);
        data.setDescription(L"Hall");
        data.setMainVolName(L"Main");
        data.setFixedFinishing(fixed);
        if (fixed) data.setFixedFinishingVal(finishing);
        else data.setFinishing(finishing);
        QelDbMassGroup* group = nullptr;
        EXPECT_EQ(JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(data, group, outlineId, KvGeMatrix3d()),
                  Korv::eOk);
        if (group == nullptr) return KvDbObjectId();
        const KvDbObjectId id = group->objectId();
        group->close();
        return id;
    }
    void cut(const KvDbObjectId& id, double x, double y, double side, double h) {
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(kvdbOpenObject(group, id, KvDb::kForWrite), Korv::eOk);
        JnDbVolumeRoomData data;
        ASSERT_EQ(JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, data), Korv::eOk);
        JnDbVolumeRoomData::SubVolumeData s;
        s.name = L"Shaft";
        s.height = h;
        s.operation = '-';
        s.profile = new QelGeProfile(box(x, y, side, side));
        s.state = JnDbVolumeRoomData::SubVolumeData::kNew;
        QzArray<JnDbVolumeRoomData::SubVolumeData> subs = data.subVolumes();
        subs.Add(s);
        data.setSubVolumes(subs);
        EXPECT_EQ(JnDbVolumeRoomManager::instance()->setVolumeRoomData(group, data), Korv::eOk);
        group->close();
    }
    JnUiXMLOutput* output(const KvDbObjectId& id) {
        QzArray<VolumeEvalData> list;
        VolumeEvalData e;
        e.objectId = id;
        e.handle = id.handle();
        e.story = L"EG";
        list.Add(e);
        mPath = CString(dir.file("v.xml").c_str());
        mOut = std::make_unique<JnUiXMLOutput>(&mPath, 0, QzArray<AreaEvalData>(), QzArray<AreaEvalData>(), list,
                                               QzArray<VolumeEvalData>());
        return mOut.get();
    }
    CString mPath;
    std::unique_ptr<JnUiXMLOutput> mOut;
};

TEST_F(GrossVolumeXmlTest, FixedFinishingGrowsTheSolid) {
    JnUiXMLOutput* out = output(volumeRoom(10, 5, 3, 0.1, true));
    ASSERT_EQ(out->grvData().GetSize(), 1);
    ASSERT_EQ(out->grvData()[0].subVolumes.GetSize(), 1);
    const XmlSubVolume& row = out->grvData()[0].subVolumes[0];
    EXPECT_NEAR(row.volume, 159.12, 1e-6);
    EXPECT_NEAR(row.area, 53.04, 1e-6);
    EXPECT_NEAR(row.height, 3.0, 1e-9);
    EXPECT_TRUE(row.isFixedFinishing);
    EXPECT_EQ(out->grvData()[0].storyIndex, 0);
    ASSERT_EQ(out->write(), 0);
    Xml xml(kv::WinPath::toNative(std::wstring(mPath.GetString())));
    EXPECT_EQ(xml.value("/Drawing/GRV/Story/GrossVolume/SubVolume/@IsFixedFinishing"), "1");
    EXPECT_EQ(xml.value("/Drawing/GRV/TotalGRV/@Total"), xml.value("/Drawing/GRV/Story/TotalGRV/@Total"));
}

TEST_F(GrossVolumeXmlTest, PercentageAndACutSubVolume) {
    const KvDbObjectId id = volumeRoom(10, 5, 3, 5, false);
    cut(id, 1, 1, 2, 3);
    JnUiXMLOutput* out = output(id);
    ASSERT_EQ(out->grvData().GetSize(), 1);
    const XmlGRVData& v = out->grvData()[0];
    ASSERT_EQ(v.subVolumes.GetSize(), 2);
    EXPECT_NEAR(v.subVolumes[0].volume, 157.5, 1e-6);
    EXPECT_NEAR(v.subVolumes[0].area, 52.5, 1e-6);
    EXPECT_NEAR(v.subVolumes[0].height, 3.0, 1e-9);
    EXPECT_NEAR(v.subVolumes[1].volume, -11.4, 1e-6);
    EXPECT_NEAR(v.subVolumes[1].area, 3.8, 1e-6);
    EXPECT_NEAR(v.subVolumes[1].height, 3.0, 1e-9);
    EXPECT_NEAR(v.total.a, 146.1, 1e-6);
    EXPECT_NEAR(out->grvTotal().a, 146.1, 1e-6);
    EXPECT_STREQ(out->grvTotal().name.GetString(), L"Sum");
}

// The totals add the sub-volumes as the file prints them (two decimals): a main volume of
// 10.004 x 3 x 1 = 30.012 prints 30.01, a shaft of 0.1 x 0.1 x 0.6 = 0.006 prints -0.01; the
// volume's, the storey's and the drawing's totals 30.01 - 0.01 = 30.00, not the 30.006 of the
// unrounded volumes (30.01).
TEST_F(GrossVolumeXmlTest, TheTotalsAddTheSubVolumesAsPrinted) {
    const KvDbObjectId id = volumeRoom(10.004, 3, 1, 0, false);
    cut(id, 1, 1, 0.1, 0.6);
    JnUiXMLOutput* out = output(id);
    ASSERT_EQ(out->write(), 0);
    Xml xml(kv::WinPath::toNative(std::wstring(mPath.GetString())));
    EXPECT_EQ(xml.values("/Drawing/GRV/Story/GrossVolume/SubVolume/@Volume"),
              (std::vector<std::string>{"30.01", "-0.01"}));
    for (const char* total : {"/Drawing/GRV/Story/GrossVolume/TotalGRV/@Total", "/Drawing/GRV/Story/TotalGRV/@Total",
                              "/Drawing/GRV/TotalGRV/@Total"})
        EXPECT_EQ(xml.value(total), "30") << total;
}

// A sub-volume whose section has an arc is measured on the prism of that section,
// faceted finely: even a member solid of 20 chords a turn (46.429) gives the volume
// of the exact outline, 4.00 x 3.00 with a half circle of radius 1.50, 3.00 high.
TEST_F(GrossVolumeXmlTest, ASubVolumeWithAnArcedSectionIsMeasuredOnItsFacetedPrism) {
    const KvDbObjectId id = volumeRoom(10, 8, 3, 0, false);
    {
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(kvdbOpenObject(group, id, KvDb::kForWrite), Korv::eOk);
        JnDbVolumeRoomData data;
        ASSERT_EQ(JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, data), Korv::eOk);
        JnDbVolumeRoomData::SubVolumeData s;
        s.name = L"Bay";
        s.height = 3.0;
        s.operation = '+';
        s.state = JnDbVolumeRoomData::SubVolumeData::kNew;
        KvArray<KvGePoint2d> points;
        KvArray<double> bulges;
        for (const auto& v :
             {std::pair<KvGePoint2d, double>{{12, 1}, 0.0}, {{16, 1}, 1.0}, {{16, 4}, 0.0}, {{12, 4}, 0.0}}) {
            points.append(v.first);
            bulges.append(v.second);
        }
        s.profile = new QelGeProfile;
        ASSERT_EQ(s.profile->appendRing(new QelGeRing(points, bulges)), Korv::eOk);
        QzArray<JnDbVolumeRoomData::SubVolumeData> subs;
        subs.Add(s);
        data.setSubVolumes(subs);
        ASSERT_EQ(JnDbVolumeRoomManager::instance()->setVolumeRoomData(group, data), Korv::eOk);
        // The member's solid made coarse: the prism of its outline at 20 chords a turn.
        const KvDbObjectIdArray members = group->memberIds();
        group->close();
        ASSERT_EQ(members.length(), 2);
        QelDbMassElem* member = nullptr;
        ASSERT_EQ(kvdbOpenObject(member, members[1], KvDb::kForWrite), Korv::eOk);
        Volumod::Body local;
        ASSERT_EQ(member->bodyLocal(local), Korv::eOk);
        const Volumod::Interval3d box = local.interval();
        const Volumod::Point3d pts[4] = {{box.lower().x, box.lower().y, box.lower().z},
                                         {box.lower().x + 4, box.lower().y, box.lower().z},
                                         {box.lower().x + 4, box.upper().y, box.lower().z},
                                         {box.lower().x, box.upper().y, box.lower().z}};
        Volumod::PolygonVertexData arc(Volumod::PolygonVertexData::kArc3d,
                                       Volumod::Circle3d(pts[1], pts[2], Volumod::Vector3d(0, 0, 1), 1.5, false), 20);
        arc.bulge = 1.0;
        Volumod::PolygonVertexData* data4[4] = {nullptr, &arc, nullptr, nullptr};
        const Volumod::Body coarse = Volumod::Body::extrusion(pts, data4, 4, Volumod::Vector3d(0, 0, 3));
        ASSERT_NEAR(coarse.volume(), 46.429, 1e-3);
        ASSERT_EQ(member->setBody(coarse), Korv::eOk);
        member->close();
    }
    JnUiXMLOutput* out = output(id);
    ASSERT_EQ(out->grvData().GetSize(), 1);
    const XmlGRVData& v = out->grvData()[0];
    ASSERT_EQ(v.subVolumes.GetSize(), 2);
    const double exact = 3.0 * (12.0 + 1.125 * 3.14159265358979323846);
    EXPECT_NEAR(v.subVolumes[1].volume, exact, 1e-3) << "2000 chords a turn lose about 2e-5";
    EXPECT_NEAR(v.subVolumes[1].area, exact / 3.0, 1e-6) << "the section keeps the arc";
    EXPECT_NEAR(v.subVolumes[1].height, 3.0, 1e-3);
}

TEST_F(GrossVolumeXmlTest, WithAFixedFinishingASubVolumeOfAtMostOneCentimetreHasNoShare) {
    const KvDbObjectId id = volumeRoom(10, 5, 3, 0.1, true);
    cut(id, 1, 1, 0.005, 3);
    JnUiXMLOutput* out = output(id);
    ASSERT_EQ(out->grvData().GetSize(), 1);
    ASSERT_EQ(out->grvData()[0].subVolumes.GetSize(), 2);
    EXPECT_NEAR(out->grvData()[0].subVolumes[1].volume, 0.0, 1e-12) << "without the size test: -0.000075";
}

TEST_F(GrossVolumeXmlTest, APartMergedIntoTheMainVolumeGivesNoRow) {
    const KvDbObjectId id = volumeRoom(10, 5, 3, 0, false);
    {
        // A 1 × 1 × 1 part beside the main volume, tagged as part of it.
        auto* part = new QelDbMassElem;
        ASSERT_EQ(part->setBox(1, 1, 1), Korv::eOk);
        ASSERT_EQ(part->setEcs(KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0))), Korv::eOk);
        const KvDbObjectId partId = testkit::addEntity(db, part);
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, partId, KvDb::kForWrite), Korv::eOk);
        resbuf* chain = kvutBuildList(70, 1, 0);
        EXPECT_EQ(QzVoDRecordManager::instance().setXRecord(obj, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
        kvutRelRb(chain);
        obj->close();
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(kvdbOpenObject(group, id, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(group->addMember(partId, QelDbMassGroup::kAdd), Korv::eOk);
        group->close();
    }
    JnUiXMLOutput* out = output(id);
    ASSERT_EQ(out->grvData().GetSize(), 1);
    ASSERT_EQ(out->grvData()[0].subVolumes.GetSize(), 1) << "the merged part has no row";
    EXPECT_NEAR(out->grvData()[0].subVolumes[0].volume, 150.0 + 1.0, 1e-6) << "the volume of the union";
}

TEST_F(GrossVolumeXmlTest, ACentimetreDrawingIsConvertedAndAFlatMemberStaysFinite) {
    ASSERT_EQ(db->setInsunits(5), Korv::eOk);
    JnUiXMLOutput* out = output(volumeRoom(100, 100, 300, 10, true));
    ASSERT_EQ(out->grvData().GetSize(), 1);
    const XmlSubVolume& row = out->grvData()[0].subVolumes[0];
    EXPECT_NEAR(row.finishing, 0.1, 1e-12);
    EXPECT_NEAR(row.height, 3.0, 1e-9);
    EXPECT_NEAR(row.area, 1.2 * 1.2, 1e-9);
    ASSERT_EQ(out->write(), 0);
    const std::string text = evalFileText(kv::WinPath::toNative(std::wstring(mPath.GetString())));
    EXPECT_EQ(text.find("NaN"), std::string::npos);
    EXPECT_EQ(text.find("INF"), std::string::npos);
}

} // namespace

namespace {
// A gross volume that reaches up to the roof over it is bounded by the roof's outer face. Where the
// modeler refuses that cut (here every boolean is made to fail) the row keeps the volume up to the
// height given, 4 x 3 x 4 = 48, and the user is told which volume's figure that is, by its name
// and its storey's; the command counts as refused.
TEST_F(GrossVolumeXmlTest, ARoofCutTheModelerRefusesKeepsTheGivenHeightAndSaysWhichVolume) {
    const KvDbObjectId id = volumeRoom(4, 3, 4, 0, false);
    // A saddle over the 4 x 3 volume: eaves at y -0.5 and 3.5, plate 0.5, 45 degrees, gables at
    // both x ends; its ridge at 2.5 lies below the volume's top.
    auto* roof = new QelDbRoof;
    QelRoofEdge slope, gable;
    slope.slope = 0.7853981633974483;
    gable.gable = true;
    gable.slope = slope.slope;
    ASSERT_EQ(roof->set({{-0.5, -0.5}, {4.5, -0.5}, {4.5, 3.5}, {-0.5, 3.5}}, {slope, gable, slope, gable}, 0.5),
              Korv::eOk);
    testkit::addEntity(db, roof);
    const int refusedBefore = kv::refusedCommandCount();
    Volumod::testing::failNextBooleans(1000000);
    JnUiXMLOutput* out = output(id);
    Volumod::testing::failNextBooleans(0);
    ASSERT_EQ(out->grvData().GetSize(), 1);
    ASSERT_EQ(out->grvData()[0].subVolumes.GetSize(), 1);
    EXPECT_NEAR(out->grvData()[0].subVolumes[0].volume, 48.0, 1e-6);
    CString expected;
    expected.Format(zeva::areas::text(4067).GetString(), L"Hall", L"EG");
    ASSERT_FALSE(expected.IsEmpty());
    EXPECT_NE(transcript().find(expected.GetString()), std::wstring::npos) << transcript();
    EXPECT_NE(transcript().find(L"\"Hall\" im Geschoss \"EG\""), std::wstring::npos) << "the volume and storey named";
    EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1) << "counted as refused: a script run does not succeed";
}
} // namespace

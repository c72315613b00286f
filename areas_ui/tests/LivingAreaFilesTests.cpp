// One room, one living area in every file: the room's stamp figure, the area XML, the living-area
// form, its calculation form and the 2. BV form give each room the same figure, and every form's
// printed rows add up to the total it prints under them, beside the origin, far out and turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AreasUiTestSupport.h"
#include "TemplateOutputTestSupport.h"
#include "ZevaAreasUi/JnOutput2BVTemplate.h"
#include "ZevaAreasUi/JnUiFormWoflOutput.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "xlauto/xlauto.h"

namespace {

using templatetest::OpenWorkbook;
using templatetest::SheetCells;

// Where a room stands: turned about the origin, then moved.
struct Place {
    const char* name;
    double degrees, dx, dy;
    KvGePoint2d at(double x, double y) const {
        const double a = degrees * M_PI / 180.0;
        return {x * std::cos(a) - y * std::sin(a) + dx, x * std::sin(a) + y * std::cos(a) + dy};
    }
    // The w x h rectangles with their first corners at the given points, one ring each.
    QelGeProfile boxes(std::initializer_list<KvGePoint2d> corners, double w, double h) const {
        QelGeProfile profile;
        for (const KvGePoint2d& c : corners) {
            KvArray<KvGePoint2d> pts;
            for (const KvGePoint2d& p : {at(c.x, c.y), at(c.x + w, c.y), at(c.x + w, c.y + h), at(c.x, c.y + h)})
                pts.append(p);
            EXPECT_EQ(profile.appendRing(QelGeRing(pts)), Korv::eOk);
        }
        return profile;
    }
};

struct Zone {
    char sign;
    unsigned short percent;
    std::vector<KvGePoint2d> corners; // one band per corner
    double w, h;
};

class LivingAreaFilesTest : public templatetest::TemplateOutputTest {
protected:
    void TearDown() override {
        xlauto::quitAll();
        TemplateOutputTest::TearDown();
    }
    KvDbObjectId placedRoom(const Place& place, double w, double h, const std::vector<Zone>& zones, double reduction) {
        QzArray<templatetest::SubArea> subs;
        for (const Zone& z : zones) {
            templatetest::SubArea s;
            s.name = L"Zone";
            s.sign = z.sign;
            s.accountability = z.percent;
            QelGeProfile profile;
            for (const KvGePoint2d& c : z.corners) {
                const QelGeProfile band = place.boxes({c}, z.w, z.h);
                EXPECT_EQ(profile.appendRing(*band.ringAt(0)), Korv::eOk);
            }
            s.profile = profile;
            subs.Add(s);
        }
        const KvDbObjectId id = room(L"1", L"DG", w, h, subs);
        ZevaDbAreaRoom* r = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForWrite), Korv::eOk);
        if (r != nullptr) {
            r->setProfile(place.boxes({{0, 0}}, w, h));
            r->setSubAreas(subs);
            r->setPropReduction(reduction);
            r->close();
        }
        return id;
    }
    CString formTemplate(unsigned sheetText) {
        const char* name = sheetText == 8073 ? "wofl.xlt" : "living.xlt";
        lxw_workbook* wb = workbook_new(dir.native(name).c_str());
        lxw_worksheet* ws = workbook_add_worksheet(wb, templatetest::utf8(zeva::areas::text(sheetText)).c_str());
        worksheet_write_string(ws, 4, 1, templatetest::utf8(zeva::areas::text(8035)).c_str(), nullptr);
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return CString(dir.file(name).c_str());
    }
    static std::wstring t(unsigned id) { return zeva::areas::text(id).GetString(); }
    double xmlLiving(const QzArray<AreaEvalData>& rooms) {
        CString path(dir.file("Plan_Fla.xml").c_str());
        JnUiXMLOutput out(&path, 0, rooms, {}, {}, {});
        EXPECT_EQ(out.write(), 0);
        const std::vector<std::string> v =
            xmltest::xpathValues(kv::WinPath::toNative(std::wstring(path.GetString())),
                                 "/Drawing/Story/Room/TotalRoom/TotalArea[@Type='Living Area']/@Total");
        return v.size() == 1 ? std::stod(v[0]) : -1.0;
    }
};

// Rooms with zones under sloped ceilings and other parts, each figure by hand (two decimals,
// half away from zero; a zone's share is taken of its area as shown, the room's sum shown once):
// - attic 11.70 x 5.70 = 66.69; below 1 m two bands 0.392820 x 5.70 = 2.239074 (2.24) left out,
//   1 m to 2 m two bands 1.732051 x 5.70 = 9.872691 (9.87) counted half: 66.69 - 2 x 2.24 - 2 x
//   9.87 / 2 = 52.34. Each band's half, 4.936345, prints -4.94; two of them take 9.88 off and the
//   rows added to 52.33, so one prints -4.93. The living-area form: 66.69 - 14.35 (4.478148 +
//   9.872691 = 14.350839) = 52.34.
// - two balconies 1.00 x 1.03 counted half beside a 4 x 5 room: 20 + 2 x 1.03 / 2 = 21.03; their
//   shares 0.515 print 0.52 each, 21.04 in all, so one prints 0.51. The form adds them to the
//   area: 20 + 1.03 = 21.03, no deduction.
// - two shafts 1.00 x 1.004 deducted in full from 4 x 5: 20 - 1.00 - 1.00 = 18.00; the form's
//   deduction 2.008 rounded as a whole printed 2.01 and 17.99, now 2.00 and 18.00.
// - one zone below 1 m of two bands 0.392820 x 5.00 = 1.964100 (3.928200 in all, 3.93) left out
//   of 4 x 5: 20 - 3.93 = 16.07; its two rows -1.96 each added to 16.08, so one prints -1.97.
// - the same room with the two zones counted half of 1.00 x 1.03 and a finishing reduction of
//   3 %: 18.97 - 0.57 (18.97 x 0.03 = 0.5691) = 18.40; the 2. BV rows 20 - 0.51 - 0.52 add up to
//   the subtotal 18.97, the reduction -0.57; the form deducts 1.03 + 0.569100 = 1.599100, 1.60.
// Every room beside the origin, at (3,500,000, 5,800,000), and turned 35 degrees at (700,000,
// 5,300,000). On the old code the 2. BV rows add up to 52.33, 21.04 and 16.08, and the forms
// give the shafts' room 17.99.
TEST_F(LivingAreaFilesTest, EveryFileGivesTheRoomOneLivingAreaAndPrintsRowsThatAddUpToIt) {
    const double band = 0.392820, slope = 1.732051;
    const struct Case {
        const char* name;
        double w, h;
        std::vector<Zone> zones;
        double reduction, living, formArea, formDeduction;
        std::vector<double> bvRows; // sorted
    } cases[] = {
        {"attic",
         11.70,
         5.70,
         {{'-', 0, {{0, 0}}, band, 5.70},
          {'-', 0, {{11.70 - band, 0}}, band, 5.70},
          {'-', 50, {{band, 0}}, slope, 5.70},
          {'-', 50, {{11.70 - band - slope, 0}}, slope, 5.70}},
         0,
         52.34,
         66.69,
         14.35,
         {-4.94, -4.93, -2.24, -2.24, 66.69}},
        {"balconies counted half",
         4,
         5,
         {{'+', 50, {{4, 0}}, 1, 1.03}, {'+', 50, {{4, 2}}, 1, 1.03}},
         0,
         21.03,
         21.03,
         0,
         {0.51, 0.52, 20}},
        {"shafts deducted in full",
         4,
         5,
         {{'-', 100, {{1, 1}}, 1, 1.004}, {'-', 100, {{2.5, 3}}, 1, 1.004}},
         0,
         18.00,
         20,
         2.00,
         {-1, -1, 20}},
        {"one zone of two bands left out",
         4,
         5,
         {{'-', 0, {{0, 0}, {4 - band, 0}}, band, 5}},
         0,
         16.07,
         20,
         3.93,
         {-1.97, -1.96, 20}},
        {"a finishing reduction",
         4,
         5,
         {{'-', 50, {{1, 1}}, 1, 1.03}, {'-', 50, {{2.5, 3}}, 1, 1.03}},
         3,
         18.40,
         20,
         1.60,
         {-0.52, -0.51, 20}},
    };
    const Place places[] = {{"origin", 0, 0, 0}, {"far", 0, 3500000, 5800000}, {"turned", 35, 700000, 5300000}};
    for (const Place& place : places) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(place.name) + ": " + c.name);
            const KvDbObjectId id = placedRoom(place, c.w, c.h, c.zones, c.reduction);
            const QzArray<AreaEvalData> rooms = list({entry(id, L"DG", L"1")});
            ZevaDbAreaRoom* r = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
            EXPECT_NEAR(r->livingAreaOfShownParts(1.0, 2), c.living, 1e-9) << "the stamp";
            r->close();
            EXPECT_NEAR(xmlLiving(rooms), c.living, 1e-9) << "the area XML";

            // The 2. BV form: the rows down to the room's total, which is the living area.
            {
                templatetest::writeTwoSheetTemplate(dir.native("BV.xlt"), 8001, 8002);
                CString path(dir.file("BV.xlt").c_str());
                CString output = path;
                JnOutput2BVTemplate out(path, &output, rooms, {}, nullptr);
                out.run();
                OpenWorkbook book;
                ASSERT_TRUE(book);
                SheetCells s(book.sheet(zeva::areas::text(8001)));
                std::vector<double> rows;
                double sum = 0.0;
                int row = 7;
                const auto name = [&](int at) { return s.text((L"G" + std::to_wstring(at)).c_str()); };
                for (; row < 30 && name(row) != t(8011) && name(row) != t(8014); ++row) {
                    rows.push_back(s.number((L"J" + std::to_wstring(row)).c_str()));
                    sum += rows.back();
                }
                if (c.reduction != 0.0) {
                    // The subtotal the rows add up to, the reduction, then the total.
                    EXPECT_EQ(name(row), t(8014));
                    EXPECT_NEAR(s.number((L"J" + std::to_wstring(row)).c_str()), sum, 1e-9) << "the subtotal";
                    const double cut = s.number((L"J" + std::to_wstring(row + 1)).c_str());
                    EXPECT_NEAR(cut, c.living - sum, 1e-9) << "the reduction";
                    sum += cut;
                    row += 2;
                }
                EXPECT_EQ(name(row), t(8011));
                std::sort(rows.begin(), rows.end());
                ASSERT_EQ(rows.size(), c.bvRows.size());
                for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_NEAR(rows[i], c.bvRows[i], 1e-9) << i;
                const double total = s.number((L"J" + std::to_wstring(row)).c_str());
                EXPECT_NEAR(total, c.living, 1e-9) << "the 2. BV total";
                EXPECT_NEAR(sum, total, 1e-9) << "the 2. BV rows add up to it";
                xlauto::quitAll();
            }
            // The living-area form: area less deduction is the row's result; the closing block
            // adds the rows as printed.
            {
                JnUiFormWoflOutput wofl(formTemplate(8073), L"C:\\out.xls", rooms, {});
                ASSERT_TRUE(wofl.run());
                OpenWorkbook book;
                ASSERT_TRUE(book);
                SheetCells s(book.sheet(zeva::areas::text(8033)));
                EXPECT_NEAR(s.number(L"E6"), c.formArea, 1e-9) << "the form's area";
                if (c.formDeduction != 0.0) {
                    EXPECT_NEAR(s.number(L"H6"), c.formDeduction, 1e-9) << "its deduction";
                }
                EXPECT_NEAR(s.number(L"I6"), c.living, 1e-9) << "the form's result";
                EXPECT_NEAR(s.number(L"I22"), c.formArea, 1e-9);
                EXPECT_NEAR(s.number(L"I23"), c.formDeduction, 1e-9);
                EXPECT_NEAR(s.number(L"I24"), c.living, 1e-9) << "the form's living area";
                xlauto::quitAll();
            }
            // The calculation form: the row's result and the sum of the rows.
            {
                JnUiFormLivingOutput living(formTemplate(8033), L"C:\\out.xls", rooms, {});
                ASSERT_TRUE(living.run());
                OpenWorkbook book;
                ASSERT_TRUE(book);
                SheetCells s(book.sheet(zeva::areas::text(8033)));
                EXPECT_NEAR(s.number(L"I6"), c.living, 1e-9) << "the calculation form's result";
                EXPECT_NEAR(s.number(L"I22"), c.living, 1e-9) << "its sum";
                xlauto::quitAll();
            }
        }
    }
}

// With the areas rounded to steps (0.25, halves up) every file gives the room one figure: its
// living area added up and rounded once, as the stamp rounds it. A 4 x 5 room with one zone of two
// balconies 1.00 x 1.10 counted half: 20 + 2.20 / 2 = 21.10, 84.4 steps, 21.00. Before, the area
// XML stated 21.10 (to decimals) and the forms took half of the zone as rounded to a step first
// (2.20 to 2.25, 20 + 1.125 = 21.125, 84.5 steps, 21.25); the stamp said 21.00. A 4 x 5.10 room
// less 3 %: 20.40 x 0.97 = 19.788, 79.152 steps, 19.75 once rounded; before, the XML and the form
// took 3 % of the step figure 20.50, 0.615 (0.50), and gave 20.00. The 2. BV form gave 21.25 and
// 20.00 (its reduction -0.712 rounded on its own, -0.50). Beside the origin and far out.
TEST_F(LivingAreaFilesTest, RoundedToStepsEveryFileGivesTheRoomItsLivingAreaRoundedOnce) {
    areastest::roundAreasToSteps(0.25);
    if (HasFatalFailure()) return;
    const struct {
        const char* name;
        double h;
        std::vector<Zone> zones;
        double reduction, living;
        const wchar_t* stamp;
    } cases[] = {{"zone", 5, {{'+', 50, {{4, 0}, {4, 2}}, 1, 1.10}}, 0, 21.0, L"21.00"},
                 {"reduced", 5.10, {}, 3, 19.75, L"19.75"}};
    const Place places[] = {{"origin", 0, 0, 0}, {"far", 0, 3500000, 5800000}};
    for (const auto& c : cases)
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(c.name) + " " + place.name);
            const KvDbObjectId id = placedRoom(place, 4, c.h, c.zones, c.reduction);
            const QzArray<AreaEvalData> rooms = list({entry(id, L"DG", L"1")});
            ZevaDbAreaRoom* r = nullptr;
            ASSERT_EQ(ZevaDbAreaRoom::open(r, id, KvDb::kForRead), Korv::eOk);
            CString stamp;
            EXPECT_EQ(JnDbAreaRoomManager::instance().formatRoundedValue(3, 0.25, r->livingArea(), stamp), Korv::eOk);
            r->close();
            EXPECT_EQ(std::wstring(stamp.GetString()), c.stamp) << "the stamp's text";
            EXPECT_NEAR(xmlLiving(rooms), c.living, 1e-9) << "the area XML";
            JnUiFormWoflOutput wofl(formTemplate(8073), L"C:\\out.xls", rooms, {});
            ASSERT_TRUE(wofl.run());
            OpenWorkbook book;
            ASSERT_TRUE(book);
            SheetCells form(book.sheet(zeva::areas::text(8033)));
            EXPECT_NEAR(form.number(L"I6"), c.living, 1e-9) << "the living-area form's result";
            EXPECT_NEAR(form.number(L"I24"), c.living, 1e-9) << "the form's living area";
            xlauto::quitAll();
            {
                // The 2. BV form: the room's total.
                templatetest::writeTwoSheetTemplate(dir.native("BV.xlt"), 8001, 8002);
                CString path(dir.file("BV.xlt").c_str());
                CString output = path;
                JnOutput2BVTemplate out(path, &output, rooms, {}, nullptr);
                out.run();
                OpenWorkbook bv;
                ASSERT_TRUE(bv);
                SheetCells s(bv.sheet(zeva::areas::text(8001)));
                int row = 7;
                while (row < 30 && s.text((L"G" + std::to_wstring(row)).c_str()) != t(8011)) ++row;
                EXPECT_NEAR(s.number((L"J" + std::to_wstring(row)).c_str()), c.living, 1e-9) << "the 2. BV total";
                xlauto::quitAll();
            }
            KvDbObject* o = nullptr;
            ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(o->erase(), Korv::eOk);
            o->close();
        }
}

} // namespace

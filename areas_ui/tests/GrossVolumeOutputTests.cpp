// The gross-volume output against the host's spreadsheet application: a volume
// room with a roof projection and a cutting sub-volume in metres and in
// millimetres, the order of entries and stories, and a template without sheet.
#include <gtest/gtest.h>

#include "TemplateOutputTestSupport.h"
#include "ZevaAreasUi/JnOutputGRVTemplate.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "xlauto/xlauto.h"

namespace {

using templatetest::OpenWorkbook;
using templatetest::SheetCells;

class GrossVolumeOutputTest : public templatetest::TemplateOutputTest {
protected:
    void TearDown() override {
        xlauto::quitAll();
        TemplateOutputTest::TearDown();
    }
    // A volume room of w × d × h, percentage finishing p (or a fixed finishing of p
    // drawing units), with a roof projection w × d × r on top and the cutting
    // sub-volume "U1" (s × s × h at s, s).
    KvDbObjectId volumeRoom(double w, double d, double h, double r, double s, double p, bool fixed = false) {
        auto* outline = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{0, 0}, {w, 0}, {w, d}, {0, d}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(outline->addVertexAt(i, corners[i]), Korv::eOk);
        outline->setClosed(true);
        const KvDbObjectId outlineId = testkit::addEntity(db, outline);
        JnDbVolumeRoomData data;
        data.setHeight(h);
        data.setStory(L"EG");
        data.setSector(L'a');
        data.setDescription(L"Hall");
        data.setMainVolName(L"Main");
        data.setFixedFinishing(fixed);
        if (fixed) data.setFixedFinishingVal(p);
        else data.setFinishing(p);
        QelDbMassGroup* group = nullptr;
        EXPECT_EQ(JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(data, group, outlineId, KvGeMatrix3d()),
                  Korv::eOk);
        if (group == nullptr) return KvDbObjectId();
        const KvDbObjectId id = group->objectId();
        EXPECT_EQ(JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, data), Korv::eOk);
        JnDbVolumeRoomData::SubVolumeData u;
        u.name = L"U1";
        u.height = h;
        u.operation = '-';
        u.profile = new QelGeProfile(xmltest::box(s, s, s, s));
        u.state = JnDbVolumeRoomData::SubVolumeData::kNew;
        QzArray<JnDbVolumeRoomData::SubVolumeData> subs = data.subVolumes();
        subs.Add(u);
        data.setSubVolumes(subs);
        group->close();
        QelDbMassGroup* open = nullptr;
        EXPECT_EQ(kvdbOpenObject(open, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(JnDbVolumeRoomManager::instance()->setVolumeRoomData(open, data), Korv::eOk);
        open->close();
        auto* roof = new QelDbMassElem;
        EXPECT_EQ(roof->setBox(w, d, r), Korv::eOk);
        EXPECT_EQ(roof->setEcs(KvGeMatrix3d::translation(KvGeVector3d(0, 0, h))), Korv::eOk);
        const KvDbObjectId roofId = testkit::addEntity(db, roof);
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, roofId, KvDb::kForWrite), Korv::eOk);
        resbuf* chain = kvutBuildList(70, 1, 0);
        EXPECT_EQ(QzVoDRecordManager::instance().setXRecord(obj, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
        kvutRelRb(chain);
        obj->close();
        EXPECT_EQ(kvdbOpenObject(open, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(open->addMember(roofId, QelDbMassGroup::kAdd), Korv::eOk);
        open->close();
        return id;
    }
    static VolumeEvalData volumeEntry(const KvDbObjectId& id, const wchar_t* name, const wchar_t* story) {
        VolumeEvalData e;
        e.objectId = id;
        e.handle = id.handle();
        e.description = name;
        e.story = story;
        e.selected = true;
        return e;
    }
    // The template: the gross-volume sheet with its marker in A3, or only another sheet.
    CString grvTemplate(bool withSheet = true) {
        const std::string path = dir.native("GRV.xlt");
        lxw_workbook* wb = workbook_new(path.c_str());
        if (withSheet) {
            const std::string name = templatetest::utf8(zeva::areas::text(8057));
            const std::string marker = templatetest::utf8(zeva::areas::text(8003));
            worksheet_write_string(workbook_add_worksheet(wb, name.c_str()), 2, 0, marker.c_str(), nullptr);
        } else {
            (void)workbook_add_worksheet(wb, "Other");
        }
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return CString(dir.file("GRV.xlt").c_str());
    }
    static std::wstring t(unsigned id) { return zeva::areas::text(id).GetString(); }
};

TEST_F(GrossVolumeOutputTest, MainRowCuttingSubVolumeAndTotalsInMetresAndMillimetres) {
    const struct {
        int insunits;
        double scale;
    } drawings[] = {{6, 1.0}, {4, 1000.0}};
    for (const auto& d : drawings) {
        ASSERT_EQ(db->setInsunits(d.insunits), Korv::eOk);
        const double k = d.scale;
        const KvDbObjectId id = volumeRoom(10 * k, 8 * k, 3 * k, 1 * k, 2 * k, 10);
        QzArray<VolumeEvalData> own;
        own.Add(volumeEntry(id, L"V", L"EG"));
        JnOutputGRVTemplate out(grvTemplate(), L"", own, QzArray<VolumeEvalData>());
        out.run();
        OpenWorkbook book;
        ASSERT_TRUE(book);
        SheetCells sheet(book.sheet(t(8057).c_str()));
        EXPECT_EQ(sheet.text(L"B4"), L"EG");
        EXPECT_EQ(sheet.text(L"A13"), L"EG");
        EXPECT_TRUE(sheet.bold(L"A13"));
        EXPECT_EQ(sheet.text(L"B14"), L"Hall");
        EXPECT_EQ(sheet.text(L"C14"), L"Main");
        EXPECT_EQ(sheet.text(L"F14"), t(8059));
        EXPECT_EQ(sheet.text(L"C15"), L"U1");
        EXPECT_EQ(sheet.text(L"C16"), t(8053));
        EXPECT_EQ(sheet.text(L"A17"), L"EG " + t(8053));
        EXPECT_EQ(sheet.text(L"A20"), t(8055));
        const struct {
            const wchar_t* cell;
            double value;
        } numbers[] = {{L"D14", 88},    {L"E14", 10},    {L"G14", 4},     {L"H14", 352},
                       {L"K14", 352},   {L"D15", 3.6},   {L"E15", 10},    {L"G15", 3},
                       {L"H15", -10.8}, {L"K15", -10.8}, {L"H16", 341.2}, {L"K16", 341.2},
                       {L"H18", 341.2}, {L"K18", 341.2}, {L"H21", 341.2}, {L"K21", 341.2}};
        for (const auto& c : numbers) EXPECT_NEAR(sheet.number(c.cell), c.value, 1e-9) << c.cell << " at " << k;
        EXPECT_TRUE(sheet.text(L"I16").empty()) << "a zero sum stays empty";
        xlauto::quitAll();
    }
}

// With a fixed finishing the areas grow by the finishing on every side, while the
// main volume and the sub-volume's share are those of the solids as drawn.
TEST_F(GrossVolumeOutputTest, AFixedFinishingGrowsTheAreasButNotTheVolumes) {
    const struct {
        int insunits;
        double scale;
    } drawings[] = {{6, 1.0}, {4, 1000.0}};
    for (const auto& d : drawings) {
        ASSERT_EQ(db->setInsunits(d.insunits), Korv::eOk);
        const double k = d.scale;
        const KvDbObjectId id = volumeRoom(10 * k, 8 * k, 3 * k, 1 * k, 2 * k, 0.1 * k, true);
        QzArray<VolumeEvalData> own;
        own.Add(volumeEntry(id, L"V", L"EG"));
        JnOutputGRVTemplate out(grvTemplate(), L"", own, QzArray<VolumeEvalData>());
        out.run();
        OpenWorkbook book;
        ASSERT_TRUE(book);
        SheetCells sheet(book.sheet(t(8057).c_str()));
        EXPECT_EQ(sheet.text(L"F14"), t(8058));
        EXPECT_EQ(sheet.text(L"F15"), t(8058));
        const struct {
            const wchar_t* cell;
            double value;
        } numbers[] = {{L"D14", 10.2 * 8.2}, {L"E14", 0.1},  {L"G14", 3.83}, {L"H14", 320}, {L"D15", 1.8 * 1.8},
                       {L"E15", 0.1},        {L"G15", 3.70}, {L"H15", -12},  {L"H16", 308}, {L"K21", 308}};
        // The mean heights 320 / 83.64 = 3.8259... and 12 / 3.24 = 3.7037... are held as their
        // column's pattern shows them, 3.83 and 3.70.
        for (const auto& c : numbers) EXPECT_NEAR(sheet.number(c.cell), c.value, 1e-9) << c.cell << " at " << k;
        xlauto::quitAll();
    }
}

TEST_F(GrossVolumeOutputTest, EntriesByNameAndStoriesInOrderOfFirstAppearance) {
    QzArray<VolumeEvalData> own, others;
    own.Add(volumeEntry(KvDbObjectId(), L"b", L"S2"));
    own.Add(volumeEntry(KvDbObjectId(), L"a", L"S1"));
    others.Add(volumeEntry(KvDbObjectId(), L"C", L"S2"));
    JnOutputGRVTemplate out(L"", L"", own, others);
    ASSERT_EQ(out.entries().GetSize(), 3);
    EXPECT_EQ(out.entries()[0].description, CString(L"C"));
    EXPECT_EQ(out.entries()[1].description, CString(L"a"));
    EXPECT_EQ(out.entries()[2].description, CString(L"b"));
    EXPECT_EQ(out.storyNamesText(), CString(L"S2, S1"));
    EXPECT_EQ(JnOutputGRVTemplate::rangeName(0, 13, 10, 2000), CString(L"A13:K2000"));
}

TEST_F(GrossVolumeOutputTest, UnreadableEntriesAndAMissingSheetStillGiveTheStoryBlock) {
    QzArray<VolumeEvalData> others;
    VolumeEvalData lost = volumeEntry(KvDbObjectId(), L"x", L"OG");
    lost.xrefName = CString(dir.file("missing.dwg").c_str());
    others.Add(lost);
    JnOutputGRVTemplate out(grvTemplate(false), L"", QzArray<VolumeEvalData>(), others);
    out.run();
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells sheet(book.sheet(t(8057).c_str()));
    EXPECT_EQ(sheet.text(L"A13"), L"OG");
    EXPECT_EQ(sheet.text(L"A14"), L"OG " + t(8053));
    EXPECT_DOUBLE_EQ(sheet.number(L"K15"), 0.0);
    EXPECT_EQ(sheet.text(L"A17"), t(8055));
}

TEST_F(GrossVolumeOutputTest, VolumesWithoutAStoryAreListedAsSuch) {
    QzArray<VolumeEvalData> others;
    VolumeEvalData lost = volumeEntry(KvDbObjectId(), L"x", L"");
    lost.xrefName = CString(dir.file("missing.dwg").c_str());
    others.Add(lost);
    JnOutputGRVTemplate out(grvTemplate(false), L"", QzArray<VolumeEvalData>(), others);
    out.run();
    OpenWorkbook book;
    ASSERT_TRUE(book);
    SheetCells sheet(book.sheet(t(8057).c_str()));
    EXPECT_EQ(sheet.text(L"A13"), t(8036)) << "not an empty story title";
    EXPECT_EQ(sheet.text(L"A14"), t(8036) + L" " + t(8053));
}

TEST_F(GrossVolumeOutputTest, AMissingTemplateEndsQuietlyWithTheFiveLineReport) {
    testing::internal::CaptureStdout();
    JnOutputGRVTemplate out(CString(dir.file("none.xlt").c_str()), L"", QzArray<VolumeEvalData>(),
                            QzArray<VolumeEvalData>());
    out.run();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("Oops - hit an error!\n\tCode = 800a03ec\n", 0), 0u) << printed;
    EXPECT_NE(printed.find("\tDescription = "), std::string::npos);
}

} // namespace

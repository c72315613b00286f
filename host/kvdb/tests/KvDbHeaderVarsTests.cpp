// The typed drawing settings of the header: every one of them, set away from its default,
// survives the drawing file, the whole-drawing copy and the DXF forms that carry it.
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KvDbTestUtil.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbEntities.h"
#include "testkit/HeaderVarCases.h"

using testkit::HeaderVarCase;

TEST(KvDbHeaderVars, EachStartsAtItsDefaultAndIsFiledCopiedAndWrittenToDxf) {
    const std::vector<HeaderVarCase> cases = testkit::headerVarCases();
    ASSERT_EQ(cases.size(), 92u);
    {
        KvDbDatabase fresh;
        for (const HeaderVarCase& c : cases) {
            EXPECT_TRUE(c.isDefault(fresh)) << c.name;
            EXPECT_FALSE(c.holds(fresh)) << c.name << ": the changed value must differ from the default";
        }
    }
    TempDir dir;
    KvDbDatabase db;
    EXPECT_TRUE(testkit::setAllHeaderVars(db, cases).empty());
    ASSERT_EQ(db.saveAs(dir.file("h.dwg").c_str()), Korv::eOk);
    KvDbDatabase* copy = nullptr;
    ASSERT_EQ(db.wblock(copy), Korv::eOk);
    std::unique_ptr<KvDbDatabase> copied(copy);
    KvDbDatabase reopened(false, true);
    ASSERT_EQ(reopened.readDwgFile(dir.file("h.dwg").c_str(), _SH_DENYNO), Korv::eOk);

    ASSERT_EQ(db.dxfOut(dir.file("h.dxf").c_str(), 16, KvDb::kDHL_1027), Korv::eOk);
    KvDbDatabase dxf(false, true);
    ASSERT_EQ(dxf.dxfIn(dir.file("h.dxf").c_str()), Korv::eOk);
    for (const std::wstring& m : dxf.dxfInMessages()) ADD_FAILURE() << kv::toUtf8(m);
    ASSERT_EQ(db.dxfOut(dir.file("r12.dxf").c_str(), 16, KvDb::kDHL_1009), Korv::eOk);
    KvDbDatabase r12(false, true);
    ASSERT_EQ(r12.dxfIn(dir.file("r12.dxf").c_str()), Korv::eOk);
    // And saved again from what the DXF gave: the values stay.
    ASSERT_EQ(dxf.saveAs(dir.file("from-dxf.dwg").c_str()), Korv::eOk);
    KvDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(dir.file("from-dxf.dwg").c_str(), _SH_DENYNO), Korv::eOk);

    for (const HeaderVarCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.holds(db));
        EXPECT_TRUE(c.holds(reopened)) << "drawing file";
        EXPECT_TRUE(c.holds(*copied)) << "whole-drawing copy";
        // Without a DXF name the value travels among the host's own header variables.
        EXPECT_TRUE(c.holds(dxf)) << "DXF AC1027";
        EXPECT_TRUE(c.holds(again)) << "DXF read, saved and reopened";
        if (c.inR12) {
            EXPECT_TRUE(c.holds(r12)) << "DXF AC1009";
        }
    }
}

TEST(KvDbHeaderVars, DxfNamesGroupCodesAndRefusedValues) {
    TempDir dir;
    KvDbDatabase db;
    KvCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Korv::eOk);
    ASSERT_EQ(db.setCecolor(red), Korv::eOk);
    ASSERT_EQ(db.setLtscale(2.5), Korv::eOk);
    ASSERT_EQ(db.setLimmax(KvGePoint2d(100, 80)), Korv::eOk);
    ASSERT_EQ(db.setCelweight(KvDb::kLnWt035), Korv::eOk);
    ASSERT_EQ(db.setDelUsedObj(false), Korv::eOk);
    // A drawing keeps only what it changed: back at the default, the entry goes; a drawing that
    // changed nothing reads back from DXF, which names every variable, with the same header.
    {
        KvDbDatabase plain;
        ASSERT_EQ(plain.setLtscale(3.0), Korv::eOk);
        ASSERT_EQ(plain.setLtscale(1.0), Korv::eOk);
        std::wstring kept;
        EXPECT_NE(plain.getHeaderVar(L"LTSCALE", kept), Korv::eOk);
        ASSERT_EQ(plain.dxfOut(dir.file("plain.dxf").c_str(), 16, KvDb::kDHL_1032), Korv::eOk);
        KvDbDatabase read(false, true);
        ASSERT_EQ(read.dxfIn(dir.file("plain.dxf").c_str()), Korv::eOk);
        EXPECT_EQ(read.headerVars(), plain.headerVars());
    }
    // A value that is no number is refused and changes nothing.
    EXPECT_EQ(db.setTextsize(std::nan("")), Korv::eOutOfRange);
    EXPECT_EQ(db.setInsbase(KvGePoint3d(INFINITY, 0, 0)), Korv::eOutOfRange);
    EXPECT_DOUBLE_EQ(db.textsize(), 2.5);
    EXPECT_TRUE(db.insbase().isEqualTo(KvGePoint3d(0, 0, 0)));

    ASSERT_EQ(db.dxfOut(dir.file("n.dxf").c_str(), 16, KvDb::kDHL_1015), Korv::eOk);
    ASSERT_EQ(db.dxfOut(dir.file("o.dxf").c_str(), 16, KvDb::kDHL_1009), Korv::eOk);
    std::ifstream in(kv::WinPath::toNative(dir.file("n.dxf")));
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ifstream oin(kv::WinPath::toNative(dir.file("o.dxf")));
    const std::string old((std::istreambuf_iterator<char>(oin)), {});
    for (const char* item : {"$CECOLOR\n 62\n1\n", "$LTSCALE\n 40\n2.5\n", "$LIMMAX\n 10\n100", "$CELWEIGHT\n370\n35\n",
                             "$KV_DELOBJ\n  1\n0\n", "$FILLMODE\n 70\n1\n"})
        EXPECT_NE(text.find(item), std::string::npos) << item;
    EXPECT_EQ(text.find("$KV_LTSCALE"), std::string::npos) << "written once, under its DXF name";
    EXPECT_NE(old.find("$LTSCALE\n 40\n2.5\n"), std::string::npos);
    EXPECT_EQ(old.find("$CELWEIGHT"), std::string::npos) << "the oldest form has no line weights";

    // A damaged value in a file is reported and leaves the default.
    std::string damaged = text;
    const size_t at = damaged.find("$LTSCALE\n 40\n2.5\n");
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, std::strlen("$LTSCALE\n 40\n2.5\n"), "$LTSCALE\n 40\nwide\n");
    {
        std::ofstream out(kv::WinPath::toNative(dir.file("d.dxf")));
        out << damaged;
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.dxfIn(dir.file("d.dxf").c_str()), Korv::eOk);
    EXPECT_DOUBLE_EQ(back.ltscale(), 1.0);
    bool reported = false;
    for (const std::wstring& m : back.dxfInMessages()) reported = reported || m.find(L"$LTSCALE") != std::wstring::npos;
    EXPECT_TRUE(reported);
}

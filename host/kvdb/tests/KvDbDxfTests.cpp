// DXF out and in: our files read back with the same objects; an outside reader
// (ezdxf) reads them with a clean audit; files from elsewhere are read as far as
// they are sound.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbMaterial.h"
#include "kvdb/KvDbXrecord.h"
#include "kvbase/WinPath.h"

namespace {
/// A drawing with one object of most kinds.
void fill(KvDbDatabase& db) {
    registerApp(&db, L"KVTEST");
    KvDbObjectId line = addEntity(&db, new KvDbLine({0, 0, 0}, {10, 5, 0}));
    {
        KvDbObjectPointer<KvDbLine> l(line, KvDb::kForWrite);
        resbuf* rb = kvutBuildList(1001, L"KVTEST", 1000, L"hello", 1040, 2.5, 0);
        EXPECT_EQ(l->setXData(rb), Korv::eOk);
        kvutRelRb(rb);
        EXPECT_EQ(l->setColorIndex(3), Korv::eOk);
        EXPECT_EQ(l->createExtensionDictionary(), Korv::eOk);
    }
    addEntity(&db, new KvDbCircle({1, 2, 0}, KvGeVector3d::kZAxis, 3));
    addEntity(&db, new KvDbArc({0, 0, 0}, 2, 0.5, 2.0));
    auto* pl = new KvDbPolyline();
    EXPECT_EQ(pl->addVertexAt(0, {0, 0}), Korv::eOk);
    EXPECT_EQ(pl->addVertexAt(1, {5, 0}, 0.5), Korv::eOk);
    EXPECT_EQ(pl->addVertexAt(2, {5, 5}), Korv::eOk);
    pl->setClosed(true);
    addEntity(&db, pl);
    addEntity(&db, new KvDbText({1, 1, 0}, L"Grundriss \x00e4\x00f6\x00fc", KvDbObjectId(), 2.5));
    addEntity(&db, new KvDbEllipse({0, 0, 0}, KvGeVector3d::kZAxis, {4, 0, 0}, 0.5));
    addEntity(&db, new KvDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}));
    KvArray<KvGePoint3d> pts;
    pts.append(KvGePoint3d(0, 0, 0));
    pts.append(KvGePoint3d(1, 0, 1));
    pts.append(KvGePoint3d(2, 1, 1));
    addEntity(&db, new KvDb3dPolyline(KvDb::k3dSimplePoly, pts));
    auto* solid = new KvDb3dSolid();
    EXPECT_EQ(solid->setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1))), Korv::eOk);
    addEntity(&db, solid);
    KvDbHatch* hatch = new KvDbHatch();
    KvArray<KvGePoint2d> loop;
    loop.append(KvGePoint2d(0, 0));
    loop.append(KvGePoint2d(1, 0));
    loop.append(KvGePoint2d(1, 1));
    EXPECT_EQ(hatch->appendLoop(KvDbHatchDefs::kPolyline, loop, KvArray<double>()), Korv::eOk);
    addEntity(&db, hatch);
    // A block with an entity and a reference to it.
    KvDbObjectId blk;
    {
        KvDbObjectPointer<KvDbBlockTable> bt(db.blockTableId(), KvDb::kForWrite);
        auto* b = new KvDbBlockTableRecord();
        EXPECT_EQ(b->setName(L"FENSTER"), Korv::eOk);
        EXPECT_EQ(bt->add(blk, b), Korv::eOk);
        b->close();
    }
    addEntity(&db, new KvDbLine({0, 0, 0}, {1, 0, 0}), blk);
    addEntity(&db, new KvDbBlockReference({20, 0, 0}, blk));
    // A dimension with the block that draws it goes out as DIMENSION; one without stays our own.
    KvDbObjectId dimBlock;
    {
        KvDbObjectPointer<KvDbBlockTable> bt(db.blockTableId(), KvDb::kForWrite);
        auto* b = new KvDbBlockTableRecord();
        EXPECT_EQ(b->setName(L"*D1"), Korv::eOk);
        EXPECT_EQ(bt->add(dimBlock, b), Korv::eOk);
        b->close();
    }
    addEntity(&db, new KvDbLine({0, 5, 0}, {10, 5, 0}), dimBlock);
    auto* dim = new KvDbRotatedDimension(0.25, {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, L"<> cm");
    EXPECT_EQ(dim->setDimBlockId(dimBlock), Korv::eOk);
    addEntity(&db, dim);
    addEntity(&db, new KvDbAlignedDimension({0, 0, 0}, {3, 4, 0}, {1, 1, 0}));
    auto* x = new KvDbXrecord();
    resbuf* rb = kvutBuildList(70, 42, 1, L"wert", 0);
    EXPECT_EQ(x->setFromRbChain(rb), Korv::eOk);
    kvutRelRb(rb);
    addToNod(&db, L"KV_TEST", x);
}

// Class name, handle and owner handle of every live object.
std::vector<std::string> inventory(KvDbDatabase& db) {
    std::vector<std::string> out;
    for (const KvDbObjectId& id : db.allObjectIds()) {
        if (id.isErased()) continue;
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) continue;
        out.push_back(kv::toUtf8(o->filedClassName()) + " " + std::to_string(id.handle().value()) + " " +
                      std::to_string(o->ownerId().handle().value()));
        o->close();
    }
    return out;
}

} // namespace

TEST(KvDbDxf, OwnFilesReadBackWithTheSameObjects) {
    TempDir dir;
    KvDbDatabase db;
    fill(db);
    ASSERT_EQ(db.dxfOut(dir.file("a.dxf").c_str()), Korv::eOk);
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.dxfIn(dir.file("a.dxf").c_str()), Korv::eOk);
    EXPECT_TRUE(back.dxfInMessages().empty()) << kv::toUtf8(back.dxfInMessages().front());
    EXPECT_EQ(inventory(db), inventory(back));
    EXPECT_EQ(back.numberOfProxies(), 0);

    KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
    KvDbObjectIdArray ids = ms->entityIds();
    KvDbObjectPointer<KvDbLine> line(ids[0], KvDb::kForRead);
    ASSERT_TRUE(line.object());
    EXPECT_TRUE(line->endPoint().isEqualTo(KvGePoint3d(10, 5, 0)));
    EXPECT_EQ(line->colorIndex(), 3);
    EXPECT_FALSE(line->extensionDictionary().isNull());
    resbuf* rb = line->xData(L"KVTEST");
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(std::wstring(rb->rbnext->resval.rstring), L"hello");
    kvutRelRb(rb);
    KvDbObjectPointer<KvDbText> text(ids[4], KvDb::kForRead);
    EXPECT_EQ(std::wstring(text->textStringConst()), L"Grundriss \x00e4\x00f6\x00fc");
    KvDbObjectPointer<KvDb3dSolid> solid(ids[8], KvDb::kForRead);
    EXPECT_NEAR(solid->body().volume(), 1.0, 1e-9);

    // Saving again gives the same file.
    ASSERT_EQ(back.dxfOut(dir.file("b.dxf").c_str()), Korv::eOk);
    std::ifstream a(kv::WinPath::toNative(dir.file("a.dxf"))), b(kv::WinPath::toNative(dir.file("b.dxf")));
    std::string ta((std::istreambuf_iterator<char>(a)), {}), tb((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(ta, tb);
}

TEST(KvDbDxf, AnOutsideReaderReadsItWithACleanAudit) {
    std::string py = ezdxfPython();
    if (py.empty()) GTEST_SKIP() << "python3-ezdxf is not installed: the outside-reader check is skipped";
    TempDir dir;
    KvDbDatabase db;
    fill(db);
    ASSERT_EQ(db.dxfOut(dir.file("a.dxf").c_str()), Korv::eOk);
    std::string file = kv::WinPath::toNative(dir.file("a.dxf"));
    std::string script = dir.path + "/check.py";
    {
        std::ofstream s(script);
        s << "import sys, ezdxf\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "audit = doc.audit()\n"
             "for e in audit.errors: print('ERROR', e.code, e.message)\n"
             "types = sorted(e.dxftype() for e in doc.modelspace())\n"
             "print('TYPES', ' '.join(types))\n"
             "print('BLOCK', 'FENSTER' in doc.blocks)\n"
             "sys.exit(1 if audit.has_errors else 0)\n";
    }
    std::string out = dir.path + "/out.txt";
    int rc = std::system((py + " " + script + " '" + file + "' > '" + out + "' 2>&1").c_str());
    std::ifstream r(out);
    std::string report((std::istreambuf_iterator<char>(r)), {});
    EXPECT_EQ(rc, 0) << report;
    EXPECT_NE(report.find("LINE"), std::string::npos) << report;
    EXPECT_NE(report.find("LWPOLYLINE"), std::string::npos) << report;
    EXPECT_NE(report.find("HATCH"), std::string::npos) << report;
    EXPECT_NE(report.find("DIMENSION"), std::string::npos) << report;
    EXPECT_NE(report.find("BLOCK True"), std::string::npos) << report;

    // The oldest form: old-style polylines, no handles; read back as a file from elsewhere.
    ASSERT_EQ(db.dxfOut(dir.file("r12.dxf").c_str(), 16, KvDb::kDHL_1009), Korv::eOk);
    rc = std::system(
        (py + " " + script + " '" + kv::WinPath::toNative(dir.file("r12.dxf")) + "' > '" + out + "' 2>&1").c_str());
    std::ifstream r2(out);
    std::string report2((std::istreambuf_iterator<char>(r2)), {});
    EXPECT_EQ(rc, 0) << report2;
    EXPECT_NE(report2.find("POLYLINE"), std::string::npos) << report2;
    EXPECT_EQ(report2.find("LWPOLYLINE"), std::string::npos) << report2;
    KvDbDatabase back(false, true);
    EXPECT_EQ(back.dxfIn(dir.file("r12.dxf").c_str()), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
    int polylines = 0, polyline3d = 0;
    for (const KvDbObjectId& id : ms->entityIds()) {
        KvDbObjectPointer<KvDbEntity> e(id, KvDb::kForRead);
        if (auto* p = KvDb2dPolyline::cast(e.object())) {
            ++polylines;
            ASSERT_GE(p->vertexCount(), 2);
            ASSERT_TRUE(p->vertexAt(1));
            KvDbObjectPointer<KvDb2dVertex> v(p->vertexAt(1)->objectId(), KvDb::kForRead);
            ASSERT_EQ(v.openStatus(), Korv::eOk);
            EXPECT_EQ(v->bulge(), 0.5);
            EXPECT_TRUE(p->isClosed());
        }
        if (KvDb3dPolyline::cast(e.object())) ++polyline3d;
    }
    EXPECT_EQ(polylines, 1);
    EXPECT_EQ(polyline3d, 1);
}

TEST(KvDbDxf, EachVersionNamesItselfCarriesTheExtentsAndReadsBackHereAndOutside) {
    std::string py = ezdxfPython();
    const char* ci = std::getenv("CI");
    if (py.empty() && ci && std::string(ci) == "true") FAIL() << "python3-ezdxf is missing in CI";
    TempDir dir;
    KvDbDatabase db;
    addEntity(&db, new KvDbLine({0, 0, 0}, {10, 5, 0}));
    addEntity(&db, new KvDbLine({-3, 2, 1}, {1, 7, -2}));
    const std::wstring umlauts = L"Grundriss \x00e4\x00f6\x00fc";
    addEntity(&db, new KvDbText({-2, 3, 0}, umlauts.c_str(), KvDbObjectId(), 0.1)); // inside the lines' box
    struct Case {
        KvDb::DwgVersion version;
        const char* name;
        bool utf8;
    };
    const Case cases[] = {{KvDb::kDHL_1009, "AC1009", false}, {KvDb::kDHL_1015, "AC1015", false},
                          {KvDb::kDHL_1018, "AC1018", false}, {KvDb::kDHL_1021, "AC1021", true},
                          {KvDb::kDHL_1024, "AC1024", true},  {KvDb::kDHL_1027, "AC1027", true},
                          {KvDb::kDHL_1032, "AC1032", true}};
    std::string script = dir.path + "/check.py";
    {
        std::ofstream s(script);
        s << "import sys, ezdxf\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "audit = doc.audit()\n"
             "for e in audit.errors: print('ERROR', e.code, e.message)\n"
             "lo, hi = doc.header['$EXTMIN'], doc.header['$EXTMAX']\n"
             "print('VERSION', doc.dxfversion)\n"
             "print('EXTENTS %.6f %.6f %.6f %.6f' % (lo[0], lo[1], hi[0], hi[1]))\n"
             "print('TEXT', [t.dxf.text for t in doc.modelspace().query('TEXT')][0].encode('utf-8').hex())\n"
             "sys.exit(1 if audit.has_errors else 0)\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring name = dir.file(std::string(c.name) + ".dxf");
        ASSERT_EQ(db.dxfOut(name.c_str(), 16, c.version), Korv::eOk);
        std::ifstream in(kv::WinPath::toNative(name), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find(std::string("$ACADVER\n  1\n") + c.name + "\n"), std::string::npos);
        EXPECT_NE(text.find("$EXTMIN\n 10\n-3"), std::string::npos);
        EXPECT_NE(text.find("$EXTMAX\n 10\n10"), std::string::npos);
        const std::string utf8 = kv::toUtf8(umlauts);
        EXPECT_EQ(text.find(utf8) != std::string::npos, c.utf8) << "the texts are UTF-8 from AC1021 on";

        KvDbDatabase back(false, true);
        ASSERT_EQ(back.dxfIn(name.c_str()), Korv::eOk);
        KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
        KvDbObjectIdArray ids = ms->entityIds();
        ASSERT_EQ(ids.length(), 3);
        KvDbObjectPointer<KvDbText> t(ids[2], KvDb::kForRead);
        ASSERT_TRUE(t.object());
        EXPECT_EQ(std::wstring(t->textStringConst()), umlauts);

        if (py.empty()) continue;
        std::string out = dir.path + "/out.txt";
        int rc =
            std::system((py + " " + script + " '" + kv::WinPath::toNative(name) + "' > '" + out + "' 2>&1").c_str());
        std::ifstream r(out);
        std::string report((std::istreambuf_iterator<char>(r)), {});
        EXPECT_EQ(rc, 0) << report;
        EXPECT_NE(report.find(std::string("VERSION ") + c.name), std::string::npos) << report;
        EXPECT_NE(report.find("EXTENTS -3.000000 0.000000 10.000000 7.000000"), std::string::npos) << report;
        EXPECT_NE(report.find("TEXT 4772756e64726973732"), std::string::npos) << report;
        EXPECT_NE(report.find("c3a4c3b6c3bc"), std::string::npos) << "the umlauts as an outside reader sees them\n"
                                                                  << report;
    }
}

TEST(KvDbDxf, ForeignFilesAreReadAsFarAsTheyAreSound) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        Korv::ErrorStatus status;
        int lines;           // lines expected in model space
        int proxies;         // entities kept with their groups
        const char* message; // part of a message expected
    };
    const std::string line = "  0\nLINE\n  8\nWAND\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n4.0\n 21\n3.0\n 31\n0.0\n";
    const std::string layers =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nWAND\n 62\n-5\n  0\nENDTAB\n  0\nENDSEC\n";
    Case cases[] = {
        {"plain", "  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nENDSEC\n  0\nEOF\n", Korv::eOk, 1, 0, nullptr},
        {"layers", layers + "  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nENDSEC\n  0\nEOF\n", Korv::eOk, 1, 0,
         nullptr},
        {"unknown entity", "  0\nSECTION\n  2\nENTITIES\n  0\nWIPEOUT\n  8\n0\n" + line + "  0\nENDSEC\n  0\nEOF\n",
         Korv::eOk, 1, 1, "kept as proxy with all its groups: WIPEOUT (1)"},
        {"unknown class",
         "  0\nSECTION\n  2\nCLASSES\n  0\nCLASS\n  1\nFOO\n  2\nFooBar\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  "
         "0\nFOO\n" +
             line + "  0\nENDSEC\n  0\nEOF\n",
         Korv::eOk, 1, 1, "kept as proxy with all its groups: FOO (1)"},
        {"no section end", "  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nSECTION\n  2\nOBJECTS\n  0\nEOF\n", Korv::eOk,
         1, 0, "has no end"},
        {"truncated", "  0\nSECTION\n  2\nENTITIES\n" + line, Korv::eFileCorrupt, 0, 0,
         "line 5: damaged file: LINE is cut off"},
        {"garbage codes", "  0\nSECTION\n  2\nENTITIES\nxyz\n" + line + "  0\nLINE\n 10\nabc\n  0\nENDSEC\n  0\nEOF\n",
         Korv::eOk, 1, 0, "no group code"},
        {"insert of a missing block", "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nNIX\n  0\nENDSEC\n  0\nEOF\n",
         Korv::eOk, 0, 0, "damaged values"},
        {"groups the host does not keep",
         "  0\nSECTION\n  2\nENTITIES\n" + line + "420\n255\n440\n33554687\n  0\nENDSEC\n  0\nEOF\n", Korv::eOk, 1, 0,
         "groups left out of LINE: 420 (1) 440 (1)"},
        {"not dxf", "hello world\n", Korv::eWrongFileFormat, 0, 0, "not a DXF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.path + "/in.dxf";
        std::ofstream(path, std::ios::binary) << c.text;
        KvDbDatabase db(false, true);
        EXPECT_EQ(db.dxfIn(dir.file("in.dxf").c_str(), dir.file("in.log").c_str()), c.status);
        std::string all;
        for (const std::wstring& m : db.dxfInMessages()) all += kv::toUtf8(m) + "\n";
        if (c.message) {
            EXPECT_NE(all.find(c.message), std::string::npos) << all;
        }
        if (c.status == Korv::eWrongFileFormat) continue;
        KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForRead);
        ASSERT_TRUE(ms.object());
        int lines = 0, proxies = 0;
        for (const KvDbObjectId& id : ms->entityIds()) {
            KvDbObjectPointer<KvDbEntity> e(id, KvDb::kForRead);
            ASSERT_TRUE(e.object());
            if (KvDbProxyEntity::cast(e.object())) ++proxies;
            auto* l = KvDbLine::cast(e.object());
            if (!l) continue;
            ++lines;
            EXPECT_TRUE(l->endPoint().isEqualTo(KvGePoint3d(4, 3, 0)));
            EXPECT_EQ(l->layer(), std::wstring(c.text.find("WAND") != std::string::npos ? L"WAND" : L"0"));
        }
        EXPECT_EQ(lines, c.lines) << all;
        EXPECT_EQ(proxies, c.proxies) << all;
    }
    KvDbDatabase full;
    EXPECT_EQ(full.dxfIn(dir.file("in.dxf").c_str()), Korv::eInvalidDrawing);
    KvDbDatabase none(false, true);
    EXPECT_EQ(none.dxfIn(dir.file("missing.dxf").c_str()), Korv::eAlreadyOpen);
    KvDbDatabase folder(false, true);
    EXPECT_EQ(folder.dxfIn(kv::WinPath::toWindows(dir.path).c_str()), Korv::eIsDirectory);
}

// Lines ended by "\r\n" or "\n", groups in the usual and in other forms, read
// alike: the same entities with the same values, the same messages at the same
// lines (also for a file whose last line has no newline).
TEST(KvDbDxf, LineEndsOfEitherKindAndGroupsOfAnyFormReadAlike) {
    TempDir dir;
    const std::string text =
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n1F\n  8\nA\n 10\n1.5\n 20\n2.5\n 11\n4.0\n 21\n3.0\n"
        "  0\nCIRCLE\n8\nB\n10\n7.0\n 20\n-1.0\n40\n2.5\n  0\nLINE\n 10\nx\n 11\n1.0\n"
        "  0\nLINE\nstray\n 10\n0.5\n 11\n1.0\n 62\n3\n  0\nENDSEC\n  0\nEOF";
    auto read = [&](const std::string& name, const std::string& body, std::string& messages) {
        std::ofstream(dir.path + "/" + name, std::ios::binary) << body;
        KvDbDatabase db(false, true);
        EXPECT_EQ(db.dxfIn(dir.file(name).c_str()), Korv::eOk);
        for (const std::wstring& m : db.dxfInMessages()) messages += kv::toUtf8(m) + "\n";
        std::string seen;
        KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForRead);
        for (int i = 0; i < ms->entityIds().length(); ++i) {
            KvDbObjectPointer<KvDbEntity> e(ms->entityIds()[i], KvDb::kForRead);
            char b[160];
            if (auto* l = KvDbLine::cast(e.object()))
                std::snprintf(b, sizeof b, "line %g %g %g %g %d;", l->startPoint().x, l->startPoint().y,
                              l->endPoint().x, l->endPoint().y, l->colorIndex());
            else if (auto* c = KvDbCircle::cast(e.object()))
                std::snprintf(b, sizeof b, "circle %g %g %g;", c->center().x, c->center().y, c->radius());
            else std::snprintf(b, sizeof b, "other;");
            seen += b;
        }
        return seen;
    };
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string lfMessages, crlfMessages, endedMessages;
    const std::string lf = read("lf.dxf", text, lfMessages);
    EXPECT_EQ(lf, "line 1.5 2.5 4 3 256;circle 7 -1 2.5;line 0.5 0 1 0 3;");
    EXPECT_NE(lfMessages.find("line 29: LINE with damaged values; left out"), std::string::npos) << lfMessages;
    EXPECT_NE(lfMessages.find("line 37: \"stray\" is no group code; skipped"), std::string::npos) << lfMessages;
    EXPECT_EQ(read("crlf.dxf", crlf, crlfMessages), lf);
    EXPECT_EQ(crlfMessages, lfMessages);
    EXPECT_EQ(read("ended.dxf", text + "\n", endedMessages), lf);
    EXPECT_EQ(endedMessages, lfMessages);
}

// A value of the file that looks like a new entity's own is still the file's:
// -0 thickness and normal components keep their sign, a polyline's elevation
// and width and a text's angles and alignment point of -0 too; entities
// without the groups have the usual values.
TEST(KvDbDxf, ValuesLikeANewEntitysAreTakenToTheBit) {
    TempDir dir;
    std::ofstream(dir.path + "/z.dxf", std::ios::binary)
        << "  0\nSECTION\n  2\nENTITIES\n"
        << "  0\nLINE\n 10\n1\n 11\n2\n 39\n-0.0\n210\n-0.0\n220\n0\n230\n1\n"
        << "  0\nCIRCLE\n 40\n1\n 39\n-0\n"
        << "  0\nLWPOLYLINE\n 90\n2\n 70\n0\n 38\n-0.0\n 43\n-0.0\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n"
        << "  0\nLINE\n 10\n1\n 11\n2\n 62\n256\n 48\n1.0\n"
        << "  0\nTEXT\n 10\n1\n 20\n2\n  1\nA\n 50\n-0.0\n 51\n-0\n 11\n-0.0\n 21\n0\n"
        << "  0\nENDSEC\n  0\nEOF\n";
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(dir.file("z.dxf").c_str()), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForRead);
    ASSERT_EQ(ms->entityIds().length(), 5);
    KvDbObjectPointer<KvDbLine> line(ms->entityIds()[0], KvDb::kForRead);
    KvDbObjectPointer<KvDbCircle> circle(ms->entityIds()[1], KvDb::kForRead);
    KvDbObjectPointer<KvDbPolyline> polyline(ms->entityIds()[2], KvDb::kForRead);
    KvDbObjectPointer<KvDbLine> plain(ms->entityIds()[3], KvDb::kForRead);
    ASSERT_TRUE(line.object() && circle.object() && polyline.object() && plain.object());
    EXPECT_TRUE(std::signbit(line->thickness()));
    EXPECT_TRUE(std::signbit(line->normal().x));
    EXPECT_TRUE(std::signbit(circle->thickness()));
    EXPECT_TRUE(std::signbit(polyline->elevation()));
    double width = 1;
    ASSERT_EQ(polyline->getConstantWidth(width), Korv::eOk);
    EXPECT_TRUE(std::signbit(width));
    EXPECT_FALSE(std::signbit(plain->thickness()));
    EXPECT_TRUE(plain->normal().isEqualTo(KvGeVector3d::kZAxis));
    EXPECT_EQ(plain->colorIndex(), 256);
    EXPECT_EQ(plain->linetypeScale(), 1.0);
    EXPECT_EQ(plain->lineWeight(), -1);
    EXPECT_EQ(plain->visibility(), 0);
    KvDbObjectPointer<KvDbText> text(ms->entityIds()[4], KvDb::kForRead);
    ASSERT_TRUE(text.object());
    EXPECT_TRUE(std::signbit(text->rotation()));
    EXPECT_TRUE(std::signbit(text->oblique()));
    EXPECT_TRUE(std::signbit(text->alignmentPoint().x));
}

// Numbers and group codes are read from the file's text in every form a writer
// may give them, each number to the same double as the general rule reads it.
TEST(KvDbDxf, NumbersAndGroupCodesReadInEveryForm) {
    TempDir dir;
    struct Case {
        const char* code;
        const char* value;
    };
    const Case cases[] = {
        {" 10", "0.1"},
        {" 10", "-12.375"},
        {" 10", "1234567.891"},
        {" 10", "0.000000000000000000001"},
        {" 10", "123456789012345.6"},
        {" 10", "123456789012345678"},
        {" 10", ".5"},
        {" 10", "5."},
        {" 10", "-0.0"},
        {" 10", "1e3"},
        {" 10", "  2.50  "},
        {" 10", "+7.25"},
        {" 10", "0.30000000000000004"},
        {" 10", "9007199254740993"},
        {" 10", "-.25"},
        {" 10", "0.0000000000000000000001234"},
        {"10", "3.5"},
        {"010", "3.5"},
        {"+10", "3.5"},
        {"10 ", "3.5"},
        {"\t10", "3.5"},
        {" 10\r", "3.5\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.value);
        std::ofstream(dir.path + "/n.dxf", std::ios::binary)
            << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n"
            << c.code << "\n"
            << c.value << "\n 20\n1.0\n 11\n4.0\n 21\n3.0\n  0\nENDSEC\n  0\nEOF\n";
        KvDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(dir.file("n.dxf").c_str()), Korv::eOk);
        KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForRead);
        ASSERT_EQ(ms->entityIds().length(), 1);
        KvDbObjectPointer<KvDbLine> l(ms->entityIds()[0], KvDb::kForRead);
        ASSERT_TRUE(l.object());
        const double want = std::strtod(c.value, nullptr), got = l->startPoint().x;
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << got << " " << want;
        EXPECT_EQ(l->startPoint().y, 1.0);
    }
    // Texts that are no numbers and codes out of range are reported, as before.
    std::ofstream(dir.path + "/bad.dxf", std::ios::binary)
        << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1.5x\n  0\nLINE\n1072\n1\n 10\n2.0\n1 0\n 62\n1\n"
        << "  0\nENDSEC\n  0\nEOF\n";
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(dir.file("bad.dxf").c_str()), Korv::eOk);
    std::string all;
    for (const std::wstring& m : db.dxfInMessages()) all += kv::toUtf8(m) + "\n";
    EXPECT_NE(all.find("line 5: LINE with damaged values; left out"), std::string::npos) << all;
    EXPECT_NE(all.find("line 11: \"1072\" is no group code; skipped"), std::string::npos) << all;
    EXPECT_NE(all.find("line 15: \"1 0\" is no group code; skipped"), std::string::npos) << all;
}

// Each entity's handle is read in its usual form by a quicker way than the general rule, and
// every other form still by the rule: a pointer of a kept entity names the line whose handle
// reads as 1A (as its new handle), and names nothing ("0") when the handle is no number.
TEST(KvDbDxf, HandlesOfAFileFromElsewhereReadInEveryForm) {
    TempDir dir;
    const struct {
        const char* handle;
        bool found;
    } cases[] = {
        {"1A", true},   {"1a", true},   {"001A", true},
        {" 1A", true},  {"1A ", true},  {"0000000000000001A", true}, // 17 places, 15 of them leading zeros
        {"1G", false},  {"1 A", false}, {"11A", false},
        {"G1A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.handle + "\"");
        std::ofstream(dir.path + "/h.dxf", std::ios::binary)
            << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\n"
            << c.handle
            << "\n  8\n0\n 10\n1.0\n 20\n1.0\n 11\n4.0\n 21\n3.0\n"
               "  0\nSURVEYMARK\n  5\n2B\n  8\n0\n340\n1A\n 10\n1.0\n  0\nENDSEC\n  0\nEOF\n";
        KvDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(dir.file("h.dxf").c_str()), Korv::eOk);
        KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForRead);
        ASSERT_EQ(ms->entityIds().length(), 2);
        char line[32];
        std::snprintf(line, sizeof line, "%llX", static_cast<unsigned long long>(ms->entityIds()[0].handle().value()));
        ASSERT_EQ(db.dxfOut(dir.file("out.dxf").c_str()), Korv::eOk);
        std::ifstream in(dir.path + "/out.dxf", std::ios::binary);
        const std::string out((std::istreambuf_iterator<char>(in)), {});
        const size_t mark = out.find("SURVEYMARK\n");
        ASSERT_NE(mark, std::string::npos);
        const std::string record = out.substr(mark, out.find("\n  0\n", mark) - mark);
        EXPECT_NE(record.find("\n340\n" + (c.found ? std::string(line) : std::string("0")) + "\n"), std::string::npos)
            << record;
    }
}

namespace {
// The record under a name of the named-objects dictionary (a path of keys).
KvDbObjectId namedObject(KvDbDatabase& db, std::initializer_list<const wchar_t*> keys) {
    KvDbObjectId id = db.namedObjectsDictionaryId();
    for (const wchar_t* key : keys) {
        KvDbObjectPointer<KvDbDictionary> d(id, KvDb::kForRead);
        if (d.openStatus() != Korv::eOk || d->getAt(key, id) != Korv::eOk) return KvDbObjectId();
    }
    return id;
}
KvDbObjectId addTextStyle(KvDbDatabase& db, const wchar_t* name) {
    KvDbTextStyleTable* texts = nullptr;
    KvDbObjectId id;
    EXPECT_EQ(db.getTextStyleTable(texts, KvDb::kForWrite), Korv::eOk);
    if (!texts) return id;
    auto* s = new KvDbTextStyleTableRecord();
    EXPECT_EQ(s->setName(name), Korv::eOk);
    EXPECT_EQ(texts->add(id, s), Korv::eOk);
    s->close();
    texts->close();
    return id;
}
template <class Table>
KvDbObjectId recordNamed(KvDbObjectId table, const wchar_t* name) {
    KvDbObjectPointer<Table> t(table, KvDb::kForRead);
    KvDbObjectId id;
    if (t.openStatus() == Korv::eOk) (void)t->getAt(name, id); // a missing record stays null
    return id;
}
} // namespace

// A drawing copy's entity, dimension and table fields go out under the standard groups of the
// versions that have them and come back from our file and from the groups alone; an outside
// reader finds them with a clean audit.
TEST(KvDbDxf, EntityDimensionAndTableFieldsTravelInTheirStandardGroups) {
    std::string py = ezdxfPython();
    const char* ci = std::getenv("CI");
    if (py.empty() && ci && std::string(ci) == "true") FAIL() << "python3-ezdxf is missing in CI";
    TempDir dir;
    KvDbDatabase db;
    const double oblique = 0.25;
    const KvDbObjectId text = addTextStyle(db, L"Schrift");
    KvDbObjectId dimStyle, material, placeholder, arrows[4];
    {
        {
            KvDbObjectPointer<KvDbTextStyleTableRecord> s(text, KvDb::kForWrite);
            ASSERT_EQ(s->setFileName(L"arial.ttf"), Korv::eOk);
            s->setTextSize(2.5);
            s->setXScale(0.8);
            s->setObliquingAngle(oblique);
        }
        KvDbDimStyleTable* dims = nullptr;
        ASSERT_EQ(db.getDimStyleTable(dims, KvDb::kForWrite), Korv::eOk);
        auto* d = new KvDbDimStyleTableRecord();
        ASSERT_EQ(d->setName(L"Bemassung"), Korv::eOk);
        ASSERT_EQ(d->setDimtxsty(text), Korv::eOk);
        ASSERT_EQ(dims->add(dimStyle, d), Korv::eOk);
        d->close();
        dims->close();
        KvDbObjectPointer<KvDbViewportTableRecord> active(
            recordNamed<KvDbViewportTable>(db.viewportTableId(), L"*Active"), KvDb::kForWrite);
        ASSERT_EQ(active.openStatus(), Korv::eOk);
        ASSERT_EQ(active->setCenterPoint(KvGePoint2d(12.5, -4)), Korv::eOk);
        ASSERT_EQ(active->setHeight(42), Korv::eOk);
    }
    ASSERT_EQ(KvDbMaterial::create(&db, L"Beton", material), Korv::eOk);
    {
        KvDbObjectPointer<KvDbDictionary> nod(db.namedObjectsDictionaryId(), KvDb::kForWrite);
        auto* d = new KvDbDictionary();
        KvDbObjectId styles;
        ASSERT_EQ(nod->setAt(L"KV_PLOTSTILE", d, styles), Korv::eOk);
        auto* x = new KvDbXrecord();
        ASSERT_EQ(d->setAt(L"Grau", x, placeholder), Korv::eOk);
        x->close();
        d->close();
    }
    for (int k = 0; k < 4; ++k) arrows[k] = testkit::addBlock(db, (L"Pfeil" + std::to_wstring(k)).c_str());
    {
        auto* line = new KvDbLine({0, 0, 0}, {4, 0, 0});
        ASSERT_EQ(line->setMaterial(material), Korv::eOk);
        ASSERT_EQ(line->setPlotStyleName(KvDbEntity::kPlotStyleNameById, placeholder), Korv::eOk);
        addEntity(&db, line);
        auto* other = new KvDbLine({0, 1, 0}, {4, 1, 0});
        ASSERT_EQ(other->setPlotStyleName(KvDbEntity::kPlotStyleNameByBlock), Korv::eOk);
        addEntity(&db, other);
        auto* dim = new KvDbRotatedDimension(0.0, {0, 0, 0}, {4, 0, 0}, {2, 1, 0}, L"<> m", dimStyle);
        ASSERT_EQ(dim->setDimBlockId(testkit::addBlock(db, L"*D1")), Korv::eOk);
        ASSERT_EQ(dim->setDimensionTextStyle(text), Korv::eOk);
        for (int k = 0; k < 4; ++k)
            ASSERT_EQ(dim->setArrowBlock(static_cast<KvDbDimension::ArrowBlock>(k), arrows[k]), Korv::eOk);
        addEntity(&db, dim);
    }
    const auto hex = [](KvDbObjectId id) { return kv::toUtf8(id.handle().ascii()); };

    // The outside reader's view of what the host wrote.
    const std::string script = dir.path + "/fields.py";
    {
        std::ofstream s(script);
        s << "import sys, ezdxf\n"
             "doc = ezdxf.readfile(sys.argv[1])\n"
             "audit = doc.audit()\n"
             "for e in audit.errors: print('ERROR', e.code, e.message)\n"
             "for f in audit.fixes: print('FIX', f.code, f.message)\n"
             "for e in doc.modelspace():\n"
             "    print(e.dxftype(), e.dxf.get('material_handle'), e.dxf.get('plotstyle_enum'), "
             "e.dxf.get('plotstyle_handle'))\n"
             "    if e.dxftype() == 'DIMENSION' and doc.dimstyles.has_entry(e.dxf.dimstyle):\n"
             "        o = e.get_acad_dstyle(doc.dimstyles.get(e.dxf.dimstyle))\n"
             "        print('OVERRIDES', ' '.join('%s=%s' % (k, o[k]) for k in sorted(o)))\n"
             "if doc.dimstyles.has_entry('Bemassung'):\n"
             "    ds = doc.dimstyles.get('Bemassung')\n"
             "    print('DIMTXSTY', ds.dxf.get('dimtxsty'))\n"
             "vp = doc.viewports.get('*Active')[0]\n"
             "print('VIEW %.3f %.3f %.3f' % (vp.dxf.center[0], vp.dxf.center[1], vp.dxf.height))\n"
             "st = doc.styles.get('Schrift')\n"
             "print('STYLE %s %.3f %.3f %.3f %d' % (st.dxf.font, st.dxf.height, st.dxf.width, st.dxf.oblique, "
             "st.dxf.flags))\n"
             "sys.exit(1 if audit.has_errors or audit.has_fixes else 0)\n";
    }
    struct Case {
        KvDb::DwgVersion version;
        const char* name;
        bool plotStyle, material; // the version has them (and the overrides, the style's text style)
    };
    const Case cases[] = {{KvDb::kDHL_1009, "AC1009", false, false},
                          {KvDb::kDHL_1015, "AC1015", true, false},
                          {KvDb::kDHL_1018, "AC1018", true, false},
                          {KvDb::kDHL_1021, "AC1021", true, true},
                          {KvDb::kDHL_1032, "AC1032", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.path + "/" + c.name + ".dxf";
        ASSERT_EQ(db.dxfOut(kv::WinPath::toWindows(file).c_str(), 16, c.version), Korv::eOk);
        std::ifstream in(file, std::ios::binary);
        const std::string out((std::istreambuf_iterator<char>(in)), {});
        const bool r12 = c.version == KvDb::kDHL_1009;
        EXPECT_EQ(out.find("347\n" + hex(material) + "\n") != std::string::npos, c.material);
        EXPECT_EQ(out.find("390\n" + hex(placeholder) + "\n") != std::string::npos, c.plotStyle);
        EXPECT_EQ(out.find("380\n1\n") != std::string::npos, c.plotStyle) << "by block has a kind and no handle";
        EXPECT_EQ(out.find("1000\nDSTYLE\n1002\n{\n1070\n340\n1005\n" + hex(text) + "\n1070\n342\n1005\n" +
                           hex(arrows[0]) + "\n1070\n343\n1005\n" + hex(arrows[1]) + "\n1070\n344\n1005\n" +
                           hex(arrows[2]) + "\n1070\n341\n1005\n" + hex(arrows[3]) + "\n1002\n}\n") !=
                      std::string::npos,
                  c.plotStyle);
        EXPECT_EQ(out.find("340\n" + hex(text) + "\n") != std::string::npos, c.plotStyle)
            << "the dimension style's text style";
        EXPECT_NE(out.find(" 12\n12.5\n 22\n-4"), std::string::npos);
        EXPECT_NE(out.find(" 40\n42"), std::string::npos);
        EXPECT_NE(out.find("Schrift\n 70\n0\n 40\n2.5\n 41\n0.8"), std::string::npos);
        EXPECT_NE(out.find("  3\narial.ttf\n"), std::string::npos);

        // From our file (R12 has no filed data) and from the standard groups alone.
        const std::string groupsOnly = dir.path + "/" + c.name + "-groups.dxf";
        std::ofstream(groupsOnly, std::ios::binary) << withoutFiledData(out);
        for (const std::string& path :
             r12 ? std::vector<std::string>{file} : std::vector<std::string>{file, groupsOnly}) {
            SCOPED_TRACE(path);
            KvDbDatabase back(false, true);
            ASSERT_EQ(back.dxfIn(kv::WinPath::toWindows(path).c_str()), Korv::eOk);
            std::string messages;
            for (const std::wstring& m : back.dxfInMessages()) messages += kv::toUtf8(m) + "\n";
            EXPECT_EQ(messages.find("left out of"), std::string::npos) << messages;
            const KvDbObjectId backText = recordNamed<KvDbTextStyleTable>(back.textStyleTableId(), L"Schrift");
            {
                KvDbObjectPointer<KvDbTextStyleTableRecord> s(backText, KvDb::kForRead);
                ASSERT_EQ(s.openStatus(), Korv::eOk);
                const wchar_t* font = nullptr;
                ASSERT_EQ(s->fileName(font), Korv::eOk);
                EXPECT_EQ(std::wstring(font), L"arial.ttf");
                EXPECT_DOUBLE_EQ(s->textSize(), 2.5);
                EXPECT_DOUBLE_EQ(s->xScale(), 0.8);
                EXPECT_NEAR(s->obliquingAngle(), oblique, 1e-12);
                KvDbObjectPointer<KvDbViewportTableRecord> v(
                    recordNamed<KvDbViewportTable>(back.viewportTableId(), L"*Active"), KvDb::kForRead);
                ASSERT_EQ(v.openStatus(), Korv::eOk);
                EXPECT_EQ(v->centerPoint(), KvGePoint2d(12.5, -4));
                EXPECT_EQ(v->height(), 42);
            }
            if (r12) continue; // no handles, no plot styles or overrides
            {
                KvDbObjectPointer<KvDbDimStyleTableRecord> s(
                    recordNamed<KvDbDimStyleTable>(back.dimStyleTableId(), L"Bemassung"), KvDb::kForRead);
                ASSERT_EQ(s.openStatus(), Korv::eOk);
                EXPECT_EQ(s->dimtxsty(), backText);
            }
            KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
            KvDbObjectIdArray ids = ms->entityIds();
            ASSERT_EQ(ids.length(), 3);
            KvDbEntity::PlotStyleNameType type = KvDbEntity::kPlotStyleNameByLayer;
            {
                KvDbObjectPointer<KvDbEntity> e(ids[0], KvDb::kForRead);
                EXPECT_EQ(e->materialId(), c.material || path == file
                                               ? namedObject(back, {KvDbMaterial::dictionaryName(), L"Beton"})
                                               : KvDbObjectId());
                EXPECT_EQ(e->plotStyleNameId(type), namedObject(back, {L"KV_PLOTSTILE", L"Grau"}));
                EXPECT_EQ(type, KvDbEntity::kPlotStyleNameById);
            }
            {
                KvDbObjectPointer<KvDbEntity> e(ids[1], KvDb::kForRead);
                EXPECT_TRUE(e->plotStyleNameId(type).isNull());
                EXPECT_EQ(type, KvDbEntity::kPlotStyleNameByBlock);
            }
            KvDbObjectPointer<KvDbRotatedDimension> d(ids[2], KvDb::kForRead);
            ASSERT_EQ(d.openStatus(), Korv::eOk);
            EXPECT_EQ(d->dimensionTextStyle(), backText);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(d->arrowBlock(static_cast<KvDbDimension::ArrowBlock>(k)),
                          recordNamed<KvDbBlockTable>(back.blockTableId(), (L"Pfeil" + std::to_wstring(k)).c_str()))
                    << k;
            EXPECT_EQ(d->dimensionText(), L"<> m");
            EXPECT_EQ(d->xData(L"ACAD"), nullptr) << "the overrides became the dimension's records";
        }

        if (py.empty()) continue;
        const std::string report = dir.path + "/fields.txt";
        const int rc = std::system((py + " " + script + " '" + file + "' > '" + report + "' 2>&1").c_str());
        std::ifstream r(report);
        const std::string seen((std::istreambuf_iterator<char>(r)), {});
        EXPECT_EQ(rc, 0) << seen;
        if (c.plotStyle) {
            EXPECT_NE(
                seen.find("LINE " + (c.material ? hex(material) : std::string("None")) + " 3 " + hex(placeholder)),
                std::string::npos)
                << seen;
            EXPECT_NE(seen.find("LINE None 1 None"), std::string::npos) << seen;
            EXPECT_NE(
                seen.find("OVERRIDES dimblk=Pfeil0 dimblk1=Pfeil1 dimblk2=Pfeil2 dimldrblk=Pfeil3 dimtxsty=Schrift"),
                std::string::npos)
                << seen;
            EXPECT_NE(seen.find("DIMTXSTY Schrift"), std::string::npos) << seen;
        }
        EXPECT_NE(seen.find("VIEW 12.500 -4.000 42.000"), std::string::npos) << seen;
        EXPECT_NE(seen.find("STYLE arial.ttf 2.500 0.800 14.324 0"), std::string::npos) << seen;
    }
}

// A dimension's own records join the overrides it holds in one list and leave it again on
// reading; an override or a record that names nothing in the file stays as it came or is
// reported, and a value that is no value keeps the default.
TEST(KvDbDxf, OwnRecordsShareTheOverrideListAndWhatNamesNothingIsKeptOrReported) {
    TempDir dir;
    KvDbDatabase db;
    registerApp(&db, L"ACAD");
    const KvDbObjectId text = addTextStyle(db, L"Schrift"), arrow = testkit::addBlock(db, L"Pfeil");
    KvDbObjectId material, placeholder;
    ASSERT_EQ(KvDbMaterial::create(&db, L"Beton", material), Korv::eOk);
    {
        KvDbObjectPointer<KvDbDictionary> nod(db.namedObjectsDictionaryId(), KvDb::kForWrite);
        auto* x = new KvDbXrecord();
        ASSERT_EQ(nod->setAt(L"KV_GRAU", x, placeholder), Korv::eOk);
        x->close();
    }
    auto* line = new KvDbLine({0, 0, 0}, {4, 0, 0});
    ASSERT_EQ(line->setMaterial(material), Korv::eOk);
    ASSERT_EQ(line->setPlotStyleName(KvDbEntity::kPlotStyleNameById, placeholder), Korv::eOk);
    addEntity(&db, line);
    auto* dim = new KvDbRotatedDimension(0.0, {0, 0, 0}, {4, 0, 0}, {2, 1, 0}, L"", KvDbObjectId());
    ASSERT_EQ(dim->setDimBlockId(testkit::addBlock(db, L"*D1")), Korv::eOk);
    resbuf* overrides = kvutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 140, 1040, 3.5, 1002, L"}", 0);
    ASSERT_EQ(dim->setXData(overrides), Korv::eOk);
    kvutRelRb(overrides);
    ASSERT_EQ(dim->setDimensionTextStyle(text), Korv::eOk);
    ASSERT_EQ(dim->setArrowBlock(KvDbDimension::kArrowFirst, arrow), Korv::eOk);
    addEntity(&db, dim);
    const auto hex = [](KvDbObjectId id) { return kv::toUtf8(id.handle().ascii()); };
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const auto readAll = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };

    const std::string file = dir.path + "/ours.dxf";
    ASSERT_EQ(db.dxfOut(kv::WinPath::toWindows(file).c_str(), 16, KvDb::kDHL_1027), Korv::eOk);
    std::string out = readAll(file);
    EXPECT_EQ(count(out, "DSTYLE"), 1u);
    EXPECT_NE(out.find("1000\nDSTYLE\n1002\n{\n1070\n140\n1040\n3.5\n1070\n340\n1005\n" + hex(text) +
                       "\n1070\n343\n1005\n" + hex(arrow) + "\n1002\n}\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(count(out, "  2\nACAD\n"), 1u) << "the drawing lists the application: no second record";

    // Another writer's file: the arrow block, the material and the plot style's kind name
    // nothing the host knows, the viewport's height is none.
    std::string groups = withoutFiledData(out);
    const auto swap = [&groups](const std::string& from, const std::string& to, size_t after = 0) {
        const size_t at = groups.find(from, after);
        ASSERT_NE(at, std::string::npos) << from;
        groups.replace(at, from.size(), to);
    };
    swap("1005\n" + hex(arrow) + "\n", "1005\nFFFF\n");
    swap("347\n" + hex(material) + "\n", "347\nFFFE\n");
    swap("380\n3\n", "380\n7\n");
    swap(" 40\n100.0\n", " 40\n-5\n", groups.find("*Active"));
    const std::string foreign = dir.path + "/foreign.dxf";
    std::ofstream(foreign, std::ios::binary) << groups;
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.dxfIn(kv::WinPath::toWindows(foreign).c_str()), Korv::eOk);
    std::string messages;
    for (const std::wstring& m : back.dxfInMessages()) messages += kv::toUtf8(m) + "\n";
    for (const char* expected :
         {"viewport \"*Active\": height \"-5\" is no positive number; the default stays",
          ": its material is not in the file; by layer", ": plot style kind 7 is unknown; by layer"})
        EXPECT_NE(messages.find(expected), std::string::npos) << expected << "\n" << messages;
    {
        KvDbObjectPointer<KvDbViewportTableRecord> v(recordNamed<KvDbViewportTable>(back.viewportTableId(), L"*Active"),
                                                     KvDb::kForRead);
        ASSERT_EQ(v.openStatus(), Korv::eOk);
        EXPECT_EQ(v->height(), 100);
    }
    KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
    KvDbObjectIdArray ids = ms->entityIds();
    ASSERT_EQ(ids.length(), 2);
    {
        KvDbObjectPointer<KvDbEntity> e(ids[0], KvDb::kForRead);
        KvDbEntity::PlotStyleNameType type = KvDbEntity::kPlotStyleNameById;
        EXPECT_TRUE(e->materialId().isNull());
        EXPECT_TRUE(e->plotStyleNameId(type).isNull());
        EXPECT_EQ(type, KvDbEntity::kPlotStyleNameByLayer);
    }
    const KvDbObjectId backText = recordNamed<KvDbTextStyleTable>(back.textStyleTableId(), L"Schrift");
    {
        KvDbObjectPointer<KvDbDimension> d(ids[1], KvDb::kForRead);
        ASSERT_EQ(d.openStatus(), Korv::eOk);
        EXPECT_EQ(d->dimensionTextStyle(), backText);
        EXPECT_TRUE(d->arrowBlock(KvDbDimension::kArrowFirst).isNull());
    }
    // Written again: the kept overrides first, then the dimension's own text style.
    const std::string again = dir.path + "/again.dxf";
    ASSERT_EQ(back.dxfOut(kv::WinPath::toWindows(again).c_str(), 16, KvDb::kDHL_1027), Korv::eOk);
    out = readAll(again);
    EXPECT_EQ(count(out, "DSTYLE"), 1u);
    EXPECT_NE(out.find("1000\nDSTYLE\n1002\n{\n1070\n140\n1040\n3.5\n1070\n343\n1005\nFFFF\n1070\n340\n1005\n" +
                       hex(backText) + "\n1002\n}\n"),
              std::string::npos)
        << out.substr(std::min(out.size(), out.find("DSTYLE")), 200);
}

// A hatch that brings its own definition lines draws them. The rectangle (0, 0)-(4, 2) with
// two lines: 0 degrees from (0, 0.25), offset (0, 0.5), continuous: y = 0.25, 0.75, 1.25, 1.75
// inside, 4 pieces; 90 degrees from (0.25, 0.1), offset (-1, 0) in plane axes (1 across the
// line, none along it), dashes 0.3 and -0.2: x = 0.25, 1.25, 2.25, 3.25, each with the dashes
// from y = 0.1, 0.6, 1.1 and 1.6 (the one from -0.4 ends outside at -0.1, the next from 2.1 starts
// outside): 4 × 4 = 16 pieces; 20 in all. Definition lines that are damaged keep the hatch with
// its groups.
TEST(KvDbDxf, AHatchWithItsOwnDefinitionLinesDrawsThem) {
    TempDir dir;
    auto hatch = [](const std::string& lines) {
        return "  0\nSECTION\n  2\nENTITIES\n  0\nHATCH\n  8\n0\n100\nAcDbEntity\n100\nAcDbHatch\n 10\n0.0\n 20\n0.0\n"
               " 30\n0.0\n210\n0.0\n220\n0.0\n230\n1.0\n  2\nEIGEN\n 70\n0\n 71\n0\n 91\n1\n 92\n3\n 72\n0\n"
               " 73\n1\n 93\n4\n 10\n0.0\n 20\n0.0\n 10\n4.0\n 20\n0.0\n 10\n4.0\n 20\n2.0\n 10\n0.0\n 20\n2.0\n"
               " 97\n0\n 75\n0\n 76\n2\n 52\n0.0\n 41\n1.0\n 77\n0\n" +
               lines + " 98\n0\n  0\nENDSEC\n  0\nEOF\n";
    };
    const std::string good = " 78\n2\n 53\n0.0\n 43\n0.0\n 44\n0.25\n 45\n0.0\n 46\n0.5\n 79\n0\n"
                             " 53\n90.0\n 43\n0.25\n 44\n0.1\n 45\n-1.0\n 46\n0.0\n 79\n2\n 49\n0.3\n 49\n-0.2\n";
    struct Case {
        const char* name;
        std::string lines;
        bool kept; // read as the host's hatch
    } cases[] = {
        {"two lines", good, true},
        {"a base that is no number", " 78\n1\n 53\n0.0\n 43\nnan\n 44\n0.25\n 45\n0.0\n 46\n0.5\n 79\n0\n", false},
        {"fewer dashes than counted", " 78\n1\n 53\n0.0\n 43\n0.0\n 44\n0.25\n 45\n0.0\n 46\n0.5\n 79\n2\n 49\n0.3\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.path + "/in.dxf", std::ios::binary) << hatch(c.lines);
        KvDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(dir.file("in.dxf").c_str(), dir.file("in.log").c_str()), Korv::eOk);
        KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForRead);
        ASSERT_EQ(ms->entityIds().length(), 1);
        KvDbObjectPointer<KvDbHatch> h(ms->entityIds()[0], KvDb::kForWrite);
        ASSERT_EQ(h.object() != nullptr, c.kept);
        if (!c.kept) continue;
        EXPECT_EQ(std::wstring(h->patternName()), L"EIGEN");
        std::vector<kvdb::HatchFamily> lines;
        ASSERT_EQ(h->patternLines(lines), Korv::eOk);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[1].angle, 90, 1e-12);
        EXPECT_NEAR(lines[1].baseX, 0.25, 1e-12);
        EXPECT_NEAR(lines[1].baseY, 0.1, 1e-12);
        EXPECT_NEAR(lines[1].offsetX, 0, 1e-12);
        EXPECT_NEAR(lines[1].offsetY, 1, 1e-12);
        EXPECT_EQ(lines[1].dashes, (std::vector<double>{0.3, -0.2}));
        EXPECT_NEAR(lines[0].offsetY, 0.5, 1e-12);
        ASSERT_EQ(h->evaluateHatch(), Korv::eOk);
        EXPECT_EQ(h->numHatchLines(), 20);
    }
}

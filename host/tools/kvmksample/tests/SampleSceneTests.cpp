// The sample house: built from its scene, saved, reopened with its objects and
// its display configuration; malformed scenes are refused with the line named.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvdb/KvDbMaterial.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/resbuf.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelOpenShape.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelStreamKorv.h"
#include "testkit/TempDir.h"
#include "volumod/Body.h"

namespace {
// The area a counter-clockwise plan polygon encloses.
double planArea(const std::vector<KvGePoint2d>& pl) {
    double a = 0;
    for (size_t k = 0; k < pl.size(); ++k)
        a += (pl[k].x * pl[(k + 1) % pl.size()].y - pl[(k + 1) % pl.size()].x * pl[k].y) / 2;
    return a;
}


using testkit::TempDir;

std::string readScene(const char* name) {
    std::ifstream in(std::string(KV_SAMPLE_SCENES) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Census {
    int walls = 0, openings = 0, slabs = 0, roofs = 0;
    double wallVolume = 0, slabVolume = 0, roofVolume = 0, firstWallVolume = 0;
    double spaceUnderRoofs = 0; // the roofs' bodyUnderFaces: the plate's outline up to the undersides
};

// The model space's entities in order (none when it cannot be opened).
KvDbObjectIdArray modelSpaceIds(KvDbDatabase& db) {
    KvDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    if (ms == nullptr) return KvDbObjectIdArray();
    KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    return ids;
}

// The volume of the body of the nth wall (from 1) in model space, 0 when there is none.
double nthWallVolume(KvDbDatabase& db, int nth) {
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    int walls = 0;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObjectPointer<QelDbWall> wall(ids[i], KvDb::kForRead);
        if (wall.openStatus() == Korv::eOk && ++walls == nth) {
            Volumod::Body body;
            EXPECT_EQ(wall->bodyLocal(body), Korv::eOk);
            return body.volume();
        }
    }
    return 0.0;
}

// The faces of the first object in model space, a roof (none if it is not one).
std::vector<QelRoofFaceGeometry> firstRoofFaces(KvDbDatabase& db) {
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    QelDbRoof* roof = nullptr;
    if (ids.length() == 0 || kvdbOpenObject(roof, ids[0], KvDb::kForRead) != Korv::eOk) return {};
    std::vector<QelRoofFaceGeometry> faces = roof->roofFaces();
    roof->close();
    return faces;
}

Census census(KvDbDatabase& db) {
    Census c;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    for (int i = 0; i < ids.length(); ++i) {
        QelDbGeo* g = nullptr;
        if (kvdbOpenObject(g, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        Volumod::Body b;
        EXPECT_EQ(g->bodyWorld(b), Korv::eOk);
        if (QelDbWall::cast(g)) {
            if (c.walls++ == 0) c.firstWallVolume = b.volume();
            c.wallVolume += b.volume();
        } else if (QelDbOpening::cast(g)) {
            ++c.openings;
        } else if (QelDbSlab::cast(g)) {
            ++c.slabs;
            c.slabVolume += b.volume();
        } else if (const QelDbRoof* roof = QelDbRoof::cast(g)) {
            ++c.roofs;
            c.roofVolume += b.volume();
            Volumod::Body under;
            EXPECT_EQ(roof->bodyUnderFaces(under), Korv::eOk);
            c.spaceUnderRoofs += under.volume();
        }
        g->close();
    }
    return c;
}

} // namespace

TEST(SampleHouse, BuiltSavedAndReopenedWithItsDisplayConfiguration) {
    TempDir dir;
    std::string scene = readScene("house.scene");
    ASSERT_FALSE(scene.empty());
    std::wstring file = L"Z:" + kv::fromUtf8(dir.native("house.dwg"));
    Census before;
    {
        KvDbDatabase db(true, true);
        kvsample::SceneResult r;
        ASSERT_EQ(kvsample::buildScene(&db, scene, r), Korv::eOk) << r.error;
        EXPECT_EQ(r.walls, 5);
        EXPECT_EQ(r.openings, 1);
        EXPECT_EQ(r.windows, 2);
        EXPECT_EQ(r.doors, 1);
        EXPECT_EQ(r.assemblies, 1);
        EXPECT_EQ(r.masses, 1);
        EXPECT_EQ(r.slabs, 1);
        EXPECT_EQ(r.roofs, 1);
        before = census(db);
        ASSERT_EQ(db.saveAs(file.c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(file.c_str()), Korv::eOk);
    EXPECT_EQ(db.numberOfProxies(), 0);
    Census after = census(db);
    EXPECT_EQ(after.walls, 5);
    EXPECT_EQ(after.openings, 1);
    EXPECT_EQ(after.slabs, 1);
    EXPECT_EQ(after.roofs, 1);
    EXPECT_NEAR(after.firstWallVolume, 10 * 0.3 * 2.5 - 1.2 * 1.3 * 0.3 - 1.26 * 1.51 * 0.3, 1e-9); // opening, window
    EXPECT_NEAR(after.slabVolume, 10.3 * 8.3 * 0.2, 1e-9);
    // Hip roof with equal slopes over a x b (a >= b): height (b/2) tan(slope), volume h b (3a - b) / 6.
    double a = 10.3, b = 8.3, h = b / 2 * std::tan(M_PI / 6);
    EXPECT_NEAR(after.spaceUnderRoofs, h * b * (3 * a - b) / 6, 1e-6);
    // The roof itself: its faces 0.2 thick across the slope, a b / cos 30 x 0.2 = 85.49 x
    // 1.154701 x 0.2 = 19.743070.
    EXPECT_NEAR(after.roofVolume, 19.743070, 1e-6);
    EXPECT_NEAR(after.wallVolume, before.wallVolume, 1e-9);

    // The display system came back: three configurations, "Standard" current,
    // plan set for the top view and model set for the others.
    for (const wchar_t* n : {L"Standard", L"Plan", L"Model"})
        EXPECT_FALSE(QelDispRepManager::getConfiguration(&db, n).isNull());
    QelDbDispRepConfig* cfg = nullptr;
    ASSERT_EQ(kvdbOpenObject(cfg, QelDispRepManager::currentConfiguration(&db), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(cfg->name(), L"Standard");
    KvDbObjectId top = cfg->getDisplayRepSet(KvGeVector3d(0, 0, 1), KvGeVector3d(0, 0, 1));
    KvDbObjectId other = cfg->getDisplayRepSet(KvGeVector3d(1, 1, 1), KvGeVector3d(0, 0, 1));
    cfg->close();
    EXPECT_EQ(top, QelDispRepManager::getDisplaySet(&db, L"Plan"));
    EXPECT_EQ(other, QelDispRepManager::getDisplaySet(&db, L"Model"));
    QelDbDispRepSet* set = nullptr;
    ASSERT_EQ(kvdbOpenObject(set, top, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(set->dispRepFor(QelDbWall::desc()).isNull());
    EXPECT_FALSE(set->dispRepFor(QelDbRoof::desc()).isNull());
    set->close();

    // The reopened house draws through its representations: in the top view every
    // wall, the slab and the roof give cut outlines; in a model view every object
    // with a body gives one body.
    struct Counter : QelStreamKorv {
        int lines = 0, hatches = 0, bodies = 0;
        void streamWcs(const KvGePoint3d&, const KvGePoint3d&) override { ++lines; }
        void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t*, double, double) override {
            ++hatches;
        }
        void streamWcs(const Volumod::Body&, QelStreamColorToPropsMap*) override { ++bodies; }
        using QelStreamKorv::streamWcs;
    } plan, model;
    plan.pushDisplaySet(top);
    model.pushDisplaySet(other);
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    int wallComponents = 0;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, ids[i], KvDb::kForRead), Korv::eOk);
        if (const QelDbWall* wall = QelDbWall::cast(e)) wallComponents += static_cast<int>(wall->components().size());
        plan.stream(e);
        model.stream(e);
        e->close();
    }
    // every component of the five walls, the slab, the roof and the mass element (openings,
    // windows, the door and the curtain wall have no plan representation)
    EXPECT_GT(wallComponents, 5) << "walls of several components";
    EXPECT_EQ(plan.hatches, wallComponents + 3);
    EXPECT_GE(plan.lines, 8 * 4);
    // and the two windows, the door, the curtain wall and the mass element in model views
    EXPECT_EQ(model.bodies, 12);
}

TEST(SampleHouse, TheToolWritesTheDrawingAndRefusesBadScenes) {
    TempDir dir;
    std::string out = dir.native("tool.dwg");
    std::string cmd =
        std::string("'") + KV_MKSAMPLE_EXE + "' '" + KV_SAMPLE_SCENES + "/house.scene' '" + out + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile((L"Z:" + kv::fromUtf8(out)).c_str()), Korv::eOk);
    EXPECT_EQ(census(db).walls, 5);

    // A malformed line: the line is named and nothing is written.
    std::string bad = dir.native("bad.scene");
    std::ofstream(bad) << "wall 0 0 10 0 0.3 2.5\nopening 2 1 0 1 1\n";
    std::string badOut = dir.native("bad.dwg");
    cmd = std::string("'") + KV_MKSAMPLE_EXE + "' '" + bad + "' '" + badOut + "' 2> /dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    struct stat st;
    EXPECT_NE(stat(badOut.c_str(), &st), 0);
    // The tool names the scene and the line of an impossible opening.
    std::ofstream(bad, std::ios::trunc) << "wall 0 0 10 0 0.3 2.5\nwindow 1 0 0.9 50 1.2\n";
    const std::string err = dir.native("err.txt");
    cmd = std::string("'") + KV_MKSAMPLE_EXE + "' '" + bad + "' '" + badOut + "' 2> '" + err + "'";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream errIn(err);
    const std::string said((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said.rfind("kvmksample: " + bad + ": line 2: the window does not lie on wall 1", 0), 0u) << said;
    EXPECT_NE(stat(badOut.c_str(), &st), 0);

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"wall 0 0 10 0 0.3\n", "line 1: wall needs"},
        {"\n# comment\nwall 0 0 10 x 0.3 2.5\n", "line 3: not a number"},
        {"opening 1 1 0 1 1\n", "line 1: no such wall"},
        {"roof 2.5 30 30 30 0 0 10 0 5\n", "line 1: roof needs"},
        {"roof 2.5 30 30 30 0 0 0 10 10 0\n", "line 1: roof outline"},
        {"roof 2.5 30 30 30 30 30 30  0 0 10 0 10 8 6 -4 6 8 0 8\n", "line 1: roof outline crosses itself"},
        // Overhangs that are no length, or that fold a notch over itself (the U's notch, 4 wide,
        // closed by its sides reaching out 2.5 each).
        {"roof 2.5 30 30 30 30  0 0 10 0 10 8 0 8 overhang -0.5\n", "line 1: bad roof overhang -0.5"},
        {"roof 2.5 30 gable 30 gable  0 0 10 0 10 8 0 8 verge x thickness 0.2\n", "line 1: bad roof verge x"},
        {"roof 2.5 30 30 30 30  0 0 10 0 10 8 0 8 overhang 1e8\n", "line 1: the number 1e8 is beyond the limit"},
        {"roof 2.5 30 30 30 30  0 0 10 0 10 8 0 8 overhang 0.5 verge 0 overhang 0.3\n",
         "line 1: roof overhang given twice"},
        {"roof 2.5 30 30 30 30 30 30 30 30  0 0 12 0 12 8 8 8 8 4 4 4 4 8 0 8 overhang 2.5\n",
         "line 1: roof overhang 2.5 folds the outline over itself"},
        // The U's east arm and the base under it closed off by gables: no eave to rise from.
        {"units metres\nroof 2.5 gable gable gable gable 30 30 30 30  0 0 12 0 12 8 8 8 8 4 4 4 4 8 0 8\n",
         "line 2: no roof faces can be built over this outline and these slopes"},
        {"slab 0 0.2 0 0 1 0\n", "line 1: slab needs"},
        {"arcslab 0 0.2 0 0 1\n", "line 1: arcslab needs"},
        {"arcslab 0 0.2 0 0 1 1 0\n", "line 1: arcslab needs"},
        {"arcroofslab 0 0.2 30 0 0 1\n", "line 1: arcroofslab needs"},
        {"arcroofslab 0 0.2 90 0 0 1 4 0 1\n", "line 1: arcroofslab pitch"},
        {"material C\nroofslabstyle R A=C:0.1\narcroofslab 0 0.2 30 0 0 1 4 0 1\n",
         "line 3: the roof slab style's components"},
        {"roofslabedge 0 30\n", "line 1: roofslabedge needs an arcroofslab"},
        {"arcbeam 0 0 10 0 3 0.2 0.4\n", "line 1: arcbeam needs"},
        {"faceting 0 100\n", "line 1: faceting needs"},
        {"faceting 0.001\n", "line 1: faceting needs"},
        {"faceting 0.001 40000\n", "line 1: faceting needs"},
        {"arcbeam 0 0 10 0 3 0.2 0.4 0\n", "line 1: arcbeam needs"},
        {"arcbeam 0 0 10 0 3 0.2 0.4 1.5\n", "line 1: arcbeam needs"},
        {"arcbeam 0 0 0 0 3 0.2 0.4 1\n", "line 1: bad arcbeam"},
        {"arccolumn 0 0 0 3 0.3 0.3\n", "line 1: arccolumn needs"},
        {"arccolumn 0 0 3 3 0.3 0.3 0.5\n", "line 1: the arccolumn's top"},
        {"arcroofslab 0 0.2 30 0 0 1 4 0 1\nroofslabedge 1.5 30\n", "line 2: roofslabedge needs an edge"},
        {"arcroofslab 0 0.2 30 0 0 1 4 0 1\nroofslabedge 3 30\n", "line 2: roofslabedge: no such edge"},
        {"arcroofslab 0 0.2 30 0 0 1 4 0 1\nroofslabedge 0 89\n", "line 2: roofslabedge: no such edge"},
        {"mass cylinder 0 0 0 1\n", "line 1: mass needs"},
        {"mass cone 0 0 0 1 2\n", "line 1: mass needs"},
        {"openingshape\n", "line 1: openingshape needs"},
        {"openingshape gothic\n", "line 1: no opening shape 'gothic'"},
        {"openingshape arched\n", "line 1: the opening shape arched needs a rise"},
        {"openingshape segment -0.2\n", "line 1: the opening shape segment needs a rise"},
        {"openingshape oval 0.5\n", "line 1: openingshape oval takes nothing after its name"},
        {"openingshape custom 0 0 0 1 0 0\n", "line 1: openingshape custom needs at least three corners"},
        {"openingshape custom 0 0 0 1 0 0 1 1\n", "line 1: openingshape custom needs at least three corners"},
        {"openingshape custom 0 0 0 1 0 0 2 0 0\n", "line 1: openingshape custom: the outline encloses no area"},
        {"doorstyle T custom 0 0 0 1 0 0 1 one 0\n", "line 1: doorstyle T custom: not a number"},
        {"wall 0 0 10 0 0.3 2.5\nopeningshape arched 0.8\nopening 1 1 0.5 1.2 0.6\n",
         "line 3: the opening's rise 0.8 is above its height 0.6"},
        {"windowstyle\n", "line 1: windowstyle needs a name"},
        {"windowstyle F gothic\n", "line 1: no opening shape 'gothic'"},
        {"wall 0 0 10 0 0.3 2.5\nwindowstyle F pointed 0.5\nwindow 1 1 0.9 1.2 1.5\n",
         "line 3: the window's pointed arch rises 0.5, less than half its width 1.2"},
        {"wall 0 0 10 0 0.3 2.5\nopeningshape pointed 0.3\nopening 1 1 0.9 0.8 1.5\n",
         "line 3: the opening's pointed arch rises 0.3, less than half its width 0.8"},
        {"windowstyle F frameWidth=-0.05\n", "line 1: windowstyle F: frameWidth=-0.05 is no length of 0 or more"},
        {"doorstyle T arched 0.3 sashWidth=wide\n", "line 1: doorstyle T: sashWidth=wide is no length of 0 or more"},
        {"windowstyle F frameDepth=2e7\n", "line 1: windowstyle F: frameDepth=2e7: the number 2e7 is beyond the limit"},
        {"windowstyle F glass=yes\n", "line 1: windowstyle F: glass=yes is neither on nor off"},
        {"windowstyle F frameDepthFollowsWall=true\n",
         "line 1: windowstyle F: frameDepthFollowsWall=true is neither 0 nor 1"},
        {"windowstyle F colour=3\n", "line 1: windowstyle F: no key 'colour'"},
        {"windowstyle F frameWidth=\n", "line 1: windowstyle F: frameWidth= is no KEY=VALUE"},
        {"windowstyle F\nwindowstyle F arched 0.3\n", "line 2: windowstyle F was made before: its shape stays"},
        // The style took the millimetres' built-in frame (100 deep): in metres a frame 100 m deep.
        {"windowstyle F\nunits metres\n", "line 2: units metres comes after the window style F of line 1"},
        {"wall 0 0 8 0 0.3 2.5\nwall 8 0 8 6 0.3 2.5\ncornerwindow 1 2 1 1 0.9 1.2 halfround\nunits metres\n",
         "line 4: units metres comes after the window style Eckfenster 1 of line 3"},
        {"doorstyle T arched\n", "line 1: the opening shape arched needs a rise"},
        {"doorstyle T oval 0.5\n", "line 1: doorstyle T oval takes nothing after its name"},
        {"wall 0 0 10 0 0.3 2.5\ndoorstyle T segment 0.8\ndoor 1 1 0 1 2\nwindowstyle F arched 0.7\n"
         "window 1 4 0.9 1.2 0.6\n",
         "line 5: the window's rise 0.7 is above its height 0.6"},
        {"openingsplay\n", "line 1: openingsplay needs"},
        {"openingsplay 0.1 up\n", "line 1: openingsplay needs"},
        {"openingsplay -0.1 left\n", "line 1: openingsplay needs"},
        {"openingsplay 0.1 left 0.1 0.2\n", "line 1: openingsplay needs"},
        {"openingrebate 0.05 left\n", "line 1: openingrebate needs"},
        {"openingrebate 0.05 0.1 right 5\n", "line 1: the rebate's sides are 2, 3 or 4"},
        {"openingrebate none 1\n", "line 1: openingrebate needs"},
        {"tower 1 2 3\n", "line 1: unknown object"},
        {"config Nowhere\n", "line 1: no configuration"},
        {"wallstyle W A=Nowhere\n", "line 1: wall style W cannot be made"},
        {"material M\nmaterial m\n", "line 2: material m cannot be made"},
        {"keystyle K WALL\n", "line 1: keystyle needs"},
        {"storey\n", "line 1: storey needs"},
        {"curtainwall 0 0 4 0 2.8 0.5 1\n", "line 1: curtainwall needs x0 y0 x1 y1 height [bulge]"},
        {"curtainwall 0 0 4 0\n", "line 1: curtainwall needs x0 y0 x1 y1 height [bulge]"},
        {"storey 3 5\n", "line 1: storey needs"},
        {"keystyle K WALL=A WALL=B\n", "line 1: layer key style K cannot be made"},
        // Impossible scenes: an opening off its wall, lengths beyond any building.
        {"wall 0 0 10 0 0.3 2.5\nwindow 1 0 0.9 50 1.2\n", "line 2: the window does not lie on wall 1"},
        {"wall 0 0 10 0 0.3 2.5\ndoor 1 9.5 0 1 2\n", "line 2: the door does not lie on wall 1"},
        {"window free 1 2 0 30 1.0\n", "line 1: window free needs x y z angle width height"},
        {"units metres\ndoor free 1 2 0 north 1.0 2.1\n", "line 2: door free: not a number"},
        {"opening free 1 2 0 30 1 1\n", "line 1: opening free: an opening is a hole in a wall"},
        {"window free 1 2 0 30 0 1.5\n", "line 1: bad window size"},
        {"windowstyle F arched 0.7\nwindow free 1 2 0 30 1.2 0.6\n",
         "line 2: the window's rise 0.7 is above its height 0.6"},
        {"wall 0 0 10 0 0.3 2.5\nopening 1 -0.5 0 1 1\n", "line 2: the opening does not lie on wall 1"},
        {"wall 0 0 10 0 0.3 2.5\nwindow 1 1 2.5 1 1\n", "line 2: the window does not lie on wall 1"},
        {"wall 0 0 1e308 0 0.3 2.5\n", "line 1: the number 1e308 is beyond the limit"},
        {"slab 0 0.2 0 0 1e9 0 1e9 1e9\n", "line 1: the number 1e9 is beyond the limit"},
        {"roof 2.5 30 30 30 0 0 2e7 0 0 10\n", "line 1: the number 2e7 is beyond the limit"},
    };
    for (const Case& c : cases) {
        KvDbDatabase d(true, true);
        kvsample::SceneResult r;
        EXPECT_EQ(kvsample::buildScene(&d, c.text, r), Korv::eBadInput) << c.text;
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
    KvDbDatabase d(true, true);
    kvsample::SceneResult r;
    ASSERT_EQ(kvsample::buildScene(&d, "config Plan 1.2\nmass box 0 0 0 1 2 3\n", r), Korv::eOk) << r.error;
    EXPECT_EQ(r.masses, 1);
    EXPECT_NEAR(QelDispRepManager::cutPlaneHeight(&d), 1.2, 1e-12);
}

TEST(SampleHouse, StylesMaterialsAndLayerKeyStylesFromScenes) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "material Beton # a comment\n"
                             "wallstyle Tragend Kern=Beton\n"
                             "wall 0 0 5 0 0.3 2.5\n"
                             "keystyle AIA(256) WALL=A-Wall GROSSROOM=#-A-Area-Gross\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    EXPECT_EQ(r.styles, 3);
    EXPECT_EQ(r.walls, 1);
    QelDict keyStyles(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), &db);
    QelDbLayerKeyStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, keyStyles.getAt(L"AIA(256)"), KvDb::kForRead), Korv::eOk);
    ASSERT_NE(style->getKey(L"GROSSROOM"), nullptr);
    EXPECT_EQ(style->getKey(L"GROSSROOM")->layerName(), L"#-A-Area-Gross") << "a '#' inside a word is text";
    style->close();
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, ids[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(wall->styleId(), QelDict(L"QEL_WALL_STYLES", nullptr, &db).getAt(L"Tragend"));
    wall->close();
}

// Render materials with image-file textures, and the earlier product's render materials as
// references of "RM_SDB" with "ZUP_MATERIAL" data; file names keep their blanks.
TEST(SampleHouse, TexturedAndEarlierRenderMaterialsFromScenes) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "texture Holz diffuse C:\\T\\doors & windows.ash.jpg\n"
                             "texture Holz bump   C:\\T\\bump map.jpg\n"
                             "legacymaterial Marmor C:\\T\\white & green.jpg\n"
                             "legacymaterial Fliese C:\\T\\rose.jpg\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    KvDbMaterial* material = nullptr;
    ASSERT_EQ(
        kvdbOpenObject(material, QelDict(KvDbMaterial::dictionaryName(), nullptr, &db).getAt(L"Holz"), KvDb::kForRead),
        Korv::eOk);
    for (auto [channel, file] : {std::pair{KvDbMaterial::kDiffuse, L"C:\\T\\doors & windows.ash.jpg"},
                                 std::pair{KvDbMaterial::kBump, L"C:\\T\\bump map.jpg"}}) {
        const KvDbMaterialChannel c = material->channel(channel);
        EXPECT_EQ(c.map.source, KvDbMaterialMap::kFile);
        EXPECT_EQ(c.map.texture.kind, KvDbMaterialTexture::kImageFile);
        EXPECT_EQ(c.map.texture.sourceFileName, file);
    }
    EXPECT_EQ(material->channel(KvDbMaterial::kSpecular), KvDbMaterialChannel());
    material->close();
    std::vector<std::wstring> strings;
    for (const KvDbObjectId& id : modelSpaceIds(db)) {
        KvDbBlockReference* ref = nullptr;
        ASSERT_EQ(kvdbOpenObject(ref, id, KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(kvdbOpenObject(block, ref->blockTableRecord(), KvDb::kForRead), Korv::eOk);
        std::wstring name;
        EXPECT_EQ(block->getName(name), Korv::eOk);
        EXPECT_EQ(name, L"RM_SDB");
        block->close();
        resbuf* chain = ref->xData(L"ZUP_MATERIAL");
        ref->close();
        ASSERT_NE(chain, nullptr);
        for (resbuf* rb = chain->rbnext; rb != nullptr; rb = rb->rbnext) strings.push_back(rb->resval.rstring);
        kvutRelRb(chain);
    }
    EXPECT_EQ(strings,
              (std::vector<std::wstring>{L"Marmor", L"C:\\T\\white & green.jpg", L"Fliese", L"C:\\T\\rose.jpg"}));
    for (const char* bad :
         {"texture Holz glossy C:\\a.jpg\n", "texture Holz diffuse\n", "legacymaterial Marmor\n", "texture Holz\n"}) {
        KvDbDatabase other(true, true);
        EXPECT_EQ(kvsample::buildScene(&other, bad, r), Korv::eBadInput) << bad;
    }
}

TEST(SampleHouse, WindowsAndDoorsAfterTheirStyleLineTakeIt) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "wall 0 0 8 0 0.3 2.5\n"
                             "window 1 0.5 0.9 1.0 1.2\n"
                             "windowstyle Fenster\n"
                             "doorstyle Tuer\n"
                             "window 1 2.5 0.9 1.0 1.2\n"
                             "door 1 5.0 0.0 0.9 2.0\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    EXPECT_EQ(r.styles, 2);
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    std::vector<bool> styled;
    for (int i = 0; i < ids.length(); ++i) {
        QelDbOpeningBase* o = nullptr;
        if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        styled.push_back(!o->styleId().isNull());
        o->close();
    }
    EXPECT_EQ(styled, (std::vector<bool>{false, true, true}));
    kvsample::SceneResult bad;
    EXPECT_EQ(kvsample::buildScene(&db, "windowstyle Fenster extra\n", bad), Korv::eBadInput);
}

// A style line may give its shape: the windows and doors after it take the style's shape and
// the rise of its arch; a later style line without one gives rectangles again, and the first
// style's name alone its arch again.
TEST(SampleHouse, WindowAndDoorStylesOfAShapeGiveTheirWindowsAndDoorsTheirArch) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "wall 0 0 12 0 0.3 2.75\n"
                             "windowstyle Rund arched 0.5\n"
                             "window 1 0.5 0.9 1.0 1.5\n"
                             "doorstyle Bogen segment 0.2\n"
                             "door 1 2.5 0.0 1.0 2.2\n"
                             "windowstyle Oval oval\n"
                             "window 1 5.0 0.9 1.0 1.2\n"
                             "windowstyle Eckig\n"
                             "window 1 7.0 0.9 1.0 1.2\n"
                             "windowstyle Rund\n" // current again, with the rise it was made with
                             "window 1 9.0 0.9 1.0 1.5\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    EXPECT_EQ(r.styles, 4);
    EXPECT_EQ(r.windows, 4);
    EXPECT_EQ(r.doors, 1);
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    std::vector<std::pair<int, double>> shapes;
    for (int i = 0; i < ids.length(); ++i) {
        QelDbOpeningBase* o = nullptr;
        if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        shapes.emplace_back(o->shapeCode(), o->rise());
        o->close();
    }
    EXPECT_EQ(shapes, (std::vector<std::pair<int, double>>{{QelOpenShape::kArchedTop, 0.5},
                                                           {QelOpenShape::kArchedTop, 0.2},
                                                           {QelOpenShape::kOval, 0.0},
                                                           {QelOpenShape::kRectangular, 0.0},
                                                           {QelOpenShape::kArchedTop, 0.5}}));
}

// A style line's KEY=VALUE words give the style its frame sizes and glass, and its name alone makes
// a style made before current again; a later line of that name changes the style, and with it
// the windows that have it. Each body by hand (w x h, frame f, sash s, depth d): frame
// (w h - (w - 2f)(h - 2f)) d, sash ((w - 2f)(h - 2f) - (w - 2f - 2s)(h - 2f - 2s)) d/2, glass
// (w - 2f - 2s)(h - 2f - 2s) d/10.
//   A on 1.2 x 1.5, 0.06 / 0.08, 0.12, glass: 0.037152 + 0.02208 + 0.0134688 = 0.0727008.
//   C on 1.0 x 1.2, 0.05 / 0.05, as deep as the wall's 0.30, no glass: (1.2 - 0.99) 0.3 = 0.063
//     + (0.99 - 0.8) 0.15 = 0.0285, 0.0915; changed to frame 0.10 with the glass: (1.2 - 0.8) 0.3
//     = 0.12 + (0.8 - 0.63) 0.15 = 0.0255 + 0.63 x 0.03 = 0.0189, 0.1644 for both of its windows.
// The door style's glass is its override of the door's model representation.
TEST(SampleHouse, StyleLinesGiveFrameSizesAndGlassAndTheirNameMakesAStyleCurrentAgain) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "units metres\n"
                             "wall 0 0 12 0 0.3 2.5\n"
                             "windowstyle A frameWidth=0.06 frameDepth=0.12 sashWidth=0.08 glass=on\n"
                             "units metres\n" // the units the style was made in
                             "window 1 0.5 0.9 1.2 1.5\n"
                             "windowstyle C frameWidth=0.05 sashWidth=0.05 frameDepthFollowsWall=1\n"
                             "window 1 3 0.9 1.0 1.2\n"
                             "windowstyle A\n"
                             "window 1 5 0.9 1.2 1.5\n"
                             "windowstyle C glass=on frameWidth=0.1\n"
                             "window 1 8 0.9 1.0 1.2\n"
                             "doorstyle T frameWidth=0.06 frameDepth=0.12 sashWidth=0.08 glass=on\n"
                             "door 1 10 0 0.9 2.1\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    EXPECT_EQ(r.styles, 3);
    EXPECT_EQ(r.windows, 4);
    const KvDbObjectId a = QelDict(qelarch::styleDictionaryName(QelDbWindowStyle::desc()), nullptr, &db).getAt(L"A");
    const KvDbObjectId c = QelDict(qelarch::styleDictionaryName(QelDbWindowStyle::desc()), nullptr, &db).getAt(L"C");
    struct Want {
        KvDbObjectId style;
        double volume;
    };
    std::vector<Want> want{{a, 0.0727008}, {c, 0.1644}, {a, 0.0727008}, {c, 0.1644}};
    std::vector<Want> got;
    bool doorGlass = false;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    for (int i = 0; i < ids.length(); ++i) {
        QelDbOpeningBase* o = nullptr;
        if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (QelDbDoor::cast(o)) {
            const KvDbObjectId rep = QelDispRepManager::getDispRep(&db, QelDbDispRepDoorModel::desc());
            KvDbObjectPointer<QelDbDispProps> props(QelDispRepManager::dispPropsFor(o, rep), KvDb::kForRead);
            doorGlass = props.object() && props->findComponent(L"Glass")->isVisible();
        } else {
            Volumod::Body body;
            EXPECT_EQ(o->bodyLocal(body), Korv::eOk);
            got.push_back({o->styleId(), body.isNull() ? 0.0 : body.volume()});
        }
        o->close();
    }
    EXPECT_TRUE(doorGlass);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].style, want[i].style) << "opening " << i;
        EXPECT_NEAR(got[i].volume, want[i].volume, 1e-9) << "opening " << i;
    }
    KvDbObjectPointer<QelDbWindowStyle> changed(c, KvDb::kForRead);
    ASSERT_TRUE(changed.object());
    EXPECT_EQ(changed->frameWidth(), 0.1);
    EXPECT_EQ(changed->sashWidth(), 0.05);
    EXPECT_TRUE(changed->autoAdjustFrameDepthToWallWidth());
}

// The window's body shows the frame its plan shows. In a wall 0.30 thick, glass hidden:
// - D, frame 0.05 with no depth, 1.0 x 1.2: the frame is as deep as the wall, (1.2 - 0.9 x 1.1)
//   x 0.30 = 0.063, the sash half as deep, (0.99 - 0.8 x 1.0) x 0.15 = 0.0285: 0.0915 (the same
//   as a frame that follows the wall; a tenth of the smaller side, 0.1, gave 0.0305);
// - E, frame 0.30, depth 0.10, 1.2 x 0.4: twice the frame is more than the height, so the frame
//   is one block 1.2 x 0.4 x 0.1 = 0.048 with no room for the sash;
// - F, frame 0.15, depth 0.10, sash 0.04, 1.2 x 0.4: the frame 0.48 - 0.9 x 0.1 = 0.39 x 0.1 =
//   0.039, the sash (0.09 - 0.82 x 0.02) x 0.05 = 0.00368: 0.04268.
TEST(SampleHouse, AFrameWithoutDepthIsAsDeepAsItsWallAndAFrameFillingALowWindowIsOneBlock) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "units metres\n"
                             "wall 2 3 10 3 0.3 2.5\n"
                             "windowstyle D frameWidth=0.05 frameDepth=0 sashWidth=0.05\n"
                             "window 1 1 0.9 1.0 1.2\n"
                             "windowstyle E frameWidth=0.3 frameDepth=0.1 sashWidth=0.05\n"
                             "window 1 4 1.8 1.2 0.4\n"
                             "windowstyle F frameWidth=0.15 frameDepth=0.1 sashWidth=0.04\n"
                             "window 1 6 1.8 1.2 0.4\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    const std::vector<double> want{0.0915, 0.048, 0.04268};
    std::vector<double> got;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObjectPointer<QelDbWindow> window(ids[i], KvDb::kForRead);
        if (!window.object()) continue;
        Volumod::Body body;
        EXPECT_EQ(window->bodyLocal(body), Korv::eOk);
        got.push_back(body.isNull() ? 0.0 : body.volume());
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "window " << i;
}

// A door's body is as deep as the frame its plan shows. In a wall 0.30 thick, doors 1.0 x 2.1,
// frame 0.06, leaf 0.05 (frame and leaf shown, glass hidden): the frame ring 2.1 - 0.88 x 1.98 =
// 0.3576, the leaf ring half as deep, 1.7424 - 0.78 x 1.88 = 0.276.
// - G, frame depth 0.12: 0.3576 x 0.12 + 0.276 x 0.06 = 0.059472 (a body as deep as the wall, as
//   doors had whatever their style, gave 0.14868);
// - H, frame depth 0: as deep as the wall, 0.3576 x 0.30 + 0.276 x 0.15 = 0.14868;
// - K, frame depth 0.12 following the wall: the same 0.14868.
// A low, wide door 2.4 x 1.0, depth 0.12 (a hatch): its frame is a closed ring, bottom member
// included, so it leaves no hole once twice its width reaches the height 1.0, as in plan:
// - J, frame 0.60: one block 2.4 x 1.0 x 0.12 = 0.288;
// - L, frame 0.45: the ring 2.4 - 1.5 x 0.1 = 2.25 x 0.12 = 0.27, and the leaf 0.05 fills the
//   hole 0.1 high: 1.5 x 0.1 x 0.06 = 0.009, 0.279.
TEST(SampleHouse, ADoorBodyIsAsDeepAsTheFrameItsStyleGivesOrItsWallWhenThatIsNone) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "units metres\n"
                             "wall 2 6 10 6 0.3 2.5\n"
                             "doorstyle G frameWidth=0.06 frameDepth=0.12 sashWidth=0.05\n"
                             "door 1 1 0 1.0 2.1\n"
                             "doorstyle H frameWidth=0.06 frameDepth=0 sashWidth=0.05\n"
                             "door 1 3 0 1.0 2.1\n"
                             "doorstyle K frameWidth=0.06 frameDepth=0.12 sashWidth=0.05 frameDepthFollowsWall=1\n"
                             "door 1 5 0 1.0 2.1\n"
                             "wall 2 9 10 9 0.3 2.5\n"
                             "doorstyle J frameWidth=0.6 frameDepth=0.12 sashWidth=0.05\n"
                             "door 2 1 0 2.4 1.0\n"
                             "doorstyle L frameWidth=0.45 frameDepth=0.12 sashWidth=0.05\n"
                             "door 2 4 0 2.4 1.0\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    const std::vector<double> want{0.059472, 0.14868, 0.14868, 0.288, 0.279};
    std::vector<double> got;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObjectPointer<QelDbDoor> door(ids[i], KvDb::kForRead);
        if (!door.object()) continue;
        Volumod::Body body;
        EXPECT_EQ(door->partsBody(QelWindowParts{}, body), Korv::eOk);
        got.push_back(body.isNull() ? 0.0 : body.volume());
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "door " << i;
}

// A window or door standing free (a `free` line: in no wall) is placed at its corner, turned by
// its angle, and its frame without depth is a tenth of the window's smaller side deep, 0.1 for a
// door. Bodies by hand (frame, sash or leaf half as deep, glass hidden):
// - W 1.0 x 1.5, frame 0.05, sash 0.05, depth 0.1: (1.5 - 0.9 x 1.4) x 0.1 = 0.024 + (1.26 - 0.8 x
//   1.3) x 0.05 = 0.011: 0.035;
// - V 0.6 x 0.8 of the same style, depth 0.06: (0.48 - 0.5 x 0.7) x 0.06 = 0.0078 + (0.35 - 0.4 x
//   0.6) x 0.03 = 0.0033: 0.0111 (a depth of 0.1 would give 0.0185);
// - D 1.0 x 2.1, frame 0.06, leaf 0.05, depth 0.1: (2.1 - 0.88 x 1.98) x 0.1 = 0.03576 + (1.7424 -
//   0.78 x 1.88) x 0.05 = 0.0138: 0.04956.
// W at (4, 2, 0) along 30 degrees, (cos 30, sin 30) = (0.8660254, 0.5); V after `storey 3` at
// z 0.5 above it, 3.5, along 120 degrees, (-0.5, 0.8660254).
TEST(SampleHouse, AFreeWindowOrDoorStandsAtItsCornerTurnedAndItsFrameTakesTheDepthOfNoWall) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "units metres\n"
                             "windowstyle F frameWidth=0.05 frameDepth=0 sashWidth=0.05\n"
                             "window free 4 2 0 30 1.0 1.5\n"
                             "doorstyle G frameWidth=0.06 frameDepth=0 sashWidth=0.05\n"
                             "door free 6 1 0 30 1.0 2.1\n"
                             "storey 3\n"
                             "window free -2 1 0.5 120 0.6 0.8\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    EXPECT_EQ(r.windows, 2);
    EXPECT_EQ(r.doors, 1);
    struct Want {
        double volume;
        KvGePoint3d at;
        KvGeVector3d along;
    };
    const double c = std::sqrt(3.0) / 2.0;
    const std::vector<Want> want{
        {0.035, {4, 2, 0}, {c, 0.5, 0}}, {0.04956, {6, 1, 0}, {c, 0.5, 0}}, {0.0111, {-2, 1, 3.5}, {-0.5, c, 0}}};
    std::vector<Want> got;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObjectPointer<QelDbOpeningBase> o(ids[i], KvDb::kForRead);
        if (!o.object()) continue;
        EXPECT_TRUE(o->wallId().isNull());
        Volumod::Body body;
        if (const QelDbDoor* door = QelDbDoor::cast(o.object())) {
            EXPECT_EQ(door->partsBody(QelWindowParts{}, body), Korv::eOk);
        } else {
            EXPECT_EQ(o->bodyLocal(body), Korv::eOk);
        }
        got.push_back({body.isNull() ? 0.0 : body.volume(), o->location(), o->getEcs() * KvGeVector3d::kXAxis});
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].volume, want[i].volume, 1e-9) << "opening " << i;
        EXPECT_LT(got[i].at.distanceTo(want[i].at), 1e-12) << "opening " << i;
        EXPECT_LT((got[i].along - want[i].along).length(), 1e-12) << "opening " << i;
    }
}

// Every shape code has its name in the scene (the table's names, lower case): an opening 1.20 x
// 1.50 of each, a rise of 0.30 where the shape takes one, in the wall 4 x 2.75 x 0.30 (3.30) cuts
// its own outline: the wall keeps 3.30 - 0.30 x the hole's section. The sections by hand (the
// arcs at 32 chords a turn, triangles r^2 sin(pi / 16) / 2 from the centre; the ellipse as 64
// chords, 32 sin(2 pi / 64) 0.60 x 0.75): rect 1.80, round 1.411447, halfround (r 0.60)
// 0.561860, quarterround (r 1.20) 1.123720, trapezoid 1.20 (1.50 + 1.20) / 2 = 1.62,
// isoctriangle and righttriangle 1.20 x 1.50 / 2 = 0.90, peakpentagon 1.44 + 0.18 = 1.62,
// octagon 1.80 x 2 (sqrt 2 - 1) = 1.491169, hexagon 1.80 x 3 / 4 = 1.35, circle (r 0.60)
// 1.123720, pointed (rise 0.90, the arcs of r 0.975 over t = atan(12 / 5), 6 chords each; as
// QelOpenShapeTests) 1.493296, segment (the arch of code 5, rise 0.30: r = (0.36 + 0.09) / 0.60 =
// 0.75 over 2 asin(0.8) = 1.854590, 10 chords: the fan from the centre less the triangle under the
// chord) 1.44 + 10 x 0.5625 sin(0.185459) / 2 - 0.60 x 0.45 = 1.688619. A shape that takes a rise and is given none is
// refused.
TEST(SampleHouse, EveryOpeningShapeHasItsNameAndCutsItsOutline) {
    struct Case {
        const char* line;
        int code;
        double rise, section;
    };
    const Case cases[] = {{"rect", QelOpenShape::kRectangular, 0.0, 1.80},
                          {"round", QelOpenShape::kRound, 0.0, 1.411447},
                          {"halfround", QelOpenShape::kHalfRound, 0.0, 0.561860},
                          {"quarterround", QelOpenShape::kQuarterRound, 0.0, 1.123720},
                          {"trapezoid 0.3", QelOpenShape::kTrapezoid, 0.3, 1.62},
                          {"isoctriangle", QelOpenShape::kIsoscelesTriangle, 0.0, 0.90},
                          {"righttriangle", QelOpenShape::kRightTriangle, 0.0, 0.90},
                          {"peakpentagon 0.3", QelOpenShape::kPeakPentagon, 0.3, 1.62},
                          {"octagon", QelOpenShape::kOctagon, 0.0, 1.491169},
                          {"hexagon", QelOpenShape::kHexagon, 0.0, 1.35},
                          {"circle", QelOpenShape::kCircle, 0.0, 1.123720},
                          {"pointed 0.9", QelOpenShape::kPointedArch, 0.9, 1.493296},
                          {"segment 0.3", QelOpenShape::kArchedTop, 0.3, 1.688619}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        KvDbDatabase db(true, true);
        kvsample::SceneResult r;
        const std::string text =
            "wall 0 0 4 0 0.3 2.75\nopeningshape " + std::string(c.line) + "\nopening 1 1.0 0.9 1.2 1.5\n";
        ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
        const KvDbObjectIdArray ids = modelSpaceIds(db);
        double kept = -1.0;
        int code = -1;
        double rise = -1.0;
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObject* object = nullptr;
            if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            if (auto* o = QelDbOpeningBase::cast(object)) {
                code = o->shapeCode();
                rise = o->rise();
            } else if (auto* wall = QelDbWall::cast(object)) {
                KvArray<void*> bodies;
                EXPECT_EQ(wall->getComponentBodies(bodies, false, false, false, true, false, false, false), Korv::eOk);
                kept = 0.0;
                for (int k = 0; k < bodies.length(); ++k) {
                    kept += static_cast<Volumod::Body*>(bodies[k])->volume();
                    delete static_cast<Volumod::Body*>(bodies[k]);
                }
            }
            object->close();
        }
        EXPECT_EQ(code, c.code);
        EXPECT_NEAR(rise, c.rise, 1e-12);
        EXPECT_NEAR(kept, 3.30 - 0.30 * c.section, 1e-6);
    }
    KvDbDatabase db(true, true);
    kvsample::SceneResult bad;
    EXPECT_EQ(kvsample::buildScene(&db, "openingshape trapezoid\n", bad), Korv::eBadInput);
    EXPECT_NE(bad.error.find("the opening shape trapezoid needs a rise above 0"), std::string::npos) << bad.error;
}

// An outline of one's own (corners each with the bulge of the side that starts there) is filed as a profile
// definition the plain openings after the shape line (or the style's windows and doors) take. The round-cornered box
// 1.00 x 1.50, its corner (1, 1) -> (0.5, 1.5) a quarter round of 0.50 (bulge tan(pi / 8)), encloses 1.50 - 0.25 +
// pi / 16 = 1.446350; the clockwise one given for the door is filed counter-clockwise.
TEST(SampleHouse, OutlinesOfOnesOwnAreFiledForTheOpeningsAndStylesAfterThem) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "wall 0 0 12 0 0.3 2.75\n"
                             "openingshape custom 0 0 0 1 0 0 1 1 0.414213562373 0.5 1.5 0 0 1.5 0\n"
                             "opening 1 0.5 0.9 1.0 1.5\n"
                             "doorstyle Eigen custom 0 0 0 0 2 0 1 2 0 1 0 0\n"
                             "door 1 3.0 0 1.0 2.0\n"
                             "openingshape rect\n"
                             "opening 1 6.0 0.9 1.0 1.5\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    std::vector<std::pair<int, double>> shapes; // each opening's shape and its outline's area
    for (int i = 0; i < ids.length(); ++i) {
        QelDbOpeningBase* o = nullptr;
        if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        KvDbObjectId profile;
        if (const auto* plain = QelDbOpening::cast(o)) profile = plain->ownProfileId();
        else {
            KvDbObjectPointer<QelDbDoorStyle> style(o->styleId(), KvDb::kForRead);
            if (style.openStatus() == Korv::eOk) profile = style->profileId();
        }
        double area = 0.0;
        KvDbObjectPointer<QelDbProfileDef> def(profile, KvDb::kForRead);
        if (def.openStatus() == Korv::eOk && def->profile().numRings() == 1) area = def->profile().ringAt(0)->area();
        shapes.emplace_back(o->shapeCode(), std::round(area * 1e6) / 1e6);
        o->close();
    }
    EXPECT_EQ(shapes, (std::vector<std::pair<int, double>>{
                          {QelOpenShape::kCustom, 1.446350}, {QelOpenShape::kCustom, 2.0}, {0, 0.0}}));
}

// A storey line puts the walls and curtain walls after it on its base elevation; the walls
// before the first one stand on 0, an opening stands on its wall (its sill above the wall's base).
TEST(SampleHouse, StoreyLinesGiveTheWallsAfterThemTheirBaseElevation) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "wall 0 0 8 0 0.3 2.8\n"
                             "storey 3\n"
                             "wall 0 0 8 0 0.3 2.8\n"
                             "curtainwall 0 5 8 5 2.8\n"
                             "window 2 1 0.9 1 1.2\n"
                             "storey -2.5\n"
                             "wall 0 0 8 0 0.3 2.3\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    EXPECT_EQ(r.walls, 3);
    std::vector<double> bases;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    for (int i = 0; i < ids.length(); ++i) {
        QelDbGeo* geo = nullptr;
        if (kvdbOpenObject(geo, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (QelDbWall::cast(geo) != nullptr || QelDbCurtainWallLayout::cast(geo) != nullptr)
            bases.push_back(geo->location().z);
        geo->close();
    }
    EXPECT_EQ(bases, (std::vector<double>{0.0, 3.0, 3.0, -2.5}));
}

// A curtain wall line may end with the bulge of an arc baseline (a quarter circle: -tan 22.5°).
TEST(SampleHouse, ACurtainWallLineMayGiveTheBulgeOfAnArcBaseline) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    ASSERT_EQ(kvsample::buildScene(&db, "curtainwall 3 0 7 4 20 -0.414214\ncurtainwall 0 5 8 5 2.8\n", r), Korv::eOk)
        << r.error;
    std::vector<double> bulges;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    for (int i = 0; i < ids.length(); ++i) {
        QelDbCurtainWallLayout* cw = nullptr;
        if (kvdbOpenObject(cw, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        bulges.push_back(cw->bulge());
        cw->close();
    }
    EXPECT_EQ(bulges, (std::vector<double>{-0.414214, 0.0}));
}

// A roof after a storey line is located on the storey's base, so that its height lines lie 1 m
// and 2 m above that floor; its plate keeps the height the line gives (world), and a slab keeps
// its own z. Before the first storey line a roof is located at 0.
//   roof 2.8 before any storey: location 0, plate 2.8 above it, eave 2.8;
//   roof 5.8 after storey 3:    location 3, plate 2.8 above it, eave 5.8;
//   roof 7.0 after storey 6:    location 6, plate 1.0 above it, eave 7.0;
//   slab 5.8 after storey 3:    location 5.8.
TEST(SampleHouse, RoofsAfterAStoreyLineStandOnThatStorey) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string outline = " 30 30 30 30  -0.15 -0.15  10.15 -0.15  10.15 8.15  -0.15 8.15\n";
    const std::string text = "roof 2.8" + outline + "storey 3\nroof 5.8" + outline +
                             "slab 5.8 0.2  0 0 10 0 10 8 0 8\nstorey 6\nroof 7.0" + outline;
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    ASSERT_EQ(r.roofs, 3);
    std::vector<double> locations, plates, eaves, slabs;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    for (int i = 0; i < ids.length(); ++i) {
        QelDbGeo* geo = nullptr;
        if (kvdbOpenObject(geo, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        if (auto* roof = QelDbRoof::cast(geo)) {
            locations.push_back(roof->location().z);
            plates.push_back(std::round(roof->plateHeight() * 1e9) / 1e9);
            eaves.push_back(std::round(roof->edgeElevation(0) * 1e9) / 1e9);
        } else if (QelDbSlab::cast(geo) != nullptr) {
            slabs.push_back(geo->location().z);
        }
        geo->close();
    }
    EXPECT_EQ(locations, (std::vector<double>{0.0, 3.0, 6.0}));
    EXPECT_EQ(plates, (std::vector<double>{2.8, 2.8, 1.0}));
    EXPECT_EQ(eaves, (std::vector<double>{2.8, 5.8, 7.0}));
    EXPECT_EQ(slabs, (std::vector<double>{5.8}));
}

TEST(SampleHouse, AnAssemblyLineAnchorsAWindowAssemblyInItsWall) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    ASSERT_EQ(kvsample::buildScene(&db, "wall 0 0 8 0 0.3 2.5\nassembly 1 3.0 0.0 1.01 2.135\n", r), Korv::eOk)
        << r.error;
    EXPECT_EQ(r.assemblies, 1);
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    int found = 0;
    for (int i = 0; i < ids.length(); ++i) {
        QelDbWindowAssembly* a = nullptr;
        if (kvdbOpenObject(a, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        ++found;
        EXPECT_DOUBLE_EQ(a->width(), 1.01);
        EXPECT_DOUBLE_EQ(a->height(), 2.135);
        EXPECT_DOUBLE_EQ(a->offset(), 3.0);
        EXPECT_FALSE(a->wallId().isNull()) << "anchored in its wall";
        EXPECT_TRUE(a->styleId().isNull());
        a->close();
    }
    EXPECT_EQ(found, 1);
    for (const char* bad : {"wall 0 0 8 0 0.3 2.5\nassembly 2 3.0 0.0 1.0 2.0\n",
                            "wall 0 0 8 0 0.3 2.5\nassembly 1 3.0 0.0 0 2.0\n", "assembly 1 3.0\n"}) {
        KvDbDatabase other(true, true);
        kvsample::SceneResult failed;
        EXPECT_EQ(kvsample::buildScene(&other, bad, failed), Korv::eBadInput) << bad;
    }
}

TEST(SampleHouse, WallStyleWidthsGiveTheWallsOfTheirWidthTheirComponents) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "material Beton\n"
                             "material Putz\n"
                             "wallstyle Tragend Kern=Beton:0.25 Aussen=Putz:0.05\n"
                             "wall 0 0 5 0 0.3 2.5\n"
                             "wall 0 0 0 5 0.1 2.5\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    ASSERT_EQ(ids.length(), 2);
    QelDbWall* wall = nullptr;
    ASSERT_EQ(kvdbOpenObject(wall, ids[0], KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(wall->components().size(), 2u);
    EXPECT_EQ(wall->components()[0].name, L"Kern");
    EXPECT_NEAR(wall->components()[0].edgeOffset, -0.1, 1e-12) << "the first component on the left";
    EXPECT_NEAR(wall->components()[1].edgeOffset, -0.15, 1e-12);
    wall->close();
    ASSERT_EQ(kvdbOpenObject(wall, ids[1], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(wall->components().size(), 1u) << "a wall of another width keeps one component";
    EXPECT_FALSE(wall->styleId().isNull());
    wall->close();
    // Widths for some components only.
    KvDbDatabase other(true, true);
    EXPECT_EQ(kvsample::buildScene(&other, "material Beton\nwallstyle W A=Beton:0.2 B=Beton\n", r), Korv::eBadInput);
}

TEST(SampleHouse, SlabStylesGiveTheSlabsAfterThemTheirComponents) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "units metres\n"
                             "material Beton\n"
                             "material Estrich\n"
                             "slab 0 0.2 0 0 4 0 4 3\n"
                             "slabstyle Bodenplatte Belag=Estrich:0.05 Platte=Beton:0.15\n"
                             "slab -0.2 0.2 0 0 4 0 4 3\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    EXPECT_EQ(r.styles, 3);
    EXPECT_EQ(db.insunits(), 6);
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    ASSERT_EQ(ids.length(), 2);
    for (int i = 0; i < 2; ++i) {
        QelDbSlab* slab = nullptr;
        ASSERT_EQ(kvdbOpenObject(slab, ids[i], KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(slab->slabComponents().size(), i == 0 ? 0u : 2u) << "only the slabs after the style take it";
        if (i == 1) {
            EXPECT_EQ(slab->slabComponents()[0].name, L"Belag");
            EXPECT_EQ(slab->slabComponents()[0].material, L"Estrich");
            EXPECT_NEAR(slab->componentThickness(1, slab->thickness()), 0.15, 1e-12);
            EXPECT_EQ(slab->styleId(), QelDict(L"QEL_SLAB_STYLES", nullptr, &db).getAt(L"Bodenplatte"));
        }
        slab->close();
    }
    // Components that do not make up the slab's thickness, a missing thickness, an unknown
    // material, an unknown unit.
    for (const char* bad : {"slabstyle D Belag=Estrich:0.05\nslab 0 0.2 0 0 4 0 4 3\n", "slabstyle E Belag=Estrich\n",
                            "slabstyle F Belag=Kork:0.05\n", "units furlongs\n"}) {
        KvDbDatabase other(true, true);
        EXPECT_EQ(kvsample::buildScene(&other, std::string("material Estrich\n") + bad, r), Korv::eBadInput) << bad;
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(SampleHouse, HoleLinesCutTheSlabAboveThemAndRoofLinesTakeAThickness) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "units metres\n"
                             "slab -0.2 0.4  0 0  10 0  10 8  0 8\n"
                             "hole 1 5.5  3.6 5.5  3.6 6.6  1 6.6   # given counter-clockwise, kept clockwise\n"
                             "hole 5 1  5 2  6 2  6 1\n"
                             "roof 2.5  30 30 30 30  0 0  10 0  10 8  0 8  thickness 0.20\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    ASSERT_EQ(ids.length(), 2);
    QelDbSlab* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, ids[0], KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(slab->outline().numRings(), 3);
    EXPECT_EQ(slab->ringNumber(1), 1);
    EXPECT_EQ(slab->ringNumber(2), 2);
    EXPECT_TRUE(slab->outline().ringAt(1)->isClockwise());
    EXPECT_TRUE(slab->outline().ringAt(2)->isClockwise());
    EXPECT_NEAR(slab->outline().area(), 80 - 2.6 * 1.1 - 1, 1e-9);
    slab->close();
    QelDbRoof* roof = nullptr;
    ASSERT_EQ(kvdbOpenObject(roof, ids[1], KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(roof->thickness(), 0.2);
    roof->close();

    for (const char* bad : {"hole 0 0 1 0 1 1\n", "slab 0 0.2 0 0 4 0 4 3\nhole 1 1 2 1\n",
                            "roof 2.5 30 30 30 30 0 0 10 0 10 8 0 8 thickness 0\n",
                            "roof 2.5 30 30 30 30 0 0 10 0 10 8 0 8 thickness x\n"}) {
        KvDbDatabase other(true, true);
        EXPECT_EQ(kvsample::buildScene(&other, bad, r), Korv::eBadInput) << bad;
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(SampleHouse, ArcHoleAndHoleLinesCutSlabsAndRoofSlabsAndRefuseHolesThatLeaveTheOutline) {
    // By hand: the arc slab 10 x 8 at (20, 10) holds 80; the arc hole of two half circles
    // through (22, 12) and (24, 12) is a disc of radius 1 (pi), the rectangle 26..28 x 12..13
    // takes 2: 80 - pi - 2 = 74.858407. The roof slab's outline 10 x 6 in its own plane (60)
    // less the hole 2 x 1 there: 58, whatever its pitch.
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string text = "units metres\n"
                             "arcslab 0 0.2  20 10 0  30 10 0  30 18 0  20 18 0\n"
                             "archole 22 12 1  24 12 1\n"
                             "hole 26 12  28 12  28 13  26 13\n"
                             "arcroofslab 3 0.2 30  0 0 0  10 0 0  10 6 0  0 6 0\n"
                             "hole 2 2  4 2  4 3  2 3\n";
    ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    ASSERT_EQ(ids.length(), 2);
    QelDbSlab* slab = nullptr;
    ASSERT_EQ(kvdbOpenObject(slab, ids[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(slab->outline().numRings(), 3);
    EXPECT_NEAR(slab->outline().area(), 80 - M_PI - 2, 1e-9);
    slab->close();
    QelDbRoofSlab* roofSlab = nullptr;
    ASSERT_EQ(kvdbOpenObject(roofSlab, ids[1], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(roofSlab->outline().numRings(), 2);
    EXPECT_NEAR(roofSlab->outline().area(), 58, 1e-9);
    roofSlab->close();

    // Each refused hole names its line and what is wrong with it: outside the slab, across its
    // edge (a rectangle, and a disc whose corners lie inside but whose arc crosses x = 4).
    const std::string head = "units metres\nslab 0 0.2  0 0  4 0  4 3  0 3\nhole 1 1  2 1  2 2  1 2\n";
    const struct {
        std::string line, why;
    } bad[] = {
        {"hole 5 1  6 1  6 2  5 2", "line 4: hole: the hole does not lie within the slab's outline"},
        {"hole 3 1  5 1  5 2  3 2", "line 4: hole: the hole does not lie within the slab's outline"},
        {"archole 3.5 1.5 1  4.5 1.5 1", "line 4: archole: the hole does not lie within the slab's outline"},
        {"archole 3.6 1 1  3.6 2 1", "line 4: archole: the hole does not lie within the slab's outline"},
        {"archole 3 1 1", "line 4: archole needs at least two corners with their bulges"},
        {"hole 3 1  3.5 1  3.25 1", "line 4: hole: the outline encloses no area or crosses itself"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.line);
        KvDbDatabase other(true, true);
        EXPECT_EQ(kvsample::buildScene(&other, head + c.line + "\n", r), Korv::eBadInput);
        EXPECT_EQ(r.error.rfind(c.why, 0), 0u) << r.error;
    }
    KvDbDatabase none(true, true);
    EXPECT_EQ(kvsample::buildScene(&none, "units metres\narchole 1 1 1  2 1 1\n", r), Korv::eBadInput);
    EXPECT_EQ(r.error, "line 2: archole needs a slab, arcslab or arcroofslab line above it");
}

TEST(SampleHouse, AnLRoofLineIsBuiltWithHipsAndValleysAndComesBackFromTheFile) {
    // The L 10 x 8 less the 4 x 4 notch at its north-east corner, at (20, 10), plate 2.5, every
    // edge at 30 or 45 degrees. By hand (u = tan p): six faces, plan 64, volume under the roof
    // 70 u (the distances integrated over the skeleton's faces: 17 + 8/3 + 8 + 46/3 + 9 + 18),
    // the faces 64 / cos p on the slope; the highest line, the 6 wide wing's ridge (3,3)-(3,5)
    // from the L's corner, at 2.5 + 3u.
    for (const double pitch : {30.0, 45.0}) {
        SCOPED_TRACE(pitch);
        TempDir dir;
        const std::wstring file = L"Z:" + kv::fromUtf8(dir.native("l-roof.dwg"));
        const std::string p = std::to_string(pitch);
        const std::string text = "units metres\nroof 2.5 " + p + " " + p + " " + p + " " + p + " " + p + " " + p +
                                 "  20 10  30 10  30 14  26 14  26 18  20 18\n";
        {
            KvDbDatabase db(true, true);
            kvsample::SceneResult r;
            ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
            EXPECT_EQ(r.roofs, 1);
            ASSERT_EQ(db.saveAs(file.c_str()), Korv::eOk);
        }
        KvDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(file.c_str()), Korv::eOk);
        const double u = std::tan(pitch * M_PI / 180);
        EXPECT_NEAR(census(db).spaceUnderRoofs, 70 * u, 1e-6);
        // The roof's body: its faces 0.2 thick, 0.2 x 64 / cos p (30: 14.780167, 45: 18.101934).
        EXPECT_NEAR(census(db).roofVolume, 0.2 * 64 / std::cos(pitch * M_PI / 180), 1e-6);
        ASSERT_EQ(modelSpaceIds(db).length(), 1);
        const std::vector<QelRoofFaceGeometry> faces = firstRoofFaces(db);
        ASSERT_EQ(faces.size(), 6u);
        double plan = 0, sloped = 0, top = 0;
        for (const QelRoofFaceGeometry& f : faces) {
            const double a = planArea(f.planPolygon());
            plan += a;
            sloped += a / std::cos(f.section(0)->slopeAngle());
            for (const KvGePoint3d& q : f.section(0)->vertexLoop()) top = std::max(top, q.z);
        }
        EXPECT_NEAR(plan, 64, 1e-9);
        EXPECT_NEAR(sloped, 64 / std::cos(pitch * M_PI / 180), 1e-9);
        EXPECT_NEAR(top, 2.5 + 3 * u, 1e-9); // the 6 wide wing's ridge
    }
}

TEST(SampleHouse, ConcaveRoofsWithAGableOrMixedSlopesAreBuiltAndComeBackFromTheFile) {
    // The L 10 x 8 less the 4 x 4 notch at its north-east corner, corners (0,0) (10,0) (10,4)
    // (6,4) (6,8) (0,8), plate 2.5, 30 degrees (u = tan 30), once with the narrow wing's east
    // end a gable, once with that end at 40 degrees. By hand (each edge's line moving in by
    // cot(pitch) per unit of height):
    // - Gable: the narrow wing's ridge y = 2 runs from the gable (10,2) to (4,2), the valley from
    //   (6,4) comes in there; the rest as the hipped L (hip (4,2)-(3,3), ridge x = 3 from (3,3)
    //   to (3,5)). Five faces: south 18 + 1 = 19 (the strip y < 2 of widths 10 - y and the
    //   triangle (2,2) (4,2) (3,3)), the notch's south face (10,4) (6,4) (4,2) (10,2) 10, its
    //   west face 11, north 9, west 15: 64. The volume under the faces, u times the distances
    //   integrated: 52/3 + 7/3 (south), 32/3 (notch's south face: widths 4 + s), 46/3, 9, 18 of
    //   the hipped L's other faces: 218/3 u.
    // - East end at 40 degrees: six faces. The narrow wing closes at height 2u; the east face
    //   reaches that height 2u / tan 40 in from its eave: its triangle is 4 x 2u / tan 40 / 2 =
    //   4u / tan 40 in plan, the rest of 64 at 30 degrees; on the slope (64 - e) / cos 30 +
    //   e / cos 40.
    const double u = std::tan(30 * M_PI / 180), u40 = std::tan(40 * M_PI / 180), east = 4 * u / u40;
    struct Case {
        const char* line;
        size_t faces;
        double sloped, volume; // volume 0: not worked out
    } cases[] = {
        {"roof 2.5 30 gable 30 30 30 30  0 0 10 0 10 4 6 4 6 8 0 8\n", 5, 64 / std::cos(30 * M_PI / 180),
         218.0 / 3 * u},
        {"roof 2.5 30 40 30 30 30 30  0 0 10 0 10 4 6 4 6 8 0 8\n", 6,
         (64 - east) / std::cos(30 * M_PI / 180) + east / std::cos(40 * M_PI / 180), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        const std::wstring file = L"Z:" + kv::fromUtf8(dir.native("l-roof.dwg"));
        {
            KvDbDatabase db(true, true);
            kvsample::SceneResult r;
            ASSERT_EQ(kvsample::buildScene(&db, std::string("units metres\n") + c.line, r), Korv::eOk) << r.error;
            EXPECT_EQ(r.roofs, 1);
            ASSERT_EQ(db.saveAs(file.c_str()), Korv::eOk);
        }
        KvDbDatabase db(false, true);
        ASSERT_EQ(db.readDwgFile(file.c_str()), Korv::eOk);
        if (c.volume > 0) {
            EXPECT_NEAR(census(db).spaceUnderRoofs, c.volume, 1e-6);
        }
        EXPECT_NEAR(census(db).roofVolume, 0.2 * c.sloped, 1e-6); // the faces 0.2 thick
        ASSERT_EQ(modelSpaceIds(db).length(), 1);
        const std::vector<QelRoofFaceGeometry> faces = firstRoofFaces(db);
        ASSERT_EQ(faces.size(), c.faces);
        double plan = 0, sloped = 0;
        for (const QelRoofFaceGeometry& f : faces) {
            const double a = planArea(f.planPolygon());
            plan += a;
            sloped += a / std::cos(f.section(0)->slopeAngle());
        }
        EXPECT_NEAR(plan, 64, 1e-9);
        EXPECT_NEAR(sloped, c.sloped, 1e-9);
    }
}

namespace {

TEST(SampleHouse, ASectionPolylineStandsInItsUprightPlaneThroughItsWorldPoints) {
    // Across x, across y and slanting in plan (3-4-5), each off the origin: the vertices come
    // back as the world points given.
    const std::vector<std::vector<double>> lines = {
        {-1, 4, 0.7, 5, 4, 2.5, 11, 4, 0.7}, {36, -13, 2, 36, -9, 6, 36, -5, 2}, {10, 20, 1, 13, 24, 3}};
    for (const std::vector<double>& points : lines) {
        KvDbDatabase db(true, true);
        std::ostringstream line;
        line << "sectionpline";
        for (double v : points) line << ' ' << v;
        line << '\n';
        kvsample::SceneResult r;
        ASSERT_EQ(kvsample::buildScene(&db, line.str(), r), Korv::eOk) << r.error;
        const KvDbObjectIdArray ids = modelSpaceIds(db);
        ASSERT_EQ(ids.length(), 1);
        KvDbObjectPointer<KvDbPolyline> p(ids[0], KvDb::kForRead);
        ASSERT_EQ(p.openStatus(), Korv::eOk);
        ASSERT_EQ(p->numVerts(), static_cast<unsigned>(points.size() / 3));
        EXPECT_NEAR(p->normal().z, 0.0, 1e-12);
        // A vertex in the world: the host's plane of the normal, the elevation along it.
        const KvGeMatrix3d toWorld =
            KvGeMatrix3d::translation(p->normal() * p->elevation()) * KvGeMatrix3d::planeToWorld(p->normal());
        for (unsigned i = 0; i < p->numVerts(); ++i) {
            KvGePoint2d plane;
            ASSERT_EQ(p->getPointAt(i, plane), Korv::eOk);
            const KvGePoint3d at = toWorld * KvGePoint3d(plane.x, plane.y, 0.0);
            EXPECT_NEAR(at.x, points[3 * i], 1e-9) << line.str();
            EXPECT_NEAR(at.y, points[3 * i + 1], 1e-9) << line.str();
            EXPECT_NEAR(at.z, points[3 * i + 2], 1e-9) << line.str();
        }
    }
}

TEST(SampleHouse, MembersStairsRailingsAndMultiViewBlocksFromTheirLines) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    ASSERT_EQ(kvsample::buildScene(&db, readScene("house-members.scene"), r), Korv::eOk) << r.error;
    EXPECT_EQ(r.members, 2);
    EXPECT_EQ(r.stairs, 1);
    EXPECT_EQ(r.railings, 1);
    EXPECT_EQ(r.mvblocks, 1);
    EXPECT_EQ(r.polylines, 1);
    // The multi-view block got the attribute of its plan view block.
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    int attributes = -1;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObjectPointer<QelDbMvBlockRef> ref(ids[i], KvDb::kForRead);
        if (ref.openStatus() == Korv::eOk) attributes = ref->numAttributes(0);
    }
    EXPECT_EQ(attributes, 1);
    // Malformed part lines are refused with their line number.
    for (const char* bad :
         {"column 0 0 0\n", "beam 0 0 5 0 2 0.2\n", "stair 0 0 0 4 1 2.5 0.17\n", "railing 0 0 5 0 0\n", "mvblock\n",
          "mvblock Tisch 1\n", "pline 0 0 1\n", "closedpline 0 0\n", "sectionpline 0 0 0 1 0\n",
          "sectionpline 1 1 0 1 1 3\n", "sectionpline 0 0 0 5 1 1 10 0 0\n"}) {
        kvsample::SceneResult refused;
        EXPECT_EQ(kvsample::buildScene(&db, bad, refused), Korv::eBadInput) << bad;
        EXPECT_EQ(refused.error.rfind("line 1: ", 0), 0u) << bad;
    }
}

// The walls a wallroofline line names follow the last roof: the west gable wall (0, 8) -> (0, 0),
// 4.40 high under the 30-degree roof on -0.15..10.15 x -0.15..8.15 at plate 2, takes the underside
// above its middle line: 2 + 0.15 tan 30 = 2.086603 at its ends, 2 + 4.15 tan 30 = 4.396004 at
// the ridge y = 4. Its body: 0.30 x (8 x 2.086603 + 8 x 2.309401 / 2) = 0.30 x 25.930424 =
// 7.779127 over its centre-line length, and at the corner (0, 0), mitred with the south wall
// along y = x, the triangle x > 0 taken off and the triangle x < 0 added, both 0.15^2 / 2, under
// the roof's plane h = 2.086603 + y tan 30: a net tan 30 x (-2 x 0.15^3 / 6) = -0.000650, so
// 7.778478. The south wall, not named, keeps no line. Bad lines are refused.
TEST(SampleHouse, AWallRoofLineLineMakesTheWallsFollowTheLastRoof) {
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    const std::string house = "wall 0 0 10 0 0.3 2\nwall 0 8 0 0 0.3 4.4\n"
                              "roof 2 30 gable 30 gable -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\n";
    ASSERT_EQ(kvsample::buildScene(&db, house + "wallroofline 2\n", r), Korv::eOk) << r.error;
    std::vector<const QelDbWall*> walls;
    const KvDbObjectIdArray ids = modelSpaceIds(db);
    std::vector<std::unique_ptr<KvDbObjectPointer<QelDbWall>>> open;
    for (int i = 0; i < ids.length(); ++i) {
        auto wall = std::make_unique<KvDbObjectPointer<QelDbWall>>(ids[i], KvDb::kForRead);
        if (wall->openStatus() != Korv::eOk) continue;
        walls.push_back(wall->object());
        open.push_back(std::move(wall));
    }
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]->roofLine(), nullptr);
    ASSERT_NE(walls[1]->roofLine(), nullptr);
    const double t = std::tan(M_PI / 6.0);
    const double want[3][2] = {{0, 2 + 0.15 * t}, {4, 2 + 4.15 * t}, {8, 2 + 0.15 * t}};
    ASSERT_EQ(walls[1]->roofLine()->numEvaluatedPoints(), 3);
    for (int i = 0; i < 3; ++i) {
        double d = 0, h = 0;
        ASSERT_EQ(walls[1]->roofLine()->evaluatedPoint(i, d, h), Korv::eOk);
        EXPECT_NEAR(d, want[i][0], 1e-9) << i;
        EXPECT_NEAR(h, want[i][1], 1e-9) << i;
    }
    Volumod::Body body;
    ASSERT_EQ(walls[1]->bodyLocal(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 7.778478, 1e-6);
    open.clear();
    for (const std::string& bad : {std::string("wallroofline 1\n"), house + "wallroofline 3\n",
                                   house + "wallroofline\n", house + "wall 20 0 24 0 0.3 2\nwallroofline 3\n"}) {
        KvDbDatabase other(true, true);
        kvsample::SceneResult refused;
        EXPECT_EQ(kvsample::buildScene(&other, bad, refused), Korv::eBadInput) << bad;
        EXPECT_NE(refused.error.find("wallroofline"), std::string::npos) << refused.error;
    }
}

// A saved drawing attached as an external reference: the record files the full path and is
// resolved, one block reference stands at the point, and the host drawing saved and reopened
// resolves it again; a missing file and a file that is no drawing are refused by name.
TEST(SampleHouse, AnXrefLineAttachesASavedDrawingAtItsInsertionPoint) {
    TempDir dir;
    const std::string roofFile = dir.native("roof plan.dwg");
    {
        KvDbDatabase roof(true, true);
        kvsample::SceneResult r;
        ASSERT_EQ(kvsample::buildScene(&roof, "wall 0 0 4 0 0.24 1\nwall 4 0 4 2 0.24 1\n", r), Korv::eOk) << r.error;
        ASSERT_EQ(roof.saveAs((L"Z:" + kv::fromUtf8(roofFile)).c_str()), Korv::eOk);
    }
    const auto attached = [](KvDbDatabase& db, KvGePoint3d& at, std::wstring& path) {
        int walls = -1;
        const KvDbObjectIdArray ids = modelSpaceIds(db);
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObjectPointer<KvDbBlockReference> ref(ids[i], KvDb::kForRead);
            if (ref.openStatus() != Korv::eOk) continue;
            at = ref->position();
            KvDbObjectPointer<KvDbBlockTableRecord> record(ref->blockTableRecord(), KvDb::kForRead);
            if (record.openStatus() != Korv::eOk || record->xrefStatus() != KvDb::kXrfResolved) continue;
            path = record->pathName();
            if (KvDbDatabase* from = record->xrefDatabase()) walls = census(*from).walls;
        }
        return walls;
    };
    KvDbDatabase db(true, true);
    kvsample::SceneResult r;
    ASSERT_EQ(kvsample::buildScene(&db, "wall 0 0 10 0 0.3 2.5\nxref 3500000 5800000 5.7 " + roofFile + "\n", r),
              Korv::eOk)
        << r.error;
    EXPECT_EQ(r.references, 1);
    KvGePoint3d at;
    std::wstring path;
    EXPECT_EQ(attached(db, at, path), 2);
    EXPECT_EQ(at, KvGePoint3d(3500000, 5800000, 5.7));
    EXPECT_EQ(path, kv::WinPath::toWindows(roofFile)); // the full path, in Windows form
    KvDbObjectId block;
    KvDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(blocks->getAt(L"roof plan", block), Korv::eOk); // named after the file
    blocks->close();
    const std::string host = dir.native("storey.dwg");
    ASSERT_EQ(db.saveAs((L"Z:" + kv::fromUtf8(host)).c_str()), Korv::eOk);
    KvDbDatabase reopened(false, true);
    ASSERT_EQ(reopened.readDwgFile((L"Z:" + kv::fromUtf8(host)).c_str()), Korv::eOk);
    EXPECT_EQ(attached(reopened, at, path), 2);

    const std::string text = dir.native("notes.dwg");
    std::ofstream(text) << "no drawing\n";
    struct Case {
        std::string line, error;
    } cases[] = {
        {"xref 0 0 0 " + dir.native("gone.dwg") + "\n", "line 1: xref: no drawing " + dir.native("gone.dwg")},
        {"xref 0 0 0 " + text + "\n", "line 1: xref: " + text + " cannot be read as a drawing"},
        {"xref 0 0 " + roofFile + "\n", "line 1: xref needs X Y Z and a drawing file"},
        {"xref 0 0 0\n", "line 1: xref needs X Y Z and a drawing file"},
        {"xref 0 2e7 0 " + roofFile + "\n", "line 1: xref: the insertion point lies beyond the limit of 10000000"},
    };
    for (const Case& c : cases) {
        KvDbDatabase other(true, true);
        kvsample::SceneResult refused;
        EXPECT_EQ(kvsample::buildScene(&other, c.line, refused), Korv::eBadInput) << c.line;
        EXPECT_EQ(refused.error, c.error);
    }
}

} // namespace

// A corner window line: anchored in the first wall with its leg up to the corner, recorded as
// turning into the second, listed by both, of its own shape. The second wall loses the leg's
// outline (the window's shape at the leg's length) through the wall, the window's height up
// from its sill: the difference of its volume with and without the window; the first wall
// loses the window's own outline the same way, its leg the window's width. Both L walls are
// 0.30 and mitred through the inner and outer corners, so near the joint the leg misses, on the
// inner half, the part in front of the mitre: at the depth t (0..0.15) into the inner half the
// leg starts t from the joint. On the outer half the hole runs on past the joint to the mitre, so
// no post of wall is left in the corner: at the depth t into that half, t more at the outline's
// height at the joint h0, which adds h0 x 0.15^2 / 2 = 0.01125 h0. With h(u) the outline's height
// u from the joint, the wall loses 0.30 A - integral over u of 0..0.15 of (0.15 - u) h(u) +
// 0.01125 h0, A the outline's area.
//   - at the origin, A (0, 0)-(8, 0) ends where B (8, 0)-(8, 6) starts: legs 1.2 / 0.9, sill
//     0.9, 1.5 high; the joint at the window's end (1.2, 0, 0), A's direction turned back.
//     - half disc, r 0.45: A = pi 0.45^2 / 2 = 0.318086, h(u) = sqrt(0.9 u - u^2), the
//       integral 0.002124 (summed numerically): B loses 0.093302. The host's hole takes the arc
//       on 32 chords a turn, as a straight window's does: its inscribed half 16-gon has
//       16 sin(pi / 16) / pi = 0.99359 of the area, so the hole is taken to 0.7 %.
//       A (its own outline, unchanged) loses with r 0.6, A = 0.565487, the integral 0.002476:
//       0.167170. The arc meets the joint in a point (h0 = 0): nothing is added.
//     - peak, rise 0.6: A = 0.9 x 0.9 + 0.9 x 0.6 / 2 = 1.08, h(u) = 0.9 + 4u/3 near the joint,
//       the integral 0.9 x 0.15^2 / 2 + 4/3 (0.15^3 / 2 - 0.15^3 / 3) = 0.010875, h0 = 0.9 adds
//       0.010125: B loses 0.324 - 0.010875 + 0.010125 = 0.32325. A: 1.2 wide, A = 1.2 x 0.9 +
//       1.2 x 0.6 / 2 = 1.44, h(u) = 0.9 + u, the integral 0.010125 + 0.0005625: A loses
//       0.432 - 0.0106875 + 0.010125 = 0.4314375.
//   - turned 30 degrees about (20, 10), A starts there (along 30 degrees, 5 long) where B ends
//     (from 4 along 120 degrees): legs 2 / 1, sill 0.5, 1.2 high; the joint at the window's
//     start, B's direction turned back. A trapezoid of rise 0.4 falls from 1.2 at the joint to
//     0.8 at the free jamb: h(u) = 1.2 - 0.4 u, A = 1.0, the integral
//     1.2 x 0.15^2 / 2 - 0.4 (0.15^3 / 2 - 0.15^3 / 3) = 0.0135 - 0.000225 = 0.013275, h0 = 1.2
//     adds 0.0135: B loses 0.30 - 0.013275 + 0.0135 = 0.300225. A: 2.0 wide, high side 1.2 at the
//     joint, h(u) = 1.2 - 0.2 u, A = 2.0, the integral 0.0135 - 0.0001125: A loses
//     0.6 - 0.0133875 + 0.0135 = 0.6001125.
TEST(SampleHouse, ACornerWindowLineTurnsAtTheCornerOfTwoStraightWalls) {
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    std::ostringstream turned;
    turned.precision(17);
    turned << "wall 20 10 " << 20 + 5 * c30 << " " << 10 + 5 * s30 << " 0.3 2.75\nwall " << 20 - 4 * s30 << " "
           << 10 + 4 * c30 << " 20 10 0.3 2.75\n";
    struct Row {
        std::string walls, line;
        double offset, jointX;
        bool flipA, flipB;
        double legA, legB, height, lostA, lost, within;
        int shape;
    } rows[] = {
        {"wall 0 0 8 0 0.3 2.75\nwall 8 0 8 6 0.3 2.75\n", "cornerwindow 1 2 1.2 0.9 0.9 1.5 halfround\n", 6.8, 1.2,
         true, false, 1.2, 0.9, 1.5, 0.167170, 0.093302, 0.007, QelOpenShape::kHalfRound},
        {"wall 0 0 8 0 0.3 2.75\nwall 8 0 8 6 0.3 2.75\n", "cornerwindow 1 2 1.2 0.9 0.9 1.5 peakpentagon 0.6\n", 6.8,
         1.2, true, false, 1.2, 0.9, 1.5, 0.4314375, 0.32325, 1e-9, QelOpenShape::kPeakPentagon},
        {turned.str(), "cornerwindow 1 2 2 1 0.5 1.2 trapezoid 0.4\n", 0.0, 0.0, false, true, 2.0, 1.0, 1.2, 0.6001125,
         0.300225, 1e-7, QelOpenShape::kTrapezoid},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        KvDbDatabase plain(true, true), db(true, true);
        kvsample::SceneResult r;
        ASSERT_EQ(kvsample::buildScene(&plain, row.walls, r), Korv::eOk) << r.error;
        ASSERT_EQ(kvsample::buildScene(&db, row.walls + row.line, r), Korv::eOk) << r.error;
        EXPECT_EQ(r.windows, 1);
        // Relative: the half disc's hole is taken on chords; the turned corner's box past the joint
        // is put on the hole's end face it lies a rounding off, which moves it by some 1e-8.
        EXPECT_NEAR(nthWallVolume(plain, 1) - nthWallVolume(db, 1), row.lostA, row.within * row.lostA);
        EXPECT_NEAR(nthWallVolume(plain, 2) - nthWallVolume(db, 2), row.lost, row.within * row.lost);
        const KvDbObjectIdArray ids = modelSpaceIds(db);
        std::vector<KvDbObjectId> walls;
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObjectPointer<QelDbWall> wall(ids[i], KvDb::kForRead);
            if (wall.openStatus() == Korv::eOk) walls.push_back(ids[i]);
        }
        ASSERT_EQ(walls.size(), 2u);
        int found = 0;
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObjectPointer<QelDbWindow> w(ids[i], KvDb::kForRead);
            if (w.openStatus() != Korv::eOk) continue;
            ++found;
            ASSERT_TRUE(w->isCornerWindow());
            const QelCornerWindowRecord& c = w->cornerRecord();
            EXPECT_EQ(c.currentWallId, walls[0]);
            EXPECT_EQ(c.connectedWallId, walls[1]);
            EXPECT_EQ(w->wallId(), walls[0]);
            EXPECT_NEAR(w->offset(), row.offset, 1e-12);
            EXPECT_NEAR(w->sill(), row.line.find(" 0.9 1.5") != std::string::npos ? 0.9 : 0.5, 1e-12);
            EXPECT_NEAR(c.jointPoint.x, row.jointX, 1e-12);
            EXPECT_EQ(c.currentWallFlipped, row.flipA);
            EXPECT_EQ(c.connectedWallFlipped, row.flipB);
            EXPECT_DOUBLE_EQ(c.currentLegLength, row.legA);
            EXPECT_DOUBLE_EQ(c.connectedLegLength, row.legB);
            EXPECT_DOUBLE_EQ(w->width(), row.legA);
            EXPECT_DOUBLE_EQ(w->height(), row.height);
            EXPECT_EQ(w->shapeCode(), row.shape);
            double angle = 0.0;
            ASSERT_EQ(w->getCornerAngle(angle), Korv::eOk);
            EXPECT_NEAR(angle, M_PI / 2, 1e-12);
            for (const KvDbObjectId& id : walls) {
                KvDbObjectPointer<QelDbWall> wall(id, KvDb::kForRead);
                EXPECT_EQ(std::count(wall->openings().begin(), wall->openings().end(), ids[i]), 1) << "listed";
            }
        }
        EXPECT_EQ(found, 1);
    }
    const std::string l = "wall 0 0 8 0 0.3 2.75\nwall 8 0 8 6 0.3 2.75\n";
    struct Bad {
        std::string text, error;
    } bad[] = {
        {"wall 0 0 8 0 0.3 2.75 0.2\nwall 8 0 8 6 0.3 2.75\ncornerwindow 1 2 1 1 0.9 1.5\n",
         "line 3: wall 1 is curved: a corner window turns only between two straight walls"},
        {l + "wall 8 6 0 6 0.3 2.75 -0.3\ncornerwindow 2 3 1 1 0.9 1.5\n", "line 4: wall 3 is curved"},
        {l + "wall 0 6 0 0 0.3 2.75\ncornerwindow 1 3 1 1 0.9 1.5\nwall 20 0 30 0 0.3 2.75\n"
             "cornerwindow 2 4 1 1 0.9 1.5\n",
         "line 6: walls 2 and 4 do not meet at an end of each"},
        {"wall 0 0 8 0 0.3 2.75\nwall 8 0 12 0 0.3 2.75\ncornerwindow 1 2 1 1 0.9 1.5\n",
         "line 3: walls 1 and 2 run in one line"},
        {l + "cornerwindow 1 2 1 7 0.9 1.5\n", "line 3: the corner window does not lie on wall 2 (6 long"},
        {l + "cornerwindow 1 3 1 1 0.9 1.5\n", "line 3: no such wall"},
        {l + "cornerwindow 1 1 1 1 0.9 1.5\n", "line 3: a corner window turns between two different walls"},
        {l + "cornerwindow 1 2 0 1 0.9 1.5\n", "line 3: a corner window's legs and height are above 0"},
        {l + "cornerwindow 1 2 1 1 0.9\n", "line 3: cornerwindow needs wallA wallB legA legB sill height [shape]"},
        {l + "cornerwindow 1 2 1 1 0.9 1.5 peakpentagon 2\n", "line 3: the corner window's rise 2 is above"},
        {l + "window 2 0.5 0.9 1 1.2\ncornerwindow 1 2 1 1 0.9 1.5\n",
         "line 4: the corner window's leg in wall 2 (offset 0 width 1, sill 0.9 height 1.5) overlaps the window"},
    };
    for (const Bad& b : bad) {
        KvDbDatabase d(true, true);
        kvsample::SceneResult r;
        EXPECT_EQ(kvsample::buildScene(&d, b.text, r), Korv::eBadInput) << b.text;
        EXPECT_EQ(r.error.rfind(b.error, 0), 0u) << r.error;
    }
}

// A splayed or rebated corner window: each leg is splayed or rebated at its free jamb only (at the
// joint the glass turns, there is no jamb), in both walls, the second wall's on the face on the same
// side of the corner as the first's. Each wall loses what its leg takes, by the volumes of each wall
// body without and with the window. The L corner at (30, 20), walls 2.75 high, mitred through the
// inner and outer corners; a rectangle 1.5 high on the sill 0.9, legs 1.2 (first wall) and 0.9.
// A leg L (from the centre lines' corner) in walls t and u (t its own wall's thickness) loses its
// prism but, on the inner half, the part in front of the mitre: at the depth y into that half the
// mitre stands y u / t from the joint, t u / 8 in all. On the outer half the hole runs on past the
// joint to the mitre, so that no post of wall stands in the corner: there the mitre stands y u / t
// beyond the joint, t u / 8 more. So the leg loses H t L, the corner's box t u shared half and
// half: 0.30: 1.2 -> 1.5 x 0.36 = 0.54, 0.9 -> 1.5 x 0.27 = 0.405 (before, with the post:
// 0.523125 / 0.388125).
//   - Splayed 45 degrees (0.10 wide over 0.10 deep) at the free jamb: the splay's triangle, 0.10 x
//     0.10 / 2 x 1.5 = 0.0075, more: 0.5475 / 0.4125; walls 0.365 (A) and 0.24 (B): 1.5 x 0.438 +
//     0.0075 = 0.6645 and 1.5 x 0.216 + 0.0075 = 0.3315.
//   - Rebated 0.05 wide, 0.06 deep, 4 sides: the wall keeps the ring of the outline less the outline
//     narrowed at the free jamb, the sill and the head, w H + 2 w (L - w) across, over 0.06: on the
//     outer face (the leg whole to the joint) 0.06 x 0.19 = 0.0114 (L 1.2) and 0.06 x 0.16 = 0.0096
//     (0.9): 0.5286 / 0.3954 (the box past the joint is open whole). On the inner face (from 0.09 to
//     0.15 off the baseline) the mitre cuts the sill's and head's strips by y: 2 w (0.15^2 - 0.09^2)
//     / 2 = 0.00072 less is kept: 0.52932 / 0.39612 (so the second wall's rebate stands on the
//     inner face as the first's does).
// The corners face every way: A east to the joint and B north (its outer corner south-east, A's right
// face outer), A west and B north (south-west, left), A east and B south (north-east, left), A west
// and B south (north-west, right), and A leaving the joint east with B arriving there from the north.
// Before, the first wall's hole was splayed or rebated at the joint too and the second's not at all.
TEST(SampleHouse, ASplayedOrRebatedCornerWindowTakesItsStepAtEachLegsFreeJambOnly) {
    struct Row {
        const char* what;
        std::string walls, steps;
        double lostA, lostB;
    } rows[] = {
        {"SE, splayed outer", "wall 22 20 30 20 0.3 2.75\nwall 30 20 30 26 0.3 2.75\n", "splay 0.1 right 0.1", 0.5475,
         0.4125},
        {"SW, splayed outer", "wall 38 20 30 20 0.3 2.75\nwall 30 20 30 26 0.3 2.75\n", "splay 0.1 left 0.1", 0.5475,
         0.4125},
        {"NE, splayed inner", "wall 22 20 30 20 0.3 2.75\nwall 30 20 30 14 0.3 2.75\n", "splay 0.1 right 0.1", 0.5475,
         0.4125},
        {"NW, splayed outer", "wall 38 20 30 20 0.3 2.75\nwall 30 20 30 14 0.3 2.75\n", "splay 0.1 right 0.1", 0.5475,
         0.4125},
        {"from the joint, splayed", "wall 30 20 38 20 0.3 2.75\nwall 30 26 30 20 0.3 2.75\n", "splay 0.1 left 0.1",
         0.5475, 0.4125},
        {"0.365 / 0.24, splayed", "wall 22 20 30 20 0.365 2.75\nwall 30 20 30 26 0.24 2.75\n", "splay 0.1 right 0.1",
         0.6645, 0.3315},
        {"SE, rebated outer", "wall 22 20 30 20 0.3 2.75\nwall 30 20 30 26 0.3 2.75\n", "rebate 0.05 0.06 right",
         0.5286, 0.3954},
        {"NW, rebated outer", "wall 38 20 30 20 0.3 2.75\nwall 30 20 30 14 0.3 2.75\n", "rebate 0.05 0.06 right 4",
         0.5286, 0.3954},
        {"SE, rebated inner", "wall 22 20 30 20 0.3 2.75\nwall 30 20 30 26 0.3 2.75\n", "rebate 0.05 0.06 left",
         0.52932, 0.39612},
        {"NE, rebated inner", "wall 22 20 30 20 0.3 2.75\nwall 30 20 30 14 0.3 2.75\n", "rebate 0.05 0.06 right",
         0.52932, 0.39612},
        {"from the joint, rebated inner", "wall 30 20 38 20 0.3 2.75\nwall 30 26 30 20 0.3 2.75\n",
         "rebate 0.05 0.06 left", 0.52932, 0.39612},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KvDbDatabase plain(true, true), db(true, true);
        kvsample::SceneResult r;
        ASSERT_EQ(kvsample::buildScene(&plain, row.walls, r), Korv::eOk) << r.error;
        ASSERT_EQ(kvsample::buildScene(&db, row.walls + "cornerwindow 1 2 1.2 0.9 0.9 1.5 " + row.steps + "\n", r),
                  Korv::eOk)
            << r.error;
        EXPECT_NEAR(nthWallVolume(plain, 1) - nthWallVolume(db, 1), row.lostA, 1e-9);
        EXPECT_NEAR(nthWallVolume(plain, 2) - nthWallVolume(db, 2), row.lostB, 1e-9);
    }
    const std::string l = "wall 0 0 8 0 0.3 2.75\nwall 8 0 8 6 0.3 2.75\ncornerwindow 1 2 1 1 0.9 1.5 ";
    struct Bad {
        std::string tail, error;
    } bad[] = {
        {"splay 0.1", "line 3: the corner window's splay needs SPLAY left|right [DEPTH]"},
        {"splay -0.1 left", "line 3: the corner window's splay needs"},
        {"rebate 0.05 left", "line 3: the corner window's rebate needs WIDTH DEPTH left|right [SIDES]"},
        {"rebate 0.05 0.06 left 5", "line 3: the corner window's rebate sides are 2, 3 or 4"},
        {"splay 0.1 left splay 0.2 right", "line 3: the corner window's splay is given twice"},
        {"splay 0.1 left 0.1 up", "line 3: cornerwindow needs wallA wallB legA legB sill height [shape] [splay"},
        {"halfround 0.2 splay 0.1 left", "line 3: cornerwindow halfround takes nothing after its name"},
    };
    for (const Bad& b : bad) {
        KvDbDatabase d(true, true);
        kvsample::SceneResult r;
        EXPECT_EQ(kvsample::buildScene(&d, l + b.tail + "\n", r), Korv::eBadInput) << b.tail;
        EXPECT_EQ(r.error.rfind(b.error, 0), 0u) << r.error;
    }
}

// A corner window's body holds both legs: each leg's frame, sash and glass on its own length, as
// deep as its style makes it in its own wall, meeting at the joint as the plan draws them. Legs
// 1.2 / 0.9 at the corner (30, 20), sill 0.9; below, d1 / d2 are the legs' depths, fw the frame's
// member, h the height, a leg's member at the joint is "wide" when it reaches half the other leg's
// depth (the plan's mitred piece), "narrow" when not (the plan's square jamb).
// Wide: both frames run on to the line through the corners where their inner and their outer faces
// cross. Each leg gains a triangle past the joint on its outer face and loses one as large on its
// inner face (both d1/2 x d2/2 / 2), so each leg's volume is its straight body's; the mitre stays
// inside the members (it reaches d2/2 <= fw along the leg), so sash and glass are the straight ones.
// - low, 0.4 high, frame 0.3 (2 x 0.3 >= 0.4: each leg one block), as deep as the wall:
//   walls 0.30 / 0.30: 1.2 x 0.4 x 0.3 + 0.9 x 0.4 x 0.3 = 0.144 + 0.108 = 0.252;
//   walls 0.365 / 0.24: 1.2 x 0.4 x 0.365 + 0.9 x 0.4 x 0.24 = 0.1752 + 0.0864 = 0.2616;
// - tall, 1.5 high, frame 0.06 deep 0.10, sash 0.05 half as deep, glass a tenth: a leg L takes
//   frame (1.5 L - (L - 0.12) 1.38) 0.1, sash ((L - 0.12) 1.38 - (L - 0.22) 1.28) 0.05, glass
//   (L - 0.22) 1.28 x 0.01; L 1.2: 0.03096, 0.0118, 0.012544; L 0.9: 0.02736, 0.0103, 0.008704;
//   frame 0.05832, sash 0.0221, glass 0.021248 (0.101668) whatever the walls.
// The box where the two walls cross, d2 along the first wall by d1 across it and the window's
// height, is filled whole by the frames: 0.3 x 0.3 x 0.4 = 0.036, 0.24 x 0.365 x 0.4 = 0.03504,
// 0.1 x 0.1 x 1.5 = 0.015.
// Narrow: each leg is its straight body, its member square at the joint, and behind the joint it
// fills its half of the outer corner (the box d2/2 along A behind the joint by d1/2 across A on the
// side away from B, cut on its diagonal, the mitre): a triangle d1 d2 / 8 x h, two of them the whole
// box, so the corner is closed by frame. The two frames overlap where they cross, in s 0..d2/2
// along A by 0..d1/2 along B: whole at the sill and head members (2 fw high) and fw x fw between,
// 2 fw d1 d2 / 4 + (h - 2 fw) fw^2. A leg's sash and glass end where the other leg's member stands
// across them.
// - slim, 1.5 high, frame 0.04 deep 0.10, sash 0.05: frames (1.5 L - (L - 0.08) 1.42) 0.1 =
//   0.02096 + 0.01856, less 0.08 x 0.0025 + 1.42 x 0.0016 = 0.002472, plus the outer corner 0.05 x
//   0.05 x 1.5 = 0.00375: 0.040798; sashes ((L - 0.08) 1.42 - (L - 0.18) 1.32) 0.05 = 0.0122 +
//   0.0107, each less its jamb where the other's member stands (s 0.04..0.05 by 0.025 of the sash's
//   half depth by 1.42): 0.0229 - 2 x 0.000355 = 0.02219; glass (L - 0.18) 1.32 x 0.01 = 0.013464 +
//   0.009504 = 0.022968, clear of the members. In the corner's box the frames hold 2 (fw d h +
//   (d/2 - fw) d 2 fw) - 0.002472 + 0.00375 = 2 x 0.00608 - 0.002472 + 0.00375 = 0.013438.
// - deep, 1.5 high, frame 0.10 as deep as the wall, sash 0.05 (half the depth), glass a tenth:
//   walls 0.30 / 0.30: frames (1.5 L - (L - 0.2) 1.3) 0.3 = 0.15 + 0.132, less 0.2 x 0.09 / 4 +
//   1.3 x 0.01 = 0.0175, plus the outer corner 0.15 x 0.15 x 1.5 = 0.03375: 0.29825; sashes
//   ((L - 0.2) 1.3 - (L - 0.3) 1.2) 0.15 = 0.033 + 0.0285, each less s 0.10..0.15 by the 0.075 of
//   its half depth inside the other's member by 1.3 (0.004875): 0.05175; glass (L - 0.3) 1.2 x 0.03
//   = 0.0324 + 0.0216 = 0.054 (it starts at 0.15, where the other's member ends). Corner box: 2 (0.1
//   x 0.3 x 1.5 + 0.05 x 0.3 x 0.2) - 0.0175 + 0.03375 = 0.11225.
//   walls 0.365 / 0.24: frames 0.5 x 0.365 + 0.44 x 0.24 = 0.1825 + 0.1056, less 0.2 x 0.365 x
//   0.24 / 4 + 0.013 = 0.01738, plus the outer corner 0.1825 x 0.12 x 1.5 = 0.03285: 0.30357; sashes
//   0.22 x 0.1825 + 0.19 x 0.12 = 0.04015 + 0.0228, A's less s 0.10..0.12 by 0.09125 by 1.3 =
//   0.0023725, B's less its jamb t 0.10..0.15 by 0.06 by 1.3 and its sill and head members t
//   0.15..0.1825 by 0.06 by 0.1 inside A's member, 0.0039 + 0.000195: 0.0564825; glass 0.9 x 1.2 x
//   0.0365 + 0.6 x 1.2 x 0.024 = 0.03942 + 0.01728, B's less t 0.15..0.1825 by the 0.012 of its half
//   depth inside A's member by 1.2 = 0.000468: 0.056232. Corner box: A 0.1 x 0.365 x 1.5 + 0.02 x
//   0.365 x 0.2 = 0.05621, B 0.1 x 0.24 x 1.5 + 0.0825 x 0.24 x 0.2 = 0.03996, less 0.01738, plus
//   0.03285: 0.11164.
// - thin, 1.5 high, frame 0.06 as deep as the wall, sash 0.05: the two sashes (half the depth)
//   reach past each other's 0.06 member, B's stops at A's.
//   walls 0.30 / 0.30: frames (1.5 L - (L - 0.12) 1.38) 0.3 = 0.09288 + 0.08208, less 0.12 x
//   0.0225 + 1.38 x 0.0036 = 0.007668, plus 0.03375: 0.201042; sashes ((L - 0.12) 1.38 - (L -
//   0.22) 1.28) 0.15 = 0.0354 + 0.0309, each less its jamb s 0.06..0.11 and its sill and head
//   members s 0.11..0.15 inside the other's member 0.06 deep: 0.05 x 0.06 x 1.38 + 0.04 x 0.06 x 0.1
//   = 0.00438, and B's less A's jamb where they cross, 0.06..0.075 each way by 1.38 = 0.0003105:
//   0.0572295; glass (L - 0.22) 1.28 x 0.03 = 0.037632 + 0.026112, each less s 0.11..0.15 by 0.015
//   by 1.28 = 0.000768 inside the other's member: 0.062208. Corner box 0.3 x 0.3 x 1.5 = 0.135 less
//   what is open between the members 1.38 high: in the inner quarter 0.0225 - (0.009 + 0.009 -
//   0.0036), in each of the two side quarters 0.09 x 0.15: 0.048438 in all: 0.086562.
//   walls 0.365 / 0.24: frames 0.3096 x 0.365 + 0.2736 x 0.24 = 0.113004 + 0.065664, less 0.12 x
//   0.12 x 0.1825 + 1.38 x 0.0036 = 0.007596, plus 0.03285: 0.203922; sashes 0.236 x 0.1825 + 0.206
//   x 0.12 = 0.04307 + 0.02472, A's less s 0.06..0.11 by 0.06 by 1.38 + s 0.11..0.12 by 0.06 by 0.1
//   = 0.0042, B's less t 0.06..0.11 by 0.06 by 1.38 + t 0.11..0.1825 by 0.06 by 0.1 = 0.004575
//   (B's sash, 0.06 off its middle, ends where A's reaches: they do not cross): 0.059015; glass 1.2544
//   x 0.0365 + 0.8704 x 0.024 = 0.0457856 + 0.0208896, A's less s 0.11..0.12 by 0.01825 by 1.28 =
//   0.0002336, B's less t 0.11..0.1825 by 0.012 by 1.28 = 0.0011136: 0.065328. Corner box 0.24 x
//   0.365 x 1.5 = 0.1314 less 1.38 x (0.0219 - 0.01455 + 0.0219 - 0.01095 + 0.0219 - 0.0072) =
//   0.04554: 0.08586.
// Each leg decides on its own:
// - mid, 1.5 high, frame 0.15 as deep as the wall, sash 0.05:
//   walls 0.30 / 0.30: the member reaches the mitre exactly (0.15 = 0.3 / 2), so both legs are
//   mitred: frames (1.5 L - (L - 0.3) 1.2) 0.3 = 0.216 + 0.189 = 0.405; sashes ((L - 0.3) 1.2 -
//   (L - 0.4) 1.1) 0.15 = 0.03 + 0.0255 = 0.0555; glass (L - 0.4) 1.1 x 0.03 = 0.0264 + 0.0165 =
//   0.0429; the corner's box whole, 0.135.
//   walls 0.365 / 0.24: A's member reaches its mitre (0.24 / 2 = 0.12 <= 0.15), B's does not (0.1825):
//   A mitred on s = k t, k = 0.24 / 0.365 = 48 / 73 (s along A, t along B from the joint), its
//   volume straight, 0.72 x 0.365 = 0.2628; B square, 0.63 x 0.24 = 0.1512, plus its half of the
//   outer corner 0.1825 x 0.12 x 1.5 / 2 = 0.016425; they overlap where B's member (s -0.12..0.12)
//   lies past the mitre: over t 0..0.15 (B's jamb, 1.5 high) 0.12 x 0.15 - k 0.15^2 / 2, over t
//   0.15..0.1825 (B's sill and head, 0.3) 0.12 x 0.0325 - k (0.1825^2 - 0.15^2) / 2: 0.02817 -
//   0.0184959375 k = 0.0160082877; frames 0.4144167123. Sashes and glass straight: B's start at t
//   0.15 and 0.2, where A's member is past s 0.0986, beyond their half depths 0.06 and 0.012: sashes
//   0.2 x 0.1825 + 0.17 x 0.12 = 0.0569, glass 0.8 x 1.1 x 0.0365 + 0.5 x 1.1 x 0.024 = 0.04532.
//   Corner box: A half of it (the mitre is its diagonal), 0.24 x 0.365 x 1.5 / 2 = 0.0657, B 0.24 x
//   0.15 x 1.5 + 0.24 x 0.0325 x 0.3 + 0.016425 = 0.072765, less the overlap: 0.1224567123.
// In every row and kind the outer corner is frame, whole: d1/2 x d2/2 x h (0.15 x 0.15 x 1.5 =
// 0.03375 in 0.30 walls, 0.1825 x 0.12 x 1.5 = 0.03285 in 0.365 / 0.24, the low kind 0.4 high).
// Before, the mitre ran through a narrow leg's sash and glass (and left a gap in the inner corner);
// then the narrow legs ended square on both sides of the joint and left the outer corner open.
// In every kind no sash or glass lies inside the frame, and the glass lies inside its leg's
// opening, fw to L - fw from the joint and fw above the sill to fw below the head. The corners
// turned off the axes have the figures of the walls 0.30 / 0.30, the outer box's too (0.03375,
// low 0.009): A leaving (-50, 20) at 30 degrees, B arriving there from 120 (A + 90); A leaving
// (12.5, -7.25) at 117 degrees, B arriving there from 207 (its walls' far ends the joint plus 8
// (cos 117, sin 117) = (8.868076, -0.121948) and plus 6 (cos 207, sin 207) = (7.153961, -9.973943)).
TEST(SampleHouse, ACornerWindowsBodyHoldsBothLegsMitredWhereTheyMeet) {
    struct Figures {
        double frame, sash, glass, corner;
    };
    struct Row {
        const char* what;
        std::string walls;
        double t1, t2;         // the walls' thicknesses
        double jx, jy;         // the joint
        double ax, ay, bx, by; // each leg's direction from it
        Figures low, deep, mid, thin;
    };
    const Figures low30{0.252, 0, 0, 0.036}, low365{0.2616, 0, 0, 0.03504};
    const Figures deep30{0.29825, 0.05175, 0.054, 0.11225}, deep365{0.30357, 0.0564825, 0.056232, 0.11164};
    const Figures mid30{0.405, 0.0555, 0.0429, 0.135}, mid365{0.4144167123, 0.0569, 0.04532, 0.1224567123};
    const Figures thin30{0.201042, 0.0572295, 0.062208, 0.086562}, thin365{0.203922, 0.059015, 0.065328, 0.08586};
    const Row rows[] = {
        {"SE", "wall 22 20 30 20 0.3 2.75\nwall 30 20 30 26 0.3 2.75\n", 0.3, 0.3, 30, 20, -1, 0, 0, 1, low30, deep30,
         mid30, thin30},
        {"SW", "wall 38 20 30 20 0.3 2.75\nwall 30 20 30 26 0.3 2.75\n", 0.3, 0.3, 30, 20, 1, 0, 0, 1, low30, deep30,
         mid30, thin30},
        {"NE", "wall 22 20 30 20 0.3 2.75\nwall 30 20 30 14 0.3 2.75\n", 0.3, 0.3, 30, 20, -1, 0, 0, -1, low30, deep30,
         mid30, thin30},
        {"NW", "wall 38 20 30 20 0.3 2.75\nwall 30 20 30 14 0.3 2.75\n", 0.3, 0.3, 30, 20, 1, 0, 0, -1, low30, deep30,
         mid30, thin30},
        {"from the joint", "wall 30 20 38 20 0.3 2.75\nwall 30 26 30 20 0.3 2.75\n", 0.3, 0.3, 30, 20, 1, 0, 0, 1,
         low30, deep30, mid30, thin30},
        {"SE 0.365 / 0.24", "wall 22 20 30 20 0.365 2.75\nwall 30 20 30 26 0.24 2.75\n", 0.365, 0.24, 30, 20, -1, 0, 0,
         1, low365, deep365, mid365, thin365},
        {"NW 0.365 / 0.24", "wall 38 20 30 20 0.365 2.75\nwall 30 20 30 14 0.24 2.75\n", 0.365, 0.24, 30, 20, 1, 0, 0,
         -1, low365, deep365, mid365, thin365},
        {"turned 30 degrees",
         "wall -50 20 -43.071796769724491 24 0.3 2.75\nwall -53 25.196152422706632 -50 20 0.3 2.75\n", 0.3, 0.3, -50,
         20, std::sqrt(0.75), 0.5, -0.5, std::sqrt(0.75), low30, deep30, mid30, thin30},
        {"turned 117 degrees",
         "wall 12.5 -7.25 8.868076002083626 -0.12194780649305681 0.3 2.75\n"
         "wall 7.153960854869792 -9.97394299843728 12.5 -7.25 0.3 2.75\n",
         0.3, 0.3, 12.5, -7.25, -0.4539904997395467, 0.8910065241883679, -0.8910065241883679, -0.4539904997395467,
         low30, deep30, mid30, thin30},
    };
    enum Which { kLow, kTall, kSlim, kDeep, kMid, kThin };
    struct Kind {
        const char* what;
        std::string style, line;
        Which which;
        double height, fw;
    } kinds[] = {
        {"low", "windowstyle Low frameWidth=0.3 frameDepth=0 sashWidth=0.05\n", "cornerwindow 1 2 1.2 0.9 0.9 0.4\n",
         kLow, 0.4, 0.3},
        {"tall", "windowstyle Tall frameWidth=0.06 frameDepth=0.1 sashWidth=0.05\n",
         "cornerwindow 1 2 1.2 0.9 0.9 1.5\n", kTall, 1.5, 0.06},
        {"slim", "windowstyle Slim frameWidth=0.04 frameDepth=0.1 sashWidth=0.05\n",
         "cornerwindow 1 2 1.2 0.9 0.9 1.5\n", kSlim, 1.5, 0.04},
        {"deep", "windowstyle Deep frameWidth=0.1 frameDepth=0 sashWidth=0.05\n", "cornerwindow 1 2 1.2 0.9 0.9 1.5\n",
         kDeep, 1.5, 0.1},
        {"mid", "windowstyle Mid frameWidth=0.15 frameDepth=0 sashWidth=0.05\n", "cornerwindow 1 2 1.2 0.9 0.9 1.5\n",
         kMid, 1.5, 0.15},
        {"thin", "windowstyle Thin frameWidth=0.06 frameDepth=0 sashWidth=0.05\n", "cornerwindow 1 2 1.2 0.9 0.9 1.5\n",
         kThin, 1.5, 0.06},
    };
    const Figures tall{0.05832, 0.0221, 0.021248, 0.015}, slim{0.040798, 0.02219, 0.022968, 0.013438};
    auto volume = [](const Volumod::Body& b) { return b.isNull() ? 0.0 : b.volume(); };
    for (const Row& row : rows)
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(row.what) + ", " + kind.what);
            const Figures& want = kind.which == kLow    ? row.low
                                  : kind.which == kTall ? tall
                                  : kind.which == kSlim ? slim
                                  : kind.which == kDeep ? row.deep
                                  : kind.which == kMid  ? row.mid
                                                        : row.thin;
            KvDbDatabase db(true, true);
            kvsample::SceneResult r;
            ASSERT_EQ(kvsample::buildScene(&db, "units metres\n" + row.walls + kind.style + kind.line, r), Korv::eOk)
                << r.error;
            const KvDbObjectIdArray ids = modelSpaceIds(db);
            int windows = 0;
            for (int i = 0; i < ids.length(); ++i) {
                KvDbObjectPointer<QelDbWindow> window(ids[i], KvDb::kForRead);
                if (!window.object()) continue;
                ++windows;
                Volumod::Body whole, parts[3];
                ASSERT_EQ(window->modelBody(QelWindowParts{true, true, true}, whole), Korv::eOk);
                ASSERT_EQ(window->modelBody(QelWindowParts{true, false, false}, parts[0]), Korv::eOk);
                ASSERT_EQ(window->modelBody(QelWindowParts{false, true, false}, parts[1]), Korv::eOk);
                ASSERT_EQ(window->modelBody(QelWindowParts{false, false, true}, parts[2]), Korv::eOk);
                EXPECT_NEAR(volume(parts[0]), want.frame, 1e-9);
                EXPECT_NEAR(volume(parts[1]), want.sash, 1e-9);
                EXPECT_NEAR(volume(parts[2]), want.glass, 1e-9);
                // The parts take nothing of one another: no sash or glass inside the frame.
                EXPECT_NEAR(volume(whole), want.frame + want.sash + want.glass, 1e-9);
                const Volumod::Transf3d toWorld(window->getEcs());
                for (Volumod::Body& b : parts)
                    if (!b.isNull()) b.transform(toWorld);
                // The frames' depths: the walls' where the style gives none.
                const bool wallDeep = kind.which != kTall && kind.which != kSlim;
                const double d1 = wallDeep ? row.t1 : 0.1, d2 = wallDeep ? row.t2 : 0.1;
                // A box from s0 to s1 along the direction (ex, ey) from the joint, c0 to c1 across it.
                auto placed = [&](double ex, double ey, double s0, double s1, double c0, double c1, double z0,
                                  double z1) {
                    Volumod::Body b =
                        Volumod::Body::box(Volumod::Point3d(s0, c0, z0), Volumod::Vector3d(s1 - s0, c1 - c0, z1 - z0));
                    KvGeMatrix3d m;
                    m.setCoordSystem(KvGePoint3d(row.jx, row.jy, 0.0), KvGeVector3d(ex, ey, 0.0),
                                     KvGeVector3d(-ey, ex, 0.0), KvGeVector3d::kZAxis);
                    b.transform(Volumod::Transf3d(m));
                    return b;
                };
                Volumod::Body corner = placed(row.ax, row.ay, -d2 / 2.0, d2 / 2.0, -d1 / 2.0, d1 / 2.0, 0.0, 3.0);
                corner *= parts[0];
                EXPECT_NEAR(volume(corner), want.corner, 1e-9);
                // The outer corner, behind the joint along A and on the side away from B across it,
                // is frame, whole and the window high: d1/2 x d2/2 x h, no gap.
                whole.transform(toWorld);
                const double outerC = (-row.ay * row.bx + row.ax * row.by) > 0.0 ? -d1 / 2.0 : d1 / 2.0;
                // The box's faces lie on the frames' ends and faces, snapped together as the body's
                // own parts are; turned off the axes too (the body's sash and frame once held a sheet
                // of no thickness there, which the intersection refused).
                Volumod::BoolOptions flush;
                flush.snapNearlyCoincidentFaces = true;
                for (const Volumod::Body* b : {&whole, &parts[0]}) {
                    Volumod::Body outer = *b, box = placed(row.ax, row.ay, -d2 / 2.0, 0.0, std::min(0.0, outerC),
                                                           std::max(0.0, outerC), 0.0, 3.0);
                    outer = outer.boolOper(box, Volumod::kBoolOperIntersect, flush, true);
                    EXPECT_NEAR(volume(outer), d1 / 2.0 * d2 / 2.0 * kind.height, 1e-9);
                }
                if (parts[2].isNull()) continue;
                const double z0 = (window->getEcs() * KvGePoint3d::kOrigin).z + kind.fw,
                             z1 = z0 + kind.height - 2.0 * kind.fw;
                // Each leg's opening: from fw to L - fw along the leg, a metre to either side across it.
                Volumod::Body outside = parts[2];
                outside -= placed(row.ax, row.ay, kind.fw, 1.2 - kind.fw, -1.0, 1.0, z0, z1);
                outside -= placed(row.bx, row.by, kind.fw, 0.9 - kind.fw, -1.0, 1.0, z0, z1);
                EXPECT_NEAR(volume(outside), 0.0, 1e-12);
            }
            EXPECT_EQ(windows, 1);
        }
}

// Walls whose clean-up is off (the scene's nocleanup line) end square on the other's centre line at
// the corner; each wall's body there is its plain box, and the corner window's hole in it runs to
// that end. Sill 0.9, 1.5 high: legs 1.2 / 0.9 in walls 0.30, wall 1 loses 1.2 x 0.3 x 1.5 = 0.54,
// wall 2 0.9 x 0.3 x 1.5 = 0.405; legs 3.0 / 2.4 (the scenes of e2e.corner-window-no-cleanup, whose
// take-off states these figures), walls 0.30: 3.0 x 0.3 x 1.5 = 1.35 and 2.4 x 0.3 x 1.5 = 1.08,
// walls 0.24 / 0.365: 3.0 x 0.24 x 1.5 = 1.08 and 2.4 x 0.365 x 1.5 = 1.314; nothing of either wall
// left in the window. Mitred, the same: each wall's hole runs on past the joint to its mitred end, so it
// loses its leg's box less the triangle u t / 8 in front of the mitre on the inner half plus the one
// as large beyond the joint on the outer half.
TEST(SampleHouse, ACornerWindowInWallsNotCleanedUpCutsEachWallToItsOwnSquareEnd) {
    const struct {
        const char *walls, *window;
        double wholeA, lostA, lostB;
    } rows[] = {
        // wall 1 whole: 8 x 0.3 x 2.75 = 6.6, 8 x 0.24 x 2.75 = 5.28, mitred or square
        {"wall 22 20 30 20 0.3 2.75\nwall 30 20 30 26 0.3 2.75\n", "1.2 0.9", 6.6, 0.54, 0.405},
        {"wall 22 20 30 20 0.3 2.75\nwall 30 20 30 26 0.3 2.75\n", "3.0 2.4", 6.6, 1.35, 1.08},
        {"wall 238 20 230 20 0.24 2.75\nwall 230 20 230 14 0.365 2.75\n", "3.0 2.4", 5.28, 1.08, 1.314},
    };
    for (const auto& row : rows)
        for (const bool off : {false, true}) {
            SCOPED_TRACE(std::string(off ? "clean-up off, " : "mitred, ") + row.walls + row.window);
            double volumes[2][2] = {{0, 0}, {0, 0}};
            for (int with = 0; with < 2; ++with) {
                KvDbDatabase db(true, true);
                kvsample::SceneResult r;
                std::string text = row.walls;
                if (off) text += "nocleanup 1 2\n";
                if (with == 1) text += std::string("cornerwindow 1 2 ") + row.window + " 0.9 1.5\n";
                ASSERT_EQ(kvsample::buildScene(&db, text, r), Korv::eOk) << r.error;
                const KvDbObjectIdArray ids = modelSpaceIds(db);
                int n = 0;
                for (int i = 0; i < ids.length(); ++i) {
                    KvDbObjectPointer<QelDbWall> wall(ids[i], KvDb::kForRead);
                    if (wall.openStatus() != Korv::eOk) continue;
                    EXPECT_EQ(wall->isCleanupOff(), off);
                    Volumod::Body body;
                    EXPECT_EQ(wall->bodyLocal(body), Korv::eOk);
                    ASSERT_LT(n, 2);
                    volumes[with][n++] = body.volume();
                }
                ASSERT_EQ(n, 2);
            }
            EXPECT_NEAR(volumes[0][0], row.wholeA, 1e-9);
            // Square ends or mitred, each wall loses its whole leg box t L H: mitred, its share of the
            // corner's box past the joint goes with it (no post stands there).
            EXPECT_NEAR(volumes[0][0] - volumes[1][0], row.lostA, 1e-9);
            EXPECT_NEAR(volumes[0][1] - volumes[1][1], row.lostB, 1e-9);
        }
    // A line naming no wall of the scene, or none at all, is refused, naming the line.
    for (const char* bad : {"nocleanup 3\n", "nocleanup 1 x\n", "nocleanup\n"}) {
        KvDbDatabase db(true, true);
        kvsample::SceneResult refused;
        EXPECT_EQ(kvsample::buildScene(&db, std::string(rows[0].walls) + bad, refused), Korv::eBadInput) << bad;
        EXPECT_EQ(refused.error.rfind("line 3: nocleanup", 0), 0u) << refused.error;
    }
}

// A corner window whose head (2.50: sill 0.9, 1.6 high) stands above walls 2.00 high: each wall
// loses the hole up to its top only, 1.10 high, its leg's box t L run on past the joint to the mitre
// as below the top (the take-off's figures of e2e.corner-window-low-walls, on the same scenes).
// Legs 3.0 (A) and 2.6 (B): walls 0.30 at (30, 20), the corner facing south-east: 1.1 x 0.3 x 3.0
// = 0.99 and 1.1 x 0.3 x 2.6 = 0.858; A 0.24 from the east and B 0.365 to the south (facing
// north-west): 1.1 x 0.24 x 3.0 = 0.792 and 1.1 x 0.365 x 2.6 = 1.0439.
TEST(SampleHouse, ACornerWindowInAWallBelowItsHeadLosesTheHoleOnlyUpToTheWallsTop) {
    struct Row {
        const char* what;
        std::string walls;
        double lostA, lostB;
    } rows[] = {
        {"SE, 0.30", "wall 22 20 30 20 0.30 2.0\nwall 30 20 30 26 0.30 2.0\n", 0.99, 0.858},
        {"NW, 0.24 / 0.365", "wall 238 20 230 20 0.24 2.0\nwall 230 20 230 14 0.365 2.0\n", 0.792, 1.0439},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KvDbDatabase plain(true, true), db(true, true);
        kvsample::SceneResult r;
        ASSERT_EQ(kvsample::buildScene(&plain, row.walls, r), Korv::eOk) << r.error;
        ASSERT_EQ(kvsample::buildScene(&db, row.walls + "cornerwindow 1 2 3.0 2.6 0.9 1.6 rect\n", r), Korv::eOk)
            << r.error;
        EXPECT_NEAR(nthWallVolume(plain, 1) - nthWallVolume(db, 1), row.lostA, 1e-9);
        EXPECT_NEAR(nthWallVolume(plain, 2) - nthWallVolume(db, 2), row.lostB, 1e-9);
    }
}

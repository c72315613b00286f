// The OpenGL stream of the element sketches (foreground colour, shells with
// holes and several outer faces, meshes, polygons of any size, extents) and
// the sketch of a door written as a 128 x 128 BMP file with the door's state
// set back.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "QuantitiesUiTestSupport.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "ZevaQuantitiesUi/ZevaUiOpenGLStream.h"
#include "glx/gl.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/files.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDiagnostic.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"
#include "volumod/Body.h"

namespace {

// A 64 x 64 memory bitmap with an OpenGL context current on it, looking at the
// square -1..1 of the XY plane from +Z; cleared to black.
class GlTarget {
public:
    GlTarget() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, 64, 64);
        old = SelectObject(dc, bitmap);
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = 0x3C;
        pfd.cColorBits = 24;
        pfd.cDepthBits = 16;
        const int f = ChoosePixelFormat(dc, &pfd);
        SetPixelFormat(dc, f, &pfd);
        context = wglCreateContext(dc);
        wglMakeCurrent(dc, context);
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ~GlTarget() {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The pixel over world (x, y) after the drawing reached the bitmap.
    COLORREF at(double x, double y) {
        SwapBuffers(dc);
        return GetPixel(dc, static_cast<int>((x + 1) * 32), static_cast<int>((1 - y) * 32));
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    HGLRC context = nullptr;
};

KvGePoint3d p(double x, double y) { return KvGePoint3d(x, y, 0); }

class SketchStreamTest : public qntuitest::QuantitiesHostTest {
protected:
    void TearDown() override {
        kvcore::displayRecord().modelBackground = 0;
        QuantitiesHostTest::TearDown();
    }
};

TEST_F(SketchStreamTest, ForegroundLinesFollowTheModelBackground) {
    struct Case {
        DWORD background;
        COLORREF drawn;
    } cases[] = {{0xB5B5B5, RGB(15, 15, 15)},
                 {0xFFFFFF, RGB(15, 15, 15)},
                 {0xB4B4B4, RGB(255, 255, 255)},
                 {0x000000, RGB(255, 255, 255)}};
    for (const Case& c : cases) {
        kvcore::displayRecord().modelBackground = c.background;
        GlTarget gl;
        ZevaUiOpenGLStream stream(db, false);
        stream.pushColor(7);
        stream.streamWcs(p(-1, 0.01), p(1, 0.01));
        EXPECT_EQ(gl.at(0.5, 0.01), c.drawn) << std::hex << c.background;
        stream.popColor();
        stream.pushColor(1); // an index colour: its palette colour
        stream.streamWcs(p(0.01, -1), p(0.01, 1));
        EXPECT_EQ(gl.at(0.0, 0.5), RGB(255, 0, 0));
    }
}

TEST_F(SketchStreamTest, ShellsHolesSeveralOuterFacesMeshesAndExtents) {
    GlTarget gl;
    ZevaUiOpenGLStream stream(db, false);
    stream.pushColor(3); // green
    EXPECT_TRUE(stream.extents().isEmpty());
    // An outer square with a hole: the hole stays open.
    const KvGePoint3d ring[8] = {p(-1, -1),       p(0, -1),        p(0, 0),         p(-1, 0),
                                 p(-0.75, -0.75), p(-0.75, -0.25), p(-0.25, -0.25), p(-0.25, -0.75)};
    const int holed[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
    stream.streamShellWcs(8, ring, 10, holed);
    EXPECT_EQ(gl.at(-0.9, -0.9), RGB(0, 255, 0));
    EXPECT_EQ(gl.at(-0.5, -0.5), RGB(0, 0, 0));
    // Two outer faces that overlap are two polygons: the overlap is filled.
    const KvGePoint3d two[8] = {p(0.1, 0.1), p(0.7, 0.1),  p(0.7, 0.7),   p(0.1, 0.7),
                                p(0.4, 0.4), p(0.95, 0.4), p(0.95, 0.95), p(0.4, 0.95)};
    const int faces[] = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7};
    stream.streamShellWcs(8, two, 10, faces);
    EXPECT_EQ(gl.at(0.55, 0.55), RGB(0, 255, 0));
    EXPECT_EQ(gl.at(0.2, 0.2), RGB(0, 255, 0));
    // A self-intersecting face: its crossing becomes a combined vertex.
    const KvGePoint3d bow[4] = {p(0.1, -0.9), p(0.9, -0.1), p(0.9, -0.9), p(0.1, -0.1)};
    const int bowFace[] = {4, 0, 1, 2, 3};
    stream.streamShellWcs(4, bow, 5, bowFace);
    EXPECT_EQ(gl.at(0.8, -0.5), RGB(0, 255, 0));
    EXPECT_NEAR(stream.extents().minPoint().x, -1, 1e-12);
    EXPECT_NEAR(stream.extents().maxPoint().x, 0.95, 1e-12);
    // Counts past the list and indexes outside the vertices draw nothing further.
    const int bad[] = {4, 0, 1, 2, 9};
    stream.streamShellWcs(4, bow, 5, bad);
    stream.streamShellWcs(4, bow, 3, bowFace);

    // Meshes of fewer than two rows or columns draw nothing.
    ZevaUiOpenGLStream meshes(db, false);
    const KvGePoint3d grid[6] = {p(-1, 0.1), p(-0.5, 0.1), p(-1, 0.5), p(-0.5, 0.5), p(-1, 0.9), p(-0.5, 0.9)};
    meshes.streamMeshWcs(1, 6, grid);
    meshes.streamMeshWcs(6, 1, grid);
    meshes.streamMeshWcs(0, 0, grid);
    EXPECT_TRUE(meshes.extents().isEmpty());
    meshes.pushColor(5); // blue
    meshes.streamMeshWcs(3, 2, grid);
    EXPECT_EQ(gl.at(-0.75, 0.7), RGB(0, 0, 255));
    EXPECT_NEAR(meshes.extents().maxPoint().y, 0.9, 1e-12);
}

TEST_F(SketchStreamTest, BodyPolygonsOfAnySizeColourModesAndWireframe) {
    GlTarget gl;
    ZevaUiOpenGLStream stream(db, false);
    // A pentagon face: more vertices than a triangle output usually carries.
    Volumod::Body body;
    const Volumod::Point3d penta[5] = {
        {-0.9, -0.9, 0}, {-0.1, -0.9, 0}, {-0.1, -0.3, 0}, {-0.5, -0.1, 0}, {-0.9, -0.3, 0}};
    Volumod::Edge* edges[5] = {};
    auto* face = new Volumod::Face(penta, 5, 0, false, &body, edges);
    face->setColor(5);
    QzUiDrawGLGeom geom(&stream, true, nullptr);
    stream.setFaceColorMode(1); // the face colour pushed as an index colour
    geom.outputTriangle(edges, 5);
    EXPECT_EQ(gl.at(-0.5, -0.5), RGB(0, 0, 255));
    EXPECT_EQ(stream.stackDepth(), 2) << "the push of the face colour is undone (layer and linetype remain)";
    // Colour mode 3 through the colour map.
    QelStreamColorToPropsMap map;
    QelStreamEntProps red;
    red.colorIndex = 1;
    map.set(5, red);
    QzUiDrawGLGeom mapped(&stream, true, &map);
    stream.setFaceColorMode(3);
    const Volumod::Point3d quad[4] = {{0.1, 0.1, 0}, {0.9, 0.1, 0}, {0.9, 0.9, 0}, {0.1, 0.9, 0}};
    Volumod::Edge* quadEdges[4] = {};
    (new Volumod::Face(quad, 4, 0, false, &body, quadEdges))->setColor(5);
    mapped.outputTriangle(quadEdges, 4);
    EXPECT_EQ(gl.at(0.5, 0.5), RGB(255, 0, 0));
    EXPECT_EQ(stream.stackDepth(), 2);
    // Strips and arcs draw nothing and are reported.
    qelClearDiagnostics();
    geom.outputTriStrip(nullptr, 0);
    geom.outputArc(Volumod::Point3d(0, 0, 0), 1, 0, 1, true);
    EXPECT_EQ(qelDiagnostics(),
              std::vector<std::wstring>({L"__UiDrawGLGeom::outputTriStrip()", L"__UiDrawGLGeom::outputArc()"}));

    // Without the fill switch a body chain draws its edges.
    ZevaUiOpenGLStream wires(db, false);
    wires.setFillMode(false);
    Volumod::Body box = Volumod::Body::box(Volumod::Point3d(-0.5, 0.2, 0), Volumod::Vector3d(0.3, 0.3, 0.3));
    wires.streamWcs(box, nullptr);
    EXPECT_NEAR(wires.extents().minPoint().x, -0.5, 1e-12);
    EXPECT_NEAR(wires.extents().maxPoint().z, 0.3, 1e-12);
}

// ---- the sketch of an element --------------------------------------------------------

class DoorSketchTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        auto* style = new QelDbDoorStyle();
        // The frame as deep as the door's units give a 0.9 x 2.1 door (the body takes the style's depth).
        ASSERT_EQ(style->setFrameDepth(0.1), Korv::eOk);
        KvDbObjectId styleId;
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(nod->setAt(L"SKETCH_DOOR_STYLE", style, styleId), Korv::eOk);
        nod->close();
        style->close();
        auto* door = new QelDbDoor();
        ASSERT_EQ(door->setStyleId(styleId), Korv::eOk);
        ASSERT_EQ(door->setSize(0.9, 2.1), Korv::eOk);
        doorId = testkit::addEntity(db, door);
        kvcore::displayRecord().modelBackground = 0xB5B5B5;
        // A 3D view: the model representation draws the door's body.
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(1, -1, 1));
    }
    void TearDown() override {
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
        kvcore::displayRecord().modelBackground = 0;
        QuantitiesHostTest::TearDown();
    }
    void doorState(bool& override, unsigned char& percent) {
        QelDbDoor* door = nullptr;
        ASSERT_EQ(kvdbOpenObject(door, doorId, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(QzUiUtils::setDoorOpeningPercent(door, false, 0, override, percent, nullptr, nullptr, nullptr),
                  Korv::eOk);
        bool ignored = false;
        unsigned char ignoredPercent = 0;
        (void)QzUiUtils::setDoorOpeningPercent(door, override, percent, ignored, ignoredPercent, nullptr, nullptr,
                                               nullptr);
        door->close();
    }
    bool layerOff() {
        KvDbLayerTable* layers = nullptr;
        KvDbLayerTableRecord* layer = nullptr;
        KvDbObjectId id;
        EXPECT_EQ(db->getLayerTable(layers, KvDb::kForRead), Korv::eOk);
        (void)layers->getAt(L"0", id);
        layers->close();
        EXPECT_EQ(kvdbOpenObject(layer, id, KvDb::kForRead), Korv::eOk);
        const bool off = layer->isOff();
        layer->close();
        return off;
    }
    void setLayerOff(bool off) {
        KvDbLayerTable* layers = nullptr;
        KvDbLayerTableRecord* layer = nullptr;
        KvDbObjectId id;
        ASSERT_EQ(db->getLayerTable(layers, KvDb::kForRead), Korv::eOk);
        (void)layers->getAt(L"0", id);
        layers->close();
        ASSERT_EQ(kvdbOpenObject(layer, id, KvDb::kForWrite), Korv::eOk);
        layer->setIsOff(off);
        layer->close();
    }
    KvDbObjectId doorId;
};

struct Bmp {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // rows bottom-up, as filed
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(height - 1 - y) * width + x] & 0xFFFFFF; }
};

Bmp readBmp(const std::string& path) {
    Bmp b;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return b;
    auto le32 = [&](size_t o) {
        return static_cast<int32_t>(bytes[o] | bytes[o + 1] << 8 | bytes[o + 2] << 16 | bytes[o + 3] << 24);
    };
    const int offset = le32(10);
    b.width = le32(18);
    b.height = le32(22);
    if ((bytes[28] | bytes[29] << 8) != 32) return b;
    const size_t need = static_cast<size_t>(offset) + static_cast<size_t>(b.width) * b.height * 4;
    if (b.width <= 0 || b.height <= 0 || bytes.size() < need) return b;
    b.pixels.resize(static_cast<size_t>(b.width) * b.height);
    std::memcpy(b.pixels.data(), bytes.data() + offset, b.pixels.size() * 4);
    b.ok = true;
    return b;
}

class SketchOutput : public JnUiQuantitiesOutput {
public:
    SketchOutput() : JnUiQuantitiesOutput(CString()) {}
    void writeTemplateOutput(IDispatch*, QzUiTTable*) override {}
};

TEST_F(DoorSketchTest, SketchIsA128SquareBmpWithBackgroundCornersAndTheDoorStateKept) {
    setLayerOff(true);
    bool overrideBefore = true;
    unsigned char percentBefore = 0;
    doorState(overrideBefore, percentBefore);

    testkit::TempDir dir;
    SketchOutput out;
    EXPECT_EQ(out.renderSketch(doorId, CString(dir.file("door.bmp").c_str()), nullptr), Korv::eOk);
    const Bmp bmp = readBmp(dir.native("door.bmp"));
    ASSERT_TRUE(bmp.ok);
    EXPECT_EQ(bmp.width, 128);
    EXPECT_EQ(bmp.height, 128);
    for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}})
        EXPECT_EQ(bmp.at(x, y), 0xFFFFFFu) << "white paper, not the model background";
    int minX = 128, maxX = -1, minY = 128, maxY = -1;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (bmp.at(x, y) != 0xFFFFFFu) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "the door is drawn";
    // The door (0.9 x 2.1 seen in elevation) fits the square of side w around its centre.
    EXPECT_GT(maxY - minY, maxX - minX);
    EXPECT_GT(minX, 0);
    EXPECT_LT(maxX, 127);

    EXPECT_TRUE(layerOff()) << "the layer is off again";
    bool overrideAfter = false;
    unsigned char percentAfter = 0;
    doorState(overrideAfter, percentAfter);
    EXPECT_EQ(overrideAfter, overrideBefore);
    EXPECT_EQ(percentAfter, percentBefore);

    // Named after its identifier number in the current directory: 400 is "100".
    wchar_t previous[260] = {};
    ASSERT_GT(GetCurrentDirectoryW(260, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(dir.file("").c_str()));
    EXPECT_EQ(out.renderSketch(doorId, JnUiQuantitiesOutput::sketchFilePath(400), nullptr), Korv::eOk);
    SetCurrentDirectoryW(previous);
    const Bmp named = readBmp(dir.native("100.bmp"));
    EXPECT_TRUE(named.ok);
    EXPECT_EQ(named.width, 128);
}

// A sketch goes on a workbook's page: dark lines on white paper, whatever the host's model
// background (black by default) and whichever view the user works in, for a door and a window.
TEST_F(DoorSketchTest, DoorAndWindowSketchesAreDarkOnWhitePaper) {
    KvDbObjectId style;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), L"Sketch window", style), Korv::eOk);
    QelDbWindowStyle* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(s->setFrameWidth(0.06), Korv::eOk);
    ASSERT_EQ(s->setFrameDepth(0.12), Korv::eOk);
    s->close();
    auto* window = new QelDbWindow();
    ASSERT_EQ(window->setSize(1.2, 1.5), Korv::eOk);
    ASSERT_EQ(window->setStyleId(style), Korv::eOk);
    ASSERT_EQ(window->transformBy(KvGeMatrix3d::translation(KvGeVector3d(5, 0, 0.9))), Korv::eOk);
    const KvDbObjectId windowId = testkit::addEntity(db, window);
    // The door's frame in metres too: its plan, which gives its bounds in a plan view, is then
    // as deep as its frame and leaf.
    {
        QelDbDoor* door = nullptr;
        ASSERT_EQ(kvdbOpenObject(door, doorId, KvDb::kForRead), Korv::eOk);
        QelDbDoorStyle* doorStyle = nullptr;
        ASSERT_EQ(kvdbOpenObject(doorStyle, door->styleId(), KvDb::kForWrite), Korv::eOk);
        door->close();
        ASSERT_EQ(doorStyle->setFrameWidth(0.06), Korv::eOk);
        ASSERT_EQ(doorStyle->setFrameDepth(0.12), Korv::eOk);
        doorStyle->close();
    }
    struct Case {
        DWORD background;
        KvGeVector3d view;
        bool door;
    } cases[] = {{0x000000, KvGeVector3d(1, -1, 1), true}, {0x000000, KvGeVector3d(1, -1, 1), false},
                 {0xFFFFFF, KvGeVector3d(1, -1, 1), true}, {0xFFFFFF, KvGeVector3d(1, -1, 1), false},
                 {0x000000, KvGeVector3d(0, 0, 1), true},  {0x000000, KvGeVector3d(0, 0, 1), false}};
    for (const Case& c : cases) {
        kvcore::displayRecord().modelBackground = c.background;
        QelDispRepManager::setCurrentViewDirection(c.view);
        const std::string where = "background " + std::to_string(c.background) + ", view x " +
                                  std::to_string(c.view.x) + (c.door ? ", door" : ", window");
        testkit::TempDir dir;
        SketchOutput out;
        ASSERT_EQ(out.renderSketch(c.door ? doorId : windowId, CString(dir.file("s.bmp").c_str()), nullptr), Korv::eOk)
            << where;
        const Bmp bmp = readBmp(dir.native("s.bmp"));
        ASSERT_TRUE(bmp.ok) << where;
        for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}})
            EXPECT_EQ(bmp.at(x, y), 0xFFFFFFu) << where;
        int light = 0, dark = 0, top = 128, bottom = -1;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const uint32_t p = bmp.at(x, y);
                const int luma = (299 * (p & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p >> 16)) / 1000;
                if (luma >= 200) ++light;
                if (luma < 80) {
                    ++dark;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        EXPECT_GT(light, 128 * 128 / 2) << where;
        EXPECT_GT(dark, 0) << where;
        EXPECT_GT(bottom - top, 32) << where << ": the object's whole height is drawn dark";
        // The elevation, not the element edge on: across the middle row, the frame's outer and
        // inner edges on either side and paper between them. The sketch's square has the side
        // of the box's diagonal: the window 1.2 x 0.12 x 1.5, w = sqrt(1.44 + 0.0144 + 2.25) =
        // 1.9247, 128 / w = 66.50 px per m; its edges at 64 -+ 0.60 * 66.50 = 24.1 / 103.9 and,
        // the frame 0.06 wide, 64 -+ 0.54 * 66.50 = 28.1 / 99.9. The door 0.9 x 0.12 x 2.1,
        // w = sqrt(0.81 + 0.0144 + 4.41) = 2.2879, 55.95 px per m: 64 -+ 0.45 * 55.95 = 38.8 / 89.2
        // and 64 -+ 0.39 * 55.95 = 42.2 / 85.8.
        const std::vector<double> edges =
            c.door ? std::vector<double>{38.8, 42.2, 85.8, 89.2} : std::vector<double>{24.1, 28.1, 99.9, 103.9};
        std::vector<double> runs; // the middle of each run of dark pixels along row 64
        for (int x = 0; x < 128;) {
            const auto dark = [&](int at) {
                const uint32_t p = bmp.at(at, 64);
                return (299 * (p & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p >> 16)) / 1000 < 80;
            };
            if (!dark(x)) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < 128 && dark(x)) ++x;
            runs.push_back((from + x) / 2.0);
        }
        ASSERT_EQ(runs.size(), edges.size()) << where << ": the frame's outer and inner edges, each side";
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], edges[i], 1.5) << where << ", edge " << i;
    }
}


// The elevation's parts where the sizes put them: frame, leaf or sash and glass of a door and a
// window seen from the front, on the middle row and the middle column, with paper on the glass.
TEST_F(DoorSketchTest, DoorAndWindowElevationsShowFrameLeafOrSashAndGlass) {
    KvDbObjectId windowStyle;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), L"Elevation window", windowStyle), Korv::eOk);
    {
        QelDbWindowStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, windowStyle, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setFrameWidth(0.06), Korv::eOk);
        ASSERT_EQ(s->setFrameDepth(0.12), Korv::eOk);
        ASSERT_EQ(s->setSashWidth(0.08), Korv::eOk);
        s->close();
    }
    auto* window = new QelDbWindow();
    ASSERT_EQ(window->setSize(1.2, 1.5), Korv::eOk);
    ASSERT_EQ(window->setStyleId(windowStyle), Korv::eOk);
    ASSERT_EQ(window->transformBy(KvGeMatrix3d::translation(KvGeVector3d(5, 0, 0.9))), Korv::eOk);
    const KvDbObjectId windowId = testkit::addEntity(db, window);
    {
        QelDbDoor* door = nullptr;
        ASSERT_EQ(kvdbOpenObject(door, doorId, KvDb::kForRead), Korv::eOk);
        QelDbDoorStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, door->styleId(), KvDb::kForWrite), Korv::eOk);
        door->close();
        ASSERT_EQ(s->setFrameWidth(0.06), Korv::eOk);
        ASSERT_EQ(s->setFrameDepth(0.12), Korv::eOk);
        ASSERT_EQ(s->setSashWidth(0.08), Korv::eOk);
        s->close();
    }
    // The glass of door and window, hidden by default, shown in the sets a sketch may draw with:
    // the glass touches the leaf's or sash's ring, and the element is still drawn whole.
    for (const KvGeVector3d& look : {KvGeVector3d(1, -1, 1), KvGeVector3d(0, -1, 0), KvGeVector3d(0, 1, 0)}) {
        KvDbObjectPointer<QelDbDispRepSet> set(QelDispRepManager::displaySetFor(db, look), KvDb::kForRead);
        ASSERT_TRUE(set.object());
        for (KvRxClass* kind : {QelDbDoor::desc(), QelDbWindow::desc()}) {
            KvDbObjectPointer<QelDbDispProps> props(QelDispRepManager::dispPropsFor(nullptr, set->dispRepFor(kind)),
                                                    KvDb::kForWrite);
            ASSERT_TRUE(props.object());
            QelDispComp* glass = props->findComponent(L"Glass");
            ASSERT_NE(glass, nullptr);
            ASSERT_EQ(glass->setIsVisible(true), Korv::eOk);
        }
    }
    // The square's side is the box's diagonal, 128 px across it; the element's centre at 64.
    // Along a side of length L, the frame's outer edge lies at 64 -+ L/2 * s, its inner edge
    // 0.06 further in, the leaf's or sash's inner edge, which is the glass's outline, 0.06 + 0.08
    // = 0.14 in; the glass (the rest) is paper.
    // Window 1.2 x 0.12 x 1.5: w = sqrt(1.44 + 0.0144 + 2.25) = 1.9247, s = 66.50 px per m.
    //   across: 64 -+ 0.60 s = 24.1 / 103.9, 64 -+ 0.54 s = 28.1 / 99.9, 64 -+ 0.46 s = 33.4 / 94.6;
    //   up:     64 -+ 0.75 s = 14.1 / 113.9, 64 -+ 0.69 s = 18.1 / 109.9, 64 -+ 0.61 s = 23.4 / 104.6.
    // Door 0.9 x 0.12 x 2.1: w = sqrt(0.81 + 0.0144 + 4.41) = 2.2879, s = 55.95 px per m.
    //   across: 64 -+ 0.45 s = 38.8 / 89.2, 64 -+ 0.39 s = 42.2 / 85.8, 64 -+ 0.31 s = 46.7 / 81.3;
    //   up:     64 -+ 1.05 s = 5.3 / 122.7, 64 -+ 0.99 s = 8.6 / 119.4, 64 -+ 0.91 s = 13.1 / 114.9.
    // An element drawn edge on (a bar 0.12 deep) would give one run across, not six.
    struct Case {
        bool door;
        std::vector<double> across, up;
    } cases[] = {{true, {38.8, 42.2, 46.7, 81.3, 85.8, 89.2}, {5.3, 8.6, 13.1, 114.9, 119.4, 122.7}},
                 {false, {24.1, 28.1, 33.4, 94.6, 99.9, 103.9}, {14.1, 18.1, 23.4, 104.6, 109.9, 113.9}}};
    for (const Case& c : cases) {
        const std::string what = c.door ? "door" : "window";
        testkit::TempDir dir;
        SketchOutput out;
        ASSERT_EQ(out.renderSketch(c.door ? doorId : windowId, CString(dir.file("e.bmp").c_str()), nullptr), Korv::eOk)
            << what;
        const Bmp bmp = readBmp(dir.native("e.bmp"));
        ASSERT_TRUE(bmp.ok) << what;
        const auto dark = [&](int x, int y) {
            const uint32_t p = bmp.at(x, y);
            return (299 * (p & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p >> 16)) / 1000 < 80;
        };
        // The middle of each run of dark pixels along row 64 (across) or column 64 (up).
        const auto runs = [&](bool row) {
            std::vector<double> mids;
            for (int i = 0; i < 128;) {
                if (!(row ? dark(i, 64) : dark(64, i))) {
                    ++i;
                    continue;
                }
                const int from = i;
                while (i < 128 && (row ? dark(i, 64) : dark(64, i))) ++i;
                mids.push_back((from + i) / 2.0);
            }
            return mids;
        };
        for (bool row : {true, false}) {
            const std::vector<double> got = runs(row);
            const std::vector<double>& want = row ? c.across : c.up;
            const std::string where = what + (row ? ", across" : ", up");
            ASSERT_EQ(got.size(), want.size()) << where << ": frame outer and inner edge, leaf or sash inner edge";
            for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1.5) << where << ", edge " << i;
        }
        // The glass is paper: its middle and a band around it up to 3 px from its outline.
        const int x0 = static_cast<int>(c.across[2]) + 3, x1 = static_cast<int>(c.across[3]) - 3;
        const int y0 = static_cast<int>(c.up[2]) + 3, y1 = static_cast<int>(c.up[3]) - 3;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ASSERT_EQ(bmp.at(x, y), 0xFFFFFFu) << what << " glass at " << x << ", " << y;
    }
}
// A door far from the origin is framed at its own place: its outline is in the picture.
TEST_F(DoorSketchTest, ADoorAwayFromTheOriginIsDrawnAtItsPlace) {
    {
        QelDbDoor* door = nullptr;
        ASSERT_EQ(kvdbOpenObject(door, doorId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(door->transformBy(KvGeMatrix3d::translation(KvGeVector3d(25, 13, 0))), Korv::eOk);
        door->close();
    }
    testkit::TempDir dir;
    SketchOutput out;
    ASSERT_EQ(out.renderSketch(doorId, CString(dir.file("far.bmp").c_str()), nullptr), Korv::eOk);
    const Bmp bmp = readBmp(dir.native("far.bmp"));
    ASSERT_TRUE(bmp.ok);
    int drawn = 0, minY = 128, maxY = -1;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (bmp.at(x, y) != 0xFFFFFFu) {
                ++drawn;
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_GT(drawn, 0) << "the door is drawn, not only the background";
    EXPECT_GT(maxY - minY, 32) << "the whole door height is in the picture";
}

// A sketch that cannot be drawn gets no blank picture: the failure is answered and
// no file is written (a line is no building object).
TEST_F(DoorSketchTest, ASketchThatCannotBeDrawnWritesNoPicture) {
    const KvDbObjectId lineId = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    testkit::TempDir dir;
    SketchOutput out;
    EXPECT_NE(out.renderSketch(lineId, CString(dir.file("line.bmp").c_str()), nullptr), Korv::eOk);
    EXPECT_FALSE(std::ifstream(dir.native("line.bmp")).good());
}

// A window whose 3D body the modeler cannot make (its booleans failing) gets no blank picture:
// the sketch answers that the modeler failed and writes no file; with the modeler back the same
// window is drawn.
TEST_F(DoorSketchTest, AWindowWhoseBodyCannotBeMadeWritesNoPicture) {
    KvDbObjectId style;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), L"Failing window", style), Korv::eOk);
    {
        KvDbObjectPointer<QelDbWindowStyle> s(style, KvDb::kForWrite);
        ASSERT_EQ(s->setFrameWidth(0.06), Korv::eOk);
        ASSERT_EQ(s->setFrameDepth(0.12), Korv::eOk);
        ASSERT_EQ(s->setSashWidth(0.08), Korv::eOk);
    }
    auto* window = new QelDbWindow();
    ASSERT_EQ(window->setSize(1.3, 1.7), Korv::eOk);
    ASSERT_EQ(window->setStyleId(style), Korv::eOk);
    const KvDbObjectId windowId = testkit::addEntity(db, window);
    testkit::TempDir dir;
    SketchOutput out;
    Volumod::testing::failNextBooleans(1000);
    const Korv::ErrorStatus failed = out.renderSketch(windowId, CString(dir.file("w.bmp").c_str()), nullptr);
    Volumod::testing::failNextBooleans(0);
    EXPECT_EQ(failed, Korv::eModelerFailed);
    EXPECT_FALSE(std::ifstream(dir.native("w.bmp")).good());
    EXPECT_EQ(out.renderSketch(windowId, CString(dir.file("w.bmp").c_str()), nullptr), Korv::eOk);
    EXPECT_TRUE(readBmp(dir.native("w.bmp")).ok);
}

TEST_F(DoorSketchTest, WithoutADisplaySetNothingIsWrittenAndNothingChanges) {
    // The current configuration without a default set: the 3D view direction has no set.
    QelDbDispRepConfig* config = nullptr;
    ASSERT_EQ(kvdbOpenObject(config, QelDispRepManager::currentConfiguration(db), KvDb::kForWrite), Korv::eOk);
    const KvDbObjectId defaultSet = config->defaultSet();
    ASSERT_EQ(config->setDefaultSet(KvDbObjectId()), Korv::eOk);
    config->close();
    ASSERT_TRUE(QelDispRepManager::displaySetFor(db, QelDispRepManager::currentViewDirection()).isNull());
    testkit::TempDir dir;
    SketchOutput out;
    EXPECT_EQ(out.renderSketch(doorId, CString(dir.file("none.bmp").c_str()), nullptr), Korv::eNothingThere);
    EXPECT_FALSE(std::ifstream(dir.native("none.bmp")).good());
    EXPECT_FALSE(layerOff());
    ASSERT_EQ(kvdbOpenObject(config, QelDispRepManager::currentConfiguration(db), KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(config->setDefaultSet(defaultSet), Korv::eOk);
    config->close();
}

TEST(SketchFileNames, IdentifierNumbersInBaseTwenty) {
    const std::pair<unsigned long long, const wchar_t*> cases[] = {{400, L"100"}, {399, L"jj"}, {8421, L"1111"},
                                                                   {0, L"0"},     {19, L"j"},   {20, L"10"}};
    for (const auto& [number, name] : cases) EXPECT_STREQ(JnUiQuantitiesOutput::sketchFileName(number), name);
    wchar_t directory[200] = {};
    ASSERT_GT(GetCurrentDirectoryW(200, directory), 0u);
    EXPECT_EQ(std::wstring(JnUiQuantitiesOutput::sketchFilePath(400).GetString()),
              std::wstring(directory) + L"\\100.bmp");
}

} // namespace

namespace {

TEST_F(SketchStreamTest, StreamClassIsRegisteredWhileThePlugInIsLoaded) {
    KvRxClass* cls = kvrxFindKvRxClass(L"ZevaUiOpenGLStream");
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->parentName(), L"QelStreamKorv");
    EXPECT_EQ(cls->proxyFlags(), 0x50);
    std::unique_ptr<QelStreamKorv> made(QelStreamKorv::createStream(L"ZevaUiOpenGLStream"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(static_cast<ZevaUiOpenGLStream*>(made.get())->extents().isEmpty());
}

} // namespace

namespace {

// A corner window at a right angle in a 3D view: drawn mirrored when exactly
// one of its wall anchor's flips is set.
class CornerSketchTest : public qntuitest::QuantitiesHostTest {
protected:
    void SetUp() override {
        QuantitiesHostTest::SetUp();
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(1, -1, 1));
        auto wall = [&](double x0, double y0, double x1, double y1) {
            auto* w = new QelDbWall();
            EXPECT_EQ(w->set(KvGePoint3d(x0, y0, 0), KvGePoint3d(x1, y1, 0), 0.3, 2.5), Korv::eOk);
            return testkit::addEntity(db, w);
        };
        const KvDbObjectId a = wall(0, 0, 5, 0), b = wall(5, 0, 5, 4);
        KvDbObjectId style;
        ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), L"Eckfenster", style), Korv::eOk);
        QelDbWindowStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setFrameWidth(0.1), Korv::eOk);
        ASSERT_EQ(s->setFrameDepth(0.2), Korv::eOk);
        s->close();
        auto* w = new QelDbWindow();
        ASSERT_EQ(w->setSize(1.2, 1.5), Korv::eOk);
        ASSERT_EQ(w->setStyleId(style), Korv::eOk);
        QelCornerWindowRecord r;
        r.currentWallId = a;
        r.connectedWallId = b;
        r.currentLegLength = 1.2;
        r.connectedLegLength = 0.9;
        ASSERT_EQ(w->setCornerRecord(r), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(windowId, w), Korv::eOk);
        ms->close();
        auto* anchor = new QelDbAnchorOpeningToWall();
        anchor->setWallId(a);
        ASSERT_EQ(w->setAnchor(anchor), Korv::eOk);
        anchorId = anchor->objectId();
        anchor->close();
        w->close();
    }
    void TearDown() override {
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
        QuantitiesHostTest::TearDown();
    }
    std::vector<uint32_t> sketch(bool flipX, bool flipY) {
        QelDbAnchorOpeningToWall* anchor = nullptr;
        EXPECT_EQ(kvdbOpenObject(anchor, anchorId, KvDb::kForWrite), Korv::eOk);
        anchor->setFlips(flipX, flipY);
        anchor->close();
        testkit::TempDir dir;
        SketchOutput out;
        EXPECT_EQ(out.renderSketch(windowId, CString(dir.file("corner.bmp").c_str()), nullptr), Korv::eOk);
        return readBmp(dir.native("corner.bmp")).pixels;
    }
    KvDbObjectId windowId, anchorId;
};

TEST_F(CornerSketchTest, ExactlyOneFlipMirrorsTheSketch) {
    const std::vector<uint32_t> neither = sketch(false, false);
    ASSERT_EQ(neither.size(), 128u * 128u);
    EXPECT_NE(std::count(neither.begin(), neither.end(), neither.front()), static_cast<long>(neither.size()))
        << "something is drawn";
    EXPECT_EQ(sketch(true, true), neither);
    EXPECT_NE(sketch(true, false), neither);
    EXPECT_EQ(sketch(false, true), sketch(true, false));
}

} // namespace

namespace {

// Keeps the representations of the private set in force when the roof window streams its first
// host window.
class RoofWindowSketchStream : public ZevaUiOpenGLStream {
public:
    using ZevaUiOpenGLStream::ZevaUiOpenGLStream;
    bool seen = false;
    std::vector<KvDbObjectId> privateReps;
    void stream(const KvDbEntity* entity, bool pushEntProps) override {
        if (!seen) {
            seen = true;
            if (const auto* set = QelDbDispRepSet::cast(currentPrivateDisplaySet())) privateReps = set->dispReps();
        }
        ZevaUiOpenGLStream::stream(entity, pushEntProps);
    }
    using ZevaUiOpenGLStream::stream;
};

// In a sketch the roof window's model view draws its host windows with the representation for
// windows outside walls alone, whatever the stream's set holds; the set is gone afterwards.
TEST_F(SketchStreamTest, ARoofWindowsModelViewDrawsItsHostWindowsWithTheSubstituteAlone) {
    ASSERT_TRUE(loadModule(L"ZevaRoofDb"));
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    KvRxClass* windowClass = kvrxFindKvRxClass(L"ZevaDbRoofWindow");
    KvRxClass* modelClass = kvrxFindKvRxClass(L"ZevaDbDispRepRoofWindowModel");
    KvRxClass* propsClass = kvrxFindKvRxClass(L"ZevaDbDispPropsRoofWindow");
    ASSERT_NE(windowClass, nullptr);
    ASSERT_NE(modelClass, nullptr);
    ASSERT_NE(propsClass, nullptr);
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(db, QelDbWindowStyle::desc(), L"Roof", styleId), Korv::eOk);
    auto* window = QelDbGeo::cast(windowClass->create());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId id = testkit::addEntity(db, window);
    const KvDbObjectId substitute = QelDispRepManager::getDispRep(db, QelDbDispRepWindowModel::desc());
    const KvDbObjectId modelSet = QelDispRepManager::getDisplaySet(db, L"Model");
    ASSERT_FALSE(substitute.isNull());
    ASSERT_FALSE(modelSet.isNull());

    std::unique_ptr<QelDbDispRep> model(QelDbDispRep::cast(modelClass->create()));
    std::unique_ptr<QelDbDispProps> props(QelDbDispProps::cast(propsClass->create()));
    ASSERT_NE(model, nullptr);
    ASSERT_NE(props, nullptr);
    KvDbEntity* opened = nullptr;
    ASSERT_EQ(kvdbOpenObject(opened, id, KvDb::kForRead), Korv::eOk);
    GlTarget gl;
    RoofWindowSketchStream stream(db, false);
    stream.pushDisplaySet(modelSet);
    std::unique_ptr<QelDispRepTData> data(model->createTransientData());
    data->setEntity(opened);
    data->setStream(&stream);
    data->setDispProps(props.get());
    ASSERT_EQ(model->preDraw(&stream, data.get()), Korv::eOk);
    model->draw(&stream, data.get());
    model->postDraw(&stream, data.get());
    opened->close();
    ASSERT_TRUE(stream.seen) << "the host windows were streamed";
    EXPECT_EQ(stream.privateReps, std::vector<KvDbObjectId>{substitute});
    EXPECT_EQ(stream.currentPrivateDisplaySet(), nullptr) << "popped by postDraw";
    EXPECT_EQ(stream.currentDisplaySet(), modelSet);
}

} // namespace

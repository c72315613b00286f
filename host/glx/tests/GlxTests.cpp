// OpenGL on memory device contexts: format choice, drawing into a compatible
// bitmap, the flush on SwapBuffers, kept pixels, GLU's tessellator and
// matrices reaching the same renderer.
#include <gtest/gtest.h>

#include <vector>

#include "glx/gl.h"

namespace {

PIXELFORMATDESCRIPTOR sketchFormat() {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof p;
    p.nVersion = 1;
    p.dwFlags = 0x3C;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = 24;
    p.cDepthBits = 16;
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

// A memory DC with a 64 x 48 compatible bitmap filled with `fill`.
struct MemoryTarget {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    explicit MemoryTarget(COLORREF fill, int w = 64, int h = 48) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        old = SelectObject(dc, bitmap);
        RECT r{0, 0, w, h};
        HBRUSH b = CreateSolidBrush(fill);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~MemoryTarget() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

HGLRC contextOn(HDC dc) {
    PIXELFORMATDESCRIPTOR p = sketchFormat();
    int f = ChoosePixelFormat(dc, &p);
    if (f == 0 || !SetPixelFormat(dc, f, &p)) return nullptr;
    return wglCreateContext(dc);
}

TEST(Glx, ChoosesTheSingleBufferedBitmapFormat) {
    MemoryTarget t(RGB(0, 0, 0));
    PIXELFORMATDESCRIPTOR want = sketchFormat();
    const int f = ChoosePixelFormat(t.dc, &want);
    ASSERT_GT(f, 0);
    PIXELFORMATDESCRIPTOR got{};
    EXPECT_GE(DescribePixelFormat(t.dc, f, sizeof got, &got), f);
    EXPECT_EQ(got.dwFlags & 0x3Cu, 0x3Cu);
    EXPECT_EQ(got.dwFlags & PFD_DOUBLEBUFFER, 0u);
    EXPECT_EQ(got.cColorBits, 24);
    EXPECT_EQ(got.cDepthBits, 16);

    // Double buffering with drawing to bitmaps is offered by no format.
    want.dwFlags |= PFD_DOUBLEBUFFER;
    EXPECT_EQ(ChoosePixelFormat(t.dc, &want), 0);
    want.iPixelType = PFD_TYPE_COLORINDEX;
    EXPECT_EQ(ChoosePixelFormat(t.dc, &want), 0);
}

TEST(Glx, ContextNeedsAPixelFormatAndKeepsItsFirst) {
    MemoryTarget t(RGB(0, 0, 0));
    EXPECT_EQ(wglCreateContext(t.dc), nullptr);
    PIXELFORMATDESCRIPTOR p = sketchFormat();
    const int f = ChoosePixelFormat(t.dc, &p);
    EXPECT_TRUE(SetPixelFormat(t.dc, f, &p));
    EXPECT_EQ(GetPixelFormat(t.dc), f);
    // A double-buffered window format does not draw to a bitmap.
    EXPECT_FALSE(SetPixelFormat(t.dc, f == 1 ? 2 : 1, &p));
    EXPECT_FALSE(SetPixelFormat(t.dc, 99, &p));
    HGLRC c = wglCreateContext(t.dc);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(wglDeleteContext(c));
    EXPECT_FALSE(wglDeleteContext(c));
}

TEST(Glx, DrawingReachesTheBitmapOnSwapAndKeepsUndrawnPixels) {
    MemoryTarget t(RGB(10, 20, 30));
    HGLRC c = contextOn(t.dc);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(wglMakeCurrent(t.dc, c));
    EXPECT_EQ(wglGetCurrentContext(), c);
    EXPECT_EQ(wglGetCurrentDC(), t.dc);
    glViewport(0, 0, 64, 48);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 64, 0, 48); // GLU's matrix calls reach the same renderer
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A red quad over the left half, lower two thirds (OpenGL's y runs upwards).
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(32, 0);
    glVertex2f(32, 32);
    glVertex2f(0, 32);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Nothing reached the bitmap before the swap.
    EXPECT_EQ(GetPixel(t.dc, 5, 40), RGB(10, 20, 30));
    EXPECT_TRUE(SwapBuffers(t.dc));
    EXPECT_EQ(GetPixel(t.dc, 5, 40), RGB(255, 0, 0));   // bottom left: drawn
    EXPECT_EQ(GetPixel(t.dc, 5, 5), RGB(10, 20, 30));   // top left: kept
    EXPECT_EQ(GetPixel(t.dc, 60, 40), RGB(10, 20, 30)); // right: kept
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_FALSE(SwapBuffers(t.dc));
    EXPECT_TRUE(wglDeleteContext(c));
}

TEST(Glx, ReleasingTheContextFlushesToo) {
    MemoryTarget t(RGB(0, 0, 0), 16, 16);
    HGLRC c = contextOn(t.dc);
    ASSERT_TRUE(wglMakeCurrent(t.dc, c));
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(GetPixel(t.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(t.dc, 15, 15), RGB(0, 0, 255));
    wglDeleteContext(c);
}

// The GLU tessellator fills an outer ring with its hole left open (odd rule).
struct Tess {
    static void begin(GLenum mode) { glBegin(mode); }
    static void vertex(void* data) { glVertex3dv(static_cast<GLdouble*>(data)); }
    static void end() { glEnd(); }
};

TEST(Glx, TessellatorFillsAroundAHole) {
    MemoryTarget t(RGB(0, 0, 0), 40, 40);
    HGLRC c = contextOn(t.dc);
    ASSERT_TRUE(wglMakeCurrent(t.dc, c));
    glViewport(0, 0, 40, 40);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 40, 0, 40, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0, 1, 0);
    GLdouble outer[4][3] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
    GLdouble hole[4][3] = {{10, 10, 0}, {10, 30, 0}, {30, 30, 0}, {30, 10, 0}};
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&Tess::begin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&Tess::vertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&Tess::end));
    gluTessBeginPolygon(tess, nullptr);
    gluTessBeginContour(tess);
    for (auto& v : outer) gluTessVertex(tess, v, v);
    gluTessEndContour(tess);
    gluTessBeginContour(tess);
    for (auto& v : hole) gluTessVertex(tess, v, v);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    SwapBuffers(t.dc);
    EXPECT_EQ(GetPixel(t.dc, 3, 3), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(t.dc, 20, 20), RGB(0, 0, 0));
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(c);
}

} // namespace

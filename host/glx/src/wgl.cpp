// Rendering contexts over the software renderer. A context draws into a
// buffer of its own, sized like the device context it is current on; making it
// current loads the device context's pixels (so what was there before stays
// where nothing is drawn), swapping the buffers or releasing the context
// writes them back.
#include "glx/wgl.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/osmesa.h>
#include <GL/glext.h>

#include "kvwin/user.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

struct HGLRC__ {
    OSMesaContext mesa = nullptr;
    int format = 0;
    std::vector<uint32_t> pixels; // BGRA, top row first
    int width = 0, height = 0;
    bool current = false;
};

namespace {

// The offered formats: 1 renders to bitmaps and windows without a back buffer
// (what a memory device context needs), 2 is the double-buffered window format.
PIXELFORMATDESCRIPTOR offered(int index) {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    p.nVersion = 1;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = 24;
    p.cRedBits = p.cGreenBits = p.cBlueBits = 8;
    p.cRedShift = 16;
    p.cGreenShift = 8;
    p.cBlueShift = 0;
    p.iLayerType = PFD_MAIN_PLANE;
    if (index == 1) {
        p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
        p.cDepthBits = 16;
    } else {
        p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        p.cDepthBits = 24;
        p.cStencilBits = 8;
    }
    return p;
}
constexpr int kFormatCount = 2;

std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::map<HDC, int>& formats() {
    static std::map<HDC, int> f;
    return f;
}
// A window keeps the format set on one of its DCs, as every later DC of it shows.
std::map<HWND, int>& windowFormats() {
    static std::map<HWND, int> f;
    return f;
}
// The window's format; entries of windows that are gone are dropped on the way.
int windowFormat(HWND window) {
    for (auto it = windowFormats().begin(); it != windowFormats().end();)
        it = IsWindow(it->first) ? std::next(it) : windowFormats().erase(it);
    auto it = windowFormats().find(window);
    return it == windowFormats().end() ? 0 : it->second;
}
std::set<HGLRC>& contexts() {
    static std::set<HGLRC> c;
    return c;
}

thread_local HGLRC tCurrent = nullptr;
thread_local HDC tCurrentDc = nullptr;

// The pixel size of what the device context draws into: its selected bitmap,
// else its clip box.
bool targetSize(HDC dc, int& width, int& height, HBITMAP& bitmap) {
    bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    BITMAP b{};
    if (bitmap && GetObjectW(bitmap, sizeof b, &b) == sizeof b && b.bmWidth > 0 && b.bmHeight > 0) {
        width = b.bmWidth;
        height = b.bmHeight;
        return true;
    }
    bitmap = nullptr;
    RECT r{};
    if (GetClipBox(dc, &r) == 0 || r.right <= 0 || r.bottom <= 0) return false;
    width = r.right;
    height = r.bottom;
    return true;
}

BITMAPINFO topDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Writes what the context drew into the device context.
void flushTo(HGLRC c, HDC dc) {
    if (!c || !dc || c->pixels.empty()) return;
    glFinish();
    BITMAPINFO info = topDownInfo(c->width, c->height);
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(c->width), static_cast<DWORD>(c->height), 0, 0, 0,
                      static_cast<UINT>(c->height), c->pixels.data(), &info, DIB_RGB_COLORS);
}

// The renderer starts a context's surface empty; the device context's pixels
// are drawn into it so that what nothing covers keeps its earlier content, as
// with drawing straight into the bitmap.
void loadPixels(HGLRC c) {
    std::vector<uint32_t> bottomUp(c->pixels.size());
    for (int y = 0; y < c->height; ++y)
        std::memcpy(bottomUp.data() + static_cast<size_t>(c->height - 1 - y) * c->width,
                    c->pixels.data() + static_cast<size_t>(y) * c->width, static_cast<size_t>(c->width) * 4);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelZoom(1.0f, 1.0f);
    glWindowPos2i(0, 0);
    glDrawPixels(c->width, c->height, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
    glPopClientAttrib();
    glPopAttrib();
}

void release() {
    if (!tCurrent) return;
    flushTo(tCurrent, tCurrentDc);
    tCurrent->current = false;
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    tCurrent = nullptr;
    tCurrentDc = nullptr;
}

} // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd) {
    if (!dc || !pfd || pfd->iPixelType != PFD_TYPE_RGBA) return 0;
    const DWORD capabilities = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
    int best = 0, bestScore = -1;
    for (int i = 1; i <= kFormatCount; ++i) {
        PIXELFORMATDESCRIPTOR o = offered(i);
        if ((pfd->dwFlags & capabilities & ~o.dwFlags) != 0) continue;
        if (!(pfd->dwFlags & PFD_DOUBLEBUFFER_DONTCARE) &&
            (pfd->dwFlags & PFD_DOUBLEBUFFER) != (o.dwFlags & PFD_DOUBLEBUFFER))
            continue;
        if (pfd->dwFlags & PFD_STEREO) continue;
        // Prefer the format whose depth and stencil come closest from above.
        int score = 1000;
        if (!(pfd->dwFlags & PFD_DEPTH_DONTCARE)) score -= std::abs(int(o.cDepthBits) - int(pfd->cDepthBits));
        if (o.cDepthBits < pfd->cDepthBits) score -= 100;
        if (o.cStencilBits < pfd->cStencilBits) score -= 100;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
    if (!dc || format < 1 || format > kFormatCount) return FALSE;
    std::lock_guard<std::mutex> g(lock());
    auto it = formats().find(dc);
    if (it != formats().end()) return it->second == format ? TRUE : FALSE;
    const HWND window = WindowFromDC(dc);
    if (const int kept = window ? windowFormat(window) : 0; kept != 0) {
        if (kept != format) return FALSE;
        formats()[dc] = format;
        return TRUE;
    }
    int w = 0, h = 0;
    HBITMAP bitmap = nullptr;
    if (!targetSize(dc, w, h, bitmap)) return FALSE;
    // A bitmap target needs a format that draws to bitmaps.
    if (bitmap && !(offered(format).dwFlags & PFD_DRAW_TO_BITMAP)) return FALSE;
    formats()[dc] = format;
    if (window) windowFormats()[window] = format;
    return TRUE;
}

int GetPixelFormat(HDC dc) {
    std::lock_guard<std::mutex> g(lock());
    auto it = formats().find(dc);
    if (it != formats().end()) return it->second;
    const HWND window = WindowFromDC(dc);
    return window ? windowFormat(window) : 0;
}

int DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR pfd) {
    if (!dc) return 0;
    if (pfd) {
        if (format < 1 || format > kFormatCount || size < sizeof(PIXELFORMATDESCRIPTOR)) return 0;
        *pfd = offered(format);
    }
    return kFormatCount;
}

HGLRC wglCreateContext(HDC dc) {
    int format = GetPixelFormat(dc);
    if (format == 0) return nullptr;
    // Test runs render with one thread so pixels are the same on every run.
    if (std::getenv("KORVEX_TEST") && !std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", "1", 0);
    PIXELFORMATDESCRIPTOR p = offered(format);
    OSMesaContext mesa = OSMesaCreateContextExt(OSMESA_BGRA, p.cDepthBits, p.cStencilBits, 0, nullptr);
    if (!mesa) return nullptr;
    auto* c = new HGLRC__;
    c->mesa = mesa;
    c->format = format;
    std::lock_guard<std::mutex> g(lock());
    contexts().insert(c);
    return c;
}

BOOL wglDeleteContext(HGLRC context) {
    {
        std::lock_guard<std::mutex> g(lock());
        if (!contexts().count(context)) return FALSE;
        // A context current on another thread cannot be deleted.
        if (context->current && tCurrent != context) return FALSE;
        contexts().erase(context);
    }
    if (tCurrent == context) release();
    OSMesaDestroyContext(context->mesa);
    delete context;
    return TRUE;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    if (!context) {
        release();
        return TRUE;
    }
    {
        std::lock_guard<std::mutex> g(lock());
        if (!contexts().count(context)) return FALSE;
        if (context->current && tCurrent != context) return FALSE;
        auto it = formats().find(dc);
        if (it == formats().end() || it->second != context->format) return FALSE;
    }
    int w = 0, h = 0;
    HBITMAP bitmap = nullptr;
    if (!targetSize(dc, w, h, bitmap)) return FALSE;
    release();
    if (context->width != w || context->height != h) {
        context->pixels.assign(static_cast<size_t>(w) * h, 0xFF000000u);
        context->width = w;
        context->height = h;
    }
    if (bitmap) {
        BITMAPINFO info = topDownInfo(w, h);
        GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), context->pixels.data(), &info, DIB_RGB_COLORS);
    }
    if (!OSMesaMakeCurrent(context->mesa, context->pixels.data(), GL_UNSIGNED_BYTE, w, h)) return FALSE;
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    if (bitmap) loadPixels(context);
    context->current = true;
    tCurrent = context;
    tCurrentDc = dc;
    return TRUE;
}

HGLRC wglGetCurrentContext() { return tCurrent; }

HDC wglGetCurrentDC() { return tCurrentDc; }

BOOL SwapBuffers(HDC dc) {
    if (!dc || !tCurrent || tCurrentDc != dc) return FALSE;
    flushTo(tCurrent, dc);
    return TRUE;
}

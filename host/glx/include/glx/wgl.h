#pragma once
// OpenGL on device contexts: pixel formats, rendering contexts and buffer
// swapping. A context renders off screen; what it drew reaches the device
// context's pixels when the buffers are swapped or the context is released.
#include "kvbase/export.h"
#include "kvwin/gdi.h"

struct HGLRC__;
typedef HGLRC__* HGLRC;

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
    BYTE cAlphaBits, cAlphaShift;
    BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};
typedef PIXELFORMATDESCRIPTOR* LPPIXELFORMATDESCRIPTOR;

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

// The index (from 1) of the offered format that best matches; 0 when none has
// every requested capability.
KV_EXPORT int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* pfd);
// A device context takes one pixel format for its lifetime.
KV_EXPORT BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* pfd);
KV_EXPORT int GetPixelFormat(HDC dc);
// The number of formats offered; fills `pfd` for a valid index.
KV_EXPORT int DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR pfd);

KV_EXPORT HGLRC wglCreateContext(HDC dc);
KV_EXPORT BOOL wglDeleteContext(HGLRC context);
KV_EXPORT BOOL wglMakeCurrent(HDC dc, HGLRC context);
KV_EXPORT HGLRC wglGetCurrentContext();
KV_EXPORT HDC wglGetCurrentDC();
KV_EXPORT BOOL SwapBuffers(HDC dc);

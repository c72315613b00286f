#pragma once
/// \file Pictures: device-independent bitmaps in one memory block, bitmap files
/// of device contexts and windows, windows on the clipboard, and previews of
/// objects drawn into device contexts.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/KvArray.h"
#include "mfcx/gdi.h"
#include "qelbase/QelRmCString.h"

// The window functions take a window by pointer only: a database module that
// uses the bitmaps and previews does not take in the window classes.
class CWnd;
class KvDbObject;
class KvGeMatrix3d;

namespace QzDbUtils {

/// The bitmap as one global memory block: a 40-byte header (32 bits per pixel),
/// one colour-table entry and the pixel rows bottom-up (44 + image size bytes).
/// Null for compression 3 (bit fields) or when memory or pixels cannot be had.
/// The caller frees the block with GlobalFree.
ZEVA_BASEDB_API HGLOBAL DDBToDIB(CBitmap& bitmap, DWORD compression, CPalette* palette);
/// Writes the block as a bitmap file (file header, then the block). The file is
/// written beside the target and renamed over it, so a failed write leaves no
/// partial file and an existing file as it was. False for a null block or any
/// write error.
ZEVA_BASEDB_API bool writeDIB(const wchar_t* path, HGLOBAL dib);
/// Copies the context from its origin (0, 0), in the size of `rect`, into a
/// bitmap file; true only when the file was written.
ZEVA_BASEDB_API bool writeDCToDIB(const wchar_t* path, CDC* dc, CRect rect);
/// The whole window, frame included, as a bitmap file; true only when written.
ZEVA_BASEDB_API bool writeWindowToDIB(const wchar_t* path, CWnd* wnd);
/// Draws the objects (entities and block table records) of the working drawing
/// fitted into the rectangle, in the current plan view's display set; each
/// entity with its own colour. False without that set, for extents that cannot
/// be fitted, or at an object of another kind (the part drawn so far stays).
/// The name is not used.
ZEVA_BASEDB_API bool drawPreview(QelRmCString name, unsigned long& background, CDC* dc, CRect rect,
                                 KvArray<KvDbObject*>& objects);
/// Draws one object fitted into the rectangle (under `transform` when given):
/// in the current plan view's set with `useCurrentPlanSet`, else in a set that
/// holds the representation of the display-properties working copy's view
/// `viewName` (the plan set named by text 8234 first, then the model set of
/// text 8238, then the first one; the current plan set when there is none).
/// The railings of a stair are drawn with it. False, as without a set or for extents that
/// cannot be fitted, when the object's display drew nothing (a representation that shows none of
/// its components): the picture is fitted to the object's box, which it has all the same.
ZEVA_BASEDB_API bool drawPreview(QelRmCString viewName, unsigned long& background, CDC* dc, CRect rect,
                                 KvDbObject* object, KvGeMatrix3d* transform, bool useCurrentPlanSet, bool ownOnly);
/// Puts the window's client area (window size less 2 in each direction) on the
/// clipboard as a bitmap; nothing when the clipboard cannot be opened.
ZEVA_BASEDB_API void copyWndToClipboard(CWnd* wnd);

} // namespace QzDbUtils

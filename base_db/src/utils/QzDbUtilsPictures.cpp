// Bitmaps of device contexts and windows, as memory blocks, files and
// clipboard content.
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "mfcx/CWnd.h"
#include "WorkingDrawing.h"

#include <cstring>
#include <vector>

#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"
#include "qelarch/QelDbRailing.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelDbDispRepConfig.h"

namespace {

constexpr DWORD kHeaderSize = sizeof(BITMAPINFOHEADER); // 40

// Colour-table entries: 2^(bits per pixel), the shift taken modulo 32 (one
// entry for 32 bits).
DWORD colourEntries(WORD bitsPerPixel) { return 1u << (bitsPerPixel % 32u); }

void put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Copies `width` x `height` of the source from (0, 0) into a bitmap file.
bool writeSourceToDIB(const wchar_t* path, CDC* source, int width, int height) {
    if (source == nullptr || source->GetSafeHdc() == nullptr) return false;
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(source) || !bitmap.CreateCompatibleBitmap(source, width, height)) return false;
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.BitBlt(0, 0, width, height, source, 0, 0, SRCCOPY);
    CPalette palette;
    if (source->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) {
        std::vector<unsigned char> buf(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(GetSystemPaletteEntries(source->GetSafeHdc(), 0, 255, lp->palPalEntry));
        palette.CreatePalette(lp);
    }
    memory.SelectObject(old);
    HGLOBAL dib = QzDbUtils::DDBToDIB(bitmap, BI_RGB, &palette);
    if (dib == nullptr) return false;
    const bool written = QzDbUtils::writeDIB(path, dib);
    GlobalFree(dib);
    return written;
}

using zevadb::workingDb;

// Draws one entity or the entities of a block record; false for anything else.
bool drawObject(ZevaDbGDIStream& stream, const KvDbObject* object, bool withOwnColour) {
    if (const KvDbEntity* e = KvDbEntity::cast(object)) {
        if (withOwnColour) stream.pushColor(e->colorIndex());
        stream.stream(e);
        if (withOwnColour) stream.popColor();
        return true;
    }
    auto* block = KvDbBlockTableRecord::cast(object);
    if (block == nullptr) return false;
    KvArray<KvDbObjectId> ids;
    (void)QzDbEntityUtils::getEntitiesFromBlock(block, ids, true); // a block is never null here
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        stream.stream(e);
        e->close();
    }
    return true;
}

// The stream's object stack holds entities: only they are pushed and popped.
void pushIfEntity(ZevaDbGDIStream& stream, const KvDbObject* o) {
    if (const KvDbEntity* e = KvDbEntity::cast(o)) stream.pushObject(e);
}
void popIfEntity(ZevaDbGDIStream& stream, const KvDbObject* o) {
    if (KvDbEntity::cast(o) != nullptr) stream.popObject();
}

// The set of a one-object preview (see the header), opened for read.
QelDbDispRepSet* previewSet(const QelRmCString& viewName, bool useCurrentPlanSet, bool ownOnly) {
    KvDbDatabase* db = workingDb();
    if (useCurrentPlanSet) return QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, db);
    QzArray<CString> names;
    KvArray<KvDbObjectId> ids;
    (void)QzDbEntityUtils::getDispRepSetsFor(viewName, names, db, &ids, ownOnly); // the count is the list's
    if (ids.isEmpty() || names.GetSize() != ids.length()) return QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, db);
    QelRmCString plan, model;
    plan.loadString(L"ZevaBaseDb", 8234);
    model.loadString(L"ZevaBaseDb", 8238);
    int chosen = 0;
    for (const QelRmCString& wanted : {plan, model}) {
        int found = -1;
        for (int i = 0; i < ids.length() && found < 0; ++i)
            if (!wanted.IsEmpty() && names.GetAt(i) == wanted) found = i;
        if (found >= 0) {
            chosen = found;
            break;
        }
    }
    QelDbDispRepSet* set = nullptr;
    return kvdbOpenObject(set, ids[chosen], KvDb::kForRead) == Korv::eOk ? set : nullptr;
}

// Pushes, draws, pops and closes the object of `id` when it opens.
void drawById(ZevaDbGDIStream& stream, const KvDbObjectId& id) {
    KvDbObject* o = nullptr;
    if (kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) return;
    pushIfEntity(stream, o);
    (void)drawObject(stream, o, false); // an object of another kind draws nothing
    popIfEntity(stream, o);
    o->close();
}

} // namespace

namespace QzDbUtils {

bool drawPreview(QelRmCString, unsigned long& background, CDC* dc, CRect rect, KvArray<KvDbObject*>& objects) {
    KvDbDatabase* db = workingDb();
    QelDbDispRepSet* set = QzDbEntityUtils::getCurrentPlanSet(KvDb::kForRead, db);
    if (set == nullptr) return false;
    ZevaDbGDIStream stream(db, dc, &rect);
    for (KvDbObject* o : objects) pushIfEntity(stream, o);
    bool ok = stream.init(background, set, objects, nullptr);
    for (int i = 0; ok && i < objects.length(); ++i) {
        ok = drawObject(stream, objects[i], true);
        popIfEntity(stream, objects[i]);
    }
    set->close();
    return ok;
}

bool drawPreview(QelRmCString viewName, unsigned long& background, CDC* dc, CRect rect, KvDbObject* object,
                 KvGeMatrix3d* transform, bool useCurrentPlanSet, bool ownOnly) {
    if (dc == nullptr || object == nullptr) return false;
    QelDbDispRepSet* set = previewSet(viewName, useCurrentPlanSet, ownOnly);
    if (set == nullptr) return false;
    KvDbDatabase* db = workingDb();
    ZevaDbGDIStream stream(db, dc, &rect);
    pushIfEntity(stream, object);
    const bool fitted = KvDbEntity::cast(object) != nullptr
                            ? stream.init(background, set, static_cast<QelGeProfile*>(nullptr), transform)
                            : stream.init(background, set, static_cast<const KvDbObject*>(object), transform);
    if (!fitted) {
        popIfEntity(stream, object);
        set->close();
        return false;
    }
    if (transform != nullptr) stream.pushTransform(*transform);
    const bool drawn = drawObject(stream, object, false);
    if (transform != nullptr) stream.popTransform();
    popIfEntity(stream, object);
    if (!drawn) {
        set->close();
        return false;
    }
    // A stair brings the railings that refer to it.
    KvRxClass* stair = kvrxFindKvRxClass(L"QelDbStair");
    if (stair != nullptr && object->isKindOf(stair)) {
        KvDbDatabase* owner = object->database() != nullptr ? object->database() : db;
        QelObjRelGraph* graph = QelObjRelGraph::graphOf(owner);
        KvDbObjectIdArray referrers;
        if (graph == nullptr || graph->getReferrers(object->objectId(), referrers) != Korv::eOk) {
            set->close();
            return false;
        }
        for (const KvDbObjectId& id : referrers) {
            KvDbObject* o = nullptr;
            if (id.isErased() || kvdbOpenObject(o, id, KvDb::kForRead) != Korv::eOk) continue;
            const bool railing = QelDbRailing::cast(o) != nullptr;
            o->close();
            if (railing) drawById(stream, id);
        }
    }
    set->close();
    return stream.drawnPieces() > 0;
}

HGLOBAL DDBToDIB(CBitmap& bitmap, DWORD compression, CPalette* palette) {
    if (compression == BI_BITFIELDS) return nullptr;
    HPALETTE pal = palette != nullptr && palette->GetSafeHandle() != nullptr
                       ? static_cast<HPALETTE>(*palette)
                       : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    BITMAP bm{};
    if (!bitmap.GetBitmap(&bm)) return nullptr;
    BITMAPINFOHEADER header{};
    header.biSize = kHeaderSize;
    header.biWidth = bm.bmWidth;
    header.biHeight = bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bm.bmPlanes * 32);
    header.biCompression = compression;
    const DWORD headerPart = kHeaderSize + 4 * colourEntries(header.biBitCount);

    HDC screen = GetDC(nullptr);
    HPALETTE oldPalette = SelectPalette(screen, pal, FALSE);
    (void)RealizePalette(screen); // no device here has a system palette to map into
    auto release = [&] {
        if (oldPalette != nullptr) SelectPalette(screen, oldPalette, FALSE);
        ReleaseDC(nullptr, screen);
    };
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, headerPart);
    if (block == nullptr) {
        release();
        return nullptr;
    }
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    std::memcpy(info, &header, sizeof header);
    (void)GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), nullptr, info, DIB_RGB_COLORS);
    std::memcpy(&header, info, sizeof header);
    if (header.biSizeImage == 0) {
        header.biSizeImage = ((static_cast<DWORD>(header.biWidth) * header.biBitCount + 31) & ~31u) / 8 *
                             static_cast<DWORD>(header.biHeight);
        if (compression != BI_RGB) header.biSizeImage = header.biSizeImage * 3 / 2;
    }
    if (GlobalReAlloc(block, headerPart + header.biSizeImage, GMEM_MOVEABLE) == nullptr) {
        GlobalFree(block);
        release();
        return nullptr;
    }
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    info = reinterpret_cast<BITMAPINFO*>(bytes);
    std::memcpy(info, &header, sizeof header);
    const int lines =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), bytes + headerPart, info, DIB_RGB_COLORS);
    release();
    if (lines == 0) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

bool writeDIB(const wchar_t* path, HGLOBAL dib) {
    if (dib == nullptr || path == nullptr || *path == 0) return false;
    const auto* block = static_cast<const unsigned char*>(GlobalLock(dib));
    const SIZE_T size = GlobalSize(dib);
    if (block == nullptr || size < kHeaderSize) return false;
    BITMAPINFOHEADER header{};
    std::memcpy(&header, block, sizeof header);
    unsigned char fileHeader[14] = {};
    put16(fileHeader, 0x4D42); // "BM"
    put32(fileHeader + 2, static_cast<uint32_t>(size + sizeof fileHeader));
    put32(fileHeader + 10,
          static_cast<uint32_t>(sizeof fileHeader + header.biSize + 4 * colourEntries(header.biBitCount)));

    const CString target(path);
    const CString part = target + L".part";
    CFile file;
    try {
        if (!file.Open(part, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
        file.Write(fileHeader, sizeof fileHeader);
        file.Write(block, static_cast<UINT>(size));
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        (void)DeleteFileW(part); // the partial file goes; a refused delete leaves only the side file
        return false;
    }
    if (!MoveFileExW(part, target, MOVEFILE_REPLACE_EXISTING)) {
        (void)DeleteFileW(part);
        return false;
    }
    return true;
}

bool writeDCToDIB(const wchar_t* path, CDC* dc, CRect rect) {
    return writeSourceToDIB(path, dc, rect.Width(), rect.Height());
}

bool writeWindowToDIB(const wchar_t* path, CWnd* wnd) {
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr) return false;
    CRect rect;
    wnd->GetWindowRect(&rect);
    CWindowDC dc(wnd);
    return writeSourceToDIB(path, &dc, rect.Width(), rect.Height());
}

void copyWndToClipboard(CWnd* wnd) {
    if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr) return;
    CClientDC dc(wnd);
    CDC memory;
    CBitmap bitmap;
    CRect rect;
    wnd->GetWindowRect(&rect);
    if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, rect.Width() - 2, rect.Height() - 2))
        return;
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.BitBlt(0, 0, rect.Width() - 2, rect.Height() - 2, &dc, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    if (!OpenClipboard(wnd->GetSafeHwnd())) return;
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bitmap.Detach()); // the clipboard owns it now
    CloseClipboard();
}

} // namespace QzDbUtils

// The editor's commands of the display system.
//
// DISPLAYCONFIG: the command line's form of the drawing window's list of display configurations.
//
//   Enter display configuration name <Standard>: Plan 1-50
//
// makes the configuration of that name current (Enter keeps the current one) and names it with
// the set it draws the view from above with.
//
// BMPOUT: a picture of the drawing as the current view shows it, written as a bitmap file.
//
//   Enter bitmap file name: C:\out\plan.bmp
//   Select objects: (the objects to draw; @select all for the whole drawing)
//
// The view is the plan: the drawing's current display configuration gives the representation
// set for the view from above, and every selected object is drawn through it (a building object
// by its plan representation, the host's own objects by their curves and fills). The stand-in's
// view is 400 x 300 pixels on a white ground and always shows the extents of what it draws, 5
// pixels free on each side, north up. Lines are one pixel wide in their colour (by layer and by
// block in black) and their linetype: the linetype table's dashes, scaled by the drawing's
// linetype scale and the object's own, the pattern running on along a polyline or an arc as a
// plotter draws it, and a line solid where the pattern's dashes are finer than a pixel. A hatch
// object is a tone of its colour under the lines, the hatches a representation draws show their
// pattern (SOLID filled); texts are not drawn. The file is a 24-bit bitmap, written beside its
// place first and then moved there, so that a failed write leaves an older file as it was; the
// failure is named with its reason and ends a script run.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/gdi.h"
#include "qelbase/QelStreamDashes.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qeldisplay/QelDisplayCommands.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kMargin = 5;
constexpr COLORREF kGround = RGB(255, 255, 255);

// Draws the stream's world graphics into a memory picture: model point p goes to
// s · (p − centre) + (width / 2, height / 2), then turned over about the middle row so that north
// is up on a device whose y counts downwards.
class PictureStream : public QelStreamKorv {
public:
    PictureStream(KvDbDatabase* db, CDC* dc) : mDC(dc) { setDatabase(db); }
    ~PictureStream() override {
        if (mFitted) popTransform();
    }

    // Fits what the objects draw into the picture; false when they draw nothing. The objects are
    // streamed once without drawing and the box of their lines, fills and text points taken: an
    // object's extents (a roof slab's or a member's body, reaching over and under the plan's cut)
    // are not what its plan shows.
    bool fit(const std::vector<KvDbEntity*>& objects) {
        mMeasured = KvDbExtents();
        mMeasuring = true;
        for (KvDbEntity* e : objects) stream(e);
        mMeasuring = false;
        const KvDbExtents ext = mMeasured;
        if (ext.isEmpty()) return false;
        const double dx = ext.maxPoint().x - ext.minPoint().x, dy = ext.maxPoint().y - ext.minPoint().y;
        // An axis without extent (a straight line along the other) does not limit the scale.
        const bool useX = dx >= 1e-5, useY = dy >= 1e-5;
        if (!useX && !useY) return false;
        double s = useX ? (kWidth - 2 * kMargin) / dx : (kHeight - 2 * kMargin) / dy;
        if (useX && useY) s = std::min(s, (kHeight - 2 * kMargin) / dy);
        const KvGePoint3d centre = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) * 0.5;
        KvGeMatrix3d device = KvGeMatrix3d::translation(KvGePoint3d::kOrigin - centre);
        device.preMultBy(KvGeMatrix3d::scaling(s));
        device.preMultBy(KvGeMatrix3d::translation(KvGeVector3d(kWidth / 2, kHeight / 2, 0)));
        device.preMultBy(KvGeMatrix3d::rotation(M_PI, KvGeVector3d::kXAxis, KvGePoint3d(0, kHeight / 2.0, 0)));
        mDevice = device;
        mPixelsPerUnit = s;
        pushTransform(device);
        mFitted = true;
        return true;
    }

    void streamWcs(const KvGePoint3d& a, const KvGePoint3d& b) override {
        const std::vector<double>* dashes = mMeasuring ? nullptr : mDashes.pattern(*this, mPixelsPerUnit);
        const double phase = mDashes.phaseFor(a, b);
        if (clipStack().empty()) {
            if (dashes == nullptr) line(a, b);
            else dashed(a, b, phase, *dashes);
            return;
        }
        // The boundaries lie in model space: the line is clipped there and its pieces drawn, each
        // with the pattern where the whole line has it.
        const KvGeMatrix3d toModel = mDevice.inverse();
        clipLine(toModel * a, toModel * b, [&](const KvGePoint3d& s, const KvGePoint3d& e) {
            const KvGePoint3d from = mDevice * s, to = mDevice * e;
            if (dashes == nullptr) line(from, to);
            else dashed(from, to, phase + a.distanceTo(from), *dashes);
        });
    }
    using QelStreamKorv::streamWcs;

    void streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) override {
        const QelStreamDashes::Chain chain(mDashes);
        QelStreamKorv::streamWcsPolyline(points, closed, kind);
    }

    // Arcs and circles as chords of at most 5 degrees.
    void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) override {
        KvGeVector3d x = normal.perpVector();
        if (x.length() <= 0.0 || radius <= 0.0) return;
        const KvGePoint3d start = centre + x.normal() * radius;
        streamWcsArc(centre, radius, normal, start, start);
    }
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override {
        KvGeVector3d u = start - centre;
        if (normal.length() <= 0.0 || u.length() <= 0.0 || radius <= 0.0) return;
        const KvGeVector3d n = normal.normal();
        u.normalize();
        const KvGeVector3d v = n.crossProduct(u);
        const KvGeVector3d toEnd = end - centre;
        double sweep = std::atan2(toEnd.dotProduct(v), toEnd.dotProduct(u));
        if (sweep < 0.0) sweep += 2.0 * M_PI;
        if (sweep <= 1e-12) sweep = 2.0 * M_PI; // the end on the start: the whole circle
        // Measured on chords of a twentieth of a degree: the fit then misses the curve by under
        // 4e-7 of its radius.
        const double step = mMeasuring ? M_PI / 3600.0 : M_PI / 36.0;
        const QelStreamDashes::Chain chain(mDashes);
        const int chords = std::max(2, static_cast<int>(std::ceil(sweep / step)));
        KvGePoint3d from = start;
        for (int i = 1; i <= chords; ++i) {
            const double t = sweep * i / chords;
            const KvGePoint3d to = i == chords && sweep < 2.0 * M_PI
                                       ? end
                                       : centre + u * (radius * std::cos(t)) + v * (radius * std::sin(t));
            streamWcs(from, to);
            from = to;
        }
    }

    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                        double angle) override {
        if (loops.empty()) return;
        // The loops come in device coordinates: the pattern and the boundaries lie in model space.
        const KvGeMatrix3d toModel = mDevice.inverse();
        std::vector<std::vector<KvGePoint3d>> model;
        for (const std::vector<KvGePoint3d>& loop : loops) {
            std::vector<KvGePoint3d> m;
            for (const KvGePoint3d& p : loop) m.push_back(toModel * p);
            // The picture is the plan: a loop standing upright has no area in it.
            if (m.size() >= 3 && planArea(m) > 1e-9) model.push_back(std::move(m));
        }
        if (!clipStack().empty()) model = clipLoops(model);
        if (model.empty()) return;
        if (mMeasuring) {
            for (const auto& loop : model)
                for (const KvGePoint3d& p : loop) mMeasured.addPoint(p);
            return;
        }
        std::vector<std::vector<KvGePoint3d>> device = model;
        for (auto& loop : device)
            for (KvGePoint3d& p : loop) p = mDevice * p;
        const std::wstring name = pattern != nullptr ? pattern : L"SOLID";
        if (KvDbHatch::cast(currentObject()) != nullptr) {
            fill(device, tone(color()));
            return;
        }
        if (_wcsicmp(name.c_str(), L"SOLID") == 0) {
            fill(device, color());
            return;
        }
        patternLines(model, name.c_str(), scale, angle,
                     [&](const KvGePoint3d& a, const KvGePoint3d& b) { line(mDevice * a, mDevice * b); });
    }

    // Texts are not drawn: the picture holds the line work. Their points count in the fit, as
    // they count in the extents of a text.
    void streamText(const KvGePoint3d& at, const wchar_t*, double, double) override {
        if (mMeasuring) mMeasured.addPoint(at);
    }

private:
    // The pushed colour; by layer and by block are black.
    COLORREF color() const {
        const int index = hasPushedColor() ? currentColor() : 256;
        KvCmColor c;
        if (index == 0 || index == 256 || c.setColorIndex(static_cast<Korv::UInt16>(index)) != Korv::eOk)
            return RGB(0, 0, 0);
        const Korv::UInt32 rgb = KvCmEntityColor::lookUpRGB(static_cast<Korv::UInt8>(index));
        return RGB((rgb >> 16) & 0xFFu, (rgb >> 8) & 0xFFu, rgb & 0xFFu);
    }
    // The colour taken three quarters of the way to the ground.
    static COLORREF tone(COLORREF c) {
        const auto part = [&](int shift) {
            const long from = static_cast<long>((c >> shift) & 0xFFu),
                       to = static_cast<long>((kGround >> shift) & 0xFFu);
            return static_cast<COLORREF>(from + (to - from) * 3 / 4) << shift;
        };
        return part(0) | part(8) | part(16);
    }
    void line(const KvGePoint3d& a, const KvGePoint3d& b) {
        if (mMeasuring) {
            mMeasured.addPoint(a);
            mMeasured.addPoint(b);
            return;
        }
        CPen pen(PS_SOLID, 1, color());
        CPen* old = mDC->SelectObject(&pen);
        mDC->MoveTo(pixel(a.x), pixel(a.y));
        mDC->LineTo(pixel(b.x), pixel(b.y));
        mDC->SelectObject(old);
        pen.DeleteObject();
    }
    // The line from a to b (device coordinates) in the dashes, `phase` pixels into the pattern at
    // a; a dash covers at least the pixel it starts in, a dot one pixel.
    void dashed(const KvGePoint3d& a, const KvGePoint3d& b, double phase, const std::vector<double>& dashes) {
        QelStreamDashes::walk(
            a, b, phase, dashes,
            [this](const KvGePoint3d& from, const KvGePoint3d& to) {
                if (pixel(from.x) == pixel(to.x) && pixel(from.y) == pixel(to.y)) dot(from);
                else line(from, to);
            },
            [this](const KvGePoint3d& p) { dot(p); });
    }
    void dot(const KvGePoint3d& p) {
        const int x = pixel(p.x), y = pixel(p.y);
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) (void)mDC->SetPixel(x, y, color());
    }

    // The pixel a device coordinate lies in. A coordinate a hair below a whole pixel is taken as
    // that pixel: an edge the fit puts on the margin (395.0) comes out of a body's world transform
    // as 394.99999999999994 and would move one pixel on the last bit of a coordinate.
    static int pixel(double v) { return static_cast<int>(std::floor(v + 1e-6)); }
    // Fills the loops (device coordinates) by the even-odd rule under the lines: only pixels still
    // of the ground take the colour, and a pixel is filled when its centre lies inside.
    void fill(const std::vector<std::vector<KvGePoint3d>>& loops, COLORREF colour) {
        double lo = 1e300, hi = -1e300;
        for (const auto& loop : loops)
            for (const KvGePoint3d& p : loop) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
        const int firstRow = std::max(static_cast<int>(std::ceil(lo - 0.5)), 0);
        const int lastRow = std::min(static_cast<int>(std::floor(hi - 0.5)), kHeight - 1);
        std::vector<double> crossings;
        for (int row = firstRow; row <= lastRow; ++row) {
            const double y = row + 0.5;
            crossings.clear();
            for (const auto& loop : loops)
                for (size_t i = 0; i < loop.size(); ++i) {
                    const KvGePoint3d& a = loop[i];
                    const KvGePoint3d& b = loop[(i + 1) % loop.size()];
                    if ((a.y <= y) != (b.y <= y)) crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
                }
            std::sort(crossings.begin(), crossings.end());
            for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
                const int from = std::max(static_cast<int>(std::ceil(crossings[k] - 0.5)), 0);
                const int to = std::min(static_cast<int>(std::floor(crossings[k + 1] - 0.5)), kWidth - 1);
                for (int x = from; x <= to; ++x)
                    if (mDC->GetPixel(x, row) == kGround) (void)mDC->SetPixel(x, row, colour);
            }
        }
    }

    CDC* mDC;
    KvGeMatrix3d mDevice;
    bool mFitted = false;
    bool mMeasuring = false;
    KvDbExtents mMeasured;
    double mPixelsPerUnit = 1.0;
    QelStreamDashes mDashes;
};

void put16(std::vector<unsigned char>& out, size_t at, uint16_t v) {
    out[at] = static_cast<unsigned char>(v & 0xFF);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
}
void put32(std::vector<unsigned char>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// The picture as a 24-bit bitmap file, rows bottom up. Written beside the target and moved onto
// it; false with errno set when a step failed (the side file is removed).
bool writeBitmap(const std::string& target, CDC& dc) {
    const size_t stride = (kWidth * 3 + 3) / 4 * 4;
    const size_t image = stride * kHeight;
    std::vector<unsigned char> out(54 + image, 0);
    put16(out, 0, 0x4D42); // "BM"
    put32(out, 2, static_cast<uint32_t>(out.size()));
    put32(out, 10, 54);
    put32(out, 14, 40);
    put32(out, 18, kWidth);
    put32(out, 22, kHeight);
    put16(out, 26, 1);
    put16(out, 28, 24);
    put32(out, 34, static_cast<uint32_t>(image));
    for (int y = 0; y < kHeight; ++y) {
        unsigned char* row = out.data() + 54 + stride * static_cast<size_t>(kHeight - 1 - y);
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            row[3 * x] = GetBValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetRValue(c);
        }
    }
    const std::string part = target + ".part";
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            (void)::close(fd);
            (void)::unlink(part.c_str());
            errno = error;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 || ::rename(part.c_str(), target.c_str()) != 0) {
        const int error = errno;
        (void)::unlink(part.c_str());
        errno = error;
        return false;
    }
    return true;
}

// The representation set the current configuration gives the view from above (null: none).
KvDbObjectId planSet(KvDbDatabase* db) {
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, QelDispRepManager::currentConfiguration(db), KvDb::kForRead) != Korv::eOk)
        return KvDbObjectId();
    KvDbObjectId set;
    if (config->getDisplayRepSet(KvGeVector3d(0, 0, 1), KvGeVector3d(0, 0, 0), set) != Korv::eOk) set = KvDbObjectId();
    config->close();
    return set;
}

void commandBmpOut() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kv::reportCommandRefused(L"BMPOUT: no drawing is open.");
        return;
    }
    wchar_t path[1024] = {0};
    if (kvedGetString(1, L"Enter bitmap file name: ", path, 1024) != RTNORM) return;
    std::wstring file = path;
    if (file.empty()) {
        // Enter gives no file to write: a script run ends at its line instead of going on as if
        // the picture had been written.
        const std::wstring refusal = L"No file name given: no bitmap was written.";
        kvutPrintf(L"%ls\n", refusal.c_str());
        kvedAnswerRefused(refusal.c_str());
        return;
    }
    if (file.size() < 4 || _wcsicmp(file.c_str() + file.size() - 4, L".bmp") != 0) file += L".bmp";
    ads_name ss;
    const int picked = kvedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (picked == RTCAN) return; // the user's cancel
    if (picked != RTNORM) {
        // The selection answered refused: a script run ends at its line.
        const std::wstring refusal = L"Nothing selected: " + file + L" was not written.";
        kvutPrintf(L"%ls\n", refusal.c_str());
        kvedAnswerRefused(refusal.c_str());
        return;
    }
    std::vector<KvDbObjectId> ids;
    (void)kvcore::selectionSetIds(ss, ids);
    kvedSSFree(ss);
    std::vector<KvDbEntity*> objects;
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) == Korv::eOk) objects.push_back(e);
    }
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    CBitmap* old = dc.SelectObject(&bitmap);
    CRect rect(0, 0, kWidth, kHeight);
    dc.FillSolidRect(&rect, kGround);
    bool drawn = false;
    {
        PictureStream stream(db, &dc);
        const KvDbObjectId set = planSet(db);
        if (!set.isNull()) stream.pushDisplaySet(set);
        drawn = stream.fit(objects);
        for (size_t i = 0; drawn && i < objects.size(); ++i) stream.stream(objects[i]);
        if (!set.isNull()) stream.popDisplaySet();
    }
    for (KvDbEntity* e : objects) e->close();
    if (!drawn) {
        dc.SelectObject(old);
        kv::reportCommandRefused(L"BMPOUT: the selected objects have no extents; " + file + L" was not written.");
        return;
    }
    const bool written = writeBitmap(kv::WinPath::toNative(file), dc);
    const int error = errno;
    dc.SelectObject(old);
    if (!written) {
        kv::noteWriteError(error);
        kv::reportFailedWrite(file);
        return;
    }
    kvutPrintf(L"Bitmap of %d object(s), %d x %d pixels, written: %ls\n", static_cast<int>(objects.size()), kWidth,
               kHeight, file.c_str());
}

void commandDisplayConfig() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kv::reportCommandRefused(L"DISPLAYCONFIG: no drawing is open.");
        return;
    }
    const std::wstring current = qeldisplay::recordName(QelDispRepManager::currentConfiguration(db));
    const std::wstring prompt = L"Enter display configuration name <" + current + L">: ";
    wchar_t typed[256] = {0};
    if (kvedGetString(1, prompt.c_str(), typed, 256) != RTNORM) return;
    const std::wstring name = typed[0] != 0 ? typed : current;
    const KvDbObjectId config = QelDispRepManager::getConfiguration(db, name.c_str());
    if (config.isNull()) {
        // The name is the answer refused: a script run ends at its line.
        const std::wstring refusal = L"The drawing has no display configuration \"" + name + L"\".";
        kvutPrintf(L"%ls\n", refusal.c_str());
        kvedAnswerRefused(refusal.c_str());
        return;
    }
    if (QelDispRepManager::setCurrentConfiguration(db, config) != Korv::eOk) {
        kv::reportCommandRefused(L"DISPLAYCONFIG: the display configuration \"" + name + L"\" cannot be made current.");
        return;
    }
    kvutPrintf(L"Display configuration %ls, plan set %ls\n", qeldisplay::recordName(config).c_str(),
               qeldisplay::recordName(QelDispRepManager::displaySetFor(db, KvGeVector3d(0, 0, 1))).c_str());
}

const bool gRegistered = (qeldisplay::installDisplayCommands(), true);

} // namespace

namespace qeldisplay {

std::wstring recordName(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return std::wstring();
    std::wstring name;
    if (auto* config = QelDbDispRepConfig::cast(object)) name = config->name();
    else if (auto* set = QelDbDispRepSet::cast(object)) name = set->name();
    object->close();
    return name;
}

} // namespace qeldisplay

void qeldisplay::installDisplayCommands() {
    static const bool installed = [] {
        KvEdCommandStack& commands = KvEdCommandStack::instance();
        [[maybe_unused]] Korv::ErrorStatus es =
            commands.addCommand(L"KORVEX_HOST", L"BMPOUT", L"BMPOUT",
                                KvEd::kModal | KvEd::kUsePickSet | KvEd::kNoUndoMarker, &commandBmpOut);
        assert(es == Korv::eOk && "BMPOUT is registered twice");
        es = commands.addCommand(L"KORVEX_HOST", L"DISPLAYCONFIG", L"DISPLAYCONFIG", KvEd::kModal,
                                 &commandDisplayConfig);
        assert(es == Korv::eOk && "DISPLAYCONFIG is registered twice");
        return true;
    }();
    (void)installed;
}

// The device-context graphics stream: fits objects into a preview rectangle and
// draws their line work with GDI pens; in write-on-DC mode it also collects the
// objects' texts and writes them afterwards with one fixed font.
#include "ZevaBaseDb/ZevaDbGDIStream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qelprofile/QelGeProfile.h"

static KvRxObject* makeZevaDbGDIStream() { return new ZevaDbGDIStream(); }
KV_DEFINE_MEMBERS_EX(ZevaDbGDIStream, QelStreamKorv, 0, 0, 0, makeZevaDbGDIStream, nullptr, nullptr)

namespace {

constexpr double kDegenerate = 1e-5;
constexpr int kMargin = 5;

// The extents of one object: an entity's own, or those of a block's entities.
// `last` receives the status of the last query or open of the walk.
void addExtents(const KvDbObject* object, KvDbExtents& ext, Korv::ErrorStatus& last, bool& unusable) {
    if (const KvDbEntity* e = KvDbEntity::cast(object)) {
        KvDbExtents one;
        last = kvdbGetGeomExtents(e, one);
        if (last == Korv::eOk) ext.addExt(one);
        return;
    }
    auto* block = KvDbBlockTableRecord::cast(object);
    if (block == nullptr) {
        unusable = true;
        return;
    }
    KvArray<KvDbObjectId> ids;
    (void)QzDbEntityUtils::getEntitiesFromBlock(block, ids, true); // a block is never null here
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        last = kvdbOpenObject(e, id, KvDb::kForRead);
        if (last != Korv::eOk) continue;
        KvDbExtents one;
        last = kvdbGetGeomExtents(e, one);
        if (last == Korv::eOk) ext.addExt(one);
        e->close();
    }
}

KvDbExtents transformed(const KvDbExtents& ext, const KvGeMatrix3d& m) {
    KvDbExtents out;
    const KvGePoint3d& lo = ext.minPoint();
    const KvGePoint3d& hi = ext.maxPoint();
    for (int i = 0; i < 8; ++i)
        out.addPoint(m * KvGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
    return out;
}

unsigned long rgbOf(Korv::UInt32 rrggbb) {
    // 0x00RRGGBB to the device order 0x00BBGGRR.
    return ((rrggbb >> 16) & 0xFFu) | (rrggbb & 0xFF00u) | ((rrggbb & 0xFFu) << 16);
}

} // namespace

ZevaDbGDIStream::ZevaDbGDIStream(KvDbDatabase* db, CDC* dc, RECT* rect) : mDC(dc), mRect(rect) {
    setDatabase(db);
    if (mDC != nullptr) mDC->SetBkMode(TRANSPARENT);
}

ZevaDbGDIStream::ZevaDbGDIStream() = default;

ZevaDbGDIStream::ZevaDbGDIStream(const ZevaDbGDIStream& other) : QelStreamKorv(other) { copyFrom(other); }

ZevaDbGDIStream& ZevaDbGDIStream::operator=(const ZevaDbGDIStream& other) {
    if (this != &other) {
        QelStreamKorv::operator=(other);
        copyFrom(other);
    }
    return *this;
}

void ZevaDbGDIStream::copyFrom(const ZevaDbGDIStream& o) {
    mTransformPushed = o.mTransformPushed;
    mPushedComponents = o.mPushedComponents;
    mDC = o.mDC;
    mRect = o.mRect;
    mForeground = o.mForeground;
    mBackground = o.mBackground;
    mWriteOnDC = o.mWriteOnDC;
    mTextAngle = o.mTextAngle;
    mFirst = o.mFirst;
    mSecond = o.mSecond;
    mLeft = o.mLeft;
    mTop = o.mTop;
    mRight = o.mRight;
    mBottom = o.mBottom;
    mDrawnPieces = o.mDrawnPieces;
    mTexts.RemoveAll();
    for (INT_PTR i = 0; i < o.mTexts.GetSize(); ++i) mTexts.Add(o.mTexts.GetAt(i));
    mDevice = o.mDevice;
}

ZevaDbGDIStream::~ZevaDbGDIStream() {
    for (short i = 0; i < mPushedComponents; ++i) popComponent();
    if (mTransformPushed) popTransform();
}

// ---- set-up --------------------------------------------------------------------------------

bool ZevaDbGDIStream::init(const unsigned long& background, const QelDbDispRepSet* set,
                           const KvArray<KvDbObject*>& objects, QelGeProfile* profile) {
    KvArray<const KvDbObject*> list;
    for (KvDbObject* o : objects) list.append(o);
    return fit(background, set, list, profile, nullptr, Form::List);
}

bool ZevaDbGDIStream::init(const unsigned long& background, const QelDbDispRepSet* set, QelDbDispProps*) {
    KvArray<const KvDbObject*> list;
    if (currentObject() != nullptr) list.append(currentObject());
    return fit(background, set, list, nullptr, nullptr, Form::Props);
}

bool ZevaDbGDIStream::init(const unsigned long& background, const QelDbDispRepSet* set, QelGeProfile* profile,
                           KvGeMatrix3d* matrix) {
    KvArray<const KvDbObject*> list;
    if (currentObject() != nullptr) list.append(currentObject());
    return fit(background, set, list, profile, matrix, Form::Profile);
}

bool ZevaDbGDIStream::init(const unsigned long& background, const QelDbDispRepSet* set, const KvDbObject* object,
                           KvGeMatrix3d* matrix) {
    KvArray<const KvDbObject*> list;
    if (object != nullptr) list.append(object);
    return fit(background, set, list, nullptr, matrix, Form::Profile);
}

bool ZevaDbGDIStream::fit(const unsigned long& background, const QelDbDispRepSet* set,
                          const KvArray<const KvDbObject*>& objects, QelGeProfile* profile, const KvGeMatrix3d* matrix,
                          Form form) {
    if (mDC == nullptr || mDC->GetSafeHdc() == nullptr || database() == nullptr || mRect == nullptr) return false;
    if (set != nullptr) pushDisplaySet(set->objectId());
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);

    // Model-space extents of what is drawn.
    KvDbExtents ext;
    Korv::ErrorStatus last = Korv::eOk;
    bool unusable = false;
    if (!objects.isEmpty()) {
        for (const KvDbObject* o : objects) addExtents(o, ext, last, unusable);
    } else if (form == Form::Profile && profile != nullptr) {
        // Profiles are given with y downwards: turned about the x axis first (on a copy).
        QelGeProfile turned(*profile);
        turned.transformBy(KvGeMatrix3d::rotation(M_PI, KvGeVector3d(1, 0, 0)));
        KvGePoint2d lo, hi;
        turned.getExtents(lo, hi);
        ext.addPoint(KvGePoint3d(std::min(lo.x, hi.x), std::min(lo.y, hi.y), 0));
        ext.addPoint(KvGePoint3d(std::max(lo.x, hi.x), std::max(lo.y, hi.y), 0));
    } else {
        return false;
    }
    if (unusable || last != Korv::eOk || ext.isEmpty()) return false;
    if (ext.minPoint().distanceTo(ext.maxPoint()) < kDegenerate) return false;

    if (form == Form::Props) {
        const KvDbObject* object = objects.first();
        KvRxClass* room = kvrxFindKvRxClass(L"ZevaDbAreaRoom");
        if (room != nullptr && object->isA() == room)
            ext = KvDbExtents(ext.minPoint() - KvGeVector3d(0.6, 0.6, 0), ext.maxPoint() + KvGeVector3d(0.6, 0.6, 0));
        setupForEntity(KvDbEntity::cast(object));
    }
    if (form == Form::Profile && matrix != nullptr) ext = transformed(ext, *matrix);
    if (form != Form::Props) {
        std::vector<KvDbObject*> parts = currentRepComponents();
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            pushComponent(*it);
            ++mPushedComponents;
            (*it)->close(); // objects of a drawing stay in memory while it lives
        }
    }

    const CRect rect(*mRect);
    const int cx = rect.Width(), cy = rect.Height();
    mDC->SetViewportExt(cx, cy);

    // s = the smaller of the two axis scales; an axis without extent (a straight
    // line) does not limit it.
    const double dx = ext.maxPoint().x - ext.minPoint().x, dy = ext.maxPoint().y - ext.minPoint().y;
    const bool useX = dx >= kDegenerate, useY = dy >= kDegenerate;
    if (!useX && !useY) return false;
    double s = useX ? (cx - 2 * kMargin) / dx : (cy - 2 * kMargin) / dy;
    if (useX && useY) s = std::min(s, (cy - 2 * kMargin) / dy);
    const KvGePoint3d centre = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) * 0.5;

    KvGeMatrix3d device;
    if (!centre.isEqualTo(KvGePoint3d::kOrigin))
        device.preMultBy(KvGeMatrix3d::translation(KvGePoint3d::kOrigin - centre));
    if (std::fabs(s - 1.0) > 1e-5) device.preMultBy(KvGeMatrix3d::scaling(s));
    device.preMultBy(KvGeMatrix3d::translation(KvGeVector3d(cx / 2, cy / 2, 0)));
    if (form == Form::Props) {
        // Model y up becomes device y up; the centre lands on the rectangle's middle row.
        device.entry[1][1] = -device.entry[1][1];
        const double centreY =
            device.entry[1][0] * centre.x + device.entry[1][1] * centre.y + device.entry[1][2] * centre.z;
        device.entry[1][3] = static_cast<int>((rect.top + rect.bottom) / 2) - centreY;
    }
    mDevice = device;
    pushTransform(device);
    mTransformPushed = true;

    CBrush brush(static_cast<COLORREF>(background));
    CBrush* old = mDC->SelectObject(&brush);
    mDC->FillRect(&rect, &brush);
    mDC->SelectObject(old);
    brush.DeleteObject();

    const unsigned long r = background & 0xFFu, g = (background >> 8) & 0xFFu, b = (background >> 16) & 0xFFu;
    mForeground = (r + g + b) / 3 > 127 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    mBackground = background;
    return true;
}

void ZevaDbGDIStream::turnNorthUp() {
    if (!mTransformPushed || mRect == nullptr) return;
    const double middle = (mRect->top + mRect->bottom) / 2.0;
    popTransform();
    mDevice = KvGeMatrix3d::rotation(M_PI, KvGeVector3d::kXAxis, KvGePoint3d(0, middle, 0)) * mDevice;
    pushTransform(mDevice);
}

// ---- drawing ----------------------------------------------------------------------------------

void ZevaDbGDIStream::streamWcs(const KvGePoint3d& a, const KvGePoint3d& b) {
    if (mDC == nullptr || mDC->GetSafeHdc() == nullptr || !mTransformPushed) return;
    const std::vector<double>* dashes =
        mDashes.pattern(*this, (mDevice * KvGePoint3d(1, 0, 0)).distanceTo(mDevice * KvGePoint3d::kOrigin));
    const double phase = mDashes.phaseFor(a, b);
    if (clipStack().empty()) {
        if (dashes == nullptr) drawDeviceLine(a, b);
        else drawDashedLine(a, b, phase, *dashes);
        return;
    }
    // The boundaries lie in model space: the line is clipped there and its pieces drawn, each
    // with the pattern where the whole line has it.
    const KvGeMatrix3d toModel = mDevice.inverse();
    clipLine(toModel * a, toModel * b, [&](const KvGePoint3d& s, const KvGePoint3d& e) {
        const KvGePoint3d from = mDevice * s, to = mDevice * e;
        if (dashes == nullptr) drawDeviceLine(from, to);
        else drawDashedLine(from, to, phase + a.distanceTo(from), *dashes);
    });
}

void ZevaDbGDIStream::streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) {
    const QelStreamDashes::Chain chain(mDashes);
    QelStreamKorv::streamWcsPolyline(points, closed, kind);
}

void ZevaDbGDIStream::drawDashedLine(const KvGePoint3d& a, const KvGePoint3d& b, double phase,
                                     const std::vector<double>& dashes) {
    // A dash covers at least the pixel it starts in, a dot one pixel.
    const auto dot = [this](const KvGePoint3d& p) {
        ++mDrawnPieces;
        (void)mDC->SetPixel(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<COLORREF>(drawColor()));
    };
    QelStreamDashes::walk(
        a, b, phase, dashes,
        [&](const KvGePoint3d& from, const KvGePoint3d& to) {
            if (static_cast<int>(from.x) == static_cast<int>(to.x) &&
                static_cast<int>(from.y) == static_cast<int>(to.y))
                dot(from);
            else drawDeviceLine(from, to);
        },
        dot);
}

void ZevaDbGDIStream::drawDeviceLine(const KvGePoint3d& a, const KvGePoint3d& b) {
    ++mDrawnPieces;
    const int ax = static_cast<int>(a.x), ay = static_cast<int>(a.y);
    const int bx = static_cast<int>(b.x), by = static_cast<int>(b.y);
    int width = 0;
    if (mWriteOnDC) {
        width = 1;
        if (mLeft == 0 && mTop == 0 && mRight == 0 && mBottom == 0) {
            mLeft = mRight = ax;
            mTop = mBottom = ay;
        }
        mLeft = std::min(mLeft, static_cast<int>(std::min(a.x, b.x)));
        mRight = std::max(mRight, static_cast<int>(std::max(a.x, b.x)));
        mBottom = std::min(mBottom, static_cast<int>(std::min(a.y, b.y)));
        mTop = std::max(mTop, static_cast<int>(std::max(a.y, b.y)));
    }
    CPen pen(PS_SOLID, width, static_cast<COLORREF>(drawColor()));
    CPen* old = mDC->SelectObject(&pen);
    mDC->MoveTo(ax, ay);
    mDC->LineTo(bx, by);
    mDC->SelectObject(old);
    pen.DeleteObject();
}

unsigned long ZevaDbGDIStream::drawColor() {
    // By block (0) and by layer (256) have no colour of their own in a picture: the
    // line takes the contrast colour, as an unset colour does (not palette entry 0,
    // which would draw black lines on a black background).
    unsigned long color = mForeground;
    const int index = hasPushedColor() ? currentColor() : 256;
    if (index != 0 && index != 256) {
        KvCmColor c;
        if (c.setColorIndex(static_cast<Korv::UInt16>(index)) == Korv::eOk) color = colorToRGB(c);
    }
    return color;
}

void ZevaDbGDIStream::streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) {
    KvGeVector3d x = normal.perpVector();
    if (x.length() <= 0.0 || radius <= 0.0) return;
    x.normalize();
    const KvGePoint3d start = centre + x * radius;
    streamWcsArc(centre, radius, normal, start, start);
}

void ZevaDbGDIStream::streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                   const KvGePoint3d& start, const KvGePoint3d& end) {
    KvGeVector3d n = normal;
    KvGeVector3d u = start - centre;
    if (n.length() <= 0.0 || u.length() <= 0.0 || radius <= 0.0) return;
    n.normalize();
    u.normalize();
    const KvGeVector3d v = n.crossProduct(u);
    const KvGeVector3d toEnd = end - centre;
    double sweep = std::atan2(toEnd.dotProduct(v), toEnd.dotProduct(u));
    if (sweep < 0.0) sweep += 2.0 * M_PI;
    if (sweep <= 1e-12) sweep = 2.0 * M_PI; // the end on the start: the whole circle
    const int chords = std::max(2, static_cast<int>(std::ceil(sweep / (M_PI / 36.0))));
    const QelStreamDashes::Chain chain(mDashes);
    KvGePoint3d from = start;
    for (int i = 1; i <= chords; ++i) {
        const double t = sweep * i / chords;
        const KvGePoint3d to =
            i == chords && sweep < 2.0 * M_PI ? end : centre + u * (radius * std::cos(t)) + v * (radius * std::sin(t));
        streamWcs(from, to);
        from = to;
    }
}

void ZevaDbGDIStream::streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern,
                                     double scale, double angle) {
    if (mDC == nullptr || mDC->GetSafeHdc() == nullptr || !mTransformPushed || loops.empty()) return;
    // The loops come in device coordinates: the pattern and the boundaries lie in model space.
    const KvGeMatrix3d toModel = mDevice.inverse();
    std::vector<std::vector<KvGePoint3d>> model;
    for (const std::vector<KvGePoint3d>& loop : loops) {
        std::vector<KvGePoint3d> m;
        for (const KvGePoint3d& p : loop) m.push_back(toModel * p);
        model.push_back(std::move(m));
    }
    if (!clipStack().empty()) model = clipLoops(model);
    // A hatch entity (a shadow, a hatch drawn by hand) is a tone under the lines; the hatches a
    // representation draws for its object's components show their pattern.
    if (KvDbHatch::cast(currentObject()) != nullptr) {
        for (auto& loop : model)
            for (KvGePoint3d& p : loop) p = mDevice * p;
        fillTone(model);
        return;
    }
    // The picture is the plan: a loop standing upright has no area in it and is left out.
    model.erase(
        std::remove_if(model.begin(), model.end(),
                       [&](const std::vector<KvGePoint3d>& loop) { return loop.size() < 3 || planArea(loop) <= 1e-9; }),
        model.end());
    if (model.empty()) return;
    const std::wstring name = pattern != nullptr ? pattern : L"SOLID";
    if (_wcsicmp(name.c_str(), L"SOLID") == 0) {
        std::vector<POINT> points;
        std::vector<int> counts;
        for (const std::vector<KvGePoint3d>& loop : model) {
            for (const KvGePoint3d& p : loop) {
                const KvGePoint3d d = mDevice * p;
                points.push_back({static_cast<LONG>(d.x), static_cast<LONG>(d.y)});
            }
            counts.push_back(static_cast<int>(loop.size()));
        }
        const COLORREF color = static_cast<COLORREF>(drawColor());
        CBrush brush(color);
        CPen pen(PS_SOLID, 1, color);
        CBrush* oldBrush = mDC->SelectObject(&brush);
        CPen* oldPen = mDC->SelectObject(&pen);
        (void)::SetPolyFillMode(mDC->GetSafeHdc(), ALTERNATE);
        (void)::PolyPolygon(mDC->GetSafeHdc(), points.data(), counts.data(), static_cast<int>(counts.size()));
        mDC->SelectObject(oldPen);
        mDC->SelectObject(oldBrush);
        return;
    }
    patternLines(model, name.c_str(), scale, angle,
                 [&](const KvGePoint3d& a, const KvGePoint3d& b) { drawDeviceLine(mDevice * a, mDevice * b); });
}

void ZevaDbGDIStream::fillTone(const std::vector<std::vector<KvGePoint3d>>& kept) {
    ++mDrawnPieces;
    const unsigned long line = drawColor();
    const auto tone = [&](int shift) {
        const long from = static_cast<long>((line >> shift) & 0xFFu),
                   to = static_cast<long>((mBackground >> shift) & 0xFFu);
        return static_cast<unsigned long>(from + (to - from) * 3 / 4) << shift;
    };
    const COLORREF fill = static_cast<COLORREF>(tone(0) | tone(8) | tone(16));
    const COLORREF ground = static_cast<COLORREF>(mBackground);
    // Rows whose centres the loops span; on each row the crossings of every loop edge with the
    // row's centre line, sorted: the pixels whose centres lie between the first and second
    // crossing, the third and fourth, ... are inside (even-odd).
    double lo = 1e300, hi = -1e300;
    for (const auto& loop : kept)
        for (const KvGePoint3d& p : loop) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    const CRect rect(*mRect);
    const int firstRow = std::max(static_cast<int>(std::ceil(lo - 0.5)), static_cast<int>(rect.top));
    const int lastRow = std::min(static_cast<int>(std::floor(hi - 0.5)), static_cast<int>(rect.bottom) - 1);
    std::vector<double> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + 0.5;
        crossings.clear();
        for (const auto& loop : kept)
            for (size_t i = 0; i < loop.size(); ++i) {
                const KvGePoint3d& a = loop[i];
                const KvGePoint3d& b = loop[(i + 1) % loop.size()];
                if ((a.y <= y) == (b.y <= y)) continue; // the edge does not cross the row's centre line
                crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int from = std::max(static_cast<int>(std::ceil(crossings[k] - 0.5)), static_cast<int>(rect.left));
            const int to =
                std::min(static_cast<int>(std::floor(crossings[k + 1] - 0.5)), static_cast<int>(rect.right) - 1);
            for (int x = from; x <= to; ++x)
                if (mDC->GetPixel(x, row) == ground) (void)mDC->SetPixel(x, row, fill);
        }
    }
}

void ZevaDbGDIStream::streamText(const KvGePoint3d& position, const wchar_t* text, double height, double rotation) {
    if (!mWriteOnDC) {
        QelStreamKorv::streamText(position, text, height, rotation);
        return;
    }
    // Kept in model space: the object transformations pushed while drawing apply,
    // the model-to-device one does not.
    KvGeMatrix3d toModel = currentTransform();
    if (mTransformPushed) toModel.preMultBy(mDevice.inverse());
    QzDbTextInfo info;
    info.text = text != nullptr ? text : L"";
    info.position = toModel * position;
    mTexts.Add(info);
}

void ZevaDbGDIStream::flushTextOnDC() {
    if (!mWriteOnDC || mDC == nullptr || mDC->GetSafeHdc() == nullptr) return;
    LOGFONTW lf{};
    lf.lfHeight = 12;
    lf.lfCharSet = ANSI_CHARSET;
    wcscpy(lf.lfFaceName, L"Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = mDC->SelectObject(&font);
    const double spanX = std::fabs(mFirst.x - mSecond.x), spanY = std::fabs(mFirst.y - mSecond.y);
    // Extension points that share an axis map nothing: such texts are left out.
    if (spanX > 0.0 && spanY > 0.0) {
        for (INT_PTR i = 0; i < mTexts.GetSize(); ++i) {
            const QzDbTextInfo& t = mTexts.GetAt(i);
            const int x =
                static_cast<int>(std::fabs(t.position.x - mFirst.x) * std::abs(mRight - mLeft) / spanX) + mLeft;
            const int y =
                static_cast<int>(std::fabs(t.position.y - mFirst.y) * std::abs(mTop - mBottom) / spanY) + mBottom;
            const CSize size = mDC->GetTextExtent(t.text);
            mDC->SetTextColor(static_cast<COLORREF>(mForeground));
            mDC->TextOut(x, y - size.cy / 2 - 1, t.text);
        }
    }
    mDC->SelectObject(old);
    font.DeleteObject();
}

// ---- colours -----------------------------------------------------------------------------------

unsigned long ZevaDbGDIStream::indexToRGB(const unsigned short& colorIndex) {
    KvCmColor c;
    if (c.setColorIndex(colorIndex) != Korv::eOk) return mForeground;
    const unsigned long rgb = rgbOf(c.entityColor().trueColor());
    return colorIndex == 7 && rgb == 0 ? mForeground : rgb;
}

unsigned long ZevaDbGDIStream::colorToRGB(const KvCmColor& color) {
    if (color.isByACI()) return rgbOf(KvCmEntityColor::lookUpRGB(static_cast<Korv::UInt8>(color.colorIndex())));
    return static_cast<unsigned long>(color.red()) | static_cast<unsigned long>(color.green()) << 8 |
           static_cast<unsigned long>(color.blue()) << 16;
}

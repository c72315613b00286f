// Sample command of the main job: PRIOPLANPICTURE marks the walls, windows, doors and window
// assemblies of the drawing for the German roof representation, draws them through the module's
// plan representations and the roof's German plan through the device-context stream into a
// 400 x 300 picture, north up, and writes it as C:\out\house-priorities-plan.bmp. Then it draws
// the plan once more for every region pass alone (the draws under one pushed clip boundary, and
// those under none) and counts the pixels each pass draws: with the regions clipped, a pixel is
// drawn by two passes only on the edge between their regions.
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qeldisplay/QelDbDispRep.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
const wchar_t* const kPicture = L"C:\\out\\house-priorities-plan.bmp";

// The device-context stream that draws only the lines of one region pass (all of them with
// `only` -2); pass -1 is what is drawn under no boundary. Passes count the outermost pushes.
class PassStream : public ZevaDbGDIStream {
public:
    PassStream(KvDbDatabase* db, CDC* dc, RECT* rect, int only) : ZevaDbGDIStream(db, dc, rect), mOnly(only) {}
    int passes() const { return mPasses; }
    /// The edges of the boundaries pushed, in device coordinates.
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> edges;
    /// The model-to-device transformation (set after init).
    KvGeMatrix3d toDevice;
    void pushClipBoundary(KvGiClipBoundary* boundary) override {
        if (boundary != nullptr && mDepth++ == 0) mCurrent = mPasses++;
        if (boundary != nullptr) noteEdges(*boundary);
        ZevaDbGDIStream::pushClipBoundary(boundary);
    }
    void popClipBoundary() override {
        if (mDepth > 0 && --mDepth == 0) mCurrent = -1;
        ZevaDbGDIStream::popClipBoundary();
    }
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override {
        if (mOnly == -2 || mOnly == mCurrent) ZevaDbGDIStream::streamWcs(start, end);
    }
    using ZevaDbGDIStream::streamWcs;
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                        double angle) override {
        if (mOnly == -2 || mOnly == mCurrent) ZevaDbGDIStream::streamWcsHatch(loops, pattern, scale, angle);
    }

private:
    void noteEdges(const KvGiClipBoundary& b) {
        KvGeVector3d n = b.normal.length() > 1e-12 ? b.normal.normal() : KvGeVector3d(0, 0, 1);
        const KvGeMatrix3d toWorld =
            (KvGeMatrix3d().setToWorldToPlane(KvGePlane(b.point, n)) * b.xToClipSpace).inverse();
        for (size_t i = 0, j = b.points.size() - 1; b.points.size() >= 3 && i < b.points.size(); j = i++)
            edges.emplace_back(toDevice * (toWorld * KvGePoint3d(b.points[j].x, b.points[j].y, 0)),
                               toDevice * (toWorld * KvGePoint3d(b.points[i].x, b.points[i].y, 0)));
    }
    int mOnly;
    int mPasses = 0, mDepth = 0, mCurrent = -1;
};

struct PlanObject {
    KvDbEntity* entity;
    const QelDbDispRep* rep; // null: the roof, drawn by its German roof plan
};

// A memory picture of the plan's size, white.
struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    CRect rect{0, 0, kWidth, kHeight};
    Canvas() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(&rect, RGB(255, 255, 255));
    }
    ~Canvas() { dc.SelectObject(old); }
    bool drawn(int x, int y) const { return dc.GetPixel(x, y) != RGB(255, 255, 255); }
};

// Draws the objects into the canvas (only the pass `only`, -2 for all); the number of passes.
// `edges` gets the device edges of the boundaries pushed.
int drawPlan(KvDbDatabase* db, const std::vector<PlanObject>& objects, Canvas& canvas, int only,
             std::vector<std::pair<KvGePoint3d, KvGePoint3d>>* edges = nullptr, std::vector<int>* owners = nullptr) {
    KvArray<KvDbObject*> fitted;
    for (const PlanObject& o : objects) fitted.append(o.entity);
    PassStream stream(db, &canvas.dc, &canvas.rect, only);
    if (!stream.init(RGB(255, 255, 255), nullptr, fitted, nullptr)) return 0;
    stream.toDevice = stream.currentTransform();
    JnDbRoofReprDataManager& roofs = JnDbRoofReprDataManager::instance();
    for (size_t i = 0; i < objects.size(); ++i) {
        const PlanObject& o = objects[i];
        stream.pushObject(o.entity);
        if (o.rep == nullptr) {
            const QelDbDispRep plain;
            roofs.drawRoofPlan(QelDbRoof::cast(o.entity), &plain, &stream);
        } else {
            std::unique_ptr<QelDbDispProps> props(o.rep->createNewDispProps());
            std::unique_ptr<QelDispRepTData> data(o.rep->createTransientData());
            data->setEntity(o.entity);
            data->setStream(&stream);
            data->setDispProps(props.get());
            if (o.rep->preDraw(&stream, data.get()) == Korv::eOk) {
                o.rep->draw(&stream, data.get());
                o.rep->postDraw(&stream, data.get());
            }
        }
        stream.popObject();
        if (owners != nullptr) owners->resize(static_cast<size_t>(stream.passes()), static_cast<int>(i));
    }
    if (edges != nullptr) *edges = stream.edges;
    return stream.passes();
}

// The pixels within one pixel of the boundaries' edges: lines along a region's edge belong to
// both regions it parts, and a line crossing it ends on it in both.
std::vector<bool> edgePixels(const std::vector<std::pair<KvGePoint3d, KvGePoint3d>>& edges) {
    std::vector<bool> near(static_cast<size_t>(kWidth * kHeight), false);
    for (const auto& [a, b] : edges) {
        const int steps = 1 + static_cast<int>(4 * a.distanceTo(b));
        for (int k = 0; k <= steps; ++k) {
            const KvGePoint3d p = a + (b - a) * (static_cast<double>(k) / steps);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = static_cast<int>(std::floor(p.x)) + dx, y = static_cast<int>(std::floor(p.y)) + dy;
                    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) near[static_cast<size_t>(y * kWidth + x)] = true;
                }
        }
    }
    return near;
}

void planPicture() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) {
        kvutPrintf(L"PRIOPLANPICTURE: no drawing.\n");
        return;
    }
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    const ZevaDbDispRepWallPlan wallPlan;
    const ZevaDbDispRepWindowPlan windowPlan;
    const ZevaDbDispRepDoorPlan doorPlan;
    const ZevaDbDispRepWindowAssemblyPlan assemblyPlan;
    // Marked first (the marker is written to objects not open here), then opened for the drawing.
    KvDbObjectIdArray marked;
    std::vector<std::pair<KvDbObjectId, const QelDbDispRep*>> planned;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvRxClass* cls = o->isA();
        o->close();
        const QelDbDispRep* rep = nullptr;
        if (cls == QelDbWall::desc()) rep = &wallPlan;
        if (cls == QelDbWindow::desc()) rep = &windowPlan;
        if (cls == QelDbDoor::desc()) rep = &doorPlan;
        if (cls == QelDbWindowAssembly::desc()) rep = &assemblyPlan;
        if (rep == nullptr && cls != QelDbRoof::desc()) continue;
        if (rep != nullptr) marked.append(ids[i]);
        planned.emplace_back(ids[i], rep);
    }
    JnDbRoofReprDataManager& roofs = JnDbRoofReprDataManager::instance();
    kvutPrintf(L"Marked for the German representation: %d object(s), status %d\n", marked.length(),
               static_cast<int>(roofs.setRepAccToGermanStd(marked)));
    std::vector<PlanObject> objects;
    for (const auto& [id, rep] : planned) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) == Korv::eOk) objects.push_back({e, rep});
    }

    Canvas whole;
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> edges;
    std::vector<int> owners;
    const int passes = drawPlan(db, objects, whole, -2, &edges, &owners);
    const std::vector<bool> onEdges = edgePixels(edges);
    int pixels = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels += whole.drawn(x, y) ? 1 : 0;
    // Device y counts downwards: the rows are written in turn, so that north is up.
    Canvas upright;
    for (int y = 0; y < kHeight; ++y) upright.dc.BitBlt(0, kHeight - 1 - y, kWidth, 1, &whole.dc, 0, y, SRCCOPY);
    const bool written = pixels > 0 && QzDbUtils::writeDCToDIB(kPicture, &upright.dc, upright.rect);

    // Per object, how many of its region passes drew each pixel (what is drawn under no boundary
    // is counted with no object): two objects may well draw the same line.
    std::vector<std::vector<int>> times(objects.size(), std::vector<int>(static_cast<size_t>(kWidth * kHeight), 0));
    int alone = 0;
    for (int pass = -1; pass < passes; ++pass) {
        Canvas one;
        (void)drawPlan(db, objects, one, pass);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (one.drawn(x, y)) {
                    ++alone;
                    if (pass >= 0)
                        ++times[static_cast<size_t>(owners[static_cast<size_t>(pass)])]
                               [static_cast<size_t>(y * kWidth + x)];
                }
    }
    int twice = 0, twiceInside = 0;
    for (const std::vector<int>& counts : times)
        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i] > 1) {
                ++twice;
                if (!onEdges[i]) ++twiceInside;
            }
    for (const PlanObject& o : objects) o.entity->close();
    kvutPrintf(L"German plan picture: %d object(s), %d region pass(es), %d pixel(s) in %d x %d\n",
               static_cast<int>(objects.size()), passes, pixels, kWidth, kHeight);
    kvutPrintf(L"German plan passes alone: %d pixel(s); drawn by more than one pass of an object: %d, %d of them "
               L"off the regions' edges\n",
               alone, twice, twiceInside);
    kvutPrintf(written ? L"Written: %ls\n" : L"Not written: %ls\n", kPicture);
}

} // namespace

void priorityPlanPicture() { planPicture(); }

// Grid-assembly additions: cut lines and their filing, the window assembly's rise and
// frame box, and the projection of a body onto the ZX plane.
#include <algorithm>
#include <cmath>
#include <memory>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbWindow.h"
#include "qelprofile/QelGeRing.h"
#include "QelArchInternal.h"

void QelWallCutLine::evaluate(double /*height*/, double length) {
    for (KvGePoint2d& p : mPoints) p.x = std::min(std::max(p.x, 0.0), length);
}

std::vector<KvGePoint2d> QelWallCutLine::vertices(int mode) const {
    return mode == 2 ? mPoints : std::vector<KvGePoint2d>();
}

Korv::ErrorStatus QelDbGridAssembly::setCutLine(bool top, const QelWallCutLine* line) {
    if (line != nullptr && line->points().size() < 2) return Korv::eBadInput;
    assertWriteEnabled();
    (top ? mHasTop : mHasBottom) = line != nullptr;
    (top ? mTop : mBottom) = line != nullptr ? *line : QelWallCutLine();
    return Korv::eOk;
}

namespace qelarch {
void writeCutLine(KvDbDwgFiler* f, const QelWallCutLine* line) {
    const std::vector<KvGePoint2d> none;
    const std::vector<KvGePoint2d>& pts = line != nullptr ? line->points() : none;
    f->writeBool(line != nullptr);
    f->writeInt32(static_cast<Korv::Int32>(pts.size()));
    for (const KvGePoint2d& p : pts) {
        f->writeDouble(p.x);
        f->writeDouble(p.y);
    }
}

Korv::ErrorStatus readCutLine(KvDbDwgFiler* f, QelWallCutLine& line, bool& present) {
    Korv::Int32 n = 0;
    f->readBool(&present);
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    std::vector<KvGePoint2d> pts(static_cast<size_t>(n));
    for (KvGePoint2d& p : pts) {
        f->readDouble(&p.x);
        f->readDouble(&p.y);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Korv::eFileCorrupt;
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    line = QelWallCutLine(std::move(pts));
    return Korv::eOk;
}

Korv::ErrorStatus projectBodyToZX(const Volumod::Body& body, QelGeProfile& profile) {
    profile.removeAllRings();
    if (body.isNull()) return Korv::eBadInput;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (std::fabs(f->plane().normal().y) < 1e-9) continue; // seen edge-on from the front
        std::vector<std::vector<Volumod::Edge*>> loops;
        if (f->extractAllLoops(loops) < 1 || loops.empty() || loops[0].size() < 3) continue;
        KvArray<KvGePoint2d> pts;
        for (const Volumod::Edge* e : loops[0]) pts.append(KvGePoint2d(e->point().x, e->point().z));
        auto ring = std::make_unique<QelGeRing>(pts);
        if (std::fabs(ring->area()) < 1e-12) continue;
        ring->setOrientation(true);
        QelGeProfile face;
        if (face.appendRing(ring.release()) != Korv::eOk) continue;
        if (profile.isEmpty()) {
            profile = face;
            continue;
        }
        std::unique_ptr<QelGeProfile> united(profile.unite(face));
        if (united != nullptr) profile = *united;
    }
    return Korv::eOk;
}
} // namespace qelarch

Korv::ErrorStatus QelDbWindowAssembly::setWidth(double width) {
    if (!std::isfinite(width) || width <= 0.0) return Korv::eBadInput;
    const KvGeMatrix3d ecs = getEcs();
    return setBaseline(startPoint(), ecs * KvGePoint3d(width, 0, 0));
}

Korv::ErrorStatus QelDbWindowAssembly::setRise(double rise) {
    if (!std::isfinite(rise) || rise < 0.0) return Korv::eBadInput;
    assertWriteEnabled();
    mRise = rise;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWindowAssembly::assemblyBody(double scale, int flags, Volumod::Body& body) const {
    body.init(true);
    if (scale != 1.0 || flags != 0) return Korv::eBadInput;
    double depth = this->depth();
    QelDbWindowAssemblyStyle* style = nullptr;
    if (!styleId().isNull() && kvdbOpenObject(style, styleId(), KvDb::kForRead) == Korv::eOk) {
        if (style->frameDepth() > 0.0) depth = style->frameDepth();
        style->close();
    }
    body = Volumod::Body::box(Volumod::Point3d(0, -depth / 2.0, 0), Volumod::Vector3d(chordLength(), depth, height()));
    return body.isNull() ? Korv::eModelerFailed : Korv::eOk;
}

// Framework objects explode into what their display draws: lines, arcs, circles,
// texts, the edges of bodies and shells and the loops of hatches, with the
// colour and layer the display drew them in.
#include <cmath>
#include <set>

#include "kvdb/KvDbEntities.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDbDispRep.h"
#include "volumod/Body.h"

namespace {

// Turns what a framework object draws through its display into entities.
class ExplodeStream : public QelStreamKorv {
public:
    explicit ExplodeStream(KvArray<void*>& out) : mOut(out) {}
    // Lines, arcs, circles and hatches become entities as far as the pushed clip boundaries
    // keep them, so that an object drawn once per region comes out once.
    void streamWcs(const KvGePoint3d& a, const KvGePoint3d& b) override {
        clipLine(a, b, [this](const KvGePoint3d& s, const KvGePoint3d& e) {
            if (!s.isEqualTo(e)) add(new (std::nothrow) KvDbLine(s, e));
        });
    }
    void streamWcsPolyline(const KvArray<KvGePoint3d>& pts, bool closed, int) override {
        for (int i = 0; i + 1 < pts.length(); ++i) streamWcs(pts[i], pts[i + 1]);
        if (closed && pts.length() > 2) streamWcs(pts.last(), pts.first());
    }
    void streamWcsCircle(const KvGePoint3d& c, double r, const KvGeVector3d& n) override {
        clipCircle(c, r, n, [&](const KvGePoint3d& s, const KvGePoint3d& e, bool full) {
            if (full) add(new (std::nothrow) KvDbCircle(c, n, r));
            else addArc(c, r, n, s, e);
        });
    }
    void streamWcsArc(const KvGePoint3d& c, double r, const KvGeVector3d& n, const KvGePoint3d& s,
                      const KvGePoint3d& e) override {
        clipArc(c, r, n, s, e, [&](const KvGePoint3d& from, const KvGePoint3d& to, bool full) {
            if (full) add(new (std::nothrow) KvDbCircle(c, n, r));
            else addArc(c, r, n, from, to);
        });
    }
    void streamWcsText(const KvGePoint3d& p, const wchar_t* text, double h, const KvGeVector3d& d) override {
        add(new (std::nothrow) KvDbText(p, text, KvDbObjectId(), h, std::atan2(d.y, d.x)));
    }
    void streamWcsShell(const KvArray<KvGePoint3d>& pts, const KvArray<int>& faces, KvGiVisibility) override {
        for (int i = 0; i < faces.length();) {
            int n = std::abs(faces[i]);
            KvArray<KvGePoint3d> loop;
            for (int k = 1; k <= n && i + k < faces.length(); ++k)
                if (faces[i + k] >= 0 && faces[i + k] < pts.length()) loop.append(pts[faces[i + k]]);
            streamWcsPolyline(loop, true, 0);
            i += n + 1;
        }
    }
    void streamWcs(const KvArray<KvGePoint3d>& pts, const KvArray<int>& faces, int) override {
        streamWcsShell(pts, faces, kKvGiVisible);
    }
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap*) override {
        std::set<const Volumod::Edge*> done;
        for (Volumod::Face* f = body.faceList(); f; f = f->next()) {
            Volumod::Edge* e = f->edgeLoop();
            for (int i = 0; i < f->edgeCount() && e; ++i, e = e->next()) {
                if (e->isBridge() || done.count(e->partner())) continue;
                done.insert(e);
                streamWcs(e->point(), e->endPoint());
            }
        }
    }
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t*, double, double) override {
        for (const auto& l : clipLoops(loops)) {
            KvArray<KvGePoint3d> pts;
            for (const KvGePoint3d& p : l) pts.append(p);
            streamWcsPolyline(pts, true, 0);
        }
    }

private:
    void addArc(const KvGePoint3d& c, double r, const KvGeVector3d& n, const KvGePoint3d& s, const KvGePoint3d& e) {
        double a1 = std::atan2(s.y - c.y, s.x - c.x), a2 = std::atan2(e.y - c.y, e.x - c.x);
        if (n.z < 0) std::swap(a1, a2);
        if (a1 < 0) a1 += 2 * M_PI;
        if (a2 < 0) a2 += 2 * M_PI;
        add(new (std::nothrow) KvDbArc(c, r, a1, a2));
    }
    void add(KvDbEntity* e) {
        if (!e) return;
        int c = currentColor();
        if (c != KVDB_COLOR_BYLAYER) (void)e->setColorIndex(c, false);          // values of a valid entity: accepted
        if (!currentLayer().isNull()) (void)e->setLayer(currentLayer(), false); // values of a valid entity: accepted
        mOut.append(e);
    }
    KvArray<void*>& mOut;
};

} // namespace

namespace qeldisplay {

// The explode of framework objects: what their display draws.
[[nodiscard]] Korv::ErrorStatus explodeThroughDisplay(const KvDbEntity* entity, KvArray<void*>& pieces) {
    KvRxClass* framework = kvrxFindKvRxClass(L"QelDbEntity");
    if (!entity || !framework || !entity->isKindOf(framework) || !QelStreamKorv::dispRepHook())
        return Korv::eNotApplicable;
    KvArray<void*> out;
    ExplodeStream stream(out);
    stream.setDatabase(entity->database());
    stream.stream(entity);
    if (out.isEmpty()) return Korv::eNotApplicable;
    pieces.append(out);
    return Korv::eOk;
}

} // namespace qeldisplay

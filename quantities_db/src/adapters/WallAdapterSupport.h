#pragma once
// What the wall adapter's measures share: the cache texts, the wall style held open for
// read for one scope, the host's component edges, body lists and swept components.
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGeCurve2d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "mfcx/CString.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"

namespace wallsupport {

// How far a face of a curved wall's faceted body may turn off the radial direction and
// still count as a face of the wall's side (10 degrees).
constexpr double kFacetAngle = Volumod::kPi / 18.0;

// The operation's name followed by the letters of each set switch, in parameter order.
inline CString cacheText(const wchar_t* name, std::initializer_list<std::pair<bool, const wchar_t*>> switches) {
    CString text(name);
    for (const auto& [on, letters] : switches)
        if (on) text += letters;
    return text;
}

// The wall's style open for read while the scope lasts.
class StyleRead {
public:
    // A wall drawn without a style keeps its own components and is measured by them: it reads
    // as no style (null) with status eOk. A style that is named but cannot be opened is an error.
    explicit StyleRead(const QelDbWall* wall) {
        if (wall->styleId().isNull()) return;
        mStatus = kvdbOpenObject(mStyle, wall->styleId(), KvDb::kForRead);
        if (mStatus != Korv::eOk) mStyle = nullptr;
    }
    ~StyleRead() {
        if (mStyle != nullptr) (void)mStyle->close();
    }
    StyleRead(const StyleRead&) = delete;
    StyleRead& operator=(const StyleRead&) = delete;
    Korv::ErrorStatus status() const { return mStatus; }
    QelDbWallStyle* style() const { return mStyle; }

private:
    QelDbWallStyle* mStyle = nullptr;
    Korv::ErrorStatus mStatus = Korv::eOk;
};

// The wall's components as its style gave them (the wall keeps its style's components;
// a style without any leaves the wall its own).
inline int componentCount(const QelDbWall* wall) { return static_cast<int>(wall->components().size()); }

// The host's plan edge of a component (wall coordinates); null when it has none.
inline std::unique_ptr<KvGeCurve2d> componentEdge(const QelDbWall* wall, int index, bool leftSide, double height) {
    return std::unique_ptr<KvGeCurve2d>(wall->componentEdge(index, leftSide, 0.0, 1.0, height));
}

// The plan points as a 3D segment at z 0, moved by m.
inline KvGeLineSeg3d edgeLine(const KvGePoint2d& start, const KvGePoint2d& end, const KvGeMatrix3d& m) {
    KvGePoint3d s(start.x, start.y, 0.0), e(end.x, end.y, 0.0);
    s.transformBy(m);
    e.transformBy(m);
    return KvGeLineSeg3d(s, e);
}

inline void freeList(KvArray<void*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) delete static_cast<Volumod::Body*>(bodies[i]);
    bodies.removeAll();
}

inline void freeList(QzArray<Volumod::Body*>& bodies) {
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) delete bodies[i];
    bodies.RemoveAll();
}

// Component bodies with their component numbers, deleted when the scope ends.
struct OwnedBodies {
    QzArray<Volumod::Body*> list;
    KvArray<int> numbers;
    OwnedBodies() = default;
    OwnedBodies(const OwnedBodies&) = delete;
    OwnedBodies& operator=(const OwnedBodies&) = delete;
    ~OwnedBodies() { freeList(list); }
};

// The components a sweep (`sweeps`) or a replacing body modifier (`bodies`) reshapes, each
// once, in the order the wall lists the modifiers.
inline std::vector<int> sweptComponents(const QelDbWall* wall, bool sweeps = true, bool bodies = true) {
    std::vector<int> result;
    for (int m = 0; m < wall->numBodyModifiers(); ++m) {
        const QelBodyModifier* mod = wall->bodyModifier(m);
        if (mod == nullptr) continue;
        const bool counts = mod->isSweep() ? sweeps : (bodies && mod->opCode == QelBodyModifier::kReplace);
        if (!counts) continue;
        const int k = wall->componentIndexOfId(mod->componentId);
        if (k < 0) continue;
        bool known = false;
        for (int s : result) known = known || s == k;
        if (!known) result.push_back(k);
    }
    return result;
}

} // namespace wallsupport

namespace wallsupport {
// The displayed-geometry cut of the bodies; false when the modeler refused it (the bodies are
// then left uncut, and measuring them would overstate the wall: the caller fails).
[[nodiscard]] bool displayedCut(const QelDbWall* wall, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers);
// Walks the wall's anchored objects (leaving out those `skip` names): each must open for
// read as an opening or a window assembly, else false; with `cutAgain` the displayed-geometry
// cut runs once more for each of them, and a refused cut is false too.
bool walkAnchoredObjects(const QelDbWall* wall, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers, bool cutAgain,
                         const std::function<bool(const KvDbObjectId&)>& skip);
// Moves the host's bodies into world coordinates and appends each present, non-empty one
// with its position as component number; the others are freed. The host list is emptied.
void collectBodies(KvArray<void*>& host, const KvGeMatrix3d* toWorld, QzArray<Volumod::Body*>& bodies,
                   KvArray<int>& numbers);
// Unites into `united` the present, non-empty bodies in their order (with `numbers`, only those
// of component `only`). A failing union throws; `united` then holds what was united before it.
void uniteInto(Volumod::Body& united, const QzArray<Volumod::Body*>& bodies, const KvArray<int>* numbers = nullptr,
               int only = -1);
// A dormer wall's bodies (world coordinates) cut by its dormer's planes, as the wall stands and
// is drawn (the host's wall is a blank as high as the dormer's highest wall); other walls and a
// failing cut leave them as they were.
void cutByDormerPlanes(QelDbWall* wall, QzArray<Volumod::Body*>& bodies);
} // namespace wallsupport

#include "kvge/KvGePlane.h"
#include "kvge/KvGeTol.h"

namespace wallsupport {
// The face's reference plane: its normal through the centre of its bounding box, that
// centre projected onto the face's plane unless it lies within 2e-6 of it.
KvGePlane facePlane(Volumod::Face* face);
// Both ends of the edge lie on the plane.
bool liesOn(const KvGeLineSeg3d& edge, const KvGePlane& plane, const KvGeTol& tol);
// Sorts a face of a curved wall radially about the centre: 1 convex (normal away from the
// centre), 2 concave, 0 neither (not vertical, or off radial). The relaxed sides accept
// facets up to 10 degrees off radial.
int radialSide(Volumod::Face* face, const KvGePoint3d& centre, bool convexRelaxed, bool concaveRelaxed,
               const KvGeTol& tol);
// Whether the face's normal is horizontal.
bool isVertical(const KvGeVector3d& normal);
// Appends the body's faces whose reference plane has the normal and holds the edge
// (each face once).
void facesOnEdge(const Volumod::Body& body, const KvGeLineSeg3d& edge, const KvGeVector3d& normal, const KvGeTol& tol,
                 QzArray<Volumod::Face*>& list);
// The edge moved outward along the normal by the body's size and back onto the body: where
// a side face lies when the side was cut back from the style's edge.
KvGeLineSeg3d edgeMovedOntoBody(const Volumod::Body& body, const KvGeLineSeg3d& edge, const KvGeVector3d& normal);
// The midpoint of a segment.
KvGePoint3d midpoint(const KvGeLineSeg3d& edge);

// A vertical face of a curved wall's faceted body taken on the arc it stands for: the body's
// arcs are chords, so a face's own area falls short of the wall's curved face and the body
// misses (convex side) or keeps too much (concave side) of the segment between chord and arc.
struct ArcFace {
    double area = 0.0;          // the face unrolled onto the cylinder, each point by its angle
    double segmentVolume = 0.0; // between the face's plane and the cylinder: + convex, - concave
    double length = 0.0;        // the outer loop's extent along the arc
};
// The face on the cylinder about the vertical axis through `centre` of the radius (0 or less:
// the face's farthest vertex from the axis, on the arc for the body's chord facets). A face
// that stands on no chord of that cylinder (horizontal, through the axis) keeps its area.
ArcFace onArc(const Volumod::Face* face, const KvGePoint3d& centre, double radius = 0.0);
// The point of the cylinder of radius r about the vertical axis through `centre` that the face
// point p (the start of `after`, the end of `before`, both edges of the face's loop) stands for:
// along the plane of the face across the wall where an upright edge at p meets one (a jamb),
// else straight out from the axis. Plan coordinates.
KvGePoint2d pointOnArc(const Volumod::Point3d& p, const Volumod::Edge* before, const Volumod::Edge* after,
                       const KvGePoint3d& centre, double r);
// The farthest vertex of the face from the vertical axis through `centre`.
double faceRadius(const Volumod::Face* face, const KvGePoint3d& centre);
// What `part` of a curved wall's faceted body lacks (+) or holds too much (-) against the
// arcs: the segment of each of its side faces, on the radius of the face of `whole` in the
// same plane (a part cut out of a facet has no corner on the arc).
double segmentVolume(const Volumod::Body& part, const Volumod::Body& whole, const KvGePoint3d& centre);
} // namespace wallsupport

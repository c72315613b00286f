// Hands a modeler body's polygons and edges to the OpenGL stream, with the
// face colour pushed as the stream's colour modes say.
#include <vector>

#include "ZevaQuantitiesUi/ZevaUiOpenGLStream.h"
#include "qelbase/QelDiagnostic.h"

namespace {

// What a colour push pushed, so that it is undone in kind.
enum Pushed { kPushedNothing = 0, kPushedIndex = 1, kPushedTrue = 2, kPushedProps = 3 };

int faceColorOf(Volumod::Edge* edges[], int count) {
    if (edges == nullptr || count < 1 || edges[0] == nullptr || edges[0]->face() == nullptr) return Volumod::kNoColor;
    return edges[0]->face()->color();
}

} // namespace

QzUiDrawGLGeom::QzUiDrawGLGeom(ZevaUiOpenGLStream* stream, bool world, QelStreamColorToPropsMap* map)
    : targetStream(stream), worldCoordinates(world), colorMap(map) {}

int QzUiDrawGLGeom::push(int mode, int color) {
    switch (mode) {
    case 1: targetStream->pushColor(color); return kPushedIndex;
    case 2: targetStream->pushTrueColor(color); return kPushedTrue;
    case 3: {
        QelStreamEntProps props;
        if (colorMap == nullptr || !colorMap->lookup(color, props)) return kPushedNothing;
        targetStream->pushEntityProps(props);
        return kPushedProps;
    }
    default: return kPushedNothing;
    }
}

void QzUiDrawGLGeom::pop(int pushed) {
    switch (pushed) {
    case kPushedIndex: targetStream->popColor(); break;
    case kPushedTrue: targetStream->popTrueColor(); break;
    case kPushedProps: targetStream->popEntityProps(); break;
    default: break;
    }
}

void QzUiDrawGLGeom::outputTriangle(Volumod::Edge* edges[], int count) {
    // Any number of vertices is taken (the buffers grow with the polygon).
    if (targetStream == nullptr || edges == nullptr || count < 3) return;
    for (int j = 0; j < count; ++j)
        if (edges[j] == nullptr || edges[j]->vertex() == nullptr) return;
    const int pushed = push(targetStream->faceColorMode(), faceColorOf(edges, count));
    std::vector<KvGePoint3d> vertices(static_cast<size_t>(count));
    std::vector<int> faceList(static_cast<size_t>(count) + 1);
    std::vector<unsigned char> visibility(static_cast<size_t>(count));
    faceList[0] = count;
    for (int j = 0; j < count; ++j) {
        const Volumod::Point3d p = edges[j]->point();
        vertices[j] = KvGePoint3d(p.x, p.y, p.z);
        faceList[j + 1] = j;
        if (edges[j]->next() != edges[(j + 1) % count] || edges[j]->isBridge()) visibility[j] = kKvGiInvisible;
        else if (edges[j]->isApprox()) visibility[j] = kKvGiSilhouette;
        else visibility[j] = kKvGiVisible;
    }
    KvGiEdgeData edgeData;
    edgeData.visibility = visibility.data();
    if (worldCoordinates) {
        targetStream->streamShellWcs(count, vertices.data(), count + 1, faceList.data(), &edgeData, nullptr, nullptr,
                                     nullptr, true);
    } else {
        KvArray<KvGePoint3d> pts;
        KvArray<int> list;
        for (const KvGePoint3d& v : vertices) pts.append(v);
        for (int i : faceList) list.append(i);
        targetStream->streamShell(pts, list, kKvGiVisible);
    }
    pop(pushed);
}

void QzUiDrawGLGeom::outputTriStrip(Volumod::Vertex*[], int) { qelDiagnostic(L"__UiDrawGLGeom::outputTriStrip()"); }

void QzUiDrawGLGeom::outputPolyline(Volumod::Edge* edges[], const Volumod::Point3d* points, const void*, int count,
                                    bool closed, bool draw) {
    if (!draw || targetStream == nullptr || points == nullptr || count < 2) return;
    auto line = [&](const Volumod::Point3d& a, const Volumod::Point3d& b) {
        const KvGePoint3d from(a.x, a.y, a.z), to(b.x, b.y, b.z);
        if (worldCoordinates) targetStream->streamWcs(from, to);
        else targetStream->stream(from, to);
    };
    if (count == 2) {
        // Edge colour mode 0 pushes the colour as an index colour, as mode 1 does.
        const int mode = targetStream->edgeColorMode() == 0 ? 1 : targetStream->edgeColorMode();
        const int pushed = push(mode, faceColorOf(edges, count));
        line(points[0], points[1]);
        pop(pushed);
        return;
    }
    for (int i = 0; i + 1 < count; ++i) line(points[i], points[i + 1]);
    if (closed) line(points[count - 1], points[0]);
}

void QzUiDrawGLGeom::outputArc(const Volumod::Point3d&, double, double, double, bool) {
    qelDiagnostic(L"__UiDrawGLGeom::outputArc()");
}

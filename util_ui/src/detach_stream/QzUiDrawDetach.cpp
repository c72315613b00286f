/// \file The hidden-line and triangle callback of the detach: modeler output into a stream.
#include "ZevaUtilUi/QzUiDrawDetach.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaUtilUi/ZevaUiStreamDetach.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDiagnostic.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelStreamKorv.h"

namespace {

KvGePoint3d qddPoint(const Volumod::Point3d& p) { return KvGePoint3d(p.x, p.y, p.z); }

// The five items the detach stream attaches to a body's faces, read back.
struct QddFaceAttributes {
    bool present = false;
    KvDbObjectId layer, linetype, source;
    double linetypeScale = 1.0;
    KvCmColor colour;
};

QddFaceAttributes qddRead(const Volumod::Edge* edge) {
    QddFaceAttributes out;
    const resbuf* rb = edge != nullptr && edge->face() != nullptr ? edge->face()->attribute() : nullptr;
    if (rb == nullptr) return out;
    const resbuf* items[5] = {};
    for (int i = 0; i < 5 && rb != nullptr; ++i, rb = rb->rbnext) items[i] = rb;
    if (items[4] == nullptr) return out; // not a chain of the detach stream
    out.present = true;
    out.layer.setFromOldId(items[0]->resval.mnInt64);
    out.linetype.setFromOldId(items[1]->resval.mnInt64);
    out.linetypeScale = items[2]->resval.rreal;
    out.source.setFromOldId(items[3]->resval.mnInt64);
    if (items[4]->restype == RTSTR && items[4]->resval.rstring != nullptr)
        (void)QzDbUtils::stringToKvCmColor(CString(items[4]->resval.rstring), out.colour);
    return out;
}

void qddPushColour(QelStreamKorv* stream, const KvCmColor& colour) {
    if (colour.isByColor()) stream->pushTrueColor((colour.red() << 16) | (colour.green() << 8) | colour.blue());
    else stream->pushColor(colour.colorIndex());
}

void qddPopColour(QelStreamKorv* stream, const KvCmColor& colour) {
    if (colour.isByColor()) stream->popTrueColor();
    else stream->popColor();
}

} // namespace

QzUiDrawDetach::QzUiDrawDetach(QelStreamKorv* stream, bool worldCoordinates, QelStreamColorToPropsMap* colourMap,
                               const KvGeMatrix3d& transform)
    : mStream(stream), mWorldCoordinates(worldCoordinates), mColourMap(colourMap), mTransform(transform) {
    const std::wstring label = QelResMgr::getString(L"ZevaUtilUi", 5038);
    (void)kvedSetStatusBarProgressMeter(label.c_str(), 0, kProgressRange);
}

QzUiDrawDetach::~QzUiDrawDetach() = default;

void QzUiDrawDetach::step() {
    mProgress = (mProgress + 1) % kProgressRange;
    (void)kvedSetStatusBarProgressMeterPos(mProgress);
}

void QzUiDrawDetach::segment(const KvGePoint3d& a, const KvGePoint3d& b) {
    if (mWorldCoordinates) mStream->streamWcs(a, b);
    else mStream->stream(a, b);
}

void QzUiDrawDetach::outputPolyline(Volumod::Edge* edges[], const Volumod::Point3d* points, const void*, int count,
                                    bool closed, bool draw) {
    if (!draw || mStream == nullptr || points == nullptr || count < 2) return;
    step();
    Volumod::Edge* first = edges != nullptr ? edges[0] : nullptr;
    const QddFaceAttributes attributes = qddRead(first);
    if (attributes.present) {
        mStream->pushLayer(attributes.layer);
        mStream->pushLinetype(attributes.linetype);
        mStream->pushLinetypeScale(attributes.linetypeScale);
        if (mStream->isA() == kvrxFindKvRxClass(L"ZevaUiStreamDetach"))
            static_cast<ZevaUiStreamDetach*>(mStream)->setSourceId(attributes.source);
    }
    if (count == 2) {
        const int mode = mStream->edgeColorMode();
        bool pushedProps = false;
        if (mode == 0 || mode == 1) qddPushColour(mStream, attributes.colour);
        else if (mode == 2) mStream->pushTrueColor(first != nullptr ? first->color() : 0);
        else if (mode == 3 && mColourMap != nullptr && first != nullptr) {
            QelStreamEntProps props;
            if (mColourMap->lookup(first->color(), props)) {
                mStream->pushEntityProps(props);
                pushedProps = true;
            }
        }
        KvGePoint3d a = qddPoint(points[0]), b = qddPoint(points[1]);
        // A piece longer than its model edge is a numerical overshoot: the edge's own ends hold.
        if (first != nullptr && first->partner() != nullptr &&
            a.distanceTo(b) - first->point().dist(first->partner()->point()) > 1e-4) {
            a = mTransform * qddPoint(first->point());
            b = mTransform * qddPoint(first->partner()->point());
        }
        segment(a, b);
        if (mode == 0 || mode == 1) qddPopColour(mStream, attributes.colour);
        else if (mode == 2) mStream->popTrueColor();
        else if (pushedProps) mStream->popEntityProps();
    } else {
        for (int i = 0; i + 1 < count; ++i) segment(qddPoint(points[i]), qddPoint(points[i + 1]));
        if (closed) segment(qddPoint(points[count - 1]), qddPoint(points[0]));
    }
    if (attributes.present) {
        mStream->popLinetypeScale();
        mStream->popLinetype();
        mStream->popLayer();
    }
}

void QzUiDrawDetach::outputTriangle(Volumod::Edge* edges[], int numEdges) {
    if (mStream == nullptr || edges == nullptr || numEdges < 3 || numEdges > 4 || edges[0] == nullptr) return;
    const Volumod::Face* face = edges[0]->face();
    const int colour = face != nullptr ? face->color() : 0;
    const int mode = mStream->faceColorMode();
    const QddFaceAttributes attributes = qddRead(edges[0]);
    if (attributes.present) mStream->pushLayer(attributes.layer);
    bool pushedProps = false;
    if (mode != 0) {
        step();
        if (mode == 1) mStream->pushColor(colour);
        else if (mode == 2) mStream->pushTrueColor(colour);
        else if (mode == 3 && mColourMap != nullptr) {
            QelStreamEntProps props;
            if (mColourMap->lookup(colour, props)) {
                mStream->pushEntityProps(props);
                pushedProps = true;
            }
        }
    }
    KvGePoint3d vertices[4];
    unsigned char visibility[4] = {};
    int faceList[5] = {numEdges, 0, 1, 2, 3};
    for (int i = 0; i < numEdges; ++i) {
        vertices[i] = qddPoint(edges[i]->point());
        const Volumod::Edge* next = edges[(i + 1) % numEdges];
        const bool real = edges[i]->next() == next && !edges[i]->isBridge();
        visibility[i] = real ? (edges[i]->isApprox() ? 2 : 1) : 0;
    }
    KvGiEdgeData edgeData;
    edgeData.visibility = visibility;
    if (mWorldCoordinates) {
        mStream->streamShellWcs(numEdges, vertices, numEdges + 1, faceList, &edgeData, nullptr, nullptr, nullptr, true);
    } else {
        KvArray<KvGePoint3d> points;
        KvArray<int> list;
        for (int i = 0; i < numEdges; ++i) points.append(vertices[i]);
        for (int i = 0; i <= numEdges; ++i) list.append(faceList[i]);
        mStream->streamShell(points, list);
    }
    if (mode == 1) mStream->popColor();
    else if (mode == 2) mStream->popTrueColor();
    else if (pushedProps) mStream->popEntityProps();
    if (attributes.present) mStream->popLayer();
}

// The detail is made of lines and triangles only: strips and arcs are reported and left out.
void QzUiDrawDetach::outputTriStrip(Volumod::Vertex*[], int) { qelNotImplemented(L"__UiDrawDetach::outputTriStrip()"); }
void QzUiDrawDetach::outputArc(const Volumod::Point3d&, double, double, double, bool) {
    qelNotImplemented(L"__UiDrawDetach::outputArc()");
}

void QzUiDrawDetach::finish() {
    while (mProgress <= kProgressRange) {
        (void)kvedSetStatusBarProgressMeterPos(mProgress);
        mProgress += 17636;
    }
    (void)kvedSetStatusBarProgressMeterPos(mProgress);
    kvedRestoreStatusBar();
}

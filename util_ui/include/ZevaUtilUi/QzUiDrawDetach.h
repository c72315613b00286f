#pragma once
/// \file The callback that takes what the solid modeler hands out while it draws a body (the
/// visible edges of a hidden-line drawing, or the faces of a triangulation) and draws it into a
/// graphics stream as lines and shells, with the layer, linetype, colour and source object that
/// the detach stream attached to each face. It runs the status-bar progress meter meanwhile.
#include "kvbase/export.h"
#include "kvge/KvGeMatrix3d.h"
#include "volumod/Body.h"

class QelStreamKorv;
class QelStreamColorToPropsMap;

class KV_EXPORT QzUiDrawDetach : public Volumod::OutputTriangleCallback, public Volumod::OutputPolylineCallback {
public:
    /// The meter's range while the modeler works (it cannot know how much output comes).
    static constexpr int kProgressRange = 123456;

    /// `stream` and `colourMap` are not owned; `worldCoordinates` routes the output through the
    /// stream's world operations. Starts the progress meter.
    QzUiDrawDetach(QelStreamKorv* stream, bool worldCoordinates, QelStreamColorToPropsMap* colourMap,
                   const KvGeMatrix3d& transform);
    ~QzUiDrawDetach() override;
    QzUiDrawDetach(const QzUiDrawDetach&) = delete;
    QzUiDrawDetach& operator=(const QzUiDrawDetach&) = delete;

    void outputTriangle(Volumod::Edge* edges[], int numEdges) override;
    void outputTriStrip(Volumod::Vertex* vertices[], int numVertices) override;
    void outputPolyline(Volumod::Edge* edges[], const Volumod::Point3d* points, const void* reserved, int count,
                        bool closed, bool draw) override;
    void outputArc(const Volumod::Point3d& centre, double radius, double startAngle, double endAngle,
                   bool draw) override;
    /// Runs the meter to its end and gives the status bar back.
    void finish();
    int progress() const { return mProgress; }

private:
    void step();
    void segment(const KvGePoint3d& a, const KvGePoint3d& b);

    int mProgress = 0;
    QelStreamKorv* mStream;
    bool mWorldCoordinates;
    QelStreamColorToPropsMap* mColourMap;
    KvGeMatrix3d mTransform;
};

#pragma once
/// \file The graphics stream that draws an entity into the OpenGL context current
/// on the calling thread (element sketches), and the adapter that hands a
/// modeler body's triangulation back to it.
#include "glx/gl.h"
#include "kvbase/export.h"
#include "kvdb/KvDbEntities.h"
#include "qelbase/QelStreamKorv.h"
#include "volumod/Body.h"

class KvDbDatabase;

class KV_EXPORT ZevaUiOpenGLStream : public QelStreamKorv {
public:
    KV_DECLARE_MEMBERS(ZevaUiOpenGLStream);
    /// For the run-time class: the base and empty extents only.
    ZevaUiOpenGLStream();
    /// Starts on the drawing's current layer and linetype; `lighting` turns
    /// OpenGL lighting back on after unlit lines.
    ZevaUiOpenGLStream(KvDbDatabase* db, bool lighting);
    ~ZevaUiOpenGLStream() override;

    using QelStreamKorv::stream;
    using QelStreamKorv::streamWcs;
    /// Draws the entity through the base; an exception inside is reported on the
    /// command line and not passed on (what was drawn stays drawn).
    void stream(const KvDbEntity* entity, bool pushEntProps) override;
    /// Filled: the body's polygons as one-face shells; else its edges.
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    /// One line; it joins a line loop that is open.
    void streamWcs(const KvGePoint3d& from, const KvGePoint3d& to) override;
    /// Filled: every outer face with its holes tessellated (odd winding) with its
    /// own normal; else every face as a line loop.
    void streamShellWcs(int numVertices, const KvGePoint3d* vertices, int faceListSize, const int* faceList,
                        const KvGiEdgeData* edgeData = nullptr, const KvGiFaceData* faceData = nullptr,
                        const KvGiVertexData* vertexData = nullptr, const resbuf* xdata = nullptr,
                        bool flag = false) override;
    /// Each cell of a rows x columns mesh as one polygon.
    void streamMeshWcs(int rows, int columns, const KvGePoint3d* vertices, const KvGiEdgeData* edgeData = nullptr,
                       const KvGiFaceData* faceData = nullptr, const KvGiVertexData* vertexData = nullptr) override;

    virtual void drawPolygon(const KvGeVector3d& normal, KvArray<KvGePoint3d>& points);
    virtual void drawFaceEdges(const Volumod::Face* face);
    virtual void drawBodyWireframe(const Volumod::Body& body);
    virtual KvDbExtents extents() const;
    virtual void beginPrimitive(GLenum mode);
    virtual void endPrimitive();

    void addToExtents(const KvGePoint3d& p);
    bool lighting() const { return mLighting; }
    bool lineLoopOpen() const { return mLineLoopOpen; }

    /// The colour a primitive starts with (8-bit red, green, blue): the current
    /// colour, the foreground colour after the background drawn on (the
    /// model background unless `setBackground` named another).
    void currentRgb(unsigned char rgb[3]) const;
    /// The background (0x00BBGGRR) the foreground colour is chosen against.
    void setBackground(unsigned long bgr) {
        mBackground = bgr;
        mHasBackground = true;
    }
    /// Drawn on a light background named by `setBackground` (a page): bodies come out as line
    /// drawings, their hidden edges left out.
    bool onPaper() const;

private:
    bool mLineLoopOpen = false;
    KvDbExtents mExtents;
    bool mLighting = false;
    bool mHasBackground = false;
    unsigned long mBackground = 0;
    bool mPaperFill = false; // a body's faces drawn in the paper's colour under its edges
};

/// Receives a body's triangulation and edges from the modeler and hands each
/// polygon to the stream as a one-face shell, each edge as a line.
class KV_EXPORT QzUiDrawGLGeom : public Volumod::OutputTriangleCallback, public Volumod::OutputPolylineCallback {
public:
    QzUiDrawGLGeom(ZevaUiOpenGLStream* stream, bool worldCoordinates, QelStreamColorToPropsMap* colorMap);
    void outputTriangle(Volumod::Edge* edges[], int count) override;
    void outputTriStrip(Volumod::Vertex* vertices[], int count) override;
    void outputPolyline(Volumod::Edge* edges[], const Volumod::Point3d* points, const void* reserved, int count,
                        bool closed, bool draw) override;
    void outputArc(const Volumod::Point3d& centre, double radius, double startAngle, double endAngle,
                   bool draw) override;

private:
    /// Pushes the colour as the mode says; returns what pop must undo (0 nothing).
    int push(int mode, int color);
    void pop(int pushed);

    ZevaUiOpenGLStream* targetStream;
    bool worldCoordinates;
    QelStreamColorToPropsMap* colorMap;
};

#pragma once
/// \file A cut line of a wall: the polyline that replaces the straight top or bottom edge of its
/// elevation. Curtain walls and grid assemblies give it as points (register "curtain-wall cut
/// lines"); walls give it as vertices (register "wall floor lines").
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvge/KvGePoint2d.h"

/// One vertex of a wall's cut line: where it lies along the wall (counted from the wall's start,
/// position reference 0, or from its end, 1) and how high (height reference 2: above the wall's
/// base line).
struct QelWallCutLineVertex {
    double position = 0.0;
    int positionReference = 0;
    double height = 0.0;
    int heightReference = 2;
};

class KV_EXPORT QelWallCutLine {
public:
    /// 0 the roof line (top edge), 1 the floor line (bottom edge).
    enum Kind { kRoofLine = 0, kFloorLine = 1 };
    enum PositionReference { kFromStart = 0, kFromEnd = 1 };
    enum HeightReference { kFromBaseLine = 2 };

    QelWallCutLine() = default;
    /// Points in the elevation (x along the baseline from its start, y up from the base).
    explicit QelWallCutLine(std::vector<KvGePoint2d> points) : mPoints(std::move(points)) {}
    /// An empty line of the kind in vertex form; initialize gives it its default vertices.
    explicit QelWallCutLine(Kind kind) : mKind(kind) {}
    virtual ~QelWallCutLine() = default;
    virtual QelWallCutLine* clone() const { return new QelWallCutLine(*this); }
    const std::vector<KvGePoint2d>& points() const { return mPoints; }
    /// Fits the line to an elevation of the length: x is clamped to [0, length], in point
    /// order (the height is the elevation's; a cut line may rise above it).
    void evaluate(double height, double length);
    /// The vertices in the given vertex mode; mode 2 gives the evaluated points (x, y) in
    /// order, any other mode none.
    std::vector<KvGePoint2d> vertices(int mode) const;

    // ---- vertex form (walls) ----------------------------------------------------------------
    Kind kind() const { return mKind; }
    double baseHeight() const { return mBaseHeight; }
    double length() const { return mLength; }
    /// Sets the line up for a wall of the base height and length and gives it its default
    /// vertices: one at the start and one at the end, both on the base line (floor line) or at
    /// the base height (roof line). 3 for a non-finite or negative value.
    [[nodiscard]] Korv::ErrorStatus initialize(double baseHeight, double length);
    int numVertices() const { return static_cast<int>(mVertices.size()); }
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus getVertex(int index, QelWallCutLineVertex& vertex) const;
    [[nodiscard]] Korv::ErrorStatus setVertex(int index, const QelWallCutLineVertex& vertex);
    /// Inserts before the index (the vertex count appends); 8 outside 0..count.
    [[nodiscard]] Korv::ErrorStatus insertVertexAt(int index, const QelWallCutLineVertex& vertex);
    /// The vertex as a point of the wall's elevation: its distance along the wall and its height
    /// above the base line. Reference code 2 only (3 for another), 8 outside the range, 3 for a
    /// vertex of unknown references.
    [[nodiscard]] Korv::ErrorStatus resolveVertex(int index, int referenceCode, double& distance, double& height) const;
    /// A vertex is valid when its references are known, its values finite and its distance lies
    /// on the wall (0 to the length, within 1e-9).
    bool isVertexValid(int index) const;
    /// The evaluated points: the valid vertices resolved, in vertex order.
    int numEvaluatedPoints() const;
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus evaluatedPoint(int index, double& distance, double& height) const;

private:
    std::vector<KvGePoint2d> mPoints;
    Kind mKind = kRoofLine;
    double mBaseHeight = 0.0, mLength = 0.0;
    std::vector<QelWallCutLineVertex> mVertices;
};

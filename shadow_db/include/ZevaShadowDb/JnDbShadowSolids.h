#pragma once
/// \file What the objects of one shadow run hand to the geometry library, held back until every
/// object is read: bodies (each with the object it belongs to) and loose polygons, in the order
/// they came. A face, or the part of it, that lies inside another object's solid or against
/// one (the solid just in front of it) can neither be seen nor lit: it is not handed over, so
/// it casts no shadow and receives none. Where two objects' faces lie on each other facing the
/// same way, only the one handed over first goes. The solid that buries it casts the shadow it would have
/// cast, so the ground shadow is still that of all the solids together.
#include <utility>
#include <vector>

#include "ZevaShadowDb/ZevaShadowMathLibrary.h"
#include "kvge/KvGePoint3d.h"
#include "volumod/Body.h"

class ZEVA_SHADOWDB_API JnDbShadowSolids {
public:
    /// `tolerance`: the distance in drawing units within which a solid touches a face.
    JnDbShadowSolids(const zs::ShadowMathApi& api, double tolerance) : mApi(api), mTolerance(tolerance) {}

    /// What follows belongs to a new object (until the next call).
    void beginObject() { ++mObject; }
    /// A body of the current object; faces of more than four edges go as the modeler's
    /// triangles of `triangulationType`.
    void addBody(const Volumod::Body& body, int triangulationType);
    /// A polygon of no solid: handed over as it is.
    void addPolygon(const KvGePoint3d* points, int n);
    /// Hands everything to the library in the order it came, without the buried face parts;
    /// the collection is empty afterwards.
    void handOver();
    /// How many face polygons lost a buried part in the last hand-over (for the tests).
    int trimmedPolygons() const { return mTrimmed; }

    /// A solid's faces as a plane cuts them: corners, and per face its normal and its edges (pairs
    /// of corners, each edge's ends in one order whichever face it is taken from).
    struct Facets {
        std::vector<Volumod::Point3d> corners;
        std::vector<Volumod::Vector3d> normals;
        std::vector<Volumod::Point3d> middles; // of each face's box
        std::vector<Volumod::Vector3d> halves; // half that box's size
        std::vector<int> firstEdge;            // per face, and one past the last
        double reach = 0.0;                    // the diagonal of the solid's box
        std::vector<std::pair<int, int>> edges;
    };

private:
    struct Item {
        int object = 0;
        bool body = false;
        Volumod::Body solid;
        int triangulationType = 1;
        std::vector<KvGePoint3d> polygon;
        Volumod::Interval3d box; // the solid's, set when the hand-over starts
        mutable int convex = -1; // whether the solid is convex, found when first asked: 1 or 0
        mutable Facets facets;   // made when a face is first cut against a solid not convex
    };
    void handBody(const Item& item, const std::vector<const Item*>& neighbours);
    void handFacePolygon(const Item& self, const std::vector<Volumod::Point3d>& polygon,
                         const Volumod::Vector3d& outward, const std::vector<const Item*>& neighbours);

    const zs::ShadowMathApi& mApi;
    double mTolerance;
    int mObject = 0;
    int mTrimmed = 0;
    std::vector<Item> mItems;
};

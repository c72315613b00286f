// ZevaShadowDbMath: the shadow-volume tree over planar polygons behind a flat C interface.
//
// One computation at a time lives in process-wide state (not reentrant): initVals, for a spot
// light createLightCone, createXOYplane, polygons through createPoints and addPointsToTree
// (nearest object first), scaleAndCalcAngles, filter, createTree while it returns 1, getFaces
// and one computeFaces per face group, delVals. The functions report no errors: bad input is
// absorbed (dropped points and polygons, no faces), never a crash or a NaN in the results.
#pragma once

#include <cstdint>

#if defined(KV_BUILDING_ZEVASHADOWDBMATH)
#define ZEVA_SHADOWDBMATH_API __attribute__((visibility("default")))
#else
#define ZEVA_SHADOWDBMATH_API
#endif

extern "C" {

struct point3d {
    double x, y, z;
};

//! One node of a null-terminated point list; the node owns its point.
struct PointNode {
    PointNode* next;
    point3d* point;
};

//! a·x + b·y + c·z + d = 0; (a, b, c) is not of unit length.
struct Plane {
    double a, b, c, d;
};

//! An input polygon (plane, group number, angle to the light, point list) or a face group (plane,
//! number 0 when the group owns its plane and 1 when it borrows it, chain first .. last).
struct Polygon {
    Polygon* next;
    Plane* plane;
    int32_t number;
    double angle;
    PointNode* first;
    PointNode* last;
};

struct TreeNode {
    TreeNode* left;
    TreeNode* right;
    Plane* plane;
    int32_t isPolygon;
    point3d* ref;
};

//! Line data of an edge: (dx, dy, dz) = start − end, its length and the three moments.
struct SegmentLine {
    double dx, dy, dz, length, mxy, myz, mxz;
};

//! One outline edge; start and end belong to the face group, line to the segment.
struct Segment {
    Segment* next;
    point3d* start;
    point3d* end;
    SegmentLine* line;
};

// Set-up and tear-down. Light kinds: 0 parallel, 1 point, 2 spot.
ZEVA_SHADOWDBMATH_API void initVals(int lightKind, double scale, int groundFlag, double groundElevation,
                                    const double* light, double lightPlaneD, const double* target);
ZEVA_SHADOWDBMATH_API void createLightCone(const double* ring, int n);
ZEVA_SHADOWDBMATH_API void createXOYplane(double groundElevation, double halfSize);
ZEVA_SHADOWDBMATH_API void delVals();

// Input of polygons.
ZEVA_SHADOWDBMATH_API PointNode* createPoints();
ZEVA_SHADOWDBMATH_API void addPointsToTree(PointNode* list);

// Computation.
ZEVA_SHADOWDBMATH_API void scaleAndCalcAngles();
ZEVA_SHADOWDBMATH_API int filter(int keepTurnedAway);
ZEVA_SHADOWDBMATH_API int createTree();
ZEVA_SHADOWDBMATH_API TreeNode* addPolygonToTree(TreeNode* node, PointNode** list, Plane* receiver);
ZEVA_SHADOWDBMATH_API void classifyPolygon(Plane* plane, PointNode** list, PointNode** outside, PointNode** inside);
ZEVA_SHADOWDBMATH_API TreeNode* shadowTree(PointNode* list);
ZEVA_SHADOWDBMATH_API void castShadow(PointNode* list, Plane* receiver);
ZEVA_SHADOWDBMATH_API void addFaceToTree(PointNode* list, Plane* plane);
//! Unlinks the subtrees of node and what node owns. The tree's nodes are the library's: they
//! are made in blocks of the open computation (a shadow volume's nodes, planes and reference
//! point together) and given back all at once by delVals; a caller does not delete a node it
//! was handed.
ZEVA_SHADOWDBMATH_API void delTree(TreeNode* node);

// Results.
// "struct": a host header may declare a function of the same name (the platform's GDI call).
ZEVA_SHADOWDBMATH_API struct Polygon* getFaces();
ZEVA_SHADOWDBMATH_API Segment* computeFaces(PointNode* first);
ZEVA_SHADOWDBMATH_API void deleteSegment(Segment* segment);
ZEVA_SHADOWDBMATH_API void deleteSegments(Segment* first);

// Geometry functions.
ZEVA_SHADOWDBMATH_API Plane* makePlane(point3d* p1, point3d* p2, point3d* p3);
ZEVA_SHADOWDBMATH_API Plane* makePlaneMy(point3d* p1, point3d* p2);
ZEVA_SHADOWDBMATH_API int coplanar(Plane* a, Plane* b, double tolerance);
ZEVA_SHADOWDBMATH_API int posSegPlane(point3d* p1, point3d* p2, Plane* plane);
ZEVA_SHADOWDBMATH_API int posSegPlaneTol(point3d* p1, point3d* p2, Plane* plane, point3d* out, double tolerance);
ZEVA_SHADOWDBMATH_API int posSegPlaneResD(point3d* p, Plane* plane, point3d* out);
ZEVA_SHADOWDBMATH_API int posSegPlaneResPS(point3d* p, Plane* plane, point3d* out);
ZEVA_SHADOWDBMATH_API double planAngleD(Plane* plane);
ZEVA_SHADOWDBMATH_API double planAnglePS(Plane* plane);
ZEVA_SHADOWDBMATH_API void orthoProjectionCen();
ZEVA_SHADOWDBMATH_API double distanceToLight(double* box);
ZEVA_SHADOWDBMATH_API double rectangleArea();
ZEVA_SHADOWDBMATH_API int checkPosition(point3d* p, double areaMeasure);

} // extern "C"

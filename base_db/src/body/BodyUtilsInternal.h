#pragma once
// Helpers shared by the solid-body utilities' units.
#include "ZevaBaseDb/QzDbBodyUtils.h"

namespace QzBodyInternal {

/// Reference plane of a face: through the middle of its bounding box (projected
/// onto the face's plane unless within 2e-6 of it) with the face's normal.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus faceCentrePlane(Volumod::Face* face, KvGePlane& plane);

/// The faces of the body whose unit normal equals side direction s1 or s2
/// (tolerance 1e-6), the wall-independent half of getConvexLinearFaces.
ZEVA_BASEDB_API void linearFacesBySide(const Volumod::Body* body, const KvGeVector3d& s1, const KvGeVector3d& s2,
                                       KvArray<void*>& side1, KvArray<void*>& side2);
/// The wall-independent half of getConcavLinearFaces.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus concavFacesBySide(Volumod::Body* body, const KvGeVector3d& s1,
                                                                  const KvGeVector3d& s2, KvArray<void*>& side1,
                                                                  KvArray<void*>& side2);

/// Edges of a face's loop from its first edge.
ZEVA_BASEDB_API std::vector<Volumod::Edge*> loopEdges(const Volumod::Face* face);

inline KvGePoint3d toKv(const Volumod::Point3d& p) { return KvGePoint3d(p.x, p.y, p.z); }
inline KvGeVector3d toKv(const Volumod::Vector3d& v) { return KvGeVector3d(v.x, v.y, v.z); }
inline Volumod::Point3d toVm(const KvGePoint3d& p) { return Volumod::Point3d(p.x, p.y, p.z); }

} // namespace QzBodyInternal

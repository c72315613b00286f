#pragma once
// Scene lines of structural members, stairs, railings and multi-view blocks:
//   column x y z0 z1 width depth          (style "Stuetze")
//   beam x0 y0 x1 y1 z width depth        (axis at height z; style "Traeger")
//   stair x0 y0 x1 y1 width risers riserheight   (straight; style "Treppe")
//   railing x0 y0 x1 y1 height            (style "Gelaender <cm>": top rail at the height)
//   mvblock NAME x y                      (definition NAME with a plan block and attribute NR)
#include <functional>
#include <string>
#include <vector>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvmksample/SampleScene.h"

namespace kvsample {

/// Appends a new entity to model space (and, for a multi-view block, makes its attributes).
using PartAppend = std::function<Korv::ErrorStatus(KvDbEntity*)>;

bool isPartLine(const std::string& kind);
/// Builds one part line; a malformed line answers 3 with the reason in `why`.
[[nodiscard]] Korv::ErrorStatus buildPart(KvDbDatabase* db, const std::string& kind, const std::string& name,
                                          const std::vector<double>& numbers, PartAppend append, std::string& why,
                                          SceneResult& result);

} // namespace kvsample

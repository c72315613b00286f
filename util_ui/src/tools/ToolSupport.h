#pragma once
/// \file What the drawing tools share: the command line's Yes/No question and adding a new
/// entity to the working drawing's current space.
#include "kvdb/KvDbEntity.h"

namespace zeva::utilui {
/// The question Yes/No on the command line (text 1041, default No); a cancel answers No, any
/// other answer asks again. True for Yes.
bool askYesNo();
/// Appends a new entity to the current space of the working drawing; the entity stays open.
[[nodiscard]] Korv::ErrorStatus appendToCurrentSpace(KvDbEntity* entity);
} // namespace zeva::utilui

#pragma once
/// \file The tender database's selection rules the output needs. Kept in a source of its
/// own: the tender database's selection headers and the quantity records declare a
/// class of the same name, so the two never meet in one translation unit.
#include "mfcx/CString.h"

namespace zeva::gaebui {
/// Whether blocks of that name are left out of the tender.
bool filterOutBlock(const CString& blockName);
/// Empties the selection engine's cache of room data.
void clearRoomsCache();
} // namespace zeva::gaebui

#pragma once
/// \file The texture file names that the material correction looks for.
#include <string>
#include <vector>

namespace zp {
/// The 118 file names (without folder), in the library's order.
const std::vector<std::wstring>& textureFileNameTable();
} // namespace zp

#pragma once
// The bits of word 1 of a quantity request that the slab, roof and wall adapters read
// alike.
#include <cstdint>

namespace qzadapters {

constexpr uint64_t kDescription = 0x8;
constexpr uint64_t kVolume = 0x40;
constexpr uint64_t kMaterial = 0x800;
constexpr uint64_t kSideArea = 0x2000;
constexpr uint64_t kCircumference = 0x4000;
constexpr uint64_t kThickness = 0x200000;

} // namespace qzadapters

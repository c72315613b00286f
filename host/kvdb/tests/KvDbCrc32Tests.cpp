// The checksum of drawing files: zlib's CRC-32 for every length, start and
// running value, by every path the processor has (folding from 64 bytes on,
// wider folds from 128 and 256; tails of any size).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "../src/KvDbImp.h"

TEST(Crc32Test, GivesZlibsValueForEveryLengthStartAndRunningValue) {
    std::vector<uint8_t> bytes(1 << 20);
    uint32_t seed = 12345;
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    auto zlib = [&](uint32_t crc, size_t from, size_t n) {
        return static_cast<uint32_t>(crc32_z(crc, bytes.data() + from, static_cast<z_size_t>(n)));
    };
    // Every way the processor offers, not only the fastest: each fold width
    // has its own loop, and below 1,200 bytes each runs several rounds.
    const auto everyPath = [&](uint32_t running, size_t from, size_t n) {
        for (uint32_t v : kvdbi::crc32ByEveryPath(running, bytes.data() + from, n))
            if (v != zlib(running, from, n)) return false;
        return true;
    };
    for (size_t n = 0; n <= 1200; ++n)
        for (size_t from : {0, 1, 7, 15, 16, 33}) {
            ASSERT_EQ(kvdbi::crc32Of(0, bytes.data() + from, n), zlib(0, from, n)) << n << " from " << from;
            ASSERT_TRUE(everyPath(0, from, n)) << n << " from " << from;
        }
    for (uint32_t running : {0x00000000u, 0xFFFFFFFFu, 0x12345678u})
        for (size_t n : {size_t(64), size_t(65), size_t(127), size_t(128), size_t(255), size_t(256), size_t(4099),
                         bytes.size() - 3}) {
            EXPECT_EQ(kvdbi::crc32Of(running, bytes.data() + 3, n), zlib(running, 3, n)) << n;
            EXPECT_TRUE(everyPath(running, 3, n)) << n;
        }
    // In pieces, each going on from the last value, as in one.
    uint32_t pieces = 0;
    for (size_t at = 0; at < bytes.size(); at += 70001)
        pieces = kvdbi::crc32Of(pieces, bytes.data() + at, std::min<size_t>(70001, bytes.size() - at));
    EXPECT_EQ(pieces, zlib(0, 0, bytes.size()));
    // All zeros and all ones, where a wrong fold constant hides least.
    for (uint8_t fill : {uint8_t(0), uint8_t(0xFF)}) {
        std::vector<uint8_t> same(1000, fill);
        EXPECT_EQ(kvdbi::crc32Of(0, same.data(), same.size()),
                  static_cast<uint32_t>(crc32_z(0, same.data(), same.size())));
    }
}

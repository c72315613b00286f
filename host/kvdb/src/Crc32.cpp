// The CRC-32 of a drawing file's sections (the polynomial of zlib and of
// Ethernet, reflected, pre- and post-inverted): the value zlib's crc32 gives,
// at several times its speed where the processor multiplies without carries.
// A drawing's object section is tens of megabytes, checked once when it is
// written and once when it is read: byte tables spend more time on it than
// parsing the records takes.
//
// The fast paths fold the bytes 64 at a time (128 with 256-bit registers, 256 with 512-bit ones) into four 128-bit
// remainders (each multiplied by x^512 mod P and added to the next 64 bytes), folds the four into one and the rest of
// the 16-byte blocks into that, and leaves the last remainder and the tail of fewer than 16 bytes to the table-driven
// code: a remainder that is congruent to the bytes it replaces modulo P gives the same CRC.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "KvDbImp.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KV_CRC_FOLDING 1
#endif

namespace kvdbi {

namespace {

uint32_t crcByTable(uint32_t crc, const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(crc32_z(crc, data, static_cast<z_size_t>(size)));
}

#if defined(KV_CRC_FOLDING)
// x^(512+32) and x^(512-32) mod P, bit-reflected: folding over 64 bytes.
constexpr long long kFold512Low = 0x154442bd4, kFold512High = 0x1c6e41596;
// x^(128+32) and x^(128-32) mod P, bit-reflected: folding over 16 bytes.
constexpr long long kFold128Low = 0x1751997d0, kFold128High = 0x0ccaa009e;

__attribute__((target("pclmul,sse4.1"))) inline __m128i fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The four 16-byte remainders `x` of the bytes before `p` folded into one,
// then the 16-byte blocks that follow, the rest by table.
__attribute__((target("pclmul,sse4.1"))) uint32_t finishFolding(const __m128i (&x)[4], const uint8_t* p, size_t size) {
    const __m128i k128 = _mm_set_epi64x(kFold128High, kFold128Low);
    __m128i one = fold(fold(fold(x[0], k128, x[1]), k128, x[2]), k128, x[3]);
    for (; size >= 16; p += 16, size -= 16) one = fold(one, k128, load(p));
    alignas(16) uint8_t rest[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), one);
    // From a zero register (zlib's inverted start is all ones).
    return crcByTable(crcByTable(0xFFFFFFFFu, rest, 16), p, size);
}

// `size` is at least 64. The four remainders are four variables, not an
// array: a loop over an array keeps them in memory at every optimisation
// level short of full unrolling, and each fold then waits for a store and a
// load as well as for its multiplications.
__attribute__((target("pclmul,sse4.1"))) uint32_t crcByFolding(uint32_t crc, const uint8_t* p, size_t size) {
    // The running register goes into the first four bytes: the CRC of the
    // result from a zero register is the CRC of the bytes from `crc`.
    __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(~crc)));
    __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
    const __m128i k512 = _mm_set_epi64x(kFold512High, kFold512Low);
    for (p += 64, size -= 64; size >= 64; p += 64, size -= 64) {
        x0 = fold(x0, k512, load(p));
        x1 = fold(x1, k512, load(p + 16));
        x2 = fold(x2, k512, load(p + 32));
        x3 = fold(x3, k512, load(p + 48));
    }
    const __m128i x[4] = {x0, x1, x2, x3};
    return finishFolding(x, p, size);
}

// x^(1024+32) and x^(1024-32) mod P, bit-reflected: folding over 128 bytes.
constexpr long long kFold1024Low = 0x1e88ef372, kFold1024High = 0x14a7fe880;

#define KV_CRC_YMM __attribute__((target("avx2,vpclmulqdq,pclmul,sse4.1")))

KV_CRC_YMM inline __m256i fold2(__m256i x, __m256i k, __m256i next) {
    const __m256i low = _mm256_clmulepi64_epi128(x, k, 0x00);
    const __m256i high = _mm256_clmulepi64_epi128(x, k, 0x11);
    return _mm256_xor_si256(_mm256_xor_si256(low, high), next);
}

KV_CRC_YMM inline __m256i load2(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// The same with two 128-bit lanes to a register, 128 bytes a round; `size`
// is at least 128. The first two registers fold into the last two, whose
// four lanes go on as the four 16-byte remainders above.
KV_CRC_YMM uint32_t crcByYmmFolding(uint32_t crc, const uint8_t* p, size_t size) {
    __m256i y0 = _mm256_xor_si256(load2(p), _mm256_castsi128_si256(_mm_cvtsi32_si128(static_cast<int>(~crc))));
    __m256i y1 = load2(p + 32), y2 = load2(p + 64), y3 = load2(p + 96);
    const __m256i k1024 = _mm256_set_epi64x(kFold1024High, kFold1024Low, kFold1024High, kFold1024Low);
    for (p += 128, size -= 128; size >= 128; p += 128, size -= 128) {
        y0 = fold2(y0, k1024, load2(p));
        y1 = fold2(y1, k1024, load2(p + 32));
        y2 = fold2(y2, k1024, load2(p + 64));
        y3 = fold2(y3, k1024, load2(p + 96));
    }
    const __m256i k512 = _mm256_set_epi64x(kFold512High, kFold512Low, kFold512High, kFold512Low);
    const __m256i low = fold2(y0, k512, y2), high = fold2(y1, k512, y3);
    const __m128i x[4] = {_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1), _mm256_castsi256_si128(high),
                          _mm256_extracti128_si256(high, 1)};
    return finishFolding(x, p, size);
}

// x^(2048+32) and x^(2048-32) mod P, bit-reflected: folding over 256 bytes.
constexpr long long kFold2048Low = 0x11542778a, kFold2048High = 0x1322d1430;

#define KV_CRC_WIDE __attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.1")))

KV_CRC_WIDE inline __m512i fold4(__m512i x, __m512i k, __m512i next) {
    const __m512i low = _mm512_clmulepi64_epi128(x, k, 0x00);
    const __m512i high = _mm512_clmulepi64_epi128(x, k, 0x11);
    return _mm512_ternarylogic_epi64(low, high, next, 0x96); // the three added
}

// The same with four 128-bit lanes to a register, 256 bytes a round; `size`
// is at least 256. The four registers fold into one, whose lanes go on as
// the four 16-byte remainders above.
KV_CRC_WIDE uint32_t crcByWideFolding(uint32_t crc, const uint8_t* p, size_t size) {
    __m512i z0 =
        _mm512_xor_si512(_mm512_loadu_si512(p), _mm512_castsi128_si512(_mm_cvtsi32_si128(static_cast<int>(~crc))));
    __m512i z1 = _mm512_loadu_si512(p + 64), z2 = _mm512_loadu_si512(p + 128), z3 = _mm512_loadu_si512(p + 192);
    const __m512i k2048 = _mm512_set4_epi64(kFold2048High, kFold2048Low, kFold2048High, kFold2048Low);
    for (p += 256, size -= 256; size >= 256; p += 256, size -= 256) {
        z0 = fold4(z0, k2048, _mm512_loadu_si512(p));
        z1 = fold4(z1, k2048, _mm512_loadu_si512(p + 64));
        z2 = fold4(z2, k2048, _mm512_loadu_si512(p + 128));
        z3 = fold4(z3, k2048, _mm512_loadu_si512(p + 192));
    }
    const __m512i k512 = _mm512_set4_epi64(kFold512High, kFold512Low, kFold512High, kFold512Low);
    alignas(64) uint8_t lanes[64];
    _mm512_store_si512(lanes, fold4(fold4(fold4(z0, k512, z1), k512, z2), k512, z3));
    const __m128i x[4] = {load(lanes), load(lanes + 16), load(lanes + 32), load(lanes + 48)};
    return finishFolding(x, p, size);
}

bool foldingAvailable() {
    static const bool available = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return available;
}

bool ymmFoldingAvailable() {
    static const bool available =
        foldingAvailable() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq");
    return available;
}

bool wideFoldingAvailable() {
    static const bool available =
        foldingAvailable() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
    return available;
}
#endif

} // namespace

std::vector<uint32_t> crc32ByEveryPath(uint32_t crc, const uint8_t* data, size_t size) {
    std::vector<uint32_t> values = {crcByTable(crc, data, size)};
#if defined(KV_CRC_FOLDING)
    if (size >= 64 && foldingAvailable()) values.push_back(crcByFolding(crc, data, size));
    if (size >= 128 && ymmFoldingAvailable()) values.push_back(crcByYmmFolding(crc, data, size));
    if (size >= 256 && wideFoldingAvailable()) values.push_back(crcByWideFolding(crc, data, size));
#endif
    return values;
}

uint32_t crc32Of(uint32_t crc, const uint8_t* data, size_t size) {
#if defined(KV_CRC_FOLDING)
    if (size >= 256 && wideFoldingAvailable()) return crcByWideFolding(crc, data, size);
    if (size >= 128 && ymmFoldingAvailable()) return crcByYmmFolding(crc, data, size);
    if (size >= 64 && foldingAvailable()) return crcByFolding(crc, data, size);
#endif
    return crcByTable(crc, data, size);
}

} // namespace kvdbi

// The memory database objects take (KvDbObject's operator new and delete):
// blocks of many sizes, freed and taken again in a mixed order, never overlap.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "../src/KvDbImp.h"
#include "kvdb/KvDbObject.h"

namespace {

struct Block {
    unsigned char* at;
    size_t size;
    unsigned char mark;
};

Block take(size_t size, unsigned char mark) {
    auto* at = static_cast<unsigned char*>(KvDbObject::operator new(size));
    std::memset(at, mark, size);
    return {at, size, mark};
}

bool intact(const Block& b) {
    for (size_t i = 0; i < b.size; ++i)
        if (b.at[i] != b.mark) return false;
    return true;
}

} // namespace

// Sizes on both sides of the size classes' steps and of the largest pooled
// block (1,024 bytes; beyond it the heap), 1,500 of each taken in turn, so
// that each size spans several stretches of the pool and its stretches lie
// between other sizes'. Every second block is given back, then as many are
// taken with the sizes shifted by one, so a freed block is offered to every
// other size: a block that went back to a list of another size than its own
// would overlap its neighbours, and the marks written over every byte show it.
TEST(KvDbObjectPool, BlocksOfManySizesFreedAndTakenAgainNeverOverlap) {
    const size_t sizes[] = {1, 16, 17, 200, 224, 240, 1000, 1024, 1025, 5000};
    const size_t kinds = sizeof sizes / sizeof sizes[0];
    std::vector<Block> blocks;
    for (int round = 0; round < 1500; ++round)
        for (size_t k = 0; k < kinds; ++k)
            blocks.push_back(take(sizes[k], static_cast<unsigned char>(blocks.size() % 251 + 1)));
    for (const Block& b : blocks) EXPECT_EQ(reinterpret_cast<uintptr_t>(b.at) % 16, 0u) << b.size;

    std::vector<Block> kept;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 2) KvDbObject::operator delete(blocks[i].at);
        else kept.push_back(blocks[i]);
    }
    for (size_t i = 0; i < blocks.size() / 2; ++i)
        kept.push_back(take(sizes[(i + 1) % kinds], static_cast<unsigned char>((blocks.size() + i) % 251 + 1)));

    size_t damaged = 0;
    for (const Block& b : kept)
        if (!intact(b)) ++damaged;
    EXPECT_EQ(damaged, 0u) << "of " << kept.size() << " blocks";
    for (const Block& b : kept) KvDbObject::operator delete(b.at);
}

// A file buffer grows from the heap into large pages and on over several of
// them, the pages it holds moving to the front of each new mapping: every
// byte written before each growth is still there after the last, and a buffer
// emptied and lent to a larger file takes its bytes whole. Steps of 700,001
// bytes (prime to the page sizes) cross the heap's limit, the first large
// page and two more boundaries mid-step.
TEST(KvDbObjectPool, AFileBufferKeepsItsBytesThroughEveryGrowth) {
    const auto byteAt = [](size_t i, unsigned salt) { return static_cast<uint8_t>((i * 2654435761u + salt) >> 11); };
    const size_t step = 700001, total = 9 * step; // 6.3 MB: four large pages
    kvdbi::ByteSink sink;
    for (size_t at = 0; at < total; at += step) {
        uint8_t* room = sink.grow(step);
        for (size_t i = 0; i < step; ++i) room[i] = byteAt(at + i, 1);
    }
    ASSERT_EQ(sink.size(), total);
    size_t wrong = 0;
    for (size_t i = 0; i < total; ++i) wrong += sink.data()[i] != byteAt(i, 1);
    EXPECT_EQ(wrong, 0u);

    // Emptied and grown past its capacity in one go, as for the next file read into it.
    kvdbi::ByteSink next;
    next.swap(sink);
    next.clear();
    const size_t larger = next.capacity() + kvdbi::kLargePage + 12345;
    uint8_t* room = next.grow(larger);
    for (size_t i = 0; i < larger; ++i) room[i] = byteAt(i, 2);
    wrong = 0;
    for (size_t i = 0; i < larger; ++i) wrong += next.data()[i] != byteAt(i, 2);
    EXPECT_EQ(wrong, 0u);
    EXPECT_GE(next.capacity(), larger);
}

// The arrays of a drawing read (its records, its handle index) come from the
// heap, from pages mapped in one go or from large pages by their size: an
// array of each size around both steps, filled to its last element, holds
// every element, and one grown by appending holds them through every move.
TEST(KvDbObjectPool, ArraysHoldEveryElementInEveryKindOfMemory) {
    using Array = std::vector<uint64_t, kvdbi::LargeAllocator<uint64_t>>;
    const size_t populatedFrom = kvdbi::kPopulatedFrom / 8, largeFrom = kvdbi::kLargeFrom / 8;
    for (size_t n : {populatedFrom - 1, populatedFrom, populatedFrom + 1, largeFrom - 1, largeFrom, largeFrom + 1,
                     kvdbi::kLargePage / 8 + 1}) {
        Array a;
        a.reserve(n);
        for (size_t i = 0; i < n; ++i) a.push_back(i * 7 + 1);
        size_t wrong = 0;
        for (size_t i = 0; i < n; ++i) wrong += a[i] != i * 7 + 1;
        EXPECT_EQ(wrong, 0u) << n;
    }
    Array grown;
    const size_t total = 3 * kvdbi::kLargePage / 8;
    for (size_t i = 0; i < total; ++i) grown.push_back(i ^ 0x5A5A);
    size_t wrong = 0;
    for (size_t i = 0; i < total; ++i) wrong += grown[i] != (i ^ 0x5A5A);
    EXPECT_EQ(wrong, 0u);
}

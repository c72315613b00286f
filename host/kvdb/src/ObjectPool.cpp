// The memory of database objects and their states: blocks
// of a few sizes, recycled through free lists. A drawing of many small objects
// allocates and frees them by the hundred thousand; the general heap spends
// more time on that than reading the file takes.
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "KvDbImp.h"

namespace kvdbi {

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kSlabBytes = kLargePage;

struct FreeBlock {
    FreeBlock* next;
};

// The pool's lock is held for a few instructions, and nearly always by one
// thread alone: taking it is one exchange, where a mutex costs two atomic
// operations and two calls for each of a drawing's hundred thousand objects.
// A waiting thread spins briefly, then gives way.
class SpinLock {
public:
    void lock() {
        for (int spins = 0; mHeld.exchange(true, std::memory_order_acquire); ++spins) {
            while (mHeld.load(std::memory_order_relaxed)) {
                if (spins++ < 64) {
#if defined(__x86_64__) || defined(__i386__)
                    __builtin_ia32_pause();
#endif
                } else {
                    std::this_thread::yield();
                }
            }
        }
    }
    void unlock() { mHeld.store(false, std::memory_order_release); }

private:
    std::atomic<bool> mHeld{false};
};

// A slab is carved into runs, each of which holds blocks of one size class:
// a block carries no header, the run it lies in names its size. A drawing's
// hundred thousand objects then take only their own bytes of fresh memory.
constexpr size_t kRunBytes = size_t(64) << 10;
constexpr size_t kRunsPerSlab = kSlabBytes / kRunBytes;
constexpr size_t kClasses = kPooledLargest / kGranule + 1;

struct Slab {
    uintptr_t base; // on a kSlabBytes boundary
    uint8_t runClass[kRunsPerSlab];
};

struct Pool {
    SpinLock mutex;
    FreeBlock* free[kClasses] = {};
    // The run each size class carves its fresh blocks from.
    char* next[kClasses] = {};
    size_t left[kClasses] = {};
    // Every slab, by address: kept for the process, blocks go back to the
    // lists, not to the system.
    std::vector<Slab> slabs;
    char* freshRuns = nullptr; // the runs not yet given to a class, in the newest slab
    size_t runsLeft = 0;

    Slab* slabOf(uintptr_t address) {
        const uintptr_t base = address & ~(uintptr_t(kSlabBytes) - 1);
        auto it =
            std::lower_bound(slabs.begin(), slabs.end(), base, [](const Slab& s, uintptr_t b) { return s.base < b; });
        return it != slabs.end() && it->base == base ? &*it : nullptr;
    }
    // A fresh run for `cls`, from a new slab when the newest has none left.
    void newRun(size_t cls) {
        if (runsLeft == 0) {
            void* slab = mapLarge(kSlabBytes);
            if (!slab) slab = std::aligned_alloc(kSlabBytes, kSlabBytes);
            if (!slab) throw std::bad_alloc();
            Slab entry{reinterpret_cast<uintptr_t>(slab), {}};
            slabs.insert(std::lower_bound(slabs.begin(), slabs.end(), entry.base,
                                          [](const Slab& s, uintptr_t b) { return s.base < b; }),
                         entry);
            freshRuns = static_cast<char*>(slab);
            runsLeft = kRunsPerSlab;
        }
        Slab* slab = slabOf(reinterpret_cast<uintptr_t>(freshRuns));
        slab->runClass[(reinterpret_cast<uintptr_t>(freshRuns) - slab->base) / kRunBytes] = static_cast<uint8_t>(cls);
        next[cls] = freshRuns;
        left[cls] = kRunBytes;
        freshRuns += kRunBytes;
        --runsLeft;
    }
};

#if !defined(__SANITIZE_ADDRESS__)
// Never destroyed: objects may be freed during static destruction.
Pool& pool() {
    static Pool* p = new Pool();
    return *p;
}
#endif

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block comes from the heap, so the sanitizer
// sees each object's life.
void* poolAllocate(size_t n) { return ::operator new(n); }
void poolFree(void* p) { ::operator delete(p); }
#else
void* poolAllocate(size_t n) {
    // Larger blocks come from the heap; a block the pool frees is told from
    // them by lying in none of its slabs.
    if (n > kPooledLargest) return ::operator new(n);
    const size_t cls = n == 0 ? 1 : (n + kGranule - 1) / kGranule;
    const size_t size = cls * kGranule;
    Pool& p = pool();
    std::lock_guard<SpinLock> lock(p.mutex);
    if (FreeBlock* b = p.free[cls]) {
        p.free[cls] = b->next;
        // Freed blocks come back in the order a drawing let them go, far
        // apart in memory: the next block of this size is fetched now so
        // the next allocation does not wait for it: all of it, as an
        // object's constructor writes every line of its block.
        if (b->next) {
            const char* next = reinterpret_cast<const char*>(b->next);
            for (size_t line = 0; line < size && line < 512; line += 64) __builtin_prefetch(next + line, 1);
        }
        return b;
    }
    if (p.left[cls] < size) p.newRun(cls);
    char* block = p.next[cls];
    p.next[cls] += size;
    p.left[cls] -= size;
    return block;
}

void poolFree(void* block) {
    if (!block) return;
    Pool& p = pool();
    std::unique_lock<SpinLock> lock(p.mutex);
    const Slab* slab = p.slabOf(reinterpret_cast<uintptr_t>(block));
    if (!slab) {
        lock.unlock();
        ::operator delete(block);
        return;
    }
    const size_t cls = slab->runClass[(reinterpret_cast<uintptr_t>(block) - slab->base) / kRunBytes];
    FreeBlock* b = static_cast<FreeBlock*>(block);
    b->next = p.free[cls];
    p.free[cls] = b;
}
#endif

#if defined(__SANITIZE_ADDRESS__)
void* mapLarge(size_t) { return nullptr; }
void* mapPopulated(size_t) { return nullptr; }
void unmapLarge(void*, size_t) {}
#else
void* mapPopulated(size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}
void* mapLarge(size_t bytes) {
    // Mapped with a large page's room to spare, then cut to a boundary.
    const size_t spare = bytes + kLargePage;
    void* raw = ::mmap(nullptr, spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kLargePage - 1) & ~(uintptr_t(kLargePage) - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    if (const size_t tail = start + spare - (aligned + bytes)) ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* p = reinterpret_cast<void*>(aligned);
    (void)::madvise(p, bytes, MADV_HUGEPAGE); // advice only: small pages serve as well
    return p;
}
void unmapLarge(void* p, size_t bytes) {
    if (p) ::munmap(p, bytes);
}
#endif

void ByteSink::reserveLarge(size_t capacity) {
    const size_t rounded = (capacity + kLargePage - 1) / kLargePage * kLargePage;
    auto* fresh = static_cast<uint8_t*>(mapLarge(rounded));
    if (!fresh) {
        // No mapping to be had: the heap's realloc as for small sinks (kept as
        // such; a sink that held mapped memory copies into the heap block).
        void* p = mMapped ? std::malloc(capacity) : std::realloc(mData, capacity);
        if (!p) throw std::bad_alloc();
        if (mMapped) {
            if (mSize) std::memcpy(p, mData, mSize);
            unmapLarge(mData, mCapacity);
            mMapped = false;
        }
        mData = static_cast<uint8_t*>(p);
        mCapacity = capacity;
        return;
    }
    if (mMapped && ::mremap(mData, mCapacity, mCapacity, MREMAP_MAYMOVE | MREMAP_FIXED, fresh) != MAP_FAILED) {
        // The pages held so far moved to the front of the new mapping (the old
        // range is gone with them): nothing is copied, and a buffer lent to the
        // next file, which grows over the pages the last one touched, does not
        // have them cleared again.
        mData = fresh;
        mCapacity = rounded;
        return;
    }
    if (mSize) std::memcpy(fresh, mData, mSize);
    release();
    mData = fresh;
    mCapacity = rounded;
    mMapped = true;
}

void ByteSink::release() {
    if (mMapped) unmapLarge(mData, mCapacity);
    else std::free(mData);
    mData = nullptr;
    mCapacity = 0;
    mMapped = false;
}

} // namespace kvdbi

void* KvDbObject::operator new(size_t size) { return kvdbi::poolAllocate(size); }
void* KvDbObject::operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return kvdbi::poolAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void KvDbObject::operator delete(void* p) noexcept { kvdbi::poolFree(p); }
void KvDbObject::operator delete(void* p, const std::nothrow_t&) noexcept { kvdbi::poolFree(p); }

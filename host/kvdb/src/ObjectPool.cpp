// The memory of database objects and their states: blocks
// of a few sizes, recycled through free lists. A drawing of many small objects
// allocates and frees them by the hundred thousand; the general heap spends
// more time on that than reading the file takes.
#include <sys/mman.h>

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

struct Pool {
    SpinLock mutex;
    FreeBlock* free[kPooledLargest / kGranule + 1] = {};
    std::vector<void*> slabs; // kept for the process: blocks go back to the lists, not to the heap
    char* next = nullptr;
    size_t left = 0;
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
// Each block starts with a header that names its size class (0: a block of the
// heap), so a block goes back without its size being known.
constexpr size_t kHeader = 16;

void* poolAllocate(size_t n) {
    size_t total = n + kHeader;
    if (total > kPooledLargest) {
        auto* h = static_cast<char*>(::operator new(total));
        *reinterpret_cast<size_t*>(h) = 0;
        return h + kHeader;
    }
    size_t cls = (total + kGranule - 1) / kGranule;
    size_t size = cls * kGranule;
    Pool& p = pool();
    char* h;
    {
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
            h = reinterpret_cast<char*>(b);
        } else {
            if (p.left < size) {
                p.next = static_cast<char*>(mapLarge(kSlabBytes));
                if (!p.next) p.next = static_cast<char*>(::operator new(kSlabBytes));
                p.slabs.push_back(p.next);
                p.left = kSlabBytes;
            }
            h = p.next;
            p.next += size;
            p.left -= size;
        }
    }
    *reinterpret_cast<size_t*>(h) = cls;
    return h + kHeader;
}

void poolFree(void* block) {
    if (!block) return;
    char* h = static_cast<char*>(block) - kHeader;
    size_t cls = *reinterpret_cast<size_t*>(h);
    if (cls == 0) {
        ::operator delete(h);
        return;
    }
    Pool& p = pool();
    std::lock_guard<SpinLock> lock(p.mutex);
    FreeBlock* b = reinterpret_cast<FreeBlock*>(h);
    b->next = p.free[cls];
    p.free[cls] = b;
}
#endif

#if defined(__SANITIZE_ADDRESS__)
void* mapLarge(size_t) { return nullptr; }
void unmapLarge(void*, size_t) {}
#else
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

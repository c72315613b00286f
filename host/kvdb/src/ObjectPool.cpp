// The memory of database objects, their states and the handle index: blocks
// of a few sizes, recycled through free lists. A drawing of many small objects
// allocates and frees them by the hundred thousand; the general heap spends
// more time on that than reading the file takes.
#include <mutex>
#include <new>
#include <vector>

#include "KvDbImp.h"

namespace kvdbi {

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kSlabBytes = size_t(1) << 20;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* free[kPooledLargest / kGranule + 1] = {};
    std::vector<void*> slabs;  // kept for the process: blocks go back to the lists, not to the heap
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
        std::lock_guard<std::mutex> lock(p.mutex);
        if (FreeBlock* b = p.free[cls]) {
            p.free[cls] = b->next;
            h = reinterpret_cast<char*>(b);
        } else {
            if (p.left < size) {
                p.next = static_cast<char*>(::operator new(kSlabBytes));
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
    std::lock_guard<std::mutex> lock(p.mutex);
    FreeBlock* b = reinterpret_cast<FreeBlock*>(h);
    b->next = p.free[cls];
    p.free[cls] = b;
}
#endif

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

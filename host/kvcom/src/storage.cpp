// Compound files read through libgsf.
#include "kvcom/storage.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"

namespace {

void initGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

std::string nativePath(const wchar_t* path) { return kv::WinPath::toNative(std::wstring(path)); }

// The stream and the storage answer IUnknown only.
template <class T>
HRESULT queryUnknown(T* self, REFIID riid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (riid != IID_IUnknown) return E_NOINTERFACE;
    *out = static_cast<IUnknown*>(self);
    self->AddRef();
    return S_OK;
}

class GsfStream final : public IStream, private kvcom::RefCount {
public:
    explicit GsfStream(GsfInput* input) : mInput(input) {}
    HRESULT QueryInterface(REFIID riid, void** out) override { return queryUnknown(this, riid, out); }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
        if (read) *read = 0;
        if (!buffer && count) return STG_E_INVALIDPOINTER;
        const gsf_off_t left = gsf_input_remaining(mInput);
        const ULONG n = static_cast<ULONG>(std::min<gsf_off_t>(left, count));
        if (n > 0 && gsf_input_read(mInput, n, static_cast<guint8*>(buffer)) == nullptr) return STG_E_READFAULT;
        if (read) *read = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) override {
        const GSeekType whence = origin == STREAM_SEEK_CUR   ? G_SEEK_CUR
                                 : origin == STREAM_SEEK_END ? G_SEEK_END
                                                             : G_SEEK_SET;
        if (gsf_input_seek(mInput, move, whence)) return STG_E_INVALIDPOINTER; // gsf answers TRUE on failure
        if (position) *position = static_cast<ULONGLONG>(gsf_input_tell(mInput));
        return S_OK;
    }
    HRESULT GetSize(ULONGLONG* size) override {
        if (!size) return E_POINTER;
        *size = static_cast<ULONGLONG>(gsf_input_size(mInput));
        return S_OK;
    }

private:
    ~GsfStream() override { g_object_unref(mInput); }
    GsfInput* mInput;
};

class GsfStorage final : public IStorage, private kvcom::RefCount {
public:
    explicit GsfStorage(GsfInfile* infile) : mInfile(infile) {}
    HRESULT QueryInterface(REFIID riid, void** out) override { return queryUnknown(this, riid, out); }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT OpenStream(const wchar_t* name, void*, DWORD, DWORD, IStream** stream) override {
        if (!stream) return STG_E_INVALIDPOINTER;
        *stream = nullptr;
        if (!name || !*name) return STG_E_INVALIDNAME;
        const std::string utf8 = kv::toUtf8(name);
        GsfInput* child = gsf_infile_child_by_name(mInfile, utf8.c_str());
        if (!child) return STG_E_FILENOTFOUND;
        *stream = new GsfStream(child);
        return S_OK;
    }

private:
    ~GsfStorage() override { g_object_unref(mInfile); }
    GsfInfile* mInfile;
};

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Whether the directory of a compound file is a tree: the root entry without siblings, and every
// other entry reached once from it, through an index inside the directory; the directory's own
// sector chain without a loop. The reader underneath keeps no account of an entry it reaches
// twice (it loses the memory of the one it drops), so such a file is refused before it gets
// there. A file this check cannot read far enough is left to the reader, which refuses it.
bool directoryIsATree(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    unsigned char head[512];
    if (!f || std::fread(head, 1, sizeof head, f.get()) != sizeof head) return true;
    const unsigned shift = unsigned(head[0x1E]) | unsigned(head[0x1F]) << 8;
    if (shift < 7 || shift > 16) return true;
    const size_t size = size_t(1) << shift;
    constexpr uint32_t kLastSector = 0xFFFFFFFA; // the indices above it end a chain or mark sectors
    constexpr uint32_t kNoEntry = 0xFFFFFFFF;
    std::vector<unsigned char> buffer(size);
    const auto readSector = [&](uint32_t index) {
        return std::fseek(f.get(), static_cast<long>((uint64_t(index) + 1) << shift), SEEK_SET) == 0 &&
               std::fread(buffer.data(), 1, size, f.get()) == size;
    };
    // The sectors of the allocation table: 109 in the header, the rest in a chain of their own.
    const uint32_t fatCount = le32(head + 0x2C);
    std::vector<uint32_t> fat;
    for (size_t i = 0; i < 109 && fat.size() < fatCount; ++i) fat.push_back(le32(head + 0x4C + 4 * i));
    std::set<uint32_t> seenSectors;
    for (uint32_t more = le32(head + 0x44); fat.size() < fatCount && more < kLastSector;) {
        if (!seenSectors.insert(more).second || !readSector(more)) return true;
        for (size_t i = 0; i + 4 < size && fat.size() < fatCount; i += 4) fat.push_back(le32(&buffer[i]));
        more = le32(&buffer[size - 4]);
    }
    std::map<uint32_t, std::vector<unsigned char>> fatSectors;
    const auto next = [&](uint32_t sector) -> uint32_t {
        const size_t perSector = size / 4, at = sector / perSector;
        if (at >= fat.size()) return kNoEntry;
        auto it = fatSectors.find(fat[at]);
        if (it == fatSectors.end()) {
            if (!readSector(fat[at])) return kNoEntry;
            it = fatSectors.emplace(fat[at], buffer).first;
        }
        return le32(&it->second[(sector % perSector) * 4]);
    };
    std::vector<unsigned char> directory;
    seenSectors.clear();
    for (uint32_t sector = le32(head + 0x30); sector < kLastSector; sector = next(sector)) {
        if (!seenSectors.insert(sector).second) return false; // the chain runs in a loop
        if (!readSector(sector)) break;
        directory.insert(directory.end(), buffer.begin(), buffer.end());
    }
    const size_t count = directory.size() / 128;
    if (count == 0) return true;
    const auto link = [&](size_t entry, size_t offset) { return le32(&directory[entry * 128 + offset]); };
    if (link(0, 0x44) != kNoEntry || link(0, 0x48) != kNoEntry) return false; // the root has no siblings
    std::vector<bool> reached(count, false);
    reached[0] = true;
    std::vector<uint32_t> open{link(0, 0x4C)};
    while (!open.empty()) {
        const uint32_t entry = open.back();
        open.pop_back();
        if (entry == kNoEntry) continue;
        if (entry >= count || reached[entry]) return false;
        reached[entry] = true;
        open.push_back(link(entry, 0x44));
        open.push_back(link(entry, 0x48));
        if (directory[entry * 128 + 0x42] == 1) open.push_back(link(entry, 0x4C)); // a storage's entries
    }
    return true;
}

} // namespace

HRESULT StgIsStorageFile(const wchar_t* path) {
    if (!path || !*path) return STG_E_FILENOTFOUND;
    FILE* f = std::fopen(nativePath(path).c_str(), "rb");
    if (!f) return STG_E_FILENOTFOUND;
    unsigned char head[8] = {0};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    return n == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0 ? S_OK : S_FALSE;
}

HRESULT StgOpenStorage(const wchar_t* path, IStorage*, DWORD, void*, DWORD, IStorage** storage) {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!path || !*path) return STG_E_FILENOTFOUND;
    const std::string native = nativePath(path);
    if (!directoryIsATree(native)) return STG_E_INVALIDHEADER;
    initGsf();
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(native.c_str(), &error);
    if (!input) {
        if (error) g_error_free(error);
        return STG_E_FILENOTFOUND;
    }
    GsfInfile* infile = gsf_infile_msole_new(input, &error);
    g_object_unref(input); // the reader keeps its own reference
    if (!infile) {
        if (error) g_error_free(error);
        return STG_E_INVALIDHEADER;
    }
    *storage = new GsfStorage(infile);
    return S_OK;
}

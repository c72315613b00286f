// Compound files read through libgsf.
#include "kvcom/storage.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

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
    initGsf();
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(nativePath(path).c_str(), &error);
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

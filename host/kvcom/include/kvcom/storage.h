#pragma once
// Compound files (OLE structured storage), read only: whether a file is one,
// its root storage and the streams in it. Read through libgsf's MS-OLE reader.
#include "kvcom/unknwn.h"

#define STGM_READ 0x00000000L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_SHARE_DENY_WRITE 0x00000020L
#define STG_E_FILENOTFOUND KV_HR(0x80030002)
#define STG_E_ACCESSDENIED KV_HR(0x80030005)
#define STG_E_INVALIDPOINTER KV_HR(0x80030009)
#define STG_E_READFAULT KV_HR(0x8003001E)
#define STG_E_INVALIDNAME KV_HR(0x800300FC)
#define STG_E_FILEALREADYEXISTS KV_HR(0x80030050)
#define STG_E_INVALIDHEADER KV_HR(0x800300FB)
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

// A stream of a compound file.
class IStream : public IUnknown {
public:
    // Reads up to `count` bytes from the current position; `read` (optional)
    // gets how many came. S_OK, also at the end (fewer bytes); S_FALSE when
    // fewer than asked came.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    // Moves the position (origin STREAM_SEEK_SET/CUR/END); `position`
    // (optional) gets the new one. STG_E_INVALIDPOINTER before the start.
    virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) = 0;
    // The stream's size in bytes.
    virtual HRESULT GetSize(ULONGLONG* size) = 0;

protected:
    ~IStream() = default;
};

// A storage (a folder) of a compound file.
class IStorage : public IUnknown {
public:
    // The stream of that name directly in this storage; STG_E_FILENOTFOUND
    // when there is none.
    virtual HRESULT OpenStream(const wchar_t* name, void* reserved1, DWORD mode, DWORD reserved2, IStream** stream) = 0;

protected:
    ~IStorage() = default;
};

// S_OK for a compound file, S_FALSE for another file, STG_E_FILENOTFOUND when it
// cannot be read. Windows-form or native paths.
KV_EXPORT HRESULT StgIsStorageFile(const wchar_t* path);
// The root storage of a compound file for reading. STG_E_FILENOTFOUND for a file
// that cannot be read, STG_E_INVALIDHEADER for one that is no (intact) compound file.
KV_EXPORT HRESULT StgOpenStorage(const wchar_t* path, IStorage* priority, DWORD mode, void* exclude, DWORD reserved,
                                 IStorage** storage);

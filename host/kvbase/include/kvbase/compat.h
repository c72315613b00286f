#pragma once
// MSVC and Windows idioms that module code is written in. Windows integer types
// are fixed-width: `long` is 64-bit on this platform (LP64) while DWORD/LONG are 32.
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <cwctype>

typedef wchar_t TCHAR;
typedef wchar_t WCHAR;
typedef const wchar_t* LPCWSTR;
typedef wchar_t* LPWSTR;
typedef const wchar_t* LPCTSTR;
typedef wchar_t* LPTSTR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t DWORD64;
typedef int32_t HRESULT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef void* HANDLE;

// A module handle points at the dynamic linker's record of a loaded module.
struct KvModuleRecord;
typedef KvModuleRecord* HMODULE;
typedef HMODULE HINSTANCE;
typedef int64_t (*FARPROC)();

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef MAX_PATH
#define MAX_PATH 260
#endif
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

#define _T(x) L##x
#define _TEXT(x) L##x
#define __T(x) L##x

template <typename T, size_t N>
constexpr size_t kv_countof_helper(T (&)[N]) {
    return N;
}
#define _countof(a) kv_countof_helper(a)

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#include "kvbase/export.h"

// Small CRT functions under their MSVC names.
KV_EXPORT int _wcsicmp(const wchar_t* a, const wchar_t* b);
KV_EXPORT int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t n);
KV_EXPORT int _wtoi(const wchar_t* s);
KV_EXPORT double _wtof(const wchar_t* s);
KV_EXPORT int64_t _wtoi64(const wchar_t* s);
// Copies with truncation protection: returns 0, or 22 (EINVAL) / 34 (ERANGE)
// and leaves an empty destination, as the secure CRT does.
KV_EXPORT int wcscpy_s(wchar_t* dst, size_t dstSize, const wchar_t* src);
KV_EXPORT int wcsncpy_s(wchar_t* dst, size_t dstSize, const wchar_t* src, size_t count);
KV_EXPORT int wcscat_s(wchar_t* dst, size_t dstSize, const wchar_t* src);
template <size_t N>
inline int wcscpy_s(wchar_t (&dst)[N], const wchar_t* src) {
    return wcscpy_s(dst, N, src);
}
template <size_t N>
inline int wcscat_s(wchar_t (&dst)[N], const wchar_t* src) {
    return wcscat_s(dst, N, src);
}
#include "kvbase/crt.h"

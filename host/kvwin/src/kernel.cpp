// Time, user, version and system messages.
#include "kvwin/kernel.h"

#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "kvbase/Clock.h"
#include "kvbase/strings.h"

namespace {

SYSTEMTIME toSystemTime(const kv::DateTime& t) {
    SYSTEMTIME s;
    s.wYear = static_cast<WORD>(t.year);
    s.wMonth = static_cast<WORD>(t.month);
    s.wDayOfWeek = static_cast<WORD>(t.dayOfWeek);
    s.wDay = static_cast<WORD>(t.day);
    s.wHour = static_cast<WORD>(t.hour);
    s.wMinute = static_cast<WORD>(t.minute);
    s.wSecond = static_cast<WORD>(t.second);
    s.wMilliseconds = static_cast<WORD>(t.millisecond);
    return s;
}

bool fixedClock() {
    const char* f = std::getenv("KORVEX_FIXED_TIME");
    return f && *f;
}

BOOL copyUserName(const std::wstring& name, LPWSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD need = static_cast<DWORD>(name.size() + 1);
    if (!buffer || *size < need) {
        *size = need;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::wmemcpy(buffer, name.c_str(), need);
    *size = need;
    return TRUE;
}

std::wstring envName(const char* var, const wchar_t* fallback) {
    const char* v = std::getenv(var);
    return v && *v ? kv::fromUtf8(v) : std::wstring(fallback);
}

const wchar_t* systemText(DWORD id) {
    switch (id) {
    case 0: return L"The operation completed successfully.";
    case 1: return L"Incorrect function.";
    case 2: return L"The system cannot find the file specified.";
    case 3: return L"The system cannot find the path specified.";
    case 5: return L"Access is denied.";
    case 6: return L"The handle is invalid.";
    case 8: return L"Not enough memory resources are available to process this command.";
    case 13: return L"The data is invalid.";
    case 18: return L"There are no more files.";
    case 32: return L"The process cannot access the file because it is being used by another process.";
    case 80: return L"The file exists.";
    case 87: return L"The parameter is incorrect.";
    case 112: return L"There is not enough space on the disk.";
    case 122: return L"The data area passed to a system call is too small.";
    case 126: return L"The specified module could not be found.";
    case 127: return L"The specified procedure could not be found.";
    case 183: return L"Cannot create a file when that file already exists.";
    case 234: return L"More data is available.";
    case 259: return L"No more data is available.";
    case 1114: return L"A dynamic link library (DLL) initialization routine failed.";
    case 0x80004001u: return L"Not implemented";
    case 0x80004002u: return L"No such interface supported";
    case 0x80004003u: return L"Invalid pointer";
    case 0x80004005u: return L"Unspecified error";
    case 0x8000FFFFu: return L"Catastrophic failure";
    case 0x80020003u: return L"Member not found.";
    case 0x80020005u: return L"Type mismatch.";
    case 0x80020006u: return L"Unknown name.";
    case 0x80020009u: return L"Exception occurred.";
    case 0x8002000Eu: return L"Invalid number of parameters.";
    case 0x80040154u: return L"Class not registered";
    case 0x800401F3u: return L"Invalid class string";
    case 0x80080005u: return L"Server execution failed";
    default: break;
    }
    // HRESULTs made from Win32 errors carry the Win32 text
    if ((id & 0xFFFF0000u) == 0x80070000u) return systemText(id & 0xFFFF);
    return nullptr;
}

} // namespace

void GetLocalTime(LPSYSTEMTIME st) {
    if (st) *st = toSystemTime(kv::Clock::now());
}

void GetSystemTime(LPSYSTEMTIME st) {
    if (!st) return;
    kv::DateTime t = kv::Clock::now();
    if (!fixedClock()) {
        // local time minus the zone offset
        std::time_t now = std::time(nullptr);
        std::tm lt{};
        localtime_r(&now, &lt);
        FILETIME ft;
        SYSTEMTIME local = toSystemTime(t);
        SystemTimeToFileTime(&local, &ft);
        uint64_t v = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
        v -= static_cast<uint64_t>(static_cast<int64_t>(lt.tm_gmtoff) * 10000000);
        ft.dwLowDateTime = static_cast<DWORD>(v);
        ft.dwHighDateTime = static_cast<DWORD>(v >> 32);
        FileTimeToSystemTime(&ft, st);
        return;
    }
    *st = toSystemTime(t);
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
    if (!ft || !st) return FALSE;
    uint64_t v = (static_cast<uint64_t>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime;
    int64_t ms = static_cast<int64_t>(v / 10000) - 11644473600000LL;
    std::time_t secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(((ms % 1000) + 1000) % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
    if (!st || !ft || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 || st->wHour > 23 ||
        st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::tm tm{};
    tm.tm_year = st->wYear - 1900;
    tm.tm_mon = st->wMonth - 1;
    tm.tm_mday = st->wDay;
    tm.tm_hour = st->wHour;
    tm.tm_min = st->wMinute;
    tm.tm_sec = st->wSecond;
    int64_t secs = static_cast<int64_t>(timegm(&tm));
    uint64_t v = static_cast<uint64_t>((secs + 11644473600LL) * 10000000LL + st->wMilliseconds * 10000LL);
    ft->dwLowDateTime = static_cast<DWORD>(v);
    ft->dwHighDateTime = static_cast<DWORD>(v >> 32);
    return TRUE;
}

DWORD GetTickCount() { return static_cast<DWORD>(kv::processMillis()); }
ULONGLONG GetTickCount64() { return static_cast<ULONGLONG>(kv::processMillis()); }

void Sleep(DWORD ms) {
    if (fixedClock()) kv::Clock::advance(ms);
    else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) { return copyUserName(envName("KORVEX_USER", L"user"), buffer, size); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size) {
    std::wstring n = envName("KORVEX_COMPUTER", L"KORVEX");
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!buffer || *size < n.size() + 1) {
        *size = static_cast<DWORD>(n.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::wmemcpy(buffer, n.c_str(), n.size() + 1);
    *size = static_cast<DWORD>(n.size()); // without the terminator, as Windows does here
    return TRUE;
}

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
    if (!info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    wcscpy_s(info->szCSDVersion, 128, L"Service Pack 1");
    return TRUE;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    void* p = std::malloc(bytes ? bytes : 1);
    if (p && (flags & LMEM_ZEROINIT)) std::memset(p, 0, bytes);
    return p;
}

HLOCAL LocalFree(HLOCAL mem) {
    std::free(mem);
    return nullptr;
}

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD id, DWORD, LPWSTR buffer, DWORD size, va_list*) {
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const wchar_t* text = systemText(id);
    if (!text) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    std::wstring t = std::wstring(text) + L"\r\n";
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        if (!buffer) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        auto* mem = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, (t.size() + 1) * sizeof(wchar_t)));
        std::wmemcpy(mem, t.c_str(), t.size() + 1);
        *reinterpret_cast<wchar_t**>(buffer) = mem;
        return static_cast<DWORD>(t.size());
    }
    if (!buffer || size < t.size() + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(buffer, t.c_str(), t.size() + 1);
    return static_cast<DWORD>(t.size());
}

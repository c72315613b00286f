#pragma once
// Kernel services besides files and modules: time, the user, the system
// version and system messages.
#include <cstdarg>

#include "kvwin/types.h"

// Local and universal time of the host's clock (kv::Clock: KORVEX_FIXED_TIME
// fixes both; the universal time of a fixed clock is the fixed time itself).
KV_EXPORT void GetLocalTime(LPSYSTEMTIME lpSystemTime);
KV_EXPORT void GetSystemTime(LPSYSTEMTIME lpSystemTime);
KV_EXPORT BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
KV_EXPORT BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
// Milliseconds on the host's clock (kv::processMillis).
KV_EXPORT DWORD GetTickCount();
KV_EXPORT ULONGLONG GetTickCount64();
// Real sleep, except under a fixed clock, where the virtual clock advances.
KV_EXPORT void Sleep(DWORD dwMilliseconds);

// KORVEX_USER (default "user") and KORVEX_COMPUTER (default "KORVEX"). The
// size is in characters with the terminator; too small gives
// ERROR_INSUFFICIENT_BUFFER and the size needed.
KV_EXPORT BOOL GetUserNameW(LPWSTR lpBuffer, LPDWORD pcbBuffer);
// The process id of the system.
KV_EXPORT DWORD GetCurrentProcessId();
KV_EXPORT BOOL GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize);

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
typedef OSVERSIONINFOW* LPOSVERSIONINFOW;
#define VER_PLATFORM_WIN32_NT 2
// Windows 6.1 (build 7601).
KV_EXPORT BOOL GetVersionExW(LPOSVERSIONINFOW lpVersionInformation);

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
// System texts for the Win32 errors and HRESULTs the stand-in produces (each
// ends with "\r\n"); 0 and ERROR_MR_MID_NOT_FOUND for any other number. With
// FORMAT_MESSAGE_ALLOCATE_BUFFER, lpBuffer receives a LocalAlloc'ed text.
#define ERROR_MR_MID_NOT_FOUND 317L
KV_EXPORT DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                               DWORD nSize, va_list* Arguments);
typedef void* HLOCAL;
#define LMEM_FIXED 0
#define LMEM_ZEROINIT 0x40
#define LPTR 0x40
KV_EXPORT HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
KV_EXPORT HLOCAL LocalFree(HLOCAL hMem);

// Starts a program from an 8-bit command line (code page 1252): the first token, quoted
// or up to the first blank, is the program's Windows-form path, the rest its arguments
// (split at blanks outside double quotes). The program runs on its own; no shell sees
// the line. Above 31 on success; 2 (file not found) when the program does not exist
// or cannot be run, 0 for an empty line.
KV_EXPORT UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);
// The command line of this process as Windows hands it out: the program's
// Windows-form path (quoted when it holds a blank), then the arguments, quoted
// where they hold blanks. The A form is in the ANSI code page (1252, best fit).
// The text lives as long as the process.
KV_EXPORT LPSTR GetCommandLineA();
KV_EXPORT LPWSTR GetCommandLineW();

#pragma once
// Kernel file functions on Windows-form paths (mapped through kv::WinPath).
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "kvwin/types.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x1
#define FILE_SHARE_WRITE 0x2
#define FILE_SHARE_DELETE 0x4
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x1
#define FILE_ATTRIBUTE_HIDDEN 0x2
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_ARCHIVE 0x20
#define FILE_ATTRIBUTE_NORMAL 0x80
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define MOVEFILE_REPLACE_EXISTING 0x1
#define MOVEFILE_COPY_ALLOWED 0x2
#define MOVEFILE_WRITE_THROUGH 0x8

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

KV_EXPORT HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                             LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                             DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
KV_EXPORT BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                        LPVOID lpOverlapped);
KV_EXPORT BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                         LPVOID lpOverlapped);
KV_EXPORT DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
KV_EXPORT DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
KV_EXPORT BOOL FlushFileBuffers(HANDLE hFile);
KV_EXPORT BOOL CloseHandle(HANDLE hObject);

KV_EXPORT BOOL DeleteFileW(LPCWSTR lpFileName);
KV_EXPORT BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
KV_EXPORT BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
KV_EXPORT BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
KV_EXPORT BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
KV_EXPORT BOOL RemoveDirectoryW(LPCWSTR lpPathName);
KV_EXPORT DWORD GetFileAttributesW(LPCWSTR lpFileName);

// Matches '*' and '?' case-insensitively; entries come sorted case-insensitively
// ("." and ".." first for a folder pattern). A folder given without wildcard is
// found ("C:\out"), one with a trailing backslash is not ("C:\out\").
KV_EXPORT HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
KV_EXPORT BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
KV_EXPORT BOOL FindClose(HANDLE hFindFile);

// Windows form with a trailing backslash of $TMPDIR (or /tmp).
KV_EXPORT DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
KV_EXPORT UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName);
KV_EXPORT DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
KV_EXPORT BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);
// KORVEX_WINDIR (Windows form), default C:\Windows.
KV_EXPORT UINT GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize);

namespace kvwin {

// Sharing across the process, as the Windows table has it: an open with read
// and/or write access and a share mode (FILE_SHARE_READ | FILE_SHARE_WRITE)
// succeeds only when every open of the same file shares what it wants and it
// shares what they hold. openShared checks before it opens (so a refused open
// truncates nothing) and returns the descriptor, or -1 with the Win32 error
// (ERROR_SHARING_VIOLATION 32 among them). shareClose ends the open's entry;
// the caller closes the descriptor.
KV_EXPORT int openShared(const std::string& nativePath, int openFlags, bool read, bool write, DWORD shareMode,
                         uint64_t& token, DWORD& error);
KV_EXPORT void shareClose(uint64_t token);
// Whether a writer may put a new file in place of the one at nativePath: true
// when there is none, or when the open for writing that a replacement amounts
// to would be granted; false with the Win32 error (ERROR_SHARING_VIOLATION
// when another open holds the file without sharing writes, recorded for the
// failed write's message as EBUSY, kv::noteWriteError).
KV_EXPORT bool mayReplace(const std::string& nativePath, DWORD& error);

// Test hook: DeleteFileW asks it first (with the path as given) and fails with
// ERROR_SHARING_VIOLATION when it answers true, as Windows does for a file that
// another program holds open. An empty function removes the hook.
KV_EXPORT void setDeleteRefusal(std::function<bool(const std::wstring& path)> refuse);

} // namespace kvwin

// Mode as fopen's ("rb", "w+t", "r, ccs=UTF-8": the ccs part is ignored).
KV_EXPORT FILE* _wfopen(const wchar_t* filename, const wchar_t* mode);
KV_EXPORT int _wremove(const wchar_t* path);
KV_EXPORT int _wmkdir(const wchar_t* path);
// mode 0 existence, 2 write, 4 read, 6 both; 0 when allowed, -1 otherwise.
KV_EXPORT int _waccess(const wchar_t* path, int mode);

#define _S_IFMT 0xF000
#define _S_IFDIR 0x4000
#define _S_IFREG 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#define _S_IEXEC 0x0040
// The run-time library's file status: st_mode in the Windows values above (type, and the
// owner's read/write/execute bits repeated for group and others), st_size in bytes, the
// times in seconds since 1970.
struct _stat64 {
    unsigned int st_dev;
    unsigned short st_ino;
    unsigned short st_mode;
    short st_nlink;
    short st_uid;
    short st_gid;
    unsigned int st_rdev;
    long long st_size;
#ifdef st_mtime // the C library spells st_mtime as a member of a time record of its own
    struct {
        time_t tv_sec;
        long tv_nsec;
    } st_atim, st_mtim, st_ctim;
#else
    time_t st_atime, st_mtime, st_ctime;
#endif
};
// 0 and the status filled, or -1 with errno ENOENT (no such file or folder, also a file
// named with a trailing backslash) or EINVAL (null arguments).
KV_EXPORT int _wstat64(const wchar_t* path, struct _stat64* buffer);

// Kernel file functions on Windows-form paths.
#include "kvwin/files.h"
#include "kvwin/threads.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <functional>
#include <mutex>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "textutil.h"

namespace {

using kvwin::detail::lowerW;

struct FileHandle {
    int fd;
    uint64_t shareToken;
};

struct ShareEntry {
    dev_t dev;
    ino_t ino;
    bool read, write;
    DWORD share;
};
std::mutex gShareMutex;
std::map<uint64_t, ShareEntry> gShares;
uint64_t gNextShare = 1;

struct FindEntry {
    std::string native;
    std::wstring name;
};

struct FindHandle {
    std::vector<FindEntry> entries;
    size_t next = 0;
};

std::mutex gHandleMutex;
std::set<void*> gFiles;
std::set<void*> gFinds;

DWORD errorOf(int e) {
    switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_INVALID_FUNCTION;
    }
}

// A missing file in a missing folder is "path not found", as on Windows.
DWORD missingError(const std::string& native) {
    std::string folder = native;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    size_t i = folder.find_last_of('/');
    folder = i == std::string::npos ? "." : (i == 0 ? "/" : folder.substr(0, i));
    struct stat st;
    return ::stat(folder.c_str(), &st) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

BOOL failWith(DWORD code) {
    SetLastError(code);
    return FALSE;
}

std::string native(LPCWSTR p) { return kv::WinPath::toNative(p ? std::wstring(p) : std::wstring()); }

FILETIME fileTimeOf(const struct timespec& ts) {
    uint64_t t = (static_cast<uint64_t>(ts.tv_sec) + 11644473600ull) * 10000000ull + ts.tv_nsec / 100;
    return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

DWORD attributesOf(const struct stat& st) {
    DWORD a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    return a;
}

bool wildMatch(const wchar_t* pat, const wchar_t* s) {
    if (!*pat) return !*s;
    if (*pat == L'*') {
        // "*.*" also matches names without a dot, as on Windows
        if (pat[1] == L'.' && pat[2] == L'*' && !pat[3]) return true;
        for (const wchar_t* t = s;; ++t) {
            if (wildMatch(pat + 1, t)) return true;
            if (!*t) return false;
        }
    }
    if (!*s) return false;
    if (*pat == L'?' || std::towlower(static_cast<wint_t>(*pat)) == std::towlower(static_cast<wint_t>(*s)))
        return wildMatch(pat + 1, s + 1);
    return false;
}

void fill(const FindEntry& e, LPWIN32_FIND_DATAW d) {
    std::memset(d, 0, sizeof *d);
    struct stat st;
    if (::stat(e.native.c_str(), &st) == 0) {
        d->dwFileAttributes = attributesOf(st);
        d->ftCreationTime = d->ftLastWriteTime = fileTimeOf(st.st_mtim);
        d->ftLastAccessTime = fileTimeOf(st.st_atim);
        uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        d->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        d->nFileSizeLow = static_cast<DWORD>(size);
    }
    std::wstring n = e.name.substr(0, MAX_PATH - 1);
    std::wmemcpy(d->cFileName, n.c_str(), n.size() + 1);
}

bool copyOut(const std::wstring& s, LPWSTR buf, DWORD n, DWORD& result) {
    if (!buf || n < s.size() + 1) {
        result = static_cast<DWORD>(s.size() + 1);
        return false;
    }
    std::wmemcpy(buf, s.c_str(), s.size() + 1);
    result = static_cast<DWORD>(s.size());
    return true;
}

} // namespace

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD disposition, DWORD, HANDLE) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string p = native(lpFileName);
    bool r = dwDesiredAccess & GENERIC_READ, w = dwDesiredAccess & GENERIC_WRITE;
    int flags = O_CLOEXEC | (r && w ? O_RDWR : w ? O_WRONLY : O_RDONLY);
    switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    bool existed = ::stat(p.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    uint64_t token = 0;
    DWORD err = 0;
    int fd = kvwin::openShared(p, flags, r, w, dwShareMode, token, err);
    if (fd < 0) {
        SetLastError(err);
        return INVALID_HANDLE_VALUE;
    }
    auto* h = new FileHandle{fd, token};
    {
        std::lock_guard<std::mutex> g(gHandleMutex);
        gFiles.insert(h);
    }
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                         : ERROR_SUCCESS);
    return h;
}

namespace {
FileHandle* fileOf(HANDLE h) {
    std::lock_guard<std::mutex> g(gHandleMutex);
    return gFiles.count(h) ? static_cast<FileHandle*>(h) : nullptr;
}
} // namespace

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD n, LPDWORD lpRead, LPVOID) {
    FileHandle* f = fileOf(hFile);
    if (lpRead) *lpRead = 0;
    if (!f) return failWith(ERROR_INVALID_HANDLE);
    size_t done = 0;
    while (done < n) {
        ssize_t k = ::read(f->fd, static_cast<char*>(lpBuffer) + done, n - done);
        if (k < 0) {
            if (errno == EINTR) continue;
            return failWith(errorOf(errno));
        }
        if (k == 0) break;
        done += static_cast<size_t>(k);
    }
    if (lpRead) *lpRead = static_cast<DWORD>(done);
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD n, LPDWORD lpWritten, LPVOID) {
    FileHandle* f = fileOf(hFile);
    if (lpWritten) *lpWritten = 0;
    if (!f) return failWith(ERROR_INVALID_HANDLE);
    size_t done = 0;
    while (done < n) {
        ssize_t k = ::write(f->fd, static_cast<const char*>(lpBuffer) + done, n - done);
        if (k < 0) {
            if (errno == EINTR) continue;
            if (lpWritten) *lpWritten = static_cast<DWORD>(done);
            return failWith(errorOf(errno));
        }
        done += static_cast<size_t>(k);
    }
    if (lpWritten) *lpWritten = static_cast<DWORD>(done);
    return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD high) {
    FileHandle* f = fileOf(hFile);
    struct stat st;
    if (!f || ::fstat(f->fd, &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    if (high) *high = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    return static_cast<DWORD>(st.st_size);
}

DWORD SetFilePointer(HANDLE hFile, LONG dist, PLONG distHigh, DWORD method) {
    FileHandle* f = fileOf(hFile);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t d = distHigh ? (static_cast<int64_t>(*distHigh) << 32) | static_cast<uint32_t>(dist) : dist;
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(f->fd, d, whence);
    if (pos < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distHigh) *distHigh = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(pos);
}

BOOL FlushFileBuffers(HANDLE hFile) {
    FileHandle* f = fileOf(hFile);
    if (!f) return failWith(ERROR_INVALID_HANDLE);
    return ::fsync(f->fd) == 0 ? TRUE : failWith(errorOf(errno));
}

BOOL CloseHandle(HANDLE hObject) {
    std::lock_guard<std::mutex> g(gHandleMutex);
    if (gFiles.erase(hObject)) {
        auto* f = static_cast<FileHandle*>(hObject);
        kvwin::shareClose(f->shareToken);
        int rc = ::close(f->fd);
        delete f;
        return rc == 0 ? TRUE : failWith(errorOf(errno));
    }
    if (kvwin::closeThreadHandle(hObject)) return TRUE;
    return failWith(ERROR_INVALID_HANDLE);
}

namespace {
std::function<bool(const std::wstring&)>& deleteRefusal() {
    static auto* f = new std::function<bool(const std::wstring&)>();
    return *f;
}
} // namespace

void kvwin::setDeleteRefusal(std::function<bool(const std::wstring& path)> refuse) {
    deleteRefusal() = std::move(refuse);
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
    std::string p = native(lpFileName);
    // Linux deletes open files; the hook stands in for a file another program holds.
    if (deleteRefusal() && lpFileName && deleteRefusal()(lpFileName)) return failWith(ERROR_SHARING_VIOLATION);
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) return failWith(missingError(p));
    if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
    return ::unlink(p.c_str()) == 0 ? TRUE : failWith(errorOf(errno));
}

namespace {
bool copyFile(const std::string& from, const std::string& to, bool exclusive) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        SetLastError(errno == ENOENT ? missingError(from) : errorOf(errno));
        return false;
    }
    struct stat st;
    ::fstat(in, &st);
    if (S_ISDIR(st.st_mode)) {
        ::close(in);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Write beside the target and rename, so a failed copy leaves no partial file.
    std::string tmp = to + ".kvcopy." + std::to_string(::getpid());
    int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        SetLastError(errno == ENOENT ? missingError(to) : errorOf(errno));
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t k = ::read(in, buf, sizeof buf);
        if (k < 0) {
            ok = false;
            break;
        }
        if (k == 0) break;
        ssize_t off = 0;
        while (off < k) {
            ssize_t w = ::write(out, buf + off, static_cast<size_t>(k - off));
            if (w <= 0) {
                ok = false;
                break;
            }
            off += w;
        }
        if (!ok) break;
    }
    int err = errno;
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (ok && exclusive) {
        // link fails when the target appeared meanwhile
        if (::link(tmp.c_str(), to.c_str()) != 0) {
            err = errno;
            ok = false;
        }
        ::unlink(tmp.c_str());
        if (!ok) {
            SetLastError(errorOf(err));
            return false;
        }
        return true;
    }
    if (ok && ::rename(tmp.c_str(), to.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        SetLastError(errorOf(err));
    }
    return ok;
}
} // namespace

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL bFailIfExists) {
    std::string f = native(from), t = native(to);
    struct stat st;
    if (bFailIfExists && ::stat(t.c_str(), &st) == 0) return failWith(ERROR_FILE_EXISTS);
    return copyFile(f, t, bFailIfExists) ? TRUE : FALSE;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    std::string f = native(from), t = native(to);
    struct stat st;
    if (::lstat(f.c_str(), &st) != 0) return failWith(missingError(f));
    struct stat tt;
    if (::lstat(t.c_str(), &tt) == 0 && !(flags & MOVEFILE_REPLACE_EXISTING)) {
        // Renaming a file onto itself with other letter case is allowed.
        if (!(tt.st_ino == st.st_ino && tt.st_dev == st.st_dev)) return failWith(ERROR_ALREADY_EXISTS);
    }
    if (::rename(f.c_str(), t.c_str()) == 0) return TRUE;
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && !S_ISDIR(st.st_mode)) {
        if (!copyFile(f, t, false)) return FALSE;
        ::unlink(f.c_str());
        return TRUE;
    }
    return failWith(errorOf(errno));
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED); }

namespace {
// Whether `folder` lies directly in the temporary folder. The user's temporary
// folder of Windows is private to its user and a folder made in it inherits
// that; here the temporary folder is shared, so such a folder is made for its
// owner only.
bool inTemporaryFolder(const std::string& folder) {
    const char* t = std::getenv("TMPDIR");
    std::string temp = t && *t ? t : "/tmp";
    while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) return false;
    const std::string parent = slash == 0 ? std::string("/") : folder.substr(0, slash);
    struct stat a, b;
    return ::stat(parent.c_str(), &a) == 0 && ::stat(temp.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
} // namespace

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    std::string p = native(lpPathName);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (inTemporaryFolder(p)) {
        if (::mkdir(p.c_str(), 0700) == 0) return TRUE;
    } else if (::mkdir(p.c_str(), 0755) == 0) {
        return TRUE;
    }
    if (errno == EEXIST) return failWith(ERROR_ALREADY_EXISTS);
    return failWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorOf(errno));
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
    std::string p = native(lpPathName);
    return ::rmdir(p.c_str()) == 0 ? TRUE : failWith(errno == ENOENT ? missingError(p) : errorOf(errno));
}

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
    std::string p = native(lpFileName);
    struct stat st;
    if (::stat(p.c_str(), &st) != 0) {
        SetLastError(missingError(p));
        return INVALID_FILE_ATTRIBUTES;
    }
    if (!p.empty() && p.back() == '/' && !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributesOf(st);
}

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW data) {
    if (!lpFileName || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring searchPath = lpFileName;
    for (auto& c : searchPath)
        if (c == L'/') c = L'\\';
    std::wstring folder = kv::WinPath::folderOf(searchPath);
    std::wstring pattern = kv::WinPath::fileNameOf(searchPath);
    if (folder.empty() && searchPath.size() >= 2 && searchPath[1] == L':') {
        folder = searchPath.substr(0, 2);
        pattern = searchPath.substr(2);
    }
    if (pattern.empty()) { // "C:\out\" names no entry
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string nativeFolder = folder.empty() ? std::string(".") : kv::WinPath::toNative(folder);
    while (nativeFolder.size() > 1 && nativeFolder.back() == '/') nativeFolder.pop_back();
    auto* h = new FindHandle();
    DIR* d = ::opendir(nativeFolder.c_str());
    if (!d) {
        delete h;
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    bool isRoot = folder.size() <= 3 && folder.size() >= 2 && folder[1] == L':';
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if ((n == "." || n == "..") && isRoot) continue;
        std::wstring wn = kv::fromUtf8(n);
        if (!wildMatch(pattern.c_str(), wn.c_str())) continue;
        h->entries.push_back({nativeFolder + "/" + n, wn});
    }
    ::closedir(d);
    std::sort(h->entries.begin(), h->entries.end(), [](const FindEntry& a, const FindEntry& b) {
        std::wstring la = lowerW(a.name), lb = lowerW(b.name);
        return la != lb ? la < lb : a.name < b.name;
    });
    if (h->entries.empty()) {
        delete h;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    fill(h->entries[0], data);
    h->next = 1;
    {
        std::lock_guard<std::mutex> g(gHandleMutex);
        gFinds.insert(h);
    }
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL FindNextFileW(HANDLE hFind, LPWIN32_FIND_DATAW data) {
    FindHandle* h;
    {
        std::lock_guard<std::mutex> g(gHandleMutex);
        if (!gFinds.count(hFind)) return failWith(ERROR_INVALID_HANDLE);
        h = static_cast<FindHandle*>(hFind);
    }
    if (h->next >= h->entries.size()) return failWith(ERROR_NO_MORE_FILES);
    fill(h->entries[h->next++], data);
    return TRUE;
}

BOOL FindClose(HANDLE hFind) {
    std::lock_guard<std::mutex> g(gHandleMutex);
    if (!gFinds.erase(hFind)) return failWith(ERROR_INVALID_HANDLE);
    delete static_cast<FindHandle*>(hFind);
    return TRUE;
}

DWORD GetTempPathW(DWORD n, LPWSTR buf) {
    const char* t = std::getenv("TMPDIR");
    std::wstring w = kv::WinPath::toWindows(t && *t ? t : "/tmp");
    if (w.back() != L'\\') w += L'\\';
    DWORD r;
    copyOut(w, buf, n, r);
    return r;
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR out) {
    static std::atomic<unsigned> counter{static_cast<unsigned>(::getpid()) & 0xFFFF};
    if (!lpPathName || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring folder = lpPathName;
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    std::wstring prefix = lpPrefixString ? std::wstring(lpPrefixString).substr(0, 3) : std::wstring();
    for (int attempt = 0; attempt < 65535; ++attempt) {
        unsigned u = uUnique ? uUnique : ((++counter) & 0xFFFF);
        if (u == 0) continue;
        wchar_t hex[8];
        std::swprintf(hex, 8, L"%X", u & 0xFFFF);
        std::wstring name = folder + prefix + hex + L".TMP";
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_INVALID_NAME);
            return 0;
        }
        if (uUnique) {
            std::wmemcpy(out, name.c_str(), name.size() + 1);
            return uUnique;
        }
        std::string p = kv::WinPath::toNative(name);
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            std::wmemcpy(out, name.c_str(), name.size() + 1);
            return u;
        }
        if (errno != EEXIST) {
            SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorOf(errno));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetCurrentDirectoryW(DWORD n, LPWSTR buf) {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::wstring w = kv::WinPath::toWindows(cwd);
    if (w.size() > 3 && w.back() == L'\\') w.pop_back();
    DWORD r;
    copyOut(w, buf, n, r);
    return r;
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
    std::string p = native(lpPathName);
    return ::chdir(p.c_str()) == 0 ? TRUE : failWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorOf(errno));
}

UINT GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) {
    const char* w = std::getenv("KORVEX_WINDIR");
    std::wstring dir = w && *w ? kv::fromUtf8(w) : std::wstring(L"C:\\Windows");
    DWORD r;
    copyOut(dir, lpBuffer, uSize, r);
    return r;
}

FILE* _wfopen(const wchar_t* filename, const wchar_t* mode) {
    if (!filename || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    std::string m;
    for (const wchar_t* p = mode; *p && *p != L','; ++p)
        if (*p != L't' && *p != L' ') m += static_cast<char>(*p);
    return std::fopen(native(filename).c_str(), m.c_str());
}

int _wremove(const wchar_t* path) { return std::remove(native(path).c_str()); }

int _wmkdir(const wchar_t* path) { return ::mkdir(native(path).c_str(), 0755); }

int _waccess(const wchar_t* path, int mode) {
    int m = F_OK;
    if (mode & 2) m |= W_OK;
    if (mode & 4) m |= R_OK;
    return ::access(native(path).c_str(), m);
}

int _wstat64(const wchar_t* path, struct _stat64* buffer) {
    if (path == nullptr || buffer == nullptr) {
        errno = EINVAL;
        return -1;
    }
    const std::string p = native(path);
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0 || (p.back() == '/' && !S_ISDIR(st.st_mode))) {
        errno = ENOENT;
        return -1;
    }
    *buffer = {};
    unsigned owner = _S_IREAD;
    if (st.st_mode & S_IWUSR) owner |= _S_IWRITE;
    if (S_ISDIR(st.st_mode)) owner |= _S_IEXEC;
    buffer->st_mode =
        static_cast<unsigned short>((S_ISDIR(st.st_mode) ? _S_IFDIR : _S_IFREG) | owner | (owner >> 3) | (owner >> 6));
    buffer->st_nlink = 1;
    buffer->st_size = S_ISDIR(st.st_mode) ? 0 : static_cast<long long>(st.st_size);
    buffer->st_atime = st.st_atim.tv_sec;
    buffer->st_mtime = st.st_mtim.tv_sec;
    buffer->st_ctime = st.st_ctim.tv_sec;
    return 0;
}

namespace kvwin {

int openShared(const std::string& nativePath, int openFlags, bool read, bool write, DWORD shareMode, uint64_t& token,
               DWORD& error) {
    token = 0;
    error = ERROR_SUCCESS;
    std::lock_guard<std::mutex> g(gShareMutex);
    struct stat st;
    auto conflicts = [&](dev_t dev, ino_t ino) {
        for (const auto& [t, e] : gShares) {
            if (e.dev != dev || e.ino != ino) continue;
            if ((read && !(e.share & FILE_SHARE_READ)) || (write && !(e.share & FILE_SHARE_WRITE)) ||
                (e.read && !(shareMode & FILE_SHARE_READ)) || (e.write && !(shareMode & FILE_SHARE_WRITE)))
                return true;
        }
        return false;
    };
    if (::stat(nativePath.c_str(), &st) == 0 && conflicts(st.st_dev, st.st_ino)) {
        error = ERROR_SHARING_VIOLATION;
        return -1;
    }
    int fd = ::open(nativePath.c_str(), openFlags | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == ENOENT ? missingError(nativePath) : errorOf(errno);
        return -1;
    }
    if (::fstat(fd, &st) == 0) {
        token = gNextShare++;
        gShares[token] = ShareEntry{st.st_dev, st.st_ino, read, write, shareMode};
    }
    return fd;
}

void shareClose(uint64_t token) {
    if (!token) return;
    std::lock_guard<std::mutex> g(gShareMutex);
    gShares.erase(token);
}

bool mayReplace(const std::string& nativePath, DWORD& error) {
    error = ERROR_SUCCESS;
    struct stat st;
    if (::stat(nativePath.c_str(), &st) != 0) return true; // nothing there to replace
    uint64_t token = 0;
    const int fd = openShared(nativePath, O_WRONLY, false, true, FILE_SHARE_READ | FILE_SHARE_WRITE, token, error);
    if (fd < 0) {
        // The writer that asked names this reason for the file it could not replace
        // (kv::reportFailedWrite): "Die Datei wird von einem anderen Programm verwendet".
        if (error == ERROR_SHARING_VIOLATION) kv::noteWriteError(EBUSY);
        return false;
    }
    shareClose(token);
    ::close(fd);
    return true;
}

} // namespace kvwin

// Replacing a file atomically: a temporary file of this save alone, sync,
// backup by hard link, rename over the path, folder sync. See kvdb/KvDbAtomicFile.h.
#include "kvdb/KvDbAtomicFile.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "kvbase/WriteFailure.h"

namespace kvdb {

namespace {

ReplaceStepHook gHook = nullptr;

// Passes a step's success through; a failed step leaves its system error for
// the command that reports the write (kv::reportFailedWrite).
bool noted(bool ok) {
    if (!ok) kv::noteWriteError(errno);
    return ok;
}

void reached(ReplaceStep step) {
    if (gHook) gHook(step);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool exists(const std::string& path) {
    struct stat sb;
    return ::stat(path.c_str(), &sb) == 0;
}

bool isFolder(const std::string& path) {
    struct stat sb;
    return stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// Writes `size` bytes at `at`, as many calls as the system needs.
bool writeRange(int fd, uint64_t at, const char* p, size_t size) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            kv::noteWriteError(n < 0 ? errno : EIO);
            return false;
        }
        p += n;
        at += static_cast<uint64_t>(n);
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Writes every byte of the pieces one after the other from `at` on, as few
// calls as the system allows (the pieces of a drawing's head and sections go
// in one gathered write); `first` is cleared at the first piece written,
// which the hook hears of: that piece goes alone.
bool writeAll(int fd, uint64_t at, const std::vector<FilePiece>& pieces, bool& first) {
    size_t next = 0;
    if (first && !pieces.empty()) {
        if (!writeRange(fd, at, static_cast<const char*>(pieces[0].data), pieces[0].size)) return false;
        at += pieces[0].size;
        next = 1;
        first = false;
        reached(ReplaceStep::kPartWritten);
    }
    constexpr size_t kGather = 64; // well below any system's limit of pieces to a call
    iovec vec[kGather];
    while (next < pieces.size()) {
        size_t count = 0;
        for (; next < pieces.size() && count < kGather; ++next) {
            if (pieces[next].size == 0) continue;
            vec[count].iov_base = const_cast<void*>(pieces[next].data);
            vec[count].iov_len = pieces[next].size;
            ++count;
        }
        iovec* v = vec;
        while (count > 0) {
            ssize_t n = ::pwritev(fd, v, static_cast<int>(count), static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                kv::noteWriteError(n < 0 ? errno : EIO);
                return false;
            }
            // A short write: on from where it stopped.
            at += static_cast<uint64_t>(n);
            for (size_t done = static_cast<size_t>(n); done > 0;) {
                if (done >= v->iov_len) {
                    done -= v->iov_len;
                    ++v;
                    --count;
                } else {
                    v->iov_base = static_cast<char*>(v->iov_base) + done;
                    v->iov_len -= done;
                    done = 0;
                }
            }
        }
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Creates this save's own temporary file beside `path` ("<path>.tmp-<pid>-XXXXXX"),
// locked for as long as it is open so that no other saver takes it for stale.
// Created with the permissions a plain create gives (the system applies the
// umask and the folder's default access list), in one call: a name of six
// letters or digits, another one when it is taken.
int createTemporary(const std::string& path, std::string& tmp) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<uint64_t> counter{0};
    const std::string prefix = temporaryPrefixOf(path) + std::to_string(::getpid()) + "-";
    timespec now{};
    (void)::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t seed = (static_cast<uint64_t>(now.tv_sec) << 30) ^ static_cast<uint64_t>(now.tv_nsec) ^
                    (counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // splitmix64: every attempt a different, evenly spread word
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        std::string name = prefix;
        for (int i = 0; i < 6; ++i, z /= 62) name += kLetters[z % 62];
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tmp = name;
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    kv::noteWriteError(errno);
    return -1;
}

// Writes a new temporary file beside `path` and syncs it; the file is closed
// either way, and removed when it failed. `tmp` receives its name.
bool writeSynced(const std::string& path, std::string& tmp, const std::vector<FilePiece>& pieces, bool hooked) {
    int fd = createTemporary(path, tmp);
    if (fd < 0) return false;
    if (hooked) reached(ReplaceStep::kTemporaryOpened);
    ReplaceStepHook saved = gHook;
    if (!hooked) gHook = nullptr;
    bool first = true;
    bool ok = writeAll(fd, 0, pieces, first);
    gHook = saved;
    ok = ok && noted(::fsync(fd) == 0);
    ok = noted(::close(fd) == 0) && ok;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

// A copy of the old file as the backup, for file systems without hard links:
// written beside the backup and renamed over it, so the backup is whole too.
bool copyAsBackup(const std::string& from, const std::string& backup) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::vector<char> bytes;
    char buf[1 << 16];
    ssize_t n;
    while ((n = ::read(in, buf, sizeof buf)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(in);
            return false;
        }
        bytes.insert(bytes.end(), buf, buf + n);
    }
    ::close(in);
    std::string tmp;
    if (!writeSynced(backup, tmp, {{bytes.data(), bytes.size()}}, false)) return false;
    if (::rename(tmp.c_str(), backup.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// The old file at `path` becomes the backup while the path keeps it. The link
// is made under a name of this save and renamed over the backup, so that two
// saves at once each replace the backup whole instead of failing on the other's.
bool keepAsBackup(const std::string& path) {
    std::string backup = backupPathOf(path);
    if (isFolder(backup)) return false;
    std::string link;
    int fd = createTemporary(backup, link);
    if (fd < 0) return false;
    ::unlink(link.c_str()); // only the unique name is wanted; the lock goes with the close
    // A save of the same path that renames its file over the path at this
    // moment leaves the file looked up without a name, and the link answers
    // ENOENT: the path then names the other save's file, which is linked instead.
    int linked = -1, linkError = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        linked = ::link(path.c_str(), link.c_str());
        linkError = errno;
        if (linked == 0 || linkError != ENOENT || !exists(path)) break;
    }
    ::close(fd);
    if (linked == 0) {
        if (::rename(link.c_str(), backup.c_str()) == 0) return true;
        ::unlink(link.c_str());
        return false;
    }
    if (linkError == EPERM || linkError == EXDEV || linkError == EMLINK || linkError == ENOTSUP ||
        linkError == EOPNOTSUPP)
        return copyAsBackup(path, backup);
    return false;
}

// Whether the temporary file `tmp`, named for process `pid`, belongs to no
// running save: its process is gone and no one holds its lock. A file of this
// process or of one that still runs is never taken for stale.
bool abandoned(const std::string& tmp, long pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return false;
    int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

std::string temporaryPrefixOf(const std::string& nativePath) { return nativePath + ".tmp-"; }

std::string backupPathOf(const std::string& nativePath) {
    size_t slash = nativePath.find_last_of('/');
    size_t dot = nativePath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nativePath + ".bak";
    return nativePath.substr(0, dot) + ".bak";
}

bool removeStaleTemporary(const std::string& nativePath) {
    const std::string folder = folderOf(nativePath);
    const size_t slash = nativePath.find_last_of('/');
    const std::string prefix =
        temporaryPrefixOf(slash == std::string::npos ? nativePath : nativePath.substr(slash + 1));
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool removed = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // "<pid>-XXXXXX" after the prefix, nothing else.
        const std::string rest = name.substr(prefix.size());
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.size() != dash + 7) continue;
        if (rest.find_first_not_of("0123456789") != dash) continue;
        const std::string tmp = folder + "/" + name;
        struct stat sb;
        if (lstat(tmp.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) continue;
        if (abandoned(tmp, std::strtol(rest.c_str(), nullptr, 10)) && ::unlink(tmp.c_str()) == 0) removed = true;
    }
    ::closedir(dir);
    return removed;
}

namespace {

// Puts the synced temporary file `tmp` in place of `nativePath` (the old file
// kept as the backup when asked) and syncs the folder; removes it on failure.
Korv::ErrorStatus putInPlace(const std::string& nativePath, const std::string& tmp, bool keepBackup) {
    reached(ReplaceStep::kTemporarySynced);
    struct stat sb;
    if (keepBackup && ::stat(nativePath.c_str(), &sb) == 0) {
        if (!noted(keepAsBackup(nativePath))) {
            ::unlink(tmp.c_str());
            return Korv::eFileAccess;
        }
        reached(ReplaceStep::kBackupLinked);
    }
    if (!noted(::rename(tmp.c_str(), nativePath.c_str()) == 0)) {
        ::unlink(tmp.c_str());
        return Korv::eFileAccess;
    }
    reached(ReplaceStep::kRenamed);
    // The new file is complete and in place; a folder that cannot be synced
    // (some file systems refuse it) only delays when the rename is durable.
    (void)syncFolder(folderOf(nativePath));
    reached(ReplaceStep::kFolderSynced);
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus replaceFileAtomically(const std::string& nativePath, const std::vector<FilePiece>& pieces,
                                        bool keepBackup) {
    if (nativePath.empty()) return Korv::eBadInput;
    if (isFolder(nativePath)) return Korv::eIsDirectory;
    (void)removeStaleTemporary(nativePath); // what killed saves of this path left
    std::string tmp;
    if (!writeSynced(nativePath, tmp, pieces, true)) return Korv::eFileAccess;
    return putInPlace(nativePath, tmp, keepBackup);
}

FileReplacement::FileReplacement(std::string nativePath) : mPath(std::move(nativePath)) {}

FileReplacement::~FileReplacement() { discard(); }

Korv::ErrorStatus FileReplacement::begin() {
    discard();
    if (mPath.empty()) return Korv::eBadInput;
    if (isFolder(mPath)) return Korv::eIsDirectory;
    (void)removeStaleTemporary(mPath);
    mFd = createTemporary(mPath, mTemporary);
    if (mFd < 0) return Korv::eFileAccess;
    mNothingWritten = true;
    reached(ReplaceStep::kTemporaryOpened);
    return Korv::eOk;
}

Korv::ErrorStatus FileReplacement::commit(bool keepBackup) {
    if (mFd < 0) return Korv::eFileAccess;
    // The caller wrote and closed the file under its name; syncing this
    // descriptor syncs what any descriptor of the file wrote.
    bool ok = noted(::fsync(mFd) == 0);
    ok = noted(::close(mFd) == 0) && ok;
    mFd = -1;
    const std::string tmp = std::move(mTemporary);
    mTemporary.clear();
    if (!ok) {
        ::unlink(tmp.c_str());
        return Korv::eFileAccess;
    }
    return putInPlace(mPath, tmp, keepBackup);
}

Korv::ErrorStatus FileReplacement::writeAt(uint64_t at, const std::vector<FilePiece>& pieces) {
    if (mFd < 0) return Korv::eFileAccess;
    return writeAll(mFd, at, pieces, mNothingWritten) ? Korv::eOk : Korv::eFileAccess;
}

void FileReplacement::reserve(uint64_t size) {
    if (mFd >= 0 && size > 0) (void)::fallocate(mFd, 0, 0, static_cast<off_t>(size));
}

void FileReplacement::startWriteOut(uint64_t at, uint64_t size) {
    if (mFd >= 0) (void)::sync_file_range(mFd, static_cast<off_t>(at), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

Korv::ErrorStatus FileReplacement::readAt(uint64_t at, void* into, size_t size) const {
    if (mFd < 0) return Korv::eFileAccess;
    char* p = static_cast<char*>(into);
    while (size > 0) {
        ssize_t n = ::pread(mFd, p, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            kv::noteWriteError(n < 0 ? errno : EIO);
            return Korv::eFileAccess;
        }
        p += n;
        at += static_cast<uint64_t>(n);
        size -= static_cast<size_t>(n);
    }
    return Korv::eOk;
}

Korv::ErrorStatus FileReplacement::truncate(uint64_t size) {
    if (mFd < 0) return Korv::eFileAccess;
    // A file already of that length is left alone: cutting it to its own
    // length still costs the file system a journal entry.
    struct stat sb;
    if (::fstat(mFd, &sb) == 0 && sb.st_size >= 0 && static_cast<uint64_t>(sb.st_size) == size) return Korv::eOk;
    return noted(::ftruncate(mFd, static_cast<off_t>(size)) == 0) ? Korv::eOk : Korv::eFileAccess;
}

void FileReplacement::discard() {
    if (mFd < 0) return;
    ::unlink(mTemporary.c_str());
    ::close(mFd);
    mFd = -1;
    mTemporary.clear();
}

void setReplaceStepHook(ReplaceStepHook hook) { gHook = hook; }

} // namespace kvdb

// Replacing a file atomically: temporary file, sync, backup by hard link,
// rename over the path, folder sync. See kvdb/KvDbAtomicFile.h.
#include "kvdb/KvDbAtomicFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>

namespace kvdb {

namespace {

ReplaceStepHook gHook = nullptr;

void reached(ReplaceStep step) {
    if (gHook) gHook(step);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat sb;
    return stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// Writes every byte of the pieces, as few calls as the system allows.
bool writeAll(int fd, const std::vector<FilePiece>& pieces) {
    bool first = true;
    for (const FilePiece& piece : pieces) {
        const char* p = static_cast<const char*>(piece.data);
        size_t left = piece.size;
        while (left > 0) {
            ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            left -= static_cast<size_t>(n);
        }
        if (first) {
            first = false;
            reached(ReplaceStep::kPartWritten);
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

// Writes a new file at `path` and syncs it; the file is closed either way.
bool writeSynced(const std::string& path, const std::vector<FilePiece>& pieces, bool hooked) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (hooked) reached(ReplaceStep::kTemporaryOpened);
    ReplaceStepHook saved = gHook;
    if (!hooked) gHook = nullptr;
    bool ok = writeAll(fd, pieces);
    gHook = saved;
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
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
    std::string tmp = temporaryPathOf(backup);
    if (!writeSynced(tmp, {{bytes.data(), bytes.size()}}, false) || ::rename(tmp.c_str(), backup.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// The old file at `path` becomes the backup while the path keeps it.
bool keepAsBackup(const std::string& path) {
    std::string backup = backupPathOf(path);
    if (isFolder(backup)) return false;
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
    if (::link(path.c_str(), backup.c_str()) == 0) return true;
    if (errno == EPERM || errno == EXDEV || errno == EMLINK || errno == ENOTSUP || errno == EOPNOTSUPP)
        return copyAsBackup(path, backup);
    return false;
}

} // namespace

std::string temporaryPathOf(const std::string& nativePath) { return nativePath + ".tmp"; }

std::string backupPathOf(const std::string& nativePath) {
    size_t slash = nativePath.find_last_of('/');
    size_t dot = nativePath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nativePath + ".bak";
    return nativePath.substr(0, dot) + ".bak";
}

bool removeStaleTemporary(const std::string& nativePath) {
    std::string tmp = temporaryPathOf(nativePath);
    struct stat sb;
    if (lstat(tmp.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
    return ::unlink(tmp.c_str()) == 0;
}

Korv::ErrorStatus replaceFileAtomically(const std::string& nativePath, const std::vector<FilePiece>& pieces,
                                        bool keepBackup) {
    if (nativePath.empty()) return Korv::eBadInput;
    if (isFolder(nativePath)) return Korv::eIsDirectory;
    (void)removeStaleTemporary(nativePath);  // none, or one of ours that a killed save left
    std::string tmp = temporaryPathOf(nativePath);
    if (!writeSynced(tmp, pieces, true)) {
        ::unlink(tmp.c_str());
        return Korv::eFileAccess;
    }
    reached(ReplaceStep::kTemporarySynced);
    struct stat sb;
    if (keepBackup && ::stat(nativePath.c_str(), &sb) == 0) {
        if (!keepAsBackup(nativePath)) {
            ::unlink(tmp.c_str());
            return Korv::eFileAccess;
        }
        reached(ReplaceStep::kBackupLinked);
    }
    if (::rename(tmp.c_str(), nativePath.c_str()) != 0) {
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

void setReplaceStepHook(ReplaceStepHook hook) { gHook = hook; }

} // namespace kvdb

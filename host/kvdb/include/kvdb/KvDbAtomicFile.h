#pragma once
/// \file Replacing a file so that its path never lacks a complete file.
///
/// replaceFileAtomically writes the new bytes to a temporary file of its own
/// beside the path ("<path>.tmp-<pid>-XXXXXX", locked while it is written),
/// syncs them, keeps the old file as the backup by a hard link (the path keeps
/// its old file meanwhile), renames the temporary file over the path and syncs
/// the folder. Several saves of one path at once each write their own file; the
/// last rename wins and the path always holds one complete file. A crash at any
/// step leaves the path with either the old or the new complete file; a
/// temporary file left by a crash is removed by the next replacement (and by
/// readers that call removeStaleTemporary) once its process is gone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

namespace kvdb {

/// Bytes to write, in order; the pieces are not copied.
struct FilePiece {
    const void* data = nullptr;
    size_t size = 0;
};

/// The steps of a replacement, in order (for the test hook).
enum class ReplaceStep {
    kTemporaryOpened, ///< the temporary file exists, nothing written yet
    kPartWritten,     ///< the first piece is written
    kTemporarySynced, ///< every piece written and synced
    kBackupLinked,    ///< the old file is also the backup (only with a backup)
    kRenamed,         ///< the path holds the new file
    kFolderSynced,    ///< the rename is on disk
};

/// "<path>.tmp-": how the temporary files of replacements of that path begin;
/// the process id and six unique characters follow ("<path>.tmp-<pid>-XXXXXX").
KV_EXPORT std::string temporaryPrefixOf(const std::string& nativePath);
/// The backup name: the extension replaced by ".bak" ("a/b.dwg" -> "a/b.bak"),
/// or ".bak" appended to a name without one.
KV_EXPORT std::string backupPathOf(const std::string& nativePath);

/// Writes `pieces` as the new content of `nativePath`. With `keepBackup` an
/// existing file becomes the backup (backupPathOf), replacing an older backup.
/// eOk; eIsDirectory when the path is a folder; eFileAccess when a step fails,
/// and then the path holds its old file and no temporary file is left.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus replaceFileAtomically(const std::string& nativePath,
                                                                const std::vector<FilePiece>& pieces, bool keepBackup);

/// The same replacement for a writer that writes the file through its own file
/// object: begin makes this save's temporary file (empty, locked until the end)
/// and temporaryPath names it; the caller writes and closes it there, or writes
/// it piece by piece at the places it chooses through writeAt; commit syncs it
/// and puts it in place as replaceFileAtomically does (same statuses).
/// Without commit (discard, or the destructor) the temporary file is removed
/// and the path keeps its old file.
class KV_EXPORT FileReplacement {
public:
    explicit FileReplacement(std::string nativePath);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    [[nodiscard]] Korv::ErrorStatus begin();
    /// Whether begin made the temporary file and it was neither committed nor discarded.
    bool begun() const { return mFd >= 0; }
    const std::string& temporaryPath() const { return mTemporary; }
    /// Writes the pieces one after the other into the temporary file from byte
    /// `at` on (a gap before it reads as zeros); eFileAccess when a write fails.
    [[nodiscard]] Korv::ErrorStatus writeAt(uint64_t at, const std::vector<FilePiece>& pieces);
    /// Gives the temporary file `size` bytes of disk at once (reading as zeros),
    /// for a writer that knows about how long the file gets: the system then
    /// allocates the space in one go rather than page by page as it is
    /// written. Only a hint (a file system without it is left as it is); the
    /// writer sets the final length with truncate.
    void reserve(uint64_t size);
    /// Asks the system to start writing the `size` bytes from `at` on to the
    /// disk now, without waiting: the sync of commit then finds less to wait
    /// for. Only a hint; commit's sync is what makes the file durable.
    void startWriteOut(uint64_t at, uint64_t size);
    /// Reads `size` bytes from byte `at` of the temporary file back into `into`.
    [[nodiscard]] Korv::ErrorStatus readAt(uint64_t at, void* into, size_t size) const;
    /// Cuts the temporary file to `size` bytes (or lengthens it with zeros).
    [[nodiscard]] Korv::ErrorStatus truncate(uint64_t size);
    [[nodiscard]] Korv::ErrorStatus commit(bool keepBackup = false);
    void discard();

private:
    std::string mPath;
    std::string mTemporary;
    int mFd = -1;
    bool mNothingWritten = true; // no piece written yet (the hook hears of the first)
};

/// Removes the temporary files that replacements of the path left when they did
/// not finish (a crash or a kill): only those whose process no longer runs and
/// whose lock no one holds, never one of a save still going on. True when one
/// was removed.
KV_EXPORT bool removeStaleTemporary(const std::string& nativePath);

/// Test hook: called after each step of a replacement (null: none). Tests stop
/// a writer process at a step by exiting from the hook.
using ReplaceStepHook = void (*)(ReplaceStep step);
KV_EXPORT void setReplaceStepHook(ReplaceStepHook hook);

} // namespace kvdb

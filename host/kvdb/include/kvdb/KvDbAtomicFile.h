#pragma once
/// \file Replacing a file so that its path never lacks a complete file.
///
/// replaceFileAtomically writes the new bytes to "<path>.tmp", syncs them,
/// keeps the old file as the backup by a hard link (the path keeps its old
/// file meanwhile), renames the temporary file over the path and syncs the
/// folder. A crash at any step leaves the path with either the old or the new
/// complete file; a temporary file left by a crash is removed by the next
/// replacement (and by readers that call removeStaleTemporary).
#include <cstddef>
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
    kTemporaryOpened,   ///< "<path>.tmp" exists, nothing written yet
    kPartWritten,       ///< the first piece is written
    kTemporarySynced,   ///< every piece written and synced
    kBackupLinked,      ///< the old file is also the backup (only with a backup)
    kRenamed,           ///< the path holds the new file
    kFolderSynced,      ///< the rename is on disk
};

/// "<path>.tmp": the temporary file of a replacement of that path.
KV_EXPORT std::string temporaryPathOf(const std::string& nativePath);
/// The backup name: the extension replaced by ".bak" ("a/b.dwg" -> "a/b.bak"),
/// or ".bak" appended to a name without one.
KV_EXPORT std::string backupPathOf(const std::string& nativePath);

/// Writes `pieces` as the new content of `nativePath`. With `keepBackup` an
/// existing file becomes the backup (backupPathOf), replacing an older backup.
/// eOk; eIsDirectory when the path is a folder; eFileAccess when a step fails,
/// and then the path holds its old file and no temporary file is left.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus replaceFileAtomically(const std::string& nativePath,
                                                              const std::vector<FilePiece>& pieces,
                                                              bool keepBackup);

/// Removes a "<path>.tmp" left by a replacement that did not finish (a crash or
/// a kill); true when there was one.
KV_EXPORT bool removeStaleTemporary(const std::string& nativePath);

/// Test hook: called after each step of a replacement (null: none). Tests stop
/// a writer process at a step by exiting from the hook.
using ReplaceStepHook = void (*)(ReplaceStep step);
KV_EXPORT void setReplaceStepHook(ReplaceStepHook hook);

} // namespace kvdb

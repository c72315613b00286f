#pragma once
/// \file Failed writes and refused runs that a command reports to the user.
///
/// A writer of the host records the system error of the step that failed
/// (noteWriteError); the command that asked for the file reports it with
/// reportFailedWrite, which names the file and the reason on the command line
/// in the user's language and counts the failure. korvex ends a script run
/// with status 1 when a command reported a failed write, as it does when the
/// script itself fails, so a run that could not write what it was asked to is
/// never taken for a success. A command that could not do what it was asked,
/// for a reason of the input (a shadow run whose light cannot give shadows that
/// are any use) or because writing its result into the drawing failed, reports
/// its message with reportCommandRefused, which korvex counts the same way.
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

namespace kv {

/// Records the system error (errno) of the write step that failed on this
/// thread; 0 forgets it.
KV_EXPORT void noteWriteError(int systemError);
/// The system error last recorded on this thread (0: none).
KV_EXPORT int lastWriteError();
/// Records the system error of a write into the temporary folder that a step
/// needed before it could write the user's file (a drawing's scratch copy):
/// `nativePath` is that file, or the folder when the file could not be made.
/// reportFailedWrite then names it with its drive path and machine path;
/// noteWriteError forgets it.
KV_EXPORT void noteScratchWriteError(int systemError, const std::string& nativePath);
/// The scratch file (or folder) of the failed write recorded last on this
/// thread (empty: none).
KV_EXPORT std::string notedScratchFile();

/// The reason of a failed write in the user's language: "Zugriff verweigert"
/// for a folder or file the user may not write, and so on. Without a system
/// error the host status gives the reason.
KV_EXPORT std::wstring writeFailureReason(int systemError, Korv::ErrorStatus status = Korv::eFileAccess);

/// "<path> konnte nicht geschrieben werden: <reason>".
KV_EXPORT std::wstring failedWriteMessage(const std::wstring& path, int systemError,
                                          Korv::ErrorStatus status = Korv::eFileAccess);

/// Prints failedWriteMessage (with the error recorded last) on its own line of
/// the command line and counts the failed write; the recorded error is forgotten.
/// After a failed scratch copy the line reads "<path> konnte nicht geschrieben
/// werden: die Zwischenkopie im temporären Ordner <drive path> (<machine
/// path>): <reason>".
KV_EXPORT void reportFailedWrite(const std::wstring& path, Korv::ErrorStatus status = Korv::eFileAccess);

/// Counts a failed write that the caller names in a message of its own (a
/// message box listing the files that could not be written).
KV_EXPORT void countFailedWrite();
/// The line reportFailedWrite printed last ("<path> konnte nicht geschrieben
/// werden: <reason>"); empty after countFailedWrite, whose caller names the
/// file in a message of its own, and after a reset. korvex names it at the
/// script line whose command could not write the file.
KV_EXPORT std::wstring lastFailedWriteMessage();
/// The writes reported failed since the start (or the last reset).
KV_EXPORT int failedWriteCount();
KV_EXPORT void resetFailedWrites();

/// Prints `message` on its own line of the command line and counts the command
/// as one that could not do what it was asked: a refusal, or a result that
/// could not be written into the drawing (or only in part), that a script run
/// must not end as a success. Once per run of a command; a user's cancel is no
/// refusal.
KV_EXPORT void reportCommandRefused(const std::wstring& message);
/// The commands reported refused since the start (or the last reset).
KV_EXPORT int refusedCommandCount();
KV_EXPORT void resetRefusedCommands();

} // namespace kv

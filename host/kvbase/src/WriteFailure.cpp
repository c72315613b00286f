// Failed writes and refused commands reported to the user and counted for the run; see
// kvbase/WriteFailure.h.
#include "kvbase/WriteFailure.h"

#include <errno.h>

#include <atomic>
#include <mutex>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"

namespace kv {

namespace {

thread_local int tLastWriteError = 0;
thread_local std::string tScratchFile;
std::atomic<int> gFailedWrites{0};
std::atomic<int> gRefusedCommands{0};
std::mutex gLastMessageMutex;
std::wstring gLastFailedWrite; // guarded by gLastMessageMutex

void setLastFailedWrite(const std::wstring& message) {
    std::lock_guard<std::mutex> lock(gLastMessageMutex);
    gLastFailedWrite = message;
}

} // namespace

void noteWriteError(int systemError) {
    tLastWriteError = systemError;
    tScratchFile.clear();
}

int lastWriteError() { return tLastWriteError; }

void noteScratchWriteError(int systemError, const std::string& nativePath) {
    tLastWriteError = systemError;
    tScratchFile = nativePath;
}

std::string notedScratchFile() { return tScratchFile; }

std::wstring writeFailureReason(int systemError, Korv::ErrorStatus status) {
    switch (systemError) {
    case EACCES:
    case EPERM: return L"Zugriff verweigert";
    case EROFS: return L"Der Datenträger ist schreibgeschützt";
    case EFBIG: return L"Die Datei überschreitet die zulässige Größe";
    case ENOSPC:
    case EDQUOT: return L"Kein Speicherplatz mehr frei";
    case ENAMETOOLONG: return L"Der Name ist zu lang";
    case ENOENT:
    case ENOTDIR: return L"Der Ordner besteht nicht";
    case EISDIR: return L"Der Pfad ist ein Ordner";
    case EIO: return L"Ein- oder Ausgabefehler";
    case EBUSY:
    case ETXTBSY: return L"Die Datei wird von einem anderen Programm verwendet";
    default: break;
    }
    if (status == Korv::eIsDirectory) return L"Der Pfad ist ein Ordner";
    if (status == Korv::eBadInput) return L"Kein Dateiname";
    if (systemError != 0) return L"Systemfehler " + std::to_wstring(systemError);
    return L"Schreibfehler";
}

std::wstring failedWriteMessage(const std::wstring& path, int systemError, Korv::ErrorStatus status) {
    return path + L" konnte nicht geschrieben werden: " + writeFailureReason(systemError, status);
}

void reportFailedWrite(const std::wstring& path, Korv::ErrorStatus status) {
    std::wstring line = L"\n" + path + L" konnte nicht geschrieben werden: ";
    if (!tScratchFile.empty())
        line += L"die Zwischenkopie im temporären Ordner " + WinPath::toWindows(tScratchFile) + L" (" +
                fromUtf8(tScratchFile) + L"): ";
    line += writeFailureReason(tLastWriteError, status) + L"\n";
    tLastWriteError = 0;
    tScratchFile.clear();
    countFailedWrite();
    setLastFailedWrite(line.substr(1, line.size() - 2));
    kvutPrintf(L"%s", line.c_str());
}

void countFailedWrite() {
    ++gFailedWrites;
    setLastFailedWrite(L"");
}

std::wstring lastFailedWriteMessage() {
    std::lock_guard<std::mutex> lock(gLastMessageMutex);
    return gLastFailedWrite;
}

int failedWriteCount() { return gFailedWrites.load(); }

void resetFailedWrites() {
    gFailedWrites = 0;
    setLastFailedWrite(L"");
}

void reportCommandRefused(const std::wstring& message) {
    ++gRefusedCommands;
    kvutPrintf(L"\n%s\n", message.c_str());
}

int refusedCommandCount() { return gRefusedCommands.load(); }

void resetRefusedCommands() { gRefusedCommands = 0; }

} // namespace kv

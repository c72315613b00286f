// Temporary file names in the process's own temporary folder.
#include "ZevaBaseDb/QzDbTmpFileManager.h"

#include <signal.h>

#include <cerrno>
#include <cwctype>
#include <vector>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvwin/files.h"
#include "kvwin/kernel.h"

std::unique_ptr<QzDbTmpFileManager> QzDbTmpFileManager::mInstance;

namespace {
constexpr DWORD kPathBuffer = 200;

// Whether a file or folder already has the name.
bool nameTaken(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Removes the system's files ("<prefix>*") of a folder and the folder when that leaves it empty.
void removeFolderFiles(const CString& folderPath, const CString& prefix) {
    const CString folder = folderPath + L"\\";
    WIN32_FIND_DATAW found{};
    HANDLE h = FindFirstFileW(folder + prefix + L"*", &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            (void)DeleteFileW(folder + found.cFileName);
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    (void)RemoveDirectoryW(folderPath);
}

// The process id a folder "<base without the id> <pid>" or "... <pid> (<n>)" was named for,
// 0 when the name is none of these.
unsigned long folderProcess(const CString& name, const CString& stem) {
    if (name.GetLength() <= stem.GetLength() || name.Left(stem.GetLength()) != stem) return 0;
    const CString rest = name.Mid(stem.GetLength());
    int i = 0;
    unsigned long pid = 0;
    for (; i < rest.GetLength() && std::iswdigit(rest[i]) && pid < 100000000UL; ++i) pid = pid * 10 + (rest[i] - L'0');
    if (i == 0) return 0;
    if (i == rest.GetLength()) return pid;
    // " (n)": a folder made when the plain name was taken.
    if (rest[i] != L' ' || rest.GetLength() < i + 4 || rest[i + 1] != L'(' || rest[rest.GetLength() - 1] != L')')
        return 0;
    for (int k = i + 2; k < rest.GetLength() - 1; ++k)
        if (!std::iswdigit(rest[k])) return 0;
    return pid;
}

// Whether no process of that id runs any more (one that runs, also another user's, counts).
bool processEnded(unsigned long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }
} // namespace

QzDbTmpFileManager& QzDbTmpFileManager::instance() {
    if (!mInstance) {
        mInstance.reset(new QzDbTmpFileManager());
        (void)mInstance->createTrashDir(); // a missing folder is made again by the first name
    }
    return *mInstance;
}

QzDbTmpFileManager::QzDbTmpFileManager() : mPrefix(L"JnTmp") {
    // One folder per user and process: another user's folder cannot block this
    // one, and two runs of one user never hand out or remove each other's files.
    wchar_t user[257] = {};
    DWORD userSize = 257;
    if (!GetUserNameW(user, &userSize)) user[0] = 0;
    CString owner;
    owner.Format(L" %s %lu", user, static_cast<unsigned long>(GetCurrentProcessId()));
    mTrashDirName = CString(L"Zeva ") + ZevaDbApp::get_QZ_SYMBOLIC_VERSION() + L" temp files" + owner;
    wchar_t buffer[kPathBuffer] = {};
    const DWORD n = GetTempPathW(kPathBuffer, buffer);
    mTrashDirPath = (n == 0 || n > kPathBuffer) ? CString(L"C:\\") : CString(buffer);
    mTrashDirPath += mTrashDirName;
    mBaseDirPath = mTrashDirPath;
}

QzDbTmpFileManager::~QzDbTmpFileManager() = default;

bool QzDbTmpFileManager::isTrashDirCreated() {
    WIN32_FIND_DATAW found{};
    HANDLE h = FindFirstFileW(mTrashDirPath, &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
}

bool QzDbTmpFileManager::createTrashDir() {
    if (mCreated) {
        // Ours, and deleted from outside: made again under its name.
        return isTrashDirCreated() || CreateDirectoryW(mTrashDirPath, nullptr) != FALSE;
    }
    removeEndedProcessFolders();
    // A folder of that name that this manager did not make is an ended
    // process's (of this user or another): it is left alone and a fresh one
    // named with a count is made.
    for (int n = 1; n <= 100; ++n) {
        CString path = mBaseDirPath;
        if (n > 1) path.AppendFormat(L" (%d)", n);
        if (CreateDirectoryW(path, nullptr)) {
            mTrashDirPath = path;
            mCreated = true;
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

void QzDbTmpFileManager::removeEndedProcessFolders() {
    // This user's folders of processes that ended (a kill, a crash) before they removed them:
    // the base name with another process id. A folder of a process that runs is never touched,
    // nor one of this process's id (its own, or the ended one this process's id was named after).
    const int space = mBaseDirPath.ReverseFind(L' ');
    if (space < 0) return;
    const CString stem = mBaseDirPath.Left(space + 1);
    const int slash = stem.ReverseFind(L'\\');
    const CString parent = slash >= 0 ? stem.Left(slash + 1) : CString();
    const CString stemName = stem.Mid(slash + 1);
    const unsigned long own = static_cast<unsigned long>(GetCurrentProcessId());
    WIN32_FIND_DATAW found{};
    HANDLE h = FindFirstFileW(stem + L"*", &found);
    if (h == INVALID_HANDLE_VALUE) return;
    std::vector<CString> ended;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) continue;
        const unsigned long pid = folderProcess(found.cFileName, stemName);
        if (pid != 0 && pid != own && processEnded(pid)) ended.push_back(parent + found.cFileName);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    for (const CString& folder : ended) removeFolderFiles(folder, mPrefix);
}

bool QzDbTmpFileManager::getNewFileName(QelRmCString& extension, QelRmCString& fileName) {
    if (!createTrashDir()) return false;
    CString name;
    do {
        ++mCounter;
        name.Format(L"%s\\%s%06ld.%s", mTrashDirPath.GetString(), mPrefix.GetString(), static_cast<long>(mCounter),
                    extension.GetString());
    } while (nameTaken(name));
    fileName = name;
    return true;
}

void QzDbTmpFileManager::removeAllTmpFiles() {
    // Only the folder this manager made holds its files.
    mCounter = 0;
    if (!mCreated) return;
    const CString folder = mTrashDirPath + L"\\";
    WIN32_FIND_DATAW found{};
    HANDLE h = FindFirstFileW(folder + mPrefix + L"*", &found);
    if (h == INVALID_HANDLE_VALUE) {
        (void)RemoveDirectoryW(mTrashDirPath);
        return;
    }
    do {
        const CString entry = found.cFileName;
        if (DeleteFileW(folder + entry)) continue;
        // Still there (held by another program): later names go above its number.
        int number = 0;
        const CString digits = entry.Mid(mPrefix.GetLength(), 6);
        for (int i = 0; i < digits.GetLength() && std::iswdigit(digits[i]); ++i)
            number = number * 10 + (digits[i] - L'0');
        if (number > mCounter) mCounter = number;
    } while (FindNextFileW(h, &found));
    FindClose(h);
    // An emptied folder goes too (the next name makes it again), so that runs
    // leave no folders behind; one that still holds anything stays.
    (void)RemoveDirectoryW(mTrashDirPath);
}

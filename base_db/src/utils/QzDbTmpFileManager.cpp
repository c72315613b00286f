// Temporary file names in the system's own temporary folder.
#include "ZevaBaseDb/QzDbTmpFileManager.h"

#include <cwctype>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvwin/files.h"

std::unique_ptr<QzDbTmpFileManager> QzDbTmpFileManager::mInstance;

namespace {
constexpr DWORD kPathBuffer = 200;

// Whether a file or folder already has the name.
bool nameTaken(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
} // namespace

QzDbTmpFileManager& QzDbTmpFileManager::instance() {
    if (!mInstance) {
        mInstance.reset(new QzDbTmpFileManager());
        (void)mInstance->createTrashDir();  // a missing folder is made again by the first name
    }
    return *mInstance;
}

QzDbTmpFileManager::QzDbTmpFileManager() : mPrefix(L"JnTmp") {
    mTrashDirName = CString(L"Zeva ") + ZevaDbApp::get_QZ_SYMBOLIC_VERSION() + L" temp files";
    wchar_t buffer[kPathBuffer] = {};
    const DWORD n = GetTempPathW(kPathBuffer, buffer);
    mTrashDirPath = (n == 0 || n > kPathBuffer) ? CString(L"C:\\") : CString(buffer);
    mTrashDirPath += mTrashDirName;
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
    if (isTrashDirCreated()) return true;
    return CreateDirectoryW(mTrashDirPath, nullptr) != FALSE;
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
    const CString folder = mTrashDirPath + L"\\";
    WIN32_FIND_DATAW found{};
    HANDLE h = FindFirstFileW(folder + mPrefix + L"*", &found);
    mCounter = 0;
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const CString entry = found.cFileName;
        if (DeleteFileW(folder + entry)) continue;
        // Still there (held by another program): later names go above its number.
        int number = 0;
        const CString digits = entry.Mid(mPrefix.GetLength(), 6);
        for (int i = 0; i < digits.GetLength() && std::iswdigit(digits[i]); ++i) number = number * 10 + (digits[i] - L'0');
        if (number > mCounter) mCounter = number;
    } while (FindNextFileW(h, &found));
    FindClose(h);
}

#include "mfcx/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>

#include "kvbase/Clock.h"
#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/codepage.h"
#include "kvbase/strings.h"

CObject::~CObject() = default;

namespace {

int gFailWriteCountdown = 0;

int causeOfErrno(int e) {
    switch (e) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return CFileException::accessDenied;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case ENOSPC: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    default: return CFileException::genericException;
    }
}

LONG osErrorOfErrno(int e) {
    switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENOSPC: return ERROR_DISK_FULL;
    default: return ERROR_INVALID_FUNCTION;
    }
}

// Every operation on a closed file fails the same way.
void requireOpen(const std::FILE* file, const CString& path) {
    if (!file) throw new CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, path);
}

[[noreturn]] void throwErrno(int e, const CString& path) {
    kv::noteWriteError(e); // a failed write names its reason (kv::reportFailedWrite)
    throw new CFileException(causeOfErrno(e), osErrorOfErrno(e), path);
}

std::time_t localSeconds(std::time_t utc) {
    std::tm lt{};
    localtime_r(&utc, &lt);
    return utc + lt.tm_gmtoff;
}

std::tm fieldsOf(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

} // namespace

namespace mfcx {
void failNthFileWrite(int n) { gFailWriteCountdown = n; }
} // namespace mfcx

// ---- exceptions

void CException::Delete() { delete this; }

BOOL CException::GetErrorMessage(LPWSTR buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext) *helpContext = 0;
    if (!buffer || maxChars == 0) return FALSE;
    wcsncpy_s(buffer, maxChars, L"An unknown error has occurred.", maxChars - 1);
    return TRUE;
}

int CException::ReportError(UINT, UINT) { return 1; }

BOOL CFileException::GetErrorMessage(LPWSTR buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext) *helpContext = 0;
    if (!buffer || maxChars == 0) return FALSE;
    static const wchar_t* const texts[] = {L"No error occurred.",
                                           L"An unspecified error occurred.",
                                           L"was not found.",
                                           L"contains an incorrect path.",
                                           L"could not be opened because there are too many open files.",
                                           L"Access to %s was denied.",
                                           L"An incorrect file handle was used.",
                                           L"The current working directory cannot be removed.",
                                           L"There are no more directory entries.",
                                           L"An error occurred while seeking in %s.",
                                           L"A hardware I/O error was reported while accessing %s.",
                                           L"A sharing violation occurred while accessing %s.",
                                           L"A locking violation occurred while accessing %s.",
                                           L"Disk full while accessing %s.",
                                           L"An attempt was made to access %s past its end."};
    CString text;
    int c = m_cause >= 0 && m_cause <= endOfFile ? m_cause : genericException;
    CString t = texts[c];
    if (t.Find(L"%s") >= 0) text.Format(t, m_strFileName);
    else if (c == fileNotFound || c == badPath || c == tooManyOpenFiles) text = m_strFileName + L" " + t;
    else text = t;
    wcsncpy_s(buffer, maxChars, text, maxChars - 1);
    return TRUE;
}

int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return badPath;
    case ERROR_ACCESS_DENIED: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCWSTR fileName) {
    throw new CFileException(OsErrorToException(osError), osError, fileName);
}

// ---- CTime

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    mTime = timegm(&tm);
}

CTime CTime::GetCurrentTime() {
    kv::DateTime n = kv::Clock::now();
    return CTime(n.year, n.month, n.day, n.hour, n.minute, n.second);
}

int CTime::GetYear() const { return fieldsOf(mTime).tm_year + 1900; }
int CTime::GetMonth() const { return fieldsOf(mTime).tm_mon + 1; }
int CTime::GetDay() const { return fieldsOf(mTime).tm_mday; }
int CTime::GetHour() const { return fieldsOf(mTime).tm_hour; }
int CTime::GetMinute() const { return fieldsOf(mTime).tm_min; }
int CTime::GetSecond() const { return fieldsOf(mTime).tm_sec; }
int CTime::GetDayOfWeek() const { return fieldsOf(mTime).tm_wday + 1; }

CString CTime::Format(const wchar_t* format) const {
    if (!format) return CString();
    std::tm tm = fieldsOf(mTime);
    std::wstring f;
    for (const wchar_t* p = format; *p; ++p) {
        if (*p == L'%' && p[1] == L'#') {
            f += L"%-";
            ++p;
            continue;
        } // "%#d": no leading zero
        f += *p;
    }
    wchar_t buf[256];
    size_t n = std::wcsftime(buf, 256, f.c_str(), &tm);
    return CString(buf, static_cast<int>(n));
}

// ---- CFile

const HANDLE CFile::hFileNull = nullptr;

CFile::CFile() = default;

CFile::CFile(LPCWSTR fileName, UINT openFlags) {
    CFileException* e = new CFileException();
    if (!Open(fileName, openFlags, e)) throw e;
    delete e;
}

CFile::~CFile() {
    if (mFile) std::fclose(mFile);
    kvwin::shareClose(mShareToken);
}

BOOL CFile::Open(LPCWSTR fileName, UINT flags, CFileException* error) {
    if (mFile) Close();
    mPath = fileName;
    std::string native = kv::WinPath::toNative(fileName ? fileName : L"");
    UINT access = flags & 3;
    int oflags = O_CLOEXEC | (access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY);
    if (flags & modeCreate) oflags |= O_CREAT | ((flags & modeNoTruncate) ? 0 : O_TRUNC);
    DWORD share = 0;
    switch (flags & 0x70) {
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break; // shareCompat, shareExclusive
    }
    struct stat st;
    int fd = -1;
    DWORD osError = ERROR_SUCCESS;
    if (::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        osError = ERROR_ACCESS_DENIED;
    } else {
        fd = kvwin::openShared(native, oflags & ~O_CLOEXEC, access != modeWrite, access != modeRead, share, mShareToken,
                               osError);
    }
    if (fd < 0) {
        if (error) {
            error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(osError));
            error->m_lOsError = static_cast<LONG>(osError);
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    mFile = ::fdopen(fd, access == modeWrite ? "wb" : access == modeReadWrite ? "r+b" : "rb");
    mFlags = flags;
    m_hFile = reinterpret_cast<HANDLE>(mFile);
    return TRUE;
}

void CFile::Close() {
    if (!mFile) return;
    int rc = std::fclose(mFile);
    mFile = nullptr;
    m_hFile = hFileNull;
    kvwin::shareClose(mShareToken);
    mShareToken = 0;
    if (rc != 0) throwErrno(errno, mPath);
}

void CFile::Abort() {
    if (mFile) std::fclose(mFile);
    mFile = nullptr;
    m_hFile = hFileNull;
    kvwin::shareClose(mShareToken);
    mShareToken = 0;
}

UINT CFile::Read(void* buffer, UINT count) {
    requireOpen(mFile, mPath);
    if (count == 0) return 0;
    size_t n = std::fread(buffer, 1, count, mFile);
    if (n < count && std::ferror(mFile)) throwErrno(errno, mPath);
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count) {
    requireOpen(mFile, mPath);
    if (count == 0) return;
    if (gFailWriteCountdown > 0 && --gFailWriteCountdown == 0) {
        kv::noteWriteError(ENOSPC);
        throw new CFileException(CFileException::diskFull, ERROR_DISK_FULL, mPath);
    }
    if (std::fwrite(buffer, 1, count, mFile) != count) throwErrno(errno ? errno : ENOSPC, mPath);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    requireOpen(mFile, mPath);
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    if (::fseeko(mFile, offset, whence) != 0)
        throw new CFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, mPath);
    return static_cast<ULONGLONG>(::ftello(mFile));
}

ULONGLONG CFile::GetPosition() const {
    requireOpen(mFile, mPath);
    return static_cast<ULONGLONG>(::ftello(mFile));
}

ULONGLONG CFile::GetLength() const {
    requireOpen(mFile, mPath);
    std::fflush(mFile);
    struct stat st;
    ::fstat(::fileno(mFile), &st);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength) {
    requireOpen(mFile, mPath);
    std::fflush(mFile);
    if (::ftruncate(::fileno(mFile), static_cast<off_t>(newLength)) != 0) throwErrno(errno, mPath);
}

void CFile::Flush() {
    if (mFile && std::fflush(mFile) != 0) throwErrno(errno, mPath);
}

CString CFile::GetFileName() const {
    int i = std::max(mPath.ReverseFind(L'\\'), mPath.ReverseFind(L'/'));
    return mPath.Mid(i + 1);
}

CString CFile::GetFileTitle() const {
    CString n = GetFileName();
    int dot = n.ReverseFind(L'.');
    return dot > 0 ? n.Left(dot) : n;
}

BOOL CFile::GetStatus(CFileStatus& status) const { return GetStatus(mPath, status); }

BOOL CFile::GetStatus(LPCWSTR fileName, CFileStatus& status) {
    std::string native = kv::WinPath::toNative(fileName ? fileName : L"");
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) return FALSE;
    status.m_ctime = CTime(localSeconds(st.st_ctime));
    status.m_mtime = CTime(localSeconds(st.st_mtime));
    status.m_atime = CTime(localSeconds(st.st_atime));
    status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    status.m_attribute = static_cast<BYTE>(GetFileAttributesW(fileName) & 0xFF);
    std::wstring full = kv::WinPath::toWindows(native);
    wcsncpy_s(status.m_szFullName, MAX_PATH, full.c_str(), MAX_PATH - 1);
    return TRUE;
}

void CFile::Remove(LPCWSTR fileName) {
    if (!DeleteFileW(fileName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
}

void CFile::Rename(LPCWSTR oldName, LPCWSTR newName) {
    if (!MoveFileW(oldName, newName)) CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), oldName);
}

// ---- CStdioFile

CStdioFile::CStdioFile(LPCWSTR fileName, UINT openFlags) {
    CFileException* e = new CFileException();
    if (!Open(fileName, openFlags, e)) throw e;
    delete e;
}

BOOL CStdioFile::ReadString(CString& line) {
    requireOpen(mFile, mPath);
    std::string bytes;
    int c;
    bool any = false;
    while ((c = std::fgetc(mFile)) != EOF) {
        any = true;
        if (c == '\n') break;
        bytes += static_cast<char>(c);
    }
    if (!any) {
        line.Empty();
        return FALSE;
    }
    if (!(mFlags & typeBinary) && !bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    line = CString(kv::decodeCodePage(kv::kCodePageAnsi, bytes).c_str());
    return TRUE;
}

LPWSTR CStdioFile::ReadString(LPWSTR buffer, UINT maxChars) {
    requireOpen(mFile, mPath);
    if (!buffer || maxChars == 0) return nullptr;
    std::string bytes;
    int c;
    while (bytes.size() + 1 < maxChars && (c = std::fgetc(mFile)) != EOF) {
        if (c == '\r' && !(mFlags & typeBinary)) {
            int d = std::fgetc(mFile);
            if (d == '\n') {
                bytes += '\n';
                break;
            }
            if (d != EOF) std::ungetc(d, mFile);
        }
        bytes += static_cast<char>(c);
        if (c == '\n') break;
    }
    if (bytes.empty()) return nullptr;
    std::wstring w = kv::decodeCodePage(kv::kCodePageAnsi, bytes);
    std::wmemcpy(buffer, w.c_str(), w.size() + 1);
    return buffer;
}

void CStdioFile::WriteString(LPCWSTR text) {
    if (!text) throw new CFileException(CFileException::genericException, ERROR_INVALID_PARAMETER, mPath);
    std::wstring t = text;
    if (!(mFlags & typeBinary)) {
        std::wstring crlf;
        for (wchar_t ch : t) {
            if (ch == L'\n') crlf += L'\r';
            crlf += ch;
        }
        t = crlf;
    }
    std::string bytes = kv::encodeCodePage(kv::kCodePageAnsi, t);
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// ---- CFileFind

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
    if (mFind) FindClose(mFind);
    mFind = nullptr;
    mHasNext = mHasCurrent = false;
}

BOOL CFileFind::FindFile(LPCWSTR name, DWORD) {
    Close();
    std::wstring pattern = name ? name : L"*.*";
    mRoot = CString(kv::WinPath::folderOf(pattern).c_str());
    HANDLE h = FindFirstFileW(pattern.c_str(), &mNext);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    mFind = h;
    mHasNext = true;
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (!mHasNext) return FALSE;
    mCurrent = mNext;
    mHasCurrent = true;
    mHasNext = FindNextFileW(mFind, &mNext) != FALSE;
    return mHasNext ? TRUE : FALSE;
}

CString CFileFind::GetFileName() const { return mHasCurrent ? CString(mCurrent.cFileName) : CString(); }
CString CFileFind::GetFilePath() const { return mHasCurrent ? mRoot + mCurrent.cFileName : CString(); }

CString CFileFind::GetFileTitle() const {
    CString n = GetFileName();
    int dot = n.ReverseFind(L'.');
    return dot > 0 ? n.Left(dot) : n;
}

ULONGLONG CFileFind::GetLength() const {
    return mHasCurrent ? (static_cast<ULONGLONG>(mCurrent.nFileSizeHigh) << 32) | mCurrent.nFileSizeLow : 0;
}

BOOL CFileFind::IsDots() const {
    return mHasCurrent && (std::wcscmp(mCurrent.cFileName, L".") == 0 || std::wcscmp(mCurrent.cFileName, L"..") == 0);
}

BOOL CFileFind::MatchesMask(DWORD mask) const {
    return mHasCurrent && (mCurrent.dwFileAttributes & mask) ? TRUE : FALSE;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const {
    if (!mHasCurrent || !time) return FALSE;
    *time = mCurrent.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const {
    if (!mHasCurrent) return FALSE;
    uint64_t t =
        (static_cast<uint64_t>(mCurrent.ftLastWriteTime.dwHighDateTime) << 32) | mCurrent.ftLastWriteTime.dwLowDateTime;
    time = CTime(localSeconds(static_cast<std::time_t>(t / 10000000ull - 11644473600ull)));
    return TRUE;
}

// ---- WqCharFormatter

int WqCharFormatter::wcharToAnsiOrUtf8(wchar_t ch, char* buffer, int size, bool ansi, BYTE, BYTE) {
    std::string b = ansi ? kv::encodeCodePage(kv::kCodePageAnsi, std::wstring(1, ch)) : kv::toUtf8(std::wstring(1, ch));
    if (!buffer || static_cast<int>(b.size()) > size) return 0;
    std::memcpy(buffer, b.data(), b.size());
    return static_cast<int>(b.size());
}

int WqCharFormatter::wcharToUtf16(wchar_t ch, char* buffer, int size, bool littleEndian, BYTE) {
    std::u16string u = kv::toUtf16(std::wstring(1, ch));
    int n = static_cast<int>(u.size() * 2);
    if (!buffer || n > size) return 0;
    for (size_t i = 0; i < u.size(); ++i) {
        char lo = static_cast<char>(u[i] & 0xFF), hi = static_cast<char>(u[i] >> 8);
        buffer[2 * i] = littleEndian ? lo : hi;
        buffer[2 * i + 1] = littleEndian ? hi : lo;
    }
    return n;
}

// ---- KvCFile

KvCFile::KvCFile(LPCWSTR fileName, UINT openFlags) {
    CFileException* e = new CFileException();
    if (!Open(fileName, openFlags, e)) throw e;
    delete e;
}

BOOL KvCFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error) {
    mPending.clear();
    if (!CFile::Open(fileName, openFlags, error)) return FALSE;
    if ((openFlags & 3) == modeRead) detectEncoding();
    return TRUE;
}

int KvCFile::setEncoding(int kind) {
    int old = mKind;
    mKind = kind;
    return old;
}

BYTE KvCFile::setEncodingOption(BYTE optionB) {
    BYTE old = mOptionB;
    mOptionB = optionB;
    return old;
}

bool KvCFile::writeBom() {
    if (!IsOpen() || GetPosition() != 0) return false;
    static const char* const marks[] = {
        "", "", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xFF\xFE\x00\x00", "\x00\x00\xFE\xFF"};
    static const UINT lengths[] = {0, 0, 3, 2, 2, 4, 4};
    if (mKind < 1 || mKind > 6 || lengths[mKind] == 0) return false;
    Write(marks[mKind], lengths[mKind]);
    return true;
}

int KvCFile::detectEncoding() {
    mPending.clear();
    unsigned char b[4] = {};
    ULONGLONG start = GetPosition();
    UINT n = Read(b, 4);
    int skip = 0;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        mKind = kUtf8;
        skip = 3;
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        mKind = kUtf16LE;
        skip = 2;
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        mKind = kUtf16BE;
        skip = 2;
    } else if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        mKind = kUtf32BE;
        skip = 4;
    } else mKind = kAnsi;
    Seek(static_cast<LONGLONG>(start) + skip, begin);
    return mKind;
}

int KvCFile::encodeChar(wchar_t ch, BYTE* buffer, int size) const {
    char* b = reinterpret_cast<char*>(buffer);
    switch (mKind) {
    case kAnsi: return WqCharFormatter::wcharToAnsiOrUtf8(ch, b, size, true, mOptionA, mOptionB);
    case kUtf8: return WqCharFormatter::wcharToAnsiOrUtf8(ch, b, size, false, mOptionA, mOptionB);
    case kUtf16LE: return WqCharFormatter::wcharToUtf16(ch, b, size, true, mOptionB);
    case kUtf16BE: return WqCharFormatter::wcharToUtf16(ch, b, size, false, mOptionB);
    default: return 0;
    }
}

void KvCFile::writeText(const wchar_t* text) {
    if (!text) return;
    for (const wchar_t* p = text; *p; ++p) {
        if (BYTE* slot = mBuffer != nullptr ? reserveWriteBuffer(8) : nullptr) {
            const int n = encodeChar(*p, slot, 8);
            commitWriteBuffer(n > 0 ? static_cast<UINT>(n) : 0);
            if (mBufferCapacity - mBufferUsed <= 8) flushWriteBuffer();
            continue;
        }
        BYTE buf[8];
        int n = encodeChar(*p, buf, 8);
        if (n > 0) Write(buf, static_cast<UINT>(n));
    }
}

void KvCFile::setWriteBuffer(BYTE* buffer, UINT capacity) {
    flushWriteBuffer();
    // A buffer that cannot hold one reservation beyond the flush mark is no buffer.
    const bool usable = buffer != nullptr && capacity > 16;
    mBuffer = usable ? buffer : nullptr;
    mBufferCapacity = usable ? capacity : 0;
    mBufferUsed = mBufferReserved = 0;
}

BYTE* KvCFile::reserveWriteBuffer(UINT n) {
    if (mBuffer == nullptr || mBufferReserved != 0 || n == 0 || mBufferCapacity - mBufferUsed < n) return nullptr;
    mBufferReserved = n;
    return mBuffer + mBufferUsed;
}

void KvCFile::commitWriteBuffer(UINT used) {
    mBufferUsed += used < mBufferReserved ? used : mBufferReserved;
    mBufferReserved = 0;
}

void KvCFile::flushWriteBuffer() {
    if (mBuffer == nullptr || mBufferUsed == 0) return;
    const UINT used = mBufferUsed;
    mBufferUsed = mBufferReserved = 0;
    Write(mBuffer, used);
}

KvCFile::~KvCFile() {
    if (!IsOpen()) return;
    try {
        flushWriteBuffer();
    } catch (CFileException* e) {
        e->Delete();
    }
}

void KvCFile::Close() {
    if (IsOpen()) flushWriteBuffer();
    CFile::Close();
}

bool KvCFile::readRaw(wchar_t& ch) {
    unsigned char b[4];
    switch (mKind) {
    case kAnsi:
        if (Read(b, 1) != 1) return false;
        ch = kv::decodeCodePage(kv::kCodePageAnsi, std::string(1, static_cast<char>(b[0])))[0];
        return true;
    case kUtf8: {
        if (Read(b, 1) != 1) return false;
        int len = b[0] < 0x80             ? 1
                  : (b[0] & 0xE0) == 0xC0 ? 2
                  : (b[0] & 0xF0) == 0xE0 ? 3
                  : (b[0] & 0xF8) == 0xF0 ? 4
                                          : 0;
        if (len == 0) {
            ch = L'\xFFFD';
            return true;
        }
        std::string s(1, static_cast<char>(b[0]));
        for (int i = 1; i < len; ++i) {
            if (Read(b, 1) != 1) {
                ch = L'\xFFFD';
                return true;
            }
            if ((b[0] & 0xC0) != 0x80) {
                Seek(-1, current);
                ch = L'\xFFFD';
                return true;
            }
            s += static_cast<char>(b[0]);
        }
        std::wstring w = kv::fromUtf8(s);
        ch = w.empty() ? L'\xFFFD' : w[0];
        return true;
    }
    case kUtf16LE:
    case kUtf16BE: {
        auto unit = [&](char16_t& u) {
            if (Read(b, 2) != 2) return false;
            u = static_cast<char16_t>(mKind == kUtf16LE ? (b[0] | (b[1] << 8)) : ((b[0] << 8) | b[1]));
            return true;
        };
        char16_t u;
        if (!unit(u)) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            char16_t lo;
            if (unit(lo)) {
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    ch = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    return true;
                }
                Seek(-2, current);
            }
            ch = L'\xFFFD';
            return true;
        }
        ch = (u >= 0xDC00 && u <= 0xDFFF) ? L'\xFFFD' : static_cast<wchar_t>(u);
        return true;
    }
    default: return false; // UTF-32 files carry no text here
    }
}

bool KvCFile::readChar(wchar_t& ch) {
    auto next = [&](wchar_t& c) {
        if (!mPending.empty()) {
            c = mPending.front();
            mPending.erase(0, 1);
            return true;
        }
        return readRaw(c);
    };
    if (!next(ch)) return false;
    if (ch == L'\r' && mFoldCrLf) {
        wchar_t c2;
        if (next(c2)) {
            if (c2 == L'\n') ch = L'\n';
            else mPending.insert(mPending.begin(), c2);
        }
    } else if (ch == L'\\' && mDecodeEscapes && mKind == kAnsi) {
        // \U+XXXX or \u+XXXX: one 16-bit character
        std::wstring seen;
        wchar_t c2;
        bool ok = true;
        for (int i = 0; i < 6 && ok; ++i) {
            if (!next(c2)) {
                ok = false;
                break;
            }
            seen += c2;
            if (i == 0) ok = c2 == L'U' || c2 == L'u';
            else if (i == 1) ok = c2 == L'+';
            else ok = std::iswxdigit(static_cast<wint_t>(c2)) != 0;
        }
        if (ok && seen.size() == 6) {
            ch = static_cast<wchar_t>(std::wcstoul(seen.substr(2).c_str(), nullptr, 16));
        } else {
            mPending.insert(0, seen);
        }
    }
    return true;
}

UINT KvCFile::readChars(wchar_t* buffer, UINT maxChars) {
    UINT n = 0;
    while (n < maxChars && readChar(buffer[n])) ++n;
    return n;
}

BOOL KvCFile::ReadString(CString& line) {
    std::wstring s;
    wchar_t ch;
    bool any = false;
    while (readChar(ch)) {
        any = true;
        if (ch == L'\n') break;
        s += ch;
    }
    if (!s.empty() && s.back() == L'\r') s.pop_back();
    line = CString(s);
    return any ? TRUE : FALSE;
}

#pragma once
// MFC files over the kernel file functions (Windows-form paths), and the host
// SDK's text file class KvCFile. Failures throw CFileException* (heap objects
// that the catcher deletes with Delete()), as MFC does.
#include <cstdio>
#include <ctime>

#include "kvwin/files.h"
#include "mfcx/CString.h"
#include "mfcx/collections.h"

class KV_EXPORT CException : public CObject {
public:
    CException() = default;
    // Deletes a heap exception (the usual end of a catch block).
    void Delete();
    virtual BOOL GetErrorMessage(LPWSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;
    virtual int ReportError(UINT type = 0, UINT messageId = 0);
};

// A resource (window class, bitmap, …) could not be had; thrown as a heap object.
class KV_EXPORT CResourceException : public CException {};
[[noreturn]] inline void AfxThrowResourceException() { throw new CResourceException(); }

// An operation the object cannot do (e.g. a window that cannot be subclassed);
// thrown as a heap object.
class KV_EXPORT CNotSupportedException : public CException {};
[[noreturn]] inline void AfxThrowNotSupportedException() { throw new CNotSupportedException(); }

class KV_EXPORT CFileException : public CException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14
    };
    explicit CFileException(int cause = none, LONG osError = -1, LPCWSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
    BOOL GetErrorMessage(LPWSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
    // The cause for a Win32 error number.
    static int OsErrorToException(LONG osError);
    [[noreturn]] static void ThrowOsError(LONG osError, LPCWSTR fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class KV_EXPORT CTime {
public:
    CTime() = default;
    CTime(std::time_t t) : mTime(t) {}
    CTime(int year, int month, int day, int hour, int minute, int second);
    static CTime GetCurrentTime();
    std::time_t GetTime() const { return mTime; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    // strftime-like with Windows specifiers (%d.%m.%Y %H:%M:%S ...).
    CString Format(const wchar_t* format) const;
    bool operator==(const CTime& o) const { return mTime == o.mTime; }
    bool operator<(const CTime& o) const { return mTime < o.mTime; }

private:
    std::time_t mTime = 0; // local time as seconds since 1970 (no zone applied)
};

struct CFileStatus {
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;
    wchar_t m_szFullName[MAX_PATH] = {};
};

class KV_EXPORT CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static const HANDLE hFileNull;

    CFile();
    // Opens or throws CFileException*. Share modes follow the Windows table
    // across the process (shareCompat counts as shareExclusive).
    CFile(LPCWSTR fileName, UINT openFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    virtual void Abort();
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual void Flush();
    bool IsOpen() const { return mFile != nullptr; }
    virtual CString GetFilePath() const { return mPath; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    BOOL GetStatus(CFileStatus& status) const;

    static void Remove(LPCWSTR fileName);
    static void Rename(LPCWSTR oldName, LPCWSTR newName);
    static BOOL GetStatus(LPCWSTR fileName, CFileStatus& status);

    HANDLE m_hFile = hFileNull; // non-null while open

protected:
    std::FILE* mFile = nullptr;
    CString mPath;
    UINT mFlags = 0;
    uint64_t mShareToken = 0;
};

class KV_EXPORT CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(LPCWSTR fileName, UINT openFlags);
    // Lines in the ANSI code page; text mode turns "\r\n" into "\n" on reading
    // and "\n" into "\r\n" on writing.
    virtual BOOL ReadString(CString& line);
    virtual LPWSTR ReadString(LPWSTR buffer, UINT maxChars);
    virtual void WriteString(LPCWSTR text);
};

class KV_EXPORT CFileFind : public CObject {
public:
    CFileFind() = default;
    ~CFileFind() override;
    BOOL FindFile(LPCWSTR name = nullptr, DWORD flags = 0);
    // TRUE while more entries follow the one it moves to.
    BOOL FindNextFile();
    void Close();
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return mRoot; }
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
    BOOL MatchesMask(DWORD mask) const;
    BOOL GetLastWriteTime(FILETIME* time) const;
    BOOL GetLastWriteTime(CTime& time) const;

private:
    HANDLE mFind = nullptr;
    WIN32_FIND_DATAW mNext{};
    WIN32_FIND_DATAW mCurrent{};
    bool mHasNext = false;
    bool mHasCurrent = false;
    CString mRoot; // folder with trailing backslash
};

// The host's character formatter: one character into the bytes of an encoding.
class KV_EXPORT WqCharFormatter {
public:
    // ANSI code page 1252 (ansi true; '?' for what it lacks) or UTF-8; returns the
    // byte count, 0 when the buffer is too small. Option bytes are accepted and
    // not used by the stand-in.
    static int wcharToAnsiOrUtf8(wchar_t ch, char* buffer, int size, bool ansi, BYTE optionA, BYTE optionB);
    // UTF-16, little or big endian; characters above U+FFFF as a surrogate pair.
    static int wcharToUtf16(wchar_t ch, char* buffer, int size, bool littleEndian, BYTE optionB);
};

// CFile with a text encoding: 1 ANSI code page (1252), 2 UTF-8, 3 UTF-16 LE,
// 4 UTF-16 BE, 5 and 6 UTF-32 LE/BE (marks only, no text).
class KV_EXPORT KvCFile : public CFile {
public:
    enum Encoding { kAnsi = 1, kUtf8 = 2, kUtf16LE = 3, kUtf16BE = 4, kUtf32LE = 5, kUtf32BE = 6 };

    KvCFile() = default;
    // Writes out what a write buffer still holds (a failure there is dropped).
    ~KvCFile() override;
    // Opens or throws CFileException*; a file opened for reading takes its
    // encoding from its byte-order mark (and skips it).
    KvCFile(LPCWSTR fileName, UINT openFlags);
    BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr) override;

    int setEncoding(int kind);
    BYTE setEncodingOption(BYTE optionB);
    int encoding() const { return mKind; }
    BYTE encodingOptionA() const { return mOptionA; }
    BYTE encodingOptionB() const { return mOptionB; }

    // The mark of the encoding, only at position 0 of an open file.
    bool writeBom();
    // Reads a mark at the current position (0) and sets the encoding from it;
    // without a mark the encoding becomes ANSI and nothing is consumed.
    int detectEncoding();
    int encodeChar(wchar_t ch, BYTE* buffer, int size) const;

    // Reading: one character, or up to maxChars characters (returns the count).
    // "\r\n" folds to "\n" when setFoldCrLf(true); in ANSI files "\U+XXXX"
    // escapes decode when setDecodeEscapes(true).
    bool readChar(wchar_t& ch);
    UINT readChars(wchar_t* buffer, UINT maxChars);
    // A line without its end; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    void setFoldCrLf(bool on) { mFoldCrLf = on; }
    void setDecodeEscapes(bool on) { mDecodeEscapes = on; }

    // Writing converts each character with encodeChar; no newline translation.
    // With a write buffer attached the bytes gather there first.
    void writeText(const wchar_t* text);
    void WriteString(LPCWSTR text) { writeText(text); }

    // Optional write buffer (the caller's memory, at least 16 bytes; null
    // detaches after a flush). Each character is encoded into a reservation
    // of 8 bytes; the buffer is written out when 8 or fewer bytes remain, on
    // flushWriteBuffer and before the file closes.
    void setWriteBuffer(BYTE* buffer, UINT capacity);
    // Reserves n bytes at the end of the used part; null when a reservation is
    // open or they do not fit.
    BYTE* reserveWriteBuffer(UINT n);
    // Ends the open reservation, keeping the first `used` bytes of it.
    void commitWriteBuffer(UINT used);
    // Writes the used bytes and empties the buffer.
    void flushWriteBuffer();
    UINT writeBufferUsed() const { return mBufferUsed; }
    void Close() override;

private:
    bool readRaw(wchar_t& ch);
    int mKind = kAnsi;
    BYTE mOptionA = 0;
    BYTE mOptionB = 0;
    bool mFoldCrLf = false;
    bool mDecodeEscapes = false;
    std::wstring mPending; // characters read ahead
    BYTE* mBuffer = nullptr;
    UINT mBufferCapacity = 0, mBufferUsed = 0, mBufferReserved = 0;
};

namespace mfcx {
// Test hook: the n-th following write of a CFile (or KvCFile) fails with a
// disk-full CFileException; 0 switches it off.
KV_EXPORT void failNthFileWrite(int n);
} // namespace mfcx

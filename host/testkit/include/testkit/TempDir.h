#pragma once
/// \file A test's own temporary folder that goes away with the test.
#include <signal.h>
#include <sys/resource.h>

#include <string>

namespace testkit {

/// A fresh folder below the temporary folder ($TMPDIR, else /tmp), created by
/// the constructor and removed with everything in it by the destructor, so a
/// test that fails, throws or stops at an ASSERT leaves nothing behind.
/// Throws std::runtime_error when the folder cannot be made.
class TempDir {
public:
    /// `tag` starts the folder's name (tag-XXXXXX), so a leftover names its owner.
    explicit TempDir(const std::string& tag = "kvtest");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The native path of `name` in the folder.
    std::string native(const std::string& name) const { return path + "/" + name; }
    /// The Windows form of `name` in the folder (Z: is the native root).
    std::wstring file(const std::string& name) const;

    /// The native folder, without a trailing slash.
    const std::string path;
};

/// A TempDir that goes also when the process dies without unwinding (a crash,
/// an abort, a fuzzer's report, kill -9): a watcher process holds the read end
/// of a pipe whose write end only this process has, and removes the folder when
/// the pipe closes. For the fuzz targets, whose crashes end the process.
class WatchedTempDir {
public:
    explicit WatchedTempDir(const std::string& tag = "kvfuzz");
    ~WatchedTempDir();
    WatchedTempDir(const WatchedTempDir&) = delete;
    WatchedTempDir& operator=(const WatchedTempDir&) = delete;

    std::string native(const std::string& name) const { return mDir.native(name); }
    std::wstring file(const std::string& name) const { return mDir.file(name); }
    const std::string& path() const { return mDir.path; }

private:
    TempDir mDir;
    int mPipe = -1;
    int mWatcher = -1;
};

/// A fuzz target's input as a file: `data` written to `name` in a folder of the process that
/// goes also when a finding ends it (one WatchedTempDir per `tag`, made at the first call).
/// The native path, empty when the file cannot be written.
std::string fuzzInputFile(const std::string& tag, const std::string& name, const void* data, size_t size);

/// A fuzz target says that the reader refused its input and with which error (the status or
/// message the user would read). The replay test expects a refusal with a named error for
/// every seed whose file name starts with "damaged", and none for the others.
void fuzzRefused(const std::string& error);
/// The refusal said since the last call (empty: none), forgotten then.
std::string takeFuzzRefusal();
/// True once a refusal was said without naming an error: the replay fails that input.
bool takeUnnamedFuzzRefusal();

/// Test programs run side by side under ctest, and the product keeps its temporary
/// files in one folder below the system's temporary folder with numbered names
/// ("first free name"). The first call moves $TMPDIR to a folder of this process's
/// own for its whole life (removed at exit), so that one process's files and
/// clean-up never meet another's. Later calls do nothing.
void usePrivateTempFolder();

/// A file-size limit (RLIMIT_FSIZE) for the time of a scope, as a full disk gives it: a write
/// past `bytes` fails (EFBIG) instead of ending the process (SIGXFSZ is ignored meanwhile).
/// 0 sets no limit. The former limit and signal come back at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        mSavedSignal = signal(SIGXFSZ, SIG_IGN);
        if (bytes == 0) return;
        struct rlimit small = mSaved;
        small.rlim_cur = bytes;
        mSet = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        signal(SIGXFSZ, mSavedSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    /// False when a limit was asked for and the system refused it.
    bool set() const { return mSet; }

private:
    struct rlimit mSaved {};
    void (*mSavedSignal)(int) = nullptr;
    bool mSet = true;
};

} // namespace testkit

#include "testkit/TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "kvbase/strings.h"

namespace fs = std::filesystem;

namespace testkit {

namespace {

std::string makeFolder(const std::string& tag) {
    // temp_directory_path honours TMPDIR, as the product's GetTempPath does.
    std::string pattern = (fs::temp_directory_path() / (tag + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
    return buf.data();
}

} // namespace

TempDir::TempDir(const std::string& tag) : path(makeFolder(tag)) {}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::wstring TempDir::file(const std::string& name) const { return L"Z:" + kv::fromUtf8(native(name)); }

WatchedTempDir::WatchedTempDir(const std::string& tag) : mDir(tag) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot watch the temporary folder " + mDir.path);
    // Everything the watcher needs is made before the fork: the process may have
    // other threads, so the child calls only async-signal-safe functions.
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const char* const argv[] = {"rm", "-rf", "--", mDir.path.c_str(), nullptr};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        if (devNull >= 0) ::close(devNull);
        throw std::runtime_error("cannot watch the temporary folder " + mDir.path);
    }
    if (pid == 0) {
        // Its own process group, so a Ctrl-C to the run reaches the owner only,
        // and the folder goes when the owner's end of the pipe closes.
        ::setpgid(0, 0);
        ::signal(SIGINT, SIG_IGN);
        ::signal(SIGHUP, SIG_IGN);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
        }
        // Only the read end stays open here; every other descriptor (the write
        // end among them) is closed, or the pipe would never close.
        for (int fd = 3; fd < 65536; ++fd)
            if (fd != fds[0]) ::close(fd);
        char c;
        for (;;) {
            const ssize_t n = ::read(fds[0], &c, 1);
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        ::execv("/bin/rm", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(fds[0]);
    if (devNull >= 0) ::close(devNull);
    mPipe = fds[1];
    mWatcher = pid;
}

WatchedTempDir::~WatchedTempDir() {
    // The TempDir member removes the folder itself; the watcher's rm then finds
    // nothing. Waiting for it leaves no zombie in a long run.
    ::close(mPipe);
    int status = 0;
    while (::waitpid(mWatcher, &status, 0) < 0 && errno == EINTR) {}
}

void usePrivateTempFolder() {
    static const bool done = [] {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        std::string pattern = ((ec ? fs::path("/tmp") : base) / "kvproc-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return false;
        static std::string folder;
        folder = pattern;
        ::setenv("TMPDIR", folder.c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)done;
}

std::string fuzzInputFile(const std::string& tag, const std::string& name, const void* data, size_t size) {
    static std::map<std::string, std::unique_ptr<WatchedTempDir>> folders;
    std::unique_ptr<WatchedTempDir>& folder = folders[tag];
    if (!folder) folder = std::make_unique<WatchedTempDir>(tag);
    const std::string path = folder->native(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return std::string();
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written ? path : std::string();
}

namespace {
std::string gFuzzRefusal;
bool gUnnamedFuzzRefusal = false;
} // namespace

void fuzzRefused(const std::string& error) {
    if (error.empty()) gUnnamedFuzzRefusal = true;
    gFuzzRefusal = error;
}

std::string takeFuzzRefusal() {
    std::string said;
    said.swap(gFuzzRefusal);
    return said;
}

bool takeUnnamedFuzzRefusal() {
    const bool unnamed = gUnnamedFuzzRefusal;
    gUnnamedFuzzRefusal = false;
    return unnamed;
}

} // namespace testkit

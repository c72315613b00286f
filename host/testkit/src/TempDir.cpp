#include "testkit/TempDir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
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

} // namespace testkit

#include "kvbase/WinPath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <mutex>
#include <vector>

#include "kvbase/strings.h"

namespace kv {

namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::string stripTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

std::wstring lower(const std::wstring& s) {
    std::wstring r(s);
    for (auto& c : r) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return r;
}

bool isAscii(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Whether an entry's name matches `name` (lower-cased as `want`) case-insensitively. A
// folder is searched for every path through it, so that two plain names are compared
// character by character without converting them.
bool sameNoCase(const std::string& entry, const std::string& name, const std::wstring& want) {
    if (!isAscii(entry) || !isAscii(name)) return lower(fromUtf8(entry)) == want;
    if (entry.size() != name.size()) return false;
    for (size_t i = 0; i < entry.size(); ++i)
        if (std::towlower(static_cast<wint_t>(static_cast<unsigned char>(entry[i]))) !=
            std::towlower(static_cast<wint_t>(static_cast<unsigned char>(name[i]))))
            return false;
    return true;
}

// Finds `name` in `folder`: the exact name when it exists, else the first
// entry (in directory order sorted by name) that matches case-insensitively;
// `found` says whether either exists.
std::string lookupComponent(const std::string& folder, const std::string& name, bool& found) {
    std::string base = folder.empty() ? "." : folder;
    std::string exact = (base == "/" ? "/" : base + "/") + name;
    found = true;
    if (exists(exact)) return name;
    found = false;
    DIR* d = ::opendir(base.c_str());
    if (!d) return name;
    std::wstring want = lower(fromUtf8(name));
    std::string best;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        if (sameNoCase(n, name, want) && (best.empty() || n < best)) best = n;
    }
    ::closedir(d);
    if (best.empty()) return name;
    found = true;
    return best;
}

// `name` below the native folder `out` (empty: relative).
void appendComponent(std::string& out, const std::string& name) {
    if (out.empty()) out = name;
    else if (out == "/") out += name;
    else out += "/" + name;
}

std::string currentFolder() {
    std::vector<char> buf(4096);
    if (::getcwd(buf.data(), buf.size())) return buf.data();
    return "/";
}

} // namespace

std::string korvexHome() {
    if (const char* h = std::getenv("KORVEX_HOME"); h && *h) return stripTrailingSlash(h);
    if (const char* t = std::getenv("KORVEX_TEST"); t && *t) {
        static std::once_flag once;
        static std::string testHome;
        std::call_once(once, [] {
            std::string tmpl = envOr("TMPDIR", "/tmp") + "/korvex-home-XXXXXX";
            std::vector<char> b(tmpl.begin(), tmpl.end());
            b.push_back(0);
            if (::mkdtemp(b.data())) {
                testHome = b.data();
                // The home is this process's own fresh folder: it goes away with the
                // process, with whatever the process wrote into it (a seeded registry).
                std::atexit([] {
                    std::error_code ec;
                    std::filesystem::remove_all(testHome, ec);
                });
            } else {
                testHome = envOr("TMPDIR", "/tmp");
            }
        });
        return testHome;
    }
    return envOr("HOME", "/tmp") + "/.korvex";
}

std::string WinPath::driveFolder(wchar_t letter) {
    char up = static_cast<char>(std::towupper(static_cast<wint_t>(letter)));
    if (up < 'A' || up > 'Z') return std::string();
    std::string var = std::string("KORVEX_DRIVE_") + up;
    if (const char* v = std::getenv(var.c_str()); v && *v) return stripTrailingSlash(v);
    if (up == 'Z') return "/";
    return korvexHome() + "/" + static_cast<char>(std::tolower(up));
}

std::string WinPath::toNative(const std::wstring& winPathIn) {
    std::wstring p = winPathIn;
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    if (p.rfind(L"\\\\?\\", 0) == 0) p = p.substr(4);
    if (p.empty()) return std::string();
    bool trailing = p.back() == L'\\';

    std::string root; // native folder the components hang from; empty = relative
    size_t pos = 0;
    if (p.size() >= 2 && p[1] == L':' && std::iswalpha(static_cast<wint_t>(p[0]))) {
        root = driveFolder(p[0]);
        pos = 2;
    } else if (p[0] == L'\\') {
        root = driveFolder(L'C');
    }

    std::vector<std::wstring> parts;
    while (pos <= p.size()) {
        size_t next = p.find(L'\\', pos);
        if (next == std::wstring::npos) next = p.size();
        std::wstring part = p.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == L".") continue;
        if (part == L"..") {
            if (!parts.empty() && parts.back() != L"..") parts.pop_back();
            else if (root.empty()) parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }

    // The path as given, and where it stops existing as given: every folder a
    // drawing is saved in or read from usually exists as given, so that only
    // a name missing from it (a file saved for the first time) is looked for
    // in its folder, and a file that exists as given costs one lookup.
    std::vector<std::string> names;
    names.reserve(parts.size());
    for (const auto& part : parts) names.push_back(toUtf8(part));
    std::string out = root;
    size_t given = 0; // the leading names taken as given
    if (!names.empty()) {
        std::string whole = root;
        for (size_t i = 0; i + 1 < names.size(); ++i) appendComponent(whole, names[i]);
        const std::string folder = whole;
        appendComponent(whole, names.back());
        if (exists(whole)) given = names.size();
        else if (names.size() > 1 && exists(folder)) given = names.size() - 1;
        if (given > 0) out = given == names.size() ? whole : folder;
    }
    bool lookup = true;
    for (size_t i = given; i < names.size(); ++i) {
        std::string name = names[i];
        if (lookup && parts[i] != L"..") {
            bool found = false;
            name = lookupComponent(out, name, found);
            if (!found) lookup = false; // below a missing folder nothing can match
        }
        appendComponent(out, name);
    }
    if (out.empty()) out = root.empty() ? "." : root;
    if (trailing && out.back() != '/') out += '/';
    return out;
}

std::wstring WinPath::toWindows(const std::string& nativeIn) {
    std::string n = nativeIn.empty() ? currentFolder() : nativeIn;
    if (n[0] != '/') n = currentFolder() + "/" + n;
    bool trailing = n.size() > 1 && n.back() == '/';
    // lexical clean-up
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= n.size()) {
        size_t next = n.find('/', pos);
        if (next == std::string::npos) next = n.size();
        std::string part = n.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string clean = "/";
    for (size_t i = 0; i < parts.size(); ++i) clean += (i ? "/" : "") + parts[i];

    wchar_t bestDrive = L'Z';
    size_t bestLen = 0;
    std::string bestRoot = "/";
    for (wchar_t d = L'A'; d <= L'Z'; ++d) {
        // Only drives that are configured, or C: (always present), take part.
        std::string var = std::string("KORVEX_DRIVE_") + static_cast<char>(d);
        if (d != L'C' && d != L'Z' && !std::getenv(var.c_str())) continue;
        std::string r = driveFolder(d);
        if (r == "/") {
            if (bestLen == 0) {
                bestDrive = d;
                bestRoot = r;
            }
            continue;
        }
        if (clean == r || (clean.size() > r.size() && clean.compare(0, r.size(), r) == 0 && clean[r.size()] == '/')) {
            if (r.size() > bestLen) {
                bestLen = r.size();
                bestDrive = d;
                bestRoot = r;
            }
        }
    }
    std::string rest = bestRoot == "/" ? clean.substr(1) : clean.substr(std::min(clean.size(), bestRoot.size() + 1));
    std::wstring out;
    out += bestDrive;
    out += L":\\";
    std::wstring w = fromUtf8(rest);
    for (auto& c : w)
        if (c == L'/') c = L'\\';
    out += w;
    if (trailing && out.back() != L'\\') out += L'\\';
    return out;
}

std::wstring WinPath::folderOf(const std::wstring& p) {
    size_t i = p.find_last_of(L"\\/");
    return i == std::wstring::npos ? std::wstring() : p.substr(0, i + 1);
}

std::wstring WinPath::fileNameOf(const std::wstring& p) {
    size_t i = p.find_last_of(L"\\/");
    return i == std::wstring::npos ? p : p.substr(i + 1);
}

} // namespace kv

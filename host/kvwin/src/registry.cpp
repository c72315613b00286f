// The registry over hive files. See kvwin/registry.h and the behaviour register.
#include "kvwin/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvwin/RegistryBatch.h"

namespace {

constexpr const char* kHiveHeader = "KORVEX REGISTRY HIVE 1";

struct Value {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::wstring name;
    std::map<std::wstring, std::unique_ptr<Key>> subkeys; // by upper-case name
    std::vector<Value> values;                            // in the order they were made

    Value* findValue(const std::wstring& n) {
        for (auto& v : values)
            if (v.name.size() == n.size() && _wcsicmp(v.name.c_str(), n.c_str()) == 0) return &v;
        return nullptr;
    }
};

std::wstring upper(const std::wstring& s) {
    std::wstring r(s);
    for (auto& c : r) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return r;
}

struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs;
    }
};

FileStamp stampOf(const std::string& path) {
    FileStamp s;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        s.exists = true;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return s;
}

// One change of a hive, kept as data: a batch holds its changes until it ends, and applies
// them again over the file when another process rewrote the hive meanwhile.
struct Change {
    enum Kind { kCreateKey, kSetValue, kDeleteValue, kDeleteKey } kind = kCreateKey;
    std::vector<std::wstring> path; // below the hive root, as the caller spelled it
    Value value;                    // the value to set, or only its name to delete
};

struct Hive {
    const wchar_t* rootName;
    const char* fileName;
    Key root;
    bool loaded = false;
    FileStamp stamp;
    std::vector<Change> pending; // made in a batch, not yet in the file
};

Hive gHives[2] = {{L"HKEY_CURRENT_USER", "HKCU.reg", {}, false, {}, {}},
                  {L"HKEY_LOCAL_MACHINE", "HKLM.reg", {}, false, {}, {}}};

std::recursive_mutex gRegistryMutex;
std::string gExplicitFolder; // set by registrySetFolder
std::string gLoadedFolder;   // folder the loaded hives came from
bool gMachineReadOnly = false;
int gFailWrites = 0;
int gBatchDepth = 0;       // open RegistryBatch objects
long long gHiveWrites = 0; // hive files written by this process
std::wstring gLastProblem;
std::set<KvRegKey*> gHandles;

} // namespace

struct KvRegKey {
    int hive;
    std::vector<std::wstring> path; // upper-case components below the hive root
    REGSAM access;
};

namespace {

std::string currentFolder() {
    if (!gExplicitFolder.empty()) return gExplicitFolder;
    if (const char* d = std::getenv("KORVEX_REGISTRY_DIR"); d && *d) return d;
    return kv::korvexHome() + "/registry";
}

std::string hivePath(const Hive& h) { return gLoadedFolder + "/" + h.fileName; }

void writePending();

// Forgets the hives held in memory; what a batch still holds is written to their folder first.
void dropHives() {
    writePending();
    for (auto& h : gHives) {
        h.root = Key();
        h.loaded = false;
        h.stamp = FileStamp();
    }
}

// Drops the hives when the folder changed (environment or registrySetFolder).
void syncFolder() {
    std::string f = currentFolder();
    if (f != gLoadedFolder) {
        dropHives();
        gLoadedFolder = f;
    }
}

bool makeFolders(const std::string& path) {
    std::string cur;
    size_t pos = 0;
    while (pos != std::string::npos) {
        size_t next = path.find('/', pos + 1);
        cur = path.substr(0, next);
        if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        pos = next;
    }
    return true;
}

// Advisory lock on <folder>/<hive>.lock for the time of a load or a change.
class HiveLock {
public:
    explicit HiveLock(const Hive& h) {
        makeFolders(gLoadedFolder);
        std::string p = gLoadedFolder + "/" + h.fileName + ".lock";
        mFd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (mFd >= 0) ::flock(mFd, LOCK_EX);
    }
    ~HiveLock() {
        if (mFd >= 0) {
            ::flock(mFd, LOCK_UN);
            ::close(mFd);
        }
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

private:
    int mFd = -1;
};

// ---- hive text ------------------------------------------------------------

std::string quote(const std::wstring& s) {
    std::string out = "\"";
    for (char c : kv::toUtf8(s)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::wstring textOf(const std::vector<BYTE>& data) {
    size_t n = data.size() / sizeof(wchar_t);
    std::wstring s(reinterpret_cast<const wchar_t*>(data.data()), n);
    size_t z = s.find(L'\0');
    return z == std::wstring::npos ? s : s.substr(0, z);
}

std::vector<std::wstring> multiOf(const std::vector<BYTE>& data) {
    size_t n = data.size() / sizeof(wchar_t);
    const wchar_t* p = reinterpret_cast<const wchar_t*>(data.data());
    std::vector<std::wstring> out;
    size_t i = 0;
    while (i < n) {
        size_t j = i;
        while (j < n && p[j]) ++j;
        if (j == i) break;
        out.emplace_back(p + i, j - i);
        i = j + 1;
    }
    return out;
}

std::vector<BYTE> bytesOfText(const std::wstring& s) {
    std::vector<BYTE> d((s.size() + 1) * sizeof(wchar_t));
    std::memcpy(d.data(), s.c_str(), d.size());
    return d;
}

std::vector<BYTE> bytesOfMulti(const std::vector<std::wstring>& items) {
    std::wstring all;
    for (const auto& s : items) {
        all += s;
        all += L'\0';
    }
    all += L'\0';
    std::vector<BYTE> d(all.size() * sizeof(wchar_t));
    std::memcpy(d.data(), all.data(), d.size());
    return d;
}

std::string hexBytes(const std::vector<BYTE>& d) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < d.size(); ++i) {
        std::snprintf(b, sizeof b, "%02x", d[i]);
        if (i) out += ',';
        out += b;
    }
    return out;
}

void writeKey(std::string& out, const Key& k, const std::wstring& path, bool isRoot) {
    if (!isRoot || !k.values.empty()) {
        out += "\n[" + kv::toUtf8(path) + "]\n";
        for (const auto& v : k.values) {
            out += v.name.empty() ? std::string("@") : quote(v.name);
            out += '=';
            char b[32];
            if (v.type == REG_SZ) {
                out += quote(textOf(v.data));
            } else if (v.type == REG_EXPAND_SZ) {
                out += "expand:" + quote(textOf(v.data));
            } else if (v.type == REG_MULTI_SZ) {
                out += "multi:";
                auto items = multiOf(v.data);
                for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + quote(items[i]);
            } else if (v.type == REG_DWORD && v.data.size() == 4) {
                uint32_t x;
                std::memcpy(&x, v.data.data(), 4);
                std::snprintf(b, sizeof b, "dword:%08x", x);
                out += b;
            } else if (v.type == REG_QWORD && v.data.size() == 8) {
                uint64_t x;
                std::memcpy(&x, v.data.data(), 8);
                std::snprintf(b, sizeof b, "qword:%016llx", static_cast<unsigned long long>(x));
                out += b;
            } else if (v.type == REG_BINARY) {
                out += "hex:" + hexBytes(v.data);
            } else {
                std::snprintf(b, sizeof b, "hex(%x):", static_cast<unsigned>(v.type));
                out += b + hexBytes(v.data);
            }
            out += '\n';
        }
    }
    for (const auto& [u, sub] : k.subkeys) writeKey(out, *sub, path + L"\\" + sub->name, false);
}

std::string hiveText(const Hive& h) {
    std::string out = kHiveHeader;
    out += '\n';
    writeKey(out, h.root, h.rootName, true);
    return out;
}

struct ParseError {
    int line;
    std::string reason;
};

// Parses "..." at s[pos]; advances pos past the closing quote.
std::wstring parseQuoted(const std::string& s, size_t& pos, int line) {
    if (pos >= s.size() || s[pos] != '"') throw ParseError{line, "expected a quoted text"};
    std::string raw;
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return kv::fromUtf8(raw);
        }
        if (c == '\\') {
            if (++pos >= s.size()) break;
            switch (s[pos]) {
            case '\\': raw += '\\'; break;
            case '"': raw += '"'; break;
            case 'n': raw += '\n'; break;
            case 'r': raw += '\r'; break;
            case 't': raw += '\t'; break;
            default: throw ParseError{line, "unknown escape in a quoted text"};
            }
        } else {
            raw += c;
        }
    }
    throw ParseError{line, "quoted text without its closing quote"};
}

std::vector<BYTE> parseHex(const std::string& s, int line) {
    std::vector<BYTE> d;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t comma = s.find(',', pos);
        std::string part = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\\')) part.pop_back();
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        if (part.size() != 2 || !std::isxdigit(static_cast<unsigned char>(part[0])) ||
            !std::isxdigit(static_cast<unsigned char>(part[1])))
            throw ParseError{line, "bad hex byte '" + part + "'"};
        d.push_back(static_cast<BYTE>(std::strtoul(part.c_str(), nullptr, 16)));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return d;
}

Key* descend(Key& root, const std::vector<std::wstring>& path, bool create) {
    Key* k = &root;
    for (const auto& part : path) {
        std::wstring u = upper(part);
        auto it = k->subkeys.find(u);
        if (it == k->subkeys.end()) {
            if (!create) return nullptr;
            auto nk = std::make_unique<Key>();
            nk->name = part;
            it = k->subkeys.emplace(u, std::move(nk)).first;
        }
        k = it->second.get();
    }
    return k;
}

std::vector<std::wstring> splitPath(const std::wstring& p) {
    std::vector<std::wstring> parts;
    size_t pos = 0;
    while (pos <= p.size()) {
        size_t next = p.find(L'\\', pos);
        if (next == std::wstring::npos) next = p.size();
        if (next > pos) parts.push_back(p.substr(pos, next - pos));
        pos = next + 1;
    }
    return parts;
}

void parseHive(Hive& h, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    Key* cur = nullptr;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n == 1 && (line == kHiveHeader || line.rfind("Windows Registry Editor", 0) == 0)) continue;
        if (n == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        // No call can name or write a key, value or text with a NUL inside, and
        // the writer would cut it there: a NUL byte in a hive is damage.
        if (line.find('\0') != std::string::npos) throw ParseError{n, "a NUL character in the line"};
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == ';') continue;
        line = line.substr(first);
        if (line[0] == '[') {
            if (line.back() != ']') throw ParseError{n, "key line without ']'"};
            std::wstring path = kv::fromUtf8(line.substr(1, line.size() - 2));
            auto parts = splitPath(path);
            if (parts.empty() || _wcsicmp(parts[0].c_str(), h.rootName) != 0)
                throw ParseError{n, "key outside " + kv::toUtf8(h.rootName)};
            parts.erase(parts.begin());
            cur = descend(h.root, parts, true);
            continue;
        }
        if (!cur) throw ParseError{n, "value before the first key"};
        size_t pos = 0;
        Value v;
        if (line[0] == '@') {
            pos = 1;
        } else {
            v.name = parseQuoted(line, pos, n);
        }
        if (pos >= line.size() || line[pos] != '=') throw ParseError{n, "expected '=' after the value name"};
        std::string rest = line.substr(pos + 1);
        if (!rest.empty() && rest[0] == '"') {
            size_t p2 = 0;
            v.type = REG_SZ;
            v.data = bytesOfText(parseQuoted(rest, p2, n));
            if (p2 != rest.size()) throw ParseError{n, "text after the value"};
        } else if (rest.rfind("expand:", 0) == 0) {
            size_t p2 = 7;
            v.type = REG_EXPAND_SZ;
            v.data = bytesOfText(parseQuoted(rest, p2, n));
            if (p2 != rest.size()) throw ParseError{n, "text after the value"};
        } else if (rest.rfind("multi:", 0) == 0) {
            size_t p2 = 6;
            std::vector<std::wstring> items;
            while (p2 < rest.size()) {
                items.push_back(parseQuoted(rest, p2, n));
                if (p2 < rest.size()) {
                    if (rest[p2] != ',') throw ParseError{n, "expected ',' between texts"};
                    ++p2;
                }
            }
            v.type = REG_MULTI_SZ;
            // An empty text ends a list of texts, as it does in the value's bytes: what follows
            // it is not part of the value, and writing the hive back must give the same value.
            v.data = bytesOfMulti(multiOf(bytesOfMulti(items)));
        } else if (rest.rfind("dword:", 0) == 0 || rest.rfind("qword:", 0) == 0) {
            bool q = rest[0] == 'q';
            std::string digits = rest.substr(6);
            if (digits.empty() || digits.size() > (q ? 16u : 8u) ||
                digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                throw ParseError{n, "bad number"};
            uint64_t x = std::strtoull(digits.c_str(), nullptr, 16);
            v.type = q ? REG_QWORD : REG_DWORD;
            v.data.resize(q ? 8 : 4);
            if (q) std::memcpy(v.data.data(), &x, 8);
            else {
                uint32_t y = static_cast<uint32_t>(x);
                std::memcpy(v.data.data(), &y, 4);
            }
        } else if (rest.rfind("hex:", 0) == 0) {
            v.type = REG_BINARY;
            v.data = parseHex(rest.substr(4), n);
        } else if (rest.rfind("hex(", 0) == 0) {
            size_t close = rest.find("):");
            if (close == std::string::npos) throw ParseError{n, "bad hex( form"};
            v.type = static_cast<DWORD>(std::strtoul(rest.substr(4, close - 4).c_str(), nullptr, 16));
            v.data = parseHex(rest.substr(close + 2), n);
            if (v.type == REG_SZ || v.type == REG_EXPAND_SZ || v.type == REG_MULTI_SZ) {
                // texts of a Windows export are UTF-16 LE bytes
                std::u16string u;
                for (size_t i = 0; i + 1 < v.data.size(); i += 2)
                    u += static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8));
                std::wstring w = kv::fromUtf16(u);
                v.data.assign(reinterpret_cast<const BYTE*>(w.data()),
                              reinterpret_cast<const BYTE*>(w.data() + w.size()));
                if (v.type == REG_MULTI_SZ) v.data = bytesOfMulti(multiOf(v.data));
                else v.data = bytesOfText(textOf(v.data));
            }
        } else {
            throw ParseError{n, "unknown value form"};
        }
        if (Value* old = cur->findValue(v.name)) *old = std::move(v);
        else cur->values.push_back(std::move(v));
    }
}

// Applies one change to a hive in memory; `changed` tells whether it changed anything. Setting
// a value to the type and data it has already changes nothing, so the hive is not rewritten.
LSTATUS applyChange(Key& root, const Change& c, bool& changed) {
    changed = false;
    switch (c.kind) {
    case Change::kCreateKey:
        if (descend(root, c.path, false) == nullptr) {
            descend(root, c.path, true);
            changed = true;
        }
        return ERROR_SUCCESS;
    case Change::kSetValue: {
        Key* k = descend(root, c.path, false);
        if (k == nullptr) return ERROR_KEY_DELETED;
        if (Value* old = k->findValue(c.value.name)) {
            if (old->type == c.value.type && old->data == c.value.data) return ERROR_SUCCESS;
            old->type = c.value.type;
            old->data = c.value.data;
        } else {
            k->values.push_back(c.value);
        }
        changed = true;
        return ERROR_SUCCESS;
    }
    case Change::kDeleteValue: {
        Key* k = descend(root, c.path, false);
        if (k == nullptr) return ERROR_KEY_DELETED;
        for (auto it = k->values.begin(); it != k->values.end(); ++it) {
            if (_wcsicmp(it->name.c_str(), c.value.name.c_str()) == 0) {
                k->values.erase(it);
                changed = true;
                return ERROR_SUCCESS;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    }
    case Change::kDeleteKey: {
        if (c.path.empty()) return ERROR_ACCESS_DENIED;
        std::vector<std::wstring> parentPath(c.path.begin(), c.path.end() - 1);
        Key* parent = descend(root, parentPath, false);
        if (parent == nullptr) return ERROR_FILE_NOT_FOUND;
        auto it = parent->subkeys.find(upper(c.path.back()));
        if (it == parent->subkeys.end()) return ERROR_FILE_NOT_FOUND;
        if (!it->second->subkeys.empty()) return ERROR_ACCESS_DENIED;
        parent->subkeys.erase(it);
        changed = true;
        return ERROR_SUCCESS;
    }
    }
    return ERROR_INVALID_PARAMETER;
}

// Loads or re-reads a hive when its file changed. Call with the hive lock held
// (or for a read, without: a torn read is impossible because files are renamed
// into place).
void refresh(Hive& h, bool haveLock) {
    FileStamp now = stampOf(hivePath(h));
    if (h.loaded && now == h.stamp) return;
    std::unique_ptr<HiveLock> lock;
    if (!haveLock) {
        lock = std::make_unique<HiveLock>(h);
        now = stampOf(hivePath(h));
    }
    h.root = Key();
    h.loaded = true;
    h.stamp = now;
    // What a batch changed and has not written yet stays on top of what the file holds now
    // (applied last, after the seeded keys).
    struct ReplayPending {
        Hive& hive;
        ~ReplayPending() {
            for (const Change& c : hive.pending) {
                bool changed = false;
                (void)applyChange(hive.root, c, changed);
            }
        }
    } replay{h};
    // Every hive has its SOFTWARE key, as on Windows.
    struct SeedSoftware {
        Hive& hive;
        ~SeedSoftware() {
            descend(hive.root, {L"SOFTWARE"}, true);
            if (&hive == &gHives[1]) descend(hive.root, {L"SOFTWARE", L"Classes"}, true); // HKEY_CLASSES_ROOT
            // The user's wheel setting, lines per notch, as a fresh profile has it.
            if (&hive == &gHives[0]) {
                Key* desktop = descend(hive.root, {L"Control Panel", L"Desktop"}, true);
                if (desktop && !desktop->findValue(L"WheelScrollLines"))
                    desktop->values.push_back(Value{L"WheelScrollLines", REG_SZ, bytesOfText(L"3")});
            }
        }
    } seed{h};
    if (!now.exists) return;
    std::ifstream f(hivePath(h), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    try {
        parseHive(h, ss.str());
    } catch (const ParseError& e) {
        std::string bad = hivePath(h) + ".bad";
        std::string msg = "korvex: registry hive " + hivePath(h) + " is malformed (line " + std::to_string(e.line) +
                          ": " + e.reason + "); it was kept as " + bad + " and the hive starts empty";
        std::fprintf(stderr, "%s\n", msg.c_str());
        gLastProblem = kv::fromUtf8(msg);
        ::rename(hivePath(h).c_str(), bad.c_str());
        h.root = Key();
        h.stamp = stampOf(hivePath(h));
    }
}

// Writes the hive: temp file in the same folder, flushed, renamed over the old one.
bool writeHive(Hive& h) {
    std::string text = hiveText(h);
    std::string tmp = hivePath(h) + ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int error = ok ? 0 : errno; // the reason of the first step that failed
    if (ok) {
        size_t todo = text.size();
        bool fail = gFailWrites > 0;
        if (fail) {
            --gFailWrites;
            todo /= 2;
        }
        size_t done = 0;
        while (ok && done < todo) {
            ssize_t w = ::write(fd, text.data() + done, todo - done);
            if (w <= 0) {
                ok = false;
                error = w < 0 ? errno : EIO;
            } else {
                done += static_cast<size_t>(w);
            }
        }
        if (fail) {
            ok = false;
            error = EIO;
        }
        if (ok && ::fdatasync(fd) != 0) ok = false, error = errno;
        if (::close(fd) != 0 && ok) ok = false, error = errno;
    }
    if (ok && ::rename(tmp.c_str(), hivePath(h).c_str()) != 0) ok = false, error = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        // Named like every failed write, with its reason, and counted: a run whose settings
        // were dropped does not end as a success.
        std::string msg = "korvex: " + kv::toUtf8(kv::failedWriteMessage(kv::fromUtf8(hivePath(h)), error)) +
                          "; the registry change was dropped";
        std::fprintf(stderr, "%s\n", msg.c_str());
        gLastProblem = kv::fromUtf8(msg);
        kv::countFailedWrite();
        return false;
    }
    h.stamp = stampOf(hivePath(h));
    ++gHiveWrites;
    return true;
}

// Writes every hive a batch changed, once each, under the hive lock: a hive another process
// rewrote meanwhile is read again first, with the batch's changes applied over it. A write that
// fails drops the batch's changes of that hive, and memory goes back to what the file holds.
void writePending() {
    for (Hive& h : gHives) {
        if (h.pending.empty()) continue;
        HiveLock lock(h);
        refresh(h, true);
        const bool written = writeHive(h);
        h.pending.clear();
        if (!written) {
            h.loaded = false;
            refresh(h, true);
        }
    }
}

// ---- handles --------------------------------------------------------------

struct Target {
    int hive = -1;
    std::vector<std::wstring> path;
    REGSAM access = 0;
};

LSTATUS resolve(HKEY h, Target& t) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v == 0x80000001u) {
        t.hive = 0;
        t.access = KEY_ALL_ACCESS;
        return ERROR_SUCCESS;
    }
    if (v == 0x80000002u) {
        t.hive = 1;
        t.access = KEY_ALL_ACCESS;
        return ERROR_SUCCESS;
    }
    if (v == 0x80000000u) {
        t.hive = 1;
        t.path = {L"SOFTWARE", L"CLASSES"};
        t.access = KEY_ALL_ACCESS;
        return ERROR_SUCCESS;
    }
    if (!h || !gHandles.count(h)) return ERROR_INVALID_HANDLE;
    t.hive = h->hive;
    t.path = h->path;
    t.access = h->access;
    return ERROR_SUCCESS;
}

constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE;

bool readOnlyHive(int hive) { return hive == 1 && gMachineReadOnly; }

Key* keyOf(const Target& t) { return descend(gHives[t.hive].root, t.path, false); }

// Runs a change: lock, re-read a hive changed elsewhere, change, write back. A write that fails
// re-reads the file, so memory keeps what the disk has. Inside a batch the change is only kept
// (the hive is written when the batch ends); the lock is then taken only to re-read the file.
LSTATUS change(int hive, const Change& c, bool& changed) {
    Hive& h = gHives[hive];
    if (gBatchDepth > 0) {
        refresh(h, false);
        const LSTATUS st = applyChange(h.root, c, changed);
        if (st == ERROR_SUCCESS && changed) h.pending.push_back(c);
        return st;
    }
    HiveLock lock(h);
    refresh(h, true);
    const LSTATUS st = applyChange(h.root, c, changed);
    if (st == ERROR_SUCCESS && changed && !writeHive(h)) {
        h.loaded = false;
        refresh(h, true);
        return ERROR_CANTWRITE;
    }
    return st;
}

void appendPath(std::vector<std::wstring>& path, LPCWSTR sub) {
    if (!sub) return;
    for (auto& p : splitPath(sub)) path.push_back(p);
}

std::vector<std::wstring> upperPath(const std::vector<std::wstring>& p) {
    std::vector<std::wstring> u;
    for (const auto& s : p) u.push_back(upper(s));
    return u;
}

HKEY newHandle(int hive, const std::vector<std::wstring>& path, REGSAM access) {
    auto* k = new KvRegKey{hive, upperPath(path), access};
    gHandles.insert(k);
    return k;
}

} // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    syncFolder();
    Target t;
    if (LSTATUS st = resolve(hKey, t)) return st;
    appendPath(t.path, lpSubKey);
    samDesired &= ~static_cast<REGSAM>(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
    if (readOnlyHive(t.hive) && (samDesired & kWriteRights)) return ERROR_ACCESS_DENIED;
    refresh(gHives[t.hive], false);
    if (!keyOf(t)) return ERROR_FILE_NOT_FOUND;
    *phkResult = newHandle(t.hive, t.path, samDesired);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                        const SECURITY_ATTRIBUTES*, PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    syncFolder();
    Target t;
    if (LSTATUS st = resolve(hKey, t)) return st;
    REGSAM parentAccess = t.access;
    appendPath(t.path, lpSubKey);
    samDesired &= ~static_cast<REGSAM>(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
    if (readOnlyHive(t.hive) && (samDesired & kWriteRights)) return ERROR_ACCESS_DENIED;
    refresh(gHives[t.hive], false);
    if (keyOf(t)) {
        if (lpdwDisposition) *lpdwDisposition = REG_OPENED_EXISTING_KEY;
        *phkResult = newHandle(t.hive, t.path, samDesired);
        return ERROR_SUCCESS;
    }
    if (!(parentAccess & KEY_CREATE_SUB_KEY) || readOnlyHive(t.hive)) return ERROR_ACCESS_DENIED;
    Change c;
    c.kind = Change::kCreateKey;
    c.path = t.path;
    // The key may have come in with a re-read of the hive under the change's lock.
    bool created = false;
    LSTATUS st = change(t.hive, c, created);
    if (st == ERROR_SUCCESS) {
        if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        *phkResult = newHandle(t.hive, t.path, samDesired);
    }
    return st;
}

LSTATUS RegCloseKey(HKEY hKey) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    uintptr_t v = reinterpret_cast<uintptr_t>(hKey);
    if (v >= 0x80000000u && v <= 0x80000003u) return ERROR_SUCCESS;
    if (!hKey || !gHandles.erase(hKey)) return ERROR_INVALID_HANDLE;
    delete hKey;
    return ERROR_SUCCESS;
}

namespace {
// Type and data of one value into the caller's buffers, as both value readers hand them out:
// a buffer that is too small gets nothing but the size it needs.
LSTATUS copyValue(const Value& v, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpType) *lpType = v.type;
    DWORD size = static_cast<DWORD>(v.data.size());
    if (lpData) {
        if (*lpcbData < size) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        if (size) std::memcpy(lpData, v.data.data(), size);
    }
    if (lpcbData) *lpcbData = size;
    return ERROR_SUCCESS;
}

// What every reader does first, under the caller's lock: the key behind the handle, current with its
// hive file. argStatus is the caller's own verdict on its arguments; it weighs after the access check.
LSTATUS keyForReading(HKEY hKey, REGSAM need, LSTATUS argStatus, Key*& k) {
    syncFolder();
    Target t;
    if (LSTATUS st = resolve(hKey, t)) return st;
    if (!(t.access & need)) return ERROR_ACCESS_DENIED;
    if (argStatus != ERROR_SUCCESS) return argStatus;
    refresh(gHives[t.hive], false);
    k = keyOf(t);
    return k ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}
} // namespace

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    Key* k = nullptr;
    LSTATUS args = lpData && !lpcbData ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (LSTATUS st = keyForReading(hKey, KEY_QUERY_VALUE, args, k)) return st;
    Value* v = k->findValue(lpValueName ? lpValueName : L"");
    if (!v) return ERROR_FILE_NOT_FOUND;
    return copyValue(*v, lpType, lpData, lpcbData);
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    syncFolder();
    Target t;
    if (LSTATUS st = resolve(hKey, t)) return st;
    if (!(t.access & KEY_SET_VALUE) || readOnlyHive(t.hive)) return ERROR_ACCESS_DENIED;
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    Change c;
    c.kind = Change::kSetValue;
    c.path = t.path;
    Value& nv = c.value;
    nv.name = lpValueName ? lpValueName : L"";
    nv.type = dwType;
    std::vector<BYTE> raw(lpData, lpData + (lpData ? cbData : 0));
    if (dwType == REG_SZ || dwType == REG_EXPAND_SZ) nv.data = bytesOfText(textOf(raw));
    else if (dwType == REG_MULTI_SZ) nv.data = bytesOfMulti(multiOf(raw));
    else nv.data = std::move(raw);
    bool changed = false;
    return change(t.hive, c, changed);
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    syncFolder();
    Target t;
    if (LSTATUS st = resolve(hKey, t)) return st;
    appendPath(t.path, lpSubKey);
    if (t.path.empty() || readOnlyHive(t.hive)) return ERROR_ACCESS_DENIED;
    Change c;
    c.kind = Change::kDeleteKey;
    c.path = t.path;
    bool changed = false;
    return change(t.hive, c, changed);
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    syncFolder();
    Target t;
    if (LSTATUS st = resolve(hKey, t)) return st;
    if (!(t.access & KEY_SET_VALUE) || readOnlyHive(t.hive)) return ERROR_ACCESS_DENIED;
    Change c;
    c.kind = Change::kDeleteValue;
    c.path = t.path;
    c.value.name = lpValueName ? lpValueName : L"";
    bool changed = false;
    return change(t.hive, c, changed);
}

namespace {

LSTATUS copyRegistryName(const std::wstring& name, LPWSTR buf, LPDWORD cch) {
    if (!buf || !cch) return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *cch) return ERROR_MORE_DATA;
    std::wmemcpy(buf, name.c_str(), name.size() + 1);
    *cch = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

} // namespace

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    Key* k = nullptr;
    if (LSTATUS st = keyForReading(hKey, KEY_ENUMERATE_SUB_KEYS, ERROR_SUCCESS, k)) return st;
    if (dwIndex >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    auto it = k->subkeys.begin();
    std::advance(it, dwIndex);
    if (LSTATUS st = copyRegistryName(it->second->name, lpName, lpcchName)) return st;
    if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = 0;
    if (lpcchClass) *lpcchClass = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    Key* k = nullptr;
    LSTATUS args = lpData && !lpcbData ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (LSTATUS st = keyForReading(hKey, KEY_QUERY_VALUE, args, k)) return st;
    if (dwIndex >= k->values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& v = k->values[dwIndex];
    if (LSTATUS st = copyRegistryName(v.name, lpValueName, lpcchValueName)) return st;
    return copyValue(v, lpType, lpData, lpcbData);
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    Key* k = nullptr;
    if (LSTATUS st = keyForReading(hKey, KEY_QUERY_VALUE, ERROR_SUCCESS, k)) return st;
    DWORD maxSub = 0, maxName = 0, maxData = 0;
    for (const auto& [u, s] : k->subkeys) maxSub = std::max<DWORD>(maxSub, static_cast<DWORD>(s->name.size()));
    for (const auto& v : k->values) {
        maxName = std::max<DWORD>(maxName, static_cast<DWORD>(v.name.size()));
        maxData = std::max<DWORD>(maxData, static_cast<DWORD>(v.data.size()));
    }
    if (lpClass && lpcchClass && *lpcchClass) lpClass[0] = 0;
    if (lpcchClass) *lpcchClass = 0;
    if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(k->subkeys.size());
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = maxSub;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = static_cast<DWORD>(k->values.size());
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = maxName;
    if (lpcbMaxValueLen) *lpcbMaxValueLen = maxData;
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

namespace kvwin {

void registrySetFolder(const std::string& nativeFolder) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    gExplicitFolder = nativeFolder;
    dropHives();
    gLoadedFolder = currentFolder();
    gLastProblem.clear();
}

std::string registryFolder() {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    return currentFolder();
}

void registryFlush() {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    syncFolder();
    writePending();
    for (auto& h : gHives)
        if (h.loaded) refresh(h, false);
}

RegistryBatch::RegistryBatch() {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    ++gBatchDepth;
}

RegistryBatch::~RegistryBatch() {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    if (--gBatchDepth > 0) return;
    syncFolder();
    writePending();
}

long long registryHiveWrites() {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    return gHiveWrites;
}

void registrySetMachineReadOnly(bool readOnly) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    gMachineReadOnly = readOnly;
}

void registryFailWrites(int count) {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    gFailWrites = count;
}

std::wstring registryLastProblem() {
    std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
    return gLastProblem;
}

} // namespace kvwin

namespace {
// A process that ends inside a batch (exit during a module load) still writes what it changed.
// Made after the hives, so it goes before them.
struct PendingAtExit {
    ~PendingAtExit() {
        std::lock_guard<std::recursive_mutex> g(gRegistryMutex);
        writePending();
    }
} gPendingAtExit;
} // namespace

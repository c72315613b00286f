// Private profile files. See kvwin/ini.h.
#include "kvwin/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/codepage.h"
#include "kvbase/strings.h"
#include "kvwin/files.h"
#include "textutil.h"

namespace {

using kvwin::detail::trim;

enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct IniFile {
    bool exists = false;
    Encoding enc = Encoding::Ansi;
    std::vector<std::wstring> lines;
    std::vector<std::string> problems;
};

std::mutex gIniMutex;
std::set<std::string> gReported; // path + stamp of files whose problems were shown

bool sameName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && _wcsicmp(a.c_str(), b.c_str()) == 0;
}

std::string nativeOf(LPCWSTR fileName) {
    std::wstring f = fileName ? fileName : L"";
    if (f.find_first_of(L"\\/:") == std::wstring::npos) {
        wchar_t win[MAX_PATH];
        GetWindowsDirectoryW(win, MAX_PATH);
        f = std::wstring(win) + L"\\" + f;
    }
    return kv::WinPath::toNative(f);
}

IniFile load(const std::string& path) {
    IniFile ini;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ini;
    ini.exists = true;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    std::wstring text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        ini.enc = Encoding::Utf16LE;
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        ini.enc = Encoding::Utf16BE;
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        ini.enc = Encoding::Utf8;
        text = kv::fromUtf8(bytes.substr(3));
    } else {
        text = kv::decodeCodePage(kv::kCodePageAnsi, bytes);
    }
    if (ini.enc == Encoding::Utf16LE || ini.enc == Encoding::Utf16BE) {
        if (bytes.size() % 2)
            ini.problems.push_back("UTF-16 text with an odd number of bytes; the last byte is ignored");
        std::u16string u;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            unsigned char a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
            u += static_cast<char16_t>(ini.enc == Encoding::Utf16LE ? (a | (b << 8)) : ((a << 8) | b));
        }
        text = kv::fromUtf16(u);
    }
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find(L'\n', pos);
        if (nl == std::wstring::npos) nl = text.size();
        std::wstring line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (nl < text.size() || !line.empty()) ini.lines.push_back(line);
        pos = nl + 1;
    }
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        std::wstring t = trim(ini.lines[i]);
        if (!t.empty() && t[0] == L'[' && t.find(L']') == std::wstring::npos)
            ini.problems.push_back("line " + std::to_string(i + 1) + ": section header without ']' is ignored");
    }
    return ini;
}

// Shows the problems of a file once per file version; sets the last error.
void report(const std::string& path, const IniFile& ini) {
    if (!ini.exists) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return;
    }
    if (ini.problems.empty()) {
        SetLastError(ERROR_SUCCESS);
        return;
    }
    struct stat st {};
    ::stat(path.c_str(), &st);
    std::string stamp = path + "|" + std::to_string(st.st_size) + "|" + std::to_string(st.st_mtim.tv_sec) + "." +
                        std::to_string(st.st_mtim.tv_nsec);
    if (gReported.insert(stamp).second)
        for (const auto& p : ini.problems) std::fprintf(stderr, "korvex: ini file %s: %s\n", path.c_str(), p.c_str());
    SetLastError(ERROR_INVALID_DATA);
}

// Section name of a header line, or false.
bool sectionOf(const std::wstring& line, std::wstring& name) {
    std::wstring t = trim(line);
    if (t.empty() || t[0] != L'[') return false;
    size_t close = t.find(L']');
    if (close == std::wstring::npos) return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

bool keyOf(const std::wstring& line, std::wstring& key, std::wstring& value) {
    std::wstring t = trim(line);
    if (t.empty() || t[0] == L';' || t[0] == L'[') return false;
    size_t eq = t.find(L'=');
    if (eq == std::wstring::npos) return false;
    key = trim(t.substr(0, eq));
    value = trim(t.substr(eq + 1));
    if (value.size() >= 2 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return true;
}

// Index of the first header line of a section; -1 when missing.
int findSection(const IniFile& ini, const std::wstring& section) {
    std::wstring name;
    for (size_t i = 0; i < ini.lines.size(); ++i)
        if (sectionOf(ini.lines[i], name) && sameName(name, section)) return static_cast<int>(i);
    return -1;
}

// Line range of a section's body: [first, end).
int sectionEnd(const IniFile& ini, int header) {
    std::wstring name;
    size_t i = static_cast<size_t>(header) + 1;
    while (i < ini.lines.size() && !sectionOf(ini.lines[i], name)) ++i;
    return static_cast<int>(i);
}

DWORD copyValue(const std::wstring& v, LPWSTR buf, DWORD n) {
    DWORD k = static_cast<DWORD>(std::min<size_t>(v.size(), n - 1));
    std::wmemcpy(buf, v.data(), k);
    buf[k] = 0;
    return k;
}

// A list of names, each null-terminated, with a final extra null.
DWORD copyList(const std::vector<std::wstring>& names, LPWSTR buf, DWORD n) {
    if (n < 2) {
        if (n == 1) buf[0] = 0;
        return 0;
    }
    DWORD pos = 0;
    for (const auto& s : names) {
        if (pos + s.size() + 1 > n - 1) {
            // cut: copy what fits, close with two nulls
            DWORD k = n - 2 - pos;
            std::wmemcpy(buf + pos, s.data(), k);
            buf[n - 2] = 0;
            buf[n - 1] = 0;
            return n - 2;
        }
        std::wmemcpy(buf + pos, s.c_str(), s.size() + 1);
        pos += static_cast<DWORD>(s.size() + 1);
    }
    buf[pos] = 0;
    return pos;
}

bool save(const std::string& path, const IniFile& ini) {
    std::wstring text;
    for (const auto& l : ini.lines) text += l + L"\r\n";
    std::string bytes;
    switch (ini.enc) {
    case Encoding::Ansi: bytes = kv::encodeCodePage(kv::kCodePageAnsi, text); break;
    case Encoding::Utf8: bytes = "\xEF\xBB\xBF" + kv::toUtf8(text); break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        bool le = ini.enc == Encoding::Utf16LE;
        bytes = le ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t c : kv::toUtf16(text)) {
            char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            bytes += le ? lo : hi;
            bytes += le ? hi : lo;
        }
        break;
    }
    }
    std::string tmp = path + ".kvtmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return false;
    }
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

} // namespace

DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName) {
    if (!lpReturnedString || nSize == 0) return 0;
    std::lock_guard<std::mutex> g(gIniMutex);
    std::string path = nativeOf(lpFileName);
    IniFile ini = load(path);
    std::wstring def = lpDefault ? lpDefault : L"";
    while (!def.empty() && def.back() == L' ') def.pop_back(); // Windows drops trailing blanks of the default

    if (!lpAppName) {
        std::vector<std::wstring> names;
        std::wstring name;
        for (const auto& l : ini.lines)
            if (sectionOf(l, name)) names.push_back(name);
        DWORD r = copyList(names, lpReturnedString, nSize);
        report(path, ini);
        return r;
    }
    int header = findSection(ini, lpAppName);
    if (!lpKeyName) {
        std::vector<std::wstring> keys;
        if (header >= 0) {
            std::wstring k, v;
            for (int i = header + 1; i < sectionEnd(ini, header); ++i)
                if (keyOf(ini.lines[static_cast<size_t>(i)], k, v)) keys.push_back(k);
        }
        DWORD r = keys.empty() ? copyValue(def, lpReturnedString, nSize) : copyList(keys, lpReturnedString, nSize);
        report(path, ini);
        return r;
    }
    if (header >= 0) {
        std::wstring k, v;
        for (int i = header + 1; i < sectionEnd(ini, header); ++i) {
            if (keyOf(ini.lines[static_cast<size_t>(i)], k, v) && sameName(k, lpKeyName)) {
                DWORD r = copyValue(v, lpReturnedString, nSize);
                report(path, ini);
                return r;
            }
        }
    }
    DWORD r = copyValue(def, lpReturnedString, nSize);
    report(path, ini);
    return r;
}

UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
    wchar_t buf[256];
    const wchar_t marker[] = L"\x1\x2"; // cannot come from a file line
    GetPrivateProfileStringW(lpAppName, lpKeyName, marker, buf, 256, lpFileName);
    if (std::wcscmp(buf, marker) == 0) return static_cast<UINT>(nDefault);
    const wchar_t* p = buf;
    bool neg = false;
    if (*p == L'-') {
        neg = true;
        ++p;
    } else if (*p == L'+') ++p;
    uint64_t v = 0;
    while (*p >= L'0' && *p <= L'9' && v < 0x100000000ull) v = v * 10 + static_cast<uint64_t>(*p++ - L'0');
    if (neg) return 0;
    return static_cast<UINT>(v);
}

BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName) {
    if (!lpAppName) return lpKeyName || lpString ? (SetLastError(ERROR_INVALID_PARAMETER), FALSE) : TRUE;
    std::lock_guard<std::mutex> g(gIniMutex);
    std::string path = nativeOf(lpFileName);
    IniFile ini = load(path);
    int header = findSection(ini, lpAppName);
    if (!lpKeyName) {
        if (header < 0) return TRUE;
        ini.lines.erase(ini.lines.begin() + header, ini.lines.begin() + sectionEnd(ini, header));
        return save(path, ini) ? TRUE : FALSE;
    }
    std::wstring line = std::wstring(lpKeyName) + L"=" + (lpString ? lpString : L"");
    if (header < 0) {
        if (!lpString) return TRUE;
        ini.lines.push_back(L"[" + std::wstring(lpAppName) + L"]");
        ini.lines.push_back(line);
        return save(path, ini) ? TRUE : FALSE;
    }
    int end = sectionEnd(ini, header);
    int lastContent = header;
    std::wstring k, v;
    for (int i = header + 1; i < end; ++i) {
        const std::wstring& l = ini.lines[static_cast<size_t>(i)];
        if (!trim(l).empty()) lastContent = i;
        if (keyOf(l, k, v) && sameName(k, lpKeyName)) {
            if (lpString) ini.lines[static_cast<size_t>(i)] = line;
            else ini.lines.erase(ini.lines.begin() + i);
            return save(path, ini) ? TRUE : FALSE;
        }
    }
    if (!lpString) return TRUE;
    ini.lines.insert(ini.lines.begin() + lastContent + 1, line);
    return save(path, ini) ? TRUE : FALSE;
}

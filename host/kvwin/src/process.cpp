// Program start from a command line, without a shell.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/codepage.h"
#include "kvbase/strings.h"
#include "kvwin/kernel.h"
#include "kvwin/registry.h"

extern char** environ;

namespace {

// Windows command-line splitting: blanks separate, double quotes group, a backslash
// before a quote escapes it.
std::vector<std::wstring> splitCommandLine(const std::wstring& line) {
    std::vector<std::wstring> parts;
    std::wstring current;
    bool quoted = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        if (c == L'\\' && i + 1 < line.size() && line[i + 1] == L'"') {
            current += L'"';
            ++i;
            any = true;
        } else if (c == L'"') {
            quoted = !quoted;
            any = true;
        } else if ((c == L' ' || c == L'\t') && !quoted) {
            if (any) parts.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) parts.push_back(current);
    return parts;
}

} // namespace

UINT WinExec(LPCSTR lpCmdLine, UINT) {
    if (lpCmdLine == nullptr || *lpCmdLine == '\0') return 0;
    const std::vector<std::wstring> parts = splitCommandLine(kv::decodeCodePage(1252, lpCmdLine));
    if (parts.empty()) return 0;
    const std::string program = kv::WinPath::toNative(parts[0]);
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(program.c_str(), X_OK) != 0) return 2;
    std::vector<std::string> args;
    args.push_back(program);
    for (size_t i = 1; i < parts.size(); ++i) args.push_back(kv::toUtf8(parts[i]));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The program reads what this process wrote to the registry, a batch still open included.
    kvwin::registryFlush();
    // The program gets no console of the host and none of its files or sockets.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd < 3; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return 2;
    // The program runs on its own; its exit is collected so that it leaves nothing behind.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return 33;
}

namespace {

std::wstring quotedArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    for (wchar_t c : arg) {
        if (c == L'"') out += L'\\';
        out += c;
    }
    return out + L"\"";
}

// Built once: the arguments of a process never change.
const std::wstring& commandLineText() {
    static const std::wstring text = [] {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        size_t p = 0;
        while (p < raw.size()) {
            const size_t end = raw.find('\0', p);
            args.push_back(raw.substr(p, end == std::string::npos ? std::string::npos : end - p));
            p = end == std::string::npos ? raw.size() : end + 1;
        }
        char exe[4096] = {};
        const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
        std::wstring line = quotedArgument(
            kv::WinPath::toWindows(n > 0 ? std::string(exe, static_cast<size_t>(n)) : (args.empty() ? "" : args[0])));
        for (size_t i = 1; i < args.size(); ++i) line += L" " + quotedArgument(kv::fromUtf8(args[i]));
        return line;
    }();
    return text;
}

} // namespace

LPWSTR GetCommandLineW() {
    static std::wstring copy = commandLineText();
    return copy.data();
}

LPSTR GetCommandLineA() {
    static std::string copy = kv::encodeCodePage(1252, commandLineText());
    return copy.data();
}

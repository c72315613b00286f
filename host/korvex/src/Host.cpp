#include "korvex/Host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <errno.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvbase/WriteFailure.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDictionary.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "kvwin/modules.h"
#include "kvwin/RegistryBatch.h"
#include "kvwin/registry.h"
#ifdef KVHOST_HAS_DOCUMENTS
#include "DocumentCommands.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/resbuf.h"
#endif
#ifdef KVHOST_HAS_COM
#include "kvcom/objbase.h"
#endif
#ifdef KVHOST_HAS_FRAMEWORK
#include "qelbase/QelHostHooks.h"
#endif
#ifdef KVHOST_HAS_UI
#include "UiCommands.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvui/HostSheets.h"
#endif
#ifdef KVHOST_HAS_SPREADSHEET
#include "SpreadsheetCommands.h"
#endif
#include "kvbase/HostAssertion.h"

namespace kvhost {

namespace {

std::map<std::wstring, ScriptCommand>& scriptCommands() {
    static auto* table = new std::map<std::wstring, ScriptCommand>();
    return *table;
}

// Script commands that may run while a command waits for input.
std::map<std::wstring, bool>& duringPromptCommands() {
    static auto* table = new std::map<std::wstring, bool>();
    return *table;
}

CommandExecutor& commandExecutor() {
    static auto* exec = new CommandExecutor();
    return *exec;
}

IdleHandler& idleHandler() {
    static auto* handler = new IdleHandler();
    return *handler;
}

std::function<void(const std::wstring&)>& inputTyper() {
    static auto* typer = new std::function<void(const std::wstring&)>();
    return *typer;
}

ShutdownHook& shutdownHook() {
    static auto* hook = new ShutdownHook();
    return *hook;
}


KvRxDynamicLinker* linker() { return KvRxDynamicLinker::instance(); }

// Keys that the host's installation owns. Modules open them without creating
// them (the class-defining-module table, the schedule-service exclusions).
void createInstallationKeys() {
    std::wstring root = kvrxProductRegistryRootKey();
    const std::pair<HKEY, std::wstring> keys[] = {
        {HKEY_LOCAL_MACHINE, root + L"\\RedirectedAppnames"},
        {HKEY_LOCAL_MACHINE, root + L"\\QEL\\8.2\\QelBase80\\Unwanted Class Filter"},
        {HKEY_CURRENT_USER, KorvAppInfo::applicationsKey()}};
    for (const auto& [hive, sub] : keys) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(hive, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS)
            RegCloseKey(key);
    }
    // Where the host is installed: the product folder (above Bin), in Windows form
    // without a trailing backslash, rewritten at every start because the product
    // tree may have moved. Its Fonts and Support folders hold the shape fonts.
    std::string product;
    if (const char* p = std::getenv("KORVEX_PRODUCT_DIR"); p && *p) product = p;
    else product = std::filesystem::path(kvwin::productBinFolder()).parent_path().string();
    std::wstring location = product.empty() ? std::wstring() : kv::WinPath::toWindows(product);
    while (location.size() > 3 && location.back() == L'\\') location.pop_back();
    HKEY key = nullptr;
    if (!location.empty() && RegCreateKeyExW(HKEY_LOCAL_MACHINE, root.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExW(key, L"KorvLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()),
                       static_cast<DWORD>((location.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    // The architecture framework's content root (its "Template" folder holds the shipped
    // templates) is the same product folder, with a trailing backslash.
    std::wstring contentRoot = location;
    if (!contentRoot.empty() && contentRoot.back() != L'\\') contentRoot += L'\\';
    if (!contentRoot.empty() && RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Veltrane\\Veltrane Plinthor\\82", 0,
                                                nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExW(key, L"ToolContentRoot", 0, REG_SZ, reinterpret_cast<const BYTE*>(contentRoot.c_str()),
                       static_cast<DWORD>((contentRoot.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
#ifdef KVHOST_HAS_UI
    // The settings of the host's add-window-assembly dialog: plug-ins preset them in keys they
    // open, never create.
    (void)kvui::AddWindowAssemblySettings::createKeys(kvdbHostApplicationServices()->getCurrentProfileRegistryKey());
#endif
}

// The user's writable support folder: made when missing and put first on the support search
// path, so that plug-ins keep their linetype and pattern files there instead of at the root of
// a drive. False with `error` set when it cannot be made or cannot stand in a search path.
bool setUpSupportFolder(const std::string& given, std::wstring& error) {
    std::string native = given;
    if (native.empty())
        if (const char* env = std::getenv("KORVEX_SUPPORT_DIR"); env && *env) native = env;
    if (native.empty()) native = kv::korvexHome() + "/support";
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(native, ec).lexically_normal();
    std::wstring windows = kv::WinPath::toWindows(folder.string());
    while (windows.size() > 3 && windows.back() == L'\\') windows.pop_back();
    // The search path separates its folders with ";".
    if (windows.find(L';') != std::wstring::npos) {
        error = L"the support folder's path holds a \";\": " + kv::fromUtf8(native);
        return false;
    }
    if (!ec) std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = L"the support folder cannot be made: " + kv::fromUtf8(native);
        return false;
    }
#ifdef KVHOST_HAS_DOCUMENTS
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = windows.data();
    if (kvedSetVar(L"KORVPREFIX", &rb) != RTNORM) {
        error = L"the support search path cannot be set";
        return false;
    }
#endif
    return true;
}

// "@reg HKLM\Software\..." prints the values of a key and of its sub-keys.
void dumpKey(HKEY hive, const std::wstring& hiveName, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        kvutPrintf(L"%s\\%s: (no such key)\n", hiveName.c_str(), path.c_str());
        return;
    }
    kvutPrintf(L"[%s\\%s]\n", hiveName.c_str(), path.c_str());
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameLen = 512, type = 0, bytes = 0;
        if (RegEnumValueW(key, i, name, &nameLen, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) break;
        std::vector<BYTE> data(bytes + sizeof(wchar_t), 0);
        DWORD got = bytes;
        RegQueryValueExW(key, name, nullptr, &type, data.data(), &got);
        if (type == REG_SZ || type == REG_EXPAND_SZ)
            kvutPrintf(L"  %s = \"%s\"\n", name, reinterpret_cast<const wchar_t*>(data.data()));
        else if (type == REG_DWORD)
            kvutPrintf(L"  %s = dword:%u\n", name, *reinterpret_cast<const DWORD*>(data.data()));
        else kvutPrintf(L"  %s = (type %u, %u bytes)\n", name, type, bytes);
    }
    std::vector<std::wstring> subs;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD len = 512;
        if (RegEnumKeyExW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subs.emplace_back(name);
    }
    RegCloseKey(key);
    for (const auto& s : subs) dumpKey(hive, hiveName, path + L"\\" + s);
}

void installBuiltInCommands() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& t = scriptCommands();
    t[L"load"] = [](Host&, const std::wstring& args, std::wstring& error) {
        if (args.empty()) {
            error = L"@load needs a module name";
            return false;
        }
        if (linker()->loadModule(args.c_str(), true)) return true;
        error = linker()->lastError();
        return false;
    };
    t[L"unload"] = [](Host&, const std::wstring& args, std::wstring& error) {
        if (args.empty()) {
            error = L"@unload needs a module name";
            return false;
        }
        if (linker()->unloadModule(args.c_str())) return true;
        error = linker()->lastError();
        return false;
    };
    t[L"echo"] = [](Host&, const std::wstring& args, std::wstring&) {
        kvutPrintf(L"%s\n", args.c_str());
        return true;
    };
    duringPromptCommands()[L"echo"] = true;
    t[L"reg"] = [](Host&, const std::wstring& args, std::wstring& error) {
        size_t slash = args.find(L'\\');
        std::wstring hiveName = args.substr(0, slash);
        std::wstring path = slash == std::wstring::npos ? L"" : args.substr(slash + 1);
        HKEY hive = nullptr;
        if (_wcsicmp(hiveName.c_str(), L"HKLM") == 0 || _wcsicmp(hiveName.c_str(), L"HKEY_LOCAL_MACHINE") == 0)
            hive = HKEY_LOCAL_MACHINE;
        else if (_wcsicmp(hiveName.c_str(), L"HKCU") == 0 || _wcsicmp(hiveName.c_str(), L"HKEY_CURRENT_USER") == 0)
            hive = HKEY_CURRENT_USER;
        if (hive == nullptr || path.empty()) {
            error = L"@reg needs HKLM\\key or HKCU\\key";
            return false;
        }
        // The calls see the path only up to a NUL: each sub-key would open the
        // same key again, without end.
        if (path.find(L'\0') != std::wstring::npos) {
            error = L"@reg: the key path holds a NUL character";
            return false;
        }
        dumpKey(hive, hiveName, path);
        return true;
    };
}

// A drawing named on the command line. A drive path ("C:\\x.dwg", "C:/x.dwg") or one rooted
// with a backslash is taken as it stands; any other is a path of this machine, absolute or
// relative to the current folder, and is handed on under the drive whose folder holds it
// (Z:, the root folder, when no other does). Without this "/home/me/x.dwg" would be read
// as a rooted path of drive C:. Called once the drives are set up.
std::wstring drawingToOpenAtStart(const std::wstring& path) {
    const bool drivePath = path.size() >= 2 && path[1] == L':' && std::iswalpha(static_cast<wint_t>(path[0]));
    if (drivePath || (!path.empty() && path[0] == L'\\')) return path;
    return kv::WinPath::toWindows(kv::toUtf8(path));
}

} // namespace

void registerScriptCommand(const std::wstring& name, ScriptCommand handler, bool duringPrompt) {
    installBuiltInCommands();
    if (handler) {
        scriptCommands()[name] = std::move(handler);
        duringPromptCommands()[name] = duringPrompt;
    } else {
        scriptCommands().erase(name);
        duringPromptCommands().erase(name);
    }
}

bool hasScriptCommand(const std::wstring& name) {
    installBuiltInCommands();
    return scriptCommands().count(name) != 0;
}

void setCommandExecutor(CommandExecutor executor) { commandExecutor() = std::move(executor); }
void setInputTyper(std::function<void(const std::wstring&)> typer) { inputTyper() = std::move(typer); }
void setShutdownHook(ShutdownHook hook) { shutdownHook() = std::move(hook); }
void setIdleHandler(IdleHandler handler) { idleHandler() = std::move(handler); }

Host::Host(Options options) : mOptions(std::move(options)) { installBuiltInCommands(); }

Host::~Host() {
    if (mStarted && !mShutDown) shutdown();
}

bool Host::start() {
    if (mStarted) return true;
    mStarted = true;
    // Drives and the product folder are read from the environment by the Windows layer.
    for (const auto& d : mOptions.drives) {
        std::string var = std::string("KORVEX_DRIVE_") + static_cast<char>(std::towupper(d.first));
        setenv(var.c_str(), d.second.c_str(), 1);
    }
    if (!mOptions.productDir.empty()) {
        // A product folder that is not there would only show as a module that does not load.
        std::error_code ec;
        if (!std::filesystem::is_directory(mOptions.productDir, ec)) {
            mError = L"the product folder " + kv::fromUtf8(mOptions.productDir) +
                     (std::filesystem::exists(mOptions.productDir, ec) ? L" is no folder" : L" does not exist");
            return false;
        }
        setenv("KORVEX_PRODUCT_DIR", mOptions.productDir.c_str(), 1);
    }
    if (!mOptions.registryDir.empty()) kvwin::registrySetFolder(mOptions.registryDir);
    if (mOptions.echo)
        kv::Transcript::instance().setEcho([](const std::wstring& text) {
            std::cout << kv::toUtf8(text);
            std::cout.flush();
        });

    // The installation keys and the modules that load at start-up write the hive once.
    const kvwin::RegistryBatch registryBatch;
    createInstallationKeys();
    if (!setUpSupportFolder(mOptions.supportDir, mError)) return false;
#ifdef KVHOST_HAS_COM
    // The host initialises COM on its user-interface thread: module code that never
    // does (XML and spreadsheet outputs) can still create objects.
    mComInitialized = SUCCEEDED(CoInitialize(nullptr));
#endif
#ifdef KVHOST_HAS_FRAMEWORK
    qel::initFramework();
#endif
#ifdef KVHOST_HAS_DOCUMENTS
    installDocumentCommands(*this);
#endif
#ifdef KVHOST_HAS_UI
    installUiCommands(*this);
#endif
#ifdef KVHOST_HAS_SPREADSHEET
    installSpreadsheet(*this);
#endif
    KvRxDynamicLinker* dl = linker();
    if (dl == nullptr) {
        mError = L"the host has no dynamic linker";
        return false;
    }
    dl->setStrictRequiredModules(mOptions.strictRequiredModules);

    // Applications registered for loading at start-up.
    for (const std::wstring& app : KorvAppInfo::registeredApplications()) {
        KorvAppInfo info(app.c_str(), nullptr);
        if (info.readFromRegistry() != KorvAppInfo::eOk) continue;
        if ((info.loadReason() & KorvApp::kOnKorvexStartup) == 0 || *info.moduleName() == 0) continue;
        if (!dl->loadModule(info.moduleName(), true))
            kvutPrintf(L"Warning: application %s registered for start-up did not load: %s\n", app.c_str(),
                       dl->lastError().c_str());
    }
    for (const std::wstring& m : mOptions.loads) {
        if (!dl->loadModule(m.c_str(), true)) {
            mError = L"cannot load " + m + L": " + dl->lastError();
            return false;
        }
    }
    for (const std::wstring& f : mOptions.opens) {
        const std::wstring drive = drawingToOpenAtStart(f);
        if (runLine(L"@open " + drive)) continue;
        // The error names the drawing as it was given, not the drive path it was opened under.
        if (drive != f)
            for (size_t at = mError.find(drive); at != std::wstring::npos; at = mError.find(drive, at + f.size()))
                mError.replace(at, drive.size(), f);
        return false;
    }
    return true;
}

bool Host::runLine(const std::wstring& rawLine) {
    std::wstring line = rawLine;
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    std::wstring t = kv::trimmed(line);
    if (!t.empty() && t[0] == L'#') return true; // comment
    if (!t.empty() && t[0] == L'@') {
        size_t sp = t.find_first_of(L" \t");
        std::wstring name = t.substr(1, sp == std::wstring::npos ? std::wstring::npos : sp - 1);
        std::wstring args = sp == std::wstring::npos ? L"" : kv::trimmed(t.substr(sp));
        auto it = scriptCommands().find(name);
        if (it == scriptCommands().end()) {
            mError = L"unknown script command @" + name;
            return false;
        }
        std::wstring error;
        if (!it->second(*this, args, error)) {
            mError = L"@" + name + L" failed: " + (error.empty() ? std::wstring(L"no reason given") : error);
            return false;
        }
        return true;
    }
    if (t.empty() && !commandExecutor()) return true; // Enter with nothing waiting
    if (!commandExecutor()) {
        mError = L"unknown command: " + t;
        return false;
    }
    std::wstring error;
    if (!commandExecutor()(*this, line, error)) {
        // A bad line read as input inside the command keeps its own message.
        if (!mErrorPlaced) mError = error.empty() ? L"command failed: " + t : error;
        return false;
    }
    return true;
}

bool Host::readScriptLine(std::wstring& line, bool forPrompt) {
    if (mHavePushback) {
        mHavePushback = false;
        line = mPushback;
        ++mLineNo;
        return true;
    }
    auto* in = static_cast<std::istream*>(mScript);
    if (in == nullptr) return false;
    std::string raw;
    // At a terminal the command line asks for the next command; a waiting command has
    // written its own prompt.
    if (mInteractive && !forPrompt) {
        // On a line of its own after a message the last command printed without a line break.
        if (!kv::Transcript::instance().atLineStart()) kv::Transcript::instance().write(L"\n");
        std::fputs("Command: ", stdout);
        std::fflush(stdout);
    }
    if (!std::getline(*in, raw)) return false;
    ++mLineNo;
    if (mLineNo == 1 && raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    line = kv::fromUtf8(raw);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    return true;
}

bool Host::nextLineIsEnter() {
    if (mErrorPlaced || mHavePushback) return mHavePushback && kv::trimmed(mPushback).empty();
    std::wstring line;
    if (!readScriptLine(line, true)) return false;
    mPushback = line;
    mHavePushback = true;
    --mLineNo;
    return kv::trimmed(line).empty();
}

void Host::failAtLine(int line, const std::wstring& message) {
    mError = kv::fromUtf8(mScriptPath) + L":" + std::to_wstring(line) + L": " + message;
    mErrorPlaced = true;
}

std::wstring Host::where() const { return kv::fromUtf8(mScriptPath) + L":" + std::to_wstring(mLineNo) + L": "; }

bool Host::feedInput() {
    if (mErrorPlaced) return false; // a bad line ended the input already
    std::wstring line;
    if (!readScriptLine(line, true)) return false;
    std::wstring t = kv::trimmed(line);
    if (!t.empty() && t[0] == L'#') return true;
    if (!t.empty() && t[0] == L'@') {
        size_t sp = t.find_first_of(L" \t");
        std::wstring name = t.substr(1, sp == std::wstring::npos ? std::wstring::npos : sp - 1);
        auto allowed = duringPromptCommands().find(name);
        if (scriptCommands().count(name) == 0) {
            mError = where() + L"unknown script command @" + name;
            mErrorPlaced = true;
            return false;
        }
        if (allowed == duringPromptCommands().end() || !allowed->second) {
            mError = where() + L"@" + name + L" cannot run while a command waits for input";
            mErrorPlaced = true;
            return false;
        }
        if (!runLine(line)) {
            mError = where() + mError;
            mErrorPlaced = true;
            return false;
        }
        return true;
    }
    // Typed input: the whole line answers the prompt.
    if (!inputTyper()) return false;
    inputTyper()(line);
    return true;
}

namespace {

// "command ZEVA_2DCONVERSIONS could not write a file it was asked for: C:\out\a.dxf konnte nicht
// geschrieben werden: Zugriff verweigert"; the file named last when there were more.
std::wstring failedWritesAtLine(const std::wstring& line, int count) {
    std::wstring t = kv::trimmed(line);
    const size_t sp = t.find_first_of(L" \t");
    const std::wstring name = t.substr(0, sp);
    std::wstring error = (!name.empty() && name[0] == L'@' ? name : L"command " + name) + L" could not write " +
                         (count == 1 ? std::wstring(L"a file") : std::to_wstring(count) + L" files") +
                         L" it was asked for";
    const std::wstring named = kv::lastFailedWriteMessage();
    if (!named.empty()) error += L": " + named;
    if (count > 1 || named.empty()) error += L" (see the messages above)";
    return error;
}

// A failed command typed at the terminal: the user reads why and types the next one; the
// transcript keeps the line as it keeps a run's final error.
void reportAtTerminal(std::wstring& error) {
    kv::Transcript& transcript = kv::Transcript::instance();
    const std::wstring text =
        (transcript.atLineStart() ? L"" : L"\n") + std::wstring(L"korvex: error: ") + error + L"\n";
    std::fputs(kv::toUtf8(text).c_str(), stderr);
    transcript.record(text);
    error.clear();
}

} // namespace

bool Host::runScript(const std::string& nativePath) {
    // "-": the commands come from standard input, typed at a terminal or piped in.
    const bool fromStdin = nativePath == "-";
    // Each run answers for itself: a run that succeeds hands back no error of an earlier one.
    mError.clear();
    std::ifstream file;
    std::error_code ec;
    if (!fromStdin && std::filesystem::is_directory(nativePath, ec)) {
        mError = L"cannot read script " + kv::fromUtf8(nativePath) + L": it is a folder";
        return false;
    }
    errno = 0;
    if (!fromStdin) file.open(nativePath, std::ios::binary);
    if (!fromStdin && !file) {
        // The reason, as for the product folder: a misspelt name and a file the user may not
        // read need different mends.
        const int why = errno;
        mError = L"cannot read script " + kv::fromUtf8(nativePath) +
                 (why == ENOENT                   ? std::wstring(L": it does not exist")
                  : why == EACCES || why == EPERM ? std::wstring(L": access denied")
                  : why != 0                      ? L": " + kv::fromUtf8(std::strerror(why))
                                                  : std::wstring());
        return false;
    }
    std::istream& in = fromStdin ? std::cin : static_cast<std::istream&>(file);
    mInteractive = fromStdin && isatty(0) != 0;
    mScript = &in;
    mScriptPath = fromStdin ? std::string("<stdin>") : nativePath;
    mLineNo = 0;
    mHavePushback = false;
    mErrorPlaced = false;
    bool ok = true;
    std::wstring line;
    while (ok && readScriptLine(line)) {
        const int lineNo = mLineNo;
        const int writesBefore = kv::failedWriteCount();
        if (!runLine(line)) {
            if (!mErrorPlaced) mError = kv::fromUtf8(mScriptPath) + L":" + std::to_wstring(lineNo) + L": " + mError;
            // At a terminal the user reads the error and types the next command.
            if (mInteractive) {
                reportAtTerminal(mError);
                mErrorPlaced = false;
                continue;
            }
            ok = false;
            break;
        }
        if (idleHandler()) idleHandler()(*this);
#ifdef KVHOST_HAS_UI
        std::wstring uiError;
        if (!uiIdle(*this, uiError) || !uiLineCheck(line, uiError)) {
            mError = kv::fromUtf8(mScriptPath) + L":" + std::to_wstring(lineNo) + L": " + uiError;
            // At a terminal a dialog no answer was queued for fails that command only: the user
            // reads why and types the next one (the drawing and its unsaved changes stay).
            if (mInteractive) {
                uiForgetFailures();
                reportAtTerminal(mError);
                continue;
            }
            ok = false;
            break;
        }
#endif
#ifdef KVHOST_HAS_DOCUMENTS
        std::wstring idleError;
        if (!documentsIdle(*this, idleError)) {
            mError = kv::fromUtf8(mScriptPath) + L":" + std::to_wstring(lineNo) + L": " + idleError;
            if (mInteractive) {
                reportAtTerminal(mError);
                continue;
            }
            ok = false;
        }
#endif
        // A command that could not write a file it was asked for went on to its end (what it
        // wrote stays); the script does not: it ends at the line that started the command.
        if (ok && kv::failedWriteCount() > writesBefore) {
            mError = kv::fromUtf8(mScriptPath) + L":" + std::to_wstring(lineNo) + L": " +
                     failedWritesAtLine(line, kv::failedWriteCount() - writesBefore);
            if (mInteractive) {
                reportAtTerminal(mError);
                continue;
            }
            ok = false;
        }
    }
    // The end of input typed at the prompt: the shell's prompt starts on a line of its own.
    if (mInteractive) {
        std::fputs("\n", stdout);
        std::fflush(stdout);
    }
#ifdef KVHOST_HAS_DOCUMENTS
    std::wstring endError;
    if (ok && !scriptEndCheck(endError)) {
        mError = kv::fromUtf8(mScriptPath) + L": " + endError;
        ok = false;
    }
#endif
#ifdef KVHOST_HAS_UI
    std::wstring uiEndError;
    if (ok && !uiEndCheck(uiEndError)) {
        mError = kv::fromUtf8(mScriptPath) + L": " + uiEndError;
        ok = false;
    }
#endif
    mScript = nullptr;
    mHavePushback = false;
    return ok;
}

bool Host::shutdown() {
    if (mShutDown) return mShutdownError.empty();
    mShutDown = true;
    if (shutdownHook()) shutdownHook()(*this);
#ifdef KVHOST_HAS_DOCUMENTS
    closeAllDocuments();
#endif
#ifdef KVHOST_HAS_UI
    uninstallUi();
#endif
    if (KvRxDynamicLinker* dl = linker()) dl->unloadAll();
#ifdef KVHOST_HAS_SPREADSHEET
    uninstallSpreadsheet();
#endif
#ifdef KVHOST_HAS_COM
    if (mComInitialized) CoUninitialize();
    mComInitialized = false;
#endif
    kvwin::registryFlush();
    if (!mOptions.transcript.empty()) {
        // A missing folder is made, as --xl-save makes its folder.
        const std::filesystem::path file(mOptions.transcript);
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        errno = 0;
        std::ofstream out(mOptions.transcript, std::ios::binary | std::ios::trunc);
        int why = 0; // the reason of the first step that failed: opening, writing or closing
        const auto noteFailure = [&] {
            if (!out && why == 0) why = errno;
            if (why == 0) errno = 0;
        };
        noteFailure();
        out << kv::toUtf8(kv::Transcript::instance().text());
        // The error starts a line of its own after a message printed without a line break.
        if (!mFinalError.empty() && !kv::Transcript::instance().atLineStart()) out << "\n";
        if (!mFinalError.empty()) out << "korvex: error: " << kv::toUtf8(mFinalError) << "\n";
        noteFailure();
        out.close();
        noteFailure();
        if (!out)
            mShutdownError = L"the transcript cannot be written: " + kv::fromUtf8(mOptions.transcript) + L": " +
                             kv::writeFailureReason(why);
    }
    kv::Transcript::instance().setEcho(nullptr);
    return mShutdownError.empty();
}

// ---- front end ------------------------------------------------------------------

namespace {

const char* kUsage = "usage: korvex [--product DIR] [--registry DIR] [--drive C=DIR]... [--load MODULE]...\n"
                     "              [--open FILE]... [--script FILE.kvs] [--transcript FILE] [--strict-modules]\n"
                     "              [--ui-policy fail|cancel] [--xl-save DIR] [--support DIR] [--commands]\n";

// What each option does; --help prints it after the usage.
const char* kOptionHelp =
    "\n"
    "  --product DIR       the product tree, Bin/ and Support/ (default: the folder above korvex's Bin/)\n"
    "  --registry DIR      the folder of the registry hives (default: $KORVEX_HOME/registry)\n"
    "  --drive C=DIR       the folder drive C: (or another letter) stands for (default: $KORVEX_HOME/c)\n"
    "  --load MODULE       loads a module of Bin/ at start (ZevaBaseDb, ZevaQuantitiesDb, ...)\n"
    "  --open FILE         opens a drawing at start: a path of this machine, or a drive path (C:\\x.dwg)\n"
    "  --script FILE.kvs   runs a script after start (the language: host/docs/script-language.md);\n"
    "                      \"-\" and no --script: the commands come from standard input, typed at\n"
    "                      the \"Command: \" prompt on a terminal\n"
    "  --commands          lists each loaded module's commands, one line each, and ends unless\n"
    "                      --script is given\n"
    "  --transcript FILE   also writes what korvex prints into FILE at the end\n"
    "  --strict-modules    a module fails to load when a module it requires is missing\n"
    "  --ui-policy P       a dialog no script answers fails the run (fail, the default) or is cancelled\n"
    "  --xl-save DIR       at the end writes each open workbook into DIR as .xlsx and as its text dump\n"
    "  --support DIR       the user's writable support folder, searched before the product's Support/\n"
    "                      (default: $KORVEX_HOME/support)\n"
    "  --help, -h          prints this text\n"
    "\n"
    "$KORVEX_HOME is ~/.korvex unless set; $KORVEX_PRODUCT_DIR, $KORVEX_REGISTRY_DIR and\n"
    "$KORVEX_DRIVE_C (any letter) stand in for the options. Drive Z: is the root folder /.\n"
    "$KORVEX_SUPPORT_DIR stands in for --support.\n";

// The error of a run whose script went through while commands could not write files they were
// asked for or refused what they were asked: "a command could not write 2 files and 1 command
// could not do what it was asked (see the messages above)".
std::wstring unfinishedCommandsError(int failedWrites, int refusedCommands) {
    std::wstring error;
    if (failedWrites > 0)
        error =
            L"a command could not write " + std::to_wstring(failedWrites) + (failedWrites == 1 ? L" file" : L" files");
    if (refusedCommands > 0) {
        if (!error.empty()) error += L" and ";
        error +=
            std::to_wstring(refusedCommands) + (refusedCommands == 1 ? L" command could not do what it was asked"
                                                                     : L" commands could not do what they were asked");
    }
    return error + L" (see the messages above)";
}

} // namespace

int runMain(int argc, char** argv) {
    Options o;
    bool listCommands = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kOptionHelp, stdout);
            return 0;
        } else if (a == "--product" && value(v)) {
            o.productDir = v;
        } else if (a == "--registry" && value(v)) {
            o.registryDir = v;
        } else if (a == "--drive" && value(v)) {
            if (v.size() < 3 || v[1] != '=' || !std::isalpha(static_cast<unsigned char>(v[0]))) {
                std::fprintf(stderr, "korvex: --drive wants LETTER=DIR, got '%s'\n%s", v.c_str(), kUsage);
                return 2;
            }
            o.drives.emplace_back(static_cast<wchar_t>(v[0]), v.substr(2));
        } else if (a == "--load" && value(v)) {
            o.loads.push_back(kv::fromUtf8(v));
        } else if (a == "--open" && value(v)) {
            o.opens.push_back(kv::fromUtf8(v));
        } else if (a == "--script" && value(v)) {
            o.script = v;
        } else if (a == "--transcript" && value(v)) {
            o.transcript = v;
        } else if (a == "--ui-policy" && value(v)) {
            if (v != "fail" && v != "cancel") {
                std::fprintf(stderr, "korvex: --ui-policy wants fail or cancel, got '%s'\n%s", v.c_str(), kUsage);
                return 2;
            }
            o.uiPolicy = v;
        } else if (a == "--xl-save" && value(v)) {
            o.xlSaveFolder = v;
        } else if (a == "--support" && value(v)) {
            o.supportDir = v;
        } else if (a == "--strict-modules") {
            o.strictRequiredModules = true;
        } else if (a == "--commands") {
            listCommands = true;
        } else {
            std::fprintf(stderr, "korvex: unknown or incomplete option '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    Host host(o);
    bool ok = false;
    std::wstring error;
    kv::resetFailedWrites();
    kv::resetRefusedCommands();
    try {
        ok = host.start();
        if (ok && listCommands) ok = host.runLine(L"@commands");
        // Without a script the command line reads what the user types (or what is piped in).
        if (ok && (!listCommands || !o.script.empty())) ok = host.runScript(o.script.empty() ? "-" : o.script);
        error = host.error();
        // A command that could not write a file it was asked for, or refused what it was
        // asked, said so on the command line and went on; the run still did not do what it
        // was asked.
        if (ok && (kv::failedWriteCount() > 0 || kv::refusedCommandCount() > 0)) {
            ok = false;
            error = unfinishedCommandsError(kv::failedWriteCount(), kv::refusedCommandCount());
        }
#ifdef KVHOST_HAS_SPREADSHEET
        // The workbooks the run left open, also after a failed script.
        if (!o.xlSaveFolder.empty()) {
            std::wstring saveError;
            if (!saveWorkbooks(o.xlSaveFolder, saveError)) {
                if (ok) error = saveError;
                ok = false;
            }
        }
#endif
    } catch (const kv::HostAssertion& e) {
        ok = false;
        error = L"host assertion: " + kv::fromUtf8(e.what());
    } catch (const std::exception& e) {
        // A module let an exception escape; end in order instead of terminating.
        ok = false;
        error = L"unexpected exception: " + kv::fromUtf8(e.what());
    }
    if (!ok) host.setFinalError(error);
    if (!host.shutdown()) {
        if (ok) error = host.shutdownError();
        ok = false;
    }
    // The registry is written last: a change it had to drop was named there.
    if (ok && kv::failedWriteCount() > 0) {
        ok = false;
        error = unfinishedCommandsError(kv::failedWriteCount(), kv::refusedCommandCount());
    }
    if (!ok) {
        // On a line of its own after a message printed without a line break, as the transcript
        // file has it: at a terminal the two streams share the screen.
        if (o.echo && !kv::Transcript::instance().atLineStart()) {
            std::fputs("\n", stdout);
            std::fflush(stdout);
        }
        std::fprintf(stderr, "korvex: error: %s\n", kv::toUtf8(error).c_str());
        return 1;
    }
    return 0;
}

} // namespace kvhost

#pragma once
// The host process: maps drives and registry hives, loads applications through
// the dynamic linker, runs scripts and shuts down in order. korvex is a thin
// front end over it; tests embed the same host.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kvbase/export.h"

namespace kvhost {

struct KV_EXPORT Options {
    std::string productDir;  // native; empty: $KORVEX_PRODUCT_DIR, else the folder above Bin
    std::string registryDir; // native; empty: the registry's own default
    std::vector<std::pair<wchar_t, std::string>> drives; // letter -> native folder
    std::vector<std::wstring> loads;                     // modules loaded at start, in order
    std::vector<std::wstring> opens;                     // drawings opened at start (drive or native paths)
    std::string script;                                  // .kvs file run after start
    std::string transcript;                              // file receiving the transcript at the end
    bool echo = true;                                    // echo the transcript to stdout
    bool strictRequiredModules = false;                  // a missing required module fails the load
    std::string uiPolicy = "fail";                       // unexpected dialogs: "fail" or "cancel"
    std::string xlSaveFolder;                            // --xl-save: open workbooks written there at the end
    // The user's writable support folder (native), the first of the support search path
    // (KORVPREFIX); the product's Support folder is searched after it. Empty:
    // $KORVEX_SUPPORT_DIR, else $KORVEX_HOME/support. Made at start when missing.
    std::string supportDir;
};

class Host;

// A script command "@name args". Returns false with `error` set to fail the script.
using ScriptCommand = std::function<bool(Host& host, const std::wstring& args, std::wstring& error)>;
// Registers (or replaces) a script command; an empty handler removes it.
// `duringPrompt`: the command may also run while a command waits for input
// (commands that queue input or answers, @echo); others are refused there.
KV_EXPORT void registerScriptCommand(const std::wstring& name, ScriptCommand handler, bool duringPrompt = false);
KV_EXPORT bool hasScriptCommand(const std::wstring& name);

// Runs a plain script line as typed on the command line (installed by the editor).
// Without an executor every plain line fails as an unknown command.
using CommandExecutor = std::function<bool(Host& host, const std::wstring& line, std::wstring& error)>;
KV_EXPORT void setCommandExecutor(CommandExecutor executor);

// Runs between two script lines, when the host is idle (posted messages, text
// sent to the command line, timers due). Installed by the user-interface layer.
using IdleHandler = std::function<void(Host& host)>;
KV_EXPORT void setIdleHandler(IdleHandler handler);

// Called at shutdown before the applications are unloaded (the document
// manager closes its documents there, sending kUnloadDwgMsg).
using ShutdownHook = std::function<void(Host& host)>;
KV_EXPORT void setShutdownHook(ShutdownHook hook);

class KV_EXPORT Host {
public:
    explicit Host(Options options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Sets up the process (drives, product folder, registry folder, the host's
    // own registry keys, the system registry), loads the applications registered
    // for start-up and the --load modules, and opens the --open drawings. False
    // with error() set at the first failure.
    bool start();
    // Runs a script file line by line; false at the first failing line, with
    // error() naming file and line. "-" reads standard input ("<stdin>" in errors); at a
    // terminal it asks "Command: " for each command, and a failing line prints its error
    // and the next command is read.
    bool runScript(const std::string& nativePath);
    // Runs one script line.
    bool runLine(const std::wstring& line);
    // While a command of the script waits for input: reads the next script line
    // as input (a plain line is typed input, "" is Enter, "^C" Escape; @ lines
    // that queue input run). False at the end of the script or at a bad line
    // (error() then names file and line).
    bool feedInput();
    // True when the next script line is empty (Enter); the line stays unread.
    bool nextLineIsEnter();
    // The line number of the script line read last (0 outside a script, also after one ended).
    // Typed at a terminal the answers are a user's own: 0 there.
    int scriptLine() const { return mInteractive || mScript == nullptr ? 0 : mLineNo; }
    // The number of the line read last, typed or from a file (0 outside a script): what a
    // message names the line by.
    int lineRead() const { return mScript == nullptr ? 0 : mLineNo; }
    // The commands are typed at a terminal (standard input is one).
    bool interactive() const { return mInteractive; }
    // Ends the script at `line` (an answer read earlier that a command refused): error()
    // names file and that line.
    void failAtLine(int line, const std::wstring& message);
    // Closes documents, unloads every application (last loaded first), flushes
    // the registry and writes the transcript file (its folder made when
    // missing). Runs once; the destructor calls it when nobody did. False, with
    // shutdownError() naming the file, when the transcript cannot be written.
    bool shutdown();
    const std::wstring& shutdownError() const { return mShutdownError; }
    // The error the run ends with: the transcript file ends with it, as "korvex: error: …"
    // (the front end prints the same line on stderr).
    void setFinalError(const std::wstring& error) { mFinalError = error; }

    const Options& options() const { return mOptions; }
    const std::wstring& error() const { return mError; }

private:
    // `forPrompt`: the line answers a waiting command (no command-line prompt at a terminal).
    bool readScriptLine(std::wstring& line, bool forPrompt = false);
    std::wstring where() const;
    Options mOptions;
    std::wstring mShutdownError;
    std::wstring mFinalError;
    std::wstring mError;
    bool mErrorPlaced = false; // mError names file and line already
    void* mScript = nullptr;   // the open script (std::ifstream)
    std::string mScriptPath;
    int mLineNo = 0;
    std::wstring mPushback; // a line looked at but not read yet
    bool mHavePushback = false;
    bool mInteractive = false; // the script is standard input at a terminal
    bool mStarted = false;
    bool mShutDown = false;
    bool mComInitialized = false; // COM of the user-interface thread, ended at shutdown
};

// The front end: parses the command line, runs the host, returns the exit code
// (0 success, 1 failure with a message on stderr, 2 bad usage).
KV_EXPORT int runMain(int argc, char** argv);

} // namespace kvhost

// Local servers. Client side: the program is started over a socket pair, calls
// cross as encoded IDispatch::Invoke, the last Release of an object waits for the
// server's answer. Server side: class objects, the hook by which GetMessageW
// wakes on traffic, and the stubs that answer each call.
#include "kvcom/localserver.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "comwire.h"
#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvwin/headless.h"
#include "kvwin/modules.h"
#include "kvwin/registry.h"
#include "kvwin/user.h"
#include "localserver_internal.h"

extern char** environ;

namespace {

namespace wire = kvcom::wire;

struct ClassIdLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

std::atomic<int> gServerTimeout{30000};

// ---------------------------------------------------------------- child processes

struct Children {
    std::mutex m;
    std::condition_variable cv;
    std::map<int, int> ended; // pid -> exit code (128 + signal when killed)
    std::vector<int> started;
    int last = 0;
};
// Never destroyed: the threads that collect the exits may outlive static destruction.
Children& children() {
    static Children* c = new Children;
    return *c;
}

void collectExit(int pid) {
    std::thread([pid] {
        int status = 0, code = -1;
        if (::waitpid(pid, &status, 0) == pid)
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        Children& c = children();
        {
            std::lock_guard<std::mutex> lock(c.m);
            c.ended[pid] = code;
        }
        c.cv.notify_all();
    }).detach();
}

// ---------------------------------------------------------------- client side

struct Connection {
    int fd = -1;
    int pid = 0;
    bool broken = false;
    std::mutex m;
    ~Connection() {
        if (fd >= 0) ::close(fd);
    }
    // One request and its answer; false when the server is gone or did not answer in time.
    bool call(const std::string& request, std::string& reply) {
        std::lock_guard<std::mutex> lock(m);
        if (broken) return false;
        if (!wire::sendFrame(fd, request) || !wire::receiveFrame(fd, reply, gServerTimeout.load())) {
            // A server that does not answer is given up: it sees the channel close.
            broken = true;
            ::shutdown(fd, SHUT_RDWR);
            return false;
        }
        return true;
    }
};

std::mutex& connectionsLock() {
    static std::mutex m;
    return m;
}
// Running servers that serve every client of their class (REGCLS_MULTIPLEUSE).
std::map<GUID, std::shared_ptr<Connection>, ClassIdLess>& connections() {
    static std::map<GUID, std::shared_ptr<Connection>, ClassIdLess> table;
    return table;
}

struct MakerEntry {
    IID iid;
    kvcom::InterfaceProxyMaker maker;
};
std::mutex& makersLock() {
    static std::mutex m;
    return m;
}
std::vector<MakerEntry>& makers() {
    static std::vector<MakerEntry> table;
    return table;
}

void freeExcepInfo(EXCEPINFO& e) {
    SysFreeString(e.bstrSource);
    SysFreeString(e.bstrDescription);
    SysFreeString(e.bstrHelpFile);
    e = EXCEPINFO{};
}

class RemoteDispatch : public IDispatch {
public:
    RemoteDispatch(std::shared_ptr<Connection> connection, uint32_t id) : mConnection(std::move(connection)), mId(id) {}

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++mRefs; }
    ULONG Release() override {
        const ULONG r = --mRefs;
        if (r == 0) {
            // The server hears of it before this returns.
            wire::Writer w;
            w.put(wire::kRelease);
            w.put(mId);
            std::string reply;
            (void)mConnection->call(w.buf, reply);
            delete this;
        }
        return r;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, LPWSTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                   UINT* argErr) override;

private:
    virtual ~RemoteDispatch() = default;
    std::shared_ptr<Connection> mConnection;
    uint32_t mId;
    std::atomic<ULONG> mRefs{1};
};

HRESULT RemoteDispatch::Invoke(DISPID id, REFIID, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* excepInfo, UINT* argErr) {
    const UINT count = params ? params->cArgs : 0;
    const UINT named = params ? params->cNamedArgs : 0;
    if ((count > 0 && params->rgvarg == nullptr) || (named > 0 && params->rgdispidNamedArgs == nullptr))
        return E_INVALIDARG;
    // Buffers kept per thread: large texts would otherwise cost fresh memory at every call.
    thread_local std::string requestBuffer, reply;
    wire::Writer w(std::move(requestBuffer));
    w.put(wire::kInvoke);
    w.put(mId);
    w.put(id);
    w.put(flags);
    w.put(static_cast<uint32_t>(lcid));
    w.put(static_cast<uint32_t>(count));
    w.put(static_cast<uint32_t>(named));
    for (UINT i = 0; i < named; ++i) w.put(params->rgdispidNamedArgs[i]);
    for (UINT i = 0; i < count; ++i) {
        const VARIANT& arg = params->rgvarg[i];
        w.put(static_cast<uint8_t>(arg.vt == (VT_BYREF | VT_VARIANT) ? 1 : 0));
        if (!w.putVariant(arg)) {
            if (argErr) *argErr = i;
            return DISP_E_BADVARTYPE;
        }
    }
    const bool answered = mConnection->call(w.buf, reply);
    requestBuffer = std::move(w.buf);
    if (!answered) return RPC_E_DISCONNECTED;
    wire::Reader r(reply.data(), reply.size());
    HRESULT hr = S_OK;
    VARIANT value;
    VariantInit(&value);
    uint32_t errIndex = 0, scode = 0, helpContext = 0, writtenBack = 0;
    uint16_t code = 0;
    EXCEPINFO e{};
    r.get(hr);
    r.getVariant(value);
    r.get(errIndex);
    r.get(scode);
    r.get(code);
    r.getText(e.bstrSource);
    r.getText(e.bstrDescription);
    r.getText(e.bstrHelpFile);
    r.get(helpContext);
    r.get(writtenBack);
    // Results written by the server go back into the caller's variants.
    for (uint32_t k = 0; k < writtenBack && r.ok; ++k) {
        uint32_t index = 0;
        VARIANT back;
        if (!r.get(index) || !r.getVariant(back)) break;
        if (index < count && params->rgvarg[index].vt == (VT_BYREF | VT_VARIANT) && params->rgvarg[index].pvarVal) {
            VARIANT* target = params->rgvarg[index].pvarVal;
            VariantClear(target);
            *target = back;
        } else {
            VariantClear(&back);
        }
    }
    if (!r.ok) {
        VariantClear(&value);
        freeExcepInfo(e);
        return RPC_E_DISCONNECTED;
    }
    // The result is an out argument: whatever the caller left in it is not looked at.
    if (result) {
        *result = value;
    } else {
        VariantClear(&value);
    }
    if (argErr && (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND)) *argErr = errIndex;
    e.wCode = code;
    e.dwHelpContext = helpContext;
    e.scode = static_cast<SCODE>(scode);
    if (excepInfo && hr == DISP_E_EXCEPTION) *excepInfo = e;
    else freeExcepInfo(e);
    return hr;
}

// The program and its own arguments of a LocalServer32 value: a quoted path, a
// value that names an existing file as a whole, or the text up to the first blank.
void splitServerLine(const std::wstring& line, std::wstring& program, std::vector<std::string>& args) {
    size_t end = 0;
    if (!line.empty() && line[0] == L'"') {
        const size_t close = line.find(L'"', 1);
        program = line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
        end = close == std::wstring::npos ? line.size() : close + 1;
    } else if (::access(kv::WinPath::toNative(line).c_str(), X_OK) == 0) {
        program = line;
        end = line.size();
    } else {
        end = line.find(L' ');
        program = line.substr(0, end);
        if (end == std::wstring::npos) end = line.size();
    }
    std::wstring current;
    for (size_t i = end; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == L' ' || line[i] == L'\t') {
            if (!current.empty()) args.push_back(kv::toUtf8(current));
            current.clear();
        } else {
            current += line[i];
        }
    }
}

// Starts the program and waits for its class object; null with the reason in `hr`.
std::shared_ptr<Connection> startServer(REFCLSID clsid, const std::wstring& line, bool& multiUse, HRESULT& hr) {
    std::wstring program;
    std::vector<std::string> args;
    splitServerLine(line, program, args);
    const std::string native = kv::WinPath::toNative(program);
    struct stat st {};
    if (program.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(native.c_str(), X_OK) != 0) {
        hr = KV_HR(0x80070002); // the file is missing
        return nullptr;
    }
    int sv[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
        hr = CO_E_SERVER_EXEC_FAILURE;
        return nullptr;
    }
    std::vector<std::string> argv{native};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("-Embedding");
    argv.push_back("--kvcom-fd=3");
    std::vector<char*> argp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    // The server sees the same machine: home folder (drives) and registry.
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("KORVEX_HOME=", 0) == 0 || entry.rfind("KORVEX_REGISTRY_DIR=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("KORVEX_HOME=" + kv::korvexHome());
    env.push_back("KORVEX_REGISTRY_DIR=" + kvwin::registryFolder());
    // The server reads what this process wrote, a batch still open included.
    kvwin::registryFlush();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, sv[1], 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, native.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(sv[1]);
    if (rc != 0) {
        ::close(sv[0]);
        hr = CO_E_SERVER_EXEC_FAILURE;
        return nullptr;
    }
    {
        Children& c = children();
        std::lock_guard<std::mutex> lock(c.m);
        c.started.push_back(pid);
        c.last = pid;
    }
    collectExit(pid);
    auto connection = std::make_shared<Connection>();
    connection->fd = sv[0];
    connection->pid = pid;
    std::string ready;
    uint8_t kind = 0;
    GUID announced{};
    uint32_t flags = 0;
    wire::Reader r(nullptr, 0);
    const bool heard = wire::receiveFrame(sv[0], ready, gServerTimeout.load());
    if (heard) {
        r = wire::Reader(ready.data(), ready.size());
        r.get(kind);
        r.get(announced);
        r.get(flags);
    }
    if (!heard || !r.ok || kind != wire::kReady || announced != clsid) {
        // A program that never registers the class is not left running.
        if (!heard && !kvcom::waitLocalServerEnd(pid, 0)) ::kill(pid, SIGKILL);
        connection->broken = true;
        hr = CO_E_SERVER_EXEC_FAILURE;
        return nullptr;
    }
    multiUse = (flags & REGCLS_MULTIPLEUSE) != 0;
    return connection;
}

// ---------------------------------------------------------------- server side

struct ClassEntry {
    CLSID clsid;
    IUnknown* factory;
    DWORD context;
};
struct ServedObject {
    IUnknown* object = nullptr;
    IDispatch* dispatch = nullptr; // asked for at the first call
};
struct ServerState {
    int fd = -2; // -2: not looked up yet, -1: no channel
    bool announced = false;
    bool closed = false;
    DWORD nextCookie = 1;
    std::map<DWORD, ClassEntry> classes;
    uint32_t nextObject = 1;
    std::map<uint32_t, ServedObject> objects;
};
ServerState& server() {
    static ServerState s;
    return s;
}

// The channel handed over on the command line ("--kvcom-fd=N"), -1 without one.
int channel() {
    ServerState& s = server();
    if (s.fd != -2) return s.fd;
    s.fd = -1;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = std::string("--kvcom-fd=");
    for (size_t p = 0; p < raw.size();) {
        const size_t end = raw.find('\0', p);
        const std::string arg = raw.substr(p, end == std::string::npos ? std::string::npos : end - p);
        if (arg.rfind(key, 0) == 0) {
            const int fd = std::atoi(arg.c_str() + key.size());
            if (fd > 2 && ::fcntl(fd, F_GETFD) != -1) {
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
                s.fd = fd;
            }
        }
        p = end == std::string::npos ? raw.size() : end + 1;
    }
    return s.fd;
}

void reply(const wire::Writer& w) {
    if (server().fd >= 0) (void)wire::sendFrame(server().fd, w.buf);
}

void serveCreate(wire::Reader& r) {
    CLSID clsid{};
    IID iid{};
    r.get(clsid);
    r.get(iid);
    HRESULT hr = REGDB_E_CLASSNOTREG;
    uint32_t id = 0;
    for (auto& [cookie, entry] : server().classes) {
        if (entry.clsid != clsid || !(entry.context & CLSCTX_LOCAL_SERVER)) continue;
        IClassFactory* factory = nullptr;
        hr = entry.factory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&factory));
        if (FAILED(hr) || factory == nullptr) break;
        void* object = nullptr;
        hr = factory->CreateInstance(nullptr, iid, &object);
        factory->Release();
        if (SUCCEEDED(hr) && object != nullptr) {
            id = server().nextObject++;
            server().objects[id].object = static_cast<IUnknown*>(object);
        }
        break;
    }
    wire::Writer w;
    w.put(hr);
    w.put(id);
    reply(w);
}

void serveInvoke(wire::Reader& r) {
    uint32_t id = 0, lcid = 0, count = 0, named = 0;
    DISPID member = 0;
    WORD flags = 0;
    r.get(id);
    r.get(member);
    r.get(flags);
    r.get(lcid);
    r.get(count);
    r.get(named);
    HRESULT hr = S_OK;
    std::vector<DISPID> names;
    for (uint32_t i = 0; i < named && r.ok && i < 64; ++i) {
        DISPID n = 0;
        r.get(n);
        names.push_back(n);
    }
    if (count > 64 || named > count) hr = DISP_E_BADPARAMCOUNT;
    std::vector<VARIANT> args(hr == S_OK ? count : 0), storage(args.size());
    std::vector<bool> byRef(args.size(), false);
    for (VARIANT& v : storage) VariantInit(&v);
    for (VARIANT& v : args) VariantInit(&v);
    for (uint32_t i = 0; i < args.size() && r.ok; ++i) {
        uint8_t ref = 0;
        r.get(ref);
        byRef[i] = ref != 0;
        if (byRef[i]) {
            r.getVariant(storage[i]);
            args[i].vt = VT_BYREF | VT_VARIANT;
            args[i].pvarVal = &storage[i];
        } else {
            r.getVariant(args[i]);
        }
    }
    if (!r.ok) hr = E_INVALIDARG;
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO e{};
    UINT argErr = 0;
    auto it = server().objects.find(id);
    if (SUCCEEDED(hr) && it == server().objects.end()) hr = RPC_E_DISCONNECTED;
    if (SUCCEEDED(hr) && it->second.dispatch == nullptr &&
        FAILED(it->second.object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&it->second.dispatch))))
        hr = E_NOINTERFACE;
    if (SUCCEEDED(hr)) {
        DISPPARAMS dp{args.empty() ? nullptr : args.data(), names.empty() ? nullptr : names.data(),
                      static_cast<UINT>(args.size()), static_cast<UINT>(names.size())};
        hr = it->second.dispatch->Invoke(member, IID_NULL, lcid, flags, &dp, &result, &e, &argErr);
    }
    static std::string replyBuffer, valueBuffer;
    wire::Writer w(std::move(replyBuffer));
    w.put(hr);
    if (!w.putVariant(result)) {
        VARIANT empty;
        VariantInit(&empty);
        w.putVariant(empty);
    }
    w.put(static_cast<uint32_t>(argErr));
    w.put(static_cast<uint32_t>(e.scode));
    w.put(static_cast<uint16_t>(e.wCode));
    w.putText(e.bstrSource);
    w.putText(e.bstrDescription);
    w.putText(e.bstrHelpFile);
    w.put(static_cast<uint32_t>(e.dwHelpContext));
    // Every by-reference argument goes back, whatever became of it.
    uint32_t back = 0;
    wire::Writer values(std::move(valueBuffer));
    for (uint32_t i = 0; i < args.size(); ++i) {
        if (!byRef[i]) continue;
        values.put(i);
        if (!values.putVariant(storage[i])) {
            VARIANT empty;
            VariantInit(&empty);
            values.putVariant(empty);
        }
        ++back;
    }
    w.put(back);
    w.buf += values.buf;
    reply(w);
    replyBuffer = std::move(w.buf);
    valueBuffer = std::move(values.buf);
    // The server's copies go once they are sent.
    freeExcepInfo(e);
    VariantClear(&result);
    for (uint32_t i = 0; i < args.size(); ++i) VariantClear(byRef[i] ? &storage[i] : &args[i]);
}

ULONG releaseServed(ServedObject& served) {
    if (served.dispatch) served.dispatch->Release();
    return served.object->Release();
}

void serveRelease(wire::Reader& r) {
    uint32_t id = 0;
    r.get(id);
    uint32_t left = 0;
    auto it = server().objects.find(id);
    if (it != server().objects.end()) {
        ServedObject served = it->second;
        server().objects.erase(it);
        left = releaseServed(served);
    }
    wire::Writer w;
    w.put(left);
    reply(w);
}

// Frame buffers of the server, given back after each call: one is enough, as calls
// are answered one after the other. Every buffer is owned here, also while its
// frame waits in the message queue, so a frame the server ends before
// delivering is freed with the rest.
struct FramePool {
    std::vector<std::unique_ptr<std::string>> owned;
    std::vector<std::string*> spare;

    std::string* take() {
        if (spare.empty()) {
            owned.push_back(std::make_unique<std::string>());
            return owned.back().get();
        }
        std::string* frame = spare.back();
        spare.pop_back();
        return frame;
    }
    void giveBack(std::string* frame) { spare.push_back(frame); }
};

FramePool& framePool() {
    static FramePool pool;
    return pool;
}

void deliverCall(WPARAM frame) {
    auto* payload = reinterpret_cast<std::string*>(frame);
    wire::Reader r(payload->data(), payload->size());
    uint8_t kind = 0;
    r.get(kind);
    switch (kind) {
    case wire::kCreate: serveCreate(r); break;
    case wire::kInvoke: serveInvoke(r); break;
    case wire::kRelease: serveRelease(r); break;
    default: break;
    }
    framePool().giveBack(payload);
}

// The client went away: its references are given back, as a rundown does.
void runDown(WPARAM) {
    std::map<uint32_t, ServedObject> objects;
    objects.swap(server().objects);
    for (auto& [id, served] : objects) (void)releaseServed(served);
}

bool waitForTraffic() {
    ServerState& s = server();
    if (s.fd < 0 || s.closed) return false;
    std::string* frame = framePool().take();
    if (!wire::receiveFrame(s.fd, *frame, -1)) {
        framePool().giveBack(frame);
        s.closed = true;
        PostThreadMessageW(GetCurrentThreadId(), kvwin::kThreadCallMessage, 0, reinterpret_cast<LPARAM>(&runDown));
        return true;
    }
    PostThreadMessageW(GetCurrentThreadId(), kvwin::kThreadCallMessage, reinterpret_cast<WPARAM>(frame),
                       reinterpret_cast<LPARAM>(&deliverCall));
    return true;
}

} // namespace

namespace kvcom::detail {

HRESULT createLocalServerObject(REFCLSID clsid, const std::wstring& commandLine, REFIID riid, void** object) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::shared_ptr<Connection> connection;
        bool reused = false;
        {
            std::lock_guard<std::mutex> lock(connectionsLock());
            auto it = connections().find(clsid);
            if (it != connections().end() && !it->second->broken) {
                connection = it->second;
                reused = true;
            }
        }
        if (!connection) {
            bool multiUse = false;
            HRESULT hr = S_OK;
            connection = startServer(clsid, commandLine, multiUse, hr);
            if (!connection) return hr;
            std::lock_guard<std::mutex> lock(connectionsLock());
            if (multiUse) connections()[clsid] = connection;
        }
        wire::Writer w;
        w.put(wire::kCreate);
        w.put(clsid);
        w.put(riid);
        std::string answer;
        if (!connection->call(w.buf, answer)) {
            std::lock_guard<std::mutex> lock(connectionsLock());
            auto it = connections().find(clsid);
            if (it != connections().end() && it->second == connection) connections().erase(it);
            // A running server may have ended meanwhile: start a new one once.
            if (reused) continue;
            return CO_E_SERVER_EXEC_FAILURE;
        }
        wire::Reader r(answer.data(), answer.size());
        HRESULT hr = E_FAIL;
        uint32_t id = 0;
        r.get(hr);
        r.get(id);
        if (!r.ok) return RPC_E_DISCONNECTED;
        if (FAILED(hr)) return hr;
        auto* remote = new RemoteDispatch(connection, id);
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(remote);
            return S_OK;
        }
        InterfaceProxyMaker maker = nullptr;
        {
            std::lock_guard<std::mutex> lock(makersLock());
            for (const MakerEntry& m : makers())
                if (m.iid == riid) maker = m.maker;
        }
        IUnknown* typed = maker ? maker(remote) : nullptr;
        remote->Release();
        if (typed == nullptr) return E_NOINTERFACE;
        *object = typed;
        return S_OK;
    }
    return CO_E_SERVER_EXEC_FAILURE;
}

} // namespace kvcom::detail

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD flags, DWORD* cookie) {
    if (factory == nullptr || cookie == nullptr) return E_INVALIDARG;
    *cookie = 0;
    if (kvcom::apartmentDepth() == 0) return CO_E_NOTINITIALIZED;
    // Test switch: a program whose class object COM refuses.
    const char* refuse = std::getenv("KORVEX_COM_REFUSE_CLASS_OBJECTS");
    if (refuse != nullptr && *refuse != '\0' && *refuse != '0') return E_ACCESSDENIED;
    ServerState& s = server();
    for (const auto& [c, entry] : s.classes)
        if (entry.clsid == clsid) return CO_E_OBJISREG;
    factory->AddRef();
    *cookie = s.nextCookie++;
    s.classes[*cookie] = ClassEntry{clsid, factory, context};
    if ((context & CLSCTX_LOCAL_SERVER) && !s.announced && channel() >= 0) {
        s.announced = true;
        kvwin::setMessageWaitHook(&waitForTraffic);
        wire::Writer w;
        w.put(wire::kReady);
        w.put(clsid);
        w.put(static_cast<uint32_t>(flags));
        reply(w);
    }
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    ServerState& s = server();
    auto it = s.classes.find(cookie);
    if (it == s.classes.end()) return E_INVALIDARG;
    IUnknown* factory = it->second.factory;
    s.classes.erase(it);
    factory->Release();
    return S_OK;
}

namespace kvcom {

void registerInterfaceProxy(const IID& iid, InterfaceProxyMaker maker) {
    static const int observer = kvwin::addModuleObserver([](HMODULE module, bool attached) {
        if (attached) return;
        std::lock_guard<std::mutex> lock(makersLock());
        auto& table = makers();
        for (auto it = table.begin(); it != table.end();)
            it = kvwin::moduleOfAddress(reinterpret_cast<const void*>(it->maker)) == module ? table.erase(it) : it + 1;
    });
    (void)observer;
    std::lock_guard<std::mutex> lock(makersLock());
    for (MakerEntry& m : makers())
        if (m.iid == iid) {
            m.maker = maker;
            return;
        }
    makers().push_back(MakerEntry{iid, maker});
}

void setLocalServerTimeout(int milliseconds) { gServerTimeout = milliseconds > 0 ? milliseconds : 30000; }

int lastLocalServerProcess() {
    Children& c = children();
    std::lock_guard<std::mutex> lock(c.m);
    return c.last;
}

bool waitLocalServerEnd(int pid, int timeoutMs, int* exitCode) {
    Children& c = children();
    std::unique_lock<std::mutex> lock(c.m);
    const bool ended =
        c.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return c.ended.count(pid) > 0; });
    if (ended && exitCode) *exitCode = c.ended[pid];
    return ended;
}

std::vector<int> runningLocalServers() {
    Children& c = children();
    std::lock_guard<std::mutex> lock(c.m);
    std::vector<int> out;
    for (int pid : c.started)
        if (!c.ended.count(pid)) out.push_back(pid);
    return out;
}

int endLocalServerStragglers(int timeoutMs) {
    int killed = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int pid : runningLocalServers()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (waitLocalServerEnd(pid, left.count() > 0 ? static_cast<int>(left.count()) : 0)) continue;
        ::kill(pid, SIGKILL);
        ++killed;
        (void)waitLocalServerEnd(pid, 5000);
    }
    return killed;
}

} // namespace kvcom

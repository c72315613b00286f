// Drawing commands of the script runner over the document manager: @new,
// @open, @save, @saveas, @close, and the documents' side of start and shutdown.
// Every loaded application hears kLoadDwgMsg after a drawing is opened or
// created, kSaveMsg before it is saved and kUnloadDwgMsg before it is closed.
#include "DocumentCommands.h"

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <map>
#include <sys/stat.h>
#include <cwctype>
#include <utility>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdUcs.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvcore/KvHostClasses.h"
#include "kvrx/KorvAppInfo.h"
#include "kvrx/KvRxDynamicLinker.h"
#include "qelbase/QelHostHooks.h"
#ifdef KV_HOST_HAS_DISPLAY
#include "qeldisplay/QelDisplayCommands.h"
#endif
#include "kvwin/modules.h"

namespace kvhost {

namespace {

// The host holds the document's lock while the applications handle a drawing
// message (they write into the drawing there).
void sendToApplications(KvRx::AppMsgCode msg, KvApDocument* doc) {
    KvAxDocLock lock(doc ? doc->database() : nullptr);
    if (KvRxDynamicLinker* dl = KvRxDynamicLinker::instance()) dl->sendToAll(msg, doc);
}

bool statusError(Korv::ErrorStatus es, const wchar_t* what, std::wstring& error) {
    if (es == Korv::eOk) return true;
    error = std::wstring(what) + L" answered status " + std::to_wstring(static_cast<int>(es)) + L" (" +
            kvdbFileStatusText(es) + L")";
    return false;
}

// What reading a DXF file left out or found damaged, in the transcript; a
// damaged file (opened with what was read completely) is the command's error.
// A drawing file's read reports its repairs (a block that contains itself) the same way.
void reportDxf(const std::wstring& path, Korv::ErrorStatus es, KvDbDatabase* db, std::wstring& error) {
    const std::vector<std::wstring>& messages = db->dxfInMessages();
    const std::wstring kind = kvdbIsDxfFileName(path) ? L"DXF " : L"DWG ";
    for (const std::wstring& m : messages) kv::Transcript::instance().write(kind + path + L": " + m + L"\n");
    if (es == Korv::eOk) return;
    error = L"opening " + path + L": " + Korv::korvErrorStatusText(es) + L" (status " +
            std::to_wstring(static_cast<int>(es)) + L")" + (messages.empty() ? L"" : L": " + messages.front());
}

// "C:\out\x.dwg (/home/me/c/out/x.dwg)": a drive path with the file of this machine it stands for.
std::wstring withMachinePath(const std::wstring& path) {
    return path + L" (" + kv::fromUtf8(kv::WinPath::toNative(path)) + L")";
}

// What a drawing's file was when this process read or last wrote it: a save in place
// refuses to replace a file another process wrote since (its changes would be lost).
struct FileStamp {
    bool known = false;
    struct timespec modified = {};
    off_t size = 0;
    ino_t inode = 0;
};
std::map<KvApDocument*, FileStamp>& fileStamps() {
    static auto* stamps = new std::map<KvApDocument*, FileStamp>();
    return *stamps;
}
FileStamp stampOf(const std::wstring& path) {
    FileStamp stamp;
    struct stat sb {};
    if (::stat(kv::WinPath::toNative(path).c_str(), &sb) != 0) return stamp;
    stamp.known = true;
    stamp.modified = sb.st_mtim;
    stamp.size = sb.st_size;
    stamp.inode = sb.st_ino;
    return stamp;
}
bool sameStamp(const FileStamp& a, const FileStamp& b) {
    return a.known == b.known &&
           (!a.known || (a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec &&
                         a.size == b.size && a.inode == b.inode));
}
// False, with `error` naming the file, when `path` is the file `doc` was read from or last
// saved to and another process has written it since.
bool unchangedSinceOpened(KvApDocument* doc, const std::wstring& path, std::wstring& error) {
    auto it = fileStamps().find(doc);
    if (it == fileStamps().end() || _wcsicmp(doc->fileName(), path.c_str()) != 0) return true;
    if (sameStamp(it->second, stampOf(path))) return true;
    error = L"saving " + path + L": " + path +
            L" was changed by another program since it was opened and is not replaced (open it again to "
            L"take those changes, or save under another name)";
    return false;
}

// A save names the file it wrote on the command line, or the file it could not write and why.
bool savedOrNamed(Korv::ErrorStatus es, const std::wstring& path, std::wstring& error) {
    if (es == Korv::eOk) {
        kv::Transcript::instance().write(L"Saved " + withMachinePath(path) + L"\n");
        return true;
    }
    error = L"saving " + withMachinePath(path) + L": " + kv::failedWriteMessage(path, kv::lastWriteError(), es) +
            L" (status " + std::to_wstring(static_cast<int>(es)) + L")";
    kv::noteWriteError(0);
    return false;
}

KvApDocument* current(std::wstring& error) {
    KvApDocument* doc = kvDocManager()->curDocument();
    if (doc == nullptr) error = L"no drawing is open";
    return doc;
}

// Demand loading by command: the application registered for loading on
// command invocation whose command list holds the name (global or local).
bool loadApplicationOfCommand(const std::wstring& name) {
    std::wstring bare = name;
    while (!bare.empty() && (bare[0] == L'_' || bare[0] == L'.')) bare.erase(0, 1);
    for (const std::wstring& app : KorvAppInfo::registeredApplications()) {
        KorvAppInfo info(app.c_str(), nullptr);
        if (info.readFromRegistry() != KorvAppInfo::eOk) continue;
        if ((info.loadReason() & KorvApp::kOnCommandInvocation) == 0 || *info.moduleName() == 0) continue;
        for (const auto& cmd : info.commands()) {
            if (_wcsicmp(cmd.first.c_str(), bare.c_str()) != 0 && _wcsicmp(cmd.second.c_str(), bare.c_str()) != 0)
                continue;
            KvRxDynamicLinker* dl = KvRxDynamicLinker::instance();
            return dl != nullptr && dl->loadModule(info.moduleName(), true, true);
        }
    }
    return false;
}


using kv::trimmed;

// A typed script line as input: "" is Enter, "^C" Escape, anything else text.
// Text typed for the next prompt; `echo` false for text sent to the command line
// without echo.
void typeLine(const std::wstring& line, bool echo = true, bool shownByTerminal = false) {
    std::wstring t = trimmed(line);
    kvcore::InputItem item;
    item.kind = t.empty()    ? kvcore::InputItem::kEnter
                : t == L"^C" ? kvcore::InputItem::kEscape
                             : kvcore::InputItem::kText;
    if (item.kind == kvcore::InputItem::kText) item.text = t;
    item.echoed = echo;
    item.shownByTerminal = shownByTerminal;
    kvcore::InputQueue::instance().push(std::move(item));
}

} // namespace

namespace {

// "class:QelDbWall#5": the fifth live entity of that class (derived classes
// included) in the order the space holds them. Handles follow creation order
// across the whole drawing, so every object a new drawing gains before the
// sample objects moves them; the n-th wall of a space stays the n-th wall.
bool objectByClassIndex(const KvDbObjectId& spaceId, const std::wstring& token, KvDbObjectId& id, std::wstring& error) {
    const std::wstring named = token.substr(6);
    const size_t hash = named.find(L'#');
    const std::wstring cls = named.substr(0, hash);
    const std::wstring digits = named.substr(hash + 1);
    KvRxClass* want = kvrxFindKvRxClass(cls.c_str());
    if (want == nullptr) {
        error = L"unknown class " + cls;
        return false;
    }
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }) ||
        std::stoi(digits) == 0) {
        error = L"expected class:<name>#<number from 1>, got \"" + token + L"\"";
        return false;
    }
    const int wanted = std::stoi(digits);
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, spaceId, KvDb::kForRead) != Korv::eOk) {
        error = L"the space of " + token + L" cannot be read";
        return false;
    }
    KvDbObjectIdArray ids = space->entityIds();
    space->close();
    int seen = 0;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].isNull() || ids[i].isErased()) continue;
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool match = o->isA()->isDerivedFrom(want);
        o->close();
        if (match && ++seen == wanted) {
            id = ids[i];
            return true;
        }
    }
    error = L"the space holds " + std::to_wstring(seen) + L" object(s) of class " + cls + L", not " + digits;
    return false;
}

bool isClassIndexTerm(const std::wstring& t) {
    return t.size() > 6 && _wcsnicmp(t.c_str(), L"class:", 6) == 0 && t.find(L'#') != std::wstring::npos;
}

} // namespace

// An object of a drawing by "h:2A3", or by "class:Name#n" in the given space
// (the drawing's current space when none is given).
bool objectInDatabase(KvDbDatabase* db, const std::wstring& token, KvDbObjectId& id, std::wstring& error,
                      KvDbObjectId spaceId = KvDbObjectId()) {
    if (isClassIndexTerm(token))
        return objectByClassIndex(spaceId.isNull() ? db->currentSpaceId() : spaceId, token, id, error);
    if (token.size() < 3 || (token[0] != L'h' && token[0] != L'H') || token[1] != L':') {
        error = L"expected a handle h:<hex> or class:<name>#<n>, got \"" + token + L"\"";
        return false;
    }
    KvDbHandle h(token.substr(2).c_str());
    if (h.isNull() || db->getKvDbObjectId(id, false, h) != Korv::eOk || id.isNull()) {
        error = L"the drawing has no object with handle " + token.substr(2);
        return false;
    }
    return true;
}

// An object of the current drawing by "h:2A3" or "class:Name#n".
bool objectByHandle(const std::wstring& token, KvDbObjectId& id, std::wstring& error) {
    KvApDocument* doc = kvDocManager()->curDocument();
    if (doc == nullptr) {
        error = L"no drawing is open";
        return false;
    }
    return objectInDatabase(doc->database(), token, id, error);
}

namespace {

bool parsePointArg(const std::wstring& text, KvGePoint3d& p, std::wstring& error) {
    if (!kvcore::parsePoint(text, nullptr, p) || trimmed(text).rfind(L"@", 0) == 0) {
        error = L"expected a point x,y[,z], got \"" + text + L"\"";
        return false;
    }
    return true;
}

std::vector<std::wstring> splitTerms(const std::wstring& s, const wchar_t* seps) {
    std::vector<std::wstring> v;
    std::wstring cur;
    for (wchar_t c : s) {
        if (std::wcschr(seps, c)) {
            if (!trimmed(cur).empty()) v.push_back(trimmed(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!trimmed(cur).empty()) v.push_back(trimmed(cur));
    return v;
}

// "h:2A3,h:2A4", "class:QelDbWall", "all" (terms separated by commas, blanks or "|").
bool parseSelection(const std::wstring& args, kvcore::InputItem& item, std::wstring& error) {
    item.kind = kvcore::InputItem::kSelection;
    std::vector<std::wstring> terms = splitTerms(args, L", \t|");
    if (terms.empty()) {
        error = L"@select needs h:<handle>, class:<name>[#<n>] or all";
        return false;
    }
    for (const auto& t : terms) {
        if (_wcsicmp(t.c_str(), L"all") == 0) {
            item.all = true;
        } else if (t.size() > 6 && _wcsnicmp(t.c_str(), L"class:", 6) == 0 && !isClassIndexTerm(t)) {
            std::wstring cls = t.substr(6);
            if (kvrxFindKvRxClass(cls.c_str()) == nullptr) {
                error = L"unknown class " + cls;
                return false;
            }
            item.classes.push_back(cls);
        } else {
            KvDbObjectId id;
            if (!objectByHandle(t, id, error)) return false;
            item.ids.push_back(id);
        }
    }
    return true;
}

void installInputCommands() {
    // "@pick h:2A3 @ 4.0,0.15,0": the entity picked at a point (the origin
    // when no point is given). "@pick h:2A3 in h:10,h:22 @ x,y": an entity
    // inside block references, outermost first; each handle is looked up in
    // the drawing that holds the block the previous reference shows (an
    // external reference's drawing for an attached one).
    registerScriptCommand(
        L"pick",
        [](Host&, const std::wstring& args, std::wstring& error) {
            size_t at = args.find(L'@');
            std::wstring head = trimmed(args.substr(0, at));
            std::wstring handle = head, chain;
            size_t in = head.find(L" in ");
            if (in != std::wstring::npos) {
                handle = trimmed(head.substr(0, in));
                chain = trimmed(head.substr(in + 4));
            }
            KvGePoint3d p;
            if (at != std::wstring::npos && !parsePointArg(args.substr(at + 1), p, error)) return false;
            KvApDocument* doc = kvDocManager()->curDocument();
            if (doc == nullptr) {
                error = L"no drawing is open";
                return false;
            }
            KvDbDatabase* db = doc->database();
            std::vector<KvDbObjectId> containers;
            int nesting = 0;
            KvDbObjectId space = db->currentSpaceId();
            for (const auto& t : splitTerms(chain, L",")) {
                KvDbObjectId ref;
                if (!objectInDatabase(db, t, ref, error, space)) return false;
                KvDbBlockReference* br = nullptr;
                if (kvdbOpenObject(br, ref, KvDb::kForRead) != Korv::eOk) {
                    error = t + L" is no block reference";
                    return false;
                }
                KvDbObjectId block = br->blockTableRecord();
                br->close();
                KvDbBlockTableRecord* rec = nullptr;
                if (kvdbOpenObject(rec, block, KvDb::kForRead) != Korv::eOk) {
                    error = L"the block of " + t + L" cannot be read";
                    return false;
                }
                if (rec->isFromExternalReference()) {
                    KvDbDatabase* xdb = rec->xrefDatabase();
                    rec->close();
                    if (xdb == nullptr) {
                        error = L"the external reference of " + t + L" is not resolved";
                        return false;
                    }
                    db = xdb;
                    space = xdb->modelSpaceId();
                    nesting = 2;
                } else {
                    rec->close();
                    space = block;
                    if (nesting == 0) nesting = 1;
                }
                containers.push_back(ref);
            }
            KvDbObjectId id;
            if (!objectInDatabase(db, handle, id, error, space)) return false;
            if (containers.empty()) kvcore::InputQueue::instance().pick(id, p);
            else kvcore::InputQueue::instance().pickNested(id, containers, nesting, p);
            return true;
        },
        true);
    registerScriptCommand(
        L"select",
        [](Host&, const std::wstring& args, std::wstring& error) {
            kvcore::InputItem item;
            if (!parseSelection(args, item, error)) return false;
            kvcore::InputQueue::instance().push(item);
            return true;
        },
        true);
    // "@drag 1,0,0 2,0,0": cursor positions a jig samples before the next answer.
    registerScriptCommand(
        L"drag",
        [](Host&, const std::wstring& args, std::wstring& error) {
            std::vector<std::wstring> pts = splitTerms(args, L" \t;");
            if (pts.empty()) {
                error = L"@drag needs points x,y[,z]";
                return false;
            }
            std::vector<KvGePoint3d> samples;
            for (const auto& t : pts) {
                KvGePoint3d p;
                if (!parsePointArg(t, p, error)) return false;
                samples.push_back(p);
            }
            for (const auto& p : samples) kvcore::InputQueue::instance().sample(p);
            return true;
        },
        true);
    // "@hover h:2A3 @ 1,2,0" or "@hover 1,2,0": the cursor rests over an entity
    // or at a point while a prompt waits (point monitors hear it).
    registerScriptCommand(
        L"hover",
        [](Host&, const std::wstring& args, std::wstring& error) {
            size_t at = args.find(L'@');
            std::wstring head = trimmed(args.substr(0, at));
            KvDbObjectId id;
            KvGePoint3d p;
            if (at == std::wstring::npos) {
                if (!parsePointArg(head, p, error)) return false;
            } else {
                if (!objectByHandle(head, id, error)) return false;
                if (!parsePointArg(args.substr(at + 1), p, error)) return false;
            }
            kvcore::InputQueue::instance().hover(p, id);
            return true;
        },
        true);
    // "@ucs world" or "@ucs 10,5,0 30": the current UCS, given by its origin
    // and its rotation about the world Z axis in degrees.
    registerScriptCommand(
        L"ucs",
        [](Host&, const std::wstring& args, std::wstring& error) {
            std::vector<std::wstring> terms = splitTerms(args, L" \t");
            KvGeMatrix3d ucs;
            if (terms.size() == 1 && _wcsicmp(terms[0].c_str(), L"world") == 0) {
                // identity
            } else if (terms.size() == 1 || terms.size() == 2) {
                KvGePoint3d origin;
                if (!parsePointArg(terms[0], origin, error)) return false;
                double degrees = 0;
                if (terms.size() == 2) {
                    wchar_t* end = nullptr;
                    degrees = std::wcstod(terms[1].c_str(), &end);
                    if (end == nullptr || *end != 0 || end == terms[1].c_str()) {
                        error = L"expected an angle in degrees, got \"" + terms[1] + L"\"";
                        return false;
                    }
                }
                ucs = KvGeMatrix3d::translation(origin - KvGePoint3d::kOrigin) *
                      KvGeMatrix3d::rotation(degrees * M_PI / 180.0, KvGeVector3d(0, 0, 1));
            } else {
                error = L"@ucs needs world, or an origin x,y,z and an angle in degrees";
                return false;
            }
            if (!kvcore::setCurrentUcs(ucs)) {
                error = L"no drawing is open";
                return false;
            }
            return true;
        },
        true);
    // "@pickfirst h:2A3,h:2A4 | class:X | all | none": the pick-first selection.
    registerScriptCommand(
        L"pickfirst",
        [](Host&, const std::wstring& args, std::wstring& error) {
            if (kvDocManager()->curDocument() == nullptr) {
                error = L"no drawing is open";
                return false;
            }
            if (_wcsicmp(trimmed(args).c_str(), L"none") == 0) {
                kvcore::setPickFirst({});
                return true;
            }
            kvcore::InputItem item;
            if (!parseSelection(args, item, error)) return false;
            kvcore::setPickFirst(kvcore::resolveSelection(item));
            return true;
        },
        true);
}

// The building objects of a drawing (walls, openings, slabs, styles, display
// representations, property sets) are classes of the host's object libraries.
// A drawing read before they are loaded keeps those objects as proxies for the
// rest of the session, so a module loaded after the drawing opened would find
// no wall in it. Every drawing is therefore read with them loaded, whichever
// module comes first; a build without them reads proxies as before.
void loadObjectLibraries() {
    // Linked libraries, not modules: mapped for the rest of the process, as the
    // first module that links them would keep them.
    static void* const handle =
        ::dlopen((kvwin::productBinFolder() + "/libqelproject.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    (void)handle;
}

// Runs a command line: the first word names the command, further words are
// its first answers (a blank ends an input, as on the command line).
Host* gHost = nullptr; // the host whose script the commands run in

bool runCommandLine(const std::wstring& line, std::wstring& error, bool echo = true) {
    std::vector<std::wstring> words = splitTerms(line, L" \t");
    if (words.empty()) return true; // Enter with nothing waiting
    const std::wstring name = words[0];
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (!commands.lookupCmd(name.c_str()) && !loadApplicationOfCommand(name)) {
        error = L"unknown command: " + name;
        return false;
    }
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    if (echo) {
        // At a terminal the prompt and the typed line are on the screen already.
        // The prompt starts a line of its own after a message printed without a line break.
        kv::Transcript& transcript = kv::Transcript::instance();
        const std::wstring shown =
            (transcript.atLineStart() ? L"" : L"\n") + std::wstring(L"Command: ") + trimmed(line) + L"\n";
        if (gHost != nullptr && gHost->interactive()) transcript.record(shown);
        else transcript.write(shown);
    }
    for (size_t i = 1; i < words.size(); ++i) typeLine(words[i], echo);
    Korv::ErrorStatus es = commands.runCommand(name.c_str());
    std::vector<std::wstring> unexpected = q.takeUnexpectedPrompts();
    // A prompt that refused a script's answer and asked again: the script ends at that answer,
    // whatever the command made of the cancel that followed. A command that said it failed
    // ends the script at the line read last.
    if (kvcore::InputQueue::Refusal refusal; q.takeRefusal(refusal)) {
        const std::wstring answer = refusal.answer.empty() ? L"Enter" : L"\"" + refusal.answer + L"\"";
        if (refusal.commandFailed) error = L"command " + name + L" failed: " + refusal.message;
        else
            error = L"command " + name + L" refused the answer " + answer + L" to \"" + refusal.prompt + L"\": " +
                    refusal.message;
        if (gHost != nullptr && refusal.line > 0) gHost->failAtLine(refusal.line, error);
        return false;
    }
    if (es == Korv::eInternalFailure) {
        error = L"command " + name + L" failed: " + commands.lastError();
        return false;
    }
    if (es != Korv::eOk) {
        error = L"command " + name + L" answered status " + std::to_wstring(static_cast<int>(es)) + L" (" +
                kvdbFileStatusText(es) + L")";
        return false;
    }
    if (!unexpected.empty()) {
        std::wstring prompt = trimmed(unexpected.front());
        error = L"unexpected prompt \"" + prompt + L"\" in command " + name + L": the script gives no input for it";
        return false;
    }
    return true;
}

} // namespace

void installDocumentCommands(Host& host) {
    // Every host class name module code looks up exists from the start.
    kvcore::registerHostClassCatalogue();
#ifdef KV_HOST_HAS_DISPLAY
    qeldisplay::installDisplayCommands();
#endif

    // A plain script line names a registered command; an unknown one loads the
    // application registered for it first. Its prompts read the next script
    // lines.
    setCommandExecutor(
        [](Host&, const std::wstring& line, std::wstring& error) { return runCommandLine(line, error); });
    Host* hp = &host;
    gHost = hp;
    kvcore::InputQueue::instance().clear();
    kvcore::InputQueue::instance().setLineSource([hp] { return hp->scriptLine(); });
    kvcore::InputQueue::instance().setFeeder([hp] { return hp->feedInput(); });
    kvcore::InputQueue::instance().setEnterProbe([hp] { return hp->nextLineIsEnter(); });
    setInputTyper([hp](const std::wstring& line) { typeLine(line, true, hp->interactive()); });
    installInputCommands();
    installGripCommands();

    // Applications started while drawings are open run initDwg (and at their
    // stop exitDwg) once per drawing, with that drawing current.
    qel::setForEachDocument([](const std::function<void(void*)>& fn) {
        KvApDocManager* dm = kvDocManager();
        KvApDocument* previous = dm->curDocument();
        // Listed documents (and the one current before) can always be made current.
        for (KvApDocument* doc : dm->documents()) {
            (void)dm->setCurDocument(doc);
            fn(doc);
        }
        if (previous != nullptr) (void)dm->setCurDocument(previous);
    });
    // A drawing's start (initDwg) writes to the drawing outside any command:
    // it runs with the current document locked for writing.
    qel::setCurrentDocumentLock([]() -> std::function<void()> {
        KvApDocManager* dm = kvDocManager();
        KvApDocument* doc = dm->curDocument();
        if (doc == nullptr || dm->lockDocument(doc, KvAp::kWrite, nullptr, nullptr, false) != Korv::eOk) return {};
        return [dm, doc] { (void)dm->unlockDocument(doc); };
    });

    registerScriptCommand(L"new", [](Host&, const std::wstring&, std::wstring& error) {
        loadObjectLibraries();
        KvApDocument* doc = nullptr;
        if (!statusError(kvDocManager()->newDocument(doc), L"new drawing", error)) return false;
        sendToApplications(KvRx::kLoadDwgMsg, doc);
        return true;
    });
    registerScriptCommand(L"open", [](Host&, const std::wstring& path, std::wstring& error) {
        if (path.empty()) {
            error = L"@open needs a drawing file";
            return false;
        }
        loadObjectLibraries();
        KvApDocManager* dm = kvDocManager();
        const int before = dm->documentCount();
        KvApDocument* doc = nullptr;
        Korv::ErrorStatus es = dm->openDocument(path.c_str(), doc);
        if (doc == nullptr) return statusError(es, (L"opening " + path).c_str(), error);
        // A drawing that was open already only became current again.
        const bool opened = dm->documentCount() > before;
        if (opened) reportDxf(path, es, doc->database(), error);
        if (opened) fileStamps()[doc] = stampOf(doc->fileName());
        if (opened) sendToApplications(KvRx::kLoadDwgMsg, doc);
        return es == Korv::eOk;
    });
    registerScriptCommand(L"save", [](Host&, const std::wstring&, std::wstring& error) {
        KvApDocument* doc = current(error);
        if (doc == nullptr) return false;
        // A new drawing has a name but no file: written under it, it would land in whatever
        // folder korvex was started from. A user's save asks where; a script says where.
        if (doc->isNeverSaved()) {
            error = std::wstring(doc->fileName()) +
                    L" is a new drawing and has no file yet: give it one with @saveas C:\\folder\\name.dwg";
            return false;
        }
        sendToApplications(KvRx::kSaveMsg, doc);
        const std::wstring path = doc->fileName();
        if (!unchangedSinceOpened(doc, path, error)) return false;
        kv::noteWriteError(0);
        if (!savedOrNamed(kvDocManager()->saveDocument(doc), path, error)) return false;
        fileStamps()[doc] = stampOf(path);
        return true;
    });
    registerScriptCommand(L"saveas", [](Host&, const std::wstring& path, std::wstring& error) {
        if (path.empty()) {
            error = L"@saveas needs a file name";
            return false;
        }
        KvApDocument* doc = current(error);
        if (doc == nullptr) return false;
        sendToApplications(KvRx::kSaveMsg, doc);
        if (!unchangedSinceOpened(doc, path, error)) return false;
        kv::noteWriteError(0);
        if (!savedOrNamed(kvDocManager()->saveDocumentAs(doc, path.c_str()), path, error)) return false;
        fileStamps()[doc] = stampOf(doc->fileName());
        return true;
    });
    // "@commands" (korvex --commands): every loaded module's commands, one line each, in the
    // order the modules added them: "ZevaAreasUi ZEVA_AREA_ROOM", the local name after it when
    // it differs; the host's own under "korvex".
    registerScriptCommand(L"commands", [](Host&, const std::wstring&, std::wstring&) {
        for (const KvEdCommandStack::CommandInfo& c : KvEdCommandStack::instance().commands()) {
            const std::wstring local = _wcsicmp(c.local.c_str(), c.global.c_str()) == 0 ? L"" : L" (" + c.local + L")";
            kv::Transcript::instance().write((c.module.empty() ? L"korvex" : c.module) + L" " + c.global + local +
                                             L"\n");
        }
        return true;
    });
    registerScriptCommand(L"close", [](Host&, const std::wstring&, std::wstring& error) {
        KvApDocument* doc = current(error);
        if (doc == nullptr) return false;
        sendToApplications(KvRx::kUnloadDwgMsg, doc);
        fileStamps().erase(doc);
        return statusError(kvDocManager()->closeDocument(doc), L"closing the drawing", error);
    });
}

void closeAllDocuments() {
    kvedEditor()->forEachReactor([](KvEditorReactor* r) { r->beginQuit(); });
    KvApDocManager* dm = kvDocManager();
    // A listed document can always be made current and closed.
    for (KvApDocument* doc : dm->documents()) {
        (void)dm->setCurDocument(doc);
        sendToApplications(KvRx::kUnloadDwgMsg, doc);
        (void)dm->closeDocument(doc);
    }
    fileStamps().clear();
    qel::setForEachDocument(nullptr);
    qel::setCurrentDocumentLock(nullptr);
    setCommandExecutor(nullptr);
    setInputTyper(nullptr);
    kvcore::InputQueue::instance().setFeeder(nullptr);
    kvcore::InputQueue::instance().setEnterProbe(nullptr);
    kvcore::InputQueue::instance().setLineSource(nullptr);
    kvcore::InputQueue::instance().clear();
    gHost = nullptr;
}

bool documentsIdle(Host&, std::wstring& error) {
    bool ok = true;
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    // Lines sent together ("_Zoom\n" "_e\n") are one command and its answers: the first runs
    // as a command line and its prompts read the others before any script line; what it leaves
    // unread runs as the next command lines below.
    std::vector<std::pair<std::wstring, bool>> pending;
    kvDocManager()->runPendingCommandText(
        [&](const std::wstring& line, bool echo) { pending.emplace_back(line, echo); });
    if (!pending.empty()) {
        std::vector<kvcore::InputItem> answers;
        for (std::size_t i = 1; i < pending.size(); ++i) {
            kvcore::InputItem item;
            item.text = pending[i].first;
            item.echoed = pending[i].second;
            item.sentToExecute = true;
            answers.push_back(item);
        }
        q.pushFront(answers);
        ok = runCommandLine(pending[0].first, error, pending[0].second);
    }
    // Text sent to the command line by a command that then ended without reading it
    // runs as the next command line (the script's following lines answer its prompts).
    while (ok && !KvEdCommandStack::instance().isCommandActive() && !q.empty()) {
        kvcore::InputItem item;
        if (!q.peek(item, L"") || !item.sentToExecute) break;
        (void)q.next(item, L"");
        if (item.kind == kvcore::InputItem::kText && !item.text.empty() &&
            !runCommandLine(item.text, error, item.echoed))
            ok = false;
    }
    return ok;
}

bool scriptEndCheck(std::wstring& error) {
    kvcore::InputQueue& q = kvcore::InputQueue::instance();
    if (q.empty()) return true;
    kvcore::InputItem item;
    q.peek(item, L"");
    error = L"the script queued input that no prompt read: " + item.echo();
    q.clear();
    return false;
}

} // namespace kvhost

#include "qelbase/QelResMgr.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "kvbase/compat.h"
#include "kvbase/strings.h"
#include "kvwin/headless.h"
#include "kvwin/modules.h"
#include "mfcx/module.h"

namespace qel {

namespace {

std::wstring trim(const std::wstring& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == L' ' || s[b] == L'\t' || s[b] == L'\r')) ++b;
    while (e > b && (s[e - 1] == L' ' || s[e - 1] == L'\t' || s[e - 1] == L'\r')) --e;
    return s.substr(b, e - b);
}

// Backslash escapes: \n \t \r \\ \" ; an unknown escape keeps both characters.
bool unescape(const std::wstring& in, std::wstring& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != L'\\') {
            out += in[i];
            continue;
        }
        if (i + 1 >= in.size()) return false;
        wchar_t c = in[++i];
        switch (c) {
        case L'n': out += L'\n'; break;
        case L't': out += L'\t'; break;
        case L'r': out += L'\r'; break;
        case L'\\': out += L'\\'; break;
        case L'"': out += L'"'; break;
        default: out += L'\\'; out += c;
        }
    }
    return true;
}

} // namespace

ResourceModule parseResourceText(const std::string& utf8, std::vector<ResourceIssue>* issues) {
    ResourceModule m;
    std::wstring text = kv::fromUtf8(utf8);
    if (!text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
    std::wstring section;
    int lineNo = 0;
    auto report = [&](const std::wstring& msg) {
        if (issues) issues->push_back({lineNo, msg});
    };
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find(L'\n', pos);
        std::wstring raw = text.substr(pos, nl == std::wstring::npos ? std::wstring::npos : nl - pos);
        pos = nl == std::wstring::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        std::wstring line = trim(raw);
        if (line.empty() || line[0] == L'#' || line[0] == L';') continue;
        if (line.front() == L'[') {
            if (line.back() != L']') {
                report(L"section header without closing bracket");
                section.clear();
                continue;
            }
            section = trim(line.substr(1, line.size() - 2));
            if (section.empty()) report(L"empty section name");
            if (section != L"strings") {
                m.sections[section];
                m.sectionLines[section];
                m.sectionHeaderLines.emplace(section, lineNo);
            }
            continue;
        }
        if (section.empty()) {
            report(L"line outside of any section");
            continue;
        }
        if (section != L"strings") {
            m.sections[section].push_back(raw.size() && raw.back() == L'\r' ? raw.substr(0, raw.size() - 1) : raw);
            m.sectionLines[section].push_back(lineNo);
            continue;
        }
        size_t eq = line.find(L'=');
        if (eq == std::wstring::npos) {
            report(L"expected 'id = text'");
            continue;
        }
        std::wstring idText = trim(line.substr(0, eq));
        std::wstring value = trim(line.substr(eq + 1));
        bool digits = !idText.empty() && idText.size() <= 9;
        for (wchar_t c : idText) digits = digits && c >= L'0' && c <= L'9';
        if (!digits) {
            report(L"identifier is not a number: " + idText);
            continue;
        }
        unsigned id = static_cast<unsigned>(std::wcstoul(idText.c_str(), nullptr, 10));
        if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"')
            value = value.substr(1, value.size() - 2);
        std::wstring unescaped;
        if (!unescape(value, unescaped)) {
            report(L"text ends with a lone backslash: " + idText);
            continue;
        }
        if (!m.strings.emplace(id, unescaped).second) report(L"duplicate identifier " + idText);
    }
    return m;
}

bool loadResourceFile(const std::string& nativePath, ResourceModule& out, std::vector<ResourceIssue>* issues) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) {
        if (issues) issues->push_back({0, L"cannot read " + kv::fromUtf8(nativePath)});
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    out = parseResourceText(ss.str(), issues);
    out.path = kv::fromUtf8(nativePath);
    return true;
}

} // namespace qel

// ---- QelResMgr ---------------------------------------------------------------

namespace {

struct ResState {
    std::wstring language; // empty: environment or default
    std::string root;      // empty: folder of this library
    std::map<std::wstring, std::wstring> aliases{{L"ZevaPlanesDb", L"ZevaBaseDb"}, {L"ZevaUtilDb", L"ZevaBaseDb"}};
    std::map<std::wstring, std::unique_ptr<qel::ResourceModule>> cache; // key: language|module
    std::vector<std::wstring> current;
    std::vector<std::wstring> chain;
};

ResState& state() {
    static ResState* s = new ResState(); // lives until the process ends
    return *s;
}

std::string libraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) && info.dli_fname) {
        std::string p = info.dli_fname;
        size_t slash = p.rfind('/');
        if (slash != std::string::npos) return p.substr(0, slash);
    }
    return ".";
}

// Dialog templates, menus, bitmaps and RESIZE layouts of kvwin come from the
// resource modules; an empty module name looks where LoadString looks.
bool findSection(const std::wstring& moduleName, const std::wstring& section, kvwin::ResourceSection& out) {
    auto from = [&](const wchar_t* name) {
        const qel::ResourceModule* m = QelResMgr::module(name);
        if (!m) return false;
        auto it = m->sections.find(section);
        if (it == m->sections.end()) return false;
        out.file = m->path;
        out.lines = it->second;
        auto ln = m->sectionLines.find(section);
        out.lineNumbers = ln == m->sectionLines.end() ? std::vector<int>() : ln->second;
        return true;
    };
    if (!moduleName.empty()) return from(moduleName.c_str());
    if (const wchar_t* cur = QelResMgr::currentModule())
        if (from(cur)) return true;
    for (const std::wstring& m : state().chain)
        if (from(m.c_str())) return true;
    return false;
}

[[maybe_unused]] const bool kFinderInstalled = (kvwin::setResourceFinder(findSection), true);

} // namespace

std::wstring QelResMgr::language() {
    ResState& s = state();
    if (!s.language.empty()) return s.language;
    if (const char* env = std::getenv("KORVEX_LANGUAGE"); env && *env) return kv::fromUtf8(env);
    return L"de-DE";
}

void QelResMgr::setLanguage(const wchar_t* language) { state().language = language ? language : L""; }

bool QelResMgr::germanTexts() { return language().rfind(L"de", 0) == 0; }

const wchar_t* QelResMgr::statusText(Korv::ErrorStatus es) {
    if (!germanTexts()) return Korv::korvErrorStatusText(es);
    using namespace Korv;
    switch (es) {
    case eOk: return L"in Ordnung";
    case eNotImplemented: return L"nicht umgesetzt";
    case eBadInput: return L"ungültige Eingabe";
    case eNotCreated: return L"nicht angelegt";
    case eNothingThere: return L"nichts vorhanden";
    case eNullId: return L"leere Objektkennung";
    case eKeyAbsent: return L"Schlüssel nicht gefunden";
    case eNeedsReadOpen: return L"Objekt nicht zum Lesen geöffnet";
    case eNeedsWriteOpen: return L"Objekt nicht zum Schreiben geöffnet";
    case eWrongClass: return L"Objekt der falschen Klasse";
    case eWrongItemType: return L"Eintrag anderer Art";
    case eWasErased: return L"Objekt wurde gelöscht";
    case eErasedObject: return L"gelöschtes Objekt";
    case eNoDrawing: return L"keine Zeichnung";
    case eModelerFailed: return L"Modellierer-Operation fehlgeschlagen";
    case eNewerVersion: return L"Objekt einer neueren Version";
    case eLockViolation: return L"Dokument nicht gesperrt";
    case eDataMissing: return L"Daten fehlen";
    case eFileCorrupt: return L"beschädigte Zeichnungsdatei";
    case eKeyOrClassMissing: return L"Schlüssel oder Klasse fehlt";
    case eNotApplicable: return L"nicht zutreffend";
    case eAmbiguousInput: return L"mehrdeutige Eingabe";
    case eOutOfMemory: return L"kein Speicher frei";
    case eOutOfRange: return L"außerhalb des Bereichs";
    case eInvalidIndex: return L"ungültiger Index";
    case eInvalidDrawing: return L"ungültige Zeichnung";
    case eDuplicateKey: return L"doppelter Schlüssel";
    case eInvalidKey: return L"ungültiger Schlüssel";
    case eNullPointer: return L"Nullzeiger";
    case eEndOfFile: return L"Dateiende";
    case eNotInDatabase: return L"Objekt in keiner Zeichnung";
    case eFileAccess: return L"Dateizugriff fehlgeschlagen";
    case eFileNotFound: return L"Datei nicht gefunden";
    case eWrongDatabase: return L"Objekt einer anderen Zeichnung";
    case eAlreadyWriteOpen: return L"bereits zum Schreiben geöffnet";
    case eAlreadyOpen: return L"bereits geöffnet";
    case eNotOpen: return L"nicht geöffnet";
    case eAlreadyInDb: return L"bereits in einer Zeichnung";
    case eNotOwner: return L"nicht der Besitzer";
    case eCannotRead: return L"nicht lesbar";
    case eNotFound: return L"nicht gefunden";
    case eInvalidContext: return L"ungültiger Zusammenhang";
    case eCannotAdd: return L"kann nicht hinzugefügt werden";
    case eInvalidFormat: return L"ungültiges Format";
    case eWrongSubentity: return L"falsches Teilobjekt";
    case eProxyObject: return L"Stellvertreterobjekt";
    case eInvalidExtents: return L"ungültige Ausdehnung";
    case eNotSupported: return L"nicht unterstützt";
    case eWrongFileFormat: return L"keine Zeichnungsdatei";
    case eAccessDenied: return L"Zugriff verweigert";
    case eIsDirectory: return L"ist ein Ordner";
    case eInternalFailure: return L"interner Fehler";
    default: return L"Fehler";
    }
}

std::string QelResMgr::resourceRoot() {
    ResState& s = state();
    if (s.root.empty()) s.root = libraryFolder();
    return s.root;
}

void QelResMgr::setResourceRoot(const std::string& nativeFolder) {
    state().root = nativeFolder;
    flush();
}

void QelResMgr::addAlias(const wchar_t* moduleName, const wchar_t* targetModule) {
    if (!moduleName || !targetModule) return;
    state().aliases[moduleName] = targetModule;
}

std::wstring QelResMgr::resolveAlias(const wchar_t* moduleName) {
    if (!moduleName) return std::wstring();
    auto& aliases = state().aliases;
    auto it = aliases.find(moduleName);
    return it == aliases.end() ? std::wstring(moduleName) : it->second;
}

const qel::ResourceModule* QelResMgr::module(const wchar_t* moduleName) {
    if (!moduleName || !*moduleName) return nullptr;
    std::wstring name = resolveAlias(moduleName);
    std::wstring lang = language();
    std::wstring key = lang + L"|" + name;
    auto& cache = state().cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    auto m = std::make_unique<qel::ResourceModule>();
    std::string path = resourceRoot() + "/" + kv::toUtf8(lang) + "/" + kv::toUtf8(name) + ".kvr";
    if (!qel::loadResourceFile(path, *m, nullptr)) m.reset();
    else m->name = name;
    const qel::ResourceModule* result = m.get();
    cache.emplace(key, std::move(m));
    return result;
}

bool QelResMgr::loadString(const wchar_t* moduleName, unsigned id, std::wstring& text) {
    text.clear();
    const qel::ResourceModule* m = module(moduleName);
    if (!m) return false;
    auto it = m->strings.find(id);
    if (it == m->strings.end()) return false;
    text = it->second;
    return true;
}

std::wstring QelResMgr::getString(const wchar_t* moduleName, unsigned id) {
    std::wstring t;
    loadString(moduleName, id, t);
    return t;
}

const wchar_t* QelResMgr::currentModule() {
    auto& cur = state().current;
    return cur.empty() ? nullptr : cur.back().c_str();
}

bool QelResMgr::loadCurrentString(unsigned id, std::wstring& text) {
    if (const wchar_t* cur = currentModule())
        if (loadString(cur, id, text)) return true;
    for (const std::wstring& m : state().chain)
        if (loadString(m.c_str(), id, text)) return true;
    text.clear();
    return false;
}

void QelResMgr::addToChain(const wchar_t* moduleName) {
    if (!moduleName || !*moduleName) return;
    state().chain.push_back(moduleName);
}

void QelResMgr::removeFromChain(const wchar_t* moduleName) {
    if (!moduleName) return;
    auto& chain = state().chain;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (*it == moduleName) {
            chain.erase(std::next(it).base());
            return;
        }
    }
}

void QelResMgr::flush() { state().cache.clear(); }

void QelResMgr::pushCurrent(const wchar_t* moduleName) { state().current.push_back(moduleName ? moduleName : L""); }

void QelResMgr::popCurrent() {
    auto& cur = state().current;
    if (!cur.empty()) cur.pop_back();
}

// Resources loaded by handle (bitmaps, menus, templates) come from the named module while the
// switch lasts, as its texts do; a module that is not loaded leaves the handle as it was.
QelRmResourceSwitch::QelRmResourceSwitch(const wchar_t* moduleName) {
    QelResMgr::pushCurrent(moduleName);
    if (moduleName == nullptr || *moduleName == L'\0') return;
    if (HMODULE module = ::GetModuleHandleW(moduleName)) {
        mPreviousHandle = AfxGetResourceHandle();
        AfxSetResourceHandle(module);
        mHandleSwitched = true;
    }
}
QelRmResourceSwitch::~QelRmResourceSwitch() {
    if (mHandleSwitched) AfxSetResourceHandle(mPreviousHandle);
    QelResMgr::popCurrent();
}

#pragma once
// The resource manager: user-visible texts by module name and numeric
// identifier, read from the localized resource modules beside the host
// (Bin/<language>/<Module>.kvr, UTF-8 text; see host/docs/behaviour-register.md).
//
//   # comment
//   [strings]
//   1002 = Text with %s placeholders\n and escapes
//   1003 = "  quoted text keeps its spaces  "
//   [dialog 1020]        (other sections are kept raw for their readers)
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvbase/compat.h"

namespace qel {

// One parsed resource module.
struct KV_EXPORT ResourceModule {
    std::wstring name;
    std::wstring path; // native path of the file
    std::map<unsigned, std::wstring> strings;
    // Raw lines of every other section, by section header without brackets ("dialog 1020").
    std::map<std::wstring, std::vector<std::wstring>> sections;
    // Line numbers of those raw lines, and of each section header.
    std::map<std::wstring, std::vector<int>> sectionLines;
    std::map<std::wstring, int> sectionHeaderLines;
};

// A problem found while parsing a resource file (kvres --check reports these).
struct KV_EXPORT ResourceIssue {
    int line = 0;
    std::wstring message;
};

// Parses the text of a resource module. Malformed lines are reported and
// skipped; a duplicate identifier is reported and the first text kept.
KV_EXPORT ResourceModule parseResourceText(const std::string& utf8, std::vector<ResourceIssue>* issues);
// Reads and parses a file; false (and an issue) when it cannot be read.
KV_EXPORT bool loadResourceFile(const std::string& nativePath, ResourceModule& out, std::vector<ResourceIssue>* issues);

} // namespace qel

class KV_EXPORT QelResMgr {
public:
    // Language folder used for look-ups: set by setLanguage, else the environment
    // variable KORVEX_LANGUAGE, else "de-DE".
    static std::wstring language();
    static void setLanguage(const wchar_t* language);
    // Whether the texts are German: the language folder starts with "de".
    static bool germanTexts();
    // A status's short text in the language of the texts (German in a "de" language folder,
    // else korvErrorStatusText's English), for a module's line that names a status.
    static const wchar_t* statusText(Korv::ErrorStatus es);
    // Folder (native) that holds the language folders; by default the folder of
    // the host libraries (the product's Bin folder).
    static std::string resourceRoot();
    static void setResourceRoot(const std::string& nativeFolder);

    // Texts of `moduleName` come from the resource module `targetModule`.
    static void addAlias(const wchar_t* moduleName, const wchar_t* targetModule);
    static std::wstring resolveAlias(const wchar_t* moduleName);

    // The text with `id` of a module; false (and `text` emptied) when the module
    // or the identifier does not exist.
    static bool loadString(const wchar_t* moduleName, unsigned id, std::wstring& text);
    static std::wstring getString(const wchar_t* moduleName, unsigned id);
    // The parsed resource module, or null when it has no file for the language.
    static const qel::ResourceModule* module(const wchar_t* moduleName);

    // The current resources: the innermost scoped switch, else none.
    static const wchar_t* currentModule();
    // Looks up a text the way a module's own LoadString does: the current module
    // first, then every module of the resource chain in registration order.
    static bool loadCurrentString(unsigned id, std::wstring& text);
    // Applications enter their resource module into the chain when they are
    // constructed and leave it when they are destroyed.
    static void addToChain(const wchar_t* moduleName);
    static void removeFromChain(const wchar_t* moduleName);

    // Forgets every parsed module (after the language or root changed).
    static void flush();

    // Makes CString::LoadString of module code read from the resource manager.
    // Done when the first application object is constructed.
    static void installLoadStringHook();

    static void pushCurrent(const wchar_t* moduleName);
    static void popCurrent();
};

// Scoped switch of the current resources to a module's resource module.
class KV_EXPORT QelRmResourceSwitch {
public:
    explicit QelRmResourceSwitch(const wchar_t* moduleName);
    ~QelRmResourceSwitch();
    QelRmResourceSwitch(const QelRmResourceSwitch&) = delete;
    QelRmResourceSwitch& operator=(const QelRmResourceSwitch&) = delete;

private:
    // The resource handle before the switch, put back at its end (null: none was changed).
    HINSTANCE mPreviousHandle = nullptr;
    bool mHandleSwitched = false;
};

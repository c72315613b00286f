// KvFaultsCmd.mox: a host module for test scripts that adds the script commands
// "@failbooleans N" and "@failsections N": the solid modeler's next N booleans (plane
// sections) fail as the modeler fails them (0 ends it). A script reaches what a command
// does when the modeler refuses a cut or a section only so: no drawing a user makes is
// meant to make it fail.
#include <cwctype>
#include <string>

#include "korvex/Host.h"
#include "kvbase/transcript.h"
#include "kvrx/KvRxApp.h"
#include "volumod/Body.h"

namespace {

// The count of a switch's line (0 to 999999999) and its text as written; else `error` says
// what the line held.
bool readCount(const std::wstring& args, const wchar_t* what, int& n, std::wstring& count, std::wstring& error) {
    std::size_t from = 0, to = args.size();
    while (from < to && std::iswspace(args[from])) ++from;
    while (to > from && std::iswspace(args[to - 1])) --to;
    count = args.substr(from, to - from);
    bool digits = !count.empty() && count.size() <= 9;
    for (wchar_t c : count) digits = digits && c >= L'0' && c <= L'9';
    if (!digits) {
        error = std::wstring(L"the number of ") + what + L" that fail is a count from 0 to 999999999, not \"" + count +
                L"\"";
        return false;
    }
    n = std::stoi(count);
    return true;
}

bool failBooleansCommand(kvhost::Host&, const std::wstring& args, std::wstring& error) {
    int n = 0;
    std::wstring count;
    if (!readCount(args, L"booleans", n, count, error)) return false;
    Volumod::testing::failNextBooleans(n);
    kv::Transcript::instance().write(n == 0 ? std::wstring(L"The modeler's booleans no longer fail.\n")
                                            : L"The modeler's next " + count + L" boolean(s) fail.\n");
    return true;
}

bool failSectionsCommand(kvhost::Host&, const std::wstring& args, std::wstring& error) {
    int n = 0;
    std::wstring count;
    if (!readCount(args, L"sections", n, count, error)) return false;
    Volumod::testing::failNextSections(n);
    kv::Transcript::instance().write(n == 0 ? std::wstring(L"The modeler's sections no longer fail.\n")
                                            : L"The modeler's next " + count + L" section(s) fail.\n");
    return true;
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        kvhost::registerScriptCommand(L"failbooleans", &failBooleansCommand);
        kvhost::registerScriptCommand(L"failsections", &failSectionsCommand);
    } else if (msg == KvRx::kUnloadAppMsg) {
        // Nothing fails once the module is gone.
        Volumod::testing::failNextBooleans(0);
        Volumod::testing::failNextSections(0);
        kvhost::registerScriptCommand(L"failbooleans", nullptr);
        kvhost::registerScriptCommand(L"failsections", nullptr);
    }
    return KvRx::kRetOK;
}

// KvDumpCmd.mox: a host module that adds the script command "@dump [PATH]" to
// korvex. Without a path it prints the dump of the current drawing, with a
// path (Windows form) the dump of that drawing file, read as a side database.
#include "korvex/Host.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvdump/KvDump.h"
#include "kvrx/KvRxApp.h"

namespace {

bool dumpCommand(kvhost::Host&, const std::wstring& args, std::wstring& error) {
    std::wstring path = args;
    while (!path.empty() && (path.back() == L' ' || path.back() == L'\t')) path.pop_back();
    std::wstring text;
    if (path.empty()) {
        KvApDocument* doc = kvDocManagerPtr()->curDocument();
        if (!doc) {
            error = L"@dump: no drawing is open";
            return false;
        }
        text = kvdump::dumpDatabase(doc->database());
    } else {
        int status = 0;
        text = kvdump::dumpFile(path.c_str(), &status);
        if (status != 0) {
            error = L"@dump: cannot read " + path + L" (status " + std::to_wstring(status) + L")";
            return false;
        }
    }
    kv::Transcript::instance().write(text);
    return true;
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) kvhost::registerScriptCommand(L"dump", &dumpCommand);
    else if (msg == KvRx::kUnloadAppMsg) kvhost::registerScriptCommand(L"dump", nullptr);
    return KvRx::kRetOK;
}

// The outside DBD catalogue library, "dbdui.redirect.dll", as the catalogue proxy
// server loads it: three entry points by name, each call logged. One source,
// four builds: the full library and three that each lack or bend one entry
// point (DBD_NO_PROCESSXML, DBD_NO_RESET, DBD_NONTEXT_PRODUCT_LIST).
//
// KORVEX_FAKE_DBD names a folder with scripted answers; without it, or without a
// file, the built-in answer holds:
//   ProductList.xml  the product list (GetBTProductList)
//   Edit.xml         the second result of "Edit"
//   BTOut.xml        the second result of "BTOut"
//   GAEBOut.xml      the third result of "GAEBOut"
//   clear.fail       present: "Clear" answers 1
//   reset.fail       present: ResetActiveConnections answers -1
// Every call is appended to "calls.log" in that folder (KORVEX_FAKE_DBD_LOG names
// another file): the entry point, a blank and the request document.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fakes/DbdScript.h"
#include "kvbase/compat.h"
#include "kvbase/export.h"

namespace {

// Stateful over a session: what "Edit" or "BTIn" selected, which variables were set.
struct Session {
    bool selected = false;
    std::wstring variables;
};
Session gSession;

// One line per call: the entry point and, for a request, a blank and the request.
void log(const char* entry, const std::wstring* request = nullptr) {
    const char* explicitLog = std::getenv("KORVEX_FAKE_DBD_LOG");
    const std::string folder = fakedbd::scriptFolder();
    const std::string path = explicitLog && *explicitLog ? explicitLog : folder.empty() ? "" : folder + "/calls.log";
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app);
    out << entry;
    if (request != nullptr) out << " " << kv::toUtf8(*request);
    out << "\n";
}

#ifndef DBD_NO_PROCESSXML
bool asks(const std::wstring& request, const wchar_t* command) {
    return request.find(std::wstring(L"<") + command) != std::wstring::npos;
}
#endif

const wchar_t* const kProductList = L"<ProductList><Product><GUID>{5D0C7A10-3E41-4B7E-9C2A-1F00D6B0C001}</GUID>"
                                    L"<Name>Baukatalog</Name></Product></ProductList>";
const wchar_t* const kEdit = L"<Reply><Status>0</Status><Edit UserAbort=\"No\"/></Reply>";
const wchar_t* const kBTOut =
    L"<Reply><Status>0</Status><Bauteil><IsComplete>Yes</IsComplete><IsValid>Yes</IsValid>"
    L"<BTG CatalogName=\"Baukatalog\" ID=\"1\"><OutlTxt>Außenwand</OutlTxt></BTG>"
    L"<APR BSM_ID=\"1\" Lage_ID=\"1\" APR_ID=\"1\" BSM_Caption=\"Mauerwerk\" APR_Caption=\"Ziegel\"/>"
    L"</Bauteil></Reply>";
const wchar_t* const kGAEBOut = L"<GAEB><BoQ><Item><QU>m2</QU><BasisPrice>0</BasisPrice><Currency>EUR</Currency>"
                                L"<Text><p><span>Mauerwerk</span></p></Text></Item></BoQ></GAEB>";

} // namespace

extern "C" {

#ifndef DBD_NO_PROCESSXML
// The request is a text; the answers go into the second or third result.
KV_EXPORT int16_t ProcessXML(VARIANT* catalogId, VARIANT* request, VARIANT* result1, VARIANT* result2,
                             VARIANT* result3) {
    (void)catalogId;
    (void)result1;
    const std::wstring text =
        request && request->vt == VT_BSTR && request->bstrVal ? std::wstring(request->bstrVal) : std::wstring();
    log("ProcessXML", &text);
    if (asks(text, L"Clear")) {
        gSession.selected = false;
        return fakedbd::scripted("clear.fail") ? 1 : 0;
    }
    if (asks(text, L"Edit")) {
        const std::wstring reply = fakedbd::scriptText("Edit.xml", kEdit);
        gSession.selected = reply.find(L"UserAbort=\"Yes\"") == std::wstring::npos;
        fakedbd::setText(result2, reply);
        return 0;
    }
    if (asks(text, L"BTIn")) {
        gSession.selected = true;
        return 0;
    }
    if (asks(text, L"SetVariables")) {
        gSession.variables = text;
        return 0;
    }
    if (asks(text, L"BTOut") || asks(text, L"GAEBOut")) {
        // Nothing selected in this session: nothing to give out.
        if (!gSession.selected) return 1;
        if (asks(text, L"BTOut")) fakedbd::setText(result2, fakedbd::scriptText("BTOut.xml", kBTOut));
        else fakedbd::setText(result3, fakedbd::scriptText("GAEBOut.xml", kGAEBOut));
        return 0;
    }
    return -1;
}
#endif

#ifndef DBD_NO_RESET
KV_EXPORT int16_t ResetActiveConnections() {
    log("ResetActiveConnections");
    gSession = Session{};
    return fakedbd::scripted("reset.fail") ? -1 : 0;
}
#endif

KV_EXPORT VARIANT GetBTProductList() {
    log("GetBTProductList");
    VARIANT list;
    VariantInit(&list);
#ifdef DBD_NONTEXT_PRODUCT_LIST
    // A library that answers a number where a text belongs.
    list.vt = VT_I4;
    list.lVal = 4711;
#else
    fakedbd::setText(&list, fakedbd::scriptText("ProductList.xml", kProductList));
#endif
    return list;
}

KV_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) log("unloaded");
    return TRUE;
}

} // extern "C"

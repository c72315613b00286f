/// \file The Heinze BauOffice connector.
#include "ZevaGaebExportDb/JnDbExtCatalogHBO.h"

#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbXMLParserHBO.h"
#include "kvbase/codepage.h"
#include "kvbase/format.h"
#include "kvbase/transcript.h"
#include "kvwin/files.h"
#include "kvwin/ini.h"
#include "kvwin/kernel.h"
#include "kvwin/user.h"
#include "msxml/msxml6.h"

namespace {

const wchar_t* const kMethods[7] = {L"HBO.localhost.leistungspositionen.uebertragen",
                                    L"HBO.localhost.stammpositionen.uebertragen",
                                    L"HBO.localhost.verbergen",
                                    L"HBO.localhost.enthuellen",
                                    L"system.listMethods",
                                    L"HBO.localhost.bauproduktrecherche.starten",
                                    L"HBO.localhost.beenden"};

// The Windows folder and the installation file in it.
std::wstring windowsFolder() {
    wchar_t buffer[260] = {};
    const UINT n = GetWindowsDirectoryW(buffer, 260);
    return n > 0 && n < 260 ? std::wstring(buffer) : std::wstring();
}

HRESULT setText(VARIANT& v, const std::wstring& text) {
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text.c_str());
    return S_OK;
}

} // namespace

JnDbExtCatalogHBO::JnDbExtCatalogHBO() : JnDbExtCatalog(2) {}

JnDbExtCatalogHBO::~JnDbExtCatalogHBO() {
    (void)endSession();
    releaseReply();
}

void JnDbExtCatalogHBO::releaseReply() {
    if (mReply != nullptr) mReply->Release();
    mReply = nullptr;
}

std::wstring JnDbExtCatalogHBO::requestDocument(int operation) {
    if (operation < 0 || operation > 6) return std::wstring();
    std::wstring doc;
    const bool transfer = operation == kTransferWorkPositions || operation == kTransferMasterPositions;
    if (transfer) doc += L"<?xml version=\"1.0\" encoding=\"iso8859-1\"?>";
    doc += L"<methodCall>  <methodName>";
    doc += kMethods[operation];
    doc += L"</methodName>  <params>";
    if (transfer) {
        // The program expects the structure directly in the parameter, without a value around it.
        doc += L"    <param>      <struct>"
               L"        <member>          <name>format</name>          <value><string>GAEB83_XML30</string></value>"
               L"        </member>"
               L"        <member>          <name>preise</name>          <value><string>ja</string></value>"
               L"        </member>"
               L"      </struct>    </param>";
    }
    doc += L"  </params></methodCall>";
    return doc;
}

Korv::ErrorStatus JnDbExtCatalogHBO::doOperation(int operation) {
    IServerXMLHTTPRequest* request = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ServerXMLHTTP60, nullptr, CLSCTX_INPROC_SERVER, IID_IServerXMLHTTPRequest,
                                reinterpret_cast<void**>(&request))) ||
        request == nullptr)
        return zg::status(kNotReachable);
    const bool waitsForUser = operation == kTransferWorkPositions || operation == kTransferMasterPositions;
    if (!waitsForUser) request->setTimeouts(kShortTimeout, kShortTimeout, kShortTimeout, kShortTimeout);
    VARIANT async, none;
    VariantInit(&async);
    async.vt = VT_BOOL;
    async.boolVal = VARIANT_FALSE;
    VariantInit(&none);
    BSTR method = SysAllocString(L"POST");
    BSTR url = SysAllocString(L"http://localhost:50001/xmlrpc");
    HRESULT hr = request->open(method, url, async, none, none);
    SysFreeString(method);
    SysFreeString(url);
    if (SUCCEEDED(hr)) {
        VARIANT body;
        setText(body, requestDocument(operation));
        hr = request->send(body);
        VariantClear(&body);
    }
    if (SUCCEEDED(hr) && operation != kQuit) {
        IXMLDOMDocument* reply = nullptr;
        hr = request->get_responseXML(&reply);
        if (SUCCEEDED(hr) && reply != nullptr) {
            releaseReply();
            mReply = reply;
        } else {
            hr = E_FAIL;
        }
    }
    request->Release();
    return SUCCEEDED(hr) ? Korv::eOk : zg::status(kNotReachable);
}

bool JnDbExtCatalogHBO::isCatalogInstalled() {
    if (mbInstallChecked) return mbInstalled;
    mbInstallChecked = true;
    const std::wstring folder = windowsFolder();
    if (folder.empty()) return mbInstalled;
    const std::wstring ini = kv::format(L"%s\\bdbtrans.ini", folder.c_str());
    if (GetFileAttributesW(ini.c_str()) == INVALID_FILE_ATTRIBUTES) return mbInstalled;
    mbInstalled = true;
    wchar_t path[260] = {};
    GetPrivateProfileStringW(L"ProgrammPfad", L"BDBProgPfad", L"", path, 260, ini.c_str());
    mPath = path;
    return mbInstalled;
}

Korv::ErrorStatus JnDbExtCatalogHBO::startSession() {
    if (doOperation(kProbe) == Korv::eOk) {
        mbSessionOpen = true;
    } else if (isCatalogInstalled() && !mPath.IsEmpty()) {
        // Only the program the installation file names is started, as a program of its
        // own: no shell reads the line.
        std::wstring line = kv::format(L"\"%s\" XMLRPC", mPath.GetString());
        if (line.size() > 1023) line.resize(1023);
        std::string narrow;
        for (wchar_t c : line) narrow += static_cast<char>(c & 0xFF);
        if (WinExec(narrow.c_str(), SW_SHOWNORMAL) > 31) mbProgramStarted = true;
    }
    mbSessionStarted = true;
    return mbProgramStarted ? Korv::eOk : zg::status(kNotReachable);
}

Korv::ErrorStatus JnDbExtCatalogHBO::endSession() {
    if (mbProgramStarted) (void)doOperation(kQuit);
    else if (mbSessionOpen) (void)doOperation(kShow);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogHBO::openClient(JnDbExtCatalogDataGroup& group) {
    JnDbXMLParserHBO reader;
    const bool master = group.getType() == JnDbExtCatalogDataGroup::kGroup;
    if (!isCatalogInstalled()) return zg::status(kNotInstalled);
    if (!mbSessionStarted) return zg::status(kNoSession);
    group.setType(JnDbExtCatalogDataGroup::kGroup);
    Korv::ErrorStatus status = doOperation(master ? kTransferMasterPositions : kTransferWorkPositions);
    if (status == Korv::eOk) {
        if (mReply == nullptr || reader.attachDocument(mReply) != 0) status = zg::status(kNotReachable);
        else if (reader.parse(&group) != 0) status = zg::status(kNotReachable);
        if (reader.isCancelled()) status = zg::status(kUserCancelled);
    }
    if (status == Korv::eOk && doOperation(kHide) != Korv::eOk) {
        // The positions are in the group already: the user's picks are kept and the
        // program stays visible.
        kv::Transcript::instance().write(L"Heinze BauOffice: the program could not be hidden.\n");
    }
    releaseReply();
    return status;
}

Korv::ErrorStatus JnDbExtCatalogHBO::resincronize(JnDbExtCatalogDataGroup&, int) { return zg::status(kNotSupported); }

Korv::ErrorStatus JnDbExtCatalogHBO::resincronize(JnDbExtCatalogDataGroup&) { return zg::status(kNotSupported); }

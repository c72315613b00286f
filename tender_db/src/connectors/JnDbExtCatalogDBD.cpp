/// \file The DBD catalogue connector.
#include "ZevaGaebExportDb/JnDbExtCatalogDBD.h"

#include "ZevaGaebExportDb/JnDbExtCatalogDataGroup.h"
#include "ZevaGaebExportDb/JnDbXMLParserDBD.h"
#include "ZevaGaebProxyServer/IGaebProxyServer.h"
#include "kvbase/format.h"
#include "kvwin/files.h"

namespace {

// The catalogue library's ProcessXML namespace.
const wchar_t* const kNamespace = L"http://dbd.trelvo.example/ProcessXML";

// Attribute values as the request carries them: the characters XML gives a meaning
// are written as references (ordinary codes are sent unchanged).
std::wstring attribute(const std::wstring& value) {
    std::wstring out;
    for (wchar_t c : value) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::wstring wrap(const std::wstring& command) {
    return kv::format(L"<Request xmlns=\"%s\">    %s    </Request>", kNamespace, command.c_str());
}

// The items of a comma-separated list: runs of commas count as one, leading ones are skipped.
std::vector<std::wstring> items(const std::wstring& code) {
    std::vector<std::wstring> out;
    size_t p = 0;
    while (p < code.size()) {
        while (p < code.size() && code[p] == L',') ++p;
        if (p >= code.size()) break;
        const size_t end = code.find(L',', p);
        out.push_back(code.substr(p, end == std::wstring::npos ? std::wstring::npos : end - p));
        p = end == std::wstring::npos ? code.size() : end;
    }
    return out;
}

} // namespace

JnDbExtCatalogDBD::JnDbExtCatalogDBD() : JnDbExtCatalog(0) {}

JnDbExtCatalogDBD::~JnDbExtCatalogDBD() {
    if (mbSessionOpen && mProxy != nullptr) (void)endSession();
}

std::wstring JnDbExtCatalogDBD::requestDocument(const wchar_t* command) { return wrap(kv::format(L"<%s/>", command)); }

bool JnDbExtCatalogDBD::btInDocument(const CString& code, std::wstring& document) {
    const std::vector<std::wstring> list = items(code.GetString());
    // A catalogue name and an ID, then three identifiers per position.
    if (list.size() < 2 || (list.size() - 2) % 3 != 0) return false;
    std::wstring body =
        kv::format(L"<BTG CatalogName=\"%s\" ID=\"%s\"/>", attribute(list[0]).c_str(), attribute(list[1]).c_str());
    for (size_t i = 2; i + 2 < list.size(); i += 3)
        body += kv::format(L"<APR BSM_ID=\"%s\" Lage_ID=\"%s\" APR_ID=\"%s\" />", attribute(list[i]).c_str(),
                           attribute(list[i + 1]).c_str(), attribute(list[i + 2]).c_str());
    document = wrap(L"<BTIn>" + body + L"</BTIn>");
    return true;
}

std::wstring JnDbExtCatalogDBD::setVariablesDocument(const QzArray<CString>& names) {
    std::wstring body;
    for (const CString& name : names)
        body +=
            kv::format(L"<Variable Value=\"%g\" Name=\"%s\">  </Variable>", 1.0, attribute(name.GetString()).c_str());
    return wrap(L"<SetVariables>" + body + L"</SetVariables>");
}

Korv::ErrorStatus JnDbExtCatalogDBD::processXML(const std::wstring& request, _variant_t* second, _variant_t* third,
                                                long* result) {
    if (mProxy == nullptr) return zg::status(kNoProxy);
    // Called for its effect: it fills mGuid, the key of the call below; the answer is that member.
    (void)getGUID();
    _variant_t text(request.c_str()), first, r2, r3;
    // The proxy answers the library's status as the call's result.
    const HRESULT hr = mProxy->ProcessXML(&mGuid, &text, &first, &r2, &r3);
    if (result) *result = hr;
    if (second) *second = r2;
    if (third) *third = r3;
    return Korv::eOk;
}

const _variant_t& JnDbExtCatalogDBD::getGUID() {
    if (mProxy == nullptr || mGuid.vt != VT_EMPTY) return mGuid;
    _variant_t list;
    if (mProxy->GetBTProductList(&list) == S_OK && list.vt == VT_BSTR) {
        JnDbXMLParserDBDGUID reader;
        if (reader.loadXML(list.bstrVal) == 0) (void)reader.parse(&mGuid);
    }
    return mGuid;
}

bool JnDbExtCatalogDBD::isCatalogInstalled() {
    if (mbInstallChecked) return mbInstalled;
    mbInstallChecked = true;
    wchar_t folder[260] = {};
    const UINT n = GetWindowsDirectoryW(folder, 260);
    if (n == 0 || n >= 260) return mbInstalled;
    mPath = kv::format(L"%s\\dbdui.redirect.dll", folder).c_str();
    mbInstalled = GetFileAttributesW(mPath) != INVALID_FILE_ATTRIBUTES;
    return mbInstalled;
}

Korv::ErrorStatus JnDbExtCatalogDBD::startSession() {
    if (!mbSessionStarted) {
        mbSessionStarted = true;
        if (mbInstalled) {
            mbComInitialized = SUCCEEDED(CoInitialize(nullptr));
            if (SUCCEEDED(CoCreateInstance(CLSID_GaebProxyServer, nullptr, CLSCTX_ALL, IID_IGaebProxyServer,
                                           reinterpret_cast<void**>(&mProxy))) &&
                mProxy != nullptr) {
                BSTR path = SysAllocString(mPath);
                const HRESULT hr = mProxy->LoadApiLibrary(path);
                SysFreeString(path);
                if (SUCCEEDED(hr)) {
                    mbSessionOpen = true;
                    (void)getGUID(); // for its effect: the session's mGuid
                }
            } else {
                mProxy = nullptr;
            }
        }
    }
    return mbSessionOpen ? Korv::eOk : zg::status(kNotReachable);
}

Korv::ErrorStatus JnDbExtCatalogDBD::endSession() {
    (void)callResetActiveConnections();
    if (mProxy != nullptr) {
        (void)mProxy->FreeApiLibrary();
        mProxy->Release();
    }
    mProxy = nullptr;
    mbSessionOpen = false;
    // Only what this connector initialised is ended: another user of the thread's
    // apartment keeps it.
    if (mbComInitialized) CoUninitialize();
    mbComInitialized = false;
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDBD::callClear() {
    if (mProxy == nullptr) return zg::status(kNoProxy);
    long rc = 0;
    (void)processXML(requestDocument(L"Clear"), nullptr, nullptr, &rc);
    return rc != 0 ? zg::status(kClearFailed) : Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDBD::callResetActiveConnections() {
    if (mProxy == nullptr) return zg::status(kNoProxy);
    return mProxy->ResetActiveConnections() == S_OK ? Korv::eOk : zg::status(kNoProxy);
}

Korv::ErrorStatus JnDbExtCatalogDBD::callEdit() {
    if (mProxy == nullptr) return zg::status(kNoProxy);
    const Korv::ErrorStatus clear = callClear();
    if (clear == zg::status(kClearFailed)) {
        if (Korv::ErrorStatus reset = callResetActiveConnections(); reset != Korv::eOk) return reset;
    } else if (clear != Korv::eOk) {
        return clear;
    }
    _variant_t reply;
    (void)processXML(requestDocument(L"Edit"), &reply, nullptr);
    if (reply.vt == VT_BSTR && reply.bstrVal != nullptr &&
        std::wstring(reply.bstrVal).find(L"UserAbort=\"Yes\"") != std::wstring::npos)
        return zg::status(kUserCancelled);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDBD::callBTIn(JnDbExtCatalogDataGroup& group) {
    if (mProxy == nullptr) return zg::status(kNoProxy);
    std::wstring document;
    if (!btInDocument(group.getExtraCode(), document)) return zg::status(kBadCode);
    group.getChilds().RemoveAll();
    (void)processXML(document, nullptr, nullptr);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDBD::callBTOut(JnDbExtCatalogDataGroup& group) {
    if (mProxy == nullptr) return zg::status(kNoProxy);
    _variant_t reply;
    (void)processXML(requestDocument(L"BTOut"), &reply, nullptr);
    JnDbXMLParserDBDBTOut reader;
    (void)reader.loadXML(reply.vt == VT_BSTR && reply.bstrVal ? reply.bstrVal : L"");
    const int parsed = reader.parse(&group);
    if (reader.status() != 0) return zg::status(reader.status());
    // A reply that is not a document is no building part.
    if (parsed != 0) return zg::status(kNotReachable);
    mVariables = reader.variableNames();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDBD::callGAEBOut(JnDbExtCatalogDataGroup& group) {
    if (mProxy == nullptr) return zg::status(kNoProxy);
    _variant_t reply;
    (void)processXML(requestDocument(L"GAEBOut"), nullptr, &reply);
    JnDbXMLParserDBDGAEBOut reader;
    (void)reader.loadXML(reply.vt == VT_BSTR && reply.bstrVal ? reply.bstrVal : L"");
    (void)reader.parse(&group);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDBD::callSetVariable() {
    if (mProxy == nullptr) return zg::status(kNoProxy);
    (void)processXML(setVariablesDocument(mVariables), nullptr, nullptr);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDBD::getMaterials(JnDbExtCatalogDataGroup& group) {
    if (Korv::ErrorStatus es = callBTIn(group); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = callBTOut(group); es != Korv::eOk) return es;
    return callGAEBOut(group);
}

Korv::ErrorStatus JnDbExtCatalogDBD::openClient(JnDbExtCatalogDataGroup& group) {
    if (!isCatalogInstalled()) return zg::status(kNotInstalled);
    if (Korv::ErrorStatus es = startSession(); es != Korv::eOk) return es;
    group.setType(JnDbExtCatalogDataGroup::kGroup);
    JnDbExtCatalogDataGroup local;
    local.setType(JnDbExtCatalogDataGroup::kGroup);
    if (Korv::ErrorStatus es = callEdit(); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = callBTOut(local); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = callGAEBOut(local); es != Korv::eOk) return es;
    local.setType(JnDbExtCatalogDataGroup::kGroup);
    group.getChilds().Add(local);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDBD::resincronize(JnDbExtCatalogDataGroup& group, int index) {
    if (!isCatalogInstalled()) return zg::status(kNotInstalled);
    if (Korv::ErrorStatus es = startSession(); es != Korv::eOk) return es;
    auto& children = group.getChilds();
    const bool one = index >= 0 && index < children.GetSize();
    const INT_PTR from = one ? index : 0, to = one ? index + 1 : children.GetSize();
    const bool selected = group.getStatus().isModified(JnDbExtCatalogDataStatus::kSelected);
    QzArray<JnDbExtCatalogDataGroup> requests;
    auto request = [&](const CString& code) {
        JnDbExtCatalogDataGroup r;
        r.setType(group.getType());
        r.setExtraCode(code);
        requests.Add(r);
    };
    if (selected) request(group.getCode());
    for (INT_PTR i = from; i < to; ++i) {
        const CString& extra = children[i].getExtraCode();
        bool known = false;
        for (const auto& r : requests)
            if (r.getExtraCode() == extra) known = true;
        if (!known) request(extra.IsEmpty() ? group.getCode() : extra);
    }
    Korv::ErrorStatus status = Korv::eOk;
    for (auto& r : requests) status = getMaterials(r);
    if (status == zg::status(kNotReachable) && index < 0) status = zg::status(kGroupUpdateFailed);
    if (status != Korv::eOk) return status;
    for (INT_PTR i = from; i < to; ++i) {
        JnDbExtCatalogDataGroup& child = children[i];
        if (child.getState() != JnDbExtCatalogData::kChanged) continue;
        for (const auto& r : requests) {
            if (r.getCode() != child.getExtraCode()) continue;
            for (const auto& fresh : r.getChilds()) {
                if (fresh.getCode() != child.getCode()) continue;
                const CString internal = child.getInternalCode();
                child = fresh;
                child.setInternalCode(internal);
                break;
            }
            break;
        }
    }
    if (selected && requests.GetSize() > 0) {
        group.setName(requests[0].getName());
        group.setDescription(requests[0].getDescription());
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtCatalogDBD::resincronize(JnDbExtCatalogDataGroup& group) {
    bool full = false;
    Korv::ErrorStatus last = Korv::eOk;
    for (auto& child : group.getChilds()) {
        if (child.getType() == JnDbExtCatalogDataGroup::kPosition && child.getState() == JnDbExtCatalogData::kChanged)
            full = true;
        else if (child.getType() == JnDbExtCatalogDataGroup::kGroup &&
                 child.getState() == JnDbExtCatalogData::kChanged && child.getChilds().GetSize() > 0)
            last = resincronize(child);
    }
    return full ? resincronize(group, -1) : last;
}

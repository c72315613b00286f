// Late-bound automation calls and the wide print to standard output.
#include "kvcom/dispatch.h"

#include <iostream>

#include "kvbase/strings.h"

namespace {
VARIANT makeMissing() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}
} // namespace

const _variant_t vtMissing(makeMissing());

namespace kvcom {

_com_error errorFromExcepInfo(HRESULT hr, EXCEPINFO& info) {
    std::wstring source = info.bstrSource ? std::wstring(info.bstrSource, SysStringLen(info.bstrSource)) : L"";
    std::wstring description =
        info.bstrDescription ? std::wstring(info.bstrDescription, SysStringLen(info.bstrDescription)) : L"";
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    info.bstrSource = info.bstrDescription = info.bstrHelpFile = nullptr;
    HRESULT code = hr;
    if (hr == DISP_E_EXCEPTION) {
        if (info.scode != 0) code = info.scode;
        else if (info.wCode != 0) code = KV_HR(0x80040200u + info.wCode);
    }
    return _com_error(code, std::move(description), std::move(source));
}

_variant_t invoke(IDispatch* target, DISPID id, WORD flags, const std::vector<_variant_t>& args, LCID lcid) {
    if (target == nullptr) throw _com_error(E_POINTER);
    std::vector<VARIANT> reversed;
    reversed.reserve(args.size());
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it); // shallow: args keep ownership
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    _variant_t result;
    EXCEPINFO info{};
    UINT argErr = 0;
    const HRESULT hr = target->Invoke(id, IID_NULL, lcid, flags, &params, &result, &info, &argErr);
    if (FAILED(hr)) throw errorFromExcepInfo(hr, info);
    return result;
}

DISPID dispIdOfName(IDispatch* target, const wchar_t* name) {
    if (target == nullptr) throw _com_error(E_POINTER);
    DISPID id = 0;
    std::wstring copy = name ? name : L"";
    LPWSTR names[1] = {copy.data()};
    const HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) throw _com_error(hr);
    return id;
}

_variant_t invokeByName(IDispatch* target, const wchar_t* name, WORD flags, const std::vector<_variant_t>& args,
                        LCID lcid) {
    return invoke(target, dispIdOfName(target, name), flags, args, lcid);
}

int writeStdout(const std::wstring& text) {
    std::cout << kv::toUtf8(text);
    std::cout.flush();
    return static_cast<int>(text.size());
}

} // namespace kvcom

/// \file Late-bound calls into the spreadsheet application.
#include "ZevaAreasUi/JnXlDispatch.h"

#include <string>
#include <utility>

#include "kvcom/dispatch.h"
#include "kvwin/locale.h"

namespace JnXl {

Ref::Ref(const Ref& other) : mPtr(other.mPtr) {
    if (mPtr != nullptr) mPtr->AddRef();
}

Ref& Ref::operator=(Ref other) noexcept {
    std::swap(mPtr, other.mPtr);
    return *this;
}

Ref::~Ref() { reset(); }

void Ref::reset() {
    if (mPtr != nullptr) mPtr->Release();
    mPtr = nullptr;
}

_variant_t missing() {
    _variant_t v;
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

namespace {
bool isMissing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }
} // namespace

_variant_t invoke(IDispatch* target, DISPID id, WORD flags, std::vector<_variant_t> args) {
    if (target == nullptr) throw _com_error(E_POINTER);
    // Omitted arguments at the end are not passed at all.
    while (!args.empty() && isMissing(args.back()) && !(flags & DISPATCH_PROPERTYPUT)) args.pop_back();
    return kvcom::invoke(target, id, flags, args, LOCALE_USER_DEFAULT);
}

Ref object(IDispatch* target, DISPID id, std::vector<_variant_t> args, WORD flags) {
    _variant_t r = invoke(target, id, flags, std::move(args));
    if (r.vt != VT_DISPATCH || r.pdispVal == nullptr) return Ref();
    IDispatch* p = r.pdispVal;
    p->AddRef();
    return Ref(p);
}

_variant_t get(IDispatch* target, DISPID id, std::vector<_variant_t> args) {
    return invoke(target, id, DISPATCH_PROPERTYGET, std::move(args));
}

void put(IDispatch* target, DISPID id, const _variant_t& value, std::vector<_variant_t> args) {
    args.push_back(value);
    (void)invoke(target, id, DISPATCH_PROPERTYPUT, std::move(args));
}

void call(IDispatch* target, DISPID id, std::vector<_variant_t> args) {
    (void)invoke(target, id, DISPATCH_METHOD, std::move(args));
}

Ref attachApplication() {
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(L"Excel.Application", &clsid))) return Ref();
    IUnknown* unknown = nullptr;
    IDispatch* app = nullptr;
    if (SUCCEEDED(GetActiveObject(clsid, nullptr, &unknown)) && unknown != nullptr) {
        const HRESULT hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&app));
        unknown->Release();
        if (SUCCEEDED(hr) && app != nullptr) return Ref(app);
        app = nullptr;
    }
    unknown = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown))) ||
        unknown == nullptr)
        return Ref();
    // A server's object is put into its running state before it is asked for.
    HRESULT hr = OleRun(unknown);
    if (SUCCEEDED(hr)) hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&app));
    unknown->Release();
    return SUCCEEDED(hr) && app != nullptr ? Ref(app) : Ref();
}

} // namespace JnXl

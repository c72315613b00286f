#pragma once
// The compiler-support wrappers: _bstr_t (shared text), _variant_t (owning
// VARIANT) and _com_error (an HRESULT with its source and description).
#include <memory>
#include <string>

#include "kvcom/oleauto.h"

class _variant_t;

class KV_EXPORT _com_error {
public:
    explicit _com_error(HRESULT hr, std::wstring description = {}, std::wstring source = {});
    HRESULT Error() const { return mHr; }
    // The system message of the code ("Typkonflikt." …) or "Unknown error 0x…".
    std::wstring ErrorMessage() const;
    const std::wstring& Description() const { return mDescription; }
    const std::wstring& Source() const { return mSource; }

private:
    HRESULT mHr;
    std::wstring mDescription, mSource;
};

class KV_EXPORT _bstr_t {
public:
    _bstr_t() = default;
    _bstr_t(const wchar_t* text);
    _bstr_t(const char* text); // UTF-8
    _bstr_t(BSTR text, bool copy);
    _bstr_t(const _variant_t& v);

    operator const wchar_t*() const;
    operator wchar_t*() const;
    BSTR GetBSTR() const { return mData ? mData->text : nullptr; }
    BSTR copy(bool fromNull = true) const; // a new BSTR the caller frees
    void Attach(BSTR text);
    BSTR Detach();
    UINT length() const;
    _bstr_t& operator+=(const _bstr_t& other);
    _bstr_t operator+(const _bstr_t& other) const;
    bool operator==(const _bstr_t& other) const;
    bool operator!=(const _bstr_t& other) const { return !(*this == other); }
    bool operator!() const { return length() == 0; }

private:
    struct Data {
        BSTR text = nullptr;
        ~Data();
    };
    std::shared_ptr<Data> mData;
};

class KV_EXPORT _variant_t : public VARIANT {
public:
    _variant_t();
    _variant_t(const VARIANT& v);
    _variant_t(const _variant_t& v);
    _variant_t(_variant_t&& v) noexcept;
    _variant_t(VARIANT& v, bool copy);
    _variant_t(short v, VARTYPE vt = VT_I2);
    _variant_t(int v, VARTYPE vt = VT_I4);
    _variant_t(long v, VARTYPE vt = VT_I4);
    _variant_t(bool v);
    _variant_t(double v, VARTYPE vt = VT_R8);
    _variant_t(float v);
    _variant_t(const wchar_t* text);
    _variant_t(const char* text);
    _variant_t(const _bstr_t& text);
    _variant_t(IDispatch* p, bool addRef = true);
    _variant_t(IUnknown* p, bool addRef = true);
    ~_variant_t();
    _variant_t& operator=(const _variant_t& v);
    _variant_t& operator=(_variant_t&& v) noexcept;
    _variant_t& operator=(const VARIANT& v);

    // Extraction converts with VariantChangeType; text, Null and errors do not
    // convert to numbers: _com_error(DISP_E_TYPEMISMATCH).
    operator short() const;
    operator int() const;
    operator long() const;
    operator double() const;
    operator float() const;
    operator bool() const;
    operator _bstr_t() const;

    void Clear();
    void ChangeType(VARTYPE vt, const _variant_t* src = nullptr); // throws _com_error
    void Attach(VARIANT& v);
    VARIANT Detach();
    VARIANT* GetAddress();
    bool operator==(const VARIANT& v) const;
    bool operator!=(const VARIANT& v) const { return !(*this == v); }

private:
    double number() const;
};

// Throws _com_error for a failed code.
inline void kvcomCheck(HRESULT hr) {
    if (FAILED(hr)) throw _com_error(hr);
}

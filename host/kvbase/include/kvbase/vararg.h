#pragma once
// Passing string objects to C-style variadic formatting. Module code passes
// CString objects straight to "%s" (on Windows a CString is one pointer to its
// characters); here such functions are templates that hand every argument
// through KvVarArg<T>::pass, which a string class specialises to give its
// character pointer.
#include <string>
#include <type_traits>

template <typename T, typename Enable = void>
struct KvVarArg {
    static const T& pass(const T& v) { return v; }
};

// Class types that convert to a character pointer (CString and its subclasses,
// CStringA, _bstr_t ...) pass that pointer.
template <typename T>
struct KvVarArg<T, std::enable_if_t<std::is_class_v<T> && std::is_convertible_v<const T&, const wchar_t*>>> {
    static const wchar_t* pass(const T& v) { return static_cast<const wchar_t*>(v); }
};
template <typename T>
struct KvVarArg<T, std::enable_if_t<std::is_class_v<T> && !std::is_convertible_v<const T&, const wchar_t*> &&
                                    std::is_convertible_v<const T&, const char*>>> {
    static const char* pass(const T& v) { return static_cast<const char*>(v); }
};
template <>
struct KvVarArg<std::wstring> {
    static const wchar_t* pass(const std::wstring& s) { return s.c_str(); }
};
template <>
struct KvVarArg<std::string> {
    static const char* pass(const std::string& s) { return s.c_str(); }
};

template <typename T>
inline decltype(auto) kvVarArgPass(const T& v) {
    return KvVarArg<T>::pass(v);
}

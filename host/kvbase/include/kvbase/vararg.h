#pragma once
// Passing string objects to C-style variadic formatting. Module code passes
// CString objects straight to "%s" (on Windows a CString is one pointer to its
// characters); here such functions are templates that hand every argument
// through KvVarArg<T>::pass, which a string class specialises to give its
// character pointer.
#include <type_traits>

template <typename T, typename Enable = void>
struct KvVarArg {
    static const T& pass(const T& v) { return v; }
};

template <typename T>
inline decltype(auto) kvVarArgPass(const T& v) {
    return KvVarArg<T>::pass(v);
}

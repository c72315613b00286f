#pragma once
// What tests of several areas share: the user locale for a scope, functions of
// stand-in libraries, a plain leaf and a window at the root of a bound tree.
#include <cstdlib>
#include <string>

#include "ZevaBaseUi/QzUiProperty.h"
#include "kvwin/modules.h"
#include "mfcx/CDialog.h"
#include "mfcx/CWnd.h"

namespace uitest {

// The user locale of the stand-in host is read at every call from KORVEX_LOCALE;
// a Locale sets it for its scope.
class Locale {
public:
    explicit Locale(const char* name) {
        if (const char* old = std::getenv("KORVEX_LOCALE")) mOld = old;
        setenv("KORVEX_LOCALE", name, 1);
    }
    ~Locale() {
        if (mOld.empty()) unsetenv("KORVEX_LOCALE");
        else setenv("KORVEX_LOCALE", mOld.c_str(), 1);
    }

private:
    std::string mOld;
};

// A function as an export of a stand-in library (kvwin::registerPseudoModule).
template <class F>
FARPROC proc(F f) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

// A leaf with no control behind it: the value alone.
template <class T>
class PlainLeaf : public QzUiLeafProperty<T> {
public:
    explicit PlainLeaf(unsigned id) : QzUiLeafProperty<T>(id) {}
    void exchangeData(CDataExchange*) override {}
};

// A window that is the root of a bound tree; a test's subclass records what the children report.
class BoundRoot : public CWnd, public QzUiCompositeProperty {
public:
    BoundRoot() : QzUiCompositeProperty(0) {}
    void DoDataExchange(CDataExchange* dx) override { exchangeData(dx); }
};

} // namespace uitest

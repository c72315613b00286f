#include "qelbase/QelRmCString.h"

#include "qelbase/QelResMgr.h"

QelRmCString::QelRmCString(UINT id) {
    std::wstring text;
    QelResMgr::loadCurrentString(id, text);
    CString::operator=(text.c_str());
}

QelRmCString::QelRmCString(const wchar_t* moduleName, UINT id) { loadString(moduleName, id); }

bool QelRmCString::loadString(const wchar_t* moduleName, UINT id) {
    std::wstring text;
    bool ok = QelResMgr::loadString(moduleName, id, text);
    CString::operator=(text.c_str());
    return ok;
}

INT_PTR QelRmCStringArray::append(const wchar_t* moduleName, UINT id) {
    QelRmCString text(moduleName, id);
    return Add(text.GetString());
}

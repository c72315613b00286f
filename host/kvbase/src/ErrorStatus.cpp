#include "kvbase/ErrorStatus.h"

namespace Korv {

const wchar_t* korvErrorStatusText(ErrorStatus es) {
    switch (es) {
    case eOk: return L"ok";
    case eNotImplemented: return L"not implemented";
    case eBadInput: return L"invalid input";
    case eNotCreated: return L"not created";
    case eNothingThere: return L"nothing there";
    case eNullId: return L"null object identifier";
    case eKeyAbsent: return L"key not found";
    case eNeedsReadOpen: return L"object not open for read";
    case eNeedsWriteOpen: return L"object not open for write";
    case eWrongClass: return L"object of the wrong class";
    case eWrongItemType: return L"item of another type";
    case eWasErased: return L"object was erased";
    case eErasedObject: return L"erased object";
    case eNoDrawing: return L"no drawing";
    case eModelerFailed: return L"modeler operation failed";
    case eNewerVersion: return L"object of a newer version";
    case eLockViolation: return L"document not locked";
    case eDataMissing: return L"data missing";
    case eFileCorrupt: return L"file corrupt";
    case eKeyOrClassMissing: return L"key or class missing";
    default: return L"error";
    }
}

} // namespace Korv

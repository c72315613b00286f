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
    case eFileCorrupt: return L"damaged drawing file";
    case eKeyOrClassMissing: return L"key or class missing";
    case eNotApplicable: return L"not applicable";
    case eAmbiguousInput: return L"ambiguous input";
    case eOutOfMemory: return L"out of memory";
    case eOutOfRange: return L"out of range";
    case eInvalidIndex: return L"invalid index";
    case eInvalidDrawing: return L"invalid drawing";
    case eDuplicateKey: return L"duplicate key";
    case eInvalidKey: return L"invalid key";
    case eNullPointer: return L"null pointer";
    case eEndOfFile: return L"end of file";
    case eNotInDatabase: return L"object not in a drawing";
    case eFileAccess: return L"file access failed";
    case eFileNotFound: return L"file not found";
    case eWrongDatabase: return L"object of another drawing";
    case eAlreadyWriteOpen: return L"already open for write";
    case eAlreadyOpen: return L"already open";
    case eNotOpen: return L"not open";
    case eAlreadyInDb: return L"already in a drawing";
    case eNotOwner: return L"not the owner";
    case eCannotRead: return L"cannot read";
    case eNotFound: return L"not found";
    case eInvalidContext: return L"invalid context";
    case eCannotAdd: return L"cannot add";
    case eInvalidFormat: return L"invalid format";
    case eWrongSubentity: return L"wrong sub-entity";
    case eProxyObject: return L"proxy object";
    case eInvalidExtents: return L"invalid extents";
    case eNotSupported: return L"not supported";
    case eWrongFileFormat: return L"not a drawing file";
    case eAccessDenied: return L"access denied";
    case eIsDirectory: return L"is a directory";
    case eInternalFailure: return L"internal failure";
    default: return L"error";
    }
}

} // namespace Korv

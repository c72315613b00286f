#pragma once
#include "kvbase/export.h"

namespace Korv {

// Status values of the host. The numbers are fixed because module code tests
// and files them; the names are ours. See host/docs/behaviour-register.md.
enum ErrorStatus : int {
    eOk = 0,
    eNotImplemented = 1,
    eNotApplicable = 2,
    eBadInput = 3,
    eAmbiguousInput = 4,
    eOutOfMemory = 5,
    eNotCreated = 6,
    eOutOfRange = 7,
    eInvalidIndex = 8,
    eNothingThere = 15,
    eNullId = 16,
    eInvalidDrawing = 20,
    eKeyAbsent = 22,
    eDuplicateKey = 23,
    eInvalidKey = 24,
    eNullPointer = 26,
    eEndOfFile = 29,
    eNotInDatabase = 34,
    eFileAccess = 36,
    eFileNotFound = 37,
    eNeedsReadOpen = 44,
    eNeedsWriteOpen = 45,
    eWrongClass = 46,
    eWrongItemType = 50,
    eWrongDatabase = 52,
    eAlreadyWriteOpen = 72,
    eAlreadyOpen = 76,
    eWasErased = 80,
    eErasedObject = 81,
    eNotOpen = 83,
    eAlreadyInDb = 86,
    eNotOwner = 87,
    eCannotRead = 94,
    eNotFound = 100,
    eNoDrawing = 124,
    eInvalidContext = 123,
    eCannotAdd = 137,
    eInvalidFormat = 150,
    eModelerFailed = 153,
    eWrongSubentity = 162,
    /// A linetype file without the linetype asked for (same number as eWrongSubentity).
    eUndefinedLinetype = 162,
    eProxyObject = 250,
    eInvalidExtents = 292,
    eNewerVersion = 301,
    eLockViolation = 320,
    eDataMissing = 335,
    eNotSupported = 337,
    eFileCorrupt = 358,
    eWrongFileFormat = 364,
    eAccessDenied = 409,
    eIsDirectory = 411,
    eKeyOrClassMissing = 506,
    eInternalFailure = 20033,
};

// A short English description of a status, for transcripts and test messages.
KV_EXPORT const wchar_t* korvErrorStatusText(ErrorStatus es);

} // namespace Korv

#pragma once
// The pattern names the hatch dialog and its previews share, from the
// database module's texts.
#include "mfcx/CString.h"
#include "qelbase/QelResMgr.h"

namespace zeva::hatch {

enum : unsigned {
    kTextSolid = 5042,
    kTextSolidDescription = 5043,
    kTextUserSingle = 5224,
    kTextUserDouble = 5225,
};

inline CString dbText(unsigned id) { return CString(QelResMgr::getString(L"ZevaBaseDb", id).c_str()); }

} // namespace zeva::hatch

#pragma once
/// \file System variables: a typed table read with kvedGetVar and written
/// with kvedSetVar. Names compare without regard to case.
///
/// Drawing variables (DWGPREFIX, DWGNAME, MEASUREMENT, LUPREC, INSUNITS, CLAYER, TEXTSTYLE)
/// answer from the current document's drawing; DWGPREFIX and DWGNAME are
/// read-only. Results: RTNORM, or RTERROR for an unknown name, a read-only
/// variable or a value of the wrong type.
#include "kvbase/export.h"
#include "kvdb/resbuf.h"

/// Fills `result` (restype RTSHORT, RTLONG, RTREAL, RTSTR or RT3DPOINT; a text
/// is a new copy the caller releases with kvutDelString or kvutRelRb).
[[nodiscard]] KV_EXPORT int kvedGetVar(const wchar_t* name, resbuf* result);
[[nodiscard]] KV_EXPORT int kvedSetVar(const wchar_t* name, const resbuf* value);

class KvCmColor;

namespace kvcore {
/// A colour as CECOLOR writes it: "BYLAYER", "BYBLOCK", an index 1 to 255, or "RGB:r,g,b"
/// (each 0 to 255; any case). False, `color` unchanged, for any other text.
KV_EXPORT bool colorFromText(const wchar_t* text, KvCmColor& color);
/// Host and tests: defines or redefines a variable. `type` is RTSHORT, RTLONG,
/// RTREAL or RTSTR; `readOnly` refuses kvedSetVar.
KV_EXPORT void defineSysVar(const wchar_t* name, int type, const resbuf* initial, bool readOnly = false);
} // namespace kvcore

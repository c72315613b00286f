#pragma once
/// \file The tab-separated building-part exchange file ("_btm.xsa"): UTF-16
/// little endian with its byte-order mark, a header line and one line per ply,
/// element and sub-area, ten tab-separated fields each, lines joined by CR LF.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class JnUiQntPropSheet;
class KvCFile;

class KV_EXPORT JnUiQntXsaExport {
public:
    explicit JnUiQntXsaExport(JnUiQntPropSheet& sheet);

    /// Asks for the file (again after message 4036 when it cannot be written)
    /// and writes the sheet's results; false when cancelled.
    bool run();
    /// The drawing's name with "_btm.xsa" in the folder of the "ASCIIPath" setting.
    static CString proposedPath();
    /// Writes the byte-order mark, the header and the lines of `records` into an open file.
    void write(KvCFile& file, const QzArray<QzQntEntityData>& records);
    /// The whole text after the byte-order mark.
    CString text(const QzArray<QzQntEntityData>& records);

private:
    JnUiQntPropSheet& mSheet;
};

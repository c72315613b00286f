#pragma once
/// \file The tab-separated room exchange file ("_rmm.xsa") for an outside
/// estimating program: UTF-16 little endian with its byte-order mark, a header
/// of ten column titles, then per room and sub-entity one line (CR LF and ten
/// tab-separated fields) and one per counted number of its sub-areas.
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KvCFile;

class KV_EXPORT JnUiRoomQntXsaExport {
public:
    /// The drawing's name with "_rmm.xsa" in the folder of the "ASCIIPath" setting
    /// below the parent of the application folder.
    static CString proposedPath();
    /// The whole text after the byte-order mark.
    static CString text(const JnDbQntRoomCalculationData& data);
    /// Writes the mark and the text into an open file.
    static void write(KvCFile& file, const JnDbQntRoomCalculationData& data);
    /// Asks for the file, again after message 4036 when it cannot be written (a
    /// file left half written is removed), and writes the take-off; false when
    /// the user cancelled.
    static bool run(const JnDbQntRoomCalculationData& data);
};

#pragma once
/// \file The quantity XML files of a drawing: the room quantities ("_rmm.xml":
/// room groups with their member rooms, then the rooms) and the building-part
/// quantities ("_btm.xml": the building parts by story).
#include "kvbase/export.h"
#include "mfcx/CString.h"

class KV_EXPORT JnUiQuaXMLOutput {
public:
    JnUiQuaXMLOutput();
    virtual ~JnUiQuaXMLOutput();

    /// Writes the room quantities of the current drawing; false (with message
    /// 4036) when the file cannot be saved.
    bool writeRoomXml(const CString& path);
    /// Writes the building parts of the current drawing by story; false with 4036.
    bool writeBuildPartXml(const CString& path);
};

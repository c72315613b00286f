#pragma once
/// \file The user-interface services of the tender-export plug-in, handed to the
/// tender service (ZevaIfGaebExport::setUiInterface) when the plug-in loads. The
/// service owns the object from then on and frees it; the object holds nothing but
/// its operations, so freeing it needs no further clean-up.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class ZEVA_BASEDB_API ZevaIfDbGaeDbUiInterface {
public:
    ZevaIfDbGaeDbUiInterface() = default;
    ZevaIfDbGaeDbUiInterface(const ZevaIfDbGaeDbUiInterface&) = delete;
    ZevaIfDbGaeDbUiInterface& operator=(const ZevaIfDbGaeDbUiInterface&) = delete;
    virtual ~ZevaIfDbGaeDbUiInterface();

    /// Runs the tender output.
    virtual void runOutput() = 0;
    /// Registers the applied-materials page of the current mode; null forgets the pages of both modes.
    virtual void setAppliedMaterialsPage(void* page) = 0;
    /// Creates the applied-materials page for mode 2 (building parts) or 3 (rooms); null for other modes.
    virtual void* createAppliedMaterialsPage(unsigned short mode) = 0;
    /// The property data of a drawing object in building-part mode; 3 when not applicable.
    [[nodiscard]] virtual Korv::ErrorStatus getObjectPropertyData(const KvDbObjectId& id, unsigned short value,
                                                                  int number, QzArray<CString>& names,
                                                                  QzArray<CString>& values) = 0;
    /// The property-set data of a room in room mode; 3 when not applicable.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomPropertySetData(void* roomId, void* first, void* second,
                                                                   void* propertySets) = 0;
    /// A text of the room-mode applied-materials page; empty when there is none.
    virtual CString getRoomPageText() = 0;
};

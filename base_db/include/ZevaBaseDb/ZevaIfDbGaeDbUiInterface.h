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

class QzQuantitiesData;
struct QzPropSetData;
struct QzQntRoomData;
class QzQntSubAreaData;
class QzQntSubEntityData;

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

    // The tender plug-in's services by their own names; an interface that does not offer
    // them answers as if it had no data.
    /// Hands the calling sheet's quantities over (not owned): building parts in mode 2, the
    /// room calculation in mode 3; null forgets both.
    virtual void setQuantityData(void* data) { (void)data; }
    /// Quantity and cost of the material in property set `index` of the record, per ply
    /// (index 0 the whole part or the first ply, as the plies say); 3 without data.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterialQuantities(QzQuantitiesData* record, short kind, int index,
                                                                  QzArray<double>& quantities, QzArray<double>& costs) {
        (void)record, (void)kind, (void)index, (void)quantities, (void)costs;
        return Korv::eBadInput;
    }
    /// The materials of one room surface (or one of its sub-areas) as property-set records; 3
    /// without data.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomMaterialPropertySets(const QzQntRoomData* room,
                                                                        const QzQntSubEntityData* subEntity,
                                                                        const QzQntSubAreaData* subArea,
                                                                        QzArray<QzPropSetData>& records) {
        (void)room, (void)subEntity, (void)subArea, (void)records;
        return Korv::eBadInput;
    }
    /// The name of the room calculation the tender user interface holds; empty without one.
    virtual CString getRoomCalculationName() { return CString(); }
};

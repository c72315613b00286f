#pragma once
/// \file The tender export service: implemented by ZevaGaebExportDb, attached to the
/// run-time class of its settings object "ZevaDbVarsGaebExport". Look it up with
/// zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"); null means the feature is not available.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class QelDbPropertySetDef;
class ZevaIfDbGaeDbUiInterface;
class QzQuantitiesData;
struct QzPropSetData;
struct QzQntRoomData;
class QzQntSubAreaData;
class QzQntSubEntityData;

class ZEVA_BASEDB_API ZevaIfGaebExport : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfGaebExport);

public:
    ZevaIfGaebExport();
    ~ZevaIfGaebExport() override;
    ZevaIfGaebExport(const ZevaIfGaebExport&) = delete;
    ZevaIfGaebExport& operator=(const ZevaIfGaebExport&) = delete;

    /// Creates the style dictionary of `styleClass` in `database`; the default creates none (null).
    virtual QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database);
    /// Copies a style's module data from `source` to `target`; the default reports 1 (not implemented).
    [[nodiscard]] virtual Korv::ErrorStatus copyFromStyle(const KvRxClass* styleClass, QelDbDictRecord* source,
                                                          QelDbDictRecord* target);
    /// Whether the tender module stores work-position data with the property-set definition (its
    /// "QZ_WORK_POSITION" xrecord) whose material key applies from source 2; false for a null definition
    /// or unreadable data, and without the tender module (the default).
    virtual bool isWorkPositionDefinition(QelDbPropertySetDef* definition) {
        (void)definition;
        return false;
    }
    /// The work position of one property-set entry (its position `entry` in the object's list, named
    /// `propertySetName`) for `object`: index 0 of `amounts` and `quantities` the whole part, then one value
    /// per ply (`plyCount`). A status other than eOk means no values for the entry; the default has none.
    [[nodiscard]] virtual Korv::ErrorStatus getWorkPositionValues(const KvDbObjectId& object,
                                                                  const wchar_t* propertySetName, int entry,
                                                                  int plyCount, QzArray<double>& amounts,
                                                                  QzArray<double>& quantities) {
        (void)object, (void)propertySetName, (void)entry, (void)plyCount, (void)amounts, (void)quantities;
        return Korv::eNotImplemented;
    }
    /// One work position of a quantity record for the take-off: entry `index` of the record's property sets,
    /// for the entity type code `type`; index 0 of `quantities` and `amounts` the whole part, index k the ply
    /// k - 1. Forwards to the interface the tender-export plug-in installs; 3 (bad input) when none is
    /// installed, which is the default.
    [[nodiscard]] virtual Korv::ErrorStatus calculateWorkPosition(QzQuantitiesData* record, short type, int index,
                                                                  QzArray<double>& quantities,
                                                                  QzArray<double>& amounts) {
        (void)record, (void)type, (void)index, (void)quantities, (void)amounts;
        return Korv::eBadInput;
    }
    /// The property sets of the materials applied to one room surface (`room` may
    /// be null: none, `subArea` may be null: the whole surface): the tender-export
    /// plug-in empties `sets` and fills it. 3 (`sets` untouched) while no plug-in
    /// is registered with the service, as by default.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomSurfacePropSets(const QzQntRoomData* room,
                                                                   const QzQntSubEntityData& subEntity,
                                                                   const QzQntSubAreaData* subArea,
                                                                   QzArray<QzPropSetData>& sets) {
        (void)room, (void)subEntity, (void)subArea, (void)sets;
        return Korv::eBadInput;
    }

    // The tender module's own operations. Without that module (these defaults) the
    // service holds no user-interface services and answers as if none were installed.
    /// Takes over `ui` (freed with the service); the object held before is freed, unless it is `ui` itself.
    virtual void setUiInterface(ZevaIfDbGaeDbUiInterface* ui) { (void)ui; }
    /// Runs the tender output of the plug-in; nothing without one.
    virtual void runOutput() {}
    /// Registers the applied-materials page of the current mode (null forgets both); nothing without plug-in.
    virtual void setAppliedMaterialsPage(void* page) { (void)page; }
    /// Hands the plug-in the address of the take-off records a sheet shows (kept as the records of
    /// the plug-in's current mode; null withdraws the records of both modes). It reaches the plug-in
    /// through the same user-interface operation as setAppliedMaterialsPage; nothing without plug-in.
    /// The sheet that handed an address withdraws it before the records go.
    virtual void setCalculationData(void* records) { setAppliedMaterialsPage(records); }
    /// The applied-materials page for mode 2 or 3; null without plug-in.
    virtual void* createAppliedMaterialsPage(unsigned short mode) {
        (void)mode;
        return nullptr;
    }
    /// Property data of an object in building-part mode; 3 without plug-in.
    [[nodiscard]] virtual Korv::ErrorStatus getObjectPropertyData(const KvDbObjectId& id, unsigned short value,
                                                                  int number, QzArray<CString>& names,
                                                                  QzArray<CString>& values) {
        (void)id, (void)value, (void)number, (void)names, (void)values;
        return Korv::eBadInput;
    }
    /// Property-set data of a room in room mode; 3 without plug-in.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomPropertySetData(void* roomId, void* first, void* second,
                                                                   void* propertySets) {
        (void)roomId, (void)first, (void)second, (void)propertySets;
        return Korv::eBadInput;
    }
    /// A text of the room-mode applied-materials page; empty without plug-in.
    virtual CString getRoomPageText() { return CString(); }
    /// Whether the definition's work-position data was assigned through the room-material model.
    virtual bool isRoomModelPropertySetDef(QelDbPropertySetDef* definition) {
        return isWorkPositionDefinition(definition);
    }
    /// Queues an object for the update of its material plies; 0 without the tender module.
    [[nodiscard]] virtual Korv::ErrorStatus addForUpdateEntityMaterialPlies(const KvDbObjectId& id) {
        (void)id;
        return Korv::eOk;
    }
    /// Recomputes the material plies of the queued objects; 0 without the tender module.
    [[nodiscard]] virtual Korv::ErrorStatus updateEntitiesMaterialPlies(bool second) {
        (void)second;
        return Korv::eOk;
    }
    /// The room calculation chosen in the tender user interface; empty without plug-in.
    virtual CString getRoomCalculationName() { return CString(); }
};

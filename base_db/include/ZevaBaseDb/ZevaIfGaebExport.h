#pragma once
/// \file The tender export service: implemented by ZevaGaebExportDb, attached to the
/// run-time class of its settings object "ZevaDbVarsGaebExport". Look it up with
/// zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport"); null means the feature is not available.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"

class QelDbPropertySetDef;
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
    // The further operations of the tender export module follow these defaults; that module declares them.
};

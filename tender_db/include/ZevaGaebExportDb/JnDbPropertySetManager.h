#pragma once
/// \file The property-set manager of the tender export: positions (materials) on
/// drawing objects and styles as work-position property sets, one definition per
/// material and kind of owner, the xrecords that hold the whole position, the cache of
/// definitions, purging, renaming, the repair of old sources, and reading back.
#include <cstdint>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbDataCacheDefinitions.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbExtCatalogDataGroup;
class QelDbPropertySet;
class QelDbPropertySetDef;
class QelDictPropertySetDef;
class QelRmCString;
struct QzPropSetData;

class ZEVA_GAEBDB_API JnDbPropertySetManager {
public:
    /// A work-position set of an object that could not be opened or read, and why.
    struct UnreadableSet {
        KvDbObjectId object;
        KvDbObjectId set;
        Korv::ErrorStatus status = Korv::eOk;
    };

    static JnDbPropertySetManager& instance();
    JnDbPropertySetManager(const JnDbPropertySetManager&) = delete;
    JnDbPropertySetManager& operator=(const JnDbPropertySetManager&) = delete;

    // ---- attaching and erasing (JnDbPropertySetManager.cpp)
    /// Attaches the material to the object: definition and set found or made, values
    /// written. 15 no class; else the status of writing the values, or the first
    /// failure of making the definition or the set.
    [[nodiscard]] Korv::ErrorStatus setPropertySetDefinitionOnObject(const KvDbObjectId& objectId,
                                                                     const JnDbExtCatalogData& material,
                                                                     KvDbObjectId& setId);
    /// Erases the set and narrows its definition's filter to the classes still using it.
    [[nodiscard]] Korv::ErrorStatus erasePropertySet(const KvDbObjectId& setId);
    void cleanMaterialDefinitionCache();
    /// "<long catalogue name> - <valid name>_<text 1026|1032>_<text 5373|5372>"; 3 (name
    /// unchanged) for a catalogue type without name.
    [[nodiscard]] static Korv::ErrorStatus getValidMaterialDefinitionName(const JnDbExtCatalogData& material,
                                                                          CString& name, bool forStyles);
    /// The number of cached definitions.
    int cachedDefinitions() const;

    // ---- cache, purging, renaming, repair (JnDbPropertySetManagerCache.cpp)
    /// Fills the cache from the working drawing (without `force` only when it is empty).
    [[nodiscard]] Korv::ErrorStatus initMaterialDefinitionCache(bool force);
    /// Erases unused work-position definitions (`keepUsed`), or every work-position set
    /// and definition.
    [[nodiscard]] Korv::ErrorStatus purgeMaterialDefinitions(bool keepUsed);
    /// Brings the definition of the set (made for `oldMaterial`) in line with the
    /// renamed `newMaterial`: `recordName` carries the wanted name in and the record
    /// name used out. 335 a definition the cache does not know, 26 the name is already so.
    [[nodiscard]] Korv::ErrorStatus renamePropertySetDefinition(const wchar_t* oldName, CString& recordName,
                                                                const JnDbExtCatalogData& oldMaterial,
                                                                const JnDbExtCatalogData& newMaterial, bool forStyles,
                                                                const KvDbObjectId& setId);
    /// Doubles the backslashes of the sources stored by builds below 149.
    [[nodiscard]] Korv::ErrorStatus updateMaterialWPSource();

    // ---- xrecords and reading back
    /// The definition layout into `material`: 15 null, the fetch status, 335 malformed.
    [[nodiscard]] Korv::ErrorStatus getDataFromXRecord(QelDbPropertySetDef* definition, JnDbExtCatalogData& material);
    /// One work-position set into the material: the open's status, 3 no work-position set.
    [[nodiscard]] Korv::ErrorStatus getPropertySetDataFromObject(const KvDbObjectId& setId,
                                                                 JnDbExtCatalogData& material);
    /// Every material the object carries, as positions appended to `group`, with the ids of their sets.
    /// A set that holds no work position is passed over; one that cannot be opened, or whose work
    /// position cannot be read, is appended to `unreadable` (when given) and its positions are missing.
    /// The status: the sets lookup's (15 without sets), else the first unreadable set's, else 0.
    [[nodiscard]] Korv::ErrorStatus getPropertySetDataFromObject(const KvDbObjectId& objectId,
                                                                 JnDbExtCatalogDataGroup& group,
                                                                 KvDbObjectIdArray& setIds,
                                                                 std::vector<UnreadableSet>* unreadable = nullptr);
    /// The same with the definitions' record names; 3 when no name was appended.
    [[nodiscard]] Korv::ErrorStatus getPropertySetDataNamedFromObject(const KvDbObjectId& objectId,
                                                                      JnDbExtCatalogDataGroup& group,
                                                                      QzArray<CString>& names);
    /// The object's set of the definition named so (exact); 3 when it has none.
    [[nodiscard]] Korv::ErrorStatus getPropertySetDataNamedFromObject(const KvDbObjectId& objectId,
                                                                      const wchar_t* definitionName,
                                                                      JnDbExtCatalogData& material);
    /// The values of the request's properties from the object's set of the request's
    /// definition (exact name), as texts into the positions `request.propValues` already
    /// has; the flag is left alone. 15 without sets dictionary, 3 without such a set or
    /// when that set holds no work position.
    [[nodiscard]] Korv::ErrorStatus getPropertySetDataNamedFromObject(const KvDbObjectId& objectId,
                                                                      QzPropSetData& request);

private:
    JnDbPropertySetManager();
    ~JnDbPropertySetManager();

    bool findMaterialDefinition(const JnDbExtCatalogData& material, bool forStyles, int64_t& definitionId, bool add);
    [[nodiscard]] Korv::ErrorStatus createPropertySetDefinition(const CString& name, const QzArray<CString>& classes,
                                                                const JnDbExtCatalogData& material, bool forStyles,
                                                                KvDbObjectId& definitionId);
    [[nodiscard]] Korv::ErrorStatus createPropertySet(const KvDbObjectId& objectId, const KvDbObjectId& definitionId,
                                                      KvDbObjectId& setId);
    [[nodiscard]] Korv::ErrorStatus applyPropertySetData(const KvDbObjectId& setId, const JnDbExtCatalogData& material);
    [[nodiscard]] static Korv::ErrorStatus getUniqueMaterialDefinitionName(const QelDictPropertySetDef& dict,
                                                                           const CString& base, CString& name);
    [[nodiscard]] Korv::ErrorStatus getPropertySetsFromPropertySetDef(const KvDbObjectId& definitionId,
                                                                      KvDbObjectIdArray& sets);
    [[nodiscard]] Korv::ErrorStatus getPropertySetData(const KvDbObjectId& setId, QelRmCString& name, int& count);

    JnDbDataCacheDefinitions mMaterialDefinitions;
    bool mbSwitchCodes = true;
};

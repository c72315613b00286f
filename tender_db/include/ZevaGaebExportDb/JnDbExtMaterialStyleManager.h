#pragma once
/// \file The material-style manager of the tender export: the quantity-formula
/// language with its keyword tables, the defaults of the work-positions file
/// (currencies, quantity units, formulas, keyword translations), unique internal
/// codes, the outside-materials catalogue with its material styles and their cache,
/// and the queues of objects whose material plies need an update.
#include <list>
#include <map>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbMatToEquivalentMatsPair.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbDataParameters;
class JnDbExtCatalogData;
class KvDbDatabase;
class QelStrObjIdList;
class JnDbDataPlies;
class JnDbDataRMM;
class JnDbDataRMMSubArea;
class JnDbSelectionDataComponent;
class JnDbSelectionDataObjectType;
class JnDbExtCatalogDataGroup;

namespace zg {
/// What the default formulas and the keyword tables compare with: ordinal texts.
struct CStringLess {
    bool operator()(const CString& a, const CString& b) const;
};
using KeywordMap = std::map<CString, QzArray<CString>, CStringLess>;
/// The formula keywords per object kind: the n-th kind of `kinds` (the object-kind
/// list 0) takes the n-th row of the building-part table; empty unless the list holds
/// exactly as many kinds as the table has rows.
ZEVA_GAEBDB_API std::map<int, QzArray<CString>> objectKindKeywords(const std::list<int>* kinds);
} // namespace zg

class ZEVA_GAEBDB_API JnDbExtMaterialStyleManager {
public:
    static JnDbExtMaterialStyleManager& instance();
    JnDbExtMaterialStyleManager(const JnDbExtMaterialStyleManager&) = default;
    JnDbExtMaterialStyleManager& operator=(const JnDbExtMaterialStyleManager&) = default;
    ~JnDbExtMaterialStyleManager();

    // ---- quantity formulas (JnDbExtMaterialStyleManagerFormulas.cpp)
    /// The distinct names of a formula in order of first appearance; false when none.
    bool getParametersFromFormula(const CString& formula, QzArray<CString>& names) const;
    /// Writes the custom parameters' values ("%.20f") in place of their names.
    void replaceCustomParams(CString& formula, const JnDbDataParameters& params) const;
    /// Rewrites translated keyword names of the material's automatic parameters into
    /// the keywords and appends each keyword the formula uses to `keywords`.
    void translateAutomaticParams(CString& formula, const JnDbExtCatalogData& material,
                                  QzArray<CString>& keywords) const;
    /// The value of a formula whose names are numbers; 0 when it cannot be evaluated,
    /// and then `evaluated` (when given) is false.
    double evaluateFormula(const CString& formula, bool* evaluated = nullptr) const;
    /// The keyword's first translation; empty without one.
    CString getTranslatedNameENGtoOther(const CString& keyword) const;
    /// The keyword a name translates (or is); empty for another name.
    CString getTranslatedNameOtherToENG(const CString& name) const;

    // ---- parameters and default formulas (JnDbExtMaterialStyleManagerParams.cpp)
    /// Gives a material without formula the default formula of its quantity unit.
    void getSpecificFormula(JnDbExtCatalogData* material) const;
    /// Rebuilds the material's parameters from its formula; `keepValues` keeps its
    /// custom parameters with their values and descriptions.
    void getUnknownParams(JnDbExtCatalogData* material, bool keepValues) const;

    // ---- work-positions defaults, currencies, unique ids (JnDbExtMaterialStyleManagerDefaults.cpp)
    /// True, and the path, when the work-positions file exists (message 4007 otherwise).
    bool getWorkPositionsFile(CString& path) const;
    /// Reads the four sections of the work-positions file, replacing what was read before.
    void readDefaults();
    /// Why the work-positions file last read is damaged or unreadable (a line at fault,
    /// a missing "*PARAMETERS" section), as its message says; empty when it read whole.
    const CString& defaultsDamage() const { return mDefaultsDamage; }
    QzArray<CString> getDefCurrencies() const;
    const QzArray<CString>& getDefQuantityUnits() const { return mQuantityUnits; }
    const QzArray<CString>& getDefFormulas() const { return mFormulas; }
    /// The third output setting of the working drawing; empty without settings.
    CString getDrawingCurrency() const;
    /// Whether catalogue prices are converted to the drawing currency.
    bool getAutoConvertCurrency() const;
    /// Converts `price` between two currency codes with the rates read; false (price
    /// unchanged) when a rate is missing or 0, true when converted or the codes are equal.
    bool convertCurrency(const wchar_t* from, const wchar_t* to, double& price) const;
    /// "%.6d.%s%.2d%.2d%.2d%.2d%.2d%.3d": the catalogue's counter of the type and the
    /// local time; empty for another type than 0..2 or without an open catalogue.
    CString generateUniqueId(int catalogType);
    /// The outside-materials catalogue to open when none is given.
    CString getDefaultMaterialsCatalogName() const;

    // ---- the outside-materials catalogue (JnDbExtMaterialStyleManagerCatalog.cpp)
    /// 0, or 364 when no catalogue could be read. An empty path opens the default one.
    [[nodiscard]] Korv::ErrorStatus openExternalMaterialsCatalog(const CString& path);
    /// 124 none open, 3 saving failed (the catalogue stays open).
    [[nodiscard]] Korv::ErrorStatus closeExternalMaterialsCatalog(bool save);
    /// The drawing of the outside-materials catalogue held open; null when none.
    KvDbDatabase* getExternalMaterialsCatalog() const { return mCatalog; }
    void initExtMatCatalogCache();
    void emptyExtMatCatalogCache() { mCatalogCache.RemoveAll(); }
    const QzArray<JnDbExtMaterialStyleData>& getExtMatCatalogCache() const { return mCatalogCache; }
    bool createStyle(const JnDbExtMaterialStyleData& data, KvDbObjectId& id);
    [[nodiscard]] Korv::ErrorStatus applyStyleData(const wchar_t* name, const JnDbExtMaterialStyleData& data);
    [[nodiscard]] Korv::ErrorStatus deleteStyle(const wchar_t* name);
    [[nodiscard]] Korv::ErrorStatus getStyleData(const wchar_t* name, JnDbExtMaterialStyleData& data);
    [[nodiscard]] Korv::ErrorStatus getRecordList(QelStrObjIdList& list, bool allCatalogs);

    // ---- material plies
    [[nodiscard]] Korv::ErrorStatus addForUpdateEntityMaterialPlies(const KvDbObjectId& id, bool second);
    /// Drains one ply-update list: each object that is not erased follows its style's
    /// plies; the list is emptied whatever happens. The last status (0 when none ran).
    [[nodiscard]] Korv::ErrorStatus updateEntitiesMaterialPlies(bool second);
    /// The object's building-part materials follow the plies of the style; a material left
    /// without plies loses its property set. 15 without cache entry of style or object.
    [[nodiscard]] Korv::ErrorStatus updateEntityMaterialPlies(const KvDbObjectId& objectId,
                                                              const KvDbObjectId& styleId);
    /// The materials of the style and of every model-space object of it follow the new
    /// plies; 15 without cache entry of the style. `changes` is not read.
    [[nodiscard]] Korv::ErrorStatus updateEntitiesMaterialPlies(const KvDbObjectId& styleId, const JnDbDataPlies& plies,
                                                                const QzArray<int>& changes);

    // ---- positions that can replace assigned materials
    /// The equivalents of the materials below the node `path` names (its last index the
    /// room description); a path that does not fit the model selects nothing.
    void updateExternalMaterials(const QzArray<int>& path, JnDbDataRMM& model, JnDbMatToEquivalentMatsPairs& pairs);
    /// The same below a node of a selection tree's object kind (the last index a style).
    void updateExternalMaterials(const QzArray<int>& path, JnDbSelectionDataObjectType& kind,
                                 JnDbMatToEquivalentMatsPairs& pairs);
    /// One material: its style entry's material of the same key, else the catalogue's.
    void updateExternalMaterials(JnDbExtCatalogData& material, int entryType,
                                 const QzArray<JnDbDataRMMSubArea>& styleEntry, bool useStyleEntry,
                                 JnDbMatToEquivalentMatsPairs& none, JnDbMatToEquivalentMatsPairs& one,
                                 JnDbMatToEquivalentMatsPairs& several);
    void updateExternalMaterials(JnDbExtCatalogData& material, int entryType,
                                 const QzArray<JnDbSelectionDataComponent>& styleEntry, bool useStyleEntry,
                                 JnDbMatToEquivalentMatsPairs& none, JnDbMatToEquivalentMatsPairs& one,
                                 JnDbMatToEquivalentMatsPairs& several);
    /// The positions of the cached catalogue style named in the material's source.
    void updateExternalMaterialFromCatalog(const JnDbExtCatalogData& material,
                                           QzArray<JnDbExtCatalogData*>& found) const;
    void updateExternalMaterialFromGroup(const JnDbExtCatalogData& material, const JnDbExtCatalogDataGroup& group,
                                         QzArray<JnDbExtCatalogData*>& found) const;
    const KvDbObjectIdArray& updateList(bool second) const { return second ? mSecond : mFirst; }

private:
    JnDbExtMaterialStyleManager();
    /// The keywords allowed for the material (room type or object kind); null for
    /// none or without a table entry.
    const QzArray<CString>* keywordsFor(const JnDbExtCatalogData& material) const;

    KvDbDatabase* mCatalog = nullptr;
    QzArray<JnDbExtMaterialStyleData> mCatalogCache;
    QzArray<CString> mQuantityUnits;
    QzArray<CString> mFormulas;
    QzArray<CString> mTokens;
    std::map<CString, double, zg::CStringLess> mCurrencies;
    zg::KeywordMap mTranslations;
    CString mDefaultsDamage;
    std::map<int, QzArray<CString>> mRoomKeywords;
    std::map<int, QzArray<CString>> mObjectKeywords;
    KvDbObjectIdArray mFirst;
    KvDbObjectIdArray mSecond;
};

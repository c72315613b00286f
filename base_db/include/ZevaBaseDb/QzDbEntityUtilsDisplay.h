#pragma once
/// \file Entity functions of the display system: the representation sets and
/// configurations in force, the representations of a class, the dictionary of
/// default display properties; display-property overrides of objects and
/// styles (add, copy, test, read, remove, clean a drawing); the same-named
/// records of another drawing that copied display properties are pointed to.
/// Free functions of QzDbEntityUtils; no state between calls, but for the model sets a
/// `ModelSetScope` keeps while it lives.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeVector3d.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;
class KvDbDictionary;
class KvDbObject;
class KvRxClass;
class QelDbDictRecord;
class QelDbDispProps;
class QelDbDispRep;
class QelDbDispRepConfig;
class QelDbDispRepSet;
class QelDbEntity;
class QelDbGeo;
class QelDbObject;

namespace ZevaDb {
/// No representation of the object's class in the named set (QzDbEntityUtils::getDispProp).
constexpr Korv::ErrorStatus eNoDispRepInSet = static_cast<Korv::ErrorStatus>(602);
} // namespace ZevaDb

namespace QzDbEntityUtils {

// ---- sets, configurations and representations -----------------------------------------------
/// The set the current configuration gives the top view (0, 0, 1); null when missing.
ZEVA_BASEDB_API QelDbDispRepSet* getCurrentPlanSet(KvDb::OpenMode mode, KvDbDatabase* db);
/// The set for the direction (1, 1, 1); a null drawing is the working drawing.
ZEVA_BASEDB_API QelDbDispRepSet* getCurrentModelSet(KvDb::OpenMode mode, KvDbDatabase* db = nullptr);
/// While one lives, `getCurrentModelSet` finds each drawing's set once and then opens it by
/// its id: a run that streams many bodies from drawings it only reads need not walk the
/// configurations for each. Scopes nest; the outermost forgets the sets when it ends.
class ZEVA_BASEDB_API ModelSetScope {
public:
    ModelSetScope();
    ~ModelSetScope();
    ModelSetScope(const ModelSetScope&) = delete;
    ModelSetScope& operator=(const ModelSetScope&) = delete;

private:
    bool mOuter = false;
};
ZEVA_BASEDB_API QelDbDispRepSet* getViewSetByDirection(const KvGeVector3d& dir, KvDb::OpenMode mode,
                                                       KvDbDatabase* db = nullptr);
/// The set of the current view's direction, open for read.
ZEVA_BASEDB_API QelDbDispRepSet* getViewSetCurrent();
ZEVA_BASEDB_API CString getViewSetCurrentName();
ZEVA_BASEDB_API QelDbDispRepConfig* getViewConfigurationCurrent();
ZEVA_BASEDB_API CString getViewConfigurationCurrentName();
ZEVA_BASEDB_API QzArray<CString> getViewConfigurations();
/// 15 no such configuration, 2 not view-direction dependent.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus
getViewDirDependentForDispRepConfig(QelRmCString config, KvArray<KvGeVector3d>& dirs, KvArray<KvDbObjectId>& sets);
/// 16 no such configuration, 2 not view-direction dependent, 3 invalid set.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getDefaultDispRepSet(QelRmCString config, KvDbObjectId& set,
                                                                     QelRmCString& setName);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getSystemDefaultDispConfig(KvDbObjectId object, KvDbObjectId& config,
                                                                           QelRmCString& name);
ZEVA_BASEDB_API double getConfigCutPlaneElevation();
/// The representation of a set that draws exactly the class (open for read; null, 0, when none).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getView(KvRxClass* cls, QelDbDispRep*& rep,
                                                        const wchar_t* setName = nullptr);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getViewName(KvRxClass* cls, CString& name);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getViews(QelDbGeo* object, KvArray<KvDbObjectId>& ids);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getViewsCurrent(KvRxClass* cls, KvArray<KvDbObjectId>& ids);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getViewsForEnt(KvRxClass* cls, KvArray<KvDbObjectId>& ids,
                                                               QzArray<CString>& names, bool displayNames, bool clear);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getViewsForEnt(const KvDbObjectId& object, KvArray<KvDbObjectId>& ids,
                                                               QzArray<CString>& names, bool displayNames, bool clear);
/// The first representation of the class (registration order) the set holds: 15, 3, 335.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getPlanDispRep(KvRxClass* cls, const KvDbObjectId& set,
                                                               KvDbObjectId& rep, KvDbDatabase* db = nullptr);
/// The properties of the object's override for its plan representation, or
/// without an object the representation's defaults.
ZEVA_BASEDB_API bool getDispProps(KvRxClass* cls, KvDbObject* object, KvDbObjectId& props, KvDbDatabase* db = nullptr);
/// The names (and ids) of the sets holding the representation of the named view of the manager's working copy.
ZEVA_BASEDB_API int64_t getDispRepSetsFor(const QelRmCString& view, QzArray<CString>& names, KvDbDatabase* db,
                                          KvArray<KvDbObjectId>* ids, bool ownSetsOnly);
/// "QEL_DISPLAY_PROPS_DEFAULTS" of the named-objects dictionary: 0 made, 26 there already, 124 no drawing.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus createDefaultDispPropDictionary(KvDbObjectId& id,
                                                                                KvDbDatabase* db = nullptr);

// ---- overrides ----------------------------------------------------------------------------------
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getOverrideDictionary(KvDbObject* object, KvDbDictionary*& dict,
                                                                      KvDb::OpenMode mode);
/// Adds an override record for the representation and stores the properties
/// for the object; on success `props` is the stored properties, open for write.
/// 26 (nothing changed, `props` still the caller's) when one exists.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addDispPropObjectOverride(KvDbObject*& object, QelDbDispProps*& props,
                                                                          const KvDbObjectId& rep);
/// Adds or replaces (the old properties erased) the override of the representation.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addOverride(KvDbObject* object, const KvDbObjectId& rep,
                                                            QelDbDispProps* props);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addOverride(const KvDbObjectId& object, const KvDbObjectId& rep,
                                                            QelDbDispProps* props);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus createDispPropsOverride(KvRxClass* cls, KvDbObject* object,
                                                                        QelDbDispProps* source, QelDbDispProps*& props);
/// A copy of the object's override of representation `from` for representation `to`.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus copyOverride(QelDbEntity* object, const KvDbObjectId& from,
                                                             const KvDbObjectId& to);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus copyOverride(QelDbObject* object, const KvDbObjectId& from,
                                                             const KvDbObjectId& to);
/// Replaces the destination's overrides by copies of the source's (across
/// drawings by representation name, else class): 15, 3, 45, 44, 137, 335.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus copyOverrides(QelDbEntity* source, QelDbEntity* destination);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus copyOverrides(QelDbObject* source, QelDbObject* destination);
ZEVA_BASEDB_API bool hasDispPropOverride(QelDbEntity* object, const KvDbObjectId& rep);
ZEVA_BASEDB_API bool hasOverride(QelDbEntity* object, const KvDbObjectId& rep);
ZEVA_BASEDB_API bool hasOverride(QelDbObject* object, const KvDbObjectId& rep);
/// 15 null object, 3 invalid representation id, 2 no override.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getDispPropOverride(QelDbEntity* object, const KvDbObjectId& rep,
                                                                    QelDbDispProps*& props, KvDb::OpenMode mode);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getDispPropOverride(QelDbObject* object, const KvDbObjectId& rep,
                                                                    QelDbDispProps*& props, KvDb::OpenMode mode);
/// The properties (open for read) a style, an object or an object in a named set uses for the representation.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getDispProp(QelDbDictRecord* style, QelDbDispRep* rep,
                                                            QelDbDispProps*& props);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getDispProp(QelDbGeo* object, QelDbDispRep* rep,
                                                            QelDbDispProps*& props);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus getDispProp(QelDbGeo* object, QelDbDispProps*& props,
                                                            const wchar_t* setName);
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus removeDispPropOverrides(QelDbObject* object);
/// Removes from every framework object of the drawing the override records
/// whose representation is gone (opens with 16).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus cleanDispPropsOverrides(KvDbDatabase* db);

// ---- equivalent records in another drawing ------------------------------------------------------------
ZEVA_BASEDB_API KvDbObjectId getEquivalentSymRecord(KvDbDatabase* target, const KvRxClass* tableClass,
                                                    KvDbObjectId source);
ZEVA_BASEDB_API KvDbObjectId getEquivalentDictRecord(KvDbDatabase* target, QelRmCString dictName, KvDbObjectId source,
                                                     bool useStandard);
/// Points the properties' references (layers, linetypes, materials, blocks,
/// styles, profiles) to the same-named records of the target; a reference
/// without one falls back to the target's default or is cleared, never kept.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus resolveEquivalentDispProps(KvDbDatabase* target, QelDbDispProps* props);

} // namespace QzDbEntityUtils

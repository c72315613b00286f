#pragma once
/// \file The catalogue-connector manager: the catalogue types and their names, the
/// catalogue of the current tender work, its connectors, and the look-ups of the
/// object kinds materials can be assigned to.
#include <memory>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalog.h"

class KvRxClass;

class ZEVA_GAEBDB_API JnDbExtCatalogsManager {
public:
    static JnDbExtCatalogsManager& instance();
    JnDbExtCatalogsManager(const JnDbExtCatalogsManager&) = delete;
    JnDbExtCatalogsManager& operator=(const JnDbExtCatalogsManager&) = delete;
    ~JnDbExtCatalogsManager();

    /// The name of a catalogue type from the first (stored with data) or second set
    /// (lists of the user interface); null for a type outside 0..2.
    static const wchar_t* getExtCatalogName(int type, bool first);
    /// The type (2, 1, 0 tried in turn) whose name of either set equals `name`; -1 when none.
    static int getExtCatalogType(const wchar_t* name);
    int currentExtCatalog() const { return mCurrent; }

    /// 15 for a type outside 0..2 or without connector (unless it is current already).
    [[nodiscard]] Korv::ErrorStatus setExtCatalog(int type);
    JnDbExtCatalog* getCurrentExtCatalog() const;
    [[nodiscard]] Korv::ErrorStatus startExtCatalogSesion(int type);
    [[nodiscard]] Korv::ErrorStatus endExtCatalogSesion(bool clearCache);
    /// Ends and deletes the connectors (the host quits). The manager outlives the host's
    /// session when its library stays loaded; `makeExtCatalogs` gives them back.
    [[nodiscard]] Korv::ErrorStatus releaseExtCatalogs();
    /// Makes each connector that is missing (SIRADOS, type 1, has none): the plug-in's load.
    void makeExtCatalogs();

    /// The cache of drawing objects and their materials during tender work.
    JnDbDataCacheObjects& objects() { return mObjects; }

    static KvRxClass* getWorkWithEntityClass(int kind);
    static KvRxClass* getWorkWithEntityStyleClass(int kind);
    static const wchar_t* getWorkWithEntityName(int kind);
    static bool getWorkWithEntityHasPlyes(int kind);
    static int getWorkWithEntityFromEntityClass(const KvRxClass* cls);
    static int getWorkWithEntityFromStyleClass(const KvRxClass* cls);

private:
    JnDbExtCatalogsManager();
    int mCurrent = -1;
    JnDbExtCatalog* mCatalogs[3] = {nullptr, nullptr, nullptr};
    JnDbDataCacheObjects mObjects;
};

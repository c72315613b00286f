#pragma once
/// \file The priorities service as the module implements it, attached to the run-time class of
/// the settings object: the settings through their accessors, the relation registration of both
/// engines, the conversion of earlier drawings and the operations the body functions use.
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"

class ZEVA_PRIORITIESDB_API ZevaIfPrioritiesImp : public ZevaIfPriorities, public QzDbPrioritiesBodyOps {
public:
    ZevaIfPrioritiesImp();
    ~ZevaIfPrioritiesImp() override;

    int getVarsVersion() override;
    void getVarsVersionHistory(QzArray<QzVarsVersionData>& history) override;
    void getStyleCatalogName(std::wstring& name) override;
    bool isStyleCatalogFromDrawing() override;
    void setStyleCatalogName(const std::wstring& name) override;
    void setCatalogFromDrawing(bool fromDrawing) override;
    void setHideQELReps(bool hide) override;
    bool hideQELReps() override;
    bool getRelationSettings(bool& ignoreAll, unsigned int masks[6]) override;
    void setRelationSettings(bool ignoreAll, const unsigned int masks[6]) override;
    /// Drops the class relations of both engines of the working drawing and registers them anew:
    /// the relation engine's 19 pairs whose relation is on (none with ignore-all), the elevation
    /// engine's slab with roof, roof slab and mass element; then fills both caches. Nothing
    /// without settings.
    void updateRelations() override;
    [[nodiscard]] Korv::ErrorStatus renameDictEntries(KvDbDatabase* db) override;
    /// Each body loses what the lifted bodies of the wall's umbrella cutters take away (more than
    /// 1e-5 of volume); a failing subtraction leaves the body.
    void subtractRoofsCuttingBody(QelDbWall* wall, QzArray<Volumod::Body*>& bodies) override;
    void setCuttingBodyCache(bool active, bool clear) override;
    /// The priority at the object's priority location (lower cuts higher).
    unsigned short objPriority(const KvDbObjectId& id) override;
    unsigned short objPriority(const KvDbObject* object) override;
    [[nodiscard]] Korv::ErrorStatus setObjPriority(KvDbObject* object, unsigned short priority) override;
    /// Queues the object in the working drawing's relation engine.
    void markModified(const KvDbObjectId& id) override;
    /// Works off the queues of the relation engine (with progress when `argument` is not 0),
    /// then of the elevation engine.
    void processMessages(int argument) override;
    /// Whether bit 5 of the wall mask switches walls and mass elements apart; false without settings.
    bool isWallMassElemRelationOff() override;
    /// Each body, last first, loses the object's cutting body; one that changes by less than
    /// 1e-5 of volume, or whose subtraction fails, stays as it was.
    void subtractCuttingBody(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies,
                             const QzArray<KvRxClass*>& classes, const CString& text);

    // QzDbPrioritiesBodyOps: on the working drawing's relation engine (nothing without one).
    void pushCutting(bool cutting) override;
    void popCutting() override;
    /// Whether the set draws objects of the class with one of the module's representations.
    bool isPriorityRepInSet(KvDbObjectId displaySet, const KvRxClass* objectClass) override;
    /// subtractCuttingBody.
    void cutBodies(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies, const QzArray<KvRxClass*>& classes,
                   const CString& text) override;

    /// The classes of the relation masks by index (wall, member, slab, roof, roof slab, mass
    /// element, stair); null for a class that is not registered.
    static KvRxClass* relationClass(int index);
};

#pragma once
/// \file The priorities service as the module implements it, attached to the run-time class of
/// the settings object: each operation opens what it needs of the working drawing (engines,
/// settings), forwards and closes it again; nothing is kept between calls.
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"

class ZEVA_PRIORITIESDB_API ZevaIfPrioritiesImp : public ZevaIfPriorities {
public:
    ZevaIfPrioritiesImp();
    ~ZevaIfPrioritiesImp() override;

    void markModified(const KvDbObjectId& id) override;
    void resetModified() override;
    /// Works off the relation engine's queue (with a progress meter when asked), then the
    /// elevation engine's.
    void processMessages(bool progress) override;
    void message(const KvDbObject* object) override;
    Korv::Int64 messageCount() override;
    void refurbModified(const KvDbObject* object, Korv::Int8 state) override;

    /// Each body, last first, loses the object's cutting body; one that changes by less than
    /// 1e-5 of volume, or whose subtraction fails, stays as it was.
    void subtractCuttingBody(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies,
                             const QzArray<KvRxClass*>& classes, const CString& key) override;
    void subtractCuttingBody(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies) override;
    /// Each body loses what the lifted bodies of the wall's umbrella cutters take away (more than
    /// 1e-5 of volume); a failing subtraction leaves the body.
    void subtractRoofsCuttingBody(QelDbWall* wall, QzArray<Volumod::Body*>& bodies) override;
    bool isCutting() override;
    void pushCutting(bool cutting) override;
    void popCutting() override;
    void setCuttingBodyCache(bool active, bool clear) override;

    unsigned short objPriority(const KvDbObject* object) override;
    unsigned short objPriority(const KvDbObjectId& id) override;
    [[nodiscard]] Korv::ErrorStatus setObjPriority(KvDbObject* object, unsigned short priority) override;
    [[nodiscard]] Korv::ErrorStatus setObjPriority(const KvDbObjectId& id, unsigned short priority) override;
    bool hasUmbrella(const KvDbObject* object) override;
    bool hasUmbrella(const KvDbObjectId& id) override;
    [[nodiscard]] Korv::ErrorStatus setHasUmbrella(KvDbObject* object, bool umbrella) override;
    [[nodiscard]] Korv::ErrorStatus setHasUmbrella(const KvDbObjectId& id, bool umbrella) override;

    /// Drops the class relations of both engines of the working drawing and registers them anew:
    /// the relation engine's 19 pairs whose relation is on (none with ignore-all), the elevation
    /// engine's slab with roof, roof slab and mass element; then fills both caches. Nothing
    /// without settings.
    void updateRelations() override;
    bool getPrioritySettings(bool& ignoreAll, unsigned int masks[6]) override;
    void setPrioritySettings(bool ignoreAll, const unsigned int masks[6]) override;
    /// Whether bit 5 of the wall mask switches walls and mass elements apart; false without settings.
    bool isWallMassElemRelationOff() override;

    void applyRoofRepToDormer(const KvDbObjectId& masterRoofId, double masterRoofElevation,
                              const KvDbObjectId& dormerRoofId, const KvDbObjectIdArray& wallIds,
                              const KvDbObjectIdArray& windowIds) override;
    bool isGermanRepOn() override;
    void toggleGermanRep() override;
    [[nodiscard]] Korv::ErrorStatus setRepAccToGermanStd(const KvDbObjectIdArray& ids) override;
    [[nodiscard]] Korv::ErrorStatus removeRepAccToGermanStd(const KvDbObjectIdArray& ids) override;
    [[nodiscard]] Korv::ErrorStatus writeRoofRepData(const KvDbObjectIdArray& ids, double cutHeight,
                                                     const QelDbDispProps* props) override;
    /// Whether the set draws objects of the class (wall, mass element, member, roof, roof slab or
    /// slab) with the module's model representation of that class.
    bool hasPriorityModelRep(const KvDbObjectId& displaySet, const KvRxClass* objectClass) override;

    QelDbDispPropsMassElem* createMassElemPlanXDispProps() override;
    QelDbDispPropsRoofSlabPlan* createRoofSlabPlanDispProps() override;
    QelDbDispPropsRoof* createRoofDispProps() override;
    QelDbDispProps* createGermanRoofPlanDispProps() override;
    void copyDispPropsExtendedData(const KvDbObjectId& source, const KvDbObjectId& target) override;
    bool getDataAt(QelDbDispProps* props, int index, QelDispComp*& component) override;
    bool setDataAt(QelDbDispProps* props, int index, QelDispComp* component) override;
    std::wstring getCompNameAt(const QelDbDispProps* props, int index) override;
    void setOverrideConfigCutPlane(QelDbDispProps* props, bool overrideCut) override;
    void overrideConfigCutPlane(const QelDbDispProps* props, bool& overrideCut) override;
    void setCutPlaneHeight(QelDbDispProps* props, double height) override;
    void cutPlaneHeight(const QelDbDispProps* props, double& height) override;
    const QelDispCompEnt* heightLineProps(const QelDbDispProps* props, bool first) override;
    QelDispCompEnt* heightLineProps(QelDbDispProps* props, bool first) override;
    const QelDispCompEnt* aboveCutPlaneProps(const QelDbDispProps* props) override;
    QelDispCompEnt* aboveCutPlaneProps(QelDbDispProps* props) override;
    const QelDispCompEnt* cutPlaneProps(const QelDbDispProps* props) override;
    QelDispCompEnt* cutPlaneProps(QelDbDispProps* props) override;
    const QelDispCompEnt* belowCutPlaneProps(const QelDbDispProps* props) override;
    QelDispCompEnt* belowCutPlaneProps(QelDbDispProps* props) override;

    [[nodiscard]] Korv::ErrorStatus renameDictEntries(KvDbDatabase* db) override;
    bool hideQELReps() override;
    void setHideQELReps(bool hide) override;
    int getVersion() override;
    void getVersionHistory(QzArray<QzVarsVersionData>& history) override;
    void registerClassRelation(KvRxClass* cls, int client) override;
    void unRegisterClassRelation(KvRxClass* cls, int client) override;
    void styleCatalogName(std::wstring& name) override;
    void setStyleCatalogName(const std::wstring& name) override;
    void setCatalogFromDrawing(bool fromDrawing) override;
    bool catalogFromDrawing() override;

    /// The classes of the relation masks by index (wall, member, slab, roof, roof slab, mass
    /// element, stair); null for a class that is not registered.
    static KvRxClass* relationClass(int index);
};

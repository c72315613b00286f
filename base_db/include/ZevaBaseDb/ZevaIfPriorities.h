#pragma once
/// \file The display priorities service: implemented by ZevaPrioritiesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsPriorities". Look it up with
/// queryIfPriorities() (or zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities")); null
/// means the feature is not available.
///
/// Other modules call these operations through the virtual table by position, so the order of
/// the declarations below binds: new operations go at the end, never in between. Every default
/// answers as if the priorities module were not loaded.
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "volumod/Body.h"

class KvDbDatabase;
class KvDbObject;
class KvRxClass;
class QelDbDispProps;
class QelDbDispPropsMassElem;
class QelDbDispPropsRoof;
class QelDbDispPropsRoofSlabPlan;
class QelDbGeo;
class QelDbWall;
class QelDispComp;
class QelDispCompEnt;

class ZEVA_BASEDB_API ZevaIfPriorities : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfPriorities);

public:
    ZevaIfPriorities();
    ~ZevaIfPriorities() override;
    ZevaIfPriorities(const ZevaIfPriorities&) = delete;
    ZevaIfPriorities& operator=(const ZevaIfPriorities&) = delete;

    // ---- the engines' queues ----
    /// Queues the object in the working drawing's relation engine.
    virtual void markModified(const KvDbObjectId& id);
    /// Empties the queues of the relation and the elevation engine.
    virtual void resetModified();
    /// Works off the relation engine's queue (with a progress meter when asked), then the
    /// elevation engine's.
    virtual void processMessages(bool progress);
    /// Hands a changed object to the relation engine, then to the elevation engine.
    virtual void message(const KvDbObject* object);
    /// The number of objects in the relation engine's queue; 0 without the engine.
    virtual Korv::Int64 messageCount();
    /// The object's renovation classification changed.
    virtual void refurbModified(const KvDbObject* object, Korv::Int8 state);

    // ---- cutting ----
    /// Each body, last first, loses the object's cutting body (cutters of the listed classes
    /// only when the list is not empty; `key` names the member kind left out); a body that
    /// the cutting body does not really touch stays as it was.
    virtual void subtractCuttingBody(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies,
                                     const QzArray<KvRxClass*>& classes, const CString& key);
    virtual void subtractCuttingBody(const QelDbGeo* object, QzArray<Volumod::Body*>& bodies);
    /// Each present body (drawing coordinates) loses what the roofs that cut the wall take away.
    virtual void subtractRoofsCuttingBody(QelDbWall* wall, QzArray<Volumod::Body*>& bodies);
    /// The module-wide cutting switch (the top of its stack); false without the engine.
    virtual bool isCutting();
    /// Pushes a cutting wish and pops it again; body and extents computations push false.
    virtual void pushCutting(bool cutting);
    virtual void popCutting();
    /// Switches the module's cache of cutting bodies (with `clear` emptied).
    virtual void setCuttingBodyCache(bool active, bool clear);

    // ---- priorities and umbrella flags (on the object or its style) ----
    /// The object's display priority (the lower number cuts the higher); 0 by default.
    virtual unsigned short objPriority(const KvDbObject* object);
    virtual unsigned short objPriority(const KvDbObjectId& id);
    /// Stores the priority at the object's priority location; 0 and nothing stored by default.
    [[nodiscard]] virtual Korv::ErrorStatus setObjPriority(KvDbObject* object, unsigned short priority);
    [[nodiscard]] virtual Korv::ErrorStatus setObjPriority(const KvDbObjectId& id, unsigned short priority);
    /// Whether the object carries the umbrella flag; false by default.
    virtual bool hasUmbrella(const KvDbObject* object);
    virtual bool hasUmbrella(const KvDbObjectId& id);
    [[nodiscard]] virtual Korv::ErrorStatus setHasUmbrella(KvDbObject* object, bool umbrella);
    [[nodiscard]] virtual Korv::ErrorStatus setHasUmbrella(const KvDbObjectId& id, bool umbrella);

    // ---- relation settings ----
    /// Drops and registers again the class relations of the relation and elevation engines
    /// from the priorities settings, then refreshes the caches.
    virtual void updateRelations();
    /// The ignore-all switch and the masks of wall, structural member, slab, roof, roof slab
    /// and mass element (bit k of mask i: the relation between kinds i and k is off). False,
    /// the arguments untouched, when the settings cannot be read.
    virtual bool getPrioritySettings(bool& ignoreAll, unsigned int masks[6]);
    /// Stores them; the caller calls updateRelations afterwards.
    virtual void setPrioritySettings(bool ignoreAll, const unsigned int masks[6]);
    /// Whether the settings switch the relation between walls and mass elements off.
    virtual bool isWallMassElemRelationOff();

    // ---- German roof representation ----
    /// Gives a dormer's roof, walls and windows the roof representation of the master roof at
    /// its elevation; nothing when the master roof cannot be opened or has none.
    virtual void applyRoofRepToDormer(const KvDbObjectId& masterRoofId, double masterRoofElevation,
                                      const KvDbObjectId& dormerRoofId, const KvDbObjectIdArray& wallIds,
                                      const KvDbObjectIdArray& windowIds);
    virtual bool isGermanRepOn();
    virtual void toggleGermanRep();
    /// Marks the objects for, or frees them from, the German representation.
    [[nodiscard]] virtual Korv::ErrorStatus setRepAccToGermanStd(const KvDbObjectIdArray& ids);
    [[nodiscard]] virtual Korv::ErrorStatus removeRepAccToGermanStd(const KvDbObjectIdArray& ids);
    /// Writes the roof representation record of each object (3 for display properties of
    /// another class).
    [[nodiscard]] virtual Korv::ErrorStatus writeRoofRepData(const KvDbObjectIdArray& ids, double cutHeight,
                                                             const QelDbDispProps* props);
    /// Whether the display-representation set draws objects of the class with the module's
    /// model representation.
    virtual bool hasPriorityModelRep(const KvDbObjectId& displaySet, const KvRxClass* objectClass);

    // ---- the module's display properties ----
    virtual QelDbDispPropsMassElem* createMassElemPlanXDispProps();
    virtual QelDbDispPropsRoofSlabPlan* createRoofSlabPlanDispProps();
    virtual QelDbDispPropsRoof* createRoofDispProps();
    virtual QelDbDispProps* createGermanRoofPlanDispProps();
    /// Copies the display-properties extension record of one object onto another.
    virtual void copyDispPropsExtendedData(const KvDbObjectId& source, const KvDbObjectId& target);
    /// The German roof plan's components by index (0 to 8): `getDataAt` hands out a copy the
    /// caller owns and deletes, `setDataAt` takes a copy of the caller's component.
    virtual bool getDataAt(QelDbDispProps* props, int index, QelDispComp*& component);
    virtual bool setDataAt(QelDbDispProps* props, int index, QelDispComp* component);
    virtual std::wstring getCompNameAt(const QelDbDispProps* props, int index);
    /// The own cut plane of the mass-element and roof-slab plan display properties.
    virtual void setOverrideConfigCutPlane(QelDbDispProps* props, bool overrideCut);
    virtual void overrideConfigCutPlane(const QelDbDispProps* props, bool& overrideCut);
    virtual void setCutPlaneHeight(QelDbDispProps* props, double height);
    virtual void cutPlaneHeight(const QelDbDispProps* props, double& height);
    /// The first or second height-line component; null for other display properties.
    virtual const QelDispCompEnt* heightLineProps(const QelDbDispProps* props, bool first);
    virtual QelDispCompEnt* heightLineProps(QelDbDispProps* props, bool first);
    virtual const QelDispCompEnt* aboveCutPlaneProps(const QelDbDispProps* props);
    virtual QelDispCompEnt* aboveCutPlaneProps(QelDbDispProps* props);
    virtual const QelDispCompEnt* cutPlaneProps(const QelDbDispProps* props);
    virtual QelDispCompEnt* cutPlaneProps(QelDbDispProps* props);
    virtual const QelDispCompEnt* belowCutPlaneProps(const QelDbDispProps* props);
    virtual QelDispCompEnt* belowCutPlaneProps(QelDbDispProps* props);

    // ---- the drawing's settings ----
    /// Renames the dictionary entries of a drawing of the earlier product.
    [[nodiscard]] virtual Korv::ErrorStatus renameDictEntries(KvDbDatabase* db);
    /// The switch that hides the host framework's own representations; false without settings.
    virtual bool hideQELReps();
    virtual void setHideQELReps(bool hide);
    /// The filed version of the settings; -1 without them.
    virtual int getVersion();
    /// Their version history; left unchanged without them.
    virtual void getVersionHistory(QzArray<QzVarsVersionData>& history);
    /// Watches the class for a client (1 relation engine, 2 planes module, 3 elevation engine).
    virtual void registerClassRelation(KvRxClass* cls, int client);
    virtual void unRegisterClassRelation(KvRxClass* cls, int client);
    /// The style catalogue named in the settings; left unchanged without them.
    virtual void styleCatalogName(std::wstring& name);
    virtual void setStyleCatalogName(const std::wstring& name);
    virtual void setCatalogFromDrawing(bool fromDrawing);
    /// Whether the style catalogue comes from the drawing; false without settings.
    virtual bool catalogFromDrawing();
};

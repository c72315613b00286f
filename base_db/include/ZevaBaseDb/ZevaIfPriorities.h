#pragma once
/// \file The display priorities service: implemented by ZevaPrioritiesDb, attached to the
/// run-time class of its settings object "ZevaDbVarsPriorities". Look it up with
/// zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities"); null means the feature is not available.
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzVarsVersionData.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvdb/KvDbObjectId.h"
#include "volumod/Body.h"

class KvDbObject;
class QelDbWall;

class ZEVA_BASEDB_API ZevaIfPriorities : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfPriorities);

public:
    ZevaIfPriorities();
    ~ZevaIfPriorities() override;
    ZevaIfPriorities(const ZevaIfPriorities&) = delete;
    ZevaIfPriorities& operator=(const ZevaIfPriorities&) = delete;

    // The other operations of the priorities module are declared here by that module.
    // The framework calls these five; without the module the callers take their fallbacks.
    /// Operation 62: the filed version of the working drawing's priorities settings; -1 without them.
    virtual int getVarsVersion();
    /// Operation 63: their version history; left unchanged without them.
    virtual void getVarsVersionHistory(QzArray<QzVarsVersionData>& history);
    /// Has the drawing's priority relation manager, then its elevation manager, process their
    /// pending messages with the argument; nothing for a manager that does not exist (always
    /// without the module).
    virtual void processMessages(int argument);
    /// Operation 66: the style catalogue named in them; left unchanged without them.
    virtual void getStyleCatalogName(std::wstring& name);
    /// Operation 69: whether the style catalogue comes from them; false without them.
    virtual bool isStyleCatalogFromDrawing();
    /// The options page writes these; without the module they do nothing.
    virtual void setStyleCatalogName(const std::wstring& name);
    virtual void setCatalogFromDrawing(bool fromDrawing);
    virtual void setHideQELReps(bool hide);
    /// The relation settings: the ignore-all switch and the masks of wall,
    /// structural member, slab, roof, roof slab and mass element (bit k of mask
    /// i: the relation between kinds i and k is off). False, the arguments
    /// untouched, when they cannot be read (always without the module).
    virtual bool getRelationSettings(bool& ignoreAll, unsigned int masks[6]);
    /// Writes them; nothing without the module.
    virtual void setRelationSettings(bool ignoreAll, const unsigned int masks[6]);
    /// Drops and registers again the class relations of the relation and
    /// elevation engines from the priorities settings, then refreshes the
    /// caches; nothing by default.
    virtual void updateRelations();
    /// Renames the dictionary entries of a drawing of the earlier product.
    [[nodiscard]] virtual Korv::ErrorStatus renameDictEntries(KvDbDatabase* db);

    // The quantity adapters call these; the defaults answer as if the module were not loaded.
    /// The object's display priority (a higher number wins); 0 by default.
    virtual unsigned short objPriority(const KvDbObjectId& id);
    virtual unsigned short objPriority(const KvDbObject* object);
    /// Stores the object's display priority on the object that holds it (a member
    /// style holds its own), upgrading the open as needed; 0 and nothing stored by default.
    [[nodiscard]] virtual Korv::ErrorStatus setObjPriority(KvDbObject* object, unsigned short priority);
    /// Whether the working drawing's priorities settings switch the relation
    /// between walls and mass elements off; false by default and without settings.
    virtual bool isWallMassElemRelationOff();
    /// Each present body (drawing coordinates) loses what the roofs that cut the
    /// wall take away; nothing by default.
    virtual void subtractRoofsCuttingBody(QelDbWall* wall, QzArray<Volumod::Body*>& bodies);
    /// Switches the module's cache of cutting bodies (with `clear` emptied); nothing by default.
    virtual void setCuttingBodyCache(bool active, bool clear);

    // The dormer manager calls these; without the module they do nothing.
    /// Marks the object modified in the working drawing's relation engine, so that the display
    /// priorities are worked out again.
    virtual void markModified(const KvDbObjectId& id);
    /// Gives a dormer's roof, walls and windows the roof representation of the master roof at
    /// its elevation; nothing when the master roof cannot be opened or has none.
    virtual void applyRoofRepToDormer(const KvDbObjectId& masterRoofId, double masterRoofElevation,
                                      const KvDbObjectId& dormerRoofId, const KvDbObjectIdArray& wallIds,
                                      const KvDbObjectIdArray& windowIds);

    // The volume-room display asks this.
    /// The settings switch that hides the host framework's own representations;
    /// false by default and when the settings object cannot be opened.
    virtual bool hideQELReps();

    // The roof module asks these of a dormer roof.
    /// Whether the object (by pointer, open, or by id) carries the umbrella flag of its
    /// display-priority data; false by default.
    virtual bool hasUmbrella(const KvDbObject* object);
    virtual bool hasUmbrella(const KvDbObjectId& id);
};

#pragma once
/// \file The application object of the areas and quantities database
/// extension: start-up and registration, per-drawing set-up and saving,
/// external-reference identifiers, the command stack, the room update queue,
/// the label prefixes and the free-attribute indexes.
#include <list>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "ZevaBaseDb/ZevaDbModuleApp.h"

class ZevaIfAreasImp;

class ZEVA_QNTDB_API ZevaDbAppQuantities : public ZevaDbModuleApp {
public:
    /// Registers (add) or removes the relations through which area rooms hear
    /// of changes of their bounding objects.
    static void changeRoomRelations(KvDbDatabase* db, bool add);
    KV_DECLARE_MEMBERS(ZevaDbAppQuantities);
    static const wchar_t* moduleNameText() { return L"ZevaQuantitiesDb"; }

    ZevaDbAppQuantities();
    ~ZevaDbAppQuantities() override;

    static ZevaDbAppQuantities* getApp();

    // ---- start-up and registration ----
    [[nodiscard]] KvRx::AppRetCode initApp() override;
    [[nodiscard]] KvRx::AppRetCode exitApp() override;
    void getRequiredModules(QelRmCStringArray& modules) override;
    void registerClasses() override;
    [[nodiscard]] Korv::ErrorStatus registerServices() override;
    void unRegisterServices() override;
    /// The areas service attached to the settings class (null outside initApp..exitApp).
    ZevaIfAreasImp* areasService() const { return mAreasService; }

    // ---- per drawing ----
    [[nodiscard]] KvRx::AppRetCode initDwg() override;
    [[nodiscard]] KvRx::AppRetCode exitDwg() override;
    [[nodiscard]] KvRx::AppRetCode saveDwg() override;
    bool convertObjects();
    void updateRoomCollectionType();
    /// Removes the overrides between the first and the last of several display-
    /// properties overrides for one representation from room and group styles
    /// that have more than six overrides.
    void cleanUnusedDispPropsOverrides();

    // ---- display configurations (ZevaDbAppQuantitiesViews.cpp) ----
    /// The module's representation classes with the display system and the
    /// framework's model, plan and elevation views (the base is not called).
    void registerViews() override;
    void unRegisterViews() override;
    /// All display configurations of the working drawing: 124 without one, 3
    /// without the configuration dictionary.
    [[nodiscard]] Korv::ErrorStatus getAllDispConfigs(KvDbObjectIdArray& configs);
    /// The representations of `objectClass` that the display set holds, in the
    /// drawing's order: 15 without drawing, 3 when the set does not open.
    [[nodiscard]] Korv::ErrorStatus getAllViewsOnForObj(const KvRxClass* objectClass, const KvDbObjectId& set,
                                                        KvDbObjectIdArray& reps);
    /// The first representation of `objectClass` named `name` (`rep` unchanged
    /// when none): 15 without drawing, 137 when the class has no representation.
    [[nodiscard]] Korv::ErrorStatus getJnPlanDispRepForObj(const KvRxClass* objectClass, KvDbObjectId& rep,
                                                           const wchar_t* name);
    /// Switches the module's plan representations on in the plan display sets of
    /// the configurations, and the volume-room plan in the detailed plan sets.
    [[nodiscard]] Korv::ErrorStatus activateJnPlanInDispConfigs(const KvDbObjectIdArray& configs);

    // ---- external references ----
    /// Every record of the working drawing finds its objects in the attached
    /// drawings again (area rooms, room groups, floor areas, settings, labels,
    /// stored calculations, global areas records), and the stored quantity
    /// numbers are written into the attached objects.
    void updateXRefIds();
    /// Writes the stored quantity numbers of objects of attached drawings into those objects.
    void initXRefQntIds();
    /// Collects the quantity numbers of objects seen through references into the settings.
    void saveXRefQntIds();
    void updateDbVarsXRefIds();
    /// The stored building-part calculations of the working drawing and of its attached drawings.
    void updateBPCalculationXRefIds();
    /// The stored room calculations of the working drawing and of its attached drawings.
    void updateRoomCalculationXRefIds();
    void updateGlobalAreaRecordXRefIds();

    // ---- command stack and room update queue ----
    void setCommand(bool on) { mCommand = on; }
    bool command() const { return mCommand; }
    void pushCommand(const CString& name) { mCommands.Add(name); }
    void popCommand();
    const CString& pickCommand() const;
    int commandDepth() const { return static_cast<int>(mCommands.GetSize()); }
    /// 2 without the areas user interface, 23 when queued already.
    [[nodiscard]] Korv::ErrorStatus recordToUpdateAreaId(const KvDbObjectId& room);
    [[nodiscard]] Korv::ErrorStatus recordToUpdateFloorId(const KvDbObjectId& floorArea);
    [[nodiscard]] Korv::ErrorStatus updateAreas();
    /// What a changed area room asks for (its relation notification): queued
    /// while the command flag is set and the outermost command is none of
    /// "MOD" and "ZEVA_MODIFY"; 2 otherwise.
    [[nodiscard]] Korv::ErrorStatus roomChanged(const KvDbObjectId& room);
    int queuedRoomCount() const { return static_cast<int>(mRoomQueue.size()); }
    const KvDbObjectId& queuedFloorArea() const { return mFloorQueue; }
    void setNeedUpdateBeforeDraw(bool on);
    static bool needUpdateBeforeDraw();

    // ---- label prefixes ----
    static void readPrefixFromReg();
    CString LA() const { return mPrefixes[0]; }
    CString A() const { return mPrefixes[1]; }
    CString RA() const { return mPrefixes[2]; }
    CString UA() const { return mPrefixes[3]; }
    CString C() const { return mPrefixes[4]; }
    CString sector() const { return mPrefixes[5]; }
    CString enclosure() const { return mPrefixes[6]; }
    CString TLFF() const { return mPrefixes[7]; }
    CString TLUF() const { return mPrefixes[8]; }
    CString floorFinish() const { return mPrefixes[9]; }
    void setLA(CString v) { mPrefixes[0] = v; }
    void setA(CString v) { mPrefixes[1] = v; }
    void setRA(CString v) { mPrefixes[2] = v; }
    void setUA(CString v) { mPrefixes[3] = v; }
    void setC(CString v) { mPrefixes[4] = v; }
    void setSector(CString v) { mPrefixes[5] = v; }
    void setEnclosure(CString v) { mPrefixes[6] = v; }
    void setTLFF(CString v) { mPrefixes[7] = v; }
    void setTLUF(CString v) { mPrefixes[8] = v; }
    void setFloorFinish(CString v) { mPrefixes[9] = v; }

    // ---- free-attribute indexes ----
    [[nodiscard]] Korv::ErrorStatus generateFreeAttrIndex(int& index, bool rooms);
    [[nodiscard]] Korv::ErrorStatus removeFreeAttrIndex(const int& index, bool rooms);
    QzArray<int>& freeAttrIndexes(bool rooms) { return rooms ? mRoomIndexes : mGroupIndexes; }
    /// Rebuilds both index lists from the working drawing's rooms and groups;
    /// with `removeDuplicates` a room's repeated free attributes are dropped
    /// (the first stays). 124 without a working drawing.
    [[nodiscard]] Korv::ErrorStatus updateFreeAttrIndexesLists(bool removeDuplicates);

private:
    void unRegisterModuleClasses() override;
    bool mCommand = true;
    QzArray<CString> mCommands;
    std::list<KvDbObjectId> mRoomQueue;
    KvDbObjectId mFloorQueue;
    CString mPrefixes[10];
    QzArray<int> mRoomIndexes, mGroupIndexes;
    ZevaIfAreasImp* mAreasService = nullptr;
};

namespace zq {
/// The generation rule of free-attribute indexes: the smallest index from 0
/// to n-1 missing from the list (inserted at its position), else n appended.
ZEVA_QNTDB_API int takeFreeIndex(QzArray<int>& list);
} // namespace zq

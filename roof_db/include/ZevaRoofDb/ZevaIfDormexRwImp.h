#pragma once
/// \file The roof service as the roof module attaches it to the run-time class of the roof
/// settings while the module is loaded: the dormer operations of ZevaIfDormexImp and the
/// roof-window ones, which hand over to ZevaDbRoofWindow.
#include "ZevaRoofDb/ZevaIfDormexImp.h"

class ZevaDbRoofWindow;

class ZEVA_ROOFDB_API ZevaIfDormexRwImp : public ZevaIfDormexImp {
public:
    ZevaIfDormexRwImp();
    ~ZevaIfDormexRwImp() override;

    /// A roof window (exact class) becomes the current roof window, the current dormer left as
    /// it is; null clears both; anything else goes to the dormer test.
    KvDbObject* isDormer(KvDbObject* object) override;
    [[nodiscard]] Korv::ErrorStatus getRoofWindowsOfRoof(const KvDbObject* roof, KvDbObjectIdArray& ids,
                                                         bool byContourSettings, bool byRoomMaterialSettings,
                                                         bool byStates, bool allStates,
                                                         QzArray<unsigned short> states) override;
    bool getRoofWindowCutBodies(const KvDbObjectIdArray& ids, double thickness,
                                QzArray<Volumod::Body>& bodies) override;
    [[nodiscard]] Korv::ErrorStatus getRoofWindowPlanOutline(const KvDbObject* roofWindow,
                                                             QelGeProfile& profile) override;
    QelDbWindow* getHostWindow(const KvDbObject* roofWindow) override;
    KvDbObjectId getRoofWindowBlockId(KvDbDatabase* db = nullptr) override;
    KvDbObjectId getRoofWindowStyleId(const KvDbObject* roofWindow) override;
    [[nodiscard]] Korv::ErrorStatus setRoofWindowStyleId(KvDbObject* roofWindow, const KvDbObjectId& styleId) override;
    [[nodiscard]] Korv::ErrorStatus hasRoofWindowOpeningSides(const KvRxObject* roofWindow, bool& sides) override;
    [[nodiscard]] Korv::ErrorStatus getRoofWindowData(const KvDbObject* roofWindow, short& justify,
                                                      double& parapetDistance, double& headDistance, bool& fromParapet,
                                                      bool& free, bool& useDrawnSize, KvDbObjectId& styleId,
                                                      double& width, double& height, double& rise, bool& flipX,
                                                      bool& flipY, short& upperOpeningSide,
                                                      short& lowerOpeningSide) override;
    [[nodiscard]] Korv::ErrorStatus
    setRoofWindowData(KvDbObject* roofWindow, const short& justify, const double& parapetDistance,
                      const double& headDistance, const bool& fromParapet, const bool& free, const bool& useDrawnSize,
                      const KvDbObjectId& styleId, const double& width, const double& height, const double& rise,
                      const bool& flipX, const bool& flipY, const short& upperOpeningSide,
                      const short& lowerOpeningSide) override;
    [[nodiscard]] Korv::ErrorStatus getRoofWindowCutVolume(double& volume) override;
    [[nodiscard]] Korv::ErrorStatus convertRoofWindowToWindow(KvDbObject* blockRecord, KvDbObject* roofWindow,
                                                              KvDbObjectId& windowId) override;
    [[nodiscard]] Korv::ErrorStatus getRoofWindowMaterials(const KvDbObject* roofWindow, KvArray<int>& componentIndices,
                                                           KvDbObjectIdArray& materialIds) override;
    KvDbObject* createRoofWindowDispProps() override;

private:
    /// The roof window made current by isDormer (borrowed; null at first).
    ZevaDbRoofWindow* mCurrentRoofWindow = nullptr;
};

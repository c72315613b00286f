#pragma once
/// \file The display of volume rooms (mass groups carrying volume-room data):
/// the model draws the solid body and a location marker, the plan the body's
/// outline projected onto the XY plane and the framework's section; PlanMin is
/// the plan under a second view name.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "qelarch/QelDbDispRepMassGroup.h"

class QelDbMassGroup;

class ZEVA_QNTDB_API ZevaDbDispRepVolumeRoomModel : public QelDbDispRepMassGroup {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepVolumeRoomModel);
    ZevaDbDispRepVolumeRoomModel();
    ~ZevaDbDispRepVolumeRoomModel() override;
    static constexpr short kVersion = 80;
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }
    /// Text 8224 of the module.
    const wchar_t* viewTypeDisplayName() const override;
    /// The framework's properties with the body's by-material switch off and
    /// the marker shown.
    QelDbDispProps* createNewDispProps() const override;
    /// Body linetype from the symbol utilities and colour 245.
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;
    /// The mass group's location; 15 for another entity.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                  KvArray<int>& osnapModes, KvArray<int>& geomIds) const override;
    /// Exactly the index 0 and a non-zero offset move the mass group; else nothing.
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                     const KvGeVector3d& offset) const override;
    /// None.
    [[nodiscard]] Korv::ErrorStatus getStretchPoints(const QelDbEntity* entity,
                                                     KvArray<KvGePoint3d>& points) const override;
    /// 3 when the entity is no mass group.
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    void postDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbDispRepVolumeRoomPlan : public QelDbDispRepMassGroup {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepVolumeRoomPlan);
    ZevaDbDispRepVolumeRoomPlan();
    ~ZevaDbDispRepVolumeRoomPlan() override;
    static constexpr short kVersion = 80;
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }
    /// Text 8020 of the module.
    const wchar_t* viewTypeDisplayName() const override;
    /// Plan mass-group properties.
    KvRxClass* displayPropsClass() const override;
    /// The framework's properties with the body's by-material switch off.
    QelDbDispProps* createNewDispProps() const override;
    /// Body linetype from the symbol utilities and colour 245; marker hidden.
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;
    /// The mass group's location; 15 for another entity.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                  KvArray<int>& osnapModes, KvArray<int>& geomIds) const override;
    /// Exactly the index 0 and a non-zero offset move the mass group; else nothing.
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                     const KvGeVector3d& offset) const override;
    /// None.
    [[nodiscard]] Korv::ErrorStatus getStretchPoints(const QelDbEntity* entity,
                                                     KvArray<KvGePoint3d>& points) const override;
    /// The projected outline under the body component, then for a volume room
    /// the framework's plan step; nothing for an invalid group or a
    /// representation outside a drawing.
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbDispRepVolumeRoomPlanMin : public ZevaDbDispRepVolumeRoomPlan {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepVolumeRoomPlanMin);
    ZevaDbDispRepVolumeRoomPlanMin();
    ~ZevaDbDispRepVolumeRoomPlanMin() override;
    /// Text 8019 of the module.
    const wchar_t* viewTypeDisplayName() const override;
};

#pragma once
/// \file The display of virtual room boundaries: one line in the boundary's own
/// colour, linetype and lineweight at the start point's elevation, and three
/// grips (start, end, middle) that move an end or the whole line.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "qeldisplay/QelDbDispRep.h"

class ZEVA_QNTDB_API ZevaDbDispRepVB : public QelDbDispRep {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepVB);
    ZevaDbDispRepVB();
    ~ZevaDbDispRepVB() override;
    static constexpr short kVersion = 80;
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }
    KvRxClass* worksWith() const override;
    /// Text 8020 of the module.
    const wchar_t* viewTypeDisplayName() const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    /// Start, end (at the start's elevation) and middle; 15 for another entity.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                  KvArray<int>& osnapModes, KvArray<int>& geomIds) const override;
    /// Exactly one index: 0 the start, 1 the end, 2 both; anything else nothing.
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                     const KvGeVector3d& offset) const override;
    /// Start and end as stored; 15 for another entity.
    [[nodiscard]] Korv::ErrorStatus getStretchPoints(const QelDbEntity* entity,
                                                     KvArray<KvGePoint3d>& points) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
};

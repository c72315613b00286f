#pragma once
/// \file The display of quantity and surface labels: a leader from the label's
/// location to its text point, the number in the label text style, and a frame
/// around it; one grip at the text point that moves the label's offset. Labels
/// of structural members and roof windows place the text in world coordinates,
/// all others in the coordinate system of the labelled object.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvge/KvGeMatrix3d.h"
#include "qeldisplay/QelDbDispRep.h"

class ZevaDbQuantityId;

/// One drawing pass of a label, filled by preDraw.
class ZEVA_QNTDB_API ZevaDispRepTDataQuantityId : public QelDispRepTData {
public:
    ZQ_DECLARE_MEMBERS(ZevaDispRepTDataQuantityId);
    ZevaDispRepTDataQuantityId();
    ~ZevaDispRepTDataQuantityId() override;
    QelStreamKorv* labelStream = nullptr;
    const ZevaDbQuantityId* label = nullptr;
    KvGeMatrix3d ownerEcs;
    unsigned value = 0;
    double textHeight = 0.0;
};

class ZEVA_QNTDB_API ZevaDbDispRepQuantityId : public QelDbDispRep {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepQuantityId);
    ZevaDbDispRepQuantityId();
    ~ZevaDbDispRepQuantityId() override;
    static constexpr short kVersion = 80;
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }
    /// Set by the module; the next label of an object in a reference refreshes
    /// the reference data and clears it.
    static bool mbNeedUpdateBeforeDraw;
    /// "Quantity Display Rep".
    const wchar_t* displayName() const override;
    /// Text 8020 of the module.
    const wchar_t* viewTypeDisplayName() const override;
    KvRxClass* worksWith() const override;
    KvRxClass* transientDataType() const override;
    /// 3 when the object is no label; the labelled object's open status; the
    /// label text style's open status (the fallback height stored first).
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    /// The text's attachment for a leader along `leader` (plan direction): within 30 degrees of
    /// the x axis the text stands beside its end (6 left of it, 4 right), else above (8) or
    /// below (2). A leader at 30 degrees stands above or below, also when the last digits of site
    /// coordinates turn it a hair off that line.
    static int textAttachment(const KvGeVector3d& leader);
    /// The text point; 15 for an entity that is no label.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                  KvArray<int>& osnapModes, KvArray<int>& geomIds) const override;
    /// Moves the label offset (one grip, index 0; labels in world coordinates take any).
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                     const KvGeVector3d& offset) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbDispRepSurfaceId : public ZevaDbDispRepQuantityId {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepSurfaceId);
    ZevaDbDispRepSurfaceId();
    ~ZevaDbDispRepSurfaceId() override;
    /// "Surface Id Display Rep".
    const wchar_t* displayName() const override;
    KvRxClass* worksWith() const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
};

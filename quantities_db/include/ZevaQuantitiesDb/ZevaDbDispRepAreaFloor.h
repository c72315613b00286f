#pragma once
/// \file The plan representation of a floor area: the DIN 277 table of gross,
/// construction and net floor areas with its frame, and the solid hatches of
/// the outlines and rooms. The Min and Sketch classes draw alike and differ
/// only in class identity, names and their own version word in the drawing.
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "qeldisplay/QelDbDispRep.h"

class KvDbDwgFiler;
class KvDbDxfFiler;
class QelDbEntity;
class KvDbEntity;
class QelStreamKorv;
class ZevaDbFloorArea;
class ZevaDbAreaFloorStyle;
class ZevaDbDispFieldText;
class ZevaDbDispPropsAreaFloor;

/// What one drawing pass of a floor area needs from preparation to clean-up:
/// the stream, the floor area, its display properties and its style (the last
/// two opened for read by the preparation and closed by the clean-up). None
/// of them is owned.
class ZEVA_QNTDB_API ZevaDispRepTDataAreaFloor : public KvRxObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaDispRepTDataAreaFloor);
    ZevaDispRepTDataAreaFloor();
    ~ZevaDispRepTDataAreaFloor() override;

    QelStreamKorv* stream = nullptr;
    const ZevaDbFloorArea* floorArea = nullptr;
    const ZevaDbDispPropsAreaFloor* dispProps = nullptr;
    ZevaDbAreaFloorStyle* style = nullptr;
    /// The display properties the preparation opened (closed by the clean-up),
    /// and the new default properties drawn with when the drawing holds none
    /// (owned).
    ZevaDbDispPropsAreaFloor* openedDispProps = nullptr;
    std::unique_ptr<ZevaDbDispPropsAreaFloor> ownDispProps;
};

class ZEVA_QNTDB_API ZevaDbDispRepAreaFloor : public QelDbDispRep {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepAreaFloor);
    ZevaDbDispRepAreaFloor();
    ~ZevaDbDispRepAreaFloor() override;

    /// The version word every class of the family files.
    static constexpr short kVersion = 80;
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }

    /// Set while the module is loaded and whenever the module asks for it; the
    /// next floor area drawn refreshes the external-reference data and clears it.
    static bool mbNeedUpdateBeforeDraw;

    /// 16 null id, 46 another class (a proxy included); `rep` null on failure.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbDispRepAreaFloor*& rep, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);
    /// The same through the transaction manager of the id's drawing (3 without one).
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbDispRepAreaFloor*& rep, const KvDbObjectId& id,
                                                     KvDb::OpenMode mode, bool openErased = false);

    /// "Area Room Floor Display Rep" (Min: "Floor Area 2D-", Sketch: "Floor Area sketch").
    const wchar_t* displayName() const override;
    /// Texts 8020 (Min 8019, Sketch 8022) of the module.
    const wchar_t* viewTypeDisplayName() const override;
    KvRxClass* worksWith() const override;
    KvRxClass* transientDataType() const;
    KvRxClass* displayPropsClass() const override;

    /// The objects that may carry display-property overrides for `object`: a
    /// floor area and then its style, or a floor-area style alone; nothing for
    /// other objects.
    virtual void displayPropsLocations(const KvDbObject* object, KvArray<KvDbObjectId>& ids,
                                       QzArray<CString>& names) const;

    /// New floor-area display properties with the drawing's defaults and the
    /// default hatches; the caller owns them (null when they cannot be made).
    QelDbDispProps* createNewDispProps() const override;
    /// The hatches of new floor-area display properties: "SOLID" at the
    /// registry's hatch scale, one colour per hatch; other properties stay.
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;

    /// Drawing: only floor areas are drawn. `draw` prepares a pass (floor
    /// area, its style, the display properties of the floor area, else of
    /// its style, else of the drawing), draws the table, frame and hatches and
    /// closes what it opened.
    bool preDraw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    /// The preparation of one pass: 3 for an object that is not a floor area
    /// or whose style does not open (with a message on the command line).
    [[nodiscard]] Korv::ErrorStatus preDraw(const KvDbEntity* object, QelStreamKorv* stream,
                                            const QelDbDispProps* props, ZevaDispRepTDataAreaFloor& data) const;
    /// Draws what the preparation filled in; false when the drawing setup does not open.
    bool draw(QelStreamKorv* stream, ZevaDispRepTDataAreaFloor& data) const;
    /// Closes what the preparation opened.
    using QelDbDispRep::postDraw;
    void postDraw(QelStreamKorv* stream, ZevaDispRepTDataAreaFloor& data) const;

    /// A floor area has no grips and no stretch points.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                  KvArray<int>& osnapModes, KvArray<int>& geomIds) const override;
    [[nodiscard]] Korv::ErrorStatus getStretchPoints(const QelDbEntity* entity,
                                                     KvArray<KvGePoint3d>& points) const override;
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                     const KvGeVector3d& offset) const override;
    [[nodiscard]] Korv::ErrorStatus moveStretchPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                        const KvGeVector3d& offset) const override;

    /// No fields of their own in DXF: output only to filers other than files (a
    /// DXF file gets 2 and keeps the object with its filed data), input only when
    /// an existing object is modified (52).
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbDispRepAreaFloorMin : public ZevaDbDispRepAreaFloor {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepAreaFloorMin);
    ZevaDbDispRepAreaFloorMin();
    ~ZevaDbDispRepAreaFloorMin() override;
    const wchar_t* displayName() const override;
    const wchar_t* viewTypeDisplayName() const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbDispRepAreaFloorSketch : public ZevaDbDispRepAreaFloor {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepAreaFloorSketch);
    ZevaDbDispRepAreaFloorSketch();
    ~ZevaDbDispRepAreaFloorSketch() override;
    const wchar_t* displayName() const override;
    const wchar_t* viewTypeDisplayName() const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
};

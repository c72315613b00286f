#pragma once
/// \file The plan representation of room groups: the member rooms hatched, a
/// stamp of text lines in a frame on the group's start point, the stamp of the
/// room a drag points at outlined, and connection lines to the members' stamps.
/// The frame is kept in the drawing's grouping manager, where the connection
/// lines and the grips find the stamps again. Min and Sketch draw alike.
#include <map>
#include <utility>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "ZevaBaseDb/QzArray.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint2d.h"
#include "mfcx/CString.h"
#include "qeldisplay/QelDbDispRep.h"

class ZevaDbRoomGroup;
class ZevaDbDispFieldText;
class ZevaDbDispPropsRoomGroup;

/// Display order of a stamp field → (zero-based text number, text).
using ZevaGroupStampMap = std::map<short, std::pair<int, CString>>;

class ZEVA_QNTDB_API ZevaDispRepTDataAreaRoomGroup : public QelDispRepTData {
public:
    ZQ_DECLARE_MEMBERS(ZevaDispRepTDataAreaRoomGroup);
    ZevaDispRepTDataAreaRoomGroup();
    ~ZevaDispRepTDataAreaRoomGroup() override;
    QelStreamKorv* groupStream = nullptr;
    const ZevaDbRoomGroup* group = nullptr;
    const ZevaDbDispPropsRoomGroup* props = nullptr;
};

class ZEVA_QNTDB_API ZevaDbDispRepAreaRoomGroup : public QelDbDispRep {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepAreaRoomGroup);
    ZevaDbDispRepAreaRoomGroup();
    ~ZevaDbDispRepAreaRoomGroup() override;
    static constexpr short kVersion = 80;
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }
    /// Set by the module; the next group drawn refreshes the reference data.
    static bool mbNeedUpdateBeforeDraw;

    const wchar_t* displayName() const override;
    const wchar_t* viewTypeDisplayName() const override;
    KvRxClass* worksWith() const override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    /// The hatch of new overrides: colour 4, "ANSI31" at the user's hatch scale.
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;

    bool preDraw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    /// Draws one group; false without a settings object or grouping manager.
    bool drawGroup(QelStreamKorv* stream, const ZevaDbRoomGroup* group, const ZevaDbDispPropsRoomGroup* props) const;
    /// The member rooms hatched (always true).
    bool drawHatch(QelStreamKorv* stream, const ZevaDbRoomGroup* group, const ZevaDbDispPropsRoomGroup* props) const;
    /// Measures a text with its field and records it under the field's order.
    bool rectifyLayout(double& width, double& height, int number, ZevaGroupStampMap& texts, KvArray<short>& orders,
                       const CString& text, const ZevaDbDispFieldText* field, const ZevaDbRoomGroup* group,
                       const QelStreamKorv* stream) const;
    /// Draws one line at the cursor and moves it down the stamp.
    bool streamField(QelStreamKorv* stream, KvGePoint2d& cursor, double width, const CString& text,
                     const ZevaDbDispFieldText* field) const;
    /// The stamp texts of the group (number, description, areas, perimeter, free attributes).
    static QzArray<CString> stampTexts(const ZevaDbRoomGroup* group);

    [[nodiscard]] Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                  KvArray<int>& osnapModes, KvArray<int>& geomIds) const override;
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                     const KvGeVector3d& offset) const override;
    [[nodiscard]] Korv::ErrorStatus getStretchPoints(const QelDbEntity* entity,
                                                     KvArray<KvGePoint3d>& points) const override;
    [[nodiscard]] Korv::ErrorStatus moveStretchPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                        const KvGeVector3d& offset) const override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbDispRepAreaRoomGroupMin : public ZevaDbDispRepAreaRoomGroup {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepAreaRoomGroupMin);
    ZevaDbDispRepAreaRoomGroupMin();
    ~ZevaDbDispRepAreaRoomGroupMin() override;
    const wchar_t* displayName() const override;
    const wchar_t* viewTypeDisplayName() const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbDispRepAreaRoomGroupSketch : public ZevaDbDispRepAreaRoomGroup {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepAreaRoomGroupSketch);
    ZevaDbDispRepAreaRoomGroupSketch();
    ~ZevaDbDispRepAreaRoomGroupSketch() override;
    const wchar_t* displayName() const override;
    const wchar_t* viewTypeDisplayName() const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
};

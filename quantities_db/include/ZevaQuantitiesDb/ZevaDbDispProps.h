#pragma once
/// \file The display properties of area rooms, room groups and floor areas:
/// the stamp text fields, lines and hatches their plan representations draw
/// with, and the visibility test of one component.
#include <memory>
#include <string>
#include <vector>

#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaQntStatus.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

class KvDbDatabase;
class KvDbDxfFiler;
class KvDbObject;
class QelScaleInfo;

namespace zq {
/// The stamp text height of new display properties: "TextHeight" of the
/// settings section "AreaRoom\\DispProps" for the drawing, default 200 mm
/// (7.874015748031496 in imperial drawings), in drawing units.
ZEVA_QNTDB_API double registryTextHeight(KvDbDatabase* db);
/// A length of the settings section "AreaRoom\\DispProps" for the drawing:
/// the value `name` stored in millimetres (inches in imperial drawings), else
/// `millimetres` (divided by 25.4 in imperial drawings), in drawing units.
ZEVA_QNTDB_API double registryDispLength(KvDbDatabase* db, const wchar_t* name, double millimetres);
} // namespace zq

/// Whether a representation draws the component for the object: its own
/// visibility, and while the module-wide layer switch is on, its layer (other
/// than the drawing's layer "0") neither off nor frozen.
ZEVA_QNTDB_API bool isComponentVisible(const ZevaDbDispField* component, const KvDbObject* object);
ZEVA_QNTDB_API bool isComponentVisible(const QelDispCompHatch* component, const KvDbObject* object);

/// The display properties of area rooms: 13 fixed stamp fields, one field per
/// free attribute and the dissection label in the main list; five sub-area
/// fields; eight lines; two hatches; three switches.
class ZEVA_QNTDB_API ZevaDbDispPropsAreaRoom : public QelDbDispProps {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispPropsAreaRoom);
    static constexpr short kVersion = 6;
    /// Builds every component for the object's or the working drawing; throws
    /// 124 without either, 15 when the components cannot be made.
    ZevaDbDispPropsAreaRoom();
    ~ZevaDbDispPropsAreaRoom() override;

    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbDispPropsAreaRoom*& props, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbDispPropsAreaRoom*& props, const KvDbObjectId& id,
                                                     KvDb::OpenMode mode, bool openErased = false);

    /// Fixed stamp fields of a room, and of each of its sub-areas.
    static int defaultFieldCount() { return 13; }
    static int defaultSubAreasFieldCount() { return 5; }
    /// Stamp fields for free attributes (positions 13 to 13 + n - 1 of the main list).
    int freeAttrCount() const { return mFreeAttrCount; }

    bool noHatchBelowText() const { return mNoHatchBelowText; }
    void setNoHatchBelowTextFlag(bool v) { mNoHatchBelowText = v; }
    /// The story goes in front of the room's description / number.
    bool addStoryToName() const { return mAddStoryToName; }
    void setAddStoryToName(bool v) { mAddStoryToName = v; }
    bool addStoryToNumber() const { return mAddStoryToNumber; }
    void setAddStoryToNumber(bool v) { mAddStoryToNumber = v; }

    /// Position i of the main list (null outside it).
    ZevaDbDispFieldText* fieldPropsAt(int i) const;
    /// The last element of the main list.
    ZevaDbDispFieldText* dissectLabelProps() const;
    ZevaDbDispFieldText* subAreasPropsAt(int i) const;
    int fieldCount() const { return mFields.length(); }
    int subAreasFieldCount() const { return mSubFields.length(); }
    ZevaDbDispField* contourProps() const { return mContour.get(); }
    ZevaDbDispField* frameProps() const { return mFrame.get(); }
    ZevaDbDispField* connectionLineProps() const { return mConnection.get(); }
    ZevaDbDispField* dissectionProps() const { return mDissection.get(); }
    ZevaDbDispField* dissectionWarning() const { return mDissectionWarning.get(); }
    ZevaDbDispField* subAreaContourProps() const { return mSubContour.get(); }
    ZevaDbDispField* subAreaFrameProps() const { return mSubFrame.get(); }
    ZevaDbDispField* subAreaConnectionLineProps() const { return mSubConnection.get(); }
    QelDispCompHatch* hatchProps() const { return mHatch.get(); }
    QelDispCompHatch* subAreasHatchProps() const { return mSubHatch.get(); }

    /// A field for one more free attribute, before the dissection label; 35
    /// without a drawing.
    [[nodiscard]] Korv::ErrorStatus appendFreeProps();
    /// Removes the field of free attribute k; 3 for a number outside 0 to n - 1.
    [[nodiscard]] Korv::ErrorStatus removeFreeProps(int k);
    /// Binds the components' layers (and the hatches' linetypes) to the
    /// same-named records of the object's own drawing: 100 not open for write,
    /// 15 in no drawing.
    [[nodiscard]] Korv::ErrorStatus updateDataToRealDatabase();

    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }
    /// "Area Room Disp Props".
    void displayName(QelRmCString& name) const override;
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;

protected:
    /// The components in dialog order (49 entries for a new object).
    void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;

private:
    /// The drawing new fields are made for: the object's, else the working drawing.
    KvDbDatabase* targetDatabase() const;
    int mFreeAttrCount = 20;
    bool mNoHatchBelowText = true, mAddStoryToName = false, mAddStoryToNumber = false;
    QelDispCompList mFields, mSubFields;
    std::unique_ptr<ZevaDbDispField> mContour, mFrame, mConnection, mDissection, mDissectionWarning, mSubContour,
        mSubFrame, mSubConnection;
    std::unique_ptr<QelDispCompHatch> mHatch, mSubHatch;
};

/// The display properties of room groups: 6 fixed and 20 free-attribute
/// fields, frame, connection line and hatch.
class ZEVA_QNTDB_API ZevaDbDispPropsRoomGroup : public QelDbDispProps {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispPropsRoomGroup);
    static constexpr short kVersion = 5;
    /// Without any drawing the object gets no components.
    ZevaDbDispPropsRoomGroup();
    ~ZevaDbDispPropsRoomGroup() override;
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbDispPropsRoomGroup*& props, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbDispPropsRoomGroup*& props, const KvDbObjectId& id,
                                                     KvDb::OpenMode mode, bool openErased = false);
    /// Fixed stamp fields of a room group.
    static int defaultFieldCount() { return 6; }
    /// Always 20.
    int freeAttrCount() const { return 20; }
    ZevaDbDispFieldText* fieldPropsAt(int i) const;
    int fieldCount() const { return mFields.length(); }
    ZevaDbDispField* frameProps() const { return mFrame.get(); }
    ZevaDbDispField* connectionLineProps() const { return mConnection.get(); }
    QelDispCompHatch* hatchProps() const { return mHatch.get(); }

    /// 100 not open for write, 15 in no drawing.
    [[nodiscard]] Korv::ErrorStatus updateDataToRealDatabase();
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }
    /// "Room Group Disp Props".
    void displayName(QelRmCString& name) const override;
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;

protected:
    void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;

private:
    QelDispCompList mFields;
    std::unique_ptr<QelDispCompHatch> mHatch;
    std::unique_ptr<ZevaDbDispField> mFrame, mConnection;
};

/// The display properties of floor areas: 15 stamp fields (alignment 5), 19
/// hatches (gross, construction and net floor area, six usage types, ten net
/// floor area divisions) and the frame.
class ZEVA_QNTDB_API ZevaDbDispPropsAreaFloor : public QelDbDispProps {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispPropsAreaFloor);
    static constexpr short kVersion = 3;
    /// Without any drawing the object gets no components.
    ZevaDbDispPropsAreaFloor();
    ~ZevaDbDispPropsAreaFloor() override;
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbDispPropsAreaFloor*& props, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbDispPropsAreaFloor*& props, const KvDbObjectId& id,
                                                     KvDb::OpenMode mode, bool openErased = false);
    static int defaultFieldCount() { return 15; }
    static int defaultHatchCount() { return 19; }
    ZevaDbDispFieldText* fieldPropsAt(int i) const;
    QelDispCompHatch* hatchPropsAt(int i) const;
    int fieldCount() const { return mFields.length(); }
    int hatchCount() const { return mHatches.length(); }
    ZevaDbDispField* frameProps() const { return mFrame.get(); }

    /// 100 not open for write, 15 in no drawing.
    [[nodiscard]] Korv::ErrorStatus updateDataToRealDatabase();
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }
    /// "Floor Area Disp Props".
    void displayName(QelRmCString& name) const override;
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;

protected:
    void appendExtraComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;

private:
    QelDispCompList mFields, mHatches;
    std::unique_ptr<ZevaDbDispField> mFrame;
};

#pragma once
/// \file The plan representations of area rooms (full, reduced "Min" and
/// "Sketch", all drawing alike), the transient data of one drawing pass and
/// the stamp layout records the drawing fills.
///
/// Where the members live:
///  - ZevaDbDispRepAreaRoom.cpp: class look-ups, names, display-properties
///    class and locations, new properties and their override defaults,
///    filing, open, preDraw / postDraw and the drawing pass;
///  - ZevaDbDispRepAreaRoomGrips.cpp: grips and stretch points;
///  - ZevaDbDispRepAreaRoomText.cpp: rectifyLayout, streamField,
///    streamLabels, subtractRing;
///  - ZevaDbDispRepAreaRoomDraw.cpp: draw, which hands the pass to the room
///    plan drawing (ZevaAreaRoomPlan.h; stamp texts in
///    ZevaAreaRoomStampTexts.h, geometry in ZevaAreaRoomDrawSupport.h).
#include <map>
#include <utility>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

class KvDbDxfFiler;
class KvGiTextStyle;
class QelDbDispProps;
class QelDbEntity;
class QelDbVarsDwgSetup;
class QelStreamKorv;
class ZevaDbAreaRoom;
class ZevaDbAreaRoomStyle;
class ZevaDbDispPropsAreaRoom;
class ZevaDbDispFieldText;

/// What one drawing pass of an area room works with. It neither opens nor
/// closes anything itself: preDraw fills it, postDraw closes the properties
/// and the style. Copies share the pointers.
class ZEVA_QNTDB_API ZevaDispRepTDataAreaRoom : public KvRxObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaDispRepTDataAreaRoom);
    ZevaDispRepTDataAreaRoom();
    ZevaDispRepTDataAreaRoom(const ZevaDispRepTDataAreaRoom& other);
    ZevaDispRepTDataAreaRoom& operator=(const ZevaDispRepTDataAreaRoom& other);
    ~ZevaDispRepTDataAreaRoom() override;

    QelStreamKorv* stream = nullptr;      ///< not owned
    ZevaDbAreaRoom* room = nullptr;       ///< the pass's entity, not owned
    QelDbDispProps* dispProps = nullptr;  ///< open for read while drawing
    ZevaDbAreaRoomStyle* style = nullptr; ///< open for read while drawing
};

/// Display order -> (field index, text) of the measured stamp fields.
typedef std::map<int, std::pair<int, CString>> ZevaStampFieldMap;

/// One stamp under construction: its size, the measured fields, the orders
/// in measuring order (sorted once the stamp is complete), the frame ring and
/// the origin of the first text line.
struct ZEVA_QNTDB_API ZevaAreaRoomStampLayout {
    double width = 0.0;
    double height = 0.0;
    ZevaStampFieldMap fields;
    KvArray<int> orders;
    QelGeRing frame;
    KvGePoint3d origin;
};

class ZEVA_QNTDB_API ZevaDbDispRepAreaRoom : public QelDbDispRep {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepAreaRoom);
    ZevaDbDispRepAreaRoom();
    ~ZevaDbDispRepAreaRoom() override;

    /// True when the module loads; the areas application sets it when
    /// external-reference data must be refreshed before rooms are drawn, the
    /// drawing clears it after the refresh.
    static bool mbNeedUpdateBeforeDraw;

    /// 16 null id, 46 an object that is not an area-room representation,
    /// else the host's open status; `out` stays null on every failure.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbDispRepAreaRoom*& out, const KvDbObjectId& id,
                                                KvDb::OpenMode mode, bool openErased = false);
    /// The same through the drawing's transaction manager (3 without one).
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbDispRepAreaRoom*& out, const KvDbObjectId& id,
                                                     KvDb::OpenMode mode, bool openErased = false);

    // ---- names and classes ---------------------------------------------------------
    const wchar_t* displayName() const override;
    /// Module texts 8020 (full), 8019 (Min), 8022 (Sketch); the host's own
    /// view-type name ("Plan") stays as registered.
    using QelDbDispRep::viewTypeDisplayName;
    virtual void viewTypeDisplayName(QelRmCString& name) const;
    KvRxClass* worksWith() const override;
    KvRxClass* displayPropsClass() const override;
    virtual short QelBirthVersion() const { return 20; }
    virtual short QelCurrentVersion() const { return 80; }
    /// The objects that may carry overrides: a room and its style, or a style.
    virtual void displayPropsLocations(KvDbObject* object, KvArray<KvDbObjectId>& ids, QelRmCStringArray& names) const;
    /// Null when the new properties cannot be made.
    QelDbDispProps* createNewDispProps() const override;
    /// Room and sub-area hatch "ANSI31" at the per-user hatch scale, red
    /// dissection warning; other property classes are left alone.
    /// The per-user hatch scale ("AreaRoom\\DispProps", "HatchScale") in units
    /// of the drawing: 30 mm, or 30/25.4 inches in an imperial drawing.
    static double hatchScale(KvDbDatabase* db);
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;

    // ---- filing -----------------------------------------------------------------------
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    /// 52 recorded and returned when the filer's framework check refuses.
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    /// 2 without writing for a DXF file (the object travels in it with its filed
    /// data); other filers get the framework's groups.
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

    // ---- grips and stretch points (always eOk) ---------------------------------------
    [[nodiscard]] Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                  KvArray<int>& osnapModes, KvArray<int>& geomIds) const override;
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                     const KvGeVector3d& offset) const override;
    [[nodiscard]] Korv::ErrorStatus getStretchPoints(const QelDbEntity* entity,
                                                     KvArray<KvGePoint3d>& points) const override;
    [[nodiscard]] Korv::ErrorStatus moveStretchPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                        const KvGeVector3d& offset) const override;

    // ---- drawing pass -------------------------------------------------------------------
    /// The run-time class of the pass data.
    virtual KvRxClass* transientDataType() const;
    /// Fills the pass data: room (3 for another entity), its style (3 with a
    /// message when it cannot be opened), stream, display properties in force.
    [[nodiscard]] virtual Korv::ErrorStatus preDraw(QelStreamKorv* stream, ZevaDispRepTDataAreaRoom& data) const;
    /// Draws hatch, contour, stamp, sub-areas and dissection; false when the
    /// settings or the drawing setup cannot be opened.
    virtual bool draw(QelStreamKorv* stream, ZevaDispRepTDataAreaRoom& data) const;
    /// Closes and clears the display properties and the style of the pass.
    virtual void postDraw(QelStreamKorv* stream, ZevaDispRepTDataAreaRoom& data) const;
    /// The host's drawing protocol: the whole pass runs in draw.
    bool preDraw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    void postDraw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;

    // ---- stamp texts, dissection labels, cut-outs ------------------------------------------
    /// Measures one stamp field into the layout record (`layoutMode` is the
    /// field index + 1); `byLine` as the stamp draws it: a new line at every
    /// "|" (see zq::stampFieldLines). False (nothing recorded) without a field,
    /// for an invisible one, or without a text style.
    bool rectifyLayout(double& maxWidth, double& totalHeight, int layoutMode, ZevaStampFieldMap& fields,
                       KvArray<int>& orders, CString text, const ZevaDbDispFieldText* field, const KvDbEntity* room,
                       const QelStreamKorv* stream, bool byLine) const;
    /// Draws one stamp line and moves the anchor to the next line; false only
    /// when no text style can be had.
    bool streamField(QelStreamKorv* stream, KvGePoint3d& anchor, double width, CString text,
                     const ZevaDbDispFieldText* field) const;
    /// Labels every edge of the pieces with its length and keeps the area's
    /// dissection layout lists in step with the edges.
    void streamLabels(ZevaDispRepTDataAreaRoom data, QelDbVarsDwgSetup* setup, const QelGeProfile& pieces,
                      const ZevaDbDispFieldText* field, const KvGeMatrix3d& xform, KvArray<KvGePoint3d>& positions,
                      QzArray<KvGeMatrix3d>& labelMats, QzArray<KvGeMatrix3d>& rotMats, KvArray<KvGePoint2d>& starts,
                      KvArray<KvGePoint2d>& ends, bool& changed, bool drawTexts, bool mirrored) const;
    /// Cuts the ring (oriented counter-clockwise, then transformed) out of the
    /// profile; the profile stays as it was when the subtraction yields nothing.
    void subtractRing(QelGeProfile& profile, const QelGeRing& ring, const KvGeMatrix3d& xform) const;
    /// The text style of a stamp field: its font file, else the room text
    /// style, else the drawing's current one; size and x scale of the field.
    /// False when none loads.
    static bool fieldTextStyle(const ZevaDbDispFieldText* field, KvGiTextStyle& style);
    /// A suffix of the per-user section "Areas_Room" (defaults "AREAS_ROOM"),
    /// else the module text `defaultText`; every "$" becomes a blank.
    static CString roomSuffix(const wchar_t* valueName, int defaultText);

    // ---- room drawing ---------------------------------------------------------------------
    /// Whether the stream is one of the host's special streams (intersection,
    /// object snap and its cache, curves, body collection): exact class.
    static bool isSpecialStream(const QelStreamKorv* stream);
};

class ZEVA_QNTDB_API ZevaDbDispRepAreaRoomMin : public ZevaDbDispRepAreaRoom {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepAreaRoomMin);
    ZevaDbDispRepAreaRoomMin();
    ~ZevaDbDispRepAreaRoomMin() override;
    const wchar_t* displayName() const override;
    using ZevaDbDispRepAreaRoom::viewTypeDisplayName;
    void viewTypeDisplayName(QelRmCString& name) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbDispRepAreaRoomSketch : public ZevaDbDispRepAreaRoom {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispRepAreaRoomSketch);
    ZevaDbDispRepAreaRoomSketch();
    ~ZevaDbDispRepAreaRoomSketch() override;
    const wchar_t* displayName() const override;
    using ZevaDbDispRepAreaRoom::viewTypeDisplayName;
    void viewTypeDisplayName(QelRmCString& name) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
};

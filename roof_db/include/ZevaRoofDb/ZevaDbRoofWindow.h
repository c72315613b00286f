#pragma once
/// \file The roof window: a window set into a roof, roof slab or composite roof, placed by its
/// parapet or head distance, left, centre or right justified. It files its own placement and size;
/// whenever a host window is needed (to draw it, to cut its roof, for its materials) it builds a
/// temporary one from the two prototype windows that the drawing keeps in one anonymous block,
/// puts it into the roof face and releases it after use.
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelbase/QelDbGeo.h"
#include "volumod/Body.h"

class QelDbWindow;
class KvDbBlockTableRecord;
class QelDbDictRecord;
class QelGeProfile;

class ZEVA_ROOFDB_API ZevaDbRoofWindow : public QelDbGeo {
public:
    ZR_DECLARE_MEMBERS(ZevaDbRoofWindow);
    /// The class version filed now: 2 added the rise, 3 the flip switches.
    static constexpr short kVersion = 3;
    /// Set, the next access to the prototype windows renews their display overrides (and clears
    /// the switch).
    static bool resetOverrides;

    ZevaDbRoofWindow();
    /// Takes location, axes, style, size and rise from the window (not in a drawing) and deletes it.
    explicit ZevaDbRoofWindow(QelDbWindow* window);
    ZevaDbRoofWindow(const ZevaDbRoofWindow& other);
    ZevaDbRoofWindow& operator=(const ZevaDbRoofWindow& other);
    ~ZevaDbRoofWindow() override;
    /// The host's copy, then the roof window's own fields; 3 when the source is no roof window.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;

    /// 0 the location is the left edge, 1 the centre, 2 the right edge.
    short justify() const {
        assertReadEnabled();
        return mJustify;
    }
    void setJustify(short j) {
        assertWriteEnabled();
        mJustify = j;
    }
    double parapetDist() const {
        assertReadEnabled();
        return mParapetDist;
    }
    void setParapetDist(double d) {
        assertWriteEnabled();
        mParapetDist = d;
    }
    double headDist() const {
        assertReadEnabled();
        return mHeadDist;
    }
    void setHeadDist(double d) {
        assertWriteEnabled();
        mHeadDist = d;
    }
    /// True: the location marks the lower edge and the parapet distance governs; false: the
    /// upper edge and the head distance.
    bool fromParapet() const {
        assertReadEnabled();
        return mFromParapet;
    }
    void setFromParapet(bool on) {
        assertWriteEnabled();
        mFromParapet = on;
    }
    bool free() const {
        assertReadEnabled();
        return mFree;
    }
    void setFree(bool on) {
        assertWriteEnabled();
        mFree = on;
    }
    /// The cut of the roof opening's upper and lower side: 0 square to the window, 1 plumb,
    /// 2 level.
    short opUppSide() const {
        assertReadEnabled();
        return mOpUppSide;
    }
    void setOpUppSide(short s) {
        assertWriteEnabled();
        mOpUppSide = s;
    }
    short opLowSide() const {
        assertReadEnabled();
        return mOpLowSide;
    }
    void setOpLowSide(short s) {
        assertWriteEnabled();
        mOpLowSide = s;
    }
    bool useDrawnSize() const {
        assertReadEnabled();
        return mUseDrawnSize;
    }
    void setUseDrawnSize(bool on) {
        assertWriteEnabled();
        mUseDrawnSize = on;
    }
    bool flipX() const {
        assertReadEnabled();
        return mFlipX;
    }
    void setFlipX(bool on) {
        assertWriteEnabled();
        mFlipX = on;
    }
    bool flipY() const {
        assertReadEnabled();
        return mFlipY;
    }
    void setFlipY(bool on) {
        assertWriteEnabled();
        mFlipY = on;
    }
    virtual double width() const {
        assertReadEnabled();
        return mWidth;
    }
    virtual double height() const {
        assertReadEnabled();
        return mHeight;
    }
    virtual double rise() const {
        assertReadEnabled();
        return mRise;
    }
    [[nodiscard]] virtual Korv::ErrorStatus setWidth(double w);
    [[nodiscard]] virtual Korv::ErrorStatus setHeight(double h);
    [[nodiscard]] virtual Korv::ErrorStatus setRise(double r);
    /// The window style (the object's classifying style: one and the same id).
    KvDbObjectId styleId() const {
        assertReadEnabled();
        return QelDbGeo::styleId();
    }
    [[nodiscard]] Korv::ErrorStatus setStyleId(const KvDbObjectId& id);
    KvDbObjectId getClassifyingStyleId() const { return styleId(); }
    [[nodiscard]] Korv::ErrorStatus setClassifyingStyleId(const KvDbObjectId& id) { return setStyleId(id); }
    /// The window style, open in `mode` (null when it does not open); the caller closes it.
    QelDbDictRecord* openStyle(KvDb::OpenMode mode) const;
    /// The style's frame width and depth; 0 when the style does not open.
    virtual double frameWidth() const;
    virtual double frameDepth() const;

    /// The roof the window's anchor refers to; null without such an anchor.
    KvDbObjectId masterRoofId() const;
    /// LIST's lines of the roof window: the roof it sits in, where it stands, its width, height
    /// and rise (ZevaDbRoofWindow.cpp).
    void list(std::vector<std::wstring>& lines) const override;
    /// The coordinate system the host window stands in: the entity's own one with its location as
    /// origin, set back into the roof by the frame depth, to the window's left edge by its
    /// justification and, placed by its head, down to its sill (with the cut of its upper side
    /// through the roof's thickness). Left as it is without a master roof.
    void getUpdatedEcs(KvGeMatrix3d& out) const;
    /// A new temporary host window (not in a drawing; the caller deletes it): the main window, or
    /// with `frame` the frame window. Null without prototypes.
    QelDbWindow* getQelWindow(bool frame) const;
    QelDbWindow* getQelWindowFrame() const { return getQelWindow(true); }
    /// The main window's cut body for `value` (its depth) in the roof window's own coordinates;
    /// left empty without a temporary window.
    virtual void getCutBody(Volumod::Body& body, double value, bool flag) const;
    /// The main window's cut profile (the caller owns it); null without a temporary window.
    virtual QelGeProfile* getCutProfile(double value, bool flag1, bool flag2) const;

    /// The solid of the frame window, in the roof window's own coordinates (2 without one).
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;
    /// Materials through the temporary windows: 82 (read) or 83 (write) without one.
    [[nodiscard]] Korv::ErrorStatus getMaterialComponents(KvArray<int>& indices, QelRmCStringArray& names,
                                                          KvDbObjectIdArray& materials) const override;
    [[nodiscard]] Korv::ErrorStatus setMaterialComponents(const KvArray<int>& indices,
                                                          const KvDbObjectIdArray& materials) override;
    /// The text 8300 of the module's resources.
    void displayName(std::wstring& text) const;
    static const wchar_t* getLayerKey() { return L"ROOFWINDOW"; }
    bool layerKey(std::wstring& key) const override;
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }

    /// MOVE and COPY apply the translation only; MIRROR stores the matrix as the manager's
    /// placement matrix and, without a roof in the selection, places the window at the mirror
    /// image of its right end. Other commands transform as the base does.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// Base scaling, then style, size, rise and location from the scaled main window.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;

    /// The prototype block of the working drawing (kept in its roof settings): made with its two
    /// prototype windows when there is none. Null when the document lock is refused or there are
    /// no roof settings.
    static KvDbObjectId getQelWindowsBlockId();
    /// The prototype block of the drawing (the working drawing when null), made with its two
    /// prototype windows when the roof settings hold none or it is gone (the settings then tell
    /// the earlier product's settings). 3 without a drawing or roof settings, else the status of
    /// making the block.
    [[nodiscard]] static Korv::ErrorStatus hostWindowBlock(KvDbDatabase* db, KvDbObjectId& blockId);

    /// The solids the roof windows cut out of their roofs, one per window that opens and has an
    /// opening face, in the order of the ids: the opening swept 1.15 x `thickness` into the roof
    /// (square to the window, or with a plumb (1) or level (2) lower or upper side), set back by
    /// the frame depth and, on a composite roof, trimmed to the roof's body. With `lift` the
    /// cut reaches that far out of the roof as well, its sides drawn on in their own planes, and
    /// is not trimmed, so that a roof face a hair off the window's plane is cut through and
    /// keeps no sheet over the hole. `bodies` is emptied first. False for an empty list, else true
    /// however many bodies were made.
    static bool getRoofWindowCutBodies(const KvDbObjectIdArray& ids, double thickness, QzArray<Volumod::Body>& bodies,
                                       double lift = 0.0);
    /// The volume the window cuts out of its roof, exactly as deep as the roof: 335 without a
    /// window. `current` is closed and reopened in the same mode (the host keeps its address).
    [[nodiscard]] static Korv::ErrorStatus getRoofWindowCutVolume(ZevaDbRoofWindow*& current, double& volume);
    /// The plan outline of the window's cut (world x and y): the cut body's face deepest in the
    /// roof, seen from above, as one ring; empty when the window makes no body. 46 for an object
    /// that is no roof window.
    [[nodiscard]] static Korv::ErrorStatus getRoofWindowPlanOutline(const KvDbObject* object, QelGeProfile& profile);

    /// A plain host window like the one this roof window wraps (not in a drawing; the caller owns
    /// it): defaults of this window's drawing, its style, size and rise, the prototype switch of
    /// its main window. Null when no temporary window can be built.
    QelDbWindow* getHostWindow() const;
    /// Puts a plain host window in place of this roof window into the block (upgraded to write when
    /// it is open for read): placed in this window's coordinate system with its style, size, rise,
    /// colour, layer, linetype and line weight, tied to the roof by a reference anchor carrying the
    /// roof's coordinate system. This roof window is left as it is. 3 for a null block, else the
    /// status of the upgrade or of appending (then nothing is added).
    [[nodiscard]] Korv::ErrorStatus convertToWindow(KvDbBlockTableRecord* block, KvDbObjectId& windowId) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

protected:
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;
    /// The frame (`frame`) or main prototype, open for read (the caller closes it); null when the
    /// block is missing or holds fewer than two entities.
    static QelDbWindow* getPolymorphWindow(bool frame);
    /// Gives a prototype (open for write, in the drawing) an override of each host window
    /// representation of the working drawing: variant 1 shows the frame and hides the rest,
    /// variant 0 the reverse (the first prototype carries variant 0, the second variant 1).
    static void setOverrides(QelDbWindow* window, bool variant);
    /// Moves the main window to the middle of the frame's depth: 3 when the style does not open.
    [[nodiscard]] Korv::ErrorStatus setFrameLocation(QelDbWindow* window) const;
    void setRoofWindowFrom(const QelDbWindow* window);
    void calcQelEcs(KvGeMatrix3d& m) const;

private:
    void assign(const ZevaDbRoofWindow& other);

    short mJustify = 0;
    double mParapetDist = 0.0;
    double mHeadDist = 0.0;
    bool mFromParapet = true;
    bool mFree = false;
    short mOpUppSide = 0;
    short mOpLowSide = 0;
    bool mUseDrawnSize = false;
    double mWidth = 0.0;
    double mHeight = 0.0;
    double mRise = 0.0;
    bool mFlipX = false;
    bool mFlipY = false;
};

#pragma once
/// \file Display components: the line work, hatches and blocks a display
/// representation draws with, and the ordered list that files them.
///
/// Every property has a getter and a setter that returns a status. Setters
/// refuse (3, the component unchanged) values outside a property's range and
/// otherwise store the value; components belong to their display properties,
/// whose write open the caller holds while changing them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeVector3d.h"
#include "kvrx/KvRxObject.h"

class KvDbAuditInfo;
class KvDbDatabase;
class KvDbDwgFiler;
class KvDbObject;

/// A property with a getter `GET` and a setter `SET` that stores any value.
#define QEL_DISP_PROPERTY(TYPE, GET, SET, MEMBER, INIT)                                                                \
public:                                                                                                                \
    TYPE GET() const { return MEMBER; }                                                                                \
    [[nodiscard]] Korv::ErrorStatus SET(TYPE value) {                                                                  \
        MEMBER = value;                                                                                                \
        return Korv::eOk;                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    TYPE MEMBER = INIT;

/// One display component: its name, visibility, layer, colour, linetype,
/// lineweight, linetype scale and two switches (taken from the style; locked
/// against edits of the object). Kinds are run-time classes with a creation
/// function, filed by class name.
class KV_EXPORT QelDispComp : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelDispComp);
    QelDispComp();
    QelDispComp(const QelDispComp&) = default;
    QelDispComp(const wchar_t* name, int colorIndex = 256);
    ~QelDispComp() override;
    /// The class name filed with the component ("QelDispComp", "QelDispCompEnt" ...).
    const wchar_t* kindName() const { return isA() ? isA()->name() : L"QelDispComp"; }
    QelDispComp* clone() const override { return new QelDispComp(*this); }
    virtual void dwgOut(KvDbDwgFiler* filer) const;
    virtual void dwgIn(KvDbDwgFiler* filer);

    const std::wstring& name() const { return mName; }
    [[nodiscard]] Korv::ErrorStatus setName(const wchar_t* name);
    /// The colour's index (256 by layer, 0 by block; a true colour's nearest index).
    int colorIndex() const { return mColor.colorIndex(); }
    /// 0 to 257 (7 otherwise).
    [[nodiscard]] Korv::ErrorStatus setColorIndex(int index);
    const KvCmColor& color() const { return mColor; }
    [[nodiscard]] Korv::ErrorStatus setColor(const KvCmColor& color);
    double linetypeScale() const { return mLinetypeScale; }
    /// 3 for a scale not above 0.
    [[nodiscard]] Korv::ErrorStatus setLinetypeScale(double scale);

    /// Creates an empty component of a filed kind (a registered class derived from
    /// QelDispComp); null for an unknown kind.
    static QelDispComp* createByKind(const std::wstring& kindName);

    /// The component's standard values for a drawing: visible, by layer, the
    /// layer the object is on, default linetype, lineweight and scale; the
    /// name and the two switches stay. Derived kinds add theirs.
    [[nodiscard]] virtual Korv::ErrorStatus setToStandard(KvDbDatabase* db);
    /// Copies every property of another display component (3 for an object
    /// that is not one; nothing changes then).
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// The drawing's layer "0" (null without drawing).
    static KvDbObjectId layerZeroId(KvDbDatabase* db);
    /// Checks the layer and linetype the component names against the drawing of `owner`:
    /// one that is erased, gone or of another drawing counts an error; when the audit may
    /// mend, the component falls back to the object's layer or to by-layer. 3 without
    /// audit information; else 0, also when errors were found.
    [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info, const KvDbObject* owner);

    QEL_DISP_PROPERTY(bool, isByStyle, setIsByStyle, mByStyle, false)
    QEL_DISP_PROPERTY(bool, isLocked, setIsLocked, mLocked, false)
    QEL_DISP_PROPERTY(bool, isVisible, setIsVisible, mVisible, true)
    /// Null: the layer the object is on.
    QEL_DISP_PROPERTY(KvDbObjectId, layerId, setLayerId, mLayer, KvDbObjectId())
    /// Null: by layer.
    QEL_DISP_PROPERTY(KvDbObjectId, linetypeId, setLinetypeId, mLinetype, KvDbObjectId())
    /// Hundredths of a millimetre; -1 by layer, -2 by block, -3 default.
    QEL_DISP_PROPERTY(int, lineWeight, setLineWeight, mLineWeight, -1)

private:
    std::wstring mName;
    KvCmColor mColor;
    double mLinetypeScale = 1.0;
};

/// Line work of an object part, with its material switches: whether it may take
/// its settings from the material, whether it does, and whether its hatch does.
class KV_EXPORT QelDispCompEnt : public QelDispComp {
public:
    KV_DECLARE_MEMBERS(QelDispCompEnt);
    using QelDispComp::QelDispComp;
    QelDispCompEnt() = default;
    QelDispComp* clone() const override { return new QelDispCompEnt(*this); }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    /// Also the material switches when the other component has them.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    QEL_DISP_PROPERTY(bool, isByMaterialAllowed, setIsByMaterialAllowed, mByMaterialAllowed, false)
    QEL_DISP_PROPERTY(bool, isByMaterial, setIsByMaterial, mByMaterial, false)
    QEL_DISP_PROPERTY(bool, isHatchByMaterial, setIsHatchByMaterial, mHatchByMaterial, false)
};

/// A hatch: pattern type (0 user-defined, 1 predefined, 2 custom, 3 solid fill),
/// pattern name ("SOLID", "ANSI31" ...), scale, angle (radians), orientation
/// (the switch: aligned with the object instead of the world), the line
/// spacing and crossing of user-defined hatches.
class KV_EXPORT QelDispCompHatch : public QelDispCompEnt {
public:
    KV_DECLARE_MEMBERS(QelDispCompHatch);
    using QelDispCompEnt::QelDispCompEnt;
    QelDispCompHatch() = default;
    QelDispComp* clone() const override { return new QelDispCompHatch(*this); }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    /// Also the pattern when the other component is a hatch.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    int patternType() const { return mPatternType; }
    /// 0 to 3.
    [[nodiscard]] Korv::ErrorStatus setPatternType(int type);
    const std::wstring& patternName() const { return mPatternName; }
    [[nodiscard]] Korv::ErrorStatus setPatternName(const wchar_t* name);
    double patternScale() const { return mScale; }
    /// 3 for a scale not above 0.
    [[nodiscard]] Korv::ErrorStatus setPatternScale(double scale);
    double patternSpacing() const { return mSpacing; }
    /// 3 for a spacing not above 0.
    [[nodiscard]] Korv::ErrorStatus setPatternSpacing(double spacing);
    QEL_DISP_PROPERTY(double, patternAngle, setPatternAngle, mAngle, 0.0)
    QEL_DISP_PROPERTY(bool, isOrientedToObject, setIsOrientedToObject, mOrientedToObject, false)
    QEL_DISP_PROPERTY(bool, isPatternDouble, setIsPatternDouble, mDouble, false)

private:
    int mPatternType = 1;
    std::wstring mPatternName = L"SOLID";
    double mScale = 1.0, mSpacing = 1.0;
};

/// The height lines of roofs, roof slabs and mass elements in plan: line work
/// with the two heights above the object's location (drawing units) at which
/// they are drawn. A component whose heights were never set (made without a
/// drawing, or read from a record that has none) draws at 2 m and 1 m in the
/// drawing's units.
class KV_EXPORT QelDispCompHeightLines : public QelDispCompEnt {
public:
    KV_DECLARE_MEMBERS(QelDispCompHeightLines);
    using QelDispCompEnt::QelDispCompEnt;
    QelDispCompHeightLines() = default;
    QelDispComp* clone() const override { return new QelDispCompHeightLines(*this); }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    /// Also the heights when the other component has them.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    bool hasHeights() const { return mHasHeights; }
    double firstHeight() const { return mFirst; }
    double secondHeight() const { return mSecond; }
    /// 3 for a height that is not a finite number.
    [[nodiscard]] Korv::ErrorStatus setHeights(double first, double second);
    /// The heights to draw at, the higher first: the set ones, else 2 m and 1 m
    /// for `unitsPerMetre`.
    void drawnHeights(double unitsPerMetre, double& higher, double& lower) const;

private:
    bool mHasHeights = false;
    double mFirst = 0.0, mSecond = 0.0;
};

/// A block drawn with an opening (door, window or opening): the block, how it
/// is mirrored and fitted into the opening, where it is inserted and its offset.
class KV_EXPORT QelCustomOpeningBlock : public QelDispCompEnt {
public:
    KV_DECLARE_MEMBERS(QelCustomOpeningBlock);
    using QelDispCompEnt::QelDispCompEnt;
    QelCustomOpeningBlock() = default;
    QelDispComp* clone() const override { return new QelCustomOpeningBlock(*this); }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    QEL_DISP_PROPERTY(KvDbObjectId, blockId, setBlockId, mBlock, KvDbObjectId())
    QEL_DISP_PROPERTY(bool, mirrorInX, setMirrorInX, mMirrorX, false)
    QEL_DISP_PROPERTY(bool, mirrorInY, setMirrorInY, mMirrorY, false)
    QEL_DISP_PROPERTY(bool, scaleToWidth, setScaleToWidth, mScaleWidth, false)
    QEL_DISP_PROPERTY(bool, scaleToHeight, setScaleToHeight, mScaleHeight, false)
    QEL_DISP_PROPERTY(bool, scaleToDepth, setScaleToDepth, mScaleDepth, false)
    QEL_DISP_PROPERTY(bool, lockAspectRatio, setLockAspectRatio, mLockAspect, false)
    QEL_DISP_PROPERTY(bool, isFramePart, setIsFramePart, mFramePart, false)
    /// Insertion points along x, y and z (the framework's position codes).
    QEL_DISP_PROPERTY(int, insertionPointX, setInsertionPointX, mInsertX, 2)
    QEL_DISP_PROPERTY(int, insertionPointY, setInsertionPointY, mInsertY, 2)
    QEL_DISP_PROPERTY(int, insertionPointZ, setInsertionPointZ, mInsertZ, 7)
    QEL_DISP_PROPERTY(KvGeVector3d, insertionOffset, setInsertionOffset, mOffset, KvGeVector3d(0, 0, 0))
};

/// A custom block that fills an opening.
class KV_EXPORT QelCustomOpenFillerBlock : public QelCustomOpeningBlock {
public:
    KV_DECLARE_MEMBERS(QelCustomOpenFillerBlock);
    using QelCustomOpeningBlock::QelCustomOpeningBlock;
    QelCustomOpenFillerBlock() = default;
    QelDispComp* clone() const override { return new QelCustomOpenFillerBlock(*this); }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    QEL_DISP_PROPERTY(int, fillerPosition, setFillerPosition, mFillerPosition, 1)
};

/// A custom block of a window.
class KV_EXPORT QelCustomWindowBlock : public QelCustomOpeningBlock {
public:
    KV_DECLARE_MEMBERS(QelCustomWindowBlock);
    using QelCustomOpeningBlock::QelCustomOpeningBlock;
    QelCustomWindowBlock() = default;
    QelDispComp* clone() const override { return new QelCustomWindowBlock(*this); }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    QEL_DISP_PROPERTY(int, windowPart, setWindowPart, mWindowPart, 1)
    QEL_DISP_PROPERTY(bool, isSashPart, setIsSashPart, mSashPart, false)
    /// Where the block sits (2: at the window's own placement, as free muntins need).
    QEL_DISP_PROPERTY(int, placement, setPlacement, mPlacement, 0)
    /// The pane the block belongs to (0: the whole window) and how it is bound
    /// to it (4: to the numbered pane).
    QEL_DISP_PROPERTY(int8_t, paneNumber, setPaneNumber, mPaneNumber, 0)
    QEL_DISP_PROPERTY(int, paneMode, setPaneMode, mPaneMode, 0)
};

/// The base of muntins blocks: how many lights high.
class KV_EXPORT QelMuntinsBlock : public QelDispCompEnt {
public:
    KV_DECLARE_MEMBERS(QelMuntinsBlock);
    using QelDispCompEnt::QelDispCompEnt;
    QelMuntinsBlock() = default;
    QelDispComp* clone() const override { return new QelMuntinsBlock(*this); }
    /// How the lights of a pane are divided.
    enum LitesPattern : int { kLitesRectangular = 0, kLitesDiamond = 1 };
    /// How muntins meet at a hub.
    enum HubStyle : int { kHubOpen = 0, kHubClosed = 1 };
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    QEL_DISP_PROPERTY(int, lightsHigh, setLightsHigh, mLightsHigh, 0)
};

/// The muntins of a window: pattern, lights, hub, muntin width and depth, the
/// block they are converted to.
class KV_EXPORT QelWindowMuntinsBlock : public QelMuntinsBlock {
public:
    KV_DECLARE_MEMBERS(QelWindowMuntinsBlock);
    using QelMuntinsBlock::QelMuntinsBlock;
    QelWindowMuntinsBlock() = default;
    QelDispComp* clone() const override { return new QelWindowMuntinsBlock(*this); }
    /// The lights of a top pane: the two plain patterns, spokes (with a count),
    /// spokes from a hub (hub style, radius and count) and curved bars.
    enum WindowTopPaneLitesPattern : int {
        kTopPaneRectangular = 0,
        kTopPaneDiamond = 1,
        kTopPaneSpokes = 2,
        kTopPaneHubSpokes = 3,
        kTopPaneCurved = 4,
    };
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    // In accessor order: pattern, lights high (base), lights wide, hub style.
    QEL_DISP_PROPERTY(int, pattern, setPattern, mPattern, 0)
    QEL_DISP_PROPERTY(int, lightsWide, setLightsWide, mLightsWide, 0)
    QEL_DISP_PROPERTY(int, hubStyle, setHubStyle, mHubStyle, 0)
    // Four small counts (0-255). Each shares its filed slot with one of the
    // older switches below, which read a count as "not 0"; drawings filed
    // with switches read back as counts 0 and 1.
    QEL_DISP_PROPERTY(Korv::UInt8, patternCount, setPatternCount, mClearHub, 0)
    QEL_DISP_PROPERTY(Korv::UInt8, litesCountA, setLitesCountA, mHubExtended, 0)
    QEL_DISP_PROPERTY(Korv::UInt8, litesCountB, setLitesCountB, mAllPanes, 0)
    QEL_DISP_PROPERTY(Korv::UInt8, topPaneCount, setTopPaneCount, mCentered, 0)
    QEL_DISP_PROPERTY(double, muntinWidth, setMuntinWidth, mWidth, 0.0)
    QEL_DISP_PROPERTY(double, muntinDepth, setMuntinDepth, mDepth, 0.0)
    QEL_DISP_PROPERTY(bool, isConvertedToBlock, setIsConvertedToBlock, mConverted, false)
    QEL_DISP_PROPERTY(bool, isShownInPlan, setIsShownInPlan, mInPlan, false)
    QEL_DISP_PROPERTY(double, hubRadius, setHubRadius, mHubRadius, 0.0)

public:
    // Switching one on keeps a count it already holds.
    bool isClearHubCenter() const { return mClearHub != 0; }
    [[nodiscard]] Korv::ErrorStatus setIsClearHubCenter(bool on) { return setSwitch(mClearHub, on); }
    bool isHubExtended() const { return mHubExtended != 0; }
    [[nodiscard]] Korv::ErrorStatus setIsHubExtended(bool on) { return setSwitch(mHubExtended, on); }
    bool isAppliedToAllPanes() const { return mAllPanes != 0; }
    [[nodiscard]] Korv::ErrorStatus setIsAppliedToAllPanes(bool on) { return setSwitch(mAllPanes, on); }
    bool isCentered() const { return mCentered != 0; }
    [[nodiscard]] Korv::ErrorStatus setIsCentered(bool on) { return setSwitch(mCentered, on); }
    const std::wstring& blockName() const { return mBlockName; }
    [[nodiscard]] Korv::ErrorStatus setBlockName(const wchar_t* name);

private:
    static Korv::ErrorStatus setSwitch(Korv::UInt8& count, bool on) {
        if (!on) count = 0;
        else if (count == 0) count = 1;
        return Korv::eOk;
    }

private:
    std::wstring mBlockName;
};

/// A custom block of a structural member.
class KV_EXPORT QelCustomMemberBlock : public QelDispCompEnt {
public:
    KV_DECLARE_MEMBERS(QelCustomMemberBlock);
    using QelDispCompEnt::QelDispCompEnt;
    QelCustomMemberBlock() = default;
    QelDispComp* clone() const override { return new QelCustomMemberBlock(*this); }
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;
    /// The component's standard values and a block's: no block, no mirroring, not scaled,
    /// node 0, no offsets or rotation, justification 2 (middle), no insertion offset.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    QEL_DISP_PROPERTY(KvDbObjectId, blockId, setBlockId, mBlock, KvDbObjectId())
    QEL_DISP_PROPERTY(bool, mirrorInX, setMirrorInX, mMirrorX, false)
    QEL_DISP_PROPERTY(bool, mirrorInY, setMirrorInY, mMirrorY, false)
    QEL_DISP_PROPERTY(bool, scaleToFit, setScaleToFit, mScaleToFit, false)
    QEL_DISP_PROPERTY(bool, lockAspectRatio, setLockAspectRatio, mLockAspect, false)
    QEL_DISP_PROPERTY(int, nodeIndex, setNodeIndex, mNode, 0)
    QEL_DISP_PROPERTY(double, startOffset, setStartOffset, mStartOffset, 0.0)
    QEL_DISP_PROPERTY(double, endOffset, setEndOffset, mEndOffset, 0.0)
    QEL_DISP_PROPERTY(double, rotation, setRotation, mRotation, 0.0)
    QEL_DISP_PROPERTY(int, justification, setJustification, mJustification, 2)
    QEL_DISP_PROPERTY(KvGeVector3d, insertionOffset, setInsertionOffset, mOffset, KvGeVector3d(0, 0, 0))
};

#undef QEL_DISP_PROPERTY

/// An ordered list of display components that files its count and the classes
/// of its components before their fields, so a reader rebuilds the list first.
/// The list owns its components.
class KV_EXPORT QelDispCompList {
public:
    QelDispCompList();
    QelDispCompList(const QelDispCompList& other);
    QelDispCompList& operator=(const QelDispCompList& other);
    ~QelDispCompList();
    const wchar_t* key() const { return L"QEL_DISPLAY_COMPONENTS"; }
    KvDbObject* owner() const { return mOwner; }
    void setOwner(KvDbObject* owner) { mOwner = owner; }
    int length() const { return static_cast<int>(mComps.size()); }
    QelDispComp* at(int i) const;
    /// Takes ownership; index -1 (or past the end) appends.
    void insertAt(int index, QelDispComp* comp);
    void removeAt(int index);
    void removeAll() { mComps.clear(); }
    void dwgOut(KvDbDwgFiler* filer) const;
    /// 358 for a damaged count or an unknown component class; the list is then unchanged.
    [[nodiscard]] Korv::ErrorStatus dwgIn(KvDbDwgFiler* filer);
    /// Each component's audit against the list's owner, in order; the first status that
    /// is not 0.
    [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info);

private:
    std::vector<std::unique_ptr<QelDispComp>> mComps;
    KvDbObject* mOwner = nullptr;
};

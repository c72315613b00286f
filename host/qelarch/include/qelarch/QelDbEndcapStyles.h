#pragma once
/// \file End-cap styles and wall styles with layered components.
///
/// A wall end-cap style (dictionary "QEL_ENDCAP_STYLES") draws the end of a
/// wall: per wall component an open 2D chain in plan (x along the wall from the
/// end, y across the component) and a return value. An opening end-cap style
/// ("QEL_OPENING_ENDCAP_STYLES") names a wall end-cap style for each of an
/// opening's four sides. A layered wall style gives its components widths and
/// edge offsets at a wall thickness and names the opening end-cap style each
/// opening kind uses. The opening-to-wall anchor ties an opening to its wall
/// with an in-wall offset and an optional end-cap style override.
#include <vector>

#include "qelbase/QelDbAnchor.h"
#include "qelarch/QelDbStyles.h"
#include "qelprofile/QelGePolyline2d.h"

class QelDbWall;

namespace qelarch {
KV_EXPORT const wchar_t* endcapStylesDictionary();        ///< "QEL_ENDCAP_STYLES"
KV_EXPORT const wchar_t* openingEndcapStylesDictionary(); ///< "QEL_OPENING_ENDCAP_STYLES"
/// Registers the classes of this file (called by the library's class set-up).
void initEndcapClasses();
/// The part of a chain between the lines y = y0 and y = y1 (y0 < y1), in chain
/// order; separate pieces are joined by a straight segment from one piece's exit
/// to the next piece's entry. Arcs are taken as their chords. False (out empty)
/// when no part of the chain lies in the band or y1 <= y0.
[[nodiscard]] KV_EXPORT bool cutChainBetweenParallels(const QelGePolyline2d& chain, double y0, double y1,
                                                      QelGePolyline2d& out);
/// The component widths and edge offsets (from the baseline) of a wall style at
/// wall thickness W: a layered style's layers; the material components of a
/// plain wall style share W equally, side by side from -W/2. Empty for a style
/// without components.
KV_EXPORT void wallStyleLayersAt(const QelDbWallStyle* style, double W, std::vector<double>& widths,
                                 std::vector<double>& edgeOffsets);
/// The first-face and second-face components at the height: the first and the
/// last component. 3 for a null style or one without components.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus wallStyleOuterComponents(const QelDbWallStyle* style, double height,
                                                                   int& first, int& second);
/// The drawing's standard opening end-cap style ("Standard" in
/// "QEL_OPENING_ENDCAP_STYLES", all sides plain), made when missing; null
/// without a drawing or when it cannot be made.
KV_EXPORT KvDbObjectId standardOpeningEndcapStyle(KvDbDatabase* db);
/// Ties the object (open for write, in a drawing) to the wall (open for write)
/// with a new centred opening-to-wall anchor and lists it among the wall's
/// openings. Statuses of QelDbGeo::setAnchor; 3 for a null argument.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus tieToWall(QelDbGeo* object, QelDbWall* wall);
} // namespace qelarch

/// One component of a wall end-cap style.
struct QelEndcapComponent {
    bool hasEndcap = false;
    QelGePolyline2d profile;
    double offset = 0.0;
};

class KV_EXPORT QelDbEndcapStyle : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbEndcapStyle);
    QelDbEndcapStyle();
    ~QelDbEndcapStyle() override;

    /// Number of component slots (the highest component with a profile + 1).
    int numComponents() const {
        assertReadEnabled();
        return static_cast<int>(mComps.size());
    }
    /// Drops every component profile, from the last to the first.
    void removeAllProfiles();
    /// Sets the profile of component k (slots below k without a profile have no
    /// end cap). The chain is kept as given, a zero-length point profile too.
    /// 3 for k < 0, k above 10000 or a chain without segment.
    [[nodiscard]] Korv::ErrorStatus setComponentProfile(int k, const QelGePolyline2d& profile, double offset = 0.0);
    bool hasEndcap(int k) const;
    /// The component's profile; null when it has none.
    const QelGePolyline2d* componentProfile(int k) const;
    double componentOffset(int k) const;
    double returnValue() const {
        assertReadEnabled();
        return mReturn;
    }
    void setReturnValue(double value) {
        assertWriteEnabled();
        mReturn = value;
    }

    /// A new style with the drawing's defaults (no profiles, return value 0),
    /// filed under the name. Statuses as QelDict::addNewRecord; 124 null drawing.
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<QelEndcapComponent> mComps;
    double mReturn = 0.0;
};

class KV_EXPORT QelDbOpeningEndcapStyle : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbOpeningEndcapStyle);
    /// Sides in the host's order.
    enum Side { kLeftJamb = 0, kRightJamb = 1, kHead = 2, kSill = 3 };
    QelDbOpeningEndcapStyle();
    ~QelDbOpeningEndcapStyle() override;

    KvDbObjectId sideStyle(Side side) const;
    /// Sets one side's wall end-cap style; 3 for a side outside 0..3.
    [[nodiscard]] Korv::ErrorStatus setSideStyle(int side, KvDbObjectId wallEndcapStyle);
    /// Sets both jambs (count 2), the jambs and the head (3) or all four sides (4)
    /// in one call; 3 for another count.
    [[nodiscard]] Korv::ErrorStatus setSides(KvDbObjectId wallEndcapStyle, int count);
    /// The object the style refers to beside its sides (the object that carries the reveals of
    /// the openings using it; null: none). Filed as a soft pointer.
    KvDbObjectId referencedObjectId() const {
        assertReadEnabled();
        return mReferenced;
    }
    void setReferencedObjectId(KvDbObjectId id) {
        assertWriteEnabled();
        mReferenced = id;
    }

    /// A new style (all sides empty) filed under the name; as QelDbEndcapStyle::create.
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mSides[4];
    KvDbObjectId mReferenced;
};

/// One component of a layered wall style: a fixed width, or (width 0) the part
/// of the wall thickness that the fixed components leave.
struct QelWallStyleLayer {
    std::wstring name;
    double width = 0.0;
};

/// A wall style whose components have widths. Components lie side by side from
/// the wall's first face (edge offset -W/2, measured from the baseline) to its
/// second face, in component order.
class KV_EXPORT QelDbLayeredWallStyle : public QelDbWallStyle {
public:
    KV_DECLARE_MEMBERS(QelDbLayeredWallStyle);
    /// The opening kinds that carry an opening end-cap style.
    enum OpeningKind { kWindow = 0, kDoor = 1, kOpening = 2, kAssembly = 3 };
    QelDbLayeredWallStyle();
    ~QelDbLayeredWallStyle() override;

    const std::vector<QelWallStyleLayer>& layers() const {
        assertReadEnabled();
        return mLayers;
    }
    /// 3 for a negative width or more than one component of width 0.
    [[nodiscard]] Korv::ErrorStatus setLayers(const std::vector<QelWallStyleLayer>& layers);
    /// Widths and edge offsets (from the baseline) of the components at wall
    /// thickness W. The remainder component gets max(0, W - fixed widths).
    void layersAt(double W, std::vector<double>& widths, std::vector<double>& edgeOffsets) const;
    /// The components that form the first and the second face at the height
    /// (all components are full height: the first and the last). 3 without components.
    [[nodiscard]] Korv::ErrorStatus outerComponents(double height, int& first, int& second) const;

    KvDbObjectId openingEndcapStyle(OpeningKind kind) const;
    /// 3 for a kind outside 0..3.
    [[nodiscard]] Korv::ErrorStatus setOpeningEndcapStyle(int kind, KvDbObjectId style);

    /// A unit change: the components of the wall style and the fixed layer widths.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<QelWallStyleLayer> mLayers;
    KvDbObjectId mOpeningEndcaps[4];
};

/// One position setting of an opening anchor: the distance of the opening from a reference
/// of the wall, measured from a reference of the opening (the host's reference codes, kept
/// as given: 0 start or bottom, 1 middle or face, 2 end, centre or top).
struct QelAnchorPositionSetting {
    int wallReference = 0;
    int openingReference = 0;
    double distance = 0.0;
};

/// Ties an opening to its wall: the wall, the offset of the opening's middle
/// plane from the wall's middle (across the wall), a mode (2 centred, 0 placed)
/// and a flag (1 centred, 0 placed), and an end-cap style override.
class KV_EXPORT QelDbAnchorOpeningToWall : public QelDbAnchor {
public:
    KV_DECLARE_MEMBERS(QelDbAnchorOpeningToWall);
    QelDbAnchorOpeningToWall();
    ~QelDbAnchorOpeningToWall() override;

    KvDbObjectId wallId() const {
        assertReadEnabled();
        return mWall;
    }
    void setWallId(KvDbObjectId wall) {
        assertWriteEnabled();
        mWall = wall;
    }
    /// The wall that holds the opening.
    KvDbObjectId referencedElementId() const override { return wallId(); }
    double inWallOffset() const {
        assertReadEnabled();
        return mOffset;
    }
    void setInWallOffset(double offset) {
        assertWriteEnabled();
        mOffset = offset;
    }
    int inWallMode() const {
        assertReadEnabled();
        return mMode;
    }
    void setInWallMode(int mode) {
        assertWriteEnabled();
        mMode = mode;
    }
    int inWallFlag() const {
        assertReadEnabled();
        return mFlag;
    }
    void setInWallFlag(int flag) {
        assertWriteEnabled();
        mFlag = flag;
    }
    /// The side of the wall the opening faces: true the left of the wall's
    /// direction (start to end), false the right (the default).
    bool facesLeft() const {
        assertReadEnabled();
        return mFacesLeft;
    }
    void setFacesLeft(bool left) {
        assertWriteEnabled();
        mFacesLeft = left;
    }
    /// The opening end-cap style that replaces the wall style's; valid only when set.
    KvDbObjectId endcapOverride() const {
        assertReadEnabled();
        return mEndcap;
    }
    bool isEndcapOverrideValid() const {
        assertReadEnabled();
        return mEndcapValid;
    }
    void setEndcapOverride(KvDbObjectId style);
    void clearEndcapOverride();
    /// The wall end-cap styles at the opening's start and end side (null: the wall style's).
    KvDbObjectId startEndcapStyle() const {
        assertReadEnabled();
        return mStartEndcap;
    }
    KvDbObjectId endEndcapStyle() const {
        assertReadEnabled();
        return mEndEndcap;
    }
    void setStartEndcapStyle(KvDbObjectId style) {
        assertWriteEnabled();
        mStartEndcap = style;
    }
    void setEndEndcapStyle(KvDbObjectId style) {
        assertWriteEnabled();
        mEndEndcap = style;
    }
    /// The opening is flipped along the wall (X) and across it (Y).
    bool flipX() const {
        assertReadEnabled();
        return mFlipX;
    }
    bool flipY() const {
        assertReadEnabled();
        return mFlipY;
    }
    void setFlips(bool x, bool y) {
        assertWriteEnabled();
        mFlipX = x;
        mFlipY = y;
    }
    /// The position record: in-wall offset, mode and flag together.
    struct Position {
        double offset = 0.0;
        int mode = 2, flag = 1;
    };
    Position position() const {
        assertReadEnabled();
        return {mOffset, mMode, mFlag};
    }
    void setPosition(const Position& p) {
        assertWriteEnabled();
        mOffset = p.offset;
        mMode = p.mode;
        mFlag = p.flag;
    }
    /// The three position settings (register "opening anchor positions"): along the wall, in
    /// the wall (across it) and vertical. A setting is recorded only: the opening's own offset
    /// and sill stay as anchorTo placed them. None is set on a new anchor.
    enum PositionKind { kAlongWall = 0, kInWall = 1, kVertical = 2 };
    bool hasPositionSetting(PositionKind kind) const;
    /// The setting (all zero when it is not set).
    QelAnchorPositionSetting positionSetting(PositionKind kind) const;
    /// 3 for a kind outside 0..2 or a distance that is not finite (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setPositionSetting(PositionKind kind, int wallReference, int openingReference,
                                                       double distance);
    /// Takes every value of another anchor but the wall (the anchor a copy of an opening
    /// gets, pointed at its own wall afterwards); nothing for null.
    void copyValuesFrom(const QelDbAnchorOpeningToWall* source);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mWall, mEndcap, mStartEndcap, mEndEndcap;
    bool mFlipX = false, mFlipY = false;
    double mOffset = 0.0;
    int mMode = 2, mFlag = 1;
    bool mEndcapValid = false;
    bool mFacesLeft = false;
    QelAnchorPositionSetting mSettings[3];
    bool mHasSetting[3] = {false, false, false};
};

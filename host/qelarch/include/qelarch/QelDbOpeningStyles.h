#pragma once
/// \file Styles of windows, doors and door/window assemblies.
///
/// Window and door styles carry the frame (width, depth, and whether the depth
/// follows the thickness of the wall the object sits in), the sash width and the
/// shape code (`QelOpenShape::ShapeType`; 8 is a window drawn as one whole-window
/// block). An assembly style carries its element definitions and its frame
/// definitions; each element definition names the frame definition it uses, and
/// its nested grid (QelNestedGrid.h) with the defaults of new assemblies.
/// QelDbStyles.h includes this header (all style classes come with either).
#include <memory>
#include <string>
#include <vector>

#include "kvge/KvGePoint2d.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelNestedGrid.h"
#include "qelarch/QelOpenShape.h"
#include "qelprofile/QelGePolyline2d.h"


namespace QelArch {
/// The kind of window a window style makes.
/// The framework knows further window types up to kWindowTypeLast by number only.
enum WindowType : int {
    kWindowCasement = 0,
    kWindowDoubleHung = 1,
    kWindowSliding = 2,
    kWindowFixed = 3,
    kWindowPivot = 4,
    kWindowAwning = 5,
    kWindowHopper = 6,
    kWindowOther = 7,
    kWindowTypeLast = 15
};
/// The kind of door a door style makes.
/// The framework knows further door types up to kDoorTypeLast by number only.
enum DoorType {
    kDoorSingle = 0,
    kDoorDouble = 1,
    kDoorSliding = 2,
    kDoorFolding = 3,
    kDoorRevolving = 4,
    kDoorOverhead = 5,
    kDoorOther = 6,
    kDoorTypeLast = 20
};
} // namespace QelArch

/// The frame and sash of a window or door style (filed by both).
struct QelOpeningFrame {
    double frameWidth = 50.0;
    double frameDepth = 100.0;
    double sashWidth = 50.0;
    bool frameDepthFollowsWall = false;
    int shapeType = QelOpenShape::kRectangular;
};

/// One standard size of a window or door style (drawing units): width, height, the rise of
/// shapes with a rise and the leaf of types with a leaf.
struct QelStandardSize {
    double width = 0.0;
    double height = 0.0;
    double rise = 0.0;
    double leaf = 0.0;
};

/// The standard sizes a style offers, in order. Built on its own and then attached to a style,
/// which owns it from then on.
class KV_EXPORT QelStandardSizeList {
public:
    int length() const { return static_cast<int>(mSizes.size()); }
    const QelStandardSize& at(int i) const { return mSizes.at(static_cast<size_t>(i)); }
    /// 3 for a value that is negative or not finite (nothing added).
    [[nodiscard]] Korv::ErrorStatus append(const QelStandardSize& size);
    /// Removes the last entry; false when the list is empty.
    bool removeLast();
    /// Multiplies every length of every entry.
    void scaleBy(double factor);

private:
    std::vector<QelStandardSize> mSizes;
};

/// Accessors shared by window and door styles (not a class of its own in the
/// class hierarchy: both styles derive from QelDbStyle).
class KV_EXPORT QelDbFramedOpeningStyle : public QelDbStyle {
public:
    ~QelDbFramedOpeningStyle() override;
    double frameWidth() const {
        assertReadEnabled();
        return mFrame.frameWidth;
    }
    double frameDepth() const {
        assertReadEnabled();
        return mFrame.frameDepth;
    }
    double sashWidth() const {
        assertReadEnabled();
        return mFrame.sashWidth;
    }
    /// The sash's depth: half the frame depth unless set.
    double sashDepth() const {
        assertReadEnabled();
        return mSashDepth < 0.0 ? mFrame.frameDepth / 2.0 : mSashDepth;
    }
    /// 3 for a negative or non-finite depth.
    [[nodiscard]] Korv::ErrorStatus setSashDepth(double depth);
    /// The frame is as deep as the wall the object sits in.
    bool autoAdjustFrameDepthToWallWidth() const {
        assertReadEnabled();
        return mFrame.frameDepthFollowsWall;
    }
    int shapeType() const {
        assertReadEnabled();
        return mFrame.shapeType;
    }
    /// 3 for a negative or non-finite value.
    [[nodiscard]] Korv::ErrorStatus setFrameWidth(double width);
    [[nodiscard]] Korv::ErrorStatus setFrameDepth(double depth);
    [[nodiscard]] Korv::ErrorStatus setSashWidth(double width);
    [[nodiscard]] Korv::ErrorStatus setAutoAdjustFrameDepthToWallWidth(bool follows);
    /// 3 outside 0 to 14.
    [[nodiscard]] Korv::ErrorStatus setShapeType(int shape);
    /// The frame depth an object of the style has in a wall of thickness W.
    double frameDepthIn(double wallWidth) const;
    /// A unit change: frame width, frame depth and sash width.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    /// The profile definition of a custom shape (null: none).
    KvDbObjectId profileId() const {
        assertReadEnabled();
        return mProfileId;
    }
    void setProfileId(KvDbObjectId id) {
        assertWriteEnabled();
        mProfileId = id;
    }
    /// The glass pane's thickness (0 until set).
    double glassThickness() const {
        assertReadEnabled();
        return mGlassThickness;
    }
    /// 3 for a negative or non-finite value.
    [[nodiscard]] Korv::ErrorStatus setGlassThickness(double thickness);
    /// One further length of the style, kept for its users (0 until set).
    double furtherLength() const {
        assertReadEnabled();
        return mFurtherLength;
    }
    /// 3 for a negative or non-finite value.
    [[nodiscard]] Korv::ErrorStatus setFurtherLength(double length);
    /// The attached standard-size list; null when the style has none.
    const QelStandardSizeList* standardSizes() const {
        assertReadEnabled();
        return mSizes.get();
    }
    /// Attaches the list in place of the one the style had; the style owns it from then on.
    /// 3 for null, 34 for a style not in a drawing; on failure the caller keeps the list.
    [[nodiscard]] Korv::ErrorStatus attachStandardSizes(QelStandardSizeList* list);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    /// A new style's built-in frame sizes are millimetres: the frame width, frame depth and
    /// sash width not set before the style joins a drawing take that drawing's units.
    void joinedDatabase() override;

protected:
    QelDbFramedOpeningStyle();
    /// The window or door type (the derived style names it).
    int kindType() const {
        assertReadEnabled();
        return mKindType;
    }
    /// 3 outside 0..maxType.
    [[nodiscard]] Korv::ErrorStatus setKindType(int type, int maxType);

private:
    QelOpeningFrame mFrame;
    // The frame sizes still holding their built-in millimetres (bits: frame width, frame
    // depth, sash width); none once read from a file.
    unsigned mBuiltInSizes = 7;
    int mKindType = 0;
    KvDbObjectId mProfileId;
    double mSashDepth = -1.0; // not set: half the frame depth
    double mGlassThickness = 0.0;
    double mFurtherLength = 0.0;
    std::unique_ptr<QelStandardSizeList> mSizes;
};

class KV_EXPORT QelDbWindowStyle : public QelDbFramedOpeningStyle {
public:
    KV_DECLARE_MEMBERS(QelDbWindowStyle);
    QelDbWindowStyle();
    ~QelDbWindowStyle() override;
    QelArch::WindowType windowType() const { return static_cast<QelArch::WindowType>(kindType()); }
    [[nodiscard]] Korv::ErrorStatus setWindowType(int type) { return setKindType(type, QelArch::kWindowTypeLast); }
};

class KV_EXPORT QelDbDoorStyle : public QelDbFramedOpeningStyle {
public:
    KV_DECLARE_MEMBERS(QelDbDoorStyle);
    QelDbDoorStyle();
    ~QelDbDoorStyle() override;
    QelArch::DoorType doorType() const { return static_cast<QelArch::DoorType>(kindType()); }
    [[nodiscard]] Korv::ErrorStatus setDoorType(int type) { return setKindType(type, QelArch::kDoorTypeLast); }
};

/// A frame definition of an assembly style: the member's depth across the assembly and
/// its width in the assembly's face (0: not given).
struct QelAssemblyFrameDef {
    std::wstring name;
    double depth = 0.0;
    double width = 0.0;
};

/// An element definition of an assembly style: the frame definition its
/// elements use (an index into the frame definitions, -1 none).
struct QelAssemblyElementDef {
    std::wstring name;
    int frameDef = -1;
};

/// One element of an assembly style's custom shape: a 2D curve in the assembly's elevation
/// (x along it, y up).
struct QelAssemblyShapeElement {
    QelGePolyline2d curve;
};

/// The custom-shape data of an assembly style: the shape's elements in order.
class KV_EXPORT QelAssemblyCustomShape {
public:
    std::vector<QelAssemblyShapeElement>& elements() { return mElements; }
    const std::vector<QelAssemblyShapeElement>& elements() const { return mElements; }

private:
    std::vector<QelAssemblyShapeElement> mElements;
};

/// The grid-assembly style: a style whose look is a nested grid (a grid definition and a
/// component set) with four style-level lists of cell merges, cell overrides, edge overrides and
/// edge profile overrides. Window-assembly styles are grid-assembly styles.
class KV_EXPORT QelDbGridAssemblyStyle : public QelDbStyle {
public:
    KV_DECLARE_MEMBERS(QelDbGridAssemblyStyle);
    QelDbGridAssemblyStyle();
    ~QelDbGridAssemblyStyle() override;

    /// The name the style is filed under (empty outside a dictionary).
    virtual void getName(std::wstring& name) const;
    /// The standard nested grid for the drawing: one panel of one infill in a frame (the
    /// component set holds a frame edge, a mullion edge, a fixed division and an infill; the
    /// four lists are emptied). Needs write access.
    virtual void resetToStandard(KvDbDatabase* db);
    /// Binds the grid definition and component set to the drawing.
    virtual void setDatabaseDefaults(KvDbDatabase* db);

    /// The grid definition (owned by the style); null before the first reset.
    virtual QelGeGridAssemblyDef* gridDefinition() const;
    /// Takes `def` in place of the one the style had; 3 for null.
    [[nodiscard]] virtual Korv::ErrorStatus setGridDefinition(QelGeGridAssemblyDef* def);
    virtual QelGaComponentSet* componentSet() const;
    /// Takes `set` in place of the one the style had; 3 for null.
    [[nodiscard]] virtual Korv::ErrorStatus setComponentSet(QelGaComponentSet* set);

    QelGaList<QelGeNgCellMergeData>& cellMerges() { return mMerges; }
    QelGaList<QelGeNgCellOverride>& cellOverrides() { return mCellOverrides; }
    QelGaList<QelGeNgEdgeOverride>& edgeOverrides() { return mEdgeOverrides; }
    QelGaList<QelGeNgEdgeProfileOverride>& edgeProfileOverrides() { return mProfileOverrides; }
    const QelGaList<QelGeNgCellMergeData>& cellMerges() const { return mMerges; }
    const QelGaList<QelGeNgCellOverride>& cellOverrides() const { return mCellOverrides; }
    const QelGaList<QelGeNgEdgeOverride>& edgeOverrides() const { return mEdgeOverrides; }
    const QelGaList<QelGeNgEdgeProfileOverride>& edgeProfileOverrides() const { return mProfileOverrides; }

protected:
    /// The nested grid's filing, called by derived styles after their own fields.
    void dwgOutGridFields(KvDbDwgFiler* f) const;
    [[nodiscard]] Korv::ErrorStatus dwgInGridFields(KvDbDwgFiler* f);

private:
    std::unique_ptr<QelGeGridAssemblyDef> mGrid;
    std::unique_ptr<QelGaComponentSet> mComponents;
    QelGaList<QelGeNgCellMergeData> mMerges;
    QelGaList<QelGeNgCellOverride> mCellOverrides;
    QelGaList<QelGeNgEdgeOverride> mEdgeOverrides;
    QelGaList<QelGeNgEdgeProfileOverride> mProfileOverrides;
};

namespace qelarch {
/// The framework's completion of a style copy: the target takes the source's material
/// components (names and materials by component index). 3 for a null style.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus completeStyleCopy(const QelDbStyle* source, QelDbStyle* target);
} // namespace qelarch

class KV_EXPORT QelDbWindowAssemblyStyle : public QelDbGridAssemblyStyle {
public:
    KV_DECLARE_MEMBERS(QelDbWindowAssemblyStyle);
    QelDbWindowAssemblyStyle();
    ~QelDbWindowAssemblyStyle() override;

    /// Whether the style has its element definitions and frame definitions (a
    /// new style has neither until they are set).
    bool hasDefinitions() const {
        assertReadEnabled();
        return mHasDefs;
    }
    const std::vector<QelAssemblyElementDef>& elementDefs() const {
        assertReadEnabled();
        return mElements;
    }
    const std::vector<QelAssemblyFrameDef>& frameDefs() const {
        assertReadEnabled();
        return mFrames;
    }
    /// Sets both lists. 3 when an element names a frame definition that does not
    /// exist or a depth or width is negative or not finite (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setDefinitions(const std::vector<QelAssemblyElementDef>& elements,
                                                   const std::vector<QelAssemblyFrameDef>& frames);
    /// The frame definition of an element definition; null when it has none.
    const QelAssemblyFrameDef* frameDefOf(int elementDef) const;
    /// The deepest frame definition's depth (0 without definitions).
    double frameDepth() const;
    /// The outline of the assembly: a shape code (QelOpenShape), a custom shape (a block
    /// id, null: none) and a profile definition (null: none).
    int shapeType() const {
        assertReadEnabled();
        return mShapeType;
    }
    /// 3 outside 0..14.
    [[nodiscard]] Korv::ErrorStatus setShapeType(int shape);
    KvDbObjectId customShapeId() const {
        assertReadEnabled();
        return mCustomShape;
    }
    void setCustomShapeId(KvDbObjectId id) {
        assertWriteEnabled();
        mCustomShape = id;
    }
    KvDbObjectId profileId() const {
        assertReadEnabled();
        return mProfile;
    }
    void setProfileId(KvDbObjectId id) {
        assertWriteEnabled();
        mProfile = id;
    }
    /// The primary grid as a custom grid: the boundary curve of each cell (a polyline in
    /// the assembly's elevation, x along it, y up); none: a regular grid.
    const std::vector<std::vector<KvGePoint2d>>& customGridCells() const {
        assertReadEnabled();
        return mCells;
    }
    /// 3 for a cell of fewer than two points or a point that is not finite (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setCustomGridCells(const std::vector<std::vector<KvGePoint2d>>& cells);
    /// The custom-shape data (null: the style has none). Filed with the style, each element's
    /// curve by its vertices and bulges.
    const QelAssemblyCustomShape* customShapeData() const {
        assertReadEnabled();
        return mShapeData.get();
    }
    /// Takes the data (null removes it); 3 for a curve with a point or bulge that is not finite
    /// (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setCustomShapeData(std::unique_ptr<QelAssemblyCustomShape> data);
    /// Multiplies the frame definitions' depths and the custom grid's cell points by the factor.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;

    /// Defaults of new assemblies of the style (drawing units; 0 before they are set), a third
    /// length and a 16-bit code of the style.
    double defaultWidth() const {
        assertReadEnabled();
        return mDefaultWidth;
    }
    double defaultHeight() const {
        assertReadEnabled();
        return mDefaultHeight;
    }
    double auxLength() const {
        assertReadEnabled();
        return mAuxLength;
    }
    uint16_t auxCode() const {
        assertReadEnabled();
        return mAuxCode;
    }
    /// 3 for a length that is negative or not finite (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setDefaultWidth(double width);
    [[nodiscard]] Korv::ErrorStatus setDefaultHeight(double height);
    [[nodiscard]] Korv::ErrorStatus setAuxLength(double length);
    void setAuxCode(uint16_t code) {
        assertWriteEnabled();
        mAuxCode = code;
    }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    double mDefaultWidth = 0, mDefaultHeight = 0, mAuxLength = 0;
    uint16_t mAuxCode = 0;
    bool mHasDefs = false;
    std::vector<QelAssemblyElementDef> mElements;
    std::vector<QelAssemblyFrameDef> mFrames;
    int mShapeType = 0;
    KvDbObjectId mCustomShape, mProfile;
    std::vector<std::vector<KvGePoint2d>> mCells;
    std::unique_ptr<QelAssemblyCustomShape> mShapeData;
};

#pragma once
/// \file Styles of windows, doors and door/window assemblies.
///
/// Window and door styles carry the frame (width, depth, and whether the depth
/// follows the thickness of the wall the object sits in), the sash width and the
/// shape code (`QelOpenShape::ShapeType`; 8 is a window drawn as one whole-window
/// block). An assembly style carries its element definitions and its frame
/// definitions; each element definition names the frame definition it uses.
/// QelDbStyles.h includes this header (all style classes come with either).
#include <string>
#include <vector>

#include "qelarch/QelDbStyles.h"

namespace QelOpenShape {
/// Shape codes of openings (register: 0 rectangle ... 4 oval, 8 whole-window
/// block, 13 custom, 14 the last).
enum ShapeType {
    kRectangular = 0,
    kOval = 4,
    kWholeWindowBlock = 8,
    kCustom = 13,
};
} // namespace QelOpenShape

/// The frame and sash of a window or door style (filed by both).
struct QelOpeningFrame {
    double frameWidth = 50.0;
    double frameDepth = 100.0;
    double sashWidth = 50.0;
    bool frameDepthFollowsWall = false;
    int shapeType = QelOpenShape::kRectangular;
};

/// Accessors shared by window and door styles (not a class of its own in the
/// class hierarchy: both styles derive from QelDbStyle).
class KV_EXPORT QelDbFramedOpeningStyle : public QelDbStyle {
public:
    ~QelDbFramedOpeningStyle() override;
    double frameWidth() const { assertReadEnabled(); return mFrame.frameWidth; }
    double frameDepth() const { assertReadEnabled(); return mFrame.frameDepth; }
    double sashWidth() const { assertReadEnabled(); return mFrame.sashWidth; }
    /// The frame is as deep as the wall the object sits in.
    bool autoAdjustFrameDepthToWallWidth() const { assertReadEnabled(); return mFrame.frameDepthFollowsWall; }
    int shapeType() const { assertReadEnabled(); return mFrame.shapeType; }
    /// 3 for a negative or non-finite value.
    [[nodiscard]] Korv::ErrorStatus setFrameWidth(double width);
    [[nodiscard]] Korv::ErrorStatus setFrameDepth(double depth);
    [[nodiscard]] Korv::ErrorStatus setSashWidth(double width);
    [[nodiscard]] Korv::ErrorStatus setAutoAdjustFrameDepthToWallWidth(bool follows);
    /// 3 outside 0 to 14.
    [[nodiscard]] Korv::ErrorStatus setShapeType(int shape);
    /// The frame depth an object of the style has in a wall of thickness W.
    double frameDepthIn(double wallWidth) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    QelDbFramedOpeningStyle();

private:
    QelOpeningFrame mFrame;
};

class KV_EXPORT QelDbWindowStyle : public QelDbFramedOpeningStyle {
public:
    KV_DECLARE_MEMBERS(QelDbWindowStyle);
    QelDbWindowStyle();
    ~QelDbWindowStyle() override;
};

class KV_EXPORT QelDbDoorStyle : public QelDbFramedOpeningStyle {
public:
    KV_DECLARE_MEMBERS(QelDbDoorStyle);
    QelDbDoorStyle();
    ~QelDbDoorStyle() override;
};

/// A frame definition of an assembly style.
struct QelAssemblyFrameDef {
    std::wstring name;
    double depth = 0.0;
};

/// An element definition of an assembly style: the frame definition its
/// elements use (an index into the frame definitions, -1 none).
struct QelAssemblyElementDef {
    std::wstring name;
    int frameDef = -1;
};

class KV_EXPORT QelDbWindowAssemblyStyle : public QelDbStyle {
public:
    KV_DECLARE_MEMBERS(QelDbWindowAssemblyStyle);
    QelDbWindowAssemblyStyle();
    ~QelDbWindowAssemblyStyle() override;

    /// Whether the style has its element definitions and frame definitions (a
    /// new style has neither until they are set).
    bool hasDefinitions() const { assertReadEnabled(); return mHasDefs; }
    const std::vector<QelAssemblyElementDef>& elementDefs() const { assertReadEnabled(); return mElements; }
    const std::vector<QelAssemblyFrameDef>& frameDefs() const { assertReadEnabled(); return mFrames; }
    /// Sets both lists. 3 when an element names a frame definition that does not
    /// exist or a depth is negative or not finite (nothing changed then).
    [[nodiscard]] Korv::ErrorStatus setDefinitions(const std::vector<QelAssemblyElementDef>& elements,
                                                   const std::vector<QelAssemblyFrameDef>& frames);
    /// The frame definition of an element definition; null when it has none.
    const QelAssemblyFrameDef* frameDefOf(int elementDef) const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    bool mHasDefs = false;
    std::vector<QelAssemblyElementDef> mElements;
    std::vector<QelAssemblyFrameDef> mFrames;
};

#pragma once
/// \file Windows and doors (openings with a frame), their model representation,
/// and door/window assemblies with their elements.
///
/// A window's body (register) is built in its own coordinates (x along the wall
/// from its left edge, y across the wall, z up from the sill) from the parts its
/// model display properties show: component "Frame" a ring of the style's frame
/// width around the opening, "Sash" a ring of the sash width inside the frame,
/// half the frame depth deep, "Glass" a pane a tenth of the frame depth thick
/// inside the sash; all centred on y = 0. The frame depth is the style's, or the
/// wall's thickness when the style lets it follow the wall. Without display
/// properties (outside a drawing) the frame and sash are shown and the glass is not.
#include <vector>

#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelCornerWindow.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbWall.h"

/// Which parts of a window make its body.
struct QelWindowParts {
    bool frame = true;
    bool sash = true;
    bool glass = false;
};

class KV_EXPORT QelDbWindow : public QelDbOpeningBase {
public:
    KV_DECLARE_MEMBERS(QelDbWindow);
    /// Layer key "WINDOW".
    bool layerKey(std::wstring& key) const override;
    QelDbWindow();
    ~QelDbWindow() override;

    /// The shape code of the window style (0 without a style).
    int shapeCode() const override;

    /// The frame data of the window's style (the defaults when it has none or it
    /// cannot be opened) and its frame depth in the window's wall.
    QelOpeningFrame frameData(double* frameDepth = nullptr) const;
    /// The parts its model display properties show (see the file comment).
    QelWindowParts visibleParts() const;
    /// The body of the given parts in the window's own coordinates; empty when
    /// no part gives a solid. A corner window's is its leg in its own wall.
    [[nodiscard]] Korv::ErrorStatus partsBody(const QelWindowParts& parts, Volumod::Body& body) const;
    /// The body the model view draws: partsBody, and for a corner window its leg in the
    /// connected wall too, the two legs' frames meeting at the joint as the plan draws them.
    [[nodiscard]] Korv::ErrorStatus modelBody(const QelWindowParts& parts, Volumod::Body& body) const;
    /// A corner window's leg in the connected wall alone, straight, laid as partsBody lays the
    /// window: that leg's length along X, the window's height, as deep as the style makes the
    /// frame in that wall (the connected leg of modelBody before it is turned and mitred). Empty
    /// for a plain window and where the connected wall is gone.
    [[nodiscard]] Korv::ErrorStatus connectedLegBody(const QelWindowParts& parts, Volumod::Body& body) const;
    /// The body of the visible parts (modelBody).
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;

    /// A corner window carries a corner record (register "corner windows").
    bool isCornerWindow() const {
        assertReadEnabled();
        return mIsCorner;
    }
    /// The corner record (all defaults for a window that is no corner window).
    const QelCornerWindowRecord& cornerRecord() const {
        assertReadEnabled();
        return mCorner;
    }
    /// Makes the window a corner window. 3 for a null wall id, a leg length that is
    /// negative or not finite, or a joint point that is not finite; eNotApplicable where
    /// either wall is curved (the window stays as it was).
    [[nodiscard]] Korv::ErrorStatus setCornerRecord(const QelCornerWindowRecord& record);
    /// Makes it a plain window again.
    void clearCornerRecord();
    /// The angle between the window's two legs (pi/2 for walls at a right angle),
    /// from the directions of both walls, each reversed when its flip flag is set.
    /// 3 for a window that is no corner window, else the walls' open status.
    [[nodiscard]] Korv::ErrorStatus getCornerAngle(double& angle) const;
    /// The body of one leg: the window's outline (width x height) made `depth` deep
    /// across its plane (centred on y = 0), in the window's own coordinates.
    /// 3 for a depth that is not positive and finite or an empty outline.
    [[nodiscard]] Korv::ErrorStatus legBody(double depth, Volumod::Body& body) const;

    /// The opening the window cuts into what holds it, in the window's own coordinates: the
    /// width x height rectangle at y = 0, swept `depth` along +y (x along the width, z up).
    /// `flag` and `owner` are the framework's (the cut for the owner's plan, the owner that asks);
    /// the stand-in cuts the same body for every value. 3 for a depth that is not positive and
    /// finite (the body empty).
    [[nodiscard]] Korv::ErrorStatus cutBody(Volumod::Body& body, double depth, bool flag, KvDbObjectId owner) const;
    /// The opening's outline as a new profile (the caller owns it): one ring, x along the width
    /// and y up the height, (0, 0) the window's location. The values and flags are the
    /// framework's and change nothing in the stand-in.
    QelGeProfile* cutProfile(double value, bool flag1, bool flag2) const;
    /// Two framework switches of a window, filed with it: the prototype switch (off new) and the
    /// real-window switch (on new; off for a window that only stands in for another object).
    bool isPrototype() const {
        assertReadEnabled();
        return mPrototype;
    }
    void setPrototype(bool on) {
        assertWriteEnabled();
        mPrototype = on;
    }
    bool isRealWindow() const {
        assertReadEnabled();
        return mRealWindow;
    }
    void setRealWindow(bool on) {
        assertWriteEnabled();
        mRealWindow = on;
    }
    /// Mirrors the window across the plane: its coordinate system is mirrored, and the axis the
    /// mirror reversed (the one nearest the plane's normal) is turned round again so that the
    /// system stays right-handed while the window fills its image (the origin moves to the far
    /// end of the width or height; across its depth a window is centred).
    [[nodiscard]] Korv::ErrorStatus mirror(const KvGePlane& plane);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    // A corner window's body `body` (its first leg) with the leg it has in the connected wall.
    [[nodiscard]] Korv::ErrorStatus withConnectedLeg(const QelOpeningFrame& frame, double depth,
                                                     const QelWindowParts& parts, Volumod::Body& body) const;

    bool mPrototype = false;
    bool mRealWindow = true;
    bool mIsCorner = false;
    QelCornerWindowRecord mCorner;
};

class KV_EXPORT QelDbDoor : public QelDbOpeningBase {
public:
    KV_DECLARE_MEMBERS(QelDbDoor);
    /// Layer key "DOOR".
    bool layerKey(std::wstring& key) const override;
    QelDbDoor();
    ~QelDbDoor() override;
    /// The frame data of the door's style (the defaults without one) and its frame depth
    /// in the door's wall (the wall's thickness when the style's frame follows the wall).
    QelOpeningFrame frameData(double* frameDepth = nullptr) const;
    /// The shape code of the door style (0 without a style).
    int shapeCode() const override;
    /// Mirrored: the door's X and Y axes turn clockwise in plan (register "door hand").
    bool isMirrored() const;
    /// The door's body of the given parts, built as a window's (see the file comment) with the
    /// door leaf in the sash's place (`sash` of `parts`) and the style's sash width as the
    /// leaf's, as deep as its opening body (its wall's thickness, else 0.1); empty when no part
    /// gives a solid.
    [[nodiscard]] Korv::ErrorStatus partsBody(const QelWindowParts& parts, Volumod::Body& body) const;
};

/// The model representation of windows: draws the body of the visible parts.
/// Its display properties (QelDbDispPropsWindow) start with the components
/// "Frame" and "Sash" visible and "Glass" hidden.
class KV_EXPORT QelDbDispRepWindowModel : public QelDbDispRepGeoModel {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepWindowModel);
    QelDbDispRepWindowModel();
    ~QelDbDispRepWindowModel() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
};

/// The model representation of doors: draws the door's body of the parts its display
/// properties show. They are door display properties (QelDbDispPropsDoorPlan50, so the
/// opening percentage is found in either representation) and start with the components
/// "Frame" and "Leaf" visible and "Glass" hidden.
class KV_EXPORT QelDbDispRepDoorModel : public QelDbDispRepGeoModel {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepDoorModel);
    QelDbDispRepDoorModel();
    ~QelDbDispRepDoorModel() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
};

/// The model representation of grid assemblies (door/window assemblies, curtain walls and their
/// units): draws the assembly's body, its cells' infill, which counts as glass. Its display
/// properties start with one component, "Glass", visible; hidden, the assembly draws nothing.
class KV_EXPORT QelDbDispRepGridAssemblyModel : public QelDbDispRepGeoModel {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepGridAssemblyModel);
    QelDbDispRepGridAssemblyModel();
    ~QelDbDispRepGridAssemblyModel() override;
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;
};

/// The plan representation of curtain walls ("QelDbDispRepCurtainWallLayoutPlan50", the plan of
/// curtain-wall layouts in the standard display configuration): a straight one's frame members
/// and panels at the cut plane (qelarch::streamCurtainWallPlan) with the first line component of
/// its properties; a curved one the plan cut of its body, as the building objects' plan draws.
class KV_EXPORT QelDbDispRepCurtainWallLayoutPlan50 : public QelDbDispRepGeoPlan {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepCurtainWallLayoutPlan50);
    QelDbDispRepCurtainWallLayoutPlan50();
    ~QelDbDispRepCurtainWallLayoutPlan50() override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    using QelDbDispRepGeoPlan::draw;
};

/// A window block of drawings of an earlier host release (the legacy "window-block" class):
/// filed as any framework object and drawn as nothing. Commands that rebuild window displays
/// refuse while a drawing holds one.
class KV_EXPORT QelDbWindowBlockLegacy : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbWindowBlockLegacy);
    QelDbWindowBlockLegacy();
    ~QelDbWindowBlockLegacy() override;
};

/// A door/window assembly: a grid of elements, each naming an element
/// definition of the assembly's style (-1: an empty cell).
class KV_EXPORT QelDbWindowAssembly : public QelDbGridAssembly {
public:
    KV_DECLARE_MEMBERS(QelDbWindowAssembly);
    /// Layer key "WINASSEMBLY".
    bool layerKey(std::wstring& key) const override;
    QelDbWindowAssembly();
    ~QelDbWindowAssembly() override;

    // In a wall (register "assemblies in walls"): anchored and placed like a window, the
    // assembly's width is its chord, its baseline runs along the wall from `offset` at the height
    // `sill` (in a curved wall from the baseline point at that arc length along the chord of its
    // width, on the arc), and, with its wall-hole setting on, a straight wall leaves out the box
    // of its width and height through the whole wall thickness.
    /// 3 for a null wall or values that are not finite, 86 for an assembly in no drawing,
    /// else the wall's or the anchor's status.
    [[nodiscard]] Korv::ErrorStatus anchorTo(QelDbWall* wall, double offset, double sill);
    KvDbObjectId wallId() const {
        assertReadEnabled();
        return mWall;
    }
    double offset() const {
        assertReadEnabled();
        return mOffset;
    }
    double sill() const {
        assertReadEnabled();
        return mSill;
    }
    /// The width: the baseline's length (its chord).
    double width() const { return chordLength(); }
    /// Width (the chord, kept from the start along the baseline) and height; 3 for a value that
    /// is not positive and finite (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setSize(double width, double height);
    /// The wall-hole setting (off for a new assembly).
    bool cutsWallHole() const {
        assertReadEnabled();
        return mCutsHole;
    }
    void setCutsWallHole(bool on) {
        assertWriteEnabled();
        mCutsHole = on;
    }
    /// The hole in its wall's coordinates (x along the baseline, z up from the wall's base):
    /// the box from (offset, -wallWidth, sill), width x 2 wallWidth x height. 2 when the setting
    /// is off or the assembly is in no wall.
    [[nodiscard]] Korv::ErrorStatus holeInWall(double wallWidth, Volumod::Body& body) const;
    const std::vector<int>& elements() const {
        assertReadEnabled();
        return mElements;
    }
    /// 3 for an index below -1.
    [[nodiscard]] Korv::ErrorStatus setElements(const std::vector<int>& elementDefs);
    /// The element test: an element that is a cell with an element definition
    /// (empty cells and indexes out of range are excluded).
    bool isDefinedElement(int index) const;
    /// The arch height of an arched assembly outline (0 none); 3 when negative or not finite.
    double rise() const {
        assertReadEnabled();
        return mRise;
    }
    [[nodiscard]] Korv::ErrorStatus setRise(double rise);
    /// Makes the baseline `width` long from the same start point in the same direction; 3 for a
    /// width that is not positive or not finite (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setWidth(double width);
    /// The assembly's body for measuring (register "assembly body"): with scale 1.0 and
    /// flags 0 the frame box, chord length x the style's frame depth (the assembly's depth
    /// without a style or frame definitions) x height, centred on the baseline, in object
    /// coordinates. 3 for another scale or flags.
    [[nodiscard]] Korv::ErrorStatus assemblyBody(double scale, int flags, Volumod::Body& body) const;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<int> mElements;
    double mRise = 0.0;
    KvDbObjectId mWall;
    double mOffset = 0.0, mSill = 0.0;
    bool mCutsHole = false;
};

/// The plan representation of openings: the base of the plan representations of opening
/// objects that plug-ins add (their display properties say what they draw). It files nothing
/// beyond the plain representation, so a plug-in's representation may derive from it without
/// changing what its drawings hold.
class KV_EXPORT QelDbDispRepOpeningPlan : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepOpeningPlan);
    QelDbDispRepOpeningPlan();
    ~QelDbDispRepOpeningPlan() override;
    /// The settings the opening representations give new display properties: the custom blocks
    /// drawn, respecting the cut plane of the object that holds the opening, and for window
    /// properties the muntins drawn. 3 for null, 46 properties that are no opening properties
    /// (nothing changed); the properties must be open for write when they lie in a drawing.
    [[nodiscard]] Korv::ErrorStatus applyOpeningDefaults(QelDbDispProps* props) const;
};

namespace qelarch {
/// Registers windows, doors, assemblies, their styles and the window model
/// representation (idempotent; called by initArchClasses).
KV_EXPORT void initWindowClasses();
/// One plain extrusion per wall component (component order) in the wall's own
/// coordinates: the component's band across the wall (from its edge offset to
/// the offset plus its width, positive to the left of the baseline) swept along
/// the baseline, from the base up by the base height, without openings and
/// without clean-up. Curved walls are faceted like their gross body. 3 for a
/// null wall or a component outside a curved wall's radius.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus wallComponentBodies(const QelDbWall* wall,
                                                              std::vector<Volumod::Body>& bodies);
/// The projection of a body onto the ZX plane as a profile (register "body projection"):
/// the union of the outer loops of the faces that are not parallel to Y, with profile X =
/// x and profile Y = z. 3 for an empty body; an empty profile when no face qualifies.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus projectBodyToZX(const Volumod::Body& body, QelGeProfile& profile);
} // namespace qelarch

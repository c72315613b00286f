#pragma once
/// \file The opening-shape factory: the outline of a door, window or opening from its
/// shape code and sizes, the body of that outline and the frame solid.
///
/// Geometry rules (register "opening shapes"): the profile lies in the opening's XZ
/// plane (x along the wall, z up; as a 2D profile X = x, Y = z) with its origin at the
/// bottom left. Code 0 is the rectangle W x H; code 5 replaces the top edge with the arc
/// through (0, H - rise), (W/2, H), (W, H - rise), code 7 (the pointed arch) with two arcs
/// meeting at (W/2, H), each springing upright from its jamb at H - rise (centred on that
/// line, of the radius ((W/2)^2 + rise^2) / W; a rise below W/2 is refused), code 10 with
/// the two straight edges from (0, H - rise) and (W, H - rise) up to the peak (W/2, H), as
/// under a gable, code 6 (the trapezoid) with the one straight edge from (W, H - rise) up to (0, H), its high side
/// at the left (no arc, no peak and no slope for rise 0). The round codes are true arcs,
/// the largest such figure in the box: the circle (14) of diameter min(W, H) in the box's
/// middle, the half disc (2) of radius min(W/2, H) on the sill in the middle of the
/// width, the quarter disc (3) of radius min(W, H) with its right angle at the bottom
/// left. Code 1 is the round window that fills its box: the ellipse inscribed in W x H,
/// as the oval (code 4, 64 chords), a circle for W = H. The straight codes fill the box:
/// the isosceles triangle (8) with its apex at (W/2, H), the right triangle (9) with its
/// right angle at the bottom left, the regular octagon (11) and the hexagon (12, flat
/// sill and head, corners at half height) scaled to W x H. Code 13 is the profile
/// definition's outline fitted to W x H. The body is the profile extruded across the
/// wall (y) over the given depth, centred on y = 0; the hole an opening cuts is that body
/// through the wall's whole thickness. The frame solid is the profile minus the profile
/// shrunk by the frame width, the frame depth deep. The outline's segments carry the
/// side they stand for as their code: 6 the sill, 7 the head (its arc, the pointed arch's two arcs, both
/// edges up to the peak, the trapezoid's and the triangles' sloped edges, the discs' arcs, the upper
/// half of the circle, the octagon's and hexagon's slopes above the middle; those below
/// it go to the sill), 5 a jamb; every chord of the ellipses is 5, and a custom outline
/// keeps the codes of its definition.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "qelprofile/QelGeProfile.h"

namespace Volumod {
class Body;
}

class KV_EXPORT QelOpenShape {
public:
    /// Shape codes of openings (0 rectangle ... 14 the last).
    enum ShapeType {
        kRectangular = 0,
        kRound = 1,
        kHalfRound = 2,
        kQuarterRound = 3,
        kOval = 4,
        kArchedTop = 5,
        kTrapezoid = 6,
        kPointedArch = 7,
        kIsoscelesTriangle = 8,
        kRightTriangle = 9,
        kPeakPentagon = 10,
        kOctagon = 11,
        kHexagon = 12,
        kCustom = 13,
        kCircle = 14,
        kLastShape = 14,
    };
    /// Whether the code's top edge is one arc of the rise (5).
    static bool hasArchedTop(int type);
    /// Whether the code's outline takes the rise (the arches 5 and 7, the trapezoid 6 and the
    /// peak pentagon 10).
    static bool hasRise(int type);
    /// Whether the code's outline is the ellipse inscribed in W x H drawn as chords (1, 4).
    static bool isEllipse(int type);
    /// Whether the code's outline is made of true circular arcs and straight edges without
    /// taking the rise (2, 3, 14: the half and quarter disc, the circle).
    static bool hasRoundOutline(int type);

    /// (type, width, height, rise, frame width, frame depth, a, b); a and b are kept for
    /// the shapes that take two further values (none of the stand-in's outlines reads them).
    QelOpenShape(int type, double width, double height, double rise, double frameWidth, double frameDepth,
                 double a = 0.0, double b = 0.0);
    virtual ~QelOpenShape();

    int type() const { return mType; }
    double width() const { return mWidth; }
    double height() const { return mHeight; }
    double rise() const { return mRise; }
    double a() const { return mA; }
    double b() const { return mB; }
    /// The outline of a custom shape (code 13), in any size: it is fitted to W x H.
    void setCustomProfile(const QelGeProfile& profile) { mCustom = profile; }

    /// The outline (see the file comment). 3 for sizes that are not positive and finite,
    /// a rise that is negative or above the height (for code 7 also one between 0 and W/2), or
    /// code 13 without a custom outline.
    [[nodiscard]] Korv::ErrorStatus profile(QelGeProfile& profile) const;
    /// The outline extruded over `depth` across the wall, centred on y = 0; 3 as above or
    /// for a depth that is not positive, 153 when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus body(double depth, Volumod::Body& body) const;
    /// The frame ring (outline minus the outline shrunk by the frame width) the frame
    /// depth deep; an empty body for a frame width or depth of 0.
    [[nodiscard]] Korv::ErrorStatus frameBody(Volumod::Body& body) const;

private:
    /// The outline of a code that takes no rise and is not the rectangle or an ellipse;
    /// eNotApplicable for the others.
    [[nodiscard]] Korv::ErrorStatus fixedOutline(double W, double H, QelGeProfile& profile) const;

    int mType;
    double mWidth, mHeight, mRise, mFrameWidth, mFrameDepth, mA, mB;
    QelGeProfile mCustom;
};

namespace qelarch {
/// A profile set upright as a body of the XZ plane: profile X
/// becomes x, profile Y becomes z, and the extrusion spans y from -depth/2 to depth/2.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus extrudeElevationProfile(const QelGeProfile& profile, double depth,
                                                                  Volumod::Body& body);
} // namespace qelarch

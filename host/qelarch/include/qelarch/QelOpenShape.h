#pragma once
/// \file The opening-shape factory: the outline of a door, window or opening from its
/// shape code and sizes, the body of that outline and the frame solid.
///
/// Geometry rules (register "opening shapes"): the profile lies in the opening's XZ
/// plane (x along the wall, z up; as a 2D profile X = x, Y = z) with its origin at the
/// bottom left. Code 0 and every code without an outline of its own is the rectangle
/// W x H; codes 5, 6 and 7 replace the top edge with the arc through (0, H - rise),
/// (W/2, H), (W, H - rise), code 10 with the two straight edges from those ends up to the
/// peak (W/2, H), as under a gable (no arc and no peak for rise 0); code 4 is the oval inscribed in W x H
/// (64 chords); code 13 is the profile definition's outline fitted to W x H. The body
/// is the profile extruded across the wall (y) over the given depth, centred on y = 0;
/// the hole an opening cuts is that body through the wall's whole thickness. The frame
/// solid is the profile minus the profile shrunk by the frame width, the frame depth deep.
/// The outline's segments carry the side they stand for as their code: 6 the sill, 7 the
/// head (its arc, or both edges up to the peak), 5 a jamb; every chord of the oval is 5, and a custom outline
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
        kOval = 4,
        kArchedTop = 5,
        kPointedArch = 6,
        kSegmentArch = 7,
        kWholeWindowBlock = 8,
        kPeakPentagon = 10,
        kCustom = 13,
        kLastShape = 14,
    };
    /// Whether the code's top edge is an arc of the rise (5, 6, 7).
    static bool hasArchedTop(int type);
    /// Whether the code's outline takes the rise (5, 6, 7 and 10, the peak pentagon).
    static bool hasRise(int type);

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
    /// a rise that is negative or above the height, or code 13 without a custom outline.
    [[nodiscard]] Korv::ErrorStatus profile(QelGeProfile& profile) const;
    /// The outline extruded over `depth` across the wall, centred on y = 0; 3 as above or
    /// for a depth that is not positive, 153 when the modeler fails.
    [[nodiscard]] Korv::ErrorStatus body(double depth, Volumod::Body& body) const;
    /// The frame ring (outline minus the outline shrunk by the frame width) the frame
    /// depth deep; an empty body for a frame width or depth of 0.
    [[nodiscard]] Korv::ErrorStatus frameBody(Volumod::Body& body) const;

private:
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

#pragma once
/// \file A graphics stream that records every world primitive it receives, with
/// the traits in force (layer, colour, transform stack, display component,
/// selection marker), so tests can assert on what was drawn. Switch plotting
/// on with setPlotting(true).
///
/// Clip boundaries pushed on it are kept as a stack: each primitive records the depth and the
/// innermost boundary's corners, and lines, polylines, arcs and circles are clipped by the
/// boundaries as the graphics would clip them (switch off with setClipping(false)).
#include <string>
#include <vector>

#include "kvge/KvGePoint2d.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/QelStreamKorv.h"

namespace testkit {

struct RecordedPrimitive {
    /// "line", "circle", "arc", "text", "face" (one face of a shell), "body",
    /// "hatch"; styled texts are "text" too, with their style filled in.
    std::string kind;
    /// World points: line ends; circle/arc centre (then arc start, end); text
    /// position; face points; hatch points of all loops; body vertices.
    std::vector<KvGePoint3d> points;
    KvDbObjectId layer, linetype;
    int color = 256, lineweight = -1;
    int component = -1;
    long marker = 0;
    KvGeMatrix3d transform;
    /// The pushed transforms, outermost first.
    std::vector<KvGeMatrix3d> transforms;
    /// The display component object pushed (null when none).
    const KvRxObject* dispComp = nullptr;
    bool plotting = false;
    const KvDbEntity* object = nullptr;
    /// The representation key pushed (-1 none) and the stream's plan switch.
    int dispRepKey = -1;
    bool planDrawing = false;
    /// The host draw state pushed (-1 none).
    int drawState = -1;
    double radius = 0.0;
    std::wstring text;               ///< text contents or hatch pattern
    double volume = 0.0;             ///< bodies
    int loops = 0;                   ///< hatches: number of loops; faces: holes + 1
    double scale = 0.0, angle = 0.0; ///< hatches
    bool oriented = false;           ///< hatches: oriented to the object (the stream's switch)
    // Texts: direction, and for styled texts their style.
    KvGeVector3d direction;
    bool styled = false, raw = false, bold = false, italic = false;
    std::wstring font, typeface;
    double xScale = 1.0;
    /// The clip boundaries in force when it was drawn, and the innermost one's corners.
    int clipDepth = 0;
    std::vector<KvGePoint2d> clip;
};

class RecordingStream : public QelStreamKorv {
public:
    std::vector<RecordedPrimitive> primitives;

    /// The primitives of one kind.
    std::vector<RecordedPrimitive> ofKind(const std::string& kind) const;
    void clear() { primitives.clear(); }

    /// The clip boundaries pushed and not yet popped, and how many were pushed in all.
    const KvGiClipStack& clipStack() const { return mClips; }
    int clipPushes() const { return mClipPushes; }
    void setClipping(bool on) { mClipping = on; }
    bool clipping() const { return mClipping; }
    void pushClipBoundary(KvGiClipBoundary* boundary) override;
    void popClipBoundary() override;

    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override;
    void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) override;
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override;
    void streamWcsText(const KvGePoint3d& position, const wchar_t* text, double height,
                       const KvGeVector3d& direction) override;
    void streamWcsStyledText(const KvGePoint3d& position, const KvGeVector3d& normal, const KvGeVector3d& direction,
                             const wchar_t* text, bool raw, const KvGiTextStyle& style) override;
    void streamWcs(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList, int numFaces) override;
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                        double angle) override;

private:
    RecordedPrimitive base(const char* kind) const;
    KvGiClipStack mClips;
    int mClipPushes = 0;
    bool mClipping = true;
};

} // namespace testkit

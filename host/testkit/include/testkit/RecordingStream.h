#pragma once
/// \file A graphics stream that records every world primitive it receives, with
/// the traits in force, so tests can assert on what was drawn.
#include <string>
#include <vector>

#include "qelbase/QelStreamKorv.h"

namespace testkit {

struct RecordedPrimitive {
    /// "line", "circle", "arc", "text", "face" (one face of a shell), "body", "hatch".
    std::string kind;
    /// World points: line ends; circle/arc centre (then arc start, end); text
    /// position; face points; hatch points of all loops; body vertices.
    std::vector<KvGePoint3d> points;
    KvDbObjectId layer;
    int color = 256;
    int component = -1;
    long marker = 0;
    KvGeMatrix3d transform;
    const KvDbEntity* object = nullptr;
    double radius = 0.0;
    std::wstring text;     ///< text contents or hatch pattern
    double volume = 0.0;   ///< bodies
    int loops = 0;         ///< hatches: number of loops; faces: holes + 1
};

class RecordingStream : public QelStreamKorv {
public:
    std::vector<RecordedPrimitive> primitives;

    /// The primitives of one kind.
    std::vector<RecordedPrimitive> ofKind(const std::string& kind) const;
    void clear() { primitives.clear(); }

    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override;
    void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) override;
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override;
    void streamWcsText(const KvGePoint3d& position, const wchar_t* text, double height,
                       const KvGeVector3d& direction) override;
    void streamWcs(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList, int numFaces) override;
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                        double angle) override;

private:
    RecordedPrimitive base(const char* kind) const;
};

} // namespace testkit

#include "testkit/RecordingStream.h"

#include "qelbase/KvGiTextStyle.h"

namespace testkit {

RecordedPrimitive RecordingStream::base(const char* kind) const {
    RecordedPrimitive p;
    p.kind = kind;
    p.layer = currentLayer();
    p.color = currentColor();
    p.linetype = currentLinetype();
    p.lineweight = currentLineweight();
    p.component = currentDisplayComponent();
    p.marker = currentSelectionMarker();
    p.transform = currentTransform();
    p.transforms = transformStack();
    p.dispComp = currentDispComp();
    p.plotting = isPlotting();
    p.object = currentObject();
    p.dispRepKey = currentDispRepKey();
    p.planDrawing = isPlanDrawing();
    p.drawState = currentDrawState();
    p.clipDepth = mClips.depth();
    if (!mClips.empty()) p.clip = mClips.boundaries().back().points;
    return p;
}

void RecordingStream::pushClipBoundary(KvGiClipBoundary* boundary) {
    if (boundary == nullptr) return;
    mClips.push(*boundary);
    ++mClipPushes;
}

void RecordingStream::popClipBoundary() { mClips.pop(); }

std::vector<RecordedPrimitive> RecordingStream::ofKind(const std::string& kind) const {
    std::vector<RecordedPrimitive> out;
    for (const auto& p : primitives)
        if (p.kind == kind) out.push_back(p);
    return out;
}

void RecordingStream::streamWcs(const KvGePoint3d& a, const KvGePoint3d& b) {
    if (mClipping && !mClips.empty()) {
        for (const KvGiClipStack::Segment& piece : mClips.clipSegment(a, b)) {
            RecordedPrimitive p = base("line");
            p.points = {piece.start, piece.end};
            primitives.push_back(p);
        }
        return;
    }
    RecordedPrimitive p = base("line");
    p.points = {a, b};
    primitives.push_back(p);
}

void RecordingStream::streamWcsCircle(const KvGePoint3d& c, double r, const KvGeVector3d& normal) {
    if (mClipping && !mClips.empty()) {
        // A circle cut by the boundaries goes on as the arcs that are left.
        for (const KvGiClipStack::ArcPiece& piece : mClips.clipCircle(c, r, normal)) {
            RecordedPrimitive p = base(piece.full ? "circle" : "arc");
            p.points = piece.full ? std::vector<KvGePoint3d>{c} : std::vector<KvGePoint3d>{c, piece.start, piece.end};
            p.radius = r;
            primitives.push_back(p);
        }
        return;
    }
    RecordedPrimitive p = base("circle");
    p.points = {c};
    p.radius = r;
    primitives.push_back(p);
}

void RecordingStream::streamWcsArc(const KvGePoint3d& c, double r, const KvGeVector3d& normal, const KvGePoint3d& s,
                                   const KvGePoint3d& e) {
    if (mClipping && !mClips.empty()) {
        for (const KvGiClipStack::ArcPiece& piece : mClips.clipArc(c, r, normal, s, e)) {
            RecordedPrimitive p = base("arc");
            p.points = {c, piece.start, piece.end};
            p.radius = r;
            primitives.push_back(p);
        }
        return;
    }
    RecordedPrimitive p = base("arc");
    p.points = {c, s, e};
    p.radius = r;
    primitives.push_back(p);
}

void RecordingStream::streamWcsText(const KvGePoint3d& pos, const wchar_t* text, double height,
                                    const KvGeVector3d& direction) {
    RecordedPrimitive p = base("text");
    p.points = {pos};
    p.text = text ? text : L"";
    p.radius = height;
    p.direction = direction;
    primitives.push_back(p);
}

void RecordingStream::streamWcsStyledText(const KvGePoint3d& pos, const KvGeVector3d&, const KvGeVector3d& direction,
                                          const wchar_t* text, bool raw, const KvGiTextStyle& style) {
    RecordedPrimitive p = base("text");
    p.points = {pos};
    p.text = text ? text : L"";
    p.radius = style.textSize();
    p.direction = direction;
    p.styled = true;
    p.raw = raw;
    p.bold = style.isBold();
    p.italic = style.isItalic();
    p.font = style.fileName();
    int charset = 0, family = 0;
    bool bold = false, italic = false;
    if (style.font(p.typeface, bold, italic, charset, family) != Korv::eOk) p.typeface.clear();
    p.xScale = style.xScale();
    primitives.push_back(p);
}

void RecordingStream::streamWcs(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList, int) {
    RecordedPrimitive p = base("face");
    for (int i = 0; i < points.length(); ++i) p.points.push_back(points[i]);
    for (int i = 0; i < faceList.length();) {
        int n = faceList[i] < 0 ? -faceList[i] : faceList[i];
        ++p.loops;
        i += n + 1;
    }
    primitives.push_back(p);
}

void RecordingStream::streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap*) {
    RecordedPrimitive p = base("body");
    for (Volumod::Vertex* v = body.vertexList(); v; v = v->next())
        p.points.push_back(KvGePoint3d(v->point().x, v->point().y, v->point().z));
    p.volume = body.volume();
    primitives.push_back(p);
}

void RecordingStream::streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern,
                                     double scale, double angle) {
    RecordedPrimitive p = base("hatch");
    p.scale = scale;
    p.angle = angle;
    p.oriented = hatchOrientedToObject();
    for (const auto& l : loops) p.points.insert(p.points.end(), l.begin(), l.end());
    p.loops = static_cast<int>(loops.size());
    p.text = pattern ? pattern : L"";
    primitives.push_back(p);
}

} // namespace testkit

#pragma once
/// \file Graphics streams of the architecture framework.
///
/// QelStreamKorv is the base: callers push traits (transform, layer, colour,
/// display component, current object, selection marker, display set) and hand
/// primitives in object coordinates; the base transforms them by the current
/// transform and calls the world primitives (streamWcs...). Routing (register):
///  - local lines, polylines, circles, arcs, texts, shells, profiles, hatches and
///    bodies end in their world primitive;
///  - the world polyline decomposes into streamWcs(line) calls, the world shell
///    re-delivers each face as streamWcs(points, faceList, n) once;
///  - world arc, circle, text, hatch and body outputs are terminal;
///  - stream(entity) dispatches a framework object to its display representation
///    (hook installed by the display library) and draws plain entities as their
///    primitives; block references re-enter stream(entity) for their entities
///    under the block transform.
/// Transform stack: pushTransform(M) makes the current transform R · M (M is
/// applied first).
#include <functional>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale3d.h"
#include "kvge/KvGeVector3d.h"
#include "kvrx/KvRxObject.h"
#include "qelbase/KvGiClipBoundary.h"
#include "volumod/Body.h"

class KvCmColor;
class KvDbEllipse;
class KvDbEntity;
class KvDbObject;
class KvDbDatabase;
class KvGiTextStyle;
class QelGeProfile;

#ifndef KV_GI_VISIBILITY_DEFINED
#define KV_GI_VISIBILITY_DEFINED
/// Edge visibility of shells.
enum KvGiVisibility : int { kKvGiInvisible = 0, kKvGiVisible = 1, kKvGiSilhouette = 2 };
#endif

/// Entity properties pushed together (a null id or a negative colour leaves
/// that property as it is).
struct QelStreamEntProps {
    KvDbObjectId layer;
    int colorIndex = -1;
    KvDbObjectId linetype;
};

/// Maps body face colours to display properties.
class KV_EXPORT QelStreamColorToPropsMap {
public:
    virtual ~QelStreamColorToPropsMap();
    void set(int color, const QelStreamEntProps& props);
    /// The properties of a modeler colour; false when the map has none for it.
    virtual bool lookup(int color, QelStreamEntProps& props) const;

private:
    std::vector<std::pair<int, QelStreamEntProps>> mEntries;
};

/// Edge data of a world shell: one visibility per edge of the face list, in
/// face-list order (null: all visible).
struct KvGiEdgeData {
    const unsigned char* visibility = nullptr;
};
struct KvGiFaceData;
struct KvGiVertexData;
struct resbuf;
struct KvGiClipBoundary;

class KV_EXPORT QelStreamKorv : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelStreamKorv);
    QelStreamKorv();
    ~QelStreamKorv() override;

    // ---- traits ---------------------------------------------------------------
    // Every push, pop, set and query of drawing state is virtual, so that a stream standing in
    // for another (a wrapper) can pass it on and answer from the stream it wraps.
    virtual void pushTransform(const KvGeMatrix3d& m);
    virtual void popTransform();
    virtual const KvGeMatrix3d& currentTransform() const { return mTransforms.back(); }
    /// The pushed transforms, outermost first (each the product so far); the
    /// identity the stream starts with is left out.
    std::vector<KvGeMatrix3d> transformStack() const {
        return std::vector<KvGeMatrix3d>(mTransforms.begin() + 1, mTransforms.end());
    }
    virtual void pushLayer(KvDbObjectId layer);
    virtual void popLayer();
    virtual KvDbObjectId currentLayer() const;
    virtual void pushColor(int colorIndex);
    virtual void popColor();
    /// 256 (by layer) when nothing is pushed.
    virtual int currentColor() const;
    bool hasPushedColor() const { return !mColors.empty(); }
    /// The linetype in force (null: by layer) and the lineweight (-1: by layer).
    virtual void pushLinetype(KvDbObjectId linetype);
    virtual void popLinetype();
    virtual KvDbObjectId currentLinetype() const;
    virtual void pushLineweight(int weight);
    virtual void popLineweight();
    virtual int currentLineweight() const;
    /// A text that tells the stream what the following graphics are (a
    /// representation's context); the base only keeps the last one.
    virtual void streamContextText(const wchar_t* text) { mContextText = text != nullptr ? text : L""; }
    const std::wstring& contextText() const { return mContextText; }
    /// The second naming operation: a label for the object the following graphics belong to and
    /// the caller's flags (0 for none); the base keeps the last label and its flags.
    virtual void streamObjectLabel(const wchar_t* text, int flags) {
        mObjectLabel = text != nullptr ? text : L"";
        mObjectLabelFlags = flags;
    }
    const std::wstring& objectLabel() const { return mObjectLabel; }
    int objectLabelFlags() const { return mObjectLabelFlags; }
    /// Display component index of the representation that draws (-1 none).
    virtual void pushDisplayComponent(int index);
    virtual void popDisplayComponent();
    virtual int currentDisplayComponent() const;
    /// The display component object that draws (a hatch, a stamp field ...),
    /// pushed around its geometry; null when none (QelStreamText.cpp).
    virtual void pushDispComp(const KvRxObject* component);
    virtual void popDispComp();
    virtual const KvRxObject* currentDispComp() const;
    /// Begins drawing a display component (null: none) in a material: the component is pushed
    /// (as pushDispComp) and the material is the current one until endDisplayComponent; answers
    /// whether to draw what follows (the base: always). `mode` tells the stream how the
    /// material's colours apply (3: the component's own with the material's render material); the
    /// base keeps it only.
    virtual bool beginDisplayComponent(const KvRxObject* component, KvDbObjectId material, int mode);
    /// Ends what beginDisplayComponent began (the component given there, or null).
    virtual void endDisplayComponent(const KvRxObject* component, KvDbObjectId material);
    /// The material of the display component begun last (null id: none).
    virtual KvDbObjectId currentComponentMaterial() const;
    virtual void pushObject(const KvDbEntity* object);
    virtual void popObject();
    virtual const KvDbEntity* currentObject() const;
    /// The objects being drawn, outermost first.
    const std::vector<const KvDbEntity*>& objectNesting() const { return mObjects; }
    virtual void pushSelectionMarker(long marker);
    virtual void popSelectionMarker();
    virtual long currentSelectionMarker() const;
    /// The display set in force (null id: the drawing's current one).
    virtual void pushDisplaySet(KvDbObjectId set);
    virtual void popDisplaySet();
    virtual KvDbObjectId currentDisplaySet() const;
    /// A display representation set of no drawing (a representation's private set; the stream
    /// does not own it): while it is the last pushed, above every set id pushed before it, it
    /// decides which representation draws in their place (a set id pushed after it decides
    /// again until popped). Null pops nothing off.
    virtual void pushPrivateDisplaySet(const KvDbObject* set);
    virtual void popPrivateDisplaySet();
    /// The private set in force (null when none is, or a set id pushed after it is).
    virtual const KvDbObject* currentPrivateDisplaySet() const;
    /// A display configuration (open for read; the stream does not own it): while it is the
    /// last pushed, above every set id pushed before it, the objects draw through the set it
    /// assigns to the current view direction in place of their drawing's current configuration
    /// (a set id pushed after it decides until popped). Null pushes nothing.
    virtual void pushDisplayConfiguration(const KvDbObject* configuration);
    virtual void popDisplayConfiguration();
    /// The configuration in force (null when none is, or a set id pushed after it is).
    virtual const KvDbObject* currentDisplayConfiguration() const;
    /// The integer key of the display representation that draws what follows (the one
    /// QelDbDispRep::dispRepKey reports), pushed around its drawing; -1 when none is pushed.
    virtual void pushDispRepKey(int key);
    virtual void popDispRepKey();
    virtual int currentDispRepKey() const;
    /// The host's draw state for what follows (a representation that draws its own bodies sets
    /// 0 around them), a stack counted in the depth: -1 when nothing is pushed; popping an empty
    /// stack does nothing.
    virtual void pushDrawState(int state);
    virtual void popDrawState();
    virtual int currentDrawState() const;
    /// The plan switch: what follows is plan graphics (a plan representation switches it on for
    /// its drawing). Off at construction; the base only keeps it.
    virtual void setPlanDrawing(bool on) { mPlanDrawing = on; }
    virtual bool isPlanDrawing() const { return mPlanDrawing; }
    /// The view direction a pushed display configuration is asked for its set; false: the
    /// current view's (the base). Streams that measure or collect solids answer a side view.
    virtual bool configurationViewDirection(KvGeVector3d& direction) const {
        (void)direction;
        return false;
    }
    /// Framework objects a stream draws with besides the object (the parts a
    /// representation's own object lists), pushed and popped around drawing.
    virtual void pushComponent(const KvDbObject* component);
    virtual void popComponent();
    const std::vector<const KvDbObject*>& components() const { return mComponentObjects; }
    /// The display representation that draws now (null id: none).
    virtual void setCurrentDisplayRep(KvDbObjectId rep) { mDispRep = rep; }
    virtual KvDbObjectId currentDisplayRep() const { return mDispRep; }
    /// The component objects the current representation's object lists, opened
    /// for read (the caller closes them); none without a current representation
    /// or a lister (see setRepComponentsHook).
    std::vector<KvDbObject*> currentRepComponents() const;
    /// Per-entity set-up before an object is drawn on its own: remembers it as
    /// the entity being set up (null clears).
    virtual void setupForEntity(const KvDbEntity* entity) { mSetupEntity = entity; }
    const KvDbEntity* setupEntity() const { return mSetupEntity; }
    /// Colour as the modeler reports it (mode 2 of the colour modes): a true
    /// colour 0x00RRGGBB in force until popped.
    virtual void pushTrueColor(int rgb);
    virtual void popTrueColor();
    /// Layer, colour and linetype in one push (mode 3 of the colour modes).
    virtual void pushEntityProps(const QelStreamEntProps& props);
    virtual void popEntityProps();
    /// The colour in force as a colour: a pushed true colour, else the pushed
    /// index (by layer: the current layer's colour; by block: 7).
    virtual KvCmColor currentCmColor() const;
    /// Index colour 7 is the foreground colour: drawn dark on light backgrounds
    /// and light on dark ones.
    static bool isForegroundColor(const KvCmColor& color);
    /// How bodies hand their face and edge colours on (0 nothing, 1 pushed as
    /// an index colour, 2 pushed as a true colour, 3 through the colour map's
    /// entity properties); display representations set them while they draw.
    virtual void setFaceColorMode(int mode) { mFaceColorMode = mode; }
    virtual int faceColorMode() const { return mFaceColorMode; }
    virtual void setEdgeColorMode(int mode) { mEdgeColorMode = mode; }
    virtual int edgeColorMode() const { return mEdgeColorMode; }
    /// What the stream draws for (0 normal; 1 a picture of one object).
    virtual void pushDrawingMode(int mode);
    virtual void popDrawingMode();
    virtual int currentDrawingMode() const { return mDrawingModes.empty() ? 0 : mDrawingModes.back(); }
    /// Whether the hatches that follow are oriented to their object rather than the world (a
    /// hatch component's orientation switch, set around the hatch by whoever draws it).
    virtual void setHatchOrientedToObject(bool oriented) { mHatchOriented = oriented; }
    virtual bool hatchOrientedToObject() const { return mHatchOriented; }
    virtual void setFillMode(bool fill) { mFill = fill; }
    virtual bool fillMode() const { return mFill; }
    /// The drawing whose objects are streamed (null: the working drawing).
    virtual KvDbDatabase* database() const { return mDb; }
    virtual void setDatabase(KvDbDatabase* db) { mDb = db; }
    /// Nesting depth of all stacks together (0 when balanced).
    int stackDepth() const;

    // ---- queries -----------------------------------------------------------------
    /// A stream that hands what it receives on to another stream unchanged.
    virtual void setPassThrough(bool passThrough) { mPassThrough = passThrough; }
    virtual bool isPassThrough() const { return mPassThrough; }
    /// What the stream draws for: display (0) or picking objects (4).
    enum StreamMode { kModeDisplay = 0, kModeSelect = 4 };
    virtual void setStreamMode(int mode) { mStreamMode = mode; }
    virtual int streamMode() const { return mStreamMode; }
    /// Whether this stream is of the registered stream class `className` or
    /// derived from it ("QelStreamExtent", "QelStreamCollectBodies" ...).
    bool isStreamClass(const wchar_t* className) const;
    /// A stream that collects geometry instead of drawing it.
    virtual bool isCollectingStream() const { return false; }
    /// Whether the stream reads the height lines of a plan back by their markers (false: a
    /// drawing shows only the lines the object reaches). A stream that answers true gets, per
    /// height, exactly one closed line (a line of one point where the object does not reach the
    /// height), then per height an arc of radius 1 mm with its centre at that height.
    virtual bool readsHeightLineMarkers() const { return false; }
    /// The special-purpose query: whether the stream draws for something other than the view
    /// (false here and in the framework's own streams; the world-draw stream answers its own).
    virtual bool isSpecialPurpose() const { return false; }
    /// Whether a representation that can draw itself leaves the drawing to the host's own
    /// drawing of the object (true for the host's streams; streams that need the
    /// representation's own primitives answer false).
    virtual bool leavesDrawingToHost() const { return true; }
    /// Whether the stream draws for plotting (off unless switched on).
    virtual bool isPlotting() const { return mPlotting; }
    void setPlotting(bool plotting) { mPlotting = plotting; }
    /// Creates a registered stream class by name; null when unknown or not a stream.
    static QelStreamKorv* createStream(const wchar_t* className);

    // ---- primitives in object coordinates ------------------------------------------
    virtual void stream(const KvGePoint3d& start, const KvGePoint3d& end);
    /// kind: 0 plain; closed adds the closing segment.
    virtual void streamPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind = 0);
    virtual void streamCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal);
    /// Counter-clockwise about the normal from startAngle to endAngle (reference
    /// direction: the plane's x axis by the arbitrary-axis rule).
    virtual void streamArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, double startAngle,
                           double endAngle);
    /// The arc from `start` through `through` to `end`: the base draws it as the arc by centre and
    /// angles above; three points on one line draw the line from start to end.
    virtual void streamArc(const KvGePoint3d& start, const KvGePoint3d& through, const KvGePoint3d& end);
    virtual void streamText(const KvGePoint3d& position, const wchar_t* text, double height, double rotation);
    /// A text with a text style in the plane of the normal along the direction
    /// (both in object coordinates); raw texts keep their control codes.
    virtual void streamStyledText(const KvGePoint3d& position, const KvGeVector3d& normal,
                                  const KvGeVector3d& direction, const wchar_t* text, bool raw,
                                  const KvGiTextStyle& style);
    /// Planar faces: faceList holds per face its point count followed by the point
    /// indexes; a negative count marks a hole of the preceding face.
    virtual void streamShell(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList,
                             KvGiVisibility edges = kKvGiVisible);
    virtual void stream(const Volumod::Body& body, QelStreamColorToPropsMap* map = nullptr);
    /// The rings of a profile as closed polylines at the elevation (arcs become
    /// arcs).
    virtual void streamProfile(const QelGeProfile& profile, double elevation = 0.0);
    /// The profile as filled shells: each outer ring with the rings inside it as
    /// holes (arcs sampled with 16 chords per full turn).
    virtual void streamProfileShell(const QelGeProfile& profile, KvGiVisibility edges = kKvGiVisible,
                                    double elevation = 0.0);
    virtual void streamHatch(const QelGeProfile& profile, const wchar_t* pattern, double scale, double angle,
                             double elevation = 0.0);
    /// Draws a drawing object (see the file comment).
    virtual void stream(const KvDbEntity* entity);
    /// The same with the entity's own layer, colour and linetype pushed around it
    /// when `pushEntProps`.
    virtual void stream(const KvDbEntity* entity, bool pushEntProps);

    // ---- world primitives -------------------------------------------------------------
    virtual void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end);
    virtual void streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind);
    virtual void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal);
    virtual void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                              const KvGePoint3d& start, const KvGePoint3d& end);
    virtual void streamWcsText(const KvGePoint3d& position, const wchar_t* text, double height,
                               const KvGeVector3d& direction);
    /// The styled text in world coordinates; the base hands the drawn
    /// characters on to the plain world text with the style's size.
    virtual void streamWcsStyledText(const KvGePoint3d& position, const KvGeVector3d& normal,
                                     const KvGeVector3d& direction, const wchar_t* text, bool raw,
                                     const KvGiTextStyle& style);
    virtual void streamWcsShell(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList, KvGiVisibility edges);
    /// A world shell as a vertex buffer: faceList holds `faceListSize` integers,
    /// per face its count (negative: a hole of the face before) and its vertex
    /// indexes. Object-coordinate shells arrive here; the base hands the shell to
    /// streamWcsShell (indexes outside the vertices end the list).
    virtual void streamShellWcs(int numVertices, const KvGePoint3d* vertices, int faceListSize, const int* faceList,
                                const KvGiEdgeData* edgeData = nullptr, const KvGiFaceData* faceData = nullptr,
                                const KvGiVertexData* vertexData = nullptr, const resbuf* xdata = nullptr,
                                bool flag = false);
    /// A mesh of rows x columns vertices in row order; the base hands each cell
    /// on as a four-vertex shell face (fewer than 2 rows or columns: nothing).
    virtual void streamMeshWcs(int rows, int columns, const KvGePoint3d* vertices,
                               const KvGiEdgeData* edgeData = nullptr, const KvGiFaceData* faceData = nullptr,
                               const KvGiVertexData* vertexData = nullptr);
    /// One face of a shell (the outer loop and its holes, same layout as faceList).
    virtual void streamWcs(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList, int numFaces);
    virtual void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map);
    /// The same for a body made for this call (a transformed copy): a stream that keeps
    /// bodies may take it over instead of copying it; the base hands it to streamWcs.
    virtual void streamWcsOwned(Volumod::Body&& body, QelStreamColorToPropsMap* map) { streamWcs(body, map); }
    /// Rings already in world coordinates (closed point lists, first point not repeated).
    virtual void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern,
                                double scale, double angle);

    // ---- framework hook ----------------------------------------------------------------
    /// Draws a framework object through its display representation; returns false
    /// when the object has none (the base then draws nothing for it).
    typedef bool (*DispRepHook)(const KvDbEntity* entity, QelStreamKorv* stream);
    static void setDispRepHook(DispRepHook hook);
    static DispRepHook dispRepHook();
    /// Draws the entities of one class (exactly that class, not derived ones) in place of the
    /// drawing of its host base class; a module entity that shows something other than its
    /// base geometry registers one. Returns false when it drew nothing (the base then draws
    /// nothing either). A null drawer removes the class's entry.
    typedef bool (*ClassDrawer)(const KvDbEntity* entity, QelStreamKorv* stream);
    static void setClassDrawer(const wchar_t* className, ClassDrawer drawer);
    /// Lists the component objects of a representation's object (ids); the
    /// display library may install one. Without it no representation has any.
    typedef std::vector<KvDbObjectId> (*RepComponentsHook)(KvDbObjectId rep);
    static void setRepComponentsHook(RepComponentsHook hook);

    // ---- further traits, options and entity-level operations ---------------------------
    /// The fill mode as a stack: the push makes `fill` current, the pop brings the one before
    /// back (setFillMode changes the current one only).
    void pushFillMode(bool fill);
    void popFillMode();
    /// The linetype scale pushed last (1 when nothing is pushed): a display component's own, which
    /// the representation pushes with the component's linetype. Virtual as the other traits, so
    /// that a wrapper hands it on.
    virtual void pushLinetypeScale(double scale);
    virtual void popLinetypeScale();
    virtual double currentLinetypeScale() const { return mLinetypeScales.empty() ? 1.0 : mLinetypeScales.back(); }
    /// What a line drawn now scales its linetype's lengths by, before the drawing's "LTSCALE":
    /// the current object's own linetype scale times the one pushed.
    double linetypeScaleInForce() const;
    /// The scale of the reference being drawn (products while nested) and whether it applies:
    /// false (and factors 1) outside every reference.
    void pushScale(const KvGeScale3d& scale);
    void popScale();
    KvGeScale3d currentScale() const { return mScales.empty() ? KvGeScale3d() : mScales.back(); }
    bool scaleApplies() const { return !mScales.empty(); }
    /// Whether any of the colour, layer, linetype, lineweight or linetype-scale stacks holds an
    /// entry.
    bool hasTraits() const;
    /// The pushed colour indexes, bottom first.
    const std::vector<int>& colorStack() const { return mColors; }
    /// The cloning switch: a stream that may hand on copies of entities instead of their
    /// graphics reads it (off unless the stream switches it on).
    void setCloningEnabled(bool on) { mCloning = on; }
    bool cloningEnabled() const { return mCloning; }
    /// Two drawing options (index 0 and 1) a stream keeps for what it draws; the base only keeps
    /// them (both on at construction).
    void setDrawingOption(int index, bool on);
    bool drawingOption(int index) const;
    /// Clip boundaries: the stream keeps a copy of each pushed (a null boundary is ignored, a pop
    /// of none does nothing). The streams that draw (the world-draw stream, the device-context
    /// stream, the explode into entities) keep of their world lines, polylines, arcs, circles and
    /// hatches only what every boundary keeps (clipLine … clipLoops); the base's own world
    /// primitives draw nothing, so it clips nothing itself. A stream that stands in for another
    /// passes them on instead.
    virtual void pushClipBoundary(KvGiClipBoundary* boundary);
    virtual void popClipBoundary();
    /// The boundaries pushed on this stream and not yet popped.
    const KvGiClipStack& clipStack() const { return mClips; }
    /// The entities of a block definition drawn for `object` (the reference): the base hands
    /// each to stream(entity) in order. The base drawing of a block reference comes here with
    /// the reference's transform and scale pushed.
    virtual void streamBlockContents(const KvDbEntity* object, const std::vector<const KvDbEntity*>& entities);
    /// Draws the image of an ellipse under the current transform through `streamWcsEllipse`
    /// (its exact axes and parameters); with `unevenOnly` only where that image is no circle.
    /// False (nothing drawn) where it is not drawn so.
    bool streamEllipseImage(const KvDbEllipse& ellipse, bool unevenOnly);
    /// World ellipses (the major axis with its length, the ratio minor / major, parameters from
    /// the major axis), construction lines and rays (through the first point towards the second).
    /// The base draws nothing for them; the base drawing of such entities comes here.
    virtual void streamWcsEllipse(const KvGePoint3d& centre, const KvGeVector3d& normal, const KvGeVector3d& majorAxis,
                                  double radiusRatio, double startAngle, double endAngle);
    virtual void streamXlineWcs(const KvGePoint3d& first, const KvGePoint3d& second);
    virtual void streamRayWcs(const KvGePoint3d& first, const KvGePoint3d& second);
    /// Materials drawn in: the last pushed material definition (null id: none) is the one whose
    /// display properties the stream answers; an entity pushed in its place (the material owner)
    /// stands for its own material. The stream does not open the definitions; popping
    /// more than were pushed pops what there is.
    virtual void pushMaterial(KvDbObjectId material);
    virtual void popMaterials(int count);
    virtual KvDbObjectId currentMaterial() const;
    /// The display properties of the material in force (null id: no material, or one without
    /// display properties); the caller opens them. The architecture library installs the look-up.
    KvDbObjectId materialDisplayProps() const;
    typedef KvDbObjectId (*MaterialPropsHook)(KvDbObjectId material);
    static void setMaterialPropsHook(MaterialPropsHook hook);
    /// A hatch of a profile by material: the material's hatch pattern, scale and angle where the
    /// material's display properties have a hatch, else the given ones (the component's). The
    /// material is pushed for the time of the hatch.
    virtual void streamHatchByMaterial(const QelGeProfile& profile, KvDbObjectId material, const wchar_t* pattern,
                                       double scale, double angle, double elevation = 0.0);
    /// Finds the hatch of a material's display properties (false: it has none).
    typedef bool (*MaterialHatchHook)(KvDbObjectId material, std::wstring& pattern, double& scale, double& angle);
    static void setMaterialHatchHook(MaterialHatchHook hook);

protected:
    /// The pieces of a world line, arc or circle, and the loops of a world hatch, that this
    /// stream's boundaries keep, each handed to `draw` in order (the primitive whole when none are
    /// pushed). An arc piece is counter-clockwise about the normal from its start to its end; a
    /// whole circle kept comes as one piece marked full (its two points then tell nothing).
    using LineSink = std::function<void(const KvGePoint3d&, const KvGePoint3d&)>;
    using ArcSink = std::function<void(const KvGePoint3d&, const KvGePoint3d&, bool full)>;
    void clipLine(const KvGePoint3d& start, const KvGePoint3d& end, const LineSink& draw) const;
    void clipArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                 const KvGePoint3d& end, const ArcSink& draw) const;
    void clipCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const ArcSink& draw) const;
    std::vector<std::vector<KvGePoint3d>> clipLoops(const std::vector<std::vector<KvGePoint3d>>& loops) const {
        return mClips.clipLoops(loops);
    }
    /// The area a loop encloses in plan (its x and y): a loop standing upright has none.
    static double planArea(const std::vector<KvGePoint3d>& loop);
    /// The lines of the predefined pattern `pattern` at `scale` and `angle` over the loops (in the
    /// plan, z 0), handed to `draw` in order; nothing is drawn when the pattern, a loop or the
    /// pattern's evaluation is refused (a picture then shows no pattern for it).
    static void patternLines(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                             double angle, const LineSink& draw);

private:
    KvGiClipStack mClips;
    std::vector<KvGeMatrix3d> mTransforms;
    std::vector<KvDbObjectId> mLayers, mSets, mLinetypes;
    std::vector<int> mColors, mComponents, mLineweights, mDrawingModes, mTrueColors, mEntPropsPushed;
    int mFaceColorMode = 0, mEdgeColorMode = 0;
    std::wstring mContextText;
    std::wstring mObjectLabel;
    std::vector<std::pair<const KvDbObject*, size_t>> mPrivateSets; // with the set-id depth they cover
    int mObjectLabelFlags = 0;
    std::vector<const KvDbEntity*> mObjects;
    std::vector<long> mMarkers;
    std::vector<const KvDbObject*> mComponentObjects;
    std::vector<const KvRxObject*> mDispComps;
    std::vector<KvDbObjectId> mComponentMaterials;
    KvDbObjectId mDispRep;
    const KvDbEntity* mSetupEntity = nullptr;
    bool mFill = true;
    bool mHatchOriented = false;
    KvDbDatabase* mDb = nullptr;
    bool mPassThrough = false;
    bool mPlotting = false;
    int mStreamMode = kModeDisplay;
    std::vector<bool> mFillModes;
    std::vector<double> mLinetypeScales;
    std::vector<KvGeScale3d> mScales;
    bool mCloning = false;
    bool mDrawingOptions[2] = {true, true};
    std::vector<std::pair<const KvDbObject*, size_t>> mConfigurations; // with the set-id depth they cover
    std::vector<KvDbObjectId> mMaterials;
    std::vector<int> mDispRepKeys;
    std::vector<int> mDrawStates;
    bool mPlanDrawing = false;
};

/// Collects the world extents of everything streamed into it.
class KV_EXPORT QelStreamExtent : public QelStreamKorv {
public:
    KV_DECLARE_MEMBERS(QelStreamExtent);
    QelStreamExtent();
    ~QelStreamExtent() override;
    bool isCollectingStream() const override { return true; }
    /// Extents are those of the solids: a pushed configuration gives the set of a side view.
    bool configurationViewDirection(KvGeVector3d& direction) const override;
    bool isEmpty() const { return mEmpty; }
    KvGePoint3d minPoint() const { return mMin; }
    KvGePoint3d maxPoint() const { return mMax; }
    void addPoint(const KvGePoint3d& p);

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
    using QelStreamKorv::streamWcs;

private:
    bool mEmpty = true;
    KvGePoint3d mMin, mMax;
};

/// Collects the world bodies streamed into it (copies, in stream order).
class KV_EXPORT QelStreamCollectBodies : public QelStreamKorv {
public:
    KV_DECLARE_MEMBERS(QelStreamCollectBodies);
    QelStreamCollectBodies();
    ~QelStreamCollectBodies() override;
    bool isCollectingStream() const override { return true; }
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    using QelStreamKorv::streamWcs;
    const std::vector<Volumod::Body>& bodies() const { return mBodies; }
    void clear() { mBodies.clear(); }

private:
    std::vector<Volumod::Body> mBodies;
};

/// The special streams that modules recognise by class name. Registered so that
/// look-ups by name find them. For now they are collecting streams that keep
/// nothing; what each one collects comes with the first feature that draws into
/// it (register: gap).
#define QEL_SPECIAL_STREAM(NAME)                                                                                       \
    class KV_EXPORT NAME : public QelStreamKorv {                                                                      \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(NAME);                                                                                      \
        NAME();                                                                                                        \
        ~NAME() override;                                                                                              \
        bool isCollectingStream() const override { return true; }                                                      \
    };
QEL_SPECIAL_STREAM(QelStreamIntersect)
QEL_SPECIAL_STREAM(QelStreamOSnap)
QEL_SPECIAL_STREAM(QelStreamOSnapCache)
#undef QEL_SPECIAL_STREAM

/// One curve the curves stream collected, in world coordinates.
struct QelStreamCurve {
    enum Kind { kLine = 1, kArc = 2 };
    Kind kind = kLine;
    KvGePoint3d start, end;
    /// Arcs: centre, radius and normal; counter-clockwise about the normal from
    /// start to end (a full circle has start == end).
    KvGePoint3d centre;
    double radius = 0.0;
    KvGeVector3d normal{0, 0, 1};
    /// The display component it was drawn under (-1 none) and the object drawn.
    int component = -1;
    const KvDbEntity* object = nullptr;
};

/// Collects the lines and arcs drawn into it (circles as full arcs, polylines
/// as their segments, shells and hatches left out), in draw order. Objects
/// streamed into it draw through the display set pushed on it, else the set of
/// the current view direction.
class KV_EXPORT QelStreamCurves : public QelStreamKorv {
public:
    KV_DECLARE_MEMBERS(QelStreamCurves);
    QelStreamCurves();
    ~QelStreamCurves() override;
    bool isCollectingStream() const override { return true; }
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override;
    void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) override;
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override;
    using QelStreamKorv::streamWcs;
    const std::vector<QelStreamCurve>& curves() const { return mCurves; }
    void clear() { mCurves.clear(); }

private:
    std::vector<QelStreamCurve> mCurves;
};

#pragma once
/// \file The structural-member adapter: pointed at one host member with setObject, it
/// answers the member's plan outline, its measures and its quantity record (columns get
/// column records, beams and braces beam records). The adapter refers to the object; it never opens,
/// closes or owns it.
#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"
#include "kvbase/ErrorStatus.h"

#include <cstdint>

class KvDbObject;
class KvDbObjectId;
class KvRxObject;
class QelDbGeo;
class QelRmCString;
class QzDbObjectId;
class QzQuantitiesData;
#include <map>

#include "kvdb/KvDbObjectId.h"
#include "volumod/Geometry.h"

namespace Volumod {
class Face;
class Plane;
} // namespace Volumod
class KvGeCurve3d;
class KvGePoint3d;
class KvGeVector3d;
class QelsDbMember;
struct QelsMemberComponent;
class QelGeProfile;

class ZEVA_QNTDB_API ZevaIfStructure {
public:
    virtual ~ZevaIfStructure();
    /// The adapter singleton, created on first use.
    static ZevaIfStructure* instance();

    /// The object the following calls work on (null: none).
    virtual void setObject(KvRxObject* object);
    /// A new plan outline of the member's cross-section at its place in drawing
    /// coordinates (the caller deletes it), or null when the member has none (it is not
    /// vertical): 3 for a null member, 2 without outline.
    [[nodiscard]] virtual Korv::ErrorStatus getProfile(const QelsDbMember* member, QelGeProfile*& profile);
    /// The member's section profile for the contour engines (a new profile the caller
    /// deletes), moved by the x and y of the member's placement: a column's cross-section
    /// at its foot (across its path's direction there, also along a bent column's arc), a
    /// beam's or brace's horizontal section at the height of its start point (a bent level
    /// beam: the ring of two concentric arcs and its two end lines); a section of two equal
    /// rings keeps one. 335 null or a column without path, 46 not a member, 1 a column path
    /// of another curve kind, 153 no section (a sloping beam or brace in this host).
    [[nodiscard]] virtual Korv::ErrorStatus getProfile(KvDbObject* member, QelGeProfile*& profile);
    /// The bodies of the current member or slab, appended (the caller owns them and frees
    /// them with QzDbBodyUtils::killBodyArray): its model body as component 0, with `cut`
    /// cut by the objects of higher display priority, with `displayed` adjusted to the
    /// displayed geometry. Cached per object and switch set while the cache is on. False
    /// without a member or slab, or when the model body cannot be had (nothing appended).
    bool components(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool cut, bool displayed);
    // Measures of a member by id (opened for read and closed again; the open status on failure).
    /// The style's name: 292 without the member-style dictionary, else the look-up's status.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleName(QelRmCString& text, const KvDbObjectId& member);
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDescription(QelRmCString& text, const KvDbObjectId& member);
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(QelRmCString& text, const KvDbObjectId& member, bool detailed);
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(QelRmCString& text, const KvDbObjectId& member);
    /// The extent along x (width) or y (depth) of the style's first component profile
    /// (the first shape entry's plan detail); a style without components measures an
    /// empty profile (0). 3 for a null id, else the open or shape statuses.
    [[nodiscard]] virtual Korv::ErrorStatus getWidth(double& width, const KvDbObjectId& member);
    [[nodiscard]] virtual Korv::ErrorStatus getDepth(double& depth, const KvDbObjectId& member);
    /// The third regular value of a regular I-beam style, 0 for any other style data or
    /// a style without extension dictionary. 44 not open for read, 46 not a member.
    [[nodiscard]] virtual Korv::ErrorStatus getThickness(double& thickness, QelDbGeo* member);
    [[nodiscard]] virtual Korv::ErrorStatus getThickness(double& thickness, const KvDbObjectId& member);
    /// The name of the style data's profile definition (empty without one): 3 null id,
    /// 335 when its dictionary cannot be opened.
    [[nodiscard]] virtual Korv::ErrorStatus getProfile(QelRmCString& name, const KvDbObjectId& member);
    /// The style data's cross-section kind and member type: 5 (status 0) for a style
    /// without extension dictionary; a missing record's look-up status, output untouched.
    [[nodiscard]] virtual Korv::ErrorStatus getShape(short& shape, const KvDbObjectId& member);
    [[nodiscard]] virtual Korv::ErrorStatus getType(short& type, const KvDbObjectId& member);
    /// The member's vertical extent as the host reports it.
    [[nodiscard]] virtual Korv::ErrorStatus getHeight(double& height, const KvDbObjectId& member);
    /// A new column record (member type 1) or beam record (0, 2) of the member set, the
    /// caller owns it; filled under word 1 (word 2 is not read). 15 without object, 34
    /// for an object that is not exactly a member, 6 for another member type (no record).
    /// `id`, the switches and the refurbishment states reach only the wall search,
    /// which finds no walls.
    [[nodiscard]] virtual Korv::ErrorStatus getQuantities(const uint64_t& word1, const uint64_t& word2,
                                                          QzQuantitiesData*& record, const QzDbObjectId& id, bool, bool,
                                                          QzArray<uint16_t> refurbishStates);

    /// Switches the body cache; `clear` deletes what it holds (and the slabs' extents
    /// kept for the tops of beams).
    void setBodyCacheActive(bool active, bool clear);
    const QzAdapterBodyCache& bodyCache() const { return mBodyCache; }
    /// Counted: while a take-off of beams that changes no slab lasts (or while the body
    /// cache is on), the tops of beams list the slabs once and keep their extents; the
    /// last end, with the body cache off, forgets them.
    void keepSlabsForRun(bool on);

protected:
    ZevaIfStructure();
    /// The model body of a member or slab in the drawing as the current model display set
    /// shows it, with `cut` cut by objects of higher display priority. Cached while the
    /// cache is on, also when the host gives no body (a later call then answers true with
    /// that empty body). False for a null object, when the host answers false or throws
    /// (then nothing is cached).
    bool getModelBody(QelDbGeo* geo, Volumod::Body& body, bool cut);

    /// The column's foot: the areas of the model body's start faces. 335 no object,
    /// 46 not a member, 34 not a column, 3 without body.
    [[nodiscard]] virtual Korv::ErrorStatus getFooting(double& area);
    /// A beam's or brace's two ends: the areas of its start and end faces (34 for a column).
    [[nodiscard]] virtual Korv::ErrorStatus getFrontFaces(double& area);
    /// The surface without end faces less the top slabs rest on (a top that cannot be
    /// measured counts as none).
    [[nodiscard]] virtual Korv::ErrorStatus getBeamSurface(double& area);
    /// One shape of a member-style component for the plan detail: the first or second
    /// entry. 3 null component, 335 an absent entry, else the definition's status.
    [[nodiscard]] Korv::ErrorStatus getProfile(const QelsMemberComponent* component, QelGeProfile& profile, bool first);
    /// The body's surface without its end faces: 3 null or without body, 34 not a member.
    [[nodiscard]] Korv::ErrorStatus getArea(KvDbObject* member, double& area);
    /// The model body's volume: 3 null or without body, 34 not a member.
    [[nodiscard]] Korv::ErrorStatus getVolume(KvDbObject* member, double& volume);
    /// The longest ring of the cross-section at the start: 3 null, 34 not a member, 2 no section.
    [[nodiscard]] Korv::ErrorStatus getPerimeter(KvDbObject* member, double& length);
    /// The area of a beam's top on which slabs of its own block rest (touching, not
    /// overlapping); -1 for a column, another kind or a member without body.
    double upperFace();
    /// What a curved member's faceted surface without its ends is multiplied by to give its arc's
    /// (1 for a straight member or one without body).
    double arcSurfaceFactor(QelsDbMember* member);
    /// The body's surface without the member's end faces.
    double surfaceWithoutEnds(QelsDbMember* member, const Volumod::Body& body);
    /// The member body's faces in the planes of the slab's downward faces: 2 for an empty body.
    [[nodiscard]] Korv::ErrorStatus getIntersection(const Volumod::Body& member, const Volumod::Body& slab, const bool&,
                                                    double& area);
    /// New copies of the first and last curve of the member's path between its offsets
    /// (the caller deletes them; both null for an empty path): 3 for a null member, else
    /// the path query's status.
    [[nodiscard]] Korv::ErrorStatus getFrontCurves(QelsDbMember* member, KvGeCurve3d*& startCurve,
                                                   KvGeCurve3d*& endCurve);
    /// One end of a path curve (a line segment or circular arc): its point and the unit
    /// direction out of the member there; false for other curve kinds.
    static bool pathEnd(const KvGeCurve3d* curve, bool atStart, KvGePoint3d& point, KvGeVector3d& out);
    /// The end faces of a member body at its start and end (faces within 60 degrees of
    /// the end's outward direction that lie nearest its end plane); false without path.
    bool getFrontFaces(QelsDbMember* member, const Volumod::Body& body, QzArray<Volumod::Face*>& startFaces,
                       QzArray<Volumod::Face*>& endFaces);
    /// The faces of the body that face the plane's side and lie nearest to it.
    void getFaces(const Volumod::Body& body, const Volumod::Plane& plane, QzArray<Volumod::Face*>& faces);
    KvRxObject* mObject = nullptr;
    QzAdapterBodyCache mBodyCache;
    /// A slab a beam's top looks at, with the extents of its model body once known.
    struct RunSlab {
        KvDbObjectId id;
        bool extentsKnown = false;
        Volumod::Interval3d extents;
    };
    /// While the body cache is on or a slab run lasts: the slabs of the drawing, collected at the first beam top
    /// (by whether they were looked for through references), with their extents, so that the
    /// tops of many beams neither walk the drawing nor test the slabs far from them.
    std::map<bool, std::vector<RunSlab>> mSlabsOfRun;
    int mSlabRuns = 0;

private:
    Korv::ErrorStatus measureStyleProfile(double& extent, const KvDbObjectId& member, bool width);
    /// A circular style's cross-section becomes two exact half arcs of the style's radius
    /// (other sections of it are left), an elliptical one gets its cocircular segments joined.
    static void repairSection(const QelsDbMember& member, QelGeProfile& section, bool crossSection);
    static QzAutoPtr<ZevaIfStructure> mInstance;
};

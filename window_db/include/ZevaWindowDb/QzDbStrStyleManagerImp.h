#pragma once
/// \file The structural-member style service's shared operations: cutting member bodies into
/// cross-section profiles, the console start profile, ring helpers and the priorities service.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGeVector2d.h"

class QelGeProfile;
class QelsDbMemberStyle;
class QelsMemberEndShape;
class QelGeRing;
class ZevaIfPriorities;
namespace Volumod {
class Body;
}

class ZEVA_WINDOWDB_API QzDbStrStyleManagerImp : public QzDbStrDataManagerImp {
public:
    QzDbStrStyleManagerImp() = default;
    ~QzDbStrStyleManagerImp() override;

    // ---- the service's style operations (QzDbStrManager) ---------------------------------
    bool getStyleId(const QzDbStrStyleData& data, KvDbObjectId& id) override;
    [[nodiscard]] Korv::ErrorStatus createStyle(const QzDbStrStyleData& data, KvDbObject*& style) override;
    KvDbObject* createPreviewMember(const QzDbStrData& member, const QzDbStrStyleData& style,
                                    const QzDbMaterialData& materials, QzDbPropsData* node, KvDbObjectId& styleId,
                                    const QzDbDispRepReference& rep) override;
    bool drawStylePreview(const QzDbStrData& member, const QzDbStrStyleData& style, const QzDbMaterialData& materials,
                          QzDbPropsData* node, CDC* dc, CRect* rect, unsigned long background, QelRmCString repName,
                          const QzDbDispRepReference& rep) override;
    [[nodiscard]] Korv::ErrorStatus purgeNodeShapes(KvDbObjectIdArray& ids) override;
    [[nodiscard]] Korv::ErrorStatus purgeStyleNodeShapes(const CString& styleName) override;
    [[nodiscard]] Korv::ErrorStatus getStyleDataByName(const CString& name, QzDbStrStyleData& data) override;
    [[nodiscard]] Korv::ErrorStatus getStyleData(KvDbObject* style, QzDbStrStyleData& data) override;
    [[nodiscard]] Korv::ErrorStatus applyStyleData(KvDbObject* style, const QzDbStrStyleData& data) override;
    [[nodiscard]] Korv::ErrorStatus convertStylesToParametric() override;
    [[nodiscard]] Korv::ErrorStatus convertToParametricStyle(KvDbObject* style) override;

    // ---- node shapes of the writers --------------------------------------------------------
    /// Files the profile (the node shape's afterwards) with its rings in reverse order as levels
    /// 2, 1 and 0 of the node shape of that name: an existing one is rewritten in place unless
    /// another member style than `owner` uses it, then (as for the name "*") a new anonymous
    /// entry is filed. 3 for an empty name or no profile, 2 without node-shape dictionary.
    [[nodiscard]] Korv::ErrorStatus writeNodeShape(const CString& name, QelGeProfile* profile, KvDbObjectId& id,
                                                   const KvDbObjectId& owner = KvDbObjectId());
    /// One node shape per plane cut from the body, named "<name>_<i>" (all "*" for "*"): 3 for
    /// an empty name, no planes or a body that is not valid, 2 when a cut or a filing fails (the
    /// shapes made are purged again).
    [[nodiscard]] Korv::ErrorStatus createNodeShapes(const CString& name, const QzArray<KvGePlane>& planes,
                                                     const Volumod::Body& body, KvDbObjectIdArray& ids);

    // ---- operations the writer and the reader share ---------------------------------------
    /// Appends the component record to the style (open for write): its name and material, its
    /// two end-shapes from the record's nodes, the nodes' offsets as the component's start and
    /// end offsets, and its number. 3 without style, 45 for a style not open for write, 124
    /// without working drawing, else the first failing end-shape's status (the component then
    /// stays with what was set so far).
    [[nodiscard]] Korv::ErrorStatus setComponent(QelsDbMemberStyle* style, const QzComponentData& data);
    /// Fills an end-shape from a node record; the node shape is looked up by name in the working
    /// drawing's node shapes (null when not there). 335 when they cannot be reached.
    [[nodiscard]] Korv::ErrorStatus setNode(QelsMemberEndShape& end, const QzNodeComponent& node);
    /// Appends a component as the parametric writers make it: end-shapes with the system's
    /// defaults and the node shapes (an end without node shape keeps the host's defaults and is
    /// attached all the same), the offsets, number 1 and the material. 3 without style, 45 for a
    /// style not open for write.
    [[nodiscard]] Korv::ErrorStatus createComponent(QelsDbMemberStyle* style, const CString& name,
                                                    const KvDbObjectId& startShape, const KvDbObjectId& endShape,
                                                    const double& startOffset, const double& endOffset,
                                                    const int& startRelativeEnd, const int& endRelativeEnd,
                                                    const KvDbObjectId& material);
    /// The system's end-shape: flag off, reals 0 and 1, no offset, the node shape, node index 0
    /// and the relative end. 3 (nothing set) for a null node shape.
    [[nodiscard]] Korv::ErrorStatus initNode(QelsMemberEndShape& end, const KvDbObjectId& shape, int relativeEnd);

    /// One profile per plane through the host's section stream (the caller owns them): 3 for a
    /// null body or no planes, 6 when a profile cannot be made, 2 (list emptied) when a plane
    /// gives no valid profile.
    [[nodiscard]] Korv::ErrorStatus sectionProfiles(const Volumod::Body& body, const QzArray<KvGePlane>& planes,
                                                    QzArray<QelGeProfile*>& profiles);
    /// One profile per plane by the vertex-based cut; the per-plane statuses are not used.
    [[nodiscard]] Korv::ErrorStatus sectionProfilesByVertices(const Volumod::Body& body,
                                                              const QzArray<KvGePlane>& planes,
                                                              QzArray<QelGeProfile*>& profiles);
    /// The ring through the body's vertices in the plane, appended counter-clockwise to the
    /// profile: 3 without profile, 335 for fewer than 3 vertices or a failing cut.
    [[nodiscard]] Korv::ErrorStatus sectionProfileByVertices(const Volumod::Body& body, const KvGePlanarEnt& plane,
                                                             QelGeProfile* profile);
    /// The console column's start profile: the shaft rectangle (depth along X, width along Y,
    /// as the console engine builds it) from its corner (−depth/2, width/2) counter-clockwise,
    /// with two vertices `inset` from the corners on each side that carries a console. A count
    /// outside 1 to 4 counts as 1, as in the engine. 3 for no profile or a size up to 2e-6.
    [[nodiscard]] Korv::ErrorStatus createConsoleProfile(const double& depth, const double& width, const double& inset,
                                                         const short& count, QelGeProfile* profile);
    /// start + inset·direction, start + (length − inset)·direction, start + length·direction.
    [[nodiscard]] Korv::ErrorStatus edgePoints(const KvGePoint2d& start, const KvGeVector2d& direction,
                                               const double& length, const double& inset, QzArray<KvGePoint2d>& points);
    /// Turns the ring clockwise (true) or counter-clockwise (false).
    static void orientRing(QelGeRing& ring, bool clockwise);
    /// Halves every straight segment; arcs stay. 2 (ring unchanged) when the result is no
    /// valid ring.
    [[nodiscard]] Korv::ErrorStatus splitLineSegments(QelGeRing& ring);
    /// The priorities module's service, null while that module is not loaded; once found it is
    /// kept for the life of the module.
    static ZevaIfPriorities* queryIfPriorities();
};

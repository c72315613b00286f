#pragma once
/// \file The freeform adapter: mass elements and mass groups, the walls a mass element
/// touches, and break-throughs (mass elements the refurbishment service marks as holes
/// through a wall or slab). Pointed at one object with setObject; it never opens, closes or
/// owns it.
#include <cstdint>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelRmCString.h"

class KvDbObject;
class KvRxObject;
class QelDbWall;
class QzDbObjectId;
class QzQuantitiesData;
class ZevaIfDormex;
class ZevaIfRefurbish;
class KvGeMatrix3d;
class KvGePlane;
class KvGeTol;
class KvGeVector3d;
class QelGeProfile;
namespace Volumod {
class Face;
class Plane;
} // namespace Volumod

namespace QelMassElem {
/// The shapes of mass elements (the host's codes); 15 marks a mass group in the records.
enum ShapeType {
    kBox = QelDbMassElem::kBox,
    kCylinder = QelDbMassElem::kCylinder,
    kExtrusion = QelDbMassElem::kExtrusion,
    kGable = QelDbMassElem::kGable,
    kFreeForm = QelDbMassElem::kFreeForm,
    kGroup = 15,
};
} // namespace QelMassElem

class ZEVA_QNTDB_API ZevaIfFreeform {
public:
    virtual ~ZevaIfFreeform();
    /// The adapter singleton, created on first use.
    static ZevaIfFreeform* instance();
    void setObject(KvRxObject* object) { mObject = object; }

    /// Appends the current mass element's body (world coordinates, owned by the caller) and
    /// component number 0; cached per element and switch set while the body cache is on.
    /// False without a mass element or body.
    virtual bool components(QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers, bool updateDisplay, bool variant);
    /// Material text: a mass element's with its style (the style's open status), a group's
    /// first component and material; 3 null object; other classes 0 and the text untouched.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(KvDbObject* object, QelRmCString& text, bool withComponents);
    /// The notes of a mass element or group (emptied first): 3 null, 46 another class.
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(KvDbObject* object, QelRmCString& text);
    /// Size queries of a mass element (shape -2 first, the others 0): 3 null, 46 another class.
    [[nodiscard]] virtual Korv::ErrorStatus getShape(KvDbObject* object, QelMassElem::ShapeType& shape);
    [[nodiscard]] virtual Korv::ErrorStatus getDepth(KvDbObject* object, double& value);
    [[nodiscard]] virtual Korv::ErrorStatus getWidth(KvDbObject* object, double& value);
    [[nodiscard]] virtual Korv::ErrorStatus getHeight(KvDbObject* object, double& value);
    [[nodiscard]] virtual Korv::ErrorStatus getRise(KvDbObject* object, double& value);
    [[nodiscard]] virtual Korv::ErrorStatus getRadius(KvDbObject* object, double& value);
    /// A mass group's description (emptied first): 3 null, 46 not a group.
    [[nodiscard]] virtual Korv::ErrorStatus getDescription(KvDbObject* object, QelRmCString& text);
    /// A mass group's number of elements (0 first): 3 null, 46 not a group.
    [[nodiscard]] virtual Korv::ErrorStatus getElementsCount(KvDbObject* object, int& count);
    /// Whether the current composite roof counts as a gable roof: its horizontal section
    /// 1.0 above its base is taken, and the end points of the section's segments whose
    /// middle, 0.005 m higher, still lies inside the roof form a ring; gable when that ring
    /// is no polygon. 46 not a mass element, 3 not a composite roof (strict test) or a
    /// refused section, 153 no body.
    [[nodiscard]] virtual Korv::ErrorStatus isGableRoof(bool& gable);
    /// The area of the current composite roof's underside (the faces looking away from its top)
    /// above the room outline (at the room's base elevation), after the cutting planes and the dormer and roof-window
    /// cuts, with the roof moved by m (its reference's transformation). 0 first; 15 no object, 34 not a composite roof
    /// (strict test); without the roof service 0 with status 0.
    [[nodiscard]] virtual Korv::ErrorStatus calcCompositeRoofRoomArea(const QelGeProfile& outline, double elevation,
                                                                      const QzArray<Volumod::Plane>& planes,
                                                                      double& area, const KvGeMatrix3d& m);
    /// Break-through sizes (0 first): 3 null or not a break-through, 2 without the
    /// refurbishment service (area, height, thickness). Height and thickness are the
    /// element's height and depth in a wall, its depth and height elsewhere.
    [[nodiscard]] virtual Korv::ErrorStatus getBreakThroughArea(QelDbMassElem* element, double& area);
    [[nodiscard]] virtual Korv::ErrorStatus getBreakThroughVolume(QelDbMassElem* element, double& volume);
    [[nodiscard]] virtual Korv::ErrorStatus getBreakThroughWidth(QelDbMassElem* element, double& width);
    [[nodiscard]] virtual Korv::ErrorStatus getBreakThroughHeight(QelDbMassElem* element, double& height);
    [[nodiscard]] virtual Korv::ErrorStatus getBreakThroughThickness(QelDbMassElem* element, double& thickness);
    /// The record of the current mass element or group: a composite roof's roof record, else
    /// the solid record. 335 no object, 46 another class, 6 no record.
    [[nodiscard]] virtual Korv::ErrorStatus getQuantities(const unsigned long long& flags1,
                                                          const unsigned long long& flags2, QzQuantitiesData*& record,
                                                          bool stateFilter, bool stateFilterOff,
                                                          QzArray<uint16_t> refurbishStates);
    /// The break-through record of the current mass element: 335 no object, 2 no
    /// refurbishment service, 46 not a mass element, 6 no record.
    [[nodiscard]] virtual Korv::ErrorStatus getBreakThroughQuantities(const unsigned long long& flags1,
                                                                      const unsigned long long& flags2,
                                                                      QzQuantitiesData*& record);
    /// The solid record of the current mass element with, per component of the wall it
    /// touches, the lengths, heights and areas it covers on both sides and the volume inside:
    /// 335 no object or no wall adapter, 3 no wall, 34 (nothing written) when the element is
    /// measured as something other than a solid, getQuantities' status otherwise.
    [[nodiscard]] virtual Korv::ErrorStatus getMassQuantities(QelDbWall* wall, const QzDbObjectId& wallId,
                                                              const QzDbObjectId& elementId,
                                                              const unsigned long long& flags1,
                                                              const unsigned long long& flags2,
                                                              QzQuantitiesData*& record, bool drawFaces);
    /// The width and thickness of a break-through body (world coordinates) in a curved wall
    /// about `centre`: thickness the spread of its vertices' radii; width the longer of the
    /// length along its hull's outward faces and the length along the inner arc of the
    /// cylinder of its smallest radius cut by its chord face. Modeler refusals keep what
    /// was found; always 0.
    [[nodiscard]] virtual Korv::ErrorStatus getBreakThroughArcParams(Volumod::Body* body, const KvGePoint3d& centre,
                                                                     const KvGeVector3d& direction, const int& facets,
                                                                     const KvGeTol& tol, double& width,
                                                                     double& thickness, bool drawEdges);
    /// The summed length of the faces' edges that lie at the lowest level of all their
    /// edges (0 for none); with drawEdges each such edge also becomes a line of colour 12
    /// in the working drawing's model space.
    virtual void getLength(const KvArray<Volumod::Face*>& faces, double& length, bool drawEdges);
    /// The plane of the face through the middle of its extent: 3 for a null face.
    [[nodiscard]] virtual Korv::ErrorStatus getPlane(const Volumod::Face* face, KvGePlane& plane);
    /// The name of a mass element's style (emptied first): 15 null, 46 another class.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleNameUnformated(KvDbObject* object, QelRmCString& name);
    /// The formatted style name: a break-through's names the style of what it passes
    /// through with the component in parentheses; other elements the unformatted name.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleName(KvDbObject* object, QelRmCString& name);
    virtual void setBodyCacheActive(bool active, bool clear) { mBodyCache.setActive(active, clear); }

    /// Surface area and volume of a mass element or group (0 first): 3 null, 46 another class.
    [[nodiscard]] Korv::ErrorStatus getArea(KvDbObject* object, double& area);
    [[nodiscard]] Korv::ErrorStatus getVolume(KvDbObject* object, double& volume);
    const QzAdapterBodyCache& bodyCache() const { return mBodyCache; }

protected:
    ZevaIfFreeform();
    /// The refurbishment service, looked up on every call; null without the module.
    ZevaIfRefurbish* refurbish();
    /// The roof service, looked up on every call; null without the module.
    ZevaIfDormex* roofService();

    // ---- roofs built from mass elements (register of the adapter: "composite roofs") ----
    /// The roof record of the current composite roof: 46 not a mass element, 3 no
    /// components, 6 no record. Without the roof service a roof that is not a dormer's
    /// gets no surfaces and no thickness.
    [[nodiscard]] Korv::ErrorStatus getRoofQuantities(const unsigned long long& flags1,
                                                      const unsigned long long& flags2, QzQuantitiesData*& record,
                                                      bool drawFaces, bool stateFilter, bool stateFilterOff,
                                                      QzArray<uint16_t> states);
    /// The upper faces of a roof body: its level faces when it has any; else of a body of
    /// six faces with two upward faces the larger; else the upward faces, without a small
    /// one (fewer than four edges) that touches no other. 3 for an invalid body.
    [[nodiscard]] Korv::ErrorStatus getExteriorFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces);
    /// The faces from `first` on that are neither exterior nor touch an exterior face's
    /// vertex along an edge line; 3 for a null face or no exterior faces.
    [[nodiscard]] Korv::ErrorStatus getInteriorFaces(Volumod::Face* first, const QzArray<Volumod::Face*>& exterior,
                                                     QzArray<Volumod::Face*>& faces);
    /// The largest over the exterior faces of the distance to the nearest opposite interior
    /// face; 3 for an empty list.
    [[nodiscard]] Korv::ErrorStatus getThickness(const QzArray<Volumod::Face*>& exterior,
                                                 const QzArray<Volumod::Face*>& interior, double& thickness,
                                                 bool drawFaces);
    /// The distinct slope angles (degrees from horizontal) of the faces in face order.
    [[nodiscard]] Korv::ErrorStatus getAngles(const QzArray<Volumod::Face*>& faces, QzArray<double>& angles);
    /// The top of the body; 3 for an invalid body.
    [[nodiscard]] Korv::ErrorStatus getRidgeHeight(const Volumod::Body& body, double& height);

private:
    KvRxObject* mObject = nullptr;
    QzAdapterBodyCache mBodyCache;
    static QzAutoPtr<ZevaIfFreeform> mInstance;
};

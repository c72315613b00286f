#pragma once
/// \file The roof-window manager: what roof windows and their anchors ask of the roof they sit in
/// (its height range, heights turned into elevations, the cut at an elevation, a roof slab's face)
/// and the placement matrix of the operation in progress. Roofs are host roofs, roof slabs and
/// mass elements (composite roofs); every query works on the roof's upper surfaces.
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"

class CDC;
class CRect;
class KvRxClass;
class QelDbGeo;
class QelDbWindowStyle;
class QzDbFillingStyleData;
class QzDbPropsData;
struct QzDbMaterialData;
class ZevaDbRoofWindow;
class JnDbRoofWindowData;
class KvDbObject;
namespace Volumod {
class Body;
}
class KvDbObjectId;
class QelDbRoofSlab;
class QelGeProfile;

class ZEVA_ROOFDB_API JnDbRoofWindowManager {
public:
    static JnDbRoofWindowManager& instance();
    virtual ~JnDbRoofWindowManager();
    JnDbRoofWindowManager(const JnDbRoofWindowManager&) = delete;
    JnDbRoofWindowManager& operator=(const JnDbRoofWindowManager&) = delete;

    /// Moves `point` onto the line where the horizontal plane at `elevation` (world) cuts the
    /// roof's upper surfaces: the nearest point of that cut, seen from above. 0; 2 when the plane
    /// misses the roof (the point becomes (0, 0, elevation)); 15 when the roof has no upper
    /// surface (the point unchanged).
    [[nodiscard]] Korv::ErrorStatus getNearestRoofEdgePoint(const QelDbGeo* roof, double elevation,
                                                            KvGePoint3d& point) const;
    /// A height above the roof's base as a world elevation: the height plus the elevation of the
    /// roof's location, plus for a host roof the lowest base height of its sloped edges (none: 0),
    /// for a roof slab its "OVERHANG" value of the extended data (none: 0).
    double getEaveElevation(const QelDbGeo* roof, double height) const;
    /// The lowest and highest point of the roof's upper surfaces as heights above its base (the
    /// inverse of getEaveElevation). 0; 3 for another object or a roof without upper surface
    /// (both unchanged).
    [[nodiscard]] Korv::ErrorStatus getRoofHeightRange(const QelDbGeo* roof, double& lower, double& upper) const;
    /// The plan profile of the slab's upper face (one ring, number 0, world x and y) and the plane
    /// of that face (world). 0; 3 for a null slab or a slab without outline.
    [[nodiscard]] Korv::ErrorStatus getRoofSlabFaceProfile(const QelDbRoofSlab* slab, QelGeProfile& profile,
                                                           KvGePlane& plane) const;
    /// Anchors the roof window (open for write, without anchor) to the roof: 0; 3 for a null
    /// window or a null roof id, else the status of opening the roof or of the anchor.
    /// The roof's solid in world coordinates (a host roof, roof slab or composite roof's mass
    /// element, derived classes too); an empty body for another object. Always 0.
    [[nodiscard]] Korv::ErrorStatus getRoofBody(const KvDbObject* roof, Volumod::Body& body) const;
    /// The thickness of a roof (open for read or write), by its exact class: a host roof's, a roof
    /// slab's, a composite roof's (a mass element) as the roof service measures it without a
    /// point; 0 for a roof not open, another object or a composite roof not measured.
    double getRoofThickness(const KvDbObject* roof) const;
    [[nodiscard]] Korv::ErrorStatus createWindowToRoofAnchor(ZevaDbRoofWindow* window, const KvDbObjectId& roofId);
    /// A roof window made from the record, outside any drawing (the caller appends it): a host
    /// window with the working drawing's defaults gives it its start, it is anchored to the record's
    /// master roof and every field of the record is applied. 124 without a working drawing, else the
    /// status of the anchor (the window deleted, `out` null) or of applying the record.
    [[nodiscard]] Korv::ErrorStatus createEntity(JnDbRoofWindowData& data, ZevaDbRoofWindow*& out);
    /// Writes the fields the record marks into the roof window (open for write) and empties the
    /// record's mask: style, description, size, rise, opening sides, justification, placement
    /// switches, distances, drawn-size switch, then the position (x and y of the location, z 0;
    /// 155 when the host refuses it), layer and notes. The master roof is not written.
    [[nodiscard]] Korv::ErrorStatus applyEntityData(ZevaDbRoofWindow* window, JnDbRoofWindowData& data);
    /// Reads the roof window into the record (its master roof from its anchor) and empties the mask.
    [[nodiscard]] Korv::ErrorStatus getEntityData(const ZevaDbRoofWindow* window, JnDbRoofWindowData& data);
    /// Takes the governing height (parapet or head distance) from the window's location above the
    /// eave of the record's master roof, when it differs from the stored one by more than 1e-6.
    /// 20 for a null window, 3 when the roof does not open, 2 (nothing changed) for a roof of
    /// thickness 0.
    [[nodiscard]] Korv::ErrorStatus updateHeightFromLocation(ZevaDbRoofWindow* window, const JnDbRoofWindowData& data);
    /// The reserved name of a preview's temporary window style.
    static const wchar_t* previewStyleName() { return L"Sfbmo383"; }
    /// A preview roof window, open for write, in the working drawing's model space without an
    /// anchor, with a temporary window style "Sfbmo383" made from the style record (its id in
    /// `styleId`). The display-properties records (each may be null) are applied at the object's
    /// level, the first for the representation named, the second for the model representation;
    /// then the materials (may be null). Null when any step fails: nothing made is left behind.
    /// The caller erases both (drawPreview does).
    ZevaDbRoofWindow* createPreviewEntity(const JnDbRoofWindowData& data, const QzDbFillingStyleData& styleData,
                                          const QzDbPropsData* props, const QzDbPropsData* modelProps,
                                          const QzDbMaterialData* materials, CString repName, KvRxClass* repClass,
                                          KvDbObjectId& styleId);
    /// Draws a preview roof window into the rectangle and removes it and its temporary style.
    /// False when none could be made or drawn.
    bool drawPreview(const JnDbRoofWindowData& data, const QzDbFillingStyleData& styleData, const QzDbPropsData* props,
                     const QzDbMaterialData* materials, CDC* dc, const CRect& rect, unsigned long background,
                     QelRmCString viewName, CString repName, KvRxClass* repClass);
    /// Writes the record into the style (open for write): description, standard sizes (for a
    /// style in a drawing), shape number or custom profile, frame, glass, sash, further length and
    /// window type. 3 for a null style, else the status of the window type.
    [[nodiscard]] Korv::ErrorStatus applyWindowStyleData(QelDbWindowStyle* style,
                                                         const QzDbFillingStyleData& styleData);
    /// Fills the record from the working drawing's window style of the record's name (the
    /// drawing's "Standard" when there is none of that name, and without that the values a new
    /// standard style starts with). Files nothing into the drawing. False, the record unchanged,
    /// for an empty name, no drawing or a style that does not open.
    bool getWindowStyleData(QzDbFillingStyleData& styleData);
    /// The placement matrix of the operation in progress: the transformation a roof window is
    /// given (identity before any).
    void placementMatrix(KvGeMatrix3d& matrix) const { matrix = mPlacement; }
    void setPlacementMatrix(const KvGeMatrix3d& matrix) { mPlacement = matrix; }

protected:
    JnDbRoofWindowManager();

private:
    static QzAutoPtr<JnDbRoofWindowManager> mInstance;
    KvGeMatrix3d mPlacement;
};

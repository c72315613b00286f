#pragma once
/// \file The detail detach's process-wide record of one run: the collected 2D entities by the
/// drawing object they come from, the detail's label, target file, scale and base point, its
/// label text, the view plane and, during a run, the clipping outline.
#include <map>
#include <memory>
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"

class KvCmColor;
class KvDbCurve;
class KvDbDatabase;
class KvDbEntity;
class KvDbFace;
class KvDbHatch;
class KvDbPolyline;
class KvDbText;
class QelGeProfile;

/// The path a detach output hands to its callback in the application context (1024 characters).
KV_EXPORT wchar_t* qzUiDetachCallbackPath();
/// Appends the entity to the drawing's current space (paper space in a layout) and closes it.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus appendToSpace(KvDbDatabase* db, KvDbEntity* entity, KvDbObjectId& id);
/// The first of path ".dwg", path "_1.dwg", path "_2.dwg"… that names no file.
KV_EXPORT std::wstring uniqueDrawingPath(const std::wstring& path);
/// Erases the object; a block reference takes its block along only when the detach made that
/// block and no other reference shows it; a block takes its entities along.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus eraseDeep(const KvDbObjectId& id);

class KV_EXPORT QzUiDetachManager {
public:
    /// The one manager, made on first use and kept until the plug-in unloads.
    static QzUiDetachManager* instance();
    ~QzUiDetachManager();
    QzUiDetachManager(const QzUiDetachManager&) = delete;
    QzUiDetachManager& operator=(const QzUiDetachManager&) = delete;

    CString getLabel() const { return label; }
    /// An empty text leaves the label as it is.
    void setLabel(const CString& text);
    CString getFileName() const { return fileName; }
    void setFileName(const CString& name) { fileName = name; }
    void setScale(double value) { scale = value; }
    /// The base point always lies at z 0.
    void setBasePoint(const KvGePoint3d& point);
    void setConvertToVmrBlocks(bool on) { convertToVmrBlocks = on; }
    void clearLabelText();
    /// Deletes every collected entity.
    void clearEntities();
    /// The plane through the origin square to the current view direction.
    void computeViewPlane(KvGePlane& plane) const;
    /// The translation by (to − from) in x and y.
    void setTranslation(const KvGePoint3d& to, const KvGePoint3d& from);

    // Projection onto the view plane and clipping by the outline.
    /// Brings the entity into the view plane, turned so that the plane is XY; the entity may be
    /// replaced (the old one deleted).
    [[nodiscard]] Korv::ErrorStatus projectToViewPlane(KvDbEntity*& entity);
    /// A lightweight polyline by its outline points (arcs become chords); eDataMissing for other classes.
    [[nodiscard]] Korv::ErrorStatus projectPolyline(KvDbPolyline*& polyline, const KvGeMatrix3d& projection,
                                                    const KvGeMatrix3d& alignment);
    /// A hatch loop by loop; eDataMissing (the hatch kept) for other classes or when no loop is left.
    [[nodiscard]] Korv::ErrorStatus projectHatch(KvDbEntity*& entity, const KvGeMatrix3d& projection,
                                                 const KvGeMatrix3d& alignment);
    /// The outline points of a lightweight polyline in its own plane (z 0), arcs sampled.
    static void polylinePoints(const KvDbPolyline* polyline, KvArray<KvGePoint3d>& points);
    /// Adds the parts of the entity inside `boundary` to `entities` under the key.
    [[nodiscard]] Korv::ErrorStatus clipToBoundary(const KvDbEntity* entity, const KvDbObjectId& key);
    /// eDataMissing (nothing kept) without a closed `boundary`.
    [[nodiscard]] Korv::ErrorStatus clipCurveToBoundary(const KvDbCurve* curve, const KvDbObjectId& key);
    /// The part of the hatch inside `boundary`, a new hatch; null when nothing is left.
    KvDbHatch* clipHatchToBoundary(const KvDbHatch* hatch);
    /// The closed polylines (new, the caller's) where the polyline's area meets `boundary`'s.
    void clipLoopToBoundary(const KvDbPolyline* polyline, KvArray<KvDbPolyline*>& pieces);
    /// The runs of visible edges of the face, each clipped.
    [[nodiscard]] Korv::ErrorStatus clipFaceToBoundary(const KvDbFace* face, const KvDbObjectId& key);
    /// Adds the polyline as one counter-clockwise closed ring; false for too few vertices, fewer
    /// than two pieces before an open polyline's closing line, or a segment that makes no piece.
    static bool polylineToProfile(const KvDbPolyline* polyline, QelGeProfile& profile);
    /// Removes repeated vertices; a last vertex on the first closes the polyline.
    static void cleanPolyline(KvDbPolyline* polyline);
    /// Drops the points at the curve's ends and orders the others along it.
    static void sortIntersections(const KvDbCurve* curve, KvArray<KvGePoint3d>& points);
    [[nodiscard]] static Korv::ErrorStatus midPointByLength(const KvDbCurve* curve, KvGePoint3d& point);
    [[nodiscard]] static Korv::ErrorStatus isInsideBoundary(const KvDbPolyline* polyline, const KvGePoint3d& point,
                                                            bool& inside);

    /// Layer, colour, line type, its scale and line weight.
    static void copyEntityProps(const KvDbEntity* from, KvDbEntity* to);
    /// The entity as the lines, arcs and circles it is drawn with in the current view (3D, as
    /// drawn), new entities with its properties under the key; the status of the view's set.
    [[nodiscard]] static Korv::ErrorStatus streamToCurves(const KvDbEntity* entity, const KvDbObjectId& key,
                                                          std::multimap<KvDbObjectId, KvDbEntity*>& into);

    // The candidates of a detail and their way into plain 2D entities.
    /// False for objects that never enter a detail: rooms, groups, floor areas, identifiers,
    /// virtual boundaries, spaces, zones and volume rooms.
    static bool isDetachable(const KvDbEntity* entity);
    /// Whether the two curves meet in plan.
    static bool intersects(const KvDbEntity* a, const KvDbEntity* b);
    /// Every detachable entity of the current space.
    [[nodiscard]] Korv::ErrorStatus collectAll(KvArray<KvDbObjectId>& ids);
    /// The detachable entities of the current space whose extents meet the outline's.
    [[nodiscard]] Korv::ErrorStatus collectByExtents(const KvDbPolyline* outline, KvArray<KvDbObjectId>& ids);
    /// Fills `entities` from the candidates: explode, simplify, project, clip. The explode's
    /// status when the candidates could not be exploded (nothing collected); a piece whose clip
    /// fails is only left out.
    [[nodiscard]] Korv::ErrorStatus runDetach(const KvArray<KvDbObjectId>& ids);
    [[nodiscard]] Korv::ErrorStatus explodeBlockReferences(std::multimap<KvDbObjectId, KvDbEntity*>& work);
    [[nodiscard]] Korv::ErrorStatus convert3dPolylines(std::multimap<KvDbObjectId, KvDbEntity*>& work);
    [[nodiscard]] Korv::ErrorStatus explodeMTexts(std::multimap<KvDbObjectId, KvDbEntity*>& work);
    [[nodiscard]] Korv::ErrorStatus simplifyEntities(std::multimap<KvDbObjectId, KvDbEntity*>& work);

    // The two ways in.
    /// Collects the detail inside a closed polyline (its arcs as chords); the outline copy, in
    /// the colour, and the label text join the detail under the null id. runDetach's status.
    [[nodiscard]] Korv::ErrorStatus detachByBoundary(const KvDbPolyline* polyline, const KvCmColor& color);
    /// Collects the detail inside the window of the two corners. runDetach's status.
    [[nodiscard]] Korv::ErrorStatus detachByWindow(const KvGePoint3d& corner1, const KvGePoint3d& corner2,
                                                   const KvCmColor& color);
    /// The rectangle a window detail's marker is made from (new, the caller's).
    KvDbPolyline* makeWindowFrame(const KvGePoint3d& corner1, const KvGePoint3d& corner2);
    /// Moves the label text above the outline's upper left corner into the detail.
    void placeLabelText(const KvDbEntity* outline);

    // The output.
    /// The detail block of the collected entities (moved by `transform`), named after `label`
    /// ("_1", "_2"… on a clash; the name becomes the label), and its reference in the current
    /// space at `basePoint`, scaled by `scale` about it.
    [[nodiscard]] Korv::ErrorStatus buildBlock(KvDbObjectId& referenceId);
    /// The label text at (0.1, 0.1) in the style (its size, else 0.2) and colour; nothing for an
    /// empty style name.
    void createLabelText(const CString& styleName, const KvCmColor& color);
    /// The detail stays in the current drawing as a block reference.
    [[nodiscard]] Korv::ErrorStatus outputToCurrentDrawing();
    /// The detail saved as a new drawing made from the template, named after the label (made
    /// unique), beside the current drawing or in the folder of the project it belongs to; the
    /// new drawing stays open. The current drawing keeps nothing of the run.
    [[nodiscard]] Korv::ErrorStatus outputToNewDrawing(const CString& templatePath);
    /// The detail placed into the drawing (opened, or activated when open) at the point the
    /// user picks; that drawing stays open for the user to save.
    [[nodiscard]] Korv::ErrorStatus outputToDrawing(const CString& drawingPath);
    /// No block: the detail's marker names the drawing, which is shown.
    [[nodiscard]] Korv::ErrorStatus linkToDrawing(const CString& drawingPath);

    KvGeMatrix3d transform;
    /// Owned entities in no drawing, by source object (the null id: outline copy and label).
    std::multimap<KvDbObjectId, KvDbEntity*> entities;
    CString label = L"Detail";
    CString fileName;
    double scale = 1.0;
    KvGePoint3d basePoint;
    bool convertToVmrBlocks = false;
    KvDbText* labelText = nullptr;
    KvGePlane viewPlane;
    KvDbPolyline* boundary = nullptr;

private:
    QzUiDetachManager();
    friend struct std::default_delete<QzUiDetachManager>;
};

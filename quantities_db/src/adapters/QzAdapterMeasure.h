#pragma once
// What the filling, assembly and freeform adapters share when they measure a body against
// the wall that holds or touches it, and their style-name lookup and diagnostics.
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;
class KvDbObject;
class QelDbGeo;
class KvRxClass;
class QelDbWall;
namespace Volumod {
class Body;
class Face;
} // namespace Volumod
class QelGeProfile;

namespace qzadapters {

/// The name under which the style id stands in the style dictionary of the class in the
/// drawing: 335 when the dictionary is not usable, the lookup's status when it fails.
[[nodiscard]] Korv::ErrorStatus styleNameOf(KvDbDatabase* db, KvRxClass* styleClass, KvDbObjectId styleId,
                                            QelRmCString& name);

/// The coplanar, overlapping face pairs of two bodies: for each face of `first` (only the
/// vertical ones with `verticalOnly`), in order, the first face of `second` on its plane
/// (either orientation) whose outline overlaps it, and the outline of the overlap in the
/// first face's plane (owned by the caller). The lists are emptied first; 3 for a null body.
[[nodiscard]] Korv::ErrorStatus coplanarOverlaps(Volumod::Body* first, Volumod::Body* second, bool verticalOnly,
                                                 QzArray<Volumod::Face*>& firstFaces,
                                                 QzArray<Volumod::Face*>& secondFaces,
                                                 QzArray<QelGeProfile*>& overlaps);

/// The object's notes (any object; empty first): the host's status.
[[nodiscard]] Korv::ErrorStatus notesOf(const KvDbObject* object, QelRmCString& text);
/// The description of the style (any framework style record; empty first): the open status.
[[nodiscard]] Korv::ErrorStatus styleDescriptionOf(KvDbObjectId styleId, QelRmCString& text);
/// The material text of an object and its style (empty first): the style's open status, else
/// the material manager's.
[[nodiscard]] Korv::ErrorStatus materialTextOf(QelDbGeo* object, KvDbObjectId styleId, QelRmCString& text,
                                               bool withComponents);

/// The key under which the object stands in the dictionary that owns it (styles, profile
/// definitions): 3 for a null id or an object outside a dictionary, the open status.
[[nodiscard]] Korv::ErrorStatus entryName(KvDbObjectId id, QelRmCString& name);

/// What a body (wall coordinates) takes from each component of a straight wall, in
/// component order: the areas of its faces on the component's left face (+Y edge) and
/// right face (-Y edge), and the volume of its part inside the component. Components the
/// body does not overlap, and components whose intersection the modeler refuses, get 0.
struct WallRelation {
    QzArray<double> left, right, volumes, leftLengths, rightLengths, leftHeights, rightHeights;
};
/// 2 without the wall adapter, the host's status when the wall's bodies fail, 153 when the
/// modeler refused a component's intersection (`out` then holds every component, that one 0).
[[nodiscard]] Korv::ErrorStatus relateToWall(QelDbWall* wall, const Volumod::Body& body, WallRelation& out);

/// An oval opening's outline of width `width` and height `height`, its lower left corner at
/// the origin as the shape's own outline has it: the ellipse on 128 arcs, each through three
/// of the ellipse's points, so that what is measured on arcs (areas, lengths, the outline
/// unrolled on a circle) is the ellipse's to within 1e-7. The shape's own outline is a
/// polygon of 64 chords, 0.16 % short of the ellipse's area.
void ellipseOnArcs(double width, double height, QelGeProfile& out);
/// The ellipse's area, pi a b.
double ellipseArea(double width, double height);
/// The ellipse's length: pi (a + b) times the series sum of binomial(1/2, n)^2 h^n with
/// h = ((a - b) / (a + b))^2, summed until its terms no longer count.
double ellipseLength(double width, double height);

/// The part of `a` inside `b` when the two overlap with volume (what the modeler's
/// interference test answers with 2), found with one intersection instead of the test's
/// own intersection followed by another; false (and `part` empty) otherwise, also when the
/// modeler refuses the intersection, which `refused` (when given) tells apart.
bool overlappingPart(const Volumod::Body& a, const Volumod::Body& b, Volumod::Body& part, bool* refused = nullptr);

/// The depth of a wall for the openings in it: its width, or, when it has shape modifiers,
/// the larger |Y| bound of its shrink-wrap body (from the wall adapter).
double wallDepthOf(QelDbWall* wall);

/// Records a diagnostic of a measurement that went on without a part of its result
/// (written to the error stream; the last one is kept for tests).
ZEVA_QNTDB_API void diagnostic(const std::wstring& text);
ZEVA_QNTDB_API const std::wstring& lastDiagnostic();

/// Deletes the bodies and empties the list.
void freeBodies(KvArray<Volumod::Body*>& bodies);
/// The same for a list that holds the bodies untyped.
void freeBodies(KvArray<void*>& bodies);
/// A body that is there and not empty.
bool present(const Volumod::Body* body);
/// Appends a new copy of each body (the roof service hands bodies out by value).
void appendCopies(const QzArray<Volumod::Body>& bodies, KvArray<Volumod::Body*>& to);
/// Whether the bounding boxes of two bodies overlap (neither of them empty).
bool boxesMeet(const Volumod::Body& a, const Volumod::Body& b);

/// The hole of an opening in its wall from two lists of the wall's component bodies (entries
/// `Volumod::Body*`, null allowed): every component without openings less every component
/// with the hole, united into `body`. A modeler exception ends the loop; the body keeps what
/// it has.
void unitedDifference(const KvArray<void*>& withoutOpenings, const KvArray<void*>& withHole, Volumod::Body& body);

/// The component bodies of the wall `wallId` in world coordinates, index by index
/// whole (`withoutOpenings`) and with `hole` cut out (`withHole`); an empty component
/// is null in both. The cut is not preceded by an overlap test: that test answers
/// "apart" when the modeler fails, and a cut of a body it misses leaves the body as it
/// is. A failed cut would leave a component whole, which measures as having no reveal:
/// then every body made so far is deleted, both lists are emptied and the answer is
/// eModelerFailed. Otherwise the status of reading the bodies.
Korv::ErrorStatus wallComponentsCutBy(const KvDbObjectId& wallId, const Volumod::Body& hole, KvArray<void*>& withHole,
                                      KvArray<void*>& withoutOpenings);

/// Whether a length, area or volume is zero by the adapters' near-zero test.
inline bool nearZero(double x) { return (x - 1e-6 < 0 ? 1e-6 - x : x - 1e-6) <= 1e-6; }

/// The host gives an element without components of its own one component with an English
/// name ("Wall", "Slab"); that ply takes the module's name of the kind (text `kindText`), so
/// that bills and workbooks in the user's language do not show the host's word. Any other
/// name stays as the drawing has it.
QelRmCString plyName(const std::wstring& componentName, int componentCount, const wchar_t* hostName, unsigned kindText);

} // namespace qzadapters

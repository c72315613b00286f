#pragma once
/// \file What the ways of defining sub-areas share: the refurbishment rules, the
/// room's coordinate system, the external-reference identity of a picked object,
/// the names and the temporary copies of referenced objects.
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "mfcx/CString.h"

class ZevaIfRefurbish;

class KvDbPolyline;
class QelGeProfile;

namespace zeva::areas::subareas {

/// Read once per sub-area definition or keyword action.
struct Context {
    const QzXRefObjMap* references = nullptr;
    ZevaIfRefurbish* refurbish = nullptr;
    bool considerRefurbishment = false;
    bool ignoreDemolished = false;
    /// World to the edited room's own coordinates (identity without a room).
    KvGeMatrix3d toRoom;
    /// The edited room (null without one).
    KvDbObjectId roomId;
    bool onlyBoundingObjects = false;
};
/// The context of the manager's edited room (open or closed).
Context makeContext(bool onlyBoundingObjects);

/// The refurbishment state of an object (1 or -1 neutral, 0 demolished, 2 new);
/// 1 without the service.
int refurbishState(const Context& context, const KvDbObjectId& id);
/// Whether the refurbishment filter drops the object.
bool droppedByRefurbishment(const Context& context, const KvDbObjectId& id);
/// The class of a sub-area made from one object.
int singleObjectClass(const Context& context, const KvDbObjectId& id);

/// The entry of the external-reference map through which `id` is seen via the
/// block reference `reference` inside the references `path`; null when none.
const xref* matchingEntry(const Context& context, const KvDbObjectId& id, const KvDbObjectId& reference,
                          const QzArray<KvDbHandle>& path);
/// Object id, handle and the reference fields of `entry` (null, empty, empty
/// without one) appended to the record.
void addSourceObject(JnDbAreaRoomData::SubAreaData& record, const KvDbObjectId& id, const xref* entry);

/// "prefix number" with the counter's value, which is then stepped.
CString nextName(unsigned prefixId, int& counter);

/// A pick inside external references (containers outermost first): the
/// innermost reference and the handles of the ones around it.
struct Reference {
    KvDbObjectId reference;
    QzArray<KvDbHandle> path;
};
Reference referenceOf(const std::vector<KvDbObjectId>& containers);
/// The record of the drawing's reference list for the block reference
/// `reference.reference` inside the references `reference.path`; null when the
/// list has none (no reference, or one erased or unloaded since the list was made).
const xref* referenceEntry(const Reference& reference);

/// Temporary copies of referenced objects in the current drawing, erased with
/// the contour engines' own temporary objects when the holder goes.
class TemporaryCopies {
public:
    TemporaryCopies() = default;
    ~TemporaryCopies() { eraseAll(); }
    TemporaryCopies(const TemporaryCopies&) = delete;
    TemporaryCopies& operator=(const TemporaryCopies&) = delete;
    /// A transformed copy of `id` seen through `reference`; null when none was made.
    KvDbObjectId copy(const KvDbObjectId& id, const Reference& reference);
    /// The object a copy stands for (the id itself when it is no copy).
    KvDbObjectId original(const KvDbObjectId& id) const;
    /// The reference a copy was made through (none for an id that is no copy).
    Reference referenceOf(const KvDbObjectId& id) const;
    /// Whether the id is one of these copies.
    bool isCopy(const KvDbObjectId& id) const { return mCopies.count(id) != 0; }
    /// Every contour segment found on one of these copies names the object the
    /// copy stands for, with the reference record it is seen through (none when
    /// the object map has no matching record), and that object's handle.
    void backMap(QelGeProfile& profile) const;
    void eraseAll();

private:
    JnDbTempCopyMap mCopies;
};

/// Erases the temporary objects the contour engines made.
void eraseEngineObjects();
/// The base contour of a polyline in world coordinates (the engine's temporary
/// objects erased); false when the engine finds none.
bool polylineBaseContour(const KvDbPolyline* polyline, QelGeProfile& contour);

/// Highlights (mode 3) objects of the drawing and sub-entity paths of referenced
/// ones, and takes every highlight off again.
class Highlights {
public:
    Highlights() = default;
    ~Highlights() { clear(); }
    Highlights(const Highlights&) = delete;
    Highlights& operator=(const Highlights&) = delete;
    void add(const KvDbObjectId& id, const std::vector<KvDbObjectId>& containers);
    /// Takes the highlight of the last added pick off.
    void removeLast();
    void clear();

private:
    struct Item {
        KvDbObjectId id;
        std::vector<KvDbObjectId> path; // containers, then the object; empty for a direct one
    };
    std::vector<Item> mItems;
};

/// A prompt's keyword list: the typed words with their global names for
/// kvedInitGet, and the " [A/B]" display text.
struct KeywordList {
    CString initGet, display;
    void add(const CString& typed, const wchar_t* global);

private:
    CString mLocals, mGlobals, mShown;
};

/// The keyword actions that make sub-areas from points.
void drawOutline(const Context& context);
void pickSlabHoles(const Context& context);
void pickRoofRegions(const Context& context);

} // namespace zeva::areas::subareas

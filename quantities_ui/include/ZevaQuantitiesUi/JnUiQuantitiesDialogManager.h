#pragma once
/// \file The quantities plug-in's dialog manager: the display precisions of the
/// drawing, showing one object (also through nested external references) until
/// the user confirms, editing one selection criterion, and the picking in the
/// drawing that the sheets and dialogs ask for while they are hidden.
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseUi/QzUiDialogManager.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class JnDbSelectionData;
class JnUiRoomQntSubAreasGrid;

/// One highlight placed on an object inside external references.
struct KV_EXPORT entsFromXRef {
    KvDbObjectId refId;     // the outermost block reference in the current drawing
    KvDbObjectIdArray path; // block references from the outermost inwards, then the object
    KvDbObjectId entityId;  // the object in its own drawing
};

class KV_EXPORT JnUiQuantitiesDialogManager : public QzUiDialogManager {
public:
    JnUiQuantitiesDialogManager();
    ~JnUiQuantitiesDialogManager() override;

    /// The one manager of the loaded plug-in (made at the first call).
    static JnUiQuantitiesDialogManager& instance();

    /// Length, area and volume precision (2 each without settings); with a
    /// rounding-type output and area rounding on, the area output is the rounding step.
    void getPrecisions(double& length, double& area, double& volume, short* roundingType) const;
    /// Highlights the object until the user answers the prompt with Enter or Escape.
    void showEntity(QzDbObjectId id);
    /// True (record and index taken over) when the user confirmed the criterion dialog.
    bool editSelectionCriteria(JnDbSelectionData& selection, int& criterion);
    void setSubAreasGrid(JnUiRoomQntSubAreasGrid* grid) { mSubAreasGrid = grid; }
    JnUiRoomQntSubAreasGrid* subAreasGrid() const { return mSubAreasGrid; }

    /// Highlights the object on the outermost external reference that shows it
    /// and appends the record of that highlight.
    void highlightXRefEntity(const QzDbObjectId& id, QzArray<entsFromXRef>& highlights);
    void unhighlightXRefEntities(const QzArray<entsFromXRef>& highlights);

    // ---- picking (the caller hides its sheet or dialog around each call)
    /// Building parts, blocks and 2D objects for a take-off, appended to the
    /// caller's lists (not twice); the counts per building-part type follow.
    void pickBuildingParts(KvArray<KvDbObjectId>& ids, QzArray<int>& counts, QzArray<KvDbHandle>& handles,
                           QzArray<QzArray<KvDbHandle>>& paths);
    /// 23 counts, one per building-part type index, of the objects that open.
    void countBuildingPartTypes(const KvArray<KvDbObjectId>& ids, QzArray<int>& counts) const;
    /// Every object of the exterior contour of picked wall chains; Escape empties the lists.
    void pickWallContour(KvArray<KvDbObjectId>& ids, QzArray<KvDbHandle>& handles, QzArray<QzArray<KvDbHandle>>& paths);
    /// The objects of one sub-entity kind (5066 to 5070) of a room; they replace the lists.
    void pickRoomSubEntities(int kind, KvArray<KvDbObjectId>& ids, QzArray<KvDbHandle>& handles,
                             QzArray<QzArray<KvDbHandle>>& paths);
    /// Objects that form sub-areas (mode 1 also offers the slab holes), appended
    /// unless excluded; open polylines are dropped.
    void pickSubAreaObjects(int mode, const KvArray<KvDbObjectId>& exclusions, KvArray<KvDbObjectId>& ids,
                            QzArray<KvDbHandle>& handles, QzArray<QzArray<KvDbHandle>>& paths);
    /// Area rooms and room groups, appended.
    void pickRooms(QzArray<QzDbObjectId>& rooms, QzArray<QzDbObjectId>& groups);
    /// Holes of slabs and roof slabs, as sub-area records of the room sub-areas grid.
    void pickSlabHoles();
    /// The index of the slab's hole ring at the picked point (world coordinates),
    /// within 0.05 drawing units of its outline; -1 for none.
    int findSlabHoleRing(const KvDbObjectId& slab, const KvGePoint3d& point) const;
    /// Nine counters for numbering a new sub-area from the names of the grid's sub-areas.
    void countSubAreaNumbers(QzArray<int>& counters) const;

private:
    JnUiRoomQntSubAreasGrid* mSubAreasGrid = nullptr;
};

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

class JnDbSelectionData;
class JnUiRoomQntSubAreasGrid;

/// One highlight placed on an object inside external references.
struct KV_EXPORT entsFromXRef {
    KvDbObjectId refId;                 // the outermost block reference in the current drawing
    KvDbObjectIdArray path;             // block references from the outermost inwards, then the object
    KvDbObjectId entityId;              // the object in its own drawing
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

private:
    JnUiRoomQntSubAreasGrid* mSubAreasGrid = nullptr;
};

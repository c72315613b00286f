#pragma once
/// \file The GAEB DA 2000 writer: the room bill and the building-part bill as text files
/// of tagged lines in code page 1252 with CRLF line ends. A file that receives no
/// position is removed again.
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportUi/JnDbGAEBxmlItemData.h"
#include "ZevaGaebExportUi/JnUiGaebOutputWriter.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvCFile;
class QzQntEntityData;
class QzQntSubAreaData;
class QzQuantitiesData;
class ZevaIfAreas;

class KV_EXPORT JnUiGaeb2000Output : public JnUiGaebOutputWriter {
public:
    JnUiGaeb2000Output();
    ~JnUiGaeb2000Output() override;

    // ---- entry points (the caller reads `success`)
    void writeBuildingParts(QzArray<QzQntEntityData> entities, CString path) override;
    void writeRooms(JnDbQntRoomCalculationData rooms, CString path) override;

    // ---- frame and positions
    void writeHeader();
    void writeBuildingPartBill(QzArray<QzQntEntityData*>& entities);
    /// One position; `write` 0 writes nothing. Lengths, areas and volumes are scaled from
    /// drawing units when `scaleUnits` is set.
    void writePosition(JnDbGAEBxmlItemData item, int write, bool scaleUnits);

    // ---- building-part sections
    void beginSection(CString oz, CString caption, CString extra);
    void writeKindLevel(QzArray<QzQntEntityData*>& entities);
    void writeStoryLevel(QzArray<QzQntEntityData*>& entities, CString caption);
    void writeStyleLevel(QzArray<QzQntEntityData*>& entities, CString caption);
    void writeObjectLevel(QzArray<QzQntSubAreaData>& subAreas, CString caption);
    void writeKindSection(const QzQntSubAreaData& subArea);
    void writeTotalSection(QzQuantitiesData* total, CString caption);
    CString quantityIdText(const QzQuantitiesData* record) const;
    bool findCataloguePositions(const KvDbObjectId& objectId, int ply);
    /// The labelled description of an object under the option words of its kind.
    CString describeGroup(const QzQuantitiesData* record, int kind);

    // ---- item writers
    void writeWallItems(const QzQntSubAreaData& subArea);
    void writeCataloguePositions(int& number, CString caption, const QzQuantitiesData* record, int plyIndex);

    /// The first or second option word of a kind's row; 0 for a row the run did not fill.
    unsigned int optionWord1(int kind) const;
    unsigned int optionWord2(int kind) const;

    // ---- state (the option words are the base's `bpRangeFlags1` and `bpRangeFlags2`)
    int kindCode = 0;
    QzQntEntityData* currentEntity = nullptr;
    QzQuantitiesData* groupTotal = nullptr;
    std::unique_ptr<QzQuantitiesData> kindTotal, storyTotal, styleTotal;
    std::unique_ptr<KvCFile> file;
    int plyIndex = 100;
    int kindNumber = 0, storyNumber = 0, styleNumber = 0, objectNumber = 0, subAreaNumber = 0;
    CString kindOz, storyOz, styleOz, objectOz, subAreaOz;
    int positionNumber = 0;
    QzArray<JnDbExtCatalogData> cataloguePositions;

private:
    void put(const CString& text);
    /// Steps 4 to 9 of both entry points around `body`; false when nothing could be written.
    template <class Body> void writeFile(const CString& path, Body body);
    ZevaIfAreas* mAreas = nullptr;
};

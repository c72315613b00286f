/// \file The frame both bill writers share: entry points, the output folder, the document
/// around the walk, and the two bills' top level.
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"

#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/JnUiGaebRoomTotals.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"

namespace {

// Whether a file search finds the folder itself (no wildcard).
bool gaebFolderFound(const CString& folder) {
    WIN32_FIND_DATAW data;
    HANDLE found = ::FindFirstFileW(folder.GetString(), &data);
    if (found == INVALID_HANDLE_VALUE) return false;
    ::FindClose(found);
    return true;
}

} // namespace

void JnUiGaebRoomTotals::add(const JnUiGaebRoomTotals& other) {
    wallArea += other.wallArea;
    floorArea += other.floorArea;
    ceilingArea += other.ceilingArea;
    perimeterLength += other.perimeterLength;
    furnishingCount += other.furnishingCount;
}

JnUiGaebBillOutput::JnUiGaebBillOutput(const wchar_t* formatName) : JnUiGaebOutputWriter(formatName) {}

JnUiGaebBillOutput::~JnUiGaebBillOutput() = default;

unsigned int JnUiGaebBillOutput::optionWord1(int kind) const {
    const int row = JnUiGaebOutputManager::getOptionIndex(kind);
    return row >= 0 && row < bpRangeFlags1.GetSize() ? bpRangeFlags1[row] : 0u;
}

unsigned int JnUiGaebBillOutput::optionWord2(int kind) const {
    const int row = JnUiGaebOutputManager::getOptionIndex(kind);
    return row >= 0 && row < bpRangeFlags2.GetSize() ? bpRangeFlags2[row] : 0u;
}

void JnUiGaebBillOutput::writeFile(const CString& path, const std::function<void()>& body) {
    writeFailed = false;
    const int cut = path.ReverseFind(L'\\');
    if (cut > 0) {
        // One missing level is created; under a missing parent nothing is written.
        const CString folder = path.Left(cut);
        if (!gaebFolderFound(folder)) (void)::CreateDirectoryW(folder.GetString(), nullptr);
        if (!gaebFolderFound(folder)) {
            writeFailed = true;
            return;
        }
    }
    if (beginDocument(path)) {
        bool completed = true;
        try {
            body();
        } catch (CFileException* error) {
            // A document that cannot be written in full is no bill.
            error->Delete();
            completed = false;
            success = false;
        }
        endDocument(path, completed);
    }
    // Section writers may have left their totals behind when the write broke off.
    kindTotal.reset();
    storyTotal.reset();
    styleTotal.reset();
    roomTotal.reset();
    roomGroupTotal.reset();
    currentRoomTotal.reset();
    currentRoom = nullptr;
    currentEntity = nullptr;
    groupTotal = nullptr;
    plyIndex = 100;
    partDepth = 4;
}

void JnUiGaebBillOutput::writeBuildingParts(QzArray<QzQntEntityData> entities, CString path) {
    success = false;
    writeFailed = false;
    Handed handed;
    handed.path = path;
    mAreas = entities.GetSize() > 0 ? queryIfAreas() : nullptr;
    if (mAreas != nullptr) {
        writeFile(path, [&] {
            JnUiGaebOutputManager::instance()->collectEntityMaterials(entities);
            QzArray<QzQntEntityData*> pointers;
            for (INT_PTR i = 0; i < entities.GetSize(); ++i) pointers.Add(&entities[i]);
            writeBuildingPartBill(pointers);
        });
        for (INT_PTR i = 0; i < entities.GetSize(); ++i) handed.records.Add(handedLine(entities[i]));
    }
    mAreas = nullptr;
    logHanded(handed, static_cast<int>(handed.records.GetSize()));
}

void JnUiGaebBillOutput::writeRooms(JnDbQntRoomCalculationData rooms, CString path) {
    success = false;
    writeFailed = false;
    Handed handed;
    handed.path = path;
    mAreas = rooms.rooms().GetSize() > 0 && rooms.selection().GetSize() > 0 ? queryIfAreas() : nullptr;
    if (mAreas != nullptr) {
        writeFile(path, [&] {
            JnDbQntRoomCalculationData copy = rooms;
            JnUiGaebOutputManager::instance()->collectRoomMaterials(copy);
            writeRoomBill(copy);
        });
        for (INT_PTR i = 0; i < rooms.rooms().GetSize(); ++i) {
            CString line;
            line.Format(L"room, surfaces %d", static_cast<int>(rooms.rooms()[i].faces.GetSize()));
            handed.records.Add(line);
        }
    }
    mAreas = nullptr;
    logHanded(handed, static_cast<int>(handed.records.GetSize()));
}

void JnUiGaebBillOutput::writeRoomBill(JnDbQntRoomCalculationData& rooms) {
    writeHeader();
    kindNumber = 1;
    roomTotal = std::make_unique<JnUiGaebRoomTotals>();
    writeRoomGroups(rooms);
    roomTotal.reset();
    writeClosing();
}

void JnUiGaebBillOutput::writeBuildingPartBill(QzArray<QzQntEntityData*>& entities) {
    writeHeader();
    kindNumber = 1;
    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    for (INT_PTR k = 0; k < output->kindCodes().GetSize(); ++k) {
        const int code = output->kindCodes()[k];
        QzArray<QzQntEntityData*> ofKind;
        for (INT_PTR i = 0; i < entities.GetSize(); ++i)
            if (entities[i]->type() == code) ofKind.Add(entities[i]);
        if (ofKind.GetSize() == 0) continue;
        kindCode = code;
        kindTotal.reset(JnUiGaebOutputManager::createQuantityData(kindCode));
        writeKindLevel(ofKind);
        kindTotal.reset();
    }
    writeClosing();
}

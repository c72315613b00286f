/// \file The least tender writer behind the GAEB 2000 and GAEB XML writer classes.
#include "ZevaGaebExportUi/JnUiGaebOutputWriter.h"

#include <cstdio>

#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/transcript.h"
#include "kvwin/files.h"

namespace {

QzArray<JnUiGaebOutputWriter::Handed>& writerLog() {
    static QzArray<JnUiGaebOutputWriter::Handed> log;
    return log;
}

CString formatted(const wchar_t* format, double value) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, format, value);
    return CString(buffer);
}

// Creates the folder of `path` (one level) when it is missing.
void ensureWriterFolder(const CString& path) {
    const int cut = path.ReverseFind(L'\\');
    if (cut <= 0) return;
    const CString folder = path.Left(cut);
    if (::GetFileAttributesW(folder.GetString()) == INVALID_FILE_ATTRIBUTES)
        (void)::CreateDirectoryW(folder.GetString(), nullptr);
}

} // namespace

// One line per record: its kind, the objects it stands for and the quantity of every
// material assigned to its object.
CString JnUiGaebOutputWriter::handedLine(const QzQntEntityData& record) {
    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    const QzQuantitiesData* quantities = record.quantities();
    const int entries = quantities != nullptr ? static_cast<int>(quantities->mainIds.GetSize()) : 0;
    CString line;
    line.Format(L"kind %d, entries %d", record.type(), entries);
    JnDbDataCacheObject* object = JnDbExtCatalogsManager::instance().objects().getObject(record.entityId().getId());
    if (object == nullptr) return line;
    for (JnDbDataCacheMaterial* m = object->materials().first(); m != nullptr; m = m->next()) {
        const JnDbExtCatalogData& data = m->mData;
        const double q = data.getFormula().IsEmpty()
                             ? data.getQuantity()
                             : output->computeMaterialQuantity(&data, quantities, record.type(), -1);
        line += L", " + data.getName() + L" " + formatted(L"%.3f", q);
    }
    return line;
}

JnUiGaebOutputWriter::JnUiGaebOutputWriter(const wchar_t* formatName) : mFormat(formatName) {
    JnUiGaebOutputManager::instance()->initOutputData();
}

JnUiGaebOutputWriter::~JnUiGaebOutputWriter() = default;

const QzArray<JnUiGaebOutputWriter::Handed>& JnUiGaebOutputWriter::handedLog() { return writerLog(); }

void JnUiGaebOutputWriter::clearHandedLog() { writerLog().RemoveAll(); }

void JnUiGaebOutputWriter::writeBuildingParts(QzArray<QzQntEntityData> records, CString path) {
    success = false;
    Handed handed;
    handed.path = path;
    if (records.GetSize() == 0 || queryIfAreas() == nullptr) {
        finish(handed, 0);
        return;
    }
    ensureWriterFolder(path);
    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    output->collectEntityMaterials(records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        handed.records.Add(handedLine(records[i]));
        output->stepProgress();
    }
    finish(handed, static_cast<int>(records.GetSize()));
}

void JnUiGaebOutputWriter::writeRooms(JnDbQntRoomCalculationData rooms, CString path) {
    success = false;
    Handed handed;
    handed.path = path;
    if (rooms.rooms().GetSize() == 0 || queryIfAreas() == nullptr) {
        finish(handed, 0);
        return;
    }
    ensureWriterFolder(path);
    JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    output->collectRoomMaterials(rooms);
    for (INT_PTR i = 0; i < rooms.rooms().GetSize(); ++i) {
        CString line;
        line.Format(L"room, surfaces %d", static_cast<int>(rooms.rooms()[i].faces.GetSize()));
        handed.records.Add(line);
        output->stepProgress();
    }
    finish(handed, static_cast<int>(rooms.rooms().GetSize()));
}

void JnUiGaebOutputWriter::finish(Handed& handed, int items) {
    if (items > 0) {
        // The listing stands in for the file of the format; a file that cannot be
        // written is no success.
        if (FILE* file = _wfopen(handed.path.GetString(), L"w")) {
            std::fprintf(file, "%ls %ls %ls\n", mFormat.GetString(), settings.phase.GetString(),
                         settings.projectName.GetString());
            for (INT_PTR i = 0; i < handed.records.GetSize(); ++i) std::fprintf(file, "%ls\n", handed.records[i].GetString());
            success = std::fclose(file) == 0;
        }
    }
    logHanded(handed, items);
}

void JnUiGaebOutputWriter::logHanded(Handed& handed, int items) {
    handed.format = mFormat;
    handed.mode = mode;
    handed.roomRangeFlags = roomRangeFlags;
    handed.bpRangeFlags1 = bpRangeFlags1;
    handed.bpRangeFlags2 = bpRangeFlags2;
    handed.settings = settings;
    handed.success = success;
    // The command line shows what the writer was handed.
    kvutPrintf(L"\n%s writer, mode %d: %s, %d record(s)%s", mFormat.GetString(), mode, handed.path.GetString(), items,
               success ? L"" : L", nothing written");
    for (INT_PTR i = 0; i < handed.records.GetSize(); ++i) kvutPrintf(L"\n  %s", handed.records[i].GetString());
    kvutPrintf(L"\n");
    writerLog().Add(handed);
}

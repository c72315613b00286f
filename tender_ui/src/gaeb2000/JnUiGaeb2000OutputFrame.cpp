/// \file The GAEB 2000 writer's frame: entry points, folder and file, header and closing lines.
#include "ZevaGaebExportUi/JnUiGaeb2000Output.h"

#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/JnUiGaebRoomTotals.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvdb/KvDbDate.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"

namespace {

// Whether a file search finds the folder itself (no wildcard).
bool gaeb2000FolderFound(const CString& folder) {
    WIN32_FIND_DATAW data;
    HANDLE found = ::FindFirstFileW(folder.GetString(), &data);
    if (found == INVALID_HANDLE_VALUE) return false;
    ::FindClose(found);
    return true;
}

CString gaeb2000Entry(const wchar_t* pattern, const wchar_t* name, const CString& value) {
    CString line;
    line.Format(pattern, name, value.GetString());
    return line;
}

} // namespace

void JnUiGaebRoomTotals::add(const JnUiGaebRoomTotals& other) {
    wallArea += other.wallArea;
    floorArea += other.floorArea;
    ceilingArea += other.ceilingArea;
    perimeterLength += other.perimeterLength;
    furnishingCount += other.furnishingCount;
}

JnUiGaeb2000Output::JnUiGaeb2000Output() : JnUiGaebOutputWriter(L"GAEB 2000") {}

JnUiGaeb2000Output::~JnUiGaeb2000Output() = default;

void JnUiGaeb2000Output::put(const CString& text) { file->writeText(text.GetString()); }

unsigned int JnUiGaeb2000Output::optionWord1(int kind) const {
    const int row = JnUiGaebOutputManager::getOptionIndex(kind);
    return row >= 0 && row < bpRangeFlags1.GetSize() ? bpRangeFlags1[row] : 0u;
}

unsigned int JnUiGaeb2000Output::optionWord2(int kind) const {
    const int row = JnUiGaebOutputManager::getOptionIndex(kind);
    return row >= 0 && row < bpRangeFlags2.GetSize() ? bpRangeFlags2[row] : 0u;
}

template <class Body> void JnUiGaeb2000Output::writeFile(const CString& path, Body body) {
    const int cut = path.ReverseFind(L'\\');
    if (cut > 0) {
        const CString folder = path.Left(cut);
        if (!gaeb2000FolderFound(folder)) (void)::CreateDirectoryW(folder.GetString(), nullptr);
        if (!gaeb2000FolderFound(folder)) return;
    }
    try {
        file = std::make_unique<KvCFile>(path.GetString(), CFile::modeCreate | CFile::modeWrite);
        file->setEncoding(KvCFile::kAnsi);
        (void)file->writeBom();
        body();
        file->Close();
        file.reset();
    } catch (CFileException* error) {
        // A file that cannot be written in full is no bill: close it and take it away.
        error->Delete();
        if (file) file->Abort();
        file.reset();
        success = false;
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
    if (!success) {
        try {
            CFile::Remove(path.GetString());
        } catch (CFileException* error) {
            error->Delete();
        }
    }
}

void JnUiGaeb2000Output::writeBuildingParts(QzArray<QzQntEntityData> entities, CString path) {
    success = false;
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

void JnUiGaeb2000Output::writeRooms(JnDbQntRoomCalculationData rooms, CString path) {
    success = false;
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

void JnUiGaeb2000Output::writeRoomBill(JnDbQntRoomCalculationData& rooms) {
    writeHeader();
    kindNumber = 1;
    roomTotal = std::make_unique<JnUiGaebRoomTotals>();
    writeRoomGroups(rooms);
    roomTotal.reset();
    writeClosingLines();
}

void JnUiGaeb2000Output::writeClosingLines() {
    put(L"\r\n  #end[LV]");
    put(L"\r\n #end[Vergabe]");
    put(L"\r\n#end[GAEB]");
}

void JnUiGaeb2000Output::writeBuildingPartBill(QzArray<QzQntEntityData*>& entities) {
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
    writeClosingLines();
}

void JnUiGaeb2000Output::writeHeader() {
    KvDbDate now;
    now.getLocalTime();
    CString date, time;
    date.Format(L"%.2d.%.2d.%.4d", now.day(), now.month(), now.year());
    time.Format(L"%.2d:%.2d", now.hour(), now.minute());
    const wchar_t* two = L"\r\n  [%s]%s[end]";
    put(L"#begin[GAEB]");
    put(L"\r\n #begin[GAEBInfo]");
    put(gaeb2000Entry(two, L"Version", L"1.2"));
    put(gaeb2000Entry(two, L"VersMon", L"3"));
    put(gaeb2000Entry(two, L"VersJahr", L"2002"));
    put(gaeb2000Entry(two, L"Datum", date));
    put(gaeb2000Entry(two, L"Uhrzeit", time));
    put(gaeb2000Entry(two, L"ProgName", zeva::gaebui::dbText(5220)));
    put(gaeb2000Entry(two, L"Zeichensatz", L"ANSI"));
    put(L"\r\n #end[GAEBInfo]");
    put(L"\r\n #begin[PrjInfo]");
    put(gaeb2000Entry(two, L"Name", settings.projectName));
    CString currency = settings.currency.Left(3);
    currency.MakeUpper();
    CString currencyName = settings.currency.Mid(3);
    currencyName.Trim();
    if (currencyName.IsEmpty()) currencyName = currency;
    put(gaeb2000Entry(two, L"Wae", currency));
    put(gaeb2000Entry(two, L"WaeBez", currencyName));
    put(L"\r\n #end[PrjInfo]");
    put(L"\r\n #begin[Vergabe]");
    put(gaeb2000Entry(L"\r\n  [%s]%s[end]", L"DP", settings.phase.Right(2)));
    if (settings.ownerAddress) {
        static const wchar_t* const names[12] = {L"Name1", L"Name2", L"Name3",   L"Name4",        L"Strasse", L"PLZ",
                                                 L"Ort",   L"LandBez", L"AnsprPartner", L"Telefon", L"Fax", L"Email"};
        put(L"\r\n  #begin[AG]");
        put(L"\r\n   #begin[Adresse]");
        for (int i = 0; i < 12; ++i)
            put(gaeb2000Entry(L"\r\n    [%s]%s[end]", names[i], settings.ownerField(i)));
        put(L"\r\n   #end[Adresse]");
        put(L"\r\n  #end[AG]");
    }
    put(L"\r\n  #begin[LV]");
    put(L"\r\n   #begin[LVInfo]");
    put(gaeb2000Entry(L"\r\n    [%s]%s[end]", L"Name", L"2006-001"));
    put(gaeb2000Entry(L"\r\n    [%s]%s[end]", L"Bez", zeva::gaebui::text(mode == 3 ? 5245 : 5244)));
    put(gaeb2000Entry(L"\r\n    [%s]%s[end]", L"Datum", date));
    put(gaeb2000Entry(L"\r\n    [%s]%s[end]", L"KurzLang", L"1"));
    static const unsigned partCaptions[5] = {5263, 5231, 5264, 5229, 5232};
    static const unsigned roomCaptions[5] = {5230, 5234, 5233, 5229, 5232};
    const wchar_t* five = L"\r\n     [%s]%s[end]";
    for (int level = 0; level < 5; ++level) {
        put(L"\r\n    #begin[LVGlied]");
        put(gaeb2000Entry(five, L"Typ", L"LVStufe"));
        put(gaeb2000Entry(five, L"Bez", zeva::gaebui::text(mode == 3 ? roomCaptions[level] : partCaptions[level])));
        put(gaeb2000Entry(five, L"Laenge", level == 0 ? L"1" : L"2"));
        put(L"\r\n    #end[LVGlied]");
    }
    put(L"\r\n    #begin[LVGlied]");
    put(gaeb2000Entry(five, L"Typ", L"Position"));
    put(gaeb2000Entry(five, L"Laenge", L"4"));
    put(L"\r\n    #end[LVGlied]");
    put(L"\r\n    #begin[LVGlied]");
    put(gaeb2000Entry(five, L"Typ", L"Index"));
    put(gaeb2000Entry(five, L"Laenge", L"1"));
    put(L"\r\n    #end[LVGlied]");
    put(L"\r\n   #end[LVInfo]");
}

/// \file The frame both bill writers share: entry points, the output folder, the document
/// around the walk, and the two bills' top level.
#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/JnUiGaebRoomTotals.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"

namespace {

// "The group %s holds more entries than ..." (the refusal of a bill whose numbers no outline holds).
constexpr unsigned kOutlineTooLong = 37401;
// "%s carries no price ..." (a cost estimate without prices, written as a bill without them).
constexpr unsigned kNoPrices = 37402;
// "The formula ... of the position ... names the unknown parameter ..." and "... cannot be
// evaluated", and the refusal of a bill that holds such a position.
constexpr unsigned kUnknownParameter = 37403;
constexpr unsigned kFormulaFailed = 37404;
constexpr unsigned kFormulaBillRefused = 37405;
// "The cost estimate %s holds only priced positions: %d position(s) without a unit price ..."
constexpr unsigned kUnpricedLeftOut = 37406;

// The path of phase 81 for a path of phase 82: its extension ".x82" or ".p82" becomes
// ".x81" or ".p81", and the name gets "_D82" before it, so that the bill without prices
// never replaces the bill of quantities of the same name ("house_rmm.p82" is written as
// "house_rmm_D82.p81" beside "house_rmm.p81"); a path of another extension is kept.
CString gaebPathOfPhase81(const CString& path) {
    CString extension = path.Right(4);
    extension.MakeLower();
    if (extension != L".x82" && extension != L".p82") return path;
    return path.Left(path.GetLength() - 4) + L"_D82" + path.Mid(path.GetLength() - 4, 3) + L"1";
}

// Whether a file search finds the folder itself (no wildcard).
bool gaebFolderFound(const CString& folder) {
    WIN32_FIND_DATAW data;
    HANDLE found = ::FindFirstFileW(folder.GetString(), &data);
    if (found == INVALID_HANDLE_VALUE) return false;
    ::FindClose(found);
    return true;
}

} // namespace

double JnUiGaebRoomTotals::written(double value, double factor) {
    if (!(factor > 0.0)) factor = 1.0;
    return QzDbUtils::shownValue(value * factor, 3) / factor;
}

double JnUiGaebRoomTotals::areaFactor() {
    const JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    return output != nullptr ? output->areaFactor() : 1.0;
}

double JnUiGaebRoomTotals::lengthFactor() {
    const JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
    return output != nullptr ? output->lengthFactor() : 1.0;
}

void JnUiGaebRoomTotals::add(const JnUiGaebRoomTotals& other) {
    const double area = areaFactor(), length = lengthFactor();
    wallArea += written(other.wallArea, area);
    floorArea += written(other.floorArea, area);
    ceilingArea += written(other.ceilingArea, area);
    perimeterLength += written(other.perimeterLength, length);
    furnishingCount += other.furnishingCount;
    revealArea += written(other.revealArea, area);
    thresholdArea += written(other.thresholdArea, area);
}

JnUiGaebBillOutput::JnUiGaebBillOutput(const wchar_t* formatName) : JnUiGaebOutputWriter(formatName) {}

JnUiGaebBillOutput::~JnUiGaebBillOutput() = default;

unsigned int JnUiGaebBillOutput::optionWord1(QzQntEntityType kind) const {
    const int row = JnUiGaebOutputManager::getOptionIndex(kind);
    return row >= 0 && row < bpRangeFlags1.GetSize() ? bpRangeFlags1[row] : 0u;
}

unsigned int JnUiGaebBillOutput::optionWord2(QzQntEntityType kind) const {
    const int row = JnUiGaebOutputManager::getOptionIndex(kind);
    return row >= 0 && row < bpRangeFlags2.GetSize() ? bpRangeFlags2[row] : 0u;
}

void JnUiGaebBillOutput::writeFile(const CString& path, const std::function<void()>& prepare,
                                   const std::function<void()>& body) {
    writeFailed = false;
    writtenPath = path;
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
    prepare();
    // A bill whose numbers no outline holds is not written at all.
    if (!chooseOutline(body)) {
        resetWalkState();
        return;
    }
    // Nor is one with a position whose formula gives no quantity: its 0 would be taken for
    // one, and an older bill of that name stays as it was.
    if (mFailedFormulas > 0) {
        success = false;
        CString message;
        message.Format(zeva::gaebui::text(kFormulaBillRefused).GetString(), path.GetString(), mFailedFormulas);
        kv::reportCommandRefused(message.GetString());
        resetWalkState();
        return;
    }
    // A cost estimate (phase 82, the phase of every setting but "D81") states prices; a bill
    // in which no position has one is a bill of quantities without prices, and is written
    // as one (phase 81), saying so.
    const CString phase = settings.phase;
    if (phase != L"D81" && mPricedPositions == 0) {
        settings.phase = L"D81";
        writtenPath = gaebPathOfPhase81(path);
        CString message;
        message.Format(zeva::gaebui::text(kNoPrices).GetString(), path.GetString(), writtenPath.GetString());
        kvutPrintf(L"\n%s", message.GetString());
    }
    // A cost estimate holds what is priced: a position without a unit price would be read
    // as one costing nothing, so it is left out and named.
    mEstimate = settings.phase != L"D81";
    mOpenSections.clear();
    mLeftOut.clear();
    if (beginDocument(writtenPath)) {
        bool completed = true;
        try {
            body();
        } catch (CFileException* error) {
            // A document that cannot be written in full is no bill.
            error->Delete();
            completed = false;
            success = false;
        }
        endDocument(writtenPath, completed);
        if (success && !mLeftOut.empty()) {
            CString message;
            message.Format(zeva::gaebui::text(kUnpricedLeftOut).GetString(), writtenPath.GetString(),
                           static_cast<int>(mLeftOut.size()));
            for (const CString& line : mLeftOut) message += L"\n  " + line;
            kvutPrintf(L"\n%s", message.GetString());
        }
    }
    mEstimate = false;
    mOpenSections.clear();
    mLeftOut.clear();
    settings.phase = phase;
    resetWalkState();
}

void JnUiGaebBillOutput::enterSection(int depth, int number, const CString& caption, const CString& extra, bool items) {
    if (!mEstimate || measuring()) {
        openSection(depth, number, caption, extra, items);
        return;
    }
    mOpenSections.push_back({depth, number, caption, extra, items, false});
}

void JnUiGaebBillOutput::leaveSection(int depth, bool itemSection) {
    if (!mEstimate || measuring()) {
        closeSection(depth, itemSection);
        return;
    }
    while (!mOpenSections.empty()) {
        const OpenSection open = mOpenSections.back();
        mOpenSections.pop_back();
        if (open.written) closeSection(open.depth, open.depth == depth ? itemSection : open.items);
        if (open.depth <= depth) break;
    }
}

void JnUiGaebBillOutput::placePosition(const JnDbGAEBxmlItemData& item, int write, bool scaleUnits) {
    if (!mEstimate || measuring()) {
        writePosition(item, write, scaleUnits);
        return;
    }
    if (write == 0) return;
    if (!item.priced()) {
        // Named by the number it has in the bill of quantities, its section and its quantity.
        CString number, caption;
        for (const OpenSection& open : mOpenSections) {
            if (open.depth >= 1 && open.depth <= JnUiGaebOutputManager::OutlineBreakdown::kLevels)
                number += JnUiGaebOutputManager::formatOutlineLevel(open.number, outline.levels[open.depth - 1]) + L".";
            caption = open.caption;
        }
        number += JnUiGaebOutputManager::formatItemNumber(positionNumber++, outline.item);
        mLeftOut.push_back(number + L" " + caption + L", " + quantityLine(item, scaleUnits));
        return;
    }
    for (OpenSection& open : mOpenSections) {
        if (open.written) continue;
        openSection(open.depth, open.number, open.caption, open.extra, open.items);
        open.written = true;
    }
    writePosition(item, write, scaleUnits);
}

void JnUiGaebBillOutput::resetWalkState() {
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
    mSummaryRecord = false;
    mSectionParts = PrintedParts();
    mSectionEdges = PrintedParts();
    mPlyParts = PrintedParts();
}

bool JnUiGaebBillOutput::measuredSection(int depth, int number, const CString& caption) {
    if (!mMeasuring) return false;
    if (depth >= 1 && depth <= JnUiGaebOutputManager::OutlineBreakdown::kLevels) {
        if (number > mLargest[depth - 1]) {
            mLargest[depth - 1] = number;
            mLargestGroup[depth - 1] = mOpenCaption[depth - 1];
        }
        mOpenCaption[depth] = caption;
        mItemDepth = depth;
    }
    return true;
}

bool JnUiGaebBillOutput::measuredPosition(int write, bool priced) {
    if (!mMeasuring) return false;
    if (write == 0) return true;
    if (priced) ++mPricedPositions;
    if (positionNumber > mLargestItem) {
        mLargestItem = positionNumber;
        mLargestGroup[JnUiGaebOutputManager::OutlineBreakdown::kLevels] = mOpenCaption[mItemDepth];
    }
    ++positionNumber;
    return true;
}

bool JnUiGaebBillOutput::chooseOutline(const std::function<void()>& body) {
    for (int& largest : mLargest) largest = 0;
    mLargestItem = 0;
    mPricedPositions = 0;
    mFailedFormulas = 0;
    for (CString& caption : mOpenCaption) caption.Empty();
    for (CString& caption : mLargestGroup) caption.Empty();
    mOpenCaption[0] = zeva::gaebui::text(mode == 3 ? 5245 : 5244);
    mItemDepth = 0;
    mMeasuring = true;
    try {
        body();
    } catch (...) {
        mMeasuring = false;
        resetWalkState();
        throw;
    }
    mMeasuring = false;
    resetWalkState();
    int overflow = -1;
    if (JnUiGaebOutputManager::chooseOutlineBreakdown(mLargest, mLargestItem, outline, maxOutlineLength(), &overflow))
        return true;
    success = false;
    const CString group = overflow >= 0 ? mLargestGroup[overflow] : CString();
    CString message;
    message.Format(zeva::gaebui::text(kOutlineTooLong).GetString(), group.GetString());
    kvutPrintf(L"\n%s", message.GetString());
    return false;
}

void JnUiGaebBillOutput::noteFormulaFailure(const JnDbExtCatalogData& material, const CString& caption) {
    CString unknown;
    if (!mMeasuring || !JnUiGaebOutputManager::instance()->lastFormulaFailed(unknown)) return;
    ++mFailedFormulas;
    CString message;
    if (unknown.IsEmpty())
        message.Format(zeva::gaebui::text(kFormulaFailed).GetString(), material.getFormula().GetString(),
                       material.getName().GetString(), caption.GetString());
    else
        message.Format(zeva::gaebui::text(kUnknownParameter).GetString(), material.getFormula().GetString(),
                       material.getName().GetString(), caption.GetString(), unknown.GetString());
    kvutPrintf(L"\n%s", message.GetString());
}

void JnUiGaebBillOutput::writeBuildingParts(QzArray<QzQntEntityData> entities, CString path) {
    success = false;
    writtenPath = path;
    writeFailed = false;
    mAreas = entities.GetSize() > 0 ? queryIfAreas() : nullptr;
    if (mAreas != nullptr) {
        QzArray<QzQntEntityData*> pointers;
        writeFile(
            path,
            [&] {
                JnUiGaebOutputManager::instance()->collectEntityMaterials(entities);
                for (INT_PTR i = 0; i < entities.GetSize(); ++i) pointers.Add(&entities[i]);
            },
            [&] { writeBuildingPartBill(pointers); });
    }
    mAreas = nullptr;
    reportWrite(writtenPath);
}

void JnUiGaebBillOutput::writeRooms(JnDbQntRoomCalculationData rooms, CString path) {
    success = false;
    writtenPath = path;
    writeFailed = false;
    mAreas = rooms.rooms().GetSize() > 0 && rooms.selection().GetSize() > 0 ? queryIfAreas() : nullptr;
    if (mAreas != nullptr) {
        JnDbQntRoomCalculationData copy;
        writeFile(
            path,
            [&] {
                copy = rooms;
                JnUiGaebOutputManager::instance()->collectRoomMaterials(copy);
            },
            [&] {
                // Each walk starts from the gathered rooms.
                JnDbQntRoomCalculationData walk = copy;
                writeRoomBill(walk);
            });
    }
    mAreas = nullptr;
    reportWrite(writtenPath);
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
        const QzQntEntityType code = output->kindCodes()[k];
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

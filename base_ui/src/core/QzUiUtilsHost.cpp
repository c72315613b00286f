/// \file The utilities' host queries, drawing settings, line weights, file
/// lists, summary information and control helpers.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvbase/codepage.h"
#include "kvbase/transcript.h"
#include "kvcom/storage.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/files.h"
#include "mfcx/collections.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelDoorDisplay.h"
#include "qelbase/QelCore.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "qelbase/QelUnit.h"
#include "kvbase/WinPath.h"
#include "xlauto/xlauto.h"

// ---- command line ----

void QzUiUtils::printFailure(const CString& shown) {
    kvutPrintf(L"%s", shown.GetString());
    kvedCommandFailed(shown.GetString());
}

// ---- host state ----

bool QzUiUtils::isRefeditActivated() {
    resbuf rb = {};
    if (kvedGetVar(L"REFEDITNAME", &rb) != RTNORM) return false;
    bool active = false;
    if (rb.restype == RTSTR) {
        active = rb.resval.rstring != nullptr && rb.resval.rstring[0] != 0;
        kvutDelString(rb.resval.rstring);
    }
    return active;
}

bool QzUiUtils::isBeditActivated() {
    resbuf rb = {};
    if (kvedGetVar(L"BLOCKEDITOR", &rb) != RTNORM) return false;
    return rb.restype == RTSHORT && rb.resval.rint >= 1;
}

bool QzUiUtils::isDwgCompareActivated() {
    QelDwgCompareService* service = QelCore::dwgCompareService();
    if (service == nullptr) return false;
    QelDwgCompareState* state = service->stateFor(KvApDocManager::instance().curDocument());
    return state != nullptr && state->isActive();
}

bool QzUiUtils::isDocOpened(const wchar_t* path) {
    if (path == nullptr || *path == 0) return false;
    for (KvApDocument* doc : KvApDocManager::instance().documents())
        if (doc != nullptr && _wcsicmp(doc->fileName(), path) == 0) return true;
    return false;
}

// ---- drawing settings ----

double QzUiUtils::defaultElevation() {
    resbuf rb = {};
    if (kvedGetVar(L"ELEVATION", &rb) == RTNORM && rb.restype == RTREAL) return rb.resval.rreal;
    return 0.0;
}

int QzUiUtils::setElevation(const double& elevation) {
    resbuf rb = {};
    const int rc = kvedGetVar(L"ELEVATION", &rb);
    if (rc == RTNORM && rb.restype == RTREAL && std::fabs(rb.resval.rreal - elevation) < 1e-12) return rc;
    resbuf value = {};
    value.restype = RTREAL;
    value.resval.rreal = elevation;
    return kvedSetVar(L"ELEVATION", &value);
}

double QzUiUtils::scaleFactor(KvDbDatabase* drawing, bool inverse) {
    if (drawing == nullptr) return 1.0;
    const int measurementUnit = drawing->measurement() == KvDb::kMetric ? QelUnit::kMillimeter : QelUnit::kInch;
    const int drawingUnit = QelUnit::linearUnitOf(drawing);
    if (drawingUnit == measurementUnit) return 1.0;
    const double from = QelUnit::unitsPerMeter(measurementUnit);
    const double to = QelUnit::unitsPerMeter(drawingUnit);
    if (from <= 0.0 || to <= 0.0) return 1.0; // a unit without a size converts nothing
    return inverse ? from / to : to / from;
}

void QzUiUtils::initSurftabsFromReg(long& pathResolution, long& profileResolution) {
    pathResolution = 18;
    profileResolution = 24;
    QzRegistry_ registry(L"Freeform\\MSA", KvDb::kForRead, L"FREEFORM_MSA", false);
    registry.getLong(L"PathResolution", pathResolution, L"18"); // the default stays when unreadable
    registry.getLong(L"ProfileResolution", profileResolution, L"24");
}

KvDbObjectId& QzUiUtils::getBlockIdFromName(const QelRmCString& name, KvDbObjectId& id) {
    id = QelCore::blockId(kvdbHostApplicationServices()->workingDatabase(), name.GetString());
    return id;
}

Korv::ErrorStatus QzUiUtils::fillPrompt(QelUiPrEntitySet& prompt, const QzArray<KvRxClass*>* classes) {
    if (classes == nullptr) return Korv::eNothingThere; // 15
    for (INT_PTR i = 0; i < classes->GetSize(); ++i)
        if (KvRxClass* c = classes->GetAt(i)) (void)prompt.addAllowedClass(c, false);
    return Korv::eOk;
}

// ---- line weights ----

namespace {

const int kLineWeights[27] = {-1, -2, -3, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                              50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

const std::vector<CString>& lineWeightNames() {
    static const std::vector<CString> names = [] {
        std::vector<CString> n;
        for (int w : kLineWeights) {
            wchar_t buffer[64] = {0};
            QelCore::lineWeightName(static_cast<KvDb::LineWeight>(w), buffer, 64);
            n.emplace_back(buffer);
        }
        return n;
    }();
    return names;
}

} // namespace

void QzUiUtils::getLineWeightNames(CStringArray& names) {
    for (const CString& n : lineWeightNames()) names.Add(n);
}

int QzUiUtils::getLineWeightFromName(const CString& name) {
    const auto& names = lineWeightNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return kLineWeights[i];
    return KvDb::kLnWtByBlock;
}

// ---- files ----

void QzUiUtils::getFilesFromDir(CString pattern, CString ending, QzArray<CString>& files) {
    WIN32_FIND_DATAW data = {};
    HANDLE find = FindFirstFileW(pattern.GetString(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    CString upperEnding = ending;
    upperEnding.MakeUpper();
    const int endLength = upperEnding.GetLength();
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const int length = static_cast<int>(wcslen(data.cFileName));
        if (length <= endLength) continue;
        bool same = true;
        for (int k = 1; k <= endLength && same; ++k) {
            const wchar_t c = data.cFileName[length - k];
            const int upper = c < 0x100 ? std::toupper(static_cast<unsigned char>(c)) : c;
            same = (upper & 0xFF) == (upperEnding[endLength - k] & 0xFF);
        }
        if (same) files.Add(CString(data.cFileName));
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

namespace {

// Reads exactly `count` bytes at `offset` of the stream; false when the stream
// does not hold them.
bool readAt(IStream* stream, ULONGLONG size, ULONGLONG offset, void* buffer, ULONG count) {
    if (offset > size || count > size - offset) return false;
    if (stream->Seek(static_cast<LONGLONG>(offset), STREAM_SEEK_SET, nullptr) != S_OK) return false;
    ULONG read = 0;
    return stream->Read(buffer, count, &read) == S_OK && read == count;
}

uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void setField(wchar_t* field, const std::wstring& text) {
    const size_t n = std::min<size_t>(text.size(), 511);
    std::wmemcpy(field, text.c_str(), n);
    field[n] = 0;
}

// The properties of the summary stream's first section, by the property-set
// format; each read is bounded by the stream.
void readSummary(IStream* stream, SUMMARYINFO* info) {
    ULONGLONG size = 0;
    if (stream->GetSize(&size) != S_OK) return;
    unsigned char header[48]; // 28-byte header, format identifier and offset of the first section
    if (!readAt(stream, size, 0, header, sizeof header)) return;
    const ULONGLONG section = le32(header + 44);
    unsigned char sectionHead[8];
    if (!readAt(stream, size, section, sectionHead, sizeof sectionHead)) return;
    const uint32_t count = le32(sectionHead + 4);
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char pair[8];
        if (!readAt(stream, size, section + 8 + 8ull * i, pair, sizeof pair)) return;
        const uint32_t id = le32(pair);
        const ULONGLONG at = section + le32(pair + 4);
        wchar_t* field = nullptr;
        switch (id) {
        case 2: field = info->title; break;
        case 3: field = info->subject; break;
        case 4: field = info->author; break;
        case 5: field = info->keywords; break;
        case 6: field = info->comments; break;
        case 9: field = info->revisionNumber; break;
        case 18: field = info->appName; break;
        case 15: field = info->wordCount; break;
        case 16: field = info->charCount; break;
        default: continue;
        }
        unsigned char typeAndValue[8];
        if (!readAt(stream, size, at, typeAndValue, sizeof typeAndValue)) continue;
        if (id == 15 || id == 16) {
            setField(field, std::to_wstring(static_cast<int32_t>(le32(typeAndValue + 4))));
            continue;
        }
        // A text of the ANSI code page: its byte count comes from the file and
        // is bounded by the stream and the 1024-byte reading buffer.
        const uint32_t bytes = std::min<uint32_t>(le32(typeAndValue + 4), 1023);
        char text[1024] = {0};
        if (bytes > 0 && !readAt(stream, size, at + 8, text, bytes)) continue;
        setField(field, kv::decodeCodePage(1252, std::string(text, strnlen(text, bytes))));
    }
}

} // namespace

int QzUiUtils::Get_SummaryInfo(const wchar_t* file, SUMMARYINFO* info) {
    if (info == nullptr) return 0;
    std::memset(info, 0, sizeof(SUMMARYINFO));
    if (file == nullptr) return 0;
    if (StgIsStorageFile(file) != S_OK) {
        // Templates in the zip package format keep their comments in the core properties.
        std::wstring comments;
        if (!xlauto::packageDescription(kv::WinPath::toNative(file), comments)) return 0;
        wcsncpy(info->comments, comments.c_str(), 511);
        return 1;
    }
    IStorage* storage = nullptr;
    if (StgOpenStorage(file, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage) != S_OK) return 0;
    IStream* stream = nullptr;
    if (storage->OpenStream(L"\005SummaryInformation", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream) != S_OK) {
        storage->Release();
        return 0;
    }
    readSummary(stream, info);
    stream->Release();
    storage->Release();
    return 1;
}

// ---- controls ----

void QzUiUtils::setComboBoxDropDownSize(CComboBox& box, unsigned visibleItems) {
    const int field = static_cast<int>(box.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
    const int item = static_cast<int>(box.SendMessage(CB_GETITEMHEIGHT, 0));
    const int edge = GetSystemMetrics(SM_CYEDGE);
    const int height = field + static_cast<int>(visibleItems + 1) * item + 4 * edge;
    CRect client;
    box.GetClientRect(&client);
    box.SetWindowPos(nullptr, 0, 0, client.Width(), height, SWP_NOMOVE | SWP_NOZORDER);
}

const wchar_t* fitTextToWidth(CDC* dc, const wchar_t* text, int availableWidth, int extraWidth) {
    static wchar_t buffer[260];
    if (text == nullptr) return L"";
    const size_t length = wcslen(text);
    if (length == 0 || dc == nullptr) return text;
    if (dc->GetTextExtent(CString(text)).cx + extraWidth < availableWidth) return text;
    // The buffer keeps 255 characters and the " ..." (a longer text is cut first).
    const size_t kept = std::min<size_t>(length, 255);
    std::wmemcpy(buffer, text, kept);
    buffer[kept] = 0;
    for (size_t k = kept > 0 ? kept - 1 : 0; k >= 1; --k) {
        buffer[k] = 0;
        CString candidate(buffer);
        candidate += L" .."; // the kept characters, the blank and the first two dots
        if (dc->GetTextExtent(candidate).cx < availableWidth) break;
    }
    wcscat(buffer, L" ...");
    return buffer;
}

// ---- display properties ----

Korv::ErrorStatus QzUiUtils::getModelDispRep(KvRxClass* objectClass, const KvDbObjectId& configuration,
                                             KvDbObjectId& representation, KvDbDatabase* drawing) {
    if (drawing == nullptr) drawing = kvdbHostApplicationServices()->workingDatabase();
    if (drawing == nullptr) return Korv::eNothingThere;
    if (QelDispRepManager::ensureDefaultDisplaySystem(drawing) != Korv::eOk) return Korv::eNothingThere;
    KvDbObjectIdArray reps;
    if (Korv::ErrorStatus es = QelDispRepManager::getDispReps(drawing, objectClass, reps); es != Korv::eOk) return es;
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, configuration, KvDb::kForRead) != Korv::eOk) return Korv::eBadInput; // 3
    KvDbObjectIdArray own;
    for (int i = 0; i < reps.length(); ++i)
        if (config->usesDispRep(reps[i])) own.append(reps[i]);
    config->close();
    if (own.isEmpty()) return Korv::eDataMissing; // 335
    representation = own[0];
    return Korv::eOk;
}

bool QzUiUtils::getDispProps(KvRxClass* objectClass, KvDbObject* object, KvDbObjectId& displayProperties,
                             KvDbDatabase* drawing) {
    if (drawing == nullptr) drawing = kvdbHostApplicationServices()->workingDatabase();
    const KvDbObjectId configuration = QelDispRepManager::currentConfiguration(drawing);
    if (configuration.isNull()) return false;
    KvDbObjectId rep;
    if (getModelDispRep(objectClass, configuration, rep, drawing) != Korv::eOk) return false;
    if (object != nullptr) {
        const int n = qeldisplay::numDispPropsOverrides(object);
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(object, i);
            if (record && record->dispRepId() == rep) {
                displayProperties = record->dispPropsId();
                return true;
            }
        }
        return false;
    }
    QelDbDispRep* repObject = nullptr;
    if (qeldisplay::openDispRep(rep, repObject, KvDb::kForRead) != Korv::eOk) return false;
    displayProperties = repObject->defaultDispPropsId();
    repObject->close();
    return true;
}

Korv::ErrorStatus QzUiUtils::setDoorOpeningPercent(QelDbDoor* door, bool override, unsigned char percent,
                                                   bool& oldOverride, unsigned char& oldPercent, KvDbObjectId*,
                                                   QelDbDispRepSet*, KvDbDatabase* drawing) {
    if (door == nullptr) return Korv::eNothingThere;
    QelDbDoorStyle* style = nullptr;
    KvDbObject* styleObject = nullptr;
    if (kvdbOpenObject(styleObject, door->styleId(), KvDb::kForRead) == Korv::eOk) {
        style = QelDbDoorStyle::cast(styleObject);
        if (style == nullptr) styleObject->close();
    }
    if (style == nullptr) return Korv::eNothingThere;
    KvDbObjectId props;
    KvRxClass* doorClass = door->isA();
    if (!getDispProps(doorClass, door, props, drawing) && !getDispProps(doorClass, style, props, drawing))
        (void)getDispProps(doorClass, nullptr, props, drawing); // the representation's defaults, when there are any
    style->close();
    QelDbDispPropsDoorPlan50* doorProps = nullptr;
    KvDbObject* propsObject = nullptr;
    if (!props.isNull() && kvdbOpenObject(propsObject, props, KvDb::kForWrite) == Korv::eOk) {
        doorProps = QelDbDispPropsDoorPlan50::cast(propsObject);
        if (doorProps != nullptr) {
            oldOverride = doorProps->isOpeningPercentOverridden();
            oldPercent = static_cast<unsigned char>(doorProps->openingPercent());
            doorProps->setOpeningPercentOverridden(override);
            (void)doorProps->setOpeningPercent(std::min<int>(percent, 100)); // within 0..100: cannot be refused
        }
        propsObject->close();
    }
    return Korv::eOk;
}

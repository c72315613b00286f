/// \file The output manager: unit factors, the kind table, the record factory, option
/// rows, outline numbers, rounding, description texts and the progress meter.
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseUi/QzProgressBar.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

std::unique_ptr<JnUiGaebOutputManager>& outputManagerHolder() {
    static std::unique_ptr<JnUiGaebOutputManager> holder;
    return holder;
}

struct GaebKindRow {
    QzQntEntityType code;
    unsigned nameText;
};

// The building-part kinds of the tender output, in the order of the writers' tables.
const GaebKindRow kGaebKindRows[] = {
    {QzQntEntityType::kWall, 5007},
    {QzQntEntityType::kSlab, 5013},
    {QzQntEntityType::kRoofSlab, 5192},
    {QzQntEntityType::kColumn, 5011},
    {QzQntEntityType::kBeam, 5012},
    {QzQntEntityType::kRoof, 5014},
    {QzQntEntityType::kWindow, 5008},
    {QzQntEntityType::kDoor, 5009},
    {QzQntEntityType::kOpening, 5010},
    {QzQntEntityType::kWindowAssembly, 5176},
    {QzQntEntityType::kCurtainWall, 5189},
    {QzQntEntityType::kCurtainWallUnit, 5240},
    {QzQntEntityType::kStair, 5322},
    {QzQntEntityType::kRailing, 5321},
    {QzQntEntityType::kMassElement, 5237},
    {QzQntEntityType::kMassGroup, 5191},
    {QzQntEntityType::kMvBlock, 5238},
    {QzQntEntityType::kBlock, 5239},
    {QzQntEntityType::k2dElement, 5265},
    {QzQntEntityType::kNewBreakThrough, 5025},
    {QzQntEntityType::kClosedBreakThrough, 5066},
};

const char kOutlineAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kOutlineBase = 62;

CString decimalText(int n, int digits) {
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"%.*d", digits, n);
    return CString(buffer);
}

template <class Entity>
bool isEntityKind(const KvDbObject* object) {
    return object != nullptr && object->isKindOf(Entity::desc());
}

} // namespace

JnUiGaebOutputManager::JnUiGaebOutputManager() = default;
JnUiGaebOutputManager::~JnUiGaebOutputManager() = default;

JnUiGaebOutputManager* JnUiGaebOutputManager::instance() {
    std::unique_ptr<JnUiGaebOutputManager>& holder = outputManagerHolder();
    if (!holder) holder = std::make_unique<JnUiGaebOutputManager>();
    return holder.get();
}

void JnUiGaebOutputManager::initOutputData() {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    const KvDbDatabase* db = services != nullptr ? services->workingDatabase() : nullptr;
    // Unit kind 2 (metre), variant 0, stored to shown: metres per drawing unit.
    mLengthFactor = QelUnit::lengthFactor(db, 2, 0, 0);
    mAreaFactor = mLengthFactor * mLengthFactor;
    mVolumeFactor = mAreaFactor * mLengthFactor;
    mKindCodes.RemoveAll();
    mKindNames.RemoveAll();
    for (const GaebKindRow& row : kGaebKindRows) {
        mKindCodes.Add(row.code);
        mKindNames.Add(zeva::gaebui::text(row.nameText));
    }
}

CString JnUiGaebOutputManager::getObjectKindName(QzQntEntityType kind) const {
    for (INT_PTR i = 0; i < mKindCodes.GetSize() && i < mKindNames.GetSize(); ++i)
        if (mKindCodes[i] == kind) return mKindNames[i];
    return CString();
}

QzQuantitiesData* JnUiGaebOutputManager::createQuantityData(QzQntEntityType kind) {
    switch (kind) {
    case QzQntEntityType::kWall: return new QzQntWallData;
    case QzQntEntityType::kColumn: return new QzQntColumnData;
    case QzQntEntityType::kBeam: return new QzQntBeamData;
    case QzQntEntityType::kSlab: return new QzQntSlabData;
    case QzQntEntityType::kRoof:
    case QzQntEntityType::kCompositeRoof: return new QzQntRoofData;
    case QzQntEntityType::kMassElement: return new QzQnt3dSolidData;
    case QzQntEntityType::kWindow: return new QzQntWindowData;
    case QzQntEntityType::kDoor: return new QzQntDoorData;
    case QzQntEntityType::kOpening: return new QzQntOpeningData;
    case QzQntEntityType::kMvBlock: return new QzQntMVBlockData;
    case QzQntEntityType::kBlock: return new QzQntBlockData;
    case QzQntEntityType::kCurtainWall: return new QzQntCurtainWallData;
    case QzQntEntityType::kCurtainWallUnit: return new QzQntCurtainWallUnitData;
    case QzQntEntityType::kWindowAssembly: return new QzQntWindowAssemblyData;
    case QzQntEntityType::k2dElement: return new QzQnt2dElementsData;
    case QzQntEntityType::kRoofSlab: return new QzQntRoofSlabData;
    case QzQntEntityType::kRailing: return new QzQntRailingData;
    case QzQntEntityType::kStair: return new QzQntStairData;
    case QzQntEntityType::kNewBreakThrough:
    case QzQntEntityType::kClosedBreakThrough: return new QzQntBreakThroughData;
    default: return nullptr;
    }
}

int JnUiGaebOutputManager::getOptionIndex(QzQntEntityType kind) {
    const std::optional<QzRangeBpType> row = zq::rangeBpTypeOf(kind);
    return row ? static_cast<int>(*row) : kQzRangeBpTypeCount;
}

CString JnUiGaebOutputManager::formatOutlineNumber(int number, int width) {
    // Numbers the alphabet cannot carry (negative ones, or beyond two characters) fall
    // back to their decimal text instead of reading past the alphabet.
    if (number < 0) return decimalText(number, 1);
    if (width == 1) {
        const int index = roundToInt(std::fmod(static_cast<double>(number), kOutlineBase));
        return CString(static_cast<wchar_t>(kOutlineAlphabet[index]));
    }
    if (width == 4) return decimalText(number, 4);
    if (number < 100) return decimalText(number, 2);
    if (number >= kOutlineBase * kOutlineBase) return decimalText(number, 2);
    double n = number;
    // From 100 on every two-character number carries a letter: 100..151 are 0A..0z,
    // 152..203 1A..1z and so on up to 567 = 8z.
    if (number < 568) n += roundToInt(std::floor((n - 100.0) / 52.0)) * 10 - 90;
    const int high = roundToInt(std::floor(n / kOutlineBase));
    const int low = roundToInt(std::fmod(n, kOutlineBase));
    CString text;
    text += static_cast<wchar_t>(kOutlineAlphabet[high]);
    text += static_cast<wchar_t>(kOutlineAlphabet[low]);
    return text;
}

namespace {

// 62^width, or -1 beyond the 32-bit numbers.
long long outlineCapacity(int width) {
    long long capacity = 1;
    for (int i = 0; i < width; ++i) {
        capacity *= kOutlineBase;
        if (capacity > std::numeric_limits<int>::max()) return -1;
    }
    return capacity;
}

long long powerOfTen(int exponent) {
    long long value = 1;
    for (int i = 0; i < exponent && value <= std::numeric_limits<int>::max(); ++i) value *= 10;
    return value;
}

// The fewest characters of a section level that number `largest`.
int levelWidthFor(int largest) {
    int width = 1;
    while (true) {
        const long long capacity = outlineCapacity(width);
        if (capacity < 0 || largest < capacity) return width;
        ++width;
    }
}

int itemWidthFor(int largest) {
    int width = 1;
    while (largest >= powerOfTen(width)) ++width;
    return width;
}

} // namespace

int JnUiGaebOutputManager::OutlineBreakdown::levelLength() const {
    int length = 0;
    for (int width : levels) length += width;
    return length;
}

CString JnUiGaebOutputManager::formatOutlineLevel(int number, int width) {
    if (number < 0 || width < 1) return CString();
    if (width == 1) {
        const int index = roundToInt(std::fmod(static_cast<double>(number), kOutlineBase));
        return CString(static_cast<wchar_t>(kOutlineAlphabet[index]));
    }
    const long long capacity = outlineCapacity(width);
    if (capacity > 0 && number >= capacity) return CString();
    const long long decimals = powerOfTen(width);
    if (number < decimals) return decimalText(number, width);
    // The k-th string of `width` characters, in alphabet order, that holds a letter.
    long long k = number - decimals;
    CString text;
    bool letter = false;
    for (int position = 0; position < width; ++position) {
        const int rest = width - position - 1;
        const long long all = outlineCapacity(rest), digitsOnly = powerOfTen(rest);
        for (int c = 0; c < kOutlineBase; ++c) {
            const bool isLetter = c >= 10;
            const long long completions = letter || isLetter ? all : all - digitsOnly;
            if (k < completions) {
                text += static_cast<wchar_t>(kOutlineAlphabet[c]);
                letter = letter || isLetter;
                break;
            }
            k -= completions;
        }
    }
    return text;
}

CString JnUiGaebOutputManager::formatItemNumber(int number, int width) {
    if (number < 0 || width < 1 || number >= powerOfTen(width)) return CString();
    return decimalText(number, width);
}

bool JnUiGaebOutputManager::chooseOutlineBreakdown(const int largest[OutlineBreakdown::kLevels], int largestItem,
                                                   OutlineBreakdown& breakdown, int maxLength, int* overflow) {
    const OutlineBreakdown usual;
    OutlineBreakdown needed;
    int first = -1;
    for (int i = 0; i < OutlineBreakdown::kLevels; ++i) {
        needed.levels[i] = levelWidthFor(std::max(largest[i], 0));
        if (first < 0 && needed.levels[i] > usual.levels[i]) first = i;
    }
    needed.item = itemWidthFor(std::max(largestItem, 0));
    if (first < 0 && needed.item > usual.item) first = OutlineBreakdown::kLevels;
    // The index character comes after the position.
    const int room = maxLength - 1;
    if (first < 0 && usual.levelLength() + usual.item <= room) {
        breakdown = usual;
        return true;
    }
    int spare = room - needed.levelLength() - needed.item;
    if (spare < 0) {
        if (overflow != nullptr) *overflow = first;
        return false;
    }
    // Give what is left back towards the usual widths: the positions first, then the
    // levels from the innermost.
    while (spare > 0 && needed.item < usual.item) {
        ++needed.item;
        --spare;
    }
    for (int i = OutlineBreakdown::kLevels - 1; i >= 0; --i)
        while (spare > 0 && needed.levels[i] < usual.levels[i]) {
            ++needed.levels[i];
            --spare;
        }
    breakdown = needed;
    return true;
}

int JnUiGaebOutputManager::roundToInt(double value) {
    if (std::isnan(value)) return 0;
    // Rounded in 64-bit range and clamped, so that values times 1000 beyond the 32-bit
    // range give the nearest representable number instead of an overflow.
    const double rounded = value >= 0.0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(static_cast<std::int64_t>(rounded));
}

CString JnUiGaebOutputManager::getDoorTypeText(int value) {
    switch (value) {
    case 1: return zeva::gaebui::dbText(5137);
    case 2: return zeva::gaebui::dbText(5138);
    case 3: return zeva::gaebui::dbText(5139);
    default: return zeva::gaebui::dbText(5136);
    }
}

CString JnUiGaebOutputManager::getDoorSubTypeText(int value) {
    switch (value) {
    case 0: return zeva::gaebui::dbText(5140);
    case 1: return zeva::gaebui::dbText(5141);
    case 2: return zeva::gaebui::dbText(5173);
    default: return CString();
    }
}

CString JnUiGaebOutputManager::getOpeningShapeText(int shape) {
    static const unsigned kShapeTexts[] = {5101, 5108, 5097, 5098, 5099, 5100, 5109,
                                           5102, 5103, 5104, 5105, 5106, 5107};
    if (shape < 0 || shape >= static_cast<int>(sizeof kShapeTexts / sizeof kShapeTexts[0])) return CString();
    return zeva::gaebui::dbText(kShapeTexts[shape]);
}

CString JnUiGaebOutputManager::getOpeningSubTypeText(int value) {
    switch (value) {
    case 1: return zeva::gaebui::dbText(5206);
    case 4: return zeva::gaebui::dbText(5207);
    case 5: return zeva::gaebui::dbText(5216);
    default: return zeva::gaebui::dbText(5217);
    }
}

CString JnUiGaebOutputManager::getRoofSubTypeText(int value) {
    // The form's name as the take-off's workbook and descriptions print it; a code
    // without a form is a free roof.
    const CString name = QzQntRoofData::formName(value);
    return name.IsEmpty() ? zeva::gaebui::text(5089) : name;
}

CString JnUiGaebOutputManager::getRefurbishClassText(const KvDbObjectId& id) {
    ZevaIfRefurbish* refurbish = zevaQueryService<ZevaIfRefurbish>(L"ZevaDbVarsRenovation");
    if (refurbish == nullptr) return zeva::gaebui::dbText(5078);
    switch (refurbish->getRefurbishState(id, 0)) {
    case 2: return zeva::gaebui::dbText(5075);
    case 0: return zeva::gaebui::dbText(5076);
    case 1: return zeva::gaebui::dbText(5077);
    default: return zeva::gaebui::dbText(5078);
    }
}

CString JnUiGaebOutputManager::getEntityClassText(const KvDbObjectId& id) {
    unsigned text = 8150;
    KvDbObject* object = nullptr;
    if (!id.isNull() && kvdbOpenObject(object, id, KvDb::kForRead) == Korv::eOk) {
        if (isEntityKind<KvDbLine>(object)) text = 8145;
        if (isEntityKind<KvDbPolyline>(object)) text = 8144;
        if (isEntityKind<KvDbSpline>(object)) text = 8147;
        if (isEntityKind<KvDbArc>(object)) text = 8146;
        if (isEntityKind<KvDbCircle>(object)) text = 8148;
        if (isEntityKind<KvDbEllipse>(object)) text = 8149;
        object->close();
    }
    return zeva::gaebui::dbText(text);
}

void JnUiGaebOutputManager::beginProgress(int count) {
    if (mProgress) mProgress->start(zeva::gaebui::text(5318), 0, count);
}

void JnUiGaebOutputManager::stepProgress() {
    if (mProgress) mProgress->step(1);
}

void JnUiGaebOutputManager::endProgress() {
    if (!mProgress) return;
    mProgress->stop();
    mProgress.reset();
}

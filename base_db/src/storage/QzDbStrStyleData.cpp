/// \file The structural-member style record and its stored values.

#include "ZevaBaseDb/QzDbStrStyleData.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelUnit.h"

#include <cmath>
#include <initializer_list>

namespace {
constexpr const wchar_t* kStrStyleDataKey = L"ZINTARELX2000_PROPS";
constexpr double kStrStylePi = 3.14159265358979323846;

KvDbDatabase* strStyleWorkingDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

/// Sets the lengths to their metre values, converted when the drawing is not in metres.
void strStyleSetLengths(KvDbDatabase* drawing, std::initializer_list<std::pair<double*, double>> lengths) {
    double factor = 1.0;
    const int unit = QelUnit::linearUnitOf(drawing);
    if (unit != 2) {
        const double perMetre = QelUnit::unitsPerMeter(unit);
        if (perMetre > 0.0 && std::isfinite(perMetre)) factor = perMetre;
    }
    for (const auto& [field, metres] : lengths) *field = metres * factor;
}

/// Walks a stored-values list; an item of another code than asked for ends it like
/// a missing one, so a damaged list never reads a value of the wrong kind.
class StrStyleCursor {
public:
    explicit StrStyleCursor(const resbuf* item) : mItem(item) {}
    bool atCode(int code) const { return mItem && mItem->restype == code; }
    bool take(int code, const resbuf*& item) {
        if (!atCode(code)) return false;
        item = mItem;
        mItem = mItem->rbnext;
        ++mTaken;
        return true;
    }
    bool real(double& value) {
        const resbuf* item = nullptr;
        if (!take(40, item)) return false;
        value = item->resval.rreal;
        return true;
    }
    template <typename Int>
    bool integer(int code, Int& value) {
        const resbuf* item = nullptr;
        if (!take(code, item)) return false;
        value = static_cast<Int>(code == 90 ? item->resval.rlong : item->resval.rint);
        return true;
    }
    bool reals(std::initializer_list<double*> fields) {
        for (double* field : fields)
            if (!real(*field)) return false;
        return true;
    }
    const resbuf* current() const { return mItem; }
    int taken() const { return mTaken; }

private:
    const resbuf* mItem;
    int mTaken = 0;
};
} // namespace

// ---- parameter records -------------------------------------------------------------

QzTypeRegularData::QzTypeRegularData() { (void)setToStandard(strStyleWorkingDrawing()); }
Korv::ErrorStatus QzTypeRegularData::setToStandard(KvDbDatabase* drawing) {
    if (!drawing) {
        depth = 0.24, width = 0.24, thickness = 0.01;
        return Korv::eNoDrawing;
    }
    strStyleSetLengths(drawing, {{&depth, 0.24}, {&width, 0.24}, {&thickness, 0.01}});
    return Korv::eOk;
}
void QzTypeRegularData::scaleBy(const double& factor) { depth *= factor, width *= factor, thickness *= factor; }

QzTypeCapitelData::QzTypeCapitelData() : angle(kStrStylePi / 12.0) { (void)setToStandard(strStyleWorkingDrawing()); }
Korv::ErrorStatus QzTypeCapitelData::setToStandard(KvDbDatabase* drawing) {
    if (!drawing) return Korv::eNoDrawing;
    strStyleSetLengths(drawing, {{&height, 0.25}, {&radius, 0.075}});
    return Korv::eOk;
}
void QzTypeCapitelData::scaleBy(const double& factor) { height *= factor, radius *= factor; }

QzTypeConsoleData::QzTypeConsoleData() { (void)setToStandard(strStyleWorkingDrawing()); }
Korv::ErrorStatus QzTypeConsoleData::setToStandard(KvDbDatabase* drawing) {
    if (!drawing) return Korv::eNoDrawing;
    strStyleSetLengths(drawing, {{&width, 0.2},
                                 {&depth, 0.2},
                                 {&inset, 0.025},
                                 {&upperOffset, 0.3},
                                 {&lowerTop, 1.0},
                                 {&upperFaceHeight, 0.5},
                                 {&lowerFaceHeight, 0.5},
                                 {&upperEndHeight, 0.3},
                                 {&lowerEndHeight, 0.25},
                                 {&upperProjection, 0.2},
                                 {&lowerProjection, 0.35}});
    return Korv::eOk;
}
void QzTypeConsoleData::scaleBy(const double& factor) {
    for (double* field : {&width, &depth, &inset, &upperOffset, &lowerTop, &upperFaceHeight, &lowerFaceHeight,
                          &upperEndHeight, &lowerEndHeight, &upperProjection, &lowerProjection})
        *field *= factor;
}

QzTypePolygonalData::QzTypePolygonalData() { (void)setToStandard(strStyleWorkingDrawing()); }
Korv::ErrorStatus QzTypePolygonalData::setToStandard(KvDbDatabase* drawing) {
    if (!drawing) return Korv::eNoDrawing;
    strStyleSetLengths(drawing, {{&radius, 0.25}});
    return Korv::eOk;
}
void QzTypePolygonalData::scaleBy(const double& factor) { radius *= factor; }

QzTypeYData::QzTypeYData() : angle(kStrStylePi / 6.0) { (void)setToStandard(strStyleWorkingDrawing()); }
Korv::ErrorStatus QzTypeYData::setToStandard(KvDbDatabase* drawing) {
    if (!drawing) return Korv::eNoDrawing;
    strStyleSetLengths(
        drawing,
        {{&shaftWidth, 0.15}, {&armWidth, 0.15}, {&thickness, 0.15}, {&armHeight, 2.05}, {&transitionHeight, 0.2}});
    return Korv::eOk;
}
void QzTypeYData::scaleBy(const double& factor) {
    for (double* field : {&shaftWidth, &armWidth, &thickness, &armHeight, &transitionHeight}) *field *= factor;
}

// ---- components ----------------------------------------------------------------------

QzNodeComponent::QzNodeComponent() : shapeName(QelDict::standardEntryName()) {}
void QzNodeComponent::scaleBy(const double& factor) { offset *= factor, x *= factor, y *= factor; }

void QzComponentData::scaleBy(const double& factor) {
    startOffset *= factor, endOffset *= factor;
    start.scaleBy(factor);
    end.scaleBy(factor);
}

// ---- the record ------------------------------------------------------------------------

QzDbStrStyleData::QzDbStrStyleData() = default;
QzDbStrStyleData::QzDbStrStyleData(const QzDbStrStyleData& other) { copyFrom(other); }
QzDbStrStyleData& QzDbStrStyleData::operator=(const QzDbStrStyleData& other) {
    if (this != &other) copyFrom(other);
    return *this;
}
QzDbStrStyleData::~QzDbStrStyleData() = default;

void QzDbStrStyleData::copyFrom(const QzDbStrStyleData& other) {
    name = other.name;
    description = other.description;
    extraText = other.extraText;
    shapeKind = other.shapeKind;
    memberType = other.memberType;
    customProfileId = other.customProfileId;
    regular = other.regular;
    capitel = other.capitel;
    console = other.console;
    polygonal = other.polygonal;
    y = other.y;
    predefined = other.predefined;
    priority = other.priority;
    components = other.components;
}

void QzDbStrStyleData::scaleBy(const double& factor) {
    for (INT_PTR i = 0; i < components.GetSize(); ++i) components.ElementAt(i).scaleBy(factor);
    regular.scaleBy(factor);
    capitel.scaleBy(factor);
    console.scaleBy(factor);
    polygonal.scaleBy(factor);
    y.scaleBy(factor);
}

void QzDbStrStyleData::buildNewDataList(resbuf*& out) const {
    if (memberType < 0 || memberType > 5) return;
    resbuf* head = kvutNewRb(70);
    head->resval.rint = 1;
    resbuf* tail = head;
    auto append = [&tail](int code) {
        tail->rbnext = kvutNewRb(code);
        tail = tail->rbnext;
        return tail;
    };
    auto reals = [&append](std::initializer_list<double> values) {
        for (double value : values) append(40)->resval.rreal = value;
    };
    append(280)->resval.rint = static_cast<short>(memberType);
    switch (memberType) {
    case QzDbStructureStyleData::kCapitel: reals({capitel.angle, capitel.height, capitel.radius}); break;
    case QzDbStructureStyleData::kConsole:
        reals({console.width, console.depth, console.inset, console.upperOffset, console.lowerTop,
               console.upperFaceHeight, console.lowerFaceHeight, console.upperEndHeight, console.lowerEndHeight,
               console.upperProjection, console.lowerProjection});
        append(70)->resval.rint = console.count;
        break;
    case QzDbStructureStyleData::kPolygonal:
        append(70)->resval.rint = polygonal.sideCount;
        reals({polygonal.radius});
        break;
    case QzDbStructureStyleData::kY:
        reals({y.shaftWidth, y.armWidth, y.thickness, y.armHeight, y.transitionHeight, y.angle});
        break;
    case QzDbStructureStyleData::kRegular: {
        append(280)->resval.rint = static_cast<short>(shapeKind);
        reals({regular.depth, regular.width, regular.thickness});
        const uint64_t handle = customProfileId.isNull() ? 0 : customProfileId.handle().value();
        append(90)->resval.rlong = static_cast<int32_t>(static_cast<uint32_t>(handle & 0xFFFFFFFFu));
        append(90)->resval.rlong = static_cast<int32_t>(static_cast<uint32_t>(handle >> 32));
        break;
    }
    default: break;
    }
    tail->rbnext = kvutBuildList(1, static_cast<const wchar_t*>(extraText), 0);
    if (tail->rbnext) tail = tail->rbnext;
    append(70)->resval.rint = static_cast<short>(priority);
    out = head;
}

int QzDbStrStyleData::getNewData(const resbuf* list, int, KvDbDatabase* drawing) {
    if (!list || list->restype != 70 || list->resval.rint >= 2) return 0;
    StrStyleCursor cursor(list->rbnext);
    short type = 0;
    if (!cursor.integer(280, type)) return 0;
    memberType = type;
    bool complete = true;
    switch (memberType) {
    case QzDbStructureStyleData::kCapitel:
        complete = cursor.reals({&capitel.angle, &capitel.height, &capitel.radius});
        break;
    case QzDbStructureStyleData::kConsole:
        complete =
            cursor.reals({&console.width, &console.depth, &console.inset, &console.upperOffset, &console.lowerTop,
                          &console.upperFaceHeight, &console.lowerFaceHeight, &console.upperEndHeight,
                          &console.lowerEndHeight, &console.upperProjection, &console.lowerProjection}) &&
            cursor.integer(70, console.count);
        break;
    case QzDbStructureStyleData::kPolygonal:
        complete = cursor.integer(70, polygonal.sideCount) && cursor.real(polygonal.radius);
        break;
    case QzDbStructureStyleData::kY:
        complete =
            cursor.reals({&y.shaftWidth, &y.armWidth, &y.thickness, &y.armHeight, &y.transitionHeight, &y.angle});
        break;
    case QzDbStructureStyleData::kRegular: {
        short shape = 0;
        complete = cursor.integer(280, shape);
        if (complete) shapeKind = shape;
        complete = complete && cursor.reals({&regular.depth, &regular.width, &regular.thickness});
        if (!complete) break;
        customProfileId = KvDbObjectId();
        uint32_t low = 0, high = 0;
        if (!cursor.integer(90, low)) {
            complete = false;
            break;
        }
        if (cursor.integer(90, high)) {
            const KvDbHandle handle((static_cast<uint64_t>(high) << 32) | low);
            KvDbDatabase* db = drawing ? drawing : strStyleWorkingDrawing();
            if (!handle.isNull() && db) {
                KvDbObjectId found;
                // A handle of any other kind of object (a wall, a block) is no profile.
                if (db->getKvDbObjectId(found, false, handle) == Korv::eOk && found.isValid()) {
                    KvRxClass* kind = QzDbUtils::getClass(found);
                    if (kind && kind->isDerivedFrom(QelDbProfileDef::desc())) customProfileId = found;
                }
            }
        }
        break;
    }
    default: break;
    }
    if (complete) {
        const resbuf* text = nullptr;
        if (cursor.take(1, text)) {
            extraText = text->resval.rstring ? text->resval.rstring : L"";
            uint16_t value = 0;
            if (cursor.integer(70, value)) priority = value;
        }
    }
    return cursor.taken();
}

Korv::ErrorStatus QzDbStrStyleData::getNewData(KvDbObject* style) {
    if (!style) return Korv::eBadInput;
    resbuf* list = nullptr;
    const Korv::ErrorStatus es = QzVoDRecordManager::instance().getXRecord(style, 0, list, kStrStyleDataKey);
    if (list) {
        (void)getNewData(list, 0, style->database()); // the count read: a short list keeps what it held
        kvutRelRb(list);
    }
    return es;
}

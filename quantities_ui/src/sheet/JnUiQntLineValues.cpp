/// \file The fields of one line of the building-part exchange file, chosen by
/// the class of the building object: pieces for fillings, blocks and
/// assemblies, volumes for members and solids, areas for slabs, roofs, stairs
/// and railings, lengths for curves; sub-areas without an object by their kind.
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {

template <class T>
const T* as(const QzQuantitiesData* record) {
    return dynamic_cast<const T*>(record);
}

CString text(unsigned id) { return zeva::quantities::text(id); }

// The material text of a record, whatever its class.
CString materialOf(const QzQuantitiesData* r) {
    if (auto* x = as<QzQntWindowData>(r)) return x->material;
    if (auto* x = as<QzQntStructureData>(r)) return x->material;
    if (auto* x = as<QzQntRoofData>(r)) return x->material;
    if (auto* x = as<QzQntWallData>(r)) return x->material;
    if (auto* x = as<QzQnt3dSolidData>(r)) return x->material;
    if (auto* x = as<QzQntAssemblyData>(r)) return x->material;
    if (auto* x = as<QzQntStairData>(r)) return x->material;
    if (auto* x = as<QzQntRailingData>(r)) return x->material;
    if (auto* x = as<QzQntBreakThroughData>(r)) return x->material;
    return CString();
}

// The area, second area, volume and second volume of a record read without
// regard to its class: the area is the first value the record's class
// declares, the second area the third, the volume its volume and the second
// volume the second value it declares.
struct RecordValues {
    double area = 0, secondArea = 0, volume = 0, secondVolume = 0;
};

RecordValues valuesOf(const QzQuantitiesData* r) {
    RecordValues v;
    if (auto* x = as<QzQntStructureData>(r)) {
        v = {x->thickness, x->area, x->volume, x->volume};
    } else if (auto* x = as<QzQntWallData>(r)) {
        v = {x->area, x->outerReveals, x->volume, x->innerReveals};
    } else if (auto* x = as<QzQntFilingData>(r)) {
        v = {x->width, x->height, x->volume, x->depth};
    } else if (auto* x = as<QzQntRoofData>(r)) {
        v = {x->exteriorSurface, x->extension, x->volume, x->interiorSurface};
    } else if (auto* x = as<QzQnt3dSolidData>(r)) {
        v = {x->surface, x->length, x->volume, x->volume};
    } else if (auto* x = as<QzQntPLineData>(r)) {
        v = {x->area, 0, 0, x->length};
    } else if (auto* x = as<QzQntAssemblyData>(r)) {
        v = {x->width, x->area, 0, x->height};
    } else if (auto* x = as<QzQntStairData>(r)) {
        v = {x->length, x->height, 0, x->width};
    } else if (auto* x = as<QzQntRailingData>(r)) {
        v = {x->length, x->height, 0, x->width};
    } else if (auto* x = as<QzQntBreakThroughData>(r)) {
        v = {x->area, x->thickness, x->volume, x->volume};
    }
    return v;
}

// The area a line of an element shows.
double areaOf(const QzQuantitiesData* r) {
    if (auto* x = as<QzQntAssemblyData>(r)) return x->area;
    if (auto* x = as<QzQntStructureData>(r)) return x->area;
    if (auto* x = as<QzQntRoofData>(r)) return x->exteriorSurface;
    if (auto* x = as<QzQntStairData>(r)) return x->floorArea;
    if (auto* x = as<QzQntRailingData>(r)) return x->area;
    if (auto* x = as<QzQntWallData>(r)) return x->area;
    if (auto* x = as<QzQntFilingData>(r)) return x->area;
    if (auto* x = as<QzQnt3dSolidData>(r)) return x->surface;
    if (auto* x = as<QzQntPLineData>(r)) return x->area;
    return 0;
}

double volumeOf(const QzQuantitiesData* r) {
    if (auto* x = as<QzQntStructureData>(r)) return x->volume;
    if (auto* x = as<QzQntRoofData>(r)) return x->volume;
    if (auto* x = as<QzQnt3dSolidData>(r)) return x->volume;
    if (auto* x = as<QzQntWallData>(r)) return x->volume;
    if (auto* x = as<QzQntFilingData>(r)) return x->volume;
    if (auto* x = as<QzQntBreakThroughData>(r)) return x->volume;
    return 0;
}

// The volume of ply `ply`, or the record's volume when there is no such ply.
double plyVolumeOf(const QzQuantitiesData* r, int ply) {
    if (auto* x = as<QzQntSlabData>(r))
        if (ply >= 0 && ply < x->plies.GetSize()) return x->plies[ply].volume;
    if (auto* x = as<QzQntRoofSlabData>(r))
        if (ply >= 0 && ply < x->plies.GetSize()) return x->plies[ply].volume;
    if (auto* x = as<QzQnt3dSolidData>(r))
        if (ply >= 0 && ply < x->plyVolumes.GetSize()) return x->plyVolumes[ply];
    return volumeOf(r);
}

// The name under which a dictionary record (a multi-view block definition) is filed.
CString filedNameOf(const KvDbObjectId& id) {
    KvDbObject* record = nullptr;
    if (kvdbOpenObject(record, id, KvDb::kForRead) != Korv::eOk) return CString();
    KvDbDictionary* owner = nullptr;
    std::wstring name;
    if (kvdbOpenObject(owner, record->ownerId(), KvDb::kForRead) == Korv::eOk) {
        if (owner->nameAt(record->objectId(), name) != Korv::eOk) name.clear();
        owner->close();
    }
    record->close();
    return CString(name.c_str());
}

CString blockNameOf(const KvDbObjectId& id) {
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) return CString();
    const wchar_t* name = nullptr;
    CString result;
    if (block->getName(name) == Korv::eOk && name != nullptr) result = name;
    block->close();
    return result;
}

// What a row of the classes table sets: unset parts stay as the caller gave them.
struct Fields {
    CString& material;
    CString& kind;
    CString& style;
    CString& unit;
    double& value;
    CString& exchangeId;
    unsigned& number;
    unsigned recordNumber;

    void set(unsigned kindId, unsigned unitId, double v, unsigned idBase) {
        kind = text(kindId);
        unit = text(unitId);
        value = v;
        makeId(idBase);
    }
    void makeId(unsigned idBase) {
        number = recordNumber;
        exchangeId = QzUiUtils::createAllrightId(text(idBase), static_cast<int>(number)).GetString();
    }
};

} // namespace

bool JnUiQntPropSheet::getXsaLineFields(const KvDbObjectId& object, const QzQuantitiesData* record, bool entityLine,
                                        CString& material, CString& kind, CString& style, CString& unit, double& value,
                                        int& plyIndex, CString& exchangeId, unsigned& number, int idIndex, bool byArea,
                                        QzQntEntityType entityType, int subAreaKind) {
    if (entityType == QzQntEntityType::kNewBreakThrough || entityType == QzQntEntityType::kClosedBreakThrough)
        return false;
    if (subAreaKind != 8 && subAreaKind != 15) plyIndex = 0;
    const unsigned callersNumber = number;
    const KvRxObject* roofWindowClass = kvrxClassDictionary()->at(L"ZevaDbRoofWindow");
    const KvRxObject* dormerClass = kvrxClassDictionary()->at(L"ZevaDbDormer");
    const double L = zeva::quantities::drawingUnitFactor(), A = L * L, V = L * L * L;
    const unsigned recordNumber =
        record != nullptr && idIndex >= 0 && idIndex < record->mainIds.GetSize() ? record->mainIds[idIndex] : 0;
    Fields f{material, kind, style, unit, value, exchangeId, number, recordNumber};
    const CString recordStyle = record != nullptr ? record->styleName : CString();
    const RecordValues values = valuesOf(record);

    KvDbObject* opened = nullptr;
    if (object.isNull() || kvdbOpenObject(opened, object, KvDb::kForRead) != Korv::eOk || opened == nullptr) {
        if (entityLine) return true;
        // A sub-area without an object of its own: its record's values are its own.
        number = callersNumber;
        material.Empty();
        style.Empty();
        unit = text(8543);
        const auto sub = [&](unsigned kindId, double v, unsigned idBase) {
            kind = text(kindId);
            value = v;
            plyIndex = -1;
            exchangeId = QzUiUtils::createAllrightId(text(idBase), static_cast<int>(number)).GetString();
        };
        switch (subAreaKind) {
        case 8: sub(8523, values.secondArea * A, 8557); break;
        case 9:
            if (!byArea) unit = text(8544);
            sub(8526, byArea ? values.area * A : values.volume * V, 8560);
            break;
        case 15: sub(8526, values.secondArea * A, 8560); break;
        case 0:
            if (byArea) {
                sub(8538, (values.area != 0 ? values.area : values.secondArea) * A, 8572);
            } else {
                unit = text(8544);
                sub(8538, (values.volume != 0 ? values.volume : values.secondVolume) * V, 8572);
            }
            break;
        default: break;
        }
        return true;
    }

    bool result = true;
    const KvRxClass* cls = opened->isA();
    if (opened->isKindOf(QelDbGridAssembly::desc())) {
        material.Empty();
        style = recordStyle;
        if (cls == QelDbCurtainWallLayout::desc()) {
            material = materialOf(record);
            f.set(8513, 8543, areaOf(record) * A, 8547);
        } else if (cls == QelDbCurtainWallUnit::desc()) {
            material = materialOf(record);
            f.set(8514, 8543, areaOf(record) * A, 8548);
        } else if (cls == QelDbWindowAssembly::desc()) {
            material = materialOf(record);
            f.set(8518, 8545, 1, 8552);
        }
    } else if (roofWindowClass != nullptr && cls == roofWindowClass) {
        material = subAreaKind == 15 ? materialOf(record) : materialOf(as<QzQntFilingData>(record));
        style = recordStyle;
        f.set(8515, 8545, 1, 8549);
    } else if (dormerClass != nullptr && cls == dormerClass) {
        material = materialOf(record);
        style = recordStyle;
        if (subAreaKind == 15) plyIndex = -1;
        f.set(8595, 8545, 1, 8596);
    } else if (opened->isKindOf(QelDbOpeningBase::desc())) {
        const bool window = cls == QelDbWindow::desc(), door = cls == QelDbDoor::desc();
        material = window || door ? materialOf(as<QzQntFilingData>(record)) : CString();
        style = recordStyle;
        f.set(window ? 8515 : door ? 8516 : 8517, 8545, 1, window ? 8549 : door ? 8550 : 8551);
    } else if (opened->isKindOf(QelsDbMember::desc())) {
        const int type = static_cast<QelsDbMember*>(opened)->memberType();
        material = materialOf(record);
        style = recordStyle;
        if (type >= 0 && type <= 2) {
            const unsigned kinds[] = {8520, 8519, 8521}, ids[] = {8554, 8553, 8555};
            f.set(kinds[type], 8544, volumeOf(record) * V, ids[type]);
        }
    } else if (opened->isKindOf(QelDbSlab::desc())) {
        material = materialOf(record);
        style = recordStyle;
        auto* slab = as<QzQntSlabData>(record);
        const bool validPly = slab != nullptr && plyIndex >= 0 && plyIndex < slab->plies.GetSize();
        if (entityLine || byArea)
            f.set(8522, 8543, (validPly ? slab->plies[plyIndex].surface : areaOf(record)) * A, 8556);
        else f.set(8522, 8544, (validPly ? slab->plies[plyIndex].volume : volumeOf(record)) * V, 8556);
    } else if (opened->isKindOf(QelDbStair::desc())) {
        material = materialOf(as<QzQntStairData>(record));
        style = recordStyle;
        f.set(8577, 8543, areaOf(record) * A, 8585);
    } else if (opened->isKindOf(QelDbRailing::desc())) {
        material = materialOf(as<QzQntRailingData>(record));
        style = recordStyle;
        f.set(8576, 8543, areaOf(record) * A, 8586);
    } else if (opened->isKindOf(QelDbRoofSlab::desc())) {
        material = materialOf(record);
        style = recordStyle;
        if (!entityLine && !byArea) f.set(8525, 8544, volumeOf(record) * V, 8559);
        else f.set(8525, 8543, areaOf(record) * A, 8559);
    } else if (opened->isKindOf(QelDbRoof::desc()) ||
               (cls == QelDbMassElem::desc() && entityLine &&
                (entityType == QzQntEntityType::kRoof || entityType == QzQntEntityType::kCompositeRoof))) {
        const bool roof = opened->isKindOf(QelDbRoof::desc());
        ZevaIfDormex* roofService = roof ? nullptr : queryIfDormex();
        const bool dormerRoof = roofService != nullptr && roofService->isDormerRoof(opened);
        material = materialOf(as<QzQntRoofData>(record));
        style = recordStyle;
        const unsigned kindId = roof ? 8524 : dormerRoof ? 8593 : 8527;
        const unsigned idBase = roof ? 8558 : dormerRoof ? 8594 : 8561;
        if (!entityLine && !byArea) f.set(kindId, 8544, volumeOf(record) * V, idBase);
        else f.set(kindId, 8543, areaOf(record) * A, idBase);
    } else if (cls == QelDbMassGroup::desc() || cls == QelDbMassElem::desc()) {
        const bool group = cls == QelDbMassGroup::desc();
        material.Empty();
        if ((entityType == QzQntEntityType::kNone && subAreaKind == 11) || entityType != QzQntEntityType::kNone)
            material = materialOf(as<QzQnt3dSolidData>(record));
        style = recordStyle;
        double v = volumeOf(record);
        if (entityType == QzQntEntityType::kNone && subAreaKind == 9) {
            material = materialOf(as<QzQntRoofData>(record));
            v = volumeOf(as<QzQntRoofData>(record));
            plyIndex = -1;
        } else if (entityType == QzQntEntityType::kNone && subAreaKind == 15) {
            material = materialOf(record);
            v = plyVolumeOf(record, plyIndex);
            plyIndex = -1;
        }
        f.set(group ? 8529 : 8528, 8544, v * V, group ? 8563 : 8562);
    } else if (cls == QelDbMvBlockRef::desc() || opened->isKindOf(QelDbMvBlockRef::desc())) {
        unit = text(8545);
        value = 1;
        style = filedNameOf(static_cast<QelDbMvBlockRef*>(opened)->definitionId());
        kind = text(8530);
        f.makeId(8564);
        material = style;
    } else if (opened->isKindOf(KvDbBlockReference::desc())) {
        unit = text(8545);
        value = 1;
        style = blockNameOf(static_cast<KvDbBlockReference*>(opened)->blockTableRecord());
        kind = text(8531);
        if (recordNumber == 0) {
            result = false; // a block reference without a number of its own gives no line
        } else {
            f.makeId(8565);
            material = style;
        }
    } else if (opened->isKindOf(KvDbCurve::desc())) {
        material.Empty();
        style = recordStyle;
        unit = text(8542);
        auto* curve = as<QzQntPLineData>(record);
        value = (curve != nullptr ? curve->length : 0) * L;
        struct CurveIds {
            const KvRxClass* cls;
            unsigned kind, id;
        } curves[] = {{KvDbLine::desc(), 8532, 8566},   {KvDbPolyline::desc(), 8533, 8567},
                      {KvDbSpline::desc(), 8537, 8571}, {KvDbArc::desc(), 8536, 8570},
                      {KvDbCircle::desc(), 8535, 8569}, {KvDbEllipse::desc(), 8534, 8568}};
        for (const CurveIds& c : curves) {
            if (cls != c.cls) continue;
            kind = text(c.kind);
            f.makeId(c.id);
        }
    }
    opened->close();
    if (!entityLine) number = callersNumber;
    return result;
}

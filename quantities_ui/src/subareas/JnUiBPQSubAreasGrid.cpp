/// \file The sub-areas grid: element kinds, the sub-areas shown for a ply,
/// adding and deleting the user's own sub-areas, the entries of the combo
/// cells and the write-back of an edited cell.
#include "ZevaQuantitiesUi/JnUiBPQSubAreasGrid.h"

#include <cmath>

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQuantitiesDialogManager.h"

namespace {

bool isZero(double v) { return std::fabs(v) - 1e-6 <= 1e-6; }

template <class T>
const T* recordAs(const QzQntSubAreaData& s) {
    return dynamic_cast<const T*>(s.quantities());
}

} // namespace

JnUiBPQSubAreasGrid::JnUiBPQSubAreasGrid(unsigned id, int ply)
    : QzUiGridProperty<QzQntEntityData>(L"ZevaQuantitiesUi", id, 1, 1, 1, 1, CString(), true), mPly(ply) {
    setColumnCount(1, true);
    setEditable(true);
    setAllowAddRows(true);
    double length = 0.01, area = 0.01, volume = 0.01;
    JnUiQuantitiesDialogManager::instance().getPrecisions(length, area, volume, nullptr);
    mLengthPrecision = length;
    mAreaPrecision = area;
    mVolumePrecision = volume;
}

JnUiBPQSubAreasGrid::~JnUiBPQSubAreasGrid() = default;

void JnUiBPQSubAreasGrid::setElementKindFromName(const CString& name) {
    for (int kind : {kWalls, kColumns, kBeams, kSlabs, kRoofSlabs, kRoofs})
        if (name == zeva::quantities::text(static_cast<unsigned>(kind))) mKind = kind;
}

bool JnUiBPQSubAreasGrid::isShown(const QzQntSubAreaData& s) const {
    if (s.ply() != -1 && s.ply() != mPly) return false;
    const int code = static_cast<int>(s.subEntity());
    const auto at = [this](const auto& list) { return mPly >= 0 && mPly < list.GetSize(); };
    if (mKind == kWalls) {
        if (code == zeva::kSubAreaSlab)
            if (auto* slab = recordAs<QzQntSlabData>(s)) {
                const auto& pairs = slab->wallPlys.plies;
                const double area = at(pairs) ? pairs[mPly].area : 0, volume = at(pairs) ? pairs[mPly].volume : 0;
                return !(isZero(area) && isZero(volume));
            }
        if (code == zeva::kSubAreaMassElement)
            if (auto* solid = recordAs<QzQnt3dSolidData>(s)) {
                const double area = at(solid->plyAreas) ? solid->plyAreas[mPly] : 0;
                const double volume = at(solid->plyVolumes) ? solid->plyVolumes[mPly] : 0;
                return !(isZero(area) && isZero(volume));
            }
    } else if (mKind == kSlabs) {
        if (code == zeva::kSubAreaSlab && !s.connected())
            if (auto* slab = recordAs<QzQntSlabData>(s)) {
                const bool has = at(slab->plies);
                return !(isZero(has ? slab->plies[mPly].surface : 0) && isZero(has ? slab->plies[mPly].volume : 0));
            }
    } else if (mKind == kRoofSlabs) {
        if (code == zeva::kSubAreaRoofSlab && !s.connected())
            if (auto* slab = recordAs<QzQntRoofSlabData>(s)) {
                const bool has = at(slab->plies);
                return !(isZero(has ? slab->plies[mPly].surface : 0) && isZero(has ? slab->plies[mPly].volume : 0));
            }
    }
    return true;
}

int JnUiBPQSubAreasGrid::subAreaIndexOfRow(int row) const {
    // The bound value by copy: the const accessor hands out no reference.
    const QzQntEntityData record = getVal();
    const QzArray<QzQntSubAreaData>& list = record.subAreaArray();
    int shown = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (!isShown(list[i])) continue;
        if (shown == row) return static_cast<int>(i);
        ++shown;
    }
    return static_cast<int>(list.GetSize());
}

CString JnUiBPQSubAreasGrid::formatIdList(const QzArray<unsigned int>& ids) {
    CString text;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CString number;
        number.Format(L"%u", ids[i]);
        if (i > 0) text += L", ";
        text += number;
    }
    return text;
}

CString JnUiBPQSubAreasGrid::subAreaTypeText(int type) {
    switch (type) {
    case 1: return zeva::quantities::text(1877);
    case 2: return zeva::quantities::text(1878);
    case 3: return zeva::quantities::text(1879);
    case 4: return CString(L"User Defined");
    default: return CString();
    }
}

bool JnUiBPQSubAreasGrid::afterInsertRowCol(const QzCellID& cell) {
    QzQntSubAreaData added;
    const struct {
        int kind, code;
    } codes[] = {{kWalls, zeva::kSubAreaWall}, {kColumns, zeva::kSubAreaColumn}, {kBeams, zeva::kSubAreaBeam},
                 {kSlabs, zeva::kSubAreaSlab}, {kRoofs, zeva::kSubAreaRoof},     {kRoofSlabs, zeva::kSubAreaRoofSlab}};
    for (const auto& c : codes) {
        if (c.kind != mKind) continue;
        (void)added.init(QzQntSubAreaData::SubEntity(c.code));
        if (followsPly()) added.setPly(static_cast<short>(mPly));
        if (mKind == kRoofSlabs) {
            added.setVobArea(true, 0);
            added.setVobVolume(true, 0);
        }
    }
    QzQntEntityData record(getVal());
    int users = 0;
    for (INT_PTR i = 0; i < record.subAreaArray().GetSize(); ++i)
        users += record.subAreaArray()[i].subEntity() == zeva::kSubAreaNone ? 1 : 0; // added by hand
    CString name;
    name.Format(L"%s%d", zeva::quantities::text(1890).GetString(), users + 1);
    added.setName(name);
    record.addSubArea(added);
    setVal(record);
    (void)QzUiGridProperty<QzQntEntityData>::afterInsertRowCol(cell);
    updateGridFromValue();
    return true;
}

bool JnUiBPQSubAreasGrid::afterDeleteRowCol(const QzCellID& cell) {
    const int row = cell.row - 1;
    QzQntEntityData record(getVal());
    // The element's own first row is never deleted.
    if (row != 0) record.removeAt(positionOfRow(row));
    if (auto* manager = dynamic_cast<JnDbQntCalculationManagerImp*>(&JnDbQntCalculationManager::instance()))
        (void)manager->calculateEntityQuantities(record);
    setVal(record);
    (void)QzUiGridProperty<QzQntEntityData>::afterDeleteRowCol(cell);
    updateGridFromValue();
    return true;
}

void JnUiBPQSubAreasGrid::getComboBoxItems(CStringArray& items) const {
    const int column = currentCell().col;
    const CString yes = zeva::quantities::text(1887), no = zeva::quantities::text(1888);
    const QzQntEntityData record = getVal();
    const QzArray<QzQntSubAreaData>& list = record.subAreaArray();
    const auto codeAt = [&](int position) {
        return position >= 0 && position < list.GetSize() ? static_cast<int>(list[position].subEntity()) : -1;
    };
    const bool signColumn = column == 3;
    switch (mKind) {
    case kWalls:
        if (signColumn) items.Add(L"-"), items.Add(L"+");
        else if (column == 9 || column == 11) items.Add(yes), items.Add(no);
        break;
    case kColumns:
    case kBeams:
        if (signColumn) items.Add(L"-"), items.Add(L"+");
        break;
    case kSlabs:
        if (signColumn) items.Add(L"-"), items.Add(L"+");
        else if (column == 6 || column == 8) items.Add(yes), items.Add(no);
        break;
    case kRoofs:
        if (signColumn) {
            items.Add(L"-");
            items.Add(codeAt(currentCell().row - 1) == zeva::kSubAreaRoof ? L"i" : L"+");
        }
        break;
    case kRoofSlabs:
        if (signColumn) {
            items.Add(L"-");
            items.Add(L"+");
            if (codeAt(subAreaIndexOfRow(currentCell().row - 1)) == zeva::kSubAreaRoofSlab) items.Add(L"i");
        }
        break;
    default: break;
    }
}

// ---- write-back ------------------------------------------------------------------------------

void JnUiBPQSubAreasGrid::writeCell(int column, const CString& text, QzQntSubAreaData& s) {
    const auto sign = [&] { s.setSubtract(text == L"-"); };
    const auto flagIndex = [&] {
        const QzQuantitiesData* q = s.quantities();
        return q == nullptr || formatIdList(q->mainIds).IsEmpty() ? 0 : mPly;
    };
    const auto flag = [&](bool area) {
        const bool on = text == zeva::quantities::text(1887);
        area ? s.setVobArea(on, flagIndex()) : s.setVobVolume(on, flagIndex());
    };
    // A value typed into its cell: kept in drawing units, as typed.
    const auto value = [&](auto setter) {
        double typed = 0;
        if (s.quantities() == nullptr || !QzUiUtils::stringToDist(text, typed, -1)) return;
        QzQuantitiesData* copy = nullptr;
        s.quantities()->clone(copy);
        if (copy == nullptr) return;
        if (setter(copy, typed)) s.setQuantities(copy);
        delete copy;
    };
    const auto field = [&](auto Record, auto member) {
        value([member](QzQuantitiesData* q, double v) {
            auto* r = dynamic_cast<decltype(Record)>(q);
            if (r == nullptr) return false;
            r->*member = v;
            return true;
        });
    };
    if (column == 2 && mKind != kNone) {
        s.setName(text);
        return;
    }
    switch (mKind) {
    case kWalls:
        if (column == 3) sign();
        else if (column == 8) field(static_cast<QzQntWallData*>(nullptr), &QzQntWallData::area);
        else if (column == 9) flag(true);
        else if (column == 10) field(static_cast<QzQntWallData*>(nullptr), &QzQntWallData::volume);
        else if (column == 11) flag(false);
        break;
    case kColumns:
        if (column == 3) sign();
        else if (column == 8) field(static_cast<QzQntStructureData*>(nullptr), &QzQntStructureData::area);
        break;
    case kBeams:
        if (column == 3) sign();
        else if (column == 10) field(static_cast<QzQntStructureData*>(nullptr), &QzQntStructureData::area);
        break;
    case kSlabs:
        if (column == 3) sign();
        else if (column == 5) field(static_cast<QzQntStructureData*>(nullptr), &QzQntStructureData::area);
        else if (column == 6) flag(true);
        else if (column == 7) field(static_cast<QzQntStructureData*>(nullptr), &QzQntStructureData::volume);
        else if (column == 8) flag(false);
        break;
    case kRoofs:
        if (column == 3) sign();
        else if (column == 4) field(static_cast<QzQntRoofData*>(nullptr), &QzQntRoofData::exteriorSurface);
        else if (column == 5) field(static_cast<QzQntRoofData*>(nullptr), &QzQntRoofData::interiorSurface);
        else if (column == 6) field(static_cast<QzQntRoofData*>(nullptr), &QzQntRoofData::volume);
        break;
    case kRoofSlabs:
        if (column == 3) {
            const int index = flagIndex();
            const bool counted = text != L"i";
            if (counted) sign();
            s.setVobArea(counted, index);
            s.setVobVolume(counted, index);
        } else if (column == 5) {
            field(static_cast<QzQntStructureData*>(nullptr), &QzQntStructureData::area);
        } else if (column == 6) {
            field(static_cast<QzQntRoofSlabData*>(nullptr), &QzQntRoofSlabData::exteriorSurface);
        } else if (column == 7) {
            field(static_cast<QzQntRoofSlabData*>(nullptr), &QzQntRoofSlabData::interiorSurface);
        } else if (column == 8) {
            field(static_cast<QzQntStructureData*>(nullptr), &QzQntStructureData::volume);
        }
        break;
    default: break;
    }
}

void JnUiBPQSubAreasGrid::updateValueFromGrid(CDataExchange*) {
    const QzCellID cell = currentCell();
    if (rows() < 2 || cell.row < 1) return;
    const CString text = itemText(cell);
    QzQntEntityData record(getVal());
    QzArray<QzQntSubAreaData> list(record.subAreaArray());
    const int position = positionOfRow(cell.row - 1);
    if (position >= 0 && position < list.GetSize()) writeCell(cell.col, text, list[position]);
    record.setSubAreaArray(list);
    setVal(record);
    updateGridFromValue();
}

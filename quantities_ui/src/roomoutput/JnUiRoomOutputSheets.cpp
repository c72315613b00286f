// The detail sheets of the room workbook. Wall, floor, ceiling and
// circumference sheets share one walk: room groups, rooms, their surfaces (or
// sub-lengths) and sub-areas, each with a material list whose first non-empty
// one per surface leads; amounts go to the materials by the leading material,
// a room's sum adds all its counted rows, and per room, group and sheet a block
// of material sums and totals follows. The furnishing sheet counts and prices
// objects by name.
#include <map>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiRoomOutput.h"
#include "kvcom/oleauto.h"

namespace {

CString roomSheetText(unsigned id) { return JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesUi", id); }

CString textOf(const VARIANT& value) {
    if (value.vt == VT_BSTR) return CString(value.bstrVal != nullptr ? value.bstrVal : L"");
    _variant_t text;
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) throw _com_error(DISP_E_TYPEMISMATCH);
    return CString(text.bstrVal != nullptr ? text.bstrVal : L"");
}
double numberOf(const VARIANT& value) {
    _variant_t n;
    if (FAILED(VariantChangeType(&n, &value, 0, VT_R8))) throw _com_error(DISP_E_TYPEMISMATCH);
    return n.dblVal;
}
bool flagOf(const VARIANT& value) {
    _variant_t b;
    if (FAILED(VariantChangeType(&b, &value, 0, VT_BOOL))) throw _com_error(DISP_E_TYPEMISMATCH);
    return b.boolVal != VARIANT_FALSE;
}

enum class Precision { None, Count, Length, Area };
enum class SheetKind { Walls, Floors, Ceilings, Circumference };

struct OutputColumn {
    const wchar_t* key;
    unsigned caption;
    Precision precision;
};

// What one sheet of the shared walk names and sums.
struct SheetLayout {
    SheetKind kind;
    unsigned sheetId, labelId;
    std::vector<OutputColumn> columns; // between the group columns and the price column
    const wchar_t* itemKey;            // the surface level; null: sub-lengths hang under the room
    const wchar_t* subKey;
    const wchar_t* materialKey;
    const wchar_t* vobKey;
    const wchar_t* amountKey;
    const wchar_t* totalLabelKey;
    unsigned totalLabels[3]; // room, group, sheet
    JnUiQntRoomMeasures::Entries JnUiQntRoomMeasures::*entries;
};

struct MaterialSums {
    double amount = 0.0;
    double reveal = 0.0;
};
using Materials = std::map<CString, MaterialSums, JnUiQuantitiesOutput::SheetNameLess>;

struct Totals {
    double amount = 0.0, reveal = 0.0, threshold = 0.0, price = 0.0;
    void add(const Totals& o) {
        amount += o.amount;
        reveal += o.reveal;
        threshold += o.threshold;
        price += o.price;
    }
};

void addSheetColumns(JnUiQuantitiesOutput& output, QzUiTTable* table, const std::vector<OutputColumn>& own,
                     bool prices) {
    std::vector<OutputColumn> all = {{L"_RoomGroupNumber", 8236, Precision::None},
                                     {L"_RoomGroup", 8235, Precision::None}};
    all.insert(all.end(), own.begin(), own.end());
    if (prices) all.push_back({L"_TotalPriceCumulated", 8298, Precision::Length});
    for (const OutputColumn& c : all) {
        CString caption = roomSheetText(c.caption);
        // The floor sheet's threshold column names its unit.
        if (CString(c.key) == L"_ThresholdArea") caption += L" (" + roomSheetText(8246) + L")";
        table->addColumn(new QzUiTSimpleColumn(c.key, caption));
        switch (c.precision) {
        case Precision::Count: table->setColumnPrecision(c.key, 0.0); break;
        case Precision::Length: table->setColumnPrecision(c.key, output.lengthPrecision()); break;
        case Precision::Area: table->setColumnPrecision(c.key, output.areaPrecision()); break;
        case Precision::None: break;
        }
    }
}

// A group or the sheet total's heading row.
QzUiTComplexRow* totalHead(QzUiTTable* table, const CString& label) {
    auto* head = new QzUiTComplexRow(label, table, L"_RoomGroupNumber", nullptr);
    head->setAllowBorders(false);
    head->setAllWithBold(true);
    head->setBorderAround(true);
    table->addRow(head);
    return head;
}

// The "_ID" cell: a single id of 0 or less shows nothing.
void idCell(_variant_t& value) {
    const CString text = textOf(value);
    _variant_t number;
    if (text.Find(L',') < 0 && SUCCEEDED(VariantChangeType(&number, &value, 0, VT_R8)) && number.dblVal <= 0.0)
        value = _variant_t(L"");
}

class SurfaceWalk {
public:
    SurfaceWalk(JnUiRoomOutput& output, const SheetLayout& layout) : mOut(output), mLayout(layout) {}

    void run(QzAttrNode* root) {
        if (root == nullptr || root->childCount() == 0) return;
        JnUiSheetEntry filled;
        filled.filled = true;
        mTable = mOut.sheetTable(roomSheetText(mLayout.sheetId), filled);
        mTable->clear();
        mTable->setLabel(roomSheetText(mLayout.labelId));
        addSheetColumns(mOut, mTable, mLayout.columns, mOut.pricesEnabled());
        for (int g = 0; g < root->childCount(); ++g)
            if (QzAttrNode* group = root->child(g)->getNode()) roomGroup(*group);
        block(roomSheetText(8300), mSheetMaterials, mSheetTotals, mLayout.totalLabels[2]);
    }

private:
    void roomGroup(QzAttrNode& group) {
        mGroupName = textOf(group.value());
        mGroupNumber.Empty();
        auto* header = new QzUiTFootnoteRow(mGroupName, mTable, L"_RoomGroup", nullptr);
        mTable->addRow(header);
        mGroupMaterials.clear();
        mGroupTotals = Totals();
        for (int i = 0; i < group.childCount(); ++i) {
            QzAttrLeaf* child = group.child(i);
            QzAttrNode* room = child->getNode();
            if (room == nullptr && child->key() == L"_RoomGroupNumber") {
                mGroupNumber = textOf(child->value());
                header->addCell(L"_RoomGroupNumber", QzUiTCell(_variant_t(child->value())));
            } else if (room != nullptr && room->key() == L"_Room") {
                this->room(*room);
            }
        }
        block(mGroupNumber + L" " + roomSheetText(8300), mGroupMaterials, mGroupTotals, mLayout.totalLabels[1]);
        mSheetTotals.add(mGroupTotals);
    }

    void room(QzAttrNode& room) {
        mKey = JnUiQntRoomRow();
        mKey.groupName = mGroupName;
        mKey.groupNumber = mGroupNumber;
        mKey.roomName = textOf(room.value());
        mKey.roomName.Replace(L'|', L' ');
        mKey.id = room.id();
        auto* row = new QzUiTComplexRow(mKey.roomName, mTable, L"_RoomGroup", nullptr);
        mTable->addRow(row);
        mRoomMaterials.clear();
        mRoomTotals = Totals();
        mThresholds.clear();
        mLeading.Empty();
        for (int i = 0; i < room.childCount(); ++i) {
            QzAttrLeaf* child = room.child(i);
            QzAttrNode* item = child->getNode();
            if (item == nullptr && child->key() == L"_RoomNumber") {
                mKey.roomNumber = textOf(child->value());
                row->addCell(L"_RoomGroupNumber", QzUiTCell(_variant_t(child->value())));
            } else if (item != nullptr && mLayout.itemKey != nullptr && item->key() == mLayout.itemKey) {
                surface(*item, *row);
            } else if (item != nullptr && mLayout.itemKey == nullptr && item->key() == mLayout.subKey) {
                subArea(*item, *row);
            }
        }
        roomSummary(*row);
    }

    void surface(QzAttrNode& item, QzUiTComplexRow& roomRow) {
        auto* row = new QzUiTComplexRow(textOf(item.value()), mTable, mLayout.itemKey, &roomRow);
        row->setBorderAround(true);
        mLeading.Empty();
        for (int i = 0; i < item.childCount(); ++i) {
            QzAttrLeaf* child = item.child(i);
            QzAttrNode* sub = child->getNode();
            const CString& key = child->key();
            if (mLayout.kind == SheetKind::Walls && key != L"_SubArea") {
                if (key == L"_TotalPriceCumulated") {
                    const double price = shown(numberOf(child->value()), true);
                    mRoomTotals.price += price;
                    row->addCell(key, QzUiTCell(_variant_t(price)));
                    continue;
                }
                row->addCell(key, QzUiTCell(_variant_t(child->value())));
            } else if (sub != nullptr && key == L"_SubArea") {
                const CString name = textOf(sub->value());
                if (mLayout.kind == SheetKind::Walls &&
                    (name == L"_WindowSurfaces" || name == L"_WindowAssemblySurfaces")) {
                    if (sub->childCount() == 0) continue;
                    // Rounded as the window sheet states it, so that the summary adds the shown figures.
                    const double area = shown(numberOf(sub->child(0)->value()), false);
                    JnUiQntRoomMeasures& record = mOut.findOrAddRoom(mKey);
                    (name == L"_WindowSurfaces" ? record.windowSurfaces : record.windowAssemblySurfaces) += area;
                } else {
                    subArea(*sub, *row);
                }
            } else if (sub == nullptr && key == L"_TotalPriceCumulated") {
                const double price = shown(numberOf(child->value()), true);
                mRoomTotals.price += price;
                row->addCell(key, QzUiTCell(_variant_t(price)));
            }
        }
    }

    // Adds an amount to the materials of a list in the room, group and sheet tables.
    void addToMaterials(const CString& list, double amount, bool reveal) {
        for (const CString& m : JnUiQuantitiesOutput::splitAt(list, L',')) {
            for (Materials* t : {&mRoomMaterials, &mGroupMaterials, &mSheetMaterials}) {
                MaterialSums& sums = (*t)[m];
                (reveal ? sums.reveal : sums.amount) += amount;
            }
        }
    }
    // The rule of the leading material: another material gets the amount's size,
    // the leading one the signed amount when it is the current one or the
    // sub-area subtracts.
    void distribute(const CString& current, double amount, bool subtract, bool reveal) {
        if (current.IsEmpty()) return;
        if (current != mLeading) addToMaterials(current, amount < 0 ? -amount : amount, reveal);
        if (current == mLeading || subtract) addToMaterials(mLeading, amount, reveal);
    }

    // A room's walls, floor, ceiling or perimeter are the signed sum of their counted rows,
    // whatever their finishes, as the room XML and the bills state them. A piece of another
    // finish moves its amount from the leading finish to its own when it is deducted, and adds
    // it to its own when it is added; a piece without a finish is a plain deduction from the
    // leading finish, or adds an amount that no finish covers.
    void countedAmount(const CString& current, double a, bool subtract) {
        if (!current.IsEmpty()) distribute(current, a, subtract, false);
        else if (subtract && !mLeading.IsEmpty()) addToMaterials(mLeading, a, false);
        mRoomTotals.amount += a;
    }
    static const CString& noFinishText() {
        static const CString text = JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 5044);
        return text;
    }

    // An amount as its column shows it: the row holds it so and the sums add it so, so that
    // every printed sum is the sum of the printed amounts above it.
    double shown(double value, bool length) const {
        return QzDbUtils::shownValue(value, static_cast<int>(length ? mOut.lengthPrecision() : mOut.areaPrecision()));
    }

    void subArea(QzAttrNode& sa, QzUiTGenericRow& parent) {
        auto* row = new QzUiTSimpleRow(textOf(sa.value()), mTable, mLayout.subKey, &parent);
        CString current;
        bool subtract = false, counts = true, roomIdSeen = false, thresholdSeen = false;
        const CString thresholdLabel = roomSheetText(8328);
        if (mLayout.kind == SheetKind::Floors) mThresholds.emplace(thresholdLabel, 0.0);
        for (int i = 0; i < sa.childCount(); ++i) {
            QzAttrLeaf* leaf = sa.child(i);
            if (leaf->getNode() != nullptr) continue;
            const CString& key = leaf->key();
            _variant_t value(leaf->value());
            if (key == mLayout.materialKey) {
                current = textOf(value);
                // On a surface of a finish, a piece left at the name that stands for no finish
                // is a bare part of it: it carries no material row of its own.
                if (!mLeading.IsEmpty() && current != mLeading && current == noFinishText()) current.Empty();
                if (mLeading.IsEmpty()) mLeading = current;
                for (const CString& m : JnUiQuantitiesOutput::splitAt(current, L','))
                    for (Materials* t : {&mRoomMaterials, &mGroupMaterials, &mSheetMaterials}) (void)(*t)[m];
            } else if (key == L"_Operator") {
                subtract = flagOf(value);
                value = _variant_t(subtract ? L"-" : L"+");
            } else if (key == mLayout.vobKey) {
                counts = flagOf(value);
                value = _variant_t(roomSheetText(counts ? 8192 : 8193).GetString());
            } else if (key == mLayout.amountKey) {
                double a = shown(numberOf(value), mLayout.kind == SheetKind::Circumference);
                if (subtract) a = -a;
                value = _variant_t(a);
                if (counts) {
                    countedAmount(current, a, subtract);
                } else if (a != 0.0) {
                    // An amount the sums leave out (an opening that VOB does not deduct) shows
                    // "---", so that the column adds up to the sums below it.
                    value = _variant_t(L"---");
                }
            } else if (mLayout.kind == SheetKind::Walls && key == L"_InnerReveal") {
                const double r = shown(numberOf(value), false);
                value = _variant_t(r);
                if (!current.IsEmpty()) {
                    distribute(current, r, subtract, true);
                    if (current == mLeading) mRoomTotals.reveal += r;
                }
            } else if (mLayout.kind == SheetKind::Walls && key == L"_RoomID") {
                roomIdSeen = true;
            } else if (mLayout.kind == SheetKind::Floors && key == L"_ThresholdArea") {
                thresholdSeen = true;
                const double t = shown(numberOf(value), false);
                value = _variant_t(t);
                mRoomTotals.threshold += t;
                mThresholds[thresholdLabel] += t;
            } else if (mLayout.kind == SheetKind::Circumference && key == L"_TotalPriceCumulated") {
                const double price = shown(numberOf(value), true);
                value = _variant_t(price);
                mRoomTotals.price += price;
            } else if (mLayout.kind != SheetKind::Circumference && key == L"_ID") {
                idCell(value);
            }
            row->addCell(key, QzUiTCell(value));
        }
        if (mLayout.kind == SheetKind::Walls && !roomIdSeen) row->addCell(L"_RoomID", QzUiTCell(_variant_t(L"---")));
        if (mLayout.kind == SheetKind::Floors && !thresholdSeen)
            row->addCell(L"_ThresholdArea", QzUiTCell(_variant_t(L"---")));
    }

    // The material rows and the total row of a block under `parent`.
    void sums(QzUiTComplexRow& parent, const Materials& materials, const Totals& totals, unsigned totalLabel) {
        for (const auto& [name, s] : materials) {
            auto* row = new QzUiTFootnoteRow(name, mTable, mLayout.materialKey, &parent);
            row->addCell(mLayout.amountKey, QzUiTCell(_variant_t(s.amount)));
            if (mLayout.kind == SheetKind::Walls) row->addCell(L"_InnerReveal", QzUiTCell(_variant_t(s.reveal)));
        }
        auto* total = new QzUiTFootnoteRow(roomSheetText(totalLabel), mTable, mLayout.totalLabelKey, &parent);
        total->addCell(mLayout.amountKey, QzUiTCell(_variant_t(totals.amount)));
        if (mLayout.kind == SheetKind::Walls) total->addCell(L"_InnerReveal", QzUiTCell(_variant_t(totals.reveal)));
        if (mLayout.kind == SheetKind::Floors)
            total->addCell(L"_ThresholdArea", QzUiTCell(_variant_t(totals.threshold)));
        total->addCell(L"_TotalPriceCumulated", QzUiTCell(_variant_t(totals.price)));
    }

    void roomSummary(QzUiTComplexRow& roomRow) {
        auto* summary = new QzUiTComplexRow(L"", mTable, L"", &roomRow);
        for (const auto& [name, s] : mRoomMaterials)
            (mOut.findOrAddRoom(mKey).*mLayout.entries).emplace(name, s.amount);
        if (mLayout.kind == SheetKind::Floors)
            for (const auto& [label, t] : mThresholds) mOut.findOrAddRoom(mKey).thresholdEntries.emplace(label, t);
        sums(*summary, mRoomMaterials, mRoomTotals, mLayout.totalLabels[0]);
        mGroupTotals.add(mRoomTotals);
        if (mOut.pricesEnabled())
            (mOut.findOrAddRoom(mKey).*mLayout.entries).emplace(roomSheetText(8298), mRoomTotals.price);
    }

    void block(const CString& label, const Materials& materials, const Totals& totals, unsigned totalLabel) {
        sums(*totalHead(mTable, label), materials, totals, totalLabel);
    }

    JnUiRoomOutput& mOut;
    const SheetLayout& mLayout;
    QzUiTTable* mTable = nullptr;
    Materials mSheetMaterials, mGroupMaterials, mRoomMaterials;
    Totals mSheetTotals, mGroupTotals, mRoomTotals;
    std::map<CString, double, JnUiQuantitiesOutput::SheetNameLess> mThresholds;
    CString mGroupName, mGroupNumber, mLeading;
    JnUiQntRoomRow mKey;
};

} // namespace

void JnUiRoomOutput::writeWallSurfaces(QzAttrNode* node) {
    static const SheetLayout layout = {SheetKind::Walls,
                                       8223,
                                       8229,
                                       {{L"_Style", 8103, Precision::None},
                                        {L"_Number", 8102, Precision::Count},
                                        {L"_ID", 8104, Precision::None},
                                        {L"_RoomID", 8278, Precision::None},
                                        {L"_SubArea", 8105, Precision::None},
                                        {L"_SurfaceMaterial", 8237, Precision::None},
                                        {L"_Operator", 8106, Precision::None},
                                        {L"_LengthOrWidth", 8238, Precision::Length},
                                        {L"_Height", 8110, Precision::Length},
                                        {L"_Rise", 8124, Precision::Length},
                                        {L"_Area", 8111, Precision::Area},
                                        {L"_VOBArea", 8112, Precision::None},
                                        {L"_InnerReveal", 8115, Precision::Area}},
                                       L"_Style",
                                       L"_SubArea",
                                       L"_SurfaceMaterial",
                                       L"_VOBArea",
                                       L"_Area",
                                       L"_Style",
                                       {8301, 8302, 8303},
                                       &JnUiQntRoomMeasures::wallEntries};
    SurfaceWalk(*this, layout).run(node);
}

void JnUiRoomOutput::writeFloorSurfaces(QzAttrNode* node) {
    static const SheetLayout layout = {SheetKind::Floors,
                                       8224,
                                       8230,
                                       {{L"_AreaName", 8239, Precision::None},
                                        {L"_ID", 8104, Precision::None},
                                        {L"_Number", 8102, Precision::Count},
                                        {L"_SubArea", 8105, Precision::None},
                                        {L"_FloorFinish", 8240, Precision::None},
                                        {L"_Operator", 8106, Precision::None},
                                        {L"_Area", 8111, Precision::Area},
                                        {L"_VOBArea", 8112, Precision::None},
                                        {L"_ThresholdArea", 8274, Precision::Area}},
                                       L"_AreaName",
                                       L"_SubArea",
                                       L"_FloorFinish",
                                       L"_VOBArea",
                                       L"_Area",
                                       L"_AreaName",
                                       {8304, 8305, 8306},
                                       &JnUiQntRoomMeasures::floorEntries};
    SurfaceWalk(*this, layout).run(node);
}

void JnUiRoomOutput::writeSlabSurfaces(QzAttrNode* node) {
    static const SheetLayout layout = {SheetKind::Ceilings,
                                       8225,
                                       8231,
                                       {{L"_AreaName", 8239, Precision::None},
                                        {L"_ID", 8104, Precision::None},
                                        {L"_Number", 8102, Precision::Count},
                                        {L"_SubArea", 8105, Precision::None},
                                        {L"_SlabFinish", 8242, Precision::None},
                                        {L"_Operator", 8106, Precision::None},
                                        {L"_Area", 8111, Precision::Area},
                                        {L"_VOBArea", 8112, Precision::None}},
                                       L"_AreaName",
                                       L"_SubArea",
                                       L"_SlabFinish",
                                       L"_VOBArea",
                                       L"_Area",
                                       L"_AreaName",
                                       {8307, 8308, 8309},
                                       &JnUiQntRoomMeasures::ceilingEntries};
    SurfaceWalk(*this, layout).run(node);
}

void JnUiRoomOutput::writeCircumference(QzAttrNode* node) {
    static const SheetLayout layout = {SheetKind::Circumference,
                                       8226,
                                       8232,
                                       {{L"_Number", 8102, Precision::Count},
                                        {L"_ID", 8104, Precision::None},
                                        {L"_SubLength", 8243, Precision::None},
                                        {L"_Material", 8117, Precision::None},
                                        {L"_Operator", 8106, Precision::None},
                                        {L"_Length", 8109, Precision::Length},
                                        {L"_VOBLength", 8244, Precision::None}},
                                       nullptr,
                                       L"_SubLength",
                                       L"_Material",
                                       L"_VOBLength",
                                       L"_Length",
                                       L"_Number",
                                       {8310, 8311, 8312},
                                       &JnUiQntRoomMeasures::circumferenceEntries};
    SurfaceWalk(*this, layout).run(node);
}

void JnUiRoomOutput::writeFurnishingObjects(QzAttrNode* root) {
    if (root == nullptr || root->childCount() == 0) return;
    JnUiSheetEntry filled;
    filled.filled = true;
    QzUiTTable* table = sheetTable(roomSheetText(8227), filled);
    table->clear();
    table->setLabel(roomSheetText(8233));
    addSheetColumns(*this, table,
                    {{L"_Name", 8245, Precision::None},
                     {L"_Description", 8103, Precision::None},
                     {L"_Number", 8102, Precision::Count},
                     {L"_ID", 8104, Precision::None},
                     {L"_Notes", 8107, Precision::None}},
                    pricesEnabled());
    struct Counted {
        long count = 0;
        double price = 0.0;
    };
    using Objects = std::map<CString, Counted, SheetNameLess>;
    Objects sheet;
    auto block = [&](const CString& label, const Objects& objects) {
        QzUiTComplexRow* head = totalHead(table, label);
        auto* sumsRow = new QzUiTFootnoteRow(L"", table, L"", head);
        long count = 0;
        double price = 0.0;
        for (const auto& [name, o] : objects) {
            auto* row = new QzUiTFootnoteRow(name, table, L"_Name", head);
            row->addCell(L"_Number", QzUiTCell(_variant_t(o.count)));
            row->addCell(L"_TotalPriceCumulated", QzUiTCell(_variant_t(o.price)));
            count += o.count;
            price += o.price;
        }
        sumsRow->addCell(L"_Number", QzUiTCell(_variant_t(count)));
        sumsRow->addCell(L"_TotalPriceCumulated", QzUiTCell(_variant_t(price)));
    };
    for (int g = 0; g < root->childCount(); ++g) {
        QzAttrNode* group = root->child(g)->getNode();
        if (group == nullptr) continue;
        JnUiQntRoomRow key;
        key.groupName = textOf(group->value());
        auto* header = new QzUiTFootnoteRow(key.groupName, table, L"_RoomGroup", nullptr);
        table->addRow(header);
        Objects groupObjects;
        for (int i = 0; i < group->childCount(); ++i) {
            QzAttrLeaf* child = group->child(i);
            QzAttrNode* room = child->getNode();
            if (room == nullptr && child->key() == L"_RoomGroupNumber") {
                key.groupNumber = textOf(child->value());
                header->addCell(L"_RoomGroupNumber", QzUiTCell(_variant_t(child->value())));
                continue;
            }
            if (room == nullptr || room->key() != L"_Room") continue;
            JnUiQntRoomRow roomKey = key;
            roomKey.roomName = textOf(room->value());
            roomKey.roomName.Replace(L'|', L' ');
            roomKey.id = room->id();
            auto* roomRow = new QzUiTComplexRow(roomKey.roomName, table, L"_RoomGroup", nullptr);
            roomRow->setBorderAround(true);
            table->addRow(roomRow);
            long roomCount = 0;
            double roomPrice = 0.0;
            for (int k = 0; k < room->childCount(); ++k) {
                QzAttrLeaf* item = room->child(k);
                QzAttrNode* object = item->getNode();
                if (object == nullptr && item->key() == L"_RoomNumber") {
                    roomKey.roomNumber = textOf(item->value());
                    roomRow->addCell(L"_RoomGroupNumber", QzUiTCell(_variant_t(item->value())));
                    continue;
                }
                if (object == nullptr || object->key() != L"_Name") continue;
                const CString name = textOf(object->value());
                auto* row = new QzUiTSimpleRow(name, table, L"_Name", roomRow);
                (void)groupObjects[name];
                (void)sheet[name];
                for (int l = 0; l < object->childCount(); ++l) {
                    QzAttrLeaf* leaf = object->child(l);
                    if (leaf->key() == L"_Number") {
                        _variant_t n;
                        const VARIANT& v = leaf->value();
                        if (FAILED(VariantChangeType(&n, &v, 0, VT_I4))) throw _com_error(DISP_E_TYPEMISMATCH);
                        roomCount += n.lVal;
                        groupObjects[name].count += n.lVal;
                        sheet[name].count += n.lVal;
                        findOrAddRoom(roomKey).furnishingEntries[name] += n.lVal;
                    } else if (leaf->key() == L"_TotalPriceCumulated") {
                        // As the column shows it, so that every price sum adds the prices printed.
                        const double p =
                            QzDbUtils::shownValue(numberOf(leaf->value()), static_cast<int>(lengthPrecision()));
                        roomPrice += p;
                        groupObjects[name].price += p;
                        sheet[name].price += p;
                        row->addCell(leaf->key(), QzUiTCell(_variant_t(p)));
                        continue;
                    }
                    row->addCell(leaf->key(), QzUiTCell(_variant_t(leaf->value())));
                }
            }
            auto* total = new QzUiTFootnoteRow(roomSheetText(8313), table, L"_Name", roomRow);
            total->addCell(L"_Number", QzUiTCell(_variant_t(roomCount)));
            total->addCell(L"_TotalPriceCumulated", QzUiTCell(_variant_t(roomPrice)));
            if (pricesEnabled()) findOrAddRoom(roomKey).furnishingEntries.emplace(roomSheetText(8298), roomPrice);
        }
        block(key.groupNumber + L" " + roomSheetText(8300), groupObjects);
    }
    block(roomSheetText(8300), sheet);
}

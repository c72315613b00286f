#pragma once
// The rows the room and room-group display pages share: the stamp's number,
// name, area and perimeter fields and its twenty free-attribute fields; the
// style record's name from the catalogue group; the grid's column widths.
#include "../core/JnUiGridLayout.h"
#include "ZevaAreasUi/JnUiAreaDispPropGrid.h"
#include "ZevaAreasUi/JnUiAreaDispPropsGridUsedComp.h"
#include "ZevaAreasUi/JnUiAreaRoomDispProps.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "kvdb/KvDbObject.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelGeTol.h"

namespace zeva::areas {

// The area and length unit of the stamp rows: in unit mode 1 the shown units,
// else the drawing setup's area suffix and "In.".
inline void stampUnitTexts(CString& area, CString& length) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (QelUnit::unitMode(db) == 1) {
        area = qntDbText(8222);
        length = qntDbText(8221);
        return;
    }
    length = L"In.";
    area.Empty();
    QelDbVarsDwgSetup* setup = nullptr;
    if (db != nullptr && QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) == Korv::eOk && setup != nullptr) {
        area = setup->areaSuffix().c_str();
        setup->close();
    }
}

// Appends a row for the next component index.
inline void addStampRow(QzArray<JnUiAreaDispPropsGridUsedComp>& rows, const CString& label) {
    JnUiAreaDispPropsGridUsedComp row;
    row.index = rows.GetSize();
    row.name = label;
    rows.Add(row);
}

// Number, name, the three area fields and the perimeter.
inline void addStampHeadRows(QzArray<JnUiAreaDispPropsGridUsedComp>& rows) {
    CString area, length;
    stampUnitTexts(area, length);
    addStampRow(rows, text(1813));
    addStampRow(rows, text(1851));
    for (unsigned kind : {1818u, 1817u, 1875u}) addStampRow(rows, text(1815) + L" " + area + L" " + text(kind));
    addStampRow(rows, text(1816) + L" " + length);
}

// The twenty free-attribute fields.
inline void addStampAttributeRows(QzArray<JnUiAreaDispPropsGridUsedComp>& rows) {
    for (int i = 1; i <= 20; ++i) {
        CString label;
        label.Format(L"%s%d", text(1814).GetString(), i);
        addStampRow(rows, label);
    }
}

// The name and description the style is written under: the style being left
// while another one is chosen, else the chosen one.
inline void styleNameAndDescription(const QzUiCatalogGroup* group, bool styleChanging, CString& name,
                                    CString& description) {
    if (group == nullptr) return;
    name = styleChanging ? group->getOldName() : group->getSelectedName();
    description = styleChanging ? group->getOldDescription() : group->getSelectedDescription();
}

// The attributes that belong to the style (kinds 1 and 2), in list order; the
// object's own (kind 0) stay with it.
inline void appendStyleAttributes(const QzArray<JnDbAreaRoomData::FreeAttr>& from,
                                  QzArray<JnDbAreaRoomData::FreeAttr>& to) {
    for (INT_PTR i = 0; i < from.GetSize(); ++i)
        if (from[i].kind == 1 || from[i].kind == 2) to.Add(from[i]);
}

// The display grid's layout stored or restored under `section`.
inline void storeGridSettings(const JnUiAreaRoomDispProps& page, const wchar_t* section, bool save) {
    storeGridLayout(page.grid(), JnUiAreaRoomDispProps::kGrid, section, save);
}

// Imported styles bring free-attribute indexes of their own drawing: every
// style of `dictionary` the import dialog listed gets new indexes of this
// drawing (of rooms or of room groups); a style that does not open is skipped.
template <class Style>
void renumberImportedStyleAttributes(const KvRxClass* dictionary, bool rooms) {
    QzArray<CString> names;
    // Answers its argument: the names are the answer.
    (void)QzUiStyleManager::instance().getCatalogStyleNames(names);
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if (app == nullptr) return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        KvDbObjectId id;
        if (!QzUiStyleManager::instance().getStyleId(dictionary, names[i], id, nullptr) || id.isNull()) continue;
        KvDbObjectPointer<Style> style(id, KvDb::kForWrite);
        if (style.openStatus() != Korv::eOk) continue;
        auto attributes = style->freeAttributes();
        for (INT_PTR a = 0; a < attributes.GetSize(); ++a) (void)app->generateFreeAttrIndex(attributes[a].index, rooms);
        style->setFreeAttributes(attributes);
    }
}

} // namespace zeva::areas

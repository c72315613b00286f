#pragma once
/// \file The grids of free attributes of area rooms (1152) and room groups
/// (1115): number, name, value and kind (own, from the style, name from the
/// style). At most 20 attributes. The indexes of attributes deleted in the grid
/// are given back when the sheet is confirmed (commitIndexes); the indexes of
/// attributes added in the grid are given back when it is cancelled
/// (rollbackIndexes), so neither a cancelled deletion nor a cancelled insertion
/// changes the recorded indexes.
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiFreeAttribGridBase : public QzUiGridProperty<QzArray<JnDbAreaRoomData::FreeAttr>> {
public:
    static constexpr int kMaxAttributes = 20;

    /// `rooms` chooses the index kind; `kindTexts` the resource ids of the three kind texts.
    JnUiFreeAttribGridBase(unsigned int id, bool rooms, const unsigned (&kindTexts)[3]);
    ~JnUiFreeAttribGridBase() override;

    void updateGridFromValue() override { valueToGrid(); }
    void updateValueFromGrid(CDataExchange*) override { gridToValue(); }
    virtual void valueToGrid();
    virtual void gridToValue();
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void getComboBoxItems(CStringArray& items) const override;

    /// The sheet was confirmed: the indexes of deleted attributes are given back.
    void commitIndexes();
    /// The sheet was cancelled: the indexes handed out for new attributes are given back.
    void rollbackIndexes();

private:
    bool mRooms;
    CString mKindTexts[3];
    std::vector<int> mAdded, mRemoved;
};

class KV_EXPORT JnUiFreeAttributesGrid : public JnUiFreeAttribGridBase {
public:
    explicit JnUiFreeAttributesGrid(unsigned int id = 1152);
};

class KV_EXPORT JnUiRGFreeAtribGrid : public JnUiFreeAttribGridBase {
public:
    explicit JnUiRGFreeAtribGrid(unsigned int id = 1115);
};

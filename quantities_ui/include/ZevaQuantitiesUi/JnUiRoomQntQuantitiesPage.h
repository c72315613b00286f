#pragma once
/// \file The quantities page of the room sheet (1012): it holds the room
/// take-off and shows one room's sub-entities of one kind in the result grid
/// (1114) with the kind list (1039), the height field (1025), the kind's total
/// (1134) and the button that shows a row's object in the drawing (1018).
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "kvbase/export.h"

class JnUiRoomQntGrid;

class KV_EXPORT JnUiRoomQntQuantitiesPage : public QzUiPropertyPage {
public:
    JnUiRoomQntQuantitiesPage(const CString& moduleName, UINT templateId, UINT captionId);
    ~JnUiRoomQntQuantitiesPage() override;
    unsigned getHelpId() override { return getId() + 20000; }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The take-off; the grid's edits are in it.
    const JnDbQntRoomCalculationData& calculation();
    void setCalculation(const JnDbQntRoomCalculationData& data);
    JnUiRoomQntGrid* grid() const;

    /// Shows room `index` of the take-off with the kind 5066 to 5070 (roomObjType 1 to 5).
    void show(int roomIndex, int kind);
    int room() const { return mRoom; }
    int kind() const { return mKind; }
    /// The height at the foot of the walls left out, typed in the export unit.
    void setHeight(double typed);
    /// The total of the shown room and kind as the total field shows it.
    double total();

    /// Lets the user pick objects in the drawing and appends a sub-entity of the
    /// shown kind for each (the add control 1019, also a row added in the grid).
    void addPickedObjects();
    void setModified(bool modified) { QzUiCompositeProperty::setModified(modified); }
    /// The object that button 1018 shows in the drawing; the button is enabled with `enable`.
    void setShowTarget(bool enable, const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                       const QzArray<KvDbHandle>& refPath);
    const QzDbObjectId& showTarget() const { return mShowTarget; }
    bool showTargetEnabled() const { return mShowEnabled; }

private:
    /// The grid's list back into the shown room's sub-entities of the shown kind.
    void takeBack();
    void refill();

    JnDbQntRoomCalculationData mRecord;
    int mRoom = 0, mKind = 5066;
    QzDbObjectId mShowTarget;
    bool mShowEnabled = false;
};

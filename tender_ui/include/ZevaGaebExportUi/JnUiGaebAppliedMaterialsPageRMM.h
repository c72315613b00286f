#pragma once
/// \file The applied-materials page of the room quantities sheet: one room-material model
/// per room and room quantity type, the room chosen by number or description and the
/// quantity type in combo boxes; the room-material grid shows the chosen pair.
#include "ZevaGaebExportUi/JnUiGaebAppliedMaterialsPage.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGaebAppliedMaterialsPageRMM : public JnUiGaebAppliedMaterialsPage {
public:
    enum Control : unsigned { kRoomNumber = 1037, kRoomDescription = 1038, kQuantityType = 1039 };

    struct qntData {
        int type = 0;
        JnDbDataRMM reference;
        JnDbDataRMM edited;
    };
    struct roomData {
        KvDbObjectId id;
        CString number;
        CString description;
        QzArray<qntData> quantities;
    };

    JnUiGaebAppliedMaterialsPageRMM(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                    UINT captionId = 0);
    ~JnUiGaebAppliedMaterialsPageRMM() override;

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    void fillGrids() override {}

    /// Builds the room list from the handed-over rooms and the drawing.
    void buildRooms();
    /// Shows the quantity types of the current room and the model of the current pair.
    void refreshQuantities();
    /// Copies the grid's model back into the current pair (override flags cleared).
    void storeGrid();
    /// Chooses the room at `index` (or the quantity type at `index` of the current room).
    void chooseRoom(int index, bool fromDescription);
    void chooseQuantity(int index);
    bool hasRoomChanges();
    /// Writes every room quantity's edits; false when the drawing refused an object's
    /// materials, which is said and counts as refused.
    bool commitRooms();

    const QzArray<roomData>& rooms() const { return mRooms; }
    int roomIndex() const { return mRoomIndex; }
    int quantityIndex() const { return mQuantityIndex; }
    /// The name of room quantity type 1 to 5.
    static CString quantityTypeName(int type);

private:
    QzArray<roomData> mRooms;
    int mRoomIndex = 0;
    int mQuantityIndex = 0;
};

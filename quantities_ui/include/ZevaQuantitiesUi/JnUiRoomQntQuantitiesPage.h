#pragma once
/// \file The quantities page of the room sheet (1012): it holds the sheet's
/// room calculation and shows one room (numbers 1037, descriptions 1038) and
/// one kind (1039) of it in the result grid (1114), with the room's reduction
/// (1025), the total of the rows (1134), picking of further objects (1019) and
/// the button that shows a row's object in the drawing (1018).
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
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The calculation with the grid's rows of the shown room and kind in it.
    const JnDbQntRoomCalculationData& calculation();
    /// A new calculation: the lists are built again when the page is shown.
    void setCalculation(const JnDbQntRoomCalculationData& data);
    JnUiRoomQntGrid* grid() const;

    /// Chooses room `roomIndex` of the room list and the kind 5066 to 5070, as
    /// the user does in 1037 and 1039; a kind the range does not offer is ignored.
    void show(int roomIndex, int kindTextId);
    int room() const { return mRoom; }
    int kind() const { return currentKindTextId(false); }
    /// The total of the shown rows as 1134 shows it.
    double total();

    /// The object in the grid's selected row, for button 1018.
    void setSelectedObject(bool enable, const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                           const QzArray<KvDbHandle>& refPath);
    const QzDbObjectId& selectedObject() const { return mSelected; }
    bool selectedObjectEnabled() const { return mSelectedEnabled; }
    void setRowsChanged(bool changed) { mRowsChanged = changed; }
    bool rowsChanged() const { return mRowsChanged; }
    void enableReductionControls(bool enable);
    /// The kind text id of the kind list's value (its previous value when asked), 0 for none.
    int currentKindTextId(bool useOldValue) const;
    QzArray<QzQntSubEntityData> roomSubEntities(int index) const;
    double roomReduction(int index) const;
    /// Ten counters for numbering picked rows of the kind, raised by the grid's rows.
    void countExistingRows(QzArray<int>& counters, int kindNumber) const;
    void onRoomChanged(unsigned listId);
    void storeRoomRows(const QzDbObjectId& room, const QzArray<QzQntSubEntityData>& records, double reduction,
                       bool useOldKind);
    void showRoomRows(int kindTextId, int index);
    /// Picks objects in the drawing and appends a row of the shown kind for each.
    void addPickedObjects();

    /// The lists of the page: room numbers, distinct descriptions, kinds offered.
    const QzArray<CString>& roomNumbers() const { return mNumbers; }
    const QzArray<CString>& roomDescriptions() const { return mDescriptions; }
    const QzArray<int>& kinds() const { return mKinds; }

    static int kindNumber(int kindTextId);
    static bool kindMatches(int number, int kindTextId);

    // Kept for the grid: an edit marks the rows changed.
    void setModified(bool modified) { setRowsChanged(modified); }
    void setShowTarget(bool enable, const KvDbObjectId& id, const KvDbHandle& xrefHandle,
                       const QzArray<KvDbHandle>& refPath) {
        setSelectedObject(enable, id, xrefHandle, refPath);
    }

private:
    /// Steps of the page's activation that build the lists; false when the range does not read.
    bool rebuildLists();
    void clearLists();
    void fillCombos();
    void showTotal();
    double editReduction() const;
    void showReduction(double reduction);
    void setKind(int kindTextId);

    QzDbObjectId mSelected;
    bool mSelectedEnabled = false;
    JnDbQntRoomCalculationData mRecord;
    QzArray<QzDbObjectId> mRoomIds;
    QzArray<CString> mNumbers, mDescriptions;
    /// Item data: per number its description's entry, per description the first room's entry.
    QzArray<int> mNumberDescription, mDescriptionRoom;
    QzArray<int> mKinds;
    int mKind = 0, mOldKind = 0;
    bool mRowsChanged = false;
    bool mListsBuilt = false;
    int mRoom = -1;
};

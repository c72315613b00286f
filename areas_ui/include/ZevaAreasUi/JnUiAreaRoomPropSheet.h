#pragma once
/// \file The property sheet of area rooms: one room record (an existing room,
/// several rooms merged, or a room about to be made) moved into the controls of
/// the main, detail, sub-areas and display pages and back. The sheet never
/// touches a room; its caller writes the record afterwards.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class QelGeProfile;
class JnUiAreaRoomMainPage;

/// The fixed reduction of a room while its sheet is open.
struct KV_EXPORT JnUiFixedReductionData {
    bool global = false;
    /// The uniform reduction in the unit the detail page shows.
    double value = 0.0;
    QzArray<double> perEdgeValues;
    /// Borrowed from the record, not owned.
    const QelGeProfile* mainAreaProfile = nullptr;
    QzArray<JnDbAreaRoomData::SubAreaData> subAreas;
};

class KV_EXPORT JnUiAreaRoomPropSheet : public QzUiPropertySheet {
public:
    JnUiAreaRoomPropSheet(CWnd* parent, UINT selectPage = 0, UINT bindingId = 0);
    ~JnUiAreaRoomPropSheet() override;

    void setRoomData(JnDbAreaRoomData& data);
    /// False when a control it expects is missing or the sub-areas grid has no row.
    bool getRoomData(JnDbAreaRoomData& data);

    CString description() const { return mDescription; }
    void setDescription(const CString& text) { mDescription = text; }
    bool isDisplayChanged() const { return mDisplayChanged; }

    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    BOOL OnInitDialog() override;
    QelRmCString getHelpFileName() override;

    /// The binding id of the main page for the sheet's collection type.
    unsigned mainPageId() const;
    JnUiAreaRoomMainPage* mainPage() const;

    /// The conversions of the fixed reduction between the record and the field:
    /// in unit mode 1 by the drawing's length factor (stored to shown, shown to
    /// stored); back to the record always rounded to three decimals.
    static double fixedReductionToShown(double stored);
    static double fixedReductionToStored(double shown);
    /// A shown length in the drawing's unit, unrounded.
    static double shownToStoredLength(double shown);

    JnUiFixedReductionData fixedReductionData;
    int editMode = 0;
    int collectionType = 2;

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void addPage(QzUiPropertyPage* page);
    void setLevel(const JnDbAreaRoomData& data, bool multi);

    CString mDescription;
    bool mDisplayChanged = false;
};

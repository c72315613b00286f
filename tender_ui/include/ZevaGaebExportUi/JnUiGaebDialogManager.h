#pragma once
/// \file The tender dialog manager: the mode of the tender user interface, the data
/// handed in for the embedded pages, the sheet's settings in the registry, the shared
/// message boxes, the drawing's currency settings and the object lists.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiDialogManager.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvwin/user.h"
#include "mfcx/CString.h"

class JnDbQntRoomCalculationData;
class QzQntEntityData;

/// The settings of the tender sheet, kept in the registry areas "General" and "Gaeb_Export".
struct KV_EXPORT JnUiGaebSheetSettings {
    CString catalogPath;
    CString catalogName;
    CString materialSelStyle;
    CString objectsSelStyle;
    CString objectsSelStyleApply;
    CString applyObjectFilter;
    CString appliedObjectFilter;
};

class KV_EXPORT JnUiGaebDialogManager : public QzUiDialogManager {
public:
    /// Modes of the tender user interface.
    enum Mode : int { kNone = -1, kFullSheet = 0, kSelectionSheet = 1, kBuildingParts = 2, kRooms = 3 };

    JnUiGaebDialogManager();
    ~JnUiGaebDialogManager() override;

    /// The single manager, created on first use.
    static JnUiGaebDialogManager* instance();

    int getMode() const { return mMode; }
    void setMode(int mode) { mMode = mode; }

    /// Stores the handed-in data by the mode (2 building parts, 3 rooms; nothing in other
    /// modes); null clears both. The data stays the caller's.
    void setData(void* data);
    QzArray<QzQntEntityData>* getBuildingPartData() const { return mBuildingPartData; }
    JnDbQntRoomCalculationData* getRoomData() const { return mRoomData; }

    /// Mode 0: the full sheet; true when the user left it with OK (the record then holds the sheet's values).
    bool runTenderSheet(JnUiGaebSheetSettings& settings);
    /// Mode 1: the sheet with only the applied-materials page; on OK its settings are stored.
    bool runTenderSheetForSelection();

    bool loadSettings(JnUiGaebSheetSettings& settings);
    bool saveSettings(const JnUiGaebSheetSettings& settings);

    void informCurrencyUnchanged(HWND parent);
    bool askConvertCurrency(HWND parent);
    bool confirmChange(HWND parent);
    void warnEmptyEntry(HWND parent);

    bool getAutoConvertCurrency() const;
    CString getDrawingCurrency() const;
    void setAutoConvertCurrency(bool flag);
    void setDrawingCurrency(const CString& currency);

    // ---- object lists
    /// The building objects the building-part applied-materials page shows, by mode.
    void collectBuildingPartIds(KvDbObjectIdArray& out);
    /// The rooms the room applied-materials page shows, by mode.
    void collectRoomIds(KvDbObjectIdArray& out);
    /// Highlights (on) or unhighlights the objects, those inside external references through their full path.
    void highlightObjects(const KvDbObjectIdArray& ids, bool on);
    /// Highlights the objects until the user presses Enter.
    void showObjects(const KvDbObjectIdArray& ids);
    /// Lets the user pick building objects; the picked objects replace the list (cancel keeps it).
    void selectObjects(KvDbObjectIdArray& ids);
    /// Shows only the listed objects until the user presses Enter at `prompt`.
    void isolateObjects(KvDbObjectIdArray ids, CString prompt);

private:
    int mMode = kNone;
    QzArray<QzQntEntityData>* mBuildingPartData = nullptr;
    JnDbQntRoomCalculationData* mRoomData = nullptr;
};

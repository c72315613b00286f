#pragma once
/// \file The main page of the room sheet: number, description, room type,
/// accountability, usage, sector, story and two switches, tied to the
/// room-parameter table (a description brings its row's values along).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class JnUiAreaRoomPropSheet;

class KV_EXPORT JnUiAreaRoomMainPage : public QzUiPropertyPage {
public:
    enum ApplyMode { kUserChange, kInitialising };

    JnUiAreaRoomMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId = 0);
    ~JnUiAreaRoomMainPage() override;

    unsigned getHelpId() override { return 11013; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    BOOL OnKillActive() override;

    void applyRoomParameters(ApplyMode mode);
    void fillStoryList();
    void pickRoomProperties();

    /// A changed room number without a digit gets "1" appended.
    static CString normaliseRoomNumber(const CString& number);

    CString level;
    QzArray<CString> sectorCodes;
    unsigned int storyControlId = 1355;

private:
    JnUiAreaRoomPropSheet* sheet() const;
    void setSectorButtons(wchar_t code);
    int mCollectionType = 2;
};

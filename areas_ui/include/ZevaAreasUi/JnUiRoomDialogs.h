#pragma once
/// \file The renumbering and story dialogs of the room commands (the room
/// sheets' modal dialogs; records in, records out).
#include "kvbase/export.h"
#include "kvui/QelRmDialogs.h"
#include "mfcx/CString.h"

/// Start number (default "01") and increment (default 1, 0 to 100).
class KV_EXPORT JnUiRoomRenumberDlg : public QelRmCDialog {
public:
    JnUiRoomRenumberDlg();
    const CString& startNumber() const { return mStart; }
    int increment() const { return mIncrement; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CString mStart = L"01";
    int mIncrement = 1;
};

/// The story the selected rooms and groups are assigned to; the combo box
/// lists the stories of the drawing.
class KV_EXPORT JnUiRoomStoryDialog : public QelRmCDialog {
public:
    JnUiRoomStoryDialog();
    const CString& storyName() const { return mStory; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    CString mStory;
};

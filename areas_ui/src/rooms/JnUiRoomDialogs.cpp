/// \file The renumbering and story dialogs.
#include "ZevaAreasUi/JnUiRoomDialogs.h"

#include <string>
#include <vector>

#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "mfcx/controls.h"

JnUiRoomRenumberDlg::JnUiRoomRenumberDlg() : QelRmCDialog(L"ZevaAreasUi", 1547) {}

void JnUiRoomRenumberDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, 1549, mStart);
    DDX_Text(dx, 1551, mIncrement);
    DDV_MinMaxInt(dx, mIncrement, 0, 100);
}

JnUiRoomStoryDialog::JnUiRoomStoryDialog() : QelRmCDialog(L"ZevaAreasUi", 1510) {}

BOOL JnUiRoomStoryDialog::OnInitDialog() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(1519))) {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        long long index = 0;
        (void)JnDbAreaStoryManager::instance().getStoryList(nullptr, names, ids, index);
        for (const std::wstring& name : names) combo->AddString(name.c_str());
    }
    return QelRmCDialog::OnInitDialog();
}

void JnUiRoomStoryDialog::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, 1519, mStory); }

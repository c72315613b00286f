/// \file The settings record of one tender output.
#include "ZevaGaebExportUi/JnUiGaebOutputSettingsData.h"

CString& JnUiGaebOutputSettingsData::ownerField(int index) {
    CString* fields[kOwnerFieldCount] = {&name1, &name2,   &name3,   &name4, &street, &postCode,
                                         &city,  &country, &contact, &phone, &fax,    &email};
    return *fields[index < 0 || index >= kOwnerFieldCount ? 0 : index];
}

const CString& JnUiGaebOutputSettingsData::ownerField(int index) const {
    return const_cast<JnUiGaebOutputSettingsData*>(this)->ownerField(index);
}

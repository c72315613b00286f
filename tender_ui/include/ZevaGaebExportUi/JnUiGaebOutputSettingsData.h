#pragma once
/// \file The settings of one tender output: phase, project, currency, owner address and
/// file format. Edited by the settings dialog and its grid, stored in the drawing by the
/// output run and copied into the writers.
#include "kvbase/export.h"
#include "mfcx/CString.h"

struct KV_EXPORT JnUiGaebOutputSettingsData {
    /// The file formats.
    enum Format : int { kXml = 1, kGaeb2000 = 2 };

    CString phase;
    CString projectName;
    CString currency;
    bool ownerAddress = false;
    CString name1, name2, name3, name4, street, postCode, city, country, contact, phone, fax, email;
    int format = kXml;

    /// The twelve owner-address texts in their order (name1 .. email).
    static constexpr int kOwnerFieldCount = 12;
    CString& ownerField(int index);
    const CString& ownerField(int index) const;
};

#pragma once
/// \file The detail-component and keynote managers the plug-in lends the framework: both need
/// the host's detail-component and keynote library.
#include "ZevaBaseDb/JnDbDtlCompManager.h"
#include "ZevaBaseUi/JnUiRcpManager.h"

class KV_EXPORT JnUiDtlCompManagerImp : public JnDbDtlCompManager {
public:
    /// Appends, one per line, the labels and values of the catalogue records of the detail
    /// components linked to the entity; line k of the names belongs to line k of the values.
    void getDetailComponentTexts(const KvDbEntity* entity, CString& names, CString& values, double decimals) override;
};

class KV_EXPORT JnUiRcpManagerImp : public JnUiRcpManager {
public:
    /// The library's status (0 found: the text and the library's number are set).
    int getKeynoteText(const CString& keynote, long& number, CString& keynoteText) override;
    /// Opens the host's keynote selection; true when the user chose a keynote.
    bool selectKeynote(const CString& current, CString& chosen, CString& chosenText) override;
};

#pragma once
/// \file A material selection of the tender export, filed in "JN_EXTERNALMATERIAL_SELECTION".
/// Until the selection trees are built it files its style name and description.
#include "ZevaGaebExportDb/ZevaGaebExportRx.h"
#include "mfcx/CString.h"
#include "qelbase/QelDbGeo.h"

class ZEVA_GAEBDB_API ZevaDbExtMatSelection : public QelDbDictRecord {
public:
    ZG_DECLARE_MEMBERS(ZevaDbExtMatSelection);
    static constexpr short kVersion = 1;

    ZevaDbExtMatSelection();
    ~ZevaDbExtMatSelection() override;

    const CString& getStyleName() const;
    void setStyleName(const wchar_t* name);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    CString mStyleName;
};

#pragma once
/// \file The general page of the tender sheet: the outside catalogue and its file, the
/// drawing currency and the two automatic switches.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class JnUiGaebPropSheet;

class KV_EXPORT JnUiGaebMainPage : public QzUiPropertyPage {
public:
    enum ControlId : unsigned {
        kCatalogFile = 1000,
        kCatalogType = 1001,
        kCatalogStatus = 10015,
        kBrowse = 2079,
        kCurrency = 1040,
        kAutoConvert = 1083,
        kAutoRefresh = 10019
    };

    JnUiGaebMainPage(const CString& moduleName, UINT templateId, UINT captionId);

    unsigned getHelpId() override { return 30000 + getId(); }
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The catalogue file last opened successfully.
    const CString& acceptedCatalogPath() const { return mAcceptedCatalogPath; }
    void setAcceptedCatalogPath(const CString& path) { mAcceptedCatalogPath = path; }

    /// The typed catalogue file: a missing file (or a folder) is refused with message 4043;
    /// another one replaces the open catalogue, and one that does not open is refused too,
    /// the previous catalogue being opened again.
    void catalogFileChanged();

private:
    JnUiGaebPropSheet* sheet() const;
    /// Closes the open catalogue (saved first) and opens `path`; on failure message 4043,
    /// the accepted file back in the field and the previous catalogue reopened. True when opened.
    bool switchCatalog(const CString& path);
    void catalogOpened();
    CString fieldText(unsigned id) const;
    void setFieldText(unsigned id, const CString& text);

    CString mAcceptedCatalogPath;
};

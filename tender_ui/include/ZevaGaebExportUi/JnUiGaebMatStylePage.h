#pragma once
/// \file The material-style page of the tender sheet. Least form until the material pages
/// are built: the page keeps the catalogue drawing its style chooser lists and counts the
/// rescans and style loads the main page asks for.
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class KvDbDatabase;

class KV_EXPORT JnUiGaebMatStylePage : public QzUiPropertyPage {
public:
    JnUiGaebMatStylePage(const CString& moduleName, UINT templateId);

    unsigned getHelpId() override { return 30000 + getId(); }
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}

    /// The catalogue drawing the page's style chooser lists.
    void setCatalogDatabase(KvDbDatabase* db) { mCatalog = db; }
    KvDbDatabase* catalogDatabase() const { return mCatalog; }
    /// Re-reads the styles of the catalogue drawing; true.
    bool rescanStyles();
    /// Shows the style of that name.
    void loadStyle(const CString& name, bool flag);
    int rescans() const { return mRescans; }
    const CString& loadedStyle() const { return mLoadedStyle; }

private:
    KvDbDatabase* mCatalog = nullptr;
    int mRescans = 0;
    CString mLoadedStyle;
};

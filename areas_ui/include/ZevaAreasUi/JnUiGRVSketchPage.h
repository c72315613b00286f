#pragma once
/// \file The sketch page of the gross-volume sheet (not under DIN 277 (2016)):
/// a picture of what the gross volume measures and three explaining texts.
#include <memory>

#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class QzUiTransparentBitmap;

class KV_EXPORT JnUiGRVSketchPage : public QzUiPropertyPage {
public:
    JnUiGRVSketchPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId);
    ~JnUiGRVSketchPage() override;
    unsigned getHelpId() override { return getId() + 10000; }
    /// The picture takes its place on the page once the page window exists.
    BOOL OnInitDialog() override;
    /// The page shows only: nothing goes on to the sheet.
    void childWasChanged(QzUiAbstractProperty*, unsigned int) override {}
    QzUiTransparentBitmap* picture() const { return mPicture.get(); }

private:
    CString mModule;
    std::unique_ptr<QzUiTransparentBitmap> mPicture;
};

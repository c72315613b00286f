#pragma once
/// \file The material page of the style sheets (tree id 12026; its tree control
/// also has that id). Only declared so far: the sheets answer for it as long as
/// no sheet holds one.
#include "ZevaBaseUi/QzUiPropertySheet.h"

class QzDbMaterialData;

class KV_EXPORT QzUiMaterialPage : public QzUiPropertyPage {
public:
    static constexpr unsigned kTreeId = 12026;

    // The material data the page holds.
    QzDbMaterialData* GetData();
    // Hands material data to the page.
    void SetData(QzDbMaterialData* data);
};

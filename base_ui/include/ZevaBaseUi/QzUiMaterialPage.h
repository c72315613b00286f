#pragma once
/// \file The material page of the style and object sheets: the material of
/// each component in the material assignment grid, and a button that opens the
/// material definition sheet for the material of the selected row. Plug-in
/// pages supply how a style's assignments are loaded and the grid's columns.
#include "ZevaBaseUi/QzUiPropertySheet.h"

class KvRxClass;
struct QzDbMaterialData;

class KV_EXPORT QzUiMaterialPage : public QzUiPropertyPage {
public:
    static constexpr UINT kTemplate = 12026, kResizeLayout = 12058;
    static constexpr unsigned kTreeId = kTemplate;
    static constexpr UINT kGrid = 12170, kDefinitionButton = 12171;

    explicit QzUiMaterialPage(const KvRxClass* objectClass = nullptr);
    ~QzUiMaterialPage() override;

    /// Loads the material assignments of the style into the grid.
    virtual bool selectStyle(const CString& style) = 0;
    /// The grid's column mask.
    virtual int getGridFlags() = 0;

    /// The grid's own value (no copy); null without a grid.
    QzDbMaterialData* GetData();
    /// The grid takes a copy, and whether object sources may be chosen.
    void SetData(const QzDbMaterialData* data);
    void saveCurrentContent() {}
    void restoreContent() {}

    unsigned getHelpId() override { return getId() + 12000; }
    BOOL OnKillActive() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

protected:
    const KvRxClass* objectClass;

private:
    void callDialog();
    bool setGridVisibility();
};

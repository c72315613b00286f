#pragma once
/// \file The other page of the material definition sheet: on which sides the
/// surface hatch of the display component chosen on the main page is placed,
/// its render materials (surface, cut surface, sectioned body), the surface
/// mapping and three display switches.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvdb/KvDbObjectId.h"

class QzDbDispPropsMaterialOther;
class QzUiMaterialMainPage;

class KV_EXPORT QzUiMaterialOtherPage : public QzUiPropertyPage {
public:
    static constexpr UINT kTemplate = 12027, kResizeLayout = 12060;
    static constexpr UINT kTop = 12173, kFront = 12174, kLeft = 12175, kBottom = 12176, kRight = 12177, kBack = 12178,
                          kExcludeFrom2D = 12179, kSurfaceBrowse = 12180, kSurfaceMaterial = 12181,
                          kCutMaterial = 12182, kBodyMaterial = 12183, kCutBrowse = 12184, kMergeCommon = 12185,
                          kBodyBrowse = 12186, kMapping = 12187, kDisplayHidden = 12188;

    QzUiMaterialOtherPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT captionId);
    ~QzUiMaterialOtherPage() override;

    /// The render materials of the working drawing, names sorted in the
    /// user's language order; false when the dictionary cannot be opened
    /// (a drawing without one has none).
    static bool getRenderMaterials(QzArray<CString>& names, QzArray<KvDbObjectId>& ids);
    static bool getRenderMaterialId(const CString& name, KvDbObjectId& id);
    static bool getRenderMaterialName(const KvDbObjectId& id, CString& name);

    void loadFromData(const QzDbDispPropsMaterialOther& data);
    void storeToData(QzDbDispPropsMaterialOther& data);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    unsigned getHelpId() override { return getId() + 12000; }
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    QzUiMaterialMainPage* mainPage() const;
    // Marks the page unless the main page shows the drawing defaults.
    void markModified();
    void browse(UINT comboId);
};

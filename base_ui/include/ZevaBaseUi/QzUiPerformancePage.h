#pragma once
/// \file The performance page of the options sheet: the display-priority
/// relations between kinds of building objects switched off pair by pair, or
/// all at once. The settings belong to the drawing's priorities settings and
/// go through the priorities service; nothing is written before OK.
#include "ZevaBaseUi/QzUiPropertySheet.h"

class QzUiTransparentBitmap;

class KV_EXPORT QzUiPerformancePage : public QzUiPropertyPage {
public:
    static constexpr UINT kTemplate = 12059;
    static constexpr UINT kKindList = 12186, kPartnerList = 12187, kIgnoreAllCheck = 12192, kBitmap = 12195;

    QzUiPerformancePage(const CString& moduleName, UINT templateId, UINT captionId);
    ~QzUiPerformancePage() override;

    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    void OnOK() override;
    unsigned getHelpId() override { return getId() + 12000; }

    /// Bit k of mask i: the relation between kinds i and k is off (wall,
    /// structural member, slab, roof, roof slab, mass element; 6 the stair).
    unsigned int masks[6] = {0, 0, 0, 0, 0, 0};

private:
    int selectedKind() const;
    void fillPartners(int kind);
    void showStates(int kind);
    void enableLists(bool enable);

    QzUiTransparentBitmap* mBitmap = nullptr;
};

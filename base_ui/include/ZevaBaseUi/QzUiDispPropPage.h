#pragma once
/// \file The page on which plug-ins edit the display properties of one kind of
/// object: representation, the level the properties come from, the components
/// in the display-properties grid, a plug-in dialog for further settings and
/// the layer. The edited data belong to the display-properties manager.
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"

class KvRxClass;

class KV_EXPORT QzUiDispPropPage : public QzUiPropertyPage {
public:
    static constexpr UINT kTemplate = 10009, kResizeLayout = 12043;
    static constexpr UINT kRepCombo = 12133, kSourceCombo = 12138, kGrid = 12131, kOthersButton = 12134,
                          kLayerGroup = 12139, kLayerCombo = 12137, kCurrentLayerCheck = 12136;

    QzUiDispPropPage(const wchar_t* layerKey, const KvRxClass* objectClass);
    ~QzUiDispPropPage() override;

    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    /// The sheet calls it when another style is chosen.
    virtual bool selectStyle(const CString& style);
    /// The plug-in's dialog of further settings; true when the user changed something.
    virtual bool showOthersDialog(const CString& representation, QzDbPropsData* data) = 0;
    virtual bool hasOthers(const CString& representation) = 0;

    void saveCurrentContent();
    void restoreContent();
    void insertComponent(const int& index);
    void deleteComponent(const int& index);
    void getLayerName(CString& layer) const;
    void setLayerName(const CString& layer);
    QzDispPropSourceData::Source getCurrentSource() const;

protected:
    virtual void changeSource();
    BOOL OnKillActive() override;

    const KvRxClass* objectClass;

private:
    CString getCurrentRepresentation() const;
    QzDbPropsData* getCurrentData() const;
    void changeRepresentation();
    bool setGridContent();
    bool setGridVisibility();
    void updateOthersButtonState();
    void callDialog();
};

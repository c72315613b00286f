#pragma once
/// \file The page on which the display properties of a style of area objects
/// are edited (area-room, room-group and floor-area styles): the style chooser,
/// the layer, the display representation, the level whose properties are shown
/// (drawing default, style, object) and the display-component grid. The edited
/// properties belong to the display-properties manager; what is kind-specific
/// (writing the style, the grid's rows, the further settings) is the
/// subclasses' business. The style dictionary class given to the constructor
/// decides the kind.
#include "ZevaAreasUi/JnUiAreaDispPropsGridUsedComp.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiPropertySheet.h"
#include "kvbase/export.h"

class JnUiAreaDispPropGrid;
class KvRxClass;
class QzDbData;
class QzUiCatalogGroup;
class QzUiLayerGroup;

class KV_EXPORT JnUiAreaRoomDispProps : public QzUiPropertyPage {
public:
    static constexpr unsigned kCatalogGroup = 1171, kStyleList = 1182, kDescription = 1185, kSaveAs = 1186,
                              kDelete = 1183, kImportExport = 1184, kLayerGroup = 1192, kLayerList = 1146,
                              kLayerButton = 1147, kRepresentations = 1143, kSource = 1144, kGrid = 1116,
                              kRoomOthers = 1145, kFloorOthers = 1148;

    JnUiAreaRoomDispProps(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                          const KvRxClass* styleDictionaryClass);
    ~JnUiAreaRoomDispProps() override;

    const KvRxClass* styleDictionaryClass() const { return mStyleDictionaryClass; }
    /// The object class whose representations the page shows; null for another kind.
    const KvRxClass* entityClass() const;

    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    // ---- what the subclasses give ----
    // Each operation has two names: the room and room-group pages override the
    // first, the floor-area page the second; the first calls the second unless
    // it is overridden, so the page always runs one body.
    /// Writes the style shown back to the drawing and returns its name (the old
    /// name and description while `styleChanging`); empty when nothing was written.
    virtual CString saveStyle() { return storeStyleData(); }
    virtual CString storeStyleData() { return CString(); }
    /// The grid's rows for the kind; false leaves the grid as it is.
    virtual bool getComponentRows(QzArray<JnUiAreaDispPropsGridUsedComp>& rows) { return getComponentNames(rows); }
    virtual bool getComponentNames(QzArray<JnUiAreaDispPropsGridUsedComp>&) { return false; }
    /// The components the grid does not show, in a dialog of the subclass; true
    /// when the data changed. The base shows nothing and answers true.
    virtual bool callOthersDialog(QzDbPropsData* data) { return editHatches(data); }
    virtual bool editHatches(QzDbPropsData*) { return true; }
    /// Keeps the tree edited so far, selects the style and shows its properties.
    virtual bool selectStyle(const CString& name) { return selectDisplayStyle(name); }
    virtual bool selectDisplayStyle(const CString& name);
    /// Shows what the data carries besides its components; the base shows nothing.
    virtual bool showOtherData(QzDbPropsData*) { return true; }

    // ---- for the sheets ----
    /// The chosen layer into the record (in multiple selection only when one layer is shown).
    void getLayerData(QzDbData& record);
    /// The record's layer (or the "varies" text) into the layer group.
    void setLayerData(const QzDbData& record);

    // ---- for the subclasses ----
    bool changeRepresentation();
    bool changeSource();
    bool setGridContent();
    bool changeStyle(const CString& name);
    bool confirmStyleChange();
    void callDialog();
    void updateStyleDescription(const CString& name);
    int currentSource() const;

    QzUiCatalogGroup* catalogGroup() const;
    QzUiLayerGroup* layerGroup() const;
    JnUiAreaDispPropGrid* grid() const;
    CString currentRepresentation() const;
    bool isStyleChanging() const { return styleChanging; }

protected:
    BOOL OnKillActive() override;
    /// The enables of the source list, grid and others button by what varies.
    void updateMultipleSelectionEnables(bool withRepresentations);
    /// Whether the edited objects disagree on an object override of the representation.
    void multipleSelectionCheck();

    bool styleChanging = false;

private:
    void handleCatalogGroup(unsigned int code);

    const KvRxClass* mStyleDictionaryClass;
    // While the stored style is reloaded after "No" to the save question.
    bool mReloading = false;
};

#pragma once
/// \file The reference-planes dialog behind "ZEVA_PLANES": the table of the drawing's planes
/// with a preview, the default top and bottom planes, objects picked to connect to them and the
/// visibility switches. Everything stays in the dialog until OK writes it to the planes manager
/// in one fixed order; Cancel discards it.
#include <string>
#include <vector>

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "ZevaPlanesUi/JnUiPreviewWindow.h"
#include "ZevaPlanesUi/JnUiVizDlg.h"
#include "kvbase/export.h"

/// The plane table the dialog edits: the planes in table order (id 0: not yet in the manager)
/// and the ids of removed planes that the manager has.
struct KV_EXPORT JnPlanesData {
    std::vector<ZevaDbPlanesManager::JnRefPlane> planes;
    std::vector<unsigned long> deletedIds;

    /// Every plane of the working drawing's manager, and the positions of its default top and
    /// bottom plane (left as they are when no plane matches). False when the manager does not
    /// open.
    bool readFromManager(int& top, int& bottom);
    /// Removes the plane at the position and remembers its id when the manager has it.
    void removeAt(int position);
    /// Deletions, changes and additions in that order; new planes receive their ids. The
    /// status of opening the manager for write (nothing is written when it fails).
    [[nodiscard]] Korv::ErrorStatus writeToManager();
};

/// The drawing's levels in the current project: their names joined by ", ", the lowest
/// elevation and the greatest level height.
struct KV_EXPORT JnProjectLevels {
    bool found = false;
    std::wstring names;
    double lowestElevation = 1.7e308;
    double greatestHeight = 0.0;
    /// Reads them for the working drawing ("DWGPREFIX" and "DWGNAME"); nothing is found without
    /// a current project or when the drawing is none of its drawings.
    void read();
};

class JnUiReferencePlanesDlg;

/// The table: row number, elevation, elevation above the project's base, name.
class KV_EXPORT JnUiPlanesGrid : public QzUiGridProperty<JnPlanesData> {
public:
    using Base = QzUiGridProperty<JnPlanesData>;
    explicit JnUiPlanesGrid(unsigned id);
    ~JnUiPlanesGrid() override;

    bool afterEndInPlaceEdit(const QzCellID& cell, UINT key) override;
    bool afterInsertRowCol(const QzCellID& cell) override;
    bool afterDeleteRowCol(const QzCellID& cell) override;
    void pasteData(QzCellID source, QzCellID target) override;
    void updateAfterPaste() override;
    /// Every hook keeps the value current: nothing to read back.
    void updateValueFromGrid(CDataExchange*) override {}
    void updateGridFromValue() override { fillGrid(); }
    void fillGrid();

    void setBaseElevation(double base) { mBaseElevation = base; }
    double baseElevation() const { return mBaseElevation; }
    /// The row the grid last selected (the fixed row count − 1 before any).
    int selectedRow() const { return lastSelectedRow; }
    JnPlanesData& data() { return getVal(); }

private:
    JnUiReferencePlanesDlg* dialog() const;
    double mBaseElevation = 0.0;
};

class KV_EXPORT JnUiReferencePlanesDlg : public QzUiDialog {
public:
    /// One object picked for connection, by the positions of its planes in the table.
    struct JnConnObjects {
        KvDbObjectId object;
        int top = -1;
        int bottom = -1;
    };
    enum : UINT { kGrid = 1009, kPreviewFrame = 12132, kPreview = 60000 };

    JnUiReferencePlanesDlg(UINT templateId, UINT resizeLayoutId, CWnd* parent);
    ~JnUiReferencePlanesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    unsigned getHelpId() override { return 1006 + 16000; }
    QelRmCString getHelpFileName() override;
    bool saveDialogSettings() override;
    bool restoreDialogSettings() override;
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

    JnUiPlanesGrid* grid() const { return mGrid; }
    int topIndex() const { return mTop; }
    int bottomIndex() const { return mBottom; }
    void setTopIndex(int index) { mTop = index; }
    void setBottomIndex(int index) { mBottom = index; }
    const std::vector<JnConnObjects>& pendingConnections() const { return mPending; }
    /// After OK: why the planes could not be written (eOk when they were), so that the
    /// command can say the user's edits are lost.
    Korv::ErrorStatus writeStatus() const { return mWriteStatus; }
    /// After OK: the first status of a connected object that could not follow the planes
    /// written (eOk when all did).
    Korv::ErrorStatus followStatus() const { return mFollowStatus; }
    const JnProjectLevels& levels() const { return mLevels; }
    /// The elevation of the plane at a position (0 outside the table).
    double elevationAt(int position) const;

    // What the grid and the preview tell the dialog.
    void refreshDefaultTexts();
    void redrawPreview();
    /// A plane row was deleted: the defaults and the pending connections keep pointing at the
    /// same planes, those to the deleted plane go.
    void planeRemoved(int position);

private:
    JnUiPlanesGrid* mGrid = nullptr;
    JnUiPreviewWindow mPreview;
    JnProjectLevels mLevels;
    int mTop = -1;
    int mBottom = -1;
    std::vector<JnConnObjects> mPending;
    Korv::ErrorStatus mWriteStatus = Korv::eOk;
    Korv::ErrorStatus mFollowStatus = Korv::eOk;
    JnUiVizDlg::VizList mViz;
    bool mVizEdited = false;
    zeva::planes::viz::OldHatching mOldHatching;
    zeva::planes::viz::AreasLookup mReadAreas, mWriteAreas;
};

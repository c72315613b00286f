#pragma once
/// \file The visibility manager: per kind of object whether connected and unconnected objects
/// are shown, as a tree with check images that mouse clicks on the images switch, and the area
/// hatching switches of the areas service when the areas plug-in is loaded. The dialog changes
/// only its own copy; its callers prepare and apply the data (zeva::planes::viz).
#include <vector>

#include "ZevaBaseUi/JnUiDlgWorksheet.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "kvbase/export.h"
#include "mfcx/controls.h"

class ZevaIfAreas;

class KV_EXPORT JnUiVizDlg : public JnUiDlgWorksheetModal {
public:
    using VizList = std::vector<ZevaDbPlanesManager::JnVizData>;
    /// The tree's images.
    enum Image { kDrawingImage = 0, kChecked = 1, kUnchecked = 2, kPartly = 3, kHatchingImage = 4 };
    /// Item groups (bits 0-1 of an item's data).
    enum Group { kDrawingItem = 0, kConnectedGroup = 1, kUnconnectedGroup = 2, kHatchingGroup = 3 };

    explicit JnUiVizDlg(CWnd* parent);
    ~JnUiVizDlg() override;

    /// Copies the list, sorts the kinds of every entry by their labels and fills the tree when
    /// the window exists.
    void setVizData(const VizList& list);
    void getVizData(VizList& list) const;
    /// The label of a kind (texts 5001-5031, 5056-5058); empty outside 0-31.
    const CString& label(int kind) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    unsigned getHelpId() override { return 1003 + 16000; }
    QelRmCString getHelpFileName() override;
    bool initialize() override { return true; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void fillTree();
    void sortKinds(ZevaDbPlanesManager::JnVizData& data) const;
    void clickImage(HTREEITEM item);
    static int groupImage(const std::vector<std::pair<ZevaDbPlanesManager::EntityViz, bool>>& kinds);

    VizList mData;
    CString mLabels[32];
    CImageList mImages;
    CTreeCtrl mTree;
};

namespace zeva::planes::viz {
/// The area hatching switches as they were when the data was prepared, and whether the areas
/// service answered them.
struct OldHatching {
    bool room = false, floorArea = false, group = false;
    bool read = false;
};
/// The areas service, looked up while none was found and kept once found (one per place).
class KV_EXPORT AreasLookup {
public:
    ZevaIfAreas* get();

private:
    ZevaIfAreas* mService = nullptr;
};
/// One entry for the working drawing from its planes manager (empty without one): its name
/// from "DWGNAME" without extension, and with the areas plug-in loaded the hatching switches
/// of the areas service (kept in `old`).
KV_EXPORT void prepare(JnUiVizDlg::VizList& list, OldHatching& old, AreasLookup& areas);
/// Runs the dialog on the list; true (and the list replaced) on OK.
KV_EXPORT bool run(JnUiVizDlg::VizList& list);
/// The first entry's switches into the planes manager and onto the objects; the hatching
/// switches into the areas service and "REGENALL" when one changed. Switches the service did
/// not answer at preparation are not stored: they only show off, and storing them would turn
/// the drawing's hatching off.
KV_EXPORT void apply(const JnUiVizDlg::VizList& list, const OldHatching& old, AreasLookup& areas);
} // namespace zeva::planes::viz

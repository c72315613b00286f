/// \file The visibility manager dialog and the three steps around it: preparing the data,
/// running the dialog, applying the result.
#include "ZevaPlanesUi/JnUiVizDlg.h"

#include <algorithm>

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "kvwin/gdi.h"
#include "qelbase/QelResMgr.h"

namespace {

const wchar_t* const kVizModule = L"ZevaPlanesUi";
constexpr int kTree = 1011;

// Text identifiers of the kinds' labels, by kind value.
unsigned labelId(int kind) {
    if (kind <= 18) return 5001u + static_cast<unsigned>(kind);
    switch (kind) {
    case 19: return 5022;
    case 20: return 5023;
    case 21: return 5025;
    case 22: return 5024;
    case 29: return 5056;
    case 30: return 5057;
    case 31: return 5058;
    default: return 5026u + static_cast<unsigned>(kind - 23); // 23 to 28
    }
}

DWORD_PTR itemData(int entry, int position, int group) {
    return (static_cast<DWORD_PTR>(entry + 1) << 16) | (static_cast<DWORD_PTR>(position) << 2) |
           static_cast<DWORD_PTR>(group);
}

void setImage(CTreeCtrl& tree, HTREEITEM item, int image) { tree.SetItemImage(item, image, image); }

int imageOf(const CTreeCtrl& tree, HTREEITEM item) {
    int image = -1, selected = -1;
    tree.GetItemImage(item, image, selected);
    return image;
}

} // namespace

JnUiVizDlg::JnUiVizDlg(CWnd* parent) : JnUiDlgWorksheetModal(kVizModule, 1003, 1003, parent, 3, false) {
    for (int kind = 0; kind < 32; ++kind) mLabels[kind] = zeva::planes::text(labelId(kind));
}

JnUiVizDlg::~JnUiVizDlg() = default;

QelRmCString JnUiVizDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameBase(); }

const CString& JnUiVizDlg::label(int kind) const {
    static const CString empty;
    return kind >= 0 && kind < 32 ? mLabels[kind] : empty;
}

void JnUiVizDlg::DoDataExchange(CDataExchange* pDX) {
    JnUiDlgWorksheetModal::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, mTree);
}

void JnUiVizDlg::sortKinds(ZevaDbPlanesManager::JnVizData& data) const {
    auto byLabel = [this](const std::pair<ZevaDbPlanesManager::EntityViz, bool>& a,
                          const std::pair<ZevaDbPlanesManager::EntityViz, bool>& b) {
        return std::wstring(label(a.first).GetString()) < std::wstring(label(b.first).GetString());
    };
    std::stable_sort(data.connected.begin(), data.connected.end(), byLabel);
    std::stable_sort(data.unconnected.begin(), data.unconnected.end(), byLabel);
}

void JnUiVizDlg::setVizData(const VizList& list) {
    mData = list;
    for (auto& entry : mData) sortKinds(entry);
    if (GetSafeHwnd() != nullptr) fillTree();
}

void JnUiVizDlg::getVizData(VizList& list) const { list = mData; }

int JnUiVizDlg::groupImage(const std::vector<std::pair<ZevaDbPlanesManager::EntityViz, bool>>& kinds) {
    const auto visible = std::count_if(kinds.begin(), kinds.end(), [](const auto& k) { return k.second; });
    if (visible == 0) return kUnchecked;
    return visible == static_cast<long>(kinds.size()) ? kChecked : kPartly;
}

BOOL JnUiVizDlg::OnInitDialog() {
    JnUiDlgWorksheetModal::OnInitDialog();
    EnableSaveRestore(L"VMG\\Dialog", L"Pos");
    {
        QelRmResourceSwitch resources(kVizModule);
        CBitmap bitmap;
        if (bitmap.Attach(LoadBitmapW(nullptr, MAKEINTRESOURCEW(1024)))) {
            mImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
            mImages.Add(&bitmap, RGB(255, 0, 0));
            mTree.SetImageList(&mImages, TVSIL_NORMAL);
            mTree.SetImageList(&mImages, TVSIL_STATE);
        }
    }
    fillTree();
    return TRUE;
}

void JnUiVizDlg::fillTree() {
    mTree.DeleteAllItems();
    for (size_t k = 0; k < mData.size(); ++k) {
        const ZevaDbPlanesManager::JnVizData& e = mData[k];
        const int entry = static_cast<int>(k);
        HTREEITEM drawing = mTree.InsertItem(e.drawingName.c_str());
        setImage(mTree, drawing, kDrawingImage);
        mTree.SetItemData(drawing, itemData(entry, 0, kDrawingItem));
        if (e.currentDrawing) mTree.SetItemState(drawing, TVIS_BOLD, TVIS_BOLD);

        auto addKinds = [&](const std::vector<std::pair<ZevaDbPlanesManager::EntityViz, bool>>& kinds,
                            unsigned groupText, int group) {
            if (kinds.empty()) return;
            HTREEITEM parent = mTree.InsertItem(zeva::planes::text(groupText).GetString(), drawing);
            mTree.SetItemData(parent, itemData(entry, 0, group));
            for (size_t j = 0; j < kinds.size(); ++j) {
                HTREEITEM child = mTree.InsertItem(label(kinds[j].first).GetString(), parent);
                setImage(mTree, child, kinds[j].second ? kChecked : kUnchecked);
                mTree.SetItemData(child, itemData(entry, static_cast<int>(j) + 1, group));
            }
            setImage(mTree, parent, groupImage(kinds));
            mTree.Expand(parent, TVE_EXPAND);
        };
        addKinds(e.connected, 5050, kConnectedGroup);
        addKinds(e.unconnected, 5051, kUnconnectedGroup);

        if (e.areasUiPresent) {
            HTREEITEM hatching = mTree.InsertItem(zeva::planes::text(5052).GetString(), drawing);
            setImage(mTree, hatching, kHatchingImage);
            mTree.SetItemData(hatching, itemData(entry, 0, kHatchingGroup));
            const bool switches[3] = {e.roomHatching, e.floorAreaHatching, e.roomGroupHatching};
            for (int p = 1; p <= 3; ++p) {
                HTREEITEM child =
                    mTree.InsertItem(zeva::planes::text(5052u + static_cast<unsigned>(p)).GetString(), hatching);
                setImage(mTree, child, switches[p - 1] ? kChecked : kUnchecked);
                mTree.SetItemData(child, itemData(entry, p, kHatchingGroup));
            }
            mTree.Expand(hatching, TVE_EXPAND);
        }
        mTree.Expand(drawing, TVE_EXPAND);
    }
}

BOOL JnUiVizDlg::PreTranslateMessage(MSG* msg) {
    if (msg == nullptr || msg->message != WM_LBUTTONDOWN || mTree.GetSafeHwnd() == nullptr ||
        msg->hwnd != mTree.GetSafeHwnd())
        return JnUiDlgWorksheet::PreTranslateMessage(msg);
    UINT flags = 0;
    HTREEITEM item = mTree.HitTest(POINT{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)}, &flags);
    // Only the image: a tree without its image list reports the whole row at once.
    if (item == nullptr || (flags & TVHT_ONITEMICON) == 0 || (flags & TVHT_ONITEMLABEL) != 0)
        return JnUiDlgWorksheet::PreTranslateMessage(msg);
    (void)JnUiDlgWorksheet::PreTranslateMessage(msg);
    clickImage(item);
    return TRUE; // handled: the tree does not select the item
}

void JnUiVizDlg::clickImage(HTREEITEM item) {
    const DWORD_PTR data = mTree.GetItemData(item);
    const int group = static_cast<int>(data & 3);
    const int position = static_cast<int>((data >> 2) & 0x3FFF);
    const int entry = static_cast<int>(data >> 16) - 1;
    if (group == kDrawingItem || entry < 0 || entry >= static_cast<int>(mData.size())) return;
    ZevaDbPlanesManager::JnVizData& e = mData[static_cast<size_t>(entry)];

    if (group == kHatchingGroup) {
        if (position == 0) return;
        bool* switches[3] = {&e.roomHatching, &e.floorAreaHatching, &e.roomGroupHatching};
        *switches[position - 1] = !*switches[position - 1];
        HTREEITEM parent = mTree.GetParentItem(item);
        int p = 0;
        for (HTREEITEM c = mTree.GetChildItem(parent); c != nullptr && p < 3; c = mTree.GetNextSiblingItem(c), ++p)
            setImage(mTree, c, *switches[p] ? kChecked : kUnchecked);
        return;
    }

    auto& kinds = group == kConnectedGroup ? e.connected : e.unconnected;
    if (position == 0) {
        const bool visible = imageOf(mTree, item) != kChecked;
        for (auto& k : kinds) k.second = visible;
        setImage(mTree, item, visible ? kChecked : kUnchecked);
        for (HTREEITEM c = mTree.GetChildItem(item); c != nullptr; c = mTree.GetNextSiblingItem(c))
            setImage(mTree, c, visible ? kChecked : kUnchecked);
        return;
    }
    if (position > static_cast<int>(kinds.size())) return;
    auto& kind = kinds[static_cast<size_t>(position - 1)];
    kind.second = !kind.second;
    setImage(mTree, item, kind.second ? kChecked : kUnchecked);
    HTREEITEM parent = mTree.GetParentItem(item);
    int shown = 0, all = 0;
    for (HTREEITEM c = mTree.GetChildItem(parent); c != nullptr; c = mTree.GetNextSiblingItem(c), ++all)
        if (imageOf(mTree, c) == kChecked) ++shown;
    setImage(mTree, parent, shown == 0 ? kUnchecked : shown == all ? kChecked : kPartly);
}

ZevaIfAreas* zeva::planes::viz::AreasLookup::get() {
    if (mService == nullptr) mService = queryIfAreas();
    return mService;
}

void zeva::planes::viz::prepare(JnUiVizDlg::VizList& list, OldHatching& old, AreasLookup& areas) {
    list.clear();
    old = OldHatching();
    ZevaDbPlanesManager::JnVizData data;
    ZevaDbPlanesManager* manager = nullptr;
    if (ZevaDbPlanesManager::open(manager, KvDb::kForRead, kvdbHostApplicationServices()->workingDatabase()) !=
        Korv::eOk)
        return;
    manager->getVisibilityData(data);
    const CString name = zeva::planes::systemText(L"DWGNAME");
    const int dot = name.ReverseFind(L'.');
    data.drawingName = (dot >= 0 ? name.Left(dot) : name).GetString();
    data.areasUiPresent = ZevaDbApp::isLoadedAreasUi();
    if (data.areasUiPresent) {
        bool room = false, floorArea = false, group = false;
        if (ZevaIfAreas* service = areas.get(); service != nullptr && service->getHatching(room, floorArea, group)) {
            data.roomHatching = room;
            data.floorAreaHatching = floorArea;
            data.roomGroupHatching = group;
            old.read = true;
        }
    }
    old.room = data.roomHatching;
    old.floorArea = data.floorAreaHatching;
    old.group = data.roomGroupHatching;
    list.push_back(data);
    manager->close();
}

bool zeva::planes::viz::run(JnUiVizDlg::VizList& list) {
    JnUiVizDlg dialog(nullptr);
    dialog.setVizData(list);
    if (dialog.DoModal() != IDOK) return false;
    dialog.getVizData(list);
    return true;
}

void zeva::planes::viz::apply(const JnUiVizDlg::VizList& list, const OldHatching& old, AreasLookup& areas) {
    if (list.empty()) return;
    const ZevaDbPlanesManager::JnVizData& data = list.front();
    ZevaDbPlanesManager* manager = nullptr;
    if (ZevaDbPlanesManager::open(manager, KvDb::kForWrite, kvdbHostApplicationServices()->workingDatabase()) !=
        Korv::eOk)
        return;
    manager->setVisibilityData(data);
    manager->downgradeOpen();
    manager->refreshVisibility();
    manager->close();
    if (!data.areasUiPresent) return;
    if (old.read)
        if (ZevaIfAreas* service = areas.get())
            (void)service->setHatching(data.roomHatching, data.floorAreaHatching, data.roomGroupHatching);
    if (data.roomHatching != old.room || data.floorAreaHatching != old.floorArea ||
        data.roomGroupHatching != old.group) {
        resbuf* command = kvutBuildList(RTSTR, L"REGENALL", 0);
        (void)kvedCommandS(command);
        kvutRelRb(command);
    }
}

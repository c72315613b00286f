/// \file The reference-planes dialog: its plane table, the default planes, the objects picked
/// for connection, the visibility switches and the write-back at OK.
#include "ZevaPlanesUi/JnUiReferencePlanesDlg.h"

#include <algorithm>
#include <cmath>

#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelDbProject.h"

namespace {

const wchar_t* const kPlanesModule = L"ZevaPlanesUi";
const wchar_t* const kDialogSection = L"Ref_Planes\\Dialog";
enum : int { kNumberColumn = 0, kElevationColumn = 1, kAbsoluteColumn = 2, kNameColumn = 3 };

ZevaDbPlanesManager* openManager(KvDb::OpenMode mode, Korv::ErrorStatus* status = nullptr) {
    ZevaDbPlanesManager* manager = nullptr;
    const Korv::ErrorStatus es =
        ZevaDbPlanesManager::open(manager, mode, kvdbHostApplicationServices()->workingDatabase());
    if (status != nullptr) *status = es;
    return es == Korv::eOk ? manager : nullptr;
}

CString distance(double value) {
    CString text;
    (void)QzUiUtils::distToString(value, text, -1, -1);
    return text;
}

} // namespace

// ---- the plane table

bool JnPlanesData::readFromManager(int& top, int& bottom) {
    ZevaDbPlanesManager* manager = openManager(KvDb::kForRead);
    if (manager == nullptr) return false;
    for (unsigned i = 0; i < manager->planeCount(); ++i) {
        planes.push_back(manager->planeAt(i));
        if (planes.back().id == manager->top()) top = static_cast<int>(i);
        if (planes.back().id == manager->bottom()) bottom = static_cast<int>(i);
    }
    manager->close();
    return true;
}

void JnPlanesData::removeAt(int position) {
    if (position < 0 || position >= static_cast<int>(planes.size())) return;
    if (planes[static_cast<size_t>(position)].id != 0) deletedIds.push_back(planes[static_cast<size_t>(position)].id);
    planes.erase(planes.begin() + position);
}

Korv::ErrorStatus JnPlanesData::writeToManager() {
    Korv::ErrorStatus opened = Korv::eOk;
    ZevaDbPlanesManager* manager = openManager(KvDb::kForWrite, &opened);
    if (manager == nullptr) return opened != Korv::eOk ? opened : Korv::eNothingThere;
    for (unsigned long id : deletedIds)
        if (manager->hasPlane(id)) manager->delPlane(id);
    deletedIds.clear();
    for (ZevaDbPlanesManager::JnRefPlane& plane : planes) {
        if (plane.id != 0 && manager->hasPlane(plane.id)) {
            manager->modPlane(plane);
        } else {
            manager->addPlane(plane);
            plane.id = manager->planeAt(manager->planeCount() - 1).id;
        }
    }
    manager->close();
    return Korv::eOk;
}

// ---- project levels

void JnProjectLevels::read() {
    *this = JnProjectLevels();
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return;
    const CString path = zeva::planes::systemText(L"DWGPREFIX") + zeva::planes::systemText(L"DWGNAME");
    const QelDbProject* project = QelProjectServices::available() ? QelProjectServices::currentProject() : nullptr;
    if (project == nullptr || !project->isMember(path.GetString())) return;
    if (const QelDbProjectElement* element = project->findElement(path.GetString())) {
        for (int id = project->firstLevelId(); id != 0; id = project->nextLevelId(id)) {
            if (!project->isOnLevel(element, id)) continue;
            names += project->levelName(id) + L", ";
            lowestElevation = std::min(lowestElevation, project->levelElevation(id));
            greatestHeight = std::max(greatestHeight, project->levelHeight(id));
        }
    }
    if (!names.empty()) {
        names.resize(names.size() - 2);
        found = true;
    }
}

// ---- the grid

JnUiPlanesGrid::JnUiPlanesGrid(unsigned id) : Base(kPlanesModule, id, 1, 4, 1, 1, CString(), true) {
    const unsigned headers[4] = {7003, 7004, 7005, 7008};
    for (int col = 0; col < 4; ++col) {
        (void)setItemText(QzCellID(0, col), zeva::planes::text(headers[col]));
        (void)setItemFormat(QzCellID(0, col), 1);
    }
    fillGrid();
    setAllowAddRows(true);
    setAllowAddColumns(false);
    setRowResize(false);
}

JnUiPlanesGrid::~JnUiPlanesGrid() = default;

JnUiReferencePlanesDlg* JnUiPlanesGrid::dialog() const { return dynamic_cast<JnUiReferencePlanesDlg*>(getContainer()); }

void JnUiPlanesGrid::fillGrid() {
    const auto& planes = getVal().planes;
    setRowCount(static_cast<int>(planes.size()) + 1, false);
    for (size_t i = 0; i < planes.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        CString number;
        number.Format(L"%d", row);
        (void)setItemText(QzCellID(row, kNumberColumn), number);
        (void)setItemText(QzCellID(row, kElevationColumn), distance(planes[i].elevation));
        (void)setItemText(QzCellID(row, kAbsoluteColumn), distance(planes[i].elevation + mBaseElevation));
        (void)setItemText(QzCellID(row, kNameColumn), CString(planes[i].name.c_str()));
        (void)setItemFormat(QzCellID(row, kNumberColumn), 0);
        (void)setItemFormat(QzCellID(row, kNameColumn), 0);
        (void)setItemEditType(QzCellID(row, kNumberColumn), editNone);
        (void)setItemEditType(QzCellID(row, kElevationColumn), editText);
        (void)setItemEditType(QzCellID(row, kAbsoluteColumn), editNone);
        (void)setItemEditType(QzCellID(row, kNameColumn), editText);
    }
    if (GetSafeHwnd() != nullptr) Invalidate();
}

bool JnUiPlanesGrid::afterEndInPlaceEdit(const QzCellID& cell, UINT) {
    auto& planes = getVal().planes;
    const int p = cell.row - 1;
    if (p < 0 || p >= static_cast<int>(planes.size())) return false;
    ZevaDbPlanesManager::JnRefPlane& plane = planes[static_cast<size_t>(p)];
    const CString text = itemText(cell);
    if (cell.col == kNameColumn) {
        plane.name = text.GetString();
    } else if (cell.col == kElevationColumn) {
        double value = 0.0;
        if (text.IsEmpty() || !QzUiUtils::stringToHeight(text, value, -1)) {
            zeva::planes::message(4003);
            fillGrid(); // the cell shows the elevation it keeps
            return false;
        }
        const double before = plane.elevation;
        plane.elevation = value;
        JnUiReferencePlanesDlg* dlg = dialog();
        if (dlg != nullptr && dlg->topIndex() >= 0 && dlg->bottomIndex() >= 0 &&
            dlg->elevationAt(dlg->bottomIndex()) >= dlg->elevationAt(dlg->topIndex())) {
            plane.elevation = before;
            zeva::planes::message(4002);
            fillGrid();
            return false;
        }
    } else {
        return false;
    }
    if (JnUiReferencePlanesDlg* dlg = dialog()) {
        dlg->refreshDefaultTexts();
        dlg->redrawPreview();
    }
    fillGrid();
    return true;
}

bool JnUiPlanesGrid::afterInsertRowCol(const QzCellID& cell) {
    auto& planes = getVal().planes;
    double elevation = 0.0;
    JnUiReferencePlanesDlg* dlg = dialog();
    if (planes.size() > 1) {
        double highest = planes.front().elevation;
        for (const auto& plane : planes) highest = std::max(highest, plane.elevation);
        const double spacing = dlg != nullptr && dlg->topIndex() >= 0 && dlg->bottomIndex() >= 0
                                   ? std::fabs(dlg->elevationAt(dlg->topIndex()) - dlg->elevationAt(dlg->bottomIndex()))
                                   : 0.0;
        elevation = highest + spacing;
    }
    ZevaDbPlanesManager::JnRefPlane plane;
    plane.elevation = elevation;
    planes.push_back(plane); // the last row, whichever row the grid inserted
    if (dlg != nullptr) dlg->redrawPreview();
    (void)Base::afterInsertRowCol(cell);
    fillGrid();
    return true;
}

bool JnUiPlanesGrid::afterDeleteRowCol(const QzCellID& cell) {
    const int p = cell.row - 1;
    JnUiReferencePlanesDlg* dlg = dialog();
    if (p >= 0 && p < static_cast<int>(getVal().planes.size())) {
        if (dlg != nullptr && (p == dlg->topIndex() || p == dlg->bottomIndex())) {
            zeva::planes::message(4001);
        } else {
            getVal().removeAt(p);
            if (dlg != nullptr) dlg->planeRemoved(p);
        }
    }
    if (dlg != nullptr) dlg->redrawPreview();
    (void)Base::afterDeleteRowCol(cell);
    fillGrid(); // a refused deletion comes back
    return true;
}

void JnUiPlanesGrid::pasteData(QzCellID source, QzCellID target) {
    auto& planes = getVal().planes;
    const int from = source.row - 1, to = target.row - 1;
    if (from < 0 || to < 0 || from >= static_cast<int>(planes.size()) || to >= static_cast<int>(planes.size())) return;
    const ZevaDbPlanesManager::JnRefPlane& s = planes[static_cast<size_t>(from)];
    ZevaDbPlanesManager::JnRefPlane& t = planes[static_cast<size_t>(to)];
    if (source.col == kElevationColumn) {
        JnUiReferencePlanesDlg* dlg = dialog();
        if (dlg != nullptr && dlg->topIndex() >= 0 && dlg->bottomIndex() >= 0 &&
            ((to == dlg->topIndex() && dlg->elevationAt(dlg->bottomIndex()) >= s.elevation) ||
             (to == dlg->bottomIndex() && s.elevation >= dlg->elevationAt(dlg->topIndex())))) {
            zeva::planes::message(4002);
            return;
        }
        t.elevation = s.elevation;
    } else if (source.col == kNameColumn) {
        t.name = s.name;
    }
}

void JnUiPlanesGrid::updateAfterPaste() {
    if (JnUiReferencePlanesDlg* dlg = dialog()) {
        dlg->refreshDefaultTexts();
        dlg->redrawPreview();
    }
    fillGrid();
}

// ---- the dialog

JnUiReferencePlanesDlg::JnUiReferencePlanesDlg(UINT templateId, UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(kPlanesModule, templateId, parent, 3, false, false, 0, 0, false, resizeLayoutId, CString(), false) {
    mGrid = new JnUiPlanesGrid(kGrid);
    (void)addProperty(mGrid);
    for (unsigned id : {1003u, 1004u, 1005u, 1006u}) (void)addProperty(new QzUiButton(id, false));
    mLevels.read();
}

JnUiReferencePlanesDlg::~JnUiReferencePlanesDlg() = default;

QelRmCString JnUiReferencePlanesDlg::getHelpFileName() { return QzUiUtils::getHelpFileNameBase(); }

double JnUiReferencePlanesDlg::elevationAt(int position) const {
    const auto& planes = mGrid->getVal().planes;
    return position >= 0 && position < static_cast<int>(planes.size()) ? planes[static_cast<size_t>(position)].elevation
                                                                       : 0.0;
}

bool JnUiReferencePlanesDlg::initialize() {
    JnPlanesData data;
    (void)data.readFromManager(mTop, mBottom);
    mGrid->setVal(data);
    if (mLevels.found) mGrid->setBaseElevation(mLevels.lowestElevation);
    return true;
}

BOOL JnUiReferencePlanesDlg::OnInitDialog() {
    if (CWnd* frame = GetDlgItem(kPreviewFrame)) {
        CRect r;
        frame->GetWindowRect(&r);
        ScreenToClient(&r);
        r.DeflateRect(4, 4);
        mPreview.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, r,
                          this, kPreview);
    }
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(kDialogSection, L"PlanesDlg Position");
    if (mLevels.found) {
        SetDlgItemText(1000, mLevels.names.c_str());
        SetDlgItemText(1001, distance(mLevels.lowestElevation));
        SetDlgItemText(1002, distance(mLevels.greatestHeight));
    } else {
        SetDlgItemText(1000, zeva::planes::text(5021));
        SetDlgItemText(1001, zeva::planes::text(5020));
        SetDlgItemText(1002, zeva::planes::text(5020));
    }
    refreshDefaultTexts();
    return TRUE;
}

void JnUiReferencePlanesDlg::refreshDefaultTexts() {
    if (GetSafeHwnd() == nullptr) return;
    SetDlgItemText(1007, mTop >= 0 ? distance(elevationAt(mTop)) : zeva::planes::text(5020));
    SetDlgItemText(1008, mBottom >= 0 ? distance(elevationAt(mBottom)) : zeva::planes::text(5020));
}

void JnUiReferencePlanesDlg::redrawPreview() {
    if (mPreview.GetSafeHwnd() == nullptr) return;
    mPreview.Invalidate(TRUE);
    mPreview.UpdateWindow();
}

void JnUiReferencePlanesDlg::planeRemoved(int p) {
    mPending.erase(std::remove_if(mPending.begin(), mPending.end(),
                                  [p](const JnConnObjects& c) { return c.top == p || c.bottom == p; }),
                   mPending.end());
    auto shift = [p](int& index) {
        if (index > p) --index;
    };
    for (JnConnObjects& c : mPending) {
        shift(c.top);
        shift(c.bottom);
    }
    shift(mTop);
    shift(mBottom);
}

bool JnUiReferencePlanesDlg::saveDialogSettings() {
    mGrid->saveColumnSizesToReg(kGrid, kDialogSection);
    if (mGrid->allowSorting()) mGrid->saveSortOrderToReg(kGrid, kDialogSection);
    return true;
}

bool JnUiReferencePlanesDlg::restoreDialogSettings() {
    mGrid->restoreColumnSizesFromReg(kGrid, kDialogSection);
    if (mGrid->allowSorting()) mGrid->restoreSortOrderFromReg(kGrid, kDialogSection);
    return true;
}

void JnUiReferencePlanesDlg::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    const int s = mGrid->selectedRow() - 1;
    switch (id) {
    case 1003:
        if (s >= 0 && s < static_cast<int>(mGrid->getVal().planes.size())) {
            if (mBottom < 0 || elevationAt(mBottom) < elevationAt(s)) mTop = s;
            else zeva::planes::message(4002);
        }
        refreshDefaultTexts();
        redrawPreview();
        break;
    case 1004:
        if (s >= 0 && s < static_cast<int>(mGrid->getVal().planes.size())) {
            if (mTop < 0 || elevationAt(s) < elevationAt(mTop)) mBottom = s;
            else zeva::planes::message(4002);
        }
        refreshDefaultTexts();
        redrawPreview();
        break;
    case 1005: {
        displayDialog(false);
        KvDbObjectIdArray ids;
        const bool picked = zeva::planes::selectObjectsToConnect(ids);
        displayDialog(true);
        if (!picked) break;
        for (int i = 0; i < ids.length(); ++i) {
            auto it = std::find_if(mPending.begin(), mPending.end(),
                                   [&](const JnConnObjects& c) { return c.object == ids[i]; });
            if (it != mPending.end()) {
                it->top = mTop;
                it->bottom = mBottom;
            } else {
                mPending.push_back({ids[i], mTop, mBottom});
            }
        }
        break;
    }
    case 1006: {
        JnUiVizDlg::VizList list = mViz;
        if (!mVizEdited) zeva::planes::viz::prepare(list, mOldHatching, mReadAreas);
        if (zeva::planes::viz::run(list)) {
            mViz = list;
            mVizEdited = true;
        } else {
            mVizEdited = false; // the next opening starts from the planes manager again
        }
        break;
    }
    default: break;
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, code);
}

void JnUiReferencePlanesDlg::OnOK() {
    JnPlanesData& data = mGrid->getVal();
    mWriteStatus = data.writeToManager();
    if (mWriteStatus == Korv::eOk) {
        if (ZevaDbPlanesManager* manager = openManager(KvDb::kForWrite)) {
            auto idAt = [&](int position) -> unsigned long {
                return position >= 0 && position < static_cast<int>(data.planes.size())
                           ? data.planes[static_cast<size_t>(position)].id
                           : 0;
            };
            for (const JnConnObjects& c : mPending) {
                const unsigned long top = idAt(c.top), bottom = idAt(c.bottom);
                if (top == 0 || bottom == 0) continue;
                manager->setTop(top);
                manager->setBottom(bottom);
                bool viaAnchor = false;
                if (manager->isConnected(c.object, viaAnchor) && !viaAnchor) (void)manager->disconnect(c.object);
                (void)manager->connect(c.object, ZevaDbPlanesManager::kConnexTop);
            }
            // Without a default row the manager keeps the default it has.
            if (idAt(mTop) != 0) manager->setTop(idAt(mTop));
            if (idAt(mBottom) != 0) manager->setBottom(idAt(mBottom));
            manager->downgradeOpen();
            manager->initUpdate();
            for (unsigned i = 0; i < manager->planeCount(); ++i) {
                const Korv::ErrorStatus es = manager->updateEntitiesConnectedTo(manager->planeAt(i).id);
                if (mFollowStatus == Korv::eOk) mFollowStatus = es;
            }
            manager->close();
        }
    }
    if (mVizEdited) zeva::planes::viz::apply(mViz, mOldHatching, mWriteAreas);
    QzUiDialog::OnOK();
}

/// \file The story group: connection to the story levels, offsets, the
/// resulting height and the level fields.
#include "ZevaBaseUi/QzUiMainStoryGroup.h"

#include "GroupChildren.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvcore/KvEdSysVars.h"
#include "mfcx/CDialog.h"

QzUiMainStoryGroup::QzUiMainStoryGroup(unsigned int id, unsigned int connectId, unsigned int bottomOffsetId,
                                       unsigned int topOffsetId, unsigned int heightId, unsigned int bottomElevationId,
                                       unsigned int topElevationId, unsigned int bottomLevelId, unsigned int topLevelId)
    : QzUiCompositeProperty(id), mConnectId(connectId), mTopOffsetId(topOffsetId), mBottomOffsetId(bottomOffsetId),
      mHeightId(heightId), mTopElevationId(topElevationId), mBottomElevationId(bottomElevationId),
      mBottomLevelId(bottomLevelId), mTopLevelId(topLevelId) {
    double precision = 2.0;
    resbuf rb{};
    if (kvedGetVar(L"LUPREC", &rb) == RTNORM && (rb.restype == RTSHORT || rb.restype == RTLONG))
        precision = rb.restype == RTSHORT ? rb.resval.rint : rb.resval.rlong;
    addProperty(new QzUiButton(connectId, false));
    addProperty(new QzUiDistEdit(bottomOffsetId, L""));
    addProperty(new QzUiDistEdit(topOffsetId, L""));
    if (heightId) {
        auto* height = new QzUiDistEdit(heightId, L"");
        height->setRangeLimits(0.0, zeva::ui::groups::kLimit);
        height->setIntervalType(QzUiMessenger::kOpenClosed);
        addProperty(height);
    }
    auto* bottom = new QzUiDistPrecStatic(bottomElevationId);
    bottom->setPrecision(precision);
    addProperty(bottom);
    auto* top = new QzUiDistPrecStatic(topElevationId);
    top->setPrecision(precision);
    addProperty(top);
    addProperty(new QzUiStringStatic(bottomLevelId));
    addProperty(new QzUiStringStatic(topLevelId));
}

bool QzUiMainStoryGroup::getConnectToStory() const {
    auto* box = zeva::ui::groups::child<QzUiButton>(*this, mConnectId);
    return box && box->getVal() == 1;
}

void QzUiMainStoryGroup::setConnectToStory(bool connect) {
    if (auto* box = zeva::ui::groups::child<QzUiButton>(*this, mConnectId)) box->setVal(connect ? 1 : 0);
}

double QzUiMainStoryGroup::getBottomOffset() const {
    auto* edit = zeva::ui::groups::child<QzUiDistEdit>(*this, mBottomOffsetId);
    return edit ? edit->getVal() : 0.0;
}

double QzUiMainStoryGroup::getTopOffset() const {
    auto* edit = zeva::ui::groups::child<QzUiDistEdit>(*this, mTopOffsetId);
    return edit ? edit->getVal() : 0.0;
}

void QzUiMainStoryGroup::setBottomOffset(double offset) {
    if (auto* edit = zeva::ui::groups::child<QzUiDistEdit>(*this, mBottomOffsetId)) edit->setVal(offset);
}

void QzUiMainStoryGroup::setTopOffset(double offset) {
    if (auto* edit = zeva::ui::groups::child<QzUiDistEdit>(*this, mTopOffsetId)) edit->setVal(offset);
}

bool QzUiMainStoryGroup::getAbsoluteHeight(double& height) const {
    auto* edit = zeva::ui::groups::child<QzUiDistEdit>(*this, mHeightId);
    if (!edit) return false;
    height = edit->getVal();
    return true;
}

bool QzUiMainStoryGroup::setAbsoluteHeight(double height) {
    auto* edit = zeva::ui::groups::child<QzUiDistEdit>(*this, mHeightId);
    if (!edit) return false;
    edit->setVal(height);
    return true;
}

bool QzUiMainStoryGroup::setMultiSelectOnChild(unsigned int id) {
    QzUiAbstractProperty* child = getProperty(id);
    if (!child) return false;
    child->setMultiSelect();
    setMultiSelect();
    return true;
}

void QzUiMainStoryGroup::setStoryData(const QzDbData& data) {
    setConnectToStory(data.connected());
    auto* bottomElevation = zeva::ui::groups::child<QzUiDistPrecStatic>(*this, mBottomElevationId);
    auto* topElevation = zeva::ui::groups::child<QzUiDistPrecStatic>(*this, mTopElevationId);
    auto* bottomLevel = zeva::ui::groups::child<QzUiStringStatic>(*this, mBottomLevelId);
    auto* topLevel = zeva::ui::groups::child<QzUiStringStatic>(*this, mTopLevelId);
    double bottom = 0, top = 0;
    QelRmCString bottomName, topName;
    data.storyConnectionInfo(bottom, bottomName, top, topName);
    if (bottomElevation && topElevation && bottomLevel && topLevel) {
        bottomElevation->setVal(bottom);
        bottomLevel->setVal(CString(bottomName.GetString()));
        topElevation->setVal(top);
        topLevel->setVal(CString(topName.GetString()));
    }
    if (bottom == top) mInvalidStory = true;
}

bool QzUiMainStoryGroup::getStoryData(QzDbData& data) {
    auto* bottomElevation = zeva::ui::groups::child<QzUiDistPrecStatic>(*this, mBottomElevationId);
    auto* topElevation = zeva::ui::groups::child<QzUiDistPrecStatic>(*this, mTopElevationId);
    auto* bottomLevel = zeva::ui::groups::child<QzUiStringStatic>(*this, mBottomLevelId);
    auto* topLevel = zeva::ui::groups::child<QzUiStringStatic>(*this, mTopLevelId);
    if (mInvalidStory || !bottomElevation || !topElevation || !bottomLevel || !topLevel) return false;
    data.setStoryConnectionInfo(bottomElevation->getVal(), QelRmCString(bottomLevel->getVal().GetString()),
                                topElevation->getVal(), QelRmCString(topLevel->getVal().GetString()));
    return true;
}

void QzUiMainStoryGroup::checkBoxChanged() {
    auto* top = zeva::ui::groups::child<QzUiDistEdit>(*this, mTopOffsetId);
    auto* bottom = zeva::ui::groups::child<QzUiDistEdit>(*this, mBottomOffsetId);
    auto* box = zeva::ui::groups::child<QzUiButton>(*this, mConnectId);
    if (!top || !bottom || !box) return;
    const bool connected = box->getVal() == 1;
    if (top->GetSafeHwnd()) top->EnableWindow(connected);
    if (bottom->GetSafeHwnd()) bottom->EnableWindow(connected);
    if (auto* height = zeva::ui::groups::child<QzUiDistEdit>(*this, mHeightId))
        if (height->GetSafeHwnd()) height->EnableWindow(!connected);
}

void QzUiMainStoryGroup::setControlsValues() {
    auto* top = zeva::ui::groups::child<QzUiDistEdit>(*this, mTopOffsetId);
    auto* bottom = zeva::ui::groups::child<QzUiDistEdit>(*this, mBottomOffsetId);
    auto* height = zeva::ui::groups::child<QzUiDistEdit>(*this, mHeightId);
    auto* box = zeva::ui::groups::child<QzUiButton>(*this, mConnectId);
    if (!top || !bottom || !height || !box) return;
    auto* bottomElevation = zeva::ui::groups::child<QzUiDistPrecStatic>(*this, mBottomElevationId);
    auto* topElevation = zeva::ui::groups::child<QzUiDistPrecStatic>(*this, mTopElevationId);
    const bool both = bottomElevation && topElevation;
    const double bottomLevel = both ? bottomElevation->getVal() : 0.0;
    const double topLevel = both ? topElevation->getVal() : 0.0;
    if (box->getVal() == 1) height->setVal((topLevel + top->getVal()) - (bottomLevel + bottom->getVal()));
}

void QzUiMainStoryGroup::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child && child->getId() == mConnectId) checkBoxChanged();
    setControlsValues();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, 0);
}

void QzUiMainStoryGroup::exchangeData(CDataExchange* pDX) {
    QzUiCompositeProperty::exchangeData(pDX);
    if (!pDX->m_bSaveAndValidate) return;
    setControlsValues();
    auto* height = zeva::ui::groups::child<QzUiDistEdit>(*this, mHeightId);
    if (!height || !(height->getVal() < 0 || QzUiUtils::fuzzeq(height->getVal(), 0.0))) return;
    const unsigned int last = getLastModifiedChild();
    if (last != 0 && (last == mBottomOffsetId || last == mTopOffsetId)) pDX->PrepareCtrl(static_cast<int>(last));
    if (pDX->m_pDlgWnd && pDX->m_pDlgWnd->GetSafeHwnd())
        ::MessageBoxW(pDX->m_pDlgWnd->GetSafeHwnd(), zeva::ui::text(10431).GetString(),
                      zeva::ui::text(10503).GetString(), MB_OK | MB_ICONWARNING);
    pDX->Fail();
}

void QzUiMainStoryGroup::disableStoryControls() {
    for (unsigned int* id : {&mBottomElevationId, &mTopElevationId, &mBottomLevelId, &mTopLevelId}) {
        if (QzUiAbstractProperty* child = getProperty(*id)) {
            if (auto* window = dynamic_cast<CWnd*>(child); window && window->GetSafeHwnd()) {
                window->SetWindowText(L"");
                window->EnableWindow(FALSE);
            }
            (void)removeProperty(*id);
        }
        *id = 0;
    }
    setConnectToStory(false);
    if (auto* box = zeva::ui::groups::child<QzUiButton>(*this, mConnectId))
        if (box->GetSafeHwnd()) box->EnableWindow(FALSE);
}

bool QzUiMainStoryGroup::initialize() {
    if (mInvalidStory) disableStoryControls();
    checkBoxChanged();
    setControlsValues();
    return true;
}

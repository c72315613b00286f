/// \file The cut-plane and height-line pages of the display-properties sheets.
#include "ZevaPrioritiesUi/JnUiDispPropsPages.h"

#include "PageHelp.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiTransparentBitmap.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

const wchar_t* const kBitmapModule = L"ZevaPrioritiesUi";
const COLORREF kTransparent = RGB(192, 192, 192);
constexpr int kPicture = 1028;

// The other page's two lookups, made at each use: a kept pointer would outlive a priorities
// database that unloads.
ZevaIfPriorities* otherPageReadService() { return queryIfPriorities(); }
ZevaIfPriorities* otherPageWriteService() { return queryIfPriorities(); }

QzUiTransparentBitmap* makePicture(CWnd& page, unsigned int bitmap) {
    auto* picture = new QzUiTransparentBitmap(kPicture, bitmap, CString(kBitmapModule), kTransparent);
    if (CWnd* place = page.GetDlgItem(kPicture)) picture->SubclassWindow(place->GetSafeHwnd());
    return picture;
}

void ddxCheck(CDataExchange* dx, int id, bool& flag) {
    int state = flag ? 1 : 0;
    DDX_Check(dx, id, state);
    flag = state != 0;
}

} // namespace

// ---- cut plane ----------------------------------------------------------------------------

JnUiOtherPage::JnUiOtherPage(QelAppMox* app) : QelUiPpObject(app, 12063) {}

JnUiOtherPage::~JnUiOtherPage() {
    if (mPicture != nullptr && mPicture->m_hWnd != nullptr) mPicture->UnsubclassWindow();
    delete mPicture;
}

bool JnUiOtherPage::configurationCutPlane(double& height) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return false;
    const KvDbObjectId id = QelDispRepManager::currentConfiguration(db);
    if (id.isNull()) return false;
    KvDbObjectPointer<QelDbDispRepConfig> config(id, KvDb::kForRead);
    if (config.openStatus() != Korv::eOk) return false;
    height = config->cutPlaneHeight();
    return true;
}

void JnUiOtherPage::DoDataExchange(CDataExchange* dx) {
    QelUiPpObject::DoDataExchange(dx);
    ddxCheck(dx, 12186, mOverride);
    DDX_KvLength(dx, 12187, mHeightEdit, mHeight);
}

BOOL JnUiOtherPage::OnInitDialog() {
    const BOOL result = QelUiPpObject::OnInitDialog();
    if (mPicture == nullptr) mPicture = makePicture(*this, 12037);
    setHelpTopic(30063);
    CheckDlgButton(12186, mOverride ? BST_CHECKED : BST_UNCHECKED);
    enableHeight();
    return result;
}

void JnUiOtherPage::enableHeight() {
    if (CWnd* edit = GetDlgItem(12187)) edit->EnableWindow(mOverride ? TRUE : FALSE);
}

void JnUiOtherPage::readFromObject(KvDbObject* object) {
    ZevaIfPriorities* service = otherPageReadService();
    QelDbDispProps* props = QelDbDispProps::cast(object);
    if (service == nullptr || props == nullptr) return;
    service->overrideConfigCutPlane(props, mOverride);
    if (mOverride) service->cutPlaneHeight(props, mHeight);
    else (void)configurationCutPlane(mHeight);
}

void JnUiOtherPage::writeToObject(KvDbObject* object) {
    ZevaIfPriorities* service = otherPageWriteService();
    QelDbDispProps* props = QelDbDispProps::cast(object);
    if (service == nullptr || props == nullptr) return;
    service->setOverrideConfigCutPlane(props, mOverride);
    service->setCutPlaneHeight(props, mHeight);
}

BOOL JnUiOtherPage::showHelp() { return zeva::priorities::helpInOwnFile(*this); }

BOOL JnUiOtherPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == 12186 && HIWORD(wParam) == BN_CLICKED) {
        mOverride = IsDlgButtonChecked(12186) == BST_CHECKED;
        enableHeight();
        if (!mOverride) {
            // The configuration's height shows at once; what was typed before is given up.
            (void)configurationCutPlane(mHeight);
            mHeightEdit.SetValue(mHeight);
        }
        return TRUE;
    }
    if (id == IDHELP && HIWORD(wParam) == BN_CLICKED) return showHelp();
    return QelUiPpObject::OnCommand(wParam, lParam);
}

// ---- height lines -------------------------------------------------------------------------

JnUiHeightLinesPage::JnUiHeightLinesPage(QelAppMox* app) : QelUiPpObject(app, 12049) {}

JnUiHeightLinesPage::~JnUiHeightLinesPage() {
    if (mPicture != nullptr && mPicture->m_hWnd != nullptr) mPicture->UnsubclassWindow();
    delete mPicture;
}

unsigned int JnUiHeightLinesPage::pictureId() const { return mFromSlab ? 1001 : 12151; }

void JnUiHeightLinesPage::DoDataExchange(CDataExchange* dx) {
    QelUiPpObject::DoDataExchange(dx);
    DDX_KvLength(dx, 1025, mFirstEdit, mFirst);
    DDX_KvLength(dx, 1024, mSecondEdit, mSecond);
    ddxCheck(dx, 1003, mFromSlab);
}

BOOL JnUiHeightLinesPage::OnInitDialog() {
    const BOOL result = QelUiPpObject::OnInitDialog();
    if (mPicture == nullptr) mPicture = makePicture(*this, pictureId());
    CheckDlgButton(1003, mFromSlab ? BST_CHECKED : BST_UNCHECKED);
    showPicture();
    setHelpTopic(30049);
    return result;
}

void JnUiHeightLinesPage::showPicture() {
    if (mPicture != nullptr) mPicture->setBitmapId(pictureId(), CString(kBitmapModule), kTransparent);
}

void JnUiHeightLinesPage::readFromObject(KvDbObject* object) {
    JnDbRoofReprDataManager& manager = JnDbRoofReprDataManager::instance();
    mFirst = manager.getCutPlaneElevation(object);
    mSecond = manager.getSecondCutPlaneElevation(object);
    mFromSlab = manager.getElevationFromSlab(object);
}

void JnUiHeightLinesPage::writeToObject(KvDbObject* object) {
    JnDbRoofReprDataManager& manager = JnDbRoofReprDataManager::instance();
    manager.setCutPlaneElevation(object, mFirst);
    manager.setSecondCutPlaneElevation(object, mSecond);
    manager.setElevationFromSlab(object, mFromSlab);
}

BOOL JnUiHeightLinesPage::showHelp() { return zeva::priorities::helpInOwnFile(*this); }

BOOL JnUiHeightLinesPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (id == 1003 && HIWORD(wParam) == BN_CLICKED) {
        mFromSlab = IsDlgButtonChecked(1003) == BST_CHECKED;
        showPicture();
        return TRUE;
    }
    if (id == IDHELP && HIWORD(wParam) == BN_CLICKED) return showHelp();
    return QelUiPpObject::OnCommand(wParam, lParam);
}

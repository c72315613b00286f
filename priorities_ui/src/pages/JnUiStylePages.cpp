/// \file The priority pages of the style sheets.
#include "ZevaPrioritiesUi/JnUiStylePages.h"

#include "PageHelp.h"

#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaPrioritiesUi/ZevaUiAppPriorities.h"
#include "kvdb/KvDbObject.h"
#include "kvwin/user.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"

namespace {

constexpr int kMaxPriority = 10000;

// Looked up at each use: a kept pointer would outlive a priorities database that unloads.
ZevaIfPriorities* readService() { return queryIfPriorities(); }
ZevaIfPriorities* writeService() { return queryIfPriorities(); }

template <class T>
KvRxClass* classOf() {
    return T::desc();
}

} // namespace

JnUiStylePage::JnUiStylePage(QelAppMox* app, const Form& form) : QelUiPpObject(app, form.templateId), mForm(form) {}

bool JnUiStylePage::serves(const KvDbObject* object) const {
    return object != nullptr && object->isKindOf(mForm.styleClass());
}

void JnUiStylePage::DoDataExchange(CDataExchange* dx) {
    QelUiPpObject::DoDataExchange(dx);
    DDX_Text(dx, mForm.priorityEdit, mPriority);
    DDV_MinMaxInt(dx, mPriority, 0, kMaxPriority);
    // The combo's choice reaches the flag through its selection change.
    if (mForm.umbrellaCombo != 0) DDX_Control(dx, mForm.umbrellaCombo, mUmbrellaCombo);
}

BOOL JnUiStylePage::OnInitDialog() {
    const BOOL result = QelUiPpObject::OnInitDialog();
    setHelpTopic(mForm.helpTopic);
    if (mForm.umbrellaCombo != 0 && mUmbrellaCombo.m_hWnd != nullptr) {
        mUmbrellaCombo.ResetContent();
        mUmbrellaCombo.AddString(zeva::priorities::text(8003));
        mUmbrellaCombo.AddString(zeva::priorities::text(8004));
        mUmbrellaCombo.SetCurSel(mUmbrella ? 0 : 1);
    }
    return result;
}

void JnUiStylePage::readFromObject(KvDbObject* object) {
    ZevaIfPriorities* service = readService();
    if (service == nullptr || !serves(object)) return;
    mPriority = service->objPriority(object);
    if (mForm.umbrellaCombo != 0) mUmbrella = service->hasUmbrella(object);
}

void JnUiStylePage::writeToObject(KvDbObject* object) {
    ZevaIfPriorities* service = writeService();
    if (service == nullptr || !serves(object)) return;
    (void)service->setObjPriority(object, static_cast<unsigned short>(mPriority));
    if (mForm.umbrellaCombo != 0) (void)service->setHasUmbrella(object, mUmbrella);
}

BOOL JnUiStylePage::showHelp() { return zeva::priorities::helpInOwnFile(*this); }

BOOL JnUiStylePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (mForm.umbrellaCombo != 0 && id == mForm.umbrellaCombo && code == CBN_SELCHANGE) {
        mUmbrella = mUmbrellaCombo.GetCurSel() == 0;
        return TRUE;
    }
    if (id == IDHELP && code == BN_CLICKED) return showHelp();
    return QelUiPpObject::OnCommand(wParam, lParam);
}

JnUiMassElemStylePage::JnUiMassElemStylePage(QelAppMox* app)
    : JnUiStylePage(app, {&classOf<QelDbMassElemStyle>, 12035, 30035, 12177, 12178}) {}
JnUiRoofSlabStylePage::JnUiRoofSlabStylePage(QelAppMox* app)
    : JnUiStylePage(app, {&classOf<QelDbRoofSlabStyle>, 12030, 30030, 12184, 12185}) {}
JnUiSlabStylePage::JnUiSlabStylePage(QelAppMox* app)
    : JnUiStylePage(app, {&classOf<QelDbSlabStyle>, 12034, 30034, 12181, 12182}) {}
JnUiStairStylePage::JnUiStairStylePage(QelAppMox* app)
    : JnUiStylePage(app, {&classOf<QelDbStairStyle>, 12032, 30032, 12183, 0}) {}
JnUiStructStylePage::JnUiStructStylePage(QelAppMox* app)
    : JnUiStylePage(app, {&classOf<QelsDbMemberStyle>, 12031, 30031, 12179, 0}) {}
JnUiWallStylePage::JnUiWallStylePage(QelAppMox* app)
    : JnUiStylePage(app, {&classOf<QelDbWallStyle>, 12033, 30033, 1003, 0}) {}

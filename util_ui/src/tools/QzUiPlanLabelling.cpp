/// \file Plan labelling and its colour reactor. Every table, record and text opened here is
/// closed on every path, also when a style step fails half way through the texts.
#include "ZevaUtilUi/QzUiPlanLabelling.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaUtilUi/ZevaUtilUiStatus.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "commands/ZevaUtilUiModule.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvwin/user.h"
#include "qelarch/ZevaDbVarsUtil.h"
#include "qelbase/QelUiSelection.h"

namespace {

constexpr const wchar_t* kLabelCommand = L"ZEVA_2D_PLT";

std::unique_ptr<QzUiPlanLabelling>& labellingHolder() {
    static std::unique_ptr<QzUiPlanLabelling> holder;
    return holder;
}

KvDbDatabase* labellingDb() { return kvdbHostApplicationServices()->workingDatabase(); }

bool isLabellingCommand(const wchar_t* name) {
    if (name == nullptr) return false;
    if (_wcsicmp(name, kLabelCommand) == 0) return true;
    const CString local = zeva::utilui::text(7027);
    return !local.IsEmpty() && _wcsicmp(name, local.GetString()) == 0;
}

bool labellingRuns() {
    const std::vector<std::wstring>& active = KvEdCommandStack::instance().activeCommands();
    return std::any_of(active.begin(), active.end(),
                       [](const std::wstring& c) { return isLabellingCommand(c.c_str()); });
}

int setTextVar(const wchar_t* name, const wchar_t* value) {
    resbuf rb;
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(value);
    rb.rbnext = nullptr;
    return kvedSetVar(name, &rb);
}

} // namespace

// ---- reactor ---------------------------------------------------------------------------------

std::wstring QzUiTextCmdReactor::colorText(const KvCmColor& color) {
    switch (color.colorMethod()) {
    case KvCmEntityColor::kByACI: return std::to_wstring(color.colorIndex());
    case KvCmEntityColor::kByLayer: return L"BYLAYER";
    case KvCmEntityColor::kByBlock: return L"BYBLOCK";
    default: break;
    }
    wchar_t rgb[20] = {0};
    std::swprintf(rgb, 20, L"RGB:%d,%d,%d", color.red(), color.green(), color.blue());
    return rgb;
}

void QzUiTextCmdReactor::commandWillStart(const wchar_t* cmdStr) {
    if (isLabellingCommand(cmdStr)) {
        mArmed = true;
        return;
    }
    if (!mArmed || cmdStr == nullptr) return;
    if (std::wcscmp(cmdStr, L"TEXT") != 0 && std::wcscmp(cmdStr, L"DTEXT") != 0 && std::wcscmp(cmdStr, L"MTEXT") != 0)
        return;
    resbuf old;
    old.restype = RTNONE;
    const bool read = kvedGetVar(L"CECOLOR", &old) == RTNORM && old.restype == RTSTR;
    (void)setTextVar(L"CECOLOR", colorText(mColor).c_str()); // a valid colour text is never refused
    if (read) {
        mSavedColor = old.resval.rstring ? old.resval.rstring : L"";
        mHasSaved = true;
        kvutDelString(old.resval.rstring);
    }
    mArmed = false;
}

void QzUiTextCmdReactor::commandEnded(const wchar_t* cmdStr) {
    if (!isLabellingCommand(cmdStr)) return;
    (void)setTextVar(L"CECOLOR", mHasSaved ? mSavedColor.c_str() : L"BYLAYER"); // saved from CECOLOR itself
    mArmed = false;
}

// ---- tool ------------------------------------------------------------------------------------

QzUiPlanLabelling& QzUiPlanLabelling::instance() {
    std::unique_ptr<QzUiPlanLabelling>& holder = labellingHolder();
    if (!holder) holder = std::make_unique<QzUiPlanLabelling>();
    return *holder;
}

void QzUiPlanLabelling::releaseInstance() { labellingHolder().reset(); }

// The reactor starts armed only inside the labelling command, whose start it could not hear; a
// tool first made by the modify command must not colour the user's own text commands.
QzUiPlanLabelling::QzUiPlanLabelling()
    : mSettings(std::make_unique<QzUiTextToolData>()), mReactor(std::make_unique<QzUiTextCmdReactor>(labellingRuns())) {
    ZevaUiApp::registerEditorReactor(mReactor.get());
}

// The reactor is withdrawn before it goes, so no event reaches a deleted reactor.
QzUiPlanLabelling::~QzUiPlanLabelling() { ZevaUiApp::unregisterEditorReactor(mReactor.get()); }

void QzUiPlanLabelling::label() {
    QzUiTextToolDlg dialog(zeva::utilui::kModuleName, QzUiTextToolDlg::kLabelTemplate, QzUiTextToolDlg::kLabelLayout,
                           mSettings.get(), kvedGetKorvFrame());
    dialog.setData();
    mSettings->setApplyAll(true);
    if (dialog.DoModal() != IDOK) return;
    dialog.getData();
    mReactor->setColor(mSettings->color());
    mTextHeight = computeTextHeight(0);
    switch (mSettings->action()) {
    case QzUiTextToolData::kMText: (void)startTextCommand(L"_.MTEXT"); break;
    case QzUiTextToolData::kDText: (void)startTextCommand(L"_.DTEXT"); break;
    case QzUiTextToolData::kText: (void)startTextCommand(L"_TEXT"); break;
    default: break;
    }
}

void QzUiPlanLabelling::modify() {
    QzUiTextToolDlg dialog(zeva::utilui::kModuleName, QzUiTextToolDlg::kModifyTemplate, QzUiTextToolDlg::kModifyLayout,
                           mSettings.get(), kvedGetKorvFrame());
    dialog.setData();
    mSettings->setApplyAll(false);
    if (dialog.DoModal() != IDOK) return;
    dialog.getData();
    mTextHeight = computeTextHeight(0);
    if (mSettings->action() == QzUiTextToolData::kModify) (void)modifyTexts();
}

double QzUiPlanLabelling::computeTextHeight(double height) const {
    if (height != 0) return height * mSettings->sourceScale() / mSettings->scale();
    const double scale = mSettings->applyTargetScale() ? mSettings->scale() : mSettings->sourceScale();
    double metres = mSettings->height() / (scale * 100.0);
    KvDbDatabase* db = labellingDb();
    switch (db ? QzDbUtils::dwgUnitCode(db) : 2) {
    case 25: return metres * 1000.0;
    case 2: return metres;
    case 24: return metres * 100.0;
    case 31: return metres * 39.3701;
    default: QzDbUtils::transfFromMetersInDWGUnit(metres); return metres;
    }
}

Korv::ErrorStatus QzUiPlanLabelling::startTextCommand(const wchar_t* command) {
    if (Korv::ErrorStatus es = ensureTextStyle(KvDbObjectId()); es != Korv::eOk) return es;
    resbuf* tokens = kvutBuildList(RTSTR, command, RTSTR, L"\\", RTSTR, L"\\", 0);
    const int result = kvedCommandS(tokens);
    kvutRelRb(tokens);
    return result == RTNORM ? Korv::eOk : ZevaUtilUi::eLabelFailed;
}

Korv::ErrorStatus QzUiPlanLabelling::ensureTextStyle(KvDbObjectId id) {
    KvDbDatabase* db = labellingDb();
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbTextStyleTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getTextStyleTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    std::wstring name;
    KvDbTextStyleTableRecord* record = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    if (id.isNull()) {
        wchar_t made[32] = {0};
        std::swprintf(made, 32, L"userstyle_%d", static_cast<int>(nextUserStyleNumber()));
        name = made;
        KvDbSymbolTableRecord* found = nullptr;
        es = table->getAt(name.c_str(), found, KvDb::kForWrite);
        if (es == Korv::eOk && (record = KvDbTextStyleTableRecord::cast(found)) == nullptr) found->close();
    } else {
        es = kvdbOpenObject(record, id, KvDb::kForWrite);
    }
    if (es != Korv::eOk || record == nullptr) {
        if (es != Korv::eKeyAbsent) {
            table->close();
            return es != Korv::eOk ? es : Korv::eWrongClass;
        }
        auto* fresh = new KvDbTextStyleTableRecord();
        if (es = configureTextStyle(fresh, name.c_str(), true); es != Korv::eOk) {
            delete fresh;
            table->close();
            return es;
        }
        if (es = table->upgradeOpen(); es != Korv::eOk) {
            delete fresh;
            table->close();
            return es;
        }
        if (es = table->add(fresh); es != Korv::eOk) {
            delete fresh;
            table->close();
            return es;
        }
        mStyleId = fresh->objectId();
        fresh->close();
    } else {
        const wchar_t* own = nullptr;
        if (record->getName(own) == Korv::eOk && own != nullptr) name = own;
        es = configureTextStyle(record, name.c_str(), false);
        mStyleId = record->objectId();
        record->close();
        if (es != Korv::eOk) {
            table->close();
            return es;
        }
    }
    table->close();
    (void)setTextVar(L"TEXTSTYLE", name.c_str()); // the style was just written into the table
    resbuf size;
    size.restype = RTREAL;
    size.resval.rreal = mTextHeight;
    size.rbnext = nullptr;
    (void)kvedSetVar(L"TEXTSIZE", &size); // a real is always taken
    return Korv::eOk;
}

Korv::ErrorStatus QzUiPlanLabelling::configureTextStyle(KvDbTextStyleTableRecord* record, const wchar_t* name,
                                                        bool isNew) {
    if (isNew) {
        if (Korv::ErrorStatus es = record->setName(name); es != Korv::eOk) return es;
        record->setObliquingAngle(0);
        record->setIsShapeFile(false);
        record->setIsVertical(false);
    }
    if (mSettings->applyWidthFactor()) record->setXScale(mSettings->widthFactor());
    std::wstring typeface;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    if (Korv::ErrorStatus es = record->font(typeface, bold, italic, charset, pitch); es != Korv::eOk) return es;
    if (mSettings->applyFontStyle()) {
        const int style = mSettings->fontStyle();
        bold = style == 1 || style == 3;
        italic = style == 2 || style == 3;
    }
    if (mSettings->applyFont()) typeface = std::wstring(mSettings->fontName().GetString()).substr(0, 254);
    if (Korv::ErrorStatus es = record->setFont(typeface.c_str(), bold, italic, 0, 1); es != Korv::eOk) return es;
    record->setTextSize(mTextHeight);
    return Korv::eOk;
}

Korv::ErrorStatus QzUiPlanLabelling::modifyTexts() {
    KvDbDatabase* db = labellingDb();
    if (db == nullptr) return ZevaUtilUi::eLabelFailed;
    const QzUiSelectionText::InForce selectionTexts;
    QelUiSelectionPrompt prompt(zeva::utilui::text(1034).GetString(), {KvDbText::desc(), KvDbMText::desc()});
    KvDbObjectIdArray ids;
    const int answer = prompt.run();
    if (answer == QelUiPrompt::kValid) {
        ids = prompt.ids();
    } else if (answer == QelUiPrompt::kEmpty) {
        KvDbBlockTableRecord* model = nullptr;
        if (kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return ZevaUtilUi::eLabelFailed;
        KvDbBlockTableRecordIterator* raw = nullptr;
        if (model->newIterator(raw) == Korv::eOk) {
            std::unique_ptr<KvDbBlockTableRecordIterator> it(raw);
            for (; !it->done(); it->step()) {
                KvDbEntity* entity = nullptr;
                if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
                if ((entity->isA() == KvDbText::desc() || entity->isA() == KvDbMText::desc()) && !entity->isErased())
                    ids.append(entity->objectId());
                entity->close();
            }
        }
        model->close();
    } else {
        return ZevaUtilUi::eLabelFailed;
    }
    const bool h = mSettings->applyHeight(), t = mSettings->applyTargetScale(), s = mSettings->applySourceScale();
    Korv::ErrorStatus es = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        const bool single = entity->isA() == KvDbText::desc();
        const bool multi = entity->isA() == KvDbMText::desc();
        if (!single && !multi) {
            entity->close();
            continue;
        }
        auto* text = single ? static_cast<KvDbText*>(entity) : nullptr;
        auto* mtext = multi ? static_cast<KvDbMText*>(entity) : nullptr;
        const double own = single ? text->height() : mtext->textHeight();
        double height = own;
        if (h && (t || s)) {
            height = mTextHeight;
        } else if (!h && t && s) {
            height = mTextHeight = computeTextHeight(own);
        } else if (single) {
            mTextHeight = own;
        }
        if (height != own) es = single ? text->setHeight(height) : mtext->setTextHeight(height);
        if (mSettings->applyColor()) entity->setColor(mSettings->color(), true);
        if (single && mSettings->applyWidthFactor()) es = text->setWidthFactor(mSettings->widthFactor());
        const bool styleStep =
            mSettings->applyFont() || mSettings->applyFontStyle() || (multi && mSettings->applyWidthFactor());
        if (styleStep) {
            es = ensureTextStyle(single ? text->textStyle() : mtext->textStyle());
            if (es == Korv::eOk) es = single ? text->setTextStyle(mStyleId) : mtext->setTextStyle(mStyleId);
            if (es != Korv::eOk) {
                entity->close();
                return es;
            }
        }
        entity->close();
    }
    return es;
}

Korv::UInt16 QzUiPlanLabelling::nextUserStyleNumber() {
    ZevaDbVarsUtil* vars = ZevaDbVarsUtil::get(KvDb::kForWrite);
    if (vars == nullptr) return 0;
    const auto next = static_cast<Korv::UInt16>(vars->textStyleNo() + 1);
    vars->setTextStyleNo(next);
    vars->close();
    return next;
}

/// \file Command-line input shared by the plug-in's prompts and commands.
#include "JnUiAreasInput.h"

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvcore/KvEdUcs.h"

namespace zeva::areas {

KvGePoint3d convertPoint(const KvGePoint3d& point, int from, int to) {
    resbuf f = {}, t = {};
    f.restype = t.restype = RTSHORT;
    f.resval.rint = static_cast<short>(from);
    t.resval.rint = static_cast<short>(to);
    const ads_point in = {point.x, point.y, point.z};
    ads_point out = {point.x, point.y, point.z};
    if (kvedTrans(in, &f, &t, 0, out) != RTNORM) return point;
    return KvGePoint3d(out[0], out[1], out[2]);
}

KvArray<KvDbObjectId> selectObjects(unsigned promptId, const wchar_t* classes, bool* cancelled, const wchar_t* keywords,
                                    CString* keyword) {
    return selectObjects(text(promptId), classes, cancelled, keywords, keyword);
}

KvArray<KvDbObjectId> selectObjects(const CString& message, const wchar_t* classes, bool* cancelled,
                                    const wchar_t* keywords, CString* keyword) {
    KvArray<KvDbObjectId> ids;
    if (cancelled != nullptr) *cancelled = false;
    if (keyword != nullptr) keyword->Empty();
    kvutPrintf(L"\n");
    resbuf filter = {};
    filter.restype = 0;
    filter.resval.rstring = const_cast<wchar_t*>(classes);
    ads_name ss = {0, 0};
    if (keywords != nullptr) kvedInitGet(0, keywords);
    // The selection asks with the command's own prompt in place of the host's English one.
    const CString prompt = message + L": ";
    const wchar_t* prompts[2] = {prompt.GetString(), prompt.GetString()};
    const QzUiSelectionText::InForce selectionTexts;
    const int rc = kvedSSGet(L":$", prompts, nullptr, &filter, ss);
    if (rc == RTCAN && cancelled != nullptr) *cancelled = true;
    if (rc == RTKWORD && keyword != nullptr) {
        wchar_t word[512] = {0};
        if (kvedGetInput(word, 512) == RTNORM) *keyword = word;
    }
    if (rc != RTNORM) return ids;
    int32_t length = 0;
    if (kvedSSLength(ss, &length) == RTNORM) {
        for (int32_t i = 0; i < length; ++i) {
            ads_name e = {0, 0};
            KvDbObjectId id;
            if (kvedSSName(ss, i, e) == RTNORM && kvdbGetObjectId(id, e) == Korv::eOk) ids.append(id);
        }
    }
    kvedSSFree(ss);
    return ids;
}

int selectNested(const CString& message, const wchar_t* classes, std::vector<kvcore::NestedPick>& picks,
                 const wchar_t* keywords, CString* keyword) {
    if (keyword != nullptr) keyword->Empty();
    if (keywords != nullptr) kvedInitGet(0, keywords);
    const CString prompt = L"\n" + message + L": ";
    const QzUiSelectionText::InForce selectionTexts;
    const int rc = kvcore::getNestedSelection(prompt.GetString(), classes, picks);
    if (rc == RTKWORD && keyword != nullptr) {
        wchar_t word[512] = {0};
        if (kvedGetInput(word, 512) == RTNORM) *keyword = word;
    }
    return rc;
}

CString askKeyword(const CString& message, const std::vector<PromptKeyword>& words, int defaultIndex) {
    CString local, global, shown;
    for (size_t i = 0; i < words.size(); ++i) {
        const CString typed = QzUiUtils::formatStr4QelUiPr(words[i].local);
        local += typed + L" ";
        global += L" " + words[i].global;
        shown += (i ? L"/" : L"") + typed;
    }
    const bool hasDefault = defaultIndex >= 0 && static_cast<size_t>(defaultIndex) < words.size();
    const CString prompt =
        L"\n" + message + L" [" + shown + L"]" +
        (hasDefault ? L" <" + QzUiUtils::formatStr4QelUiPr(words[static_cast<size_t>(defaultIndex)].local) + L">"
                    : CString()) +
        L": ";
    const CString list = local + L"_" + global;
    for (;;) {
        kvedInitGet(0, list.GetString());
        wchar_t answer[512] = {0};
        const int rc = kvedGetKword(prompt.GetString(), answer, 512);
        if (rc == RTCAN) return CString();
        if (rc == RTNONE) {
            if (hasDefault) return words[static_cast<size_t>(defaultIndex)].global;
            continue;
        }
        if (rc == RTNORM && answer[0] != 0) return CString(answer);
    }
}

void runPromptCommand(const std::function<void()>& prompt, QzDbDispPropsManager& tree) {
    if (!JnUiCmdAreas::editGuard()) return;
    ZevaDbAppQuantities::readPrefixFromReg();
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    (void)layers.unlockAllLayers(true);
    // The prompt is destroyed (saving its settings) before an exception is reported.
    JnUiCmdAreas::runCaught(prompt);
    (void)layers.unlockAllLayers(false);
    tree.createDisplayPropsTree();
}

bool askPlanPoint(unsigned messageId, KvGePoint2d& point) {
    const CString prompt = L"\n" + text(messageId) + L": ";
    for (;;) {
        ads_point p = {0, 0, 0};
        const int rc = kvedGetPoint(nullptr, prompt.GetString(), p);
        if (rc == RTCAN) return false;
        if (rc != RTNORM) continue;
        const KvGePoint3d w = userToWorld(KvGePoint3d(p[0], p[1], p[2]));
        point = KvGePoint2d(w.x, w.y);
        return true;
    }
}

void ensureSortents() {
    resbuf rb = {};
    if (kvedGetVar(L"SORTENTS", &rb) != RTNORM || rb.restype != RTSHORT) return;
    const int value = rb.resval.rint;
    if ((value & 127) == 127) return;
    resbuf set = {};
    set.restype = RTSHORT;
    set.resval.rint = static_cast<short>(value | 127);
    (void)kvedSetVar(L"SORTENTS", &set);
}

QzArray<KvDbHandle> referencePathOf(const kvcore::NestedPick& pick) {
    QzArray<KvDbHandle> path;
    if (pick.nesting != 2) return path;
    for (const KvDbObjectId& container : pick.containers) path.Add(container.handle());
    return path;
}

KvGeMatrix3d referenceTransformationOf(const kvcore::NestedPick& pick) {
    if (pick.nesting != 2 || pick.containers.empty()) return KvGeMatrix3d();
    QzArray<KvDbHandle> outer;
    for (size_t i = 0; i + 1 < pick.containers.size(); ++i) outer.Add(pick.containers[i].handle());
    const QzArray<xref>& references = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = 0; i < references.GetSize(); ++i)
        if (references[i].refId == pick.containers.back() && references[i].path == outer) return references[i].mat;
    return KvGeMatrix3d();
}

} // namespace zeva::areas

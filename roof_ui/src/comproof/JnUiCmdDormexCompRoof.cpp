/// \file The composite-roof commands of the roof command group: two roofs joined
/// into one composite roof ("ZEVA_COMPROOF") and composite roofs converted into
/// roof slabs ("ZEVA_COMPROOF_CONVERT").
#include <vector>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "kvbase/strings.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelUiPrompts.h"

namespace {

using zeva::roofui::text;

const wchar_t* const kYesKeyword = L"ZEVA_ROO_YES_KW";
const wchar_t* const kNoKeyword = L"ZEVA_ROO_NO_KW";

// A host roof always serves; a mass element only when it is a composite roof.
bool isRoofOrCompositeRoof(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const QelDbMassElem* mass = QelDbMassElem::cast(object);
    const bool accepted = mass == nullptr || QzDbDefinesManager::isComplexRoof(mass, false, true, true);
    object->close();
    return accepted;
}

// Asks until a roof or composite roof other than `taken` is given; false when cancelled.
// Joining a roof with itself would erase it twice, so the same roof again is refused.
template <class Prompt>
bool pickRoof(Prompt& prompt, const KvDbObjectId& taken, KvDbObjectId& roof) {
    for (;;) {
        const int rc = prompt.run();
        if (rc == QelUiPrompt::kCancel) return false;
        if (rc == QelUiPrompt::kEmpty) {
            kvutPrintf(L"%s\n", text(4004).GetString());
            kvedAnswerRefused(text(4004).GetString()); // asked again: a script's Enter ends the run here
            continue;
        }
        if (rc != QelUiPrompt::kValid) continue;
        if (prompt.id() != taken && isRoofOrCompositeRoof(prompt.id())) {
            roof = prompt.id();
            return true;
        }
        kvutPrintf(L"%s\n", text(4003).GetString());
        kvedAnswerRefused(text(4003).GetString()); // not a roof, or the first one again
    }
}

void setHighlight(const KvDbObjectIdArray& ids, bool on) {
    for (int i = 0; i < ids.length(); ++i) {
        ads_name name = {0, 0};
        if (kvdbGetAdsName(name, ids[i]) == Korv::eOk) (void)kvedRedraw(name, on ? 3 : 4);
    }
}

void highlight(const KvDbObjectId& id, bool on) {
    KvDbObjectIdArray one;
    one.append(id);
    setHighlight(one, on);
}

// The style the user names at the prompt; false when cancelled ("?" lists the styles).
bool askRoofSlabStyle(KvDbObjectId& styleId) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    KvRxClass* styleClass = QelDbRoofSlabStyle::desc();
    // The drawing's default style is its standard one, made as every style dictionary's
    // standard entry when the drawing has none yet.
    KvDbObjectId standardId;
    QelDict dictionary(qelarch::styleDictionaryName(styleClass), styleClass, styleClass, true, db);
    if (dictionary.openDictionary() == Korv::eOk) standardId = dictionary.standardEntryId();
    CString standardName;
    const bool withDefault = styles.getStyleName(styleClass, standardId, standardName, db) && !standardName.IsEmpty();
    QelUiStringPrompt prompt((text(1016) + (withDefault ? L" [?]" : L" [?]: ")).GetString(), true);
    if (withDefault) prompt.setDefault(standardName.GetString());
    for (;;) {
        const int rc = prompt.run();
        if (rc == QelUiPrompt::kCancel) return false;
        if (rc != QelUiPrompt::kValid) continue;
        const CString answer(prompt.value().c_str());
        if (styles.getStyleId(styleClass, answer, styleId, db) && !styleId.isNull()) return true;
        if (answer == L"?") {
            QzArray<CString> names;
            // A drawing without the style dictionary lists no names.
            (void)styles.getStyleNames(styleClass, names, db);
            kvutPrintf(L"%s\n", text(1017).GetString());
            for (INT_PTR i = 0; i < names.GetSize(); ++i) kvutPrintf(L"%s\n", names[i].GetString());
            continue;
        }
        // A style the drawing does not hold is asked for again: a script's name ends the run here.
        CString message;
        message.Format(text(4014).GetString(), answer.GetString());
        kvutPrintf(L"%s\n", message.GetString());
        kvedAnswerRefused(message.GetString());
    }
}

// Erases a roof the command has replaced (by the joined roof or by its slabs); the first
// status of a roof that stays is kept in `firstFailure`.
void eraseReplaced(const KvDbObjectId& id, Korv::ErrorStatus& firstFailure) {
    KvDbObject* roof = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(roof, id, KvDb::kForWrite);
    if (es == Korv::eOk) {
        es = roof->erase();
        roof->close();
    }
    if (es != Korv::eOk && firstFailure == Korv::eOk) firstFailure = es;
}

// A replaced roof left in the drawing stands beside what replaced it: the user is told, and a
// script run counts the command as refused.
void reportUnerased(Korv::ErrorStatus firstFailure) {
    if (firstFailure == Korv::eOk) return;
    CString message;
    message.Format(text(4049).GetString(), static_cast<int>(firstFailure), QelResMgr::statusText(firstFailure));
    kv::reportCommandRefused(message.GetString());
}

} // namespace

void JnUiCmdDormex::compRoof() {
    const std::vector<KvRxClass*> roofClasses = {QelDbRoof::desc(), QelDbMassElem::desc()};
    QelUiEntityPrompt firstPrompt(text(1009).GetString(), roofClasses);
    const QzUiSelectionText::InForce selectionTexts;
    KvDbObjectId first;
    if (!pickRoof(firstPrompt, KvDbObjectId(), first)) return;
    QelUiSingleEntityPrompt secondPrompt(text(1010).GetString(), roofClasses);
    KvDbObjectId second;
    if (!pickRoof(secondPrompt, first, second)) return;

    JnDbCompRoofManager& manager = JnDbCompRoofManager::instance();
    QelDbMassElem* element = nullptr;
    (void)manager.createEntity(element);
    if (element == nullptr) return;
    zeva::roofui::putOnKeyLayer(element, zeva::roofui::kCompositeRoofLayerKey);
    KvDbObjectId joined;
    if (!zeva::roofui::appendToCurrentSpace(element, joined)) {
        delete element;
        return;
    }
    const int status = manager.completeRoof(element, first, second);
    if (status != 0) zeva::eraseOpened(element);
    element->close();
    if (status != 0) {
        // Nothing joined, both roofs stay: a script's run ends here.
        zeva::roofui::failFreeform(status);
        return;
    }

    KvArray<KvDbObjectId> sources;
    sources.append(first);
    sources.append(second);
    KvArray<KvDbObjectId> targets;
    targets.append(joined);
    (void)manager.transferAnchoredObjects(sources, targets);
    // The joined roof replaces both: a source that does not open for write stays in the drawing
    // beside it, which the user is told.
    Korv::ErrorStatus unerased = Korv::eOk;
    for (const KvDbObjectId& id : {first, second}) eraseReplaced(id, unerased);
    reportUnerased(unerased);
}

void JnUiCmdDormex::compRoofConvert() {
    const QzUiSelectionText::InForce selectionTexts;
    QelUiSelectionPrompt selection(text(1014).GetString(), {QelDbMassElem::desc()});
    for (;;) {
        const int rc = selection.run();
        if (rc == QelUiPrompt::kCancel) return;
        if (rc == QelUiPrompt::kValid) break;
    }
    const KvDbObjectIdArray ids = selection.ids();
    setHighlight(ids, true);

    QelUiKeywordList keywords(L"ZevaRoofUi");
    keywords.add(2007, kYesKeyword);
    keywords.add(2008, kNoKeyword);
    QelUiKeywordPrompt erasePrompt(text(1015).GetString());
    keywords.addTo(erasePrompt);
    erasePrompt.setDefault(kNoKeyword);
    for (;;) {
        const int rc = erasePrompt.run();
        if (rc == QelUiPrompt::kCancel) {
            setHighlight(ids, false);
            return;
        }
        if (rc == QelUiPrompt::kValid) break;
    }
    const bool eraseConverted = erasePrompt.keyword() == kYesKeyword;

    KvDbObjectId styleId;
    if (!askRoofSlabStyle(styleId)) {
        setHighlight(ids, false);
        return;
    }

    // A roof slab outside the drawing stands in as the template when the layer must be made.
    auto* slabTemplate = new QelDbRoofSlab();
    slabTemplate->setDatabaseDefaults(kvdbHostApplicationServices()->workingDatabase());
    const KvDbObjectId layerId = zeva::roofui::keyLayerId(zeva::roofui::kRoofSlabLayerKey, slabTemplate);
    delete slabTemplate;

    JnDbCompRoofManager& manager = JnDbCompRoofManager::instance();
    Korv::ErrorStatus unerased = Korv::eOk;
    // A composite roof that could not be converted fails the command; an element that is none
    // is passed over with its message, and fails it only when nothing was converted at all.
    CString failure, passedOver;
    bool converted = false;
    const auto leftAsItWas = [](CString& first, const CString& message) {
        kvutPrintf(L"%s\n", message.GetString());
        if (first.IsEmpty()) first = message;
    };
    for (int i = 0; i < ids.length(); ++i) {
        // Erased or kept, nothing stays highlighted after the command.
        highlight(ids[i], false);
        QelDbMassElem* element = nullptr;
        if (kvdbOpenObject(element, ids[i], KvDb::kForRead) != Korv::eOk) {
            leftAsItWas(passedOver, text(4013));
            continue;
        }
        // Only composite roofs are converted: another mass element would be taken apart
        // into slabs (and erased with Yes) although it is no roof.
        if (!QzDbDefinesManager::isComplexRoof(element, false, true, true)) {
            leftAsItWas(passedOver, text(4003));
            element->close();
            continue;
        }
        const Korv::ErrorStatus status = manager.convertComplexRoof(element, styleId, layerId);
        if (status != Korv::eOk) {
            CString message;
            message.Format(text(4047).GetString(), static_cast<int>(status));
            leftAsItWas(failure, message);
        }
        element->close();
        converted = converted || status == Korv::eOk;
        if (status == Korv::eOk && eraseConverted) eraseReplaced(ids[i], unerased);
    }
    reportUnerased(unerased);
    // A script's run ends here (the others are converted all the same).
    if (failure.IsEmpty() && !converted) failure = passedOver;
    if (!failure.IsEmpty()) kvedCommandFailed(failure.GetString());
}

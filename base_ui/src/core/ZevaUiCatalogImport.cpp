// A drawing just made from a template takes the styles of the style catalogue
// that it lacks: the system's own style kinds first, then the host's styles the
// loaded feature modules work with. Nothing the drawing already has is touched.
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "ZevaBaseDb/ZevaIfWindow.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUiModule.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbObject.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelUnit.h"
#include "qelproject/QelPropertySets.h"

namespace {

// The system's own style dictionaries, in import order; a class whose module is
// not loaded is not registered and is skipped.
const wchar_t* const kSystemDictionaries[] = {
    L"ZevaDictAreaRoomStyle",   L"ZevaDictAreaRoomGroupStyle", L"ZevaDictAreaFloorStyle",  L"ZevaDictSelection",
    L"ZevaDictBuildPartsRange", L"ZevaDictRoomRange",          L"ZevaDictRoomCalculation", L"ZevaDictQntBpCalculation",
    L"ZevaDictSymLineStyle",    L"ZevaDictExtMaterialStyle",   L"ZevaDictExtMatSelection", L"ZevaDictShadowStyle",
};

struct HostKind {
    const KvRxClass* cls;
    const wchar_t* filter; // empty: every style; else a name prefix or an xrecord key
};

// Looked up on every import: a cached service would outlive the module that offers it.
bool windowService() { return zevaQueryService<ZevaIfWindow>(L"ZevaDbVarsWindow") != nullptr; }
bool roofService() { return zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof") != nullptr; }
bool areasService() { return zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities") != nullptr; }

std::vector<HostKind> hostKinds() {
    const bool window = windowService();
    std::vector<HostKind> kinds;
    if (window) kinds.push_back({QelDbDoorStyle::desc(), L""});
    if (window || roofService()) kinds.push_back({QelDbWindowStyle::desc(), L""});
    if (window) {
        kinds.push_back({QelDbWindowAssemblyStyle::desc(), L"QZ_DB_ASSEMBLY_PARAMETRIC_STYLE"});
        kinds.push_back({QelsDbMemberStyle::desc(), L"ZINTARELX2000_PROPS"});
    }
    if (areasService()) {
        // The areas module ships its material and property-set definitions under its own prefix.
        kinds.push_back({QelDbMaterialDef::desc(), L"Trelvo"});
        kinds.push_back({QelDbPropertySetDef::desc(), L"Trelvo"});
    }
    return kinds;
}

bool passesFilter(const std::wstring& name, KvDbObjectId id, const wchar_t* filter) {
    if (filter == nullptr || *filter == L'\0') return true;
    if (name.compare(0, std::wcslen(filter), filter) == 0) return true;
    return QzVoDRecordManager::instance().hasXRecord(id, filter);
}

// Clones the side drawing's entries of `cls` that the target lacks into the
// target's dictionary; cloned framework records are remembered for scaling.
void importKind(const KvRxClass* cls, const wchar_t* filter, KvDbDatabase* side, KvDbDatabase* target, bool scale,
                KvDbObjectIdArray& toScale) {
    if (cls == nullptr) return;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    std::unique_ptr<QelDict> from(styles.getStyleDictionary(cls, side));
    std::unique_ptr<QelDict> to(styles.getStyleDictionary(cls, target));
    if (!from || !to || !from->isPresent()) return;
    std::vector<std::wstring> sideNames;
    KvDbObjectIdArray sideIds;
    if (from->getNameList(sideNames, sideIds) != Korv::eOk) return;
    KvDbObjectIdArray collected;
    for (size_t i = 0; i < sideNames.size(); ++i) {
        if (to->has(sideNames[i].c_str())) continue;
        if (passesFilter(sideNames[i], sideIds[static_cast<int>(i)], filter))
            collected.append(sideIds[static_cast<int>(i)]);
    }
    if (collected.length() == 0) return;
    KvDbObjectId destDict;
    if (to->dictionaryId(destDict, true) != Korv::eOk) return;
    KvDbIdMapping map;
    if (map.setDestDb(target) != Korv::eOk) return;
    if (target->wblockCloneObjects(collected, destDict, map, KvDb::kDrcIgnore, false) != Korv::eOk) return;
    if (!scale) return;
    for (const auto& entry : map.pairs()) {
        const KvDbIdPair& pair = entry.second;
        if (!pair.isCloned() || pair.value().isNull() || toScale.contains(pair.value())) continue;
        KvDbObjectPointer<QelDbDictRecord> record(pair.value(), KvDb::kForRead);
        if (record.openStatus() == Korv::eOk) toScale.append(pair.value());
    }
}

} // namespace

namespace zeva::ui {

void importCatalogStyles(KvDbDatabase* target) {
    if (target == nullptr) return;
    CString catalog;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    if (!styles.getCatalogPath(catalog)) return;
    KvDbDatabase* read = nullptr;
    bool ok = false;
    try {
        ok = QzDbEntityUtils::readDrawingFromFile(QelRmCString(catalog.GetString()), read, true, 64);
    } catch (...) {
        ok = false;
    }
    std::unique_ptr<KvDbDatabase> side(read);
    if (!ok || !side) return;

    const int sideUnit = QelUnit::linearUnitOf(side.get());
    const int targetUnit = QelUnit::linearUnitOf(target);
    const bool scale = sideUnit != targetUnit;
    KvDbObjectIdArray toScale;
    for (const wchar_t* name : kSystemDictionaries) {
        KvRxClass* cls = kvrxFindKvRxClass(name);
        importKind(cls, L"", side.get(), target, scale, toScale);
    }
    for (const HostKind& kind : hostKinds()) importKind(kind.cls, kind.filter, side.get(), target, scale, toScale);

    if (!scale || toScale.length() == 0) return;
    const QelScaleInfo info(target, sideUnit, targetUnit);
    for (int i = 0; i < toScale.length(); ++i) {
        KvDbObjectPointer<QelDbDictRecord> record(toScale[i], KvDb::kForWrite);
        if (record.openStatus() != Korv::eOk) continue;
        (void)styles.scaleStyle(record->isA(), record.object(), info);
    }
}

} // namespace zeva::ui

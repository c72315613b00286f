// Sample module of the main job: the command QNTSETTINGS prints what the areas
// and quantities module keeps in the current drawing: the settings' precisions
// and area-classification edition, the nine dictionaries with their standard
// entries, and the story names offered (sorted). ROOMAT (KvDemoRoomContour.cpp) prints
// the room around a point. WALLPROPS (KvDemoPropSets.cpp) attaches property sets to
// two walls and prints the values the take-off reads of them.
#include <string>
#include <vector>

#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"

void kvDemoRoomAt();     // KvDemoRoomContour.cpp
void kvDemoRoomCreate(); // KvDemoAreaRooms.cpp
void kvDemoRoomAutoUpdate();
void kvDemoRoomList();
void kvDemoSampleStory();
void kvDemoRoomProtocolOff();
void kvDemoStoreCalculation(); // KvDemoQntCalculation.cpp
void kvDemoShowCalculations();
void kvDemoStoreXRefCalculation();
void kvDemoWallProps(); // KvDemoPropSets.cpp
void kvDemoRoomGroup(); // KvDemoRoomGroups.cpp
void kvDemoFloorArea(); // KvDemoRoomGroups.cpp
void kvDemoAreaEvaluation();
void kvDemoVolumeRoom();     // KvDemoVolumeRooms.cpp
void kvDemoStoreSelection(); // KvDemoTakeOff.cpp
void kvDemoShowSelection();

namespace {

const wchar_t* editionText(int type) {
    switch (type) {
    case 0: return L"DIN 277 (1987)";
    case 1: return L"DIN 277 (2005)";
    case 2: return L"DIN 277 (2016)";
    default: return L"unknown";
    }
}

template <class Dict>
void printDictionary(KvDbDatabase* db, KvDbObjectId (*getter)(KvDbDatabase*)) {
    const KvDbObjectId id = getter(db);
    Dict dict(db);
    std::wstring name;
    if (id.isNull() || dict.nameOf(id, name) != Korv::eOk) name = L"(none)";
    kvutPrintf(L"  %s: standard entry \"%s\"\n", Dict::dictionaryKey(), name.c_str());
}

void quantitySettings() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaDbVarsAreasQuantities* vars = db ? ZevaDbVarsAreasQuantities::get(KvDb::kForRead) : nullptr;
    if (vars == nullptr) {
        kvutPrintf(L"QNTSETTINGS: no settings in this drawing.\n");
        return;
    }
    kvutPrintf(L"Precisions: length %g, area %g, volume %g\n", vars->lengthPrecision(), vars->areaPrecision(),
               vars->volumePrecision());
    kvutPrintf(L"Area classification: %s\n", editionText(vars->collectionType()));
    vars->close();
    kvutPrintf(L"Dictionaries:\n");
    printDictionary<ZevaDictAreaRoomStyle>(db, &ZevaDictAreaRoomStyle::getStandardStyle);
    printDictionary<ZevaDictAreaRoomGroupStyle>(db, &ZevaDictAreaRoomGroupStyle::getStandardStyle);
    printDictionary<ZevaDictAreaFloorStyle>(db, &ZevaDictAreaFloorStyle::getStandardStyle);
    printDictionary<ZevaDictAreaRoom>(db, &ZevaDictAreaRoom::getStandardRecord);
    printDictionary<ZevaDictQntBpCalculation>(db, &ZevaDictQntBpCalculation::getStandardStyle);
    printDictionary<ZevaDictBuildPartsRange>(db, &ZevaDictBuildPartsRange::getStandardStyle);
    printDictionary<ZevaDictRoomCalculation>(db, &ZevaDictRoomCalculation::getStandardStyle);
    printDictionary<ZevaDictRoomRange>(db, &ZevaDictRoomRange::getStandardStyle);
    printDictionary<ZevaDictSelection>(db, &ZevaDictSelection::getStandardStyle);
    std::vector<std::wstring> stories;
    // The answer only tells host stories from the stories file's; the list is printed as it is.
    (void)JnDbAreaStoryManager::instance().getStories(stories, true);
    kvutPrintf(L"Stories (%d):", static_cast<int>(stories.size()));
    for (const std::wstring& s : stories) kvutPrintf(L" [%s]", s.c_str());
    kvutPrintf(L"\n");
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        Korv::ErrorStatus es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"QNTSETTINGS", L"QNTSETTINGS",
                                                                       KvEd::kModal, &quantitySettings);
        if (es != Korv::eOk) return KvRx::kRetError;
        es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"ROOMAT", L"ROOMAT", KvEd::kModal, &kvDemoRoomAt);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"ROOMCREATE", L"ROOMCREATE", KvEd::kModal,
                                                         &kvDemoRoomCreate);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"ROOMAUTOUPDATE", L"ROOMAUTOUPDATE",
                                                         KvEd::kModal, &kvDemoRoomAutoUpdate);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"ROOMLIST", L"ROOMLIST", KvEd::kModal,
                                                         &kvDemoRoomList);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"SAMPLESTORY", L"SAMPLESTORY", KvEd::kModal,
                                                         &kvDemoSampleStory);
        if (es != Korv::eOk) return KvRx::kRetError;
        es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"QNTSTORECALC", L"QNTSTORECALC", KvEd::kModal,
                                                     &kvDemoStoreCalculation);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"QNTSHOWCALC", L"QNTSHOWCALC", KvEd::kModal,
                                                         &kvDemoShowCalculations);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"QNTSTOREXREFCALC", L"QNTSTOREXREFCALC",
                                                         KvEd::kModal, &kvDemoStoreXRefCalculation);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"WALLPROPS", L"WALLPROPS", KvEd::kModal,
                                                         &kvDemoWallProps);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"ROOMGROUP", L"ROOMGROUP", KvEd::kModal,
                                                         &kvDemoRoomGroup);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"FLOORAREA", L"FLOORAREA", KvEd::kModal,
                                                         &kvDemoFloorArea);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"AREAEVAL", L"AREAEVAL", KvEd::kModal,
                                                         &kvDemoAreaEvaluation);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"VOLUMEROOM", L"VOLUMEROOM", KvEd::kModal,
                                                         &kvDemoVolumeRoom);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"QNTSTORESEL", L"QNTSTORESEL", KvEd::kModal,
                                                         &kvDemoStoreSelection);
        if (es == Korv::eOk)
            es = KvEdCommandStack::instance().addCommand(L"KVDEMOQNT", L"QNTSHOWSEL", L"QNTSHOWSEL", KvEd::kModal,
                                                         &kvDemoShowSelection);
        if (es != Korv::eOk) return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        kvDemoRoomProtocolOff();
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOQNT"); // a group already gone is as good as removed
    }
    return KvRx::kRetOK;
}

/// \file The dialog manager's gross-volume services: the sheet run on a record,
/// the last-used values of section "GRV", the sub-volumes picked as closed
/// polylines, a sub-volume shown in the drawing and the projections built from
/// picked objects.
#include <cwchar>
#include <memory>
#include <vector>

#include "../core/JnUiAreasInput.h"
#include "../rooms/JnUiSubAreaWork.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaAreasUi/JnUiGRVPropertySheet.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesGrid.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
using Sub = JnDbVolumeRoomData::SubVolumeData;

double registryDouble(QzRegistry_& reg, const wchar_t* name, const wchar_t* fallback) {
    double value = std::wcstod(fallback, nullptr);
    reg.getDouble(name, value, CString(fallback));
    return value;
}
} // namespace

bool JnUiAreasDialogManager::editVolumeRoom(int modify, JnDbVolumeRoomData& data, bool solidMode) {
    mModifying = modify != 0;
    setMode(modify);
    JnUiGRVPropertySheet sheet(nullptr, 0, 12025);
    sheet.setSolidMode(solidMode);
    if (solidMode) {
        data.setTakeFromStory(false);
        data.setIs3dSolid(true);
    }
    (void)sheet.setVolumeRoomData(data);
    if (sheet.DoModal() != IDOK) return false;
    (void)sheet.getVolumeRoomData(data); // a control the sheet lacks leaves the record's value
    return true;
}

bool JnUiAreasDialogManager::loadGRVSettings(JnDbVolumeRoomData& data) {
    QzRegistry_ reg(CString(L"GRV"), KvDb::kForRead, CString(L"GRV"), false);
    CString text;
    reg.getString(L"Name", text, zeva::areas::text(8056));
    data.setDescription(text.GetString());
    reg.getString(L"MainVolumeName", text, zeva::areas::text(8060));
    data.setMainVolName(text.GetString());
    std::vector<std::wstring> stories;
    // The answer tells host stories from the stories file's, no failure: the names are the answer.
    (void)JnDbAreaStoryManager::instance().getStories(stories, false);
    reg.getString(L"Story", text, stories.empty() ? CString() : CString(stories.front().c_str()));
    data.setStory(text.GetString());
    reg.getString(L"Sector", text, CString(L"a"));
    wchar_t sector = text.IsEmpty() ? L'a' : text[0];
    if (ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() == 2) sector = L'R';
    else if (sector == L'R' || sector == L'S') sector = L'a';
    data.setSector(sector);
    data.setConnected(true);
    bool take = false;
    reg.getBool(L"TakeOverStoryHeight", take, CString(L"FALSE"));
    data.setTakeFromStory(take);
    bool proportional = true;
    reg.getBool(L"IsProportional", proportional, CString(L"true"));
    data.setFixedFinishing(!proportional);
    QzRegistry_ units(CString(L"GRV"), KvDb::kForRead, CString(L"GRV"), true);
    data.setTopLevel(registryDouble(units, L"TopLevel", L"0"));
    data.setBottomLevel(registryDouble(units, L"BottomLevel", L"0"));
    data.setHeight(registryDouble(units, L"Height", L"2750"));
    data.setFixedFinishingVal(registryDouble(units, L"FixedFinish", L"10"));
    data.setFinishing(registryDouble(reg, L"ProportionalFinish", L"0"));
    return true;
}

bool JnUiAreasDialogManager::saveGRVSettings(const JnDbVolumeRoomData& data) {
    QzRegistry_ reg(CString(L"GRV"), KvDb::kForWrite, CString(), false);
    zeva::remembered(reg.setString(L"Name", CString(data.description().GetString())));
    zeva::remembered(reg.setString(L"MainVolumeName", CString(data.mainVolName().GetString())));
    zeva::remembered(reg.setString(L"Story", CString(data.story().GetString())));
    zeva::remembered(reg.setString(L"Sector", CString(std::wstring(1, data.sector()).c_str())));
    zeva::remembered(reg.setBool(L"TakeOverStoryHeight", data.takeFromStory()));
    zeva::remembered(reg.setBool(L"IsProportional", !data.fixedFinishing()));
    zeva::remembered(reg.setDouble(L"ProportionalFinish", data.finishing()));
    QzRegistry_ units(CString(L"GRV"), KvDb::kForWrite, CString(), true);
    zeva::remembered(units.setDouble(L"TopLevel", data.topLevel()));
    zeva::remembered(units.setDouble(L"BottomLevel", data.bottomLevel()));
    zeva::remembered(units.setDouble(L"Height", data.height()));
    zeva::remembered(units.setDouble(L"FixedFinish", data.fixedFinishingVal()));
    return true;
}

void JnUiAreasDialogManager::initSubVolumeCounter(JnDbVolumeRoomData data) {
    const CString prefix = zeva::areas::text(5069);
    long maximum = 0;
    const QzArray<Sub>& subs = data.subVolumes();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const CString name = subs[i].name.GetString();
        if (subs[i].state == Sub::kDelete || name.Find(prefix) != 0) continue;
        // The number follows the prefix and one separator.
        CString rest = name.Mid(prefix.GetLength() + 1);
        rest.Trim();
        if (rest.IsEmpty() || rest[rest.GetLength() - 1] < L'0' || rest[rest.GetLength() - 1] > L'9') continue;
        const long n = std::wcstol(rest.GetString(), nullptr, 10);
        if (n != 0 && n > maximum) maximum = n;
    }
    subVolumeCounter = static_cast<int>(maximum + 1);
}

void JnUiAreasDialogManager::selectSubVolumePolylines(JnDbVolumeRoomData& data) {
    const CString prompt = L"\n" + zeva::areas::text(1122) + L": ";
    for (;;) {
        std::vector<kvcore::NestedPick> picks;
        const QzUiSelectionText::InForce selectionTexts;
        const int rc = kvcore::getNestedSelection(prompt.GetString(), L"LWPOLYLINE", picks);
        if (rc == RTCAN) return;
        std::vector<kvcore::NestedPick> items;
        if (rc == RTNORM)
            for (const kvcore::NestedPick& pick : picks)
                if (pick.nesting != 1) items.push_back(pick);
        if (items.empty()) return;
        subVolumeCounter = 0;
        initSubVolumeCounter(data);
        int next = subVolumeCounter;
        QzArray<Sub> working = data.subVolumes();
        bool appended = false, refused = false;
        for (const kvcore::NestedPick& item : items) {
            KvDbPolyline* polyline = nullptr;
            if (kvdbOpenObject(polyline, item.id, KvDb::kForRead) != Korv::eOk) continue;
            if (!polyline->isClosed()) {
                polyline->close();
                zeva::areas::printMessage(8041);
                refused = true;
                continue;
            }
            // The base contour keeps the polyline's arcs; a polyline of an
            // external reference is placed where its block references show it.
            auto profile = std::make_unique<QelGeProfile>();
            const bool found = zeva::areas::subareas::polylineBaseContour(polyline, *profile);
            polyline->close();
            bool placed = true;
            if (item.nesting == 2)
                for (auto c = item.containers.rbegin(); placed && c != item.containers.rend(); ++c) {
                    KvDbBlockReference* reference = nullptr;
                    placed = kvdbOpenObject(reference, *c, KvDb::kForRead) == Korv::eOk;
                    if (!placed) break;
                    profile->transformBy(reference->blockTransform());
                    reference->close();
                }
            // Seen through a reference that is gone, the outline has no place.
            if (!placed) continue;
            if (!found || !profile->isValid()) {
                zeva::areas::printMessage(8041);
                refused = true;
                continue;
            }
            Sub s;
            s.name.Format(L"%s_%d", zeva::areas::text(5069).GetString(), next++);
            s.height = data.height();
            s.operation = '-';
            s.profile = profile.release();
            s.state = Sub::kNew;
            working.Add(s);
            appended = true;
        }
        subVolumeCounter = next;
        data.setSubVolumes(working);
        if (appended) return;
        // Nothing taken and the selection asked again: a script's selection ends the run here.
        if (refused) kvedAnswerRefused(zeva::areas::text(8041).GetString());
    }
}

KvDbObjectId JnUiAreasDialogManager::volumeRoomMember(int role) const {
    auto* group = dynamic_cast<QelDbMassGroup*>(mCurrentVolumeRoom);
    if (group == nullptr) return KvDbObjectId();
    const KvDbObjectIdArray members = group->memberIds();
    for (int i = 0; i < members.length(); ++i) {
        KvDbObject* member = nullptr;
        if (kvdbOpenObject(member, members[i], KvDb::kForRead) != Korv::eOk) continue;
        resbuf* rb = nullptr;
        int value = -1;
        if (QzVoDRecordManager::instance().getXRecord(member, 0, rb, L"ZINTARELX2000_PROPS") == Korv::eOk &&
            rb != nullptr && rb->restype == 70)
            value = rb->resval.rint;
        if (rb != nullptr) kvutRelRb(rb);
        member->close();
        if (value == role) return members[i];
    }
    return KvDbObjectId();
}

bool JnUiAreasDialogManager::showSubVolume(const JnDbVolumeRoomData& data, int row) {
    // The grid's rows skip deleted sub-volumes; the member's role follows the list index.
    const INT_PTR index = JnUiGRVSubVolumesGrid::subVolumeIndex(data, row);
    auto* group = dynamic_cast<QelDbMassGroup*>(mCurrentVolumeRoom);
    if (index < 0 || data.subVolumes()[index].state == Sub::kNew || group == nullptr) return false;
    const KvDbObjectIdArray members = group->memberIds();
    for (int i = 0; i < members.length(); ++i) highlightObject(members[i], false);
    const KvDbObjectId member = volumeRoomMember(static_cast<int>(index) + 3);
    if (member.isNull()) return false;
    // A copy in the current space on the volume room's colour and layer stands
    // for the member, which is drawn only as a part of its group.
    KvDbEntity* source = nullptr;
    if (kvdbOpenObject(source, member, KvDb::kForRead) != Korv::eOk) return false;
    auto* copy = dynamic_cast<KvDbEntity*>(source->clone());
    source->close();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId copyId;
    if (copy == nullptr || db == nullptr || kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete copy;
        return false;
    }
    (void)copy->setColorIndex(group->colorIndex());
    (void)copy->setLayer(group->layer().c_str());
    const bool appended = space->appendKvDbEntity(copyId, copy) == Korv::eOk;
    space->close();
    if (!appended) {
        delete copy;
        return false;
    }
    mHighlightCopy = copy;
    (void)mHighlightCopy->downgradeOpen();
    highlightObject(copyId, true);
    const CString prompt = L"\n" + zeva::areas::text(1024) + L": ";
    for (;;) {
        wchar_t answer[512] = {0};
        const int rc = kvedGetString(0, prompt.GetString(), answer, 512);
        if (rc != RTNORM || answer[0] == 0) break;
    }
    highlightObject(copyId, false);
    (void)mHighlightCopy->upgradeOpen();
    (void)mHighlightCopy->erase();
    mHighlightCopy->close();
    mHighlightCopy = nullptr;
    return true;
}

int JnUiAreasDialogManager::selectProjectionObjects(JnDbVolumeRoomData& data, bool roof, bool option) {
    const CString prompt = L"\n" + zeva::areas::text(1038) + L": ";
    kvcore::NestedPick first;
    for (;;) {
        const int rc = kvcore::getNestedEntity(prompt.GetString(), first);
        if (rc == RTCAN) return 0;
        if (rc == RTNORM) {
            const KvRxClass* kind = QzDbUtils::getClass(first.id);
            if (kind != nullptr &&
                (kind->isDerivedFrom(KvDbPolyline::desc()) || kind->isDerivedFrom(QelDbRoof::desc()) ||
                 kind->isDerivedFrom(QelDbMassElem::desc()) || kind->isDerivedFrom(QelDbRoofSlab::desc())))
                break;
            // An erased object or one of an unloaded reference has no class: it cannot be opened.
            if (kind == nullptr) break;
        }
    }
    KvDbObjectIdArray ids;
    KvArray<KvGeMatrix3d> matrices;
    ids.append(first.id);
    matrices.append(zeva::areas::referenceTransformationOf(first));
    KvDbEntity* object = nullptr;
    if (kvdbOpenObject(object, first.id, KvDb::kForWrite) != Korv::eOk) {
        QzUiUtils::printFailure(L"\n" + zeva::areas::text(4031));
        return 0;
    }
    if (QelDbRoofSlab::cast(object) != nullptr) {
        object->close();
        zeva::areas::subareas::Highlights highlight;
        highlight.add(first.id, first.nesting == 2 ? first.containers : std::vector<KvDbObjectId>());
        const CString further = L"\n" + zeva::areas::text(1046) + L": ";
        for (;;) {
            std::vector<kvcore::NestedPick> slabs;
            const QzUiSelectionText::InForce selectionTexts;
            const int rc = kvcore::getNestedSelection(further.GetString(), L"QelDbRoofSlab", slabs);
            if (rc == RTCAN || rc == RTNONE) break;
            if (rc != RTNORM) continue;
            for (const kvcore::NestedPick& slab : slabs) {
                ids.append(slab.id);
                matrices.append(zeva::areas::referenceTransformationOf(slab));
            }
            break;
        }
        if (kvdbOpenObject(object, first.id, KvDb::kForWrite) != Korv::eOk) {
            QzUiUtils::printFailure(L"\n" + zeva::areas::text(4031));
            return 0;
        }
        highlight.clear();
    }
    object->close();
    const Korv::ErrorStatus es =
        JnDbVolumeRoomManager::instance()->buildProjectionBody(data, ids, roof, option, matrices);
    // The sheet stays open, but what the user asked for was not made: a script ends here.
    if (es != Korv::eOk)
        QzUiUtils::printFailure(L"\n" + zeva::areas::text(es == 2                                         ? 4032
                                                          : es == JnDbVolumeRoomManager::kLineInNoSection ? 4035
                                                                                                          : 4031));
    return 1;
}

/// \file The dialog manager's gross-volume services: the sheet run on a record,
/// the last-used values of section "GRV" and the sub-volumes picked as closed
/// polylines.
#include <cwchar>
#include <vector>

#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiGRVPropertySheet.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesGrid.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbEntity.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
using Sub = JnDbVolumeRoomData::SubVolumeData;

double registryDouble(QzRegistry_& reg, const wchar_t* name, const wchar_t* fallback) {
    double value = std::wcstod(fallback, nullptr);
    (void)reg.getDouble(name, value, CString(fallback));
    return value;
}
} // namespace

bool JnUiAreasDialogManager::editVolumeRoom(int modify, JnDbVolumeRoomData& data, bool solidMode) {
    mModifying = modify != 0;
    JnUiGRVPropertySheet sheet(nullptr, 0, 12025);
    sheet.setSolidMode(solidMode);
    if (solidMode) {
        data.setTakeFromStory(false);
        data.setIs3dSolid(true);
    }
    (void)sheet.setVolumeRoomData(data);
    if (sheet.DoModal() != IDOK) return false;
    (void)sheet.getVolumeRoomData(data);
    return true;
}

bool JnUiAreasDialogManager::loadGRVSettings(JnDbVolumeRoomData& data) {
    QzRegistry_ reg(CString(L"GRV"), KvDb::kForRead, CString(L"GRV"), false);
    CString text;
    (void)reg.getString(L"Name", text, zeva::areas::text(8056));
    data.setDescription(text.GetString());
    (void)reg.getString(L"MainVolumeName", text, zeva::areas::text(8060));
    data.setMainVolName(text.GetString());
    std::vector<std::wstring> stories;
    (void)JnDbAreaStoryManager::instance().getStories(stories, false);
    (void)reg.getString(L"Story", text, stories.empty() ? CString() : CString(stories.front().c_str()));
    data.setStory(text.GetString());
    (void)reg.getString(L"Sector", text, CString(L"a"));
    wchar_t sector = text.IsEmpty() ? L'a' : text[0];
    if (ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() == 2) sector = L'R';
    else if (sector == L'R' || sector == L'S') sector = L'a';
    data.setSector(sector);
    data.setConnected(true);
    bool take = false;
    (void)reg.getBool(L"TakeOverStoryHeight", take, CString(L"FALSE"));
    data.setTakeFromStory(take);
    bool proportional = true;
    (void)reg.getBool(L"IsProportional", proportional, CString(L"true"));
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
    (void)reg.setString(L"Name", CString(data.description().GetString()));
    (void)reg.setString(L"MainVolumeName", CString(data.mainVolName().GetString()));
    (void)reg.setString(L"Story", CString(data.story().GetString()));
    (void)reg.setString(L"Sector", CString(std::wstring(1, data.sector()).c_str()));
    (void)reg.setBool(L"TakeOverStoryHeight", data.takeFromStory());
    (void)reg.setBool(L"IsProportional", !data.fixedFinishing());
    (void)reg.setDouble(L"ProportionalFinish", data.finishing());
    QzRegistry_ units(CString(L"GRV"), KvDb::kForWrite, CString(), true);
    (void)units.setDouble(L"TopLevel", data.topLevel());
    (void)units.setDouble(L"BottomLevel", data.bottomLevel());
    (void)units.setDouble(L"Height", data.height());
    (void)units.setDouble(L"FixedFinish", data.fixedFinishingVal());
    return true;
}

bool JnUiAreasDialogManager::pickSubVolumes(JnDbVolumeRoomData& data) {
    // Numbers continue above the largest one used after the prefix.
    const CString prefix = zeva::areas::text(5069) + L"_";
    QzArray<Sub> subs = data.subVolumes();
    long next = 0;
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const CString name = subs[i].name.GetString();
        if (subs[i].state == Sub::kDelete || name.Find(prefix) != 0) continue;
        const long n = std::wcstol(name.Mid(prefix.GetLength()).GetString(), nullptr, 10);
        if (n > next) next = n;
    }
    for (;;) {
        bool cancelled = false;
        const KvArray<KvDbObjectId> picked = zeva::areas::selectObjects(1122, L"LWPOLYLINE,POLYLINE", &cancelled);
        if (cancelled || picked.isEmpty()) return false;
        bool added = false;
        for (int i = 0; i < picked.length(); ++i) {
            KvDbPolyline* polyline = nullptr;
            if (kvdbOpenObject(polyline, picked[i], KvDb::kForRead) != Korv::eOk) continue;
            if (!polyline->isClosed() || polyline->numVerts() < 3) {
                polyline->close();
                zeva::areas::printMessage(8041);
                continue;
            }
            KvArray<KvGePoint2d> corners;
            for (unsigned v = 0; v < polyline->numVerts(); ++v) {
                KvGePoint2d p;
                if (polyline->getPointAt(v, p) == Korv::eOk) corners.append(p);
            }
            polyline->close();
            Sub s;
            s.name.Format(L"%s%ld", prefix.GetString(), ++next);
            s.height = data.height();
            s.operation = '-';
            s.profile = new QelGeProfile;
            (void)s.profile->appendRing(QelGeRing(corners));
            s.state = Sub::kNew;
            subs.Add(s);
            added = true;
        }
        if (added) {
            data.setSubVolumes(subs);
            return true;
        }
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
    if (index < 0 || data.subVolumes()[index].state == Sub::kNew) return false;
    const KvDbObjectId member = volumeRoomMember(static_cast<int>(index) + 3);
    if (member.isNull()) return false;
    highlightObject(member, true);
    wchar_t answer[16] = {0};
    (void)kvedGetString(0, (L"\n" + zeva::areas::text(1024) + L": ").GetString(), answer, 16);
    highlightObject(member, false);
    return true;
}

bool JnUiAreasDialogManager::pickProjection(JnDbVolumeRoomData& data, int kind, bool option) {
    bool cancelled = false;
    const KvArray<KvDbObjectId> picked = zeva::areas::selectObjects(
        kind == 1 ? 1038 : 1046, L"LWPOLYLINE,POLYLINE,QelDbMassElem,QelDbRoof,QelDbRoofSlab", &cancelled);
    if (cancelled || picked.isEmpty()) return false;
    KvDbObject* first = nullptr;
    if (kvdbOpenObject(first, picked[0], KvDb::kForRead) != Korv::eOk) {
        zeva::areas::printMessage(4031);
        return false;
    }
    first->close();
    for (int i = 0; i < picked.length(); ++i) highlightObject(picked[i], true);
    KvArray<KvGeMatrix3d> matrices;
    for (int i = 0; i < picked.length(); ++i) matrices.append(KvGeMatrix3d());
    KvDbObjectIdArray ids;
    for (int i = 0; i < picked.length(); ++i) ids.append(picked[i]);
    const Korv::ErrorStatus es =
        JnDbVolumeRoomManager::instance()->buildProjectionBody(data, ids, kind == 1, option, matrices);
    for (int i = 0; i < picked.length(); ++i) highlightObject(picked[i], false);
    if (es != Korv::eOk) zeva::areas::printMessage(es == 2 ? 4032 : 4031);
    return true;
}

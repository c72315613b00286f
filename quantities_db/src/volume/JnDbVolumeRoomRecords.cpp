/// \file The volume-room records: owned sub-volume outlines, the group's
/// property record written and read, and the shared helpers of the volume
/// sources.
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "VolumeRoomSupport.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Epsilon.h"

// ---- sub-volumes ---------------------------------------------------------------------------

JnDbVolumeRoomData::SubVolumeData::SubVolumeData(const SubVolumeData& other) { *this = other; }

JnDbVolumeRoomData::SubVolumeData& JnDbVolumeRoomData::SubVolumeData::operator=(const SubVolumeData& other) {
    if (&other == this) return *this;
    name = other.name;
    height = other.height;
    operation = other.operation;
    QelGeProfile* copy = other.profile != nullptr ? new QelGeProfile(*other.profile) : nullptr;
    delete profile;
    profile = copy;
    state = other.state;
    return *this;
}

JnDbVolumeRoomData::SubVolumeData::~SubVolumeData() { delete profile; }

// ---- the group's property record -------------------------------------------------------------

void JnDbVolumeRoomData::buildNewDataList(resbuf*& out) const {
    const wchar_t sector[2] = {mSector, L'\0'};
    out = kvutBuildList(40, mFinishing, 290, mFixedFinishing ? 1 : 0, 1, sector, 1, static_cast<const wchar_t*>(mStory),
                        40, mBottomLevel, 40, mTopLevel, 290, connected() ? 1 : 0, 40, mFixedFinishingVal, 290,
                        mIs3dSolid ? 1 : 0, 290, mIsDummyStory ? 1 : 0, 290, mTakeFromStory ? 1 : 0, 0);
}

Korv::ErrorStatus JnDbVolumeRoomExtData::initFrom(const QelDbMassGroup* group, int& layout) {
    using Sub = JnDbVolumeRoomData::SubVolumeData;
    if (group == nullptr) return Korv::eBadInput;
    KvDbObject* object = const_cast<QelDbMassGroup*>(group);
    resbuf* chain = nullptr;
    if (QzVoDRecordManager::instance().getXRecord(object, 0, chain, zqvol::kPropsKey) != Korv::eOk || chain == nullptr)
        return Korv::eBadInput;
    int count = 0;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext, ++count) {
        switch (rb->restype) {
        case 40:
            if (count == 0) mFinishing = rb->resval.rreal;
            else if (count == 4) mBottomLevel = rb->resval.rreal;
            else if (count == 5) mTopLevel = rb->resval.rreal;
            else if (count == 7) mFixedFinishingVal = rb->resval.rreal;
            break;
        case 290: {
            const bool on = rb->resval.rint != 0;
            if (count == 1) mFixedFinishing = on;
            else if (count == 6) mConnected = on;
            else if (count == 8) mIs3dSolid = on;
            else if (count == 9) mIsDummyStory = on;
            else if (count == 10) mTakeFromStory = on;
            break;
        }
        case 1: {
            const wchar_t* text = rb->resval.rstring != nullptr ? rb->resval.rstring : L"";
            if (count == 2) mSector = text[0];
            else if (count == 3) mStory = text;
            break;
        }
        default: kvutRelRb(chain); return Korv::eBadInput;
        }
    }
    kvutRelRb(chain);
    layout = count == 9 ? 1 : 2;

    const KvDbObjectIdArray members = zqvol::membersOf(group);
    for (int i = 0; i < members.length(); ++i) {
        KvDbObject* member = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(member, members[i], KvDb::kForRead); es != Korv::eOk) return es;
        auto* element = QelDbMassElem::cast(member);
        short tag = -1;
        const bool tagged = element != nullptr && zqvol::readTag(member, tag);
        if (element == nullptr || (tagged && tag < zqvol::kFirstSubVolume)) {
            member->close();
            continue;
        }
        Sub entry;
        entry.name = element->description().c_str();
        entry.height = element->height();
        entry.operation = group->memberOperation(members[i]) == QelDbMassGroup::kSubtract ? '-' : '+';
        entry.state = Sub::kUnchanged;
        member->close();
        const INT_PTR at = tagged ? tag - zqvol::kFirstSubVolume : -1;
        if (at >= 0 && at < mSubVolumes.GetSize()) {
            // The entry found there moves to the end.
            const Sub displaced = mSubVolumes[at];
            mSubVolumes[at] = entry;
            mSubVolumes.Add(displaced);
        } else {
            mSubVolumes.Add(entry);
        }
    }
    mChanged = false;
    return Korv::eOk;
}

// ---- shared helpers --------------------------------------------------------------------------

namespace zqvol {

bool readTag(const KvDbObject* member, short& tag) {
    KvDbObject* object = const_cast<KvDbObject*>(member);
    resbuf* chain = nullptr;
    if (member == nullptr || QzVoDRecordManager::instance().getXRecord(object, 0, chain, kPropsKey) != Korv::eOk)
        return false;
    const bool found = chain != nullptr && chain->restype == 70;
    if (found) tag = chain->resval.rint;
    kvutRelRb(chain);
    return found;
}

Korv::ErrorStatus writeTag(KvDbObject* member, short tag) {
    resbuf* chain = kvutBuildList(70, static_cast<int>(tag), 0);
    const Korv::ErrorStatus es = QzVoDRecordManager::instance().setXRecord(member, chain, kPropsKey);
    kvutRelRb(chain);
    return es;
}

Volumod::Interval3d boxOf(const Volumod::Body& body) { return body.interval(10.0 * Volumod::gEpsAbs); }

KvGePoint3d bottomCentre(const Volumod::Body& body) {
    if (body.isNull()) return KvGePoint3d();
    const Volumod::Interval3d box = boxOf(body);
    return KvGePoint3d((box.lower().x + box.upper().x) / 2.0, (box.lower().y + box.upper().y) / 2.0, box.lower().z);
}

void moveBody(Volumod::Body& body, const KvGeVector3d& by) {
    KvGeMatrix3d m;
    m.setToTranslation(by);
    transformBody(body, m);
}

void transformBody(Volumod::Body& body, const KvGeMatrix3d& m) {
    if (!body.isNull()) body.transform(Volumod::Transf3d(m));
}

KvDbObjectId layerOfKey(const wchar_t* key, bool switchOffNew) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return KvDbObjectId();
    const QzDbLayerName standard(key, true, true);
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    KvDbObjectId id;
    if (layers.getLayerId(id, standard.layerName().c_str()) == Korv::eOk && !id.isNull()) return id;
    if (layers.createLayer(standard.layerName().c_str(), standard.description().c_str(), standard.color(),
                           standard.linetype().c_str(), standard.lineweight(), standard.plotstyle().c_str(),
                           standard.plottable(), false, false, false, false) != Korv::eOk)
        return KvDbObjectId();
    id = KvDbObjectId();
    if (layers.getLayerId(id, standard.layerName().c_str()) != Korv::eOk) return KvDbObjectId();
    if (switchOffNew) (void)layers.setLayersOffByKey(key, true);
    return id;
}

void putOnLayerOfKey(KvDbEntity* entity, const wchar_t* key, bool switchOffNew) {
    const KvDbObjectId layer = layerOfKey(key, switchOffNew);
    if (entity != nullptr && !layer.isNull()) (void)entity->setLayer(layer);
}

KvDbObjectIdArray membersOf(const QelDbMassGroup* group) {
    return group != nullptr ? group->memberIds() : KvDbObjectIdArray();
}

KvDbObjectId memberWithTag(const QelDbMassGroup* group, short tag, int from) {
    const KvDbObjectIdArray members = membersOf(group);
    for (int i = from; i < members.length(); ++i) {
        KvDbObject* member = nullptr;
        if (kvdbOpenObject(member, members[i], KvDb::kForRead) != Korv::eOk) continue;
        short found = -1;
        const bool match = QelDbMassElem::cast(member) != nullptr && readTag(member, found) && found == tag;
        member->close();
        if (match) return members[i];
    }
    return KvDbObjectId();
}

} // namespace zqvol

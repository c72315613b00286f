/// \file The virtual-boundary record and its manager.
#include "ZevaQuantitiesDb/JnDbVBManager.h"

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"

JnDbVBData::~JnDbVBData() = default;

bool JnDbVBData::equals(const JnDbVBData& o, bool compareGeometry) const {
    if (this == &o) return true;
    if (mIndexColor != o.mIndexColor || mTrueColor != o.mTrueColor || layer() != o.layer() || mStory != o.mStory ||
        mLineType != o.mLineType || mLineTypeScale != o.mLineTypeScale)
        return false;
    return !compareGeometry || (mStart.isEqualTo(o.mStart) && mEnd.isEqualTo(o.mEnd));
}

namespace {

class JnDbVBDataManager : public JnDbVBManager {
public:
    Korv::ErrorStatus createVB(JnDbVBData& data, ZevaDbVB*& vb) override {
        vb = nullptr;
        KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
        if (db == nullptr) return Korv::eNoDrawing;
        auto* made = new ZevaDbVB();
        made->setDatabaseDefaults(db);
        data.markAllModified();
        const Korv::ErrorStatus es = setVBData(data, made);
        vb = made;
        return es;
    }

    Korv::ErrorStatus getVBData(const ZevaDbVB* vb, JnDbVBData& data) override {
        if (vb == nullptr) return Korv::eBadInput;
        data.setConnected(false);
        data.setStoryConnectionInfo(vb);
        data.setStory(vb->story().c_str());
        data.setIndexColor(static_cast<unsigned short>(vb->colorIndex()));
        data.setTrueColor(vb->trueColor());
        data.setStartPoint(vb->location());
        data.setEndPoint(vb->endPoint());
        data.setLineType(QelRmCString(vb->linetype().c_str()));
        data.setLineTypeScale(vb->linetypeScale());
        data.setLayer(QelRmCString(vb->layer().c_str()));
        data.resetModifiedFlag();
        return Korv::eOk;
    }

    Korv::ErrorStatus getVBDataById(const KvArray<KvDbObjectId>& ids, QzArray<JnDbVBData>& data) override {
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbVB* vb = nullptr;
            if (Korv::ErrorStatus es = ZevaDbVB::open(vb, ids[i], KvDb::kForRead); es != Korv::eOk) return es;
            JnDbVBData record;
            const Korv::ErrorStatus es = getVBData(vb, record);
            vb->close();
            if (es != Korv::eOk) return es;
            data.Add(record);
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus setVBData(JnDbVBData& data, ZevaDbVB* vb) override {
        if (vb == nullptr) return Korv::eBadInput;
        const uint64_t mask = data.state();
        data.resetModifiedFlag();
        auto has = [mask](uint64_t bit) { return (mask & bit) != 0; };
        if (has(JnDbVBData::kStory)) vb->setStory(data.story().GetString());
        if (has(JnDbVBData::kIndexColor)) (void)vb->setColorIndex(data.indexColor());
        if (has(JnDbVBData::kTrueColor)) vb->setTrueColor(data.trueColor());
        if (has(JnDbVBData::kStartPoint)) (void)vb->setLocation(data.startPoint());
        if (has(JnDbVBData::kEndPoint)) vb->setEndPoint(data.endPoint());
        // Line type and layer are looked up in the boundary's drawing, else the working one.
        if (has(JnDbVBData::kLineType) && !data.lineType().IsEmpty())
            (void)vb->setLinetype(data.lineType().GetString());
        if (has(JnDbVBData::kLineTypeScale)) (void)vb->setLinetypeScale(data.lineTypeScale());
        if (has(JnDbVBData::kLayerMod) && !data.layer().IsEmpty()) {
            QzDbLayerManager_& layers = QzDbLayerManager_::instance();
            KvDbObjectId layerId;
            if (layers.getLayerId(layerId, data.layer().GetString()) != Korv::eOk) {
                // A layer that cannot be made or found leaves the id null, and the boundary keeps its layer (below).
                (void)layers.createStandardLayer(data.layer().GetString(), vb);
                (void)layers.getLayerId(layerId, data.layer().GetString());
            }
            if (!layerId.isNull()) (void)vb->setLayer(layerId);
        }
        // The framework keeps no notes on objects here: the notes stay in the record.
        return Korv::eOk;
    }

    bool isEqual(const QzArray<JnDbVBData>& data) override {
        for (INT_PTR i = 1; i < data.GetSize(); ++i)
            if (!data[i].equals(data[0], false)) return false;
        return true;
    }
};

} // namespace

std::unique_ptr<JnDbVBManager> JnDbVBManager::mInstance;

JnDbVBManager* JnDbVBManager::instance() {
    if (!mInstance) mInstance.reset(new JnDbVBDataManager());
    return mInstance.get();
}

JnDbVBManager::~JnDbVBManager() = default;

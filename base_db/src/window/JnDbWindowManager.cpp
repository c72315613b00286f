// The window and reveal geometry service: the singleton and the two xrecord formats.
#include "ZevaBaseDb/JnDbWindowManager.h"
#include "ZevaBaseDb/JnDbFreeMuntins.h"
#include "ZevaBaseDb/JnDbWindowDisplay.h"

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/resbuf.h"
#include "WindowInternal.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"

namespace {

// Releases an item chain on every exit.
struct ChainGuard {
    resbuf* chain = nullptr;
    ~ChainGuard() {
        if (chain) kvutRelRb(chain);
    }
};

class JnDbWindowManagerImp final : public JnDbWindowManager {
public:
    Korv::ErrorStatus readFreeMuntinsData(KvDbObject* object, JnDbFreeMuntinsData& data) override {
        if (!object) return Korv::eBadInput;
        ChainGuard items;
        Korv::ErrorStatus es =
            QzVoDRecordManager::instance().getXRecord(object, 0, items.chain, jnwindow::freeMuntinsDataKey());
        if (es != Korv::eOk) return es;
        for (resbuf* rb = items.chain; rb; rb = rb->rbnext) {
            switch (rb->restype) {
            case 90: data.projectionNumber = rb->resval.rlong; break;
            case 280: data.contourIndex = static_cast<short>(rb->resval.rint); break;
            case 330: {
                KvDbObjectId id;
                if (kvdbGetObjectId(id, rb->resval.rlname) == Korv::eOk && !id.isNull() && id.isValid())
                    data.windowId = id;
                break;
            }
            default: return Korv::eBadInput;
            }
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus projectWindow(KvDbEntity* object, const KvGePoint3d& point, const int32_t* number) override {
        return jnwindow::projectWindow(object, point, number);
    }
    Korv::ErrorStatus getProjectionContours(KvDbObjectId windowId, int projectionNumber, KvDbObjectIdArray& outer,
                                            KvDbObjectIdArray& panes) override {
        return jnwindow::getProjectionContours(windowId, projectionNumber, outer, panes);
    }
    Korv::ErrorStatus getWindowBodyInProjection(KvDbObjectId windowId, const KvGePoint3d& point,
                                                Volumod::Body& body) override {
        return jnwindow::getWindowBodyInProjection(windowId, point, body);
    }
    bool createMuntinWalls(const KvDbObjectIdArray& lines, double width, double depth,
                           KvDbObjectIdArray& walls) override {
        return jnwindow::createMuntinWalls(lines, width, depth, walls);
    }
    bool createMuntinBody(const KvDbObjectIdArray& walls, const KvDbObjectIdArray& paneContours,
                          const Volumod::Body& windowBody, Volumod::Body& body) override {
        return jnwindow::createMuntinBody(walls, paneContours, windowBody, body);
    }
    Korv::ErrorStatus createMuntinBlock(const Volumod::Body& body, const KvGePoint3d& point,
                                        const std::wstring& baseName, KvDbObjectId windowId,
                                        KvDbObjectId& blockId) override {
        return jnwindow::createMuntinBlock(body, point, baseName, windowId, blockId);
    }
    Korv::ErrorStatus createCustomWindowBlock(KvDbObjectId blockId, int paneNumber,
                                              QelCustomWindowBlock*& block) override {
        return jnwindow::createCustomWindowBlock(blockId, paneNumber, block);
    }
    Korv::ErrorStatus attachCustomWindowBlock(KvDbObject* window, QelCustomWindowBlock* block, int toObject) override {
        return jnwindow::attachCustomWindowBlock(window, block, toObject);
    }
    void eraseMuntinWalls(const KvDbObjectIdArray& walls) override { jnwindow::eraseMuntinWalls(walls); }
    bool pickPaneContour(const KvGePoint2d& point, const KvDbObjectIdArray& paneContours, const QelGeProfile* shape,
                         int& paneNumber, KvDbObjectIdArray& picked) override {
        return jnwindow::pickPaneContour(point, paneContours, shape, paneNumber, picked);
    }

    Korv::ErrorStatus readRevealsData(KvDbObject* object, JnDbRevealsData& data) override {
        if (!object) return Korv::eBadInput;
        ChainGuard items;
        Korv::ErrorStatus es =
            QzVoDRecordManager::instance().getXRecord(object, 0, items.chain, jnwindow::revealsDataKey());
        if (es != Korv::eOk) return es;
        resbuf* rb = items.chain;
        if (rb && rb->restype == 70 && rb->resval.rint > 1) return Korv::eFileNotFound; // a newer format
        double* doubles[] = {&data.distance1, &data.distance2, &data.distance3, &data.distance4, &data.distance5,
                             &data.distance6, &data.distance7, &data.distance8, &data.angle};
        int position = 1;
        for (rb = rb ? rb->rbnext : nullptr; rb; rb = rb->rbnext, ++position) {
            if (rb->restype == 70) {
                const int v = static_cast<short>(rb->resval.rint);
                switch (position) {
                case 1: data.quoin = static_cast<JnDbRevealsData::RevealQuoin>(v); break;
                case 2: data.bevel = static_cast<JnDbRevealsData::RevealBevel>(v); break;
                case 3: data.finish = static_cast<JnDbRevealsData::RevealFinish>(v); break;
                case 4: data.side = static_cast<JnDbRevealsData::RevealSide>(v); break;
                case 14: data.useAngle = v != 0; break;
                default: return Korv::eBadInput;
                }
            } else if (rb->restype == 40) {
                if (position < 5 || position > 13) return Korv::eBadInput;
                *doubles[position - 5] = rb->resval.rreal;
            }
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus createRevealEndcapStyle(KvDbObjectId wallId, KvDbObjectId openingId, KvRxClass* openingClass,
                                              const JnDbRevealsData& data, KvDbObjectId& out) override {
        return jnwindow::createRevealEndcapStyle(wallId, openingId, openingClass, data, out);
    }
    Korv::ErrorStatus applyRevealsToOpening(KvDbObjectId opening, const JnDbRevealsData& data) override {
        return jnwindow::applyRevealsToOpening(opening, data);
    }
    bool getRevealsDataOfSelection(const KvDbObjectIdArray& openings, JnDbRevealsData& data) override {
        return jnwindow::getRevealsDataOfSelection(openings, data);
    }
    Korv::ErrorStatus setOpeningEndcapStyle(KvDbObjectId opening, KvDbObjectId style) override {
        return jnwindow::setOpeningEndcapStyle(opening, style);
    }
    bool applyRevealsPosition(const KvDbObjectIdArray& openings, const JnDbRevealsData& data) override {
        return jnwindow::applyRevealsPosition(openings, data);
    }
    Korv::ErrorStatus applyRevealsData(const JnDbRevealsData& data, const KvDbObjectIdArray& openings,
                                       int& perObject) override {
        return jnwindow::applyRevealsData(data, openings, perObject);
    }
};

} // namespace

JnDbWindowManager::JnDbWindowManager() = default;
JnDbWindowManager::~JnDbWindowManager() = default;

JnDbWindowManager& JnDbWindowManager::instance() {
    static std::unique_ptr<JnDbWindowManager> service(new JnDbWindowManagerImp);
    return *service;
}

namespace jnwindow {

const wchar_t* revealsDataKey() { return L"REVEALS_DATA"; }
const wchar_t* freeMuntinsDataKey() { return L"FREEMUNTINS_DATA"; }

bool isRevealOn(const JnDbRevealsData& d) { return d.quoin != 0 || d.bevel != 0 || d.finish != 0; }

bool writeFreeMuntinsData(KvDbObject* object, const JnDbFreeMuntinsData& data) {
    if (!object || !object->database()) return false;
    ads_name name = {0, 0};
    if (!data.windowId.isNull() && kvdbGetAdsName(name, data.windowId) != Korv::eOk) return false;
    ChainGuard items;
    items.chain = kvutBuildList(330, name, 90, static_cast<int32_t>(data.projectionNumber), 280,
                                static_cast<int>(static_cast<short>(data.contourIndex)), 0);
    if (!items.chain) return false;
    return QzVoDRecordManager::instance().setXRecordAt(object, 0, items.chain, freeMuntinsDataKey()) == Korv::eOk;
}

Korv::ErrorStatus writeRevealsData(KvDbObject* object, const JnDbRevealsData& d) {
    if (!object) return Korv::eBadInput;
    ChainGuard items;
    items.chain = kvutBuildList(70, 1, 70, static_cast<int>(d.quoin), 70, static_cast<int>(d.bevel), 70,
                                static_cast<int>(d.finish), 70, static_cast<int>(d.side), 40, d.distance1, 40,
                                d.distance2, 40, d.distance3, 40, d.distance4, 40, d.distance5, 40, d.distance6, 40,
                                d.distance7, 40, d.distance8, 40, d.angle, 70, d.useAngle ? 1 : 0, 0);
    if (!items.chain) return Korv::eNotCreated;
    return QzVoDRecordManager::instance().setXRecordAt(object, 0, items.chain, revealsDataKey());
}

} // namespace jnwindow

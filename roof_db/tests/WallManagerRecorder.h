#pragma once
// The dormer-wall manager with a record of its calls for the dormer and dormer-manager tests:
// each operation is recorded and answers as scripted (a non-success status, a throw), else as
// the real manager does.
#include "../src/dormerwalls/JnDbDormerWallManagerImp.h"
#include "ElementCalls.h"

class RecordingWallManager : public JnDbDormerWallManagerImp {
public:
    JnDbDormerElementCalls script;
    /// applyEntityData does the real manager's work and then answers failure (walls made or
    /// erased on the way, as when a later wall fails).
    bool failAfterApplying = false;

    /// Puts the recorder in the manager's place (once) and answers it.
    static RecordingWallManager& current() {
        (void)JnDbDormerWallManager::instance();
        if (dynamic_cast<RecordingWallManager*>(mInstance.get()) == nullptr) mInstance.reset(new RecordingWallManager);
        return static_cast<RecordingWallManager&>(*mInstance);
    }

    bool applyEntityData(QelDbGeo* dormer, JnDbDormerData& data) override {
        return script.enter("applyEntityData") == Korv::eOk &&
               JnDbDormerWallManagerImp::applyEntityData(dormer, data) && !failAfterApplying;
    }
    bool getEntityData(KvDbObject* dormer, JnDbDormerData& data) override {
        return script.enter("getEntityData") == Korv::eOk && JnDbDormerWallManagerImp::getEntityData(dormer, data);
    }
    Korv::ErrorStatus fitWallsToDormer(QelDbGeo* dormer, JnDbDormerData& data) override {
        const Korv::ErrorStatus es = script.enter("fitWallsToDormer");
        return es != Korv::eOk ? es : JnDbDormerWallManagerImp::fitWallsToDormer(dormer, data);
    }
    bool getWallFaceProfile(const JnDbDormerData& data, const KvDbObjectId& wall, const KvGeVector2d& direction,
                            QelGeProfile& profile) override {
        return script.enter("getWallFaceProfile") == Korv::eOk &&
               JnDbDormerWallManagerImp::getWallFaceProfile(data, wall, direction, profile);
    }
};

#pragma once
/// \file Deferred refresh of area objects read from older object versions:
/// while a drawing opens, filing code registers objects; when the module sets
/// the drawing up, the registered area rooms whose stored dissection no longer
/// matches their outline are recalculated with every frozen or locked layer
/// thawed and unlocked, and the layers are restored after.
#include <map>
#include <string>
#include <vector>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

class ZEVA_QNTDB_API JnDbEntityUpdateManager {
public:
    JnDbEntityUpdateManager() = default;
    JnDbEntityUpdateManager(const JnDbEntityUpdateManager&) = default;
    JnDbEntityUpdateManager& operator=(const JnDbEntityUpdateManager&) = default;
    virtual ~JnDbEntityUpdateManager();

    static JnDbEntityUpdateManager& instance();
    /// Deletes the singleton and clears the active flag.
    static void killInstance();
    static void setActive();
    static bool isActive();

    /// Registers an object while active (the first version registered stays);
    /// entries whose identifiers are no longer valid are dropped first.
    void append(const KvDbObjectId& id, int version);
    /// Recalculates, with all layers thawed and unlocked, each registered area room whose
    /// outline's area differs from its stored dissection's by more than 1e-6 (dissected
    /// anew, its data read and written back); other rooms and other classes are left
    /// alone. Always succeeds.
    [[nodiscard]] Korv::ErrorStatus updateEntities();
    void clear() { mPending.clear(); }
    int entityCount() const { return static_cast<int>(mPending.size()); }
    /// Thaws and unlocks every layer (remembering which), or restores them; the
    /// zero layer stays unlocked. 3 without drawing.
    [[nodiscard]] Korv::ErrorStatus unlockLayers(bool unlock, KvDbDatabase* db);
    const std::vector<std::wstring>& thawedLayers() const { return mThawed; }
    const std::vector<std::wstring>& unlockedLayers() const { return mUnlocked; }
    /// How many area rooms the last updateEntities recalculated.
    int recalculatedRooms() const { return mRecalculated; }

private:
    std::map<KvDbObjectId, int> mPending;
    std::vector<std::wstring> mThawed, mUnlocked;
    int mRecalculated = 0;
};

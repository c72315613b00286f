// The main job's sample command PARTPRIORITIES (module KvDemoPartRecords): switches a stand-in
// for the priorities module on or off. While it is on, walls answer the display priority 200,
// slabs 100 and columns 50, every other object 0, so that a take-off finds the slabs walls
// stand in and the columns through slabs.
#include "KvDemoPartRecords.h"

#include <string>

#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbObject.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"

namespace {

constexpr const wchar_t* kSettingsClass = L"ZevaDbVarsPriorities";

class ByKindPriorities : public ZevaIfPriorities {
public:
    unsigned short objPriority(const KvDbObjectId& id) override {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return 0;
        const unsigned short priority = objPriority(object);
        (void)object->close();
        return priority;
    }
    unsigned short objPriority(const KvDbObject* object) override {
        if (QelDbWall::cast(object) != nullptr) return 200;
        if (QelDbSlab::cast(object) != nullptr) return 100;
        const QelsDbMember* member = QelsDbMember::cast(object);
        return member != nullptr && member->memberType() == QelsDbMember::kColumn ? 50 : 0;
    }
};

// The stand-in attached to the settings class; detached again when switched off or when
// the module goes, so that no class keeps a pointer into an unloaded module.
class Attachment {
public:
    ~Attachment() { detach(); }
    bool attached() const { return mSettings != nullptr; }
    void attach() {
        ZevaIfPriorities::rxInit();
        mSettings = kvrxFindKvRxClass(kSettingsClass);
        if (mSettings == nullptr) {
            mSettings = newKvRxClass(kSettingsClass, L"KvRxObject", 0, 0, 0, nullptr, nullptr, nullptr);
            mCreated = true;
        }
        mSettings->addX(ZevaIfPriorities::desc(), &mService);
    }
    void detach() {
        if (mSettings == nullptr) return;
        if (kvrxFindKvRxClass(kSettingsClass) == mSettings) {
            mSettings->delX(ZevaIfPriorities::desc());
            if (mCreated) deleteKvRxClass(mSettings);
        }
        mSettings = nullptr;
        mCreated = false;
    }

private:
    ByKindPriorities mService;
    KvRxClass* mSettings = nullptr;
    bool mCreated = false;
};

Attachment gAttachment;

void partPriorities() {
    if (gAttachment.attached()) {
        gAttachment.detach();
        kvutPrintf(L"PARTPRIORITIES: off\n");
    } else {
        gAttachment.attach();
        kvutPrintf(L"PARTPRIORITIES: on (walls 200, slabs 100, columns 50)\n");
    }
}

} // namespace

namespace kvdemoparts {
bool registerPartPriorities() {
    return KvEdCommandStack::instance().addCommand(L"KVDEMOPARTS", L"PARTPRIORITIES", L"PARTPRIORITIES", KvEd::kModal,
                                                   &partPriorities) == Korv::eOk;
}
} // namespace kvdemoparts

// The justification of walls, structural members and stairs through the automation interfaces
// the palette's objects answer.
#include "kvdb/KvDbAutomation.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"

Korv::ErrorStatus QelDbStair::setJustification(int justification) {
    if (justification < 0 || justification > 2) return Korv::eBadInput;
    assertWriteEnabled();
    mJustification = justification;
    return Korv::eOk;
}

namespace qelarch {

namespace {
template <typename T>
bool readJustification(const KvDbObject* object, long& value) {
    const T* typed = T::cast(object);
    if (typed == nullptr) return false;
    value = typed->justification();
    return true;
}

template <typename T>
bool writeJustification(KvDbObject* object, long value) {
    T* typed = T::cast(object);
    return typed != nullptr && typed->setJustification(static_cast<int>(value)) == Korv::eOk;
}
} // namespace

void registerArchAutomation() {
    kvdb::registerAutomationLong({L"{E8C6E401-BF69-431B-9153-1FF0DEF8F613}", QelDbWall::className(),
                                  &readJustification<QelDbWall>, &writeJustification<QelDbWall>});
    kvdb::registerAutomationLong({L"{E8C6E501-BF69-431B-9153-1FF0DEF8F613}", QelsDbMember::className(),
                                  &readJustification<QelsDbMember>, &writeJustification<QelsDbMember>});
    kvdb::registerAutomationLong({L"{E8C6E405-BF69-431B-9153-1FF0DEF8F613}", QelDbStair::className(),
                                  &readJustification<QelDbStair>, &writeJustification<QelDbStair>});
}

} // namespace qelarch

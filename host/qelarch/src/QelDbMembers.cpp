// Structural members and grid assemblies.
#include "qelarch/QelDbMembers.h"

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbWindow.h"

KV_DEFINE_MEMBERS_CREATABLE(QelsDbMember, QelDbGeo, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS(QelDbGridAssembly, QelDbGeo)
KV_DEFINE_MEMBERS_CREATABLE(QelDbCurtainWallLayout, QelDbGridAssembly, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbCurtainWallUnit, QelDbGridAssembly, 0, 0, 0, nullptr, nullptr)

QelsDbMember::QelsDbMember() = default;
QelsDbMember::~QelsDbMember() = default;

Korv::ErrorStatus QelsDbMember::set(const KvGePoint3d& start, const KvGePoint3d& end, int type, int shape) {
    assertWriteEnabled();
    if (start == end || type < kBeam || type > kBrace || shape < kStraight || shape > kCurved) return Korv::eBadInput;
    mStart = start;
    mEnd = end;
    mType = type;
    mShape = shape;
    return Korv::eOk;
}

Korv::ErrorStatus QelsDbMember::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writePoint3d(mStart);
    filer->writePoint3d(mEnd);
    filer->writeInt32(mType);
    filer->writeInt32(mShape);
    return filer->filerStatus();
}

Korv::ErrorStatus QelsDbMember::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    KvGePoint3d start, end;
    Korv::Int32 type = 0, shape = 0;
    filer->readPoint3d(&start);
    filer->readPoint3d(&end);
    filer->readInt32(&type);
    filer->readInt32(&shape);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mStart = start;
    mEnd = end;
    mType = type;
    mShape = shape;
    return Korv::eOk;
}

QelDbGridAssembly::QelDbGridAssembly() = default;
QelDbGridAssembly::~QelDbGridAssembly() = default;

Korv::ErrorStatus QelDbGridAssembly::setHeight(double height) {
    assertWriteEnabled();
    if (!(height > 0)) return Korv::eBadInput;
    mHeight = height;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbGridAssembly::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeDouble(mHeight);
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbGridAssembly::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    double height = 0;
    filer->readDouble(&height);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mHeight = height;
    return Korv::eOk;
}

#define QELARCH_GRID_ASSEMBLY_MEMBERS(CLASS_NAME) \
    CLASS_NAME::CLASS_NAME() = default;           \
    CLASS_NAME::~CLASS_NAME() = default;
QELARCH_GRID_ASSEMBLY_MEMBERS(QelDbCurtainWallLayout)
QELARCH_GRID_ASSEMBLY_MEMBERS(QelDbCurtainWallUnit)

namespace qelarch {
void initMemberClasses() {
    qelbase::initFrameworkClasses();
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelsDbMember::className(), QelDbGridAssembly::className(),
                                        QelDbCurtainWallLayout::className(), QelDbCurtainWallUnit::className(),
                                        QelDbWindowAssembly::className()});
    }
    QelsDbMember::rxInit();
    QelDbGridAssembly::rxInit();
    QelDbCurtainWallLayout::rxInit();
    QelDbCurtainWallUnit::rxInit();
    QelDbWindowAssembly::rxInit();
    kvrxBuildClassHierarchy();
}
} // namespace qelarch

namespace {
struct MemberClassesAtLoad {
    MemberClassesAtLoad() { qelarch::initMemberClasses(); }
} gMemberClassesAtLoad;
} // namespace

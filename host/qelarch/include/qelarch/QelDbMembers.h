#pragma once
/// \file Structural members (columns, beams, braces between a start and an
/// end point) and the grid-assembly family (curtain-wall layouts, curtain-wall
/// units, door and window assemblies) standing at their location with a height.
#include "kvge/KvGePoint3d.h"
#include "qelbase/QelDbGeo.h"

class KV_EXPORT QelsDbMember : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelsDbMember);
    enum MemberType { kBeam = 0, kColumn = 1, kBrace = 2 };
    /// Shape of the member's axis: 0 straight, 1 curved.
    enum ShapeType { kStraight = 0, kCurved = 1 };
    QelsDbMember();
    ~QelsDbMember() override;

    KvGePoint3d startPoint() const { assertReadEnabled(); return mStart; }
    KvGePoint3d endPoint() const { assertReadEnabled(); return mEnd; }
    int memberType() const { assertReadEnabled(); return mType; }
    int shapeType() const { assertReadEnabled(); return mShape; }
    /// 3 for equal points or an unknown type.
    [[nodiscard]] Korv::ErrorStatus set(const KvGePoint3d& start, const KvGePoint3d& end, int type,
                                        int shape = kStraight);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mStart, mEnd{0, 0, 1};
    int mType = kColumn, mShape = kStraight;
};

/// Base of the grid assemblies: placed at its location, as high as its height.
class KV_EXPORT QelDbGridAssembly : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbGridAssembly);
    ~QelDbGridAssembly() override;
    double height() const { assertReadEnabled(); return mHeight; }
    /// 3 for a height that is not positive.
    [[nodiscard]] Korv::ErrorStatus setHeight(double height);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    QelDbGridAssembly();

private:
    double mHeight = 2500.0;
};

#define QELARCH_GRID_ASSEMBLY(CLASS_NAME)                       \
    class KV_EXPORT CLASS_NAME : public QelDbGridAssembly {     \
    public:                                                     \
        KV_DECLARE_MEMBERS(CLASS_NAME);                         \
        CLASS_NAME();                                           \
        ~CLASS_NAME() override;                                 \
    };
QELARCH_GRID_ASSEMBLY(QelDbCurtainWallLayout)
QELARCH_GRID_ASSEMBLY(QelDbCurtainWallUnit)
#undef QELARCH_GRID_ASSEMBLY

namespace qelarch {
/// Registers the member and grid-assembly classes (idempotent; runs when the library is loaded).
KV_EXPORT void initMemberClasses();
} // namespace qelarch

// Door/window assemblies are declared with windows and doors.
#include "qelarch/QelDbWindow.h"

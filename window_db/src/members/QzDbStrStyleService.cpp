/// \file The member style service's style operations that are not built yet: each answers
/// 1 (not implemented), false or null, so a caller sees that nothing was done.
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"

QzDbStrStyleManagerImp::~QzDbStrStyleManagerImp() = default;

KvDbObject* QzDbStrStyleManagerImp::createPreviewMember(const QzDbStrData&, const QzDbStrStyleData&,
                                                        const QzDbMaterialData&, QzDbPropsData*, KvDbObjectId&,
                                                        const QzDbDispRepReference&) {
    return nullptr;
}
bool QzDbStrStyleManagerImp::drawStylePreview(const QzDbStrData&, const QzDbStrStyleData&, const QzDbMaterialData&,
                                              QzDbPropsData*, CDC*, CRect*, unsigned long, QelRmCString,
                                              const QzDbDispRepReference&) {
    return false;
}

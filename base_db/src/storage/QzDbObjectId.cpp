// Object identity across external references.
#include "ZevaBaseDb/QzDbObjectId.h"

QzDbObjectId::QzDbObjectId() = default;
QzDbObjectId::QzDbObjectId(const KvDbObjectId& id, const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& refPath)
    : mId(id), mXRefHandle(xrefHandle), mRefPath(refPath) {}
QzDbObjectId::QzDbObjectId(const QzDbObjectId& other)
    : mId(other.mId), mXRefHandle(other.mXRefHandle), mRefPath(other.mRefPath) {}
QzDbObjectId& QzDbObjectId::operator=(const QzDbObjectId& other) {
    if (this == &other) return *this;
    mId = other.mId;
    mXRefHandle = other.mXRefHandle;
    mRefPath.Copy(other.mRefPath);
    return *this;
}
QzDbObjectId::~QzDbObjectId() = default;

void QzDbObjectId::setNull() {
    mId.setNull();
    mXRefHandle.setNull();
    mRefPath.RemoveAll();
}

bool QzDbObjectId::operator==(const QzDbObjectId& other) const {
    if (this == &other) return true;
    if (mId != other.mId || mXRefHandle.value() != other.mXRefHandle.value()) return false;
    if (mRefPath.GetSize() != other.mRefPath.GetSize()) return false;
    for (INT_PTR i = 0; i < mRefPath.GetSize(); ++i)
        if (mRefPath[i].value() != other.mRefPath[i].value()) return false;
    return true;
}

bool QzDbObjectId::operator<(const QzDbObjectId& other) const {
    if (this == &other) return false;
    if (mId != other.mId) return mId < other.mId;
    if (mXRefHandle.value() != other.mXRefHandle.value()) return mXRefHandle.value() < other.mXRefHandle.value();
    if (mRefPath.GetSize() != other.mRefPath.GetSize()) return mRefPath.GetSize() < other.mRefPath.GetSize();
    for (INT_PTR i = 0; i < mRefPath.GetSize(); ++i)
        if (mRefPath[i].value() != other.mRefPath[i].value()) return mRefPath[i].value() < other.mRefPath[i].value();
    return false;
}

// The references to the objects that cut a wall's plan display, and their filing.
#include <algorithm>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbWall.h"

namespace {
int gRefusedCutReferences = 0;
} // namespace

void qelarch::testing::refuseCutReferences(int n) { gRefusedCutReferences = std::max(0, n); }

const QelWallCutReference* QelDbWall::cutReferenceAt(int index) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mCutReferences.size())) return nullptr;
    return &mCutReferences[static_cast<size_t>(index)];
}

Korv::ErrorStatus QelDbWall::addCutReference(const QelWallCutReference& reference) {
    assertWriteEnabled();
    if (reference.object.isNull()) return Korv::eBadInput;
    const bool known = std::any_of(mCutReferences.begin(), mCutReferences.end(),
                                   [&](const QelWallCutReference& r) { return r.object == reference.object; });
    if (known) return Korv::eBadInput;
    if (gRefusedCutReferences > 0) {
        --gRefusedCutReferences;
        return Korv::eBadInput;
    }
    mCutReferences.push_back(reference);
    if (mCutReferences.back().database == nullptr) mCutReferences.back().database = reference.object.database();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbWall::removeCutReferenceAt(int index) {
    assertWriteEnabled();
    if (index < 0 || index >= static_cast<int>(mCutReferences.size())) return Korv::eInvalidIndex;
    mCutReferences.erase(mCutReferences.begin() + index);
    return Korv::eOk;
}

void QelDbWall::writeCutReferences(KvDbDwgFiler* f) const {
    f->writeInt32(static_cast<Korv::Int32>(mCutReferences.size()));
    for (const QelWallCutReference& r : mCutReferences) {
        f->writeSoftPointerId(KvDbSoftPointerId(r.object));
        f->writeInt16(static_cast<Korv::Int16>(r.kind));
        f->writeInt32(static_cast<Korv::Int32>(r.referenceChain.size()));
        for (const KvDbObjectId& id : r.referenceChain) f->writeSoftPointerId(KvDbSoftPointerId(id));
    }
}

Korv::ErrorStatus QelDbWall::readCutReferences(KvDbDwgFiler* f) {
    Korv::Int32 n = 0;
    f->readInt32(&n);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (n < 0 || n > 100000) return Korv::eFileCorrupt;
    std::vector<QelWallCutReference> references;
    for (int i = 0; i < n; ++i) {
        QelWallCutReference r;
        KvDbSoftPointerId object;
        Korv::Int16 kind = 0;
        Korv::Int32 links = 0;
        f->readSoftPointerId(&object);
        f->readInt16(&kind);
        f->readInt32(&links);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (links < 0 || links > 1000) return Korv::eFileCorrupt;
        for (int k = 0; k < links; ++k) {
            KvDbSoftPointerId link;
            f->readSoftPointerId(&link);
            r.referenceChain.push_back(link);
        }
        r.object = object;
        r.kind = kind;
        r.database = r.object.database();
        references.push_back(std::move(r));
    }
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    mCutReferences = std::move(references);
    return Korv::eOk;
}

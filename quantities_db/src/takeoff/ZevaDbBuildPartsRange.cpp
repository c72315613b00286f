/// \file The stored building-part range: construction, standard contents,
/// copies and filing, with the conversions of ranges that older releases wrote.
#include "ZevaQuantitiesDb/ZevaDbTakeOffRecords.h"

#include <algorithm>
#include <string>

#include "TakeOffByName.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "qelbase/QelFilingScope.h"

namespace {
constexpr int kTypes = ZevaDbBuildPartsRange::kTypes;
constexpr unsigned int kAll = 0xFFFFFFFFu;
constexpr unsigned int kWorkPositionBit = 0x40000u;

template <class T>
QzArray<T> filled(int n, const T& value) {
    QzArray<T> out;
    for (int i = 0; i < n; ++i) out.Add(value);
    return out;
}

QzArray<QzArray<int>> emptyTypeLists() { return filled(kTypes, QzArray<int>()); }

// Version-4 ranges of the two break-through types numbered their columns' bits
// differently: each pair is (old bit, new bit).
unsigned int renumberBreakThroughWord(unsigned int old) {
    static const unsigned int pairs[][2] = {{0x800, 0x1},    {0x4, 0x800},       {0x80, 0x4},        {0x100, 0x80},
                                            {0x1000, 0x100}, {0x200000, 0x1000}, {0x2000, 0x200000}, {0x40, 0x2000},
                                            {0x2, 0x40},     {0x1, 0x2},         {0x40000, 0x40000}};
    unsigned int word = 0;
    for (const auto& p : pairs)
        if ((old & p[0]) != 0) word |= p[1];
    return word;
}

// The types that version-1 ranges filed, in filing order.
constexpr int kVersion1Types[] = {0, 3, 4, 5, 7, 8, 9, 12, 14, 15, 17, 18};

// The fields a read fills, committed to the record only when the read succeeds.
struct RangeFields {
    QzArray<unsigned int> first, second;
    QzDbPropSetsRange ps;
    QzArray<bool> checks;
};

Korv::ErrorStatus readPropSets(KvDbDwgFiler* filer, QzDbPropSetsRange& ps) {
    ps.propSets.RemoveAll();
    unsigned p = 0;
    if (Korv::ErrorStatus es = zq::readCount16(filer, p, 1); es != Korv::eOk) return es;
    for (unsigned i = 0; i < p; ++i) {
        QzPropSetData set;
        std::wstring name;
        filer->readString(name);
        set.name = name.c_str();
        unsigned m = 0;
        if (Korv::ErrorStatus es = zq::readCount16(filer, m, 1); es != Korv::eOk) return es;
        for (unsigned k = 0; k < m; ++k) {
            std::wstring prop;
            filer->readString(prop);
            set.propNames.Add(CString(prop.c_str()));
        }
        if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
        ps.propSets.Add(set);
    }
    ps.typeSelections.RemoveAll();
    unsigned q = 0;
    if (Korv::ErrorStatus es = zq::readCount16(filer, q, 1); es != Korv::eOk) return es;
    if (q > static_cast<unsigned>(kTypes)) return Korv::eFileCorrupt;
    for (unsigned i = 0; i < q; ++i) {
        unsigned m = 0;
        if (Korv::ErrorStatus es = zq::readCount16(filer, m, 1); es != Korv::eOk) return es;
        QzArray<int> list;
        for (unsigned k = 0; k < m; ++k) {
            Korv::Int16 v = 0;
            filer->readInt16(&v);
            list.Add(v);
        }
        ps.typeSelections.Add(list);
    }
    QzArray<int> unselected;
    unselected.Add(-1);
    for (unsigned i = q; i < static_cast<unsigned>(kTypes); ++i) ps.typeSelections.Add(unselected);
    return filer->filerStatus();
}

void writePropSets(KvDbDwgFiler* filer, const QzDbPropSetsRange& ps) {
    if (zq::writeCount16(filer, static_cast<size_t>(ps.propSets.GetSize())) != Korv::eOk) return;
    for (INT_PTR i = 0; i < ps.propSets.GetSize(); ++i) {
        const QzPropSetData& set = ps.propSets[i];
        filer->writeString(set.name.GetString());
        if (zq::writeCount16(filer, static_cast<size_t>(set.propNames.GetSize())) != Korv::eOk) return;
        for (INT_PTR k = 0; k < set.propNames.GetSize(); ++k) filer->writeString(set.propNames[k].GetString());
    }
    // A reader refuses more per-type lists than there are types.
    const INT_PTR lists = std::min<INT_PTR>(ps.typeSelections.GetSize(), kTypes);
    if (zq::writeCount16(filer, static_cast<size_t>(lists)) != Korv::eOk) return;
    for (INT_PTR i = 0; i < lists; ++i) {
        const QzArray<int>& list = ps.typeSelections[i];
        if (zq::writeCount16(filer, static_cast<size_t>(list.GetSize())) != Korv::eOk) return;
        for (INT_PTR k = 0; k < list.GetSize(); ++k) filer->writeInt16(static_cast<Korv::Int16>(list[k]));
    }
}
} // namespace

ZevaDbBuildPartsRange::ZevaDbBuildPartsRange()
    : mRange(filled(kTypes, 0u)), mSecondRange(filled(kTypes, 0u)), mCheckAllWorkPositions(filled(kTypes, false)) {
    mPSRange.typeSelections = emptyTypeLists();
}

ZevaDbBuildPartsRange::~ZevaDbBuildPartsRange() = default;

void ZevaDbBuildPartsRange::setToStandard(KvDbDatabase*) {
    assertWriteEnabled();
    if (mRange.GetSize() < kTypes) mRange.SetSize(kTypes);
    mSecondRange.SetSize(mRange.GetSize());
    mCheckAllWorkPositions.SetSize(mRange.GetSize());
    for (INT_PTR i = 0; i < mRange.GetSize(); ++i) {
        mRange[i] = kAll;
        mSecondRange[i] = kAll;
        mCheckAllWorkPositions[i] = true;
    }
}

Korv::ErrorStatus ZevaDbBuildPartsRange::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const auto* record = QelDbDictRecord::cast(other);
    if (record != nullptr && (database() == nullptr || database() == record->database()))
        if (Korv::ErrorStatus es = setDescription(record->description().c_str()); es != Korv::eOk) return es;
    const ZevaDbBuildPartsRange* o = ZevaDbBuildPartsRange::cast(other);
    if (o == nullptr) return Korv::eBadInput;
    mRange = o->mRange;
    mSecondRange = o->mSecondRange;
    mPSRange = o->mPSRange;
    mCheckAllWorkPositions = o->mCheckAllWorkPositions;
    return Korv::eOk;
}

void ZevaDbBuildPartsRange::displayName(QelRmCString& name) const { name = L"Quantities Build Parts Range"; }

Korv::ErrorStatus ZevaDbBuildPartsRange::open(ZevaDbBuildPartsRange*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                              bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& o) { return kvdbOpenObject(o, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbBuildPartsRange::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    (void)zq::writeVersions(filer, kVersion);
    // A reader of this version takes exactly one first and one second word per
    // type, so a list set shorter or longer is written at that length: a type
    // without a word computes no column and checks no work positions, as in a
    // new range.
    const INT_PTR n = kTypes;
    if (zq::writeCount16(filer, static_cast<size_t>(n)) != Korv::eOk) return filer->filerStatus();
    for (INT_PTR i = 0; i < n; ++i) filer->writeUInt32(i < mRange.GetSize() ? mRange[i] : 0u);
    writePropSets(filer, mPSRange);
    for (INT_PTR i = 0; i < n; ++i) filer->writeUInt32(i < mSecondRange.GetSize() ? mSecondRange[i] : 0u);
    if (zq::writeCount16(filer, static_cast<size_t>(n)) != Korv::eOk) return filer->filerStatus();
    for (INT_PTR i = 0; i < n; ++i) filer->writeBool(i < mCheckAllWorkPositions.GetSize() && mCheckAllWorkPositions[i]);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbBuildPartsRange::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = Korv::eOk;
    QelFilingScope scope(filer, this, desc(), es);
    es = QelDbDictRecord::dwgInFields(filer);
    if (es == Korv::eOk) es = readFields(filer);
    return es;
}

Korv::ErrorStatus zq::takeoff::readRangeHead(QelDbDictRecord* record, KvDbDwgFiler* filer, short current,
                                             short& version) {
    short framework = 0;
    version = 0;
    if (Korv::ErrorStatus es = zq::readFrameworkVersion(filer, framework); es != Korv::eOk) return es;
    record->setQelVersion(framework);
    if (Korv::ErrorStatus es = filer->readInt16(&version); es != Korv::eOk) return es;
    if (version > current) return Korv::eNewerVersion;
    ZevaDbVarsAreasQuantities::migrateVars(record->database() != nullptr ? record->database() : filer->database());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbBuildPartsRange::readFields(KvDbDwgFiler* filer) {
    short version = 0;
    if (Korv::ErrorStatus es = zq::takeoff::readRangeHead(this, filer, kVersion, version); es != Korv::eOk) return es;
    KvDbDatabase* db = database() != nullptr ? database() : filer->database();

    RangeFields f{mRange, mSecondRange, mPSRange, mCheckAllWorkPositions};
    if (version <= 1) {
        for (int type : kVersion1Types) {
            Korv::UInt32 word = 0;
            filer->readUInt32(&word);
            if (f.first.GetSize() <= type) f.first.SetSize(type + 1);
            f.first[type] = word;
        }
        if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
        mRange = f.first;
        return Korv::eOk;
    }
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount16(filer, n, 1); es != Korv::eOk) return es;
    // Every release wrote at most one word per type; from version 4 on exactly one.
    if (n > static_cast<unsigned>(kTypes) || (version >= 4 && n != static_cast<unsigned>(kTypes)))
        return Korv::eFileCorrupt;
    if (f.first.GetSize() < static_cast<INT_PTR>(n)) f.first.SetSize(n);
    for (unsigned i = 0; i < n; ++i) {
        Korv::UInt32 word = 0;
        filer->readUInt32(&word);
        f.first[i] = word;
    }
    if (version <= 3) {
        f.first.SetSize(kTypes);
        for (int i = static_cast<int>(n); i < kTypes; ++i) f.first[i] = kAll;
    }
    if (version == 4)
        for (int type : {20, 21}) f.first[type] = renumberBreakThroughWord(f.first[type]);
    if (version <= 2) {
        const unsigned int door = f.first[4];
        f.first[4] = (door & 0x40000) != 0 ? (door | 0x1000000) : (door & ~0x1000000u);
    }
    if (version >= 3)
        if (Korv::ErrorStatus es = readPropSets(filer, f.ps); es != Korv::eOk) return es;
    if (version <= 3) {
        f.second = filled(kTypes, kAll);
    } else {
        f.second.SetSize(f.first.GetSize());
        for (INT_PTR i = 0; i < f.first.GetSize(); ++i) {
            Korv::UInt32 word = 0;
            filer->readUInt32(&word);
            f.second[i] = word;
        }
    }
    if (version <= 5) {
        unsigned int& slab = f.first[13];
        if ((slab & 0x80000000u) != 0) slab |= 0x20;
        if ((slab & 0x400000u) != 0) slab |= 0x10;
        slab |= 0x8000684Au;
    }
    if (version <= 6) {
        f.checks = filled(static_cast<int>(f.first.GetSize()), true);
    } else {
        unsigned c = 0;
        if (Korv::ErrorStatus es = zq::readCount16(filer, c, 1); es != Korv::eOk) return es;
        if (c > static_cast<unsigned>(kTypes)) return Korv::eFileCorrupt;
        f.checks.RemoveAll();
        for (unsigned i = 0; i < c; ++i) {
            bool v = false;
            filer->readBool(&v);
            f.checks.Add(v);
        }
    }
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    mRange = f.first;
    mSecondRange = f.second;
    mPSRange = f.ps;
    mCheckAllWorkPositions = f.checks;
    if (filer->filerType() == KvDb::kFileFiler) exchangeRefurbishBits(db);
    return Korv::eOk;
}

// Drawings saved by some builds of two settings versions kept the refurbishment
// column in bit 0x40000 of the first word and the work-position column in bit
// 0x2 of the second: the two change places. This runs only when a drawing file
// is read (never on undo or copies, which would exchange them back) and only
// with the drawing's own settings; without settings nothing is exchanged.
void ZevaDbBuildPartsRange::exchangeRefurbishBits(KvDbDatabase* db) {
    if (db == nullptr) return;
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db);
    if (vars == nullptr) return;
    const int g = vars->getVersion();
    QzArray<CString> history;
    vars->getBuildHistory(history);
    vars->close();
    const int b = history.GetSize() == 0 ? 200 : _wtoi(history[history.GetSize() - 1].GetString());
    if (!((g >= 37 && g <= 38 && b < 114) || (g >= 32 && g <= 36 && b < 150))) return;
    for (INT_PTR t = 0; t < mRange.GetSize() && t < mSecondRange.GetSize(); ++t) {
        const bool firstBit = (mRange[t] & kWorkPositionBit) != 0;
        const bool secondBit = (mSecondRange[t] & 0x2u) != 0;
        mRange[t] = secondBit ? (mRange[t] | kWorkPositionBit) : (mRange[t] & ~kWorkPositionBit);
        mSecondRange[t] = firstBit ? (mSecondRange[t] | 0x2u) : (mSecondRange[t] & ~0x2u);
    }
}

Korv::ErrorStatus ZevaDbBuildPartsRange::dxfOutFields(KvDbDxfFiler* filer) const { return dxfOutRecordFields(filer); }
Korv::ErrorStatus ZevaDbBuildPartsRange::dxfInFields(KvDbDxfFiler* filer) { return dxfInRecordFields(filer); }

#pragma once
/// \file The override list of a framework object (a QelDbObject such as a
/// style, or a QelDbEntity): an ordered list of QelDbDispPropsOverride records,
/// indexed from 0, filed with the object in its extension dictionary; and the
/// dictionary "QEL_OVERRIDES" beside it that holds the display properties the
/// records point to.
///
/// Reads need the object open for read, changes need it open for write (45
/// otherwise); an object in no drawing cannot take changes (34).
#include <memory>

#include "qeldisplay/QelDbDispProps.h"

class QelDbDispRep;

/// The persistent holder of an object's override records (an entry of the
/// object's extension dictionary; register).
class KV_EXPORT QelDbDispPropsOverrideList : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsOverrideList);
    QelDbDispPropsOverrideList();
    ~QelDbDispPropsOverrideList() override;
    QelDbOverrideList& records() { return mRecords; }
    const QelDbOverrideList& records() const { return mRecords; }
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    QelDbOverrideList mRecords;
};

namespace qeldisplay {

/// Whether the object owns an override list: a QelDbObject or a QelDbEntity.
KV_EXPORT bool takesDispPropsOverrides(const KvDbObject* object);

/// The number of records on the object's list (0 for none or a null object).
KV_EXPORT int numDispPropsOverrides(const KvDbObject* object);
/// A copy of the record at the index, of the record's own class; null outside
/// the range.
KV_EXPORT std::unique_ptr<QelDbDispPropsOverride> dispPropsOverrideAt(const KvDbObject* object, int index);
/// Replaces the record at the index by a copy of `record` (the record got for
/// change and changed): 3 null, 8 outside the range.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setDispPropsOverrideAt(KvDbObject* object, int index,
                                                                 const QelDbDispPropsOverride& record);
/// Appends the record; the list owns it on success, the caller keeps it on
/// failure (3 null).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus appendDispPropsOverride(KvDbObject* object, QelDbDispPropsOverride* record);
/// Takes the record at the index off the list and hands it to the caller, who
/// deletes it (8 outside the range). The display properties stay.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus removeDispPropsOverrideAt(KvDbObject* object, int index,
                                                                    QelDbDispPropsOverride*& removed);

/// Files display properties that are not in a drawing under "QEL_OVERRIDES" of
/// the object's extension dictionary (both made when missing), under a new
/// anonymous key, owned by that dictionary; closes them and answers their id.
/// On success the caller no longer owns the pointer; on failure it does.
/// 3 null, 86 properties already in a drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus storeOverrideDispProps(KvDbObject* object, QelDbDispProps* props,
                                                                 KvDbObjectId& id);

/// Opens a representation: 16 when the id is null, erased, gone from the
/// drawing or not a representation (register); other open failures as the
/// database answers them.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus openDispRep(KvDbObjectId id, QelDbDispRep*& rep, KvDb::OpenMode mode);

} // namespace qeldisplay

/// The override-collection object: loads an object's override list once, answers
/// its records, and appends through to the object; release drops what it holds.
/// Serves QelDbObject and QelDbEntity alike.
class KV_EXPORT QelDispPropsOverrideCollection {
public:
    QelDispPropsOverrideCollection() = default;
    QelDispPropsOverrideCollection(const QelDispPropsOverrideCollection&) = delete;
    QelDispPropsOverrideCollection& operator=(const QelDispPropsOverrideCollection&) = delete;
    /// 3 null, 46 an object without an override list, 34 not in a drawing.
    [[nodiscard]] Korv::ErrorStatus load(KvDbObject* object);
    int length() const { return static_cast<int>(mRecords.size()); }
    /// Null outside the range; owned by the collection.
    const QelDbDispPropsOverride* at(int index) const;
    /// Appends to the object's list (open for write); the list owns the record on success.
    [[nodiscard]] Korv::ErrorStatus append(QelDbDispPropsOverride* record);
    void release();

private:
    KvDbObject* mObject = nullptr;
    std::vector<std::unique_ptr<QelDbDispPropsOverride>> mRecords;
};

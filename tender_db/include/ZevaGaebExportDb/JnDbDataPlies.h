#pragma once
/// \file The component plies of a wall, slab or roof-slab style that a position
/// applies to: position numbers, the components' index numbers and names, and the
/// text form "1 (Putz), 2 (Mauerwerk)".
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbData.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

class KvDbObject;
class KvDbObjectId;

class ZEVA_GAEBDB_API JnDbDataPlies : public JnDbData {
public:
    JnDbDataPlies() = default;

    const CString& getPliesAsString() const { return mPliesAsString; }
    const QzArray<int>& getPlies() const { return mPlies; }
    const QzArray<int>& getPlyIds() const { return mPlyIds; }
    const QzArray<CString>& getPlyNames() const { return mPlyNames; }
    void setPlies(const QzArray<int>& list) { mPlies = list; }
    void setPlyIds(const QzArray<int>& list) { mPlyIds = list; }
    void setPlyNames(const QzArray<CString>& list) { mPlyNames = list; }

    void reset();
    /// Appends the component of 0-based `index` (number index + 1) and recomputes the text.
    void addPly(int index, const wchar_t* name, int id);
    /// Removes the ply of the 0-based component `index`; nothing when it is not listed.
    void removePly(int index);
    /// Keeps the plies whose numbers `selection` lists in the same order.
    void removeUnselectedPlies(const QzArray<int>& selection);
    /// Parses the text form into numbers and names (no index numbers); null changes nothing.
    void setPliesAsString(const wchar_t* text);
    /// 15 no class, 3 a kind without components; else the status of reading the style.
    [[nodiscard]] Korv::ErrorStatus initPlies(const KvDbObjectId& objectId);
    /// 15 null object, 46 no wall or slab-family style found.
    [[nodiscard]] Korv::ErrorStatus initPlies(KvDbObject* object);
    [[nodiscard]] Korv::ErrorStatus compare(const JnDbDataPlies& other, QzArray<int>& codes, bool& changed) const;
    [[nodiscard]] Korv::ErrorStatus sincronize(const JnDbDataPlies& other, bool& changed);

    /// Same position numbers in the same order and equal flags.
    bool operator==(const JnDbDataPlies& o) const;
    bool operator!=(const JnDbDataPlies& o) const { return !(*this == o); }

private:
    void computePlies();
    void removeAt(INT_PTR k);

    CString mPliesAsString;
    QzArray<int> mPlies;
    QzArray<int> mPlyIds;
    QzArray<CString> mPlyNames;
};

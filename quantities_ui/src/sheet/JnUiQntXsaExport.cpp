/// \file The tab-separated building-part exchange file.
#include "ZevaQuantitiesUi/JnUiQntXsaExport.h"

#include <cwchar>
#include <unordered_map>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ExchangeFileDialog.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/CFile.h"
#include "mfcx/controls.h"
#include "qelbase/QelRmCString.h"

namespace {

const wchar_t* const kDefaultAsciiPath = L"\\Projects\\F+M_Berechnungen\\Ascii\\";

// The numbers met so far, counted: the look-ups stay constant-time however
// many elements the file holds.
class CountedNumbers {
public:
    void Add(unsigned n) { ++mCounts[n]; }
    int count(unsigned n) const {
        auto it = mCounts.find(n);
        return it == mCounts.end() ? 0 : it->second;
    }

private:
    std::unordered_map<unsigned, int> mCounts;
};

int occurrences(const CountedNumbers& numbers, unsigned n) { return numbers.count(n); }

// A tab inside a field would shift every later column of its line.
CString withoutTabs(CString field) {
    field.Replace(L"\t", L" ");
    return field;
}

unsigned numberAt(const QzQuantitiesData* record, int position) {
    if (record == nullptr || position < 0 || position >= record->mainIds.GetSize()) return 0;
    return record->mainIds[position];
}

bool switchAt(const QzArray<bool>& switches, int i) { return i >= 0 && i < switches.GetSize() && switches[i]; }

// One line's fields; the fixed empty fields 5, 7 and 8 are the format's.
struct XsaLine {
    CString text, kind, style, unit, identifier;
    double value = 0;
    int index = 0;
    unsigned number = 0;
};

class XsaWriter {
public:
    XsaWriter(JnUiQntPropSheet& sheet, double factor) : mSheet(sheet), L(factor) {}

    CString run(const QzArray<QzQntEntityData>& records) {
        CString out;
        const unsigned header[] = {8501, 8502, 8503, 8504, 8505, 8506, 8508, 8509, 8510, 8511};
        for (size_t i = 0; i < sizeof(header) / sizeof(header[0]); ++i) {
            if (i > 0) out += L"\t";
            out += zeva::quantities::text(header[i]);
        }
        mOut = &out;
        for (INT_PTR e = 0; e < records.GetSize(); ++e) element(records[e]);
        return out;
    }

private:
    void emit(const XsaLine& l) {
        CString text = l.text;
        text.Replace(L"\r\n", L"\n");
        text.Replace(L"\n", L"\r\n");
        CString line;
        line.Format(L"\r\n%s\t%s\t%s\t%s\t\t%g\t\t\t%u\t%s", withoutTabs(text).GetString(),
                    withoutTabs(l.kind).GetString(), withoutTabs(l.style).GetString(), withoutTabs(l.unit).GetString(),
                    l.value, static_cast<unsigned>(l.index), withoutTabs(l.identifier).GetString());
        *mOut += line;
    }

    bool lineValues(const KvDbObjectId& object, const QzQuantitiesData* record, bool mainLine, XsaLine& l, int position,
                    bool byArea, QzQntEntityType type, int kind) {
        return JnUiQntPropSheet::getXsaLineFields(object, record, mainLine, l.text, l.kind, l.style, l.unit, l.value,
                                                  l.index, l.identifier, l.number, position, byArea, type, kind);
    }

    template <class Ply, class Record>
    void plyLines(const Record* record, unsigned kindText, unsigned prefix, bool wall) {
        if (record == nullptr) return;
        for (INT_PTR i = 0; i < record->plies.GetSize(); ++i) {
            const Ply& ply = record->plies[i];
            XsaLine l;
            l.text = ply.material;
            l.kind = zeva::quantities::text(kindText);
            l.style = record->styleName;
            l.unit = zeva::quantities::text(8543);
            bool byArea = true;
            if constexpr (std::is_same_v<Ply, QzQntWallPlyData>) {
                l.value = ply.area * L * L;
                if (ply.area == 0) {
                    l.value = ply.volume * L * L * L;
                    l.unit = zeva::quantities::text(8544);
                    byArea = false;
                }
            } else {
                l.value = ply.surface * L * L;
                byArea = ply.surface != 0;
            }
            (void)wall;
            mFlags.Add(byArea);
            l.index = static_cast<int>(i);
            l.identifier =
                QzUiUtils::createAllrightId(zeva::quantities::text(prefix), static_cast<int>(numberAt(record, 0)))
                    .GetString();
            emit(l);
        }
    }

    void element(const QzQntEntityData& e) {
        mFlags.RemoveAll();
        mMarked = false;
        const QzQuantitiesData* record = e.quantities();
        switch (e.type()) {
        case QzQntEntityType::kWall:
            plyLines<QzQntWallPlyData>(dynamic_cast<const QzQntWallData*>(record), 8512, 8546, true);
            break;
        case QzQntEntityType::kSlab:
            plyLines<QzQntSlabPlyData>(dynamic_cast<const QzQntSlabData*>(record), 8522, 8556, false);
            break;
        case QzQntEntityType::kRoofSlab:
            plyLines<QzQntRoofSlabPlyData>(dynamic_cast<const QzQntRoofSlabData*>(record), 8525, 8559, false);
            break;
        default: {
            XsaLine l;
            l.number = numberAt(record, 0);
            if (record == nullptr || !lineValues(record->objectId, record, true, l, 0, true, e.type(), -1))
                return; // the element and its sub-areas give no line
            const bool inN1 = occurrences(mN1, l.number) > 0;
            if (!inN1 || e.type() == QzQntEntityType::kSlab || occurrences(mN2, l.number) > 0) {
                if (inN1) l.index = occurrences(mN1, l.number);
                emit(l);
            }
            break;
        }
        }
        const QzArray<QzQntSubAreaData>& subAreas = e.subAreaArray();
        for (INT_PTR s = 0; s < subAreas.GetSize(); ++s) subArea(e, subAreas[s]);
    }

    void subArea(const QzQntEntityData& e, const QzQntSubAreaData& s) {
        const int kind = s.type();
        const QzQuantitiesData* record = s.quantities();
        const CString noLine = zeva::quantities::qntDbText(2003);
        const int passes = mFlags.GetSize() > 0 ? static_cast<int>(mFlags.GetSize()) : 1;
        const int numbers = record != nullptr ? static_cast<int>(record->mainIds.GetSize()) : 0;
        for (int p = 0; p < passes; ++p) {
            const bool plyFlag = mFlags.GetSize() > 0 ? mFlags[p] : true;
            const bool passApplies = mFlags.GetSize() > 0
                                         ? (plyFlag ? switchAt(s.vobAreaArray(), p) : switchAt(s.vobVolumeArray(), p))
                                         : switchAt(s.vobAreaArray(), 0);
            CString lastKind;
            for (int y = 0; y < numbers; ++y) {
                bool applies = passApplies;
                XsaLine l;
                l.index = p;
                l.number = numberAt(record, y);
                if (!lineValues(record->objectId, record, false, l, y, plyFlag, e.type(), kind)) continue;
                const unsigned own = numberAt(record, y);
                const bool roofWindowLine = isRoofWindow(record->objectId);
                if (l.index == -1) {
                    if (occurrences(mN1, l.number) > 0) l.index = occurrences(mN1, l.number);
                    if (kind == 9 || kind == 15) mN1.Add(own);
                    if (!((kind == 9 || kind == 15) && own == l.number) && (kind != 8 || applies)) mN1.Add(l.number);
                } else {
                    const unsigned n = roofWindowLine ? numberAt(e.quantities(), 0) : own;
                    if (occurrences(mN1, n) > 0) l.index = occurrences(mN1, n);
                    if (kind != 8 || applies) {
                        mN1.Add(own);
                        if (!roofWindowLine &&
                            (((kind == 1 || kind == 2 || kind == 3 || kind == 10) && own != l.number) ||
                             (kind == 15 && l.kind == zeva::quantities::text(8515)))) {
                            mN2.Add(own);
                            applies = false;
                        }
                    }
                }
                if ((applies || kind == 9 || kind == 11) && s.name() != noLine &&
                    (!roofWindowLine || occurrences(mN1, own) < 2))
                    emit(l);
                if (kind == 9 && s.name() == noLine) mMarked = true;
                lastKind = l.kind;
            }
            if (kind == 9 && s.name() == noLine) mMarked = true;
            if (!lastKind.IsEmpty() && lastKind == zeva::quantities::text(8595)) break;
        }
        if (numbers > 0) return;
        // A sub-area without numbers gets at most one line of its own.
        const bool validPly = s.ply() >= 0 && s.ply() < mFlags.GetSize();
        const bool plyFlag = validPly ? mFlags[s.ply()] : true;
        const bool applies = validPly ? (plyFlag ? switchAt(s.vobAreaArray(), 0) : switchAt(s.vobVolumeArray(), 0))
                                      : switchAt(s.vobAreaArray(), 0);
        if (!applies && !mMarked) return;
        XsaLine l;
        const KvDbObjectId object = record != nullptr ? record->objectId : s.entityId().getId();
        if (!lineValues(object, record, false, l, 0, plyFlag, e.type(), kind)) return;
        if (l.index == -1 && occurrences(mN1, l.number) > 0) l.index = occurrences(mN1, l.number);
        emit(l);
    }

    static bool isRoofWindow(const KvDbObjectId& id) {
        KvDbObject* object = nullptr;
        if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
        const bool is = object->isA() != nullptr && object->isA()->name() != nullptr &&
                        std::wcscmp(object->isA()->name(), L"ZevaDbRoofWindow") == 0;
        object->close();
        return is;
    }

    JnUiQntPropSheet& mSheet;
    const double L;
    CString* mOut = nullptr;
    CountedNumbers mN1, mN2;
    QzArray<bool> mFlags;
    bool mMarked = false;
};

} // namespace

JnUiQntXsaExport::JnUiQntXsaExport(JnUiQntPropSheet& sheet) : mSheet(sheet) {}

CString JnUiQntXsaExport::proposedPath() {
    CString folder;
    QzRegistry_ reg(L"Bp_Quantities", KvDb::kForRead, L"BP_QUANTITIES", false);
    reg.getString(L"ASCIIPath", folder, CString(kDefaultAsciiPath));
    return zeva::quantities::drawingOutputPath(folder, L"_btm.xsa");
}

CString JnUiQntXsaExport::text(const QzArray<QzQntEntityData>& records) {
    return XsaWriter(mSheet, zeva::quantities::drawingUnitFactor()).run(records);
}

void JnUiQntXsaExport::write(KvCFile& file, const QzArray<QzQntEntityData>& records) {
    file.setEncoding(KvCFile::kUtf16LE);
    (void)file.writeBom();
    file.writeText(text(records).GetString());
}

bool JnUiQntXsaExport::run() {
    const QzArray<QzQntEntityData> records(mSheet.results());
    return zeva::quantities::saveExchangeFile(proposedPath(), 5065,
                                              [this, &records](KvCFile& file) { write(file, records); });
}

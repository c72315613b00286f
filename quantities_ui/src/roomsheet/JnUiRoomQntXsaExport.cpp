/// \file The tab-separated room exchange file. Every line shares one state of
/// ten fields: a line sets what its kind of object gives and keeps the rest of
/// the line before it, as the estimating programs that read the file expect.
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesUi/JnUiRoomQntXsaExport.h"

#include <cwchar>
#include <map>
#include <string>
#include <unordered_map>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ExchangeFileDialog.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "mfcx/CFile.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelRmCString.h"

namespace {

const wchar_t* const kRoomAsciiDefault = L"\\Projects\\F+M_Berechnungen\\Ascii\\";

// What the exchange file needs to know of a bounding object, read once while it is open.
struct ObjectKind {
    bool opened = false;
    bool wall = false, gridAssembly = false, curtainWall = false, curtainWallUnit = false, windowAssembly = false;
    bool filling = false, window = false, door = false, opening = false;
    bool member = false;
    int memberType = 0;
    bool massElement = false, complexRoof = false, roofSlab = false, slab = false, roof = false;
    bool mvBlock = false, blockReference = false, polyline = false;
    CString blockName;
};

CString nameInOwnerDictionary(const KvDbObject* record) {
    KvDbDictionary* owner = nullptr;
    if (record == nullptr || kvdbOpenObject(owner, record->ownerId(), KvDb::kForRead) != Korv::eOk) return CString();
    std::wstring name;
    const Korv::ErrorStatus es = owner->nameAt(record->objectId(), name);
    owner->close();
    return es == Korv::eOk ? CString(name.c_str()) : CString();
}

ObjectKind classify(const KvDbObjectId& id) {
    ObjectKind k;
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return k;
    k.opened = true;
    k.wall = object->isKindOf(QelDbWall::desc());
    k.gridAssembly = object->isKindOf(QelDbGridAssembly::desc());
    k.curtainWall = object->isKindOf(QelDbCurtainWallLayout::desc());
    k.curtainWallUnit = object->isKindOf(QelDbCurtainWallUnit::desc());
    k.windowAssembly = object->isKindOf(QelDbWindowAssembly::desc());
    k.filling = object->isKindOf(QelDbOpeningBase::desc());
    k.window = object->isKindOf(QelDbWindow::desc());
    k.door = object->isKindOf(QelDbDoor::desc());
    k.opening = object->isKindOf(QelDbOpening::desc());
    if (auto* member = QelsDbMember::cast(object)) {
        k.member = true;
        k.memberType = member->memberType();
    }
    if (auto* mass = QelDbMassElem::cast(object)) {
        k.massElement = true;
        k.complexRoof = QzDbDefinesManager::isComplexRoof(mass, false, false, true);
    }
    k.roofSlab = object->isKindOf(QelDbRoofSlab::desc());
    k.slab = object->isKindOf(QelDbSlab::desc());
    k.roof = object->isKindOf(QelDbRoof::desc());
    if (auto* reference = QelDbMvBlockRef::cast(object)) {
        k.mvBlock = true;
        KvDbObject* definition = nullptr;
        if (kvdbOpenObject(definition, reference->definitionId(), KvDb::kForRead) == Korv::eOk) {
            k.blockName = nameInOwnerDictionary(definition);
            definition->close();
        }
    } else if (auto* block = KvDbBlockReference::cast(object)) {
        k.blockReference = true;
        KvDbBlockTableRecord* record = nullptr;
        if (kvdbOpenObject(record, block->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
            std::wstring name;
            if (record->getName(name) == Korv::eOk) k.blockName = name.c_str();
            record->close();
        }
    }
    k.polyline = object->isA() == KvDbPolyline::desc();
    object->close();
    return k;
}

template <class T>
const T* quantitiesAs(const QzQuantitiesData* record) {
    return dynamic_cast<const T*>(record);
}

// A record read without regard to its class: its first declared value is its
// area value, its third the second area value (a slab's surface, a column's girthed area).
double areaValue(const QzQuantitiesData* q) {
    if (auto* r = quantitiesAs<QzQntWallData>(q)) return r->area;
    if (auto* r = quantitiesAs<QzQntStructureData>(q)) return r->thickness;
    if (auto* r = quantitiesAs<QzQntFilingData>(q)) return r->width;
    if (auto* r = quantitiesAs<QzQntRoofData>(q)) return r->exteriorSurface;
    if (auto* r = quantitiesAs<QzQnt3dSolidData>(q)) return r->surface;
    if (auto* r = quantitiesAs<QzQntPLineData>(q)) return r->area;
    if (auto* r = quantitiesAs<QzQntAssemblyData>(q)) return r->width;
    return 0.0;
}

double secondAreaValue(const QzQuantitiesData* q) {
    if (auto* r = quantitiesAs<QzQntWallData>(q)) return r->outerReveals;
    if (auto* r = quantitiesAs<QzQntStructureData>(q)) return r->area;
    if (auto* r = quantitiesAs<QzQntFilingData>(q)) return r->height;
    if (auto* r = quantitiesAs<QzQntRoofData>(q)) return r->extension;
    if (auto* r = quantitiesAs<QzQnt3dSolidData>(q)) return r->length;
    if (auto* r = quantitiesAs<QzQntAssemblyData>(q)) return r->area;
    return 0.0;
}

unsigned firstNumber(const QzQuantitiesData* q) {
    return q != nullptr && q->mainIds.GetSize() > 0 ? q->mainIds[0] : 0u;
}

// A text field: line feeds become CR LF, and a tab (which would shift the columns) a blank.
std::wstring fieldText(const CString& text, bool keepLineBreaks) {
    std::wstring out;
    const wchar_t* s = text.GetString();
    const size_t n = std::wcslen(s);
    out.reserve(n + 4);
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = s[i];
        if (c == L'\t') {
            out += L' ';
        } else if (c == L'\r' && keepLineBreaks && i + 1 < n && s[i + 1] == L'\n') {
            continue; // written again with its line feed
        } else if (c == L'\n' && keepLineBreaks) {
            out += L"\r\n";
        } else if ((c == L'\n' || c == L'\r') && !keepLineBreaks) {
            out += L' ';
        } else {
            out += c;
        }
    }
    return out;
}

class RoomXsaWriter {
public:
    explicit RoomXsaWriter(double lengthFactor) : L(lengthFactor), A(lengthFactor * lengthFactor) {
        mNoLineName = dbText(2004);
    }

    std::wstring run(const JnDbQntRoomCalculationData& data) {
        mOut.clear();
        const unsigned header[] = {8501, 8502, 8503, 8504, 8505, 8507, 8508, 8509, 8510, 8511};
        for (size_t i = 0; i < sizeof(header) / sizeof(header[0]); ++i) {
            if (i > 0) mOut += L'\t';
            mOut += text(header[i]).GetString();
        }
        std::map<QzDbObjectId, const JnDbQntRoomCalculationData::QzQntRoomSelectionData*> entries;
        const auto& selection = data.selection();
        for (INT_PTR i = 0; i < selection.GetSize(); ++i)
            if (selection[i].number == 0) entries.emplace(selection[i].id, &selection[i]);
        const QzArray<QzQntRoomData>& rooms = data.rooms();
        for (INT_PTR r = 0; r < rooms.GetSize(); ++r) room(rooms[r], entries);
        return std::move(mOut);
    }

private:
    struct State {
        std::wstring surface, kind, style, unit, roomId, number, name, id;
        double value = 0.0;
        unsigned count = 0;
    };

    CString text(unsigned id) {
        auto found = mTexts.find(id);
        if (found != mTexts.end()) return found->second;
        return mTexts.emplace(id, zeva::quantities::text(id)).first->second;
    }
    static CString dbText(unsigned id) {
        QelRmCString s;
        s.loadString(L"ZevaQuantitiesDb", id);
        return CString(s.GetString());
    }
    std::wstring exchangeId(unsigned base, unsigned number) {
        return QzUiUtils::createAllrightId(text(base), static_cast<int>(number)).GetString();
    }
    // How often the number stood on a line before; the number counts from now on.
    unsigned countAndAppend(unsigned number) { return mSeen[number]++; }

    void roomNames(const QzQntRoomData& room,
                   const std::map<QzDbObjectId, const JnDbQntRoomCalculationData::QzQntRoomSelectionData*>& entries) {
        CString number, name;
        auto found = entries.find(room.room);
        if (found != entries.end()) {
            number = found->second->text1;
            name = found->second->text2;
        } else {
            // A room that came through a group or "all rooms" has no entry of its own.
            ZevaDbAreaRoom* areaRoom = nullptr;
            if (ZevaDbAreaRoom::open(areaRoom, room.room.getId(), KvDb::kForRead) == Korv::eOk) {
                number = areaRoom->roomNumber().GetString();
                name = areaRoom->description().GetString();
                areaRoom->close();
            }
        }
        name.Replace(L"|", L" ");
        mState.number = fieldText(number, false);
        mState.name = fieldText(name, false);
    }

    void append(const std::wstring& s) { mOut += s; }
    void appendValue(double v) {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"%g", v);
        mOut += buffer;
    }
    // Fields 1 to 4, then field 5 (empty unless `withRoomId`), 6 to 10.
    void writeLine(bool withRoomId) {
        mOut += L"\r\n";
        append(mState.surface);
        mOut += L'\t';
        append(mState.kind);
        mOut += L'\t';
        append(mState.style);
        mOut += L'\t';
        append(mState.unit);
        mOut += L'\t';
        if (withRoomId) append(mState.roomId);
        mOut += L'\t';
        appendValue(mState.value);
        mOut += L'\t';
        append(mState.number);
        mOut += L'\t';
        append(mState.name);
        mOut += L'\t';
        mOut += std::to_wstring(mState.count);
        mOut += L'\t';
        append(mState.id);
    }

    void room(const QzQntRoomData& room,
              const std::map<QzDbObjectId, const JnDbQntRoomCalculationData::QzQntRoomSelectionData*>& entries) {
        roomNames(room, entries);
        for (INT_PTR s = 0; s < room.faces.GetSize(); ++s) subEntity(room, room.faces[s]);
    }

    void subEntity(const QzQntRoomData& room, const QzQntSubEntityData& e) {
        const QzQuantitiesData* q = e.quantities();
        if (q == nullptr) return;
        mState.style.clear();
        mState.id.clear();
        mState.value = 0.0;
        unsigned number = 0;
        mState.surface = fieldText(e.surface(), true);
        if (e.roomObjType() == zeva::kRoomOutline) {
            mState.kind = text(5069).GetString();
            mState.unit = text(8542).GetString();
            const auto* line = quantitiesAs<QzQntPLineData>(q);
            mState.value = line != nullptr ? line->length * L : 0.0;
            number = firstNumber(q);
            const ObjectKind k = classify(e.entityId().getId());
            mState.id = exchangeId(k.polyline ? 8567 : 8575, number);
            mState.count = countAndAppend(number);
            writeLine(false);
            return;
        }
        const short kinds = e.roomObjType();
        mState.kind = kinds >= zeva::kRoomWalls && kinds <= zeva::kRoomFurnishing
                          ? text(5065u + static_cast<unsigned>(kinds)).GetString()
                          : L"";
        mState.unit = text(8543).GetString();
        number = firstNumber(q);
        const ObjectKind k = classify(e.entityId().getId());
        if (k.opened) entityClassCases(room, e, q, k, number);
        mState.count = countAndAppend(number);
        writeLine(false);
        const QzArray<QzQntSubAreaData>& subAreas = e.subAreaArray();
        for (INT_PTR s = 0; s < subAreas.GetSize(); ++s) subArea(e, subAreas[s], number);
    }

    void entityClassCases(const QzQntRoomData& room, const QzQntSubEntityData& e, const QzQuantitiesData* q,
                          const ObjectKind& k, unsigned number) {
        const QzQntEntityType type = e.type();
        const std::wstring recordStyle = fieldText(q->styleName, false);
        if (k.gridAssembly || k.wall || type == QzQntEntityType::kVirtualBoundary) {
            const auto* wall = quantitiesAs<QzQntWallData>(q);
            mState.style = recordStyle;
            mState.value = (wall != nullptr ? wall->area : 0.0) * A;
            if (room.reduction != 0.0 && type != QzQntEntityType::kVirtualBoundary) {
                double above = 0.0;
                if (auto* manager =
                        dynamic_cast<JnDbQntRoomCalculationManager*>(&JnDbQntCalculationManager::instance())) {
                    // A record that is no wall, or has no wall record, has no area above: 0, as
                    // without a wall.
                    (void)manager->getWallAreaAboveHeight(e, room.reduction, above);
                }
                mState.value = above * A;
            }
            if (k.wall) mState.id = exchangeId(8546, number);
            if (type == QzQntEntityType::kVirtualBoundary) {
                mState.style.clear();
                mState.unit = text(8542).GetString();
                mState.value = (wall != nullptr ? wall->length : 0.0) * L;
                mState.id = exchangeId(8573, number);
            }
            if (k.curtainWall) mState.id = exchangeId(8547, number);
            if (k.curtainWallUnit) mState.id = exchangeId(8548, number);
            if (k.windowAssembly) mState.id = exchangeId(8552, number);
        }
        if (k.filling) {
            const auto* filling = quantitiesAs<QzQntFilingData>(q);
            mState.style = recordStyle;
            mState.value = (filling != nullptr ? filling->area : 0.0) * A;
            mState.id = exchangeId(k.window ? 8549 : k.door ? 8550 : 8551, number);
        }
        if (k.member) {
            const auto* column = quantitiesAs<QzQntStructureData>(q);
            mState.style = recordStyle;
            mState.value = (column != nullptr ? column->area : 0.0) * A;
            mState.id = exchangeId(memberBase(k.memberType), number);
        }
        if (k.massElement || k.roofSlab || k.slab || k.roof) {
            const auto* slab = quantitiesAs<QzQntStructureData>(q);
            mState.style = k.massElement || k.roof ? std::wstring() : recordStyle;
            mState.value = (slab != nullptr ? slab->area : 0.0) * A;
            mState.id = exchangeId(k.massElement ? 8561 : k.roofSlab ? 8559 : k.slab ? 8556 : 8558, number);
        }
        if (k.mvBlock || k.blockReference) {
            mState.style = fieldText(k.blockName, false);
            mState.value = 1.0;
            mState.id = exchangeId(k.mvBlock ? 8564 : 8565, number);
            mState.surface = mState.style;
            mState.unit = text(8545).GetString();
        }
        if (type == QzQntEntityType::k2dElement) {
            const auto* plane = quantitiesAs<QzQnt2dElementsData>(q);
            if (plane != nullptr && plane->kind == 1) {
                mState.style = recordStyle;
                if (e.roomObjType() == zeva::kRoomOutline) {
                    mState.value = plane->length * L;
                    mState.unit = text(8542).GetString();
                } else {
                    mState.value = plane->area * A;
                    mState.unit = text(8543).GetString();
                }
                mState.id = exchangeId(8567, number);
            }
        }
    }

    static unsigned memberBase(int memberType) { return memberType == 0 ? 8554 : memberType == 1 ? 8553 : 8555; }

    void subArea(const QzQntSubEntityData& e, const QzQntSubAreaData& s, unsigned entityNumber) {
        mState.unit.clear();
        const QzQuantitiesData* q = s.quantities();
        if (!mNoLineName.IsEmpty() && s.name().Find(mNoLineName.GetString()) >= 0) return;
        if (s.vobAreaArray().GetSize() == 0 || !s.vobArea(0) || q == nullptr) return;
        if (q->mainIds.GetSize() == 0) {
            mState.count = countAndAppend(entityNumber);
            switch (s.subEntity()) {
            case zeva::kSubAreaSlab:
                mState.kind = text(8523).GetString();
                mState.value = secondAreaValue(q) * A;
                mState.id = exchangeId(8557, entityNumber);
                break;
            case zeva::kSubAreaRoof:
                mState.kind = text(8526).GetString();
                mState.value = areaValue(q) * A;
                mState.id = exchangeId(8560, entityNumber);
                break;
            case zeva::kSubAreaNone: // added by hand
                mState.kind = text(8538).GetString();
                mState.value = areaValue(q) * A;
                if (mState.value == 0.0) mState.value = secondAreaValue(q) * A;
                mState.id = exchangeId(8572, entityNumber);
                break;
            default: break; // the line keeps what the state holds
            }
            writeLine(false);
            return;
        }
        const ObjectKind k = classify(s.entityId().getId());
        for (INT_PTR n = 0; n < q->mainIds.GetSize(); ++n) {
            mState.roomId.clear();
            mState.id.clear();
            mState.value = 0.0;
            mState.surface = fieldText(s.surface(), true);
            const unsigned number = q->mainIds[n] != 0 ? q->mainIds[n] : entityNumber;
            mState.count = countAndAppend(number);
            mState.id = exchangeId(subAreaBase(e, s, k), number);
            mState.style =
                k.opened && (k.slab || k.opening || k.massElement) ? std::wstring() : fieldText(q->styleName, false);
            mState.unit = text(8543).GetString();
            subAreaValue(q, k);
            writeLine(true);
        }
    }

    static unsigned subAreaBase(const QzQntSubEntityData& e, const QzQntSubAreaData& s, const ObjectKind& k) {
        if (e.roomObjType() == zeva::kRoomFloorSide && s.type() == 1 &&
            (s.subEntity() != zeva::kSubAreaPolyline || (k.opened && (k.roof || k.massElement))))
            return 8574;
        if (!k.opened) return 8572;
        unsigned base = 0;
        if (k.door) base = 8550;
        if (k.opening) base = 8551;
        if (k.windowAssembly) base = 8552;
        if (k.window) base = 8549;
        if (k.member) base = memberBase(k.memberType);
        if (k.massElement) base = k.complexRoof ? 8561 : 8562;
        if (k.slab) base = 8557;
        if (k.polyline) base = 8567;
        if (k.roof) base = 8558;
        return base != 0 ? base : 8574;
    }

    void subAreaValue(const QzQuantitiesData* q, const ObjectKind& k) {
        if (!k.opened) {
            mState.value = areaValue(q) * A;
            return;
        }
        auto roomIdOf = [this](const QzQntFilingData* filling) {
            mState.roomId = std::to_wstring(filling != nullptr ? filling->roomQntId : 0);
        };
        if (k.member) {
            const auto* column = quantitiesAs<QzQntColumnData>(q);
            const auto* structure = quantitiesAs<QzQntStructureData>(q);
            mState.value = (k.memberType == 1 ? (column != nullptr ? column->footingArea : 0.0)
                                              : (structure != nullptr ? structure->area : 0.0)) *
                           A;
        } else if (k.filling) {
            const auto* filling = quantitiesAs<QzQntFilingData>(q);
            mState.value = (filling != nullptr ? filling->area : 0.0) * A;
            if (k.window || k.door) roomIdOf(filling);
        } else if (k.massElement) {
            const auto* solid = quantitiesAs<QzQnt3dSolidData>(q);
            mState.value = k.complexRoof ? areaValue(q) * A : (solid != nullptr ? solid->height : 0.0) * L;
        } else if (k.windowAssembly) {
            // The assembly's record is read as a filling record.
            const auto* filling = quantitiesAs<QzQntFilingData>(q);
            const auto* assembly = quantitiesAs<QzQntAssemblyData>(q);
            mState.value = (filling != nullptr ? filling->area : assembly != nullptr ? assembly->area : 0.0) * A;
            roomIdOf(filling);
        } else {
            mState.value = areaValue(q) * A;
        }
    }

    const double L, A;
    CString mNoLineName;
    State mState;
    std::wstring mOut;
    std::unordered_map<unsigned, unsigned> mSeen;
    std::unordered_map<unsigned, CString> mTexts;
};

} // namespace

CString JnUiRoomQntXsaExport::proposedPath() {
    CString folder;
    QzRegistry_ reg(L"Quantities", KvDb::kForRead, L"QUANTITIES", false);
    reg.getString(L"ASCIIPath", folder, CString(kRoomAsciiDefault));
    return zeva::quantities::drawingOutputPath(folder, L"_rmm.xsa");
}

CString JnUiRoomQntXsaExport::text(const JnDbQntRoomCalculationData& data) {
    return CString(RoomXsaWriter(zeva::quantities::drawingUnitFactor()).run(data).c_str());
}

void JnUiRoomQntXsaExport::write(KvCFile& file, const JnDbQntRoomCalculationData& data) {
    const std::wstring all = RoomXsaWriter(zeva::quantities::drawingUnitFactor()).run(data);
    file.setEncoding(KvCFile::kUtf16LE);
    (void)file.writeBom();
    file.writeText(all.c_str());
}

bool JnUiRoomQntXsaExport::run(const JnDbQntRoomCalculationData& data) {
    const JnDbQntRoomCalculationData copy(data);
    return zeva::quantities::saveExchangeFile(proposedPath(), 5001, [&copy](KvCFile& file) { write(file, copy); });
}

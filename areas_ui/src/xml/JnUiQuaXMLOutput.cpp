/// \file The room and building-part quantity XML files. The library
/// ZevaQuantitiesXmlWriter, which the areas and the quantities plug-in link; what
/// differs comes from the configuration the writing plug-in hands over.
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "QuaXmlSupport.h"
#include "XmlDomWriter.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzProgressBar.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/JnDbQntMeterScope.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntDimensions.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"
#include "qelbase/QelRmCString.h"

using zeva::xmlout::NodeRef;
using zeva::xmlout::setAttrBool;
using zeva::xmlout::setAttrDouble;
using zeva::xmlout::setAttrInt;
using zeva::xmlout::setAttrString;

namespace {

using zeva::quaxml::as;

// The numbers of a record the room quantities read by position, in their stored order.
std::vector<double> numbersOf(const QzQuantitiesData* q) {
    if (auto* w = as<QzQntWallData>(q))
        return {w->area, w->innerReveals, w->outerReveals, w->volume, w->width, w->height, w->length};
    if (auto* s = as<QzQntStructureData>(q)) return {s->thickness, s->volume, s->area, s->circumference};
    if (auto* f = as<QzQntFilingData>(q))
        return {f->width, f->depth, f->height, f->rise, f->area, f->circumference, f->volume};
    if (auto* p = as<QzQntPLineData>(q)) return {p->area, p->length};
    if (auto* a = as<QzQntWindowAssemblyData>(q))
        return {a->width, a->height, a->area, a->circumference, a->rise, a->depth};
    if (auto* a = as<QzQntAssemblyData>(q)) return {a->width, a->height, a->area, a->circumference};
    if (auto* b = as<QzQntBreakThroughData>(q)) return {b->area, b->volume, b->thickness, b->width, b->height, b->rise};
    if (auto* s = as<QzQnt3dSolidData>(q)) return {s->surface, s->volume, s->length, s->width, s->height, s->rise};
    return {};
}

double numberAt(const QzQuantitiesData* q, size_t i, bool& has) {
    const std::vector<double> n = numbersOf(q);
    has = i < n.size();
    return has ? n[i] : 0.0;
}

// The area one piece of a beam, column, slab or window-assembly sub-area gives its room surface,
// as the room workbook and the bills state it: a beam the part of it that meets the surface, a
// column its footing (a ceiling or wall loses the column's section, never its mantle), a window
// assembly its filling's area, a slab its surface.
double structureArea(const QzQntSubAreaData& s) {
    const QzQuantitiesData* q = s.quantities();
    if (auto* fl = as<QzQntFilingData>(q)) return fl->area;
    if (s.subEntity() == zeva::kSubAreaColumn && as<QzQntBeamData>(q) == nullptr)
        if (auto* c = as<QzQntColumnData>(q)) return c->footingArea;
    if (auto* st = as<QzQntStructureData>(q)) return st->area;
    bool has = false;
    return numberAt(q, 2, has);
}

} // namespace

JnUiQuaXMLOutput::JnUiQuaXMLOutput(const JnUiQuaXMLOutputConfig& config) : config_(config) {}
JnUiQuaXMLOutput::~JnUiQuaXMLOutput() = default;

CString JnUiQuaXMLOutput::valueTypeWord(int code) {
    return zeva::quaxml::wordOf(code, {L"None", L"Automatic", L"ByObject", L"Numerical", L"UserDefined"});
}

// ---- collection ----

namespace {

template <class Collect>
int collectWithBar(const KvRxClass* dictionaryClass, Collect collect) {
    JnDbQntCalculationManager& manager = JnDbQntCalculationManager::instance();
    QzProgressBar bar;
    const JnDbQntMeterScope scope(manager, &bar);
    // The stored calculation is the one the areas plug-in names, whichever plug-in
    // writes: text 8501 of the quantities plug-in is a column header.
    QelRmCString name;
    (void)name.loadString(L"ZevaAreasUi", 8501);
    KvDbObjectId calculation;
    const bool found = QzUiStyleManager::instance().getStyleId(dictionaryClass, CString(name.GetString()), calculation,
                                                               kvdbHostApplicationServices()->workingDatabase());
    return collect(found, calculation);
}

} // namespace

int JnUiQuaXMLOutput::collectBuildParts(QzArray<QzQntEntityData>& entities) {
    return collectWithBar(ZevaDictQntBpCalculation::desc(), [&](bool found, const KvDbObjectId& id) {
        JnDbQntCalculationManager& manager = JnDbQntCalculationManager::instance();
        return static_cast<int>(found ? manager.collectEntitiesOfCalculation(id, entities)
                                      : manager.collectEntitiesByStandardSelection(entities));
    });
}

int JnUiQuaXMLOutput::collectRooms(JnDbQntRoomCalculationData& rooms) {
    return collectWithBar(ZevaDictRoomCalculation::desc(), [&](bool found, const KvDbObjectId& id) {
        return static_cast<int>(
            JnDbQntCalculationManager::instance().collectRoomsOfCalculation(found ? id : KvDbObjectId(), rooms));
    });
}

void JnUiQuaXMLOutput::putLength(IXMLDOMNode* node, const wchar_t* name, double value) const {
    const double metres = value * f_;
    const bool drawn = dimensionsAsDrawn_ && qntIsDimensionName(name);
    setAttrDouble(node, name, metres, drawn ? qntDrawnDecimals(metres, lengthDecimals_) : lengthDecimals_);
}

void JnUiQuaXMLOutput::putArea(IXMLDOMNode* node, const wchar_t* name, double value) const {
    setAttrDouble(node, name, value * f2_, areaDecimals_);
}

void JnUiQuaXMLOutput::putVolume(IXMLDOMNode* node, const wchar_t* name, double value) const {
    setAttrDouble(node, name, value * f3_, volumeDecimals_);
}

// ---- file step ----

void JnUiQuaXMLOutput::writeFile(const CString& path, bool rooms, const void* data) {
    const JnUiQuaXMLOutputConfig& c = config();
    IXMLDOMDocument* doc = nullptr;
    if (FAILED(zeva::xmlout::createDocument(doc)) || doc == nullptr) {
        kvutPrintf(L"%s", c.text(4037).GetString());
        return;
    }
    double f = 1.0;
    int mode = 0;
    (void)QelUnit::conversionToMeters(kvdbHostApplicationServices()->workingDatabase(), mode, f);
    f_ = f;
    f2_ = f * f;
    f3_ = f2_ * f;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        lengthDecimals_ = vars->lengthPrecision();
        areaDecimals_ = vars->areaPrecision();
        volumeDecimals_ = vars->volumePrecision();
        vob2006_ = vars->getVOB2006();
        minWallWidth_ = vars->minWallWidth();
        vars->close();
    }
    const HRESULT built = rooms ? buildRoomsDocument(doc, *static_cast<const JnDbQntRoomCalculationData*>(data))
                                : buildBuildPartsDocument(doc, *static_cast<const QzArray<QzQntEntityData>*>(data));
    if (FAILED(built)) {
        doc->Release();
        kvutPrintf(L"%s", c.text(4038).GetString());
        return;
    }
    if (FAILED(zeva::xmlout::save(doc, path))) kvutPrintf(L"%s", c.text(c.saveFailedMessage).GetString());
    doc->Release();
}

void JnUiQuaXMLOutput::writeBuildPartsFile(const QzArray<QzQntEntityData>& entities, CString path) {
    writeFile(path, false, &entities);
}

void JnUiQuaXMLOutput::writeRoomsFile(const JnDbQntRoomCalculationData& rooms, CString path) {
    writeFile(path, true, &rooms);
}

// ---- room quantities ----

HRESULT JnUiQuaXMLOutput::buildRoomsDocument(IXMLDOMDocument* doc, const JnDbQntRoomCalculationData& data) {
    dimensionsAsDrawn_ = false;
    const HRESULT declaration = zeva::xmlout::appendDeclaration(doc);
    NodeRef drawing = zeva::xmlout::createElement(doc, L"Drawing");
    if (!drawing) return E_FAIL;
    // The whole path: a long one is not cut.
    setAttrString(drawing.get(), L"Name", ZevaDbApp::getCurDwgPathAndName());
    const QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData>& selection = data.selection();
    for (INT_PTR i = 0; i < selection.GetSize(); ++i) {
        if (selection[i].number != 1) continue;
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, selection[i].id.getId(), KvDb::kForRead) != Korv::eOk) continue;
        const QzArray<JnDbAreaRoomGroupData::SubRoom> members = group->subRooms();
        group->close();
        NodeRef node = zeva::xmlout::createElement(doc, L"RoomGroup");
        zeva::xmlout::setAttrHandle(node.get(), L"Handle", selection[i].id.getId().handle());
        setAttrString(node.get(), L"Name", selection[i].text1);
        setAttrString(node.get(), L"Description", selection[i].text2);
        if (FAILED(zeva::xmlout::append(drawing.get(), node))) continue;
        for (INT_PTR m = 0; m < members.GetSize(); ++m) {
            CString number = members[m].xrefName;
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, members[m].roomId, KvDb::kForRead) == Korv::eOk) {
                number = room->roomNumberWithStory().GetString();
                room->close();
            }
            NodeRef sub = zeva::xmlout::createElement(doc, L"SubRoom");
            zeva::xmlout::setAttrHandle(sub.get(), L"Handle", members[m].handle);
            setAttrString(sub.get(), L"RoomNumber", number);
            // Fails only for a null node; both were made just above.
            (void)zeva::xmlout::append(node.get(), sub);
        }
    }
    const QzArray<QzQntRoomData>& rooms = data.rooms();
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        const KvDbObjectId roomId = rooms[i].room.getId();
        if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) != Korv::eOk) continue;
        const CString number = room->roomNumberWithStory().GetString();
        CString description;
        if (config().descriptionWithStory) {
            description = room->descriptionWithStory().GetString();
            description.Replace(L"|", L" ");
        } else {
            bool toName = false, toNumber = false;
            // A room whose style cannot be read is written without its story in front, as one whose style adds none.
            (void)JnDbAreaRoomManager::instance().getStoryNaming(room, toName, toNumber);
            description = room->description().GetString();
            description.Replace(L"|", L" ");
            if (toName) description = CString(room->level().c_str()) + L"-" + description;
        }
        room->close();
        NodeRef node = zeva::xmlout::createElement(doc, L"Room");
        zeva::xmlout::setAttrHandle(node.get(), L"Handle", roomId.handle());
        setAttrString(node.get(), L"RoomNumber", number);
        setAttrString(node.get(), L"Description", description);
        if (FAILED(zeva::xmlout::append(drawing.get(), node))) continue;
        for (INT_PTR s = 0; s < rooms[i].faces.GetSize(); ++s) {
            const QzQntSubEntityData& e = rooms[i].faces[s];
            const QzQuantitiesData* q = e.quantities();
            const int kind = e.roomObjType();
            if (q == nullptr || kind < zeva::kRoomWalls || kind > zeva::kRoomFurnishing) continue;
            static const wchar_t* const names[] = {L"", L"Wall", L"Floor", L"Slab", L"Circumference", L"Furnishing"};
            NodeRef obj = zeva::xmlout::createElement(doc, names[kind]);
            IXMLDOMNode* o = obj.get();
            auto head = [&]() {
                setAttrString(o, L"Description", e.description());
                if (!q->mainIds.IsEmpty()) setAttrInt(o, L"ID", static_cast<long>(q->mainIds[0]));
            };
            switch (kind) {
            case zeva::kRoomWalls:
                head();
                setAttrString(o, L"Material", e.surface());
                if (auto* w = as<QzQntWallData>(q)) {
                    putLength(o, L"Length", w->length);
                    putLength(o, L"Height", w->height);
                    // A wall that is its sub-areas' sum (its face less its openings) states the
                    // sum of those sub-areas as the file writes them, as the room workbook adds
                    // its rows: a face of 10.00 less two windows of 2.63 is 4.74, never the 4.75
                    // its unrounded figure would show. A wall of a figure of its own keeps it.
                    const QzArray<QzQntSubAreaData>& parts = e.subAreaArray();
                    double exact = 0.0, written = 0.0;
                    for (INT_PTR a = 0; a < parts.GetSize(); ++a) {
                        exact += roomSubAreaArea(parts[a], false);
                        written += roomSubAreaArea(parts[a], true);
                    }
                    const double area = w->area * f2_;
                    if (!parts.IsEmpty() && std::fabs(exact - area) <= 1e-9 * std::max(1.0, std::fabs(area)))
                        setAttrDouble(o, L"Area", written, areaDecimals_);
                    else putArea(o, L"Area", w->area);
                }
                break;
            case zeva::kRoomFloorSide:
            case zeva::kRoomCeilingSide:
                head();
                setAttrString(o, L"Material", e.surface());
                if (auto* st = as<QzQntStructureData>(q)) putArea(o, L"Area", st->area);
                if (kind == 2) {
                    if (auto* sl = as<QzQntSlabData>(q)) putArea(o, L"DoorTreshold", sl->thresholdArea);
                }
                break;
            case zeva::kRoomOutline:
                if (auto* p = as<QzQntPLineData>(q)) {
                    if (!q->mainIds.IsEmpty()) setAttrInt(o, L"ID", static_cast<long>(q->mainIds[0]));
                    setAttrString(o, L"SubLengths", e.description());
                    setAttrString(o, L"Material", e.surface());
                    setAttrBool(o, L"Substract", e.subtract());
                    putLength(o, L"Length", p->length);
                } else {
                    setAttrString(o, L"SubLengths", e.description());
                    setAttrString(o, L"Material", e.surface());
                    setAttrBool(o, L"Substract", e.subtract());
                }
                break;
            default:
                setAttrString(o, L"Name", q->description);
                setAttrString(o, L"Description", e.description());
                if (!q->mainIds.IsEmpty()) setAttrInt(o, L"ID", static_cast<long>(q->mainIds[0]));
                setAttrString(o, L"Notes", q->notes);
                break;
            }
            setAttrString(o, L"Type", valueTypeWord(e.calculationType()));
            if (FAILED(zeva::xmlout::append(node.get(), obj))) continue;
            const QzArray<QzQntSubAreaData>& subs = e.subAreaArray();
            if (kind <= 3) writeRoomMaterials(subs, doc, obj.get());
            for (INT_PTR a = 0; a < subs.GetSize(); ++a) {
                QzQntSubAreaData copy = subs[a];
                // An automatic face shows the material of the object it belongs to.
                if (copy.type() == 1 && copy.subEntity() != zeva::kSubAreaBeam &&
                    copy.subEntity() != zeva::kSubAreaRoof)
                    copy.setSurface(e.surface());
                writeRoomSubArea(copy, doc, obj.get(), 0);
            }
        }
    }
    if (declaration >= 0) {
        const HRESULT hr = zeva::xmlout::appendRoot(doc, drawing);
        if (FAILED(hr)) return hr;
    }
    return declaration;
}

double JnUiQuaXMLOutput::roomSubAreaArea(const QzQntSubAreaData& s, bool shown) const {
    double v = 0.0;
    if (s.vobArea(0)) {
        const QzQuantitiesData* q = s.quantities();
        bool has = false;
        switch (s.subEntity()) {
        case zeva::kSubAreaDoor:
        case zeva::kSubAreaOpening:
        case zeva::kSubAreaWindow:
            if (auto* fl = as<QzQntFilingData>(q)) v = fl->area;
            break;
        case zeva::kSubAreaPolyline:
        case zeva::kSubAreaWall: v = numberAt(q, 0, has); break;
        case zeva::kSubAreaBeam:
        case zeva::kSubAreaColumn:
        case zeva::kSubAreaSlab:
        case zeva::kSubAreaWindowAssembly: v = structureArea(s); break;
        default: break;
        }
        // Equal openings, polylines, members and assemblies are merged into one sub-area that
        // counts all its pieces; a wall's or slab's own record never is.
        if (s.subEntity() != zeva::kSubAreaWall && s.subEntity() != zeva::kSubAreaSlab) v *= qntPieces(q);
    }
    v *= f2_;
    if (shown) v = QzDbUtils::shownValue(v, static_cast<int>(areaDecimals_));
    return s.subtract() ? -v : v;
}

void JnUiQuaXMLOutput::writeRoomMaterials(const QzArray<QzQntSubAreaData>& subs, IXMLDOMDocument* doc,
                                          IXMLDOMNode* node) {
    if (subs.IsEmpty()) return;
    std::map<std::wstring, double> totals;
    const std::wstring main = subs[0].surface().GetString();
    // The name the materials list gives for no finish.
    static const std::wstring none = [] {
        QelRmCString text;
        text.loadString(L"ZevaQuantitiesDb", 5044);
        return std::wstring(text.GetString());
    }();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        const QzQntSubAreaData& s = subs[i];
        // A material's total adds its sub-areas as the file writes them.
        const double v = roomSubAreaArea(s, true);
        const std::wstring name = s.surface().GetString();
        // As the room workbook sums it: the leading finish takes its own parts and every
        // deduction; another finish its parts' size; a part without a finish no row.
        if (name == main) {
            totals[name] += v;
            continue;
        }
        if (!name.empty() && name != none) totals[name] += std::fabs(v);
        if (s.subtract()) totals[main] += v;
    }
    for (const auto& entry : totals) {
        NodeRef m = zeva::xmlout::createElement(doc, L"Material");
        setAttrString(m.get(), L"Name", CString(entry.first.c_str()));
        setAttrDouble(m.get(), L"Area", std::fabs(entry.second), areaDecimals_);
        (void)zeva::xmlout::append(node, m);
    }
}

void JnUiQuaXMLOutput::writeRoomSubArea(QzQntSubAreaData s, IXMLDOMDocument* doc, IXMLDOMNode* parent, int ply) {
    NodeRef element = zeva::xmlout::createElement(doc, L"SubArea");
    IXMLDOMNode* e = element.get();
    const QzQuantitiesData* q = s.quantities();
    auto id = [&]() {
        if (q != nullptr && !q->mainIds.IsEmpty()) setAttrInt(e, L"ID", static_cast<long>(q->mainIds[0]));
    };
    auto start = [&](bool withId) {
        setAttrString(e, L"Name", s.name());
        if (withId) id();
        setAttrString(e, L"Surface", s.surface());
        setAttrBool(e, L"Substract", s.subtract());
    };
    const CString type = valueTypeWord(s.type());
    bool has = false;
    switch (s.subEntity()) {
    case zeva::kSubAreaNone:
        start(false);
        setAttrBool(e, L"VobArea", s.vobArea(0));
        setAttrString(e, L"Type", type);
        break;
    case zeva::kSubAreaDoor:
    case zeva::kSubAreaOpening:
    case zeva::kSubAreaWindow:
        start(true);
        if (auto* fl = as<QzQntFilingData>(q)) {
            putLength(e, L"Length", fl->width);
            putLength(e, L"Height", fl->height);
            putLength(e, L"Rise", fl->rise);
            putArea(e, L"Area", fl->area * qntPieces(q));
        }
        setAttrBool(e, L"VobArea", s.vobArea(0));
        setAttrString(e, L"Type", type);
        if (auto* fl = as<QzQntFilingData>(q)) setAttrInt(e, L"RoomHandle", fl->roomQntId);
        break;
    case zeva::kSubAreaPolyline: {
        start(true);
        const double first = numberAt(q, 0, has);
        if (has) putArea(e, L"Area", first * qntPieces(q));
        setAttrBool(e, L"VobArea", s.vobArea(0));
        setAttrString(e, L"Type", type);
        break;
    }
    case zeva::kSubAreaWall:
        start(true);
        if (auto* w = as<QzQntWallData>(q)) {
            putLength(e, L"Length", w->length);
            putLength(e, L"Height", w->height);
            putArea(e, L"Area", w->area);
        }
        setAttrBool(e, L"VobArea", s.vobArea(ply));
        if (auto* w = as<QzQntWallData>(q)) putArea(e, L"InnerReveals", w->innerReveals);
        setAttrString(e, L"Type", type);
        break;
    case zeva::kSubAreaBeam:
    case zeva::kSubAreaColumn:
        start(true);
        if (auto* c = as<QzQntColumnData>(q)) {
            putLength(e, L"A", c->width);
            putLength(e, L"B", c->depth);
            putLength(e, L"C", c->thickness);
            putArea(e, L"Area", structureArea(s) * qntPieces(q));
        }
        setAttrBool(e, L"VobArea", s.vobArea(0));
        setAttrString(e, L"Type", type);
        break;
    case zeva::kSubAreaSlab:
        start(true);
        if (auto* st = as<QzQntStructureData>(q)) putArea(e, L"Area", st->area);
        setAttrBool(e, L"VobArea", s.vobArea(0));
        setAttrString(e, L"Type", type);
        break;
    case zeva::kSubAreaRoof:
        start(true);
        setAttrString(e, L"Type", type);
        break;
    case zeva::kSubAreaWindowAssembly: {
        start(true);
        bool h1 = false, h2 = false, h3 = false, h6 = false;
        double v1 = numberAt(q, 0, h1), v2 = numberAt(q, 1, h2), v3 = numberAt(q, 2, h3), v6 = numberAt(q, 5, h6);
        // A room measures its window assemblies into a filling record: its sizes by name, not by
        // the assembly record's positions (which would give the depth as its height and the
        // height as its area).
        if (auto* fl = as<QzQntFilingData>(q)) {
            v1 = fl->width;
            v2 = fl->height;
            v6 = fl->rise;
            v3 = fl->area;
        }
        if (h1) putLength(e, L"Length", v1);
        if (h2) putLength(e, L"Height", v2);
        if (h6) putLength(e, L"Rise", v6);
        if (h3) putArea(e, L"Area", v3 * qntPieces(q));
        setAttrBool(e, L"VobArea", s.vobArea(0));
        setAttrString(e, L"Type", type);
        if (auto* fl = as<QzQntFilingData>(q)) setAttrInt(e, L"RoomHandle", fl->roomQntId);
        break;
    }
    case zeva::kSubAreaMassElement:
    case zeva::kSubAreaRoom:
        start(false);
        setAttrString(e, L"Type", type);
        break;
    default: break;
    }
    (void)zeva::xmlout::append(parent, element);
}

/// \file The building-part quantities document ("_btm.xml"): the parts by story, the
/// plies of walls, slabs and roof slabs, and the sub-areas of each part.
#include <cmath>
#include <memory>

#include "QuaXmlSupport.h"
#include "XmlDomWriter.h"
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "qelarch/QelDbMembers.h"

using zeva::xmlout::NodeRef;
using zeva::xmlout::setAttrBool;
using zeva::xmlout::setAttrDouble;
using zeva::xmlout::shownDouble;
using zeva::xmlout::setAttrInt;
using zeva::xmlout::setAttrString;

namespace {

using zeva::quaxml::wordOf;
using zeva::quaxml::as;

// The roof form of the record (QzQntRoofData::formName names the same forms).
CString roofShapeWord(int code) {
    return wordOf(code,
                  {L"None", L"Mansard", L"Flat", L"Gable", L"Hip", L"Shed", L"Complex", L"", L"SingleSlope", L"Hip"});
}

// A value whose magnitude minus 1e-6 is not above 1e-6 counts as zero.
bool countsAsZero(double v) { return std::fabs(v) - 1e-6 <= 1e-6; }

} // namespace

HRESULT JnUiQuaXMLOutput::buildBuildPartsDocument(IXMLDOMDocument* doc, const QzArray<QzQntEntityData>& entities) {
    dimensionsAsDrawn_ = true;
    long last = zeva::xmlout::appendDeclaration(doc);
    NodeRef drawing = zeva::xmlout::createElement(doc, L"Drawing");
    if (!drawing) return E_FAIL;
    setAttrString(drawing.get(), L"Name", ZevaDbApp::getCurDwgPathAndName());
    // Stories are told apart exactly, and parts are matched to them the same way: a
    // part is written under one story only.
    QzArray<CString> stories;
    for (INT_PTR i = 0; i < entities.GetSize(); ++i) {
        const QzQuantitiesData* q = entities[i].quantities();
        if (q != nullptr && !stories.contains(q->story)) stories.Add(q->story);
    }
    for (INT_PTR s = 0; s < stories.GetSize(); ++s) {
        NodeRef story = zeva::xmlout::createElement(doc, L"Story");
        CString name = stories[s];
        if (name == L"_Unconnected") {
            const JnUiQuaXMLOutputConfig& c = config();
            name =
                c.text(JnDbAreaStoryManager::instance().getUseVmrStory() ? c.unconnectedHostText : c.unconnectedText);
        }
        setAttrString(story.get(), L"Name", name);
        last = zeva::xmlout::append(drawing.get(), story);
        if (last < 0) break;
        for (INT_PTR i = 0; i < entities.GetSize(); ++i) {
            const QzQuantitiesData* q = entities[i].quantities();
            if (q == nullptr || q->story != stories[s]) continue;
            const HRESULT hr = writeEntity(doc, story.get(), entities[i]);
            if (hr != S_FALSE) last = hr;
        }
    }
    if (last >= 0) {
        const HRESULT hr = zeva::xmlout::appendRoot(doc, drawing);
        if (FAILED(hr)) return hr;
    }
    return last;
}

// A wall thicker than the minimum width that the rules before VOB 2006 measure by volume: no
// area of its own, each ply by its own width, and its own volume measured.
bool JnUiQuaXMLOutput::measuredByVolume(const QzQntWallData& wall) const {
    constexpr double kNothing = 1e-6;
    auto thin = [this](double width) { return minWallWidth_ > width || std::fabs(width - minWallWidth_) <= kNothing; };
    // Without its own volume (a range that does not measure it) the wall keeps its plies' sums.
    if (vob2006_ || thin(wall.width) || std::fabs(wall.area) > kNothing || std::fabs(wall.volume) <= kNothing)
        return false;
    for (INT_PTR m = 0; m < wall.plies.GetSize(); ++m) {
        const QzQntWallPlyData& ply = wall.plies[m];
        if (std::fabs(thin(ply.width) ? ply.volume : ply.area) > kNothing) return false;
    }
    return true;
}

// S_FALSE when the entity writes no element (its kind is not written).
HRESULT JnUiQuaXMLOutput::writeEntity(IXMLDOMDocument* doc, IXMLDOMNode* story, const QzQntEntityData& entity) {
    const QzQuantitiesData* q = entity.quantities();
    const QzQntEntityType kind = entity.type();
    // Slab and roof-slab values are recomputed from their sub-areas on a copy: the
    // caller's records (which the quantities plug-in still shows) stay as they were.
    std::unique_ptr<QzQuantitiesData> owned;
    if (kind == QzQntEntityType::kSlab || kind == QzQntEntityType::kRoofSlab) {
        QzQuantitiesData* copy = nullptr;
        q->clone(copy);
        owned.reset(copy);
        const QzArray<QzQntSubAreaData>& subs = entity.subAreaArray();
        if (auto* slab = dynamic_cast<QzQntSlabData*>(copy); slab != nullptr && kind == QzQntEntityType::kSlab) {
            slab->area = slab->sideArea = slab->circumference = 0.0;
            for (INT_PTR m = 0; m < slab->plies.GetSize(); ++m) {
                QzQntSlabPlyData& ply = slab->plies[m];
                ply.surface = ply.sideArea = ply.circumference = 0.0;
                for (INT_PTR s = 0; s < subs.GetSize(); ++s) {
                    const auto* other = as<QzQntSlabData>(subs[s].quantities());
                    if (other == nullptr || m >= other->plies.GetSize()) continue;
                    ply.surface += other->plies[m].surface;
                    ply.sideArea += other->plies[m].sideArea;
                    ply.circumference += other->plies[m].circumference;
                }
                slab->area += ply.surface;
                slab->sideArea += ply.sideArea;
                slab->circumference += ply.circumference;
            }
        } else if (auto* roof = dynamic_cast<QzQntRoofSlabData*>(copy);
                   roof != nullptr && kind == QzQntEntityType::kRoofSlab) {
            roof->area = roof->interiorSurface = roof->exteriorSurface = roof->sideArea = roof->circumference = 0.0;
            for (INT_PTR m = 0; m < roof->plies.GetSize(); ++m) {
                QzQntRoofSlabPlyData& ply = roof->plies[m];
                ply.surface = ply.interiorSurface = ply.exteriorSurface = ply.sideArea = ply.circumference = 0.0;
                for (INT_PTR s = 0; s < subs.GetSize(); ++s) {
                    if (subs[s].subEntity() != zeva::kSubAreaRoofSlab) continue;
                    const auto* other = as<QzQntRoofSlabData>(subs[s].quantities());
                    if (other == nullptr || m >= other->plies.GetSize()) continue;
                    ply.surface += other->plies[m].surface;
                    ply.interiorSurface += other->plies[m].interiorSurface;
                    ply.exteriorSurface += other->plies[m].exteriorSurface;
                    ply.sideArea += other->plies[m].sideArea;
                    ply.circumference += other->plies[m].circumference;
                }
                roof->area += ply.surface;
                roof->interiorSurface += ply.interiorSurface;
                roof->exteriorSurface += ply.exteriorSurface;
                roof->sideArea += ply.sideArea;
                roof->circumference += ply.circumference;
            }
        }
        q = copy;
    }

    CString name;
    switch (kind) {
    case QzQntEntityType::kWall: name = L"Wall"; break;
    case QzQntEntityType::kColumn: name = L"Column"; break;
    case QzQntEntityType::kBeam: {
        name = L"Beam";
        QelsDbMember* member = nullptr;
        if (kvdbOpenObject(member, q->objectId, KvDb::kForRead) == Korv::eOk) {
            if (member->startPoint().z - member->endPoint().z >= 1e-10) name = L"Brace";
            member->close();
        }
        break;
    }
    case QzQntEntityType::kSlab: name = L"Slab"; break;
    case QzQntEntityType::kRoof:
    case QzQntEntityType::kCompositeRoof: name = L"Roof"; break; // composite roofs come with the roof module
    case QzQntEntityType::kMassElement: name = L"Solid3D"; break;
    case QzQntEntityType::kWindow: name = L"Window"; break;
    case QzQntEntityType::kDoor: name = L"Door"; break;
    case QzQntEntityType::kOpening: name = L"Opening"; break;
    case QzQntEntityType::kMvBlock: name = L"MVBlock"; break;
    case QzQntEntityType::kBlock: name = L"Block"; break;
    case QzQntEntityType::kMassGroup: name = L"MassGroup"; break;
    case QzQntEntityType::kCurtainWall: name = L"CurtainWall"; break;
    case QzQntEntityType::kCurtainWallUnit: name = L"CurtainWallUnit"; break;
    case QzQntEntityType::kWindowAssembly: name = L"WindowAssembly"; break;
    case QzQntEntityType::k2dElement: {
        const auto* e2 = as<QzQnt2dElementsData>(q);
        const int shape = e2 != nullptr ? static_cast<int>(e2->kind) : -1;
        name = wordOf(shape, {L"Line", L"Polyline", L"Circle", L"Spline", L"Circle", L"Ellipse", L"Hole"});
        break;
    }
    case QzQntEntityType::kRoofSlab: name = L"RoofSlab"; break;
    case QzQntEntityType::kRailing: name = L"Railing"; break;
    case QzQntEntityType::kStair: name = L"Stair"; break;
    default: break;
    }
    if (name.IsEmpty()) return S_FALSE;

    NodeRef element = zeva::xmlout::createElement(doc, name);
    IXMLDOMNode* e = element.get();
    // The material of the head.
    CString material;
    bool hasMaterial = true;
    if (auto* w = as<QzQntWallData>(q)) material = w->material;
    if (auto* st = as<QzQntStructureData>(q)) material = st->material;
    if (auto* r = as<QzQntRoofData>(q)) material = r->material;
    if (auto* s = as<QzQnt3dSolidData>(q)) material = s->material;
    if (auto* w = as<QzQntWindowData>(q)) material = w->material;
    if (auto* a = as<QzQntAssemblyData>(q)) material = a->material;
    if (auto* r = as<QzQntRailingData>(q)) material = r->material;
    if (auto* s = as<QzQntStairData>(q)) material = s->material;
    if (auto* slab = as<QzQntSlabData>(q)) {
        material.Empty();
        for (INT_PTR m = 0; m < slab->plies.GetSize(); ++m) material += (m ? L"; " : L"") + slab->plies[m].material;
    }
    if (auto* roof = as<QzQntRoofSlabData>(q)) {
        material.Empty();
        for (INT_PTR m = 0; m < roof->plies.GetSize(); ++m) material += (m ? L"; " : L"") + roof->plies[m].material;
    }
    if (kind == QzQntEntityType::kMvBlock || kind == QzQntEntityType::kBlock || kind == QzQntEntityType::kOpening)
        hasMaterial = false;
    if (kind == QzQntEntityType::k2dElement) {
        setAttrString(e, L"Description", q->description);
        if (!q->mainIds.IsEmpty()) setAttrInt(e, L"ID", static_cast<long>(q->mainIds[0]));
        setAttrString(e, L"Notes", q->notes);
    } else {
        setAttrString(e, L"Style", q->styleName);
        setAttrString(e, L"Description", q->description);
        if (hasMaterial) setAttrString(e, L"Material", material);
        if (!q->mainIds.IsEmpty()) setAttrInt(e, L"ID", static_cast<long>(q->mainIds[0]));
        setAttrString(e, L"Notes", q->notes);
    }
    auto len = [&](const wchar_t* n, double v) { putLength(e, n, v); };
    auto area = [&](const wchar_t* n, double v) { putArea(e, n, v); };
    auto vol = [&](const wchar_t* n, double v) { putVolume(e, n, v); };
    switch (kind) {
    case QzQntEntityType::kWall:
        if (auto* w = as<QzQntWallData>(q)) {
            // The plies' areas and volumes as their elements print them, so that the wall's are
            // their sums (restated once the plies' parts are written, below). The wall record's
            // own volume is measured only where the calculation's range asks for it, the plies'
            // always: without it the record holds no more than the openings' deductions. A wall
            // the thickness rule measures by volume states its own figures.
            double plies = 0.0, plyVolumes = 0.0;
            for (INT_PTR m = 0; m < w->plies.GetSize(); ++m) {
                plies += shownDouble(w->plies[m].area * f2_, areaDecimals_);
                plyVolumes += shownDouble(w->plies[m].volume * f3_, volumeDecimals_);
            }
            if (measuredByVolume(*w)) plies = 0.0, plyVolumes = shownDouble(w->volume * f3_, volumeDecimals_);
            len(L"Width", w->width);
            len(L"Length", w->length);
            len(L"Height", w->height);
            setAttrDouble(e, L"Area", plies, areaDecimals_);
            setAttrDouble(e, L"Volume", plyVolumes, volumeDecimals_);
            area(L"InnerReveals", w->innerReveals);
            area(L"OutterReveals", w->outerReveals);
        }
        break;
    case QzQntEntityType::kColumn:
        if (auto* c = as<QzQntColumnData>(q)) {
            len(L"Circumference", c->circumference);
            area(L"GirtheadArea", c->area);
            area(L"Footing", c->footingArea);
            vol(L"Volume", c->volume);
        }
        break;
    case QzQntEntityType::kBeam:
        if (auto* b = as<QzQntBeamData>(q)) {
            len(L"Circumference", b->circumference);
            area(L"FreeSurface", b->area);
            area(L"GirtheadArea", b->freeSurface);
            area(L"FrontFaces", b->frontFaces);
            vol(L"Volume", b->volume);
        }
        break;
    case QzQntEntityType::kSlab:
        if (auto* s = as<QzQntSlabData>(q)) {
            len(L"Circumference", s->circumference);
            area(L"Surface", s->area);
            area(L"SideArea", s->sideArea);
            vol(L"Volume", s->volume);
        }
        break;
    case QzQntEntityType::kRoof:
    case QzQntEntityType::kCompositeRoof:
        if (auto* r = as<QzQntRoofData>(q)) {
            setAttrString(e, L"RoofShape", roofShapeWord(r->shape));
            setAttrDouble(e, L"Angle", r->angle);
            len(L"Elevation", r->elevation);
            len(L"RidgeHeight", r->ridgeHeight);
            len(L"Extension", r->extension);
            len(L"GableExtension", r->gableExtension);
            len(L"Thickness", r->thickness);
            len(L"GableLength", r->gableLength);
            len(L"EaveLength", r->eaveLength);
            len(L"RidgeLength", r->ridgeLength);
            len(L"HipRafter", r->hipRafterLength);
            len(L"ValleyLength", r->valleyLength);
            area(L"ExteriorSurface", r->exteriorSurface);
            area(L"InteriorSurface", r->interiorSurface);
            vol(L"Volume", r->volume);
        }
        break;
    case QzQntEntityType::kMassElement:
        if (auto* s = as<QzQnt3dSolidData>(q)) {
            area(L"Surface", s->surface);
            vol(L"Volume", s->volume);
        }
        break;
    case QzQntEntityType::kWindow:
    case QzQntEntityType::kDoor:
    case QzQntEntityType::kOpening:
        if (auto* fl = as<QzQntFilingData>(q)) {
            len(L"Width", fl->width);
            len(L"Height", fl->height);
            len(L"Rise", fl->rise);
            len(L"Depth", fl->depth);
            len(L"Circumference", fl->circumference);
            area(L"Area", fl->area);
            vol(L"Volume", fl->volume);
        }
        if (auto* d = as<QzQntDoorData>(q); d != nullptr && kind == QzQntEntityType::kDoor) {
            setAttrString(e, L"Stop", d->stop ? L"DIN Right" : L"DIN Left");
            setAttrString(e, L"FireRating", d->fireRating);
            setAttrString(e, L"Hardware", wordOf(d->hardware, {L"Undefined", L"Standard", L"Bar", L"Round"}));
            setAttrString(e, L"FrameType", wordOf(d->frameType, {L"Block", L"Complete", L"LType"}));
        }
        if (auto* o = as<QzQntOpeningData>(q); o != nullptr && kind == QzQntEntityType::kOpening) {
            // The opening's own depth takes the place of the filling's.
            len(L"Depth", o->wallDepth);
            setAttrString(e, L"RecessType",
                          wordOf(o->recessType, {L"Undefined", L"WallOpening", L"FloorOpening", L"SlabOpening",
                                                 L"WallChase", L"WallRecess"}));
            setAttrString(e, L"Shape",
                          wordOf(o->shape, {L"Rect", L"Round", L"HalfRound", L"QuarterRound", L"Oval", L"Arched",
                                            L"Trapezoid", L"Gothic", L"IsocTriangle", L"RightTriangle", L"PeakPentagon",
                                            L"Octagon", L"Hexagon", L"Custom", L"Circle"}));
        }
        break;
    case QzQntEntityType::kCurtainWall:
    case QzQntEntityType::kCurtainWallUnit:
        if (auto* a = as<QzQntAssemblyData>(q)) {
            len(L"Length", a->width);
            len(L"Height", a->height);
            len(L"Circumference", a->circumference);
            area(L"Area", a->area);
        }
        break;
    case QzQntEntityType::kWindowAssembly:
        if (auto* a = as<QzQntWindowAssemblyData>(q)) {
            len(L"Width", a->width);
            len(L"Height", a->height);
            len(L"Depth", a->depth);
            len(L"Rise", a->rise);
            len(L"Circumference", a->circumference);
            area(L"Area", a->area);
        }
        break;
    case QzQntEntityType::k2dElement:
        if (auto* p = as<QzQntPLineData>(q)) {
            len(L"Length", p->length);
            area(L"Area", p->area);
        }
        break;
    case QzQntEntityType::kRoofSlab:
        if (auto* r = as<QzQntRoofSlabData>(q)) {
            setAttrDouble(e, L"Angle", r->angle);
            len(L"Elevation", r->elevation);
            len(L"RidgeHeight", r->ridgeHeight);
            len(L"Extension", r->extension);
            len(L"Circumference", r->circumference);
            area(L"ExteriorSurface", r->exteriorSurface);
            area(L"InteriorSurface", r->interiorSurface);
            area(L"Surface", r->area);
            area(L"SideArea", r->sideArea);
            vol(L"Volume", r->volume);
        }
        break;
    case QzQntEntityType::kRailing:
        if (auto* r = as<QzQntRailingData>(q)) {
            len(L"Width", r->width);
            len(L"Height", r->height);
            len(L"Length", r->length);
            area(L"Area", r->area);
        }
        break;
    case QzQntEntityType::kStair:
        if (auto* s = as<QzQntStairData>(q)) {
            len(L"Width", s->width);
            len(L"Height", s->height);
            len(L"Length", s->length);
            setAttrInt(e, L"StepsNumber", s->steps);
            len(L"RiserHeight", s->riserHeight);
            len(L"TreadDepth", s->treadDepth);
            area(L"Area", s->floorArea);
        }
        break;
    default: break;
    }
    HRESULT last = zeva::xmlout::append(story, element);
    if (FAILED(last)) return last;

    const QzArray<QzQntSubAreaData>& subs = entity.subAreaArray();
    auto plyNode = [&](NodeRef& ply) {
        last = zeva::xmlout::append(element.get(), ply);
        return SUCCEEDED(last);
    };
    // The sub-areas of ply m of a slab or roof slab: those of every ply or of this one,
    // without neighbouring slabs that have nothing on this ply.
    auto plySubAreas = [&](IXMLDOMNode* ply, INT_PTR m, QzQntEntityType ownerKind, PlyParts* parts) {
        for (INT_PTR s = 0; s < subs.GetSize(); ++s) {
            const QzQntSubAreaData& sub = subs[s];
            if (sub.ply() != -1 && sub.ply() != m) continue;
            if (sub.subEntity() == zeva::kSubAreaSlab) {
                const auto* own = as<QzQntSlabData>(sub.quantities());
                if (own != nullptr && m < own->plies.GetSize() && countsAsZero(own->plies[m].surface) &&
                    countsAsZero(own->plies[m].volume))
                    continue;
            }
            writeSubArea(sub, doc, ply, static_cast<int>(m), -1, ownerKind, parts);
        }
    };
    // A slab's or roof slab's ply states what its written parts add up to, as a wall's ply does
    // (a hole counts negative, only what VOB counts is added); the element states the sum of its
    // plies so stated. Its rim and side area add every part's as written, a hole's too (its edge
    // is the ply's). A ply without parts, or whose body measured nothing, keeps its own figure.
    double slabArea = 0.0, slabVolume = 0.0;
    bool slabRestated = true;
    double slabRim = 0.0, slabSide = 0.0;
    auto restatePly = [&](IXMLDOMNode* ply, const PlyParts& parts, double ownArea, double ownVolume, double ownRim,
                          double ownSide) {
        const double rim = parts.edges > 0 ? parts.rim : shownDouble(ownRim * f_, lengthDecimals_);
        const double side = parts.edges > 0 ? parts.side : shownDouble(ownSide * f2_, areaDecimals_);
        setAttrDouble(ply, L"Circumference", rim, lengthDecimals_);
        setAttrDouble(ply, L"SideArea", side, areaDecimals_);
        slabRim += rim;
        slabSide += side;
        const double area =
            parts.count > 0 && parts.areaCounts ? parts.area : shownDouble(ownArea * f2_, areaDecimals_);
        const double volume =
            parts.count > 0 && parts.volumeCounts ? parts.volume : shownDouble(ownVolume * f3_, volumeDecimals_);
        setAttrDouble(ply, L"Surface", area, areaDecimals_);
        setAttrDouble(ply, L"Volume", volume, volumeDecimals_);
        slabArea += area;
        slabVolume += volume;
    };
    if (auto* w = as<QzQntWallData>(q); w != nullptr && kind == QzQntEntityType::kWall) {
        // A ply's net figures are what its written parts add up to, as the workbook's and the
        // bills' sums add their printed parts: 4.23 less 0.51 states 3.72, not the net 3.725069
        // rounded on its own. The wall states the sum of its plies so stated, unless the thickness
        // rule measures it by volume: then a thin ply's area is no part of the wall, whose
        // figures are its own, no area and the volume of its whole thickness, as the bills state.
        double wallArea = 0.0, wallVolume = 0.0;
        bool restated = true;
        for (INT_PTR m = 0; m < w->plies.GetSize(); ++m) {
            NodeRef ply = zeva::xmlout::createElement(doc, L"Ply");
            setAttrString(ply.get(), L"Material", w->plies[m].material);
            putLength(ply.get(), L"Width", w->plies[m].width);
            putLength(ply.get(), L"Length", w->plies[m].length);
            putArea(ply.get(), L"Area", w->plies[m].area);
            putVolume(ply.get(), L"Volume", w->plies[m].volume);
            if (!plyNode(ply)) {
                restated = false;
                break;
            }
            PlyParts parts;
            for (INT_PTR s = 0; s < subs.GetSize(); ++s) {
                if (subs[s].subEntity() == zeva::kSubAreaSlab) {
                    const auto* own = as<QzQntSlabData>(subs[s].quantities());
                    if (own == nullptr) continue;
                    writeSubArea(subs[s], doc, ply.get(), static_cast<int>(m), own->wallPlys.index,
                                 QzQntEntityType::kWall, &parts);
                } else {
                    writeSubArea(subs[s], doc, ply.get(), static_cast<int>(m), -1, QzQntEntityType::kWall, &parts);
                }
            }
            // A ply without parts, or whose first part (its body) measured nothing, keeps its
            // own figure.
            const double area =
                parts.count > 0 && parts.areaCounts ? parts.area : shownDouble(w->plies[m].area * f2_, areaDecimals_);
            const double volume = parts.count > 0 && parts.volumeCounts
                                      ? parts.volume
                                      : shownDouble(w->plies[m].volume * f3_, volumeDecimals_);
            setAttrDouble(ply.get(), L"Area", area, areaDecimals_);
            setAttrDouble(ply.get(), L"Volume", volume, volumeDecimals_);
            wallArea += area;
            wallVolume += volume;
        }
        if (restated && measuredByVolume(*w))
            wallArea = 0.0, wallVolume = shownDouble(w->volume * f3_, volumeDecimals_);
        if (restated) {
            setAttrDouble(element.get(), L"Area", wallArea, areaDecimals_);
            setAttrDouble(element.get(), L"Volume", wallVolume, volumeDecimals_);
        }
    } else if (auto* sl = as<QzQntSlabData>(q); sl != nullptr && kind == QzQntEntityType::kSlab) {
        for (INT_PTR m = 0; m < sl->plies.GetSize(); ++m) {
            const QzQntSlabPlyData& p = sl->plies[m];
            NodeRef ply = zeva::xmlout::createElement(doc, L"Ply");
            setAttrString(ply.get(), L"Material", p.material);
            putLength(ply.get(), L"Thickness", p.thickness);
            putLength(ply.get(), L"Circumference", p.circumference);
            putArea(ply.get(), L"Surface", p.surface);
            putArea(ply.get(), L"SideArea", p.sideArea);
            putVolume(ply.get(), L"Volume", p.volume);
            if (!plyNode(ply)) {
                slabRestated = false;
                break;
            }
            PlyParts parts;
            plySubAreas(ply.get(), m, QzQntEntityType::kSlab, &parts);
            restatePly(ply.get(), parts, p.surface, p.volume, p.circumference, p.sideArea);
        }
        if (slabRestated) {
            setAttrDouble(element.get(), L"Circumference", slabRim, lengthDecimals_);
            setAttrDouble(element.get(), L"Surface", slabArea, areaDecimals_);
            setAttrDouble(element.get(), L"SideArea", slabSide, areaDecimals_);
            setAttrDouble(element.get(), L"Volume", slabVolume, volumeDecimals_);
        }
    } else if (auto* rs = as<QzQntRoofSlabData>(q); rs != nullptr && kind == QzQntEntityType::kRoofSlab) {
        double exteriors = 0.0, interiors = 0.0;
        for (INT_PTR m = 0; m < rs->plies.GetSize(); ++m) {
            const QzQntRoofSlabPlyData& p = rs->plies[m];
            NodeRef ply = zeva::xmlout::createElement(doc, L"Ply");
            IXMLDOMNode* y = ply.get();
            setAttrString(y, L"Material", p.material);
            setAttrDouble(y, L"Angle", rs->angle);
            putLength(y, L"Elevation", rs->elevation);
            putLength(y, L"RidgeHeight", rs->ridgeHeight);
            putLength(y, L"Extension", rs->extension);
            putLength(y, L"Thickness", p.thickness);
            putLength(y, L"Circumference", p.circumference);
            putArea(y, L"ExteriorSurface", p.exteriorSurface);
            putArea(y, L"InteriorSurface", p.interiorSurface);
            putArea(y, L"Surface", p.surface);
            putArea(y, L"SideArea", p.sideArea);
            putVolume(y, L"Volume", p.volume);
            if (!plyNode(ply)) {
                slabRestated = false;
                break;
            }
            PlyParts parts;
            plySubAreas(y, m, QzQntEntityType::kRoofSlab, &parts);
            restatePly(y, parts, p.surface, p.volume, p.circumference, p.sideArea);
            // Its faces as its area: the parts as written where they count.
            const bool faces = parts.count > 0 && parts.areaCounts;
            const double exterior = faces ? parts.exterior : shownDouble(p.exteriorSurface * f2_, areaDecimals_);
            const double interior = faces ? parts.interior : shownDouble(p.interiorSurface * f2_, areaDecimals_);
            setAttrDouble(y, L"ExteriorSurface", exterior, areaDecimals_);
            setAttrDouble(y, L"InteriorSurface", interior, areaDecimals_);
            exteriors += exterior;
            interiors += interior;
        }
        if (slabRestated) {
            setAttrDouble(element.get(), L"ExteriorSurface", exteriors, areaDecimals_);
            setAttrDouble(element.get(), L"InteriorSurface", interiors, areaDecimals_);
            setAttrDouble(element.get(), L"Circumference", slabRim, lengthDecimals_);
            setAttrDouble(element.get(), L"Surface", slabArea, areaDecimals_);
            setAttrDouble(element.get(), L"SideArea", slabSide, areaDecimals_);
            setAttrDouble(element.get(), L"Volume", slabVolume, volumeDecimals_);
        }
    } else if (kind == QzQntEntityType::kColumn || kind == QzQntEntityType::kBeam || kind == QzQntEntityType::kRoof ||
               kind == QzQntEntityType::kCompositeRoof) {
        const QzQntEntityType owner = kind == QzQntEntityType::kCompositeRoof ? QzQntEntityType::kRoof : kind;
        for (INT_PTR s = 0; s < subs.GetSize(); ++s) writeSubArea(subs[s], doc, e, 0, -1, owner);
    }
    return last;
}

void JnUiQuaXMLOutput::writeSubArea(QzQntSubAreaData s, IXMLDOMDocument* doc, IXMLDOMNode* parent, int a, int b,
                                    QzQntEntityType owner, PlyParts* parts) {
    NodeRef element = zeva::xmlout::createElement(doc, L"SubArea");
    IXMLDOMNode* e = element.get();
    const QzQuantitiesData* q = s.quantities();
    // The part's own area (its "Area", or "Surface" where it has no "Area") and volume, and
    // whether VOB counts them, for the ply's sums.
    double partArea = 0.0, partVolume = 0.0, partExterior = 0.0, partInterior = 0.0, partRim = 0.0, partSide = 0.0;
    bool hasArea = false, vobArea = false, vobVolume = false, hasEdge = false;
    auto len = [&](const wchar_t* n, double v) {
        putLength(e, n, v);
        if (CString(n) == L"Circumference") partRim = v, hasEdge = true;
    };
    auto area = [&](const wchar_t* n, double v) {
        putArea(e, n, v);
        const CString name(n);
        if (name == L"ExteriorSurface") partExterior = v;
        if (name == L"InteriorSurface") partInterior = v;
        if (name == L"SideArea") partSide = v, hasEdge = true;
        if (name == L"Area" || (name == L"Surface" && !hasArea)) {
            partArea = v;
            hasArea = name == L"Area";
        }
    };
    auto vol = [&](const wchar_t* n, double v) {
        putVolume(e, n, v);
        if (CString(n) == L"Volume") partVolume = v;
    };
    auto vob = [&](const wchar_t* n, bool on) {
        setAttrBool(e, n, on);
        (CString(n) == L"VobArea" ? vobArea : vobVolume) = on;
    };
    auto head = [&](const CString& material) {
        setAttrString(e, L"Name", s.name());
        setAttrString(e, L"ID", zeva::quaxml::idText(q));
        setAttrInt(e, L"Number", q != nullptr ? static_cast<long>(q->mainIds.GetSize()) : 0L);
        setAttrBool(e, L"Substract", s.subtract());
        setAttrString(e, L"Material", material);
    };
    const CString type = valueTypeWord(s.type());
    switch (s.subEntity()) {
    case zeva::kSubAreaNone:
        setAttrString(e, L"Name", s.name());
        setAttrBool(e, L"Substract", s.subtract());
        if (q == nullptr) break;
        if (owner == QzQntEntityType::kWall) {
            if (auto* w = as<QzQntWallData>(q)) {
                area(L"Area", w->area);
                vob(L"VobArea", s.vobArea(0));
                vol(L"Volume", w->volume);
                vob(L"VobVolume", s.vobVolume(0));
            }
        } else if (owner == QzQntEntityType::kColumn || owner == QzQntEntityType::kBeam) {
            if (auto* st = as<QzQntStructureData>(q)) area(L"GirthedArea", st->area);
        } else if (owner == QzQntEntityType::kSlab) {
            if (auto* st = as<QzQntStructureData>(q)) {
                area(L"Surface", st->area);
                vob(L"VobArea", s.vobArea(0));
                vol(L"Volume", st->volume);
                vob(L"VobVolume", s.vobVolume(0));
            }
        } else if (owner == QzQntEntityType::kRoof) {
            if (auto* r = as<QzQntRoofData>(q)) {
                area(L"ExteriorSurface", r->exteriorSurface);
                area(L"InteriorSurface", r->interiorSurface);
                vol(L"Volume", r->volume);
            }
        } else if (owner == QzQntEntityType::kRoofSlab) {
            if (auto* r = as<QzQntRoofSlabData>(q)) {
                area(L"ExteriorSurface", r->exteriorSurface);
                area(L"InteriorSurface", r->interiorSurface);
                area(L"Surface", r->area);
                vol(L"Volume", r->volume);
            }
        }
        break;
    case zeva::kSubAreaDoor:
    case zeva::kSubAreaOpening:
    case zeva::kSubAreaWindow:
        if (auto* fl = as<QzQntFilingData>(q)) {
            head(s.surface());
            len(L"Length", fl->width);
            len(L"Height", fl->height);
            len(L"Rise", fl->rise);
            if (a >= 0 && a < fl->plyAreas.GetSize()) area(L"Area", fl->plyAreas[a]);
            vob(L"VobArea", s.vobArea(a));
            if (a >= 0 && a < fl->plyVolumes.GetSize()) vol(L"Volume", fl->plyVolumes[a]);
            vob(L"VobVolume", s.vobVolume(a));
            setAttrString(e, L"Type", type);
        } else {
            setAttrString(e, L"Name", s.name());
        }
        break;
    case zeva::kSubAreaPolyline:
        setAttrString(e, L"Name", s.name());
        setAttrBool(e, L"Substract", s.subtract());
        setAttrString(e, L"Surface", s.surface());
        vob(L"VobArea", s.vobArea(0));
        vob(L"VobVolume", s.vobVolume(0));
        break;
    case zeva::kSubAreaWall: {
        const auto* w = as<QzQntWallData>(q);
        if (w == nullptr || a < 0 || a >= w->plies.GetSize()) {
            if (q == nullptr) setAttrString(e, L"Name", s.name());
            break;
        }
        const QzQntWallPlyData& p = w->plies[a];
        head(s.surface());
        len(L"Length", p.length);
        area(L"InnerReveals", p.innerReveal);
        area(L"OuterReveals", p.outerReveal);
        area(L"Area", p.area);
        vob(L"VobArea", s.vobArea(a));
        vol(L"Volume", p.volume);
        vob(L"VobVolume", s.vobVolume(a));
        setAttrString(e, L"Type", type);
        break;
    }
    case zeva::kSubAreaBeam:
    case zeva::kSubAreaColumn:
        if (auto* c = as<QzQntColumnData>(q)) {
            head(s.surface());
            len(L"A", c->width);
            len(L"B", c->depth);
            len(L"C", c->thickness);
            len(L"Height", c->height);
            len(L"Circumference", c->circumference);
            if (s.subEntity() == zeva::kSubAreaBeam) {
                const auto* beam = as<QzQntBeamData>(q);
                area(L"FreeSurface", c->area);
                area(L"UpperFace", beam != nullptr ? beam->upperFace : 0.0);
                area(L"GirthedArea", beam != nullptr ? beam->freeSurface : 0.0);
                area(L"FrontFaces", beam != nullptr ? beam->frontFaces : 0.0);
            } else {
                area(L"GirthedArea", c->area);
                area(L"FootingArea", c->footingArea);
            }
            vol(L"Volume", c->volume);
            setAttrString(e, L"Type", type);
        } else {
            setAttrString(e, L"Name", s.name());
        }
        break;
    case zeva::kSubAreaSlab: {
        const auto* sl = as<QzQntSlabData>(q);
        if (sl == nullptr) {
            setAttrString(e, L"Name", s.name());
            break;
        }
        if (b < 0) {
            if (a < 0 || a >= sl->plies.GetSize()) break;
            const QzQntSlabPlyData& p = sl->plies[a];
            head(s.surface());
            len(L"Circumference", p.circumference);
            len(L"Thickness", p.thickness);
            area(L"Surface", p.surface);
            vob(L"VobArea", s.vobArea(0));
            area(L"SideArea", p.sideArea);
            vol(L"Volume", p.volume);
            vob(L"VobVolume", s.vobVolume(0));
            setAttrString(e, L"Type", type);
        } else {
            const bool hasB = b < sl->plies.GetSize();
            const bool hasA = a >= 0 && a < sl->wallPlys.plies.GetSize();
            head(hasB ? sl->plies[b].material : CString());
            if (hasB) len(L"Circumference", sl->plies[b].circumference);
            if (hasA) len(L"Thickness", sl->wallPlys.plies[a].width);
            if (hasA) area(L"Surface", sl->wallPlys.plies[a].area);
            vob(L"VobArea", s.vobArea(b));
            if (hasB) area(L"SideArea", sl->plies[b].sideArea);
            if (hasA) vol(L"Volume", sl->wallPlys.plies[a].volume);
            vob(L"VobVolume", s.vobVolume(b));
            setAttrString(e, L"Type", type);
        }
        break;
    }
    case zeva::kSubAreaRoof:
        if (auto* r = as<QzQntRoofData>(q)) {
            head(s.surface());
            setAttrDouble(e, L"Angle", r->angle);
            len(L"Elevation", r->elevation);
            len(L"RidgeHeight", r->ridgeHeight);
            len(L"Extension", r->extension);
            len(L"GableExtension", r->gableExtension);
            len(L"Thickness", r->thickness);
            len(L"GableLength", r->gableLength);
            len(L"EaveLength", r->eaveLength);
            len(L"RidgeLength", r->ridgeLength);
            len(L"HipRafterLength", r->hipRafterLength);
            len(L"LengthValley", r->valleyLength);
            area(L"ExteriorSurface", r->exteriorSurface);
            area(L"InteriorSurface", r->interiorSurface);
            vol(L"Volume", r->volume);
            setAttrString(e, L"Type", type);
        } else {
            setAttrString(e, L"Name", s.name());
        }
        break;
    case zeva::kSubAreaWindowAssembly:
    case zeva::kSubAreaRoom:
        setAttrString(e, L"Name", s.name());
        setAttrBool(e, L"Substract", s.subtract());
        setAttrString(e, L"Material", s.surface());
        setAttrString(e, L"Type", type);
        break;
    case zeva::kSubAreaMassElement:
        if (owner != QzQntEntityType::kWall) break;
        if (auto* sd = as<QzQnt3dSolidData>(q)) {
            head(s.surface());
            if (a >= 0 && a < sd->plyLengths.GetSize()) len(L"Length", sd->plyLengths[a]);
            if (a >= 0 && a < sd->plyHeights.GetSize()) len(L"Height", sd->plyHeights[a]);
            len(L"Rise", sd->rise);
            if (a >= 0 && a < sd->plyAreas.GetSize()) area(L"Area", sd->plyAreas[a]);
            vob(L"VobArea", s.vobArea(0));
            if (a >= 0 && a < sd->plyVolumes.GetSize()) vol(L"Volume", sd->plyVolumes[a]);
            vob(L"VobVolume", s.vobVolume(0));
            setAttrString(e, L"Type", type);
        } else if (q == nullptr) {
            setAttrString(e, L"Name", s.name());
        }
        break;
    case zeva::kSubAreaRoofSlab: {
        setAttrString(e, L"Name", s.name());
        const auto* r = as<QzQntRoofSlabData>(q);
        if (r == nullptr || a < 0 || a >= r->plies.GetSize()) break;
        const QzQntRoofSlabPlyData& p = r->plies[a];
        // A roof slab's parts carry no VOB flags: each counts, as in the workbook.
        vobArea = vobVolume = true;
        setAttrString(e, L"ID", zeva::quaxml::idText(q));
        setAttrInt(e, L"Number", static_cast<long>(q->mainIds.GetSize()));
        setAttrBool(e, L"Substract", s.subtract());
        setAttrString(e, L"Material", s.surface());
        len(L"Circumference", p.circumference);
        len(L"Thickness", p.thickness);
        area(L"ExteriorSurface", p.exteriorSurface);
        area(L"InteriorSurface", p.interiorSurface);
        area(L"Surface", p.surface);
        area(L"SideArea", p.sideArea);
        vol(L"Volume", p.volume);
        setAttrString(e, L"Type", type);
        break;
    }
    default: break;
    }
    if (parts != nullptr) {
        auto add = [&](double v, double shown, bool counted, bool& counts, double& sum) {
            if (parts->count == 0 && v == 0.0) counts = false;
            if (counts && counted) sum += s.subtract() ? -shown : shown;
        };
        // A roof slab's faces follow its area: counted where it is, until its body measured 0.
        bool faces = parts->areaCounts;
        add(partExterior, shownDouble(partExterior * f2_, areaDecimals_), vobArea, faces, parts->exterior);
        faces = parts->areaCounts;
        add(partInterior, shownDouble(partInterior * f2_, areaDecimals_), vobArea, faces, parts->interior);
        add(partArea, shownDouble(partArea * f2_, areaDecimals_), vobArea, parts->areaCounts, parts->area);
        add(partVolume, shownDouble(partVolume * f3_, volumeDecimals_), vobVolume, parts->volumeCounts, parts->volume);
        // Only a slab's or roof slab's parts have edges of the ply's own.
        const int code = s.subEntity();
        if (hasEdge && (code == zeva::kSubAreaSlab || code == zeva::kSubAreaRoofSlab)) {
            parts->rim += shownDouble(partRim * f_, lengthDecimals_);
            parts->side += shownDouble(partSide * f2_, areaDecimals_);
            ++parts->edges;
        }
        ++parts->count;
    }
    (void)zeva::xmlout::append(parent, element);
}

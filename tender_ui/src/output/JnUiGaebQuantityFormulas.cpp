/// \file Quantity formulas: the keywords of a record's kind replaced by its values in
/// output units, evaluated by the material-style manager.
#include <cmath>
#include <cstdio>
#include <cwctype>

#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"

namespace {

bool isFormulaNameChar(wchar_t c) { return std::iswalnum(c) != 0 || c == L'_'; }

CString numberText(double value) {
    wchar_t buffer[512];
    std::swprintf(buffer, 512, L"%.20f", value);
    // A negative value keeps its sign wherever it lands ("2-(-1)", "A^-0.5" …).
    if (value < 0.0) return CString(L"(") + buffer + L")";
    return CString(buffer);
}

// Replaces the keyword where it stands as a whole name, so that "A" leaves FOOTINGAREA
// and "C" leaves CIRCUMFERENCE and CEIL( alone.
void substitute(CString& formula, const wchar_t* keyword, const CString& text) {
    const std::wstring key = keyword;
    std::wstring f = formula.GetString();
    std::wstring out;
    size_t i = 0;
    while (i < f.size()) {
        const bool starts = f.compare(i, key.size(), key) == 0;
        const bool before = i > 0 && isFormulaNameChar(f[i - 1]);
        const bool after = i + key.size() < f.size() && isFormulaNameChar(f[i + key.size()]);
        if (starts && !before && !after) {
            out += text.GetString();
            i += key.size();
        } else {
            out += f[i++];
        }
    }
    formula = out.c_str();
}

struct Keyword {
    const wchar_t* name;
    double value;
};

void substituteAll(CString& formula, std::initializer_list<Keyword> keywords) {
    for (const Keyword& k : keywords) substitute(formula, k.name, numberText(k.value));
}

bool listed(const QzArray<CString>& keywords, const wchar_t* name) {
    for (INT_PTR i = 0; i < keywords.GetSize(); ++i)
        if (keywords[i] == name) return true;
    return false;
}

int plyCount(const QzQuantitiesData* record, QzQntEntityType kind) {
    if (kind == QzQntEntityType::kWall)
        if (const auto* w = dynamic_cast<const QzQntWallData*>(record)) return static_cast<int>(w->plies.GetSize());
    if (kind == QzQntEntityType::kSlab)
        if (const auto* s = dynamic_cast<const QzQntSlabData*>(record)) return static_cast<int>(s->plies.GetSize());
    if (kind == QzQntEntityType::kRoofSlab)
        if (const auto* r = dynamic_cast<const QzQntRoofSlabData*>(record)) return static_cast<int>(r->plies.GetSize());
    return 0;
}

template <class Kind>
bool opensAs(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool is = object->isKindOf(Kind::desc());
    object->close();
    return is;
}

// The formula of the material with its user parameters replaced, in upper case, its
// automatic parameters renamed to their keywords (listed in `keywords`).
// Where the work-positions file is damaged, a name the formula gives a value of its own may
// be a keyword whose translation the file lost (it was assigned under that file, and got a
// 0 of its own): such a formula is not evaluated, so that its 0 is never taken for a quantity.
CString distrustedNames(const JnDbExtCatalogData& material) {
    CString names;
    if (JnDbExtMaterialStyleManager::instance().defaultsDamage().IsEmpty()) return names;
    for (const auto& p : material.getFormParams().getParams())
        if (!p.mbUndefined) names += (names.IsEmpty() ? L"" : L", ") + p.mName;
    return names;
}

CString preparedFormula(const JnDbExtCatalogData& material, QzArray<CString>& keywords) {
    const JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
    CString formula = material.getFormula();
    styles.replaceCustomParams(formula, material.getFormParams());
    formula.MakeUpper();
    styles.translateAutomaticParams(formula, material, keywords);
    return formula;
}


// The area a sub-area takes off a room surface.
bool subtractsFromSurface(const QzQntSubAreaData& sub, const KvDbObjectId& room) {
    const QzQuantitiesData* q = sub.quantities();
    if (sub.type() == 1 || q == nullptr || q->intQntId == 0 || sub.subtract() || !sub.vobArea(0)) return false;
    const KvDbObjectId& object = sub.entityId().getId();
    if (!object.isNull() && (!object.isValid() || object.database() != room.database())) return false;
    return true;
}

} // namespace

double JnUiGaebOutputManager::evaluated(CString& formula, const QzArray<CString>& keywords, const CString& distrusted) {
    if (!distrusted.IsEmpty()) {
        mFormulaFailed = true;
        mUnknownNames = distrusted;
        return 0.0;
    }
    if (listed(keywords, L"NUMBER")) substitute(formula, L"NUMBER", L"1.0");
    const JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
    bool ok = true;
    const double value = styles.evaluateFormula(formula, &ok);
    mFormulaFailed = !ok;
    mUnknownNames.Empty();
    QzArray<CString> names;
    if (!ok && styles.getParametersFromFormula(formula, names))
        for (INT_PTR i = 0; i < names.GetSize(); ++i) mUnknownNames += (i > 0 ? L", " : L"") + names[i];
    return value;
}

bool JnUiGaebOutputManager::lastFormulaFailed(CString& unknown) const {
    unknown = mUnknownNames;
    return mFormulaFailed;
}

double JnUiGaebOutputManager::computeMaterialQuantity(const JnDbExtCatalogData* material,
                                                      const QzQuantitiesData* record, QzQntEntityType kind,
                                                      int plyIndex) {
    mFormulaFailed = false;
    if (material == nullptr || record == nullptr) return 0.0;
    if (plyIndex >= 0 && plyIndex >= plyCount(record, kind)) return 0.0;
    QzArray<CString> keywords;
    CString formula = preparedFormula(*material, keywords);
    const double L = mLengthFactor, A = mAreaFactor, V = mVolumeFactor;
    const bool whole = plyIndex < 0;

    if (kind == QzQntEntityType::kWall) {
        if (const auto* w = dynamic_cast<const QzQntWallData*>(record)) {
            if (whole)
                substituteAll(formula, {{L"LENGTH", w->length * L},
                                        {L"WIDTH", w->width * L},
                                        {L"HEIGHT", w->height * L},
                                        {L"INNERREVEALS", w->innerReveals * A},
                                        {L"OUTERREVEALS", w->outerReveals * A},
                                        {L"AREA", w->area * A},
                                        {L"VOLUME", w->volume * V}});
            else {
                const QzQntWallPlyData& p = w->plies[plyIndex];
                substituteAll(formula, {{L"LENGTH", p.length * L},
                                        {L"WIDTH", p.width * L},
                                        {L"HEIGHT", p.height * L},
                                        {L"INNERREVEALS", p.innerReveal * A},
                                        {L"OUTERREVEALS", p.outerReveal * A},
                                        {L"AREA", p.area * A},
                                        {L"VOLUME", p.volume * V}});
            }
        }
    } else if (kind == QzQntEntityType::kSlab) {
        if (const auto* s = dynamic_cast<const QzQntSlabData*>(record)) {
            const bool ply = !whole;
            const double thickness = ply ? s->plies[plyIndex].thickness : s->thickness;
            const double circumference = ply ? s->plies[plyIndex].circumference : s->circumference;
            const double sideArea = ply ? s->plies[plyIndex].sideArea : s->sideArea;
            const double area = ply ? s->plies[plyIndex].surface : s->area;
            const double volume = ply ? s->plies[plyIndex].volume : s->volume;
            substituteAll(formula, {{L"THICKNESS", thickness * L},
                                    {L"CIRCUMFERENCE", circumference * L},
                                    {L"SIDEAREA", sideArea * A},
                                    {L"AREA", area * A},
                                    {L"SURFACE", area * A},
                                    {L"VOLUME", volume * V}});
        }
    } else if (kind == QzQntEntityType::kRoof) {
        if (const auto* r = dynamic_cast<const QzQntRoofData*>(record)) {
            substituteAll(formula, {{L"ANGLE", r->angle},
                                    {L"ELEVATION", r->elevation * L},
                                    {L"RIDGEHEIGHT", r->ridgeHeight * L},
                                    {L"THICKNESS", r->thickness * L}});
            if (!opensAs<QelDbMassElem>(r->objectId))
                substituteAll(formula, {{L"GABLEEXTENSION", r->gableExtension * L},
                                        {L"EXTENSION", r->extension * L},
                                        {L"GABLELENGTH", r->gableLength * L},
                                        {L"EAVELENGTH", r->eaveLength * L},
                                        {L"RIDGELENGTH", r->ridgeLength * L},
                                        {L"HIPRAFTERLENGTH", r->hipRafterLength * L},
                                        {L"VALLEYLENGTH", r->valleyLength * L}});
            substituteAll(formula, {{L"EXTERIORSURFACE", r->exteriorSurface * A},
                                    {L"INTERIORSURFACE", r->interiorSurface * A},
                                    {L"VOLUME", r->volume * V}});
        }
    } else if (kind == QzQntEntityType::kMassElement) {
        if (const auto* s = dynamic_cast<const QzQnt3dSolidData*>(record))
            substituteAll(formula, {{L"LENGTH", s->length * L},
                                    {L"WIDTH", s->width * L},
                                    {L"HEIGHT", s->height * L},
                                    {L"RADIUS", s->radius * L},
                                    {L"RISE", s->rise * L},
                                    {L"AREA", s->surface * A},
                                    {L"SURFACE", s->surface * A},
                                    {L"VOLUME", s->volume * V}});
    } else if (kind == QzQntEntityType::kWindow || kind == QzQntEntityType::kDoor ||
               kind == QzQntEntityType::kOpening) {
        if (const auto* f = dynamic_cast<const QzQntFilingData*>(record)) {
            if (kind == QzQntEntityType::kWindow)
                substituteAll(formula, {{L"WIDTH", f->width * L},
                                        {L"HEIGHT", f->height * L},
                                        {L"RISE", f->rise * L},
                                        {L"CIRCUMFERENCE", f->circumference * L},
                                        {L"AREA", f->area * A}});
            else if (kind == QzQntEntityType::kDoor)
                substituteAll(formula, {{L"WIDTH", f->width * L},
                                        {L"HEIGHT", f->height * L},
                                        {L"FRAMEDEPTH", f->depth * L},
                                        {L"RISE", f->rise * L},
                                        {L"CIRCUMFERENCE", f->circumference * L},
                                        {L"AREA", f->area * A}});
            else
                substituteAll(formula, {{L"WIDTH", f->width * L},
                                        {L"DEPTH", f->depth * L},
                                        {L"HEIGHT", f->height * L},
                                        {L"RISE", f->rise * L},
                                        {L"CIRCUMFERENCE", f->circumference * L},
                                        {L"AREA", f->area * A},
                                        {L"VOLUME", f->volume * V}});
        }
    } else if (kind == QzQntEntityType::kCurtainWall || kind == QzQntEntityType::kCurtainWallUnit) {
        if (const auto* a = dynamic_cast<const QzQntAssemblyData*>(record))
            substituteAll(formula, {{kind == QzQntEntityType::kCurtainWall ? L"LENGTH" : L"WIDTH", a->width * L},
                                    {L"HEIGHT", a->height * L},
                                    {L"CIRCUMFERENCE", a->circumference * L},
                                    {L"AREA", a->area * A}});
    } else if (kind == QzQntEntityType::kWindowAssembly) {
        if (const auto* a = dynamic_cast<const QzQntWindowAssemblyData*>(record))
            substituteAll(formula, {{L"WIDTH", a->width * L},
                                    {L"HEIGHT", a->height * L},
                                    {L"RISE", a->rise * L},
                                    {L"CIRCUMFERENCE", a->circumference * L},
                                    {L"AREA", a->area * A}});
    } else if (kind == QzQntEntityType::k2dElement) {
        if (const auto* p = dynamic_cast<const QzQntPLineData*>(record))
            substituteAll(formula, {{L"LENGTH", p->length * L}, {L"AREA", p->area * A}});
    } else if (kind == QzQntEntityType::kRoofSlab) {
        if (const auto* r = dynamic_cast<const QzQntRoofSlabData*>(record)) {
            if (whole)
                substituteAll(formula, {{L"ANGLE", r->angle},
                                        {L"THICKNESS", r->thickness * L},
                                        {L"CIRCUMFERENCE", r->circumference * L},
                                        {L"ELEVATION", r->elevation * L},
                                        {L"RIDGEHEIGHT", r->ridgeHeight * L},
                                        {L"EXTENSION", r->extension * L},
                                        {L"SIDEAREA", r->sideArea * A},
                                        {L"EXTERIORSURFACE", r->exteriorSurface * A},
                                        {L"INTERIORSURFACE", r->interiorSurface * A},
                                        {L"AREA", r->area * A},
                                        {L"SURFACE", r->area * A},
                                        {L"VOLUME", r->volume * V}});
            else {
                const QzQntRoofSlabPlyData& p = r->plies[plyIndex];
                substituteAll(formula, {{L"ANGLE", p.angle},
                                        {L"THICKNESS", p.thickness * L},
                                        {L"CIRCUMFERENCE", p.circumference * L},
                                        {L"ELEVATION", p.elevation * L},
                                        {L"RIDGEHEIGHT", p.ridgeHeight * L},
                                        {L"EXTENSION", p.extension * L},
                                        {L"SIDEAREA", p.sideArea * A},
                                        {L"EXTERIORSURFACE", p.exteriorSurface * A},
                                        {L"INTERIORSURFACE", p.interiorSurface * A},
                                        {L"AREA", p.surface * A},
                                        {L"SURFACE", p.surface * A},
                                        {L"VOLUME", p.volume * V}});
            }
        }
    } else if (kind == QzQntEntityType::kRailing) {
        if (const auto* r = dynamic_cast<const QzQntRailingData*>(record))
            substituteAll(formula, {{L"LENGTH", r->length * L},
                                    {L"WIDTH", r->width * L},
                                    {L"HEIGHT", r->height * L},
                                    {L"AREA", r->area * A}});
    } else if (kind == QzQntEntityType::kStair) {
        if (const auto* s = dynamic_cast<const QzQntStairData*>(record)) {
            substituteAll(formula, {{L"LENGTH", s->length * L},
                                    {L"WIDTH", s->width * L},
                                    {L"RISERHEIGHT", s->riserHeight * L},
                                    {L"HEIGHT", s->height * L},
                                    {L"TREADDEPTH", s->treadDepth * L}});
            CString steps;
            steps.Format(L"%d", s->steps);
            substitute(formula, L"NUMBEROFSTEPS", steps);
            substituteAll(formula, {{L"AREA", s->floorArea * A}});
        }
    } else if (kind == QzQntEntityType::kNewBreakThrough || kind == QzQntEntityType::kClosedBreakThrough) {
        if (const auto* b = dynamic_cast<const QzQntBreakThroughData*>(record))
            substituteAll(formula, {{L"WIDTH", b->width * L},
                                    {L"HEIGHT", b->height * L},
                                    {L"RISE", b->rise * L},
                                    {L"THICKNESS", b->thickness * L},
                                    {L"AREA", b->area * A},
                                    {L"VOLUME", b->volume * V}});
    } else if (kind == QzQntEntityType::kColumn || kind == QzQntEntityType::kBeam) {
        if (const auto* c = dynamic_cast<const QzQntColumnData*>(record)) {
            const auto* beam = kind == QzQntEntityType::kBeam ? dynamic_cast<const QzQntBeamData*>(record) : nullptr;
            for (INT_PTR i = 0; i < keywords.GetSize(); ++i) {
                const CString& k = keywords[i];
                double value = 0.0;
                if (k == L"A") value = c->width * L;
                else if (k == L"B") value = c->depth * L;
                else if (k == L"C") value = c->thickness * L;
                else if (k == L"LENGTH" || k == L"HEIGHT") value = c->height * L;
                else if (k == L"CIRCUMFERENCE") value = c->circumference * L;
                else if (k == L"FOOTINGAREA") value = c->footingArea * A;
                else if (k == L"FREESURFACE") value = beam != nullptr ? beam->freeSurface * A : 0.0;
                else if (k == L"UPPERFACE") value = beam != nullptr ? beam->upperFace * A : 0.0;
                else if (k == L"FRONTFACES") value = beam != nullptr ? beam->frontFaces * A : 0.0;
                else if (k == L"GIRTHEDAREA") value = c->area * A;
                else if (k == L"VOLUME") value = c->volume * V;
                else continue;
                substitute(formula, k.GetString(), numberText(value));
            }
        }
    }

    double value = evaluated(formula, keywords, distrustedNames(*material));
    if (record->mainIds.GetSize() > 0) value *= static_cast<double>(record->mainIds.GetSize());
    return value;
}

double JnUiGaebOutputManager::computeRoomMaterialQuantity(const JnDbExtCatalogData* material,
                                                          const QzQuantitiesData* record,
                                                          const QzQntSubEntityData* surface) {
    mFormulaFailed = false;
    if (material == nullptr || record == nullptr) return 0.0;
    QzArray<CString> keywords;
    CString formula = preparedFormula(*material, keywords);
    const JnDbMatId& key = material->getMatId();
    const int type = key.getRoomQntType();
    const bool wantsArea = listed(keywords, L"AREA") || listed(keywords, L"SURFACE");
    if ((type >= 1 && type <= 3) && wantsArea) {
        double a = 0.0;
        const double* own = nullptr;
        if (type == 1)
            if (const auto* w = dynamic_cast<const QzQntWallData*>(record)) own = &w->area;
        if (type != 1)
            if (const auto* s = dynamic_cast<const QzQntSlabData*>(record)) own = &s->area;
        if (own != nullptr) {
            a = *own;
            const bool underRoof = type == 3 && surface != nullptr && opensAs<QelDbSlab>(surface->entityId().getId());
            for (INT_PTR i = 0; surface != nullptr && i < surface->subAreaArray().GetSize(); ++i) {
                const QzQntSubAreaData& sub = surface->subAreaArray()[i];
                const auto* pline = dynamic_cast<const QzQntPLineData*>(sub.quantities());
                if (pline == nullptr) continue;
                const KvDbObjectId& subObject = sub.entityId().getId();
                const bool roofPart = underRoof && sub.type() == 1 &&
                                      (opensAs<QelDbRoof>(subObject) || opensAs<QelDbMassElem>(subObject));
                if (roofPart || subtractsFromSurface(sub, key.getRoomId())) a -= pline->area;
            }
        } else if (const auto* p = dynamic_cast<const QzQntPLineData*>(record)) {
            a = p->area;
        }
        substituteAll(formula, {{L"AREA", a * mAreaFactor}, {L"SURFACE", a * mAreaFactor}});
    } else if (type == 4 && (listed(keywords, L"LENGTH") || listed(keywords, L"CIRCUMFERENCE"))) {
        if (const auto* p = dynamic_cast<const QzQntPLineData*>(record))
            substituteAll(formula,
                          {{L"LENGTH", p->length * mLengthFactor}, {L"CIRCUMFERENCE", p->length * mLengthFactor}});
    }
    return evaluated(formula, keywords, distrustedNames(*material));
}

double JnUiGaebOutputManager::computeMaterialQuantityForObject(const JnDbExtCatalogData* material,
                                                               const KvDbObjectId& objectId, int plyNumber) {
    const QzArray<QzQntEntityData>* parts = JnUiGaebDialogManager::instance()->getBuildingPartData();
    if (objectId.isNull() || parts == nullptr) return 0.0;
    for (INT_PTR i = 0; i < parts->GetSize(); ++i) {
        const QzQntEntityData& part = (*parts)[i];
        if (part.entityId().getId() == objectId)
            return computeMaterialQuantity(material, part.quantities(), part.type(), plyNumber - 1);
    }
    return 0.0;
}

double JnUiGaebOutputManager::computeRoomMaterialQuantityForObject(const JnDbExtCatalogData* material,
                                                                   const KvDbObjectId& objectId,
                                                                   const KvDbObjectId& ownerId) {
    const JnDbQntRoomCalculationData* rooms = JnUiGaebDialogManager::instance()->getRoomData();
    if (material == nullptr || objectId.isNull() || rooms == nullptr || rooms->rooms().GetSize() == 0) return 0.0;
    const JnDbMatId& key = material->getMatId();
    const QzQntRoomData* room = nullptr;
    for (INT_PTR i = 0; i < rooms->rooms().GetSize() && room == nullptr; ++i)
        if (rooms->rooms()[i].room.getId() == key.getRoomId()) room = &rooms->rooms()[i];
    if (room == nullptr) return 0.0;
    for (INT_PTR s = 0; s < room->faces.GetSize(); ++s) {
        const QzQntSubEntityData& face = room->faces[s];
        if (face.roomObjType() != key.getRoomQntType() || face.entityId().getId() != objectId) continue;
        const QzQuantitiesData* q = face.quantities();
        if (objectId == ownerId && (face.calculationType() == 1) == key.getAutomatic() && q != nullptr &&
            q->intQntId == key.getQntId()) {
            const double h = room->reduction;
            if (std::fabs(h) < 1e-12 || face.roomObjType() != zeva::kRoomWalls)
                return computeRoomMaterialQuantity(material, q, &face);
            QzQuantitiesData* clone = nullptr;
            q->clone(clone);
            std::unique_ptr<QzQuantitiesData> owned(clone);
            double area = 0.0;
            auto* wall = dynamic_cast<QzQntWallData*>(clone);
            ZevaIfAreas* areas = queryIfAreas();
            if (wall == nullptr || areas == nullptr || areas->getWallAreaBelowHeight(face, h, area) != Korv::eOk)
                return 0.0;
            wall->height -= h;
            wall->area = area;
            return computeRoomMaterialQuantity(material, clone, &face);
        }
        const unsigned handleLow = static_cast<unsigned>(objectId.handle().low());
        for (INT_PTR a = 0; a < face.subAreaArray().GetSize(); ++a) {
            const QzQntSubAreaData& sub = face.subAreaArray()[a];
            const KvDbObjectId& subObject = sub.entityId().getId();
            const bool owner = subObject == ownerId || (subObject.isNull() && objectId == ownerId);
            const QzQuantitiesData* sq = sub.quantities();
            const bool matches =
                owner && (sub.type() == 1) == key.getAutomatic() && sq != nullptr && sq->intQntId == key.getQntId();
            if (matches || (face.roomObjType() == zeva::kRoomCeilingSide && handleLow == key.getQntId()))
                return computeRoomMaterialQuantity(material, sq, nullptr);
        }
    }
    return 0.0;
}

// Sample command of the main job: WALLPROPS files a property-set definition in the
// drawing, attaches a set of it to the first two walls of the model space with
// values of their own, refreshes a building-part range through the property-set
// service, selects every property for walls and prints what the service reads
// for each wall.
#include <string>

#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "qelproject/QelPropertySets.h"

namespace {

const wchar_t* const kDefName = L"Wandangaben";

Korv::ErrorStatus makeDefinition(KvDbDatabase* db, KvDbObjectId& id) {
    QelDictPropertySetDef dict(db);
    id = dict.getAt(kDefName);
    if (!id.isNull()) return Korv::eOk;
    if (Korv::ErrorStatus es = QelDbPropertySetDef::create(db, kDefName, id); es != Korv::eOk) return es;
    QelDbPropertySetDef* def = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(def, id, KvDb::kForWrite); es != Korv::eOk) return es;
    Korv::ErrorStatus es = def->setAppliesToFilter({L"QelDbWall"});
    const struct {
        const wchar_t* name;
        const wchar_t* description;
        QelPropertyDataType type;
        _variant_t defaultValue;
    } props[] = {
        {L"Brandschutz", L"Feuerwiderstandsklasse", QelPropertyDataType::kText, _variant_t(L"F30")},
        {L"Schallschutz", L"Schalldämmmaß in dB", QelPropertyDataType::kReal, _variant_t(42.0)},
        {L"Tragend", L"tragende Wand", QelPropertyDataType::kTrueFalse, _variant_t(false)},
        {L"Lage", L"Ablage der Detailzeichnung", QelPropertyDataType::kText, _variant_t()},
    };
    for (const auto& p : props) {
        QelPropertyDef d;
        d.name = p.name;
        d.description = p.description;
        d.dataType = p.type;
        d.defaultValue = p.defaultValue;
        if (es == Korv::eOk) es = def->addPropertyDef(d);
    }
    def->close();
    return es;
}

// Attaches the set to the wall and stores the wall's own values.
Korv::ErrorStatus attachTo(KvDbObjectId wallId, KvDbObjectId defId, int number) {
    KvDbObject* wall = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(wall, wallId, KvDb::kForWrite); es != Korv::eOk) return es;
    KvDbObjectId setId;
    Korv::ErrorStatus es = qelproject::attachPropertySet(wall, defId, setId);
    wall->close();
    if (es != Korv::eOk) return es;
    QelDbPropertySet* set = nullptr;
    if ((es = kvdbOpenObject(set, setId, KvDb::kForWrite)) != Korv::eOk) return es;
    const std::wstring fire = number == 1 ? L"F90" : L"F30";
    const double sound = number == 1 ? 53.5 : 42.25;
    const std::wstring place = number == 1 ? L"C:\\\\Daten\\\\Details" : L"Keller";
    es = set->setValue(L"Brandschutz", _variant_t(fire.c_str()));
    if (es == Korv::eOk) es = set->setValue(L"Schallschutz", _variant_t(sound));
    if (es == Korv::eOk && number == 1) es = set->setValue(L"Tragend", _variant_t(true));
    if (es == Korv::eOk) es = set->setValue(L"Lage", _variant_t(place.c_str()));
    set->close();
    if (es == Korv::eOk)
        kvutPrintf(L"Wall %s: set %s attached: Brandschutz=%s Schallschutz=%.2f Tragend=%s Lage=%s\n",
                   wallId.handle().ascii().c_str(), kDefName, fire.c_str(), sound, number == 1 ? L"true" : L"(default)",
                   place.c_str());
    return es;
}

} // namespace

void kvDemoWallProps() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"WALLPROPS: no drawing.\n");
        return;
    }
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    KvDbObjectIdArray walls;
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        if (walls.length() == 2 || kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        if (QelDbWall::cast(e)) walls.append(id);
        e->close();
    }
    KvDbObjectId defId;
    Korv::ErrorStatus es = makeDefinition(db, defId);
    for (int i = 0; i < walls.length() && es == Korv::eOk; ++i) es = attachTo(walls[i], defId, i + 1);
    if (es != Korv::eOk || walls.length() < 2) {
        kvutPrintf(L"WALLPROPS: the sets could not be attached (status %d, %d walls).\n", static_cast<int>(es),
                   walls.length());
        return;
    }

    JnDbPropSetsManager& service = JnDbPropSetsManager::instance();
    QzDbPropSetsRange range;
    service.setDataUpdated(false);
    service.getProps(range, false);
    // Every property of every set is selected for walls.
    QzArray<int> selection;
    for (INT_PTR s = 0; s < range.propSets.GetSize(); ++s) {
        selection.Add(-1);
        for (INT_PTR p = 0; p < range.propSets[s].propNames.GetSize(); ++p) selection.Add(static_cast<int>(p));
    }
    range.typeSelections[static_cast<int>(QzRangeBpType::kWall)] = selection;
    service.setPropSetsData(range);
    for (const KvDbObjectId& id : walls) {
        KvDbEntity* wall = nullptr;
        if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) continue;
        QzArray<QzPropSetData> values;
        es = service.getEntityPropValues(wall, values);
        wall->close();
        kvutPrintf(L"getEntityPropValues(wall %s): status %d\n", id.handle().ascii().c_str(), static_cast<int>(es));
        for (INT_PTR s = 0; s < values.GetSize(); ++s) {
            kvutPrintf(L"  %s:", values[s].name.GetString());
            for (INT_PTR p = 0; p < values[s].propNames.GetSize(); ++p)
                kvutPrintf(L" %s=[%s]", values[s].propNames[p].GetString(), values[s].propValues[p].GetString());
            kvutPrintf(L"\n");
        }
    }
}

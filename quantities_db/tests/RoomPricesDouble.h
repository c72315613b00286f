#pragma once
/// \file Double of the tender-export service for the room output: answers the
/// property sets of a room surface from a scripted list (none for a null room)
/// and counts the questions. Header-only; for tests that link ZevaQuantitiesDb.
#include "ZevaBaseDbTesting/GaebExportDouble.h"
#include "ZevaBaseDb/QzDbPropSetsRange.h"

namespace testkit {

class RoomPricesDouble : public GaebExportDouble {
public:
    QzArray<QzPropSetData> surfaceSets;
    int surfaceCalls = 0;

    /// A set named `name` with one property and its value.
    static QzPropSetData set(const wchar_t* name, const wchar_t* property, const wchar_t* value) {
        QzPropSetData s;
        s.name = name;
        s.propNames.Add(property);
        s.propValues.Add(value);
        return s;
    }
    Korv::ErrorStatus getRoomSurfacePropSets(const QzQntRoomData* room, const QzQntSubEntityData&,
                                             const QzQntSubAreaData*, QzArray<QzPropSetData>& sets) override {
        ++surfaceCalls;
        sets.RemoveAll();
        if (room != nullptr) sets.Copy(surfaceSets);
        return Korv::eOk;
    }
};

} // namespace testkit

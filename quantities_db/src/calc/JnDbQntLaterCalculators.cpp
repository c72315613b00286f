/// \file The calculators of the building-part types whose measuring rules are not
/// built yet: each answers 2 (nothing taken), so the run leaves their objects
/// unrecorded; numbering keeps the standard descriptions as they are.
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"


Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateMassGroupQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateStairQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateRailingQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateMvBlockQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateBlockQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculate2dElementQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateColumnQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&, bool,
                                                                        const Classifications&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateBeamQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&, bool,
                                                                        const Classifications&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateCompositeRoofQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&, bool,
                                                                        const Classifications&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateDormerRoofQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&, bool,
                                                                        const Classifications&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateMassElementQuantities(EntityList&, QzArray<QzDbObjectId>&, uint64_t&,
                                                                        uint64_t&, QzArray<QzQntEntityData>&, bool,
                                                                        const Classifications&) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus JnDbQntCalculationManagerImp::calculateBreakThroughQuantities(EntityList&, QzArray<QzDbObjectId>&,
                                                                                uint64_t&, uint64_t&,
                                                                                QzArray<QzQntEntityData>&, int) {
    return Korv::eNotApplicable;
}

void JnDbQntCalculationManagerImp::numberEntityDescriptions(QzArray<QzQntEntityData>&) {}
void JnDbQntCalculationManagerImp::numberSubAreaNames(QzQntEntityData&) {}

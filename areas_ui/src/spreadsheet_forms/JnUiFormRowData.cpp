/// \file The texts and sums of one room row of the living-area forms: label,
/// area formula from the room's dissection and its adding sub-areas, counted
/// area, deduction formula and deduction.
#include "ZevaAreasUi/JnUiFormWoflOutput.h"

#include "ZevaAreasUi/JnOutputTemplate.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvdb/KvDbDatabase.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeProfile.h"

namespace {

const wchar_t* const kFormJoin = L" + ";

void formAppendPart(CString& text, const CString& part) {
    if (part.IsEmpty()) return;
    if (!text.IsEmpty()) text += kFormJoin;
    text += part;
}

// "f*(part)" with the factor at the drawing's length precision.
CString formWrap(double lengthPrecision, double factor, const CString& part) {
    CString factorText;
    (void)QzUiUtils::round(lengthPrecision, factor, factorText, true);
    return factorText + L"*(" + part + L")";
}

} // namespace

void JnUiFormOutput::fillRowData(KvDbDatabase* db, const ZevaDbAreaRoom* room, FormRowData& row) const {
    if (room == nullptr) return;
    int mode = 0;
    double f = 1.0;
    (void)QelUnit::conversionToMeters(db, mode, f);
    const double areaFactor = mode == 1 ? f * f : 1.0;

    double length = 2, area = 2, volume = 2;
    JnUiAreasDialogManager::instance().getPrecisions(length, area, volume, nullptr);
    // A figure as the form's cells show it (area precision, or the rounding step).
    double cellLength = 2, cellArea = 2, cellVolume = 2;
    short rounding = 0;
    JnUiAreasDialogManager::instance().getPrecisions(cellLength, cellArea, cellVolume, &rounding);
    const auto shown = [cellArea, rounding](double v) { return shownCellNumber(v, cellArea, rounding); };
    // Rounded to steps, the living area is the parts' shares added and rounded once, as the room
    // stamp and the area XML state it; to decimals each share is of the part as shown.
    const auto part = [&shown, rounding](double v) { return rounding > 0 ? v : shown(v); };

    CString label = room->description();
    label.Replace(L'|', L' ');
    bool toName = false, toNumber = false;
    if (JnDbAreaRoomManager::instance().getStoryNaming(room, toName, toNumber) == Korv::eOk && toName)
        label = CString(room->level().c_str()) + L"-" + label;
    row.label = label;

    // The room's own shapes.
    CString areaFormula;
    double roomArea = 0.0;
    const QelGeProfile& dissection = room->dissectProfile();
    for (int i = 0; i < dissection.numRings(); ++i) {
        CString shape;
        double a = 0.0;
        if (!JnDbAreaDissection::getShapeFormula(db, *dissection.ringAt(i), shape, a)) continue;
        formAppendPart(areaFormula, shape);
        roomArea += a;
    }
    const double accountability = room->accountability() / 100.0;
    const CString roomFormula = room->accountability() != 100 && !areaFormula.IsEmpty()
                                    ? formWrap(length, accountability, areaFormula)
                                    : areaFormula;
    if (room->accountability() != 100 && !areaFormula.IsEmpty())
        areaFormula = formWrap(length, accountability, areaFormula);
    double living = part(roomArea) * accountability;
    roomArea *= accountability;

    CString deductionFormula;
    double deduction = 0.0;
    const QzArray<JnDbAreaRoomData::SubAreaData>& subAreas = room->subAreas();
    for (INT_PTR s = 0; s < subAreas.GetSize(); ++s) {
        const JnDbAreaRoomData::SubAreaData& sub = subAreas[s];
        if (sub.sign != '+' && sub.sign != '-') continue;
        double factor = sub.accountability / 100.0;
        // A deducting sub-area at 0 % is deducted in full.
        if (sub.sign == '-' && sub.accountability == 0) factor = 1.0;
        const double weighted = sub.profile.area() * areaFactor * factor;
        if (m_neglect && m_negligibleArea > weighted && !(sub.sign == '+' && sub.accountability == 0)) continue;

        CString plus, minus;
        double plusSum = 0.0, minusSum = 0.0;
        for (int i = 0; i < sub.dissectProfile.numRings(); ++i) {
            CString shape;
            double a = 0.0;
            if (!JnDbAreaDissection::getShapeFormula(db, *sub.dissectProfile.ringAt(i), shape, a)) continue;
            // A shape of the opposite orientation goes to the other side.
            const bool toPlus = (sub.sign == '+') == (a >= 0.0);
            if (toPlus) {
                formAppendPart(plus, shape);
                plusSum += sub.sign == '+' ? a : -a;
            } else {
                formAppendPart(minus, shape);
                minusSum += sub.sign == '+' ? -a : a;
            }
        }
        if (!plus.IsEmpty()) {
            formAppendPart(areaFormula, factor != 1.0 ? formWrap(length, factor, plus) : plus);
            roomArea += plusSum * factor;
        }
        if (!minus.IsEmpty()) {
            formAppendPart(deductionFormula, factor != 1.0 ? formWrap(length, factor, minus) : minus);
            deduction += minusSum * factor;
        }
        if (!plus.IsEmpty() || !minus.IsEmpty()) living += part(plusSum - minusSum) * factor;
    }
    const double counted = living;
    living = shown(living);
    // The room's finishing deduction (proportional or fixed), which the room's living area
    // takes off its outline, is listed with the deductions so that the row's result is the
    // room's living area.
    const double finishing = room->livingAreaWithoutReduction() - room->livingArea();
    if (finishing > 1e-9) {
        CString part;
        if (!room->isFixedReduction() && !roomFormula.IsEmpty())
            part = formWrap(length, room->propReduction() / 100.0, roomFormula);
        else (void)QzUiUtils::round(area, finishing, part, true);
        formAppendPart(deductionFormula, part);
        deduction += finishing;
        // A proportional reduction is taken of the parts as shown, as the stamp and the XML take it;
        // rounded to steps the reduced living area is rounded once, as the stamp rounds it.
        if (rounding > 0)
            living -= shownSteppedReduction(
                counted, room->isFixedReduction() ? finishing : counted * room->propReduction() / 100.0, cellArea,
                rounding);
        else living -= shown(room->isFixedReduction() ? finishing : living * room->propReduction() / 100.0);
    }
    row.areaFormula = areaFormula;
    row.deductionFormula = deductionFormula;
    row.area += roomArea;
    row.deduction += deduction;
    row.living += living;
}

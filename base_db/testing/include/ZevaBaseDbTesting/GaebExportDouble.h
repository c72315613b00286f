#pragma once
/// \file Double of the tender-export service for the quantity tests: answers,
/// per property-set entry, an amount and a quantity for the whole part and
/// each ply, or a failure; and which property-set definitions carry work-
/// position data. Attach it with AttachedService<ZevaIfGaebExport> on
/// "ZevaDbVarsGaebExport", or hand it to the code under test directly.
/// Header-only.
#include <map>
#include <set>

#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "qelproject/QelPropertySets.h"

namespace testkit {

class GaebExportDouble : public ZevaIfGaebExport {
public:
    struct Answer {
        bool fails = false;
        /// Whole part first, then one value per ply; the last value repeats
        /// for plies beyond the list.
        QzArray<double> amounts, quantities;
    };
    /// Answers by entry position; entries without one fail.
    std::map<int, Answer> answers;
    /// The property-set definitions (by id) that count as work-position definitions.
    std::set<KvDbObjectId> workPositions;
    int calls = 0;
    /// Answers of calculateWorkPosition by work-position index, handed out exactly
    /// as given (amounts as M, quantities as Q); indexes without one fail with 3.
    std::map<int, Answer> positions;

    static Answer amount(double whole, double quantity = 1.0) {
        Answer a;
        a.amounts.Add(whole);
        a.quantities.Add(quantity);
        return a;
    }
    static Answer failure() {
        Answer a;
        a.fails = true;
        return a;
    }

    bool isWorkPositionDefinition(QelDbPropertySetDef* definition) override {
        return definition != nullptr && workPositions.count(definition->objectId()) != 0;
    }
    Korv::ErrorStatus calculateWorkPosition(QzQuantitiesData*, short, int index, QzArray<double>& quantities,
                                            QzArray<double>& amounts) override {
        ++calls;
        quantities.RemoveAll();
        amounts.RemoveAll();
        auto it = positions.find(index);
        if (it == positions.end() || it->second.fails) return Korv::eBadInput;
        quantities.Append(it->second.quantities);
        amounts.Append(it->second.amounts);
        return Korv::eOk;
    }
    Korv::ErrorStatus getWorkPositionValues(const KvDbObjectId&, const wchar_t*, int entry, int plyCount,
                                            QzArray<double>& amounts, QzArray<double>& quantities) override {
        ++calls;
        amounts.RemoveAll();
        quantities.RemoveAll();
        auto it = answers.find(entry);
        if (it == answers.end() || it->second.fails || it->second.amounts.GetSize() == 0 ||
            it->second.quantities.GetSize() == 0)
            return Korv::eBadInput;
        const Answer& a = it->second;
        for (int i = 0; i <= plyCount; ++i) {
            amounts.Add(a.amounts[i < a.amounts.GetSize() ? i : a.amounts.GetSize() - 1]);
            quantities.Add(a.quantities[i < a.quantities.GetSize() ? i : a.quantities.GetSize() - 1]);
        }
        return Korv::eOk;
    }
};

} // namespace testkit

#pragma once
/// \file What the building-part writers share beyond the typed cells: safe list
/// access, the work-position cells (element level, and ply level for layered
/// parts), and the walk over the story list that drops stories left empty.
#include "records/QzQntOwnedRecords.h"
#include "OutputServices.h"
#include "ZevaQuantitiesDb/JnDbQntOutputCalcManagerImp.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

namespace qntout {

/// Entry i of a list; 0 where the list has none.
inline double at(const QzArray<double>& list, INT_PTR i) { return i >= 0 && i < list.GetSize() ? list[i] : 0.0; }
/// An entry of a work-position list; -1 (not applying) where the list has none.
inline double wpAt(const QzArray<double>& list, INT_PTR i) { return i >= 0 && i < list.GetSize() ? list[i] : -1.0; }
/// The element count of a record: the number of its quantity numbers.
inline double countOf(const QzQuantitiesData& record) { return static_cast<double>(record.mainIds.GetSize()); }

/// The first failure among the cells of one writer call. Every cell is still tried; the
/// first status that is not 0 is kept for the writer to answer, so that the caller that
/// makes the bill writes none with a figure missing.
class FirstFailure {
public:
    FirstFailure& operator<<(Korv::ErrorStatus es) {
        if (mStatus == Korv::eOk) mStatus = es;
        return *this;
    }
    Korv::ErrorStatus status() const { return mStatus; }

private:
    Korv::ErrorStatus mStatus = Korv::eOk;
};

/// The suffixes of the work-position keys (module texts 1023 to 1025), loaded once.
struct WpTexts {
    CString perPly, perElement, second;
    static const WpTexts& get();
};
/// Set name of property set i, "|" and the suffix.
CString wpKey(const QzQuantitiesData& record, INT_PTR i, const CString& suffix);

/// Where "_WPTotalPerEnt" goes among the element's work-position cells.
enum class WpTotal { BeforeSecond, AfterSecond };
/// The element's work positions: a text-1024 cell (n x quantity) per applying
/// property set, which sets `wpWritten`; once it is set (here or by an earlier
/// element of the call), "_WPTotalPerEnt" (n x total) and a text-1025 cell per
/// applying set. Answers the first cell that could not be made (0 when all were).
Korv::ErrorStatus addElementWorkPositions(const QzQuantitiesData& record, double n, QzAttrNode* element,
                                          bool& wpWritten, WpTotal order = WpTotal::BeforeSecond);

/// The ply-level work positions of a layered part's first sub-area (walls, slabs,
/// roof slabs): text-1023 cells, text-1025 cells where the element has no second
/// quantity of its own, and "_WPTotalPerPlies" once work positions were written.
/// Answers the first cell that could not be made (0 when all were).
template <class Ply>
Korv::ErrorStatus addPlyWorkPositions(const QzQuantitiesData& E, const Ply& ply, double n, QzAttrNode* node,
                                      bool& wpWritten) {
    using Mgr = JnDbQntOutputCalcManagerImp;
    const WpTexts& t = WpTexts::get();
    FirstFailure cells;
    const INT_PTR sets = E.propertySets.GetSize();
    for (INT_PTR i = 0; i < ply.wpQuantities.GetSize() && i < sets; ++i) {
        if (wpAt(E.wpQuantities, i) == -1.0) continue;
        cells << Mgr::addRealLeaf(wpKey(E, i, t.perPly), n * ply.wpQuantities[i], node);
        wpWritten = true;
    }
    for (INT_PTR i = 0; i < ply.wpAmounts.GetSize() && i < sets; ++i)
        if (i < E.wpAmounts.GetSize() && E.wpAmounts[i] == 0.0 && wpAt(E.wpQuantities, i) != -1.0)
            cells << Mgr::addRealLeaf(wpKey(E, i, t.second), n * ply.wpAmounts[i], node);
    if (wpWritten) cells << Mgr::addRealLeaf(L"_WPTotalPerPlies", n * ply.wpTotal, node);
    return cells.status();
}

/// The element-level work positions of a layered part, written once any were:
/// "_WPTotalPerEnt", the text-1024 cells, and text-1025 cells for the sets no ply
/// carries a second quantity of. Answers the first cell that could not be made (0 when
/// all were).
template <class Ply>
Korv::ErrorStatus addLayeredWorkPositions(const QzQuantitiesData& E, const QzArray<Ply>& plies, double n,
                                          QzAttrNode* element, bool wpWritten) {
    using Mgr = JnDbQntOutputCalcManagerImp;
    if (!wpWritten) return Korv::eOk;
    const WpTexts& t = WpTexts::get();
    const INT_PTR sets = E.propertySets.GetSize();
    FirstFailure cells;
    cells << Mgr::addRealLeaf(L"_WPTotalPerEnt", n * E.wpTotal, element);
    for (INT_PTR i = 0; i < E.wpQuantities.GetSize() && i < sets; ++i)
        if (E.wpQuantities[i] != -1.0)
            cells << Mgr::addRealLeaf(wpKey(E, i, t.perElement), n * E.wpQuantities[i], element);
    for (INT_PTR i = 0; i < E.wpAmounts.GetSize() && i < sets; ++i) {
        bool inPly = false;
        for (const Ply& p : plies) inPly = inPly || at(p.wpAmounts, i) > 0.0;
        if (!inPly && wpAt(E.wpQuantities, i) != -1.0)
            cells << Mgr::addRealLeaf(wpKey(E, i, t.second), n * E.wpAmounts[i], element);
    }
    return cells.status();
}

/// One "_Story" node per entry of `stories`, holding an element node per record
/// that `belongs` puts on that story (`write` builds and appends it, answering a
/// status); a story node left without element is dropped. A non-zero status of
/// `write` ends the walk at once (the elements appended so far stay) and is answered.
template <class Records, class Belongs, class Write>
Korv::ErrorStatus writeStories(const QzArray<JnDbQntOutputCalcManagerImp::JnStoryData>& stories, const Records& records,
                               QzAttrNode& typeNode, Belongs belongs, Write write) {
    for (const JnDbQntOutputCalcManagerImp::JnStoryData& story : stories) {
        QzAttrNode* storyNode = newTextNode(L"_Story", story.name);
        if (storyNode == nullptr) return kNoMemory;
        for (const auto& record : records) {
            if (!belongs(story, record)) continue;
            const Korv::ErrorStatus es = write(record, *storyNode);
            if (es != Korv::eOk) {
                keepIfFilled(typeNode, storyNode);
                return es;
            }
        }
        keepIfFilled(typeNode, storyNode);
    }
    return Korv::eOk;
}

/// Runs the cell steps in order until one fails: its status, or 0 when all were made.
template <class... Steps>
Korv::ErrorStatus firstFailure(Steps... steps) {
    Korv::ErrorStatus es = Korv::eOk;
    ((es = es == Korv::eOk ? steps() : es), ...);
    return es;
}

/// Appends the element to `parent` when its cells were made (`es` 0), else deletes
/// it; answers `es`.
inline Korv::ErrorStatus adoptUnlessFailed(Korv::ErrorStatus es, QzAttrNode* element, QzAttrNode& parent) {
    if (es != Korv::eOk) delete element;
    else parent.addChild(element);
    return es;
}

/// Deletes the record clones of a grouping when it goes out of scope.
using OwnedRecords = QzQntOwnedRecords;

} // namespace qntout

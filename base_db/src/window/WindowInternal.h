#pragma once
// What the files of the window service share beyond the public header.
#include <vector>

#include "ZevaBaseDb/JnDbWindowManager.h"

namespace jnwindow {
/// Reveal lengths compare with this tolerance.
constexpr double kLengthTol = 1e-5;
/// While one lives (one apply names many end-cap styles), the number behind a
/// style name is looked up in its dictionary once per name and counted on from
/// there; the dictionary's entry count shows when anything else changed it, and
/// then the number is looked up again.
class ZEVA_BASEDB_API StyleNumberScope {
public:
    StyleNumberScope();
    ~StyleNumberScope();
    StyleNumberScope(const StyleNumberScope&) = delete;
    StyleNumberScope& operator=(const StyleNumberScope&) = delete;

private:
    bool mOwns;
};
[[nodiscard]] Korv::ErrorStatus createRevealEndcapStyle(KvDbObjectId wallId, KvDbObjectId openingId,
                                                        KvRxClass* openingClass, const JnDbRevealsData& data,
                                                        KvDbObjectId& out);
/// Moves the openings across their walls to the reveal's quoin plane; always true.
bool applyRevealsPosition(const KvDbObjectIdArray& openings, const JnDbRevealsData& data);

// Reveal data of selected openings, restore and reset.
/// The wall style's opening kind of an object by kind tests (window, door,
/// opening, assembly); -1 for other objects.
int openingKindOf(const KvDbObject* object);
bool isOpeningOrAssembly(const KvDbObject* object);
/// Reads the reveal record through an opening end-cap style's wall end-cap style.
[[nodiscard]] Korv::ErrorStatus readRevealsOfOpeningEndcap(KvDbObjectId openingCap, JnDbRevealsData& data);
bool getRevealsDataOfSelection(const KvDbObjectIdArray& ids, JnDbRevealsData& data);
void restoreRevealsFromWallStyle(const KvDbObjectIdArray& ids);
void resetWallStyleReveals(KvDbObjectId wallStyleId, const std::vector<KvRxClass*>& classes,
                           const KvDbObjectIdArray& ids);

// Applying reveals.
[[nodiscard]] Korv::ErrorStatus setOpeningEndcapStyle(KvDbObjectId openingId, KvDbObjectId styleId);
[[nodiscard]] Korv::ErrorStatus setWallStyleOpeningEndcap(KvDbObjectId wallId, const KvRxClass* cls,
                                                          KvDbObjectId styleId);
void collectOpeningsOfWallStyle(KvDbObjectId styleId, const std::vector<KvRxClass*>& classes, KvDbObjectIdArray& out);
[[nodiscard]] Korv::ErrorStatus applyRevealsToOpening(KvDbObjectId openingId, const JnDbRevealsData& data);
[[nodiscard]] Korv::ErrorStatus applyRevealsData(const JnDbRevealsData& data, const KvDbObjectIdArray& ids,
                                                 int perObject);
} // namespace jnwindow

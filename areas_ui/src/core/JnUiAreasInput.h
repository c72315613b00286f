#pragma once
/// \file Command-line input shared by the plug-in's prompts and commands.
#include <functional>
#include <vector>

#include "kvcore/KvEdInput.h"

#include "mfcx/CString.h"
#include "ZevaBaseDb/QzArray.h"

#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"

namespace kvcore {
struct NestedPick;
}

class QzDbDispPropsManager;

namespace zeva::areas {
/// A point between the user and the world coordinate systems (0 world, 1 user).
KvGePoint3d convertPoint(const KvGePoint3d& point, int from, int to);
inline KvGePoint3d userToWorld(const KvGePoint3d& point) { return convertPoint(point, 1, 0); }
/// The objects of a selection prompt (message `promptId`) filtered by class names
/// ("ZevaDbAreaRoom,ZevaDbRoomGroup"); empty when it was cancelled (then
/// `cancelled`, when given, is set) or nothing was selected. With `keywords` (a
/// kvedInitGet list) a keyword answer ends the selection and lands in `keyword`.
KvArray<KvDbObjectId> selectObjects(unsigned promptId, const wchar_t* classes, bool* cancelled = nullptr,
                                    const wchar_t* keywords = nullptr, CString* keyword = nullptr);
/// The same with the prompt's message text.
KvArray<KvDbObjectId> selectObjects(const CString& message, const wchar_t* classes, bool* cancelled = nullptr,
                                    const wchar_t* keywords = nullptr, CString* keyword = nullptr);
/// A selection that reaches into block references and external references
/// (message `message`, classes as for selectObjects): RTNORM with `picks`
/// (each object with its nesting and containers), RTERROR when nothing of those
/// classes was selected, RTNONE for Enter, RTCAN; with `keywords` (a
/// kvedInitGet list) RTKWORD with the keyword's global name in `keyword`.
int selectNested(const CString& message, const wchar_t* classes, std::vector<kvcore::NestedPick>& picks,
                 const wchar_t* keywords = nullptr, CString* keyword = nullptr);
/// A keyword of a keyword prompt: its global name and the text the user sees.
struct PromptKeyword {
    CString global;
    CString local;
};
/// Runs a keyword prompt ("message [A/B] <default>: ") until it gets an answer:
/// the global name of the chosen keyword (Enter: the default's), empty when cancelled.
/// A `defaultIndex` outside the list offers no default (Enter asks again).
CString askKeyword(const CString& message, const std::vector<PromptKeyword>& words, int defaultIndex);

/// The frame of the commands that run a prompt: the guard, the label prefixes,
/// the locked layers unlocked around `prompt` (whose exceptions are reported)
/// and locked again, and the display-properties tree rebuilt.
void runPromptCommand(const std::function<void()>& prompt, QzDbDispPropsManager& tree);
/// Asks for a point with message `messageId` until one is given (true, its x
/// and y in world coordinates) or the prompt is cancelled (false).
bool askPlanPoint(unsigned messageId, KvGePoint2d& point);
/// Sets the seven low bits of "SORTENTS", so that the draw order is kept for
/// every kind of object (a room or floor area moved to the bottom stays there).
void ensureSortents();

/// The handles of every block reference containing a pick inside an external
/// reference, outermost first; empty for any other pick.
QzArray<KvDbHandle> referencePathOf(const kvcore::NestedPick& pick);
/// From the attached drawing into the current one for a pick inside an external
/// reference: the transformation of the first reference-map entry for its
/// innermost block reference seen through the others; the identity for any
/// other pick and without such an entry.
KvGeMatrix3d referenceTransformationOf(const kvcore::NestedPick& pick);
} // namespace zeva::areas

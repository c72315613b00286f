#pragma once
/// \file What the selection's parts share: the current drawing's path and
/// project, the drawing path of an attached reference, host classes by name,
/// and the kind test of mass elements and groups (SelectionKinds.cpp).
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvDbObject;
class KvRxClass;
class QelDbProject;

namespace zq::takeoff {

/// The current drawing's path and name: through the drawing manager, else the
/// working drawing's file name; a name of an automatic-save file is replaced
/// by the drawing it was saved from when the drawing reports one.
std::wstring currentDrawingPath();
/// The full path of the drawing attached through the reference block `defId`; empty when none.
std::wstring xrefDrawingPath(const KvDbObjectId& defId);
/// The label of the current drawing: its project label and, in brackets, its levels.
CString currentDrawingLabel(const QelDbProject* project, const std::wstring& path);
/// The story labels of objects as the take-off names them, for the working drawing
/// at the time of construction: an object of the drawing itself has the drawing's
/// label (the "no story" text outside a project); an object seen through a reference
/// has the project level at the reference's insertion height plus the drawing's
/// elevation ("no story" when the attached drawing is not in the project, empty when
/// no level lies there). Outside a project, an object of a drawing of several storeys
/// has the story of the storey it stands on, as the drawing's rooms give the storeys
/// (JnDbAreaStoryManager::storyOfStorey); the "no story" text where they give none.
class StoryLabels {
public:
    StoryLabels();
    /// False when the object lies in a reference that names no drawing (nothing known).
    bool labelOf(const QzDbObjectId& id, std::wstring& label) const;

private:
    KvDbDatabase* mWorking = nullptr;
    const QelDbProject* mProject = nullptr;
    bool mInProject = false;
    double mDrawingElevation = 0.0;
    std::wstring mOwnLabel;
    std::vector<JnDbAreaStoryManager::RoomStorey> mStoreys;
};

/// A story label of the current drawing's project with its sort key.
struct StoryLabel {
    CString label;
    int key;
};
/// The story labels a take-off orders by, unsorted: outside a project (or for a
/// drawing not in it) the stories of the drawing's storeys keyed by their order from
/// the lowest (none in a drawing of one storey) and the no-story text (5039) with key
/// 100000; else the
/// current drawing's label with key -100000, then the levels of the directly
/// attached drawings of the project not listed yet, keyed by their position among
/// the drawing's own levels (100000 when not there), and the no-story text with
/// key 100000 when an attached drawing lies outside the project.
std::vector<StoryLabel> projectStoryLabels();
/// The registered host class of that name, or null.
KvRxClass* hostClass(const wchar_t* name);

/// What a filter decides for one object.
enum class Verdict { kKeep, kDrop, kAbort };

/// Keeps the objects `decide` keeps, in order, in one pass (removing one by
/// one would move the rest of the list each time). On kAbort the object and
/// all after it stay and the result is false.
template <class Decide>
bool filterIds(QzArray<QzDbObjectId>& ids, Decide decide) {
    QzArray<QzDbObjectId> kept;
    kept.SetSize(0, ids.GetSize());
    bool completed = true;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const Verdict v = completed ? decide(ids[i]) : Verdict::kKeep;
        if (v == Verdict::kAbort) completed = false;
        if (v != Verdict::kDrop) kept.Add(ids[i]);
    }
    ids.RemoveAll();
    ids.Append(kept);
    return completed;
}

/// Whether an object opened as a mass element (types 14, 15, 20, 21) or a mass
/// group (16) is of the kind the building-part type takes.
bool massKindMatches(const KvDbObject* object, QzRangeBpType bpType);

} // namespace zq::takeoff

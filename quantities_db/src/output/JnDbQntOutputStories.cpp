/// \file The story list of one building-part type, in the order of the project's levels.
#include "takeoff/SelectionSupport.h"
#include "ZevaQuantitiesDb/JnDbQntOutputCalcManagerImp.h"

namespace {

bool registersStyles(QzQntEntityType code) {
    switch (code) {
    case QzQntEntityType::kWall:
    case QzQntEntityType::kColumn:
    case QzQntEntityType::kBeam:
    case QzQntEntityType::kSlab:
    case QzQntEntityType::kMassElement:
    case QzQntEntityType::kWindow:
    case QzQntEntityType::kDoor:
    case QzQntEntityType::kMvBlock:
    case QzQntEntityType::kCurtainWall:
    case QzQntEntityType::kWindowAssembly:
    case QzQntEntityType::kRoofSlab:
    case QzQntEntityType::kRailing:
    case QzQntEntityType::kStair:
    case QzQntEntityType::kNewBreakThrough:
    case QzQntEntityType::kClosedBreakThrough: return true;
    default: return false;
    }
}

} // namespace

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::collectStories(const QzArray<QzQntEntityData>& records,
                                                              QzQntEntityType typeCode) {
    mStories.RemoveAll();
    const std::vector<zq::takeoff::StoryLabel> labels = zq::takeoff::projectStoryLabels();
    const bool withStyles = registersStyles(typeCode);
    if (!withStyles && typeCode != QzQntEntityType::kOpening) return Korv::eOk;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const QzQuantitiesData* q = records[r].quantities();
        if (records[r].type() != typeCode || q == nullptr) continue;
        INT_PTR at = -1;
        for (INT_PTR s = 0; s < mStories.GetSize() && at < 0; ++s)
            if (mStories[s].name == q->story) at = s;
        if (at >= 0) {
            if (withStyles && !mStories[at].styleNames.contains(q->styleName))
                mStories[at].styleNames.Add(q->styleName);
            continue;
        }
        JnStoryData story;
        story.name = q->story;
        story.sortIndex = mStories.GetSize() == 0 ? 0 : mStories[mStories.GetSize() - 1].sortIndex;
        for (const zq::takeoff::StoryLabel& l : labels)
            if (l.label == q->story) {
                story.sortIndex = l.key;
                break;
            }
        if (withStyles) story.styleNames.Add(q->styleName);
        mStories.Add(story);
    }
    // The exchange sort the plug-in's story order has always come from (not stable).
    for (INT_PTR l = 0; l + 1 < mStories.GetSize(); ++l)
        for (INT_PTR m = l + 1; m < mStories.GetSize(); ++m)
            if (mStories[m].sortIndex < mStories[l].sortIndex) {
                const JnStoryData keep = mStories[l];
                mStories[l] = mStories[m];
                mStories[m] = keep;
            }
    return Korv::eOk;
}

void JnDbQntOutputCalcManagerImp::addStoriesOf(const QzArray<QzQuantitiesData*>& records, INT_PTR from) {
    // Every story the records name, not only the first record's: a unit or mass
    // element on another story must not silently drop out of the bill.
    QzArray<CString> named, styles;
    for (INT_PTR r = from; r < records.GetSize(); ++r) {
        if (!named.contains(records[r]->story)) named.Add(records[r]->story);
        if (!styles.contains(records[r]->styleName)) styles.Add(records[r]->styleName);
    }
    for (const CString& name : named) {
        INT_PTR at = -1;
        for (INT_PTR s = 0; s < mStories.GetSize() && at < 0; ++s)
            if (mStories[s].name == name) at = s;
        if (at < 0) {
            JnStoryData story;
            story.name = name;
            at = mStories.Add(story);
        }
        for (const CString& style : styles)
            if (!mStories[at].styleNames.contains(style)) mStories[at].styleNames.Add(style);
    }
}

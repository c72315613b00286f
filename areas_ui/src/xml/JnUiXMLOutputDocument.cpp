/// \file The area-evaluation XML document: stories with their groups and rooms, the
/// rooms not attached to a group, the drawing's totals, the floor areas and the gross
/// volumes, each closed by its totals element.
#include <algorithm>
#include <vector>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "XmlDomWriter.h"
#include "kvbase/transcript.h"
#include "kvwin/files.h"

using zeva::xmlout::NodeRef;
using zeva::xmlout::setAttrBool;
using zeva::xmlout::setAttrChar;
using zeva::xmlout::setAttrDouble;
using zeva::xmlout::setAttrHandle;
using zeva::xmlout::setAttrInt;
using zeva::xmlout::setAttrString;

namespace {

const wchar_t* const kHigh = L"H>=1,50 m";
const wchar_t* const kLow = L"H<1,50 m";

CString barsToBlanks(CString text) {
    text.Replace(L"|", L" ");
    return text;
}

// The records of one story, in ascending order of their numbers by character code;
// equal numbers keep their order.
template <class Record>
QzArray<Record> selectOfStory(const XmlStory& story, const QzArray<Record>& records) {
    std::vector<INT_PTR> picked;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        if (records[i].path == story.path && records[i].level == story.name) picked.push_back(i);
    std::stable_sort(picked.begin(), picked.end(), [&](INT_PTR l, INT_PTR r) {
        return std::wcscmp(records[l].number.GetString(), records[r].number.GetString()) < 0;
    });
    QzArray<Record> out;
    for (INT_PTR i : picked) out.Add(records[i]);
    return out;
}

// The first failed insertion of a build stays its result: a document that lost an
// element is not saved as if it were whole.
struct BuildResult {
    long last = 0;
    long failure = 0;
    void record(long hr) {
        last = hr;
        if (hr < 0 && failure == 0) failure = hr;
    }
    long result() const { return failure < 0 ? failure : last; }
};

} // namespace

QzArray<XmlGroupData> JnUiXMLOutput::selectStoryGroups(const XmlStory& story, QzArray<XmlGroupData> groups) const {
    return selectOfStory(story, groups);
}

QzArray<XmlRoomData> JnUiXMLOutput::selectStoryRooms(const XmlStory& story, QzArray<XmlRoomData> rooms) const {
    return selectOfStory(story, rooms);
}

CString JnUiXMLOutput::storyList() const {
    QzArray<CString> seen;
    CString text;
    auto take = [&](const QzArray<AreaEvalData>& list) {
        for (INT_PTR i = 0; i < list.GetSize(); ++i) {
            if (seen.contains(list[i].level)) continue;
            seen.Add(list[i].level);
            text += (seen.GetSize() > 1 ? L", " : L"") + list[i].level;
        }
    };
    take(roomsForAreaEval_);
    take(groupsForAreaEval_);
    return text;
}

QzArray<XmlGRVData> JnUiXMLOutput::collectStoryGRV(int storyIndex, XmlTotalSectors& sum) const {
    QzArray<XmlGRVData> out;
    sum = XmlTotalSectors();
    for (INT_PTR i = 0; i < grvData_.GetSize(); ++i) {
        if (grvData_[i].storyIndex != storyIndex) continue;
        out.Add(grvData_[i]);
        sum += grvData_[i].total;
    }
    return out;
}

long JnUiXMLOutput::writeAreaTotals(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlTotalAreas& totals,
                                    bool isGroup) {
    NodeRef element = zeva::xmlout::createElement(doc, isGroup ? L"TotalGroup" : L"TotalRoom");
    if (isGroup) setAttrDouble(element.get(), L"Circumference", totals.perimeter, lengthPrecision_);
    long hr = zeva::xmlout::append(parent, element);
    auto area = [&](const XmlTotalSectors& t, bool withReduction) {
        NodeRef line = zeva::xmlout::createElement(doc, L"TotalArea");
        setAttrString(line.get(), L"Type", t.name);
        setAttrDouble(line.get(), L"SubTotal", statedArea(t.a), areaDecimals_);
        if (withReduction) setAttrDouble(line.get(), L"LessArea", statedArea(-t.c), areaDecimals_);
        setAttrDouble(line.get(), L"Total", statedArea(t.b), areaDecimals_);
        hr = zeva::xmlout::append(element.get(), line);
    };
    if (hr >= 0) {
        area(totals.livingArea, true);
        area(totals.realArea, true);
        area(totals.unfinishedArea, false);
        if (isGroup) {
            auto tally = [&](const QzArray<XmlTotalRoomType>& list, const wchar_t* name) {
                for (INT_PTR i = 0; i < list.GetSize() && hr >= 0; ++i) {
                    NodeRef line = zeva::xmlout::createElement(doc, name);
                    setAttrString(line.get(), L"Type", list[i].name);
                    setAttrDouble(line.get(), L"Total", statedArea(list[i].total), areaDecimals_);
                    setAttrInt(line.get(), L"Number", list[i].count);
                    hr = zeva::xmlout::append(element.get(), line);
                }
            };
            tally(totals.usageTypes, L"TotalUsageType");
            if (hr >= 0) tally(totals.roomTypes, L"TotalRoomType");
        }
    }
    if (hr < 0) kvutPrintf(L"Error adding groupTotals node!");
    return hr;
}

long JnUiXMLOutput::writeStoryTotals(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlTotalStory& totals,
                                     bool part1) {
    const bool rs = collectionType_ == 2;
    NodeRef element = zeva::xmlout::createElement(doc, L"TotalStory");
    setAttrInt(element.get(), L"Part", part1 ? 1 : 2);
    long hr = zeva::xmlout::append(parent, element);
    auto line = [&](IXMLDOMNode* under, const XmlTotalSectors& t) {
        NodeRef l = zeva::xmlout::createElement(doc, part1 ? L"TotalAreaType" : L"TotalNFADiv");
        setAttrString(l.get(), L"Name", t.name);
        setAttrDouble(l.get(), rs ? L"RTotal" : L"aTotal", statedArea(t.a), areaDecimals_);
        setAttrDouble(l.get(), rs ? L"STotal" : L"bTotal", statedArea(t.b), areaDecimals_);
        if (!rs) setAttrDouble(l.get(), L"cTotal", statedArea(t.c), areaDecimals_);
        setAttrDouble(l.get(), L"Total", statedArea(t.a + t.b + t.c), areaDecimals_);
        hr = zeva::xmlout::append(under, l);
    };
    auto height = [&](const CString& name, const QzArray<XmlTotalSectors>& entries) {
        NodeRef h = zeva::xmlout::createElement(doc, L"TotalHeight");
        setAttrString(h.get(), L"Name", name);
        hr = zeva::xmlout::append(element.get(), h);
        for (INT_PTR i = 0; i < entries.GetSize() && hr >= 0; ++i) line(h.get(), entries[i]);
    };
    if (hr >= 0) {
        if (!totals.highEntries.IsEmpty()) height(kHigh, totals.highEntries);
        if (hr >= 0 && !totals.lowEntries.IsEmpty()) height(kLow, totals.lowEntries);
        if (hr >= 0) height(zeva::areas::text(8011), totals.sumEntries);
        if (hr >= 0) line(element.get(), totals.total);
    }
    if (hr < 0) kvutPrintf(L"Error adding storyTotals node!");
    return hr;
}

long JnUiXMLOutput::writeRFLTotals(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlTotalRFL& totals) {
    const bool rs = collectionType_ == 2;
    NodeRef element = zeva::xmlout::createElement(doc, L"TotalRFL");
    setAttrString(element.get(), L"Type", totals.name);
    long hr = zeva::xmlout::append(parent, element);
    for (const XmlDistribution* d : {&totals.first, &totals.second}) {
        if (hr < 0) break;
        NodeRef l = zeva::xmlout::createElement(doc, L"Distribution");
        setAttrBool(l.get(), L"Type", d->flag);
        setAttrDouble(l.get(), rs ? L"RArea" : L"aArea", statedArea(d->a), areaDecimals_);
        setAttrDouble(l.get(), rs ? L"SArea" : L"bArea", statedArea(d->b), areaDecimals_);
        if (!rs) setAttrDouble(l.get(), L"cArea", statedArea(d->c), areaDecimals_);
        setAttrDouble(l.get(), L"Total", statedArea(d->a + d->b + d->c), areaDecimals_);
        hr = zeva::xmlout::append(element.get(), l);
    }
    if (hr < 0) kvutPrintf(L"Error adding RFLTotals node!");
    return hr;
}

long JnUiXMLOutput::writeGRVTotals(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlTotalSectors& totals) {
    const bool rs = collectionType_ == 2;
    NodeRef element = zeva::xmlout::createElement(doc, L"TotalGRV");
    setAttrDouble(element.get(), rs ? L"RVolume" : L"aVolume", totals.a, volumePrecision_);
    setAttrDouble(element.get(), rs ? L"SVolume" : L"bVolume", totals.b, volumePrecision_);
    if (!rs) setAttrDouble(element.get(), L"cVolume", totals.c, volumePrecision_);
    setAttrDouble(element.get(), L"Total", totals.a + totals.b + totals.c, volumePrecision_);
    const long hr = zeva::xmlout::append(parent, element);
    if (hr < 0) kvutPrintf(L"Error adding GRVTotals node!");
    return hr;
}

long JnUiXMLOutput::writeRoom(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlRoomData& room) {
    NodeRef element = zeva::xmlout::createElement(doc, L"Room");
    IXMLDOMNode* e = element.get();
    setAttrHandle(e, L"Handle", room.handle);
    setAttrString(e, L"DwgPath", room.path);
    setAttrString(e, L"Number", room.number);
    setAttrString(e, L"Description", room.name);
    setAttrString(e, L"RoomType", room.roomType);
    setAttrString(e, L"UsageType", room.usageType);
    setAttrString(e, L"DetUsage", room.detailedUsage);
    if (collectionType_ != 2) setAttrString(e, L"NFADivision", room.NFADivision);
    setAttrChar(e, L"Sector", room.sector);
    setAttrDouble(e, L"Circumference", room.perimeter, lengthPrecision_);
    long hr = zeva::xmlout::append(parent, element);
    if (hr < 0) return hr;
    for (INT_PTR i = 0; i < room.freeAttributes.GetSize() && hr >= 0; ++i) {
        NodeRef a = zeva::xmlout::createElement(doc, L"FreeAttr");
        setAttrString(a.get(), L"Name", CString(room.freeAttributes[i].name.GetString()));
        setAttrString(a.get(), L"Description", CString(room.freeAttributes[i].value.GetString()));
        hr = zeva::xmlout::append(element.get(), a);
    }
    std::vector<double> areas;
    std::vector<std::vector<double>> shapes;
    statedParts(room, areas, shapes);
    for (INT_PTR i = 0; i < room.subAreas.GetSize() && hr >= 0; ++i) {
        const XmlSubArea& s = room.subAreas[i];
        NodeRef sub = zeva::xmlout::createElement(doc, L"SubArea");
        setAttrString(sub.get(), L"Description", s.name);
        setAttrString(sub.get(), L"Height", s.height);
        setAttrDouble(sub.get(), L"Area", areas[static_cast<std::size_t>(i)], areaDecimals_);
        hr = zeva::xmlout::append(element.get(), sub);
        for (INT_PTR d = 0; d < s.factorDissections.GetSize() && hr >= 0; ++d) {
            NodeRef dis = zeva::xmlout::createElement(doc, L"SADissection");
            setAttrString(dis.get(), L"Number", s.factorDissections[d].number);
            setAttrString(dis.get(), L"Formula", s.factorDissections[d].formula);
            // A shape counted in full is stated as its sub-area's share; one weighed by a factor
            // on its own.
            const double value = s.factorDissections[d].value;
            const bool full = d < s.dissections.GetSize() && value == s.dissections[d].value;
            setAttrDouble(dis.get(), L"Area",
                          full ? shapes[static_cast<std::size_t>(i)][static_cast<std::size_t>(d)] : statedArea(value),
                          areaDecimals_);
            hr = zeva::xmlout::append(sub.get(), dis);
        }
    }
    if (hr < 0) return hr;
    XmlTotalAreas totals;
    totals.realArea = room.realAreaTotal;
    totals.livingArea = room.livingAreaTotal;
    totals.unfinishedArea = room.unfinishedAreaTotal;
    return writeAreaTotals(doc, element.get(), totals, false);
}

long JnUiXMLOutput::writeGroup(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlGroupData& group) {
    NodeRef element = zeva::xmlout::createElement(doc, L"Group");
    IXMLDOMNode* e = element.get();
    setAttrHandle(e, L"Handle", group.handle);
    setAttrString(e, L"DwgPath", group.path);
    setAttrString(e, L"Number", group.number);
    setAttrString(e, L"Description", group.description);
    setAttrBool(e, L"IsGlobalRed", group.isGlobalReduction);
    long hr = zeva::xmlout::append(parent, element);
    if (hr < 0) return hr;
    for (INT_PTR i = 0; i < group.freeAttributes.GetSize() && hr >= 0; ++i) {
        NodeRef a = zeva::xmlout::createElement(doc, L"FreeAttr");
        setAttrString(a.get(), L"Name", CString(group.freeAttributes[i].name.GetString()));
        setAttrString(a.get(), L"Description", CString(group.freeAttributes[i].value.GetString()));
        hr = zeva::xmlout::append(element.get(), a);
    }
    for (INT_PTR i = 0; i < group.rooms.GetSize() && hr >= 0; ++i) {
        XmlRoomData room;
        // A member the collection could not reach writes no room.
        if (!findRoom(group.rooms[i], room, false)) continue;
        if (group.isGlobalReduction) {
            // The group's own areas carry the reduction; its rooms show theirs unreduced.
            room.realAreaTotal.b = room.realAreaTotal.a;
            room.realAreaTotal.c = 0.0;
            room.livingAreaTotal.b = room.livingAreaTotal.a;
            room.livingAreaTotal.c = 0.0;
        }
        hr = writeRoom(doc, element.get(), room);
    }
    for (INT_PTR i = 0; i < group.subGroups.GetSize() && hr >= 0; ++i) {
        NodeRef sub = zeva::xmlout::createElement(doc, L"SubGroupId");
        setAttrHandle(sub.get(), L"Handle", group.subGroups[i].handle);
        setAttrString(sub.get(), L"DwgPath", group.subGroups[i].path);
        hr = zeva::xmlout::append(element.get(), sub);
    }
    if (hr < 0) return hr;
    return writeAreaTotals(doc, element.get(), group.totals, true);
}

long JnUiXMLOutput::writeStory(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlStory& story) {
    NodeRef element = zeva::xmlout::createElement(doc, L"Story");
    setAttrString(element.get(), L"Name", story.name);
    setAttrString(element.get(), L"DwgPath", story.path);
    long hr = zeva::xmlout::append(parent, element);
    if (hr < 0) return hr;
    const QzArray<XmlGroupData> groups = selectStoryGroups(story, groups_);
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
        step();
        hr = writeGroup(doc, element.get(), groups[i]);
        if (hr < 0) return hr;
    }
    const QzArray<XmlRoomData> rooms = selectStoryRooms(story, rooms_);
    for (INT_PTR i = 0; i < rooms.GetSize(); ++i) {
        step();
        if (!rooms[i].pending) continue;
        hr = writeRoom(doc, element.get(), rooms[i]);
        if (hr < 0) return hr;
    }
    hr = writeStoryTotals(doc, element.get(), story.areaTypeTotals, true);
    if (hr >= 0 && collectionType_ != 2) hr = writeStoryTotals(doc, element.get(), story.nfaDivisionTotals, false);
    return hr;
}

long JnUiXMLOutput::buildDocument(IXMLDOMDocument* doc) {
    BuildResult result;
    const bool rs = collectionType_ == 2;
    if (progressMeter_ != nullptr) {
        const INT_PTR upper =
            rooms_.GetSize() + groups_.GetSize() + grvData_.GetSize() + rflData_.GetSize() + roomRefs_.GetSize();
        progressMeter_->start(zeva::areas::text(8500), 0, static_cast<int>(upper));
    }
    const CString suffix = suffixOf(templateIndex_);
    if (outputPath_ != nullptr && !suffix.IsEmpty()) {
        const int dot = outputPath_->ReverseFind(L'.');
        *outputPath_ = dot >= 0 ? outputPath_->Left(dot) + suffix + outputPath_->Mid(dot) : *outputPath_ + suffix;
    }
    (void)zeva::xmlout::appendDeclaration(doc);
    // A browser shows the evaluation through the stylesheet only when it lies beside the file;
    // a reference to one that is not there gives the reader an error page instead.
    if (templateIndex_ != 0 && outputPath_ != nullptr) {
        const CString stylesheet = stylesheetOf(templateIndex_);
        const int slash = std::max(outputPath_->ReverseFind(L'\\'), outputPath_->ReverseFind(L'/'));
        const CString beside = (slash >= 0 ? outputPath_->Left(slash + 1) : CString()) + stylesheet;
        if (GetFileAttributesW(beside.GetString()) != INVALID_FILE_ATTRIBUTES)
            (void)zeva::xmlout::appendStylesheet(doc, stylesheet);
    }

    NodeRef drawing = zeva::xmlout::createElement(doc, L"Drawing");
    if (!drawing) {
        if (progressMeter_ != nullptr) progressMeter_->stop();
        return E_FAIL;
    }
    setAttrString(drawing.get(), L"Name", ZevaDbApp::getCurDwgPathAndName());
    setAttrString(drawing.get(), L"StoryList", storyList());
    setAttrBool(drawing.get(), L"IsDissection", sumDissections_);

    for (INT_PTR i = 0; i < stories_.GetSize(); ++i) {
        result.record(writeStory(doc, drawing.get(), stories_[i]));
        if (result.last < 0) break;
    }
    if (!roomRefs_.IsEmpty()) {
        NodeRef list = zeva::xmlout::createElement(doc, L"NotAttached");
        result.record(zeva::xmlout::append(drawing.get(), list));
        if (result.last >= 0) {
            for (INT_PTR i = 0; i < roomRefs_.GetSize(); ++i) {
                step();
                NodeRef ref = zeva::xmlout::createElement(doc, L"SubRoomId");
                setAttrHandle(ref.get(), L"Handle", roomRefs_[i].handle);
                setAttrString(ref.get(), L"DwgPath", roomRefs_[i].path);
                result.record(zeva::xmlout::append(list.get(), ref));
                if (result.last < 0) break;
            }
            if (result.last >= 0) result.record(writeAreaTotals(doc, list.get(), notAttachedTotals_, true));
        }
    }
    if (!groups_.IsEmpty()) {
        result.record(writeAreaTotals(doc, drawing.get(), roomTotals_, true));
        // The totals of the groups with a global reduction stand beside the others only
        // where there is such a group: the drawing has one total, not a second one of zeros.
        bool globalReduction = false;
        for (INT_PTR i = 0; i < groups_.GetSize(); ++i)
            globalReduction = globalReduction || groups_[i].isGlobalReduction;
        if (globalReduction) result.record(writeAreaTotals(doc, drawing.get(), globalReductionTotals_, true));
    }
    // A drawing of one story has its story's totals once, in the story: the drawing's would
    // repeat them.
    if (stories_.GetSize() > 1) {
        result.record(writeStoryTotals(doc, drawing.get(), areaTypeTotals_, true));
        if (!rs) result.record(writeStoryTotals(doc, drawing.get(), nfaDivisionTotals_, false));
    }
    if (!rflData_.IsEmpty()) {
        CString dwgList, storyNames;
        for (INT_PTR i = 0; i < rflDwgs_.GetSize(); ++i)
            dwgList += (dwgList.IsEmpty() ? L"" : L", ") + rflDwgs_[i].dwgName;
        for (INT_PTR i = 0; i < rflData_.GetSize(); ++i)
            storyNames += (storyNames.IsEmpty() ? L"" : L", ") + rflData_[i].name;
        NodeRef rfl = zeva::xmlout::createElement(doc, L"RFL");
        setAttrString(rfl.get(), L"DrawingList", dwgList);
        setAttrString(rfl.get(), L"StoryList", storyNames);
        result.record(zeva::xmlout::append(drawing.get(), rfl));
        if (result.last >= 0) {
            for (INT_PTR i = 0; i < rflData_.GetSize() && result.last >= 0; ++i) {
                step();
                const XmlRFLData& data = rflData_[i];
                NodeRef story = zeva::xmlout::createElement(doc, L"Story");
                setAttrString(story.get(), L"Name", data.name);
                setAttrString(story.get(), L"DwgPath", data.path);
                result.record(zeva::xmlout::append(rfl.get(), story));
                if (result.last < 0) break;
                for (INT_PTR f = 0; f < data.floorAreas.GetSize(); ++f) {
                    const XmlFloorArea& fa = data.floorAreas[f];
                    NodeRef line = zeva::xmlout::createElement(doc, L"FloorArea");
                    IXMLDOMNode* l = line.get();
                    setAttrString(l, L"UsageType", fa.usageType);
                    setAttrString(l, L"Name", fa.name);
                    setAttrString(l, L"Description", barsToBlanks(fa.description));
                    if (fa.sector == L'-') {
                        setAttrDouble(l, rs ? L"RArea" : L"aArea", statedArea(fa.distribution.a), areaDecimals_);
                        setAttrDouble(l, rs ? L"SArea" : L"bArea", statedArea(fa.distribution.b), areaDecimals_);
                        if (!rs) setAttrDouble(l, L"cArea", statedArea(fa.distribution.c), areaDecimals_);
                    } else {
                        setAttrChar(l, L"Sector", fa.sector);
                    }
                    setAttrDouble(l, L"Area", statedArea(fa.area), areaDecimals_);
                    result.record(zeva::xmlout::append(story.get(), line));
                    if (result.last < 0) break;
                }
                for (int t = 0; t < 3 && result.last >= 0; ++t)
                    result.record(writeRFLTotals(doc, story.get(), data.totals[t]));
            }
            for (int t = 0; t < 3; ++t) result.record(writeRFLTotals(doc, rfl.get(), rflTotals_[t]));
        }
    }
    if (!grvData_.IsEmpty()) {
        CString storyNames;
        for (INT_PTR i = 0; i < grvStories_.GetSize(); ++i)
            storyNames += (storyNames.IsEmpty() ? L"" : L", ") + grvStories_[i].name;
        NodeRef grv = zeva::xmlout::createElement(doc, L"GRV");
        setAttrString(grv.get(), L"StoryList", storyNames);
        result.record(zeva::xmlout::append(drawing.get(), grv));
        if (result.last >= 0) {
            for (INT_PTR i = 0; i < grvStories_.GetSize(); ++i) {
                NodeRef story = zeva::xmlout::createElement(doc, L"Story");
                setAttrString(story.get(), L"Name", grvStories_[i].name);
                setAttrString(story.get(), L"DwgPath", grvStories_[i].path);
                result.record(zeva::xmlout::append(grv.get(), story));
                if (result.last < 0) break;
                XmlTotalSectors sum;
                const QzArray<XmlGRVData> volumes = collectStoryGRV(static_cast<int>(i), sum);
                for (INT_PTR v = 0; v < volumes.GetSize() && result.last >= 0; ++v) {
                    step();
                    NodeRef volume = zeva::xmlout::createElement(doc, L"GrossVolume");
                    setAttrString(volume.get(), L"Name", volumes[v].name);
                    result.record(zeva::xmlout::append(story.get(), volume));
                    if (result.last < 0) break;
                    for (INT_PTR s = 0; s < volumes[v].subVolumes.GetSize(); ++s) {
                        const XmlSubVolume& sv = volumes[v].subVolumes[s];
                        NodeRef row = zeva::xmlout::createElement(doc, L"SubVolume");
                        IXMLDOMNode* r = row.get();
                        setAttrString(r, L"Name", sv.name);
                        setAttrDouble(r, L"Area", statedArea(sv.area), areaDecimals_);
                        setAttrDouble(r, L"Finishing", sv.finishing, lengthPrecision_);
                        setAttrBool(r, L"IsFixedFinishing", sv.isFixedFinishing);
                        setAttrDouble(r, L"Height", sv.height, lengthPrecision_);
                        setAttrChar(r, L"Sector", sv.sector);
                        setAttrDouble(r, L"Volume", sv.volume, volumePrecision_);
                        result.record(zeva::xmlout::append(volume.get(), row));
                        if (result.last < 0) break;
                    }
                    if (result.last >= 0) result.record(writeGRVTotals(doc, volume.get(), volumes[v].total));
                }
                if (result.last >= 0) result.record(writeGRVTotals(doc, story.get(), sum));
                if (result.last < 0) break;
            }
            result.record(writeGRVTotals(doc, grv.get(), grvTotal_));
        }
    }
    if (result.result() >= 0) result.record(zeva::xmlout::appendRoot(doc, drawing));
    if (progressMeter_ != nullptr) progressMeter_->stop();
    return result.result();
}

/// \file The area-evaluation XML file.
#include "ZevaAreasUi/JnUiXMLOutput.h"

#include <map>
#include <vector>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaXmlDocument.h"
#include "kvbase/transcript.h"

using zeva::areas::XmlDocument;

JnUiXMLOutput::JnUiXMLOutput(const CString& path, int templateIndex, const QzArray<AreaEvalData>& rooms,
                             const QzArray<AreaEvalData>& groups, const QzArray<VolumeEvalData>& ownVolumes,
                             const QzArray<VolumeEvalData>& fileVolumes)
    : mPath(path), mTemplate(templateIndex) {
    mRooms.Copy(rooms);
    mGroups.Copy(groups);
    mOwnVolumes.Copy(ownVolumes);
    mFileVolumes.Copy(fileVolumes);
}

JnUiXMLOutput::~JnUiXMLOutput() = default;

CString JnUiXMLOutput::stylesheetOf(int templateIndex) {
    switch (templateIndex) {
    case 0: return CString();
    case 1: return L"Area2BV_Template.xslt";
    case 2: return L"AREA_Form_LivingAreaCalculation.xslt";
    case 3: return L"AREA_TableColumns.xslt";
    case 4:
        return QzRegistry_::get_current_language_abreviation().CompareNoCase(L"Deu") == 0
                   ? L"Trelvo_Flachen_DIN277_NRF.xslt"
                   : L"Area_DIN277_NETFA.xslt";
    case 5: return L"AREA_DIN277_GrossFA.xslt";
    case 6: return L"AREA_GRV_Template.xslt";
    default: return L"default.xslt";
    }
}

CString JnUiXMLOutput::suffixOf(int templateIndex) {
    const wchar_t* const suffixes[] = {L"", L"_2BV", L"_FormLACalc", L"_TableCol", L"_NFA", L"_GFA", L"_GRV"};
    return templateIndex >= 0 && templateIndex <= 6 ? CString(suffixes[templateIndex]) : CString();
}

int JnUiXMLOutput::write() {
    XmlDocument doc;
    if (!doc.isValid()) {
        zeva::areas::printMessage(4037);
        return 1;
    }
    const CString suffix = suffixOf(mTemplate);
    const int dot = mPath.ReverseFind(L'.');
    if (!suffix.IsEmpty()) mPath = dot >= 0 ? mPath.Left(dot) + suffix + mPath.Mid(dot) : mPath + suffix;
    doc.setStylesheet(stylesheetOf(mTemplate));

    const int total = static_cast<int>(mRooms.GetSize() + mGroups.GetSize());
    if (mMeter != nullptr) mMeter->start(zeva::areas::text(8500), 0, total);
    // The stories in the order they first appear, groups before rooms.
    std::vector<CString> stories;
    std::map<std::wstring, _xmlNode*> storyNodes;
    _xmlNode* drawing = doc.root("Drawing");
    XmlDocument::text(drawing, "Name", ZevaDbApp::getCurDwgPathAndName());
    auto storyOf = [&](const AreaEvalData& e) {
        const std::wstring name = e.level.GetString();
        auto it = storyNodes.find(name);
        if (it != storyNodes.end()) return it->second;
        _xmlNode* story = XmlDocument::add(drawing, "Story");
        XmlDocument::text(story, "Name", e.level);
        XmlDocument::text(story, "DwgPath", e.xrefName);
        stories.push_back(e.level);
        return storyNodes[name] = story;
    };
    auto entry = [&](_xmlNode* parent, const char* element, const AreaEvalData& e) {
        _xmlNode* node = XmlDocument::add(parent, element);
        XmlDocument::handle(node, "Handle", e.handle.value());
        XmlDocument::text(node, "DwgPath", e.xrefName);
        XmlDocument::text(node, "Number", e.number);
        XmlDocument::text(node, "Description", e.description);
        XmlDocument::number(XmlDocument::add(node, element[0] == 'R' ? "TotalRoom" : "TotalGroup"), "Total",
                            e.area);
        if (mMeter != nullptr) mMeter->step();
    };
    // Rooms give their living area, groups their area.
    for (INT_PTR i = 0; i < mGroups.GetSize(); ++i) mGroups[i].initData(-1.0);
    for (INT_PTR i = 0; i < mRooms.GetSize(); ++i) mRooms[i].initData(-1.0);
    for (INT_PTR i = 0; i < mGroups.GetSize(); ++i) entry(storyOf(mGroups[i]), "Group", mGroups[i]);
    for (INT_PTR i = 0; i < mRooms.GetSize(); ++i) entry(storyOf(mRooms[i]), "Room", mRooms[i]);
    CString list;
    for (size_t i = 0; i < stories.size(); ++i) list += (i ? L", " : L"") + stories[i];
    XmlDocument::text(drawing, "StoryList", list);
    if (mMeter != nullptr) mMeter->stop();
    if (!doc.save(mPath)) {
        zeva::areas::printMessage(4038);
        return 2;
    }
    return 0;
}

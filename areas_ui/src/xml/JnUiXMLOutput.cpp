/// \file The area-evaluation XML output: the object, its records and the write step.
#include "ZevaAreasUi/JnUiXMLOutput.h"

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "XmlDomWriter.h"
#include "kvcom/objbase.h"
#include "kvdb/KvDbDatabase.h"

XmlTotalSectors& XmlTotalSectors::operator+=(const XmlTotalSectors& o) {
    name = o.name;
    a += o.a;
    b += o.b;
    c += o.c;
    return *this;
}

XmlDistribution& XmlDistribution::operator+=(const XmlDistribution& o) {
    flag = o.flag;
    a += o.a;
    b += o.b;
    c += o.c;
    return *this;
}

XmlTotalRFL& XmlTotalRFL::operator+=(const XmlTotalRFL& o) {
    name = o.name;
    first += o.first;
    second += o.second;
    return *this;
}

bool XmlSubRoomGroup::sameAs(const XmlSubRoomGroup& o) const {
    if (path != o.path || handle != o.handle || xrefId != o.xrefId) return false;
    if (refPath.GetSize() != o.refPath.GetSize()) return false;
    for (INT_PTR i = 0; i < refPath.GetSize(); ++i)
        if (!o.refPath.contains(refPath[i])) return false;
    return true;
}

JnUiXMLOutput::JnUiXMLOutput(CString* outputPath, int templateIndex, const QzArray<AreaEvalData>& rooms,
                             const QzArray<AreaEvalData>& groups, QzArray<VolumeEvalData> volumes,
                             QzArray<VolumeEvalData> moreVolumes)
    : outputPath_(outputPath), templateIndex_(templateIndex) {
    roomsForAreaEval_.Copy(rooms);
    groupsForAreaEval_.Copy(groups);
    volumesForAreaEval_.Copy(volumes);
    // A failed initialisation is not ended again in the destructor.
    const HRESULT hr = CoInitialize(nullptr);
    comStarted_ = hr == S_OK || hr == S_FALSE;
    // Without a settings object the a/b/c scheme of the older rules applies.
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
        collectionType_ = static_cast<int>(vars->collectionType());
        vars->close();
    }
    volumesForAreaEval_.Append(moreVolumes);
    collect();
}

JnUiXMLOutput::~JnUiXMLOutput() {
    if (comStarted_) CoUninitialize();
}

CString JnUiXMLOutput::stylesheetOf(int templateIndex) {
    return stylesheetOf(templateIndex, QzRegistry_::get_current_language_abreviation());
}

CString JnUiXMLOutput::stylesheetOf(int templateIndex, const CString& language) {
    switch (templateIndex) {
    case 0: return CString();
    case 1: return L"Area2BV_Template.xslt";
    case 2: return L"AREA_Form_LivingAreaCalculation.xslt";
    case 3: return L"AREA_TableColumns.xslt";
    case 4: return language.CompareNoCase(L"Deu") == 0 ? L"Trelvo_Flachen_DIN277_NRF.xslt" : L"Area_DIN277_NETFA.xslt";
    case 5: return L"AREA_DIN277_GrossFA.xslt";
    case 6: return L"AREA_GRV_Template.xslt";
    default: return L"default.xslt";
    }
}

CString JnUiXMLOutput::suffixOf(int templateIndex) {
    const wchar_t* const suffixes[] = {L"", L"_2BV", L"_FormLACalc", L"_TableCol", L"_NFA", L"_GFA", L"_GRV"};
    return templateIndex >= 0 && templateIndex <= 6 ? CString(suffixes[templateIndex]) : CString();
}

void JnUiXMLOutput::tallyRoomType(QzArray<XmlTotalRoomType>& list, const XmlTotalRoomType& line) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i].name != line.name) continue;
        list[i].count = static_cast<short>(list[i].count + line.count);
        list[i].total += line.total;
        return;
    }
    list.Add(line);
}

INT_PTR JnUiXMLOutput::findRoomIndex(const XmlSubRoomGroup& ref) const {
    INT_PTR found = -1;
    const auto range = roomIndex_.equal_range(ref.handle.value());
    for (auto it = range.first; it != range.second; ++it) {
        const XmlRoomData& r = rooms_[it->second];
        XmlSubRoomGroup key;
        key.handle = r.handle;
        key.path = r.path;
        key.xrefId = r.xrefId;
        key.refPath = r.refPath;
        if (key.sameAs(ref) && (found < 0 || it->second < found)) found = it->second;
    }
    return found;
}

bool JnUiXMLOutput::findRoom(const XmlSubRoomGroup& ref, XmlRoomData& room, bool clearPending) {
    const INT_PTR i = findRoomIndex(ref);
    if (i < 0) return false;
    room = rooms_[i];
    if (clearPending) rooms_[i].pending = 0;
    return true;
}

void JnUiXMLOutput::step() {
    if (progressMeter_ != nullptr) progressMeter_->step();
}

int JnUiXMLOutput::write() {
    IXMLDOMDocument* doc = nullptr;
    HRESULT hr = zeva::xmlout::createDocument(doc);
    if (FAILED(hr) || doc == nullptr) {
        zeva::areas::printMessage(4037);
        return FAILED(hr) ? static_cast<int>(hr) : static_cast<int>(E_FAIL);
    }
    const long built = buildDocument(doc);
    if (built < 0) {
        doc->Release();
        zeva::areas::printMessage(4038);
        return static_cast<int>(built);
    }
    hr = zeva::xmlout::save(doc, outputPath_ != nullptr ? *outputPath_ : CString());
    if (FAILED(hr)) zeva::areas::printMessage(4036);
    doc->Release();
    return hr == S_OK ? 0 : 1;
}

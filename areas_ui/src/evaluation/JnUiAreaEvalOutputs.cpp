/// \file The outputs of the area evaluation.
#include "ZevaAreasUi/JnUiAreaEvalOutputs.h"

#include "ZevaAreasUi/JnOutput2BVTemplate.h"
#include "ZevaAreasUi/JnOutputGFADIN277Template.h"
#include "ZevaAreasUi/JnOutputGRVTemplate.h"
#include "ZevaAreasUi/JnOutputTabColTemplate.h"
#include "ZevaAreasUi/JnUiFormWoflOutput.h"
#include "ZevaAreasUi/JnUiNFADin277Output.h"
#include "ZevaAreasUi/JnUiXMLOutput.h"

namespace {
JnUiAreaEvalOutputs*& replacedOutputs() {
    static JnUiAreaEvalOutputs* outputs = nullptr;
    return outputs;
}
} // namespace

JnUiAreaEvalOutputs::~JnUiAreaEvalOutputs() = default;

JnUiAreaEvalOutputs& JnUiAreaEvalOutputs::instance() {
    static JnUiAreaEvalOutputs own;
    return replacedOutputs() != nullptr ? *replacedOutputs() : own;
}

void JnUiAreaEvalOutputs::setInstance(JnUiAreaEvalOutputs* outputs) { replacedOutputs() = outputs; }

bool JnUiAreaEvalOutputs::formWofl(const CString& templatePath, const CString& outputPath,
                                   const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups) {
    JnUiFormWoflOutput output(templatePath, outputPath, rooms, groups);
    return output.run();
}
bool JnUiAreaEvalOutputs::formLiving(const CString& templatePath, const CString& outputPath,
                                     const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups) {
    JnUiFormLivingOutput output(templatePath, outputPath, rooms, groups);
    return output.run();
}
bool JnUiAreaEvalOutputs::template2BV(const CString& templatePath, const CString& outputPath,
                                      const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups,
                                      CWnd* sheet) {
    CString output = outputPath;
    JnOutput2BVTemplate out(templatePath, &output, rooms, groups, sheet);
    out.run();
    return true;
}
bool JnUiAreaEvalOutputs::nfaDin277(const CString& templatePath, const CString& outputPath,
                                    const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups,
                                    CWnd* sheet) {
    JnUiNFADin277Output output(templatePath, outputPath, rooms, groups, sheet);
    output.run();
    return true;
}
bool JnUiAreaEvalOutputs::gfaDin277(const CString& templatePath, const CString& outputPath) {
    JnOutputGFADIN277Template output(templatePath, outputPath);
    (void)output.run();
    return true;
}
bool JnUiAreaEvalOutputs::tableColumns(const CString& templatePath, const CString& outputPath,
                                       const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups) {
    CString output = outputPath;
    JnOutputTabColTemplate out(templatePath, &output, rooms, groups);
    out.writeToWorkbook();
    return true;
}
bool JnUiAreaEvalOutputs::grossVolume(const CString& templatePath, const CString& outputPath,
                                      const QzArray<VolumeEvalData>& own, const QzArray<VolumeEvalData>& others) {
    JnOutputGRVTemplate output(templatePath, outputPath, own, others);
    output.run();
    return true;
}

int JnUiAreaEvalOutputs::xml(const CString& path, const QzArray<AreaEvalData>& rooms,
                             const QzArray<AreaEvalData>& groups) {
    CString outputPath = path; // the writer may add its template's suffix
    JnUiXMLOutput output(&outputPath, 0, rooms, groups, QzArray<VolumeEvalData>(), QzArray<VolumeEvalData>());
    return output.write();
}

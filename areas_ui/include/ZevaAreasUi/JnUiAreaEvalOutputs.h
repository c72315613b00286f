#pragma once
/// \file The outputs the area evaluation starts, by evaluation type: the
/// living-area forms and the II. BV template, the DIN 277 net and gross floor
/// area outputs, the table-columns template, the gross-volume template and the
/// XML file. The sheet calls them through this interface; the spreadsheet
/// outputs answer false until they are part of the plug-in.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class CWnd;

class KV_EXPORT JnUiAreaEvalOutputs {
public:
    virtual ~JnUiAreaEvalOutputs();
    /// The outputs in use (the plug-in's own unless replaced).
    static JnUiAreaEvalOutputs& instance();
    /// Replaces the outputs (null: the plug-in's own again); not owned.
    static void setInstance(JnUiAreaEvalOutputs* outputs);

    // The spreadsheet outputs: true when they ran.
    virtual bool formWofl(const CString& templatePath, const CString& outputPath, const QzArray<AreaEvalData>& rooms,
                          const QzArray<AreaEvalData>& groups);
    virtual bool formLiving(const CString& templatePath, const CString& outputPath, const QzArray<AreaEvalData>& rooms,
                            const QzArray<AreaEvalData>& groups);
    virtual bool template2BV(const CString& templatePath, const CString& outputPath, const QzArray<AreaEvalData>& rooms,
                             const QzArray<AreaEvalData>& groups, CWnd* sheet);
    virtual bool nfaDin277(const CString& templatePath, const CString& outputPath, const QzArray<AreaEvalData>& rooms,
                           const QzArray<AreaEvalData>& groups, CWnd* sheet);
    virtual bool gfaDin277(const CString& templatePath, const CString& outputPath);
    virtual bool tableColumns(const CString& templatePath, const CString& outputPath,
                              const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups);
    virtual bool grossVolume(const CString& templatePath, const CString& outputPath, const QzArray<VolumeEvalData>& own,
                             const QzArray<VolumeEvalData>& others);
    /// The XML file of the table-columns evaluation; 0 when written.
    virtual int xml(const CString& path, const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups);
};

#pragma once
/// \file The window plug-in's entry to parametric window-assembly styles, and two settings of
/// them read from the defaults ini file (section "WINDOW_PARAMETRIC_WDA"): the name of the
/// standard parametric style and the minimum height of an infill.
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class JnDbAssemblyStyleData;
class QelDbWindowAssemblyStyle;
class QzDbAssembliesStyleData;

class ZEVA_WINDOWDB_API JnDbAssemblyStyleManager {
public:
    JnDbAssemblyStyleManager();
    virtual ~JnDbAssemblyStyleManager();
    /// The one manager, made on first use and deleted when the module unloads.
    static JnDbAssemblyStyleManager& instance();

    /// "StandardParametricStyle" (default "Standard_Parametrisch"); 335 and an empty name when the
    /// ini value is empty.
    [[nodiscard]] static Korv::ErrorStatus getStandardParametricStyleName(CString& name);
    /// "StyleInfillMinHeight" in millimetres (metric drawings, default 250) or inches (imperial,
    /// default 9.84252), converted into the working drawing's unit. A value that is not a number
    /// falls back to the default. 0.
    [[nodiscard]] static Korv::ErrorStatus getStyleInfillMinimumHeight(double& height);

    /// Whether the style carries the parametric marker "QZ_DB_ASSEMBLY_PARAMETRIC_STYLE".
    bool isParametricStyle(const KvDbObjectId& style);
    /// Removes the marker (the status of the removal; the style changes nothing else).
    [[nodiscard]] Korv::ErrorStatus setStyleTypeStandard(const KvDbObjectId& style);
    /// The style's nested grid and its six style values; the open's status, or the reader's.
    [[nodiscard]] Korv::ErrorStatus getStyleData(const KvDbObjectId& style, QzDbAssembliesStyleData& data);
    /// The style as a parametric record (name, description and the values of its marker).
    [[nodiscard]] Korv::ErrorStatus getStyleData(const KvDbObjectId& style, JnDbAssemblyStyleData& data);
    /// Writes the nested grid and the style values into the style (open for write); the writer's
    /// status, nothing more written on failure.
    [[nodiscard]] Korv::ErrorStatus applyStyleData(QelDbWindowAssemblyStyle* style, QzDbAssembliesStyleData& data);
    /// Writes a parametric record into the style named like it (made from the template when
    /// missing; a style this call made goes again when the call fails before writing), then gives
    /// every assembly of the style its size. 335 without the dictionary; 3 for a missing
    /// template; 15 when the style cannot be written; the conversion's status (nothing written).
    [[nodiscard]] Korv::ErrorStatus setStyleData(const KvDbObjectId& style, JnDbAssemblyStyleData& data,
                                                 const wchar_t* templateName);
    /// The window assemblies of the working drawing that use the parametric style, in the
    /// host's order (entries that cannot be opened stay); 3 for a style without marker.
    [[nodiscard]] Korv::ErrorStatus getAssembliesWithStyle(const KvDbObjectId& style, KvDbObjectIdArray& assemblies);
    /// Gives the assemblies the style, and for a parametric style its size (that of its outline
    /// profile when it has one). The status of the last style change; 15 when a parametric style
    /// cannot be opened.
    [[nodiscard]] Korv::ErrorStatus applyStyle(const KvDbObjectId& style, const KvDbObjectIdArray& assemblies);
    /// The standard parametric style of the working drawing, made from the host's standard
    /// style when missing (the identifier stays null then). 335 without the dictionary.
    [[nodiscard]] Korv::ErrorStatus getParametricStandardStyle(KvDbObjectId& style);

private:
    static QzAutoPtr<JnDbAssemblyStyleManager> mInstance;
};

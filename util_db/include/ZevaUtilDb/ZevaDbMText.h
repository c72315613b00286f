#pragma once
/// \file The field text: a multiline text written with variables ("<dwgname>", "<currentdate>",
/// "<prjname>", the project's detail items "<g1d1>" …) that shows their current values whenever
/// it is drawn. System variables come from a provider the utilities plug-in installs.
#include <map>
#include <memory>

#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvdb/KvDbEntities.h"
#include "mfcx/CString.h"
#include "mfcx/collections.h"

class QelStreamKorv;
struct QelProjectConfig;

/// Reads a host system variable as text; the utilities plug-in supplies one.
class ZEVA_UTILDB_API JnDbSystemVariable {
public:
    // The field text owns the installed provider and deletes it through this class.
    virtual ~JnDbSystemVariable();
    virtual void getVariable(const wchar_t* name, CString& value) = 0;
};

class ZEVA_UTILDB_API ZevaDbMText : public KvDbMText {
public:
    ZU_DECLARE_MEMBERS(ZevaDbMText);
    /// The record version this class files.
    static constexpr short kVersion = 2;
    /// The fixed variables ("dwgname" … "prjsheet"), in token order.
    static constexpr int kFixedCount = 17;

    /// What the field texts of one drawing share: the tokens, their values, the project's
    /// detail names (element 0 a counter) and the time of the last refresh.
    struct Lists {
        CStringArray vars, vals, details;
        CString lastUpdate;
    };

    ZevaDbMText();
    ~ZevaDbMText() override;

    /// Installs the provider (taking it over) unless one is installed (false: the caller keeps
    /// and deletes it); the lists of every drawing start again in both cases.
    static bool setSVInstance(JnDbSystemVariable* provider);
    static void deleteSVInstance();
    static JnDbSystemVariable* svInstance();
    /// The lists of the drawing (made when missing); they are kept per drawing, so a drawing
    /// never shows or renumbers against another drawing's project.
    static Lists& listsOf(KvDbDatabase* db);
    static void getLists(KvDbDatabase* db, CStringArray& vars, CStringArray& vals, CStringArray& details);
    /// Forgets the lists of a drawing that closes.
    static void forgetDrawing(KvDbDatabase* db);

    /// The variable form becomes the current contents, trimmed; nonzero when it is empty.
    int setContentsVar();
    /// The contents become the variable form; the host's answer.
    int setContentsWithVars();
    /// The contents computed from the variable form; nonzero when the result is empty.
    int getContentsWithValues(CString& result);
    /// The configuration of the project ("*.apj" in the drawing's folder or above) that owns the
    /// drawing; false when none does.
    bool getProjectConfig(QelProjectConfig& config);
    const CString& variableForm() const { return mVarForm; }
    void setVariableForm(const CString& form) { mVarForm = form; }
    const CStringArray& detailSnapshot() const { return mSnapshot; }

    /// Refreshes the contents (open for write meanwhile) when a provider is installed, then
    /// draws the text.
    bool subWorldDraw(QelStreamKorv* draw) const;
    /// A plain multiline text with the current contents and the text's properties.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;

    short QelBirthVersion() const { return zu::kBirthVersion; }
    short QelCurrentVersion() const { return zu::kFrameworkVersion; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    void refresh(Lists& lists);
    void renumber(const Lists& lists);
    KvDbMText* plainCopy() const;

    CString mVarForm;
    CStringArray mSnapshot;
};

#pragma once
// The automation objects of the spreadsheet application: a common IDispatch
// with members by dispatch id and by name, argument access for one call, and
// the makers of each object kind.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "XlModel.h"
#include "kvcom/comdef.h"
#include "kvcom/objbase.h"

namespace xlauto {

// One running application: its workbooks and settings.
struct AppModel {
    std::vector<std::shared_ptr<Workbook>> workbooks;
    bool visible = false;
    bool displayAlerts = true;
    int active = -1;                      // index of the active workbook
    std::map<std::wstring, int> newNames; // the last number given to new workbooks per base name
    // "Book<n>", "<template><n>": the next number of that base name.
    std::wstring nextBookName(const std::wstring& base);
    DWORD registration = 0; // running-object table entry
    bool quit = false;
    std::shared_ptr<Workbook> activeBook() const;
    std::shared_ptr<Sheet> activeSheet() const;
};

// The locale of one call: its decimal, thousands and list separators.
struct CallLocale {
    wchar_t decimal = L'.', thousands = L',', list = L',';
};
CallLocale callLocale(LCID lcid);

// The arguments of one Invoke, in natural order; the value of a put apart.
class Call {
public:
    Call(WORD flags, LCID lcid, DISPPARAMS* params);
    WORD flags;
    CallLocale locale;
    bool get() const { return (flags & DISPATCH_PROPERTYGET) != 0 && !put(); }
    bool put() const { return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0; }
    size_t count() const { return mArgs.size(); }
    bool has(size_t i) const;           // present and not the missing argument
    const VARIANT& arg(size_t i) const; // by-reference variants read through
    const VARIANT& value() const;       // the value of a put
    long integer(size_t i) const;
    double real(size_t i) const;
    std::wstring text(size_t i) const;
    bool boolean(size_t i) const;
    // Conversions of the put value.
    long integerValue() const;
    double realValue() const;
    std::wstring textValue() const;
    bool booleanValue() const;
    void needPut() const; // raises when the call is no put

private:
    std::vector<const VARIANT*> mArgs;
    const VARIANT* mValue = nullptr;
};

struct Member {
    const wchar_t* name;
    DISPID id;
};

class XlObject : public IDispatch, protected kvcom::RefCount {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPWSTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;

protected:
    virtual const std::vector<Member>& members() const = 0;
    // Answers one call; raises XlError for a failure. Returns false for an
    // unknown member or a kind of call the member does not take.
    virtual bool call(DISPID id, Call& c, _variant_t& result) = 0;
};

// Answers an object (its reference passes into the variant).
_variant_t object(IDispatch* d);
_variant_t cellVariant(const CellValue& v);
_variant_t nullVariant();

IDispatch* newApplication(const std::shared_ptr<AppModel>& app);
IDispatch* newWorkbooks(const std::shared_ptr<AppModel>& app);
IDispatch* newWorkbook(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Workbook>& book);
IDispatch* newSheets(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Workbook>& book);
IDispatch* newWorksheet(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Workbook>& book,
                        const std::shared_ptr<Sheet>& sheet);
IDispatch* newRange(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Workbook>& book,
                    const std::shared_ptr<Sheet>& sheet, const Rect& rect);
IDispatch* newShapes(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Sheet>& sheet, bool pictures);

// The value of a cell, its formula evaluated now.
CellValue currentValue(Sheet& sheet, int r, int c);
// AutoFit: whole rows take the height their wrapping texts need (never less than they have);
// any other range widens or narrows each of its columns to the widest text of its cells that
// neither wraps nor lies in a merge over several columns (a column without such a text keeps its width).
void autoFit(Sheet& sheet, const Rect& rect);
// The lines a wrapping text takes, broken as spreadsheet programs break it: at line feeds, at
// blanks, and inside a word after a hyphen that follows a character and comes before one that is
// no digit; a piece that does not fit a line of its own goes on where it reaches the edge. `fits`
// says whether a line's text fits the width. AutoFit and the saved row heights break alike.
int wrappedLineCount(const std::wstring& text, const std::function<bool(const std::wstring&)>& fits);
// Opens a template or workbook file (OOXML whatever its extension).
std::shared_ptr<Workbook> readWorkbookFile(const std::string& nativePath);
// Whether a written package is complete: every member reads with its CRC and
// every XML member is well-formed.
bool packageIsWhole(const std::string& nativePath);
// One member of a written package: its name, its DOS date and its bytes.
struct PackageMember {
    std::string name;
    unsigned long dosDate = 0;
    std::string bytes;
};
// Every member of a package in its order; false when one does not read whole.
bool readPackage(const std::string& nativePath, std::vector<PackageMember>& members);
// Reads a picture file (BMP, PNG or a Windows metafile) as PNG; raises.
void loadPicture(const std::string& nativePath, Picture& out);

// Writes a workbook as an .xlsx file (formulas recalculated first); raises.
void writeXlsx(Workbook& book, const std::string& nativePath);
// The canonical text of a workbook: one line per sheet, size, merge, filled
// cell and picture ("Sheet!B12 = 12.50 [0.00] bold").
std::wstring dumpWorkbook(Workbook& book);

// The running applications of the process.
std::vector<std::shared_ptr<AppModel>>& runningApps();
std::wstring currentVersion();

} // namespace xlauto

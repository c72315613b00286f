// The application, its workbooks and their sheets.
#include <algorithm>
#include <filesystem>

#include "XlDispIds.h"
#include "XlDispatch.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvbase/WinPath.h"
#include "kvcom/dispatch.h"

namespace xlauto {

namespace {


void checkOpen(const Workbook& book) {
    if (book.closed) raise(L"The workbook has been closed.");
}
void checkSheet(const Sheet& sheet) {
    if (sheet.deleted) raise(L"The sheet has been deleted.");
}

std::wstring fileName(const std::string& native) {
    return kv::fromUtf8(std::filesystem::path(native).filename().string());
}

std::wstring fileStem(const std::string& native) { return kv::fromUtf8(std::filesystem::path(native).stem().string()); }

bool isTemplatePath(const std::string& native) {
    std::string ext = std::filesystem::path(native).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return ext == ".xlt" || ext == ".xltx" || ext == ".xltm";
}

void activate(AppModel& app, const std::shared_ptr<Workbook>& book) {
    for (size_t i = 0; i < app.workbooks.size(); ++i)
        if (app.workbooks[i] == book) app.active = static_cast<int>(i);
}

std::shared_ptr<Workbook> addBook(AppModel& app, std::shared_ptr<Workbook> book) {
    app.workbooks.push_back(book);
    app.active = static_cast<int>(app.workbooks.size()) - 1;
    return book;
}

// A sheet's range from one address, or the span of two.
Rect rangeOf(const Call& c) {
    Rect r;
    const VARIANT& first = c.arg(0);
    if (first.vt == VT_DISPATCH) raise(L"A range object as an address is not supported.");
    r = parseAddress(c.text(0));
    if (c.has(1)) {
        const Rect s = parseAddress(c.text(1));
        r = Rect{std::min(r.r1, s.r1), std::min(r.c1, s.c1), std::max(r.r2, s.r2), std::max(r.c2, s.c2)};
    }
    return r;
}

void closeBook(AppModel& app, const std::shared_ptr<Workbook>& book) {
    book->closed = true;
    auto it = std::find(app.workbooks.begin(), app.workbooks.end(), book);
    if (it == app.workbooks.end()) return;
    const int index = static_cast<int>(it - app.workbooks.begin());
    app.workbooks.erase(it);
    if (app.active >= index) app.active = std::min<int>(app.active, static_cast<int>(app.workbooks.size()) - 1);
    if (app.active < 0 && !app.workbooks.empty()) app.active = 0;
}

void saveBook(Workbook& book, const std::string& native);

// ---- Application ---------------------------------------------------------------------

class Application : public XlObject {
public:
    explicit Application(std::shared_ptr<AppModel> app) : mApp(std::move(app)) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = {{L"Visible", disp::Visible},
                                              {L"Workbooks", disp::Workbooks},
                                              {L"DisplayAlerts", disp::DisplayAlerts},
                                              {L"Version", disp::Version},
                                              {L"Sheets", disp::Sheets},
                                              {L"Worksheets", disp::Worksheets},
                                              {L"ActiveSheet", disp::ActiveSheet},
                                              {L"ActiveWorkbook", disp::ActiveWorkbook},
                                              {L"Quit", disp::Quit},
                                              {L"Application", disp::Application},
                                              {L"Range", disp::Range},
                                              {L"Cells", disp::Cells}};
        return m;
    }

    bool call(DISPID id, Call& c, _variant_t& result) override {
        AppModel& app = *mApp;
        switch (id) {
        case disp::Visible:
            if (c.put()) app.visible = c.booleanValue();
            else result = _variant_t(app.visible);
            return true;
        case disp::DisplayAlerts:
            if (c.put()) app.displayAlerts = c.booleanValue();
            else result = _variant_t(app.displayAlerts);
            return true;
        case disp::Version:
            if (c.put()) raise(L"Version cannot be set.");
            result = _variant_t(currentVersion().c_str());
            return true;
        case disp::Workbooks: result = object(newWorkbooks(mApp)); return true;
        case disp::Application: result = object(newApplication(mApp)); return true;
        case disp::ActiveWorkbook: {
            auto book = app.activeBook();
            result = book ? object(newWorkbook(mApp, book)) : object(nullptr);
            return true;
        }
        case disp::Sheets:
        case disp::Worksheets: {
            auto book = app.activeBook();
            if (!book) raise(L"No workbook is open.");
            result = object(newSheets(mApp, book));
            return true;
        }
        case disp::ActiveSheet: {
            auto sheet = app.activeSheet();
            result = sheet ? object(newWorksheet(mApp, app.activeBook(), sheet)) : object(nullptr);
            return true;
        }
        case disp::Range:
        case disp::Cells: {
            auto sheet = app.activeSheet();
            if (!sheet) raise(L"No workbook is open.");
            _variant_t ws = object(newWorksheet(mApp, app.activeBook(), sheet));
            result = forward(ws.pdispVal, id, c);
            return true;
        }
        case disp::Quit:
            for (auto& book : app.workbooks) book->closed = true;
            app.workbooks.clear();
            app.active = -1;
            app.quit = true;
            if (app.registration != 0) {
                const DWORD r = app.registration;
                app.registration = 0;
                RevokeActiveObject(r, nullptr);
            }
            {
                auto& apps = runningApps();
                apps.erase(std::remove(apps.begin(), apps.end(), mApp), apps.end());
            }
            return true;
        default: return false;
        }
    }

private:
    // Range and Cells of the application address the active sheet.
    static _variant_t forward(IDispatch* target, DISPID id, const Call& c);
    std::shared_ptr<AppModel> mApp;
};

// ---- Workbooks -------------------------------------------------------------------------

class Workbooks : public XlObject {
public:
    explicit Workbooks(std::shared_ptr<AppModel> app) : mApp(std::move(app)) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = {{L"Count", disp::Count},     {L"Item", disp::Item},
                                              {L"Open", disp::Open},       {L"Add", disp::Add},
                                              {L"Close", disp::Close},     {L"Application", disp::Application},
                                              {L"_Default", disp::Default}};
        return m;
    }

    bool call(DISPID id, Call& c, _variant_t& result) override {
        AppModel& app = *mApp;
        switch (id) {
        case disp::Count: result = _variant_t(static_cast<long>(app.workbooks.size())); return true;
        case disp::Default:
        case disp::Item: {
            const VARIANT& which = c.arg(0);
            std::shared_ptr<Workbook> book;
            if (which.vt == VT_BSTR) {
                const std::wstring name = c.text(0);
                for (auto& b : app.workbooks)
                    if (sameText(b->name, name)) book = b;
            } else {
                const long n = c.integer(0);
                if (n >= 1 && n <= static_cast<long>(app.workbooks.size())) book = app.workbooks[n - 1];
            }
            if (!book) raise(L"The workbook does not exist.", DISP_E_BADINDEX);
            result = object(newWorkbook(mApp, book));
            return true;
        }
        case disp::Open: {
            const std::string native = kv::WinPath::toNative(c.text(0));
            std::shared_ptr<Workbook> book = readWorkbookFile(native);
            if (isTemplatePath(native)) {
                // A template opens as a new workbook based on it, without name or path.
                book->name = app.nextBookName(fileStem(native));
                book->path.clear();
            } else {
                book->name = fileName(native);
                book->path = kv::fromUtf8(native);
            }
            addBook(app, book);
            result = object(newWorkbook(mApp, book));
            return true;
        }
        case disp::Add: {
            std::shared_ptr<Workbook> book;
            if (c.has(0) && c.arg(0).vt == VT_BSTR) {
                const std::string native = kv::WinPath::toNative(c.text(0));
                book = readWorkbookFile(native);
                book->name = app.nextBookName(fileStem(native));
            } else {
                book = std::make_shared<Workbook>();
                book->name = app.nextBookName(L"Book");
                book->sheets.push_back(std::make_shared<Sheet>(L"Sheet1"));
            }
            book->path.clear();
            addBook(app, book);
            result = object(newWorkbook(mApp, book));
            return true;
        }
        case disp::Close: {
            auto books = app.workbooks;
            for (auto& b : books) closeBook(app, b);
            return true;
        }
        case disp::Application: result = object(newApplication(mApp)); return true;
        default: return false;
        }
    }

private:
    std::shared_ptr<AppModel> mApp;
};

// ---- Workbook ---------------------------------------------------------------------------

class WorkbookObject : public XlObject {
public:
    WorkbookObject(std::shared_ptr<AppModel> app, std::shared_ptr<Workbook> book)
        : mApp(std::move(app)), mBook(std::move(book)) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = {{L"Sheets", disp::Sheets},     {L"Worksheets", disp::Worksheets},
                                              {L"Close", disp::Close},       {L"SaveAs", disp::SaveAs},
                                              {L"Name", disp::Name},         {L"FullName", disp::FullName},
                                              {L"Path", disp::Path},         {L"ActiveSheet", disp::ActiveSheet},
                                              {L"Activate", disp::Activate}, {L"Application", disp::Application}};
        return m;
    }

    bool call(DISPID id, Call& c, _variant_t& result) override {
        Workbook& book = *mBook;
        if (id != disp::Application && id != disp::Name) checkOpen(book);
        switch (id) {
        case disp::Sheets:
        case disp::Worksheets: result = object(newSheets(mApp, mBook)); return true;
        case disp::Name: result = _variant_t(book.name.c_str()); return true;
        case disp::FullName: {
            const std::wstring full = book.path.empty() ? book.name : kv::WinPath::toWindows(kv::toUtf8(book.path));
            result = _variant_t(full.c_str());
            return true;
        }
        case disp::Path: {
            std::wstring folder;
            if (!book.path.empty())
                folder = kv::WinPath::toWindows(std::filesystem::path(kv::toUtf8(book.path)).parent_path().string());
            result = _variant_t(folder.c_str());
            return true;
        }
        case disp::ActiveSheet:
            if (book.sheets.empty()) result = object(nullptr);
            else
                result = object(
                    newWorksheet(mApp, mBook, book.sheets[std::min<size_t>(book.active, book.sheets.size() - 1)]));
            return true;
        case disp::Activate: activate(*mApp, mBook); return true;
        case disp::Application: result = object(newApplication(mApp)); return true;
        case disp::SaveAs: {
            const std::string native = kv::WinPath::toNative(c.text(0));
            saveBook(book, native);
            book.path = kv::fromUtf8(native);
            book.name = fileName(native);
            return true;
        }
        case disp::Close: {
            const bool save = c.has(0) && c.boolean(0);
            if (save) {
                std::string native;
                if (c.has(1)) native = kv::WinPath::toNative(c.text(1));
                else if (!book.path.empty()) native = kv::toUtf8(book.path);
                else raise(L"The workbook has no file name to save under.");
                saveBook(book, native);
            }
            closeBook(*mApp, mBook);
            return true;
        }
        default: return false;
        }
    }

private:
    std::shared_ptr<AppModel> mApp;
    std::shared_ptr<Workbook> mBook;
};

// ---- Sheets --------------------------------------------------------------------------

class SheetsObject : public XlObject {
public:
    SheetsObject(std::shared_ptr<AppModel> app, std::shared_ptr<Workbook> book)
        : mApp(std::move(app)), mBook(std::move(book)) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = {{L"Item", disp::Item},
                                              {L"Count", disp::Count},
                                              {L"Add", disp::Add},
                                              {L"Application", disp::Application},
                                              {L"_Default", disp::Default}};
        return m;
    }

    bool call(DISPID id, Call& c, _variant_t& result) override {
        Workbook& book = *mBook;
        checkOpen(book);
        switch (id) {
        case disp::Count: result = _variant_t(static_cast<long>(book.sheets.size())); return true;
        case disp::Default:
        case disp::Item: result = object(newWorksheet(mApp, mBook, item(c, 0))); return true;
        case disp::Add: {
            // Before or after a given sheet; without either before the active one.
            size_t at = std::min<size_t>(book.active, book.sheets.size());
            if (c.has(0)) at = book.indexOf(sheetOf(c.arg(0)).get());
            else if (c.has(1)) at = book.indexOf(sheetOf(c.arg(1)).get()) + 1;
            const long count = c.has(2) ? c.integer(2) : 1;
            if (count < 1) raise(L"The number of sheets to add must be positive.");
            std::shared_ptr<Sheet> added;
            for (long i = 0; i < count; ++i) {
                added = std::make_shared<Sheet>(book.freeSheetName());
                book.sheets.insert(book.sheets.begin() + static_cast<long>(at), added);
            }
            book.active = book.indexOf(added.get());
            result = object(newWorksheet(mApp, mBook, added));
            return true;
        }
        case disp::Application: result = object(newApplication(mApp)); return true;
        default: return false;
        }
    }

private:
    std::shared_ptr<Sheet> item(const Call& c, size_t i) {
        const VARIANT& which = c.arg(i);
        if (which.vt == VT_BSTR) {
            auto s = mBook->byName(c.text(i));
            if (!s) raise(L"There is no sheet named " + c.text(i) + L".", DISP_E_BADINDEX);
            return s;
        }
        const long n = c.integer(i);
        if (n < 1 || n > static_cast<long>(mBook->sheets.size()))
            raise(L"There is no sheet number " + std::to_wstring(n) + L".", DISP_E_BADINDEX);
        return mBook->sheets[n - 1];
    }
    std::shared_ptr<Sheet> sheetOf(const VARIANT& v);
    std::shared_ptr<AppModel> mApp;
    std::shared_ptr<Workbook> mBook;
};

// ---- PageSetup ---------------------------------------------------------------------------

// How a sheet prints. Zoom = False with FitToPagesWide/-Tall scales it to pages
// (FitToPagesTall = False: as many pages as its rows need); a zoom of 100 prints unscaled.
class PageSetupObject : public XlObject {
public:
    PageSetupObject(std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet)
        : mBook(std::move(book)), mSheet(std::move(sheet)) {}

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = {{L"PrintArea", disp::PrintArea},
                                              {L"Orientation", disp::Orientation},
                                              {L"Zoom", disp::Zoom},
                                              {L"FitToPagesWide", disp::FitToPagesWide},
                                              {L"FitToPagesTall", disp::FitToPagesTall},
                                              {L"PaperSize", disp::PaperSize},
                                              {L"PrintTitleRows", disp::PrintTitleRows}};
        return m;
    }

    bool call(DISPID id, Call& c, _variant_t& result) override {
        checkOpen(*mBook);
        checkSheet(*mSheet);
        PageSetup& page = mSheet->page;
        switch (id) {
        case disp::PrintArea:
            if (c.put()) {
                const std::wstring address = c.textValue();
                page.hasPrintArea = !address.empty();
                if (page.hasPrintArea) page.printArea = parseAddress(address);
            } else {
                result = _variant_t(page.hasPrintArea ? absoluteName(page.printArea).c_str() : L"");
            }
            return true;
        case disp::PrintTitleRows:
            // "$1:$7" (or "1:7", "$3"): whole rows; an empty text prints no titles.
            if (c.put()) {
                std::wstring rows = c.textValue();
                rows.erase(std::remove(rows.begin(), rows.end(), L'$'), rows.end());
                if (rows.empty()) {
                    page.titleRow1 = page.titleRow2 = 0;
                } else {
                    const size_t colon = rows.find(L':');
                    const std::wstring first = rows.substr(0, colon);
                    const std::wstring last = colon == std::wstring::npos ? first : rows.substr(colon + 1);
                    const auto row = [](const std::wstring& t) {
                        if (t.empty() || t.size() > 7 || t.find_first_not_of(L"0123456789") != std::wstring::npos)
                            return 0L;
                        return std::wcstol(t.c_str(), nullptr, 10);
                    };
                    const long r1 = row(first), r2 = row(last);
                    if (r1 < 1 || r2 < r1 || r2 > kMaxRows) raise(L"The print titles are whole rows, as \"$1:$7\".");
                    page.titleRow1 = static_cast<int>(r1);
                    page.titleRow2 = static_cast<int>(r2);
                }
            } else if (page.titleRow1 == 0) {
                result = _variant_t(L"");
            } else {
                result = _variant_t(
                    (L"$" + std::to_wstring(page.titleRow1) + L":$" + std::to_wstring(page.titleRow2)).c_str());
            }
            return true;
        case disp::PaperSize:
            if (c.put()) {
                const long size = c.integerValue();
                if (size < 1 || size > 255) raise(L"The paper size is a paper code from 1 to 255.");
                page.paperSize = static_cast<int>(size);
            } else {
                result = _variant_t(static_cast<long>(page.paperSize == 0 ? 9 : page.paperSize));
            }
            return true;
        case disp::Orientation:
            if (c.put()) {
                const long o = c.integerValue();
                if (o != 1 && o != 2) raise(L"The orientation is 1 (portrait) or 2 (landscape).");
                page.landscape = o == 2;
            } else {
                result = _variant_t(page.landscape ? 2L : 1L);
            }
            return true;
        case disp::Zoom:
            if (c.put()) {
                if (c.value().vt == VT_BOOL) {
                    if (c.booleanValue()) raise(L"The zoom is a percentage or False.");
                    page.fitToPages = true;
                } else {
                    if (c.integerValue() != 100) raise(L"Only a zoom of 100 % is supported.");
                    page.fitToPages = false;
                }
            } else if (page.fitToPages) {
                result = _variant_t(false);
            } else {
                result = _variant_t(100L);
            }
            return true;
        case disp::FitToPagesWide:
        case disp::FitToPagesTall: {
            int& pages = id == disp::FitToPagesWide ? page.pagesWide : page.pagesTall;
            if (c.put()) {
                const long n = c.value().vt == VT_BOOL ? (c.booleanValue() ? 1L : 0L) : c.integerValue();
                if (n < 0 || n > 32767) raise(L"The number of pages lies outside 0 to 32767.");
                pages = static_cast<int>(n);
            } else if (pages == 0) {
                result = _variant_t(false);
            } else {
                result = _variant_t(static_cast<long>(pages));
            }
            return true;
        }
        default: return false;
        }
    }

private:
    // The address as the application gives it back: absolute, whole columns as "$A:$L".
    static std::wstring absoluteName(const Rect& r) {
        if (r.r1 == 1 && r.r2 == kMaxRows) return L"$" + columnName(r.c1) + L":$" + columnName(r.c2);
        std::wstring out = L"$" + columnName(r.c1) + L"$" + std::to_wstring(r.r1);
        if (!r.single()) out += L":$" + columnName(r.c2) + L"$" + std::to_wstring(r.r2);
        return out;
    }

    std::shared_ptr<Workbook> mBook;
    std::shared_ptr<Sheet> mSheet;
};

// ---- Worksheet ---------------------------------------------------------------------------

// Worksheet objects are found again from a dispatch reference (Copy's After).
class WorksheetObject;
std::vector<WorksheetObject*> tLiveSheets;

class WorksheetObject : public XlObject {
public:
    WorksheetObject(std::shared_ptr<AppModel> app, std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> sheet)
        : mApp(std::move(app)), mBook(std::move(book)), mSheet(std::move(sheet)) {
        tLiveSheets.push_back(this);
    }
    ~WorksheetObject() override { tLiveSheets.erase(std::find(tLiveSheets.begin(), tLiveSheets.end(), this)); }
    const std::shared_ptr<Sheet>& sheet() const { return mSheet; }
    const std::shared_ptr<Workbook>& book() const { return mBook; }

    static WorksheetObject* from(const VARIANT& v) {
        if (v.vt != VT_DISPATCH || v.pdispVal == nullptr) return nullptr;
        for (WorksheetObject* w : tLiveSheets)
            if (static_cast<IDispatch*>(w) == v.pdispVal) return w;
        return nullptr;
    }

protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> m = {{L"Name", disp::Name},
                                              {L"Activate", disp::Activate},
                                              {L"Copy", disp::Copy},
                                              {L"Delete", disp::Delete},
                                              {L"Range", disp::Range},
                                              {L"Cells", disp::Cells},
                                              {L"Application", disp::Application},
                                              {L"Shapes", disp::Shapes},
                                              {L"Pictures", disp::Pictures},
                                              {L"Index", disp::Index},
                                              {L"Visible", disp::Visible},
                                              {L"Parent", disp::Parent},
                                              {L"PageSetup", disp::PageSetup}};
        return m;
    }

    bool call(DISPID id, Call& c, _variant_t& result) override {
        Workbook& book = *mBook;
        Sheet& sheet = *mSheet;
        if (id != disp::Application) {
            checkOpen(book);
            checkSheet(sheet);
        }
        switch (id) {
        case disp::Name:
            if (c.put()) {
                const std::wstring name = c.textValue();
                book.checkName(name, &sheet);
                sheet.name = name;
            } else {
                result = _variant_t(sheet.name.c_str());
            }
            return true;
        case disp::Activate:
            if (!sheet.visible) raise(L"A hidden sheet cannot be activated.");
            book.active = book.indexOf(&sheet);
            activate(*mApp, mBook);
            return true;
        case disp::Index: result = _variant_t(static_cast<long>(book.indexOf(&sheet) + 1)); return true;
        case disp::Visible:
            if (c.put()) {
                const bool show = c.booleanValue();
                if (!show && sheet.visible && book.visibleCount() == 1)
                    raise(L"The last visible sheet of a workbook cannot be hidden.");
                sheet.visible = show;
            } else {
                result = _variant_t(sheet.visible);
            }
            return true;
        case disp::Parent: result = object(newWorkbook(mApp, mBook)); return true;
        case disp::PageSetup: result = object(new PageSetupObject(mBook, mSheet)); return true;
        case disp::Application: result = object(newApplication(mApp)); return true;
        case disp::Range: result = object(newRange(mApp, mBook, mSheet, rangeOf(c))); return true;
        case disp::Cells: {
            if (!c.has(0)) {
                result = object(newRange(mApp, mBook, mSheet, Rect{1, 1, kMaxRows, kMaxColumns}));
                return true;
            }
            const long row = c.integer(0);
            long column = 1;
            if (c.has(1)) {
                if (c.arg(1).vt == VT_BSTR) column = parseAddress(c.text(1) + L"1").c1;
                else column = c.integer(1);
            }
            if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
                raise(L"The cell lies outside the sheet.");
            result = object(newRange(mApp, mBook, mSheet,
                                     Rect{static_cast<int>(row), static_cast<int>(column), static_cast<int>(row),
                                          static_cast<int>(column)}));
            return true;
        }
        case disp::Copy: copy(c); return true;
        case disp::Delete: remove(result); return true;
        case disp::Shapes: result = object(newShapes(mApp, mSheet, false)); return true;
        case disp::Pictures: {
            _variant_t pictures = object(newShapes(mApp, mSheet, true));
            // Pictures(index) is the picture itself.
            if (c.has(0))
                result = kvcom::invoke(pictures.pdispVal, disp::Item, DISPATCH_PROPERTYGET, {_variant_t(c.integer(0))});
            else result = pictures;
            return true;
        }
        default: return false;
        }
    }

private:
    void copy(const Call& c) {
        Workbook& book = *mBook;
        WorksheetObject* before = c.has(0) ? from(c.arg(0)) : nullptr;
        WorksheetObject* after = c.has(1) ? from(c.arg(1)) : nullptr;
        if ((c.has(0) && before == nullptr) || (c.has(1) && after == nullptr))
            raise(L"Copy needs a sheet as its place.");
        auto copied = std::make_shared<Sheet>(*mSheet);
        copied->deleted = false;
        copied->visible = true;
        // "Name (2)", "Name (3)" ..., cut so that the suffix fits 31 characters.
        Workbook& target = before ? *before->book() : after ? *after->book() : book;
        for (int n = 2;; ++n) {
            const std::wstring suffix = L" (" + std::to_wstring(n) + L")";
            std::wstring base = mSheet->name.substr(0, 31 - std::min<size_t>(31, suffix.size()));
            if (!target.byName(base + suffix)) {
                copied->name = base + suffix;
                break;
            }
        }
        if (before == nullptr && after == nullptr) {
            // Without a place the copy goes into a new workbook.
            auto fresh = std::make_shared<Workbook>();
            fresh->name = mApp->nextBookName(L"Book");
            copied->name = mSheet->name;
            fresh->sheets.push_back(copied);
            addBook(*mApp, fresh);
            return;
        }
        const auto& place = before ? before->sheet() : after->sheet();
        const int at = target.indexOf(place.get()) + (after ? 1 : 0);
        target.sheets.insert(target.sheets.begin() + at, copied);
        target.active = at;
    }

    void remove(_variant_t& result) {
        Workbook& book = *mBook;
        Sheet& sheet = *mSheet;
        if (sheet.visible && book.visibleCount() <= 1) raise(L"A workbook must contain at least one visible sheet.");
        if (mApp->displayAlerts && !sheet.cells.empty())
            kv::Transcript::instance().write(L"[spreadsheet] asks to confirm deleting the sheet \"" + sheet.name +
                                             L"\" and deletes it\n");
        const int index = book.indexOf(&sheet);
        book.sheets.erase(book.sheets.begin() + index);
        sheet.deleted = true;
        if (book.active >= static_cast<int>(book.sheets.size())) book.active = static_cast<int>(book.sheets.size()) - 1;
        if (book.active > index) --book.active;
        result = _variant_t(true);
    }

    std::shared_ptr<AppModel> mApp;
    std::shared_ptr<Workbook> mBook;
    std::shared_ptr<Sheet> mSheet;
};

std::shared_ptr<Sheet> SheetsObject::sheetOf(const VARIANT& v) {
    WorksheetObject* w = WorksheetObject::from(v);
    if (w == nullptr || w->book() != mBook) raise(L"The place must be a sheet of this workbook.");
    return w->sheet();
}

_variant_t Application::forward(IDispatch* target, DISPID id, const Call& c) {
    std::vector<_variant_t> args;
    for (size_t i = 0; i < c.count(); ++i) args.push_back(c.has(i) ? _variant_t(c.arg(i)) : vtMissing);
    return kvcom::invoke(target, id, DISPATCH_PROPERTYGET, args);
}

void saveBook(Workbook& book, const std::string& native) { writeXlsx(book, native); }

} // namespace

IDispatch* newApplication(const std::shared_ptr<AppModel>& app) { return new Application(app); }
IDispatch* newWorkbooks(const std::shared_ptr<AppModel>& app) { return new Workbooks(app); }
IDispatch* newWorkbook(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Workbook>& book) {
    return new WorkbookObject(app, book);
}
IDispatch* newSheets(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Workbook>& book) {
    return new SheetsObject(app, book);
}
IDispatch* newWorksheet(const std::shared_ptr<AppModel>& app, const std::shared_ptr<Workbook>& book,
                        const std::shared_ptr<Sheet>& sheet) {
    return new WorksheetObject(app, book, sheet);
}

} // namespace xlauto

/// \file The field text: its variables and their values, the detail items of the drawing's
/// project, the renumbering of detail tokens, drawing, explode and filing.
#include "ZevaUtilDb/ZevaDbMText.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "core/DxfVersionGroup.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "kvbase/Clock.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "kvwin/files.h"
#include "kvwin/kernel.h"
#include "qelarch/ZevaDbVarsUtil.h"
#include "qelbase/QelDbProject.h"
#include "qelbase/QelStreamKorv.h"
#include "qelproject/QelProjectFile.h"

ZU_DEFINE_DB(ZevaDbMText, L"KvDbMText")

JnDbSystemVariable::~JnDbSystemVariable() = default;

namespace {

const wchar_t* const kFixedNames[ZevaDbMText::kFixedCount] = {
    L"dwgname",     L"dwgpath",      L"username",   L"currentdate", L"currenttime", L"layoutname",
    L"layoutscale", L"prjnumber",    L"prjname",    L"prjdesc",     L"prjbulletin", L"prjimage",
    L"prjprefix",   L"prjconstruct", L"prjelement", L"prjview",     L"prjsheet"};

std::unique_ptr<JnDbSystemVariable>& provider() {
    static std::unique_ptr<JnDbSystemVariable> instance;
    return instance;
}

std::map<KvDbDatabase*, ZevaDbMText::Lists>& allLists() {
    static std::map<KvDbDatabase*, ZevaDbMText::Lists> lists;
    return lists;
}

void resetLists(ZevaDbMText::Lists& lists) {
    lists.details.RemoveAll();
    lists.details.Add(L"0");
    lists.vars.RemoveAll();
    for (const wchar_t* name : kFixedNames) lists.vars.Add(CString(L"<") + name + L">");
}

std::wstring lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

void replaceAll(std::wstring& s, const std::wstring& from, const std::wstring& to) {
    if (from.empty()) return;
    for (size_t at = s.find(from); at != std::wstring::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// A number with four decimals, trailing zeros and then a trailing point removed.
std::wstring trimmedNumber(const wchar_t* format, const std::wstring& lead, double value) {
    CString text;
    if (lead.empty()) text.Format(format, value);
    else text.Format(format, lead.c_str(), value);
    std::wstring s = text.GetString();
    while (!s.empty() && s.back() == L'0') s.pop_back();
    if (!s.empty() && s.back() == L'.') s.pop_back();
    return s;
}

// The detail tokens of a name list: "<g<category>d<item>>" per item name.
std::vector<std::pair<std::wstring, std::wstring>> detailTokens(const CStringArray& names) {
    std::vector<std::pair<std::wstring, std::wstring>> tokens;
    int category = 1, item = 1;
    for (INT_PTR i = 1; i < names.GetSize(); ++i) {
        if (names[i].IsEmpty()) {
            ++category;
            item = 0;
        } else {
            CString token;
            token.Format(L"<g%dd%d>", category, item);
            tokens.emplace_back(names[i].GetString(), token.GetString());
        }
        ++item;
    }
    return tokens;
}

std::wstring variable(const wchar_t* name) {
    CString value;
    if (provider()) provider()->getVariable(name, value);
    return value.GetString();
}

std::wstring projectValue(std::wstring value) {
    CString trimmed(value.c_str());
    trimmed.Trim();
    value = trimmed.GetString();
    if (value.empty()) return L"\"\"";
    replaceAll(value, L"\\", L"\\\\");
    return value;
}

} // namespace

ZevaDbMText::ZevaDbMText() { (void)setContentsVar(); }
ZevaDbMText::~ZevaDbMText() = default;

bool ZevaDbMText::setSVInstance(JnDbSystemVariable* instance) {
    for (auto& [db, lists] : allLists()) resetLists(lists);
    if (provider()) return false;
    provider().reset(instance);
    return true;
}

void ZevaDbMText::deleteSVInstance() { provider().reset(); }
JnDbSystemVariable* ZevaDbMText::svInstance() { return provider().get(); }

ZevaDbMText::Lists& ZevaDbMText::listsOf(KvDbDatabase* db) {
    auto [it, made] = allLists().try_emplace(db);
    if (made) resetLists(it->second);
    return it->second;
}

void ZevaDbMText::getLists(KvDbDatabase* db, CStringArray& vars, CStringArray& vals, CStringArray& details) {
    const Lists& lists = listsOf(db);
    vars.Copy(lists.vars);
    vals.Copy(lists.vals);
    details.Copy(lists.details);
}

void ZevaDbMText::forgetDrawing(KvDbDatabase* db) { allLists().erase(db); }

int ZevaDbMText::setContentsVar() {
    CString form(contents().c_str());
    form.Trim();
    mVarForm = form;
    return mVarForm.IsEmpty() ? 1 : 0;
}

int ZevaDbMText::setContentsWithVars() { return static_cast<int>(setContents(mVarForm.GetString())); }

bool ZevaDbMText::getProjectConfig(QelProjectConfig& config) {
    std::wstring folder = variable(L"DWGPREFIX");
    const std::wstring path = folder + variable(L"DWGNAME");
    while (!folder.empty()) {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder + L"*.apj").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            bool owned = false;
            do {
                std::unique_ptr<QelDbProject> project;
                QelProjectConfig read;
                if (qelproject::openProjectFile((folder + found.cFileName).c_str(), project, read) != Korv::eOk)
                    continue;
                if (project->isMember(path.c_str())) {
                    config = read;
                    owned = true;
                }
            } while (!owned && FindNextFileW(search, &found));
            FindClose(search);
            if (owned) return true;
        }
        // Up to the parent folder, kept with its trailing backslash.
        if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
        const size_t cut = folder.find_last_of(L"\\/");
        folder = cut == std::wstring::npos ? std::wstring() : folder.substr(0, cut + 1);
    }
    return false;
}

void ZevaDbMText::refresh(Lists& lists) {
    const kv::DateTime now = kv::Clock::now();
    const std::wstring german = lower(variable(L"ROAMABLEROOTPREFIX"));
    const bool isGerman = german.find(L"deu") != std::wstring::npos;
    lists.vals.SetSize(7);
    if (provider()) {
        lists.vals[0] = variable(L"DWGNAME").c_str();
        std::wstring path = variable(L"DWGPREFIX");
        replaceAll(path, L"\\", L"\\\\");
        lists.vals[1] = path.c_str();
    }
    wchar_t user[100];
    DWORD size = 100;
    if (GetUserNameW(user, &size)) lists.vals[2] = user;
    CString date;
    if (isGerman) date.Format(L"%02d.%02d.%02d", now.day, now.month, now.year % 100);
    else date.Format(L"%02d.%02d.%02d", now.month, now.day, now.year % 100);
    lists.vals[3] = date;
    lists.vals[4] = lists.lastUpdate;
    if (KvDbDatabase* db = zu::drawingOf(this)) {
        const std::wstring layout = db->activeLayoutName();
        lists.vals[5] = isGerman && layout == L"Model" ? L"Modell" : layout.c_str();
        double numerator = 1, denominator = 1;
        if (db->layoutPrintScale(layout.c_str(), numerator, denominator)) {
            const std::wstring lead = trimmedNumber(L"%.4f", L"", numerator);
            lists.vals[6] = trimmedNumber(L"%s : %.4f", lead, denominator).c_str();
        }
    }
    CStringArray names;
    names.Add(lists.details.GetSize() > 0 ? lists.details[0] : CString(L"0"));
    QelProjectConfig config;
    if (!getProjectConfig(config)) {
        resetLists(lists);
        return;
    }
    for (const std::wstring* v :
         {&config.number, &config.name, &config.description, &config.bulletinBoard, &config.image})
        lists.vals.Add(projectValue(*v).c_str());
    lists.vals.Add(config.prefix ? L"Yes" : L"No");
    for (const std::wstring* v : {&config.constructs, &config.elements, &config.views, &config.sheets})
        lists.vals.Add(projectValue(*v).c_str());
    for (const auto& category : config.details) {
        for (const QelProjectConfig::Item& item : category) {
            names.Add(item.name.c_str());
            lists.vals.Add(projectValue(item.value).c_str());
        }
        names.Add(L"");
    }
    bool changed = names.GetSize() != lists.details.GetSize();
    for (INT_PTR i = 1; !changed && i < names.GetSize(); ++i) changed = names[i] != lists.details[i];
    if (!changed) return;
    CString counter;
    counter.Format(L"%d", static_cast<int>(std::wcstol(
                              lists.details.GetSize() > 0 ? lists.details[0].GetString() : L"0", nullptr, 10)) +
                              1);
    names[0] = counter;
    lists.details.Copy(names);
    lists.vars.SetSize(kFixedCount);
    for (const auto& [name, token] : detailTokens(lists.details)) lists.vars.Add(token.c_str());
}

void ZevaDbMText::renumber(const Lists& lists) {
    if (lists.details.GetSize() <= 1) return;
    if (mSnapshot.GetSize() > 1 && mSnapshot[0] != lists.details[0]) {
        std::wstring form = mVarForm.GetString();
        const auto current = detailTokens(lists.details);
        for (const auto& [name, oldToken] : detailTokens(mSnapshot)) {
            std::wstring replacement = L"<>";
            for (const auto& [newName, newToken] : current)
                if (newName == name) {
                    replacement = L"<*" + newToken.substr(1);
                    break;
                }
            replaceAll(form, oldToken, replacement);
        }
        replaceAll(form, L"<*", L"<");
        mVarForm = form.c_str();
    }
    mSnapshot.Copy(lists.details);
}

int ZevaDbMText::getContentsWithValues(CString& result) {
    Lists& lists = listsOf(zu::drawingOf(this));
    // An empty variable form is taken from the contents first, so that drawing never blanks it.
    if (mVarForm.IsEmpty()) (void)setContentsVar();
    const kv::DateTime now = kv::Clock::now();
    CString time;
    time.Format(L"%02d:%02d:%02d", now.hour, now.minute, now.second);
    if (time != lists.lastUpdate) {
        lists.lastUpdate = time;
        refresh(lists);
    }
    renumber(lists);
    std::wstring text = mVarForm.GetString();
    const std::wstring lowered = lower(text);
    const INT_PTR count = std::min(lists.vals.GetSize(), lists.vars.GetSize());
    for (INT_PTR i = 0; i < count; ++i) {
        const std::wstring token = lists.vars[i].GetString();
        for (size_t at = lowered.find(token); at != std::wstring::npos; at = lowered.find(token, at + token.size()))
            text.replace(at, token.size(), token);
    }
    for (INT_PTR i = 0; i < count; ++i) replaceAll(text, lists.vars[i].GetString(), lists.vals[i].GetString());
    result = text.c_str();
    return result.IsEmpty() ? 1 : 0;
}

KvDbMText* ZevaDbMText::plainCopy() const {
    auto* text = new KvDbMText;
    zeva::putOnLayer(text, layerId(), false);
    (void)text->setColor(color(), false);
    (void)text->setLinetype(linetypeId(), false);
    (void)text->setLineWeight(lineWeight(), false);
    (void)text->setLocation(location());
    (void)text->setNormal(normal());
    (void)text->setTextStyle(textStyle());
    (void)text->setAttachment(attachment());
    (void)text->setDirection(direction());
    (void)text->setFlowDirection(flowDirection());
    (void)text->setWidth(width());
    (void)text->setTextHeight(textHeight());
    (void)text->setRotation(rotation());
    (void)text->setContents(contents().c_str());
    return text;
}

bool ZevaDbMText::subWorldDraw(QelStreamKorv* draw) const {
    auto* self = const_cast<ZevaDbMText*>(this);
    if (provider() && !isWriteEnabled() && self->upgradeOpen() == Korv::eOk) {
        CString values;
        // The number of fields replaced: empty values are passed over below.
        (void)self->getContentsWithValues(values);
        // Empty values never replace contents that show something.
        if (!values.IsEmpty() && values.GetString() != contents()) {
            (void)self->setContents(values.GetString());
            self->recordGraphicsModified(true);
        }
        (void)self->downgradeOpen();
    }
    if (draw != nullptr) {
        std::unique_ptr<KvDbMText> plain(plainCopy());
        draw->stream(plain.get());
    }
    return true;
}

Korv::ErrorStatus ZevaDbMText::explode(KvArray<void*>& entitySet) const {
    assertReadEnabled();
    KvDbMText* text = plainCopy();
    const Korv::ErrorStatus es = text->setLineSpacing(lineSpacingStyle(), lineSpacingFactor());
    if (es == Korv::eOk) entitySet.append(text);
    else delete text;
    return es;
}

Korv::ErrorStatus ZevaDbMText::dwgOutFields(KvDbDwgFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = KvDbMText::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(kVersion);
    f->writeString(mVarForm.GetString());
    f->writeInt32(static_cast<Korv::Int32>(mSnapshot.GetSize()));
    for (INT_PTR i = 0; i < mSnapshot.GetSize(); ++i) f->writeString(mSnapshot[i].GetString());
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbMText::dwgInFields(KvDbDwgFiler* f) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = KvDbMText::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = f->readInt16(&version); es != Korv::eOk) return es;
    if (version >= 3) return Korv::eNewerVersion;
    ZevaDbVarsUtil::migrateVars(database());
    std::wstring text;
    f->readString(text);
    if (version >= 2) {
        Korv::Int32 n = 0;
        f->readInt32(&n);
        if (n < 0 || kvdbCheckCount(f, static_cast<uint64_t>(n), 1) != Korv::eOk) {
            f->setFilerStatus(Korv::eFileCorrupt);
            return f->filerStatus();
        }
        CStringArray snapshot;
        for (Korv::Int32 i = 0; i < n; ++i) {
            std::wstring element;
            f->readString(element);
            snapshot.Add(element.c_str());
        }
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        mSnapshot.Copy(snapshot);
    }
    mVarForm = text.c_str();
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbMText::dxfOutFields(KvDbDxfFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = KvDbMText::dxfOutFields(f); es != Korv::eOk && es != Korv::eNotApplicable) return es;
    f->writeSubclass(L"ZevaDbMText");
    if (f->filerType() != KvDb::kBagFiler) f->writeInt(170, kVersion);
    return f->filerStatus();
}

Korv::ErrorStatus ZevaDbMText::dxfInFields(KvDbDxfFiler* f) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = KvDbMText::dxfInFields(f); es != Korv::eOk && es != Korv::eNotApplicable) return es;
    if (f->atSubclassData(L"ZevaDbMText")) {
        long long version = 0;
        if (Korv::ErrorStatus es = zu::dxfInVersionGroup(f, kVersion, version); es != Korv::eOk) return es;
    }
    ZevaDbVarsUtil::migrateVars(database());
    return f->filerStatus();
}

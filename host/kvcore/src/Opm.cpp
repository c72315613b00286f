#include "kvcore/KvOpm.h"
#include "kvcom/objbase.h"
#include "kvcom/olectl.h"

#include <algorithm>
#include <map>

#include "kvdb/KvDbAutomation.h"
#include "kvdb/KvDbObject.h"
#include "kvwin/locale.h"
#include "kvwin/modules.h"
#include "kvrx/KvRxObject.h"

const IID IID_IKvBaseObject = {0x5F3C54C0, 0x49E1, 0x11CF, {0x93, 0xD5, 0x08, 0x00, 0x09, 0x9E, 0xB3, 0xB7}};
const IID IID_IKvBaseObject2 = {0xADAAAEC4, 0xC7FE, 0x11D5, {0x8D, 0x60, 0x00, 0x10, 0x83, 0x02, 0x43, 0xCE}};
// Identifiers of our own palette interfaces.
const IID IID_IDynamicProperty2 = {0x6B8C5A10, 0x3D2E, 0x4F71, {0x9A, 0x11, 0x4B, 0x56, 0x0C, 0x21, 0x7E, 0x01}};
const IID IID_IDynamicEnumProperty = {0x6B8C5A10, 0x3D2E, 0x4F71, {0x9A, 0x11, 0x4B, 0x56, 0x0C, 0x21, 0x7E, 0x02}};
const IID IID_IKvPaletteSelection = {0x3E7D41A2, 0x6B0C, 0x4D5E, {0x8F, 0x21, 0x5A, 0x90, 0x14, 0x7C, 0xD2, 0x36}};
const IID IID_IQelWallJustification = {0xE8C6E401, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
const IID IID_IQelMemberJustification = {0xE8C6E501, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
const IID IID_IQelStairJustification = {0xE8C6E405, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
const IID IID_IDynamicDialogProperty = {0x6B8C5A10, 0x3D2E, 0x4F71, {0x9A, 0x11, 0x4B, 0x56, 0x0C, 0x21, 0x7E, 0x03}};
const IID IID_IKvPiCategorizeProperties = {
    0x6B8C5A10, 0x3D2E, 0x4F71, {0x9A, 0x11, 0x4B, 0x56, 0x0C, 0x21, 0x7E, 0x04}};
const IID IID_IKvDynamicPropertyDisplay = {
    0x6B8C5A11, 0x3D2E, 0x4F71, {0x9A, 0x11, 0x4B, 0x56, 0x0C, 0x21, 0x7E, 0x05}};
const IID IID_IKvDynamicPropertyUnspecified = {
    0x6B8C5A12, 0x3D2E, 0x4F71, {0x9A, 0x11, 0x4B, 0x56, 0x0C, 0x21, 0x7E, 0x06}};
const IID IID_IKvDynamicPropertyWeight = {0x6B8C5A13, 0x3D2E, 0x4F71, {0x9A, 0x11, 0x4B, 0x56, 0x0C, 0x21, 0x7E, 0x07}};

namespace kvopm {

namespace {

struct Attached {
    std::wstring className;
    IDynamicProperty2* property;
    std::wstring module; ///< file name of the library whose code the property is, "" for the host's
};

std::vector<Attached>& attached() {
    static auto* list = new std::vector<Attached>();
    return *list;
}

// The library a property's code lives in, found by its interface table: the file name alone,
// "" when no loaded library holds it.
std::wstring moduleOf(IDynamicProperty2* property) {
    HMODULE module = kvwin::moduleOfAddress(*reinterpret_cast<void* const*>(property));
    if (module == nullptr) return {};
    wchar_t path[1024] = {};
    const DWORD n = GetModuleFileNameW(module, path, static_cast<DWORD>(std::size(path)));
    std::wstring name(path, n);
    const size_t slash = name.find_last_of(L"/\\");
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

template <typename I>
I* queryOn(IUnknown* p, const IID& iid) {
    void* out = nullptr;
    if (!p || FAILED(p->QueryInterface(iid, &out))) return nullptr;
    return static_cast<I*>(out);
}

// Where a property's row stands: its category (none: -1, shown after every category), the
// category's weight as the property gives it and the property's own weight.
struct RowPlace {
    bool categorized = false;
    PROPCAT category = -1;
    long categoryWeight = 0;
    long weight = 0;
};

RowPlace placeOf(IDynamicProperty2* p) {
    RowPlace place;
    if (auto* cat = queryOn<IKvPiCategorizeProperties>(p, IID_IKvPiCategorizeProperties)) {
        PROPCAT c = -1;
        if (cat->MapPropertyToCategory(0, &c) == S_OK && c != -1) {
            place.categorized = true;
            place.category = c;
        }
        cat->Release();
    }
    if (auto* w = queryOn<IKvDynamicPropertyWeight>(p, IID_IKvDynamicPropertyWeight)) {
        long categoryWeight = 0, weight = 0;
        if (w->GetPaletteWeights(&categoryWeight, &weight) == S_OK) {
            place.categoryWeight = categoryWeight;
            place.weight = weight;
        }
        w->Release();
    }
    return place;
}

// The attached properties in the palette's order, as a user of the palette expects it: the
// categories by their weight (the lowest one of their rows gives, then by identifier), rows
// without a category after them; within a category the rows by weight; rows of equal weight by
// the file name of the library that attached them (case ignored, the host's own first), then in
// the order that library attached them. Nothing depends on the order plug-ins load in, which
// differs between sessions (one registered for start-up loads before the rest).
std::vector<const Attached*> ordered() {
    struct Row {
        const Attached* attached;
        RowPlace place;
        long categoryOrder = 0;
    };
    std::vector<Row> rows;
    std::map<PROPCAT, long> categoryOrder;
    for (const auto& a : attached()) {
        Row row{&a, placeOf(a.property)};
        if (row.place.categorized) {
            auto [it, fresh] = categoryOrder.emplace(row.place.category, row.place.categoryWeight);
            if (!fresh) it->second = std::min(it->second, row.place.categoryWeight);
        }
        rows.push_back(row);
    }
    for (auto& row : rows)
        if (row.place.categorized) row.categoryOrder = categoryOrder[row.place.category];
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.place.categorized != b.place.categorized) return a.place.categorized;
        if (a.place.categorized) {
            if (a.categoryOrder != b.categoryOrder) return a.categoryOrder < b.categoryOrder;
            if (a.place.category != b.place.category) return a.place.category < b.place.category;
        }
        if (a.place.weight != b.place.weight) return a.place.weight < b.place.weight;
        return _wcsicmp(a.attached->module.c_str(), b.attached->module.c_str()) < 0;
    });
    std::vector<const Attached*> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(row.attached);
    return out;
}

std::wstring bstrText(BSTR b) {
    std::wstring s = b ? std::wstring(b, SysStringLen(b)) : std::wstring();
    SysFreeString(b);
    return s;
}

std::wstring displayName(IDynamicProperty2* p) {
    BSTR name = nullptr;
    if (FAILED(p->GetDisplayName(&name))) return {};
    return bstrText(name);
}

} // namespace

// What the palette hands a property as "the object": the identifier of an
// object of a drawing, or an object held in memory.
class PaletteObject final : public IKvBaseObject, public IKvBaseObject2, private kvcom::RefCount {
public:
    PaletteObject(KvDbObjectId id, KvDbObject* memory) : mId(id), mMemory(memory) {}
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid == IID_IUnknown || riid == IID_IKvBaseObject) *out = static_cast<IKvBaseObject*>(this);
        else if (riid == IID_IKvBaseObject2) *out = static_cast<IKvBaseObject2*>(this);
        else if ((*out = justificationFor(riid)) != nullptr) return S_OK;
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT GetObjectId(KvDbObjectId* id) override {
        if (!id) return E_POINTER;
        *id = mId;
        return S_OK;
    }
    HRESULT GetMemoryObject(KvDbObject** object) override {
        if (!object) return E_POINTER;
        *object = mMemory;
        return S_OK;
    }
    HRESULT ReturnMemoryObject(KvDbObject*) override { return S_OK; }
    IUnknown* unknown() { return static_cast<IKvBaseObject*>(this); }

    // The run-time class names of the object and its parents, most derived first.
    std::vector<std::wstring> classChain() const {
        std::vector<std::wstring> names;
        KvRxClass* cls = nullptr;
        if (mMemory) {
            cls = mMemory->isA();
        } else {
            KvDbObjectPointer<KvDbObject> obj(mId, KvDb::kForRead);
            if (obj.openStatus() == Korv::eOk) cls = obj->isA();
        }
        for (; cls; cls = cls->myParent()) names.emplace_back(cls->name());
        return names;
    }

    // Runs `use` on the object open in `mode` (an object in memory as it is); false when it
    // does not open.
    template <typename F>
    bool withObject(KvDb::OpenMode mode, F use) const {
        if (mMemory) return use(mMemory);
        KvDbObjectPointer<KvDbObject> obj(mId, mode);
        return obj.openStatus() == Korv::eOk && use(obj.object());
    }

private:
    ~PaletteObject() override = default;
    // A registered automation interface of the object's class (with a reference), else null.
    void* justificationFor(REFIID riid);
    KvDbObjectId mId;
    KvDbObject* mMemory;
};

namespace {
// One registered justification interface over a palette object, which it keeps alive.
class PaletteJustification final : public IKvArchJustification, private kvcom::RefCount {
public:
    PaletteJustification(PaletteObject* object, const kvdb::AutomationLong* access) : mObject(object), mAccess(access) {
        mObject->AddRef();
    }
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid != IID_IUnknown) return mObject->QueryInterface(riid, out);
        *out = static_cast<IKvArchJustification*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT get_Justification(long* value) override {
        if (!value) return E_POINTER;
        return mObject->withObject(KvDb::kForRead, [&](KvDbObject* o) { return mAccess->get(o, *value); }) ? S_OK
                                                                                                           : E_FAIL;
    }
    HRESULT put_Justification(long value) override {
        return mObject->withObject(KvDb::kForWrite, [&](KvDbObject* o) { return mAccess->set(o, value); }) ? S_OK
                                                                                                           : E_FAIL;
    }

private:
    ~PaletteJustification() override { mObject->Release(); }
    PaletteObject* mObject;
    const kvdb::AutomationLong* mAccess;
};
} // namespace

void* PaletteObject::justificationFor(REFIID riid) {
    if (riid != IID_IQelWallJustification && riid != IID_IQelMemberJustification && riid != IID_IQelStairJustification)
        return nullptr;
    wchar_t text[40] = {};
    if (StringFromGUID2(riid, text, 40) == 0) return nullptr;
    const kvdb::AutomationLong* access = nullptr;
    (void)withObject(KvDb::kForRead, [&](KvDbObject* o) {
        access = kvdb::findAutomationLong(text, o);
        return true;
    });
    if (!access || !access->get || !access->set) return nullptr;
    return static_cast<IKvArchJustification*>(new PaletteJustification(this, access));
}

namespace {

bool sameValue(const VARIANT& a, const VARIANT& b) {
    if (a.vt == b.vt) return _variant_t(a) == b;
    // Values of different numeric types compare by number.
    VARIANT da, db;
    VariantInit(&da);
    VariantInit(&db);
    if (a.vt == VT_BSTR || b.vt == VT_BSTR) return false;
    if (FAILED(VariantChangeType(&da, &a, 0, VT_R8)) || FAILED(VariantChangeType(&db, &b, 0, VT_R8))) return false;
    return da.dblVal == db.dblVal;
}

} // namespace

bool addProperty(const wchar_t* className, IDynamicProperty2* property, LONG) {
    if (!className || !*className || !property) return false;
    property->AddRef();
    attached().push_back({className, property, moduleOf(property)});
    return true;
}

bool removeProperty(const wchar_t* className, IDynamicProperty2* property) {
    auto& list = attached();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->property == property && _wcsicmp(it->className.c_str(), className ? className : L"") == 0) {
            IDynamicProperty2* p = it->property;
            list.erase(it);
            p->Release();
            return true;
        }
    }
    return false;
}

void removeAllProperties() {
    auto list = std::move(attached());
    attached().clear();
    for (auto& a : list) a.property->Release();
}

std::vector<IDynamicProperty2*> propertiesOf(const wchar_t* className) {
    std::vector<std::wstring> chain;
    for (KvRxClass* cls = kvrxFindKvRxClass(className); cls; cls = cls->myParent()) chain.emplace_back(cls->name());
    if (chain.empty() && className) chain.emplace_back(className);
    std::vector<IDynamicProperty2*> out;
    for (const Attached* a : ordered())
        for (const auto& n : chain)
            if (_wcsicmp(a->className.c_str(), n.c_str()) == 0) {
                out.push_back(a->property);
                break;
            }
    return out;
}

const wchar_t* paletteStatusText(PaletteStatus status) {
    switch (status) {
    case PaletteStatus::kOk: return L"ok";
    case PaletteStatus::kUnknownProperty: return L"the selection has no such property";
    case PaletteStatus::kReadOnly: return L"the property is read-only";
    case PaletteStatus::kDisabled: return L"the property is disabled for the selected objects";
    case PaletteStatus::kWriteFailed: return L"the property refused the value";
    case PaletteStatus::kNoDialog: return L"the property has no dialog";
    }
    return L"?";
}

std::wstring PaletteValue::text() const {
    if (varies) return L"*VARIES*";
    if (value.vt == VT_EMPTY) return L"";
    if (value.vt == VT_DISPATCH) {
        // A picture row shows the picture's size.
        IPictureDisp* pic = nullptr;
        if (!value.pdispVal || FAILED(value.pdispVal->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(&pic))))
            return L"<object>";
        LONG w = 0, h = 0;
        (void)pic->get_Size(&w, &h); // a picture without bitmap reads 0 x 0
        pic->Release();
        return L"<picture " + std::to_wstring(w) + L" x " + std::to_wstring(h) + L">";
    }
    VARIANT t;
    VariantInit(&t);
    if (FAILED(VariantChangeType(&t, &value, VARIANT_ALPHABOOL, VT_BSTR))) return L"";
    std::wstring s = t.bstrVal ? t.bstrVal : L"";
    VariantClear(&t);
    return s;
}

// The palette's change sink: counts the changes properties report and answers the
// palette's selection.
class ChangeSink final : public IDynamicPropertyNotify2, public IKvPaletteSelection {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (riid == IID_IKvPaletteSelection) {
            *out = static_cast<IKvPaletteSelection*>(this);
            return S_OK;
        }
        if (riid != IID_IUnknown) return E_NOINTERFACE;
        *out = static_cast<IDynamicPropertyNotify2*>(this);
        return S_OK;
    }
    HRESULT GetCount(LONG* count) override {
        if (!count) return E_POINTER;
        *count = objects ? static_cast<LONG>(objects->size()) : 0;
        return S_OK;
    }
    HRESULT GetItem(LONG index, IUnknown** object) override;
    const std::vector<PaletteObject*>* objects = nullptr;
    ULONG AddRef() override { return 1; } // lives as long as the palette
    ULONG Release() override { return 1; }
    HRESULT OnChanged(IUnknown*) override {
        ++changes;
        return S_OK;
    }
    HRESULT GetCurrentSelectionSet(VARIANT* objects) override {
        if (!objects) return E_POINTER;
        VariantInit(objects);
        return S_OK;
    }
    int changes = 0;
};

struct Palette::Impl {
    std::vector<PaletteObject*> objects;
    ChangeSink sink;
    std::vector<IDynamicProperty2*> connected;

    void clear() {
        for (auto* o : objects) o->Release();
        objects.clear();
        for (auto* p : connected) {
            p->Disconnect();
            p->Release();
        }
        connected.clear();
    }

    // The properties every selected object has, in the palette's order.
    std::vector<IDynamicProperty2*> common() const {
        std::vector<IDynamicProperty2*> result;
        bool first = true;
        const std::vector<const Attached*> all = ordered();
        for (auto* o : objects) {
            std::vector<std::wstring> chain = o->classChain();
            std::vector<IDynamicProperty2*> mine;
            for (const Attached* a : all)
                for (const auto& n : chain)
                    if (_wcsicmp(a->className.c_str(), n.c_str()) == 0) {
                        if (std::find(mine.begin(), mine.end(), a->property) == mine.end()) mine.push_back(a->property);
                        break;
                    }
            if (first) {
                result = mine;
                first = false;
            } else {
                result.erase(std::remove_if(result.begin(), result.end(),
                                            [&](IDynamicProperty2* p) {
                                                return std::find(mine.begin(), mine.end(), p) == mine.end();
                                            }),
                             result.end());
            }
        }
        return result;
    }

    IDynamicProperty2* find(const std::wstring& name) const {
        for (auto* p : common())
            if (_wcsicmp(displayName(p).c_str(), name.c_str()) == 0) return p;
        return nullptr;
    }

    void connect() {
        for (auto* p : common()) {
            p->AddRef();
            connected.push_back(p);
            p->Connect(&sink);
        }
    }

    bool enabledFor(IDynamicProperty2* p, PaletteObject* o) const {
        BOOL enabled = TRUE;
        if (FAILED(p->IsPropertyEnabled(o->unknown(), &enabled))) return false;
        return enabled != FALSE;
    }
};

HRESULT ChangeSink::GetItem(LONG index, IUnknown** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!objects || index < 0 || static_cast<size_t>(index) >= objects->size()) return E_INVALIDARG;
    *object = (*objects)[static_cast<size_t>(index)]->unknown();
    (*object)->AddRef();
    return S_OK;
}

Palette::Palette() : mImpl(std::make_unique<Impl>()) { mImpl->sink.objects = &mImpl->objects; }
Palette::~Palette() { mImpl->clear(); }

void Palette::select(const std::vector<KvDbObjectId>& ids) {
    mImpl->clear();
    for (const auto& id : ids)
        if (!id.isNull()) mImpl->objects.push_back(new PaletteObject(id, nullptr));
    mImpl->connect();
}

void Palette::selectMemoryObjects(const std::vector<KvDbObject*>& objects) {
    mImpl->clear();
    for (auto* o : objects)
        if (o) mImpl->objects.push_back(new PaletteObject(KvDbObjectId(), o));
    mImpl->connect();
}

size_t Palette::selectionSize() const { return mImpl->objects.size(); }

std::vector<std::wstring> Palette::properties() const {
    std::vector<std::wstring> names;
    for (auto* p : mImpl->common()) names.push_back(displayName(p));
    return names;
}

std::vector<std::wstring> Palette::categories() const {
    std::vector<std::wstring> names;
    for (auto* p : mImpl->common()) {
        IKvPiCategorizeProperties* cat = queryOn<IKvPiCategorizeProperties>(p, IID_IKvPiCategorizeProperties);
        if (!cat) continue;
        PROPCAT c = 0;
        BSTR name = nullptr;
        if (SUCCEEDED(cat->MapPropertyToCategory(0, &c)) &&
            SUCCEEDED(cat->GetCategoryName(c, LOCALE_USER_DEFAULT, &name))) {
            std::wstring n = bstrText(name);
            if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
        }
        cat->Release();
    }
    return names;
}

PaletteValue Palette::value(const std::wstring& name) const {
    PaletteValue result;
    IDynamicProperty2* p = mImpl->find(name);
    if (!p) return result;
    bool first = true;
    for (auto* o : mImpl->objects) {
        _variant_t v;
        if (FAILED(p->GetCurrentValueData(o->unknown(), &v))) continue;
        if (first) {
            result.value = v;
            first = false;
        } else if (!sameValue(result.value, v)) {
            result.varies = true;
            result.value.Clear();
            break;
        }
    }
    return result;
}

bool Palette::isReadOnly(const std::wstring& name) const {
    IDynamicProperty2* p = mImpl->find(name);
    BOOL readOnly = FALSE;
    return p && SUCCEEDED(p->IsPropertyReadOnly(&readOnly)) && readOnly;
}

bool Palette::isEnabled(const std::wstring& name) const {
    IDynamicProperty2* p = mImpl->find(name);
    if (!p) return false;
    for (auto* o : mImpl->objects)
        if (!mImpl->enabledFor(p, o)) return false;
    return true;
}

PaletteStatus Palette::setValue(const std::wstring& name, const VARIANT& value) {
    IDynamicProperty2* p = mImpl->find(name);
    if (!p) return PaletteStatus::kUnknownProperty;
    BOOL readOnly = FALSE;
    if (FAILED(p->IsPropertyReadOnly(&readOnly)) || readOnly) return PaletteStatus::kReadOnly;
    bool any = false;
    for (auto* o : mImpl->objects) {
        if (!mImpl->enabledFor(p, o)) continue;
        any = true;
        if (FAILED(p->SetCurrentValueData(o->unknown(), value))) return PaletteStatus::kWriteFailed;
    }
    return any ? PaletteStatus::kOk : PaletteStatus::kDisabled;
}

std::vector<std::pair<std::wstring, _variant_t>> Palette::enumValues(const std::wstring& name) const {
    std::vector<std::pair<std::wstring, _variant_t>> out;
    IDynamicProperty2* p = mImpl->find(name);
    IDynamicEnumProperty* e = queryOn<IDynamicEnumProperty>(p, IID_IDynamicEnumProperty);
    if (!e) return out;
    LONG n = 0;
    if (SUCCEEDED(e->GetNumPropertyValues(&n)))
        for (LONG i = 0; i < n; ++i) {
            BSTR label = nullptr;
            _variant_t data;
            if (FAILED(e->GetPropValueName(i, &label))) continue;
            std::wstring text = bstrText(label);
            if (FAILED(e->GetPropValueData(i, &data))) continue;
            out.emplace_back(text, data);
        }
    e->Release();
    return out;
}

PaletteStatus Palette::openDialog(const std::wstring& name) {
    IDynamicProperty2* p = mImpl->find(name);
    if (!p) return PaletteStatus::kUnknownProperty;
    IDynamicDialogProperty* d = queryOn<IDynamicDialogProperty>(p, IID_IDynamicDialogProperty);
    if (!d) return PaletteStatus::kNoDialog;
    HRESULT hr = S_OK;
    for (auto* o : mImpl->objects) {
        hr = d->OpenDialog(o->unknown());
        break; // the palette opens the dialog once, for the first object
    }
    d->Release();
    return SUCCEEDED(hr) ? PaletteStatus::kOk : PaletteStatus::kWriteFailed;
}

int Palette::changeNotifications() const { return mImpl->sink.changes; }

Palette::Display Palette::display(const std::wstring& name) const {
    Display d;
    IDynamicProperty2* p = mImpl->find(name);
    if (!p) return d;
    VARIANT id;
    VariantInit(&id);
    if (auto* disp = queryOn<IKvDynamicPropertyDisplay>(p, IID_IKvDynamicPropertyDisplay)) {
        BSTR progId = nullptr;
        if (disp->GetCustomPropertyCtrl(id, 0, &progId) == S_OK && progId) d.progId = progId;
        if (progId) SysFreeString(progId);
        VARIANT_BOOL full = VARIANT_FALSE;
        DWORD rows = 1;
        if (disp->IsFullView(id, &full, &rows) == S_OK) {
            d.fullView = full != VARIANT_FALSE;
            d.rows = rows;
        }
        disp->Release();
    }
    if (auto* un = queryOn<IKvDynamicPropertyUnspecified>(p, IID_IKvDynamicPropertyUnspecified)) {
        VARIANT_BOOL allowed = VARIANT_TRUE;
        if (un->IsUnspecifiedAllowed(id, &allowed) == S_OK) d.unspecifiedAllowed = allowed != VARIANT_FALSE;
        un->Release();
    }
    return d;
}

Palette& hostPalette() {
    static auto* palette = new Palette();
    return *palette;
}

} // namespace kvopm

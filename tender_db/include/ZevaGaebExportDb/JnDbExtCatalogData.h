#pragma once
/// \file One entry of a catalogue tree: a group or a position (bill item or material)
/// with its texts, price, formula, plies, codes and state, and the linked copies that
/// stand for the same assigned material elsewhere.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbDataPlies.h"
#include "ZevaGaebExportDb/JnDbMatId.h"
#include "ZevaGaebExportDb/JnDbTreeItem.h"
#include "kvbase/ErrorStatus.h"
#include "kvcom/comdef.h"

/// One member that can be read and written generically: its display name, whether its
/// values are names from a fixed list, its value kind (0 integer, 1 real, 2 text) and the
/// resource identifier of its display name.
struct ZEVA_GAEBDB_API Jn_String_Bool_Int_Long {
    CString mString;
    bool mBool = false;
    int mInt = 0;
    long mLong = 0;
};

class ZEVA_GAEBDB_API JnDbExtCatalogData : public JnDbTreeItem {
public:
    enum CatalogType { kNone = -1, kDBD = 0, kSIRADOS = 1, kHBO = 2 };
    enum State {
        kUnset = -1,
        kCatalog = 0,
        kChanged = 1,
        kOwn = 2,
        kOverriddenType0 = 3,
        kOverriddenType1 = 4,
        kOwnOverriddenType0 = 5,
        kOwnOverriddenType1 = 6
    };
    enum Member {
        kName = 0,
        kDescription,
        kDINCode,
        kWPSource,
        kCatalogName,
        kStateName,
        kPrice,
        kCurrency,
        kFormula,
        kQuantityUnit,
        kPliesText,
        kUICode,
        kMemberCount
    };

    JnDbExtCatalogData() = default;
    /// Copies every field; the copy joins the source's linked copies (each of them lists it).
    JnDbExtCatalogData(const JnDbExtCatalogData& o);
    /// Takes over the fields and the links of `o` (its partners now list this node).
    JnDbExtCatalogData(JnDbExtCatalogData&& o) noexcept;
    /// Copies `o` into this node and passes the value on to the linked copies, unless
    /// `o` is one of them; the node keeps its own links.
    JnDbExtCatalogData& operator=(const JnDbExtCatalogData& o);
    /// The move of an array element: this node leaves its partners and takes over `o`'s place.
    JnDbExtCatalogData& operator=(JnDbExtCatalogData&& o) noexcept;
    /// Leaves the lists of the linked copies.
    ~JnDbExtCatalogData() override;

    static bool isValidExtCatalog(int type) { return type >= 0 && type <= 2; }

    /// Every field but the links back to the values of a new node.
    void reset();

    // ---- accessors (the setters marked linked also write every linked copy) ----
    int getCatalogType() const { return mCatalogType; }
    void setCatalogType(int type);
    const CString& getName() const { return mName; }
    void setName(const wchar_t* text);
    const CString& getDescription() const { return mDescription; }
    void setDescription(const wchar_t* text);
    const CString& getCurrency() const { return mCurrency; }
    void setCurrency(const wchar_t* text);
    const CString& getQuantityUnit() const { return mQuantityUnit; }
    void setQuantityUnit(const wchar_t* text);
    double getPrice() const { return mPrice; }
    void setPrice(double value);
    const JnDbDataPlies& getPlies() const { return mPlies; }
    JnDbDataPlies& getPlies() { return mPlies; }
    void setPlies(const JnDbDataPlies& plies);
    const CString& getFormula() const { return mFormula; }
    void setFormula(const wchar_t* text);
    const JnDbDataParameters& getFormParams() const { return mFormParams; }
    JnDbDataParameters& getFormParams() { return mFormParams; }
    void setFormParams(const JnDbDataParameters& params);
    double getQuantity() const { return mQuantity; }
    void setQuantity(double value);
    const JnDbMatId& getMatId() const { return mMatId; }
    void setMatId(const JnDbMatId& key);
    const CString& getCode() const { return mMatId.getCode(); }
    /// Not linked.
    void setCode(const wchar_t* text) { mMatId.setCode(text); }
    const CString& getWPSource() const { return mWPSource; }
    void setWPSource(const wchar_t* text);
    int getState() const { return mState; }
    void setState(int state);
    const CString& getInternalCode() const { return mInternalCode; }
    void setInternalCode(const wchar_t* text);
    int getDINCode() const { return mDINCode; }
    void setDINCode(int value);
    const CString& getUICode() const { return mUICode; }
    void setUICode(const wchar_t* text);
    const CString& getExtraCode() const { return mExtraCode; }
    void setExtraCode(const wchar_t* text);

    // ---- linked copies ----
    const QzArray<JnDbExtCatalogData*>& getAliases() const { return mAliases; }
    /// Links this node and `other` both ways (nothing for itself or a null node).
    void addAlias(JnDbExtCatalogData* other);
    /// Unlinks this node from all its partners.
    void clearAliases();

    /// Appends `text`, then "\r\n" (`newLine`) or ","; not linked. Null adds nothing.
    void addDescription(const wchar_t* text, bool newLine);
    /// Brings the four codes in line after an older filed form or property-set data.
    void switchCodes(bool toCode);
    /// Converts the price to `currency` and sets the state; false when the currency is
    /// already `currency` or no rate is known for one of the two (nothing changes then).
    bool convertCurrencyTo(const wchar_t* currency, int state);
    bool hasDifferentCurrency(const wchar_t* currency) const;
    /// Stores `state` (not linked), own positions counting as 5 or 6 for 3 and 4.
    void setOverride(int state);
    /// Whether the node is overridden in the sense of `state` (1, 3 or 4); changes nothing.
    bool checkAndSetOverride(int state) const;
    /// The work-position source as HTML lines for the user interface; `lastElement`
    /// receives the part after the last backslash.
    bool formatWPPath(CString& display, CString& lastElement) const;

    [[nodiscard]] Korv::ErrorStatus getMember(int member, _variant_t& value, Jn_String_Bool_Int_Long& data) const;
    [[nodiscard]] Korv::ErrorStatus setMember(int member, const _variant_t& value);
    [[nodiscard]] Korv::ErrorStatus setMember(const wchar_t* name, const _variant_t& value);
    [[nodiscard]] static Korv::ErrorStatus getMemberData(int member, Jn_String_Bool_Int_Long& data);
    /// The state's display name; null outside 0..6.
    static const wchar_t* getStateName(int state);
    /// The state whose name equals `name` (6 down to 0); -1 for null or no match.
    static int getStateFromName(const wchar_t* name);
    /// Whether a node of `list` agrees with `node` in its catalogue fields.
    static bool containsMat(const JnDbExtCatalogData& node, const QzArray<JnDbExtCatalogData*>& list);

    bool operator==(const JnDbExtCatalogData& o) const;
    bool operator!=(const JnDbExtCatalogData& o) const { return !(*this == o); }
    bool operator<(const JnDbExtCatalogData& o) const;
    bool operator>(const JnDbExtCatalogData& o) const;

    // ---- tree item slots of a position ----
    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool flag) override;
    int calculateSelectedChildNumber(bool prune, bool updateSelf) override;
    using JnDbTreeItem::setStatus;
    int calculateSelectedChildNumber(bool updateSelf) { return calculateSelectedChildNumber(false, updateSelf); }

private:
    /// Copies every field but the links.
    void copyFields(const JnDbExtCatalogData& o);
    void moveFields(JnDbExtCatalogData& o);
    /// Replaces `from` by this node in the partners' lists and takes `from`'s list.
    void takeLinks(JnDbExtCatalogData& from);
    void removeAlias(const JnDbExtCatalogData* other);
    template <class F>
    void linked(F&& apply) {
        for (INT_PTR i = 0; i < mAliases.GetSize(); ++i)
            if (mAliases[i] != nullptr) apply(*mAliases[i]);
        apply(*this);
    }

    int mCatalogType = kNone;
    CString mName;
    CString mDescription;
    CString mCurrency;
    CString mQuantityUnit;
    double mPrice = 0.0;
    JnDbDataPlies mPlies;
    CString mFormula;
    JnDbDataParameters mFormParams;
    double mQuantity = 0.0;
    JnDbMatId mMatId;
    CString mWPSource;
    int mState = kUnset;
    CString mInternalCode;
    int mDINCode = 0;
    CString mUICode;
    CString mExtraCode;
    QzArray<JnDbExtCatalogData*> mAliases;
};

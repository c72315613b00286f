#pragma once
/// \file The catalogue tree: an entry that holds child entries. Every entry of a tree
/// is a JnDbExtCatalogDataGroup; its type decides whether it is a position (0), a group
/// (1) or unset (-1). Edit operations (copy, cut, paste, delete, new) work on the ticked
/// entries and keep the groups within 10 levels below the root.
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"

class KvDbDwgFiler;

class ZEVA_GAEBDB_API JnDbExtCatalogDataGroup : public JnDbExtCatalogData {
public:
    enum Type { kUnsetType = -1, kPosition = 0, kGroup = 1 };
    enum MaterialOperation { kCopy = 0, kCut, kPasteAsPositions, kPaste, kDelete, kNewPosition, kNewGroup };
    /// Deepest group level below the root that the edit operations allow.
    static constexpr int kMaxLevel = 10;
    /// Deepest nesting a filed tree may have when it is read back.
    static constexpr int kMaxFiledDepth = 64;

    JnDbExtCatalogDataGroup() = default;
    JnDbExtCatalogDataGroup(const JnDbExtCatalogDataGroup&) = default;
    JnDbExtCatalogDataGroup(JnDbExtCatalogDataGroup&&) noexcept = default;
    /// Deep copy: node data, type and all children.
    JnDbExtCatalogDataGroup& operator=(const JnDbExtCatalogDataGroup& o);
    JnDbExtCatalogDataGroup& operator=(JnDbExtCatalogDataGroup&& o) noexcept;
    /// Copies the node data only; the children are removed, the type kept.
    JnDbExtCatalogDataGroup& operator=(const JnDbExtCatalogData& node);
    ~JnDbExtCatalogDataGroup() override;

    int getType() const { return mType; }
    void setType(int type) { mType = type; }
    void reset();

    const QzArray<JnDbExtCatalogDataGroup>& getChilds() const { return mChilds; }
    QzArray<JnDbExtCatalogDataGroup>& getChilds() { return mChilds; }

    [[nodiscard]] Korv::ErrorStatus doOperation(int operation, const wchar_t* name);
    [[nodiscard]] Korv::ErrorStatus checkOperations(QzArray<int>& result);
    [[nodiscard]] Korv::ErrorStatus getMaterialsByStatus(int status, QzArray<JnDbExtCatalogData>& list);
    [[nodiscard]] Korv::ErrorStatus getStatusFromGroup(const JnDbExtCatalogDataGroup& source);
    JnDbExtCatalogDataGroup* getParrent(const JnDbExtCatalogData* node);
    bool hasMaterials() const;
    bool hasDifferentCurrency(const wchar_t* currency) const;
    bool convertCurrencyTo(const wchar_t* currency);
    bool checkAndSetOverride();
    void setOverride();
    void generateInternalCode(bool setCode);
    void ensureUniqueName(JnDbExtCatalogDataGroup& entry, int skipIndex) const;
    void computeWPSource(const wchar_t* text);
    void colectParams(JnDbDataParameters& parameters) const;
    void setParamValues(const JnDbDataParameters& parameters);
    [[nodiscard]] Korv::ErrorStatus addMaterialsFromExternalCatalog(JnDbExtCatalogDataGroup& source);

    static void insertWPSorted(const JnDbExtCatalogData& node, QzArray<JnDbExtCatalogData>& list);
    static void sort(QzArray<JnDbExtCatalogData>& list);

    // ---- filed form (version 12 written; 6 to 12 read) ----
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer, short version) const;
    /// Stops at the first failing read and returns its status; the tree is then reset.
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, short version);

    void setStatus(Status status, bool on, bool recurse) override;
    void switchStatus(Status from, Status to, bool recurse) override;
    int calculateChildNumber(bool flag) override;
    int calculateSelectedChildNumber(bool prune, bool updateSelf) override;
    using JnDbExtCatalogData::calculateSelectedChildNumber;
    using JnDbExtCatalogData::setStatus;

    /// Whether the clipboard was filled by a copy (true) or a cut.
    static bool mbCopy;
    /// The module-wide clipboard (tests and the user interface read it).
    static JnDbExtCatalogDataGroup& clipboard() { return getClipboard(); }

private:
    static JnDbExtCatalogDataGroup& getClipboard();
    bool isGroup() const { return mType == kGroup; }
    [[nodiscard]] Korv::ErrorStatus doCopy(bool copy);
    [[nodiscard]] Korv::ErrorStatus doPaste(bool asPositions);
    [[nodiscard]] Korv::ErrorStatus doDelete();
    [[nodiscard]] Korv::ErrorStatus doNew(bool position, const wchar_t* name);
    void getGroupSelection(JnDbExtCatalogDataGroup*& group, int& index, int& count, int& level, int depth = 0);
    void getMaxSubLevel(int level, int& maximum) const;
    void removeUnselectedChilds(bool keepAll);
    [[nodiscard]] Korv::ErrorStatus addMaterialsWithCriteria(JnDbExtCatalogDataGroup& source);
    [[nodiscard]] Korv::ErrorStatus readEntry(KvDbDwgFiler* filer, short version, int depth);

    QzArray<JnDbExtCatalogDataGroup> mChilds;
    int mType = kUnsetType;
};

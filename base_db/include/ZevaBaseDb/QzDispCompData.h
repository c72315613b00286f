#pragma once
/// \file Display-component data records: detached copies of the host's display
/// components (line work, hatches, custom blocks, muntins) that dialogs edit and
/// write back with setDispComp. Each record mirrors one host component class and
/// carries its type code.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeVector3d.h"
#include "qelbase/QelRmCString.h"

class QelDispComp;
class QelDispCompEnt;
class QelDispCompHatch;
class QelCustomOpeningBlock;
class QelCustomOpenFillerBlock;
class QelCustomWindowBlock;
class QelWindowMuntinsBlock;
class QelCustomMemberBlock;

class ZEVA_BASEDB_API QzDispCompData {
public:
    enum Type : int {
        kDispComp = 0,
        kDispCompEnt = 1,
        kDispCompHatch = 2,
        kCustomOpeningBlock = 3,
        kCustomOpenFillerBlock = 4,
        kCustomWindowBlock = 5,
        kWindowMuntinsBlock = 6,
        kCustomMemberBlock = 7,
    };
    explicit QzDispCompData(const wchar_t* name = nullptr);
    QzDispCompData(const QzDispCompData& other);
    virtual ~QzDispCompData();
    virtual QzDispCompData* clone() const;
    /// Writes the record into a host component; the record is unchanged.
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(QelDispComp& comp) const;
    /// Reads a host component; the name stays.
    virtual QzDispCompData& operator=(const QelDispComp& comp);
    /// Copies everything, the name and the type code included.
    virtual QzDispCompData& operator=(const QzDispCompData& other);

    Type compType() const { return mType; }
    /// Null when the record has no name.
    const wchar_t* name() const { return mName; }
    void setName(const wchar_t* name);
    bool isByStyle() const { return mFlag1; }
    void setIsByStyle(bool on) { mFlag1 = on; }
    bool isLocked() const { return mFlag2; }
    void setIsLocked(bool on) { mFlag2 = on; }

protected:
    QzDispCompData(const wchar_t* name, Type type);
    void setType(Type type) { mType = type; }

private:
    wchar_t* mName = nullptr;
    bool mFlag1 = false, mFlag2 = false;
    Type mType = kDispComp;
};

class ZEVA_BASEDB_API QzDispCompEntData : public QzDispCompData {
public:
    explicit QzDispCompEntData(const wchar_t* name = nullptr);
    QzDispCompEntData(const QzDispCompEntData& other);
    QzDispCompData* clone() const override;
    using QzDispCompData::operator=;
    using QzDispCompData::setDispComp;
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(QelDispCompEnt& comp) const;
    virtual QzDispCompEntData& operator=(const QelDispCompEnt& comp);
    virtual QzDispCompEntData& operator=(const QzDispCompEntData& other);
    /// Layer, colours, linetype, visibility, lineweight and material flags equal,
    /// linetype scales within 1e-6; names, base flags and derived fields not compared.
    virtual bool operator==(const QzDispCompEntData& other) const;

    KvDbObjectId layer;
    unsigned short colorIndex = 0;
    KvCmColor color = byBlock();
    KvDbObjectId linetype;
    bool visible = true;
    int lineweight = -2;
    double linetypeScale = 1.0;
    bool byMaterialAllowed = false;
    bool byMaterial = false;

protected:
    QzDispCompEntData(const wchar_t* name, Type type);

private:
    static KvCmColor byBlock();
    void copyEnt(const QzDispCompEntData& other);
};

class ZEVA_BASEDB_API QzDispCompHatchData : public QzDispCompEntData {
public:
    explicit QzDispCompHatchData(const wchar_t* name = nullptr);
    QzDispCompHatchData(const QzDispCompHatchData& other);
    QzDispCompData* clone() const override;
    using QzDispCompEntData::operator=;
    using QzDispCompEntData::setDispComp;
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(QelDispCompHatch& comp) const;
    virtual QzDispCompHatchData& operator=(const QelDispCompHatch& comp);
    virtual QzDispCompHatchData& operator=(const QzDispCompHatchData& other);
    /// The display labels of solid fill, user-defined single and double hatches.
    static CString solidFillLabel();
    static CString userDefinedLabel();
    static CString userDefinedDoubleLabel();

    int patternType = 1;
    QelRmCString patternName;
    double scale = 1.0;
    double angle = 0.0;
    bool hatchSwitch = false;
    double spacing = 1.0;
    bool doubleHatch = false;
};

class ZEVA_BASEDB_API QzDispCompCustomOpeningBlockData : public QzDispCompEntData {
public:
    explicit QzDispCompCustomOpeningBlockData(const wchar_t* name = nullptr);
    QzDispCompCustomOpeningBlockData(const QzDispCompCustomOpeningBlockData& other);
    QzDispCompData* clone() const override;
    using QzDispCompEntData::operator=;
    using QzDispCompEntData::setDispComp;
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(QelCustomOpeningBlock& comp) const;
    virtual QzDispCompCustomOpeningBlockData& operator=(const QelCustomOpeningBlock& comp);
    virtual QzDispCompCustomOpeningBlockData& operator=(const QzDispCompCustomOpeningBlockData& other);

    KvDbObjectId block;
    bool flags[7] = {false, false, false, false, false, false, false};
    int values[3] = {2, 2, 7};
    KvGeVector3d vector{0, 0, 0};

protected:
    QzDispCompCustomOpeningBlockData(const wchar_t* name, Type type);
};

class ZEVA_BASEDB_API QzDispCompCustomOpenFillerBlockData : public QzDispCompCustomOpeningBlockData {
public:
    explicit QzDispCompCustomOpenFillerBlockData(const wchar_t* name = nullptr);
    QzDispCompCustomOpenFillerBlockData(const QzDispCompCustomOpenFillerBlockData& other);
    QzDispCompData* clone() const override;
    using QzDispCompCustomOpeningBlockData::operator=;
    using QzDispCompCustomOpeningBlockData::setDispComp;
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(QelCustomOpenFillerBlock& comp) const;
    virtual QzDispCompCustomOpenFillerBlockData& operator=(const QelCustomOpenFillerBlock& comp);
    virtual QzDispCompCustomOpenFillerBlockData& operator=(const QzDispCompCustomOpenFillerBlockData& other);

    int fillerValue = 1;
};

class ZEVA_BASEDB_API QzDispCompCustomWindowBlockData : public QzDispCompCustomOpeningBlockData {
public:
    explicit QzDispCompCustomWindowBlockData(const wchar_t* name = nullptr);
    QzDispCompCustomWindowBlockData(const QzDispCompCustomWindowBlockData& other);
    QzDispCompData* clone() const override;
    using QzDispCompCustomOpeningBlockData::operator=;
    using QzDispCompCustomOpeningBlockData::setDispComp;
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(QelCustomWindowBlock& comp) const;
    virtual QzDispCompCustomWindowBlockData& operator=(const QelCustomWindowBlock& comp);
    virtual QzDispCompCustomWindowBlockData& operator=(const QzDispCompCustomWindowBlockData& other);

    int windowValue = 1;
    bool windowFlag = false;
    /// How the block is bound to the window's panes (the host block's pane mode; 4 binds it to
    /// pane `placementCount`) and that pane's number.
    int placementMode = 1;
    unsigned char placementCount = 0;
};

class ZEVA_BASEDB_API QzDispCompWindowMuntinsBlockData : public QzDispCompEntData {
public:
    explicit QzDispCompWindowMuntinsBlockData(const wchar_t* name = nullptr);
    QzDispCompWindowMuntinsBlockData(const QzDispCompWindowMuntinsBlockData& other);
    ~QzDispCompWindowMuntinsBlockData() override;
    QzDispCompData* clone() const override;
    using QzDispCompEntData::operator=;
    using QzDispCompEntData::setDispComp;
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(QelWindowMuntinsBlock& comp) const;
    virtual QzDispCompWindowMuntinsBlockData& operator=(const QelWindowMuntinsBlock& comp);
    virtual QzDispCompWindowMuntinsBlockData& operator=(const QzDispCompWindowMuntinsBlockData& other);
    const wchar_t* blockName() const { return mBlockName; }
    void setBlockName(const wchar_t* name);

    int patternMode = 0;    // 0 top-pane pattern, 1 lites pattern, 2 lites pattern with a count
    int topPanePattern = 0; // a QelWindowMuntinsBlock::WindowTopPaneLitesPattern
    int litesPattern = 0;   // a QelMuntinsBlock::LitesPattern
    int hubStyle = 0;       // a QelMuntinsBlock::HubStyle
    unsigned char patternCount = 0;
    unsigned char litesCountA = 0;
    unsigned char litesCountB = 0;
    unsigned char topPaneCount = 0;
    double muntinWidth = 0.0;
    double muntinDepth = 0.0;
    bool firstOption = false, secondOption = false;
    double muntinRadius = 0.0;

private:
    wchar_t* mBlockName = nullptr;
};

class ZEVA_BASEDB_API QzDispCompCustomMemberBlockData : public QzDispCompEntData {
public:
    explicit QzDispCompCustomMemberBlockData(const wchar_t* name = nullptr);
    QzDispCompCustomMemberBlockData(const QzDispCompCustomMemberBlockData& other);
    QzDispCompData* clone() const override;
    using QzDispCompEntData::operator=;
    using QzDispCompEntData::setDispComp;
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(QelCustomMemberBlock& comp) const;
    virtual QzDispCompCustomMemberBlockData& operator=(const QelCustomMemberBlock& comp);
    virtual QzDispCompCustomMemberBlockData& operator=(const QzDispCompCustomMemberBlockData& other);

    KvDbObjectId block;
    bool flags[4] = {false, false, false, false};
    int intValue = 0;
    double reals[3] = {0.0, 0.0, 0.0};
    int enumValue = 2;
    KvGeVector3d vector{0, 0, 0};
};

/// A non-owning handle to an entity record; whoever filled it deletes the record.
class ZEVA_BASEDB_API QzDispCompEntDataPtr {
public:
    explicit QzDispCompEntDataPtr(QzDispCompEntData* p = nullptr) : mPtr(p) {}
    QzDispCompEntDataPtr(const QzDispCompEntDataPtr&) = default;
    QzDispCompEntDataPtr& operator=(const QzDispCompEntDataPtr&) = default;
    ~QzDispCompEntDataPtr() { mPtr = nullptr; }
    QzDispCompEntData* get() const { return mPtr; }
    QzDispCompEntData* operator->() const { return mPtr; }

private:
    QzDispCompEntData* mPtr;
};

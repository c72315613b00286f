#pragma once
/// \file Attribute definitions (texts in a block that ask for a value when the
/// block is placed) and attributes (the values a block reference carries).
///
/// Both are texts: the definition's text is the default value, the attribute's
/// text its value. Attributes belong to a block reference (appendAttribute) and
/// travel with it: filed, copied, moved and erased together.
#include <string>

#include "kvdb/KvDbEntity.h"

class KV_EXPORT KvDbAttributeDefinition : public KvDbText {
public:
    KV_DECLARE_MEMBERS(KvDbAttributeDefinition);
    KvDbAttributeDefinition();
    /// A definition at the point; `text` is the default value.
    KvDbAttributeDefinition(const KvGePoint3d& position, const wchar_t* text, const wchar_t* tag, const wchar_t* prompt,
                            KvDbObjectId style = KvDbObjectId());
    ~KvDbAttributeDefinition() override;
    const wchar_t* tagConst() const {
        assertReadEnabled();
        return mTag.c_str();
    }
    /// A new copy the caller releases with kvutDelString.
    wchar_t* tag() const;
    /// 3 for an empty tag or one with a space; tags are kept in capitals.
    [[nodiscard]] Korv::ErrorStatus setTag(const wchar_t* tag);
    const wchar_t* promptConst() const {
        assertReadEnabled();
        return mPrompt.c_str();
    }
    /// A new copy the caller releases with kvutDelString.
    wchar_t* prompt() const;
    [[nodiscard]] Korv::ErrorStatus setPrompt(const wchar_t* prompt);
    /// A constant definition gives every reference the same text and makes no attribute.
    bool isConstant() const {
        assertReadEnabled();
        return mConstant;
    }
    [[nodiscard]] Korv::ErrorStatus setConstant(bool constant);
    bool isInvisible() const {
        assertReadEnabled();
        return mInvisible;
    }
    [[nodiscard]] Korv::ErrorStatus setInvisible(bool invisible);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mTag, mPrompt;
    bool mConstant = false, mInvisible = false;
};

class KV_EXPORT KvDbAttribute : public KvDbText {
public:
    KV_DECLARE_MEMBERS(KvDbAttribute);
    KvDbAttribute();
    KvDbAttribute(const KvGePoint3d& position, const wchar_t* text, const wchar_t* tag,
                  KvDbObjectId style = KvDbObjectId());
    ~KvDbAttribute() override;
    const wchar_t* tagConst() const {
        assertReadEnabled();
        return mTag.c_str();
    }
    /// A new copy the caller releases with kvutDelString.
    wchar_t* tag() const;
    /// 3 for an empty tag or one with a space; tags are kept in capitals.
    [[nodiscard]] Korv::ErrorStatus setTag(const wchar_t* tag);
    bool isInvisible() const {
        assertReadEnabled();
        return mInvisible;
    }
    [[nodiscard]] Korv::ErrorStatus setInvisible(bool invisible);
    /// Takes tag, default text, text properties and position from a definition,
    /// the position carried by `blockToWorld` (the reference's block transform).
    [[nodiscard]] Korv::ErrorStatus setAttributeFromBlock(const KvDbAttributeDefinition* definition,
                                                          const KvGeMatrix3d& blockToWorld);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mTag;
    bool mInvisible = false;
};

#pragma once
/// \file Multi-view blocks: a definition (a style record of "QEL_MVBLOCK_DEFS"
/// naming one drawing block per view) and its references, placed at a location
/// with a rotation and scale factors.
///
/// A reference keeps one attribute container per view block of its definition;
/// each entry pairs a tag and a prompt with the attribute (a text the reference
/// owns and files with itself). createAttributes fills the containers from the
/// attribute definitions of the view blocks. The reference's definition is its
/// style (styleId); notes are the framework's object notes (QelObjectNotes.h).
#include <memory>
#include <string>
#include <vector>

#include "kvge/KvGeScale3d.h"
#include "qelarch/QelDbStyles.h"

class KvDbAttribute;

class KV_EXPORT QelDbMvBlockDef : public QelDbStyle {
public:
    KV_DECLARE_MEMBERS(QelDbMvBlockDef);
    QelDbMvBlockDef();
    ~QelDbMvBlockDef() override;

    /// One drawing block per view, in order ("Plan", "Model" ... as the user names them).
    struct ViewBlock {
        std::wstring view;
        KvDbObjectId block;
    };
    int numViewBlocks() const {
        assertReadEnabled();
        return static_cast<int>(mViews.size());
    }
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus getViewBlock(int index, std::wstring& view, KvDbObjectId& block) const;
    /// Appends a view block; its index goes to `index`. 3 for a null block.
    [[nodiscard]] Korv::ErrorStatus addViewBlock(const wchar_t* view, KvDbObjectId block, int* index = nullptr);
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus removeViewBlockAt(int index);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<ViewBlock> mViews;
};

class KV_EXPORT QelDbMvBlockRef : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbMvBlockRef);
    QelDbMvBlockRef();
    ~QelDbMvBlockRef() override;

    /// The definition (a QelDbMvBlockDef); the same as styleId.
    KvDbObjectId definitionId() const { return styleId(); }
    [[nodiscard]] Korv::ErrorStatus setDefinitionId(KvDbObjectId definition) { return setStyleId(definition); }
    /// Rotation about the coordinate system's Z, radians, from its X axis.
    double rotation() const;
    /// Turns the coordinate system about its Z axis at the location. 3 for a non-finite angle.
    [[nodiscard]] Korv::ErrorStatus setRotation(double radians);
    KvGeScale3d scaleFactors() const {
        assertReadEnabled();
        return mScale;
    }
    /// 3 for a factor that is 0 or not finite.
    [[nodiscard]] Korv::ErrorStatus setScaleFactors(const KvGeScale3d& scale);
    /// Block coordinates to world: the coordinate system times the scaling.
    KvGeMatrix3d blockTransform() const;

    /// Whether the reference carries attributes (set when attributes are added).
    bool hasAttributes() const {
        assertReadEnabled();
        return mHasAttributes;
    }
    [[nodiscard]] Korv::ErrorStatus setHasAttributes(bool has);

    /// One container per view block of the definition.
    int numAttributeContainers() const {
        assertReadEnabled();
        return static_cast<int>(mContainers.size());
    }
    /// Entries of a container; 0 outside the range.
    int numAttributes(int container) const;
    /// An entry: its tag, prompt and attribute (owned by the reference, valid until
    /// the reference changes). 8 outside the ranges.
    [[nodiscard]] Korv::ErrorStatus getAttribute(int container, int index, std::wstring& tag, std::wstring& prompt,
                                                 const KvDbAttribute*& attribute) const;
    /// The attribute of an entry for changing it (the reference must be open for
    /// write); null outside the ranges.
    KvDbAttribute* attributeForWrite(int container, int index);
    /// Appends an entry to a container (containers up to `container` are made);
    /// the tag is the attribute's, the reference takes the attribute over and sets
    /// hasAttributes. 3 for a null attribute, one in a drawing or one without tag,
    /// 8 for a container index below 0 or above 255 (the caller keeps a refused attribute).
    [[nodiscard]] Korv::ErrorStatus addAttribute(int container, const wchar_t* prompt, KvDbAttribute* attribute);
    /// The first entry with the tag (letter case ignored), in container order. 22 when none has it.
    [[nodiscard]] Korv::ErrorStatus findAttribute(const wchar_t* tag, int& container, int& index) const;
    /// Sets the text of every entry with the tag; 22 when none has it.
    [[nodiscard]] Korv::ErrorStatus setAttributeText(const wchar_t* tag, const wchar_t* text);
    /// Removes every container.
    void clearAttributes();
    /// Replaces the containers by one per view block of the definition, each with
    /// an attribute for every non-constant attribute definition of the block (its
    /// default text, placed by blockTransform). 16 without definition, 34 for a
    /// reference outside a drawing, else the status of opening the definition.
    [[nodiscard]] Korv::ErrorStatus createAttributes();

    /// Moves the coordinate system and the attributes.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    struct Entry {
        std::wstring tag, prompt;
        std::unique_ptr<KvDbAttribute> attribute;
    };
    using Container = std::vector<Entry>;
    std::vector<Container> mContainers;
    KvGeScale3d mScale;
    bool mHasAttributes = false;
};

namespace qelarch {
/// Registers the multi-view block reference (idempotent; runs when the library is loaded).
KV_EXPORT void initMvBlockClasses();
} // namespace qelarch

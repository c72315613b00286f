#pragma once
/// \file Room-stamp display components: a drawn element (visibility, drawing
/// order, layer, colour index and colour, the two colour fields independent)
/// and a text field (also font, height, font style, alignment, width factor),
/// with the data records through which the display-properties model reads and
/// writes them without knowing these classes.
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "mfcx/CString.h"
#include "qeldisplay/QelDispComp.h"

class QelScaleInfo;

class ZEVA_QNTDB_API ZevaDbDispField : public QelDispComp {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispField);
    static constexpr short kVersion = 2;
    /// The defaults for the working drawing; throws the status 124 without one.
    ZevaDbDispField();
    ZevaDbDispField(const ZevaDbDispField&) = default;
    ~ZevaDbDispField() override;
    QelDispComp* clone() const override { return new ZevaDbDispField(*this); }

    unsigned short order() const { return mOrder; }
    [[nodiscard]] Korv::ErrorStatus setOrder(unsigned short order);
    unsigned short colorIndex() const { return mColorIndex; }
    /// The field's own index (kept beside the component's colour): any value is taken.
    void setColorIndex(unsigned short index);

    /// Visible, colour index 0, the drawing's layer 0 and the colour by index 0.
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    /// 3 when the object is not a stamp field.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;

    /// Whether components on layers that are off or frozen are hidden.
    static bool globalLayerVisibility();
    static void setGlobalLayerVisibility(bool on);

private:
    unsigned short mOrder = 0;
    unsigned short mColorIndex = 0;
};

class ZEVA_QNTDB_API ZevaDbDispFieldText : public ZevaDbDispField {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbDispFieldText);
    static constexpr short kVersion = 2;
    /// The standard values with the given text height; throws 124 without a working drawing.
    explicit ZevaDbDispFieldText(double height = 0.2);
    ZevaDbDispFieldText(const ZevaDbDispFieldText&) = default;
    ~ZevaDbDispFieldText() override;
    QelDispComp* clone() const override { return new ZevaDbDispFieldText(*this); }

    /// The font without ".ttf", except "Arial.ttf", which reads as stored.
    CString font() const;
    /// The font as stored (filed this way).
    const CString& storedFont() const { return mFont; }
    [[nodiscard]] Korv::ErrorStatus setFont(const CString& font);
    double height() const { return mHeight; }
    [[nodiscard]] Korv::ErrorStatus setHeight(double height);
    int type() const { return mType; }
    [[nodiscard]] Korv::ErrorStatus setType(int type);
    int alignment() const { return mAlignment; }
    [[nodiscard]] Korv::ErrorStatus setAlignment(int alignment);
    double xScale() const { return mXScale; }
    [[nodiscard]] Korv::ErrorStatus setXScale(double xScale);

    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] virtual Korv::ErrorStatus setToStandard(KvDbDatabase* db, double height);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// The height times the scale factor.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& info);
    void dwgOut(KvDbDwgFiler* filer) const override;
    void dwgIn(KvDbDwgFiler* filer) override;

private:
    CString mFont = L"Arial.ttf";
    double mHeight = 0.2;
    int mType = 0, mAlignment = 0;
    double mXScale = 1.0;
};

/// The data record of a stamp field (component type 8).
class ZEVA_QNTDB_API QzDispCompFieldData : public QzDispCompData {
public:
    explicit QzDispCompFieldData(const wchar_t* name = nullptr);
    QzDispCompFieldData(const QzDispCompFieldData& other);
    using QzDispCompData::operator=;
    using QzDispCompData::setDispComp;
    QzDispCompData* clone() const override;
    QzDispCompFieldData& operator=(const QzDispCompData& other) override;
    virtual QzDispCompFieldData& operator=(const ZevaDbDispField& comp);
    virtual QzDispCompFieldData& operator=(const QzDispCompFieldData& other);
    /// Writes the record into a field; a null layer puts it on the working drawing's layer 0.
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(ZevaDbDispField& comp) const;

    bool visible = true;
    unsigned short order = 0;
    KvDbObjectId layer;
    unsigned short colorIndex = 0;
    KvCmColor color;

protected:
    QzDispCompFieldData(const wchar_t* name, int type);
};

/// The data record of a stamp text field (component type 9).
class ZEVA_QNTDB_API QzDispCompFieldTextData : public QzDispCompFieldData {
public:
    explicit QzDispCompFieldTextData(const wchar_t* name = nullptr);
    QzDispCompFieldTextData(const QzDispCompFieldTextData& other);
    using QzDispCompFieldData::operator=;
    using QzDispCompFieldData::setDispComp;
    QzDispCompData* clone() const override;
    QzDispCompFieldTextData& operator=(const QzDispCompFieldData& other) override;
    virtual QzDispCompFieldTextData& operator=(const ZevaDbDispFieldText& comp);
    virtual QzDispCompFieldTextData& operator=(const QzDispCompFieldTextData& other);
    [[nodiscard]] virtual Korv::ErrorStatus setDispComp(ZevaDbDispFieldText& comp) const;

    CString font;
    double height = 0.2, xScale = 1.0;
    int type = 0, alignment = 0;
};

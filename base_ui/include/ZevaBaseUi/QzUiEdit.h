#pragma once
/// \file Bound numeric edit fields: distances in drawing units (plain, with a
/// "varies" text, with fixed decimals, with an explicit precision), angles and
/// integers. Each is an edit control, a leaf of its dialog's value tree and its
/// own validation messenger: a text that does not parse or a value outside the
/// range shows a warning and fails the data exchange.
#include "ZevaBaseUi/QzUiMessenger.h"
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiDistEdit : public CEdit, public QzUiLeafProperty<double>, public QzUiMessenger {
public:
    // `text` is accepted for the callers' sake and not used.
    QzUiDistEdit(unsigned int id, const wchar_t* text = nullptr);
    ~QzUiDistEdit() override;

    // Linear-units mode used to show the value and the bounds; -1 = the drawing's.
    // Typed text is always read in the drawing's current units.
    void setUnitless(int units) { mUnitless = units; }
    int getUnitless() const { return mUnitless; }

    void exchangeData(CDataExchange* pDX) override;
    virtual void convert(CDataExchange* pDX);
    virtual void checkRange(CDataExchange* pDX);

protected:
    // The text the field shows for the value (load direction); false keeps the field.
    virtual bool formatValue(double value, CString& text);
    // A bound or a refused value as the messages show it.
    virtual bool formatBound(double value, CString& text);
    // Parses the field into the value; a text that does not parse fails the exchange.
    void parseField(CDataExchange* pDX, bool acceptVariesText, const CString& variesText, bool& wasVariesText);
    // The interval test; `tolerant` lets a closed bound missed by 1e-6 pass.
    void testRange(CDataExchange* pDX, bool tolerant);

    void OnChange();
    void OnEditKillfocus();
    DECLARE_MESSAGE_MAP()

private:
    int mUnitless = -1;
};

// A distance that may stand for values differing across a selection.
class KV_EXPORT QzUiDistEditVaries : public QzUiDistEdit {
public:
    QzUiDistEditVaries(unsigned int id, const wchar_t* text = nullptr);
    ~QzUiDistEditVaries() override;

    void setPrecision(double decimals, bool useDrawingFormat) {
        mPrecision = decimals;
        mUseDrawingFormat = useDrawingFormat;
    }
    void setVaries(bool variesAllowed, bool varies) {
        mVariesAllowed = variesAllowed;
        mVaries = varies;
    }
    bool getVaries() const { return mVaries; }
    void setVariesText(CString text) { mVariesText = text; }

    void convert(CDataExchange* pDX) override;
    void checkRange(CDataExchange* pDX) override;

protected:
    bool formatValue(double value, CString& text) override;
    bool formatBound(double value, CString& text) override;
    // The container hears of every focus loss, once more when the value changed.
    void OnEditKillfocus();
    DECLARE_MESSAGE_MAP()

private:
    double mPrecision = 2.0;
    bool mUseDrawingFormat = true;
    CString mVariesText;
    bool mVaries = false;
    bool mVariesAllowed = false;
};

// A distance shown with a fixed count of decimals (the whole part of `precision`).
class KV_EXPORT QzUiDistPrecEdit : public QzUiDistEdit {
public:
    QzUiDistPrecEdit(unsigned int id, const wchar_t* text = nullptr);
    ~QzUiDistPrecEdit() override;

    void setPrecision(double decimals) { mPrecision = decimals; }
    void checkRange(CDataExchange* pDX) override;

protected:
    bool formatValue(double value, CString& text) override;
    bool formatBound(double value, CString& text) override { return formatValue(value, text); }

private:
    double mPrecision = 0.01;
};

// A distance shown by the host's formatter at an explicit precision (-1 = the drawing's).
class KV_EXPORT QzUiDistPreciseEdit : public QzUiDistEdit {
public:
    QzUiDistPreciseEdit(unsigned int id, const wchar_t* text = nullptr);
    ~QzUiDistPreciseEdit() override;

    void setPrecision(int precision) { mPrecision = precision; }
    void checkRange(CDataExchange* pDX) override;

protected:
    bool formatValue(double value, CString& text) override;
    bool formatBound(double value, CString& text) override { return formatValue(value, text); }

private:
    int mPrecision = -1;
};

// An angle in the drawing's angular units and precision.
class KV_EXPORT QzUiAngleEdit : public CEdit, public QzUiLeafProperty<double>, public QzUiMessenger {
public:
    explicit QzUiAngleEdit(int id);
    ~QzUiAngleEdit() override;

    void exchangeData(CDataExchange* pDX) override;

protected:
    void OnChange();
    // Also tells the container when the value is the same but was typed in another notation.
    void OnEditKillfocus();
    DECLARE_MESSAGE_MAP()

private:
    void convert(CDataExchange* pDX);
    void checkRange(CDataExchange* pDX);
};

// A decimal integer with a closed range.
class KV_EXPORT QzUiIntEdit : public CEdit, public QzUiLeafProperty<int>, public QzUiMessenger {
public:
    explicit QzUiIntEdit(unsigned int id);
    ~QzUiIntEdit() override;

    void exchangeData(CDataExchange* pDX) override;
    // The strict reading of a field: blanks around an optionally signed decimal
    // number, nothing else; a zero must be written with the digit 0 first.
    static bool parse(const CString& text, int& value);

protected:
    void OnChange();
    void OnEditKillfocus();
    DECLARE_MESSAGE_MAP()

private:
    void convert(CDataExchange* pDX);
    void checkRange(CDataExchange* pDX);
};

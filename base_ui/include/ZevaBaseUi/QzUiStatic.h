#pragma once
/// \file Bound statics: a distance shown as text (at two decimals, or at a
/// precision and units of its own), a text, and a bitmap chosen by resource id.
/// They show their value in the load direction and never change it.
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"
#include "mfcx/controls.h"

class KV_EXPORT QzUiDistStatic : public CStatic, public QzUiLeafProperty<double> {
public:
    explicit QzUiDistStatic(unsigned int id);
    ~QzUiDistStatic() override;

    void exchangeData(CDataExchange* pDX) override;
    virtual void syncronize(CDataExchange* pDX);
};

class KV_EXPORT QzUiDistPrecStatic : public QzUiDistStatic {
public:
    explicit QzUiDistPrecStatic(unsigned int id);
    ~QzUiDistPrecStatic() override;

    // The whole part is the formatter's precision.
    void setPrecision(double decimals) { precision = decimals; }
    void setUnits(int linearUnits) { units = linearUnits; }
    void syncronize(CDataExchange* pDX) override;

private:
    double precision = 0.01;
    int units = -1;
};

class KV_EXPORT QzUiStringStatic : public CStatic, public QzUiLeafProperty<CString> {
public:
    explicit QzUiStringStatic(unsigned int id);
    ~QzUiStringStatic() override;

    void exchangeData(CDataExchange* pDX) override;

private:
    void syncronize(CDataExchange* pDX);
};

class KV_EXPORT QzUiBitmapStatic : public CStatic, public QzUiLeafProperty<unsigned int> {
public:
    QzUiBitmapStatic(unsigned int id, const CString& moduleName);
    ~QzUiBitmapStatic() override;

    void exchangeData(CDataExchange* pDX) override;

private:
    void syncronize(CDataExchange* pDX);
    CString moduleName;
};

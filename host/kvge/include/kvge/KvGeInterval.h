#pragma once
/// \file Parameter interval of a curve.

#include <kvbase/export.h>

class KV_EXPORT KvGeInterval {
public:
    explicit KvGeInterval(double tol = 1e-12) : tol_(tol) {}
    KvGeInterval(double lower, double upper, double tol = 1e-12)
        : lower_(lower), upper_(upper), bounded_(true), tol_(tol) {}

    double lowerBound() const { return lower_; }
    double upperBound() const { return upper_; }
    void getBounds(double& lower, double& upper) const {
        lower = lower_;
        upper = upper_;
    }
    double length() const { return upper_ - lower_; }
    double tolerance() const { return tol_; }
    bool isBounded() const { return bounded_; }
    KvGeInterval& set(double lower, double upper) {
        lower_ = lower;
        upper_ = upper;
        bounded_ = true;
        return *this;
    }
    KvGeInterval& set() {
        bounded_ = false;
        return *this;
    } ///< unbounded
    KvGeInterval& setTolerance(double tol) {
        tol_ = tol;
        return *this;
    }
    bool contains(double v) const { return !bounded_ || (v >= lower_ - tol_ && v <= upper_ + tol_); }
    double element() const { return 0.5 * (lower_ + upper_); }

private:
    double lower_ = 0.0;
    double upper_ = 0.0;
    bool bounded_ = false;
    double tol_;
};

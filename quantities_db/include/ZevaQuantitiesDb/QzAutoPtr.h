#pragma once
/// \file The owning holder of the module's singletons (managers and building-part adapters).
#include <memory>

template <class T>
using QzAutoPtr = std::unique_ptr<T>;

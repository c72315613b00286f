#pragma once
/// \file The owning holder of a module's singletons (managers and building-part adapters): it
/// starts empty, is filled on first use and deletes what it holds when the module unloads.
#include <memory>

template <class T>
using QzAutoPtr = std::unique_ptr<T>;

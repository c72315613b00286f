/// \file The member style service's final class.
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"

QzDbStrStyleManagerImp::~QzDbStrStyleManagerImp() = default;

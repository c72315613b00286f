#pragma once
#include <kvge/KvGeLinearEnt2d.h>
